// The fixture of the negotiated-deal and REPO, trading-accounts and
// qualified-investors pages: a recording host whose classes are TQBR, EQBR
// and SPBFUT, the recording main window with an option tree of 35 nodes
// (the nodes the pages select are recorded), the frame classes registered
// and the tests' form, shown, with the three pages mounted on a model the
// test fills. Message boxes are answered with ExpectMessageBox.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PageFormFixture.h"
#include "RecordingEditorWindow.h"
#include "RecordingHost.h"
#include "ScrivelFixture.h"
#include "model/DealerEditorTypes.h"
#include "pages/clients/CvalInvestorsPage.h"
#include "pages/securities/AllowedRPCPage.h"
#include "pages/securities/SecurityOnTrdAccPage.h"
#include "vcl/ComCtrls.h"

namespace scrivel::testing
{

#define TEST_FORM TRepoPagesTestForm
#define TEST_FORM_FIELDS "pages/securities/RepoPagesTestFormFields.def"
#include "TestFormDeclare.h"

class RepoPagesTest : public PageFormTest<TRepoPagesTestForm>
{
protected:
    void SetUp() override;

    // The pages made afresh on the model as it is now (the REPO page in
    // the mode given).
    void Mount(int softMode = 0);
    void Show(vcl::TTabSheet* sheet);
    // A left click in the grid's cell, as a person gives it.
    static void ClickCell(vcl::TStringGrid& grid, int col, int row);
    // The characters posted to the control one by one, as typed.
    static void Type(vcl::TWinControl& control, const std::string& text);
    // The model written by the settings writer and read back by the reader.
    std::unique_ptr<TOptDealer> SavedAndReadBack() const;

    TAllowedRPCPage* rpc = nullptr;
    TSecurityOnTrdAccPage* accounts = nullptr;
    TCvalInvestorsPage* investors = nullptr;
};

} // namespace scrivel::testing
