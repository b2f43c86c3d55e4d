#include "kit/DlgEditComposite.h"

#include "kit/PanelList.h"
#include "kit/RowvaneControl.h"
#include "kit/Vocabulary.h"

#include "afx.h"

#include <rowvane.h>

#include <cstdio>
#include <vector>

namespace korrin::composite
{
namespace
{
constexpr unsigned TEXT_LOGICAL = 4208;
constexpr unsigned TEXT_LIST = 4209;
constexpr unsigned TEXT_RIGHT_ID = 4210;
constexpr unsigned TEXT_RIGHT_TYPE = 4211;
constexpr unsigned TEXT_NAME = 25433;

// The values list: the row header, the value's identifier and its text.
const _COLUMN_PARAM VALUE_COLUMNS[] = {{0, 0, 30, LDT_INT32}, {1, 30119, 50, LDT_INT32}, {2, 30114, 350, LDT_TEXT3}};
constexpr int VALUE_COLUMN_ID = 1;
constexpr int VALUE_COLUMN_TEXT = 2;

TCITEMA TabItem(UINT mask)
{
    TCITEMA item{};
    item.mask = mask;
    return item;
}
} // namespace

LPARAM TabData(HWND tab, int index)
{
    if (tab == nullptr || index < 0)
        return 0;
    TCITEMA item = TabItem(TCIF_PARAM);
    if (!SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
        return 0;
    return item.lParam;
}

LPARAM SelectedTabData(HWND tab)
{
    return tab ? TabData(tab, static_cast<int>(SendMessageA(tab, TCM_GETCURSEL, 0, 0))) : 0;
}

void InsertTab(HWND tab, const std::string& caption, LPARAM data)
{
    std::vector<char> text(caption.begin(), caption.end());
    text.push_back('\0');
    TCITEMA item = TabItem(TCIF_TEXT | TCIF_PARAM);
    item.pszText = text.data();
    item.lParam = data;
    const auto count = SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0);
    SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&item));
}

std::string SecurityTagTypeText(char type)
{
    switch (type)
    {
    case 'B':
        return korrin::Text(TEXT_LOGICAL);
    case 'E':
        return korrin::Text(TEXT_LIST);
    default:
        return {};
    }
}

bool RussianLocale()
{
    return LANGIDFROMLCID(GetThreadLocale()) == 1049;
}
} // namespace korrin::composite

// ------------------------------------------------------- additional rights

CDlgSecurityTags::CDlgSecurityTags(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : Base(catalog, request, globalInfo, DIALOG_ID, 0, 0, {})
{
}

CDlgSecurityTags::~CDlgSecurityTags()
{
    ReleaseValuesList();
}

void CDlgSecurityTags::ReleaseValuesList()
{
    korrin::wnd::ReleaseList(m_values);
}

void CDlgSecurityTags::OnDestroy()
{
    // The part's windows go after the panel's: the list lets go of its
    // callback record while it still has a window to find it by.
    ReleaseValuesList();
    Base::OnDestroy();
}

int CDlgSecurityTags::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    RegisterConfig({DLG_CONFIG_TAG_LIST, {{0, {PART_VALUES}}}, {}});
    RegisterConfig({DLG_CONFIG_TAG_OTHER, {{0, {}}}, {}});
    const int result = Base::OnInitDialog(wparam, lparam);
    SetMessageLabel(ItemHandle(korrin::edit::IDC_MESSAGE_LABEL));
    m_values = ItemHandle(IDC_VALUES);
    if (m_values != nullptr)
    {
        // The column captions load from the plug-in's module.
        korrin::wnd::ResourceHandleScope resources;
        InitRowvane(m_values, &CDlgSecurityTags::ValueText, korrin::composite::VALUE_COLUMNS,
                    static_cast<int>(std::size(korrin::composite::VALUE_COLUMNS)), &CDlgSecurityTags::CompareValues, -1,
                    reinterpret_cast<long>(this), &m_fonts, 1);
    }
    return result;
}

void CDlgSecurityTags::LoadTexts()
{
    SetItemText(IDC_RIGHT_ID_LABEL, korrin::Text(korrin::composite::TEXT_RIGHT_ID));
    SetItemText(IDC_NAME_LABEL, korrin::Text(korrin::composite::TEXT_NAME));
    SetItemText(IDC_TYPE_LABEL, korrin::Text(korrin::composite::TEXT_RIGHT_TYPE));
    Base::LoadTexts();
}

void CDlgSecurityTags::DataToControls()
{
    const bool list = m_record.ValueType == Mivo::CInfoSecurityTag::ENUM_TYPE;
    SelectConfig(list ? DLG_CONFIG_TAG_LIST : DLG_CONFIG_TAG_OTHER);
    SetItemText(IDC_KEY, std::to_string(m_record.TagId));
    SetItemText(IDC_NAME, korrin::composite::RussianLocale() ? m_record.NameRu : m_record.NameEn);
    SetItemText(IDC_TYPE, korrin::composite::SecurityTagTypeText(m_record.ValueType));
    if (m_values == nullptr)
        return;
    // The rows point into the working record's values: they go whenever the
    // record changes, also when the list is hidden.
    DelLines(m_values, 1, -1);
    if (!list)
        return;
    for (const Mivo::CInfoSecurityTagsEnum& value : m_record.EnumValues)
        InsLineWithData(m_values, reinterpret_cast<LONG_PTR>(&value));
}

void CDlgSecurityTags::SetFontSettings(const ZNT_FONT_SETTINGS& fonts)
{
    Base::SetFontSettings(fonts);
    if (m_values != nullptr)
        SetRowvaneFontSettings(m_values, &m_fonts, true);
}

void CDlgSecurityTags::UpdateTitle(const bool&)
{
    Base::UpdateTitle(false);
}

int CALLBACK CDlgSecurityTags::ValueText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size,
                                         tagROWVANE_NUMBER*)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    const auto* value = reinterpret_cast<const Mivo::CInfoSecurityTagsEnum*>(datum);
    if (value == nullptr)
        return 0;
    const auto length = static_cast<std::size_t>(size);
    if (column == korrin::composite::VALUE_COLUMN_ID)
        std::snprintf(buffer, length, "%d", value->EnumIndex);
    else if (column == korrin::composite::VALUE_COLUMN_TEXT)
        std::snprintf(buffer, length, "%s",
                      (korrin::composite::RussianLocale() ? value->ValueRu : value->ValueEn).c_str());
    return 1;
}

int CALLBACK CDlgSecurityTags::CompareValues(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    const auto* a = reinterpret_cast<const Mivo::CInfoSecurityTagsEnum*>(first);
    const auto* b = reinterpret_cast<const Mivo::CInfoSecurityTagsEnum*>(second);
    if (a == nullptr || b == nullptr)
        return 0;
    // Compared, not subtracted: the difference of two identifiers can
    // overflow.
    return a->EnumIndex < b->EnumIndex ? -1 : (b->EnumIndex < a->EnumIndex ? 1 : 0);
}
