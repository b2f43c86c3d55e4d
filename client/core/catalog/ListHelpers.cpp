// The set-up of rowvane lists in the plug-ins' dialogs and the column widths
// of a dialog's lists in the application profile.
#include "velcore/helpers/ListHelpers.h"

#include "velcore/helpers/InlineHelpers.h"
#include "velcore/plugin/PluginDescriptors.h"

#include "../plugin/PluginText.h"
#include "ListSetup.h"

#include <afxwin.h>
#include <rowvane.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

namespace
{
// Style bits of text cells of a static list.
using namespace listsetup;

constexpr DWORD kStaticTextStyle = 0x200;
constexpr UINT kListViewGetColumnWidth = 0x101D;
constexpr UINT kListViewSetColumnWidth = 0x101E;

// What InitRowvane keeps under PROXYCALLBACK_PROP: the caller's context and
// cell callback.
struct ProxyRecord
{
    long context;
    ListTextCallback callback;
};

// The records alive. A list keeps a record's address as its callback
// context after DestroyRowvane freed it, and still asks for cells while it
// is drawn: the proxy only trusts the addresses listed here. UI thread only.
std::unordered_set<const ProxyRecord*>& LiveRecords()
{
    static std::unordered_set<const ProxyRecord*> records;
    return records;
}

// The caller numbers its columns as its array does, header included.
int CALLBACK ProxyTextCallback(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                               ROWVANE_NUMBER* number)
{
    const auto* record = reinterpret_cast<const ProxyRecord*>(context);
    if (record == nullptr || LiveRecords().count(record) == 0 || record->callback == nullptr)
        return 0;
    return record->callback(record->context, row, datum, column + 1, buffer, size, number);
}

// A caption: the current module's string (a plug-in's dialog), else the
// core's own (its shared lists).
std::string CaptionText(int id)
{
    if (id == 0)
        return {};
    std::string text = LoadStringLang(AfxGetResourceHandle(), id);
    if (text.empty())
        text = velcore::CoreText(static_cast<unsigned>(id));
    return text;
}

// Fonts and line heights of the set-ups: the data rows as the list answers,
// the title row as tall as the column-title font.
void ApplyFonts(HWND list, const ZNT_FONT_SETTINGS* fonts)
{
    if (fonts == nullptr)
        return;
    SetRowvaneFontSettings(list, fonts, false);
    const int rowHeight = static_cast<int>(SendMessageA(list, ROWVANE_MSG_GETROWHEIGHT, 0, 0));
    SetLineHeight(list, rowHeight, FontHeight(list, fonts->FontColHeaders()));
}

void FreeProxyRecord(HWND list)
{
    auto* record = static_cast<ProxyRecord*>(GetPropA(list, PROXYCALLBACK_PROP));
    if (record == nullptr)
        return;
    LiveRecords().erase(record);
    delete record;
    SetPropA(list, PROXYCALLBACK_PROP, nullptr);
}

std::string WidthSection(const std::string& path, int controlId)
{
    char section[1024];
    std::snprintf(section, sizeof(section), "%s\\ListControl_%d_ColumnWidth", path.c_str(), controlId);
    return section;
}
// Each column of a dialog's list, with the application and the list's
// profile section; nothing without an application or the list.
template <typename PerColumn>
void ForEachProfileColumn(HWND dialog, const std::string& path, int controlId, unsigned columnCount,
                          PerColumn perColumn)
{
    CWinApp* app = AfxGetApp();
    HWND list = GetDlgItem(dialog, controlId);
    if (app == nullptr || list == nullptr)
        return;
    const std::string section = WidthSection(path, controlId);
    for (unsigned i = 0; i < columnCount; ++i)
        perColumn(*app, list, section.c_str(), i);
}
} // namespace

namespace listsetup
{

ROWVANE_COLUMNTYPE ColumnType(int type)
{
    ROWVANE_COLUMNTYPE descriptor{};
    descriptor.type = static_cast<WORD>(type);
    descriptor.reserved = 0;
    descriptor.flags = 1;
    return descriptor;
}

int ScaledWidth(HWND window, int width)
{
    const UINT dpi = GetDpiForWindow(window);
    return dpi == 0 ? width : MulDiv(width, static_cast<int>(dpi), 96);
}

bool AddDataColumn(HWND list, int column, int type, int width)
{
    const ROWVANE_COLUMNTYPE descriptor = ColumnType(type);
    if (AddColumn(list, width, &descriptor) == 0)
        return false;
    if (!IsText(type))
    {
        SetStyle(list, -1, column, kNumberStyleMask, kNumberStyleValue);
        SetProperty(list, -1, column, ROWVANE_P_ALIGNMENT, kAlignNumber);
    }
    else
        SetProperty(list, -1, column, ROWVANE_P_ALIGNMENT, kAlignText);
    return true;
}

void FitCaptions(HWND list)
{
    if (GetNFixedRows(list) < 1)
        return;
    HDC dc = GetDC(list);
    if (dc == nullptr)
        return;
    auto font = reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0));
    HGDIOBJ previous =
        SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    const int columns = GetNColumns(list);
    for (int c = 0; c < columns; ++c)
    {
        const int width = GetColumnWidth(list, c);
        char caption[512] = {};
        if (width <= 0 || GetCellText(list, 0, c, caption, sizeof caption) <= 0)
            continue;
        SIZE extent{};
        if (!GetTextExtentPoint32A(dc, caption, static_cast<int>(std::strlen(caption)), &extent))
            continue;
        constexpr int kTitleMargins = 10;
        const int room = extent.cx + extent.cx / 8 + kTitleMargins;
        if (room > width)
            SetColumnWidth(list, c, room);
    }
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
}

int FontHeight(HWND list, HFONT font)
{
    HDC dc = GetDC(list);
    if (dc == nullptr)
        return 0;
    HGDIOBJ previous =
        SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics{};
    const int height = GetTextMetricsA(dc, &metrics) ? metrics.tmHeight : 0;
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    return height;
}

} // namespace listsetup

BOOL IsText(int type)
{
    return type == LDT_TEXT || type == LDT_TEXT2 || type == LDT_TEXT3 ? 1 : 0;
}

int InitRowvane(HWND list, ListTextCallback callback, const _COLUMN_PARAM* columns, int count,
                ListCompareCallback compare, const std::vector<int>& marked, long context,
                const ZNT_FONT_SETTINGS* fonts, const bool& suspend, int noFilters)
{
    if (columns == nullptr && count > 0)
        return 0;
    // A list set up twice keeps one record, not a leaked one per call.
    FreeProxyRecord(list);
    auto* record = new ProxyRecord{context, callback};
    if (!SetPropA(list, PROXYCALLBACK_PROP, record))
    {
        delete record;
        return 0;
    }
    LiveRecords().insert(record);
    const auto recordContext = reinterpret_cast<LONG_PTR>(record);
    if (suspend)
        SetSuspendedInvalidation(list, kSuspendAll);
    if (!ListSortEnable(list, &ProxyTextCallback, recordContext))
        return 0;
    SetFixed(list, 1, 0);
    for (int i = 1; i < count; ++i)
    {
        if (!AddDataColumn(list, i - 1, columns[i].type, ScaledWidth(list, columns[i].width)))
            return 0;
    }
    if (InsLineWithData(list, 0) < 0)
        return 0;
    for (int i = 1; i < count; ++i)
        if (!SetData(list, 0, i - 1, CaptionText(columns[i].textId).c_str()))
            return 0;
    if (noFilters == 0)
    {
        ListFilteringEnable(list, &ProxyTextCallback, recordContext);
        ListFormattingEnable(list, &ProxyTextCallback, recordContext);
    }
    ListDefSortEnableEx(list, compare, context, 0, 0);
    for (int value : marked)
        SetStyles(list, &ProxyTextCallback, value, recordContext);
    ApplyFonts(list, fonts);
    FitCaptions(list);
    return 1;
}

int InitRowvane(HWND list, ListTextCallback callback, const _COLUMN_PARAM* columns, int count,
                ListCompareCallback compare, int marked, long context, const ZNT_FONT_SETTINGS* fonts, int noFilters)
{
    const bool suspend = true;
    return InitRowvane(list, callback, columns, count, compare, std::vector<int>{marked}, context, fonts, suspend,
                       noFilters);
}

int InitRowvane(CGlobalInfo*, HWND list, ListTextCallback callback, const _COLUMN_PARAM* columns, int count,
                ListCompareCallback compare, const std::vector<int>& marked, long context,
                const ZNT_FONT_SETTINGS* fonts, const bool& suspend, int noFilters)
{
    return InitRowvane(list, callback, columns, count, compare, marked, context, fonts, suspend, noFilters);
}

int InitRowvane(CGlobalInfo*, HWND list, ListTextCallback callback, const _COLUMN_PARAM* columns, int count,
                ListCompareCallback compare, int marked, long context, const ZNT_FONT_SETTINGS* fonts, int noFilters)
{
    return InitRowvane(list, callback, columns, count, compare, marked, context, fonts, noFilters);
}

int InitRowvaneWithOneColumn(HWND list, ListTextCallback callback, ListCompareCallback compare, int, int width,
                             HFONT font)
{
    if (!ListSortEnable(list, callback, 0))
        return 0;
    SetFixed(list, 0, 0);
    SetSuspendedInvalidation(list, kSuspendAll);
    const ROWVANE_COLUMNTYPE type = ColumnType(LDT_TEXT3);
    if (AddColumn(list, width, &type) == 0)
        return 0;
    if (InsLineWithData(list, 0) < 0)
        return 0;
    ListDefSortEnableEx(list, compare, 0, 0, 0);
    SetProperty(list, -1, -1, ROWVANE_P_TEXTCALLBACK, reinterpret_cast<LONG_PTR>(callback));
    SetProperty(list, -1, -1, ROWVANE_P_ALIGNMENT, kAlignText);
    SetProperty(list, -1, -1, ROWVANE_P_FONT, reinterpret_cast<LONG_PTR>(font));
    SetStyle(list, -1, -1, 8, 0);
    const STRIPOPTIONS strip{20, 1, 0xF0F0F0, 0, 0};
    SetStripOptions(list, &strip);
    return 1;
}

int InitStaticRowvane(HWND list, const _COLUMN_PARAM* columns, int count, const ZNT_FONT_SETTINGS* fonts)
{
    if (columns == nullptr && count > 0)
        return 0;
    SetFixed(list, 1, 0);
    for (int i = 0; i < count; ++i)
    {
        const ROWVANE_COLUMNTYPE type = ColumnType(columns[i].type);
        if (AddColumn(list, columns[i].width, &type) == 0)
            return 0;
        if (IsText(columns[i].type))
        {
            SetStyle(list, -1, i, kStaticTextStyle, kStaticTextStyle);
            SetProperty(list, -1, i, ROWVANE_P_ALIGNMENT, kAlignText);
        }
        else
        {
            SetStyle(list, -1, i, kNumberStyleMask, kNumberStyleValue);
            SetProperty(list, -1, i, ROWVANE_P_ALIGNMENT, kAlignNumber);
        }
    }
    if (InsLine(list, 0) < 0)
        return 0;
    for (int i = 0; i < count; ++i)
        if (!SetData(list, 0, i, CaptionText(columns[i].textId).c_str()))
            return 0;
    ApplyFonts(list, fonts);
    FitCaptions(list);
    return 1;
}

void SetRowvaneFontSettings(HWND list, const ZNT_FONT_SETTINGS* fonts, bool rowHeaders)
{
    if (fonts == nullptr)
        return;
    SetProperty(list, -1, -1, ROWVANE_P_FONT, reinterpret_cast<LONG_PTR>(fonts->FontTextData()));
    if (rowHeaders)
        SetProperty(list, -1, 0, ROWVANE_P_FONT, reinterpret_cast<LONG_PTR>(fonts->FontRowHeaders()));
    int fixedRows = 0;
    int fixedColumns = 0;
    if (GetFixed(list, &fixedRows, &fixedColumns) && fixedRows > 0)
        SetProperty(list, 0, -1, ROWVANE_P_FONT, reinterpret_cast<LONG_PTR>(fonts->FontColHeaders()));
}

void SetStyles(HWND list, ListTextCallback callback, int marked, long context)
{
    SetProperty(list, -1, -1, ROWVANE_P_TEXTCALLBACK, reinterpret_cast<LONG_PTR>(callback));
    SetProperty(list, 0, -1, ROWVANE_P_TEXTCALLBACK, 0);
    SetStyle(list, 0, -1, 8, 0);
    SetProperty(list, -1, -1, ROWVANE_P_ALIGNMENT, kAlignText);
    SetProperty(list, 0, -1, ROWVANE_P_ALIGNMENT, kAlignTitle);
    SetStyle(list, 0, -1, 2, 0xFFFF);
    SetProperty(list, -1, -1, ROWVANE_P_DATA, context);
    ResetStyleEx(list, 0, -1, -1, 2, 0x1000000);
    if (marked != -1)
        SetStyleEx(list, marked - 1, -1, -1, 2, 0x25C024C);
}

void DestroyRowvane(HWND list)
{
    // The property stays (empty): the window is the caller's.
    FreeProxyRecord(list);
}

int CALLBACK RowNumberTextCallback(LONG_PTR, int row, LONG_PTR, int, char* buffer, int size, ROWVANE_NUMBER*)
{
    if (buffer != nullptr && size > 0)
        std::snprintf(buffer, static_cast<std::size_t>(size), "%d", row);
    return 1;
}

// ------------------------------------------------------------ list state

MivoListState::MivoListState() = default;
MivoListState::MivoListState(const MivoListState& other) = default;
MivoListState& MivoListState::operator=(const MivoListState& other) = default;
MivoListState::~MivoListState() = default;

void MivoListState::EnableSaveRestoreList(const int& controlId, const unsigned& columnCount, ListType type)
{
    if (type != LIST_TYPE_ROWVANE && type != LIST_TYPE_LISTVIEW)
        return;
    m_lists.push_back({controlId, columnCount, type});
}

void MivoListState::LoadListControls(const std::string& path)
{
    for (const ListEntry& entry : m_lists)
        LoadListColunms(path, entry.controlId, entry.columnCount, entry.type);
}

void MivoListState::SaveListControls(const std::string& path)
{
    for (const ListEntry& entry : m_lists)
        SaveListColunms(path, entry.controlId, entry.columnCount, entry.type);
}

void MivoListState::LoadListColunms(const std::string& path, int controlId, unsigned columnCount, ListType type)
{
    ForEachProfileColumn(GetResizableWnd(), path, controlId, columnCount,
                         [type](CWinApp& app, HWND list, const char* section, unsigned i)
                         {
                             const std::string name = std::to_string(i);
                             const int width = static_cast<int>(app.GetProfileInt(section, name.c_str(), 0));
                             if (width == 0)
                                 return;
                             if (type == LIST_TYPE_ROWVANE)
                                 SetColumnWidth(list, static_cast<int>(i), width);
                             else if (type == LIST_TYPE_LISTVIEW)
                                 SendMessageA(list, kListViewSetColumnWidth, i, static_cast<LPARAM>(width & 0xFFFF));
                         });
}

void MivoListState::SaveListColunms(const std::string& path, int controlId, unsigned columnCount, ListType type)
{
    ForEachProfileColumn(GetResizableWnd(), path, controlId, columnCount,
                         [type](CWinApp& app, HWND list, const char* section, unsigned i)
                         {
                             int width = 0;
                             if (type == LIST_TYPE_ROWVANE)
                                 width = GetColumnWidth(list, static_cast<int>(i));
                             else if (type == LIST_TYPE_LISTVIEW)
                                 width = static_cast<int>(SendMessageA(list, kListViewGetColumnWidth, i, 0));
                             // A bad column answers -1: nothing to keep either.
                             if (width <= 0)
                                 return;
                             app.WriteProfileInt(section, std::to_string(i).c_str(), width);
                         });
}
