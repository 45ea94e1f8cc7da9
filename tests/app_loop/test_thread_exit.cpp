// test_thread_exit.cpp -- a process that ends through exit() while the worker pool runs ends cleanly
#include "core/hl_thread.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Xlib's default error handler and other libraries end the process with
// exit(); still-joinable worker threads must not turn that into an abort.
TEST(ThreadExit, ExitWithTheRunningPoolKeepsItsStatus)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            THREAD_Init();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

} // namespace
