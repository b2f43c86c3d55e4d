#include "users/OperationsPage.h"

#include "common/pickers/CheckListCells.h"
#include "users/DlgUser.h"
#include "users/catalog/UserCardHelpers.h"
#include "users/PermsEditor.h"
#include "users/UserCardRules.h"
#include "kit/Services.h"
#include "kit/Text.h"
#include "common/Vocabulary.h"

#include "Domain/CInfoFirm.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/rights/MyRolePerms.h"

#include <rowvane.h>

#include <array>
#include <cstring>

namespace korrin::perms
{
namespace
{
// Modules 1001 and 1002 exist in several types; a template means their
// plug-in entries.
constexpr int PLUGIN_MODULE_A = 1001;
constexpr int PLUGIN_MODULE_B = 1002;
constexpr int PLUGIN_TYPE = 3001;

using korrin::card::AddLetter;
using korrin::card::HasLetter;
using korrin::checklists::CheckedKeys;
using korrin::checklists::CopyCell;
using korrin::ItemText;

constexpr int RIGHT_USERS = 101;
constexpr int RIGHT_NEWS = 151;
constexpr std::size_t FIELD_LIMIT = 63;

constexpr std::array<_COLUMN_PARAM, 3> LETTER_COLUMNS = {{
    {0, 0, 30, 1},
    {1, 50167, 56, 6},
    {2, 25445, 222, 6},
}};
constexpr std::array<_COLUMN_PARAM, 4> CLASS_COLUMNS = {{
    {0, 0, 30, 1},
    {1, 50167, 56, 6},
    {2, 50170, 70, 6},
    {3, 50171, 170, 6},
}};
constexpr int CHECK_COLUMN = 1;

// The boxes of the other pages that stand for a letter of the user's flags.
struct FlagBox
{
    int page;
    int id;
    char letter;
};
constexpr FlagBox TEMPLATE_BOXES[] = {
    {korrin::card::PAGE_COMMON, korrin::card::DlgUserIds::IDC_BLOCKED, 'l'},
    {korrin::card::PAGE_COMMON, korrin::common::CommonPageIds::IDC_BETA_TESTER, 'z'},
    {korrin::card::PAGE_COMMON, korrin::common::CommonPageIds::IDC_ACCESS_SERVER, 'W'},
    {korrin::card::PAGE_COMMON, korrin::common::CommonPageIds::IDC_TERMINAL_API, 'P'},
    {korrin::card::PAGE_COMMON, korrin::common::CommonPageIds::IDC_TECHNOLOGICAL, '$'},
    {korrin::card::PAGE_COMMON, korrin::common::CommonPageIds::IDC_RECEIVE_MESSAGES, 'r'},
    {korrin::card::PAGE_COMMON, korrin::common::CommonPageIds::IDC_SEND_MESSAGES, 's'},
    {korrin::card::PAGE_COMMON, korrin::common::CommonPageIds::IDC_ARCHIVES, 'h'},
    {korrin::card::PAGE_SECURITY, korrin::card::SecurityPageIds::IDC_SIGNATURE_REQUIRED, static_cast<char>(81)},
};
constexpr int IDC_AGENCIES = korrin::common::CommonPageIds::IDC_AGENCIES;
constexpr int IDC_WEB_ACCESS = korrin::card::SecurityPageIds::IDC_ACCESS_WEB;
constexpr int IDC_DESKTOP_ACCESS = korrin::card::SecurityPageIds::IDC_ACCESS_DESKTOP;

// Row data are the index plus one: no row carries the datum 0.
LONG_PTR DatumOf(std::size_t index)
{
    return static_cast<LONG_PTR>(index) + 1;
}

int IndexOf(LONG_PTR datum)
{
    return datum == ROWVANE_NO_DATA ? -1 : static_cast<int>(datum - 1);
}

int CALLBACK LetterText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size, tagROWVANE_NUMBER*)
{
    const auto& rows = RightsLetterRows();
    const int index = IndexOf(datum);
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return 0;
    return CopyCell(column == 2 ? korrin::Text(rows[static_cast<std::size_t>(index)].text) : std::string(), buffer,
                    size);
}

int CALLBACK LetterOrder(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    return first < second ? -1 : first > second ? 1 : 0;
}

int CALLBACK ClassText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size, tagROWVANE_NUMBER*)
{
    const auto* card = reinterpret_cast<const CDlgUser*>(context);
    const int index = IndexOf(datum);
    if (card == nullptr || index < 0 || index >= static_cast<int>(card->Classes().size()))
        return 0;
    const CInfoSecClass& secClass = card->Classes()[static_cast<std::size_t>(index)];
    return CopyCell(column == 2   ? secClass.m_code
                    : column == 3 ? secClass.GetClassInfoLang()
                                  : std::string(),
                    buffer, size);
}

int CALLBACK ClassOrder(LONG_PTR context, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    const auto* card = reinterpret_cast<const CDlgUser*>(context);
    const int a = IndexOf(first), b = IndexOf(second);
    const int count = card != nullptr ? static_cast<int>(card->Classes().size()) : 0;
    if (a < 0 || b < 0 || a >= count || b >= count)
        return a < b ? -1 : a > b ? 1 : 0;
    return lstrcmpA(card->Classes()[static_cast<std::size_t>(a)].m_code.c_str(),
                    card->Classes()[static_cast<std::size_t>(b)].m_code.c_str());
}

void FillLetters(HWND list)
{
    if (list == nullptr)
        return;
    DelLines(list, 1, -1);
    for (std::size_t i = 0; i < RightsLetterRows().size(); ++i)
        InsLineWithData(list, DatumOf(i));
    SendMessageA(list, ROWVANE_MSG_REFRESH, 0, 0);
}

void FillClasses(HWND list, const std::vector<CInfoSecClass>& classes)
{
    if (list == nullptr)
        return;
    DelLines(list, 1, -1);
    for (std::size_t i = 0; i < classes.size(); ++i)
        InsLineWithData(list, DatumOf(i));
    SendMessageA(list, ROWVANE_MSG_REFRESH, 0, 0);
}

void FillFirms(HWND page)
{
    HWND combo = GetDlgItem(page, IDC_OPS_FIRMS);
    korrin::Services* plugin = korrin::TheServices();
    if (combo == nullptr || plugin == nullptr)
        return;
    const std::string previous = ItemText(page, IDC_OPS_FIRMS);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const auto& [id, firm] : plugin->GetFirmsMap())
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(firm.FirmName.c_str()));
    if (!previous.empty())
        SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(previous.c_str()));
}

bool Ask(HWND page, const std::string& text)
{
    return MessageBoxA(page, text.c_str(), korrin::Text(TEXT_ATTENTION).c_str(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void Inform(HWND page, unsigned text)
{
    MessageBoxA(page, korrin::Text(text).c_str(), korrin::Text(TEXT_INFORMATION).c_str(), MB_OK | MB_ICONINFORMATION);
}
} // namespace

bool ParseTypedCodes(const std::string& text, char delimiter, std::set<std::string>& codes,
                     std::vector<std::string>& invalid)
{
    std::string cleaned;
    for (char c : text)
    {
        if (c == '\n')
            continue;
        cleaned += c == '\r' ? delimiter : c;
    }
    codes.clear();
    invalid.clear();
    ParseCodes(cleaned.c_str(), CLIENT_CODE_LIMIT, delimiter, &codes, &invalid);
    return invalid.empty();
}

std::string InvalidCodesMessage(const std::string& groupText, const std::vector<std::string>& invalid)
{
    const std::string field = groupText.substr(0, FIELD_LIMIT);
    std::string message = korrin::FormatTextId(TEXT_BAD_FIELD, field.c_str());
    message += "\n" + korrin::Text(TEXT_INVALID_CODES);
    for (std::size_t i = 0; i < invalid.size() && i < INVALID_CODES_LISTED; ++i)
        message += "\n" + invalid[i];
    if (invalid.size() > INVALID_CODES_LISTED)
        message += "\n...";
    return message;
}

std::set<std::string> TemplateNews(const CInfoTemplate& chosen, const std::set<std::string>& current, bool& viewNews)
{
    if (chosen.m_mode != 0)
    {
        std::set<std::string> merged = current;
        bool added = false;
        for (const std::string& code : chosen.m_codes)
            added = merged.insert(code).second || added;
        viewNews = added;
        return merged;
    }
    viewNews = !chosen.m_codes.empty();
    return chosen.m_codes;
}

INT_PTR CALLBACK OperationsPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_INITDIALOG)
    {
        SetWindowLongPtrA(page, GWLP_USERDATA, lparam);
        if (auto* card = reinterpret_cast<CDlgUser*>(lparam))
            card->InitOperationsPage(page);
        return 1;
    }
    if (message == WM_DESTROY)
    {
        // The lists' callback records go with the page, card or none.
        for (int id : {IDC_LETTERS, IDC_OPS_CLASSES})
            if (HWND list = GetDlgItem(page, id))
                DestroyRowvane(list);
        return 0;
    }
    auto* card = reinterpret_cast<CDlgUser*>(GetWindowLongPtrA(page, GWLP_USERDATA));
    if (card == nullptr)
        return 0;
    switch (message)
    {
    case WM_SHOWWINDOW:
        if (wparam != 0)
        {
            korrin::Services* plugin = korrin::TheServices();
            const char delimiter = plugin != nullptr ? plugin->GetClientCodeDelimiter() : ',';
            SetDlgItemTextA(page, IDC_CODES_GROUP, korrin::FormatTextId(TEXT_CODES_GROUP, delimiter).c_str());
        }
        break;
    case WM_COMMAND:
        card->OnOperationsCommand(page, LOWORD(wparam), HIWORD(wparam));
        break;
    case ROWVANE_NOTIFY_MESSAGE:
        card->OnOperationsListNotify(page, static_cast<int>(wparam), lparam);
        break;
    default:
        break;
    }
    return 0;
}
std::vector<std::string> TemplateModules(const CInfoTemplate& chosen, const korrin::ModulesSet& all, int userId,
                                         korrin::ModulesSet& client, korrin::ModulesSet& tech)
{
    if (chosen.m_mode == 0)
    {
        client.clear();
        tech.clear();
    }
    auto global = [&all](int moduleId) -> const CInfoMivoModule*
    {
        for (const CInfoMivoModule& module : all)
            if (module.m_moduleId == moduleId &&
                ((moduleId != PLUGIN_MODULE_A && moduleId != PLUGIN_MODULE_B) || module.m_moduleType == PLUGIN_TYPE))
                return &module;
        return nullptr;
    };
    // The user's copy of a module (the global one when the user has none
    // yet) changed by `change`; false leaves the rights as they were.
    auto update = [&client, &tech](const CInfoMivoModule& module, auto change)
    {
        korrin::ModulesSet& set = module.m_kind == 0 ? client : tech;
        const auto found = set.find(module);
        CInfoMivoModule copy = found != set.end() ? *found : module;
        if (!change(copy))
            return false;
        if (found != set.end())
            set.erase(found);
        set.insert(std::move(copy));
        return true;
    };
    std::vector<std::string> missing;
    // The lambdas take copies of the bindings: clang before 16 cannot
    // capture a structured binding.
    for (const auto& [moduleId, bound] : chosen.m_perms)
    {
        const auto value = bound;
        const CInfoMivoModule* module = global(moduleId);
        if (module == nullptr || (module->m_kind != 0 && module->m_kind != 1))
        {
            missing.push_back(std::to_string(moduleId));
            continue;
        }
        update(*module,
               [&](CInfoMivoModule& copy)
               {
                   copy.SetUserIDAndValue(value == -1 ? -1 : userId, value == -1 ? 1 : value);
                   return true;
               });
    }
    for (const auto& [moduleId, boundItem, bound] : chosen.m_rolePerms)
    {
        const auto itemId = boundItem;
        const auto value = bound;
        const CInfoMivoModule* module = global(moduleId);
        const bool known = module != nullptr && (module->m_kind == 0 || module->m_kind == 1) &&
                           update(*module,
                                  [&](CInfoMivoModule& copy)
                                  {
                                      PLUGIN_PERM* item = copy.FindPerm(itemId);
                                      if (item == nullptr)
                                          return false;
                                      item->m_userId = value == -1 ? -1 : userId;
                                      item->m_value = value == -1 ? 1 : value;
                                      return true;
                                  });
        if (!known)
            missing.push_back(std::to_string(moduleId) + "." + std::to_string(itemId));
    }
    return missing;
}
} // namespace korrin::perms

using namespace korrin::perms;

void CDlgUser::InitOperationsPage(HWND page)
{
    if (page == nullptr)
        return;
    ::SendDlgItemMessageA(page, IDC_OPS_CODES, EM_LIMITTEXT, 0, 0);
    const long context = reinterpret_cast<long>(this);
    if (HWND letters = ::GetDlgItem(page, IDC_LETTERS))
        if (InitRowvane(m_globalInfo, letters, &LetterText, LETTER_COLUMNS.data(),
                        static_cast<int>(LETTER_COLUMNS.size()), &LetterOrder, CHECK_COLUMN, context, &m_fonts))
            FillLetters(letters);
    if (HWND classes = ::GetDlgItem(page, IDC_OPS_CLASSES))
        if (InitRowvane(m_globalInfo, classes, &ClassText, CLASS_COLUMNS.data(), static_cast<int>(CLASS_COLUMNS.size()),
                        &ClassOrder, CHECK_COLUMN, context, &m_fonts))
            FillClasses(classes, m_classes);
    FillFirms(page);
    EnableOperationsPage(page);
}

void CDlgUser::FillTemplateList()
{
    HWND page = PageWindow(korrin::card::PAGE_OPERATIONS);
    HWND combo = page != nullptr ? ::GetDlgItem(page, IDC_TEMPLATES) : nullptr;
    if (combo == nullptr)
        return;
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const auto& [name, entry] : m_templates)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    EnableOperationsPage(page);
}

void CDlgUser::EnableOperationsPage(HWND page)
{
    if (page == nullptr)
        return;
    MyRolePerms& perms = MyRolePerms::Instance();
    const bool allowed = !perms.IsSubbroker() || perms.CanEdit(RIGHT_USERS, false);
    const bool user = allowed && m_hasRecord;
    const bool connected = Connected();
    const bool roles = InTradeRoles();
    auto enable = [page](int id, bool on)
    {
        if (HWND control = ::GetDlgItem(page, id))
            ::EnableWindow(control, on ? TRUE : FALSE);
    };
    for (HWND child = ::GetWindow(page, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        const int id = GetDlgCtrlID(child);
        if (id == IDC_OPS_CODES || id == IDC_CODES_GROUP || id == IDC_CODES_NOTE || id == IDC_ADD_CODES ||
            id == IDC_REMOVE_CODES)
            continue;
        ::EnableWindow(child, allowed && user && connected && !roles ? TRUE : FALSE);
    }
    const bool codes = connected && user;
    enable(IDC_OPS_CODES, codes);
    const bool typed = codes && !ItemText(page, IDC_OPS_CODES).empty();
    enable(IDC_ADD_CODES, typed);
    enable(IDC_REMOVE_CODES, typed);
    if (roles)
        return;
    const bool on = user && connected;
    HWND letters = ::GetDlgItem(page, IDC_LETTERS);
    HWND classes = ::GetDlgItem(page, IDC_OPS_CLASSES);
    const int checkedLetters = letters != nullptr ? GetCheckedCount(letters) : 0;
    const int checkedClasses = classes != nullptr ? GetCheckedCount(classes) : 0;
    const bool firm = !ItemText(page, IDC_OPS_FIRMS).empty();
    const bool chosenTemplate =
        ::SendDlgItemMessageA(page, IDC_TEMPLATES, CB_GETCURSEL, 0, 0) != CB_ERR && !m_templates.empty();
    enable(IDC_LETTERS, on);
    enable(IDC_OPS_FIRMS, on);
    enable(IDC_OPS_CLASSES, on);
    enable(IDC_TEMPLATES, on);
    enable(IDC_SET_LETTERS, on && checkedLetters > 0);
    enable(IDC_UNSET_LETTERS, on && checkedLetters > 0);
    enable(IDC_SELECT_ALL_CLASSES, on && checkedClasses < static_cast<int>(m_classes.size()));
    enable(IDC_CLEAR_CLASSES, on && checkedClasses > 0);
    enable(IDC_APPLY_FIRM, on && firm && checkedClasses > 0);
    enable(IDC_APPLY_TEMPLATE, on && chosenTemplate);
}

void CDlgUser::ClearOperationsPage()
{
    HWND page = PageWindow(korrin::card::PAGE_OPERATIONS);
    if (page == nullptr)
        return;
    SetDlgItemTextA(page, IDC_OPS_CODES, "");
    for (int id : {IDC_LETTERS, IDC_OPS_CLASSES})
        if (HWND list = ::GetDlgItem(page, id))
            SetCheckedKeys(list, nullptr, 0);
    ::SendDlgItemMessageA(page, IDC_OPS_FIRMS, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SendDlgItemMessageA(page, IDC_TEMPLATES, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EnableOperationsPage(page);
}

void CDlgUser::OnOperationsCommand(HWND page, int id, unsigned code)
{
    CPermsEditor* editor = EditorOf(*this);
    switch (id)
    {
    case IDC_ADD_CODES:
    case IDC_REMOVE_CODES:
    {
        if (code != BN_CLICKED || !Ask(page, korrin::Text(TEXT_ASK_OPERATION)))
            break;
        korrin::Services* plugin = korrin::TheServices();
        const char delimiter = plugin != nullptr ? plugin->GetClientCodeDelimiter() : ',';
        std::set<std::string> codes;
        std::vector<std::string> invalid;
        if (!ParseTypedCodes(ItemText(page, IDC_OPS_CODES), delimiter, codes, invalid))
        {
            MessageBoxA(page, InvalidCodesMessage(ItemText(page, IDC_CODES_GROUP), invalid).c_str(),
                        korrin::Text(korrin::card::TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
            break;
        }
        if (editor != nullptr)
            editor->ChangeClientCodes(codes, id == IDC_ADD_CODES);
        break;
    }
    case IDC_SET_LETTERS:
    case IDC_UNSET_LETTERS:
    {
        if (code != BN_CLICKED || !Ask(page, korrin::Text(TEXT_ASK_OPERATION)))
            break;
        std::vector<int> rows;
        for (LONG_PTR key : CheckedKeys(::GetDlgItem(page, IDC_LETTERS)))
            if (IndexOf(key) >= 0)
                rows.push_back(IndexOf(key));
        std::sort(rows.begin(), rows.end());
        if (editor != nullptr && editor->ChangeRights(rows, id == IDC_SET_LETTERS))
            Inform(page, TEXT_CHANGES_APPLIED);
        break;
    }
    case IDC_APPLY_FIRM:
    {
        if (code != BN_CLICKED || !Ask(page, korrin::Text(TEXT_ASK_OPERATION)))
            break;
        std::vector<int> classIds;
        for (LONG_PTR key : CheckedKeys(::GetDlgItem(page, IDC_OPS_CLASSES)))
        {
            const int index = IndexOf(key);
            if (index >= 0 && index < static_cast<int>(m_classes.size()))
                classIds.push_back(m_classes[static_cast<std::size_t>(index)].m_id);
        }
        const std::string firm = ItemText(page, IDC_OPS_FIRMS).substr(0, 63);
        if (editor != nullptr && !classIds.empty() && !firm.empty() && editor->SetFirmCode(classIds, firm))
            Inform(page, TEXT_CHANGES_APPLIED);
        break;
    }
    case IDC_APPLY_TEMPLATE:
    {
        if (code != BN_CLICKED || !m_hasRecord)
            break;
        const std::string name = ItemText(page, IDC_TEMPLATES);
        const auto found = m_templates.find(name);
        if (found == m_templates.end())
            break;
        if (!Ask(page, korrin::FormatTextId(TEXT_ASK_TEMPLATE, name.c_str())))
            break;
        if (editor != nullptr)
            editor->ApplyTemplate(found->second);
        ApplyTemplateToUser(found->second);
        break;
    }
    case IDC_SELECT_ALL_CLASSES:
    case IDC_CLEAR_CLASSES:
        if (code != BN_CLICKED)
            break;
        if (HWND list = ::GetDlgItem(page, IDC_OPS_CLASSES))
        {
            std::vector<LONG_PTR> keys;
            if (id == IDC_SELECT_ALL_CLASSES)
                for (std::size_t i = 0; i < m_classes.size(); ++i)
                    keys.push_back(DatumOf(i));
            SetCheckedKeys(list, keys.empty() ? nullptr : keys.data(), static_cast<int>(keys.size()));
            SendMessageA(list, ROWVANE_MSG_REFRESH, 0, 0);
        }
        break;
    case IDC_OPS_CODES:
    case IDC_TEMPLATES:
    case IDC_OPS_FIRMS:
        break;
    default:
        return;
    }
    EnableOperationsPage(page);
}

void CDlgUser::OnOperationsListNotify(HWND page, int code, LPARAM lparam)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(lparam);
    HWND list = notice != nullptr ? RowvaneNotifyList(notice) : nullptr;
    if (code == ROWVANE_N_REFILL && list != nullptr)
    {
        if (GetDlgCtrlID(list) == IDC_OPS_CLASSES)
            FillClasses(list, m_classes);
        else if (GetDlgCtrlID(list) == IDC_LETTERS)
            FillLetters(list);
    }
    else if (code == ROWVANE_N_CHECKCHANGED)
        EnableOperationsPage(page);
}

void CDlgUser::ApplyTemplateToUser(const CInfoTemplate& chosen)
{
    if (!m_hasRecord)
        return;
    const bool partial = chosen.m_mode != 0;
    // News agencies.
    bool viewNews = false;
    if (!InTradeRoles())
        m_newsPerm.m_agencies = TemplateNews(chosen, m_newsPerm.m_agencies, viewNews);
    // The user record.
    if (!partial)
    {
        m_record.Mode[0] = '\0';
        m_record.Provider2FAId = chosen.m_value;
    }
    else if (chosen.m_value != 0)
        m_record.Provider2FAId = chosen.m_value;
    for (char letter : chosen.m_text2)
        AddLetter(m_record, letter);
    if (viewNews)
        AddLetter(m_record, 'n');
    // The boxes of the other pages follow the flags.
    for (const auto& box : TEMPLATE_BOXES)
        if (HWND window = PageWindow(box.page))
            CheckDlgButton(window, box.id, HasLetter(m_record, box.letter) ? BST_CHECKED : BST_UNCHECKED);
    MyRolePerms& perms = MyRolePerms::Instance();
    if (HWND common = PageWindow(korrin::card::PAGE_COMMON))
    {
        if (perms.CanRead(RIGHT_NEWS))
            CheckDlgButton(common, korrin::card::IDC_VIEW_NEWS, HasLetter(m_record, 'n') ? BST_CHECKED : BST_UNCHECKED);
        if (HWND agencies = ::GetDlgItem(common, IDC_AGENCIES))
            ::EnableWindow(agencies, perms.CanEdit(RIGHT_NEWS, false) &&
                                         IsDlgButtonChecked(common, korrin::card::IDC_VIEW_NEWS) == BST_CHECKED);
    }
    if (HWND blocked = GetDlgItem(korrin::card::IDC_BLOCKED))
        ::SendMessageA(blocked, BM_SETCHECK, HasLetter(m_record, 'l') ? BST_CHECKED : BST_UNCHECKED, 0);
    ShowNewsCodes();
    // Access and login validity.
    int days = chosen.m_days;
    if (days > MAX_VALIDITY_DAYS)
    {
        MessageBoxA(m_hWnd, korrin::FormatTextId(TEXT_BAD_VALIDITY, MAX_VALIDITY_DAYS).c_str(),
                    korrin::Text(korrin::card::TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
        days = MAX_VALIDITY_DAYS;
    }
    const bool hasLogin = !m_login.m_rsaUserName.empty() || m_login.m_userId > 0;
    HWND security = PageWindow(korrin::card::PAGE_SECURITY);
    auto setAccess = [security](int id, int state)
    {
        if (security == nullptr || ::GetDlgItem(security, id) == nullptr)
            return;
        CheckDlgButton(security, id, static_cast<UINT>(state));
        // As if clicked: the page applies the box to the user.
        SendMessageA(security, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(::GetDlgItem(security, id)));
    };
    if (partial)
    {
        if (chosen.m_webState != -1)
            setAccess(IDC_WEB_ACCESS, chosen.GetCheckStateForWebMivo());
        if (chosen.m_mivoState != -1)
            setAccess(IDC_DESKTOP_ACCESS, chosen.GetCkeckStateForMivo());
        if (chosen.m_days != -1)
            m_login.m_validityTerm = days;
    }
    else
    {
        if (hasLogin)
            m_login.m_validityTerm = chosen.m_days == -1 ? MAX_VALIDITY_DAYS : days;
        setAccess(IDC_WEB_ACCESS, chosen.GetCheckStateForWebMivo());
        setAccess(IDC_DESKTOP_ACCESS, chosen.GetCkeckStateForMivo());
    }
    // Module rights, over the modules the plug-in knows.
    korrin::Services* plugin = korrin::TheServices();
    korrin::ModulesSet all;
    korrin::ModulesSet particular;
    if (plugin != nullptr && plugin->GetUserMivoModules(-1, &all, &particular))
    {
        const std::vector<std::string> missing =
            TemplateModules(chosen, all, m_record.UserId, m_clientModules, m_techModules);
        if (!missing.empty())
        {
            std::string text = korrin::Text(TEXT_BAD_MODULES) + " ";
            for (std::size_t i = 0; i < missing.size(); ++i)
                text += (i == 0 ? "" : ", ") + missing[i];
            MessageBoxA(m_hWnd, text.c_str(), korrin::Text(korrin::card::TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
        }
        ShowClientModules();
    }
    EnableControls(CurrentRow());
}
