// The signed-transaction tools without a server: the export file names,
// the number check, the verification request's nine values (file contents
// read at sending, relative to the plug-in's folder) and the verdict texts.
#include "tests/CatalogTemplateTestSupport.h"
#include "keys/DlgTransactions.h"
#include "tests/KorrinTestSupport.h"
#include "tests/ReportParamsSupport.h"

#include "Alert.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace korrin::transactions;
using win32ui::testing::ExpectMessageBox;

namespace
{
TEST(SignedTransNames, CompletedByKind)
{
    // Kinds 0 and 2 add ".sgn" and kind 1 adds ".xml", while kind 3 adds nothing and takes a final
    // ".sign" off. An extension already typed is kept, and a lone final dot counts as none, so
    // "out." becomes "out.sgn". Only the part after the last slash or backslash is looked at: the
    // dot in "dir.v2/out" does not stop the completion. The ending ".sign" is matched by case, so
    // "OUT.SIGN" stays whole.
    struct Case
    {
        unsigned kind;
        const char* typed;
        const char* written;
    } cases[] = {
        {0, "out", "out.sgn"},
        {0, "out.", "out.sgn"},
        {0, "a.xml", "a.xml"},
        {0, "A.SGN", "A.SGN"},
        {2, "dir.v2/out", "dir.v2/out.sgn"},
        {1, "out", "out.xml"},
        {1, "out.", "out.xml"},
        {3, "out.sign", "out"},
        {3, "r.txt", "r.txt"},
        {3, "out", "out"},
        {3, "OUT.SIGN", "OUT.SIGN"},
        {2, "c:\\x.y\\out", "c:\\x.y\\out.sgn"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompleteExportName(c.typed, c.kind), c.written) << c.kind << " " << c.typed;
}

TEST(SignedTransNames, NumberRange)
{
    // Accepted are 1 to 4294967295, the largest 32-bit unsigned value. The two larger numbers
    // guard against wrapping: cut to 32 bits, 4294967296 would be 0, but 99999999999 would be
    // 1215752191 and look like a good number. Spaces around the digits are dropped; a sign or a
    // letter refuses the whole text.
    struct Case
    {
        const char* text;
        bool accepted;
        std::uint32_t value;
    } cases[] = {
        {"1", true, 1},
        {"4294967295", true, 4294967295u},
        {"0", false, 0},
        {"4294967296", false, 0},
        {"", false, 0},
        {"12a", false, 0},
        {"-5", false, 0},
        {" 42 ", true, 42},
        {"99999999999", false, 0},
    };
    for (const Case& c : cases)
    {
        const std::optional<std::uint32_t> parsed = ParseTransactionNumber(c.text);
        EXPECT_EQ(parsed.has_value(), c.accepted) << c.text;
        // A failed EXPECT does not end the test, so the value is looked at only when there is one.
        if (parsed)
        {
            EXPECT_EQ(*parsed, c.value);
        }
    }
}

class SignedTrans : public korrin_test::KorrinFolderTest
{
protected:
    SignedTrans() : KorrinFolderTest("signed-trans") {}
    void SetUp() override
    {
        KorrinFolderTest::SetUp();
        m_plugin.StartOffline();
        // The plug-in is published through a global pointer, so it is started first.
        SetThePlugin(&m_plugin);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        // The global pointer is cleared while m_plugin still exists; left set, it would point at a
        // destroyed member once the fixture is gone.
        SetThePlugin(nullptr);
        KorrinFolderTest::TearDown();
    }

    // The fields stand for the nine values of the request. The initial values apply only until
    // Read has filled them.
    struct Values
    {
        int number = 0, provider = 0;
        std::string transaction, certificate, issuer, subject, serial;
        bool light = false, dictionary = false;
    };
    static Values Read(CVerifierTrans& report)
    {
        CAlert written;
        EXPECT_TRUE(report.PrepareRequest(&written, 0));
        CAlert list = korrin_test::ReportParamList(written);
        Values v;
        // The order of reading is the order in the request. Five neighbouring values are strings,
        // so swapping two of them would still compile and read without an error; only the
        // comparisons in the tests would notice.
        list >> v.number >> v.provider >> v.transaction >> v.certificate >> v.issuer >> v.subject >> v.serial >>
            v.light >> v.dictionary;
        return v;
    }

    korrin_test::TestMivo m_plugin;
};

TEST_F(SignedTrans, FileModeReadsBothFilesRelativeToThePluginFolder)
{
    // The length of 12 counts six letters, the zero byte and five more letters. Without it the
    // text would end at the zero byte, and the test could not show that binary contents are sent
    // whole.
    WriteInFolder("t.sgn", std::string("signed\0bytes", 12));
    WriteInFolder("a.pem", "CERT");
    CInfoCryptoKey certificate;
    certificate.m_issuer = "CN=CA";
    certificate.m_subject = "CN=A";
    certificate.m_number = "0A";
    const auto before = std::filesystem::current_path();
    // With -1 as the number, the next two texts are names of files whose contents are sent. They
    // are found through the folder given last, not through the process's current folder, which
    // must be the same afterwards.
    CVerifierTrans report(m_plugin.GetPluginGlobalInfo(), -1, 9, "t.sgn", "a.pem", &certificate, true, false,
                          m_folder.string());
    EXPECT_EQ(report.m_info.m_reportName, "TRANSVERIFY");
    const Values v = Read(report);
    EXPECT_EQ(v.number, -1);
    EXPECT_EQ(v.provider, 9);
    EXPECT_EQ(v.transaction, std::string("signed\0bytes", 12));
    EXPECT_EQ(v.certificate, "CERT");
    EXPECT_EQ(v.issuer, "CN=CA");
    EXPECT_EQ(v.subject, "CN=A");
    EXPECT_EQ(v.serial, "0A");
    EXPECT_TRUE(v.light);
    EXPECT_FALSE(v.dictionary);
    EXPECT_EQ(std::filesystem::current_path(), before);
    // Without an alert to write into, the request is refused with false.
    EXPECT_FALSE(report.PrepareRequest(nullptr, 0));
}

TEST_F(SignedTrans, NumberModeSendsNoFileEvenWhenOneHasThatName)
{
    // The file exists so that a wrong choice would show: if the name alone decided, its contents
    // would arrive as the transaction. The number 77 makes the transaction text stay empty.
    WriteInFolder("77", "a file called like the number");
    CVerifierTrans report(m_plugin.GetPluginGlobalInfo(), 77, 1, "77", "", nullptr, false, true, m_folder.string());
    const Values v = Read(report);
    EXPECT_EQ(v.number, 77);
    EXPECT_EQ(v.transaction, "");
    EXPECT_EQ(v.certificate, "");
    // The certificate was null, which gives empty texts rather than a failure.
    EXPECT_EQ(v.issuer, "");
    EXPECT_TRUE(v.dictionary);
}

TEST_F(SignedTrans, VerdictTexts)
{
    // Only result 0 is a success. Its text is split at '|' and needs three parts, issuer, subject
    // and serial number; with two parts the verdict stays a success and just the signer details
    // are replaced by a note. An empty text adds no details at all. For other results the text
    // follows as the error, and an unlisted one such as 5 is reported as unknown.
    struct Case
    {
        int result;
        const char* text;
        bool success;
        const char* shown;
    } cases[] = {
        {0, "", true, "Signature valid. Verifying succeeded."},
        {0, "CN=CA|CN=A|0A", true,
         "Signature valid. Verifying succeeded.\n\nSigner info:\n\nIssuer: CN=CA\nSubject: CN=A\nSerial number: 0A"},
        {0, "CN=CA|CN=A", true, "Signature valid. Verifying succeeded.\n\nSigner info:\nInvalid certificate format"},
        {1, "none", false, "Signature for selected certificate not found.\nError: none"},
        {2, "bad", false, "Signature for selected certificate invalid.\nError: bad"},
        {5, "odd", false, "Unknown error.\nError: odd"},
    };
    for (const Case& c : cases)
    {
        const Verdict verdict = DescribeVerdict(c.result, c.text);
        EXPECT_EQ(verdict.success, c.success) << c.result;
        EXPECT_EQ(verdict.text, c.shown) << c.result;
    }
}

TEST_F(SignedTrans, AnswerOfAnotherReportIsNotTaken)
{
    CVerifierTrans report(m_plugin.GetPluginGlobalInfo(), 5, 2, "5", "", nullptr, false, false, "");
    CAlert other;
    // A reply is the report's name followed by a nested alert. The name "TRANS" differs from
    // "TRANSVERIFY", so TakeReply returns false and leaves the reply to others.
    other << std::string("TRANS") << CAlert();
    CAlert read(other.get_data(), other.get_size());
    EXPECT_FALSE(report.TakeReply(&read));

    CAlert answer;
    // The nested answer is a result and its text, the same pair that DescribeVerdict turns into a
    // message: 2 and "broken" give the "invalid" wording with the error below it.
    answer << 2 << std::string("broken");
    CAlert own;
    own << std::string("TRANSVERIFY") << answer;
    CAlert ownRead(own.get_data(), own.get_size());
    ExpectMessageBox(IDOK, "Error", "Signature for selected certificate invalid.\nError: broken");
    EXPECT_TRUE(report.TakeReply(&ownRead));
    // One box in total also shows that the refused reply displayed nothing.
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
}

TEST_F(SignedTrans, ExportRefusesBadFields)
{
    CDlgExportTrans dialog(m_plugin.GetPluginGlobalInfo());
    EXPECT_EQ(dialog.GetTitle(), "Transactions export");
    EXPECT_EQ(dialog.GetPermId(), 115);
    HWND host = template_test::CreateHost(800);
    ASSERT_NE(dialog.CreateDlg(host, 1), nullptr);
    HWND window = dialog.GetHwnd();
    EXPECT_EQ(IsDlgButtonChecked(window, kTypeText), BST_CHECKED);
    // Every control follows the connection.
    const bool connected = m_plugin.GetPluginGlobalInfo()->Connected() != 0;
    for (int id : {kNumber, kTypeXml, kFile, kBrowseFile, kExport})
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(window, id)) != FALSE, connected) << id;
    // Each row spoils one field and leaves the other good, so the message and the focus must both
    // point at that field. An empty number and an incorrect one have different messages.
    struct Case
    {
        const char* number;
        const char* file;
        const char* text;
        int focus;
    } cases[] = {
        {"", "out", "Value of field \"Transaction No.\" is not defined or equal space symbol(s).", kNumber},
        {"0", "out", "Value of field \"Transaction No.\" is incorrect.", kNumber},
        {"4294967296", "out", "Value of field \"Transaction No.\" is incorrect.", kNumber},
        {"12", "", "Value of field \"File for export\" is not defined or equal space symbol(s).", kFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.number);
        // The log is emptied for each row, so that the size of 1 below counts this row's box only.
        win32ui::ClearMessageBoxLog();
        SetDlgItemTextA(window, kNumber, c.number);
        SetDlgItemTextA(window, kFile, c.file);
        ExpectMessageBox(IDOK, "Error", c.text);
        // The command is sent straight to the dialog, so the field checks run even while the
        // Export button is disabled.
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(kExport, BN_CLICKED), 0);
        EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
        EXPECT_EQ(GetFocus(), GetDlgItem(window, c.focus));
    }
    // The dialog's window is destroyed before the host it was created in, while the dialog object
    // still exists.
    dialog.DestroyWindow();
    DestroyWindow(host);
}
} // namespace
