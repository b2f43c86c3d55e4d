// Frames as data: each frame row is a fresh instance of the frame's own
// definition, whose handlers the owner may rebind per instance.
#include <memory>

#include "VclFixture.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/testing/FormKit.h"
#include "win32ui/Input.h"

namespace
{

// Checks frames used as components of a form: two instances of one frame class are loaded from
// rows, typed into and clicked, and each must keep its own controls and handlers. The frame's
// constructor loads its rows and binds its members through the published table, and the form does
// the same one level up. The frame class must be registered by name before such a form is made,
// which the fixture does.
class TCodeFrame : public vcl::TFrame
{
public:
    explicit TCodeFrame(vcl::TComponent* owner) : vcl::TFrame(owner)
    {
        // Static, so all instances share one set of rows, while the components made from them are
        // separate.
        static const vcl::FormRow rows[] = {
#include "CodeFrame.def"
        };
        LoadFrame(vcl::Definition("CodeFrame.def", rows), Published());
    }
    static const vcl::PublishedTable& Published();

    vcl::TEdit* Code = nullptr;
    vcl::TButton* AddButton = nullptr;
    std::vector<std::string> added;
    void AddClick(vcl::TObject*)
    {
        added.push_back(Code->Text());
    }
    // The key comes by reference, so changing it changes what the edit receives: 's' (115) becomes
    // 115 - 97 + 65 = 83, 'S'. Other characters pass through unchanged.
    void CodeKeyPress(vcl::TObject*, char& key)
    {
        if (key >= 'a' && key <= 'z')
            key = static_cast<char>(key - 'a' + 'A');
    }
};

VCL_PUBLISH_BEGIN(TCodeFrame)
VCL_FIELD(Code)
VCL_FIELD(AddButton)
VCL_HANDLER_LIST
VCL_HANDLER(AddClick)
VCL_HANDLER(CodeKeyPress)
VCL_PUBLISH_END()

class TFrameForm : public vcl::TForm
{
public:
    explicit TFrameForm(vcl::TComponent* owner) : vcl::TForm(owner)
    {
        static const vcl::FormRow rows[] = {
#include "FrameForm.def"
        };
        LoadForm(vcl::Definition("FrameForm.def", rows), Published());
    }
    static const vcl::PublishedTable& Published();

    TCodeFrame* BuyCodes = nullptr;
    TCodeFrame* SellCodes = nullptr;
    std::vector<std::string> log;
    void SellEnter(vcl::TObject*)
    {
        log.push_back("SellCodes.OnEnter");
    }
    void SellAdd(vcl::TObject*)
    {
        log.push_back("sell " + SellCodes->Code->Text());
    }
};

// SellAdd is not listed, so no row can name it; the test attaches it in code.
VCL_PUBLISH_BEGIN(TFrameForm)
VCL_FIELD(BuyCodes)
VCL_FIELD(SellCodes)
VCL_HANDLER_LIST
VCL_HANDLER(SellEnter)
VCL_PUBLISH_END()

class FrameTest : public vcl::testing::FormTest
{
protected:
    // Runs before each test, so the name TCodeFrame stands for the frame class again whatever an
    // earlier test registered.
    void SetUp() override
    {
        FormTest::SetUp();
        vcl::RegisterComponentClass<TCodeFrame>("TCodeFrame");
    }
};

TEST_F(FrameTest, EachFrameRowIsAFreshInstanceWhoseHandlersTheOwnerMayRebind)
{
    auto form = std::make_unique<TFrameForm>(vcl::Application);
    ASSERT_NE(form->BuyCodes, nullptr);
    ASSERT_NE(form->SellCodes, nullptr);
    EXPECT_NE(form->BuyCodes->Code, form->SellCodes->Code);
    // Each frame owns its own components, which lets both instances hold one named Code.
    EXPECT_EQ(form->BuyCodes->Code->Owner(), form->BuyCodes);
    EXPECT_EQ(form->SellCodes->AddButton->Caption(), vcl::testing::Cp1251("Добавить"));
    EXPECT_EQ(form->SellCodes->Code->MaxLength(), 12);
    // The owner rebinds one instance's button.
    form->SellCodes->AddButton->OnClick = vcl::TNotifyEvent(form.get(), &TFrameForm::SellAdd);
    form->Show();
    // Handles the waiting messages after each input, so typed text has arrived before the next
    // click reads it.
    auto act = [](const std::function<void()>& input)
    {
        input();
        win32ui::testing::PumpMessages();
    };
    act([&] { win32ui::input::Type(form->BuyCodes->Code->Handle(), "sber"); });
    act([&] { win32ui::input::Click(form->BuyCodes->AddButton->Handle()); });
    act([&] { win32ui::input::Type(form->SellCodes->Code->Handle(), "gazp"); });
    act([&] { win32ui::input::Click(form->SellCodes->AddButton->Handle()); });
    EXPECT_EQ(form->BuyCodes->added, (std::vector<std::string>{"SBER"}));
    // Assigning OnClick replaces the frame's own handler instead of adding to it, so AddClick
    // never ran here.
    EXPECT_TRUE(form->SellCodes->added.empty());
    // Moving from the edit to the button stays inside the frame, so OnEnter is logged once.
    EXPECT_EQ(form->log, (std::vector<std::string>{"SellCodes.OnEnter", "sell GAZP"}));
    // Components of a frame are found by their path.
    EXPECT_EQ(vcl::testing::FindByName(*form, "SellCodes.Code"), form->SellCodes->Code);
}

TEST_F(FrameTest, AClassIsMadeByItsNameAndTheLastRegistrationWins)
{
    auto* panel = dynamic_cast<vcl::TPanel*>(vcl::CreateComponentOfClass("TPanel", vcl::Application));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Owner(), vcl::Application);
    // Application owns the panel, but deleting it early is allowed; the unique_ptrs below do the
    // same.
    delete panel;
    std::unique_ptr<vcl::TComponent> frame(vcl::CreateComponentOfClass("TCodeFrame", vcl::Application));
    EXPECT_NE(dynamic_cast<TCodeFrame*>(frame.get()), nullptr);
    EXPECT_EQ(vcl::CreateComponentOfClass("TNoSuchClass", vcl::Application), nullptr);
    // A program may put another class under a name.
    vcl::RegisterComponentClass("TCodeFrame",
                                [](vcl::TComponent* owner) -> vcl::TComponent* { return new vcl::TPanel(owner); });
    std::unique_ptr<vcl::TComponent> other(vcl::CreateComponentOfClass("TCodeFrame", vcl::Application));
    EXPECT_NE(dynamic_cast<vcl::TPanel*>(other.get()), nullptr);
    // The registry outlives the test, so the frame class goes back under its name.
    vcl::RegisterComponentClass<TCodeFrame>("TCodeFrame");
}

} // namespace
