#include "export/DlgExportData.h"

#include "kit/RowvaneControl.h"
#include "kit/Services.h"
#include "kit/Subscriber.h"
#include "common/ChooseFile.h"
#include "common/Vocabulary.h"
#include "common/export/TableExport.h"
#include "common/pickers/CheckListCells.h"
#include "tables/CatalogRows.h"

#include "Domain/ChangeNotification.h"
#include "FileUtils.h"
#include "ZAlert.h"

#include "velcore/export/ExportToFile.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/PluginZNT.h"

#include "commctrl.h"
#include "rowvane.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

using namespace korrin::exportdata;

namespace
{
enum : unsigned
{
    TEXT_TITLE_CODES = 2008,
    TEXT_TITLE_NEWS = 2013,
    TEXT_NO_CODES = 2024,
    TEXT_NO_NEWS = 2025,
    TEXT_SAVED = 2129,
    TEXT_AGENCIES = 2323,
    TEXT_OPEN = 41000,
    TEXT_USE_FILTER = 41001,
    TEXT_USE_FIRMS = 41002,
    TEXT_PROCESSING = 41003,
    TEXT_RECEIVING = 41005,
    TEXT_IDLE = 41006,
    TEXT_BUSY = 40505,
    TEXT_CANCEL = 40625,
    TEXT_CANCELLED = 40639,
    TEXT_ATTENTION = 50125,
    TEXT_ERROR = 50130,
    TEXT_PATH_ERROR = 50103,
    TEXT_FILE_FILTER = 50147,
    TEXT_NOT_SELECTED = 50150,
    TEXT_SAVE = 50188,
    TEXT_CANT_OPEN = 25429,
};

// The rowvane list's refresh notice.
constexpr unsigned LIST_NEEDS_REFILL = 21;

// The three columns fit the list's width without a scroll bar.
using korrin::checklists::AGENCY_CHECK_COLUMN;
using korrin::checklists::AGENCY_COLUMNS;

// Rows stand in code order, which their data follow.
int CALLBACK CompareAgencies(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    return first < second ? -1 : first > second ? 1 : 0;
}

std::string Format(unsigned id, const std::string& argument)
{
    const std::string pattern = korrin::Text(id);
    std::vector<char> buffer(pattern.size() + argument.size() + 64);
    std::snprintf(buffer.data(), buffer.size(), pattern.c_str(), argument.c_str());
    return buffer.data();
}

CAlert Param(const char* key, int value)
{
    CAlert pair;
    pair << std::string(key) << value;
    return pair;
}

CAlert Wrap(CAlert& list)
{
    CAlert params;
    params << std::string("REPORTPARAMS") << list;
    return params;
}
} // namespace

// ------------------------------------------------------------- free parts

namespace korrin::exportdata
{
std::string QuoteCodes(const std::vector<std::string>& codes)
{
    std::string out;
    for (const std::string& code : codes)
    {
        if (!out.empty())
            out += ',';
        out += korrin::exporting::Quoted(code, '\'');
    }
    return out;
}

CAlert MakeClientCodesParams(bool useFirms)
{
    CAlert list;
    list << Param(FIRMS_KEY, useFirms ? 1 : 0);
    return Wrap(list);
}

CAlert MakeNewsParams(bool useFilter, const std::vector<std::string>& codes)
{
    CAlert list;
    list << Param(FILTER_KEY, useFilter ? 1 : 0);
    if (useFilter)
    {
        CAlert pair;
        pair << std::string(CODES_KEY) << QuoteCodes(codes);
        list << pair;
    }
    return Wrap(list);
}

CAlert MakeStopParams()
{
    CAlert list;
    CAlert pair;
    pair << std::string(STOP_KEY) << true;
    list << pair;
    return Wrap(list);
}

bool WriteTextFile(const std::string& path, const std::string& text)
{
    return korrin::exporting::WriteFileBytes(path, text, true);
}

bool ReadExportReply(CAlert& data, ExportReply& reply)
{
    try
    {
        // The report's name comes first; a refused or stopped export puts
        // a number before its result.
        if (data.get_field_type() == CAlert::FT_STRING)
            data.ignore(1);
        if (data.get_field_type() == CAlert::FT_INT)
            data.ignore(1);
        CAlert result;
        data >> result;
        result >> reply.status;
        if (reply.status != STATUS_DONE)
        {
            if (result.get_field_type() == CAlert::FT_STRING)
                result >> reply.errorText;
            return true;
        }
        result >> reply.hasData;
        if (reply.hasData == 0)
            return true;
        CAlert parts;
        unsigned char flags = 0;
        result >> parts >> flags >> reply.lines;
        ZAlert::Inflate(parts, flags);
        reply.text.clear();
        while (parts.get_field_type() == CAlert::FT_STRING)
        {
            std::string piece;
            parts >> piece;
            reply.text += piece;
        }
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace korrin::exportdata

// ---------------------------------------------------------------- request

CZntExportData::CZntExportData(int mode, const std::string& path, CGlobalInfo* globalInfo, CDlgExportData* dialog)
    : CReportInterface(globalInfo), m_path(path), m_mode(mode), m_dialog(dialog)
{
    if (m_dialog != nullptr)
    {
        m_subscribedName = m_dialog->GetReportName();
        m_subscription = Subscriber<const ChangeNotification>::Instance().Subscribe(m_subscribedName, this,
                                                                                    &CZntExportData::OnProgress);
    }
}

CZntExportData::CZntExportData(int mode, CGlobalInfo* globalInfo, CDlgExportData* dialog)
    : CReportInterface(globalInfo), m_mode(mode), m_dialog(dialog)
{
}

CZntExportData::~CZntExportData()
{
    EndSubscription();
}

void CZntExportData::EndSubscription()
{
    if (m_subscription == nullptr)
        return;
    Subscriber<const ChangeNotification>::Instance().Unsubscribe(m_subscribedName, m_subscription);
    m_subscription = nullptr;
}

void CZntExportData::OnProgress(const ChangeNotification* notification)
{
    if (notification != nullptr && m_dialog != nullptr && notification->GetActionType() == ChangeNotification::_UPDATE)
        m_dialog->OnProgress(notification->GetKey());
}

bool CZntExportData::PrepareRequest(CAlert* parameters, unsigned int)
{
    korrin::Services* plugin = korrin::TheServices();
    if (parameters == nullptr || plugin == nullptr)
        return false;
    return plugin->PluginBase().QueryReport(&m_info, parameters);
}

bool CZntExportData::TakeReply(CAlert* reply)
{
    EndSubscription();
    if (reply == nullptr || m_dialog == nullptr)
        return false;
    m_dialog->OnReportReply(*this, reply);
    return true;
}

// ----------------------------------------------------------------- dialog

CDlgExportData::CDlgExportData(CGlobalInfo* globalInfo, int kind)
    : CDlg(DIALOG_ID, globalInfo), m_kind(kind), m_reportName(kind == KIND_NEWS_RIGHTS ? NEWS_NAME : CLIENT_CODES_NAME)
{
}

CDlgExportData::~CDlgExportData()
{
    if (m_hWnd != nullptr && IsWindow(m_hWnd))
        DestroyWindow();
}

std::string CDlgExportData::GetTitle()
{
    return korrin::Text(m_kind == KIND_NEWS_RIGHTS ? TEXT_TITLE_NEWS : TEXT_TITLE_CODES);
}

const char* CDlgExportData::DefaultFileName() const
{
    return m_kind == KIND_NEWS_RIGHTS ? "NA.dat" : "CC.dat";
}

int CALLBACK CDlgExportData::CellText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                      tagROWVANE_NUMBER*)
{
    const auto* self = reinterpret_cast<const CDlgExportData*>(context);
    if (self == nullptr || buffer == nullptr || size <= 0 || datum <= 0 ||
        static_cast<std::size_t>(datum) > self->m_listCodes.size())
        return 0;
    const std::string& code = self->m_listCodes[static_cast<std::size_t>(datum - 1)];
    const auto found = self->m_agencies.find(code);
    return korrin::checklists::AgencyCell(code, found != self->m_agencies.end() ? found->second.m_name : std::string(),
                                          column, buffer, size);
}

int CDlgExportData::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    struct ControlText
    {
        int control;
        unsigned text;
    };
    static constexpr ControlText texts[] = {{IDC_CHOOSE, TEXT_OPEN},           {IDC_USE_FIRMS, TEXT_USE_FIRMS},
                                            {IDC_USE_FILTER, TEXT_USE_FILTER}, {IDC_START, TEXT_SAVE},
                                            {IDC_STATUS, TEXT_IDLE},           {IDC_AGENCIES_LABEL, TEXT_AGENCIES}};
    for (const ControlText& row : texts)
        SetDlgItemTextA(row.control, korrin::Text(row.text));
    SetDlgItemTextA(IDC_PATH, DefaultFileName());
    if (HWND hidden = GetDlgItem(m_kind == KIND_CLIENT_CODES ? IDC_USE_FILTER : IDC_USE_FIRMS))
        ShowWindow(hidden, SW_HIDE);
    m_list = GetDlgItem(IDC_AGENCIES);
    m_listReady =
        m_list != nullptr && InitRowvane(m_globalInfo, m_list, &CellText, AGENCY_COLUMNS.data(),
                                         static_cast<int>(AGENCY_COLUMNS.size()), &CompareAgencies, AGENCY_CHECK_COLUMN,
                                         static_cast<long>(reinterpret_cast<std::intptr_t>(this)), &m_fonts) != 0;
    if (m_kind == KIND_NEWS_RIGHTS)
        FillAgencies();
    ShowAgencyList();
    SendDlgItemMessageA(IDC_PROGRESS, PBM_SETRANGE32, 0, 100);
    if (m_running)
    {
        // Opened again while the export runs: it shows that state.
        SetDlgItemTextA(IDC_START, korrin::Text(TEXT_CANCEL));
        SetDlgItemTextA(IDC_STATUS, korrin::Text(m_stopping ? TEXT_CANCELLED : TEXT_RECEIVING));
        SetDlgItemTextA(IDC_PATH, m_path);
        SetMarquee(true);
    }
    CDlg::OnInitDialog(wparam, lparam);
    EnableControls();
    return 1;
}

void CDlgExportData::FillAgencies()
{
    if (!m_listReady)
        return;
    m_agencies.clear();
    if (korrin::Services* plugin = korrin::TheServices())
        if (auto* news = dynamic_cast<CCatalogMivoNews*>(plugin->SharedCatalog(CCatalogMivoNews::TABLE_NAME)))
            m_agencies = news->GetRecords();
    const std::vector<std::string> checked = CheckedCodes();
    DelLines(m_list, 1, -1);
    m_listCodes.clear();
    std::vector<LONG_PTR> keys;
    for (const auto& [code, agency] : m_agencies)
    {
        m_listCodes.push_back(code);
        const auto datum = static_cast<LONG_PTR>(m_listCodes.size());
        InsLineWithData(m_list, datum);
        if (std::find(checked.begin(), checked.end(), code) != checked.end())
            keys.push_back(datum);
    }
    if (GetNRows(m_list) > 1)
        SetSelection(m_list, korrin::wnd::DefaultIndexByCurrentRow(1, m_list), TRUE);
    SetCheckedKeys(m_list, keys.data(), static_cast<int>(keys.size()));
    InvalidateRect(m_list, nullptr, TRUE);
}

std::vector<std::string> CDlgExportData::CheckedCodes() const
{
    std::vector<std::string> codes;
    if (!m_listReady)
        return codes;
    const int count = GetCheckedKeys(m_list, nullptr, 0);
    if (count <= 0)
        return codes;
    std::vector<LONG_PTR> keys(static_cast<std::size_t>(count));
    const int written = GetCheckedKeys(m_list, keys.data(), count);
    keys.resize(static_cast<std::size_t>(std::max(written, 0)));
    // In list order, which is code order.
    std::sort(keys.begin(), keys.end());
    for (LONG_PTR key : keys)
        if (key > 0 && static_cast<std::size_t>(key) <= m_listCodes.size())
            codes.push_back(m_listCodes[static_cast<std::size_t>(key - 1)]);
    return codes;
}

void CDlgExportData::ShowAgencyList()
{
    const bool shown = m_kind == KIND_NEWS_RIGHTS && IsDlgButtonChecked(IDC_USE_FILTER) == BST_CHECKED;
    for (int id : {IDC_AGENCIES, IDC_AGENCIES_LABEL})
        if (HWND control = GetDlgItem(id))
            ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

void CDlgExportData::EnableControls()
{
    if (m_hWnd == nullptr)
        return;
    const bool connected = m_globalInfo != nullptr && m_globalInfo->Connected();
    for (int id : {IDC_PATH, IDC_CHOOSE, IDC_USE_FIRMS, IDC_USE_FILTER, IDC_AGENCIES})
        EnableItem(id, connected && !m_running);
    EnableItem(IDC_START, connected && !m_stopping);
}

int CDlgExportData::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == BN_CLICKED)
    {
        switch (id)
        {
        case IDC_CHOOSE:
            ChooseFile();
            return 1;
        case IDC_START:
            if (m_running)
                StopExport();
            else
                StartExport();
            return 1;
        case IDC_USE_FILTER:
            ShowAgencyList();
            return 1;
        default:
            break;
        }
    }
    return CDlg::OnCommand(id, control, code);
}

int CDlgExportData::OnRowvaneNotify(HWND, unsigned code, LPARAM)
{
    if (code == LIST_NEEDS_REFILL && m_kind == KIND_NEWS_RIGHTS)
        FillAgencies();
    return 0;
}

void CDlgExportData::ChooseFile()
{
    std::string path = GetDlgItemTextA(IDC_PATH);
    if (path.empty())
        path = DefaultFileName();
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (!hasExtension && path.find_first_of("\\/:") != std::string::npos)
    {
        if (path.back() != '\\')
            path += '\\';
        path += DefaultFileName();
    }
    std::string chosen;
    if (korrin::ChooseRememberedFile(m_hWnd, korrin::Text(TEXT_FILE_FILTER), PATH_DEFAULT, path, MAX_PATH * 2, 1,
                                     chosen))
        SetDlgItemTextA(IDC_PATH, chosen);
}

bool CDlgExportData::Send(CZntExportData* request, CAlert& params)
{
    korrin::Services* services = korrin::TheServices();
    if (services == nullptr)
    {
        delete request;
        return false;
    }
    CPluginZNT& plugin = services->PluginBase();
    plugin.ReportAdd(request);
    request->m_info.m_reportName = m_reportName;
    if (request->PrepareRequest(&params, 0))
        return true;
    plugin.ReportRemove(request);
    return false;
}

void CDlgExportData::StartExport()
{
    const HWND owner = m_hWnd;
    std::vector<std::string> codes;
    const bool filtered = m_kind == KIND_NEWS_RIGHTS && IsDlgButtonChecked(IDC_USE_FILTER) == BST_CHECKED;
    if (filtered)
    {
        codes = CheckedCodes();
        if (codes.empty())
        {
            MessageBoxA(owner, Format(TEXT_NOT_SELECTED, korrin::Text(TEXT_AGENCIES)).c_str(),
                        korrin::Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
            if (HWND list = GetDlgItem(IDC_AGENCIES))
                SetFocus(list);
            return;
        }
    }
    const std::string path = GetDlgItemTextA(IDC_PATH);
    const std::size_t slash = path.find_last_of("\\/");
    if (slash != std::string::npos && !Library::FileUtils::CreateDirectory(path.substr(0, slash)))
    {
        MessageBoxA(owner, korrin::Text(TEXT_PATH_ERROR).c_str(), korrin::Text(TEXT_ERROR).c_str(),
                    MB_OK | MB_ICONERROR);
        return;
    }
    auto* request = new CZntExportData(m_kind, path, m_globalInfo, this);
    CAlert params = m_kind == KIND_NEWS_RIGHTS
                        ? MakeNewsParams(filtered, codes)
                        : MakeClientCodesParams(IsDlgButtonChecked(IDC_USE_FIRMS) == BST_CHECKED);
    if (!Send(request, params))
        return;
    m_path = path;
    SetMarquee(true);
    SetDlgItemTextA(IDC_STATUS, korrin::Text(TEXT_RECEIVING));
    SetDlgItemTextA(IDC_START, korrin::Text(TEXT_CANCEL));
    SetDlgItemTextA(IDC_PATH, path);
    m_running = true;
    EnableControls();
}

void CDlgExportData::StopExport()
{
    SetDlgItemTextA(IDC_STATUS, korrin::Text(TEXT_CANCELLED));
    m_stopping = true;
    EnableControls();
    auto* request = new CZntExportData(m_kind, m_globalInfo, this);
    CAlert params = MakeStopParams();
    Send(request, params);
}

void CDlgExportData::SetMarquee(bool on)
{
    HWND bar = GetDlgItem(IDC_PROGRESS);
    if (bar == nullptr)
        return;
    LONG_PTR style = GetWindowLongPtrA(bar, GWL_STYLE);
    style = on ? (style | PBS_MARQUEE) : (style & ~static_cast<LONG_PTR>(PBS_MARQUEE));
    SetWindowLongPtrA(bar, GWL_STYLE, style);
    SendMessageA(bar, PBM_SETMARQUEE, on ? TRUE : FALSE, 10);
}

void CDlgExportData::SetProgress(int position)
{
    SetMarquee(false);
    SendDlgItemMessageA(IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void CDlgExportData::OnProgress(int percent)
{
    if (m_hWnd == nullptr)
        return;
    SetProgress(percent);
    SetDlgItemTextA(IDC_STATUS, korrin::Text(TEXT_PROCESSING));
}

void CDlgExportData::ReturnToIdle(bool resetProgress)
{
    m_running = false;
    m_stopping = false;
    if (m_hWnd == nullptr)
        return;
    SetDlgItemTextA(IDC_STATUS, korrin::Text(TEXT_IDLE));
    SetDlgItemTextA(IDC_START, korrin::Text(TEXT_SAVE));
    if (resetProgress)
        SetProgress(0);
    EnableControls();
}

void CDlgExportData::OnReportReply(CZntExportData& request, CAlert* reply)
{
    ExportReply read;
    if (reply == nullptr || !ReadExportReply(*reply, read))
        return;
    const HWND owner = m_hWnd;
    switch (read.status)
    {
    case STATUS_DONE:
        ReturnToIdle(false);
        break;
    case STATUS_STOPPED:
        ReturnToIdle(true);
        return;
    case STATUS_BUSY:
        ReturnToIdle(true);
        MessageBoxA(owner, korrin::Text(TEXT_BUSY).c_str(), korrin::Text(TEXT_ATTENTION).c_str(),
                    MB_OK | MB_ICONWARNING);
        return;
    case STATUS_FAILED:
        ReturnToIdle(true);
        MessageBoxA(owner, read.errorText.c_str(), korrin::Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
        return;
    default:
        return;
    }
    if (read.hasData == 0)
    {
        MessageBoxA(owner, korrin::Text(m_kind == KIND_NEWS_RIGHTS ? TEXT_NO_NEWS : TEXT_NO_CODES).c_str(),
                    korrin::Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    if (!WriteTextFile(request.GetPath(), read.text))
    {
        // Told, and the bar no longer spins as if something still came.
        SetProgress(0);
        MessageBoxA(owner, Format(TEXT_CANT_OPEN, request.GetPath()).c_str(), korrin::Text(TEXT_ERROR).c_str(),
                    MB_OK | MB_ICONERROR);
        return;
    }
    char saved[256];
    std::snprintf(saved, sizeof saved, korrin::Text(TEXT_SAVED).c_str(), static_cast<int>(read.lines));
    MessageBoxA(owner, saved, korrin::Text(TEXT_ATTENTION).c_str(), MB_OK | MB_ICONINFORMATION);
    SetProgress(0);
}

void CDlgExportData::OnConnectionEvent(int)
{
    ReturnToIdle(true);
}

void CDlgExportData::OnDestroy()
{
    if (m_listReady && m_list != nullptr)
        DestroyRowvane(m_list);
    m_listReady = false;
    m_list = nullptr;
}
