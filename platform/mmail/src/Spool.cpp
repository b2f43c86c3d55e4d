/*
 * Puts finished messages on disk: an e-mail becomes a file of its own, an SMS one line at the end
 * of a shared file. Both ways open the spool folder first and reach what lies below it through
 * that descriptor. An e-mail is written and flushed under tmp/ and then renamed into new/, so a
 * reader of new/ does not meet a half-written message. Failures come back as false with a text
 * made from errno, and the descriptors close themselves on every return.
 */
#include "Spool.h"

#include "mmail/mmail.h"

#include "Address.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace mmail
{
namespace
{

// Owns one descriptor, with a negative value for none. Copying is off because two owners would
// close the same number twice, and the second close could hit a descriptor opened in between.
class Fd
{
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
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
    void Reset(int fd)
    {
        if (fd_ >= 0)
        {
            close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_;
};

std::string ErrnoText(int error)
{
    char buffer[256];
    // This is the GNU form, which returns the text and may leave buffer unused, so the returned
    // pointer is what counts.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return text != nullptr ? text : "unknown error";
}

bool OpenSpool(const std::string& spool, Fd& folder, std::string& error)
{
    folder.Reset(open(spool.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
    {
        // Copied first, because building the text below can change errno.
        const int code = errno;
        error = "the mail spool folder " + Shown(spool) + " cannot be opened: " + ErrnoText(code);
        return false;
    }
    return true;
}

// One of tmp/, new/, cur/: made when missing, never followed when it is a
// link.
bool OpenSubfolder(const Fd& spool, const char* name, Fd& folder, std::string& error)
{
    // EEXIST passes even when the name belongs to a file or a link; the openat below then refuses
    // it through O_DIRECTORY and O_NOFOLLOW.
    if (mkdirat(spool.Get(), name, 0700) != 0 && errno != EEXIST)
    {
        const int code = errno;
        error = std::string("cannot make the spool's folder ") + name + ": " + ErrnoText(code);
        return false;
    }
    folder.Reset(openat(spool.Get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.Get() < 0)
    {
        const int code = errno;
        error = std::string("cannot open the spool's folder ") + name + ": " + ErrnoText(code);
        return false;
    }
    return true;
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        // write may take fewer bytes than offered, so the next round goes on from done.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string HostName()
{
    char buffer[256] = {};
    std::string out;
    // One byte less than the zeroed buffer, so a name cut to fit still ends in a NUL.
    if (gethostname(buffer, sizeof buffer - 1) == 0)
    {
        // Other characters are dropped, not replaced: "my_host.local" becomes "myhost.local".
        for (const char* p = buffer; *p != '\0'; ++p)
        {
            const char c = *p;
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.')
            {
                out += c;
            }
        }
    }
    // Used inside message ids, so it must be a dot-atom.
    if (out.empty() || out.front() == '.' || out.back() == '.' || out.find("..") != std::string::npos)
    {
        return "localhost";
    }
    return out;
}

std::string UniqueName()
{
    static std::atomic<unsigned long> counter{0};
    struct timeval now
    {
    };
    gettimeofday(&now, nullptr);
    unsigned long long random = 0;
    if (getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
    {
        // The counter and the time still keep names apart within this
        // process; the pid keeps them apart between processes.
        random = 0;
    }
    char text[160];
    // The atomic pre-increment gives concurrent threads different numbers; the first name of a
    // process carries Q1.
    std::snprintf(text, sizeof text, "%lld.M%06ldP%ldQ%luR%016llx", static_cast<long long>(now.tv_sec),
                  static_cast<long>(now.tv_usec), static_cast<long>(getpid()), ++counter, random);
    return text;
}

bool DeliverMail(const std::string& spool, const std::string& name, const std::string& message, std::string& error)
{
    Fd folder;
    Fd tmp;
    Fd fresh;
    Fd cur;
    // All folders are open before the file is made, so trouble with cur/ also stops the delivery
    // before a byte is written.
    if (!OpenSpool(spool, folder, error) || !OpenSubfolder(folder, MMAIL_SPOOL_TMP, tmp, error) ||
        !OpenSubfolder(folder, MMAIL_SPOOL_NEW, fresh, error) || !OpenSubfolder(folder, MMAIL_SPOOL_CUR, cur, error))
    {
        return false;
    }
    // O_EXCL makes a name already present in tmp/ an error instead of overwriting that file.
    Fd file(openat(tmp.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.Get() < 0)
    {
        const int code = errno;
        error = "cannot create a message file in the spool: " + ErrnoText(code);
        return false;
    }
    // The flush must come before the rename, or a crash could leave a name in new/ whose contents
    // never reached the disk.
    if (!WriteAll(file.Get(), message) || fsync(file.Get()) != 0)
    {
        const int code = errno;
        unlinkat(tmp.Get(), name.c_str(), 0);
        error = "cannot write a message file in the spool: " + ErrnoText(code);
        return false;
    }
    file.Reset(-1);
    // A rename replaces an existing target without an error, so messages in new/ depend on callers
    // passing unique names.
    if (renameat(tmp.Get(), name.c_str(), fresh.Get(), name.c_str()) != 0)
    {
        const int code = errno;
        unlinkat(tmp.Get(), name.c_str(), 0);
        error = "cannot move the message file into the spool: " + ErrnoText(code);
        return false;
    }
    // The rename itself must survive a crash, or the message could vanish.
    fsync(fresh.Get());
    return true;
}

bool AppendSms(const std::string& spool, const std::string& line, std::string& error)
{
    Fd folder;
    if (!OpenSpool(spool, folder, error))
    {
        return false;
    }
    // The line is stored as given, so the caller must supply its line end.
    Fd file(
        openat(folder.Get(), MMAIL_SMS_FILE, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
    if (file.Get() < 0)
    {
        const int code = errno;
        error = std::string("cannot open the SMS spool file ") + MMAIL_SMS_FILE + ": " + ErrnoText(code);
        return false;
    }
    // One write for the whole line: appends of concurrent senders cannot
    // interleave, and a failed write is reported rather than retried in
    // parts that another line could split.
    ssize_t n;
    do
    {
        n = write(file.Get(), line.data(), line.size());
    } while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(line.size()))
    {
        // A short write sets no errno, so it is reported as EIO.
        const int code = n < 0 ? errno : EIO;
        error = std::string("cannot append to the SMS spool file ") + MMAIL_SMS_FILE + ": " + ErrnoText(code);
        return false;
    }
    fdatasync(file.Get());
    return true;
}

} // namespace mmail
