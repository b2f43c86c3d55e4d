// Case of code page 1251 letters, shared by the controls (ES_UPPERCASE,
// sorted lists) and the text calls (CharUpperA, lstrcmpiA).
#pragma once

#include <cstddef>

namespace win32ui::internal
{

unsigned char Upper1251(unsigned char c);
unsigned char Lower1251(unsigned char c);

// The one collation of the system (the README's "Text and collation"):
// the primary weight of a byte, equal for the two cases of a letter. Other
// bytes (punctuation, symbols, controls) weigh least, in byte order, then
// the digits, the Latin letters and the Cyrillic letters in alphabet order
// (yo right after ie, the letters of the other Cyrillic alphabets right
// after the Russian letter they follow).
unsigned short CollationWeight1251(unsigned char c);
// True for a letter or a digit of code page 1251.
bool IsAlphaNumeric1251(unsigned char c);
// -1, 0 or 1 as a sorts before, with or after b: primary weights first,
// then (unless ignoreCase) the first difference of case, lower before
// upper. ignoreSymbols skips the bytes that are neither letters nor digits.
int Compare1251(const char* a, std::size_t lengthA, const char* b, std::size_t lengthB, bool ignoreCase,
                bool ignoreSymbols);

} // namespace win32ui::internal
