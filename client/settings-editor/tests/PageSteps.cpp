#include "PageSteps.h"

#include "win32ui/testing/TestKit.h"

namespace scrivel::testing
{

void LeaveControl(vcl::TWinControl& control, vcl::TWinControl& other)
{
    if (control.CanFocus())
        control.SetFocus();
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

} // namespace scrivel::testing
