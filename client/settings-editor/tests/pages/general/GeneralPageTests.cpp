// The general options page mounted on a sheet of the tests' own form: the
// switches and their rules, the value edits and their checks when left,
// flood control, the commission edits and the two scale panels.
#include <gtest/gtest.h>

#include "../PageFixture.h"
#include "RecordLists.h"
#include "ScrivelFixture.h"
#include "text/MemIniFile.h"
#include "model/SectionIo.h"
#include "win32ui/Input.h"
#include "writer/WriteOptDealer.h"

namespace scrivel::testing
{
namespace
{

// Tests prepare the model and the links first and call Mount last, because the page takes its
// first display from the model while it is being mounted. Later changes made straight in the model
// show up only after a further FillGeneral call.
class GeneralPageTest : public PageTest
{
protected:
    // Overwrites the page pointer without looking at it, so a test that mounts in a loop has to
    // delete the previous page first. Messages are pumped before returning, so the test starts
    // with the posted ones handled.
    TGeneralPage& Mount()
    {
        page = MountGeneralPage(form->sheet, *model, links);
        win32ui::testing::PumpMessages();
        return *page;
    }
    // Flips the box through SetChecked, without asking whether it is enabled; callers check that
    // where it matters. The box can end where it began: when a confirmation is answered No, the
    // page puts the tick back.
    static void Click(vcl::TCheckBox& box) { box.SetChecked(!box.Checked()); }

    TGeneralPageLinks links;
    // Null until Mount has run. The looping tests delete the page themselves and null this pointer
    // before the next round.
    TGeneralPage* page = nullptr;
};

// ---------------------------------------------------------------- switches

TEST_F(GeneralPageTest, TheFillShowsTheModelsValues)
{
    model->TS = 0.02;
    model->Broker = 1.5;
    model->ClientMarketOrderPercent = 12.5;
    model->CheckMinMargin = true;
    model->MinMargin = -3;
    // The model holds bare numbers and the edit adds the letter, so "0,4" here is expected on the
    // page as "T0, T4". The limit kind 2 set below appears in its grid as "T2" by the same rule.
    model->LimitKinds = "0,4";
    model->BrokerRefRestrictedSymbols = "#";
    model->FloodControlOnDuplicateTransactions = 4;
    model->FloodControlOnDuplicateTransactionsInterval = 60;
    model->DetailedDebugLog = 1;
    model->IncludeAccruedInt.Add("C1");
    auto limitKind = std::make_unique<TLimitKindClasses>();
    limitKind->limitKind = 2;
    limitKind->classes.Add("C2");
    model->ClassToLimitKind.push_back(std::move(limitKind));
    auto asset = std::make_unique<TClassValue>();
    asset->code = "SI";
    asset->value = 0.7;
    model->FuturesComission.push_back(std::move(asset));
    Mount();
    EXPECT_EQ(page->edtComisTS->Text(), "0.02");
    EXPECT_EQ(page->edtComisBroker->Text(), "1.5");
    EXPECT_EQ(page->edtClientMarketOrderPrice->Text(), "12.5");
    EXPECT_EQ(page->edtMinMagrin->Text(), "-3");
    EXPECT_EQ(page->edtLimitKinds->Text(), "T0, T4");
    EXPECT_EQ(page->edtBrokerRefRestrictedSymbols->Text(), "#");
    EXPECT_EQ(page->edtFloodControlOnDuplicateTransactionsQty->Text(), "4");
    EXPECT_EQ(page->edtFloodControlOnDuplicateTransactionsInterval->Text(), "60");
    EXPECT_TRUE(page->rbDetailedDebugLog1->Checked());
    // A stored 1 selects the first radio button, and the size edit belonging to the second one is
    // greyed.
    EXPECT_FALSE(page->edtDetailedDebugLog->Enabled());
    ASSERT_NE(page->frmClassesWithACICommission, nullptr);
    // Cells takes the column first, then the row. Row 0 carries the heading, so the first class of
    // the list is in row 1.
    EXPECT_EQ(page->frmClassesWithACICommission->strGrdClasses->Cells(0, 1), "C1");
    ASSERT_NE(page->frmClassToLimitKind, nullptr);
    EXPECT_EQ(page->frmClassToLimitKind->strGrid->Cells(0, 1), "T2");
    EXPECT_EQ(page->frmFutComisOnBase->strGrid->Cells(0, 1), "SI");
    EXPECT_EQ(page->pgCommonOptions->ActivePage(), page->tsPart1);

    // A count below 1 shows both duplicate edits empty.
    model->FloodControlOnDuplicateTransactions = 0;
    page->FillGeneral(false);
    EXPECT_EQ(page->edtFloodControlOnDuplicateTransactionsQty->Text(), "");
    // The model still holds an interval of 60 here, so the empty text comes from the count of 0
    // alone.
    EXPECT_EQ(page->edtFloodControlOnDuplicateTransactionsInterval->Text(), "");
}

TEST_F(GeneralPageTest, EveryPlainSwitchShowsItsFlagAndStoresItsClick)
{
    // Pointers to members let one loop drive the page's box and the model's flag together,
    // whatever page and model exist at that moment. The box name is kept as text for the failure
    // output and for the name test in the loop.
    struct Row
    {
        const char* box;
        vcl::TCheckBox* TGeneralPage::*control;
        bool TOptDealer::*field;
    };
    // The rows are generated from the same list of switches that the .def file holds, so a switch
    // added there is tested without touching this file. The rule argument is dropped here;
    // switches with rules have tests of their own below.
    const std::vector<Row> rows = {
#define PAGE_SWITCH(box, field, rule) {#box, &TGeneralPage::box, &TOptDealer::field},
#include "pages/general/GeneralSwitches.def"
    };
    // Shown as the model holds it.
    for (const Row& row : rows)
        (*model).*row.field = true;
    // Setting every flag above also turned Restricted on, which greys the common limit box; the
    // loop below would then pass over that box.
    model->Restricted = false;
    model->Volume = false;
    Mount();
    EXPECT_TRUE(page->cBoxCheckUser->Checked());
    EXPECT_TRUE(page->cBoxClearAtStart->Checked());
    EXPECT_TRUE(page->cBoxRepoCommPriority->Checked());
    // Each box stores its own flag and no other.
    for (const Row& row : rows)
    {
        vcl::TCheckBox& box = *(page->*row.control);
        // Asked inside the loop because an earlier click may have greyed this box. The position
        // keeping boxes are passed over because their click opens a question that needs a queued
        // answer.
        if (!box.Enabled() || AnsiString(row.box).find("PositionKeeping") != AnsiString::npos)
            continue;
        // Read just before the click and not assumed to be true, since clicking an earlier switch
        // can already have cleared this flag.
        const bool before = (*model).*row.field;
        Click(box);
        EXPECT_NE((*model).*row.field, before) << row.box;
        EXPECT_EQ((*model).*row.field, box.Checked()) << row.box;
    }
}

TEST_F(GeneralPageTest, UncheckingTheCommissionScaleClearsRoundingAndGreysTheScalePanel)
{
    model->UseCommissionScale = true;
    model->RoundScaleCommissionOnDayValue = true;
    // Starts as true, so the false expected after the first click can only come from the page
    // calling the link.
    bool clientScale = true;
    links.clientScaleEnabled = [&](bool on) { clientScale = on; };
    Mount();
    ASSERT_TRUE(page->cBoxRoundScaleCommissionOnDayValue->Checked());
    ASSERT_TRUE(page->edtComisScaleMinComis->Enabled());

    Click(*page->cBoxUseCommissionScale);
    EXPECT_FALSE(model->UseCommissionScale);
    EXPECT_FALSE(model->RoundScaleCommissionOnDayValue);
    EXPECT_FALSE(page->cBoxRoundScaleCommissionOnDayValue->Enabled());
    EXPECT_FALSE(page->pnlComisScale->Enabled());
    EXPECT_FALSE(page->strGrdComisScale->Enabled());
    EXPECT_FALSE(page->edtComisScaleMinComis->Enabled());
    EXPECT_FALSE(clientScale);

    // Checking it again does not bring the rounding flag back.
    Click(*page->cBoxUseCommissionScale);
    EXPECT_TRUE(page->pnlComisScale->Enabled());
    EXPECT_TRUE(page->cBoxRoundScaleCommissionOnDayValue->Enabled());
    EXPECT_FALSE(model->RoundScaleCommissionOnDayValue);
    EXPECT_TRUE(clientScale);
}

// One rule for four pairs: taking the tick out of the master clears the dependent flag, unticks
// its box and greys it. Ticking the master again only enables the box, so the flag has to be
// chosen anew.
TEST_F(GeneralPageTest, DependentBoxesFollowTheirSwitch)
{
    struct Case
    {
        const char* name;
        vcl::TCheckBox* TGeneralPage::*master;
        bool TOptDealer::*masterField;
        vcl::TCheckBox* TGeneralPage::*dependent;
        bool TOptDealer::*dependentField;
    };
    const Case cases[] = {
        {"slash", &TGeneralPage::cBoxClientWithSlash, &TOptDealer::ExtendedSubClient, &TGeneralPage::cBoxAddExtraSlash,
         &TOptDealer::AddExtraSlash},
        {"marginality", &TGeneralPage::cBoxCheckTradeMarginality, &TOptDealer::CheckTradeMarginality,
         &TGeneralPage::cBoxCheckTradeMarginalityForSubclient, &TOptDealer::CheckTradeMarginalityForSubclient},
        {"today repo", &TGeneralPage::cBoxCalcTodayRepo, &TOptDealer::CalcTodayRepo, &TGeneralPage::cBoxNotLockedREPO,
         &TOptDealer::NotLockedREPO},
        {"us trade", &TGeneralPage::cBoxCalcUsTrade, &TOptDealer::CalcUsTrade, &TGeneralPage::cBoxCalcTodayRepo,
         &TOptDealer::CalcTodayRepo},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh model for each pair keeps the flags cleared by one case out of the next. The
        // page works on the model it was mounted with, which is why it is deleted at the end of
        // the round, before its model is replaced here.
        model = std::make_unique<TOptDealer>();
        model->SetDefaults();
        // Needed by the "today repo" case: without CalcUsTrade its master box would itself be
        // greyed, as the "us trade" case shows.
        model->CalcUsTrade = true;
        (*model).*c.masterField = true;
        (*model).*c.dependentField = true;
        Mount();
        ASSERT_TRUE((page->*c.dependent)->Enabled());
        Click(*(page->*c.master));
        EXPECT_FALSE((*model).*c.dependentField);
        EXPECT_FALSE((page->*c.dependent)->Checked());
        EXPECT_FALSE((page->*c.dependent)->Enabled());
        Click(*(page->*c.master));
        EXPECT_TRUE((page->*c.dependent)->Enabled());
        EXPECT_FALSE((*model).*c.dependentField);
        delete page;
        page = nullptr;
    }
}

// Restricted and the common limit are run in both combinations the page can be opened with: with
// Restricted on the limit box is greyed, with it off the box is free.
TEST_F(GeneralPageTest, AShortSaleCheckLeavesNoCommonLimit)
{
    for (const bool restricted : {true, false})
    {
        SCOPED_TRACE(restricted);
        model->Restricted = restricted;
        model->UseOnlyMoneyLimitForOldMargin = true;
        Mount();
        EXPECT_EQ(page->cBoxUseOnlyMoneyLimitForOldMargin->Enabled(), !restricted);
        // Greyed, the file's limit is shown and kept.
        EXPECT_TRUE(page->cBoxUseOnlyMoneyLimitForOldMargin->Checked());
        // This differs from the dependent boxes in the test above, where greying also clears the
        // flag. Here the stored limit must survive a mere opening of the page.
        EXPECT_TRUE(model->UseOnlyMoneyLimitForOldMargin);
        delete page;
        page = nullptr;
    }
}

TEST_F(GeneralPageTest, PositionKeepingChangesOnlyAfterYesAndTheFillNeverAsks)
{
    model->PositionKeepingInCalendarDays = true;
    Mount(); // no question: none is queued
    // The two boxes exclude each other: while one is ticked the other is greyed. So the second
    // becomes free after the first is unticked, and ticking the second greys the first.
    vcl::TCheckBox& fx = *page->cBoxPositionKeepingInCalendarDays;
    vcl::TCheckBox& all = *page->cBoxPositionKeepingInCalendarDaysForAllMarkets;
    EXPECT_TRUE(fx.Checked());
    EXPECT_TRUE(fx.Enabled());
    EXPECT_FALSE(all.Enabled());

    const std::string question = Cp1251("Вы уверены, что хотите изменить способ ведения позиций?");
    // The answer has to be queued before the click, because the question is asked while SetChecked
    // is still running. After No both the box and the model are back at their old value, and the
    // other box stays greyed.
    ExpectMessageBox(IDNO, "", question);
    Click(fx);
    EXPECT_TRUE(fx.Checked());
    EXPECT_TRUE(model->PositionKeepingInCalendarDays);
    EXPECT_FALSE(all.Enabled());

    ExpectMessageBox(IDYES, "", question);
    Click(fx);
    EXPECT_FALSE(fx.Checked());
    EXPECT_FALSE(model->PositionKeepingInCalendarDays);
    EXPECT_TRUE(all.Enabled());

    ExpectMessageBox(IDYES, "", question);
    Click(all);
    EXPECT_TRUE(model->PositionKeepingInCalendarDaysForAllMarkets);
    EXPECT_FALSE(fx.Enabled());

    // Refilling ticks the box from the stored flag with no answer queued, so the fill must set it
    // without raising the question.
    page->FillGeneral(true);
    EXPECT_TRUE(all.Checked());
}

// The note can be edited while CalcUsTrade is on together with at least one of the two note
// switches. Otherwise the edit is greyed and blank, but the model keeps the text. The blank is
// display only and must not be stored back, or the note could not return when a switch is ticked
// again.
TEST_F(GeneralPageTest, ARepoNoteGreyedByItsSwitchesIsKeptAndShownAgain)
{
    model->CalcUsTrade = true;
    model->CalcTodayRepo = true;
    model->Repo2Comment = "ROLL";
    Mount();
    EXPECT_EQ(page->edtRepo2Comment->Text(), "ROLL");
    EXPECT_TRUE(page->edtRepo2Comment->Enabled());

    Click(*page->cBoxCalcTodayRepo); // both note switches off
    EXPECT_EQ(page->edtRepo2Comment->Text(), "");
    EXPECT_FALSE(page->edtRepo2Comment->Enabled());
    EXPECT_EQ(model->Repo2Comment, "ROLL");

    Click(*page->cBoxNotCalcShortRepo);
    EXPECT_TRUE(page->edtRepo2Comment->Enabled());
    EXPECT_EQ(page->edtRepo2Comment->Text(), "ROLL");

    Click(*page->cBoxCalcUsTrade); // off: the note greyed again, still kept
    EXPECT_FALSE(page->edtRepo2Comment->Enabled());
    EXPECT_EQ(page->edtRepo2Comment->Text(), "");
    EXPECT_EQ(model->Repo2Comment, "ROLL");
    EXPECT_FALSE(model->CalcTodayRepo);
}

TEST_F(GeneralPageTest, TheSwitchesTellTheWindowWhatOtherPagesShow)
{
    std::vector<std::string> told;
    links.clientGridEnabled = [&](bool on) { told.push_back(std::string("clients ") + (on ? "on" : "off")); };
    links.softRestrictionsEnabled = [&](bool on) { told.push_back(std::string("soft ") + (on ? "on" : "off")); };
    Mount();
    // Drops whatever the links were told during mounting, so that the list below holds the effects
    // of the five clicks and nothing else.
    told.clear();
    // The client grid is wanted while the client check or the commission scale is on; both start
    // off here. The four clicks give client on, both on, scale alone, neither, hence "on" three
    // times and then "off". The link is called on each of them, even when the answer has not
    // changed.
    Click(*page->cBoxCheckClient);
    Click(*page->cBoxUseCommissionScale);
    Click(*page->cBoxCheckClient);
    Click(*page->cBoxUseCommissionScale);
    // The flag and the link carry the same value although the box's name says the opposite: this
    // one click ends with CheckSoftRestrictions true and the window told "soft on".
    Click(*page->cBoxDoNotCheckSoftRestrictions);
    EXPECT_EQ(told, (std::vector<std::string>{"clients on", "clients on", "clients on", "clients off", "soft on"}));
    EXPECT_TRUE(model->CheckSoftRestrictions);
}

// The flag chooses the radio button: 0 stands for the second one with its size, 1 for the first.
TEST_F(GeneralPageTest, TheDetailedLogTakesAlwaysOrTheAssetBound)
{
    model->DetailedDebugLog = 0;
    model->DetailedDebugLogSize = 70;
    Mount();
    EXPECT_TRUE(page->rbDetailedDebugLog2->Checked());
    EXPECT_EQ(page->edtDetailedDebugLog->Value(), 70);
    page->rbDetailedDebugLog1->SetChecked(true);
    EXPECT_EQ(model->DetailedDebugLog, 1);
    EXPECT_FALSE(page->edtDetailedDebugLog->Enabled());
    page->rbDetailedDebugLog2->SetChecked(true);
    // Stored as soon as the value changes. No Leave is needed, unlike the text edits of the page,
    // which are checked and stored when the focus goes.
    page->edtDetailedDebugLog->SetValue(120);
    EXPECT_EQ(model->DetailedDebugLog, 0);
    EXPECT_EQ(model->DetailedDebugLogSize, 120);
    EXPECT_TRUE(page->edtDetailedDebugLog->Enabled());
}

TEST_F(GeneralPageTest, TheClassToLimitKindFrameIsCheckedWhenLeft)
{
    Mount();
    ASSERT_NE(page->frmClassToLimitKind, nullptr);
    vcl::TStringGrid& grid = *page->frmClassToLimitKind->strGrid;
    SetRows(grid, {{"T1", "C1"}});
    // The check runs when the focus leaves, so the grid must have it first; setting cells alone
    // stores nothing.
    Enter(grid);
    Leave();
    ASSERT_EQ(model->ClassToLimitKind.size(), 1u);
    EXPECT_EQ(model->ClassToLimitKind[0]->limitKind, 1);

    // Empties the record of selected nodes, so that the single 0 expected below comes from this
    // refusal and not from an earlier step.
    SelectedNodes().clear();
    grid.SetCells(0, 1, "T1x");
    Enter(grid);
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение вида лимита: T1x"));
    Leave();
    EXPECT_EQ(SelectedNodes(), std::vector<int>{0});
    EXPECT_EQ(model->ClassToLimitKind[0]->limitKind, 1);
    // The refusal kept the focus in the frame, so the cell is corrected and left once more, this
    // time with no message expected.
    grid.SetCells(0, 1, "T1");
    Leave();
}

TEST_F(GeneralPageTest, TheEnglishBuildShowsTheEnglishCaptions)
{
    // Chosen before mounting, so the captions are built in English. The checks are EXPECT, which
    // carries on after a failure, so the line that sets Russian again is still reached.
    UseLanguage(kEnglish);
    Mount();
    EXPECT_EQ(page->gBoxGeneral->Caption(), "General settings of the library");
    EXPECT_EQ(page->tsPart5->Caption(), "Part 5");
    EXPECT_EQ(page->cBoxClientWithSlash->Caption(), "Client code may include \"/\"");
    EXPECT_EQ(page->gBoxBoardComises->Caption(), "Commission settings by trading modes");
    EXPECT_EQ(page->cBoxComisVoiceInCurr->Items().Strings(1), "by trade");
    UseLanguage(kRussian);
}

// ------------------------------------------------------------ value edits

TEST_F(GeneralPageTest, LimitKindsAreStoredAsNumbersAndShownWithTheLetter)
{
    // Each kind needs the letter T, large or small, Latin or Cyrillic. The accepted list is sorted
    // and stored without letters: "T1, t3,Т2" becomes "1,2,3" and is shown as "T1, T2, T3". A
    // repeated kind, a number without its letter or a letter without a number refuses the whole
    // text, while an empty text is a valid empty list.
    struct Case
    {
        const char* typed;
        const char* stored; // null: refused
        const char* shown;
    };
    const Case cases[] = {
        {"T3, T1", "1,3", "T1, T3"},   {"T1, t3,Т2", "1,2,3", "T1, T2, T3"}, // Cyrillic Т
        {"т10,T0", "0,10", "T0, T10"}, {"", "", ""},
        {"T1, T1", nullptr, nullptr},  {"T1, 3", nullptr, nullptr},
        {"T", nullptr, nullptr},
    };
    Mount();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // A marker that none of the typed texts contains: finding "5" afterwards proves that a
        // refused text was not stored, in whole or in part.
        model->LimitKinds = "5";
        page->edtLimitKinds->SetText(Cp1251(c.typed));
        Enter(*page->edtLimitKinds);
        // Queued before Leave, because the message box opens while the focus is being moved.
        if (c.stored == nullptr)
            ExpectMessageBox(IDOK, "", Cp1251("Введено недопустимое значение"));
        Leave();
        if (c.stored == nullptr)
        {
            EXPECT_EQ(model->LimitKinds, "5");
            EXPECT_TRUE(page->edtLimitKinds->Focused());
            // Corrected, the edit lets the focus go.
            page->edtLimitKinds->SetText("T5");
            Leave();
            continue;
        }
        EXPECT_EQ(model->LimitKinds, c.stored);
        EXPECT_EQ(page->edtLimitKinds->Text(), c.shown);
        // The second look comes from the stored numbers and not from the typed text, so it proves
        // that storing and showing agree.
        page->FillGeneral(true);
        EXPECT_EQ(page->edtLimitKinds->Text(), c.shown);
    }
}

TEST_F(GeneralPageTest, ALimitKindChangeHandsTheLibraryItsKindSet)
{
    AnsiString kinds;
    links.limitKindsChanged = [&](const AnsiString& all) { kinds = all; };
    Mount();
    page->edtLimitKinds->SetText("T7");
    Enter(*page->edtLimitKinds);
    Leave();
    // Looks for the new kind only, because the set handed over may hold kinds from elsewhere in
    // the model as well.
    EXPECT_NE(kinds.find("7"), AnsiString::npos) << kinds;
}

TEST_F(GeneralPageTest, TextsHoldingASemicolonAreRefusedAndLongNotesCut)
{
    struct Case
    {
        const char* name;
        vcl::TEdit* TGeneralPage::*edit;
        AnsiString TOptDealer::*field;
        const char* typed;
        const char* stored; // null: refused
        LANGID language;
    };
    // Three rules are mixed here: a semicolon refuses the text, spaces around it are trimmed ("
    // #@  " gives "#@"), and a note longer than 20 characters is cut without a message, so the 24
    // typed digits leave the first 20.
    const Case cases[] = {
        {"symbols", &TGeneralPage::edtBrokerRefRestrictedSymbols, &TOptDealer::BrokerRefRestrictedSymbols, "#;",
         nullptr, kRussian},
        {"note", &TGeneralPage::edtRepo2Comment, &TOptDealer::Repo2Comment, "a;b", nullptr, kRussian},
        {"note, English", &TGeneralPage::edtRepo2Comment, &TOptDealer::Repo2Comment, ";", nullptr, kEnglish},
        {"symbols kept", &TGeneralPage::edtBrokerRefRestrictedSymbols, &TOptDealer::BrokerRefRestrictedSymbols,
         "  #@  ", "#@", kRussian},
        {"note cut", &TGeneralPage::edtRepo2Comment, &TOptDealer::Repo2Comment, "123456789012345678901234",
         "12345678901234567890", kRussian},
    };
    // The note edit is enabled only while these switches allow it; greyed, it could not take the
    // focus, and its check would not run.
    model->CalcUsTrade = true;
    model->CalcTodayRepo = true;
    Mount();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Switched after mounting, so the message must be chosen by the language in force at the
        // moment of the refusal, not by the one the page was built with.
        UseLanguage(c.language);
        (*model).*c.field = "OLD";
        vcl::TEdit& edit = *(page->*c.edit);
        edit.SetText(c.typed);
        Enter(edit);
        if (c.stored == nullptr)
            ExpectMessageBox(IDOK, "",
                             c.language == kEnglish ? "The character \";\" cannot be stored in the settings."
                                                    : Cp1251("Символ \";\" не может быть сохранён в настройках."));
        Leave();
        EXPECT_EQ((*model).*c.field, c.stored != nullptr ? c.stored : "OLD");
        // A refused text holds the focus in the edit, so the user has to correct it before going
        // on; an accepted one releases it.
        EXPECT_EQ(edit.Focused(), c.stored == nullptr);
        // A text that passes the check lets the focus out, so the next case starts from a clean
        // entry into its own edit.
        edit.SetText("OLD");
        Leave();
        UseLanguage(kRussian);
    }
}

TEST_F(GeneralPageTest, NumberEditsStoreNumbersAndRefuseTheRest)
{
    struct Case
    {
        const char* name;
        vcl::TEdit* TGeneralPage::*edit;
        double TOptDealer::*field;
        const char* typed;
        // The comparison with -99 is exact because it is the same literal in the table and in the
        // tests below; no case stores that number.
        double stored; // -99: refused with the message
        const char* message;
    };
    // Empty text means something different from edit to edit: the broker's commission refuses it,
    // the REPO commission takes it as 0, and the minimal margin takes it as -1. A shared parsing
    // helper must keep these three apart.
    const Case cases[] = {
        {"TS", &TGeneralPage::edtComisTS, &TOptDealer::TS, "0.02", 0.02, ""},
        {"TS bad", &TGeneralPage::edtComisTS, &TOptDealer::TS, "x", -99,
         "Недопустимый формат размера комиссии торговой системы"},
        {"Org bad", &TGeneralPage::edtComisOrg, &TOptDealer::Org, "1..2", -99,
         "Недопустимый формат размера комиссии за организацию торговли"},
        {"Clearing", &TGeneralPage::edtComisClearing, &TOptDealer::Clearing, "3", 3, ""},
        {"VAT bad", &TGeneralPage::edtBrokerComisVAT, &TOptDealer::VAT, "20%", -99, "Недопустимый формат величины НДС"},
        {"Broker bad", &TGeneralPage::edtComisBroker, &TOptDealer::Broker, "", -99,
         "Недопустимый формат размера комиссии брокера"},
        {"REPO empty is 0", &TGeneralPage::edtComisBrokerRepo, &TOptDealer::RepoBroker, "", 0, ""},
        {"market order bad", &TGeneralPage::edtClientMarketOrderPrice, &TOptDealer::ClientMarketOrderPercent, "-", -99,
         "Недопустимый формат размера процента\rдополнительного резервирования при"},
        {"min margin", &TGeneralPage::edtMinMagrin, &TOptDealer::MinMargin, "-1.5", -1.5, ""},
        {"min margin empty", &TGeneralPage::edtMinMagrin, &TOptDealer::MinMargin, "", -1, ""},
    };
    model->CheckMinMargin = true;
    Mount();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        (*model).*c.field = 7;
        vcl::TEdit& edit = *(page->*c.edit);
        edit.SetText(c.typed);
        Enter(edit);
        if (c.stored == -99)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        Leave();
        // Every case begins with 7 in its field, so a refused text must leave exactly 7 there.
        EXPECT_DOUBLE_EQ((*model).*c.field, c.stored == -99 ? 7 : c.stored);
        EXPECT_EQ(edit.Focused(), c.stored == -99);
        if (c.stored == -99)
        {
            edit.SetText("7");
            Leave();
        }
    }
    // The table looks at the stored number only. This repeats the empty REPO case for the display:
    // after leaving, the edit itself is rewritten to "0".
    page->edtComisBrokerRepo->SetText("");
    Enter(*page->edtComisBrokerRepo);
    Leave();
    EXPECT_EQ(page->edtComisBrokerRepo->Text(), "0");
    EXPECT_DOUBLE_EQ(model->RepoBroker, 0);
}

TEST_F(GeneralPageTest, TheVoiceTradeValuesHaveNoSettingAndAreShownDisabled)
{
    Mount();
    // The casts give the list one element type; without them the differing control pointers could
    // not form the braced list the loop runs over.
    for (vcl::TWinControl* control : {static_cast<vcl::TWinControl*>(page->edtComisExtUserVoiceEquity),
                                      static_cast<vcl::TWinControl*>(page->edtComisExtUserVoiceBond),
                                      static_cast<vcl::TWinControl*>(page->cBoxComisVoiceInCurr)})
        EXPECT_FALSE(control->Enabled()) << control->Name();
}

// ----------------------------------------------------------- flood control

TEST_F(GeneralPageTest, DuplicateTransactionsTakePositiveCountsOnly)
{
    // The two edits are judged separately. The interval stores its own value when left, with empty
    // meaning 1, so even the refused count "0" leaves 1 in the interval while the count keeps its
    // old 9. An empty count is stored as -1. With an interval of 5 beside it the message still
    // appears and holds the focus, although -1 is already in the model.
    struct Case
    {
        const char* name;
        const char* quantity;
        const char* interval;
        const char* message; // empty: stored
        int storedQuantity;
        int storedInterval;
    };
    const Case cases[] = {
        {"both", "3", "5", "", 3, 5},
        {"interval empty is 1", "3", "", "", 3, 1},
        {"both empty", "", "", "", -1, 1},
        {"zero", "0", "", "Допускаются только положительные значения!", 9, 1},
        {"not a number", "1x", "", "Неверное значение: 1x", 9, 1},
        {"empty count with interval", "", "5", "Необходимо задать количество транзакций!", -1, 5},
    };
    Mount();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The value 9 is in no case's input, so it shows afterwards that a field was left alone.
        model->FloodControlOnDuplicateTransactions = 9;
        model->FloodControlOnDuplicateTransactionsInterval = 9;
        page->edtFloodControlOnDuplicateTransactionsQty->SetText(c.quantity);
        page->edtFloodControlOnDuplicateTransactionsInterval->SetText(c.interval);
        // The order matters: the move from the interval to the count makes the interval store
        // itself, and the count is then the edit being left. The message is queued after both
        // moves, so leaving the interval has to be silent, even with an empty count.
        Enter(*page->edtFloodControlOnDuplicateTransactionsInterval);
        Enter(*page->edtFloodControlOnDuplicateTransactionsQty);
        ExpectRefusal(c.message);
        Leave();
        EXPECT_EQ(model->FloodControlOnDuplicateTransactions, c.storedQuantity);
        EXPECT_EQ(model->FloodControlOnDuplicateTransactionsInterval, c.storedInterval);
        EXPECT_EQ(page->edtFloodControlOnDuplicateTransactionsQty->Focused(), *c.message != 0);
        // Corrected, the box lets the focus go.
        page->edtFloodControlOnDuplicateTransactionsQty->SetText("1");
        Leave();
    }
}

// TypeText goes through the key handling, which drops the minus and the letter and leaves "12".
// SetText bypasses that filter, so the checks on leaving are still needed, and the "1x" case above
// relies on it.
TEST_F(GeneralPageTest, TheCountKeysAreDigitsOnly)
{
    Mount();
    TypeText(*page->edtFloodControlOnDuplicateTransactionsQty, "1-a2");
    EXPECT_EQ(page->edtFloodControlOnDuplicateTransactionsQty->Text(), "12");
}

TEST_F(GeneralPageTest, AFloodControlCountThatIsNoNumberIsRefusedAndNotStored)
{
    model->FloodControl = 40;
    model->FloodControlEnabled = true;
    Mount();
    ASSERT_NE(page->frmGlobalFloodControlOrders, nullptr);
    TfrmFloodControlOrders& frame = *page->frmGlobalFloodControlOrders;
    EXPECT_EQ(frame.edtCount->Text(), "40");

    // Set directly, past any filtering of keys, to reach the check made when the edit is left.
    frame.edtCount->SetText("x");
    Enter(*frame.edtCount);
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение для количества транзакций!"));
    Leave();
    EXPECT_EQ(model->FloodControl, 40);
    EXPECT_TRUE(model->FloodControlEnabled);
    EXPECT_TRUE(frame.edtCount->Focused());

    // No Enter is needed, since the refusal kept the focus in this edit. An empty count is
    // accepted and stored as -1, unlike text that is not a number.
    frame.edtCount->SetText("");
    Leave();
    EXPECT_EQ(model->FloodControl, -1);
}

// ------------------------------------------------------------ commission

TEST_F(GeneralPageTest, ChoosingTheTermDropsTheRepoScaleAtOnce)
{
    // A single row in the REPO scale is enough for the fill to choose item 1, the scale by terms;
    // the plain REPO commission edit is then greyed.
    auto row = std::make_unique<TCommissionScaleRow>();
    row->threshold = 7;
    row->rate = 0.5;
    model->RepoBrokerRates.push_back(std::move(row));
    Mount();
    EXPECT_EQ(page->rGrpRepoComisStyle->ItemIndex(), 1);
    EXPECT_FALSE(page->edtComisBrokerRepo->Enabled());
    EXPECT_EQ(page->strGrdRepoBrokerScale->Cells(0, 1), "7");

    // Choosing item 0 empties the stored scale straight away, without a question and without
    // waiting for the focus to leave. The emptied grid shows its notice in row 0.
    page->rGrpRepoComisStyle->SetItemIndex(0);
    EXPECT_TRUE(model->RepoBrokerRates.empty());
    EXPECT_TRUE(page->edtComisBrokerRepo->Enabled());
    EXPECT_FALSE(page->strGrdRepoBrokerScale->Enabled());
    EXPECT_EQ(page->strGrdRepoBrokerScale->Cells(0, 0), Cp1251("<нет сроков>"));

    // Going back to the scale enables the grid but does not recover the dropped rows; the list has
    // to be entered again.
    page->rGrpRepoComisStyle->SetItemIndex(1);
    EXPECT_TRUE(model->RepoBrokerRates.empty());
    EXPECT_TRUE(page->strGrdRepoBrokerScale->Enabled());
}

// SetUp mounts the page with the commission scale switched on and one row, 1000 at 0.1, so the
// tests of this class use page at once and do not call Mount.
class ScaleTest : public GeneralPageTest
{
protected:
    void SetUp() override
    {
        GeneralPageTest::SetUp();
        // Must be set before mounting: with the scale off, its grid and edits are greyed and could
        // not be entered.
        model->UseCommissionScale = true;
        auto row = std::make_unique<TCommissionScaleRow>();
        row->threshold = 1000;
        row->rate = 0.1;
        model->CommissionScale.push_back(std::move(row));
        Mount();
        pageOfScale = page;
    }
    void SetRows(vcl::TStringGrid& grid, const std::vector<std::pair<std::string, std::string>>& rows)
    {
        // A VCL grid needs more rows than fixed ones, so the heading is released before the row
        // count changes and fixed again once data rows exist. With no rows given, row 0 remains
        // alone and unfixed, which is also how the grids show an empty list.
        grid.SetFixedRows(0);
        grid.SetRowCount(static_cast<int>(rows.size()) + 1);
        for (std::size_t r = 0; r < rows.size(); ++r)
        {
            grid.SetCells(0, static_cast<int>(r) + 1, rows[r].first);
            grid.SetCells(1, static_cast<int>(r) + 1, rows[r].second);
        }
        if (!rows.empty())
            grid.SetFixedRows(1);
    }
    // Writes a scale as "amount:rate" pairs in list order, for example "100:0.3 500:0.2", so one
    // string comparison covers values, order and number of rows.
    static std::string Scale(const TOwnedList<TCommissionScaleRow>& rows)
    {
        return ListedText(rows,
                          [](const TCommissionScaleRow& r) -> std::string
                          { return std::string(NumberText(r.threshold)) + ":" + std::string(NumberText(r.rate)); });
    }
    TGeneralPage* pageOfScale = nullptr;
};

TEST_F(ScaleTest, LeavingTheDefaultScaleStoresItsRowsSortedOrRefusesThem)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> rows;
        const char* minimum;
        const char* message; // empty: stored
        const char* stored;
    };
    // The order of the cases counts. The first one stores 100 and 500, dropping the row without an
    // amount although it has a rate; the refused cases after it expect to find exactly that list
    // untouched. A bad minimum also keeps back rows that are correct in themselves.
    const Case cases[] = {
        {"sorted, empty amounts dropped", {{"500", "0.2"}, {"", "9"}, {"100", "0.3"}}, "1", "", "100:0.3 500:0.2"},
        {"repeated amount", {{"10", "1"}, {"10", "2"}}, "", "Повторение значения: 10", "100:0.3 500:0.2"},
        {"bad amount", {{"1a", "1"}}, "", "Неверное значение суммы: 1a", "100:0.3 500:0.2"},
        {"bad minimum", {{"10", "1"}}, "x", "Неверная величина минимальной комиссии!", "100:0.3 500:0.2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SelectedNodes().clear();
        SetRows(*page->strGrdComisScale, c.rows);
        page->edtComisScaleMinComis->SetText(c.minimum);
        // The focus goes to the maximum edit, which no case changes, because the check belongs to
        // the panel as a whole: leaving from any of its controls examines the rows and the minimum
        // together.
        Enter(*page->edtComisScaleMaxComis);
        ExpectRefusal(c.message);
        Leave();
        EXPECT_EQ(Scale(model->CommissionScale), c.stored);
        if (*c.message != 0)
        {
            EXPECT_EQ(SelectedNodes(), std::vector<int>{0});
            EXPECT_FALSE(form->edtOther->Focused());
        }
        else
        {
            EXPECT_DOUBLE_EQ(model->CommissionScaleSettings.MinValue, 1);
            // The sorted rows are also written back to the grid, so 100, typed last, is now in the
            // first data row.
            EXPECT_EQ(page->strGrdComisScale->Cells(0, 1), "100");
        }
        // Put right, the panel lets the focus go.
        page->edtComisScaleMinComis->SetText("");
        // Brings the model's rows back into the grid in place of refused ones, so the following
        // Leave finds nothing to object to.
        page->FillGeneral(false);
        Leave();
    }
}

TEST_F(ScaleTest, AddAppendsARowAndDeleteAsksFirst)
{
    vcl::TStringGrid& grid = *page->strGrdComisScale;
    Enter(grid);
    // The handler is called directly with its button as sender. The grid grows from the heading
    // and one row to three rows, and the new row starts with rate 0 and becomes the current one.
    page->bBtnComisScaleAddClick(page->bBtnComisScaleAdd);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(1, 2), "0");
    EXPECT_EQ(grid.Row(), 2);

    const std::string question = Cp1251("Вы действительно хотите удалить данные по размеру комиссии?");
    // Deleting works on the current row, here the one just added. No leaves the grid as it is; Yes
    // removes row 2, and the row of 1000 remains.
    ExpectMessageBox(IDNO, "", question);
    page->bBtnComisScaleDelClick(page->bBtnComisScaleDel);
    EXPECT_EQ(grid.RowCount(), 3);
    ExpectMessageBox(IDYES, "", question);
    page->bBtnComisScaleDelClick(page->bBtnComisScaleDel);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(0, 1), "1000");
}

TEST_F(ScaleTest, EnterAndEscapeInTheScaleGrids)
{
    // The two grids treat the same keys differently. In the default scale Enter goes from amount
    // to rate and then to the next row's amount; in the REPO scale it goes down the column. Escape
    // on an emptied amount deletes the row in the default scale, but restores the term in the REPO
    // scale.
    struct Case
    {
        const char* name;
        bool repo;
        int col, row;
        const char* typed;
        UINT key;
        // Here -1 means the position is not checked, as in the case where the row itself
        // disappears.
        int col2, row2;   // the current cell after the key
        const char* rows; // the grid's data rows after it
    };
    const Case cases[] = {
        {"amount to its rate", false, 0, 1, "5", VK_RETURN, 1, 1, "5:1 20:2"},
        {"rate to the next amount", false, 1, 1, "3", VK_RETURN, 0, 2, "10:3 20:2"},
        {"the last rate stays", false, 1, 2, "4", VK_RETURN, 1, 2, "10:1 20:4"},
        {"an emptied amount deletes its row", false, 0, 1, "", VK_ESCAPE, -1, -1, "20:2"},
        {"a rate gets its value back", false, 1, 2, "9", VK_ESCAPE, 1, 2, "10:1 20:2"},
        {"a term moves down", true, 0, 1, "6", VK_RETURN, 0, 2, "6:1 20:2"},
        {"the last term stays", true, 1, 2, "7", VK_RETURN, 1, 2, "10:1 20:7"},
        {"a term gets its value back", true, 0, 2, "5", VK_ESCAPE, 0, 2, "10:1 20:2"},
        {"an emptied term gets its value back", true, 0, 1, "", VK_ESCAPE, 0, 1, "10:1 20:2"},
        {"a rate gets its value back, REPO", true, 1, 1, "8", VK_ESCAPE, 1, 1, "10:1 20:2"},
    };
    // The REPO grid is enabled only with this item chosen; the cases that use it could not enter
    // it otherwise.
    page->rGrpRepoComisStyle->SetItemIndex(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vcl::TStringGrid& grid = c.repo ? *page->strGrdRepoBrokerScale : *page->strGrdComisScale;
        SetRows(grid, {{"10", "1"}, {"20", "2"}});
        Enter(grid);
        // Without the editing option the grid would not open the cell editor that the next steps
        // need.
        grid.SetOptions(grid.Options() | vcl::goEditing);
        grid.FocusCell(c.col, c.row);
        grid.SetEditorMode(true);
        win32ui::testing::PumpMessages();
        ASSERT_NE(grid.InplaceEditor(), nullptr);
        // The text goes into the editor and not into the cell, so that the key meets an edit still
        // in progress: Enter has something to take over, and Escape an old value to return to.
        grid.InplaceEditor()->SetText(c.typed);
        win32ui::input::PressKey(grid.InplaceEditor()->Handle(), c.key);
        win32ui::testing::PumpMessages();
        EXPECT_FALSE(grid.EditorMode());
        if (c.col2 >= 0)
        {
            EXPECT_EQ(grid.Col(), c.col2);
            EXPECT_EQ(grid.Row(), c.row2);
        }
        std::string rows;
        // A grid without a fixed row holds no data, only its notice, so nothing is collected from
        // it.
        for (int r = 1; grid.FixedRows() > 0 && r < grid.RowCount(); ++r)
            rows += (rows.empty() ? "" : " ") + grid.Cells(0, r) + ":" + grid.Cells(1, r);
        EXPECT_EQ(rows, c.rows);
        // Back to rows the panels accept.
        SetRows(grid, {{"10", "1"}});
        Leave();
    }
}

TEST_F(ScaleTest, MovingToAnotherRowSortsTheScaleAndABadRateKeepsTheCell)
{
    vcl::TStringGrid& grid = *page->strGrdComisScale;
    SetRows(grid, {{"10", "1"}, {"20", "2"}, {"40", "4"}});
    Enter(grid);
    grid.FocusCell(0, 1);
    grid.SetCells(0, 1, "30");
    // Leaving the row starts the sort. With 10 changed to 30, the rows 30:1, 20:2, 40:4 become
    // 20:2, 30:1, 40:4. The edited row is now row 2, and its rate of 1 has moved along with it.
    grid.FocusCell(0, 3);
    EXPECT_EQ(grid.Cells(0, 1), "20");
    EXPECT_EQ(grid.Cells(0, 2), "30");
    EXPECT_EQ(grid.Cells(1, 2), "1");
    EXPECT_EQ(grid.Row(), 2); // the moved row keeps the selection

    grid.SetCells(1, 2, "x");
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение процента: x"));
    // The move to row 3 is turned down and the selection is put on the faulty cell, column 1 of
    // row 2, even though column 0 was asked for.
    grid.FocusCell(0, 3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    // Put right before leaving, because the panel's own check would otherwise meet the same bad
    // rate and no message is queued for it.
    grid.SetCells(1, 2, "1");
    Leave();
    EXPECT_EQ(Scale(model->CommissionScale), "20:2 30:1 40:4");
}

TEST_F(ScaleTest, LeavingTheRepoScaleStoresTermsSortedOrRefusesRepeats)
{
    page->rGrpRepoComisStyle->SetItemIndex(1);
    vcl::TStringGrid& grid = *page->strGrdRepoBrokerScale;
    // Terms are sorted as numbers: 7 comes before 30, while a comparison of texts would put "30"
    // first. The row without a term is dropped, although it has a rate.
    SetRows(grid, {{"30", "0.5"}, {"7", "0.25"}, {"", "1"}});
    Enter(grid);
    Leave();
    EXPECT_EQ(Scale(model->RepoBrokerRates), "7:0.25 30:0.5");
    EXPECT_EQ(page->pgCommonOptions->ActivePage(), page->tsPart1);

    // The repeat refuses the whole grid, so neither of the two new rows replaces the stored scale.
    SetRows(grid, {{"7", "1"}, {"7", "2"}});
    Enter(grid);
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: 7"));
    Leave();
    EXPECT_EQ(Scale(model->RepoBrokerRates), "7:0.25 30:0.5");
}

TEST_F(ScaleTest, BaseAssetCommissionsAreStoredByCodeOrRefused)
{
    ASSERT_NE(page->frmFutComisOnBase, nullptr);
    vcl::TStringGrid& grid = *page->frmFutComisOnBase->strGrid;
    // With no assets in the model row 0 carries a notice instead of a heading; after the first
    // rows are stored it becomes the heading, as checked below.
    EXPECT_EQ(grid.Cells(0, 0), Cp1251("<нет активов>"));
    SetRows(grid, {{"SI", "2"}, {"BR", "1.5"}});
    Enter(grid);
    Leave();
    ASSERT_EQ(model->FuturesComission.size(), 2u);
    // Stored sorted by code, so BR comes first although it was typed second.
    EXPECT_EQ(model->FuturesComission[0]->code, "BR");
    EXPECT_EQ(grid.Cells(0, 0), Cp1251("Баз. актив"));

    SetRows(grid, {{"SI", "2"}, {"SI", "3"}});
    Enter(grid);
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: SI"));
    Leave();
    ASSERT_EQ(model->FuturesComission.size(), 2u);
    EXPECT_EQ(model->FuturesComission[1]->code, "SI");
}

// ------------------------------------------------- the frames of lists

// The lines of a section of the file the writer makes from the model.
std::string SavedSection(const TOptDealer& model, const char* section)
{
    TMemIniFileEx file("");
    vcl::TStringList none;
    // EXPECT and not ASSERT, because ASSERT leaves the function with a plain return, which does
    // not compile in one that returns a string.
    EXPECT_TRUE(WriteOptDealer(file, model, none));
    vcl::TStringList lines;
    file.ReadSectionValues(section, lines);
    return Lines(lines);
}

// Each commission-by-mode frame shows its own section's rows, and a
// percentage typed into its grid reaches that list and the saved file.
TEST_F(GeneralPageTest, TheBoardCommissionFramesEditTheirOwnSections)
{
    // Ties together the four things that must belong to one another: the frame, the sheet it sits
    // on, the model's list it edits and the section that list is saved in.
    struct Case
    {
        TFrameClassGroupSideValue* TGeneralPage::*frame;
        vcl::TTabSheet* TGeneralPage::*sheet;
        TOwnedList<TBoardComisEx> TOptDealer::*list;
        const char* section;
    };
    const Case cases[] = {
        {&TGeneralPage::frmBoardComisTS, &TGeneralPage::tsBoardComisTS, &TOptDealer::BoardCommission,
         "BoardCommission"},
        {&TGeneralPage::frmBoardComisOrg, &TGeneralPage::tsBoardComisOrg, &TOptDealer::OrgCommission, "OrgCommission"},
        {&TGeneralPage::frmBoardComisClearing, &TGeneralPage::tsBoardComisClearing, &TOptDealer::ClearingCommission,
         "ClearingCommission"},
    };
    for (const Case& c : cases)
    {
        auto row = std::make_unique<TBoardComisEx>();
        // The Org list gets a different class, so a frame wired to the wrong one of these lists
        // would show the wrong code. Wrapping the literal in std::string makes the comparison one
        // of text and not of addresses.
        row->code = c.section == std::string("OrgCommission") ? "C2" : "C1";
        row->value = 0.25;
        (model.get()->*c.list).push_back(std::move(row));
    }
    Mount();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.section);
        TFrameClassGroupSideValue* frame = page->*c.frame;
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Parent(), page->*c.sheet);
        // A control on a hidden sheet cannot take the focus, so the sheet is brought forward
        // before its grid is entered.
        page->pcBoardComises->SetActivePage(page->*c.sheet);
        vcl::TStringGrid& grid = *frame->strGrdClasses;
        // Copied out before the edit, because leaving the frame stores into the very list this
        // code is read from.
        const std::string code = (model.get()->*c.list)[0]->code;
        EXPECT_EQ(grid.Cells(0, 1), code);
        EXPECT_EQ(grid.Cells(2, 1), "0.25");
        Enter(grid);
        grid.FocusCell(2, 1);
        grid.SetEditorMode(true);
        ASSERT_NE(grid.InplaceEditor(), nullptr);
        grid.InplaceEditor()->SetText("0.7");
        win32ui::testing::PumpMessages();
        // The editor is still open here: leaving the frame has to take over the unfinished "0.7"
        // by itself, without Enter being pressed first.
        Leave();
        ASSERT_EQ((model.get()->*c.list).size(), 1u);
        EXPECT_DOUBLE_EQ((model.get()->*c.list)[0]->value, 0.7);
        EXPECT_EQ(SavedSection(*model, c.section), code + "=0.7");
    }
}

// The exchange-commission classes are the model's list: a changed class
// cell is stored when the frame is left, an unknown class refused.
TEST_F(GeneralPageTest, TheExchangeCommissionClassesAreStoredWhenTheFrameIsLeft)
{
    auto tag = std::make_unique<TBoardTag>();
    tag->key = "C1";
    tag->value = "C2";
    // The key is the class in column 0, the value the classes joined to it in column 1.
    model->MOEXCommissionExportClasses.push_back(std::move(tag));
    Mount();
    ASSERT_NE(page->frmMOEXCommissionClasses1, nullptr);
    EXPECT_EQ(page->frmMOEXCommissionClasses1->Parent(), page->tsBaseComisMOEX);
    page->pcBaseComis->SetActivePage(page->tsBaseComisMOEX);
    vcl::TStringGrid& grid = *page->frmMOEXCommissionClasses1->strGrdClasses;
    EXPECT_EQ(grid.Cells(0, 1), "C1");
    EXPECT_EQ(grid.Cells(1, 1), "C2");

    Enter(grid);
    grid.SetCells(1, 1, "NOSUCH");
    ExpectMessageBox(IDOK, "", Cp1251("Недопустимый код класса NOSUCH"));
    Leave();
    // The refused cell is still in the grid, but the stored value is the old one; grid and model
    // differ until the cell is corrected.
    EXPECT_EQ(model->MOEXCommissionExportClasses[0]->value, "C2");

    grid.SetCells(1, 1, "EQBR,C2");
    Enter(grid);
    Leave();
    ASSERT_EQ(model->MOEXCommissionExportClasses.size(), 1u);
    // The typed list is brought to one form before it is stored: "EQBR,C2" is sorted and joined
    // with a comma and a space. The same text then goes to the file.
    EXPECT_EQ(model->MOEXCommissionExportClasses[0]->value, "C2, EQBR");
    EXPECT_EQ(SavedSection(*model, "MOEXCommissionExportClasses"), "C1=C2, EQBR");
}

// The netting classes: a class added through the frame is stored when its
// panel is left and written to the file; a repeated class is shown and
// nothing is stored.
TEST_F(GeneralPageTest, TheNettingClassesAreStoredWhenTheirPanelIsLeft)
{
    model->NettingForReport = true;
    model->NettingForREPOUsingReports.Add("C1");
    Mount();
    ASSERT_NE(page->frmNettingForREPOUsingReports, nullptr);
    EXPECT_EQ(page->frmNettingForREPOUsingReports->Parent(), page->pnlNettingForREPOUsingReports);
    page->pgCommonOptions->SetActivePage(page->tsPart4);
    vcl::TStringGrid& grid = *page->frmNettingForREPOUsingReports->strGrdClasses;
    EXPECT_EQ(grid.Cells(0, 0), Cp1251("Классы"));
    EXPECT_EQ(grid.Cells(0, 1), "C1");

    Enter(grid);
    // The class the Add button will receive, so it has to be set before the click.
    host->classChoice = "EQBR";
    page->frmNettingForREPOUsingReports->bBtnClassesAdd->Click();
    Leave();
    EXPECT_EQ(Lines(model->NettingForREPOUsingReports), "C1|EQBR");
    const std::string general = SavedSection(*model, "GENERAL");
    // Searched for and not compared whole, since GENERAL holds other settings too. The classes are
    // written there as one line, joined by commas, and not as a section of their own.
    EXPECT_NE(general.find("NettingForREPOUsingReports=C1, EQBR"), std::string::npos) << general;

    // Overwrites EQBR in row 2 with a second C1. The refusal stores nothing and leaves the cursor
    // on the repeated row, so the user sees which one to change.
    grid.SetCells(0, 2, "C1");
    Enter(grid);
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: C1"));
    Leave();
    EXPECT_EQ(Lines(model->NettingForREPOUsingReports), "C1|EQBR");
    EXPECT_EQ(grid.Row(), 2);
}

} // namespace
} // namespace scrivel::testing
