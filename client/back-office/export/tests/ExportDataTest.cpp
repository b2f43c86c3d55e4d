// The client-code and news-rights exports (dialog 204): the parameters the
// requests carry, the replies the server sends as its report frame writes
// them, and the file written from them, on the window model with real files.
#include "export/DlgExportData.h"
#include "kit/DlgEditBase.h"
#include "tests/DialogStepsSupport.h"
#include "tests/ExportTestSupport.h"
#include "tests/RefCatTestSupport.h"
#include "tests/ReportParamsSupport.h"
#include "common/tests/AlertPairs.h"

#include "tables/CatalogRows.h"

#include "Domain/ChangeNotification.h"
#include "kit/Subscriber.h"
#include "ZAlert.h"

#include "commctrl.h"
#include "rowvane.h"

#include <filesystem>

using namespace korrin::exportdata;
using win32ui::testing::ExpectMessageBox;

namespace
{
// A done reply: the report's name, then {0, has data, the texts, flags,
// lines}; compressed as the server compresses a large one when asked.
CAlert DoneReply(const std::vector<std::string>& texts, long long lines, bool compress = false)
{
    CAlert parts;
    for (const std::string& text : texts)
        parts << text;
    unsigned char flags = 0;
    if (compress)
    {
        ZAlert::Deflate(parts, flags);
        EXPECT_EQ(flags & ZAlert::COMPRESSED, ZAlert::COMPRESSED);
    }
    CAlert result;
    result << 0 << (texts.empty() ? 0 : 1) << parts << flags << lines;
    CAlert reply;
    reply << std::string(CLIENT_CODES_NAME) << result;
    // As it arrives: read from its first field.
    return CAlert(reply.get_data(), reply.get_size());
}

// A refused, stopped or failed export: the name, 1, {status, text}.
CAlert StatusReply(int status, const std::string& text)
{
    CAlert result;
    result << status << text;
    CAlert reply;
    reply << std::string(CLIENT_CODES_NAME) << 1 << result;
    return CAlert(reply.get_data(), reply.get_size());
}

// The {key, value} pairs of a request's parameters, values as text.
std::vector<std::pair<std::string, std::string>> ParamsOf(CAlert& written)
{
    CAlert list = korrin_test::ReportParamList(written);
    return korrin_test::ReadTextPairs(list);
}

using Pairs = std::vector<std::pair<std::string, std::string>>;
using korrin::edit::WindowText;

class ExportDataDialog : public korrin_test::dialog_steps::OfflinePluginTest
{
protected:
    void SetUp() override
    {
        OfflinePluginTest::SetUp();
        m_folder = korrin_test::TestFolder("export-data");
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        m_dialog.reset();
        std::filesystem::remove_all(m_folder);
        OfflinePluginTest::TearDown();
    }

    CDlgExportData& Open(int kind)
    {
        m_dialog = std::make_unique<CDlgExportData>(m_plugin.GetPluginGlobalInfo(), kind);
        EXPECT_NE(m_dialog->CreateDlg(nullptr, 1), nullptr);
        return *m_dialog;
    }

    std::string Path(const std::string& name) const { return (m_folder / name).string(); }

    std::unique_ptr<CDlgExportData> m_dialog;
    std::filesystem::path m_folder;
};

} // namespace

TEST(ExportDataParams, CodesAreQuotedAsTheServerReadsThem)
{
    EXPECT_EQ(QuoteCodes({"A1", "B2"}), "'A1','B2'");
    EXPECT_EQ(QuoteCodes({"O'K"}), "'O''K'");
    EXPECT_EQ(QuoteCodes({}), "");
}

TEST(ExportDataParams, EachRequestCarriesItsPairs)
{
    struct Case
    {
        const char* name;
        CAlert params;
        Pairs pairs;
    };
    Case cases[] = {
        {"client codes", MakeClientCodesParams(true), {{"USE_FIRMS", "1"}}},
        {"client codes without firms", MakeClientCodesParams(false), {{"USE_FIRMS", "0"}}},
        {"news", MakeNewsParams(false, {"A1"}), {{"USE_FILTER", "0"}}},
        {"news filtered", MakeNewsParams(true, {"A1", "B2"}), {{"USE_FILTER", "1"}, {"CODES", "'A1','B2'"}}},
        {"stop", MakeStopParams(), {{"STOP_EXPORT", "true"}}},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParamsOf(c.params), c.pairs);
    }
}

TEST(ExportDataReply, ReadsDoneCompressedAndStatusReplies)
{
    for (bool compress : {false, true})
    {
        const std::string tail(compress ? 4000 : 0, 'z');
        CAlert done = DoneReply({"C1=1, 2\nC2", ", F1=3" + tail}, 2, compress);
        ExportReply reply;
        ASSERT_TRUE(ReadExportReply(done, reply));
        EXPECT_EQ(reply.status, STATUS_DONE);
        EXPECT_EQ(reply.hasData, 1);
        EXPECT_EQ(reply.text, "C1=1, 2\nC2, F1=3" + tail);
        EXPECT_EQ(reply.lines, 2);
    }
    CAlert busy = StatusReply(STATUS_BUSY, "");
    ExportReply reply;
    ASSERT_TRUE(ReadExportReply(busy, reply));
    EXPECT_EQ(reply.status, STATUS_BUSY);
    CAlert broken;
    broken << std::string("EXPORT_CLIENT_CODES") << std::string("no result");
    CAlert arrived(broken.get_data(), broken.get_size());
    EXPECT_FALSE(ReadExportReply(arrived, reply));
}

TEST_F(ExportDataDialog, OpensAsItsKindWithTheDefaultFile)
{
    CDlgExportData& codes = Open(CDlgExportData::KIND_CLIENT_CODES);
    HWND window = codes.GetHwnd();
    EXPECT_EQ(WindowText(GetDlgItem(window, 3056)), "CC.dat");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 3227)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 3228)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 3489)));
    EXPECT_EQ(WindowText(GetDlgItem(window, 3956)), "Export is not in progress");
    EXPECT_EQ(WindowText(GetDlgItem(window, 3225)), "Save");
    EXPECT_EQ(codes.GetTitle(), "Export of correspondence between client codes and user identifiers");
    EXPECT_EQ(codes.GetPermId(), 135);
    EXPECT_EQ(codes.GetReportName(), "EXPORT_CLIENT_CODES");

    CDlgExportData& news = Open(CDlgExportData::KIND_NEWS_RIGHTS);
    window = news.GetHwnd();
    EXPECT_EQ(WindowText(GetDlgItem(window, 3056)), "NA.dat");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 3227)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 3228)));
    // The list shows with the filter.
    SendMessageA(GetDlgItem(window, 3228), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(3228, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, 3228)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 3489)));
    EXPECT_EQ(news.GetReportName(), "EXPORT_NEWS_AGENCIES");
}

TEST_F(ExportDataDialog, ADoneReplyIsWrittenWithCrLfAndItsLinesCounted)
{
    CDlgExportData& dialog = Open(CDlgExportData::KIND_CLIENT_CODES);
    for (bool compress : {false, true})
    {
        SCOPED_TRACE(compress);
        const std::string path = Path(compress ? "packed.dat" : "CC.dat");
        CZntExportData request(0, path, m_plugin.GetPluginGlobalInfo(), &dialog);
        const std::string tail(compress ? 4000 : 0, 'z');
        CAlert reply = DoneReply({"C1=1, 2\nC2, F1", "=3" + tail}, 2, compress);
        ExpectMessageBox(IDOK, "Attention!", "The data was saved in file (quantity=2).");
        EXPECT_TRUE(request.TakeReply(&reply));
        EXPECT_EQ(export_test::FileBytes(path), "C1=1, 2\r\nC2, F1=3" + tail);
    }
}

TEST_F(ExportDataDialog, StatusRepliesReturnToIdleWithTheirMessages)
{
    CDlgExportData& dialog = Open(CDlgExportData::KIND_CLIENT_CODES);
    const std::string path = Path("CC.dat");
    struct Case
    {
        CAlert reply;
        const char* caption;
        const char* text;
    };
    Case cases[] = {
        {StatusReply(STATUS_BUSY, ""), "Attention!",
         "Operation of the same type already pending on server. Try again later."},
        {StatusReply(STATUS_FAILED, "Database is gone"), "Error", "Database is gone"},
        {DoneReply({}, 0), "Error", "There are no any data of client's codes."},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CZntExportData request(0, path, m_plugin.GetPluginGlobalInfo(), &dialog);
        ExpectMessageBox(IDOK, c.caption, c.text);
        request.TakeReply(&c.reply);
        EXPECT_FALSE(dialog.IsRunning());
        EXPECT_EQ(WindowText(GetDlgItem(dialog.GetHwnd(), 3956)), "Export is not in progress");
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    }
    // A stop acknowledgement changes nothing and says nothing; the file is
    // never touched by any of them.
    CZntExportData stop(0, m_plugin.GetPluginGlobalInfo(), &dialog);
    CAlert served = StatusReply(STATUS_STOP_SERVED, "");
    stop.TakeReply(&served);
    EXPECT_FALSE(export_test::FileExists(path));
}

TEST_F(ExportDataDialog, AnOutputFileThatCannotBeOpenedIsTold)
{
    CDlgExportData& dialog = Open(CDlgExportData::KIND_CLIENT_CODES);
    const std::string path = Path("missing/CC.dat");
    CZntExportData request(0, path, m_plugin.GetPluginGlobalInfo(), &dialog);
    CAlert reply = DoneReply({"C1=1"}, 1);
    ExpectMessageBox(IDOK, "Error", "Can't open file \"" + path + "\"");
    request.TakeReply(&reply);
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog.GetHwnd(), 3955), PBM_GETPOS, 0, 0), 0);
}

TEST_F(ExportDataDialog, ProgressNoticesUnderTheReportNameMoveTheBar)
{
    CDlgExportData& dialog = Open(CDlgExportData::KIND_NEWS_RIGHTS);
    {
        CZntExportData request(1, Path("NA.dat"), m_plugin.GetPluginGlobalInfo(), &dialog);
        ChangeNotification notice("MIVO", ChangeNotification::_UPDATE, NEWS_NAME, 40, nullptr);
        Subscriber<const ChangeNotification>::Instance().Notify(NEWS_NAME, &notice);
        EXPECT_EQ(SendMessageA(GetDlgItem(dialog.GetHwnd(), 3955), PBM_GETPOS, 0, 0), 40);
        EXPECT_EQ(WindowText(GetDlgItem(dialog.GetHwnd(), 3956)), "Processing of received data");
    }
    // The request is gone, and with it the subscription.
    ChangeNotification later("MIVO", ChangeNotification::_UPDATE, NEWS_NAME, 90, nullptr);
    Subscriber<const ChangeNotification>::Instance().Notify(NEWS_NAME, &later);
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog.GetHwnd(), 3955), PBM_GETPOS, 0, 0), 40);
}

TEST_F(ExportDataDialog, StartChecksTheAgenciesAndTheFolder)
{
    CDlgExportData& news = Open(CDlgExportData::KIND_NEWS_RIGHTS);
    HWND window = news.GetHwnd();
    SendMessageA(GetDlgItem(window, 3228), BM_SETCHECK, BST_CHECKED, 0);
    ExpectMessageBox(IDOK, "Error", "Value of list \"News agencies\" is not selected.");
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(3225, BN_CLICKED), 0);
    EXPECT_FALSE(news.IsRunning());

    CDlgExportData& codes = Open(CDlgExportData::KIND_CLIENT_CODES);
    window = codes.GetHwnd();
    SetDlgItemTextA(window, 3056, "/proc/no-such/folder/CC.dat");
    ExpectMessageBox(IDOK, "Error", "Error of path creation!");
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(3225, BN_CLICKED), 0);
    EXPECT_FALSE(codes.IsRunning());
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(ExportDataDialog, TheCheckedAgenciesGoAsTheCodesInListOrder)
{
    auto* news = new CCatalogMivoNews(m_plugin.GetPluginGlobalInfo(), false);
    ASSERT_TRUE(refcat_test::Load(*news, refcat_test::Rows()
                                             .Row(std::string("C3"), std::string("Third"))
                                             .Row(std::string("A1"), std::string("First"))
                                             .Row(std::string("B2"), std::string("Second"))));
    m_plugin.AddCatalog(news);
    CDlgExportData& dialog = Open(CDlgExportData::KIND_NEWS_RIGHTS);
    HWND list = GetDlgItem(dialog.GetHwnd(), 3489);
    // Three columns under their captions, the check column asked 50 wide;
    // the agencies in code order under the title row. A list widens a
    // column to its caption where the caption needs more (the check
    // column's "Selected" does in the dialog font), never less.
    ASSERT_EQ(GetNColumns(list), 3);
    const std::pair<const char*, int> columns[] = {{"Selected", 50}, {"Agency code", 100}, {"Agency name", 250}};
    for (int column = 0; column < 3; ++column)
    {
        char caption[64] = {};
        GetCellText(list, 0, column, caption, sizeof caption);
        EXPECT_STREQ(caption, columns[column].first);
        EXPECT_GE(GetColumnWidth(list, column), columns[column].second) << columns[column].first;
        EXPECT_LT(GetColumnWidth(list, column), columns[column].second + 20) << columns[column].first;
    }
    ASSERT_EQ(GetNRows(list), 4);
    char code[32] = {};
    GetCellText(list, 1, 1, code, sizeof code);
    EXPECT_STREQ(code, "A1");
    const LONG_PTR checked[] = {2, 1}; // B2 and A1
    SetCheckedKeys(list, checked, 2);
    EXPECT_EQ(dialog.CheckedCodes(), (std::vector<std::string>{"A1", "B2"}));
    CAlert params = MakeNewsParams(true, dialog.CheckedCodes());
    EXPECT_EQ(ParamsOf(params), (Pairs{{"USE_FILTER", "1"}, {"CODES", "'A1','B2'"}}));
}
