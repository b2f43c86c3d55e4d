// Fontconfig keeps a cache for the life of the process that it never frees;
// Qt's text drawing fills it. Not ours: the leak checker leaves it out.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
