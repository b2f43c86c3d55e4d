#include "MailMessage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace mmail
{
namespace
{

// RFC 5322 hard limit of a line, CR LF not counted.
constexpr std::size_t kMaxLine = 998;
// Raw bytes per encoded word: 48 base64 characters keep the longest word
// ("=?windows-1251?B?...?=") at 67 characters, so even the first one, after
// "Subject: ", stays within a 76-character line.
constexpr std::size_t kEncodedWordBytes = 36;
// Lines of a header should not pass this length; longer ones are folded.
constexpr std::size_t kFoldAt = 78;

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not a
// valid one (overlong forms and surrogates included).
std::size_t Utf8Length(std::string_view text, std::size_t i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length;
    unsigned int value;
    if (c < 0x80)
    {
        return 1;
    }
    else if (c >= 0xC2 && c <= 0xDF)
    {
        length = 2;
        value = c & 0x1F;
    }
    else if (c >= 0xE0 && c <= 0xEF)
    {
        length = 3;
        value = c & 0x0F;
    }
    else if (c >= 0xF0 && c <= 0xF4)
    {
        length = 4;
        value = c & 0x07;
    }
    else
    {
        return 0;
    }
    if (text.size() - i < length)
    {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k)
    {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
        {
            return 0;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if ((length == 3 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) ||
        (length == 4 && (value < 0x10000 || value > 0x10FFFF)))
    {
        return 0;
    }
    return length;
}

std::string NormalizeLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r')
        {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
            {
                ++i;
            }
        }
        else if (text[i] == '\n')
        {
            out += "\r\n";
        }
        else
        {
            out += text[i];
        }
    }
    return out;
}

std::size_t LongestLine(std::string_view crlfText)
{
    std::size_t longest = 0;
    std::size_t start = 0;
    while (start <= crlfText.size())
    {
        std::size_t end = crlfText.find("\r\n", start);
        if (end == std::string_view::npos)
        {
            end = crlfText.size();
        }
        longest = std::max(longest, end - start);
        start = end + 2;
    }
    return longest;
}

// Folds an ASCII header value before spaces so that its lines stay within
// kFoldAt where the words allow it; used is what the line already holds.
// Unfolding (dropping each CR LF) gives the value back unchanged.
std::string FoldAtSpaces(std::string_view value, std::size_t used)
{
    std::string out;
    std::size_t lineLength = used;
    std::size_t i = 0;
    while (i < value.size())
    {
        // The next chunk: the spaces before a word and the word itself.
        std::size_t end = value.find_first_not_of(' ', i);
        end = end == std::string_view::npos ? value.size() : value.find(' ', end);
        end = end == std::string_view::npos ? value.size() : end;
        const std::string_view chunk = value.substr(i, end - i);
        // A fold goes before a space, and never makes a line of spaces only.
        const bool hasWord = chunk.find_first_not_of(' ') != std::string_view::npos;
        if (lineLength + chunk.size() > kFoldAt && lineLength > 0 && chunk.front() == ' ' && hasWord)
        {
            out += "\r\n";
            lineLength = 0;
        }
        out += chunk;
        lineLength += chunk.size();
        i = end;
    }
    return out;
}

std::string EncodeSubject(std::string_view subject)
{
    const Charset charset = DetectCharset(subject);
    if (charset == Charset::Ascii)
    {
        return FoldAtSpaces(subject, std::strlen("Subject: "));
    }
    const std::string prefix = std::string("=?") + CharsetName(charset) + "?B?";
    std::string out;
    std::size_t i = 0;
    while (i < subject.size())
    {
        std::size_t end = i;
        if (charset == Charset::Utf8)
        {
            // Never split a character between two words.
            while (end < subject.size())
            {
                const std::size_t n = Utf8Length(subject, end);
                if (end + n - i > kEncodedWordBytes)
                {
                    break;
                }
                end += n;
            }
        }
        else
        {
            end = std::min(subject.size(), i + kEncodedWordBytes);
        }
        if (!out.empty())
        {
            out += "\r\n ";
        }
        out += prefix + Base64(subject.substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

} // namespace

Charset DetectCharset(std::string_view text)
{
    bool ascii = true;
    for (std::size_t i = 0; i < text.size();)
    {
        const std::size_t n = Utf8Length(text, i);
        if (n == 0)
        {
            return Charset::Windows1251;
        }
        ascii = ascii && n == 1;
        i += n;
    }
    return ascii ? Charset::Ascii : Charset::Utf8;
}

const char* CharsetName(Charset charset)
{
    switch (charset)
    {
    case Charset::Ascii:
        return "us-ascii";
    case Charset::Utf8:
        return "utf-8";
    case Charset::Windows1251:
        break;
    }
    return "windows-1251";
}

std::string Base64(std::string_view bytes)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        const unsigned int v = (static_cast<unsigned char>(bytes[i]) << 16) |
                               (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                               static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (i < bytes.size())
    {
        unsigned int v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
        {
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string MailDate(std::time_t when)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday % 7], utc.tm_mday,
                  kMonths[utc.tm_mon % 12], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::string IsoTime(std::time_t when)
{
    std::tm utc{};
    gmtime_r(&when, &utc);
    // Room for the widest int in every field, so no value is ever cut.
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::string ComposeMessage(const MailFields& fields)
{
    const std::string body = NormalizeLineEnds(fields.body);
    const Charset charset = DetectCharset(body);
    const bool plain = charset == Charset::Ascii && LongestLine(body) <= kMaxLine;

    std::string out;
    out.reserve(body.size() * 4 / 3 + 512);
    out += "Date: " + MailDate(fields.date) + "\r\n";
    out += "From: " + fields.from + "\r\n";
    out += "To: " + fields.to + "\r\n";
    if (!fields.subject.empty())
    {
        out += "Subject: " + EncodeSubject(fields.subject) + "\r\n";
    }
    out += "Message-ID: " + fields.messageId + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += std::string("Content-Type: text/plain; charset=") + CharsetName(charset) + "\r\n";
    out += std::string("Content-Transfer-Encoding: ") + (plain ? "7bit" : "base64") + "\r\n";
    out += "\r\n";
    if (plain)
    {
        out += body;
        if (!body.empty() && !body.ends_with("\r\n"))
        {
            out += "\r\n";
        }
    }
    else
    {
        const std::string encoded = Base64(body);
        for (std::size_t i = 0; i < encoded.size(); i += 76)
        {
            out += encoded.substr(i, 76) + "\r\n";
        }
    }
    return out;
}

std::string EscapeSmsText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c)
        {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20 || c == 0x7F)
            {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            }
            else
            {
                out += ch;
            }
        }
    }
    return out;
}

} // namespace mmail
