// The client-code map (a filtered window of 50 rows over a large map, the
// row and exit checks) and the client texts (normalised, emptied clients
// dropped, group-code entries checked when the frame is left).
#include <gtest/gtest.h>

#include "../GridFrameFixture.h"
#include "../FrameSetFixture.h"
#include "dialogs/EditIQ.h"
#include "vcl/testing/FormKit.h"

namespace scrivel::testing
{
namespace
{

// The record the lists the cases bind belong to.
const TRecordLife testOwner;

// The grid shows a part of the map, limited by the window and the filter. The cases therefore
// check the shown codes and the map's count separately.
class ClientCodesTest : public GridFrameTest<FrameSetTest, &TFrameSetTestForm::frmRTSClientCodes,
                                             &TfrmTableFutClientCodes::strGrdClientCodes>
{
protected:
    // Repeated codes are kept as separate records, which the case of the repeated code depends on.
    void Add(const std::string& code, const std::string& account) { map.AddSorted(new TRTSClientCode(code, account)); }
    // The frame gets the addresses of the map and of the flag: edits go straight into the map, and
    // the flag turns true once something was changed.
    void Bind() { frame->SetDataAndRefill(&testOwner, &map, Node(1), &changed); }
    // Reads the codes the grid shows now, without the title row, which may be fewer than the map
    // holds.
    std::vector<std::string> Codes() const
    {
        std::vector<std::string> codes;
        for (int row = 1; row < grid->RowCount(); ++row)
            codes.push_back(grid->Cells(0, row));
        return codes;
    }

    TFastDEClientFutTrdAcc map{1000};
    bool changed = false;
};

// Sixty records, K100 to K159 with accounts SPBFUT500 to SPBFUT559, ten more than the window
// takes. The codes and the accounts use different numbers, so it is clear which of the two a
// filter matched.
TEST_F(ClientCodesTest, TheWindowShowsFiftyRowsAndTheFilterMatchesInsideCodesAndAccounts)
{
    for (int i = 0; i < 60; ++i)
        Add("K" + std::to_string(100 + i), "SPBFUT" + std::to_string(500 + i));
    Bind();
    EXPECT_EQ(grid->RowCount(), TfrmTableFutClientCodes::kWindowRows + 1);
    EXPECT_TRUE(frame->lblMaxTableSizeText->Visible());
    EXPECT_EQ(frame->lblMaxTableSizeText->Caption(), Cp1251("Отображаются первые 50 кодов..."));

    struct Case
    {
        const char* filter;
        std::vector<std::string> codes;
    };
    // "k11" finds K110 to K119 whatever the case. "fut55" is found in no code but in the accounts
    // 550 to 559, which belong to K150 to K159. " 1 5 " finds nothing: if inner spaces were
    // dropped, "15" would match K115 and others.
    const Case cases[] = {
        {"k11", {"K110", "K111", "K112", "K113", "K114", "K115", "K116", "K117", "K118", "K119"}},
        {"fut55", {"K150", "K151", "K152", "K153", "K154", "K155", "K156", "K157", "K158", "K159"}},
        {" 1 5 ", {}},
        {"t559", {"K159"}},
        {"K15", {"K150", "K151", "K152", "K153", "K154", "K155", "K156", "K157", "K158", "K159"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.filter);
        frame->edtCCFilter->SetText(c.filter);
        EXPECT_EQ(Codes().size(), c.codes.size());
        if (!c.codes.empty())
        {
            EXPECT_EQ(Codes(), c.codes);
        }
        // No filter here leaves more than ten records, all of which fit the window, so the note
        // about the first 50 must go.
        EXPECT_FALSE(frame->lblMaxTableSizeText->Visible());
    }
    frame->edtCCFilter->SetText("K10");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"K100", "K101", "K102", "K103", "K104", "K105", "K106", "K107", "K108",
                                                 "K109"}));
}

// Codes are compared exactly, so AA and aa are two clients; just the same spelling counts as
// present.
TEST_F(ClientCodesTest, CodesDifferingInCaseMayBothBeAddedAndPassTheExitCheck)
{
    Add("AA", "SPBFUT1");
    Bind();
    // The click opens a modal dialog and returns after it is closed, so the steps that fill it in
    // are handed over beforehand. The comma expression merely supplies the result RunModal
    // expects.
    RunModal([&] { return frame->bBtnClientCodeAdd->Click(), INT_PTR(0); },
             {TypeInto("edtValue", "aa"), Click("btnOk")});
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_TRUE(changed);
    EXPECT_EQ(grid->Row(), 2);
    // The new client has no account yet, so the account cell is opened for editing at once.
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_TRUE(grid->EditorMode());
    grid->InplaceEditor()->SetText("SPBFUT2");
    win32ui::testing::PumpMessages();
    EXPECT_TRUE(frame->PendingRefill());
    // Cleared just before leaving, so the empty log below speaks for the exit check alone.
    win32ui::ClearMessageBoxLog();
    Leave();
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    ASSERT_NE(map.FindByCode("aa"), nullptr);
    EXPECT_EQ(map.FindByCode("aa")->value, "SPBFUT2");

    // An existing code is not added twice: it goes into the filter.
    ExpectMessageBox(IDOK, "", Cp1251("Клиент с кодом AA уже существует!"));
    RunModal([&] { return frame->bBtnClientCodeAdd->Click(), INT_PTR(0); },
             {TypeInto("edtValue", "AA"), Click("btnOk")});
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_EQ(frame->edtCCFilter->Text(), "AA");
}

// The map holds C1 twice and C10 once. Typed into the filter, "C1" would match C10 too, as it
// matches inside codes; after the failed exit just the two repeated records are shown, so the
// person sees what has to be corrected.
TEST_F(ClientCodesTest, ARepeatedCodeFailsTheExitAndTheFilterShowsOnlyItsRecords)
{
    Add("C1", "SPBFUT1");
    Add("C10", "SPBFUT3");
    Add("C1", "SPBFUT2");
    Bind();
    ExpectMessageBox(IDOK, "", Cp1251("Дублирование кода клиента: C1!"));
    grid->SetFocus();
    Leave();
    EXPECT_EQ(frame->edtCCFilter->Text(), "C1");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"C1", "C1"}));
    // Checked first because back() on an empty vector is undefined.
    ASSERT_FALSE(SelectedNodes().empty());
    EXPECT_EQ(SelectedNodes().back(), 1);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_FALSE(frame->lblMaxTableSizeText->Visible());
    // The refusal removes nothing; which of the two records goes is left to the person.
    EXPECT_EQ(map.GetCount(), 3);
}

TEST_F(ClientCodesTest, DeletingAsksWithTheCodeAndTheAccount)
{
    Add("C1", "SPBFUT1");
    Add("C2", "SPBFUT2");
    Bind();
    grid->SetRow(2);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данное соответствие: C2 = SPBFUT2"));
    frame->bBtnClientCodeDel->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"C1"}));
    // The deleted record was in the last row, so the selection has to move up to the row that is
    // left.
    EXPECT_EQ(grid->Row(), 1);
}

// The frame works on the bound list in place, and the cases change the same list directly to stand
// for the person's edits, followed by Refill so that the grid catches up.
class ClientTextsTest : public GridFrameTest<FrameSetTest, &TFrameSetTestForm::frmComplexFIApprovedClientsGlobal,
                                             &TfrmClientToSomeText::strGrdClients>
{
protected:
    TClientToStringList list;
};

TEST_F(ClientTextsTest, TextsAreNormalisedOnExitAndAClientWithoutEntriesIsDropped)
{
    struct Case
    {
        const char* text;
        const char* stored; // null: the client is removed
        const char* message;
    };
    // In the first text the spaces and the blank piece go, the letters become capitals and the
    // second g1 is dropped as a repeat. The second has nothing left after that, so the client goes
    // too. A_B is stored as it stands but reported, since the underscore is neither a letter nor a
    // digit.
    const Case cases[] = {
        {" g1, ,G2,g1", "G1, G2", nullptr},
        {",,,", nullptr, nullptr},
        {"A_B", "A_B",
         "Наименование группы A_B не соответствует формату. Наименование может состоять только из латинских букв и "
         "цифр и не должно превышать 12 символов"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The text the person gives a client of the list: entries bound as
        // they stand are kept as read.
        list = {{"Z9", "T1"}, {"K1", ""}};
        frame->SetDataAndRefill(&testOwner, &list, Cp1251("Доступные типы сложных инструментов"));
        // Binding doesn't sort the list, so index 1 is still K1. Its text was empty when bound, so
        // the new one counts as entered and is checked.
        list[1].text = c.text;
        frame->Refill();
        grid->SetFocus();
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        Leave();
        if (c.stored == nullptr)
        {
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(list[0].code, "Z9");
        }
        else
        {
            ASSERT_EQ(list.size(), 2u);
            // Found by code, since this check should not depend on the order the list has after
            // the exit.
            const auto& k1 = list[0].code == "K1" ? list[0] : list[1];
            EXPECT_EQ(k1.text, c.stored);
        }
        if (c.message != nullptr)
        {
            EXPECT_EQ(grid->Row(), 2);
            EXPECT_EQ(grid->Col(), 1);
        }
        // With the list taken away the frame can be left even after a refusal, and it no longer
        // points at the list when the next case replaces it.
        frame->SetDataAndRefill(&testOwner, nullptr, "");
        Leave();
    }
}

// An entry that breaks the format is let through just for the client that had it when the list was
// bound. Having it allowed for Z9 doesn't allow it for K1, nor for a Z9 that was deleted and added
// again with the same text.
TEST_F(ClientTextsTest, AnEntryTheFileGaveAClientPassesThereAndForNoOtherClient)
{
    const char* refusal = "Наименование группы A_B не соответствует формату. Наименование может состоять только из "
                          "латинских букв и цифр и не должно превышать 12 символов";
    struct Case
    {
        const char* name;
        bool deleteHeld; // the client that held the entry deleted first
        const char* added;
        int row; // where the refusal puts the person
    };
    // K1 is added behind Z9 and so is refused in row 2. In the second case the list was emptied
    // first, so the new Z9 is in row 1.
    const Case cases[] = {{"another client", false, "K1", 2}, {"the client deleted and added anew", true, "Z9", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        list = {{"Z9", "A_B"}};
        frame->SetDataAndRefill(&testOwner, &list, Cp1251("Доступные типы сложных инструментов"));
        grid->SetFocus();
        // As read the entry passes.
        Leave();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].text, "A_B");
        if (c.deleteHeld)
        {
            grid->SetFocus();
            Select(*grid, 0, 1);
            ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный элемент? (Z9)"));
            frame->bBtnDel->Click();
            win32ui::testing::PumpMessages();
            // Stops here if the delete failed, because the record added next would then be a
            // second Z9 and the refusal would prove something else.
            ASSERT_TRUE(list.empty());
        }
        list.push_back({c.added, "A_B"});
        frame->Refill();
        grid->SetFocus();
        ExpectMessageBox(IDOK, "", Cp1251(refusal));
        Leave();
        EXPECT_EQ(grid->Row(), c.row);
        EXPECT_EQ(grid->Col(), 1);
        frame->SetDataAndRefill(&testOwner, nullptr, "");
        Leave();
    }
}

// Unlike in the client-code map, a code differing just in case counts as present here: k2 is
// refused because of K2, and the selection goes to that client in row 2.
TEST_F(ClientTextsTest, AddSortsTheNewClientInAndRefusesAPresentOneInAnyCase)
{
    list = {{"K2", "T1"}};
    frame->SetDataAndRefill(&testOwner, &list, Cp1251("Доступные типы сложных инструментов"));
    RunModal([&] { return frame->bBtnAdd->Click(), INT_PTR(0); }, {TypeInto("edtValue", "K1"), Click("btnOk")});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].code, "K1");
    // K1 sorts before K2, so the new client is in row 1, with the text column current and ready
    // for its entries.
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    ExpectMessageBox(IDOK, "", Cp1251("Клиент с кодом k2 уже существует!"));
    RunModal([&] { return frame->bBtnAdd->Click(), INT_PTR(0); }, {TypeInto("edtValue", "k2"), Click("btnOk")});
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(grid->Row(), 2);
}

} // namespace
} // namespace scrivel::testing
