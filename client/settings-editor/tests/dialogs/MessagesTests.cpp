/*
 * Checks where a message to the user ends up and what the user's answer does. Between
 * BeginLoadingMode and EndLoadingMode, and while a load-errors window exists, ShowMessage adds a
 * numbered row; otherwise it opens a message box. AcceptLoadErrors then shows the collected rows
 * modally and tells whether to go on. The loading mode and the box log are global state, so their
 * order matters: a box's answer is queued before the call that opens it, and the log is read
 * afterwards.
 */
#include <memory>

#include "DialogFixture.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorsOnLoading.h"
#include "vcl/Clipbrd.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class MessagesTest : public DialogTest
{
protected:
    void TearDown() override
    {
        // Some cases end while a load is still open. The mode is global, so it is closed here, or
        // the next case's messages could turn into rows. It is also called when no load is open.
        EndLoadingMode();
        DialogTest::TearDown();
    }
};

TEST_F(MessagesTest, MessagesOfALoadBecomeNumberedRowsAndNoBox)
{
    // The window only has to exist: it is never shown or passed on, and ShowMessage finds it by
    // itself.
    auto window = std::make_unique<TformErrorsOnLoading>(Application);
    for (const LANGID language : {kRussian, kEnglish})
    {
        UseLanguage(language);
        BeginLoadingMode();
        ShowMessage("first\rline");
        ShowMessage("second\r\nline");
        EndLoadingMode();
        const std::vector<TLoadErrorRow> rows = LoadErrorRows();
        // The rows outlive EndLoadingMode and go at the next BeginLoadingMode: the second language
        // also gets 2 rows, not 4.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].number, "1");
        // A carriage return becomes a blank, so "first\rline" turns into "first line", while
        // "\r\n" turns into a blank and a line feed.
        EXPECT_EQ(rows[0].text, "first line");
        EXPECT_EQ(rows[1].number, "2");
        // A line feed stays: it breaks the cell's text into lines.
        EXPECT_EQ(rows[1].text, "second \nline");
    }
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    // A new load starts the list again at 1.
    BeginLoadingMode();
    ShowMessage("again");
    // Read before the load ends: a row is there as soon as its message is shown.
    ASSERT_EQ(LoadErrorRows().size(), 1u);
    EXPECT_EQ(LoadErrorRows()[0].number, "1");
}

TEST_F(MessagesTest, OutsideALoadOrWithoutTheWindowTheMessageIsABox)
{
    ExpectMessageBox(IDOK, "", "plain");
    ShowMessage("plain");
    // The loading mode is on but no window was created, so the mode alone does not make a row.
    BeginLoadingMode();
    ExpectMessageBox(IDOK, "", "no window");
    ShowMessage("no window");
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 2u);
    // The masks cut the button set and the icon out of the box's flags: an OK button alone, and no
    // icon.
    EXPECT_EQ(log[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_EQ(log[0].type & MB_ICONMASK, 0u);
}

TEST_F(MessagesTest, ALongMessageIsWrappedInItsBox)
{
    AnsiString text;
    // Gives 300 characters without a single line break, so any "\r\n" found in the box was put in
    // by the wrapping.
    for (int i = 0; i < 60; ++i)
        text += "word ";
    ExpectMessageBox(IDOK);
    ShowMessage(text);
    const std::string shown = win32ui::MessageBoxLog().at(0).text;
    EXPECT_EQ(shown, WrapMessageText(text));
    EXPECT_NE(shown.find("\r\n"), std::string::npos);
}

TEST_F(MessagesTest, QuestionsAnswerTheBoxesResultsWithButtonsInTheBuildsLanguage)
{
    struct Case
    {
        LANGID language;
        const char* yes;
        const char* cancel;
    };
    for (const Case& c : {Case{kRussian, "Да", "Отмена"}, Case{kEnglish, "Yes", "Cancel"}})
    {
        UseLanguage(c.language);
        // Emptied for each language, so that the entries 0 to 3 below are this pass's four
        // questions.
        win32ui::ClearMessageBoxLog();
        ExpectMessageBox(IDYES, "", "Delete?");
        // The plain numbers pin the values callers get: 6 is IDYES, 7 IDNO, 1 IDOK and 2 IDCANCEL.
        EXPECT_EQ(ConfirmYesNo("Delete?"), 6);
        ExpectMessageBox(IDNO);
        EXPECT_EQ(ConfirmYesNo("Delete?"), 7);
        ExpectMessageBox(IDOK);
        EXPECT_EQ(ConfirmOkCancel("Go on?"), 1);
        ExpectMessageBox(IDCANCEL);
        EXPECT_EQ(ConfirmOkCancel("Go on?"), 2);
        const auto log = win32ui::MessageBoxLog();
        ASSERT_EQ(log.size(), 4u);
        // Entries 0 and 1 are the yes/no questions, 2 and 3 the OK/Cancel ones; the first of each
        // pair is enough for the button set.
        EXPECT_EQ(log[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(log[2].type & MB_TYPEMASK, static_cast<UINT>(MB_OKCANCEL));
        // The labels without their '&' marks.
        auto label = [](std::string text)
        {
            std::erase(text, '&');
            return text;
        };
        EXPECT_EQ(label(log[0].buttons.at(0)), Cp1251(c.yes));
        EXPECT_EQ(label(log[2].buttons.at(1)), Cp1251(c.cancel));
    }
}

TEST_F(MessagesTest, TheLoadErrorsWindowGoesOnWithOkOrItsBorderIconAndStopsWithCancel)
{
    struct Case
    {
        const char* what;
        Step close;
        bool goesOn;
    };
    const Case cases[] = {
        {"OK", vcl::testing::Click("bBtnClose"), true},
        {"border icon", CloseByBorderIcon(), true},
        {"Cancel", vcl::testing::Click("bBtnAbort"), false},
    };
    for (const Case& c : cases)
    {
        auto window = std::make_unique<TformErrorsOnLoading>(Application);
        BeginLoadingMode();
        ShowMessage("bad line");
        EndLoadingMode();
        bool accepted = false;
        RunModal([&] { return INT_PTR(accepted = AcceptLoadErrors("FIRM1")); },
                 {Inspect<TformErrorsOnLoading>(
                      [](TformErrorsOnLoading& form)
                      {
                          EXPECT_EQ(form.Caption(), Cp1251("Некорректные данные в настройках фирмы FIRM1"));
                          EXPECT_EQ(form.StringGridErrors->FixedRows(), 1);
                      }),
                  c.close});
        EXPECT_EQ(accepted, c.goesOn) << c.what;
        // The results run against the usual reading: going on is 2 (mrCancel) and stopping is 1
        // (mrOk). The border icon of a modal VCL form gives mrCancel, so it falls on the side of
        // going on, together with the OK button.
        EXPECT_EQ(window->ModalResult(), c.goesOn ? 2 : 1) << c.what;
    }
}

// The rows a read handed back: the window's rows are those alone (what an
// earlier load left goes), numbered from 1; without the window each row is
// its own box, in their order.
TEST_F(MessagesTest, TheRowsOfAReadGoToTheWindowOrToBoxes)
{
    {
        auto window = std::make_unique<TformErrorsOnLoading>(Application);
        BeginLoadingMode();
        ShowMessage("left over");
        EndLoadingMode();
        bool accepted = false;
        RunModal(
            [&] {
                return INT_PTR(accepted = AcceptLoadErrors("FIRM1", {"first\r\nline", "second"}));
            },
            {Inspect<TformErrorsOnLoading>(
                 [](TformErrorsOnLoading& form)
                 {
                     const TStringGrid& grid = *form.StringGridErrors;
                     // The title row and the two rows handed over. The message left by the earlier
                     // load would make it 4.
                     ASSERT_EQ(grid.RowCount(), 3);
                     EXPECT_EQ(grid.Cells(0, 1), "1");
                     EXPECT_EQ(grid.Cells(1, 1), "first \nline");
                     EXPECT_EQ(grid.Cells(0, 2), "2");
                     EXPECT_EQ(grid.Cells(1, 2), "second");
                 }),
             vcl::testing::Click("bBtnClose")});
        EXPECT_TRUE(accepted);
        EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    }
    // The window went with the block above, so from here each row needs a box, answered in the
    // order queued.
    ExpectMessageBox(IDOK, "", "first");
    ExpectMessageBox(IDOK, "", "second");
    // Boxes with only an OK button give no way to stop, so the answer is true.
    EXPECT_TRUE(AcceptLoadErrors("FIRM1", {"first", "second"}));
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, "first");
    EXPECT_EQ(log[1].text, "second");
    EXPECT_TRUE(AcceptLoadErrors("FIRM1", {}));
}

TEST_F(MessagesTest, ALoadWithoutMessagesShowsNoWindow)
{
    auto window = std::make_unique<TformErrorsOnLoading>(Application);
    BeginLoadingMode();
    EndLoadingMode();
    // Called without RunModal, as no modal loop may start: with no rows the call answers true at
    // once.
    EXPECT_TRUE(AcceptLoadErrors("FIRM1"));
    EXPECT_FALSE(window->Visible());
}

TEST_F(MessagesTest, TheWindowsTextsFollowTheLanguageAndItCopiesTheWholeList)
{
    struct Case
    {
        LANGID language;
        const char* error;
        const char* copy;
        const char* cancel;
    };
    for (const Case& c : {Case{kRussian, "Ошибка", "Скопировать в буфер", "Отмена"},
                          Case{kEnglish, "Error", "Copy to clipboard", "Cancel"}})
    {
        UseLanguage(c.language);
        // Built anew after each change of language, so its texts are checked from creation on.
        auto window = std::make_unique<TformErrorsOnLoading>(Application);
        EXPECT_EQ(window->Width(), 748);
        EXPECT_EQ(window->Height(), 604);
        EXPECT_EQ(window->StringGridErrors->Cells(1, 0), Cp1251(c.error));
        // The number column is shown, the message column fills the rest.
        EXPECT_EQ(window->StringGridErrors->LeftCol(), 0);
        EXPECT_EQ(window->StringGridErrors->VisibleColCount(), 2);
        EXPECT_EQ(window->bBtnCopyToCPB->Caption(), Cp1251(c.copy));
        EXPECT_EQ(window->bBtnAbort->Caption(), Cp1251(c.cancel));
        EXPECT_EQ(window->bBtnClose->Caption(), "OK");
        BeginLoadingMode();
        ShowMessage("a");
        ShowMessage("b");
        EndLoadingMode();
        window->bBtnCopyToCPB->Click();
        // The copy starts with the title row, parts the columns by a tab and ends every row, the
        // last one too, with "\r\n".
        EXPECT_EQ(Clipboard()->AsText(), Cp1251("№\t") + Cp1251(c.error) + "\r\n1\ta\r\n2\tb\r\n");
    }
}

TEST_F(MessagesTest, TheWindowKeepsItsButtonsOnTheEdgesAndItsMinimumSize)
{
    auto window = std::make_unique<TformErrorsOnLoading>(Application);
    window->SetBounds(0, 0, 600, 400);
    EXPECT_EQ(window->bBtnCopyToCPB->Left() + window->bBtnCopyToCPB->Width(), window->ClientWidth() - 4);
    EXPECT_EQ(window->bBtnClose->Top() + window->bBtnClose->Height(), window->ClientHeight() - 4);
    // The right margin of the Cancel button equals the left margin of the OK button, whatever the
    // width.
    EXPECT_EQ(window->ClientWidth() - window->bBtnAbort->Left() - window->bBtnAbort->Width(),
              window->bBtnClose->Left());
    EXPECT_EQ(window->StringGridErrors->Width(), window->ClientWidth() - 2);
    // Asks for less than the minimum: 200 by 100 is raised to 450 by 250.
    window->SetBounds(0, 0, 200, 100);
    EXPECT_EQ(window->Width(), 450);
    EXPECT_EQ(window->Height(), 250);
}

TEST_F(MessagesTest, ALongRowGrowsToTheLinesItWrapsInto)
{
    auto window = std::make_unique<TformErrorsOnLoading>(Application);
    // The window is never shown in this case, so its show handler is called by hand.
    window->FormShow(window.get());
    BeginLoadingMode();
    ShowMessage("short");
    AnsiString longText;
    for (int i = 0; i < 40; ++i)
        longText += "section ";
    ShowMessage(longText);
    EndLoadingMode();
    TStringGrid& grid = *window->StringGridErrors;
    const int line = grid.DefaultRowHeight();
    // Both message cells are drawn before the heights are read, because a row gets its height from
    // drawing. The short row is drawn too, to show that it stays at one line.
    grid.DrawCell(1, 1);
    const auto steps = grid.DrawCell(1, 2);
    EXPECT_EQ(grid.RowHeights(1), line);
    EXPECT_GT(grid.RowHeights(2), line);
    int lines = 0;
    for (const TDrawStep& s : steps)
        lines += s.kind == TDrawStep::Kind::TextOut ? 1 : 0;
    // Each TextOut step is one line of the wrapped text, so a text drawn in three lines needs
    // three times the default row height.
    EXPECT_EQ(grid.RowHeights(2), lines * line);
}

} // namespace
} // namespace scrivel::testing
