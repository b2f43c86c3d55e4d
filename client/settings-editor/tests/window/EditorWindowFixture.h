// The editor window's tests: the recording host with the libraries W1 and
// W2, and the editor's own window registered as the main window, made as
// the chooser makes it. The whole-form check is the test's: it counts its
// runs and passes or fails as the case says.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "ScrivelFixture.h"
#include "dialogs/ErrorsOnLoading.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "vcl/testing/FormKit.h"
#include "window/DealerEditor.h"

namespace scrivel::testing
{

class TCheckedDealerEditor : public TformDealerEditor
{
public:
    using TformDealerEditor::TformDealerEditor;
    static int& Checks()
    {
        static int checks = 0;
        return checks;
    }
    static bool& Passes()
    {
        static bool passes = true;
        return passes;
    }
    bool CheckWholeForm() override
    {
        ++Checks();
        return Passes();
    }
};

inline constexpr char kW1File[] = "[GENERAL]\r\nCheckUser=1\r\n";
inline constexpr char kW2File[] = "[GENERAL]\r\nCheckClient=1\r\n";

class EditorWindowTest : public HostTest
{
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        ASSERT_TRUE(ResolveWithTwoLibraries());
        RegisterEditorWindowClass<TCheckedDealerEditor>();
        TCheckedDealerEditor::Checks() = 0;
        TCheckedDealerEditor::Passes() = true;
    }
    // The host's callbacks resolved (afresh), its libraries W1 and W2 with
    // their files.
    bool ResolveWithTwoLibraries()
    {
        const bool resolved = ResolveHost();
        host->libraries = {"W1", "W2"};
        host->libraryFiles = {{"W1", kW1File}, {"W2", kW2File}};
        return resolved;
    }
    void TearDown() override
    {
        window = nullptr;
        delete ErrorsOnLoadingWindow();
        HostTest::TearDown();
    }

    // The window as the chooser makes it, its library box filled.
    TformDealerEditor* MakeWindow()
    {
        window = dynamic_cast<TformDealerEditor*>(CreateEditorWindow(vcl::Application));
        EXPECT_NE(window, nullptr);
        if (window != nullptr)
        {
            window->cBoxLibrary->Items().Clear();
            for (const std::string& name : host->libraries)
            {
                window->cBoxLibrary->Items().Add(name);
            }
        }
        if (ErrorsOnLoadingWindow() == nullptr)
        {
            new TformErrorsOnLoading(vcl::Application);
        }
        return window;
    }

    // Opens the library as the chooser does (fetched, held unless viewed
    // or held by another) and runs its session with the steps; answers
    // whether the session was accepted.
    bool Open(const std::string& name, bool viewOnly, std::vector<Step> steps)
    {
        if (window == nullptr && MakeWindow() == nullptr)
        {
            return false;
        }
        AnsiString fetched;
        bool held = false;
        FetchDealerLibFile(name, fetched, held, viewOnly);
        path = fetched;
        const int index = name == "W1" ? 0 : 1;
        bool accepted = false;
        win32ui::testing::RunModal(
            [&]
            {
                accepted = window->EditLibrary(fetched, name, index, held, viewOnly);
                return 0;
            },
            std::move(steps));
        return accepted;
    }

    // The window gone, so that the next session (the next case of a
    // table) starts on a fresh one.
    void DropWindow()
    {
        window = nullptr;
        DestroyEditorWindow();
    }

    // A step that looks at the open window.
    Step Look(std::function<void(TformDealerEditor&)> look)
    {
        return [this, look](HWND) { look(*window); };
    }

    int Calls(const std::string& call) const
    {
        int count = 0;
        for (const std::string& made : host->calls)
        {
            count += made == call ? 1 : 0;
        }
        return count;
    }

    TformDealerEditor* window = nullptr;
    std::string path;
};

// The editor window's page cases on the library W1, the host knowing the
// classes TQBR, EQBR, SMAL and SPBFUT: a session of the library's file whose
// steps look at the window, then cancelled (Run) or accepted (Saved, which
// answers the file the host was handed).
class WindowPagesTest : public EditorWindowTest
{
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        int id = 1;
        for (const char* code : {"TQBR", "EQBR", "SMAL", "SPBFUT"})
            host->classesEx.push_back(ClassInfoEx(id++, code, code, code));
    }

    void Run(const std::string& file, std::function<void(TformDealerEditor&)> look)
    {
        host->libraryFiles["W1"] = file;
        Open("W1", false, {Look(std::move(look)), vcl::testing::Click("bBtnCancel")});
    }

    std::string Saved(const std::string& file, std::function<void(TformDealerEditor&)> look)
    {
        host->libraryFiles["W1"] = file;
        Open("W1", false, {Look(std::move(look)), vcl::testing::Click("bBtnOK")});
        return host->saved["W1"];
    }

    // Focus on the control, then on the option tree: the exits run.
    static void Leave(TformDealerEditor& w, vcl::TWinControl& control)
    {
        if (control.CanFocus())
            control.SetFocus();
        w.treeOptions->SetFocus();
        win32ui::testing::PumpMessages();
    }

    // The cells of the grid's column, the title row's first.
    static std::vector<std::string> Column(const vcl::TStringGrid& grid, int col = 0)
    {
        std::vector<std::string> cells;
        for (int r = 0; r < grid.RowCount(); ++r)
            cells.push_back(grid.Cells(col, r));
        return cells;
    }
};

} // namespace scrivel::testing
