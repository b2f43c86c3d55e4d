// A user's allowed network addresses.
#include "common/panels/DlgAddressIpEditList.h"

#include "common/pickers/CheckListCells.h"
#include "references/DlgAddressIP.h"

#include "velcore/helpers/ListHelpers.h"

#include <rowvane.h>

#include <cstring>

CDlgAddressIpEditList::CDlgAddressIpEditList(CGlobalInfo* globalInfo, const CInfoAddressIP& addresses,
                                             const char* select)
    : CResizableDlg(IDD, globalInfo), m_addresses(addresses), m_reference(addresses),
      m_select(select != nullptr ? select : "")
{
}

CDlgAddressIpEditList::~CDlgAddressIpEditList() = default;

int CALLBACK CDlgAddressIpEditList::RowText(LONG_PTR, int, LONG_PTR datum, int, char* buffer, int size,
                                            tagROWVANE_NUMBER*)
{
    const auto* text = reinterpret_cast<const std::string*>(datum);
    return text != nullptr && datum != ROWVANE_NO_DATA ? korrin::checklists::CopyCell(*text, buffer, size) : 0;
}

int CALLBACK CDlgAddressIpEditList::CompareRows(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    const auto* a = reinterpret_cast<const std::string*>(first);
    const auto* b = reinterpret_cast<const std::string*>(second);
    if (a == nullptr || b == nullptr)
        return (a != nullptr) - (b != nullptr);
    // Byte by byte as unsigned characters; a prefix is the smaller.
    const int order = a->compare(*b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int CDlgAddressIpEditList::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    m_list = GetDlgItem(IDC_LIST);
    if (m_list == nullptr ||
        !InitRowvaneWithOneColumn(m_list, &RowText, &CompareRows, 0, COLUMN_WIDTH, m_fonts.m_fontTextData))
        return 0;
    m_listReady = true;
    Fill();
    EnableControls();
    return CResizableDlg::OnInitDialog(wparam, lparam);
}

void CDlgAddressIpEditList::InitResizing()
{
    AddAnchor(IDC_LIST, TOP_LEFT, BOTTOM_RIGHT);
    AddAnchor(IDC_ADD, TOP_RIGHT);
    AddAnchor(IDC_EDIT, TOP_RIGHT);
    AddAnchor(IDC_REMOVE, TOP_RIGHT);
    AddAnchor(IDC_LINE, BOTTOM_LEFT, BOTTOM_RIGHT);
    AddAnchor(IDOK, BOTTOM_RIGHT);
    AddAnchor(IDCANCEL, BOTTOM_RIGHT);
    EnableSaveRestoreList(IDC_LIST, 1, LIST_TYPE_ROWVANE);
    CResizableDlg::InitResizing();
}

std::string CDlgAddressIpEditList::GetSettingsDefaultPath()
{
    return "class CDlgAddressIpEditList";
}

void CDlgAddressIpEditList::Fill()
{
    if (!m_listReady)
        return;
    DelLines(m_list, 0, -1);
    const VelAddressMap& entries = m_addresses.GetMapAddressIP();
    if (entries.empty())
        return;
    const std::string* toSelect = nullptr;
    for (const auto& [number, text] : entries)
    {
        InsLineWithData(m_list, reinterpret_cast<LONG_PTR>(&text));
        if (toSelect == nullptr && !m_select.empty() && text == m_select)
            toSelect = &text;
    }
    int selected = 0;
    if (toSelect != nullptr)
    {
        // Used once: a later refill selects the first row.
        selected = GetCurrentIndex(m_list, reinterpret_cast<LONG_PTR>(toSelect));
        m_select.clear();
    }
    SetSelection(m_list, selected < 0 ? 0 : selected, TRUE);
}

const std::string* CDlgAddressIpEditList::Selected() const
{
    if (!m_listReady)
        return nullptr;
    const int row = GetSelection(m_list);
    if (row < 0)
        return nullptr;
    const LONG_PTR datum = GetUserDataByCurrentRow(m_list, row);
    if (datum == ROWVANE_NO_DATA || datum == 0)
        return nullptr;
    return reinterpret_cast<const std::string*>(datum);
}

void CDlgAddressIpEditList::SelectText(const std::string& text)
{
    const auto it = m_addresses.GetConstItByString(text);
    if (it == m_addresses.GetMapAddressIP().end())
        return;
    const int row = GetCurrentIndex(m_list, reinterpret_cast<LONG_PTR>(&it->second));
    if (row >= 0)
        SetSelection(m_list, row, TRUE);
}

bool CDlgAddressIpEditList::EnterAddress(const char* text, std::string& entered)
{
    CDlgAddressIP dialog(m_globalInfo, text);
    if (dialog.DoModal(m_hWnd) != IDOK)
        return false;
    entered = dialog.m_address;
    return true;
}

bool CDlgAddressIpEditList::Add()
{
    std::string entered;
    if (!EnterAddress(nullptr, entered))
        return false;
    // An address listed already is dropped without a word.
    if (!m_addresses.AddString(entered))
        return false;
    const auto it = m_addresses.GetConstItByString(entered);
    InsLineWithData(m_list, reinterpret_cast<LONG_PTR>(&it->second));
    SelectText(entered);
    return true;
}

bool CDlgAddressIpEditList::Edit()
{
    const std::string* selected = Selected();
    if (selected == nullptr)
        return false;
    const std::string old = *selected;
    std::string entered;
    if (!EnterAddress(old.c_str(), entered))
        return false;
    const auto it = m_addresses.GetItByString(old);
    if (it != m_addresses.GetMapAddressIP().end())
        it->second = entered;
    SendMessageA(m_list, ROWVANE_MSG_REFRESH, 0, 0);
    return true;
}

bool CDlgAddressIpEditList::Remove()
{
    const std::string* selected = Selected();
    if (selected == nullptr)
        return false;
    const std::string text = *selected;
    const int row = GetSelection(m_list);
    DelLines(m_list, row, row);
    const auto it = m_addresses.GetItByString(text);
    if (it != m_addresses.GetMapAddressIP().end())
        m_addresses.GetMapAddressIP().erase(it);
    if (GetNRows(m_list) > 0)
        SetSelection(m_list, 0, TRUE);
    return true;
}

int CDlgAddressIpEditList::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == BN_CLICKED && (id == IDC_ADD || id == IDC_EDIT || id == IDC_REMOVE))
    {
        const bool done = id == IDC_ADD ? Add() : id == IDC_EDIT ? Edit() : Remove();
        if (!done)
            return 0;
        EnableControls();
    }
    return CResizableDlg::OnCommand(id, control, code);
}

int CDlgAddressIpEditList::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    if (m_listReady && RowvaneNotifyList(notice) == m_list)
    {
        if (code == ROWVANE_N_DBLCLK)
            SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_EDIT, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(IDC_EDIT)));
        else if (code == ROWVANE_N_SELCHANGE)
            EnableControls();
    }
    // The list's double click is the Edit button's here, not the
    // selection dialog's OK.
    if (code == ROWVANE_N_DBLCLK)
        return CDlg::OnRowvaneNotify(dialog, code, record);
    return CResizableDlg::OnRowvaneNotify(dialog, code, record);
}

void CDlgAddressIpEditList::EnableControls()
{
    EnableItem(IDOK, m_addresses != m_reference);
    const bool selected = Selected() != nullptr;
    EnableItem(IDC_EDIT, selected);
    EnableItem(IDC_REMOVE, selected);
    EnableItem(IDC_ADD, TRUE);
    CDlg::EnableControls();
}

void CDlgAddressIpEditList::VKOnRowAdd(int)
{
    SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_ADD, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(IDC_ADD)));
}

void CDlgAddressIpEditList::VKOnRowDelete(int)
{
    SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_REMOVE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(IDC_REMOVE)));
}

void CDlgAddressIpEditList::OnDestroy()
{
    if (m_listReady)
    {
        DestroyRowvane(m_list);
        m_listReady = false;
    }
    CResizableDlg::OnDestroy();
}
