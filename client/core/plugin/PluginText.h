// Texts of the client core's own string table, in the calling thread's
// language, and the C-style formatting the texts are written for.
#pragma once

#include <string>

namespace velcore
{
// The text with that id of this library's string table; empty when absent.
std::string CoreText(unsigned id);
// printf-style formatting into a string, cut to at most limit characters.
std::string FormatText(std::size_t limit, const char* format, ...) __attribute__((format(printf, 2, 3)));
} // namespace velcore
