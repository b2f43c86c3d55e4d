// The other-options page mounted on the tests' form: its memos, board
// tags, order prices and the cross-trade classes with their securities.
#include <gtest/gtest.h>

#include "PageSteps.h"
#include "../PagesFixture.h"
#include "RecordLists.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "win32ui/Input.h"

namespace scrivel::testing
{
namespace
{

// Each test starts with the page mounted and shown. Data is checked in two directions: a test
// types into a control and leaves it, then reads the model, or it changes the model and calls
// FillOthers, then reads the controls. A change made to the model alone is therefore not expected
// on the page until the next fill.
class OtherOptionsPageTest : public PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        Mount();
        ShowOthers();
    }
    // Appends to the model only, in call order and without sorting, so the grid needs a FillOthers
    // afterwards to show the tag.
    void AddTag(const char* key, const char* value)
    {
        auto tag = std::make_unique<TBoardTag>();
        tag->key = key;
        tag->value = value;
        model->BoardTag.push_back(std::move(tag));
    }
    // The semicolon joins whole tags because a tag's class list has commas of its own: two tags
    // come out as "AB=C1, EQBR;CD=C2".
    static std::string Tags(const TOwnedList<TBoardTag>& tags)
    {
        return ListedText(
            tags, [](const TBoardTag& t) -> std::string { return t.key + "=" + t.value; }, ";");
    }
};

TEST_F(OtherOptionsPageTest, CommaListMemosStoreTheirItemsSortedOnceEach)
{
    // Pointers to members let one loop drive several memos, pairing the control typed into with
    // the dealer field it must reach.
    struct Case
    {
        vcl::TMemo* TOtherOptionsPage::*memo;
        AnsiString TOptDealer::*field;
        const char* typed;
        const char* stored;
    };
    // Blanks, line breaks and commas all separate items. "K3 K2\r\nK1,,K3" splits into K3, K2, K1,
    // an empty item and K3 again; the empty one and the repeat go, and sorting gives "K1, K2, K3".
    const Case cases[] = {
        {&TOtherOptionsPage::memIgnoreCheckClients, &TOptDealer::IgnoreChecksClients, "K3 K2\r\nK1,,K3", "K1, K2, K3"},
        // An account "<all>" is one code to the dealer library, kept as typed.
        {&TOtherOptionsPage::memGlobalProhibedTrdAcc, &TOptDealer::GlobalProhibedTrdAcc, "<all>", "<all>"},
        {&TOtherOptionsPage::memProhibitOrdersClient, &TOptDealer::ProhibitOrdersClients, " B  A ", "A, B"},
        {&TOtherOptionsPage::memProhibitOrdersIgnoreClasses, &TOptDealer::IgnoreClasses, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // The field starts with a value no case expects, so the case with empty text proves that
        // leaving the memo overwrites the field with nothing, not that it was empty already.
        model.get()->*c.field = "old";
        TypeAndLeave(*(others->*c.memo), c.typed);
        EXPECT_EQ(model.get()->*c.field, c.stored);
        EXPECT_EQ((others->*c.memo)->Text(), c.stored);
    }
    // The next fill shows the stored list as one line.
    model->IgnoreChecksClients = "Z,Y\r\nY";
    // Filling tidies the list as leaving does: "Z,Y\r\nY" from the model is shown sorted, with the
    // second Y gone.
    others->FillOthers();
    EXPECT_EQ(others->memIgnoreCheckClients->Text(), "Y, Z");
}

TEST_F(OtherOptionsPageTest, TheManagerBoxIsOnlyForAListOfProhibitedClients)
{
    // Text of blanks and line breaks counts as no list. "K1" has to come last, because the click
    // below needs the box left enabled.
    for (const auto& [typed, enabled] : {std::pair{"", false}, std::pair{"  \r\n ", false}, std::pair{"K1", true}})
    {
        SCOPED_TRACE(typed);
        TypeAndLeave(*others->memProhibitOrdersClient, typed);
        EXPECT_EQ(others->cBoxProhibitManagerCanClosePos->Enabled(), enabled);
    }
    ClickOn(*others->cBoxProhibitManagerCanClosePos);
    EXPECT_TRUE(model->ManagerCanClosePos);
    // Emptying the list disables the box but does not untick it, so the manager's permission
    // survives until clients are listed again.
    model->ProhibitOrdersClients = "";
    others->FillOthers();
    EXPECT_FALSE(others->cBoxProhibitManagerCanClosePos->Enabled());
    EXPECT_TRUE(others->cBoxProhibitManagerCanClosePos->Checked());
}

TEST_F(OtherOptionsPageTest, ASemicolonIsRefusedAndNothingIsStored)
{
    // All three fields are set anew and compared on each pass, whichever memo is typed into, so a
    // memo that wrote to another one's field would be noticed too.
    for (vcl::TMemo* memo :
         {others->memIgnoreCheckClients, others->memClientsPifProhibited, others->memTrdAccsWithCashSettlementOnly})
    {
        SCOPED_TRACE(memo->Name());
        model->IgnoreChecksClients = "K1";
        model->ClientsPifProhibited.Clear();
        model->ClientsPifProhibited.Add("P1");
        model->TrdAccsWithCashSettlementOnly.Clear();
        // The expected box is registered before the typing, since it comes up while TypeAndLeave
        // is moving the focus away.
        ExpectMessageBox(IDOK, "", Cp1251("Символ \";\" не может быть сохранён в настройках."));
        TypeAndLeave(*memo, "K2;K3");
        EXPECT_EQ(model->IgnoreChecksClients, "K1");
        EXPECT_EQ(Lines(model->ClientsPifProhibited), "P1");
        EXPECT_EQ(model->TrdAccsWithCashSettlementOnly.Count(), 0);
        // A refusal keeps the focus in the memo. The empty text typed next is acceptable, which
        // frees the focus for the following memo.
        EXPECT_EQ(vcl::Screen->ActiveControl(), memo);
        // Mended, the memo may be left.
        TypeAndLeave(*memo, "");
    }
    // The message follows the language in force when it is shown, so the page is not mounted again
    // here.
    UseLanguage(kEnglish);
    ExpectMessageBox(IDOK, "", "The character \";\" cannot be stored in the settings.");
    TypeAndLeave(*others->memGlobalProhibedTrdAcc, "A;");
    EXPECT_EQ(model->GlobalProhibedTrdAcc, "");
}

TEST_F(OtherOptionsPageTest, CodeAndAccountListsDropEmptyItemsAndSettings)
{
    // Of the items B, A, "X=1", a blank and C, the one with an equals sign is dropped whole as a
    // setting and the blank as empty; the rest are sorted.
    TypeAndLeave(*others->memClientsPifProhibited, "B,A\r\nX=1, ,C");
    EXPECT_EQ(Lines(model->ClientsPifProhibited), "A|B|C");
    TypeAndLeave(*others->memTrdAccsWithCashSettlementOnly, "L02,L01");
    EXPECT_EQ(Lines(model->TrdAccsWithCashSettlementOnly), "L01|L02");
    EXPECT_EQ(others->memTrdAccsWithCashSettlementOnly->Text(), "L01, L02");
}

TEST_F(OtherOptionsPageTest, BoardTagsAreCheckedWhenThePanelIsLeft)
{
    // The column and row name the cell a refusal must lead to, counted with the title as row 0.
    // The accepted case leaves them at 0 because the loop skips those checks for it.
    struct Case
    {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        const char* message; // empty: taken
        int col, row;
        const char* stored;
    };
    // A repeated tag is blamed on its second occurrence, row 2, and a missing or unknown class on
    // the classes column. The accepted rows are stored sorted by tag, CD after AB, without the
    // blank row.
    const Case cases[] = {
        {"no classes", {{"AB", "C1"}, {"CD", ""}}, "Не задан список классов", 1, 2, "T=C1"},
        {"unknown class", {{"AB", "C1, ZZ"}}, "Имеется недопустимый класс \"ZZ\" в перечне: C1, ZZ", 1, 1, "T=C1"},
        {"repeated tag", {{"AB", "C1"}, {"AB", "C2"}}, "Повторение значения: AB", 0, 2, "T=C1"},
        {"taken", {{"CD", "C2"}, {"AB", "C1, EQBR"}, {"", ""}}, "", 0, 0, "AB=C1, EQBR;CD=C2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The model goes back to the single tag T for every case, so "T=C1" afterwards shows that
        // a refused grid left the stored tags alone.
        model->BoardTag.clear();
        AddTag("T", "C1");
        others->FillOthers();
        SelectedNodes().clear();
        // The check runs when the panel loses the focus, so the focus has to be inside it before
        // the rows are set and moved out after.
        others->strGrdBoardTag->SetFocus();
        SetRows(*others->strGrdBoardTag, c.rows);
        ExpectRefusal(c.message);
        form->edtOther->SetFocus();
        win32ui::testing::PumpMessages();
        EXPECT_EQ(Tags(model->BoardTag), c.stored);
        if (*c.message == '\0')
            continue;
        EXPECT_EQ(SelectedNodes(), std::vector<int>{1});
        EXPECT_EQ(others->strGrdBoardTag->Col(), c.col);
        EXPECT_EQ(others->strGrdBoardTag->Row(), c.row);
        // The focus is on a child of the grid, its cell editor, so the faulty cell is open for
        // mending.
        EXPECT_EQ(vcl::Screen->ActiveControl()->Parent(), others->strGrdBoardTag);
    }
}

TEST_F(OtherOptionsPageTest, AnAddedTagIsUpperCasedInItsSortedPlace)
{
    AddTag("AA", "C1");
    AddTag("ZZ", "C2");
    others->FillOthers();
    others->strGrdBoardTag->SetFocus();
    // The typed "ab" becomes AB and goes between AA and ZZ, as row 2. The classes cell of that row
    // is then opened, the tag being already given.
    ClickModal(*others->bBtnBoardTagAdd, {TypeInto("edtValue", "ab"), Click("btnOk")});
    EXPECT_EQ(Rows(*others->strGrdBoardTag),
              (std::vector<std::string>{Cp1251("[Тег расчётов|Список классов]"), "AA|C1", "AB|", "ZZ|C2"}));
    EXPECT_EQ(others->strGrdBoardTag->Row(), 2);
    EXPECT_EQ(others->strGrdBoardTag->Col(), 1);
    EXPECT_TRUE(others->strGrdBoardTag->EditorMode());
}

TEST_F(OtherOptionsPageTest, BoardTagKeysMoveBetweenTagAndClassesAndUndoAnEmptyRow)
{
    AddTag("AA", "C1");
    AddTag("BB", "C2");
    others->FillOthers();
    vcl::TStringGrid& grid = *others->strGrdBoardTag;
    // With a cell open the key belongs to its editor window, otherwise to the grid. The target is
    // worked out at each press because a key may close the editor.
    const auto press = [&](UINT vk)
    {
        const HWND target =
            grid.EditorMode() && grid.InplaceEditor() != nullptr ? grid.InplaceEditor()->Handle() : grid.Handle();
        win32ui::input::PressKey(target, vk);
        win32ui::testing::PumpMessages();
    };
    const auto edit = [&](int col, int row)
    {
        grid.SetFocus();
        grid.FocusCell(col, row);
        grid.SetEditorMode(true);
        win32ui::testing::PumpMessages();
    };
    struct Case
    {
        const char* name;
        int col, row;
        UINT vk;
        int toCol, toRow;
    };
    // Enter goes from the tag at column 0, row 1 to its classes at column 1, then to the tag of
    // row 2. After the last classes cell there is no next row, so the cell stays, but the editor
    // still closes.
    const Case moves[] = {
        {"tag to its classes", 0, 1, VK_RETURN, 1, 1},
        {"classes to the next tag", 1, 1, VK_RETURN, 0, 2},
        {"the last row stays", 1, 2, VK_RETURN, 1, 2},
    };
    for (const Case& c : moves)
    {
        SCOPED_TRACE(c.name);
        edit(c.col, c.row);
        press(c.vk);
        EXPECT_EQ(grid.Col(), c.toCol);
        EXPECT_EQ(grid.Row(), c.toRow);
        EXPECT_FALSE(grid.EditorMode());
    }
    // Typed tags are upper-cased codes.
    edit(0, 2);
    // The old tag is cleared first, then the text is sent as keystrokes: "cd-1" loses its hyphen
    // and ends as CD1.
    grid.InplaceEditor()->SetText("");
    win32ui::input::Type(grid.InplaceEditor()->Handle(), "cd-1");
    win32ui::testing::PumpMessages();
    EXPECT_EQ(grid.InplaceEditor()->Text(), "CD1");
    // Esc gives a class list back what it held, and drops a row whose tag
    // is empty.
    edit(1, 1);
    grid.InplaceEditor()->SetText("");
    press(VK_ESCAPE);
    EXPECT_EQ(grid.Cells(1, 1), "C1");
    SetRows(grid, {{"AA", "C1"}, {"", "C2"}});
    // The row still has the class C2, yet Esc removes it, because an empty tag alone decides.
    edit(0, 2);
    grid.InplaceEditor()->SetText("");
    press(VK_ESCAPE);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Тег расчётов|Список классов]"), "AA|C1"}));
}

TEST_F(OtherOptionsPageTest, DeletingATagAsksFirst)
{
    AddTag("AA", "C1");
    AddTag("BB", "C2");
    others->FillOthers();
    // The counts include the title row: No leaves both tags, 3 rows, and Yes leaves 2. No must
    // come first, while both tags are still there.
    for (const auto& [answer, rows] : {std::pair{IDNO, 3}, std::pair{IDYES, 2}})
    {
        others->strGrdBoardTag->FocusCell(0, 1);
        ExpectMessageBox(answer, "", Cp1251("Вы действительно хотите удалить данный тег расчётов?"));
        others->bBtnBoardTagDel->Click();
        EXPECT_EQ(others->strGrdBoardTag->RowCount(), rows);
    }
    Leave(*others->strGrdBoardTag);
    EXPECT_EQ(Tags(model->BoardTag), "BB=C2");
}

TEST_F(OtherOptionsPageTest, OrderPricesOfAClassAreCheckedAndSortedWhenLeft)
{
    // The prices belong to a class, so one is listed first; with it the securities panel is
    // enabled and the accepted rows go into its entry.
    auto entry = std::make_unique<TOrderPriceFor>();
    entry->classCode = "C1";
    model->OrderPriceFor.push_back(std::move(entry));
    others->FillOthers();
    ASSERT_TRUE(others->pnlOrderPriceForSecurs->Enabled());
    struct Case
    {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        const char* message;
        const char* stored;
    };
    // The model is not reset between these cases, so the refused ones, expecting nothing stored,
    // must come before the accepted one.
    const Case cases[] = {
        {"bad price", {{"SBER", "x"}}, "Неверное значение величины: x", ""},
        {"repeated security", {{"SBER", "1"}, {"SBER", "2"}}, "Повторение значения: SBER", ""},
        {"taken", {{"SBER", "1.5"}, {"", ""}, {"GAZP", "2"}}, "", "GAZP=2;SBER=1.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SelectedNodes().clear();
        vcl::TStringGrid& grid = *others->strGrdOrderPriceForSecurs;
        grid.SetFocus();
        SetRows(grid, c.rows);
        ExpectRefusal(c.message);
        form->edtOther->SetFocus();
        win32ui::testing::PumpMessages();
        EXPECT_EQ(ListedText(
                      model->OrderPriceFor[0]->rows,
                      [](const auto& row) -> std::string { return row.security + "=" + vcl::FloatToStr(row.value); },
                      ";"),
                  c.stored);
        if (*c.message != '\0')
        {
            EXPECT_EQ(SelectedNodes(), std::vector<int>{1});
        }
    }
    // The grid is refilled in stored order too, so GAZP, typed last, is now the first row under
    // the title.
    EXPECT_EQ(Rows(*others->strGrdOrderPriceForSecurs)[1], "GAZP|2");
}

TEST_F(OtherOptionsPageTest, DeletingAnOrderPriceClassSelectsTheRowAboveOrTheLast)
{
    // Of five classes, deleting row 4 or 5 selects the row above, 3 or 4. Deleting row 1 or 2
    // selects the last of the four left, row 4.
    for (const auto& [deleted, selected] : {std::pair{1, 4}, std::pair{2, 4}, std::pair{4, 3}, std::pair{5, 4}})
    {
        SCOPED_TRACE(deleted);
        model->OrderPriceFor.clear();
        for (const char* code : {"A1", "A2", "A3", "A4", "A5"})
        {
            auto entry = std::make_unique<TOrderPriceFor>();
            entry->classCode = code;
            model->OrderPriceFor.push_back(std::move(entry));
        }
        others->FillOthers();
        others->strGrdPriceOrderFor->FocusCell(0, deleted);
        ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный класс?"));
        others->bBtnPriceOrderForDelClick(nullptr);
        ASSERT_EQ(model->OrderPriceFor.size(), 4u);
        EXPECT_EQ(others->strGrdPriceOrderFor->Row(), selected);
        // Row n was filled with the code "A" plus n, so this shows that the selected class was
        // removed and not a neighbour.
        for (const auto& entry : model->OrderPriceFor)
            EXPECT_NE(entry->classCode, "A" + std::to_string(deleted));
    }
}

TEST_F(OtherOptionsPageTest, AClassWithoutSecuritiesIsToldWhenTheOrderPricesAreLeft)
{
    // The host's classChoice stands for the class picked by the user when one is added.
    host->classChoice = "EQBR";
    others->bBtnPriceOrderForAddClick(nullptr);
    ASSERT_EQ(model->OrderPriceFor.size(), 1u);
    EXPECT_EQ(Rows(*others->strGrdPriceOrderFor), (std::vector<std::string>{Cp1251("[Классы]"), "EQBR"}));
    // A class listed already is added again.
    others->bBtnPriceOrderForAddClick(nullptr);
    EXPECT_EQ(model->OrderPriceFor.size(), 2u);
    EXPECT_EQ(others->strGrdPriceOrderFor->Row(), 2);
    ExpectMessageBox(IDOK, "", Cp1251("Не указан список инструментов!"));
    // The focus enters the order price panel first, so that moving to the other edit counts as
    // leaving it. The class without securities is then reported and the focus is sent to the
    // securities grid.
    others->strGrdPriceOrderFor->SetFocus();
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(vcl::Screen->ActiveControl(), others->strGrdOrderPriceForSecurs);
}

TEST_F(OtherOptionsPageTest, CrossTradeClassesKeepTheirSecurities)
{
    ASSERT_NE(others->frmCrossTradeRetry, nullptr);
    TfrmClassesWithAllSecurs& frame = *others->frmCrossTradeRetry;
    for (const char* code : {"A1", "A2", "A3", "A4", "A5"})
    {
        auto record = std::make_unique<TAllowedSecurity>();
        record->classCode = code;
        record->list = "<ALL>";
        model->CrossTradeRetrySection.push_back(std::move(record));
    }
    others->FillOthers();
    // Filling the page must not count as an edit; the flag is expected to be set after the
    // deletion below.
    EXPECT_FALSE(others->CrossTradeRetry()->Changed());
    // Deleting the first of five leaves the new last row selected.
    frame.strGrdClasses->FocusCell(0, 1);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный класс?"));
    frame.bBtnClassDel->Click();
    ASSERT_EQ(model->CrossTradeRetrySection.size(), 4u);
    EXPECT_EQ(model->CrossTradeRetrySection[0]->classCode, "A2");
    EXPECT_EQ(frame.strGrdClasses->Row(), 4);
    EXPECT_TRUE(others->CrossTradeRetry()->Changed());
    // An added class gets the securities typed for it.
    host->classChoice = "C2";
    frame.bBtnClassAdd->Click();
    ASSERT_EQ(model->CrossTradeRetrySection.size(), 5u);
    EXPECT_EQ(vcl::Screen->ActiveControl(), frame.memSecurs);
    // The memo's text reaches the new record, the fifth, when the focus leaves. A blank and a
    // comma both separate, the second SBER is dropped, and the list is stored as "GAZP, SBER".
    frame.memSecurs->SetText("SBER GAZP,SBER");
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(model->CrossTradeRetrySection[4]->classCode, "C2");
    EXPECT_EQ(model->CrossTradeRetrySection[4]->list, "GAZP, SBER");
}

TEST_F(OtherOptionsPageTest, ThePageShowsBothBuildsTexts)
{
    EXPECT_EQ(others->lblBoardTag->Caption(), Cp1251("Теги расчётов для режимов торгов"));
    UseLanguage(kEnglish);
    // Captions are checked on a page mounted after the language change. No classes or securities
    // are listed, so the first title of either grid is its placeholder.
    Mount();
    EXPECT_EQ(others->lblBoardTag->Caption(), "Tags for trading modes");
    EXPECT_EQ(others->cBoxProhibitManagerCanClosePos->Caption(), "Allow manager to close positions");
    EXPECT_EQ(Rows(*others->strGrdPriceOrderFor)[0], "(<no classes>)");
    EXPECT_EQ(Rows(*others->strGrdOrderPriceForSecurs)[0], "(<no securities>|Price)");
}

} // namespace
} // namespace scrivel::testing
