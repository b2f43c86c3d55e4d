/*
 * Gives the tests private folders, reads packages back through libzip, and wraps small jobs on
 * files, texts and shell commands. Both archive readers open their source and pass it to one
 * shared function, which copies each entry out, so the result no longer depends on the archive.
 * Folders or archives that cannot be opened for these jobs mostly raise std::runtime_error, which
 * gtest reports as a failed test, while a command that cannot be run is reported by its return
 * value.
 */
#include "test_support.h"

#include <dirent.h>
#include <iconv.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <zip.h>

namespace sxl_test
{
namespace
{

// Works depth first, because rmdir removes only empty folders. Errors are ignored.
void remove_tree(const std::string& path)
{
    if (DIR* d = ::opendir(path.c_str()))
    {
        while (dirent* e = ::readdir(d))
        {
            const std::string name = e->d_name;
            // These two entries name the folder itself and its parent; following them would lead
            // the recursion out of the tree.
            if (name == "." || name == "..")
                continue;
            const std::string full = path + "/" + name;
            struct stat st
            {
            };
            // lstat does not follow links, so a link to a folder is unlinked and the folder it
            // points to stays untouched.
            if (::lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                remove_tree(full);
            else
                ::unlink(full.c_str());
        }
        ::closedir(d);
    }
    ::rmdir(path.c_str());
}

// The archive stays the caller's to discard. Names and data are copied, so the entries remain
// valid after that.
std::vector<Entry> read_archive(zip_t* za)
{
    std::vector<Entry> out;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i)
    {
        // The raw flag returns the name bytes as stored, without any conversion by libzip.
        const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        zip_stat_t st;
        zip_stat_init(&st);
        if (!name || zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            throw std::runtime_error("stat");
        std::string data(static_cast<std::size_t>(st.size), '\0');
        // Entries without data, such as folders, are not opened and keep their empty text.
        if (st.size > 0)
        {
            zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
            if (!f)
                throw std::runtime_error("open entry");
            const zip_int64_t got = zip_fread(f, data.data(), data.size());
            zip_fclose(f);
            // Catches both an error, which is -1, and a short read.
            if (got != static_cast<zip_int64_t>(data.size()))
                throw std::runtime_error("read entry");
        }
        out.emplace_back(name, std::move(data));
    }
    return out;
}

} // namespace

TempDir::TempDir()
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char templ[] = "/tmp/sxl-test-XXXXXX";
    if (!::mkdtemp(templ))
        throw std::runtime_error("mkdtemp");
    path_ = templ;
}

TempDir::~TempDir()
{
    remove_tree(path_);
}

std::vector<std::string> TempDir::list() const
{
    // A folder that cannot be opened gives an empty list, just as an empty one does.
    std::vector<std::string> names;
    if (DIR* d = ::opendir(path_.c_str()))
    {
        while (dirent* e = ::readdir(d))
        {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(d);
    }
    // readdir promises no order; sorting lets tests compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<Entry> read_zip(const std::vector<std::uint8_t>& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The zero tells libzip not to free the buffer. The archive reads straight from it, so the
    // bytes must live until the discard.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!za)
    {
        // Only a failed open leaves the source to be freed here; an opened archive owns it.
        if (src)
            zip_source_free(src);
        throw std::runtime_error("not a zip archive");
    }
    auto out = read_archive(za);
    // Closes the archive without writing anything.
    zip_discard(za);
    return out;
}

std::vector<Entry> read_zip_file(const std::string& path)
{
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za)
        throw std::runtime_error("not a zip archive: " + path);
    auto out = read_archive(za);
    zip_discard(za);
    return out;
}

std::vector<std::string> entry_names(const std::vector<Entry>& entries)
{
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.first);
    return names;
}

// The result refers into the given entries. With a temporary list it is valid only to the end of
// the full expression.
const std::string& entry(const std::vector<Entry>& entries, const std::string& name)
{
    for (const auto& e : entries)
        if (e.first == name)
            return e.second;
    throw std::runtime_error("no entry " + name);
}

std::vector<int> compression_methods(const std::string& path)
{
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!za)
        throw std::runtime_error("not a zip archive: " + path);
    std::vector<int> methods;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i)
    {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        const std::string name = st.name;
        // Folder entries end in a slash and are left out, so the result can be shorter than the
        // number of entries.
        if (!name.empty() && name.back() != '/')
            methods.push_back(st.comp_method);
    }
    zip_discard(za);
    return methods;
}

std::vector<std::uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

bool exists(const std::string& path)
{
    struct stat st
    {
    };
    // True for folders as well as files.
    return ::stat(path.c_str(), &st) == 0;
}

std::string cp1251(const std::string& utf8)
{
    iconv_t cd = iconv_open("CP1251", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv_open");
    std::string in = utf8;
    // Windows-1251 needs one byte per character and UTF-8 at least one, so the output never
    // outgrows the input.
    std::string out(in.size() + 1, '\0');
    char* inp = in.data();
    size_t inleft = in.size();
    char* outp = out.data();
    size_t outleft = out.size();
    const size_t rc = iconv(cd, &inp, &inleft, &outp, &outleft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        throw std::runtime_error("iconv");
    // Cuts off the unused end: "Цена" is 8 bytes, the buffer 9, 5 remain unused, and 4 are kept.
    out.resize(out.size() - outleft);
    return out;
}

int run(const std::string& command, std::string& output, bool merge_stderr)
{
    output.clear();
    // The redirection is appended at the end, so in a pipeline or list it applies to the last
    // command only.
    const std::string full = merge_stderr ? command + " 2>&1" : command;
    FILE* p = ::popen(full.c_str(), "r");
    if (!p)
        return -1;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        output.append(buf, n);
    const int status = ::pclose(p);
    // A command ended by a signal gives -1, the same as one that could not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quote(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
    {
        // A single quote cannot stand inside single quotes, so the text is closed, an escaped
        // quote added and the text reopened: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// The search goes on behind each hit, so "aa" occurs twice in "aaaa". The searched text must not
// be empty, or the position would never advance.
std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size()))
        ++n;
    return n;
}

// Gives an empty text when either mark is missing. The end mark is looked for only behind the
// start mark.
std::string slice(const std::string& text, const std::string& from, const std::string& to)
{
    const std::size_t a = text.find(from);
    if (a == std::string::npos)
        return {};
    const std::size_t b = text.find(to, a + from.size());
    if (b == std::string::npos)
        return {};
    return text.substr(a, b + to.size() - a);
}

} // namespace sxl_test
