// The report form on the window model: kinds, titles, failures and the
// save menu, with scripted boxes, dialogs and menu choices.
#include <algorithm>

#include "BridgeFixture.h"

namespace
{

using namespace viewers_testing;
using BridgeTest = BridgeFixture<>;

TEST_F(BridgeTest, CheckAnswersZeroQuietlyWithoutTheRuntime)
{
    void* h = LoadBridge();
    auto check = reinterpret_cast<CheckFn>(dlsym(h, "CheckCrystalReport"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check(), 0);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    dlclose(h);
}

TEST_F(BridgeTest, CheckAnswersOneWithTheRuntimeBesideIt)
{
    WithRuntime();
    void* h = LoadBridge();
    auto check = reinterpret_cast<CheckFn>(dlsym(h, "CheckCrystalReport"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(dlsym(h, "OpenReportForm"), nullptr); // nothing else leaves the library
    dlclose(h);
}

TEST_F(BridgeTest, AReportWithoutTheRuntimeCannotStart)
{
    ExpectMessageBox(IDOK, "", "CLR error:");
    Report("ROOT_MESSAGES", 1, 0);
    PumpMessages();
    EXPECT_EQ(win32ui::MessageBoxLog().at(0).text.rfind("CLR error:the report runtime", 0), 0u);
    EXPECT_TRUE(Forms().empty());
}

TEST_F(BridgeTest, ReturnsAtOnceAndTheWindowOutlivesTheRelease)
{
    WithRuntime();
    Report("ROOT_MESSAGES", 1, 0);
    EXPECT_TRUE(Forms().empty()); // made later, on this thread's loop
    HWND form = WaitForForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(TextOf(form), "Messages from 05.03.2024 till 06.03.2024");
    RECT rc{};
    GetClientRect(form, &rc);
    EXPECT_EQ(rc.right, 1077);
    EXPECT_EQ(rc.bottom, 622);
    EXPECT_EQ(SendMessageA(Table(form), LVM_GETITEMCOUNT, 0, 0), 2);
    // The released library's code still serves the window.
    MoveWindow(form, 0, 0, 600, 400, TRUE);
    RECT viewer{};
    GetWindowRect(Viewer(form), &viewer);
    GetClientRect(form, &rc);
    EXPECT_EQ(viewer.right - viewer.left, rc.right);
    SendMessageA(form, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(form));
}

TEST_F(BridgeTest, EachCallHasItsOwnWindowAndData)
{
    WithRuntime();
    Report("ROOT_MESSAGES", 1, 0, 1033, 1, "one");
    Report("ROOT_MESSAGES", 1, 0, 1033, 3, "three");
    ASSERT_TRUE(PumpUntil([] { return Forms().size() == 2; }));
    auto forms = Forms();
    std::vector<LRESULT> counts;
    for (HWND f : forms)
        counts.push_back(SendMessageA(Table(f), LVM_GETITEMCOUNT, 0, 0));
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<LRESULT>{1, 3}));
    SendMessageA(forms[0], WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(forms[0]));
    ASSERT_TRUE(IsWindow(forms[1]));
    EXPECT_GT(SendMessageA(Table(forms[1]), LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(BridgeTest, KindsChooseTheirTemplatesAndTitles)
{
    WithRuntime();
    struct Case
    {
        const char* root;
        int type, subtype, language;
        const char* layoutTitle; // the layout file's own title tells which file was used
        const char* windowTitle;
    } cases[] = {
        {"ROOT_USER_RIGHTS", 4, 6, 1033, "User rights (short)", "User rights"},
        {"ROOT_USER_RIGHTS", 4, 0, 1058, "User rights", "User rights"},
        {"ROOT_CORR_LIMITS", 2, 3, 0, "Corrected securities limits",
         "Corrected securities limits from 05.03.2024 till 06.03.2024"},
        {"ROOT_MESSAGES", 16, 0, 1033, "Channel messages", "Group chat messages [05.03.2024 - 06.03.2024]"},
        {"ROOT_MESSAGES", 17, 0, 1033, "Group chat messages", "Channel messages [05.03.2024 - 06.03.2024]"},
        {"ROOT_TRADES", 20, 0, 1033, "REPO trades", "Trades [07.03.2024]"},
        {"ROOT_MESSAGES", 1, 0, 1049, "\xD1\xEE\xEE\xE1\xF9\xE5\xED\xE8\xFF",
         "\xD1\xEE\xEE\xE1\xF9\xE5\xED\xE8\xFF \xF1 05.03.2024 \xEF\xEE 06.03.2024"},
    };
    for (const Case& c : cases)
    {
        Report(c.root, c.type, c.subtype, c.language);
        HWND form = WaitForForm();
        ASSERT_NE(form, nullptr) << c.type << "/" << c.subtype;
        EXPECT_EQ(TextOf(form), c.windowTitle) << c.type << "/" << c.subtype;
        auto doc = Runtime()->GetViewerDocument(Viewer(form));
        ASSERT_NE(doc, nullptr) << c.type;
        EXPECT_EQ(doc->GetLayout().title, c.layoutTitle) << c.type << "/" << c.subtype;
        EXPECT_EQ(doc->GetLayout().root, c.root);
        EXPECT_EQ(doc->GetTitle(), c.windowTitle);
        DestroyWindow(form);
    }
}

TEST_F(BridgeTest, UnknownKindsShowTheirTextOverAnEmptyViewer)
{
    WithRuntime();
    for (auto [type, subtype] : {std::pair{4, 7}, std::pair{2, 0}, std::pair{11, 0}, std::pair{0, 0}})
    {
        ExpectMessageBox(IDOK, "", "This kind of report is not known.");
        Report("ROOT_USER_RIGHTS", type, subtype);
        HWND form = WaitForForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(TextOf(form), "MainForm");
        EXPECT_EQ(SendMessageA(Table(form), LVM_GETITEMCOUNT, 0, 0), 0);
        EXPECT_EQ(Runtime()->GetViewerDocument(Viewer(form)), nullptr);
        DestroyWindow(form);
    }
}

TEST_F(BridgeTest, DataBreakingItsSchemaClosesTheFormThenSaysSo)
{
    WithRuntime();
    std::ofstream(bin / "d.xsd") << Schema("ROOT_MESSAGES");
    std::ofstream(bin / "d.xml") << Data("ROOT_MESSAGES", 1, "x");
    ExpectMessageBox(IDOK, "", "ERROR: ");
    ExpectMessageBox(IDOK, "", "does not match its schema");
    CallReport("d", 1, 0, 1033);
    ASSERT_TRUE(WaitForBoxes(2));
    auto log = win32ui::MessageBoxLog();
    EXPECT_EQ(log[0].text.rfind("ERROR: ", 0), 0u);
    EXPECT_NE(log[0].text.find("Id"), std::string::npos); // libxml2's own words
    EXPECT_NE(log[0].owner, nullptr);
    EXPECT_EQ(log[1].owner, nullptr); // the form was already gone
    EXPECT_TRUE(Forms().empty());
}

TEST_F(BridgeTest, UnreadableDataOrSchemaIsAFormErrorThatCloses)
{
    WithRuntime();
    struct Case
    {
        const char* xsd;
        const char* xml;
        const char* named; // the box says which file it was
    } cases[] = {
        {nullptr, "<ROOT_MESSAGES><Row", "d.xml"},
        {"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element", nullptr, "d.xsd"},
        {"<notaschema/>", nullptr, "d.xsd"},
        {nullptr, "", "d.xml"},
    };
    for (const Case& c : cases)
    {
        win32ui::ClearMessageBoxLog();
        std::ofstream(bin / "d.xsd") << (c.xsd != nullptr ? c.xsd : Schema("ROOT_MESSAGES"));
        std::ofstream(bin / "d.xml") << (c.xml != nullptr ? c.xml : Data("ROOT_MESSAGES", 1));
        ExpectMessageBox(IDOK, "", c.named);
        CallReport("d", 1, 0, 1033);
        ASSERT_TRUE(WaitForBoxes(1)) << c.named;
        EXPECT_TRUE(Forms().empty()) << c.named;
    }
}

TEST_F(BridgeTest, MissingTemplateOffersToSaveTheDataWithoutOverwriting)
{
    WithRuntime();
    fs::remove(app / "Reports/CrystalReportsTemplates/en/ReportMessages.rpt");
    const std::string fresh = (bin / "copy.xml").string(), taken = (bin / "taken.xml").string();
    std::ofstream(taken) << "keep me";
    for (const std::string& target : {fresh, taken})
    {
        ExpectMessageBox(IDYES, "Attention!", "The function ShowReport couldn't show the report.\r\n\r\nReason : ");
        ExpectFileDialog(target);
        Report("ROOT_MESSAGES", 1, 0);
        ASSERT_TRUE(PumpUntil([] { return PendingMessageBoxAnswers() == 0 && PendingSystemDialogAnswers() == 0; }));
        EXPECT_TRUE(Forms().empty());
        const std::string text = win32ui::MessageBoxLog().back().text;
        EXPECT_NE(text.find("ReportMessages.rpt"), std::string::npos);
        EXPECT_EQ(text.substr(text.size() - 22), "\r\n\r\nSave to file .xml?");
        EXPECT_EQ(win32ui::MessageBoxLog().back().type & 0xF0u, static_cast<UINT>(MB_ICONWARNING));
    }
    EXPECT_EQ(Slurp(fresh), Slurp(bin / "d.xml"));
    EXPECT_EQ(Slurp(taken), "keep me");
    EXPECT_EQ(SystemDialogCalls().back().filter, std::string("XML (*.xml)\0*.xml\0", 18));
}

TEST_F(BridgeTest, RussianQuestionAndNoAnswerJustClose)
{
    WithRuntime();
    fs::remove(app / "Reports/CrystalReportsTemplates/ru/ReportMessages.rpt");
    ExpectMessageBox(IDNO, "\xC2\xED\xE8\xEC\xE0\xED\xE8\xE5!", "ShowReport");
    Report("ROOT_MESSAGES", 1, 0, 1049);
    ASSERT_TRUE(PumpUntil([] { return PendingMessageBoxAnswers() == 0; }));
    EXPECT_TRUE(Forms().empty());
}

TEST_F(BridgeTest, MissingTextsGiveABoxAndTheFormCloses)
{
    WithRuntime();
    fs::remove_all(bin / "CRLibrary");
    ExpectMessageBox(IDOK, "", "pelmarch.resources");
    Report("ROOT_MESSAGES", 1, 0);
    ASSERT_TRUE(WaitForBoxes(1));
    EXPECT_TRUE(Forms().empty());
}

TEST_F(BridgeTest, TitleDatesThatAreNotThereAreFormErrors)
{
    WithRuntime();
    struct Case
    {
        const char* root;
        int type;
        const char* data;
        const char* boxPart;
    } cases[] = {
        {"ROOT_MESSAGES", 1, "<ROOT_MESSAGES><Row Id=\"1\"/></ROOT_MESSAGES>", "Params"},
        {"ROOT_MESSAGES", 1, "<ROOT_MESSAGES><Params DayFrom=\"2024-03-05\"/></ROOT_MESSAGES>", "DayTo"},
        {"ROOT_MESSAGES", 1, "<ROOT_MESSAGES><Params DayFrom=\"2024-3-5\" DayTo=\"2024-03-06\"/></ROOT_MESSAGES>",
         "2024-3-5"},
        {"ROOT_TRADES", 19, "<ROOT_TRADES><Params DateFrom=\"2024-03-05\"/></ROOT_TRADES>", "Date"},
    };
    for (const Case& c : cases)
    {
        win32ui::ClearMessageBoxLog();
        std::ofstream(bin / "d.xsd") << Schema(c.root);
        std::ofstream(bin / "d.xml") << c.data;
        ExpectMessageBox(IDOK, "", c.boxPart);
        CallReport("d", c.type, 0, 1033);
        ASSERT_TRUE(WaitForBoxes(1)) << c.data;
        EXPECT_TRUE(Forms().empty()) << c.data;
    }
    // A T1 title needs no dates.
    std::ofstream(bin / "d.xsd") << Schema("ROOT_COMMON_RIGHTS");
    std::ofstream(bin / "d.xml") << "<ROOT_COMMON_RIGHTS><Row Id=\"1\"/></ROOT_COMMON_RIGHTS>";
    CallReport("d", 3, 0, 1033);
    HWND form = WaitForForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(TextOf(form), "Common rights");
}

// Records the popup's items and picks one.
class MenuRecorder : public win32ui::ISystemDialogs
{
public:
    explicit MenuRecorder(UINT pick) : pick_(pick) {}
    bool ChooseFile(HWND, bool, const std::string&, const std::string&, DWORD&, std::string&, DWORD) override
    {
        return false;
    }
    bool ChooseFolder(HWND, const std::string&, const std::string&, std::string&) override { return false; }
    UINT ChooseMenuCommand(HWND, HMENU menu, POINT, UINT) override
    {
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
        {
            char text[128] = "";
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            items.emplace_back(GetMenuItemID(menu, i), text);
        }
        return pick_;
    }
    std::vector<std::pair<UINT, std::string>> items;

private:
    UINT pick_;
};

TEST_F(BridgeTest, SaveButtonLeadsTheToolStripWithFiveItems)
{
    WithRuntime();
    Report("ROOT_MESSAGES", 1, 0);
    HWND form = WaitForForm();
    ASSERT_NE(form, nullptr);
    TBBUTTON first{};
    ASSERT_TRUE(SendMessageA(Strip(form), TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&first)));
    EXPECT_EQ(first.fsStyle & BTNS_WHOLEDROPDOWN, BTNS_WHOLEDROPDOWN);
    EXPECT_GT(SendMessageA(Strip(form), TB_BUTTONCOUNT, 0, 0), 1); // the viewer's own follow

    auto* kit = win32ui::GetSystemDialogs();
    MenuRecorder recorder(0);
    win32ui::SetSystemDialogs(&recorder);
    OpenSaveMenu(form);
    win32ui::SetSystemDialogs(kit);
    std::vector<std::pair<UINT, std::string>> expected = {
        {1, "Word document (RTF)"}, {2, "Excel workbook"}, {3, "PDF document"}, {4, "XML data"}, {5, "Report file"}};
    EXPECT_EQ(recorder.items, expected);
}

TEST_F(BridgeTest, MenuItemsWriteTheirFiles)
{
    WithRuntime();
    Report("ROOT_MESSAGES", 1, 0);
    HWND form = WaitForForm();
    ASSERT_NE(form, nullptr);
    struct Case
    {
        UINT item;
        const char* file;
        const char* begins;
        const char* filter;
    } cases[] = {{1, "r.rtf", "{\\rtf1", "Word (*.rtf)"},
                 {2, "r.xlsx", "PK", "Microsoft Excel (*.xlsx)"},
                 {3, "r.pdf", "%PDF", "PDF (*.pdf)"},
                 {5, "r.rpt", "HESTOR REPORT LAYOUT 1", "Report file (*.rpt)"}};
    for (const Case& c : cases)
    {
        ExpectMenuCommand(c.item);
        ExpectFileDialog((bin / c.file).string());
        OpenSaveMenu(form);
        EXPECT_EQ(Slurp(bin / c.file).rfind(c.begins, 0), 0u) << c.file;
        EXPECT_EQ(SystemDialogCalls().back().filter.rfind(c.filter, 0), 0u) << c.file;
    }
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    EXPECT_NE(Slurp(bin / "r.pdf").find("Messages from 05.03.2024"), std::string::npos);

    // The XML item replaces a file; a cancelled dialog writes nothing.
    std::ofstream(bin / "old.xml") << "old";
    ExpectMenuCommand(4);
    ExpectFileDialog((bin / "old.xml").string());
    OpenSaveMenu(form);
    EXPECT_EQ(Slurp(bin / "old.xml"), Slurp(bin / "d.xml"));
    auto before = std::distance(fs::directory_iterator(bin), fs::directory_iterator());
    ExpectMenuCommand(3);
    ExpectCancelledDialog();
    OpenSaveMenu(form);
    EXPECT_EQ(std::distance(fs::directory_iterator(bin), fs::directory_iterator()), before);
    EXPECT_TRUE(IsWindow(form));
}

TEST_F(BridgeTest, ExportOnAnUnknownKindIsAnErrorAndWritesNothing)
{
    WithRuntime();
    ExpectMessageBox(IDOK, "", "This kind of report is not known.");
    Report("ROOT_MESSAGES", 4, 7);
    HWND form = WaitForForm();
    ASSERT_NE(form, nullptr);
    ExpectMenuCommand(1);
    ExpectFileDialog((bin / "w.rtf").string());
    ExpectMessageBox(IDOK, "", "ExportError: ");
    OpenSaveMenu(form);
    EXPECT_FALSE(fs::exists(bin / "w.rtf"));
    EXPECT_TRUE(IsWindow(form));
}

} // namespace
