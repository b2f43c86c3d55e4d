// A program linked with hestor_jemalloc, as the server is, allocates with
// the settings compiled into it: jemalloc has read them at its start. The
// sanitized builds go without jemalloc and have nothing to check.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include <dlfcn.h>
#include <sys/types.h>

namespace
{

using Mallctl = int (*)(const char*, void*, std::size_t*, void*, std::size_t);

TEST(AllocatorSettings, TheServersSettingsAreTheOnesInForce)
{
    const auto mallctl = reinterpret_cast<Mallctl>(::dlsym(RTLD_DEFAULT, "mallctl"));
    if (mallctl == nullptr)
    {
        GTEST_SKIP() << "this build allocates without jemalloc";
    }
    if (std::getenv("MALLOC_CONF") != nullptr)
    {
        GTEST_SKIP() << "MALLOC_CONF in the environment changes the settings";
    }
    // Freed runs are cut for blocks of any size (jemalloc's own default is 6).
    std::size_t fit = 0;
    std::size_t size = sizeof fit;
    ASSERT_EQ(mallctl("opt.lg_extent_max_active_fit", &fit, &size, nullptr, 0), 0);
    EXPECT_EQ(fit, 20u);
    // Freed pages go back to the system lazily only, never thrown away.
    ssize_t muzzy = 0;
    size = sizeof muzzy;
    ASSERT_EQ(mallctl("opt.muzzy_decay_ms", &muzzy, &size, nullptr, 0), 0);
    EXPECT_EQ(muzzy, -1);
}

} // namespace
