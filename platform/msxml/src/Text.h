// Text conversions of the document surface: the client's code page 1251,
// the interfaces' UTF-16 and the document's UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "msxml/Automation.h"

namespace msxml
{

// Exact for every byte: a byte the code page leaves undefined (0x98) becomes
// the C1 control of the same number.
std::u16string Cp1251ToUtf16(std::string_view text);
// A character code page 1251 cannot show becomes '?'.
std::string Utf16ToCp1251(std::u16string_view text);
// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// A malformed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// The text of a BSTR (null is the empty text).
std::u16string_view View(BSTR text);
// A new BSTR (the caller frees it).
BSTR NewBstr(std::u16string_view text);
BSTR NewBstrFromUtf8(std::string_view text);
std::string BstrToUtf8(BSTR text);
// ASCII text (messages of our own) as UTF-16.
std::u16string Ascii(std::string_view text);

// True when every character may stand in XML 1.0 text: tab, line feed,
// carriage return, U+0020-U+D7FF, U+E000-U+FFFD and the supplementary
// planes (a well-formed surrogate pair).
bool IsXmlText(std::u16string_view text);

} // namespace msxml
