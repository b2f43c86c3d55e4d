// The fixture of the one-column class lists and the class and instrument
// restriction frames: the frames' fixture (recording host, recording main
// window, scripted message boxes) with the host's classes C1, C2 and C3 and
// one group of instruments, G1 (known to the main window and in the groups
// list), and a form holding one placement of each mode and class, the
// placements' rows applied, beside an edit the focus can leave to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../FrameFixture.h"
#include "frames/classes/ClassInstrumentFrames.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "model/DealerEditorTypes.h"

namespace scrivel::testing
{

#define TEST_FORM TClassFramesTestForm
#define TEST_FORM_FIELDS "frames/classes/ClassFramesTestFormFields.def"
#include "TestFormDeclare.h"

class ClassFramesTest : public FramesFormTest<TClassFramesTestForm>
{
protected:
    void SetUp() override;
    void TearDown() override;
    void BeforeForm() override;
    void AfterForm() override;

    // The text of the last message box ("" when none was shown since the
    // last ClearMessages).
    static std::string LastMessage();
    static void ClearMessages();
    static std::size_t MessageCount();
    // As the main window binds a restriction frame: the grid filled and
    // its OnSelectCell called for the first data row.
    static void Show(TClassInstrumentFrame& frame);

    TOwnedList<TDEGroupsOfInstrumentsItem> groups;
};

} // namespace scrivel::testing
