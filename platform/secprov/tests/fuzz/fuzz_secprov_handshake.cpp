// The server's side of the key-proof handshake takes its input from a peer
// that has not been authenticated yet: any bytes must end in a clean error.
#include "secprov/secprov.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <cstring>

namespace
{

// The DER public key and its length are written once by Setup and only read after that. The
// pointer must start as null, because i2d_PUBKEY then allocates the buffer itself.
unsigned char* g_key = nullptr;
int g_keySize = 0;

// Answers every key id with the same key and user 1, so no input is turned away for naming an
// unknown key.
int AnyKey(const char*, const char* const*, int, const unsigned char*, int* userId, int*, int*, int*, void** key,
           uint32_t* keyLength)
{
    // The provider gets a copy from the dispatcher's allocator. g_key itself is never handed over,
    // so it stays valid for the next input.
    void* block = CPDAPI_AllocMemory(nullptr, uint32_t(g_keySize));
    std::memcpy(block, g_key, std::size_t(g_keySize));
    *userId = 1;
    *key = block;
    *keyLength = uint32_t(g_keySize);
    return 0;
}

CPD_PROVIDER Setup()
{
    char err[CPD_ERROR_TEXT_SIZE] = {};
    CPD_PROVIDER provider = CPDAPI_InitCryptoProviderById(1, 9, 1, 1, 0, 2, 0, nullptr, "", err, sizeof err);
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    g_keySize = i2d_PUBKEY(key, &g_key);
    EVP_PKEY_free(key);
    CPDAPI_SetKeyHandler(provider, CPD_HANDLER_KEY_RETRIEVER, reinterpret_cast<void*>(&AnyKey), err, sizeof err);
    return provider;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static makes the provider and the key once, on the first input. Only the context is new
    // for each input, so no handshake state carries over.
    static CPD_PROVIDER provider = Setup();
    char err[CPD_ERROR_TEXT_SIZE] = {};
    CPD_CONTEXT context = CPDAPI_NewCryptoContext(provider, CPD_ROLE_SERVER, 9, 1, 1, 0, 4, nullptr, nullptr, "",
                                                  nullptr, 0, err, sizeof err);
    if (context == nullptr)
    {
        std::abort();
    }
    void* out = nullptr;
    uint32_t outLength = 0;
    // The first step has no input and makes the server produce its hello. The fuzzed bytes then
    // stand where the client's answer would.
    CPDAPI_HandShake(provider, context, nullptr, nullptr, 0, nullptr, 0, &out, &outLength, err, sizeof err);
    uint32_t bits = CPDAPI_HandShake(provider, context, nullptr, data, uint32_t(size), nullptr, 0, &out, &outLength,
                                     err, sizeof err);
    // Nobody proves a key without the ephemeral key of this very hello.
    if (bits & CPD_HS_DONE)
    {
        std::abort();
    }
    // The handshake did not finish, so decrypting the same bytes must fail as well, whatever state
    // the second step left behind.
    void* plain = nullptr;
    uint32_t plainLength = 0;
    if (CPDAPI_DeCryptData(provider, context, data, uint32_t(size), &plain, &plainLength, err, sizeof err) != 0)
    {
        std::abort();
    }
    // The hello in out is not freed here, because freeing the context releases any output the
    // caller left.
    CPDAPI_FreeCryptoContext(provider, context, err, sizeof err);
    return 0;
}
