/*
 * Lays a user's own module settings over the global ones and lets them be edited in two list
 * views, modules in one and the selected module's permissions in the other. The constructor merges
 * both sets into m_working and keeps a copy in m_initial, against which the OK button is decided.
 * A module line carries an index into m_rows, whose key leads back to the entry in m_working, so
 * lines and m_rows are rebuilt together. Clicks and buttons change m_working first and the lists
 * are then redrawn from it, while m_refilling marks notifications caused by that redrawing. OnOK
 * drops entries with nothing of the user's own, and Result returns the rest.
 */
#include "common/panels/DlgEditModulePerms.h"

#include "common/panels/DlgMivoModules.h"
#include "kit/RowvaneControl.h"
#include "common/Vocabulary.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
// Side of one state picture in pixels; the frame, cross and tick below are drawn for this size.
constexpr int PICTURE = 13;
constexpr int MODULE_COLUMN_WIDTHS[] = {90, 219, 50};
// How far the list scrolls per line to bring a preselected module in view.
constexpr int LINE_PIXELS = 12;

// A list view keeps the number of the state picture in bits 12 to 15 of the item state: state 2
// becomes 0x2000, and StateOfBits turns it back into 2. The numbers count from 1, and 0 means no
// picture.
UINT StateBits(int state)
{
    return INDEXTOSTATEIMAGEMASK(static_cast<UINT>(state));
}

int StateOfBits(UINT bits)
{
    return static_cast<int>((bits & LVIS_STATEIMAGEMASK) >> 12);
}

// The three state pictures side by side: a grey box for the global setting,
// a box with a red cross for own-disabled, one with a green tick for
// own-enabled. Drawn here so that they match the list's 13-pixel boxes.
HIMAGELIST MakeStatePictures()
{
    constexpr int width = PICTURE * 3;
    // One strip of 39 by 13 pixels, white and opaque to begin with. The image list cuts it into
    // three pictures from left to right, so a picture's place here decides which state shows it.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * PICTURE), 0xFFFFFFFFu);
    // Points outside a picture are dropped, so that a drawing cannot run into its neighbour. The
    // place in the strip is row times 39, plus 13 per picture, plus x: picture 1 at (3, 3) is 117
    // + 13 + 3 = 133.
    auto put = [&](int picture, int x, int y, std::uint32_t colour)
    {
        if (x >= 0 && x < PICTURE && y >= 0 && y < PICTURE)
            pixels[static_cast<std::size_t>(y * width + picture * PICTURE + x)] = colour;
    };
    constexpr std::uint32_t frame = 0xFF808080u;
    for (int picture = 0; picture < 3; ++picture)
        for (int i = 0; i < PICTURE; ++i)
        {
            put(picture, i, 0, frame);
            put(picture, i, PICTURE - 1, frame);
            put(picture, 0, i, frame);
            put(picture, PICTURE - 1, i, frame);
        }
    // Global: the inside greyed.
    for (int y = 2; y < PICTURE - 2; ++y)
        for (int x = 2; x < PICTURE - 2; ++x)
            put(0, x, y, 0xFFC0C0C0u);
    // Own and disabled: a red cross.
    for (int i = 3; i < PICTURE - 3; ++i)
    {
        put(1, i, i, 0xFFD00000u);
        put(1, PICTURE - 1 - i, i, 0xFFD00000u);
        put(1, i + 1, i, 0xFFD00000u);
        put(1, PICTURE - 2 - i, i, 0xFFD00000u);
    }
    // Own and enabled: a green tick.
    const int tick[][2] = {{3, 6}, {4, 7}, {5, 8}, {6, 7}, {7, 6}, {8, 5}, {9, 4}};
    for (const auto& point : tick)
    {
        put(2, point[0], point[1], 0xFF008000u);
        put(2, point[0], point[1] + 1, 0xFF008000u);
    }
    HBITMAP strip = CreateBitmap(width, PICTURE, 1, 32, pixels.data());
    HIMAGELIST list = ImageList_Create(PICTURE, PICTURE, ILC_COLOR32, 3, 0);
    // The image list takes a copy of the bitmap, so the strip is deleted afterwards in either
    // case. The caller owns the returned list, which is null if it could not be created.
    if (list != nullptr && strip != nullptr)
        ImageList_Add(list, strip, nullptr);
    if (strip != nullptr)
        DeleteObject(strip);
    return list;
}

void InsertColumn(HWND list, int index, const std::string& text, int width)
{
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<char*>(text.c_str());
    column.cx = width;
    column.iSubItem = index;
    ListView_InsertColumn(list, index, &column);
}

// The data stays with the line and is how the code finds the record again: an index into m_rows
// for modules, a permission id for permissions.
int InsertLine(HWND list, int line, const std::string& text, LPARAM data)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = line;
    item.pszText = const_cast<char*>(text.c_str());
    item.lParam = data;
    return ListView_InsertItem(list, &item);
}

void SetCell(HWND list, int line, int column, const std::string& text)
{
    ListView_SetItemText(list, line, column, const_cast<char*>(text.c_str()));
}

// Gives -1 when the line cannot be read, so callers looking for a module test for a negative
// value. The first line of the permission list also carries -1, as it stands for the module
// itself.
LPARAM LineData(HWND list, int line)
{
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = line;
    return ListView_GetItem(list, &item) ? item.lParam : -1;
}
} // namespace

CDlgEditModulePerms::CDlgEditModulePerms(CGlobalInfo* globalInfo, const std::string& title,
                                         const CInfoMivoModule* preselected, const Mivo::CInfoUser* user,
                                         const Modules* global, const Modules& own, bool readOnly, CWnd* parent)
    : MivoResizableDialog(IDD, globalInfo, parent), m_user(user), m_preselected(preselected), m_global(global),
      m_title(title), m_readOnly(readOnly)
{
    // The global modules come first and fix which modules are shown; the user's own entries then
    // replace the matching ones. Without a global set the dialog has no modules.
    if (m_global != nullptr)
        for (const CInfoMivoModule& module : *m_global)
            m_working.emplace(KeyOf(module), module);
    // A module of the user's that the global set does not know is dropped.
    for (const CInfoMivoModule& module : own)
    {
        const auto found = m_working.find(KeyOf(module));
        if (found != m_working.end())
            found->second = module;
    }
    // Taken after the merge, so the user's existing settings do not count as changes.
    m_initial = m_working;
}

// The owner decides first: a global setting gets the grey picture whether its value is 1 or 0. For
// the user's own setting 1 is enabled and any other value disabled.
int CDlgEditModulePerms::StateOf(int owner, int value)
{
    if (owner == OWNER_GLOBAL)
        return STATE_GLOBAL;
    return value == 1 ? STATE_OWN_ENABLED : STATE_OWN_DISABLED;
}

// After OnOK this holds just the modules with something of the user's own; before that it also
// holds the purely global ones.
CDlgEditModulePerms::Modules CDlgEditModulePerms::Result() const
{
    Modules result;
    for (const auto& entry : m_working)
        result.insert(entry.second);
    return result;
}

bool CDlgEditModulePerms::IsOkEnabled() const
{
    return !m_readOnly && m_working != m_initial;
}

// The pointer leads into the caller's global set, so that set must outlive the dialog's use of it.
// Null means there is no global set or the module is not in it.
const CInfoMivoModule* CDlgEditModulePerms::GlobalOf(const CInfoMivoModule& module) const
{
    if (m_global == nullptr)
        return nullptr;
    const auto found = m_global->find(module);
    return found == m_global->end() ? nullptr : &*found;
}

// A module that follows the global setting has an empty cell; yes or no appears for the user's own
// setting alone.
std::string CDlgEditModulePerms::AvailableText(const CInfoMivoModule& module) const
{
    if (module.m_userId == OWNER_GLOBAL)
        return {};
    return korrin::Text(module.m_value == 1 ? TEXT_YES : TEXT_NO);
}

// Sets up both lists, fills the modules, then shows the permissions of the selected one. FALSE
// tells Windows to leave the focus where it was set here.
BOOL CDlgEditModulePerms::OnInitDialog()
{
    ::SetWindowTextA(m_hWnd, m_title.c_str());
    HWND modules = Item(IDC_MODULES);
    HWND perms = Item(IDC_PERMS);
    if (modules == nullptr || perms == nullptr)
    {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    InsertColumn(modules, 0, korrin::Text(TEXT_COLUMN_TYPE), MODULE_COLUMN_WIDTHS[0]);
    InsertColumn(modules, 1, korrin::Text(TEXT_COLUMN_NAME), MODULE_COLUMN_WIDTHS[1]);
    InsertColumn(modules, 2, korrin::Text(TEXT_COLUMN_AVAILABLE), MODULE_COLUMN_WIDTHS[2]);
    RECT client{};
    ::GetClientRect(perms, &client);
    InsertColumn(perms, 0, korrin::Text(TEXT_COLUMN_PERMISSION), client.right - client.left - 4);

    const DWORD moduleStyles = ListView_GetExtendedListViewStyle(modules);
    // This has to come before the pictures are set, because the checkbox style installs the list
    // view's own box pictures, which the three-state ones then replace.
    ListView_SetExtendedListViewStyle(perms, moduleStyles | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    // The list owns the pictures from here and frees them with its window.
    ListView_SetImageList(perms, MakeStatePictures(), LVSIL_STATE);
    ListView_SetExtendedListViewStyle(modules, moduleStyles | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    ListView_SetItemState(modules, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetSelectionMark(modules, 0);
    ::SetFocus(modules);

    FillModules();
    MivoResizableDialog::OnInitDialog();
    // FillModules selects a line while m_refilling is set, so the notification handler shows
    // nothing and the permissions must be filled here.
    ShowPerms();
    return FALSE;
}

void CDlgEditModulePerms::InitResizing()
{
    AddAnchor(IDC_PLUGINS_LABEL, TOP_LEFT);
    AddAnchor(IDC_MODULES, TOP_LEFT, BOTTOM_CENTER);
    AddAnchor(IDC_MODULES_ENABLE_ALL, BOTTOM_CENTER);
    AddAnchor(IDC_MODULES_DISABLE_ALL, BOTTOM_CENTER);
    AddAnchor(IDC_MODULES_USE_GLOBAL, BOTTOM_CENTER);
    AddAnchor(IDC_PERMS_LABEL, TOP_CENTER);
    AddAnchor(IDC_PERMS, TOP_CENTER, BOTTOM_RIGHT);
    AddAnchor(IDC_PERMS_ENABLE_ALL, BOTTOM_RIGHT);
    AddAnchor(IDC_PERMS_DISABLE_ALL, BOTTOM_RIGHT);
    AddAnchor(IDC_PERMS_USE_GLOBAL, BOTTOM_RIGHT);
    AddAnchor(IDC_VERTICAL_LINE, TOP_CENTER, BOTTOM_CENTER);
    AddAnchor(IDC_HORIZONTAL_LINE, BOTTOM_LEFT, BOTTOM_RIGHT);
    AddAnchor(IDOK, BOTTOM_RIGHT);
    AddAnchor(IDCANCEL, BOTTOM_RIGHT);
    EnableSaveRestoreList(IDC_MODULES, 3, LIST_TYPE_LISTVIEW);
    EnableSaveRestoreList(IDC_PERMS, 1, LIST_TYPE_LISTVIEW);
    MivoResizableDialog::InitResizing();
}

// Rebuilds the module lines and m_rows from m_working, sorted by description and then by type. The
// selection is kept by line number, or on the first fill taken from the preselected module.
// Callers follow with ShowPerms, since notifications are ignored meanwhile.
void CDlgEditModulePerms::FillModules()
{
    HWND list = Item(IDC_MODULES);
    if (list == nullptr)
        return;
    m_refilling = 1;
    int remembered = -1;
    POINT origin{};
    if (m_preselected == nullptr)
    {
        remembered = ListView_GetSelectionMark(list);
        ListView_GetOrigin(list, &origin);
    }
    ListView_DeleteAllItems(list);
    m_rows.clear();
    std::vector<const CInfoMivoModule*> sorted;
    for (const auto& entry : m_working)
        sorted.push_back(&entry.second);
    // Pointers are sorted, not modules, and they stay valid because m_working does not change
    // while the list is filled.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CInfoMivoModule* a, const CInfoMivoModule* b)
                     {
                         const int order = a->GetDesc().compare(b->GetDesc());
                         return order != 0 ? order < 0 : a->m_moduleType < b->m_moduleType;
                     });
    for (const CInfoMivoModule* module : sorted)
    {
        const int line = static_cast<int>(m_rows.size());
        m_rows.push_back(KeyOf(*module));
        InsertLine(list, line, korrin::modules::ModuleKindName(module->m_moduleType), line);
        SetCell(list, line, 1, module->GetDesc());
        SetCell(list, line, 2, AvailableText(*module));
        if (m_preselected != nullptr && module->GetDesc() == m_preselected->GetDesc() &&
            module->m_moduleType == m_preselected->m_moduleType)
            remembered = line;
    }
    for (int column = 0; column < 3; ++column)
        ListView_SetColumnWidth(list, column, MODULE_COLUMN_WIDTHS[column]);
    // Falls back to the first line when nothing was remembered or the number is out of range.
    const int selected = remembered >= 0 && remembered < static_cast<int>(m_rows.size()) ? remembered : 0;
    ListView_SetItemState(list, selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetSelectionMark(list, selected);
    if (m_preselected != nullptr)
    {
        ListView_Scroll(list, 0, LINE_PIXELS * selected);
        // The preselection counts for the first fill alone. Left set, it would pull the selection
        // back to that module after each later refill.
        m_preselected = nullptr;
    }
    else
        ListView_Scroll(list, origin.x, origin.y);
    m_refilling = 0;
}

int CDlgEditModulePerms::SelectedLine() const
{
    HWND list = ::GetDlgItem(m_hWnd, IDC_MODULES);
    return list ? ListView_GetNextItem(list, -1, LVNI_SELECTED) : -1;
}

// Goes from the line to its data, to the key in m_rows, to the entry in m_working, and gives null
// if any step fails. The pointer may be written through; it lasts until the entry is erased.
CInfoMivoModule* CDlgEditModulePerms::SelectedModule()
{
    const int line = SelectedLine();
    if (line < 0)
        return nullptr;
    const LPARAM row = LineData(Item(IDC_MODULES), line);
    if (row < 0 || row >= static_cast<LPARAM>(m_rows.size()))
        return nullptr;
    const auto found = m_working.find(m_rows[static_cast<std::size_t>(row)]);
    return found == m_working.end() ? nullptr : &found->second;
}

void CDlgEditModulePerms::ShowPerms()
{
    HWND list = Item(IDC_PERMS);
    if (list == nullptr)
        return;
    // Setting the state pictures raises the same notification as a click, and without this mark
    // OnPermStateChanged would record the filling as the user's choices.
    m_refilling = 1;
    ListView_DeleteAllItems(list);
    const CInfoMivoModule* module = SelectedModule();
    if (module != nullptr)
    {
        InsertLine(list, 0, korrin::Text(TEXT_PLUGIN_ENABLED), -1);
        ListView_SetItemState(list, 0, StateBits(StateOf(module->m_userId, module->m_value)), LVIS_STATEIMAGEMASK);
        int line = 1;
        for (const auto& [permId, perm] : module->m_perms)
        {
            InsertLine(list, line, perm.m_desc, permId);
            ListView_SetItemState(list, line, StateBits(StateOf(perm.m_userId, perm.m_value)), LVIS_STATEIMAGEMASK);
            ++line;
        }
        char label[256] = {};
        const std::string format = korrin::Text(TEXT_PERMISSIONS_ON);
        // The description is an argument, never a format.
        const std::string::size_type at = format.find("%s");
        // The first "%s" is replaced by hand, so a percent sign in the description stays plain
        // text. A label text without "%s" is shown unchanged, and the buffer cuts anything beyond
        // 255 characters.
        const std::string text =
            at == std::string::npos ? format : format.substr(0, at) + module->GetDesc() + format.substr(at + 2);
        std::snprintf(label, sizeof label, "%s", text.c_str());
        ::SetDlgItemTextA(m_hWnd, IDC_PERMS_LABEL, label);
    }
    else
        ::SetDlgItemTextA(m_hWnd, IDC_PERMS_LABEL, "");
    m_refilling = 0;
}

// Rewrites one cell, which spares a refill of the module list and so keeps its selection and
// scrolling.
void CDlgEditModulePerms::UpdateAvailable(int line)
{
    HWND list = Item(IDC_MODULES);
    if (list == nullptr || line < 0)
        return;
    const LPARAM row = LineData(list, line);
    if (row < 0 || row >= static_cast<LPARAM>(m_rows.size()))
        return;
    const auto found = m_working.find(m_rows[static_cast<std::size_t>(row)]);
    if (found != m_working.end())
        SetCell(list, line, 2, AvailableText(found->second));
}

// Carries a click on a state box into m_working. Going from own-enabled to global gives the
// setting back to the global owner; any other change makes it the user's own, with value 1 for
// own-enabled and 0 otherwise.
void CDlgEditModulePerms::OnPermStateChanged(int line, int oldState, int newState)
{
    CInfoMivoModule* module = SelectedModule();
    if (module == nullptr)
        return;
    const bool toGlobal = oldState == STATE_OWN_ENABLED && newState == STATE_GLOBAL;
    const CInfoMivoModule* global = GlobalOf(*module);
    if (line == 0)
    {
        if (toGlobal)
        {
            module->m_userId = OWNER_GLOBAL;
            // The value is taken over as well as the owner, so that the entry matches the global
            // one again. If the module is not in the global set, the value stays.
            if (global != nullptr)
                module->m_value = global->m_value;
        }
        else
        {
            module->m_userId = UserId();
            module->m_value = newState == STATE_OWN_ENABLED ? 1 : 0;
        }
        UpdateAvailable(SelectedLine());
    }
    else
    {
        // The line's data is the permission's id; the same id finds the permission in the global
        // module below.
        const int permId = static_cast<int>(LineData(Item(IDC_PERMS), line));
        PLUGIN_PERM* perm = module->FindPerm(permId);
        if (perm == nullptr)
            return;
        if (toGlobal)
        {
            perm->m_userId = OWNER_GLOBAL;
            // A global module without this permission leaves its value as it is.
            if (global != nullptr)
            {
                const auto same = global->m_perms.find(permId);
                if (same != global->m_perms.end())
                    perm->m_value = same->second.m_value;
            }
        }
        else
        {
            perm->m_userId = UserId();
            perm->m_value = newState == STATE_OWN_ENABLED ? 1 : 0;
        }
    }
    if (toGlobal)
        ListView_RedrawItems(Item(IDC_PERMS), line, line);
    EnableControls();
}

// Handles item changes of the two lists and leaves all else to the base class.
int CDlgEditModulePerms::OnNotify(int id, NMHDR* header)
{
    if (header == nullptr || header->code != LVN_ITEMCHANGED)
        return MivoResizableDialog::OnNotify(id, header);
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (header->idFrom == static_cast<UINT_PTR>(IDC_MODULES))
    {
        // An old state of 0 picks the change in which a line gains a state, so moving the
        // selection shows the new module's permissions and skips the notice for the line that lost
        // it.
        if (m_refilling == 0 && change->uOldState == 0)
            ShowPerms();
        return 1;
    }
    if (header->idFrom == static_cast<UINT_PTR>(IDC_PERMS))
    {
        // Changes made by the code itself and changes of the selection are not clicks on a state
        // box.
        if (m_refilling != 0 || ((change->uOldState ^ change->uNewState) & LVIS_SELECTED) != 0)
            return 1;
        const int oldState = StateOfBits(change->uOldState);
        const int newState = StateOfBits(change->uNewState);
        // A new state of 0 means the line has no picture, which is not one of the three settings.
        if ((change->uChanged & LVIF_STATE) != 0 && oldState != newState && newState != 0)
            OnPermStateChanged(change->iItem, oldState, newState);
        return 1;
    }
    return MivoResizableDialog::OnNotify(id, header);
}

// Makes the settings the user's own with one value, for all modules or for the selected module and
// its permissions. Both lists are refilled because the Available column and the state boxes may
// have changed.
void CDlgEditModulePerms::SetAll(bool wholeList, int value)
{
    if (wholeList)
    {
        for (auto& entry : m_working)
            entry.second.SetUserIDAndValue(UserId(), value);
    }
    else if (CInfoMivoModule* module = SelectedModule())
    {
        module->m_userId = UserId();
        module->m_value = value;
        for (auto& entry : module->m_perms)
        {
            entry.second.m_userId = UserId();
            entry.second.m_value = value;
        }
    }
    FillModules();
    ShowPerms();
}

int CDlgEditModulePerms::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code != BN_CLICKED)
        return MivoResizableDialog::OnCommand(id, control, code);
    switch (id)
    {
    case IDC_MODULES_ENABLE_ALL:
        SetAll(true, 1);
        break;
    case IDC_MODULES_DISABLE_ALL:
        SetAll(true, 0);
        break;
    case IDC_MODULES_USE_GLOBAL:
        // Takes back the owner and value of the module itself; its permissions are not touched in
        // this loop. Modules missing from the global set keep their settings.
        for (auto& entry : m_working)
            if (const CInfoMivoModule* global = GlobalOf(entry.second))
            {
                entry.second.m_userId = global->m_userId;
                entry.second.m_value = global->m_value;
            }
        FillModules();
        ShowPerms();
        break;
    case IDC_PERMS_ENABLE_ALL:
        SetAll(false, 1);
        break;
    case IDC_PERMS_DISABLE_ALL:
        SetAll(false, 0);
        break;
    case IDC_PERMS_USE_GLOBAL:
        // Replaces the whole selected module by its global record, permissions included. The
        // module stays in its place, so redrawing its permissions and one cell is enough.
        if (CInfoMivoModule* module = SelectedModule())
            if (const CInfoMivoModule* global = GlobalOf(*module))
            {
                *module = *global;
                ShowPerms();
                UpdateAvailable(SelectedLine());
            }
        break;
    default:
        return MivoResizableDialog::OnCommand(id, control, code);
    }
    // Reached after each handled button, so OK follows the new contents of m_working.
    EnableControls();
    return 1;
}

void CDlgEditModulePerms::EnableControls()
{
    if (m_hWnd != nullptr)
        EnableItem(IDOK, IsOkEnabled() ? 1 : 0);
}

// Reduces m_working to the modules where the module or at least one permission belongs to the
// user. A module set to global with one own permission is kept whole, including its global parts.
void CDlgEditModulePerms::OnOK()
{
    for (auto it = m_working.begin(); it != m_working.end();)
    {
        const CInfoMivoModule& module = it->second;
        bool own = module.m_userId != OWNER_GLOBAL;
        for (const auto& entry : module.m_perms)
            own = own || entry.second.m_userId != OWNER_GLOBAL;
        // Erasing invalidates the iterator to that entry, so the loop goes on from the one erase
        // returns.
        it = own ? std::next(it) : m_working.erase(it);
    }
    MivoResizableDialog::OnOK();
}
