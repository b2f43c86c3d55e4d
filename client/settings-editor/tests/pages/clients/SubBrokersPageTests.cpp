// The sub-brokers page on the tests' form: the sub-clients memo, the
// refused first move after a change, Add's rules, the delimiter edit, the
// repeats of the code tables when their panels are left.
#include <gtest/gtest.h>

#include "PeopleFixture.h"
#include "frames/lists/TagFrames.h"
#include "pages/PageGrids.h"
#include "vcl/testing/FormKit.h"
#include "win32ui/Input.h"

namespace scrivel::testing
{
namespace
{

// Tests seed the model first and mount the page after, because the page shows what the model held
// when it was filled.
class SubBrokersPageTest : public PeopleTest
{
protected:
    // Goes straight into the model, past the checks of the Add button, so the code is taken as
    // given.
    void AddSubBroker(const char* code, const char* clients)
    {
        auto record = std::make_unique<TSubBrokerData>();
        record->code = code;
        record->clients = clients;
        model->SubBrokers.push_back(std::move(record));
    }
    // Click blocks while the prompt is open, so it runs inside RunModal, which carries out the
    // listed steps on the prompt. The comma expression is there to give the lambda the INT_PTR
    // result.
    void AddThroughPrompt(const char* code)
    {
        RunModal([&] { return subBrokers->bBtnSubBrokerAdd->Click(), INT_PTR(0); },
                 {TypeInto("edtValue", code), Click("btnOk")});
    }
    vcl::TStringGrid& Grid() { return *subBrokers->strGrdSubBrokers; }
};

// Leaving the memo is what normalises the text: it is split into codes, long ones are cut, repeats
// dropped, and the rest sorted and joined with a comma and a blank.
TEST_F(SubBrokersPageTest, SubClientsAreSortedOnceEachAndLongCodesCut)
{
    struct Case
    {
        const char* name;
        const char* typed;
        const char* stored;
        bool cut;
    };
    // In the third case the 15 characters are cut to the first 12, ABCDEFGHIJKL, and A1 comes
    // before them because a digit sorts before a letter. In the second a blank separates codes
    // just as a comma does.
    const Case cases[] = {
        {"repeats and order", "B\r\nA\r\nB", "A, B", false},
        {"commas and blanks", "C2, C1 C3", "C1, C2, C3", false},
        {"15 characters", "ABCDEFGHIJKLMNO\r\nA1", "A1, ABCDEFGHIJKL", true},
        {"emptied", "", "", false},
    };
    AddSubBroker("SB1", "OLD");
    MountSubBrokers();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The answer has to be set before the memo is left, as the box comes up during that step.
        if (c.cut)
            ExpectMessageBox(IDOK, "", Cp1251("Коды клиентов с длиной более 12 символов исправлены!"));
        TypeAndLeave(*subBrokers->memSubClients, c.typed);
        EXPECT_EQ(model->SubBrokers[0]->clients, c.stored);
        const std::string saved = Saved("SubBrokers");
        EXPECT_EQ(saved, std::string(c.stored).empty() ? saved : "SB1=" + std::string(c.stored));
    }
}

// A changed memo costs one refused move: the grid stays on row 1 with the text A2 still shown, and
// the same move made again reaches row 2 and shows B.
TEST_F(SubBrokersPageTest, AfterAChangeTheFirstMoveIsRefusedAndTheSecondPasses)
{
    AddSubBroker("SB1", "A");
    AddSubBroker("SB2", "B");
    MountSubBrokers();
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_EQ(subBrokers->memSubClients->Text(), "A");
    // The memo gets the focus before its text is changed, so that moving to the grid really leaves
    // a changed memo. The pump lets the focus change finish before the first move is tried.
    subBrokers->memSubClients->SetFocus();
    subBrokers->memSubClients->SetText("A2");
    Grid().SetFocus();
    win32ui::testing::PumpMessages();
    Grid().FocusCell(0, 2);
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_EQ(subBrokers->memSubClients->Text(), "A2");
    Grid().FocusCell(0, 2);
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(subBrokers->memSubClients->Text(), "B");
}

TEST_F(SubBrokersPageTest, AddRefusesACodeTakenInAnyLetterCase)
{
    AddSubBroker("SB1", "");
    MountSubBrokers();
    struct Case
    {
        const char* code;
        const char* message; // empty: added
    };
    const Case cases[] = {
        {"SB1", "Такой код субброкера уже используется!"},
        // Both would be one key of the file, the second overwriting.
        {"sb1", "Такой код субброкера уже используется!"},
        {"SB2", ""},
    };
    // The cases build on one another: the count stays at 1 for SB1 and sb1, then becomes 2 with
    // SB2. An empty message adds 1 to the expected count, any other adds 0.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        const auto before = model->SubBrokers.size();
        ExpectRefusal(c.message);
        AddThroughPrompt(c.code);
        EXPECT_EQ(model->SubBrokers.size(), before + (*c.message ? 0 : 1));
    }
    // Sorted by code: the new one is selected, its memo ready.
    EXPECT_EQ(Rows(Grid()), (std::vector<std::string>{Cp1251("[Субброкеры]"), "SB1", "SB2"}));
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_TRUE(subBrokers->memSubClients->Enabled());
    // Boxes from the refusals above are dropped from the log, so the check after leaving the grid
    // sees just those raised by the leave itself.
    win32ui::ClearMessageBoxLog();
    Leave(Grid());
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    // A sub-broker with no clients is still written, as a key with an empty value.
    EXPECT_EQ(Saved("SubBrokers"), "SB1=|SB2=");
}

// The language is switched before the page is mounted, so the grid title is already made in
// English. P1 is seeded as a prefix so that adding it again is refused.
TEST_F(SubBrokersPageTest, TheEnglishBuildSaysTheSameInItsWords)
{
    UseLanguage(kEnglish);
    AddSubBroker("SB1", "");
    auto item = std::make_unique<TTwoStringsItem>();
    item->key = "P1";
    model->GlobalLimitTrdaccs.push_back(std::move(item));
    MountSubBrokers();
    EXPECT_EQ(Rows(Grid())[0], "[Subbrokers:]");
    ExpectMessageBox(IDOK, "", "Client codes exceeding 12 characters have been corrected!");
    TypeAndLeave(*subBrokers->memSubClients, "ABCDEFGHIJKLMNO");
    // The two blanks after P1 are part of the expected text.
    ExpectMessageBox(IDOK, "", "Prefix P1  already exists!");
    RunModal([&] { return subBrokers->frmGlobalLimitTrdaccs->bBtnClientCodeAdd->Click(), INT_PTR(0); },
             {TypeInto("edtValue", "P1"), Click("btnOk")});
}

// The prompt's keys already keep most of these out; a pasted code meets
// the same rule.
TEST(TypedCodeCharacters, TheFileBreakingCharactersCountAsDelimiters)
{
    // This test has no fixture behind it, so it sets the language its expected messages are
    // written in.
    SetBuildLanguage(kRussian);
    struct Case
    {
        const char* code;
        const char* problem;
    };
    // The delimiter passed below is the bar, yet the semicolon, equals sign, comma, brackets and a
    // control character get the same message; a blank has its own. The last literal is split in
    // two because B is a hex digit and would otherwise be read as part of the escape.
    const Case cases[] = {
        {"SB1", ""},
        {"S B", "Код клиента не должен содержать пробелы"},
        {"S|B", "Код клиента не должен содержать разделителей"},
        {"S;B", "Код клиента не должен содержать разделителей"},
        {"S=B", "Код клиента не должен содержать разделителей"},
        {"S,B", "Код клиента не должен содержать разделителей"},
        {"[SB", "Код клиента не должен содержать разделителей"},
        {"SB]", "Код клиента не должен содержать разделителей"},
        {"S\x01" "B", "Код клиента не должен содержать разделителей"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CodeCharactersProblem(c.code, '|'), Cp1251(c.problem));
    }
}

// Deleting row 3 selects row 2, and the next two deletions remove SB2 and SB1. The grid then holds
// just the placeholder row, without the title, and the memo is disabled as there is no sub-broker
// to edit.
TEST_F(SubBrokersPageTest, DeletingMovesUpAndTheLastLeavesThePlaceholder)
{
    AddSubBroker("SB1", "");
    AddSubBroker("SB2", "");
    AddSubBroker("SB3", "");
    MountSubBrokers();
    Grid().FocusCell(0, 3);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данного субброкера?"));
    subBrokers->bBtnSubBrokerDel->Click();
    EXPECT_EQ(Grid().Row(), 2);
    for (int i = 0; i < 2; ++i)
    {
        // Each deletion asks again, so an answer is set before each click.
        ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данного субброкера?"));
        subBrokers->bBtnSubBrokerDel->Click();
    }
    EXPECT_TRUE(model->SubBrokers.empty());
    EXPECT_EQ(Rows(Grid()), std::vector<std::string>{Cp1251("(<нет субброкеров>)")});
    EXPECT_FALSE(subBrokers->memSubClients->Enabled());
}

TEST_F(SubBrokersPageTest, TheDelimiterEditRefusesItsKeysAndStoresOneCharacter)
{
    // Of the stored text the edit shows one character: the leading blank is passed over and the
    // first character after it, #, is kept.
    model->AddSubClientDelimiter = " #x ";
    MountSubBrokers();
    vcl::TEdit& edit = *subBrokers->edtAddSubClientDelimiter;
    EXPECT_EQ(edit.Text(), "#");
    edit.SetFocus();
    // The edit is emptied first so that a refused key can be told by the text staying empty.
    edit.SetText("");
    for (const char* key : {" ", "|", ";"})
    {
        SCOPED_TRACE(key);
        // Cleared on each pass, so a beep found afterwards belongs to this key and not to the one
        // before.
        win32ui::ClearBeepLog();
        win32ui::input::Type(edit.Handle(), key);
        win32ui::testing::PumpMessages();
        EXPECT_EQ(edit.Text(), "");
        EXPECT_FALSE(win32ui::BeepLog().empty());
    }
    win32ui::input::Type(edit.Handle(), "-");
    Leave(edit);
    EXPECT_EQ(model->AddSubClientDelimiter, "-");
    // Emptying the edit is accepted and stores an empty delimiter.
    TypeAndLeave(edit, "");
    EXPECT_EQ(model->AddSubClientDelimiter, "");
}

TEST_F(SubBrokersPageTest, ARepeatInEitherCodeTableIsReportedWhenItsPanelIsLeft)
{
    // Both tables use the same frame class and item type, so pointers to members let one loop
    // drive either of them.
    struct Case
    {
        const char* name;
        TfrmTableTwoClientCodes* TSubBrokersPage::*frame;
        TOwnedList<TTwoStringsItem> TOptDealer::*list;
        const char* section;
    };
    const Case cases[] = {
        {"informational", &TSubBrokersPage::frmInfoGlobals, &TOptDealer::InfoGlobals, "InfoGlobals"},
        {"by prefix", &TSubBrokersPage::frmGlobalLimitTrdaccs, &TOptDealer::GlobalLimitTrdaccs, "GlobalLimitTrdaccs"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto item = std::make_unique<TTwoStringsItem>();
        item->key = "K0";
        item->value = "V0";
        (model.get()->*c.list).clear();
        (model.get()->*c.list).push_back(std::move(item));
        // The first pass creates the page and the second refills it, which is why the item of each
        // case goes into the model beforehand.
        MountSubBrokers();
        TfrmTableTwoClientCodes* frame = subBrokers->*c.frame;
        ASSERT_NE(frame, nullptr);
        vcl::TStringGrid& grid = *frame->strClientCodes;
        // Letter case aside, a repeat: both would be one key of the file.
        SetRows(grid, {{"K1", "V1"}, {"K2", "V2"}, {"k1", "V3"}});
        // Nodes recorded while mounting or in the previous case would otherwise mix with the one
        // selected by the refused leave.
        SelectedNodes().clear();
        ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: k1"));
        Leave(grid);
        // A refused table is not stored even in part: K1 and K2 are fine by themselves, but the
        // model keeps K0=V0 until the repeat is gone.
        EXPECT_EQ(Saved(c.section), "K0=V0");
        EXPECT_EQ(SelectedNodes(), std::vector<int>{TSubBrokersPage::kNode});
        // Column 0 of row 3 is the key of the third data row. With k1 changed to K3 the keys
        // differ, so leaving again replaces K0 with the three rows.
        grid.SetCells(0, 3, "K3");
        Leave(grid);
        EXPECT_EQ(Saved(c.section), "K1=V1|K2=V2|K3=V3");
    }
}

// The prefix p1 clashes with P1 whatever the letter case. P0 is accepted and sorts before P1, so
// it lands in row 1, where column 1, its still empty account, is opened for typing.
TEST_F(SubBrokersPageTest, AddingALimitCodeRefusesOneThereAndOpensTheValueCell)
{
    auto item = std::make_unique<TTwoStringsItem>();
    item->key = "P1";
    model->GlobalLimitTrdaccs.push_back(std::move(item));
    MountSubBrokers();
    TfrmTableTwoClientCodes& frame = *subBrokers->frmGlobalLimitTrdaccs;
    ExpectMessageBox(IDOK, "", Cp1251("Префикс p1 уже существует!"));
    RunModal([&] { return frame.bBtnClientCodeAdd->Click(), INT_PTR(0); }, {TypeInto("edtValue", "p1"), Click("btnOk")});
    RunModal([&] { return frame.bBtnClientCodeAdd->Click(), INT_PTR(0); }, {TypeInto("edtValue", "P0"), Click("btnOk")});
    vcl::TStringGrid& grid = *frame.strClientCodes;
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Префикс торгового счета|Основной торговый счет]"), "P0|",
                                                    "P1|"}));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_TRUE(grid.EditorMode());
}

} // namespace
} // namespace scrivel::testing
