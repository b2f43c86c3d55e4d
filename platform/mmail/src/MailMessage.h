// The texts the transport writes: an RFC 5322 message for an e-mail, one
// spool line for an SMS.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace mmail
{

// Character set of a text: plain ASCII, UTF-8, or else the system's
// one-byte Cyrillic code page.
enum class Charset
{
    Ascii,
    Utf8,
    Windows1251
};
Charset DetectCharset(std::string_view text);
const char* CharsetName(Charset charset);

std::string Base64(std::string_view bytes);

// "Thu, 18 Dec 2025 10:00:00 +0000", independent of the process's locale.
std::string MailDate(std::time_t when);
// "2025-12-18T10:00:00Z".
std::string IsoTime(std::time_t when);

struct MailFields
{
    std::string from;      // checked address
    std::string to;        // checked address
    std::string subject;   // no CR, LF or other control bytes but tab
    std::string body;      // any bytes; line ends of any kind
    std::string messageId; // "<...@...>"
    std::time_t date = 0;
};

// The whole message: headers, an empty line and the body, every line ended
// by CR LF and none longer than 998 bytes. Non-ASCII subjects become encoded
// words; a body that is not short-lined ASCII goes base64 with its charset.
std::string ComposeMessage(const MailFields& fields);

// The SMS text on one line: '\' as "\\", tab as "\t", LF as "\n", CR as
// "\r" and other control bytes as "\xHH".
std::string EscapeSmsText(std::string_view text);

} // namespace mmail
