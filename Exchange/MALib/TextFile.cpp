#include "TextFile.h"

#include "Win32Linux.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <vector>

namespace Library
{
namespace TextFile
{
namespace
{
constexpr char Utf8Mark[] = "\xEF\xBB\xBF";

bool StartsWith(const std::string& bytes, const char* mark, std::size_t length)
{
    return bytes.size() >= length && bytes.compare(0, length, mark, length) == 0;
}

bool WideMark(const std::string& bytes)
{
    // UTF-32 LE begins like UTF-16 LE; both are refused alike.
    return StartsWith(bytes, "\xFF\xFE", 2) || StartsWith(bytes, "\xFE\xFF", 2) ||
           StartsWith(bytes, "\x00\x00\xFE\xFF", 4);
}

std::size_t LineAt(const std::string& bytes, std::size_t at)
{
    return 1 +
           static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The first line longer than maxLine, 0 when there is none.
std::size_t FirstLongLine(const std::string& text, std::size_t maxLine)
{
    std::size_t line = 1;
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::size_t length = end - start;
        if (length > 0 && text[end - 1] == '\r')
            --length;
        if (length > maxLine)
            return line;
        start = end + 1;
        ++line;
    }
    return 0;
}

// UTF-8 to windows-1251; false, with the line of the failing sequence, for
// bytes that are not UTF-8 or a character the code page lacks.
bool FromUtf8(const std::string& bytes, std::string& text, std::size_t& line)
{
    iconv_t cd = ::iconv_open("CP1251", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
    {
        line = 0;
        return false;
    }
    // A one-byte code page never needs more bytes than UTF-8 did.
    std::vector<char> out(bytes.size() + 1);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = ::iconv(cd, &in, &inLeft, &dst, &outLeft);
    ::iconv_close(cd);
    if (done == static_cast<std::size_t>(-1) || inLeft != 0)
    {
        line = LineAt(bytes, static_cast<std::size_t>(in - bytes.data()));
        return false;
    }
    text.assign(out.data(), static_cast<std::size_t>(dst - out.data()));
    return true;
}
} // namespace

Check Decode(const std::string& bytes, std::string& text, std::size_t maxLine)
{
    text.clear();
    Check check;
    if (WideMark(bytes))
    {
        check.fault = Fault::WideText;
        return check;
    }
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string::npos)
    {
        check.fault = Fault::Nul;
        check.line = LineAt(bytes, nul);
        return check;
    }
    std::string decoded;
    check.utf8 = StartsWith(bytes, Utf8Mark, 3);
    if (check.utf8)
    {
        std::size_t line = 0;
        if (!FromUtf8(bytes.substr(3), decoded, line))
        {
            check.fault = Fault::NotConvertible;
            check.line = line;
            return check;
        }
    }
    else
        decoded = bytes;
    if (maxLine > 0)
    {
        // Lines are counted in the file's own bytes, as its editor shows
        // them; a line the conversion shortened is still too long there.
        const std::size_t line = FirstLongLine(check.utf8 ? bytes.substr(3) : bytes, maxLine);
        if (line != 0)
        {
            check.fault = Fault::LongLine;
            check.line = line;
            return check;
        }
    }
    text = std::move(decoded);
    return check;
}

Check ReadFile(const std::string& path, std::string& text, std::size_t maxLine)
{
    text.clear();
    Check unreadable;
    unreadable.fault = Fault::Unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return unreadable;
    // The stream's own reads turn a failing read (a folder, an I/O error)
    // into its bad state instead of an exception.
    std::string bytes;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        return unreadable;
    return Decode(bytes, text, maxLine);
}

std::string FaultText(const Check& check, const std::string& path, int language)
{
    const bool english = language == 1033;
    const std::string line = std::to_string(check.line);
    std::string what;
    switch (check.fault)
    {
    case Fault::None:
        return std::string();
    case Fault::Unreadable:
        what = english ? "cannot be read" : "не удаётся прочитать";
        break;
    case Fault::Nul:
        what = english ? "holds a NUL character in line " + line : "содержит символ NUL в строке " + line;
        break;
    case Fault::WideText:
        what = english ? "is saved in UTF-16 or UTF-32; save it as ANSI or UTF-8"
                       : "сохранён в UTF-16 или UTF-32; сохраните его в ANSI или UTF-8";
        break;
    case Fault::NotConvertible:
        what = english
                   ? "is marked as UTF-8, but line " + line + " is not UTF-8 or holds a character code page 1251 lacks"
                   : "помечен как UTF-8, но строка " + line +
                         " не в UTF-8 или содержит символ, которого нет в кодовой странице 1251";
        break;
    case Fault::LongLine:
        what = english ? "has a line too long: line " + line : "содержит слишком длинную строку: строка " + line;
        break;
    }
    // The texts above are written in UTF-8; the path is the caller's, in
    // the code page already.
    const std::string before = IconvConvert(english ? "File \"" : "Файл \"", false);
    const std::string after =
        IconvConvert("\" " + what + (english ? ". Nothing of it was used." : ". Файл не использован."), false);
    return before + path + after;
}
} // namespace TextFile
} // namespace Library
