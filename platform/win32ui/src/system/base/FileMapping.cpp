// File mappings and system facts: page-file-backed mappings over anonymous
// memory files (memfd), views over mmap.
//
// A mapping handle is a file descriptor of its own (a memfd, or a duplicate
// of the mapped file's descriptor), because the base library's CloseHandle
// closes descriptors: closing a mapping handle is then what it is at home,
// and the memory lives on while a view holds it. What CloseHandle cannot
// tell this file (that a handle was closed) is found out by looking: a
// mapping entry stands only while its descriptor is open and still names
// the same file (device and inode).
#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ThreadSafety.h"
#include "system/base/SystemBase.h"

using namespace win32ui::internal;

namespace
{

// Creates, opens and maps named or unnamed shared memory, and reports system facts. Each mapping
// handle is a descriptor with an entry in one process-wide table, and named mappings are found by
// searching those entries. Creating and opening first drop entries whose descriptor has been
// closed, then add a handle of their own; mapping a view checks the entry again before using it.
// Views are recorded by base address with their length, apart from the mapping, so they can be
// unmapped after its handle is closed. One lock covers both tables, and the helpers marked as
// requiring it must be called with it held.
constexpr DWORD kAllocationGranularity = 65536;

struct Mapping
{
    // Device and inode together identify the file, so a descriptor number that was closed and
    // reused for another file is noticed.
    dev_t device = 0;
    ino_t inode = 0;
    // The size in bytes as asked for, or the file's size when 0 was asked; MapViewOfFile checks
    // offsets and lengths against it.
    unsigned long long size = 0;
    DWORD protect = PAGE_READWRITE;
    std::string name; // empty: unnamed
};

struct View
{
    // munmap needs the length, but UnmapViewOfFile is given just the address, so it is kept from
    // the time of mapping.
    std::size_t length = 0;
};

struct MappingTable
{
    hestor::Mutex lock;
    // Several descriptors may stand for the same mapping, each with its own entry and a copy of
    // the name. The name can therefore be found as long as one of them is open.
    std::map<int, Mapping> byDescriptor HESTOR_GUARDED_BY(lock);
    std::map<const void*, View> views HESTOR_GUARDED_BY(lock);
};

MappingTable& table()
{
    // Allocated and not deleted, so calls made while static objects are being destroyed still find
    // a working table and lock.
    static MappingTable* t = new MappingTable; // used until exit
    return *t;
}

int fdOf(HANDLE handle)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(handle));
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd));
}

// Whether the entry still stands for its descriptor: open and the same file.
bool alive(int fd, const Mapping& m)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && st.st_dev == m.device && st.st_ino == m.inode;
}

// Entries whose descriptor was closed (or reused for another file) go.
void prune(MappingTable& t) HESTOR_REQUIRES(t.lock)
{
    for (auto it = t.byDescriptor.begin(); it != t.byDescriptor.end();)
        it = alive(it->first, it->second) ? std::next(it) : t.byDescriptor.erase(it);
}

// A living descriptor of the named mapping, or -1.
int findNamed(MappingTable& t, const std::string& name) HESTOR_REQUIRES(t.lock)
{
    // Names are compared byte for byte, so letter case matters. Unnamed entries are passed over.
    for (auto& [fd, m] : t.byDescriptor)
        if (!m.name.empty() && m.name == name && alive(fd, m))
            return fd;
    return -1;
}

// Descriptor 0 would make a null handle, which means failure: move it.
int notZero(int fd)
{
    // A failed -1 also passes straight through with errno untouched, so callers can wrap the
    // creating call and test the result afterwards.
    if (fd != 0)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
    const int error = errno;
    ::close(fd);
    // close may overwrite errno, and the callers report the error of the fcntl.
    errno = error;
    return moved;
}

// Takes over fd: on success the table entry stands for it, on failure it is closed here. The
// caller must not close it in either case.
HANDLE addHandle(MappingTable& t, int fd, Mapping mapping) HESTOR_REQUIRES(t.lock)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
    {
        SetErrnoError(errno);
        ::close(fd);
        return nullptr;
    }
    // Recorded from the descriptor itself rather than from the caller, since alive later compares
    // against exactly these values.
    mapping.device = st.st_dev;
    mapping.inode = st.st_ino;
    t.byDescriptor[fd] = mapping;
    return handleOf(fd);
}

// Another handle to the mapping of descriptor fd.
HANDLE duplicate(MappingTable& t, int fd, DWORD protect) HESTOR_REQUIRES(t.lock)
{
    // The copy refers to the same open file, so both handles reach the same memory and can be
    // closed in any order.
    const int copy = notZero(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (copy < 0)
    {
        SetErrnoError(errno);
        return nullptr;
    }
    // Copied before addHandle inserts the new entry. fd must already be in the table, or the index
    // would create an empty entry for it.
    Mapping m = t.byDescriptor[fd];
    m.protect = protect;
    return addHandle(t, copy, m);
}

bool knownProtect(DWORD protect)
{
    // The low byte holds the page protection; section flags such as SEC_COMMIT lie above it and
    // are ignored.
    const DWORD page = protect & 0xFF;
    return page == PAGE_READONLY || page == PAGE_READWRITE || page == PAGE_WRITECOPY;
}

} // namespace

void GetSystemInfo(LPSYSTEM_INFO out)
{
    if (out == nullptr)
        return;
    std::memset(out, 0, sizeof *out);
#if defined(__x86_64__)
    out->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
    out->dwProcessorType = PROCESSOR_AMD_X8664;
#elif defined(__aarch64__)
    out->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM64;
    out->dwProcessorType = PROCESSOR_ARM;
#else
    out->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
    const long page = ::sysconf(_SC_PAGESIZE);
    // Falls back to 4096 if the system does not tell its page size.
    out->dwPageSize = page > 0 ? static_cast<DWORD>(page) : 4096;
    // The same value MapViewOfFile demands offsets to be a multiple of, so a caller that rounds by
    // this field gets offsets that are accepted.
    out->dwAllocationGranularity = kAllocationGranularity;
    out->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<std::uintptr_t>(kAllocationGranularity));
    out->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<std::uintptr_t>(0x7FFFFFFEFFFFULL));
    long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    if (processors < 1)
        processors = 1;
    out->dwNumberOfProcessors = static_cast<DWORD>(processors);
    // One low bit per processor: 8 processors give 0xFF. From 64 on the shift would reach the
    // width of the type, which is undefined, so all bits are set directly.
    out->dwActiveProcessorMask =
        processors >= 64 ? ~static_cast<DWORD_PTR>(0) : (static_cast<DWORD_PTR>(1) << processors) - 1;
}

void GetNativeSystemInfo(LPSYSTEM_INFO out)
{
    GetSystemInfo(out);
}

// INVALID_HANDLE_VALUE as the file asks for fresh memory, any other value for a mapping of that
// file. On success the last error is always set too, because it alone tells a new mapping
// (ERROR_SUCCESS) from an existing one of the same name (ERROR_ALREADY_EXISTS).
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name)
{
    if (!knownProtect(protect))
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const unsigned long long size = (static_cast<unsigned long long>(maximumSizeHigh) << 32) | maximumSizeLow;
    const std::string mappingName = name ? name : "";
    MappingTable& t = table();
    // Held until the return, so the search for the name and the adding of the entry are one step
    // and two threads cannot both create the same name.
    hestor::ExclusiveLock<hestor::Mutex> guard(t.lock);
    prune(t);

    if (!mappingName.empty())
    {
        const int existing = findNamed(t, mappingName);
        if (existing >= 0)
        {
            // For an existing name the file, the size and the protection passed in are ignored;
            // the new handle takes the protection of the one found.
            HANDLE handle = duplicate(t, existing, t.byDescriptor[existing].protect);
            if (handle != nullptr)
                SetWin32Error(ERROR_ALREADY_EXISTS);
            return handle;
        }
    }

    Mapping mapping;
    mapping.protect = protect & 0xFF;
    mapping.name = mappingName;
    int fd = -1;
    if (file == INVALID_HANDLE_VALUE)
    {
        // Memory without a file has no size to fall back on, so 0 is refused. The upper limit
        // keeps the later cast to the signed off_t from turning negative.
        if (size == 0 || size > static_cast<unsigned long long>(INT64_MAX))
        {
            SetWin32Error(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        fd = notZero(::memfd_create("win32ui-mapping", MFD_CLOEXEC));
        if (fd < 0)
        {
            SetWin32Error(errno == ENOMEM ? ERROR_COMMITMENT_LIMIT : Win32ErrorOfErrno(errno));
            return nullptr;
        }
        // The pages are given when first touched, as page-file memory is.
        if (::ftruncate(fd, static_cast<off_t>(size)) != 0)
        {
            // Kept before close can change it.
            const int error = errno;
            ::close(fd);
            SetWin32Error(error == ENOMEM || error == ENOSPC || error == EFBIG ? ERROR_COMMITMENT_LIMIT
                                                                               : Win32ErrorOfErrno(error));
            return nullptr;
        }
        mapping.size = size;
    }
    else
    {
        // File handles are descriptors too. Anything but a regular file, such as a folder or a
        // pipe, is refused.
        const int source = fdOf(file);
        struct stat st;
        if (file == nullptr || source < 0 || ::fstat(source, &st) != 0 || !S_ISREG(st.st_mode))
        {
            SetWin32Error(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        const unsigned long long fileSize = static_cast<unsigned long long>(st.st_size);
        if (size == 0 && fileSize == 0)
        {
            SetWin32Error(ERROR_FILE_INVALID);
            return nullptr;
        }
        if (size > fileSize)
        {
            // A larger mapping of a writable file grows the file, as at home.
            const int flags = ::fcntl(source, F_GETFL);
            if ((protect & 0xFF) != PAGE_READWRITE || flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
            {
                SetWin32Error(ERROR_ACCESS_DENIED);
                return nullptr;
            }
            if (::ftruncate(source, static_cast<off_t>(size)) != 0)
            {
                SetErrnoError(errno);
                return nullptr;
            }
        }
        // Size 0 takes the whole file as it is now; growth of the file later does not widen the
        // mapping.
        mapping.size = size == 0 ? fileSize : size;
        // A descriptor of its own lets the caller close the file handle right away without ending
        // the mapping.
        fd = notZero(::fcntl(source, F_DUPFD_CLOEXEC, 0));
        if (fd < 0)
        {
            SetErrnoError(errno);
            return nullptr;
        }
    }
    HANDLE handle = addHandle(t, fd, mapping);
    // Clears an older error, since callers look for ERROR_ALREADY_EXISTS after a successful call
    // as well.
    if (handle != nullptr)
        SetWin32Error(ERROR_SUCCESS);
    return handle;
}

// Finds a mapping by name within this process's table and returns a further handle, which needs
// its own CloseHandle.
HANDLE OpenFileMappingA(DWORD access, BOOL, LPCSTR name)
{
    if (name == nullptr || *name == '\0')
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    MappingTable& t = table();
    hestor::ExclusiveLock<hestor::Mutex> guard(t.lock);
    prune(t);
    const int existing = findNamed(t, name);
    if (existing < 0)
    {
        SetWin32Error(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    const DWORD protect = t.byDescriptor[existing].protect;
    // Checked here already so that a caller who wants to write fails at opening; MapViewOfFile
    // checks again on its own.
    if ((access & FILE_MAP_WRITE) && protect != PAGE_READWRITE)
    {
        SetWin32Error(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return duplicate(t, existing, protect);
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes)
{
    const unsigned long long offset = (static_cast<unsigned long long>(offsetHigh) << 32) | offsetLow;
    MappingTable& t = table();
    hestor::ExclusiveLock<hestor::Mutex> guard(t.lock);
    const int fd = fdOf(mapping);
    const auto found = t.byDescriptor.find(fd);
    // There is no prune on this path, so the one entry is tested: a handle closed since the last
    // prune is refused here.
    if (mapping == nullptr || found == t.byDescriptor.end() || !alive(fd, found->second))
    {
        SetWin32Error(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const Mapping& m = found->second;
    // mmap itself would accept any multiple of the page size; this holds callers to the coarser
    // reported granularity.
    if (offset % kAllocationGranularity != 0)
    {
        SetWin32Error(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    // The offset is tested first, so the subtraction cannot wrap, and comparing with the rest
    // avoids adding two large numbers. With a size of 100,000 and an offset of 65,536 up to 34,464
    // bytes can be mapped.
    if (offset >= m.size || (bytes != 0 && bytes > m.size - offset))
    {
        SetWin32Error(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // FILE_MAP_ALL_ACCESS holds both bits, so write wins and the view is shared; the copy bit
    // counts just when write is absent.
    const bool copy = (access & FILE_MAP_COPY) != 0 && (access & FILE_MAP_WRITE) == 0;
    const bool write = (access & FILE_MAP_WRITE) != 0 || copy;
    // Writing needs a writable mapping; a private copy any but a read-only one.
    if (((access & FILE_MAP_WRITE) && m.protect != PAGE_READWRITE) || (copy && m.protect == PAGE_READONLY))
    {
        SetWin32Error(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const std::size_t length = bytes != 0 ? bytes : static_cast<std::size_t>(m.size - offset);
    // A private view keeps its changes to itself, so the file behind it need not be open for
    // writing; a shared one writes through to the other views.
    void* base = ::mmap(nullptr, length, PROT_READ | (write ? PROT_WRITE : 0), copy ? MAP_PRIVATE : MAP_SHARED, fd,
                        static_cast<off_t>(offset));
    if (base == MAP_FAILED)
    {
        SetWin32Error(errno == ENOMEM ? ERROR_NOT_ENOUGH_MEMORY : Win32ErrorOfErrno(errno));
        return nullptr;
    }
    t.views[base] = View{length};
    return base;
}

BOOL UnmapViewOfFile(LPCVOID base)
{
    MappingTable& t = table();
    hestor::ExclusiveLock<hestor::Mutex> guard(t.lock);
    // Only the exact address returned by MapViewOfFile is accepted, not one inside the view. A
    // second unmap fails, because the entry is gone by then.
    const auto found = t.views.find(base);
    if (found == t.views.end())
    {
        SetWin32Error(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    ::munmap(const_cast<void*>(base), found->second.length);
    t.views.erase(found);
    return TRUE;
}
