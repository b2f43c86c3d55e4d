// A program linked with hestor_jemalloc, as the server is, allocates with
// the settings compiled into it: jemalloc has read them at its start. The
// sanitized builds go without jemalloc and have nothing to check.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace
{

using Mallctl = int (*)(const char*, void*, std::size_t*, void*, std::size_t);

// jemalloc's control call, or null (with the test skipped) where the
// program allocates otherwise or the environment changes the settings.
Mallctl Control()
{
    const auto mallctl = reinterpret_cast<Mallctl>(::dlsym(RTLD_DEFAULT, "mallctl"));
    if (mallctl == nullptr || std::getenv("MALLOC_CONF") != nullptr)
    {
        return nullptr;
    }
    return mallctl;
}

template <class T>
T Read(Mallctl mallctl, const char* name)
{
    T value{};
    std::size_t size = sizeof value;
    EXPECT_EQ(mallctl(name, &value, &size, nullptr, 0), 0) << name;
    return value;
}

// This process's resident memory, from the kernel's count (which also
// counts pages given back lazily until the system takes them). Read
// without allocating: the allocator would purge as it goes.
std::size_t ResidentBytes()
{
    char text[4096];
    const int file = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (file < 0)
    {
        return 0;
    }
    const ssize_t got = ::read(file, text, sizeof text - 1);
    ::close(file);
    text[got > 0 ? got : 0] = '\0';
    const char* field = std::strstr(text, "VmRSS:");
    return field != nullptr ? std::strtoull(field + 6, nullptr, 10) * 1024 : 0;
}

TEST(AllocatorSettings, TheServersSettingsAreTheOnesInForce)
{
    const Mallctl mallctl = Control();
    if (mallctl == nullptr)
    {
        GTEST_SKIP() << "this build allocates without jemalloc, or MALLOC_CONF changes its settings";
    }
    // Freed runs are cut for blocks of any size (jemalloc's own default is 6).
    EXPECT_EQ(Read<std::size_t>(mallctl, "opt.lg_extent_max_active_fit"), 20u);
    // Freed pages are given back within bounded times: none is kept for good
    // (-1), and none is held longer than jemalloc's own ten seconds.
    for (const char* decay : {"opt.dirty_decay_ms", "opt.muzzy_decay_ms"})
    {
        const ssize_t ms = Read<ssize_t>(mallctl, decay);
        EXPECT_GE(ms, 0) << decay;
        EXPECT_LE(ms, 10000) << decay;
    }
    // ... by one thread of the allocator's that runs from the start, while
    // the program allocates nothing.
    EXPECT_TRUE(Read<bool>(mallctl, "opt.background_thread"));
    EXPECT_TRUE(Read<bool>(mallctl, "background_thread"));
    EXPECT_EQ(Read<std::size_t>(mallctl, "opt.max_background_threads"), 1u);
}

// A large command's many small blocks, freed, leave the process's resident
// memory within its bound while the program goes on allocating nothing: the
// allocator's own thread gives the pages back. The wait is bounded far
// beyond the decay times; only a process that keeps the pages reaches it.
TEST(AllocatorSettings, FreedMemoryLeavesTheResidentCountOfAnIdleProcess)
{
    const Mallctl mallctl = Control();
    if (mallctl == nullptr)
    {
        GTEST_SKIP() << "this build allocates without jemalloc, or MALLOC_CONF changes its settings";
    }
    constexpr std::size_t kBlock = 3584;
    constexpr std::size_t kBytes = std::size_t{256} << 20;
    const std::size_t before = ResidentBytes();
    {
        std::vector<std::unique_ptr<char[]>> blocks(kBytes / kBlock);
        for (auto& block : blocks)
        {
            block.reset(new char[kBlock]);
            std::memset(block.get(), 1, kBlock);
        }
        ASSERT_GT(ResidentBytes(), before + kBytes / 2);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::size_t now = ResidentBytes();
    while (now > before + kBytes / 8 && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        now = ResidentBytes();
    }
    EXPECT_LE(now, before + kBytes / 8) << "resident " << now / 1024 << " KiB, " << before / 1024
                                        << " KiB before the blocks";
}

} // namespace
