// The window's calls into the whole-form check and the frames' change
// checks: the check over the session's model, and the failure shown where
// the setting is edited.
#include <algorithm>

#include "dialogs/Dialogs.h"
#include "pages/Services.h"
#include "vcl/ComCtrls.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"
#include "window/DealerEditor.h"
#include "window/WholeFormCheck.h"

namespace scrivel
{

namespace
{

// The component of that name anywhere below owner (the pages own their
// controls, the window owns the pages' sheets); null when none.
vcl::TComponent* FindNamed(const vcl::TComponent& owner, const AnsiString& name)
{
    if (name.empty())
    {
        return nullptr;
    }
    if (vcl::TComponent* found = owner.FindComponent(name))
    {
        return found;
    }
    for (int i = 0; i < owner.ComponentCount(); ++i)
    {
        if (vcl::TComponent* found = FindNamed(*owner.Components(i), name))
        {
            return found;
        }
    }
    return nullptr;
}

void SelectRowReading(vcl::TComponent* list, const AnsiString& text)
{
    if (auto* grid = dynamic_cast<vcl::TStringGrid*>(list))
    {
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        {
            if (grid->Cells(0, row) == text)
            {
                grid->FocusCell(0, row);
                return;
            }
        }
    }
    else if (auto* box = dynamic_cast<vcl::TListBox*>(list))
    {
        const int index = box->Items().IndexOf(text);
        if (index >= 0)
        {
            box->SetItemIndex(index);
        }
    }
}

void ShowWholeFormFailure(TformDealerEditor& window, const TWholeFormFailure& failure)
{
    if (!failure.message.empty())
    {
        ShowMessage(failure.message);
    }
    // Showing the node gives the tree the focus: the view is kept as the
    // person left it over all that the failure shows, and the control it
    // points at is then brought into it only as far as it needs.
    window.KeepingView(
        [&]
        {
            if (failure.showNode && failure.node >= 0)
            {
                window.SelectNode(failure.node);
            }
            if (auto* pages = dynamic_cast<vcl::TPageControl*>(FindNamed(window, failure.pageControl));
                pages != nullptr && failure.page >= 0)
            {
                pages->SetActivePageIndex(failure.page);
            }
            if (!failure.rowText.empty())
            {
                SelectRowReading(FindNamed(window, failure.rowGrid), failure.rowText);
            }
            // A template's leverage value is positioned on in the list the
            // rule names, as a row is.
            if (!failure.leverageValue.empty())
            {
                SelectRowReading(FindNamed(window, failure.rowGrid), failure.leverageValue);
            }
        });
    auto* control = dynamic_cast<vcl::TWinControl*>(FindNamed(window, failure.control));
    if (control == nullptr)
    {
        return;
    }
    if (control->CanFocus())
    {
        control->SetFocus();
        // Already focused before, it was not brought into view by taking
        // the focus: each container that scrolls brings it in.
        for (vcl::TWinControl* c = control->Parent(); c != nullptr; c = c->Parent())
        {
            if (auto* scrolling = dynamic_cast<vcl::TScrollingWinControl*>(c))
            {
                scrolling->ScrollInView(control);
            }
        }
    }
    if (auto* grid = dynamic_cast<vcl::TStringGrid*>(control))
    {
        if (failure.row >= 0 && grid->RowCount() > grid->FixedRows())
        {
            const int row = std::clamp(failure.row, grid->FixedRows(), grid->RowCount() - 1);
            grid->FocusCell(0, row);
        }
        if (failure.editColumn >= 0 && failure.editColumn < grid->ColCount())
        {
            grid->FocusCell(failure.editColumn, grid->Row());
            grid->SetEditorMode(true);
        }
    }
}

} // namespace

bool RunWholeFormCheck(TformDealerEditor& window)
{
    const TOptDealer* dealer = window.OptDealer();
    if (dealer == nullptr)
    {
        return true;
    }
    const vcl::TTreeNode* selected = window.treeOptions != nullptr ? window.treeOptions->Selected() : nullptr;
    const std::optional<TWholeFormFailure> failure =
        CheckWholeForm(*dealer, selected != nullptr ? selected->AbsoluteIndex() : -1);
    if (!failure)
    {
        return true;
    }
    ShowWholeFormFailure(window, *failure);
    return false;
}

bool GroupsOfInstrumentsChangeCheck(TformDealerEditor& window, const AnsiString& group,
                                    const std::optional<AnsiString>& newName, AnsiString& message)
{
    return PropagateGroupChange(window.OptDealer(), group, newName, message);
}

bool ComplexInstrumentTypeChangeCheck(TformDealerEditor& window, const AnsiString& code,
                                      const std::optional<AnsiString>& newCode, AnsiString& message)
{
    return CheckComplexInstrumentTypeUse(window.OptDealer(), code, newCode, message);
}

} // namespace scrivel
