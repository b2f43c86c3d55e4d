// A report bridge for the report tests: it answers the runtime check with
// BRIDGE_CHECK_ANSWER, offers CrystalReport unless BRIDGE_WITHOUT_SHOW is
// set, and appends every call it takes, one line each, to the file the
// environment names in VELCORE_TEST_BRIDGE_LOG (the caller unloads the
// bridge right after each call, so nothing can be kept in memory).
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace
{
void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));

void Record(const char* format, ...)
{
    const char* path = std::getenv("VELCORE_TEST_BRIDGE_LOG");
    if (path == nullptr)
        return;
    std::FILE* log = std::fopen(path, "a");
    if (log == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(log, format, arguments);
    va_end(arguments);
    std::fputc('\n', log);
    std::fclose(log);
}
} // namespace

extern "C" __attribute__((visibility("default"))) int CheckCrystalReport()
{
    Record("CheckCrystalReport");
    return BRIDGE_CHECK_ANSWER;
}

#ifndef BRIDGE_WITHOUT_SHOW
extern "C" __attribute__((visibility("default"))) void CrystalReport(const char* xmlPath, const char* xsdPath, int type,
                                                                     int languageId, int subtype)
{
    Record("CrystalReport %s|%s|%d|%d|%d", xmlPath, xsdPath, type, languageId, subtype);
}
#endif
