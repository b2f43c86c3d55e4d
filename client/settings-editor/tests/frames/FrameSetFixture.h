// The fixture of the tests of the group, set, client-code, restriction,
// REPO commission and key-to-list frames: the frames' fixture (recording
// host with classes C1, C2 and EQBR, the recording main window, scripted
// message boxes) and a form holding one frame of each of these classes
// beside an edit, shown, so that leaving a frame runs its exit check.
#pragma once

#include <memory>
#include <vector>

#include "FrameFixture.h"
#include "frames/FrameSetHelpers.h"
#include "frames/lists/ClientCodeFrames.h"
#include "frames/lists/GroupsOfInstriments.h"
#include "frames/lists/SetsOfInstruments.h"
#include "frames/restrictions/MaxSettleDateByAssetType.h"
#include "frames/restrictions/RestrictionFrames.h"
#include "model/RecordList.h"
#include "text/TextUtils.h"
#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

namespace scrivel::testing
{

#define TEST_FORM TFrameSetTestForm
#define TEST_FORM_FIELDS "frames/FrameSetTestFormFields.def"
#include "TestFormDeclare.h"

// A set of instruments on the base indicator, each instrument a row at the
// relative risk rate 0.5.
inline std::unique_ptr<TSetsOfInstruments> SetOfInstruments(const char* name, const char* base,
                                                            std::vector<const char*> instruments = {})
{
    auto set = std::make_unique<TSetsOfInstruments>();
    set->name = name;
    set->BaseIndicator = base;
    for (const char* code : instruments)
    {
        auto row = std::make_unique<TSetsOfInstrumentsSettings>();
        row->instrument = code;
        row->relativeRiskRate = 0.5;
        AddRecord(set->rows, std::move(row));
    }
    return set;
}

// A restriction of the classes (comma-separated) by asset type and side.
inline std::unique_ptr<TMaxSettleDateByAssetType> SettleDateRestriction(const char* classes, int type, int side,
                                                                        int days)
{
    auto record = std::make_unique<TMaxSettleDateByAssetType>();
    SplitToStringList(record->classes, classes, ",", false);
    record->assetType = type;
    record->side = side;
    record->days = days;
    return record;
}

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
