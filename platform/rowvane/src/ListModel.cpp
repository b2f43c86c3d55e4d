/*
 * Models a list of rows and columns: their order, text, properties, selection, scrolling, search
 * and blinking. rows_ owns the rows in insertion order; EnsureViews builds from it shown_, the
 * fixed rows followed by the data rows that pass the filters in default order, and display_, the
 * same rows under the sort fields. A change that can affect either goes through RowsChanged, which
 * empties both and marks them stale, so readers call EnsureViews first. Callbacks may change the
 * list while it is being ordered or searched; mutations_ reveals this during a build, and dead_
 * keeps deleted rows readable meanwhile.
 */
#include "ListModel.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "StableSort.h"
#include "win32ui/Metrics.h"

namespace rowvane::detail
{

namespace
{

// The buffer a text callback writes a cell into.
constexpr int kTextSize = 1024;
// Rows waiting for their place in the default order are put in one by one
// up to this many; more are sorted among themselves and merged.
constexpr std::size_t kInsertOneByOne = 32;

// Decides whether sorting, filtering and formatting compare a column as numbers; a type not listed
// here is compared as text.
bool IsNumberType(int type)
{
    switch (type)
    {
    case ROWVANE_TYPE_INT32:
    case ROWVANE_TYPE_DOUBLE:
    case ROWVANE_TYPE_INT64:
    case ROWVANE_TYPE_INT64_A:
    case ROWVANE_TYPE_INT64_B:
    case ROWVANE_TYPE_INT64_C:
        return true;
    default:
        return false;
    }
}

// A sort key: the upper-cased text, and the number of a number column.
struct SortKey
{
    std::string upper;
    bool hasNumber = false;
    long double number = 0;
};

// Sets a property on one layer; ROWVANE_COLOR_NONE removes a colour.
void PutProperty(Layer& layer, int code, LONG_PTR value)
{
    // The cast looks at the low 32 bits alone, so a colour that was sign-extended into a 64-bit
    // LONG_PTR still matches. Once removed, the colour of an outer layer shows through in
    // ResolveProperty.
    if ((code == ROWVANE_P_BACKCOLOR || code == ROWVANE_P_TEXTCOLOR) &&
        static_cast<COLORREF>(value) == ROWVANE_COLOR_NONE)
        layer.Remove(code);
    else
        layer.Put(code, value);
}

// Asks a text callback for a cell; false when it did not fill it.
bool AskText(ROWVANE_TEXTCALLBACK callback, LONG_PTR context, const Row* row, int rowIndex, int column,
             std::string& text, ROWVANE_NUMBER& number)
{
    char buffer[kTextSize];
    buffer[0] = '\0';
    // A callback that writes the text but not the number leaves this zero behind instead of stack
    // contents.
    number.asInt64 = 0;
    if (!callback(context, rowIndex, row->hasDatum ? row->datum : 0, column, buffer, kTextSize, &number))
        return false;
    // The callback may have used all 1024 bytes; at most 1023 of them are kept as text.
    buffer[kTextSize - 1] = '\0';
    text = buffer;
    return true;
}

// Gives the order of CompareCells on texts folded beforehand. A key without a number is compared
// as text even in a number column, and its text is not parsed again here.
int CompareKeys(const SortKey& a, const SortKey& b, bool numbers)
{
    if (numbers && a.hasNumber && b.hasNumber)
        return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    std::size_t n = a.upper.size() < b.upper.size() ? a.upper.size() : b.upper.size();
    int order = std::memcmp(a.upper.data(), b.upper.data(), n);
    if (order != 0)
        return order < 0 ? -1 : 1;
    return a.upper.size() < b.upper.size() ? -1 : (a.upper.size() > b.upper.size() ? 1 : 0);
}

} // namespace

// ------------------------------------------------------------------ Layer

const LONG_PTR* Layer::Find(int code) const
{
    // The address points into props, so it holds only until the next Put or Remove on this layer.
    for (const auto& p : props)
        if (p.first == code)
            return &p.second;
    return nullptr;
}

void Layer::Put(int code, LONG_PTR value)
{
    // Replacing in place keeps one entry for each code, which is why Find can stop at its first
    // match.
    for (auto& p : props)
        if (p.first == code)
        {
            p.second = value;
            return;
        }
    props.emplace_back(code, value);
}

void Layer::Remove(int code)
{
    props.erase(std::remove_if(props.begin(), props.end(), [code](const auto& p) { return p.first == code; }),
                props.end());
}

const ExStyle* Layer::FindEx(int kind) const
{
    for (const auto& e : ex)
        if (e.kind == kind)
            return &e;
    return nullptr;
}

ExStyle& Layer::Ex(int kind)
{
    for (auto& e : ex)
        if (e.kind == kind)
            return e;
    // A kind not yet present starts with part -1 and no bits. The reference returned points into
    // ex and may be invalid once another kind is added.
    ex.push_back(ExStyle{kind, -1, {}});
    return ex.back();
}

// -------------------------------------------------------------- ListModel

ListModel::ListModel()
{
    // A line of the default GUI font with two pixels above and below.
    win32ui::FontMetrics metrics = win32ui::MetricsForHeight(0);
    rowHeight_ = metrics.height + 4;
    titleHeight_ = metrics.height + 4;
}

ListModel::~ListModel() = default;

// ---------------------------------------------------------------- columns

int ListModel::AddColumn(int width, const ROWVANE_COLUMNTYPE& type)
{
    Column column;
    column.width = width;
    column.type = type;
    columns_.push_back(std::move(column));
    // Filters are stored without a check of their columns, so one may already name the index that
    // becomes valid here. RowPasses skipped it until now.
    if (FiltersActive() || !sortFields_.empty())
        RowsChanged();
    Changed();
    // The new count is returned, so the new column's index is one less.
    return ColumnCount();
}

int ListModel::ColumnWidth(int column) const
{
    return ValidColumn(column) ? columns_[column].width : -1;
}

bool ListModel::SetColumnWidth(int column, int width)
{
    if (!ValidColumn(column) || width < 0)
        return false;
    if (columns_[column].width != width)
    {
        columns_[column].width = width;
        // Narrower columns lower the largest possible offset, which may leave the view scrolled
        // too far to the right.
        ClampScroll();
        Changed();
    }
    return true;
}

int ListModel::ColumnType(int column) const
{
    return ValidColumn(column) ? columns_[column].type.type : -1;
}

bool ListModel::IsNumberColumn(int column) const
{
    return ValidColumn(column) && IsNumberType(columns_[column].type.type);
}

bool ListModel::SetFixed(int rows, int columns)
{
    if (rows < 0 || columns < 0)
        return false;
    if (rows == fixedRows_ && columns == fixedColumns_)
        return true;
    // Marking the orders stale first makes the ClampScroll below leave top_ alone; it is clamped
    // at the next build, when the number of data rows is known.
    RowsChanged();
    fixedRows_ = rows;
    fixedColumns_ = columns;
    MarkFixedRows();
    ClampScroll();
    return true;
}

int ListModel::FixedRowsShown() const
{
    // There may be fewer rows than the setting asks for: 3 fixed rows with 2 rows in the list
    // gives 2.
    return std::min<int>(fixedRows_, static_cast<int>(rows_.size()));
}

// ------------------------------------------------------------------- rows

void ListModel::RowsChanged()
{
    viewsDirty_ = true;
    // Nothing may read an order until it is built again; an empty one is
    // what a callback sees if it asks while the list orders its rows.
    shown_.clear();
    display_.clear();
    // EnsureViews compares this count before and after a build to learn whether a callback changed
    // the list meanwhile.
    ++mutations_;
    Changed();
}

int ListModel::AppendRow(bool hasDatum, LONG_PTR datum)
{
    auto owned = std::make_unique<Row>();
    Row* row = owned.get();
    row->hasDatum = hasDatum;
    row->datum = hasDatum ? datum : 0;
    // The list fills its fixed rows first: with fixedRows_ at 2, the first two rows appended are
    // fixed and the third is a data row.
    row->fixed = static_cast<int>(rows_.size()) < fixedRows_;
    rows_.push_back(std::move(owned));
    IndexAdd(row);
    // Without a default comparison, filters or sort fields a new row belongs at the end of both
    // orders, so a long run of appends needs no rebuild. During a build the orders are in flux and
    // the slow path is taken.
    if (!viewsDirty_ && !building_ && !compare_ && !FiltersActive() && sortFields_.empty())
    {
        // The orders stay built: the row goes last in both.
        row->rowIndex = static_cast<int>(shown_.size());
        row->displayIndex = static_cast<int>(display_.size());
        shown_.push_back(row);
        display_.push_back(row);
        ++mutations_;
        Changed();
    }
    else
    {
        // While the default order is valid, the new row alone has to find its place, so it waits
        // here for BuildViews. Fixed rows have no part in that order.
        if (compare_ && defaultValid_ && !row->fixed)
            pending_.push_back(row);
        RowsChanged();
    }
    // This is the row's place in rows_, which differs from its row index once filters or a default
    // order are in force.
    return static_cast<int>(rows_.size()) - 1;
}

int ListModel::InsertRow(int position, bool hasDatum, LONG_PTR datum)
{
    if (position < 0)
        return -1;
    // position counts shown rows. One at or past the end leads to a plain append.
    Row* before = position < RowCount() ? RowAt(position) : nullptr;
    if (!before)
        return AppendRow(hasDatum, datum);
    // The row is looked up by its pointer because its place in rows_ need not match its shown
    // index.
    auto at = std::find_if(rows_.begin(), rows_.end(), [before](const auto& r) { return r.get() == before; });
    RowsChanged();
    auto owned = std::make_unique<Row>();
    owned->hasDatum = hasDatum;
    owned->datum = hasDatum ? datum : 0;
    // With one fixed row, an insert at 0 makes the new row the fixed one and turns the old one
    // into a data row.
    at = rows_.insert(at, std::move(owned));
    int place = static_cast<int>(at - rows_.begin());
    // Which rows are fixed may have moved with it.
    MarkFixedRows();
    return place;
}

void ListModel::MarkFixedRows()
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
    {
        Row* row = rows_[i].get();
        row->fixed = static_cast<int>(i) < fixedRows_;
        // A fixed row can be neither selected, current nor anchor, so one that has just become
        // fixed gives these up.
        if (row->fixed)
            Unselect(row);
    }
    // The index and the default order hold data rows only.
    indexBuilt_ = false;
    // Rows may have crossed between fixed and data, so both structures are dropped rather than
    // patched. FindByDatum and BuildViews make them afresh when next needed.
    byDatum_.clear();
    defaultValid_ = false;
    defaultOrder_.clear();
    pending_.clear();
}

// Keeps selectedCount_ equal to the number of rows marked selected; loops elsewhere are skipped or
// cut short by that count.
void ListModel::Unselect(Row* row)
{
    if (row->selected)
    {
        row->selected = false;
        --selectedCount_;
    }
    if (current_ == row)
        current_ = nullptr;
    if (anchor_ == row)
        anchor_ = nullptr;
}

void ListModel::ForgetSearch(Row* row)
{
    if (searchRow_ == row)
    {
        // With no row to go on from, the next Search starts at its end of the list even if it was
        // not asked to restart.
        searchRow_ = nullptr;
        searchHit_ = false;
    }
}

int ListModel::UpdateRow(LONG_PTR datum)
{
    Row* row = FindByDatum(datum);
    if (!row)
        return -1;
    // Tells BuildViews to take the row out of the default order and find its place again, while
    // the other rows keep theirs.
    row->reposition = true;
    RowsChanged();
    // The lookup rebuilds the orders at once, so this is the new index, or -1 when the filters now
    // hide the row.
    return RowIndexOf(row);
}

// Cuts the row off from the index, selection, search, marks and blinking but does not free it. The
// caller decides whether its memory goes at once or waits in dead_.
void ListModel::Kill(Row* row)
{
    // The default order may still hold the row; BuildViews leaves out rows with this flag, so no
    // search through that order is needed here.
    row->dead = true;
    IndexRemove(row);
    Unselect(row);
    ForgetSearch(row);
    if (row->checked)
    {
        row->checked = false;
        --checkedCount_;
    }
    if (pressed_ == row)
        pressed_ = nullptr;
    blinking_.erase(std::remove(blinking_.begin(), blinking_.end(), row), blinking_.end());
}

bool ListModel::DeleteByDatum(LONG_PTR datum)
{
    Row* row = FindByDatum(datum);
    if (!row)
        return false;
    RowsChanged();
    // This must come while rows_ still owns the row, since IndexRemove walks rows_ for another row
    // with the same datum.
    Kill(row);
    auto at = std::find_if(rows_.begin(), rows_.end(), [row](const auto& r) { return r.get() == row; });
    // Moving the pointer out first keeps the row alive through the erase. If it is not put into
    // dead_, it is freed when this function returns.
    std::unique_ptr<Row> owned = std::move(*at);
    rows_.erase(at);
    // The default order may still name it; it goes once that order is
    // built again.
    if (KeepDead())
        dead_.push_back(std::move(owned));
    ClampScroll();
    return true;
}

int ListModel::DeleteRows(int first, int last)
{
    // The range counts shown rows, and a last of -1 means through to the end. A bad argument
    // answers -1, an empty range 0.
    if (first < 0 || last < -1)
        return -1;
    int count = RowCount();
    if (last == -1 || last >= count)
        last = count - 1;
    if (first > last)
        return 0;
    const int fixed = FixedRowsShown();
    // A range that takes in every shown data row also deletes the data rows hidden by filters.
    // With 1 fixed row and 5 rows shown, 1 to 4 does so, while 2 to 4 deletes just the three rows
    // named.
    const bool allData = first <= fixed && last == count - 1;
    // The pointers are gathered now because RowsChanged below empties shown_.
    std::unordered_set<Row*> doomed;
    for (int i = first; i <= last; ++i)
        doomed.insert(shown_[i]);
    RowsChanged();
    int deleted = 0;
    // Survivors move to a new list in one pass, which keeps their insertion order without an erase
    // for each deleted row.
    std::vector<std::unique_ptr<Row>> kept;
    kept.reserve(rows_.size());
    for (auto& owned : rows_)
    {
        Row* row = owned.get();
        if (doomed.count(row) || (allData && !row->fixed))
        {
            Kill(row);
            ++deleted;
            if (KeepDead())
                dead_.push_back(std::move(owned));
        }
        else
            kept.push_back(std::move(owned));
    }
    rows_.swap(kept);
    // After the swap kept holds the old slots: emptied ones, and the killed rows that did not go
    // to dead_. Those are freed here.
    kept.clear();
    // With fixed rows gone, the first rows left are the fixed ones.
    if (first < fixed)
        MarkFixedRows();
    if (rows_.size() <= static_cast<std::size_t>(fixedRows_) && !building_ && holds_ == 0)
    {
        // No data row is left: nothing can name the dead ones.
        defaultOrder_.clear();
        pending_.clear();
        // Freed last, since the default order and the waiting rows emptied above may have pointed
        // at them.
        dead_.clear();
    }
    ClampScroll();
    return deleted;
}

int ListModel::RowCount()
{
    EnsureViews();
    // Fixed rows are counted in, rows hidden by filters are not.
    return static_cast<int>(shown_.size());
}

Row* ListModel::RowAt(int row)
{
    EnsureViews();
    if (row < 0 || row >= static_cast<int>(shown_.size()))
        return nullptr;
    return shown_[row];
}

Row* ListModel::DisplayRowAt(int displayRow)
{
    EnsureViews();
    if (displayRow < 0 || displayRow >= static_cast<int>(display_.size()))
        return nullptr;
    return display_[displayRow];
}

Row* ListModel::FindByDatum(LONG_PTR datum)
{
    // Built on the first lookup, then kept up by IndexAdd and IndexRemove until MarkFixedRows
    // drops it.
    if (!indexBuilt_)
        BuildIndex();
    auto it = byDatum_.find(datum);
    return it == byDatum_.end() ? nullptr : it->second.row;
}

int ListModel::RowIndexOf(Row* row)
{
    EnsureViews();
    // The index was stored in the row by the last build, which gives hidden rows -1. The row
    // itself must still be allocated, as the dead flag is read from it.
    return row && !row->dead ? row->rowIndex : -1;
}

int ListModel::DisplayIndexOf(Row* row)
{
    EnsureViews();
    return row && !row->dead ? row->displayIndex : -1;
}

int ListModel::DataRowCount()
{
    return RowCount() - FixedRowsShown();
}

void ListModel::BuildIndex()
{
    byDatum_.clear();
    byDatum_.reserve(rows_.size());
    // Set before the loop because IndexAdd does nothing while the flag is false.
    indexBuilt_ = true;
    for (auto& owned : rows_)
        IndexAdd(owned.get());
}

void ListModel::IndexAdd(Row* row)
{
    // IndexRemove applies the same test. The two must agree, or a count would be lowered for a row
    // that never raised it.
    if (!indexBuilt_ || row->fixed || !row->hasDatum)
        return;
    IndexEntry& entry = byDatum_[row->datum];
    // The row first filed under a datum stands for it and later ones are merely counted: two rows
    // with datum 7 give a count of 2, and lookups find the first.
    if (!entry.row)
        entry.row = row;
    ++entry.count;
}

void ListModel::IndexRemove(Row* row)
{
    if (!indexBuilt_ || row->fixed || !row->hasDatum)
        return;
    auto it = byDatum_.find(row->datum);
    if (it == byDatum_.end())
        return;
    // The last row with this datum is gone, so the entry goes too.
    if (--it->second.count == 0)
    {
        byDatum_.erase(it);
        return;
    }
    // The row removed was just counted, and the one that stands for the datum is unaffected.
    if (it->second.row != row)
        return;
    // Another row carries the same datum: the first of them stands for it.
    it->second.row = nullptr;
    for (auto& owned : rows_)
    {
        Row* other = owned.get();
        if (other != row && !other->dead && !other->fixed && other->hasDatum && other->datum == row->datum)
        {
            it->second.row = other;
            break;
        }
    }
    if (!it->second.row)
        byDatum_.erase(it);
}

// ----------------------------------------------------------------- orders

void ListModel::EnsureViews()
{
    // A callback that reads the list during a build gets the orders as they are instead of
    // starting a build inside the build.
    if (!viewsDirty_ || building_)
        return;
    building_ = true;
    // A callback that changes the list while it is being ordered makes the
    // order stale at once: build again, a few times at most.
    for (int pass = 0; pass < 3 && viewsDirty_; ++pass)
    {
        std::uint64_t start = mutations_;
        // Cleared before the build rather than after it, so that a RowsChanged from a callback can
        // set it again and call for another pass.
        viewsDirty_ = false;
        BuildViews();
        if (mutations_ != start)
            viewsDirty_ = true;
    }
    building_ = false;
    if (viewsDirty_)
    {
        // Still changing: what was built must at least name live rows only.
        auto deadRow = [](Row* r) { return r->dead; };
        // viewsDirty_ stays set, so the next reader tries again. Until then these orders are used
        // as they are, and ReleaseDead may free the dead rows in a later call.
        shown_.erase(std::remove_if(shown_.begin(), shown_.end(), deadRow), shown_.end());
        display_.erase(std::remove_if(display_.begin(), display_.end(), deadRow), display_.end());
        defaultOrder_.erase(std::remove_if(defaultOrder_.begin(), defaultOrder_.end(), deadRow), defaultOrder_.end());
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(), deadRow), pending_.end());
        // Taking rows out shifts those behind them, so the stored indexes are numbered anew to
        // match.
        for (std::size_t i = 0; i < shown_.size(); ++i)
            shown_[i]->rowIndex = static_cast<int>(i);
        for (std::size_t i = 0; i < display_.size(); ++i)
            display_[i]->displayIndex = static_cast<int>(i);
    }
    ReleaseDead();
}

void ListModel::ReleaseDead()
{
    // A build or a search in progress still follows row pointers, so nothing may be freed yet.
    if (building_ || holds_ > 0)
        return;
    // The default order may still name them until it is built again.
    if (compare_ && defaultValid_ && viewsDirty_)
        return;
    dead_.clear();
}

// Works in four steps: the data rows in default order, those the filters let through, their order
// under the sort fields, and the indexes stored in the rows. Results are gathered in local lists
// and swapped in at the end.
void ListModel::BuildViews()
{
    const std::size_t fixed = static_cast<std::size_t>(FixedRowsShown());
    // The comparison callback sees datums, not text, and gets 0 for a row that has none. Only a
    // negative answer means less, so rows it calls equal keep the order they had.
    auto less = [this](Row* a, Row* b)
    { return compare_(compareContext_, a->hasDatum ? a->datum : 0, b->hasDatum ? b->datum : 0, 0, nullptr) < 0; };

    auto inInsertionOrder = [this, fixed](std::vector<Row*>& order)
    {
        order.reserve(rows_.size() - fixed);
        for (std::size_t i = fixed; i < rows_.size(); ++i)
        {
            // The row gets its place from scratch here, so a request to reposition it is settled.
            rows_[i]->reposition = false;
            order.push_back(rows_[i].get());
        }
    };

    // The data rows in default order. Callbacks run on copies (of the rows,
    // the sort fields, the filters): what they change of the list is seen on
    // the next build.
    std::vector<Row*> order;
    if (compare_)
    {
        if (!defaultValid_)
        {
            inInsertionOrder(order);
            // The live rows waiting here are in rows_ as well; left in place, they would be put in
            // a second time at the next build.
            pending_.clear();
            StableSort(order, less);
        }
        else
        {
            // Rows that stay keep their order among themselves, so just the new and the changed
            // ones need comparing. They are collected here from both lists.
            std::vector<Row*> waiting;
            order.reserve(defaultOrder_.size() + pending_.size());
            for (Row* row : defaultOrder_)
            {
                if (row->dead)
                    continue;
                if (row->reposition)
                {
                    row->reposition = false;
                    waiting.push_back(row);
                }
                else
                    order.push_back(row);
            }
            for (Row* row : pending_)
                if (!row->dead)
                {
                    row->reposition = false;
                    waiting.push_back(row);
                }
            // Emptied before the callbacks below run, so that a row appended by one of them is
            // still waiting at the next build.
            pending_.clear();
            if (waiting.size() <= kInsertOneByOne)
            {
                // upper_bound finds the place behind equal rows: a new 2 put into 1, 2, 2, 3 goes
                // just before the 3.
                for (Row* row : waiting)
                    order.insert(std::upper_bound(order.begin(), order.end(), row, less), row);
            }
            else
            {
                StableSort(waiting, less);
                std::vector<Row*> merged;
                merged.reserve(order.size() + waiting.size());
                // merge takes from the first range on a tie, so waiting rows land behind equal
                // ones here too, as they do when put in singly.
                std::merge(order.begin(), order.end(), waiting.begin(), waiting.end(), std::back_inserter(merged),
                           less);
                order.swap(merged);
            }
        }
        // Rows deleted by a callback during the sort are left out.
        order.erase(std::remove_if(order.begin(), order.end(), [](Row* r) { return r->dead; }), order.end());
        // Saved before filtering, with hidden rows included, so a change of filters or sort fields
        // does not need the default comparison again.
        defaultOrder_ = order;
        defaultValid_ = true;
    }
    else
        inInsertionOrder(order);
    std::vector<Row*> fixedRows;
    // The size is tested again because a callback may have deleted rows since fixed was worked
    // out.
    for (std::size_t i = 0; i < fixed && i < rows_.size(); ++i)
        fixedRows.push_back(rows_[i].get());

    // The shown rows: the fixed ones, then those the filters let through.
    std::vector<Row*> shown = fixedRows;
    shown.reserve(fixed + order.size());
    if (FiltersActive())
    {
        const std::vector<Filter> filters = filters_;
        for (Row* row : order)
            if (!row->dead && RowPasses(row, filters))
                shown.push_back(row);
    }
    else
        shown.insert(shown.end(), order.begin(), order.end());

    // As seen: the data rows in the order of the sort fields, the default
    // order among equals.
    std::vector<Row*> display;
    const std::vector<SORTFIELD> fields = sortFields_;
    // With no sort fields or no data rows to sort, the two orders are the same.
    if (fields.empty() || shown.size() <= fixedRows.size())
        display = shown;
    else
    {
        struct Keyed
        {
            Row* row;
            std::vector<SortKey> keys;
        };
        // Keys are worked out up front: 1000 rows under 2 sort fields take 2000 values, however
        // many comparisons the sort makes.
        std::vector<Keyed> keyed;
        keyed.reserve(shown.size() - fixedRows.size());
        for (std::size_t i = fixedRows.size(); i < shown.size(); ++i)
        {
            Keyed item{shown[i], {}};
            for (const SORTFIELD& field : fields)
            {
                // The row has no settled position yet, so the callback is given -1 as its row
                // index.
                CellValue value = ValueOf(shown[i], field.column, sort_, -1);
                SortKey key;
                key.upper = Upper(value.text);
                key.hasNumber = value.hasNumber;
                key.number = value.number;
                item.keys.push_back(std::move(key));
            }
            keyed.push_back(std::move(item));
        }
        std::vector<bool> numbers;
        for (const SORTFIELD& field : fields)
            numbers.push_back(IsNumberColumn(field.column));
        StableSort(keyed,
                   [&fields, &numbers](const Keyed& a, const Keyed& b)
                   {
                       // The first field that differs decides. Under city ascending and age
                       // descending, Bonn 40 comes before Bonn 30: the cities tie, and the order
                       // of the ages is turned round.
                       for (std::size_t f = 0; f < fields.size(); ++f)
                       {
                           int order = CompareKeys(a.keys[f], b.keys[f], numbers[f]);
                           if (order != 0)
                               return fields[f].direction == ROWVANE_SORT_DESCENDING ? order > 0 : order < 0;
                       }
                       // Neither row is less, so the stable sort leaves them in default order,
                       // whichever direction the fields have.
                       return false;
                   });
        display = fixedRows;
        display.reserve(shown.size());
        for (Keyed& item : keyed)
            display.push_back(item.row);
    }

    // Cleared for all rows first, so that those the filters hide end up with -1 in both indexes.
    for (auto& owned : rows_)
    {
        owned->rowIndex = -1;
        owned->displayIndex = -1;
    }
    // The two indexes part once sort fields are set: rows A, B, C sorted descending show C on top,
    // with row index 2 and display index 0.
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i]->rowIndex = static_cast<int>(i);
    for (std::size_t i = 0; i < display.size(); ++i)
        display[i]->displayIndex = static_cast<int>(i);
    // A row the filters hide can be neither selected nor current.
    for (auto& owned : rows_)
    {
        Row* row = owned.get();
        if (row->rowIndex >= 0)
            continue;
        Unselect(row);
        ForgetSearch(row);
    }
    shown_.swap(shown);
    display_.swap(display);
    // viewsDirty_ was cleared before the build, so unless a callback set it again this fits top_
    // to the new number of rows.
    ClampScroll();
}

bool ListModel::FiltersActive() const
{
    for (const Filter& filter : filters_)
        if (filter.enabled)
            return true;
    return false;
}

// A row must pass each enabled filter that names a valid column; useOr affects only how the
// conditions inside one filter combine.
bool ListModel::RowPasses(Row* row, const std::vector<Filter>& filters)
{
    for (const Filter& filter : filters)
    {
        if (!filter.enabled || !ValidColumn(filter.field))
            continue;
        CellValue value = ValueOf(row, filter.field, filter_, -1);
        const bool byNumbers = filter.type == ROWVANE_VALUES_AS_NUMBER ||
                               (filter.type == ROWVANE_VALUES_BY_COLUMN && IsNumberColumn(filter.field));
        // Records whether some condition counted. Without it, an OR filter whose conditions are
        // all unused would keep its starting false and hide every row.
        bool any = false;
        // Starts at the value that leaves the first condition to decide: false for OR, true for
        // AND.
        bool result = !filter.useOr;
        for (const Condition& condition : filter.conditions)
        {
            if (condition.compare == ROWVANE_CMP_NONE)
                continue;
            bool passes = true;
            switch (condition.type)
            {
            case ROWVANE_CONDITION_VALUE:
                passes = Passes(condition.compare, value, ValueOfCondition(condition), byNumbers);
                break;
            case ROWVANE_CONDITION_COLUMN_TEXT:
            case ROWVANE_CONDITION_COLUMN_NUMBER:
                // The continue goes on to the next condition of the loop and leaves any untouched,
                // so a condition on a missing column has no effect.
                if (!ValidColumn(condition.source))
                    continue;
                // Here the condition's own type says whether to compare as numbers; the filter's
                // type applies to value conditions alone.
                passes = Passes(condition.compare, value, ValueOf(row, condition.source, filter_, -1),
                                condition.type == ROWVANE_CONDITION_COLUMN_NUMBER);
                break;
            default:
                continue;
            }
            any = true;
            result = filter.useOr ? (result || passes) : (result && passes);
        }
        if (any && !result)
            return false;
    }
    return true;
}

// Fetches a cell's value for sorting, filtering or formatting. A callback set for the feature
// takes precedence; without one the value is the displayed text, parsed when the column holds
// numbers.
CellValue ListModel::ValueOf(Row* row, int column, const Feature& feature, int rowIndex)
{
    CellValue value;
    const bool number = IsNumberColumn(column);
    if (feature.callback)
    {
        ROWVANE_NUMBER result;
        // The callback gave nothing: the value is an empty text without a number.
        if (!AskText(feature.callback, feature.context, row, rowIndex, column, value.text, result))
            return value;
        if (number)
        {
            // The number comes from the callback as it stands and its text is not parsed, so text
            // such as "5 pcs" can still sort by 5.
            value.hasNumber = true;
            switch (columns_[column].type.type)
            {
            case ROWVANE_TYPE_INT32:
                value.number = result.asInt;
                break;
            case ROWVANE_TYPE_DOUBLE:
                value.number = result.asDouble;
                break;
            // IsNumberColumn has let only number types through, so what is left here are the
            // 64-bit integers.
            default:
                value.number = static_cast<long double>(result.asInt64);
                break;
            }
        }
        return value;
    }
    value.text = CellText(row, rowIndex, column);
    // A text that is no number leaves hasNumber false, and comparisons then fall back to text for
    // this cell.
    if (number)
        value.hasNumber = ParseNumber(value.text, value.number);
    return value;
}

LONG_PTR ListModel::DisplayContext() const
{
    const LONG_PTR* context = list_.Find(ROWVANE_P_DATA);
    // A stored context of 0 still counts as set: Find shows a missing one by null, not by value.
    return context ? *context : sort_.context;
}

std::string ListModel::CellText(Row* row, int rowIndex, int column)
{
    std::string text;
    if (!row || !ValidColumn(column))
        return text;
    const LONG_PTR* callback = ResolveProperty(row, column, ROWVANE_P_TEXTCALLBACK);
    // The nearest layer decides. A null callback stored on a cell therefore switches off the one
    // of its column, and the cell shows its own stored text.
    if (callback && *callback)
    {
        ROWVANE_NUMBER unused;
        AskText(reinterpret_cast<ROWVANE_TEXTCALLBACK>(*callback), DisplayContext(), row, rowIndex, column, text,
                unused);
        // Once a callback applies, the stored text is not used, even when the callback declined
        // and text is empty.
        return text;
    }
    // cells reaches only as far as the highest column touched so far; a cell beyond it has an
    // empty text.
    if (row->extra && column < static_cast<int>(row->extra->cells.size()))
        text = row->extra->cells[column].text;
    return text;
}

// ------------------------------------------------------------------ cells

Cell* ListModel::CellOf(Row* row, int column, bool create)
{
    // The per-row extras are allocated on first need, so rows fed by callbacks alone carry none.
    // With create false the answer is null for a cell that was never made.
    if (!row->extra)
    {
        if (!create)
            return nullptr;
        row->extra = std::make_unique<RowExtra>();
    }
    if (static_cast<int>(row->extra->cells.size()) <= column)
    {
        if (!create)
            return nullptr;
        // Growing may move the cells, so a pointer from an earlier call for this row must not be
        // kept across this one.
        row->extra->cells.resize(column + 1);
    }
    return &row->extra->cells[column];
}

Layer* ListModel::RowLayer(Row* row, int column)
{
    if (column != -1)
        return &CellOf(row, column, true)->layer;
    if (!row->extra)
        row->extra = std::make_unique<RowExtra>();
    return &row->extra->layer;
}

// Finds the layer to write to: -1 for both names the list, -1 for the row a column, -1 for the
// column a whole row. Row and cell layers are created on the way, so reading goes through LayersOf
// instead.
Layer* ListModel::LayerFor(int row, int column)
{
    if (row == -1 && column == -1)
        return &list_;
    if (row == -1)
        return ValidColumn(column) ? &columns_[column].layer : nullptr;
    Row* r = RowAt(row);
    if (!r || (column != -1 && !ValidColumn(column)))
        return nullptr;
    return RowLayer(r, column);
}

bool ListModel::Target(int row, int column, Row*& target)
{
    target = nullptr;
    if (row < -1 || column < -1 || (column != -1 && !ValidColumn(column)))
        return false;
    // A row of -1 succeeds with target left null, meaning the list or a column. A row that does
    // not exist fails.
    if (row >= 0 && !(target = RowAt(row)))
        return false;
    return true;
}

int ListModel::LayersOf(const Row* row, int column, const Layer* (&layers)[4]) const
{
    int count = 0;
    // Layers are listed from the widest to the narrowest: list, column, row, cell. Callers rely on
    // this order to decide which setting wins, and layers that do not exist are left out rather
    // than created.
    layers[count++] = &list_;
    if (ValidColumn(column))
        layers[count++] = &columns_[column].layer;
    if (row && row->extra)
    {
        layers[count++] = &row->extra->layer;
        if (column >= 0 && column < static_cast<int>(row->extra->cells.size()))
            layers[count++] = &row->extra->cells[column].layer;
    }
    return count;
}

bool ListModel::SetText(int row, int column, const std::string& text)
{
    Row* r = RowAt(row);
    if (!r || !ValidColumn(column))
        return false;
    // A text callback that applies to this cell still takes precedence over the stored text in
    // CellText.
    CellOf(r, column, true)->text = text;
    // Fixed rows are neither filtered nor sorted, so their text cannot move anything. The default
    // order compares datums and does not depend on text either.
    if (!r->fixed && (FiltersActive() || !sortFields_.empty()))
        RowsChanged();
    Changed();
    return true;
}

bool ListModel::SetRowProperty(Row* row, int column, int code, LONG_PTR value)
{
    if (!row || (column != -1 && !ValidColumn(column)))
        return false;
    // For a whole row this code means its key, which is kept in the row itself rather than in a
    // layer.
    if (code == ROWVANE_P_DATA && column == -1)
    {
        // The row's datum.
        IndexRemove(row);
        // IndexRemove above had to see the old datum. It may change now, and IndexAdd files the
        // row under the new one.
        row->hasDatum = true;
        row->datum = value;
        IndexAdd(row);
        // The default comparison works on datums, so a new one may belong elsewhere in that order.
        if (compare_)
            row->reposition = true;
        if (compare_ || FiltersActive() || !sortFields_.empty())
            RowsChanged();
        Changed();
        return true;
    }
    PutProperty(*RowLayer(row, column), code, value);
    // Sorting and filtering without a callback of their own read the displayed text, which this
    // property can change.
    if (code == ROWVANE_P_TEXTCALLBACK && !row->fixed && (FiltersActive() || !sortFields_.empty()))
        RowsChanged();
    Changed();
    return true;
}

bool ListModel::SetProperty(int row, int column, int code, LONG_PTR value)
{
    if (row < -1 || column < -1 || (column != -1 && !ValidColumn(column)))
        return false;
    if (row >= 0)
        return SetRowProperty(RowAt(row), column, code, value);
    Layer* layer = LayerFor(row, column);
    if (!layer)
        return false;
    PutProperty(*layer, code, value);
    if (code == ROWVANE_P_TEXTCALLBACK && (FiltersActive() || !sortFields_.empty()))
        RowsChanged();
    Changed();
    return true;
}

const LONG_PTR* ListModel::ResolveProperty(const Row* row, int column, int code) const
{
    const Layer* layers[4];
    // Walks from the last layer back: a cell's value beats its row's, then its column's, then the
    // list's.
    for (int i = LayersOf(row, column, layers) - 1; i >= 0; --i)
        if (const LONG_PTR* p = layers[i]->Find(code))
            return p;
    return nullptr;
}

LONG_PTR ListModel::GetProperty(int row, int column, int code)
{
    Row* r = nullptr;
    if (!Target(row, column, r))
        return ROWVANE_NO_DATA;
    if (code == ROWVANE_P_DATA)
    {
        // A row's datum is not inherited. A row without one answers ROWVANE_NO_DATA, the same as
        // an invalid row or column.
        if (r && column == -1)
            return r->hasDatum ? r->datum : ROWVANE_NO_DATA;
        if (column >= 0)
        {
            // A cell's own data or its column's; the row and the list speak
            // of something else.
            if (const Cell* cell = r ? CellOf(r, column, false) : nullptr)
                if (const LONG_PTR* p = cell->layer.Find(code))
                    return *p;
            if (const LONG_PTR* p = columns_[column].layer.Find(code))
                return *p;
            return ROWVANE_CELL_NO_DATA;
        }
        const LONG_PTR* p = list_.Find(code);
        return p ? *p : 0;
    }
    const LONG_PTR* p = ResolveProperty(r, column, code);
    if (p)
        return *p;
    // No layer sets a font, so the window's own is given. For other codes a missing property and a
    // stored 0 both answer 0.
    if (code == ROWVANE_P_FONT)
        return reinterpret_cast<LONG_PTR>(windowFont);
    return 0;
}

bool ListModel::SetStyle(int row, int column, DWORD mask, DWORD value)
{
    if (row < -1 || column < -1)
        return false;
    Layer* layer = LayerFor(row, column);
    if (!layer)
        return false;
    layer->style.Set(mask, value);
    Changed();
    return true;
}

DWORD ListModel::ResolveStyle(const Row* row, int column) const
{
    const Layer* layers[4];
    const int count = LayersOf(row, column, layers);
    // Each layer is laid over the result so far, from the list inwards, so the narrowest layer has
    // the last word.
    DWORD style = 0;
    for (int i = 0; i < count; ++i)
        style = layers[i]->style.Over(style);
    return style;
}

DWORD ListModel::GetStyle(int row, int column)
{
    Row* r = nullptr;
    return Target(row, column, r) ? ResolveStyle(r, column) : 0;
}

// column comes before row here and in GetStyleEx, the reverse of SetStyle. Both are plain ints, so
// the compiler does not notice a swap.
bool ListModel::SetStyleEx(int column, int row, int part, int kind, DWORD bits, bool set)
{
    if (row < -1 || column < -1)
        return false;
    Layer* layer = LayerFor(row, column);
    if (!layer)
        return false;
    ExStyle& ex = layer->Ex(kind);
    ex.part = part;
    ex.bits.Set(bits, set ? bits : 0);
    Changed();
    return true;
}

DWORD ListModel::ResolveExStyle(const Row* row, int column, int kind) const
{
    const Layer* layers[4];
    const int count = LayersOf(row, column, layers);
    DWORD bits = 0;
    // The kinds are kept apart: a layer that holds nothing for this kind leaves the bits as they
    // are.
    for (int i = 0; i < count; ++i)
        if (const ExStyle* e = layers[i]->FindEx(kind))
            bits = e->bits.Over(bits);
    return bits;
}

DWORD ListModel::GetStyleEx(int column, int row, int kind)
{
    Row* r = nullptr;
    return Target(row, column, r) ? ResolveExStyle(r, column, kind) : 0;
}

bool ListModel::IsCheckBoxColumn(int column) const
{
    // Without a row the list and the column decide; an extended style set on a single row or cell
    // does not make a check box column.
    return ValidColumn(column) &&
           (ResolveExStyle(nullptr, column, ROWVANE_EXSTYLE_KIND) & ROWVANE_EXSTYLE_CHECKBOXES) != 0;
}

// --------------------------------------------------------------- features

void ListModel::SetSortFeature(ROWVANE_TEXTCALLBACK callback, LONG_PTR context)
{
    sort_ = Feature{callback, context, true};
    // Without sort fields this callback has no say in the order, so no rebuild is needed. A null
    // callback makes ValueOf use the displayed text.
    if (!sortFields_.empty())
        RowsChanged();
    Changed();
}

void ListModel::SetFilterFeature(ROWVANE_TEXTCALLBACK callback, LONG_PTR context)
{
    filter_ = Feature{callback, context, true};
    if (FiltersActive())
        RowsChanged();
    Changed();
}

void ListModel::SetFormatFeature(ROWVANE_TEXTCALLBACK callback, LONG_PTR context)
{
    format_ = Feature{callback, context, true};
    // Formatting changes looks but not which rows show or where, so the orders stay valid.
    Changed();
}

void ListModel::SetDefaultCompare(ROWVANE_COMPARECALLBACK compare, LONG_PTR context, int option1, int option2)
{
    RowsChanged();
    compare_ = compare;
    compareContext_ = context;
    compareOptions_[0] = option1;
    compareOptions_[1] = option2;
    // An order made by the former comparison cannot be added to, so the next build sorts all data
    // rows, or goes back to insertion order when compare is null.
    defaultValid_ = false;
    defaultOrder_.clear();
    pending_.clear();
}

// ---------------------------------------------------- sort, filters, looks

bool ListModel::SetSortFields(const std::vector<SORTFIELD>& fields)
{
    // All fields are checked before one is stored, so a bad field leaves the former sort in force.
    for (const SORTFIELD& field : fields)
        if (!ValidColumn(field.column) ||
            (field.direction != ROWVANE_SORT_ASCENDING && field.direction != ROWVANE_SORT_DESCENDING))
            return false;
    RowsChanged();
    sortFields_ = fields;
    return true;
}

void ListModel::SortByPerson(int column, bool add)
{
    if (!ValidColumn(column))
        return;
    RowsChanged();
    auto it = std::find_if(sortFields_.begin(), sortFields_.end(),
                           [column](const SORTFIELD& f) { return f.column == column; });
    auto turned = [](LONG direction)
    { return direction == ROWVANE_SORT_ASCENDING ? ROWVANE_SORT_DESCENDING : ROWVANE_SORT_ASCENDING; };
    if (add)
    {
        // A column already among the fields turns its direction and keeps its rank; a new one
        // ranks last and starts ascending.
        if (it != sortFields_.end())
            it->direction = turned(it->direction);
        else
            sortFields_.push_back(SORTFIELD{column, ROWVANE_SORT_ASCENDING});
        return;
    }
    LONG direction = ROWVANE_SORT_ASCENDING;
    // Only the leading column turns round. From column 2 ascending then column 0 descending,
    // choosing 2 gives 2 descending alone, and choosing 0 gives 0 ascending alone.
    if (!sortFields_.empty() && sortFields_.front().column == column)
        direction = turned(sortFields_.front().direction);
    sortFields_.assign(1, SORTFIELD{column, direction});
}

void ListModel::SetFilters(std::vector<Filter> filters)
{
    RowsChanged();
    // Taken over unchecked: RowPasses skips a filter whose column does not exist.
    filters_ = std::move(filters);
}

void ListModel::SetFormattings(std::vector<Formatting> formattings)
{
    formattings_ = std::move(formattings);
    Changed();
}

void ListModel::Refresh()
{
    RowsChanged();
    // RowsChanged alone would keep the default order and place just the waiting rows. Dropping it
    // has each data row compared again, in case the callback now answers differently.
    if (compare_)
    {
        defaultValid_ = false;
        defaultOrder_.clear();
        pending_.clear();
    }
}

CellValue ListModel::ValueForFormatting(Row* row, int column)
{
    // Unlike sorting and filtering, formatting works on finished orders and can tell the callback
    // the row's index.
    return ValueOf(row, column, format_, row->rowIndex);
}

// Lays the matching entries over merged, setting by setting, later ones on top: red back with
// white text, then an entry with only a blue back, gives blue with white text. Answers null when
// no entry applied to this cell.
const FormatSettings* ListModel::FormatFor(Row* row, int column, FormatSettings& merged)
{
    bool any = false;
    // A copy: the formatting callback may replace the list's formatting.
    const std::vector<Formatting> formattings = formattings_;
    for (const Formatting& formatting : formattings)
    {
        if (!formatting.enabled || !ValidColumn(formatting.field))
            continue;
        CellValue value = ValueForFormatting(row, formatting.field);
        const bool byNumbers = formatting.type == ROWVANE_VALUES_AS_NUMBER ||
                               (formatting.type == ROWVANE_VALUES_BY_COLUMN && IsNumberColumn(formatting.field));
        for (const FormatRule& rule : formatting.rules)
        {
            const Condition& condition = rule.condition;
            if (condition.compare == ROWVANE_CMP_NONE)
                continue;
            bool passes = false;
            if (condition.type == ROWVANE_CONDITION_VALUE)
                passes = Passes(condition.compare, value, ValueOfCondition(condition), byNumbers);
            else if ((condition.type == ROWVANE_CONDITION_COLUMN_TEXT ||
                      condition.type == ROWVANE_CONDITION_COLUMN_NUMBER) &&
                     ValidColumn(condition.source))
                passes = Passes(condition.compare, value, ValueForFormatting(row, condition.source),
                                condition.type == ROWVANE_CONDITION_COLUMN_NUMBER);
            if (!passes)
                continue;
            // The first condition that holds decides this entry.
            const FormatSettings& s = rule.settings;
            // applyToRow spreads the look over the whole row; otherwise just the cell whose value
            // was tested gets it.
            if (s.applyToRow || column == formatting.field)
            {
                if (s.back != ROWVANE_COLOR_NONE)
                    merged.back = s.back;
                if (s.fore != ROWVANE_COLOR_NONE)
                    merged.fore = s.fore;
                if (s.selBack != ROWVANE_COLOR_NONE)
                    merged.selBack = s.selBack;
                if (s.selFore != ROWVANE_COLOR_NONE)
                    merged.selFore = s.selFore;
                if (s.hasFont)
                {
                    merged.hasFont = true;
                    merged.font = s.font;
                }
                any = true;
            }
            // Reached even when the rule styles another column only, so a later rule of this entry
            // is not tried for this cell.
            break;
        }
    }
    return any ? &merged : nullptr;
}

// -------------------------------------------------- selection, check marks

int ListModel::SelectionRow()
{
    EnsureViews();
    // The current row may have been unselected by ToggleSelected. Then the first selected row in
    // row order answers, not the topmost on screen.
    if (current_ && current_->selected)
        return current_->rowIndex;
    if (selectedCount_ > 0)
        for (Row* row : shown_)
            if (row->selected)
                return row->rowIndex;
    return -1;
}

std::vector<int> ListModel::SelectedRows()
{
    EnsureViews();
    std::vector<int> rows;
    // Walking shown_ gives the row indexes in ascending order, whatever the sort on screen.
    if (selectedCount_ > 0)
        for (Row* row : shown_)
            if (row->selected)
                rows.push_back(row->rowIndex);
    return rows;
}

// Makes row the whole selection, or clears the selection when row is null. The answer tells
// whether the selected rows changed; a move of the current row alone does not count.
bool ListModel::SelectAlone(Row* row)
{
    bool changed = false;
    if (selectedCount_ > 0)
    {
        int seen = 0;
        for (auto& owned : rows_)
        {
            Row* other = owned.get();
            if (!other->selected)
                continue;
            ++seen;
            if (other != row)
            {
                other->selected = false;
                changed = true;
            }
            // The last selected row has been met, so the rest of a long list need not be visited.
            if (seen == selectedCount_)
                break;
        }
    }
    // Reset only now, since the loop above needs the old count to know when to stop.
    selectedCount_ = 0;
    if (row)
    {
        if (!row->selected)
            changed = true;
        row->selected = true;
        selectedCount_ = 1;
    }
    if (current_ != row)
        Changed();
    current_ = row;
    anchor_ = row;
    if (changed)
        Changed();
    return changed;
}

bool ListModel::ToggleSelected(Row* row)
{
    if (!row || row->fixed)
        return false;
    row->selected = !row->selected;
    selectedCount_ += row->selected ? 1 : -1;
    // The row becomes current and anchor even when it was just unselected, so a range selected
    // next starts from it.
    current_ = row;
    anchor_ = row;
    Changed();
    return true;
}

bool ListModel::SelectRange(Row* from, Row* to)
{
    EnsureViews();
    if (!to || to->fixed || to->displayIndex < 0)
        return false;
    // Without a usable start the range is the target row alone.
    if (!from || from->fixed || from->displayIndex < 0)
        from = to;
    // Positions are those on screen, taken in either direction: from 5 to 2 selects rows 2 to 5.
    int a = std::min(from->displayIndex, to->displayIndex);
    int b = std::max(from->displayIndex, to->displayIndex);
    bool changed = false;
    // Counted afresh: the loop visits every shown row, and the build has already unselected the
    // rows that filters hide.
    selectedCount_ = 0;
    for (std::size_t i = 0; i < display_.size(); ++i)
    {
        Row* row = display_[i];
        bool want = !row->fixed && static_cast<int>(i) >= a && static_cast<int>(i) <= b;
        if (row->selected != want)
            changed = true;
        row->selected = want;
        if (want)
            ++selectedCount_;
    }
    current_ = to;
    // The anchor stays at the start, so extending the range again turns on the same row.
    anchor_ = from;
    Changed();
    return changed;
}

bool ListModel::SetChecked(Row* row, bool checked)
{
    // A call that would change nothing is refused, which keeps checkedCount_ from being moved
    // twice for one row.
    if (!row || row->fixed || row->checked == checked)
        return false;
    row->checked = checked;
    checkedCount_ += checked ? 1 : -1;
    Changed();
    return true;
}

void ListModel::SetCheckedKeys(const LONG_PTR* keys, int count)
{
    std::unordered_set<LONG_PTR> wanted;
    for (int i = 0; i < count; ++i)
        wanted.insert(keys[i]);
    checkedCount_ = 0;
    for (auto& owned : rows_)
    {
        Row* row = owned.get();
        // Replaces every mark, on hidden rows too. Rows sharing a wanted datum are all checked,
        // while rows without a datum and fixed rows lose their mark.
        row->checked = !row->fixed && row->hasDatum && wanted.count(row->datum) != 0;
        if (row->checked)
            ++checkedCount_;
    }
    Changed();
}

std::vector<LONG_PTR> ListModel::CheckedKeys() const
{
    std::vector<LONG_PTR> keys;
    if (checkedCount_ > 0)
        for (const auto& owned : rows_)
            if (owned->checked)
                keys.push_back(owned->hasDatum ? owned->datum : 0);
    return keys;
}

// --------------------------------------------------------------- geometry

void ListModel::SetClientSize(int width, int height)
{
    clientWidth_ = std::max(0, width);
    clientHeight_ = std::max(0, height);
    ClampScroll();
    Changed();
}

bool ListModel::SetLineHeights(int rowHeight, int titleHeight)
{
    // Both heights are used as divisors in the geometry below, so neither may drop under 1.
    if (rowHeight < 1 || titleHeight < 1)
        return false;
    rowHeight_ = rowHeight;
    titleHeight_ = titleHeight;
    ClampScroll();
    Changed();
    return true;
}

int ListModel::FixedHeight()
{
    return FixedRowsShown() * titleHeight_;
}

int ListModel::PageRows()
{
    int room = clientHeight_ - FixedHeight();
    // Counts whole rows only: a client height of 105, one fixed row of 20 and rows of 20 leave 85,
    // which gives 4.
    return room > 0 ? room / rowHeight_ : 0;
}

int ListModel::VisibleFirst()
{
    // top_ counts data rows from 0, so the fixed rows are added to make a display index.
    return FixedRowsShown() + top_;
}

int ListModel::VisibleCount()
{
    int room = clientHeight_ - FixedHeight();
    if (room <= 0)
        return 0;
    // Rounds up to take in a row that is partly cut off: 85 pixels with rows of 20 give (85 + 19)
    // / 20 = 5.
    int reach = (room + rowHeight_ - 1) / rowHeight_;
    int left = DataRowCount() - top_;
    return std::max(0, std::min(reach, left));
}

void ListModel::ClampScroll()
{
    // From built orders only (never builds them): a stale top is clamped
    // when they are built.
    if (!viewsDirty_)
    {
        int data = static_cast<int>(shown_.size()) - FixedRowsShown();
        // The last page is the limit: with 10 data rows and 4 to a page, a top of 9 becomes 6. The
        // inner max covers lists shorter than a page, which stay at 0.
        top_ = std::max(0, std::min(top_, std::max(0, data - PageRows())));
    }
    // The horizontal limit depends on column widths and the window, not on the orders, so it is
    // applied even while they are stale.
    xOffset_ = std::max(0, std::min(xOffset_, MaxXOffset()));
}

bool ListModel::SetTopRow(int top)
{
    EnsureViews();
    int maxTop = std::max(0, DataRowCount() - PageRows());
    top = std::max(0, std::min(top, maxTop));
    // False means that the view did not move, either because it was there already or because the
    // limit held it.
    if (top == top_)
        return false;
    top_ = top;
    Changed();
    return true;
}

bool ListModel::ScrollToShow(Row* row)
{
    EnsureViews();
    if (!row || row->dead || row->fixed || row->displayIndex < 0)
        return false;
    int position = row->displayIndex - FixedRowsShown();
    int page = PageRows();
    if (position < top_)
        return SetTopRow(position);
    // The window has no room for one whole row; putting the row at the top shows as much of it as
    // possible.
    if (page == 0)
        return SetTopRow(position);
    // Scrolls just far enough for the row to become the last whole one: position 6 with 4 rows to
    // a page gives top 3, showing 3 to 6.
    if (position >= top_ + page)
        return SetTopRow(position - page + 1);
    return false;
}

int ListModel::ColumnsWidth(int end) const
{
    int width = 0;
    // Each column takes one more pixel for its grid line: widths 50 and 30 make 82. The column end
    // itself is not counted.
    for (int c = 0; c < end && c < ColumnCount(); ++c)
        width += columns_[c].width + 1;
    return width;
}

int ListModel::MaxXOffset() const
{
    return std::max(0, ColumnsWidth(ColumnCount()) - clientWidth_);
}

bool ListModel::SetXOffset(int offset)
{
    offset = std::max(0, std::min(offset, MaxXOffset()));
    if (offset == xOffset_)
        return false;
    xOffset_ = offset;
    Changed();
    return true;
}

int ListModel::ColumnLeft(int column) const
{
    const int left = ColumnsWidth(column);
    // Fixed columns stay put; the others move left by the offset and may get a negative position.
    return column >= fixedColumns_ ? left - xOffset_ : left;
}

int ListModel::FirstScrolledColumn()
{
    int fixedWidth = FixedColumnsWidth();
    // A column counts as soon as part of it shows to the right of the fixed ones. The answer is -1
    // when there is none.
    for (int c = fixedColumns_; c < ColumnCount(); ++c)
        if (ColumnLeft(c) + columns_[c].width > fixedWidth)
            return c;
    return -1;
}

bool ListModel::ItemRect(int displayRow, int column, RECT& rect)
{
    EnsureViews();
    if (displayRow < 0 || displayRow >= static_cast<int>(display_.size()) || !ValidColumn(column))
        return false;
    const int fixed = FixedRowsShown();
    int top;
    int bottom;
    if (displayRow < fixed)
    {
        top = displayRow * titleHeight_;
        bottom = top + titleHeight_;
    }
    else
    {
        const int area = FixedHeight();
        // A row scrolled out of view gives an empty rectangle, not a failure. With 1 fixed row,
        // heights of 20 and top_ at 3, display row 3 lies from 0 to 20; the clipping below brings
        // its top to 20, equal to its bottom.
        top = area + (displayRow - fixed - top_) * rowHeight_;
        bottom = top + rowHeight_;
        top = std::max(top, area);
        bottom = std::min(bottom, clientHeight_);
        if (bottom < top)
            bottom = top;
    }
    int left = ColumnLeft(column);
    int right = left + columns_[column].width;
    // Scrolled columns are clipped sideways in the same way, since they pass under the fixed ones.
    if (column >= fixedColumns_)
    {
        left = std::max(left, FixedColumnsWidth());
        right = std::min(right, clientWidth_);
        if (right < left)
            right = left;
    }
    rect = RECT{left, top, right, bottom};
    return true;
}

int ListModel::RowAtY(int y, RECT* rect)
{
    EnsureViews();
    if (y < 0)
        return -1;
    const int fixed = FixedRowsShown();
    const int area = FixedHeight();
    int displayRow;
    int top;
    int height;
    if (y < area)
    {
        displayRow = y / titleHeight_;
        top = displayRow * titleHeight_;
        height = titleHeight_;
    }
    else
    {
        // With an area of 20, rows of 20, 1 fixed row and top_ at 3, a y of 65 gives position 2
        // and so display row 6, lying from 60 to 80.
        int position = (y - area) / rowHeight_;
        displayRow = fixed + top_ + position;
        top = area + position * rowHeight_;
        height = rowHeight_;
    }
    if (displayRow >= static_cast<int>(display_.size()))
        return -1;
    if (rect)
        *rect = RECT{0, top, clientWidth_, top + height};
    return displayRow;
}

int ListModel::ColumnAtX(int x, RECT* rect)
{
    const int fixedWidth = FixedColumnsWidth();
    for (int c = 0; c < ColumnCount(); ++c)
    {
        int left = ColumnLeft(c);
        int right = left + columns_[c].width + 1; // its grid line included
        // A scrolled column may reach under the fixed ones, which cover it there and take the hit
        // themselves.
        if (c >= fixedColumns_ && x < fixedWidth)
            continue;
        if (x >= left && x < right)
        {
            // A hit on the grid line belongs to the column on its left, but the rectangle given
            // leaves that line out.
            if (rect)
                *rect = RECT{left, 0, left + columns_[c].width, clientHeight_};
            return c;
        }
    }
    return -1;
}

HitTest ListModel::Hit(int x, int y)
{
    HitTest hit;
    // Row and column are found separately, so one may be -1 while the other is valid, as in the
    // empty space below the last row.
    hit.displayRow = RowAtY(y, nullptr);
    hit.column = ColumnAtX(x, nullptr);
    hit.fixedRow = hit.displayRow >= 0 && hit.displayRow < FixedRowsShown();
    return hit;
}

// ----------------------------------------------------------------- search

bool ListModel::Search(bool restart, const std::string& text, bool caseSensitive, bool down, bool first)
{
    EnsureViews();
    // Cells are numbered row by row as displayed: with 3 columns, row 2 column 1 is cell 7. The
    // product is taken in long long because rows times columns may exceed an int.
    const long long columns = ColumnCount();
    const long long cells = static_cast<long long>(display_.size()) * columns;
    if (text.empty() || cells == 0)
        return false;
    const std::string needle = caseSensitive ? text : Upper(text);
    long long from;
    long long to;
    // If the row of the last hit is gone or hidden, there is nothing to go on from, and the search
    // starts over.
    const bool have = !restart && searchHit_ && searchRow_ && searchRow_->displayIndex >= 0;
    const long long at = have ? searchRow_->displayIndex * columns + searchColumn_ : -1;
    if (!have)
    {
        from = down ? 0 : cells - 1;
        to = down ? cells - 1 : 0;
    }
    else if (first)
    {
        // Runs from the cell after the last hit to the end. Callers wrap round with a second call
        // where first is false: with 9 cells and a hit at 7, searching down tries cell 8, then 0
        // to 7.
        from = down ? at + 1 : at - 1;
        to = down ? cells - 1 : 0;
    }
    else
    {
        // Round the other end, back to the last hit itself.
        from = down ? 0 : cells - 1;
        to = at;
    }
    const long long step = down ? 1 : -1;
    // The last hit was in the outermost cell, so nothing is left to search in this direction.
    if ((down && from > to) || (!down && from < to))
        return false;
    // Every callback may change the list: take the rows as they are now,
    // and keep those it deletes readable.
    Hold hold(*this);
    std::vector<Row*> rows = display_;
    for (long long p = from;; p += step)
    {
        Row* row = rows[static_cast<std::size_t>(p / columns)];
        int column = static_cast<int>(p % columns);
        if (!row->dead)
        {
            std::string cell = CellText(row, row->rowIndex, column);
            if (!caseSensitive)
                cell = Upper(cell);
            // The text callback may have deleted the row just now, so it is tested again before it
            // is kept as the hit.
            if (cell.find(needle) != std::string::npos && !row->dead)
            {
                searchRow_ = row;
                searchColumn_ = column;
                searchHit_ = true;
                return true;
            }
        }
        // Tested after the cell was looked at, so the end cell is searched too. A miss leaves the
        // former hit in place.
        if (p == to)
            break;
    }
    return false;
}

bool ListModel::SearchResult(int& row, int& column)
{
    row = -1;
    column = -1;
    if (!searchHit_ || !searchRow_)
        return false;
    // Answers the row index, not the place on screen. It is -1 when the filters have come to hide
    // the row since it was found.
    int index = RowIndexOf(searchRow_);
    if (index < 0)
        return false;
    row = index;
    column = searchColumn_;
    return true;
}

// --------------------------------------------------------------- blinking

bool ListModel::StartBlink(Row* row, COLORREF back, COLORREF fore, int times)
{
    if (!row || row->dead || times <= 0)
        return false;
    row->blinkBack = back;
    row->blinkFore = fore;
    row->blinkOn = true;
    // On now, then off and on again until it has been on times times.
    row->blinkLeft = times * 2 - 1;
    // A row already blinking starts over with the new colours and count. It must stand in the list
    // once, or each tick would turn it twice.
    if (std::find(blinking_.begin(), blinking_.end(), row) == blinking_.end())
        blinking_.push_back(row);
    Changed();
    return true;
}

bool ListModel::BlinkTick()
{
    for (Row* row : blinking_)
    {
        row->blinkOn = !row->blinkOn;
        // A row started with times 3 has 5 turns to go: off, on, off, on, off. It has then been on
        // three times and leaves the list unlit.
        --row->blinkLeft;
    }
    blinking_.erase(std::remove_if(blinking_.begin(), blinking_.end(),
                                   [](Row* r)
                                   {
                                       if (r->blinkLeft > 0)
                                           return false;
                                       r->blinkOn = false;
                                       return true;
                                   }),
                    blinking_.end());
    Changed();
    // False tells the caller that no row needs another tick.
    return !blinking_.empty();
}

} // namespace rowvane::detail
