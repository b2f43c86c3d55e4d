/*
 * Fills a market list with two fixed entries and then the catalog's markets, and turns the
 * selection into the filter record the classes catalog reads. Each entry's item data carries its
 * meaning, either a market id or one of two reserved values. A change of selection makes OnCommand
 * apply the filter, while GetInfo and SetInfo convert between selection and record.
 */
#include "classes/DlgFilterMivoClass.h"

#include "kit/Services.h"

#include "velcore/dialogs/WinApiHelper.h"
#include "velcore/records/ReferenceRecords.h"

#include <vector>

using namespace korrin::classfilter;

namespace
{
// An entry at a fixed place of the sorted list, which CB_ADDSTRING would
// sort in.
void InsertWithData(HWND list, int position, const std::string& text, int data)
{
    const LRESULT index =
        SendMessageA(list, CB_INSERTSTRING, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(text.c_str()));
    // CB_ERR and CB_ERRSPACE are both negative; after a failed insertion there is no entry to tag.
    if (index >= 0)
        SendMessageA(list, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
}
} // namespace

CDlgFilterMivoClass::CDlgFilterMivoClass(ICatalogWindow* catalog, CGlobalInfo* globalInfo)
    : CDlgFilters(catalog, globalInfo, kDialogId)
{
}

int CDlgFilterMivoClass::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    HWND list = GetDlgItem(kMarketList);
    if (list != nullptr)
    {
        // The fixed entries go in at 0 and 1 while the list is still empty, so both positions
        // exist.
        InsertWithData(list, 0, korrin::Text(kNotChosenText), kAnyMarket);
        InsertWithData(list, 1, std::string(), kWithoutMarket);
        std::vector<CInfoMarket> markets;
        if (korrin::Services* plugin = korrin::ServicesOf(m_globalInfo))
            plugin->GetMarketsCatalog(&markets, nullptr);
        for (const CInfoMarket& market : markets)
            WinApiHelper::ComboBox_AddItemWithData(list, market.m_name.c_str(), market.m_id);
        WinApiHelper::ComboBox_SelectItemByData(list, kAnyMarket);
    }
    return CDlgFilters::OnInitDialog(wparam, lparam);
}

int CDlgFilterMivoClass::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == CBN_SELCHANGE && id == static_cast<unsigned>(kMarketList))
        ApplyToCatalog(false);
    return CDlgFilters::OnCommand(id, control, code);
}

const void* CDlgFilterMivoClass::GetInfo()
{
    const auto data = static_cast<int>(WinApiHelper::ComboBox_GetSelectedItemData(GetDlgItem(kMarketList)));
    if (data == kAnyMarket)
        return nullptr;
    // The entry without a market also yields a record, with marketId -1; null is kept for no
    // market filter at all.
    m_info.marketId = data;
    return &m_info;
}

void CDlgFilterMivoClass::SetInfo(const void* info)
{
    const auto* filter = static_cast<const CClassFilterInfo*>(info);
    WinApiHelper::ComboBox_SelectItemByData(GetDlgItem(kMarketList), filter != nullptr ? filter->marketId : kAnyMarket);
}
