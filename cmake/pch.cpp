// The translation unit that makes the shared precompiled headers; it defines nothing.
