// Code page 1251 text for the code page 866 console.

#include "kerbo/Assert.h"

#include <ravek/text.h>

#include <cstdint>
#include <string>

namespace
{

// The 1251 letters that 866 has no place for; their Latin spelling
// depends on whether they begin a word.
const char* Transliteration(unsigned char byte, bool wordStart)
{
    switch (byte)
    {
    case 0xA5:
        return "G";
    case 0xB4:
        return "g";
    case 0xB2:
        return "I";
    case 0xB3:
        return "i";
    case 0xAA:
        return wordStart ? "Ye" : "Ie";
    case 0xBA:
        return wordStart ? "ye" : "ie";
    case 0xAF:
        return wordStart ? "Yi" : "I";
    case 0xBF:
        return wordStart ? "yi" : "i";
    default:
        return nullptr;
    }
}

unsigned char ToOem(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte == 0xA8)
        return 0xF0;
    if (byte == 0xB8)
        return 0xF1;
    if (byte >= 0xC0 && byte <= 0xEF)
        return static_cast<unsigned char>(byte - 0x40);
    if (byte >= 0xF0)
        return static_cast<unsigned char>(byte - 0x10);
    return '~';
}

} // namespace

extern "C"
{

    bool MCharToOemForTranslate(const char* lpszSrc, unsigned sourceLength, char* lpszDst, int out_size)
    {
        KERBO_ASSERT(out_size > 0);
        KERBO_ASSERT(lpszSrc != lpszDst);
        const bool distinct = lpszSrc != lpszDst;
        // Without room for even the terminator nothing is written: a size
        // below 1 bounds nothing.
        if (!lpszDst || out_size < 1)
            return distinct;
        if (sourceLength == 0 || !lpszSrc)
        {
            lpszDst[0] = '\0';
            return distinct;
        }
        // Converting in place would overwrite bytes not yet read: work from a
        // copy whenever the buffers may meet.
        std::string copy;
        const char* source = lpszSrc;
        const auto sourceBegin = reinterpret_cast<std::uintptr_t>(lpszSrc);
        const auto targetBegin = reinterpret_cast<std::uintptr_t>(lpszDst);
        if (sourceBegin < targetBegin + static_cast<std::uintptr_t>(out_size) &&
            targetBegin < sourceBegin + sourceLength)
        {
            copy.assign(lpszSrc, sourceLength);
            source = copy.data();
        }

        const std::size_t limit = out_size > 2 ? static_cast<std::size_t>(out_size) - 2 : 0;
        std::size_t written = 0;
        for (unsigned i = 0; i < sourceLength && written < limit; ++i)
        {
            const auto byte = static_cast<unsigned char>(source[i]);
            const bool wordStart = i == 0 || source[i - 1] == ' ';
            if (const char* latin = Transliteration(byte, wordStart))
            {
                for (const char* c = latin; *c; ++c)
                    lpszDst[written++] = *c;
            }
            else
            {
                lpszDst[written++] = static_cast<char>(byte);
            }
        }
        lpszDst[written] = '\0';

        for (char* c = lpszDst; *c; ++c)
            *c = static_cast<char>(ToOem(static_cast<unsigned char>(*c)));
        return true;
    }

} // extern "C"
