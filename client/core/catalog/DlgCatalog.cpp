// The row edit dialogs of the catalogs: the Save and Cancel-changes protocol
// with the catalog, enabling by connection and rights, the title, the field
// messages and the tooltips.
#include "velcore/catalog/DlgCatalog.h"
#include "velcore/plugin/CoreTextIds.h"

#include "../plugin/PluginText.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/helpers/InlineHelpers.h"
#include "velcore/plugin/PluginTables.h"
#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include <commctrl.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
// Titles and field messages are short; a label longer than this is cut.
constexpr std::size_t MESSAGE_LIMIT = 1023;

// The window's children in depth-first order (each child before its own).
void CollectDescendants(HWND window, std::vector<HWND>& out)
{
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    {
        out.push_back(child);
        CollectDescendants(child, out);
    }
}
} // namespace

CDlgCatalog::CDlgCatalog(CCatalog* catalog, IRequestInfo* request, unsigned long templateId, CGlobalInfo* globalInfo)
    : CDlg(templateId, globalInfo), m_catalog(catalog), m_request(request)
{
}

CDlgCatalog::~CDlgCatalog() = default;

const void* CDlgCatalog::CurrentRow() const
{
    return m_request ? m_request->GetData() : nullptr;
}

void CDlgCatalog::OnConnectionEvent(int connected)
{
    EnableControls(connected ? CurrentRow() : nullptr);
}

int CDlgCatalog::OnCancel()
{
    if (m_catalog)
        m_catalog->DlgOnCancel(IsInsertMode(CurrentRow()));
    ClearFields();
    FillFieldsByInfo(CurrentRow());
    EnableControls(CurrentRow());
    return 1;
}

int CDlgCatalog::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (id == IDC_CATALOG_SAVE && code == 0)
    {
        try
        {
            OnSave();
        }
        catch (const std::runtime_error& error)
        {
            MessageBoxA(m_hWnd, error.what(), velcore::CoreText(TEXT_ERROR).c_str(), MB_ICONERROR);
        }
        return 1;
    }
    if (id == IDC_CATALOG_CANCEL_CHANGES && code == 0)
        return OnCancel();
    return CDlg::OnCommand(id, control, code);
}

void CDlgCatalog::OnDestroy()
{
}

int CDlgCatalog::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    if (!CDlg::OnInitDialog(wparam, lparam))
        return 0;
    ClearFields();
    FillFieldsByInfo(CurrentRow());
    EnableControls(CurrentRow());
    return 1;
}

void CDlgCatalog::OnCatalogUpdated(_CATALOG_TYPE, const void*)
{
}

void CDlgCatalog::UpdateData(int)
{
}

void CDlgCatalog::EnableControls(const void* row)
{
    const bool live = m_globalInfo && m_globalInfo->Connected() && row != nullptr;
    if (!m_enabledOnce && m_hWnd)
    {
        // Until the dialog first had a row and a connection, its controls
        // follow both; afterwards only Save and Cancel-changes do.
        EnableWindow_WithChildren(m_hWnd, live ? 1 : 0);
        if (live)
            m_enabledOnce = 1;
    }
    const bool editable =
        live && m_catalog && MyRolePerms::Instance().CanEdit(m_catalog->GetCatalogPermId(), IsInsertMode(row));
    EnableItem(IDC_CATALOG_SAVE, editable ? 1 : 0);
    UpdateTitle(editable);
    EnableItem(IDC_CATALOG_CANCEL_CHANGES, live ? 1 : 0);
}

void CDlgCatalog::ClearFields()
{
}

int CDlgCatalog::CheckInputFields(int)
{
    return 1;
}

int CDlgCatalog::OnSave()
{
    if (!CheckInputFields(1))
        return 0;
    if (!m_request || !m_globalInfo)
        return 0;
    void* row = m_request->GetData();
    if (!row)
        return 0;
    const bool insert = IsInsertMode(row);
    GetInfoFromFields(row);
    // The row goes out in a request of its own; the dialog's request lets go
    // of it, so the dialog shows no row until the catalog hands one back.
    std::unique_ptr<IRequestInfo> outgoing(m_globalInfo->CreateRequest(m_request->GetCatalogType()));
    if (!outgoing)
        return 0;
    outgoing->SetData(row);
    m_request->SetData(nullptr);
    BeforSave();
    if (m_catalog)
        m_catalog->DlgOnSave(outgoing->GetData(), insert);
    AfterSave();
    ClearFields();
    FillFieldsByInfo(CurrentRow());
    EnableControls(CurrentRow());
    return 1;
}

void CDlgCatalog::BeforSave()
{
}

void CDlgCatalog::AfterSave()
{
}

void CDlgCatalog::UpdateTitle(const bool& editable)
{
    const std::string base = m_catalog ? m_catalog->GetCatalogTitle() : std::string();
    const std::string format = velcore::CoreText(editable ? TEXT_TITLE_EDIT : TEXT_TITLE_VIEW);
    const std::string title = velcore::FormatText(MESSAGE_LIMIT, format.c_str(), base.c_str());
    if (!m_globalInfo || !m_globalInfo->GetPluginInfo())
        return;
    const _PL2CLIENT_FUNC program = m_globalInfo->GetPluginInfo()->GetPlugin2ClientAPI();
    if (program.CLIENT_SetWindowTitle)
        program.CLIENT_SetWindowTitle(m_hWnd, title);
}

void CDlgCatalog::EnableControlsForCurrentData()
{
    EnableControls(CurrentRow());
}

void CDlgCatalog::EnableWindow_WithChildren(HWND window, int enable)
{
    if (!window)
        return;
    std::vector<HWND> descendants;
    CollectDescendants(window, descendants);
    for (HWND child : descendants)
        EnableWindow(child, enable ? TRUE : FALSE);
}

int CDlgCatalog::GetMSGBox(unsigned captionId, unsigned type, unsigned focusId, const std::string& text)
{
    const int answer = MessageBoxA(m_hWnd, text.c_str(), velcore::CoreText(captionId).c_str(), type);
    if (HWND focus = GetDlgItem(static_cast<int>(focusId)))
        SetFocus(focus);
    return answer;
}

std::string CDlgCatalog::ShowMessageError(int show, unsigned focusId, unsigned labelId, DLG_MSG_TYPE type)
{
    const std::string label = GetDlgItemTextA(static_cast<int>(labelId));
    std::string text;
    unsigned caption = TEXT_ERROR;
    if (type == DLG_MSG_VALUE_USED)
        text = velcore::FormatText(MESSAGE_LIMIT, velcore::CoreText(TEXT_VALUE_INCORRECT).c_str(), label.c_str()) +
               " " + velcore::CoreText(TEXT_VALUE_USED);
    else if (type == DLG_MSG_VALUE_REQUIRED)
    {
        text = velcore::FormatText(MESSAGE_LIMIT, velcore::CoreText(TEXT_VALUE_REQUIRED).c_str(), label.c_str());
        caption = TEXT_ATTENTION;
    }
    if (show)
        GetMSGBox(caption, MB_ICONERROR, focusId, text);
    return text;
}

HWND CDlgCatalog::CreateToolTip(int controlId, unsigned textId)
{
    if (!controlId || !m_hWnd || !m_globalInfo)
        return nullptr;
    auto cached = m_tooltipTexts.find(textId);
    std::string text;
    if (cached != m_tooltipTexts.end())
        text = cached->second;
    else
    {
        text = LoadStringLang(m_globalInfo->GetHInst(), static_cast<int>(textId));
        if (!text.empty())
            m_tooltipTexts.emplace(textId, text);
    }
    if (text.empty())
        return nullptr;
    HWND control = GetDlgItem(controlId);
    if (!control)
        return nullptr;
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_BALLOON | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, m_globalInfo->GetHInst(),
                               nullptr);
    if (!tip)
        return nullptr;
    SendMessageA(tip, TTM_ACTIVATE, TRUE, 0);
    TOOLINFOA tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text.data();
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    return tip;
}

// ------------------------------------------------------------ the empty form

CDlgEditNull::CDlgEditNull(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : CDlgCatalog(catalog, request, IDD_CATALOG_EDIT_NULL, globalInfo)
{
}

int CDlgEditNull::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    return CDlgCatalog::OnInitDialog(wparam, lparam);
}

bool CDlgEditNull::SetInfo(const void*, bool)
{
    return true;
}

void CDlgEditNull::OnCatalogUpdated(_CATALOG_TYPE, const void*)
{
}

void CDlgEditNull::UpdateData(int)
{
}

void CDlgEditNull::FillFieldsByInfo(const void*)
{
}

void CDlgEditNull::GetInfoFromFields(void*)
{
}

bool CDlgEditNull::IsInsertMode(const void*)
{
    return false;
}

void CDlgEditNull::EnableControls(const void*)
{
    UpdateTitle(false);
}

bool CDlgEditNull::IsChanged(const void*, const void*)
{
    return false;
}

void CDlgEditNull::ClearFields()
{
}

int CDlgEditNull::CheckInputFields(int)
{
    return 1;
}

void CDlgEditNull::BeforSave()
{
}

void CDlgEditNull::AfterSave()
{
}
