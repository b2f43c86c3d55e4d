/*
 * Prepares a host, an option tree, an empty model and a shown form for each test, then drives the
 * pages as a user would, with clicks and typed text. SetUp mounts no page: a test fills the model
 * first and then calls Mount. The helpers that send input or switch sheets pump the message queue
 * before they return, so a test can check the result at once.
 */
#include "RepoPagesFixture.h"

#include "PageSteps.h"
#include "frames/Instances.h"
#include "text/MemIniFile.h"
#include "reader/ReadOptDealer.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "win32ui/Input.h"
#include "writer/WriteOptDealer.h"

namespace scrivel::testing
{

// The three macros are the input of TestFormDefine.h and have to be defined before it is included.
#define TEST_FORM TRepoPagesTestForm
#define TEST_FORM_FIELDS "pages8/RepoPagesTestFormFields.def"
#define TEST_FORM_ROWS "pages8/RepoPagesTestForm.def"
#include "TestFormDefine.h"

void RepoPagesTest::SetUp()
{
    PageFormTest::SetUp();
    // The beep log and the selected nodes are shared between tests, so both are emptied here.
    win32ui::ClearBeepLog();
    ASSERT_TRUE(StartPageHost(*host, {"TQBR", "EQBR", "SPBFUT"}));
    GrowOptionTree(35);
    SelectedNodes().clear();
    model = std::make_unique<TOptDealer>();
    ShowForm();
}

void RepoPagesTest::Mount(int softMode)
{
    // The old pages go before new ones are made on the same sheets. On the first call the pointers
    // are null and delete does nothing. Page pointers a test kept from before are dangling after
    // this.
    delete rpc;
    delete accounts;
    delete investors;
    rpc = MountAllowedRPCPage(form->tsRPC, *model, softMode);
    accounts = MountSecurityOnTrdAccPage(form->tsTrdAcc, *model);
    investors = MountCvalInvestorsPage(form->tsCval, *model);
    win32ui::testing::PumpMessages();
}

void RepoPagesTest::Show(vcl::TTabSheet* sheet)
{
    form->pcPages->SetActivePage(sheet);
    win32ui::testing::PumpMessages();
}

void RepoPagesTest::ClickCell(vcl::TStringGrid& grid, int col, int row)
{
    const vcl::TRect cell = grid.CellRect(col, row);
    // The middle of the cell: edges at 10 and 30 give 20.
    win32ui::input::ClickAt(grid.Handle(), POINT{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    win32ui::testing::PumpMessages();
}

void RepoPagesTest::Type(vcl::TWinControl& control, const std::string& text)
{
    control.SetFocus();
    win32ui::input::Type(control.Handle(), text);
    win32ui::testing::PumpMessages();
}

std::unique_ptr<TOptDealer> RepoPagesTest::SavedAndReadBack() const
{
    TMemIniFileEx file("");
    vcl::TStringList classes;
    // EXPECT, not ASSERT: the method returns a value, and a fatal assertion works only in a
    // function returning void.
    EXPECT_TRUE(WriteOptDealer(file, *model, classes));
    auto back = std::make_unique<TOptDealer>();
    AnsiString kinds;
    EXPECT_TRUE(ReadOptDealer(file, *back, kinds).empty());
    return back;
}

} // namespace scrivel::testing
