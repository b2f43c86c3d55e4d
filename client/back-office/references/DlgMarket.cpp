#include "references/DlgMarket.h"

#include "tables/CatalogRows.h"
#include "kit/Services.h"

#include "Domain/CInfoFirm.h"

#include <vector>

using namespace korrin::refpanel;

CDlgMarket::CDlgMarket(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : TDlgReferencePanel<CInfoMarket>(catalog, request, IDD, globalInfo, korrin::tables::Markets::Row().controls)
{
}

int CDlgMarket::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    // The text limit comes from the field rows in the base.
    RebuildFirmList();
    return TDlgReferencePanel<CInfoMarket>::OnInitDialog(wparam, lparam);
}

void CDlgMarket::UpdateData(int type)
{
    if (type == FIRMS_CATALOG_TYPE)
        RebuildFirmList();
    TDlgReferencePanel<CInfoMarket>::UpdateData(type);
}

void CDlgMarket::ClearFields()
{
    HWND combo = GetDlgItem(IDC_FIRM);
    if (combo == nullptr)
        return;
    // From the end, so that the positions still to look at stay put.
    for (int i = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0)) - 1; i >= 0; --i)
        if (SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == OWN_ENTRY)
            SendMessageA(combo, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
}

int CDlgMarket::FindEntry(const std::string& text)
{
    HWND combo = GetDlgItem(IDC_FIRM);
    if (combo == nullptr)
        return -1;
    const LRESULT found =
        SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    return found == CB_ERR ? -1 : static_cast<int>(found);
}

void CDlgMarket::RebuildFirmList()
{
    HWND old = GetDlgItem(IDC_FIRM);
    if (m_hWnd == nullptr || old == nullptr)
        return;
    const std::string remembered = GetDlgItemTextA(IDC_FIRM);
    RECT place{};
    GetWindowRect(old, &place);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    const bool enabled = IsWindowEnabled(old) != FALSE;
    HWND before = GetWindow(old, GW_HWNDPREV);
    ::DestroyWindow(old);

    static const korrin::FirmsMap noFirms;
    korrin::Services* plugin = korrin::TheServices();
    const korrin::FirmsMap& firms = plugin ? plugin->GetFirmsMap() : noFirms;
    const DWORD kind = firms.empty() ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST;
    HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | kind, place.left,
                                 place.top, place.right - place.left, place.bottom - place.top, m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_FIRM)), nullptr, nullptr);
    if (combo == nullptr)
        return;
    // Keep the tab order the template gave.
    SetWindowPos(combo, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EnableWindow(combo, enabled ? TRUE : FALSE);
    if (HFONT font = m_fonts.m_fontDialogs)
        SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageA(combo, CB_LIMITTEXT, FIRM_CODE_LIMIT, 0);
    for (const auto& entry : firms)
    {
        const LRESULT at =
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.second.FirmName.c_str()));
        if (at >= 0)
            SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), 0);
    }
    int selected = remembered.empty() ? -1 : FindEntry(remembered);
    if (selected >= 0)
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    const CInfoMarket* shown = Shown();
    if (shown != nullptr && !shown->m_defFirmId.empty() && FindEntry(shown->m_defFirmId) < 0)
    {
        const LRESULT at =
            SendMessageA(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(shown->m_defFirmId.c_str()));
        if (at >= 0)
        {
            SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), OWN_ENTRY);
            if (selected < 0)
                SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        }
    }
    else if (selected < 0 && firms.empty())
        SetWindowTextA(combo, remembered.c_str());
}

bool CDlgMarket::IsNew(const CInfoMarket& record) const
{
    return record.m_id == korrin::EMPTY_ROW_ID;
}

void CDlgMarket::Show(const CInfoMarket* record)
{
    static const CInfoMarket empty;
    const CInfoMarket& market = record ? *record : empty;
    SetItem(IDC_NAME, market.m_name);
    HWND combo = GetDlgItem(IDC_FIRM);
    if (combo == nullptr)
        return;
    int at = market.m_defFirmId.empty() ? -1 : FindEntry(market.m_defFirmId);
    if (at < 0 && !market.m_defFirmId.empty())
    {
        const LRESULT inserted =
            SendMessageA(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(market.m_defFirmId.c_str()));
        if (inserted >= 0)
        {
            SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(inserted), OWN_ENTRY);
            at = static_cast<int>(inserted);
        }
    }
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // An editable list keeps typed text beside the entries: show the
    // identifier there too (empty for none).
    if (at < 0)
        SetWindowTextA(combo, "");
}

void CDlgMarket::Read(CInfoMarket& record)
{
    record.m_name = Trim(Item(IDC_NAME));
    record.m_defFirmId = Trim(Item(IDC_FIRM));
}

bool CDlgMarket::Differ(const CInfoMarket& read, const CInfoMarket& shown) const
{
    return LowerSystem(read.m_defFirmId) != LowerSystem(shown.m_defFirmId) || read.m_name != shown.m_name;
}

int CDlgMarket::Check(int show)
{
    const CInfoMarket* shown = Shown();
    if (shown == nullptr)
        return 0;
    const std::string name = Trim(Item(IDC_NAME));
    if (name.empty())
        return Refuse(show, TEXT_NOT_DEFINED, IDC_NAME_LABEL, IDC_NAME);
    if (IsNew(*shown) || name != shown->m_name)
        if (CCatalogMivoMarket* markets = Markets())
        {
            const std::string wanted = LowerLatin(name);
            for (const auto& entry : markets->GetRecords())
                if (entry.second.m_id != shown->m_id && !CCatalogMivoMarket::IsEmptyRecord(entry.second) &&
                    LowerLatin(entry.second.m_name) == wanted)
                    return Refuse(show, TEXT_INCORRECT, IDC_NAME_LABEL, IDC_NAME, TEXT_NAME_IN_USE);
        }
    if (Trim(Item(IDC_FIRM)).empty())
        return Refuse(show, TEXT_NOT_DEFINED, IDC_FIRM_LABEL, IDC_FIRM);
    return 1;
}

CCatalogMivoMarket* CDlgMarket::Markets()
{
    return dynamic_cast<CCatalogMivoMarket*>(m_catalog);
}
