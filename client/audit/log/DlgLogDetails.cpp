/*
 * Shows one audit-log entry beside the list: its fields, its parameters and the commands for its
 * blob. FillFieldsByInfo takes the selected row, looks up the action's definition and sends up to
 * two reads, one for the entry that follows and one for the full entry with its blob. The replies
 * come later through SetFollowingEntry and OnFullEntry, which compare identifiers because the
 * selection may have moved on. BuildParameterRows turns definition and entries into rows without
 * touching any window, and RefillParameters puts those rows into the list. An identifier of -1
 * stands for no entry throughout.
 */
#include "DlgLogDetails.h"

#include "CatalogActionDef.h"
#include "CatalogLog.h"
#include "DlgDeallibDifferences.h"
#include "DlgLogBlobView.h"
#include "LogTextIds.h"
#include "PluginAuditor.h"

#include "kit/RowvaneControl.h"

#include "velcore/catalog/CatalogLayout.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/helpers/TarvelException.h"
#include "velcore/plugin/PluginDescriptors.h"
#include "velcore/plugin/PluginTables.h"

#include "Domain/CInfoAuditLogFilter.h"

#include <rowvane.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace Maudit
{
namespace
{
// Under a flag action these four parameters are shown decoded. BuildParameterRows tests them as
// one range, so the numbers must stay adjacent and in this order.
constexpr int PARAM_KIND = 6;
constexpr int PARAM_SUBTYPE = 7;
constexpr int PARAM_FLAGS_LOW = 8;
constexpr int PARAM_FLAGS_HIGH = 9;
// Cell properties of the list: the background colour and the font.
constexpr int PROPERTY_BACKGROUND = 1;
constexpr int PROPERTY_FONT = 128;

struct FlagRow
{
    int parameter;
    int bit;
    unsigned text;
};

// Built on the first call from the AUDIT_KIND rows of the table file. It holds text ids rather
// than texts; AuditorText resolves them at each lookup.
const std::map<int, unsigned>& KindTable()
{
    static const std::map<int, unsigned> table = {
#define AUDIT_KIND(kind, text) {kind, text},
#include "DetailsTables.def"
    };
    return table;
}

// Keyed by kind and subtype together, because the same subtype number may have another text under
// another kind.
const std::map<std::pair<int, int>, unsigned>& SubtypeTable()
{
    static const std::map<std::pair<int, int>, unsigned> table = {
#define AUDIT_SUBTYPE(kind, subtype, text) {{kind, subtype}, text},
#include "DetailsTables.def"
    };
    return table;
}

// A vector, so that the flags are listed in the order of the table file.
const std::vector<FlagRow>& FlagTable()
{
    static const std::vector<FlagRow> table = {
#define AUDIT_FLAG(parameter, bit, text) {parameter, bit, text},
#include "DetailsTables.def"
    };
    return table;
}

// Accepts a text only if the whole of it is a decimal number that fits an int: "12" passes, while
// "", "12x" and "3000000000" fail. On failure out keeps its former value.
bool ParseInt(const std::string& text, int& out)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

// The first character must be a digit, because strtoull would take "-1" and wrap it round to all
// 64 bits set. Text that is empty, malformed or too large counts as no flags; "5" sets bits 0 and
// 2.
std::uint64_t ParseFlags(const std::string& text)
{
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return 0;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return 0;
    return value;
}

// A class's 128 flags: parameter 8 bits 0-63, parameter 9 bits 64-127, only
// the bits the flag tables name.
struct Flags
{
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    // The bit must lie in 0 to 127, as a larger shift is undefined. Bit 70, for example, is bit 6
    // of high.
    bool Bit(int bit) const { return bit < 64 ? ((low >> bit) & 1u) != 0 : ((high >> (bit - 64)) & 1u) != 0; }
    bool operator==(const Flags& other) const { return low == other.low && high == other.high; }
};

// Collects the bits that have a row in the flag table. FlagsOf masks with it, so a bit without a
// name cannot make two entries count as different when no row could show why.
Flags NamedMask()
{
    Flags mask;
    for (const FlagRow& flag : FlagTable())
    {
        if (flag.bit < 64)
            mask.low |= std::uint64_t{1} << flag.bit;
        else
            mask.high |= std::uint64_t{1} << (flag.bit - 64);
    }
    return mask;
}

// Tells a missing parameter (null) from an empty one, which TextOr does not. The pointer leads
// into the entry's own parameters and must not outlive them.
const std::string* ValueOf(const IAuditLogInfo* entry, unsigned index)
{
    if (entry == nullptr)
        return nullptr;
    const auto found = entry->GetParameters().find(index);
    return found != entry->GetParameters().end() ? &found->second : nullptr;
}

std::string TextOr(const IAuditLogInfo* entry, unsigned index)
{
    const std::string* value = ValueOf(entry, index);
    return value != nullptr ? *value : std::string();
}

// Reads a flag parameter only when the action's definition names it; otherwise that half stays 0.
// A null entry has no flags set.
Flags FlagsOf(const CInfoAuditActionDef& definition, const IAuditLogInfo* entry)
{
    Flags flags;
    if (entry == nullptr)
        return flags;
    if (definition.ParameterNames.count(PARAM_FLAGS_LOW) != 0)
        flags.low = ParseFlags(TextOr(entry, PARAM_FLAGS_LOW));
    if (definition.ParameterNames.count(PARAM_FLAGS_HIGH) != 0)
        flags.high = ParseFlags(TextOr(entry, PARAM_FLAGS_HIGH));
    const Flags mask = NamedMask();
    flags.low &= mask.low;
    flags.high &= mask.high;
    return flags;
}

// Only these three kinds show the flags of parameter 9. A missing or unreadable kind counts as
// none of them.
bool HasHighFlags(const IAuditLogInfo* entry)
{
    int kind = 0;
    const std::string* value = ValueOf(entry, PARAM_KIND);
    return value != nullptr && ParseInt(*value, kind) && (kind == 7 || kind == 22 || kind == 25);
}

// Adds one row per named flag of the given parameter, "+" for set and "-" for clear. Without now a
// row has two cells; with it a third cell holds the new state, and a differing row is bold and
// shaded. onlyDiffering has no effect when now is null.
void AddFlagRows(std::vector<DetailsRow>& rows, int parameter, const Flags& old, const Flags* now, bool onlyDiffering)
{
    for (const FlagRow& flag : FlagTable())
    {
        if (flag.parameter != parameter)
            continue;
        DetailsRow row;
        row.cells.push_back("    " + AuditorText(flag.text));
        row.cells.push_back(old.Bit(flag.bit) ? "+" : "-");
        if (now != nullptr)
        {
            const bool differ = old.Bit(flag.bit) != now->Bit(flag.bit);
            if (onlyDiffering && !differ)
                continue;
            row.cells.push_back(now->Bit(flag.bit) ? "+" : "-");
            row.bold = differ;
            row.shaded = differ;
        }
        rows.push_back(std::move(row));
    }
}
} // namespace

// Only for these actions do parameters 6 to 9 get decoded; under any other action they are plain
// rows with their raw text.
bool IsFlagAction(int actionId)
{
    return actionId == 36 || actionId == 107 || actionId == 112 || actionId == 136;
}

// A value that is no number, or a number without a table row, is shown as it came, so nothing
// recorded disappears from the list.
std::string KindText(const std::string& value)
{
    int kind = 0;
    if (!ParseInt(value, kind))
        return value;
    const auto found = KindTable().find(kind);
    return found != KindTable().end() ? AuditorText(found->second) : value;
}

// Subtype 0 gives an empty text. That test comes before the lookup, so a table row for subtype 0
// would never be used. When either value is unreadable or the pair is not in the table, the raw
// value is returned.
std::string SubtypeText(const std::string& kindValue, const std::string& value)
{
    int kind = 0;
    int subtype = 0;
    if (!ParseInt(kindValue, kind) || !ParseInt(value, subtype))
        return value;
    if (subtype == 0)
        return std::string();
    const auto found = SubtypeTable().find({kind, subtype});
    return found != SubtypeTable().end() ? AuditorText(found->second) : value;
}

// Goes through the parameters the definition names, in their index order; a value the entry holds
// under any other index is not shown. With following null each row has the name and one value, and
// onlyDiffering changes nothing; otherwise the rows have old and new values side by side.
std::vector<DetailsRow> BuildParameterRows(const CInfoAuditActionDef& definition, const IAuditLogInfo& entry,
                                           const IAuditLogInfo* following, bool onlyDiffering)
{
    std::vector<DetailsRow> rows;
    const bool flagAction = IsFlagAction(entry.GetActionID());
    const Flags old = flagAction ? FlagsOf(definition, &entry) : Flags{};
    const Flags now = flagAction ? FlagsOf(definition, following) : Flags{};
    for (const auto& [index, name] : definition.ParameterNames)
    {
        const std::string oldValue = TextOr(&entry, index);
        const std::string newValue = TextOr(following, index);
        const bool special = flagAction && index >= PARAM_KIND && index <= PARAM_FLAGS_HIGH;
        // Plain parameters are compared as text. One that is missing reads as empty, so missing
        // and empty count as equal.
        if (!special)
        {
            DetailsRow row;
            row.cells = {name, oldValue};
            if (following != nullptr)
            {
                row.bold = oldValue != newValue;
                if (onlyDiffering && !row.bold)
                    continue;
                row.cells.push_back(newValue);
            }
            rows.push_back(std::move(row));
            continue;
        }
        if (index == PARAM_KIND || index == PARAM_SUBTYPE)
        {
            DetailsRow row;
            const std::string* oldKind = ValueOf(&entry, PARAM_KIND);
            const std::string* newKind = ValueOf(following, PARAM_KIND);
            const bool isKind = index == PARAM_KIND;
            // A subtype can be put into words only with its kind. When two entries are compared
            // and either lacks the kind, raw is set for both, so that the two cells show the same
            // form of value. Kinds ignore raw.
            auto text = [&](const std::string& value, const std::string* kind, bool raw)
            {
                if (isKind)
                    return KindText(value);
                return raw || kind == nullptr ? value : SubtypeText(*kind, value);
            };
            if (following == nullptr)
            {
                row.cells = {name, text(oldValue, oldKind, false)};
            }
            else
            {
                // The recorded values are compared, not the texts shown: two numbers that happen
                // to have the same text still count as a change.
                row.bold = oldValue != newValue;
                if (onlyDiffering && !row.bold)
                    continue;
                const bool raw = oldKind == nullptr || newKind == nullptr;
                row.cells = {name, text(oldValue, oldKind, raw), text(newValue, newKind, raw)};
            }
            rows.push_back(std::move(row));
            continue;
        }
        if (index == PARAM_FLAGS_HIGH)
        {
            // The section appears when either of the compared entries is of a kind with high
            // flags, so a change from or to such a kind still lists them.
            if (following == nullptr ? !HasHighFlags(&entry) : !HasHighFlags(&entry) && !HasHighFlags(following))
                continue;
            if (following != nullptr && onlyDiffering && old.Bit(64) == now.Bit(64))
                continue;
        }
        DetailsRow header;
        header.cells = {name, std::string()};
        if (following != nullptr)
        {
            header.cells.push_back(std::string());
            if (index == PARAM_FLAGS_LOW)
            {
                // Compares all 128 masked flags, not just the 64 that belong to this parameter.
                header.bold = !(old == now);
                if (onlyDiffering && !header.bold)
                    continue;
            }
            else
                header.bold = old.Bit(64) != now.Bit(64);
        }
        rows.push_back(std::move(header));
        AddFlagRows(rows, static_cast<int>(index), old, following != nullptr ? &now : nullptr, onlyDiffering);
    }
    return rows;
}

// ------------------------------------------------------------ the panel

namespace
{
// The list's columns: (parameter, new value), or (parameter, old, new) when
// the action's entries are compared with the following one.
const _COLUMN_PARAM g_twoColumns[] = {{0, static_cast<int>(TEXT_PARAMETER), 200, 3},
                                      {1, static_cast<int>(TEXT_NEW_VALUE), 110, 3}};
const _COLUMN_PARAM g_threeColumns[] = {{0, static_cast<int>(TEXT_PARAMETER), 200, 3},
                                        {1, static_cast<int>(TEXT_OLD_VALUE), 110, 3},
                                        {2, static_cast<int>(TEXT_NEW_VALUE), 110, 3}};

// Returns a reference, so that the first panel can fill the slot the later ones read.
HFONT& SharedBoldFont()
{
    static HFONT font = nullptr;
    return font;
}

} // namespace

// The bold font is made from the text font the lists are drawn with, so that
// a differing row differs in weight only.
HFONT MakeBoldFont(HFONT text)
{
    // Without a text font the system's GUI font is the model.
    if (text == nullptr)
        text = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTA face{};
    if (text == nullptr || GetObjectA(text, sizeof face, &face) == 0)
        return nullptr;
    face.lfWeight = FW_BOLD;
    // A new font object that belongs to the caller; null when Windows cannot make it.
    return CreateFontIndirectA(&face);
}

// The catalog pointer is kept for the Compare command, which asks the catalog for the last library
// opening.
CDlgLogDetails::CDlgLogDetails(CCatalogLog* catalog, IRequestInfo* request, CAuditorPluginInfo* info)
    : Base(catalog, request, IDD, info), m_info(info), m_log(catalog)
{
    // One font for every panel of the process, kept until it ends.
    if (SharedBoldFont() == nullptr)
    {
        // If no font could be made the slot stays null, and the next panel to open tries again.
        ZNT_FONT_SETTINGS* fonts = info != nullptr ? info->GetFontSettings() : nullptr;
        SharedBoldFont() = MakeBoldFont(fonts != nullptr ? fonts->FontTextData() : nullptr);
    }
}

CDlgLogDetails::~CDlgLogDetails() = default;

// May be null; the list then shows differing rows in its ordinary font.
HFONT CDlgLogDetails::BoldFont()
{
    return SharedBoldFont();
}

// The column count is also the length of the table handed over, so only 2 and 3 are possible
// values.
bool CDlgLogDetails::SetUpList(int columns)
{
    korrin::wnd::ResourceHandleScope resources;
    return InitStaticRowvane(m_list, columns == 3 ? g_threeColumns : g_twoColumns, columns,
                             m_info != nullptr ? m_info->GetFontSettings() : nullptr) != 0;
}

// A failure to set up the list is shown, not passed on: the panel still opens with its other
// fields, and the later methods test m_list for null.
int CDlgLogDetails::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    try
    {
        m_list = GetDlgItem(ID_LIST);
        if (m_list == nullptr)
            throw Library::Utils::CTarvelException("Dialogs/DlgLogDetails", 957, nullptr);
        // The styles are kept because RefillParameters may have to destroy this control and make
        // another like it.
        m_listStyle = GetWindowLongA(m_list, GWL_STYLE);
        m_listExStyle = GetWindowLongA(m_list, GWL_EXSTYLE);
        m_columns = 2;
        if (!SetUpList(m_columns))
            throw Library::Utils::CTarvelException("Dialogs/DlgLogDetails", 964, nullptr);
    }
    catch (const Library::Utils::CTarvelException& error)
    {
        if (m_info != nullptr)
            m_info->ProcessPluginError(error.what(), nullptr);
    }
    CheckDlgButton(m_hWnd, ID_ONLY_DIFFERING, BST_CHECKED);
    // The box starts checked but disabled, because a list of two columns compares nothing.
    EnableDlgItem(m_hWnd, ID_ONLY_DIFFERING, FALSE);
    RememberTemplateLayout();
    ClearFields();
    // The dialog font, the labels and everything disabled until an entry.
    return Base::OnInitDialog(wparam, lparam);
}

// Records the panel's height, the list's height and the tops of the controls below the list as the
// template placed them. OnSize works from these, so this must run before the panel is given
// another size.
void CDlgLogDetails::RememberTemplateLayout()
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    m_templateHeight = static_cast<int>(client.bottom);
    m_footTops.clear();
    if (m_list == nullptr || m_templateHeight <= 0)
        return;
    RECT list{};
    GetWindowRect(m_list, &list);
    // Window rectangles come in screen coordinates, while children are placed in the panel's own;
    // the 2 converts both corners.
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&list), 2);
    m_templateListHeight = static_cast<int>(list.bottom - list.top);
    for (const int id : {ID_ONLY_DIFFERING, ID_BLOB_NAME, ID_LOADING, ID_COMPARE, ID_VIEW})
        if (HWND control = GetDlgItem(id))
        {
            RECT at{};
            GetWindowRect(control, &at);
            MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&at), 2);
            m_footTops.emplace_back(id, static_cast<int>(at.top));
        }
    // What the controls need: all of them, the list with room for its
    // captions and a few parameters.
    RECT fewRows{0, 0, 0, kLeastListUnits};
    // Turns dialog units into pixels by the panel's font.
    MapDialogRect(m_hWnd, &fewRows);
    // The template's height with its list cut down to a few rows: a template of 300 with a list of
    // 120 and rows worth 50 gives 300 - 120 + 50 = 230. The minimum keeps a list that is already
    // smaller from raising the result.
    const int least = m_templateHeight - m_templateListHeight + std::min<int>(fewRows.bottom, m_templateListHeight);
    velcore::SetFormLeastHeight(m_hWnd, least);
}

// The list takes up the whole change in height and the controls below it move by the same amount.
// With a template height of 300, a list of 120 and a control at 250, a new height of 360 gives a
// list of 180 and the control at 310. Counting from the template rather than from the current
// place keeps repeated sizing from adding up errors. A height of 0, as on minimising, changes
// nothing here.
int CDlgLogDetails::OnSize(unsigned type, int width, int height)
{
    if (m_hWnd != nullptr && m_templateHeight > 0 && height > 0)
    {
        const int change = height - m_templateHeight;
        if (HWND list = GetDlgItem(ID_LIST))
        {
            RECT at{};
            GetWindowRect(list, &at);
            MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&at), 2);
            // A panel much lower than its template would make the list's height negative, hence
            // the floor of 0.
            SetWindowPos(list, nullptr, 0, 0, at.right - at.left, std::max(0, m_templateListHeight + change),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        for (const auto& [id, top] : m_footTops)
            if (HWND control = GetDlgItem(id))
            {
                RECT at{};
                GetWindowRect(control, &at);
                MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&at), 2);
                SetWindowPos(control, nullptr, at.left, top + change, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
    }
    return Base::OnSize(type, width, height);
}

void CDlgLogDetails::LoadTexts()
{
    const std::pair<int, unsigned> labels[] = {{ID_USER_LABEL, TEXT_COLUMN_USER},
                                               {ID_ADMIN_LABEL, TEXT_COLUMN_ADMIN},
                                               {ID_LOGIN_LABEL, TEXT_DB_LOGIN},
                                               {ID_VIEW, TEXT_VIEW},
                                               {ID_LOADING, TEXT_LOADING},
                                               {ID_COMPARE, TEXT_COMPARE},
                                               {ID_ONLY_DIFFERING, TEXT_ONLY_DIFFERING}};
    for (const auto& [id, text] : labels)
        SetItemText(id, AuditorText(text));
}

int CDlgLogDetails::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == BN_CLICKED)
    {
        // The view needs the full entry, so the click does nothing until OnFullEntry has stored
        // it.
        if (id == ID_VIEW && m_full)
        {
            DlgLogBlobView view(m_info, m_definition.BlobName, m_full.get());
            view.DoModal();
        }
        else if (id == ID_COMPARE)
            CompareDealerLibrary();
        else if (id == ID_ONLY_DIFFERING)
            RefillParameters();
    }
    // The base gets every command, including those handled above.
    return Base::OnCommand(id, control, code);
}

// A null row or the entry already shown changes nothing, so selecting the same row again sends no
// new reads.
void CDlgLogDetails::FillFieldsByInfo(const void* row)
{
    const CInfoAuditLogShort* entry = korrin::edit::AsRecord<CInfoAuditLogShort>(row);
    if (entry == nullptr || entry->GetUniqueKey() == m_record.GetUniqueKey())
        return;
    // A copy, so the panel does not depend on the list's record staying alive. The following and
    // full entries belonged to the former selection and must go with it.
    m_record = *entry;
    m_following.reset();
    m_full.reset();
    m_definition.Clear();
    // A failed lookup leaves an empty definition, whatever it may have written into it: no
    // description, no parameters and no blob.
    if (m_record.GetActionID() != -1 && !FindDefinition(m_record.GetActionID(), m_definition))
        m_definition.Clear();
    // Any value but -1 means that this action's entries are compared with the next one. The rows
    // are first built without that entry and again when SetFollowingEntry receives it.
    if (m_definition.Column27Value != -1)
        SendEventRead(m_record.GetID(), true);
    DataToControls();
}

void CDlgLogDetails::DataToControls()
{
    if (m_hWnd == nullptr)
        return;
    const std::string number =
        m_record.GetID() == -1 ? std::string() : AuditorText(TEXT_COLUMN_ID) + ": " + std::to_string(m_record.GetID());
    SetItemText(ID_NUMBER, number);
    SetItemText(ID_DESCRIPTION, m_definition.Description);
    SetItemText(ID_MESSAGE, NormalizeLineEnds(m_record.GetActionDetails(), true));
    // Identifiers are stored as int but shown unsigned: -2 reads 4294967294, while -1 means none
    // and leaves the field empty.
    auto uid = [](int value) { return value == -1 ? std::string() : std::to_string(static_cast<unsigned>(value)); };
    SetItemText(ID_USER, uid(m_record.GetUserUid()));
    SetItemText(ID_ADMIN, uid(m_record.GetAdminUid()));
    SetItemText(ID_LOGIN, m_record.GetDbUser());
    // Comes before EnableControls, which tests the column count set here.
    RefillParameters();
    RequestFullEntry();
    EnableControls(m_record.GetID() != -1 ? korrin::edit::Untyped(&m_record) : nullptr);
}

void CDlgLogDetails::ClearFields()
{
    if (m_list != nullptr)
        DelLines(m_list, 1, -1);
    // Emptied before the base call, since that refills the controls from these members and would
    // otherwise show the former entry's parameters.
    m_definition.Clear();
    m_following.reset();
    m_full.reset();
    // The template empties the shown entry and fills the controls from it.
    Base::ClearFields();
}

// The base runs first and the check box is set after it, as the box has a condition of its own: it
// is of use only while the list has three columns.
void CDlgLogDetails::EnableControls(const void* row)
{
    Base::EnableControls(row);
    const bool enable = row != nullptr && m_info != nullptr && m_info->Connected() != 0;
    if (m_hWnd != nullptr)
        EnableDlgItem(m_hWnd, ID_ONLY_DIFFERING, enable && m_columns == 3);
}

void CDlgLogDetails::UpdateTitle(const bool&)
{
    char title[512];
    // The first text serves as the format and the log title is its one argument, so each
    // translation needs a single string placeholder. Longer titles are cut at 511 characters.
    std::snprintf(title, sizeof title, AuditorText(TEXT_VIEW_TITLE).c_str(), AuditorText(TEXT_LOG_TITLE).c_str());
    // The program names the panel's frame, as it does for every edit panel.
    if (m_info == nullptr || m_info->GetPluginInfo() == nullptr)
        return;
    const _PL2CLIENT_FUNC program = m_info->GetPluginInfo()->GetPlugin2ClientAPI();
    if (program.CLIENT_SetWindowTitle)
        program.CLIENT_SetWindowTitle(m_hWnd, title);
}

// Without the plug-in object it returns false and leaves out as it was.
bool CDlgLogDetails::FindDefinition(int actionId, CInfoAuditActionDef& out)
{
    CPluginAuditor* plugin = AuditorOf(m_info);
    if (plugin == nullptr)
        return false;
    CCursorWait wait;
    return plugin->GetActionDefCatalog()->GetObjectById(actionId, out);
}

// Only sends the request; the entry arrives later. With byPrevious the id names the entry before
// the wanted one, otherwise the wanted entry itself.
void CDlgLogDetails::SendEventRead(int id, bool byPrevious)
{
    if (m_info == nullptr)
        return;
    const auto language = static_cast<Languages>(LANGIDFROMLCID(GetThreadLocale()));
    CInfoAuditLogByIdFilter filter(language, id, byPrevious);
    m_info->QueryLogEvent(Sender(), filter);
}

// Shows View once the full entry is there, or the loading text until then; with no blob name, or
// an entry that is not permanent, both are hidden. The result is true when the full entry is
// needed but still absent, which RequestFullEntry takes as its cue to send.
bool CDlgLogDetails::UpdateBlobControls()
{
    const bool blob = !m_definition.BlobName.empty() && m_record.IsPermanent();
    const bool full = m_full != nullptr;
    if (m_hWnd != nullptr)
    {
        ShowWindow(GetDlgItem(ID_VIEW), blob && full ? SW_SHOW : SW_HIDE);
        ShowWindow(GetDlgItem(ID_LOADING), blob && !full ? SW_SHOW : SW_HIDE);
        ShowWindow(GetDlgItem(ID_COMPARE),
                   blob && full && m_full->GetAction() == ACTION_DEALLIB_CHANGE ? SW_SHOW : SW_HIDE);
    }
    return blob && !full;
}

void CDlgLogDetails::RequestFullEntry()
{
    SetItemText(ID_BLOB_NAME, m_definition.BlobName);
    // One full read at a time. If the selection moves from entry 10 to 11 while 10 is under way,
    // nothing is sent for 11 yet; the reply for 10 makes OnFullEntry ask for it.
    if (UpdateBlobControls() && !m_requestPending)
    {
        SendEventRead(m_record.GetID(), false);
        m_requestPending = true;
    }
}

void CDlgLogDetails::OnFullEntry(const CInfoAuditLog& record)
{
    if (record.GetID() != m_record.GetID())
    {
        // A late reply for an entry shown before.
        m_requestPending = false;
        RequestFullEntry();
        return;
    }
    m_full = std::make_unique<CInfoAuditLog>(record);
    UpdateBlobControls();
    m_requestPending = false;
}

void CDlgLogDetails::SetFollowingEntry(const CInfoAuditLog& record)
{
    // A reply that follows some other entry belongs to an earlier selection and is dropped.
    if (record.GetPrevEventID() != m_record.GetID())
        return;
    m_following = std::make_unique<CInfoAuditLog>(record);
    RefillParameters();
}

// Rebuilds the whole list from the current definition, entry and following entry. It runs when the
// entry changes, when the following entry arrives and when the check box is clicked.
void CDlgLogDetails::RefillParameters()
{
    // Three columns are set up as soon as the action calls for a comparison; until the following
    // entry arrives the rows fill only two of them.
    const int wanted = m_definition.Column27Value != -1 ? 3 : 2;
    if (m_list != nullptr)
    {
        DelLines(m_list, 1, -1);
        if (wanted != m_columns)
        {
            // The list control takes no columns away: a list of the other
            // width is made in its place, as the template had it.
            RECT place{};
            GetWindowRect(m_list, &place);
            // The new child window is placed in the panel's coordinates, so the old one's screen
            // rectangle is converted before it is destroyed.
            MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
            ::DestroyWindow(m_list);
            m_list = CreateWindowExA(m_listExStyle, ROWVANE_CLASS, "Custom1",
                                     static_cast<DWORD>(m_listStyle) | WS_HSCROLL | WS_VSCROLL, place.left, place.top,
                                     place.right - place.left, place.bottom - place.top, m_hWnd,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_LIST)), nullptr, nullptr);
            if (m_list == nullptr)
                throw Library::Utils::CLastErrorException("CreateWindowEx");
            if (!SetUpList(wanted))
                throw Library::Utils::CTarvelException("Dialogs/DlgLogDetails", 733, nullptr);
        }
    }
    // Set only once a list of that width exists; an exception above leaves the former count in
    // place.
    m_columns = wanted;
    if (m_hWnd != nullptr)
        EnableDlgItem(m_hWnd, ID_ONLY_DIFFERING,
                      m_record.GetID() != -1 && m_columns == 3 && m_info != nullptr && m_info->Connected() != 0);
    if (m_list == nullptr || m_definition.ParameterNames.empty())
        return;
    // Without a panel window there is no box to read, and all rows are shown.
    const bool onlyDiffering = m_hWnd != nullptr && IsDlgButtonChecked(m_hWnd, ID_ONLY_DIFFERING) == BST_CHECKED;
    const IAuditLogInfo* following = m_columns == 3 ? m_following.get() : nullptr;
    HFONT bold = BoldFont();
    for (const DetailsRow& row : BuildParameterRows(m_definition, m_record, following, onlyDiffering))
    {
        const int line = InsLine(m_list, GetNRows(m_list));
        for (std::size_t column = 0; column < row.cells.size(); ++column)
        {
            SetData(m_list, line, static_cast<int>(column), row.cells[column].c_str());
            if (row.bold && bold != nullptr)
                SetProperty(m_list, line, static_cast<int>(column), PROPERTY_FONT, reinterpret_cast<LONG_PTR>(bold));
            // The name column stays unshaded; only the value cells of a differing flag get the
            // grey.
            if (row.shaded && column > 0)
                SetProperty(m_list, line, static_cast<int>(column), PROPERTY_BACKGROUND, RGB(240, 240, 240));
        }
    }
    ScrollIn(m_list, 1);
}

void CDlgLogDetails::CompareDealerLibrary()
{
    // The namespace is needed because the method's own name hides the free function. m_full may
    // still be null here, which that function accepts by doing nothing.
    Maudit::CompareDealerLibrary(m_info, m_hWnd, m_full.get(), m_definition.BlobName,
                                 [this](const FileTime& before) { return m_log->GetDeallibOpen(before); });
}
} // namespace Maudit
