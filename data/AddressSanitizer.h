#pragma once

// Defines OSTRIVAN_ADDRESS_SANITIZER where the build runs under
// AddressSanitizer (GCC and Clang spell it differently).
#if defined(__SANITIZE_ADDRESS__)
#define OSTRIVAN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTRIVAN_ADDRESS_SANITIZER 1
#endif
#endif
