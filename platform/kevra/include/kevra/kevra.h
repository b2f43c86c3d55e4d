/*
 * kevra: the password store (libkevra.so.3).
 *
 * Passwords that belong to entries of the settings files are not written
 * into those files; the programs ask this store for them. The store keeps
 * its entries in a file of its own, named by the environment variable
 * KEVRA_ENTRIES_FILE; the file format is described in
 * platform/kevra/README.md.
 *
 * Contracts shared by both calls:
 * - Any thread may call at any time. The last error (fn_1) is kept per
 *   thread, so lookups on different threads never see each other's errors.
 * - The entries file is read afresh by every lookup; nothing of it is kept in
 *   memory after the call returns (the read bytes are wiped).
 * - The store never writes anything to standard output, standard error or a
 *   log, and no error text it produces contains a password or a line of the
 *   entries file.
 */
#ifndef KEVRA_KEVRA_H
#define KEVRA_KEVRA_H

#ifdef __cplusplus
extern "C"
{
#endif

#if defined(__GNUC__)
#define KEVRA_EXPORT __attribute__((visibility("default")))
#else
#define KEVRA_EXPORT
#endif

/* The file name the system loads, which is also the library's SONAME. */
#define KEVRA_LIBRARY_FILE "libkevra.so.3"

/* Environment variable naming the entries file. */
#define KEVRA_ENTRIES_ENV "KEVRA_ENTRIES_FILE"

/* Size of the password buffer and of the error text buffer callers pass. */
#define KEVRA_PASSWORD_BUFFER_SIZE 1024u
#define KEVRA_ERROR_TEXT_SIZE 1025u

/* Results of fn_4. */
#define KEVRA_NO_ANSWER 0       /* no password; fn_1 tells why              */
#define KEVRA_ANSWER_FOR_FILE 1 /* entry bound to this very settings file   */
#define KEVRA_ANSWER_ANY_FILE 2 /* entry for any settings file ("*")        */

/* Error codes of fn_1 (with the extended code each one carries). */
#define KEVRA_OK 0                   /* the last lookup succeeded                */
#define KEVRA_ERROR_NOT_CONFIGURED 1 /* KEVRA_ENTRIES_FILE unset or empty       */
#define KEVRA_ERROR_CANNOT_READ 2    /* entries file cannot be read; ext = errno */
#define KEVRA_ERROR_UNSAFE_FILE                                                                                        \
    3 /* refused: not a regular file, foreign                                                                          \
         owner or too open; ext = its mode bits   */
#define KEVRA_ERROR_MALFORMED                                                                                          \
    4                                  /* bad line or file too large; ext = line                                       \
                                          number (0 for the size)                  */
#define KEVRA_ERROR_BAD_ARGUMENT 5     /* null or empty argument                   */
#define KEVRA_ERROR_BUFFER_TOO_SMALL 6 /* the password does not fit the buffer  */
#define KEVRA_ERROR_NO_ENTRY                                                                                           \
    8 /* the store holds no entry for the                                                                              \
         arguments                                */

    /*
     * fn_4: looks up the password of one settings entry.
     *
     *   application   the program's file name without its folder, or a fixed
     *                 application key; compared without regard to ASCII case
     *   entry         the entry name, "<section>.<key>" or a fixed entry key;
     *                 compared without regard to ASCII case
     *   settingsFile  path of the settings file the entry belongs to; may be null
     *                 (then only entries for any settings file match)
     *   section, key  the settings entry's section and key; accepted for the
     *                 caller's records and not used to match (entry names them)
     *   buffer        receives the password: *size bytes, followed by a zero byte
     *                 when there is room for one
     *   size          in: the buffer's size; out: the password's length in bytes
     *
     * Returns KEVRA_ANSWER_FOR_FILE or KEVRA_ANSWER_ANY_FILE with the password, or
     * KEVRA_NO_ANSWER with buffer and *size untouched and the thread's last error
     * set. A successful lookup sets the thread's last error to KEVRA_OK.
     */
    KEVRA_EXPORT int fn_4(const char* application, const char* entry, const char* settingsFile, const char* section,
                          const char* key, char* buffer, unsigned int* size);

    /*
     * fn_1: the calling thread's last error.
     *
     * Writes the extended code through extended (when not null) and the error
     * text, zero-terminated and cut to textSize - 1 bytes, into text (when not
     * null and textSize > 0). Returns the error code (KEVRA_OK after a
     * successful lookup or before any lookup on this thread).
     */
    KEVRA_EXPORT unsigned int fn_1(unsigned int* extended, char* text, unsigned int textSize);

    /* Function types for callers that resolve the calls by name. */
    typedef int (*kevra_fn_4)(const char*, const char*, const char*, const char*, const char*, char*, unsigned int*);
    typedef unsigned int (*kevra_fn_1)(unsigned int*, char*, unsigned int);

#ifdef __cplusplus
}
#endif

#endif /* KEVRA_KEVRA_H */
