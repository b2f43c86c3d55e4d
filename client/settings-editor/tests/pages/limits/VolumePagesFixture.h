// The order-volume, order-type, minimum-assets and currencies pages on the
// editing window itself: the recording host with the classes TQBR, EQBR
// and SPBFUT and the main derivatives firm F2, the library W1 read from the
// case's lines, a session whose steps act on the window's pages, and the
// file the host was handed read back by the editor's reader.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../window/EditorWindowFixture.h"
#include "PageSteps.h"
#include "dialogs/Dialogs.h"
#include "pages/limits/BrokerCommissionPage.h"
#include "text/MemIniFile.h"
#include "reader/ReadOptDealer.h"
#include "win32ui/Input.h"
#include "win32ui/Presenter.h"
#include "win32ui/SystemSettings.h"
#include "win32ui/SystemState.h"

namespace scrivel::testing
{

class VolumePagesTest : public EditorWindowTest
{
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        win32ui::SetRegionalSetting("sDecimal", ".");
        int id = 1;
        for (const char* code : {"TQBR", "EQBR", "SPBFUT"})
            host->classesEx.push_back(ClassInfoEx(id++, code, code, code));
        host->mainFirm = "F2";
        win32ui::ClearMessageBoxLog();
        win32ui::ClearBeepLog();
    }
    void TearDown() override
    {
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "message boxes expected but not shown";
        EditorWindowTest::TearDown();
    }

    // The library W1 of these lines (UTF-8), each ended by CR LF.
    void Library(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += Cp1251(line.c_str()) + "\r\n";
        host->libraryFiles["W1"] = text;
    }

    // One held session of W1: the look on the open window, then OK (or
    // Cancel); true when the session was accepted.
    bool Session(std::function<void(TformDealerEditor&)> look, bool accept = true)
    {
        return Open("W1", false, {Look(std::move(look)), vcl::testing::Click(accept ? "bBtnOK" : "bBtnCancel")});
    }

    // The file the host was handed for W1, read by the editor's reader.
    std::unique_ptr<TOptDealer> ReadBack()
    {
        const std::string file = win32ui::testing::TestFolder() + "/read-back.ini";
        {
            std::ofstream out(file, std::ios::binary);
            out << host->saved["W1"];
        }
        TMemIniFileEx ini(file);
        auto dealer = std::make_unique<TOptDealer>();
        ReadWholeFile(ini, *dealer);
        return dealer;
    }

    // The page of the class on the sheet (its first control).
    template <class Page>
    static Page& PageOn(vcl::TTabSheet* sheet)
    {
        Page* page = nullptr;
        for (int i = 0; sheet != nullptr && i < sheet->ControlCount() && page == nullptr; ++i)
            page = dynamic_cast<Page*>(sheet->Controls(i));
        EXPECT_NE(page, nullptr);
        return *page;
    }

    // The focus on the control, the text put in as a paste would, then the
    // focus on the option tree: the control's exit chain runs.
    static void PutAndLeave(TformDealerEditor& w, vcl::TWinControl& control, const std::string& utf8)
    {
        Focus(control);
        if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(&control))
            edit->SetText(Cp1251(utf8.c_str()));
        Away(w);
    }
    // Keys typed into the focused control, one by one.
    static void TypeKeys(vcl::TWinControl& control, const std::string& utf8)
    {
        Focus(control);
        win32ui::input::Type(control.Handle(), Cp1251(utf8.c_str()));
        win32ui::testing::PumpMessages();
    }
    static void Focus(vcl::TWinControl& control)
    {
        if (control.CanFocus())
            control.SetFocus();
        win32ui::testing::PumpMessages();
    }
    // The control has the focus: a grid's cell editor counts as the grid.
    static bool HasFocus(vcl::TWinControl& control)
    {
        if (control.Focused())
            return true;
        auto* grid = dynamic_cast<vcl::TStringGrid*>(&control);
        return grid != nullptr && grid->InplaceEditor() != nullptr && grid->InplaceEditor()->Focused();
    }
    // The broker commission page with its first class group shown.
    static TBrokerCommissionPage& ShowFirstBrokerGroup(TformDealerEditor& w)
    {
        w.SelectNode(TBrokerCommissionPage::kNode);
        TBrokerCommissionPage& page = PageOn<TBrokerCommissionPage>(w.tabBrokerComis);
        page.lbBrokerComisClassGroup->SetItemIndex(0);
        page.ShowClassGroup(0);
        EXPECT_NE(page.CurrentGroup(), nullptr);
        return page;
    }
    // The grid focused on the cell with the cell's editor open; false when
    // it did not open.
    static bool OpenEditorOn(vcl::TStringGrid& grid, int col, int row)
    {
        Focus(grid);
        grid.FocusCell(col, row);
        grid.SetEditorMode(true);
        return grid.EditorMode();
    }
    static void Away(TformDealerEditor& w)
    {
        w.treeOptions->SetFocus();
        win32ui::testing::PumpMessages();
    }
    static void ClickOn(vcl::TWinControl& control)
    {
        win32ui::input::Click(control.Handle());
        win32ui::testing::PumpMessages();
    }

    // The key pressed on the control, no shift keys held.
    static void Press(vcl::TWinControl& control, WORD key)
    {
        win32ui::input::PressKey(control.Handle(), key, false, false);
        win32ui::testing::PumpMessages();
    }
    // The keys of the records in their order, as texts.
    template <class Record, class Key>
    static std::vector<std::string> KeysOf(const TOwnedList<Record>& list, Key Record::*key)
    {
        std::vector<std::string> keys;
        for (const auto& record : list)
            keys.push_back(std::string(((*record).*key).c_str()));
        return keys;
    }

    // The grid's data rows under a fixed title row.
    static void SetRows(vcl::TStringGrid& grid, const std::vector<std::vector<std::string>>& rows)
    {
        grid.SetRowCount(static_cast<int>(rows.size()) + 1);
        if (!rows.empty())
            grid.SetFixedRows(1);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                grid.SetCells(static_cast<int>(c), static_cast<int>(r) + 1, Cp1251(rows[r][c].c_str()));
    }

    // The texts of the message boxes shown so far (code page 1251).
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const win32ui::MessageBoxRecord& box : win32ui::MessageBoxLog())
            texts.push_back(box.text);
        return texts;
    }
    static std::vector<std::string> Expected(std::initializer_list<const char*> utf8)
    {
        std::vector<std::string> texts;
        for (const char* text : utf8)
            texts.push_back(Cp1251(text));
        return texts;
    }
};

} // namespace scrivel::testing
