/* The certificate-provider call set (CPAPI_): certificate files, file
 * certificate stores and signature checks, as the main database module
 * calls them. A provider library exports these calls with C linkage; the
 * module looks them up by name after loading the library.
 *
 * Ownership: texts a call hands out (the out parameters of
 * CPAPI_GetCertificateInfo and CPAPI_VerifyFileSignatureEx) belong to the
 * library and go back through CPAPI_FreeMemory; the texts of a certificate
 * record filled by CPAPI_GetCertificateInfoEx go back through
 * CPAPI_FreeCertificateInfo. The record a callback receives, and its texts,
 * live only during that callback.
 *
 * Error texts: every call that takes an error buffer writes a
 * zero-terminated text of at most size - 1 bytes into it, or leaves its
 * first byte 0 when there is nothing to say.
 *
 * Threads: every call may be made from any thread. The verify mode set by
 * CPAPI_SetCertificateVerifyMode belongs to the calling thread.
 */
#ifndef CPAPI_CPAPI_H
#define CPAPI_CPAPI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

/* Tag of a CPAPI_SIGNER_INFO and of a CPAPI_CERT_INFO of this layout. */
#define CPAPI_SIGNER_INFO_TAG 0x18102004u
#define CPAPI_CERT_INFO_TAG 0x160769u

/* Size of each text field of CPAPI_SIGNER_INFO (at most 1023 characters
 * and the terminating zero). */
#define CPAPI_SIGNER_FIELD_SIZE 1024

/* CPAPI_IsCertFieldsEqual kinds. */
#define CPAPI_FIELD_NAME 0
#define CPAPI_FIELD_SERIAL 1

/* Results of the verify calls besides 0 (signature valid). */
#define CPAPI_VERIFY_CANNOT_READ 1     /* data or certificate file unreadable */
#define CPAPI_VERIFY_BAD_FORMAT 2      /* the data file holds no signed message */
#define CPAPI_VERIFY_NO_SIGNER_CERT 4  /* the signer's certificate is not at hand */
#define CPAPI_VERIFY_BAD_SIGNATURE 5   /* the signature does not match the data */
#define CPAPI_VERIFY_SIGNER_MISMATCH 6 /* the signer is not the expected one */
#define CPAPI_VERIFY_CERT_NOT_VALID 7  /* strict mode: certificate outside its validity */

    /* A point in time as 100-nanosecond ticks since 1601-01-01 UTC, low word
     * first. */
    typedef struct CPAPI_FILETIME
    {
        uint32_t low;
        uint32_t high;
    } CPAPI_FILETIME;

    /* The identity of one certificate (3076 bytes). */
    typedef struct CPAPI_SIGNER_INFO
    {
        uint32_t tag; /* CPAPI_SIGNER_INFO_TAG */
        char issuer[CPAPI_SIGNER_FIELD_SIZE];
        char subject[CPAPI_SIGNER_FIELD_SIZE];
        char serialNumber[CPAPI_SIGNER_FIELD_SIZE];
    } CPAPI_SIGNER_INFO;

    /* The description of one certificate (96 bytes). Texts: serial number as
     * upper-case hexadecimal digits, names as one-line distinguished names
     * (UTF-8), algorithms by their long names. */
    typedef struct CPAPI_CERT_INFO
    {
        uint32_t tag; /* CPAPI_CERT_INFO_TAG */
        uint32_t reserved0;
        const char* serialNumber;
        unsigned char reserved1[16];
        const char* issuer;
        unsigned char reserved2[16];
        const char* subject;
        const char* signatureAlgorithm;
        const char* keyAlgorithm;
        CPAPI_FILETIME validFrom;
        CPAPI_FILETIME validTo;
    } CPAPI_CERT_INFO;

    /* Called once per certificate of an enumeration; 0 stops it. */
    typedef int (*CPAPI_CERTIFICATE_CALLBACK)(const CPAPI_CERT_INFO* certificate);
    /* Called once per certificate of a file being added to a store, with *add
     * at 0: setting it to non-zero adds that certificate; 0 stops the add
     * (nothing is written then). */
    typedef int (*CPAPI_ADD_CALLBACK)(const CPAPI_CERT_INFO* certificate, int* add);

    /* Prepares the library; the language id (1033, 1049) chooses the language
     * of the library's texts where it has both. Not 0 when ready. The
     * integer arguments are reserved (the module passes 1, 1, 0, 2, 0, 0 and
     * 0, 0, 0, 0). */
    typedef int (*CPAPI_InitializeLib_t)(uint16_t languageId, int reserved1, int reserved2, int reserved3,
                                         int reserved4, int reserved5, int reserved6, const char* settingsFile,
                                         int reserved7, int reserved8, int reserved9, int reserved10, char* error,
                                         int errorSize);
    typedef void (*CPAPI_UninitializeLib_t)(void* reserved1, void* reserved2, void* reserved3, void* reserved4);

    /* Every certificate of a certificate file or store file (PEM, any number
     * of certificates; or one DER certificate) to the callback. The number of
     * certificates seen, or -1 with an error text. An empty file has none. */
    typedef int (*CPAPI_EnumerateCertificatesInFile_t)(const char* file, CPAPI_CERTIFICATE_CALLBACK callback,
                                                       char* error, int errorSize);
    /* Adds the certificates of file that the callback accepts to the store
     * file (created when missing). The store file is replaced as a whole, so a
     * failure leaves it as it was; the error text tells of a failure. A
     * certificate already in the store is not stored twice. */
    typedef void (*CPAPI_AddCertificatesFromFileToFileStore_t)(const char* file, const char* store,
                                                               CPAPI_ADD_CALLBACK callback, char* error, int errorSize);
    /* Removes from the store file every certificate of that identity (fields
     * compared as CPAPI_IsCertFieldsEqual does); an error text when there is
     * none or the store cannot be rewritten (it is then left as it was). */
    typedef void (*CPAPI_DeleteCertificateFromFileStore_t)(const char* store, const CPAPI_SIGNER_INFO* certificate,
                                                           char* error, int errorSize);
    /* Not 0 when the two texts name the same serial number (kind 1: hex digits
     * compared without regard to case, separators and leading zeros) or the
     * same name (kind 0: texts equal after trimming blanks). */
    typedef int (*CPAPI_IsCertFieldsEqual_t)(int kind, const char* first, const char* second);
    /* The verify mode of the calling thread's next CPAPI_VerifyFileSignature:
     * 0 strict (the signer's certificate must be within its validity), not 0
     * light (the signature alone). 0 on failure. */
    typedef int (*CPAPI_SetCertificateVerifyMode_t)(unsigned char light, char* error, int errorSize);
    /* Checks the signed message of dataFile (CMS, PEM or DER, the data inside)
     * with the signer's certificate from certificateFile when given, else from
     * the message. A non-empty field of signer must match the signer's
     * certificate. 0 when valid, else a CPAPI_VERIFY_ code with a text. */
    typedef int (*CPAPI_VerifyFileSignature_t)(const char* dataFile, const char* certificateFile,
                                               const CPAPI_SIGNER_INFO* signer, char* error, int errorSize);
    /* As CPAPI_VerifyFileSignature with the mode given; certificatePath is the
     * signer's certificate file or, when no such file exists, a path in a
     * folder of certificates that is searched for the signer. On 0 the
     * signer's serial number, subject and issuer are handed out (free them
     * with CPAPI_FreeMemory); otherwise the outputs stay null. */
    typedef int (*CPAPI_VerifyFileSignatureEx_t)(const char* dataFile, const char* certificatePath, unsigned char light,
                                                 char** serialNumber, char** subject, char** issuer, char* error,
                                                 int errorSize);
    /* Frees texts the library handed out; null pointers are skipped. */
    typedef void (*CPAPI_FreeMemory_t)(void* text, void* more1, void* more2, void* more3, void* more4, void* more5,
                                       void* more6);
    /* Issuer, subject, serial number, signature algorithm and key algorithm of
     * the first certificate of the file, handed out (CPAPI_FreeMemory). Not 0
     * on success; null pointers among the outputs are not filled. */
    typedef int (*CPAPI_GetCertificateInfo_t)(const char* certificateFile, char** issuer, char** subject,
                                              char** serialNumber, char** signatureAlgorithm, char** keyAlgorithm,
                                              char* error, int errorSize);
    /* Fills the record (whose tag the caller set) from the first certificate
     * of the file. Not 0 on success. */
    typedef int (*CPAPI_GetCertificateInfoEx_t)(const char* certificateFile, CPAPI_CERT_INFO* certificate, char* error,
                                                int errorSize);
    /* Frees the texts of a record filled by CPAPI_GetCertificateInfoEx and
     * clears them. Not 0 on success. */
    typedef int (*CPAPI_FreeCertificateInfo_t)(CPAPI_CERT_INFO* certificate, char* error, int errorSize);

#ifdef __cplusplus
}
#endif

#endif
