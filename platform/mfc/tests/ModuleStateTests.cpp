// The module state: each module finds its own resources, a library's
// application object starts when the library is loaded and ends when it is
// given back, and the current resource handle can be switched for a scope.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <string>

#include "TestIds.h"
#include "win32ui/Resources.h"
#include "win32ui/testing/TestKit.h"

namespace
{

typedef const char* (*StringFn)(unsigned);
typedef const char* (*NameFn)();
typedef int (*CountFn)();

class ModuleStateTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        SetThreadLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), SORT_DEFAULT));
        // A handle of our own keeps the library mapped while the test looks
        // at it after AfxFreeLibrary.
        keep = LoadLibrary(MFC_TEST_MODULE_PATH);
        ASSERT_NE(nullptr, keep);
        ASSERT_TRUE(LoadProcAddress(keep, moduleString, "TestModuleString"));
        ASSERT_TRUE(LoadProcAddress(keep, moduleAppName, "TestModuleAppName"));
        ASSERT_TRUE(LoadProcAddress(keep, initCount, "TestModuleInitCount"));
        ASSERT_TRUE(LoadProcAddress(keep, exitCount, "TestModuleExitCount"));
    }
    void TearDown() override
    {
        FreeLibrary(keep);
        ModelTest::TearDown();
    }

    HMODULE keep = nullptr;
    StringFn moduleString = nullptr;
    NameFn moduleAppName = nullptr;
    CountFn initCount = nullptr;
    CountFn exitCount = nullptr;
};

TEST_F(ModuleStateTest, EachModuleFindsItsOwnStringOfTheSameId)
{
    CString mine;
    ASSERT_TRUE(mine.LoadString(IDS_SHARED));
    EXPECT_STREQ("from the program", mine);
    EXPECT_STREQ("from the module", moduleString(IDS_SHARED));
    // The program's own state is current again after the module's call.
    EXPECT_EQ(AfxGetAppModuleState(), AfxGetModuleState());
    EXPECT_EQ(AfxGetAppModuleState(), AfxGetStaticModuleState());
    SetThreadLocale(MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), SORT_DEFAULT));
    EXPECT_STREQ("\xE8\xE7 \xEC\xEE\xE4\xF3\xEB\xFF", moduleString(IDS_SHARED));
}

TEST_F(ModuleStateTest, ResourceHandleSwitchesWhereStringsComeFrom)
{
    HINSTANCE module = static_cast<HINSTANCE>(win32ui::ModuleOf(reinterpret_cast<const void*>(moduleString)));
    ASSERT_NE(nullptr, module);
    HINSTANCE saved = AfxGetResourceHandle();
    EXPECT_EQ(static_cast<HINSTANCE>(win32ui::ProgramModule()), saved);
    AfxSetResourceHandle(module);
    CString text;
    text.LoadString(IDS_SHARED);
    EXPECT_STREQ("from the module", text);
    // A string only the program has is still found for its dialogs and
    // texts once the handle is back.
    EXPECT_FALSE(text.LoadString(IDS_GREETING));
    AfxSetResourceHandle(saved);
    text.LoadString(IDS_SHARED);
    EXPECT_STREQ("from the program", text);
}

TEST_F(ModuleStateTest, LibraryApplicationStartsOnLoadAndEndsOnFree)
{
    const int initsBefore = initCount();
    const int exitsBefore = exitCount();
    HINSTANCE library = AfxLoadLibrary(MFC_TEST_MODULE_PATH);
    ASSERT_NE(nullptr, library);
    // Started once, however often it is asked for afterwards.
    EXPECT_EQ(initsBefore == 0 ? 1 : initsBefore, initCount());
    moduleString(IDS_SHARED);
    EXPECT_EQ(initsBefore == 0 ? 1 : initsBefore, initCount());
    EXPECT_STREQ("Test Module", moduleAppName());
    EXPECT_TRUE(AfxFreeLibrary(library));
    EXPECT_EQ(exitsBefore + 1, exitCount());
    // The program's application (none here) is unaffected.
    EXPECT_EQ(nullptr, AfxGetApp());
}

} // namespace
