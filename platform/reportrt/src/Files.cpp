// Layout files and whole-file writes.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "Internal.h"
#include "Win32Linux.h"

namespace reportrt::detail
{

namespace
{
constexpr const char* kMagic = "HESTOR REPORT LAYOUT 1";
// Document::Export writes this mark as its own literal, so a change here must be made there too.
constexpr const char* kDataMark = "[data]";
} // namespace

// Reads the text line by line in one pass. The outputs are reset first, and on failure layout may
// be left partly filled. A repeated root or title line replaces the earlier one, while column
// lines add up.
bool ParseLayout(const std::string& text, Layout& layout, std::string& embeddedData, bool& hasData, std::string& error)
{
    layout = Layout{};
    hasData = false;
    embeddedData.clear();
    std::size_t pos = 0;
    bool first = true;
    while (pos < text.size())
    {
        std::size_t end = text.find('\n', pos);
        std::size_t next = end == std::string::npos ? text.size() : end + 1;
        // A last line without a line feed runs to the end of the text. A carriage return is cut
        // off below, so files with CR LF ends parse alike.
        std::string line = text.substr(pos, (end == std::string::npos ? text.size() : end) - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        pos = next;
        if (first)
        {
            // The very first line must match exactly; comments and blank lines are skipped from
            // the second line on.
            if (line != kMagic)
            {
                error = "Not a report layout";
                return false;
            }
            first = false;
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        if (line == kDataMark)
        {
            hasData = true;
            // pos already stands past the mark's line feed, so the data is taken byte for byte,
            // with no line handling or conversion. When the mark ends the file this is an empty
            // string and hasData is still true.
            embeddedData = text.substr(pos);
            break;
        }
        auto eq = line.find('=');
        if (eq == std::string::npos)
        {
            error = "Bad layout line: " + ToCp1251(line);
            return false;
        }
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "root")
            layout.root = value;
        else if (key == "title")
            layout.title = ToCp1251(value);
        else if (key == "column")
        {
            auto bar = value.find('|');
            Column c;
            // Without a bar, find gives npos and substr takes the whole value: "NAME" yields field
            // and caption NAME, "NAME|Text" yields NAME and Text.
            c.field = value.substr(0, bar);
            c.caption = ToCp1251(bar == std::string::npos ? c.field : value.substr(bar + 1));
            if (c.field.empty())
            {
                error = "A layout column without a field";
                return false;
            }
            layout.columns.push_back(std::move(c));
        }
        else
        {
            error = "Unknown layout key: " + ToCp1251(key);
            return false;
        }
    }
    // Still set only when the text was empty, as the loop then never ran.
    if (first)
    {
        error = "Not a report layout";
        return false;
    }
    if (layout.root.empty())
    {
        error = "The layout names no root tag";
        return false;
    }
    return true;
}

// The inverse of ParseLayout: title and captions are converted back from 1251, while root and
// field names were kept as read and go out unchanged.
std::string FormatLayout(const Layout& layout)
{
    std::string out = std::string(kMagic) + "\n";
    out += "root=" + layout.root + "\n";
    out += "title=" + IconvConvert(layout.title, true) + "\n";
    for (const Column& c : layout.columns)
        out += "column=" + c.field + "|" + IconvConvert(c.caption, true) + "\n";
    return out;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "Cannot open the file " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
    {
        error = "Cannot read the file " + path;
        return false;
    }
    // Reached for an empty file too, which gives empty bytes and true. On failure bytes keeps its
    // earlier content.
    bytes = ss.str();
    return true;
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string& error)
{
    // The temporary name lies in the target's directory because rename cannot move a file between
    // file systems.
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
    {
        error = "Cannot create the file " + path + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp creates the file readable by its owner alone, and rename would carry that mode over
    // to the final file.
    fchmod(fd, 0644);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    while (left > 0)
    {
        // write may take fewer bytes than asked, so the loop moves on by what was taken; a call
        // interrupted by a signal is repeated.
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Keeps the reason of a failed write, since close and unlink may change errno before the
    // message is built.
    int err = errno;
    if (close(fd) != 0)
        ok = false;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0)
    {
        err = errno;
        ok = false;
    }
    if (!ok)
    {
        unlink(temp.c_str());
        error = "Cannot write the file " + path + ": " + std::strerror(err);
    }
    return ok;
}

} // namespace reportrt::detail
