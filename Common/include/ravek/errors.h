#pragma once
// Reporting a failure with its source place.
//
// The raise calls throw the library's error: an exception derived from
// std::exception whose what() is the formatted text (for the OS and socket
// forms with the place and the system's description of errno added). The
// OS error records write one errors-log record of kind "O" or "S" with the
// place, the text and the system's description of errno.
//
// The forms without _ex take the place that the calling thread last set
// with place(__FILE__, __LINE__); the place is per thread.

#include <ravek/events.h>

#define RAVEK_NORETURN __attribute__((noreturn))

extern "C"
{

    // Stores the calling thread's place (the first 300 characters of file) and
    // returns the stored name. errno is the same afterwards.
    RAVEK_API const char* place(const char* file, int line);

    RAVEK_API RAVEK_NORETURN void rvraise(const char* format, ...) RAVEK_PRINTF(1, 2);
    RAVEK_API RAVEK_NORETURN void rvraise_ex(const char* file, int line, const char* format, ...) RAVEK_PRINTF(3, 4);
    // With an error code; a null format gives an empty text.
    RAVEK_API RAVEK_NORETURN void rvraisec(int code, const char* format, ...) RAVEK_PRINTF(2, 3);
    RAVEK_API RAVEK_NORETURN void rvraisec_ex(const char* file, int line, int code, const char* format, ...)
        RAVEK_PRINTF(4, 5);
    // "(<file> at <line>): <text> OS error description is '<errno text>'."
    RAVEK_API RAVEK_NORETURN void rvraiseos(const char* format, ...) RAVEK_PRINTF(1, 2);
    RAVEK_API RAVEK_NORETURN void rvraiseos_ex(const char* file, int line, const char* format, ...) RAVEK_PRINTF(3, 4);
    // "(<file> at <line>): <text> <socket error text>."
    RAVEK_API RAVEK_NORETURN void rvraisesoc(const char* format, ...) RAVEK_PRINTF(1, 2);
    RAVEK_API RAVEK_NORETURN void rvraisesoc_ex(const char* file, int line, const char* format, ...) RAVEK_PRINTF(3, 4);

    RAVEK_API void oserrori(const char* format, ...) RAVEK_PRINTF(1, 2);
    RAVEK_API void oserrori_ex(const char* file, int line, const char* format, ...) RAVEK_PRINTF(3, 4);
    RAVEK_API void socerrori(const char* format, ...) RAVEK_PRINTF(1, 2);
    RAVEK_API void socerrori_ex(const char* file, int line, const char* format, ...) RAVEK_PRINTF(3, 4);

} // extern "C"
