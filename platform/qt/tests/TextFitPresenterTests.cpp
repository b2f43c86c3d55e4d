// Texts the model laid out drawn in the presenter's dialog font, and the
// layout check that every drawn window runs: a text its control cuts, a
// child outside its parent, a catalog's list too short, a placeholder left
// on screen; each named with the control's id, its text and both widths.
#include "PresenterFixture.h"

#include <QLabel>
#include <QPushButton>

#include <rowvane.h>

#include "win32ui/Metrics.h"

namespace qtpresenter::testing
{
namespace
{

class TextFitPresenterTest : public PresenterTest
{
protected:
    HWND Top(int width = 400, int height = 200)
    {
        RegisterWindowClass("PresenterFitTop", DefWindowProcA, FaceBrush());
        HWND top = CreateWindowExA(0, "PresenterFitTop", "Tarvel", WS_OVERLAPPEDWINDOW, 40, 40, width, height,
                                   nullptr, nullptr, nullptr, nullptr);
        ShowWindow(top, SW_SHOW);
        return top;
    }
    static HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id)
    {
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    static std::vector<LayoutFault> Faults(HWND top)
    {
        Pump();
        return CheckLayout(top);
    }
};

// "Удалить агентство «Интерфакс»?" in code page 1251, as the client holds it.
const char* const kRussianQuestion = "\xd3\xe4\xe0\xeb\xe8\xf2\xfc \xe0\xe3\xe5\xed\xf2\xf1\xf2\xe2\xee \xab\xc8\xed"
                                     "\xf2\xe5\xf0\xf4\xe0\xea\xf1\xbb?";

TEST_F(TextFitPresenterTest, AMessageBoxInRussianShowsItsWholeTextInTheDialogFont)
{
    RunWithSteps([] { return static_cast<INT_PTR>(MessageBoxA(nullptr, kRussianQuestion, "Tarvel", MB_OKCANCEL)); },
                 {[](HWND box)
                  {
                      HWND line = win32ui::testing::FindControl(box, 0xFFFF);
                      ASSERT_NE(line, nullptr) << win32ui::testing::WindowTree(box);
                      auto* label = PeerAs<QLabel>(line);
                      ASSERT_NE(label, nullptr);
                      EXPECT_EQ(label->text(), QString::fromUtf8("Удалить агентство «Интерфакс»?"));
                      EXPECT_EQ(label->font().pixelSize(), 11) << "no font is made smaller";
                      Shot(box, "message-box-ru");
                      EndDialog(box, IDCANCEL);
                  }});
}

TEST_F(TextFitPresenterTest, TheDialogFontsAverageWidthIsTheModelsDialogBaseUnit)
{
    HWND top = Top();
    HWND line = Child(top, "Static", "x", SS_LEFT, 10, 10, 100, 13, 101);
    auto* label = PeerAs<QLabel>(line);
    ASSERT_NE(label, nullptr);
    const QFontMetrics fm(label->font());
    // As the home dialog manager takes a font's average width: over the 52
    // Latin letters, rounded.
    const int latin = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ((latin / 26 + 1) / 2, win32ui::DialogBaseUnits(8).cx);
    // The Russian texts the templates hold: within a tenth of the unit.
    const QString cyrillic = QString::fromUtf8("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя");
    EXPECT_LE(fm.horizontalAdvance(cyrillic) * 10, win32ui::DialogBaseUnits(8).cx * 11 * cyrillic.size());
    DestroyWindow(top);
    Sync();
}

TEST_F(TextFitPresenterTest, ALongMessageWrapsInsideABoxThatFitsASmallScreen)
{
    // A word of 100,000 letters (a code read from a damaged file) among
    // Russian words, many times over.
    std::string text = "\xca\xee\xe4 ";
    text += std::string(100000, 'B');
    for (int i = 0; i < 300; ++i)
        text += std::string(" ") + kRussianQuestion;
    RunWithSteps([&text] { return static_cast<INT_PTR>(MessageBoxA(nullptr, text.c_str(), "Tarvel", MB_OK)); },
                 {[](HWND box)
                  {
                      RECT r{};
                      GetWindowRect(box, &r);
                      EXPECT_LE(r.right - r.left, 1024);
                      EXPECT_LE(r.bottom - r.top, 700);
                      auto* label = PeerAs<QLabel>(win32ui::testing::FindControl(box, 0xFFFF));
                      ASSERT_NE(label, nullptr);
                      EXPECT_TRUE(label->text().contains(QString::fromUtf8("BBB…"))) << "the long word ends in …";
                      Shot(box, "message-box-long");
                      EndDialog(box, IDOK);
                  }});
    const auto log = win32ui::MessageBoxLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().text, text) << "the log keeps the whole text";
}

TEST_F(TextFitPresenterTest, AWindowThatKeepsTheRulesHasNoFaults)
{
    HWND top = Top();
    Child(top, "Static", "News agencies", SS_LEFT, 10, 10, 200, 13, 101);
    Child(top, "Button", "&Save", BS_PUSHBUTTON, 10, 30, 75, 23, 102);
    Child(top, "Button", "\xc7\xe0\xe1\xeb\xee\xea\xe8\xf0\xee\xe2\xe0\xed", BS_AUTOCHECKBOX, 10, 60, 120, 14, 103);
    // A text cut with an ellipsis where its control asks for one.
    Child(top, "Static", "A path far too long for its little box", SS_LEFT | SS_ENDELLIPSIS, 10, 80, 40, 13, 104);
    Child(top, "Static", "", SS_LEFT, 10, 100, 40, 13, 105);
    const std::vector<LayoutFault> faults = Faults(top);
    for (const LayoutFault& f : faults)
        ADD_FAILURE() << Describe(f);
    auto* label = PeerAs<QLabel>(GetDlgItem(top, 101));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font().pixelSize(), 11);
    auto* cut = PeerAs<QLabel>(GetDlgItem(top, 104));
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->text().endsWith(QChar(0x2026))) << "the control that asks for it shows an ellipsis";
    DestroyWindow(top);
    Sync();
}

// A multi-line check box too narrow for its text in one line shows it in
// lines that each fit beside the box, and keeps the layout rules; resized
// wider, it needs fewer lines.
TEST_F(TextFitPresenterTest, AMultiLineCheckBoxShowsItsTextInLinesThatFit)
{
    HWND top = Top();
    const char* text = "Do not reserve funds in the special mode for classes:";
    HWND box = Child(top, "Button", text, BS_AUTOCHECKBOX | BS_MULTILINE, 10, 10, 150, 34, 106);
    const std::vector<LayoutFault> faults = Faults(top);
    for (const LayoutFault& f : faults)
        ADD_FAILURE() << Describe(f);
    auto* check = PeerAs<QCheckBox>(box);
    ASSERT_NE(check, nullptr);
    const QStringList lines = check->text().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 2) << check->text().toStdString();
    EXPECT_EQ(lines.join(QLatin1Char(' ')), QString::fromLatin1(text));
    QStyleOptionButton o;
    o.initFrom(check);
    const int room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, check).width();
    for (const QString& line : lines)
        EXPECT_LE(QFontMetrics(check->font()).horizontalAdvance(line), room) << line.toStdString();
    MoveWindow(box, 10, 10, 380, 34, TRUE);
    Pump();
    EXPECT_EQ(check->text(), QString::fromLatin1(text));
    DestroyWindow(top);
    Sync();
}

// A multi-line push button shows its caption in the lines its line breaks
// make (a CR alone among them); the layout check measures those lines. The same caption
// on a button one line high is cut, and the check says so.
TEST_F(TextFitPresenterTest, AMultiLinePushButtonBreaksItsCaptionWhereItsTextDoes)
{
    struct Case
    {
        const char* text;
        int height;
        QStringList lines;
        bool fits;
    };
    const Case cases[] = {
        {"Add predefined\rMOEX classes", 36, {"Add predefined", "MOEX classes"}, true},
        {"Add predefined\r\nMOEX classes", 36, {"Add predefined", "MOEX classes"}, true},
        {"Add predefined\nMOEX classes", 36, {"Add predefined", "MOEX classes"}, true},
        {"Add predefined\rMOEX classes", 23, {"Add predefined", "MOEX classes"}, false},
        {"Add", 23, {"Add"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        HWND top = Top();
        HWND button = Child(top, "Button", c.text, BS_PUSHBUTTON | BS_MULTILINE, 10, 10, 110, c.height, 107);
        auto* push = PeerAs<QPushButton>(button);
        ASSERT_NE(push, nullptr);
        EXPECT_EQ(push->text().split(QLatin1Char('\n')), c.lines) << push->text().toStdString();
        EXPECT_EQ(Faults(top).empty(), c.fits);
        DestroyWindow(top);
        Sync();
    }
}

TEST_F(TextFitPresenterTest, EachBrokenRuleIsNamedWithTheControlItsTextAndBothWidths)
{
    struct Case
    {
        const char* cls;
        const char* text;
        DWORD style;
        RECT at; // x, y, width, height
        const char* rule;
    };
    const Case cases[] = {
        {"Static", "\xcf\xee\xeb\xfc\xe7\xee\xe2\xe0\xf2\xe5\xeb\xfc:", SS_LEFT, {10, 10, 40, 13}, "text"},
        {"Static", "Two words", SS_LEFTNOWORDWRAP, {10, 10, 30, 13}, "text"},
        {"Static", "Wrapped onto more lines than the box has room for", SS_LEFT, {10, 10, 80, 26}, "text"},
        {"Button", "Apply the filter", BS_PUSHBUTTON, {10, 10, 40, 23}, "text"},
        {"Button", "Two-factor authentication", BS_AUTOCHECKBOX, {10, 10, 90, 14}, "text"},
        {"Button", "Options of the export", BS_GROUPBOX, {10, 10, 60, 50}, "text"},
        {"Static", "Static", SS_LEFT, {10, 10, 100, 13}, "placeholder"},
        {"Button", "Check1", BS_AUTOCHECKBOX, {10, 10, 100, 14}, "placeholder"},
        {"Edit", "", WS_BORDER, {300, 10, 200, 20}, "outside"},
        {"Button", "OK", BS_PUSHBUTTON, {10, 150, 75, 23}, "outside"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.cls) + " \"" + c.text + "\"");
        HWND top = Top(400, 200);
        RECT client{};
        GetClientRect(top, &client);
        // The frame's client area is 400 - borders wide and about 160 tall.
        HWND control = Child(top, c.cls, c.text, c.style, c.at.left, c.at.top, c.at.right, c.at.bottom, 42);
        const std::vector<LayoutFault> faults = Faults(top);
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? std::string("none") : Describe(faults.front()));
        const LayoutFault& f = faults.front();
        EXPECT_EQ(f.rule, c.rule);
        EXPECT_EQ(f.window, control);
        EXPECT_EQ(f.id, 42);
        EXPECT_EQ(f.text, c.text);
        if (f.rule == "text")
        {
            EXPECT_GT(f.need, f.have);
            const std::string line = Describe(f);
            EXPECT_NE(line.find("control 42"), std::string::npos) << line;
            EXPECT_NE(line.find(std::to_string(f.need) + " px"), std::string::npos) << line;
            EXPECT_NE(line.find(std::to_string(f.have) + " px"), std::string::npos) << line;
        }
        if (f.rule == "outside")
        {
            EXPECT_GT(f.need, f.have) << Describe(f);
        }
        DestroyWindow(top);
        Sync();
    }
}

TEST_F(TextFitPresenterTest, ACatalogsListShowsFiveRowsAndItsCaptionsWhole)
{
    ASSERT_NE(RowvaneRegisterClass(nullptr), 0);
    RegisterWindowClass("ZntWndClassTable", DefWindowProcA, FaceBrush());
    HWND top = Top(500, 300);
    HWND table = CreateWindowExA(0, "ZntWndClassTable", "", WS_CHILD | WS_VISIBLE, 0, 0, 480, 60, top, nullptr,
                                 nullptr, nullptr);
    HWND list = CreateListClientEx(nullptr, table, 2);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(SetFixed(list, 1, 0));
    for (int width : {40, 200})
    {
        ROWVANE_COLUMNTYPE type{ROWVANE_TYPE_TEXT3, 0, 1};
        ASSERT_GT(AddColumn(list, width, &type), 0);
    }
    ASSERT_GE(InsLineWithData(list, 0), 0);
    ASSERT_TRUE(SetData(list, 0, 0, "Organization code"));
    ASSERT_TRUE(SetData(list, 0, 1, "Name"));
    std::vector<LayoutFault> faults = Faults(top);
    ASSERT_EQ(faults.size(), 2u);
    std::sort(faults.begin(), faults.end(), [](const auto& a, const auto& b) { return a.rule < b.rule; });
    EXPECT_EQ(faults[0].rule, "rows") << Describe(faults[0]);
    EXPECT_EQ(faults[0].need, 5);
    EXPECT_LT(faults[0].have, 5);
    EXPECT_EQ(faults[1].rule, "text") << Describe(faults[1]);
    EXPECT_EQ(faults[1].text, "Organization code");
    EXPECT_EQ(faults[1].have, 40);
    // Room for the rows and the caption: nothing left to find.
    MoveWindow(table, 0, 0, 480, 200, TRUE);
    MoveWindow(list, 0, 0, 480, 200, TRUE);
    SetColumnWidth(list, 0, faults[1].need);
    for (const LayoutFault& f : Faults(top))
        ADD_FAILURE() << Describe(f);
    DestroyWindow(top);
    Sync();
}

// A pane that scrolls its children down a content 400 pixels tall: a child
// in the view, or beyond it but inside what the bar reaches, can be seen; one
// beyond that, or above the content's top, cannot.
TEST_F(TextFitPresenterTest, AChildOfAScrollingPaneLiesInsideWhatItsBarReaches)
{
    struct Case
    {
        const char* what;
        int scrolled; // the bar's position
        int top;      // the child's top in the pane's client area
        bool outside;
    };
    const Case cases[] = {
        {"in the view", 0, 10, false},
        {"below the view, inside the content", 0, 300, false},
        {"at the content's end", 0, 380, false},
        {"below the content", 0, 390, true},
        {"scrolled away above, inside the content", 100, -90, false},
        {"above the content", 100, -110, true},
    };
    RegisterWindowClass("PresenterFitPane", DefWindowProcA, FaceBrush());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HWND top = Top(400, 200);
        HWND pane = CreateWindowExA(0, "PresenterFitPane", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 300, 120, top,
                                    nullptr, nullptr, nullptr);
        RECT view{};
        GetClientRect(pane, &view);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMax = 399;
        si.nPage = static_cast<UINT>(view.bottom);
        si.nPos = c.scrolled;
        SetScrollInfo(pane, SB_VERT, &si, TRUE);
        ASSERT_EQ(GetScrollPos(pane, SB_VERT), c.scrolled);
        HWND control = Child(pane, "Edit", "", WS_BORDER, 10, c.top, 100, 20, 42);
        const std::vector<LayoutFault> faults = Faults(top);
        if (!c.outside)
        {
            for (const LayoutFault& f : faults)
                ADD_FAILURE() << Describe(f);
        }
        else
        {
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_EQ(faults.front().rule, "outside") << Describe(faults.front());
            EXPECT_EQ(faults.front().window, control);
            EXPECT_EQ(faults.front().axis, 'y');
        }
        DestroyWindow(top);
        Sync();
    }
}

} // namespace
} // namespace qtpresenter::testing
