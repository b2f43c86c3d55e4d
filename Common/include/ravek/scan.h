#pragma once
// Delimited field scanner for settings values such as "events.log,7".
//
// A conversion is "%", an optional width, an optional ".precision", a type
// letter and the delimiter that ends the field: the character right after
// the letter (none when the format ends there or the next conversion
// follows at once). Types: c/C one character, s/S text, d 32-bit integer,
// h 16-bit integer, f double. Each conversion takes the next pointer
// argument; a null pointer skips the conversion without consuming input.
// Literal text outside conversions is skipped, not matched. Blanks before
// a delimited field are dropped. A missing delimiter ends the scan after
// its field. An "s" field longer than a given width is copied as exactly
// width characters without a terminator; otherwise the text buffer must
// hold the whole field and its terminator.

#include <ravek/events.h>

extern "C"
{

    // Works on copies of input and format. 0 when the scan ran (also when it
    // stopped early), 1 when it failed (no memory for the copies).
    RAVEK_API int pcsscanf(const char* input, const char* format, ...);

    // Works on input in place: blanks before delimited fields are removed from
    // it for good; delimiters are restored. Returns input; failures are silent.
    RAVEK_API char* pcsscanft(char* input, const char* format, ...);

} // extern "C"
