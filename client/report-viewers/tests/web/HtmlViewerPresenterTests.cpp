// The HTML report viewer drawn by the presenter (Qt's offscreen platform,
// the browser engine's peer): the comparison page of the audit plug-in with
// its script running, pages without a host object, local pages kept from
// the network, and a print drawn to PDF. Screenshots under the build tree.
#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include <png.h>

#include <gtest/gtest.h>

#include "../PresentedModel.h"
#include "HtmlReport.h"
#include "commctrl.h"
#include "qtpresenter/Presenter.h"
#include "qtpresenter/WebPeer.h"
#include "qtpresenter/testing/EndAfterTests.h"
#include "webbrowser/Printing.h"
#include "win32ui/testing/TestKit.h"
#include "windows.h"

namespace
{

namespace fs = std::filesystem;
using namespace win32ui::testing;

constexpr int kStaticId = 1040;

// A page like the library comparison: a table of differences and a script
// that counts them when the page has loaded.
const char kComparisonPage[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml">
<head><title>Comparison</title>
<style type="text/css">
body { font-family: sans-serif; font-size: 13px; margin: 8px; }
table { border-collapse: collapse; }
th, td { border: 1px solid #8a8a8a; padding: 2px 8px; }
th { background: #dde4ee; }
tr.added td { background: #d9f2d9; }
tr.removed td { background: #f6d6d6; }
tr.changed td { background: #fbf0c8; }
</style>
<script type="text/javascript">
function countDifferences() {
    var rows = document.getElementById('differences').getElementsByTagName('tr');
    document.getElementById('count').textContent = 'Differences: ' + (rows.length - 1);
    document.title = 'counted';
}
window.onload = countDifferences;
</script>
</head>
<body>
<h3>Dealer library: version 12 against version 13</h3>
<p id="count">Counting...</p>
<table id="differences">
<tr><th>Section</th><th>Key</th><th>Version 12</th><th>Version 13</th></tr>
<tr class="added"><td>CL001</td><td>LIMIT_KIND</td><td></td><td>2</td></tr>
<tr class="removed"><td>CL002</td><td>TEMPLATE</td><td>MARGIN</td><td></td></tr>
<tr class="changed"><td>CLASSES</td><td>TQBR</td><td>1.5</td><td>2.0</td></tr>
</table>
</body>
</html>
)";

// Set anew by every SetUp; as a child window it goes when TearDown destroys top_.
HWND g_static = nullptr;

// Environment variables a test changes, given back when it ends.
class EnvironmentGuard
{
public:
    // Each value is copied at once, because the pointer getenv returns may not outlive a later
    // setenv. A variable that is not set is kept as nullopt, apart from one set to an empty text.
    EnvironmentGuard(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Variables that had no value are removed again rather than left empty. This also runs when a
    // failed assertion or a skip leaves the test early.
    ~EnvironmentGuard()
    {
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The static control the viewer sits in, as the audit dialog's: it answers
// the viewer's notices with g_answer and counts the right clicks.
WNDPROC g_staticProc = nullptr;
// The result StaticHook gives for a right click, chosen by the test before it clicks.
LRESULT g_answer = 0;
int g_rightClicks = 0;

// Counts a notice only if both its code and its sender's id match; every other message goes on to
// the procedure the static had before. The cast gives NM_RCLICK the unsigned type of the code
// field.
LRESULT CALLBACK StaticHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(NM_RCLICK) &&
        reinterpret_cast<NMHDR*>(lParam)->idFrom == 1234)
    {
        ++g_rightClicks;
        return g_answer;
    }
    return CallWindowProcA(g_staticProc, hwnd, message, wParam, lParam);
}

// Builds a top window, the hooked static inside it and the report inside that, all afresh for each
// test. Tests load pages through report_ and look at the result through browser_.
class HtmlViewerPresenter : public viewers_testing::PresentedModel
{
protected:
    void SetUp() override
    {
        PresentedModel::SetUp();
        // A failed ASSERT in the base only leaves the base's SetUp, so without this check the
        // windows would be built with no presenter running.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(qtpresenter::web::Available());
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "HtmlViewerPresenterHost";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        // The result is not checked, as an earlier test in the same process may have registered
        // the class already; a class that is really absent shows in the assertion on top_.
        RegisterClassA(&wc);
        top_ = CreateWindowExA(0, "HtmlViewerPresenterHost", "Library comparison", WS_OVERLAPPEDWINDOW, 0, 0, 660, 420,
                               nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(top_, nullptr);
        RECT client;
        GetClientRect(top_, &client);
        g_static = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom, top_,
                                   reinterpret_cast<HMENU>(kStaticId), nullptr, nullptr);
        // Hooked before the report is created, so that the report has the answering parent from
        // its start. The old procedure is kept for the messages the hook passes on.
        g_staticProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(g_static, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StaticHook)));
        g_rightClicks = 0;
        ShowWindow(top_, SW_SHOW);
        report_ = MHTMLCreateRep(g_static, &client, top_);
        ASSERT_NE(report_, nullptr);
        browser_ = FindControl(top_, 0xE900);
        ASSERT_NE(browser_, nullptr);
    }
    // GoogleTest calls this even after SetUp failed part way, hence the checks on report_ and
    // top_. The order is the reverse of the building: report, windows, then the presenter.
    void TearDown() override
    {
        if (report_ != nullptr)
            MHTMLDestroyRep(report_);
        if (IsWindow(top_))
            DestroyWindow(top_);
        PresentedModel::TearDown();
    }

    // Navigates, lets the model complete the document and the peer load it.
    void Show(const std::string& address)
    {
        // A failed assertion here leaves only Show; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(MHTMLNavigate(report_, address.c_str()));
        PumpMessages();
        ASSERT_TRUE(qtpresenter::web::WaitForPage(browser_));
    }

    // EXPECT and not ASSERT, since ASSERT returns without a value and this method has one to
    // return. The path comes back even when saving failed.
    std::string Screenshot(const std::string& name)
    {
        const std::string png = std::string(VIEWERS_SCREENSHOTS) + "/" + name;
        fs::create_directories(VIEWERS_SCREENSHOTS);
        EXPECT_TRUE(qtpresenter::SaveScreenshot(top_, png));
        return png;
    }

    // The temporary stream is closed at the end of its statement, so the file is complete before
    // its path is handed out. Binary mode keeps the bytes as given.
    std::string Page(const std::string& name, const std::string& text)
    {
        const fs::path p = fs::path(TestFolder()) / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // These stay null when SetUp stops early, which TearDown relies on.
    HWND top_ = nullptr;
    HMHTMLREP report_ = nullptr;
    HWND browser_ = nullptr;
};

TEST_F(HtmlViewerPresenter, ShowsTheComparisonPageWithItsScriptRun)
{
    const std::string file = Page("compare.xhtml", kComparisonPage);
    // While a report text is set it replaces the file; once emptied the
    // file shows. Each step starts before the page of the one before has
    // loaded.
    ASSERT_TRUE(MHTMLNavigateEx(report_, "<p id=\"t\">x</p>"));
    PumpMessages();
    qtpresenter::Sync();
    Show(file);
    // The file was asked for, but only the report text has an element with the id t, so "x" shows
    // that the text took its place.
    EXPECT_EQ(qtpresenter::web::EvaluateScript(browser_, "document.getElementById('t').textContent"), "x");
    ASSERT_TRUE(MHTMLNavigateEx(report_, ""));
    PumpMessages();
    qtpresenter::Sync();
    Show(file);
    // The script ran once the page loaded.
    for (int i = 0; i < 100 && qtpresenter::web::EvaluateScript(browser_, "document.title") != "counted"; ++i)
        qtpresenter::Sync();
    // Asked once more because the loop also ends after 100 rounds without the title.
    EXPECT_EQ(qtpresenter::web::EvaluateScript(browser_, "document.title"), "counted");
    // The table has four rows and the script leaves out the heading: 4 - 1 = 3.
    EXPECT_EQ(qtpresenter::web::EvaluateScript(browser_, "document.getElementById('count').textContent"),
              "Differences: 3");

    const std::string png = Screenshot("html-viewer-comparison.png");
    // libpng's simplified reading: the version has to be set before the begin call, and the format
    // before PNG_IMAGE_SIZE, which works out the buffer from it (three bytes a pixel for RGB).
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    // The table's green row is in the picture, not a blank page.
    int coloured = 0;
    // Counts pixels whose green is more than 15 above both red and blue. The added row's #d9f2d9
    // is 217, 242, 217, so green leads by 25; the heading's #dde4ee (221, 228, 238) and the other
    // rows' colours do not pass.
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
        coloured += (pixels[i + 1] > pixels[i] + 15 && pixels[i + 1] > pixels[i + 2] + 15) ? 1 : 0;
    EXPECT_GT(coloured, 200);
}

TEST_F(HtmlViewerPresenter, ARightClickOnThePageAsksTheViewersParent)
{
    Show(Page("compare.xhtml", kComparisonPage));
    // A parent that shows its own menu, then one that lets the browser's show.
    for (const LRESULT answer : {LRESULT{1}, LRESULT{0}})
    {
        g_answer = answer;
        g_rightClicks = 0;
        // The second round lets the browser's menu come up, so the reply to it has to be set
        // before the click.
        if (answer == 0)
            ExpectMenuCommand(0);
        ASSERT_TRUE(qtpresenter::web::RightClickPage(browser_, POINT{40, 60}));
        PumpMessages();
        // One notice per click whatever the parent answers; the answer is printed to tell which
        // round failed.
        EXPECT_EQ(g_rightClicks, 1) << answer;
    }
}

// The script's expression gives "undefined" both when window.external is missing and when it is
// there without the member, so either form passes.
TEST_F(HtmlViewerPresenter, PageScriptsGetNoHostObject)
{
    // The report text is in code page 1251: "Отчёт".
    ASSERT_TRUE(MHTMLNavigateEx(report_, "<html><body><p id=\"t\">\xCE\xF2\xF7\xB8\xF2</p><script>"
                                         "document.title = String(window.external && window.external.xxyyzz);"
                                         "</script></body></html>"));
    PumpMessages();
    ASSERT_TRUE(qtpresenter::web::WaitForPage(browser_));
    // Five bytes went in and ten come out, two for each letter, which shows that the text was read
    // as code page 1251 and not as Latin letters.
    EXPECT_EQ(qtpresenter::web::EvaluateScript(browser_, "document.getElementById('t').textContent"),
              "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82"); // UTF-8
    EXPECT_EQ(qtpresenter::web::EvaluateScript(browser_, "document.title"), "undefined");
    // The title was set while the page loaded; this asks again afterwards, from outside the page's
    // own script.
    EXPECT_EQ(qtpresenter::web::EvaluateScript(browser_, "typeof (window.external && window.external.xxyyzz)"),
              "undefined");
}

TEST_F(HtmlViewerPresenter, LocalPagesLoadNoRemoteAddress)
{
    // A listener on this machine that the page tries to reach.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at zero, so the system picks a free one; getsockname then reads it back for
    // the page's addresses.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    socklen_t size = sizeof at;
    getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size);
    // Once listening, the system completes connections by itself, so an attempt would wait in the
    // queue without any accept.
    ASSERT_EQ(listen(listener, 4), 0);
    const std::string remote = "http://127.0.0.1:" + std::to_string(ntohs(at.sin_port));

    const std::string page = "<html><body><p>local</p><img id=\"i\" src=\"" + remote +
                             "/picture.png\"/><script>fetch('" + remote +
                             "/data').then(function(){document.title='fetched';},"
                             "function(){document.title='refused';});</script></body></html>";
    // A page file, and the same page written as the report text.
    for (const bool written : {false, true})
    {
        if (written)
        {
            ASSERT_TRUE(MHTMLNavigateEx(report_, page.c_str()));
            PumpMessages();
            ASSERT_TRUE(qtpresenter::web::WaitForPage(browser_));
        }
        else
            Show(Page("local.html", page));
        // The page has no title of its own, so it stays empty until the fetch ends one way or the
        // other.
        for (int i = 0; i < 200 && qtpresenter::web::EvaluateScript(browser_, "document.title").empty(); ++i)
            qtpresenter::Sync();
        EXPECT_EQ(qtpresenter::web::EvaluateScript(browser_, "document.title"), "refused") << written;
        // Nothing reached the listener.
        pollfd p{listener, POLLIN, 0};
        // The title alone is not enough, as a fetch can also be refused after its request was
        // sent. With a zero timeout poll returns at once, and 0 means no connection is waiting,
        // from the picture or from the fetch.
        EXPECT_EQ(poll(&p, 1, 0), 0) << written;
    }
    close(listener);
}

TEST_F(HtmlViewerPresenter, APrintWithoutAPrinterBecomesAPdfFile)
{
    EnvironmentGuard guard{"XDG_DOCUMENTS_DIR", "LPDEST", "PRINTER", "HOME"};
    const std::string folder = TestFolder() + "/documents";
    fs::create_directories(folder);
    setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
    // Takes away the printers named by the environment, and moves HOME so that settings in the
    // user's own home folder do not count.
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    setenv("HOME", TestFolder().c_str(), 1);
    std::string none;
    // A default that is still found would take the print, and no file would appear in the folder.
    if (webbrowser::ReadUserDefaultDestination(none))
        GTEST_SKIP() << "this machine has a default printer: " << none;
    Show(Page("compare.xhtml", kComparisonPage));
    ASSERT_TRUE(MHTMLPrint(report_, FALSE, FALSE, nullptr));
    std::vector<fs::path> pdfs;
    for (const auto& e : fs::directory_iterator(folder))
        pdfs.push_back(e.path());
    // ASSERT, because the first entry is read next.
    ASSERT_EQ(pdfs.size(), 1u);
    std::ifstream in(pdfs[0], std::ios::binary);
    // Zero-filled, so a file shorter than four bytes fails the comparison.
    char head[5] = "";
    in.read(head, 4);
    EXPECT_EQ(std::string(head, 4), "%PDF");
    EXPECT_EQ(pdfs[0].extension(), ".pdf");
}

TEST_F(HtmlViewerPresenter, APrintToANamedPrinterGoesToThePrintSystem)
{
    EnvironmentGuard guard{"PATH", "LPDEST"};
    // A stand-in for the print system's command that keeps what it got.
    const fs::path bin = fs::path(TestFolder()) / "bin";
    const fs::path kept = fs::path(TestFolder()) / "kept";
    fs::create_directories(bin);
    fs::create_directories(kept);
    {
        // The script writes its arguments one to a line, then runs through them to reach the last,
        // the file to print, and copies it. The block closes the stream before the script is run.
        std::ofstream lp(bin / "lp");
        lp << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (kept / "args").string() << "'\n"
           << "for last; do :; done\ncp \"$last\" '" << (kept / "job.pdf").string() << "'\n";
    }
    fs::permissions(bin / "lp", fs::perms::owner_all);
    // The folder goes in front so that this lp is found first; the rest of the path stays because
    // the script needs cp.
    const std::string path = bin.string() + ":" + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    // A default other than the printer asked for, so that P2 in the arguments shows the named one
    // winning.
    setenv("LPDEST", "P1", 1);
    Show(Page("compare.xhtml", kComparisonPage));
    ASSERT_TRUE(MHTMLPrintEx2(report_, FALSE, FALSE, nullptr, "P2"));
    std::ifstream args(kept / "args");
    std::stringstream got;
    got << args.rdbuf();
    // Compares up to the last "--" line, since the file's path after it differs from run to run.
    // Without such a line npos + 3 wraps to 2, and the two characters left cannot match.
    EXPECT_EQ(got.str().substr(0, got.str().rfind("--\n") + 3), "-s\n-d\nP2\n--\n");
    std::ifstream job(kept / "job.pdf", std::ios::binary);
    char head[5] = "";
    job.read(head, 4);
    EXPECT_EQ(std::string(head, 4), "%PDF");
}

} // namespace
