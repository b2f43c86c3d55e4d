// The fixture of the tests of the class-value, board-commission,
// commission-type and volume-based commission frames: the frames' fixture
// (recording host with classes C1, C2 and EQBR, the recording main window
// whose groups of instruments hold G1, scripted message boxes) and a form
// holding one frame of each of these classes beside an edit, shown.
#pragma once

#include <memory>

#include "../FrameFixture.h"
#include "frames/classes/ClassValueFrames.h"
#include "frames/commission/CommissionByClassFrames.h"
#include "frames/commission/VolumeBasedCommission.h"

namespace scrivel::testing
{

#define TEST_FORM TCommissionFramesTestForm
#define TEST_FORM_FIELDS "frames/commission/CommissionFramesTestFormFields.def"
#include "TestFormDeclare.h"

class CommissionFramesTest : public FramesFormTest<TCommissionFramesTestForm>
{
protected:
    void BeforeForm() override;
    void TearDown() override;
};

} // namespace scrivel::testing
