// A test stand-in of the security-provider dispatcher that cannot offer
// provider 1 ("Mrypto32") and forwards everything else to the real
// dispatcher, "libsecprov-real.so" in its own folder. With it a server has
// providers, but not provider 1: the case in which it greets every new
// connection with a provider-refused frame.

#include "secprov/secprov.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

void* Real()
{
    static void* library = []
    {
        Dl_info info{};
        dladdr(reinterpret_cast<void*>(&Real), &info);
        std::string path = info.dli_fname != nullptr ? info.dli_fname : "";
        path = path.substr(0, path.rfind('/') + 1) + "libsecprov-real.so";
        return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }();
    return library;
}

template <class F>
F Call(const char* name)
{
    void* library = Real();
    return library != nullptr ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

bool IsMrypto32(const char* name)
{
    return name != nullptr && std::strcmp(name, CPD_NAME_MRYPTO32) == 0;
}

int Refuse(char* err, uint32_t errSize)
{
    if (err != nullptr && errSize > 0)
        std::snprintf(err, errSize, "%s", "Mrypto32 is not offered here");
    return 0;
}

} // namespace

extern "C"
{

    CPDAPI_EXPORT int CPDAPI_InitializeLib(uint32_t a, int b, int c, int d, int e, int f, void* g, const char* h,
                                           char* err, uint32_t errSize)
    {
        const auto call = Call<PFN_CPDAPI_InitializeLib>("CPDAPI_InitializeLib");
        return call != nullptr ? call(a, b, c, d, e, f, g, h, err, errSize) : Refuse(err, errSize);
    }

    CPDAPI_EXPORT int CPDAPI_GetCryptoProviderName(const char* a, char* b, uint32_t c, int d, int e, char* err,
                                                   uint32_t errSize)
    {
        return Call<PFN_CPDAPI_GetCryptoProviderName>("CPDAPI_GetCryptoProviderName")(a, b, c, d, e, err, errSize);
    }

    CPDAPI_EXPORT int CPDAPI_IsCryptoProviderSupported(const char* name, int* id, char* err, uint32_t errSize)
    {
        if (IsMrypto32(name))
        {
            if (id != nullptr)
                *id = CPD_PROVIDER_MRYPTO32;
            return Refuse(err, errSize);
        }
        return Call<PFN_CPDAPI_IsCryptoProviderSupported>("CPDAPI_IsCryptoProviderSupported")(name, id, err, errSize);
    }

    CPDAPI_EXPORT int CPDAPI_GetProviderUsageMode(int id, char* err, uint32_t errSize)
    {
        if (id == CPD_PROVIDER_MRYPTO32)
            return Refuse(err, errSize);
        return Call<PFN_CPDAPI_GetProviderUsageMode>("CPDAPI_GetProviderUsageMode")(id, err, errSize);
    }

    CPDAPI_EXPORT int CPDAPI_GetCryptoProviderInfo(int id, char* a, uint32_t b, char* c, uint32_t d, char* err,
                                                   uint32_t errSize)
    {
        return Call<PFN_CPDAPI_GetCryptoProviderInfo>("CPDAPI_GetCryptoProviderInfo")(id, a, b, c, d, err, errSize);
    }

    CPDAPI_EXPORT CPD_PROVIDER CPDAPI_InitCryptoProviderById(int id, uint32_t a, int b, int c, int d, int e, int f,
                                                             void* g, const char* h, char* err, uint32_t errSize)
    {
        if (id == CPD_PROVIDER_MRYPTO32)
        {
            Refuse(err, errSize);
            return nullptr;
        }
        return Call<PFN_CPDAPI_InitCryptoProviderById>("CPDAPI_InitCryptoProviderById")(id, a, b, c, d, e, f, g, h, err,
                                                                                        errSize);
    }

    CPDAPI_EXPORT int CPDAPI_GetProviderName(int id, char* a, uint32_t b, char* err, uint32_t errSize)
    {
        return Call<PFN_CPDAPI_GetProviderName>("CPDAPI_GetProviderName")(id, a, b, err, errSize);
    }

    CPDAPI_EXPORT int CPDAPI_SetKeyHandler(CPD_PROVIDER p, int kind, void* handler, char* err, uint32_t errSize)
    {
        return Call<PFN_CPDAPI_SetKeyHandler>("CPDAPI_SetKeyHandler")(p, kind, handler, err, errSize);
    }

    CPDAPI_EXPORT CPD_CONTEXT CPDAPI_NewCryptoContext(CPD_PROVIDER p, int role, uint32_t a, int b, int c, int d, int e,
                                                      CPD_PasswordCallback f, void* g, const char* h, const void* i,
                                                      uint32_t j, char* err, uint32_t errSize)
    {
        return Call<PFN_CPDAPI_NewCryptoContext>("CPDAPI_NewCryptoContext")(p, role, a, b, c, d, e, f, g, h, i, j, err,
                                                                            errSize);
    }

    CPDAPI_EXPORT int CPDAPI_FreeCryptoContext(CPD_PROVIDER p, CPD_CONTEXT c, char* err, uint32_t errSize)
    {
        return Call<PFN_CPDAPI_FreeCryptoContext>("CPDAPI_FreeCryptoContext")(p, c, err, errSize);
    }

    CPDAPI_EXPORT uint32_t CPDAPI_HandShake(CPD_PROVIDER p, CPD_CONTEXT c, void* user, const void* in,
                                            uint32_t inLength, const void* extra, uint32_t extraLength, void** out,
                                            uint32_t* outLength, char* err, uint32_t errSize)
    {
        return Call<PFN_CPDAPI_HandShake>("CPDAPI_HandShake")(p, c, user, in, inLength, extra, extraLength, out,
                                                              outLength, err, errSize);
    }

    CPDAPI_EXPORT int CPDAPI_EnCryptData(CPD_PROVIDER p, CPD_CONTEXT c, const void* data, uint32_t length, void** out,
                                         uint32_t* outLength, char* err, uint32_t errSize)
    {
        return Call<PFN_CPDAPI_EnCryptData>("CPDAPI_EnCryptData")(p, c, data, length, out, outLength, err, errSize);
    }

    CPDAPI_EXPORT int CPDAPI_DeCryptData(CPD_PROVIDER p, CPD_CONTEXT c, const void* data, uint32_t length, void** out,
                                         uint32_t* outLength, char* err, uint32_t errSize)
    {
        return Call<PFN_CPDAPI_DeCryptData>("CPDAPI_DeCryptData")(p, c, data, length, out, outLength, err, errSize);
    }

    CPDAPI_EXPORT void* CPDAPI_AllocMemory(CPD_PROVIDER p, uint32_t size)
    {
        return Call<PFN_CPDAPI_AllocMemory>("CPDAPI_AllocMemory")(p, size);
    }

    CPDAPI_EXPORT void CPDAPI_FreeMemory(CPD_PROVIDER p, void* block)
    {
        Call<PFN_CPDAPI_FreeMemory>("CPDAPI_FreeMemory")(p, block);
    }

    CPDAPI_EXPORT int CPDAPI_SelectCipherCryptoProvider(void* a, const char* b, char* c, uint32_t d, char* err,
                                                        uint32_t errSize)
    {
        return Call<PFN_CPDAPI_SelectCipherCryptoProvider>("CPDAPI_SelectCipherCryptoProvider")(a, b, c, d, err,
                                                                                                errSize);
    }

    CPDAPI_EXPORT int CPDAPI_ConfigCryptoProvider(void* a, const char* b, const char* c, char* err, uint32_t errSize)
    {
        return Call<PFN_CPDAPI_ConfigCryptoProvider>("CPDAPI_ConfigCryptoProvider")(a, b, c, err, errSize);
    }

} // extern "C"
