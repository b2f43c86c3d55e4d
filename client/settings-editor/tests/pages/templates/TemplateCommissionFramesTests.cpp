// The commission frames of commission templates: each shows the selected
// template's lists and follows the selection; the least order quantity and
// volume, the currency positions, the base-asset commission, the tags of
// the multi-currency position, the counterparties by class and the
// volume-based commission are checked when left and reach the saved file,
// which the editor's reader reads back; a user template greys what it does
// not hold.
#include <gtest/gtest.h>

#include "TemplatesFixture.h"
#include "RecordLists.h"
#include "dialogs/Dialogs.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/classes/ClassListFrames.h"
#include "frames/classes/ClassValueFrames.h"
#include "frames/AddMultiCurrencyFrame.h"
#include "frames/commission/CommissionCurrencyFrames.h"
#include "frames/commission/RepoCommissionFrames.h"
#include "frames/commission/VolumeBasedCommission.h"
#include "frames/lists/PartnersAndSettleCodesFrame.h"
#include "frames/lists/TagFrames.h"
#include "model/CommissionScales.h"
#include "text/MemIniFile.h"
#include "model/SectionIo.h"
#include "reader/ReadOptDealer.h"
#include "grids/EditorWindow.h"
#include "vcl/testing/FormKit.h"
#include "writer/WriteOptDealer.h"

namespace scrivel::testing
{
namespace
{

// T1 fills the lists that the tests look at, T2 holds nothing but its commission type, so its
// frames must come up empty, and U1 is the user template. The two switches must stay at positions
// 1 and 2, right after the [GENERAL] heading: the last test replaces them by index in a copy of
// these lines.
const std::vector<std::string> kTemplates = {
    "[GENERAL]",
    "SupportMultiCurrency=1",
    "CheckSoftRestrictions=1",
    "[clT1_Client_Template]",
    "CommissionType=1",
    "MinOrderQuantity_TQBR=5",
    "OrderMinValue_SPBFUT=1000, USD",
    "CurrBoards=TQBR, SPBFUT",
    "AddMultiCurrency_TG=TQBR",
    "SPBFUT_FuturesComission=10",
    "ClassesWithoutTSCommission=TQBR",
    "WithinAvailableCurrencyBalance=1",
    "RepoPerDayCommission_Classes_TQBR_RateType_REPOFIXED=0,1.5",
    "AllowedPartnersAndSettleCodes_TQBR=P1",
    "ProhibitedPartnersAndSettleCodes_SPBFUT=P2",
    "Soft_ProhibitedPartnersAndSettleCodes_TQBR=P3",
    "[clT2_Client_Template]",
    "CommissionType=1",
    "[clU1_Client_Template]",
    "CommissionType=1",
    "UserTemplate=1",
};

// Loading, selecting, leaving a control and reading the saved text back come from TemplatesTest.
// What is added here turns grids, lists and tags into short strings, so that a whole list is
// compared in one expectation.
class TemplateCommissionFramesTest : public TemplatesTest
{
protected:
    // The templates loaded, T1 selected and the tags of its multi-currency
    // position shown.
    TfrmTagWithMemo& MultiCurrencyTagsOfT1()
    {
        // Loading comes first, since T1 must exist before it can be selected. The tab is then
        // opened and the pending messages are run before the frame is returned, so that callers
        // can focus its grid and memo at once.
        Load(kTemplates, 0);
        Select("T1");
        page->pcTemplateSomeSecurities->SetActivePage(page->tsTemplateMultiCurrency);
        win32ui::testing::PumpMessages();
        return *page->frmTemplateAddMultiCurrencyTags;
    }
    // Null when the dealer has no general templates at all. The result belongs to the dealer
    // passed in, so a test that uses it over several statements keeps what ReadBack returned in a
    // variable.
    static TDEClient* TemplateOf(TOptDealer& dealer, const char* code)
    {
        return dealer.FastTemplateGeneral ? dealer.FastTemplateGeneral->FindByCode(code) : nullptr;
    }
    // The first data row's code, empty without data rows.
    static std::string FirstRow(const vcl::TStringGrid& grid)
    {
        // Row 0 is the heading, so a data row exists only when there is a second row and exactly
        // one row is fixed. With a heading and TQBR below it the result is "TQBR"; with the
        // heading alone it is empty, which is what the tables below expect for T2.
        return grid.RowCount() > 1 && grid.FixedRows() == 1 ? std::string(grid.Cells(0, 1)) : std::string();
    }
    static std::vector<std::string> Split(const std::string& lines)
    {
        // The loop has no condition and ends by the break once no further bar is found, after the
        // last piece has been pushed. "a|b" gives "a" from position 0, then "b" from position 2.
        // An empty text gives one empty piece, not an empty vector.
        std::vector<std::string> out;
        std::size_t from = 0;
        for (std::size_t at = lines.find('|');; at = lines.find('|', from))
        {
            out.push_back(lines.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos)
                break;
            from = at + 1;
        }
        return out;
    }
    static std::string ValueLines(const TOwnedList<TClassValueLine>& list)
    {
        return ListedText(
            list,
            [](const TClassValueLine& line) -> std::string {
                // The currency code follows the value after a space only when there is one: a
                // quantity reads "TQBR=5", a volume "SPBFUT=1000 USD". Lines are joined by commas,
                // in the list's own order.
                return line.classes.str() + "=" + NumberText(line.value) +
                       (line.code.str().empty() ? "" : " " + line.code.str());
            },
            ",");
    }
    static std::vector<int>& SelectedNodes() { return TRecordingEditorWindow::SelectedNodes(); }
    // The window's option tree grown to the commission templates' node,
    // the first node selected.
    static vcl::TTreeView& Tree()
    {
        vcl::TTreeView& tree = *TformDealerEdit::Instance()->treeOptions;
        // Nodes are added until index kCommissionNode exists, so a second call adds none and
        // merely selects the first node again. That reset lets a test tell a refusal, which moves
        // the selection to the commission node, from a stored edit, which leaves it at 0.
        while (tree.Items().Count() <= TTemplatesPage::kCommissionNode)
            tree.Items().Add(nullptr, "node " + std::to_string(tree.Items().Count()));
        tree.SetSelected(tree.Items().Item(0));
        return tree;
    }
};

TEST_F(TemplateCommissionFramesTest, EachFrameShowsTheSelectedTemplatesListsAndFollowsTheSelection)
{
    Load(kTemplates, 0);
    struct Case
    {
        // Each case reduces one frame to a string, whatever control it uses, so that one loop can
        // compare them all for either template.
        const char* name;
        std::function<std::string(TTemplatesPage&)> shown;
        const char* ofT1;
        const char* ofT2;
    };
    // The currency positions are expected as SPBFUT then TQBR although the loaded line names TQBR
    // first: the memo's order is not that of the file.
    const Case cases[] = {
        {"least quantity", [](TTemplatesPage& p) { return FirstRow(*p.frmTemplateMinOrderQuantity->strClasses); },
         "TQBR", ""},
        {"least volume", [](TTemplatesPage& p) { return FirstRow(*p.frmTemplateMinOrderVolume->strClasses); }, "SPBFUT",
         ""},
        {"currency positions", [](TTemplatesPage& p) { return Lines(p.memTemplateCurrBoards->Lines()); }, "SPBFUT|TQBR",
         ""},
        {"tags", [](TTemplatesPage& p) { return FirstRow(*p.frmTemplateAddMultiCurrencyTags->strGrdTagBoards); }, "TG",
         ""},
        {"tag classes",
         [](TTemplatesPage& p) { return std::string(p.frmTemplateAddMultiCurrencyTags->memParam->Text()); }, "TQBR",
         ""},
        {"base asset", [](TTemplatesPage& p) { return FirstRow(*p.frmTemplateFutComisOnBase->strGrid); }, "SPBFUT", ""},
        {"without TS commission",
         [](TTemplatesPage& p) { return Joined(*p.frmClassesWithoutTSCommissionTemplate->BoundList()); }, "TQBR", ""},
        {"write-off currency",
         [](TTemplatesPage& p)
         {
             // The check box is turned into text to fit the table: "on" when ticked, empty when
             // not, as for T2, which has no such line.
             return std::string(
                 p.frmTemplateCommissionWriteOffCurrency->cBoxWithinAvailableCurrencyBalance->Checked() ? "on" : "");
         },
         "on", ""},
        {"REPO commission", [](TTemplatesPage& p) { return FirstRow(*p.frmRepoPerDayCommissionTemplate->strGrdRates); },
         "TQBR", ""},
        {"allowed counterparties",
         [](TTemplatesPage& p) { return FirstRow(*p.frmTemplateAllowedPartnersAndSettleCodes->strGrdClasses); }, "TQBR",
         ""},
        {"prohibited counterparties",
         [](TTemplatesPage& p) { return FirstRow(*p.frmTemplateProhibitedPartnersAndSettleCodes->strGrdClasses); },
         "SPBFUT", ""},
        {"soft prohibited counterparties",
         [](TTemplatesPage& p) { return FirstRow(*p.frmTemplateAddProhibitedPartnersAndSettleCodes->strGrdClasses); },
         "TQBR", ""},
    };
    // T1 is visited twice. The step to T2 shows that nothing of T1 stays on the page, and the step
    // back that showing the empty T2 did not wipe T1's lists.
    for (const char* code : {"T1", "T2", "T1"})
    {
        Select(code);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(code) + ": " + c.name);
            EXPECT_EQ(c.shown(*page), std::string(code) == "T1" ? c.ofT1 : c.ofT2);
        }
        // From here addresses are compared, not contents. A frame bound to a copy, or still to the
        // previous template's list, could show the right text and yet send the next edit to the
        // wrong place.
        TDEClient& t = General(code);
        EXPECT_EQ(page->frmTemplateAllowedPartnersAndSettleCodes->BoundList(),
                  &t.MutableDealLists().AllowedPartnersAndSettleCodes_);
        EXPECT_EQ(page->frmTemplateProhibitedPartnersAndSettleCodes->BoundList(),
                  t.GetProhibitedPartnersAndSettleCodes_(0));
        // Index 1 is the soft list and index 0 the plain one. T1 has a different class in each,
        // TQBR and SPBFUT, so swapped frames would also fail the table above.
        EXPECT_EQ(page->frmTemplateAddProhibitedPartnersAndSettleCodes->BoundList(),
                  t.GetProhibitedPartnersAndSettleCodes_(1));
        EXPECT_EQ(page->frmTemplateCommissionWriteOffCurrency->Record(), &t.CommissionWriteOffCurrency);
        EXPECT_EQ(page->frmTemplateAddMultiCurrency->CurrencyList, &t.Currencies);
    }
}

// The cases build on each other, since the templates are loaded once. The two refused ones must
// leave the loaded TQBR=5; the third stores SPBFUT=3,TQBR=8, and the volume case after it still
// expects those quantities. Reordering the cases means changing their expected lists.
TEST_F(TemplateCommissionFramesTest, LeastOrderQuantityAndVolumeAreCheckedAndStoredByClass)
{
    Load(kTemplates, 0);
    Select("T1");
    EXPECT_EQ(page->frmTemplateMinOrderQuantity->strClasses->Cells(1, 0), Cp1251("Мин. кол-во"));
    struct Case
    {
        const char* name;
        bool volume;
        std::vector<std::vector<const char*>> rows;
        const char* message;  // empty: stored
        const char* quantity; // the lists read back
        const char* orderVolume;
    };
    const Case cases[] = {
        {"quantity of an unknown class", false, {{"XXXX", "5"}}, "XXXX", "TQBR=5", "SPBFUT=1000 USD"},
        {"quantity of a repeated class",
         false,
         {{"TQBR", "5"}, {"TQBR", "7"}},
         "Повторение значения: TQBR",
         "TQBR=5",
         "SPBFUT=1000 USD"},
        {"quantity", false, {{"SPBFUT", "3"}, {"TQBR", "8"}}, "", "SPBFUT=3,TQBR=8", "SPBFUT=1000 USD"},
        {"volume in a currency", true, {{"TQBR", "250", "CNY"}}, "", "SPBFUT=3,TQBR=8", "TQBR=250 CNY"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both branches are cast to the shared base because the conditional operator needs one
        // common type, and the quantity and volume frames are different classes.
        TClassValueFrame& frame = c.volume ? static_cast<TClassValueFrame&>(*page->frmTemplateMinOrderVolume)
                                           : static_cast<TClassValueFrame&>(*page->frmTemplateMinOrderQuantity);
        // The outer tab is turned before the inner one, and the messages are run before the grid
        // is given the focus.
        page->pcTemplateSomeSecurities->SetActivePage(page->tsTemplateSpecialClasses);
        page->pcTemplateSpecialClasses->SetActivePage(c.volume ? page->tsTemplateMinOrderVolume
                                                               : page->tsTemplateMinOrderQuantity);
        win32ui::testing::PumpMessages();
        vcl::TStringGrid& grid = *frame.strClasses;
        grid.SetFocus();
        SetRows(grid, c.rows);
        // The selection is put back to the first node for every case; otherwise the node chosen by
        // one refusal would still be selected when the next case is checked.
        vcl::TTreeView& tree = Tree();
        // The expectation is set up before the grid is left, because leaving it is what runs the
        // check and brings up the message.
        ExpectRefusal(c.message);
        Leave(grid);
        ASSERT_NE(tree.Selected(), nullptr);
        // A refused edit leads the user back to the commission node; a stored one leaves node 0
        // selected.
        EXPECT_EQ(tree.Selected()->AbsoluteIndex(), *c.message != 0 ? TTemplatesPage::kCommissionNode : 0);
        auto back = ReadBack();
        ASSERT_NE(TemplateOf(*back, "T1"), nullptr);
        // Both lists are compared in every case, so an edit of the quantities that disturbed the
        // volumes, or the reverse, would show.
        EXPECT_EQ(ValueLines(TemplateOf(*back, "T1")->MinOrderQuantity), c.quantity);
        EXPECT_EQ(ValueLines(TemplateOf(*back, "T1")->OrderMinValue), c.orderVolume);
        // Only the template left holds them.
        EXPECT_TRUE(TemplateOf(*back, "T2")->MinOrderQuantity.empty());
    }
}

TEST_F(TemplateCommissionFramesTest, CurrencyPositionClassesAreStoredAsTyped)
{
    Load(kTemplates, 0);
    Select("T1");
    vcl::TMemo& memo = *page->memTemplateCurrBoards;
    page->pcTemplateSomeSecurities->SetActivePage(page->tsTemplateSpecialClasses);
    page->pcTemplateSpecialClasses->SetActivePage(page->tsTemplateCurrBoards);
    win32ui::testing::PumpMessages();
    memo.SetFocus();
    // Two spaces, and a comma followed by a line break, each count as one separator: the result is
    // three classes with no empty entry between them. Their order is kept as typed, not sorted.
    memo.SetText("CETS  TQBR,\r\nSPBFUT");
    Leave(memo);
    EXPECT_EQ(Joined(TemplateOf(*ReadBack(), "T1")->Lists().CurrBoards), "CETS,TQBR,SPBFUT");
    // A ";" would cut the saved line: it is refused as typed.
    win32ui::ClearBeepLog();
    // The handler takes the key by reference, and setting it to 0 swallows it. The beep log is
    // cleared just before, so the single entry found afterwards comes from this key.
    char semicolon = ';';
    memo.OnKeyPress(&memo, semicolon);
    EXPECT_EQ(semicolon, 0);
    EXPECT_EQ(win32ui::BeepLog().size(), 1u);
    Select("T2");
    EXPECT_EQ(memo.Text(), "");
}

// As with the quantities, the cases run on one loaded state: both refusals must leave what the
// first case stored, and the last case replaces it.
TEST_F(TemplateCommissionFramesTest, CommissionByBaseAssetIsCheckedAndStoredSortedByCode)
{
    Load(kTemplates, 0);
    Select("T1");
    page->pcTemplateSomeSecurities->SetActivePage(page->tsTemplateFutComisOnBase);
    win32ui::testing::PumpMessages();
    vcl::TStringGrid& grid = *page->frmTemplateFutComisOnBase->strGrid;
    EXPECT_EQ(grid.Cells(0, 0), Cp1251("Баз. актив"));
    EXPECT_EQ(grid.Cells(1, 0), Cp1251("Комиссия, руб."));
    struct Case
    {
        const char* name;
        std::vector<std::vector<const char*>> rows;
        const char* message; // empty: stored
        const char* stored;  // read back
    };
    // SI is typed before BR but saved after it, which shows the sorting. The first case also
    // replaces the loaded SPBFUT line, as the rows typed are the whole list. The 14 letters of the
    // last code are cut to 12, ending at L.
    const Case cases[] = {
        {"two assets", {{"SI", "10"}, {"BR", "2.5"}}, "", "BR_FuturesComission=2.5|SI_FuturesComission=10"},
        {"not a number",
         {{"SI", "1x"}},
         "Неверное значение процента: 1x",
         "BR_FuturesComission=2.5|SI_FuturesComission=10"},
        {"a repeated asset",
         {{"SI", "1"}, {"SI", "2"}},
         "Повторение значения: SI",
         "BR_FuturesComission=2.5|SI_FuturesComission=10"},
        {"a long code is cut", {{"ABCDEFGHIJKLMN", "3"}}, "", "ABCDEFGHIJKL_FuturesComission=3"},
    };
    Tree();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TypeRows(grid, c.rows, c.message);
        Leave(*page->frmTemplateFutComisOnBase);
        // A refusal must have selected the commission node exactly once, and a stored edit none at
        // all. The recorded selections are compared here, not the tree's current one.
        EXPECT_EQ(SelectedNodes(),
                  *c.message != 0 ? std::vector<int>{TTemplatesPage::kCommissionNode} : std::vector<int>{});
        // The saved section's base-asset lines.
        std::string lines;
        // Only the base-asset lines of the section are kept, so its other settings can change
        // without touching this check. They are joined in file order, which makes the sorting
        // visible.
        for (const std::string& line : Split(Section("clT1_Client_Template")))
            if (line.find("_FuturesComission=") != std::string::npos)
                lines += (lines.empty() ? "" : "|") + line;
        EXPECT_EQ(lines, c.stored);
    }
    // Stored, the grid shows the list in code order.
    EXPECT_EQ(grid.Cells(0, 1), "ABCDEFGHIJKL");
    // The key is looked for without a value, so even an empty line written into T2 would fail.
    EXPECT_EQ(Section("clT2_Client_Template").find("_FuturesComission"), std::string::npos);
}

// TG, loaded with TQBR, is the only tag throughout. Its classes are replaced first, and the cases
// then rename it in turn, so the classes must survive each new name until the empty one removes
// the tag.
TEST_F(TemplateCommissionFramesTest, ATagsClassesComeFromTheMemoAndEmptyTagsAreDropped)
{
    TfrmTagWithMemo& tags = MultiCurrencyTagsOfT1();
    vcl::TStringGrid& grid = *tags.strGrdTagBoards;
    tags.memParam->SetFocus();
    tags.memParam->SetText("SPBFUT,\r\nTQBR CETS");
    // Moving the focus to the grid is enough to store the memo. The model itself is looked at
    // next, before anything is saved.
    grid.SetFocus();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(General("T1").AddMultiCurrency.size(), 1u);
    EXPECT_EQ(Joined(General("T1").AddMultiCurrency[0]->list), "SPBFUT,TQBR,CETS");
    struct Case
    {
        const char* typed;
        const char* tags; // read back
    };
    // The first name has 16 letters and is cut to 12. The second loses its blanks at both ends.
    // The empty one drops the tag together with its three classes, so nothing is left to read
    // back.
    const Case cases[] = {{"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"}, {"  TG2 ", "TG2"}, {"", ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        grid.SetFocus();
        grid.FocusCell(0, 1);
        // The grid's edit handler is called directly with the typed text, on the row focused just
        // before; the name is checked once the grid is left.
        grid.OnSetEditText(&grid, 0, 1, c.typed);
        Leave(grid);
        auto back = ReadBack();
        std::string left;
        for (const auto& tag : TemplateOf(*back, "T1")->AddMultiCurrency)
            left += (left.empty() ? "" : ",") + tag->code + "=" + Joined(tag->list);
        EXPECT_EQ(left, *c.tags ? std::string(c.tags) + "=SPBFUT,TQBR,CETS" : "");
    }
    // With no tag left, the heading cell itself says so, and FirstRow could not tell this from an
    // ordinary empty grid.
    EXPECT_EQ(grid.Cells(0, 0), Cp1251("<нет тегов>"));
}

TEST_F(TemplateCommissionFramesTest, ATagAddedOrDeletedChangesOnlyTheSelectedTemplate)
{
    TfrmTagWithMemo& tags = MultiCurrencyTagsOfT1();
    vcl::TStringGrid& grid = *tags.strGrdTagBoards;
    // The new tag is asked, put in code order and selected, its memo open.
    AnswerPrompt([&] { tags.bBtnTagBoardsAdd->OnClick(tags.bBtnTagBoardsAdd); }, "ab1");
    // The answer "ab1" ends up in capitals. It sorts ahead of TG, so it takes row 1 and TG moves
    // down to row 2, the row deleted further on.
    EXPECT_EQ(FirstRow(grid), "AB1");
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_TRUE(tags.memParam->Enabled());
    tags.memParam->SetFocus();
    tags.memParam->SetText("SPBFUT");
    Leave(*tags.memParam);
    std::string stored;
    // The dealer read back is held in a variable for the whole loop: a temporary inside the loop's
    // range expression could be gone before the first tag is read.
    const auto added = ReadBack();
    for (const auto& tag : TemplateOf(*added, "T1")->AddMultiCurrency)
        stored += (stored.empty() ? "" : ",") + tag->code + "=" + Joined(tag->list);
    EXPECT_EQ(stored, "AB1=SPBFUT,TG=TQBR");
    // After the memo's change the first move is refused; deleting the
    // second row after the question selects the row above.
    grid.FocusCell(0, 2);
    EXPECT_EQ(grid.Row(), 1);
    grid.FocusCell(0, 2);
    // The test stops here if the move failed, since the deletion acts on the selected row and
    // would otherwise take AB1 in place of TG.
    ASSERT_EQ(grid.Row(), 2);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный тег расчётов?"));
    tags.bBtnTagBoardsDel->OnClick(tags.bBtnTagBoardsDel);
    EXPECT_EQ(grid.Row(), 1);
    auto back = ReadBack();
    ASSERT_EQ(TemplateOf(*back, "T1")->AddMultiCurrency.size(), 1u);
    EXPECT_EQ(TemplateOf(*back, "T1")->AddMultiCurrency[0]->code, "AB1");
    EXPECT_TRUE(TemplateOf(*back, "T2")->AddMultiCurrency.empty());
}

TEST_F(TemplateCommissionFramesTest, CounterpartiesByClassAreTheSelectedTemplatesOwn)
{
    Load(kTemplates, 0);
    Select("T1");
    struct Case
    {
        const char* name;
        // A member pointer picks the frame from the page and a function picks the matching list
        // from a template. The same function is used on T1 and T2 as read back, so the frame and
        // the list stay paired in one row of the table.
        TfrmPartnersAndSettleCodes* TTemplatesPage::*frame;
        TPartnersList* (*list)(TDEClient&);
    };
    const Case cases[] = {
        {"allowed", &TTemplatesPage::frmTemplateAllowedPartnersAndSettleCodes,
         [](TDEClient& t) { return &t.MutableDealLists().AllowedPartnersAndSettleCodes_; }},
        {"prohibited", &TTemplatesPage::frmTemplateProhibitedPartnersAndSettleCodes,
         [](TDEClient& t) { return t.GetProhibitedPartnersAndSettleCodes_(0); }},
        {"soft prohibited", &TTemplatesPage::frmTemplateAddProhibitedPartnersAndSettleCodes,
         [](TDEClient& t) { return t.GetProhibitedPartnersAndSettleCodes_(1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TfrmPartnersAndSettleCodes& frame = *(page->*c.frame);
        // The class grid gets the focus before the memo, the order in which a user picks a class
        // and then types its counterparties. The template has a single class in each list.
        frame.strGrdClasses->SetFocus();
        win32ui::testing::PumpMessages();
        frame.memSecurs->SetFocus();
        // Comma, blank and semicolon all separate the counterparties here, unlike in the currency
        // positions memo, which refuses the semicolon. The codes come back sorted, so MC2, typed
        // first, ends up second.
        frame.memSecurs->SetText("MC2, MC1;MC3");
        Leave(*frame.memSecurs);
        auto back = ReadBack();
        TPartnersList& list = *c.list(*TemplateOf(*back, "T1"));
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(Joined(list[0]->partners), "MC1,MC2,MC3");
        EXPECT_TRUE(c.list(*TemplateOf(*back, "T2"))->empty());
    }
}

// The loaded lines hold no volume-based commission, so T1's entry is built in the model: one group
// for TQBR with one rate of 0.1. T2 gets none, and must still have none after saving.
TEST_F(TemplateCommissionFramesTest, TheVolumeBasedCommissionIsTheTemplatesOwn)
{
    Load(kTemplates, 0);
    ASSERT_TRUE(model->FastTemplateVolumeBasedComm);
    auto group = std::make_unique<TVolumeCommissionGroup>();
    group->classes.Add("TQBR");
    auto rate = std::make_unique<TVolumeCommissionRow>();
    rate->value = 0.1;
    group->rows.push_back(std::move(rate));
    // release() hands the group over to the entry's rows, and the local pointer is null from here
    // on.
    model->FastTemplateVolumeBasedComm->FindOrAdd("T1")->rows.Add(group.release());
    page->pcTemplateSomeSecurities->SetActivePage(page->tsTemplateVolumeBasedCommission);
    win32ui::testing::PumpMessages();
    TfrmVolumeBasedCommission& frame = *page->frmTemplateVolumeBasedCommission;
    struct Case
    {
        const char* code;
        const char* shown;
    };
    // T2 comes first so that the loop ends with T1 selected, the template whose rate is changed
    // below.
    for (const Case& c : {Case{"T2", ""}, Case{"T1", "TQBR"}})
    {
        SCOPED_TRACE(c.code);
        Select(c.code);
        EXPECT_EQ(frame.strGrdClasses->Cells(0, 1), c.shown);
        EXPECT_FALSE(frame.ReadOnly);
    }
    // The frame edits a copy: a rate changed reaches the template's entry
    // only when the frame is left.
    vcl::TStringGrid& rates = *frame.strGrdCommissionRates;
    rates.SetFocus();
    // The cell is written and the edit handler then called by hand, standing in for a user typing
    // the new rate.
    rates.SetCells(3, 1, "0.25");
    frame.strGrdCommissionRatesSetEditText(&rates, 3, 1, "0.25");
    // The model must still hold 0.1 while the grid already shows 0.25. Only the Leave that follows
    // may carry the new rate over.
    EXPECT_DOUBLE_EQ(VolumeGroupAt(*model->FastTemplateVolumeBasedComm->FindByCode("T1"), 0)->rows[0]->value, 0.1);
    Leave(rates);
    auto back = ReadBack();
    ASSERT_TRUE(back->FastTemplateVolumeBasedComm);
    const TCodeRowsEntry* entry = back->FastTemplateVolumeBasedComm->FindByCode("T1");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->rows.Count(), 1);
    EXPECT_EQ(VolumeGroupAt(*entry, 0)->classes.Strings(0), "TQBR");
    EXPECT_DOUBLE_EQ(VolumeGroupAt(*entry, 0)->rows[0]->value, 0.25);
    // T2 was selected and shown earlier; merely looking at it must not create an entry for it.
    EXPECT_EQ(back->FastTemplateVolumeBasedComm->FindByCode("T2"), nullptr);
}

TEST_F(TemplateCommissionFramesTest, AUserTemplateGreysWhatItDoesNotHold)
{
    struct Case
    {
        const char* name;
        const char* code;
        bool multiCurrency;
        bool soft;
        bool own;          // tags, base asset, counterparties
        bool replacements; // the currency replacements
        bool softEnabled;  // the soft counterparties
    };
    // The second case turns both switches off for a commission template, the third leaves both on
    // for a user template. The replacements and the soft counterparties therefore need their own
    // switch and a template that is not a user's; the other greyed frames depend on the kind of
    // template alone.
    const Case cases[] = {
        {"commission template", "T1", true, true, true, true, true},
        {"one currency, no soft restrictions", "T1", false, false, true, false, false},
        {"user template", "U1", true, true, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = kTemplates;
        // The switches are replaced in a copy, at the positions fixed by the order of kTemplates,
        // and the lines are loaded afresh for each case.
        lines[1] = c.multiCurrency ? "SupportMultiCurrency=1" : "SupportMultiCurrency=0";
        lines[2] = c.soft ? "CheckSoftRestrictions=1" : "CheckSoftRestrictions=0";
        Load(lines, 0);
        Select(c.code);
        // The list's type is spelled out because the frames are of different classes and are
        // walked as plain window controls. The least quantity and volume are greyed along with the
        // tags, base asset and counterparties. The control's name is added to the message, since
        // one loop checks them all.
        for (vcl::TWinControl* w : std::initializer_list<vcl::TWinControl*>{
                 page->frmTemplateAddMultiCurrencyTags, page->frmTemplateFutComisOnBase,
                 page->frmTemplateAllowedPartnersAndSettleCodes, page->frmTemplateProhibitedPartnersAndSettleCodes,
                 page->frmTemplateMinOrderQuantity, page->frmTemplateMinOrderVolume})
            EXPECT_EQ(w->Enabled(), c.own) << w->Name();
        EXPECT_EQ(page->frmTemplateAddMultiCurrency->Enabled(), c.replacements);
        EXPECT_EQ(page->frmTemplateAddProhibitedPartnersAndSettleCodes->Enabled(), c.softEnabled);
        // The commission frames stay open to a user template.
        EXPECT_TRUE(page->frmTemplateCommissionWriteOffCurrency->Enabled());
        EXPECT_TRUE(page->frmClassesWithoutTSCommissionTemplate->Enabled());
    }
}

} // namespace
} // namespace scrivel::testing
