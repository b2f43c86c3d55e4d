// The fixture of the tests of the class-value, board-commission,
// commission-type and volume-based commission frames: the frames' fixture
// (recording host with classes C1, C2 and EQBR, the recording main window
// whose groups of instruments hold G1, scripted message boxes) and a form
// holding one frame of each of these classes beside an edit, shown.
#pragma once

#include <memory>

#include "../frames/FrameFixture.h"
#include "frames/ClassValueFrames.h"
#include "frames/CommissionByClassFrames.h"
#include "frames/VolumeBasedCommission.h"

namespace scrivel::testing
{

class TCommissionFramesTestForm : public vcl::TForm
{
public:
    explicit TCommissionFramesTestForm(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TEdit* edtAway = nullptr;
    TfrmTableClassAndValue* frmClientMarketOrderPercentByClasses = nullptr;
    TfrmTableClassValueAndCurr* frmClientMinOrderVolume = nullptr;
    TFrameClassGroupSideValue* frmBoardComisTS = nullptr;
    TfrmComisTypeOnClass* frmGlobalComisTypeOnClass = nullptr;
    TfrmVolumeBasedCommission* frmVolumeBasedCommission = nullptr;
};

class CommissionFramesTest : public FrameTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Focus to the edit beside the frames: the frame left runs its exit.
    void Leave();
    // The cell selected as a person selects it (the frame's checks run).
    static void Select(vcl::TStringGrid& grid, int col, int row);
    // The editor opened on the cell with the text typed over its own.
    static void Put(vcl::TStringGrid& grid, int col, int row, const std::string& text);

    std::unique_ptr<TCommissionFramesTestForm> frames;
};

} // namespace scrivel::testing
