// Modules by their Windows names: the system libraries are this library,
// so its extern "C" calls are found by name; a client library's "Name.dll"
// is its "libname.so"; module file names; the machine's and user's names.
#include <cstring>
#include <fstream>
#include <string>

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "windows.h"

namespace
{

using DpiCall = UINT (*)(HWND);

// One handle stands for all the system names, in any case and with or without ".dll". Calls looked
// up by name must therefore come from the same library this program is linked to.
TEST(ModulesTest, SystemLibrariesAreThisLibrary)
{
    HMODULE user32 = GetModuleHandleA("User32.dll");
    ASSERT_NE(user32, nullptr);
    for (const char* name : {"user32.dll", "USER32.dll", "user32", "ntdll.dll", "Riched20.dll"})
        EXPECT_EQ(GetModuleHandleA(name), user32) << name;

    // The client looks the DPI call up by name and calls it.
    auto dpi = reinterpret_cast<DpiCall>(GetProcAddress(user32, "GetDpiForWindow"));
    ASSERT_NE(dpi, nullptr);
    // Equal addresses show that the lookup found the linked function itself and not another of the
    // same name.
    EXPECT_EQ(reinterpret_cast<void*>(dpi), reinterpret_cast<void*>(&GetDpiForWindow));
    EXPECT_NE(GetProcAddress(user32, "MonitorFromWindow"), nullptr);
    EXPECT_NE(GetProcAddress(user32, "GetMonitorInfoA"), nullptr);
    // No Wine here.
    EXPECT_EQ(GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version"), nullptr);

    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(user32, path, sizeof path), 0u);
    EXPECT_NE(std::string(path).find("libwin32ui.so"), std::string::npos) << path;

    HMODULE loaded = LoadLibraryA("USER32.DLL");
    EXPECT_EQ(loaded, user32);
    // This gives back the reference LoadLibraryA took; the handle from GetModuleHandleA took none.
    EXPECT_TRUE(FreeLibrary(loaded));
    EXPECT_EQ(GetModuleHandleA("user32.dll"), user32); // still loaded: it holds this code
}

TEST(ModulesTest, AClientLibraryNameStandsForItsSharedObject)
{
    win32ui::testing_support::TempFolder folder;
    // Any shared object will do: a copy of the maths library.
    Dl_info info{};
    // dlsym finds cos in whatever library is loaded already, and dladdr turns that address into
    // the library's file name, so no path is fixed here.
    ASSERT_NE(::dladdr(::dlsym(RTLD_DEFAULT, "cos"), &info), 0);
    {
        // The block ends the streams' lives, so the copy is flushed and closed before it is
        // loaded.
        std::ifstream in(info.dli_fname, std::ios::binary);
        std::ofstream out(folder / "libmathplug.so", std::ios::binary);
        out << in.rdbuf();
    }
    // The name is mapped in steps: MathPlug.dll loses its ending, goes to lower case, and gains
    // "lib" and ".so". The backslash must be taken as a folder separator too.
    std::string windowsPath = folder.path() + "\\MathPlug.dll";
    HMODULE module = LoadLibraryA(windowsPath.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "cos"), nullptr);
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(module, path, sizeof path), 0u);
    // The module answers with the real file's path, not the Windows name it was loaded by.
    EXPECT_EQ(std::string(path), folder / "libmathplug.so");
    EXPECT_EQ(GetModuleHandleA(windowsPath.c_str()), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(LoadLibraryA("NoSuchLibrary.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleA("NoSuchLibrary.dll"), nullptr);
}

TEST(ModulesTest, TheProgramAndShortBuffers)
{
    char exe[MAX_PATH] = {};
    // readlink writes no NUL, so the buffer starts zeroed and its last byte is held back.
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    HMODULE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, nullptr);
    char path[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameA(program, path, sizeof path), std::strlen(exe));
    EXPECT_STREQ(path, exe);
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof path), std::strlen(exe));

    char small[5];
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u); // cut, as at home
    // Five bytes hold four characters and the NUL, although the answer above is the full buffer
    // size.
    EXPECT_EQ(std::string(small), std::string(exe).substr(0, 4));
}

TEST(ModulesTest, TheMachineAndTheUser)
{
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    char name[256];
    // The size goes in as the buffer's capacity and comes back as the length without the NUL.
    DWORD size = sizeof name;
    ASSERT_TRUE(GetComputerNameA(name, &size));
    EXPECT_STREQ(name, host);
    EXPECT_EQ(size, std::strlen(host));
    size = 1;
    EXPECT_FALSE(GetComputerNameA(name, &size));
    // On failure the size comes back as what is needed, this time with the NUL.
    EXPECT_EQ(size, std::strlen(host) + 1);

    const passwd* entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    size = sizeof name;
    ASSERT_TRUE(GetUserNameA(name, &size));
    EXPECT_STREQ(name, entry->pw_name);
    EXPECT_EQ(size, std::strlen(entry->pw_name) + 1); // with the NUL, as at home
    size = 1;
    EXPECT_FALSE(GetUserNameA(name, &size));
    EXPECT_EQ(size, std::strlen(entry->pw_name) + 1);
}

TEST(ModulesTest, TheProcessHeapAndLocalBlocks)
{
    HANDLE heap = GetProcessHeap();
    ASSERT_NE(heap, nullptr);
    auto* block = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 2204));
    ASSERT_NE(block, nullptr);
    // The last byte is checked, so zeroing must reach the end of the block.
    EXPECT_EQ(block[2203], 0);
    EXPECT_TRUE(HeapFree(heap, 0, block));
    // A handle that is not the process heap gets no memory.
    EXPECT_EQ(HeapAlloc(reinterpret_cast<HANDLE>(0x10), 0, 8), nullptr);
    // LPTR asks for fixed, zeroed memory, so the answer is a plain pointer that can be used at
    // once and passed to LocalFree, which answers null on success.
    auto* local = static_cast<char*>(LocalAlloc(LPTR, 16));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local[15], 0);
    EXPECT_EQ(LocalFree(local), nullptr);
}

} // namespace
