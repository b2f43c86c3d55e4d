/*
 * Drives forms and the recording host for the page tests. The focus steps pump messages so that
 * exit handlers have run before a test looks at the result, and the grid steps write rows and read
 * them back as text. StartPageHost builds the environment in a fixed order; GrowOptionTree needs
 * the main window it makes, and EndPageHost destroys that window.
 */
#include "PageSteps.h"

#include "RecordingEditorWindow.h"
#include "dialogs/Dialogs.h"
#include "frames/Instances.h"
#include "reader/ReadOptDealer.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "vcl/ComCtrls.h"
#include "win32ui/testing/TestKit.h"
#include "writer/WriteOptDealer.h"

namespace scrivel::testing
{

void ShowSheetsOf(vcl::TControl& control)
{
    // The walk goes on to the outermost parent, so with page controls nested in one another the
    // sheet at each level is brought forward.
    for (vcl::TWinControl* parent = control.Parent(); parent != nullptr; parent = parent->Parent())
    {
        if (auto* tab = dynamic_cast<vcl::TTabSheet*>(parent); tab != nullptr && tab->PageControl() != nullptr)
            tab->PageControl()->SetActivePage(tab);
    }
}

void EnterControl(vcl::TWinControl& control)
{
    ShowSheetsOf(control);
    win32ui::testing::PumpMessages();
    control.SetFocus();
    win32ui::testing::PumpMessages();
}

void LeaveControl(vcl::TWinControl& control, vcl::TWinControl& other)
{
    if (control.CanFocus())
        control.SetFocus();
    // Lets the control finish taking the focus before it loses it again.
    win32ui::testing::PumpMessages();
    other.SetFocus();
    win32ui::testing::PumpMessages();
}

void TypeAndLeaveControl(vcl::TCustomEdit& edit, const std::string& text, vcl::TWinControl& other)
{
    edit.SetFocus();
    edit.SetText(text);
    other.SetFocus();
    win32ui::testing::PumpMessages();
}

// A fixed title row with cells Code and Limit gives "[Code|Limit]", and a data row below it "A|5".
std::vector<std::string> GridRowTexts(const vcl::TStringGrid& grid)
{
    std::vector<std::string> rows;
    for (int r = 0; r < grid.RowCount(); ++r)
    {
        std::string text;
        for (int c = 0; c < grid.ColCount(); ++c)
            text += (c ? "|" : "") + grid.Cells(c, r);
        if (r == 0)
            text = (grid.FixedRows() > 0 ? "[" : "(") + text + (grid.FixedRows() > 0 ? "]" : ")");
        rows.push_back(text);
    }
    return rows;
}

void PutGridRows(vcl::TStringGrid& grid, const std::vector<std::vector<std::string>>& rows, bool clearRest)
{
    grid.SetEditorMode(false);
    // A grid needs more rows than fixed rows, and an empty list leaves a row count of 1. The title
    // is therefore unfixed first and fixed again only when data rows exist.
    grid.SetFixedRows(0);
    grid.SetRowCount(static_cast<int>(rows.size()) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        const int given = static_cast<int>(rows[r].size());
        // In a grid of four columns, a row of two texts with clearRest also empties columns 2 and
        // 3; without it they keep what they held.
        for (int c = 0; c < (clearRest ? grid.ColCount() : given); ++c)
            grid.SetCells(c, static_cast<int>(r) + 1, c < given ? rows[r][c] : std::string());
    }
    if (!rows.empty())
        grid.SetFixedRows(1);
}

void ReadWholeFile(TMemIniFileEx& file, TOptDealer& dealer)
{
    // The reader hands the limit kinds back separately; they are dropped here.
    AnsiString limitKinds;
    BeginLoadingMode();
    ReadAllSections(file, dealer, limitKinds);
    EndLoadingMode();
}

std::unique_ptr<TOptDealer> WrittenAndReadBack(const TOptDealer& dealer)
{
    TMemIniFileEx file("");
    vcl::TStringList none;
    // A failed write marks the test as failed but does not stop it, so the caller still gets a
    // model.
    EXPECT_TRUE(WriteOptDealer(file, dealer, none));
    auto back = std::make_unique<TOptDealer>();
    ReadWholeFile(file, *back);
    return back;
}

::testing::AssertionResult StartPageHost(RecordingHost& host, std::initializer_list<const char*> classes)
{
    // The window class is installed before CreateEditorWindow below, and the classes are in the
    // host before the list is loaded.
    TRecordingEditorWindow::Install();
    RegisterFrameClasses();
    int id = 1;
    for (const char* code : classes)
        host.classesEx.push_back(ClassInfoEx(id++, code, code, code));
    host.RegisterAll();
    int rights = 0;
    if (!ResolveHostCallbacks(rights))
        return ::testing::AssertionFailure() << "the host's callbacks did not resolve";
    std::vector<TDEClassRecord> known;
    LoadClassList(known);
    if (CreateEditorWindow(vcl::Application) == nullptr)
        return ::testing::AssertionFailure() << "no main window was made";
    return ::testing::AssertionSuccess();
}

void GrowOptionTree(int count)
{
    vcl::TTreeNodes& nodes = TformDealerEdit::Instance()->treeOptions->Items();
    // Only adds: with two nodes and a count of 4 it appends "node 2" and "node 3", and a larger
    // tree is left alone.
    while (nodes.Count() < count)
        nodes.Add(nullptr, "node " + std::to_string(nodes.Count()));
}

void EndPageHost()
{
    DestroyEditorWindow();
    // Checked after the window is gone, so a box shown during its destruction still counts as
    // taken.
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "message boxes expected but not shown";
}

} // namespace scrivel::testing
