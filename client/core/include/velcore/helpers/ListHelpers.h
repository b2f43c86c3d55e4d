// Setting up rowvane lists in the plug-ins' dialogs, and keeping the column
// widths of a dialog's lists in the application profile from one run to
// the next. The table window of a catalog sets up its list itself.
// Threads: user-interface thread only.
#pragma once

#include "velcore/records/RecordShape.h"

#include "windows.h"

#include <list>
#include <string>
#include <vector>

class CGlobalInfo;
class ZNT_FONT_SETTINGS;
// The list control's records (rowvane.h).
union tagROWVANE_NUMBER;
struct _SORTFIELD;

// The kind of a column's data. Texts: 3, 5 and 6.
enum ListDataTypes : int
{
    LDT_NONE = 0,
    LDT_INT32 = 1,
    LDT_DOUBLE = 2,
    LDT_TEXT = 3,
    LDT_INT64 = 4,
    LDT_TEXT2 = 5,
    LDT_TEXT3 = 6,
    // 64-bit values whose zero and negative values show as -1.
    LDT_INT64_A = 7,
    LDT_INT64_B = 8,
    LDT_INT64_C = 9,
};

// One column of a list, as the plug-ins write them in tables: the type is a
// plain int so that a table reads {id, text, width, 6}.
struct _COLUMN_PARAM
{
    int id;     // the column's identifier
    int textId; // the caption's string id (0: none)
    int width;  // pixels at 96 DPI
    int type;   // a ListDataTypes value
};
static_assert(sizeof(_COLUMN_PARAM) == 16, "four 32-bit fields");

// The list control's callbacks (the shapes of rowvane.h).
using ListTextCallback = int(CALLBACK*)(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                        tagROWVANE_NUMBER* number);
using ListCompareCallback = int(CALLBACK*)(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                           const _SORTFIELD* fields);

// The window property that keeps InitRowvane's callback record.
inline constexpr const char* PROXYCALLBACK_PROP = "PROXYCALLBACK_PROP";

// 1 for the text types 3, 5 and 6.
VELCORE_API BOOL IsText(int type);

// Sets up list with the columns 1 .. count-1 (element 0 is a header that is
// no column); the callback gets the column numbers of the array. 1 on
// success, 0 as soon as the list refuses a call (nothing is undone).
VELCORE_API int InitRowvane(HWND list, ListTextCallback callback, const _COLUMN_PARAM* columns, int count,
                            ListCompareCallback compare, const std::vector<int>& marked, long context,
                            const ZNT_FONT_SETTINGS* fonts, const bool& suspend, int noFilters);
// One marked value, suspended invalidation.
VELCORE_API int InitRowvane(HWND list, ListTextCallback callback, const _COLUMN_PARAM* columns, int count,
                            ListCompareCallback compare, int marked, long context, const ZNT_FONT_SETTINGS* fonts,
                            int noFilters = 0);
// The same; the global info is not used.
VELCORE_API int InitRowvane(CGlobalInfo* globalInfo, HWND list, ListTextCallback callback, const _COLUMN_PARAM* columns,
                            int count, ListCompareCallback compare, const std::vector<int>& marked, long context,
                            const ZNT_FONT_SETTINGS* fonts, const bool& suspend, int noFilters);
VELCORE_API int InitRowvane(CGlobalInfo* globalInfo, HWND list, ListTextCallback callback, const _COLUMN_PARAM* columns,
                            int count, ListCompareCallback compare, int marked, long context,
                            const ZNT_FONT_SETTINGS* fonts, int noFilters = 0);
// One text column without title row and one empty line; the fourth
// argument is not used.
VELCORE_API int InitRowvaneWithOneColumn(HWND list, ListTextCallback callback, ListCompareCallback compare, int unused,
                                         int width, HFONT font);
// Every element is a column, widths as given; no callbacks, sorting or
// filters.
VELCORE_API int InitStaticRowvane(HWND list, const _COLUMN_PARAM* columns, int count, const ZNT_FONT_SETTINGS* fonts);
// The text font for all cells, the row-header font for column 0 with
// rowHeaders, the column-title font for a fixed title row. Nothing without
// fonts.
VELCORE_API void SetRowvaneFontSettings(HWND list, const ZNT_FONT_SETTINGS* fonts, bool rowHeaders);
VELCORE_API void SetStyles(HWND list, ListTextCallback callback, int marked, long context);
// Frees InitRowvane's callback record; the window stays.
VELCORE_API void DestroyRowvane(HWND list);
// The row number in decimal.
VELCORE_API int CALLBACK RowNumberTextCallback(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer,
                                               int size, tagROWVANE_NUMBER* number);

// The certificate list: nine columns over key records (CInfoCryptoKey).
VELCORE_API extern const _COLUMN_PARAM g_CryptoProColumns[9];
VELCORE_API int InitListMryptoKeys(HWND list, CGlobalInfo* globalInfo, const ZNT_FONT_SETTINGS* fonts);

// The kinds of list whose column widths a dialog keeps.
enum ListType : int
{
    LIST_TYPE_ROWVANE = 0,
    LIST_TYPE_LISTVIEW = 1,
};

// The mixin of a resizable dialog that keeps its lists' column widths in
// the application profile, section "<path>\ListControl_<id>_ColumnWidth",
// value names "0", "1", ... (a zero width is neither written nor applied).
class VELCORE_API MivoListState
{
public:
    MivoListState();
    MivoListState(const MivoListState& other);
    MivoListState& operator=(const MivoListState& other);
    virtual ~MivoListState();
    // The dialog whose child controls the entries name.
    virtual HWND GetResizableWnd() = 0;
    virtual std::string GetSettingsDefaultPath() = 0;

    // Types other than 0 and 1 are ignored.
    void EnableSaveRestoreList(const int& controlId, const unsigned& columnCount, ListType type);
    void LoadListControls(const std::string& path);
    void SaveListControls(const std::string& path);

protected:
    void LoadListColunms(const std::string& path, int controlId, unsigned columnCount, ListType type);
    void SaveListColunms(const std::string& path, int controlId, unsigned columnCount, ListType type);

    struct ListEntry
    {
        int controlId;
        unsigned columnCount;
        ListType type;
    };
    std::list<ListEntry> m_lists;
};
