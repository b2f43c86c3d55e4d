#include "keys/DlgTransactions.h"

#include "common/ReportStart.h"
#include "common/TypedText.h"
#include "common/export/ExportTrans.h"
#include "keys/KeyListRows.h"
#include "kit/Services.h"
#include "kit/Text.h"
#include "common/Vocabulary.h"

#include "velcore/crypto/Crypto.h"
#include "velcore/export/ExportToFile.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/PluginModule.h"
#include "velcore/plugin/PluginZNT.h"

#include "Alert.h"
#include "FileUtils.h"

#include <rowvane.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

using namespace korrin::transactions;
namespace exporttrans = korrin::exporttrans;

namespace
{
constexpr unsigned kTextExportTitle = 25405;
constexpr unsigned kTextExportFilter = 25406;
constexpr unsigned kTextVerifyTitle = 25408;
constexpr unsigned kTextChooseFile = 50144;
constexpr unsigned kTextNotDefined = 50148;
constexpr unsigned kTextIncorrect = 50164;
constexpr unsigned kTextNotSelected = 50150;
constexpr unsigned kTextError = 50130;
constexpr unsigned kTextAttention = 50125;
constexpr unsigned kTextReadFailed = 25400;
constexpr unsigned kTextValid = 25412;
constexpr unsigned kTextNoSignature = 25413;
constexpr unsigned kTextInvalid = 25414;
constexpr unsigned kTextUnknown = 25415;
constexpr unsigned kTextSigner = 25651;
constexpr unsigned kTextIssuer = 25652;
constexpr unsigned kTextSubject = 25653;
constexpr unsigned kTextSerial = 25654;
constexpr int kNumberLimit = 10;
constexpr int kPathLimit = 260;

std::string Trimmed(const std::string& text)
{
    return korrin::TrimmedOf(text, " \t\r\n");
}

// The filter of text 25406 with its '|' turned into string ends.
std::string FileFilter()
{
    std::string filter = korrin::Text(kTextExportFilter);
    std::replace(filter.begin(), filter.end(), '|', '\0');
    return filter;
}

void KeepFolderOf(PATH_BY_GROUPE group, const std::string& path)
{
    const std::size_t cut = path.find_last_of("\\/");
    if (cut != std::string::npos)
        CCommonPathes::SetStringByType(group, path.substr(0, cut));
}

// An open or save dialog over the export filter; the chosen path or empty.
std::string ChooseFile(HWND owner, const std::string& initial, int filterIndex, bool save)
{
    std::string folder;
    CCommonPathes::GetStringByType(PATH_GROUP1, folder);
    char path[MAX_PATH] = {};
    std::snprintf(path, sizeof path, "%s", initial.c_str());
    int index = filterIndex;
    const std::string filter = FileFilter();
    if (!BrowseFile(owner, korrin::Text(kTextChooseFile).c_str(), filter.c_str(), folder.c_str(), path, MAX_PATH,
                    &index, save))
        return {};
    KeepFolderOf(PATH_GROUP1, path);
    return path;
}

std::string FileBytes(const std::string& folder, const std::string& path)
{
    if (path.empty())
        return {};
    const std::vector<char> bytes = Library::FileUtils::GetFileContent(ResolveAgainst(folder, path));
    return std::string(bytes.begin(), bytes.end());
}

HWND MainWindow(CGlobalInfo* globalInfo)
{
    return globalInfo ? globalInfo->GetPluginModule().firstWindow : nullptr;
}

void FieldError(HWND dialog, unsigned text, const std::string& field, int focus)
{
    MessageBoxA(dialog, korrin::FormatTextId(text, field.c_str()).c_str(), korrin::Text(kTextError).c_str(),
                MB_OK | MB_ICONERROR);
    if (HWND control = GetDlgItem(dialog, focus))
        SetFocus(control);
}

void StartReport(CReportInterface* report)
{
    korrin::Services* services = korrin::TheServices();
    if (services == nullptr)
    {
        delete report;
        return;
    }
    korrin::StartReport(services->PluginBase(), report);
}
} // namespace

// ------------------------------------------------------------ helpers

std::optional<std::uint32_t> korrin::transactions::ParseTransactionNumber(const std::string& text)
{
    const std::string digits = Trimmed(text);
    if (digits.empty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    const unsigned long long value = std::stoull(digits);
    if (value < 1 || value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::string korrin::transactions::CompleteExportName(const std::string& name, unsigned kind)
{
    const std::size_t slash = name.find_last_of("\\/");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = name.rfind('.');
    const bool hasDot = dot != std::string::npos && dot >= start;
    const std::string extension = hasDot ? name.substr(dot) : std::string();
    if (!extension.empty() && extension != ".")
        return kind == exporttrans::SAVE_SPLIT && extension == ".sign" ? name.substr(0, dot) : name;
    std::string completed = hasDot ? name.substr(0, dot) : name;
    if (kind == exporttrans::SAVE_TEXT || kind == exporttrans::SAVE_SIGNED)
        completed += ".sgn";
    else if (kind == exporttrans::SAVE_XML)
        completed += ".xml";
    return completed;
}

std::string korrin::transactions::ResolveAgainst(const std::string& folder, const std::string& path)
{
    if (folder.empty() || path.empty() || std::filesystem::path(path).is_absolute())
        return path;
    return (std::filesystem::path(folder) / path).string();
}

Verdict korrin::transactions::DescribeVerdict(int result, const std::string& text)
{
    Verdict verdict;
    if (result != 0)
    {
        const unsigned id = result == 1 ? kTextNoSignature : result == 2 ? kTextInvalid : kTextUnknown;
        verdict.text = korrin::Text(id) + text;
        return verdict;
    }
    verdict.success = true;
    verdict.text = korrin::Text(kTextValid);
    if (text.empty())
        return verdict;
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;)
    {
        const std::size_t bar = text.find('|', from);
        parts.push_back(text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos)
            break;
        from = bar + 1;
    }
    verdict.text += korrin::Text(kTextSigner);
    if (parts.size() == 3)
        verdict.text += korrin::Text(kTextIssuer) + parts[0] + korrin::Text(kTextSubject) + parts[1] +
                        korrin::Text(kTextSerial) + parts[2];
    else
        verdict.text += "Invalid certificate format";
    return verdict;
}

// ------------------------------------------------------------ export

CDlgExportTrans::CDlgExportTrans(CGlobalInfo* globalInfo) : CDlg(kExportDialog, globalInfo)
{
}

std::string CDlgExportTrans::GetTitle()
{
    return korrin::Text(kTextExportTitle);
}

int CDlgExportTrans::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    CDlg::OnInitDialog(wparam, lparam);
    SendDlgItemMessageA(kNumber, EM_LIMITTEXT, kNumberLimit, 0);
    SendDlgItemMessageA(kFile, EM_LIMITTEXT, kPathLimit, 0);
    CheckRadioButton(m_hWnd, kTypeText, kTypeSplit, kTypeText);
    EnableControls();
    return 1;
}

unsigned CDlgExportTrans::CheckedType()
{
    const int buttons[] = {kTypeText, kTypeXml, kTypeSigned, kTypeSplit};
    for (unsigned kind = 0; kind < 4; ++kind)
        if (IsDlgButtonChecked(buttons[kind]) == BST_CHECKED)
            return kind;
    return exporttrans::SAVE_TEXT;
}

void CDlgExportTrans::EnableControls()
{
    if (!m_hWnd)
        return;
    EnumChildWindows(m_hWnd, &EnumEnableControl, m_globalInfo && m_globalInfo->Connected() ? 1 : 0);
}

void CDlgExportTrans::Browse()
{
    const unsigned kind = CheckedType();
    const int filterIndex = kind == exporttrans::SAVE_XML ? 2 : kind == exporttrans::SAVE_SPLIT ? 3 : 1;
    const std::string chosen = ChooseFile(m_hWnd, GetDlgItemTextA(kFile), filterIndex, true);
    if (!chosen.empty())
        SetDlgItemTextA(kFile, chosen);
}

void CDlgExportTrans::Export()
{
    const std::string number = GetDlgItemTextA(kNumber);
    const std::string numberField = GetDlgItemTextA(kNumberGroup);
    if (Trimmed(number).empty())
        return FieldError(m_hWnd, kTextNotDefined, numberField, kNumber);
    const std::optional<std::uint32_t> parsed = ParseTransactionNumber(number);
    if (!parsed)
        return FieldError(m_hWnd, kTextIncorrect, numberField, kNumber);
    const std::string file = GetDlgItemTextA(kFile);
    if (Trimmed(file).empty())
        return FieldError(m_hWnd, kTextNotDefined, GetDlgItemTextA(kFileGroup), kFile);
    const unsigned kind = CheckedType();
    // The wire form of the number is 32 bits: numbers above 2^31 - 1 travel
    // as their bit pattern.
    StartReport(new CExportTrans(m_globalInfo, static_cast<int>(*parsed), kind, CompleteExportName(file, kind)));
}

int CDlgExportTrans::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == BN_CLICKED && static_cast<int>(id) == kBrowseFile)
        Browse();
    else if (code == BN_CLICKED && static_cast<int>(id) == kExport)
        Export();
    return CDlg::OnCommand(id, control, code);
}

// ------------------------------------------------------------ verifier

CVerifierTrans::CVerifierTrans(CGlobalInfo* globalInfo, int number, int providerType, const std::string& transaction,
                               const std::string& certificatePath, const CInfoCryptoKey* certificate, bool light,
                               bool dictionary, const std::string& folder)
    : CReportInterface(globalInfo), m_number(number), m_providerType(providerType), m_transaction(transaction),
      m_certificatePath(certificatePath),
      m_certificate(certificate ? std::make_unique<CInfoCryptoKey>(*certificate) : nullptr), m_light(light),
      m_dictionary(dictionary), m_folder(folder)
{
    m_info.m_reportName = kVerifyReport;
}

bool CVerifierTrans::PrepareRequest(CAlert* parameters, unsigned int)
{
    if (parameters == nullptr)
        return false;
    // In number mode the transaction field holds a number, never a file, even
    // when a file of that name happens to exist.
    const std::string transaction = m_number == -1 ? FileBytes(m_folder, m_transaction) : std::string();
    CAlert values;
    values << m_number << m_providerType << transaction << FileBytes(m_folder, m_certificatePath)
           << (m_certificate ? m_certificate->m_issuer : std::string())
           << (m_certificate ? m_certificate->m_subject : std::string())
           << (m_certificate ? m_certificate->m_number : std::string()) << m_light << m_dictionary;
    *parameters << std::string("REPORTPARAMS") << values;
    return true;
}

bool CVerifierTrans::TakeReply(CAlert* reply)
{
    if (reply == nullptr)
        return false;
    int result = -1;
    std::string text;
    try
    {
        std::string name;
        *reply >> name;
        if (name != kVerifyReport)
            return false;
        CAlert answer;
        *reply >> answer;
        answer >> result >> text;
    }
    catch (const std::exception&)
    {
        result = -1;
    }
    const Verdict verdict = DescribeVerdict(result, text);
    MessageBoxA(MainWindow(m_globalInfo), verdict.text.c_str(),
                korrin::Text(verdict.success ? kTextAttention : kTextError).c_str(),
                MB_OK | (verdict.success ? MB_ICONINFORMATION : MB_ICONERROR));
    return true;
}

// ------------------------------------------------------------ verification

CDlgVerifyTrans::CDlgVerifyTrans(CGlobalInfo* globalInfo) : CDlg(kVerifyDialog, globalInfo)
{
}

CDlgVerifyTrans::~CDlgVerifyTrans()
{
    if (m_listReady && m_list)
        DestroyRowvane(m_list);
}

std::string CDlgVerifyTrans::GetTitle()
{
    return korrin::Text(kTextVerifyTitle);
}

int CDlgVerifyTrans::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    CDlg::OnInitDialog(wparam, lparam);
    CheckRadioButton(m_hWnd, kByNumber, kByFile, kByNumber);
    SetDlgItemTextA(kCryptoPro, "CryptoPro");
    SetDlgItemTextA(kSignalCom, "SignalCom");
    for (int id : {kCryptoPro, kSignalCom, kOpenSsl})
        CheckDlgButton(m_hWnd, id, id == kCryptoPro ? BST_CHECKED : BST_UNCHECKED);
    m_list = GetDlgItem(kCertificates);
    if (m_list == nullptr || !InitListMryptoKeys(m_list, m_globalInfo, &m_fonts))
    {
        ShowInitError("list");
        return 0;
    }
    m_listReady = true;
    SetReadOnly(kCertificateFile, 1);
    SendDlgItemMessageA(kCertificateFile, EM_LIMITTEXT, kPathLimit, 0);
    SetMode(true);
    return 1;
}

void CDlgVerifyTrans::SetMode(bool byNumber)
{
    SetDlgItemTextA(kTransaction, "");
    SendDlgItemMessageA(kTransaction, EM_LIMITTEXT, byNumber ? kNumberLimit : kPathLimit, 0);
    SetNumberStyle(kTransaction, byNumber ? 1 : 0);
    EnableControls();
}

int CDlgVerifyTrans::ProviderType()
{
    if (IsDlgButtonChecked(kCryptoPro) == BST_CHECKED)
        return CRYPTO_TYPE_CRYPTOPRO;
    if (IsDlgButtonChecked(kSignalCom) == BST_CHECKED)
        return CRYPTO_TYPE_SIGNALCOM;
    if (IsDlgButtonChecked(kOpenSsl) == BST_CHECKED)
        return CRYPTO_TYPE_OPENSSL;
    return CRYPTO_TYPE_NONE;
}

void CDlgVerifyTrans::EnableControls()
{
    if (!m_hWnd)
        return;
    const bool connected = m_globalInfo && m_globalInfo->Connected();
    for (int id :
         {kByNumber, kByFile, kTransaction, kCryptoPro, kSignalCom, kOpenSsl, kCertificates, kLightCheck, kVerify})
        EnableItem(id, connected);
    EnableItem(kBrowseTransaction, connected && IsDlgButtonChecked(kByFile) == BST_CHECKED);
    const bool signalCom = IsDlgButtonChecked(kSignalCom) == BST_CHECKED;
    EnableItem(kUseDictionary, connected && signalCom);
    const bool byDictionary = signalCom && IsDlgButtonChecked(kUseDictionary) == BST_CHECKED;
    EnableItem(kCertificateFile, connected && !byDictionary);
    EnableItem(kBrowseCertificate, connected && !byDictionary);
}

void CDlgVerifyTrans::FillCertificates()
{
    if (!m_listReady)
        return;
    korrin::keys::RefillListRows(m_list, m_certificates);
}

const CInfoCryptoKey* CDlgVerifyTrans::SelectedCertificate()
{
    if (!m_listReady)
        return nullptr;
    const int row = GetSelection(m_list);
    if (row < GetNFixedRows(m_list))
        return nullptr;
    const LONG_PTR datum = GetUserDataByCurrentRow(m_list, row);
    return datum == ROWVANE_NO_DATA || datum == 0 ? nullptr : reinterpret_cast<const CInfoCryptoKey*>(datum);
}

void CDlgVerifyTrans::BrowseTransaction()
{
    const std::string chosen = ChooseFile(m_hWnd, GetDlgItemTextA(kTransaction), 1, false);
    if (!chosen.empty())
        SetDlgItemTextA(kTransaction, chosen);
}

void CDlgVerifyTrans::BrowseCertificate()
{
    // The certificate file is always read the OpenSSL way, whichever
    // provider the server is to check with.
    std::unique_ptr<CCrypto> reader = GetMryptoByType(CRYPTO_TYPE_OPENSSL);
    if (!reader)
        return;
    std::string folder;
    CCommonPathes::GetStringByType(PATH_GROUP2, folder);
    char path[MAX_PATH] = {};
    std::snprintf(path, sizeof path, "%s", GetDlgItemTextA(kCertificateFile).c_str());
    std::vector<CInfoCryptoKey> read;
    std::string error;
    if (!CCrypto::GetCertificateInfoEx(folder, m_hWnd, path, reader->GetCryptoType(), read, error))
    {
        if (!error.empty())
            MessageBoxA(m_hWnd, (korrin::Text(kTextReadFailed) + "\n" + error).c_str(),
                        korrin::Text(kTextError).c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    DelLines(m_list, GetNFixedRows(m_list), -1);
    m_certificates = std::move(read);
    FillCertificates();
    if (m_certificates.size() == 1)
        SetSelection(m_list, GetNFixedRows(m_list), TRUE);
    else
    {
        SetSelection(m_list, -1, TRUE);
        SetYScroll(m_list, 0);
    }
    SetDlgItemTextA(kCertificateFile, path);
    KeepFolderOf(PATH_GROUP2, path);
}

void CDlgVerifyTrans::Verify()
{
    const bool byNumber = IsDlgButtonChecked(kByNumber) == BST_CHECKED;
    const bool dictionary = IsDlgButtonChecked(kUseDictionary) == BST_CHECKED;
    const std::string transaction = GetDlgItemTextA(kTransaction);
    const std::string transField = GetDlgItemTextA(kTransGroup);
    const std::string keyField = GetDlgItemTextA(kKeyGroup);
    if (Trimmed(transaction).empty())
        return FieldError(m_hWnd, kTextNotDefined, transField, kTransaction);
    std::optional<std::uint32_t> number;
    if (byNumber && !(number = ParseTransactionNumber(transaction)))
        return FieldError(m_hWnd, kTextIncorrect, transField, kTransaction);
    const std::string certificatePath = GetDlgItemTextA(kCertificateFile);
    if (certificatePath.empty() && !dictionary)
        return FieldError(m_hWnd, kTextNotDefined, keyField, kCertificateFile);
    const CInfoCryptoKey* certificate = SelectedCertificate();
    if (certificate == nullptr && !dictionary)
        return FieldError(m_hWnd, kTextNotSelected, keyField, kCertificates);
    // Relative names are looked for in the plug-in's folder; the process's
    // current folder is left alone.
    const std::string folder = m_globalInfo ? m_globalInfo->GetPluginModule().paths[0] : std::string();
    StartReport(new CVerifierTrans(m_globalInfo, byNumber ? static_cast<int>(*number) : -1, ProviderType(), transaction,
                                   certificatePath, certificate, IsDlgButtonChecked(kLightCheck) == BST_CHECKED,
                                   dictionary, folder));
}

int CDlgVerifyTrans::OnCommand(unsigned id, HWND control, unsigned code)
{
    const int item = static_cast<int>(id);
    if (code == BN_CLICKED)
    {
        if (item == kByNumber || item == kByFile)
            SetMode(item == kByNumber);
        else if (item == kCryptoPro || item == kSignalCom || item == kOpenSsl)
        {
            SetDlgItemTextA(kCertificateFile, "");
            if (m_listReady)
                DelLines(m_list, GetNFixedRows(m_list), -1);
            m_certificates.clear();
            CheckDlgButton(m_hWnd, kUseDictionary, BST_UNCHECKED);
            CheckDlgButton(m_hWnd, kLightCheck, BST_UNCHECKED);
        }
        else if (item == kUseDictionary)
            EnableControls();
        else if (item == kBrowseTransaction)
            BrowseTransaction();
        else if (item == kBrowseCertificate)
            BrowseCertificate();
        else if (item == kVerify)
            Verify();
    }
    return CDlg::OnCommand(id, control, code);
}

int CDlgVerifyTrans::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    if (m_listReady && code == ROWVANE_N_REFILL &&
        RowvaneNotifyList(reinterpret_cast<const ROWVANE_NOTIFY*>(record)) == m_list)
        FillCertificates();
    return CDlg::OnRowvaneNotify(dialog, code, record);
}

void CDlgVerifyTrans::OnDestroy()
{
    if (m_listReady && m_list)
        DestroyRowvane(m_list);
    m_listReady = false;
    CDlg::OnDestroy();
}
