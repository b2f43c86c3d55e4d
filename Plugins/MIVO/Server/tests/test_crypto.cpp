// The certificate-provider loader and the certificate store object of the
// module, against the stand-in provider library and certificates made in
// the test. The provider table is process-wide and a loaded library stays
// loaded: the tests load only the "openssl_pr" and "signalcom_pr" entries,
// and let the others fail.
#include "CertificateMaker.h"
#include "VanmoorTestEnv.h"

#include "Conversions.h"
#include "Crypto.h"
#include "TMIVODB.h"
#include "TextResources.h"

#include "FileUtils.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <vector>

using namespace vanmoortest;

namespace
{
std::string OpenSslSection(const std::string& providerIni = std::string())
{
    return "[OpenSSL]\nModule=" + std::string(CPAPI_OPENSSL_LIBRARY) + "\nIniFile=" + providerIni + "\n";
}

// Serial numbers, issuers and subjects of the cache in its order.
std::vector<std::string> Cached(const CCrypto& crypto)
{
    // The lines keep the order in which the cache is visited, so a comparison checks the order as
    // well as the contents.
    std::vector<std::string> lines;
    crypto.ForEachCertificate([&lines](const _MCERTIFICATE_INFO& c)
                              { lines.push_back(std::string(c.serialNumber) + " " + c.issuer + " " + c.subject); });
    return lines;
}

std::vector<std::string> InFile(CCrypto& crypto, const std::string& path)
{
    // Reads the file through the provider and not through the cache, so tests can hold the two
    // against each other. The check does not stop the test, because a fatal one cannot be used in
    // a function that returns a value.
    MCertificateSet set;
    std::string error;
    EXPECT_TRUE(crypto.EnumerateCertificatesInFile(path, set, error)) << error;
    std::vector<std::string> lines;
    for (const auto& c : set)
        lines.push_back(std::string(c.serialNumber) + " " + c.issuer + " " + c.subject);
    return lines;
}

_MCERTIFICATE_INFO Identity(const std::string& serial, const std::string& issuer, const std::string& subject)
{
    // Fills only the three texts that identify a certificate, each cut to 1023 characters. strncpy
    // pads shorter texts with zeros, which also ends them.
    _MCERTIFICATE_INFO info;
    std::strncpy(info.serialNumber, serial.c_str(), 1023);
    std::strncpy(info.issuer, issuer.c_str(), 1023);
    std::strncpy(info.subject, subject.c_str(), 1023);
    return info;
}

// Each test gets its own temporary folder, a settings file with only the OpenSSL provider switched
// on, and three certificates issued by one test authority. The provider table is shared by the
// process, so tests that need other entries write new settings first.
class Crypto : public ::testing::Test
{
protected:
    Crypto()
    {
        // The authority comes first, because the others are signed with it through its address.
        ca = certmaker::Make({"Test CA", "Issuer Org", 100});
        alice = certmaker::Make({"Alice", "", 0x0A, -1, 365, "ec", &ca});
        // The serial numbers are written in hexadecimal and fix the expected order: 0A, then 0C
        // for Carol, then 1B2C.
        bob = certmaker::Make({"Bob", "", 0x1B2C, -1, 365, "ec", &ca});
        carol = certmaker::Make({"Carol", "", 0x0C, -1, 365, "ec", &ca});
        Settings("[CryptoProviders]\nOpenSSL=1\n" + OpenSslSection());
    }
    // Writes the same file each time. A CCrypto object already made with this path meets the new
    // text at its next load, which the first test uses.
    void Settings(const std::string& text) { settingsPath = folder.Write("hestor.ini", text); }
    std::string File(const std::string& name, const std::string& bytes)
    {
        certmaker::WriteFile(folder.File(name), bytes);
        return folder.File(name);
    }
    // Sorted, because a directory is listed in no particular order.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
    // The server settings file the objects read (written by Settings).
    std::string settingsPath;
    certmaker::Identity ca, alice, bob, carol;
    // The authority's name as the provider writes it. An authority made without an organisation
    // has only the CN part.
    const std::string issuer = "CN=Test CA,O=Issuer Org";
};

TEST_F(Crypto, LoadsTheLibraryOfATypeWithTheOpenSslFallback)
{
    CCrypto crypto(settingsPath);
    std::string error = "old";
    // Neither "mp_pr" nor "cpcsp_pr" is named: without the fallback the
    // error is that of the last library tried.
    EXPECT_FALSE(crypto.LoadCryptoLibrary("cryptopro", 1033, true, error));
    // Both libraries of this type were tried in turn; the message names the second.
    EXPECT_EQ(error, "Unable to load cryptoprovider: cpcsp_pr. ");
    // The third argument forbids the fallback when true. With false the OpenSSL library stands in
    // for the missing ones, the type's letter case does not matter, and the old error text is
    // cleared.
    EXPECT_TRUE(crypto.LoadCryptoLibrary("CryptoPro", 1033, false, error));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(crypto.LoadCryptoLibrary("openssl", 1033, true, error));
    // Entry 3 is the OpenSSL one; the load marks it in the shared table.
    EXPECT_TRUE(knownProviders[3].loaded);
    EXPECT_EQ(knownProviders[3].libraryPath, CPAPI_OPENSSL_LIBRARY);
    // Not every type has the fallback: this one fails although the argument allows it.
    EXPECT_FALSE(crypto.LoadCryptoLibrary("eusicex", 1033, false, error));
    // Loaded but not initialised with a store.
    EXPECT_FALSE(crypto.IsInit("cryptopro"));

    // Without the section nothing loads, whatever is loaded already.
    Settings("[General]\n");
    EXPECT_FALSE(CCrypto::EnumAvaliableCryptoProviders(settingsPath));
    // A mark to show that a load without the settings section returns before it touches the error
    // text.
    error = "kept";
    EXPECT_FALSE(crypto.LoadCryptoLibrary("openssl", 1033, false, error));
    EXPECT_EQ(error, "kept");
}

TEST_F(Crypto, LoadFailuresNameTheLibraryAndTheReason)
{
    // The address of a zlib function leads to the file of a real shared library. Copied under a
    // provider's name, it loads but lacks the entry points of a provider.
    Dl_info zlib{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&zlibVersion), &zlib), 0);
    std::filesystem::copy_file(zlib.dli_fname, folder.File("libcpcsp_pr.so"));
    // Has the right name but is no library at all, so the load itself fails.
    File("libmp_pr.so", "not a library");
    // An empty resource text would make the expected message for locale 1049 look right without
    // its prefix, so the test stops here in that case.
    const std::string prefix1049 = LoadResourseString(122, 1049, false);
    ASSERT_FALSE(prefix1049.empty());

    // Index 1 is the mp_pr entry and 2 the cpcsp_pr one. Where the system's loader words the end
    // of the message, only its start is compared.
    const struct
    {
        std::string settings;
        int index;
        int locale;
        std::string error; // the whole text, or its start when partial
        bool partial;
    } cases[] = {
        // Records whose values are not "1" name no library.
        {"[CryptoProviders]\nMP=0\n[MP]\nModule=/opt/libmp_pr.so\n", 1, 1033, "Unable to load cryptoprovider: mp_pr. ",
         false},
        {"[CryptoProviders]\nMP=0\n", 1, 1049, prefix1049 + "mp_pr. ", false},
        // Upper case in the path does not matter; the loader says why.
        {"[CryptoProviders]\nMP=1\n[MP]\nModule=/nonexistent/LIBMP_PR.so\n", 1, 1033,
         "Unable to load cryptoprovider: mp_pr. /nonexistent/LIBMP_PR.so: cannot open shared object file", true},
        // Relative paths, written either way, are taken from the program's
        // folder.
        {"[CryptoProviders]\nMP=1\n[MP]\nModule=libs\\libmp_pr.so\n", 1, 1033,
         "Unable to load cryptoprovider: mp_pr. " + Library::FileUtils::GetCurrentDirectory() + "/libs/libmp_pr.so",
         true},
        {"[CryptoProviders]\nMP=1\n[MP]\nModule=" + folder.File("libmp_pr.so") + "\n", 1, 1033,
         "Unable to load cryptoprovider: mp_pr. " + folder.File("libmp_pr.so") + ": ", true},
        // A library that is no provider.
        {"[CryptoProviders]\nCSP=1\n[CSP]\nModule=" + folder.File("libcpcsp_pr.so") + "\n", 2, 1033,
         "Unable to load cryptoprovider: cpcsp_pr. " + folder.File("libcpcsp_pr.so") +
             ": undefined symbol: CPAPI_InitializeLib",
         false},
    };
    for (const auto& c : cases)
    {
        // Writes the settings and fills the provider table from them again in every round, so no
        // case sees the paths of the one before.
        Settings(c.settings);
        // True as soon as the section exists, even when it switches no provider on.
        EXPECT_TRUE(CCrypto::EnumAvaliableCryptoProviders(settingsPath)) << c.settings;
        std::string error;
        EXPECT_EQ(CCrypto::LoadAndInitLibrary(c.index, c.locale, error), 0) << c.settings;
        if (c.partial)
            EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.settings;
        else
            EXPECT_EQ(error, c.error) << c.settings;
        // A failed load must not mark the entry, since the table outlives this test.
        EXPECT_FALSE(knownProviders[c.index].loaded);
    }
}

TEST_F(Crypto, InitialisesFromTheStoreInSetOrder)
{
    // The twin has Alice's serial number and subject but another issuer, so it must count as a
    // different certificate.
    const certmaker::Identity otherCa = certmaker::Make({"Another CA", "", 200});
    const certmaker::Identity twin = certmaker::Make({"Alice", "", 0x0A, -1, 365, "ec", &otherCa});
    // Four blocks out of order, with Alice twice: three certificates are expected, sorted.
    const std::string store = File("server.sto", bob.Pem() + alice.Pem() + twin.Pem() + alice.Pem());
    CCrypto crypto(settingsPath);
    std::string error;
    ASSERT_TRUE(crypto.InitCryptoContextHandles("cryptopro", error, store, false, 1033)) << error;
    EXPECT_TRUE(crypto.IsInit("cryptopro"));
    EXPECT_TRUE(crypto.IsInit("CRYPTOPRO"));
    // The state belongs to the type that was asked for. The OpenSSL library did the work as the
    // fallback, but the openssl type itself is not initialised.
    EXPECT_FALSE(crypto.IsInit("openssl"));
    EXPECT_EQ(crypto.GetStorePath(), store);
    // Serial, then issuer; the same certificate twice is kept once.
    EXPECT_EQ(Cached(crypto), std::vector<std::string>({"0A CN=Another CA CN=Alice", "0A " + issuer + " CN=Alice",
                                                        "1B2C " + issuer + " CN=Bob"}));

    // A store that cannot be read: not initialised, the reason told.
    CCrypto missing(settingsPath);
    // The path is relative and has a backslash on purpose.
    EXPECT_FALSE(missing.InitCryptoContextHandles("cryptopro", error, ".\\no-such.sto", false, 1033));
    EXPECT_FALSE(missing.IsInit("cryptopro"));
    // The path is kept even though the store could not be read. The program's folder is put in
    // front and the backslash turned, but the dot is not resolved.
    EXPECT_EQ(missing.GetStorePath(), Library::FileUtils::GetCurrentDirectory() + "/./no-such.sto");
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_TRUE(Cached(missing).empty());
}

TEST_F(Crypto, SignalComLoadsWithoutAStore)
{
    std::filesystem::copy_file(CPAPI_OPENSSL_LIBRARY, folder.File("libsignalcom_pr.so"));
    Settings("[CryptoProviders]\nSC=1\n[SC]\nModule=" + folder.File("libsignalcom_pr.so") + "\n");
    CCrypto crypto(settingsPath);
    std::string error;
    // The store file does not exist, and the call still succeeds because this type does not read
    // one.
    EXPECT_TRUE(crypto.InitCryptoContextHandles("signalcom", error, folder.File("none.sto"), false, 1033)) << error;
    // Success therefore does not mean initialised: callers have to ask IsInit, and the store path
    // stays empty.
    EXPECT_FALSE(crypto.IsInit("signalcom"));
    EXPECT_FALSE(crypto.IsInit("cryptopro"));
    EXPECT_EQ(crypto.GetStorePath(), "");
}

// One store goes through additions, refusals and deletions in turn, and each step builds on the
// one before. After a change both the cache and the file are compared, since they must not drift
// apart.
TEST_F(Crypto, AddsAndDeletesThroughTheCache)
{
    // An empty file is a valid store without certificates.
    const std::string store = File("server.sto", "");
    CCrypto crypto(settingsPath);
    std::string error;
    ASSERT_TRUE(crypto.InitCryptoContextHandles("cryptopro", error, store, false, 1033)) << error;
    EXPECT_TRUE(Cached(crypto).empty());

    const std::string both = File("both.pem", alice.Pem() + bob.Pem());
    // Mode 0 takes every certificate of the file, so this blank identity selects nothing.
    const _MCERTIFICATE_INFO none;
    EXPECT_TRUE(crypto.AddCertificatesFromFileToFileStore(both, 0, none, error)) << error;
    const std::vector<std::string> two = {"0A " + issuer + " CN=Alice", "1B2C " + issuer + " CN=Bob"};
    EXPECT_EQ(Cached(crypto), two);
    EXPECT_EQ(InFile(crypto, store), two);
    // Again: nothing new, the store is not rewritten.
    const std::string before = certmaker::ReadFile(store);
    EXPECT_TRUE(crypto.AddCertificatesFromFileToFileStore(both, 0, none, error)) << error;
    EXPECT_EQ(certmaker::ReadFile(store), before);

    // With an add mode only the expected certificate of the file is added.
    const certmaker::Identity dave = certmaker::Make({"Dave", "", 0x0D, -1, 365, "ec", &ca});
    // Dave is in the file with Carol but is not the expected one, so serial 0D must not appear in
    // the store.
    const std::string pair = File("pair.pem", dave.Pem() + carol.Pem());
    EXPECT_TRUE(crypto.AddCertificatesFromFileToFileStore(pair, 1, Identity("0C", issuer, "CN=Carol"), error));
    const std::vector<std::string> three = {"0A " + issuer + " CN=Alice", "0C " + issuer + " CN=Carol",
                                            "1B2C " + issuer + " CN=Bob"};
    EXPECT_EQ(Cached(crypto), three);
    EXPECT_EQ(InFile(crypto, store), three);
    // An expected certificate that is cached already: the file is not
    // even read.
    EXPECT_TRUE(crypto.AddCertificatesFromFileToFileStore(folder.File("missing.pem"), 1,
                                                          Identity("0C", issuer, "CN=Carol"), error));

    // A bad file: an error, the store and the cache as they were.
    const std::string stored = certmaker::ReadFile(store);
    // The frame of a certificate is right but its contents cannot be decoded, so the provider
    // finds the block and refuses it.
    const std::string garbage = File("garbage.pem", "-----BEGIN CERTIFICATE-----\n!!!\n-----END CERTIFICATE-----\n");
    EXPECT_FALSE(crypto.AddCertificatesFromFileToFileStore(garbage, 0, none, error));
    EXPECT_NE(error.find("damaged certificate block"), std::string::npos) << error;
    EXPECT_EQ(certmaker::ReadFile(store), stored);
    EXPECT_EQ(Cached(crypto), three);

    // Delete: the store and the cache lose it; an absent one is no error.
    EXPECT_TRUE(crypto.DeleteCertificateFromFileStore(Identity("1B2C", issuer, "CN=Bob"), error)) << error;
    const std::vector<std::string> left = {"0A " + issuer + " CN=Alice", "0C " + issuer + " CN=Carol"};
    EXPECT_EQ(Cached(crypto), left);
    EXPECT_EQ(InFile(crypto, store), left);
    // Bob is no longer cached, so there is nothing to delete and the call succeeds.
    EXPECT_TRUE(crypto.DeleteCertificateFromFileStore(Identity("1B2C", issuer, "CN=Bob"), error));
    EXPECT_EQ(InFile(crypto, store), left);

    // The store changed behind the cache: the provider's error is told and
    // the cache shows the store again.
    certmaker::WriteFile(store, alice.Pem() + dave.Pem());
    error.clear();
    // Carol is still cached, so this time the provider is asked and fails. The cache is then read
    // from the store again: Carol is gone and Dave, written behind its back, appears.
    EXPECT_FALSE(crypto.DeleteCertificateFromFileStore(Identity("0C", issuer, "CN=Carol"), error));
    EXPECT_EQ(error, "the certificate is not in the store");
    EXPECT_EQ(Cached(crypto), std::vector<std::string>({"0A " + issuer + " CN=Alice", "0D " + issuer + " CN=Dave"}));

    // A store that cannot be written: the add fails and the cache does not
    // keep what it could not store.
    const std::string gone = folder.File("gone");
    // The store has to exist for the initialisation; its folder is removed only afterwards, so
    // that just the writing fails.
    std::filesystem::create_directory(gone);
    const std::string lost = gone + "/server.sto";
    CCrypto other(settingsPath);
    File("gone/server.sto", "");
    ASSERT_TRUE(other.InitCryptoContextHandles("cryptopro", error, lost, false, 1033)) << error;
    std::filesystem::remove_all(gone);
    EXPECT_FALSE(other.AddCertificatesFromFileToFileStore(both, 0, none, error));
    EXPECT_NE(error.find("cannot create a temporary file"), std::string::npos) << error;
    // The provider could not write, so neither Alice nor Bob may stay in the cache; otherwise a
    // later call would take them for stored.
    EXPECT_TRUE(Cached(other).empty());

    // No temporary file was left anywhere.
    EXPECT_EQ(Entries(), std::vector<std::string>({"both.pem", "garbage.pem", "hestor.ini", "pair.pem", "server.sto"}));
}

TEST_F(Crypto, CertificateDetails)
{
    // Twenty units of 60 letters make a subject of more than 1200 characters, longer than the
    // field of the record.
    const std::string longUnit(60, 'u');
    certmaker::Options options("Wordy", "", 0x77, 0, 0, "rsa", &ca);
    options.units.assign(20, longUnit);
    // Fixed dates take the place of the day offsets given as 0 above, so the expected texts do not
    // depend on the day of the run.
    options.notBefore = "20200102030405Z";
    options.notAfter = "20400304050607Z";
    const certmaker::Identity wordy = certmaker::Make(options);
    const std::string file = File("wordy.crt", wordy.Pem());
    CCrypto crypto(settingsPath);
    _MCERTIFICATE_INFO info;
    std::string error;
    // Nothing loaded: no details.
    EXPECT_FALSE(crypto.GetCertInfoEx(file, info, error));
    std::string subject, issuerText, serial;
    // The short form of the call fails in the same way when the object has no library.
    EXPECT_FALSE(crypto.GetCertInfo(file, subject, issuerText, serial));

    ASSERT_TRUE(crypto.LoadCryptoLibrary("openssl", 1033, false, error)) << error;
    ASSERT_TRUE(crypto.GetCertInfoEx(file, info, error)) << error;
    EXPECT_EQ(info.tag, 0x160769u);
    EXPECT_STREQ(info.serialNumber, "77");
    EXPECT_EQ(std::string(info.issuer), issuer);
    // The subject is longer than a field: cut to 1023 characters.
    EXPECT_EQ(std::strlen(info.subject), 1023u);
    EXPECT_EQ(std::string(info.subject, 9), "CN=Wordy,");
    // The signature algorithm is that of the issuer's key, while the key algorithm is that of the
    // certificate's own RSA key; the two need not agree.
    EXPECT_STREQ(info.signatureAlgorithm, "ecdsa-with-SHA256");
    EXPECT_STREQ(info.keyAlgorithm, "rsaEncryption");
    EXPECT_EQ(FileTimeToStr(info.validFrom, 1), "2020-01-02");
    EXPECT_EQ(FileTimeToStr(info.validTo, 1), "2040-03-04");

    // This file is in the binary DER form, the one above in PEM; both are read.
    ASSERT_TRUE(crypto.GetCertInfo(File("bob.crt", bob.Der()), subject, issuerText, serial));
    EXPECT_EQ(subject, "CN=Bob");
    EXPECT_EQ(issuerText, issuer);
    EXPECT_EQ(serial, "1B2C");

    EXPECT_FALSE(crypto.GetCertInfoEx(folder.File("missing.crt"), info, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    // A failed call leaves the caller's texts alone, so they may still hold an earlier
    // certificate.
    subject = "unchanged";
    EXPECT_FALSE(crypto.GetCertInfo(File("empty.crt", ""), subject, issuerText, serial));
    EXPECT_EQ(subject, "unchanged");
}

TEST_F(Crypto, VerifiesSignatures)
{
    // The provider's certificate folder holds only Bob. The provider finds it through its own
    // settings file, which has to be in place before the library is loaded.
    std::filesystem::create_directory(folder.File("certs"));
    certmaker::WriteFile(folder.File("certs/bob.crt"), bob.Pem());
    Settings("[CryptoProviders]\nOpenSSL=1\n" +
             OpenSslSection(File("openssl.ini", "[signal_com_message_pro_common_settings]\ncertificates_path=" +
                                                    folder.File("certs") + "\n")));
    const std::string data = "transaction data";
    const std::string signedByBob = File("bob.trans", certmaker::Sign(bob, data));
    // A signature without the signer's certificate in it: the check has to get the certificate
    // from the argument or from the provider's folder.
    const std::string bareByBob = File("bare.trans", certmaker::Sign(bob, data, false, true));
    const std::string bobCert = File("bob.crt", bob.Pem());
    // Valid from 30 days ago until yesterday.
    const certmaker::Identity expired = certmaker::Make({"Old", "", 9, -30, -1, "ec", &ca});
    const std::string old = File("old.trans", certmaker::Sign(expired, data));

    CCrypto unloaded(settingsPath);
    signer_info anyone{};
    anyone.tag = CPAPI_SIGNER_INFO_TAG;
    std::string error;
    // Neither the plain nor the comparing check can run before this object has loaded a library;
    // both give the same special result.
    EXPECT_EQ(unloaded.Verify(9, signedByBob, "", anyone, false, false, error), CCrypto::VERIFY_FUNCTION_MISSING);
    EXPECT_EQ(unloaded.Verify(9, signedByBob, "", anyone, true, false, error), CCrypto::VERIFY_FUNCTION_MISSING);

    CCrypto crypto(settingsPath);
    ASSERT_TRUE(crypto.LoadCryptoLibrary("openssl", 1033, false, error)) << error;
    auto signer = [](const std::string& issuerText, const std::string& subject, const std::string& serial)
    {
        signer_info s{};
        s.tag = CPAPI_SIGNER_INFO_TAG;
        std::strncpy(s.issuer, issuerText.c_str(), 1023);
        std::strncpy(s.subject, subject.c_str(), 1023);
        std::strncpy(s.serialNumber, serial.c_str(), 1023);
        return s;
    };
    const signer_info isBob = signer(issuer, "CN=Bob", "1B2C");
    const signer_info isAlice = signer(issuer, "CN=Alice", "0A");
    const signer_info nobody = signer("", "", "");
    const struct
    {
        int keyType;
        // The same file can fail differently by path: for the expired signer the plain check
        // reports the certificate, while the light one finds first that the signer is not the
        // expected one.
        std::string dataFile;
        std::string certificate;
        signer_info expected;
        bool light;
        bool folder;
        int result;
        std::string error;
    } cases[] = {
        // The plain check: key type 2 whatever the flags, or no flag.
        {9, signedByBob, "", isBob, false, false, 0, ""},
        {2, bareByBob, bobCert, isBob, true, true, 0, ""},
        {9, signedByBob, "", isAlice, false, false, CPAPI_VERIFY_SIGNER_MISMATCH, "the message is signed by CN=Bob"},
        {2, signedByBob, "", isAlice, true, false, CPAPI_VERIFY_SIGNER_MISMATCH, "the message is signed by CN=Bob"},
        {9, old, "", nobody, false, false, CPAPI_VERIFY_CERT_NOT_VALID, "the signer's certificate is not valid"},
        // The comparing check (light): the signer must be the expected one.
        {9, old, "", nobody, true, false, CCrypto::VERIFY_SIGNER_DIFFERS, ""},
        {9, bareByBob, bobCert, isBob, true, false, 0, ""},
        {9, signedByBob, "", isAlice, true, false, CCrypto::VERIFY_SIGNER_DIFFERS, ""},
        {9, bareByBob, "", isBob, true, false, CPAPI_VERIFY_NO_SIGNER_CERT, "the signer's certificate was not found"},
        // The provider's certificate folder: whoever signed is told.
        {9, bareByBob, "", isAlice, false, true, 0, ""},
        {9, folder.File("missing.trans"), "", isBob, true, false, CPAPI_VERIFY_CANNOT_READ, "cannot open"},
    };
    for (const auto& c : cases)
    {
        // A copy for each case, because Verify may write the real signer into it.
        signer_info expected = c.expected;
        std::string text;
        EXPECT_EQ(crypto.Verify(c.keyType, c.dataFile, c.certificate, expected, c.light, c.folder, text), c.result)
            << c.dataFile << " " << c.keyType << " " << c.light << c.folder << ": " << text;
        // Only the start of the message is compared; where no error is listed, the text is not
        // checked.
        EXPECT_EQ(text.substr(0, c.error.size()), c.error) << c.dataFile;
        // In this mode success says only that the signature holds. Alice was passed in and Bob
        // comes back, so a caller has to compare the signer itself. Key type 2 is left out, as it
        // takes the plain check whatever the flags.
        if (c.folder && c.result == 0 && c.keyType != 2)
        {
            EXPECT_STREQ(expected.subject, "CN=Bob");
            EXPECT_STREQ(expected.serialNumber, "1B2C");
            EXPECT_EQ(std::string(expected.issuer), issuer);
        }
    }
}

TEST_F(Crypto, PutCertToFileWritesAtMostTheData)
{
    const std::string path = folder.File("file.cert");
    // The size limits what is written: 3 of the 6 characters.
    EXPECT_TRUE(CCrypto::PutCertToFile("abcdef", 3, path));
    EXPECT_EQ(certmaker::ReadFile(path), "abc");
    // A size beyond the end of the data writes just the data. The file is replaced, not added to:
    // abc becomes xy.
    EXPECT_TRUE(CCrypto::PutCertToFile("xy", 100, path));
    EXPECT_EQ(certmaker::ReadFile(path), "xy");
    // Folders that do not exist are not created; the call fails and leaves nothing behind.
    EXPECT_FALSE(CCrypto::PutCertToFile("xy", 2, folder.File("no/such/file.cert")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("no")));
}
} // namespace
