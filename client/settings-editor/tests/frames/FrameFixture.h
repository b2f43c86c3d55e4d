// The fixture of the frames' tests: a recording host whose classes are C1,
// C2 and EQBR (loaded as an opening of a library loads them), the recording
// main window with its option tree (the nodes the frames select are
// recorded), the frame classes registered and a test form holding one frame
// of each class beside an edit, shown, so that focus moves run the exit
// chain. Message boxes are answered with ExpectMessageBox.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../dialogs/DialogFixture.h"
#include "RecordingEditorWindow.h"
#include "RecordingHost.h"
#include "ScrivelFixture.h"
#include "frames/GridFrame.h"
#include "frames/Instances.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/classes/ClassListFrames.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/commission/CommissionCurrencyFrames.h"
#include "frames/lists/LimitKindFrames.h"
#include "frames/lists/PartnersAndSettleCodesFrame.h"
#include "frames/lists/TagFrames.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "win32ui/Input.h"

namespace scrivel::testing
{

#define TEST_FORM TFrameTestForm
#define TEST_FORM_FIELDS "frames/FrameTestFormFields.def"
#include "TestFormDeclare.h"

class FrameTest : public DialogTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The grid's data rows, one "a|b|c" text per row; the title row first
    // as "[...]" when fixed, "(...)" when not.
    static std::vector<std::string> Rows(const vcl::TStringGrid& grid);
    // Keys and text as a person gives them: to the grid, or to its open
    // in-place editor when there is one.
    static void Press(vcl::TStringGrid& grid, UINT vk);
    static void Type(vcl::TStringGrid& grid, const std::string& text);
    // Selects the cell and opens its editor.
    static void Edit(vcl::TStringGrid& grid, int col, int row);
    static std::string EditorText(const vcl::TStringGrid& grid);
    // The cell selected as a person selects it (the frame's checks run).
    static void Select(vcl::TStringGrid& grid, int col, int row);
    // The editor opened on the cell with the text typed over its own.
    static void Put(vcl::TStringGrid& grid, int col, int row, const std::string& text);
    static void ClickOn(vcl::TWinControl& control);
    // The grid's data rows put as typed, the editor closed first; row 0
    // fixed when there are rows.
    static void FillRows(vcl::TStringGrid& grid, const std::vector<std::vector<std::string>>& rows);
    // The option tree's node i, bound to a frame as its page's node.
    static vcl::TTreeNode* Node(int i);
    static std::vector<int>& SelectedNodes() { return TRecordingEditorWindow::SelectedNodes(); }

    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<TFrameTestForm> form;
};

// A test form of frames beside an edit, edtAway, made once the frames'
// fixture stands and shown with the focus on the edit, so that leaving a
// frame runs its exit check. A folder's fixture adds what its frames need
// before the form is made (BeforeForm) and once it is made, still hidden
// (AfterForm).
template <class Form>
class FramesFormTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure())
            return;
        BeforeForm();
        frames = std::make_unique<Form>(vcl::Application);
        AfterForm();
        if (HasFatalFailure())
            return;
        frames->Show();
        frames->edtAway->SetFocus();
        win32ui::testing::PumpMessages();
    }
    void TearDown() override
    {
        frames.reset();
        FrameTest::TearDown();
    }
    virtual void BeforeForm() {}
    virtual void AfterForm() {}

    // Focus to the edit beside the frames: the frame left runs its exit.
    void Leave()
    {
        frames->edtAway->SetFocus();
        win32ui::testing::PumpMessages();
    }

    std::unique_ptr<Form> frames;
};

} // namespace scrivel::testing
