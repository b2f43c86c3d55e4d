// kerbo::Dll: loading, lookups, moves and the texts of its errors.

#include "TestSupport.h"

#include "kerbo/Dll.h"
#include "kerbo/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <string>

using namespace ravek_test;
using kerbo::Dll;

// Shows the two ways to construct. Without a text pointer a failed load throws; with one, even a
// null one, the object is simply left unloaded.
TEST(RavekDll, EmptyPathFailsWithCodeNine)
{
    try
    {
        Dll dll("");
        FAIL();
    }
    catch (const Dll::LoadError& e)
    {
        // rfind with position 0 compares the beginning alone. The loader's own text follows and is
        // left open.
        EXPECT_EQ(std::string(e.what()).rfind("Failed to load DLL file \"\" (9). ", 0), 0u) << e.what();
    }
    std::string text;
    Dll quiet("", &text);
    EXPECT_FALSE(quiet.IsLoaded());
    EXPECT_EQ(text.rfind("Failed to load DLL file \"\" (9). ", 0), 0u) << text;
    Dll silent("", nullptr);
    EXPECT_FALSE(silent.IsLoaded());
}

TEST(RavekDll, MissingFileCarriesTheLoaderText)
{
    TempDir dir;
    const std::string path = dir.file("none.so");
    std::string text;
    Dll dll(path, &text);
    EXPECT_FALSE(dll.IsLoaded());
    EXPECT_EQ(text.rfind("Failed to load DLL file \"" + path + "\" (9). ", 0), 0u) << text;
    // The reason comes from the system's loader and is appended to the library's own prefix.
    EXPECT_NE(text.find("No such file or directory"), std::string::npos) << text;
    // Caught as Dll::Error, so callers can handle load failures through that type.
    EXPECT_THROW(Dll{path}, Dll::Error);
}

TEST(RavekDll, TheRunningProgramLoadsByItsPath)
{
    Dll self(kerbo::GetProgramPath());
    ASSERT_TRUE(self.IsLoaded());
    EXPECT_NE(self.GetNativeHandle(), nullptr);
    // The program need not define malloc itself: a lookup through a handle also searches the
    // libraries it depends on.
    EXPECT_TRUE(self.HasFunction("malloc"));
    EXPECT_NE(self.GetFunction("malloc"), nullptr);
    EXPECT_FALSE(self.HasFunction("no_such_function_anywhere"));
    try
    {
        self.GetFunction("no_such_function_anywhere");
        FAIL();
    }
    catch (const Dll::FuncNotFoundError& e)
    {
        // A missing function in a loaded file has code 29. The next test expects 9 for a lookup
        // with no file loaded.
        EXPECT_EQ(std::string(e.what()).rfind("Failed to find function \"no_such_function_anywhere\" in DLL \"" +
                                                  kerbo::GetProgramPath() + "\" (29). ",
                                              0),
                  0u)
            << e.what();
    }
}

TEST(RavekDll, LookupsWithoutALoadedFile)
{
    Dll none("", nullptr);
    EXPECT_FALSE(none.HasFunction("malloc"));
    EXPECT_EQ(none.GetNativeHandle(), nullptr);
    try
    {
        none.GetFunction("f");
        FAIL();
    }
    catch (const Dll::FuncNotFoundError& e)
    {
        EXPECT_EQ(std::string(e.what()).rfind("Failed to find function \"f\" in DLL \"\" (9). ", 0), 0u) << e.what();
    }
    try
    {
        // A null name must raise the same exception type and not crash. The text ends right after
        // the opening quote, so it is compared whole.
        none.GetFunction(nullptr);
        FAIL();
    }
    catch (const Dll::FuncNotFoundError& e)
    {
        EXPECT_STREQ(e.what(), "Failed to find function \"");
    }
}

TEST(RavekDll, MovingHandsTheFileOver)
{
    const std::string libc = LibcPath();
    ASSERT_FALSE(libc.empty());
    Dll first(libc);
    ASSERT_TRUE(first.IsLoaded());
    Dll second(std::move(first));
    // Reading the source after the move is deliberate: it has to be left unloaded, so that one
    // object alone owns the handle.
    EXPECT_FALSE(first.IsLoaded());
    EXPECT_TRUE(second.IsLoaded());
    EXPECT_EQ(second.GetPath(), libc);
    EXPECT_TRUE(second.HasFunction("printf"));

    // Move assignment is tried on an object that holds no file, and the handle arrives there after
    // its second move.
    Dll third("", nullptr);
    third = std::move(second);
    EXPECT_FALSE(second.IsLoaded());
    EXPECT_TRUE(third.IsLoaded());
    EXPECT_FALSE(third.HasFunction("SendInfo"));
}

TEST(RavekDll, SelfAssignmentIsReported)
{
    ResetLogState();
    NoBreakScope noBreak;
    // Has to exist before the assignment, as it collects what this thread writes to the errors
    // family.
    ThreadLogScope errorsLog(ravek::LogFamily::Errors);
    Dll dll(LibcPath());
    // Going through a reference avoids the compiler's warning about a plain self-move.
    Dll& same = dll;
    dll = std::move(same);
    // Assigning an object to itself must not close the file it holds.
    EXPECT_TRUE(dll.IsLoaded());
    EXPECT_NE(errorsLog.text().find("Assertion Failed: \"this != &rhs\" in function operator="), std::string::npos)
        << errorsLog.text();
}
