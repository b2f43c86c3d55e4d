// The zip container of a package, over libzip.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <zip.h>

namespace sxl::detail
{

// A part whose text is produced slice by slice while the archive is written
// out, so that it never has to be held whole.
class part_stream
{
public:
    virtual ~part_stream() = default;
    // The exact number of bytes the part has; known before it is read.
    virtual std::uint64_t size() const = 0;
    // Starts the part again from its first byte.
    virtual void rewind() = 0;
    // Copies the next bytes of the part, at most `room`, into `out`: the
    // number copied, 0 at the end, -1 when the text cannot be read.
    virtual std::int64_t read(char* out, std::size_t room) = 0;
};

// An archive being written. The texts and streams of its entries are moved
// into it and stay alive until the archive is closed or discarded: libzip
// reads them only when it writes the archive out. An archive that is not closed is
// discarded, so a failed save never writes a half-built package.
class zip_archive
{
public:
    zip_archive();
    ~zip_archive();
    zip_archive(const zip_archive&) = delete;
    zip_archive& operator=(const zip_archive&) = delete;

    // Opens the archive on `source`, with create and truncate when `fresh`.
    // Takes one reference of the source, whether it succeeds or not.
    bool open(zip_source_t* source, bool fresh);
    // An optional directory entry (`directory` may be null), then the file
    // entry `name` with the text, deflated at level 3; names are UTF-8.
    bool add(const char* directory, std::string&& text, const std::string& name);
    // The same for a streamed part, which is read only when the archive is
    // written out and passes through a block of 512 KiB on its way.
    bool add(const char* directory, std::unique_ptr<part_stream> part, const std::string& name);
    // Writes the archive out. False when writing fails; the archive is then
    // discarded.
    bool close();

private:
    struct streamed;

    void discard();
    bool add_source(const char* directory, zip_source_t* source, const std::string& name);

    std::deque<std::string> texts_;
    std::deque<std::unique_ptr<streamed>> streams_;
    zip_t* archive_ = nullptr;
};

// The file of a file-bound package. The package is built under a temporary
// name beside the file, intermediate flushes included, and renamed to the
// file only when it is complete, so the file never holds a half-written
// package and an earlier file of that name survives a failed save.
class package_file
{
public:
    explicit package_file(std::string path);
    ~package_file(); // removes the temporary file if it is still there
    package_file(const package_file&) = delete;
    package_file& operator=(const package_file&) = delete;

    const std::string& path() const { return path_; }
    const std::string& temporary_path() const { return temporary_; }

    // A libzip file source over the temporary file; `fresh` first creates a
    // new, empty temporary file. Null on failure.
    zip_source_t* source(bool fresh);
    // Renames the temporary file to the file.
    bool commit();
    // Reads the whole temporary file.
    bool read(std::vector<std::uint8_t>& out) const;
    void remove_temporary();

private:
    std::string path_;
    std::string temporary_; // empty while none exists
};

} // namespace sxl::detail
