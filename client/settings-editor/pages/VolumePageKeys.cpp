/*
 * Refuses ";" ahead of a control's own key handler, turns pasted ones into commas, and finds the
 * first grid row that fails a test.
 */
#include "pages/VolumePageKeys.h"

#include <algorithm>

#include "vcl/SysUtils.h"
#include "windows.h"

namespace scrivel
{

void TSemicolonGuards::Guard(vcl::TWinControl& control)
{
    auto guard = std::make_unique<TGuard>();
    // The old handler is saved before it is replaced. The guard sits on the heap because the event
    // keeps its address while guards_ grows.
    guard->next = control.OnKeyPress;
    control.OnKeyPress = vcl::TKeyPressEvent(guard.get(), &TGuard::KeyPress);
    guards_.push_back(std::move(guard));
}

void TSemicolonGuards::TGuard::KeyPress(vcl::TObject* sender, char& key)
{
    if (RefuseSemicolon(key))
        return;
    next(sender, key);
}

bool RefuseSemicolon(char& key)
{
    if (key != ';')
        return false;
    TakeFilteredKey(key, '\0');
    return true;
}

AnsiString SemicolonsAsCommas(const AnsiString& text)
{
    AnsiString read = text;
    std::replace(read.begin(), read.end(), ';', ',');
    return read;
}

int FirstFailingRow(const vcl::TStringGrid& grid, int col, bool testEmpty,
                    const std::function<bool(const AnsiString&)>& good)
{
    // A grid without its title row counts as having no data.
    if (grid.FixedRows() == 0)
        return -1;
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        const AnsiString text = vcl::Trim(grid.Cells(col, row));
        if ((testEmpty || !text.empty()) && !good(text))
            return row;
    }
    return -1;
}

} // namespace scrivel
