/*
 * mmail: the mail and SMS transport (libmmail.so).
 *
 * The administration server loads this library by file name and resolves
 * its one call, MMLSend_Ex3, by name. On this platform the transport
 * delivers into a spool folder instead of talking to a mail server: the
 * server argument (the [mail] Server setting) names that folder.
 *
 *   <spool>/new/<unique name>   one RFC 5322 message file per e-mail, written
 *                               under <spool>/tmp/ and renamed into new/, so
 *                               a reader never sees a half-written message
 *                               (the Maildir layout: any mail reader opens it)
 *   <spool>/sms.txt             one line per SMS, appended in one write
 *
 * A recipient that is a telephone number goes out as an SMS, any other as
 * an e-mail. Layouts, checks and limits: platform/mmail/README.md.
 *
 * Contracts:
 * - Any thread may call; concurrent calls never mix their messages.
 * - Port, user and password are accepted and not used by the spool
 *   transport; the password is never written anywhere: not into a spool
 *   file, an error text, standard output or standard error.
 * - The library writes no log and nothing to standard output or standard
 *   error.
 */
#ifndef MMAIL_MMAIL_H
#define MMAIL_MMAIL_H

#ifdef __cplusplus
extern "C"
{
#endif

#if defined(__GNUC__)
#define MMAIL_EXPORT __attribute__((visibility("default")))
#else
#define MMAIL_EXPORT
#endif

/* The file name the server loads. */
#define MMAIL_LIBRARY_FILE "libmmail.so"

/* Results of MMLSend_Ex3: non-zero is success. */
#define MMAIL_SENT 1
#define MMAIL_FAILED 0

/* Size of the error buffer callers pass. */
#define MMAIL_ERROR_TEXT_SIZE 1024u

/* Names inside the spool folder. */
#define MMAIL_SPOOL_TMP "tmp"
#define MMAIL_SPOOL_NEW "new"
#define MMAIL_SPOOL_CUR "cur"
#define MMAIL_SMS_FILE "sms.txt"

    /*
     * MMLSend_Ex3: sends one message.
     *
     *   server      the spool folder (an existing folder; relative paths count
     *               from the working folder)
     *   port, user, password
     *               the mail account; not used by the spool transport
     *   from        the sender's address (required for e-mail)
     *   to          an e-mail address, or a telephone number for an SMS
     *   reserved1, reserved2
     *               must be null or empty
     *   subject     the subject of an e-mail (null for none); not sent by SMS
     *   body        the text (null for none)
     *   error, errorSize
     *               on failure receives a zero-terminated reason, cut to
     *               errorSize - 1 bytes; on success an empty text
     *
     * Returns MMAIL_SENT when the message was delivered into the spool, else
     * MMAIL_FAILED with the reason in error and nothing delivered.
     */
    MMAIL_EXPORT int MMLSend_Ex3(const char* server, unsigned short port, const char* user, const char* password,
                                 const char* from, const char* to, const char* reserved1, const char* reserved2,
                                 const char* subject, const char* body, char* error, unsigned int errorSize);

    typedef int (*mmail_MMLSend_Ex3)(const char*, unsigned short, const char*, const char*, const char*, const char*,
                                     const char*, const char*, const char*, const char*, char*, unsigned int);

#ifdef __cplusplus
}
#endif

#endif /* MMAIL_MMAIL_H */
