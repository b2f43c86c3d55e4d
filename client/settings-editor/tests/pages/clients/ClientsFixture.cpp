/*
 * Builds the model and the page the clients tests run on, and reads back what the page did to
 * them. A test adds clients and templates to the model, mounts the page, then drives the grids
 * through window messages, pumping the queue after each step so that the handlers have run before
 * anything is checked. Results are read either from a grid's cells or by writing the model out as
 * the dealer's settings, which checks the written form too. The page is bound to the model it was
 * mounted on, so records added later need another Mount.
 */
#include "ClientsFixture.h"

#include "PageSteps.h"
#include "WrittenFile.h"
#include "frames/Instances.h"
#include "model/ClientIndex.h"
#include "text/MemIniFile.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "win32ui/Input.h"
#include "writer/WriteOptDealer.h"

namespace scrivel::testing
{

#define TEST_FORM TClientsTestForm
#define TEST_FORM_FIELDS "pages/clients/ClientsTestFormFields.def"
#define TEST_FORM_ROWS "pages/clients/ClientsTestForm.def"
#include "TestFormDefine.h"

void ClientsPageTest::SetUp()
{
    ListPagesTest::SetUp();
    // A fatal failure in the base only returns from the base's SetUp, so without this the model
    // could be used before it exists.
    if (HasFatalFailure())
        return;
    model->CheckClient = true;
}

void ClientsPageTest::Mount()
{
    // The old page goes first, so two are never on the tab at once. Pointers a test took to its
    // controls are invalid from here on; the first time, page is null and nothing happens.
    delete page;
    page = MountClientsPage(form->tsClients, *model);
    win32ui::testing::PumpMessages();
}

TDEClient& ClientsPageTest::AddClient(const std::string& code)
{
    // The index is made with the first client, so a test that adds none leaves it null.
    if (!model->FastClientGeneral)
        model->FastClientGeneral = std::make_unique<TFastDEClientGeneral>(64);
    TDEClient* client = NewGeneralClient(code, model->UseCommissionScale);
    model->FastClientGeneral->Add(client);
    // A reference to the record now in the index, so the test can go on filling it.
    return *client;
}

TDEClient& ClientsPageTest::AddTemplate(const std::string& code, std::initializer_list<const char*> clients)
{
    if (!model->FastTemplateGeneral)
        model->FastTemplateGeneral = std::make_unique<TFastDEClientGeneral>(64);
    TDEClient* client = NewGeneralClient(code, model->UseCommissionScale);
    // Codes listed here become linked clients: they take the template's settings and get no record
    // of their own.
    vcl::TStringList& list = ClientListOf(*client);
    for (const char* c : clients)
        list.Add(c);
    model->FastTemplateGeneral->Add(client);
    return *client;
}

void ClientsPageTest::Select(const std::string& code)
{
    vcl::TStringGrid& grid = *page->strGrdClients;
    // Starts below the heading row. A missing code is a failure that does not stop the test, and
    // the selection stays where it was.
    for (int r = 1; r < grid.RowCount(); ++r)
        if (grid.Cells(0, r) == code)
        {
            grid.FocusCell(0, r);
            win32ui::testing::PumpMessages();
            return;
        }
    ADD_FAILURE() << "no row " << code;
}

void ClientsPageTest::Press(vcl::TStringGrid& grid, UINT vk)
{
    // An open cell editor is a window of its own and has the keyboard, so a key sent to the grid
    // would pass it by.
    const HWND target =
        grid.EditorMode() && grid.InplaceEditor() != nullptr ? grid.InplaceEditor()->Handle() : grid.Handle();
    win32ui::input::PressKey(target, vk);
    win32ui::testing::PumpMessages();
}

// The editor is left open with the text in it; the caller decides how the edit ends.
void ClientsPageTest::EditCell(vcl::TStringGrid& grid, int col, int row, const std::string& text)
{
    grid.SetFocus();
    grid.FocusCell(col, row);
    grid.SetEditorMode(true);
    win32ui::testing::PumpMessages();
    grid.InplaceEditor()->SetText(text);
    win32ui::testing::PumpMessages();
}

std::string ClientsPageTest::Section(const std::string& name) const
{
    return WrittenSection(*model, name);
}

bool ClientsPageTest::HasSection(const std::string& name) const
{
    // The whole model is written to a file in memory, so this tells an absent section from an
    // empty one, which Section cannot.
    TMemIniFileEx file("");
    vcl::TStringList none;
    WriteOptDealer(file, *model, none);
    return file.SectionExists(name);
}

std::vector<std::string> ClientsPageTest::Rows(const vcl::TStringGrid& grid)
{
    std::vector<std::string> rows;
    for (int r = 0; r < grid.RowCount(); ++r)
    {
        std::string text;
        for (int c = 0; c < grid.ColCount(); ++c)
            text += (c ? "|" : "") + grid.Cells(c, r);
        rows.push_back(text);
    }
    return rows;
}

} // namespace scrivel::testing
