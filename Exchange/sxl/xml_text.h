// Text of the callers into the text of the package.
//
// Callers of the writer hold their texts in windows-1251 and unescaped; the
// package needs UTF-8 with the XML specials escaped. Every text that reaches
// a part (cell texts, sheet titles, header and footer texts, application
// name, creator, creation time) goes through one of these calls exactly
// once, so a caller can never break the XML of a part with its data.
//
// All calls are pure functions of their arguments and may be used from any
// thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sxl
{

// The Unicode code point of a windows-1251 byte. The one unassigned byte
// (0x98) gives U+FFFD, the replacement character.
char32_t cp1251_code_point(unsigned char byte);

// Appends `text` (windows-1251) to `out` as UTF-8 with &, <, > and the double
// quote escaped, so the result is good both as element text and as an
// attribute value. Control characters other than tab, line feed and carriage
// return cannot appear in XML 1.0 and are dropped.
void append_xml_text(std::string& out, std::string_view text);
std::string xml_text(std::string_view text);

// Cell texts, which readers unescape with the spreadsheet's own rule: like
// append_xml_text, but every control character except tab and line feed is
// kept as "_xHHHH_" (a carriage return would otherwise become a line feed in
// any XML parser), and a literal "_xHHHH_" already in the text keeps its
// meaning by writing its underscore as "_x005F_".
void append_cell_text(std::string& out, std::string_view text);
// Exactly the number of bytes append_cell_text appends for `text`.
std::size_t cell_text_length(std::string_view text);
// True when the text starts or ends with white space, which XML readers
// drop unless the element asks to preserve it.
bool cell_text_needs_preserve(std::string_view text);

// Sheet titles. Readers refuse a workbook whose titles are longer than 31
// characters, contain one of \ / ? * [ ] : or a control character, start or
// end with an apostrophe, or repeat another title in another letter case.
bool valid_sheet_title(std::string_view title);
// The form under which a title is unique: windows-1251 letters folded to
// lower case (Latin and Cyrillic alike).
std::string title_key(std::string_view title);

} // namespace sxl
