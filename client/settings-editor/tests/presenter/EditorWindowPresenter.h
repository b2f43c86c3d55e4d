// The editing window under the presenter, opened on the recording host's
// library W1 as the chooser opens it; the test runs its steps while the
// window is modal. After each test the window, its load-errors box and the
// languages are reset.
#pragma once

#include "BuildLanguagePresenter.h"
#include "PresenterFixture.h"
#include "RecordingHost.h"
#include "dialogs/ErrorsOnLoading.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "vcl/Grids.h"
#include "window/DealerEditor.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace scrivel::testing
{

class EditorWindowPresenterTest : public BuildLanguagePresenterTest
{
protected:
    void TearDown() override
    {
        DestroyEditorWindow();
        delete ErrorsOnLoadingWindow();
        BuildLanguagePresenterTest::TearDown();
    }

    // The host's callbacks registered, the editing window made with W1 in
    // its library box, and W1 fetched for editing (its path and hold as the
    // chooser has them). Null, with the failure recorded, when a step failed.
    static TformDealerEditor* OpenW1(RecordingHost& host, AnsiString& path, bool& held)
    {
        host.RegisterAll();
        int rights = 0;
        if (!ResolveHostCallbacks(rights))
        {
            ADD_FAILURE() << "the host's callbacks did not resolve";
            return nullptr;
        }
        auto* window = dynamic_cast<TformDealerEditor*>(CreateEditorWindow(vcl::Application));
        if (window == nullptr)
        {
            ADD_FAILURE() << "no editing window was made";
            return nullptr;
        }
        window->cBoxLibrary->Items().Add("W1");
        FetchDealerLibFile("W1", path, held, false);
        return window;
    }

    // The host serving the one library W1 with `library`, and the classes
    // named (their ids counted from 1).
    static void ServeW1(RecordingHost& host, const char* library, const std::vector<const char*>& classes = {})
    {
        host.fileFolder = win32ui::testing::TestFolder();
        host.libraries = {"W1"};
        host.libraryFiles = {{"W1", library}};
        for (const char* code : classes)
            host.AddClasses({code});
    }

    // W1 opened and held as the chooser does, `whileModal` run on the settled
    // modal window, then the edit cancelled and the window and its load-errors
    // box gone. Each failing step is recorded.
    static void WhileEditingW1(RecordingHost& host,
                               const std::function<void(TformDealerEditor& window, HWND modal)>& whileModal)
    {
        AnsiString path;
        bool held = false;
        auto* window = OpenW1(host, path, held);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(held);
        bool ran = false;
        RunWithSteps([&] { return window->EditLibrary(path, "W1", 0, held, false) ? 1 : 0; },
                     {[&](HWND modal)
                      {
                          Pump();
                          whileModal(*window, modal);
                          ran = !HasFatalFailure();
                          window->bBtnCancel->Click();
                      }});
        EXPECT_TRUE(ran);
        DestroyEditorWindow();
        delete ErrorsOnLoadingWindow();
    }

    // A fresh host serving W1 with `library` and the classes named, W1
    // edited as WhileEditingW1 edits it (the window's class registered
    // first), and every buffer the host handed out back at the end.
    static void EditServedW1(const char* library, const std::vector<const char*>& classes,
                             const std::function<void(TformDealerEditor& window, HWND modal)>& whileModal)
    {
        RegisterEditorWindowClass<TformDealerEditor>();
        RecordingHost host;
        ServeW1(host, library, classes);
        WhileEditingW1(host, whileModal);
        EXPECT_TRUE(host.AllHandedBack());
    }

    // EditServedW1 in each build as InBothBuilds runs it, the steps given
    // the build's suffix.
    static void InBothBuildsEditW1(
        const char* library, const std::vector<const char*>& classes,
        const std::function<void(TformDealerEditor& window, HWND modal, const std::string& language)>& whileModal)
    {
        InBothBuilds(
            [&](const std::string& language)
            {
                EditServedW1(library, classes,
                             [&](TformDealerEditor& window, HWND modal) { whileModal(window, modal, language); });
            });
    }

    // InBothBuildsEditW1 on one page: its node selected, the page found on
    // its sheet (the case failing when it is not) and the steps run on it.
    template <class Page, class Window>
    static void InBothBuildsOnPage(
        const char* library, const std::vector<const char*>& classes, vcl::TTabSheet* Window::*sheet,
        const std::function<void(Page& page, HWND modal, const std::string& language)>& steps)
    {
        InBothBuildsEditW1(library, classes,
                           [&](TformDealerEditor& window, HWND modal, const std::string& language)
                           {
                               auto* page = ShowPage<Page>(window, window.*sheet);
                               ASSERT_NE(page, nullptr);
                               steps(*page, modal, language);
                           });
    }

    // The option tree's node selected as a click on it selects it, and its
    // sheet the one shown.
    static void SelectOptionShowing(TformDealerEditor& window, int node, vcl::TTabSheet* sheet)
    {
        window.SelectOptionNode(window.treeOptions->Items().Item(node));
        Pump();
        EXPECT_EQ(window.pageOptions->ActivePage(), sheet);
    }

    // The grid's row whose first cell holds the code focused, as a click on
    // it focuses it.
    static void FocusRowOf(vcl::TStringGrid& grid, const char* code)
    {
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.Cells(0, r) == code)
                grid.FocusCell(0, r);
        Pump();
    }

    // `body` once for each build, the Russian first: the build's language
    // set for the editor and for VCL, with the suffix its screenshots carry.
    static void InBothBuilds(const std::function<void(const std::string& suffix)>& body)
    {
        for (const auto& [build, suffix] : {std::pair{kRussian, "ru"}, std::pair{kEnglish, "en"}})
        {
            SetBuildLanguage(build);
            vcl::SetTextLanguage(build);
            body(suffix);
        }
    }

    // The page's node selected in the option tree: the page on its sheet;
    // null when the sheet is not the one shown (the failure recorded) or
    // holds no such page.
    template <class Page>
    static Page* ShowPage(TformDealerEditor& window, vcl::TTabSheet* sheet)
    {
        window.SelectNode(Page::kNode);
        Pump();
        if (window.pageOptions->ActivePage() != sheet)
        {
            ADD_FAILURE() << "the node did not show its sheet";
            return nullptr;
        }
        return PageOn<Page>(*sheet);
    }

    // The page of type Page placed on the sheet, or null.
    template <class Page>
    static Page* PageOn(vcl::TWinControl& sheet)
    {
        for (int i = 0; i < sheet.ControlCount(); ++i)
            if (auto* page = dynamic_cast<Page*>(sheet.Controls(i)))
                return page;
        return nullptr;
    }
};

} // namespace scrivel::testing
