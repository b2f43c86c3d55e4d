// The fixture the page cases on a tests' form share: the dialog fixture's
// (the form kit's clean model, the build language Russian), the point as
// the decimal separator, a recording host the case starts with its own
// classes (StartPageHost), its settings model and its form. The end is the
// same for all: the form, the model and the host's main window gone, and a
// message-box answer expected and never taken fails the case.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PageSteps.h"
#include "RecordingEditorWindow.h"
#include "RecordingHost.h"
#include "dialogs/DialogFixture.h"
#include "model/DealerEditorTypes.h"
#include "vcl/Grids.h"
#include "win32ui/testing/TestKit.h"

namespace scrivel::testing
{

// Form: the tests' form, with the edit edtOther the focus leaves to.
template <class Form>
class PageFormTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        UsePointSeparator();
        host = std::make_unique<RecordingHost>();
    }
    void TearDown() override
    {
        form.reset();
        model.reset();
        EndPageHost();
        host.reset();
        DialogTest::TearDown();
    }

    // The tests' form made and shown.
    void ShowForm()
    {
        form = std::make_unique<Form>(vcl::Application);
        form->Show();
        win32ui::testing::PumpMessages();
    }
    // The focus on the control, then away to the form's edit: its exit
    // chain runs.
    void Leave(vcl::TWinControl& control) { LeaveControl(control, *form->edtOther); }
    void TypeAndLeave(vcl::TCustomEdit& edit, const std::string& text)
    {
        TypeAndLeaveControl(edit, text, *form->edtOther);
    }
    // The grid's rows, one "a|b" text per row; the title row first as
    // "[...]" when fixed, "(...)" when not.
    static std::vector<std::string> Rows(const vcl::TStringGrid& grid) { return GridRowTexts(grid); }
    // The texts as the grid's data rows under a fixed title row (a fixture
    // with rows of its own kind says so with its own SetRows).
    static void SetRows(vcl::TStringGrid& grid, const std::vector<std::vector<const char*>>& rows)
    {
        grid.SetRowCount(static_cast<int>(rows.size()) + 1);
        grid.SetFixedRows(1);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                grid.SetCells(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
    }
    static std::vector<int>& SelectedNodes() { return TRecordingEditorWindow::SelectedNodes(); }
    // The rows typed into the grid with the focus there, the nodes the
    // window selected forgotten and the refusal the case expects (none when
    // empty) awaited: the case leaves the grid its own way.
    static void TypeRows(vcl::TStringGrid& grid, const std::vector<std::vector<const char*>>& rows, const char* refusal)
    {
        grid.SetFocus();
        SetRows(grid, rows);
        SelectedNodes().clear();
        ExpectRefusal(refusal);
    }

    // A page's restricted-opening grid and restricted grid, each holding
    // a class the host does not know (XXXX, on row 2 of the restricted one),
    // left in turn: the opening grid passes every class and stays on row 1,
    // the restricted one tells the class, stays on its row and has the
    // window select the page's node again.
    void ExpectUnknownClassToldOnlyWhenRestricted(vcl::TStringGrid& opening, vcl::TStringGrid& restricted, int node)
    {
        struct Left
        {
            const char* name;
            vcl::TStringGrid& grid;
            const char* message; // empty: passes
            int row;
        };
        for (const Left& g : {Left{"restricted opening: all classes pass", opening, "", 1},
                              Left{"restricted: an unknown class", restricted, "Класса XXXX не существует", 2}})
        {
            SCOPED_TRACE(g.name);
            SelectedNodes().clear();
            if (*g.message != 0)
                win32ui::testing::ExpectMessageBox(IDOK, "", vcl::testing::Cp1251(g.message));
            Leave(g.grid);
            EXPECT_EQ(g.grid.Row(), g.row);
            if (*g.message != 0)
            {
                ASSERT_FALSE(SelectedNodes().empty());
                EXPECT_EQ(SelectedNodes().back(), node);
            }
        }
    }

    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<TOptDealer> model;
    std::unique_ptr<Form> form;
};

// The start the list pages' cases share (clients, templates, sub-brokers and
// people): a host with "|" between the codes of a list and the classes TQBR
// and SPBFUT; for a page's node, the main window's option tree grown to it
// and a model at its defaults; then the form shown.
template <class Form, int PageNode = -1>
class ListPagesTest : public PageFormTest<Form>
{
protected:
    void SetUp() override
    {
        PageFormTest<Form>::SetUp();
        this->host->delimiter = '|';
        ASSERT_TRUE(StartPageHost(*this->host, {"TQBR", "SPBFUT"}));
        if constexpr (PageNode >= 0)
        {
            GrowOptionTree(PageNode + 1);
            this->model = std::make_unique<TOptDealer>();
            this->model->SetDefaults();
        }
        this->ShowForm();
    }
};

} // namespace scrivel::testing
