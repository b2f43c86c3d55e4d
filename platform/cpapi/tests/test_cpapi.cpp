// The stand-in certificate provider through its exported calls, loaded by
// path as the main database module loads it, on certificates and signed
// messages made in the test.
#include "CertificateMaker.h"

#include "cpapi/cpapi.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
struct Api
{
    Api()
    {
        handle = dlopen(CPAPI_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            throw std::runtime_error(dlerror());
        Get(initialize, "CPAPI_InitializeLib");
        Get(uninitialize, "CPAPI_UninitializeLib");
        Get(enumerate, "CPAPI_EnumerateCertificatesInFile");
        Get(add, "CPAPI_AddCertificatesFromFileToFileStore");
        Get(remove, "CPAPI_DeleteCertificateFromFileStore");
        Get(equal, "CPAPI_IsCertFieldsEqual");
        Get(setMode, "CPAPI_SetCertificateVerifyMode");
        Get(verify, "CPAPI_VerifyFileSignature");
        Get(verifyEx, "CPAPI_VerifyFileSignatureEx");
        Get(freeMemory, "CPAPI_FreeMemory");
        Get(info, "CPAPI_GetCertificateInfo");
        Get(infoEx, "CPAPI_GetCertificateInfoEx");
        Get(freeInfo, "CPAPI_FreeCertificateInfo");
    }
    template <class F>
    void Get(F& f, const char* name)
    {
        f = reinterpret_cast<F>(dlsym(handle, name));
        if (f == nullptr)
            throw std::runtime_error(std::string("missing ") + name);
    }
    void* handle = nullptr;
    CPAPI_InitializeLib_t initialize;
    CPAPI_UninitializeLib_t uninitialize;
    CPAPI_EnumerateCertificatesInFile_t enumerate;
    CPAPI_AddCertificatesFromFileToFileStore_t add;
    CPAPI_DeleteCertificateFromFileStore_t remove;
    CPAPI_IsCertFieldsEqual_t equal;
    CPAPI_SetCertificateVerifyMode_t setMode;
    CPAPI_VerifyFileSignature_t verify;
    CPAPI_VerifyFileSignatureEx_t verifyEx;
    CPAPI_FreeMemory_t freeMemory;
    CPAPI_GetCertificateInfo_t info;
    CPAPI_GetCertificateInfoEx_t infoEx;
    CPAPI_FreeCertificateInfo_t freeInfo;
};

Api& Lib()
{
    static Api api;
    return api;
}

// What an enumeration saw: one line per certificate.
struct Seen
{
    std::string serial, issuer, subject, signature, key;
    unsigned long long from = 0, to = 0;
};
thread_local std::vector<Seen>* t_seen = nullptr;
thread_local int t_stopAfter = -1;

unsigned long long Ticks(CPAPI_FILETIME time)
{
    return (static_cast<unsigned long long>(time.high) << 32) | time.low;
}

int Collect(const CPAPI_CERT_INFO* record)
{
    t_seen->push_back({record->serialNumber, record->issuer, record->subject, record->signatureAlgorithm,
                       record->keyAlgorithm, Ticks(record->validFrom), Ticks(record->validTo)});
    return static_cast<int>(t_seen->size()) == t_stopAfter ? 0 : 1;
}

// Accepts the certificates whose subject is in t_accept.
thread_local std::vector<std::string>* t_accept = nullptr;
int Accept(const CPAPI_CERT_INFO* record, int* add)
{
    for (const std::string& subject : *t_accept)
        if (subject == record->subject)
            *add = 1;
    return 1;
}
int Stop(const CPAPI_CERT_INFO*, int*)
{
    return 0;
}

CPAPI_SIGNER_INFO Signer(const std::string& issuer, const std::string& subject, const std::string& serial)
{
    CPAPI_SIGNER_INFO signer{};
    signer.tag = CPAPI_SIGNER_INFO_TAG;
    std::strncpy(signer.issuer, issuer.c_str(), sizeof signer.issuer - 1);
    std::strncpy(signer.subject, subject.c_str(), sizeof signer.subject - 1);
    std::strncpy(signer.serialNumber, serial.c_str(), sizeof signer.serialNumber - 1);
    return signer;
}

class Cpapi : public ::testing::Test
{
protected:
    Cpapi()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cpapi_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        char error[1024] = {};
        EXPECT_NE(Lib().initialize(1033, 1, 1, 0, 2, 0, 0, "", 0, 0, 0, 0, error, 1023), 0);
        ca = certmaker::Make({"Test CA", "Issuer Org", 100});
        alice = certmaker::Make({"Alice", "", 0x0A, -1, 365, "ec", &ca});
        bob = certmaker::Make({"Bob", "", 0x1B2C, -1, 365, "rsa", &ca});
    }
    ~Cpapi() override { std::filesystem::remove_all(folder); }

    std::string File(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder + "/" + name;
        certmaker::WriteFile(path, bytes);
        return path;
    }
    std::vector<Seen> Enumerate(const std::string& path, int& result, std::string& error)
    {
        std::vector<Seen> seen;
        t_seen = &seen;
        char buffer[1024] = {};
        result = Lib().enumerate(path.c_str(), Collect, buffer, 1023);
        error = buffer;
        t_seen = nullptr;
        return seen;
    }
    std::vector<std::string> Subjects(const std::string& path)
    {
        int result = 0;
        std::string error;
        std::vector<std::string> subjects;
        for (const Seen& seen : Enumerate(path, result, error))
            subjects.push_back(seen.subject);
        EXPECT_GE(result, 0) << error;
        return subjects;
    }
    std::vector<std::string> Entries()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string folder;
    certmaker::Identity ca, alice, bob;
};

TEST_F(Cpapi, EnumeratesPemBundlesDerAndEmptyFiles)
{
    const std::string bundle = File("bundle.pem", "leading text\n" + alice.Pem() + "between\n" + bob.Pem());
    int result = 0;
    std::string error;
    const std::vector<Seen> seen = Enumerate(bundle, result, error);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(error, "");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].serial, "0A");
    EXPECT_EQ(seen[0].subject, "CN=Alice");
    EXPECT_EQ(seen[0].issuer, "CN=Test CA,O=Issuer Org");
    EXPECT_EQ(seen[0].signature, "ecdsa-with-SHA256");
    EXPECT_EQ(seen[0].key, "id-ecPublicKey");
    EXPECT_EQ(seen[1].serial, "1B2C");
    EXPECT_EQ(seen[1].key, "rsaEncryption");
    // Validity of one year from yesterday, in 100 ns ticks.
    EXPECT_EQ(seen[0].to - seen[0].from, 366ULL * 86400ULL * 10000000ULL);
    const unsigned long long now = (static_cast<unsigned long long>(::time(nullptr)) + 11644473600ULL) * 10000000ULL;
    EXPECT_LT(seen[0].from, now);
    EXPECT_GT(seen[0].to, now);

    EXPECT_EQ(Enumerate(File("one.der", alice.Der()), result, error).size(), 1u);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Enumerate(File("empty.sto", ""), result, error).empty());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(Enumerate(File("blank.sto", " \n\n"), result, error).empty());
    EXPECT_EQ(result, 0);

    // The callback may stop early.
    t_stopAfter = 1;
    EXPECT_EQ(Enumerate(bundle, result, error).size(), 1u);
    t_stopAfter = -1;
}

TEST_F(Cpapi, BadFilesAreRefusedWithAReason)
{
    std::string pem = alice.Pem();
    pem[pem.size() / 2] = '*';
    const struct
    {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder + "/missing.pem", "cannot open"},
        {File("garbage.bin", "\x01\x02 not a certificate"), "holds no certificate"},
        {File("damaged.pem", pem), "damaged certificate block"},
        {File("nocert.pem", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"), "no certificate"},
        {folder, "not a regular file"},
    };
    for (const auto& c : cases)
    {
        int result = 0;
        std::string error;
        EXPECT_TRUE(Enumerate(c.path, result, error).empty()) << c.path;
        EXPECT_EQ(result, -1) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
}

TEST_F(Cpapi, AddsAcceptedCertificatesOnceAndKeepsTheStoreWholeOnErrors)
{
    const std::string store = folder + "/default.sto";
    const std::string both = File("both.pem", alice.Pem() + bob.Pem());
    std::vector<std::string> accept = {"CN=Alice"};
    t_accept = &accept;
    char error[1024] = {};
    Lib().add(both.c_str(), store.c_str(), Accept, error, 1023);
    EXPECT_STREQ(error, "");
    EXPECT_EQ(Subjects(store), std::vector<std::string>({"CN=Alice"}));

    // Alice again and Bob now: Alice is not stored twice.
    accept = {"CN=Alice", "CN=Bob"};
    Lib().add(both.c_str(), store.c_str(), Accept, error, 1023);
    EXPECT_STREQ(error, "");
    EXPECT_EQ(Subjects(store), std::vector<std::string>({"CN=Alice", "CN=Bob"}));
    const std::string before = certmaker::ReadFile(store);

    // Failures leave the store as it was and nothing beside it.
    const std::string garbage = File("garbage.pem", "nothing here");
    const std::string empty = File("empty.pem", "");
    for (const std::string& file : {garbage, empty, folder + "/missing.pem"})
    {
        Lib().add(file.c_str(), store.c_str(), Accept, error, 1023);
        EXPECT_STRNE(error, "") << file;
        EXPECT_EQ(certmaker::ReadFile(store), before) << file;
    }
    const std::string carol = File("carol.pem", certmaker::Make({"Carol", "", 7, -1, 30, "ec", &ca}).Pem());
    Lib().add(carol.c_str(), store.c_str(), Stop, error, 1023);
    EXPECT_EQ(certmaker::ReadFile(store), before);
    // A store that is not a certificate file is not overwritten.
    const std::string notStore = File("notes.txt", "my notes");
    Lib().add(carol.c_str(), notStore.c_str(), nullptr, error, 1023);
    EXPECT_NE(std::string(error).find("the store cannot be read"), std::string::npos) << error;
    EXPECT_EQ(certmaker::ReadFile(notStore), "my notes");
    // A store in a folder that does not exist.
    const std::string nowhere = folder + "/no/such/folder/x.sto";
    Lib().add(carol.c_str(), nowhere.c_str(), nullptr, error, 1023);
    EXPECT_NE(std::string(error).find("cannot create a temporary file"), std::string::npos) << error;
    t_accept = nullptr;
    EXPECT_EQ(Entries(), std::vector<std::string>(
                             {"both.pem", "carol.pem", "default.sto", "empty.pem", "garbage.pem", "notes.txt"}));
}

TEST_F(Cpapi, DeletesByIdentityAndReportsAbsentCertificates)
{
    const std::string store = File("default.sto", alice.Pem() + bob.Pem());
    char error[1024] = {};
    // The serial number matches without regard to case and leading zeros.
    CPAPI_SIGNER_INFO bobId = Signer("CN=Test CA,O=Issuer Org", "CN=Bob", "001b2c");
    Lib().remove(store.c_str(), &bobId, error, 1023);
    EXPECT_STREQ(error, "");
    EXPECT_EQ(Subjects(store), std::vector<std::string>({"CN=Alice"}));

    const std::string before = certmaker::ReadFile(store);
    CPAPI_SIGNER_INFO wrongIssuer = Signer("CN=Other", "CN=Alice", "0A");
    Lib().remove(store.c_str(), &wrongIssuer, error, 1023);
    EXPECT_STREQ(error, "the certificate is not in the store");
    EXPECT_EQ(certmaker::ReadFile(store), before);
    CPAPI_SIGNER_INFO badTag = Signer("CN=Test CA,O=Issuer Org", "CN=Alice", "0A");
    badTag.tag = 1;
    Lib().remove(store.c_str(), &badTag, error, 1023);
    EXPECT_STRNE(error, "");
    EXPECT_EQ(certmaker::ReadFile(store), before);

    CPAPI_SIGNER_INFO aliceId = Signer("CN=Test CA,O=Issuer Org", "CN=Alice", "0A");
    Lib().remove(store.c_str(), &aliceId, error, 1023);
    EXPECT_STREQ(error, "");
    EXPECT_TRUE(Subjects(store).empty());
    EXPECT_EQ(Entries(), std::vector<std::string>({"default.sto"}));
}

TEST_F(Cpapi, ComparesFields)
{
    const struct
    {
        int kind;
        const char* first;
        const char* second;
        int equal;
    } cases[] = {
        {CPAPI_FIELD_SERIAL, "0A", "a", 1},      {CPAPI_FIELD_SERIAL, "01:2b", "12B", 1},
        {CPAPI_FIELD_SERIAL, "0A", "0B", 0},     {CPAPI_FIELD_SERIAL, "00", "0", 1},
        {CPAPI_FIELD_NAME, "CN=A", " CN=A ", 1}, {CPAPI_FIELD_NAME, "CN=A", "cn=a", 0},
        {CPAPI_FIELD_NAME, "", "", 1},           {CPAPI_FIELD_NAME, "CN=A", "CN=B", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lib().equal(c.kind, c.first, c.second) != 0, c.equal != 0)
            << c.kind << " " << c.first << " " << c.second;
    EXPECT_EQ(Lib().equal(0, nullptr, "x"), 0);
}

TEST_F(Cpapi, CertificateDetails)
{
    const std::string file = File("bob.crt", bob.Pem());
    char error[1024] = {};
    char *issuer = nullptr, *subject = nullptr, *serial = nullptr, *signature = nullptr, *key = nullptr;
    ASSERT_NE(Lib().info(file.c_str(), &issuer, &subject, &serial, &signature, &key, error, 1024), 0) << error;
    EXPECT_STREQ(issuer, "CN=Test CA,O=Issuer Org");
    EXPECT_STREQ(subject, "CN=Bob");
    EXPECT_STREQ(serial, "1B2C");
    EXPECT_STREQ(signature, "ecdsa-with-SHA256");
    EXPECT_STREQ(key, "rsaEncryption");
    Lib().freeMemory(issuer, subject, serial, signature, key, nullptr, nullptr);

    CPAPI_CERT_INFO record{};
    record.tag = CPAPI_CERT_INFO_TAG;
    ASSERT_NE(Lib().infoEx(file.c_str(), &record, error, 1024), 0) << error;
    EXPECT_STREQ(record.subject, "CN=Bob");
    EXPECT_STREQ(record.serialNumber, "1B2C");
    EXPECT_GT(Ticks(record.validTo), Ticks(record.validFrom));
    EXPECT_NE(Lib().freeInfo(&record, error, 1024), 0);
    EXPECT_EQ(record.subject, nullptr);

    CPAPI_CERT_INFO other{};
    other.tag = 5;
    EXPECT_EQ(Lib().infoEx(file.c_str(), &other, error, 1024), 0);
    EXPECT_STREQ(error, "unknown certificate record");
    other.tag = CPAPI_CERT_INFO_TAG;
    EXPECT_EQ(Lib().infoEx((folder + "/missing.crt").c_str(), &other, error, 1024), 0);
    EXPECT_NE(std::string(error).find("cannot open"), std::string::npos) << error;
    EXPECT_EQ(Lib().info(File("empty.crt", "").c_str(), &issuer, &subject, &serial, nullptr, nullptr, error, 1024), 0);
    EXPECT_STREQ(error, "no certificate in the file");
}

TEST_F(Cpapi, VerifiesSignedFiles)
{
    const std::string data = "transaction 42";
    const std::string signedPem = File("t.trans", certmaker::Sign(alice, data));
    const std::string signedDer = File("t.der", certmaker::Sign(alice, data, false));
    const std::string bare = File("bare.trans", certmaker::Sign(alice, data, true, true));
    std::string tamperedBytes = certmaker::Sign(alice, data, false);
    tamperedBytes[tamperedBytes.find("transaction")] = 'T';
    const std::string tampered = File("tampered.trans", tamperedBytes);
    const std::string aliceCert = File("alice.crt", alice.Pem());
    const std::string bobCert = File("bob.crt", bob.Pem());
    const certmaker::Identity expired = certmaker::Make({"Old", "", 9, -30, -1, "ec", &ca});
    const std::string old = File("old.trans", certmaker::Sign(expired, data));

    const CPAPI_SIGNER_INFO any = Signer("", "", "");
    const CPAPI_SIGNER_INFO isAlice = Signer("CN=Test CA,O=Issuer Org", "CN=Alice", "0a");
    const CPAPI_SIGNER_INFO isBob = Signer("", "CN=Bob", "");
    const struct
    {
        std::string data;
        std::string certificate;
        const CPAPI_SIGNER_INFO* signer;
        bool light;
        int result;
    } cases[] = {
        {signedPem, "", &any, false, 0},
        {signedDer, aliceCert, &isAlice, false, 0},
        {bare, aliceCert, &isAlice, false, 0},
        {bare, "", &any, false, CPAPI_VERIFY_NO_SIGNER_CERT},
        {signedPem, bobCert, &any, false, CPAPI_VERIFY_NO_SIGNER_CERT},
        {signedPem, "", &isBob, false, CPAPI_VERIFY_SIGNER_MISMATCH},
        {tampered, "", &any, false, CPAPI_VERIFY_BAD_SIGNATURE},
        {old, "", &any, false, CPAPI_VERIFY_CERT_NOT_VALID},
        {old, "", &any, true, 0},
        {aliceCert, "", &any, false, CPAPI_VERIFY_BAD_FORMAT},
        {folder + "/missing.trans", "", &any, false, CPAPI_VERIFY_CANNOT_READ},
        {signedPem, folder + "/missing.crt", &any, false, CPAPI_VERIFY_CANNOT_READ},
    };
    for (const auto& c : cases)
    {
        char error[1024] = {};
        ASSERT_NE(Lib().setMode(c.light ? 1 : 0, error, 1023), 0);
        const int result = Lib().verify(c.data.c_str(), c.certificate.c_str(), c.signer, error, 1023);
        EXPECT_EQ(result, c.result) << c.data << " " << c.certificate << ": " << error;
        EXPECT_EQ(error[0] == '\0', c.result == 0) << c.data << ": " << error;
    }
}

TEST_F(Cpapi, VerifyExHandsOutTheSignerAndSearchesACertificateFolder)
{
    const std::string bare = File("bare.trans", certmaker::Sign(bob, "data", true, true));
    std::filesystem::create_directory(folder + "/certs");
    certmaker::WriteFile(folder + "/certs/alice.crt", alice.Pem());
    certmaker::WriteFile(folder + "/certs/bob.pem", bob.Pem());
    certmaker::WriteFile(folder + "/certs/readme.txt", "not a certificate");

    char error[1024] = {};
    char *serial = nullptr, *subject = nullptr, *issuer = nullptr;
    ASSERT_EQ(Lib().verifyEx(bare.c_str(), (folder + "/certs/somefile.crt").c_str(), 0, &serial, &subject, &issuer,
                             error, 1023),
              0)
        << error;
    EXPECT_STREQ(serial, "1B2C");
    EXPECT_STREQ(subject, "CN=Bob");
    EXPECT_STREQ(issuer, "CN=Test CA,O=Issuer Org");
    Lib().freeMemory(serial, subject, issuer, nullptr, nullptr, nullptr, nullptr);

    // Only Alice in the folder: Bob's signature has no certificate.
    std::filesystem::remove(folder + "/certs/bob.pem");
    EXPECT_EQ(Lib().verifyEx(bare.c_str(), (folder + "/certs/somefile.crt").c_str(), 0, &serial, &subject, &issuer,
                             error, 1023),
              CPAPI_VERIFY_NO_SIGNER_CERT);
    EXPECT_EQ(serial, nullptr);
    EXPECT_EQ(Lib().verifyEx(bare.c_str(), (folder + "/nofolder/somefile.crt").c_str(), 0, &serial, &subject, &issuer,
                             error, 1023),
              CPAPI_VERIFY_CANNOT_READ);
    EXPECT_NE(std::string(error).find("certificate folder"), std::string::npos) << error;
}
} // namespace
