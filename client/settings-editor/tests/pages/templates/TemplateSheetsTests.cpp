// The list sheets of a leverage template on the tests' form: each sheet's
// check when it is left, with its message and the templates' option node
// selected again, and what passes stored in the template's record; the
// saved file read back by the editor's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "TemplatesFixture.h"
#include "PageSteps.h"
#include "dialogs/Dialogs.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "frames/lists/KeyToListFrames.h"
#include "frames/lists/LimitKindFrames.h"
#include "frames/lists/SecurityDiscountsFrame.h"
#include "frames/lists/SetsOfInstruments.h"
#include "frames/lists/TagFrames.h"
#include "model/InstrumentSets.h"
#include "text/MemIniFile.h"
#include "pages/PageGrids.h"
#include "pages/templates/TemplatesOtherPage.h"
#include "reader/ReadOptDealer.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "win32ui/SystemState.h"
#include "writer/WriteOptDealer.h"

namespace scrivel::testing
{
namespace
{

// A leverage template M1 (with a record of limit kind 1) using correlations
// and common accounts, with a set of instruments and a tag list; M2 plain.
const std::vector<std::string> kLibrary = {
    "[GENERAL]",
    "LimitKinds=0,1",
    "[clM1_Margin_Template]",
    "Clients=C1",
    "UseCorrelation=1",
    "UseCommonTrdAcc=1",
    "sectoboard_TA=SBER",
    "[clM1_Margin_Template_LimitKind_1]",
    "MinMargin=2",
    "[clM1_SetOfInstruments_S1_Template]",
    "BaseIndicator=SBER",
    "SBERP=RelativeRiskRate<0.5>,DependencyTrend<1>",
    "[clM2_Margin_Template]",
    "MinMargin=3",
};

// A test loads kLibrary, selects a template, opens a sheet, fills its grid or memo and leaves it,
// because leaving is what runs the check and stores the rows. The helpers below keep that order,
// and the results are then checked in the model's record, in the reader's copy of the saved file,
// or in both.
class TemplateSheetsTest : public TemplatesTest
{
protected:
    // The base set-up has to come first: form is used straight after it.
    void SetUp() override
    {
        TemplatesTest::SetUp();
        // The editor window gives its option pages 1200 x 640.
        form->SetHeight(730);
        form->pcPages->SetHeight(680);
        // The recording window's tree reaches the templates' node, as the
        // editing window's does.
        vcl::TTreeView& tree = *TformDealerEdit::Instance()->treeOptions;
        // The node's index counts from zero, so the tree needs one node more than kLeverageNode
        // before that index can be selected.
        while (tree.Items().Count() <= TTemplatesPage::kLeverageNode)
            tree.Items().Add(nullptr, "node");
        win32ui::testing::PumpMessages();
        // Cleared last, after the pending messages have run, so that selections made while the
        // tree was filled are not taken for a refusal's.
        TRecordingEditorWindow::SelectedNodes().clear();
    }

    TTemplatesOtherPage& Sheets() const { return *page->TemplateOther; }
    void Open(vcl::TTabSheet* sheet)
    {
        // The switch of sheets may leave messages queued; they are pumped before the caller
        // touches a grid on the sheet.
        Sheets().pcTemplateOther->SetActivePage(sheet);
        win32ui::testing::PumpMessages();
    }
    // The library loaded afresh, the template selected, the nodes selected
    // so far forgotten and the sheet opened.
    void OpenFresh(const char* code, vcl::TTabSheet* TTemplatesOtherPage::*sheet)
    {
        Load(kLibrary, 1);
        Select(code);
        // Selecting the template may itself log a node. Clearing here leaves NodeSelectedAgain to
        // answer for what the sheet does afterwards.
        TRecordingEditorWindow::SelectedNodes().clear();
        // The sheet is passed as a member pointer and looked up only now, so it belongs to the
        // page as it stands after Load.
        Open(Sheets().*sheet);
    }
    // The grid left, the refusal its check tells expected (none when empty).
    void LeaveRefusing(vcl::TStringGrid& grid, const char* message)
    {
        // The expectation must be in place before the grid is left, as the message comes up during
        // the leave itself.
        ExpectRefusal(message);
        Leave(grid);
    }
    // The grid's data rows as these cells, as a filled grid holds them.
    static void PutRows(vcl::TStringGrid& grid, const std::vector<std::vector<std::string>>& rows)
    {
        grid.SetEditorMode(false);
        // One row is added for the header: two data rows make a row count of 3 and fill rows 1 and
        // 2. The fixed row is set after the count because a VCL grid needs more rows than fixed
        // ones, so the list passed in must not be empty.
        grid.SetRowCount(static_cast<int>(rows.size()) + 1);
        grid.SetFixedRows(1);
        // Only the cells given are written, and only their text. A row shorter than the grid
        // leaves its other columns as they were, and cell objects have to be set by the caller.
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                grid.SetCells(static_cast<int>(c), static_cast<int>(r) + 1, Cp1251(rows[r][c].c_str()));
    }
    // A template has one record per limit kind, so the code alone is not enough: M1 has records
    // for kinds 0 and 1. The model keeps ownership, and nullptr means that no record has both the
    // code and the kind.
    TDEClientMargin* Record(const std::string& code, int kind = 0) const
    {
        for (const auto& m : model->TemplateMargins)
            if (m->Code.str() == code && m->LimitKind == kind)
                return m.get();
        return nullptr;
    }
    // The same search in a dealer read back from the file, for the base kind only. The pointer
    // lives no longer than the dealer, which is why the tests keep the result of ReadBack in a
    // variable while they use it.
    static const TDEClientMargin* RecordIn(const TOptDealer& dealer, const std::string& code)
    {
        for (const auto& m : dealer.TemplateMargins)
            if (m->Code.str() == code && m->LimitKind == 0)
                return m.get();
        return nullptr;
    }
    static bool NodeSelectedAgain()
    {
        // Through the window, or the tree's selection alone while the focus
        // is on its way.
        const std::vector<int>& nodes = TRecordingEditorWindow::SelectedNodes();
        const vcl::TTreeView& tree = *TformDealerEdit::Instance()->treeOptions;
        // The whole log is searched, not just its last entry, so the answer covers every selection
        // since the log was last cleared.
        return std::find(nodes.begin(), nodes.end(), TTemplatesPage::kLeverageNode) != nodes.end() ||
               (tree.Selected() != nullptr && tree.Selected()->AbsoluteIndex() == TTemplatesPage::kLeverageNode);
    }
};

// Each case ends with the same two rows stored, either at once or after a refusal and a mended
// grid, so one set of checks on the saved file serves both ways through the loop.
TEST_F(TemplateSheetsTest, SecurityWeightsAreCheckedRowByRowThenForRepeats)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        const char* message; // empty: stored
        // Counted as the grid counts, with the header as row 0, so the second data row is 2. It is
        // not looked at when the case is stored.
        int badRow;
    };
    // A deviation of 100 passes and 101 is refused. For a repeated code the row shown is the
    // second one, where the repeat stands.
    const Case cases[] = {
        {"stored sorted", {{"SBER", "0.5", "2", "", "", "100"}, {"GAZP", "1.5", "1", "", "", ""}}, "", 0},
        {"bad deviation",
         {{"GAZP", "1.5", "1", "", "", ""}, {"SBER", "0.5", "2", "", "", "101"}},
         "Имеются недопустимые значения по бумаге SBER\rОшибка: Недопустимая величина % отклонения дисконта",
         2},
        {"repeated code",
         {{"SBER", "0.5", "2", "", "", ""}, {"SBER", "2", "2", "", "", ""}},
         "Повторение значения: SBER",
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenFresh("M1", &TTemplatesOtherPage::tsTemplateSW);
        vcl::TStringGrid& grid = *Sheets().strGrdTemplateSW;
        PutRows(grid, c.rows);
        LeaveRefusing(grid, c.message);
        const TDEClientMargin& m = *Record("M1");
        if (*c.message)
        {
            // A refusal stores nothing at all: in the deviation case the GAZP row is good, yet it
            // is not kept either.
            EXPECT_TRUE(m.Lists().weights.empty());
            EXPECT_TRUE(NodeSelectedAgain());
            EXPECT_EQ(grid.Row(), c.badRow);
            // The cell editor is open on the bad row, ready for typing. PutRows closes it again
            // before it writes the mended rows.
            EXPECT_TRUE(grid.EditorMode());
            // Mended, the rows pass.
            PutRows(grid, {{"SBER", "0.5", "2", "", "", "100"}, {"GAZP", "1.5", "1", "", "", ""}});
            Leave(grid);
        }
        const auto back = ReadBack();
        const TDEClientMargin* read = RecordIn(*back, "M1");
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->Lists().weights.size(), 2u);
        // The rows were typed with SBER first; GAZP comes first here because the list is stored
        // sorted by code.
        EXPECT_EQ(read->Lists().weights[0]->code, "GAZP");
        EXPECT_EQ(read->Lists().weights[1]->code, "SBER");
        EXPECT_DOUBLE_EQ(read->Lists().weights[1]->longWeight, 0.5);
        EXPECT_DOUBLE_EQ(read->Lists().weights[1]->shortWeight, 2);
        EXPECT_DOUBLE_EQ(read->Lists().weights[1]->discountDeviation, 100);
        // The volume cells were left empty, and an empty one is read back as -1, not as 0.
        EXPECT_DOUBLE_EQ(read->Lists().weights[1]->longVolume, -1);
    }
}

// The three refusals cover an empty class list, a class the directory lacks and a tag used twice.
// For an unknown class the message names it and quotes the whole list as typed.
TEST_F(TemplateSheetsTest, BoardTagsNeedKnownClassesAndOneRowPerTag)
{
    struct Case
    {
        std::vector<std::vector<std::string>> rows;
        const char* message; // empty: stored
    };
    const Case cases[] = {
        {{{"TG", ""}}, "Не задан список классов"},
        {{{"TG", "TQBR,ZZZ"}}, "Имеется недопустимый класс \"ZZZ\" в перечне: TQBR,ZZZ"},
        {{{"TG", "TQBR"}, {"TG", "SPBFUT"}}, "Повторение значения: TG"},
        {{{"TG", "TQBR,SPBFUT"}, {"TA", "TQBR"}}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        OpenFresh("M2", &TTemplatesOtherPage::tsTemplateBoardTag);
        vcl::TStringGrid& grid = *Sheets().strGrdTemplateBoardTag;
        PutRows(grid, c.rows);
        LeaveRefusing(grid, c.message);
        if (*c.message)
        {
            // In the repeat case the first TG row is valid on its own, but the list is stored
            // whole or not at all.
            EXPECT_TRUE(Record("M2")->Lists().tags.empty());
            EXPECT_TRUE(NodeSelectedAgain());
            EXPECT_TRUE(grid.EditorMode());
            PutRows(grid, {{"TG", "TQBR,SPBFUT"}, {"TA", "TQBR"}});
            Leave(grid);
        }
        const auto back = ReadBack();
        const TDEClientMargin* read = RecordIn(*back, "M2");
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->Lists().tags.size(), 2u);
        // The map frees the checks from the order of the saved tags. A missing tag would give an
        // empty string, so the comparison fails without a crash.
        std::map<std::string, std::string> tags;
        for (const auto& t : read->Lists().tags)
            tags[t->key] = t->value;
        // Typed as "TQBR,SPBFUT", the list comes back with a space after the comma.
        EXPECT_EQ(tags["TG"], "TQBR, SPBFUT");
        EXPECT_EQ(tags["TA"], "TQBR");
    }
}

// An instrument may stand only once in the whole grid, whichever row it is in. The refused cases
// repeat it within one row, down the first column and down the second.
TEST_F(TemplateSheetsTest, ACorrelationNamesEachInstrumentOnce)
{
    struct Case
    {
        LANGID build;
        std::vector<std::vector<std::string>> rows;
        const char* message; // empty: stored
        // Always the first row here: where SBER stands in rows 1 and 2, the row selected is the
        // first to hold it, unlike the weights sheet, which goes to the second.
        int badRow;
    };
    const Case cases[] = {
        {kRussian, {{"SBER", "SBER", "OPEN", "", "0", "0"}}, "Инструмент SBER встречается более одного раза!", 1},
        {kEnglish, {{"SBER", "SBER", "OPEN", "", "0", "0"}}, "Инструмент SBER встречается более одного раза!", 1},
        {kRussian,
         {{"SBER", "GAZP", "OPEN", "", "0", "0"}, {"SBER", "LKOH", "OPEN", "", "0", "0"}},
         "Инструмент SBER встречается более одного раза!",
         1},
        {kRussian,
         {{"SBER", "GAZP", "OPEN", "", "0", "0"}, {"LKOH", "GAZP", "CLOSE", "", "0", "0"}},
         "Инструмент GAZP встречается более одного раза!",
         1},
        {kRussian, {{"SBER", "SBERP", "OPEN", "SUR", "0.2", "0.1"}, {"GAZP", "", "", "", "", ""}}, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.message) + (c.build == kEnglish ? " (1033)" : ""));
        // The language is set before the library is loaded. The refusal's text is expected to be
        // the same Russian one in both builds.
        SetBuildLanguage(c.build);
        OpenFresh("M1", &TTemplatesOtherPage::tsTemplateAddCorrelation);
        ASSERT_NE(Sheets().frmTemplateAddCorrelation, nullptr);
        vcl::TStringGrid& grid = *Sheets().frmTemplateAddCorrelation->strGrdAddCorrelation;
        PutRows(grid, c.rows);
        // The program column's object is its code: 1 open, 0 close.
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            grid.SetObjects(2, static_cast<int>(r) + 1,
                            reinterpret_cast<vcl::TObject*>(static_cast<std::intptr_t>(c.rows[r][2] == "OPEN")));
        LeaveRefusing(grid, c.message);
        if (*c.message)
        {
            EXPECT_TRUE(Record("M1")->Lists().correlations.empty());
            EXPECT_TRUE(NodeSelectedAgain());
            EXPECT_EQ(grid.Row(), c.badRow);
            PutRows(grid, {{"SBER", "SBERP", "OPEN", "SUR", "0.2", "0.1"}});
            // PutRows writes text only, so the mended row's code is set here; without it the mode
            // expected below would rest on what the refused rows left behind.
            grid.SetObjects(2, 1, reinterpret_cast<vcl::TObject*>(std::intptr_t{1}));
            Leave(grid);
        }
        const auto back = ReadBack();
        const TDEClientMargin* read = RecordIn(*back, "M1");
        ASSERT_NE(read, nullptr);
        // In the stored case the grid had two rows. The GAZP row names no second instrument, so it
        // is passed over without a message and one correlation is left.
        ASSERT_EQ(read->Lists().correlations.size(), 1u);
        const TCorrelationItem& item = *read->Lists().correlations[0];
        EXPECT_EQ(item.first, "SBER");
        EXPECT_EQ(item.second, "SBERP");
        EXPECT_EQ(item.mode, 1);
        EXPECT_EQ(item.currency, "SUR");
        EXPECT_DOUBLE_EQ(item.discount, 0.2);
        EXPECT_DOUBLE_EQ(item.spread, 0.1);
    }
    SetBuildLanguage(kRussian);
}

// Only "yes" opens the two sheets. The global setting counts as closed here because the [GENERAL]
// section of kLibrary turns neither feature on.
TEST_F(TemplateSheetsTest, TheCorrelationAndCommonAccountSheetsFollowTheirSwitches)
{
    struct Case
    {
        int item; // of the switch: global, yes, no
        bool open;
    };
    // M1 starts with both switches on, so "no" and "global" are each a real change from the loaded
    // state. The reload on each pass keeps one case from feeding the next.
    for (const Case c : {Case{2, false}, Case{0, false}, Case{1, true}})
    {
        SCOPED_TRACE(c.item);
        Load(kLibrary, 1);
        Select("M1");
        for (vcl::TComboBox* combo : {page->cBoxTemplatesUseCorrelation, page->cBoxTemplatesUseCommonTrdAcc})
        {
            // Setting the index of a VCL combo does not raise OnChange, so the handler is called
            // by hand as a user's choice would call it.
            combo->SetItemIndex(c.item);
            combo->OnChange(combo);
        }
        EXPECT_EQ(Sheets().frmTemplateAddCorrelation->strGrdAddCorrelation->Enabled(), c.open);
        EXPECT_EQ(Sheets().frmTemplateAddCommonTrdAcc->Enabled(), c.open);
        // The instruments by tag do not depend on a switch.
        EXPECT_TRUE(Sheets().frmTagWithMemoTemplateSecToBoard->Enabled());
    }
}

// Three class lists of one template are edited one after another and read back once at the end,
// which also shows that storing one sheet does not undo another.
TEST_F(TemplateSheetsTest, ClassListsAreStoredAndReadBack)
{
    Load(kLibrary, 1);
    Select("M2");
    // A class repeated in the T0 list is refused, the list is kept.
    Open(Sheets().tsTemplateClassesWithT0WritingOff);
    vcl::TStringGrid& t0 = *Sheets().frmTemplateClassesWithT0WritingOff->strGrdClasses;
    // The third row repeats the first. The list was empty before, so a count of 0 after the
    // refusal means that neither class was taken.
    PutRows(t0, {{"TQBR"}, {"SPBFUT"}, {"TQBR"}});
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: TQBR"));
    Leave(t0);
    EXPECT_EQ(Record("M2")->Lists().ClassesWithT0WritingOff.Count(), 0);
    EXPECT_TRUE(NodeSelectedAgain());
    t0.SetEditorMode(false);
    PutRows(t0, {{"TQBR"}, {"SPBFUT"}});
    Leave(t0);
    // The REPO classes are the grid's first column.
    Open(Sheets().tsNegRepoSecPartAccountClassesTemplate);
    vcl::TStringGrid& repo = *Sheets().frmNegRepoSecPartAccountClassesTemplate->strGrdClasses;
    PutRows(repo, {{"SPBFUT"}, {"TQBR"}});
    Leave(repo);
    // The valuation classes are normalised; a typed ";" is refused.
    Open(Sheets().tabMainMarginClassesTemplate);
    vcl::TMemo& memo = *Sheets().memMainMarginClassesTemplate;
    // The handler takes the key by reference and sets it to 0 to swallow it, so the character
    // never reaches the memo.
    char key = ';';
    memo.OnKeyPress(&memo, key);
    EXPECT_EQ(key, 0);
    TypeAndLeave(memo, "TQBR\r\nSPBFUT");

    const auto back = ReadBack();
    const TDEClientMargin* read = RecordIn(*back, "M2");
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Lists().ClassesWithT0WritingOff.Count(), 2);
    // Only membership is checked for this list, while the REPO classes below are also held to the
    // order they were typed in.
    EXPECT_GE(read->Lists().ClassesWithT0WritingOff.IndexOf("TQBR"), 0);
    EXPECT_GE(read->Lists().ClassesWithT0WritingOff.IndexOf("SPBFUT"), 0);
    ASSERT_EQ(read->Lists().NegRepoSecPartAccountClasses.Count(), 2);
    EXPECT_EQ(read->Lists().NegRepoSecPartAccountClasses.Strings(0), "SPBFUT");
    EXPECT_EQ(read->Lists().NegRepoSecPartAccountClasses.Strings(1), "TQBR");
    // The memo's two lines are joined by a comma into a single string, which is how this setting
    // is kept.
    EXPECT_EQ(read->BaseSettings().MainMarginClasses, "TQBR,SPBFUT");
}

// Under kind 0 both sample grids are open. After the switch to kind 1, the sheets that belong to
// the base record must be grey and the others must stay usable.
TEST_F(TemplateSheetsTest, AnotherLimitKindGreysTheBaseOnlySheetsButShowsItsRecord)
{
    Load(kLibrary, 1);
    Select("M1");
    TTemplatesOtherPage& s = Sheets();
    EXPECT_TRUE(s.frmTemplateClassToLimitKind->strGrid->Enabled());
    EXPECT_TRUE(s.strGrdTemplateSW->Enabled());
    // Index 1 is limit kind 1, since the library lists the kinds as 0,1.
    page->cBoxTemplateLimitKindType->SetItemIndex(1);
    page->cBoxTemplateLimitKindType->OnChange(page->cBoxTemplateLimitKindType);
    win32ui::testing::PumpMessages();
    // These two are preconditions: if the kind had not changed or the template had been lost, the
    // grey controls below would prove nothing.
    ASSERT_EQ(page->TemplateLimitKindNumber(), 1);
    ASSERT_EQ(page->CurrentTemplateCode(), "M1");
    for (vcl::TWinControl* grid : std::initializer_list<vcl::TWinControl*>{
             s.frmTemplateClassToLimitKind->strGrid, s.frmTemplateSecurityToLimitKind->strGrid,
             s.frmTemplateSettleCodeToLimitKind->strGrid, s.frmNegRepoSecPartAccountClassesTemplate->strGrdClasses,
             s.frmTemplateClassesWithAccDebtTags->strGrdClasses, s.memMainMarginClassesTemplate,
             s.frmTemplateInstrumentsWithoutCurrencyRisk->strGrdClasses,
             s.frmClientTemplateMarketRiskRate->strGrdCommissionCurrency})
        EXPECT_FALSE(grid->Enabled()) << grid->Name();
    // The lists of every limit kind stay open.
    EXPECT_TRUE(s.strGrdTemplateSW->Enabled());
    EXPECT_TRUE(s.strGrdTemplateBoardTag->Enabled());
    EXPECT_TRUE(s.frmTemplateClassesWithT0WritingOff->strGrdClasses->Enabled());
    // The kind's own record is shown: it has no tags of its own.
    EXPECT_FALSE(HasDataRows(*s.frmTagWithMemoTemplateSecToBoard->strGrdTagBoards));
}

TEST_F(TemplateSheetsTest, TheTemplatesSetsOfInstrumentsAreEditedAndWrittenBack)
{
    Load(kLibrary, 1);
    Select("M1");
    Open(Sheets().tsTemplateSetsOfInstruments);
    TfrmSetsOfInstruments& sets = *Sheets().frmTemplateSetsOfInstruments;
    vcl::TStringGrid& grid = *sets.strGrdSets;
    ASSERT_TRUE(HasDataRows(grid));
    EXPECT_EQ(grid.Cells(0, 1), "S1");
    EXPECT_EQ(grid.Cells(1, 1), "SBER");
    // The base indicator typed anew, then the frame left.
    grid.SetFocus();
    win32ui::testing::PumpMessages();
    grid.FocusCell(1, 1);
    grid.SetCells(1, 1, "GAZP");
    // Writing a cell from code does not raise the grid's edit event, so its handler is called with
    // the same text to make the change count as typed.
    sets.strGrdSetsSetEditText(&grid, 1, 1, "GAZP");
    Leave(grid);
    auto back = ReadBack();
    ASSERT_TRUE(back->FastTemplateSetsOfInstruments);
    const TCodeRowsEntry* entry = back->FastTemplateSetsOfInstruments->FindByCode("M1");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->rows.Count(), 1);
    EXPECT_EQ(SetAt(*entry, 0)->name, "S1");
    EXPECT_EQ(SetAt(*entry, 0)->BaseIndicator, "GAZP");
    ASSERT_EQ(SetAt(*entry, 0)->rows.size(), 1u);
    // Changing the base indicator must leave the set's own rows alone: SBERP is still its single
    // instrument.
    EXPECT_EQ(SetAt(*entry, 0)->rows[0]->instrument, "SBERP");
    // Another template shows none of them and writes none.
    Select("M2");
    Open(Sheets().tsTemplateSetsOfInstruments);
    EXPECT_FALSE(HasDataRows(grid));
    // Leaving the empty grid runs the storing code for M2 as well, and that must not create an
    // empty entry under its code.
    Leave(grid);
    back = ReadBack();
    EXPECT_EQ(back->FastTemplateSetsOfInstruments->FindByCode("M2"), nullptr);
}

TEST_F(TemplateSheetsTest, AnInstrumentsByTagMemoIsTheTagsList)
{
    Load(kLibrary, 1);
    Select("M1");
    Open(Sheets().tsTemplateSecToBoard);
    TfrmTagWithMemo& tags = *Sheets().frmTagWithMemoTemplateSecToBoard;
    ASSERT_TRUE(HasDataRows(*tags.strGrdTagBoards));
    EXPECT_EQ(tags.strGrdTagBoards->Cells(0, 1), "TA");
    EXPECT_EQ(tags.memParam->Lines().Count(), 1);
    // A line break and a semicolon both separate instruments, so these two lines give three
    // entries under the one tag TA. Their order is not checked.
    TypeAndLeave(*tags.memParam, "SBER\r\nGAZP;LKOH");
    const auto back = ReadBack();
    const TDEClientMargin* read = RecordIn(*back, "M1");
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Lists().secToBoard.size(), 1u);
    EXPECT_EQ(read->Lists().secToBoard[0]->code, "TA");
    const vcl::TStringList& list = read->Lists().secToBoard[0]->list;
    ASSERT_EQ(list.Count(), 3);
    EXPECT_GE(list.IndexOf("GAZP"), 0);
    EXPECT_GE(list.IndexOf("LKOH"), 0);
    EXPECT_GE(list.IndexOf("SBER"), 0);
}

// Item 0 of the combo is the global setting and item 1 the template's own list. M2 names no such
// classes in the library, so each pass starts at item 0 with the memo grey.
TEST_F(TemplateSheetsTest, TheOtcLimitClassesAreTheGlobalSettingOrTheTemplatesList)
{
    struct Case
    {
        int item;
        const char* typed;
        // Tells a template without a list of its own from one that has a list; a count of zero
        // alone could not.
        bool absent;
        std::vector<std::string> classes;
    };
    const Case cases[] = {
        {1, "TQBR\r\nSPBFUT", false, {"TQBR", "SPBFUT"}},
        {1, "TQBR, SPBFUT", false, {"TQBR", "SPBFUT"}},
        {0, "TQBR", true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Load(kLibrary, 1);
        Select("M2");
        EXPECT_EQ(page->cBoxTemplateNegDealClasses->ItemIndex(), 0);
        EXPECT_FALSE(page->memTemplateNegDealClasses->Enabled());
        page->cBoxTemplateNegDealClasses->SetItemIndex(1);
        page->cBoxTemplateNegDealClasses->OnChange(page->cBoxTemplateNegDealClasses);
        ASSERT_TRUE(page->memTemplateNegDealClasses->Enabled());
        page->memTemplateNegDealClasses->SetText(Cp1251(c.typed));
        // TQBR has been typed by now, so going back to the global setting shows that the text is
        // dropped rather than saved with the template.
        if (c.item == 0)
        {
            // The global setting empties and greys the list.
            page->cBoxTemplateNegDealClasses->SetItemIndex(0);
            page->cBoxTemplateNegDealClasses->OnChange(page->cBoxTemplateNegDealClasses);
            EXPECT_EQ(page->memTemplateNegDealClasses->Text(), "");
            EXPECT_FALSE(page->memTemplateNegDealClasses->Enabled());
        }
        Leave(*page->cBoxTemplateNegDealClasses);
        const auto back = ReadBack();
        const TDEClientMargin* read = RecordIn(*back, "M2");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Lists().NegDealClassesAbsent, c.absent);
        ASSERT_EQ(read->Lists().NegDealClasses.Count(), static_cast<int>(c.classes.size()));
        // One class per line and classes parted by a comma and a space give the same list, in the
        // order typed.
        for (std::size_t i = 0; i < c.classes.size(); ++i)
            EXPECT_EQ(read->Lists().NegDealClasses.Strings(static_cast<int>(i)), c.classes[i]);
    }
}

// With the caret at the end, "5.1" takes a 2 and would become 5.12, while "5.12" refuses a 3 as a
// third decimal. A letter is refused whatever the text is.
TEST_F(TemplateSheetsTest, TheLossLimitValueTakesTwoDecimals)
{
    struct Case
    {
        const char* text;
        char key;
        bool passes;
    };
    const Case cases[] = {
        {"5", '.', true}, {"5.1", '2', true}, {"5.12", '3', false}, {"5", 'a', false}, {"", '7', true},
    };
    Load(kLibrary, 1);
    Select("M2");
    vcl::TEdit& edit = *page->edtTemplateLossLimitValue;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " + " + c.key);
        edit.SetText(c.text);
        edit.SetSelStart(static_cast<int>(edit.Text().size()));
        edit.SetSelLength(0);
        // The log goes on growing from case to case, so each key is judged by the difference: none
        // for a key that passes, one for a key refused.
        const std::size_t beeps = win32ui::BeepLog().size();
        // A copy is passed because the handler overwrites a refused key with 0, and the case's own
        // key is still needed for the comparison.
        char key = c.key;
        edit.OnKeyPress(&edit, key);
        EXPECT_EQ(key, c.passes ? c.key : 0);
        EXPECT_EQ(win32ui::BeepLog().size(), beeps + (c.passes ? 0 : 1));
    }
}

} // namespace
} // namespace scrivel::testing
