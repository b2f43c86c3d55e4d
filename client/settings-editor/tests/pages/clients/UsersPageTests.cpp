// The users page on the tests' form: adding and deleting users, the scalar
// editors and the section they write, the flood-control record and grid,
// the pre-trade rows, the board lists.
#include <gtest/gtest.h>

#include "PeopleFixture.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/lists/TagFrames.h"
#include "dialogs/Searching.h"
#include "model/CodeLists.h"
#include "win32ui/Input.h"

namespace scrivel::testing
{
namespace
{

// Users reach a test in two ways: AddUserRecord puts a record in the model before the page is
// mounted, while AddUser goes through the page's own button and the host's list of users.
class UsersPageTest : public PeopleTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the lines after it already use the model and
        // the host.
        PeopleTest::SetUp();
        model->CheckUser = true;
        host->users.push_back(UserInfo(5, "Ivan", "I", "Petrov"));
        host->users.push_back(UserInfo(7, "Anna", "A", "Sidorova"));
    }
    void AddUserRecord(int id, const char* name) { model->Users.push_back(NewUserDE(id, name)); }
    vcl::TStringGrid& List() { return *users->strGrdUserList; }
    // The pick is set before the click, since the host answers with userChoice when the button
    // asks for a user. The id has to be one of those put in host->users, here 5 or 7.
    void AddUser(int id)
    {
        host->userChoice = id;
        users->bBtnUserListAdd->Click();
        win32ui::testing::PumpMessages();
    }
};

TEST_F(UsersPageTest, AddingAUserSelectsHimAndAUserWithARecordIsSelectedNotAddedAgain)
{
    // With no records the page has no current user, so the caption says so and the limit prefix
    // edit is disabled until someone is added.
    MountUsers();
    EXPECT_EQ(users->lblUserInfoTitle->Caption(), Cp1251("Пользователь не выбран"));
    EXPECT_FALSE(users->edtLimitPrefix->Enabled());
    AddUser(5);
    AddUser(7);
    ASSERT_EQ(model->Users.size(), 2u);
    // The row is looked up from the grid's own selection and known by the id in brackets in its
    // text, so the test does not depend on where the list places the new user.
    const int row = List().Row();
    ASSERT_GE(row, 1);
    EXPECT_EQ(List().Cells(0, row).find("(7)") != std::string::npos, true) << List().Cells(0, row);
    EXPECT_EQ(users->CurrentUser()->UserId, 7);
    EXPECT_TRUE(users->edtLimitPrefix->Enabled());
    // User 5 already has a record, so the count stays at 2 and the selection moves from 7 back to
    // 5.
    AddUser(5);
    EXPECT_EQ(model->Users.size(), 2u);
    EXPECT_EQ(users->CurrentUser()->UserId, 5);
    EXPECT_EQ(users->lblUserInfoTitle->Caption().find(Cp1251("Данные по пользователю: ")), 0u);
}

// The rows hold users 1, 2 and 3. Deleting row 1 leaves the selection on row 1, now user 2.
// Deleting row 2, user 3, moves it up to row 1, and after the last deletion the row is 0 and the
// current user is null.
TEST_F(UsersPageTest, DeletingSelectsTheRowAboveOrTheFirstAndTheLastLeavesNoUser)
{
    AddUserRecord(1, "A");
    AddUserRecord(2, "B");
    AddUserRecord(3, "C");
    // A pre-trade record of user 1 is seeded to show that deleting a user takes his records in
    // that list along.
    auto tags = std::make_unique<TPretradeUserTags>();
    tags->userId = 1;
    model->PretradeLimits.push_back(std::move(tags));
    MountUsers();
    const char* question = "Вы действительно хотите удалить данные по этому пользователю?";
    ExpectMessageBox(IDYES, "", Cp1251(question));
    users->bBtnUserListDel->Click();
    EXPECT_EQ(List().Row(), 1);
    EXPECT_EQ(users->CurrentUser()->UserId, 2);
    EXPECT_TRUE(model->PretradeLimits.empty());
    List().FocusCell(0, 2);
    // Answering No must leave the two remaining records alone; the same question is then answered
    // with Yes for the same row.
    ExpectMessageBox(IDNO, "", Cp1251(question));
    users->bBtnUserListDel->Click();
    EXPECT_EQ(model->Users.size(), 2u);
    ExpectMessageBox(IDYES, "", Cp1251(question));
    users->bBtnUserListDel->Click();
    EXPECT_EQ(List().Row(), 1);
    ExpectMessageBox(IDYES, "", Cp1251(question));
    users->bBtnUserListDel->Click();
    EXPECT_TRUE(model->Users.empty());
    EXPECT_EQ(List().Row(), 0);
    EXPECT_EQ(users->CurrentUser(), nullptr);
}

TEST_F(UsersPageTest, CtrlSFindsAUserByAPartOfHisRow)
{
    // The search form has to exist before the key is pressed, as SearchingDialog returns the form
    // made here, and it must live until the modal run is over.
    auto search = std::make_unique<TformSearching>(nullptr);
    ASSERT_EQ(SearchingDialog(), search.get());
    AddUserRecord(5, "Petrov Ivan I");
    AddUserRecord(7, "Sidorova Anna A");
    MountUsers();
    // The selection starts on user 5, so ending on row 2 with user 7 can come just from the
    // search.
    ASSERT_EQ(users->CurrentUser()->UserId, 5);
    RunModal(
        [&]
        {
            // The key handler is called directly with S and the Ctrl state, with no keyboard input
            // to depend on.
            WORD key = 'S';
            users->strGrdUserListKeyDown(&List(), key, vcl::ssCtrl);
            return INT_PTR(0);
        },
        {vcl::testing::TypeInto("edtValue", "(7)"), vcl::testing::Click("bBtnSearch")});
    EXPECT_EQ(List().Row(), 2);
    EXPECT_EQ(users->CurrentUser()->UserId, 7);
}

// An emptied edit stores -1, which stands for no value, while 0 is a value of its own. Text that
// does not parse as a number leaves the stored value as it was.
TEST_F(UsersPageTest, NumberEditsStoreMinusOneWhenEmptiedAndRefuseWhatIsNoNumber)
{
    AddUserRecord(5, "Petrov Ivan I");
    model->Users[0].Commission = 2.5;
    MountUsers();
    EXPECT_EQ(users->edtUsersMoreComisEquity->Text(), "2.5");
    struct Case
    {
        vcl::TEdit* TUsersPage::*edit;
        double TUserDE::*field;
        const char* typed;
        double stored;
        const char* message;
    };
    // The order matters, as the cases share one user: 1.2.3 is refused and leaves the 0.75 of the
    // case before it, and the lone point leaves the 0 stored just above.
    const Case cases[] = {
        {&TUsersPage::edtUsersMoreComisEquity, &TUserDE::Commission, "", -1, ""},
        {&TUsersPage::edtUsersMoreComisBonds, &TUserDE::OblCommission, "0.75", 0.75, ""},
        {&TUsersPage::edtUsersMoreComisBonds, &TUserDE::OblCommission, "1.2.3", 0.75,
         "Недопустимый формат величины комиссии за сделку с голоса!"},
        {&TUsersPage::edtUsersOrderMaxValue, &TUserDE::OrderMaxValue, "1000", 1000, ""},
        {&TUsersPage::edtUsersOrderMaxValue, &TUserDE::OrderMaxValue, "0", 0, ""},
        {&TUsersPage::edtUsersOrderMaxValue, &TUserDE::OrderMaxValue, ".", 0,
         "Недопустимый формат величины максимального значения заявки!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        ExpectRefusal(c.message);
        TypeAndLeave(*(users->*c.edit), c.typed);
        EXPECT_EQ(model->Users[0].*c.field, c.stored);
        // The refused text stays in its edit, which keeps the focus.
        if (*c.message)
        {
            // The stored value is put back into the edit afterwards, so the refused text is gone
            // before the next case moves the focus.
            EXPECT_EQ((users->*c.edit)->Text(), c.typed);
            (users->*c.edit)->SetText(vcl::FloatToStr(c.stored));
        }
    }
    // The section name is the letter u and the user's id. The commission was emptied, so its old
    // 2.5 must be gone from it.
    const std::string section = Saved("u5");
    EXPECT_EQ(section.find("Commission=2.5"), std::string::npos) << section;
    EXPECT_NE(section.find("OblCommission=0.75"), std::string::npos) << section;
    // A maximum of 0 is one of its own: written, and shown when the user is
    // shown again.
    EXPECT_NE(section.find("OrderMaxValue=0"), std::string::npos) << section;
    // The page exists by now, so this call refills it from the model and the 0 shown comes from
    // the stored value, not from what was typed.
    MountUsers();
    EXPECT_EQ(users->edtUsersOrderMaxValue->Text(), "0");
}

// The choice changes the keys and not the numbers: with the flag set, the stored 1 and 2 are
// written as TradeCommission and TradeOblCommission.
TEST_F(UsersPageTest, PerTradeVoiceCommissionIsWrittenUnderItsOwnKeys)
{
    AddUserRecord(5, "Petrov Ivan I");
    model->Users[0].Commission = 1;
    model->Users[0].OblCommission = 2;
    MountUsers();
    EXPECT_EQ(users->cBoxUserComisVoiceInCurr->ItemIndex(), 0);
    users->cBoxUserComisVoiceInCurr->SetItemIndex(1);
    // Setting the index of a combo box from code sends no change notification, so the handler is
    // called by hand.
    users->cBoxUserComisVoiceInCurrChange(users->cBoxUserComisVoiceInCurr);
    EXPECT_TRUE(model->Users[0].TradeCommissionFlag);
    const std::string section = Saved("u5");
    EXPECT_NE(section.find("TradeCommission=1"), std::string::npos) << section;
    EXPECT_NE(section.find("TradeOblCommission=2"), std::string::npos) << section;
    EXPECT_EQ(users->cBoxUserComisVoiceInCurr->Text(), Cp1251("за сделку"));
}

TEST_F(UsersPageTest, AFloodCountThatIsNoNumberIsReportedAndNotStored)
{
    AddUserRecord(5, "Petrov Ivan I");
    model->Users[0].FloodControl = 10;
    MountUsers();
    // The sheet has to be the active one for its edit to take the focus and then lose it, which is
    // what triggers the store.
    users->pcUserSettings->SetActivePage(users->tsUserFloodControlOrders);
    win32ui::testing::PumpMessages();
    TfrmFloodControlOrders& frame = *users->frmUserFloodControlOrders;
    EXPECT_EQ(frame.edtCount->Text(), "10");
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение для количества транзакций!"));
    // A leading digit is not enough: 1x is refused as a whole and the 10 stays. After that 25 is
    // stored, and an emptied edit stores -1.
    TypeAndLeave(*frame.edtCount, "1x");
    EXPECT_EQ(model->Users[0].FloodControl, 10);
    TypeAndLeave(*frame.edtCount, "25");
    EXPECT_EQ(model->Users[0].FloodControl, 25);
    TypeAndLeave(*frame.edtCount, "");
    EXPECT_EQ(model->Users[0].FloodControl, -1);
}

TEST_F(UsersPageTest, FloodControlByClientRowsMustBeWholeNumbers)
{
    AddUserRecord(5, "Petrov Ivan I");
    MountUsers();
    users->pcUserSettings->SetActivePage(users->tsUserFloodControlOnClients);
    win32ui::testing::PumpMessages();
    vcl::TStringGrid& grid = *users->frmUserFloodControlOnClients->strGrid;
    struct Case
    {
        std::vector<std::string> row;
        const char* message;
    };
    // The cases differ in column 2 alone: 1.5 is not whole, the empty cell has no number, and 1000
    // passes. The good row comes last so that the refused ones can be seen to write nothing.
    const Case cases[] = {
        {{"C1", "10", "1.5", "100", ""}, "Недопустимое значение величины!"},
        {{"C1", "10", "", "100", ""}, "Недопустимое значение!"},
        {{"C1", "10", "1000", "100", ""}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        SetRows(grid, {c.row});
        ExpectRefusal(c.message);
        Leave(grid);
        const std::string saved = Saved("PreTrade_5");
        if (*c.message)
        {
            EXPECT_EQ(saved, "");
        }
    }
    // The accepted row makes one record for the user with one row in it, and its column 2 arrives
    // as checkInterval.
    ASSERT_EQ(model->PretradeFloodControl.size(), 1u);
    ASSERT_EQ(model->PretradeFloodControl[0]->rows.size(), 1u);
    EXPECT_EQ(model->PretradeFloodControl[0]->rows[0]->checkInterval, 1000);
}

TEST_F(UsersPageTest, APreTradeCellOverItsLimitIsNamedInTheMessage)
{
    AddUserRecord(5, "Petrov Ivan I");
    auto tags = std::make_unique<TPretradeUserTags>();
    tags->userId = 5;
    auto row = std::make_unique<TPretradeClientTag>();
    row->client = "C1";
    row->tag = "T1";
    row->amount = 10;
    row->currency = "SUR";
    tags->rows.push_back(std::move(row));
    model->PretradeLimits.push_back(std::move(tags));
    MountUsers();
    users->pcUserSettings->SetActivePage(users->tsUserPreTrade);
    win32ui::testing::PumpMessages();
    vcl::TStringGrid& grid = *users->frmUserPreTrade->strGrid;
    struct Case
    {
        int col;
        const char* typed;
        const char* message;
    };
    // Column 0 is the client, 1 the tag, 2 the sum and 3 the currency. Each case spoils one of
    // them: a tag of five characters, an empty client, a sum that is no number and a currency of
    // 13 characters.
    const Case cases[] = {
        {1, "ABCDE", "Недопустимое значение тега!"},
        {0, "", "Недопустимое значение кода клиента!"},
        {2, "ten", "Недопустимое значение суммы!"},
        {3, "ABCDEFGHIJKLM", "Недопустимое значение валюты!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The good text is kept and put back at the end of the pass, so the next case meets a row
        // with a single bad cell.
        const std::string kept = grid.Cells(c.col, 1);
        grid.SetCells(c.col, 1, c.typed);
        SelectedNodes().clear();
        ExpectMessageBox(IDOK, "", Cp1251(c.message));
        Leave(grid);
        // Besides the message, the refusal puts the cursor in the bad column and selects the
        // page's node, which brings the user back to the cell.
        EXPECT_EQ(grid.Col(), c.col);
        EXPECT_EQ(SelectedNodes(), std::vector<int>{TUsersPage::kNode});
        grid.SetCells(c.col, 1, kept);
    }
    // With the row good again, leaving the grid stores the new tag in the model, so earlier
    // refusals do not block a later store.
    grid.SetCells(1, 1, "T2");
    Leave(grid);
    EXPECT_EQ(model->PretradeLimits[0]->rows[0]->tag.str(), "T2");
}

TEST_F(UsersPageTest, TheEnglishBuildNamesTheBadCellInItsWords)
{
    UseLanguage(kEnglish);
    AddUserRecord(5, "Petrov Ivan I");
    MountUsers();
    EXPECT_EQ(users->lblUserInfoTitle->Caption(), "Data for the user: Petrov Ivan I");
    users->pcUserSettings->SetActivePage(users->tsUserPreTrade);
    win32ui::testing::PumpMessages();
    vcl::TStringGrid& grid = *users->frmUserPreTrade->strGrid;
    // The prompt asks for the client code alone, so the new row has C1 and no tag yet. Leaving it
    // names the tag first; once T1 is filled in, the sum x is named.
    RunModal([&] { return users->frmUserPreTrade->bBtnAdd->Click(), INT_PTR(0); },
             {vcl::testing::TypeInto("edtValue", "C1"), vcl::testing::Click("btnOk")});
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(0, 1), "C1");
    ExpectMessageBox(IDOK, "", "Invalid value of tag!");
    Leave(grid);
    grid.SetCells(1, 1, "T1");
    grid.SetCells(2, 1, "x");
    ExpectMessageBox(IDOK, "", "Invalid value of sum!");
    Leave(grid);
}

TEST_F(UsersPageTest, BoardListsRefuseAnUnknownClassAndARepeatedPair)
{
    AddUserRecord(5, "Petrov Ivan I");
    MountUsers();
    TfrmUserBoardList& frame = *users->frmUBL;
    // The host answers the class question with classChoice, so both clicks add TQBR and the list
    // gets two rows of the same class.
    host->classChoice = "TQBR";
    frame.bBtnBoardListAdd->Click();
    frame.bBtnBoardListAdd->Click();
    // The codes below are changed in the user's record and not in the grid, so the check made on
    // leaving has to look at the record.
    TUserDE& user = model->Users[0];
    ASSERT_EQ(user.Security.size(), 2u);
    vcl::TStringGrid& grid = *frame.strGrdBoardList;
    EXPECT_EQ(Rows(grid)[0], Cp1251("[Класс|Код расч.]"));
    // The same class twice with different settle codes is allowed.
    user.Security[0]->trdAcc = "S1";
    user.Security[1]->trdAcc = "S2";
    Leave(grid);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    // Now both rows are TQBR with S1, and the message names the repeated pair as class and code.
    user.Security[1]->trdAcc = "S1";
    SelectedNodes().clear();
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: TQBR/S1"));
    Leave(grid);
    EXPECT_EQ(SelectedNodes(), std::vector<int>{TUsersPage::kNode});
    // The pair is made distinct again before the class is spoiled, so the unknown class XXXX is
    // the one thing left to report.
    user.Security[1]->trdAcc = "S2";
    user.Security[1]->classCode = "XXXX";
    ExpectMessageBox(IDOK, "", Cp1251("Класса XXXX не существует"));
    Leave(grid);
}

} // namespace
} // namespace scrivel::testing
