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

#include "../dialogs/DialogFixture.h"
#include "RecordingEditorWindow.h"
#include "RecordingHost.h"
#include "ScrivelFixture.h"
#include "model/DealerEditorTypes.h"
#include "pages/securities/AllowedRPCPage.h"
#include "pages/clients/CvalInvestorsPage.h"
#include "pages/securities/SecurityOnTrdAccPage.h"
#include "vcl/ComCtrls.h"

namespace scrivel::testing
{

class TRepoPagesTestForm : public vcl::TForm
{
public:
    explicit TRepoPagesTestForm(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TEdit* edtOther = nullptr;
    vcl::TPageControl* pcPages = nullptr;
    vcl::TTabSheet* tsRPC = nullptr;
    vcl::TTabSheet* tsTrdAcc = nullptr;
    vcl::TTabSheet* tsCval = nullptr;
};

class RepoPagesTest : public DialogTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The pages made afresh on the model as it is now (the REPO page in
    // the mode given).
    void Mount(int softMode = 0);
    void Show(vcl::TTabSheet* sheet);
    // The focus on the control, then away to the edit: its exit chain runs.
    void Leave(vcl::TWinControl& control);
    void TypeAndLeave(vcl::TCustomEdit& edit, const std::string& text);
    // A left click in the grid's cell, as a person gives it.
    static void ClickCell(vcl::TStringGrid& grid, int col, int row);
    // The characters posted to the control one by one, as typed.
    static void Type(vcl::TWinControl& control, const std::string& text);
    // The grid's rows, "[title]" when fixed, "(title)" when not.
    static std::vector<std::string> Rows(const vcl::TStringGrid& grid);
    // The model written by the settings writer and read back by the reader.
    std::unique_ptr<TOptDealer> SavedAndReadBack() const;
    static std::vector<int>& SelectedNodes() { return TRecordingEditorWindow::SelectedNodes(); }

    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<TRepoPagesTestForm> form;
    std::unique_ptr<TOptDealer> model;
    TAllowedRPCPage* rpc = nullptr;
    TSecurityOnTrdAccPage* accounts = nullptr;
    TCvalInvestorsPage* investors = nullptr;
};

} // namespace scrivel::testing
