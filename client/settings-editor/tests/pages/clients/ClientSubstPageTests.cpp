// The code-substitution page on the tests' form: the row check when the
// panel is left, the pairs that may not repeat, the two switches and the
// cross-trade rule, the saved section.
#include <gtest/gtest.h>

#include "PeopleFixture.h"

namespace scrivel::testing
{
namespace
{

class ClientSubstPageTest : public PeopleTest
{
protected:
    void SetUp() override
    {
        PeopleTest::SetUp();
        model->CheckClient = true;
    }
    vcl::TStringGrid& Grid() { return *subst->strGrdClCodesChange; }
    void AddRow(const char* a, const char* b, const char* c, const char* d)
    {
        auto item = TQuadStringsItem{a, b, c, d};
        model->ChangeClientCodes.push_back(item);
    }
};

TEST_F(ClientSubstPageTest, LeavingThePanelChecksEveryRowAndStoresOnlyWhenAllPass)
{
    const std::string repeated = "Данное сочетание кода клиента и торгового счёта уже существует: \r";
    struct Case
    {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        const char* message; // empty: the rows are stored
        int col, row;        // the cell selected after a failure
        const char* saved;
    };
    const Case cases[] = {
        {"empty code", {{"", "", "B1", ""}}, "Код клиента не может быть пустым", 0, 1, ""},
        {"13 characters", {{"C1", "", "ABCDEFGHIJKLM", ""}}, "Код клиента не должен быть длиннее 12-ти символов", 2,
         1, ""},
        {"a blank", {{"A B", "", "B1", ""}}, "Код клиента не должен содержать пробелы", 0, 1, ""},
        {"the host's delimiter", {{"A|B", "", "B1", ""}}, "Код клиента не должен содержать разделителей", 0, 1, ""},
        {"a semicolon", {{"C1", "", "B;1", ""}}, "Код клиента не должен содержать разделителей", 2, 1, ""},
        {"an equals sign", {{"C=1", "", "B1", ""}}, "Код клиента не должен содержать разделителей", 0, 1, ""},
        {"a bracket", {{"C1", "", "[B1", ""}}, "Код клиента не должен содержать разделителей", 2, 1, ""},
        {"a comma in an account", {{"C1", "A,1", "B1", ""}}, "Торговый счет не должен содержать разделителей", 1, 1,
         ""},
        {"a tab in an account", {{"C1", "", "B1", "A\t1"}}, "Торговый счет не должен содержать разделителей", 3, 1,
         ""},
        {"a second bad row", {{"C1", "", "B1", ""}, {"C2", "A 2", "B2", ""}}, "Торговый счет не должен содержать пробелы",
         1, 2, ""},
        {"a pair twice", {{"C1", "A1", "B1", ""}, {"C1", "A1", "B2", ""}}, "C1,A1", 0, 2, ""},
        {"a broker pair as another row's exchange pair", {{"C1", "A1", "B1", ""}, {"C2", "", "C1", "A1"}}, "C1,A1", 0,
         2, ""},
        {"empty accounts and one code with two accounts",
         {{"C1", "", "B1", ""}, {"C1", "A1", "B2", "A2"}},
         "",
         0,
         0,
         "C1,A1=B2,A2|C1=B1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        model->ChangeClientCodes.clear();
        AddRow("OLD", "", "NEW", "");
        MountSubst();
        SetRows(Grid(), c.rows);
        SelectedNodes().clear();
        const std::string message = c.message;
        if (!message.empty())
        {
            const std::string shown =
                message.find(',') != std::string::npos && message.size() < 8 ? repeated + message : message;
            ExpectMessageBox(IDOK, "", Cp1251(shown.c_str()));
        }
        Leave(Grid());
        if (message.empty())
        {
            EXPECT_EQ(Saved("ChangeClientCodes"), c.saved);
            EXPECT_TRUE(SelectedNodes().empty());
            continue;
        }
        EXPECT_EQ(Saved("ChangeClientCodes"), "OLD=NEW");
        EXPECT_EQ(Grid().Col(), c.col);
        EXPECT_EQ(Grid().Row(), c.row);
        EXPECT_TRUE(Grid().EditorMode());
        EXPECT_EQ(SelectedNodes(), std::vector<int>{TClientSubstPage::kNode});
    }
}

TEST_F(ClientSubstPageTest, TheEnglishBuildReportsTheSameRulesInItsWords)
{
    UseLanguage(kEnglish);
    MountSubst();
    SetRows(Grid(), {{"C1", "A1", "B1", ""}, {"C1", "A1", "B2", ""}});
    ExpectMessageBox(IDOK, "", "Client code and trading account combination already exists: \rC1,A1");
    Leave(Grid());
    SetRows(Grid(), {{"C;1", "", "B1", ""}});
    ExpectMessageBox(IDOK, "", "Client code must not contain separators");
    Leave(Grid());
    EXPECT_EQ(Rows(Grid())[0],
              "[Client code (exchange)|Trading account (exchange)|Client code (broker)|Trading account (broker)]");
}

TEST_F(ClientSubstPageTest, ShowingThePageSortsTheRowsAndSetsTheSwitches)
{
    AddRow(" C2 ", "", "B2", "");
    AddRow("C1", "A2", "B3", "");
    AddRow("C1", "A1", "B1", " X1 ");
    model->CrossTradeRetry = true;
    model->ChangeClientCodesStrict = true;
    MountSubst();
    EXPECT_EQ(Rows(Grid()), (std::vector<std::string>{Cp1251("[Код клиента (биржа)|Торговый счёт (биржа)|Код "
                                                             "клиента (брокер)|Торговый счёт (брокер)]"),
                                                      "C1|A1|B1|X1", "C1|A2|B3|", "C2||B2|"}));
    EXPECT_TRUE(subst->cBoxCrossTradeRetry->Checked());
    EXPECT_TRUE(subst->cBoxCrossTradeRetry->Enabled());
    EXPECT_FALSE(subst->cBoxChangeClientCodesStrict->Checked());
}

TEST_F(ClientSubstPageTest, TheSwitchesStoreWhenClickedAndTheLastRowTakesCrossTradeAway)
{
    AddRow("C1", "", "B1", "");
    model->CrossTradeRetry = true;
    model->ChangeClientCodesStrict = true;
    MountSubst();
    EXPECT_NE(Saved("GENERAL").find("ChangeClientCodesStrict=1"), std::string::npos) << Saved("GENERAL");
    // By prefix is the key at 0, its default, which the file leaves out.
    subst->cBoxChangeClientCodesStrict->SetChecked(true);
    EXPECT_FALSE(model->ChangeClientCodesStrict);
    EXPECT_EQ(Saved("GENERAL").find("ChangeClientCodesStrict"), std::string::npos) << Saved("GENERAL");
    subst->cBoxChangeClientCodesStrict->SetChecked(false);
    EXPECT_TRUE(model->ChangeClientCodesStrict);

    Grid().FocusCell(0, 1);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данное соответствие?"));
    subst->bBtnClCodesChangeDel->Click();
    EXPECT_EQ(Grid().RowCount(), 1);
    EXPECT_FALSE(subst->cBoxCrossTradeRetry->Checked());
    EXPECT_FALSE(subst->cBoxCrossTradeRetry->Enabled());
    EXPECT_FALSE(model->CrossTradeRetry);
    Leave(Grid());
    EXPECT_EQ(Saved("ChangeClientCodes"), "");
}

TEST_F(ClientSubstPageTest, AddRefusesWhileARowIsBadAndOpensTheNewRowOtherwise)
{
    AddRow("C1", "", "B1", "");
    MountSubst();
    Grid().SetCells(2, 1, "B 1");
    ExpectMessageBox(IDOK, "", Cp1251("Код клиента не должен содержать пробелы"));
    subst->bBtnClCodesChangeAdd->Click();
    EXPECT_EQ(Grid().RowCount(), 2);
    Grid().SetCells(2, 1, "B1");
    subst->bBtnClCodesChangeAdd->Click();
    ASSERT_EQ(Grid().RowCount(), 3);
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(Grid().Col(), 0);
    EXPECT_TRUE(Grid().EditorMode());
    // The empty new row does not pass: the list keeps its content.
    ExpectMessageBox(IDOK, "", Cp1251("Код клиента не может быть пустым"));
    Leave(Grid());
    EXPECT_EQ(Saved("ChangeClientCodes"), "C1=B1");
}

} // namespace
} // namespace scrivel::testing
