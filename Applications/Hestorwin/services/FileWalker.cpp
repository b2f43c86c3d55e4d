// Whole-file reading and hash texts: see FileWalker.h.
#include "FileWalker.h"

#include "Sha256.h"
#include "Utils/StringUtils.h"
#include "WinFile.h"

#include <cerrno>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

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
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec))
        return std::string();
    // Read and hashed in blocks, so memory stays flat whatever the file's
    // size. A file that cannot be opened or read through gives the hash of
    // empty content, as when it was read whole.
    sha256_t state;
    sha256_init(&state);
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool whole = fd >= 0;
    if (whole)
    {
        constexpr std::size_t kBlock = 1u << 20;
        std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kBlock]);
        for (;;)
        {
            const ssize_t got = ::read(fd, buffer.get(), kBlock);
            if (got > 0)
                sha256_update(&state, buffer.get(), static_cast<std::size_t>(got));
            else if (got == 0)
                break;
            else if (errno != EINTR)
            {
                whole = false;
                break;
            }
        }
        ::close(fd);
    }
    if (!whole)
        sha256_init(&state);
    sha256_final(&state, digest);
    return HexOf(digest, sizeof(digest));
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
