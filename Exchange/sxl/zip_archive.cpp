/*
 * Writes a zip package through libzip into a temporary file beside the target and renames it into
 * place at the end. The calls run in this order: package_file::source supplies the file,
 * zip_archive::open takes it, add registers entries, close writes them, and commit replaces the
 * target. Source, open, add and close can be repeated on one temporary file to extend the package
 * in stages. libzip reads entry data only during close, so the archive object keeps the texts and
 * streams alive until then. Both source types here answer libzip's commands through a static
 * callback.
 */
#include "zip_archive.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "package_format.h"

namespace sxl::detail
{

zip_archive::zip_archive() = default;

// An archive that was not closed is dropped with its pending changes.
zip_archive::~zip_archive()
{
    discard();
}

// Takes over a non-null source in every outcome: the archive owns it on success, and it is freed
// here on failure. An archive still open from before is discarded first.
bool zip_archive::open(zip_source_t* source, bool fresh)
{
    if (!source)
        return false;
    discard();
    zip_error_t error;
    zip_error_init(&error);
    // With fresh, whatever the file holds is ignored and the archive starts empty; otherwise the
    // existing entries are read and kept.
    archive_ = zip_open_from_source(source, fresh ? (ZIP_CREATE | ZIP_TRUNCATE) : 0, &error);
    zip_error_fini(&error);
    if (!archive_)
    {
        zip_source_free(source);
        return false;
    }
    return true;
}

namespace
{
// Bytes asked of a part at a time, 512 KiB.
constexpr std::size_t kStreamBlock = 524288;
}

// A streamed part as libzip sees it: a source that reads the part through
// one block, which exists only while libzip has the source open.
struct zip_archive::streamed
{
    std::unique_ptr<part_stream> part;
    std::vector<char> block; // empty while the source is closed
    // Bytes of the block that the part has filled, and below, how many of them libzip has taken.
    // When the two are equal, the block is used up and the next read refills it.
    std::size_t blockUsed = 0;
    std::size_t blockRead = 0;
    // Taken once, so repeated STAT commands report the same time.
    std::time_t mtime = std::time(nullptr);
    zip_error_t error;

    streamed() { zip_error_init(&error); }
    ~streamed() { zip_error_fini(&error); }
    // libzip holds the address of this object, so a copy would be unknown to it.
    streamed(const streamed&) = delete;
    streamed& operator=(const streamed&) = delete;

    static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<streamed*>(state)->run(data, length, command);
    }

    // Keeps the error for the ZIP_SOURCE_ERROR command, by which libzip asks for it after a -1.
    zip_int64_t fail(int code)
    {
        zip_error_set(&error, code, 0);
        return -1;
    }

    zip_int64_t run(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command)
        {
        case ZIP_SOURCE_OPEN:
            // The part is rewound on every open, so the source can be read from the start more
            // than once. Exceptions are turned into error codes because they must not pass through
            // libzip's C code.
            try
            {
                block.resize(kStreamBlock);
                part->rewind();
            }
            catch (const std::bad_alloc&)
            {
                return fail(ZIP_ER_MEMORY);
            }
            catch (...)
            {
                return fail(ZIP_ER_READ);
            }
            blockUsed = blockRead = 0;
            return 0;
        case ZIP_SOURCE_READ:
        {
            char* out = static_cast<char*>(data);
            zip_uint64_t copied = 0;
            // Fills the request from as many blocks as it takes. With requests of 8192 bytes, one
            // full block serves 64 of them before the part is read again.
            while (copied < length)
            {
                if (blockRead == blockUsed)
                {
                    // Stays -1 when read throws, so an exception and a reported failure end in the
                    // same error below.
                    std::int64_t got = -1;
                    try
                    {
                        got = part->read(block.data(), block.size());
                    }
                    catch (...)
                    {
                    }
                    if (got < 0)
                        return fail(ZIP_ER_READ);
                    // The part has ended: what was copied so far is returned, and 0 tells libzip
                    // that no more follows.
                    if (got == 0)
                        break;
                    blockUsed = static_cast<std::size_t>(got);
                    blockRead = 0;
                }
                const std::size_t n =
                    static_cast<std::size_t>(std::min<zip_uint64_t>(length - copied, blockUsed - blockRead));
                std::memcpy(out + copied, block.data() + blockRead, n);
                blockRead += n;
                copied += n;
            }
            return static_cast<zip_int64_t>(copied);
        }
        case ZIP_SOURCE_CLOSE:
            // Swapping with an empty vector gives the memory back; clear() would keep the
            // capacity.
            std::vector<char>().swap(block);
            return 0;
        case ZIP_SOURCE_STAT:
        {
            if (length < sizeof(zip_stat_t))
                return fail(ZIP_ER_INVAL);
            // What a buffer source of the same text reports, so the entry
            // is written exactly as it would be from a whole text.
            zip_stat_t* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            // Both sizes are equal because the source hands out uncompressed data; libzip deflates
            // it afterwards.
            st->size = st->comp_size = part->size();
            st->comp_method = ZIP_CM_STORE;
            st->encryption_method = ZIP_EM_NONE;
            st->mtime = mtime;
            st->valid |=
                ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error, data, length);
        // Nothing is deleted here, since streams_ owns the object.
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // Seeking is not offered, so libzip can only read forwards or open the source again.
            // The -1 ends the argument list.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return fail(ZIP_ER_OPNOTSUPP);
        }
    }
};

// The stream is owned by streams_ before libzip learns its address, and it stays there until close
// or discard. If the entry cannot be added, the state remains in streams_ until then as well.
bool zip_archive::add(const char* directory, std::unique_ptr<part_stream> part, const std::string& name)
{
    if (!archive_ || !part)
        return false;
    auto state = std::make_unique<streamed>();
    state->part = std::move(part);
    streamed* kept = state.get();
    streams_.push_back(std::move(state));
    return add_source(directory, zip_source_function(archive_, &streamed::callback, kept), name);
}

bool zip_archive::add(const char* directory, std::string&& text, const std::string& name)
{
    if (!archive_)
        return false;
    // The final 0 in the zip_source_buffer call leaves the bytes in our ownership, so libzip reads
    // them from this string during close. texts_ must therefore keep its elements in place as it
    // grows.
    texts_.push_back(std::move(text));
    const std::string& kept = texts_.back();
    return add_source(directory, zip_source_buffer(archive_, kept.data(), kept.size(), 0), name);
}

// Takes over the source: it is freed here until zip_file_add succeeds and belongs to the archive
// from then on. A null source means libzip could not create it.
bool zip_archive::add_source(const char* directory, zip_source_t* source, const std::string& name)
{
    if (!source)
        return false;
    // Adding a directory that already exists is an error in libzip, so callers pass a name only
    // once per package and null otherwise.
    if (directory && zip_dir_add(archive_, directory, ZIP_FL_ENC_UTF_8) < 0)
    {
        zip_source_free(source);
        return false;
    }
    // An entry of the same name is replaced instead of causing an error.
    const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0)
    {
        zip_source_free(source);
        return false;
    }
    // The archive owns the source by now, so a failure here must not free it.
    return zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                    format::kCompressionLevel) == 0;
}

bool zip_archive::close()
{
    if (!archive_)
        return false;
    // All entry data is read, compressed and written in this call. On failure libzip leaves the
    // archive open, and it has to be discarded.
    if (zip_close(archive_) != 0)
    {
        discard();
        return false;
    }
    // A successful zip_close has freed the handle, so it must be forgotten before discard can run
    // again.
    archive_ = nullptr;
    texts_.clear();
    streams_.clear();
    return true;
}

void zip_archive::discard()
{
    if (archive_)
    {
        // The archive goes first, because its sources still point into texts_ and streams_.
        // Calling discard again does no harm, as the handle is null then.
        zip_discard(archive_);
        archive_ = nullptr;
    }
    texts_.clear();
    streams_.clear();
}

namespace
{

// Atomic, so threads of one process get different numbers; the process id in the name separates
// processes.
std::atomic<unsigned> g_temporaryCounter{0};

// Creates a new, empty file beside `base` under a name no other file has;
// the name, or empty when none could be made.
std::string create_beside(const std::string& base)
{
    // For base "book.xlsx", process 4711 and counter 1 the name is "book.xlsx.4711-1.tmp". Staying
    // in the same directory lets the later rename work within one file system.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::string name =
            base + "." + std::to_string(::getpid()) + "-" + std::to_string(++g_temporaryCounter) + ".tmp";
        // O_EXCL makes the check and the creation one step: the call fails if the name exists, so
        // another file is not overwritten.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            ::close(fd);
            return name;
        }
        // Only a taken name is worth another try with the next number; other errors, such as a
        // missing directory, would repeat.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// The temporary file of a package as libzip reads and rewrites it. libzip's
// own file source names its output with random bytes from the crypto
// library, whose start alone costs the writing process megabytes; this one
// writes beside the file under a counted name and renames it over the file
// on commit, as libzip's does.
class file_source
{
public:
    explicit file_source(std::string path) : path_(std::move(path)) { zip_error_init(&error_); }
    // An output that was begun but not committed is removed here. After a commit writePath_ is
    // empty and the file stays.
    ~file_source()
    {
        close_read();
        rollback();
        zip_error_fini(&error_);
    }
    file_source(const file_source&) = delete;
    file_source& operator=(const file_source&) = delete;

    static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        file_source* self = static_cast<file_source*>(state);
        // Handled before run because the object deletes itself; nothing may touch it afterwards.
        if (command == ZIP_SOURCE_FREE)
        {
            delete self;
            return 0;
        }
        return self->run(data, length, command);
    }

private:
    // `system` carries the errno value, or 0 where no system call failed.
    zip_int64_t fail(int code, int system = 0)
    {
        zip_error_set(&error_, code, system);
        return -1;
    }

    void close_read()
    {
        if (readFd_ >= 0)
            ::close(readFd_);
        readFd_ = -1;
    }

    // Abandons the output and leaves path_ as it was. Can be called when nothing is being written.
    void rollback()
    {
        if (writeFd_ >= 0)
            ::close(writeFd_);
        writeFd_ = -1;
        if (!writePath_.empty())
            ::unlink(writePath_.c_str());
        writePath_.clear();
    }

    // Reading and writing keep separate descriptors and offsets, so libzip can copy old entries
    // out of path_ while it builds the new file at writePath_.
    zip_int64_t run(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command)
        {
        case ZIP_SOURCE_OPEN:
        {
            close_read();
            readFd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
            if (readFd_ < 0)
                return fail(ZIP_ER_OPEN, errno);
            struct stat st
            {
            };
            if (::fstat(readFd_, &st) != 0)
                return fail(ZIP_ER_READ, errno);
            // The size at opening limits all reads and seeks until the next open.
            readSize_ = static_cast<zip_uint64_t>(st.st_size);
            readOffset_ = 0;
            return 0;
        }
        case ZIP_SOURCE_READ:
        {
            if (readFd_ < 0)
                return fail(ZIP_ER_INTERNAL);
            const zip_uint64_t left = readOffset_ < readSize_ ? readSize_ - readOffset_ : 0;
            const std::size_t want = static_cast<std::size_t>(std::min<zip_uint64_t>(length, left));
            std::size_t done = 0;
            while (done < want)
            {
                // pread takes its own offset, so the seek command only has to change readOffset_.
                // Short reads are continued and interrupted ones repeated.
                const ssize_t got = ::pread(readFd_, static_cast<char*>(data) + done, want - done,
                                            static_cast<off_t>(readOffset_ + done));
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    return fail(ZIP_ER_READ, errno);
                // The file has become shorter than at opening; the caller gets the bytes that were
                // there.
                if (got == 0)
                    break;
                done += static_cast<std::size_t>(got);
            }
            readOffset_ += done;
            return static_cast<zip_int64_t>(done);
        }
        case ZIP_SOURCE_CLOSE:
            close_read();
            return 0;
        case ZIP_SOURCE_SEEK:
        {
            // libzip's helper works out the new position, checks it against the size and records a
            // bad request in error_.
            const zip_int64_t offset = zip_source_seek_compute_offset(readOffset_, readSize_, data, length, &error_);
            if (offset < 0)
                return -1;
            readOffset_ = static_cast<zip_uint64_t>(offset);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(readOffset_);
        case ZIP_SOURCE_STAT:
        {
            if (length < sizeof(zip_stat_t))
                return fail(ZIP_ER_INVAL);
            struct stat st
            {
            };
            // Asks by path and not by descriptor, as libzip may want the data while the source is
            // closed.
            if (::stat(path_.c_str(), &st) != 0)
                return fail(ZIP_ER_READ, errno);
            zip_stat_t* zst = static_cast<zip_stat_t*>(data);
            zip_stat_init(zst);
            zst->size = static_cast<zip_uint64_t>(st.st_size);
            zst->mtime = st.st_mtime;
            zst->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_BEGIN_WRITE:
            // Removes the output of an earlier write that was neither committed nor rolled back.
            rollback();
            writePath_ = create_beside(path_);
            if (writePath_.empty())
                return fail(ZIP_ER_TMPOPEN, errno);
            // create_beside has closed its descriptor, so the new file is opened again for
            // writing.
            writeFd_ = ::open(writePath_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (writeFd_ < 0)
            {
                // Saved first, because the close and unlink in rollback may change errno.
                const int code = errno;
                rollback();
                return fail(ZIP_ER_TMPOPEN, code);
            }
            writeOffset_ = writeSize_ = 0;
            return 0;
        case ZIP_SOURCE_WRITE:
        {
            if (writeFd_ < 0)
                return fail(ZIP_ER_INTERNAL);
            std::size_t done = 0;
            while (done < length)
            {
                const ssize_t put =
                    ::pwrite(writeFd_, static_cast<const char*>(data) + done, static_cast<std::size_t>(length) - done,
                             static_cast<off_t>(writeOffset_ + done));
                if (put < 0 && errno == EINTR)
                    continue;
                // A write that makes no progress is reported as a full disk, which also keeps the
                // loop from running forever.
                if (put <= 0)
                    return fail(ZIP_ER_WRITE, put < 0 ? errno : ENOSPC);
                done += static_cast<std::size_t>(put);
            }
            writeOffset_ += done;
            // libzip may go back to fill in a header. With 1000 bytes written, a seek to 100 and
            // 30 more bytes leave the offset at 130 and the size at 1000.
            writeSize_ = std::max(writeSize_, writeOffset_);
            return static_cast<zip_int64_t>(done);
        }
        case ZIP_SOURCE_SEEK_WRITE:
        {
            const zip_int64_t offset = zip_source_seek_compute_offset(writeOffset_, writeSize_, data, length, &error_);
            if (offset < 0)
                return -1;
            writeOffset_ = static_cast<zip_uint64_t>(offset);
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE:
            return static_cast<zip_int64_t>(writeOffset_);
        case ZIP_SOURCE_COMMIT_WRITE:
        {
            if (writeFd_ < 0)
                return fail(ZIP_ER_INTERNAL);
            // Closed before the rename, since close can still report a write error and path_ must
            // not be replaced by an incomplete file. The descriptor is forgotten at once so that
            // rollback does not close it twice.
            const int closed = ::close(writeFd_);
            writeFd_ = -1;
            if (closed != 0)
            {
                const int code = errno;
                rollback();
                return fail(ZIP_ER_WRITE, code);
            }
            // rename replaces path_ in one step: a reader finds either the old file or the
            // complete new one.
            if (std::rename(writePath_.c_str(), path_.c_str()) != 0)
            {
                const int code = errno;
                rollback();
                return fail(ZIP_ER_RENAME, code);
            }
            // Marks the output as finished, so that rollback and the destructor have nothing to
            // remove.
            writePath_.clear();
            return 0;
        }
        case ZIP_SOURCE_ROLLBACK_WRITE:
            rollback();
            return 0;
        case ZIP_SOURCE_REMOVE:
            // A file that is already gone counts as removed.
            if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
                return fail(ZIP_ER_REMOVE, errno);
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        default:
            return fail(ZIP_ER_OPNOTSUPP);
        }
    }

    std::string path_;
    zip_error_t error_;
    int readFd_ = -1;
    zip_uint64_t readSize_ = 0;
    zip_uint64_t readOffset_ = 0;
    std::string writePath_; // empty while nothing is being written
    int writeFd_ = -1;
    zip_uint64_t writeOffset_ = 0;
    zip_uint64_t writeSize_ = 0;
};

} // namespace

package_file::package_file(std::string path) : path_(std::move(path))
{
}

// Removes a package that was not committed. After commit the name is empty and the finished file
// stays.
package_file::~package_file()
{
    remove_temporary();
}

// With fresh, a new temporary file replaces any earlier one; otherwise the source reads the file
// that previous closes have written. Returns null when there is no temporary file, which
// zip_archive::open reports as false.
zip_source_t* package_file::source(bool fresh)
{
    if (fresh)
    {
        remove_temporary();
        temporary_ = create_beside(path_);
    }
    if (temporary_.empty())
        return nullptr;
    // Owned here until libzip has accepted it; if no source is created, the pointer frees it.
    auto state = std::make_unique<file_source>(temporary_);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(&file_source::callback, state.get(), &error);
    zip_error_fini(&error);
    if (source)
        state.release(); // freed by the source
    return source;
}

// Call it after the archive is closed, as only then is the package complete in the temporary file.
// On failure the temporary name is kept, so the call can be repeated or the destructor can clean
// up.
bool package_file::commit()
{
    if (temporary_.empty() || std::rename(temporary_.c_str(), path_.c_str()) != 0)
        return false;
    temporary_.clear();
    return true;
}

// Loads the uncommitted package into memory. `out` changes only when the whole file was read.
bool package_file::read(std::vector<std::uint8_t>& out) const
{
    if (temporary_.empty())
        return false;
    std::FILE* f = std::fopen(temporary_.c_str(), "rb");
    if (!f)
        return false;
    std::vector<std::uint8_t> data;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    // Measured by seeking to the end; -1 stands for a failed seek and is refused by the next test.
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok)
    {
        data.resize(static_cast<std::size_t>(size));
        ok = std::fread(data.data(), 1, data.size(), f) == data.size();
    }
    std::fclose(f);
    if (!ok)
        return false;
    out.swap(data);
    return true;
}

void package_file::remove_temporary()
{
    if (temporary_.empty())
        return;
    ::unlink(temporary_.c_str());
    temporary_.clear();
}

} // namespace sxl::detail
