#pragma once
// Whether this test program runs instrumented by AddressSanitizer (the sanitizer build), where
// every statement costs several times more: an exhaustive sweep may then run a covering subset.
namespace zorva::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderSanitizers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderSanitizers = true;
#else
inline constexpr bool kUnderSanitizers = false;
#endif
#else
inline constexpr bool kUnderSanitizers = false;
#endif

} // namespace zorva::test
