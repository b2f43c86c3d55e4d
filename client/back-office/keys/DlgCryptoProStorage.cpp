#include "keys/DlgCryptoProStorage.h"

#include "common/Vocabulary.h"
#include "keys/KeyListRows.h"
#include "kit/Services.h"

#include "velcore/export/ExportToFile.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/rights/MyRolePerms.h"

#include <rowvane.h>
#include <windows.h>

#include <algorithm>
#include <array>

using namespace korrin::certstore;

namespace
{
constexpr unsigned kTextStoreGroup = 40599;
constexpr unsigned kTextFilter = 40592;
constexpr unsigned kTextClear = 40593;
constexpr unsigned kTextDelete = 40594;
constexpr unsigned kTextFileGroup = 40595;
constexpr unsigned kTextFileLabel = 40596;
constexpr unsigned kTextAddOne = 40597;
constexpr unsigned kTextAddAll = 40598;
constexpr unsigned kTextAskDelete = 2116;
constexpr unsigned kTextAttention = 50125;
constexpr unsigned kTextError = 50130;
constexpr unsigned kTextAlreadyThere = 25399;
constexpr unsigned kTextSomeAlreadyThere = 25498;
constexpr unsigned kTextNotConfigured = 43008;
constexpr unsigned kTextLibraryFailed = 25397;
constexpr unsigned kTextReadFailed = 25400;
constexpr int kColumnCount = 9;
constexpr int kCellSize = 1024;

std::unique_ptr<CCrypto>& ProviderCell()
{
    static std::unique_ptr<CCrypto> provider;
    return provider;
}

void ErrorBox(HWND owner, const std::string& text)
{
    MessageBoxA(owner, text.c_str(), korrin::Text(kTextError).c_str(), MB_OK | MB_ICONERROR);
}

std::string Upper(std::string text)
{
    if (!text.empty())
        CharUpper(text.data());
    return text;
}
} // namespace

CCrypto* korrin::certstore::StorageProvider()
{
    return ProviderCell().get();
}

void korrin::certstore::ResetStorageProvider()
{
    ProviderCell().reset();
}

bool korrin::certstore::RunsUnderWine()
{
    static const bool wine = []
    {
        HMODULE ntdll = GetModuleHandle("ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

bool korrin::certstore::EnsureStorageProvider(HWND owner, const std::string& folder)
{
    std::unique_ptr<CCrypto>& provider = ProviderCell();
    if (provider)
        return true;
    std::string error;
    auto attempt = [&](std::unique_ptr<CCrypto> made)
    {
        provider = std::move(made);
        error.clear();
        if (provider->Init(folder.c_str(), &error))
            return true;
        provider.reset();
        return false;
    };
    if (!RunsUnderWine())
    {
        if (attempt(std::make_unique<CCryptoCSP_SSPI>()))
            return true;
        if (attempt(std::make_unique<CCryptoCryptoPro>()))
            return true;
    }
    if (attempt(std::make_unique<CCryptoOPENSSL>()))
        return true;
    std::string text = korrin::Text(kTextLibraryFailed);
    if (!error.empty())
        text += "\n" + error;
    ErrorBox(owner, text);
    return false;
}

CDlgCryptoProStorage::CDlgCryptoProStorage(CGlobalInfo* globalInfo)
    : CDlgSelect(kDialogId, globalInfo), m_configured(ReadConfigured())
{
    m_catalog = std::make_unique<CCatalogServerStorage>(globalInfo, this);
    if (globalInfo)
        globalInfo->AddCatalog(m_catalog.get());
}

CDlgCryptoProStorage::~CDlgCryptoProStorage()
{
    if (m_catalog)
    {
        m_catalog->ForgetDialog();
        if (m_globalInfo)
            m_globalInfo->DeleteCatalog(m_catalog.get());
    }
    if (m_listsReady)
    {
        DestroyRowvane(m_storeList);
        DestroyRowvane(m_fileList);
    }
}

bool CDlgCryptoProStorage::ReadConfigured()
{
    const korrin::Services* plugin = korrin::TheServices();
    return plugin != nullptr && plugin->CryptoStorageOnServer();
}

std::string CDlgCryptoProStorage::GetTitle()
{
    return korrin::Text(kTitleText);
}

void CDlgCryptoProStorage::DisableAll()
{
    if (m_hWnd)
        EnumChildWindows(m_hWnd, &EnumEnableControl, 0);
}

void CDlgCryptoProStorage::TellNotConfigured()
{
    ErrorBox(m_hWnd, korrin::Text(kTextNotConfigured));
}

int CDlgCryptoProStorage::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    if (m_catalog)
        m_catalog->QueryCatalog(false);
    const std::pair<int, unsigned> texts[] = {
        {kStoreGroup, kTextStoreGroup}, {kFilterLabel, kTextFilter},  {kClear, kTextClear},   {kDelete, kTextDelete},
        {kFileGroup, kTextFileGroup},   {kFileLabel, kTextFileLabel}, {kAddOne, kTextAddOne}, {kAddAll, kTextAddAll}};
    for (const auto& [id, text] : texts)
        SetDlgItemTextA(id, korrin::Text(text));
    CDlgSelect::OnInitDialog(wparam, lparam);
    SendDlgItemMessageA(kFilter, EM_LIMITTEXT, kFilterLimit, 0);
    m_storeList = GetDlgItem(kStoreList);
    m_fileList = GetDlgItem(kFileList);
    if (m_storeList == nullptr || m_fileList == nullptr || !InitListMryptoKeys(m_storeList, m_globalInfo, &m_fonts) ||
        !InitListMryptoKeys(m_fileList, m_globalInfo, &m_fonts))
    {
        ShowInitError("list");
        return 0;
    }
    m_listsReady = true;
    ApplyFilter();
    DisableAll();
    if (!m_configured)
        TellNotConfigured();
    return 1;
}

void CDlgCryptoProStorage::EnableControls()
{
    if (!m_configured || !m_hWnd)
        return;
    const bool mayEdit = MyRolePerms::Instance().CanEdit(kPermId, false);
    EnableItem(kChooseFile, mayEdit);
    for (int id : {kFilterLabel, kFilter, kClear, kFileGroup, kFileLabel, kStoreList, kFileList})
        EnableItem(id, TRUE);
    EnableItem(kDelete, mayEdit && SelectedRecord(m_storeList) != nullptr);
    EnableItem(kAddOne, mayEdit && SelectedRecord(m_fileList) != nullptr);
    EnableItem(kAddAll, mayEdit && !m_fileCertificates.empty());
    CDlgSelect::EnableControls();
}

const CInfoCryptoKey* CDlgCryptoProStorage::SelectedRecord(HWND list) const
{
    if (!m_listsReady || list == nullptr)
        return nullptr;
    const int row = GetSelection(list);
    if (row < GetNFixedRows(list))
        return nullptr;
    const LONG_PTR datum = GetUserDataByCurrentRow(list, row);
    return datum == ROWVANE_NO_DATA || datum == 0 ? nullptr : reinterpret_cast<const CInfoCryptoKey*>(datum);
}

bool CDlgCryptoProStorage::IsInStore(const CInfoCryptoKey* record) const
{
    if (record == nullptr)
        return false;
    CCrypto* provider = StorageProvider();
    const auto compare = provider ? reinterpret_cast<VelCertFieldCompare>(provider->GetCertEqualFunc()) : nullptr;
    return std::any_of(m_store.begin(), m_store.end(),
                       [&](const CInfoCryptoKey& entry) { return entry.IsEqual(*record, compare); });
}

void CDlgCryptoProStorage::ApplyFilter()
{
    if (!m_listsReady)
        return;
    DelLines(m_storeList, GetNFixedRows(m_storeList), -1);
    const std::string filter = Upper(GetDlgItemTextA(kFilter));
    std::array<char, kCellSize> cell{};
    for (const CInfoCryptoKey& entry : m_store)
    {
        const auto datum = reinterpret_cast<LONG_PTR>(&entry);
        for (int column = 0; column < kColumnCount; ++column)
        {
            cell[0] = '\0';
            tagROWVANE_NUMBER number{};
            CCrypto::TableCryptoKeysCallback(0, -1, datum, column, cell.data(), kCellSize - 1, &number);
            if (Upper(cell.data()).find(filter) != std::string::npos)
            {
                InsLineWithData(m_storeList, datum);
                break;
            }
        }
    }
    KillTimer(m_hWnd, kFilterTimer);
    SendMessageA(m_storeList, ROWVANE_MSG_REFRESH, 0, 0);
    if (GetNRows(m_storeList) > GetNFixedRows(m_storeList))
        SetSelection(m_storeList, GetNFixedRows(m_storeList), TRUE);
}

void CDlgCryptoProStorage::RefillFileList()
{
    if (!m_listsReady)
        return;
    korrin::keys::RefillListRows(m_fileList, m_fileCertificates);
    if (!m_fileCertificates.empty())
        SetSelection(m_fileList, GetNFixedRows(m_fileList), TRUE);
}

bool CDlgCryptoProStorage::LoadCertificatesFromFile(int pathControl, std::vector<CInfoCryptoKey>& target)
{
    const korrin::Services* plugin = korrin::TheServices();
    const std::string folder = plugin ? plugin->GetPluginFolder() : std::string();
    if (StorageProvider() == nullptr && !EnsureStorageProvider(m_hWnd, folder))
    {
        ErrorBox(m_hWnd, korrin::Text(kTextLibraryFailed));
        return false;
    }
    char path[MAX_PATH] = {};
    GetDlgItemTextA(pathControl, path, MAX_PATH);
    std::string start;
    CCommonPathes::GetStringByType(PATH_GROUP2, start);
    std::vector<CInfoCryptoKey> read;
    std::string error;
    if (!CCrypto::GetCertificateInfoEx(start, m_hWnd, path, StorageProvider()->GetCryptoType(), read, error))
    {
        // A cancelled choice has nothing to tell.
        if (!error.empty())
            ErrorBox(m_hWnd, korrin::Text(kTextReadFailed) + "\n" + error);
        return false;
    }
    const std::string chosen(path);
    SetDlgItemTextA(pathControl, chosen);
    const std::size_t cut = chosen.find_last_of("\\/");
    if (cut != std::string::npos)
        CCommonPathes::SetStringByType(PATH_GROUP2, chosen.substr(0, cut));
    // The list points into the old certificates: it is emptied first.
    if (m_listsReady && &target == &m_fileCertificates)
        DelLines(m_fileList, GetNFixedRows(m_fileList), -1);
    target = std::move(read);
    return true;
}

void CDlgCryptoProStorage::ShowFileCertificates(const std::string& path, std::vector<CInfoCryptoKey> certificates)
{
    // The list points into the old certificates: it is emptied first.
    if (m_listsReady)
        DelLines(m_fileList, GetNFixedRows(m_fileList), -1);
    m_fileCertificates = std::move(certificates);
    if (m_hWnd)
        SetDlgItemTextA(kPath, path);
    RefillFileList();
    EnableControls();
}

int CDlgCryptoProStorage::OnCommand(unsigned id, HWND control, unsigned code)
{
    const int item = static_cast<int>(id);
    if (item == kClear && code == BN_CLICKED)
        SetDlgItemTextA(kFilter, "");
    else if (item == kFilter && code == EN_CHANGE)
        SetTimer(m_hWnd, kFilterTimer, kFilterDelayMs, nullptr);
    else if (item == kChooseFile && code == BN_CLICKED)
    {
        if (LoadCertificatesFromFile(kPath, m_fileCertificates))
        {
            RefillFileList();
            EnableControls();
        }
    }
    else if (item == kDelete && code == BN_CLICKED)
    {
        const int answer = MessageBoxA(m_hWnd, korrin::Text(kTextAskDelete).c_str(),
                                       korrin::Text(kTextAttention).c_str(), MB_YESNO | MB_ICONWARNING);
        const CInfoCryptoKey* selected = SelectedRecord(m_storeList);
        if (answer == IDYES && selected && m_catalog)
        {
            // The list points into the store, which the answer may change.
            const CInfoCryptoKey record(*selected);
            m_catalog->DeleteCertificate(&record);
        }
    }
    else if (item == kAddOne && code == BN_CLICKED)
    {
        const CInfoCryptoKey* selected = SelectedRecord(m_fileList);
        if (selected)
        {
            if (IsInStore(selected))
            {
                ErrorBox(m_hWnd, korrin::Text(kTextAlreadyThere));
                return 1;
            }
            const CInfoCryptoKey record(*selected);
            if (m_catalog)
                m_catalog->AddCertificate(GetDlgItemTextA(kPath), &record);
        }
    }
    else if (item == kAddAll && code == BN_CLICKED)
    {
        for (const CInfoCryptoKey& certificate : m_fileCertificates)
            if (IsInStore(&certificate))
            {
                if (MessageBoxA(m_hWnd, korrin::Text(kTextSomeAlreadyThere).c_str(),
                                korrin::Text(kTextAttention).c_str(), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
                    return 1;
                break;
            }
        if (m_catalog)
            m_catalog->AddCertificate(GetDlgItemTextA(kPath), nullptr);
    }
    return CDlgSelect::OnCommand(id, control, code);
}

int CDlgCryptoProStorage::OnTimer(int id, TIMERPROC proc)
{
    if (id == kFilterTimer)
    {
        ApplyFilter();
        EnableControls();
        return 0;
    }
    return CDlgSelect::OnTimer(id, proc);
}

int CDlgCryptoProStorage::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    const HWND list = RowvaneNotifyList(reinterpret_cast<const ROWVANE_NOTIFY*>(record));
    if (m_listsReady && code == ROWVANE_N_REFILL)
    {
        if (list == m_storeList)
            ApplyFilter();
        else if (list == m_fileList)
            RefillFileList();
    }
    const int answer = CDlgSelect::OnRowvaneNotify(dialog, code, record);
    // Delete and Add certificate follow the selection of their lists.
    if (m_listsReady && code == ROWVANE_N_SELCHANGE && (list == m_storeList || list == m_fileList))
        EnableControls();
    return answer;
}

void CDlgCryptoProStorage::UpdateData(int kind, const CInfoCryptoKey* certificate)
{
    switch (kind)
    {
    case UPDATE_LIST:
        if (m_catalog)
            m_store = m_catalog->GetCertificates();
        break;
    case UPDATE_ADDED:
        if (certificate == nullptr)
        {
            if (m_catalog)
                m_catalog->Refresh();
            return;
        }
        if (!IsInStore(certificate))
            m_store.push_back(*certificate);
        break;
    case UPDATE_DELETED:
    {
        if (certificate == nullptr)
            return;
        auto found =
            std::find_if(m_store.begin(), m_store.end(),
                         [&](const CInfoCryptoKey& entry) { return entry.m_hashSum == certificate->m_hashSum; });
        if (found != m_store.end())
        {
            // The list's rows point into the store: they go first.
            if (m_listsReady)
                DelLines(m_storeList, GetNFixedRows(m_storeList), -1);
            m_store.erase(found);
        }
        break;
    }
    default:
        return;
    }
    ApplyFilter();
    EnableControls();
}

void CDlgCryptoProStorage::OnConnectionEvent(int connected)
{
    if (m_listsReady)
    {
        DelLines(m_storeList, GetNFixedRows(m_storeList), -1);
        DelLines(m_fileList, GetNFixedRows(m_fileList), -1);
    }
    m_fileCertificates.clear();
    if (m_hWnd)
        SetDlgItemTextA(kPath, "");
    if (!connected)
        return;
    m_configured = ReadConfigured();
    if (!m_configured && m_hWnd)
        TellNotConfigured();
    DisableAll();
}

void CDlgCryptoProStorage::OnDestroy()
{
    if (m_listsReady)
    {
        DestroyRowvane(m_storeList);
        DestroyRowvane(m_fileList);
    }
    m_listsReady = false;
    m_fileCertificates.clear();
    CDlgSelect::OnDestroy();
}

void CDlgCryptoProStorage::SetFontSettings(const ZNT_FONT_SETTINGS& fonts)
{
    CDlgSelect::SetFontSettings(fonts);
    if (m_listsReady)
    {
        SetRowvaneFontSettings(m_storeList, &m_fonts, true);
        SetRowvaneFontSettings(m_fileList, &m_fonts, true);
    }
}
