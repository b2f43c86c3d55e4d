// The library's message texts by id, in the calling thread's language, and
// that language itself (the thread locale of the Win32 layer, which Linux
// lacks: kept per thread here).
#pragma once

#include <string>

namespace parlink
{

constexpr unsigned LANG_ENGLISH_US = 1033;
constexpr unsigned LANG_RUSSIAN = 1049;

enum MessageId : unsigned
{
    IDS_CANT_CREATE_SOCKET = 101,
    IDS_CONNECT_FAILED = 102,
    IDS_NOT_ESTABLISHED = 103,
    IDS_PARSE_ERROR = 104,
    IDS_ENCRYPTION_ERROR = 105,
    IDS_UNDEFINED_PARSE_ERROR = 106,
    IDS_CANT_FIND_ADDRESS = 107,
    IDS_PROVIDER_NOT_AVAILABLE = 108,
};

// The calling thread's language; 1049 until the thread sets one.
void SetThreadLocale(unsigned language);
unsigned GetThreadLocale();

// The text with the given id in the given language (0: the thread's), else
// in any language it exists in; in the one-byte Cyrillic code page, at most
// 1022 characters; empty when there is no such text.
std::string LoadResourseString(unsigned id, unsigned language = 0);

} // namespace parlink
