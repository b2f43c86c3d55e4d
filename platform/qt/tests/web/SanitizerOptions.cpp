// The browser engine's own code is built with its own allocator habits: it
// frees some objects through a base of another size, and keeps its
// process-wide objects until exit, as fontconfig keeps its cache. Not ours:
// the sanitizers leave those out for this program.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libQt6WebEngineCore.so\n";
}
