#pragma once
// Cyrillic text for text consoles.

#include <ravek/events.h>

extern "C"
{

    // Converts sourceLength bytes of Windows code page 1251 text into code page
    // 866 in target (targetSize bytes, terminator included), writing the
    // Ukrainian letters that 866 lacks in Latin letters first. A text that does
    // not fit is cut. source and target should differ (an overlapping call is
    // reported and still converts correctly). True; with sourceLength 0 or
    // targetSize below 1 nothing is converted and the answer is whether source
    // and target differ (target, when it has room, becomes empty).
    RAVEK_API bool MCharToOemForTranslate(const char* source, unsigned sourceLength, char* target, int targetSize);

} // extern "C"
