// The model of one list: columns, rows with their data and cells, the
// orders the rows are seen in, selection, check marks, geometry on the
// window model's fixed metrics, search and blinking. It knows nothing of
// windows or messages: the window procedure (ListWindow.cpp) feeds it input
// and turns what it reports into notices.
//
// Rows are virtual: a row holds its datum and whatever was set on it, and
// cell texts come from the text callback only when a cell is drawn, sorted,
// filtered, formatted or searched. The orders are rebuilt lazily, on the
// first question after a change, so filling a list costs one append per
// row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Conditions.h"
#include "rowvane.h"

namespace rowvane::detail
{

// Style bits with the mask of the bits a setting covers, so that the most
// specific setting decides each bit on its own.
struct StyleBits
{
    DWORD mask = 0;
    DWORD bits = 0;
    void Set(DWORD m, DWORD v)
    {
        mask |= m;
        bits = (bits & ~m) | (v & m);
    }
    DWORD Over(DWORD base) const { return (base & ~mask) | (bits & mask); }
};

struct ExStyle
{
    int kind = 0;
    int part = -1;
    StyleBits bits;
};

// What is set on the whole list, a column, a row or a cell.
struct Layer
{
    std::vector<std::pair<int, LONG_PTR>> props;
    StyleBits style;
    std::vector<ExStyle> ex;

    const LONG_PTR* Find(int code) const;
    void Put(int code, LONG_PTR value);
    void Remove(int code);
    const ExStyle* FindEx(int kind) const;
    ExStyle& Ex(int kind);
};

struct Cell
{
    Layer layer;
    std::string text;
};

struct RowExtra
{
    Layer layer;
    std::vector<Cell> cells; // by column, grown when a cell gets something
};

struct Row
{
    LONG_PTR datum = 0;
    bool hasDatum = false;
    bool fixed = false;
    bool checked = false;
    bool selected = false;
    bool dead = false;       // deleted; freed once no order holds it
    bool reposition = false; // its place in the default order is asked again
    int rowIndex = -1;       // among the shown rows, default order
    int displayIndex = -1;   // among the shown rows, as seen
    int blinkLeft = 0;       // colour changes still to come
    bool blinkOn = false;
    COLORREF blinkBack = ROWVANE_COLOR_NONE;
    COLORREF blinkFore = ROWVANE_COLOR_NONE;
    std::unique_ptr<RowExtra> extra;
};

struct Column
{
    int width = 0;
    ROWVANE_COLUMNTYPE type{};
    Layer layer;
};

struct Feature
{
    ROWVANE_TEXTCALLBACK callback = nullptr;
    LONG_PTR context = 0;
    bool enabled = false;
};

// Where a mouse point falls.
struct HitTest
{
    int displayRow = -1;
    int column = -1;
    bool fixedRow = false;
};

class ListModel
{
public:
    ListModel();
    ~ListModel();
    ListModel(const ListModel&) = delete;
    ListModel& operator=(const ListModel&) = delete;

    // ---- columns
    int AddColumn(int width, const ROWVANE_COLUMNTYPE& type);
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    int ColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width);
    int ColumnType(int column) const;
    bool IsNumberColumn(int column) const;
    bool SetFixed(int rows, int columns);
    int FixedRowsSetting() const { return fixedRows_; }
    int FixedColumns() const { return fixedColumns_; }
    int FixedRowsShown() const;

    // ---- rows
    int InsertRow(int position, bool hasDatum, LONG_PTR datum);
    int AppendRow(bool hasDatum, LONG_PTR datum);
    int UpdateRow(LONG_PTR datum);
    bool DeleteByDatum(LONG_PTR datum);
    int DeleteRows(int first, int last);
    int RowCount();
    Row* RowAt(int row);               // null when out of range
    Row* DisplayRowAt(int displayRow); // null when out of range
    Row* FindByDatum(LONG_PTR datum);  // first data row carrying it, hidden ones too
    int RowIndexOf(Row* row);          // -1 when hidden
    int DisplayIndexOf(Row* row);      // -1 when hidden
    int DataRowCount();                // shown data rows

    // ---- cells
    bool SetText(int row, int column, const std::string& text);
    std::string CellText(Row* row, int rowIndex, int column);
    bool SetProperty(int row, int column, int code, LONG_PTR value);
    bool SetRowProperty(Row* row, int column, int code, LONG_PTR value);
    LONG_PTR GetProperty(int row, int column, int code);
    bool SetStyle(int row, int column, DWORD mask, DWORD value);
    DWORD GetStyle(int row, int column);
    bool SetStyleEx(int column, int row, int part, int kind, DWORD bits, bool set);
    DWORD GetStyleEx(int column, int row, int kind);
    // The value a property has for a cell (row may be null: the list and
    // column settings only).
    const LONG_PTR* ResolveProperty(const Row* row, int column, int code) const;
    DWORD ResolveStyle(const Row* row, int column) const;
    DWORD ResolveExStyle(const Row* row, int column, int kind) const;
    bool IsCheckBoxColumn(int column) const;

    // ---- features
    void SetSortFeature(ROWVANE_TEXTCALLBACK callback, LONG_PTR context);
    void SetFilterFeature(ROWVANE_TEXTCALLBACK callback, LONG_PTR context);
    void SetFormatFeature(ROWVANE_TEXTCALLBACK callback, LONG_PTR context);
    void SetDefaultCompare(ROWVANE_COMPARECALLBACK compare, LONG_PTR context, int option1, int option2);
    bool SortEnabled() const { return sort_.enabled; }

    // ---- sort, filters, formatting
    const std::vector<SORTFIELD>& SortFields() const { return sortFields_; }
    bool SetSortFields(const std::vector<SORTFIELD>& fields);
    // A person clicked the title of column: it becomes the first sort field
    // (its direction turned over when it already was), or with add is added
    // after the others (or turned over).
    void SortByPerson(int column, bool add);
    const std::vector<Filter>& Filters() const { return filters_; }
    void SetFilters(std::vector<Filter> filters);
    const std::vector<Formatting>& Formattings() const { return formattings_; }
    void SetFormattings(std::vector<Formatting> formattings);
    // Everything a change of cells may have moved is asked again.
    void Refresh();

    // ---- selection and check marks
    int SelectionRow();
    int SelectedCount() const { return selectedCount_; }
    std::vector<int> SelectedRows();
    // Selects row alone (null clears) and makes it current; true when the
    // selection changed.
    bool SelectAlone(Row* row);
    bool ToggleSelected(Row* row);
    bool SelectRange(Row* from, Row* to);
    Row* Current() { return current_; }
    void SetCurrent(Row* row) { current_ = row; }
    Row* Pressed() { return pressed_; }
    void SetPressed(Row* row) { pressed_ = row; }
    Row* Anchor() { return anchor_; }
    void SetAnchor(Row* row) { anchor_ = row; }
    bool SetChecked(Row* row, bool checked);
    void SetCheckedKeys(const LONG_PTR* keys, int count);
    std::vector<LONG_PTR> CheckedKeys() const;
    int CheckedCount() const { return checkedCount_; }

    // ---- geometry
    void SetClientSize(int width, int height);
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    // The width of every column with its grid line.
    int ContentWidth() const { return ColumnsWidth(ColumnCount()); }
    bool SetLineHeights(int rowHeight, int titleHeight);
    int RowHeight() const { return rowHeight_; }
    int TitleHeight() const { return titleHeight_; }
    int FixedHeight();
    int PageRows();
    int VisibleFirst();
    int VisibleCount();
    int TopRow() const { return top_; }
    bool SetTopRow(int top); // true when it moved
    bool ScrollToShow(Row* row);
    int XOffset() const { return xOffset_; }
    bool SetXOffset(int offset);
    int FirstScrolledColumn();
    int ColumnLeft(int column) const;
    bool ItemRect(int displayRow, int column, RECT& rect);
    int RowAtY(int y, RECT* rect);
    int ColumnAtX(int x, RECT* rect);
    HitTest Hit(int x, int y);

    // ---- search
    bool Search(bool restart, const std::string& text, bool caseSensitive, bool down, bool first);
    bool SearchResult(int& row, int& column);

    // ---- blinking
    bool StartBlink(Row* row, COLORREF back, COLORREF fore, int times);
    // One colour change of every blinking row; false when none blinks any more.
    bool BlinkTick();
    bool Blinking() const { return !blinking_.empty(); }

    // ---- looks
    CellValue ValueForFormatting(Row* row, int column);
    const FormatSettings* FormatFor(Row* row, int column, FormatSettings& merged);

    // ---- kept for the presenter
    STRIPOPTIONS strip{};
    bool standardSchema = false;
    int suspendedInvalidation = 0;
    int kind = 0;
    HFONT windowFont = nullptr;

    // Bumped by every change a presenter would draw.
    std::uint64_t Version() const { return version_; }

    // While held, rows deleted (by a callback the caller is about to run)
    // are kept until the hold ends, so that row pointers the caller keeps
    // stay readable (their dead flag tells).
    class Hold
    {
    public:
        explicit Hold(ListModel& model) : model_(model) { ++model_.holds_; }
        ~Hold()
        {
            if (--model_.holds_ == 0)
                model_.ReleaseDead();
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        ListModel& model_;
    };

private:
    void Changed() { ++version_; }
    void RowsChanged();
    void EnsureViews();
    void BuildViews();
    void ReleaseDead();
    bool KeepDead() const { return building_ || holds_ > 0 || (compare_ && defaultValid_); }
    void Kill(Row* row);
    void IndexAdd(Row* row);
    void IndexRemove(Row* row);
    void BuildIndex();
    bool FiltersActive() const;
    bool RowPasses(Row* row, const std::vector<Filter>& filters);
    CellValue ValueOf(Row* row, int column, const Feature& feature, int rowIndex);
    LONG_PTR DisplayContext() const;
    // Marks the first rows fixed again, after the first rows changed.
    void MarkFixedRows();
    // A row that can no longer be selected (gone, hidden, fixed) is neither
    // selected, current nor the anchor; nor the last search hit.
    void Unselect(Row* row);
    void ForgetSearch(Row* row);
    // A cell of a row, made when create is set (else null when nothing was
    // ever set on it); column must be valid.
    Cell* CellOf(Row* row, int column, bool create);
    // The layer of a row (column -1) or one of its cells, made if need be.
    Layer* RowLayer(Row* row, int column);
    // The layer a (row, column) pair names: a cell, a row (column -1), a
    // column (row -1) or the list (both -1); null for a bad one.
    Layer* LayerFor(int row, int column);
    // The row of such a pair (null for a column or the list); false for a bad
    // pair.
    bool Target(int row, int column, Row*& target);
    // The layers that speak for a cell, the least specific first: the list,
    // the column, the row, the cell (those that exist). Answers their number.
    int LayersOf(const Row* row, int column, const Layer* (&layers)[4]) const;
    bool ValidColumn(int column) const { return column >= 0 && column < ColumnCount(); }
    void ClampScroll();
    // The width of the columns before end, each with its grid line.
    int ColumnsWidth(int end) const;
    int FixedColumnsWidth() const { return ColumnsWidth(fixedColumns_); }
    int MaxXOffset() const;

    std::vector<Column> columns_;
    Layer list_;
    int fixedRows_ = 0;
    int fixedColumns_ = 0;

    std::vector<std::unique_ptr<Row>> rows_; // insertion order
    std::vector<std::unique_ptr<Row>> dead_; // deleted, still named by an order
    struct IndexEntry
    {
        Row* row = nullptr;
        std::uint32_t count = 0;
    };
    std::unordered_map<LONG_PTR, IndexEntry> byDatum_;
    bool indexBuilt_ = false;

    // The orders: the data rows in default order (kept only with a default
    // comparison, with rows waiting to be placed), the shown rows in
    // default order and as seen.
    std::vector<Row*> defaultOrder_;
    std::vector<Row*> pending_;
    bool defaultValid_ = false;
    std::vector<Row*> shown_;
    std::vector<Row*> display_;
    bool viewsDirty_ = false;
    bool building_ = false;
    int holds_ = 0;
    std::uint64_t mutations_ = 0;

    Feature sort_;
    Feature filter_;
    Feature format_;
    ROWVANE_COMPARECALLBACK compare_ = nullptr;
    LONG_PTR compareContext_ = 0;
    int compareOptions_[2] = {0, 0};
    std::vector<SORTFIELD> sortFields_;
    std::vector<Filter> filters_;
    std::vector<Formatting> formattings_;

    Row* current_ = nullptr;
    Row* anchor_ = nullptr;
    Row* pressed_ = nullptr; // where the left button went down
    int selectedCount_ = 0;
    int checkedCount_ = 0;

    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int rowHeight_;
    int titleHeight_;
    int top_ = 0;
    int xOffset_ = 0;

    Row* searchRow_ = nullptr;
    int searchColumn_ = -1;
    bool searchHit_ = false;

    std::vector<Row*> blinking_;
    std::uint64_t version_ = 0;
};

} // namespace rowvane::detail
