// The security-class picker and the entry points that run it.
#include "classes/DlgSelectSecClass.h"

#include "common/catalogs/CatalogMivoClass.h"
#include "kit/PickerSearch.h"
#include "common/Vocabulary.h"
#include "kit/RowvaneControl.h"
#include "kit/Services.h"

#include "velcore/catalog/WndTable.h"
#include "velcore/helpers/ListHelpers.h"

#include <afx.h>
#include <rowvane.h>

#include <algorithm>
#include <array>

namespace
{
using namespace korrin::pickers;

// Identifier, caption, width, kind: column 0 is the list's row header and
// always comes first.
constexpr auto CLASS_COLUMNS = std::to_array<_COLUMN_PARAM>({
    {0, 0, 30, LDT_INT32},
#define CLASS_COLUMN(id, textId, width) {id, textId, width, LDT_TEXT3},
#define PICKER_CLASS_COLUMN(id, textId, width) {id, textId, width, LDT_TEXT3},
#include "classes/ClassColumns.def"
});
// These are column identifiers, not places in the table. BuildColumns looks each one up in
// CLASS_COLUMNS and falls back to this list when the caller names no columns.
constexpr int DEFAULT_COLUMNS[] = {1, 2, 3};

// The catalog's cells read its own record class: the same class with the
// disabled mark the catalog gave it (none of the offered ones is disabled).
CInfoSecClassInternal AsCatalogRecord(const CInfoSecClass& secClass)
{
    // The field list expands to one assignment per field, so a field added to that list is copied
    // here too. What the internal record has beyond the list keeps its initial value.
    CInfoSecClassInternal record;
#define KORRIN_COPY_FIELD(type, name, initial, compare, key) record.name = secClass.name;
    VEL_CINFOSECCLASS_FIELDS(KORRIN_COPY_FIELD)
#undef KORRIN_COPY_FIELD
    return record;
}
} // namespace

namespace korrin::pickers
{
const std::vector<_COLUMN_PARAM>& SecClassColumns()
{
    // Built on the first call and kept for the program's life, so callers may hold on to the
    // reference. The row header, column 0, is part of it.
    static const std::vector<_COLUMN_PARAM> columns(CLASS_COLUMNS.begin(), CLASS_COLUMNS.end());
    return columns;
}
} // namespace korrin::pickers

// m_request stays null on this path, so OnOK writes to no caller record and the caller reads
// GetSelected or GetSelectedCode afterwards.
CDlgSelectSecClass::CDlgSelectSecClass(CGlobalInfo* globalInfo, int preselected, VEL_CLASS_CALLBACK plainFilter,
                                       void* context)
    : TSearchPicker(IDD, globalInfo, {IDC_SEARCH, IDC_CLEAR, IDC_LIST, SETTINGS_KIND}), m_selected(preselected),
      m_context(context)
{
    // Only an answer of exactly 1 offers the class; 2 or -1 hides it. Without a callback m_filter
    // stays empty, which Offered reads as "offer everything".
    if (plainFilter != nullptr)
        m_filter = [plainFilter](void* data, const CInfoSecClass& secClass)
        { return plainFilter(data, &secClass) == 1; };
    BuildColumns(nullptr, 0);
}

CDlgSelectSecClass::CDlgSelectSecClass(CGlobalInfo* globalInfo, SecClassSelectRequest* request)
    : TSearchPicker(IDD, globalInfo, {IDC_SEARCH, IDC_CLEAR, IDC_LIST, SETTINGS_KIND}), m_request(request)
{
    // A null request leaves the member defaults: nothing preselected (-1), no filter and order by
    // identifier.
    if (request != nullptr)
    {
        m_selected = request->secClass.m_id;
        m_context = request->context;
        // The lambdas copy the function pointer, as m_context copies the context, so changing the
        // request's fields while the dialog runs has no effect on it.
        if (auto* filter = request->filter)
            m_filter = [filter](void* data, const CInfoSecClass& secClass) { return filter(data, &secClass); };
        if (auto* compare = request->compare)
            m_comparison = [compare](void* data, const CInfoSecClass& first, const CInfoSecClass& second)
            { return compare(data, &first, &second); };
    }
    BuildColumns(request != nullptr ? request->columnIds : nullptr, request != nullptr ? request->columnCount : 0);
}

CDlgSelectSecClass::~CDlgSelectSecClass() = default;

void CDlgSelectSecClass::BuildColumns(const int* ids, int count)
{
    if (ids == nullptr || count <= 0)
    {
        ids = DEFAULT_COLUMNS;
        count = static_cast<int>(std::size(DEFAULT_COLUMNS));
    }
    // The row header goes in first, so m_columns is never empty and place k shows the k-th column
    // that was found.
    m_columns.assign(1, CLASS_COLUMNS[0]);
    m_listSuffix.clear();
    for (int i = 0; i < count; ++i)
    {
        const auto found = std::find_if(CLASS_COLUMNS.begin(), CLASS_COLUMNS.end(),
                                        [id = ids[i]](const _COLUMN_PARAM& column) { return column.id == id; });
        // An unknown identifier is skipped and leaves no gap: 2, an unknown one and 1 give the
        // columns 0, 2, 1 and the suffix ".2.1". The order asked for is kept, so 1, 2 and 2, 1
        // have different suffixes.
        if (found == CLASS_COLUMNS.end())
            continue;
        m_columns.push_back(*found);
        m_listSuffix += "." + std::to_string(found->id);
    }
}

int CDlgSelectSecClass::ColumnIdAt(int position) const
{
    // The sign is tested before the cast, since a negative place would turn into a huge unsigned
    // index.
    if (position < 0 || static_cast<std::size_t>(position) >= m_columns.size())
        return -1;
    return m_columns[static_cast<std::size_t>(position)].id;
}

const CInfoSecClassInternal* CDlgSelectSecClass::CellsOf(LONG_PTR datum) const
{
    return EntryOf(m_cells, datum);
}

int CALLBACK CDlgSelectSecClass::CellText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                          tagROWVANE_NUMBER*)
{
    // The context must be this dialog's address as a CDlgSelectSecClass pointer; the cast back
    // checks nothing but null.
    const auto* self = reinterpret_cast<const CDlgSelectSecClass*>(context);
    const CInfoSecClassInternal* cells = self != nullptr ? self->CellsOf(datum) : nullptr;
    if (cells == nullptr || buffer == nullptr || size <= 0)
        return 0;
    // The column is a place in m_columns, not an identifier. The dialog goes along as the column
    // map, whose ColumnIdAt tells which class column stands at that place.
    CCatalogMivoClass::FormatClassCell(self, cells, column, buffer, static_cast<unsigned>(size));
    return 1;
}

int CALLBACK CDlgSelectSecClass::CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    const auto* self = reinterpret_cast<const CDlgSelectSecClass*>(context);
    if (self == nullptr)
        return 0;
    const CInfoSecClass* a = EntryOf(self->m_classes, first);
    const CInfoSecClass* b = EntryOf(self->m_classes, second);
    // When a record is missing, the two "has a record" flags are compared instead, so neither the
    // caller's comparison nor the identifiers are reached through a null pointer.
    if (a == nullptr || b == nullptr)
        return Order(a != nullptr, b != nullptr);
    // The caller's comparison replaces the identifier order completely. The sort fields the list
    // passes in are not read in either case.
    if (self->m_comparison)
        return self->m_comparison(self->m_context, *a, *b);
    return Order(a->m_id, b->m_id);
}

int CDlgSelectSecClass::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    // Without its list the picker has nothing to offer: it does not open.
    if (!OpenList(&CellText, m_columns.data(), static_cast<int>(m_columns.size()), &CompareRows))
        return 0;
    // Emptied first because the cells below are appended; a second run of the same dialog object
    // would otherwise pair old cells with new classes.
    m_classes.clear();
    m_cells.clear();
    std::string catalogName;
    // Without the catalog the dialog still opens, with no classes and an empty catalog name.
    if (auto* catalog = korrin::SharedCatalogOf<CCatalogMivoClass>(korrin::ServicesOf(m_globalInfo)))
    {
        catalog->GetClasses(&m_classes);
        catalogName = catalog->GetCatalogTitle();
    }
    // Offered indexes m_classes and Holds indexes m_cells with the same number and no bounds
    // check, so both must be complete and equally long before the records are listed.
    m_cells.reserve(m_classes.size());
    for (const CInfoSecClass& secClass : m_classes)
        m_cells.push_back(AsCatalogRecord(secClass));
    ListRecords(catalogName);
    return TSearchPicker::OnInitDialog(wparam, lparam);
}

void CDlgSelectSecClass::InitResizing()
{
    AddAnchor(IDC_LIST, TOP_LEFT, BOTTOM_RIGHT);
    AddAnchor(IDC_SEARCH, TOP_LEFT, TOP_RIGHT);
    AddAnchor(IDC_CLEAR, TOP_RIGHT);
    AddAnchor(IDOK, BOTTOM_RIGHT);
    AddAnchor(IDCANCEL, BOTTOM_RIGHT);
    // The row header is not counted: the default columns make four entries and give 3. The
    // subtraction cannot wrap, as BuildColumns always puts column 0 in.
    EnableSaveRestoreList(IDC_LIST, static_cast<unsigned>(m_columns.size() - 1), LIST_TYPE_ROWVANE);
    CResizableDlg::InitResizing();
}

// The path is put together on the first call and kept; the suffix is ready by then because the
// constructors build the columns.
std::string CDlgSelectSecClass::GetSettingsDefaultPath()
{
    // Each choice of columns keeps its widths apart.
    if (m_settingsPath.empty())
        m_settingsPath = CResizableDlg::GetSettingsDefaultPath() + m_listSuffix;
    return m_settingsPath;
}

bool CDlgSelectSecClass::Offered(std::size_t index) const
{
    return !m_filter || m_filter(m_context, m_classes[index]);
}

bool CDlgSelectSecClass::Holds(std::size_t index, const std::string& upperSearch) const
{
    char cell[1024];
    // Starts at 1 to leave the row header out. The texts come from the same formatter as CellText,
    // so the search sees what the list shows.
    for (std::size_t column = 1; column < m_columns.size(); ++column)
    {
        CCatalogMivoClass::FormatClassCell(this, &m_cells[index], static_cast<int>(column), cell, sizeof cell);
        if (CellHolds(cell, upperSearch))
            return true;
    }
    return false;
}

int CDlgSelectSecClass::OnOK()
{
    // OK without a chosen row gives -1 and an empty code, and the dialog still closes through the
    // base.
    const CInfoSecClass* chosen = EntryOf(m_classes, ChosenDatum());
    m_selected = chosen != nullptr ? chosen->m_id : -1;
    m_selectedCode = chosen != nullptr ? chosen->m_code : std::string();
    // The whole record is copied, so the request does not depend on m_classes, which goes away
    // with the dialog.
    if (m_request != nullptr && chosen != nullptr)
        m_request->secClass = *chosen;
    return TSearchPicker::OnOK();
}

// ------------------------------------------------------------ entry points

namespace korrin::pickers
{
int PickClassForNeighbour(Services& plugin, _DATA_CLASS_PARAMS& record)
{
    CInfoSecClass found;
    // An unknown code becomes -1, so the picker opens with no class preselected.
    const int preselected = plugin.FindSecClassByCode(record.m_text, &found) ? found.m_id : -1;
    // Declared before the dialog, so it is in force while the dialog is built and run and ends
    // only after the dialog is destroyed.
    ResourceScope resources(korrin::PluginModule());
    CDlgSelectSecClass dialog(plugin.GetPluginGlobalInfo(), preselected, record.m_callback, record.m_context);
    if (dialog.DoModal(GetActiveWindow()) == IDOK)
    {
        CInfoSecClass chosen;
        // The chosen identifier is looked up again to get its code; if that fails, the record
        // keeps its text and result, just as on Cancel.
        if (plugin.FindSecClassById(dialog.GetSelected(), &chosen))
        {
            record.m_text = chosen.m_code;
            record.m_result = 1;
        }
    }
    return 1;
}

int SelectClassForNeighbour(Services& plugin, SecClassSelectRequest& request)
{
    // This must come before the dialog is made, because its constructor reads the class's
    // identifier from the request once, as the preselection.
    plugin.FindSecClassByCode(request.secClass.m_code, &request.secClass);
    ResourceScope resources(korrin::PluginModule());
    CDlgSelectSecClass dialog(plugin.GetPluginGlobalInfo(), &request);
    HWND owner = request.parent != nullptr ? request.parent : GetActiveWindow();
    if (dialog.DoModal(owner) == IDOK)
        request.accepted = 1;
    return 1;
}

bool SelectClassForEditor(Services& plugin, HWND owner, int preselected, int& chosen)
{
    ResourceScope resources(korrin::PluginModule());
    CDlgSelectSecClass dialog(plugin.GetPluginGlobalInfo(), preselected, nullptr, nullptr);
    // OK with no row chosen leaves GetSelected at -1 and counts as no choice; chosen is then left
    // untouched.
    if (dialog.DoModal(owner) != IDOK || dialog.GetSelected() < 0)
        return false;
    chosen = dialog.GetSelected();
    return true;
}
} // namespace korrin::pickers
