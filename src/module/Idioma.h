#pragma once
// The module's language also sets the process's default locale while the module is loaded, so
// that Qt's own dialogs (folders, files, dates in calendars) speak it too.

namespace zorva::module {

// Follows the active language from now on; the locale in force before is kept.
void seguirIdiomaNoLocale();
// Gives the locale kept back and stops following.
void restaurarLocale();

} // namespace zorva::module
