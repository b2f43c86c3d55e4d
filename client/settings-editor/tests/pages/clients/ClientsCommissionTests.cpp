// The commission area of the clients page: the value edits, the type, the
// tariff plan and the client's commission scale.
#include <cstdint>

#include <gtest/gtest.h>

#include "ClientsFixture.h"
#include "frames/commission/CommissionByClassFrames.h"
#include "pages/CommissionTypeGrid.h"
#include "model/ClientIndex.h"
#include "model/SectionRecords.h"

namespace scrivel::testing
{
namespace
{

// Two clients are enough for these tests: ABC is the one under test, and B is there to be selected
// in between, because selecting ABC again refills the controls from the model.
class ClientsCommissionTest : public ClientsPageTest
{
protected:
    void SetUp() override
    {
        ClientsPageTest::SetUp();
        AddClient("ABC");
        AddClient("B");
    }
    // Types as a user would: the text is put in while the edit has the focus, then the focus goes
    // to a control outside the page's edits. Losing the focus is what makes the page check and
    // store the value.
    void Type(vcl::TEdit& edit, const std::string& text)
    {
        edit.SetFocus();
        edit.SetText(text);
        form->edtOther->SetFocus();
        win32ui::testing::PumpMessages();
    }
};

// Not set is held as -1 and leaves the key out of the section, whereas 0 is a real value and is
// written. Text that is no number leaves the stored value alone.
TEST_F(ClientsCommissionTest, ValueEditsStoreNotSetForEmptyAndRefuseWhatIsNoNumber)
{
    Mount();
    Select("ABC");
    struct Case
    {
        const char* name;
        vcl::TEdit* TClientsPage::*edit;
        const char* typed;
        double stored;
        const char* line; // in the client's section; empty: the key is absent
        const char* shown; // at the next selection
        const char* message;
    };
    // The cases share one client, so their order counts: "1.2.3" is refused and must find the 1.5
    // that "1,5" stored two cases before. The trade commission was never set, so after ".." it is
    // still -1 and its key absent.
    const Case cases[] = {
        {"empty is not set", &TClientsPage::edtClientBrokerComis, "", -1, "", "", ""},
        {"zero is a value", &TClientsPage::edtClientBrokerComis, "0", 0, "BrokerCommission=0", "0", ""},
        {"a comma is the decimal separator", &TClientsPage::edtClientBrokerComis, "1,5", 1.5, "BrokerCommission=1.5",
         "1.5", ""},
        {"REPO zero is kept and shown", &TClientsPage::edtClientRepoBroker, "0", 0, "RepoBroker=0", "0", ""},
        {"not a number", &TClientsPage::edtClientBrokerComis, "1.2.3", 1.5, "BrokerCommission=1.5", "1.5",
         "Недопустимый формат размера комиссии брокера"},
        {"not a number per trade", &TClientsPage::edtClientBrokerComisOnTrade, "..", -1, "", "",
         "Недопустимый формат размера комиссии за сделку"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vcl::TEdit& edit = *(page->*c.edit);
        // The type that enables every edit of the case.
        Client().CommissionType = c.edit == &TClientsPage::edtClientBrokerComisOnTrade ? 3 : 1;
        // The type was changed in the model behind the page's back; going to B and back makes the
        // page read it and enable the edit.
        Select("B");
        Select("ABC");
        // Set up before the typing, because the message comes while Type moves the focus away.
        ExpectRefusal(c.message);
        Type(edit, c.typed);
        const double& stored = c.edit == &TClientsPage::edtClientRepoBroker ? Client().RepoBroker
                               : c.edit == &TClientsPage::edtClientBrokerComisOnTrade ? Client().TradeCommission
                                                                                       : Client().BrokerCommission;
        EXPECT_EQ(stored, c.stored);
        const std::string section = Section("clABC");
        const std::string key = c.edit == &TClientsPage::edtClientRepoBroker ? "RepoBroker="
                                : c.edit == &TClientsPage::edtClientBrokerComisOnTrade ? "TradeCommission="
                                                                                        : "BrokerCommission=";
        // For a value that is not set, the key itself is searched for, so a key written with any
        // value would fail the case.
        if (*c.line != 0)
            EXPECT_NE(section.find(c.line), std::string::npos) << section;
        else
            EXPECT_EQ(section.find(key), std::string::npos) << section;
        // Selecting again shows the stored number in place of the typed text: "1,5" comes back as
        // "1.5", and so does the edit after the refused "1.2.3".
        Select("B");
        Select("ABC");
        EXPECT_EQ(edit.Text(), c.shown);
    }
}

// Each type enables just the edits of the amounts it charges, and types 4 and 7 charge two. The
// REPO commission does not depend on the type and stays enabled throughout.
TEST_F(ClientsCommissionTest, TheTypeDecidesWhichValuesMayBeTyped)
{
    Mount();
    Select("ABC");
    struct Case
    {
        int type;
        bool broker, trade, lot, oneSec, scale;
    };
    // Columns are broker, per trade, per lot, per second and the scale's tariff plan. Type 7, for
    // example, opens the trade and the one-second edits.
    const Case cases[] = {
        {1, true, false, false, false, false}, {2, false, false, false, false, true},
        {3, false, true, false, false, false}, {4, true, true, false, false, false},
        {5, false, false, false, true, false}, {6, false, false, true, false, false},
        {7, false, true, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Combo items count from 0 and types from 1, hence the shift by one. The change handler is
        // then called directly.
        page->cBoxClientComisType->SetItemIndex(c.type - 1);
        page->cBoxClientComisTypeChange(page->cBoxClientComisType);
        win32ui::testing::PumpMessages();
        EXPECT_EQ(Client().CommissionType, c.type);
        EXPECT_EQ(page->edtClientBrokerComis->Enabled(), c.broker);
        EXPECT_EQ(page->edtClientBrokerComisOnTrade->Enabled(), c.trade);
        EXPECT_EQ(page->edtClientBrokerComisOnTradeLot->Enabled(), c.lot);
        EXPECT_EQ(page->edtClientBrokerComisOn1Sec->Enabled(), c.oneSec);
        EXPECT_EQ(page->cBoxClientBrokerComisTPName->Enabled(), c.scale);
        EXPECT_TRUE(page->edtClientRepoBroker->Enabled());
        // The jump box belongs to the scale, so under the other types it has to show the
        // undefined, grayed state.
        if (c.type != 2)
        {
            EXPECT_EQ(page->cBoxClientComisScaleJump->State(), vcl::cbGrayed);
        }
    }
    // Type 8 has no item and stays until the combo changes.
    Client().CommissionType = 8;
    // Selecting a client must not write the combo back: with no matching item the index is -1, and
    // the record keeps its 8.
    Select("B");
    Select("ABC");
    EXPECT_EQ(page->cBoxClientComisType->ItemIndex(), -1);
    EXPECT_TRUE(page->edtClientBrokerComis->Enabled());
    EXPECT_EQ(Client().CommissionType, 8);
}

// A new commission type clears the amounts it does not charge: a save keeps
// every amount a client holds, and the dealer library would charge them.
// What stays is shown and written; what went shows empty.
TEST_F(ClientsCommissionTest, ANewTypeClearsTheAmountsItDoesNotCharge)
{
    struct Case
    {
        int type;
        const char* broker;
        const char* trade;
        const char* lot;
        const char* oneSec;
        const char* section;
    };
    // What one case clears is gone for the next. Type 4 chosen anew keeps 0.5 and 10 and drops the
    // lot and one-second amounts, 3 drops the broker's 0.5, and 1 drops the trade's 10. Type 7
    // charges trades again, but nothing is left to show.
    const Case cases[] = {
        {4, "0.5", "10", "", "", "BrokerCommission=0.5|CommissionType=4|TradeCommission=10"},
        {3, "", "10", "", "", "CommissionType=3|TradeCommission=10"},
        {1, "", "", "", "", "CommissionType=1"},
        {7, "", "", "", "", "CommissionType=7"},
    };
    Client().CommissionType = 4;
    Client().BrokerCommission = 0.5;
    Client().TradeCommission = 10;
    Client().TradeLotCommission = 3;
    // Zero counts as a held amount and would be shown as "0", so the empty edit later proves that
    // it was really cleared to not set.
    Client().OneSecCommission = 0;
    Client().MinValueDay = 7;
    Mount();
    Select("ABC");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // In the first case this is the type the client already has; running the handler for it
        // still clears what type 4 does not charge.
        page->cBoxClientComisType->SetItemIndex(c.type - 1);
        page->cBoxClientComisTypeChange(page->cBoxClientComisType);
        win32ui::testing::PumpMessages();
        // The edits are read after a new selection, so they show what the model kept and not text
        // left over on the page.
        Select("B");
        Select("ABC");
        EXPECT_EQ(page->edtClientBrokerComis->Text(), c.broker);
        EXPECT_EQ(page->edtClientBrokerComisOnTrade->Text(), c.trade);
        EXPECT_EQ(page->edtClientBrokerComisOnTradeLot->Text(), c.lot);
        EXPECT_EQ(page->edtClientBrokerComisOn1Sec->Text(), c.oneSec);
        EXPECT_EQ(Section("clABC"), c.section);
    }
    // The daily minimum is no charge of these types either, so the 7 set at the start ends as not
    // set.
    EXPECT_EQ(Client().MinValueDay, -1);
}

// The scale's tariff plan and jump stay while the type stays the scale and
// go with any other type, as the uncharged amounts do; a save keeps them
// otherwise whatever the type (the dealer library reads them under the
// scale alone).
TEST_F(ClientsCommissionTest, ATypeOtherThanTheScaleClearsItsPlanAndJump)
{
    // The plan has to be in the model before Mount, so that TP1 is a plan the page knows.
    auto plan = std::make_unique<TTariffPlan>();
    plan->name = "TP1";
    model->CommissionScaleBoardsGroups.push_back(std::move(plan));
    struct Case
    {
        int from;
        int to;
        const char* plan;
        int jump;
        const char* section;
    };
    // Fields are the type before, the type chosen, then the plan, jump and section expected. From
    // 2 to 1 the plan empties and the jump falls to -1, which takes both keys out of the section;
    // choosing 2 again leaves them.
    const Case cases[] = {
        {2, 2, "TP1", 1, "CommissionScaleJump=1|CommissionType=2|TPName=TP1"},
        {2, 1, "", -1, "CommissionType=1"},
        {2, 5, "", -1, "CommissionType=5"},
        // A file's plan under another type is written until a type is
        // chosen: the scale keeps it, another type (its own too) clears it.
        {3, 2, "TP1", 0, "CommissionScaleJump=0|CommissionType=2|TPName=TP1"},
        {3, 3, "", -1, "CommissionType=3"},
        {3, 4, "", -1, "CommissionType=4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        Client().CommissionType = c.from;
        Client().TPName = "TP1";
        // Either value differs from the cleared -1, so it is visible whether the jump was kept or
        // removed.
        Client().CommissionScaleJump = c.from == 2 ? 1 : 0;
        // Each case rewrites the client's record directly, so the page is made anew to start from
        // it.
        Mount();
        Select("ABC");
        // Checked before a type is chosen: mounting and selecting alone must keep the plan and the
        // jump, even under type 3.
        EXPECT_EQ(Section("clABC"), "CommissionScaleJump=" + std::to_string(Client().CommissionScaleJump) +
                                        "|CommissionType=" + std::to_string(c.from) + "|TPName=TP1");
        page->cBoxClientComisType->SetItemIndex(c.to - 1);
        page->cBoxClientComisTypeChange(page->cBoxClientComisType);
        win32ui::testing::PumpMessages();
        Select("B");
        Select("ABC");
        EXPECT_EQ(Client().TPName, c.plan);
        EXPECT_EQ(Client().CommissionScaleJump, c.jump);
        EXPECT_EQ(Section("clABC"), c.section);
    }
}

// What a save keeps of a client's numbers is in sight, so that leaving an
// edit as it is keeps it: a negative commission, 0 of REPO and the maximum,
// and an amount the type does not charge, which only a new type clears.
TEST_F(ClientsCommissionTest, KeptNumbersAreShownAndSurviveAnEditLeftAsItIs)
{
    Client().CommissionType = 3;
    Client().BrokerCommission = 0.25;
    Client().TradeCommission = -0.5;
    Client().RepoBroker = 0;
    Client().OrderMaxValue = 0;
    Client().OrderMaxValueCurrency = "USD";
    Mount();
    Select("ABC");
    // The broker's amount is not charged under type 3, so its edit is disabled and yet shows the
    // 0.25 that a save would write.
    EXPECT_EQ(page->edtClientBrokerComis->Text(), "0.25");
    EXPECT_FALSE(page->edtClientBrokerComis->Enabled());
    EXPECT_EQ(page->edtClientBrokerComisOnTrade->Text(), "-0.5");
    EXPECT_EQ(page->edtClientRepoBroker->Text(), "0");
    EXPECT_EQ(page->edtOrderMaxValueOrder->Text(), "0");
    EXPECT_EQ(page->edtOrderMaxValueOrderCurr->Text(), "USD");
    // Each edit gets its own text back and is left, which is the step that could turn 0 or a
    // negative number into not set. The broker's edit is not in the list because it is disabled
    // and cannot take the focus.
    for (vcl::TEdit* edit : {page->edtClientBrokerComisOnTrade, page->edtClientRepoBroker, page->edtOrderMaxValueOrder,
                             page->edtOrderMaxValueOrderCurr})
        Type(*edit, edit->Text());
    // The maximum and its currency share one key, so 0 has to survive there together with USD.
    EXPECT_EQ(Section("clABC"),
              "BrokerCommission=0.25|CommissionType=3|OrderMaxValue=0, USD|RepoBroker=0|TradeCommission=-0.5");
}

// A client on the scale uses either rows of its own or a tariff plan. Choosing a plan empties the
// rows, and adding a row goes back to the default item and empties the plan's name.
TEST_F(ClientsCommissionTest, ScaleRowsAreStoredInThresholdOrderAndATariffPlanReplacesThem)
{
    auto plan = std::make_unique<TTariffPlan>();
    plan->name = "TP1";
    model->CommissionScaleBoardsGroups.push_back(std::move(plan));
    Client().CommissionType = 2;
    Mount();
    Select("ABC");
    vcl::TStringGrid& grid = *page->strGrdClientComisScale;
    // Typed out of order on purpose. Sorted as numbers they give 100, 500, 1000; sorted as text,
    // 1000 would come before 500.
    for (const char* threshold : {"1000", "100", "500"})
    {
        page->bBtnClientComisScaleAdd->Click();
        win32ui::testing::PumpMessages();
        // The threshold goes through the cell editor that is open after the row is added, and
        // closing the editor commits it. The second column is set directly in the same row.
        grid.InplaceEditor()->SetText(threshold);
        grid.SetEditorMode(false);
        grid.SetCells(1, grid.Row(), "1");
    }
    // The rows are sorted and stored only when the grid is left, so the model is looked at after
    // this.
    Leave(*page->strGrdClientComisScale);
    TClientCommissionScale* scale = model->FastClientComisScale->FindByCode("ABC");
    ASSERT_NE(scale, nullptr);
    ASSERT_EQ(scale->rows.size(), 3u);
    EXPECT_EQ(scale->rows[0]->threshold, 100);
    EXPECT_EQ(scale->rows[1]->threshold, 500);
    EXPECT_EQ(scale->rows[2]->threshold, 1000);
    // The grid is sorted along with the model; index 0 is the heading, so 100 is the first row of
    // data.
    EXPECT_EQ(Rows(grid)[1], "100|1");

    vcl::TComboBox& plans = *page->cBoxClientBrokerComisTPName;
    // The default item stands first and the model's single plan after it, so index 1 is TP1.
    ASSERT_EQ(plans.Items().Count(), 2);
    EXPECT_EQ(plans.Items().Strings(0), Cp1251("По умолчанию"));
    plans.SetItemIndex(1);
    page->cBoxClientBrokerComisTPNameChange(&plans);
    win32ui::testing::PumpMessages();
    // The pointer taken above is read again, so the client's entry has to stay in the index while
    // its rows go.
    EXPECT_TRUE(scale->rows.empty());
    EXPECT_NE(Section("clABC").find("TPName=TP1"), std::string::npos);
    EXPECT_EQ(plans.ItemIndex(), 1);

    page->bBtnClientComisScaleAdd->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(plans.ItemIndex(), 0);
    EXPECT_EQ(Client().TPName, "");
}

// Each of the three limits is checked when its edit is left; bad text brings its own message and
// the settings stay not set, at -1.
TEST_F(ClientsCommissionTest, ABadScaleValueKeepsTheScaleAsItWas)
{
    Client().CommissionType = 2;
    Mount();
    Select("ABC");
    struct Case
    {
        const char* name;
        vcl::TEdit* TClientsPage::*edit;
        const char* message;
    };
    const Case cases[] = {
        {"minimum", &TClientsPage::edtClientComisScaleMinComis, "Неверная величина минимальной комиссии!"},
        {"maximum", &TClientsPage::edtClientComisScaleMaxComis, "Неверная величина максимальной комиссии!"},
        {"turnover", &TClientsPage::edtClientComisScaleMinVolume, "Неверная величина минимального оборота!"},
    };
    // Each round ends by emptying the edit, so the bad text of one case cannot be refused again in
    // the next.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Nodes recorded earlier are dropped, so the check below can be met only by a selection
        // this refusal made.
        SelectedNodes().clear();
        (page->*c.edit)->SetText("x");
        ExpectMessageBox(IDOK, "", Cp1251(c.message));
        Leave(*(page->*c.edit));
        EXPECT_EQ(model->FastClientComisScale->FindByCode("ABC")->settings.MinValue, -1);
        EXPECT_FALSE(SelectedNodes().empty());
        (page->*c.edit)->SetText("");
    }
}

} // namespace
} // namespace scrivel::testing

namespace scrivel::testing
{
namespace
{

// The grid is read into the list as a whole: the first bad row stops the store with a message and
// the old list stays. The function is called on a list of the test's own first, and through the
// page's panel at the end.
TEST_F(ClientsCommissionTest, CommissionTypesByClassAreStoredOnlyWhenEveryRowReads)
{
    Mount();
    Select("ABC");
    ASSERT_NE(page->frmClientComisTypeOnClass, nullptr);
    vcl::TStringGrid& grid = *page->frmClientComisTypeOnClass->strGrdComisTypeOnClasses;
    struct Row
    {
        const char* code;
        int type; // the combo index
        const char* value;
        const char* value2;
    };
    struct Case
    {
        const char* name;
        int kind;
        std::vector<Row> rows;
        const char* message; // empty: stored
        const char* stored;  // code:type:value:value2 per record
    };
    // Combo index 0 is FIXED, 1 is TRADE and 2 is TRADE_MAX. Kind 1 reads value, then value2. Kind
    // 2 has the cap in front, so "3", "0.1" is stored as 0.1 and 3, and TRADE with "", "7" as 7
    // and -1.
    const Case cases[] = {
        {"kind 1, sorted by code", 1, {{"TQBR", 2, "1", "5"}, {"SPBFUT", 0, "0.5", ""}}, "",
         "SPBFUT:FIXED:0.5:-1|TQBR:TRADE_MAX:1:5"},
        {"kind 2, the cap first", 2, {{"TQBR", 2, "3", "0.1"}, {"SPBFUT", 1, "", "7"}}, "",
         "SPBFUT:TRADE:7:-1|TQBR:TRADE_MAX:0.1:3"},
        {"an unknown class", 1, {{"XXXX", 0, "1", ""}},
         "Наименование XXXX не обнаружено в справочнике классов и настройке \"Группы инструментов и классов\"",
         "OLD:FIXED:1:-1"},
        {"a value that is no number", 1, {{"TQBR", 2, "1", "x"}}, "Неверное значение процента: ", "OLD:FIXED:1:-1"},
        {"a repeated class", 1, {{"TQBR", 0, "1", ""}, {"TQBR", 1, "2", ""}}, "Повторение значения: TQBR",
         "OLD:FIXED:1:-1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new list with one OLD record for each case: a refusal must return it untouched, and a
        // store must replace it.
        TOwnedList<TClassCommissionRate> list;
        auto old = std::make_unique<TClassCommissionRate>();
        old->classCode = "OLD";
        old->type = "FIXED";
        old->value = 1;
        list.push_back(std::move(old));
        // One row more than the data, for the heading. The row count is set before the fixed row
        // because a grid needs more rows than fixed ones.
        grid.SetRowCount(static_cast<int>(c.rows.size()) + 1);
        grid.SetFixedRows(1);
        for (std::size_t i = 0; i < c.rows.size(); ++i)
        {
            const int r = static_cast<int>(i) + 1;
            grid.SetCells(0, r, c.rows[i].code);
            // The cell's object slot carries the combo index as a number cast to a pointer; it is
            // never an object and must not be dereferenced.
            grid.SetObjects(1, r, reinterpret_cast<vcl::TObject*>(static_cast<std::intptr_t>(c.rows[i].type)));
            grid.SetCells(2, r, c.rows[i].value);
            grid.SetCells(3, r, c.rows[i].value2);
        }
        ExpectRefusal(c.message);
        EXPECT_EQ(StoreComisTypeGrid(grid, page->tsClientComisOnClass, list, c.kind), *c.message == 0);
        std::string stored;
        for (const auto& rate : list)
            stored += (stored.empty() ? "" : "|") + rate->classCode + ":" + rate->type + ":" +
                      vcl::FloatToStr(rate->value) + ":" + vcl::FloatToStr(rate->value2);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(grid.Tag(), 0);
    }
    // The panel stores the client's list.
    FillComisTypeGrid(grid, TOwnedList<TClassCommissionRate>{}, 1);
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetCells(0, 1, "TQBR");
    // A null object is combo index 0, hence the FIXED expected below.
    grid.SetObjects(1, 1, nullptr);
    grid.SetCells(2, 1, "0.3");
    page->pnlClientComisTypeOnClassExit(page->pnlClientComisTypeOnClass);
    ASSERT_EQ(Client().ClassCommissions.size(), 1u);
    EXPECT_EQ(Client().ClassCommissions[0]->type, "FIXED");
    EXPECT_EQ(grid.Cells(3, 0), Cp1251("Величина 2"));
}

} // namespace
} // namespace scrivel::testing

namespace scrivel::testing
{
namespace
{

// The list and the changed flag are the test's own and only the grid and the memo are borrowed
// from the page, so the model plays no part here.
TEST_F(ClientsCommissionTest, SettleTagsAreAddedInOrderAndDeletedAfterTheQuestion)
{
    Mount();
    vcl::TStringGrid& grid = *page->strGrdClientsAllowedSec;
    vcl::TMemo& memo = *page->memClientAllowedSecurity;
    TOwnedList<TCodeList> list;
    bool changed = false;
    for (const char* tag : {"ZZ", "abcde", "AA"})
    {
        // The call is wrapped because it asks for the name in a prompt, which is answered with the
        // tag. "abcde" comes out as ABCD, in capitals and cut to the 4 passed as the limit.
        AnswerPrompt([&] { AddSettleTag(list, grid, true, 4, changed, memo); }, tag);
    }
    std::string tags;
    for (const auto& t : list)
        tags += (tags.empty() ? "" : "|") + t->code;
    EXPECT_EQ(tags, "AA|ABCD|ZZ");
    EXPECT_TRUE(changed);
    // AA was added last but sorts first, so row 1 shows that the selection follows the new tag and
    // not the end of the list.
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Cells(0, 0), Cp1251("Теги"));
    struct Case
    {
        int row;
        int answer;
        int selected;
        const char* left;
    };
    // The deletions add up. Answering no keeps all three tags and row 3; yes on row 3 removes ZZ
    // and selects row 2, and so on until the list is empty and only heading row 0 remains.
    const Case cases[] = {{3, IDNO, 3, "AA|ABCD|ZZ"}, {3, IDYES, 2, "AA|ABCD"}, {2, IDYES, 1, "AA"},
                          {1, IDYES, 0, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        // Reset for each case, so that a refused question is seen to leave the flag alone.
        changed = false;
        grid.FocusCell(0, c.row);
        ExpectMessageBox(c.answer, "", Cp1251("Вы действительно хотите удалить данный тег расчётов?"));
        EXPECT_EQ(DeleteSettleTag(list, grid, changed, nullptr), c.answer == IDYES);
        std::string left;
        for (const auto& t : list)
            left += (left.empty() ? "" : "|") + t->code;
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(changed, c.answer == IDYES);
        EXPECT_EQ(grid.Row(), c.selected);
    }
    EXPECT_EQ(grid.Cells(0, 0), Cp1251("<нет тегов>"));
}

} // namespace
} // namespace scrivel::testing
