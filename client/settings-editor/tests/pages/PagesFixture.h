// The fixture of the other-options and classes pages: a recording host
// whose classes are C1, C2, EQBR and SPBFUT, the recording main window
// with its option tree (the nodes the pages select are recorded), the
// frame classes registered and the tests' form, shown, with both pages
// mounted on a model the test fills. Message boxes are answered with
// ExpectMessageBox.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PageFormFixture.h"
#include "RecordingEditorWindow.h"
#include "RecordingHost.h"
#include "ScrivelFixture.h"
#include "model/DealerEditorTypes.h"
#include "pages/general/OtherOptionsPage.h"
#include "pages/securities/ClassesPage.h"
#include "vcl/ComCtrls.h"

namespace scrivel::testing
{

#define TEST_FORM TPagesTestForm
#define TEST_FORM_FIELDS "pages/PagesTestFormFields.def"
#include "TestFormDeclare.h"

class PagesTest : public PageFormTest<TPagesTestForm>
{
protected:
    void SetUp() override;

    // The pages made afresh on the model as it is now.
    void Mount();
    void ShowOthers();
    void ShowClasses();
    void TypeAndLeave(vcl::TMemo& memo, const std::string& text);
    // A left click on the control's centre, as a person gives it.
    static void ClickOn(vcl::TWinControl& control);

    // Puts the texts into the grid's data rows under a fixed title row.
    static void SetRows(vcl::TStringGrid& grid, const std::vector<std::vector<std::string>>& rows);

    TOtherOptionsPage* others = nullptr;
    TClassesPage* classes = nullptr;
};

} // namespace scrivel::testing
