// The fixture of the clients page: a recording host whose classes are
// TQBR and SPBFUT and whose delimiter is "|", the recording main window
// with its option tree (the nodes the page selects are recorded), and the
// tests' form, shown, with the page mounted on a model the test fills.
// Message boxes are answered with ExpectMessageBox.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PageFormFixture.h"
#include "RecordingEditorWindow.h"
#include "RecordingHost.h"
#include "ScrivelFixture.h"
#include "model/DealerEditorTypes.h"
#include "pages/clients/ClientsPage.h"
#include "vcl/ComCtrls.h"

namespace scrivel::testing
{

#define TEST_FORM TClientsTestForm
#define TEST_FORM_FIELDS "pages/clients/ClientsTestFormFields.def"
#include "TestFormDeclare.h"

class ClientsPageTest : public ListPagesTest<TClientsTestForm, TClientsPage::kNode>
{
protected:
    void SetUp() override;

    // The page made afresh on the model as it is now.
    void Mount();
    // A client of its own settings, and a commission template with clients.
    TDEClient& AddClient(const std::string& code);
    TDEClient& AddTemplate(const std::string& code, std::initializer_list<const char*> clients = {});
    // A client added before, by its code (ABC, the one most cases add).
    TDEClient& Client(const char* code = "ABC") { return *model->FastClientGeneral->FindByCode(code); }
    // The row of the code selected, as a click would.
    void Select(const std::string& code);
    // A key pressed where it lands: the open cell editor, else the grid.
    static void Press(vcl::TStringGrid& grid, UINT vk);
    // The cell's editor opened with the text in it.
    static void EditCell(vcl::TStringGrid& grid, int col, int row, const std::string& text);
    // One section of the model as written, its lines joined by "|"; empty
    // when it is not written.
    std::string Section(const std::string& name) const;
    bool HasSection(const std::string& name) const;
    // The grid's rows, one "a|b" text per row.
    static std::vector<std::string> Rows(const vcl::TStringGrid& grid);

    TClientsPage* page = nullptr;
};

} // namespace scrivel::testing
