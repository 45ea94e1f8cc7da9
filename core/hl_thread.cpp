// hl_thread.cpp -- a pool of worker threads serving a call queue
//
// The queue is a counting semaphore plus a list under its own lock, so a
// worker that got a count always finds an entry. Results and exceptions are
// kept per call number under gLock.
#include "core/hl_thread.h"

#include "core/hl_alert.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <semaphore>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct triple {
    intptr_t one = 0;
    void* two = nullptr;
    intptr_t three = 0;
};

struct xqueue {
    std::counting_semaphore<100000> semaphore{0};
    std::deque<triple> items;
    std::mutex lock;
};

// A manual-reset event: once set it stays set until somebody resets it.
struct manual_event {
    std::mutex m;
    std::condition_variable cv;
    bool signalled = false;
    void set()
    {
        { std::lock_guard<std::mutex> g(m); signalled = true; }
        cv.notify_all();
    }
    void reset() { std::lock_guard<std::mutex> g(m); signalled = false; }
    void wait_for(int ms)
    {
        std::unique_lock<std::mutex> g(m);
        cv.wait_for(g, std::chrono::milliseconds(ms), [this] { return signalled; });
    }
};

class StLocker {
public:
    explicit StLocker(std::mutex& m) : m_(m) { m_.lock(); }
    ~StLocker() { m_.unlock(); }
    StLocker(const StLocker&) = delete;
    StLocker& operator=(const StLocker&) = delete;
private:
    std::mutex& m_;
};

int gInited = 0;
std::thread::id gMainThread;
int gCPUCount = 0;
int gStopsPosted = 0;
std::atomic<int>* gExited = nullptr;   // workers of the current pool that have ended
std::vector<std::thread> gWorkerThreads;
xqueue* gCallQueue = nullptr;
std::mutex gLock;
manual_event* gDoneEvent = nullptr;
std::unordered_map<intptr_t, int> gFinished, gResults, gSignals, gHasException;
std::unordered_map<intptr_t, XException> gExceptions;

int MPCreateQueue(xqueue** q)
{
    *q = new (std::nothrow) xqueue;
    return *q ? 0 : -1;
}

int MPNotifyQueue(xqueue* q, intptr_t p1, void* p2, intptr_t p3)
{
    {
        StLocker lk(q->lock);
        q->items.push_back(triple{p1, p2, p3});
    }
    q->semaphore.release();
    return 0;
}

int MPWaitOnQueue(xqueue* q, intptr_t* p1, void** p2, intptr_t* p3)
{
    q->semaphore.acquire();
    StLocker lk(q->lock);
    if (q->items.empty()) return -1;
    triple t = q->items.front();
    q->items.pop_front();
    *p1 = t.one;
    *p2 = t.two;
    *p3 = t.three;
    return 0;
}

void MPDeleteQueue(xqueue* q) { delete q; }

// A worker keeps the queue and event it was started with: a worker that
// outlives THREAD_Cleanup (stuck in a call) must not follow the globals to
// a newer pool or to nothing.
void XTaskProc(int /*index*/, xqueue* queue, manual_event* done, std::atomic<int>* exited)
{
    for (;;) {
        intptr_t one = 0, three = 0;
        void* two = nullptr;
        if (MPWaitOnQueue(queue, &one, &two, &three) != 0 || (one == 0 && two == nullptr && three == 0)) {
            (*exited)++;
            return;
        }
        RunOneCall(one, reinterpret_cast<THREAD_func>(two), (int)three);
        done->set();
    }
}

void copy_line(char* dst, const char* src)
{
    if (!src) { dst[0] = 0; return; }
    std::strncpy(dst, src, 499);
    dst[499] = 0;
}

} // namespace

XException::XException() : file_("no exception"), line_(0)
{
    c1_[0] = c2_[0] = c3_[0] = c4_[0] = 0;
}

XException::XException(const char* c1, const char* c2, const char* c3, const char* c4, const char* file, int line)
    : file_(file), line_(line)
{
    copy_line(c1_, c1);
    copy_line(c2_, c2);
    copy_line(c3_, c3);
    copy_line(c4_, c4);
}

XException::~XException() = default;

void RunOneCall(intptr_t inCallnum, THREAD_func inFunc, int inParam)
{
    try {
        int r = inFunc(inParam);
        StLocker lk(gLock);
        gFinished[inCallnum] = 1;
        gResults[inCallnum] = r;
    } catch (const XException& e) {
        StLocker lk(gLock);
        gFinished[inCallnum] = 1;
        gHasException[inCallnum] = 1;
        gExceptions[inCallnum] = e;
    }
}

void THREAD_Init()
{
    if (gInited) return;
    gMainThread = std::this_thread::get_id();
    gCPUCount = (int)std::thread::hardware_concurrency();
    if (gCPUCount < 1) gCPUCount = 1;
    gStopsPosted = 0;
    gExited = new (std::nothrow) std::atomic<int>(0);

    gDoneEvent = new (std::nothrow) manual_event;
    if (!gDoneEvent || !gExited) __MACIBM_alert(0, "CreateEvent failed.", "", "", "", 17, "HL_THREAD", __LINE__);
    if (MPCreateQueue(&gCallQueue) != 0)
        __MACIBM_alert(0, "MPCreateQueue failed.", "", "", "", 17, "HL_THREAD", __LINE__);
    for (int i = 0; i < gCPUCount; i++) {
        try {
            gWorkerThreads.emplace_back(XTaskProc, i, gCallQueue, gDoneEvent, gExited);
        } catch (...) {
            __MACIBM_alert(0, "CreateThread failed.", "", "", "", 17, "HL_THREAD", __LINE__);
        }
    }
    gInited = 1;
    // A process that ends through exit() (a library giving up, a signal
    // handler) would otherwise destroy still-joinable std::threads and abort.
    static bool cleanup_registered = false;
    if (!cleanup_registered) cleanup_registered = std::atexit(THREAD_Cleanup) == 0;
}

void THREAD_Cleanup()
{
    if (!gInited) return;
    gInited = 0;
    for (size_t i = 0; i < gWorkerThreads.size(); i++) {
        MPNotifyQueue(gCallQueue, 0, nullptr, 0);
        gStopsPosted++;
    }
    // A worker stuck in a call is abandoned rather than holding up the quit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    while (gExited->load() < (int)gWorkerThreads.size() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool all_ended = gExited->load() >= (int)gWorkerThreads.size();
    for (auto& t : gWorkerThreads) {
        if (!t.joinable()) continue;
        if (all_ended) t.join();
        else t.detach();
    }
    gWorkerThreads.clear();
    if (all_ended) {
        MPDeleteQueue(gCallQueue);
        delete gDoneEvent;
        delete gExited;
    } else {
        // A detached worker still reads the queue and sets the done event
        // when its call returns: both stay alive for the rest of the
        // process (kept here, so they are not leaks) instead of being freed
        // under it.
        struct pool_left { xqueue* queue; manual_event* done; std::atomic<int>* exited; };
        // Never destroyed: it must outlive the process's static destructors.
        static auto* abandoned = new std::vector<pool_left>;
        abandoned->push_back(pool_left{gCallQueue, gDoneEvent, gExited});
    }
    gExited = nullptr;
    gCallQueue = nullptr;
    gDoneEvent = nullptr;
}

int THREAD_IsInited() { return gInited; }

int THREAD_IsMainThread() { return std::this_thread::get_id() == gMainThread; }

int THREAD_Post(intptr_t callnum, THREAD_func func, int param)
{
    if (!gInited || callnum == 0) return -1;
    gDoneEvent->reset();
    return MPNotifyQueue(gCallQueue, callnum, reinterpret_cast<void*>(func), param);
}

int THREAD_WorkerCount() { return (int)gWorkerThreads.size(); }
int THREAD_StopEntriesPosted() { return gStopsPosted; }

bool THREAD_Result(intptr_t callnum, int* finished, int* result, int* has_exception, XException* exc)
{
    StLocker lk(gLock);
    auto f = gFinished.find(callnum);
    if (f == gFinished.end()) return false;
    if (finished) *finished = f->second;
    if (result) *result = gResults.count(callnum) ? gResults[callnum] : 0;
    if (has_exception) *has_exception = gHasException.count(callnum) ? gHasException[callnum] : 0;
    if (exc && gExceptions.count(callnum)) *exc = gExceptions[callnum];
    return true;
}

void THREAD_WaitDone(int timeout_ms)
{
    if (gDoneEvent) gDoneEvent->wait_for(timeout_ms);
}
