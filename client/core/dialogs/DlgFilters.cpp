// The filter bar of a catalog window.
#include "velcore/dialogs/DlgFilters.h"

#include "velcore/catalog/Catalog.h"

namespace
{

// Limits what the user can type. EM_LIMITTEXT does not shorten text that the program itself sets.
constexpr WPARAM kFilterTextLimit = 255;

} // namespace

CDlgFilters::CDlgFilters(ICatalogWindow* catalog, CGlobalInfo* globalInfo, unsigned long templateId)
    : CDlg(templateId, globalInfo), m_catalog(catalog)
{
}

CDlgFilters::~CDlgFilters()
{
    if (m_hWnd != nullptr)
        KillTimer(m_hWnd, FILTER_TIMER_ID);
    m_catalog = nullptr;
}

int CDlgFilters::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    SendDlgItemMessageA(IDC_FILTER_TEXT, EM_LIMITTEXT, kFilterTextLimit, 0);
    return CDlg::OnInitDialog(wparam, lparam);
}

int CDlgFilters::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == 0)
    {
        if (id == IDOK)
        {
            ApplyToCatalog(false);
            return 0;
        }
        // The bar never closes itself.
        if (id == IDCANCEL)
            return 0;
        // Unlike OK and Cancel, which return above, Clear goes on to the base handler.
        if (id == static_cast<unsigned>(IDC_FILTER_CLEAR))
            ApplyToCatalog(true);
    }
    else if (code == EN_CHANGE && id == static_cast<unsigned>(IDC_FILTER_TEXT) && m_autoFilter)
    {
        SetListRefillTimer(FILTER_TIMER_MS);
    }
    return CDlg::OnCommand(id, control, code);
}

// A Windows timer repeats until it is killed. ApplyToCatalog kills it first, so one pause in
// typing causes one refill.
int CDlgFilters::OnTimer(int id, TIMERPROC proc)
{
    if (static_cast<UINT_PTR>(id) == FILTER_TIMER_ID)
        ApplyToCatalog(false);
    return CDlg::OnTimer(id, proc);
}

std::string CDlgFilters::FilterUpperStr()
{
    std::string text = GetDlgItemTextA(IDC_FILTER_TEXT);
    if (!text.empty())
        CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

const void* CDlgFilters::GetInfo()
{
    return nullptr;
}

// OK, Clear and the timer all end here. The text is read before the field is emptied, and the
// result is true only if the catalog accepted the filter.
bool CDlgFilters::ApplyToCatalog(bool clear)
{
    if (m_hWnd != nullptr)
        KillTimer(m_hWnd, FILTER_TIMER_ID);
    const std::string text = FilterUpperStr();
    const void* info = GetInfo();

    std::string passed = text;
    const void* passedInfo = info;
    if (clear)
    {
        const bool autoFilter = m_autoFilter;
        // Setting the text can raise EN_CHANGE, which OnCommand would answer by starting the
        // refill timer. The flag is off meanwhile and then gets its former value back.
        m_autoFilter = false;
        SetInfo(nullptr);
        SetDlgItemTextA(IDC_FILTER_TEXT, "");
        m_autoFilter = autoFilter;
        passed.clear();
        passedInfo = nullptr;
    }
    if (m_catalog == nullptr)
        return false;

    if (m_catalog->Filter(passed.c_str(), reinterpret_cast<INT_PTR>(passedInfo)))
    {
        // Changes only on acceptance. With "AB" applied, a refused "abc" leaves "AB" here, ready
        // to be put back in the field.
        m_appliedText = passed;
        return true;
    }

    // Refused: the bar shows what the list still shows.
    const bool autoFilter = m_autoFilter;
    m_autoFilter = false;
    SetInfo(info);
    SetDlgItemTextA(IDC_FILTER_TEXT, clear ? std::string() : m_appliedText);
    m_autoFilter = autoFilter;
    m_catalog->UnLockUI();
    return false;
}

UINT_PTR CDlgFilters::SetListRefillTimer(unsigned ms)
{
    // Setting a timer with the same id restarts its countdown, so fast typing keeps postponing the
    // refill.
    return m_hWnd != nullptr ? SetTimer(m_hWnd, FILTER_TIMER_ID, ms, nullptr) : 0;
}

void CDlgFilters::SetInfo(const void*)
{
}
