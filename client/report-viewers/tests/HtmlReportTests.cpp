// The HTML report viewer on the window model and the browser's document
// model: handles and last errors, the report text and the events, saving
// and the browser commands, and printing with its page set-up bracket and
// the printer choice (jobs recorded by a print service of the test's own).
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "HtmlReport.h"
#include "commctrl.h"
#include "commdlg.h"
#include "webbrowser/Browser.h"
#include "webbrowser/Printing.h"
#include "win32ui/Input.h"
#include "win32ui/testing/TestKit.h"
#include "windows.h"
#include "winreg.h"

namespace
{

namespace fs = std::filesystem;
using namespace win32ui::testing;

constexpr const char* kPageSetupKey = "Software\\Microsoft\\Internet Explorer\\PageSetup";

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Spill(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

std::u16string Wide(const char16_t* text)
{
    return text;
}

// The value's text, or "<absent>".
std::string PageSetup(const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kPageSetupKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<absent>";
    char buffer[512] = "";
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::string(buffer) : "<absent>";
}

// A print service that records its jobs; the user's default is "P1"
// unless a test says there is none.
class RecordingPrinters final : public webbrowser::IPrintService
{
public:
    bool DefaultDestination(std::string& name) override
    {
        if (defaultPrinter.empty())
            return false;
        name = defaultPrinter;
        return true;
    }
    HRESULT Print(const webbrowser::PrintJob& job) override
    {
        jobs.push_back(job);
        return S_OK;
    }
    std::string defaultPrinter = "P1";
    std::vector<webbrowser::PrintJob> jobs;
};

struct Command
{
    bool mshtml = false;
    DWORD id = 0;
    DWORD option = 0;
    VARTYPE inType = VT_EMPTY;
    std::u16string inText;
    LONG inNumber = 0;
};

// The parent the viewer sits in: answers WM_NOTIFY with notifyAnswer and
// keeps the last notice.
struct ParentState
{
    LRESULT notifyAnswer = 0;
    int notices = 0;
    NMHDR last{};
    WPARAM lastId = 0;
};
ParentState* g_parent = nullptr;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && g_parent != nullptr)
    {
        ++g_parent->notices;
        g_parent->last = *reinterpret_cast<NMHDR*>(lParam);
        g_parent->lastId = wParam;
        return g_parent->notifyAnswer;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// What the callbacks saw.
struct Seen
{
    int completes = 0;
    void* userData = nullptr;
    std::u16string url;
    // The document as it stood when the callback ran.
    bool written = false;
    std::u16string text;
    std::vector<std::pair<DISPID, void*>> templates;
};
Seen* g_seen = nullptr;
HWND g_browser = nullptr;

void OnComplete(void* userData, IDispatch*, VARIANT* url)
{
    ++g_seen->completes;
    g_seen->userData = userData;
    g_seen->url = url != nullptr && url->vt == VT_BSTR ? std::u16string(url->bstrVal, SysStringLen(url->bstrVal)) : u"";
    webbrowser::DocumentView view;
    if (webbrowser::ViewOf(g_browser, view))
    {
        g_seen->written = view.written;
        g_seen->text = view.text;
    }
}

void OnTemplateUp(void* userData, IDispatch*)
{
    g_seen->templates.emplace_back(DISPID_PRINTTEMPLATEINSTANTIATION, userData);
}

void OnTemplateDown(void* userData, IDispatch*)
{
    g_seen->templates.emplace_back(DISPID_PRINTTEMPLATETEARDOWN, userData);
}

class HtmlReport : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        g_parent = &parentState_;
        g_seen = &seen_;
        webbrowser::SetPrintService(&printers_);
        webbrowser::SetCommandTrace(
            [this](HWND, const GUID* group, DWORD id, DWORD option, const VARIANT* in)
            {
                Command c;
                c.mshtml = group != nullptr && *group == CGID_MSHTML;
                c.id = id;
                c.option = option;
                if (in != nullptr)
                {
                    c.inType = in->vt;
                    if (in->vt == VT_BSTR)
                        c.inText = std::u16string(in->bstrVal, SysStringLen(in->bstrVal));
                    else if (in->vt == VT_I2)
                        c.inNumber = in->iVal;
                }
                commands_.push_back(c);
            });
        WNDCLASSA wc{};
        wc.lpfnWndProc = &ParentProc;
        wc.lpszClassName = "HtmlReportTestParent";
        RegisterClassA(&wc);
        parent_ = CreateWindowExA(0, "HtmlReportTestParent", "Comparison", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                                  480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
    }

    void TearDown() override
    {
        if (report_ != nullptr)
            MHTMLDestroyRep(report_);
        if (IsWindow(parent_))
            DestroyWindow(parent_);
        PumpMessages();
        webbrowser::SetCommandTrace(nullptr);
        webbrowser::SetPrintService(nullptr);
        g_parent = nullptr;
        g_seen = nullptr;
        g_browser = nullptr;
        ModelTest::TearDown();
    }

    // A viewer over the parent's client area with the callbacks set.
    void Open()
    {
        RECT rc{10, 20, 410, 320};
        report_ = MHTMLCreateRep(parent_, &rc, &userData_);
        ASSERT_NE(report_, nullptr);
        reportWindow_ = FindControl(parent_, 1234);
        ASSERT_NE(reportWindow_, nullptr);
        g_browser = browser_ = FindControl(reportWindow_, 0xE900);
        ASSERT_NE(browser_, nullptr);
        MHTMLEventOnDocumentComplete(report_, &OnComplete);
        MHTMLOnPrintTemplateInstantiation(report_, &OnTemplateUp);
        MHTMLOnPrintTemplateTeardown(report_, &OnTemplateDown);
    }
    // The viewer open on a page of one paragraph, its navigation done.
    void OpenOnPage()
    {
        Open();
        MHTMLNavigateEx(report_, "<p>x</p>");
        PumpMessages();
    }
    // Forgets the browser commands and the print jobs seen so far.
    void ForgetRecorded()
    {
        commands_.clear();
        printers_.jobs.clear();
    }

    webbrowser::DocumentView View()
    {
        webbrowser::DocumentView view;
        EXPECT_TRUE(webbrowser::ViewOf(browser_, view));
        return view;
    }

    // A page file in the test's folder.
    std::string Page(const std::string& name, const std::string& text)
    {
        const fs::path p = fs::path(TestFolder()) / name;
        Spill(p, text);
        return p.string();
    }

    void SetPageSetup(const char* name, const char* value)
    {
        HKEY key = nullptr;
        ASSERT_EQ(
            RegCreateKeyExA(HKEY_CURRENT_USER, kPageSetupKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(std::strlen(value) + 1));
        RegCloseKey(key);
    }

    int userData_ = 42;
    ParentState parentState_;
    Seen seen_;
    RecordingPrinters printers_;
    std::vector<Command> commands_;
    HWND parent_ = nullptr;
    HMHTMLREP report_ = nullptr;
    HWND reportWindow_ = nullptr;
    HWND browser_ = nullptr;
};

// ------------------------------------------------------------- handles

TEST_F(HtmlReport, CreationRefusesABadParentOrAMissingRectangle)
{
    RECT rc{0, 0, 100, 100};
    HWND gone = CreateWindowExA(0, "HtmlReportTestParent", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    DestroyWindow(gone);
    struct Case
    {
        const char* what;
        HWND parent;
        const RECT* rect;
        DWORD error;
    } cases[] = {
        {"null parent", nullptr, &rc, ERROR_INVALID_HANDLE},
        {"destroyed parent", gone, &rc, ERROR_INVALID_HANDLE},
        {"null rectangle", parent_, nullptr, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases)
    {
        SetLastError(0);
        EXPECT_EQ(MHTMLCreateRep(c.parent, c.rect, nullptr), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    EXPECT_EQ(FindControl(parent_, 1234), nullptr);
}

TEST_F(HtmlReport, TheWindowIsAChildWithItsNameIdAndTheBrowserFillingIt)
{
    Open();
    char text[64] = "";
    GetWindowTextA(reportWindow_, text, sizeof text);
    EXPECT_STREQ(text, "Mivo Html Report Window");
    EXPECT_EQ(GetWindowLongA(reportWindow_, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    WNDCLASSA wc{};
    char className[128] = "";
    GetClassNameA(reportWindow_, className, sizeof className);
    ASSERT_TRUE(GetClassInfoA(nullptr, className, &wc) || GetClassInfoA(GetModuleHandleA(nullptr), className, &wc));
    EXPECT_TRUE(wc.style & CS_DBLCLKS);
    EXPECT_EQ(wc.hCursor, nullptr);
    EXPECT_EQ(wc.hbrBackground, nullptr);

    RECT moved{5, 6, 305, 206};
    EXPECT_TRUE(MHTMLMoveRep(report_, &moved));
    RECT r;
    GetWindowRect(reportWindow_, &r);
    MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 6);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    RECT b;
    GetClientRect(browser_, &b);
    EXPECT_EQ(b.right, 300);
    EXPECT_EQ(b.bottom, 200);

    SetLastError(0);
    EXPECT_FALSE(MHTMLMoveRep(report_, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(HtmlReport, EveryCallGivenNoViewerLeavesInvalidHandle)
{
    RECT rc{0, 0, 10, 10};
    char error[8] = "x";
    // -1: the call has no result.
    struct Case
    {
        const char* name;
        std::function<int(HMHTMLREP)> call;
    } cases[] = {
        {"MoveRep", [&](HMHTMLREP h) { return MHTMLMoveRep(h, &rc); }},
        {"DestroyRep", [](HMHTMLREP h) { return MHTMLDestroyRep(h); }},
        {"Navigate", [](HMHTMLREP h) { return MHTMLNavigate(h, "about:blank"); }},
        {"NavigateEx", [](HMHTMLREP h) { return MHTMLNavigateEx(h, "<p>x</p>"); }},
        {"EventOnDocumentComplete", [](HMHTMLREP h) { return MHTMLEventOnDocumentComplete(h, &OnComplete); }},
        {"OnPrintTemplateInstantiation",
         [](HMHTMLREP h) { return MHTMLOnPrintTemplateInstantiation(h, &OnTemplateUp); }},
        {"OnPrintTemplateTeardown", [](HMHTMLREP h) { return MHTMLOnPrintTemplateTeardown(h, &OnTemplateDown); }},
        {"SaveToFile", [](HMHTMLREP h) { return MHTMLSaveToFile(h, "/nonexistent/x.htm"); }},
        {"SelectAll", [](HMHTMLREP h) { return MHTMLSelectAll(h), -1; }},
        {"ClearSelection", [](HMHTMLREP h) { return MHTMLClearSelection(h), -1; }},
        {"CopyToClipboard", [](HMHTMLREP h) { return MHTMLCopyToClipboard(h), -1; }},
        {"Print", [&](HMHTMLREP h) { return MHTMLPrint(h, FALSE, FALSE, error); }},
        {"PrintEx", [&](HMHTMLREP h) { return MHTMLPrintEx(h, FALSE, FALSE, error, "t.htm", "P2"); }},
        {"PrintEx2", [&](HMHTMLREP h) { return MHTMLPrintEx2(h, FALSE, FALSE, error, "P2"); }},
    };
    // A handle of a viewer already destroyed names nothing either.
    HMHTMLREP destroyed = MHTMLCreateRep(parent_, &rc, nullptr);
    ASSERT_NE(destroyed, nullptr);
    ASSERT_TRUE(MHTMLDestroyRep(destroyed));
    for (HMHTMLREP handle : {static_cast<HMHTMLREP>(nullptr), destroyed})
        for (const Case& c : cases)
        {
            std::strcpy(error, "x");
            SetLastError(0);
            const int result = c.call(handle);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << c.name;
            if (result != -1)
            {
                EXPECT_EQ(result, 0) << c.name;
            }
        }
    EXPECT_TRUE(commands_.empty());
    EXPECT_TRUE(printers_.jobs.empty());
}

TEST_F(HtmlReport, PrintWithoutAViewerStillEmptiesTheErrorText)
{
    char error[16] = "old error";
    EXPECT_FALSE(MHTMLPrint(nullptr, FALSE, TRUE, error));
    EXPECT_STREQ(error, "");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(MHTMLPrint(nullptr, FALSE, TRUE, nullptr));
}

TEST_F(HtmlReport, AViewerWhoseParentWentIsStillFreedByDestroy)
{
    Open();
    DestroyWindow(parent_);
    EXPECT_FALSE(IsWindow(reportWindow_));
    EXPECT_FALSE(IsWindow(browser_));
    EXPECT_TRUE(MHTMLNavigate(report_, "about:blank"));
    PumpMessages();
    EXPECT_TRUE(MHTMLDestroyRep(report_));
    report_ = nullptr;
}

// ---------------------------------------------------- text and events

TEST_F(HtmlReport, TheTextIsWrittenBeforeTheCallbackWhichGetsTheUserData)
{
    Open();
    ASSERT_TRUE(MHTMLNavigateEx(report_, "<p>x</p>"));
    // Nothing completes before the thread's loop runs.
    EXPECT_EQ(seen_.completes, 0);
    PumpMessages();
    ASSERT_EQ(seen_.completes, 1);
    EXPECT_EQ(seen_.userData, &userData_);
    EXPECT_EQ(seen_.url, u"about:blank");
    EXPECT_TRUE(seen_.written);
    EXPECT_EQ(seen_.text, u"<p>x</p>");
}

TEST_F(HtmlReport, TheReportTextStaysOverLaterNavigationsUntilEmptied)
{
    Open();
    const std::string file = Page("compare.xhtml", "<html><body>file</body></html>");
    MHTMLNavigateEx(report_, "<p>\xCF\xF0\xE8 x</p>"); // "При x" in 1251
    PumpMessages();
    MHTMLNavigate(report_, file.c_str());
    PumpMessages();
    EXPECT_EQ(seen_.completes, 2);
    EXPECT_EQ(seen_.url, webbrowser::FromAnsi(file));
    webbrowser::DocumentView view = View();
    EXPECT_TRUE(view.written);
    EXPECT_EQ(view.text, Wide(u"<p>При x</p>"));

    MHTMLNavigateEx(report_, "");
    PumpMessages();
    MHTMLNavigate(report_, file.c_str());
    PumpMessages();
    view = View();
    EXPECT_FALSE(view.written);
    EXPECT_EQ(view.address, webbrowser::FromAnsi(file));
    // A null text counts as empty.
    EXPECT_TRUE(MHTMLNavigateEx(report_, nullptr));
    PumpMessages();
    EXPECT_FALSE(View().written);
}

TEST_F(HtmlReport, OnlyTheLatestOfQuickNavigationsCompletes)
{
    Open();
    MHTMLNavigate(report_, Page("a.html", "a").c_str());
    const std::string b = Page("b.html", "b");
    MHTMLNavigate(report_, b.c_str());
    PumpMessages();
    EXPECT_EQ(seen_.completes, 1);
    EXPECT_EQ(View().address, webbrowser::FromAnsi(b));
}

TEST_F(HtmlReport, ADocumentWithoutTheHtmlInterfaceStillGetsTheCallback)
{
    OpenOnPage();
    MHTMLNavigate(report_, Page("notes.txt", "plain").c_str());
    PumpMessages();
    EXPECT_EQ(seen_.completes, 2);
    const webbrowser::DocumentView view = View();
    EXPECT_FALSE(view.html);
    EXPECT_FALSE(view.written);
}

TEST_F(HtmlReport, TheExternalObjectKnowsOneNameAndItsText)
{
    Open();
    IDispatch* external = webbrowser::ExternalOf(browser_);
    ASSERT_NE(external, nullptr);
    struct Case
    {
        const char16_t* name;
        DISPID id;
        HRESULT hr;
    } cases[] = {
        {u"xxyyzz", 12345, S_OK}, {u"other", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME}, {u"", -1, DISP_E_UNKNOWNNAME}};
    for (const Case& c : cases)
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
        DISPID id = 7;
        EXPECT_EQ(external->GetIDsOfNames(IID_IUnknown, names, 1, 0, &id), c.hr);
        EXPECT_EQ(id, c.id);
    }
    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(external->Invoke(12345, IID_IUnknown, 0, DISPATCH_PROPERTYGET, nullptr, &value, nullptr, nullptr), S_OK);
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(value.bstrVal, SysStringLen(value.bstrVal)), u"Wibble");
    VariantClear(&value);
    EXPECT_EQ(external->Invoke(1, IID_IUnknown, 0, DISPATCH_METHOD, nullptr, &value, nullptr, nullptr), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);
    UINT count = 9;
    external->GetTypeInfoCount(&count);
    EXPECT_EQ(count, 0u);

    // A second viewer makes the process's object anew.
    RECT rc{0, 0, 50, 50};
    HMHTMLREP second = MHTMLCreateRep(parent_, &rc, nullptr);
    IDispatch* renewed = webbrowser::ExternalOf(browser_);
    EXPECT_NE(renewed, external);
    renewed->Release();
    external->Release();
    MHTMLDestroyRep(second);
}

// --------------------------------------------------- saving, commands

TEST_F(HtmlReport, SavingWithAPathWritesTheReportTextsBytes)
{
    Open();
    const std::string text = "<p>\xCF\xF0\xE8\xE2\xE5\xF2</p>\r\n<p>second</p>";
    MHTMLNavigateEx(report_, text.c_str());
    PumpMessages();
    const fs::path target = fs::path(TestFolder()) / "saved.htm";
    Spill(target, "an older and much longer file that is replaced");
    EXPECT_TRUE(MHTMLSaveToFile(report_, target.c_str()));
    EXPECT_EQ(Slurp(target), text);
    EXPECT_TRUE(SystemDialogCalls().empty());
    // A file that cannot be made answers 0.
    EXPECT_FALSE(MHTMLSaveToFile(report_, (fs::path(TestFolder()) / "no" / "such.htm").c_str()));
}

TEST_F(HtmlReport, SavingWithoutAPathAsksWithTheViewersFilter)
{
    OpenOnPage();
    const fs::path target = fs::path(TestFolder()) / "chosen.htm";
    ExpectFileDialog(target.string());
    EXPECT_TRUE(MHTMLSaveToFile(report_, nullptr));
    EXPECT_EQ(Slurp(target), "<p>x</p>");
    ASSERT_EQ(SystemDialogCalls().size(), 1u);
    const SystemDialogCall call = SystemDialogCalls()[0];
    EXPECT_EQ(call.kind, SystemDialogCall::Kind::SaveFile);
    const char kFilter[] = "Web Page (*.htm;*.html)\0*.htm;*.html\0Excel (*.xls)\0*.xls\0All Files (*.*)\0*.*\0";
    EXPECT_EQ(call.filter.substr(0, sizeof kFilter - 1), std::string(kFilter, sizeof kFilter - 1));
    EXPECT_EQ(call.flags & (OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY),
              static_cast<DWORD>(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY));

    fs::remove(target);
    ExpectCancelledDialog();
    EXPECT_FALSE(MHTMLSaveToFile(report_, nullptr));
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(HtmlReport, WithoutAReportTextTheBrowsersOwnSaveIsOffered)
{
    Open();
    const std::string file = Page("page.html", "<html><body>the file</body></html>");
    MHTMLNavigate(report_, file.c_str());
    PumpMessages();
    const fs::path given = fs::path(TestFolder()) / "never.htm";
    // Cancelled, and accepted: 1 both times, the path is not used.
    ExpectCancelledDialog();
    EXPECT_TRUE(MHTMLSaveToFile(report_, given.c_str()));
    const fs::path copy = fs::path(TestFolder()) / "copy.htm";
    ExpectFileDialog(copy.string());
    EXPECT_TRUE(MHTMLSaveToFile(report_, given.c_str()));
    EXPECT_FALSE(fs::exists(given));
    EXPECT_EQ(Slurp(copy), Slurp(file));
    ASSERT_EQ(commands_.size(), 2u);
    for (const Command& c : commands_)
    {
        EXPECT_FALSE(c.mshtml);
        EXPECT_EQ(c.id, static_cast<DWORD>(OLECMDID_SAVEAS));
        EXPECT_EQ(c.option, static_cast<DWORD>(OLECMDEXECOPT_DODEFAULT));
        EXPECT_EQ(c.inType, VT_EMPTY);
    }
}

TEST_F(HtmlReport, SelectClearAndCopySendTheirCommands)
{
    Open();
    MHTMLNavigateEx(report_, "<html><head><title>T</title><script>var a = 1;</script></head>"
                             "<body><p>One &amp; two</p><p>\xD2\xF0\xE8</p></body></html>");
    PumpMessages();
    auto clipboard = []
    {
        std::string text;
        if (OpenClipboard(nullptr))
        {
            if (HANDLE data = GetClipboardData(CF_TEXT))
            {
                text = static_cast<const char*>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return text;
    };
    MHTMLSelectAll(report_);
    MHTMLCopyToClipboard(report_);
    EXPECT_EQ(clipboard(), "T\nOne & two\n\xD2\xF0\xE8");
    // With the selection cleared a copy leaves the clipboard alone.
    MHTMLClearSelection(report_);
    MHTMLCopyToClipboard(report_);
    EXPECT_EQ(clipboard(), "T\nOne & two\n\xD2\xF0\xE8");

    const std::vector<std::pair<DWORD, DWORD>> expected = {
        {OLECMDID_SELECTALL, OLECMDEXECOPT_DODEFAULT},
        {OLECMDID_COPY, OLECMDEXECOPT_DONTPROMPTUSER},
        {OLECMDID_CLEARSELECTION, OLECMDEXECOPT_DODEFAULT},
        {OLECMDID_COPY, OLECMDEXECOPT_DONTPROMPTUSER},
    };
    ASSERT_EQ(commands_.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(commands_[i].id, expected[i].first) << i;
        EXPECT_EQ(commands_[i].option, expected[i].second) << i;
        EXPECT_EQ(commands_[i].inType, VT_EMPTY) << i;
    }
}

TEST_F(HtmlReport, ARightClickGoesToTheParentWhichDecidesOnTheBrowsersMenu)
{
    OpenOnPage();
    struct Case
    {
        LRESULT answer;
        bool browserMenu;
    } cases[] = {{0, true}, {1, false}};
    for (const Case& c : cases)
    {
        parentState_.notifyAnswer = c.answer;
        parentState_.notices = 0;
        const std::size_t before = SystemDialogCalls().size();
        if (c.browserMenu)
            ExpectMenuCommand(0); // the person closes the menu
        win32ui::input::RightClickAt(browser_, POINT{30, 40});
        PumpMessages();
        EXPECT_EQ(parentState_.notices, 1) << c.answer;
        EXPECT_EQ(parentState_.last.hwndFrom, reportWindow_);
        EXPECT_EQ(parentState_.last.idFrom, 1234u);
        EXPECT_EQ(parentState_.last.code, static_cast<UINT>(NM_RCLICK));
        EXPECT_EQ(parentState_.lastId, 1234u);
        const std::size_t menus = SystemDialogCalls().size() - before;
        EXPECT_EQ(menus, c.browserMenu ? 1u : 0u) << c.answer;
    }
}

TEST_F(HtmlReport, TheBrowsersMenuRunsTheCommandChosen)
{
    Open();
    MHTMLNavigateEx(report_, "<p>menu</p>");
    PumpMessages();
    ExpectMenuCommand(webbrowser::kMenuSelectAll);
    win32ui::input::RightClickAt(browser_, POINT{5, 5});
    PumpMessages();
    ExpectMenuCommand(webbrowser::kMenuCopy);
    win32ui::input::RightClickAt(browser_, POINT{5, 5});
    PumpMessages();
    ASSERT_EQ(commands_.size(), 2u);
    EXPECT_EQ(commands_[0].id, static_cast<DWORD>(OLECMDID_SELECTALL));
    EXPECT_EQ(commands_[1].id, static_cast<DWORD>(OLECMDID_COPY));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "menu");
    GlobalUnlock(data);
    CloseClipboard();
}

// ------------------------------------------------------------- printing

TEST_F(HtmlReport, PageSetupValuesAreTheSameAfterEveryPrintCall)
{
    SetPageSetup("header", "&w&bPage &p");
    SetPageSetup("footer", "&u");
    struct Case
    {
        const char* what;
        bool navigated;
        std::function<BOOL(HMHTMLREP)> call;
        BOOL result;
    } cases[] = {
        {"Print, no document", false, [](HMHTMLREP h) { return MHTMLPrint(h, FALSE, FALSE, nullptr); }, FALSE},
        {"PrintEx, no document", false,
         [](HMHTMLREP h) { return MHTMLPrintEx(h, FALSE, FALSE, nullptr, "t.htm", "P2"); }, FALSE},
        {"PrintEx2, no document", false, [](HMHTMLREP h) { return MHTMLPrintEx2(h, FALSE, FALSE, nullptr, "P2"); },
         FALSE},
        {"Print", true, [](HMHTMLREP h) { return MHTMLPrint(h, FALSE, FALSE, nullptr); }, TRUE},
        {"Print preview", true, [](HMHTMLREP h) { return MHTMLPrint(h, TRUE, FALSE, nullptr); }, TRUE},
        {"PrintEx", true, [](HMHTMLREP h) { return MHTMLPrintEx(h, FALSE, TRUE, nullptr, "t.htm", "P2"); }, TRUE},
        {"PrintEx2", true, [](HMHTMLREP h) { return MHTMLPrintEx2(h, TRUE, FALSE, nullptr, nullptr); }, TRUE},
    };
    for (const Case& c : cases)
    {
        Open();
        if (c.navigated)
        {
            MHTMLNavigateEx(report_, "<p>x</p>");
            PumpMessages();
        }
        // The engine must see them blank while it prints.
        std::string headerDuring = "?", footerDuring = "?";
        printers_.jobs.clear();
        struct Peek final : webbrowser::IPrintService
        {
            RecordingPrinters* printers;
            std::string* header;
            std::string* footer;
            bool DefaultDestination(std::string& name) override { return printers->DefaultDestination(name); }
            HRESULT Print(const webbrowser::PrintJob& job) override
            {
                *header = PageSetup("header");
                *footer = PageSetup("footer");
                return printers->Print(job);
            }
        } peek;
        peek.printers = &printers_;
        peek.header = &headerDuring;
        peek.footer = &footerDuring;
        webbrowser::SetPrintService(&peek);
        EXPECT_EQ(c.call(report_), c.result) << c.what;
        webbrowser::SetPrintService(&printers_);
        EXPECT_EQ(PageSetup("header"), "&w&bPage &p") << c.what;
        EXPECT_EQ(PageSetup("footer"), "&u") << c.what;
        EXPECT_EQ(printers_.jobs.size(), c.navigated ? 1u : 0u) << c.what;
        if (c.navigated)
        {
            EXPECT_EQ(headerDuring, "") << c.what;
            EXPECT_EQ(footerDuring, "") << c.what;
        }
        MHTMLDestroyRep(report_);
        report_ = nullptr;
    }
}

TEST_F(HtmlReport, AnAbsentPageSetupValueStaysAbsent)
{
    SetPageSetup("header", "kept");
    OpenOnPage();
    EXPECT_TRUE(MHTMLPrint(report_, FALSE, FALSE, nullptr));
    EXPECT_EQ(PageSetup("header"), "kept");
    EXPECT_EQ(PageSetup("footer"), "<absent>");
}

TEST_F(HtmlReport, PrintExTakesTheGivenPrinterOnlyWithATemplate)
{
    struct Case
    {
        const char* templ;
        const char* printer;
        const char* expectPrinter;
        bool templateSent;
    } cases[] = {
        {"res://t.htm", "P2", "P2", true},     {nullptr, "P2", "P1", false},     {"", "P2", "P1", false},
        {"res://t.htm", nullptr, "P1", false}, {"res://t.htm", "", "P1", false},
    };
    OpenOnPage();
    for (const Case& c : cases)
    {
        ForgetRecorded();
        char error[8] = "x";
        EXPECT_TRUE(MHTMLPrintEx(report_, FALSE, FALSE, error, c.templ, c.printer));
        EXPECT_STREQ(error, "");
        ASSERT_EQ(commands_.size(), 1u);
        EXPECT_TRUE(commands_[0].mshtml);
        EXPECT_EQ(commands_[0].id, static_cast<DWORD>(IDM_PRINT));
        EXPECT_EQ(commands_[0].option, static_cast<DWORD>(OLECMDEXECOPT_DONTPROMPTUSER));
        ASSERT_EQ(printers_.jobs.size(), 1u);
        EXPECT_EQ(printers_.jobs[0].printer, c.expectPrinter);
        if (c.templateSent)
        {
            EXPECT_EQ(commands_[0].inType, VT_BSTR);
            EXPECT_EQ(commands_[0].inText, u"res://t.htm");
            EXPECT_EQ(printers_.jobs[0].templateUrl, u"res://t.htm");
        }
        else
        {
            EXPECT_EQ(commands_[0].inType, VT_EMPTY);
            EXPECT_TRUE(printers_.jobs[0].templateUrl.empty());
        }
        // The user's default is never switched.
        std::string now;
        ASSERT_TRUE(webbrowser::PrintService()->DefaultDestination(now));
        EXPECT_EQ(now, "P1");
    }
    // A later plain print goes to the default again.
    printers_.jobs.clear();
    EXPECT_TRUE(MHTMLPrint(report_, FALSE, FALSE, nullptr));
    ASSERT_EQ(printers_.jobs.size(), 1u);
    EXPECT_EQ(printers_.jobs[0].printer, "P1");
}

TEST_F(HtmlReport, PrintEx2WaitsForTheJobOnTheGivenPrinter)
{
    struct Case
    {
        const char* printer;
        BOOL prompt;
        const char* expectPrinter;
        DWORD option;
    } cases[] = {
        {"P2", FALSE, "P2", OLECMDEXECOPT_DONTPROMPTUSER},
        {"P2", TRUE, "P2", OLECMDEXECOPT_PROMPTUSER},
        {nullptr, FALSE, "P1", OLECMDEXECOPT_DONTPROMPTUSER},
        {"", FALSE, "P1", OLECMDEXECOPT_DONTPROMPTUSER},
    };
    OpenOnPage();
    for (const Case& c : cases)
    {
        ForgetRecorded();
        EXPECT_TRUE(MHTMLPrintEx2(report_, FALSE, c.prompt, nullptr, c.printer));
        ASSERT_EQ(commands_.size(), 1u);
        EXPECT_EQ(commands_[0].id, static_cast<DWORD>(IDM_PRINT));
        EXPECT_EQ(commands_[0].option, c.option);
        EXPECT_EQ(commands_[0].inType, VT_I2);
        EXPECT_EQ(commands_[0].inNumber, PRINT_WAITFORCOMPLETION);
        ASSERT_EQ(printers_.jobs.size(), 1u);
        EXPECT_EQ(printers_.jobs[0].printer, c.expectPrinter);
        EXPECT_TRUE(printers_.jobs[0].waitForCompletion);
        EXPECT_EQ(printers_.jobs[0].prompt, c.prompt != FALSE);
        EXPECT_EQ(printers_.jobs[0].text, u"<p>x</p>");
    }
}

TEST_F(HtmlReport, PrintAndPreviewCommandsFollowTheFlags)
{
    struct Case
    {
        std::function<BOOL(HMHTMLREP)> call;
        bool mshtml;
        DWORD id;
        DWORD option;
        bool preview;
    } cases[] = {
        {[](HMHTMLREP h) { return MHTMLPrint(h, FALSE, TRUE, nullptr); }, false, OLECMDID_PRINT,
         OLECMDEXECOPT_DODEFAULT, false},
        {[](HMHTMLREP h) { return MHTMLPrint(h, FALSE, FALSE, nullptr); }, false, OLECMDID_PRINT,
         OLECMDEXECOPT_DONTPROMPTUSER, false},
        {[](HMHTMLREP h) { return MHTMLPrint(h, TRUE, FALSE, nullptr); }, false, OLECMDID_PRINTPREVIEW,
         OLECMDEXECOPT_DODEFAULT, true},
        {[](HMHTMLREP h) { return MHTMLPrintEx(h, TRUE, FALSE, nullptr, "t", "P2"); }, true, IDM_PRINTPREVIEW, 0, true},
        {[](HMHTMLREP h) { return MHTMLPrintEx(h, FALSE, TRUE, nullptr, "t", "P2"); }, true, IDM_PRINT,
         OLECMDEXECOPT_PROMPTUSER, false},
        {[](HMHTMLREP h) { return MHTMLPrintEx2(h, TRUE, FALSE, nullptr, "P2"); }, true, IDM_PRINTPREVIEW, 0, true},
    };
    OpenOnPage();
    for (const Case& c : cases)
    {
        ForgetRecorded();
        seen_.templates.clear();
        EXPECT_TRUE(c.call(report_));
        ASSERT_EQ(commands_.size(), 1u);
        EXPECT_EQ(commands_[0].mshtml, c.mshtml);
        EXPECT_EQ(commands_[0].id, c.id);
        EXPECT_EQ(commands_[0].option, c.option);
        if (c.preview)
        {
            EXPECT_EQ(commands_[0].inType, VT_EMPTY);
        }
        ASSERT_EQ(printers_.jobs.size(), 1u);
        EXPECT_EQ(printers_.jobs[0].preview, c.preview);
        // Each job runs between its template's two events, with the user data.
        const std::vector<std::pair<DISPID, void*>> events = {{DISPID_PRINTTEMPLATEINSTANTIATION, &userData_},
                                                              {DISPID_PRINTTEMPLATETEARDOWN, &userData_}};
        EXPECT_EQ(seen_.templates, events);
    }
}

TEST_F(HtmlReport, WithoutADefaultPrinterTheDocumentPrintsAnswerNothing)
{
    printers_.defaultPrinter.clear();
    OpenOnPage();
    EXPECT_FALSE(MHTMLPrintEx(report_, FALSE, FALSE, nullptr, "t", "P2"));
    EXPECT_FALSE(MHTMLPrintEx2(report_, FALSE, FALSE, nullptr, "P2"));
    EXPECT_TRUE(printers_.jobs.empty());
    // The browser's own print goes to no printer: a PDF file.
    EXPECT_TRUE(MHTMLPrint(report_, FALSE, FALSE, nullptr));
    ASSERT_EQ(printers_.jobs.size(), 1u);
    EXPECT_EQ(printers_.jobs[0].printer, "");
}

TEST_F(HtmlReport, ThePrinterNameCallsAnswerOneAndChangeNothing)
{
    char name[32] = "unchanged";
    EXPECT_TRUE(MHTMLGetDefaultPrinterName(name));
    EXPECT_STREQ(name, "unchanged");
    EXPECT_TRUE(MHTMLSetDefaultPrinterName("P2"));
    EXPECT_TRUE(MHTMLGetDefaultPrinterName(nullptr));
    EXPECT_TRUE(MHTMLSetDefaultPrinterName(nullptr));
    std::string now;
    ASSERT_TRUE(webbrowser::PrintService()->DefaultDestination(now));
    EXPECT_EQ(now, "P1");
}

} // namespace
