#include "users/CommonPage.h"

#include "common/Joined.h"
#include "common/catalogs/CatalogAuthorityValidity.h"
#include "users/DlgClientsOFEditList.h"
#include "common/panels/DlgDoverennost.h"
#include "common/panels/DlgEditModulePerms.h"
#include "common/panels/DlgMivoModules.h"
#include "common/pickers/DlgSelectNewsAgencies.h"
#include "users/DlgUser.h"
#include "users/catalog/UserCardHelpers.h"
#include "common/Vocabulary.h"
#include "kit/Services.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/PluginZNT.h"
#include "velcore/rights/MyRolePerms.h"

#include <commctrl.h>
#include <rowvane.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

namespace korrin::common
{
using namespace korrin::card;

namespace
{
constexpr int RIGHT_USERS = 101;
constexpr int RIGHT_SEND_RIGHTS = 102;
constexpr int RIGHT_CLIENT_MODULES = 131;
constexpr int RIGHT_TECH_MODULES = 132;
constexpr int RIGHT_NEWS = 151;
// The application access rights the "Security" page shows.
constexpr std::pair<int, int> SECURITY_MODULES[] = {{1072, 1905}, {1076, 1607}};

// The client modules list 3084: an untitled narrow column, then "Name",
// "Type" and "Available" (the first entry is the list's header, no column).
// "Type" and "Available" are wide enough for their longest texts (the kind
// "Mivo application" and the title "Available"), which the list has room for.
enum ModuleColumn : int
{
    MODULE_MARGIN = 1,
    MODULE_NAME = 2,
    MODULE_TYPE = 3,
    MODULE_AVAILABLE = 4,
};
constexpr _COLUMN_PARAM MODULE_COLUMNS[] = {
    {0, 0, 0, LDT_NONE},
    {MODULE_MARGIN, 0, 15, LDT_TEXT3},
    {MODULE_NAME, 25433, 155, LDT_TEXT3},
    {MODULE_TYPE, 25434, 120, LDT_TEXT3},
    {MODULE_AVAILABLE, 25435, 80, LDT_TEXT3},
};
constexpr unsigned TEXT_YES = 50184;
constexpr unsigned TEXT_NO = 50185;

int CALLBACK ClientModuleCell(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                              tagROWVANE_NUMBER*)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    const auto* card = reinterpret_cast<const CDlgUser*>(context);
    if (card == nullptr || datum < 0 || static_cast<std::size_t>(datum) >= card->ClientModuleRows().size())
        return 0;
    const CInfoMivoModule& module = card->ClientModuleRows()[static_cast<std::size_t>(datum)];
    std::string text;
    switch (column)
    {
    case MODULE_NAME:
        text = module.GetDesc();
        break;
    case MODULE_TYPE:
        text = korrin::modules::ModuleKindName(module.m_moduleType);
        break;
    case MODULE_AVAILABLE:
        text = korrin::Text(module.m_value != 0 ? TEXT_YES : TEXT_NO);
        break;
    default:
        break;
    }
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text.c_str());
    return 1;
}

// The module of the selected row of the client modules list, if any.
const CInfoMivoModule* SelectedClientModule(const CDlgUser& card, HWND page)
{
    HWND list = GetDlgItem(page, IDC_CLIENT_MODULES);
    const int row = list != nullptr ? GetSelection(list) : -1;
    if (row < GetNFixedRows(list))
        return nullptr;
    const LONG_PTR datum = GetProperty(list, row, -1, ROWVANE_P_DATA);
    if (datum < 0 || static_cast<std::size_t>(datum) >= card.ClientModuleRows().size())
        return nullptr;
    return &card.ClientModuleRows()[static_cast<std::size_t>(datum)];
}

bool IsPhoneText(const std::string& text, std::size_t limit, bool comma)
{
    if (text.empty())
        return true;
    if (text.size() > limit)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [comma](char c)
                       {
                           return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == ' ' || c == '(' ||
                                  c == ')' || c == '+' || c == '-' || (comma && c == ',');
                       });
}

int CALLBACK PhoneJudge(const char* text, int, int maxLength, int, long, char*)
{
    return text != nullptr && IsValidPhone(text, static_cast<std::size_t>(maxLength)) ? 1 : 0;
}

int CALLBACK SmsJudge(const char* text, int, int maxLength, int, long, char*)
{
    return text != nullptr && IsValidSmsPhones(text, static_cast<std::size_t>(maxLength)) ? 1 : 0;
}

korrin::Services* PluginOf(CGlobalInfo* info)
{
    return korrin::ServicesOf(info);
}

void Refresh(CDlgUser& card)
{
    card.EnableControls(card.GetReqInfo() != nullptr ? card.GetReqInfo()->GetData() : nullptr);
}

// "Edit..." 3091 and "Technological modules" 3094.
void EditModules(CDlgUser& card, HWND page, int kind)
{
    korrin::ModulesSet all;
    if (!card.LoadModuleList(all, kind))
        return;
    const MyRolePerms& rights = MyRolePerms::Instance();
    const bool insert = card.IsInsertMode(nullptr);
    const int right = kind == 0 ? RIGHT_CLIENT_MODULES : RIGHT_TECH_MODULES;
    const bool readOnly = !(rights.CanEdit(right, insert) && rights.CanEdit(RIGHT_USERS, insert));
    korrin::ModulesSet& working = kind == 0 ? card.WorkingClientModules() : card.WorkingTechModules();
    const CInfoMivoModule* preselected = nullptr;
    CInfoMivoModule selected;
    if (kind == 0)
        if (const CInfoMivoModule* row = SelectedClientModule(card, page))
        {
            selected = *row;
            preselected = &selected;
        }
    CDlgEditModulePerms dialog(card.GetGlobalInfo(), korrin::Text(kind == 0 ? TEXT_CLIENT_MODULES : TEXT_TECH_MODULES),
                               preselected, card.GetEditedUser(), &all, working, readOnly);
    if (dialog.DoModal() != IDOK)
        return;
    working = dialog.Result();
    if (kind == 0)
        card.ShowClientModules();
}

void EditSendRights(CDlgUser& card)
{
    korrin::Services* plugin = PluginOf(card.GetGlobalInfo());
    CInfoSendMsg& send = card.WorkingSendMsg();
    std::string fullName;
    std::string organisation;
    if (const Mivo::CInfoUser* user = plugin != nullptr ? plugin->FindUser(send.m_client, false) : nullptr)
    {
        fullName = user->Person.Name.GetFullName();
        organisation = std::string(user->Person.OrgName, strnlen(user->Person.OrgName, sizeof user->Person.OrgName));
    }
    const MyRolePerms& rights = MyRolePerms::Instance();
    const bool insert = card.IsInsertMode(nullptr);
    const bool readOnly = !(rights.CanEdit(RIGHT_USERS, insert) && rights.CanEdit(RIGHT_SEND_RIGHTS, insert));
    CDlgClientsOFEditList dialog(card.GetGlobalInfo(), &card.WorkingSendOrgs(), send.m_backRights != 0, fullName,
                                 organisation, readOnly);
    if (dialog.DoModal(card.GetHwnd()) != IDOK)
        return;
    send.m_traderOrgs.clear();
    for (const auto& [id, org] : dialog.WorkingOrganisations())
        send.m_traderOrgs.insert(id);
    card.WorkingSendOrgs() = dialog.WorkingOrganisations();
    send.m_backRights = dialog.WorkingReceive() ? 1 : 0;
    card.RefreshOrgCache();
}

void OnCommand(CDlgUser& card, HWND page, int id, int code)
{
    Mivo::CInfoUser* user = card.EditedRecord();
    if (user == nullptr)
        return;
    const MyRolePerms& rights = MyRolePerms::Instance();
    if (code == BN_CLICKED)
    {
        for (const LetterBox& box : LETTER_BOXES)
            if (box.id == id)
            {
                ApplyLetter(user, box.letter, IsDlgButtonChecked(page, id) == BST_CHECKED);
                if (id == IDC_VIEW_NEWS)
                    card.ShowNewsCodes();
            }
        switch (id)
        {
        case IDC_AGENCIES:
        {
            const bool readOnly = !rights.CanEdit(RIGHT_NEWS, false) || card.TradeRolesPage().InTradeRoles();
            CDlgSelectNewsAgencies dialog(card.GetGlobalInfo(), &card.WorkingNewsPerm().m_agencies, readOnly);
            if (dialog.DoModal(card.GetHwnd()) == IDOK)
                card.ShowNewsCodes();
            break;
        }
        case IDC_ATTORNEY_EDIT:
        {
            CDlgEditGeneralDoverennost dialog(card.GetGlobalInfo(), card.WorkingMarketsPerm(),
                                              card.WorkingMarketsClientsPerm());
            if (dialog.DoModal(card.GetHwnd()) == IDOK)
                card.ShowAttorneyCount();
            break;
        }
        case IDC_MODULES_EDIT:
            EditModules(card, page, 0);
            break;
        case IDC_TECH_MODULES:
            EditModules(card, page, 1);
            break;
        case IDC_SEND_RIGHTS:
            EditSendRights(card);
            break;
        default:
            break;
        }
    }
    else if (code == EN_CHANGE)
    {
        HWND edit = GetDlgItem(page, id);
        CInfoUserExtra& extra = card.WorkingUserExtra();
        if (id == IDC_EMAIL)
        {
            CheckInputText(edit, EN_CHANGE, static_cast<int>(EMAIL_LIMIT), &is_valid_input);
            extra.m_email = ItemText(page, id);
        }
        else if (id == IDC_PHONE && ItemText(page, id) != extra.m_phone)
        {
            CheckInputText(edit, EN_CHANGE, static_cast<int>(PHONE_LIMIT), &PhoneJudge);
            extra.m_phone = ItemText(page, id);
        }
        else if (id == IDC_SMS && ItemText(page, id) != extra.m_sms)
        {
            CheckInputText(edit, EN_CHANGE, static_cast<int>(SMS_LIMIT), &SmsJudge);
            extra.m_sms = ItemText(page, id);
        }
    }
    else if (code == CBN_KILLFOCUS && id == IDC_MSG_GROUP)
    {
        std::string& group = card.WorkingMsgGroupText();
        group = ItemText(page, id);
        if (SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0) == CB_ERR)
        {
            group = TrimBlanks(group);
            SetDlgItemTextA(page, id, group.c_str());
        }
    }
    // The enabling follows what a person did. Focus notices change nothing
    // it reads, and they come also while the card and its catalog go (the
    // focus leaves the page then), when the card must not be asked.
    if (code == BN_CLICKED || code == EN_CHANGE || code == CBN_SELCHANGE)
        Refresh(card);
}

void DrawNewsLabel(const DRAWITEMSTRUCT& item)
{
    if (!MyRolePerms::Instance().CanRead(RIGHT_NEWS))
        return;
    char buffer[2048] = {};
    GetWindowTextA(item.hwndItem, buffer, sizeof buffer);
    const std::string text = buffer;
    const std::string suffix = NewsCountSuffix(text);
    HDC dc = item.hDC;
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &item.rcItem, face);
    DeleteObject(face);
    SetTextColor(dc, NEWS_COLOUR);
    SetBkMode(dc, TRANSPARENT);
    SIZE suffixSize{};
    GetTextExtentPoint32A(dc, suffix.c_str(), static_cast<int>(suffix.size()), &suffixSize);
    RECT textRect = item.rcItem;
    textRect.right = std::max(textRect.left, textRect.right - suffixSize.cx);
    RECT measured = textRect;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured,
              DT_SINGLELINE | DT_VCENTER | DT_CALCRECT | DT_NOPREFIX);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    RECT suffixRect = item.rcItem;
    // Right after the text, or at the right edge when the text is too wide.
    suffixRect.left = std::min(measured.right, textRect.right);
    DrawTextA(dc, suffix.c_str(), static_cast<int>(suffix.size()), &suffixRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void OnDateNotify(CDlgUser& card, HWND page, const NMHDR& header)
{
    Mivo::CInfoUser* user = card.EditedRecord();
    if (user != nullptr && header.code == DTN_DATETIMECHANGE)
    {
        SYSTEMTIME date{};
        if (SendMessageA(header.hwndFrom, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date)) == GDT_VALID)
        {
            (header.idFrom == static_cast<UINT_PTR>(IDC_EFFECTIVE_DATE) ? user->BeginDate : user->EndDate) =
                FileTime(date);
            card.SetShowsDefaultDates(false);
        }
    }
    (void)page;
    // Focus notices come also while the card's window goes (the focus
    // leaves the picker then); the enabling follows a date a person set.
    if (header.code == DTN_DATETIMECHANGE || header.code == DTN_CLOSEUP)
        Refresh(card);
}
} // namespace

bool IsValidPhone(const std::string& text, std::size_t limit)
{
    return IsPhoneText(text, limit, false);
}

bool IsValidSmsPhones(const std::string& text, std::size_t limit)
{
    return IsPhoneText(text, limit, true);
}

void ApplyLetter(Mivo::CInfoUser* user, char letter, bool checked)
{
    if (user == nullptr || letter == '\0')
        return;
    char* mode = user->Mode;
    const std::size_t length = strnlen(mode, sizeof user->Mode);
    char* found = static_cast<char*>(std::memchr(mode, letter, length));
    if (checked)
    {
        if (found == nullptr && length + 1 < sizeof user->Mode)
        {
            mode[length] = letter;
            mode[length + 1] = '\0';
        }
        return;
    }
    std::string kept(mode, length);
    kept.erase(std::remove(kept.begin(), kept.end(), letter), kept.end());
    std::memset(mode, 0, sizeof user->Mode);
    std::memcpy(mode, kept.data(), kept.size());
}

std::string NewsText(const std::set<std::string>& agencies)
{
    return Joined(agencies, ",");
}

int NewsCount(const std::string& text)
{
    std::set<std::string> codes;
    std::vector<std::string> rejected;
    ParseCodes(text.c_str(), NEWS_CODE_LIMIT, ',', &codes, &rejected);
    return static_cast<int>(codes.size());
}

std::string NewsCountSuffix(const std::string& text)
{
    return " (" + std::to_string(NewsCount(text)) + ")";
}

std::string AttorneyCountText(std::size_t entries)
{
    if (entries == 0)
        return korrin::Text(TEXT_NOT_USED);
    return "(" + std::to_string(entries) + ")";
}

std::string TrimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

void KeepModulesOfKind(korrin::ModulesSet& modules, int kind)
{
    for (auto module = modules.begin(); module != modules.end();)
    {
        bool drop = kind != -1 && module->m_kind != kind;
        for (const auto& [id, type] : SECURITY_MODULES)
            drop = drop || (module->m_moduleId == id && module->m_moduleType == type);
        module = drop ? modules.erase(module) : std::next(module);
    }
}

bool DefaultEndDate(CGlobalInfo* globalInfo, const SYSTEMTIME& begin, SYSTEMTIME& end)
{
    end = begin;
    korrin::Services* plugin = PluginOf(globalInfo);
    if (plugin == nullptr)
        return false;
    // The plug-in's catalog when one is open; else one is read and kept by
    // the plug-in, quietly: a card filled while the server cannot answer
    // shows the begin again instead of an error box at every user.
    auto* validity =
        dynamic_cast<CCatalogAuthorityValidity*>(plugin->FindCatalogByTable(CCatalogAuthorityValidity::TABLE_NAME));
    if (validity == nullptr)
    {
        auto own = std::make_unique<CCatalogAuthorityValidity>(globalInfo);
        plugin->PluginBase().AddCatalog(own.get());
        if (!own->Load(CCatalogAuthorityValidity::LOAD_READ))
        {
            plugin->PluginBase().RemoveCatalog(own.get());
            return false;
        }
        validity = own.release();
    }
    if (validity->GetCurrent().m_dateEnd.empty())
        return false;
    SYSTEMTIME date{};
    if (!ParseDayText(validity->GetCurrent().m_dateEnd, date))
        return false;
    end = date;
    return true;
}

bool ParseDayText(const std::string& text, SYSTEMTIME& date)
{
    // The server writes "YYYY-MM-DD"; a person's "DD.MM.YYYY" reads too.
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    char tail = '\0';
    const bool iso = std::sscanf(text.c_str(), "%4u-%2u-%2u%c", &year, &month, &day, &tail) == 3;
    if (!iso && std::sscanf(text.c_str(), "%2u.%2u.%4u%c", &day, &month, &year, &tail) != 3)
        return false;
    static const unsigned DAYS[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1601 || month < 1 || month > 12 || day < 1 || day > DAYS[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap)
        return false;
    date = SYSTEMTIME{};
    date.wYear = static_cast<WORD>(year);
    date.wMonth = static_cast<WORD>(month);
    date.wDay = static_cast<WORD>(day);
    return true;
}

INT_PTR CALLBACK CommonPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_INITDIALOG)
    {
        SetWindowLongPtrA(page, GWLP_USERDATA, lparam);
        if (HWND label = GetDlgItem(page, IDC_NEWS_CODES))
            SetWindowLongPtrA(label, GWL_STYLE, (GetWindowLongPtrA(label, GWL_STYLE) & ~0x1FL) | SS_OWNERDRAW);
        SendDlgItemMessageA(page, IDC_MSG_GROUP, CB_LIMITTEXT, GROUP_LIMIT, 0);
        if (HWND list = GetDlgItem(page, IDC_CLIENT_MODULES))
            InitRowvane(list, &ClientModuleCell, MODULE_COLUMNS, static_cast<int>(std::size(MODULE_COLUMNS)), nullptr,
                        -1, static_cast<long>(lparam), nullptr);
        return 1;
    }
    if (message == WM_DESTROY)
        if (HWND list = GetDlgItem(page, IDC_CLIENT_MODULES))
            DestroyRowvane(list);
    auto* card = reinterpret_cast<CDlgUser*>(GetWindowLongPtrA(page, GWLP_USERDATA));
    if (card == nullptr)
        return 0;
    switch (message)
    {
    case ROWVANE_NOTIFY_MESSAGE:
    {
        // An activated module row acts as "Edit..."; a new selection
        // enables the buttons again.
        const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(lparam);
        if (notice == nullptr || RowvaneNotifyList(notice) != GetDlgItem(page, IDC_CLIENT_MODULES))
            break;
        if (wparam == ROWVANE_N_DBLCLK && notice->row > 0)
        {
            if (card->EditedRecord() != nullptr && IsWindowEnabled(GetDlgItem(page, IDC_MODULES_EDIT)))
                EditModules(*card, page, 0);
            Refresh(*card);
        }
        else if (wparam == ROWVANE_N_SELCHANGE)
            Refresh(*card);
        break;
    }
    case WM_COMMAND:
        OnCommand(*card, page, LOWORD(wparam), HIWORD(wparam));
        break;
    case WM_NOTIFY:
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        if (header != nullptr && (header->idFrom == static_cast<UINT_PTR>(IDC_EFFECTIVE_DATE) ||
                                  header->idFrom == static_cast<UINT_PTR>(IDC_EXPIRATION_DATE)))
            OnDateNotify(*card, page, *header);
        break;
    }
    case WM_DRAWITEM:
    {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (item != nullptr && item->CtlID == static_cast<UINT>(IDC_NEWS_CODES))
        {
            DrawNewsLabel(*item);
            return 1;
        }
        break;
    }
    case WM_CTLCOLORSTATIC:
        return static_cast<INT_PTR>(card->SetColorForStaticControl(page, message, wparam, lparam));
    default:
        break;
    }
    return 0;
}
} // namespace korrin::common
