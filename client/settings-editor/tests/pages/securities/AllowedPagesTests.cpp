// The allowed securities, additional client limits and limit correction
// pages in the editor window, on the recording host with the classes
// TQBR, EQBR, SMAL and SPBFUT: their loaders in both variants, the checks
// on leaving their panels and what reaches the saved file.
#include <gtest/gtest.h>

#include "../../window/EditorWindowFixture.h"
#include "PageSteps.h"
#include "dialogs/ClassDialogs.h"
#include "dialogs/Dialogs.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/lists/TagFrames.h"
#include "frames/restrictions/MaxSettleDateByAssetType.h"
#include "pages/limits/AdditionalLimitsPage.h"
#include "pages/limits/LimitCorrectionPage.h"
#include "pages/securities/AllowedSecurityPage.h"
#include "vcl/StdCtrls.h"
#include "win32ui/SystemState.h"

namespace scrivel::testing
{
namespace
{

// The new-class dialog on "all classes".
win32ui::testing::Step ChooseAll()
{
    // A step for ClickModal, which hands it the window of the open dialog. It sets the choice and
    // leaves the dialog open, so a Click("btnOk") step has to follow.
    return [](HWND modal)
    {
        // The cast gives null when another dialog is open, and the assertion then ends the step
        // before the form is used.
        auto* form = dynamic_cast<TformInputNewClassCodeOrAll*>(vcl::TControl::FromHandle(modal));
        ASSERT_NE(form, nullptr);
        form->rGrpClassType->SetItemIndex(0);
    };
}

// Finds a page by its type among the direct children of a sheet. The result is null when the sheet
// is null or holds no such page, so callers assert it before use.
template <class Page>
Page* PageOn(vcl::TTabSheet* sheet)
{
    // The null test comes first in the condition, so ControlCount() is not called on a missing
    // sheet.
    for (int i = 0; sheet != nullptr && i < sheet->ControlCount(); ++i)
        if (auto* page = dynamic_cast<Page*>(sheet->Controls(i)))
            return page;
    return nullptr;
}

// Wraps the steps of a test in page openers: OnPage selects the tree node, finds the page on its
// sheet and passes both window and page to the test's own steps. The three named helpers fix the
// node and the sheet for one page type.
class AllowedPages : public WindowPagesTest
{
protected:
    // One case of a table: its session, then the window gone, so that the
    // next case starts on a fresh one.
    void RunCase(const std::string& file, std::function<void(TformDealerEditor&)> look)
    {
        Run(file, std::move(look));
        DropWindow();
    }

    // The steps on the page of the node: the node selected, the page found
    // on its sheet.
    template <class Page>
    static std::function<void(TformDealerEditor&)> OnPage(int node, vcl::TTabSheet* TformDealerEditor::*sheet,
                                                          std::function<void(TformDealerEditor&, Page*)> look)
    {
        // The captures are by value, because the returned function runs after this call has ended.
        return [node, sheet, look](TformDealerEditor& w)
        {
            w.SelectNode(node);
            auto* page = PageOn<Page>(w.*sheet);
            // A fatal assertion returns from this lambda alone: look is then skipped, while the
            // code after the session still runs.
            ASSERT_NE(page, nullptr);
            look(w, page);
        };
    }
    static std::function<void(TformDealerEditor&)> OnSecurities(
        std::function<void(TformDealerEditor&, TAllowedSecurityPage*)> look)
    {
        // Node 24 is the hard variant of the page. The soft variant, node 32, uses the same sheet,
        // so tests of it select that node themselves.
        return OnPage<TAllowedSecurityPage>(24, &TformDealerEditor::tabAllowedSecurity, std::move(look));
    }
    static std::function<void(TformDealerEditor&)> OnLimits(
        std::function<void(TformDealerEditor&, TAdditionalLimitsPage*)> look)
    {
        return OnPage<TAdditionalLimitsPage>(15, &TformDealerEditor::tabClientAddLimit, std::move(look));
    }
    static std::function<void(TformDealerEditor&)> OnLimitCorrection(
        std::function<void(TformDealerEditor&, TLimitCorrectionPage*)> look)
    {
        return OnPage<TLimitCorrectionPage>(20, &TformDealerEditor::tabLimitCorrection, std::move(look));
    }
};

TEST_F(AllowedPages, TheSoftNodeHidesTheHardPanelsAndMovesTheProhibitedSecuritiesUp)
{
    // The two sections hold different securities, so the first cell of the grid tells which
    // variant is loaded: SBER for the hard one, GAZP for the soft one.
    Run("[GENERAL]\r\nCheckSoftRestrictions=1\r\n"
        "[SecurityRestricted]\r\nSBER=<ALL>\r\n[Soft_SecurityRestricted]\r\nGAZP=TQBR\r\n",
        [](TformDealerEditor& w)
        {
            w.SelectNode(24);
            auto* page = PageOn<TAllowedSecurityPage>(w.tabAllowedSecurity);
            ASSERT_NE(page, nullptr);
            // Taken before the soft node is selected, since that moves the panel; the last part of
            // the test compares with it.
            const int designTop = page->pnlSecurityRestricted->Top();
            EXPECT_TRUE(page->tsASSByClass->TabVisible());
            EXPECT_TRUE(page->pnlRestrictOptionOrders->Visible());
            EXPECT_TRUE(page->pnlAllowedISINPrefix->Visible());
            EXPECT_TRUE(page->frmMaxSettleDateByAssetTypeGlobal->Visible());
            EXPECT_EQ(page->frmSecurityRestricted->strGrdClasses->Cells(0, 1), "SBER");

            w.SelectNode(32);
            // Mode 1 is the soft variant, the same index that picks the soft list in
            // SecurityRestricted.Ref.
            EXPECT_EQ(w.AllowedSecuritySoftMode(), 1);
            EXPECT_EQ(w.pageOptions->ActivePage(), w.tabAllowedSecurity);
            EXPECT_FALSE(page->tsASSByClass->TabVisible());
            // The sheet by classes is hidden on this node, so the sheet by securities has to be
            // the active one.
            EXPECT_EQ(page->pcASSecurities->ActivePage(), page->tsASSBySecurities);
            EXPECT_FALSE(page->pnlRestrictOptionOrders->Visible());
            EXPECT_FALSE(page->pnlAllowedISINPrefix->Visible());
            EXPECT_FALSE(page->frmMaxSettleDateByAssetTypeGlobal->Visible());
            EXPECT_TRUE(page->pnlSecurityRestricted->Visible());
            // The panel takes the place of the hidden option orders panel, so no gap is left above
            // it.
            EXPECT_EQ(page->pnlSecurityRestricted->Top(), page->pnlRestrictOptionOrders->Top());
            EXPECT_EQ(page->frmSecurityRestricted->strGrdClasses->Cells(0, 1), "GAZP");

            // Back on the hard node everything is where it was designed.
            w.SelectNode(24);
            EXPECT_TRUE(page->tsASSByClass->TabVisible());
            EXPECT_EQ(page->pnlSecurityRestricted->Top(), designTop);
            EXPECT_EQ(page->frmSecurityRestricted->strGrdClasses->Cells(0, 1), "SBER");
        });
}

// Puts the codes of a case into the list behind the panel, shows them, moves the focus out and
// looks at the message and at where the user ends up.
TEST_F(AllowedPages, TheClassPanelsCheckTheirClassesWhenLeft)
{
    struct Case
    {
        const char* name;
        // Names the frame under test and also decides below which list of the dealer gets the
        // records.
        TfrmClassesWithSecurs* TAllowedSecurityPage::*frame;
        vcl::TPanel* TAllowedSecurityPage::*panel;
        std::vector<const char*> codes;
        // Null when the panel is expected to be left without a message.
        const char* message;
    };
    // The same <ALL> is refused among the allowed classes and accepted among those restricted for
    // opening. In the refused cases the bad code stands last, which the row check below relies on.
    const Case cases[] = {
        {"all refused for the allowed classes",
         &TAllowedSecurityPage::frmAllowedSecur,
         &TAllowedSecurityPage::pnlAllowedSecur,
         {"TQBR", "<ALL>"},
         "Указанного класса не существует: <ALL>"},
        {"all accepted for opening",
         &TAllowedSecurityPage::frmRestrictOpenSecur,
         &TAllowedSecurityPage::pnlRestrictOpenSecur,
         {"<ALL>", "EQBR"},
         nullptr},
        {"an unknown class",
         &TAllowedSecurityPage::frmRestrictOpenSecur,
         &TAllowedSecurityPage::pnlRestrictOpenSecur,
         {"XXXX"},
         "Указанного класса не существует: XXXX"},
        {"a repeated class",
         &TAllowedSecurityPage::frmAllowedSecur,
         &TAllowedSecurityPage::pnlAllowedSecur,
         {"SMAL", "SMAL"},
         "Повторение значения: SMAL"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RunCase("[GENERAL]\r\n",
                OnSecurities(
                    [&](TformDealerEditor& w, TAllowedSecurityPage* page)
                    {
                        // The list has to match the frame: the allowed classes for
                        // frmAllowedSecur, the opening restrictions for the other frame in the
                        // table.
                        TOwnedList<TAllowedSecurity>& list = c.frame == &TAllowedSecurityPage::frmAllowedSecur
                                                                 ? w.OptDealer()->AllowedSecurity
                                                                 : w.OptDealer()->RestrictOpenSecurity;
                        for (const char* code : c.codes)
                        {
                            auto record = std::make_unique<TAllowedSecurity>();
                            record->classCode = code;
                            list.push_back(std::move(record));
                        }
                        // The records went straight into the list, so the node is selected again
                        // to bring them into the grid before it is left.
                        w.SelectNode(24);
                        vcl::TStringGrid& grid = *(page->*c.frame)->strGrdClasses;
                        if (c.message != nullptr)
                            ExpectMessageBox(IDOK, "", Cp1251(c.message));
                        Leave(w, grid);
                        // Zero means that the queued answer was used, so the message did come up.
                        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
                        if (c.message != nullptr)
                        {
                            // The user is put back on the offending row, its
                            // editor open, with the page's node selected.
                            EXPECT_TRUE(grid.EditorMode());
                            // The heading is row 0, so the last code is in the row equal to the
                            // number of codes: <ALL> after TQBR is in row 2, XXXX alone in row 1,
                            // and of two SMAL the second is marked.
                            EXPECT_EQ(grid.Row(), static_cast<int>(c.codes.size()));
                            // An open cell editor is a window of its own and may hold the focus in
                            // place of the grid, so either of the two will do.
                            EXPECT_TRUE(grid.Focused() ||
                                        (grid.InplaceEditor() != nullptr && grid.InplaceEditor()->Focused()));
                            EXPECT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), 24);
                        }
                        // A check only reports: the list holds what was there.
                        EXPECT_EQ(list.size(), c.codes.size());
                        // Clears the refused rows from the list and then from the page, so that
                        // they are not checked again while the session closes.
                        list.clear();
                        page->FillAllowedSecurityPage(0);
                    }));
    }
}

// The second time round, the dialog's choice is already in the list. No record is added and the
// selection goes to the existing row.
TEST_F(AllowedPages, AllAddedTwiceForOpeningSelectsTheRowItHas)
{
    Run("[GENERAL]\r\n[RestrictOpenSecurity]\r\nTQBR=SBER\r\n",
        OnSecurities(
            [&](TformDealerEditor& w, TAllowedSecurityPage* page)
            {
                vcl::TStringGrid& grid = *page->frmRestrictOpenSecur->strGrdClasses;
                for (int time = 0; time < 2; ++time)
                    ClickModal(*page->frmRestrictOpenSecur->bBtnClassAdd, {ChooseAll(), Click("btnOk")});
                // TQBR from the file and one <ALL>; a second <ALL> would make it three.
                EXPECT_EQ(w.OptDealer()->RestrictOpenSecurity.size(), 2u);
                EXPECT_EQ(Column(grid), (std::vector<std::string>{Cp1251("Класс"), "TQBR", "<ALL>"}));
                // Row 0 is the heading and TQBR is row 1, so row 2 is the <ALL> added the first
                // time.
                EXPECT_EQ(grid.Row(), 2);
            }));
}

// Covers two rules of the restricted panel: two records for one class clash when their accounts
// overlap, and the time boxes turn text into a fraction of a day and back.
TEST_F(AllowedPages, RestrictionTimesAndOverlaps)
{
    Run("[GENERAL]\r\n",
        OnSecurities(
            [&](TformDealerEditor& w, TAllowedSecurityPage* page)
            {
                TOwnedList<TAllowedSecurity>& list = w.OptDealer()->RestrictSecurity;
                // Class, securities and times are the same for both records, so the accounts alone
                // decide whether they clash.
                auto add = [&](const char* accounts)
                {
                    auto record = std::make_unique<TAllowedSecurity>();
                    record->classCode = "TQBR";
                    record->list = "<ALL>";
                    record->trdAcc = accounts;
                    record->timeTo = 23.0 / 24 + 59.0 / 1440;
                    list.push_back(std::move(record));
                };
                struct Case
                {
                    const char* first;
                    const char* second;
                    bool clash;
                };
                // "A, B" and "B, C" have the account B in common, so the two records restrict TQBR
                // twice for it and the message names the class.
                for (const Case& c : {Case{"A, B", "B, C", true}, Case{"A", "", false}, Case{"", "", true}})
                {
                    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
                    list.clear();
                    add(c.first);
                    add(c.second);
                    w.SelectNode(24);
                    // An answer is queued just for a clash. The pending count after Leave shows
                    // that it was used.
                    if (c.clash)
                        ExpectMessageBox(IDOK, "", Cp1251("Дублирование ограничений для: TQBR"));
                    Leave(w, *page->frmRestrictSecurity->strGrdClasses);
                    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
                    list.clear();
                    page->FillAllowedSecurityPage(0);
                }
                // Blank times cover the day and show blank again; a bad time
                // is refused and nothing stored.
                list.clear();
                add("");
                w.SelectNode(24);
                vcl::TStringGrid& grid = *page->frmRestrictSecurity->strGrdClasses;
                // The time boxes belong to the selected record, so row 1 is selected before they
                // are read or typed into.
                grid.FocusCell(0, 1);
                EXPECT_EQ(page->edtRestrictSecurityFromTime->Text(), "");
                page->edtRestrictSecurityFromTime->SetText("10:00");
                Leave(w, *page->edtRestrictSecurityFromTime);
                // 10:00 is stored as 10/24, about 0.4167, hence the comparison with a tolerance.
                EXPECT_NEAR(list[0]->timeFrom, 10.0 / 24, 1e-9);
                page->edtRestrictSecurityToTime->SetText("25:00");
                ExpectMessageBox(IDOK, "", Cp1251("Указано недопустимое время!"));
                Leave(w, *page->edtRestrictSecurityToTime);
                // 25:00 is past the end of a day, so the record keeps the 23:59 it was created
                // with.
                EXPECT_NEAR(list[0]->timeTo, 23.0 / 24 + 59.0 / 1440, 1e-9);
                page->edtRestrictSecurityFromTime->SetText("");
                page->edtRestrictSecurityToTime->SetText("");
                Leave(w, *page->edtRestrictSecurityFromTime);
                Leave(w, *page->edtRestrictSecurityToTime);
                // The 10:00 stored above goes back to 0, the start of the day, and the end to
                // 23:59.
                EXPECT_NEAR(list[0]->timeFrom, 0, 1e-9);
                EXPECT_NEAR(list[0]->timeTo, 23.0 / 24 + 59.0 / 1440, 1e-9);
                // Selects the node again so that the boxes are filled from the stored 0 and 23:59
                // and do not just keep the text typed above.
                w.SelectNode(24);
                grid.FocusCell(0, 1);
                EXPECT_EQ(page->edtRestrictSecurityFromTime->Text(), "");
                EXPECT_EQ(page->edtRestrictSecurityToTime->Text(), "");
            }));
}

// Starts each case with OLD in the settings, types a value and leaves the box: a valid value
// replaces OLD, a refused one leaves it.
TEST_F(AllowedPages, IsinCodesAreStoredOnlyWhenValid)
{
    struct Case
    {
        const char* typed;
        bool stored;
        const char* value;
        // Whether the check box that goes with the prefix can be used after the edit.
        bool boxEnabled;
    };
    // A star is accepted at the end of the prefix, as in RU000A*, but not in the middle, as in
    // RU*00A.
    const Case cases[] = {
        {"RU000A*", true, "RU000A*", true},
        {"RU*00A", false, "OLD", true},
        {"RU0000000000A", false, "OLD", true},
        {"", true, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        RunCase("[GENERAL]\r\nAllowedISINPrefix=OLD\r\n",
                OnSecurities(
                    [&](TformDealerEditor& w, TAllowedSecurityPage* page)
                    {
                        // The prefix box is on the sheet by securities, so that sheet is made
                        // active before the box is used.
                        page->pcASSecurities->SetActivePage(page->tsASSBySecurities);
                        page->edtAllowedISINPrefix->SetText(c.typed);
                        if (!c.stored)
                            ExpectMessageBox(IDOK, "", "");
                        // Moving the focus away is what triggers the check and the storing;
                        // SetText alone is not relied on.
                        Leave(w, *page->edtAllowedISINPrefix);
                        EXPECT_EQ(w.OptDealer()->AllowedISINPrefix, c.value);
                        EXPECT_EQ(page->cBoxAllowPosClosingForInvalidISINPrefix->Enabled(), c.boxEnabled);
                        // Replaces a refused text such as RU*00A, which would otherwise still be
                        // in the box when the window goes.
                        page->edtAllowedISINPrefix->SetText("");
                    }));
    }
}

// Adds the base asset SI twice through its dialog, then leaves the grid, after which the row is
// expected in the dealer's list and, once saved, in the file.
TEST_F(AllowedPages, OptionOrderRestrictionsAreTakenWhenTheirPanelIsLeft)
{
    const std::string saved =
        Saved("[GENERAL]\r\n",
              OnSecurities(
                  [&](TformDealerEditor& w, TAllowedSecurityPage* page)
                  {
                      page->pcASSecurities->SetActivePage(page->tsASSBySecurities);
                      vcl::TStringGrid& grid = *page->strGrdRestrictOptionOrders;
                      for (int time = 0; time < 2; ++time)
                      {
                          // The second SI is a repeat. Its message comes up while ClickModal is
                          // still running, so the answer has to be queued before the call.
                          if (time == 1)
                              ExpectMessageBox(IDOK, "", Cp1251("Актив с кодом SI уже существует!"));
                          ClickModal(*page->bBtnRestrictOptionOrdersAdd, {TypeInto("edtValue", "SI"), Click("btnOk")});
                      }
                      // The heading and one SI row: the repeat added nothing.
                      EXPECT_EQ(grid.RowCount(), 2);
                      Leave(w, grid);
                      // Fatal, because the first record is dereferenced right after it.
                      ASSERT_EQ(w.OptDealer()->RestrictOptionOrders.size(), 1u);
                      const TRestrictOptionOrders& r = *w.OptDealer()->RestrictOptionOrders[0];
                      // The dialog asks for the code alone. The numbers not given are held as -1,
                      // and a -1 shows as a blank cell, not as "-1".
                      EXPECT_EQ(r.limitDate, -1);
                      EXPECT_EQ(r.strikeDeviation, -1);
                      EXPECT_EQ(r.firstTerm, -1);
                      EXPECT_EQ(r.secondTerm, -1);
                      EXPECT_EQ(grid.Cells(2, 1), "");
                      EXPECT_EQ(grid.Cells(3, 1), "");
                  }));
    // A record with none of its numbers set still gets its section written.
    EXPECT_NE(saved.find("[RestrictOptionOrders]"), std::string::npos);
}

// Shows that leaving the panel takes all of the rows or none: a repeat keeps the old list and the
// typed rows, and once the repeat is mended the whole list is replaced.
TEST_F(AllowedPages, ARepeatedBaseAssetKeepsTheRowsAsTyped)
{
    Run("[GENERAL]\r\n[RestrictOptionOrders]\r\nRI=,,1,\r\n",
        OnSecurities(
            [&](TformDealerEditor& w, TAllowedSecurityPage* page)
            {
                page->pcASSecurities->SetActivePage(page->tsASSBySecurities);
                vcl::TStringGrid& grid = *page->strGrdRestrictOptionOrders;
                // Three rows are the heading and two to type into. The grid is written directly,
                // so the dealer's list still holds just RI from the file.
                grid.SetRowCount(3);
                grid.SetFixedRows(1);
                for (int row : {1, 2})
                {
                    grid.SetCells(0, row, "SI");
                    // Column 3 is the shortest term to expiry, stored as firstTerm. The different
                    // values 5 and 7 show later which row is which.
                    grid.SetCells(3, row, row == 1 ? "5" : "7");
                }
                ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: SI"));
                Leave(w, grid);
                EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
                // Nothing taken, and the typed rows are still there to mend.
                ASSERT_EQ(w.OptDealer()->RestrictOptionOrders.size(), 1u);
                EXPECT_EQ(AnsiString(w.OptDealer()->RestrictOptionOrders[0]->code.c_str()), "RI");
                EXPECT_EQ(Column(grid, 3),
                          (std::vector<std::string>{Cp1251("Минимальный срок до экспирации"), "5", "7"}));
                // The second row of the repeated pair is the one opened for editing.
                EXPECT_EQ(grid.Row(), 2);
                EXPECT_EQ(grid.Col(), 1);
                EXPECT_TRUE(grid.EditorMode());
                // Renaming the second SI to BR ends the repeat, so this time leaving the panel
                // raises no message.
                grid.SetCells(0, 2, "BR");
                Leave(w, grid);
                // SI with 5 and BR with 7 have replaced RI, so the record at index 1 is BR and its
                // firstTerm is 7.
                ASSERT_EQ(w.OptDealer()->RestrictOptionOrders.size(), 2u);
                EXPECT_EQ(w.OptDealer()->RestrictOptionOrders[1]->firstTerm, 7);
            }));
}

// A security may stand once for each side. The records are put into the list by hand, and leaving
// the grid must then report a repeated side or a record without classes.
TEST_F(AllowedPages, ProhibitedSecuritiesCheckSideAndClasses)
{
    struct Case
    {
        const char* name;
        const char* section; // empty: one record without classes
        const char* message;
    };
    const Case cases[] = {
        {"two sides", "SBER_B=TQBR\r\nSBER_S=TQBR\r\n", nullptr},
        {"one side twice", "SBER_B=TQBR\r\nSBER_B=EQBR\r\n", "Повторение значения: SBER"},
        {"no classes", "", "Для инструмента SBER установлен пустой список классов"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RunCase(std::string("[GENERAL]\r\n"),
                [&](TformDealerEditor& w)
                {
                    // Index 0 is the hard variant's list, the one shown on node 24; index 1 is the
                    // soft one.
                    TSideTermList& list = *w.OptDealer()->SecurityRestricted.Ref(0, nullptr);
                    list.clear();
                    const bool twice = c.message != nullptr;
                    const bool noClasses = std::string(c.section).empty();
                    // Gives B and S for the accepted case and B twice for the repeat.
                    for (char side : {'B', twice ? 'B' : 'S'})
                    {
                        auto record = std::make_unique<TSecuritySideTermAndClassCodes>();
                        record->security = "SBER";
                        record->side = static_cast<std::uint8_t>(side);
                        record->term = -1;
                        record->classes = noClasses ? "" : "TQBR";
                        list.push_back(std::move(record));
                        // Stops after one record, since a second B would be a repeat as well and
                        // could bring up the other message.
                        if (noClasses)
                            break;
                    }
                    w.SelectNode(24);
                    auto* page = PageOn<TAllowedSecurityPage>(w.tabAllowedSecurity);
                    ASSERT_NE(page, nullptr);
                    // The grid is on the sheet by securities, which has to be active for the grid
                    // to be entered and left.
                    page->pcASSecurities->SetActivePage(page->tsASSBySecurities);
                    if (c.message != nullptr)
                        ExpectMessageBox(IDOK, "", Cp1251(c.message));
                    Leave(w, *page->frmSecurityRestricted->strGrdClasses);
                    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
                    // The faulty records are removed and the page refilled, so that they raise no
                    // second message as the session ends.
                    list.clear();
                    page->FillAllowedSecurityPage(0);
                });
    }
}

// Starts from a file that names none of the three settings, changes one of them and looks for all
// three names in the saved text.
TEST_F(AllowedPages, LimitCorrectionBoxesShowTheirDefaultsAndWriteOnlyChanges)
{
    const std::string saved = Saved("[GENERAL]\r\n", OnLimitCorrection(
                                                         [&](TformDealerEditor& w, TLimitCorrectionPage* page)
                                                         {
                                                             EXPECT_TRUE(page->cBoxCreateEmptyMoneyLimit->Checked());
                                                             EXPECT_TRUE(page->cBoxCreateEmptyDepoLimit->Checked());
                                                             EXPECT_FALSE(page->cBoxCheckLimitCorrection->Checked());
                                                             page->cBoxCreateEmptyMoneyLimit->SetChecked(false);
                                                             // The value is stored as soon as the box changes,
                                                             // without the page being left.
                                                             EXPECT_FALSE(w.OptDealer()->CreateEmptyMoneyLimit);
                                                         }));
    // The box that differs from its default is written as 0; the two left alone must not appear in
    // the file, not even with their default values.
    EXPECT_NE(saved.find("CreateEmptyMoneyLimit=0"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("CreateEmptyDepoLimit"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("CheckLimitCorrection"), std::string::npos) << saved;
}

// Tries the rule on MarketMarginDebtFault directly, then checks on the page that a refused text
// does not reach the list.
TEST_F(AllowedPages, MarketMarginDebtValuesFollowTheirRule)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // The limits are 4 characters for the first parameter and 12 for the other two: ABCD passes,
    // ABCDE does not. A parameter of nothing but spaces, as in "A, ", counts as empty.
    const Case cases[] = {
        {"ABCD, B, C", ""},
        {"ABCDE,B,C", "Первый параметр не может быть больше 4 символов"},
        {",B", "Первый и второй параметры не могут быть пустыми"},
        {"A, ", "Первый и второй параметры не могут быть пустыми"},
        {"A,B,CCCCCCCCCCCCC", "Второй и третий параметры не могут быть больше 12 символов"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MarketMarginDebtFault(c.text), Cp1251(c.message));
    }
    // On the page the old values stay.
    Run("[GENERAL]\r\n[AddMarketMarginalZadolg]\r\nMM=X, Y\r\n",
        OnLimits(
            [&](TformDealerEditor& w, TAdditionalLimitsPage* page)
            {
                page->pcAddLimits->SetActivePage(page->tsAddMarketMarginalZadolg);
                ASSERT_EQ(w.OptDealer()->AddMarketMarginalZadolg.size(), 1u);
                EXPECT_EQ(page->memAddMarketMarginalZadolg->Text(), "X, Y");
                // The memo has to hold the focus first, so that moving to the tree below is an
                // exit from it and starts the check.
                page->memAddMarketMarginalZadolg->SetFocus();
                page->memAddMarketMarginalZadolg->SetText(",B");
                ExpectMessageBox(IDOK, "", Cp1251("Первый и второй параметры не могут быть пустыми"));
                w.treeOptions->SetFocus();
                // Lets the messages queued by the focus change run before the list is looked at.
                win32ui::testing::PumpMessages();
                // The list still holds the two values from the file. CommaText joins them without
                // a space, while the memo shows "X, Y".
                EXPECT_EQ(w.OptDealer()->AddMarketMarginalZadolg[0]->list.CommaText(), "X,Y");
                // Puts a valid text back, so that the refused ",B" is not checked again when the
                // window closes.
                page->memAddMarketMarginalZadolg->SetText("X, Y");
            }));
}

// Goes through several panels of the limits page in one session. The steps build on each other, so
// each fault made on purpose is undone before the next step.
TEST_F(AllowedPages, KeyPanelsTakeTagsMergeAndReportRepeats)
{
    Run("[GENERAL]\r\n", OnLimits(
                             [&](TformDealerEditor& w, TAdditionalLimitsPage* page)
                             {
                                 // A tag typed in lower case is stored upper case.
                                 ClickModal(*page->bBtnAddLimitBoardsAdd, {TypeInto("edtValue", "ab"), Click("btnOk")});
                                 ASSERT_EQ(w.OptDealer()->AddLimitBoards.size(), 1u);
                                 EXPECT_EQ(w.OptDealer()->AddLimitBoards[0]->code, "AB");
                                 // A repeated key is reported with the page's node.
                                 auto tag = std::make_unique<TCodeList>();
                                 tag->code = "AB";
                                 // The repeat is put straight into the list and the page refilled
                                 // to show it in the grid.
                                 w.OptDealer()->AddLimitBoards.push_back(std::move(tag));
                                 page->FillAdditionalLimitsPage();
                                 ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: AB"));
                                 Leave(w, *page->strGrdAddLimitBoards);
                                 EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
                                 EXPECT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), 15);
                                 // Takes the second AB out again and refills the page, or it would
                                 // be reported once more when the grid is next left.
                                 w.OptDealer()->AddLimitBoards.pop_back();
                                 page->FillAdditionalLimitsPage();
                                 // The liabilities accounts of one tag become one row.
                                 auto& merged = w.OptDealer()->AddLockedTrdAcc;
                                 // Both records have the tag T1 and share X2. Leaving the grid
                                 // joins them into one record with X1,X2,X3, where X2 stands once.
                                 for (const char* values : {"X1,X2", "X2,X3"})
                                 {
                                     auto record = std::make_unique<TCodeList>();
                                     record->code = "T1";
                                     record->list.SetCommaText(values);
                                     merged.push_back(std::move(record));
                                 }
                                 // Selected again so that the two records added to the list are
                                 // shown before their grid is left.
                                 w.SelectNode(15);
                                 page->pcAddLimits->SetActivePage(page->tsLiabilitiesAccounts);
                                 Leave(w, *page->strGrdLiabilitiesAccounts);
                                 ASSERT_EQ(merged.size(), 1u);
                                 EXPECT_EQ(merged[0]->list.CommaText(), "X1,X2,X3");
                                 // The total balance is stored at the click; ";" reaches no cell.
                                 page->cBoxAZBUseTotalBalance->SetChecked(true);
                                 EXPECT_TRUE(w.OptDealer()->UseTotalBalance);
                                 // The handler takes the key by reference and sets it to 0 to
                                 // swallow it, so a 0 afterwards means that the character is
                                 // dropped.
                                 char key = ';';
                                 page->strTicketsKeyPress(page->frmAddCommonSecTrdAcc->strTickets, key);
                                 EXPECT_EQ(key, 0);
                                 key = ';';
                                 page->KeyGridKeyPress(page->strGrdAddLimitBoards, key);
                                 EXPECT_EQ(key, 0);
                             }));
}

// Fills the tickers grid with the rows of a case and leaves it. Good rows replace the OLD record
// from the file, sorted; bad ones leave OLD as the whole list.
TEST_F(AllowedPages, CommonTickersAreTakenSortedOrRefused)
{
    struct Case
    {
        const char* name;
        // One grid row: the instrument, its account and the ticker.
        std::vector<std::array<const char*, 3>> rows;
        // Here it just tells a refusal from an acceptance: the loop tests it for null and does not
        // compare its text.
        const char* message;
        std::vector<std::string> instruments;
    };
    // In the second case GAZP is the ticker of the first row and the instrument of the second,
    // which is refused as a repeat. In the third the ticker is longer than allowed. The sorted
    // case puts GAZP before both SBER rows.
    const Case cases[] = {
        {"sorted",
         {{"SBER", "A2", "T1"}, {"GAZP", "A1", "T2"}, {"SBER", "A1", "T3"}},
         nullptr,
         {"GAZP", "SBER", "SBER"}},
        {"an instrument that is a ticker",
         {{"SBER", "A1", "GAZP"}, {"GAZP", "A1", "T2"}},
         "Повторение значения: ",
         {"OLD"}},
        {"a long ticker", {{"SBER", "A1", "T1234567890123"}}, "Слишком длинная строка: T1234567890123", {"OLD"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RunCase("[GENERAL]\r\n[AddCommonSecTrdacc]\r\nOLD,A=T\r\n",
                OnLimits(
                    [&](TformDealerEditor& w, TAdditionalLimitsPage* page)
                    {
                        page->pcAddLimitFrames->SetActivePage(page->tsAddCommonSecTrdAcc);
                        vcl::TStringGrid& grid = *page->frmAddCommonSecTrdAcc->strTickets;
                        // One more than the rows of the case, for the heading; the data then goes
                        // into rows 1 and up.
                        grid.SetRowCount(static_cast<int>(c.rows.size()) + 1);
                        grid.SetFixedRows(1);
                        for (std::size_t r = 0; r < c.rows.size(); ++r)
                            for (int col = 0; col < 3; ++col)
                                grid.SetCells(col, static_cast<int>(r) + 1, c.rows[r][col]);
                        if (c.message != nullptr)
                            ExpectMessageBox(IDOK, "", "");
                        Leave(w, grid);
                        std::vector<std::string> instruments;
                        for (const auto& record : w.OptDealer()->AddCommonSecTrdacc)
                            instruments.push_back(record->first);
                        EXPECT_EQ(instruments, c.instruments);
                        if (c.message == nullptr)
                        {
                            EXPECT_EQ(grid.Cells(1, 2), "A1");
                        }
                        // Refills the grid from the list, which discards refused rows before the
                        // session ends.
                        page->FillAdditionalLimitsPage();
                    }));
    }
}

// Calls the key handler directly and checks its three effects: the key kept or set to 0, a beep
// for a refused key, and the panel marked as changed.
TEST_F(AllowedPages, ClassGridsTakeLettersAndDigitsOnly)
{
    Run("[GENERAL]\r\n[AllowedSecurity]\r\nTQBR=SBER\r\n",
        OnSecurities(
            [&](TformDealerEditor&, TAllowedSecurityPage* page)
            {
                struct Case
                {
                    char key;
                    bool taken;
                    // Whether the key marks the panel as changed, which is not the same as being
                    // taken: the key 8, Backspace, is taken but sets no mark.
                    bool marks;
                };
                for (const Case& c : {Case{'-', false, false}, Case{';', false, false}, Case{'q', true, true},
                                      Case{'7', true, true}, Case{8, true, false}})
                {
                    SCOPED_TRACE(std::string(1, c.key));
                    // Refilling clears the mark of the case before. Without it the mark set by '7'
                    // would still stand when Backspace is expected to set none.
                    page->FillAllowedSecurityPage(0);
                    win32ui::ClearBeepLog();
                    char key = c.key;
                    // The handler changes its argument, so it gets a copy and c.key stays as it
                    // was for the trace.
                    page->ClassGridKeyPress(page->frmAllowedSecur->strGrdClasses, key);
                    EXPECT_EQ(key != 0, c.taken);
                    EXPECT_EQ(win32ui::BeepLog().size(), c.taken ? 0u : 1u);
                    EXPECT_EQ(page->ClassPanelChanged(0), c.marks);
                }
                page->FillAllowedSecurityPage(0);
            }));
}

// Edits the memo on the soft node and checks both lists and both sections of the file, so that a
// write into the wrong variant would show.
TEST_F(AllowedPages, TheSoftVariantEditsOnlyTheSoftProhibitedSecurities)
{
    const std::string saved =
        Saved("[GENERAL]\r\nCheckSoftRestrictions=1\r\n[SecurityRestricted]\r\nSBER=TQBR\r\n"
              "[Soft_SecurityRestricted]\r\nGAZP=TQBR\r\n",
              [&](TformDealerEditor& w)
              {
                  w.SelectNode(32);
                  auto* page = PageOn<TAllowedSecurityPage>(w.tabAllowedSecurity);
                  ASSERT_NE(page, nullptr);
                  TClassesMemoFrame& frame = *page->frmSecurityRestricted;
                  frame.strGrdClasses->FocusCell(0, 1);
                  // The memo is entered, changed and left for the tree; leaving it is what stores
                  // the text in the selected record.
                  frame.memSecurs->SetFocus();
                  frame.memSecurs->SetText("SMAL, EQBR");
                  w.treeOptions->SetFocus();
                  win32ui::testing::PumpMessages();
                  // Typed as "SMAL, EQBR", the classes are stored in sorted order.
                  EXPECT_EQ(w.OptDealer()->SecurityRestricted.Ref(1, nullptr)->at(0)->classes, "EQBR, SMAL");
                  EXPECT_EQ(w.OptDealer()->SecurityRestricted.Ref(0, nullptr)->at(0)->classes, "TQBR");
              });
    EXPECT_NE(saved.find("[Soft_SecurityRestricted]\r\nGAZP=EQBR, SMAL"), std::string::npos) << saved;
    // The bracket right before the name keeps this search from matching inside
    // [Soft_SecurityRestricted].
    EXPECT_NE(saved.find("[SecurityRestricted]\r\nSBER=TQBR"), std::string::npos) << saved;
}

// Adds one key through each of three Add buttons and compares the stored code with the typed one,
// since the dialog changes the text according to the kind of key.
TEST_F(AllowedPages, NewKeysAreAskedByTheirKind)
{
    struct Case
    {
        const char* name;
        // Together with the list below it ties a case to its button and to the dealer's list that
        // the button must fill.
        vcl::TBitBtn* TAdditionalLimitsPage::*add;
        TOwnedList<TCodeList> TOptDealer::*list;
        const char* typed;
        const char* stored;
    };
    // "abcde" is both upper-cased and cut to four characters, giving ABCD. In the account "A/B1"
    // the slash is dropped and the rest kept.
    const Case cases[] = {
        {"a tag upper-cased, four characters at most", &TAdditionalLimitsPage::bBtnAddREPOBoardsAdd,
         &TOptDealer::AddREPOBoards, "abcde", "ABCD"},
        {"an account without the delimiter", &TAdditionalLimitsPage::bBtnAddLimitTrdaccAdd, &TOptDealer::AddLimitTrdacc,
         "A/B1", "AB1"},
        {"a four-character tag", &TAdditionalLimitsPage::bBtnNonMarginTrdAccAdd, &TOptDealer::NonMarginTrdAcc, "n1",
         "N1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RunCase("[GENERAL]\r\n", OnLimits(
                                     [&](TformDealerEditor& w, TAdditionalLimitsPage* page)
                                     {
                                         ClickModal(*(page->*c.add), {TypeInto("edtValue", c.typed), Click("btnOk")});
                                         const TOwnedList<TCodeList>& list = w.OptDealer()->*c.list;
                                         ASSERT_EQ(list.size(), 1u);
                                         EXPECT_EQ(list[0]->code, c.stored);
                                     }));
    }
}

// Repeats a few checks with the English texts: the debt rule's messages, a tab caption, a grid
// heading and the message for a repeated base asset.
TEST_F(AllowedPages, TheEnglishBuildSaysItsOwnTexts)
{
    // Both languages are set before the session starts, so that the window is built with the
    // English captions.
    SetBuildLanguage(kEnglish);
    vcl::SetTextLanguage(kEnglish);
    EXPECT_EQ(MarketMarginDebtFault("ABCDE,B"), "The first parameter cannot be more than 4 characters");
    EXPECT_EQ(MarketMarginDebtFault(",B"), "The first and second parameter cannot be empty");
    EXPECT_EQ(MarketMarginDebtFault("A,B,CCCCCCCCCCCCC"),
              "The second and third parameter cannot be more than 12 characters");
    Run("[GENERAL]\r\n",
        OnSecurities(
            [&](TformDealerEditor& w, TAllowedSecurityPage* page)
            {
                EXPECT_EQ(page->tsASSByClass->Caption(), "By classes");
                EXPECT_EQ(page->strGrdRestrictOptionOrders->Cells(0, 0), "Base active");
                page->pcASSecurities->SetActivePage(page->tsASSBySecurities);
                auto record = std::make_unique<TRestrictOptionOrders>();
                record->code = "SI";
                // The record goes straight into the list. Selecting the node again shows it in the
                // grid, and adding SI through the dialog is then a repeat.
                w.OptDealer()->RestrictOptionOrders.push_back(std::move(record));
                w.SelectNode(24);
                ExpectMessageBox(IDOK, "", "Active with code SI is already existed!");
                ClickModal(*page->bBtnRestrictOptionOrdersAdd, {TypeInto("edtValue", "SI"), Click("btnOk")});
                // The heading and the one SI row; the refused repeat added none.
                EXPECT_EQ(page->strGrdRestrictOptionOrders->RowCount(), 2);
            }));
    // Set back to Russian, as the text language is not tied to this test's window and the other
    // tests here expect Russian texts.
    vcl::SetTextLanguage(kRussian);
}

// Follows the changed mark of the class panel: while it is set, one move to another row is
// refused, and the memo must go on showing the row that is really selected.
TEST_F(AllowedPages, TheMoveAfterAnEditIsRefusedOnceAndTheMemoStaysOnItsRow)
{
    Run("[GENERAL]\r\n[AllowedSecurity]\r\nEQBR=GAZP\r\nTQBR=SBER\r\n",
        OnSecurities(
            [&](TformDealerEditor& w, TAllowedSecurityPage* page)
            {
                vcl::TStringGrid& grid = *page->frmAllowedSecur->strGrdClasses;
                vcl::TMemo& memo = *page->frmAllowedSecur->memSecurs;
                ASSERT_EQ(grid.Row(), 1);
                EXPECT_EQ(memo.Text(), "GAZP");
                char key = 'x';
                // A letter typed in the grid marks the panel as changed, so the move on the next
                // line returns false and both row and memo stay on EQBR.
                page->ClassGridKeyPress(&grid, key);
                EXPECT_FALSE(grid.FocusCell(0, 2));
                EXPECT_EQ(grid.Row(), 1);
                EXPECT_EQ(memo.Text(), "GAZP");
                // The memo's exit writes the row still selected.
                memo.SetFocus();
                memo.SetText("LKOH, GAZP");
                grid.SetFocus();
                win32ui::testing::PumpMessages();
                // The text goes to EQBR's record, in sorted order. TQBR, the row of the refused
                // move, keeps its SBER.
                EXPECT_EQ(w.OptDealer()->AllowedSecurity[0]->list, "GAZP, LKOH");
                EXPECT_EQ(w.OptDealer()->AllowedSecurity[1]->list, "SBER");
                // The mark set by the memo refuses one more move; then it goes.
                EXPECT_FALSE(grid.FocusCell(0, 2));
                EXPECT_TRUE(grid.FocusCell(0, 2));
                // After a move that succeeds the memo shows the new row's securities.
                EXPECT_EQ(memo.Text(), "SBER");
            }));
}

} // namespace
} // namespace scrivel::testing
