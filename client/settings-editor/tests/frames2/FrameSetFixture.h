// The fixture of the tests of the group, set, client-code, restriction,
// REPO commission and key-to-list frames: the frames' fixture (recording
// host with classes C1, C2 and EQBR, the recording main window, scripted
// message boxes) and a form holding one frame of each of these classes
// beside an edit, shown, so that leaving a frame runs its exit check.
#pragma once

#include <memory>

#include "../frames/FrameFixture.h"
#include "frames/FrameSetHelpers.h"
#include "frames/lists/ClientCodeFrames.h"
#include "frames/lists/GroupsOfInstriments.h"
#include "frames/lists/SetsOfInstruments.h"
#include "frames/restrictions/MaxSettleDateByAssetType.h"
#include "frames/restrictions/RestrictionFrames.h"
#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

namespace scrivel::testing
{

class TFrameSetTestForm : public vcl::TForm
{
public:
    explicit TFrameSetTestForm(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#define TEST_FORM_FIELD(type, name) type* name = nullptr;
#include "FrameSetTestFormFields.def"
#undef TEST_FORM_FIELD
};

class FrameSetTest : public FramesFormTest<TFrameSetTestForm>
{
protected:
    // The grid focused and then left with the box log cleared: the exit
    // check's box (none when the message is null) answered with OK, and no
    // other box shown.
    void LeaveExpecting(vcl::TWinControl& grid, const char* message)
    {
        grid.SetFocus();
        win32ui::testing::PumpMessages();
        win32ui::ClearMessageBoxLog();
        if (message != nullptr)
            win32ui::testing::ExpectMessageBox(IDOK, "", Cp1251(message));
        Leave();
        EXPECT_EQ(win32ui::MessageBoxLog().size(), message != nullptr ? 1u : 0u);
    }
};

} // namespace scrivel::testing
