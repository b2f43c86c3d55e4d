/*
 * Builds the setting for tests of a single page, with a started host, a model holding its defaults
 * and a shown form, and drives controls by real input. Messages are pumped after typing or
 * leaving, so handlers have run before a test looks.
 */
#include "PageFixture.h"

#include "PageSteps.h"
#include "frames/Instances.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "win32ui/Input.h"

namespace scrivel::testing
{

#define TEST_FORM TPageTestForm
#define TEST_FORM_FIELDS "pages/PageTestFormFields.def"
#define TEST_FORM_ROWS "pages/PageTestForm.def"
#include "TestFormDefine.h"

void PageTest::SetUp()
{
    PageFormTest::SetUp();
    ASSERT_TRUE(StartPageHost(*host, {"C1", "C2", "EQBR"}));
    model = std::make_unique<TOptDealer>();
    model->SetDefaults();
    ShowForm();
}

void PageTest::Enter(vcl::TWinControl& control)
{
    EnterControl(control);
}

void PageTest::TypeText(vcl::TWinControl& control, const std::string& cp1251)
{
    Enter(control);
    // Only edits are emptied first; other controls receive the keys on top of their content.
    if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(&control))
        edit->SetText("");
    win32ui::input::Type(control.Handle(), cp1251);
    win32ui::testing::PumpMessages();
}

void PageTest::Leave()
{
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
}

} // namespace scrivel::testing
