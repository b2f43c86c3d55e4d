// The key-to-list frames: the market-risk rate levels and exchange
// commission classes, whose bound list is replaced only when the whole grid
// passes, and the position price currencies, stored at once and checked on
// leaving.
#include <gtest/gtest.h>

#include "../FrameFixture.h"
#include "../GridFrameFixture.h"
#include "RecordLists.h"
#include "frames/lists/KeyToListFrames.h"
#include "model/ListOrderings.h"
#include "win32ui/Input.h"

namespace scrivel::testing
{
namespace
{

// This form is both declared and defined here, so the three names must be set before the two
// includes below, which read them.
#define TEST_FORM TKeyToListTestForm
#define TEST_FORM_FIELDS "frames/lists/KeyToListTestFormFields.def"
#define TEST_FORM_ROWS "frames/lists/KeyToListTestForm.def"
#include "TestFormDeclare.h"
#include "TestFormDefine.h"

// Writes the bound list as "key=value" entries parted by blanks, in stored order. "9=EQBR 10=C1,
// C2" therefore shows the sorting as well as the contents.
std::string Tags(const TOwnedList<TBoardTag>& list)
{
    return ListedText(list, [](const TBoardTag& t) -> std::string { return t.key + "=" + t.value; });
}

// Appends without sorting or checking, so a case gets exactly the list it spells out, in that
// order.
void AddTag(TOwnedList<TBoardTag>& list, const char* key, const char* value)
{
    auto tag = std::make_unique<TBoardTag>();
    tag->key = key;
    tag->value = value;
    list.push_back(std::move(tag));
}

// The controls reach three frames on one shared form. The rate and exchange frames are bound to
// the same kind of list, so tags serves both; the price frame needs a list of another type, which
// the derived fixture adds.
class KeyToListTest : public FramesFormTest<TKeyToListTestForm>
{
protected:
    // Queues one OK answer per message, in the order the boxes are to appear. An empty vector
    // queues nothing, which is how a passing case is stated.
    void Expect(const std::vector<const char*>& messages)
    {
        for (const char* text : messages)
            ExpectMessageBox(IDOK, "", Cp1251(text));
    }

    FormControl<&TKeyToListTestForm::frmMarketRiskRate> rates{frames};
    FormControl<&TKeyToListTestForm::frmMOEXCommissionClasses1> exchange{frames};
    FormControl<&TKeyToListTestForm::frmGlobalPositionPriceCurrency> prices{frames};
    TOwnedList<TBoardTag> tags;
};

// ------------------------------------------------------ market-risk rates

TEST_F(KeyToListTest, TheRateGridReplacesTheListOnlyWhenEveryRowPasses)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        std::vector<const char*> messages; // none: passes
        const char* list;                  // the bound list afterwards
        // Cell the cursor must stand on after a refusal; not read for a passing case.
        int col;
        int row;
    };
    // The list bound before each case. Level 5 is in none of the grids below, so a list replaced
    // even in part would no longer read 5=C2.
    const char* const kept = "5=C2";
    // 255 passes and 256 does not, so the cursor goes to row 2. Levels that are no integers are
    // told one by one and the cursor ends on the last, row 3. "007" and "7" are both level 7, so
    // the second row is a repeat. Classes are matched without case but told as typed: "eqbr,c1"
    // repeats C1 from row 1 and the message says c1. In the passing case 9 comes before 10, which
    // text order would reverse, and "C2,C1,c2" shrinks to C1, C2.
    const Case cases[] = {
        {"a level above the range",
         {{"255", "C1"}, {"256", "C2"}},
         {"Неверное значение:  256 (значение должно быть в диапазоне от 0 до 255)!"},
         kept,
         0,
         2},
        {"every level that is no integer, each told",
         {{"x", "C1"}, {"3", "C2"}, {"1.5", "EQBR"}},
         {"Неверное значение: x", "Неверное значение: 1.5"},
         kept,
         0,
         3},
        {"levels equal as numbers", {{"007", "C1"}, {"7", "C2"}}, {"Дублирование ставки риска: 7"}, kept, 0, 2},
        {"all classes is no class here", {{"1", "<ALL>"}}, {"Недопустимый код класса <ALL>"}, kept, 1, 1},
        {"a cell of commas alone", {{"1", "C1"}, {"2", ",,"}}, {"Не задан список классов"}, kept, 1, 2},
        {"an empty cell", {{"1", " "}}, {"Не задан список классов"}, kept, 1, 1},
        {"a class in two rows", {{"1", "C1, C2"}, {"2", "eqbr,c1"}}, {"Дублирование класса: c1"}, kept, 1, 2},
        {"an unknown class among known ones",
         {{"10", "C2,C1,c2"}, {"9", "EQBR"}, {"0", "c1x"}},
         {"Недопустимый код класса c1x"},
         kept,
         1,
         3},
        {"passing rows, sorted as numbers, each class once",
         {{"10", "C2,C1,c2"}, {"9", "EQBR"}},
         {},
         "9=EQBR 10=C1, C2",
         0,
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        tags.clear();
        AddTag(tags, "5", "C2");
        // The node is the option page the frame selects when it refuses; the case checks this
        // through SelectedNodes below.
        rates->SetDataAndRefill(&tags, Node(1), false);
        vcl::TStringGrid& grid = *rates->strGrdCommissionCurrency;
        // Writes the cells directly. The bound list still holds 5=C2 until ApplyGrid copies the
        // grid over.
        FillRows(grid, c.rows);
        // The recorder keeps what earlier cases selected, so without this a refusal that selects
        // no node would still find the record filled.
        SelectedNodes().clear();
        Expect(c.messages);
        EXPECT_EQ(rates->ApplyGrid(), c.messages.empty());
        EXPECT_EQ(Tags(tags), c.list);
        if (c.messages.empty())
        {
            // On success the grid is written again from the new list, so the person sees the
            // sorted and cleaned rows and not the ones typed.
            EXPECT_EQ(Rows(grid),
                      (std::vector<std::string>{Cp1251("[Уровень ставки|Список классов]"), "9|EQBR", "10|C1, C2"}));
            continue;
        }
        EXPECT_EQ(grid.Col(), c.col);
        EXPECT_EQ(grid.Row(), c.row);
        // The refused cell is left open for editing, so the person can correct it at once.
        EXPECT_TRUE(grid.EditorMode());
        EXPECT_FALSE(SelectedNodes().empty());
    }
    // The levels equal as numbers were written back plain.
    tags.clear();
    // Bound without a node and with an empty list, as the concern here is the cell text alone.
    rates->SetDataAndRefill(&tags, nullptr, false);
    FillRows(*rates->strGrdCommissionCurrency, {{"007", "C1"}, {"7", "C2"}});
    Expect({"Дублирование ставки риска: 7"});
    EXPECT_FALSE(rates->ApplyGrid());
    // A refusal protects the list but not the cell text: the check had already turned "007" into
    // "7" before it met the repeat on row 2.
    EXPECT_EQ(rates->strGrdCommissionCurrency->Cells(0, 1), "7");
}

TEST_F(KeyToListTest, TheEnglishBuildTellsTheSameInItsOwnWords)
{
    // The language is chosen before the bind, so the caption and titles the frame shows afterwards
    // are the English ones.
    UseLanguage(kEnglish);
    rates->SetDataAndRefill(&tags, Node(1), false);
    EXPECT_EQ(rates->lblRiskRateCaption->Caption(), "Market risk rate level by classes");
    vcl::TStringGrid& grid = *rates->strGrdCommissionCurrency;
    FillRows(grid, {{"256", "C1"}});
    // The range message has two blanks after the colon, as in the Russian text, whereas the one
    // for a level that is no integer has one. The texts are compared as they stand.
    ExpectMessageBox(IDOK, "", "Invalid value:  256 (value must be in the range 0 to 255)!");
    EXPECT_FALSE(rates->ApplyGrid());
    // "07" in row 1 and "7" in row 2 are the same level, and the message names it in its plain
    // form.
    FillRows(grid, {{"07", "C1"}, {"7", "C2"}});
    ExpectMessageBox(IDOK, "", "Risk rate level 7 is duplicated");
    EXPECT_FALSE(rates->ApplyGrid());
    FillRows(grid, {{"7", "C1"}});
    EXPECT_TRUE(rates->ApplyGrid());
    EXPECT_EQ(Rows(grid).front(), "[Risk rate level|List of classes]");
    exchange->SetDataAndRefill(&tags, Node(2), false);
    EXPECT_EQ(Rows(*exchange->strGrdClasses).front(), "[MOEX Class|Classes]");
}

TEST_F(KeyToListTest, AddingALevelAsksForItAndATakenLevelIsOnlySelected)
{
    AddTag(tags, "7", "C1");
    rates->SetDataAndRefill(&tags, Node(1), false);
    EXPECT_EQ(rates->lblRiskRateCaption->Caption(), Cp1251("Уровень ставки рыночного риска по классам"));
    vcl::TStringGrid& grid = *rates->strGrdCommissionCurrency;
    // Calls the click handler directly and answers the prompt it opens with the typed text.
    auto add = [&](const char* typed)
    { AnswerPrompt([&] { rates->bBtnCommissionCurrencyAddClick(rates->bBtnCommissionCurrencyAdd); }, typed); };
    ExpectMessageBox(IDOK, "", Cp1251("Дублирование ставки риска: 7"));
    // "007" is read as the number 7 before the search, so it finds the existing level. The grid
    // stays at two rows, the titles and level 7, and that row is selected.
    add("007");
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Row(), 1);
    add("12");
    // The new level stands above 7 although 12 is the larger number. Number order comes when the
    // grid passes, as the list at the end of this case shows.
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Уровень ставки|Список классов]"), "12|", "7|C1"}));
    // The cursor goes to the class cell, the part of the new row still to be filled in.
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_TRUE(grid.EditorMode());
    // The new row has no classes yet: leaving is refused, the list kept.
    ExpectMessageBox(IDOK, "", Cp1251("Не задан список классов"));
    // Runs the exit check directly, with no focus change. Level 12 has no classes yet, so the list
    // must still read 7=C1.
    rates->FrameExit(rates);
    EXPECT_EQ(Tags(tags), "7=C1");
    // Row 1 is level 12; with a class in place the same exit passes and both levels are stored.
    grid.SetCells(1, 1, "C2");
    rates->FrameExit(rates);
    EXPECT_EQ(Tags(tags), "7=C1 12=C2");
}

TEST_F(KeyToListTest, DeletingALevelAsksAndTheListChangesWhenTheGridPasses)
{
    AddTag(tags, "3", "C1");
    AddTag(tags, "4", "C2");
    rates->SetDataAndRefill(&tags, Node(1), false);
    vcl::TStringGrid& grid = *rates->strGrdCommissionCurrency;
    // Row 2 is level 4, the level the question must name.
    grid.FocusCell(0, 2);
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить уровень ставок риска 4?"));
    rates->bBtnCommissionCurrencyDelClick(rates->bBtnCommissionCurrencyDel);
    // Three rows are the titles and two levels: No leaves the grid untouched.
    EXPECT_EQ(grid.RowCount(), 3);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить уровень ставок риска 4?"));
    rates->bBtnCommissionCurrencyDelClick(rates->bBtnCommissionCurrencyDel);
    EXPECT_EQ(grid.RowCount(), 2);
    // The delete has removed the row from the grid alone. The bound list keeps level 4 until
    // ApplyGrid succeeds.
    EXPECT_EQ(Tags(tags), "3=C1 4=C2");
    EXPECT_TRUE(rates->ApplyGrid());
    EXPECT_EQ(Tags(tags), "3=C1");
    // Without a list the grid is left as it is and everything passes.
    rates->SetDataAndRefill(nullptr, nullptr, false);
    // Binding null does not clear the rows of the former list, and ApplyGrid then has nothing to
    // write to and returns true.
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Уровень ставки|Список классов]"), "3|C1"}));
    EXPECT_TRUE(rates->ApplyGrid());
}

// ---------------------------------------------- exchange commission classes

TEST_F(KeyToListTest, TheExchangeClassesGridTellsEveryUnknownClassAndRepeats)
{
    // Carries no cursor position, unlike the rate cases: here the messages and the list afterwards
    // are compared.
    struct Case
    {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        std::vector<const char*> messages;
        const char* list;
    };
    // Class cells are checked before the exchange codes, so the row ZZ with <ALL> gives one
    // message, about <ALL>. With good class cells, each unknown exchange code is told: ZZ, then
    // YY. A class may belong to one exchange class only, so c2 under EQBR repeats the C2 under C1.
    // An exchange class may list itself, as C2=C2, EQBR shows.
    const Case cases[] = {
        {"two unknown exchange classes",
         {{"ZZ", "C1"}, {"C2", "EQBR"}, {"YY", "C2"}},
         {"Недопустимый код класса ZZ", "Недопустимый код класса YY"},
         "C1=C2"},
        {"a class cell fails first", {{"ZZ", "<ALL>"}}, {"Недопустимый код класса <ALL>"}, "C1=C2"},
        {"a repeated exchange class", {{"C1", "C2"}, {"C1", "EQBR"}}, {"Дублирование класса МБ: C1"}, "C1=C2"},
        {"a class under two exchange classes", {{"C1", "C2"}, {"EQBR", "c2"}}, {"Дублирование класса: c2"}, "C1=C2"},
        {"commas alone", {{"C1", ","}}, {"Не задан список классов"}, "C1=C2"},
        {"passing rows in byte order", {{"EQBR", "C1"}, {"C2", "C2, EQBR"}}, {}, "C2=C2, EQBR EQBR=C1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        tags.clear();
        // Bound afresh for each case as C1=C2, which the refused cases must leave as it is.
        AddTag(tags, "C1", "C2");
        exchange->SetDataAndRefill(&tags, Node(2), false);
        FillRows(*exchange->strGrdClasses, c.rows);
        Expect(c.messages);
        EXPECT_EQ(exchange->ApplyGrid(), c.messages.empty());
        EXPECT_EQ(Tags(tags), c.list);
    }
}

TEST_F(KeyToListTest, AfterAddTheListTitleReadsListOfClassesUntilTheGridIsWrittenAgain)
{
    AddTag(tags, "C1", "EQBR");
    exchange->SetDataAndRefill(&tags, Node(2), false);
    vcl::TStringGrid& grid = *exchange->strGrdClasses;
    EXPECT_EQ(Rows(grid).front(), Cp1251("[Класс МБ|Классы]"));
    // Stands for the class the person picks: the host hands this code to the frame when Add asks
    // for one.
    host->classChoice = "C1";
    ExpectMessageBox(IDOK, "", Cp1251("Дублирование класса МБ: C1"));
    exchange->bBtnAddClick(exchange->bBtnAdd);
    // A taken class adds no row; the count stays at the titles and C1.
    EXPECT_EQ(grid.RowCount(), 2);
    host->classChoice = "C2";
    exchange->bBtnAddClick(exchange->bBtnAdd);
    // Adding puts another title over the second column. It lasts until a passing grid is written
    // again, which the Leave below brings about.
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Класс МБ|Список классов]"), "C1|EQBR", "C2|"}));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    // The class cell raises typed letters to upper case as they arrive, so the editor shows C2
    // before anything is stored.
    Type(grid, "c2");
    EXPECT_EQ(EditorText(grid), "C2");
    Leave();
    // Leaving runs the exit check, which passes and replaces the list in one go.
    EXPECT_EQ(Tags(tags), "C1=EQBR C2=C2");
    EXPECT_EQ(Rows(grid).front(), Cp1251("[Класс МБ|Классы]"));
    // Deleting asks with the class named.
    exchange->strGrdClasses->FocusCell(0, 1);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный класс? (C1)"));
    // As with the rate levels, the row goes first and the list follows when ApplyGrid passes.
    exchange->bBtnDelClick(exchange->bBtnDel);
    EXPECT_TRUE(exchange->ApplyGrid());
    EXPECT_EQ(Tags(tags), "C2=C2");
}

// ------------------------------------------------ position price currency

class PositionPriceTest : public KeyToListTest
{
protected:
    // Appends the record as given, unsorted and with the instruments' case kept, so callers list
    // the currencies in the order the rows should have.
    void Currency(const char* code, std::vector<const char*> instruments)
    {
        auto item = std::make_unique<TDEPositionPriceCurrencyItem>();
        item->currency = code;
        for (const char* instrument : instruments)
            item->instruments.Add(instrument);
        list.push_back(std::move(item));
    }
    // Joins instruments with bare commas and records with blanks. "EUR= USD=A1" reads as EUR
    // without instruments followed by USD with A1.
    std::string Items() const
    {
        return ListedText(list,
                          [](const auto& item) -> std::string
                          { return item.currency + "=" + JoinedList(item.instruments, ","); });
    }
    TPositionPriceCurrencyList list;
};

TEST_F(PositionPriceTest, LeavingTellsAnInstrumentUnderTwoCurrenciesWithCaseCounting)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, std::vector<const char*>>> items;
        const char* message; // null: passes
        int col;
        int row;
    };
    // SU2 stands under RUB on row 2 and USD on row 3, and it is the later row that is told. su1
    // and SU1 are different instruments and pass. A currency without instruments is refused in
    // column 1, a repeated currency in column 0.
    const Case cases[] = {
        {"one instrument under two currencies",
         {{"EUR", {"A1"}}, {"RUB", {"SU2"}}, {"USD", {"SU1", "SU2"}}},
         "Дублирование инструмента: SU2",
         1,
         3},
        {"codes that differ in case", {{"EUR", {"su1"}}, {"USD", {"SU1"}}}, nullptr, 0, 0},
        {"a currency without instruments", {{"EUR", {"A1"}}, {"USD", {}}}, "Не задан список инструментов", 1, 2},
        {"a repeated currency", {{"USD", {"A1"}}, {"USD", {"A2"}}}, "Дублирование валюты: USD", 0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        list.clear();
        for (const auto& [code, instruments] : c.items)
            Currency(code, instruments);
        prices->SetDataAndRefill(&list, Node(3));
        // The exit check runs on leaving the frame, so the focus must first be inside it and the
        // pending messages handled.
        prices->strGrdInstruments->SetFocus();
        win32ui::testing::PumpMessages();
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        Leave();
        // A passing case is done here: no message was queued for it, and its column and row are
        // fillers.
        if (c.message == nullptr)
            continue;
        EXPECT_EQ(prices->strGrdInstruments->Col(), c.col);
        EXPECT_EQ(prices->strGrdInstruments->Row(), c.row);
        EXPECT_TRUE(prices->strGrdInstruments->EditorMode());
    }
}

// The order of the checks decides which row is blamed. Y1 stands on rows 2 and 3; a walk from the
// top would stop at row 3, but the record being left, on row 2, is looked at first.
TEST_F(PositionPriceTest, TheCurrentRecordIsCheckedBeforeTheOthersWhenItsRowIsLeft)
{
    Currency("EUR", {"X1"});
    Currency("RUB", {"Y1"});
    Currency("USD", {"Y1"});
    prices->SetDataAndRefill(&list, Node(3));
    vcl::TStringGrid& grid = *prices->strGrdInstruments;
    // The first repeat met in order is on row 3; from row 2 its own
    // repeat is told on row 2.
    Edit(grid, 1, 2);
    ExpectMessageBox(IDOK, "", Cp1251("Дублирование инструмента: Y1"));
    // The move to row 1 is refused, so the cursor stays on row 2 with its editor open.
    grid.FocusCell(1, 1);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_TRUE(grid.EditorMode());
}

TEST_F(PositionPriceTest, EditsAreStoredAtOnceAndAddAndDeleteKeepTheListSorted)
{
    Currency("USD", {"A1"});
    prices->SetDataAndRefill(&list, Node(3));
    vcl::TStringGrid& grid = *prices->strGrdInstruments;
    auto add = [&](const char* typed)
    { AnswerPrompt([&] { prices->bBtnInstrumentsAddClick(prices->bBtnInstrumentsAdd); }, typed); };
    ExpectMessageBox(IDOK, "", Cp1251("Дублирование валюты: USD"));
    // The typed code is raised to upper case before the search, so usd finds USD and nothing is
    // added.
    add("usd");
    EXPECT_EQ(list.size(), 1u);
    // A new currency without instruments blocks the next Add.
    add("EUR");
    // EUR is in the list at once, ahead of USD, although it has no instruments yet. This frame
    // does not hold changes back until the grid passes.
    EXPECT_EQ(Items(), "EUR= USD=A1");
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_TRUE(grid.EditorMode());
    ExpectMessageBox(IDOK, "", Cp1251("Не задан список инструментов"));
    // Clicked without answering a prompt: the unfinished EUR record is refused before a code is
    // asked for.
    prices->bBtnInstrumentsAddClick(prices->bBtnInstrumentsAdd);
    EXPECT_EQ(list.size(), 2u);
    // Typed instruments are split at commas, blanks and empty entries
    // dropped, letter case kept.
    Type(grid, " b2, ,a1x,");
    // The list already holds the typed text while the cell is still being edited. " b2, ,a1x,"
    // gives b2 and a1x, which are then sorted.
    EXPECT_EQ(Items(), "EUR=a1x,b2 USD=A1");
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный элемент? (EUR)"));
    prices->bBtnInstrumentsDelClick(prices->bBtnInstrumentsDel);
    // The delete reaches the list right after the Yes, with no ApplyGrid in between as the rate
    // and exchange frames need.
    EXPECT_EQ(Items(), "USD=A1");
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Валюта|Инструменты]"), "USD|A1"}));
    EXPECT_EQ(grid.Row(), 1);
    // Keys typed into a currency cell do nothing.
    grid.FocusCell(0, 1);
    // The currency column is changed by Add and Delete, not by typing, so the key neither alters
    // USD nor opens an editor.
    Type(grid, "x");
    EXPECT_EQ(grid.Cells(0, 1), "USD");
    EXPECT_FALSE(grid.EditorMode());
}

} // namespace
} // namespace scrivel::testing
