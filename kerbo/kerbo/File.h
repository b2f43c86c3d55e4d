#pragma once
// File access through one small interface. Operations never throw and never
// log: they answer in their result (or -1 from GetPosition). One object
// belongs to one user at a time; nothing here locks.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace kerbo
{

// Writes all length bytes to the descriptor, going on after short writes
// and interruptions. False on an error or when a write takes nothing. Calls
// only write(2), so a signal handler may use it.
bool WriteAll(int descriptor, const void* data, std::size_t length);

class IFile
{
public:
    enum class OpenMode
    {
        READ = 0,
        READWRITE = 1
    };

    virtual ~IFile() = default;
    // flags is accepted for other systems and ignored here; pass 0.
    virtual bool Open(const std::string& path, unsigned flags, OpenMode mode) = 0;
    // Read-write; creates a missing file, never truncates.
    virtual bool OpenAlways(const std::string& path, unsigned flags) = 0;
    // Read-write; creates or truncates.
    virtual bool CreateAlways(const std::string& path, unsigned flags) = 0;
    // bytesRead (when given) is 0 at the end of the file.
    virtual bool Read(void* buffer, std::size_t length, std::size_t* bytesRead) = 0;
    virtual bool Write(const void* buffer, std::size_t length) = 0;
    // origin 0 = start, 1 = current position, 2 = end.
    virtual bool SetPosition(const std::int64_t* offset, unsigned origin, std::int64_t* newPosition) = 0;
    virtual std::int64_t GetPosition() = 0;
    virtual bool GetSize(std::uint64_t* size) = 0;
    virtual void Close() = 0;
    virtual const std::string& GetName() const = 0;
    virtual bool IsOpen() const = 0;
};

// Over an operating-system file descriptor. Files are created with mode
// 0666 before the process's creation mask, unless SetCreationMode chose
// another mode for the files this object creates.
class LinuxFile : public IFile
{
public:
    LinuxFile() = default;
    LinuxFile(const LinuxFile&) = delete;
    LinuxFile& operator=(const LinuxFile&) = delete;
    ~LinuxFile() override;

    bool Open(const std::string& path, unsigned flags, OpenMode mode) override;
    bool OpenAlways(const std::string& path, unsigned flags) override;
    bool CreateAlways(const std::string& path, unsigned flags) override;
    bool Read(void* buffer, std::size_t length, std::size_t* bytesRead) override;
    bool Write(const void* buffer, std::size_t length) override;
    bool SetPosition(const std::int64_t* offset, unsigned origin, std::int64_t* newPosition) override;
    std::int64_t GetPosition() override;
    bool GetSize(std::uint64_t* size) override;
    void Close() override;
    const std::string& GetName() const override { return name_; }
    bool IsOpen() const override { return descriptor_ != -1; }

    // Permission bits for a file that a later open creates (still under the
    // process's creation mask).
    void SetCreationMode(unsigned mode) { creationMode_ = mode; }
    // The open descriptor, -1 when closed. Stays owned by this object.
    int Descriptor() const { return descriptor_; }

private:
    bool OpenWith(const std::string& path, int systemFlags);

    int descriptor_ = -1;
    unsigned creationMode_ = 0666;
    std::string name_;
};

// Over a binary file stream of the standard library.
class FileStream : public IFile
{
public:
    FileStream() = default;
    ~FileStream() override;

    bool Open(const std::string& path, unsigned flags, OpenMode mode) override;
    bool OpenAlways(const std::string& path, unsigned flags) override;
    bool CreateAlways(const std::string& path, unsigned flags) override;
    bool Read(void* buffer, std::size_t length, std::size_t* bytesRead) override;
    bool Write(const void* buffer, std::size_t length) override;
    bool SetPosition(const std::int64_t* offset, unsigned origin, std::int64_t* newPosition) override;
    std::int64_t GetPosition() override;
    bool GetSize(std::uint64_t* size) override;
    void Close() override;
    const std::string& GetName() const override { return name_; }
    bool IsOpen() const override { return m_file.is_open(); }

private:
    bool Open_(const std::string& path, std::ios_base::openmode mode);

    std::fstream m_file;
    std::string name_;
};

// Owns at most one IFile, a LinuxFile made by the first Open. Without one,
// Read, Write, SetPosition and GetSize answer false, GetPosition -1,
// GetName an empty text and IsOpen false.
class File
{
public:
    bool Open(const std::string& path, unsigned flags, IFile::OpenMode mode);
    bool Read(void* buffer, std::size_t length, std::size_t* bytesRead);
    bool Write(const void* buffer, std::size_t length);
    bool SetPosition(const std::int64_t* offset, unsigned origin, std::int64_t* newPosition);
    std::int64_t GetPosition();
    bool GetSize(std::uint64_t* size);
    const std::string& GetName() const;
    bool IsOpen() const;

private:
    std::unique_ptr<IFile> file_;
};

} // namespace kerbo
