// The margin securities dialog: the code rows (templates, then clients, the
// global entry first), the working copy that only a save writes back, an
// empty margin record stored for a code and limit kind without settings,
// and the key filter of the frames' grids.
#include <gtest/gtest.h>

#include "../frames/FrameFixture.h"
#include "frames/MarginSecurity.h"
#include "model/ClientIndex.h"
#include "model/RecordList.h"

namespace scrivel::testing
{
namespace
{

// Holds a small margin library: two record lists and two code indexes, all handed to the dialog.
// gtest builds a new fixture object for each test, so the edits saved by one case never reach the
// next.
class MarginSecurityTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // C1's record for limit kind 0 lies in the plain list. Records of other kinds hang on the
        // rows of an index entry, as the global one below does.
        TDEClientMargin* plain = AddRecord(clientMargins, NewClientMargin("C1", 0));
        plain->MutableLists().classValues.push_back(std::make_unique<TAllowedSecurity>());
        plain->Lists().classValues.back()->classCode = "C1";
        plain->Lists().classValues.back()->list = "<ALL>";
        plain->MutableLists().securityValues.push_back(std::make_unique<TAllowedSecurity>());
        // In a security list the two fields change roles: classCode holds the security and list
        // the classes. The dialog shows SBER in the securities grid and C2 in the memo beside it.
        plain->Lists().securityValues.back()->classCode = "SBER";
        plain->Lists().securityValues.back()->list = "C2";
        // C1 gets an index entry without rows, so it has settings for limit kind 0 alone. The
        // saving case relies on this to see a record for kind 2 appear.
        clientIndex.FindOrAdd("C1", 1);
        TDEClientMargin* global = NewClientMargin("<GENERAL>", 1);
        global->MutableLists().classAssets.push_back(std::make_unique<TAllowedSecurity>());
        global->Lists().classAssets.back()->classCode = "C2";
        global->Lists().classAssets.back()->list = "GAZP";
        clientIndex.FindOrAdd("<GENERAL>", 1)->rows.Add(global);
        // TPL has an index entry but no record anywhere, which lets a case see the empty record a
        // save creates for it.
        templateIndex.FindOrAdd("TPL", 2);
    }

    // The last argument lists the limit kinds on offer: "0,1,2" fills the combo box with T0, T1
    // and T2. The result is 1 when the dialog was saved.
    INT_PTR Edit() { return EditMarginSecurities(clientMargins, clientIndex, templateMargins, templateIndex, "0,1,2"); }
    static std::vector<std::string> Codes(const vcl::TStringGrid& grid)
    {
        std::vector<std::string> codes;
        // Fixed rows are put in brackets, so that a title cannot pass for a code: a title row and
        // one security give "[Инструменты]" and "SBER".
        for (int r = 0; r < grid.RowCount(); ++r)
            codes.push_back(r < grid.FixedRows() ? "[" + grid.Cells(0, r) + "]" : grid.Cells(0, r));
        return codes;
    }
    static TformDealerEditMarginSecurity& Dialog(HWND modal)
    {
        auto* form = dynamic_cast<TformDealerEditMarginSecurity*>(vcl::TControl::FromHandle(modal));
        EXPECT_NE(form, nullptr);
        return *form;
    }
    // The six lists of every record of the library, one text.
    std::string Library() const
    {
        // A record is written as code/kind: followed by its six lists, each closed by a semicolon,
        // and a blank. An empty one for TPL and kind 0 reads "TPL/0:;;;;;; ". The plain records
        // come first, then each index entry as [code] with its rows. The saving case compares this
        // text literally, so a change of format or order must be made there too.
        std::string text;
        const auto lists = [&](const TDEClientMargin& m)
        {
            text += std::string(m.Code.str()) + "/" + std::to_string(m.LimitKind) + ":";
            // The position tells the lists apart, since no name is written: classAssets is third,
            // so the global record has two bare semicolons before C2=GAZP.
            for (const auto* l : {&m.Lists().classValues, &m.Lists().securityValues, &m.Lists().classAssets,
                                  &m.Lists().securityAssets, &m.Lists().classRestShort, &m.Lists().securityRestShort})
            {
                for (const auto& s : *l)
                    text += s->classCode + "=" + s->list + ",";
                text += ";";
            }
            text += " ";
        };
        for (const auto* plain : {&clientMargins, &templateMargins})
            for (const auto& m : *plain)
                lists(*m);
        for (const auto* index : {&clientIndex, &templateIndex})
            for (int i = 0; i < index->GetCount(); ++i)
            {
                // static_cast checks nothing at run time. It holds because both indexes are of the
                // one type whose entries are TMarginLimitKindEntry; the rows must likewise hold
                // TDEClientMargin pointers.
                const auto* entry = static_cast<const TMarginLimitKindEntry*>(index->GetItem(i));
                text += "[" + entry->code + "]";
                for (int r = 0; r < entry->rows.Count(); ++r)
                    lists(*static_cast<const TDEClientMargin*>(entry->rows.Items(r)));
            }
        return text;
    }

    TOwnedList<TDEClientMargin> clientMargins;
    TOwnedList<TDEClientMargin> templateMargins;
    TFastDEClientMarginLimitKind clientIndex{64};
    TFastDEClientMarginLimitKind templateIndex{64};
};

// The other cases address the rows by number and depend on this order: 0 is TPL, 1 the global
// entry, 2 C1. SetUp adds C1 before the global entry, so the order is not that of adding.
TEST_F(MarginSecurityTest, TheRowsAreTemplatesThenClientsWithTheGlobalEntryFirst)
{
    std::vector<std::string> rows;
    std::string kinds;
    RunModal([&] { return Edit(); },
             {[&](HWND modal)
              {
                  TformDealerEditMarginSecurity& form = Dialog(modal);
                  EXPECT_EQ(form.Caption(), Cp1251("Списки маржинальных бумаг"));
                  for (int r = 0; r < form.strGrdClients->RowCount(); ++r)
                      rows.push_back(form.strGrdClients->Cells(0, r));
                  for (int i = 0; i < form.cBoxLimitKind->Items().Count(); ++i)
                      kinds += form.cBoxLimitKind->Items().Strings(i) + " ";
                  EXPECT_EQ(form.strGrdClients->Row(), 0);
              },
              Click("bBtnCancel")});
    // The global entry is stored as <GENERAL> but shown under a label of its own, with two blanks
    // on either side.
    EXPECT_EQ(rows, (std::vector<std::string>{"TPL", Cp1251("  [Глобально]  "), "C1"}));
    EXPECT_EQ(kinds, "T0 T1 T2 ");
}

TEST_F(MarginSecurityTest, TheListsOfTheCodeKindAndTabAreShownUnderTheirTitles)
{
    RunModal([&] { return Edit(); },
             {[&](HWND modal)
              {
                  TformDealerEditMarginSecurity& form = Dialog(modal);
                  form.strGrdClients->FocusCell(0, 2); // C1, limit kind 0
                  // Messages the row change has posted are handled before the grids are read.
                  win32ui::testing::PumpMessages();
                  EXPECT_EQ(Rows(*form.frmClasses->strGrdClasses),
                            (std::vector<std::string>{Cp1251("[Класс]"), "C1"}));
                  EXPECT_EQ(Codes(*form.frmSecurities->strGrdClasses),
                            (std::vector<std::string>{Cp1251("[Инструменты]"), "SBER"}));
                  // The text of a memo's lines ends with a line break, which Trim takes off before
                  // the comparison.
                  EXPECT_EQ(vcl::Trim(form.frmSecurities->memSecurs->Lines().Text()), "C2");
                  EXPECT_EQ(form.lblClassTitle->Caption(), Cp1251("Маржинальные бумаги в заданном классе"));
                  // The global entry's coverage lists of limit kind 1.
                  form.strGrdClients->FocusCell(0, 1);
                  form.cBoxLimitKind->SetItemIndex(1);
                  form.tcSecType->SetActivePageIndex(1);
                  // Called after row, kind and tab are all set, so the lists shown belong to
                  // <GENERAL>, kind 1, tab 1: the classAssets that SetUp filled with C2.
                  form.Refresh();
                  EXPECT_EQ(Codes(*form.frmClasses->strGrdClasses),
                            (std::vector<std::string>{Cp1251("[Класс]"), "C2"}));
                  EXPECT_EQ(form.lblSecurityTitle->Caption(),
                            Cp1251("Классы, в которых заданная бумага является бумагой обеспечения"));
              },
              Click("bBtnCancel")});
}

TEST_F(MarginSecurityTest, CancellingAfterEditsLeavesEveryListUnchanged)
{
    const std::string before = Library();
    RunModal([&] { return Edit(); },
             {[&](HWND modal)
              {
                  TformDealerEditMarginSecurity& form = Dialog(modal);
                  form.strGrdClients->FocusCell(0, 2);
                  win32ui::testing::PumpMessages();
                  // The answer has to be queued before the click: the question opens inside
                  // Click(), which returns only once the box is answered.
                  win32ui::testing::ExpectMessageBox(IDYES);
                  form.frmClasses->bBtnClassDel->Click();
                  // One row is the title alone. This proves that the delete took effect in the
                  // dialog; without it the comparison after Cancel would hold even if nothing had
                  // been edited.
                  EXPECT_EQ(form.frmClasses->strGrdClasses->RowCount(), 1);
              },
              Click("bBtnCancel")});
    EXPECT_EQ(Library(), before);
}

TEST_F(MarginSecurityTest, SavingWritesTheEditsBackAndStoresAnEmptyRecordForANewLimitKind)
{
    EXPECT_EQ(RunModal([&] { return Edit(); },
                       {[&](HWND modal)
                        {
                            TformDealerEditMarginSecurity& form = Dialog(modal);
                            form.strGrdClients->FocusCell(0, 2);
                            win32ui::testing::PumpMessages();
                            win32ui::testing::ExpectMessageBox(IDYES);
                            form.frmSecurities->bBtnClassDel->Click();
                            // C1 has nothing for limit kind 2: two empty lists.
                            form.cBoxLimitKind->SetItemIndex(2);
                            // The limit kind changes after the delete, so the saved text also
                            // shows that an edit outlives the move to another kind.
                            form.Refresh();
                            EXPECT_EQ(form.frmClasses->strGrdClasses->RowCount(), 1);
                            EXPECT_EQ(form.frmSecurities->strGrdClasses->RowCount(), 1);
                        },
                        Click("bBtnOK")}),
              1);
    // C1/0 keeps its class list and has lost SBER. C1/2 is the empty record of the kind visited.
    // TPL/0 appears without any step of its own, because the dialog opens on that row at kind 0.
    // The global entry was not visited and gains no record.
    EXPECT_EQ(Library(), "C1/0:C1=<ALL>,;;;;;; TPL/0:;;;;;; [C1]C1/2:;;;;;; [<GENERAL>]<GENERAL>/1:;;C2=GAZP,;;;; [TPL]");
}

TEST_F(MarginSecurityTest, AClassDeletedAndAddedAgainHoldsNothingOfTheOneTheLibraryGave)
{
    // C1's class list as the library gave it, with a class the host does
    // not know: held as read, but not by a row added again after Delete.
    clientMargins.front()->Lists().classValues.front()->classCode = "ZZ";
    // The picker behind the Add button answers the same code, so the row added again looks just
    // like the deleted one and differs only in where it came from.
    host->classChoice = "ZZ";
    RunModal([&] { return Edit(); },
             {[&](HWND modal)
              {
                  TformDealerEditMarginSecurity& form = Dialog(modal);
                  form.strGrdClients->FocusCell(0, 2);
                  win32ui::testing::PumpMessages();
                  TfrmClassesWithAllSecurs& frame = *form.frmClasses;
                  // A failed ASSERT leaves only this step's lambda, not the whole test.
                  ASSERT_EQ(frame.strGrdClasses->Cells(0, 1), "ZZ");
                  win32ui::testing::ExpectMessageBox(IDYES);
                  frame.bBtnClassDel->Click();
                  frame.bBtnClassAdd->Click();
                  win32ui::testing::PumpMessages();
                  ASSERT_EQ(frame.strGrdClasses->Cells(0, 1), "ZZ");
                  // All securities, as the library's row had them.
                  frame.rGrpSecType->SetItemIndex(0);
                  // The refusal is raised when the focus leaves the frame, so its answer is queued
                  // before SetFocus() moves to the client grid.
                  win32ui::testing::ExpectMessageBox(IDOK, "", Cp1251("Класса ZZ не существует"));
                  form.strGrdClients->SetFocus();
                  win32ui::testing::PumpMessages();
              },
              Click("bBtnCancel")});
    // An answer still pending would mean that its box never came up. The count is taken after the
    // dialog has closed, when no more boxes can follow.
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "no refusal of ZZ";
}

TEST_F(MarginSecurityTest, OnlyDigitsLatinLettersAndTheFiveControlKeysReachTheGrid)
{
    RunModal([&] { return Edit(); },
             {[&](HWND modal)
              {
                  TformDealerEditMarginSecurity& form = Dialog(modal);
                  struct Case
                  {
                      char key;
                      bool passes;
                  };
                  // '\x16' and '\x03' are what Ctrl+V and Ctrl+C send as characters. '\xE0' is a
                  // Cyrillic letter in code page 1251, so being a letter is not enough to pass.
                  for (const Case c : {Case{'a', true}, Case{'Z', true}, Case{'7', true}, Case{'\b', true},
                                       Case{'\x16', true}, Case{'\x03', true}, Case{'_', false}, Case{' ', false},
                                       Case{'\xE0', false}, Case{',', false}})
                  {
                      // The handler takes the key by reference and refuses it by setting it to
                      // '\0', as VCL key handlers do. A copy is passed so that the table's key is
                      // still there for the failure text.
                      char key = c.key;
                      form.frmClassesstrGrdClassesKeyPress(nullptr, key);
                      // Through unsigned char the key '\xE0' is printed as 224; a signed char
                      // would give -32.
                      EXPECT_EQ(key != '\0', c.passes) << int(static_cast<unsigned char>(c.key));
                  }
              },
              Click("bBtnCancel")});
}

} // namespace
} // namespace scrivel::testing
