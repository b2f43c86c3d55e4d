// Steps the page tests take on their forms: a control left for another so
// that its exit chain runs, a text typed into an edit and left, and a
// grid's rows as texts to compare, and a button whose click opens a modal
// window.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingHost.h"
#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"
#include "win32ui/testing/TestKit.h"

namespace scrivel::testing
{

// Every tab sheet that holds the control brought to the front of its page
// control, so that the control can take the focus.
void ShowSheetsOf(vcl::TControl& control);
// The control's sheets shown, then the focus on it.
void EnterControl(vcl::TWinControl& control);
// The focus on the control (when it can take it), then on the other: the
// control's exit handlers run as when a person tabs away.
void LeaveControl(vcl::TWinControl& control, vcl::TWinControl& other);
// The edit focused, its text set, the focus moved to the other.
void TypeAndLeaveControl(vcl::TCustomEdit& edit, const std::string& text, vcl::TWinControl& other);
// The button clicked as a person would, the steps run on the modal window
// its click opens.
inline void ClickModal(vcl::TButton& button, std::vector<win32ui::testing::Step> steps)
{
    win32ui::testing::RunModal(
        [&]
        {
            button.Click();
            return INT_PTR(0);
        },
        std::move(steps));
}
// One "a|b" text per row; the title row first as "[...]" when it is fixed,
// "(...)" when it is not.
std::vector<std::string> GridRowTexts(const vcl::TStringGrid& grid);
// The texts put as the grid's data rows, the editor closed first: the grid
// holds only those rows, under a fixed title row when there are any. With
// `clearRest` a row's cells past its texts are emptied.
void PutGridRows(vcl::TStringGrid& grid, const std::vector<std::vector<std::string>>& rows, bool clearRest = false);

// The file read by the editor's whole-file reader into the model, as the
// load of a library reads it.
void ReadWholeFile(TMemIniFileEx& file, TOptDealer& dealer);
// The model written by the settings writer (no classes given) and that file
// read back into a new model.
std::unique_ptr<TOptDealer> WrittenAndReadBack(const TOptDealer& dealer);

// The host of a page case: the recording main window installed, the frame
// classes registered, the classes given to the host (ids from 1, each code
// its own name in both languages), its callbacks registered and resolved
// (with whatever else the case set on it before), the class list loaded and
// the main window made. A failure says which step failed.
::testing::AssertionResult StartPageHost(RecordingHost& host, std::initializer_list<const char*> classes);
// The recording window's option tree grown to hold count nodes at least,
// so that the node a page selects exists, as in the editing window's.
void GrowOptionTree(int count);
// The end of a page case, after its form and model are gone: the main
// window destroyed; a message-box answer the case expected and no box took
// fails it.
void EndPageHost();

} // namespace scrivel::testing
