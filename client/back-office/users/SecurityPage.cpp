#include "users/SecurityPage.h"

#include "common/catalogs/CatalogAuthorityValidity.h"
#include "common/catalogs/CatalogVENDLE.h"
#include "users/DlgUser.h"
#include "kit/Link.h"
#include "kit/Services.h"
#include "users/SecurityDialogs.h"
#include "kit/Text.h"
#include "common/Vocabulary.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/GlobalInfo.h"
#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include "Alert.h"
#include "Protocol/RequestVocabulary.h"
#include "Times.h"

#include <commctrl.h>
#include <rowvane.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace korrin::card
{
namespace
{
constexpr int RIGHT_USERS = 101;
constexpr int RIGHT_RSA_KEYS = 104;
constexpr int RIGHT_VERBA_KEYS = 105;
constexpr int RIGHT_KA_KEYS = 110;
constexpr int FLAG_TEMPORARY_BLOCKING = 4;
constexpr int VENDLE_ADMINISTRATION = 1 << 1;
constexpr int DAYS_TEXT_LIMIT = 10;
constexpr const char* PARAMS_COLOR = "0x204080";

constexpr unsigned TEXT_NOT_SPECIFIED = 2012;
constexpr unsigned TEXT_LAST_LOGIN = 40427;
constexpr unsigned TEXT_NO_LAST_LOGIN = 40428;
constexpr unsigned TEXT_LOGIN_FAILED = 40429;
constexpr unsigned TEXT_FROM = 40377;
constexpr unsigned TEXT_ERROR_WORD = 40430;
constexpr unsigned TEXT_BLOCKED_UNTIL = 541;
constexpr unsigned TEXT_NO = 537;
constexpr unsigned TEXT_YES_CELL = 50184;
constexpr unsigned TEXT_NO_CELL = 50185;

// The authentication types and the scenarios with their texts.
constexpr std::pair<int, unsigned> TYPE_TEXTS[] = {{0, 2028}, {1, 2029}, {2, 2031}, {3, 2037}, {4, 2046}};
constexpr std::pair<int, unsigned> SCENARIO_TEXTS[] = {{1, 2061}, {2, 2066}};

// The providers the combo never offers: their keys are edited elsewhere.
constexpr int NEVER_OFFERED[] = {3, 4, 5, 6};

const _COLUMN_PARAM RSA_COLUMNS[] = {
    {0, 0, 15, LDT_TEXT}, {1, 24521, 170, LDT_TEXT}, {2, 25508, 72, LDT_TEXT}, {3, 24532, 57, LDT_TEXT}};
const _COLUMN_PARAM SIGNATURE_COLUMNS[] = {
    {0, 25131, 15, LDT_TEXT}, {1, 50017, 170, LDT_TEXT}, {2, 25508, 72, LDT_TEXT}, {3, 24532, 57, LDT_TEXT}};
const _COLUMN_PARAM TWO_FACTOR_COLUMNS[] = {{0, 0, 30, LDT_TEXT}, {1, 0, 145, LDT_TEXT}};
constexpr int ADDRESS_COLUMN_WIDTH = 200;
// The key lists' first data row: row 0 holds the column titles.
constexpr int KEY_LIST_FIRST_ROW = 1;

int CopyCell(const std::string& text, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text.c_str());
    return 1;
}

int Order(const std::string& a, const std::string& b)
{
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string DateText(const FILETIME& time)
{
    if (time.dwLowDateTime == 0 && time.dwHighDateTime == 0)
        return std::string();
    SYSTEMTIME utc{};
    if (!FileTimeToSystemTime(&time, &utc))
        return std::string();
    char text[16];
    std::snprintf(text, sizeof text, "%02hu.%02hu.%04hu", utc.wDay, utc.wMonth, utc.wYear);
    return text;
}

std::string YesNoCell(const std::string& mark)
{
    return Text(!mark.empty() && mark[0] == 'y' ? TEXT_YES_CELL : TEXT_NO_CELL);
}

CSecurityPage* PageOf(LONG_PTR context)
{
    return reinterpret_cast<CSecurityPage*>(context);
}

bool Contains(const std::vector<int>& items, int value)
{
    return std::find(items.begin(), items.end(), value) != items.end();
}

HWND PageItem(HWND page, int id)
{
    return page != nullptr ? GetDlgItem(page, id) : nullptr;
}

int ComboData(HWND combo)
{
    const LRESULT item = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (item == CB_ERR)
        return -1;
    return static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
}

void AddComboItem(HWND combo, const std::string& text, int data)
{
    const LRESULT item = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (item != CB_ERR && item != CB_ERRSPACE)
        SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(data));
}

bool SelectComboData(HWND combo, int data)
{
    const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == data)
        {
            SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return true;
        }
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return false;
}

unsigned TextOfValue(const std::pair<int, unsigned>* table, std::size_t count, int value)
{
    for (std::size_t i = 0; i < count; ++i)
        if (table[i].first == value)
            return table[i].second;
    return 0;
}

void EnableWnd(HWND window, bool on)
{
    if (window != nullptr)
        EnableWindow(window, on ? TRUE : FALSE);
}

void ShowWnd(HWND window, bool on)
{
    if (window != nullptr)
        ShowWindow(window, on ? SW_SHOW : SW_HIDE);
}

// The user administers at least one access server of the server-management
// catalog.
bool IsVendleAdmin(int userId)
{
    korrin::Services* plugin = korrin::TheServices();
    auto* vendle =
        plugin != nullptr ? dynamic_cast<CCatalogVENDLE*>(plugin->SharedCatalog(CCatalogVENDLE::TABLE_NAME)) : nullptr;
    const Mivo::CInfoVendle* admin = vendle != nullptr ? vendle->FindById(userId) : nullptr;
    if (admin == nullptr)
        return false;
    for (const auto& [server, record] : admin->Servers)
        if ((record.Perms & VENDLE_ADMINISTRATION) != 0)
            return true;
    return false;
}

void DisableChildren(HWND page)
{
    for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        EnableWindow(child, FALSE);
}

bool SameModule(const CInfoMivoModule& module, const std::pair<int, int>& key)
{
    return module.m_moduleId == key.first && module.m_moduleType == key.second;
}
} // namespace

// ------------------------------------------------------------ free helpers

int CryptoTypeByKeyWord(const std::string& word)
{
    for (const CryptoProviderInfo& provider : CRYPTO_PROVIDERS)
        if (word == provider.keyWord)
            return provider.type;
    return 0;
}

std::string GetCryptoProviderKey(int type)
{
    const CryptoProviderInfo* provider = FindProviderByType(type);
    return provider != nullptr ? provider->keyWord : std::string();
}

std::string LastLoginText(const Mivo::CInfoUser& user)
{
    if (user.UserId == -1)
        return std::string();
    const LastLoginInfo& last = user.LastLogin;
    const std::string time = last.GetStrLastLogin();
    std::string text;
    if (time.empty())
        text = Text(TEXT_NO_LAST_LOGIN);
    else if (last.IsSuccess())
        text = Text(TEXT_LAST_LOGIN) + time + Text(TEXT_FROM) + last.GetLastIP();
    else
    {
        const int code = last.GetErrorCode();
        text = Text(TEXT_LOGIN_FAILED) + time + Text(TEXT_FROM) + last.GetLastIP() + ".\n" + Text(TEXT_ERROR_WORD) +
               " (" + std::to_string(code) + "): " + LogonResultText(code);
    }
    return text + ".";
}

std::string BlockingText(const CInfoRsaSecurName& login, bool& blocked)
{
    blocked = (login.m_flags & FLAG_TEMPORARY_BLOCKING) != 0 && login.IsStillBlocked();
    if (!blocked)
        return Text(TEXT_NO);
    SYSTEMTIME shown = login.m_blockedUntil;
    SYSTEMTIME local{};
    // A time the local zone cannot take is shown as the server keeps it,
    // in UTC: the page must not fail on one odd row.
    if (SystemTimeToTzSpecificLocalTime(nullptr, &login.m_blockedUntil, &local))
        shown = local;
    return FormatTextId(TEXT_BLOCKED_UNTIL, static_cast<int>(shown.wDay), static_cast<int>(shown.wMonth),
                        static_cast<int>(shown.wYear), static_cast<int>(shown.wHour), static_cast<int>(shown.wMinute));
}

// ------------------------------------------------------------ the page

CSecurityPage::CSecurityPage(CDlgUser& card) : m_card(card)
{
}

CSecurityPage::~CSecurityPage()
{
    Detach();
    if (m_faceBrush != nullptr)
        DeleteObject(m_faceBrush);
}

INT_PTR CALLBACK CSecurityPage::PageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_INITDIALOG)
    {
        SetWindowLongPtrA(page, GWLP_USERDATA, lparam);
        if (auto* card = reinterpret_cast<CDlgUser*>(lparam))
            card->SecurityPage().Init(page);
        return 1;
    }
    auto* card = reinterpret_cast<CDlgUser*>(GetWindowLongPtrA(page, GWLP_USERDATA));
    if (card == nullptr)
        return 0;
    CSecurityPage& self = card->SecurityPage();
    switch (message)
    {
    case WM_COMMAND:
        return self.OnCommand(LOWORD(wparam), HIWORD(wparam));
    case ROWVANE_NOTIFY_MESSAGE:
        self.OnListNotify(wparam, reinterpret_cast<const void*>(lparam));
        return 1;
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lparam) == self.Item(IDC_2FA_PARAMS))
        {
            auto dc = reinterpret_cast<HDC>(wparam);
            SetTextColor(dc, self.m_paramsColor);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            if (self.m_faceBrush == nullptr)
                self.m_faceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<INT_PTR>(self.m_faceBrush);
        }
        return static_cast<INT_PTR>(card->SetColorForStaticControl(page, message, wparam, lparam));
    case WM_DESTROY:
        self.Detach();
        break;
    default:
        break;
    }
    return 0;
}

HWND CSecurityPage::Item(int id) const
{
    return PageItem(m_page, id);
}

const Mivo::CInfoUser* CSecurityPage::User() const
{
    return m_card.GetEditedUser();
}

bool CSecurityPage::Connected() const
{
    CGlobalInfo* info = m_card.GetGlobalInfo();
    return info != nullptr && info->Connected() != 0;
}

bool CSecurityPage::Live() const
{
    return User() != nullptr && Connected();
}

void CSecurityPage::Init(HWND page)
{
    m_page = page;
    const LONG_PTR self = reinterpret_cast<LONG_PTR>(this);
    CGlobalInfo* info = m_card.GetGlobalInfo();
    const ZNT_FONT_SETTINGS* fonts = &m_card.GetFontSet();
    HWND addresses = Item(IDC_ADDRESSES);
    HWND rsa = Item(IDC_RSA_KEYS);
    HWND signature = Item(IDC_SIGNATURE_KEYS);
    HWND apps = Item(IDC_2FA_APPS);
    m_listsReady =
        addresses != nullptr && rsa != nullptr && signature != nullptr && apps != nullptr &&
        InitRowvaneWithOneColumn(addresses, &AddressText, &AddressOrder, 0, ADDRESS_COLUMN_WIDTH,
                                 fonts->m_fontTextData) != 0 &&
        InitRowvane(info, rsa, &RsaKeyText, RSA_COLUMNS, static_cast<int>(std::size(RSA_COLUMNS)), &RsaKeyOrder, -1,
                    static_cast<long>(self), fonts) != 0 &&
        InitRowvane(info, signature, &SignatureKeyText, SIGNATURE_COLUMNS,
                    static_cast<int>(std::size(SIGNATURE_COLUMNS)), &SignatureKeyOrder, -1, static_cast<long>(self),
                    fonts) != 0 &&
        InitRowvane(info, apps, &TwoFactorText, TWO_FACTOR_COLUMNS, static_cast<int>(std::size(TWO_FACTOR_COLUMNS)),
                    &TwoFactorOrder, -1, static_cast<long>(self), fonts) != 0;
    // The application list has no title row: its names speak for themselves.
    if (m_listsReady)
    {
        SetFixed(apps, 0, 0);
        DelLines(apps, 0, -1);
    }
    CheckDlgButton(m_page, IDC_ACCESS_WEB, BST_INDETERMINATE);
    CheckDlgButton(m_page, IDC_ACCESS_DESKTOP, BST_INDETERMINATE);
    SetDlgItemTextA(m_page, IDC_LOGIN_NAME, Text(TEXT_NOT_SPECIFIED).c_str());
    // The two-factor part.
    QueryProviders();
    m_paramsColor = 0;
    InvalidateRect(Item(IDC_2FA_PARAMS), nullptr, TRUE);
    SendDlgItemMessageA(m_page, IDC_2FA_DAYS, EM_LIMITTEXT, DAYS_TEXT_LIMIT, 0);
    AttachDaysValidator(m_daysValidator, Item(IDC_2FA_DAYS));
}

void CSecurityPage::Detach()
{
    if (m_page == nullptr)
        return;
    if (m_listsReady)
        for (int list : {IDC_RSA_KEYS, IDC_SIGNATURE_KEYS, IDC_2FA_APPS})
            if (HWND window = Item(list))
                DestroyRowvane(window);
    m_listsReady = false;
    m_page = nullptr;
}

void CSecurityPage::Fill()
{
    const Mivo::CInfoUser* user = User();
    if (m_page == nullptr)
        return;
    CheckDlgButton(m_page, IDC_SIGNATURE_REQUIRED,
                   user != nullptr && Mivo::CInfoUser::HasPerm(user->Mode, SIGNATURE_LETTER) ? BST_CHECKED
                                                                                             : BST_UNCHECKED);
    FillLastLoginText();
    FillLoginLine();
    FillBlocking();
    FillApplicationAccess();
    FillRsaKeys();
    FillSignatureSettings();
    SetTwoFactorCheckBox();
    UpdateTwoFactorParamsText();
    RefreshTwoFactor();
}

void CSecurityPage::FillLastLoginText()
{
    const Mivo::CInfoUser* user = User();
    SetDlgItemTextA(m_page, IDC_LAST_LOGIN, user != nullptr ? LastLoginText(*user).c_str() : "");
}

void CSecurityPage::FillLoginLine()
{
    const CInfoRsaSecurName& login = m_card.WorkingLogin();
    SetDlgItemTextA(m_page, IDC_LOGIN_NAME,
                    login.m_rsaUserName.empty() ? Text(TEXT_NOT_SPECIFIED).c_str() : login.m_rsaUserName.c_str());
}

void CSecurityPage::FillBlocking()
{
    bool blocked = false;
    SetDlgItemTextA(m_page, IDC_BLOCKING, BlockingText(m_card.WorkingLogin(), blocked).c_str());
    EnableWnd(Item(IDC_UNLOCK), blocked && Live());
}

int CSecurityPage::FillAddressList()
{
    HWND list = Item(IDC_ADDRESSES);
    if (!m_listsReady || list == nullptr)
        return 1;
    DelLines(list, 0, -1);
    const VelAddressMap& entries = m_card.WorkingAddressIP().GetMapAddressIP();
    if (entries.empty())
        return 1;
    for (const auto& [number, text] : entries)
        InsLineWithData(list, reinterpret_cast<LONG_PTR>(&text));
    SetSelection(list, 0, TRUE);
    SendMessageA(list, ROWVANE_MSG_REFRESH, 0, 0);
    return 0;
}

void CSecurityPage::FillApplicationAccess()
{
    for (const auto& [box, key] :
         {std::pair{IDC_ACCESS_WEB, ACCESS_WEB_MODULE}, std::pair{IDC_ACCESS_DESKTOP, ACCESS_DESKTOP_MODULE}})
        for (const CInfoMivoModule& module : m_card.WorkingAccessModules())
            if (SameModule(module, key))
                CheckDlgButton(m_page, box,
                               module.m_userId == -1 ? BST_INDETERMINATE
                                                     : (module.m_value == 1 ? BST_CHECKED : BST_UNCHECKED));
}

void CSecurityPage::SetApplicationAccess(int box)
{
    const Mivo::CInfoUser* user = User();
    if (user == nullptr)
        return;
    const std::pair<int, int> key = box == IDC_ACCESS_WEB ? ACCESS_WEB_MODULE : ACCESS_DESKTOP_MODULE;
    ModulesSet& modules = m_card.WorkingAccessModules();
    for (auto it = modules.begin(); it != modules.end(); ++it)
    {
        if (!SameModule(*it, key))
            continue;
        CInfoMivoModule module = *it;
        const UINT state = IsDlgButtonChecked(m_page, box);
        if (state == BST_CHECKED)
        {
            module.m_userId = user->UserId;
            module.m_value = 1;
        }
        else if (state == BST_UNCHECKED)
        {
            module.m_userId = user->UserId;
            module.m_value = 0;
        }
        else
            // Back to the third state: what the server holds.
            for (const CInfoMivoModule& loaded : m_card.LoadedAccessModules())
                if (SameModule(loaded, key))
                {
                    module.m_userId = loaded.m_userId;
                    module.m_value = loaded.m_value;
                }
        modules.erase(it);
        modules.insert(module);
        return;
    }
}

void CSecurityPage::SetEditButtonTexts(bool edit)
{
    const bool insert = m_card.IsInsertMode(nullptr);
    SetDlgItemTextA(m_page, IDC_EDIT_ADDRESSES, Text(edit ? TEXT_EDIT : TEXT_VIEW).c_str());
    const bool rsa = edit && MyRolePerms::Instance().CanEdit(RIGHT_RSA_KEYS, insert);
    SetDlgItemTextA(m_page, IDC_EDIT_RSA_KEYS, Text(rsa ? TEXT_EDIT : TEXT_VIEW).c_str());
}

void CSecurityPage::FillSignatureSettings()
{
    const Mivo::CInfoUser* user = User();
    HWND combo = Item(IDC_PROVIDER);
    if (user == nullptr)
    {
        if (combo != nullptr)
            SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        CheckDlgButton(m_page, IDC_SIGNATURE_REQUIRED, BST_UNCHECKED);
        m_signature = m_signatureOrig = SignatureSetting();
        m_cryptoType = 0;
        FillSignatureKeys();
        return;
    }
    m_signature.required = Mivo::CInfoUser::HasPerm(user->Mode, SIGNATURE_LETTER);
    m_signature.provider = user->CryptoType;
    m_signatureOrig = m_signature;
    m_cryptoType = CryptoTypeByKeyWord(m_signature.provider);
    const bool insert = m_card.IsInsertMode(nullptr);
    const MyRolePerms& rights = MyRolePerms::Instance();
    const bool edit =
        rights.CanEdit(RIGHT_USERS, insert) &&
        rights.CanEdit(MyRolePerms::GetPermIdByCryptoType(static_cast<_CRYPTO_TYPE>(m_cryptoType)), insert);
    SetDlgItemTextA(m_page, IDC_EDIT_SIGNATURE_KEYS, Text(edit ? TEXT_EDIT : TEXT_VIEW).c_str());
    CheckDlgButton(m_page, IDC_SIGNATURE_REQUIRED, m_signature.required ? BST_CHECKED : BST_UNCHECKED);
    if (combo != nullptr)
        SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    FillProviderCombo();
    SelectProviderItem(m_cryptoType);
    FillSignatureKeys();
}

void CSecurityPage::FillProviderCombo()
{
    HWND combo = Item(IDC_PROVIDER);
    const Mivo::CInfoUser* user = User();
    if (combo == nullptr || user == nullptr || SendMessageA(combo, CB_GETCOUNT, 0, 0) > 0)
        return;
    korrin::Services* plugin = korrin::TheServices();
    for (const CryptoProviderInfo& provider : CRYPTO_PROVIDERS)
    {
        if (std::find(std::begin(NEVER_OFFERED), std::end(NEVER_OFFERED), provider.type) != std::end(NEVER_OFFERED))
            continue;
        const bool enabled = plugin != nullptr && plugin->IsKeyCommandSwitchedOn(provider.command) != 0;
        // The user's own provider stays offered even when it is switched
        // off, so that the card can show what the user has.
        const bool own = strcasecmp(provider.displayName, user->CryptoType) == 0 ||
                         strcasecmp(provider.keyWord, user->CryptoType) == 0;
        if (enabled || own)
            AddComboItem(combo, provider.displayName, provider.type);
    }
    AddComboItem(combo, Text(TEXT_NO_CELL), 0);
}

void CSecurityPage::SelectProviderItem(int type)
{
    if (HWND combo = Item(IDC_PROVIDER); combo != nullptr && !SelectComboData(combo, type))
        SelectComboData(combo, 0);
}

void CSecurityPage::FillSignatureKeys()
{
    HWND list = Item(IDC_SIGNATURE_KEYS);
    if (!m_listsReady || list == nullptr)
        return;
    DelLines(list, KEY_LIST_FIRST_ROW, -1);
    CCardKeys& keys = m_card.CardKeys();
    if (m_cryptoType == VERBA_KEY_PROVIDER)
        for (const auto& [key, record] : keys.VerbaKeys())
            InsLineWithData(list, reinterpret_cast<LONG_PTR>(&record));
    else
        for (const auto& [key, record] : keys.CryptoKeys(m_cryptoType))
            InsLineWithData(list, reinterpret_cast<LONG_PTR>(&record));
    SendMessageA(list, ROWVANE_MSG_REFRESH, 0, 0);
}

void CSecurityPage::FillRsaKeys()
{
    HWND list = Item(IDC_RSA_KEYS);
    if (!m_listsReady || list == nullptr)
        return;
    DelLines(list, KEY_LIST_FIRST_ROW, -1);
    for (const auto& [key, record] : m_card.CardKeys().RsaKeys())
        InsLineWithData(list, reinterpret_cast<LONG_PTR>(&record));
    SendMessageA(list, ROWVANE_MSG_REFRESH, 0, 0);
}

void CSecurityPage::Enable()
{
    if (m_page == nullptr)
        return;
    const Mivo::CInfoUser* user = User();
    const MyRolePerms& rights = MyRolePerms::Instance();
    const bool insert = m_card.IsInsertMode(nullptr);
    const bool subbroker = rights.IsSubbroker();
    if (subbroker)
    {
        const bool users = rights.CanEdit(RIGHT_USERS, insert);
        if (!users)
            DisableChildren(m_page);
        EnableWnd(Item(IDC_ADDRESSES), true);
        EnableWnd(Item(IDC_RSA_KEYS), true);
        for (int id : {IDC_SIGNATURE_REQUIRED, IDC_PROVIDER, IDC_USE_2FA})
            ShowWnd(Item(id), false);
        if (!users || !rights.CanEdit(RIGHT_RSA_KEYS, insert))
            for (int id : {IDC_RSA_GROUP, IDC_RSA_KEYS, IDC_EDIT_RSA_KEYS})
                EnableWnd(Item(id), false);
        if (!users)
            for (int id : {IDC_ADDRESS_GROUP, IDC_ADDRESSES, IDC_EDIT_ADDRESSES})
                ShowWnd(Item(id), false);
    }
    FillLoginLine();
    EnableWnd(Item(IDC_PROVIDER), Live() && !(subbroker && !rights.CanEdit(RIGHT_USERS, insert)));
    const bool keys = user != nullptr && !subbroker;
    EnableWnd(Item(IDC_SIGNATURE_KEYS), keys);
    EnableWnd(Item(IDC_EDIT_SIGNATURE_KEYS), keys && m_cryptoType != 0);
    bool blocked = false;
    BlockingText(m_card.WorkingLogin(), blocked);
    EnableWnd(Item(IDC_UNLOCK), blocked && Live());
    EnableTwoFactor();
}

LONG_PTR CSecurityPage::SelectedDatum(int id) const
{
    HWND list = Item(id);
    if (!m_listsReady || list == nullptr)
        return 0;
    const int row = GetSelection(list);
    if (row < 0)
        return 0;
    const LONG_PTR datum = GetUserDataByCurrentRow(list, row);
    return datum == ROWVANE_NO_DATA ? 0 : datum;
}

INT_PTR CSecurityPage::OnCommand(int id, int code)
{
    if (User() == nullptr)
        return 0;
    const bool clicked = code == BN_CLICKED;
    switch (id)
    {
    case IDC_EDIT_ADDRESSES:
        if (clicked)
            EditAddresses();
        break;
    case IDC_CUSTOM_LOGIN:
        if (clicked)
            EditLogin();
        break;
    case IDC_UNLOCK:
        if (clicked)
        {
            m_card.WorkingLogin().ResetBlocked();
            FillBlocking();
        }
        break;
    case IDC_ACCESS_WEB:
    case IDC_ACCESS_DESKTOP:
        if (clicked)
            SetApplicationAccess(id);
        break;
    case IDC_SIGNATURE_REQUIRED:
        if (clicked)
            m_signature.required = IsDlgButtonChecked(m_page, IDC_SIGNATURE_REQUIRED) == BST_CHECKED;
        break;
    case IDC_PROVIDER:
        if (code == CBN_SELCHANGE)
        {
            HWND combo = Item(IDC_PROVIDER);
            const int data = ComboData(combo);
            if (data < 0)
            {
                SendMessageA(combo, CB_RESETCONTENT, 0, 0);
                FillProviderCombo();
                m_cryptoType = CryptoTypeByKeyWord(m_signatureOrig.provider);
                if (!SelectComboData(combo, m_cryptoType))
                    SendMessageA(combo, CB_SETCURSEL, 0, 0);
                m_signature.provider = m_cryptoType == 0 ? std::string() : m_signatureOrig.provider;
                FillSignatureKeys();
            }
            else if (data != m_cryptoType)
            {
                m_cryptoType = data;
                m_signature.provider = GetCryptoProviderKey(data);
                FillSignatureKeys();
                const bool insert = m_card.IsInsertMode(nullptr);
                const MyRolePerms& rights = MyRolePerms::Instance();
                const bool edit =
                    rights.CanEdit(RIGHT_USERS, insert) &&
                    rights.CanEdit(MyRolePerms::GetPermIdByCryptoType(static_cast<_CRYPTO_TYPE>(data)), insert);
                SetDlgItemTextA(m_page, IDC_EDIT_SIGNATURE_KEYS, Text(edit ? TEXT_EDIT : TEXT_VIEW).c_str());
            }
        }
        break;
    case IDC_EDIT_SIGNATURE_KEYS:
        if (clicked)
            EditSignatureKeys();
        break;
    case IDC_EDIT_RSA_KEYS:
        if (clicked)
            EditRsaKeys();
        break;
    case IDC_USE_2FA:
        if (clicked)
        {
            Mivo::CInfoUser* user = m_card.EditedRecord();
            user->Provider2FAId = IsDlgButtonChecked(m_page, IDC_USE_2FA) == BST_CHECKED ? 1 : 0;
            const int application = SelectedApplication();
            if (user->Provider2FAId == 1 && application == 1)
            {
                if (IsVendleAdmin(user->UserId))
                    if (Mivo::CInfoUser2AuthProvider* entry = m_twoFactor.App(1))
                        entry->Provider.AuthId = TFA_MIVO;
            }
            if (IsDlgButtonChecked(m_page, IDC_2FA_INDIVIDUAL) == BST_CHECKED)
            {
                if (user->Provider2FAId != 1)
                    if (Mivo::CInfoUser2AuthProvider* entry = m_twoFactor.App(application))
                        entry->Provider.AuthId = TFA_NOT_USED;
            }
            RefreshTwoFactor();
            SetTwoFactorCheckBox();
            UpdateTwoFactorParamsText();
        }
        break;
    case IDC_2FA_INDIVIDUAL:
        if (clicked)
        {
            if (Mivo::CInfoUser2AuthProvider* entry = m_twoFactor.App(SelectedApplication()))
                entry->Provider.AuthId = IsDlgButtonChecked(m_page, IDC_2FA_INDIVIDUAL) == BST_CHECKED
                                             ? m_twoFactor.LastType()
                                             : TFA_FOLLOW_PROVIDER;
            RefreshTwoFactor();
        }
        break;
    case IDC_2FA_TYPE:
        if (code == CBN_SELCHANGE)
        {
            const int type = ComboData(Item(IDC_2FA_TYPE));
            if (type >= 0)
            {
                m_twoFactor.SetLastType(type);
                if (Mivo::CInfoUser2AuthProvider* entry = m_twoFactor.App(SelectedApplication()))
                    entry->Provider.AuthId = type;
                for (int day : {IDC_2FA_DAYS, IDC_2FA_DAYS_LABEL, IDC_2FA_DAYS_UNIT})
                    EnableWnd(Item(day), type == TFA_MIVO);
                ShowTwoFactorScenario(SelectedApplication());
            }
        }
        break;
    case IDC_2FA_SCENARIO:
        if (code == CBN_SELCHANGE)
        {
            const int scenario = ComboData(Item(IDC_2FA_SCENARIO));
            if (Mivo::CInfoUser2AuthProvider* entry = m_twoFactor.App(SelectedApplication()); entry && scenario > 0)
                entry->Provider.AuthScenario = scenario;
            ShowTwoFactorScenario(SelectedApplication());
        }
        break;
    case IDC_2FA_EDIT:
        if (clicked)
            EditTwoFactorParams();
        break;
    case IDC_2FA_DAYS:
        if (code == EN_CHANGE)
        {
            m_daysValidator.OnChange(Item(IDC_2FA_DAYS));
            std::int64_t days = 0;
            m_card.WorkingMivo2Auth().m_expireDays =
                m_daysValidator.GetInteger(days) == 0 ? static_cast<int>(days) : -1;
        }
        break;
    default:
        return 0;
    }
    m_card.EnableControls(m_card.GetReqInfo() != nullptr ? m_card.GetReqInfo()->GetData() : nullptr);
    return 1;
}

void CSecurityPage::OnListNotify(WPARAM code, const void* record)
{
    const auto* notice = static_cast<const ROWVANE_NOTIFY*>(record);
    HWND list = RowvaneNotifyList(notice);
    if (list == nullptr || User() == nullptr)
        return;
    const int id = GetDlgCtrlID(list);
    if (code == ROWVANE_N_DBLCLK)
    {
        // A double click on a data row acts as the list's button.
        const bool dataRow = SelectedDatum(id) != 0;
        if (id == IDC_ADDRESSES)
            EditAddresses();
        else if (id == IDC_SIGNATURE_KEYS && dataRow)
            EditSignatureKeys();
        else if (id == IDC_RSA_KEYS && dataRow)
            EditRsaKeys();
    }
    else if (code == ROWVANE_N_SELCHANGE)
    {
        if (id == IDC_2FA_APPS)
        {
            const Mivo::CInfoUser2AuthProvider* entry = m_twoFactor.App(SelectedApplication());
            SetDlgItemTextA(
                m_page, IDC_2FA_APP_NAME,
                entry != nullptr ? CTwoFactorSettings::DisplayName(entry->Provider, GetThreadLocale()).c_str() : "");
            RefreshTwoFactor();
        }
        m_card.EnableControls(m_card.GetReqInfo() != nullptr ? m_card.GetReqInfo()->GetData() : nullptr);
    }
    else if (code == ROWVANE_N_REFILL)
    {
        if (id == IDC_ADDRESSES)
            FillAddressList();
        else if (id == IDC_SIGNATURE_KEYS)
            FillSignatureKeys();
        else if (id == IDC_RSA_KEYS)
            FillRsaKeys();
        else if (id == IDC_2FA_APPS)
            FillTwoFactorList();
    }
}

// ------------------------------------------------------------ dialogs

void CSecurityPage::EditAddresses()
{
    const auto* selected = reinterpret_cast<const std::string*>(SelectedDatum(IDC_ADDRESSES));
    CInfoAddressIP addresses = m_card.WorkingAddressIP();
    if (!SecurityDialogs(m_card.GetGlobalInfo())
             .EditAddresses(m_page, addresses, selected != nullptr ? selected->c_str() : nullptr))
        return;
    m_card.WorkingAddressIP() = addresses;
    FillAddressList();
}

void CSecurityPage::EditLogin()
{
    CInfoRsaSecurName login = m_card.WorkingLogin();
    const int result = SecurityDialogs(m_card.GetGlobalInfo()).EditLogin(m_page, login);
    if (result == IDOK)
    {
        m_card.WorkingLogin() = login;
        m_card.WorkingLogin().ResetBlocked();
    }
    else if (result == 8)
    {
        m_card.WorkingLogin().m_rsaUserName.clear();
        m_card.WorkingLogin().m_password.clear();
    }
    else
        return;
    FillLoginLine();
    FillBlocking();
}

void CSecurityPage::EditSignatureKeys()
{
    if (User() == nullptr)
        return;
    const bool insert = m_card.IsInsertMode(nullptr);
    const MyRolePerms& rights = MyRolePerms::Instance();
    const bool users = rights.CanEdit(RIGHT_USERS, insert);
    ISecurityDialogs& dialogs = SecurityDialogs(m_card.GetGlobalInfo());
    CCardKeys& keys = m_card.CardKeys();
    const LONG_PTR selected = SelectedDatum(IDC_SIGNATURE_KEYS);
    switch (m_cryptoType)
    {
    case 0:
        FillSignatureKeys();
        return;
    case VERBA_KEY_PROVIDER:
    {
        VerbaKeyMap list = keys.VerbaKeys();
        const KeyEditResult result =
            dialogs.EditVerbaKeys(m_page, list, reinterpret_cast<const CInfoVerbaKey*>(selected),
                                  !(users && rights.CanEdit(RIGHT_VERBA_KEYS, insert)));
        if (!result.changed)
            return;
        keys.VerbaKeys() = list;
        break;
    }
    case KA_KEY_PROVIDER:
    {
        CryptoKeyMap list = keys.CryptoKeys(KA_KEY_PROVIDER);
        const KeyEditResult result = dialogs.EditKAKeys(m_page, list, reinterpret_cast<const CInfoCryptoKey*>(selected),
                                                        !(users && rights.CanEdit(RIGHT_KA_KEYS, insert)));
        if (!result.changed)
            return;
        keys.CryptoKeys(KA_KEY_PROVIDER) = list;
        break;
    }
    default:
    {
        CryptoKeyMap list = keys.CryptoKeys(m_cryptoType);
        const int right = MyRolePerms::GetPermIdByCryptoType(static_cast<_CRYPTO_TYPE>(m_cryptoType));
        const KeyEditResult result =
            dialogs.EditCryptoKeys(m_page, m_cryptoType, list, reinterpret_cast<const CInfoCryptoKey*>(selected),
                                   !(users && rights.CanEdit(right, insert)));
        if (!result.changed)
            return;
        keys.CryptoKeys(m_cryptoType) = list;
        ApplyKeyTime(result.keyTime, false);
        break;
    }
    }
    FillSignatureKeys();
}

void CSecurityPage::EditRsaKeys()
{
    if (User() == nullptr)
        return;
    const bool insert = m_card.IsInsertMode(nullptr);
    const MyRolePerms& rights = MyRolePerms::Instance();
    RsaKeyMap list = m_card.CardKeys().RsaKeys();
    std::string folder = m_keyFolder;
    const KeyEditResult result =
        SecurityDialogs(m_card.GetGlobalInfo())
            .EditRsaKeys(m_page, list, reinterpret_cast<const CInfoRsaKey*>(SelectedDatum(IDC_RSA_KEYS)), folder,
                         !(rights.CanEdit(RIGHT_RSA_KEYS, insert) && rights.CanEdit(RIGHT_USERS, insert)));
    if (!result.changed)
        return;
    m_card.CardKeys().RsaKeys() = list;
    m_keyFolder = folder;
    ApplyKeyTime(result.keyTime, true);
    FillRsaKeys();
}

void CSecurityPage::ApplyKeyTime(const FILETIME& keyTime, bool productKeys)
{
    if (keyTime.dwLowDateTime == 0 && keyTime.dwHighDateTime == 0)
        return;
    korrin::Services* plugin = korrin::TheServices();
    auto* validity =
        plugin != nullptr ? plugin->GetAuthorityValidityCatalog(false) : nullptr;
    if (validity == nullptr)
        return;
    const DATE_INFO& rule = productKeys ? validity->GetCurrent().m_onRsa : validity->GetCurrent().m_onCert;
    if (rule.m_on == 0)
        return;
    FILETIME moved = keyTime;
    AddPeriod(rule, moved);
    SYSTEMTIME date{};
    if (!FileTimeToSystemTime(&moved, &date))
        return;
    if (HWND picker = PageItem(m_card.PageWindow(PAGE_COMMON), IDC_EXPIRATION_DATE))
        SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
}

void CSecurityPage::EditTwoFactorParams()
{
    const int type = ComboData(Item(IDC_2FA_TYPE));
    if (type >= 0)
        m_twoFactor.SetLastType(type);
    const int application = SelectedApplication();
    char name[256] = {};
    if (HWND frame = m_card.GetHwnd())
        GetDlgItemTextA(frame, IDC_FULL_NAME, name, sizeof name);
    CInfoMivo2Auth parameters = m_card.WorkingMivo2Auth();
    if (!SecurityDialogs(m_card.GetGlobalInfo())
             .EditTwoFactorParams(m_page, name, parameters, m_twoFactor.LastType(), application < 0 ? 1 : application))
        return;
    m_card.WorkingMivo2Auth() = parameters;
    UpdateTwoFactorParamsText();
}

// ------------------------------------------------------------ two-factor

void CSecurityPage::QueryProviders()
{
    CGlobalInfo* info = m_card.GetGlobalInfo();
    m_twoFactor.ForgetProviders();
    if (info == nullptr)
        return;
    CRequestInfo request(TYPE_2AUTH_PROVIDERS, std::string(), std::string(), std::string(), nullptr);
    request.SetTableName(TABLE_MIVO_2AUTH_PROVIDERS);
    request.SetFrom(&m_card);
    info->QueryCatalog(&request, false, nullptr, 1);
}

void CSecurityPage::QueryUserEntries()
{
    CGlobalInfo* info = m_card.GetGlobalInfo();
    const Mivo::CInfoUser* user = User();
    if (info == nullptr || user == nullptr)
        return;
    m_twoFactor.ForgetUserEntries();
    CRequestInfo request(TYPE_USER_2AUTH_PROVIDERS, std::string(), std::string(), std::string(), nullptr);
    request.SetTableName(TABLE_USER_2AUTH_PROVIDERS);
    request.SetFrom(&m_card);
    _CATALOG_FILTER filter;
    filter.name = Mivo::CInfoUser2AuthProvider::FILTER_USERID;
    CAlert pair;
    pair << std::string(Mivo::CInfoUser2AuthProvider::FILTER_USERID) << user->UserId;
    filter.params << pair;
    info->QueryCatalog(&request, false, &filter, 1);
}

void CSecurityPage::OnProvidersReply(CAlert& rows, int count)
{
    const Mivo::CInfoUser* user = User();
    if (m_twoFactor.ReadProviders(true, rows, count, user != nullptr ? user->UserId : -1))
        FillTwoFactorList();
}

void CSecurityPage::OnUserEntriesReply(CAlert& rows, int count)
{
    const Mivo::CInfoUser* user = User();
    if (user == nullptr)
        return;
    if (m_twoFactor.ReadUserEntries(true, rows, count, user->UserId))
        FillTwoFactorList();
    RefreshTwoFactor();
}

void CSecurityPage::FillTwoFactorList()
{
    HWND list = Item(IDC_2FA_APPS);
    if (!m_listsReady || list == nullptr)
        return;
    DelLines(list, 0, -1);
    const auto& apps = m_twoFactor.Apps();
    const std::vector<int> listed = m_twoFactor.ListedApplications(m_card.IsAdminUser());
    for (int application : listed)
        InsLineWithData(list, static_cast<LONG_PTR>(application));
    SendMessageA(list, ROWVANE_MSG_REFRESH, 0, 0);
    if (apps.empty() || listed.empty())
        return;
    const auto [user, selected] = m_twoFactor.Selection();
    auto remembered = apps.find(selected);
    int row = -1;
    if (remembered != apps.end() && remembered->second.UserId == user)
        row = GetCurrentIndex(list, static_cast<LONG_PTR>(selected));
    SetSelection(list, row >= 0 ? row : 0, FALSE);
}

int CSecurityPage::SelectedApplication() const
{
    HWND list = Item(IDC_2FA_APPS);
    if (!m_listsReady || list == nullptr)
        return -1;
    const int row = GetSelection(list);
    if (row < 0)
        return -1;
    const LONG_PTR datum = GetUserDataByCurrentRow(list, row);
    return datum == ROWVANE_NO_DATA ? -1 : static_cast<int>(datum);
}

void CSecurityPage::ShowTwoFactorScenario(int application)
{
    HWND scenarioCombo = Item(IDC_2FA_SCENARIO);
    if (scenarioCombo == nullptr || application < 0)
        return;
    const Mivo::CInfoUser2AuthProvider entry = m_twoFactor.Effective(application);
    const TwoFactorScenarios scenarios = m_twoFactor.Scenarios(application);
    const std::vector<int> types = m_twoFactor.AllowedTypes(application);
    const int type = entry.Provider.AuthId;
    if (Contains(scenarios.items, entry.Provider.AuthScenario) && Contains(types, type) && type != TFA_NOT_USED)
        SelectComboData(scenarioCombo, entry.Provider.AuthScenario);
    else
    {
        const auto& providers = m_twoFactor.GetProviders();
        auto provider = providers.find(application);
        SelectComboData(scenarioCombo, provider != providers.end() ? provider->second.Provider.AuthScenario : 0);
        EnableWnd(scenarioCombo, false);
    }
}

void CSecurityPage::RefreshTwoFactor()
{
    if (m_page == nullptr)
        return;
    HWND typeCombo = Item(IDC_2FA_TYPE);
    HWND scenarioCombo = Item(IDC_2FA_SCENARIO);
    const int application = SelectedApplication();
    if (application < 0)
    {
        if (scenarioCombo != nullptr)
            SelectComboData(scenarioCombo, 1);
    }
    else
    {
        if (typeCombo != nullptr)
        {
            SendMessageA(typeCombo, CB_RESETCONTENT, 0, 0);
            for (int type : m_twoFactor.AllowedTypes(application))
                AddComboItem(typeCombo, Text(TextOfValue(TYPE_TEXTS, std::size(TYPE_TEXTS), type)), type);
        }
        const TwoFactorScenarios scenarios = m_twoFactor.Scenarios(application);
        if (scenarioCombo != nullptr)
        {
            SendMessageA(scenarioCombo, CB_RESETCONTENT, 0, 0);
            for (int scenario : scenarios.items)
                AddComboItem(scenarioCombo, Text(TextOfValue(SCENARIO_TEXTS, std::size(SCENARIO_TEXTS), scenario)),
                             scenario);
            SelectComboData(scenarioCombo, scenarios.shown);
        }
        if (typeCombo != nullptr)
            SelectComboData(typeCombo, m_twoFactor.Effective(application).Provider.AuthId);
        EnableTwoFactor();
        ShowTwoFactorScenario(application);
    }
    const int days = m_card.WorkingMivo2Auth().m_expireDays;
    if (days == -1)
        m_daysValidator.Clear();
    else
        m_daysValidator.SetInteger(days);
}

void CSecurityPage::EnableTwoFactor()
{
    if (m_page == nullptr)
        return;
    const Mivo::CInfoUser* user = User();
    const bool use = user != nullptr && IsDlgButtonChecked(m_page, IDC_USE_2FA) == BST_CHECKED;
    const int application = SelectedApplication();
    const Mivo::CInfoUser2AuthProvider* entry = m_twoFactor.App(application);
    const bool special = user != nullptr && application == 1 && IsVendleAdmin(user->UserId);
    const bool follows = entry == nullptr || entry->Provider.AuthId == TFA_FOLLOW_PROVIDER;
    EnableWnd(Item(IDC_2FA_APPS), use);
    EnableWnd(Item(IDC_2FA_INDIVIDUAL), use && Connected() && !special);
    CheckDlgButton(m_page, IDC_2FA_INDIVIDUAL, entry != nullptr && !follows ? BST_CHECKED : BST_UNCHECKED);
    EnableWnd(Item(IDC_2FA_TYPE), use && entry != nullptr && !follows && !special);
    EnableWnd(Item(IDC_2FA_SCENARIO), use && !follows && ComboData(Item(IDC_2FA_TYPE)) > 0 && !special);
    const int days[] = {IDC_2FA_DAYS, IDC_2FA_DAYS_LABEL, IDC_2FA_DAYS_UNIT};
    if (!use || entry == nullptr)
    {
        EnableWnd(Item(IDC_2FA_EDIT), false);
        for (int id : days)
            EnableWnd(Item(id), false);
        return;
    }
    const int effective = m_twoFactor.Effective(application).Provider.AuthId;
    const bool edit = (m_twoFactor.AnyMivo() && entry->Provider.AuthId == TFA_FOLLOW_PROVIDER) ||
                      effective == TFA_MIVO || effective == TFA_RADIUS;
    EnableWnd(Item(IDC_2FA_EDIT), edit);
    if (effective != TFA_RADIUS)
        for (int id : days)
            EnableWnd(Item(id), edit);
}

void CSecurityPage::UpdateTwoFactorParamsText()
{
    const CInfoMivo2Auth& parameters = m_card.WorkingMivo2Auth();
    const Mivo::CInfoUser* user = User();
    SetDlgItemTextA(m_page, IDC_2FA_PARAMS, TwoFactorParamsText(parameters).c_str());
    const bool warn = user != nullptr && user->Provider2FAId == 1 && !HasTwoFactorParams(parameters);
    m_paramsColor = warn ? RGB(255, 0, 0) : HexToCOLORREF(PARAMS_COLOR);
    InvalidateRect(Item(IDC_2FA_PARAMS), nullptr, TRUE);
}

void CSecurityPage::SetTwoFactorCheckBox()
{
    const Mivo::CInfoUser* user = User();
    CheckDlgButton(m_page, IDC_USE_2FA, user != nullptr && user->Provider2FAId == 1 ? BST_CHECKED : BST_UNCHECKED);
}

int CSecurityPage::CheckTwoFactor(int& control, std::string& text) const
{
    const Mivo::CInfoUser* user = User();
    return m_twoFactor.Check(user != nullptr, user != nullptr ? user->Provider2FAId : 0, m_card.WorkingMivo2Auth(),
                             control, text);
}

bool CSecurityPage::SaveTwoFactor()
{
    const Mivo::CInfoUser* user = User();
    if (user == nullptr || !m_twoFactor.Changed())
        return true;
    CRequestInfo request(TYPE_USER_2AUTH_PROVIDERS, MAIN_DATABASE, Requests::ReplaceTable, TABLE_USER_2AUTH_PROVIDERS,
                         &m_card);
    CAlert alert = m_twoFactor.SaveAlert(request.GetRequestID(), user->UserId);
    const int application = SelectedApplication();
    if (const Mivo::CInfoUser2AuthProvider* entry = m_twoFactor.App(application))
        m_twoFactor.SetSelection(entry->UserId, application);
    if (!m_card.SendRecvSync(alert, request))
        return false;
    m_twoFactor.Saved();
    return true;
}

// ------------------------------------------------------------ list cells

int CALLBACK CSecurityPage::AddressText(LONG_PTR, int, LONG_PTR datum, int, char* buffer, int size, tagROWVANE_NUMBER*)
{
    const auto* text = reinterpret_cast<const std::string*>(datum);
    return text != nullptr && datum != ROWVANE_NO_DATA ? CopyCell(*text, buffer, size) : 0;
}

int CALLBACK CSecurityPage::AddressOrder(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    const auto* a = reinterpret_cast<const std::string*>(first);
    const auto* b = reinterpret_cast<const std::string*>(second);
    if (a == nullptr || b == nullptr)
        return (a != nullptr) - (b != nullptr);
    return Order(*a, *b);
}

int CALLBACK CSecurityPage::RsaKeyText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size,
                                       tagROWVANE_NUMBER*)
{
    const auto* key = reinterpret_cast<const CInfoRsaKey*>(datum);
    if (key == nullptr || datum == ROWVANE_NO_DATA)
        return 0;
    switch (column)
    {
    case 1:
        return CopyCell(key->m_rsaKeyId, buffer, size);
    case 2:
        return CopyCell(DateText(key->m_keyTime), buffer, size);
    case 3:
        return CopyCell(YesNoCell(key->m_keyDisabled), buffer, size);
    default:
        return 0;
    }
}

int CALLBACK CSecurityPage::RsaKeyOrder(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    const auto* a = reinterpret_cast<const CInfoRsaKey*>(first);
    const auto* b = reinterpret_cast<const CInfoRsaKey*>(second);
    if (a == nullptr || b == nullptr)
        return (a != nullptr) - (b != nullptr);
    return Order(a->m_rsaKeyId, b->m_rsaKeyId);
}

int CALLBACK CSecurityPage::SignatureKeyText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                             tagROWVANE_NUMBER*)
{
    const CSecurityPage* page = PageOf(context);
    if (page == nullptr || datum == 0 || datum == ROWVANE_NO_DATA)
        return 0;
    const int type = page->m_cryptoType;
    if (type == VERBA_KEY_PROVIDER)
    {
        const auto* key = reinterpret_cast<const CInfoVerbaKey*>(datum);
        switch (column)
        {
        case 1:
            return CopyCell(key->m_verbaKeyId, buffer, size);
        case 3:
            return CopyCell(YesNoCell(key->m_disabled), buffer, size);
        default:
            return 0;
        }
    }
    if (type == 0 || type == 8)
        return 0;
    const auto* key = reinterpret_cast<const CInfoCryptoKey*>(datum);
    switch (column)
    {
    case 1:
        return CopyCell(key->m_number, buffer, size);
    case 2:
        return CopyCell(DateText(key->m_assignDate), buffer, size);
    case 3:
        return CopyCell(YesNoCell(key->m_disabled), buffer, size);
    default:
        return 0;
    }
}

int CALLBACK CSecurityPage::SignatureKeyOrder(LONG_PTR context, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    const CSecurityPage* page = PageOf(context);
    if (page == nullptr || first == 0 || second == 0)
        return (first != 0) - (second != 0);
    if (page->m_cryptoType == VERBA_KEY_PROVIDER)
    {
        const auto* a = reinterpret_cast<const CInfoVerbaKey*>(first);
        const auto* b = reinterpret_cast<const CInfoVerbaKey*>(second);
        if (a->m_userId != b->m_userId)
            return a->m_userId < b->m_userId ? -1 : 1;
        return Order(a->m_verbaKeyId, b->m_verbaKeyId);
    }
    const auto* a = reinterpret_cast<const CInfoCryptoKey*>(first);
    const auto* b = reinterpret_cast<const CInfoCryptoKey*>(second);
    if (a->m_userId != b->m_userId)
        return a->m_userId < b->m_userId ? -1 : 1;
    return Order(a->m_number, b->m_number);
}

int CALLBACK CSecurityPage::TwoFactorText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                          tagROWVANE_NUMBER*)
{
    CSecurityPage* page = PageOf(context);
    if (page == nullptr || datum == ROWVANE_NO_DATA || column != 1)
        return 0;
    const Mivo::CInfoUser2AuthProvider* entry = page->m_twoFactor.App(static_cast<int>(datum));
    return entry != nullptr
               ? CopyCell(CTwoFactorSettings::DisplayName(entry->Provider, GetThreadLocale()), buffer, size)
               : 0;
}

int CALLBACK CSecurityPage::TwoFactorOrder(LONG_PTR context, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    CSecurityPage* page = PageOf(context);
    if (page == nullptr)
        return 0;
    const Mivo::CInfoUser2AuthProvider* a = page->m_twoFactor.App(static_cast<int>(first));
    const Mivo::CInfoUser2AuthProvider* b = page->m_twoFactor.App(static_cast<int>(second));
    if (a == nullptr || b == nullptr)
        return (a != nullptr) - (b != nullptr);
    if (a->Provider.Priority != b->Provider.Priority)
        return a->Provider.Priority < b->Provider.Priority ? -1 : 1;
    return first < second ? -1 : (first > second ? 1 : 0);
}
} // namespace korrin::card
