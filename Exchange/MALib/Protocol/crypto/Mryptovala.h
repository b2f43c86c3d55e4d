// The crypto wrapper of a connection: one object per connection over the
// security-provider dispatcher "libsecprov.so", which it loads by full path
// from the folder of the binary that holds this code (the server program,
// or the client connection library), else from the program's folder, and
// never unloads. The server and the client connection library both build it
// in; a context is made for one side, server or client.
//
// Use:
//   Mryptovala crypto(settingsPath, appCode);
//   std::string error = crypto.mrypto_init(provider, side, owner);  // "" = ready
//   bits = crypto.handShakeDone(input, length, extra, extraLength, output, error);
//   ... until bits has HS_DONE; then encrypt / decrypt one payload each.
//
// Server role: a connection's owner (a HandShake answering password() with
// the server's credentials and, for provider 14, GetPasswordCallback) makes
// a wrapper with code 9 and mrypto_init(provider, Server, owner). Provider 1
// names its client through the owner's M32KeyRetriever (the dispatcher's
// callback carries no connection: the wrapper whose step runs on the calling
// thread answers it), or through a process-wide retriever where one is
// registered (setM32KeyRetriever); providers 13 and 14 through the log-on
// validator registered with SetValidator, whose user pointer leads back to
// the owner (GetOwner). Steps pass no extra record.
// Client role: the owner answers {user, password, "", auth-name}; each step
// passes the client's 924-byte handshake record as extra.
//
// Providers: 1 "Mrypto32", 13 "MultiPurpose_SSPI_Provider", 14
// "OpenSSL_Provider"; -1 is the provider the settings file selects
// ([Security Providers] ConnectionProvider, read by the dispatcher).
//
// Settings: the wrapper gives the dispatcher its settings file for the
// contexts it makes (keys, certificates) and reads the handshake scheme from
// it ([TLS Connection Settings] UsedHandShakeScheme, default 0).
//
// Provider records (dispatcher handles) are process-wide and kept for the
// life of the process; a provider whose initialisation failed is tried again
// by the next mrypto_init.
//
// Threads and locks: the calls on one context (handshake steps, encrypt,
// decrypt) run under the wrapper's own recursive lock (but for the Owned
// ones, whose callers serialise every call themselves); the dispatcher
// serialises the calls on one context and runs different contexts side by
// side. The process-wide recursive lock Mryptovala::mutex guards what all
// wrappers share (loading and initialising the dispatcher, the provider
// records and their handlers, the registered key retriever); a wrapper takes
// its own lock first, then that one, and holds the process-wide lock only
// for the moment it needs it. The dispatcher's callbacks (key retriever,
// validators, password callback) run inside handShakeDone or mrypto_init on
// the calling thread with the wrapper's own lock held, so a slow key lookup
// of one connection holds up no other connection. Callers that also hold a
// lock of their own take theirs first (server: instance lock, then this
// one; client: send lock, then this one). One object belongs to one
// connection: its owner serialises its calls.
#pragma once

#include "HandShake.h"
#include "Thread.h"
#include "secprov/secprov.h"

#include <cstdint>
#include <memory>
#include <string>

namespace mivo
{

struct ProviderRecord;

class Mryptovala
{
public:
    enum Side
    {
        Client = 0,
        Server = 1,
    };

    // Bits of handShakeDone.
    static constexpr unsigned HS_ERROR = CPD_HS_ERROR;       // failed; error holds the reason
    static constexpr unsigned HS_DONE = CPD_HS_DONE;         // completed: payloads are encrypted from now on
    static constexpr unsigned HS_CONTINUE = CPD_HS_CONTINUE; // waits for the peer's next token
    static constexpr unsigned HS_OUTPUT = CPD_HS_OUTPUT;     // output holds a token for the peer

    // Dispatcher memory handed out by encrypt and decrypt; give it back
    // with free().
    struct Buffer
    {
        void* data = nullptr;
        std::uint32_t length = 0;
    };

    // The process-wide lock of what all wrappers share (recursive).
    static Library::Thread::Mutex mutex;

    // Loads the dispatcher when it is not loaded yet, initialises it with
    // the settings file and reads the default provider. The server passes
    // application code 9, the client its language; only the low 10 bits
    // reach the dispatcher.
    Mryptovala(const std::string& settingsPath, unsigned applicationCode);
    // Frees the context.
    ~Mryptovala();
    Mryptovala(const Mryptovala&) = delete;
    Mryptovala& operator=(const Mryptovala&) = delete;

    // Makes a context of the provider (-1: the default provider) for the
    // side, with owner answering its questions; owner must outlive the
    // context. Answers "" on success, else the reason: "Error: cant load
    // security providers dispatcher.", "Unable to init cryptoprovider" or
    // the dispatcher's text. A context made before is freed first.
    std::string mrypto_init(int provider, Side side, HandShake* owner);
    // The two halves of mrypto_init, for a provider whose record exists.
    std::string MakeNewServerContext(int provider);
    std::string MakeNewClientContext(int provider);

    // One handshake step with the peer's token (input may be empty). extra
    // is the client's 924-byte handshake record (null on the server). The
    // token to send goes to output (emptied first), the reason of a failure
    // to error. Answers the HS_ bits; HS_ERROR without a context.
    unsigned handShakeDone(const void* input, std::uint32_t inputLength, const void* extra, std::uint32_t extraLength,
                           std::string& output, std::string& error);

    // One payload each (at least 1 byte), once the handshake has completed.
    // True with the result in out (dispatcher memory, give it back with
    // free); false with the reason in *error (when error is not null).
    bool encrypt(const void* data, std::uint32_t length, Buffer& out, std::string* error);
    bool decrypt(const void* data, std::uint32_t length, Buffer& out, std::string* error);
    // Gives a buffer of encrypt or decrypt back; the buffer is emptied.
    void free(Buffer& buffer);
    // encrypt and decrypt into the caller's memory (capacity bytes), with no
    // dispatcher memory made, copied and wiped on the way; the bytes are the
    // same. Done: written holds their size. Unavailable: nothing was
    // transformed (the dispatcher or the provider cannot, or the output is
    // too small; a decryption's output of length bytes always suffices):
    // use encrypt or decrypt. Failed: as when those fail.
    enum class Into
    {
        Done,
        Unavailable,
        Failed
    };
    Into encryptInto(const void* data, std::uint32_t length, void* out, std::uint32_t capacity, std::uint32_t& written,
                     std::string* error);
    Into decryptInto(const void* data, std::uint32_t length, void* out, std::uint32_t capacity, std::uint32_t& written,
                     std::string* error);
    // The same for an owner that makes every call on this object under a
    // lock of its own (the server's connection lock): the wrapper's lock,
    // which would be taken for nothing then, is left out.
    Into encryptIntoOwned(const void* data, std::uint32_t length, void* out, std::uint32_t capacity,
                          std::uint32_t& written, std::string* error);
    Into decryptIntoOwned(const void* data, std::uint32_t length, void* out, std::uint32_t capacity,
                          std::uint32_t& written, std::string* error);

    // Provider number of the context, -1 when there is none.
    int GetProviderId() const;
    // True when the dispatcher is loaded and supports the named provider;
    // providerId receives its number.
    bool IsCryptoProviderSupported(const std::string& name, int& providerId);
    // Frees the context (nothing happens without one).
    void FreeContext();
    // Registers the log-on validation callback (handler kind 2) of the
    // context's provider, for every context of that provider. False without
    // a context or when the dispatcher refuses.
    bool SetValidator(CPD_Validator validator);
    // [TLS Connection Settings] UsedHandShakeScheme of the settings file
    // (default 0).
    int GetHandshakeScheme() const;
    // The connection provider the settings file names and the first
    // information text of the context's provider (its settings file).
    void getProvInfo(std::string& name, std::string& info);
    // No dialogs on this platform: select answers the configured provider
    // name (empty on failure); configure answers the dispatcher's reason.
    std::string select(void* parent);
    std::string configure(void* parent, const std::string& providerName, const std::string& settingsPath);

    // The settings file this wrapper was made with.
    const std::string& GetSettingsPath() const;

    // The owner of the context whose handshake step handed this user
    // pointer to a dispatcher callback; null for a null pointer.
    static HandShake* GetOwner(void* userPointer);

    // What the wrapper hands the dispatcher as the user pointer of a step.
    struct Impl;

private:
    // encrypt and decrypt: the call (either has the same form) on the
    // context, failure as the reason when the dispatcher gives none. Caller
    // holds the lock.
    bool Transform(PFN_CPDAPI_EnCryptData call, const char* failure, const void* data, std::uint32_t length,
                   Buffer& out, std::string* error);
    Into TransformInto(PFN_CPDAPI_EnCryptDataTo call, const char* failure, const void* data, std::uint32_t length,
                       void* out, std::uint32_t capacity, std::uint32_t& written, std::string* error);

    std::unique_ptr<Impl> m_impl;
};

// Registers the process-wide key retriever of the server (provider 1);
// null removes it.
void setM32KeyRetriever(M32KeyRetrieverFunc retriever);
// Dispatcher memory of a provider handle (null: any).
void* mpAlloc(CPD_PROVIDER provider, std::uint32_t size);
void mpFree(CPD_PROVIDER provider, void* block);

// The callbacks the wrapper registers with the dispatcher for provider 1 on
// the server: key retrieval (kind 3) through the registered retriever, and
// key validation (kind 2), which tells the owner the key's strength.
int m32KeyRetriever(const char* text, const char* const* texts, int count, const unsigned char* keyId, int* userId,
                    int* reserved, int* secret, int* bits, void** key, std::uint32_t* keyLength);
int m32KeyValidator(CPD_CONTEXT context, void* user, void* record, std::uint32_t recordSize, char* error,
                    std::uint32_t errorSize);

} // namespace mivo
