// hl_thread.h -- the worker pool and the exception an off-main-thread alert becomes
#pragma once

#include <cstdint>

// What an alert raised on a worker thread throws instead of showing a window.
class XException {
public:
    XException();
    XException(const char* c1, const char* c2, const char* c3, const char* c4, const char* file, int line);
    XException(const XException& other) = default;
    XException& operator=(const XException& other) = default;
    virtual ~XException();

    char c1_[500];
    char c2_[500];
    char c3_[500];
    char c4_[500];
    const char* file_;
    int line_;
};

typedef int (*THREAD_func)(int);

void THREAD_Init();
void THREAD_Cleanup();
int THREAD_IsInited();
int THREAD_IsMainThread();

// Runs one call on the calling thread and records its result or exception
// under its call number (what a worker does with each queue entry).
void RunOneCall(intptr_t inCallnum, THREAD_func inFunc, int inParam);

// Posting calls and reading results back; nothing in the game posts work yet,
// but the tests and any later user go through these.
int THREAD_Post(intptr_t callnum, THREAD_func func, int param);
int THREAD_WorkerCount();
int THREAD_StopEntriesPosted();
bool THREAD_Result(intptr_t callnum, int* finished, int* result, int* has_exception, XException* exc);
void THREAD_WaitDone(int timeout_ms);
