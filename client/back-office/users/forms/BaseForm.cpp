/*
 * Carries the behaviour shared by the rights forms: creating the dialog in its host's place,
 * turning check boxes into permission letters, and choosing the firm code of a row. FormDialogProc
 * finds the form through the window's user data, offers commands to the tag panel first and sends
 * the rest to the host. A click handled by OnCheckBox settles role conflicts and an open firm
 * choice before it changes the row's mode. RefillFirmList rebuilds the firm list from the row, the
 * options and the market rows, and m_unresolved remembers that a loaded row still needs a firm.
 * Options are held by pointer, so they must outlive the form that uses them.
 */
#include "users/forms/BaseForm.h"
#include "users/forms/CodeForms.h"

#include "common/Vocabulary.h"
#include "kit/Services.h"
#include "rowvane.h"

#include "velcore/dialogs/Dlg.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/rights/MyRolePerms.h"

#include "Domain/CInfoFirm.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace korrin::forms
{
namespace
{
// One placement for every form of the process: the editor's placeholder's.
bool g_havePlacement = false;
// In client coordinates of the host window. It is kept for the process because Create destroys the
// placeholder once it has been measured.
RECT g_placement{};
// Set by RefillFirmList and read when the dialog paints the firm label, so a change shows only
// after the window has been invalidated.
COLORREF g_labelColour = RGB(0, 0, 0);
// The firm edit's rule undoes a change, whose own change notice would
// otherwise run the rule again.
bool g_inFirmEditRule = false;

// Entries of the firm list: "<Not set>" and firm codes.
constexpr LPARAM ITEM_NOT_SET = 0;
constexpr LPARAM ITEM_FIRM = 1;

// Spelled out as ASCII ranges, so the result does not depend on the locale as isalnum would.
bool IsCodeChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Null counts as an empty text, and an empty text passes, so the user can clear the field. Length
// is tested before the characters.
int CALLBACK IsValidFirmCode(const char* text, int, int maxLength, int, long, char*)
{
    const std::string value = text != nullptr ? text : "";
    if (static_cast<int>(value.size()) > maxLength)
        return 0;
    return std::all_of(value.begin(), value.end(), IsCodeChar) ? 1 : 0;
}

bool IsAlnum(char c)
{
    // isalnum is undefined for negative values, which a plain char may have for letters beyond
    // ASCII; the cast keeps it in range.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The list text names the class code as a whole code: no letter or digit
// directly before or after it ("SBR" is not in "SBRF").
bool ListHoldsCode(const std::string& list, const std::string& code)
{
    if (code.empty())
        return false;
    // A hit inside a longer code does not end the search. For "SBR" in "SBRF,SBR" the hit at 0 is
    // followed by F and is passed over, and the one at 5 has a comma before it and the end of the
    // text after it, so the answer is true.
    for (std::size_t at = list.find(code); at != std::string::npos; at = list.find(code, at + 1))
    {
        const bool before = at > 0 && IsAlnum(list[at - 1]);
        const std::size_t end = at + code.size();
        const bool after = end < list.size() && IsAlnum(list[end]);
        if (!before && !after)
            return true;
    }
    return false;
}

RECT ChildRect(HWND parent, HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}
} // namespace

// ------------------------------------------------------------ letters

const std::vector<std::pair<int, char>>& LetterTable()
{
    // Built once, by including the definition file with FORM_LETTER expanding to one pair per
    // entry. New boxes are added in that file, and LetterOf picks them up from here.
    static const std::vector<std::pair<int, char>> table = {
#define FORM_LETTER(id, letter) {id, letter},
#include "users/forms/FormLetters.def"
#undef FORM_LETTER
    };
    return table;
}

// Returns '\0' for a control without a letter; OnCheckBox relies on this to leave the mode alone.
// If an id occurs twice in the table, its first letter counts.
char LetterOf(int controlId)
{
    static const std::map<int, char> map(LetterTable().begin(), LetterTable().end());
    const auto found = map.find(controlId);
    return found != map.end() ? found->second : '\0';
}

// Takes a snapshot of rights and plug-in settings. Without plug-in services just the two values
// from the role are filled in, and the rest keep their defaults, such as the delimiter.
FormOptions OptionsOf()
{
    FormOptions options;
    const MyRolePerms& rights = MyRolePerms::Instance();
    options.subbroker = rights.IsSubbroker();
    options.canEditUsers = rights.CanEdit(101, false);
    if (korrin::Services* plugin = korrin::TheServices())
    {
        if (plugin->GetClientCodeDelimiter() != '\0')
            options.delimiter = plugin->GetClientCodeDelimiter();
        options.vlkVersion2 = plugin->IsVlkVersion2();
        options.warnOnManagerTemplate = plugin->WarnOnManagerTemplate();
        options.moreRightsEditors = plugin->GetMoreRightsEditors();
        for (const auto& [id, firm] : plugin->GetFirmsMap())
            if (!firm.FirmName.empty())
                options.firmCodes.insert(firm.FirmName);
        // ---- the sub-broker's firms come with the plug-in's sub-broker reply
        options.subbrokerFirms = plugin->SubbrokerFirms();
        // Derived, not read: a restriction exists exactly when the reply named at least one firm.
        options.subbrokerRestriction = !options.subbrokerFirms.empty();
    }
    return options;
}

// ------------------------------------------------------------ codes

std::string JoinCodes(const std::vector<std::string>& codes, char delimiter, bool atMostTen, bool ellipsis)
{
    std::string out;
    for (std::size_t i = 0; i < codes.size(); ++i)
    {
        // The two flags are independent: atMostTen cuts the list and ellipsis marks that there are
        // more than ten. With both set, 12 codes and ';' give ten codes joined by "; " and then ";
        // ...", while exactly ten codes get no mark.
        if (atMostTen && i >= 10)
            break;
        if (i > 0)
        {
            out += delimiter;
            out += ' ';
        }
        out += codes[i];
    }
    if (ellipsis && codes.size() > 10)
    {
        out += delimiter;
        out += " ...";
    }
    return out;
}

// Keeps the message box short: five codes at most, one per line, with "..." below them if there
// are more. Seven codes give five lines and the dots.
std::string CodesReport(const std::string& text, const std::vector<std::string>& codes)
{
    std::string out = text + " ";
    for (std::size_t i = 0; i < codes.size() && i < 5; ++i)
        out += "\n" + codes[i];
    if (codes.size() > 5)
        out += "\n...";
    return out;
}

// All or nothing: one refused code brings up the warning and leaves the caller's list as it was.
// On success the list is replaced by the accepted codes, sorted and without duplicates because
// they pass through a set.
bool ParseClientCodeList(HWND window, std::vector<std::string>& list, const std::string& text, char delimiter)
{
    std::set<std::string> accepted;
    std::vector<std::string> refused;
    ParseCodes(text.c_str(), 12, delimiter, &accepted, &refused);
    if (!refused.empty())
    {
        MessageBoxA(window, CodesReport(korrin::Text(TEXT_SPELLING), refused).c_str(),
                    korrin::Text(TEXT_ATTENTION).c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    list.assign(accepted.begin(), accepted.end());
    return true;
}

// ------------------------------------------------------------ firm codes

COLORREF CFirmCodeSelector::LabelColour()
{
    return g_labelColour;
}

// Without known firm codes there is nothing to choose from, so the caller is told not to use the
// list; the same goes for a direct chat row.
bool CFirmCodeSelector::UsesFirmList(const PERM_DESC& row) const
{
    return !m_form.Options().firmCodes.empty() && !row.IsDirectChat();
}

bool CFirmCodeSelector::IsKnownFirm(const std::string& code) const
{
    return m_form.Options().firmCodes.count(code) != 0;
}

// Takes the first class of the named market that has a firm code, and falls back to the market's
// own code when none has one. False therefore means that there are no market rows or no market of
// that name, and out is then unchanged.
bool CFirmCodeSelector::FindMarketFirm(const std::string& marketName, std::string& out) const
{
    if (m_marketRows == nullptr)
        return false;
    for (auto& [id, market] : *m_marketRows)
    {
        if (market.m_market.GetName() != marketName)
            continue;
        for (const auto& [classId, entry] : market.m_classes)
            if (!entry.m_desc.GetFirmCode().empty())
            {
                out = entry.m_desc.GetFirmCode();
                return true;
            }
        out = market.m_market.GetCode();
        return true;
    }
    return false;
}

// Works in three stages: gather candidate firms for the row, decide whether "not set" is offered
// and whether the row stays unresolved, then refill the list and select an entry. justLoaded
// separates a row just shown from one being edited; preferred is the firm to select in the second
// case. The row itself is not changed here, so the caller writes the chosen firm back.
void CFirmCodeSelector::RefillFirmList(PERM_DESC& row, const std::string& preferred, int rowKind, bool offerNotSet,
                                       bool force, bool justLoaded)
{
    HWND window = m_form.Window();
    HWND list = m_form.Item(IDC_FIRM_LIST);
    const FormOptions& options = m_form.Options();
    const std::string code = row.GetCode();
    const std::string name = row.GetName();
    std::string firm = row.GetFirmCode();
    const std::string exchangeFirm = row.GetExcFC();
    const bool classRow = rowKind == CLASS_ROW;

    // 1.
    g_labelColour = RGB(0, 0, 0);
    // Done before the early return below, so a mark left on the label by the previous row goes
    // away even when the list is kept.
    InvalidateRect(window, nullptr, TRUE);
    // 2.
    if (!force && m_lastKind == rowKind && classRow && code == m_lastCode && name == m_lastName && !m_unresolved &&
        !firm.empty())
        return;
    // 3.
    m_lastCode = code;
    // Code, name and kind are remembered for the next call. The list is reused only for the same
    // class row that is resolved and has a firm; a market row is always refilled.
    m_lastName = name;
    m_lastKind = rowKind;
    std::vector<std::string> candidates;
    bool found = false;
    bool notSet = offerNotSet;
    std::string marketFirm = row.GetFirmID2();
    enum Next
    {
        EDITED,
        LOADED,
        // Neither of the two stages below handles FILL, so the candidates gathered for the
        // sub-broker and m_unresolved then stay as they are.
        FILL
    } next = justLoaded ? LOADED : EDITED;

    // 4.
    if (options.subbroker)
    {
        if (classRow)
        {
            if (options.subbrokerRestriction)
            {
                for (const auto& [firmCode, classes] : options.subbrokerFirms)
                    if (ListHoldsCode(classes, code))
                        candidates.push_back(firmCode);
                // Set even if no firm lists the class. A loaded class row is then not widened to
                // the general firm codes.
                found = true;
            }
        }
        else
        {
            const CInfoUserMarketsClasses* market = nullptr;
            if (m_marketRows != nullptr)
            {
                const auto at = m_marketRows->find(row.GetID());
                if (at != m_marketRows->end())
                    market = &at->second;
            }
            if (market != nullptr && !market->m_classes.empty())
                for (const auto& [firmCode, classes] : options.subbrokerFirms)
                {
                    // A firm qualifies for a market when its class list names every class in it.
                    // With classes A and B, a firm listing just A is left out. Markets without
                    // classes were excluded above, since they would match every firm.
                    bool all = true;
                    for (const auto& [classId, entry] : market->m_classes)
                        all = all && ListHoldsCode(classes, entry.m_desc.GetCode());
                    if (all)
                        candidates.push_back(firmCode);
                }
            found = !candidates.empty();
        }
        if (found && !classRow)
        {
            // The firm the row has already is added behind the matching ones, so it can be
            // selected although the class lists do not lead to it. A mixed firm is no real code
            // and must not become an entry while editing.
            if (!justLoaded)
            {
                if (firm == MIXED)
                    next = FILL;
                else
                    candidates.push_back(firm);
            }
            else if (!firm.empty())
                candidates.push_back(firm);
        }
    }
    // 6. A row being edited.
    if (next == EDITED)
    {
        // Editing settles the row: from here on a firm is taken from the list instead of being
        // left open.
        m_unresolved = false;
        if (!found)
        {
            candidates.clear();
            if (classRow && firm.empty())
            {
                // The coloured label shows that the class has no firm of its own. The market's
                // firm is looked up into the local copy, for selection in the list; the row still
                // has none.
                g_labelColour = NO_FIRM_COLOUR;
                InvalidateRect(window, nullptr, TRUE);
                if (!row.GetMarketName().empty())
                    FindMarketFirm(row.GetMarketName(), firm);
            }
            // An exchange firm missing from the known codes goes in front of them, which makes it
            // entry 0 and so the default if nothing else is picked.
            if (classRow && !exchangeFirm.empty() && !IsKnownFirm(exchangeFirm))
                candidates.push_back(exchangeFirm);
        }
        // A sub-broker's market row does not get the general codes, so just firms gathered above
        // can be chosen there.
        if (!(options.subbroker && !classRow))
            candidates.insert(candidates.end(), options.firmCodes.begin(), options.firmCodes.end());
    }
    // 7. A row just loaded.
    else if (next == LOADED)
    {
        if (!found)
        {
            candidates.clear();
            if (classRow)
            {
                if (!exchangeFirm.empty() && !IsKnownFirm(exchangeFirm))
                    candidates.push_back(exchangeFirm);
                if (exchangeFirm.empty())
                    notSet = true;
                // With neither an exchange firm nor a firm of its own, the class row stays
                // unresolved. The first edit then settles it through CommitIfUnresolved.
                if (exchangeFirm.empty() && firm.empty())
                    m_unresolved = true;
            }
            else
            {
                if (!options.subbroker)
                {
                    if (!firm.empty() && !IsKnownFirm(firm))
                        candidates.push_back(firm);
                    else if (firm.empty())
                        notSet = true;
                }
                if (firm.empty() || firm == MIXED)
                    m_unresolved = true;
            }
            if (!(options.subbroker && !classRow))
                candidates.insert(candidates.end(), options.firmCodes.begin(), options.firmCodes.end());
        }
        else if (!classRow && firm == MIXED)
        {
            m_unresolved = true;
            notSet = true;
        }
        else if (!candidates.empty() && ((!classRow && firm.empty()) || (classRow && row.GetMode().empty())))
        {
            // Candidates exist but the row has nothing that decides between them: a market row
            // without a firm, or a class row without any permissions. "Not set" is offered so that
            // the list does not suggest a firm the row lacks.
            m_unresolved = true;
            notSet = true;
        }
    }
    // 8.
    bool useMarketFirm = false;
    if (!classRow && !m_unresolved && (firm.empty() || firm == MIXED) && !marketFirm.empty() &&
        std::find(candidates.begin(), candidates.end(), marketFirm) == candidates.end() && !row.GetMarketName().empty())
        FindMarketFirm(row.GetMarketName(), firm);
    // Computed after the lookup above on purpose. If that lookup has put a firm into the local
    // copy, the flag is false and that firm is selected; otherwise the row's second firm code is
    // the last thing tried.
    useMarketFirm = !classRow && !m_unresolved && !marketFirm.empty() && (firm.empty() || firm == MIXED);

    // 9.
    if (list == nullptr)
        return;
    // Turning redraw back on makes a hidden window visible, so the messages are sent only if the
    // list was visible before.
    const bool visible = IsWindowVisible(list) != FALSE;
    if (visible)
        SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    std::vector<std::string> entries;
    // Becomes false when the list refuses an entry. Filling stops there and no selection is set,
    // because the wanted entry may be among those missing.
    bool complete = true;
    if (notSet)
    {
        const LRESULT at = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Text(TEXT_NOT_SET).c_str()));
        if (at >= 0)
        {
            SendMessageA(list, CB_SETITEMDATA, static_cast<WPARAM>(at), ITEM_NOT_SET);
            // entries mirrors the rows of the list, with an empty string for "not set". The index
            // found in it is used as the list index, which requires a list that appends strings
            // and does not sort them.
            entries.push_back(std::string());
        }
        else
            complete = false;
    }
    for (const std::string& entry : candidates)
    {
        if (!complete)
            break;
        const LRESULT at = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        if (at < 0)
        {
            complete = false;
            break;
        }
        SendMessageA(list, CB_SETITEMDATA, static_cast<WPARAM>(at), ITEM_FIRM);
        entries.push_back(entry);
    }
    int selection = 0;
    auto pick = [&](const std::string& wanted)
    {
        bool any = false;
        // Entry 0 is skipped when it is "not set", so an empty wanted text does not match it. If a
        // firm occurs twice, the last one is selected. Without a match the selection stays where
        // it was, at first 0.
        for (std::size_t i = 0; i < entries.size(); ++i)
            if ((i > 0 || !notSet) && entries[i] == wanted)
            {
                selection = static_cast<int>(i);
                any = true;
            }
        return any;
    };
    if (classRow)
    {
        // For an edited class row the preferred firm wins over the row's own, because the user has
        // just chosen it and the row has not been updated yet.
        if (!justLoaded && !preferred.empty())
            pick(preferred);
        else if (!firm.empty())
            pick(firm);
    }
    else
    {
        bool any = false;
        // For a market row the order is the row's firm, then the preferred one, then the market
        // firm. The row's own firm is left aside when the preference is mixed during editing.
        if (!firm.empty() && (justLoaded || preferred.empty() || preferred != MIXED))
            any = pick(firm);
        if (!any && !justLoaded && !preferred.empty())
            any = pick(preferred);
        if (!any && useMarketFirm)
            pick(marketFirm);
    }
    if (complete)
        SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    if (visible)
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// Entry point for showing a row: always refills, has no preference, and offers "not set" from the
// start in role mode.
void CFirmCodeSelector::FillForRow(PERM_DESC& row, int rowKind, bool justLoaded)
{
    RefillFirmList(row, std::string(), rowKind, m_form.RoleMode(), true, justLoaded);
}

// True with an empty text means that "not set" is selected; false means there is no usable
// selection, and out is then unchanged. The kind is read from the item data, so the wording of the
// "not set" entry plays no part.
bool CFirmCodeSelector::GetSelected(std::string& out) const
{
    HWND list = m_form.Item(IDC_FIRM_LIST);
    if (list == nullptr)
        return false;
    const LRESULT at = SendMessageA(list, CB_GETCURSEL, 0, 0);
    if (at < 0)
        return false;
    const LRESULT data = SendMessageA(list, CB_GETITEMDATA, static_cast<WPARAM>(at), 0);
    if (data == ITEM_NOT_SET)
    {
        out.clear();
        return true;
    }
    if (data != ITEM_FIRM)
        return false;
    const LRESULT length = SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0);
    // The reported length excludes the terminating null, so one more character is reserved. The
    // text is cut back to its real length afterwards.
    std::string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::char_traits<char>::length(text.c_str()));
    out = text;
    return true;
}

// Called before a change to the row, so that permissions are not given to a row whose firm is
// still open. If no firm is selected, the list is refilled as for an edited row and whatever that
// selects is written to the row. A hidden list is left alone.
void CFirmCodeSelector::CommitIfUnresolved(PERM_DESC& row, int rowKind, bool offerNotSet)
{
    HWND list = m_form.Item(IDC_FIRM_LIST);
    if (list == nullptr || !IsWindowVisible(list) || !m_unresolved)
        return;
    std::string selected;
    GetSelected(selected);
    if (selected.empty() || selected == MIXED)
    {
        RefillFirmList(row, selected, rowKind, offerNotSet, false, false);
        selected.clear();
        GetSelected(selected);
        row.SetFirmCode(selected);
    }
}

// Returns 1 only if the row's firm changed. The refill gets the new firm as its preference because
// the row still has the old one at that moment; the row is written afterwards.
int CFirmCodeSelector::OnSelChange(PERM_DESC& row, int rowKind)
{
    std::string selected;
    if (!GetSelected(selected))
        return 0;
    if (selected == row.GetFirmCode())
        return 0;
    if (!selected.empty() && selected != MIXED)
        RefillFirmList(row, selected, rowKind, m_form.RoleMode(), false, false);
    row.SetFirmCode(selected);
    return 1;
}

// Reads the text after the input rule has run, so a refused character never reaches the row. The
// flag is cleared before the row is updated, and 0 is returned when the rule has restored the old
// text.
int CFirmCodeSelector::OnFirmEditChange(PERM_DESC& row)
{
    HWND edit = m_form.Item(IDC_FIRM_EDIT);
    if (edit == nullptr || g_inFirmEditRule)
        return 0;
    g_inFirmEditRule = true;
    CheckInputText(edit, EN_CHANGE, PERM_DESC::LIMIT_FIRM_LENGTH, IsValidFirmCode);
    std::string text;
    GetControlEditText(m_form.Window(), IDC_FIRM_EDIT, &text);
    g_inFirmEditRule = false;
    if (text == row.GetFirmCode())
        return 0;
    row.SetFirmCode(text);
    return 1;
}

// ------------------------------------------------------------ the base form

CBaseForm::CBaseForm(int dialogId, CGlobalInfo* globalInfo, const FormOptions& options)
    : m_dialogId(dialogId), m_globalInfo(globalInfo), m_options(&options), m_firms(*this)
{
}

// If the window was destroyed first, WM_NCDESTROY has already cleared m_window and released the
// panel, and just the brush is left to free.
CBaseForm::~CBaseForm()
{
    // From here on the dialog finds no form: what its destruction sends
    // must not reach a form (or a host) that is half gone.
    if (m_window != nullptr && IsWindow(m_window) &&
        GetWindowLongPtrA(m_window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this))
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
    // The panel's list wrapper works on child windows of this dialog, so it has to go while they
    // still exist.
    m_panel.reset();
    if (m_labelBrush != nullptr)
        DeleteObject(m_labelBrush);
    if (m_window != nullptr && IsWindow(m_window))
        DestroyWindow(m_window);
}

// Makes the next Create measure again. The host given to it must then have a placeholder of its
// own, or Create fails.
void CBaseForm::ForgetPlacement()
{
    g_havePlacement = false;
}

// Null for a control this form's dialog lacks, or once the window is gone. The helpers below
// ignore a null item, so shared code can name controls that not every form has.
HWND CBaseForm::Item(int id) const
{
    return m_window != nullptr ? GetDlgItem(m_window, id) : nullptr;
}

void CBaseForm::Check(int id, UINT state)
{
    if (HWND item = Item(id))
        SendMessageA(item, BM_SETCHECK, state, 0);
}

UINT CBaseForm::Checked(int id) const
{
    HWND item = Item(id);
    return item != nullptr ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : BST_UNCHECKED;
}

void CBaseForm::Enable(int id, bool enable)
{
    if (HWND item = Item(id))
        EnableWindow(item, enable ? TRUE : FALSE);
}

bool CBaseForm::IsEnabled(int id) const
{
    HWND item = Item(id);
    return item != nullptr && IsWindowEnabled(item) != FALSE;
}

void CBaseForm::ShowControl(int id, bool show)
{
    if (HWND item = Item(id))
        ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

void CBaseForm::SetText(int id, const std::string& text)
{
    if (HWND item = Item(id))
        SetWindowTextA(item, text.c_str());
}

std::string CBaseForm::GetText(int id) const
{
    std::string text;
    if (Item(id) != nullptr)
        GetControlEditText(m_window, id, &text);
    return text;
}

// A market row whose classes differ in one of the letters shows the third state, which needs the
// three-state style set first. Otherwise an inverted box shows the opposite of the permission: a
// letter that is held leaves it unchecked.
void CBaseForm::ShowCheck(int id, const PERM_DESC& row, int rowKind, const char* letters, bool inverted)
{
    if (Item(id) == nullptr)
        return;
    if (rowKind == MARKET_ROW && row.m_marketModes != nullptr && letters != nullptr && *letters != '\0' &&
        HasPerms(row.m_marketModes->m_partialModes, letters))
    {
        SetCheckStyle(id, MARKET_ROW);
        Check(id, BST_INDETERMINATE);
        return;
    }
    const bool holds = row.HasPerms(letters);
    Check(id, holds != inverted ? BST_CHECKED : BST_UNCHECKED);
}

void CBaseForm::SetCheckStyle(int id, int rowKind)
{
    if (HWND item = Item(id))
        SendMessageA(item, BM_SETSTYLE, rowKind == MARKET_ROW ? BS_AUTO3STATE : BS_AUTOCHECKBOX, TRUE);
}

// Changes the box and the caller's mode string, not the row; the caller has to store the string
// with SetMode. The same goes for the two helpers below.
void CBaseForm::UncheckAndRemove(int id, std::string& mode, char letter)
{
    Check(id, BST_UNCHECKED);
    ::DelPerm(mode, letter);
}

void CBaseForm::UncheckRemoveDisable(int id, std::string& mode, char letter)
{
    UncheckAndRemove(id, mode, letter);
    Enable(id, false);
}

void CBaseForm::CheckAndAdd(int id, std::string& mode, char letter)
{
    Check(id, BST_CHECKED);
    ::AddPerm(mode, letter);
}

void CBaseForm::RemoveMixed(PERM_DESC& row, const char* letters)
{
    if (row.m_marketModes == nullptr || letters == nullptr)
        return;
    // Removes each letter until DelPerm reports that none was left, so repeated letters go as
    // well.
    for (const char* letter = letters; *letter != '\0'; ++letter)
        while (::DelPerm(row.m_marketModes->m_partialModes, *letter))
        {
        }
}

void CBaseForm::StartNoPerms(PERM_DESC& row)
{
    if (row.m_marketModes != nullptr)
        row.m_marketModes->m_partialModes.clear();
    SetThreeState(CLASS_ROW);
}

// Returns 0 when nothing was done to the mode, that is for other notices and for a declined role
// conflict, and 1 once the click has been processed. The conflict is settled first, because
// declining must leave firm and mode as they are.
int CBaseForm::OnCheckBox(int code, int id, HWND, PERM_DESC& row, int rowKind)
{
    if (code != BN_CLICKED)
        return 0;
    // 1.
    if (rowKind == MARKET_ROW)
    {
        row.SetRoleUpToMode();
        if (row.m_marketModes != nullptr && !ResolveRoleConflict(m_window, id, row, rowKind))
            return 0;
    }
    // 2.
    m_firms.CommitIfUnresolved(row, rowKind, RoleMode());
    // 3. The clicked box has taken its new state; it stays two-state.
    UINT state = Checked(id);
    SetCheckStyle(id, CLASS_ROW);
    // 4.
    const char letter = LetterOf(id);
    if (rowKind == MARKET_ROW && row.m_marketModes != nullptr && letter != '\0')
    {
        // A three-state box steps from mixed to unchecked; a person who
        // clicks a mixed box means to give the letter to every class.
        if (HasPerm(row.m_marketModes->m_partialModes, letter) && state == BST_UNCHECKED)
        {
            state = BST_CHECKED;
            Check(id, BST_CHECKED);
        }
        const char letters[2] = {letter, '\0'};
        // After the click the letter is the same for all classes of the market, so it no longer
        // counts as mixed; otherwise ShowCheck would go on showing the third state.
        RemoveMixed(row, letters);
    }
    // 5.
    if (!HandleClick(id, row) && letter != '\0')
    {
        // Reached when the form has not handled the click itself. The box state decides between
        // adding and removing the letter; a third state leaves the mode unchanged.
        std::string mode = row.GetMode();
        if (state == BST_CHECKED)
            ::AddPerm(mode, letter);
        else if (state == BST_UNCHECKED)
            ::DelPerm(mode, letter);
        row.SetMode(mode);
    }
    return 1;
}

int CBaseForm::OnDealerCodeNotify(int, int, PERM_DESC& row, int rowKind)
{
    m_firms.CommitIfUnresolved(row, rowKind, RoleMode());
    return 1;
}

int CBaseForm::OnCodeListNotify(int, int, PERM_DESC&, int, MarketRows&)
{
    return 1;
}

HBRUSH CBaseForm::OnCtlColorStatic(HDC, HWND, int)
{
    return nullptr;
}

// Returns false if the placeholder is needed and missing, or if the dialog cannot be created. The
// form is left hidden, and showing it is up to the caller.
bool CBaseForm::Create(HWND hostWindow, IFormHost* host)
{
    // 1.
    if (!g_havePlacement)
    {
        HWND place = GetDlgItem(hostWindow, IDC_FORMS_PLACE);
        if (place == nullptr)
            return false;
        g_placement = ChildRect(hostWindow, place);
        g_havePlacement = true;
        DestroyWindow(place);
    }
    // 2.
    m_host = host;
    // Passed on before the dialog exists, so that the firm selector has the market rows when the
    // first row is shown. Without a host there are none.
    m_firms.SetMarketRows(host != nullptr ? host->GetMarketRows() : nullptr);
    // 3.
    m_window = CreateDialogParamLang(korrin::PluginModule(), m_dialogId, hostWindow, FormDialogProc,
                                     reinterpret_cast<LPARAM>(this));
    // WM_INITDIALOG has stored the same handle already, so code run during creation can use Item.
    if (m_window == nullptr)
        return false;
    RECT client{};
    // The width comes from the placeholder, the height from the dialog itself, as forms may differ
    // in height.
    GetClientRect(m_window, &client);
    SetWindowPos(m_window, nullptr, g_placement.left, g_placement.top, g_placement.right - g_placement.left,
                 client.bottom - client.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    ShowWindow(m_window, SW_HIDE);
    // 4.
    if (Item(IDC_CODES_EDIT) != nullptr)
        Enable(IDC_CODES_EDIT, Options().canEditUsers);
    // 5.
    if (HWND edit = Item(IDC_FIRM_EDIT))
        SendMessageA(edit, EM_LIMITTEXT, PERM_DESC::LIMIT_FIRM_LENGTH, 0);
    // 6.
    if (Item(IDC_TAGS_CAPTION) != nullptr)
        m_panel = std::make_unique<CAdditionalRightsPanel>(*this);
    return true;
}

// Makes the form read-only except for the code controls and the tag caption. The arrows are direct
// children too and have just been disabled, so they are enabled again at the end and the tags can
// still be unfolded.
void CBaseForm::LockRights()
{
    static const int KEEP[] = {IDC_DEALER_CODE,  IDC_CODES,       IDC_CODES_COUNT, IDC_CODES_EDIT,
                               IDC_DEALER_LABEL, IDC_CODES_LABEL, IDC_TAGS_CAPTION};
    for (HWND child = GetWindow(m_window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    {
        const int id = GetDlgCtrlID(child);
        if (std::find(std::begin(KEEP), std::end(KEEP), id) == std::end(KEEP))
            EnableWindow(child, FALSE);
    }
    if (m_panel)
        m_panel->EnableArrows(true);
}

void CBaseForm::ShowFirmCodeText(const PERM_DESC& row)
{
    SetText(IDC_FIRM_EDIT, row.GetFirmCode());
}

// The base version ignores the class and switches the four template buttons off.
void CBaseForm::SetupForClass(std::int64_t)
{
    for (int id : {IDC_TEMPLATE_NO_PERMS, IDC_TEMPLATE_CLIENT, IDC_TEMPLATE_SUBADMIN, IDC_TEMPLATE_MANAGER})
        Enable(id, false);
}

// False means that the click was not handled here, so OnCheckBox applies the box's letter itself.
// An override that returns true must update the mode on its own.
bool CBaseForm::HandleClick(int, PERM_DESC&)
{
    return false;
}

void CBaseForm::Fill(PERM_DESC&, int)
{
}

// This template and the next two add nothing of their own in the base class; they run
// ApplyDependencies, the virtual step where a form brings its controls and the mode into line.
void CBaseForm::ApplySubadminTemplate(PERM_DESC& row, int rowKind)
{
    ApplyDependencies(row, rowKind);
}

void CBaseForm::ApplyClientTemplate(PERM_DESC& row, int rowKind)
{
    ApplyDependencies(row, rowKind);
}

void CBaseForm::ApplyManagerTemplate(PERM_DESC& row, int rowKind)
{
    ApplyDependencies(row, rowKind);
}

void CBaseForm::ApplyNoPermsTemplate(PERM_DESC& row, int rowKind)
{
    ApplyDependencies(row, rowKind);
    // Replaces the row's tags by an empty collection. The panel is then bound to the row's
    // collection again, so that its rows, count and pending entry follow.
    row.SetTags(Mivo::CInfoUserSeccTag());
    if (m_panel)
        m_panel->Load(&row.GetTagsForEdit());
}

void CBaseForm::ApplyDependencies(PERM_DESC&, int)
{
}
void CBaseForm::BindCodeList(PERM_DESC&, int, MarketRows&)
{
}
void CBaseForm::ShowDealerCode(PERM_DESC&)
{
}
void CBaseForm::ShowCodeList(int)
{
}
void CBaseForm::SetThreeState(int)
{
}

// True lets the click go on; an override returns false to cancel it.
bool CBaseForm::ResolveRoleConflict(HWND, int, PERM_DESC&, int)
{
    return true;
}

// Connects window and form. Messages that arrive before WM_INITDIALOG or after WM_NCDESTROY find
// no form and get default handling, as do those of a form without a host.
INT_PTR CALLBACK FormDialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_INITDIALOG)
    {
        SetWindowLongPtrA(window, GWLP_USERDATA, lparam);
        if (auto* created = reinterpret_cast<CBaseForm*>(lparam))
            created->m_window = window;
        return TRUE;
    }
    auto* form = reinterpret_cast<CBaseForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (form != nullptr && message == WM_NCDESTROY)
    {
        // The window goes before its form (with the page it sits on): the
        // form keeps no handle to it, nor the window a pointer to the form.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        // Released here because the list windows it works on are going with the dialog; the form
        // object lives on and its destructor finds nothing left to do for them.
        form->m_panel.reset();
        form->m_window = nullptr;
        return FALSE;
    }
    if (form == nullptr || form->m_host == nullptr)
        return FALSE;
    switch (message)
    {
    case WM_COMMAND:
    {
        const int id = LOWORD(wparam);
        const int code = HIWORD(wparam);
        // The panel comes first, so that commands of its caption, arrows and list do not reach the
        // host as clicks on rights.
        if (form->m_panel && form->m_panel->OnCommand(code, id))
            return TRUE;
        form->m_host->OnFormCommand(code, id, reinterpret_cast<HWND>(lparam));
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    {
        HDC dc = reinterpret_cast<HDC>(wparam);
        HWND control = reinterpret_cast<HWND>(lparam);
        // For these colour messages the brush is returned directly and not through DWLP_MSGRESULT,
        // as Windows expects of a dialog procedure. The form's own choice goes before the firm
        // label's and the host's.
        if (HBRUSH brush = form->OnCtlColorStatic(dc, control, static_cast<int>(message)))
            return reinterpret_cast<INT_PTR>(brush);
        if (GetDlgCtrlID(control) == IDC_FIRM_LABEL)
        {
            SetTextColor(dc, CFirmCodeSelector::LabelColour());
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            // Created once and reused for every repaint. Windows does not free a brush returned
            // here, so the destructor does.
            if (form->m_labelBrush == nullptr)
                form->m_labelBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<INT_PTR>(form->m_labelBrush);
        }
        return reinterpret_cast<INT_PTR>(form->m_host->OnFormCtlColor(dc, control));
    }
    case WM_TIMER:
        if (auto* codes = dynamic_cast<CClientCodeDealerCodeEdit*>(form))
            codes->EndHighlight();
        // Stops the timer after its first tick, so a highlight ends once and is not ended again at
        // each interval.
        KillTimer(window, wparam);
        return TRUE;
    default:
        if (message == ROWVANE_NOTIFY_MESSAGE)
        {
            if (form->m_panel && form->m_panel->OwnsList(lparam))
            {
                // A dialog procedure's return value only says that the message was handled; the
                // answer for the sender has to be stored in DWLP_MSGRESULT before TRUE is
                // returned.
                SetWindowLongPtrA(window, DWLP_MSGRESULT, form->m_panel->ForwardListNotify(lparam) ? 1 : 0);
                return TRUE;
            }
            SetWindowLongPtrA(window, DWLP_MSGRESULT, form->m_host->OnFormListNotify(wparam, lparam));
            return TRUE;
        }
        return FALSE;
    }
}
} // namespace korrin::forms
