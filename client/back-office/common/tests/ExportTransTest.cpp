// The signed-transaction files: the request's parameters and the files
// written from a reply shaped as the server's "TRANS" report answers one
// transaction, on real files in the test's folder.
#include "common/export/ExportTrans.h"
#include "tests/DialogStepsSupport.h"
#include "tests/ExportTestSupport.h"
#include "tests/ReportParamsSupport.h"

#include "Utils/StringUtils.h"

#include <filesystem>

using namespace korrin::exporttrans;
using win32ui::testing::ExpectMessageBox;

namespace
{
// Feeds CExportTrans replies built in memory and compares the bytes it writes, or the message box
// it shows, with what is expected. Transaction holds the parts that vary, Xml turns them into the
// document, Reply packs that as a report answer, and the fixture's Save passes it to TakeReply.
// Files go under one base path, to which the split kind adds its suffixes. An expected message box
// has to be announced before the call that shows it.
struct Transaction
{
    std::string text = "ACTION=NEW_ORDER\nPRICE=10.5\n";
    // The length is given because the text has a zero byte inside: 4 + 1 + 3 + 2 = 10. The part
    // after that zero is what the split kind saves as the signature.
    std::string signedData = std::string("DATA\0SIG\x01\xff", 10);
    bool withBlock = true;
};

std::string Xml(const Transaction& t)
{
    std::string xml = "<ROOT_TRANS><data><UserInfo UID=\"7\"><Trans TransID=\"1234\" UID=\"7\">";
    xml += "<TextDataEncoded>" + Library::Utils::_base64Encode(t.text) + "</TextDataEncoded>";
    // The signed bytes are turned into hex and then Base64. Empty signed data leaves the element
    // out altogether.
    if (!t.signedData.empty())
        xml += "<PureData>" +
               Library::Utils::_base64Encode(Library::Utils::BytesToHex(t.signedData.data(), t.signedData.size())) +
               "</PureData>";
    // The fields are numbered 5, 2 and 9 on purpose: the description file must sort them and
    // number them afresh as 1, 2 and 3.
    if (t.withBlock)
        xml += "<TransData ClassCode=\"EQ\" Description=\"NEW_ORDER\">"
               "<Field Number=\"5\" Name=\"PRICE\" Description=\"Price\" Size=\"8\" PreparedValue=\"10.5\"/>"
               "<Field Number=\"2\" Name=\"ACTION\" Description=\"Action\" Size=\"16\" PreparedValue=\"NEW\"/>"
               "<Field Number=\"9\" Name=\"QTY\" Description=\"Quantity\" Size=\"4\" PreparedValue=\"3\"/>"
               "</TransData>";
    xml += "</Trans></UserInfo></data></ROOT_TRANS>";
    return xml;
}

CAlert Reply(int found, const std::string& xml)
{
    CAlert result;
    result << found;
    // A found value of 0 is sent alone, with no XML after it.
    if (found != 0)
        result << xml;
    CAlert reply;
    reply << std::string(REPORT_NAME) << result;
    // Built anew from the packed bytes, so the report reads a fresh object and not the one just
    // written to.
    return CAlert(reply.get_data(), reply.get_size());
}

class ExportTransFiles : public korrin_test::dialog_steps::OfflinePluginTest
{
protected:
    void SetUp() override
    {
        OfflinePluginTest::SetUp();
        m_folder = korrin_test::TestFolder("export-trans");
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_folder);
        OfflinePluginTest::TearDown();
    }

    // The number goes only to the report; the XML from the helper always says 1234.
    bool Save(unsigned kind, const std::string& xml, int found = 1, int number = 1234)
    {
        CExportTrans report(m_plugin.GetPluginGlobalInfo(), number, kind, Path());
        CAlert reply = Reply(found, xml);
        return report.TakeReply(&reply);
    }

    std::string Path(const std::string& suffix = {}) const { return (m_folder / "trans").string() + suffix; }

    std::filesystem::path m_folder;
};
} // namespace

TEST_F(ExportTransFiles, TheRequestAsksForTheTransactionWithItsXml)
{
    CExportTrans report(m_plugin.GetPluginGlobalInfo(), 99, SAVE_TEXT, Path());
    EXPECT_EQ(report.m_info.m_reportName, "TRANS");
    // Without a buffer to write to, the request is refused.
    EXPECT_FALSE(report.PrepareRequest(nullptr, 0));
    CAlert written;
    ASSERT_TRUE(report.PrepareRequest(&written, 0));
    CAlert list = korrin_test::ReportParamList(written);
    CAlert first;
    CAlert second;
    list >> first >> second;
    std::string key;
    int value = 0;
    first >> key >> value;
    EXPECT_EQ(key, "TRANS_ID");
    EXPECT_EQ(value, 99);
    second >> key >> value;
    EXPECT_EQ(key, "NEEDXML");
    EXPECT_EQ(value, 1);
}

TEST_F(ExportTransFiles, SplitKindWritesDataSignAndDescription)
{
    ASSERT_TRUE(Save(SAVE_SPLIT, Xml(Transaction())));
    // The two lines are 17 + 11 = 28 characters, which is the Length in the description. Each line
    // end grows by one byte and a zero is added at the end, giving 31. The content comes from the
    // text, not from the signed data.
    EXPECT_EQ(export_test::FileBytes(Path(".data")), std::string("ACTION=NEW_ORDER\r\nPRICE=10.5\r\n\0", 31));
    EXPECT_EQ(export_test::FileBytes(Path(".sign")), std::string("SIG\x01\xff", 5));
    EXPECT_EQ(export_test::FileBytes(Path(".desc")), "Class=EQ; TransName=NEW_ORDER; TransID=1234; Length=28\n"
                                                    "Field=1; Name=ACTION; Desc=Action; Length=16; Value=NEW\n"
                                                    "Field=2; Name=PRICE; Desc=Price; Length=8; Value=10.5\n"
                                                    "Field=3; Name=QTY; Desc=Quantity; Length=4; Value=3\n");
}

TEST_F(ExportTransFiles, SplitKindLeavesOutWhatTheTransactionLacks)
{
    Transaction noNul;
    // No zero byte means no signature part, so no sign file is expected.
    noNul.signedData = "DATAONLY";
    ASSERT_TRUE(Save(SAVE_SPLIT, Xml(noNul)));
    EXPECT_TRUE(export_test::FileExists(Path(".data")));
    EXPECT_FALSE(export_test::FileExists(Path(".sign")));
    EXPECT_TRUE(export_test::FileExists(Path(".desc")));

    // Emptied first, or the description file of the first save would still be there and fail the
    // last check.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    Transaction noBlock;
    noBlock.withBlock = false;
    ASSERT_TRUE(Save(SAVE_SPLIT, Xml(noBlock)));
    EXPECT_TRUE(export_test::FileExists(Path(".data")));
    EXPECT_TRUE(export_test::FileExists(Path(".sign")));
    EXPECT_FALSE(export_test::FileExists(Path(".desc")));
}

TEST_F(ExportTransFiles, TextSignedAndXmlKinds)
{
    ASSERT_TRUE(Save(SAVE_TEXT, Xml(Transaction())));
    EXPECT_EQ(export_test::FileBytes(Path()), "ACTION=NEW_ORDER\r\nPRICE=10.5\r\n");

    // Goes to the same path as the longer text before it, so equality also shows that the old
    // content was replaced whole.
    ASSERT_TRUE(Save(SAVE_SIGNED, Xml(Transaction())));
    EXPECT_EQ(export_test::FileBytes(Path()), Transaction().signedData);

    // Without signed data the signed kind writes the text, not an empty file.
    Transaction unsigned_;
    unsigned_.signedData.clear();
    ASSERT_TRUE(Save(SAVE_SIGNED, Xml(unsigned_)));
    EXPECT_EQ(export_test::FileBytes(Path()), "ACTION=NEW_ORDER\r\nPRICE=10.5\r\n");

    // This kind needs no user or transaction in the document; it is written as it came, with only
    // the line ends changed.
    ASSERT_TRUE(Save(SAVE_XML, "<ROOT_TRANS>\n<x/>\n</ROOT_TRANS>"));
    EXPECT_EQ(export_test::FileBytes(Path()), "<ROOT_TRANS>\r\n<x/>\r\n</ROOT_TRANS>");
}

TEST_F(ExportTransFiles, FailuresAreToldAndWriteNothing)
{
    // The number in the message is the one the report was created with, as the reply carries none.
    ExpectMessageBox(IDOK, "Error", "Not found transaction No. 99.");
    EXPECT_FALSE(Save(SAVE_TEXT, "", 0, 99));

    // Each document breaks off at a different depth: not XML at all, a wrong root, no user, then a
    // user without a transaction.
    const struct
    {
        const char* name;
        std::string xml;
    } unknown[] = {
        {"no xml", "not xml <"},
        {"other root", "<OTHER><Data/></OTHER>"},
        {"no user", "<ROOT_TRANS><Data/></ROOT_TRANS>"},
        {"no transaction", "<ROOT_TRANS><Data><UserInfo UID=\"1\"/></Data></ROOT_TRANS>"},
    };
    for (const auto& c : unknown)
    {
        SCOPED_TRACE(c.name);
        ExpectMessageBox(IDOK, "Error", "Unknown transaction format.");
        EXPECT_FALSE(Save(SAVE_TEXT, c.xml));
    }
    EXPECT_FALSE(export_test::FileExists(Path()));

    // The parent folder does not exist, so a valid reply fails only when the file is opened.
    CExportTrans report(m_plugin.GetPluginGlobalInfo(), 1234, SAVE_TEXT, Path("/missing/trans"));
    CAlert reply = Reply(1, Xml(Transaction()));
    ExpectMessageBox(IDOK, "Error", "Can't open file \"" + Path("/missing/trans") + "\"");
    EXPECT_FALSE(report.TakeReply(&reply));
    // No announced answer is left over, so every expected box was really shown.
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}
