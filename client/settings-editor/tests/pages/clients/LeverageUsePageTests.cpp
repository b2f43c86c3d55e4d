// The leverage use page in the editor window, on the recording host with
// the classes TQBR, EQBR, SMAL and SPBFUT: the short-check group and the
// security lists that govern it, the deviations and the minimum margin,
// the checks on leaving the lists and panels, and what reaches the file.
#include <gtest/gtest.h>

#include "../../window/EditorWindowFixture.h"
#include "PageSteps.h"
#include "dialogs/SmallDialogs.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "pages/clients/CreditLagPage.h"
#include "pages/clients/LeverageUsePage.h"
#include "vcl/StdCtrls.h"
#include "win32ui/SystemState.h"

namespace scrivel::testing
{
namespace
{

constexpr int kNode = TLeverageUsePage::kNode;

// Finds the page by its dynamic type among the direct children of the tab, and gives null when
// none of them is a TLeverageUsePage.
TLeverageUsePage* PageOf(TformDealerEditor& w)
{
    for (int i = 0; i < w.tabLimitAllowedSecurity->ControlCount(); ++i)
        if (auto* page = dynamic_cast<TLeverageUsePage*>(w.tabLimitAllowedSecurity->Controls(i)))
            return page;
    return nullptr;
}

// The session-period dialog on the item given.
win32ui::testing::Step ChoosePeriod(int item)
{
    // The item is captured by value because the step runs later, when the dialog is open and
    // ChoosePeriod has long returned.
    return [item](HWND modal)
    {
        auto* form = dynamic_cast<TformInputSessionPeriod*>(vcl::TControl::FromHandle(modal));
        // A fatal assertion inside a lambda ends just this step; the test body carries on.
        ASSERT_NE(form, nullptr);
        form->cBoxPeriod->SetItemIndex(item);
    };
}

// Run and Saved open the window on the given settings text and hand it to a lambda; Saved also
// returns the text written afterwards. Tests that change the model behind the page must select the
// node again or call FillLeverageUsePage, because the controls show the values of the last fill.
class LeverageUsePage : public WindowPagesTest
{
protected:
    // The node is selected before the lookup, which also fills the page from the model. The
    // reference is valid only while the window exists, so it must not be kept beyond the lambda.
    static TLeverageUsePage& Show(TformDealerEditor& w)
    {
        w.SelectNode(kNode);
        TLeverageUsePage* page = PageOf(w);
        EXPECT_NE(page, nullptr);
        return *page;
    }

    // Enters a text the way a person would, up to leaving the edit. Moving the focus to the tree
    // triggers the exit check, and the pump lets a refused edit take the focus back before the
    // caller tests Focused().
    static void Type(TformDealerEditor& w, vcl::TEdit& edit, const char* text)
    {
        // A disabled edit cannot take the focus, so the call is made only when it can.
        if (edit.CanFocus())
            edit.SetFocus();
        edit.SetText(text);
        w.treeOptions->SetFocus();
        win32ui::testing::PumpMessages();
    }
};

TEST_F(LeverageUsePage, TheShortCheckGroupFollowsTheListsAndAnyAddedRecordEnablesIt)
{
    // The flag tells the two kinds of list apart. A list by class gets its key from the host's
    // class choice, a list by security from a dialog where the code is typed. The memo then holds
    // the opposite kind: securities for a class, classes for a security.
    struct Case
    {
        TfrmClassesWithAllSecurs* TLeverageUsePage::*frame;
        bool security;
    };
    const Case cases[] = {
        {&TLeverageUsePage::frmLimitAllowedSecurity, false},
        {&TLeverageUsePage::frmLimitAllowedSecurityBySec, true},
        {&TLeverageUsePage::frmAssetsSecurity, false},
        {&TLeverageUsePage::frmAssetsSecurityBySec, true},
        {&TLeverageUsePage::frmRestShortSecurity, false},
        {&TLeverageUsePage::frmRestShortSecurityBySec, true},
    };
    for (const Case& c : cases)
    {
        // The distance from the start of the array gives the row, 0 to 5, since the cases have no
        // names.
        SCOPED_TRACE(static_cast<int>(&c - cases));
        // The file text already bars TQBR, so another class is chosen; adding TQBR again would
        // make a repeated key in that list.
        host->classChoice = "SMAL";
        Run("[GENERAL]\r\n[ShortCheck]\r\nRestricted=1\r\n[RestShortSecurities]\r\nTQBR=<ALL>\r\n",
            [&](TformDealerEditor& w)
            {
                TLeverageUsePage& page = Show(w);
                // Barred securities alone do not make the check possible:
                // the file's check is shown greyed and kept.
                EXPECT_FALSE(page.rGrpShort->Enabled());
                EXPECT_EQ(page.rGrpShort->ItemIndex(), 1);
                EXPECT_TRUE(w.OptDealer()->Restricted);
                TfrmClassesWithAllSecurs& frame = *(page.*c.frame);
                if (c.security)
                    ClickModal(*frame.bBtnClassAdd, {TypeInto("edtValue", "SBER"), Click("btnOk")});
                else
                    frame.bBtnClassAdd->Click();
                EXPECT_TRUE(page.rGrpShort->Enabled());
                // A new record starts on item 1, the explicit list; item 0 stands for all and
                // stores "<ALL>".
                EXPECT_EQ(frame.rGrpSecType->ItemIndex(), 1);
                // The list must be filled before the frame is left, since a record with an empty
                // list is reported as a fault.
                frame.memSecurs->SetText(c.security ? "TQBR" : "SBER");
                Leave(w, *frame.memSecurs);
                // The group's click takes the mode over.
                page.rGrpShort->SetItemIndex(2);
                EXPECT_FALSE(w.OptDealer()->Restricted);
                EXPECT_TRUE(w.OptDealer()->Volume);
            });
        // Each case gets a window of its own, so a record added in one round cannot enable the
        // group in the next.
        DropWindow();
    }
}

TEST_F(LeverageUsePage, AMarginalListShowsTheStoredModeAndTheJointMoneyLimitDisablesIt)
{
    // With both flags set the group shows item 1, so Restricted takes precedence on screen. Volume
    // stays set in the model because filling the page writes nothing back.
    Run("[GENERAL]\r\n[ShortCheck]\r\nRestricted=1\r\nVolume=1\r\n[LimitAllowedSecurity]\r\nTQBR=SBER\r\n",
        [&](TformDealerEditor& w)
        {
            TLeverageUsePage& page = Show(w);
            EXPECT_TRUE(page.rGrpShort->Enabled());
            EXPECT_EQ(page.rGrpShort->ItemIndex(), 1);
            // Shown, the file's flags stay as read.
            EXPECT_TRUE(w.OptDealer()->Volume);
            // Row 0 of the grid is the header, so the records start at row 1 here and in the other
            // list checks.
            EXPECT_EQ(Column(*page.frmLimitAllowedSecurity->strGrdClasses),
                      (std::vector<std::string>{Cp1251("Класс"), "TQBR"}));
            EXPECT_EQ(page.frmLimitAllowedSecurity->memSecurs->Text(), "SBER");
            // The option is changed in the model, not through a control, so the node is selected
            // again to refill the page. The group is then greyed although the marginal list still
            // has a record, and the stored mode survives.
            w.OptDealer()->UseOnlyMoneyLimitForOldMargin = true;
            w.SelectNode(kNode);
            EXPECT_FALSE(page.rGrpShort->Enabled());
            EXPECT_TRUE(w.OptDealer()->Restricted);
            // The person taking the last marginal record away takes the check.
            ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный элемент?"));
            page.frmLimitAllowedSecurity->bBtnClassDel->Click();
            win32ui::testing::PumpMessages();
            // Deleting the record clears both flags and moves the group to item 0, even while the
            // group is greyed. Merely opening a page without marginal records does not do this, as
            // the first test shows.
            EXPECT_FALSE(w.OptDealer()->Restricted);
            EXPECT_FALSE(w.OptDealer()->Volume);
            EXPECT_EQ(page.rGrpShort->ItemIndex(), 0);
        });
}

TEST_F(LeverageUsePage, TheCloseDeviationGovernsTheLastTradeDeviationAndTheExemptClasses)
{
    // The stored value is the one in the model straight after the edit is left, before a refused
    // text is corrected. The last flag covers both the last-trade edit and the panel of exempt
    // classes, which open and close together.
    struct Case
    {
        const char* typed;
        const char* message;
        double stored;
        bool lastEnabled;
    };
    // An empty text is stored as -1. Zero is a valid entry, yet it closes the dependent controls
    // just as the empty text does. 100 is still accepted, while 100.5 is refused and leaves the 5
    // from the file, so the controls stay open in that row.
    const Case cases[] = {
        {"", nullptr, -1, false},
        {"0", nullptr, 0, false},
        {"100", nullptr, 100, true},
        {"2", nullptr, 2, true},
        {"100.5", "Недопустимый формат отклонения от цены закрытия", 5, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Run("[GENERAL]\r\n[ShortCheck]\r\nPrevPricePercent=5\r\nLastPricePercent=3\r\nCurrPricePercent=2\r\n",
            [&](TformDealerEditor& w)
            {
                TLeverageUsePage& page = Show(w);
                EXPECT_EQ(page.edtLastPricePercent->Text(), "3");
                EXPECT_TRUE(page.edtLastPricePercent->Enabled());
                if (c.message != nullptr)
                    ExpectMessageBox(IDOK, "", Cp1251(c.message));
                Type(w, *page.edtPrevPricePercent, c.typed);
                // A queued answer that nobody used would mean the expected box never opened, so
                // the count must be back at zero.
                EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
                TOptDealer& d = *w.OptDealer();
                EXPECT_DOUBLE_EQ(d.PrevPricePercent, c.stored);
                EXPECT_EQ(page.edtLastPricePercent->Enabled(), c.lastEnabled);
                EXPECT_EQ(page.pnlIgnoreShortPriceCheckBoard->Enabled(), c.lastEnabled);
                if (c.message != nullptr)
                {
                    EXPECT_TRUE(page.edtPrevPricePercent->Focused());
                    EXPECT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), kNode);
                    // A valid value replaces the refused one, so that leaving the page at the end
                    // of the session does not meet the same check again.
                    Type(w, *page.edtPrevPricePercent, "5");
                }
                if (!c.lastEnabled)
                {
                    // Closing the dependent controls drops both other deviations: the 3 and 2 from
                    // the file become -500, and the edit shows that value as an empty text.
                    EXPECT_DOUBLE_EQ(d.LastPricePercent, -500);
                    EXPECT_DOUBLE_EQ(d.CurrPricePercent, -500);
                    EXPECT_EQ(page.edtLastPricePercent->Text(), "");
                }
                else
                {
                    EXPECT_DOUBLE_EQ(d.LastPricePercent, 3);
                }
            });
        DropWindow();
    }
}

TEST_F(LeverageUsePage, ViewingThePageWithoutACloseDeviationKeepsTheOtherTwo)
{
    // The counterpart of the test above. There the deviation goes from 5 to empty and the other
    // two are dropped; here it is empty from the start, so the 3 and 2 are shown, greyed, and
    // kept.
    Run("[GENERAL]\r\n[ShortCheck]\r\nLastPricePercent=3\r\nCurrPricePercent=2\r\n",
        [&](TformDealerEditor& w)
        {
            TLeverageUsePage& page = Show(w);
            EXPECT_DOUBLE_EQ(w.OptDealer()->LastPricePercent, 3);
            EXPECT_DOUBLE_EQ(w.OptDealer()->CurrPricePercent, 2);
            EXPECT_EQ(page.edtPrevPricePercent->Text(), "");
            EXPECT_EQ(page.edtLastPricePercent->Text(), "3");
            EXPECT_FALSE(page.edtLastPricePercent->Enabled());
            // Passing through the empty closing-price deviation changes nothing.
            Type(w, *page.edtPrevPricePercent, "");
            EXPECT_DOUBLE_EQ(w.OptDealer()->LastPricePercent, 3);
            EXPECT_DOUBLE_EQ(w.OptDealer()->CurrPricePercent, 2);
            // Typing a usable deviation opens the last-trade edit at once.
            page.edtPrevPricePercent->SetText("1");
            // The focus has not moved since the text was set, so the edit opens on the change of
            // text and not on the exit check.
            EXPECT_TRUE(page.edtLastPricePercent->Enabled());
        });
}

TEST_F(LeverageUsePage, TheLastTradeDeviationAndTheMinimumMarginAreCheckedWhenLeft)
{
    // The file text has no LastPricePercent, so the model starts at -500, and that is the value
    // the refused 101 must leave in place.
    const std::string saved =
        Saved("[GENERAL]\r\nMinMargin=10\r\n[ShortCheck]\r\nPrevPricePercent=5\r\n",
              [&](TformDealerEditor& w)
              {
                  TLeverageUsePage& page = Show(w);
                  TOptDealer& d = *w.OptDealer();
                  EXPECT_EQ(page.edtClientMinMargin->Text(), "10");
                  ExpectMessageBox(IDOK, "", Cp1251("Недопустимый формат отклонения от цены последней сделки"));
                  Type(w, *page.edtLastPricePercent, "101");
                  EXPECT_DOUBLE_EQ(d.LastPricePercent, -500);
                  // Negative entries pass without a message but are not all stored as typed: -3
                  // becomes -1, while -200 is kept as it is.
                  Type(w, *page.edtLastPricePercent, "-3");
                  EXPECT_DOUBLE_EQ(d.LastPricePercent, -1);
                  Type(w, *page.edtLastPricePercent, "-200");
                  EXPECT_DOUBLE_EQ(d.LastPricePercent, -200);
                  ExpectMessageBox(IDOK, "", Cp1251("Недопустимый формат минимального уровня маржи"));
                  Type(w, *page.edtClientMinMargin, "1x");
                  // "1x" is refused and the 10 from the file stays. An empty text is accepted
                  // instead and stored as -1.
                  EXPECT_DOUBLE_EQ(d.MinMargin, 10);
                  Type(w, *page.edtClientMinMargin, "");
                  EXPECT_DOUBLE_EQ(d.MinMargin, -1);
                  // Selecting the node again refills the edits from the model, so the emptied
                  // margin now reads "-1".
                  w.SelectNode(kNode);
                  EXPECT_EQ(page.edtClientMinMargin->Text(), "-1");
                  EXPECT_EQ(page.edtLastPricePercent->Text(), "-200");
              });
    // A margin of -1 is written by leaving the key out: the file came in with MinMargin=10 and
    // goes back without the name anywhere.
    EXPECT_EQ(saved.find("MinMargin"), std::string::npos);
    // The -200 the page accepted is stored.
    EXPECT_NE(saved.find("[ShortCheck]\r\nLastPricePercent=-200\r\nPrevPricePercent=5\r\n"), std::string::npos)
        << saved;
}

TEST_F(LeverageUsePage, LeavingAListFrameReportsItsFirstFaultAndKeepsTheRecords)
{
    struct Case
    {
        // The list and the frame of a case must belong together, because the records go into the
        // model list and the fault is looked for in the frame's grid.
        TAllowedSecurityList TOptDealer::*list;
        TfrmClassesWithAllSecurs* TLeverageUsePage::*frame;
        // Each pair is the key shown in the grid and the codes listed under it. In the lists by
        // security the key is a security code, although the record's field is called classCode.
        std::vector<std::pair<const char*, const char*>> records;
        int row;
        const char* message;
    };
    // The expected row counts from 1 below the header. XXXX is the second record and is not among
    // the host's classes, so row 2 is selected. For the repeated GAZP it is the second copy that
    // is pointed at, again row 2.
    const Case cases[] = {
        {&TOptDealer::LimitAllowedSecurityBySecurity, &TLeverageUsePage::frmLimitAllowedSecurityBySec,
         {{"SBER", ""}}, 1, "Для бумаги SBER установлен пустой список классов"},
        {&TOptDealer::AssetSecurities, &TLeverageUsePage::frmAssetsSecurity, {{"TQBR", "SBER"}, {"XXXX", "SBER"}}, 2,
         "Класса XXXX не существует"},
        {&TOptDealer::RestShortSecurities, &TLeverageUsePage::frmRestShortSecurity, {{"TQBR", ""}}, 1,
         "Для класса TQBR установлен пустой список бумаг"},
        {&TOptDealer::RestShortSecuritiesBySecurity, &TLeverageUsePage::frmRestShortSecurityBySec,
         {{"GAZP", "TQBR"}, {"GAZP", "EQBR"}}, 2, "Повторение значения: GAZP"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        Run("[GENERAL]\r\n",
            [&](TformDealerEditor& w)
            {
                TLeverageUsePage& page = Show(w);
                TAllowedSecurityList& list = w.OptDealer()->*c.list;
                for (const auto& [code, codes] : c.records)
                {
                    // The model list owns its records through unique_ptr, so each one is built
                    // here and moved in; the local pointer is empty afterwards.
                    auto record = std::make_unique<TAllowedSecurity>();
                    record->classCode = code;
                    record->list = codes;
                    list.push_back(std::move(record));
                }
                // The records were put in the model directly, so the page has to be filled again
                // before the grid shows them.
                w.SelectNode(kNode);
                TfrmClassesWithAllSecurs& frame = *(page.*c.frame);
                // The sheet holding the frame is brought to the front first: a grid on a hidden
                // sheet cannot take the focus, and the check expects the focus to return to it.
                page.pcMarginSecLists->SetActivePage(dynamic_cast<vcl::TTabSheet*>(frame.Parent()));
                vcl::TStringGrid& grid = *frame.strGrdClasses;
                ExpectMessageBox(IDOK, "", Cp1251(c.message));
                Leave(w, grid);
                EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
                EXPECT_EQ(grid.Row(), c.row);
                EXPECT_TRUE(grid.Focused());
                EXPECT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), kNode);
                // The check only reports: the records stay.
                EXPECT_EQ(list.size(), c.records.size());
                // The faulty records are removed from the model first and the page is filled from
                // the empty list afterwards, so the session can end without the same fault being
                // reported again.
                list.clear();
                page.FillLeverageUsePage();
            });
        DropWindow();
    }
}

TEST_F(LeverageUsePage, AListTypedInTheMemoIsStoredSortedAndAllDisablesTheMemo)
{
    const std::string saved = Saved("[GENERAL]\r\n[LimitAllowedSecurity]\r\nTQBR=SBER\r\n",
                                    [&](TformDealerEditor& w)
                                    {
                                        TLeverageUsePage& page = Show(w);
                                        TfrmClassesWithAllSecurs& frame = *page.frmLimitAllowedSecurity;
                                        frame.memSecurs->SetFocus();
                                        // Both the ";" and the blank separate codes. On leaving,
                                        // the codes are sorted and joined with a comma and a
                                        // blank, with their letter case kept: "LKOH;GAZP sber"
                                        // gives "GAZP, LKOH, sber".
                                        frame.memSecurs->SetText("LKOH;GAZP sber");
                                        frame.rGrpSecType->SetFocus();
                                        EXPECT_EQ(w.OptDealer()->LimitAllowedSecurity[0]->list, "GAZP, LKOH, sber");
                                        // Item 0 disables the memo at once. The typed codes are
                                        // then replaced in the record by "<ALL>", which is also
                                        // what the file receives.
                                        frame.rGrpSecType->SetItemIndex(0);
                                        EXPECT_FALSE(frame.memSecurs->Enabled());
                                        Leave(w, *frame.rGrpSecType);
                                        EXPECT_EQ(w.OptDealer()->LimitAllowedSecurity[0]->list, "<ALL>");
                                    });
    EXPECT_NE(saved.find("[LimitAllowedSecurity]\r\nTQBR=<ALL>"), std::string::npos) << saved;
}

TEST_F(LeverageUsePage, TradingPeriodsAreShownByTheirTextsAndStoredByTheirNames)
{
    const std::string saved = Saved(
        "[GENERAL]\r\n[IgnoreShortPriceCheckPeriod]\r\nCLOSING=\r\nBOGUS=\r\n",
        [&](TformDealerEditor& w)
        {
            TLeverageUsePage& page = Show(w);
            vcl::TStringGrid& grid = *page.frmIgnoreShortPriceCheckPeriod->strGrdClasses;
            // Two periods are in the file but one row is shown: CLOSING appears by its text, while
            // BOGUS has no text to show.
            EXPECT_EQ(Column(grid), (std::vector<std::string>{Cp1251("Периоды"), Cp1251("Период закрытия")}));
            // "Открыта" twice: the panel refuses and stores nothing.
            for (int time = 0; time < 2; ++time)
                ClickModal(*page.frmIgnoreShortPriceCheckPeriod->bBtnClassesAdd, {ChoosePeriod(0), Click("btnOk")});
            EXPECT_EQ(Column(grid), (std::vector<std::string>{Cp1251("Период"), Cp1251("Открыта"), Cp1251("Открыта"),
                                                              Cp1251("Период закрытия")}));
            ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: Открыта"));
            Leave(w, grid);
            EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
            // The count is still that of the two entries read from the file; the three periods in
            // the grid have not been taken over.
            EXPECT_EQ(w.OptDealer()->IgnoreShortPriceCheckPeriod.Count(), 2);
            // The repeat is reported on the second copy, which also makes it the current row for
            // the deletion that follows.
            EXPECT_EQ(grid.Row(), 2);
            // Deleting one copy and the closing period leaves the open one.
            ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный период?"));
            page.frmIgnoreShortPriceCheckPeriod->bBtnClassesDel->Click();
            // With the copy in row 2 gone, the closing period has moved up into that row, so row 2
            // is chosen again.
            grid.FocusCell(0, 2);
            ExpectMessageBox(IDYES, "", "");
            page.frmIgnoreShortPriceCheckPeriod->bBtnClassesDel->Click();
            Leave(w, grid);
            ASSERT_EQ(w.OptDealer()->IgnoreShortPriceCheckPeriod.Count(), 1);
            // The grid shows "Открыта", but the model holds the name used in the file.
            EXPECT_EQ(w.OptDealer()->IgnoreShortPriceCheckPeriod.Strings(0), "TRADING");
        });
    // The period the editor does not know goes back as the file had it.
    EXPECT_NE(saved.find("[IgnoreShortPriceCheckPeriod]\r\nBOGUS=\r\nTRADING=\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("CLOSING"), std::string::npos);
}

TEST_F(LeverageUsePage, RepeatedExemptClassesAreRefusedAndTheListKept)
{
    // The close deviation of 5 is there because the panel of exempt classes is enabled only with a
    // usable deviation.
    Run("[GENERAL]\r\n[ShortCheck]\r\nPrevPricePercent=5\r\n[IgnoreShortPriceCheckBoard]\r\nTQBR=\r\n",
        [&](TformDealerEditor& w)
        {
            TLeverageUsePage& page = Show(w);
            vcl::TStringGrid& grid = *page.frmIgnoreShortPriceCheckBoard->strGrdClasses;
            EXPECT_EQ(Column(grid), (std::vector<std::string>{Cp1251("Классы"), "TQBR"}));
            host->classChoice = "EQBR";
            page.frmIgnoreShortPriceCheckBoard->bBtnClassesAdd->Click();
            Leave(w, grid);
            ASSERT_EQ(w.OptDealer()->IgnoreShortPriceCheckBoard.Count(), 2);
            // The list is kept sorted, so the class added last comes first: EQBR in row 1, TQBR in
            // row 2.
            EXPECT_EQ(w.OptDealer()->IgnoreShortPriceCheckBoard.Strings(0), "EQBR");
            // Overwriting row 1 makes both rows TQBR. The second one is reported, and the model
            // keeps EQBR because a refused list is not taken over.
            grid.SetCells(0, 1, "TQBR");
            ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: TQBR"));
            Leave(w, grid);
            EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
            EXPECT_EQ(w.OptDealer()->IgnoreShortPriceCheckBoard.Strings(0), "EQBR");
            EXPECT_EQ(grid.Row(), 2);
            // The repeat is undone so that the last leave passes without a box.
            grid.SetCells(0, 1, "EQBR");
            Leave(w, grid);
        });
}

TEST_F(LeverageUsePage, TheMarginLendingPageForgetsTheMarginalAndCollateralEdits)
{
    Run("[GENERAL]\r\n[LimitAllowedSecurity]\r\nTQBR=SBER\r\n[AssetSecurities]\r\nTQBR=SBER\r\n",
        [&](TformDealerEditor& w)
        {
            TLeverageUsePage& page = Show(w);
            char key = 'A';
            // The key handler is called directly, and the grid passed as sender decides which pair
            // of lists is marked as changed: the collateral grid marks pair 1, the grid of barred
            // shorts pair 2.
            page.SecurityListKeyPress(page.frmAssetsSecurity->strGrdClasses, key);
            page.SecurityListKeyPress(page.frmRestShortSecurity->strGrdClasses, key);
            EXPECT_TRUE(page.PairChanged(1));
            // Opening the margin lending page resets the marks of pairs 0 and 1, while pair 2
            // keeps its own.
            w.SelectNode(TCreditLagPage::kNode);
            EXPECT_FALSE(page.PairChanged(0));
            EXPECT_FALSE(page.PairChanged(1));
            EXPECT_TRUE(page.PairChanged(2));
        });
}

TEST_F(LeverageUsePage, TheEnglishBuildSaysItsOwnTexts)
{
    SetBuildLanguage(kEnglish);
    vcl::SetTextLanguage(kEnglish);
    Run("[GENERAL]\r\n[IgnoreShortPriceCheckPeriod]\r\nTRADING=\r\n",
        [&](TformDealerEditor& w)
        {
            // The record has a key but no codes, which is the fault reported further down. It is
            // added before Show, so the first fill already puts it in the grid.
            auto record = std::make_unique<TAllowedSecurity>();
            record->classCode = "SBER";
            w.OptDealer()->LimitAllowedSecurityBySecurity.push_back(std::move(record));
            TLeverageUsePage& page = Show(w);
            EXPECT_EQ(page.rGrpShort->Caption(), "Verification of shorts");
            EXPECT_EQ(page.tsRestShort->Caption(), "Shorts not allowed");
            EXPECT_EQ(Column(*page.frmIgnoreShortPriceCheckPeriod->strGrdClasses),
                      (std::vector<std::string>{"Periods", "Open"}));
            EXPECT_EQ(page.frmLimitAllowedSecurityBySec->strGrdClasses->Cells(0, 0), "Security");
            ExpectMessageBox(IDOK, "", "Inadmissible format of closing price deviation");
            Type(w, *page.edtPrevPricePercent, "100.5");
            // The refused deviation is emptied, which is accepted silently; otherwise its check
            // could get in the way of the list's message expected next.
            Type(w, *page.edtPrevPricePercent, "");
            ExpectMessageBox(IDOK, "", "For security SBER was set empty tr. mode list");
            Leave(w, *page.frmLimitAllowedSecurityBySec->strGrdClasses);
            EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
            // As in the test of the list faults, the record goes from the model and the page is
            // refilled, so that closing does not report it again.
            w.OptDealer()->LimitAllowedSecurityBySecurity.clear();
            page.FillLeverageUsePage();
        });
    // The text language outlives the window, so it is put back for the tests that compare Russian
    // texts.
    vcl::SetTextLanguage(kRussian);
}

} // namespace
} // namespace scrivel::testing
