#include "EntriesFile.h"

#include "kevra/kevra.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace kevra
{
namespace
{

// An entries file holds a handful of lines; anything this big is a mistake
// (a wrong path), not a store.
constexpr off_t kMaxFileSize = 1 << 20;

// Bytes that held passwords are wiped before the memory goes back.
class WipedBuffer
{
public:
    explicit WipedBuffer(std::size_t size) : bytes_(size) {}
    ~WipedBuffer()
    {
        if (!bytes_.empty())
        {
            explicit_bzero(bytes_.data(), bytes_.size());
        }
    }
    WipedBuffer(const WipedBuffer&) = delete;
    WipedBuffer& operator=(const WipedBuffer&) = delete;

    char* Data() { return bytes_.data(); }
    std::size_t Size() const { return bytes_.size(); }
    void Shrink(std::size_t size)
    {
        // Only ever shrinks, so no copy of the contents is left behind.
        explicit_bzero(bytes_.data() + size, bytes_.size() - size);
        bytes_.resize(size);
    }

private:
    std::vector<char> bytes_;
};

class Fd
{
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
        {
            close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

std::string ErrnoText(int error)
{
    char buffer[256];
    // GNU strerror_r answers a pointer that may or may not be the buffer.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return text != nullptr ? text : "unknown error";
}

std::string Octal(unsigned int mode)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04o", mode & 07777u);
    return buffer;
}

bool SameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
        {
            x = static_cast<unsigned char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z')
        {
            y = static_cast<unsigned char>(y - 'A' + 'a');
        }
        if (x != y)
        {
            return false;
        }
    }
    return true;
}

std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ')
    {
        text.remove_suffix(1);
    }
    return text;
}

// A settings file as the store compares it: the resolved path when the file
// exists, otherwise the text as given.
std::string Canonical(const std::string& path)
{
    char resolved[PATH_MAX];
    if (!path.empty() && realpath(path.c_str(), resolved) != nullptr)
    {
        return resolved;
    }
    return path;
}

void Fail(Failure& failure, unsigned int code, unsigned int extended, std::string text)
{
    failure.code = code;
    failure.extended = extended;
    failure.text = std::move(text);
}

// Opens and reads the entries file after checking that only its owner (and
// at most a reading group) can reach it.
std::unique_ptr<WipedBuffer> ReadEntries(const std::string& path, Failure& failure)
{
    // O_NONBLOCK: opening a FIFO put in the file's place must not hang the
    // caller; such a file is refused below anyway.
    Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0)
    {
        const int error = errno;
        Fail(failure, KEVRA_ERROR_CANNOT_READ, static_cast<unsigned int>(error),
             "cannot open the password store's entries file \"" + path + "\": " + ErrnoText(error));
        return nullptr;
    }
    struct stat st
    {
    };
    if (fstat(fd.Get(), &st) != 0)
    {
        const int error = errno;
        Fail(failure, KEVRA_ERROR_CANNOT_READ, static_cast<unsigned int>(error),
             "cannot examine the password store's entries file \"" + path + "\": " + ErrnoText(error));
        return nullptr;
    }
    const unsigned int mode = static_cast<unsigned int>(st.st_mode) & 07777u;
    if (!S_ISREG(st.st_mode))
    {
        Fail(failure, KEVRA_ERROR_UNSAFE_FILE, mode,
             "the password store's entries file \"" + path + "\" is not a regular file");
        return nullptr;
    }
    if (st.st_uid != geteuid() && st.st_uid != 0)
    {
        Fail(failure, KEVRA_ERROR_UNSAFE_FILE, mode,
             "the password store's entries file \"" + path +
                 "\" is refused: it must belong to the user of this process or to root");
        return nullptr;
    }
    if ((mode & 0027u) != 0)
    {
        Fail(failure, KEVRA_ERROR_UNSAFE_FILE, mode,
             "the password store's entries file \"" + path + "\" is refused: its mode " + Octal(mode) +
                 " lets others reach it or its group change it (use 0600 or 0640)");
        return nullptr;
    }
    if (st.st_size > kMaxFileSize)
    {
        Fail(failure, KEVRA_ERROR_MALFORMED, 0,
             "the password store's entries file \"" + path + "\" is larger than 1 MiB");
        return nullptr;
    }
    // One byte more than the file claims, to notice a file that grows while
    // it is read.
    auto buffer = std::make_unique<WipedBuffer>(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t filled = 0;
    while (filled < buffer->Size())
    {
        const ssize_t n = read(fd.Get(), buffer->Data() + filled, buffer->Size() - filled);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            const int error = errno;
            Fail(failure, KEVRA_ERROR_CANNOT_READ, static_cast<unsigned int>(error),
                 "cannot read the password store's entries file \"" + path + "\": " + ErrnoText(error));
            return nullptr;
        }
        if (n == 0)
        {
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    if (filled == buffer->Size())
    {
        Fail(failure, KEVRA_ERROR_CANNOT_READ, EAGAIN,
             "the password store's entries file \"" + path + "\" changed while it was read");
        return nullptr;
    }
    buffer->Shrink(filled);
    return buffer;
}

struct Match
{
    int kind = KEVRA_NO_ANSWER;
    std::string_view password;
};

} // namespace

int LookUp(const Query& query, char* buffer, unsigned int* size, Failure& failure)
{
    const char* path = std::getenv(KEVRA_ENTRIES_ENV);
    if (path == nullptr || *path == '\0')
    {
        Fail(failure, KEVRA_ERROR_NOT_CONFIGURED, 0,
             "the password store is not configured: the environment variable " KEVRA_ENTRIES_ENV
             " does not name its entries file");
        return KEVRA_NO_ANSWER;
    }
    const std::string entriesPath = path;

    // The bytes are wiped whichever way we leave.
    const std::unique_ptr<WipedBuffer> raw = ReadEntries(entriesPath, failure);
    if (!raw)
    {
        return KEVRA_NO_ANSWER;
    }

    const std::string_view application(query.application);
    const std::string_view entry(query.entry);
    const std::string wantedFile = query.settingsFile != nullptr ? Canonical(query.settingsFile) : std::string();

    Match bound;   // bound to this settings file
    Match general; // for any settings file
    std::string_view rest(raw->Data(), raw->Size());
    unsigned int lineNumber = 0;
    while (!rest.empty())
    {
        ++lineNumber;
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
        {
            line.remove_suffix(1);
        }
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#')
        {
            continue;
        }
        // application TAB entry TAB settings file TAB password; the password
        // is the rest of the line, byte for byte.
        const std::size_t t1 = line.find('\t');
        const std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        const std::size_t t3 = t2 == std::string_view::npos ? t2 : line.find('\t', t2 + 1);
        const std::string_view app = TrimSpaces(line.substr(0, t1));
        const std::string_view name =
            t1 == std::string_view::npos ? std::string_view() : TrimSpaces(line.substr(t1 + 1, t2 - t1 - 1));
        const std::string_view file =
            t2 == std::string_view::npos ? std::string_view() : TrimSpaces(line.substr(t2 + 1, t3 - t2 - 1));
        if (t3 == std::string_view::npos || app.empty() || name.empty() || file.empty())
        {
            // The line itself may hold a password: only its number is told.
            Fail(failure, KEVRA_ERROR_MALFORMED, lineNumber,
                 "the password store's entries file \"" + entriesPath + "\" has a malformed line " +
                     std::to_string(lineNumber) +
                     " (expected: application, entry, settings file or *, password; separated by tabs)");
            return KEVRA_NO_ANSWER;
        }
        if (!SameNoCase(app, application) || !SameNoCase(name, entry))
        {
            continue;
        }
        const std::string_view password = line.substr(t3 + 1);
        if (file == "*")
        {
            if (general.kind == KEVRA_NO_ANSWER)
            {
                general = {KEVRA_ANSWER_ANY_FILE, password};
            }
        }
        else if (bound.kind == KEVRA_NO_ANSWER && query.settingsFile != nullptr &&
                 Canonical(std::string(file)) == wantedFile)
        {
            bound = {KEVRA_ANSWER_FOR_FILE, password};
        }
    }

    const Match& found = bound.kind != KEVRA_NO_ANSWER ? bound : general;
    if (found.kind == KEVRA_NO_ANSWER)
    {
        Fail(failure, KEVRA_ERROR_NO_ENTRY, 0,
             "the password store holds no entry \"" + std::string(entry) + "\" of \"" + std::string(application) +
                 "\" for the settings file \"" + (query.settingsFile != nullptr ? query.settingsFile : "") + "\"");
        return KEVRA_NO_ANSWER;
    }
    if (found.password.size() > *size)
    {
        Fail(failure, KEVRA_ERROR_BUFFER_TOO_SMALL, 0,
             "the password of entry \"" + std::string(entry) + "\" of \"" + std::string(application) +
                 "\" does not fit the caller's buffer");
        return KEVRA_NO_ANSWER;
    }
    std::memcpy(buffer, found.password.data(), found.password.size());
    if (found.password.size() < *size)
    {
        buffer[found.password.size()] = '\0';
    }
    *size = static_cast<unsigned int>(found.password.size());
    return found.kind;
}

} // namespace kevra
