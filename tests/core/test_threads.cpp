// The worker pool: one worker per processor, exceptions recorded per call,
// and the main-thread test the alert routine relies on.
#include "core/hl_alert.h"
#include "core/hl_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {
int square(int x) { return x * x; }
int raise_alert(int) {
    __MACIBM_alert(0, "worker line 1", "line 2", "", "line 4", 16, "TESTMOD", 77);
    return 5;
}
int on_main(int) { return THREAD_IsMainThread(); }

bool wait_result(intptr_t n, int* fin, int* res, int* has_exc, XException* e)
{
    // The done event is manual-reset and stays set after an earlier call, so
    // it cannot pace this loop on its own; a busy machine may take a while.
    for (int i = 0; i < 2000; i++) {
        if (THREAD_Result(n, fin, res, has_exc, e)) return true;
        THREAD_WaitDone(5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}
} // namespace

TEST(Threads, PoolRunsCallsAndRecordsExceptions)
{
    THREAD_Init();
    ASSERT_TRUE(THREAD_IsInited());
    EXPECT_EQ(THREAD_WorkerCount(), (int)std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_TRUE(THREAD_IsMainThread());

    ASSERT_EQ(THREAD_Post(1, square, 7), 0);
    ASSERT_EQ(THREAD_Post(2, raise_alert, 0), 0);
    ASSERT_EQ(THREAD_Post(3, on_main, 0), 0);

    int fin = 0, res = 0, exc = 0;
    XException e;
    ASSERT_TRUE(wait_result(1, &fin, &res, &exc, &e));
    EXPECT_EQ(fin, 1);
    EXPECT_EQ(res, 49);
    EXPECT_EQ(exc, 0);

    ASSERT_TRUE(wait_result(2, &fin, &res, &exc, &e));
    EXPECT_EQ(exc, 1);
    EXPECT_STREQ(e.c1_, "worker line 1");
    EXPECT_STREQ(e.c2_, "line 2");
    EXPECT_STREQ(e.c3_, "");
    EXPECT_STREQ(e.c4_, "line 4");
    EXPECT_STREQ(e.file_, "TESTMOD");
    EXPECT_EQ(e.line_, 77);

    ASSERT_TRUE(wait_result(3, &fin, &res, &exc, &e));
    EXPECT_EQ(res, 0) << "a worker must not think it is the main thread";

    const int workers = THREAD_WorkerCount();
    THREAD_Cleanup();
    EXPECT_FALSE(THREAD_IsInited());
    EXPECT_EQ(THREAD_StopEntriesPosted(), workers);
}

// A worker still busy at quit is left behind; when its call returns it
// still touches the queue and the done event, which must then still exist.
std::atomic<bool> release_worker{false};
int stuck(int)
{
    while (!release_worker.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 1;
}

TEST(Threads, WorkerStuckAtCleanupFinishesSafelyLater)
{
    THREAD_Init();
    release_worker = false;
    ASSERT_EQ(THREAD_Post(41, stuck, 0), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));   // a worker has taken the call
    THREAD_Cleanup();   // gives up waiting and leaves the busy worker behind
    EXPECT_FALSE(THREAD_IsInited());
    release_worker = true;
    int fin = 0, res = 0;
    ASSERT_TRUE(wait_result(41, &fin, &res, nullptr, nullptr));
    EXPECT_EQ(res, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));   // it signals, takes its stop entry and ends
    // A new pool works as the first did.
    THREAD_Init();
    ASSERT_EQ(THREAD_Post(42, square, 6), 0);
    ASSERT_TRUE(wait_result(42, &fin, &res, nullptr, nullptr));
    EXPECT_EQ(res, 36);
    THREAD_Cleanup();
}

TEST(Threads, ExceptionDefaultsAndLongLines)
{
    XException d;
    EXPECT_STREQ(d.file_, "no exception");
    EXPECT_EQ(d.line_, 0);
    std::string long_line(700, 'x');
    XException e(long_line.c_str(), nullptr, "b", "c", "F", 1);
    EXPECT_EQ(std::strlen(e.c1_), 499u);
    EXPECT_STREQ(e.c2_, "");
    XException copy = e;
    EXPECT_STREQ(copy.c3_, "b");
}
