// The fixture of the order-price and margin-lending cases: a recording
// host whose classes are TQBR, EQBR, SMAL and SPBFUT, the recording main
// window with its option tree grown to every node (the nodes the pages
// select are recorded), the frame classes registered and the tests' form,
// shown, with a settings model at its defaults. Message boxes are answered
// with ExpectMessageBox.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PageFormFixture.h"
#include "RecordingEditorWindow.h"
#include "RecordingHost.h"
#include "ScrivelFixture.h"
#include "model/DealerEditorTypes.h"
#include "vcl/ComCtrls.h"
#include "vcl/Grids.h"

namespace scrivel::testing
{

#define TEST_FORM TPricesTestForm
#define TEST_FORM_FIELDS "pages/PricesTestFormFields.def"
#include "TestFormDeclare.h"

class PricesTest : public PageFormTest<TPricesTestForm>
{
protected:
    void SetUp() override;

    // The focus on the control (its sheets brought to the front first),
    // then away to the form's edit: the exit chain runs.
    void Leave(vcl::TWinControl& control);
    static void Enter(vcl::TWinControl& control);
    // Text as a person types it into the focused control.
    static void Type(vcl::TWinControl& control, const std::string& cp1251);
    static void ClickOn(vcl::TWinControl& control);
    // Text typed into the cell's editor (the cell made current and its
    // editor opened first).
    static void TypeInCell(vcl::TStringGrid& grid, int col, int row, const std::string& cp1251);
    void FocusOther();

    // The texts as the grid's data rows under a fixed title row.
    static void SetRows(vcl::TStringGrid& grid, const std::vector<std::vector<std::string>>& rows);
    // The texts of the message boxes shown since the case began.
    static std::vector<std::string> Messages();
    // The model as the writer puts it into the settings file; one section's
    // lines joined by "|" (empty when the section is not written).
    static std::string Written(const TOptDealer& dealer);
    static std::string SectionOf(const TOptDealer& dealer, const std::string& section);
    // The written file read back by the editor's reader into a new model.
    static std::unique_ptr<TOptDealer> ReadBack(const TOptDealer& dealer);
};

} // namespace scrivel::testing
