// Small helpers shared by the providers: error texts, memory that is wiped
// before it is given back, owning wrappers of OpenSSL objects, the end
// states of a handshake and the call of the owner's validator.
#pragma once

#include "secprov/secprov.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace secprov
{

// Writes text into a caller's error buffer, cut to fit and always terminated.
void SetError(char* err, uint32_t errSize, std::string_view text);
void ClearError(char* err, uint32_t errSize);

// The texts of the OpenSSL errors queued on this thread, joined with "; ",
// and empties the queue. Never holds key material: OpenSSL's texts name
// reasons, not data.
std::string TakeOpenSslErrors();

// Joins a message with the queued OpenSSL reasons, when there are any.
std::string WithOpenSslReason(std::string message);

// Allocator that wipes every block before releasing it, so that keys,
// passwords and plaintext do not stay behind in freed heap memory.
template <class T>
struct WipingAllocator
{
    using value_type = T;
    WipingAllocator() = default;
    template <class U>
    WipingAllocator(const WipingAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept
    {
        OPENSSL_cleanse(p, n * sizeof(T));
        ::operator delete(p);
    }
    template <class U>
    bool operator==(const WipingAllocator<U>&) const noexcept
    {
        return true;
    }
};

using SecureBytes = std::vector<uint8_t, WipingAllocator<uint8_t>>;
using SecureString = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;

// Text of a fixed-size, zero-terminated field of a record; a field without a
// terminator is read up to its end.
SecureString FieldText(const uint8_t* record, std::size_t offset, std::size_t size);

uint32_t ReadLe32(const uint8_t* p);
uint64_t ReadLe64(const uint8_t* p);
void WriteLe16(uint8_t* p, uint16_t v);
void WriteLe32(uint8_t* p, uint32_t v);
void WriteLe64(uint8_t* p, uint64_t v);

// Upper-case hexadecimal text of bytes.
std::string HexText(const uint8_t* data, std::size_t size);

struct PKeyDeleter
{
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct SslCtxDeleter
{
    void operator()(SSL_CTX* p) const { SSL_CTX_free(p); }
};
struct SslDeleter
{
    void operator()(SSL* p) const { SSL_free(p); }
};
struct MdCtxDeleter
{
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
struct PKeyCtxDeleter
{
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
struct CipherCtxDeleter
{
    void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
};
struct BioDeleter
{
    void operator()(BIO* p) const { BIO_free(p); }
};

using PKey = std::unique_ptr<EVP_PKEY, PKeyDeleter>;
using SslCtx = std::unique_ptr<SSL_CTX, SslCtxDeleter>;
using Ssl = std::unique_ptr<SSL, SslDeleter>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxDeleter>;
using PKeyCtx = std::unique_ptr<EVP_PKEY_CTX, PKeyCtxDeleter>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;
using Bio = std::unique_ptr<BIO, BioDeleter>;

// The state of one session's handshake and what every provider answers
// once it has ended. State is the session's own enumeration and names Done
// and Failed: a failed handshake stays failed, and traffic waits for Done.
template <class State>
class HandshakeState
{
protected:
    explicit HandshakeState(State first) : state_(first) {}

    // Ends the handshake as failed with text as the reason; answers the bits
    // of a failed step.
    uint32_t Fail(std::string& error, std::string text)
    {
        state_ = State::Failed;
        error = std::move(text);
        return CPD_HS_ERROR;
    }

    // The answer to a step after the end: done again, or the failure again.
    uint32_t StepAfterEnd(std::string& error) const
    {
        if (state_ == State::Done)
        {
            return CPD_HS_DONE;
        }
        error = "The handshake has already failed";
        return CPD_HS_ERROR;
    }

    // False, with the reason, until the handshake has completed.
    bool Completed(std::string& error) const
    {
        if (state_ != State::Done)
        {
            error = "The handshake has not completed";
            return false;
        }
        return true;
    }

    State state_;
};

// Hands a check record to the owner's validator, which may write into it.
// True when the validator accepts; reason receives the text it gave (empty
// when none), read safely even when it left its buffer unterminated.
bool AskValidator(CPD_Validator validator, cpd_context* self, void* user, uint8_t* record, uint32_t recordSize,
                  std::string& reason);

// The text of a refusal: text, then ": " and the validator's reason when it
// gave one.
std::string Refusal(std::string text, const std::string& reason);

// Reads a PEM private key. password may be empty; an encrypted key then
// fails. Returns null and sets error on failure.
PKey ReadPrivateKeyFile(const std::string& path, pem_password_cb* callback, void* callbackData, std::string& error);

} // namespace secprov
