// The shell's path calls: text work on paths whose parts may be separated
// by '\\' or '/', writing '/'.
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "shlwapi.h"
#include "system/base/SystemBase.h"

using namespace win32ui::internal;

namespace
{

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Strictly less, as the closing NUL needs the last place: with MAX_PATH at 260 the longest text
// that fits has 259 characters.
bool fits(const std::string& text)
{
    return text.size() < MAX_PATH;
}

} // namespace

namespace win32ui::internal
{

// Splits at '/' and keeps a stack of parts, which ".." pops. "/a/./b/../c/" gives "/a/c/". In a
// relative path a ".." with nothing left to take away is kept, so "a/../../b" gives "../b"; in a
// rooted one it is dropped, so "/../x" gives "/x".
std::string CanonicalPath(const std::string& path)
{
    const bool rooted = !path.empty() && path[0] == '/';
    const bool trailing = path.size() > 1 && path.back() == '/';
    std::vector<std::string> parts;
    std::size_t start = rooted ? 1 : 0;
    // The bound includes the size itself: after a closing '/' start equals the size, and substr
    // then gives an empty part, which is skipped before the loop ends.
    while (start <= path.size())
    {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..")
        {
            // A kept ".." names an unknown parent, so the next ".." must not cancel it.
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!rooted)
                parts.push_back(part);
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    std::string out = rooted ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        if (i)
            out += '/';
        out += parts[i];
    }
    // Without parts no separator is added: "/" would become "//", and "a/../" would turn from an
    // empty relative path into the root.
    if (trailing && !parts.empty())
        out += '/';
    return out;
}

} // namespace win32ui::internal

// Finds the last dot of the last part, or the closing NUL when there is none, so callers can write
// at the answer without a further test. "x.tar.gz" gives ".gz"; in "a.b/c" the separator drops the
// dot seen before it, and a space does the same.
LPSTR PathFindExtensionA(LPCSTR path)
{
    if (path == nullptr)
        return nullptr;
    const char* extension = nullptr;
    const char* p = path;
    for (; *p; ++p)
    {
        if (*p == '.')
            extension = p;
        else if (isSeparator(*p) || *p == ' ')
            extension = nullptr;
    }
    return const_cast<LPSTR>(extension ? extension : p);
}

// Moves the answer on at a separator or ':' that has a part after it. "C:/dir/" gives "dir/",
// "a//b" gives "b", and "C:/" is answered whole.
LPSTR PathFindFileNameA(LPCSTR path)
{
    if (path == nullptr)
        return nullptr;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        // A separator that ends the text belongs to the last part.
        if ((isSeparator(*p) || *p == ':') && p[1] != '\0' && !isSeparator(p[1]))
            name = p + 1;
    return const_cast<LPSTR>(name);
}

// Without an extension this writes a NUL over the closing NUL, which changes nothing.
void PathRemoveExtensionA(LPSTR path)
{
    if (path != nullptr)
        *PathFindExtensionA(path) = '\0';
}

BOOL PathRenameExtensionA(LPSTR path, LPCSTR extension)
{
    if (path == nullptr || extension == nullptr)
        return FALSE;
    char* at = PathFindExtensionA(path);
    const std::size_t kept = static_cast<std::size_t>(at - path);
    // The buffer is taken to hold MAX_PATH characters. The length is tested before anything is
    // written, so a refusal leaves the path as it was.
    if (kept + std::strlen(extension) >= MAX_PATH)
        return FALSE;
    // memmove, as the extension may point into the path itself; the added 1 brings its NUL along.
    std::memmove(at, extension, std::strlen(extension) + 1);
    return TRUE;
}

// Answers the address of the closing NUL, whether or not a separator was added, so a caller can go
// on writing there.
LPSTR PathAddBackslashA(LPSTR path)
{
    if (path == nullptr)
        return nullptr;
    const std::size_t length = std::strlen(path);
    if (length > 0 && isSeparator(path[length - 1]))
        return path + length;
    // The new length is length + 1 and must leave a place for the NUL: with MAX_PATH at 260, a
    // path of 258 characters can still grow.
    if (length + 1 >= MAX_PATH)
        return nullptr;
    path[length] = '/';
    path[length + 1] = '\0';
    return path + length + 1;
}

// Takes one separator away at most: "a//" becomes "a/". The answer is the address of the new NUL,
// or of the last character when nothing was removed, so a caller can tell the two by looking at
// what it points to.
LPSTR PathRemoveBackslashA(LPSTR path)
{
    if (path == nullptr)
        return nullptr;
    const std::size_t length = std::strlen(path);
    if (length == 0)
        return path;
    // The root keeps its separator.
    if (isSeparator(path[length - 1]) && length > 1 && !(length == 3 && path[1] == ':'))
    {
        path[length - 1] = '\0';
        return path + length - 1;
    }
    return path + length - 1;
}

LPSTR PathCombineA(LPSTR out, LPCSTR folder, LPCSTR file)
{
    if (out == nullptr)
        return nullptr;
    if (folder == nullptr && file == nullptr)
    {
        out[0] = '\0';
        return nullptr;
    }
    // Both inputs are copied before out is written, so out may be the same buffer as folder or
    // file.
    const std::string nativeFolder = NativePath(folder);
    const std::string nativeFile = NativePath(file);
    std::string joined;
    if (folder == nullptr)
        joined = nativeFile;
    else
    {
        std::vector<char> buffer(MAX_PATH);
        // A null file is passed on as null, because NativePath has made it an empty string, which
        // is a different argument.
        if (PathCombine(buffer.data(), nativeFolder.c_str(), file ? nativeFile.c_str() : nullptr) == nullptr)
        {
            out[0] = '\0';
            return nullptr;
        }
        joined = buffer.data();
    }
    const std::string result = CanonicalPath(joined);
    if (!fits(result))
    {
        out[0] = '\0';
        return nullptr;
    }
    std::memcpy(out, result.c_str(), result.size() + 1);
    return out;
}

BOOL PathAppendA(LPSTR path, LPCSTR more)
{
    if (path == nullptr || more == nullptr)
        return FALSE;
    // The part appended is taken relative, whatever separator it starts with.
    const char* rest = more;
    while (isSeparator(*rest))
        ++rest;
    // Joined in a buffer of its own, since PathCombineA empties its output on failure and the
    // caller's path has to survive that. On success path needs room for up to MAX_PATH characters.
    std::vector<char> out(MAX_PATH);
    if (PathCombineA(out.data(), path, rest) == nullptr)
        return FALSE;
    std::memcpy(path, out.data(), std::strlen(out.data()) + 1);
    return TRUE;
}

BOOL PathFileExistsA(LPCSTR path)
{
    const std::string native = NativePath(path);
    struct stat st;
    // A null path arrives here as an empty one and answers FALSE. stat follows symbolic links, so
    // a link whose target is gone does not exist for this call.
    return !native.empty() && ::stat(native.c_str(), &st) == 0;
}

BOOL PathIsDirectoryA(LPCSTR path)
{
    const std::string native = NativePath(path);
    struct stat st;
    if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return FALSE;
    // The answer is the attribute bit, not TRUE: test it for nonzero, never against TRUE.
    return FILE_ATTRIBUTE_DIRECTORY;
}

void PathStripPathA(LPSTR path)
{
    if (path == nullptr)
        return;
    const char* name = PathFindFileNameA(path);
    // Name and path share one buffer and may overlap, hence memmove. "C:/dir/file.txt" becomes
    // "file.txt".
    if (name != path)
        std::memmove(path, name, std::strlen(name) + 1);
}
