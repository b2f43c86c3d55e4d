#include "CommissionFramesFixture.h"

#include "win32ui/Input.h"

namespace scrivel::testing
{
namespace
{

const vcl::FormRow kCommissionFramesTestFormRows[] = {
#include "CommissionFramesTestForm.def"
};

} // namespace

VCL_PUBLISH_BEGIN(TCommissionFramesTestForm)
VCL_FIELD(edtAway)
VCL_FIELD(frmClientMarketOrderPercentByClasses)
VCL_FIELD(frmClientMinOrderVolume)
VCL_FIELD(frmBoardComisTS)
VCL_FIELD(frmGlobalComisTypeOnClass)
VCL_FIELD(frmVolumeBasedCommission)
VCL_HANDLER_LIST
VCL_PUBLISH_END()

TCommissionFramesTestForm::TCommissionFramesTestForm(vcl::TComponent* owner) : vcl::TForm(owner)
{
    LoadForm(vcl::Definition("CommissionFramesTestForm.def", kCommissionFramesTestFormRows), Published());
}

void CommissionFramesTest::SetUp()
{
    FrameTest::SetUp();
    TRecordingEditorWindow::Groups() = {"G1"};
    frames = std::make_unique<TCommissionFramesTestForm>(vcl::Application);
    frames->Show();
    frames->edtAway->SetFocus();
    win32ui::testing::PumpMessages();
}

void CommissionFramesTest::TearDown()
{
    frames.reset();
    TRecordingEditorWindow::Groups().clear();
    FrameTest::TearDown();
}

void CommissionFramesTest::Leave()
{
    frames->edtAway->SetFocus();
    win32ui::testing::PumpMessages();
}

void CommissionFramesTest::Select(vcl::TStringGrid& grid, int col, int row)
{
    if (grid.CanFocus())
        grid.SetFocus();
    grid.FocusCell(col, row);
    win32ui::testing::PumpMessages();
}

void CommissionFramesTest::Put(vcl::TStringGrid& grid, int col, int row, const std::string& text)
{
    Edit(grid, col, row);
    if (grid.InplaceEditor() != nullptr)
        grid.InplaceEditor()->SetText(text);
    win32ui::testing::PumpMessages();
}

} // namespace scrivel::testing
