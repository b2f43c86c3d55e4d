// The registry file: its format, and the safe ways of reading and writing it.
//
// Format (text, bytes in code page 1251, lines ended by '\n'):
//   hestor-registry 1
//   K <last write, FILETIME ticks> <path>      one line per key, parents first
//   V <type> :<name> <data>                     the values of the key above
//   E <crc32>                                   of every byte before this line
// A path is "\" for the root and "\part\part..." below it; names are
// escaped: every byte up to the blank, '%', '\', 0x7F written %XX. Data is
// the bytes in hexadecimal, "-" when there are none. A file that does not
// end in a matching E line is damaged.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ravek/events.h>

#include "ThreadSafety.h"
#include "system/base/RegistryStore.h"
#include "system/base/SystemBase.h"

namespace win32ui::internal::registry
{

namespace
{

constexpr const char* kHeader = "hestor-registry 1";

// CRC-32 in its reflected form, one table step per byte. The table is built on the first call and
// shared afterwards. Serialize and Parse must both use this routine, since a file is accepted only
// when the two sums agree; the text "123456789" gives CBF43926.
unsigned crc32Of(const char* data, std::size_t size)
{
    static const auto table = []
    {
        std::vector<unsigned> t(256);
        for (unsigned i = 0; i < 256; ++i)
        {
            // Entry i is what eight single-bit steps make of the byte i, so the loop below can
            // take a whole byte at a time.
            unsigned c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    unsigned crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

const char kHex[] = "0123456789ABCDEF";

// Escaping keeps blanks, line ends and backslashes out of names, so a line can be split at blanks
// and a path at backslashes before anything is decoded. "My Key" becomes "My%20Key". Bytes from
// 0x80 up pass through unchanged.
std::string escape(const std::string& name)
{
    std::string out;
    // The loop variable is unsigned so that bytes from 0x80 up neither compare as negative against
    // 0x20 nor give a negative index into kHex.
    for (unsigned char c : name)
    {
        if (c <= 0x20 || c == '%' || c == '\\' || c == 0x7F)
        {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        else
            out += static_cast<char>(c);
    }
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The byte two hexadecimal digits stand for; false for other characters.
bool hexByte(char high, char low, std::string& out)
{
    const int h = hexDigit(high);
    const int l = hexDigit(low);
    if (h < 0 || l < 0)
        return false;
    out += static_cast<char>(h * 16 + l);
    return true;
}

// Reverses escape. Any byte may be written as %XX, not only those escape would choose. On false,
// out holds the part decoded so far and must not be used.
bool unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%4" has size 2, so i + 2 is past the end and the
        // text is refused, while "%41" gives "A".
        if (i + 2 >= text.size() || !hexByte(text[i + 1], text[i + 2], out))
            return false;
        i += 2;
    }
    return true;
}

// Two digits for each byte, so the bytes 41 00 become "4100". The "-" for no data keeps the last
// field of a V line from being empty, which bytesOf would refuse.
std::string hexOf(const std::string& data)
{
    if (data.empty())
        return "-";
    std::string out;
    out.reserve(data.size() * 2);
    for (unsigned char c : data)
    {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

bool bytesOf(const std::string& hex, std::string& out)
{
    out.clear();
    if (hex == "-")
        return true;
    if (hex.empty() || hex.size() % 2 != 0)
        return false;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2)
        if (!hexByte(hex[i], hex[i + 1], out))
            return false;
    return true;
}

// Decimal digits only: no sign, no blanks, no empty text. The largest 64-bit number,
// 18446744073709551615, has 20 digits, hence the length limit.
bool numberOf(const std::string& text, unsigned long long& out)
{
    if (text.empty() || text.size() > 20)
        return false;
    out = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        const unsigned long long next = out * 10 + static_cast<unsigned>(c - '0');
        // Unsigned arithmetic wraps on overflow, and then dividing by 10 no longer gives the old
        // number back. For 18446744073709551616 the last step wraps to 0, and 0 / 10 differs from
        // 1844674407370955161.
        if (next / 10 != out)
            return false;
        out = next;
    }
    return true;
}

// Writes the key, its values, then its children depth first, which puts a parent's line before its
// children's. Children come in the order of their folded names, values in the order of the vector.
void serializeKey(const Key& key, const std::string& path, std::string& out)
{
    // The root is passed as an empty path and only printed as "\". If it were passed as "\", its
    // child A would come out as "\\A", and Parse refuses an empty path part.
    out += "K " + std::to_string(key.lastWrite) + " " + (path.empty() ? std::string("\\") : path) + "\n";
    for (const Value& v : key.values)
        out += "V " + std::to_string(v.type) + " :" + escape(v.name) + " " + hexOf(v.data) + "\n";
    for (const auto& [folded, child] : key.children)
        serializeKey(*child, path + "\\" + escape(child->name), out);
}

// Splits a line at blanks into at most count fields (the last takes the rest).
std::vector<std::string> fields(const std::string& line, std::size_t count)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // Stops one field short of count, so the rest of the line, blanks included, becomes the last
    // field. "3 :a FF" with count 3 gives "3", ":a" and "FF"; a line with too few blanks gives
    // fewer fields, which callers detect by the size.
    while (out.size() + 1 < count)
    {
        const std::size_t blank = line.find(' ', start);
        if (blank == std::string::npos)
            break;
        out.push_back(line.substr(start, blank - start));
        start = blank + 1;
    }
    out.push_back(line.substr(start));
    return out;
}

// ------------------------------------------------------------- folder

struct FolderChoice
{
    hestor::Mutex lock;
    std::string chosen HESTOR_GUARDED_BY(lock); // set by a test; empty: the environment decides
};

// Allocated once and not deleted, so that code running during static destruction can still use the
// lock and the string.
FolderChoice& folderChoice()
{
    static FolderChoice* choice = new FolderChoice; // used until exit
    return *choice;
}

// mkdir -p with mode 0700; answers an errno value, 0 on success.
int makeFolders(const std::string& folder)
{
    struct stat st;
    // An existing folder ends the recursion. For "/a/b/c" with only "/a" present, the calls go
    // down to "/a", then make "/a/b" and "/a/b/c" on the way back.
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    const std::size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
    {
        const int error = makeFolders(folder.substr(0, slash));
        if (error != 0)
            return error;
    }
    // EEXIST counts as success because another process may make the same folder between the stat
    // and this call.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

// Turns an errno value into the Windows error code callers of the registry expect; anything not
// listed counts as a write fault.
LONG writeError(int error)
{
    switch (error)
    {
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    default:
        return ERROR_WRITE_FAULT;
    }
}

// Reads from the descriptor's current position to the end of the file. A read interrupted by a
// signal is repeated; on any other failure the answer is false and out may hold part of the file.
bool readAll(int fd, std::string& out)
{
    out.clear();
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// The lock every process takes around a change of the file (and around
// setting a damaged file aside). Held until destroyed.
class FileLock
{
public:
    explicit FileLock(const std::string& path)
    {
        // The lock is on a file of its own because the registry file is replaced by rename: a lock
        // on the old inode would not stop a process that opens the new one. flock belongs to this
        // open of the file, so a second FileLock on the same path in the same process would wait
        // for the first one forever.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
        {
            error_ = errno;
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0)
        {
            if (errno != EINTR)
            {
                error_ = errno;
                ::close(fd_);
                // Leaves the object without a descriptor, so held() answers false and the
                // destructor closes nothing.
                fd_ = -1;
                return;
            }
        }
    }
    ~FileLock()
    {
        if (fd_ >= 0)
            ::close(fd_); // closing gives the lock back
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    int error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

} // namespace

std::string Fold(const std::string& name)
{
    return UpperText1251(name);
}

// Null when there is no such child. The tree keeps ownership; the pointer stays good while other
// children are added, but not once this child is removed or the tree is reloaded.
Key* Key::Child(const std::string& childName) const
{
    const auto found = children.find(Fold(childName));
    return found == children.end() ? nullptr : found->second.get();
}

Key* Key::MakeChild(const std::string& childName, unsigned long long time)
{
    // The subscript inserts an empty slot when the name is new. An existing child is returned as
    // it is, keeping its first spelling and its own time, so "SOFTWARE" finds a child made as
    // "Software" and the time argument is ignored.
    auto& slot = children[Fold(childName)];
    if (!slot)
    {
        slot = std::make_unique<Key>();
        slot->name = childName;
        slot->lastWrite = time;
    }
    return slot.get();
}

// A linear search by folded name. The pointer goes into the vector, so adding or removing a value
// can invalidate it.
Value* Key::FindValue(const std::string& valueName)
{
    const std::string folded = Fold(valueName);
    for (Value& v : values)
        if (Fold(v.name) == folded)
            return &v;
    return nullptr;
}

const Value* Key::FindValue(const std::string& valueName) const
{
    // Casting const away is harmless here, as the other overload only searches and changes
    // nothing.
    return const_cast<Key*>(this)->FindValue(valueName);
}

std::string Serialize(const Key& root)
{
    std::string out = std::string(kHeader) + "\n";
    serializeKey(root, std::string(), out);
    char trailer[16];
    // The sum covers the header and all lines including the last '\n' before the trailer, the same
    // range Parse sums. The zero-padded width matters because Parse compares the trailer as text.
    std::snprintf(trailer, sizeof trailer, "E %08X\n", crc32Of(out.data(), out.size()));
    return out + trailer;
}

// Checks the sum first, then rebuilds the tree line by line. On false the root may already hold
// some keys, so the caller has to clear it, as Hive::load does.
bool Parse(const std::string& text, Key& root)
{
    root = Key();
    // The trailer: the last line, with the sum of everything before it.
    if (text.size() < 2 || text.back() != '\n')
        return false;
    // The search starts before the final '\n', so it finds the end of the line above the trailer.
    // A file cut short therefore shows its last surviving line here, and that does not match.
    const std::size_t trailerStart = text.rfind('\n', text.size() - 2);
    if (trailerStart == std::string::npos)
        return false;
    const std::string trailer = text.substr(trailerStart + 1, text.size() - trailerStart - 2);
    char expected[16];
    std::snprintf(expected, sizeof expected, "E %08X", crc32Of(text.data(), trailerStart + 1));
    if (trailer != expected)
        return false;

    const std::string body = text.substr(0, trailerStart + 1);
    std::size_t start = 0;
    bool first = true;
    Key* current = nullptr;
    while (start < body.size())
    {
        // The body ends in '\n', so a line end is found for every start inside it.
        const std::size_t end = body.find('\n', start);
        const std::string line = body.substr(start, end - start);
        start = end + 1;
        if (first)
        {
            if (line != kHeader)
                return false;
            first = false;
            continue;
        }
        if (line.size() < 2 || line[1] != ' ')
            return false;
        if (line[0] == 'K')
        {
            const std::vector<std::string> f = fields(line.substr(2), 2);
            unsigned long long time = 0;
            if (f.size() != 2 || !numberOf(f[0], time) || f[1].empty() || f[1][0] != '\\')
                return false;
            // Each path is walked from the root again. For "\" the inner loop does not run and
            // current stays the root itself.
            current = &root;
            const std::string& path = f[1];
            std::size_t partStart = 1;
            while (partStart < path.size())
            {
                std::size_t slash = path.find('\\', partStart);
                if (slash == std::string::npos)
                    slash = path.size();
                std::string part;
                if (slash == partStart || !unescape(path.substr(partStart, slash - partStart), part))
                    return false;
                // Parents missing from the file are made on the way with this key's time; a K line
                // of their own, if it follows, corrects that below.
                current = current->MakeChild(part, time);
                partStart = slash + 1;
            }
            current->lastWrite = time;
        }
        else if (line[0] == 'V')
        {
            const std::vector<std::string> f = fields(line.substr(2), 3);
            unsigned long long type = 0;
            std::string name;
            std::string data;
            // A V line before the first K line has no key to belong to and is refused. The ':'
            // lets an unnamed value have a field that is not empty: ":" alone is the empty name.
            // The type must fit a DWORD.
            if (current == nullptr || f.size() != 3 || !numberOf(f[0], type) || type > 0xFFFFFFFFULL || f[1].empty() ||
                f[1][0] != ':' || !unescape(f[1].substr(1), name) || !bytesOf(f[2], data))
                return false;
            // Two lines whose names fold to the same text make one value: the later type and data
            // win, the first spelling and place stay.
            if (Value* existing = current->FindValue(name))
            {
                existing->type = static_cast<DWORD>(type);
                existing->data = data;
            }
            else
                current->values.push_back(Value{name, static_cast<DWORD>(type), data});
        }
        else
            return false;
    }
    return !first;
}

unsigned long long NowTicks()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return FileTimeTicks(FileTimeOfTimespec(now));
}

// ---------------------------------------------------------------- folder

std::string RegistryFolder()
{
    {
        // The lock covers only the choice made by SetRegistryFolder, which comes before the
        // environment; the string is copied out while it is held.
        FolderChoice& choice = folderChoice();
        hestor::ExclusiveLock<hestor::Mutex> guard(choice.lock);
        if (!choice.chosen.empty())
            return choice.chosen;
    }
    if (const char* dir = std::getenv("HESTOR_REGISTRY_DIR"); dir != nullptr && *dir != '\0')
        return dir;
    // A relative XDG_CONFIG_HOME is passed over and the home folder is used instead.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        return std::string(config) + "/hestor";
    const std::string home = GetHomeDir();
    return home.empty() ? std::string() : home + "/.config/hestor";
}

void SetRegistryFolder(const std::string& folder)
{
    FolderChoice& choice = folderChoice();
    hestor::ExclusiveLock<hestor::Mutex> guard(choice.lock);
    // An empty folder goes back to the environment. No hive needs to be told: the path is part of
    // its signature, so the next refresh sees a difference and loads again.
    choice.chosen = folder;
}

// ------------------------------------------------------------------ hive

Hive::Hive(std::string fileName) : fileName_(std::move(fileName))
{
}

Hive::~Hive()
{
    if (heldFd_ >= 0)
        ::close(heldFd_);
}

// A null st stands for a missing file. Two signatures of the same missing path are equal, so an
// absent file is not loaded again on each call.
Hive::Signature Hive::signatureOf(const std::string& path, const struct stat* st)
{
    Signature s;
    s.path = path;
    if (st != nullptr)
    {
        s.exists = true;
        s.device = st->st_dev;
        s.inode = st->st_ino;
        s.size = st->st_size;
        s.seconds = st->st_mtim.tv_sec;
        s.nanoseconds = st->st_mtim.tv_nsec;
    }
    return s;
}

Hive::Signature Hive::signatureOf(const std::string& path)
{
    struct stat st;
    return signatureOf(path, !path.empty() && ::stat(path.c_str(), &st) == 0 ? &st : nullptr);
}

// Takes ownership of fd and closes the one held before. The signature comes from the descriptor,
// not the path, so it describes the file opened even if another has been renamed over the path
// since.
void Hive::hold(int fd, const std::string& path)
{
    if (heldFd_ >= 0)
        ::close(heldFd_);
    heldFd_ = fd;
    struct stat st;
    loaded_ = signatureOf(path, fd >= 0 && ::fstat(fd, &st) == 0 ? &st : nullptr);
}

void Hive::refresh(bool locked)
{
    const std::string folder = RegistryFolder();
    const std::string path = folder.empty() ? std::string() : folder + "/" + fileName_;
    // The tree is kept only while path, inode, size and modification time are all the same.
    // everLoaded_ is false before the first load and after a failed read, which forces a new
    // attempt.
    if (everLoaded_ && signatureOf(path) == loaded_)
        return;
    load(path, locked);
}

// Replaces the whole tree, so pointers to keys or values taken from it earlier are dead
// afterwards. The locked flag says that the caller already holds the file lock.
void Hive::load(const std::string& path, bool locked)
{
    everLoaded_ = true;
    unreadable_ = false;
    root_ = Key();
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Saved at once, because the calls inside hold may change errno.
    const int openError = errno;
    // The file read stays open, so that its inode is not given to another
    // file while the tree stands for it: a new inode means a new file.
    hold(fd, path);
    std::string text;
    if ((fd < 0 && !path.empty() && openError != ENOENT) || (fd >= 0 && !readAll(fd, text)))
    {
        // There, but not to be read now: read as empty, look again next
        // time, and write nothing over it.
        everLoaded_ = false;
        unreadable_ = true;
        return;
    }
    // No file, or no folder at all: the empty tree is the right answer, not an error.
    if (fd < 0)
        return;
    if (Parse(text, root_))
        return;
    root_ = Key();
    // Damaged. Set it aside under the lock, unless another process has
    // just replaced it with a whole file.
    std::unique_ptr<FileLock> lock;
    // Taking the lock again under Update would block this process on itself, hence the flag.
    if (!locked)
    {
        lock = std::make_unique<FileLock>(path + ".lock");
        // The file may have been replaced between the read and getting the lock. If so, the new
        // one is loaded, with locked set, so this recursion goes one level deep at most; the lock
        // is held until it returns.
        if (lock->held() && !(signatureOf(path) == loaded_))
        {
            load(path, true);
            return;
        }
    }
    const std::string aside = path + ".bad";
    if (::rename(path.c_str(), aside.c_str()) == 0)
    {
        ::error("The registry file %s is damaged; it is kept as %s and read as empty", path.c_str(), aside.c_str());
        // Records the path as missing, so the next refresh keeps the empty tree instead of loading
        // again, and closes the damaged file.
        hold(-1, path);
    }
    else
        ::error("The registry file %s is damaged and read as empty; it could not be set aside: %s", path.c_str(),
                std::strerror(errno));
}

// The reference is to the hive's own tree. A later call of Current or Update may reload it, so
// pointers into it should not be kept across calls.
const Key& Hive::Current()
{
    refresh(false);
    return root_;
}

LONG Hive::write(const std::string& folder, const std::string& path)
{
    const std::string text = Serialize(root_);
    // The temporary file is in the same folder as the target, because rename replaces a file in
    // one step only within one file system. mkostemp fills in the X's in place.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return writeError(errno);
    int error = 0;
    // The data must be on disk before the rename; otherwise a crash could leave the registry's
    // name on a file without its contents.
    if (!WriteAll(fd, text.data(), text.size()) || ::fsync(fd) != 0)
        error = errno ? errno : EIO;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // Reached with no error only when the new file is complete. Until this call succeeds, the old
    // file is untouched.
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0)
    {
        ::unlink(temp.c_str());
        return writeError(error);
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // By now the new file is in place, so failing to open or flush the folder does not turn the
    // write into an error.
    if (dir >= 0)
    {
        ::fsync(dir);
        ::close(dir);
    }
    return ERROR_SUCCESS;
}

// The lock is taken before the refresh and held until return, so no other process that takes it
// can write between the read and the rename, and no change of theirs is lost.
LONG Hive::Update(const std::function<LONG(Key& root, bool& changed)>& change)
{
    const std::string folder = RegistryFolder();
    if (folder.empty())
        return ERROR_ACCESS_DENIED;
    if (const int error = makeFolders(folder); error != 0)
        return writeError(error);
    const std::string path = folder + "/" + fileName_;
    FileLock lock(path + ".lock");
    if (!lock.held())
        return writeError(lock.error());
    refresh(true);
    // The tree is empty here only because the file could not be read; writing it would wipe out
    // the keys in that file.
    if (unreadable_)
        return ERROR_ACCESS_DENIED;
    bool changed = false;
    const LONG answer = change(root_, changed);
    // A change that reports nothing changed costs no write, and the file keeps its signature.
    if (answer != ERROR_SUCCESS || !changed)
        return answer;
    const LONG written = write(folder, path);
    if (written != ERROR_SUCCESS)
    {
        // The tree must say what the file says.
        load(path, true);
        return written;
    }
    // No other process can write while the lock is held: the file now is
    // the one just written.
    hold(::open(path.c_str(), O_RDONLY | O_CLOEXEC), path);
    return ERROR_SUCCESS;
}

} // namespace win32ui::internal::registry
