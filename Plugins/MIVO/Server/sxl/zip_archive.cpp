#include "zip_archive.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "package_format.h"

namespace sxl::detail {

zip_archive::~zip_archive() { discard(); }

bool zip_archive::open(zip_source_t* source, bool fresh) {
    if (!source) return false;
    discard();
    zip_error_t error;
    zip_error_init(&error);
    archive_ = zip_open_from_source(source, fresh ? (ZIP_CREATE | ZIP_TRUNCATE) : 0, &error);
    zip_error_fini(&error);
    if (!archive_) {
        zip_source_free(source);
        return false;
    }
    return true;
}

bool zip_archive::add(const char* directory, std::string&& text, const std::string& name) {
    if (!archive_) return false;
    if (directory && zip_dir_add(archive_, directory, ZIP_FL_ENC_UTF_8) < 0) return false;
    texts_.push_back(std::move(text));
    const std::string& kept = texts_.back();
    zip_source_t* source = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
    if (!source) return false;
    const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    return zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                    format::kCompressionLevel) == 0;
}

bool zip_archive::close() {
    if (!archive_) return false;
    if (zip_close(archive_) != 0) {
        discard();
        return false;
    }
    archive_ = nullptr;
    texts_.clear();
    return true;
}

void zip_archive::discard() {
    if (archive_) {
        zip_discard(archive_);
        archive_ = nullptr;
    }
    texts_.clear();
}

namespace {
std::atomic<unsigned> g_temporaryCounter{0};
}

package_file::package_file(std::string path) : path_(std::move(path)) {}

package_file::~package_file() { remove_temporary(); }

zip_source_t* package_file::source(bool fresh) {
    if (fresh) {
        remove_temporary();
        for (int attempt = 0; attempt < 100 && temporary_.empty(); ++attempt) {
            std::string name = path_ + "." + std::to_string(::getpid()) + "-" + std::to_string(++g_temporaryCounter) + ".tmp";
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::close(fd);
                temporary_ = std::move(name);
            } else if (errno != EEXIST) {
                return nullptr;
            }
        }
    }
    if (temporary_.empty()) return nullptr;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(temporary_.c_str(), 0, -1, &error);
    zip_error_fini(&error);
    return source;
}

bool package_file::commit() {
    if (temporary_.empty() || std::rename(temporary_.c_str(), path_.c_str()) != 0) return false;
    temporary_.clear();
    return true;
}

bool package_file::read(std::vector<std::uint8_t>& out) const {
    if (temporary_.empty()) return false;
    std::FILE* f = std::fopen(temporary_.c_str(), "rb");
    if (!f) return false;
    std::vector<std::uint8_t> data;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        data.resize(static_cast<std::size_t>(size));
        ok = std::fread(data.data(), 1, data.size(), f) == data.size();
    }
    std::fclose(f);
    if (!ok) return false;
    out.swap(data);
    return true;
}

void package_file::remove_temporary() {
    if (temporary_.empty()) return;
    ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace sxl::detail
