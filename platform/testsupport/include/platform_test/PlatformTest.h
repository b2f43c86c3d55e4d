// Helpers shared by the project's tests: a throwaway folder, whole-file
// reads, the library loaded by path the way its consumer loads it, the
// exported names and SONAME read from the library file itself, capture of
// everything written to standard output and standard error, and a scoped
// environment variable. (What the events library logs is captured by
// LogCapture.h beside this header.)
//
// Header-only; every helper throws std::runtime_error when the machine
// refuses (a test then fails with that text).
#pragma once

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform_test
{

// A unique folder under $TMPDIR (or /tmp), removed with its contents.
class TempDir
{
public:
    explicit TempDir(const std::string& prefix = "platform-test")
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) == nullptr)
        {
            throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
        }
        path_ = buffer.data();
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // Writes name with exactly these bytes (no line-end translation) and
    // then sets its mode; folders named on the way are created.
    std::string Write(const std::string& name, const std::string& bytes, mode_t mode = 0600) const
    {
        const std::string path = File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        out.close();
        if (!out || chmod(path.c_str(), mode) != 0)
        {
            throw std::runtime_error("cannot write " + path);
        }
        return path;
    }

private:
    std::string path_;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        throw std::runtime_error("cannot read " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path)
{
    struct stat st
    {
    };
    return lstat(path.c_str(), &st) == 0;
}

inline mode_t ModeOf(const std::string& path)
{
    struct stat st
    {
    };
    if (stat(path.c_str(), &st) != 0)
    {
        throw std::runtime_error("cannot stat " + path);
    }
    return st.st_mode & 07777;
}

// Names of everything directly in a folder (files, folders, links), sorted.
inline std::vector<std::string> ListFiles(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every regular file below a folder, with its contents.
inline std::vector<std::pair<std::string, std::string>> ReadTree(const std::string& folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file())
        {
            files.emplace_back(entry.path().string(), ReadFile(entry.path().string()));
        }
    }
    return files;
}

// The library under test, loaded by its path with dlopen the way its
// consumer loads it. Unloaded when the object dies.
class Library
{
public:
    explicit Library(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        if (handle_ == nullptr)
        {
            const char* why = dlerror();
            throw std::runtime_error("dlopen " + path + ": " + (why != nullptr ? why : "?"));
        }
    }
    ~Library() { dlclose(handle_); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    template <typename Fn>
    Fn Get(const char* name) const
    {
        void* address = dlsym(handle_, name);
        if (address == nullptr)
        {
            throw std::runtime_error(std::string("dlsym ") + name + " failed");
        }
        return reinterpret_cast<Fn>(address);
    }
    bool Has(const char* name) const { return dlsym(handle_, name) != nullptr; }

private:
    void* handle_;
};

// What the dynamic linker sees of a 64-bit ELF shared library: its SONAME
// (empty when it has none) and the names of the symbols it defines for
// others (global or weak, defined in the file).
struct ElfFacts
{
    std::string soname;
    std::set<std::string> exports;
};

inline ElfFacts ReadElfFacts(const std::string& path)
{
    const std::string image = ReadFile(path);
    auto at = [&](std::size_t offset, std::size_t size)
    {
        if (offset > image.size() || size > image.size() - offset)
        {
            throw std::runtime_error("truncated ELF file " + path);
        }
        return image.data() + offset;
    };
    Elf64_Ehdr header;
    std::memcpy(&header, at(0, sizeof header), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    {
        throw std::runtime_error("not a 64-bit ELF file: " + path);
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (std::size_t i = 0; i < sections.size(); ++i)
    {
        std::memcpy(&sections[i], at(header.e_shoff + i * header.e_shentsize, sizeof(Elf64_Shdr)), sizeof(Elf64_Shdr));
    }
    auto text = [&](const Elf64_Shdr& strings, std::size_t offset)
    {
        const char* begin = at(strings.sh_offset, strings.sh_size);
        if (offset >= strings.sh_size)
        {
            throw std::runtime_error("bad string offset in " + path);
        }
        return std::string(begin + offset, strnlen(begin + offset, strings.sh_size - offset));
    };
    ElfFacts facts;
    for (const Elf64_Shdr& section : sections)
    {
        if (section.sh_link >= sections.size())
        {
            continue;
        }
        const Elf64_Shdr& strings = sections[section.sh_link];
        if (section.sh_type == SHT_DYNSYM)
        {
            for (std::size_t i = 1; i < section.sh_size / sizeof(Elf64_Sym); ++i)
            {
                Elf64_Sym symbol;
                std::memcpy(&symbol, at(section.sh_offset + i * sizeof(Elf64_Sym), sizeof symbol), sizeof symbol);
                const unsigned binding = ELF64_ST_BIND(symbol.st_info);
                if (symbol.st_shndx != SHN_UNDEF && symbol.st_name != 0 &&
                    (binding == STB_GLOBAL || binding == STB_WEAK || binding == STB_GNU_UNIQUE))
                {
                    facts.exports.insert(text(strings, symbol.st_name));
                }
            }
        }
        else if (section.sh_type == SHT_DYNAMIC)
        {
            for (std::size_t i = 0; i < section.sh_size / sizeof(Elf64_Dyn); ++i)
            {
                Elf64_Dyn entry;
                std::memcpy(&entry, at(section.sh_offset + i * sizeof(Elf64_Dyn), sizeof entry), sizeof entry);
                if (entry.d_tag == DT_SONAME)
                {
                    facts.soname = text(strings, entry.d_un.d_val);
                }
            }
        }
    }
    return facts;
}

// Sends everything written to file descriptors 1 and 2 into a file while it
// lives; Text() ends the capture (once) and answers what was written.
class OutputCapture
{
public:
    OutputCapture()
    {
        char name[] = "/tmp/platform-test-output-XXXXXX";
        file_ = mkstemp(name);
        if (file_ < 0)
        {
            throw std::runtime_error("mkstemp failed");
        }
        unlink(name);
        std::fflush(stdout);
        std::fflush(stderr);
        savedOut_ = dup(1);
        savedErr_ = dup(2);
        dup2(file_, 1);
        dup2(file_, 2);
    }
    ~OutputCapture()
    {
        Stop();
        close(file_);
    }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    std::string Text()
    {
        Stop();
        std::string out;
        char buffer[4096];
        lseek(file_, 0, SEEK_SET);
        for (ssize_t n; (n = read(file_, buffer, sizeof buffer)) > 0;)
        {
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }

private:
    void Stop()
    {
        if (savedOut_ >= 0)
        {
            std::fflush(stdout);
            std::fflush(stderr);
            dup2(savedOut_, 1);
            dup2(savedErr_, 2);
            close(savedOut_);
            close(savedErr_);
            savedOut_ = savedErr_ = -1;
        }
    }

    int file_ = -1;
    int savedOut_ = -1;
    int savedErr_ = -1;
};

// Sets (or with nullopt removes) an environment variable and restores the
// earlier state when it dies. Tests of one program run one after another, so
// the process-wide environment is theirs while they run.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
        {
            old_ = old;
        }
        if (value)
        {
            setenv(name, value->c_str(), 1);
        }
        else
        {
            unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (old_)
        {
            setenv(name_.c_str(), old_->c_str(), 1);
        }
        else
        {
            unsetenv(name_.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

inline bool Contains(const std::string& haystack, const std::string& needle)
{
    return !needle.empty() && haystack.find(needle) != std::string::npos;
}

} // namespace platform_test
