#include "PricesFixture.h"

#include "PageSteps.h"
#include "WrittenFile.h"
#include "dialogs/Dialogs.h"
#include "frames/Instances.h"
#include "text/MemIniFile.h"
#include "reader/ReadOptDealer.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "win32ui/Input.h"
#include "window/DealerEditor.h"
#include "writer/WriteOptDealer.h"

namespace scrivel::testing
{

#define TEST_FORM TPricesTestForm
#define TEST_FORM_FIELDS "pages/PricesTestFormFields.def"
#define TEST_FORM_ROWS "pages/PricesTestForm.def"
#include "TestFormDefine.h"

void PricesTest::SetUp()
{
    PageFormTest::SetUp();
    ASSERT_TRUE(StartPageHost(*host, {"TQBR", "EQBR", "SMAL", "SPBFUT"}));
    // The recording window's tree reaches every node, as the editing
    // window's does.
    GrowOptionTree(kOptionNodeCount);
    SelectedNodes().clear();
    model = std::make_unique<TOptDealer>();
    model->SetDefaults();
    ShowForm();
    win32ui::ClearMessageBoxLog();
}

void PricesTest::Enter(vcl::TWinControl& control)
{
    EnterControl(control);
}

void PricesTest::Type(vcl::TWinControl& control, const std::string& cp1251)
{
    win32ui::input::Type(control.Handle(), cp1251);
    win32ui::testing::PumpMessages();
}

void PricesTest::Leave(vcl::TWinControl& control)
{
    if (!control.Focused())
        Enter(control);
    FocusOther();
}

void PricesTest::FocusOther()
{
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
}

void PricesTest::ClickOn(vcl::TWinControl& control)
{
    ShowSheetsOf(control);
    win32ui::testing::PumpMessages();
    win32ui::input::Click(control.Handle());
    win32ui::testing::PumpMessages();
}

void PricesTest::TypeInCell(vcl::TStringGrid& grid, int col, int row, const std::string& cp1251)
{
    if (!grid.Focused())
        Enter(grid);
    if (grid.Col() != col || grid.Row() != row)
    {
        grid.SetEditorMode(false);
        grid.FocusCell(col, row);
    }
    if (!grid.EditorMode())
        grid.SetEditorMode(true);
    win32ui::testing::PumpMessages();
    ASSERT_NE(grid.InplaceEditor(), nullptr);
    win32ui::input::Type(grid.InplaceEditor()->Handle(), cp1251);
    win32ui::testing::PumpMessages();
}

void PricesTest::SetRows(vcl::TStringGrid& grid, const std::vector<std::vector<std::string>>& rows)
{
    PutGridRows(grid, rows, true);
}

std::vector<std::string> PricesTest::Messages()
{
    std::vector<std::string> texts;
    for (const win32ui::MessageBoxRecord& box : win32ui::MessageBoxLog())
        texts.push_back(box.text);
    return texts;
}

std::string PricesTest::Written(const TOptDealer& dealer)
{
    return WrittenFile(dealer);
}

std::string PricesTest::SectionOf(const TOptDealer& dealer, const std::string& section)
{
    return WrittenSection(dealer, section);
}

std::unique_ptr<TOptDealer> PricesTest::ReadBack(const TOptDealer& dealer)
{
    TMemIniFileEx file("");
    vcl::TStringList lines;
    lines.SetText(Written(dealer));
    file.ParseLines(lines);
    auto back = std::make_unique<TOptDealer>();
    ReadWholeFile(file, *back);
    return back;
}

} // namespace scrivel::testing
