/* The process's one last error (code and text), kept here because every
   library of a process links this one, while each shared library carries
   its own copy of the base library's Win32-style layer: a code one library
   sets must be what another one's GetLastError reads. Safe from any thread;
   the text is copied in and out under a lock. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sets the code and a copy of the text (null reads as empty). */
void ravek_set_last_error(uint32_t code, const char* text);
/* The code last set, 0 before any. */
uint32_t ravek_last_error_code(void);
/* Copies the text into buffer (size bytes, always terminated when size is
   not 0) and answers its full length, so a caller can ask again with room. */
size_t ravek_last_error_text(char* buffer, size_t size);

#ifdef __cplusplus
}
#endif
