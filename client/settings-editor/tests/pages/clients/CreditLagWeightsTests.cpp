// The margin-lending page's library-wide security weights (the keys, the
// rows read when the panel is left, what reaches the settings file and is
// read back), the lists its grids edit and what its correlation switch
// changes on the securities page.
#include <gtest/gtest.h>

#include "PageSteps.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/lists/SecurityDiscountsFrame.h"
#include "pages/clients/CreditLagPage.h"
#include "pages/securities/SecuritiesPage.h"
#include "pages/PricePagesFixture.h"
#include "vcl/Clipbrd.h"
#include "vcl/testing/FormKit.h"
#include "win32ui/Input.h"

using vcl::TStringGrid;

namespace scrivel::testing
{
namespace
{

class CreditLagWeightsTest : public CreditLagTest
{
protected:
    CreditLagWeightsTest() { weightsSheetShown = true; }
    TStringGrid& Grid() { return *page->strGrdSecurityWeight; }
    void AddWeight(const std::string& code)
    {
        ClickModal(*page->bBtnSecurityWeightAdd,
                   {vcl::testing::TypeInto("edtValue", code), vcl::testing::Click("btnOk")});
    }
    void Press(WORD key, bool control = false)
    {
        win32ui::input::PressKey(Grid().Handle(), key, false, control);
        win32ui::testing::PumpMessages();
    }
    std::vector<std::string> StoredCodes() const
    {
        std::vector<std::string> codes;
        for (const auto& weight : model->SecurityWeight)
            codes.push_back(weight->code);
        return codes;
    }
};

void AddStoredWeight(TOptDealer& dealer, const char* code)
{
    auto weight = std::make_unique<TSecurityWeight>();
    weight->code = code;
    weight->longWeight = 0.5;
    weight->shortWeight = 0.7;
    weight->longVolume = -1;
    weight->shortVolume = 10;
    weight->discountDeviation = -1;
    dealer.SecurityWeight.push_back(std::move(weight));
}

struct WeightCase
{
    const char* name;
    std::vector<std::vector<std::string>> rows;
    // Empty: the rows are taken.
    const char* message;
    int badRow, badCol;
    std::vector<std::string> stored;
};

const WeightCase kWeightCases[] = {
    {"empty volumes and deviation", {{"SBER", "1", "1", "", "", ""}}, "", 0, 0, {"SBER"}},
    {"deviation above 100",
     {{"SBER", "1", "1", "", "", "101"}},
     "Имеются недопустимые значения по бумаге SBER\rОшибка: Недопустимая величина % отклонения дисконта",
     1,
     1,
     {"OLD"}},
    {"short no number",
     {{"GAZP", "1", "1", "", "", ""}, {"SBER", "1", "", "", "", ""}},
     "Имеются недопустимые значения по бумаге SBER\rОшибка: Недопустимая величина",
     2,
     1,
     {"OLD"}},
    {"negative short volume",
     {{"SBER", "1", "1", "", "-1", ""}},
     "Имеются недопустимые значения по бумаге SBER\rОшибка: Недопустимая величина обеспечения short",
     1,
     1,
     {"OLD"}},
    {"repeated security",
     {{"SBER", "1", "1", "", "", ""}, {"SBER", "2", "2", "", "", ""}},
     "Повторение значения: SBER",
     2,
     0,
     {"OLD"}},
    {"taken sorted, blank codes left out",
     {{"SBER", "1.5", "2", "100", "0", "100"}, {"", "", "", "", "", ""}, {"GAZP", "1", "1", "", "", "0"}},
     "",
     0,
     0,
     {"GAZP", "SBER"}},
};

TEST_F(CreditLagWeightsTest, WeightRowsAreTakenOnlyWhenEveryRowReads)
{
    for (const WeightCase& c : kWeightCases)
    {
        SCOPED_TRACE(c.name);
        model->SecurityWeight.clear();
        AddStoredWeight(*model, "OLD");
        Mount();
        EXPECT_EQ(Rows(Grid()),
                  (std::vector<std::string>{Cp1251("[Бумага|Long|Short|Об. long|Об. short|% откл. диск.]"),
                                            "OLD|0.5|0.7||10|"}));
        Enter(Grid());
        SetRows(Grid(), c.rows);
        SelectedNodes().clear();
        ExpectRefusal(c.message);
        FocusOther();
        EXPECT_EQ(StoredCodes(), c.stored);
        if (!*c.message)
            continue;
        EXPECT_EQ(SelectedNodes(), (std::vector<int>{TCreditLagPage::kNode}));
        EXPECT_EQ(Grid().Row(), c.badRow);
        EXPECT_EQ(Grid().Col(), c.badCol);
        EXPECT_TRUE(Grid().EditorMode());
        EXPECT_TRUE(Grid().Focused() || Grid().InplaceEditor()->Focused());
        // What was typed stays for correcting.
        EXPECT_EQ(Grid().Cells(0, c.badRow), c.rows[static_cast<std::size_t>(c.badRow) - 1][0]);
        Grid().SetEditorMode(false);
        SetRows(Grid(), {{"OLD", "0.5", "0.7", "", "10", ""}});
        FocusOther();
    }
    // The last case's rows, as written and read back.
    EXPECT_EQ(SectionOf(*model, "SecurityWeight"), "GAZP=1,1,,,0|SBER=1.5,2,100,0,100");
    const auto back = ReadBack(*model);
    ASSERT_EQ(back->SecurityWeight.size(), 2u);
    EXPECT_EQ(back->SecurityWeight[0]->code, "GAZP");
    EXPECT_DOUBLE_EQ(back->SecurityWeight[0]->longVolume, -1);
    EXPECT_DOUBLE_EQ(back->SecurityWeight[1]->shortWeight, 2);
    EXPECT_DOUBLE_EQ(back->SecurityWeight[1]->discountDeviation, 100);
    // The page was filled again from the sorted list.
    EXPECT_EQ(Rows(Grid())[1], "GAZP|1|1|||0");
}

TEST_F(CreditLagWeightsTest, TheBadRowMessageOfTheEnglishBuild)
{
    UseLanguage(kEnglish);
    Mount();
    Enter(Grid());
    SetRows(Grid(), {{"SBER", "1", "1", "", "", "101"}});
    ExpectMessageBox(IDOK, "",
                     "There are invalid values on security SBER\rError: Intolerable discount variance % value");
    FocusOther();
    EXPECT_TRUE(model->SecurityWeight.empty());
}

TEST_F(CreditLagWeightsTest, TheKeysAddPasteAndDeleteRows)
{
    AddStoredWeight(*model, "SBER");
    Mount();
    Enter(Grid());
    // Insert asks for a code; the row goes to its sorted place with 1 and 1.
    AnswerPrompt([&] { Press(VK_INSERT); }, "GAZP");
    EXPECT_EQ(Rows(Grid())[1], "GAZP|1|1|||");
    EXPECT_EQ(Grid().Row(), 1);
    // A pasted number takes the point whatever the clipboard had.
    Grid().SetEditorMode(false);
    Grid().FocusCell(3, 1);
    vcl::Clipboard()->SetAsText("2,5");
    Press('V', true);
    EXPECT_EQ(Grid().Cells(3, 1), "2.5");
    // Letters do not reach a number column.
    TypeInCell(Grid(), 4, 1, "x7");
    EXPECT_EQ(Grid().InplaceEditor()->Text(), "7");
    // Delete beside an open editor on a row with its code leaves the row.
    Press(VK_DELETE);
    EXPECT_EQ(Rows(Grid()).size(), 3u);
    Grid().SetEditorMode(false);
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данные по этой бумаге?"));
    Press(VK_DELETE);
    EXPECT_EQ(Rows(Grid()).size(), 3u);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данные по этой бумаге?"));
    Press(VK_DELETE);
    EXPECT_EQ(Rows(Grid()), (std::vector<std::string>{Cp1251("[Бумага|Long|Short|Об. long|Об. short|% откл. диск.]"),
                                                      "SBER|0.5|0.7||10|"}));
    // The model changes only when the panel is left.
    ASSERT_EQ(model->SecurityWeight.size(), 1u);
    AddWeight("LKOH");
    FocusOther();
    EXPECT_EQ(StoredCodes(), (std::vector<std::string>{"LKOH", "SBER"}));
}

TEST_F(CreditLagWeightsTest, EnterAndEscapeInTheCellEditorFollowTheGridsRules)
{
    AddStoredWeight(*model, "GAZP");
    AddStoredWeight(*model, "SBER");
    Mount();
    // Enter moves right along the row, from the deviation to the next row.
    TypeInCell(Grid(), 1, 1, "2");
    win32ui::input::PressKey(Grid().InplaceEditor()->Handle(), VK_RETURN);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Grid().Col(), 2);
    EXPECT_EQ(Grid().Row(), 1);
    Grid().SetEditorMode(false);
    TypeInCell(Grid(), 5, 1, "5");
    win32ui::input::PressKey(Grid().InplaceEditor()->Handle(), VK_RETURN);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Grid().Col(), 0);
    EXPECT_EQ(Grid().Row(), 2);
    // Escape on a row whose code is blank deletes the row.
    Grid().SetEditorMode(false);
    Grid().SetCells(0, 2, "");
    TypeInCell(Grid(), 0, 2, "");
    win32ui::input::PressKey(Grid().InplaceEditor()->Handle(), VK_ESCAPE);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Rows(Grid()).size(), 2u);
    FocusOther();
    ASSERT_EQ(StoredCodes(), (std::vector<std::string>{"GAZP"}));
    EXPECT_DOUBLE_EQ(model->SecurityWeight[0]->longWeight, 2);
    EXPECT_DOUBLE_EQ(model->SecurityWeight[0]->discountDeviation, 5);
}

TEST_F(CreditLagWeightsTest, TheGridsEditTheLibraryWideLists)
{
    auto* fresh = new TCreditLagPage(form->tsLending);
    EXPECT_EQ(fresh->ClientWeightsRef, nullptr);
    EXPECT_EQ(fresh->ClientDiscountsRef, nullptr);
    delete fresh;
    auto discount = std::make_unique<TSecurityDiscounts>();
    discount->code = "SBER";
    model->SecurityDiscounts.push_back(std::move(discount));
    Mount();
    EXPECT_EQ(page->ClientWeightsRef, &model->SecurityWeight);
    EXPECT_EQ(page->ClientDiscountsRef, &model->SecurityDiscounts);
    ASSERT_NE(page->frmSecurityDiscountsGlobal, nullptr);
    EXPECT_EQ(page->frmSecurityDiscountsGlobal->strGrdSecurityDiscounts->Cells(0, 1), "SBER");
    // A new model: the page follows it when bound and filled again.
    auto other = std::make_unique<TOptDealer>();
    other->SetDefaults();
    page->Bind(*other);
    page->FillCreditLagPage();
    EXPECT_EQ(page->ClientWeightsRef, &other->SecurityWeight);
    EXPECT_EQ(page->ClientDiscountsRef, &other->SecurityDiscounts);
    page->Bind(*model);
    page->FillCreditLagPage();
}

TEST_F(CreditLagWeightsTest, TheCorrelationSwitchEnablesTheSecuritiesPageCorrelations)
{
    // Before the securities page is made the switch only stores.
    Mount();
    ASSERT_TRUE(page->cBoxUseCorrelation->Checked());
    ClickOn(*page->cBoxUseCorrelation);
    EXPECT_FALSE(model->UseCorrelation);
    TSecuritiesPage* securities = MountSecuritiesPage(form->tsPrices, *model);
    ASSERT_NE(securities->frmAddCorrelation, nullptr);
    vcl::TStringGrid& correlations = *securities->frmAddCorrelation->strGrdAddCorrelation;
    EXPECT_FALSE(correlations.Enabled());
    for (const bool on : {true, false, true})
    {
        SCOPED_TRACE(on);
        ClickOn(*page->cBoxUseCorrelation);
        EXPECT_EQ(model->UseCorrelation, on);
        EXPECT_EQ(correlations.Enabled(), on);
    }
    // Filling the page shows the switch and changes nothing else.
    model->UseCorrelation = false;
    Mount();
    EXPECT_FALSE(page->cBoxUseCorrelation->Checked());
    EXPECT_TRUE(correlations.Enabled());
}

} // namespace
} // namespace scrivel::testing
