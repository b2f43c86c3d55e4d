// A multi-threaded program that dumps itself with the crash-dump writer and
// reports what the tests check: the result, its process and thread ids,
// the archive name, and whether every thread ran on after the dump.
//
//   dump_probe --path P [--mini] [--debug] [--compress] [--threads N]
//              [--name-size N] [--maps FILE] [--from-worker] [--from-signal]
//              [args...]
//
// --name-size uses build_compressed_dump with a name buffer of that size;
// --maps writes the mapping list just before the dump; --from-worker asks
// for the dump from a worker thread instead of the main thread;
// --from-signal asks from a SIGUSR1 handler on a 32 KiB alternate signal
// stack, as the server does. Further arguments are ignored (they lengthen
// the command line).
#include "BuildDump.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace
{

std::atomic<bool> g_stop{false};
std::atomic<int> g_ready{0};

struct Worker
{
    std::atomic<long> rounds{0};
    std::atomic<int> tid{0};
};

extern "C" __attribute__((noinline)) void probe_worker_wait(Worker* w)
{
    timespec ts{0, 1000000};
    nanosleep(&ts, nullptr);
    w->rounds.fetch_add(1);
    asm volatile("" ::: "memory");
}

extern "C" __attribute__((noinline)) void probe_worker_main(Worker* w)
{
    w->tid.store((int)syscall(SYS_gettid));
    g_ready.fetch_add(1);
    while (!g_stop.load())
        probe_worker_wait(w);
    asm volatile("" ::: "memory");
}

struct Options
{
    std::string path;
    bool mini = false;
    bool debug = false;
    bool compress = false;
    int threads = 4;
    long name_size = -1;
    std::string maps;
    bool from_worker = false;
    bool from_signal = false;
};

extern "C" __attribute__((noinline)) int probe_run_dump(const Options* o, char* name);

const Options* g_signal_options = nullptr;
char* g_signal_name = nullptr;
volatile int g_signal_result = -100;

extern "C" void probe_on_signal(int)
{
    g_signal_result = probe_run_dump(g_signal_options, g_signal_name);
}

alignas(16) char g_signal_stack[32768];

extern "C" __attribute__((noinline)) int probe_run_dump(const Options* o, char* name)
{
    int r;
    if (o->name_size >= 0)
        r = build_compressed_dump(o->path.c_str(), name, (size_t)o->name_size, o->mini, o->debug);
    else
        r = build_dump(o->path.c_str(), o->mini, o->debug, o->compress);
    asm volatile("" ::: "memory");
    return r;
}

bool wait_until(const std::atomic<bool>& flag, int seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!flag.load())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Never outlive a test that lost track of this process.
    alarm(120);
    Options o;
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        if (a == "--path" && i + 1 < argc)
            o.path = argv[++i];
        else if (a == "--mini")
            o.mini = true;
        else if (a == "--debug")
            o.debug = true;
        else if (a == "--compress")
            o.compress = true;
        else if (a == "--threads" && i + 1 < argc)
            o.threads = std::atoi(argv[++i]);
        else if (a == "--name-size" && i + 1 < argc)
            o.name_size = std::atol(argv[++i]);
        else if (a == "--maps" && i + 1 < argc)
            o.maps = argv[++i];
        else if (a == "--from-worker")
            o.from_worker = true;
        else if (a == "--from-signal")
            o.from_signal = true;
    }

    // Memory for the segment checks: a large anonymous block with data in
    // every page, and a heap block. The block is a mapping of its own: an
    // inaccessible page on either side keeps the kernel from merging it
    // with a neighbour of the same kind (the heap block, when the allocator
    // maps it right below), whose first slice would then be the merged
    // mapping's and lie outside the block.
    const size_t big = 4 << 20;
    const size_t guard = (size_t)sysconf(_SC_PAGESIZE);
    char* reserved = static_cast<char*>(mmap(nullptr, big + 2 * guard, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (reserved == MAP_FAILED)
        return 2;
    char* block = reserved + guard;
    if (mprotect(block, big, PROT_READ | PROT_WRITE) != 0)
        return 2;
    for (size_t i = 0; i < big; i += 512)
        block[i] = (char)0xA5;
    std::vector<char> heap(1 << 20, 'h');

    std::vector<Worker> workers(o.threads);
    std::vector<std::thread> threads;
    for (int i = 0; i < o.threads; ++i)
        threads.emplace_back(probe_worker_main, &workers[i]);
    auto ready_until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (g_ready.load() < o.threads && std::chrono::steady_clock::now() < ready_until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    if (!o.maps.empty())
    {
        std::ifstream in("/proc/self/maps");
        std::ofstream out(o.maps);
        out << in.rdbuf();
    }

    std::vector<long> before(o.threads);
    for (int i = 0; i < o.threads; ++i)
        before[i] = workers[i].rounds.load();

    char name[300];
    std::memset(name, '#', sizeof name);
    name[sizeof name - 1] = 0;
    int result = -100;
    int caller = (int)syscall(SYS_gettid);
    if (o.from_worker)
    {
        std::atomic<bool> finished{false};
        std::atomic<int> worker_tid{0};
        std::thread t(
            [&]
            {
                worker_tid.store((int)syscall(SYS_gettid));
                result = probe_run_dump(&o, name);
                finished.store(true);
            });
        wait_until(finished, 100);
        t.join();
        caller = worker_tid.load();
    }
    else if (o.from_signal)
    {
        stack_t ss{};
        ss.ss_sp = g_signal_stack;
        ss.ss_size = sizeof g_signal_stack;
        sigaltstack(&ss, nullptr);
        struct sigaction sa
        {
        };
        sa.sa_handler = probe_on_signal;
        sa.sa_flags = SA_ONSTACK;
        sigfillset(&sa.sa_mask);
        sigaction(SIGUSR1, &sa, nullptr);
        g_signal_options = &o;
        g_signal_name = name;
        raise(SIGUSR1);
        result = g_signal_result;
    }
    else
    {
        result = probe_run_dump(&o, name);
    }

    // Every worker must go on after the dump.
    bool resumed = true;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; i < o.threads; ++i)
    {
        while (workers[i].rounds.load() <= before[i] + 2)
        {
            if (std::chrono::steady_clock::now() > until)
            {
                resumed = false;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::printf("result=%d\n", result);
    std::printf("pid=%d\n", (int)getpid());
    std::printf("caller=%d\n", caller);
    std::printf("tids=%d", (int)getpid());
    for (int i = 0; i < o.threads; ++i)
        std::printf(",%d", workers[i].tid.load());
    std::printf("\n");
    std::printf("name=%s\n", name);
    std::printf("resumed=%d\n", resumed ? 1 : 0);
    std::printf("block=%lx\n", (unsigned long)(uintptr_t)block);
    std::printf("heap=%lx\n", (unsigned long)(uintptr_t)heap.data());
    std::printf("errno=%d\n", errno);
    std::fflush(stdout);

    g_stop.store(true);
    for (auto& t : threads)
        t.join();
    munmap(reserved, big + 2 * guard);
    return 0;
}
