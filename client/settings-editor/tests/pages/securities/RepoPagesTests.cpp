// The negotiated-deal and REPO, trading-accounts and qualified-investors
// pages mounted on the tests' form: what each control stores, the checks
// when a control or panel is left, and the soft mode of the REPO page.
#include <gtest/gtest.h>

#include "PageSteps.h"
#include "RepoPagesFixture.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "frames/lists/ClientCodeFrames.h"
#include "frames/lists/GroupsOfInstriments.h"
#include "frames/lists/PartnersAndSettleCodesFrame.h"
#include "win32ui/Input.h"
#include "win32ui/SystemState.h"

namespace scrivel::testing
{
namespace
{

// The caller pushes the returned record into a list, which takes it over. The side is left a
// blank, and the term is narrowed to 16 bits, so values must lie between -32768 and 32767; -1
// stands for a term that is not set.
std::unique_ptr<TSecuritySideTermAndClassCodes> Prohibition(const char* security, const char* classes, int term)
{
    auto record = std::make_unique<TSecuritySideTermAndClassCodes>();
    record->security = security;
    record->classes = classes;
    record->side = ' ';
    record->term = static_cast<std::int16_t>(term);
    return record;
}

// Flattens a list, its order included, so that one comparison covers it: security SBER with
// classes "EQBR, TQBR" and term -1 gives "SBER=EQBR, TQBR/-1", records are joined with ";" and an
// empty list gives "". The side is left out, so a wrong side would not show here.
std::string Securities(const TOwnedList<TSecuritySideTermAndClassCodes>& list)
{
    std::string text;
    for (const auto& r : list)
        text += (text.empty() ? "" : ";") + r->security + "=" + r->classes + "/" + std::to_string(r->term);
    return text;
}

// The record's list called accounts holds securities: it is what the page's memo shows and stores
// for the selected account. The strings are added in the order given, unsorted.
std::unique_ptr<TSecurityTrdAcc> Account(const char* code, std::initializer_list<const char*> securities)
{
    auto record = std::make_unique<TSecurityTrdAcc>();
    record->code = code;
    for (const char* s : securities)
        record->accounts.Add(s);
    return record;
}

class RpcPageTest : public RepoPagesTest
{
protected:
    void SetUp() override
    {
        RepoPagesTest::SetUp();
        Mount();
        Show(form->tsRPC);
    }
    TfrmClassesSideTermWithAllSecurs& Prohibitions() { return *rpc->frmProhibitREPOByFirstPartSideAndTerm; }
};

TEST_F(RpcPageTest, TheSoftNodeAddsAProhibitionToTheSoftListOnly)
{
    ASSERT_NE(rpc->frmProhibitREPOByFirstPartSideAndTerm, nullptr);
    ASSERT_NE(rpc->frmAllowedPartnersAndSettleCodes, nullptr);
    // Ref(0) is the hard list and Ref(1) the soft one. A record put in the hard list beforehand
    // shows up a fill or a store that goes to the wrong list.
    model->ProhibitREPOByFirstPartSideAndTerm.Ref(0, nullptr)->push_back(Prohibition("GAZP", "<ALL>", -1));
    rpc->FillAllowedRPCPage(1);
    // What has no soft twin is hidden; the prohibitions take the place of
    // the settle codes.
    for (vcl::TControl* hidden : std::initializer_list<vcl::TControl*>{
             rpc->Label177, rpc->pnlGlobalAllowedSettleCodes, rpc->pnlGlobalProhibitedPartners,
             rpc->edtIgnorePartnerRestrictions, rpc->frmAllowedPartnersAndSettleCodes})
        EXPECT_FALSE(hidden->Visible()) << hidden->Name();
    // Hidden controls keep their Left and Top, so they can serve as the marks the moved panels are
    // measured against.
    EXPECT_EQ(rpc->pnlProhibitREPOByFirstPartSideAndTerm->Left(), rpc->pnlGlobalAllowedSettleCodes->Left());
    EXPECT_EQ(rpc->pnlProhibitREPOByFirstPartSideAndTerm->Top(), rpc->Label177->Top());
    EXPECT_EQ(rpc->frmProhibitedPartnersAndSettleCodes->Left(), rpc->frmAllowedPartnersAndSettleCodes->Left());
    EXPECT_EQ(Rows(*Prohibitions().strGrdClasses).size(), 1u);

    AnswerPrompt([&] { Prohibitions().bBtnClassAdd->Click(); }, "SBER");
    // The codes are typed with a blank between them and out of order; leaving the memo splits,
    // sorts and joins them again with ", ". The term was never touched, so the new record keeps
    // -1.
    TypeAndLeave(*Prohibitions().memSecurs, "TQBR EQBR");
    EXPECT_EQ(Securities(*model->ProhibitREPOByFirstPartSideAndTerm.Ref(1, nullptr)), "SBER=EQBR, TQBR/-1");
    EXPECT_EQ(Securities(*model->ProhibitREPOByFirstPartSideAndTerm.Ref(0, nullptr)), "GAZP=<ALL>/-1");
    EXPECT_TRUE(model->AllowedPartnersAndSettleCodes.empty());

    const auto back = SavedAndReadBack();
    EXPECT_EQ(Securities(*back->ProhibitREPOByFirstPartSideAndTerm.Ref(1, nullptr)), "SBER=EQBR, TQBR/-1");
    EXPECT_EQ(Securities(*back->ProhibitREPOByFirstPartSideAndTerm.Ref(0, nullptr)), "GAZP=<ALL>/-1");

    // The hard node puts everything back in its design place.
    rpc->FillAllowedRPCPage(0);
    EXPECT_TRUE(rpc->frmAllowedPartnersAndSettleCodes->Visible());
    EXPECT_TRUE(rpc->pnlGlobalAllowedSettleCodes->Visible());
    EXPECT_NE(rpc->pnlProhibitREPOByFirstPartSideAndTerm->Left(), rpc->pnlGlobalAllowedSettleCodes->Left());
    EXPECT_EQ(Rows(*Prohibitions().strGrdClasses), (std::vector<std::string>{Cp1251("[Инструменты]"), "GAZP"}));
}

// Pointers to members let one loop drive four sets of radio group, memo and model field. Item 0
// stands for all codes and stores "<ALL>"; item 1 stores the codes of the memo.
TEST_F(RpcPageTest, FirmWideListsStoreAllOrTheirCodesSortedOnce)
{
    struct Case
    {
        vcl::TRadioGroup* TAllowedRPCPage::*radio;
        vcl::TMemo* TAllowedRPCPage::*memo;
        AnsiString TOptDealer::*field;
        int item;
        const char* typed;
        const char* stored;
    };
    // In the second case "B2 A1,,B2" is split at the blank and the commas, the empty item and the
    // second B2 are dropped, and the rest is sorted to "A1, B2". In the last one "<all>" typed as
    // a code is stored as "<ALL>" although the radio group stands on item 1.
    const Case cases[] = {
        {&TAllowedRPCPage::rGrpGlobalProhibitedPartners, &TAllowedRPCPage::memGlobalProhibitedPartners,
         &TOptDealer::ProhibitedPartners, 0, "", "<ALL>"},
        {&TAllowedRPCPage::rGrpGlobalAllowedSettleCodes, &TAllowedRPCPage::memGlobalAllowedSettleCodes,
         &TOptDealer::AllowedSettleCodes, 1, "B2 A1,,B2", "A1, B2"},
        // A pasted ";" separates codes: the file cannot hold it.
        {&TAllowedRPCPage::rGrpGlobalProhibitedSettleCodes, &TAllowedRPCPage::memGlobalProhibitedSettleCodes,
         &TOptDealer::ProhibitedSettleCodes, 1, "K2;K1", "K1, K2"},
        {&TAllowedRPCPage::rGrpGlobalAllowedPartners, &TAllowedRPCPage::memGlobalAllowedPartners,
         &TOptDealer::AllowedPartners, 1, "<all>", "<ALL>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        (*model).*c.field = "P1, P2";
        // The page takes the field over at a fill. Starting from "P1, P2" puts the radio group on
        // item 1 and makes sure that a store which does nothing is noticed.
        rpc->FillAllowedRPCPage(0);
        vcl::TRadioGroup& radio = *(rpc->*c.radio);
        vcl::TMemo& memo = *(rpc->*c.memo);
        EXPECT_EQ(radio.ItemIndex(), 1);
        EXPECT_EQ(memo.Text(), "P1, P2");
        radio.SetItemIndex(c.item);
        if (c.item == 0)
        {
            // All of them: the memo is emptied at once and greyed.
            EXPECT_EQ(memo.Text(), "");
            EXPECT_FALSE(memo.Enabled());
            Leave(radio);
        }
        else
            TypeAndLeave(memo, c.typed);
        EXPECT_EQ((*model).*c.field, c.stored);
    }
    const auto back = SavedAndReadBack();
    EXPECT_EQ(back->ProhibitedPartners, "<ALL>");
    EXPECT_EQ(back->AllowedSettleCodes, "A1, B2");
}

TEST_F(RpcPageTest, AProhibitionTermIsAWholeNumberFromZeroTo32767)
{
    struct Case
    {
        LANGID language;
        const char* typed;
        const char* message;
        int stored;
    };
    // A number outside 0 to 32767 gets the message with the line on non-negative values, even when
    // it is too large, as 40000 is. Text that is no whole number, such as "x1" or "1.5", gets the
    // first line alone. Blanks mean that no term is set and store -1; both ends of the range are
    // accepted.
    const Case cases[] = {
        {kRussian, "40000", "Неверное значение: 40000\r\nДопускаются только неотрицательные значения!", 5},
        {kEnglish, "40000", "Invalid value: 40000\r\nOnly non-negative values are allowed!", 5},
        {kRussian, "-1", "Неверное значение: -1\r\nДопускаются только неотрицательные значения!", 5},
        {kRussian, "x1", "Неверное значение: x1", 5},
        {kEnglish, "1.5", "Invalid value: 1.5", 5},
        {kRussian, "  ", nullptr, -1},
        {kRussian, "32767", nullptr, 32767},
        {kRussian, "0", nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        UseLanguage(c.language);
        // The record is made anew with the term 5, so a refused entry is recognised by 5 still
        // being there and no case depends on the one before.
        model->ProhibitREPOByFirstPartSideAndTerm.Ref(0, nullptr)->clear();
        model->ProhibitREPOByFirstPartSideAndTerm.Ref(0, nullptr)->push_back(Prohibition("SBER", "<ALL>", 5));
        rpc->FillAllowedRPCPage(0);
        SelectedNodes().clear();
        vcl::TEdit& term = *Prohibitions().edtTerm;
        ASSERT_TRUE(term.Enabled());
        EXPECT_EQ(term.Text(), "5");
        // The answer has to be waiting before the edit is left, because the box comes up while the
        // leaving is handled.
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        TypeAndLeave(term, c.typed);
        EXPECT_EQ(model->ProhibitREPOByFirstPartSideAndTerm.Ref(0, nullptr)->front()->term, c.stored);
        if (c.message != nullptr)
        {
            EXPECT_TRUE(term.Focused());
            EXPECT_EQ(SelectedNodes(), std::vector<int>{TAllowedRPCPage::kHardNode});
            // Cleared, the edit may be left: not set.
            term.SetText("");
            // With the refused text still in it the edit would be refused again here, with no
            // answer waiting for the box.
            form->edtOther->SetFocus();
            win32ui::testing::PumpMessages();
        }
    }
}

TEST_F(RpcPageTest, ARepoClassListedTwiceIsStoredOnce)
{
    ASSERT_NE(rpc->frmRepoClassesRestIfRecDateInTerm, nullptr);
    vcl::TStringGrid& grid = *rpc->frmRepoClassesRestIfRecDateInTerm->strGrdClasses;
    SetRows(grid, {{"TQBR"}, {"EQBR"}, {"TQBR"}});
    Leave(grid);
    EXPECT_EQ(Lines(model->RepoClassesRestIfRecDateInTerm), "EQBR|TQBR");
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Классы]"), "EQBR", "TQBR"}));
    EXPECT_EQ(Lines(SavedAndReadBack()->RepoClassesRestIfRecDateInTerm), "EQBR|TQBR");
}

TEST_F(RpcPageTest, ClassesWithoutThePartnerCheckTakeOnlyCodeCharacters)
{
    // The "." and the ";" are refused with one beep each, while comma, blank, hyphen, underscore
    // and small letters pass: two beeps for 17 keys.
    Type(*rpc->edtIgnorePartnerRestrictions, "TQBR.EQ;BR, a-1_2");
    EXPECT_EQ(rpc->edtIgnorePartnerRestrictions->Text(), "TQBREQBR, a-1_2");
    EXPECT_EQ(win32ui::BeepLog().size(), 2u);
    TypeAndLeave(*rpc->edtIgnorePartnerRestrictions, "  SPBFUT, TQBR ");
    EXPECT_EQ(model->IgnorePartnerRestrictions, "SPBFUT, TQBR");
}

TEST_F(RpcPageTest, ThePartnersFramesShowTheListsOfTheMode)
{
    ASSERT_NE(rpc->frmProhibitedPartnersAndSettleCodes, nullptr);
    const struct
    {
        const char* code;
        TOwnedList<TPartnersAndSettleCodes>* list;
    } rows[] = {
        {"EQRP", &model->AllowedPartnersAndSettleCodes},
        {"HARD", model->ProhibitedPartnersAndSettleCodes.Ref(0, nullptr)},
        {"SOFT", model->ProhibitedPartnersAndSettleCodes.Ref(1, nullptr)},
    };
    for (const auto& row : rows)
    {
        auto record = std::make_unique<TPartnersAndSettleCodes>();
        record->classCode = row.code;
        row.list->push_back(std::move(record));
    }
    for (int mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        rpc->FillAllowedRPCPage(mode);
        // The comparison is by address: the frame edits the model's own list for the mode, not a
        // copy, so a fill with another mode has to bind it anew.
        EXPECT_EQ(rpc->frmProhibitedPartnersAndSettleCodes->BoundList(),
                  model->ProhibitedPartnersAndSettleCodes.Ref(mode, nullptr));
        EXPECT_EQ(rpc->frmProhibitedPartnersAndSettleCodes->strGrdClasses->Cells(0, 1), mode == 0 ? "HARD" : "SOFT");
        EXPECT_EQ(rpc->frmAllowedPartnersAndSettleCodes->BoundList(), &model->AllowedPartnersAndSettleCodes);
        EXPECT_EQ(rpc->frmAllowedPartnersAndSettleCodes->Visible(), mode == 0);
    }
}

// ------------------------------------------------------- trading accounts

class TrdAccPageTest : public RepoPagesTest
{
protected:
    void SetUp() override
    {
        RepoPagesTest::SetUp();
        // Accounts and securities go in out of order to make the sorting visible, and before
        // Mount, which builds the pages on the model as it stands. The model's list is sorted too:
        // tests below take row 1 (L01) for index 0 and row 2 (L02) for index 1.
        model->SecurityAllowedTrdAcc.push_back(Account("L02", {"SBER"}));
        model->SecurityAllowedTrdAcc.push_back(Account("L01", {"GAZP", "AFLT"}));
        Mount();
        Show(form->tsTrdAcc);
    }
    vcl::TStringGrid& Grid() { return *accounts->strGrdSecOnTrdAcc; }
};

TEST_F(TrdAccPageTest, TheListIsShownSortedWithTheSelectedAccountsSecurities)
{
    EXPECT_EQ(Rows(Grid()), (std::vector<std::string>{Cp1251("[Торговый счёт]"), "L01", "L02"}));
    EXPECT_EQ(accounts->memSecOnTrdAcc->Text(), "AFLT, GAZP");
    // An empty list shows a placeholder in place of the heading and disables its memo, there being
    // no record to edit.
    EXPECT_EQ(Rows(*accounts->strGrdSecProhOnTrdAcc), (std::vector<std::string>{Cp1251("(<нет счетов>)")}));
    EXPECT_FALSE(accounts->memSecProhOnTrdAcc->Enabled());
}

TEST_F(TrdAccPageTest, AfterTypingTheFirstClickOnAnotherRowIsRefused)
{
    ClickCell(Grid(), 0, 1);
    Type(Grid(), "X");
    // This click leaves the selection on row 1 and the same click given again moves it. A test
    // that types into the grid and then changes the row has to click twice.
    ClickCell(Grid(), 0, 2);
    EXPECT_EQ(Grid().Row(), 1);
    ClickCell(Grid(), 0, 2);
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(accounts->memSecOnTrdAcc->Text(), "SBER");
}

TEST_F(TrdAccPageTest, AnAccountTypedLongerIsKeptAtTwelveCharacters)
{
    ClickCell(Grid(), 0, 1);
    // Fifteen characters are typed over L01; the first twelve, A to L, are kept. The model has
    // them before the grid is left, so typing writes to the record directly.
    Type(Grid(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(std::string(model->SecurityAllowedTrdAcc.front()->code), "ABCDEFGHIJKL");
    // Keys an account cannot hold are refused.
    win32ui::ClearBeepLog();
    Type(Grid(), ";.");
    EXPECT_EQ(win32ui::BeepLog().size(), 2u);
}

TEST_F(TrdAccPageTest, ABlankAccountGoesWhenTheGridIsLeft)
{
    ClickCell(Grid(), 0, 1);
    // The handler is called directly to blank the code. The record is dropped when the grid is
    // left, and L02 moves up to row 1.
    accounts->TrdAccGridSetEditText(&Grid(), 0, 1, "  ");
    Leave(Grid());
    ASSERT_EQ(model->SecurityAllowedTrdAcc.size(), 1u);
    EXPECT_EQ(std::string(model->SecurityAllowedTrdAcc[0]->code), "L02");
    EXPECT_EQ(Rows(Grid()), (std::vector<std::string>{Cp1251("[Торговый счёт]"), "L02"}));
}

TEST_F(TrdAccPageTest, TheMemoStoresItsItemsWhateverSeparatesThem)
{
    ClickCell(Grid(), 0, 2);
    TypeAndLeave(*accounts->memSecOnTrdAcc, "A,,B\r\nC");
    EXPECT_EQ(Lines(model->SecurityAllowedTrdAcc[1]->accounts), "A|B|C");
    const auto back = SavedAndReadBack();
    ASSERT_EQ(back->SecurityAllowedTrdAcc.size(), 2u);
    EXPECT_EQ(std::string(back->SecurityAllowedTrdAcc[1]->code), "L02");
    EXPECT_EQ(Lines(back->SecurityAllowedTrdAcc[1]->accounts), "A|B|C");
}

TEST_F(TrdAccPageTest, AddingAndDeletingInBothBuilds)
{
    struct Case
    {
        LANGID language;
        const char* question;
        const char* placeholder;
    };
    const Case cases[] = {
        {kRussian, "Вы действительно хотите удалить данный торговый счёт?", "(<нет счетов>)"},
        {kEnglish, "Do you really want to delete this trading account?", "(<no accounts>)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.placeholder);
        UseLanguage(c.language);
        model->SecurityProhibitedTrdAcc.clear();
        accounts->FillSecurityOnTrdAccPage();
        vcl::TStringGrid& grid = *accounts->strGrdSecProhOnTrdAcc;
        ClickModal(*accounts->bBtnSecProhOnTrdAccAdd, {TypeInto("edtValue", "R1"), Click("btnOk")});
        ASSERT_EQ(model->SecurityProhibitedTrdAcc.size(), 1u);
        EXPECT_EQ(Rows(grid).back(), "R1");
        EXPECT_TRUE(accounts->memSecProhOnTrdAcc->Enabled());
        ExpectMessageBox(IDNO, "", Cp1251(c.question));
        accounts->bBtnSecProhOnTrdAccDel->Click();
        EXPECT_EQ(model->SecurityProhibitedTrdAcc.size(), 1u);
        ExpectMessageBox(IDYES, "", Cp1251(c.question));
        accounts->bBtnSecProhOnTrdAccDel->Click();
        EXPECT_TRUE(model->SecurityProhibitedTrdAcc.empty());
        EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251(c.placeholder)}));
        form->edtOther->SetFocus();
        win32ui::testing::PumpMessages();
    }
}

TEST_F(TrdAccPageTest, ARepeatedAccountIsReportedAndKept)
{
    // The repeat is put straight into the model and shown by a fill, so that leaving the grid is
    // what finds it.
    model->SecurityAllowedTrdAcc[1]->code = "L01";
    accounts->FillSecurityOnTrdAccPage();
    SelectedNodes().clear();
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: L01"));
    Leave(Grid());
    EXPECT_EQ(SelectedNodes(), std::vector<int>{TSecurityOnTrdAccPage::kNode});
    // The later of the two equal rows is the one opened for editing, and both records stay until
    // the user changes one.
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_TRUE(Grid().EditorMode());
    EXPECT_EQ(model->SecurityAllowedTrdAcc.size(), 2u);
    // With the code made unique the focus can leave the grid; otherwise the same box would come up
    // with no answer waiting.
    model->SecurityAllowedTrdAcc[1]->code = "L03";
    accounts->FillSecurityOnTrdAccPage();
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
}

// ------------------------------------------------------ qualified investors

class CvalPageTest : public RepoPagesTest
{
protected:
    void SetUp() override
    {
        RepoPagesTest::SetUp();
        Mount();
        Show(form->tsCval);
    }
    // Moving the focus away and pumping the messages lets the page's leave handling run before the
    // caller looks at the model. A box that the code will cause has to be expected before the
    // call.
    void AddInvestor(const char* code)
    {
        ClickModal(*investors->bBtnClientsCvalAdd, {TypeInto("edtValue", code), Click("btnOk")});
        form->edtOther->SetFocus();
        win32ui::testing::PumpMessages();
    }
};

TEST_F(CvalPageTest, ANewInvestorIsStoredAsTheExceptionToTheDefault)
{
    struct Case
    {
        bool everyoneQualified;
        int clientCval;
        double stored;
        const char* title;
    };
    // ClientCval is 2 when everyone counts as qualified and 1 when nobody does by default; a
    // listed client carries the opposite value, 1 or 2, and the title names that group.
    const Case cases[] = {
        {true, 2, 1.0, "которые не являются"},
        {false, 1, 2.0, "которые являются"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.clientCval);
        model->ClientCvalSection.clear();
        // The model starts from the opposite default, so that setting the box is a real change and
        // its handler has something to store.
        model->ClientCval = c.everyoneQualified ? 1 : 2;
        investors->FillCvalInvestorsPage();
        investors->cBoxClientCvalDefault->SetChecked(c.everyoneQualified);
        EXPECT_EQ(model->ClientCval, c.clientCval);
        EXPECT_EQ(investors->lblClientCvalListTitle->Caption(), Cp1251(c.title));
        AddInvestor("K1");
        ASSERT_EQ(model->ClientCvalSection.size(), 1u);
        EXPECT_EQ(std::string(model->ClientCvalSection[0]->code), "K1");
        EXPECT_EQ(model->ClientCvalSection[0]->value, c.stored);
        const auto back = SavedAndReadBack();
        EXPECT_EQ(back->ClientCval, c.clientCval);
        ASSERT_EQ(back->ClientCvalSection.size(), 1u);
        EXPECT_EQ(back->ClientCvalSection[0]->value, c.stored);
    }
    // An investor already listed is refused before a row is inserted.
    ExpectMessageBox(IDOK, "", Cp1251("Такое значение уже имеется в таблице!"));
    AddInvestor("K1");
    EXPECT_EQ(Rows(*investors->strGrdClientsCval), (std::vector<std::string>{Cp1251("[Клиенты]"), "K1"}));
}

TEST_F(CvalPageTest, UncheckingSupportUnchecksAndGreysTheLimitKindsBox)
{
    model->SupportCvalClients = true;
    model->UseCvalClientsForLimitKinds = true;
    investors->FillCvalInvestorsPage();
    EXPECT_TRUE(investors->cBoxUseCvalClientsForLimitKinds->Enabled());
    EXPECT_TRUE(investors->cBoxUseCvalClientsForLimitKinds->Checked());
    investors->cBoxSupportCvalClients->SetChecked(false);
    EXPECT_FALSE(model->SupportCvalClients);
    EXPECT_FALSE(investors->cBoxUseCvalClientsForLimitKinds->Enabled());
    EXPECT_FALSE(investors->cBoxUseCvalClientsForLimitKinds->Checked());
    EXPECT_FALSE(model->UseCvalClientsForLimitKinds);
}

TEST_F(CvalPageTest, TypesWithoutRestrictionsAreStoredUpperCasedSortedOnce)
{
    struct Case
    {
        const char* typed;
        const char* shown;
        const char* stored;
        const char* message;
    };
    // The text is upper-cased and sorted before it is checked: "t1, abcdefghijklm" is shown as
    // "ABCDEFGHIJKLM, T1" and then refused, as the first name has 13 characters. Blanks alone
    // store an empty string but are left standing in the edit.
    const Case cases[] = {
        {"b, a,b", "A, B", "A, B", nullptr},
        {"   ", "   ", "", nullptr},
        {"t1, abcdefghijklm", "ABCDEFGHIJKLM, T1", "OLD",
         "Наименование группы ABCDEFGHIJKLM не соответствует формату. Наименование может состоять только из "
         "латинских букв и цифр и не должно превышать 12 символов"},
    };
    Show(form->tsCval);
    investors->pControlCValInvestors->SetActivePage(investors->tsComplexInstruments);
    win32ui::testing::PumpMessages();
    vcl::TEdit& edit = *investors->edtComplexInstrumentsTypeWithoutRestrictions;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        model->ComplexInstrumentsTypesWithoutRestrictions = "OLD";
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        TypeAndLeave(edit, c.typed);
        EXPECT_EQ(edit.Text(), c.shown);
        EXPECT_EQ(model->ComplexInstrumentsTypesWithoutRestrictions, c.stored);
        if (c.message != nullptr)
        {
            EXPECT_TRUE(edit.Focused());
            // The long name was typed second but stands first after sorting, so the selection
            // starts at 0.
            EXPECT_EQ(edit.SelStart(), 0);
            edit.SetText("");
            form->edtOther->SetFocus();
            win32ui::testing::PumpMessages();
        }
    }
}

TEST_F(CvalPageTest, ComplexTypesInUseKeepTheirNameAndApprovedClientsAreStored)
{
    auto approved = std::make_unique<TTwoStringsItem>();
    approved->key = "K1";
    approved->value = "T1, T2";
    model->ComplexFIApprovedClients.push_back(std::move(approved));
    investors->FillCvalInvestorsPage();
    investors->pControlCValInvestors->SetActivePage(investors->tsComplexInstruments);
    win32ui::testing::PumpMessages();
    ASSERT_NE(investors->frmComplexFIGlobal, nullptr);
    ASSERT_NE(investors->frmComplexFIApprovedClientsGlobal, nullptr);
    // The types frame asks the window's use check before a rename.
    ASSERT_TRUE(investors->frmComplexFIGlobal->ChangeCheck);
    AnsiString message;
    // T1 is in the list of client K1, so the check returns false and puts a question in message;
    // T9 is in no list and passes. The new name is optional, and the question's two lines are
    // parted by a lone "\r".
    EXPECT_FALSE(investors->frmComplexFIGlobal->ChangeCheck("T1", AnsiString("T3"), message));
    EXPECT_EQ(message, Cp1251("Значение \"T1\" используется в настройках доступа к сложным инструментам.\r"
                              "Изменить наименование на T3?"));
    EXPECT_TRUE(investors->frmComplexFIGlobal->ChangeCheck("T9", std::nullopt, message));

    // What the approved-clients frame edits reaches the model when it is left.
    vcl::TStringGrid& grid = *investors->frmComplexFIApprovedClientsGlobal->strGrdClients;
    EXPECT_EQ(Rows(grid).back(), "K1|T1, T2");
    // The grid has to hold the focus first, or moving it to edtOther would not count as leaving
    // the frame and nothing would be stored.
    grid.SetFocus();
    win32ui::testing::PumpMessages();
    investors->frmComplexFIApprovedClientsGlobal->strGrdClientsSetEditText(&grid, 1, 1, "T2");
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(model->ComplexFIApprovedClients.size(), 1u);
    EXPECT_EQ(model->ComplexFIApprovedClients[0]->value, "T2");
}

} // namespace
} // namespace scrivel::testing
