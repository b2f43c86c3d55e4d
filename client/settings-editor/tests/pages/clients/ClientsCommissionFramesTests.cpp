// The commission frames of the clients page bound to the selected client:
// the commission by base asset, the commission tags by class, the
// multi-currency position, the write-off currency and the REPO commission.
#include <gtest/gtest.h>

#include "ClientsFixture.h"
#include "RecordLists.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/AddMultiCurrencyFrame.h"
#include "frames/commission/CommissionCurrencyFrames.h"
#include "frames/commission/RepoCommissionFrames.h"
#include "frames/commission/VolumeBasedCommission.h"
#include "frames/lists/TagFrames.h"
#include "model/CommissionScales.h"
#include "model/SectionIo.h"

namespace scrivel::testing
{
namespace
{

// The tests fill the model first and mount the page on it afterwards, then compare what a frame
// shows with what the client's record holds once the control has been left.
class ClientsCommissionFramesTest : public ClientsPageTest
{
protected:
    // Appends a tag with its classes to the client's list straight in the model, so it has to run
    // before Mount for the page to show the tag. An empty class list is allowed and gives a tag
    // whose memo is empty.
    static void AddTag(TDEClient& client, const char* tag, std::initializer_list<const char*> classes)
    {
        auto record = std::make_unique<TCodeList>();
        record->code = tag;
        for (const char* c : classes)
            record->list.Add(c);
        client.AddMultiCurrency.push_back(std::move(record));
    }
};

// Rows are typed into the grid and stored when it is left. The store takes all rows or none: one
// bad value or a repeated code leaves the client's previous list in place.
TEST_F(ClientsCommissionFramesTest, CommissionByBaseAssetIsCheckedAndStoredSortedByCode)
{
    AddClient("ABC");
    Mount();
    Select("ABC");
    page->pcClientSomeSecurities->SetActivePage(page->tsClientFutComisOnBase);
    win32ui::testing::PumpMessages();
    vcl::TStringGrid& grid = *page->frmClientFutComisOnBase->strGrid;
    // With no assets the heading cell itself carries the "none" text.
    EXPECT_EQ(grid.Cells(0, 0), Cp1251("<нет активов>"));
    struct Case
    {
        const char* name;
        std::vector<std::vector<const char*>> rows;
        const char* message; // empty: stored
        const char* stored;  // code=value rows
    };
    // The cases build on each other. The first is typed as SI, BR and stored as BR=2.5,SI=10; the
    // two refused ones must still find exactly that, so they cannot be moved ahead of it. The last
    // one replaces the list and cuts 14 letters to 12.
    const Case cases[] = {
        {"two assets", {{"SI", "10"}, {"BR", "2.5"}}, "", "BR=2.5,SI=10"},
        {"not a number", {{"SI", "1x"}}, "1x", "BR=2.5,SI=10"},
        {"a repeated asset", {{"SI", "1"}, {"SI", "2"}}, "Повторение значения: SI", "BR=2.5,SI=10"},
        {"a long code is cut", {{"ABCDEFGHIJKLMN", "3"}}, "", "ABCDEFGHIJKL=3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TypeRows(grid, c.rows, c.message);
        Leave(grid);
        EXPECT_EQ(ListedText(
                      Client().FuturesComission,
                      [](const auto& row) -> std::string
                      { return std::string(row.classes.str()) + "=" + std::string(NumberText(row.value)); },
                      ","),
                  c.stored);
        // A refusal also has to bring the option tree back to this page's node, so that the user
        // sees where the bad value is.
        if (*c.message != 0)
        {
            ASSERT_FALSE(SelectedNodes().empty());
            EXPECT_EQ(SelectedNodes().back(), TClientsPage::kNode);
        }
    }
    // The written key is the asset code followed by the field's name, so it is the cut code of 12
    // letters that reaches the section.
    EXPECT_NE(Section("clABC").find("ABCDEFGHIJKL_FuturesComission=3"), std::string::npos) << Section("clABC");
}

// The memo holds the classes of the tag selected in the grid. Changing it must reach the tag's
// list before another row is shown, and a tag whose name is emptied goes when the grid is left.
TEST_F(ClientsCommissionFramesTest, ATagsClassesAreTakenFromTheMemoAndEmptyTagsDropped)
{
    AddClient("ABC");
    AddTag(Client(), "T1", {"TQBR"});
    AddTag(Client(), "T2", {});
    Mount();
    Select("ABC");
    page->pcClientSomeSecurities->SetActivePage(page->tsClientMultiCurrency);
    win32ui::testing::PumpMessages();
    TfrmTagWithMemo& tags = *page->frmClientAddMultiCurrencyTags;
    vcl::TStringGrid& grid = *tags.strGrdTagBoards;
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("Теги"), "T1", "T2"}));
    EXPECT_EQ(tags.memParam->Text(), "TQBR");

    // The memo's change keeps the row once, then the next row is shown.
    tags.memParam->SetFocus();
    // Mixes a comma with a line break and a plain space, to show that each of them separates
    // classes: three entries come out.
    tags.memParam->SetText("SPBFUT,\r\nTQBR CETS");
    grid.SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Joined(Client().AddMultiCurrency[0]->list), "SPBFUT,TQBR,CETS");
    // The first move is held back on row 1 because the memo was changed; the same move made again
    // goes through. T2 has no classes, so its memo is then empty.
    grid.FocusCell(0, 2);
    EXPECT_EQ(grid.Row(), 1);
    grid.FocusCell(0, 2);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(tags.memParam->Text(), "");

    struct Case
    {
        const char* typed;
        const char* tags;
    };
    // Both cases edit row 2, which starts as T2. The 16 typed letters are cut to 12, then the
    // empty text drops that tag and leaves T1 alone.
    const Case cases[] = {{"ABCDEFGHIJKLMNOP", "T1,ABCDEFGHIJKL"}, {"", "T1"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        grid.FocusCell(0, 2);
        // The grid's edit event is raised by hand with the typed text, in place of keystrokes in
        // the cell editor.
        grid.OnSetEditText(&grid, 0, 2, c.typed);
        Leave(grid);
        std::string left;
        for (const auto& tag : Client().AddMultiCurrency)
            left += (left.empty() ? "" : ",") + tag->code;
        EXPECT_EQ(left, c.tags);
    }
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("Теги"), "T1"}));
    // In the file the classes are joined by a comma and a space, whatever separators were typed in
    // the memo.
    EXPECT_NE(Section("clABC").find("AddMultiCurrency_T1=SPBFUT, TQBR, CETS"), std::string::npos) << Section("clABC");
}

TEST_F(ClientsCommissionFramesTest, TheBoundFramesFollowTheSelectedClient)
{
    // Only ABC has this flag set, so the check box tells whose record the frame is bound to.
    AddClient("ABC").CommissionWriteOffCurrency.WithinAvailableCurrencyBalance = true;
    AddClient("XYZ");
    AddTemplate("T1", {"B1"});
    struct Case
    {
        const char* name;
        bool multiCurrency;
        const char* client;
        bool ownEnabled;
        bool multiEnabled;
    };
    // Multi-currency support matters only for a client with settings of its own: B1, linked to
    // template T1, stays disabled although support is on.
    const Case cases[] = {
        {"own client, one currency", false, "ABC", true, false},
        {"own client, many currencies", true, "XYZ", true, true},
        {"linked client", true, "B1", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set before Mount, so that the page made for this case is built with the new value.
        model->SupportMultiCurrency = c.multiCurrency;
        Mount();
        Select(c.client);
        EXPECT_EQ(page->frmClientAddMultiCurrency->Enabled(), c.multiEnabled);
        EXPECT_EQ(page->frmClientsCommissionWriteOffCurrency->Enabled(), c.ownEnabled);
        EXPECT_EQ(page->frmClientFutComisOnBase->Enabled(), c.ownEnabled);
        EXPECT_EQ(page->frmClientAddMultiCurrencyTags->Enabled(), c.ownEnabled);
        // B1 exists only in T1's list and has no record of its own, so Client() is asked for the
        // other two alone.
        if (c.ownEnabled)
        {
            EXPECT_EQ(page->frmClientAddMultiCurrency->CurrencyList, &Client(c.client).Currencies);
        }
        // Addresses are compared, not contents: the frame has to work on the very record in the
        // model, which for a linked client is its template's.
        EXPECT_EQ(page->frmClientsCommissionWriteOffCurrency->Record(),
                  c.ownEnabled ? &Client(c.client).CommissionWriteOffCurrency
                               : &model->FastTemplateGeneral->FindByCode("T1")->CommissionWriteOffCurrency);
        EXPECT_EQ(page->frmClientsCommissionWriteOffCurrency->cBoxWithinAvailableCurrencyBalance->Checked(),
                  std::string(c.client) == "ABC");
    }
}

// An own client edits its groups, while a linked client sees those of its template and must not
// change them. Going from one to the other must not carry groups or the read-only state along.
TEST_F(ClientsCommissionFramesTest, TheVolumeBasedCommissionIsTheClientsOwnOrItsTemplatesReadOnly)
{
    AddClient("ABC");
    AddTemplate("T1", {"B1"});
    model->FastClientVolumeBasedComm = std::make_unique<TFastDEClientVolumeBasedComm>(64);
    model->FastTemplateVolumeBasedComm = std::make_unique<TFastDEClientVolumeBasedComm>(64);
    const auto addGroup = [](TFastDEClientVolumeBasedComm& index, const char* code, const char* classCode)
    {
        auto group = std::make_unique<TVolumeCommissionGroup>();
        group->classes.Add(classCode);
        auto rate = std::make_unique<TVolumeCommissionRow>();
        rate->value = 0.1;
        group->rows.push_back(std::move(rate));
        // The entry is found or made by code, and release() hands the raw pointer over to its
        // rows.
        index.FindOrAdd(code)->rows.Add(group.release());
    };
    addGroup(*model->FastClientVolumeBasedComm, "ABC", "TQBR");
    addGroup(*model->FastTemplateVolumeBasedComm, "T1", "SPBFUT");
    Mount();
    page->pcClientSomeSecurities->SetActivePage(page->tsClientVolumeBasedCommission);
    win32ui::testing::PumpMessages();
    struct Case
    {
        const char* client;
        const char* shown;
        bool readOnly;
    };
    // ABC is selected again after B1 to prove that the read-only state is lifted and the
    // template's SPBFUT group is gone from the frame.
    const Case cases[] = {{"ABC", "TQBR", false}, {"B1", "SPBFUT", true}, {"ABC", "TQBR", false}};
    TfrmVolumeBasedCommission& frame = *page->frmClientVolumeBasedCommission;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.client);
        Select(c.client);
        EXPECT_EQ(frame.strGrdClasses->Cells(0, 1), c.shown);
        EXPECT_EQ(frame.ReadOnly, c.readOnly);
        // Focus goes in and out without an edit, since leaving is the moment the frame writes its
        // groups back.
        frame.strGrdClasses->SetFocus();
        Leave(*frame.strGrdClasses);
    }
    // Left with no fault, the frame's groups went back into the entry.
    const TCodeRowsEntry* own = model->FastClientVolumeBasedComm->FindByCode("ABC");
    ASSERT_NE(own, nullptr);
    // ABC was left twice, so a count of 1 shows that writing back replaces the group and neither
    // loses nor doubles it.
    ASSERT_EQ(own->rows.Count(), 1);
    EXPECT_EQ(VolumeGroupAt(*own, 0)->classes.Strings(0), "TQBR");
    EXPECT_EQ(VolumeGroupAt(*own, 0)->rows.size(), 1u);
}

} // namespace
} // namespace scrivel::testing
