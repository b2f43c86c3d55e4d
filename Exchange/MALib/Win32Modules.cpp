// The Win32-style layer on Linux: modules and the ELF section reader.
#include "Win32Linux.h"

#include <cerrno>
#include <cstring>
#include <link.h>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A failed dlopen or dlsym: errno and the loader's own text.
void setDlError()
{
    const int code = errno;
    const char* text = ::dlerror();
    SetLastError(static_cast<DWORD>(code), text ? text : "");
}

// The full path of the running executable.
std::string selfExe()
{
    std::vector<char> buffer(256);
    for (;;)
    {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

// The loaded object whose handle (link map) is module, or null. Handles from
// dlopen are the loader's link-map records; walking the chain tells them
// apart from load addresses without touching memory that is not a record.
const struct link_map* linkMapOfHandle(const void* module)
{
    void* self = ::dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
    if (self == nullptr)
        return nullptr;
    struct link_map* map = nullptr;
    const struct link_map* found = nullptr;
    if (::dlinfo(self, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr)
    {
        while (map->l_prev)
            map = map->l_prev;
        for (; map; map = map->l_next)
            if (map == module)
            {
                found = map;
                break;
            }
    }
    ::dlclose(self);
    return found;
}

std::string fileNameOfModule(HMODULE module)
{
    if (module == nullptr)
        return selfExe();
    if (const struct link_map* map = linkMapOfHandle(module))
    {
        // The program itself has an empty name in its link map.
        if (map->l_name == nullptr || map->l_name[0] == '\0')
            return selfExe();
        return map->l_name;
    }
    Dl_info info{};
    struct link_map* map = nullptr;
    if (::dladdr1(module, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0)
        return std::string();
    if (map != nullptr && (map->l_name == nullptr || map->l_name[0] == '\0'))
        return selfExe();
    return info.dli_fname ? std::string(info.dli_fname) : std::string();
}

template <class T>
T readLe(const unsigned char* p)
{
    T v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v = static_cast<T>(v | (static_cast<T>(p[i]) << (8 * i)));
    return v;
}

bool readAt(int fd, std::uint64_t offset, void* data, std::size_t size)
{
    unsigned char* out = static_cast<unsigned char*>(data);
    while (size)
    {
        const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        out += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// True when [offset, offset + size) lies inside a file of fileSize bytes.
bool inside(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    return offset <= fileSize && size <= fileSize - offset;
}

struct Fd
{
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
} // namespace

HMODULE LoadLibrary(const char* path)
{
    return _dlopen(path, RTLD_LAZY);
}

HMODULE _dlopen(const char* path, int flags)
{
    ::dlerror();
    void* handle = ::dlopen(path, flags);
    if (handle == nullptr)
        setDlError();
    return handle;
}

HMODULE GetModuleHandle(const char* path)
{
    if (path == nullptr)
        return nullptr;
    ::dlerror();
    void* handle = ::dlopen(path, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr)
    {
        setDlError();
        return nullptr;
    }
    // The no-load open still counts a reference; give it back so that asking
    // for a handle never keeps a module loaded. The handle stays valid while
    // its loader keeps the module.
    ::dlclose(handle);
    return handle;
}

void* GetProcAddress(HMODULE module, const char* name)
{
    if (module == nullptr || name == nullptr)
        return nullptr;
    ::dlerror();
    void* address = ::dlsym(module, name);
    if (address == nullptr)
        setDlError();
    return address;
}

BOOL FreeLibrary(HMODULE module)
{
    if (module == nullptr)
        return FALSE;
    if (::dlclose(module) != 0)
    {
        setDlError();
        return FALSE;
    }
    return TRUE;
}

DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    buffer[0] = '\0';
    const std::string name = fileNameOfModule(module);
    const std::size_t length = name.size() < size ? name.size() : size - 1;
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return static_cast<DWORD>(length);
}

HMODULE GetModuleLoadAddress(const void* address)
{
    Dl_info info{};
    if (address == nullptr || ::dladdr(address, &info) == 0)
        return nullptr;
    return info.dli_fbase;
}

Dl_info GetModuleInfoByAddr(const void* address)
{
    Dl_info info{};
    if (address == nullptr || ::dladdr(address, &info) == 0)
        return Dl_info{};
    return info;
}

std::string GetELFSectionValue(const std::string& path, const std::string& section)
{
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0)
        return std::string();
    struct stat st;
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::string();
    const std::uint64_t fileSize = static_cast<std::uint64_t>(st.st_size);

    unsigned char header[64];
    if (fileSize < sizeof header || !readAt(file.fd, 0, header, sizeof header))
        return std::string();
    // Magic, 64-bit class, little-endian data.
    if (std::memcmp(header,
                    "\x7f"
                    "ELF",
                    4) != 0 ||
        header[4] != 2 || header[5] != 1)
        return std::string();
    const std::uint64_t shoff = readLe<std::uint64_t>(header + 40);
    const std::uint16_t shentsize = readLe<std::uint16_t>(header + 58);
    const std::uint16_t shnum = readLe<std::uint16_t>(header + 60);
    const std::uint16_t shstrndx = readLe<std::uint16_t>(header + 62);
    if (shnum == 0 || shentsize < 64 || shstrndx >= shnum ||
        !inside(shoff, static_cast<std::uint64_t>(shnum) * shentsize, fileSize))
        return std::string();

    std::vector<unsigned char> headers(static_cast<std::size_t>(shnum) * shentsize);
    if (!readAt(file.fd, shoff, headers.data(), headers.size()))
        return std::string();
    auto sectionHeader = [&](unsigned i) { return headers.data() + static_cast<std::size_t>(i) * shentsize; };
    const std::uint32_t SHT_NOBITS_TYPE = 8;

    const unsigned char* strHeader = sectionHeader(shstrndx);
    const std::uint64_t strOffset = readLe<std::uint64_t>(strHeader + 24);
    const std::uint64_t strSize = readLe<std::uint64_t>(strHeader + 32);
    if (readLe<std::uint32_t>(strHeader + 4) == SHT_NOBITS_TYPE || !inside(strOffset, strSize, fileSize))
        return std::string();
    std::vector<char> names(static_cast<std::size_t>(strSize));
    if (strSize && !readAt(file.fd, strOffset, names.data(), names.size()))
        return std::string();

    for (unsigned i = 0; i < shnum; ++i)
    {
        const unsigned char* sh = sectionHeader(i);
        const std::uint32_t nameOffset = readLe<std::uint32_t>(sh);
        if (nameOffset >= names.size())
            continue;
        const char* name = names.data() + nameOffset;
        const std::size_t room = names.size() - nameOffset;
        const std::size_t nameLength = strnlen(name, room);
        if (nameLength == room) // not terminated inside the table
            continue;
        if (section.size() != nameLength || std::memcmp(name, section.data(), nameLength) != 0)
            continue;
        const std::uint64_t offset = readLe<std::uint64_t>(sh + 24);
        const std::uint64_t size = readLe<std::uint64_t>(sh + 32);
        if (readLe<std::uint32_t>(sh + 4) == SHT_NOBITS_TYPE || !inside(offset, size, fileSize))
            return std::string();
        std::string value(static_cast<std::size_t>(size), '\0');
        if (size && !readAt(file.fd, offset, value.data(), value.size()))
            return std::string();
        return value;
    }
    return std::string();
}
