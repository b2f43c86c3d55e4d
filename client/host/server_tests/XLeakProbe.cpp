// A program that leaks on purpose, for the check of the leak checker's
// options of the client program on an X server (x_program_leak_options in
// scripts/tests/server-fixture.sh). No display is needed: the X library's
// resource databases work without one.
//
//   x_leak_probe library   the X library allocates a database and keeps it
//                          (a block of the library's own: to be suppressed)
//   x_leak_probe ours      the X library calls back into this program,
//                          which allocates a block and drops it (a leak of
//                          ours under an X call: to be reported)
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Each entry of the database: a block of ours, lost when this returns.
Bool LoseABlock(XrmDatabase*, XrmBindingList, XrmQuarkList, XrmRepresentation*, XrmValue* value, XPointer)
{
    char* block = new char[64];
    std::memcpy(block, value->addr, value->size < 64 ? value->size : 64);
    std::printf("entry of %u bytes at %p\n", value->size, static_cast<void*>(block));
    return False;
}

// The database's blocks are the library's; its handle is lost on return.
__attribute__((noinline)) void KeepADatabase()
{
    XrmDatabase database = XrmGetStringDatabase("probe.entry: kept by the library\n");
    std::printf("database at %p\n", static_cast<void*>(database));
}
} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    XrmInitialize();
    if (mode == "library")
    {
        KeepADatabase();
        return 0;
    }
    if (mode == "ours")
    {
        XrmDatabase database = XrmGetStringDatabase("probe.entry: walked\n");
        XrmName names[] = {NULLQUARK};
        XrmClass classes[] = {NULLQUARK};
        XrmEnumerateDatabase(database, names, classes, XrmEnumAllLevels, LoseABlock, nullptr);
        XrmDestroyDatabase(database);
        return 0;
    }
    std::fprintf(stderr, "usage: %s library|ours\n", argv[0]);
    return 2;
}
