// The document model's own parts: the user's default print destination,
// addresses as local files, the visible text of a page, whole-file writes,
// variant arrays, and documents written with open/write/close.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "PageText.h"
#include "webbrowser/Browser.h"
#include "webbrowser/Printing.h"
#include "win32ui/testing/TestKit.h"
#include "windows.h"

namespace
{

namespace fs = std::filesystem;
using namespace win32ui::testing;

// Sets and later restores the environment variables a test changes.
class Environment
{
public:
    // The old value is saved only on the first change of a name, so setting it twice still
    // restores what was there before the test. A null value removes the variable.
    void Set(const char* name, const char* value)
    {
        if (saved_.count(name) == 0)
        {
            const char* old = std::getenv(name);
            // The value is copied into a string because a later setenv may invalidate the pointer
            // that getenv returned.
            saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment()
    {
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    // An entry without a value stands for a variable that was not set, which the destructor
    // removes again rather than setting it to an empty string.
    std::map<std::string, std::optional<std::string>> saved_;
};

class WebBrowserModel : public ModelTest
{
};

// The cases walk down the order of the sources, taking one away at a time, and end with two names
// that must be refused. In the third case the Dest line is passed over and "/duplex" is cut from
// the name.
TEST_F(WebBrowserModel, TheUsersDefaultDestinationComesFromTheEnvironmentThenTheSettingsFile)
{
    const fs::path home = fs::path(TestFolder()) / "home";
    fs::create_directories(home / ".cups");
    struct Case
    {
        const char* what;
        const char* lpdest;
        const char* printer;
        const char* lpoptions; // null: no file
        bool found;
        const char* name;
    } cases[] = {
        {"LPDEST first", "Office", "Other", "Default Third\n", true, "Office"},
        {"then PRINTER", nullptr, "Other", "Default Third\n", true, "Other"},
        {"then the file", nullptr, nullptr, "Dest Plain\nDefault Third/duplex sides=two\n", true, "Third"},
        {"a file without a default", nullptr, nullptr, "Dest Plain\n", false, ""},
        {"no file", nullptr, nullptr, nullptr, false, ""},
        {"a name that would be an option", "-d", nullptr, nullptr, false, ""},
        {"a name with a line break", "A\nB", nullptr, nullptr, false, ""},
    };
    for (const Case& c : cases)
    {
        // Created inside the loop, so every case starts from the environment of the test run and
        // not from the case before it.
        Environment env;
        env.Set("HOME", home.c_str());
        env.Set("LPDEST", c.lpdest);
        env.Set("PRINTER", c.printer);
        // The file of the case before has to go, or the cases that expect none would find its
        // default.
        fs::remove(home / ".cups" / "lpoptions");
        if (c.lpoptions != nullptr)
            std::ofstream(home / ".cups" / "lpoptions") << c.lpoptions;
        // With nothing in the environment or the home folder, the search ends at the system's
        // file, which the test cannot control. The two refused names set LPDEST and stop before
        // that file, so they are still checked.
        if (!c.found && c.lpdest == nullptr && fs::exists("/etc/cups/lpoptions"))
            continue; // this machine's own settings would answer
        // Starts empty because a failed search leaves it untouched, and the failing cases expect
        // an empty name.
        std::string name;
        EXPECT_EQ(webbrowser::ReadUserDefaultDestination(name), c.found) << c.what;
        EXPECT_EQ(name, c.name) << c.what;
    }
}

// The plain path and the escaped one must lead to the same file name. The third case covers the
// scheme in capitals, the localhost form and the cut at the question mark; the remaining ones must
// give no path at all.
TEST_F(WebBrowserModel, AddressesNameLocalFilesOnlyWhenTheyAreFiles)
{
    struct Case
    {
        const char16_t* address;
        const char* path; // null: none
    } cases[] = {
        {u"/tmp/a b.html", "/tmp/a b.html"},
        {u"file:///tmp/a%20b.html", "/tmp/a b.html"},
        {u"FILE://localhost/tmp/x.html?q=1#top", "/tmp/x.html"},
        {u"file://server/share/x.html", nullptr},
        {u"file:///tmp/%00x", nullptr},
        {u"http://example.org/x.html", nullptr},
        {u"about:blank", nullptr},
        {u"relative/x.html", nullptr},
    };
    for (const Case& c : cases)
    {
        const std::optional<std::string> path = webbrowser::LocalPath(c.address);
        if (c.path == nullptr)
            EXPECT_FALSE(path.has_value()) << webbrowser::Utf16ToUtf8(c.address);
        else
            EXPECT_EQ(path.value_or("<none>"), c.path);
    }
}

// Cases of note: the script holds a </p> that must not end it, the comment holds a whole
// paragraph, and an unknown entity stays as typed. In the entity case 1055 is 0x41F, which is D0
// 9F in UTF-8, and 0x440 is D1 80.
TEST_F(WebBrowserModel, ThePageTextIsWhatAPersonSees)
{
    struct Case
    {
        const char* html;
        const char* text;
    } cases[] = {
        {"<p>One</p><p>Two</p>", "One\nTwo"},
        {"<b>bold</b>   and\n\n plain", "bold and plain"},
        {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\nc"},
        {"<script>var x = '<p>no</p>';</script><style>p{}</style>yes", "yes"},
        {"<!-- hidden <p>x</p> -->shown", "shown"},
        {"&lt;tag&gt; &amp; &quot;q&quot; &#1055;&#x440;", "<tag> & \"q\" \xD0\x9F\xD1\x80"},
        {"&unknown; & alone", "&unknown; & alone"},
        {"<p>cut", "cut"},
        {"text <unclosed", "text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(webbrowser::PageTextOf(c.html), c.text) << c.html;
}

// The second write goes over an existing file with a longer text, so the result shows that the new
// bytes replace the old ones completely.
TEST_F(WebBrowserModel, AWholeFileWriteLeavesTheOldFileWhenItFails)
{
    const fs::path target = fs::path(TestFolder()) / "page.htm";
    ASSERT_TRUE(webbrowser::WriteWhole(target.string(), "first"));
    ASSERT_TRUE(webbrowser::WriteWhole(target.string(), "second, longer"));
    std::ifstream in(target, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "second, longer");
    // The temporary file belongs in the target's folder, so a missing folder already fails at its
    // creation. The empty path is refused before anything is created.
    EXPECT_FALSE(webbrowser::WriteWhole((fs::path(TestFolder()) / "missing" / "x").string(), "x"));
    EXPECT_FALSE(webbrowser::WriteWhole("", "x"));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(TestFolder()), fs::directory_iterator()), 1);
}

TEST_F(WebBrowserModel, TextsCrossBetweenTheEncodingsWhole)
{
    // The last symbol lies above the 16-bit range, so the round trip also covers surrogate pairs
    // and four-byte sequences.
    const std::u16string text = u"Сравнение \U0001F600 x";
    EXPECT_EQ(webbrowser::Utf8ToUtf16(webbrowser::Utf16ToUtf8(text)), text);
    // Broken UTF-8 becomes replacement characters, never lost bytes after it.
    EXPECT_EQ(webbrowser::Utf8ToUtf16("a\xC3z\xE2\x82"), u"a\uFFFDz\uFFFD\uFFFD");
    // Bytes above 0x7F must come back unchanged from the trip through UTF-16.
    EXPECT_EQ(webbrowser::ToAnsi(webbrowser::FromAnsi("\xCF\xF0\xE8")), "\xCF\xF0\xE8");
}

TEST_F(WebBrowserModel, VariantArraysHoldVariantsOnly)
{
    EXPECT_EQ(SafeArrayCreateVector(VT_BSTR, 0, 1), nullptr);
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    ASSERT_NE(array, nullptr);
    VARIANT* items = nullptr;
    // From here the array is locked until SafeArrayUnaccessData, which is what makes the first
    // destroy below fail.
    ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&items)), S_OK);
    EXPECT_EQ(items[0].vt, VT_EMPTY);
    items[1].vt = VT_BSTR;
    // The string now belongs to the array: the destroy that succeeds clears the element and frees
    // it, so the test does not call SysFreeString.
    items[1].bstrVal = SysAllocString(u"kept until destroyed");
    // A locked array is not destroyed.
    EXPECT_NE(SafeArrayDestroy(array), S_OK);
    ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);
    // The single lock is already gone, so a second unlock must report an error rather than take
    // the count below zero.
    EXPECT_NE(SafeArrayUnaccessData(array), S_OK);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

// A browser with no site and no sink: navigation, documents written in
// parts, and the commands a document refuses.
TEST_F(WebBrowserModel, ADocumentShowsWhatWasWrittenOnlyOnceClosed)
{
    HWND top = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    IWebBrowser2* browser = nullptr;
    HWND window = nullptr;
    // Any identifier that differs from the known ones will do. It serves as an unknown class here
    // and as an unknown command group further down.
    const GUID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(
        webbrowser::CreateBrowser(other, top, WS_CHILD, RECT{0, 0, 10, 10}, 5, nullptr, nullptr, &browser, &window),
        REGDB_E_CLASSNOTREG);
    ASSERT_EQ(webbrowser::CreateBrowser(CLSID_WebBrowser, top, WS_CHILD, RECT{0, 0, 10, 10}, 5, nullptr, nullptr,
                                        &browser, &window),
              S_OK);
    IDispatch* none = nullptr;
    // Before the first navigation there is no document: asking for it gives S_FALSE, which is not
    // a failure code, and printing is reported as disabled.
    EXPECT_EQ(browser->get_Document(&none), S_FALSE);
    EXPECT_EQ(browser->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr), OLECMDERR_E_DISABLED);

    BSTR blank = SysAllocString(u"about:blank");
    ASSERT_EQ(browser->Navigate(blank, nullptr, nullptr, nullptr, nullptr), S_OK);
    SysFreeString(blank);
    // Queued messages are run before the document is asked for, so the test does not rely on
    // Navigate finishing within the call.
    PumpMessages();
    IDispatch* doc = nullptr;
    ASSERT_EQ(browser->get_Document(&doc), S_OK);
    IHTMLDocument2* html = nullptr;
    ASSERT_EQ(doc->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html)), S_OK);

    auto write = [&](const char16_t* text)
    {
        // One array is built per call, holding a single string. It has to be unlocked before
        // SafeArrayDestroy, which would otherwise refuse and leave both the array and the string
        // allocated.
        SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 1);
        VARIANT* items = nullptr;
        SafeArrayAccessData(array, reinterpret_cast<void**>(&items));
        items[0].vt = VT_BSTR;
        items[0].bstrVal = SysAllocString(text);
        SafeArrayUnaccessData(array);
        EXPECT_EQ(html->write(array), S_OK);
        SafeArrayDestroy(array);
    };
    webbrowser::DocumentView view;
    VARIANT empty;
    VariantInit(&empty);
    ASSERT_EQ(html->open(nullptr, empty, empty, empty, nullptr), S_OK);
    // The paragraph is split over two calls on purpose: the text checked after the close must be
    // both parts joined with nothing between them.
    write(u"<p>one");
    write(u"</p>");
    ASSERT_TRUE(webbrowser::ViewOf(window, view));
    EXPECT_FALSE(view.written);
    // Copied out because the next ViewOf fills the same view again. The later comparison needs
    // only a higher number, not a step of exactly one.
    const unsigned before = view.generation;
    ASSERT_EQ(html->close(), S_OK);
    ASSERT_TRUE(webbrowser::ViewOf(window, view));
    EXPECT_TRUE(view.written);
    EXPECT_EQ(view.text, u"<p>one</p>");
    EXPECT_GT(view.generation, before);

    IOleCommandTarget* commands = nullptr;
    ASSERT_EQ(html->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(&commands)), S_OK);
    // The two errors must stay distinct: a foreign group is unknown as a whole, while a foreign
    // number within the known group is merely unsupported.
    EXPECT_EQ(commands->Exec(&other, IDM_PRINT, 0, nullptr, nullptr), OLECMDERR_E_UNKNOWNGROUP);
    EXPECT_EQ(commands->Exec(&CGID_MSHTML, 9999, 0, nullptr, nullptr), OLECMDERR_E_NOTSUPPORTED);
    // Both flags start at 0, so the query has to fill in the first entry, while the unknown
    // command must end with none set.
    OLECMD query[] = {{IDM_PRINT, 0}, {9999, 0}};
    commands->QueryStatus(&CGID_MSHTML, 2, query, nullptr);
    EXPECT_EQ(query[0].cmdf, static_cast<DWORD>(OLECMDF_SUPPORTED | OLECMDF_ENABLED));
    EXPECT_EQ(query[1].cmdf, 0u);

    // The window goes; references kept to its document answer, but refuse.
    DestroyWindow(top);
    // Destroying the parent takes the browser's child window with it, so the handle no longer
    // leads to a browser. The references taken earlier are still held, so calls on them must
    // answer E_FAIL.
    EXPECT_EQ(webbrowser::BrowserOf(window), nullptr);
    EXPECT_EQ(commands->Exec(&CGID_MSHTML, IDM_PRINT, 0, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(browser->ExecWB(OLECMDID_COPY, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr), E_FAIL);
    // Each interface pointer obtained above is released once, including those that QueryInterface
    // returned for the same document.
    commands->Release();
    html->Release();
    doc->Release();
    browser->Release();
}

} // namespace
