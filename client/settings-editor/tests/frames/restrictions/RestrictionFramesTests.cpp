// The restriction frames by counterparty, settlement currency and REPO
// term: the stored forms of typed cells, the row checks and the check of
// common classes among records of equal keys when the frame is left.
#include <tuple>

#include <gtest/gtest.h>

#include "tests/frames/GridFrameFixture.h"
#include "tests/frames/FrameSetFixture.h"
#include "text/TextUtils.h"

namespace scrivel::testing
{
namespace
{

// The record the lists the cases bind belong to.
const TRecordLife testOwner;

std::unique_ptr<TProhibitedCPAndSettlementCurrency> Prohibition(const char* cp, const char* currency,
                                                                const char* classes)
{
    auto record = std::make_unique<TProhibitedCPAndSettlementCurrency>();
    record->first = cp;
    record->second = currency;
    SplitToStringList(record->list, classes, ",", true);
    return record;
}

class RestrictionsTest
    : public GridFrameTest<FrameSetTest, &TFrameSetTestForm::frmGlobalRestrictionsBySettlementCurrency,
                           &TfrmRestrictionsBySettlementCurrency::strGrdRestrictions>
{
protected:
    TOwnedList<TProhibitedCPAndSettlementCurrency> list;
};

TEST_F(RestrictionsTest, RecordsOfEqualKeysSharingAClassFailTheExitAcrossARecordBetween)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<const char*>> records; // counterparty, currency, classes
        const char* message;                           // null: passes
        int row;
    };
    const Case cases[] = {
        {"a shared class beyond the neighbour",
         {{"CP1", "RUB", "C1,EQBR"}, {"CP1", "RUB", "C2"}, {"CP1", "RUB", "EQBR"}},
         "Дублирование настроек для CP1, RUB, EQBR",
         1},
        {"all classes beside a list", {{"CP1", "RUB", "<ALL>"}, {"CP1", "RUB", "C1"}}, nullptr, 0},
        {"all classes twice",
         {{"CP1", "RUB", "<ALL>"}, {"CP1", "<ALL>", "C1"}, {"CP1", "RUB", "<ALL>"}},
         "Дублирование настроек для CP1, RUB, <ALL>",
         2},
        {"another counterparty", {{"CP1", "RUB", "C1"}, {"CP2", "RUB", "C1"}}, nullptr, 0},
        {"an unknown class", {{"CP1", "RUB", "ZZ"}}, "Недопустимый класс: ZZ", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The records the person gives the list bound empty: records bound as
        // they stand are kept as read.
        list.clear();
        frame->SetDataAndRefill(&testOwner, &list, Node(1));
        for (const auto& r : c.records)
            list.push_back(Prohibition(r[0], r[1], r[2]));
        frame->Refill();
        LeaveExpecting(*grid, c.message);
        if (c.message != nullptr)
        {
            EXPECT_EQ(grid->Row(), c.row);
            EXPECT_TRUE(grid->EditorMode());
        }
        EXPECT_EQ(list.size(), c.records.size());
        frame->SetDataAndRefill(&testOwner, nullptr, nullptr);
        Leave();
    }
}

TEST_F(RestrictionsTest, TheCounterpartyTakesTheMarkerInAnyCaseAndRefusesOtherAngles)
{
    list.push_back(Prohibition("CP1", "RUB", "C1"));
    list.push_back(Prohibition("CP2", "RUB", "C1"));
    frame->SetDataAndRefill(&testOwner, &list, Node(1));
    Put(*grid, 0, 1, "<all>");
    EXPECT_EQ(list[0]->first, "<ALL>");
    Put(*grid, 0, 1, "<X");
    EXPECT_EQ(list[0]->first, "<X");
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение: <X"));
    grid->SetRow(2);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(grid->Row(), 1);
    grid->InplaceEditor()->SetText("CP1");
    win32ui::testing::PumpMessages();
    // An emptied currency means every currency; an emptied class list all classes.
    Put(*grid, 1, 1, "");
    EXPECT_EQ(list[0]->second, "<ALL>");
    Put(*grid, 2, 1, " ");
    EXPECT_EQ(list[0]->list.CommaText(), "<ALL>");
}

TEST_F(RestrictionsTest, AddingTwiceWithoutFillingSelectsTheFirstNewRecord)
{
    frame->SetDataAndRefill(&testOwner, &list, Node(1));
    frame->bBtnAdd->Click();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->second, "<ALL>");
    EXPECT_EQ(Rows(*grid).back(), "||");
    ExpectMessageBox(IDOK, "", Cp1251("Допускаются только непустые значения!"));
    frame->bBtnAdd->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(grid->Row(), 1);
}

class MaxValueTest : public RestrictionsTest
{
protected:
    void SetUp() override
    {
        RestrictionsTest::SetUp();
        auto record = std::make_unique<TRestrictMaxValueForSettlementCurrency>();
        record->text = "RUB";
        record->list.Add("C1");
        record->side = 0;
        values.push_back(std::move(record));
        value->SetDataAndRefill(&testOwner, &values, Node(1));
    }
    TOwnedList<TRestrictMaxValueForSettlementCurrency> values;
    FormControl<&TFrameSetTestForm::frmGlobalRestrictMaximumOrderValueForSettlementCurrency> value{frames};
};

TEST_F(MaxValueTest, ValuesAreNormalisedNegativesRefusedAndTheSideStoredByItsCode)
{
    vcl::TStringGrid& g = *value->strGrdRestrictions;
    EXPECT_EQ(g.Cells(2, 1), Cp1251("Покупка"));
    Edit(g, 3, 1);
    Type(g, "1,5");
    EXPECT_EQ(values[0]->value, "1.5");
    Put(g, 3, 1, "abc");
    EXPECT_EQ(values[0]->value, "");
    Put(g, 3, 1, "-3");
    ExpectMessageBox(IDOK, "", Cp1251("Допускаются только неотрицательные значения!"));
    g.SetCol(0);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(g.Col(), 3);

    Put(g, 3, 1, "7");
    g.SetCol(2);
    win32ui::testing::PumpMessages();
    ASSERT_TRUE(value->CBoxSide->Visible());
    EXPECT_EQ(value->CBoxSide->ItemIndex(), 1);
    value->CBoxSide->SetItemIndex(0);
    value->CBoxSideChange(value->CBoxSide);
    EXPECT_EQ(values[0]->side, 2);
    EXPECT_EQ(g.Cells(2, 1), Cp1251("Не задано"));
}

TEST_F(MaxValueTest, ARepoTermThatIsNoNumberIsStoredAsNotSet)
{
    TOwnedList<TRestrictREPOOperationsBasedOnTerm> terms;
    auto record = std::make_unique<TRestrictREPOOperationsBasedOnTerm>();
    record->first = "CP1";
    record->second = record->third = "<ALL>";
    record->list.Add("<ALL>");
    record->term = 30;
    terms.push_back(std::move(record));
    TfrmRestrictREPOOperationsBasedOnTerm& repo = *frames->frmGlobalRestrictREPOOperationsBasedOnTerm;
    repo.SetDataAndRefill(&testOwner, &terms, Node(1));
    EXPECT_EQ(Rows(*repo.strGrdRestrictions).back(), "CP1||||30");
    Put(*repo.strGrdRestrictions, 4, 1, "");
    EXPECT_EQ(terms[0]->term, -1);
    ExpectMessageBox(IDNO, "",
                     Cp1251("Вы действительно хотите удалить данный элемент?\r  Контрагент=CP1,\r  Валюта "
                            "расчетов=,\r  Валюта номинала=,\r  Класс="));
    repo.bBtnDel->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(terms.size(), 1u);
    repo.SetDataAndRefill(&testOwner, nullptr, nullptr);
}

TEST_F(MaxValueTest, AValueTheFileGaveInARecordPassesThereAndInNoOtherRecord)
{
    const auto term = [](const char* cp, const char* classes, int days)
    {
        auto record = std::make_unique<TRestrictREPOOperationsBasedOnTerm>();
        record->first = cp;
        record->second = record->third = "<ALL>";
        SplitToStringList(record->list, classes, ",", true);
        record->term = days;
        return record;
    };
    struct Case
    {
        const char* name;
        // The record the list holds as bound (the file's) and the record the
        // person adds beside it, by counterparty, classes and term.
        std::tuple<const char*, const char*, int> held, added;
        const char* message;
    };
    const Case cases[] = {
        {"a negative term", {"CP1", "<ALL>", -5}, {"CP2", "<ALL>", -5}, "Допускаются только неотрицательные значения!"},
        {"a class the host does not know", {"CP1", "ZZ", 30}, {"CP2", "ZZ", 30}, "Недопустимый класс: ZZ"},
        {"a counterparty with an angle", {"<X", "C1", 30}, {"<X", "EQBR", 30}, "Неверное значение: <X"},
        {"a copy of the record as read",
         {"CP1", "C1", 30},
         {"CP1", "C1", 30},
         "Дублирование настроек для CP1, <ALL>, C1"},
    };
    TfrmRestrictREPOOperationsBasedOnTerm& repo = *frames->frmGlobalRestrictREPOOperationsBasedOnTerm;
    vcl::TStringGrid& g = *repo.strGrdRestrictions;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TOwnedList<TRestrictREPOOperationsBasedOnTerm> terms;
        terms.push_back(std::apply(term, c.held));
        repo.SetDataAndRefill(&testOwner, &terms, Node(1));
        LeaveExpecting(g, nullptr);
        terms.push_back(std::apply(term, c.added));
        repo.Refill();
        LeaveExpecting(g, c.message);
        repo.SetDataAndRefill(&testOwner, nullptr, nullptr);
        Leave();
    }

    // The maximum by settlement currency: a negative value of the file's
    // record, then typed into another.
    values[0]->value = "-1";
    value->SetDataAndRefill(&testOwner, nullptr, nullptr);
    value->SetDataAndRefill(&testOwner, &values, Node(1));
    vcl::TStringGrid& v = *value->strGrdRestrictions;
    LeaveExpecting(v, nullptr);
    auto other = std::make_unique<TRestrictMaxValueForSettlementCurrency>();
    other->text = "USD";
    other->list.Add("C1");
    other->value = "-1";
    values.push_back(std::move(other));
    value->Refill();
    LeaveExpecting(v, "Допускаются только неотрицательные значения!");
    EXPECT_EQ(v.Cells(0, v.Row()), "USD");
}

} // namespace
} // namespace scrivel::testing
