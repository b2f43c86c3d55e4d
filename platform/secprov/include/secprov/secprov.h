/*
 * secprov: the security-provider dispatcher (libsecprov.so).
 *
 * The server and the client connection library load this library by file
 * name and resolve the CPDAPI_ functions below by name. The dispatcher
 * offers connection providers: it makes contexts, runs their handshake one
 * step at a time over opaque tokens that the caller carries on its own wire,
 * and encrypts and decrypts payloads once the handshake has completed.
 *
 * Providers:
 *   1  "Mrypto32"                    key proof over X25519 + AES-256-GCM
 *   13 "MultiPurpose_SSPI_Provider"  reported unsupported on this platform
 *   14 "OpenSSL_Provider"            TLS 1.3, log-on record inside the channel
 *
 * Conventions shared by every call:
 * - Error reporting: calls that take (char* err, uint32_t errSize) write a
 *   zero-terminated text into err (cut to errSize - 1 bytes) and leave it
 *   empty on success. A non-empty text always means failure. err may be null
 *   when errSize is 0.
 * - Memory: every buffer the dispatcher hands out (handshake output,
 *   encryption and decryption output) is dispatcher memory. Give it back with
 *   CPDAPI_FreeMemory; the dispatcher wipes it before releasing it.
 *   A handshake output additionally stays owned by its context: it is valid
 *   until the caller frees it, the next CPDAPI_HandShake on the same context,
 *   or CPDAPI_FreeCryptoContext, whichever comes first; the dispatcher
 *   releases it itself in the last two cases, so a caller that never frees
 *   it leaks nothing.
 * - Threads: any thread may call any function. Calls on one context are
 *   serialised inside the dispatcher; callbacks run synchronously on the
 *   thread that called CPDAPI_HandShake or CPDAPI_NewCryptoContext, never
 *   later and never on another thread.
 * - The dispatcher never writes anything to a log, and no error text it
 *   produces contains a password, key or log-on record.
 *
 * The byte protocol of every provider and the settings-file keys are
 * described in platform/secprov/README.md.
 */
#ifndef SECPROV_SECPROV_H
#define SECPROV_SECPROV_H

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

#if defined(__GNUC__)
#define CPDAPI_EXPORT __attribute__((visibility("default")))
#else
#define CPDAPI_EXPORT
#endif

/* ------------------------------------------------------------------ */
/* Library file name                                                  */
/* ------------------------------------------------------------------ */
#define CPD_LIBRARY_FILE "libsecprov.so"

/* ------------------------------------------------------------------ */
/* Providers                                                          */
/* ------------------------------------------------------------------ */
#define CPD_PROVIDER_MRYPTO32 1
#define CPD_PROVIDER_SSPI 13
#define CPD_PROVIDER_OPENSSL 14

#define CPD_NAME_MRYPTO32 "Mrypto32"
#define CPD_NAME_SSPI "MultiPurpose_SSPI_Provider"
#define CPD_NAME_OPENSSL "OpenSSL_Provider"

/* Interface version the callers pass as (1, 1). */
#define CPD_INTERFACE_MAJOR 1
#define CPD_INTERFACE_MINOR 1

/* Usage mode of a provider: 2 = connections (handshake and encryption). */
#define CPD_USAGE_CONNECTIONS 2

/* Context roles of CPDAPI_NewCryptoContext. */
#define CPD_ROLE_SERVER 3
#define CPD_ROLE_CLIENT 4

/* Handler kinds of CPDAPI_SetKeyHandler. */
#define CPD_HANDLER_VALIDATOR 2
#define CPD_HANDLER_KEY_RETRIEVER 3

/* Answer of a key retriever that does not know the key. Any answer other
 * than 0 fails the handshake; 276 is the one callers use. */
#define CPD_KEY_NOT_FOUND 276

/* ------------------------------------------------------------------ */
/* Handshake result bits of CPDAPI_HandShake                          */
/* ------------------------------------------------------------------ */
#define CPD_HS_ERROR 1u    /* the handshake failed; err holds the reason   */
#define CPD_HS_DONE 2u     /* completed: payloads are encrypted from now on */
#define CPD_HS_CONTINUE 4u /* waits for the peer's next token               */
#define CPD_HS_OUTPUT 8u   /* *output holds a token to send to the peer     */

/* Tokens and ciphertexts are never shorter than this (frames of 2 bytes are
 * keep-alives on the wire, 1 byte is the handshake result). */
#define CPD_MIN_TOKEN_SIZE 3u

/* ------------------------------------------------------------------ */
/* Buffer sizes the callers use                                       */
/* ------------------------------------------------------------------ */
#define CPD_ERROR_TEXT_SIZE 1024
#define CPD_CHOICE_TEXT_SIZE 128
#define CPD_INFO_TEXT_SIZE 1025
#define CPD_NAME_TEXT_SIZE 260

/* ------------------------------------------------------------------ */
/* Records. Offsets are in bytes, integers little-endian, texts        */
/* zero-terminated within their field.                                 */
/* ------------------------------------------------------------------ */

/* Credential record of provider 1 (CPDAPI_NewCryptoContext, both roles). */
#define CPD_M32_RECORD_SIZE 388
#define CPD_M32_RECORD_VERSION_OFFSET 0    /* uint32 value 1 */
#define CPD_M32_RECORD_NAME_OFFSET 4       /* 128 bytes: user / server name */
#define CPD_M32_RECORD_PASSWORD_OFFSET 132 /* 128 bytes: password */
#define CPD_M32_RECORD_EXTRA_OFFSET 260    /* 128 bytes: auth-name / third */
#define CPD_M32_RECORD_TEXT_SIZE 128

/* Credential record of provider 14 on the client (1832 bytes). */
#define CPD_TLS_RECORD_SIZE 1832
#define CPD_TLS_RECORD_VERSION_OFFSET 0     /* uint64 value 3 */
#define CPD_TLS_RECORD_USER_OFFSET 1048     /* 256 bytes */
#define CPD_TLS_RECORD_PASSWORD_OFFSET 1304 /* 256 bytes */
#define CPD_TLS_RECORD_THIRD_OFFSET 1560    /* 256 bytes */
#define CPD_TLS_RECORD_RESERVED_OFFSET 1816 /* uint32 0 */
#define CPD_TLS_RECORD_SCHEME_OFFSET 1820   /* uint32 handshake scheme */
#define CPD_TLS_RECORD_TEXT_SIZE 256

/* Client handshake record (924 bytes), passed as the extra argument of every
 * client handshake step. When given, it supplies the log-on data in place of
 * the context's credential record. */
#define CPD_HS_RECORD_SIZE 924
#define CPD_HS_RECORD_SCHEME_OFFSET 8 /* uint32 handshake scheme */
#define CPD_HS_RECORD_USER_OFFSET 284 /* 128 bytes */
#define CPD_HS_RECORD_USER_SIZE 128
#define CPD_HS_RECORD_PASSWORD_OFFSET 412 /* 256 bytes */
#define CPD_HS_RECORD_PASSWORD_SIZE 256

/* Log-on record handed to the validator (handler kind 2) of provider 14. */
#define CPD_LOGON_RECORD_SIZE 4004
#define CPD_LOGON_KIND_OFFSET 4    /* uint32 log-on kind */
#define CPD_LOGON_USER_OFFSET 3096 /* 128 bytes */
#define CPD_LOGON_USER_SIZE 128
#define CPD_LOGON_PASSWORD_OFFSET 3224 /* 516 bytes */
#define CPD_LOGON_PASSWORD_SIZE 516
#define CPD_LOGON_STATUS_OFFSET 3740 /* int32, preset 0; -1 = refused */

/* Log-on kinds reported to the validator. Kind 3 (already authenticated by
 * the provider) is never reported: no provider here authenticates a user by
 * itself. */
#define CPD_LOGON_KIND_PASSWORD 6   /* handshake scheme 0 */
#define CPD_LOGON_KIND_DIRECTORY 8  /* handshake scheme 1 */
#define CPD_LOGON_KIND_DIRECTORY2 9 /* handshake scheme 2 */

/* Key-check record handed to the validator (handler kind 2) of provider 1
 * after the client has proved possession of its key. */
#define CPD_KEYCHECK_RECORD_SIZE 16
#define CPD_KEYCHECK_SIZE_OFFSET 0  /* uint32 16 */
#define CPD_KEYCHECK_BITS_OFFSET 4  /* int32: strength of the proven key in bits */
#define CPD_KEYCHECK_KEYID_OFFSET 8 /* 8 bytes: the key id */

/* Length of a provider-1 key id. */
#define CPD_KEY_ID_SIZE 8

    /* ------------------------------------------------------------------ */
    /* Handles and callbacks                                              */
    /* ------------------------------------------------------------------ */
    typedef struct cpd_provider* CPD_PROVIDER;
    typedef struct cpd_context* CPD_CONTEXT;

    /* Password of a server's private key (provider 14). Called inside
     * CPDAPI_NewCryptoContext while the key file is read, only when the key is
     * encrypted. settingsFile is the information text the context was made with.
     * Writes a zero-terminated password of at most outSize - 1 bytes into out and
     * answers non-zero, or answers 0 to refuse. */
    typedef int (*CPD_PasswordCallback)(CPD_CONTEXT context, const char* settingsFile, char* out, uint32_t outSize,
                                        void* userData);

    /* Handler kind 2. Provider 14: record is the 4004-byte log-on record; the
     * handler may write the status field. Provider 1: record is the 16-byte
     * key-check record. user is the user pointer of the CPDAPI_HandShake call.
     * Answer 0 (or status other than 0) refuses the peer and fails the handshake.
     * The handler may write a reason into err. */
    typedef int (*CPD_Validator)(CPD_CONTEXT context, void* user, void* record, uint32_t recordSize, char* err,
                                 uint32_t errSize);

    /* Handler kind 3 (provider 1, server side): names the key of a client.
     * text: the provider name; texts/count: one text, the key id in upper-case
     * hexadecimal; keyId: the 8 key-id bytes. The handler sets *userId, may set
     * *secret and *bits (informational), and hands the key back in memory from
     * CPDAPI_AllocMemory of the same provider (*key, *keyLength), which the
     * dispatcher then owns. The key is the client's public key as DER
     * SubjectPublicKeyInfo. Answer 0 on success; any other answer (276: key not
     * found) fails the handshake. */
    typedef int (*CPD_KeyRetriever)(const char* text, const char* const* texts, int count, const unsigned char* keyId,
                                    int* userId, int* reserved, int* secret, int* bits, void** key,
                                    uint32_t* keyLength);

    /* ------------------------------------------------------------------ */
    /* Calls                                                              */
    /* ------------------------------------------------------------------ */

    /* Records the settings file (may be empty) that later GetCryptoProviderInfo
     * answers report. appCode: low 10 bits of the caller's application code.
     * Callers pass (appCode, 1, 1, 0, 2, 0, 0, path). Answers 1, or 0 with err. */
    CPDAPI_EXPORT int CPDAPI_InitializeLib(uint32_t appCode, int verMajor, int verMinor, int flags, int usage,
                                           int reserved1, void* reserved2, const char* settingsFile, char* err,
                                           uint32_t errSize);
    CPDAPI_EXPORT int CPDAPI_UninitializeLib(char* err, uint32_t errSize);

    /* Name of the connection provider that the settings file selects
     * ([Security Providers] ConnectionProvider, default "Mrypto32"). Callers pass
     * kind 1 and index 0. Answers 1, or 0 with err. */
    CPDAPI_EXPORT int CPDAPI_GetCryptoProviderName(const char* settingsFile, char* name, uint32_t nameSize, int kind,
                                                   int index, char* err, uint32_t errSize);

    /* 1 when the named provider works on this platform, else 0. *providerId
     * receives the provider's number (13 for the unsupported one, -1 when the
     * name is unknown); err tells why a known provider is unsupported. */
    CPDAPI_EXPORT int CPDAPI_IsCryptoProviderSupported(const char* name, int* providerId, char* err, uint32_t errSize);

    /* Usage mode of a provider (CPD_USAGE_CONNECTIONS), or 0 with err. */
    CPDAPI_EXPORT int CPDAPI_GetProviderUsageMode(int providerId, char* err, uint32_t errSize);

    /* info1: the provider's settings file (the one recorded by InitializeLib);
     * info2: a description of the provider. Answers 1, or 0 with err. */
    CPDAPI_EXPORT int CPDAPI_GetCryptoProviderInfo(int providerId, char* info1, uint32_t info1Size, char* info2,
                                                   uint32_t info2Size, char* err, uint32_t errSize);

    /* The provider's handle; the same handle for every call with the same
     * number, valid for the life of the process. Null with err on failure. */
    CPDAPI_EXPORT CPD_PROVIDER CPDAPI_InitCryptoProviderById(int providerId, uint32_t appCode, int verMajor,
                                                             int verMinor, int flags, int usage, int reserved1,
                                                             void* reserved2, const char* info, char* err,
                                                             uint32_t errSize);

    /* Copies the provider's name into name. Answers 1, or 0 with err. */
    CPDAPI_EXPORT int CPDAPI_GetProviderName(int providerId, char* name, uint32_t nameSize, char* err,
                                             uint32_t errSize);

    /* Registers a handler (kind 2 validator, kind 3 key retriever) for every
     * context of the provider, replacing an earlier one; null removes it. The
     * handler is looked up when it is needed, so it may be registered after the
     * context was made. Answers 1, or 0 with err. */
    CPDAPI_EXPORT int CPDAPI_SetKeyHandler(CPD_PROVIDER provider, int kind, void* handler, char* err, uint32_t errSize);

    /* Makes a context. role: CPD_ROLE_SERVER or CPD_ROLE_CLIENT. mode is accepted
     * as the callers pass it (server: 4, 2 or 7; client: 4 or 2) and not
     * otherwise used. passwordCallback/callbackData: see CPD_PasswordCallback
     * (server role of provider 14). info: the settings file of the context.
     * record/recordSize: the credential record of the role (see Records); the
     * dispatcher copies what it needs. Server keys and client keys are loaded
     * here, so a missing or unreadable key fails now. Null with err on failure. */
    CPDAPI_EXPORT CPD_CONTEXT CPDAPI_NewCryptoContext(CPD_PROVIDER provider, int role, uint32_t appCode, int verMajor,
                                                      int verMinor, int flags, int mode,
                                                      CPD_PasswordCallback passwordCallback, void* callbackData,
                                                      const char* info, const void* record, uint32_t recordSize,
                                                      char* err, uint32_t errSize);

    /* Frees a context and anything it still owns. Answers 1, or 0 with err. */
    CPDAPI_EXPORT int CPDAPI_FreeCryptoContext(CPD_PROVIDER provider, CPD_CONTEXT context, char* err, uint32_t errSize);

    /* One handshake step. input: the peer's token without the wire's provider
     * tag (may be empty). extra: the client handshake record, or null. user is
     * handed to the validator. Answers CPD_HS_ bits; with CPD_HS_OUTPUT,
     * *output and *outputLength hold the token to send (at least
     * CPD_MIN_TOKEN_SIZE bytes), else they are null/0. */
    CPDAPI_EXPORT uint32_t CPDAPI_HandShake(CPD_PROVIDER provider, CPD_CONTEXT context, void* user, const void* input,
                                            uint32_t inputLength, const void* extra, uint32_t extraLength,
                                            void** output, uint32_t* outputLength, char* err, uint32_t errSize);

    /* Encrypts length bytes (at least 1) of a context whose handshake has
     * completed. The ciphertext (at least CPD_MIN_TOKEN_SIZE bytes) is dispatcher
     * memory. Answers 1, or 0 with err. */
    CPDAPI_EXPORT int CPDAPI_EnCryptData(CPD_PROVIDER provider, CPD_CONTEXT context, const void* data, uint32_t length,
                                         void** output, uint32_t* outputLength, char* err, uint32_t errSize);

    /* Decrypts one ciphertext made by the peer's CPDAPI_EnCryptData. A ciphertext
     * that was altered, replayed or cut fails and yields nothing. Answers 1, or 0
     * with err. */
    CPDAPI_EXPORT int CPDAPI_DeCryptData(CPD_PROVIDER provider, CPD_CONTEXT context, const void* data, uint32_t length,
                                         void** output, uint32_t* outputLength, char* err, uint32_t errSize);

    /* CPDAPI_EnCryptData into the caller's memory: the ciphertext, the same bytes
     * CPDAPI_EnCryptData would hand out, goes to output (capacity bytes) and its
     * size to *outputLength. When capacity is too small nothing is encrypted
     * (the context is as before): answers 0 with err and the size it needs in
     * *outputLength. A provider that cannot tell the size before encrypting
     * answers 0 with err and *outputLength 0: use CPDAPI_EnCryptData. */
    CPDAPI_EXPORT int CPDAPI_EnCryptDataTo(CPD_PROVIDER provider, CPD_CONTEXT context, const void* data,
                                           uint32_t length, void* output, uint32_t capacity, uint32_t* outputLength,
                                           char* err, uint32_t errSize);

    /* CPDAPI_DeCryptData into the caller's memory (capacity bytes; length
     * bytes always suffice); *outputLength receives the plaintext's size.
     * When capacity is too small nothing is decrypted (the context is as
     * before, the message can be opened again): answers 0 with err. */
    CPDAPI_EXPORT int CPDAPI_DeCryptDataTo(CPD_PROVIDER provider, CPD_CONTEXT context, const void* data,
                                           uint32_t length, void* output, uint32_t capacity, uint32_t* outputLength,
                                           char* err, uint32_t errSize);

    /* Dispatcher memory. provider may be null. AllocMemory of 0 bytes answers a
     * valid, empty block. FreeMemory of null does nothing. */
    CPDAPI_EXPORT void* CPDAPI_AllocMemory(CPD_PROVIDER provider, uint32_t size);
    CPDAPI_EXPORT void* CPDAPI_ReallocMemory(CPD_PROVIDER provider, void* block, uint32_t size);
    CPDAPI_EXPORT void CPDAPI_FreeMemory(CPD_PROVIDER provider, void* block);

    /* No interactive selection on this platform: copies the provider name that
     * the settings file selects into result. Answers 1, or 0 with err. */
    CPDAPI_EXPORT int CPDAPI_SelectCipherCryptoProvider(void* parentWindow, const char* settingsFile, char* result,
                                                        uint32_t resultSize, char* err, uint32_t errSize);
    /* No configuration dialog on this platform: answers 0 with err. */
    CPDAPI_EXPORT int CPDAPI_ConfigCryptoProvider(void* parentWindow, const char* providerName,
                                                  const char* settingsFile, char* err, uint32_t errSize);

    /* No context parameters and no signing service exist: these answer 0 with
     * err. */
    CPDAPI_EXPORT int CPDAPI_SetContextParam(CPD_PROVIDER provider, CPD_CONTEXT context, int param, const void* value,
                                             uint32_t valueSize, char* err, uint32_t errSize);
    CPDAPI_EXPORT int CPDAPI_IsDataSigned(CPD_PROVIDER provider, const void* data, uint32_t length, char* err,
                                          uint32_t errSize);
    CPDAPI_EXPORT int CPDAPI_CheckData(CPD_PROVIDER provider, const void* data, uint32_t length, char* err,
                                       uint32_t errSize);
    CPDAPI_EXPORT int CPDAPI_SignData(CPD_PROVIDER provider, const void* data, uint32_t length, void** output,
                                      uint32_t* outputLength, char* err, uint32_t errSize);

    /* Function pointer types, for callers that resolve the calls by name. */
    typedef int (*PFN_CPDAPI_InitializeLib)(uint32_t, int, int, int, int, int, void*, const char*, char*, uint32_t);
    typedef int (*PFN_CPDAPI_UninitializeLib)(char*, uint32_t);
    typedef int (*PFN_CPDAPI_GetCryptoProviderName)(const char*, char*, uint32_t, int, int, char*, uint32_t);
    typedef int (*PFN_CPDAPI_IsCryptoProviderSupported)(const char*, int*, char*, uint32_t);
    typedef int (*PFN_CPDAPI_GetProviderUsageMode)(int, char*, uint32_t);
    typedef int (*PFN_CPDAPI_GetCryptoProviderInfo)(int, char*, uint32_t, char*, uint32_t, char*, uint32_t);
    typedef CPD_PROVIDER (*PFN_CPDAPI_InitCryptoProviderById)(int, uint32_t, int, int, int, int, int, void*,
                                                              const char*, char*, uint32_t);
    typedef int (*PFN_CPDAPI_GetProviderName)(int, char*, uint32_t, char*, uint32_t);
    typedef int (*PFN_CPDAPI_SetKeyHandler)(CPD_PROVIDER, int, void*, char*, uint32_t);
    typedef CPD_CONTEXT (*PFN_CPDAPI_NewCryptoContext)(CPD_PROVIDER, int, uint32_t, int, int, int, int,
                                                       CPD_PasswordCallback, void*, const char*, const void*, uint32_t,
                                                       char*, uint32_t);
    typedef int (*PFN_CPDAPI_FreeCryptoContext)(CPD_PROVIDER, CPD_CONTEXT, char*, uint32_t);
    typedef uint32_t (*PFN_CPDAPI_HandShake)(CPD_PROVIDER, CPD_CONTEXT, void*, const void*, uint32_t, const void*,
                                             uint32_t, void**, uint32_t*, char*, uint32_t);
    typedef int (*PFN_CPDAPI_EnCryptData)(CPD_PROVIDER, CPD_CONTEXT, const void*, uint32_t, void**, uint32_t*, char*,
                                          uint32_t);
    typedef int (*PFN_CPDAPI_DeCryptData)(CPD_PROVIDER, CPD_CONTEXT, const void*, uint32_t, void**, uint32_t*, char*,
                                          uint32_t);
    typedef int (*PFN_CPDAPI_EnCryptDataTo)(CPD_PROVIDER, CPD_CONTEXT, const void*, uint32_t, void*, uint32_t,
                                            uint32_t*, char*, uint32_t);
    typedef int (*PFN_CPDAPI_DeCryptDataTo)(CPD_PROVIDER, CPD_CONTEXT, const void*, uint32_t, void*, uint32_t,
                                            uint32_t*, char*, uint32_t);
    typedef void* (*PFN_CPDAPI_AllocMemory)(CPD_PROVIDER, uint32_t);
    typedef void* (*PFN_CPDAPI_ReallocMemory)(CPD_PROVIDER, void*, uint32_t);
    typedef void (*PFN_CPDAPI_FreeMemory)(CPD_PROVIDER, void*);
    typedef int (*PFN_CPDAPI_SelectCipherCryptoProvider)(void*, const char*, char*, uint32_t, char*, uint32_t);
    typedef int (*PFN_CPDAPI_ConfigCryptoProvider)(void*, const char*, const char*, char*, uint32_t);
    typedef int (*PFN_CPDAPI_SetContextParam)(CPD_PROVIDER, CPD_CONTEXT, int, const void*, uint32_t, char*, uint32_t);
    typedef int (*PFN_CPDAPI_IsDataSigned)(CPD_PROVIDER, const void*, uint32_t, char*, uint32_t);
    typedef int (*PFN_CPDAPI_CheckData)(CPD_PROVIDER, const void*, uint32_t, char*, uint32_t);
    typedef int (*PFN_CPDAPI_SignData)(CPD_PROVIDER, const void*, uint32_t, void**, uint32_t*, char*, uint32_t);

#ifdef __cplusplus
}
#endif

#endif /* SECPROV_SECPROV_H */
