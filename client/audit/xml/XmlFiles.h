// Files of the XML document model: a read-only buffer over a whole file and
// a saver that replaces a file with a written tree.
//
// The saver never writes into the file itself: it writes a new file beside
// it and puts that in place with one rename on Commit, so a save that fails
// at any point (a folder it may not write, a full disk, an attribute it
// cannot quote) leaves the old file whole and no temporary file behind.
//
// Folders the saver creates get mode 0700: they hold the administrator's own
// settings. Existing folders are left as they are.
//
// One thread uses an object at a time.
#pragma once

#include "Xml.h"

#include <cstddef>
#include <string>

namespace Library
{
namespace Xml
{

// Creates the folder and every missing folder above it, each with the mode;
// true when the folder exists afterwards (also when it existed before).
bool CreateFolderPath(const std::string& folder, unsigned mode = 0700);

// Bytes the parser reads. This base refers to memory the caller keeps alive
// for the buffer's lifetime.
class Buffer
{
public:
    Buffer(const char* data, std::size_t length) : m_data(data), m_length(length), m_valid(data != nullptr) {}
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    virtual ~Buffer();

    const char* GetData() const { return m_data; }
    std::size_t GetLength() const { return m_length; }
    // False when there are no bytes to parse; the parser refuses such a buffer.
    bool IsValid() const { return m_valid; }

protected:
    Buffer() = default;
    void Set(const char* data, std::size_t length)
    {
        m_data = data;
        m_length = length;
        m_valid = true;
    }

private:
    const char* m_data = nullptr;
    std::size_t m_length = 0;
    bool m_valid = false;
};

// The whole of an existing file, mapped read-only. Invalid when the file
// cannot be opened or mapped; an empty file cannot be mapped and so is
// invalid too.
class XmlWindowsFileBuffer : public Buffer
{
public:
    explicit XmlWindowsFileBuffer(const std::string& path);
    ~XmlWindowsFileBuffer() override;

private:
    void Release();

    void* m_file;
    void* m_mapping = nullptr;
    const void* m_view = nullptr;
};

// Saves into a new file beside path (self-closing empty elements, the UTF-8
// declaration). Nothing reaches path before Commit; a saver destroyed
// without a successful Commit removes what it wrote.
class XmlWindowsFileSaver : public Saver
{
public:
    // Creates the missing folders of the path and the new file beside it.
    // When either fails, every Write answers false.
    explicit XmlWindowsFileSaver(const std::string& path);
    ~XmlWindowsFileSaver() override;

    bool Write(const std::string& text) override;
    // True while the new file is open and nothing written so far failed.
    bool IsGood() const { return m_fd >= 0 && !m_failed && !HasRefused(); }
    // Flushes the new file to disk and renames it over path. False, with
    // the old file untouched and the new one removed, when the save failed
    // before (a write, or an attribute it could not write) or the flush,
    // close or rename fails.
    bool Commit();

private:
    void Discard();

    std::string m_path;
    std::string m_tempPath;
    int m_fd = -1;
    bool m_failed = false;
};

} // namespace Xml
} // namespace Library
