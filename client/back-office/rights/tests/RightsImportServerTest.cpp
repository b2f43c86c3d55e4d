// The rights-import tool windows against the real server that
// import_server_test.sh started on a seeded database: the file is read
// with the plug-in's own catalogs (classes, users, news agencies read from
// the server), its batches go through the connection library and the
// replies come back as pushed alerts through the plug-in's ParseAlert. The
// script reads the tables back afterwards. Outside the script the tests are
// skipped.
#include "tests/ImportServerSupport.h"
#include "rights/RightsImportDialogs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using korrin_test::PushedAlerts;
using namespace korrin::rightsimport;

namespace
{
class RightsImportServer : public korrin_test::ImportServerTest
{
protected:
    void TearDown() override
    {
        if (dialog && dialog->GetHwnd() != nullptr)
            DestroyWindow(dialog->GetHwnd());
        dialog.reset();
        ImportServerTest::TearDown();
    }

    // Shows the tool as the plug-in does, on a file of that text.
    void Open(std::unique_ptr<CDlgImportUserPerms> made, const std::string& text, const std::string& name)
    {
        dialog = std::move(made);
        _SHOW_TOOL_PARAMS params;
        params.parent = host;
        plugin.ShowToolDlg(dialog.get(), &params);
        ASSERT_NE(dialog->GetHwnd(), nullptr);
        const std::string path = server_test::Env("IMPORT_OUT") + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        SetDlgItemTextA(dialog->GetHwnd(), IDC_PATH, path.c_str());
    }

    // Starts the import and hands every pushed alert to the plug-in until
    // the run ended; answers the number of import replies.
    int RunImport()
    {
        SendMessageA(dialog->GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED), 0);
        EXPECT_TRUE(dialog->IsImporting());
        int replies = 0;
        for (int i = 0; i < 100 && dialog->IsImporting(); ++i)
        {
            const std::vector<std::string> functions = PushedAlerts::DeliverTo(plugin, "CommandOnTable");
            if (functions.empty())
                break;
            replies += static_cast<int>(std::count(functions.begin(), functions.end(), "CommandOnTable"));
        }
        EXPECT_FALSE(dialog->IsImporting());
        return replies;
    }

    std::string Results()
    {
        char buffer[512] = {};
        GetDlgItemTextA(dialog->GetHwnd(), IDC_RESULTS, buffer, sizeof buffer);
        return buffer;
    }

    std::unique_ptr<CDlgImportUserPerms> dialog;
};
} // namespace

TEST_F(RightsImportServer, ClientCodesOfOneRecordAreStored)
{
    if (Stopped())
        return;
    Open(std::make_unique<CDlgImportUserClientCodesPerms>(plugin.GetPluginGlobalInfo()),
         "[add]\n12345_CLS1=A1, A2,,A1\n", "codes.txt");
    EXPECT_EQ(RunImport(), 1);
    EXPECT_EQ(Results(), "2 codes processed successfully.\r\nFailed processing \x96 0 codes.");
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << "no report and no box";
}

// A removal that names a class takes the code out of that class only; one
// that names none takes it out of every class that holds it. The script
// seeded user 12346 with B52OLD in CLS1 and CLS2 and B52TWO in both, and
// reads back what is left.
TEST_F(RightsImportServer, RemovalsOfOneClassAndOfEveryClass)
{
    if (Stopped())
        return;
    Open(std::make_unique<CDlgImportUserClientCodesPerms>(plugin.GetPluginGlobalInfo()),
         "[ADD]\n12346_CLS1=B52A1, B52A2\n[REMOVE]\n12346=B52OLD\n12346_CLS2=B52TWO\n", "removals.txt");
    EXPECT_EQ(RunImport(), 1);
    EXPECT_EQ(Results(), "4 codes processed successfully.\r\nFailed processing \x96 0 codes.");
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

// The news rights of the add section go in, the other sections are no empty
// requests, and the viewing mode is given to the user who got them.
TEST_F(RightsImportServer, NewsRightsOfTheAddSectionAndTheViewingMode)
{
    if (Stopped())
        return;
    Open(std::make_unique<CDlgImportUserNewsPerms>(plugin.GetPluginGlobalInfo()),
         "[add]\n600=NA1\n[general]\nAUTOADDVIEWNEWS=1\n[update]\n601=NA2\n", "news.txt");
    EXPECT_EQ(RunImport(), 1) << "the update section is not a run of empty requests";
    EXPECT_EQ(Results(), "1 codes processed successfully.\r\nFailed processing \x96 0 codes.");
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}
