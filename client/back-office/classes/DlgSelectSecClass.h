// The security-class picker (dialog 110): the shared classes catalog's
// classes that are not disabled, in a list with a search field, one chosen
// with OK. Its columns are the caller's choice among the catalog's class
// columns, and each choice of columns keeps its list settings and column
// widths apart from the others. Also the plug-in's entry points that run it
// for other plug-ins and for the settings editor.
//
// Modal, user-interface thread only. The caller keeps the request record
// (and what its callbacks need) alive for the dialog's life.
#pragma once

#include "classes/DlgSelectSecClassIds.h"

#include "common/catalogs/CatalogMivoClass.h"
#include "kit/SearchPicker.h"

#include "velcore/dialogs/ResizableDlg.h"
#include "velcore/records/ReferenceRecords.h"

#include <functional>
#include <string>
#include <vector>

namespace korrin
{
class Services;
} // namespace korrin

// What another plug-in hands the class picker (neighbour kind 11) and reads
// back: the columns to show, an optional filter and order, the owner, the
// class (on entry its code or identifier preselects, on OK it is the chosen
// class) and whether the picker ended with OK.
struct SecClassSelectRequest
{
    // Null or a count of 0: class code, name and market.
    const int* columnIds = nullptr;
    int columnCount = 0;
    // True offers the class; null offers every class.
    bool (*filter)(void* context, const CInfoSecClass* secClass) = nullptr;
    // Negative when the first row comes first; null orders by identifier.
    int (*compare)(void* context, const CInfoSecClass* first, const CInfoSecClass* second) = nullptr;
    void* context = nullptr;
    // Null: the active window.
    HWND parent = nullptr;
    CInfoSecClass secClass;
    unsigned char accepted = 0;
};

class CDlgSelectSecClass : public korrin::pickers::TSearchPicker<CResizableDlg>, public IClassColumnMap,
                           public DlgSelectSecClassIds
{
public:
    // The list settings' kind and the key they are kept under, before the
    // columns' suffix.
    static constexpr int SETTINGS_KIND = 1;
    static constexpr const char* SETTINGS_KEY = "CDlgSecClasses";

    using ClassFilter = std::function<bool(void* context, const CInfoSecClass& secClass)>;
    using ClassComparison = std::function<int(void* context, const CInfoSecClass& first, const CInfoSecClass& second)>;

    // The columns 1, 2, 3; a plain filter offers a class when it answers 1.
    CDlgSelectSecClass(CGlobalInfo* globalInfo, int preselected, VEL_CLASS_CALLBACK plainFilter, void* context);
    // Preselection, context, filter, order and columns from the request,
    // which receives the chosen class on OK and is left alone otherwise.
    CDlgSelectSecClass(CGlobalInfo* globalInfo, SecClassSelectRequest* request);
    CDlgSelectSecClass(const CDlgSelectSecClass&) = delete;
    CDlgSelectSecClass& operator=(const CDlgSelectSecClass&) = delete;
    ~CDlgSelectSecClass() override;

    // After OK: the chosen class (-1 for none) and its code.
    int GetSelected() const { return m_selected; }
    const std::string& GetSelectedCode() const { return m_selectedCode; }
    // ".1.2.3" for the default columns: a dot and the identifier of each
    // column shown after the first.
    const std::string& ListSuffix() const { return m_listSuffix; }
    std::string SettingsKey() const override { return SETTINGS_KEY + m_listSuffix; }
    const std::vector<_COLUMN_PARAM>& Columns() const { return m_columns; }

    // The identifier of the column at that place of the column list; -1
    // beyond it.
    int ColumnIdAt(int position) const override;

    // Filter(text) rebuilds the list for the search text: the classes the
    // filter offers whose shown texts hold the text, letter case not
    // counting. What the search timer runs.

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnOK() override;
    void InitResizing() override;
    std::string GetSettingsDefaultPath() override;

private:
    std::size_t RecordCount() const override { return m_classes.size(); }
    bool Offered(std::size_t index) const override;
    bool Holds(std::size_t index, const std::string& upperSearch) const override;
    bool IsRemembered(std::size_t index) const override { return m_classes[index].m_id == m_selected; }
    void BuildColumns(const int* ids, int count);
    const CInfoSecClassInternal* CellsOf(LONG_PTR datum) const;
    static int CALLBACK CellText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                 tagROWVANE_NUMBER* number);
    static int CALLBACK CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                    const _SORTFIELD* fields);

    int m_selected = -1;
    std::string m_selectedCode;
    // The classes offered, and the same classes as the catalog's cell texts
    // read them (its own record class), place for place.
    std::vector<CInfoSecClass> m_classes;
    std::vector<CInfoSecClassInternal> m_cells;
    void* m_context = nullptr;
    SecClassSelectRequest* m_request = nullptr;
    ClassFilter m_filter;
    ClassComparison m_comparison;
    std::vector<_COLUMN_PARAM> m_columns;
    std::string m_listSuffix;
};

namespace korrin::pickers
{
// The class columns a picker may show, in the order of their identifiers.
const std::vector<_COLUMN_PARAM>& SecClassColumns();

// Neighbour kind 2: the picker preselects the class of the record's code
// and offers what the record's callback offers; on OK with a known class
// the record takes that class's code and its result becomes 1. Answers 1.
int PickClassForNeighbour(Services& plugin, _DATA_CLASS_PARAMS& record);
// Neighbour kind 11: the record's class is first looked up by its code;
// on OK the record holds the chosen class and accepted is 1. Answers 1.
int SelectClassForNeighbour(Services& plugin, SecClassSelectRequest& request);
// The settings editor's class selection (the plug-in's selection dialogs).
bool SelectClassForEditor(Services& plugin, HWND owner, int preselected, int& chosen);
} // namespace korrin::pickers
