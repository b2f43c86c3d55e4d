/*
 * Loads a string resource from the module that contains this code, and formats printf-style text
 * into a std::string of bounded length.
 */
#include "PluginText.h"

#include "velcore/helpers/InlineHelpers.h"

#include "win32ui/Resources.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace velcore
{
std::string CoreText(unsigned id)
{
    return LoadStringLang(win32ui::ModuleOf(reinterpret_cast<const void*>(&CoreText)), static_cast<int>(id));
}

std::string FormatText(std::size_t limit, const char* format, ...)
{
    // The extra byte holds the terminator: with a limit of 5, "abcdef" comes back as "abcde".
    std::vector<char> buffer(limit + 1, '\0');
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    return std::string(buffer.data());
}
} // namespace velcore
