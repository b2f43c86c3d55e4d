// The class-to-list map: the values as the memo is left, Add by class or
// group, the exit checks of repeated and unknown keys and the sort.
#include <gtest/gtest.h>

#include "../GridFrameFixture.h"
#include "DiscountFramesFixture.h"
#include "PageSteps.h"
#include "RecordLists.h"
#include "dialogs/ChoiceDialogs.h"
#include "frames/GroupPicker.h"
#include "text/DealerEditorDefs.h"
#include "text/DealerEditorUtils.h"

namespace scrivel::testing
{
namespace
{

class StringToStringListTest
    : public GridFrameTest<DiscountFramesTest, &TDiscountFramesTestForm::frmSettleCodesWithoutLimiting,
                           &TframeStringToStringList::sGrid>
{
protected:
    void SetUp() override
    {
        GridFrameTest::SetUp();
        TRecordingEditorWindow::Groups().insert("G1");
    }
    void Entry(const char* key, const char* values)
    {
        auto entry = std::make_unique<TDEStringToStringList>();
        entry->key = key;
        SetupStrings(entry->values, TStringsRule::Sorted);
        SplitCommaTextTrimmed(values, entry->values);
        list.push_back(std::move(entry));
    }
    std::string Text() const
    {
        return ListedText(list,
                          [](const TDEStringToStringList& entry) -> std::string
                          { return entry.key + "=" + JoinStringsWith(entry.values, ","); });
    }
    void AddClass(const char* code)
    {
        host->classChoice = code;
        ClickModal(*frame->bBtnAdd, {Click("btnChoice0")});
    }

    TStringToStringLists list;
    TOwnedList<TDEGroupsOfInstrumentsItem> groups;
};

TEST_F(StringToStringListTest, AnEmptyListShowsThePlaceholderWithTheMemoOff)
{
    frame->SetDataAndRefill(&list, &groups);
    EXPECT_EQ(Rows(*grid), (std::vector<std::string>{Cp1251("(<нет классов>)")}));
    EXPECT_FALSE(grid->Enabled());
    EXPECT_FALSE(frame->memText->Enabled());
    // Delete has no entry to take.
    frame->bBtnDel->Click();
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(StringToStringListTest, LeavingTheMemoStoresTheValuesSortedAndOnce)
{
    Entry("C1", "X1");
    frame->SetDataAndRefill(&list, &groups);
    EXPECT_EQ(frame->memText->Text(), "X1");
    frame->memText->SetFocus();
    frame->memText->SetText("B1, A2\r\nB1,A2");
    frames->edtAway->SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Text(), "C1=A2,B1");
    EXPECT_EQ(frame->memText->Text(), "A2, B1");
}

TEST_F(StringToStringListTest, AddAppendsAClassAndSelectsOneAlreadyThereWhateverItsCase)
{
    Entry("C1", "X1");
    Entry("EQBR", "X2");
    frame->SetDataAndRefill(&list, &groups);
    AddClass("c1");
    EXPECT_EQ(Text(), "C1=X1 EQBR=X2");
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(frame->memText->Text(), "X1");
    AddClass("C2");
    EXPECT_EQ(Text(), "C1=X1 EQBR=X2 C2=");
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(frame->memText->Text(), "");
}

TEST_F(StringToStringListTest, LeavingTheFrameRefusesRepeatedAndUnknownKeysAndSortsTheRest)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> entries;
        const char* message; // null: passes
        int row;             // the row selected after
        const char* stored;
    };
    const Case cases[] = {
        {"a key in two rows, the first of them row 0",
         {{"C1", "A"}, {"C2", "B"}, {"c1", "C"}},
         "Класс (группа) c1 задан в нескольких строках таблицы. Не разрешается дублирование кода класса (группы)",
         2,
         "C1=A C2=B c1=C"},
        {"a key neither class nor group",
         {{"C1", "A"}, {"ZZ", "B"}},
         "Наименование ZZ не обнаружено в справочнике классов и настройке \"Группы инструментов и классов\"",
         1,
         "C1=A ZZ=B"},
        {"classes and a group, unsorted", {{"G1", "A"}, {"C2", "B"}, {"C1", "C"}}, nullptr, 2, "C1=C C2=B G1=A"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        list.clear();
        for (const auto& [key, values] : c.entries)
            Entry(key, values);
        frame->SetDataAndRefill(&list, &groups);
        grid->SetFocus();
        win32ui::testing::PumpMessages();
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        Leave();
        EXPECT_EQ(Text(), c.stored);
        EXPECT_EQ(grid->Row(), c.row);
        if (c.message == nullptr)
        {
            // Each row shows its own key's values after the sort.
            ASSERT_TRUE(grid->FocusCell(0, 2));
            EXPECT_EQ(grid->Cells(0, 2), "G1");
            EXPECT_EQ(frame->memText->Text(), "A");
        }
        frame->SetDataAndRefill(nullptr, nullptr);
    }
}

TEST_F(StringToStringListTest, DeleteAsksAndKeepsTheRowInPlace)
{
    Entry("C1", "A");
    Entry("C2", "B");
    Entry("EQBR", "C");
    frame->SetDataAndRefill(&list, &groups);
    ASSERT_TRUE(grid->FocusCell(0, 1));
    ExpectMessageBox(IDYES, "", Cp1251("Удалить класс/группу C2?"));
    frame->bBtnDel->Click();
    EXPECT_EQ(Text(), "C1=A EQBR=C");
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(frame->memText->Text(), "C");
    ExpectMessageBox(IDYES, "", Cp1251("Удалить класс/группу EQBR?"));
    frame->bBtnDel->Click();
    EXPECT_EQ(Text(), "C1=A");
    EXPECT_EQ(grid->Row(), 0);
}

} // namespace
} // namespace scrivel::testing
