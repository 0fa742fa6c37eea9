#pragma once
// Skips a test that needs something this machine lacks (an X display, a
// locale with a decimal comma). Where every test must run, as scripts/test
// asks by setting QUIBBO_NO_SKIP, the lack is a failure instead, so a
// machine that lost it is noticed rather than passed.
#include <gtest/gtest.h>

#include <cstdlib>

#define QUIBBO_SKIP(reason)                                                                       \
    do {                                                                                          \
        const char* noSkip_ = std::getenv("QUIBBO_NO_SKIP");                                      \
        if (noSkip_ && *noSkip_)                                                                  \
            GTEST_FAIL() << reason << " (QUIBBO_NO_SKIP is set: this test must run here)";        \
        else                                                                                      \
            GTEST_SKIP() << reason;                                                               \
    } while (false)
