// Provider and context objects behind the opaque handles of the C calls, and
// the interface every provider's session implements.
#pragma once

#include "secprov/secprov.h"

#include "Common.h"
#include "Memory.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace secprov
{

// One handshake step's input.
struct StepInput
{
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    const uint8_t* extra = nullptr;
    std::size_t extraSize = 0;
    void* user = nullptr;
};

// The provider side of one context. Calls arrive serialised (the context
// lock is held).
class Session
{
public:
    virtual ~Session() = default;
    // Answers CPD_HS_ bits; fills out when CPD_HS_OUTPUT is set, error when
    // CPD_HS_ERROR is set.
    virtual uint32_t Step(cpd_context* self, const StepInput& input, SecureBytes& out, std::string& error) = 0;
    virtual bool Encrypt(const uint8_t* data, std::size_t size, Block& out, std::string& error) = 0;
    virtual bool Decrypt(const uint8_t* data, std::size_t size, Block& out, std::string& error) = 0;
    // Whether encrypting or decrypting a message of size bytes may read the
    // thread's OpenSSL error queue (for its reasons, or as TLS does, to
    // tell what a call did): the queue is then emptied first. One that
    // never does costs no look at the queue.
    virtual bool ReadsErrorQueue(bool /*encrypt*/, std::size_t /*size*/) const { return true; }
    // The size of the ciphertext of size bytes, 0 when it is not known
    // before encrypting (then EncryptTo is not offered).
    virtual std::size_t SealedSize(std::size_t /*size*/) const { return 0; }
    // Encrypt into out, which holds SealedSize(size) bytes.
    virtual bool EncryptTo(const uint8_t* /*data*/, std::size_t /*size*/, uint8_t* /*out*/, std::string& error)
    {
        error = "Not supported";
        return false;
    }
    // Decrypt into out (capacity bytes, at least size); written receives the
    // plaintext's size. Refused with less, before anything is decrypted, so
    // that the message stays to be opened into enough. The default goes
    // through a block.
    virtual bool DecryptTo(const uint8_t* data, std::size_t size, uint8_t* out, std::size_t capacity,
                           std::size_t& written, std::string& error)
    {
        // Decrypt takes the message from the stream whether or not its
        // plaintext then fits; never longer than the records carrying it.
        if (capacity < size)
        {
            error = "The plaintext does not fit the output";
            return false;
        }
        Block block;
        if (!Decrypt(data, size, block, error))
        {
            return false;
        }
        if (block.Size() > capacity)
        {
            error = "The plaintext does not fit the output";
            return false;
        }
        if (block.Size() > 0)
        {
            std::memcpy(out, block.Data(), block.Size());
        }
        written = block.Size();
        return true;
    }
};

} // namespace secprov

struct cpd_provider
{
    int id;
    const char* name;
    const char* description;
    bool supported;

    std::mutex handlerMutex;
    CPD_Validator validator = nullptr;
    CPD_KeyRetriever retriever = nullptr;

    CPD_Validator Validator()
    {
        std::lock_guard<std::mutex> lock(handlerMutex);
        return validator;
    }
    CPD_KeyRetriever Retriever()
    {
        std::lock_guard<std::mutex> lock(handlerMutex);
        return retriever;
    }
};

struct cpd_context
{
    cpd_provider* provider = nullptr;
    int role = 0;
    std::mutex mutex; // serialises the calls on this context
    std::unique_ptr<secprov::Session> session;
    void* pendingOutput = nullptr; // guarded by the owner lock of Memory.cpp
};
