// Tab and Shift+Tab on a form: the controls in the order they were made
// unless a tab order is set, each container's own after it, only shown and
// enabled tab stops taken, round the end; the focus of a form first shown
// on the first of them.
#include <memory>
#include <string>
#include <vector>

#include "VclFixture.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/testing/FormKit.h"
#include "win32ui/Input.h"

namespace
{

class TTabForm : public vcl::TForm
{
public:
    explicit TTabForm(vcl::TComponent* owner) : vcl::TForm(owner)
    {
        static const vcl::FormRow rows[] = {
#include "TabForm.def"
        };
        LoadForm(vcl::Definition("TabForm.def", rows), Published());
        InnerOff->SetEnabled(false);
    }
    static const vcl::PublishedTable& Published();

    vcl::TEdit* First = nullptr;
    vcl::TPanel* Holder = nullptr;
    vcl::TEdit* Inner = nullptr;
    vcl::TEdit* InnerOff = nullptr;
    vcl::TEdit* Hidden = nullptr;
    vcl::TButton* Next = nullptr;
    vcl::TEdit* Leading = nullptr;
};

VCL_PUBLISH_BEGIN(TTabForm)
VCL_FIELD(First)
VCL_FIELD(Holder)
VCL_FIELD(Inner)
VCL_FIELD(InnerOff)
VCL_FIELD(Hidden)
VCL_FIELD(Next)
VCL_FIELD(Leading)
VCL_HANDLER_LIST
VCL_PUBLISH_END()

class TabOrderTest : public vcl::testing::FormTest
{
protected:
    // The name of the control that has the focus after each key, Tab or
    // (backward) Shift+Tab, pressed where the focus is.
    static std::vector<std::string> Walk(int keys, bool backward)
    {
        std::vector<std::string> names;
        for (int i = 0; i < keys; ++i)
        {
            win32ui::input::PressKey(GetFocus(), VK_TAB, backward);
            win32ui::testing::PumpMessages();
            vcl::TControl* focused = vcl::TControl::FromHandle(GetFocus());
            names.push_back(focused != nullptr ? std::string(focused->Name().c_str()) : "?");
        }
        return names;
    }
};

TEST_F(TabOrderTest, TabGoesInTheOrderTheControlsWereMadeIntoContainersAndRoundTheEnd)
{
    auto form = std::make_unique<TTabForm>(vcl::Application);
    EXPECT_EQ(form->First->TabOrder(), 1);
    EXPECT_EQ(form->Leading->TabOrder(), 0);
    EXPECT_EQ(form->Inner->TabOrder(), 0);
    EXPECT_EQ(form->InnerOff->TabOrder(), 1);
    form->Show();
    win32ui::testing::PumpMessages();
    // The first tab stop takes the focus of a form first shown.
    ASSERT_TRUE(form->Leading->Focused()) << win32ui::testing::WindowTree(form->Handle());
    EXPECT_EQ(Walk(5, false), (std::vector<std::string>{"First", "Inner", "Next", "Leading", "First"}));
    EXPECT_EQ(Walk(4, true), (std::vector<std::string>{"Leading", "Next", "Inner", "First"}));
}

TEST_F(TabOrderTest, ATabOrderSetLaterAndAControlShownAgainCount)
{
    auto form = std::make_unique<TTabForm>(vcl::Application);
    form->Show();
    form->Hidden->Show();
    form->InnerOff->SetEnabled(true);
    // Out of range: the end.
    form->First->SetTabOrder(99);
    EXPECT_EQ(form->First->TabOrder(), 4);
    form->Leading->SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Walk(6, false), (std::vector<std::string>{"Inner", "InnerOff", "Hidden", "Next", "First", "Leading"}));
    // A control in a disabled container takes no focus.
    form->Holder->SetEnabled(false);
    EXPECT_EQ(Walk(2, false), (std::vector<std::string>{"Hidden", "Next"}));
}

} // namespace
