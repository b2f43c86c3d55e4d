// The fixture of the editor's window cases: the form kit's (a clean model,
// the text language and the format settings put back, the forms a case
// left freed), the build language Russian unless a case chooses the other.
#pragma once

#include <string>

#include "VclFixture.h"
#include "resources/Texts.h"
#include "vcl/testing/FormKit.h"
#include "win32ui/Presenter.h"
#include "win32ui/SystemSettings.h"
#include "win32ui/SystemState.h"
#include "win32ui/testing/TestKit.h"

namespace scrivel::testing
{

// The kit's steps and checks every window case takes, named once here.
using vcl::testing::Click;
using vcl::testing::Cp1251;
using vcl::testing::TypeInto;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::RunModal;
using win32ui::testing::Step;

class DialogTest : public vcl::testing::FormTest
{
protected:
    void SetUp() override
    {
        vcl::testing::FormTest::SetUp();
        UseLanguage(kRussian);
    }
    void TearDown() override
    {
        UseLanguage(kRussian);
        vcl::testing::FormTest::TearDown();
    }
    // The editor's texts and its forms' texts in one language, as the
    // library's entry sets them.
    static void UseLanguage(LANGID language)
    {
        SetBuildLanguage(language);
        vcl::SetTextLanguage(language);
    }
    // The editor's number format: a full stop.
    static void UsePointSeparator() { win32ui::SetRegionalSetting("sDecimal", "."); }
};

// A step that checks (or reads) the modal form without acting on it.
template <class Form, class F>
Step Inspect(F f)
{
    return [f](HWND modal)
    {
        auto* form = dynamic_cast<Form*>(vcl::TControl::FromHandle(modal));
        ASSERT_NE(form, nullptr) << win32ui::testing::WindowTree(modal);
        f(*form);
    };
}

// The message box of the refusal a case expects (none when the text is
// empty), answered OK.
inline void ExpectRefusal(const char* utf8)
{
    if (*utf8 != 0)
        ExpectMessageBox(IDOK, "", Cp1251(utf8));
}

// The value prompt the call opens answered as a person would: the text
// typed into its edit, then OK.
template <class Open>
void AnswerPrompt(Open open, const std::string& typed)
{
    RunModal(
        [&]
        {
            open();
            return INT_PTR(0);
        },
        {vcl::testing::TypeInto("edtValue", typed), vcl::testing::Click("btnOk")});
}

// Closes the modal form by its border icon.
inline Step CloseByBorderIcon()
{
    return [](HWND modal) { PostMessageA(modal, WM_CLOSE, 0, 0); };
}

} // namespace scrivel::testing
