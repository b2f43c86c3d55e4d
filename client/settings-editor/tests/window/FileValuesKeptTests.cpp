// What the file gives stays as read until the person changes it: a check run
// when the person only passes through an edit refuses nothing the page
// filled it with, and a page's fill changes nothing in the settings. Each
// case opens a library, walks the pages as a person would, accepts, and
// reads the line back from the stored file.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../pages/limits/VolumePagesFixture.h"
#include "frames/MarginSecurity.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "frames/commission/VolumeBasedCommission.h"
#include "pages/clients/ClientLeveragePage.h"
#include "pages/clients/ClientSubstPage.h"
#include "pages/clients/ClientsPage.h"
#include "pages/clients/CreditLagPage.h"
#include "pages/clients/CvalInvestorsPage.h"
#include "pages/clients/LeverageUsePage.h"
#include "pages/general/OtherOptionsPage.h"
#include "pages/limits/BrokerCommissionPage.h"
#include "pages/limits/MinClientAssetsPage.h"
#include "pages/limits/OrdersVolumePage.h"
#include "pages/limits/PriceLimitPage.h"
#include "pages/securities/ClassesPage.h"
#include "pages/securities/CurrenciesPage.h"
#include "pages/securities/SecuritiesPage.h"
#include "pages/templates/RestrictionTemplatesPage.h"
#include "pages/templates/TemplatesPage.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"

namespace scrivel::testing
{
namespace
{

// Drives the settings editor window through table-driven cases and compares the text it stores
// with the line each case names. Most cases follow one path: drop the previous window, clear the
// message log, give a library as lines, run a walk inside Session, then read host->saved["W1"]
// through StoredOnce or StoredNowhere. The static helpers bring a page, row or control into view
// and act on it with focus, keys and clicks. Answers to message boxes are queued before the step
// that raises the box, and the count of answers left over shows whether the box came.
class FileValuesKept : public VolumePagesTest
{
protected:
    // The text typed into the cell's editor and the editor left; false when
    // the editor did not open.
    static bool TypedInCell(vcl::TStringGrid& grid, int col, int row, const char* text)
    {
        // Nothing is typed when no editor opens, so the grid stays as it was. The result must be
        // looked at: a caller that went on regardless would test a value that never reached the
        // cell. The callers here wrap the call in ASSERT_TRUE.
        if (!OpenEditorOn(grid, col, row))
            return false;
        // SetText replaces the editor's whole text, so an empty string empties the cell. The pump
        // between the text and the end of editor mode lets messages posted by the change be
        // handled while the editor is still open, and the second pump does the same for those
        // posted by closing it.
        grid.InplaceEditor()->SetText(text);
        win32ui::testing::PumpMessages();
        grid.SetEditorMode(false);
        win32ui::testing::PumpMessages();
        return true;
    }
    void SetUp() override
    {
        // The base set-up runs first because host belongs to the base fixture and the next step
        // already writes to its users.
        VolumePagesTest::SetUp();
        // The user of the users page's rows ([u7]).
        host->users.push_back(UserInfo(7, "Ivan", "I", "Petrov"));
    }

    // Drops blanks at both ends and leaves inner ones alone, so "TQBR=SBER, GAZP" keeps the blank
    // after its comma. The carriage return counts as a blank because StoredLines cuts at the line
    // feed alone, which leaves one at the end of each line of a CRLF file.
    static std::string Trimmed(const std::string& t)
    {
        // A text of blanks alone, or an empty one, finds no first character. It is answered before
        // the substr below, which would throw std::out_of_range when given npos as its start.
        const auto first = t.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            return std::string();
        // The length counts both end characters. For " a b " the first is at 1 and the last at 3,
        // so 3 - 1 + 1 = 3 characters are taken: "a b".
        return t.substr(first, t.find_last_not_of(" \t\r") - first + 1);
    }

    // The stored file's lines of the key in the section, read line by line
    // as the server reads the file (names of sections and keys in any ASCII
    // case, blanks around them dropped), not through the editor's own
    // reader; every section of that name counts.
    std::vector<std::string> StoredLines(const std::string& section, const std::string& key)
    {
        // The sizes are compared first because this form of std::equal reads as many characters of
        // b as a has. Without that test a shorter b would be read past its end, and a longer b
        // that merely begins with a would count as the same name.
        const auto sameName = [](const std::string& a, const std::string& b)
        {
            // Lowers A to Z by arithmetic and consults no locale, so other bytes, such as Cyrillic
            // letters in a one-byte code page, have to match exactly.
            const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
            return a.size() == b.size() &&
                   std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
        };
        // Holds whole trimmed lines in file order, not just the values, so that a failure message
        // can show the spelling found. Repeats are kept, since StoredOnce judges by their number.
        std::vector<std::string> found;
        // Starts false, so a key written above the first section header belongs to no section and
        // is never counted.
        bool inSection = false;
        const std::string& text = host->saved["W1"];
        // The loop moves start itself, always past the line it has just cut. With "a\nb" the first
        // line ends at 1 and start becomes 2. The second finds no line feed, ends at the size 3,
        // and start becomes 4, which ends the loop.
        for (std::size_t start = 0; start < text.size();)
        {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            // Trimming comes before the tests below, so an indented header or key is recognised
            // like one at the start of the line.
            const std::string stored = Trimmed(text.substr(start, end - start));
            start = end + 1;
            // Each header sets inSection anew: another section's header closes the one sought, and
            // a second header of the sought name opens it again. For "[u7]" the bracket is at 3,
            // so the two characters "u7" are the name. Other lines count by what stands before
            // their first equals sign, and a line without one is skipped.
            if (!stored.empty() && stored.front() == '[' && stored.find(']') != std::string::npos)
                inSection = sameName(Trimmed(stored.substr(1, stored.find(']') - 1)), section);
            else if (inSection && stored.find('=') != std::string::npos &&
                     sameName(Trimmed(stored.substr(0, stored.find('='))), Trimmed(key)))
                found.push_back(stored);
        }
        return found;
    }

    // Whether the stored file gives the line's key, in its section, exactly
    // once and with the line's value (blanks around it dropped): a key
    // written twice, or in a section of the same name twice, fails, and so
    // does a value that only holds the line's.
    ::testing::AssertionResult StoredOnce(const std::string& section, const std::string& line)
    {
        // The key ends at the first equals sign, so any later one belongs to the value. The same
        // cut is made on the stored line below, which keeps the two comparable.
        const std::string key = line.substr(0, line.find('='));
        // The lines of all sections of that name come back in one list, so a key given once in
        // each of two such sections counts as two.
        const std::vector<std::string> found = StoredLines(section, key);
        // Keys are matched in any ASCII case but values exactly, inner blanks included. "-1.5" is
        // not "-1", and "C1,C2" would not do for "C1, C2". A key stored in other letters than the
        // line's still counts as the same key.
        if (found.size() == 1 &&
            Trimmed(found.front().substr(found.front().find('=') + 1)) == Trimmed(line.substr(line.find('=') + 1)))
            return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        // The failure tells the number found and lists each line between bars, so a reader can
        // tell a lost key from a doubled or rewritten one without opening the stored text.
        failure << "[" << section << "] " << Trimmed(key) << " stored " << found.size() << " times, not once as "
                << line << ":";
        for (const std::string& f : found)
            failure << " |" << f << "|";
        return failure;
    }

    // Whether the stored file gives the key nowhere in the section.
    ::testing::AssertionResult StoredNowhere(const std::string& section, const std::string& key)
    {
        // A section that is missing altogether gives an empty list too, so this succeeds both when
        // the record's section is gone and when just the key is. It would also succeed on an empty
        // stored text, which is why the tests check the result of the session separately.
        const std::vector<std::string> found = StoredLines(section, key);
        if (found.empty())
            return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        // The leftover lines are shown whole, so the failure tells which value survived, which
        // matters when the old and the new record could both have written the key.
        failure << "[" << section << "] " << key << " still stored:";
        for (const std::string& f : found)
            failure << " |" << f << "|";
        return failure;
    }

    // Opens the clients' leverage page and selects the row whose first cell shows the code,
    // starting at row 1 below the header. If no row has the code the selection stays where it was
    // and the expectation reports it. Use it for codes already in the grid; addLeverage reaches
    // the page by itself because its code is not there yet.
    static TClientLeveragePage& ClientOnLeveragePage(TformDealerEditor& w, const char* code)
    {
        w.SelectNode(TClientLeveragePage::kNode);
        win32ui::testing::PumpMessages();
        TClientLeveragePage& page = PageOn<TClientLeveragePage>(w.tabClientLAS);
        vcl::TStringGrid& grid = *page.strGrdClientLimitAllow;
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.Cells(0, r) == code)
                grid.FocusCell(0, r);
        // The row change is pumped through before the page is asked for its selected client, so
        // that work posted by the change is done when the caller reads the edits.
        win32ui::testing::PumpMessages();
        // EXPECT rather than ASSERT, since a gtest ASSERT can only return from a function whose
        // result is void and this one returns the page. The walk therefore goes on after a
        // failure.
        EXPECT_EQ(page.SelectedClientCode(), code);
        return page;
    }
    // Same search as on the leverage page, but a code that is not found is not reported. addClient
    // depends on that: it comes here with the code of a client just removed, adds the client, and
    // calls this again to select the new row.
    static TClientsPage& OnClientsPage(TformDealerEditor& w, const char* code)
    {
        w.SelectNode(TClientsPage::kNode);
        win32ui::testing::PumpMessages();
        TClientsPage& page = PageOn<TClientsPage>(w.tabClients);
        vcl::TStringGrid& grid = *page.strGrdClients;
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.Cells(0, r) == code)
                grid.FocusCell(0, r);
        win32ui::testing::PumpMessages();
        return page;
    }
    // The node is named by number and not by a page constant because one page class serves two
    // nodes: 12 for the commission templates and 13 for the leverage templates. The grid then
    // shows the templates of the node chosen, and the row of the code is selected if there is one.
    static TTemplatesPage& LeverageTemplate(TformDealerEditor& w, const char* code)
    {
        constexpr int kLeverageTemplatesNode = 13;
        w.SelectNode(kLeverageTemplatesNode);
        win32ui::testing::PumpMessages();
        TTemplatesPage& page = PageOn<TTemplatesPage>(w.tabClientTemplates);
        vcl::TStringGrid& grid = *page.strGrdTemplates;
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.Cells(0, r) == code)
                grid.FocusCell(0, r);
        win32ui::testing::PumpMessages();
        return page;
    }
    // The control of the node's page found by its name, each name of the
    // path inside the control of the one before (a frame, then its grid).
    static std::function<vcl::TWinControl&(TformDealerEditor&)> OnNode(int node, std::vector<const char*> path)
    {
        // Returns a function instead of a control because the case tables are built before any
        // window exists. Node and path are captured by value, since the arguments are gone when
        // the function runs inside a session. The path must hold at least one name, as its last
        // one labels the failure.
        return [node, path](TformDealerEditor& w) -> vcl::TWinControl&
        {
            w.SelectNode(node);
            win32ui::testing::PumpMessages();
            // The search starts on the active page, so the node has to be selected first. A step
            // that finds nothing leaves null, and the remaining steps pass the null on instead of
            // searching in it.
            vcl::TWinControl* control = w.pageOptions->ActivePage();
            for (const char* name : path)
                control = control == nullptr ? nullptr : Named(*control, name);
            // A missing control is recorded as a failure, and the option tree is returned so that
            // the function still has a reference to give. Callers that cast the result to a grid
            // then get std::bad_cast.
            EXPECT_NE(control, nullptr) << path.back();
            return control != nullptr ? *control : *w.treeOptions;
        };
    }
    // Searches depth first, testing a child before its descendants, and returns the first match in
    // control order. Names such as strGrdClasses, strGrid and memSecurs occur in several frames,
    // so a path must name the frame before the grid, or a grid of another frame could be returned.
    static vcl::TWinControl* Named(vcl::TWinControl& parent, const char* name)
    {
        for (int i = 0; i < parent.ControlCount(); ++i)
        {
            // Children that are not windowed controls give null here and are passed over: they
            // cannot hold child controls, and the callers need something that takes the focus.
            auto* child = dynamic_cast<vcl::TWinControl*>(parent.Controls(i));
            if (child == nullptr)
                continue;
            if (child->Name() == name)
                return child;
            if (vcl::TWinControl* found = Named(*child, name))
                return found;
        }
        return nullptr;
    }
    // The person enters the control and leaves it as it stands: in a grid
    // every data cell in turn, its editor opened and closed. What it showed.
    static std::string PassThrough(vcl::TWinControl& control)
    {
        // Taking the focus is what arms an exit check, so it comes before anything is read. For an
        // edit or memo this is the whole visit; the caller's move away then leaves the control.
        Focus(control);
        auto* grid = dynamic_cast<vcl::TStringGrid*>(&control);
        // Controls other than grids are not edited at all. The text of an edit or memo is returned
        // for the failure message, and a check box or an open combo gives an empty string.
        if (grid == nullptr)
            return dynamic_cast<vcl::TCustomEdit*>(&control) != nullptr
                       ? std::string(dynamic_cast<vcl::TCustomEdit&>(control).Text())
                       : std::string();
        // Cells are joined with a bar and rows end with a line feed, so a row of TQBR, 5 and 1
        // reads "TQBR|5|1". The text serves the failure message and nothing is decided by it.
        std::string shown;
        // Fixed rows and columns are left out, because headers have no editor a person could pass
        // through.
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
            for (int col = grid->FixedCols(); col < grid->ColCount(); ++col)
            {
                // The cell's text is taken before its editor opens, so the result shows what the
                // page filled in and not what passing through may have made of it.
                shown += std::string(grid->Cells(col, r)) + (col + 1 < grid->ColCount() ? "|" : "\n");
                // If the grid has lost the focus, for instance to a control shown over a cell, the
                // remaining cells are still recorded but no longer entered. Moving on in the grid
                // would not be what a person at that control does.
                if (!HasFocus(*grid))
                    continue;
                grid->FocusCell(col, r);
                // Opening and closing the editor without typing makes the grid take back the
                // cell's own text. The messages are pumped after each step, so the opening is
                // finished before the closing starts.
                grid->SetEditorMode(true);
                win32ui::testing::PumpMessages();
                grid->SetEditorMode(false);
                win32ui::testing::PumpMessages();
            }
        return shown;
    }
    // The margin securities dialog showing the code of the row, the limit
    // kind of the item and the tab, each chosen as a person does: a click
    // on the code, the keys on the closed combo and on the tabs.
    static void Show(TformDealerEditMarginSecurity& d, int row, int kind, int tab)
    {
        // The rows count from 0 here, as this list is walked without a header row. The code is
        // chosen before the limit kind and the tab, and each choice is pumped or pressed through
        // before the next, so the frames end up on the lists of all three.
        Focus(*d.strGrdClients);
        d.strGrdClients->FocusCell(0, row);
        win32ui::testing::PumpMessages();
        Focus(*d.cBoxLimitKind);
        // Home first, then Down as often as the index says, so the result does not depend on the
        // item shown before. For kind 2 the keys are Home, Down, Down, which ends on the third
        // item.
        Press(*d.cBoxLimitKind, VK_HOME);
        for (int k = 0; k < kind; ++k)
            Press(*d.cBoxLimitKind, VK_DOWN);
        Focus(*d.tcSecType);
        // The tabs are reached the same way with Home and Right, so tab 0 is Home alone.
        Press(*d.tcSecType, VK_HOME);
        for (int t = 0; t < tab; ++t)
            Press(*d.tcSecType, VK_RIGHT);
    }
    template <class Page>
    static Page& Shown(TformDealerEditor& w, vcl::TTabSheet* sheet)
    {
        // Serves pages whose class has one node of its own in kNode. The sheet is passed in
        // because it is a member of the window and cannot be derived from the page class.
        w.SelectNode(Page::kNode);
        win32ui::testing::PumpMessages();
        return PageOn<Page>(sheet);
    }
};

// Runs each case three times, once for each way of leaving the control, with a new window and
// library every time. A case passes when no message box was shown at all and the named line is
// stored exactly once. One unexpected box is enough to fail it, even if the line survives.
TEST_F(FileValuesKept, AnExitCheckRefusesNoValueThePersonOnlyPassesThrough)
{
    // The control a check stands on (an edit, a memo, a grid), shown filled
    // from the file; the stored line it must keep.
    struct Case
    {
        // Joined with the name of the move in the trace, so a failure tells both which value and
        // which way of leaving it was.
        const char* name;
        // The lines of the file in order, section headers included. Some cases carry a switch
        // beside the line under test, such as CheckClient=1 or UseDiscountsType=1; keep the two
        // together when a case is copied.
        std::vector<std::string> library;
        // Runs inside the session: it selects the node, and the row if needed, and returns the
        // control to pass through. The control need not show the checked line itself. In the case
        // of a template's client with settings of its own, the memo belongs to template T1 while
        // the line checked is client C2's.
        std::function<vcl::TWinControl&(TformDealerEditor&)> control;
        const char* section;
        // Also one of the case's library lines, since passing through may change nothing. Blanks
        // inside the value and the order of its items are part of what is compared.
        const char* line;
    };
    // Takes a pointer to member, so the table can name an edit before a page exists. The edit is
    // looked up on the live page when the case runs, after client C1 has been selected, so the
    // library must give a section of C1.
    const auto clientEdit = [](vcl::TEdit* TClientLeveragePage::*edit)
    {
        return [edit](TformDealerEditor& w) -> vcl::TEdit& { return *(ClientOnLeveragePage(w, "C1").*edit); };
    };
    // The counterpart for the leverage templates. The library has to contain template T1, as that
    // row is selected before the edit is taken.
    const auto templateEdit = [](vcl::TEdit* TTemplatesPage::*edit)
    {
        return [edit](TformDealerEditor& w) -> vcl::TEdit& { return *(LeverageTemplate(w, "T1").*edit); };
    };
    // The lending page shows settings of the whole library, so there is no row to select first.
    const auto lendingEdit = [](vcl::TEdit* TCreditLagPage::*edit)
    {
        return
            [edit](TformDealerEditor& w) -> vcl::TEdit& { return *(Shown<TCreditLagPage>(w, w.tabCreditLag).*edit); };
    };
    // As for the lending page, but on the page of leverage use, whose edits show the values of the
    // ShortCheck section.
    const auto leverageUseEdit = [](vcl::TEdit* TLeverageUsePage::*edit)
    {
        return [edit](TformDealerEditor& w) -> vcl::TEdit&
        { return *(Shown<TLeverageUsePage>(w, w.tabLimitAllowedSecurity).*edit); };
    };
    // The combo a click on the first row's cell opens over it, left open.
    const auto comboOverCell = [](int node, const char* frame, const char* grid, int col, const char* combo)
    {
        // Everything is captured by value, as the returned function outlives the call that made
        // it. The combo is returned still open, so PassThrough focuses it without choosing an item
        // and the move that follows leaves it in that state.
        return [=](TformDealerEditor& w) -> vcl::TWinControl&
        {
            // The path names frame and grid. If either is not found, OnNode gives the option tree
            // and the cast to a grid reference throws, which ends the case instead of clicking
            // somewhere else.
            auto& cells = dynamic_cast<vcl::TStringGrid&>(OnNode(node, {frame, grid})(w));
            ShowSheetsOf(cells);
            Focus(cells);
            // Taken after the sheets are shown and the grid has the focus, so the rectangle
            // belongs to the grid as it stands on the screen. Row 1 is the first data row.
            const vcl::TRect r = cells.CellRect(col, 1);
            // The click lands in the middle of the cell: with edges at 100 and 180 that is 140. A
            // real click is needed because it is the click that opens the combo.
            win32ui::input::ClickAt(cells.Handle(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
            win32ui::testing::PumpMessages();
            // The combo is sought under the grid's parent, not inside the grid, because it lies
            // beside the grid in the frame and is only placed over the cell.
            vcl::TWinControl* shown = Named(*cells.Parent(), combo);
            // Both conditions matter: the combo exists whether or not the click opened it, so
            // finding it proves nothing until it is visible.
            EXPECT_TRUE(shown != nullptr && shown->Visible()) << combo;
            return shown != nullptr ? *shown : cells;
        };
    };
    // The values fall into a few kinds: numbers outside the range the check allows, classes
    // unknown to the host such as ZZZZ, empty lists, repeated or unsorted items, small letters,
    // and numbers between the items of a combo. Each would be refused or respelled if treated as
    // typed text. The combo cases use comboOverCell with the column of the cell the combo belongs
    // to.
    const Case cases[] = {
        {"a client's global long rate",
         {"[GENERAL]", "[clC1_Margin]", "MinDiscRateLong=-1"},
         clientEdit(&TClientLeveragePage::edtClientMinDiscRateLong),
         "clC1_Margin",
         "MinDiscRateLong=-1"},
        {"a client's global short rate",
         {"[GENERAL]", "[clC1_Margin]", "MinDiscRateShort=-1"},
         clientEdit(&TClientLeveragePage::edtClientMinDiscRateShort),
         "clC1_Margin",
         "MinDiscRateShort=-1"},
        {"a client's rate above 1",
         {"[GENERAL]", "[clC1_Margin]", "MinDiscRateLong=1.5"},
         clientEdit(&TClientLeveragePage::edtClientMinDiscRateLong),
         "clC1_Margin",
         "MinDiscRateLong=1.5"},
        {"a client's closing-price deviation above 100",
         {"[GENERAL]", "[ShortCheck]", "PrevPricePercent=10", "[clC1_Margin]", "PrevPricePercent=150"},
         clientEdit(&TClientLeveragePage::edtClientLASPrevPricePercent),
         "clC1_Margin",
         "PrevPricePercent=150"},
        {"a template's global long rate",
         {"[GENERAL]", "[clT1_Margin_Template]", "MinDiscRateLong=-1"},
         templateEdit(&TTemplatesPage::edtTemplateMinDiscRateLong),
         "clT1_Margin_Template",
         "MinDiscRateLong=-1"},
        {"a template's global short rate",
         {"[GENERAL]", "[clT1_Margin_Template]", "MinDiscRateShort=-1"},
         templateEdit(&TTemplatesPage::edtTemplateMinDiscRateShort),
         "clT1_Margin_Template",
         "MinDiscRateShort=-1"},
        {"a template's last-price deviation above 100",
         {"[GENERAL]", "[clT1_Margin_Template]", "LastPricePercent=150"},
         templateEdit(&TTemplatesPage::edtTemplateLASLastPricePercent),
         "clT1_Margin_Template",
         "LastPricePercent=150"},
        {"a template's client with leverage settings of its own",
         {"[GENERAL]", "[clC2_Margin]", "MinMargin=0.5", "[clT1_Margin_Template]", "Clients=C2"},
         [](TformDealerEditor& w) -> vcl::TWinControl& { return *LeverageTemplate(w, "T1").memTemplateClientList; },
         "clC2_Margin",
         "MinMargin=0.5"},
        {"a template's MD+ rate below 0.5",
         {"[GENERAL]", "[clT1_Margin_Template]", "MDPlusMinMarginCalcRate=0.3"},
         templateEdit(&TTemplatesPage::edtTemplateMDPlusMinMarginCalcRate),
         "clT1_Margin_Template",
         "MDPlusMinMarginCalcRate=0.3"},
        {"the library's MD+ rate below 0.5",
         {"[GENERAL]", "MDPlusMinMarginCalcRate=0.3"},
         lendingEdit(&TCreditLagPage::edtMDPlusMinimumMarginCalculationRate),
         "GENERAL",
         "MDPlusMinMarginCalcRate=0.3"},
        {"the library's threshold margin below 10",
         {"[GENERAL]", "ThresMarginCoeff=5"},
         lendingEdit(&TCreditLagPage::edtThresMarginCoeff),
         "GENERAL",
         "ThresMarginCoeff=5"},
        {"the library's closing-price deviation above 100",
         {"[GENERAL]", "[ShortCheck]", "PrevPricePercent=150"},
         leverageUseEdit(&TLeverageUsePage::edtPrevPricePercent),
         "ShortCheck",
         "PrevPricePercent=150"},
        {"the library's last-price deviation above 100",
         {"[GENERAL]", "[ShortCheck]", "PrevPricePercent=10", "LastPricePercent=150"},
         leverageUseEdit(&TLeverageUsePage::edtLastPricePercent),
         "ShortCheck",
         "LastPricePercent=150"},
        {"a trading mode's commission of a class the host does not know",
         {"[GENERAL]", "[BoardCommission]", "ZZZZ_SIDE_B=0.2"},
         OnNode(0, {"frmBoardComisTS", "strGrdClasses"}),
         "BoardCommission",
         "ZZZZ_SIDE_B=0.2"},
        {"a trading mode's commission below zero",
         {"[GENERAL]", "[BoardCommission]", "TQBR=-1"},
         OnNode(0, {"frmBoardComisTS", "strGrdClasses"}),
         "BoardCommission",
         "TQBR=-1"},
        {"a trading mode's tag without classes",
         {"[GENERAL]", "[BoardTag]", "EQTV="},
         OnNode(TOtherOptionsPage::kNode, {"strGrdBoardTag"}),
         "BoardTag",
         "EQTV="},
        {"a client's trading-mode tag of a class the host does not know",
         {"[GENERAL]", "[clC1_Margin]", "EQTV_TAG=ZZZZ"},
         [](TformDealerEditor& w) -> vcl::TWinControl& { return *ClientOnLeveragePage(w, "C1").strGrdClientBoardTag; },
         "clC1_Margin",
         "EQTV_TAG=ZZZZ"},
        {"a class list of the classes page with a class the host does not know",
         {"[GENERAL]", "ClassesWithoutPartExec=ZZZZ"},
         OnNode(TClassesPage::kNode, {"frmClassesWithoutPartExecForCommissionCheck", "strGrdClasses"}),
         "GENERAL",
         "ClassesWithoutPartExec=ZZZZ"},
        {"a class of stop-order prohibitions the host does not know",
         {"[GENERAL]", "[ProhibitStopOrders]", "ZZZZ="},
         OnNode(TClassesPage::kNode, {"frmProhibitStopOrders", "strGrdClasses"}),
         "ProhibitStopOrders",
         "ZZZZ="},
        {"a class with a trade currency the host does not know",
         {"[GENERAL]", "[ClassesWithTradeCurrency]", "ZZZZ="},
         OnNode(TCurrenciesPage::kNode, {"frmClassesWithTradeCurrency", "strGrdClasses"}),
         "ClassesWithTradeCurrency",
         "ZZZZ="},
        {"a client's stop-order class the host does not know",
         {"[GENERAL]", "CheckClient=1", "[clC1]", "ProhibitStopOrders_ZZZZ="},
         [](TformDealerEditor& w) -> vcl::TWinControl&
         { return *OnClientsPage(w, "C1").frmClientProhibitStopOrders->strGrdClasses; },
         "clC1",
         "ProhibitStopOrders_ZZZZ="},
        {"a turnover class the host does not know",
         {"[GENERAL]", "TurnoverAccountingClasses=ZZZZ"},
         OnNode(TBrokerCommissionPage::kNode, {"edtTurnoverAccountingClasses"}),
         "GENERAL",
         "TurnoverAccountingClasses=ZZZZ"},
        {"an accounting tag's class the host does not know, the tags",
         {"[GENERAL]", "[CommissionTags]", "Broker_T1=ZZZZ"},
         OnNode(TBrokerCommissionPage::kNode, {"frmBrokCommAccountingTags", "strGrdTagBoards"}),
         "CommissionTags",
         "Broker_T1=ZZZZ"},
        {"an accounting tag's class the host does not know, its classes",
         {"[GENERAL]", "[CommissionTags]", "Broker_T1=ZZZZ"},
         OnNode(TBrokerCommissionPage::kNode, {"frmBrokCommAccountingTags", "memParam"}),
         "CommissionTags",
         "Broker_T1=ZZZZ"},
        {"a commission currency's class the host does not know",
         {"[GENERAL]", "[CommissionCurrency]", "USD=ZZZZ"},
         OnNode(TBrokerCommissionPage::kNode, {"frmCommissionCalcCurrency", "strGrdCommissionCurrency"}),
         "CommissionCurrency",
         "USD=ZZZZ"},
        {"a commission currency without classes",
         {"[GENERAL]", "[CommissionCurrency]", "USD="},
         OnNode(TBrokerCommissionPage::kNode, {"frmCommissionCalcCurrency", "strGrdCommissionCurrency"}),
         "CommissionCurrency",
         "USD="},
        {"an exported exchange class the host does not know",
         {"[GENERAL]", "[MOEXCommissionExportClasses]", "ZZZZ=TQBR"},
         OnNode(0, {"frmMOEXCommissionClasses1", "strGrdClasses"}),
         "MOEXCommissionExportClasses",
         "ZZZZ=TQBR"},
        {"a market-risk level's class the host does not know",
         {"[GENERAL]", "UseDiscountsType=1", "[DiscountsTypeByClasses]", "1=ZZZZ"},
         OnNode(TCreditLagPage::kNode, {"frmMarketRiskRate", "strGrdCommissionCurrency"}),
         "DiscountsTypeByClasses",
         "1=ZZZZ"},
        {"a market-risk level without classes",
         {"[GENERAL]", "UseDiscountsType=1", "[DiscountsTypeByClasses]", "1="},
         OnNode(TCreditLagPage::kNode, {"frmMarketRiskRate", "strGrdCommissionCurrency"}),
         "DiscountsTypeByClasses",
         "1="},
        {"a market-risk level below zero",
         {"[GENERAL]", "UseDiscountsType=1", "[DiscountsTypeByClasses]", "-1=TQBR"},
         OnNode(TCreditLagPage::kNode, {"frmMarketRiskRate", "strGrdCommissionCurrency"}),
         "DiscountsTypeByClasses",
         "-1=TQBR"},
        {"a market-risk level that is no whole number",
         {"[GENERAL]", "UseDiscountsType=1", "[DiscountsTypeByClasses]", "0.5=TQBR"},
         OnNode(TCreditLagPage::kNode, {"frmMarketRiskRate", "strGrdCommissionCurrency"}),
         "DiscountsTypeByClasses",
         "0.5=TQBR"},
        {"a minimum quantity's class the host does not know",
         {"[GENERAL]", "[MinOrderQuantityInSetTime]", "ZZZZ,SBER=10,60,5"},
         OnNode(4, {"strGrdMinOrderQuantityInSetTime"}),
         "MinOrderQuantityInSetTime",
         "ZZZZ,SBER=10,60,5"},
        {"a settle-date term's class the host does not know",
         {"[GENERAL]", "[MaxSettleDateByAssetType]", "ClassList_ZZZZ_AssetType_FORWARD=7"},
         OnNode(24, {"frmMaxSettleDateByAssetTypeGlobal", "strGrdData"}),
         "MaxSettleDateByAssetType",
         "ClassList_ZZZZ_AssetType_FORWARD=7"},
        {"a maximum by settlement currency of a class the host does not know",
         {"[GENERAL]", "[RestrictMaxValueForSettlementCurrency]",
          "SettlementCurrency_USD_ClassList_ZZZZ_Side_<ALL>=1000"},
         OnNode(27, {"frmGlobalRestrictMaximumOrderValueForSettlementCurrency", "strGrdRestrictions"}),
         "RestrictMaxValueForSettlementCurrency",
         "SettlementCurrency_USD_ClassList_ZZZZ_Side_<ALL>=1000"},
        {"a maximum by settlement currency below zero",
         {"[GENERAL]", "[RestrictMaxValueForSettlementCurrency]",
          "SettlementCurrency_USD_ClassList_TQBR_Side_<ALL>=-1"},
         OnNode(27, {"frmGlobalRestrictMaximumOrderValueForSettlementCurrency", "strGrdRestrictions"}),
         "RestrictMaxValueForSettlementCurrency",
         "SettlementCurrency_USD_ClassList_TQBR_Side_<ALL>=-1"},
        {"a counterparty's settlement currency of a class the host does not know",
         {"[GENERAL]", "[ProhibitedCPAndSettlementCurrency]",
          "CP_P1_SettlementCurrency_USD_ClassList_ZZZZ=USD000UTSTOM"},
         OnNode(29, {"frmGlobalRestrictionsBySettlementCurrency", "strGrdRestrictions"}),
         "ProhibitedCPAndSettlementCurrency",
         "CP_P1_SettlementCurrency_USD_ClassList_ZZZZ=USD000UTSTOM"},
        {"a counterparty's REPO term of a class the host does not know",
         {"[GENERAL]", "[RestrictREPOWithCPBasedOnTerm]",
          "CP_P1_SettlementCurrency_RUB_FaceValueCurrency_RUB_ClassList_ZZZZ=30"},
         OnNode(29, {"frmGlobalRestrictREPOOperationsBasedOnTerm", "strGrdRestrictions"}),
         "RestrictREPOWithCPBasedOnTerm",
         "CP_P1_SettlementCurrency_RUB_FaceValueCurrency_RUB_ClassList_ZZZZ=30"},
        {"a volume commission of a class the host does not know",
         {"[GENERAL]", "[VolumeBasedCommission_ZZZZ]", "Classes=ZZZZ", "0=0.2"},
         OnNode(TBrokerCommissionPage::kNode, {"frmVolumeBasedCommission", "strGrdClasses"}),
         "VolumeBasedCommission_ZZZZ",
         "Classes=ZZZZ"},
        {"a volume commission without a rate for the zero volume",
         {"[GENERAL]", "[VolumeBasedCommission_TQBR]", "Classes=TQBR", "500000=0.2"},
         OnNode(TBrokerCommissionPage::kNode, {"frmVolumeBasedCommission", "strGrdCommissionRates"}),
         "VolumeBasedCommission_TQBR",
         "500000=0.2"},
        {"two volume commissions with one table, the later first",
         {"[GENERAL]", "[VolumeBasedCommission_TQTF]", "Classes=TQTF", "0=0.2", "[VolumeBasedCommission_TQBR]",
          "Classes=TQBR", "0=0.2"},
         OnNode(TBrokerCommissionPage::kNode, {"frmVolumeBasedCommission", "strGrdClasses"}),
         "VolumeBasedCommission_TQTF",
         "Classes=TQTF"},
        {"a market buy's class the host does not know",
         {"[GENERAL]", "[ClientBuyMarketOrderInstruments]", "ZZZZ=SBER"},
         OnNode(28, {"frmClientBuyMarketOrderInstruments", "strGrdClasses"}),
         "ClientBuyMarketOrderInstruments",
         "ZZZZ=SBER"},
        {"a market buy's class without securities",
         {"[GENERAL]", "[ClientBuyMarketOrderInstruments]", "TQBR="},
         OnNode(28, {"frmClientBuyMarketOrderInstruments", "memSecurs"}),
         "ClientBuyMarketOrderInstruments",
         "TQBR="},
        {"a market buy's securities out of their order",
         {"[GENERAL]", "[ClientBuyMarketOrderInstruments]", "TQBR=SBER, GAZP"},
         OnNode(28, {"frmClientBuyMarketOrderInstruments", "memSecurs"}),
         "ClientBuyMarketOrderInstruments",
         "TQBR=SBER, GAZP"},
        {"a client's instruments without currency risk out of their order",
         {"[GENERAL]", "[clC1_Margin]", "InstrumentsWithoutCurrencyRisk_TQBR=SBER, GAZP"},
         [](TformDealerEditor& w) -> vcl::TWinControl&
         { return *ClientOnLeveragePage(w, "C1").frmClientInstrumentsWithoutCurrencyRisk->memSecurs; },
         "clC1_Margin",
         "InstrumentsWithoutCurrencyRisk_TQBR=SBER, GAZP"},
        {"a price-check board's class the host does not know",
         {"[GENERAL]", "[CheckPriceBoard]", "K=ZZZZ"},
         OnNode(19, {"strGrdCheckPriceBoard"}),
         "CheckPriceBoard",
         "K=ZZZZ"},
        {"a price-check board without classes",
         {"[GENERAL]", "[CheckPriceBoard]", "K="},
         OnNode(19, {"strGrdCheckPriceBoard"}),
         "CheckPriceBoard",
         "K="},
        {"a lot board's class the host does not know",
         {"[GENERAL]", "[SecLotBoard]", "SBER=ZZZZ"},
         OnNode(19, {"strGrdSecLotBoard"}),
         "SecLotBoard",
         "SBER=ZZZZ"},
        {"a lot board without classes",
         {"[GENERAL]", "[SecLotBoard]", "SBER="},
         OnNode(19, {"strGrdSecLotBoard"}),
         "SecLotBoard",
         "SBER="},
        {"a reference price not set",
         {"[GENERAL]", "[PriceLimitByTime]", "ReferencePrice_SBER=-1"},
         OnNode(19, {"frmReferencePrice", "strGrid"}),
         "PriceLimitByTime",
         "ReferencePrice_SBER=-1"},
        {"a reference price on the soft variant's page, where its sheet is hidden",
         {"[GENERAL]", "CheckSoftRestrictions=1", "[PriceLimitByTime]", "ReferencePrice_SBER=250.5"},
         OnNode(TPriceLimitPage::kSoftNode, {"frmReferencePrice", "strGrid"}),
         "PriceLimitByTime",
         "ReferencePrice_SBER=250.5"},
        {"a limit by time passed through cell by cell",
         {"[GENERAL]", "[PriceLimitByTime]", "TQBR=5,OPEN,1"},
         OnNode(TPriceLimitPage::kHardNode, {"frmPriceLimitByTime", "strGrdClasses"}),
         "PriceLimitByTime",
         "TQBR=5,OPEN,1"},
        {"a limit by time with its price-centre combo left open",
         {"[GENERAL]", "[PriceLimitByTime]", "TQBR=5,OPEN,1"},
         comboOverCell(TPriceLimitPage::kHardNode, "frmPriceLimitByTime", "strGrdClasses", 2, "cBoxPlbtMiddle"),
         "PriceLimitByTime",
         "TQBR=5,OPEN,1"},
        {"a class's price limit with its price-type combo left open",
         {"[GENERAL]", "[PriceLimit]", "TQBR=10", "TQBR_MIDDLE=OPEN"},
         comboOverCell(TPriceLimitPage::kHardNode, "frmMiddlePricePriceLimit", "strGrid", 2, "cBoxPriceType"),
         "PriceLimit",
         "TQBR_MIDDLE=OPEN"},
        {"a security's soft price limit with its price-type combo left open",
         {"[GENERAL]", "CheckSoftRestrictions=1", "[Soft_SecPriceLimit]", "SBER=5", "SBER_MIDDLE=OPEN"},
         comboOverCell(TPriceLimitPage::kSoftNode, "frmMiddlePriceSecPriceLimit", "strGrid", 2, "cBoxPriceType"),
         "Soft_SecPriceLimit",
         "SBER_MIDDLE=OPEN"},
        {"a security's price centre that no per-security item shows",
         {"[GENERAL]", "[SecPriceLimit]", "SBER=5", "SBER_MIDDLE=THEORPRICE"},
         comboOverCell(TPriceLimitPage::kHardNode, "frmMiddlePriceSecPriceLimit", "strGrid", 2, "cBoxPriceType"),
         "SecPriceLimit",
         "SBER_MIDDLE=THEORPRICE"},
        {"a user's pre-trade tag with its measure combo left open",
         {"[GENERAL]", "CheckUser=1", "[u7]", "Commission=0.2", "[PreTrade_7]", "C1,TAG,100.5,RUB=2"},
         comboOverCell(5, "frmUserPreTrade", "strGrid", 4, "cBoxPriceType"),
         "PreTrade_7",
         "C1,TAG,100.5,RUB=2"},
        {"a user's flood control by client with its program combo left open",
         {"[GENERAL]", "CheckUser=1", "[u7]", "Commission=0.2", "[PreTrade_7]", "FloodControl,C1,5,10,20=2"},
         comboOverCell(5, "frmUserFloodControlOnClients", "strGrid", 4, "cBoxProgramType"),
         "PreTrade_7",
         "FloodControl,C1,5,10,20=2"},
        {"a security discount with its collateral combo left open",
         {"[GENERAL]", "[SecurityDiscounts]", "SBER=0.5|0.5|0.1|0.1|0.1|0.1||1|0"},
         comboOverCell(TCreditLagPage::kNode, "frmSecurityDiscountsGlobal", "strGrdSecurityDiscounts", 8,
                       "cBoxCollateral"),
         "SecurityDiscounts",
         "SBER=0.5|0.5|0.1|0.1|0.1|0.1||1|0"},
        {"a settle date by asset type with its asset combo left open",
         {"[GENERAL]", "[MaxSettleDateByAssetType]", "ClassList_CETS_AssetType_FORWARD=7"},
         comboOverCell(24, "frmMaxSettleDateByAssetTypeGlobal", "strGrdData", 1, "cBoxInstrType"),
         "MaxSettleDateByAssetType",
         "ClassList_CETS_AssetType_FORWARD=7"},
        {"a maximum by settlement currency with its side combo left open",
         {"[GENERAL]", "[RestrictMaxValueForSettlementCurrency]",
          "SettlementCurrency_USD_ClassList_CETS_Side_<ALL>=1000"},
         comboOverCell(27, "frmGlobalRestrictMaximumOrderValueForSettlementCurrency", "strGrdRestrictions", 2,
                       "CBoxSide"),
         "RestrictMaxValueForSettlementCurrency",
         "SettlementCurrency_USD_ClassList_CETS_Side_<ALL>=1000"},
        {"a set of instruments whose netting no item shows, its netting combo left open",
         {"[GENERAL]", "[SetOfInstruments_S1]", "BaseIndicator=SBER", "NettingType=5"},
         comboOverCell(TSecuritiesPage::kNode, "frmGlobalSetsOfInstruments", "strGrdSets", 2, "CBoxNettingType"),
         "SetOfInstruments_S1",
         "NettingType=5"},
        {"a security discount with its short-position combo left open",
         {"[GENERAL]", "[SecurityDiscounts]", "SBER=0.5|0.5|0.1|0.1|0.1|0.1||0|1"},
         comboOverCell(TCreditLagPage::kNode, "frmSecurityDiscountsGlobal", "strGrdSecurityDiscounts", 9,
                       "CBoxShortPos"),
         "SecurityDiscounts",
         "SBER=0.5|0.5|0.1|0.1|0.1|0.1||0|1"},
        {"a write-off currency's commission type with its combo left open",
         {"[GENERAL]", "[CommissionWriteOffCurrency]", "TSCommission_USD=TQBR"},
         comboOverCell(TBrokerCommissionPage::kNode, "frmGlobalCommissionWriteOffCurrency", "strGrid", 1,
                       "CBoxCommType"),
         "CommissionWriteOffCurrency",
         "TSCommission_USD=TQBR"},
        {"a volume by average turnover without its values",
         {"[GENERAL]", "[RestOrdVolumeByAvgTurnover]", "TQBR=-1,-1,X"},
         OnNode(27, {"frmRestOrdVolumeByAvgTurnover", "strClasses"}),
         "RestOrdVolumeByAvgTurnover",
         "TQBR=-1,-1,X"},
        {"a counterparty limit without its values",
         {"[GENERAL]", "[CounterpartyLimits]", "P1="},
         OnNode(27, {"frmCounterpartyLimits", "sGrid"}),
         "CounterpartyLimits",
         "P1="},
        {"the library's long base discount of 0",
         {"[GENERAL]", "BaseDiscCoeff=0,,150"},
         OnNode(TCreditLagPage::kNode, {"frmSecurityDiscountsGlobal", "edtKLong"}),
         "GENERAL",
         "BaseDiscCoeff=0,,150"},
        {"the library's relative base discount above 100",
         {"[GENERAL]", "BaseDiscCoeff=0,,150"},
         OnNode(TCreditLagPage::kNode, {"frmSecurityDiscountsGlobal", "edtKRel"}),
         "GENERAL",
         "BaseDiscCoeff=0,,150"},
        {"a client's limit kinds given twice",
         {"[GENERAL]", "[clC1_Margin]", "LimitKinds=150,150"},
         clientEdit(&TClientLeveragePage::edtClientLimitKinds),
         "clC1_Margin",
         "LimitKinds=150,150"},
        {"a template's limit kinds given twice",
         {"[GENERAL]", "[clT1_Margin_Template]", "LimitKinds=150,150"},
         templateEdit(&TTemplatesPage::edtTemplateLimitKinds),
         "clT1_Margin_Template",
         "LimitKinds=150,150"},
        {"a complex-instrument type of a client that is no group name",
         {"[GENERAL]", "[ComplexFIApprovedClients]", "C1=0.5"},
         OnNode(23, {"frmComplexFIApprovedClientsGlobal", "strGrdClients"}),
         "ComplexFIApprovedClients",
         "C1=0.5"},
        {"a complex-instrument type without restrictions that is no group name",
         {"[GENERAL]", "ComplexInstrumentsTypesWithoutRestrictions=0.5"},
         OnNode(23, {"edtComplexInstrumentsTypeWithoutRestrictions"}),
         "GENERAL",
         "ComplexInstrumentsTypesWithoutRestrictions=0.5"},
        {"a code substitution without its new codes",
         {"[GENERAL]", "CheckClient=1", "[ChangeClientCodes]", "K1,A1="},
         OnNode(8, {"strGrdClCodesChange"}),
         "ChangeClientCodes",
         "K1,A1="},
        {"a group of instruments without instruments",
         {"[GENERAL]", "[GroupsOfInstrumentsAndClasses]", "GRP_Classes_<ALL>="},
         OnNode(4, {"frmGroupsOfInstrimentsGlobal", "strGrdGroups"}),
         "GroupsOfInstrumentsAndClasses",
         "GRP_Classes_<ALL>="},
        {"a client's derivatives account left empty",
         {"[GENERAL]", "ChangeFutClientCodes=1", "[ChangeFutClientCodes_F2]", "C2="},
         OnNode(16, {"frmRTSClientCodes", "strGrdClientCodes"}),
         "ChangeFutClientCodes_F2",
         "C2="},
        {"a commission type by class not set",
         {"[GENERAL]", "[COMMISSION]", "TQBR_FIXED=-1"},
         OnNode(TBrokerCommissionPage::kNode, {"frmGlobalComisTypeOnClass", "strGrdComisTypeOnClasses"}),
         "COMMISSION",
         "TQBR_FIXED=-1"},
        {"two commission types of one class",
         {"[GENERAL]", "[COMMISSION]", "TQBR_FIXED=1", "TQBR_TRADE=2"},
         OnNode(TBrokerCommissionPage::kNode, {"frmGlobalComisTypeOnClass", "strGrdComisTypeOnClasses"}),
         "COMMISSION",
         "TQBR_TRADE=2"},
        {"two code substitutions without their new codes",
         {"[GENERAL]", "CheckClient=1", "[ChangeClientCodes]", "K1,A1=", "K2="},
         OnNode(8, {"strGrdClCodesChange"}),
         "ChangeClientCodes",
         "K2="},
        {"a client's class list with a class twice",
         {"[GENERAL]", "CheckClient=1", "[clC1]", "TransferBoard=TQBR,TQBR"},
         [](TformDealerEditor& w) -> vcl::TWinControl&
         { return *OnClientsPage(w, "C1").frmClientTransferBoard->strGrdClasses; },
         "clC1",
         "TransferBoard=TQBR,TQBR"},
        {"a list of clients without checks with a client twice",
         {"[GENERAL]", "[IgnoreChecks]", "Clients=C1, C2,C1"},
         OnNode(1, {"memIgnoreCheckClients"}),
         "IgnoreChecks",
         "Clients=C1, C2,C1"},
        {"a list of accounts closed to clients with an account twice",
         {"[GENERAL]", "[GlobalProhibedTrdAcc]", "GlobalProhibedTrdAcc=L01,L01"},
         OnNode(1, {"memGlobalProhibedTrdAcc"}),
         "GlobalProhibedTrdAcc",
         "GlobalProhibedTrdAcc=L01,L01"},
        {"a list of clients without orders with a client twice",
         {"[GENERAL]", "[ProhibitOrders]", "Clients=C1,C1"},
         OnNode(1, {"memProhibitOrdersClient"}),
         "ProhibitOrders",
         "Clients=C1,C1"},
        {"a cross trade's securities with a security twice, the classes",
         {"[GENERAL]", "[CrossTradeRetry]", "TQBR=SBER,SBER"},
         OnNode(1, {"frmCrossTradeRetry", "strGrdClasses"}),
         "CrossTradeRetry",
         "TQBR=SBER,SBER"},
        {"a cross trade's securities with a security twice, the securities",
         {"[GENERAL]", "[CrossTradeRetry]", "TQBR=SBER,SBER"},
         OnNode(1, {"frmCrossTradeRetry", "memSecurs"}),
         "CrossTradeRetry",
         "TQBR=SBER,SBER"},
        {"a commission currency with a class twice",
         {"[GENERAL]", "[CommissionCurrency]", "C1=TQBR, EQBR,TQBR"},
         OnNode(TBrokerCommissionPage::kNode, {"frmCommissionCalcCurrency", "strGrdCommissionCurrency"}),
         "CommissionCurrency",
         "C1=TQBR, EQBR,TQBR"},
        {"a market-risk level with a class twice",
         {"[GENERAL]", "UseDiscountsType=1", "[DiscountsTypeByClasses]", "1=TQBR,TQBR"},
         OnNode(TCreditLagPage::kNode, {"frmMarketRiskRate", "strGrdCommissionCurrency"}),
         "DiscountsTypeByClasses",
         "1=TQBR,TQBR"},
        {"a restriction template's security with a class twice",
         {"[GENERAL]", "[clR1_Restriction_Template]", "SecurityRestricted_SBER=TQBR,TQBR"},
         OnNode(14, {"frmTRSecurityRestricted", "memSecurs"}),
         "clR1_Restriction_Template",
         "SecurityRestricted_SBER=TQBR,TQBR"},
        {"a non-margin tag's accounts with an account twice",
         {"[GENERAL]", "[SpecialTradingAccounts]", "NonMarginTrdAcc_TQBR=L03, L04,L03"},
         OnNode(15, {"memNonMarginTrdAcc"}),
         "SpecialTradingAccounts",
         "NonMarginTrdAcc_TQBR=L03, L04,L03"},
        {"a client's complex-instrument types with a type twice",
         {"[GENERAL]", "[ComplexFIApprovedClients]", "C1=1,1"},
         OnNode(23, {"frmComplexFIApprovedClientsGlobal", "strGrdClients"}),
         "ComplexFIApprovedClients",
         "C1=1,1"},
        {"a client without complex-instrument types",
         {"[GENERAL]", "[ComplexFIApprovedClients]", "C1="},
         OnNode(23, {"frmComplexFIApprovedClientsGlobal", "strGrdClients"}),
         "ComplexFIApprovedClients",
         "C1="},
        {"a restricted security's classes with a class twice",
         {"[GENERAL]", "[SecurityRestricted]", "SBER,S=TQBR,TQBR"},
         OnNode(24, {"frmSecurityRestricted", "memSecurs"}),
         "SecurityRestricted",
         "SBER,S=TQBR,TQBR"},
        {"a security's allowed accounts with an account twice",
         {"[GENERAL]", "[SecurityAllowedTrdAcc]", "SBER=L01, L02,L01"},
         OnNode(25, {"memSecOnTrdAcc"}),
         "SecurityAllowedTrdAcc",
         "SBER=L01, L02,L01"},
        {"a restricted class's securities with a security twice",
         {"[GENERAL]", "[RestrictSecurity]", "TQBR=SBER,SBER"},
         OnNode(24, {"frmRestrictSecurity", "memSecurs"}),
         "RestrictSecurity",
         "TQBR=SBER,SBER"},
        {"the library's settle codes with a code twice",
         {"[GENERAL]", "AllowedSettleCodes=T0,T0"},
         OnNode(29, {"memGlobalAllowedSettleCodes"}),
         "GENERAL",
         "AllowedSettleCodes=T0,T0"},
        {"the partners without restrictions out of order, one twice",
         {"[GENERAL]", "IgnorePartnerRestrictions=P2,P1,P1"},
         OnNode(29, {"edtIgnorePartnerRestrictions"}),
         "GENERAL",
         "IgnorePartnerRestrictions=P2,P1,P1"},
        {"a list of clients without iceberg orders with a client twice",
         {"[GENERAL]", "[ProhibitIcebergOrders]", "Clients=C1, C2,C1"},
         OnNode(28, {"frmProhibitIcebergOrders", "memClientList"}),
         "ProhibitIcebergOrders",
         "Clients=C1, C2,C1"},
        {"a market buy's securities with a security twice",
         {"[GENERAL]", "[ClientBuyMarketOrderInstruments]", "TQBR=SBER,SBER"},
         OnNode(28, {"frmClientBuyMarketOrderInstruments", "memSecurs"}),
         "ClientBuyMarketOrderInstruments",
         "TQBR=SBER,SBER"},
        {"a REPO security's classes by side and term with a class twice",
         {"[GENERAL]", "[ProhibitREPOByFirstPartSideAndTerm]", "SBER,B,5=TQBR,TQBR"},
         OnNode(29, {"frmProhibitREPOByFirstPartSideAndTerm", "memSecurs"}),
         "ProhibitREPOByFirstPartSideAndTerm",
         "SBER,B,5=TQBR,TQBR"},
        {"a client's settle codes with a code twice",
         {"[GENERAL]", "CheckClient=1", "[clC1]", "AllowedSettleCodes=T0,T0"},
         [](TformDealerEditor& w) -> vcl::TWinControl& { return *OnClientsPage(w, "C1").memClientAllowedSettleCodes; },
         "clC1",
         "AllowedSettleCodes=T0,T0"},
        {"a client's currency position classes with a class twice",
         {"[GENERAL]", "CheckClient=1", "[clC1]", "CurrBoards=TQBR,TQBR"},
         [](TformDealerEditor& w) -> vcl::TWinControl& { return *OnClientsPage(w, "C1").memClientCurrBoards; },
         "clC1",
         "CurrBoards=TQBR,TQBR"},
        {"a period without the deviation check in lower case",
         {"[GENERAL]", "[ShortCheck]", "PrevPricePercent=10", "[IgnoreShortPriceCheckPeriod]", "closing="},
         OnNode(TLeverageUsePage::kNode, {"frmIgnoreShortPriceCheckPeriod", "strGrdClasses"}),
         "IgnoreShortPriceCheckPeriod",
         "closing="},
        {"the write-off currencies' balance switch left for another control",
         {"[GENERAL]", "[CommissionWriteOffCurrency]", "WithinAvailableCurrencyBalance=1"},
         OnNode(TBrokerCommissionPage::kNode,
                {"frmGlobalCommissionWriteOffCurrency", "cBoxWithinAvailableCurrencyBalance"}),
         "CommissionWriteOffCurrency",
         "WithinAvailableCurrencyBalance=1"},
        {"a client's lending type between the items",
         {"[GENERAL]", "[ClientLag]", "C2=4.5"},
         OnNode(TCreditLagPage::kNode, {"strGrdClientLag"}),
         "ClientLag",
         "C2=4.5"},
        {"a correlation's program other than 0 and 1 passed through",
         {"[GENERAL]", "UseCorrelation=1", "[AddCorrelation]", "SBER=GAZP,1.5,RUB,1.5,1.5"},
         OnNode(TSecuritiesPage::kNode, {"frmAddCorrelation", "strGrdAddCorrelation"}),
         "AddCorrelation",
         "SBER=GAZP,1.5,RUB,1.5,1.5"},
        {"a qualified investor's value between 1 and 2",
         {"[GENERAL]", "[ClientCval]", "C2=1.5"},
         OnNode(TCvalInvestorsPage::kNode, {"strGrdClientsCval"}),
         "ClientCval",
         "C2=1.5"},
        {"a qualified investor's value of -1",
         {"[GENERAL]", "[ClientCval]", "C2=-1"},
         OnNode(TCvalInvestorsPage::kNode, {"strGrdClientsCval"}),
         "ClientCval",
         "C2=-1"},
        {"the main margin classes with a class twice, out of their order",
         {"[GENERAL]", "MainMarginClasses=TQBR,CETS,TQBR"},
         OnNode(TClassesPage::kNode, {"memMainMarginClasses"}),
         "GENERAL",
         "MainMarginClasses=TQBR,CETS,TQBR"},
        {"the open-rate classes in lower case",
         {"[GENERAL]", "UseOpenFXRateClasses=tqbr,cets"},
         OnNode(TClassesPage::kNode, {"memUseOpenFXRateClasses"}),
         "GENERAL",
         "UseOpenFXRateClasses=tqbr,cets"},
        {"the classes skipped on the default settle code with a class twice",
         {"[GENERAL]", "SkipOnDefaultSettleCode=1", "SkipOnDefaultSettleCodeClasses=TQBR,CETS,TQBR"},
         OnNode(TClassesPage::kNode, {"memSkipOnDefaultSettleCodeClasses"}),
         "GENERAL",
         "SkipOnDefaultSettleCodeClasses=TQBR,CETS,TQBR"},
        {"the stop orders' limit classes with a class twice",
         {"[GENERAL]", "StopOrdersCalcLimitClassesFilter=TQBR,CETS,TQBR"},
         OnNode(TClassesPage::kNode, {"pnlStopOrdersCalcLimitClassesFilter", "memStopOrdersCalcLimitClassesFilter"}),
         "GENERAL",
         "StopOrdersCalcLimitClassesFilter=TQBR,CETS,TQBR"},
        {"a user's closed accounts out of their order, one twice",
         {"[GENERAL]", "CheckUser=1", "[u7]", "ProhibedTrdAcc=L02, L01, L02"},
         OnNode(5, {"memProhibedTrdAcc"}),
         "u7",
         "ProhibedTrdAcc=L02, L01, L02"},
        {"a user's allowed accounts in lower case, out of their order",
         {"[GENERAL]", "CheckUser=1", "[u7]", "AllowedTrdAcc=l02,l01"},
         OnNode(5, {"memAllowedTrdAcc"}),
         "u7",
         "AllowedTrdAcc=l02,l01"},
        {"a restriction template's complex-instrument groups out of their order, one twice",
         {"[GENERAL]", "[clR1_Restriction_Template]", "Clients=C5", "AccessToComplexInstruments=2,1,2"},
         OnNode(14, {"edtAccessToComplexInstrumentsTemplate"}),
         "clR1_Restriction_Template",
         "AccessToComplexInstruments=2,1,2"},
        {"a restriction template's complex-instrument groups in lower case",
         {"[GENERAL]", "[clR1_Restriction_Template]", "Clients=C5", "AccessToComplexInstruments=qual1, 1"},
         OnNode(14, {"edtAccessToComplexInstrumentsTemplate"}),
         "clR1_Restriction_Template",
         "AccessToComplexInstruments=qual1, 1"},
        {"the derivatives' zero-collateral classes out of their order, one twice",
         {"[GENERAL]", "ZeroCollateralAllowedClasses=TQBR, CETS, TQBR"},
         OnNode(16, {"memZeroCollateralAllowedClasses"}),
         "GENERAL",
         "ZeroCollateralAllowedClasses=TQBR, CETS, TQBR"},
        {"the derivatives' spot classes in lower case",
         {"[GENERAL]", "SpotClasses=tqbr,cets"},
         OnNode(16, {"memSpotClasses"}),
         "GENERAL",
         "SpotClasses=tqbr,cets"},
        {"the derivatives' reversal classes out of their order",
         {"[GENERAL]", "ReservePerevorotGO=CETS,TQBR"},
         OnNode(16, {"memReversePerevorotGO"}),
         "GENERAL",
         "ReservePerevorotGO=CETS,TQBR"},
        {"a client's main margin classes with blanks between them",
         {"[GENERAL]", "[clC1_Margin]", "MainMarginClasses=CETS, TQBR"},
         [](TformDealerEditor& w) -> vcl::TWinControl&
         { return *ClientOnLeveragePage(w, "C1").memMainMarginClassesClient; },
         "clC1_Margin",
         "MainMarginClasses=CETS, TQBR"},
        {"a template's main margin classes with blanks between them",
         {"[GENERAL]", "[clT1_Margin_Template]", "MainMarginClasses=CETS, TQBR"},
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             // Looked up by name on the templates page. When it is missing the failure is recorded
             // here, and the tree is returned because the lambda has to give a reference.
             vcl::TWinControl* memo = Named(LeverageTemplate(w, "T1"), "memMainMarginClassesTemplate");
             EXPECT_NE(memo, nullptr);
             return memo != nullptr ? *memo : *w.treeOptions;
         },
         "clT1_Margin_Template",
         "MainMarginClasses=CETS, TQBR"},
    };
    // Where the person goes from the control, and whether the focus is
    // then known to be on the option tree: a check that passes holds it
    // nowhere else.
    struct Move
    {
        const char* name;
        // Gets the window and the control just passed through. It runs inside the session, before
        // the window is accepted.
        std::function<void(TformDealerEditor&, vcl::TWinControl&)> away;
        // Set just for the click on the tree. After Tab the next control depends on the page, so
        // nothing is claimed about the focus there.
        bool onTree;
    };
    // The OK move does nothing itself. The focus then stays in the control until the session
    // accepts the window, so the check runs as part of accepting and not on a move inside the
    // page.
    const Move moves[] = {
        {"Tab", [](TformDealerEditor&, vcl::TWinControl& control) { Press(control, VK_TAB); }, false},
        {"the tree", [](TformDealerEditor& w, vcl::TWinControl&) { ClickOn(*w.treeOptions); }, true},
        {"OK", [](TformDealerEditor&, vcl::TWinControl&) {}, false},
    };
    // The host knows the user whose pre-trade sections the cases give.
    host->users.push_back(UserInfo(7, "Anna", "A", "Sidorova"));
    for (const Case& c : cases)
    {
        for (const Move& m : moves)
        {
            // The text is built anew for each pass, for example "a lot board without classes, then
            // Tab", and gtest prints it with every failure inside the scope.
            SCOPED_TRACE(std::string(c.name) + ", then " + m.name);
            // The order counts: the old window goes first, then the log of message boxes is
            // emptied, then the new library is given. The comparison with an empty list below
            // therefore sees boxes of this pass alone.
            DropWindow();
            win32ui::ClearMessageBoxLog();
            Library(c.library);
            // Declared outside the walk because it is printed after the session has ended, when
            // the control can no longer be asked.
            std::string shown;
            EXPECT_TRUE(Session(
                [&](TformDealerEditor& w)
                {
                    vcl::TWinControl& control = c.control(w);
                    // A control on a sheet that is not the active one cannot take the focus, so
                    // its sheets are brought forward before CanFocus is asked.
                    ShowSheetsOf(control);
                    // An ASSERT inside the lambda leaves the walk and not the test. The failure is
                    // recorded, and the session and the comparisons after it still run.
                    ASSERT_TRUE(control.CanFocus());
                    // The control is entered before the move, and the move is made with the focus
                    // still in it. In the other order there would be nothing to leave and no check
                    // to run.
                    shown = PassThrough(control);
                    m.away(w, control);
                    if (m.onTree)
                    {
                        // The active control can be null when nothing has the focus, so the
                        // message asks for its name only after testing the pointer.
                        const vcl::TControl* focused = vcl::Screen->ActiveControl();
                        EXPECT_EQ(focused, w.treeOptions) << (focused != nullptr ? focused->Name() : "none");
                    }
                }));
            // Compared with an empty list instead of asking whether the list is empty, so that
            // gtest prints the text of any box that did appear, together with what the control
            // showed.
            EXPECT_EQ(Messages(), std::vector<std::string>{}) << "shown: " << shown;
            EXPECT_TRUE(StoredOnce(c.section, c.line));
        }
    }
}

// Here no value is edited and no check is provoked: the pages are merely filled and left. The
// values are mostly ones that make sense with another setting that the library leaves out, such as
// a current-price deviation without a closing-price one, where filling the controls could switch
// the value off.
TEST_F(FileValuesKept, APageFilledChangesNothingThePersonDidNotChange)
{
    // The pages the person goes through before accepting, and the stored
    // line the file gave that must still be there.
    struct Case
    {
        const char* name;
        std::vector<std::string> library;
        // A whole tour of the window, where the previous test named a single control. It ends on
        // another page than the one in question, so that page has been left before the window is
        // accepted.
        std::function<void(TformDealerEditor&)> walk;
        const char* section;
        const char* line;
    };
    // Shows the nodes in the order given and touches nothing on them. With {12, 0} the templates
    // page is filled, then left for the general page. A list of node 0 alone shows the general
    // page.
    const auto visit = [](std::vector<int> nodes)
    {
        return [nodes](TformDealerEditor& w)
        {
            for (int node : nodes)
            {
                w.SelectNode(node);
                win32ui::testing::PumpMessages();
            }
        };
    };
    // The min. value page reached with the keys through the option tree
    // (every node on the way is shown), a row added there, then the general
    // page.
    const auto minValueRowAdded = [](TformDealerEditor& w)
    {
        // The tree is opened fully first, because Down moves through visible nodes and would step
        // over the children of a closed one.
        w.treeOptions->FullExpand();
        Focus(*w.treeOptions);
        // The limit of 40 presses keeps the loop from running on forever if the node is not there.
        // The assertion after the loop tells that case from the node having been reached.
        for (int key = 0; key < 40 && w.treeOptions->Selected()->AbsoluteIndex() != TMinClientAssetsPage::kNode; ++key)
        {
            // Each node shown once the tree's change delay is over.
            Press(*w.treeOptions, VK_DOWN);
            win32ui::testing::AdvanceClock(100);
        }
        ASSERT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), TMinClientAssetsPage::kNode);
        TMinClientAssetsPage& page = PageOn<TMinClientAssetsPage>(w.tabMinValueClientAssets);
        // The button opens a prompt, so its steps are handed over with the click: the value is
        // typed and OK pressed while the click is still running.
        ClickModal(*page.bBtnMinClientAssetsAdd,
                   {vcl::testing::TypeInto("edtValue", "C150"), vcl::testing::Click("btnOk")});
        win32ui::testing::PumpMessages();
        // Moving to the general page makes the page with the new row be left in the ordinary way,
        // before the session accepts.
        w.SelectNode(0);
        win32ui::testing::PumpMessages();
    };
    const int leverageUse = TLeverageUsePage::kNode;
    // The interchangeable currencies' grid of the securities page entered
    // and left.
    const auto currenciesPassed = [](TformDealerEditor& w)
    {
        // The currencies' grid lies on one of several sheets, so that sheet is made active and the
        // messages are pumped before the grid is given the focus. Nothing is typed: entering and
        // leaving is the whole visit.
        TSecuritiesPage& page = Shown<TSecuritiesPage>(w, w.tabSecurs);
        page.pcSecursCommon->SetActivePage(page.tsSubstitutableCurrencies);
        win32ui::testing::PumpMessages();
        Focus(*page.strGrdSubstitutableCurrencies);
        win32ui::testing::PumpMessages();
        w.SelectNode(0);
        win32ui::testing::PumpMessages();
    };
    // The first two cases check the same line. One goes straight to the page of leverage use and
    // back; the other passes every node on the way with the keys and also adds a row elsewhere, so
    // the window has a real change to store beside the untouched value.
    const Case cases[] = {
        {"a current-price deviation without a closing-price one, a min. value row added",
         {"[GENERAL]", "CheckMinClientAssets=1", "[ShortCheck]", "CurrPricePercent=-200"},
         minValueRowAdded,
         "ShortCheck",
         "CurrPricePercent=-200"},
        {"a current-price deviation without a closing-price one",
         {"[GENERAL]", "[ShortCheck]", "CurrPricePercent=-200"},
         visit({leverageUse, 0}),
         "ShortCheck",
         "CurrPricePercent=-200"},
        {"a last-price deviation with a closing-price one of 0",
         {"[GENERAL]", "[ShortCheck]", "PrevPricePercent=0", "LastPricePercent=5"},
         visit({leverageUse, 0}),
         "ShortCheck",
         "LastPricePercent=5"},
        {"a short check without marginal lists",
         {"[GENERAL]", "[ShortCheck]", "Restricted=1"},
         visit({leverageUse, 0}),
         "ShortCheck",
         "Restricted=1"},
        {"a check by volume beside a restricted one",
         {"[GENERAL]", "[ShortCheck]", "Restricted=1", "Volume=1", "[AssetSecurities]", "TQBR=SBER"},
         visit({leverageUse, 0}),
         "ShortCheck",
         "Volume=1"},
        {"the joint money limit beside a short check",
         {"[GENERAL]", "UseOnlyMoneyLimitForOldMargin=1", "[ShortCheck]", "Restricted=1"},
         visit({leverageUse, 0}),
         "GENERAL",
         "UseOnlyMoneyLimitForOldMargin=1"},
        // The dealer library holds a template's client codes as written.
        {"a client template's clients in two cases",
         {"[GENERAL]", "UseCommissionScale=0", "[clT1_Client_Template]", "Clients=C1, c1", "TemplateDescription=Base"},
         visit({12, 0}),
         "clT1_Client_Template",
         "Clients=C1, c1"},
        {"a commission-scale template's clients in two cases",
         {"[GENERAL]", "UseCommissionScale=1", "[clT1_Client_Template]", "Clients=C1, c1",
          "[clT1_CommissionScale_Template]", "Clients=C1, c1", "10=1"},
         visit({12, 0}),
         "clT1_CommissionScale_Template",
         "Clients=C1, c1"},
        {"today's REPO without US trades", {"[GENERAL]", "CalcTodayRepo=1"}, visit({0}), "GENERAL", "CalcTodayRepo=1"},
        {"unlocked REPO without today's REPO",
         {"[GENERAL]", "NotLockedREPO=1"},
         visit({0}),
         "GENERAL",
         "NotLockedREPO=1"},
        {"the first REPO part without either REPO switch",
         {"[GENERAL]", "DoCalcFirstRepo=1"},
         visit({0}),
         "GENERAL",
         "DoCalcFirstRepo=1"},
        {"an extra slash without extended sub-clients",
         {"[GENERAL]", "AddExtraSlash=1"},
         visit({0}),
         "GENERAL",
         "AddExtraSlash=1"},
        {"the sub-clients' marginality without the marginality check",
         {"[GENERAL]", "CheckTradeMarginalityForSubclient=1"},
         visit({0}),
         "GENERAL",
         "CheckTradeMarginalityForSubclient=1"},
        {"a rounded day value without a commission scale",
         {"[GENERAL]", "RoundScaleCommissionOnDayValue=1"},
         visit({0}),
         "GENERAL",
         "RoundScaleCommissionOnDayValue=1"},
        // The dealer library reads the currencies as written: "usd" is
        // another currency than "USD".
        {"interchangeable currencies in two cases",
         {"[GENERAL]", "[SubstitutableCurrencies]", "EUR=usd, USD"},
         currenciesPassed,
         "SubstitutableCurrencies",
         "EUR=usd, USD"},
        {"cross trades retried without substituted codes",
         {"[GENERAL]", "CheckClient=1", "CrossTradeRetry=1"},
         visit({TClientSubstPage::kNode, 0}),
         "GENERAL",
         "CrossTradeRetry=1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DropWindow();
        win32ui::ClearMessageBoxLog();
        Library(c.library);
        // Acceptance is expected, not merely no refusal of the value: a walk that could not be
        // finished with OK would leave the stored text of no use for the comparison below.
        EXPECT_TRUE(Session(c.walk));
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_TRUE(StoredOnce(c.section, c.line));
    }
}

// Each case makes one walk and looks at one line afterwards. A walk therefore appears in several
// cases: the line present under the new name, a second spelling not beside it, and nothing left
// under the old name. This keeps a failure tied to a single effect.
TEST_F(FileValuesKept, ARecordRemovedMadeAnewOrRenamedIsStoredAsThePersonLeftIt)
{
    // What the person does to a record (or a firm-wide list) the file gave,
    // and a line of the stored section: held (kept) or its key not there.
    struct Case
    {
        const char* name;
        std::vector<std::string> library;
        std::function<void(TformDealerEditor&)> walk;
        // The section as it is called after the walk. When a client C2 is renamed to C22, the line
        // is sought under clC22 to see that it moved, and under clC2 to see that nothing stayed.
        const char* section;
        // Given whole even when the line must be gone; in that case only the part before the
        // equals sign is used.
        const char* line;
        // True asks for the line exactly once with this value. False asks that its key be absent
        // from the section whatever its value.
        bool kept;
        // The margin reader takes a key it does not know for a class and
        // tells it on opening: the load-errors window is closed first.
        bool told = false;
    };
    // The code typed into the cell of the grid's row that shows it, then
    // Enter.
    const auto typeCode = [](vcl::TStringGrid& grid, const char* code, const char* typed)
    {
        // The row is found by the code it shows, so the callers do not depend on the order the
        // grid sorts its rows into. The function returns right after Enter, as the rows may have
        // moved by then.
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.Cells(0, r) == code)
            {
                Focus(grid);
                grid.FocusCell(0, r);
                grid.SetEditorMode(true);
                win32ui::testing::PumpMessages();
                // Replaces the code as a whole. The messages are pumped before Enter, so that the
                // grid has taken in the new text when the key ends the edit.
                grid.InplaceEditor()->SetText(typed);
                win32ui::testing::PumpMessages();
                Press(grid, VK_RETURN);
                return;
            }
        // Not fatal: the walk goes on to its next step, but the case fails and names the code that
        // was sought.
        ADD_FAILURE() << "no row " << code;
    };
    const auto removeClient = [=](TformDealerEditor& w, const char* code)
    {
        TClientsPage& page = OnClientsPage(w, code);
        // The answer is queued before the click because the question is asked while Click is still
        // running; queued afterwards it would come too late.
        win32ui::testing::ExpectMessageBox(IDYES);
        page.bBtnClientsDel->Click();
        win32ui::testing::PumpMessages();
    };
    const auto addClient = [](TformDealerEditor& w, const char* code, const char* commission)
    {
        // The code may have no row at this moment, which this helper tolerates. After the prompt
        // is confirmed the page is asked for again, now to select the new client's row before its
        // commission is typed.
        TClientsPage& page = OnClientsPage(w, code);
        ClickModal(*page.bBtnClientsAdd, {vcl::testing::TypeInto("edtValue", code), vcl::testing::Click("btnOk")});
        win32ui::testing::PumpMessages();
        // The commission is typed with keys into the page's edit and the page is then left, so the
        // value goes the way a person's would and is not set directly in the settings.
        TypeKeys(*OnClientsPage(w, code).edtClientBrokerComis, commission);
        w.SelectNode(0);
        win32ui::testing::PumpMessages();
    };
    const auto removeLeverage = [=](TformDealerEditor& w, const char* code)
    {
        // The row of the code is selected first, as the Delete button has no argument and acts on
        // the selection.
        TClientLeveragePage& page = ClientOnLeveragePage(w, code);
        win32ui::testing::ExpectMessageBox(IDYES);
        page.bBtnClientLimitAllowDel->Click();
        win32ui::testing::PumpMessages();
    };
    const auto addLeverage = [](TformDealerEditor& w, const char* code, const char* rate)
    {
        // Goes to the page without ClientOnLeveragePage, whose check of the selected code would
        // report a failure while the client has no row. Once the prompt has added it, that helper
        // is used to select it.
        w.SelectNode(TClientLeveragePage::kNode);
        win32ui::testing::PumpMessages();
        TClientLeveragePage& page = PageOn<TClientLeveragePage>(w.tabClientLAS);
        ClickModal(*page.bBtnClientLimitAllowAdd,
                   {vcl::testing::TypeInto("edtClientCode", code), vcl::testing::Click("btnOk")});
        win32ui::testing::PumpMessages();
        TypeKeys(*ClientOnLeveragePage(w, code).edtClientMinDiscRateLong, rate);
        w.SelectNode(0);
        win32ui::testing::PumpMessages();
    };
    // The grid of codes of the node's page (clients, commission or leverage
    // templates, restriction templates) and its buttons.
    struct CodePage
    {
        // Plain pointers to controls that belong to the page. They are good for the rest of the
        // walk and must not be kept beyond the window.
        vcl::TStringGrid* grid;
        vcl::TButton* add;
        vcl::TButton* remove;
    };
    // Lets one rename or removal serve four kinds of records. Clients and restriction templates
    // have pages of their own; every other node is taken for the templates page, so a node outside
    // 12 and 13 must not be passed without a branch for it.
    const auto codePage = [](TformDealerEditor& w, int node) -> CodePage
    {
        w.SelectNode(node);
        win32ui::testing::PumpMessages();
        if (node == TClientsPage::kNode)
        {
            TClientsPage& page = PageOn<TClientsPage>(w.tabClients);
            return {page.strGrdClients, page.bBtnClientsAdd, page.bBtnClientsDel};
        }
        if (node == TRestrictionTemplatesPage::kNode)
        {
            TRestrictionTemplatesPage& page = PageOn<TRestrictionTemplatesPage>(w.tabTemplateRestrictions);
            return {page.strGrdTemplateRestrictions, page.bBtnTemplateRestrictionsAdd,
                    page.bBtnTemplateRestrictionsDel};
        }
        TTemplatesPage& page = PageOn<TTemplatesPage>(w.tabClientTemplates);
        return {page.strGrdTemplates, page.bBtnTemplateAdd, page.bBtnTemplateDel};
    };
    const auto renamed = [=](int node, const char* code, const char* typed)
    {
        return [=](TformDealerEditor& w)
        {
            // The node is selected again inside codePage, so the walk does not care which page the
            // window opened on. Moving to node 0 afterwards leaves the page with the new code in
            // place.
            typeCode(*codePage(w, node).grid, code, typed);
            w.SelectNode(0);
            win32ui::testing::PumpMessages();
        };
    };
    // The template of the code removed on its page, and when a description
    // is given, a template of that code and description added again.
    const auto templateRemoved = [=](int node, const char* code, const char* description = nullptr)
    {
        // Without a description the walk stops after the removal. With one, a new template of the
        // same code is made, so a line of the old template found later can only have come from the
        // file and not from the new record.
        return [=](TformDealerEditor& w)
        {
            const CodePage page = codePage(w, node);
            Focus(*page.grid);
            // The template's row must be selected before Delete, and the messages pumped, so that
            // the button acts on this template and not on the one selected when the page was
            // shown.
            for (int r = 1; r < page.grid->RowCount(); ++r)
                if (page.grid->Cells(0, r) == code)
                    page.grid->FocusCell(0, r);
            win32ui::testing::PumpMessages();
            win32ui::testing::ExpectMessageBox(IDYES);
            page.remove->Click();
            win32ui::testing::PumpMessages();
            if (description != nullptr)
            {
                // This prompt has two edits and its own button name, unlike the prompts that ask
                // for a single value. The steps run in the order given.
                ClickModal(*page.add,
                           {vcl::testing::TypeInto("edtCode", code),
                            vcl::testing::TypeInto("edtDescription", description), vcl::testing::Click("bAdd")});
                win32ui::testing::PumpMessages();
            }
            w.SelectNode(0);
            win32ui::testing::PumpMessages();
        };
    };
    // The client's frame of volume-based commission groups shown, or the
    // firm's (no client).
    const auto volumeFrame = [](TformDealerEditor& w, const char* code) -> TfrmVolumeBasedCommission&
    {
        // A null code means the library-wide frame on the commission page. The cast throws if the
        // frame is not found there, so the returned reference is always to a frame of this type.
        if (code == nullptr)
            return dynamic_cast<TfrmVolumeBasedCommission&>(
                OnNode(TBrokerCommissionPage::kNode, {"frmVolumeBasedCommission"})(w));
        TClientsPage& page = OnClientsPage(w, code);
        // The client's frame lies on one of the sheets of the client's lists, which has to be
        // active before its grid can take the focus.
        page.pcClientSomeSecurities->SetActivePage(page.tsClientVolumeBasedCommission);
        win32ui::testing::PumpMessages();
        return *page.frmClientVolumeBasedCommission;
    };
    // The volume-based commission group of the frame's first row removed
    // and one of the class added again.
    const auto volumeGroupAddedAgain = [=](const char* code, const char* classCode)
    {
        // Expects the group in question in the first data row, which holds as the libraries used
        // here give one group each. The same class is typed for the new group, so old and new
        // share a section name and differ by their lines alone.
        return [=](TformDealerEditor& w)
        {
            TfrmVolumeBasedCommission& frame = volumeFrame(w, code);
            ShowSheetsOf(*frame.strGrdClasses);
            Focus(*frame.strGrdClasses);
            frame.strGrdClasses->FocusCell(0, 1);
            win32ui::testing::PumpMessages();
            win32ui::testing::ExpectMessageBox(IDYES);
            frame.bBtnClassesDel->Click();
            win32ui::testing::PumpMessages();
            frame.bBtnClassesAdd->Click();
            win32ui::testing::PumpMessages();
            // Add leaves the new row's cell in edit mode, so no editor is opened here. The
            // assertion stops the walk if that is not so, before the pointer is used.
            ASSERT_NE(frame.strGrdClasses->InplaceEditor(), nullptr);
            frame.strGrdClasses->InplaceEditor()->SetText(classCode);
            win32ui::testing::PumpMessages();
            Press(*frame.strGrdClasses, VK_RETURN);
            w.SelectNode(0);
            win32ui::testing::PumpMessages();
        };
    };
    // The classes of the volume-based commission group of the frame's
    // first row retyped in their cell, then Enter.
    const auto volumeGroupClassesTyped = [=](const char* code, const char* classes)
    {
        // Edits the row in place and does not remove it, so the group stays the same record while
        // its classes change. Its section is named after its first class: typing "EQBR, TQBR" over
        // "TQBR" moves the lines to the section ending in EQBR.
        return [=](TformDealerEditor& w)
        {
            vcl::TStringGrid* grid = volumeFrame(w, code).strGrdClasses;
            ShowSheetsOf(*grid);
            Focus(*grid);
            grid->FocusCell(0, 1);
            grid->SetEditorMode(true);
            win32ui::testing::PumpMessages();
            // Stops the walk when the cell could not be edited, since the next step writes through
            // this pointer.
            ASSERT_NE(grid->InplaceEditor(), nullptr);
            grid->InplaceEditor()->SetText(classes);
            win32ui::testing::PumpMessages();
            Press(*grid, VK_RETURN);
            w.SelectNode(0);
            win32ui::testing::PumpMessages();
        };
    };
    // The exchange class's row selected, Delete and Yes, then the tree.
    const auto removeExchangeClass = [](TformDealerEditor& w, const char* code)
    {
        // Finds the row by its class, because the order of the rows in the grid need not be that
        // of the file. The library used with it gives ZZZZ before EQBR, and the removal is meant
        // for EQBR.
        auto& grid = dynamic_cast<vcl::TStringGrid&>(OnNode(0, {"frmMOEXCommissionClasses1", "strGrdClasses"})(w));
        ShowSheetsOf(grid);
        Focus(grid);
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.Cells(0, r) == code)
                grid.FocusCell(0, r);
        win32ui::testing::PumpMessages();
        // The question comes up while the key is being handled, so the answer is queued before the
        // key is pressed.
        win32ui::testing::ExpectMessageBox(IDYES);
        Press(grid, VK_DELETE);
        win32ui::testing::PumpMessages();
        w.SelectNode(0);
        win32ui::testing::PumpMessages();
    };
    // The new client gets 0.3 where the file gave 0.15. A stored 0.3 can therefore only come from
    // the new record, and the file's other lines must not reappear beside it.
    const auto clientAddedAgain = [=](TformDealerEditor& w)
    {
        removeClient(w, "C1");
        addClient(w, "C1", "0.3");
    };
    // The file's C6 has no MinDiscRateLong, so the 0.5 found afterwards belongs to the settings
    // made anew.
    const auto leverageAddedAgain = [=](TformDealerEditor& w)
    {
        removeLeverage(w, "C6");
        addLeverage(w, "C6", "0.5");
    };
    constexpr int kCommissionTemplatesNode = 12;
    // Holds an ordinary commission, a key the editor does not know and a value written out
    // although it is a default. The three behave differently when a record is saved, and the cases
    // look at each of them after the client was removed and added.
    const std::vector<std::string> clientC1 = {
        "[GENERAL]",      "CheckClient=1",    "[clC1]", "BrokerCommission=0.15", "IgnoreUserCommission=0",
        "NoSuchKeyC1=11", "TradeCommission=2"};
    // The unknown key stands in a margin section, which is announced when the library is opened,
    // so the cases that use these lines set told.
    const std::vector<std::string> leverageC6 = {"[GENERAL]", "[clC6_Margin]", "NoSuchMarginKey=3", "MinMargin=0.4"};
    const std::vector<std::string> templateT1 = {"[GENERAL]", "[clT1_Client_Template]", "NoSuchTplKey=9",
                                                 "TemplateDescription=Base"};
    const std::vector<std::string> exchangeClasses = {"[GENERAL]", "[MOEXCommissionExportClasses]", "ZZZZ=TQBR",
                                                      "EQBR=SPBFUT"};
    const auto exchangeRemoved = [=](TformDealerEditor& w) { removeExchangeClass(w, "EQBR"); };
    // The lending types' grid, the codes of the rows typed over in turn
    // (from, to), then the tree; with a code to add, that client's row
    // deleted and added again instead.
    const auto lendingCodes = [=](std::vector<std::pair<const char*, const char*>> typed, const char* again)
    {
        // The steps run in order and each looks its row up afresh, so a later step sees the codes
        // left by the earlier ones. That makes a swap possible through a third code: C1 to X, C2
        // to C1, X to C2, with never two rows of one code.
        return [=](TformDealerEditor& w)
        {
            TCreditLagPage& page = Shown<TCreditLagPage>(w, w.tabCreditLag);
            vcl::TStringGrid& grid = *page.strGrdClientLag;
            for (const auto& [from, to] : typed)
                typeCode(grid, from, to);
            // A null code means that the walk ends after the renames; otherwise the client's row
            // is deleted and a new one added with the same code.
            if (again != nullptr)
            {
                Focus(grid);
                for (int r = 1; r < grid.RowCount(); ++r)
                    if (grid.Cells(0, r) == again)
                        grid.FocusCell(0, r);
                win32ui::testing::PumpMessages();
                // Queued after the row is selected and before the button is clicked. The prompt of
                // Add is answered by its own steps and takes nothing from this queue.
                win32ui::testing::ExpectMessageBox(IDYES);
                page.bBtnClientLagDel->Click();
                win32ui::testing::PumpMessages();
                ClickModal(*page.bBtnClientLagAdd,
                           {vcl::testing::TypeInto("edtValue", again), vcl::testing::Click("btnOk")});
                win32ui::testing::PumpMessages();
            }
            w.SelectNode(0);
            win32ui::testing::PumpMessages();
        };
    };
    // A main code of the securities page's interchangeable instruments or
    // currencies renamed in its cell, the page then left.
    const auto interchangeableRenamed = [=](vcl::TTabSheet* TSecuritiesPage::*sheet,
                                            vcl::TStringGrid* TSecuritiesPage::*grid, const char* code,
                                            const char* typed)
    {
        // The sheet and the grid come as pointers to members, so the same walk serves instruments
        // and currencies. The sheet is made active first, as the cell cannot be edited while its
        // sheet is hidden.
        return [=](TformDealerEditor& w)
        {
            TSecuritiesPage& page = Shown<TSecuritiesPage>(w, w.tabSecurs);
            page.pcSecursCommon->SetActivePage(page.*sheet);
            win32ui::testing::PumpMessages();
            typeCode(*(page.*grid), code, typed);
            win32ui::testing::PumpMessages();
            w.SelectNode(0);
            win32ui::testing::PumpMessages();
        };
    };
    // A lending type between the items shows as the item it rounds to (1.6
    // as "by leverage", the type a client added gets with CreditLag=1).
    const std::vector<std::string> lendingC2 = {"[GENERAL]", "[ClientLag]", "C1=2", "C2=1.6"};
    // "<all>" is one code to the dealer library in these lists.
    const std::vector<std::string> instrumentsAll = {"[GENERAL]", "[ReplaceableInstruments]", "SBER=<all>"};
    // The expected line is SBER2=<all>: the code follows the person's edit while the value keeps
    // the spelling of the file, though nothing in the list itself was touched.
    const auto instrumentRenamed = interchangeableRenamed(
        &TSecuritiesPage::tsReplaceableInstruments, &TSecuritiesPage::strGrdReplaceableInstruments, "SBER", "SBER2");
    // Has a second currency beside the renamed one, so that a case can also check that its line
    // EUR=GBP is left alone.
    const std::vector<std::string> currenciesAll = {"[GENERAL]", "[SubstitutableCurrencies]", "USD=<all>", "EUR=GBP"};
    const auto currencyRenamed = interchangeableRenamed(&TSecuritiesPage::tsSubstitutableCurrencies,
                                                        &TSecuritiesPage::strGrdSubstitutableCurrencies, "USD", "USD2");
    const std::vector<std::string> clientC2 = {"[GENERAL]", "CheckClient=1", "[clC2]", "BrokerCommission=0.1",
                                               "NoSuchKey=7"};
    constexpr int kLeverageTemplatesNode = 13;
    // Lines the writer spells otherwise (a volume row's fixed type) or
    // leaves out (a default), and keys the editor does not know.
    const std::vector<std::string> volumeC2 = {"[GENERAL]",
                                               "CheckClient=1",
                                               "[clC2]",
                                               "BrokerCommission=0.1",
                                               "UseVolumeBasedCommission=1",
                                               "[clC2_VolumeBasedCommission_TQBR]",
                                               "Classes=TQBR",
                                               "0_TYPE_FIXED=0.4,0"};
    const std::vector<std::string> volumeFirm = {"[GENERAL]", "[VolumeBasedCommission_TQBR]", "Classes=TQBR",
                                                 "0_TYPE_FIXED=0.4,0"};
    // A template's group has the template's code in front and the suffix _Template in its section
    // name, so a renamed template has to take this section along as well as its own.
    const std::vector<std::string> volumeT1 = {"[GENERAL]",
                                               "[clT1_Client_Template]",
                                               "TemplateDescription=Base",
                                               "[clT1_VolumeBasedCommission_TQBR_Template]",
                                               "Classes=TQBR",
                                               "0_TYPE_FIXED=0.4,0"};
    // The set of instruments is a section apart from the template's margins. It follows a rename,
    // or goes with a removal, only if it is treated as part of the template.
    const std::vector<std::string> setsT1 = {"[GENERAL]",           "[clT1_Margin_Template]",
                                             "MinMargin=0.4",       "[clT1_SetOfInstruments_S1_Template]",
                                             "BaseIndicator=IMOEX", "NettingType=0"};
    // The unknown key stands only in the section of limit kind 2. Finding it under
    // clC66_Margin_LimitKind_2 after the rename shows that the extra section moved with the
    // client, and not just the main margin section.
    const std::vector<std::string> kindC6 = {
        "[GENERAL]",         "CheckClient=1",  "[clC6]",        "BrokerCommission=0.1",
        "[clC6_Margin]",     "LimitKinds=0,2", "MinMargin=0.4", "[clC6_Margin_LimitKind_2]",
        "NoSuchMarginKey=3", "MinMargin=0.3"};
    const std::vector<std::string> marginT1 = {"[GENERAL]", "[clT1_Margin_Template]", "NoSuchMarginKey=3",
                                               "MinMargin=0.4"};
    const std::vector<std::string> restrictionR1 = {"[GENERAL]", "[clR1_Restriction_Template]",
                                                    "TemplateDescription=Base", "NoSuchRestrictionKey=5"};
    // Cases of a record removed and added again often come in pairs: one looks for a line of the
    // new record, the other makes sure that a line of the old one is gone. Checking just one of
    // them would miss either a lost new record or an old one shining through.
    const Case cases[] = {
        {"a client's volume commission, the client renamed: a line the writer spells otherwise", volumeC2,
         renamed(TClientsPage::kNode, "C2", "C22"), "clC22_VolumeBasedCommission_TQBR", "0_TYPE_FIXED=0.4,0", true},
        {"a client's volume commission, the client renamed: the writer's spelling not beside it", volumeC2,
         renamed(TClientsPage::kNode, "C2", "C22"), "clC22_VolumeBasedCommission_TQBR", "0=0.4", false},
        {"a client's volume commission, the client renamed: nothing left under the old code", volumeC2,
         renamed(TClientsPage::kNode, "C2", "C22"), "clC2_VolumeBasedCommission_TQBR", "0_TYPE_FIXED=0.4,0", false},
        {"a client's volume commission, the client removed", volumeC2,
         [=](TformDealerEditor& w) { removeClient(w, "C2"); }, "clC2_VolumeBasedCommission_TQBR", "0_TYPE_FIXED=0.4,0",
         false},
        {"a client's volume commission group removed and added again: the old one's line", volumeC2,
         volumeGroupAddedAgain("C2", "TQBR"), "clC2_VolumeBasedCommission_TQBR", "0_TYPE_FIXED=0.4,0", false},
        {"a client's volume commission group removed and added again: the new one", volumeC2,
         volumeGroupAddedAgain("C2", "TQBR"), "clC2_VolumeBasedCommission_TQBR", "Classes=TQBR", true},
        {"a client's volume commission group given another first class: its line under the new name", volumeC2,
         volumeGroupClassesTyped("C2", "EQBR"), "clC2_VolumeBasedCommission_EQBR", "0_TYPE_FIXED=0.4,0", true},
        {"a client's volume commission group given another first class: the writer's spelling not beside it", volumeC2,
         volumeGroupClassesTyped("C2", "EQBR"), "clC2_VolumeBasedCommission_EQBR", "0=0.4", false},
        {"a client's volume commission group given another first class: nothing left under the old name", volumeC2,
         volumeGroupClassesTyped("C2", "EQBR"), "clC2_VolumeBasedCommission_TQBR", "0_TYPE_FIXED=0.4,0", false},
        {"a client's volume commission group given a first class before its own: its line under the new name", volumeC2,
         volumeGroupClassesTyped("C2", "EQBR, TQBR"), "clC2_VolumeBasedCommission_EQBR", "0_TYPE_FIXED=0.4,0", true},
        {"the firm's volume commission group given another first class: its line under the new name", volumeFirm,
         volumeGroupClassesTyped(nullptr, "EQBR"), "VolumeBasedCommission_EQBR", "0_TYPE_FIXED=0.4,0", true},
        {"the firm's volume commission group given another first class: the writer's spelling not beside it",
         volumeFirm, volumeGroupClassesTyped(nullptr, "EQBR"), "VolumeBasedCommission_EQBR", "0=0.4", false},
        {"the firm's volume commission group given another first class: nothing left under the old name", volumeFirm,
         volumeGroupClassesTyped(nullptr, "EQBR"), "VolumeBasedCommission_TQBR", "0_TYPE_FIXED=0.4,0", false},
        {"the firm's volume commission group removed and added again: the old one's line", volumeFirm,
         volumeGroupAddedAgain(nullptr, "TQBR"), "VolumeBasedCommission_TQBR", "0_TYPE_FIXED=0.4,0", false},
        {"a template's volume commission, the template renamed", volumeT1,
         renamed(kCommissionTemplatesNode, "T1", "T9"), "clT9_VolumeBasedCommission_TQBR_Template",
         "0_TYPE_FIXED=0.4,0", true},
        {"a template's volume commission, the template renamed: nothing left under the old code", volumeT1,
         renamed(kCommissionTemplatesNode, "T1", "T9"), "clT1_VolumeBasedCommission_TQBR_Template",
         "0_TYPE_FIXED=0.4,0", false},
        {"a template's volume commission, the template removed", volumeT1,
         templateRemoved(kCommissionTemplatesNode, "T1"), "clT1_VolumeBasedCommission_TQBR_Template",
         "0_TYPE_FIXED=0.4,0", false},
        {"a template's set of instruments, the template renamed", setsT1, renamed(kLeverageTemplatesNode, "T1", "T9"),
         "clT9_SetOfInstruments_S1_Template", "NettingType=0", true},
        {"a template's set of instruments, the template renamed: nothing left under the old code", setsT1,
         renamed(kLeverageTemplatesNode, "T1", "T9"), "clT1_SetOfInstruments_S1_Template", "NettingType=0", false},
        {"a template's set of instruments, the template removed", setsT1, templateRemoved(kLeverageTemplatesNode, "T1"),
         "clT1_SetOfInstruments_S1_Template", "NettingType=0", false},
        {"a client's margins of limit kind 2, the client renamed", kindC6, renamed(TClientsPage::kNode, "C6", "C66"),
         "clC66_Margin_LimitKind_2", "NoSuchMarginKey=3", true, true},
        {"a client's margins of limit kind 2, the client renamed: nothing left under the old code", kindC6,
         renamed(TClientsPage::kNode, "C6", "C66"), "clC6_Margin_LimitKind_2", "NoSuchMarginKey=3", false, true},
        {"a client's margins of limit kind 2 removed", kindC6, [=](TformDealerEditor& w) { removeLeverage(w, "C6"); },
         "clC6_Margin_LimitKind_2", "NoSuchMarginKey=3", false, true},
        {"a client's margins of limit kind 2 removed and added again", kindC6, leverageAddedAgain,
         "clC6_Margin_LimitKind_2", "NoSuchMarginKey=3", false, true},
        {"a leverage template renamed: its key the editor does not know", marginT1,
         renamed(kLeverageTemplatesNode, "T1", "T9"), "clT9_Margin_Template", "NoSuchMarginKey=3", true, true},
        {"a leverage template removed", marginT1, templateRemoved(kLeverageTemplatesNode, "T1"), "clT1_Margin_Template",
         "NoSuchMarginKey=3", false, true},
        {"a leverage template removed and added again", marginT1,
         templateRemoved(kLeverageTemplatesNode, "T1", "Again"), "clT1_Margin_Template", "NoSuchMarginKey=3", false,
         true},
        {"a restriction template renamed: its key the editor does not know", restrictionR1,
         renamed(TRestrictionTemplatesPage::kNode, "R1", "R9"), "clR9_Restriction_Template", "NoSuchRestrictionKey=5",
         true},
        {"a restriction template renamed: nothing left under the old code", restrictionR1,
         renamed(TRestrictionTemplatesPage::kNode, "R1", "R9"), "clR1_Restriction_Template", "NoSuchRestrictionKey=5",
         false},
        {"a restriction template removed", restrictionR1, templateRemoved(TRestrictionTemplatesPage::kNode, "R1"),
         "clR1_Restriction_Template", "NoSuchRestrictionKey=5", false},
        {"a restriction template removed and added again: the new one", restrictionR1,
         templateRemoved(TRestrictionTemplatesPage::kNode, "R1", "Again"), "clR1_Restriction_Template",
         "TemplateDescription=Again", true},
        {"a restriction template removed and added again: the old one's key", restrictionR1,
         templateRemoved(TRestrictionTemplatesPage::kNode, "R1", "Again"), "clR1_Restriction_Template",
         "NoSuchRestrictionKey=5", false},
        {"a client removed and added again: the new one's commission", clientC1, clientAddedAgain, "clC1",
         "BrokerCommission=0.3", true},
        {"a client removed and added again: a key the editor does not know of the old one", clientC1, clientAddedAgain,
         "clC1", "NoSuchKeyC1=11", false},
        {"a client removed and added again: a default the old one held", clientC1, clientAddedAgain, "clC1",
         "IgnoreUserCommission=0", false},
        {"a client removed", clientC1, [=](TformDealerEditor& w) { removeClient(w, "C1"); }, "clC1", "NoSuchKeyC1=11",
         false},
        {"leverage settings removed and added again: the new rate", leverageC6, leverageAddedAgain, "clC6_Margin",
         "MinDiscRateLong=0.5", true, true},
        {"leverage settings removed and added again: a key the editor does not know of the old ones", leverageC6,
         leverageAddedAgain, "clC6_Margin", "NoSuchMarginKey=3", false, true},
        {"leverage settings of only a key the editor does not know, removed",
         {"[GENERAL]", "[clC5_Margin]", "NoSuchMarginKey=3"},
         [=](TformDealerEditor& w) { removeLeverage(w, "C5"); },
         "clC5_Margin",
         "NoSuchMarginKey=3",
         false,
         true},
        {"a commission template renamed: its key the editor does not know", templateT1,
         renamed(kCommissionTemplatesNode, "T1", "T9"), "clT9_Client_Template", "NoSuchTplKey=9", true},
        {"a commission template renamed: nothing left under the old code", templateT1,
         renamed(kCommissionTemplatesNode, "T1", "T9"), "clT1_Client_Template", "NoSuchTplKey=9", false},
        {"a client renamed: its key the editor does not know", clientC2, renamed(TClientsPage::kNode, "C2", "C22"),
         "clC22", "NoSuchKey=7", true},
        {"a client's lending removed beside one the writer leaves out",
         {"[GENERAL]", "[ClientLag]", "C1=1", "C2=3"},
         [](TformDealerEditor& w)
         {
             // Deletes C2 and leaves C1 untouched. The line checked is C1's, so the case is about
             // a neighbour surviving a change made to the same list.
             TCreditLagPage& page = Shown<TCreditLagPage>(w, w.tabCreditLag);
             vcl::TStringGrid& grid = *page.strGrdClientLag;
             Focus(grid);
             for (int r = 1; r < grid.RowCount(); ++r)
                 if (grid.Cells(0, r) == "C2")
                     grid.FocusCell(0, r);
             win32ui::testing::PumpMessages();
             win32ui::testing::ExpectMessageBox(IDYES);
             page.bBtnClientLagDel->Click();
             win32ui::testing::PumpMessages();
             w.SelectNode(0);
             win32ui::testing::PumpMessages();
         },
         "ClientLag",
         "C1=1",
         true},
        {"a client's lending type between the items, the codes of two rows swapped: the type the row shows", lendingC2,
         lendingCodes({{"C1", "X"}, {"C2", "C1"}, {"X", "C2"}}, nullptr), "ClientLag", "C2=2", true},
        {"a client's lending type between the items removed and added again: the type the new row shows", lendingC2,
         lendingCodes({}, "C2"), "ClientLag", "C2=2", true},
        {"an exported exchange class removed above one the host does not know: the one below kept", exchangeClasses,
         exchangeRemoved, "MOEXCommissionExportClasses", "ZZZZ=TQBR", true},
        {"an exported exchange class removed above one the host does not know: the removed one", exchangeClasses,
         exchangeRemoved, "MOEXCommissionExportClasses", "EQBR=SPBFUT", false},
        {"an interchangeable instrument of <all> renamed: its analogs as written", instrumentsAll, instrumentRenamed,
         "ReplaceableInstruments", "SBER2=<all>", true},
        {"an interchangeable instrument of <all> renamed: the old code", instrumentsAll, instrumentRenamed,
         "ReplaceableInstruments", "SBER=<all>", false},
        {"an interchangeable currency of <all> renamed: its currencies as written", currenciesAll, currencyRenamed,
         "SubstitutableCurrencies", "USD2=<all>", true},
        {"an interchangeable currency of <all> renamed: the other currency", currenciesAll, currencyRenamed,
         "SubstitutableCurrencies", "EUR=GBP", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DropWindow();
        win32ui::ClearMessageBoxLog();
        // A told case opens the window through its explicit steps: close the load-errors window,
        // run the walk, press OK. The others go through Session, which needs no such first step.
        Library(c.library);
        // The questions the walk answers are all it is shown.
        if (c.told)
            EXPECT_TRUE(
                Open("W1", false, {vcl::testing::Click("bBtnClose"), Look(c.walk), vcl::testing::Click("bBtnOK")}));
        else
            EXPECT_TRUE(Session(c.walk));
        // Kept as a string so that the key can be cut off. The search compares whole keys, so
        // asking for the key "0" of "0=0.4" does not find 0_TYPE_FIXED, and a carried-over line
        // does not upset the case.
        const std::string line = c.line;
        if (c.kept)
            EXPECT_TRUE(StoredOnce(c.section, line));
        else
            EXPECT_TRUE(StoredNowhere(c.section, line.substr(0, line.find('='))));
    }
}

// Compares whole stored texts where nothing should change, and a single line only where a change
// was saved. A baseline is made first for each case, then the dialog is opened twice, once to be
// cancelled and once to be saved.
TEST_F(FileValuesKept, TheMarginSecuritiesDialogChangesNothingThePersonDidNotChange)
{
    // The dialog opened by its button on a leverage page, every code, limit
    // kind and tab shown and every row of both frames entered, its radio
    // group and memo passed through; then what the person changes (none:
    // nothing). Left by Cancel, or by Save and close without a change, the
    // library is stored as a session that never opened the dialog stores
    // it; a change saved lands the case's line in its section.
    using TDialog = TformDealerEditMarginSecurity;
    struct Case
    {
        const char* name;
        std::vector<std::string> library;
        // True opens the dialog from the leverage template T1, false from the client C1, so the
        // library has to contain the one meant.
        bool fromTemplates;
        // Empty when nothing is changed. It runs after the full walk, so a change is made on a
        // dialog whose lists have all been shown already.
        std::function<void(TDialog&)> change;
        const char* section;
        // Read only when a change was saved. For the cases without a change it documents the
        // delicate line, while the comparison covers the entire text.
        const char* line;
    };
    const auto walk = [](TDialog& d)
    {
        // The counts are asked for in each round and not fixed here, so the walk follows the
        // number of codes, limit kinds and tabs the library leads to. With one code and two kinds,
        // every tab is shown twice.
        for (int row = 0; row < d.strGrdClients->RowCount(); ++row)
            for (int kind = 0; kind < d.cBoxLimitKind->Items().Count(); ++kind)
                for (int tab = 0; tab < d.tcSecType->PageCount(); ++tab)
                {
                    Show(d, row, kind, tab);
                    // Both frames are walked for each combination, the one of classes and the one
                    // of securities, as each has a grid, a radio group and a memo of its own.
                    for (TfrmClassesWithAllSecurs* frame : {d.frmClasses, d.frmSecurities})
                        for (int r = 1; r < frame->strGrdClasses->RowCount(); ++r)
                        {
                            // The focus goes from the grid to the radio group, to the memo and out
                            // to the list of codes. Each step leaves a control that was entered,
                            // so an exit check that rewrites its value would show up in the stored
                            // text.
                            Focus(*frame->strGrdClasses);
                            frame->strGrdClasses->FocusCell(0, r);
                            win32ui::testing::PumpMessages();
                            Focus(*frame->rGrpSecType);
                            Focus(*frame->memSecurs);
                            Focus(*d.strGrdClients);
                        }
                }
    };
    // The code's lists of limit kind 0 on the first tab, an item added
    // through the frame's Add (a class from the host's picker, a security
    // typed into the prompt) and its list typed into the memo.
    const auto add = [](const char* code, int which, const char* item, const char* list)
    {
        // The number which selects the frame: 0 for the classes, anything else for the securities.
        // For a class the item stays unused, because the class comes from the host's picker.
        return [=](TDialog& d)
        {
            // The row is found by its code and shown with limit kind 0 and the first tab, so the
            // change lands in the plain list of the main margin section.
            for (int row = 0; row < d.strGrdClients->RowCount(); ++row)
                if (d.strGrdClients->Cells(0, row) == code)
                    Show(d, row, 0, 0);
            TfrmClassesWithAllSecurs& frame = which == 0 ? *d.frmClasses : *d.frmSecurities;
            if (which == 0)
                frame.bBtnClassAdd->Click();
            else
                ClickModal(*frame.bBtnClassAdd,
                           {vcl::testing::TypeInto("edtValue", item), vcl::testing::Click("btnOk")});
            win32ui::testing::PumpMessages();
            // Typed into the memo of the row just added. Moving the focus to the list of codes
            // afterwards leaves the memo, so that its text is taken before the dialog is closed.
            TypeKeys(*frame.memSecurs, list);
            Focus(*d.strGrdClients);
        };
    };
    // The last case shows what happens to a typed list, in contrast to an untouched one: "TQBR
    // EQBR" typed with a blank is expected as "EQBR,TQBR", sorted and with a comma, while a list
    // from the file keeps its order, blanks and repeats.
    const Case cases[] = {
        {"a client's lists with repeats, blanks and small letters over two limit kinds",
         {"[GENERAL]", "[clC1_Margin]", "LimitKinds=0,3", "TQBR=SBER, GAZP, SBER", "SECURITY_SBER=TQBR, EQBR",
          "tqbr_RESTSHORT=gazp, lkoh", "[clC1_Margin_LimitKind_3]", "TQBR=AFLT", "SECURITY_AFLT_ASSET=TQBR,TQBR"},
         false,
         nullptr,
         "clC1_Margin_LimitKind_3",
         "SECURITY_AFLT_ASSET=TQBR,TQBR"},
        {"a template's lists with repeats, blanks and small letters over two limit kinds",
         {"[GENERAL]", "[clT1_Margin_Template]", "Clients=C2", "LimitKinds=0,3", "TQBR=MTSS, AFLT",
          "SECURITY_GAZP=TQBR,TQBR", "[clT1_Margin_Template_LimitKind_3]", "Clients=C2", "eqbr_RESTSHORT=sber, gazp"},
         true,
         nullptr,
         "clT1_Margin_Template_LimitKind_3",
         "eqbr_RESTSHORT=sber, gazp"},
        {"a client's class without securities",
         {"[GENERAL]", "[clC1_Margin]", "TQBR_ASSET="},
         false,
         nullptr,
         "clC1_Margin",
         "TQBR_ASSET="},
        {"a template's line of two classes",
         {"[GENERAL]", "[clT1_Margin_Template]", "Clients=C2", "TQBR,EQBR=SBER"},
         true,
         nullptr,
         "clT1_Margin_Template",
         "TQBR,EQBR=SBER"},
        {"a class the person adds to a client's marginal list",
         {"[GENERAL]", "[clC1_Margin]", "TQBR=SBER, GAZP, SBER"},
         false,
         add("C1", 0, "", "LKOH"),
         "clC1_Margin",
         "EQBR=LKOH"},
        {"a security the person adds to a template's marginal list",
         {"[GENERAL]", "[clT1_Margin_Template]", "Clients=C2", "TQBR=MTSS, AFLT"},
         true,
         add("T1", 1, "GAZP", "TQBR EQBR"),
         "clT1_Margin_Template",
         "SECURITY_GAZP=EQBR,TQBR"},
    };
    // The class that the Add button of the class frame receives. It matches the line EQBR=LKOH
    // expected by the case that adds a class.
    host->classChoice = "EQBR";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The library stored without the dialog opened.
        DropWindow();
        Library(c.library);
        // Accepts the window without doing anything, so the baseline has been through the writer
        // once. Comparing with the library's own lines would also count differences that have
        // nothing to do with the dialog.
        EXPECT_TRUE(Session([](TformDealerEditor&) {}));
        // Copied, because the sessions below store under the same name and would change a
        // reference.
        const std::string untouched = host->saved["W1"];
        // Cancel is tried with the same walk and the same change as saving, so a change that was
        // made and then cancelled must leave the text equal to the baseline too.
        for (const bool save : {false, true})
        {
            SCOPED_TRACE(save ? "saved" : "cancelled");
            DropWindow();
            win32ui::ClearMessageBoxLog();
            EXPECT_TRUE(Session(
                [&](TformDealerEditor& w)
                {
                    // Selecting the template or the client comes with fetching the button, so the
                    // dialog opens on the record that the case names.
                    vcl::TButton& button = c.fromTemplates
                                               ? *LeverageTemplate(w, "T1").btnTemplateMarginSecurities
                                               : *ClientOnLeveragePage(w, "C1").btnEditClientMarginSecurities;
                    ShowSheetsOf(button);
                    ClickModal(button, {[&](HWND modal)
                                        {
                                            // The step receives a window handle, and the dialog
                                            // object is looked up from it. A null result means
                                            // that some other window came up, and the step ends
                                            // before using the pointer.
                                            auto* d = dynamic_cast<TDialog*>(vcl::TControl::FromHandle(modal));
                                            ASSERT_NE(d, nullptr);
                                            walk(*d);
                                            if (c.change)
                                                c.change(*d);
                                        },
                                        vcl::testing::Click(save ? "bBtnOK" : "bBtnCancel")});
                    win32ui::testing::PumpMessages();
                }));
            EXPECT_EQ(Messages(), std::vector<std::string>{});
            // Only a saved change looks for the case's line. Everything else, a cancelled change
            // included, must give the baseline character for character.
            if (save && c.change)
                EXPECT_TRUE(StoredOnce(c.section, c.line));
            else
                EXPECT_EQ(host->saved["W1"], untouched);
        }
    }
}

// The tables above stand on this check: a stored file that gives the key
// twice, in another section only, or with a value that merely holds the
// expected one, is no file that kept the line.
TEST_F(FileValuesKept, TheStoredLineIsFoundOnlyWhereTheServerReadsItOnce)
{
    // These cases put a text straight into the host and open no window, so they test StoredOnce
    // and StoredLines alone.
    struct Case
    {
        const char* name;
        // The raw stored text, line ends included. One case uses carriage returns, blanks around
        // key and value, and other letter cases, all of which the search has to see through.
        const char* stored;
        bool kept;
    };
    // The section and the line asked for are the same throughout, so each case varies just the
    // text. "-1.5" is found as one line but its value differs from "-1"; XMinDiscRateLong is
    // another key; and the section given twice yields two lines, although each section holds one.
    const Case cases[] = {
        {"once", "[GENERAL]\n[clC1_Margin]\nMinDiscRateLong=-1\n", true},
        {"once, other spellings of the names", "[CLC1_MARGIN]\r\n mindiscratelong = -1 \r\n", true},
        {"twice with one value", "[clC1_Margin]\nMinDiscRateLong=-1\nMinDiscRateLong=-1\n", false},
        {"twice, the first otherwise", "[clC1_Margin]\nMinDiscRateLong=0\nMinDiscRateLong=-1\n", false},
        {"twice in two cases", "[clC1_Margin]\nMinDiscRateLong=-1\nMINDISCRATELONG=-1\n", false},
        {"in the section given twice",
         "[clC1_Margin]\nMinDiscRateLong=-1\n[clC2_Margin]\n[clC1_Margin]\nMinDiscRateLong=-1\n", false},
        {"inside a longer value", "[clC1_Margin]\nMinDiscRateLong=-1.5\n", false},
        {"under a longer key", "[clC1_Margin]\nXMinDiscRateLong=-1\n", false},
        {"in another section", "[clC2_Margin]\nMinDiscRateLong=-1\n", false},
        {"not at all", "[clC1_Margin]\nMinDiscRateShort=-1\n", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Replaces the text of the previous case entirely, so nothing has to be cleared between
        // them.
        host->saved["W1"] = c.stored;
        // The result is turned into a bool so that an expected failure can be compared with kept.
        // Used directly in EXPECT_TRUE it would fail the test in the cases that are meant not to
        // match.
        EXPECT_EQ(bool(StoredOnce("clC1_Margin", "MinDiscRateLong=-1")), c.kept);
    }
}

// Looks at the memo at two moments, after the page was filled and after the memo was left, and at
// the stored line. The shown text and the stored one may differ in order as long as nothing was
// typed.
TEST_F(FileValuesKept, AClientOrAccountListShowsItsCodesAsTheDealerLibraryReadsThem)
{
    // The dealer library compares these codes as written: "<all>" is one
    // code, "c1" another client than "C1". The memo shows what the file gave
    // (or what the person typed), a change keeps every code of it.
    struct Case
    {
        const char* name;
        std::vector<std::string> library;
        // A pointer to member, so that one walk serves the three lists of the page.
        vcl::TMemo* TOtherOptionsPage::*memo;
        const char* typed; // nullptr: only passed through
        // Compared with the text as filled when nothing is typed, and with the text after leaving
        // the memo when something is.
        const char* shown;
        const char* section;
        const char* line;
    };
    // For C1 and c1 the memo shows "c1, C1", while the file keeps "C1, c1" if the memo was only
    // passed through. Once C2 is typed in, the list counts as changed and is stored in the order
    // shown: "c1, C1, C2". In both cases the two spellings remain two codes.
    const Case cases[] = {
        {"a client list of one code <all>",
         {"[GENERAL]", "[IgnoreChecks]", "Clients=<all>"},
         &TOtherOptionsPage::memIgnoreCheckClients,
         nullptr,
         "<all>",
         "IgnoreChecks",
         "Clients=<all>"},
        {"<all> typed alone",
         {"[GENERAL]"},
         &TOtherOptionsPage::memIgnoreCheckClients,
         "<all>",
         "<all>",
         "IgnoreChecks",
         "Clients=<all>"},
        {"clients in two cases, one added",
         {"[GENERAL]", "[IgnoreChecks]", "Clients=C1, c1"},
         &TOtherOptionsPage::memIgnoreCheckClients,
         "C1, c1, C2",
         "c1, C1, C2",
         "IgnoreChecks",
         "Clients=c1, C1, C2"},
        {"prohibited clients in two cases",
         {"[GENERAL]", "[ProhibitOrders]", "Clients=C1, c1"},
         &TOtherOptionsPage::memProhibitOrdersClient,
         nullptr,
         "c1, C1",
         "ProhibitOrders",
         "Clients=C1, c1"},
        {"prohibited accounts in two cases",
         {"[GENERAL]", "[GlobalProhibedTrdAcc]", "GlobalProhibedTrdAcc=A1, a1"},
         &TOtherOptionsPage::memGlobalProhibedTrdAcc,
         nullptr,
         "a1, A1",
         "GlobalProhibedTrdAcc",
         "GlobalProhibedTrdAcc=A1, a1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DropWindow();
        win32ui::ClearMessageBoxLog();
        Library(c.library);
        std::string filled, shown;
        EXPECT_TRUE(Session(
            [&](TformDealerEditor& w)
            {
                w.SelectNode(TOtherOptionsPage::kNode);
                win32ui::testing::PumpMessages();
                TOtherOptionsPage& page = PageOn<TOtherOptionsPage>(w.tabOthers);
                vcl::TMemo& memo = *(page.*c.memo);
                // Read before the memo gets the focus, so it is the page's own fill and not the
                // result of an exit check.
                filled = memo.Text();
                Focus(memo);
                if (c.typed != nullptr)
                    memo.SetText(c.typed);
                // The click on the tree takes the focus from the memo, which makes the typed text
                // be checked and put in order before it is read again.
                ClickOn(*w.treeOptions);
                win32ui::testing::PumpMessages();
                shown = memo.Text();
            }));
        // One of the two texts is enough for each case: the fill if nothing was typed, the text
        // after leaving if something was.
        if (c.typed == nullptr)
            EXPECT_EQ(filled, c.shown);
        else
            EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_TRUE(StoredOnce(c.section, c.line));
    }
}

// The opposite of the first test: the value that passes where the file put it must be refused
// elsewhere. A pass that went by the value alone, and not by the row it came from, would let these
// cases through.
TEST_F(FileValuesKept, AClassTheFileGaveInOneRowIsNoPassInAnother)
{
    // A row of a key and its classes as the file gave it, with the class
    // ZZZZ the host does not know (or a key the check refuses typed): the
    // person takes it out of that row and types it into another row. The
    // file's row was the pass, the other row gets none: the check refuses
    // the value there.
    struct Case
    {
        const char* name;
        std::vector<std::string> library;
        std::function<vcl::TWinControl&(TformDealerEditor&)> grid;
        // The texts for the grid's rows from the first data row on, each from its first cell. They
        // follow the order in which the grid shows the rows, which can differ from that of the
        // file.
        std::vector<std::vector<std::string>> rows;
        bool byMove; // checked by a move to another row, else by leaving
        const char* refused = "ZZZZ";
        // The row's list typed into this memo beside the grid instead, row
        // by row, each row selected first.
        const char* memo = nullptr;
    };
    // Needs client C1 in the library, as his row is selected before the grid of his tags is taken.
    const auto clientTags = [](TformDealerEditor& w) -> vcl::TWinControl&
    { return *ClientOnLeveragePage(w, "C1").strGrdClientBoardTag; };
    // In the first case the file gives EQTV the class ZZZZ. The person puts TQBR there and types
    // ZZZZ into a new row EQTW, which is refused. The whole-row cases go further: every cell typed
    // matches some row of the file, and still the row it is typed into is not the one that gave
    // it.
    const Case cases[] = {
        {"a client's trading-mode tag",
         {"[GENERAL]", "[clC1_Margin]", "EQTV_TAG=ZZZZ"},
         clientTags,
         {{"EQTV", "TQBR"}, {"EQTW", "ZZZZ"}},
         false},
        {"a client's trading-mode tag, a move",
         {"[GENERAL]", "[clC1_Margin]", "EQTV_TAG=ZZZZ"},
         clientTags,
         {{"EQTV", "TQBR"}, {"EQTW", "ZZZZ"}},
         true},
        {"a commission currency",
         {"[GENERAL]", "[CommissionCurrency]", "USD=ZZZZ"},
         OnNode(TBrokerCommissionPage::kNode, {"frmCommissionCalcCurrency", "strGrdCommissionCurrency"}),
         {{"USD", "TQBR"}, {"EUR", "ZZZZ"}},
         false},
        {"a market-risk level",
         {"[GENERAL]", "UseDiscountsType=1", "[DiscountsTypeByClasses]", "1=ZZZZ"},
         OnNode(TCreditLagPage::kNode, {"frmMarketRiskRate", "strGrdCommissionCurrency"}),
         {{"1", "TQBR"}, {"2", "ZZZZ"}},
         false},
        {"a price-check board",
         {"[GENERAL]", "[CheckPriceBoard]", "K=ZZZZ"},
         OnNode(19, {"strGrdCheckPriceBoard"}),
         {{"K", "TQBR"}, {"L", "ZZZZ"}},
         false},
        {"a lot board",
         {"[GENERAL]", "[SecLotBoard]", "SBER=ZZZZ"},
         OnNode(19, {"strGrdSecLotBoard"}),
         {{"SBER", "TQBR"}, {"GAZP", "ZZZZ"}},
         false},
        {"a market-risk level below zero, typed as another row's level",
         {"[GENERAL]", "UseDiscountsType=1", "[DiscountsTypeByClasses]", "-1=TQBR", "2=EQBR"},
         OnNode(TCreditLagPage::kNode, {"frmMarketRiskRate", "strGrdCommissionCurrency"}),
         {{"5", "TQBR"}, {"-1", "EQBR"}},
         false,
         "-1"},
        {"an exported exchange class, put into another row",
         {"[GENERAL]", "[MOEXCommissionExportClasses]", "ZZZZ=TQBR", "EQBR=SPBFUT"},
         OnNode(0, {"frmMOEXCommissionClasses1", "strGrdClasses"}),
         {{"ZZZZ", "SPBFUT"}, {"EQBR", "TQBR"}},
         false},
        {"a minimum quantity's class, typed into the row of other instruments",
         {"[GENERAL]", "[MinOrderQuantityInSetTime]", "ZZZZ,SBER=10,60,5", "TQBR,GAZP=20,30,7"},
         OnNode(4, {"strGrdMinOrderQuantityInSetTime"}),
         {{"ZZZZ", "GAZP", "20", "30", "7"}, {"EQBR", "SBER", "10", "60", "5"}},
         false},
        // The rows swapped: the file's class and instruments typed into the
        // row of the other record, the file's row retyped with a known class.
        {"a minimum quantity's class and instruments, typed whole into the row of another",
         {"[GENERAL]", "[MinOrderQuantityInSetTime]", "TQBR,GAZP=20,30,7", "ZZZZ,SBER=10,60,5"},
         OnNode(4, {"strGrdMinOrderQuantityInSetTime"}),
         {{"ZZZZ", "SBER", "20", "30", "7"}, {"EQBR", "GAZP", "10", "60", "5"}},
         false},
        {"an accounting tag's classes",
         {"[GENERAL]", "[CommissionTags]", "Broker_T1=ZZZZ", "Broker_T2=EQBR"},
         OnNode(TBrokerCommissionPage::kNode, {"frmBrokCommAccountingTags", "strGrdTagBoards"}),
         {{"TQBR"}, {"ZZZZ"}},
         false,
         "ZZZZ",
         "memParam"},
        // Whole rows: the file's row without its values typed into the row
        // of another, each row's cells as the file gave some row.
        {"a code substitution without its new codes, in another row",
         {"[GENERAL]", "CheckClient=1", "[ChangeClientCodes]", "K1,A1=", "K2,A2=N2,B2"},
         OnNode(8, {"strGrdClCodesChange"}),
         {{"K2", "A2", "N2", "B2"}, {"K1", "A1", "", ""}},
         false,
         ""},
        {"a counterparty limit without its values, in another row",
         {"[GENERAL]", "[CounterpartyLimits]", "P1=", "P2=100,USD"},
         OnNode(27, {"frmCounterpartyLimits", "sGrid"}),
         {{"P2", "100", "USD"}, {"P1", "", ""}},
         false,
         ""},
        {"a reference price not set, in another row",
         {"[GENERAL]", "[PriceLimitByTime]", "ReferencePrice_GAZP=100", "ReferencePrice_SBER=-1"},
         OnNode(19, {"frmReferencePrice", "strGrid"}),
         {{"SBER", "", ""}, {"GAZP", "100", ""}},
         false,
         ""},
        {"a commission type's class the host does not know, in another row",
         {"[GENERAL]", "[COMMISSION]", "TQBR_FIXED=1", "ZZZZ_FIXED=1"},
         OnNode(TBrokerCommissionPage::kNode, {"frmGlobalComisTypeOnClass", "strGrdComisTypeOnClasses"}),
         {{"ZZZZ"}, {"TQBR"}},
         false},
        {"a limit by time without classes, in the row of another",
         {"[GENERAL]", "[PriceLimitByTime]", "_INSTR_SBER=5,OPEN,1", "TQBR=5,OPEN,1"},
         OnNode(TPriceLimitPage::kHardNode, {"frmPriceLimitByTime", "strGrdClasses"}),
         {{"TQBR"}, {""}},
         false,
         ""},
        {"a volume by average turnover without its values, in another row",
         {"[GENERAL]", "[RestOrdVolumeByAvgTurnover]", "EQBR=5,5,X", "TQBR=-1,-1,X"},
         OnNode(27, {"frmRestOrdVolumeByAvgTurnover", "strClasses"}),
         {{"TQBR", "", "", "X"}, {"EQBR", "5", "5", "X"}},
         false,
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DropWindow();
        win32ui::ClearMessageBoxLog();
        Library(c.library);
        // Queued before the session, since the refusal comes up inside it. The case's text must be
        // part of the message, which ties the answer to the expected refusal.
        win32ui::testing::ExpectMessageBox(IDOK, "", c.refused);
        // The walk ends in a refusal, so the session is told not to expect acceptance, and nothing
        // is read back from the stored text.
        Session(
            [&](TformDealerEditor& w)
            {
                auto& grid = dynamic_cast<vcl::TStringGrid&>(c.grid(w));
                ShowSheetsOf(grid);
                Focus(grid);
                grid.FocusCell(0, 1);
                win32ui::testing::PumpMessages();
                if (c.memo == nullptr)
                    SetRows(grid, c.rows);
                // The loop runs only for the cases with a memo, and its condition tests that
                // first. The row has to be focused again in each round, because typing into the
                // memo took the focus from the grid and the memo shows the list of the selected
                // row.
                for (std::size_t r = 0; c.memo != nullptr && r < c.rows.size(); ++r)
                {
                    Focus(grid);
                    grid.FocusCell(0, static_cast<int>(r) + 1);
                    win32ui::testing::PumpMessages();
                    auto& memo = dynamic_cast<vcl::TCustomEdit&>(*Named(*w.pageOptions->ActivePage(), c.memo));
                    Focus(memo);
                    memo.SetText(Cp1251(c.rows[r].front().c_str()));
                    win32ui::testing::PumpMessages();
                }
                // Two ways to provoke the check: moving to another row of the same grid, or
                // leaving the grid altogether.
                if (c.byMove)
                    grid.FocusCell(0, 2);
                else
                    Away(w);
                win32ui::testing::PumpMessages();
            },
            false);
        // An answer still waiting means that the box never came, that is, that the value was let
        // through. The count of messages after it makes sure that the refusal was told once and
        // that nothing else was shown.
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "no refusal of " << c.refused;
        EXPECT_EQ(Messages().size(), 1u);
    }
}

// Concentrates on the second visit to a page. The first leave runs the check over untouched rows,
// and the typing follows on the return, so a pass tied to the records of the first fill would be
// lost by then.
TEST_F(FileValuesKept, AMinimumQuantityTheFileGaveStaysHeldByItsRowThroughEachCheck)
{
    // The file's row with the class ZZZZ the host does not know, below one
    // of a known class. The page is left once as filled (the check takes
    // the rows in as records made anew), then the person comes back and
    // types the rows: the file's row stays held by the row that showed it,
    // however many checks took it in, and by no other row.
    struct Case
    {
        const char* name;
        // Both rows are typed whole even when one number changes, in the order the grid shows
        // them: the row of TQBR first, the file's row with ZZZZ second.
        std::vector<std::vector<std::string>> rows;
        const char* stored; // null: refused, ZZZZ told
    };
    // In the second case the quantity goes from 10 to 11 and the row is still accepted, with the
    // unknown class kept: changing a number does not cost the row its pass. In the third the class
    // and instruments stand in the other row, and the pass does not follow them.
    const Case cases[] = {
        {"the other row's quantity changed",
         {{"TQBR", "GAZP", "25", "30", "7"}, {"ZZZZ", "SBER", "10", "60", "5"}},
         "ZZZZ,SBER=10,60,5"},
        {"the file's row's quantity changed",
         {{"TQBR", "GAZP", "20", "30", "7"}, {"ZZZZ", "SBER", "11", "60", "5"}},
         "ZZZZ,SBER=11,60,5"},
        {"the file's class and instruments typed into the other row",
         {{"ZZZZ", "SBER", "20", "30", "7"}, {"EQBR", "GAZP", "10", "60", "5"}},
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DropWindow();
        win32ui::ClearMessageBoxLog();
        Library({"[GENERAL]", "[MinOrderQuantityInSetTime]", "TQBR,GAZP=20,30,7", "ZZZZ,SBER=10,60,5"});
        // Queued only for the refused case. For the others a waiting answer would hide a box that
        // must not appear.
        if (c.stored == nullptr)
            win32ui::testing::ExpectMessageBox(IDOK, "", "ZZZZ");
        // Kept as a function and called in each pass, because leaving the page means that the node
        // has to be selected again before its grid can be used.
        const auto quantities = OnNode(4, {"strGrdMinOrderQuantityInSetTime"});
        const bool stored = Session(
            [&](TformDealerEditor& w)
            {
                // Pass 0 enters the grid and leaves it untouched; pass 1 types the case's rows and
                // leaves it again. A refusal is expected in the second pass alone.
                for (int pass = 0; pass < 2; ++pass)
                {
                    auto& grid = dynamic_cast<vcl::TStringGrid&>(quantities(w));
                    ShowSheetsOf(grid);
                    Focus(grid);
                    grid.FocusCell(0, 1);
                    win32ui::testing::PumpMessages();
                    if (pass == 1)
                        SetRows(grid, c.rows);
                    Away(w);
                }
            },
            c.stored != nullptr);
        // A refused case has no stored line to look at, so it ends after the refusal was seen
        // exactly once.
        if (c.stored == nullptr)
        {
            EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "no refusal of ZZZZ";
            EXPECT_EQ(Messages().size(), 1u);
            continue;
        }
        EXPECT_TRUE(stored);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_TRUE(StoredOnce("MinOrderQuantityInSetTime", c.stored));
    }
}

// The delete has to take the pass away with the row. The person then types the same texts as the
// file had, so only the origin of the row, and not its content, can explain the refusal.
TEST_F(FileValuesKept, ARowAddedAgainWhereTheFileOnesWasDeletedHoldsNothing)
{
    // The file's row with the class ZZZZ the host does not know (or a list
    // left empty) is deleted, a row is added, and the person types into it
    // what the deleted row held: the new row holds nothing, the check
    // refuses it.
    struct Case
    {
        const char* name;
        std::vector<std::string> library;
        // Given as a number or a page constant; frame, grid and buttons below are names searched
        // for under this node's page.
        int node;
        const char* frame; // the frame of the grid and its buttons; null: the page
        const char* grid;
        const char* key; // the first cell of the row deleted
        const char* del;
        const char* add;
        const char* prompted;           // typed into Add's prompt; null: the host's class picker
        const char* picked;             // what the class picker gives
        // When a memo is named, just the first entry is used and goes into the memo, so it must
        // not be empty then. Without a memo an empty list means that nothing is typed.
        std::vector<std::string> cells; // typed into the new row from its first cell
        const char* memo = nullptr;     // the new row's list typed here instead
        const char* radio = nullptr;    // set to its second item (a list) first
        std::string refused = "ZZZZ";   // a part of the refusal
        bool asks = true;               // Delete asks first (a group in use only)
        // Typed into the file's row from its first cell before it is deleted.
        std::vector<std::string> retyped = {};
        const char* chosen = nullptr; // clicked in the choice Add asks first
    };
    // The type cell's text of a fixed commission, as a rate's row shows it.
    int fixedIndex = 0;
    AnsiString fixedType;
    // Asks the editor's own function for the label instead of writing it out here, so the typed
    // cell matches what the page shows for such a rate.
    CommissionTypeIndex("FIXED", fixedIndex, 1, fixedType);
    // The fields are given by position, so a case that needs one of the last ones has to fill
    // those before it with null or their default. In the case retyped before the delete, the
    // file's row is first changed to EQBR and GAZP; the original texts typed into the new row
    // afterwards are refused all the same.
    const Case cases[] = {
        {"a minimum quantity",
         {"[GENERAL]", "[MinOrderQuantityInSetTime]", "ZZZZ,SBER=10,60,5"},
         4,
         nullptr,
         "strGrdMinOrderQuantityInSetTime",
         "ZZZZ",
         "bBtnMinOrderQuantityInSetTimeDel",
         "bBtnMinOrderQuantityInSetTimeAdd",
         nullptr,
         "TQBR",
         {"ZZZZ", "SBER", "10", "60", "5"}},
        {"a minimum quantity whose class and instruments were retyped before the delete",
         {"[GENERAL]", "[MinOrderQuantityInSetTime]", "ZZZZ,SBER=10,60,5"},
         4,
         nullptr,
         "strGrdMinOrderQuantityInSetTime",
         "ZZZZ",
         "bBtnMinOrderQuantityInSetTimeDel",
         "bBtnMinOrderQuantityInSetTimeAdd",
         nullptr,
         "TQBR",
         {"ZZZZ", "SBER", "10", "60", "5"},
         nullptr,
         nullptr,
         "ZZZZ",
         true,
         {"EQBR", "GAZP"}},
        {"an exported exchange class",
         {"[GENERAL]", "[MOEXCommissionExportClasses]", "ZZZZ=TQBR"},
         0,
         "frmMOEXCommissionClasses1",
         "strGrdClasses",
         "ZZZZ",
         "bBtnDel",
         "bBtnAdd",
         nullptr,
         "ZZZZ",
         {"ZZZZ", "TQBR"}},
        {"an accounting tag",
         {"[GENERAL]", "[CommissionTags]", "Broker_T1=ZZZZ"},
         TBrokerCommissionPage::kNode,
         "frmBrokCommAccountingTags",
         "strGrdTagBoards",
         "T1",
         "bBtnTagBoardsDel",
         "bBtnTagBoardsAdd",
         "T1",
         nullptr,
         {"ZZZZ"},
         "memParam"},
        {"a price-check board",
         {"[GENERAL]", "[CheckPriceBoard]", "K=ZZZZ"},
         19,
         nullptr,
         "strGrdCheckPriceBoard",
         "K",
         "bBtnCheckPriceBoardDel",
         "bBtnCheckPriceBoardAdd",
         nullptr,
         "K",
         {"K", "ZZZZ"}},
        {"a lot board",
         {"[GENERAL]", "[SecLotBoard]", "SBER=ZZZZ"},
         19,
         nullptr,
         "strGrdSecLotBoard",
         "SBER",
         "bBtnSecLotBoardDel",
         "bBtnSecLotBoardAdd",
         nullptr,
         "SBER",
         {"SBER", "ZZZZ"}},
        {"a market buy's class",
         {"[GENERAL]", "[ClientBuyMarketOrderInstruments]", "ZZZZ=SBER"},
         28,
         "frmClientBuyMarketOrderInstruments",
         "strGrdClasses",
         "ZZZZ",
         "bBtnClassDel",
         "bBtnClassAdd",
         nullptr,
         "ZZZZ",
         {"SBER"},
         "memSecurs"},
        {"a reference price not set",
         {"[GENERAL]", "[PriceLimitByTime]", "ReferencePrice_SBER=-1"},
         19,
         "frmReferencePrice",
         "strGrid",
         "SBER",
         "bBtnDel",
         "bBtnAdd",
         nullptr,
         nullptr,
         {"SBER", "", ""},
         nullptr,
         nullptr,
         ""},
        {"a commission type's class the host does not know",
         {"[GENERAL]", "[COMMISSION]", "ZZZZ_FIXED=1"},
         TBrokerCommissionPage::kNode,
         nullptr,
         "strGrdComisTypeOnClasses",
         "ZZZZ",
         "bBtnComisTypeOnClassDel",
         "bBtnComisTypeOnClassAdd",
         nullptr,
         "ZZZZ",
         {"ZZZZ", std::string(fixedType), "1", ""},
         nullptr,
         nullptr,
         "ZZZZ",
         true,
         {},
         "btnChoice0"},
        {"a volume by average turnover without its values",
         {"[GENERAL]", "[RestOrdVolumeByAvgTurnover]", "TQBR=-1,-1,X"},
         27,
         "frmRestOrdVolumeByAvgTurnover",
         "strClasses",
         "TQBR",
         "bBtnClassDel",
         "bBtnClassAdd",
         nullptr,
         nullptr,
         {"TQBR", "", "", "X"},
         nullptr,
         nullptr,
         ""},
        {"a code substitution without its new codes",
         {"[GENERAL]", "CheckClient=1", "[ChangeClientCodes]", "K1,A1="},
         8,
         nullptr,
         "strGrdClCodesChange",
         "K1",
         "bBtnClCodesChangeDel",
         "bBtnClCodesChangeAdd",
         nullptr,
         nullptr,
         {"K1", "A1", "", ""},
         nullptr,
         nullptr,
         ""},
        {"a counterparty limit without its values",
         {"[GENERAL]", "[CounterpartyLimits]", "P1="},
         27,
         "frmCounterpartyLimits",
         "sGrid",
         "P1",
         "bBtnDel",
         "bBtnAdd",
         nullptr,
         nullptr,
         {"P1", "", ""},
         nullptr,
         nullptr,
         ""},
        {"a group of instruments without instruments",
         {"[GENERAL]", "[GroupsOfInstrumentsAndClasses]", "GRP_Classes_<ALL>="},
         4,
         "frmGroupsOfInstrimentsGlobal",
         "strGrdGroups",
         "GRP",
         "bBtnDel",
         "bBtnAdd",
         "GRP",
         nullptr,
         {},
         nullptr,
         "rGrpInstruments",
         std::string(Text(TextId::FrameSetNoInstrumentList)),
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DropWindow();
        win32ui::ClearMessageBoxLog();
        Library(c.library);
        // Set just for the cases whose Add asks the host for a class, and reset at the end of the
        // loop, so that the next case does not inherit the choice.
        if (c.picked != nullptr)
            host->classChoice = c.picked;
        Session(
            [&](TformDealerEditor& w)
            {
                w.SelectNode(c.node);
                win32ui::testing::PumpMessages();
                vcl::TWinControl& page = *w.pageOptions->ActivePage();
                // Without a frame the page itself takes its place, so the three lookups below work
                // the same way for both.
                vcl::TWinControl* frame = c.frame != nullptr ? Named(page, c.frame) : &page;
                ASSERT_NE(frame, nullptr);
                auto* grid = dynamic_cast<vcl::TStringGrid*>(Named(*frame, c.grid));
                auto* del = dynamic_cast<vcl::TButton*>(Named(*frame, c.del));
                auto* add = dynamic_cast<vcl::TButton*>(Named(*frame, c.add));
                // All three are tested together before the first is used, since Named gives null
                // for a wrong name and the casts give null for a control of another kind.
                ASSERT_TRUE(grid != nullptr && del != nullptr && add != nullptr);
                ShowSheetsOf(*grid);
                Focus(*grid);
                for (int r = 1; r < grid->RowCount(); ++r)
                    if (grid->Cells(0, r) == c.key)
                        grid->FocusCell(0, r);
                win32ui::testing::PumpMessages();
                // Makes sure that the row about to be deleted is the one the file gave. Otherwise
                // Delete would take another row and the file's row would stay, pass and all.
                ASSERT_EQ(grid->Cells(0, grid->Row()), c.key);
                // Written straight into the cells of the selected row, before the delete, so that
                // the deleted row no longer shows what the file gave.
                for (std::size_t col = 0; col < c.retyped.size(); ++col)
                    grid->SetCells(static_cast<int>(col), grid->Row(), c.retyped[col]);
                // Queued only where Delete asks. An answer nobody takes would still be waiting at
                // the end and be mistaken there for a missing refusal.
                if (c.asks)
                    win32ui::testing::ExpectMessageBox(IDYES);
                del->Click();
                win32ui::testing::PumpMessages();
                // Add works in three ways, depending on the page: it asks for a value in a prompt,
                // offers a choice, or adds the row at once, with or without the host's class
                // picker.
                if (c.prompted != nullptr)
                    ClickModal(*add, {vcl::testing::TypeInto("edtValue", c.prompted), vcl::testing::Click("btnOk")});
                else if (c.chosen != nullptr)
                    ClickModal(*add, {vcl::testing::Click(c.chosen)});
                else
                    add->Click();
                win32ui::testing::PumpMessages();
                // Read after Add, which leaves the new row selected. It is kept in a variable
                // because typing into the cells may change the selection.
                const int row = grid->Row();
                // Item 1 is the second one, a list. With nothing typed into it, the group has an
                // empty list, and that is what the check is expected to refuse.
                if (c.radio != nullptr)
                    dynamic_cast<vcl::TRadioGroup&>(*Named(*frame, c.radio)).SetItemIndex(1);
                if (c.memo != nullptr)
                {
                    auto& memo = dynamic_cast<vcl::TCustomEdit&>(*Named(*frame, c.memo));
                    Focus(memo);
                    memo.SetText(c.cells.front());
                }
                else
                {
                    for (std::size_t col = 0; col < c.cells.size(); ++col)
                        grid->SetCells(static_cast<int>(col), row, c.cells[col]);
                }
                win32ui::testing::PumpMessages();
                // Queued last, after the question of Delete has used up its own answer, so the two
                // cannot be mixed up: Yes belongs to the question, OK to the refusal.
                win32ui::testing::ExpectMessageBox(IDOK, "", c.refused);
                Away(w);
            },
            false);
        // Zero means that both answers were used, the one for the delete where it asks and the one
        // for the refusal.
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "no refusal";
        host->classChoice.reset();
    }
}

// Each library gives the special row between or after others, so deleting the first row changes
// its number in the grid. A pass remembered by row number would then belong to the wrong row, in
// both directions: the file's row would be refused, or its neighbour let through.
TEST_F(FileValuesKept, AFileRowKeepsItsPassWhenARowAboveItIsDeleted)
{
    // The file's row that a check refuses typed (or a lending type between
    // the items) lies below another row; the person deletes that row, which
    // moves every row below it up (or sorts the grid again), and then may
    // type the cells of some rows over. The file's row left as it stands
    // still passes and is stored as read; its texts typed into another row
    // still get no pass there.
    // A grid and its Delete button on the node's page.
    struct Place
    {
        // Kept apart from the cases because two of them usually share one grid: one leaves the
        // rows alone, the other types them over.
        int node;
        const char* frame; // the frame of the grid and its button; null: the page
        const char* grid;
        const char* del;
    };
    struct Case
    {
        const char* name;
        std::vector<std::string> library;
        Place place;
        // Must be what the first data row shows, which the walk checks before it deletes anything.
        const char* deleted; // the first cell of the row deleted
        // Typed after the delete into the rows whose first cell shows the
        // key, from their first cell on.
        std::vector<std::pair<std::string, std::vector<std::string>>> typed;
        // Null or not decides what the case looks at: the refusal, or else the stored line.
        // Section and line stay null when a refusal is expected.
        const char* refused; // a part of the refusal; null: none, the line stored
        const char* section;
        const char* line;
    };
    const Place substitutionGrid = {8, nullptr, "strGrdClCodesChange", "bBtnClCodesChangeDel"};
    const Place counterpartyGrid = {27, "frmCounterpartyLimits", "sGrid", "bBtnDel"};
    const Place priceGrid = {19, "frmReferencePrice", "strGrid", "bBtnDel"};
    const Place lendingGrid = {TCreditLagPage::kNode, nullptr, "strGrdClientLag", "bBtnClientLagDel"};
    const Place rateGrid = {TBrokerCommissionPage::kNode, nullptr, "strGrdComisTypeOnClasses",
                            "bBtnComisTypeOnClassDel"};
    const Place turnoverGrid = {27, "frmRestOrdVolumeByAvgTurnover", "strClasses", "bBtnClassDel"};
    // The price that is not set belongs to SBER, the middle row. After AFLT is deleted it moves
    // from row 2 to row 1, and VTBR takes the place where it stood.
    const std::vector<std::string> prices = {"[GENERAL]", "[PriceLimitByTime]", "ReferencePrice_AFLT=5",
                                             "ReferencePrice_SBER=-1", "ReferencePrice_VTBR=7"};
    // With C0 gone, the row of C2 moves from 3 to 2. Its type 1.6 must be stored as read if left
    // alone, although the combo can only show it as one of its items.
    const std::vector<std::string> lending = {"[GENERAL]", "[ClientLag]", "C0=1", "C1=2", "C2=1.6"};
    const std::vector<std::string> rates = {"[GENERAL]", "[COMMISSION]", "AAAA_FIXED=1", "TQBR_FIXED=1",
                                            "ZZZZ_FIXED=1"};
    const std::vector<std::string> turnovers = {"[GENERAL]", "[RestOrdVolumeByAvgTurnover]", "AQBR=5,5,X",
                                                "TQBR=-1,-1,X", "UQBR=6,6,X"};
    const std::vector<std::string> substitutions = {"[GENERAL]",   "CheckClient=1", "[ChangeClientCodes]",
                                                    "K0,A0=N0,B0", "K1,A1=",        "K2,A2=N2,B2"};
    const std::vector<std::string> counterparties = {"[GENERAL]", "[CounterpartyLimits]", "P0=5,USD",
                                                     "P1=", "P2=100,USD"};
    // In the lending case with swapped codes nothing is refused: C2 then stands on the row that
    // showed type 2, so C2=2 is stored and the file's 1.6 does not follow the code. In the other
    // cases with typed cells the two rows exchange their texts and the refusal must come.
    const Case cases[] = {
        {"a code substitution without its new codes",
         substitutions,
         substitutionGrid,
         "K0",
         {},
         nullptr,
         "ChangeClientCodes",
         "K1,A1="},
        {"a code substitution without its new codes, in another row",
         substitutions,
         substitutionGrid,
         "K0",
         {{"K1", {"K2", "A2", "N2", "B2"}}, {"K2", {"K1", "A1", "", ""}}},
         "",
         nullptr,
         nullptr},
        {"a counterparty limit without its values",
         counterparties,
         counterpartyGrid,
         "P0",
         {},
         nullptr,
         "CounterpartyLimits",
         "P1="},
        {"a counterparty limit without its values, in another row",
         counterparties,
         counterpartyGrid,
         "P0",
         {{"P1", {"P2", "100", "USD"}}, {"P2", {"P1", "", ""}}},
         "",
         nullptr,
         nullptr},
        {"a reference price not set",
         prices,
         priceGrid,
         "AFLT",
         {},
         nullptr,
         "PriceLimitByTime",
         "ReferencePrice_SBER=-1"},
        {"a reference price not set, in another row",
         prices,
         priceGrid,
         "AFLT",
         {{"SBER", {"VTBR", "7", ""}}, {"VTBR", {"SBER", "", ""}}},
         "",
         nullptr,
         nullptr},
        {"a lending type between the items", lending, lendingGrid, "C0", {}, nullptr, "ClientLag", "C2=1.6"},
        {"a lending type between the items, the codes of two rows swapped",
         lending,
         lendingGrid,
         "C0",
         {{"C1", {"C2"}}, {"C2", {"C1"}}},
         nullptr,
         "ClientLag",
         "C2=2"},
        {"a commission type's class the host does not know",
         rates,
         rateGrid,
         "AAAA",
         {},
         nullptr,
         "COMMISSION",
         "ZZZZ_FIXED=1"},
        {"a commission type's class the host does not know, in another row",
         rates,
         rateGrid,
         "AAAA",
         {{"TQBR", {"ZZZZ"}}, {"ZZZZ", {"TQBR"}}},
         "ZZZZ",
         nullptr,
         nullptr},
        {"a volume by average turnover without its values, the grid sorted again",
         turnovers,
         turnoverGrid,
         "AQBR",
         {},
         nullptr,
         "RestOrdVolumeByAvgTurnover",
         "TQBR=-1,-1,X"},
        {"a volume by average turnover without its values, the grid sorted again, in another row",
         turnovers,
         turnoverGrid,
         "AQBR",
         {{"TQBR", {"UQBR", "6", "6", "X"}}, {"UQBR", {"TQBR", "", "", "X"}}},
         "",
         nullptr,
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DropWindow();
        win32ui::ClearMessageBoxLog();
        Library(c.library);
        const bool accepted = Session(
            [&](TformDealerEditor& w)
            {
                w.SelectNode(c.place.node);
                win32ui::testing::PumpMessages();
                vcl::TWinControl& page = *w.pageOptions->ActivePage();
                vcl::TWinControl* frame = c.place.frame != nullptr ? Named(page, c.place.frame) : &page;
                ASSERT_NE(frame, nullptr);
                auto* grid = dynamic_cast<vcl::TStringGrid*>(Named(*frame, c.place.grid));
                auto* del = dynamic_cast<vcl::TButton*>(Named(*frame, c.place.del));
                ASSERT_TRUE(grid != nullptr && del != nullptr);
                ShowSheetsOf(*grid);
                Focus(*grid);
                grid->FocusCell(0, 1);
                win32ui::testing::PumpMessages();
                // Guards the assumption that the case's row is the first one. A different sort
                // order would otherwise have the wrong row deleted.
                ASSERT_EQ(grid->Cells(0, 1), c.deleted);
                win32ui::testing::ExpectMessageBox(IDYES);
                del->Click();
                win32ui::testing::PumpMessages();
                // Shows that the delete really took place before anything is typed, since the case
                // means nothing without the shift of the rows.
                ASSERT_NE(grid->Cells(0, 1), c.deleted);
                // The row numbers are collected before the first cell is written. Typing K2 into
                // the row of K1 would give two rows that show K2, and a later search for K2 would
                // find the wrong one as well.
                std::vector<int> rows;
                for (const auto& [key, cells] : c.typed)
                    for (int r = 1; r < grid->RowCount(); ++r)
                        if (grid->Cells(0, r) == key)
                            rows.push_back(r);
                // Each key must have matched exactly one row. Otherwise the pairing by index below
                // would put texts into the wrong rows or read past the end.
                ASSERT_EQ(rows.size(), c.typed.size());
                for (std::size_t i = 0; i < rows.size(); ++i)
                    for (std::size_t col = 0; col < c.typed[i].second.size(); ++col)
                        grid->SetCells(static_cast<int>(col), rows[i], c.typed[i].second[col]);
                // Queued after the question of Delete has been answered and the cells are typed,
                // so the box it answers is the one raised by leaving.
                if (c.refused != nullptr)
                    win32ui::testing::ExpectMessageBox(IDOK, "", c.refused);
                Away(w);
            },
            c.refused == nullptr);
        // A refused case ends here, as its section and line are null and must not be passed on to
        // StoredOnce.
        if (c.refused != nullptr)
        {
            EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "no refusal";
            continue;
        }
        EXPECT_TRUE(accepted);
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
        EXPECT_TRUE(StoredOnce(c.section, c.line));
    }
}

// Two lists share one frame, the hard and the soft variant of a page. The walk goes from one to
// the other and back, so the frame is filled three times, and the third fill must not take the
// refused value for one that came from the file.
TEST_F(FileValuesKept, AValueTypedAndRefusedGetsNoPassWhenItsListIsShownAgain)
{
    // The person types a value the check refuses into the file's row of one
    // list (the cell writes through to the record) and goes to the page of
    // another list, which the frame shows instead: the check refuses the
    // value on the way. Back on the first list the row shows the typed value
    // still, and leaving refuses it again: what the frame holds for a list
    // it showed before is what the file gave, not what the rows show by
    // then. A file's row the person left alone passes there and back, and
    // is stored as read.
    struct Case
    {
        const char* name;
        const char* frame;
        const char* grid;
        int node;          // where the value is typed
        // The node whose list takes the frame over on the way. Cases with 27 and the soft node
        // exchanged test the same path from the other side.
        int other;         // the page of the other list
        int col;           // the cell typed into, on the second row
        const char* typed; // nullptr: the rows are left as they stand
        // For the cases left alone it is the expected text of the first row. Where something is
        // typed, the first row's text is read from the grid instead.
        const char* shown; // what the cell shows when nothing is typed
        const char* refusal;
        const char* section;
        const char* line; // stored once when nothing was typed
    };
    const char* const turnover = "frmRestOrdVolumeByAvgTurnover";
    const char* const maxValue = "frmGlobalRestrictMaximumOrderValueForSettlementCurrency";
    // The two refusals are written out as the editor tells them and go through Cp1251 before they
    // are compared with the messages.
    const char* const emptyRefused = "Допускаются только непустые значения!";
    const char* const negativeRefused = "Допускаются только неотрицательные значения!";
    const int soft = TOrdersVolumePage::kSoftNode;
    const Case cases[] = {
        {"the hard variant's turnover row without values, left alone", turnover, "strClasses", 27, soft, 1, nullptr, "",
         emptyRefused, "RestOrdVolumeByAvgTurnover", "EQBR=-1,-1,X"},
        {"the soft variant's turnover row without values, left alone", turnover, "strClasses", soft, 27, 1, nullptr, "",
         emptyRefused, "Soft_RestOrdVolumeByAvgTurnover", "EQBR=-1,-1,Y"},
        {"the hard variant's turnover limit", turnover, "strClasses", 27, soft, 1, "", "5", emptyRefused, nullptr,
         nullptr},
        {"the soft variant's turnover limit", turnover, "strClasses", soft, 27, 1, "", "6", emptyRefused, nullptr,
         nullptr},
        {"the hard variant's maximum by settlement currency below zero, left alone", maxValue, "strGrdRestrictions", 27,
         soft, 3, nullptr, "-1", negativeRefused, "RestrictMaxValueForSettlementCurrency",
         "SettlementCurrency_USD_ClassList_EQBR_Side_<ALL>=-1"},
        {"the hard variant's maximum by settlement currency", maxValue, "strGrdRestrictions", 27, soft, 3, "-5", "",
         negativeRefused, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DropWindow();
        win32ui::ClearMessageBoxLog();
        // Both variants hold a row EQBR with a value the check would refuse and a row TQBR with a
        // good one. The letters X and Y and the numbers 5 and 6, or 100 and 200, tell the variants
        // apart, so a line stored in the wrong section would be noticed.
        Library({"[GENERAL]", "CheckSoftRestrictions=1", "[RestOrdVolumeByAvgTurnover]", "EQBR=-1,-1,X", "TQBR=5,5,X",
                 "[Soft_RestOrdVolumeByAvgTurnover]", "EQBR=-1,-1,Y", "TQBR=6,6,Y",
                 "[RestrictMaxValueForSettlementCurrency]", "SettlementCurrency_USD_ClassList_EQBR_Side_<ALL>=-1",
                 "SettlementCurrency_USD_ClassList_TQBR_Side_<ALL>=100", "[Soft_RestrictMaxValueForSettlementCurrency]",
                 "SettlementCurrency_USD_ClassList_EQBR_Side_<ALL>=-1",
                 "SettlementCurrency_USD_ClassList_TQBR_Side_<ALL>=200"});
        const std::string refused = Cp1251(c.refusal);
        const bool accepted = Session(
            [&](TformDealerEditor& w)
            {
                // Selecting the node is part of the call, so it both changes the page and returns
                // the grid that is shown there.
                const auto frameGrid = [&](int node) -> vcl::TStringGrid& {
                    return dynamic_cast<vcl::TStringGrid&>(OnNode(node, {c.frame, c.grid})(w));
                };
                vcl::TStringGrid& grid = frameGrid(c.node);
                ShowSheetsOf(grid);
                // Remembered from the first visit, so that the return can check that the file's
                // own row has not been touched while the second row was typed into.
                const std::string firstShown = c.typed != nullptr ? grid.Cells(c.col, 1) : std::string(c.shown);
                if (c.typed != nullptr)
                {
                    // The typing goes into row 2, the good row, while the file's special value
                    // stays in row 1. The refusal is queued only after the typing, as it is due on
                    // the way to the other page and not in the cell.
                    ASSERT_TRUE(TypedInCell(grid, c.col, 2, c.typed));
                    win32ui::testing::ExpectMessageBox(IDOK, "", refused);
                }
                else
                {
                    ASSERT_EQ(grid.Cells(c.col, 1), c.shown);
                    Focus(grid);
                }
                // Called for the change of page; the grid it returns is not needed here.
                frameGrid(c.other);
                EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "no refusal on the way";
                vcl::TStringGrid& again = frameGrid(c.node);
                // The same checks as on the first visit, made on the grid as it was filled again:
                // the first row as it was, the typed text still in the second.
                ASSERT_EQ(again.Cells(c.col, 1), firstShown);
                if (c.typed != nullptr)
                {
                    ASSERT_EQ(again.Cells(c.col, 2), c.typed);
                }
                ShowSheetsOf(again);
                Focus(again);
                // A second answer is queued for the second refusal. If the refilled frame took the
                // typed value for the file's own, this answer would be left over.
                if (c.typed != nullptr)
                    win32ui::testing::ExpectMessageBox(IDOK, "", refused);
                Away(w);
            },
            c.typed == nullptr);
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "no refusal on leaving";
        if (c.typed != nullptr)
        {
            // The same text twice, once on the way to the other list and once on leaving, and no
            // third message.
            EXPECT_EQ(Messages(), (std::vector<std::string>{refused, refused}));
            continue;
        }
        EXPECT_TRUE(accepted);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_TRUE(StoredOnce(c.section, c.line));
    }
}

TEST_F(FileValuesKept, AnAccountTypedAndRefusedKeepsTheFirmsCodesShown)
{
    // The firm's codes frame writes through to the firm's list and shows
    // one firm's codes at a time: an account the person empties in one
    // firm's row is refused on the way to another firm, and the frame stays
    // on the first firm's codes, so that no other list is shown and this
    // one held afresh; the window is not closed with it. Firms whose rows
    // are left alone are shown there and back, and stored as read.
    const std::vector<std::string> library = {"[GENERAL]", "ChangeFutClientCodes=1",    "[ChangeFutClientCodes_F1]",
                                              "C1=A1",     "[ChangeFutClientCodes_F2]", "C2=B1"};
    // The same walk is run twice, first as the control case in which the firms are merely shown,
    // then with the account emptied. If the first failed, the refusal in the second would prove
    // little.
    for (const bool emptied : {false, true})
    {
        SCOPED_TRACE(emptied ? "an account emptied" : "the rows left alone");
        DropWindow();
        win32ui::ClearMessageBoxLog();
        Library(library);
        const std::string refused = Cp1251("Торговый счет не может быть пустым");
        const bool accepted = Session(
            [&](TformDealerEditor& w)
            {
                // Both grids lie on one page, so the references can be held together. Asking for
                // the second selects the same node again and leaves the first usable.
                auto& firms = dynamic_cast<vcl::TStringGrid&>(OnNode(16, {"strRTSFirmCodes"})(w));
                auto& codes =
                    dynamic_cast<vcl::TStringGrid&>(OnNode(16, {"frmRTSClientCodes", "strGrdClientCodes"})(w));
                // Gives the firms' grid the focus before the row changes, so the codes' grid is
                // left first, which is when a wrong account in it is checked.
                const auto showFirm = [&](int row)
                {
                    firms.SetFocus();
                    firms.FocusCell(0, row);
                    win32ui::testing::PumpMessages();
                };
                ASSERT_EQ(firms.Cells(0, 1), "F1");
                showFirm(1);
                ASSERT_EQ(codes.Cells(0, 1), "C1");
                if (emptied)
                {
                    // Column 1 of the first code row is the account, so typing an empty text
                    // leaves C1 without one.
                    ASSERT_TRUE(TypedInCell(codes, 1, 1, ""));
                    win32ui::testing::ExpectMessageBox(IDOK, "", refused);
                }
                else
                {
                    Focus(codes);
                }
                // For the rows left alone this shows the second firm. With the account emptied it
                // is the refused step: the box comes up and the codes of the first firm stay,
                // which the assertions below check by C1 and the empty cell.
                showFirm(2);
                EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "no refusal on the way";
                // The way back exists only where the move succeeded. With the account emptied the
                // frame has not left the first firm, so there is nothing to go back from.
                if (!emptied)
                {
                    ASSERT_EQ(codes.Cells(0, 1), "C2");
                    showFirm(1);
                }
                ASSERT_EQ(codes.Cells(0, 1), "C1");
                ASSERT_EQ(codes.Cells(1, 1), emptied ? "" : "A1");
                Focus(codes);
                Away(w);
            },
            !emptied);
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "no refusal on leaving";
        if (emptied)
        {
            // One message is the exact expectation here, unlike the tests where the value is
            // refused on the way and again on leaving. The window is not accepted and the stored
            // text is not looked at.
            EXPECT_FALSE(accepted);
            EXPECT_EQ(Messages(), std::vector<std::string>{refused});
            continue;
        }
        EXPECT_TRUE(accepted);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_TRUE(StoredOnce("ChangeFutClientCodes_F1", "C1=A1"));
    }
}

// Here both lists are shown by one page, and what changes is the selected template. No node is
// changed on the way, so the check has to come from the change of row in the templates' grid.
TEST_F(FileValuesKept, AMaximumTypedAndRefusedGetsNoPassWhenItsTemplateIsShownAgain)
{
    // A restriction template's frames show the selected template's list: a
    // value typed into one template's row and refused on the way to another
    // template is refused still when the first one is shown again and left.
    struct Case
    {
        const char* name;
        const char* frame;
        const char* grid;
        // The same key is given to both templates with different values, so after the change the
        // grid's row looks alike except for its number.
        const char* key; // each template's line, its value 100 or 200
        int col;
        const char* shown; // the first template's cell as read
        const char* typed;
        const char* refusal;
    };
    // The first case types a number below zero into the value's column, the second an unknown
    // class into the first column. The second refusal names the class as well as the list it was
    // found in, which here are the same text.
    const Case cases[] = {
        {"a maximum by settlement currency below zero", "frmTemplateRestrictMaximumOrderValueForSettlementCurrency",
         "strGrdRestrictions", "RestrictMaxValueForSettlementCurrency_SettlementCurrency_USD_ClassList_TQBR_Side_<ALL>",
         3, "100", "-5", "Допускаются только неотрицательные значения!"},
        {"an unknown class of the maximum settle date by asset type", "frmTemplateMaxSettleDateByAssetType",
         "strGrdData", "MaxSettleDateByAssetType_ClassList_TQBR_AssetType_FORWARD", 0, "TQBR", "ZZZZ",
         "Имеется недопустимый класс \"ZZZZ\" в перечне: ZZZZ"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string refused = Cp1251(c.refusal);
        DropWindow();
        win32ui::ClearMessageBoxLog();
        // The key is completed here with 100 for R1 and 200 for R2. Both templates have to be
        // there, as the walk goes from one to the other and back.
        Library({"[GENERAL]", "[clR1_Restriction_Template]", "TemplateDescription=One", std::string(c.key) + "=100",
                 "[clR2_Restriction_Template]", "TemplateDescription=Two", std::string(c.key) + "=200"});
        const int node = TRestrictionTemplatesPage::kNode;
        const bool accepted = Session(
            [&](TformDealerEditor& w)
            {
                auto& templates = dynamic_cast<vcl::TStringGrid&>(OnNode(node, {"strGrdTemplateRestrictions"})(w));
                // Selects by code, with the focus set on the templates' grid first, so that the
                // frame's grid is left before the row changes.
                const auto showTemplate = [&](const char* code)
                {
                    for (int r = 1; r < templates.RowCount(); ++r)
                        if (templates.Cells(0, r) == code)
                        {
                            templates.SetFocus();
                            templates.FocusCell(0, r);
                        }
                    win32ui::testing::PumpMessages();
                };
                // Taken once and used for the whole walk: the frame remains the same while its
                // rows are filled for one template after the other.
                auto& grid = dynamic_cast<vcl::TStringGrid&>(OnNode(node, {c.frame, c.grid})(w));
                showTemplate("R1");
                ShowSheetsOf(grid);
                ASSERT_EQ(grid.Cells(c.col, 1), c.shown);
                ASSERT_TRUE(TypedInCell(grid, c.col, 1, c.typed));
                // Queued after the cell's editor was left, so the refusal it answers is the one
                // raised by going to R2.
                win32ui::testing::ExpectMessageBox(IDOK, "", refused);
                showTemplate("R2");
                EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "no refusal on the way";
                showTemplate("R1");
                // The typed text is still there after the detour, so the template's record did
                // take it in. This is the state in which it could be mistaken for a value from the
                // file.
                ASSERT_EQ(grid.Cells(c.col, 1), c.typed);
                ShowSheetsOf(grid);
                Focus(grid);
                win32ui::testing::ExpectMessageBox(IDOK, "", refused);
                Away(w);
            },
            false);
        // The window must not be accepted while the value stands, and the refusal has been told
        // twice, on the way to R2 and on leaving.
        EXPECT_FALSE(accepted);
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "no refusal on leaving";
        EXPECT_EQ(Messages(), (std::vector<std::string>{refused, refused}));
    }
}

} // namespace
} // namespace scrivel::testing
