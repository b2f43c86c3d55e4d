// Folder walking, whole-file reading and hash texts: see FileWalker.h.
#include "FileWalker.h"

#include "Sha256.h"
#include "WinFile.h"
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

std::string HexOf(const std::uint8_t* digest, std::size_t size)
{
    std::string text(2 * size + 1, '\0');
    Library::Utils::BinToHex(const_cast<std::uint8_t*>(digest), static_cast<int>(size), text.data());
    return text;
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

void DoWorkOnFile(const std::string& path, const FileCallback& callback)
{
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec))
        return;
    Library::WinFile::CFile file(path, GENERIC_READ, OPEN_EXISTING, false);
    const std::vector<std::uint8_t> content = file.Read();
    callback(content.empty() ? nullptr : content.data(), content.size());
}

std::string GetFileHash(const std::string& path)
{
    std::string result;
    DoWorkOnFile(path, [&result](const std::uint8_t* data, std::size_t size) {
        std::uint8_t digest[SHA256_DIGEST_SIZE];
        sha256_hash(data, size, digest);
        result = HexOf(digest, sizeof(digest));
    });
    return result;
}

std::string GetHashInSHA256(const std::string& text)
{
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    const char* bytes = text.c_str();
    sha256_hash(reinterpret_cast<const std::uint8_t*>(bytes), std::char_traits<char>::length(bytes), digest);
    std::string hex = HexOf(digest, sizeof(digest));
    hex.resize(2 * SHA256_DIGEST_SIZE);
    return hex;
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
