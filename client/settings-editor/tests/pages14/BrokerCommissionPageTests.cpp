// The broker commission page mounted on the tests' form with the recording
// host's classes TQBR, EQBR and SPBFUT: tariff plans, class groups and the
// place of a class, the group's scale, the turnover classes, the commission
// types by class and the accounting tags. What reaches the file is read back
// through the editor's reader.
#include <gtest/gtest.h>

#include "PageSteps.h"
#include "frames/commission/CommissionByClassFrames.h"
#include "frames/lists/GroupsOfInstriments.h"
#include "frames/lists/TagFrames.h"
#include "model/ClientIndex.h"
#include "model/CommissionScales.h"
#include "text/MemIniFile.h"
#include "model/SectionIo.h"
#include "pages/limits/BrokerCommissionPage.h"
#include "pages2/PagesFixture.h"
#include "reader/ReadOptDealer.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "vcl/testing/FormKit.h"
#include "win32ui/Input.h"
#include "writer/WriteOptDealer.h"

namespace scrivel::testing
{
namespace
{

// Drives the commission page through its buttons, grids and handlers, then checks the model the
// page edits in place. SetUp gives the model a default group before the page is mounted, and a
// test that changes the model afterwards has to fill or mount the page again. Message boxes are
// announced before the step that raises them. The helpers select by name or code and call the
// page's handler themselves, so a selection and what the page shows for it stay in step.
class BrokerCommissionPageTest : public PagesTest
{
protected:
    // The base SetUp comes first, since host, model and form are used right after it. The classes
    // must be in the host and the default group in the model before MountPage, as the page fills
    // itself from both.
    void SetUp() override
    {
        PagesTest::SetUp();
        // The host of these tests knows TQBR, EQBR and SPBFUT.
        host->classesEx.clear();
        int id = 1;
        for (const char* code : {"TQBR", "EQBR", "SPBFUT"})
            host->classesEx.push_back(ClassInfoEx(id++, code, code, code));
        std::vector<TDEClassRecord> known;
        LoadClassList(known);
        // Tests that expect a class to end in "Default" outside any tariff plan rely on this
        // group. It is not listed among the page's groups, so GroupNames starts empty.
        model->CommissionScaleBoards.push_back(NewDefaultBoardGroup());
        MountPage();
    }

    // May be called again within a test: a group pushed into the model after SetUp appears on a
    // page mounted anew.
    void MountPage()
    {
        // On the first call page is null and the delete does nothing. Later it takes the old page
        // off tsOthers before another is mounted there.
        delete page;
        page = MountBrokerCommissionPage(form->tsOthers, *model);
        ShowOthers();
        win32ui::testing::PumpMessages();
    }

    // The name typed, or pasted whole (past the dialog's key filter).
    void AddPlan(const std::string& name, bool pasted = false)
    {
        // Setting the text raises no key presses, so a name such as "Q=2" gets as far as the check
        // made on OK. The name is captured by value. A failed ASSERT_NE returns from this lambda,
        // not from the test.
        const win32ui::testing::Step paste = [name](HWND modal)
        {
            vcl::TControl* dialog = vcl::TControl::FromHandle(modal);
            auto* edit =
                dialog != nullptr ? dynamic_cast<vcl::TEdit*>(vcl::testing::FindByName(*dialog, "edtValue")) : nullptr;
            ASSERT_NE(edit, nullptr);
            edit->SetText(name);
        };
        // The steps run in order, name before OK. A caller that awaits a refusal must call
        // ExpectMessageBox first, because the refusal comes up during this click.
        ClickModal(*page->bBtnBCTPAdd, {pasted ? paste : TypeInto("edtValue", name), Click("btnOk")});
        win32ui::testing::PumpMessages();
    }

    // Names come in list order and in the control's code page, so Cyrillic expectations have to
    // pass through Cp1251. The default group is not among them.
    std::vector<std::string> GroupNames() const
    {
        std::vector<std::string> names;
        const vcl::TStrings& items = page->lbBrokerComisClassGroup->Items();
        for (int i = 0; i < items.Count(); ++i)
            names.push_back(items.Strings(i));
        return names;
    }

    // Takes the name as written in the source and converts it for the lookup. ShowClassGroup is
    // called directly, so the detail panel follows the new index without a mouse click. A failed
    // assertion leaves this helper only; the calling test runs on.
    void SelectGroup(const std::string& name)
    {
        const int at = page->lbBrokerComisClassGroup->Items().IndexOf(Cp1251(name.c_str()));
        ASSERT_GE(at, 0) << name;
        page->lbBrokerComisClassGroup->SetItemIndex(at);
        page->ShowClassGroup(at);
    }

    // Searches the list by caption and has the radio group show the class's present place. For an
    // unknown code it records a failure and leaves the old selection, so the test goes on with the
    // wrong class.
    void SelectClass(const std::string& code)
    {
        vcl::TListView& view = *page->lvBrokerComisAllClasses;
        for (int i = 0; i < view.Count(); ++i)
            if (view.Items(i)->Caption() == code)
            {
                view.SetItemIndex(i);
                page->ShowClassScaleType();
                return;
            }
        ADD_FAILURE() << "no class " << code;
    }

    // The group that holds the class in the plan shown, "" for none.
    std::string HolderOf(const std::string& code) const
    {
        // The search covers the group list of the plan shown, so the answer depends on the plan
        // combo. A class in no group pays zero commission, which the tests write as "". Codes of
        // instrument groups are looked up in the same way.
        const TBoardCommissionGroup* group = FindBoardGroupOfClass(*page->CurrentGroupList(), code);
        return group == nullptr ? "" : std::string(group->name);
    }

    // Writes the model to an ini file in memory and reads it into a new TOptDealer that the caller
    // owns. References into the result live only as long as that pointer, so callers keep it in a
    // local variable.
    std::unique_ptr<TOptDealer> SavedAndReadBack() const
    {
        TMemIniFileEx file("");
        vcl::TStringList classes;
        for (const char* code : {"TQBR", "EQBR", "SPBFUT"})
            classes.Add(code);
        // EXPECT and not ASSERT: the fatal macros need a function returning void, and this one
        // returns the dealer.
        EXPECT_TRUE(WriteOptDealer(file, *model, classes));
        auto back = std::make_unique<TOptDealer>();
        AnsiString kinds;
        EXPECT_TRUE(ReadOptDealer(file, *back, kinds).empty());
        return back;
    }

    // The model's accounting tags these (tag, comma list of classes) pairs
    // only, the page filled again and its tags sheet shown.
    void ShowTags(const std::vector<std::pair<const char*, const char*>>& tags)
    {
        // Clearing destroys the earlier records, so a pointer or reference to an old tag must not
        // be used after this call. The page is filled again before the sheet is shown, so its grid
        // does not list the old tags.
        model->CommissionTags.clear();
        for (const auto& [tag, classes] : tags)
        {
            auto record = std::make_unique<TCodeList>();
            record->code = tag;
            // The comma list is split into entries: "EQBR,TQBR" becomes two classes.
            record->list.SetCommaText(classes);
            model->CommissionTags.push_back(std::move(record));
        }
        page->FillBrokerCommissionPage();
        page->PageControlBrokerComis->SetActivePage(page->tsAccountingRules);
    }

    static void PressKey(vcl::TStringGrid& grid, UINT vk)
    {
        // While a cell is being edited its in-place editor has the keyboard, so the key goes to
        // that window and otherwise to the grid. Enter after typing thus reaches the editor, and
        // Delete with the editor closed reaches the grid.
        const HWND target =
            grid.EditorMode() && grid.InplaceEditor() != nullptr ? grid.InplaceEditor()->Handle() : grid.Handle();
        win32ui::input::PressKey(target, vk);
        win32ui::testing::PumpMessages();
    }

    // Goes with the form.
    TBrokerCommissionPage* page = nullptr;
};

// ------------------------------------------------------------------ plans

TEST_F(BrokerCommissionPageTest, APlanIsAddedWithItsDefaultGroupAndANumberOrARepeatedNameIsRefused)
{
    AddPlan("A1");
    ASSERT_EQ(model->CommissionScaleBoardsGroups.size(), 1u);
    // The reference is to the plan object and not to its slot in the vector, so it stays valid
    // when B2 is added further down.
    const TTariffPlan& plan = *model->CommissionScaleBoardsGroups[0];
    EXPECT_EQ(plan.name, "A1");
    ASSERT_EQ(plan.groups.size(), 1u);
    EXPECT_EQ(plan.groups[0]->name, "Default");
    EXPECT_TRUE(plan.groups[0]->isDefault);
    EXPECT_EQ(page->cBoxBCTarifPlan->Text(), "A1");
    // Compares addresses: the page works on the model's own plan and not on a copy.
    EXPECT_EQ(page->CurrentTariffPlan(), &plan);
    // The plan does have its default group, but the list shows only groups the user added.
    EXPECT_TRUE(GroupNames().empty());

    struct Case
    {
        const char* name;
        LANGID language;
        const char* message;
        bool pasted = false;
    };
    // The cases share one plan, A1, and none may add a second. The names with "=" and "]" are
    // pasted, because typed keys would be filtered before the check on OK could see them.
    const Case cases[] = {
        {"123", kRussian, "Введено недопустимое название тарифного плана!"},
        {"-7", kRussian, "Введено недопустимое название тарифного плана!"},
        // The name becomes part of section names: no key or section ends.
        {"Q=2", kRussian, "Введено недопустимое название тарифного плана!", true},
        {"Q]2", kRussian, "Введено недопустимое название тарифного плана!", true},
        // Section names ignore case: "a1" would be the plan A1 once saved.
        {"a1", kRussian, "Введено недопустимое название тарифного плана!"},
        {"a1", kEnglish, "Invalid rates plan name has been entered!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLanguage(c.language);
        ExpectMessageBox(IDOK, "", Cp1251(c.message));
        AddPlan(c.name, c.pasted);
        EXPECT_EQ(model->CommissionScaleBoardsGroups.size(), 1u);
    }
    // The last case left the language English; the steps below run in Russian again.
    UseLanguage(kRussian);
    AddPlan("B2");
    EXPECT_EQ(model->CommissionScaleBoardsGroups.size(), 2u);
    EXPECT_EQ(page->cBoxBCTarifPlan->Text(), "B2");
    // A plan with a class in its default group is saved and read back.
    AddClassToGroup(model->CommissionScaleBoardsGroups[0]->groups, "Default", "TQBR");
    const auto back = SavedAndReadBack();
    ASSERT_FALSE(back->CommissionScaleBoardsGroups.empty());
    const TTariffPlan& read = *back->CommissionScaleBoardsGroups[0];
    EXPECT_EQ(read.name, "A1");
    EXPECT_EQ(BoardGroupNameOfClass(read.groups, "TQBR"), "Default");
}

// Clients refer to their plan by name, so deleting a plan has to clear that name wherever it
// occurs. K1 and the template T1 hold "A1", K3 holds "a1" and K2 holds "B2", which must survive.
TEST_F(BrokerCommissionPageTest, DeletingAPlanAsksAndEmptiesItsNameInClientsAndTemplates)
{
    model->FastClientGeneral = std::make_unique<TFastDEClientGeneral>(64);
    model->FastTemplateGeneral = std::make_unique<TFastDEClientGeneral>(64);
    TDEClient* client = NewGeneralClient("K1", false);
    client->TPName = "A1";
    TDEClient* other = NewGeneralClient("K2", false);
    other->TPName = "B2";
    // Section names ignore case: "a1" names the plan A1 as well.
    TDEClient* lower = NewGeneralClient("K3", false);
    lower->TPName = "a1";
    TDEClient* templ = NewGeneralClient("T1", false);
    templ->TPName = "A1";
    // The checks below read the records through the pointers made above, so they see the page's
    // changes because the lists hold these same objects.
    model->FastClientGeneral->Add(client);
    model->FastClientGeneral->Add(other);
    model->FastClientGeneral->Add(lower);
    model->FastTemplateGeneral->Add(templ);
    AddPlan("A1");

    // The default plan cannot be deleted: no question is asked.
    page->cBoxBCTarifPlan->SetItemIndex(0);
    page->cBoxBCTarifPlanChange(page->cBoxBCTarifPlan);
    // No message box is announced here: a question at this point would be unexpected.
    page->bBtnBCTPDel->Click();
    EXPECT_EQ(model->CommissionScaleBoardsGroups.size(), 1u);

    // No has to come before Yes, since Yes removes the plan both cases need. After No there is 1
    // plan and the names stay; after Yes there are 0 plans and the names are "".
    const struct
    {
        int answer;
        std::size_t plans;
        const char* clientPlan;
        LANGID language;
        const char* question;
    } cases[] = {{IDNO, 1, "A1", kEnglish, "Do you really want to delete tariff plan A1?"},
                 {IDYES, 0, "", kRussian, "Вы действительно хотите удалить тарифный план A1?"}};
    for (const auto& c : cases)
    {
        // Puts the combo back on A1. Item 0 is the default plan, which the delete button ignores.
        // The first element exists in both rounds, because No has kept it.
        page->RefillTariffPlans(model->CommissionScaleBoardsGroups[0].get());
        UseLanguage(c.language);
        ExpectMessageBox(c.answer, "", Cp1251(c.question));
        page->bBtnBCTPDel->Click();
        EXPECT_EQ(model->CommissionScaleBoardsGroups.size(), c.plans);
        EXPECT_EQ(client->TPName, c.clientPlan);
        EXPECT_EQ(templ->TPName, c.clientPlan);
        // A non-empty expected name means the plan is still there, so K3 keeps its own spelling
        // "a1"; otherwise it is emptied like the others.
        EXPECT_EQ(lower->TPName, *c.clientPlan != 0 ? "a1" : "");
    }
    // No plan B2 exists in the model, yet the name stays: only names equal to the deleted plan's
    // are cleared.
    EXPECT_EQ(other->TPName, "B2");
    EXPECT_EQ(page->cBoxBCTarifPlan->ItemIndex(), 0);
    EXPECT_EQ(page->CurrentGroupList(), &model->CommissionScaleBoards);
}

// ----------------------------------------------------------------- groups

TEST_F(BrokerCommissionPageTest, GroupsTakeTheFirstFreeNameStopAt29AndGiveTheirClassesToDefault)
{
    // Numbers are given from the lowest free one, so two clicks on an empty list make 01 and 02.
    // The group just added is selected, which is why index 1 is expected.
    page->bBtnBrokerComisClassGroupAdd->Click();
    page->bBtnBrokerComisClassGroupAdd->Click();
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{Cp1251("Группа 01"), Cp1251("Группа 02")}));
    EXPECT_EQ(page->lbBrokerComisClassGroup->ItemIndex(), 1);
    ASSERT_NE(page->CurrentGroup(), nullptr);
    EXPECT_TRUE(page->pnlClassComisListDetail->Enabled());

    // Puts the class in the group through the model, so that deleting the group has something to
    // hand over to "Default".
    AddClassToGroup(model->CommissionScaleBoards, Cp1251("Группа 01"), "TQBR");
    SelectGroup("Группа 01");
    page->bBtnBrokerComisClassGroupDel->Click();
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{Cp1251("Группа 02")}));
    EXPECT_EQ(HolderOf("TQBR"), "Default");
    EXPECT_EQ(page->CurrentGroup(), nullptr);
    EXPECT_FALSE(page->pnlClassComisListDetail->Enabled());

    // Deleting 01 left a gap. The next group fills it instead of becoming 03, and it is listed
    // before 02.
    page->bBtnBrokerComisClassGroupAdd->Click();
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{Cp1251("Группа 01"), Cp1251("Группа 02")}));

    while (page->lbBrokerComisClassGroup->Items().Count() < TBrokerCommissionPage::kMaxGroups)
        page->bBtnBrokerComisClassGroupAdd->Click();
    // The model also holds the default group, which the list leaves out. The sizes before and
    // after the extra click are therefore compared with each other and not with kMaxGroups.
    const std::size_t full = model->CommissionScaleBoards.size();
    page->bBtnBrokerComisClassGroupAdd->Click();
    EXPECT_EQ(model->CommissionScaleBoards.size(), full);
    EXPECT_EQ(page->lbBrokerComisClassGroup->Items().Count(), TBrokerCommissionPage::kMaxGroups);
}

// Radio items: 0 is zero commission (the class is in no group), 1 the default scale, 2 a group
// chosen in the combo.
TEST_F(BrokerCommissionPageTest, TheRadioGroupMovesTheClassBetweenZeroTheDefaultScaleAndAGroup)
{
    struct Case
    {
        const char* name;
        bool withGroup;
        int choice;
        const char* holder; // "" zero commission
        int shownChoice;
    };
    // The cases run in order on one class, each starting where the last one left it. In the first
    // no group exists, so choice 2 falls back to "Default" and item 1 is shown. The last takes the
    // class out of the group the fourth put it in.
    const Case cases[] = {
        {"group, no groups: default scale", false, 2, "Default", 1},
        {"zero", false, 0, "", 0},
        {"default", false, 1, "Default", 1},
        {"group", true, 2, "Группа 01", 2},
        {"zero from a group", true, 0, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The group is made once, for the fourth case; the fifth finds it in the list and uses it
        // again.
        if (c.withGroup && GroupNames().empty())
            page->bBtnBrokerComisClassGroupAdd->Click();
        SelectClass("TQBR");
        page->rGrpBrokerComisClassType->SetItemIndex(c.choice);
        page->rGrpBrokerComisClassTypeClick(page->rGrpBrokerComisClassType);
        EXPECT_EQ(HolderOf("TQBR"), Cp1251(c.holder));
        // Reads the class's place from the model again, so the item checked is the stored state
        // and not merely the last click.
        page->ShowClassScaleType();
        EXPECT_EQ(page->rGrpBrokerComisClassType->ItemIndex(), c.shownChoice);
        EXPECT_EQ(page->cBoxBrokercomisSelectGroup->Enabled(), c.shownChoice == 2);
        // A class is in one group at most.
        int holders = 0;
        // HolderOf reports a single group. Counting over the whole list would also reveal a class
        // left behind in its old group after a move.
        for (const auto& group : model->CommissionScaleBoards)
            holders += group->classes.IndexOf("TQBR") >= 0 ? 1 : 0;
        EXPECT_EQ(holders, *c.holder != 0 ? 1 : 0);
    }
}

// Choosing "group" with two groups present puts the class in the first, Группа 01. The combo then
// moves it to Группа 02, and the first group must end up empty, not merely be outranked.
TEST_F(BrokerCommissionPageTest, AnotherGroupChosenInTheComboTakesTheClassFromTheFirst)
{
    page->bBtnBrokerComisClassGroupAdd->Click();
    page->bBtnBrokerComisClassGroupAdd->Click();
    SelectClass("EQBR");
    page->rGrpBrokerComisClassType->SetItemIndex(2);
    EXPECT_EQ(HolderOf("EQBR"), Cp1251("Группа 01"));
    vcl::TComboBox& combo = *page->cBoxBrokercomisSelectGroup;
    EXPECT_TRUE(combo.Enabled());
    combo.SetItemIndex(combo.Items().IndexOf(Cp1251("Группа 02")));
    page->cBoxBrokercomisSelectGroupClick(&combo);
    EXPECT_EQ(HolderOf("EQBR"), Cp1251("Группа 02"));
    EXPECT_EQ(FindBoardGroupByName(model->CommissionScaleBoards, Cp1251("Группа 01"))->classes.Count(), 0);
}

// The radio group acts on a class or on a group of instruments, depending on the sheet shown. TQBR
// stays selected on the classes sheet throughout, so a change applied to the wrong subject would
// show up in its holder.
TEST_F(BrokerCommissionPageTest, AGroupOfInstrumentsIsMovedWhileItsSheetIsShown)
{
    for (const char* code : {"BLUE", "RED"})
    {
        auto group = std::make_unique<TDEGroupsOfInstrumentsItem>();
        group->code = code;
        model->GroupsOfInstrumentsAndClasses.push_back(std::move(group));
    }
    page->bBtnBrokerComisClassGroupAdd->Click();
    // The groups were pushed into the model after the page was mounted, so it is filled again
    // before anything is selected.
    page->FillBrokerCommissionPage();
    SelectGroup("Группа 01");
    ASSERT_NE(page->frmGroupsOfInstrimentsInTP, nullptr);
    vcl::TStringGrid& groups = *page->frmGroupsOfInstrimentsInTP->strGrdGroups;
    // The class selected on the other sheet is not the subject here.
    SelectClass("TQBR");
    page->pcClassesGroupsInTP->SetActivePage(page->tsGroupsInTP);
    page->ClassSubjectClick(page->pcClassesGroupsInTP);
    // Row 0 is the header, so BLUE is row 1 and RED row 2, the row focused next. Fewer than three
    // rows would leave no RED to pick.
    ASSERT_GE(groups.RowCount(), 3);
    groups.FocusCell(0, 2);
    page->ClassSubjectClick(&groups);
    EXPECT_TRUE(page->pnlBrokerClassComisGroup->Enabled());
    // RED is in no commission group yet, which the radio group shows as zero commission.
    EXPECT_EQ(page->rGrpBrokerComisClassType->ItemIndex(), 0);
    page->rGrpBrokerComisClassType->SetItemIndex(2);
    EXPECT_EQ(HolderOf("RED"), Cp1251("Группа 01"));
    EXPECT_EQ(HolderOf("TQBR"), "");
    // The memo lists the classes of the selected group, Группа 01. It gains RED here and is empty
    // again once RED goes to the default scale.
    EXPECT_EQ(page->memBrokerComisClassesInGroup->Text(), "RED");
    page->rGrpBrokerComisClassType->SetItemIndex(1);
    EXPECT_EQ(HolderOf("RED"), "Default");
    EXPECT_EQ(page->memBrokerComisClassesInGroup->Text(), "");
}

// ------------------------------------------------------------------- scale

TEST_F(BrokerCommissionPageTest, LeavingTheScalePanelStoresSortedStepsOrKeepsTheOldOnesAfterItsMessage)
{
    page->bBtnBrokerComisClassGroupAdd->Click();
    TBoardCommissionGroup& group = *page->CurrentGroup();
    // The old step 0=0.3 is what a refused exit must leave in place, so the first four cases
    // expect it unchanged.
    group.rows.push_back(std::make_unique<TCommissionScaleRow>(TCommissionScaleRow{0, 0.3}));
    struct Case
    {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        const char* minimum;
        const char* message; // null: stored
        const char* steps;   // the group's steps after the exit
        LANGID language = kRussian;
    };
    // "1e999" is beyond the range of a double and "1,2,3" is no number. In the last case the row
    // without a threshold is dropped although it has a percent, and the rest are sorted: 5000,
    // empty, 1000 becomes 1000=1|5000=0.5. It stands last because it replaces the old step.
    const Case cases[] = {
        {"repeated threshold", {{"1000", "1"}, {"1000", "2"}}, "", "Повторение значения: 1000", "0=0.3"},
        {"repeated threshold, 1033", {{"1000", "1"}, {"1000", "2"}}, "", "Duplicate value: 1000", "0=0.3", kEnglish},
        {"bad amount", {{"1000", "1"}, {"1e999", "2"}}, "", "Неверное значение суммы: 1e999", "0=0.3"},
        {"bad minimum", {{"1000", "1"}}, "1,2,3", "Неверная величина минимальной комиссии!", "0=0.3"},
        {"stored and sorted", {{"5000", "0.5"}, {"", "7"}, {"1000", "1"}}, "10", nullptr, "1000=1|5000=0.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLanguage(c.language);
        SetRows(*page->strGrdClassComisDetail, c.rows);
        page->edtClassComisDetailMinComis->SetText(c.minimum);
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        Leave(*page->strGrdClassComisDetail);
        std::string steps;
        for (const auto& step : group.rows)
            steps += (steps.empty() ? "" : "|") + std::string(NumberText(step->threshold)) + "=" +
                     std::string(NumberText(step->rate));
        EXPECT_EQ(steps, c.steps);
        if (c.message != nullptr)
        {
            // After a refusal the editor is sent back to this page's node. The list must be known
            // to hold something before back() is called on it.
            ASSERT_FALSE(SelectedNodes().empty());
            EXPECT_EQ(SelectedNodes().back(), TBrokerCommissionPage::kNode);
        }
    }
    // Only the last case stores its minimum, "10"; the refused ones before it must not have left
    // theirs.
    EXPECT_DOUBLE_EQ(group.settings.MinValue, 10);
}

// Leaving the panel rewrites the group's steps. The flag was set in the model and not on the page,
// so it survives only if the exit keeps the settings it does not edit. The second step, 2000,
// proves that the exit did store the grid.
TEST_F(BrokerCommissionPageTest, AGroupReadWithScaleFromPriceKeepsItAfterItsPanelIsLeftAndSaved)
{
    auto group = std::make_unique<TBoardCommissionGroup>();
    group->name = Cp1251("Группа 01");
    group->classes.Add("TQBR");
    group->rows.push_back(std::make_unique<TCommissionScaleRow>(TCommissionScaleRow{1000, 1}));
    group->settings.CommissionScaleFromPrice = true;
    model->CommissionScaleBoards.push_back(std::move(group));
    MountPage();
    SelectGroup("Группа 01");
    SetRows(*page->strGrdClassComisDetail, {{"1000", "1"}, {"2000", "0.5"}});
    Leave(*page->strGrdClassComisDetail);
    const auto back = SavedAndReadBack();
    const TBoardCommissionGroup* read = FindBoardGroupOfClass(back->CommissionScaleBoards, "TQBR");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->settings.CommissionScaleFromPrice);
    EXPECT_EQ(read->rows.size(), 2u);
}

// A new step is a row below the header with percent "0" and the threshold cell open for editing.
// Escape there removes the row, so no step without a threshold is left behind.
TEST_F(BrokerCommissionPageTest, EscapeOnANewStepWithoutThresholdRemovesItAndKeysAreFiltered)
{
    page->bBtnBrokerComisClassGroupAdd->Click();
    vcl::TStringGrid& grid = *page->strGrdClassComisDetail;
    page->bBtnClassComisDetailAdd->Click();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(1, 1), "0");
    EXPECT_TRUE(grid.EditorMode());
    // Column 0 takes digits only.
    for (const auto& [key, kept] : std::vector<std::pair<char, char>>{{'5', '5'}, {'x', 0}, {'.', 0}, {';', 0}})
    {
        char typed = key;
        page->strGrdClassComisDetailKeyPress(&grid, typed);
        // The handler refuses a key by setting it to zero, so 0 in the table means the character
        // never reaches the cell.
        EXPECT_EQ(typed, kept) << key;
    }
    PressKey(grid, VK_ESCAPE);
    EXPECT_EQ(grid.RowCount(), 1);
    // A grid must have fewer fixed rows than rows, so with the header row alone none can stay
    // fixed.
    EXPECT_EQ(grid.FixedRows(), 0);
}

// Works by keyboard alone, which makes focus matter: keys go to the grid or to its open editor, as
// PressKey decides.
TEST_F(BrokerCommissionPageTest, InsertAddsAStepEnterMovesOnAndDeleteAsksFirst)
{
    page->bBtnBrokerComisClassGroupAdd->Click();
    vcl::TStringGrid& grid = *page->strGrdClassComisDetail;
    grid.SetFocus();
    win32ui::testing::PumpMessages();
    PressKey(grid, VK_INSERT);
    ASSERT_EQ(grid.RowCount(), 2);
    ASSERT_TRUE(grid.EditorMode());
    EXPECT_EQ(grid.Col(), 0);
    win32ui::input::Type(grid.InplaceEditor()->Handle(), "2000");
    win32ui::testing::PumpMessages();
    // Enter: from the threshold to the percent of the same row.
    PressKey(grid, VK_RETURN);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    // Moving on with Enter has also put the typed text into the cell.
    EXPECT_EQ(grid.Cells(0, 1), "2000");
    // Delete outside the editor asks; No keeps the row, Yes takes it.
    grid.SetEditorMode(false);
    // No comes first, since Yes removes the row both rounds need. The count includes the header: 2
    // rows after No, 1 after Yes. Focus is set again before the key, as the message box may have
    // taken it.
    for (const int answer : {IDNO, IDYES})
    {
        ExpectMessageBox(answer, "", Cp1251("Вы действительно хотите удалить данные по размеру комиссии?"));
        grid.SetFocus();
        PressKey(grid, VK_DELETE);
        EXPECT_EQ(grid.RowCount(), answer == IDNO ? 2 : 1);
    }
}

// Sorting while the selection moves can put the wanted row elsewhere. The handler then selects the
// row itself and refuses the grid's own move, which would land on the old row number.
TEST_F(BrokerCommissionPageTest, MovingToAnotherStepSortsTheThresholdsAndSelectsTheRowAskedForAtItsNewPlace)
{
    page->bBtnBrokerComisClassGroupAdd->Click();
    vcl::TStringGrid& grid = *page->strGrdClassComisDetail;
    SetRows(grid, {{"1000", "1"}, {"5000", "0.5"}, {"7000", "0.4"}});
    grid.FocusCell(0, 1);
    // The first step goes from 1000 to 9000, so the order 9000, 5000, 7000 becomes 5000, 7000,
    // 9000. Row 2, asked for next, held 5000 and is row 1 afterwards.
    grid.SetCells(0, 1, "9000");
    // The row of 5000 is asked for: it is row 1 once sorted.
    bool canSelect = true;
    page->strGrdClassComisDetailSelectCell(&grid, 0, 2, canSelect);
    EXPECT_FALSE(canSelect);
    // The header is taken from the grid itself, so the comparison covers the steps and not the
    // column titles.
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Rows(grid)[0], "5000|0.5", "7000|0.4", "9000|1"}));
    EXPECT_EQ(grid.Row(), 1);
    // A row that stays where it is is selected as asked.
    canSelect = true;
    // The handler is called directly, so its consent does not move the grid: the selection is
    // still on row 1, where the bad percent is put next.
    page->strGrdClassComisDetailSelectCell(&grid, 1, 3, canSelect);
    EXPECT_TRUE(canSelect);
    // A bad percent keeps the selection where it is, with its message.
    grid.SetCells(1, 1, "abc");
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение процента: abc"));
    canSelect = true;
    page->strGrdClassComisDetailSelectCell(&grid, 0, 2, canSelect);
    EXPECT_FALSE(canSelect);
    // Told once, the bad cell selected.
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    // A valid percent again, so that a later exit from the grid does not meet the bad cell.
    grid.SetCells(1, 1, "1");
}

// ---------------------------------------------------------- turnover classes

TEST_F(BrokerCommissionPageTest, TurnoverClassesAreStoredAndAnUnknownOneIsTold)
{
    struct Case
    {
        const char* text;
        const char* message; // null: none
        const char* stored;
        LANGID language = kRussian;
    };
    // An unknown class is reported but still stored: "TQBR,XXX" gives both. The stored list is
    // sorted, without repeats or empty entries, so "TQBR, EQBR,,TQBR" becomes EQBR|TQBR. Empty
    // text clears what the case before stored.
    const Case cases[] = {
        {"TQBR,XXX", "Недопустимый класс: XXX", "TQBR|XXX"},
        {"XXX, EQBR", "Invalid security class: XXX", "EQBR|XXX", kEnglish},
        {"TQBR, EQBR,,TQBR", nullptr, "EQBR|TQBR"},
        {"", nullptr, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        UseLanguage(c.language);
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        TypeAndLeaveControl(*page->edtTurnoverAccountingClasses, c.text, *form->edtOther);
        EXPECT_EQ(Lines(model->TurnoverAccountingClasses), c.stored);
        // After a message the focus returns to the field, although the step had moved it to
        // edtOther.
        EXPECT_EQ(page->edtTurnoverAccountingClasses->Focused(), c.message != nullptr);
    }
}

// ------------------------------------------------- commission types by class

TEST_F(BrokerCommissionPageTest, CommissionTypesTakeKnownClassesAndGroupsOnly)
{
    auto groupOfInstruments = std::make_unique<TDEGroupsOfInstrumentsItem>();
    groupOfInstruments->code = "BLUE";
    model->GroupsOfInstrumentsAndClasses.push_back(std::move(groupOfInstruments));
    // The window answers for the groups of the open library.
    TRecordingEditorWindow::Groups().insert("BLUE");
    page->PageControlBrokerComis->SetActivePage(page->TabSheetRates);
    ASSERT_NE(page->frmGlobalComisTypeOnClass, nullptr);
    vcl::TStringGrid& grid = *page->frmGlobalComisTypeOnClass->strGrdComisTypeOnClasses;
    // The answer the recording host gives when the page asks for a class; it has to be set before
    // the Add button is clicked.
    host->classChoice = "TQBR";
    ClickModal(*page->bBtnComisTypeOnClassAdd, {Click("btnChoice0")});
    win32ui::testing::PumpMessages();
    ASSERT_GE(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(0, 1), "TQBR");
    EXPECT_EQ(grid.Cells(1, 1), Cp1251("Фиксированная"));

    struct Case
    {
        const char* code;
        const char* message; // null: stored
        LANGID language = kRussian;
    };
    // The refused cases come first, because they expect an empty model. BLUE is no class but a
    // known group of instruments, so it passes.
    const Case cases[] = {
        {"XX", "Наименование XX не обнаружено в справочнике классов и настройке \"Группы инструментов и классов\""},
        {"XX", "XX name was not found in classes dictionary and \"Groups of instruments and classes\" setting",
         kEnglish},
        {"BLUE", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        UseLanguage(c.language);
        // Every case overwrites the code in the one row added above; column 2 is the value, stored
        // as 1.5.
        grid.SetCells(0, 1, c.code);
        grid.SetCells(2, 1, "1.5");
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        Leave(grid);
        if (c.message != nullptr)
        {
            EXPECT_TRUE(model->ClassCommissions.empty());
            continue;
        }
        ASSERT_EQ(model->ClassCommissions.size(), 1u);
        EXPECT_EQ(model->ClassCommissions[0]->classCode, c.code);
        // The cell shows a translated word, while the model keeps the fixed code "FIXED".
        EXPECT_EQ(model->ClassCommissions[0]->type, "FIXED");
        EXPECT_DOUBLE_EQ(model->ClassCommissions[0]->value, 1.5);
    }
    EXPECT_EQ(SavedAndReadBack()->ClassCommissions.size(), 1u);
}

// ------------------------------------------------------------ accounting tags

TEST_F(BrokerCommissionPageTest, TagsAreCheckedForRepeatsAndUnknownOrSharedClassesWhenLeft)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> tags;
        const char* message; // null: passes
        int row;
    };
    // The row is where the selection must stand after the refusal, the header being row 0. In
    // "shared class" TQBR is under both B1 and B2, so the message names both tags and the second
    // is selected. The good case has no row to check.
    const Case cases[] = {
        {"repeated tag", {{"B1", "TQBR"}, {"B1", "EQBR"}}, "Дублирование тега: B1", 2},
        {"unknown class", {{"B1", "TQBR"}, {"B2", "XX"}}, "Недопустимый класс: XX", 2},
        // The tags that hold the class, in one pair of double quotes.
        {"shared class", {{"B1", "TQBR"}, {"B2", "EQBR,TQBR"}}, "Дублирование класса TQBR для тегов \"B1, B2\"", 2},
        {"good", {{"B1", "TQBR"}, {"B2", "EQBR"}}, nullptr, 0},
    };
    ASSERT_NE(page->frmBrokCommAccountingTags, nullptr);
    TfrmTagWithMemo& frame = *page->frmBrokCommAccountingTags;
    page->PageControlBrokerComis->SetActivePage(page->tsAccountingRules);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShowTags(c.tags);
        // Filling the page selects the first tag, so its classes are in the memo before the grid
        // is left.
        EXPECT_EQ(frame.memParam->Text(), std::string(c.tags[0].second));
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        Leave(*frame.strGrdTagBoards);
        if (c.message != nullptr)
        {
            EXPECT_EQ(frame.strGrdTagBoards->Row(), c.row);
        }
    }
    UseLanguage(kEnglish);
    // The last case left the valid tags B1 and B2; renaming the second makes a repeat for the
    // English message.
    model->CommissionTags[1]->code = "B1";
    page->FillBrokerCommissionPage();
    page->PageControlBrokerComis->SetActivePage(page->tsAccountingRules);
    ExpectMessageBox(IDOK, "", "Tag B1 is duplicated");
    Leave(*frame.strGrdTagBoards);
}

// The tag typed as "b3" is stored in capitals and goes between B1 and B5: index 1 in the model,
// row 2 in the grid because of the header. The memo has to follow the new row, or the classes
// typed next would go to another tag.
TEST_F(BrokerCommissionPageTest, AnAddedTagTakesItsSortedPlaceWithItsMemoOpen)
{
    ShowTags({{"B1", "TQBR"}, {"B5", "SPBFUT"}});
    TfrmTagWithMemo& frame = *page->frmBrokCommAccountingTags;
    ClickModal(*frame.bBtnTagBoardsAdd, {TypeInto("edtValue", "b3"), Click("btnOk")});
    win32ui::testing::PumpMessages();
    ASSERT_EQ(model->CommissionTags.size(), 3u);
    EXPECT_EQ(model->CommissionTags[1]->code, "B3");
    EXPECT_EQ(Rows(*frame.strGrdTagBoards), (std::vector<std::string>{Cp1251("[Теги]"), "B1", "B3", "B5"}));
    EXPECT_EQ(frame.strGrdTagBoards->Row(), 2);
    EXPECT_TRUE(frame.memParam->Enabled());
    EXPECT_TRUE(frame.memParam->Focused());
    EXPECT_EQ(frame.memParam->Text(), "");
    TypeAndLeaveControl(*frame.memParam, "EQBR", *form->edtOther);
    EXPECT_EQ(Lines(model->CommissionTags[1]->list), "EQBR");
    // The neighbour B1 keeps its class: the memo's text went to the new tag alone.
    EXPECT_EQ(Lines(model->CommissionTags[0]->list), "TQBR");
}

// The emptied row lies above the selected one, so dropping it shifts the selection. B3 moves from
// row 3 to row 2, and the memo must still show B3's classes.
TEST_F(BrokerCommissionPageTest, ATagEmptiedInItsCellIsDroppedWhenTheGridIsLeft)
{
    ShowTags({{"B1", "TQBR"}, {"B2", "EQBR"}, {"B3", "SPBFUT"}});
    TfrmTagWithMemo& frame = *page->frmBrokCommAccountingTags;
    vcl::TStringGrid& grid = *frame.strGrdTagBoards;
    grid.SetFocus();
    grid.FocusCell(0, 3);
    // B1's cell emptied: its tag would be written as a bare "Broker_".
    grid.SetCells(0, 1, "");
    // The cell was changed from code, so the handler is called to tell the page of the edit as
    // typing would.
    page->strGrdTagBoardsSetEditText(&grid, 0, 1, "");
    Leave(grid);
    ASSERT_EQ(model->CommissionTags.size(), 2u);
    EXPECT_EQ(model->CommissionTags[0]->code, "B2");
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Теги]"), "B2", "B3"}));
    // The row stood on stays selected, its classes shown.
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(frame.memParam->Text(), "SPBFUT");
    const auto back = SavedAndReadBack();
    ASSERT_EQ(back->CommissionTags.size(), 2u);
    EXPECT_EQ(back->CommissionTags[1]->code, "B3");
    EXPECT_EQ(Lines(back->CommissionTags[1]->list), "SPBFUT");
}

// Runs of spaces and commas count as one separator and leave no empty entries. Unlike the turnover
// classes, a tag's classes keep the order typed: "SPBFUT;EQBR" is stored as SPBFUT|EQBR.
TEST_F(BrokerCommissionPageTest, TheMemoGivesTheTagItsClassesAndEscapeOnAnEmptyTagAsksToDelete)
{
    auto record = std::make_unique<TCodeList>();
    record->code = "B1";
    model->CommissionTags.push_back(std::move(record));
    page->FillBrokerCommissionPage();
    page->PageControlBrokerComis->SetActivePage(page->tsAccountingRules);
    TfrmTagWithMemo& frame = *page->frmBrokCommAccountingTags;
    TypeAndLeaveControl(*frame.memParam, "TQBR  EQBR,,SPBFUT", *form->edtOther);
    EXPECT_EQ(Lines(model->CommissionTags[0]->list), "TQBR|EQBR|SPBFUT");
    // A pasted ";" separates as a comma: none reaches the file.
    frame.memParam->SetText("SPBFUT;EQBR");
    Leave(*frame.memParam);
    EXPECT_EQ(Lines(model->CommissionTags[0]->list), "SPBFUT|EQBR");
    char semicolon = ';';
    page->memParamKeyPress(frame.memParam, semicolon);
    // A typed semicolon is swallowed by the key filter; a pasted one bypasses the filter and is
    // dealt with when the memo is left.
    EXPECT_EQ(semicolon, 0);

    // The tag cell emptied: Escape clicks Delete, which asks first.
    vcl::TStringGrid& grid = *frame.strGrdTagBoards;
    grid.SetFocus();
    grid.FocusCell(0, 1);
    grid.SetCells(0, 1, "");
    grid.SetEditorMode(true);
    // Answering No keeps the tag in the model although its cell is empty.
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данный тег расчётов?"));
    char key = 27;
    page->strGrdTagBoardsKeyPress(&grid, key);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(model->CommissionTags.size(), 1u);
    grid.SetEditorMode(true);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный тег расчётов?"));
    // The handler takes the key by reference and may have changed it, so Escape is set again
    // before the second call.
    key = 27;
    page->strGrdTagBoardsKeyPress(&grid, key);
    win32ui::testing::PumpMessages();
    EXPECT_TRUE(model->CommissionTags.empty());
    // With no tags left, the header cell shows a placeholder instead of its title.
    EXPECT_EQ(grid.Cells(0, 0), Cp1251("<нет тегов>"));
}

} // namespace
} // namespace scrivel::testing
