#include "keys/KeyOptionPages.h"

#include "common/DialogItems.h"
#include "common/catalogs/CatalogAuthorityValidity.h"
#include "keys/DlgRsaSecurName.h"
#include "common/keys/KeyPanelChecks.h"
#include "common/Vocabulary.h"
#include "kit/Services.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/plugin/PluginDescriptors.h"
#include "velcore/plugin/PluginZNT.h"

#include <commctrl.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace korrin::keys
{
namespace
{
using korrin::items::Check;
using korrin::items::Checked;

constexpr unsigned TEXT_ERROR_CAPTION = 50130;
// Limits of the period edits: two digits in years, four in days.
constexpr int YEARS_LIMIT = 2;
constexpr int DAYS_LIMIT = 4;
constexpr int MAX_YEARS = 99;

// The two rules of the power-of-attorney page: their box, period label,
// period edit and unit buttons, and whether the period is signed (the
// certificate rule may go back in days).
struct RuleControls
{
    int rule;
    int label;
    int period;
    int inDays;
    int inYears;
    bool signedInDays;
};
constexpr RuleControls KEY_RULE{IDC_KEY_RULE,    IDC_KEY_PERIOD_LABEL, IDC_KEY_PERIOD,
                                IDC_KEY_IN_DAYS, IDC_KEY_IN_YEARS,     false};
constexpr RuleControls CERT_RULE{IDC_CERT_RULE,    IDC_CERT_PERIOD_LABEL, IDC_CERT_PERIOD,
                                 IDC_CERT_IN_DAYS, IDC_CERT_IN_YEARS,     true};

// The providers page's boxes by provider name; the providers without a box
// are switched off by its save.
struct ProviderBox
{
    int id;
    const char* name;
};
constexpr ProviderBox PROVIDER_BOXES[] = {{IDC_PROVIDER_CRYPTOPRO, "CryptoPro"},
                                          {IDC_PROVIDER_SIGNALCOM, "SignalCom"},
                                          {IDC_PROVIDER_CSP_SSPI, "CSP SSPI"},
                                          {IDC_PROVIDER_OPENSSL, "OpenSSL"}};

std::string ItemText(HWND page, int id)
{
    HWND item = GetDlgItem(page, id);
    if (item == nullptr)
        return {};
    const int length = GetWindowTextLengthA(item);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(item, text.data(), length + 1);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The period's number, or nothing for a text without a digit.
bool ReadPeriod(const std::string& text, bool withSign, int& period)
{
    const std::string trimmed = Trimmed(text);
    std::size_t at = 0;
    bool negative = false;
    if (withSign && at < trimmed.size() && trimmed[at] == '-')
    {
        negative = true;
        ++at;
    }
    if (at >= trimmed.size())
        return false;
    long value = 0;
    for (; at < trimmed.size(); ++at)
    {
        const char c = trimmed[at];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        // The edits hold at most four digits; a longer text is no period.
        if (value > 99999)
            return false;
    }
    period = static_cast<int>(negative ? -value : value);
    return true;
}

// A period in days of the certificate rule: an optional minus and at most
// four digits; the part typed so far ("" or "-") counts too.
bool IsSignedDaysText(const std::string& text)
{
    std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() - at > static_cast<std::size_t>(DAYS_LIMIT))
        return false;
    for (; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9')
            return false;
    return true;
}

void SetNumberStyle(HWND edit, bool digitsOnly)
{
    if (edit == nullptr)
        return;
    const LONG style = GetWindowLongA(edit, GWL_STYLE);
    SetWindowLongA(edit, GWL_STYLE, digitsOnly ? (style | ES_NUMBER) : (style & ~ES_NUMBER));
}

// The page's last accepted text of the signed period edit, so that a change
// that breaks the rule can be undone.
struct AuthorityPageState
{
    std::string acceptedDays;
    bool restoring = false;
};

AuthorityPageState* StateOf(HWND page)
{
    return reinterpret_cast<AuthorityPageState*>(GetWindowLongPtrA(page, DWLP_USER));
}

void RefreshRule(HWND page, const RuleControls& rule)
{
    const bool on = Checked(page, rule.rule);
    for (int id : {rule.period, rule.inDays, rule.inYears})
        EnableWindow(GetDlgItem(page, id), on ? TRUE : FALSE);
    const bool years = Checked(page, rule.inYears);
    SendDlgItemMessageA(page, rule.period, EM_LIMITTEXT, years ? YEARS_LIMIT : DAYS_LIMIT, 0);
    if (rule.signedInDays)
        SetNumberStyle(GetDlgItem(page, rule.period), years);
}

// Switching a rule's unit empties a period that years cannot hold.
void OnUnitClicked(HWND page, const RuleControls& rule)
{
    int period = 0;
    if (ReadPeriod(ItemText(page, rule.period), rule.signedInDays, period) && (period < 0 || period > MAX_YEARS))
        SetDlgItemTextA(page, rule.period, "");
    RefreshAuthorityPage(page, 0);
}

void OnSignedPeriodChanged(HWND page)
{
    AuthorityPageState* state = StateOf(page);
    if (state == nullptr || state->restoring)
        return;
    const std::string text = ItemText(page, CERT_RULE.period);
    if (!Checked(page, CERT_RULE.inDays) || IsSignedDaysText(text))
    {
        state->acceptedDays = text;
        return;
    }
    // The change is undone, the caret where it stood before it.
    DWORD caret = 0;
    SendDlgItemMessageA(page, CERT_RULE.period, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    state->restoring = true;
    SetDlgItemTextA(page, CERT_RULE.period, state->acceptedDays.c_str());
    state->restoring = false;
    const DWORD back = caret > 0 ? std::min<DWORD>(caret - 1, static_cast<DWORD>(state->acceptedDays.size())) : 0;
    SendDlgItemMessageA(page, CERT_RULE.period, EM_SETSEL, back, back);
}

INT_PTR CALLBACK AuthorityPageProc(HWND page, UINT message, WPARAM wparam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
        SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(new AuthorityPageState));
        return TRUE;
    case WM_NCDESTROY:
        delete StateOf(page);
        SetWindowLongPtrA(page, DWLP_USER, 0);
        return FALSE;
    case WM_COMMAND:
    {
        const int id = LOWORD(wparam);
        const unsigned code = HIWORD(wparam);
        if (code == BN_CLICKED && (id == KEY_RULE.inDays || id == KEY_RULE.inYears))
            OnUnitClicked(page, KEY_RULE);
        else if (code == BN_CLICKED && (id == CERT_RULE.inDays || id == CERT_RULE.inYears))
            OnUnitClicked(page, CERT_RULE);
        else if (code == BN_CLICKED && (id == KEY_RULE.rule || id == CERT_RULE.rule))
            RefreshAuthorityPage(page, 0);
        else if (code == EN_CHANGE && id == CERT_RULE.period)
            OnSignedPeriodChanged(page);
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// The providers page handles nothing itself.
INT_PTR CALLBACK ProvidersPageProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

void RefreshNothing(HWND, LPARAM)
{
}

BOOL AcceptAlways(BOOL, HWND, LPARAM)
{
    return TRUE;
}

CCatalogAuthorityValidity* SettingsCatalog()
{
    korrin::Services* plugin = korrin::TheServices();
    return plugin != nullptr ? plugin->GetAuthorityValidityCatalog(false) : nullptr;
}

void FillRule(HWND page, const RuleControls& controls, const DATE_INFO& rule)
{
    Check(page, controls.rule, rule.m_on != 0);
    char period[16];
    std::snprintf(period, sizeof period, "%d", rule.m_count);
    Check(page, controls.inDays, rule.m_inYears == 0);
    Check(page, controls.inYears, rule.m_inYears != 0);
    // The limit and style first: the text must fit the unit it is shown in.
    RefreshRule(page, controls);
    if (AuthorityPageState* state = StateOf(page); state != nullptr && controls.signedInDays)
        state->restoring = true;
    SetDlgItemTextA(page, controls.period, period);
    if (AuthorityPageState* state = StateOf(page); state != nullptr && controls.signedInDays)
    {
        state->restoring = false;
        state->acceptedDays = ItemText(page, controls.period);
    }
}

DATE_INFO ReadRule(HWND page, const RuleControls& controls)
{
    DATE_INFO rule;
    rule.m_on = Checked(page, controls.rule) ? 1 : 0;
    rule.m_inYears = Checked(page, controls.inYears) ? 1 : 0;
    int period = 0;
    rule.m_count = ReadPeriod(ItemText(page, controls.period), controls.signedInDays, period) ? period : 0;
    return rule;
}

HWND MakePageWindow(Services& plugin, HWND parent, unsigned long templateId, DLGPROC proc)
{
    HWND window = CreateDialogParamA(korrin::PluginModule(), MAKEINTRESOURCEA(templateId), parent, proc, 0);
    if (window == nullptr)
        return nullptr;
    if (ZNT_FONT_SETTINGS* fonts = plugin.PluginBase().GetFontSettings();
        fonts != nullptr && fonts->m_fontDialogs != nullptr)
        SetDlgFont(window, fonts->m_fontDialogs);
    return window;
}
} // namespace

SYSTEMTIME DateOfAuthorityText(const std::string& text, const SYSTEMTIME& today)
{
    const auto part = [&text](std::size_t from, std::size_t length) -> int
    {
        if (text.size() < from + length)
            return 0;
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i)
        {
            if (text[i] < '0' || text[i] > '9')
                return 0;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    SYSTEMTIME date = today;
    const int year = part(0, 4);
    const int month = part(5, 2);
    const int day = part(8, 2);
    if (year != 0)
        date.wYear = static_cast<WORD>(year);
    if (month != 0)
        date.wMonth = static_cast<WORD>(month);
    if (day != 0)
        date.wDay = static_cast<WORD>(day);
    return date;
}

CInfoAuthorityValidity ReadAuthorityPage(HWND page)
{
    CInfoAuthorityValidity record;
    SYSTEMTIME date{};
    GetSystemTime(&date);
    SendDlgItemMessageA(page, IDC_AUTHORITY_DATE, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.wYear, date.wMonth, date.wDay);
    record.m_dateEnd = text;
    record.m_onRsa = ReadRule(page, KEY_RULE);
    record.m_onCert = ReadRule(page, CERT_RULE);
    return record;
}

void FillAuthorityPage(HWND page, LPARAM value)
{
    CCatalogAuthorityValidity* catalog = SettingsCatalog();
    if (catalog == nullptr || page == nullptr)
        return;
    const CInfoAuthorityValidity& current = catalog->GetCurrent();
    SYSTEMTIME today{};
    GetSystemTime(&today);
    SYSTEMTIME date = DateOfAuthorityText(current.m_dateEnd, today);
    // A date the calendar cannot hold (31 February) shows today.
    FILETIME check{};
    if (!SystemTimeToFileTime(&date, &check))
        date = today;
    SendDlgItemMessageA(page, IDC_AUTHORITY_DATE, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
    FillRule(page, KEY_RULE, current.m_onRsa);
    FillRule(page, CERT_RULE, current.m_onCert);
    RefreshAuthorityPage(page, value);
}

void RefreshAuthorityPage(HWND page, LPARAM)
{
    if (page == nullptr)
        return;
    RefreshRule(page, KEY_RULE);
    RefreshRule(page, CERT_RULE);
}

BOOL CheckAuthorityPage(BOOL showMessages, HWND page, LPARAM)
{
    if (page == nullptr)
        return TRUE;
    const RuleControls* empty = nullptr;
    int period = 0;
    for (const RuleControls* rule : {&KEY_RULE, &CERT_RULE})
        if (Checked(page, rule->rule) && !ReadPeriod(ItemText(page, rule->period), rule->signedInDays, period))
        {
            empty = rule;
            break;
        }
    if (empty == nullptr)
        return TRUE;
    if (showMessages)
    {
        const std::string text = FormatText(korrin::Text(TEXT_FIELD_EMPTY), {ItemText(page, empty->label)});
        MessageBoxA(page, text.c_str(), korrin::Text(TEXT_ERROR_CAPTION).c_str(), MB_OK | MB_ICONERROR);
        SetFocus(GetDlgItem(page, empty->period));
    }
    return FALSE;
}

void SaveAuthorityPage(HWND page, LPARAM)
{
    CCatalogAuthorityValidity* catalog = SettingsCatalog();
    if (catalog == nullptr || page == nullptr)
        return;
    const CInfoAuthorityValidity record = ReadAuthorityPage(page);
    if (record != catalog->GetCurrent())
        catalog->Load(CCatalogAuthorityValidity::LOAD_WRITE, &record);
}

void FillProvidersPage(HWND page, LPARAM)
{
    korrin::Services* plugin = korrin::TheServices();
    if (plugin == nullptr || page == nullptr)
        return;
    for (const ProviderBox& box : PROVIDER_BOXES)
    {
        const auto& switches = plugin->ProviderSwitches();
        auto found = switches.find(box.name);
        if (found == switches.end())
            plugin->SetProviderSwitch(box.name, false);
        Check(page, box.id, found != switches.end() && found->second != 0);
    }
}

void SaveProvidersPage(HWND page, LPARAM)
{
    korrin::Services* plugin = korrin::TheServices();
    if (plugin == nullptr || page == nullptr)
        return;
    for (const CryptoProviderInfo& provider : CRYPTO_PROVIDERS)
    {
        bool on = false;
        for (const ProviderBox& box : PROVIDER_BOXES)
            if (std::strcmp(box.name, provider.displayName) == 0)
                on = Checked(page, box.id);
        plugin->SetProviderSwitch(provider.displayName, on);
    }
    plugin->SaveProviderSwitches();
}

void MakeOptionPage(Services& plugin, HWND parent, int titleText, DLGSETTINGS_PARAMS& page)
{
    if (titleText == TEXT_AUTHORITY_PAGE)
    {
        page.window = MakePageWindow(plugin, parent, IDD_AUTHORITY_PAGE, &AuthorityPageProc);
        page.fill = &FillAuthorityPage;
        page.refresh = &RefreshAuthorityPage;
        page.check = &CheckAuthorityPage;
        page.save = &SaveAuthorityPage;
    }
    else if (titleText == TEXT_PROVIDERS_PAGE)
    {
        page.window = MakePageWindow(plugin, parent, IDD_PROVIDERS_PAGE, &ProvidersPageProc);
        page.fill = &FillProvidersPage;
        page.refresh = &RefreshNothing;
        page.check = &AcceptAlways;
        page.save = &SaveProvidersPage;
    }
}

void RegisterOptionPages()
{
    SetSettingsPageMaker(&MakeOptionPage);
    RegisterLoginPanel();
}
} // namespace korrin::keys
