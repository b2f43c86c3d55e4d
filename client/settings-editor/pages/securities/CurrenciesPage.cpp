/*
 * Moves the multi-currency settings between the page's controls and the bound model.
 * FillCurrenciesPage is the one path from model to screen; the click and exit handlers are the
 * paths back, and they do nothing until a model is bound. The embedded frames may be missing, so
 * their pointers are tested before use. The class list is checked as a whole before the model is
 * touched, and the page is then filled again from what was stored.
 */
#include "pages/securities/CurrenciesPage.h"

#include <algorithm>
#include <vector>

#include "dialogs/Dialogs.h"
#include "frames/AddMultiCurrencyFrame.h"
#include "frames/Instances.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "model/CodeLists.h"
#include "pages/PageFrames.h"
#include "pages/PageMount.h"
#include "resources/Texts.h"
#include "grids/GridEditing.h"

// These macros tell PageParts.h which page it serves, so they must be defined before it is
// included.
#define PAGE_CLASS TCurrenciesPage
#define PAGE_ROWS "pages/securities/CurrenciesPage.def"
#define PAGE_HANDLERS "pages/securities/CurrenciesPageHandlers.def"
#define PAGE_FRAMES_BY_NAME "pages/securities/CurrenciesPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

TCurrenciesPage::TCurrenciesPage(TComponent* owner) : TNodePage(owner)
{
    // The frame classes are known before the first page makes its frames.
    RegisterFrameClasses();
    // Must run before the label and the memo below are used, since neither is tested for null.
    LoadParts();
    // The label beside the class list is the placement's own caption.
    if (const TOneColumnBinding* binding = FindOneColumnBinding("frmClassesWithTradeCurrency"))
    {
        AnsiString caption = binding->Caption();
        // The search resumes two characters on, past the inserted pair: in "a\nb" the break at 1
        // becomes "\r\n" and the search goes on from 3. Resuming at 2 would find the same '\n'
        // again and never end.
        for (std::size_t at = caption.find('\n'); at != AnsiString::npos; at = caption.find('\n', at + 2))
            caption.replace(at, 1, "\r\n");
        lblClassesWithTradeCurrency->SetCaption(caption);
    }
    guards_.Guard(*memClientsNoMultiCurrency);
    if (frmCurrencyDiscount != nullptr)
    {
        guards_.Guard(*frmCurrencyDiscount->strGrdCurrencyMain);
        guards_.Guard(*frmCurrencyDiscount->strGrdCurrencyDisconts);
    }
    if (frmClassesWithTradeCurrency != nullptr)
        guards_.Guard(*frmClassesWithTradeCurrency->strGrdClasses);
}

void TCurrenciesPage::EnablePanels(bool enabled)
{
    for (TPanel* panel : {pnlCurrencies, pnlClientsNoMultiCurrency})
    {
        SetControlEnabled(*panel, enabled, true);
        panel->SetEnabled(enabled);
    }
}

void TCurrenciesPage::FillCurrenciesPage()
{
    if (model_ == nullptr)
        return;
    cBoxSupportMultiCurrency->SetChecked(model_->SupportMultiCurrency);
    if (frmCurrencyDiscount != nullptr)
    {
        // The frame gets the address of the model's own list, not a copy, so the model must
        // outlive the frame's use of it.
        frmCurrencyDiscount->CurrencyList = &model_->Currencies;
        frmCurrencyDiscount->FillCurrencyDiscontsMain();
    }
    EnablePanels(model_->SupportMultiCurrency);
    AnsiString clients;
    for (int i = 0; i < model_->ClientsNoMultiCurrency.Count(); ++i)
        clients += (i ? ", " : "") + model_->ClientsNoMultiCurrency.Strings(i);
    memClientsNoMultiCurrency->SetText(clients);
    if (frmClassesWithTradeCurrency != nullptr)
        FillHostClassGrid(*frmClassesWithTradeCurrency->strGrdClasses, &model_->ClassesWithTradeCurrency,
                          Text(TextId::FramesTitleClasses));
}

void TCurrenciesPage::cBoxSupportMultiCurrencyClick(TObject*)
{
    if (model_ == nullptr)
        return;
    model_->SupportMultiCurrency = cBoxSupportMultiCurrency->Checked();
    EnablePanels(model_->SupportMultiCurrency);
}

void TCurrenciesPage::memClientsNoMultiCurrencyExit(TObject*)
{
    if (model_ == nullptr)
        return;
    TStringList& clients = model_->ClientsNoMultiCurrency;
    clients.Clear();
    AnsiString text = SemicolonsAsCommas(memClientsNoMultiCurrency->Text());
    // Line breaks count as separators too: "A1;B2\r\nC3" becomes "A1,B2,,C3", and the empty piece
    // between the two commas is skipped below.
    std::replace(text.begin(), text.end(), '\r', ',');
    std::replace(text.begin(), text.end(), '\n', ',');
    std::size_t start = 0;
    while (start <= text.size())
    {
        // Without a further comma the end is clamped to the text size, so the last piece is still
        // taken; start then passes the size and the loop ends. An empty text gives one empty piece
        // and leaves the list empty.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const AnsiString piece = text.substr(start, comma - start);
        if (!Trim(piece).empty())
            clients.Add(piece);
        start = comma + 1;
    }
    // Codes trimmed; a line that would read as a key of its own is dropped.
    CleanCodeListLines(clients);
}

void TCurrenciesPage::pnlClassesWithTradeCurrencyExit(TObject*)
{
    if (model_ == nullptr || frmClassesWithTradeCurrency == nullptr)
        return;
    TStringGrid& grid = *frmClassesWithTradeCurrency->strGrdClasses;
    std::vector<AnsiString> classes;
    // Without a fixed row the grid holds no classes, so the loop is skipped and the stored list
    // ends up empty.
    for (int r = 1; grid.FixedRows() > 0 && r < grid.RowCount(); ++r)
    {
        const AnsiString code = Trim(grid.Cells(0, r));
        if (code.empty())
            continue;
        if (std::find(classes.begin(), classes.end(), code) != classes.end())
        {
            ShowMessage(Text(TextId::DuplicateValue) + code);
            PutOnBadCell(grid, 0, r);
            return;
        }
        classes.push_back(code);
    }
    // Reached only when no class repeats, so a refused grid leaves the stored list as it was.
    model_->ClassesWithTradeCurrency.Clear();
    for (const AnsiString& code : classes)
        model_->ClassesWithTradeCurrency.Add(code);
    FillCurrenciesPage();
}

TCurrenciesPage* MountCurrenciesPage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TCurrenciesPage>(sheet, &TCurrenciesPage::FillCurrenciesPage, model);
}

} // namespace scrivel
