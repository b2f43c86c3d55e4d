#include "common/panels/DlgCommonPerms.h"

#include "common/CheckedRequest.h"
#include "common/Joined.h"
#include "common/ReplyRows.h"
#include "common/panels/DlgRolePerm.h"
#include "common/pickers/DlgSelectNewsAgencies.h"
#include "kit/Link.h"
#include "common/Vocabulary.h"

#include "kit/CatalogTemplate.h"
#include "kit/ReferenceCatalog.h"

#include "velcore/plugin/PluginZNT.h"
#include "velcore/requests/RequestInfo.h"

#include "Alert.h"

#include <algorithm>

namespace
{
using korrin::Text;

constexpr unsigned TEXT_VIEW_NEWS = 40413;
constexpr unsigned TEXT_AGENCIES = 40531;

CPluginZNT* PluginOf(CGlobalInfo* globalInfo)
{
    return globalInfo != nullptr ? dynamic_cast<CPluginZNT*>(globalInfo->GetPluginInfo()) : nullptr;
}

using korrin::refcat::Pair;
} // namespace

namespace korrin::rights
{
bool SendReplaceTable(CGlobalInfo* globalInfo, int catalogType, const std::string& table, const CAlert& data,
                      std::string* replyBytes)
{
    CPluginZNT* plugin = PluginOf(globalInfo);
    if (plugin == nullptr || !globalInfo->Connected())
        return false;
    CRequestInfo request(catalogType, korrin::MAIN_DATABASE, FUNCTION_REPLACE, table, nullptr);
    void* reply = nullptr;
    std::int32_t size = 0;
    if (!korrin::SendCheckedRequest(globalInfo, *plugin, request, FUNCTION_REPLACE, data, &reply, &size))
        return false;
    if (replyBytes)
        replyBytes->assign(static_cast<const char*>(reply), static_cast<std::size_t>(size));
    korrin::link::FreeReply(reply);
    return true;
}

void ReadClassPermRows(CAlert& rows, int count, CInfoUserSecPerm& rights)
{
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        int classId = 0;
        std::string letters;
        row >> rights.m_userId >> classId >> letters;
        rights.AddInfoSecPerm(classId, letters);
    }
}

void ReadClassFirmRows(CAlert& rows, int count, CInfoUserSecFirm& firms, bool codesOnly)
{
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        int classId = 0;
        std::string firm;
        std::string code;
        row >> firms.m_userId >> classId >> firm >> code;
        if (codesOnly)
            firms.AddClientCode(classId, code);
        else
            firms.AddInfoFirmIdClientCode(classId, firm, code);
    }
}

CAlert UserFilterParams(int id)
{
    CAlert params;
    params << Pair("USER_ID", id);
    return params;
}

bool QueryRoleTable(CGlobalInfo* globalInfo, int catalogType, const char* table, int roleId, const void* from,
                    const char* filterName, CAlert params)
{
    if (globalInfo == nullptr)
        return false;
    CRequestInfo request(catalogType, "", "", "", nullptr);
    request.SetKey("USER_ID", roleId);
    request.SetTableName(table);
    request.SetFrom(from);
    _CATALOG_FILTER filter{};
    filter.name = filterName;
    filter.params = std::move(params);
    return globalInfo->QueryCatalog(&request, true, &filter, 1);
}

bool QueryRoleRights(CGlobalInfo* globalInfo, int catalogType, const char* table, int roleId, const void* from)
{
    return QueryRoleTable(globalInfo, catalogType, table, roleId, from, "USER", UserFilterParams(roleId));
}

std::string JoinCodes(const std::set<std::string>& codes)
{
    return Joined(codes, ", ");
}

std::string CountSuffix(const std::string& text)
{
    const long count = text.empty() ? 0 : static_cast<long>(std::count(text.begin(), text.end(), ',')) + 1;
    return " (" + std::to_string(count) + ")";
}
} // namespace korrin::rights

using namespace korrin::rights;

CDlgCommonPerms::CDlgCommonPerms(CGlobalInfo* globalInfo, CDlgRolePerm* panel) : CDlg(IDD, globalInfo), m_panel(panel)
{
}

int CDlgCommonPerms::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    SetDlgItemTextA(IDC_VIEW_NEWS, Text(TEXT_VIEW_NEWS));
    SetDlgItemTextA(IDC_AGENCIES, Text(TEXT_AGENCIES));
    if (HWND label = GetDlgItem(IDC_AGENCIES_LABEL))
    {
        const LONG style = GetWindowLongA(label, GWL_STYLE);
        SetWindowLongA(label, GWL_STYLE, (style & ~static_cast<LONG>(SS_TYPEMASK)) | SS_OWNERDRAW);
    }
    ShowAgencies(m_news);
    return CDlg::OnInitDialog(wparam, lparam);
}

int CDlgCommonPerms::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (id == static_cast<unsigned>(IDC_VIEW_NEWS) && code == BN_CLICKED)
        EnableAgencies(IsNewsViewChecked());
    else if (id == static_cast<unsigned>(IDC_AGENCIES) && code == BN_CLICKED)
    {
        CDlgSelectNewsAgencies dialog(m_globalInfo, &m_news.m_agencies, false);
        if (dialog.DoModal(m_hWnd) == IDOK && dialog.IsChanged())
            ShowAgencies(m_news);
    }
    return CDlg::OnCommand(id, control, code);
}

LRESULT CDlgCommonPerms::OnDrawItem(HWND window, unsigned message, WPARAM wparam, LPARAM lparam)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
    if (item == nullptr || item->CtlID != static_cast<UINT>(IDC_AGENCIES_LABEL))
        return CDlg::OnDrawItem(window, message, wparam, lparam) != 0 ? 1 : 0;
    HDC dc = item->hDC;
    RECT area = item->rcItem;
    HBRUSH background = CreateSolidBrush(GetBkColor(dc));
    FillRect(dc, &area, background);
    DeleteObject(background);
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(item->hwndItem)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        std::max(GetWindowTextA(item->hwndItem, text.data(), static_cast<int>(text.size())), 0)));
    const std::string suffix = CountSuffix(text);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, LABEL_COLOUR);
    SIZE suffixSize{};
    GetTextExtentPoint32A(dc, suffix.c_str(), static_cast<int>(suffix.size()), &suffixSize);
    SIZE textSize{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &textSize);
    // The count stays whole: the codes give way to it.
    RECT textArea = area;
    textArea.right = std::max(area.left, std::min(area.left + textSize.cx, area.right - suffixSize.cx));
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textArea, format | DT_END_ELLIPSIS);
    RECT suffixArea = area;
    suffixArea.left = textArea.right;
    DrawTextA(dc, suffix.c_str(), static_cast<int>(suffix.size()), &suffixArea, format);
    return 1;
}

int CDlgCommonPerms::OnCancel()
{
    m_news = m_savedNews;
    m_mustSend = false;
    ShowAgencies(m_news);
    // The page is a child of the panel: the base would end it as a dialog.
    return 1;
}

bool CDlgCommonPerms::IsNewsViewChecked()
{
    return m_hWnd != nullptr && ::IsDlgButtonChecked(m_hWnd, IDC_VIEW_NEWS) == BST_CHECKED;
}

void CDlgCommonPerms::SetNewsView(bool on)
{
    if (m_hWnd)
        CheckDlgButton(m_hWnd, IDC_VIEW_NEWS, on ? BST_CHECKED : BST_UNCHECKED);
    EnableAgencies(on);
}

void CDlgCommonPerms::EnableAgencies(bool on)
{
    if (HWND button = GetDlgItem(IDC_AGENCIES))
        EnableWindow(button, on ? TRUE : FALSE);
}

bool CDlgCommonPerms::IsChanged() const
{
    return m_mustSend || m_news.m_agencies != m_savedNews.m_agencies;
}

void CDlgCommonPerms::ShowAgencies(const CInfoUserPermNews& news)
{
    if (HWND label = GetDlgItem(IDC_AGENCIES_LABEL))
    {
        SetWindowTextA(label, JoinCodes(news.m_agencies).c_str());
        InvalidateRect(label, nullptr, TRUE);
    }
}

void CDlgCommonPerms::SetNewsPerms(const CInfoUserPermNews& news)
{
    m_savedNews.m_agencies.clear();
    m_news = news;
    // Taken-over agencies replace the role's on the server at the next save,
    // also when there are none.
    m_mustSend = true;
    ShowAgencies(m_news);
}

bool CDlgCommonPerms::RequestPerms(int roleId)
{
    return QueryRoleRights(m_globalInfo, CATALOG_TYPE_NEWS_PERMS, TABLE_NEWS_PERMS, roleId, m_panel);
}

void CDlgCommonPerms::OnPermsReply(int rowCount, CAlert& reply)
{
    // Read aside first: a reply that breaks off leaves both sets as they were
    // (the panel drops the answer).
    m_savedNews.m_agencies = korrin::TextsAfterKey(reply, rowCount);
    m_news = m_savedNews;
    m_mustSend = false;
    ShowAgencies(m_news);
}

CAlert CDlgCommonPerms::SaveData(int roleId, const CInfoUserPermNews& news)
{
    CAlert codes;
    for (const std::string& code : news.m_agencies)
    {
        CAlert pair;
        pair << std::string("NEWS_AGENCY_CODE") << code;
        codes << pair;
    }
    CAlert key;
    key << Pair("USER_ID", roleId);
    CAlert data;
    data << Pair(korrin::catalog::PARAM_TABLENAME, std::string(TABLE_NEWS_PERMS))
         << Pair(korrin::catalog::PARAM_NEWROW, codes) << Pair(korrin::catalog::PARAM_KEYROW, key);
    return data;
}

bool CDlgCommonPerms::SavePerms(int roleId)
{
    if (!IsChanged())
        return true;
    if (!SendReplaceTable(m_globalInfo, CATALOG_TYPE_NEWS_PERMS, TABLE_NEWS_PERMS, SaveData(roleId, m_news), nullptr))
        return false;
    m_savedNews = m_news;
    m_mustSend = false;
    return true;
}
