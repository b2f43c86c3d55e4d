// The Windows shells of the modules: the dealer-library module's texts from
// its string tables, and both module files loading and unloading.
#include "tessary.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace
{

struct Text
{
    int id;
    const char* english;
    const char* russian;
};

// The module's table of texts, with the Russian texts as windows-1251 bytes.
const Text kTexts[] = {
#define MODULE_TEXT(id, english, russian) {id, english, russian},
#include "ModuleTexts.def"
#undef MODULE_TEXT
};

class ThreadLocale : public ::testing::Test
{
protected:
    void SetUp() override { saved = GetThreadLocale(); }
    void TearDown() override { SetThreadLocale(saved); }
    static void Use(WORD language) { ASSERT_TRUE(SetThreadLocale(MAKELCID(language, SORT_DEFAULT))); }
    LCID saved = 0;
};

TEST_F(ThreadLocale, TextsComeInTheAskedLanguageAndTheAnsiCodePage)
{
    // The servers' ANSI code page, from the Russian locale the tests run in.
    ASSERT_EQ(GetACP(), 1251u);
    ASSERT_GE(std::size(kTexts), 3u);
    for (const Text& text : kTexts)
    {
        SCOPED_TRACE(text.id);
        EXPECT_EQ(LoadResourseString(text.id, 1033), text.english);
        EXPECT_EQ(LoadResourseString(text.id, 1049), text.russian);
    }
    // "Недостаточно прав ..." in windows-1251.
    const std::string russian = LoadResourseString(102, 1049);
    ASSERT_GE(russian.size(), 4u);
    EXPECT_EQ(russian.substr(0, 4), "\xcd\xe5\xe4\xee");
    EXPECT_EQ(LoadResourseString(102, 1033), "Sufficient permission to perform this operation");
}

TEST_F(ThreadLocale, LanguageZeroIsTheThreadsLanguage)
{
    Use(1049);
    EXPECT_EQ(LoadResourseString(102, 0), LoadResourseString(102, 1049));
    Use(1033);
    EXPECT_EQ(LoadResourseString(102, 0), "Sufficient permission to perform this operation");
}

TEST_F(ThreadLocale, ALanguageWithoutTextsGetsTheSystemsChoice)
{
    const std::string german = LoadResourseString(102, 1031);
    EXPECT_TRUE(german == LoadResourseString(102, 1033) || german == LoadResourseString(102, 1049)) << german;
    EXPECT_FALSE(german.empty());
}

TEST_F(ThreadLocale, MissingTextsAreEmpty)
{
    // Block 7 exists, these entries of it are empty.
    EXPECT_EQ(LoadResourseString(100, 1033), "");
    EXPECT_EQ(LoadResourseString(96, 1049), "");
    EXPECT_EQ(LoadResourseString(111, 1033), "");
    // Blocks that do not exist.
    EXPECT_EQ(LoadResourseString(200, 1033), "");
    EXPECT_EQ(LoadResourseString(5, 1049), "");
    EXPECT_EQ(LoadResourseString(-1, 1033), "");
}

DWORD WINAPI Idle(LPVOID)
{
    return 7;
}

TEST(ModuleFiles, BothModulesLoadRunThreadsAndUnload)
{
    for (const char* file : {"kivrun.dll", "tessary.dll"})
    {
        SCOPED_TRACE(file);
        // kivrun.dll is loaded here for the first time, so its entry point
        // answers the process attach; tessary.dll is already loaded by this
        // program and gets one more reference.
        HMODULE module = LoadLibraryA(file);
        ASSERT_NE(module, nullptr) << GetLastError();
        // Threads that start and end while the module is loaded pass
        // through its entry point.
        HANDLE thread = CreateThread(nullptr, 0, &Idle, nullptr, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        ASSERT_EQ(WaitForSingleObject(thread, 60000), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeThread(thread, &code));
        EXPECT_EQ(code, 7u);
        CloseHandle(thread);
        EXPECT_TRUE(FreeLibrary(module));
    }
    // Loaded again after its unload.
    HMODULE again = LoadLibraryA("kivrun.dll");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(FreeLibrary(again));
}

} // namespace
