// The dispatcher's catalogue, settings, handles and memory, as the callers
// see them after loading the library by file name.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>

using namespace secprov_test;

namespace
{

// Works through dlopen and dlsym alone, so it covers what the linked tests cannot: that each name
// is really exported, and under its plain C spelling.
TEST(SecprovDispatcher, LoadsByFileNameAndExportsEveryCall)
{
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here and not at some
    // later call. RTLD_LOCAL keeps the names out of the global scope, which leaves the handle as
    // the way to reach this copy.
    void* library = dlopen(SECPROV_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(std::string(SECPROV_LIBRARY_PATH).find("/libsecprov.so"), std::string::npos);
    for (const char* name : {"CPDAPI_InitializeLib",
                             "CPDAPI_GetCryptoProviderName",
                             "CPDAPI_IsCryptoProviderSupported",
                             "CPDAPI_GetProviderUsageMode",
                             "CPDAPI_GetCryptoProviderInfo",
                             "CPDAPI_InitCryptoProviderById",
                             "CPDAPI_GetProviderName",
                             "CPDAPI_SetKeyHandler",
                             "CPDAPI_NewCryptoContext",
                             "CPDAPI_HandShake",
                             "CPDAPI_EnCryptData",
                             "CPDAPI_DeCryptData",
                             "CPDAPI_AllocMemory",
                             "CPDAPI_FreeMemory",
                             "CPDAPI_FreeCryptoContext",
                             "CPDAPI_SelectCipherCryptoProvider",
                             "CPDAPI_ConfigCryptoProvider",
                             "CPDAPI_UninitializeLib",
                             "CPDAPI_ReallocMemory",
                             "CPDAPI_SetContextParam",
                             "CPDAPI_IsDataSigned",
                             "CPDAPI_CheckData",
                             "CPDAPI_SignData"})
    {
        // dlsym takes a bare string, so the compiler cannot notice a renamed or dropped export.
        // The name is streamed to show which entry of the list failed.
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    }
    // Internals stay inside the library.
    EXPECT_EQ(dlsym(library, "_ZN7secprov10ClearErrorEPcj"), nullptr);

    // The loaded copy works the way the linked one does.
    auto init = reinterpret_cast<PFN_CPDAPI_InitializeLib>(dlsym(library, "CPDAPI_InitializeLib"));
    // dlsym returns an untyped pointer. The cast is only right while the PFN type in the header
    // matches the exported signature, so the two must change together.
    auto supported =
        reinterpret_cast<PFN_CPDAPI_IsCryptoProviderSupported>(dlsym(library, "CPDAPI_IsCryptoProviderSupported"));
    char err[CPD_ERROR_TEXT_SIZE] = {};
    ASSERT_EQ(init(9, 1, 1, 0, 2, 0, nullptr, "", err, sizeof err), 1) << err;
    int id = 0;
    EXPECT_EQ(supported("OpenSSL_Provider", &id, err, sizeof err), 1);
    EXPECT_EQ(id, 14);
    dlclose(library);
}

TEST(SecprovDispatcher, CatalogueOfProviders)
{
    struct Case
    {
        const char* name;
        int supported;
        int id;
    };
    // The table holds three outcomes. A supported provider gives 1 and its number, a known but
    // unsupported one gives 0 and still its number 13, and an unknown name gives 0 and -1. Names
    // are case-sensitive: openssl_provider is not OpenSSL_Provider.
    const Case cases[] = {
        {"Mrypto32", 1, 1},
        {"OpenSSL_Provider", 1, 14},
        {"MultiPurpose_SSPI_Provider", 0, 13},
        {"openssl_provider", 0, -1},
        {"", 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // 99 is no expected answer, so a call that leaves id untouched fails the comparison below.
        int id = 99;
        // The buffer starts with a text, so success has to clear it actively. For Mrypto32 the "x"
        // must be gone after the call.
        char err[CPD_ERROR_TEXT_SIZE] = {'x', 0};
        EXPECT_EQ(CPDAPI_IsCryptoProviderSupported(c.name, &id, err, sizeof err), c.supported);
        EXPECT_EQ(id, c.id);
        // Compares two truths: the error text is empty exactly when the provider is supported. A
        // refusal without a text fails just as a success with a leftover text does.
        EXPECT_EQ(err[0] == '\0', c.supported == 1) << err;
    }

    char err[CPD_ERROR_TEXT_SIZE] = {};
    EXPECT_EQ(CPDAPI_GetProviderUsageMode(1, err, sizeof err), CPD_USAGE_CONNECTIONS);
    EXPECT_STREQ(err, "");
    EXPECT_EQ(CPDAPI_GetProviderUsageMode(14, err, sizeof err), CPD_USAGE_CONNECTIONS);
    // Usage mode 0 is the refusal, so callers can tell it from a real mode without reading the
    // text.
    EXPECT_EQ(CPDAPI_GetProviderUsageMode(13, err, sizeof err), 0);
    EXPECT_NE(std::string(err).find("not supported"), std::string::npos) << err;

    // Provider 13 cannot be initialised, so no context of it can exist.
    EXPECT_EQ(CPDAPI_InitCryptoProviderById(13, 9, 1, 1, 0, 2, 0, nullptr, "", err, sizeof err), nullptr);
    EXPECT_NE(std::string(err), "");
    // Number 2 is not in the catalogue at all, unlike 13, which is known but refused. Both end in
    // a null handle.
    EXPECT_EQ(CPDAPI_InitCryptoProviderById(2, 9, 1, 1, 0, 2, 0, nullptr, "", err, sizeof err), nullptr);
    char info1[CPD_INFO_TEXT_SIZE], info2[CPD_INFO_TEXT_SIZE];
    EXPECT_EQ(CPDAPI_GetCryptoProviderInfo(13, info1, sizeof info1, info2, sizeof info2, err, sizeof err), 0);

    // One handle per provider for the life of the process.
    CPD_PROVIDER first = CPDAPI_InitCryptoProviderById(14, 9, 1, 1, 0, 2, 0, nullptr, "", err, sizeof err);
    ASSERT_NE(first, nullptr) << err;
    // Compares the pointers: a second initialisation must return the existing handle, not an equal
    // new one. Callbacks set on a provider therefore stay in force for everybody who initialises
    // it again.
    EXPECT_EQ(CPDAPI_InitCryptoProviderById(14, 9, 1, 1, 0, 2, 0, nullptr, "", err, sizeof err), first);
    EXPECT_NE(CPDAPI_InitCryptoProviderById(1, 9, 1, 1, 0, 2, 0, nullptr, "", err, sizeof err), first);

    char name[CPD_NAME_TEXT_SIZE];
    // The name lookup covers the whole catalogue, so 13 has a name although it cannot be
    // initialised. Number 7 below has none and answers 0.
    for (auto [id, expected] :
         {std::pair{1, "Mrypto32"}, std::pair{13, "MultiPurpose_SSPI_Provider"}, std::pair{14, "OpenSSL_Provider"}})
    {
        EXPECT_EQ(CPDAPI_GetProviderName(id, name, sizeof name, err, sizeof err), 1);
        EXPECT_STREQ(name, expected);
    }
    EXPECT_EQ(CPDAPI_GetProviderName(7, name, sizeof name, err, sizeof err), 0);
}

TEST(SecprovDispatcher, SettingsNameTheDefaultProviderAndTheInformationText)
{
    TempDir dir;
    // Section and key are in lower case here and in mixed case in other.ini, and the value has
    // blanks on both sides. Both files must be understood, so the reader ignores case, trims the
    // value, and skips the comment line and the foreign section.
    dir.Write("hestor.ini", "; server settings\n[General]\nCompress=1\n"
                            "[security providers]\n  connectionprovider =  OpenSSL_Provider  \n");
    // This file names a provider that cannot be initialised. The lookup still reports it, since it
    // only says what the settings hold; the refusal comes when the provider is used.
    dir.Write("other.ini", "[Security Providers]\nConnectionProvider=MultiPurpose_SSPI_Provider\n");
    char name[CPD_NAME_TEXT_SIZE] = {};
    char err[CPD_ERROR_TEXT_SIZE] = {};
    struct Case
    {
        std::string file;
        const char* expected;
    };
    // A settings file that does not exist is no error: the answer is the default Mrypto32, with
    // result 1 and no error text.
    const Case cases[] = {
        {dir.File("hestor.ini"), "OpenSSL_Provider"},
        {dir.File("other.ini"), "MultiPurpose_SSPI_Provider"},
        {dir.File("missing.ini"), "Mrypto32"},
        {"", "Mrypto32"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(CPDAPI_GetCryptoProviderName(c.file.c_str(), name, sizeof name, 1, 0, err, sizeof err), 1);
        EXPECT_STREQ(name, c.expected);
        EXPECT_STREQ(err, "");
        char choice[CPD_CHOICE_TEXT_SIZE] = {};
        // The second entry point must choose the same provider from the same file. It is called
        // with a null provider, so the choice can be made before any handle exists.
        EXPECT_EQ(CPDAPI_SelectCipherCryptoProvider(nullptr, c.file.c_str(), choice, sizeof choice, err, sizeof err),
                  1);
        EXPECT_STREQ(choice, c.expected);
    }
    // OpenSSL_Provider needs 17 bytes with its terminator. A buffer of 4 is refused, because a cut
    // provider name would match nothing; only error texts may be cut.
    char tiny[4];
    EXPECT_EQ(CPDAPI_GetCryptoProviderName(dir.File("hestor.ini").c_str(), tiny, sizeof tiny, 1, 0, err, sizeof err),
              0);
    EXPECT_NE(std::string(err), "");

    // The information text of a provider is the settings file the library
    // was initialised with.
    ASSERT_EQ(CPDAPI_InitializeLib(9, 1, 1, 0, 2, 0, nullptr, dir.File("hestor.ini").c_str(), err, sizeof err), 1)
        << err;
    char info1[CPD_INFO_TEXT_SIZE] = {}, info2[CPD_INFO_TEXT_SIZE] = {};
    // This call takes no settings path, so the text can only come from what the last successful
    // CPDAPI_InitializeLib kept. That call must come first.
    ASSERT_EQ(CPDAPI_GetCryptoProviderInfo(14, info1, sizeof info1, info2, sizeof info2, err, sizeof err), 1) << err;
    EXPECT_EQ(std::string(info1), dir.File("hestor.ini"));
    EXPECT_NE(std::string(info2), "");

    // Differs from the accepted call above in the two numbers after the 9, where 2, 0 stands for
    // 1, 1. The text must mention the version, which shows that this is what was refused.
    EXPECT_EQ(CPDAPI_InitializeLib(9, 2, 0, 0, 2, 0, nullptr, "", err, sizeof err), 0);
    EXPECT_NE(std::string(err).find("version"), std::string::npos) << err;
}

TEST(SecprovDispatcher, BadHandlesAndArgumentsAreErrorsNotCrashes)
{
    char err[CPD_ERROR_TEXT_SIZE] = {};
    CPD_PROVIDER m32 = Provider(1);
    CPD_PROVIDER tls = Provider(14);
    ASSERT_NE(m32, nullptr);

    // The key retriever belongs to provider 1. Provider 14 must refuse it rather than store a
    // callback it would never call.
    EXPECT_EQ(
        CPDAPI_SetKeyHandler(tls, CPD_HANDLER_KEY_RETRIEVER, reinterpret_cast<void*>(&TestRetriever), err, sizeof err),
        0);
    EXPECT_NE(std::string(err), "");
    // 7 is no handler kind, and the next call has no provider. Either one must be refused before
    // anything is stored.
    EXPECT_EQ(CPDAPI_SetKeyHandler(m32, 7, nullptr, err, sizeof err), 0);
    EXPECT_EQ(CPDAPI_SetKeyHandler(nullptr, CPD_HANDLER_VALIDATOR, nullptr, err, sizeof err), 0);

    // The role 5 is the only bad argument. The check for "role" in the text makes sure the refusal
    // came from it and not from another argument.
    EXPECT_EQ(CPDAPI_NewCryptoContext(m32, 5, 9, 1, 1, 0, 4, nullptr, nullptr, "", nullptr, 0, err, sizeof err),
              nullptr);
    EXPECT_NE(std::string(err).find("role"), std::string::npos) << err;
    // A client context takes its log-on record when it is made, so a record of only 100 bytes is
    // refused here and not first in the handshake.
    uint8_t shortRecord[100] = {1};
    EXPECT_EQ(CPDAPI_NewCryptoContext(m32, CPD_ROLE_CLIENT, 9, 1, 1, 0, 4, nullptr, nullptr, "", shortRecord,
                                      sizeof shortRecord, err, sizeof err),
              nullptr);
    EXPECT_NE(std::string(err), "");

    // One good context serves all the failing calls below. That freeing it afterwards still
    // answers 1 shows that none of them destroyed it.
    CPD_CONTEXT server =
        CPDAPI_NewCryptoContext(m32, CPD_ROLE_SERVER, 9, 1, 1, 0, 4, nullptr, nullptr, "", nullptr, 0, err, sizeof err);
    ASSERT_NE(server, nullptr) << err;
    void* out = nullptr;
    uint32_t outLength = 0;
    // A context used with another provider's handle, a missing output place,
    // a length without data.
    EXPECT_EQ(CPDAPI_HandShake(tls, server, nullptr, nullptr, 0, nullptr, 0, &out, &outLength, err, sizeof err),
              CPD_HS_ERROR);
    EXPECT_EQ(CPDAPI_HandShake(m32, server, nullptr, nullptr, 0, nullptr, 0, nullptr, &outLength, err, sizeof err),
              CPD_HS_ERROR);
    EXPECT_EQ(CPDAPI_HandShake(m32, server, nullptr, nullptr, 5, nullptr, 0, &out, &outLength, err, sizeof err),
              CPD_HS_ERROR);
    ASSERT_EQ(CPDAPI_FreeCryptoContext(m32, server, err, sizeof err), 1) << err;
    // A freed context is recognised, not used.
    EXPECT_EQ(CPDAPI_HandShake(m32, server, nullptr, nullptr, 0, nullptr, 0, &out, &outLength, err, sizeof err),
              CPD_HS_ERROR);
    // The text shows that the stale handle was recognised as such. The dispatcher has to look a
    // context up before it reads through the pointer.
    EXPECT_NE(std::string(err).find("Invalid context"), std::string::npos) << err;
    // A second free answers 0 and releases nothing twice.
    EXPECT_EQ(CPDAPI_FreeCryptoContext(m32, server, err, sizeof err), 0);

    // A cut error buffer still gets a terminated text.
    char small[8];
    // Filled without any zero byte, so strlen can only stop where the call wrote a terminator. In
    // 8 bytes that leaves 7 characters of the text and the zero at the last place.
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(CPDAPI_GetProviderUsageMode(13, small, sizeof small), 0);
    EXPECT_EQ(std::strlen(small), sizeof small - 1);

    EXPECT_EQ(CPDAPI_ConfigCryptoProvider(nullptr, "OpenSSL_Provider", "", err, sizeof err), 0);
    EXPECT_NE(std::string(err), "");
    EXPECT_EQ(CPDAPI_SetContextParam(m32, nullptr, 1, nullptr, 0, err, sizeof err), 0);
    EXPECT_EQ(CPDAPI_IsDataSigned(m32, "x", 1, err, sizeof err), 0);
    EXPECT_EQ(CPDAPI_CheckData(m32, "x", 1, err, sizeof err), 0);
    // A non-null start value shows that the failing call itself clears the output pointer. A
    // caller that frees the output after an error then frees null, not a stray address.
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(CPDAPI_SignData(m32, "x", 1, &out, &outLength, err, sizeof err), 0);
    EXPECT_EQ(out, nullptr);
    // When the whole suite runs in one process, the next test asks for provider 1 again, so
    // uninitialising must leave the library able to hand it out.
    EXPECT_EQ(CPDAPI_UninitializeLib(err, sizeof err), 1);
}

// The output of a handshake step belongs to the context until somebody releases it, and there are
// three ways to do that: the caller frees it, the next step drops it, or it goes with the context.
// Each must release the block exactly once.
TEST(SecprovDispatcher, HandshakeOutputIsOwnedUntilFreedEitherWay)
{
    char err[CPD_ERROR_TEXT_SIZE] = {};
    CPD_PROVIDER m32 = Provider(1);
    for (int way = 0; way < 3; ++way)
    {
        SCOPED_TRACE(way);
        CPD_CONTEXT server = CPDAPI_NewCryptoContext(m32, CPD_ROLE_SERVER, 9, 1, 1, 0, 4, nullptr, nullptr, "", nullptr,
                                                     0, err, sizeof err);
        ASSERT_NE(server, nullptr) << err;
        void* out = nullptr;
        uint32_t outLength = 0;
        // A server's first step needs no input: it produces the hello and asks to go on.
        uint32_t bits =
            CPDAPI_HandShake(m32, server, nullptr, nullptr, 0, nullptr, 0, &out, &outLength, err, sizeof err);
        ASSERT_EQ(bits, CPD_HS_OUTPUT | CPD_HS_CONTINUE) << err;
        ASSERT_NE(out, nullptr);
        // The dispatcher must never hand out a token of 0, 1 or 2 bytes.
        EXPECT_GE(outLength, 3u);
        if (way == 0)
        {
            // The context must learn that its block is gone, or the next step would free it again.
            CPDAPI_FreeMemory(m32, out); // the caller gives it back
        }
        if (way <= 1)
        {
            // The next step drops what the caller left (or nothing).
            void* again = nullptr;
            // Another step without input makes no second hello. It answers CONTINUE alone and sets
            // the output to null, so the caller cannot reuse the dropped block.
            EXPECT_EQ(
                CPDAPI_HandShake(m32, server, nullptr, nullptr, 0, nullptr, 0, &again, &outLength, err, sizeof err),
                CPD_HS_CONTINUE);
            EXPECT_EQ(again, nullptr);
        }
        // way 2: freeing the context takes the output with it.
        EXPECT_EQ(CPDAPI_FreeCryptoContext(m32, server, err, sizeof err), 1);
    }

    // A block of size 0 is still a real pointer that can be resized and freed, so null always
    // means failure here.
    void* block = CPDAPI_AllocMemory(m32, 0);
    ASSERT_NE(block, nullptr);
    block = CPDAPI_ReallocMemory(m32, block, 5);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abcde", 5);
    // Shrinking from 5 to 3 bytes may move the block, so the returned pointer replaces the old
    // one. The first three bytes must survive.
    block = CPDAPI_ReallocMemory(m32, block, 3);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, "abc", 3), 0);
    CPDAPI_FreeMemory(m32, block);
    // Freeing null does nothing, so callers need no check of their own.
    CPDAPI_FreeMemory(m32, nullptr);
}

} // namespace
