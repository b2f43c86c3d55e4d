/*
 * Converts text between UTF-8 and UTF-16, finds the local file behind an address, fetches a
 * document's source, reduces HTML to its visible text and replaces files whole. DocumentSource
 * prefers written text, then treats about: pages as empty, and only then asks LocalPath for a file
 * to read. PageTextOf scans UTF-8 bytes directly and needs the UTF-16 conversion only for numeric
 * character references. The functions keep no state between calls, so apart from the files they
 * touch the result depends on the arguments alone.
 */
#include "PageText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace webbrowser
{

// A byte that cannot start a sequence, or a sequence that breaks off, gives one U+FFFD and moves
// on by a single byte. The bytes after it are then decoded afresh, so "a", 0xC3, "z" becomes a,
// U+FFFD, z and the z is not swallowed.
std::u16string Utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0xFFFD;
        std::size_t n = 1;
        if (c < 0x80)
            cp = c;
        else if ((c & 0xE0) == 0xC0)
            n = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            n = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            n = 4, cp = c & 0x07;
        if (n > 1)
        {
            // A sequence cut off by the end of the text must not be read past it. With E2 82 at
            // the very end, E2 gives one U+FFFD here, and 82, which cannot start a sequence, gives
            // a second on the next round.
            if (i + n > text.size())
            {
                n = 1;
                cp = 0xFFFD;
            }
            else
                for (std::size_t k = 1; k < n; ++k)
                {
                    const auto d = static_cast<unsigned char>(text[i + k]);
                    if ((d & 0xC0) != 0x80)
                    {
                        n = 1;
                        cp = 0xFFFD;
                        break;
                    }
                    // Each continuation byte adds six bits below those already held: E2 82 AC goes
                    // from 0x2 to 0x82 to 0x20AC.
                    cp = (cp << 6) | (d & 0x3F);
                }
        }
        i += n;
        // Code points above the 16-bit range need two units. U+1F600 less 0x10000 is 0xF600, whose
        // upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00. Four bytes can also
        // spell values beyond 0x10FFFF, which have no UTF-16 form and become U+FFFD in the other
        // branch.
        if (cp >= 0x10000 && cp <= 0x10FFFF)
        {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        else
            out += static_cast<char16_t>(cp > 0x10FFFF ? 0xFFFD : cp);
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char32_t cp = text[i];
        // A high surrogate counts only with a low one right after it; the ++i then takes both
        // units in one round. A surrogate without its partner falls to the next branch and becomes
        // U+FFFD, so the output never holds an encoded surrogate.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD;
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp < 0x800)
        {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            // Three bytes carry 4, 6 and 6 bits: 0x20AC splits into 2, 2 and 0x2C and is written
            // as E2 82 AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// An address that starts with a slash is returned as it stands: a %20, ? or # in it belongs to the
// file name. Only the file: form is unescaped and cut at its query or fragment.
std::optional<std::string> LocalPath(const std::u16string& address)
{
    const std::string text = Utf16ToUtf8(address);
    if (!text.empty() && text[0] == '/')
        return text;
    if (text.size() < 8 || strncasecmp(text.c_str(), "file://", 7) != 0)
        return std::nullopt;
    std::string rest = text.substr(7);
    // "file://localhost/x" and "file:///x" both name /x.
    if (rest.rfind("localhost/", 0) == 0)
        rest = rest.substr(9);
    if (rest.empty() || rest[0] != '/')
        return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i)
    {
        // An escape needs two hex digits after the percent sign; otherwise the sign is copied as
        // plain text. The end of the path is looked for in the raw characters, so %3F puts a
        // question mark into the name while a bare ? ends it.
        if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(rest[i + 2])))
        {
            path += static_cast<char>(std::strtol(rest.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        }
        else if (rest[i] == '?' || rest[i] == '#')
            break;
        else
            path += rest[i];
    }
    // %00 decodes to a zero byte, at which the C file functions would stop and so open a
    // different, shorter name.
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}

// The source is cleared first, so an address without a local file, or a file that does not open,
// leaves it empty. Written text wins whatever the address is, which matters for a document written
// over about:blank.
bool DocumentSource(const std::u16string& address, bool written, const std::u16string& text, std::string& source)
{
    source.clear();
    if (written)
    {
        source = Utf16ToUtf8(text);
        return true;
    }
    if (address.rfind(u"about:", 0) == 0)
        return true;
    const std::optional<std::string> path = LocalPath(address);
    if (!path)
        return false;
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        return false;
    source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

namespace
{

// The character after the name must end it, so "p" matches <p> and <p class="x"> but not <pre>.
// Case is ignored, and the end of the text counts as the end of the tag.
bool TagIs(const std::string& html, std::size_t at, const char* name)
{
    const std::size_t n = std::strlen(name);
    if (strncasecmp(html.c_str() + at, name, n) != 0)
        return false;
    const char after = at + n < html.size() ? html[at + n] : '>';
    return after == '>' || after == '/' || std::isspace(static_cast<unsigned char>(after));
}

// Zero and values above 0x10FFFF become U+FFFD. A value in the surrogate range is passed on as a
// lone unit, which Utf16ToUtf8 replaces in the same way.
void AppendCodePoint(std::string& out, unsigned long cp)
{
    if (cp == 0 || cp > 0x10FFFF)
        cp = 0xFFFD;
    out += Utf16ToUtf8(cp < 0x10000 ? std::u16string(1, static_cast<char16_t>(cp))
                                    : std::u16string{static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
                                                     static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))});
}

} // namespace

// Blanks are not copied when met but remembered in a flag, and put writes at most one space before
// the next visible text. That folds runs of blanks, even across tags, and keeps them away from the
// start of the text and of each line.
std::string PageTextOf(const std::string& html)
{
    std::string out;
    bool blank = false;
    auto space = [&] { blank = !out.empty(); };
    auto put = [&](const std::string& s)
    {
        if (blank && !out.empty() && out.back() != '\n')
            out += ' ';
        blank = false;
        out += s;
    };
    for (std::size_t i = 0; i < html.size();)
    {
        const char c = html[i];
        if (c == '<')
        {
            // A tag that is never closed ends the text: "text <unclosed" gives "text".
            const std::size_t end = html.find('>', i);
            if (end == std::string::npos)
                break;
            // Scripts, styles and comments show nothing.
            for (const char* hidden : {"script", "style"})
                if (TagIs(html, i + 1, hidden))
                {
                    const std::string close = std::string("</") + hidden;
                    std::size_t stop = i;
                    // The contents may hold closing tags of their own, as in var x = '<p>no</p>',
                    // so the search steps from one "</" to the next until the name fits. Without a
                    // matching close the rest of the page is hidden.
                    do
                        stop = html.find("</", stop + 1);
                    while (stop != std::string::npos &&
                           strncasecmp(html.c_str() + stop, close.c_str(), close.size()) != 0);
                    i = stop == std::string::npos ? html.size() : html.find('>', stop);
                    i = i == std::string::npos ? html.size() : i + 1;
                    // A continue would only go on with the loop over the two names. The jump
                    // leaves it and also passes the ++i at the bottom, since i already stands
                    // behind the closing tag.
                    goto next;
                }
            // This must come before the general tag handling: the first > may belong to a tag
            // inside the comment, and going on from there would show the hidden text after it.
            if (html.compare(i, 4, "<!--") == 0)
            {
                const std::size_t stop = html.find("-->", i + 4);
                i = stop == std::string::npos ? html.size() : stop + 3;
                continue;
            }
            {
                // Skipping the slash lets opening and closing tags both break the line. In
                // "</p><p>" the second finds the text already ending in a line break and adds
                // none, so empty lines do not pile up.
                const std::size_t name = html[i + 1] == '/' ? i + 2 : i + 1;
                for (const char* block : {"p", "div", "br", "tr", "li", "h1", "h2", "h3", "h4", "table", "title"})
                    if (TagIs(html, name, block))
                    {
                        if (!out.empty() && out.back() != '\n')
                            out += '\n';
                        blank = false;
                        break;
                    }
                // Cells are parted by a blank, so two of them read "a b". For the first cell of a
                // row the blank is dropped by put, because the row has just started a new line.
                for (const char* cell : {"td", "th"})
                    if (TagIs(html, name, cell))
                        space();
            }
            i = end + 1;
            continue;
        }
        if (c == '&')
        {
            const std::size_t end = html.find(';', i);
            // A semicolon further off than ten characters is taken as ordinary punctuation, and
            // the ampersand stays as text.
            if (end != std::string::npos && end - i <= 10)
            {
                const std::string name = html.substr(i + 1, end - i - 1);
                static const struct
                {
                    const char* name;
                    const char* text;
                } entities[] = {{"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
                std::string text;
                for (const auto& e : entities)
                    if (name == e.name)
                        text = e.text;
                if (text.empty() && name.size() > 1 && name[0] == '#')
                {
                    const bool hex = name[1] == 'x' || name[1] == 'X';
                    // The base prefix is skipped by hand: "#x440" is read as 440 in base 16 and
                    // "#1055" as 1055 in base 10. Without digits the result is 0, which
                    // AppendCodePoint turns into U+FFFD.
                    AppendCodePoint(text, std::strtoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10));
                }
                // An unknown name leaves the text empty, so the ampersand is put as a plain
                // character below and the rest follows unchanged. The space of nbsp goes through
                // put as visible text and is therefore not folded.
                if (!text.empty())
                {
                    put(text);
                    i = end + 1;
                    continue;
                }
            }
        }
        if (std::isspace(static_cast<unsigned char>(c)))
            space();
        else
            put(std::string(1, c));
        ++i;
    next:;
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

bool WriteWhole(const std::string& path, const std::string& bytes)
{
    if (path.empty())
        return false;
    // The temporary name has to be in the same folder, because rename cannot move a file to
    // another file system.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool ok = true;
    // write may take only part of the bytes, so the loop goes on from what is done. An interrupted
    // call is repeated; any other error, or a result of 0, ends the loop as a failure.
    for (std::size_t done = 0; ok && done < bytes.size();)
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // A new file gets the usual permissions, not mkstemp's private ones.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so the old value is put back at once. With a mask
    // of 022 the file gets 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    // close stands first so that the descriptor is released even after a failed write. Its own
    // failure counts too, as some file systems report a write error only then.
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok)
        std::remove(temp.c_str());
    return ok;
}

} // namespace webbrowser
