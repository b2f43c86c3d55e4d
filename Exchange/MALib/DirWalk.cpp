// Folder walking by a name mask and path splitting: see DirWalk.h.
#include "DirWalk.h"

#include "Utils/StringUtils.h"

#include <filesystem>
// GCC 12 reports a false "may be used uninitialized" inside the standard
// library's own regular-expression code when it is built with sanitizers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#else
#include <regex>
#endif

namespace fs = std::filesystem;

namespace Library
{
namespace FileWalk
{

namespace
{
// "." becomes a literal dot, then "?" one character and "*" any run; the
// dots that the last two bring in stay wildcards.
std::string MaskToExpression(std::string mask)
{
    Library::Utils::ReplaceAll(mask, ".", "\\.");
    Library::Utils::ReplaceAll(mask, "?", "(.)");
    Library::Utils::ReplaceAll(mask, "*", "(.*)");
    return mask;
}
} // namespace

void DoWorkOnDir(const std::string& pattern, const DirCallback& callback)
{
    std::error_code ec;
    std::string folder = GetBaseDir(pattern);
    std::string mask = GetFileNameOnly(pattern);
    if (!pattern.empty() && fs::is_directory(pattern, ec))
    {
        folder = pattern;
        mask.clear();
    }
    if (folder.empty())
        folder.assign(1, '.');

    std::regex expression;
    try
    {
        expression = std::regex(MaskToExpression(mask), std::regex::ECMAScript);
    }
    catch (const std::regex_error&)
    {
        return;
    }

    fs::directory_iterator it(folder, ec);
    if (ec)
        return;
    for (const fs::directory_iterator end; it != end; it.increment(ec))
    {
        if (ec)
            return;
        const std::string name = it->path().filename().string();
        if (!std::regex_search(name, expression))
            continue;
        if (!callback(name.c_str()))
            return;
    }
}

std::string GetBaseDir(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

std::string GetFileNameOnly(const std::string& path)
{
    return fs::path(path).filename().string();
}

} // namespace FileWalk
} // namespace Library
