#include <functional>
#include <memory>
#include <vector>

#include "RecordingEditorWindow.h"
#include "RecordingHost.h"
#include "ShownGridFixture.h"
#include "dialogs/ChoiceDialogs.h"
#include "frames/GroupPicker.h"
#include "frames/PanelChecks.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "vcl/Forms.h"
#include "vcl/testing/FormKit.h"
#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

// A page of the window model: a grid and its memo on a shown form, the
// host's classes TQBR and SPBFUT, and the recording main window whose
// option tree the checks select the page's node in.
class PanelCheckTest : public ShownGridTest
{
protected:
    void SetUp() override
    {
        ShownGridTest::SetUp();
        win32ui::ClearMessageBoxLog();
        host = std::make_unique<RecordingHost>();
        host->AddClasses({"TQBR", "SPBFUT"});
        ASSERT_TRUE(host->RegisterAndLoadClasses());

        TRecordingEditorWindow::Install();
        window = CreateEditorWindow(Application);
        ASSERT_NE(window, nullptr);
        node = window->treeOptions->Items().Item(1);
        window->treeOptions->SetSelected(window->treeOptions->Items().Item(0));

        MakeGridForm(3, 200);
        memo = new TMemo(form.get());
        memo->SetParent(form.get());
        memo->SetBounds(0, 210, 480, 60);
        form->Show();
    }
    void TearDown() override
    {
        form.reset();
        DestroyEditorWindow();
        host.reset();
        ShownGridTest::TearDown();
    }
    // The rows from row 1, one text per column.
    void Rows(std::initializer_list<std::initializer_list<const char*>> rows)
    {
        grid->SetRowCount(static_cast<int>(rows.size()) + 1);
        grid->SetFixedRows(rows.size() ? 1 : 0);
        int row = 1;
        for (const auto& cells : rows)
        {
            int col = 0;
            for (const char* cell : cells)
            {
                grid->SetCells(col++, row, Cp1251(cell));
            }
            ++row;
        }
    }
    // Runs the check with its one message box answered; the message shown,
    // empty when the check showed none.
    std::string Run(const std::function<bool()>& check, bool expected)
    {
        if (!expected)
        {
            win32ui::testing::ExpectMessageBox(IDOK);
        }
        EXPECT_EQ(check(), expected);
        const auto log = win32ui::MessageBoxLog();
        win32ui::ClearMessageBoxLog();
        if (log.size() > 1)
        {
            return "boxes: " + std::to_string(log.size());
        }
        return log.empty() ? std::string() : log[0].text;
    }
    void ExpectOn(int col, int row, bool editor)
    {
        EXPECT_EQ(grid->Col(), col);
        EXPECT_EQ(grid->Row(), row);
        EXPECT_TRUE(GridHasFocus());
        EXPECT_EQ(grid->EditorMode(), editor);
    }
    // The grid, or its open cell editor, holds the focus.
    bool GridHasFocus() const
    {
        return grid->Focused() || (grid->EditorMode() && grid->InplaceEditor() && grid->InplaceEditor()->Focused());
    }
    bool NodeSelected() const { return window->treeOptions->Selected() == node; }

    static std::unique_ptr<TAllowedSecurity> Entry(const char* code, const char* accounts = "", TDateTime from = 0,
                                                   TDateTime to = 1439.0 / 1440)
    {
        auto entry = std::make_unique<TAllowedSecurity>();
        entry->classCode = code;
        entry->trdAcc = accounts;
        entry->timeFrom = from;
        entry->timeTo = to;
        return entry;
    }

    std::unique_ptr<RecordingHost> host;
    TformDealerEdit* window = nullptr;
    TTreeNode* node = nullptr;
    TMemo* memo = nullptr;
};

TEST_F(PanelCheckTest, AllowedSecuritiesNeedKnownClassesAndNoRepeatedValue)
{
    struct Case
    {
        std::vector<const char*> codes; // the entries, shown one a row
        bool allowAll;
        const char* message; // empty: accepted
        int row;
    };
    const Case cases[] = {
        {{"<ALL>"}, true, "", 0},
        {{"<ALL>"}, false, "Указанного класса не существует: <ALL>", 1},
        {{"TQBR", "XX"}, true, "Указанного класса не существует: XX", 2},
        {{"TQBR", "SPBFUT", "TQBR"}, false, "Повторение значения: TQBR", 3},
        {{}, false, "", 0},
    };
    for (const Case& c : cases)
    {
        TOwnedList<TAllowedSecurity> list;
        grid->SetRowCount(static_cast<int>(c.codes.size()) + 1);
        for (std::size_t i = 0; i < c.codes.size(); ++i)
        {
            list.push_back(Entry(c.codes[i]));
            grid->SetCells(0, static_cast<int>(i) + 1, c.codes[i]);
        }
        window->treeOptions->SetSelected(window->treeOptions->Items().Item(0));
        grid->SetEditorMode(false);
        bool refresh = false;
        const bool accepted = *c.message == '\0';
        EXPECT_EQ(
            Run([&] { return CheckAllowedSecuritiesPanel(refresh, *memo, *grid, c.allowAll, node, list); }, accepted),
            Cp1251(c.message))
            << c.message;
        if (!accepted)
        {
            ExpectOn(0, c.row, true);
            EXPECT_TRUE(NodeSelected()) << c.message;
        }
        EXPECT_EQ(list.size(), c.codes.size());
    }
}

TEST_F(PanelCheckTest, AllowedSecuritiesRefreshTheMemoOnceWhenAsked)
{
    TOwnedList<TAllowedSecurity> list;
    list.push_back(Entry("TQBR"));
    list.back()->list = "SBER, GAZP,SBER";
    Rows({{"TQBR"}});
    grid->FocusCell(0, 1);
    memo->Lines().Add("old");
    bool refresh = true;
    EXPECT_EQ(Run([&] { return CheckAllowedSecuritiesPanel(refresh, *memo, *grid, false, node, list); }, true), "");
    EXPECT_FALSE(refresh);
    EXPECT_EQ(Lines(memo->Lines()), "GAZP, SBER");
    EXPECT_TRUE(memo->Enabled());
    // Without the flag the memo is left alone.
    memo->Lines().Clear();
    EXPECT_EQ(Run([&] { return CheckAllowedSecuritiesPanel(refresh, *memo, *grid, false, node, list); }, true), "");
    EXPECT_EQ(memo->Lines().Count(), 0);
    // No data row current: the memo is emptied and greyed.
    list.clear();
    Rows({});
    memo->Lines().Add("old");
    refresh = true;
    EXPECT_EQ(Run([&] { return CheckAllowedSecuritiesPanel(refresh, *memo, *grid, false, node, list); }, true), "");
    EXPECT_EQ(memo->Lines().Count(), 0);
    EXPECT_FALSE(memo->Enabled());
}

TEST_F(PanelCheckTest, RestrictionsOverlapOnOneSecurityPeriodAndMeetingAccounts)
{
    struct Case
    {
        const char* codeA;
        const char* accountsA;
        TDateTime toA;
        const char* codeB;
        const char* accountsB;
        TDateTime toB;
        bool overlap;
    };
    const TDateTime day = 1439.0 / 1440;
    const TDateTime noon = 0.5;
    const Case cases[] = {
        {"SBER", "A, B", day, "SBER", "B,C", day, true}, {"SBER", "A,B", day, "SBER", "C", day, false},
        {"SBER", "A", day, "SBER", "", day, false},      {"SBER", "", day, "SBER", "A", day, false},
        {"SBER", "", day, "SBER", " ", day, true},       {"SBER", "", day, "SBER", "", noon, false},
        {"SBER", "", day, "GAZP", "", day, false},
    };
    for (const Case& c : cases)
    {
        const auto a = Entry(c.codeA, c.accountsA, 0, c.toA);
        const auto b = Entry(c.codeB, c.accountsB, 0, c.toB);
        EXPECT_EQ(RestrictionsOverlap(a.get(), b.get()), c.overlap) << c.accountsA << " / " << c.accountsB;
    }
    const auto one = Entry("SBER");
    EXPECT_FALSE(RestrictionsOverlap(one.get(), nullptr));
    EXPECT_FALSE(RestrictionsOverlap(nullptr, one.get()));

    TOwnedList<TAllowedSecurity> list;
    list.push_back(Entry("SBER", "A"));
    list.push_back(Entry("GAZP"));
    list.push_back(Entry("GAZP", "B"));
    EXPECT_EQ(FindOverlappingRestriction(&list), -1);
    list.push_back(Entry("SBER", "A,C"));
    list.push_back(Entry("GAZP"));
    // The later entry of the first pair found.
    EXPECT_EQ(FindOverlappingRestriction(&list), 3);
    EXPECT_EQ(FindOverlappingRestriction(nullptr), -1);
    EXPECT_TRUE(HasOverlappingRestriction(&list, 0));
    EXPECT_TRUE(HasOverlappingRestriction(&list, 4));
    EXPECT_FALSE(HasOverlappingRestriction(&list, 2));
    EXPECT_FALSE(HasOverlappingRestriction(&list, 5));
    EXPECT_FALSE(HasOverlappingRestriction(&list, -1));
    EXPECT_FALSE(HasOverlappingRestriction(nullptr, 0));
}

TEST_F(PanelCheckTest, RestrictedSecuritiesRefuseOverlappingEntries)
{
    struct Case
    {
        const char* accountsA;
        const char* accountsB;
        bool accepted;
    };
    for (const Case& c : {Case{"A,B", "B,C", false}, Case{"A,B", "", true}, Case{"", "", false}})
    {
        TOwnedList<TAllowedSecurity> list;
        list.push_back(Entry("GAZP"));
        list.push_back(Entry("SBER", c.accountsA));
        list.push_back(Entry("SBER", c.accountsB));
        Rows({{"GAZP"}, {"SBER"}, {"SBER"}});
        grid->FocusCell(0, 1);
        window->treeOptions->SetSelected(window->treeOptions->Items().Item(0));
        bool refresh = false;
        EXPECT_EQ(Run([&] { return CheckRestrictSecurityDuplicates(refresh, *memo, *grid, node, list); }, c.accepted),
                  c.accepted ? "" : Cp1251("Дублирование ограничений для: SBER"));
        if (!c.accepted)
        {
            ExpectOn(0, 3, false);
            EXPECT_TRUE(NodeSelected());
        }
        EXPECT_EQ(list.size(), 3u);
        EXPECT_EQ(list[2]->trdAcc, c.accountsB);
    }
}

TEST_F(PanelCheckTest, BoardTagsAreTakenOnlyFromAWholeGoodGrid)
{
    grid->SetColCount(2);
    const auto keep = [] // the list before the check
    {
        TOwnedList<TBoardTag> tags;
        tags.push_back(std::make_unique<TBoardTag>());
        tags.back()->key = "OLD";
        tags.back()->value = "TQBR";
        return tags;
    };
    struct Case
    {
        std::initializer_list<std::initializer_list<const char*>> rows;
        const char* message;
        int col;
        int row;
    };
    const Case refused[] = {
        {{{"B1", "TQBR,XX"}, {"B2", "YY"}}, "Имеется недопустимый класс \"XX\" в перечне: TQBR,XX", 1, 1},
        {{{"", "XX"}, {"B1", " "}, {"B2", "YY"}}, "Не задан список классов", 1, 2},
        {{{"B1", "TQBR"}, {"B2", "SPBFUT"}, {"B1", "SPBFUT"}}, "Повторение значения: B1", 0, 3},
    };
    for (const Case& c : refused)
    {
        TOwnedList<TBoardTag> tags = keep();
        Rows(c.rows);
        window->treeOptions->SetSelected(window->treeOptions->Items().Item(0));
        EXPECT_EQ(Run([&] { return CheckBoardTagPanel(*grid, node, tags); }, false), Cp1251(c.message));
        ExpectOn(c.col, c.row, true);
        EXPECT_TRUE(NodeSelected());
        ASSERT_EQ(tags.size(), 1u);
        EXPECT_EQ(tags[0]->key, "OLD");
        grid->SetEditorMode(false);
    }

    // A row without a board goes silently, whatever its classes; two such
    // rows are no repeat.
    TOwnedList<TBoardTag> tags = keep();
    Rows({{"B2", "SPBFUT"}, {"", "XX"}, {" ", ""}, {"B1", "TQBR, SPBFUT"}});
    EXPECT_EQ(Run([&] { return CheckBoardTagPanel(*grid, node, tags); }, true), "");
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0]->key, "B1");
    EXPECT_EQ(tags[0]->value, "TQBR, SPBFUT");
    EXPECT_EQ(tags[1]->key, "B2");
}

TEST_F(PanelCheckTest, CounterpartyLimitsNeedThreeColumnsBeforeTheFirmRepeatTest)
{
    Rows({{"F1", "X", "1"}, {"F1", "Y", ""}});
    EXPECT_EQ(Run([&] { return CheckCounterpartyLimitsGrid(*grid); }, false),
              Cp1251("Допускаются только непустые значения!"));
    ExpectOn(2, 2, true);
    EXPECT_EQ(grid->Tag(), 0);
    grid->SetEditorMode(false);

    Rows({{"F1", "X", "1"}, {"F2", "Y", "2"}, {"F1", "Z", "3"}});
    EXPECT_EQ(Run([&] { return CheckCounterpartyLimitsGrid(*grid); }, false),
              Cp1251("Код фирмы F1 задан в нескольких строках таблицы. Не разрешается дублирование кода фирмы"));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_TRUE(GridHasFocus());
    EXPECT_EQ(grid->Tag(), 0);

    Rows({{"F1", "X", "1"}, {"F2", "Y", "2"}});
    EXPECT_EQ(Run([&] { return CheckCounterpartyLimitsGrid(*grid); }, true), "");
}

// What the grid's edit-text handler was told, and the grid's Tag then.
struct EditTextRecorder
{
    TStringGrid* grid = nullptr;
    std::vector<std::string> typed;
    int tagSeen = -1;
    void SetEditText(TObject*, int col, int row, const AnsiString& value)
    {
        typed.push_back(std::to_string(col) + ":" + std::to_string(row) + "=" + value);
        tagSeen = grid->Tag();
    }
};

TEST_F(PanelCheckTest, BidSharesRefuseARepeatedClassAndInstrument)
{
    EditTextRecorder recorder;
    recorder.grid = grid;
    grid->OnSetEditText = TSetEditEvent(&recorder, &EditTextRecorder::SetEditText);
    std::vector<std::string>& typed = recorder.typed;
    struct Case
    {
        std::initializer_list<std::initializer_list<const char*>> rows;
        const char* message; // empty: accepted
        int row;
    };
    const Case cases[] = {
        {{{"TQBR", "SBER,GAZP", "10"}, {"TQBR", "LKOH, SBER", "5"}},
         "Дублирование класса и инструмента: TQBR, SBER",
         2},
        {{{"TQBR", "", "10"}, {"SPBFUT", "", "5"}, {"TQBR", " ", "5"}}, "Дублирование класса: TQBR", 3},
        {{{"TQBR", "SBER, SBER,sber", "10"}, {"SPBFUT", "SBER", "5"}}, "", 0},
        {{{"TQBR", "SBER", "101"}}, "Неверное значение процента: 101", 1},
        {{{"TQBR", "SBER", ""}}, "Допускаются только непустые значения!", 1},
    };
    for (const Case& c : cases)
    {
        Rows(c.rows);
        typed.clear();
        const bool accepted = *c.message == '\0';
        EXPECT_EQ(Run([&] { return CheckClassInstrumentShareGrid(*grid); }, accepted), Cp1251(c.message));
        if (!accepted)
        {
            EXPECT_EQ(grid->Row(), c.row) << c.message;
            EXPECT_TRUE(GridHasFocus());
        }
        EXPECT_EQ(grid->Tag(), 0);
        grid->SetEditorMode(false);
    }
    // The accepted case again: a repeat inside one row was merged as if
    // typed while the check ran, the case kept apart, in the locale's order.
    Rows({{"TQBR", "SBER, SBER,sber", "10"}, {"SPBFUT", "SBER", "5"}});
    typed.clear();
    EXPECT_EQ(Run([&] { return CheckClassInstrumentShareGrid(*grid); }, true), "");
    EXPECT_EQ(grid->Cells(1, 1), "sber,SBER");
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0], "1:1=sber,SBER");
    EXPECT_EQ(recorder.tagSeen, 1);
}

TEST_F(PanelCheckTest, TheEnglishBuildRefusesInItsOwnWords)
{
    SetBuildLanguage(kEnglish);
    TOwnedList<TAllowedSecurity> list;
    list.push_back(Entry("XX"));
    list.push_back(Entry("SBER", "A"));
    list.push_back(Entry("SBER", "A"));
    Rows({{"XX"}});
    bool refresh = false;
    EXPECT_EQ(Run([&] { return CheckAllowedSecuritiesPanel(refresh, *memo, *grid, true, node, list); }, false),
              "The specified class doesn't exist: XX");
    EXPECT_EQ(Run([&] { return CheckRestrictSecurityDuplicates(refresh, *memo, *grid, node, list); }, false),
              "Duplicated restrictions for: SBER");
    grid->SetEditorMode(false);

    TOwnedList<TBoardTag> tags;
    Rows({{"B1", "TQBR,XX"}});
    EXPECT_EQ(Run([&] { return CheckBoardTagPanel(*grid, node, tags); }, false),
              "Invalid class \"XX\" in the list: TQBR,XX");
    grid->SetEditorMode(false);
    Rows({{"B1", ""}});
    EXPECT_EQ(Run([&] { return CheckBoardTagPanel(*grid, node, tags); }, false), "The class list is not specified");
    grid->SetEditorMode(false);

    Rows({{"F1", "X", "1"}, {"F1", "Y", "2"}});
    EXPECT_EQ(Run([&] { return CheckCounterpartyLimitsGrid(*grid); }, false),
              "The firm code F1 is set for more than one table row. Duplicate firm code is not allowed");
    Rows({{"TQBR", "SBER", "1"}, {"TQBR", "SBER", "2"}});
    EXPECT_EQ(Run([&] { return CheckClassInstrumentShareGrid(*grid); }, false),
              "Class and instrument are duplicated: TQBR, SBER");
    Rows({{"TQBR", "", "1"}, {"TQBR", "", "2"}});
    EXPECT_EQ(Run([&] { return CheckClassInstrumentShareGrid(*grid); }, false), "Class TQBR is duplicated");
}

TEST_F(PanelCheckTest, AClassOrAGroupIsAskedThenPicked)
{
    using vcl::testing::Click;
    using win32ui::testing::RunModal;
    TOwnedList<TDEGroupsOfInstrumentsItem> groups;
    for (const char* code : {"BLUE", "SECOND"})
    {
        groups.push_back(std::make_unique<TDEGroupsOfInstrumentsItem>());
        groups.back()->code = code;
    }
    AnsiString answer = "old";
    const auto ask = [&]
    {
        answer = AskClassOrGroup(groups);
        return INT_PTR(0);
    };
    const auto question = [](HWND modal)
    {
        auto* form = dynamic_cast<TformAskChoice*>(TControl::FromHandle(modal));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Caption(), Cp1251("Добавление нового элемента"));
        EXPECT_EQ(form->lblText->Caption(), Cp1251("Выберите тип добавляемого элемента"));
        auto* second = dynamic_cast<TButton*>(form->FindComponent("btnChoice1"));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->Caption(), Cp1251("Группа"));
    };

    // A class: the host's class picker.
    host->classChoice = "SPBFUT";
    RunModal(ask, {question, Click("btnChoice0")});
    EXPECT_EQ(answer, "SPBFUT");
    host->classChoice = "";
    RunModal(ask, {Click("btnChoice0")});
    EXPECT_EQ(answer, "");

    // A group: the picker of the groups, owned by the main window.
    const auto secondGroup = [&](HWND modal)
    {
        auto* picker = dynamic_cast<TformInputClassOrGroup*>(TControl::FromHandle(modal));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->Owner(), window);
        EXPECT_EQ(picker->Caption(), Cp1251("Выберите группу"));
        EXPECT_EQ(picker->strGrdGroups->Cells(0, 0), Cp1251("Группа"));
        EXPECT_EQ(picker->strGrdGroups->Row(), 1);
        // The picker asked while it is open gives nothing.
        EXPECT_EQ(SelectGroupOfInstruments(window, groups), -1);
        picker->strGrdGroups->FocusCell(0, 2);
    };
    RunModal(ask, {Click("btnChoice1"), secondGroup, Click("bBtnSelect")});
    EXPECT_EQ(answer, "SECOND");
    RunModal(ask, {Click("btnChoice1"), Click("bBtnCancel")});
    EXPECT_EQ(answer, "");
    // Without groups nothing can be picked.
    const TOwnedList<TDEGroupsOfInstrumentsItem> none;
    EXPECT_EQ(RunModal([&] { return INT_PTR(SelectGroupOfInstruments(window, none)); }, {Click("bBtnSelect")}), -1);

    // The question closed by its border icon answers nothing.
    RunModal(ask, {[](HWND modal) { PostMessageA(modal, WM_CLOSE, 0, 0); }});
    EXPECT_EQ(answer, "");
}

} // namespace
} // namespace scrivel::testing
