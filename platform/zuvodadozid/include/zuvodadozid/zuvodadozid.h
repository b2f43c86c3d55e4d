/*
 * zuvodadozid: the control and notification library (zuvodadozid.so).
 *
 * The events library loads this file by name and hands it extended error
 * notices and messages through SendInfo. This library is the receiver: it
 * appends every record it accepts, byte for byte, to the file named by the
 * environment variable ZUVODADOZID_RECORD_FILE, where operators and tests
 * read them. The recording file's layout is in platform/zuvodadozid/README.md.
 *
 * Contracts:
 * - Any thread may call SendInfo, also from inside a signal handler (the
 *   crash handler sends its notice from there): the call allocates nothing,
 *   takes no lock and uses only open, write and close. errno is left as the
 *   caller had it.
 * - Each record is appended with a single write on a file opened for
 *   appending, so records of concurrent callers, threads or processes, never
 *   interleave.
 * - The library writes nothing else anywhere: no standard output, no
 *   standard error, no log.
 */
#ifndef ZUVODADOZID_ZUVODADOZID_H
#define ZUVODADOZID_ZUVODADOZID_H

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

#if defined(__GNUC__)
#define ZUVODADOZID_EXPORT __attribute__((visibility("default")))
#else
#define ZUVODADOZID_EXPORT
#endif

/* The file name the events library loads. */
#define ZUVODADOZID_LIBRARY_FILE "zuvodadozid.so"

/* Environment variable naming the recording file. */
#define ZUVODADOZID_RECORD_ENV "ZUVODADOZID_RECORD_FILE"

/* Message types and the size of the record each one carries. */
#define ZUVODADOZID_TYPE_MESSAGE 17 /* message: level, text, flag     */
#define ZUVODADOZID_MESSAGE_SIZE 904u
#define ZUVODADOZID_TYPE_ERROR_NOTICE 34 /* extended error notice          */
#define ZUVODADOZID_ERROR_NOTICE_SIZE 920u

/* Results of SendInfo. */
#define ZUVODADOZID_RECORDED 0      /* appended to the recording file       */
#define ZUVODADOZID_NOT_RECORDING 1 /* accepted; no recording file is named */
#define ZUVODADOZID_REFUSED (-1)    /* unknown type or no record            */
#define ZUVODADOZID_WRITE_FAILED                                                                                       \
    (-2) /* the recording file could not be                                                                            \
            opened or written                    */

/* Each record in the recording file starts with this 16-byte header
 * (integers little-endian), followed by the record's bytes. */
#define ZUVODADOZID_ENTRY_MAGIC "ZVD1"
#define ZUVODADOZID_ENTRY_HEADER_SIZE 16u

    /*
     * SendInfo: receives one record.
     *
     *   source  the sender's first argument (an origin code; 0 for messages)
     *   type    ZUVODADOZID_TYPE_MESSAGE or ZUVODADOZID_TYPE_ERROR_NOTICE, which
     *           fixes how many bytes record points to
     *   record  the record; read during the call only
     *
     * Returns one of the ZUVODADOZID_ results above.
     */
    ZUVODADOZID_EXPORT int32_t SendInfo(int32_t source, int32_t type, const void* record);

    typedef int32_t (*zuvodadozid_SendInfo)(int32_t, int32_t, const void*);

#ifdef __cplusplus
}
#endif

#endif /* ZUVODADOZID_ZUVODADOZID_H */
