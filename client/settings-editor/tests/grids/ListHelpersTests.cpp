/*
 * Checks the helpers that fill string grids from lists of records, along with neighbouring helpers
 * for lists, codes, templates and tab sheets. The grid tests put the grid into a deliberately
 * stale state, call a filler and read the cells, row counts and selection back. Titles follow the
 * language set by SetBuildLanguage at the moment of the fill, so a test that switches language
 * must fill again before it compares. Expected Russian texts go through Cp1251, because the cells
 * are compared in that encoding. Null and empty lists are tried beside filled ones, since callers
 * may pass either.
 */
#include <memory>

#include "ShownGridFixture.h"
#include "grids/ListHelpers.h"
#include "model/Indexes.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class ListHelperTest : public ShownGridTest
{
protected:
    // The base set-up runs first, and form is used only after MakeGridForm.
    void SetUp() override
    {
        ShownGridTest::SetUp();
        MakeGridForm(5, 280);
        form->Show();
    }
    // Joins the cells of one row with a bar before each column but the first. Empty cells
    // therefore stay visible: "TQTF||0|60|0" has an empty second cell. The column count is part of
    // the result as well, so four columns always give three bars.
    std::string Row(int row) const
    {
        std::string text;
        for (int col = 0; col < grid->ColCount(); ++col)
        {
            text += (col ? "|" : "") + grid->Cells(col, row);
        }
        return text;
    }

};

TEST_F(ListHelperTest, ClassTwoValuesShowThePlaceholderAloneWithoutRecords)
{
    TClassGridFrame frame{grid, ""};
    grid->SetColCount(4);
    // A leftover in a column the placeholder does not use; the expected three empty cells show
    // that the filler clears the rest of the row.
    grid->SetCells(1, 0, "old");
    FillClassTwoValuesFrame(frame, nullptr);
    EXPECT_EQ(grid->RowCount(), 1);
    // A VCL grid needs at least one row that is not fixed, so a lone placeholder row cannot be a
    // title row.
    EXPECT_EQ(grid->FixedRows(), 0);
    EXPECT_EQ(Row(0), Cp1251("<нет классов>|||"));

    TOwnedList<TRestOrdVolumeByAvgTurnover> list;
    FillClassTwoValuesFrame(frame, &list);
    EXPECT_EQ(Row(0), Cp1251("<нет классов>|||"));
    list.push_back(std::make_unique<TRestOrdVolumeByAvgTurnover>());
    list.back()->classes.Add("TQBR");
    list.back()->classes.Add("TQTF");
    // Only the first value is set. The other percentage keeps its default and is expected as an
    // empty cell, not as a zero.
    list.back()->first = 12.5;
    list.back()->code = "EQBR";
    SetBuildLanguage(kEnglish);
    FillClassTwoValuesFrame(frame, &list);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(Row(0), "Limit class|Limit, %|Alarm, %|Val. class");
    EXPECT_EQ(Row(1), "TQBR,TQTF|12.5||EQBR");
    SetBuildLanguage(kRussian);
    FillClassTwoValuesFrame(frame, &list);
    EXPECT_EQ(Row(0), Cp1251("Класс ограничения|Ограничение, %|Предупреждение, %|Класс оценки"));
}

TEST_F(ListHelperTest, InstrumentsGridSelectsTheRecordOrKeepsTheCurrentRowWithinTheList)
{
    TOwnedList<TAllowedSecurity> list;
    for (const char* code : {"GAZP", "LKOH", "SBER"})
    {
        list.push_back(std::make_unique<TAllowedSecurity>());
        list.back()->classCode = code;
    }
    // The grid's state before the fill, the record asked for (null for none) and the row expected
    // to be current afterwards.
    struct Case
    {
        int rowsBefore;
        int currentBefore;
        const TAllowedSecurity* record;
        int selected;
    };
    // Three records plus the title row make four rows, so the last valid index is 3. A current row
    // of 5 is cut back to 3, 2 stays, and 0 moves to 1, the first data row. A given record wins
    // over the old position: with row 5 current, list[0] still selects row 1.
    const Case cases[] = {
        {7, 5, nullptr, 3}, // kept within the three rows
        {7, 2, nullptr, 2},
        {7, 0, nullptr, 1}, // no data row was current
        {7, 5, list[0].get(), 1},
    };
    for (const Case& c : cases)
    {
        // The order matters: the rows must exist before one is fixed or focused. Row 0 can be the
        // current one only while it is not fixed, hence no fixed rows in that case.
        grid->SetRowCount(c.rowsBefore);
        grid->SetFixedRows(c.currentBefore > 0 ? 1 : 0);
        grid->FocusCell(2, c.currentBefore);
        // The in-place editor needs goEditing. It is opened here so that the later check proves
        // the fill closes it.
        grid->SetOptions(grid->Options() | goEditing);
        grid->SetEditorMode(true);
        FillInstrumentsGrid(*grid, &list, c.record);
        EXPECT_EQ(grid->RowCount(), 4);
        EXPECT_EQ(grid->FixedRows(), 1);
        EXPECT_EQ(grid->Cells(0, 0), Cp1251("Инструменты"));
        EXPECT_EQ(grid->Cells(0, 3), "SBER");
        EXPECT_EQ(grid->Row(), c.selected) << c.currentBefore;
        EXPECT_EQ(grid->Col(), 0);
        EXPECT_FALSE(grid->EditorMode());
    }
    // The same filler takes another record type, whose cell text comes from security instead of
    // classCode. With no records only the title row remains, and it becomes the current one.
    TOwnedList<TSecuritySideTermAndClassCodes> none;
    FillInstrumentsGrid(*grid, &none, nullptr);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->Row(), 0);
    TOwnedList<TSecuritySideTermAndClassCodes> sides;
    sides.push_back(std::make_unique<TSecuritySideTermAndClassCodes>());
    sides.back()->security = "SBER";
    FillInstrumentsGrid(*grid, &sides, sides[0].get());
    EXPECT_EQ(grid->Cells(0, 1), "SBER");
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(ListHelperTest, FillersTitleTheirColumnsInBothLanguages)
{
    TOwnedList<TMinOrderQuantityInSetTime> quantities;
    quantities.push_back(std::make_unique<TMinOrderQuantityInSetTime>());
    quantities.back()->classCode = "TQBR";
    quantities.back()->security = "SBER,GAZP";
    quantities.back()->quantity = 10;
    quantities.push_back(std::make_unique<TMinOrderQuantityInSetTime>());
    quantities.back()->classCode = "TQTF";
    quantities.back()->interval = 60;
    // Zero is a real value here and prints as "0", whereas the first record, which never sets
    // interval or count, shows both cells empty.
    quantities.back()->count = 0;
    FillMinOrderQuantityGrid(*grid, &quantities);
    EXPECT_EQ(Row(0), Cp1251("Класс|Инструменты|Количество в заявке|Интервал|Количество заявок"));
    EXPECT_EQ(Row(1), "TQBR|SBER,GAZP|10||");
    EXPECT_EQ(Row(2), "TQTF||0|60|0");
    SetBuildLanguage(kEnglish);
    FillMinOrderQuantityGrid(*grid, nullptr);
    EXPECT_EQ(Row(0), "Class|Securities|Quantity in order|Interval|Orders quantity");
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->FixedRows(), 0);

    grid->SetColCount(2);
    // Fixed on purpose, so that the check for zero fixed columns shows the title helper resetting
    // it.
    grid->SetFixedCols(1);
    SetCreditLagFutPriceTitles(*grid);
    EXPECT_EQ(Row(0), "Instrument|Limiting price");
    EXPECT_EQ(grid->FixedCols(), 0);
    SetBuildLanguage(kRussian);
    SetCreditLagFutPriceTitles(*grid);
    EXPECT_EQ(Row(0), Cp1251("Инструмент|Ограничительная цена"));

    grid->SetColCount(1);
    TStringList lines;
    lines.Add("TQBR");
    lines.Add("TQTF");
    FillStringsGrid(*grid, &lines, "Classes");
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->Cells(0, 2), "TQTF");
    FillStringsGrid(*grid, nullptr, "Classes");
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->Cells(0, 0), "Classes");

    // The column back into a list; nothing happens without one.
    FillStringsGrid(*grid, &lines, "Classes");
    // Starts with an old line to show that the list is replaced, not appended to. The title
    // "Classes" must not come back with the data.
    TStringList back;
    back.Add("old");
    GridColumnToList(*grid, &back);
    EXPECT_EQ(Lines(back), "TQBR|TQTF");
    GridColumnToList(*grid, nullptr);
}

TEST_F(ListHelperTest, TwoColumnGridSelectsTheFirstRowWhenAsked)
{
    grid->SetColCount(2);
    TOwnedList<TBoardTag> pairs;
    pairs.push_back(std::make_unique<TBoardTag>());
    pairs.back()->key = "SBER";
    pairs.back()->value = "SBERP";
    grid->SetRowCount(5);
    grid->FocusCell(1, 4);
    // The titles are passed in reverse of the columns: the last argument heads column 0, which
    // holds key, and the one before it heads column 1, which holds value.
    FillTwoColumnGrid(*grid, &pairs, true, "Analog", "Main");
    EXPECT_EQ(Row(0), "Main|Analog");
    EXPECT_EQ(Row(1), "SBER|SBERP");
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 0);
    // There is no first data row to select without a list, so the request falls back to row 0.
    FillTwoColumnGrid(*grid, nullptr, true, "Analog", "Main");
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->Row(), 0);
}

TEST_F(ListHelperTest, SoftModeNodesAndGroupCodes)
{
    struct Node
    {
        int node;
        int mode;
        int selected;
    };
    // In mode 1 the nodes 19, 24, 27 and 29 map to 31, 32, 33 and 34, while mode 0 leaves 24 as it
    // is. Nodes outside the mapping, including 31, which is itself a result, give 0. Modes 2 and
    // -1 give -1 even for nodes that mode 1 maps.
    for (const Node& c : {Node{24, 1, 32}, Node{24, 0, 24}, Node{19, 1, 31}, Node{27, 1, 33}, Node{29, 1, 34},
                          Node{31, 0, 0}, Node{31, 1, 0}, Node{19, 2, -1}, Node{29, -1, -1}, Node{2, 0, 0}})
    {
        EXPECT_EQ(SoftModeNodeIndex(c.node, c.mode), c.selected) << c.node << " " << c.mode;
    }
    struct Code
    {
        const char* code;
        bool valid;
    };
    // Twelve characters are the longest accepted code; the thirteenth makes it invalid. A hyphen
    // is allowed, but underscore, space, comma, equals sign, carriage return and Cyrillic letters
    // are not.
    for (const Code& c :
         {Code{"", true}, Code{"ABCDEFGHIJKL", true}, Code{"ABCDEFGHIJKLM", false}, Code{"Group-1", true}, Code{"GR_1", false},
          Code{"GR 1", false}, Code{"GR,1", false}, Code{"GR=1", false}, Code{"ГР1", false}, Code{"GR\r", false}})
    {
        EXPECT_EQ(IsValidGroupCode(Cp1251(c.code)), c.valid) << c.code;
    }
}

TEST_F(ListHelperTest, RecordsChangeListsWholeAndInOrder)
{
    TOwnedList<TBoardTag> list;
    list.push_back(std::make_unique<TBoardTag>());
    auto variable = std::make_unique<TOwnedList<TBoardTag>>();
    for (const char* key : {"B", "A"})
    {
        variable->push_back(std::make_unique<TBoardTag>());
        variable->back()->key = key;
    }
    // Remembered before the call to prove that the records themselves move across and are not
    // copied.
    const TBoardTag* second = (*variable)[1].get();
    TakeOverList(list, variable);
    EXPECT_EQ(variable, nullptr);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->key, "B");
    EXPECT_EQ(list[1].get(), second);
    // The first call left variable null, and taking over a null list empties the target.
    TakeOverList(list, variable);
    EXPECT_TRUE(list.empty());
    FreeListItemsNil(list);
    EXPECT_TRUE(list.empty());

    TBoardTag a{"sber", ""};
    TBoardTag b{"SBER", ""};
    // The two keys differ only in case, so the comparison is case-sensitive.
    EXPECT_NE(CompareFirstString(&a, &b), 0);
    EXPECT_EQ(CompareFirstString(&a, &a), 0);

    const auto entry = NewClassListEntry();
    EXPECT_TRUE(entry->classes.Sorted());
    EXPECT_EQ(entry->assetType + entry->side + entry->days, 0);
    auto other = NewClassListEntry();
    EXPECT_EQ(CompareClassListEntries(entry.get(), other.get()), 0);
    other->days = 1;
    EXPECT_LT(CompareClassListEntries(entry.get(), other.get()), 0);
    // Classes weigh more than days: entry now sorts after other although its days are 0 against 1.
    entry->classes.Add("TQBR");
    EXPECT_GT(CompareClassListEntries(entry.get(), other.get()), 0);
}

TEST_F(ListHelperTest, EntriesByClassesAndInstrumentsIgnoreCase)
{
    TOwnedList<TRestOrdVolumeByAvgTurnover> list;
    list.push_back(std::make_unique<TRestOrdVolumeByAvgTurnover>());
    list.back()->classes.Add("TQBR");
    list.back()->instruments.Add("SBER");
    list.push_back(std::make_unique<TRestOrdVolumeByAvgTurnover>());
    list.back()->classes.Add("TQBR");
    list.back()->classes.Add("TQTF");
    list.back()->instruments.Add("<ALL>");
    EXPECT_EQ(FindEntryByClassesAndText(list, "tqbr", "sber"), list[0].get());
    EXPECT_EQ(FindEntryByClassesAndText(list, "TQBR,TQTF", "<all>"), list[1].get());
    EXPECT_EQ(FindEntryByClassesAndText(list, "TQBR", "GAZP"), nullptr);
    // The classes are matched as one whole text, so the same two in another order find nothing.
    EXPECT_EQ(FindEntryByClassesAndText(list, "TQTF,TQBR", "<ALL>"), nullptr);
    TOwnedList<TRestOrdVolumeByAvgTurnover> empty;
    empty.push_back(std::make_unique<TRestOrdVolumeByAvgTurnover>());
    EXPECT_EQ(FindEntryByClassesAndText(empty, "", ""), nullptr);
}

TEST_F(ListHelperTest, NamesOfTheListsHoldingAValue)
{
    TOwnedList<TCodeList> tags;
    for (const auto& [code, classes] :
         {std::pair{"T1", "TQBR,TQTF"}, std::pair{"T2", "SPBFUT"}, std::pair{"T3", "TQBR"}})
    {
        tags.push_back(std::make_unique<TCodeList>());
        tags.back()->code = code;
        tags.back()->list.SetCommaText(classes);
    }
    // One pair of quotes encloses the whole joined result, not each name; without a match the
    // quotes alone remain.
    EXPECT_EQ(ListNamesContaining(tags, "TQBR"), "\"T1, T3\"");
    EXPECT_EQ(ListNamesContaining(tags, "SPBFUT"), "\"T2\"");
    EXPECT_EQ(ListNamesContaining(tags, "EQBR"), "\"\"");
}

TEST_F(ListHelperTest, ClientsLeaveBothTemplatesOfExactlyThatCode)
{
    TOptDealer dealer;
    dealer.FastTemplateGeneral = std::make_unique<TFastDEClientGeneral>(17);
    dealer.FastTemplateComisScale = std::make_unique<TFastDEClientComisScale>(17);
    // Codes that differ only in case are separate templates, and just the one spelled exactly like
    // the argument may lose clients.
    for (const char* code : {"TPL", "tpl"})
    {
        TDEClient* general = NewGeneralClient();
        general->Code = code;
        general->Clients = std::make_unique<TStringList>();
        general->Clients->SetCommaText("C1,C2,C3");
        dealer.FastTemplateGeneral->Add(general);
        auto* scale = new TClientCommissionScale();
        scale->code = code;
        scale->clients.SetCommaText("C1,C2,C3");
        dealer.FastTemplateComisScale->AddSorted(scale);
    }
    TStringList removed;
    // C9 is in neither template and must be passed over, while C1 and C3 go and C2 stays.
    removed.SetCommaText("C1,C3,C9");
    RemoveClientsFromTemplate(dealer, "TPL", removed);
    EXPECT_EQ(Lines(*dealer.FastTemplateGeneral->FindByCode("TPL")->Clients), "C2");
    EXPECT_EQ(Lines(dealer.FastTemplateComisScale->FindByCode("TPL")->clients), "C2");
    EXPECT_EQ(Lines(*dealer.FastTemplateGeneral->FindByCode("tpl")->Clients), "C1|C2|C3");
    EXPECT_EQ(Lines(dealer.FastTemplateComisScale->FindByCode("tpl")->clients), "C1|C2|C3");
    // An unknown code has no template to change; the call only has to return.
    RemoveClientsFromTemplate(dealer, "NONE", removed);
}

TEST_F(ListHelperTest, HiddenTabSheetsGreyTheirControls)
{
    auto* pages = new TPageControl(form.get());
    pages->SetParent(form.get());
    pages->SetBounds(0, 0, 300, 200);
    auto* sheet = new TTabSheet(form.get());
    sheet->SetPageControl(pages);
    auto* edit = new TEdit(form.get());
    // The edit has to be a child of the sheet, because ShowTabSheet receives only the sheet and
    // reaches the edit through it.
    edit->SetParent(sheet);
    ShowTabSheet(*sheet, false);
    EXPECT_FALSE(sheet->TabVisible());
    EXPECT_FALSE(edit->Enabled());
    ShowTabSheet(*sheet, true);
    EXPECT_TRUE(sheet->TabVisible());
    EXPECT_TRUE(edit->Enabled());
}

} // namespace
} // namespace scrivel::testing
