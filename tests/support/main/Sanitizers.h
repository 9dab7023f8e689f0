#pragma once
// Whether this test program runs instrumented by AddressSanitizer (the sanitizer build, with GCC
// or clang), where every statement costs several times more: an exhaustive sweep may then run a
// covering subset. ZORVA_ASAN is the same for the preprocessor.
#if defined(__SANITIZE_ADDRESS__)
#define ZORVA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVA_ASAN 1
#endif
#endif
#ifndef ZORVA_ASAN
#define ZORVA_ASAN 0
#endif

namespace zorva::test {

inline constexpr bool kUnderSanitizers = ZORVA_ASAN != 0;

} // namespace zorva::test
