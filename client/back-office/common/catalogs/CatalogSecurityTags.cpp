/*
 * Supplies what the template catalog lacks for the additional rights: columns, cell text, row
 * order, an edit panel and a context menu with one command. Loading and keeping the rows is left
 * to the base class. The column ids in g_columns are the ones GetCellData switches on, so the two
 * must change together.
 */
#include "common/catalogs/CatalogSecurityTags.h"

#include "kit/DlgEditComposite.h"
#include "kit/RowvaneControl.h"
#include "kit/Text.h"

#include <cstdio>

namespace Mivo
{
namespace
{
// The first two entries both carry column 0: the table's header entry and
// the identifier column.
_COLUMN_PARAM g_columns[] = {
    {0, 0, 30, 1},
    {0, CCatalogSecurityTags::TEXT_RIGHT_ID, 150, 1},
    {1, CCatalogSecurityTags::TEXT_NAME, 350, 6},
    {2, CCatalogSecurityTags::TEXT_RIGHT_TYPE, 150, 6},
};

// Text longer than the buffer is cut and still terminated. The "%s" keeps a percent sign inside a
// name from being read as a format.
void CopyCell(const std::string& text, char* buffer, unsigned size)
{
    if (buffer != nullptr && size > 0)
        std::snprintf(buffer, size, "%s", text.c_str());
}
} // namespace

CCatalogSecurityTags::CCatalogSecurityTags(CGlobalInfo* globalInfo, bool queryNow)
    : TCatalogBase(globalInfo, CATALOG_TYPE, nullptr, queryNow, false)
{
}

const std::string& CCatalogSecurityTags::DisplayName(const CInfoSecurityTag& tag)
{
    // The low word of a locale identifier is its language and the high word the sort order, so
    // 0x00010419 is masked to 0x0419, which is 1049, and still selects NameRu.
    return (GetThreadLocale() & 0xFFFF) == RUSSIAN_LOCALE ? tag.NameRu : tag.NameEn;
}

CDlgCatalog* CCatalogSecurityTags::GetDlgEdit()
{
    // A call made before the list window exists creates nothing, and a later call can still make
    // the panel.
    if (!m_dlgEdit && ListWindow())
        m_dlgEdit = new CDlgSecurityTags(this, m_request, m_globalInfo);
    return CCatalog::GetDlgEdit();
}

int CCatalogSecurityTags::ShowContextMenu(const void*)
{
    HWND list = ListWindow();
    if (!list)
        return 0;
    korrin::wnd::ResourceHandleScope resources;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return 0;
    const UINT state = IsEnableMenuItem(CATALOG_COMMAND_EXPORT) ? MF_ENABLED : (MF_DISABLED | MF_GRAYED);
    AppendMenuA(menu, MF_STRING | state, static_cast<UINT_PTR>(CATALOG_COMMAND_EXPORT),
                korrin::Text(TEXT_EXPORT).c_str());
    POINT at{};
    GetCursorPos(&at);
    // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is dismissed, the
    // same value as the early exits.
    const int command =
        static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, list, nullptr));
    DestroyMenu(menu);
    return command;
}

int CCatalogSecurityTags::GetColumnParams(_COLUMN_PARAM** columns)
{
    if (columns)
        *columns = g_columns;
    return static_cast<int>(sizeof g_columns / sizeof g_columns[0]);
}

// The column and sort arguments are ignored, so rows stay in key order whichever column is asked
// for.
int CCatalogSecurityTags::CompareRows(long first, long second, int, _SORTFIELD*)
{
    return korrin::catalog::CompareByUniqueKey<CInfoSecurityTag>(first, second);
}

double CCatalogSecurityTags::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    // Cleared first, so that the empty row, an unknown column and a value type other than 'B' or
    // 'E' all leave a blank cell.
    korrin::catalog::ClearCell(buffer, size);
    const auto* tag = static_cast<const CInfoSecurityTag*>(row);
    // The empty row of a tag being added shows nothing.
    if (tag == nullptr || IsEmptyRow(tag))
        return 0;
    switch (columnId)
    {
    case 0:
        CopyCell(std::to_string(tag->TagId), buffer, size);
        break;
    case 1:
        CopyCell(DisplayName(*tag), buffer, size);
        break;
    case 2:
        if (tag->ValueType == 'B')
            CopyCell(korrin::Text(TEXT_LOGICAL), buffer, size);
        else if (tag->ValueType == 'E')
            CopyCell(korrin::Text(TEXT_LIST), buffer, size);
        break;
    default:
        break;
    }
    return 0;
}
} // namespace Mivo
