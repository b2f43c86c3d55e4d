// The server's certificate store without a server: a file read as Base64,
// the list read from a reply and refused from another sender's, the data
// of the three commands, the answers told to the dialog or shown as error
// boxes, and the commands that send nothing. The store itself, with the
// server tests' stand-in provider: ServerStorageServerTest.
#include "tests/AuthorityTest.h"
#include "tests/CatalogTemplateTestSupport.h"

#include "keys/CatalogServerStorage.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace korrin_test;
using win32ui::testing::ExpectMessageBox;

namespace
{
// The dialog as far as the catalog sees it: what it was told.
class RecordingDialog : public korrin::IServerStorageDialog
{
public:
    // The handle is borrowed: the fixture creates the window and destroys it, and this class only
    // hands it back.
    explicit RecordingDialog(HWND window) : m_window(window) {}
    // Both vectors grow by one per call, so the same index in each describes the same
    // notification. A null certificate is recorded as "(none)", which keeps it apart from a
    // certificate whose number is empty.
    void UpdateData(int kind, const CInfoCryptoKey* certificate) override
    {
        kinds.push_back(kind);
        numbers.push_back(certificate != nullptr ? certificate->m_number : std::string("(none)"));
    }
    HWND GetStorageWindow() override { return m_window; }

    std::vector<int> kinds;
    std::vector<std::string> numbers;

private:
    HWND m_window;
};

CInfoCryptoKey Certificate(const std::string& number, const std::string& issuer, const std::string& subject)
{
    CInfoCryptoKey certificate;
    certificate.m_number = number;
    certificate.m_issuer = issuer;
    certificate.m_subject = subject;
    return certificate;
}

std::string Repeat(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

class ServerStorageFiles : public KorrinFolderTest
{
protected:
    ServerStorageFiles() : KorrinFolderTest("server_storage") {}
};

TEST_F(ServerStorageFiles, AFileIsReadWholeAsPaddedBase64)
{
    // Three bytes become four characters: "A" is two bytes short of a group and ends in "==", "AB"
    // is one short and ends in "=". The row with the zero byte is built with an explicit length,
    // since a plain literal would end at that byte, and its result needs both '/' and '+'. The 57
    // bytes make 19 groups, or 76 characters, the length at which MIME encoders break a line.
    const struct
    {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""},
        {"A", "QQ=="},
        {"AB", "QUI="},
        {"ABC", "QUJD"},
        {"ABCD", "QUJDRA=="},
        {std::string("\0\xFF\xFE", 3), "AP/+"},
        // No line breaks however long.
        {std::string(57, 'x'), Repeat("eHh4", 19)},
    };
    for (const auto& c : cases)
    {
        // No file has this size, so the 0 expected for the empty file shows that the size really
        // was written.
        int size = -1;
        EXPECT_EQ(korrin::ReadFileAsBase64(WriteInFolder("file.cer", c.bytes), &size), c.text) << c.bytes.size() << " bytes";
        EXPECT_EQ(size, static_cast<int>(c.bytes.size()));
    }
}

TEST_F(ServerStorageFiles, AFileThatCannotBeReadGivesNothingAndLeavesTheSize)
{
    // A folder exists but has no bytes to read, so a check for existence alone would not be enough
    // to pass here.
    std::filesystem::create_directories(m_folder / "folder");
    for (const std::string& path : {(m_folder / "missing.cer").string(), (m_folder / "folder").string()})
    {
        // An arbitrary mark that has to survive the call: on failure the caller's size keeps its
        // old value, and only the empty text tells of the failure. An empty file also gives an
        // empty text, but sets the size to 0.
        int size = 77;
        EXPECT_EQ(korrin::ReadFileAsBase64(path, &size), "") << path;
        EXPECT_EQ(size, 77) << path;
    }
}

class ServerStorage : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        // The catalog is given the plug-in's global info and a plain pointer to the dialog, and
        // the dialog needs the host window, so they are made in that order. Registering comes
        // last, when the catalog is complete.
        host = template_test::CreateHost(600);
        plugin.StartWithDatabase();
        dialog = std::make_unique<RecordingDialog>(host);
        catalog = std::make_unique<CCatalogServerStorage>(plugin.GetPluginGlobalInfo(), dialog.get());
        plugin.AddCatalog(catalog.get());
    }
    void TearDown() override
    {
        // The plug-in was given a plain pointer, so the catalog is taken off it before being
        // destroyed. The dialog outlives the catalog here, because it is released only with the
        // fixture.
        plugin.RemoveCatalog(catalog.get());
        catalog.reset();
        DestroyWindow(host);
        KorrinModelTest::TearDown();
    }
    // The answer to a command as the reply routing hands it on.
    void Answer(int kind, int success, const CInfoCryptoKey* certificate)
    {
        // No sender is given, unlike in the table replies below. What the tests vary is the
        // COMMAND key, the success flag and the attached certificate.
        CRequestInfo reply(40, "MIVO", "CommandOnTable", CCatalogServerStorage::TABLE_NAME, nullptr);
        reply.SetKey("COMMAND", kind);
        // Without a certificate the data stays unset, and the dialog is then told a null pointer,
        // recorded as "(none)".
        if (certificate != nullptr)
            reply.SetData(certificate);
        reply.SetSuccess(success);
        catalog->OnModifyReply(&reply);
    }

    // Members are destroyed in reverse order, so the catalog and the dialog go before the plug-in
    // even if nothing has reset them earlier.
    AuthorityMivo plugin;
    HWND host = nullptr;
    std::unique_ptr<RecordingDialog> dialog;
    std::unique_ptr<CCatalogServerStorage> catalog;
};

TEST_F(ServerStorage, TheListIsReplacedByItsOwnReplyOnly)
{
    CAlert rows;
    // Each row is seven texts in a fixed order: number, issuer, subject, two certificate texts,
    // begin and end date. The two rows differ in their number only.
    for (const char* number : {"0A", "1B2C"})
    {
        CAlert row;
        row << std::string(number) << std::string("CN=Test CA") << std::string("CN=Alice")
            << std::string("ecdsa-with-SHA256") << std::string("id-ecPublicKey") << std::string("2020-01-02")
            << std::string("2040-03-04T05:06:07");
        rows << row;
    }
    CRequestInfo own(40, "MIVO", "GetTable", CCatalogServerStorage::TABLE_NAME, catalog.get());
    CRequestInfo other(40, "MIVO", "GetTable", CCatalogServerStorage::TABLE_NAME, &plugin);
    // Reading takes the fields out of an alert, so each delivery gets its own copy of the rows and
    // the refused one cannot spoil the next.
    CAlert refused(rows.get_data(), rows.get_size());
    // The table, the request name and the rows are the same as in the accepted reply; only the
    // last constructor argument differs, so that alone decides the refusal.
    EXPECT_FALSE(catalog->OnGetTableReply(&other, refused, 2));
    EXPECT_TRUE(dialog->kinds.empty());

    CAlert reply(rows.get_data(), rows.get_size());
    ASSERT_TRUE(catalog->OnGetTableReply(&own, reply, 2));
    ASSERT_EQ(catalog->GetCertificates().size(), 2u);
    const CInfoCryptoKey& second = catalog->GetCertificates()[1];
    EXPECT_EQ(second.m_number, "1B2C");
    EXPECT_EQ(second.m_issuer, "CN=Test CA");
    EXPECT_EQ(second.m_subject, "CN=Alice");
    EXPECT_EQ(second.m_certText1, "ecdsa-with-SHA256");
    EXPECT_EQ(second.m_certText2, "id-ecPublicKey");
    // The row holds a date without a time, which is read as midnight; the end date has a time and
    // keeps it.
    EXPECT_EQ(FileTime(second.m_beginDate).ToDataBaseTime(), "2020-01-02T00:00:00");
    EXPECT_EQ(FileTime(second.m_endDate).ToDataBaseTime(), "2040-03-04T05:06:07");
    // The rows carry no hash sum, so the catalog has to supply it. As the rows differ only in
    // their number, equal sums would mean that the number plays no part.
    EXPECT_EQ(second.m_hashSum.size(), 32u);
    EXPECT_NE(second.m_hashSum, catalog->GetCertificates()[0].m_hashSum);
    // Kind 0 announces a new list. One entry means that the refused reply announced nothing.
    EXPECT_EQ(dialog->kinds, (std::vector<int>{0}));

    // An empty reply empties the list.
    CAlert none;
    ASSERT_TRUE(catalog->OnGetTableReply(&own, none, 0));
    EXPECT_TRUE(catalog->GetCertificates().empty());
    EXPECT_EQ(dialog->kinds, (std::vector<int>{0, 0}));
}

// Each case lists the data's fields as texts.
std::vector<std::string> Fields(const CAlert& data)
{
    // The loop runs until no field is left, so it works on a copy and the caller's alert can still
    // be read.
    CAlert copy(data.get_data(), data.get_size());
    std::vector<std::string> fields;
    while (copy.get_fields_count() > 0)
    {
        const int type = copy.get_field_type();
        // A nested alert is listed by recursion and put in braces, so depth stays visible: a list
        // holding one triple becomes "{{CN=Test CA,CN=Bob,1B}}", the triple alone "{CN=Test
        // CA,CN=Bob,1B}".
        if (type == CAlert::FT_ALERT)
        {
            CAlert nested;
            copy >> nested;
            const std::vector<std::string> inner = Fields(nested);
            std::string text = "{";
            for (const std::string& field : inner)
                text += (text.size() > 1 ? "," : "") + field;
            fields.push_back(text + "}");
        }
        else if (type == CAlert::FT_STRING)
        {
            std::string text;
            copy >> text;
            fields.push_back(text);
        }
        else
        {
            // Every type other than an alert or a string is read as an int.
            int value = 0;
            copy >> value;
            fields.push_back(std::to_string(value));
        }
    }
    return fields;
}

TEST_F(ServerStorage, TheCommandDataNamesTheCertificateByAuthorityOwnerAndNumber)
{
    const CInfoCryptoKey bob = Certificate("1B", "CN=Test CA", "CN=Bob");
    // The first field is 1 with a certificate and 0 without one. Deleting wraps the triple in an
    // outer list, adding does not.
    const struct
    {
        const char* name;
        int kind;
        const CInfoCryptoKey* certificate;
        std::vector<std::string> fields;
    } cases[] = {
        {"delete", 2, &bob, {"1", "cryptopro", "{{CN=Test CA,CN=Bob,1B}}"}},
        {"add with a description", 1, &bob, {"1", "cryptopro", "{CN=Test CA,CN=Bob,1B}", "QUJD", "3"}},
        {"add of a plain file", 1, nullptr, {"0", "cryptopro", "QUJD", "3"}},
    };
    // All cases pass the same file text and size, so the delete row also shows that these are left
    // out of its data.
    for (const auto& c : cases)
        EXPECT_EQ(Fields(CCatalogServerStorage::BuildCommandData(c.kind, c.certificate, "QUJD", 3)), c.fields)
            << c.name;
}

TEST_F(ServerStorage, AnswersReachTheDialogAndRefusalsAreShown)
{
    const CInfoCryptoKey bob = Certificate("1B", "CN=Test CA", "CN=Bob");
    Answer(1, 1, nullptr);
    Answer(1, 1, &bob);
    Answer(2, 1, &bob);
    EXPECT_EQ(dialog->kinds, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(dialog->numbers, (std::vector<std::string>{"(none)", "1B", "1B"}));

    // The box is answered while the reply is being handled, so the expected answer has to be
    // queued before Answer is called.
    ExpectMessageBox(IDOK, "Error", "Error of adding action!");
    Answer(1, 0, nullptr);
    ExpectMessageBox(IDOK, "Error", "Deleting action error!");
    Answer(2, 0, &bob);
    EXPECT_EQ(dialog->kinds.size(), 3u) << "a refusal is not told to the dialog";

    // Another command, or a dialog gone, is told nothing.
    Answer(3, 1, &bob);
    catalog->ForgetDialog();
    Answer(1, 0, &bob);
    EXPECT_EQ(dialog->kinds.size(), 3u);
    // These are the two refusals further up. A third entry would mean that the refusal after
    // ForgetDialog was still shown.
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 2u);
}

TEST_F(ServerStorage, CommandsThatCannotGoOutSendNothingAndLeaveNothingAwaited)
{
    EXPECT_FALSE(catalog->DeleteCertificate(nullptr)) << "no certificate selected";
    EXPECT_TRUE(plugin.PendingNumbers().empty());
    // The test program has no connection: the commands fail and nothing
    // is left waiting for a reply.
    const CInfoCryptoKey bob = Certificate("1B", "CN=Test CA", "CN=Bob");
    EXPECT_FALSE(catalog->DeleteCertificate(&bob));
    // The file does not exist either, so this result does not tell which of the two obstacles
    // stopped the command.
    EXPECT_FALSE(catalog->AddCertificate("/nonexistent/file.cer", nullptr));
    EXPECT_TRUE(plugin.PendingNumbers().empty());

    plugin.Disconnected();
    EXPECT_FALSE(catalog->Refresh());
    EXPECT_TRUE(plugin.PendingNumbers().empty());
}
} // namespace
