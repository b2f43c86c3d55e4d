/*
 * Exercises the crypto providers as loadable libraries, together with the file choosers and the
 * key table built on them. The OpenSslProvider fixture creates real certificates and signed
 * messages with the openssl tool, loads the provider with Init, and lets the tests change
 * certificate stores and verify signatures. Other tests check the factory GetMryptoByType and the
 * failures of a provider that cannot load or lacks calls. The chooser tests replace the system
 * dialogs with scripted ones, and the last tests call the table's cell and comparison callbacks
 * directly with key addresses as row data.
 */
#include "velcore/crypto/Crypto.h"

#include "../../../platform/rowvane/include/rowvane.h"

#include "velcore/helpers/InlineHelpers.h"

#include <shlobj.h>

#include "win32ui/Presenter.h"
#include "win32ui/SystemState.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace
{

namespace fs = std::filesystem;

// The program folder beside the tests, where the provider library is built.
std::string ProgramFolder()
{
    // Resolves the running program and goes up two levels: /x/tests/prog gives /x/bin.
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin").string();
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before another process reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::size_t Certificates(const fs::path& store)
{
    const std::string text = ReadFile(store);
    std::size_t count = 0;
    for (std::size_t at = text.find("BEGIN CERTIFICATE"); at != std::string::npos;
         at = text.find("BEGIN CERTIFICATE", at + 1))
        ++count;
    return count;
}

// The openssl tool with its arguments, no shell between; its output.
std::string OpenSsl(std::vector<std::string> args)
{
    // The program name becomes argument 0, so args[1] in the error text further down is the
    // openssl subcommand. The insertion must come before the pointers are collected, because it
    // moves the strings.
    args.insert(args.begin(), "openssl");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipe[2];
    if (::pipe(pipe) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child writes its standard output into the pipe, its error output is discarded, and it
    // does not keep the read end.
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "openssl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string output;
    char buffer[4096];
    // Reads until end of file, which arrives only because the parent has closed its own write end.
    // The output is drained before waiting; the other way round, a child that filled the pipe
    // would block and never exit.
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    // The order matters: child is only meaningful if the spawn succeeded, and status only after
    // waitpid has returned that child. A signal or a nonzero exit code also counts as failure.
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("openssl " + args[1] + " failed");
    return output;
}

std::string Field(const std::string& output, const std::string& name)
{
    // Takes the text between "name=" and the end of that line: "serial=1B58" gives "1B58" for the
    // name serial.
    const std::size_t at = output.find(name + "=");
    const std::size_t end = output.find('\n', at);
    return output.substr(at + name.size() + 1, end - at - name.size() - 1);
}

// A scratch folder with two self-signed certificates (serials 7000 and
// 7001), a PEM file of both, and a message signed with the first.
class OpenSslProvider : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/velcore-crypto-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        ASSERT_TRUE(fs::exists(fs::path(ProgramFolder()) / "libopenssl_pr.so"))
            << "build the provider library openssl_pr first";
        for (int i = 0; i < 2; ++i)
        {
            const std::string name = "c" + std::to_string(i);
            // The serial is given in decimal but printed in hexadecimal by the x509 command: 7000
            // is 1B58 and 7001 is 1B59.
            OpenSsl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", (folder / (name + ".key")).string(),
                     "-out", (folder / (name + ".pem")).string(), "-days", "30", "-subj",
                     "/O=Firm/CN=Holder " + std::to_string(i), "-set_serial", std::to_string(7000 + i)});
        }
        WriteFile(folder / "both.pem", ReadFile(folder / "c0.pem") + ReadFile(folder / "c1.pem"));
        WriteFile(folder / "data.txt", "The text that was signed.");
        // The message carries its content (-nodetach), and -binary keeps the text unconverted, so
        // the plain text can be found inside the DER file below.
        OpenSsl({"cms", "-sign", "-nodetach", "-binary", "-in", (folder / "data.txt").string(), "-signer",
                 (folder / "c0.pem").string(), "-inkey", (folder / "c0.key").string(), "-outform", "DER", "-out",
                 (folder / "signed.p7").string()});
        std::string changed = ReadFile(folder / "signed.p7");
        const std::size_t text = changed.find("The text");
        ASSERT_NE(text, std::string::npos);
        // Replaces one byte by another, so the lengths in the DER structure still fit and only the
        // signed content no longer matches its signature.
        changed[text] = 'X';
        WriteFile(folder / "changed.p7", changed);
        ASSERT_TRUE(crypto.Init(ProgramFolder().c_str(), &error)) << error;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Describes a generated certificate by what the openssl tool prints, independently of the
    // provider. The names are asked for in RFC2253 form, since the provider has to find the
    // certificate by these texts.
    CInfoCryptoKey KeyOf(int index)
    {
        const std::string pem = (folder / ("c" + std::to_string(index) + ".pem")).string();
        const std::string described =
            OpenSsl({"x509", "-in", pem, "-noout", "-serial", "-subject", "-issuer", "-nameopt", "RFC2253"});
        CInfoCryptoKey key;
        key.m_number = Field(described, "serial");
        key.m_subject = Field(described, "subject");
        key.m_issuer = Field(described, "issuer");
        // A certificate is known by its algorithms too.
        key.m_certText1 = "sha256WithRSAEncryption";
        key.m_certText2 = "rsaEncryption";
        return key;
    }

    fs::path folder;
    CCryptoOPENSSL crypto;
    std::string error;
};

TEST_F(OpenSslProvider, AddsEveryCertificateOrOnlyTheKeys)
{
    const fs::path all = folder / "all.store";
    ASSERT_TRUE(crypto.AddCertificate((folder / "both.pem").string(), all.string(), nullptr, error)) << error;
    EXPECT_EQ(Certificates(all), 2u);
    // toAddKey is a static member shared by all the crypto objects. It must be null again after
    // the call, with or without a key, or one call's filter could reach the next.
    EXPECT_EQ(CCrypto::toAddKey, nullptr);

    const fs::path one = folder / "one.store";
    const CInfoCryptoKey second = KeyOf(1);
    ASSERT_TRUE(crypto.AddCertificate((folder / "both.pem").string(), one.string(), &second, error)) << error;
    ASSERT_EQ(Certificates(one), 1u);
    // A PEM header line takes 28 characters with its line break, so these 60 characters lie within
    // the first base64 line of the second certificate. Finding them shows that the right one of
    // the two was stored.
    EXPECT_EQ(ReadFile(one).find(ReadFile(folder / "c1.pem").substr(30, 60)) != std::string::npos, true);
    EXPECT_EQ(CCrypto::toAddKey, nullptr);
}

TEST_F(OpenSslProvider, DeletesACertificateFromTheStore)
{
    const fs::path store = folder / "all.store";
    ASSERT_TRUE(crypto.AddCertificate((folder / "both.pem").string(), store.string(), nullptr, error)) << error;
    ASSERT_TRUE(crypto.DeleteCertificate(store.string(), KeyOf(0), error)) << error;
    EXPECT_EQ(Certificates(store), 1u);

    std::string refused;
    // The certificate is already gone, so a second deletion must fail with a reason and leave the
    // other one in place.
    EXPECT_FALSE(crypto.DeleteCertificate(store.string(), KeyOf(0), refused));
    EXPECT_FALSE(refused.empty());
    EXPECT_EQ(Certificates(store), 1u);
}

TEST_F(OpenSslProvider, RefusesFileNamesThatDoNotFitItsBuffers)
{
    // "/tmp/" has 5 characters, so 1018 more make 1023, the shortest length that is refused. The
    // test further down shows that 1022 passes the length check.
    const std::string tooLong = "/tmp/" + std::string(1018, 'n');
    ASSERT_EQ(tooLong.size(), 1023u);
    std::string refused;
    EXPECT_FALSE(crypto.AddCertificate(tooLong, (folder / "s").string(), nullptr, refused));
    EXPECT_EQ(refused, "File name is too long");
    refused.clear();
    EXPECT_FALSE(crypto.AddCertificate((folder / "both.pem").string(), tooLong, nullptr, refused));
    EXPECT_EQ(refused, "File name is too long");
    // The overload with an error code is needed: the file name itself exceeds what the file system
    // accepts, and the other overload would throw.
    std::error_code ignored;
    EXPECT_FALSE(fs::exists(tooLong, ignored));

    // One shorter reaches the provider, which finds no such file.
    refused.clear();
    EXPECT_FALSE(crypto.AddCertificate(tooLong.substr(0, 1022), (folder / "s").string(), nullptr, refused));
    EXPECT_NE(refused, "File name is too long");
    EXPECT_FALSE(refused.empty());
}

TEST_F(OpenSslProvider, VerifiesASignedFileAndRefusesAChangedOne)
{
    const std::string signer = (folder / "c0.pem").string();
    const CInfoCryptoKey key = KeyOf(0);
    // A successful check must empty the text, so it starts with something to be cleared.
    std::string text = "stale";
    EXPECT_EQ(crypto.VerifyFileSign((folder / "signed.p7").c_str(), signer.c_str(), key, 0, 0, &text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(crypto.VerifyFileSign((folder / "changed.p7").c_str(), signer.c_str(), key, 0, 0, &text), 5);
    EXPECT_FALSE(text.empty());
    // The light mode goes through the extended call, whose signer texts
    // the object gives back (the leak check sees it).
    EXPECT_EQ(crypto.VerifyFileSign((folder / "signed.p7").c_str(), signer.c_str(), key, 1, 0, nullptr), 0);
    EXPECT_EQ(crypto.VerifyFileSign((folder / "changed.p7").c_str(), signer.c_str(), key, 1, 0, nullptr), 5);
    // Another signer is refused.
    EXPECT_NE(crypto.VerifyFileSign((folder / "signed.p7").c_str(), signer.c_str(), KeyOf(1), 0, 0, nullptr), 0);
}

TEST_F(OpenSslProvider, CopiesShareTheLibrary)
{
    // The three objects end at different times. The original goes first, then the copy, and after
    // each step a remaining object must still verify. If destroying one object unloaded the
    // library for the others, these calls would fail.
    auto copy = std::make_unique<CCryptoOPENSSL>(crypto);
    {
        CCryptoOPENSSL original(crypto);
        crypto = original;
    }
    const std::string signer = (folder / "c0.pem").string();
    EXPECT_EQ(copy->VerifyFileSign((folder / "signed.p7").c_str(), signer.c_str(), KeyOf(0), 0, 0, nullptr), 0);
    copy.reset();
    EXPECT_EQ(crypto.VerifyFileSign((folder / "signed.p7").c_str(), signer.c_str(), KeyOf(0), 0, 0, nullptr), 0);
    EXPECT_NE(crypto.GetCertEqualFunc(), nullptr);
}

struct ProviderCase
{
    int type;
    int provider;
    const char* library;
    const char* settings;
};

TEST(GetMryptoByType, MakesTheProviderOfEachType)
{
    // Types 1 and 4 share a library and a settings file but must keep different provider numbers,
    // 4 and 8.
    const ProviderCase cases[] = {
        {1, 4, "libsignalcom_pr.so", "signalcom.ini"},
        {2, 3, "libcpcsp_pr.so", "CryptoPro.ini"},
        {3, 5, "libccert_pki_pr.so", "CCERT_PKI_Pr.ini"},
        {4, 8, "libsignalcom_pr.so", "signalcom.ini"},
        {7, 12, "libmp_pr.so", "MP_Pr.ini"},
        {9, 13, "libopenssl_pr.so", "OpenSSL_Pr.ini"},
    };
    for (const ProviderCase& c : cases)
    {
        const std::unique_ptr<CCrypto> crypto = GetMryptoByType(static_cast<_CRYPTO_TYPE>(c.type));
        ASSERT_NE(crypto, nullptr) << c.type;
        EXPECT_EQ(crypto->GetCryptoType(), c.type);
        EXPECT_EQ(crypto->GetProviderType(), c.provider);
        EXPECT_EQ(crypto->GetCryptoLibraryName(), c.library);
        EXPECT_EQ(crypto->GetAdditionalCryptoIniFile(), c.settings);
        // The comparison function comes from the loaded library, so it is null until Init has run.
        EXPECT_EQ(crypto->GetCertEqualFunc(), nullptr);
    }
    // Type 4 has no class of its own here: the object must be usable as a CCryptoSignalCom.
    EXPECT_NE(dynamic_cast<CCryptoSignalCom*>(GetMryptoByType(CRYPTO_TYPE_EUSICEX).get()), nullptr);
    // Type 5 has the key word "KA" but no provider, so a null result has to be expected even for a
    // type that a key may carry.
    for (const int type : {5, 6, 8, 0, -1, 10})
        EXPECT_EQ(GetMryptoByType(static_cast<_CRYPTO_TYPE>(type)), nullptr) << type;
}

TEST(CCrypto, AMissingLibraryOrCallFailsToLoad)
{
    char pattern[] = "/tmp/velcore-crypto-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    std::string error;
    CCryptoOPENSSL missing;
    EXPECT_FALSE(missing.Init(folder.c_str(), &error));
    EXPECT_EQ(error, "Failed loading \"libopenssl_pr.so\"");
    // The error text is optional; a null pointer must not change the outcome.
    EXPECT_FALSE(missing.Init(folder.c_str(), nullptr));
    // Without a loaded library the check gives -1, which is distinct from 0 for a good signature
    // and 5 for a changed file.
    EXPECT_EQ(missing.VerifyFileSign("a", "b", CInfoCryptoKey(), 0, 0, nullptr), -1);

    // A library that is no provider at all.
    fs::create_symlink(fs::path(ProgramFolder()) / "libwin32ui.so", folder / "libcpcsp_pr.so");
    // The link makes the expected file name exist, but what it leads to lacks the provider's
    // calls. Init must report this just like a missing file.
    CCryptoCryptoPro foreign;
    error.clear();
    EXPECT_FALSE(foreign.Init(folder.c_str(), &error));
    EXPECT_EQ(error, "Failed loading \"libcpcsp_pr.so\"");

    // A provider of initialisation only: no store and no check.
    fs::create_symlink(fs::path(ProgramFolder()) / "libopenssl_pr.so", folder / "libccert_pki_pr.so");
    // The OpenSSL library is offered under the name this class looks for. Init succeeds and
    // supplies the comparison function, yet this class must still refuse the store and signature
    // operations.
    CCryptoCCertPKI pki;
    ASSERT_TRUE(pki.Init(folder.c_str(), &error)) << error;
    EXPECT_NE(pki.GetCertEqualFunc(), nullptr);
    EXPECT_EQ(pki.VerifyFileSign("a", "b", CInfoCryptoKey(), 0, 0, nullptr), -1);
    EXPECT_FALSE(pki.AddCertificate("a", (folder / "s").string(), nullptr, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(folder / "s"));
    fs::remove_all(folder);
}

// ---------------------------------------------------------------- choosers

class ScriptedDialogs : public win32ui::ISystemDialogs
{
public:
    bool ChooseFile(HWND, bool, const std::string& title, const std::string& filterText, DWORD&, std::string& path,
                    DWORD) override
    {
        fileTitle = title;
        filter = filterText;
        // The caller's path is overwritten even on cancel, with an empty text.
        path = file;
        return !file.empty();
    }
    bool ChooseFolder(HWND, const std::string&, const std::string&, std::string& path) override
    {
        path = chosenFolder;
        return !chosenFolder.empty();
    }
    UINT ChooseMenuCommand(HWND, HMENU, POINT, UINT) override { return 0; }

    std::string file;
    std::string chosenFolder;
    std::string fileTitle;
    std::string filter;
};

class Choosers : public testing::Test
{
protected:
    void SetUp() override
    {
        // Only the address is handed over. TearDown resets the model state while dialogs still
        // exists, since the fixture's members are destroyed after it. The locale set below makes
        // the expected titles English.
        win32ui::SetSystemDialogs(&dialogs);
        win32ui::ClearFolderBrowseLog();
        SetThreadLocale(1033);
    }
    void TearDown() override { win32ui::ResetModelState(); }
    ScriptedDialogs dialogs;
};

TEST_F(Choosers, ACancelledFolderBrowserStillGivesAFolderWithOneSeparator)
{
    // The browser is cancelled because chosenFolder is empty. The call returns false but must
    // still tidy the folder: no leading "./", no doubled separator, and one at the end.
    CCryptoOPENSSL crypto;
    std::string folder = "./no-such-folder-here";
    EXPECT_FALSE(crypto.ChooseDirectoryWithCerts(folder, nullptr));
    EXPECT_EQ(folder.back(), '/');
    EXPECT_NE(folder.rfind("./", 0), 0u);
    EXPECT_EQ(folder.find("//"), std::string::npos);

    dialogs.chosenFolder = "/tmp";
    // The starting folder is passed on as the browser's selection, and the chosen "/tmp" comes
    // back with its separator added.
    std::string chosen = "/";
    EXPECT_TRUE(crypto.ChooseDirectoryWithCerts(chosen, nullptr));
    EXPECT_EQ(chosen, "/tmp/");
    const auto log = win32ui::FolderBrowseLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().title, "Choose directory");
    EXPECT_EQ(log.back().flags,
              static_cast<UINT>(BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE | BIF_SHAREABLE));
    EXPECT_EQ(log.back().selection, "/");
}

TEST_F(Choosers, NoChosenFileAsksNothingOfTheServer)
{
    char path[MAX_PATH] = {};
    // Starts with one key so that a cancel which emptied or refilled the list would show. The
    // error stays empty, because cancelling is not a failure.
    std::vector<CInfoCryptoKey> keys(1);
    std::string error;
    EXPECT_FALSE(CCrypto::GetCertificateInfoEx("/tmp", nullptr, path, CRYPTO_TYPE_OPENSSL, keys, error));
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_EQ(error, "");
    EXPECT_EQ(dialogs.fileTitle, "Choose file");
    // The length is given because the text holds null characters, and a constructor from a plain
    // pointer would stop at the first one. Only this leading part of the filter is compared.
    const std::string filter("*.* All files\0*.*\0*.cer Certificate file\0*.cer\0*.pem Certificate file\0*.pem\0", 72);
    EXPECT_EQ(dialogs.filter.substr(0, filter.size()), filter);
}

// ---------------------------------------------------------------- list

TEST(CryptoKeyList, CellsOfAKey)
{
    CInfoCryptoKey key;
    key.m_number = "1B58";
    key.m_issuer = "CN=Issuer";
    key.m_subject = "CN=Holder";
    key.m_certText1 = "sha256WithRSAEncryption";
    key.m_certText2 = "rsaEncryption";
    key.m_email = "a@b.c";
    key.m_endDate = FileTimeOfTicks(133500000000000000ULL);
    // The table's row datum is the key's address as an integer, so the key must outlive every
    // callback that uses it.
    const LONG_PTR datum = reinterpret_cast<LONG_PTR>(&key);
    // Columns 0 and 9 lie outside the known ones: they return 1 like the others but with an empty
    // text. The "junk" shows that the callback really writes the buffer.
    const std::pair<int, const char*> texts[] = {
        {1, "1B58"},          {2, "CN=Issuer"}, {3, "CN=Holder"}, {4, "sha256WithRSAEncryption"},
        {5, "rsaEncryption"}, {6, "a@b.c"},     {0, ""},          {9, ""}};
    for (const auto& [column, text] : texts)
    {
        char buffer[64] = "junk";
        ROWVANE_NUMBER number{};
        EXPECT_EQ(CCrypto::TableCryptoKeysCallback(0, 0, datum, column, buffer, sizeof buffer, &number), 1);
        EXPECT_STREQ(buffer, text) << column;
    }

    // Four bytes hold three characters and the terminating null, so the text is cut to "sha". The
    // null number pointer is accepted for this column.
    char small[4];
    CCrypto::TableCryptoKeysCallback(0, 0, datum, 4, small, sizeof small, nullptr);
    EXPECT_STREQ(small, "sha");

    // The begin date was not set: the cell is empty, and its number is -1 instead of a tick count.
    char buffer[64] = "junk";
    ROWVANE_NUMBER number{};
    EXPECT_EQ(CCrypto::TableCryptoKeysCallback(0, 0, datum, 7, buffer, sizeof buffer, &number), 1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(number.asInt64, -1);

    EXPECT_EQ(CCrypto::TableCryptoKeysCallback(0, 0, datum, 8, buffer, sizeof buffer, &number), 1);
    char expected[64];
    // The expected text is made by the same formatting function, so the test does not depend on
    // the machine's locale or time zone. The number carries the full tick count, which the date
    // text alone would lose.
    FileTimeToLocaleDate(&key.m_endDate, expected, sizeof expected, false);
    EXPECT_STREQ(buffer, expected);
    EXPECT_NE(std::string(buffer), "");
    EXPECT_EQ(number.asInt64, 133500000000000000LL);

    // A zero datum means no row, and the callback reports 0 instead of reading through it.
    EXPECT_EQ(CCrypto::TableCryptoKeysCallback(0, 0, 0, 1, buffer, sizeof buffer, &number), 0);
}

TEST(CryptoKeyList, OrdersByUserThenHashSum)
{
    CInfoCryptoKey a;
    CInfoCryptoKey b;
    a.m_userId = 5;
    b.m_userId = 9;
    const auto compare = [](const CInfoCryptoKey* x, const CInfoCryptoKey* y)
    {
        return CCrypto::TableCryptoKeysCompareRowsEx(0, reinterpret_cast<LONG_PTR>(x), reinterpret_cast<LONG_PTR>(y), 0,
                                                     nullptr);
    };
    // Users run in descending order here: user 5 compares greater than user 9 and so comes after
    // it. Hash sums of the same user ascend, "AA" before "AB".
    EXPECT_GT(compare(&a, &b), 0);
    EXPECT_LT(compare(&b, &a), 0);
    b.m_userId = 5;
    a.m_hashSum = "AA";
    b.m_hashSum = "AB";
    EXPECT_LT(compare(&a, &b), 0);
    EXPECT_EQ(compare(&a, &a), 0);
    // A null on either side gives 1, so swapping the arguments does not reverse the result in this
    // case.
    EXPECT_EQ(compare(nullptr, &a), 1);
    EXPECT_EQ(compare(&a, nullptr), 1);
    // The extreme ids rule out comparing by subtraction: INT_MAX - INT_MIN does not fit an int and
    // would usually wrap to -1, the wrong sign.
    a.m_userId = INT_MIN;
    b.m_userId = INT_MAX;
    EXPECT_GT(compare(&a, &b), 0);
}

} // namespace
