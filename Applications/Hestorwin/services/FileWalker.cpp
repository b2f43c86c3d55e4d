// Whole-file reading and hash texts: see FileWalker.h.
#include "FileWalker.h"

#include "Sha256.h"
#include "WinFile.h"
#include "Utils/StringUtils.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace Library
{
namespace FileWalk
{

namespace
{
std::string HexOf(const std::uint8_t* digest, std::size_t size)
{
    std::string text(2 * size + 1, '\0');
    Library::Utils::BinToHex(const_cast<std::uint8_t*>(digest), static_cast<int>(size), text.data());
    return text;
}
} // namespace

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

} // namespace FileWalk
} // namespace Library
