// The class-and-value tables: what the fill shows, Add through the host's
// class picker, the re-sort as the selection leaves a row, Delete, and the
// exit checks that rebuild the bound list from the grid.
#include <gtest/gtest.h>

#include "../GridFrameFixture.h"
#include "../commission/CommissionFramesFixture.h"
#include "RecordLists.h"
#include "frames/FrameChecks.h"

namespace scrivel::testing
{
namespace
{

// A line of a class, its value and its currency.
using Line = std::tuple<const char*, double, const char*>;

TOwnedList<TClassValueLine> Lines(std::initializer_list<Line> lines)
{
    return RecordsOf<TClassValueLine>(lines, &TClassValueLine::classes, &TClassValueLine::value,
                                      &TClassValueLine::code);
}

std::string Listed(const TOwnedList<TClassValueLine>& list)
{
    return ListedText(list,
                      [](const TClassValueLine& r) -> std::string {
                          return r.classes.str() + "=" + vcl::FloatToStr(r.value) +
                                 (r.code.str().empty() ? "" : "/" + r.code.str());
                      });
}

class ClassValueTest : public CommissionFramesTest
{
protected:
    vcl::TTreeView* Tree() const { return TformDealerEdit::Instance()->treeOptions; }

    FormControl<&TCommissionFramesTestForm::frmClientMarketOrderPercentByClasses> value{frames};
    FormControl<&TCommissionFramesTestForm::frmClientMinOrderVolume> curr{frames};
};

TEST_F(ClassValueTest, TheFillShowsValuesByTypeAndTitlesTheColumns)
{
    const auto list = Lines({{"C2", -1, ""}, {"C1", 5, ""}});
    struct Case
    {
        int type;
        std::vector<std::string> rows;
        bool integers;
    };
    const Case cases[] = {
        {0, {Cp1251("[Классы|Мин. кол-во]"), "C2|-1", "C1|5"}, false},
        {1, {Cp1251("[Классы|Мин. кол-во]"), "C2|-1", "C1|5"}, true},
        {2, {Cp1251("[Классы|Мин. кол-во]"), "C2|", "C1|5"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        value->Fill(&list, c.type, Cp1251("Мин. кол-во"));
        EXPECT_EQ(Rows(*value->strClasses), c.rows);
        EXPECT_EQ(value->IntegerValues, c.integers);
        EXPECT_EQ(value->strClasses->FixedCols(), 1);
    }
    value->Fill(nullptr, 0, Cp1251("Мин. кол-во"));
    EXPECT_EQ(Rows(*value->strClasses), std::vector<std::string>{Cp1251("(<нет классов>|Мин. кол-во)")});

    // The currency form titles its columns as Add does; the given title
    // stays the frame's value title.
    curr->Fill(&list, 1, Cp1251("Мин. объем"));
    EXPECT_EQ(Rows(*curr->strClasses), (std::vector<std::string>{Cp1251("[Класс|Объем|Валюта]"), "C2|-1|", "C1|5|"}));
    EXPECT_EQ(curr->ValueTitle, Cp1251("Мин. объем"));
    curr->Fill(nullptr, 1, Cp1251("Мин. объем"));
    EXPECT_EQ(Rows(*curr->strClasses), std::vector<std::string>{Cp1251("(<нет классов>|Объем|Валюта)")});
}

TEST_F(ClassValueTest, AddingAListedClassSelectsItsRowButTheCurrencyFormAddsASecondRow)
{
    const auto list = Lines({{"C1", 1, "USD"}, {"EQBR", 2, ""}});
    value->Fill(&list, 0, Cp1251("% доп. резерв."));
    host->classChoice = "eqbr";
    value->bBtnClassCodeAddClick(value->bBtnClassCodeAdd);
    EXPECT_EQ(value->strClasses->RowCount(), 3);
    EXPECT_EQ(value->strClasses->Row(), 2);
    host->classChoice = "C2";
    value->bBtnClassCodeAddClick(value->bBtnClassCodeAdd);
    EXPECT_EQ(Rows(*value->strClasses),
              (std::vector<std::string>{Cp1251("[Класс|% доп. резерв.]"), "C1|1", "C2|0", "EQBR|2"}));
    EXPECT_EQ(value->strClasses->Row(), 2);
    EXPECT_EQ(EditorText(*value->strClasses), "0");

    curr->Fill(&list, 1, Cp1251("Мин. объем"));
    host->classChoice = "C1";
    curr->bBtnClassCodeAddClick(curr->bBtnClassCodeAdd);
    EXPECT_EQ(Rows(*curr->strClasses),
              (std::vector<std::string>{Cp1251("[Класс|Объем|Валюта]"), "C1|1|USD", "C1|0|", "EQBR|2|"}));
    EXPECT_EQ(curr->strClasses->Row(), 2);
    EXPECT_EQ(curr->strClasses->Col(), 1);
}

TEST_F(ClassValueTest, LeavingTheLastRowAfterAnEditResortsAndKeepsTheEditedRowSelected)
{
    // Rows added to an empty grid have no fixed column: a class is typed
    // into the last row, then its value; Enter leaves the row.
    const auto none = Lines({});
    value->Fill(&none, 0, "%");
    vcl::TStringGrid& grid = *value->strClasses;
    for (const char* code : {"C2", "C1"})
    {
        host->classChoice = code;
        value->bBtnClassCodeAddClick(value->bBtnClassCodeAdd);
    }
    ASSERT_EQ(grid.FixedCols(), 0);
    Put(grid, 0, 2, "A1");
    Press(grid, VK_RETURN);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 2);
    Type(grid, "7");
    Press(grid, VK_RETURN);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Класс|%]"), "A1|7", "C1|0"}));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 0);

    // Filled rows that stand out of order are sorted when a row is left,
    // the target following its row; as numbers, a code that is no number
    // goes last.
    const auto numbers = Lines({{"X", 1, ""}, {"10", 2, ""}, {"9", 3, ""}});
    value->Fill(&numbers, 0, "%");
    value->SortByText = false;
    Select(grid, 1, 3);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Классы|%]"), "9|3", "10|2", "X|1"}));
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(ClassValueTest, AValueThatIsNoNumberKeepsTheSelection)
{
    const auto list = Lines({{"C1", 1, ""}, {"C2", 2, ""}});
    value->Fill(&list, 0, "%");
    vcl::TStringGrid& grid = *value->strClasses;
    Put(grid, 1, 1, "1e99");
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение процента: 1e99"));
    Select(grid, 1, 2);
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(ClassValueTest, KeysInTheValueColumnFollowTheFillType)
{
    const auto list = Lines({{"C1", 1, ""}});
    struct Case
    {
        int type;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {{0, "1.5x", "1.5"}, {1, "1.5x", "15"}, {2, "-3", "3"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        value->Fill(&list, c.type, "%");
        vcl::TStringGrid& grid = *value->strClasses;
        Put(grid, 1, 1, "");
        Type(grid, c.typed);
        EXPECT_EQ(EditorText(grid), c.stored);
    }
    // Escape gives the cell back the value it held when the editor opened.
    vcl::TStringGrid& grid = *value->strClasses;
    Press(grid, VK_ESCAPE);
    EXPECT_EQ(EditorText(grid), "<closed>");
    EXPECT_EQ(grid.Cells(1, 1), "1");
}

TEST_F(ClassValueTest, TheCurrencyFormWalksItsColumnsWithEnterAndEscapeGivesTheCellBack)
{
    const auto list = Lines({{"C1", 1, "USD"}, {"C2", 2, "EUR"}});
    curr->Fill(&list, 0, "V");
    vcl::TStringGrid& grid = *curr->strClasses;
    Put(grid, 1, 1, "5");
    Press(grid, VK_RETURN);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 1);
    Put(grid, 2, 1, "RUB");
    Press(grid, VK_ESCAPE);
    EXPECT_EQ(grid.Cells(2, 1), "USD");
    Press(grid, VK_RETURN);
    // From the currency to the value of the next row (the class is fixed).
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 2);
    Put(grid, 1, 2, "7");
    Press(grid, VK_ESCAPE);
    EXPECT_EQ(grid.Cells(1, 2), "2");
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Класс|Объем|Валюта]"), "C1|5|USD", "C2|2|EUR"}));
}

TEST_F(ClassValueTest, DeletingTheOnlyRowShowsNoClasses)
{
    const auto list = Lines({{"C1", 1, ""}});
    for (TClassValueFrame* frame : std::initializer_list<TClassValueFrame*>{value, curr})
    {
        if (frame == value)
            value->Fill(&list, 0, "%");
        else
            curr->Fill(&list, 0, "V");
        vcl::TStringGrid& grid = *frame->strClasses;
        Select(grid, 1, 1);
        ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный класс?"));
        frame->bBtnClassCodeDelClick(frame->bBtnClassCodeDel);
        const std::string empties = frame == value ? "|" : "||";
        EXPECT_EQ(Rows(grid), std::vector<std::string>{"(" + Cp1251("<нет классов>") + empties + ")"});
    }
}

TEST_F(ClassValueTest, TheExitCheckRebuildsTheListOnlyWhenEveryRowPasses)
{
    struct Case
    {
        const char* name;
        int type;
        bool repeats;
        std::vector<std::pair<const char*, const char*>> cells;
        const char* message; // empty: passes
        const char* list;    // the bound list after the check
        int row;             // the row the user is taken to on a failure
    };
    const Case cases[] = {
        {"sorted by class", 0, true, {{"C2", "3"}, {"C1", "5"}}, "", "C1=5 C2=3", 0},
        {"an empty value is not set where negatives show empty",
         2,
         true,
         {{"C1", ""}, {"C2", "4"}},
         "",
         "C1=-1 C2=4",
         0},
        {"an empty value is refused elsewhere", 0, true, {{"C1", ""}}, "Неверное значение процента: ", "OLD=1", 1},
        {"an unknown class", 0, true, {{"C1", "1"}, {"ZZ", "2"}}, "Кода ZZ не существует", "OLD=1", 2},
        {"a repeated class", 0, true, {{"C1", "1"}, {"C1", "2"}}, "Повторение значения: C1", "OLD=1", 2},
        {"repeats allowed", 0, false, {{"C1", "1"}, {"C1", "2"}}, "", "C1=1 C1=2", 0},
        {"a blank class is skipped", 0, true, {{"C1", "1"}, {" ", ""}}, "", "C1=1", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto list = Lines({{"OLD", 1, ""}});
        value->Fill(&list, c.type, "%");
        vcl::TStringGrid& grid = *value->strClasses;
        grid.SetRowCount(static_cast<int>(c.cells.size()) + 1);
        for (std::size_t i = 0; i < c.cells.size(); ++i)
        {
            grid.SetCells(0, static_cast<int>(i) + 1, c.cells[i].first);
            grid.SetCells(1, static_cast<int>(i) + 1, c.cells[i].second);
        }
        SelectedNodes().clear();
        const bool fails = *c.message != '\0';
        if (fails)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        EXPECT_EQ(ClassValueFrameCheck(*value, list, Tree(), 1, c.repeats, c.type), !fails);
        EXPECT_EQ(Listed(list), c.list);
        if (fails)
        {
            EXPECT_EQ(grid.Row(), c.row);
            EXPECT_EQ(grid.Col(), 1);
            EXPECT_EQ(SelectedNodes(), std::vector<int>{1});
            EXPECT_TRUE(grid.EditorMode());
        }
    }
    // A passing check refills the grid from the list, negatives empty in
    // mode 2.
    auto list = Lines({});
    value->Fill(&list, 2, Cp1251("Мин. кол-во"));
    value->strClasses->SetRowCount(3);
    value->strClasses->SetCells(0, 1, "EQBR");
    value->strClasses->SetCells(1, 1, "");
    value->strClasses->SetCells(0, 2, "C1");
    value->strClasses->SetCells(1, 2, "3");
    EXPECT_TRUE(ClassValueFrameCheck(*value, list, Tree(), 1, true, 2));
    EXPECT_EQ(Rows(*value->strClasses), (std::vector<std::string>{Cp1251("[Классы|Мин. кол-во]"), "C1|3", "EQBR|"}));
}

TEST_F(ClassValueTest, TheCurrencyCheckKeepsTwelveCharactersOfTheCurrencyAndTheFillTitles)
{
    auto list = Lines({{"OLD", 1, ""}});
    curr->Fill(&list, 1, Cp1251("Мин. объем"));
    vcl::TStringGrid& grid = *curr->strClasses;
    FillRows(grid, {{"C2", "10", " ABCDEFGHIJKLMN"}, {"C1", "20", "USD"}});
    EXPECT_TRUE(ClassValueCurrFrameCheck(*curr, list, Tree(), 1, true));
    EXPECT_EQ(Listed(list), "C1=20/USD C2=10/ABCDEFGHIJKL");
    EXPECT_EQ(Rows(grid),
              (std::vector<std::string>{Cp1251("[Класс|Объем|Валюта]"), "C1|20|USD", "C2|10|ABCDEFGHIJKL"}));

    grid.SetCells(0, 1, "C2");
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: C2"));
    EXPECT_FALSE(ClassValueCurrFrameCheck(*curr, list, Tree(), 1, true));
    EXPECT_EQ(Listed(list), "C1=20/USD C2=10/ABCDEFGHIJKL");
}

// A new frame of the family is one row: here a class, a whole-number limit
// and a currency, laid out by the currency form's rows and added as a
// class, volume and currency.
TEST_F(ClassValueTest, AFrameMadeFromOneRowFollowsItsColumns)
{
    using TMember = TClassValueMember;
    const TMember row{TextId::ClassValueDeleteClass,
                      TMember::TEnter::Across,
                      TMember::TAdder::ClassVolumeCurrency,
                      TMember::TFill::Currency,
                      ClassValueColumns("class/none/none,value/value/percent,currency/code12/code12"),
                      &ClassRows<TfrmTableClassValueAndCurr>};
    auto* frame = new TClassValueFrame(frames.get(), row);
    frame->SetParent(frames.get());
    frame->SetLeft(640);
    frame->SetTop(40);
    win32ui::testing::PumpMessages();

    const auto list = Lines({{"C1", 1, "USD"}, {"C2", 2, "EUR"}});
    frame->Fill(&list, 1, "L");
    vcl::TStringGrid& grid = *frame->strClasses;
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Класс|Объем|Валюта]"), "C1|1|USD", "C2|2|EUR"}));

    // The value column takes whole numbers; Escape gives each cell back
    // what it held.
    Put(grid, 1, 1, "");
    Type(grid, "1.5x");
    EXPECT_EQ(EditorText(grid), "15");
    Press(grid, VK_ESCAPE);
    EXPECT_EQ(grid.Cells(1, 1), "1");
    Press(grid, VK_RETURN);
    EXPECT_EQ(grid.Col(), 2);
    Put(grid, 2, 1, "GBP");
    Press(grid, VK_ESCAPE);
    EXPECT_EQ(grid.Cells(2, 1), "USD");

    // The value column's check keeps the selection on a value that is no
    // number.
    grid.SetCells(1, 1, "x");
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение процента: x"));
    Select(grid, 1, 2);
    EXPECT_EQ(grid.Row(), 1);
    grid.SetCells(1, 1, "5");

    // Add asks the host's picker and titles the columns as the adder does.
    host->classChoice = "EQBR";
    frame->bBtnClassCodeAddClick(frame->bBtnClassCodeAdd);
    EXPECT_EQ(Rows(grid),
              (std::vector<std::string>{Cp1251("[Класс|Объем|Валюта]"), "C1|5|USD", "C2|2|EUR", "EQBR|0|"}));
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 1);

    // Delete asks the row's question.
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данный класс?"));
    frame->bBtnClassCodeDelClick(frame->bBtnClassCodeDel);
    EXPECT_EQ(grid.RowCount(), 4);
}

} // namespace
} // namespace scrivel::testing
