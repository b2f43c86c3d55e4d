/*
 * Shows one class record for editing, decides what may be chosen for it and sends the result to
 * the class catalog. The first half holds rules that touch no window: type, subtype and market
 * lists, cleaning of position codes and the test for changes. The panel in the second half fills
 * its controls from a record, reads them back into a copy of the shown one and saves that copy.
 * Calendar links travel beside the record as a current and a saved set; they are exchanged after
 * the record, and a difference between the sets counts as an edit.
 */
#include "classes/DlgMivoClass.h"

#include "Protocol/RequestVocabulary.h"
#include "velcore/helpers/VlkClasses.h"

#include <algorithm>

namespace korrin::classpanel
{
namespace
{
// The group of a row decides where, and for which language, a type is listed: TypeList puts HEAD
// first, then either RU or OTHER, then TAIL.
enum TypeGroup
{
    HEAD,
    RU,
    OTHER,
    TAIL
};

struct TypeRow
{
    TypeGroup group;
    Entry entry;
};

// The table file is included once for each kind of row, with that kind's macro defined just
// before, so the several arrays here are fed from one place. The order of the rows is the order in
// the combos.
constexpr TypeRow TYPE_ROWS[] = {
#define CLASS_TYPE(group, textId, code) {group, {textId, code}},
#include "classes/ClassPanelTables.def"
};

struct SubtypeRow
{
    int type;
    Entry entry;
};

constexpr SubtypeRow SUBTYPE_ROWS[] = {
#define CLASS_SUBTYPE(type, textId, data) {type, {textId, data}},
#include "classes/ClassPanelTables.def"
};

struct UnknownRow
{
    int type;
    int data;
};

constexpr UnknownRow UNKNOWN_SUBTYPES[] = {
#define CLASS_SUBTYPE_UNKNOWN(type, data) {type, data},
#include "classes/ClassPanelTables.def"
};

// The table names the record's field by a word, turned into a string by the macro. Only its first
// letter counts: S sends the bit to m_specialBehavior, anything else to m_behavior.
constexpr bool IsSpecialField(const char* field)
{
    return field[0] == 'S';
}

constexpr Feature FEATURE_ROWS[] = {
#define CLASS_FEATURE(controlId, textId, field, bit) {controlId, textId, IsSpecialField(#field), bit},
#include "classes/ClassPanelTables.def"
};

// This is evaluated while compiling, so a mismatch with the masks stops the build. Two rows with
// the same bit in the same field merge into one here and are not noticed by the asserts.
constexpr std::int64_t FeatureMask(bool special)
{
    std::int64_t mask = 0;
    for (const Feature& feature : FEATURE_ROWS)
        if (feature.special == special)
            mask |= feature.bit;
    return mask;
}
// The change masks are the union of the check boxes' bits: a box added to
// the table without its bit in the mask would never count as a change.
static_assert(FeatureMask(false) == BEHAVIOR_MASK);
static_assert(FeatureMask(true) == SPECIAL_BEHAVIOR_MASK);

// The result -1 means that the type has no such row, so -1 cannot be used as the data of one.
int UnknownSubtypeOf(int type)
{
    for (const UnknownRow& row : UNKNOWN_SUBTYPES)
        if (row.type == type)
            return row.data;
    return -1;
}

bool HasEntry(const std::vector<Entry>& entries, int data)
{
    return std::any_of(entries.begin(), entries.end(), [data](const Entry& e) { return e.data == data; });
}

// Codes 1 to 32, which include blank, tab and line breaks, and code 127 are trimmed. The cast
// keeps letters above 127 from turning negative, so they compare by their real code and stay.
bool IsPieceEdge(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return (code >= 1 && code <= 32) || code == 127;
}
} // namespace

// The vector is built on the first call and lives until the program ends, so callers may hold the
// reference.
const std::vector<Feature>& Features()
{
    static const std::vector<Feature> features(std::begin(FEATURE_ROWS), std::end(FEATURE_ROWS));
    return features;
}

std::vector<Entry> TypeList(unsigned language, bool vlkVersion2)
{
    const TypeGroup middle = language == RUSSIAN ? RU : OTHER;
    std::vector<Entry> list;
    // Groups are walked in the outer loop, so entries come out by group first and by table order
    // inside each group, wherever the rows of a group stand in the table.
    for (TypeGroup group : {HEAD, middle, TAIL})
        for (const TypeRow& row : TYPE_ROWS)
            if (row.group == group && (row.entry.data != TYPE_VLK_DEALING || vlkVersion2))
                list.push_back(row.entry);
    return list;
}

// A false result makes the panel show the class as unknown while the record keeps its real type.
// Types run from 1 to 30 without 19 and 20; a dealing type also needs version 2 and a recognised
// kind in its special bits, and a service type needs a subtype from the table.
bool IsShownType(int type, int subtype, std::int64_t specialBehavior, bool vlkVersion2)
{
    if (type < 1 || type > 30 || type == 19 || type == 20)
        return false;
    if (type == TYPE_VLK_DEALING)
        return vlkVersion2 && GetVlkClassType(specialBehavior) != VLK_CLASS_NONE;
    if (type == TYPE_MIVO_SERVICE)
        return IsValidSubtype(type, subtype);
    return true;
}

// A type without rows gives an empty list, and IsValidSubtype is then false for any subtype, 0
// included.
std::vector<Entry> Subtypes(int type)
{
    std::vector<Entry> list;
    for (const SubtypeRow& row : SUBTYPE_ROWS)
        if (row.type == type)
            list.push_back(row.entry);
    return list;
}

bool IsValidSubtype(int type, int subtype)
{
    return HasEntry(Subtypes(type), subtype);
}

// A type without an unknown row just selects s, if it is listed. A type with one selects the
// subtype of the requested record, provided s is valid, the types match and that subtype is not
// the unknown code. Otherwise an unknown entry is added at the end and selected, for example when
// the user switches to such a type from another one.
SubtypeList FillSubtypes(int t, int s, int requestType, int requestSubtype)
{
    SubtypeList list;
    list.entries = Subtypes(t);
    const auto selectIfThere = [&list](int data)
    {
        // A subtype of 0 is never selected, even if the table lists it; selected then keeps its
        // initial value.
        if (data != 0 && HasEntry(list.entries, data))
            list.selected = data;
    };
    const int unknown = UnknownSubtypeOf(t);
    if (unknown == -1)
    {
        selectIfThere(s);
        return list;
    }
    if (IsValidSubtype(t, s) && requestType == t && requestSubtype != unknown)
    {
        selectIfThere(requestSubtype);
        return list;
    }
    list.entries.push_back({TEXT_UNKNOWN, unknown});
    list.selected = unknown;
    return list;
}

// A missing selection counts as 0. With type 5, nothing selected and 0 not in its table, a loaded
// subtype of 3 is saved again as 3; with type 7 in the same state the result is 0. Types 5, 6 and
// the service type thus keep a subtype that the panel could not show.
int SavedSubtype(int type, int selectedSubtype, int loadedSubtype)
{
    const int s = selectedSubtype < 0 ? 0 : selectedSubtype;
    if (IsValidSubtype(type, s))
        return s;
    return type == 5 || type == 6 || type == TYPE_MIVO_SERVICE ? loadedSubtype : 0;
}

// GetInfoFromFields and EnableControls both ask this, so the types that hide the amount box are
// also the ones whose bit is cleared on reading.
bool KeepsAmountInCurrency(int type)
{
    return type == 7 || type == 22 || type == 25;
}

// Splits at '|', trims each piece, drops empty ones and joins the rest. " AB ||C D| " becomes
// "AB|C D", and "C D" is reported because of the blank inside it. A reported piece stays in the
// result, so the user can see and correct it; with a null list the text is only cleaned.
std::string CleanPositionCode(const std::string& text, unsigned pieceLimit, std::vector<std::string>* wrong)
{
    std::string cleaned;
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t end = text.find('|', start);
        if (end == std::string::npos)
            end = text.size();
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && IsPieceEdge(text[first]))
            ++first;
        while (last > first && IsPieceEdge(text[last - 1]))
            --last;
        if (last > first)
        {
            const std::string piece = text.substr(first, last - first);
            if (!cleaned.empty())
                cleaned += '|';
            cleaned += piece;
            if (wrong != nullptr && (piece.find(' ') != std::string::npos || piece.size() > pieceLimit))
                wrong->push_back(piece);
        }
        start = end + 1;
    }
    return cleaned;
}

// A market is dropped as soon as one of its classes is of a kind that cannot stand beside the
// wanted type. If a market holds one ordinary class, it is kept for ordinary types but removed for
// dealing and for instructions. A market without classes always stays. The work is done on a copy,
// so the caller's list is untouched.
std::vector<CInfoMarket> MarketsForType(const std::vector<CInfoMarket>& markets,
                                        const std::vector<CInfoSecClass>& enabledClasses, int type)
{
    std::vector<CInfoMarket> left = markets;
    for (const CInfoSecClass& secClass : enabledClasses)
    {
        const bool dealing = IsVlkClass(secClass.m_type, secClass.m_specialBehavior);
        bool goes = false;
        if (type == TYPE_VLK_DEALING)
            goes = !dealing;
        else if (type == TYPE_INSTRUCTIONS)
            goes = secClass.m_type != TYPE_INSTRUCTIONS;
        else
            goes = dealing || secClass.m_type == TYPE_INSTRUCTIONS;
        if (goes)
            std::erase_if(left, [&secClass](const CInfoMarket& m) { return m.m_id == secClass.m_marketId; });
    }
    return left;
}

bool IsClassChanged(const CInfoSecClassInternal& fields, const CInfoSecClassInternal& shown, bool linksDiffer,
                    bool copySourceChosen, bool vlkVersion2)
{
    const bool fieldsShown = IsShownType(fields.m_type, fields.m_subType, fields.m_specialBehavior, vlkVersion2);
    const bool shownShown = IsShownType(shown.m_type, shown.m_subType, shown.m_specialBehavior, vlkVersion2);
    if (!fields.isStringsEqual(shown) || copySourceChosen || linksDiffer)
        return true;
    // Two different types that are both not shown look the same on the panel, as unknown, and are
    // therefore no change. If at least one of them is shown, the user can see the difference and
    // it counts.
    if (fields.m_type != shown.m_type && (fieldsShown || shownShown))
        return true;
    if (fields.m_flags != shown.m_flags || fields.m_subType != shown.m_subType)
        return true;
    // Exclusive or leaves just the bits that differ: 6 against 4 gives 2, which counts if the mask
    // holds bit 2. The mask is needed because the fields are rebuilt from the check boxes, so a
    // bit without a box would otherwise differ without an edit.
    if (((fields.m_behavior ^ shown.m_behavior) & BEHAVIOR_MASK) != 0)
        return true;
    // For a dealing class the kind is compared as well, since it is chosen in a combo of its own
    // and not by the boxes that the mask covers.
    if (fieldsShown && fields.m_type == TYPE_VLK_DEALING &&
        GetVlkClassType(fields.m_specialBehavior) != GetVlkClassType(shown.m_specialBehavior))
        return true;
    return ((fields.m_specialBehavior ^ shown.m_specialBehavior) & SPECIAL_BEHAVIOR_MASK) != 0;
}

// With the format "%s: %s", the label "Code" and the pieces "A B" and "CD" the result is "Code: A
// B, CD". A format with fewer places leaves the remaining arguments out.
std::string PositionCodeMessage(const std::string& format, const std::string& label,
                                const std::vector<std::string>& wrong)
{
    std::string pieces;
    for (const std::string& piece : wrong)
        pieces += (pieces.empty() ? "" : ", ") + piece;
    // Both arguments are outside text: they are put in place, never read as
    // a format.
    std::string message = format;
    std::size_t at = 0;
    for (const std::string* argument : std::initializer_list<const std::string*>{&label, &pieces})
    {
        at = message.find("%s", at);
        if (at == std::string::npos)
            break;
        message.replace(at, 2, *argument);
        // The search goes on behind the inserted text, so a "%s" inside the label is not mistaken
        // for the place of the pieces.
        at += argument->size();
    }
    return message;
}
} // namespace korrin::classpanel

// ===================================================================== panel

#include "common/catalogs/CatalogMivoClass.h"
#include "classes/ClassLinksExchange.h"
#include "classes/DlgSelectSecClass.h"
#include "common/CheckedRequest.h"
#include "common/panels/DlgTagEditor.h"
#include "common/Vocabulary.h"
#include "kit/Link.h"
#include "kit/ReferenceCatalog.h"
#include "kit/Services.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/plugin/PluginZNT.h"
#include "velcore/rights/MyRolePerms.h"

#include <stdexcept>

using namespace korrin::classpanel;

// IsInsertMode and SaveLinks recognise a class not stored yet by NEW_CLASS_ID. The build stops if
// this drifts from the empty row's identifier.
static_assert(NEW_CLASS_ID == korrin::EMPTY_ROW_ID);

namespace
{
constexpr int TEXT_BUFFER = 1024;
// These values are stored in the tabs' lParam, but TAB_FEATURES is also used as an index when the
// first tab is selected, so that tab has to stay first.
constexpr int TAB_FEATURES = 0;
constexpr int TAB_CALENDARS = 1;
constexpr std::int64_t AMOUNT_IN_CURRENCY_BIT = 0x1;

struct LabelRow
{
    int controlId;
    unsigned textId;
};
using Ids = DlgMivoClassIds;
constexpr LabelRow MAIN_LABELS[] = {
    {Ids::IDC_CODE_LABEL, 30000}, {Ids::IDC_MARKET_LABEL, 30001},  {Ids::IDC_INFO_LABEL, 30002},
    {Ids::IDC_RUS_LABEL, 30003},  {Ids::IDC_ENG_LABEL, 30004},     {Ids::IDC_CURTAG_LABEL, 30005},
    {Ids::IDC_TYPE_LABEL, 30006}, {Ids::IDC_SUBTYPE_LABEL, 30007}, {Ids::IDC_DEALING_LABEL, 30008}};
constexpr LabelRow FOOTER_LABELS[] = {{Ids::IDC_DISABLED, 30031},
                                      {Ids::IDC_COPY_LABEL, 30032},
                                      {Ids::IDC_COPY, 30033},
                                      {korrin::edit::IDC_SAVE, 50188},
                                      {korrin::edit::IDC_CANCEL, 50189}};

std::string Text(unsigned id)
{
    return korrin::edit::Text(id);
}

// The plug-in base of the panel's global info: its registered requests and
// its error check of the synchronous replies.
CPluginZNT* PluginOf(CGlobalInfo* globalInfo)
{
    // The result is null without global info or when its plug-in is of another class.
    // IsRightsCopyPending then answers that nothing is pending.
    return globalInfo != nullptr ? dynamic_cast<CPluginZNT*>(globalInfo->GetPluginInfo()) : nullptr;
}

// A class code takes no blank of any kind.
int CALLBACK AcceptClassCode(const char* text, int, int maxLength, int, long, char*)
{
    // A null or empty text is accepted, because the field may be empty while the user types.
    // CheckInputFields is what refuses an empty code on saving.
    const std::string code = text != nullptr ? text : "";
    return code.size() <= static_cast<std::size_t>(maxLength) && code.find_first_of(" \t\r\n") == std::string::npos;
}

struct PickContext
{
    int shownId;
    bool insert;
};

// The result 1 keeps a class in the picker's list and 0 leaves it out, so a stored class cannot be
// its own copy source. A new class has nothing to exclude. The context lives on the stack of
// PickCopySource, which is enough because the picker is modal.
int WINAPI PassOtherClasses(void* context, const CInfoSecClass* secClass)
{
    const auto* pick = static_cast<const PickContext*>(context);
    return pick->insert || secClass == nullptr || secClass->m_id != pick->shownId ? 1 : 0;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}
} // namespace

// ------------------------------------------------------------------- parts

CDlgMivoClassFeatures::CDlgMivoClassFeatures(CDlgMivoClass* panel, CGlobalInfo* globalInfo)
    : CPanelSection(panel, IDD, globalInfo, false)
{
}

int CDlgMivoClassFeatures::OnInitDialog(WPARAM, LPARAM)
{
    for (const Feature& feature : korrin::classpanel::Features())
        SetDlgItemTextA(feature.controlId, Text(feature.textId));
    SetDlgItemTextA(IDC_SPECIAL_GROUP, Text(TEXT_SPECIAL_GROUP));
    return 1;
}

void CDlgMivoClassFeatures::Show(const CInfoSecClassInternal& record)
{
    for (const Feature& feature : korrin::classpanel::Features())
    {
        const std::int64_t value = feature.special ? record.m_specialBehavior : record.m_behavior;
        CheckDlgButton(m_hWnd, feature.controlId, (value & feature.bit) != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CDlgMivoClassFeatures::Read(CInfoSecClassInternal& record) const
{
    // Only m_behavior is emptied here. GetInfoFromFields empties m_specialBehavior before the
    // call; a caller that does not do so keeps the special bits that have no box.
    record.m_behavior = 0;
    for (const Feature& feature : korrin::classpanel::Features())
    {
        std::int64_t& value = feature.special ? record.m_specialBehavior : record.m_behavior;
        if (IsDlgButtonChecked(m_hWnd, feature.controlId) == BST_CHECKED)
            value |= feature.bit;
        else
            value &= ~feature.bit;
    }
}

CDlgMivoClassFooter::CDlgMivoClassFooter(CDlgMivoClass* panel, CGlobalInfo* globalInfo)
    : CPanelSection(panel, IDD, globalInfo, false)
{
}

int CDlgMivoClassFooter::OnInitDialog(WPARAM, LPARAM)
{
    for (const LabelRow& row : FOOTER_LABELS)
        SetDlgItemTextA(row.controlId, Text(row.textId));
    return 1;
}

// ------------------------------------------------------------------- panel

CDlgMivoClass::CDlgMivoClass(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : CDlgCatalog(catalog, request, IDD, globalInfo), m_features(this, globalInfo), m_footer(this, globalInfo)
{
    // The version is asked once, when the panel is built. It decides the type list, the dealing
    // row and the layout, so a later change would not reach an open panel.
    if (korrin::Services* plugin = korrin::ServicesOf(globalInfo))
        m_vlkVersion2 = plugin->IsVlkVersion2();
}

CDlgMivoClass::~CDlgMivoClass()
{
    // The parts are members: the window goes while they and the panel are
    // still whole, so that its last messages reach live objects.
    if (m_hWnd != nullptr && IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

// The catalog type is compared before the cast, since a request for another catalog carries data
// of another type. Null means that no class is shown, and callers must expect it.
const CInfoSecClassInternal* CDlgMivoClass::ShownClass() const
{
    if (m_request == nullptr || m_request->GetCatalogType() != CCatalogMivoClass::CATALOG_TYPE)
        return nullptr;
    return static_cast<const CInfoSecClassInternal*>(m_request->GetData());
}

CCatalogMivoClass* CDlgMivoClass::ClassCatalog() const
{
    return dynamic_cast<CCatalogMivoClass*>(m_catalog);
}

bool CDlgMivoClass::IsRightsCopyPending() const
{
    CPluginZNT* plugin = PluginOf(m_globalInfo);
    return plugin != nullptr && plugin->FindRegisteredAlert(CCatalogMivoClass::RIGHTS_COPY_REQUEST) != nullptr;
}

// The panel is searched before its two parts and the first hit wins, so control ids must be unique
// across the three windows. Before a part has been created its controls are simply not found.
HWND CDlgMivoClass::Item(int id) const
{
    for (HWND dialog : {m_hWnd, m_features.GetHwnd(), m_footer.GetHwnd()})
        if (dialog != nullptr)
            if (HWND control = ::GetDlgItem(dialog, id))
                return control;
    return nullptr;
}

std::string CDlgMivoClass::ItemText(int id) const
{
    return korrin::edit::WindowText(Item(id));
}

// The fallback stands for "nothing selected" and should differ from the data of the entries where
// that matters. RefreshMarkets passes -2 because -1 is already the data of its blank row.
int CDlgMivoClass::SelectedData(int id, int fallback) const
{
    HWND combo = Item(id);
    const LRESULT index = combo != nullptr ? SendMessageA(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (index == CB_ERR)
        return fallback;
    return static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void CDlgMivoClass::SelectData(int id, int data)
{
    HWND combo = Item(id);
    if (combo == nullptr)
        return;
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    LRESULT found = CB_ERR;
    for (LRESULT i = 0; i < count && found == CB_ERR; ++i)
        if (static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == data)
            found = i;
    // Without a match found is still CB_ERR, which is -1, and that clears the selection.
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

// A text id of 0 gives a blank line. The combo does not send a selection change for a selection
// set from code, so the branches of OnCommand do not run because of this.
void CDlgMivoClass::FillCombo(int id, const std::vector<Entry>& entries, int selected)
{
    HWND combo = Item(id);
    if (combo == nullptr)
        return;
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const Entry& entry : entries)
    {
        const std::string text = entry.textId != 0 ? Text(entry.textId) : std::string();
        const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(entry.data));
    }
    SelectData(id, selected);
}

void CDlgMivoClass::EnableItemAny(int id, bool enable)
{
    if (HWND control = Item(id))
        EnableWindow(control, enable ? TRUE : FALSE);
}

// ------------------------------------------------------------------ opening

int CDlgMivoClass::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    if (korrin::Services* plugin = korrin::ServicesOf(m_globalInfo))
        plugin->GetMarketsCatalog(&m_markets, nullptr);
    for (const LabelRow& row : MAIN_LABELS)
        SetDlgItemTextA(row.controlId, Text(row.textId));
    SendDlgItemMessageA(IDC_INFO, EM_LIMITTEXT, 128, 0);
    SendDlgItemMessageA(IDC_INFO_ENG, EM_LIMITTEXT, 128, 0);
    SendDlgItemMessageA(IDC_CURTAG, EM_LIMITTEXT, 2048, 0);
    SendDlgItemMessageA(IDC_CODE, EM_LIMITTEXT, CODE_LIMIT, 0);
    FillTypes();

    RECT client{};
    GetClientRect(m_hWnd, &client);
    HWND tabs = ::GetDlgItem(m_hWnd, IDC_TABS);
    if (!m_vlkVersion2)
    {
        // Without customer dealing its row goes and what is below moves up.
        RECT dealing{}, subtype{}, tabRect{};
        GetWindowRect(::GetDlgItem(m_hWnd, IDC_DEALING), &dealing);
        GetWindowRect(::GetDlgItem(m_hWnd, IDC_SUBTYPE), &subtype);
        // The distance is one row of the form, measured between the lower edges. If the dealing
        // combo ends at 220 and the subtype combo at 196, the tabs and the lower edge both move up
        // by 24.
        const int distance = dealing.bottom - subtype.bottom;
        ShowWindow(::GetDlgItem(m_hWnd, IDC_DEALING_LABEL), SW_HIDE);
        ShowWindow(::GetDlgItem(m_hWnd, IDC_DEALING), SW_HIDE);
        if (tabs != nullptr)
        {
            GetWindowRect(tabs, &tabRect);
            // GetWindowRect answers in screen coordinates, while a child window is placed in the
            // client coordinates of its parent.
            POINT topLeft{tabRect.left, tabRect.top};
            ScreenToClient(m_hWnd, &topLeft);
            SetWindowPos(tabs, nullptr, topLeft.x, topLeft.y - distance, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        client.bottom -= distance;
    }
    const RECT area = client;

    if (tabs != nullptr)
    {
        SendMessageA(tabs, TCM_DELETEALLITEMS, 0, 0);
        SendMessageA(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(120, 20));
    }
    // The rectangle stays empty if the part cannot be created. Its height then counts as 0 and the
    // footer moves up directly under the main form.
    RECT featuresRect{};
    if (HWND part = m_features.CreateDlg(m_hWnd, 0))
    {
        SetWindowPos(part, nullptr, 10, area.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        GetClientRect(part, &featuresRect);
    }
    const struct
    {
        int id;
        unsigned textId;
    } tabRows[] = {{TAB_FEATURES, TEXT_FEATURES_TAB}, {TAB_CALENDARS, TEXT_CALENDARS_TAB}};
    for (const auto& row : tabRows)
    {
        if (tabs == nullptr)
            break;
        // The tab item takes a pointer to writable text, hence the local copy. The control keeps
        // its own copy of it on insertion.
        std::string text = Text(row.textId);
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = text.data();
        item.lParam = row.id;
        const LRESULT count = SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0);
        SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&item));
    }

    RECT footerRect{};
    if (HWND footer = m_footer.CreateDlg(m_hWnd, 1))
    {
        // The footer is placed under the features part, so that part has to be created and
        // measured first. The panel's own height is then the sum of the three.
        SetWindowPos(footer, nullptr, 0, Height(area) + Height(featuresRect), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        GetClientRect(footer, &footerRect);
    }
    SetWindowPos(m_hWnd, nullptr, 0, 0, area.right - area.left,
                 Height(area) + Height(footerRect) + Height(featuresRect), SWP_NOMOVE | SWP_NOZORDER);
    if (tabs != nullptr)
        SendMessageA(tabs, TCM_SETCURSEL, TAB_FEATURES, 0);
    // Selecting a tab from code sends no notification, so the part is shown explicitly.
    ShowPart(TAB_FEATURES, true);

    CDlgCatalog::OnInitDialog(wparam, lparam);
    // Nothing is shown yet, and a null row switches the input fields off or makes them read-only.
    EnableControls(static_cast<const void*>(nullptr));
    return 1;
}

void CDlgMivoClass::FillTypes()
{
    // The low word of a locale is its full language identifier, sublanguage included, and TypeList
    // compares it whole.
    const unsigned language = static_cast<unsigned>(GetThreadLocale() & 0xFFFF);
    FillCombo(IDC_TYPE, TypeList(language, m_vlkVersion2), -1);
}

void CDlgMivoClass::ShowPart(int tab, bool show)
{
    // The calendar links part has no window of its own in this panel yet:
    // its tab shows nothing.
    if (tab == TAB_FEATURES && m_features.GetHwnd() != nullptr)
        ShowWindow(m_features.GetHwnd(), show ? SW_SHOW : SW_HIDE);
}

int CDlgMivoClass::OnNotify(int id, NMHDR* header)
{
    if (id == IDC_TABS && header != nullptr && (header->code == TCN_SELCHANGING || header->code == TCN_SELCHANGE))
    {
        HWND tabs = Item(IDC_TABS);
        const LRESULT index = SendMessageA(tabs, TCM_GETCURSEL, 0, 0);
        TCITEMA item{};
        item.mask = TCIF_PARAM;
        // The changing notice arrives while the old tab is still selected and the change notice
        // once the new one is. The same lookup therefore first hides the old part and then shows
        // the new one.
        if (index >= 0 && SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
            ShowPart(static_cast<int>(item.lParam), header->code == TCN_SELCHANGE);
        return 0;
    }
    return CDlgCatalog::OnNotify(id, header);
}

// ----------------------------------------------------------------- showing

void CDlgMivoClass::FillSubtypes(int type, int subtype)
{
    const CInfoSecClassInternal* shown = ShownClass();
    // Without a shown class the requested type is -1. That matches no type, so a type with an
    // unknown row gets its unknown entry.
    const SubtypeList list =
        korrin::classpanel::FillSubtypes(type, subtype, shown ? shown->m_type : -1, shown ? shown->m_subType : 0);
    FillCombo(IDC_SUBTYPE, list.entries, list.selected);
}

void CDlgMivoClass::FillDealingTypes(const CInfoSecClassInternal* record)
{
    std::vector<Entry> entries;
    if (m_vlkVersion2)
    {
#define DEALING_TYPE(textId, code) entries.push_back({textId, code});
#include "classes/ClassPanelTables.def"
    }
    const int wanted = record != nullptr ? static_cast<int>(GetVlkClassType(record->m_specialBehavior)) : -1;
    FillCombo(IDC_DEALING, entries, wanted);
    // If the record's kind is not in the list, or there is no record, the first kind is taken, so
    // a filled combo is never left without a selection.
    if (!entries.empty() && SelectedData(IDC_DEALING, -1) == -1)
        SendMessageA(Item(IDC_DEALING), CB_SETCURSEL, 0, 0);
}

void CDlgMivoClass::FillFieldsByInfo(const void* row)
{
    const auto* record = static_cast<const CInfoSecClassInternal*>(row);
    SetWindowTextA(Item(IDC_CODE), record ? record->m_code.c_str() : "");
    SetWindowTextA(Item(IDC_INFO), record ? record->m_info.c_str() : "");
    SetWindowTextA(Item(IDC_INFO_ENG), record ? record->m_infoEng.c_str() : "");
    SetWindowTextA(Item(IDC_CURTAG), record ? record->m_curTag.c_str() : "");
    if (record == nullptr)
    {
        SendMessageA(Item(IDC_TYPE), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        CheckDlgButton(m_footer.GetHwnd(), IDC_DISABLED, BST_UNCHECKED);
    }
    else
    {
        // The flags have no control on the panel. They are kept here and GetInfoFromFields writes
        // them back; the loaded subtype serves SavedSubtype in the same way.
        m_loadedFlags = record->m_flags;
        m_loadedSubtype = record->m_subType;
        const int shownType = IsShownType(record->m_type, record->m_subType, record->m_specialBehavior, m_vlkVersion2)
                                  ? record->m_type
                                  : 0;
        // "Unknown" is offered only while it is what the class shows.
        HWND types = Item(IDC_TYPE);
        const LRESULT count = SendMessageA(types, CB_GETCOUNT, 0, 0);
        LRESULT unknown = CB_ERR;
        for (LRESULT i = 0; i < count && unknown == CB_ERR; ++i)
            if (SendMessageA(types, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == TYPE_UNKNOWN)
                unknown = i;
        if (unknown == CB_ERR && shownType == TYPE_UNKNOWN)
        {
            const std::string text = Text(TEXT_UNKNOWN);
            const LRESULT index = SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            SendMessageA(types, CB_SETITEMDATA, static_cast<WPARAM>(index), TYPE_UNKNOWN);
        }
        else if (unknown != CB_ERR && shownType != TYPE_UNKNOWN)
            SendMessageA(types, CB_DELETESTRING, static_cast<WPARAM>(unknown), 0);
        // The type is selected only after the unknown entry has been added or removed, since
        // otherwise an unknown type would find nothing to select.
        SelectData(IDC_TYPE, shownType);
        FillSubtypes(shownType, record->m_subType);
        if (IsVlkClass(record->m_type, record->m_specialBehavior))
            FillDealingTypes(record);
        else
            FillCombo(IDC_DEALING, {}, -1);
        CheckDlgButton(m_footer.GetHwnd(), IDC_DISABLED, record->m_disabled == "y" ? BST_CHECKED : BST_UNCHECKED);
    }
    CheckDlgButton(m_footer.GetHwnd(), IDC_COPY, BST_UNCHECKED);
    // A copy source belongs to one edit, so filling the fields again drops it.
    SetCopySource(-1);
    // This has to follow the selection of the type, because the markets on offer depend on it.
    RefreshMarkets();
    if (record != nullptr)
        m_features.Show(*record);
    // The links are requested only when another class comes up. Filling the fields again for the
    // same class thus keeps link edits that are not saved yet. After a request both sets are
    // equal, which means unchanged.
    if (record != nullptr && record->m_id != m_linksClassId)
    {
        if (CCatalogMivoClass* catalog = ClassCatalog())
            catalog->RequestClassLinks(m_currentLinks, record->m_id);
        m_savedLinks = m_currentLinks;
        m_linksClassId = record->m_id;
    }
}

void CDlgMivoClass::RefreshMarkets()
{
    // The blank row with data -1 stands for "no market". It is the sole entry when no class is
    // shown.
    FillCombo(IDC_MARKET, {{0, -1}}, -1);
    HWND combo = Item(IDC_MARKET);
    if (combo == nullptr)
        return;
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    const CInfoSecClassInternal* record = ShownClass();
    if (record == nullptr)
        return;
    CCatalogMivoClass* catalog = ClassCatalog();
    std::vector<CInfoSecClass> classes;
    if (catalog != nullptr)
        catalog->GetClasses(&classes);
    if (korrin::Services* plugin = korrin::ServicesOf(m_globalInfo))
        plugin->GetMarketsCatalog(&m_markets, nullptr);
    // A catalog without any class offers every market: otherwise the first
    // class could never be given one.
    for (const CInfoMarket& market : MarketsForType(m_markets, classes, SelectedData(IDC_TYPE, 1)))
    {
        const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(market.m_name.c_str()));
        SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(market.m_id));
    }
    SelectData(IDC_MARKET, record->m_marketId);
    // The class's market may have been filtered out for the chosen type. The first row is selected
    // then, instead of leaving the combo without a selection.
    if (SelectedData(IDC_MARKET, -2) == -2)
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

// ----------------------------------------------------------------- reading

void CDlgMivoClass::GetInfoFromFields(void* row)
{
    auto* record = static_cast<CInfoSecClassInternal*>(row);
    if (record == nullptr)
        return;
    // The shown type and subtype are taken over first. If the combo stands on unknown they are not
    // replaced below, so a class the panel cannot show keeps its real type when saved.
    if (const CInfoSecClassInternal* shown = ShownClass())
    {
        record->m_type = shown->m_type;
        record->m_subType = shown->m_subType;
    }
    // This has to come before m_features.Read, which sets and clears single bits of this field but
    // never empties it.
    record->m_specialBehavior = 0;
    record->m_code = ItemText(IDC_CODE);
    record->m_info = ItemText(IDC_INFO);
    record->m_infoEng = ItemText(IDC_INFO_ENG);
    record->m_curTag = ItemText(IDC_CURTAG);
    record->m_flags = m_loadedFlags;
    m_features.Read(*record);
    const int type = SelectedData(IDC_TYPE, 1);
    // The box may still be ticked from an earlier type although it is hidden now, so its bit is
    // removed for types that do not use it.
    if (!KeepsAmountInCurrency(type))
        record->m_specialBehavior &= ~AMOUNT_IN_CURRENCY_BIT;
    if (type != TYPE_UNKNOWN)
    {
        record->m_type = type;
        record->m_subType = SavedSubtype(type, SelectedData(IDC_SUBTYPE, -1), m_loadedSubtype);
    }
    if (m_vlkVersion2 && record->m_type == TYPE_VLK_DEALING)
    {
        const int dealing = SelectedData(IDC_DEALING, 0);
        // The flag of the chosen kind replaces the whole field, so for a dealing class the special
        // bits read from the boxes are dropped. The order matters: reading the boxes afterwards
        // would add them again.
        record->m_specialBehavior = static_cast<std::int64_t>(GetVlkClassFlag(static_cast<VLK_CLASSES_TYPES>(dealing)));
    }
    // The market starts as none and is filled in only when the chosen identifier is in m_markets,
    // so identifier and name always come from the same entry.
    record->m_marketId = -1;
    record->m_marketName.clear();
    record->m_disabled = IsDlgButtonChecked(m_footer.GetHwnd(), IDC_DISABLED) == BST_CHECKED ? "y" : "n";
    const int marketId = SelectedData(IDC_MARKET, -1);
    for (const CInfoMarket& market : m_markets)
        if (marketId != -1 && market.m_id == marketId)
        {
            record->m_marketId = market.m_id;
            record->m_marketName = market.m_name;
        }
}

bool CDlgMivoClass::IsInsertMode(const void* row)
{
    const auto* record = static_cast<const CInfoSecClassInternal*>(row);
    return record != nullptr && record->m_id == NEW_CLASS_ID;
}

bool CDlgMivoClass::IsChanged(const void* first, const void* second)
{
    const auto* a = static_cast<const CInfoSecClassInternal*>(first);
    const auto* b = static_cast<const CInfoSecClassInternal*>(second);
    if (a == nullptr || b == nullptr)
        return false;
    // The links and the copy source are not part of either record, so they are passed separately.
    // Without them, an edit of the links alone would not count as a change.
    return IsClassChanged(*a, *b, m_currentLinks != m_savedLinks, StoredCopySource() != -1, m_vlkVersion2);
}

// ---------------------------------------------------------------- copying

int CDlgMivoClass::StoredCopySource() const
{
    HWND field = Item(IDC_COPY_CLASS);
    if (field == nullptr)
        return -1;
    // The property holds the identifier plus one, so that "none" is its
    // absence.
    const auto stored = reinterpret_cast<intptr_t>(GetPropA(field, ID_PROP));
    return stored == 0 ? -1 : static_cast<int>(stored - 1);
}

void CDlgMivoClass::SetCopySource(int classId)
{
    HWND field = Item(IDC_COPY_CLASS);
    if (field == nullptr)
        return;
    if (classId == -1)
    {
        RemovePropA(field, ID_PROP);
        SetWindowTextA(field, "");
        return;
    }
    // Class 0 is stored as 1 and class 41 as 42; unshifted, class 0 would read back as no source.
    // The name in the field is not set here but by PickCopySource.
    SetPropA(field, ID_PROP, reinterpret_cast<HANDLE>(static_cast<intptr_t>(classId) + 1));
}

// The source counts only while the box is ticked; otherwise the result is -1, which BeforSave
// hands on to the catalog.
int CDlgMivoClass::GetCopySourceClassId()
{
    return IsDlgButtonChecked(m_footer.GetHwnd(), IDC_COPY) == BST_CHECKED ? StoredCopySource() : -1;
}

// Cancelling the picker leaves the earlier source as it was. If there was none, the box that
// opened the picker stays ticked, and CheckInputFields refuses to save until a class is picked or
// the box is cleared.
void CDlgMivoClass::PickCopySource(int preselected)
{
    const CInfoSecClassInternal* shown = ShownClass();
    PickContext context{shown ? shown->m_id : -1, shown == nullptr || IsInsertMode(shown)};
    CDlgSelectSecClass picker(m_globalInfo, preselected, &PassOtherClasses, &context);
    if (picker.DoModal(m_hWnd) != IDOK)
        return;
    CCatalogMivoClass* catalog = ClassCatalog();
    if (catalog == nullptr || picker.GetSelected() < 0)
        return;
    const CInfoSecClass chosen = catalog->GetClassById(picker.GetSelected());
    if (chosen.m_id < 0)
        return;
    // Ticking the box from code sends no click, so this does not open the picker again.
    CheckDlgButton(m_footer.GetHwnd(), IDC_COPY, BST_CHECKED);
    SetCopySource(chosen.m_id);
    SetWindowTextA(Item(IDC_COPY_CLASS), chosen.GetClassInfoLang().c_str());
}

// ---------------------------------------------------------------- enabling

void CDlgMivoClass::EnableControls(const void* row)
{
    CDlgCatalog::EnableControls(row);
    const bool connected = m_globalInfo != nullptr && m_globalInfo->Connected();
    const bool ready = connected && row != nullptr;
    const bool insert = IsInsertMode(row);
    const int type = SelectedData(IDC_TYPE, 1);
    // The edits stay enabled and are made read-only instead, so their text can still be selected
    // and copied.
    const auto readOnly = [this](int id, bool editable)
    {
        if (HWND edit = Item(id))
        {
            EnableWindow(edit, TRUE);
            SendMessageA(edit, EM_SETREADONLY, editable ? FALSE : TRUE, 0);
        }
    };
    // The code can be typed for a new class only; CheckInputFields relies on this and checks it in
    // that case alone.
    readOnly(IDC_CODE, ready && insert);
    for (int id : {IDC_INFO, IDC_INFO_ENG, IDC_CURTAG})
        readOnly(id, ready);
    for (int id : {IDC_MARKET, IDC_TYPE, IDC_TABS, IDC_CURTAG_EDIT, IDC_COPY, IDC_DISABLED})
        EnableItemAny(id, ready);
    // For OMS orders this one box is locked, because choosing that type in OnCommand ticks it.
    for (const Feature& feature : korrin::classpanel::Features())
        EnableItemAny(feature.controlId, ready && (feature.controlId != IDC_OMS || type != TYPE_OMS_ORDERS));
    // This list of types is separate from the subtype table. A type that gains rows there is not
    // open for choice until its number is added here too.
    EnableItemAny(IDC_SUBTYPE,
                  ready && (type == 5 || type == 6 || type == 16 || type == 23 || type == 25 || type == 27));
    EnableItemAny(IDC_DEALING, ready && type == TYPE_VLK_DEALING);
    EnableItemAny(IDC_COPY_PICK, ready && IsDlgButtonChecked(m_footer.GetHwnd(), IDC_COPY) == BST_CHECKED);
    const bool pending = IsRightsCopyPending();
    const bool mayEdit =
        ready && m_catalog != nullptr && MyRolePerms::Instance().CanEdit(m_catalog->GetCatalogPermId(), insert);
    // While a rights copy is still pending neither Save nor Cancel can be pressed. Cancel does not
    // depend on the user's rights, Save does.
    EnableItemAny(korrin::edit::IDC_SAVE, mayEdit && !pending);
    EnableItemAny(korrin::edit::IDC_CANCEL, ready && !pending);
    const int amountShow = connected && KeepsAmountInCurrency(type) ? SW_SHOW : SW_HIDE;
    for (int id : {CDlgMivoClassFeatures::IDC_SPECIAL_GROUP, IDC_AMOUNT_IN_CURRENCY})
        if (HWND control = Item(id))
            ShowWindow(control, amountShow);
}

// -------------------------------------------------------------- validation

int CDlgMivoClass::FieldError(unsigned focusId, const std::string& text, int show)
{
    if (show)
    {
        MessageBoxA(m_hWnd, text.c_str(), Text(TEXT_ERROR).c_str(), MB_ICONERROR | MB_OK);
        if (HWND focus = Item(static_cast<int>(focusId)))
            SetFocus(focus);
    }
    return 0;
}

int CDlgMivoClass::CheckInputFields(int show)
{
    const auto limited = [](std::string text)
    {
        // A message is cut to 1023 characters, one less than the buffer size.
        if (text.size() >= TEXT_BUFFER)
            text.resize(TEXT_BUFFER - 1);
        return text;
    };
    if (IsInsertMode(ShownClass()))
    {
        std::string code = ItemText(IDC_CODE);
        const std::size_t first = code.find_first_not_of(' ');
        code = first == std::string::npos ? std::string() : code.substr(first, code.find_last_not_of(' ') - first + 1);
        const std::string label = ItemText(IDC_CODE_LABEL);
        if (code.empty())
            return FieldError(IDC_CODE, limited(korrin::edit::FillIn(Text(TEXT_REQUIRED_FIELD), label)), show);
        CCatalogMivoClass* catalog = ClassCatalog();
        // An identifier of -1 from the search means that no class has this code.
        if (catalog != nullptr && catalog->FindClassByCode(code).m_id != -1)
            return FieldError(
                IDC_CODE,
                limited(korrin::edit::FillIn(Text(TEXT_FIELD_INCORRECT), label) + "\n" + Text(TEXT_CODE_TAKEN)), show);
    }
    if (IsDlgButtonChecked(m_footer.GetHwnd(), IDC_COPY) == BST_CHECKED && StoredCopySource() == -1)
        return FieldError(IDC_COPY_PICK, limited(korrin::edit::FillIn(Text(TEXT_REQUIRED_FIELD), ItemText(IDC_COPY))),
                          show);
    // The position code is cleaned and checked even when nothing is shown.
    std::vector<std::string> wrong;
    const std::string cleaned = CleanPositionCode(ItemText(IDC_CURTAG), TAG_LENGTH, &wrong);
    // The cleaned text goes back into the field before the result is judged, so the user sees the
    // text that was checked, wrong pieces included.
    SetWindowTextA(Item(IDC_CURTAG), cleaned.c_str());
    if (!wrong.empty())
    {
        const std::string text =
            limited(PositionCodeMessage(Text(TEXT_POSITION_CODES), ItemText(IDC_CURTAG_LABEL), wrong));
        MessageBoxA(m_hWnd, text.c_str(), Text(TEXT_ERROR).c_str(), MB_ICONERROR | MB_OK);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- commands

int CDlgMivoClass::OnCommand(unsigned id, HWND control, unsigned code)
{
    const int item = static_cast<int>(id);
    HWND features = m_features.GetHwnd();
    // The second box implies the first: clearing IDC_NDM also clears IDC_NDM_CCP, and ticking
    // IDC_NDM_CCP also ticks IDC_NDM. The state with only the second one ticked is thus undone at
    // the click.
    if (item == IDC_NDM && IsDlgButtonChecked(features, IDC_NDM) != BST_CHECKED)
        CheckDlgButton(features, IDC_NDM_CCP, BST_UNCHECKED);
    else if (item == IDC_NDM_CCP && IsDlgButtonChecked(features, IDC_NDM_CCP) == BST_CHECKED)
        CheckDlgButton(features, IDC_NDM, BST_CHECKED);
    else if (item == IDC_CODE && code == EN_CHANGE && IsInsertMode(ShownClass()))
        CheckInputText(Item(IDC_CODE), static_cast<WORD>(code), CODE_LIMIT, &AcceptClassCode);
    else if (item == IDC_TYPE && code == CBN_SELCHANGE)
    {
        const int type = SelectedData(IDC_TYPE, 1);
        if (type == TYPE_VLK_DEALING)
            FillDealingTypes(ShownClass());
        else
            FillCombo(IDC_DEALING, {}, -1);
        // The new type is already selected, and both the markets and the enabling read it from the
        // combo. The subtypes are filled with 4 as the wanted value for the service type and 0,
        // meaning none, for the others.
        RefreshMarkets();
        EnableControls(CurrentRow());
        FillSubtypes(type, type == TYPE_MIVO_SERVICE ? 4 : 0);
        if (type == TYPE_OMS_ORDERS)
        {
            CheckDlgButton(features, IDC_OMS, BST_CHECKED);
            // The bit is set in the shown record as well as in the box, so this choice alters the
            // record in memory before anything is saved.
            if (auto* shown = const_cast<CInfoSecClassInternal*>(ShownClass()))
                shown->m_behavior |= CCatalogMivoClass::OMS_BEHAVIOR;
        }
    }
    else if (item == IDC_DEALING && code == CBN_SELCHANGE)
        RefreshMarkets();
    else if (item == IDC_COPY && code == BN_CLICKED)
    {
        // The box has already changed when the click arrives. Ticking it opens the picker with
        // nothing preselected, and clearing it drops the source.
        if (IsDlgButtonChecked(m_footer.GetHwnd(), IDC_COPY) == BST_CHECKED)
            PickCopySource(-1);
        else
            SetCopySource(-1);
        EnableControls(CurrentRow());
    }
    else if (item == IDC_COPY_PICK && code == BN_CLICKED)
    {
        PickCopySource(StoredCopySource());
        EnableControls(CurrentRow());
    }
    else if (item == IDC_CURTAG_EDIT && code == BN_CLICKED)
    {
        // The editor works on a copy of the text, and only OK puts the result back into the field.
        CDlgTagEditor editor(ItemText(IDC_CURTAG), m_globalInfo);
        if (editor.DoModal(GetParent(m_hWnd)) == IDOK)
            SetWindowTextA(Item(IDC_CURTAG), editor.GetText().c_str());
    }
    return CDlgCatalog::OnCommand(id, control, code);
}

// ------------------------------------------------------------------ saving

int CDlgMivoClass::OnSave()
{
    const CInfoSecClassInternal* shown = ShownClass();
    if (shown == nullptr || !CheckInputFields(1) || m_catalog == nullptr)
        return 0;
    // The copy starts from the shown record, so values without a control, such as the identifier,
    // survive. It is a member because AfterSave needs the identifier after the catalog call.
    m_saving = *shown;
    GetInfoFromFields(&m_saving);
    const bool insert = IsInsertMode(&m_saving);
    // The order is fixed: the catalog must have the copy source and the links before DlgOnSave
    // runs, and the links of a stored class are sent only after the record.
    BeforSave();
    m_catalog->DlgOnSave(&m_saving, insert);
    AfterSave();
    return 1;
}

void CDlgMivoClass::BeforSave()
{
    if (CCatalogMivoClass* catalog = ClassCatalog())
    {
        catalog->SetRightsCopySource(GetCopySourceClassId());
        catalog->SetNewClassLinks(m_currentLinks);
    }
}

void CDlgMivoClass::AfterSave()
{
    const bool saved = SaveLinks(m_saving.m_id);
    // The dialogs are refreshed even when the links failed, because the record itself has been
    // handed over by then. The error is raised last for that reason.
    if (korrin::Services* plugin = korrin::ServicesOf(m_globalInfo))
        plugin->UpdateCatalogDialogs(70);
    if (!saved)
        throw std::runtime_error(LINKS_ERROR);
}

bool CDlgMivoClass::SaveLinks(int classId)
{
    // Equal sets leave nothing to send. A new class has no identifier to attach links to; its
    // links were given to the catalog in BeforSave.
    if (m_currentLinks == m_savedLinks || classId == NEW_CLASS_ID || classId < 0)
        return true;
    CAlert links;
    m_currentLinks.ToAlert(links);
    links << classId;
    CAlert data;
    data << korrin::refcat::Pair(korrin::catalog::PARAM_TABLENAME, std::string(CCatalogMivoClass::TABLE_LINKS))
         << korrin::refcat::Pair(korrin::catalog::PARAM_NEWROW, links);
    // The server's identifiers of the inserted links, in their order.
    std::vector<int> ids;
    // The reply is a count followed by that many identifiers. The reader fills a local vector by
    // reference, so it must have run before the exchange returns.
    const bool read = korrin::classes::ExchangeLinks(m_globalInfo, Requests::UpdateTable, data,
                                                     [&ids](CAlert& body)
                                                     {
                                                         std::int32_t count = 0;
                                                         body >> count;
                                                         for (std::int32_t i = 0; i < count; ++i)
                                                         {
                                                             std::int32_t id = 0;
                                                             body >> id;
                                                             ids.push_back(id);
                                                         }
                                                     });
    // Identifiers are matched to links by position, so the numbers must agree. Two inserted links
    // and three identifiers, for instance, count as a failure, like an unreadable reply.
    if (read && ids.size() == m_currentLinks.ToInsert.size())
    {
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            m_currentLinks.ToInsert[i].LinkId = ids[i];
            m_currentLinks.ToInsert[i].ClassId = classId;
        }
        // Once the inserted links have their identifiers they are merged into the saved ones, and
        // copying the set makes the panel unchanged again.
        m_currentLinks.SpliceIntoSaved();
        m_savedLinks = m_currentLinks;
        return true;
    }
    // What the server holds is unknown now: show what it says rather than
    // what was sent.
    if (CCatalogMivoClass* catalog = ClassCatalog())
        catalog->RequestClassLinks(m_currentLinks, classId);
    m_savedLinks = m_currentLinks;
    return false;
}

// The save-or-discard rule of the edit panels; a failed links step raises
// its error, which the rule shows under "Error" with the class kept shown.
bool CDlgMivoClass::SetInfo(const void* row, bool ask)
{
    return SwitchEditedRecord<CInfoSecClassInternal>(*this, static_cast<const CInfoSecClassInternal*>(row), ask,
                                                     false);
}

int CDlgMivoClass::OnCancel()
{
    // The links are put back by hand because FillFieldsByInfo does not request them again for the
    // same class; the discarded edits would otherwise remain and count as a change.
    m_currentLinks = m_savedLinks;
    return CDlgCatalog::OnCancel();
}

void CDlgMivoClass::OnConnectionEvent(int connected)
{
    m_currentLinks = Mivo::Links();
    m_savedLinks = Mivo::Links();
    // With the class identifier reset, the next class shown requests its links anew, even if it is
    // the same one as before.
    m_linksClassId = -1;
    CDlgCatalog::OnConnectionEvent(connected);
}
