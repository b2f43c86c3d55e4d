// Hand-made damaged files for the tests of the client's file readers: made
// from one good file of the reader, each the kind of file a person may hand
// the client by mistake or that a crash or a copy left behind.
#pragma once

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace badfiles
{
struct BadFile
{
    const char* what;
    std::string bytes;
};

// The file's bytes as they are now, to see that a reader left them alone.
inline std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file with the bytes.
inline void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The good file in UTF-16LE with its byte order mark, as a text editor
// saves "Unicode": another code page than the reader's.
inline std::string Utf16(const std::string& text)
{
    std::string out = "\xFF\xFE";
    for (char c : text)
    {
        out += c;
        out += '\0';
    }
    return out;
}

// empty, cut in the middle, binary, a NUL inside, a line of 1 MB before
// the good text, another code page, a UTF-8 byte order mark.
inline std::vector<BadFile> Made(const std::string& good)
{
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 151 + 7) % 256);
    std::string nul = good;
    nul.insert(nul.size() / 2, 1, '\0');
    return {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"binary", binary},
        {"a NUL inside", nul},
        {"a line of 1 MB", std::string(1 << 20, 'x') + "\n" + good},
        {"another code page", Utf16(good)},
        {"a UTF-8 byte order mark", "\xEF\xBB\xBF" + good},
    };
}
} // namespace badfiles
