#pragma once
#include <cstdio>
#include <cstdlib>

// A property that must hold for every input: when it fails the fuzzer gets a crash, keeps the
// input and stops. Stays on in every build type.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)
