#include "keys/DlgMivo2AuthProviders.h"

#include "kit/RowvaneControl.h"
#include "common/Vocabulary.h"

#include "velcore/plugin/RequestCounter.h"
#include "velcore/rights/MyRolePerms.h"

#include "Alert.h"
#include "Domain/AlertVisitors.h"
#include "Protocol/RequestVocabulary.h"

#include <rowvane.h>
#include <windows.h>

#include <cstdio>

using namespace korrin::providers;
using Provider = Mivo::CInfoMivo2AuthProvider;

namespace
{
constexpr unsigned kTextKindLabel = 2019;
constexpr unsigned kTextScenarioLabel = 2022;
constexpr unsigned kTextSelectPlatform = 2069;
constexpr unsigned kTextSave = 50188;
constexpr unsigned kTextCancel = 50189;
constexpr unsigned kTextApplication = 2009;
constexpr const char* kFunctionReplace = Requests::ReplaceTable;
// Without a kind, or with "Not used", a scenario means nothing.
bool HasScenario(const Provider& row)
{
    return row.Provider.AuthId != -1 && row.Provider.AuthId != 0;
}

// The list's columns: the narrow fixed column, then the platform's name.
const _COLUMN_PARAM kColumns[] = {
    {0, 0, 0, 0}, {1, 0, 30, LDT_TEXT}, {2, static_cast<int>(kTextApplication), 120, LDT_TEXT}};
constexpr int kNameColumn = 2;

struct OfferRow
{
    int platformId;
    std::vector<int> kinds;
    std::vector<int> scenarios;
};
#define TWO_FACTOR_LIST(...)                                                                                           \
    {                                                                                                                  \
        __VA_ARGS__                                                                                                    \
    }
#define TWO_FACTOR_OFFER(platform, kinds, scenarios) {platform, TWO_FACTOR_LIST kinds, TWO_FACTOR_LIST scenarios},
const std::vector<OfferRow>& OfferRows()
{
    static const std::vector<OfferRow> rows{
#include "keys/TwoFactorOffers.def"
    };
    return rows;
}
#undef TWO_FACTOR_OFFER
#undef TWO_FACTOR_LIST

// A nested {name, value} pair of a request's parameters.
template <class Value>
CAlert Named(const char* name, const Value& value)
{
    CAlert pair;
    pair << std::string(name) << value;
    return pair;
}

std::vector<int> AllValues(const korrin::CComboBoxContainer& table)
{
    std::vector<int> values;
    for (std::size_t i = 0; i < table.Size(); ++i)
        values.push_back(table.ValueAt(i));
    return values;
}
} // namespace

Offer korrin::providers::OfferFor(int platformId)
{
    for (const OfferRow& row : OfferRows())
        if (row.platformId == platformId)
            return {row.kinds, row.scenarios};
    return {AllValues(korrin::GetTwoFactorKinds()), AllValues(korrin::GetTwoFactorPurposes())};
}

std::string korrin::providers::DisplayName(const Provider& row)
{
    const std::string& russian = row.Provider.Description;
    const std::string& english = row.Provider.DescriptionEng;
    if (PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale())) == PRIMARYLANGID(1049))
        return russian.empty() ? english : russian;
    return english.empty() ? russian : english;
}

template <class T, int N>
bool TDomainDataCatalog<T, N>::ReplaceTable(const std::map<int, T>& rows)
{
    IRequestInfo* request = this->m_request;
    if (this->m_globalInfo == nullptr || request == nullptr)
        return false;
    CAlert list;
    for (const auto& entry : rows)
    {
        CAlert row;
        CToAlertDomainVisitor writer(&row);
        entry.second.Accept(&writer);
        list << row;
    }
    request->SetRequestID(GetUniqueRequestNumber());
    request->SetFunction(kFunctionReplace);
    request->SetFrom(this->Sender());
    CAlert parameters;
    parameters << Named(korrin::catalog::PARAM_TABLENAME, this->GetTableName())
               << Named(korrin::catalog::PARAM_NEWROW, list);
    CAlert alert;
    alert << request->GetDatabaseName() << std::string(kFunctionReplace) << request->GetRequestID() << parameters;
    bool accepted = false;
    if (!korrin::catalog::SendModifyRequest(this->m_globalInfo, *request, alert, true, &accepted))
        return false;
    return accepted;
}
template bool CCatalogMivo2AuthProviders::ReplaceTable(const std::map<int, Provider>& rows);

CDlgMivo2AuthProviders::CDlgMivo2AuthProviders(CGlobalInfo* globalInfo)
    : CDlg(kDialogId, globalInfo), m_kindTable(&korrin::GetTwoFactorKinds()),
      m_scenarioTable(&korrin::GetTwoFactorPurposes())
{
    m_catalog = new CCatalogMivo2AuthProviders(globalInfo, globalInfo && globalInfo->GetConnectEmulation());
    if (globalInfo)
        globalInfo->AddCatalog(m_catalog);
}

CDlgMivo2AuthProviders::~CDlgMivo2AuthProviders()
{
    CCatalogMivo2AuthProviders::Hub::Instance().Unsubscribe(korrin::NOTICE_DATA_CHANGED, m_subscription);
    m_subscription = nullptr;
    if (m_listReady && m_list)
        DestroyRowvane(m_list);
    if (m_globalInfo)
        m_globalInfo->RemoveCatalog(m_catalog);
    delete m_catalog;
}

std::string CDlgMivo2AuthProviders::GetTitle()
{
    return korrin::Text(kTitleText);
}

int CDlgMivo2AuthProviders::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    CDlg::OnInitDialog(wparam, lparam);
    m_list = GetDlgItem(kList);
    m_kinds = GetDlgItem(kKinds);
    m_scenarios = GetDlgItem(kScenarios);
    m_caption = GetDlgItem(kCaption);
    const std::pair<int, unsigned> texts[] = {{kKindLabel, kTextKindLabel},
                                              {kScenarioLabel, kTextScenarioLabel},
                                              {kCaption, kTextSelectPlatform},
                                              {IDOK, kTextSave},
                                              {IDCANCEL, kTextCancel}};
    for (const auto& [id, text] : texts)
        SetDlgItemTextA(id, korrin::Text(text));

    // The column title is one of the plug-in's texts.
    korrin::wnd::ResourceHandleScope scope;
    if (m_list == nullptr ||
        !InitRowvane(m_globalInfo, m_list, &CellText, kColumns, static_cast<int>(std::size(kColumns)), &CompareRows, -1,
                     reinterpret_cast<long>(this), &m_fonts))
    {
        ShowInitError("list");
        return 0;
    }
    m_listReady = true;
    m_loaded = Load();
    if (!m_subscription)
        m_subscription = CCatalogMivo2AuthProviders::Hub::Instance().Subscribe(korrin::NOTICE_DATA_CHANGED, this,
                                                                               &CDlgMivo2AuthProviders::OnDataChanged);
    RefillView();
    return 1;
}

bool CDlgMivo2AuthProviders::Load()
{
    return m_catalog != nullptr && m_catalog->Requery(m_saved);
}

void CDlgMivo2AuthProviders::RefillView()
{
    FillList();
    EnableControls();
}

void CDlgMivo2AuthProviders::FillList()
{
    if (!m_listReady)
        return;
    const int remembered = m_current ? m_current->Provider.PlatformId : -1;
    MakeCurrent(nullptr);
    DelLines(m_list, 1, -1);
    m_edited = m_saved;
    for (auto& [platform, row] : m_edited)
        InsLineWithData(m_list, reinterpret_cast<LONG_PTR>(&row));
    auto kept = m_edited.find(remembered);
    if (kept != m_edited.end())
        SetSelectionWithData(m_list, reinterpret_cast<LONG_PTR>(&kept->second), FALSE);
    SendMessageA(m_list, ROWVANE_MSG_REFRESH, 0, 0);
    if (!m_edited.empty() && GetSelection(m_list) < 1)
        SetSelection(m_list, 1, FALSE);
    // The notice of the selection is not sent when the row number did not
    // change; the row under it is made current either way.
    const int selected = GetSelection(m_list);
    if (selected >= 1)
    {
        const LONG_PTR datum = GetUserDataByCurrentRow(m_list, selected);
        if (datum != ROWVANE_NO_DATA)
            MakeCurrent(reinterpret_cast<Provider*>(datum));
    }
}

void CDlgMivo2AuthProviders::MakeCurrent(Provider* row)
{
    if (row == m_current)
        return;
    SendMessageA(m_kinds, CB_RESETCONTENT, 0, 0);
    SendMessageA(m_scenarios, CB_RESETCONTENT, 0, 0);
    m_current = row;
    SetWindowTextA(m_caption, row ? DisplayName(*row).c_str() : korrin::Text(kTextSelectPlatform).c_str());
    if (row)
    {
        const Offer offer = OfferFor(row->Provider.PlatformId);
        const std::pair<HWND, std::pair<const std::vector<int>*, const korrin::CComboBoxContainer*>> combos[] = {
            {m_kinds, {&offer.kinds, m_kindTable}}, {m_scenarios, {&offer.scenarios, m_scenarioTable}}};
        for (const auto& [combo, source] : combos)
            for (int value : *source.first)
            {
                const int position = source.second->PositionOf(value);
                if (position < 0)
                    continue;
                const LRESULT item = SendMessageA(combo, CB_ADDSTRING, 0,
                                                  reinterpret_cast<LPARAM>(source.second->TextAt(position).c_str()));
                if (item >= 0)
                    SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), position);
            }
    }
    EnableControls();
}

void CDlgMivo2AuthProviders::SelectCombo(HWND combo, int position)
{
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; position >= 0 && item < count; ++item)
        if (SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == position)
        {
            SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
            return;
        }
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void CDlgMivo2AuthProviders::EnableControls()
{
    if (!m_hWnd)
        return;
    const bool mayEdit = MyRolePerms::Instance().CanEdit(kPermArea, false);
    EnableItem(IDOK, mayEdit && m_loaded);
    SelectCombo(m_kinds, m_current ? m_kindTable->PositionOf(m_current->Provider.AuthId) : -1);
    const bool scenario = m_current && HasScenario(*m_current);
    SelectCombo(m_scenarios, scenario ? m_scenarioTable->PositionOf(m_current->Provider.AuthScenario) : -1);
    EnableItem(kKinds, mayEdit && m_current);
    EnableItem(kScenarios, mayEdit && scenario);
    CDlg::EnableControls();
}

int CDlgMivo2AuthProviders::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (static_cast<int>(id) == IDOK && code == BN_CLICKED)
        return OnOK();
    if (static_cast<int>(id) == IDCANCEL && code == BN_CLICKED)
        return OnCancel();
    if (static_cast<int>(id) == kKinds && code == CBN_SELCHANGE)
    {
        const LRESULT item = SendMessageA(m_kinds, CB_GETCURSEL, 0, 0);
        if (m_current && item >= 0)
        {
            const auto position = SendMessageA(m_kinds, CB_GETITEMDATA, static_cast<WPARAM>(item), 0);
            m_current->Provider.AuthId = m_kindTable->ValueAt(static_cast<std::size_t>(position));
        }
        EnableControls();
        return 1;
    }
    if (static_cast<int>(id) == kScenarios && code == CBN_SELCHANGE)
    {
        if (m_current)
        {
            const LRESULT item = SendMessageA(m_scenarios, CB_GETCURSEL, 0, 0);
            m_current->Provider.AuthScenario =
                item >= 0 ? m_scenarioTable->ValueAt(static_cast<std::size_t>(
                                SendMessageA(m_scenarios, CB_GETITEMDATA, static_cast<WPARAM>(item), 0)))
                          : 1;
        }
        return 1;
    }
    return CDlg::OnCommand(id, control, code);
}

int CDlgMivo2AuthProviders::OnOK()
{
    // Save is enabled only with the edit right; the server checks the right
    // again for a request that comes anyway.
    if (m_catalog == nullptr)
        return 1;
    // The edits are copied first: the reply's reload refills the view, and
    // with it the edited copy, before the send returns.
    const Rows sent = m_edited;
    if (m_catalog->ReplaceTable(sent))
        m_saved = sent;
    return 1;
}

int CDlgMivo2AuthProviders::OnCancel()
{
    RefillView();
    return 1;
}

void CDlgMivo2AuthProviders::OnDataChanged(CCatalogMivo2AuthProviders*)
{
    m_loaded = Load();
    RefillView();
}

int CDlgMivo2AuthProviders::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    if (m_listReady && RowvaneNotifyList(notice) == m_list)
    {
        if (code == ROWVANE_N_SELCHANGE)
        {
            const int row = GetSelection(m_list);
            const LONG_PTR datum = row > 0 ? GetUserDataByCurrentRow(m_list, row) : ROWVANE_NO_DATA;
            MakeCurrent(datum != ROWVANE_NO_DATA && datum != 0 ? reinterpret_cast<Provider*>(datum) : nullptr);
        }
        else if (code == ROWVANE_N_REFILL)
            FillList();
    }
    return CDlg::OnRowvaneNotify(dialog, code, record);
}

void CDlgMivo2AuthProviders::OnDestroy()
{
    if (m_listReady && m_list)
        DestroyRowvane(m_list);
    m_listReady = false;
    m_current = nullptr;
    CDlg::OnDestroy();
}

int CALLBACK CDlgMivo2AuthProviders::CellText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size,
                                              tagROWVANE_NUMBER*)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    const auto* row = reinterpret_cast<const Provider*>(datum);
    if (row == nullptr || datum == ROWVANE_NO_DATA || column != kNameColumn)
        return 1;
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", DisplayName(*row).c_str());
    return 1;
}

int CALLBACK CDlgMivo2AuthProviders::CompareRows(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    const auto* a = reinterpret_cast<const Provider*>(first);
    const auto* b = reinterpret_cast<const Provider*>(second);
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    if (a->Provider.Priority != b->Provider.Priority)
        return a->Provider.Priority < b->Provider.Priority ? -1 : 1;
    if (a->Provider.PlatformId != b->Provider.PlatformId)
        return a->Provider.PlatformId < b->Provider.PlatformId ? -1 : 1;
    return 0;
}
