// Password lookup against a recording store beside this program: which
// calls the lookup makes and how it reads their answers.
#include "PasswordsStorage.h"

#include "FileUtils.h"
#include "platform_test/LogCapture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using platform_test::LogCapture;

namespace
{
// Mirrors the recording struct in fake_kevra.c member by member. dlsym hands back a bare address,
// so the order and array sizes must match there, or the tests would read shifted fields.
struct FakeCall
{
    char application[64];
    char entry[64];
    char settings[512];
    char section[64];
    char key[64];
    unsigned int size;
};

// The recording of the store the lookup loaded (the same file, so the same
// loaded object).
struct Recording
{
    Recording()
    {
        const std::string path = Library::FileUtils::GetCurrentDirectory() + "/libkevra.so.3";
        handle = ::dlopen(path.c_str(), RTLD_NOW);
        // A throw here leaves the constructor unfinished, so the destructor does not run and
        // dlclose never sees a null handle.
        if (handle == nullptr)
            throw std::runtime_error(::dlerror());
        calls = static_cast<FakeCall*>(::dlsym(handle, "fake_calls"));
        // Only the count is reset; old records stay in the array. A test may therefore trust
        // calls[i] only for i below *count, and must create the Recording before the lookup it
        // watches.
        count = static_cast<int*>(::dlsym(handle, "fake_call_count"));
        *count = 0;
    }
    ~Recording() { ::dlclose(handle); }

    void* handle = nullptr;
    FakeCall* calls = nullptr;
    int* count = nullptr;
};
} // namespace

TEST(PasswordsStore, FirstAnswerEndsLookupAndTakesStatedSize)
{
    Recording store;
    Library::Ini::CIniFile ini("/nonexistent/port.ini");
    PasswordsStorage storage(&ini, "First", "Key");
    std::string password;
    ASSERT_TRUE(storage.GetPassword(password));
    // The store writes 17 bytes but states a size of 8, so the password must be cut by the stated
    // size, not by a terminator.
    EXPECT_EQ(password, "first-pw");
    ASSERT_EQ(*store.count, 1);
    EXPECT_STREQ(store.calls[0].application, Library::FileUtils::GetModuleName().c_str());
    EXPECT_STREQ(store.calls[0].entry, "First.Key");
    EXPECT_STREQ(store.calls[0].settings, "/nonexistent/port.ini");
    EXPECT_STREQ(store.calls[0].section, "First");
    EXPECT_STREQ(store.calls[0].key, "Key");
    // The store records the size before overwriting it with its answer, so this is the buffer size
    // offered by the lookup.
    EXPECT_EQ(store.calls[0].size, 1024u);
}

TEST(PasswordsStore, FallbackAskedWithFixedKeyByDefault)
{
    Recording store;
    Library::Ini::CIniFile ini("/nonexistent/port.ini");
    PasswordsStorage storage(&ini, "DB", "Password");
    std::string password;
    ASSERT_TRUE(storage.GetPassword(password));
    EXPECT_EQ(password, "fallback");
    // The store answers 0 to the first call, which leads to the second one under the fixed
    // application name.
    ASSERT_EQ(*store.count, 2);
    EXPECT_STREQ(store.calls[1].application, "MivoAdministrator");
    EXPECT_STREQ(store.calls[1].entry, "Password");
    EXPECT_STREQ(store.calls[1].settings, "/nonexistent/port.ini");
    EXPECT_STREQ(store.calls[1].section, "DB");
    EXPECT_STREQ(store.calls[1].key, "Password");
    EXPECT_EQ(store.calls[1].size, 1024u);
}

TEST(PasswordsStore, UndefinedResultEndsLookup)
{
    Recording store;
    Library::Ini::CIniFile ini("/nonexistent/port.ini");
    PasswordsStorage storage(&ini, "Odd", "Key");
    // Starting with a text shows that a failed lookup leaves the caller's string alone.
    std::string password = "unchanged";
    LogCapture log;
    EXPECT_FALSE(storage.GetPassword(password));
    EXPECT_EQ(password, "unchanged");
    // The store returns 3 for this entry; a count of 1 proves that no fallback call follows.
    EXPECT_EQ(*store.count, 1);
    EXPECT_EQ(log.Count("Unknown result from fn_4()"), 1) << log.Text();
}

TEST(PasswordsStore, OversizedAnswerIsCutToBuffer)
{
    Recording store;
    Library::Ini::CIniFile ini("/nonexistent/port.ini");
    PasswordsStorage storage(&ini, "Big", "Key");
    std::string password;
    ASSERT_TRUE(storage.GetPassword(password));
    // The store fills the 1024 bytes offered, then claims 5000; only the 1024 may come back.
    EXPECT_EQ(password, std::string(1024, 'b'));
}
