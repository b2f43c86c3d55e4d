#include "PageFixture.h"

#include "PageSteps.h"
#include "frames/Instances.h"
#include "shell/EditorWindow.h"
#include "shell/HostCallbacks.h"
#include "shell/HostServices.h"
#include "win32ui/Input.h"

namespace scrivel::testing
{
namespace
{

const vcl::FormRow kPageTestFormRows[] = {
#include "PageTestForm.def"
};

// Brings every tab sheet that holds the control to the front of its page
// control, so that the control can take the focus.
void ShowSheetsOf(vcl::TControl& control)
{
    for (vcl::TWinControl* parent = control.Parent(); parent != nullptr; parent = parent->Parent())
    {
        if (auto* tab = dynamic_cast<vcl::TTabSheet*>(parent); tab != nullptr && tab->PageControl() != nullptr)
            tab->PageControl()->SetActivePage(tab);
    }
}

} // namespace

VCL_PUBLISH_BEGIN(TPageTestForm)
#define TEST_FORM_FIELD(type, name) VCL_FIELD(name)
#include "PageTestFormFields.def"
#undef TEST_FORM_FIELD
VCL_HANDLER_LIST
VCL_PUBLISH_END()

TPageTestForm::TPageTestForm(vcl::TComponent* owner) : vcl::TForm(owner)
{
    LoadForm(vcl::Definition("PageTestForm.def", kPageTestFormRows), Published());
}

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
    ShowSheetsOf(control);
    win32ui::testing::PumpMessages();
    control.SetFocus();
    win32ui::testing::PumpMessages();
}

void PageTest::TypeText(vcl::TWinControl& control, const std::string& cp1251)
{
    Enter(control);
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
