// The fixture of the page cases: the recording host (classes C1, C2, EQBR),
// the recording main window (whose option-tree node selections are
// recorded), the frame classes registered, a settings model with its
// defaults built in the case, and a test form of its own rows holding the
// sheet the page is mounted on beside an edit the focus leaves to. Message
// boxes are answered with ExpectMessageBox.
#pragma once

#include <memory>
#include <string>

#include "PageFormFixture.h"
#include "RecordingEditorWindow.h"
#include "RecordingHost.h"
#include "model/DealerEditorTypes.h"
#include "pages/general/GeneralPage.h"
#include "vcl/ExtCtrls.h"

namespace scrivel::testing
{

#define TEST_FORM TPageTestForm
#define TEST_FORM_FIELDS "pages/PageTestFormFields.def"
#include "TestFormDeclare.h"

class PageTest : public PageFormTest<TPageTestForm>
{
protected:
    void SetUp() override;

    // Focus on the control (its sheet brought to the front first), then
    // text as a person types it.
    static void Enter(vcl::TWinControl& control);
    static void TypeText(vcl::TWinControl& control, const std::string& cp1251);
    // The focus moves to the form's other edit; the exit chain runs.
    void Leave();
};

} // namespace scrivel::testing
