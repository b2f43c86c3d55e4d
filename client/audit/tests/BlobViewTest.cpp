// The two windows of an entry's blob: the plain-text view, the differences
// window over the report viewer, and the Compare command that writes the
// comparison page into a temporary file of its own and removes it again.
#include "AuditorTestSupport.h"
#include "DlgDeallibDifferences.h"
#include "DlgLogBlobView.h"

#include "velcore/helpers/TarvelException.h"

#include "Domain/CInfoAuditLog.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace auditor_test;
using win32ui::testing::ClickControl;
using win32ui::testing::EndWith;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::RunModal;

namespace
{

// The blob is copied byte for byte and without a closing NUL, so line ends reach the code under
// test exactly as the test wrote them. No action time is set here; the entry keeps the one its
// constructor gives.
Maudit::CInfoAuditLog Entry(const std::string& action, const std::string& blob)
{
    Maudit::CInfoAuditLog entry;
    entry.ID = 7;
    entry.Action = action;
    entry.Blob.assign(blob.begin(), blob.end());
    return entry;
}

// Reads at most 4095 characters; a longer text is cut. The buffer starts zeroed, so a window
// without text gives an empty string.
std::string Text(HWND window)
{
    char text[4096] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// "dif", four hexadecimal digits, ".tmp".
bool IsPageFileName(const std::string& name)
{
    // The length is checked first: 3 + 4 + 4 = 11 characters. With that known, substr(7) cannot
    // throw and the indexes 3 to 6 below exist. "dif12aF.tmp" passes, "dif123.tmp" has 10
    // characters and fails here.
    if (name.size() != 11 || name.rfind("dif", 0) != 0 || name.substr(7) != ".tmp")
        return false;
    // Upper and lower case digits both pass. The cast matters because isxdigit is undefined for a
    // negative char.
    for (std::size_t i = 3; i < 7; ++i)
        if (std::isxdigit(static_cast<unsigned char>(name[i])) == 0)
            return false;
    return true;
}

// Answers the control's rectangle in the dialog's client coordinates, so rectangles taken before
// and after a resize can be compared side by side.
RECT ChildRect(HWND dialog, int id)
{
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    // A RECT is laid out as two POINTs, hence the count of 2; the null source window means screen
    // coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

// Widens the outer frame by dx and dy. The borders keep their size, so the client area grows by
// the same amounts. SetWindowPos sends its size messages before it returns, so the caller can
// measure the children straight afterwards.
void Grow(HWND dialog, int dx, int dy)
{
    RECT frame{};
    GetWindowRect(dialog, &frame);
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left + dx, frame.bottom - frame.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The plug-in is constructed with the fixture, before SetUp runs, but started inside SetUp, once
// the base class has redirected the environment.
class BlobView : public AuditorModelTest
{
protected:
    void SetUp() override
    {
        // Has to come first: it creates m_folder and sets the locale to 1033, and the lines below
        // build on that folder.
        AuditorModelTest::SetUp();
        m_plugin.StartOffline();
        // The page files go to a folder of the test's own.
        m_temp = m_folder / "tmp";
        std::filesystem::create_directories(m_temp);
        // Set through m_environment so that the base TearDown restores it. The folder lies inside
        // m_folder and goes with it.
        m_environment.Set("TMPDIR", m_temp.c_str());
    }
    // Lists whatever is in the folder, not just page files, so a stray file of another name also
    // fails the emptiness checks. The order is unspecified; tests use the count or a sole entry.
    std::vector<std::filesystem::path> TempFiles() const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_temp))
            files.push_back(entry.path());
        return files;
    }

    TestAuditor m_plugin;
    std::filesystem::path m_temp;
};

// A line feed gets a carriage return unless one already stands before it. In "a\r\n\nb" the first
// line feed is left alone and the second, which follows a line feed, is completed. A lone carriage
// return stays as it is, and "\r\r\n" needs nothing.
TEST(BlobViewText, LineEndsBecomeCarriageReturnLineFeedPairs)
{
    struct Case
    {
        const char* blob;
        const char* shown;
    } cases[] = {
        {"a\nb\n", "a\r\nb\r\n"}, {"a\r\nb\r\n", "a\r\nb\r\n"}, {"a\r\n\nb", "a\r\n\r\nb"},
        {"a\rb", "a\rb"},         {"\r\r\n", "\r\r\n"},         {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Maudit::DlgLogBlobView::EditText(c.blob), c.shown) << c.blob;
}

TEST_F(BlobView, TheBlobIsShownReadOnlyAndCloseEndsTheView)
{
    // The line ends are mixed on purpose: the first is a bare line feed that must be completed,
    // the second is a pair that must not be doubled.
    const Maudit::CInfoAuditLog entry = Entry("SRV_X", "[S]\nk=1\r\nj=2");
    Maudit::DlgLogBlobView view(m_plugin.Info(), "Library file", &entry);
    const INT_PTR result =
        RunModal([&] { return view.DoModal(); }, {[&](HWND d)
                                                  {
                                                      EXPECT_EQ(Text(d), "Library file");
                                                      HWND edit = GetDlgItem(d, Maudit::DlgLogBlobView::ID_TEXT);
                                                      HWND close = GetDlgItem(d, Maudit::DlgLogBlobView::ID_CLOSE);
                                                      EXPECT_EQ(Text(edit), "[S]\r\nk=1\r\nj=2");
                                                      // GetWindowLongA answers all style bits together, so
                                                      // the one of interest is masked out.
                                                      EXPECT_NE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY, 0);
                                                      EXPECT_EQ(Text(close), "Close");
                                                      EXPECT_EQ(GetFocus(), close);
                                                  },
                                                  ClickControl(Maudit::DlgLogBlobView::ID_CLOSE)});
    // The Close button ends the dialog with IDOK, not with its own control id.
    EXPECT_EQ(result, IDOK);
}

TEST_F(BlobView, TheButtonSpeaksTheThreadsLanguageAndAnEmptyBlobIsAnEmptyEdit)
{
    // Set before the view opens, since the button's caption follows the thread's locale. The base
    // SetUp sets 1033 again for the next test of this fixture.
    SetThreadLocale(MAKELCID(1049, SORT_DEFAULT));
    const Maudit::CInfoAuditLog entry = Entry("SRV_X", "");
    Maudit::DlgLogBlobView view(m_plugin.Info(), "", &entry);
    RunModal([&] { return view.DoModal(); }, {[&](HWND d)
                                              {
                                                  EXPECT_EQ(Text(GetDlgItem(d, Maudit::DlgLogBlobView::ID_CLOSE)),
                                                            "\xC7\xE0\xEA\xF0\xFB\xF2\xFC"); // in code page 1251
                                                  EXPECT_EQ(Text(GetDlgItem(d, Maudit::DlgLogBlobView::ID_TEXT)), "");
                                              },
                                              EndWith(IDOK)});
}

TEST_F(BlobView, TheEditGrowsWithTheWindowAndTheButtonStaysCentredBelow)
{
    const Maudit::CInfoAuditLog entry = Entry("SRV_X", "x");
    Maudit::DlgLogBlobView view(m_plugin.Info(), "", &entry);
    RunModal([&] { return view.DoModal(); },
             {[&](HWND d)
              {
                  // Both rectangles are taken before the resize; the checks below compare
                  // differences, so they do not depend on the template's absolute layout.
                  const RECT edit = ChildRect(d, Maudit::DlgLogBlobView::ID_TEXT);
                  const RECT button = ChildRect(d, Maudit::DlgLogBlobView::ID_CLOSE);
                  Grow(d, 100, 60);
                  const RECT grownEdit = ChildRect(d, Maudit::DlgLogBlobView::ID_TEXT);
                  const RECT movedButton = ChildRect(d, Maudit::DlgLogBlobView::ID_CLOSE);
                  EXPECT_EQ(grownEdit.left, edit.left);
                  EXPECT_EQ(grownEdit.top, edit.top);
                  EXPECT_EQ(grownEdit.right - edit.right, 100);
                  EXPECT_EQ(grownEdit.bottom - edit.bottom, 60);
                  // Centring moves the button by half the added width: 100 / 2 = 50. The width
                  // added is even, so no rounding enters. Downwards it moves by the full 60,
                  // keeping its distance from the edit.
                  EXPECT_EQ(movedButton.left - button.left, 50);
                  EXPECT_EQ(movedButton.top - button.top, 60);
                  EXPECT_EQ(movedButton.right - movedButton.left, button.right - button.left);
              },
              EndWith(IDOK)});
}

TEST_F(BlobView, TheDifferencesWindowHoldsThePageAndResizesIt)
{
    // The window gets just the path here; the page is written on the next line, before DoModal
    // opens the window.
    Maudit::DlgDeallibDifferences window(m_plugin.Info(), "Dealer library", (m_temp / "page.htm").string());
    // The stream is a temporary, closed at the end of the statement, so the page is complete on
    // disk before the window opens.
    std::ofstream(m_temp / "page.htm") << "<html><body>page</body></html>";
    RunModal([&] { return window.DoModal(); },
             {[&](HWND d)
              {
                  EXPECT_EQ(Text(d), "Dealer library");
                  EXPECT_NE(GetWindowLongA(d, GWL_STYLE) & WS_MAXIMIZEBOX, 0);
                  HWND holder = GetDlgItem(d, Maudit::DlgDeallibDifferences::ID_PAGE);
                  // A failed ASSERT leaves this step's lambda, not the whole test; the closing
                  // step is a separate one.
                  ASSERT_NE(holder, nullptr);
                  const RECT before = ChildRect(d, Maudit::DlgDeallibDifferences::ID_PAGE);
                  Grow(d, 80, 40);
                  const RECT after = ChildRect(d, Maudit::DlgDeallibDifferences::ID_PAGE);
                  EXPECT_EQ(after.right - before.right, 80);
                  EXPECT_EQ(after.bottom - before.bottom, 40);
                  // With the viewer linked in, its window fills the holder;
                  // without it the holder stays empty.
                  HWND report = GetWindow(holder, GW_CHILD);
                  if (window.ReportWindow() == nullptr)
                  {
                      EXPECT_EQ(report, nullptr);
                      return;
                  }
                  ASSERT_NE(report, nullptr);
                  EXPECT_EQ(Text(report), "Mivo Html Report Window");
                  RECT inside{};
                  RECT holderClient{};
                  GetWindowRect(report, &inside);
                  MapWindowPoints(nullptr, holder, reinterpret_cast<LPPOINT>(&inside), 2);
                  // A client rectangle starts at 0,0, so its right and bottom are the holder's
                  // width and height and can be compared with the report's size.
                  GetClientRect(holder, &holderClient);
                  EXPECT_EQ(inside.right - inside.left, holderClient.right);
                  EXPECT_EQ(inside.bottom - inside.top, holderClient.bottom);
              },
              [](HWND d) { SendMessageA(d, WM_CLOSE, 0, 0); }});
    // The window object outlives its dialog, so it must drop the handle of the destroyed report
    // window.
    EXPECT_EQ(window.ReportWindow(), nullptr);
}

TEST_F(BlobView, CompareShowsThePageFromAPrivateTemporaryFileAndRemovesIt)
{
    const Maudit::CInfoAuditLog change = Entry("SRV_USER_BO_DEALLIB_CHANGE", "[S]\r\nk=2\r\n");
    FileTime asked;
    int queries = 0;
    // Takes the place of the query for the last opening before a given time. It records the time
    // it was asked for and hands over an older entry that differs in one line, k=1 against k=2.
    auto lastOpening = [&](const FileTime& before)
    {
        ++queries;
        asked = before;
        return std::make_unique<Maudit::CInfoAuditLog>(Entry("SRV_USER_BO_DEALLIB_OPEN", "[S]\r\nk=1\r\n"));
    };
    std::string page;
    // CompareDealerLibrary opens its window itself and blocks until that closes, so it runs inside
    // RunModal. It has no result, hence the fixed 0.
    RunModal(
        [&]
        {
            Maudit::CompareDealerLibrary(m_plugin.Info(), nullptr, &change, "Settings file", lastOpening);
            return INT_PTR(0);
        },
        {[&](HWND d)
         {
             EXPECT_EQ(Text(d), "Settings file");
             const auto files = TempFiles();
             ASSERT_EQ(files.size(), 1u);
             EXPECT_TRUE(IsPageFileName(files[0].filename().string())) << files[0];
             struct stat info
             {
             };
             ASSERT_EQ(stat(files[0].c_str(), &info), 0);
             // The mask strips the file type from st_mode. 0600 means that the owner alone can
             // read and write the page, which holds the library's settings.
             EXPECT_EQ(info.st_mode & 0777, 0600u);
             std::ifstream in(files[0]);
             // The page must be read while the window is open, because the file is gone once the
             // comparison returns.
             page.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
         },
         [](HWND d) { SendMessageA(d, WM_CLOSE, 0, 0); }});
    EXPECT_EQ(queries, 1);
    // The change's own time is the upper limit of the search, so the opening found is one that
    // came before this change.
    EXPECT_TRUE(asked == change.GetActionTime());
    // Both texts reach the page with line feeds alone.
    EXPECT_NE(page.find("<td class = \"change\" id=\"1\">k=1</td>"), std::string::npos) << page;
    EXPECT_NE(page.find("<td class = \"change\">k=2</td>"), std::string::npos);
    EXPECT_EQ(page.find('\r'), std::string::npos);
    // The style comes from the plug-in's own resources.
    EXPECT_NE(page.find("td.change { background: yellow; }"), std::string::npos);
    EXPECT_TRUE(TempFiles().empty());
}

// A null entry and an entry with another action are turned away before the query is made, so the
// counter stays 0. A real change does ask once, and a null answer then ends the comparison
// silently.
TEST_F(BlobView, CompareDoesNothingWithoutAChangeOrAnEarlierOpening)
{
    int queries = 0;
    auto none = [&](const FileTime&)
    {
        ++queries;
        return std::unique_ptr<Maudit::CInfoAuditLog>();
    };
    const Maudit::CInfoAuditLog other = Entry("SRV_USER_BO_DEALLIB_OPEN", "[S]\n");
    const Maudit::CInfoAuditLog change = Entry("SRV_USER_BO_DEALLIB_CHANGE", "[S]\n");
    Maudit::CompareDealerLibrary(m_plugin.Info(), nullptr, nullptr, "x", none);
    Maudit::CompareDealerLibrary(m_plugin.Info(), nullptr, &other, "x", none);
    EXPECT_EQ(queries, 0);
    // Never opened before: no window and no message.
    Maudit::CompareDealerLibrary(m_plugin.Info(), nullptr, &change, "x", none);
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(BlobView, CompareShowsErrorsAndLeavesNoFile)
{
    const Maudit::CInfoAuditLog change = Entry("SRV_USER_BO_DEALLIB_CHANGE", "[S]\nk=2\n");
    // The server's refusal.
    ExpectMessageBox(IDOK, "Error", "boom");
    // The exception from the query must not leave CompareDealerLibrary: its text becomes the
    // message box.
    Maudit::CompareDealerLibrary(m_plugin.Info(), nullptr, &change, "x",
                                 [](const FileTime&) -> std::unique_ptr<Maudit::CInfoAuditLog>
                                 { throw Library::Utils::CTarvelException("boom"); });
    // No answer left over means that the expected box really appeared and used it up.
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_TRUE(TempFiles().empty());

    // No temporary folder to write the page to: said, and no empty window.
    setenv("TMPDIR", (m_temp / "missing").c_str(), 1);
    ExpectMessageBox(IDOK, "Error", "Cannot create a temporary file");
    // Here the query succeeds, so the comparison gets as far as creating the page file and fails
    // there.
    Maudit::CompareDealerLibrary(m_plugin.Info(), nullptr, &change, "x",
                                 [](const FileTime&)
                                 { return std::make_unique<Maudit::CInfoAuditLog>(Entry("OPEN", "[S]\nk=1\n")); });
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    // m_temp itself still exists, as TMPDIR now names a missing folder beneath it, so the listing
    // works.
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(BlobView, TemporaryFilesTakeFreeNamesAndGoWithTheirObject)
{
    // Kept outside the block so that the path can be checked after both objects are destroyed.
    std::string first;
    {
        Maudit::CTempFile a("dif");
        Maudit::CTempFile b("dif");
        ASSERT_FALSE(a.GetPath().empty()) << a.Error();
        ASSERT_FALSE(b.GetPath().empty()) << b.Error();
        // Both objects are alive here, so the second has to pass over the name the first one
        // holds.
        EXPECT_NE(a.GetPath(), b.GetPath());
        EXPECT_EQ(std::filesystem::path(a.GetPath()).parent_path(), m_temp);
        EXPECT_TRUE(a.WriteAndClose("page"));
        // The first write closes the file but leaves it on disk until the object goes. A second
        // write is refused, and the content read below must still be "page"; an appended text
        // would show as "pageagain".
        EXPECT_FALSE(a.WriteAndClose("again")) << "closed once written";
        std::ifstream in(a.GetPath());
        std::string text;
        in >> text;
        EXPECT_EQ(text, "page");
        first = a.GetPath();
    }
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(BlobView, ATakenNameIsPassedOverForTheNextFreeOne)
{
    // Every name but one is taken: that one is found wherever the search
    // starts; with none left there is no file and the reason is said.
    for (unsigned n = 0; n <= 0xFFFFu; ++n)
    {
        char name[16];
        // The digits are upper case and padded to four, such as dif00AF.tmp. On a file system that
        // tells case apart, a lower-case name would not occupy the name searched for. The text
        // takes 11 characters and a NUL, which fits the 16.
        std::snprintf(name, sizeof name, "dif%04X.tmp", n);
        // Leaves 65535 of the 65536 names taken. Each descriptor is closed at once, as keeping
        // them open would run into the process's limit.
        if (n != 0x1234u)
            ::close(::open((m_temp / name).c_str(), O_WRONLY | O_CREAT, 0600));
    }
    {
        Maudit::CTempFile file("dif");
        EXPECT_EQ(file.GetPath(), (m_temp / "dif1234.tmp").string()) << file.Error();
        std::ofstream(m_temp / "other.tmp").put('x');
        // The object above still holds dif1234.tmp, so this search finds every name taken. Failure
        // shows as an empty path and a text in Error(), not as an exception.
        Maudit::CTempFile none("dif");
        EXPECT_EQ(none.GetPath(), "");
        EXPECT_NE(none.Error().find("No free temporary file name"), std::string::npos) << none.Error();
        EXPECT_FALSE(none.WriteAndClose("page"));
    }
    // The object removed the file it had created when the block ended, while the one that found no
    // name had nothing to remove.
    EXPECT_FALSE(std::filesystem::exists(m_temp / "dif1234.tmp"));
    // The files that were there before are left alone.
    EXPECT_TRUE(std::filesystem::exists(m_temp / "dif0000.tmp"));
}

} // namespace
