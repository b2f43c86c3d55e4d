/*
 * Runs the settings grids whose rows tie trading classes and instruments to a value, a quantity, a
 * price deviation or a pair of limits. The shared base frame handles keys, edits, adding,
 * deleting, sorting and duplicate checks. It reaches the records through a view of pointers and a
 * column table looked up by class name, while the four derived frames supply the list, the drawing
 * of rows and the defaults of a new record. An edit goes from the cell through the view into the
 * record, and selected_ ties the instrument box and time edits to the row last shown. A
 * constructor must load its controls, then bind, then set data, then refill, since each step uses
 * what the one before it set up.
 */
#include "frames/classes/ClassInstrumentFrames.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "dialogs/Dialogs.h"
#include "frames/FrameSetHelpers.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "model/InstrumentSets.h"
#include "model/ListOrderings.h"
#include "model/SectionIo.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"
#include "grids/OptionControls.h"

using namespace vcl;

namespace scrivel
{
namespace
{

constexpr char kTab = 9;
// Times here are fractions of a day, so one second is 1/86400.
constexpr double kSecond = 1.0 / 86400.0;
constexpr int kShownRepeats = 10;

// Turns a column spec into table columns whose field number is a TClassInstrumentCell value.
// strGrdClassesSetEditText casts that number back, so a new cell kind needs a name here and a case
// there.
std::vector<TTableColumn> Columns(const char* spec)
{
    using enum TClassInstrumentCell;
    static const std::map<std::string, int> cells = {
        {"classes", int(Classes)},   {"value", int(Value)},         {"currency", int(Currency)},
        {"quantity", int(Quantity)}, {"interval", int(Interval)},   {"deviation", int(Deviation)},
        {"centre", int(Centre)},     {"reject", int(Reject)},       {"limit", int(Limit)},
        {"warning", int(Warning)},   {"valuation", int(Valuation)},
    };
    return ParseColumns(spec, cells);
}

// Classes, then instruments, each joined with ", ", byte order.
int CompareClassesAndInstruments(const TStringList& classesA, const TStringList& instrumentsA,
                                 const TStringList& classesB, const TStringList& instrumentsB)
{
    if (const int order = CompareBytes(JoinedList(classesA, ", "), JoinedList(classesB, ", ")); order != 0)
        return order;
    return CompareBytes(JoinedList(instrumentsA, ", "), JoinedList(instrumentsB, ", "));
}

// Orders records by classes and instruments first, then by start, then by end, so rows for the
// same instruments stand together in time order. Serves the record types that have start and end
// fields.
template <class R>
int CompareWithPeriod(const R* a, const R* b)
{
    if (const int order = CompareClassesAndInstruments(a->classes, a->instruments, b->classes, b->instruments);
        order != 0)
        return order;
    if (const int order = CompareNumbers(a->start, b->start); order != 0)
        return order;
    return CompareNumbers(a->end, b->end);
}

// Compares within a second because a time worked out from hours and minutes may differ from the
// constant in its last bits. A difference of a full second already counts as another time.
bool NearTime(double a, double b)
{
    return std::fabs(a - b) < kSecond;
}

AnsiString JoinedInstruments(const TStringList& instruments)
{
    return JoinedList(instruments, ", ");
}

// The cell's trimmed text as a number: empty gives the not-set value.
bool ReadCellNumber(const AnsiString& text, double notSet, double& value)
{
    if (Trim(text).empty())
    {
        value = notSet;
        return true;
    }
    return ReadNumber(text, value);
}

// Like ReadCellNumber, but for whole numbers. False means the text did not read, and the caller
// then leaves the record's field alone.
bool ReadCellInteger(const AnsiString& text, int notSet, int& value)
{
    if (Trim(text).empty())
    {
        value = notSet;
        return true;
    }
    return ReadInt(Trim(text), value);
}

// Shows a negative number as a blank cell. This pairs with ReadCellInteger when -1 is the not-set
// value: -1 is drawn as blank and blank is read back as -1, while 0 is shown as "0".
AnsiString IntegerOrEmpty(int value)
{
    return value < 0 ? AnsiString() : IntToStr(value);
}

} // namespace

// ------------------------------------------------------------- times

AnsiString TimeText(double time)
{
    const int minutes = static_cast<int>(std::lround(time * 1440.0));
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    return AnsiString(hours < 10 ? "0" : "") + IntToStr(hours) + ":" + (rest < 10 ? "0" : "") + IntToStr(rest);
}

// Reads H:MM or HH:MM as a fraction of a day. Blank gives the default, and anything else that does
// not fit shows a message, puts the focus back in the edit and returns -1. Real times are zero or
// more, so a caller can test for a negative result.
double ReadTimeEdit(TEdit& edit, double defaultTime)
{
    const AnsiString text = Trim(edit.Text());
    if (text.empty())
        return defaultTime;
    const std::size_t colon = text.find(':');
    // Checks for plain digits before std::stoi is called, as stoi throws on text without a number
    // and would accept a sign or leading blanks.
    const auto digits = [](const AnsiString& part)
    {
        for (const char c : part)
            if (c < '0' || c > '9')
                return false;
        return !part.empty();
    };
    // One or two characters must precede the colon and exactly two follow it. "9:30" has its colon
    // at 1 and a size of 4, which is 1 + 3, so it passes; "9:5" has a size of 3 and fails.
    if (colon != AnsiString::npos && colon >= 1 && colon <= 2 && text.size() == colon + 3)
    {
        const AnsiString hours = text.substr(0, colon);
        const AnsiString minutes = text.substr(colon + 1);
        if (digits(hours) && digits(minutes))
        {
            const int h = std::stoi(hours);
            const int m = std::stoi(minutes);
            // The highest time accepted is 23:59, which gives 1439 / 1440; "24:00" is turned down.
            if (h <= 23 && m <= 59)
                return (h * 60 + m) / 1440.0;
        }
    }
    ShowMessage(Text(TextId::ClassInstrumentBadTime));
    if (edit.CanFocus())
        edit.SetFocus();
    return -1;
}

// ------------------------------------------------------------- orders

void SortOrderMaxValues(TOwnedList<TOrderMaxValueItem>& list)
{
    SortRecords(list, [](const TOrderMaxValueItem* a, const TOrderMaxValueItem* b) { return CompareWithPeriod(a, b); });
}

// These records have no period, so the interval decides between rows with the same classes and
// instruments.
void SortClassSecListWithValue(TOwnedList<TClassSecListValueItem>& list)
{
    SortRecords(list,
                [](const TClassSecListValueItem* a, const TClassSecListValueItem* b)
                {
                    if (const int order =
                            CompareClassesAndInstruments(a->classes, a->instruments, b->classes, b->instruments);
                        order != 0)
                        return order;
                    return CompareNumbers(a->interval, b->interval);
                });
}

void SortPriceLimitsByTime(TOwnedList<TPriceLimitByTimeItem>& list)
{
    SortRecords(list,
                [](const TPriceLimitByTimeItem* a, const TPriceLimitByTimeItem* b) { return CompareWithPeriod(a, b); });
}

void SortClassTwoValuesRows(TOwnedList<TClassTwoValuesItem>& list)
{
    SortRecords(list, [](const TClassTwoValuesItem* a, const TClassTwoValuesItem* b)
                { return CompareClassesAndInstruments(a->classes, a->instruments, b->classes, b->instruments); });
}

// ------------------------------------------------------------- views

TClassInstrumentView ViewOf(TOrderMaxValueItem& record)
{
    return {.classes = &record.classes,
            .instruments = &record.instruments,
            .start = &record.start,
            .end = &record.end,
            .value = &record.value,
            .currency = &record.currency};
}

TClassInstrumentView ViewOf(TClassSecListValueItem& record)
{
    return {.classes = &record.classes,
            .instruments = &record.instruments,
            .quantity = &record.quantity,
            .interval = &record.interval};
}

TClassInstrumentView ViewOf(TPriceLimitByTimeItem& record)
{
    return {.classes = &record.classes,
            .instruments = &record.instruments,
            .start = &record.start,
            .end = &record.end,
            .deviation = &record.deviation,
            .centre = &record.centre,
            .reject = &record.reject};
}

// The general names of this record get their meaning here: first is the limit, second the warning
// level and code the valuation.
TClassInstrumentView ViewOf(TClassTwoValuesItem& record)
{
    return {.classes = &record.classes,
            .instruments = &record.instruments,
            .limit = &record.first,
            .warning = &record.second,
            .valuation = &record.code};
}

// Looks up the settings of a frame class: its columns, its use of a period, the delete check
// column and whether it sorts on each move. The table is built from the .def rows on the first
// call and lives until the program ends. A class name without a row makes at() throw
// std::out_of_range.
const TClassInstrumentMember& ClassInstrumentMember(const char* className)
{
    using enum TClassInstrumentMember::TPeriod;
    static const std::map<std::string, TClassInstrumentMember> members = {
#define CLASS_INSTRUMENT_MEMBER(cls, period, deleteCheckCol, resortOnMove, columns)                                    \
    {#cls, {Columns(columns), period, deleteCheckCol, resortOnMove}},
#include "frames/classes/ClassInstrumentMembers.def"
    };
    return members.at(className);
}

// ------------------------------------------------------------- the family

TClassInstrumentFrame::TClassInstrumentFrame(TComponent* owner, const char* className)
    : TGridFrame(owner), member_(ClassInstrumentMember(className))
{
}

// Needs the controls to be loaded already. It sets lastCol_ and periodFlag_ from the class's table
// row, and a derived SetData may then replace them, so Bind has to come before SetData or it would
// undo that choice.
void TClassInstrumentFrame::Bind(TStringGrid* grid)
{
    BindControls(grid, bBtnClassAdd, bBtnClassDel,
                 {TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, member_.deleteCheckCol, ""});
    BindCaption(lblFrameCaption);
    // Columns count from 0, so three columns give a last column of 2.
    lastCol_ = static_cast<int>(member_.columns.size()) - 1;
    rGrpSecType->SetItemIndex(1);
    periodFlag_ = member_.period == TClassInstrumentMember::TPeriod::Always;
}

// The flag alone is not enough: a frame that publishes no time edits has none to fill, so code
// that touches them asks here first.
bool TClassInstrumentFrame::HasPeriod() const
{
    return periodFlag_ && edtFromTime != nullptr && edtToTime != nullptr;
}

// Redraws the whole grid from the list without sorting it. Row 0 holds the titles, so record i
// stands in row i + 1, a rule the rest of the frame counts on.
void TClassInstrumentFrame::Refill()
{
    // Filling cells and moving the cursor can raise the grid's events. Under this guard the select
    // and edit handlers return at once, so redrawn text is not taken for something the person
    // typed.
    WhileSelecting(
        [&]
        {
            Grid()->SetEditorMode(false);
            lists_.Leave(Grid(), keptOwner_, kept_, heldRows_);
            FillGrid();
            // Each row carries the record it shows: what the file gave a
            // record passes in that record's row only.
            for (int i = 0; i < Count(); ++i)
                MarkGridRow(*Grid(), i + 1, Record(i));
        });
    lists_.HoldFrom(Grid(), heldRows_, [this](THeldValues& held) { HoldGridRows(*Grid(), held); });
}

// Finds a record by its address, not its contents, so equal records stay distinct and a record can
// be followed through a sort. The pointer is compared but not dereferenced; one that is not in the
// list gives -1.
int TClassInstrumentFrame::IndexOf(const void* record) const
{
    for (int i = 0; i < Count(); ++i)
        if (Record(i) == record)
            return i;
    return -1;
}

// Runs the select handler by hand. Cursor moves made under WhileSelecting make that handler return
// early, so code that moves the cursor that way calls this to bring the side controls up to date.
// With no handler set, canSelect keeps its value.
void TClassInstrumentFrame::CallSelectCell(int col, int row, bool& canSelect)
{
    TStringGrid& grid = *Grid();
    if (grid.OnSelectCell)
        grid.OnSelectCell(&grid, col, row, canSelect);
}

// Returns the grid row of the record after the sort, or 0 when the record is null or not in the
// list: IndexOf gives -1 then, and -1 + 1 is 0.
int TClassInstrumentFrame::SortAndRefill(const void* record)
{
    SortList();
    Refill();
    return record != nullptr ? IndexOf(record) + 1 : 0;
}

// Sorts the list and keeps the cursor on the same record. A negative row means the grid's current
// one, and a null record means the one standing in that row. If a record in row 3 sorts to the
// top, row comes back as 1 and changed as true; if it stays in place, row is left as it was
// passed.
void TClassInstrumentFrame::ResortTable(const void* record, int& row, bool& changed)
{
    changed = false;
    if (!Bound())
        return;
    TStringGrid& grid = *Grid();
    const int from = row < 0 ? grid.Row() : row;
    // The record has to be picked before the sort, because afterwards the same row may show
    // another one.
    if (record == nullptr && from >= 1 && from <= Count())
        record = Record(from - 1);
    const int col = std::max(grid.Col(), 0);
    const int at = SortAndRefill(record);
    if (at < 1)
        return;
    // The refill may have put the cursor elsewhere: the record keeps it.
    if (grid.Row() != at || grid.Col() != col)
        WhileSelecting([&] { SelectGridCell(grid, col, at); });
    if (at != from)
    {
        changed = true;
        row = at;
    }
}

// Makes the record in this row the selected one and loads the instrument box and time edits from
// it. Any row that shows no record, such as title row 0, clears and disables them instead, which
// is how an empty list is shown.
void TClassInstrumentFrame::ShowRecord(int row)
{
    const bool data = Bound() && row >= 1 && row <= Count() && Grid()->FixedRows() > 0;
    if (!data)
    {
        // With nothing selected, the exit and click handlers of the side controls have no record
        // to write to and return.
        selected_ = nullptr;
        WhileSelecting(
            [&]
            {
                rGrpSecType->SetItemIndex(0);
                memSecurs->SetText("");
            });
        SetControlEnabled(*rGrpSecType, false, true);
        SetControlEnabled(*memSecurs, false, true);
        if (HasPeriod())
        {
            edtFromTime->SetText("");
            edtToTime->SetText("");
            SetControlEnabled(*edtFromTime, false, true);
            SetControlEnabled(*edtToTime, false, true);
        }
        return;
    }
    selected_ = Record(row - 1);
    const TClassInstrumentView view = View(row - 1);
    SetControlEnabled(*rGrpSecType, true, true);
    const AnsiString instruments = JoinedInstruments(*view.instruments);
    // Setting the item index can raise the group's click event, and rGrpSecTypeClick clears the
    // record's instruments. The guard makes it return early, so showing a record does not change
    // it.
    WhileSelecting(
        [&]
        {
            // A list holding just the all-instruments entry is shown as the first choice with a
            // closed memo. Every other list, an empty one included, is shown as the second choice
            // with an open memo.
            if (instruments == kAll)
            {
                rGrpSecType->SetItemIndex(0);
                memSecurs->SetText("");
                SetControlEnabled(*memSecurs, false, true);
            }
            else
            {
                rGrpSecType->SetItemIndex(1);
                SetControlEnabled(*memSecurs, true, true);
                memSecurs->SetText(instruments);
            }
        });
    if (HasPeriod())
    {
        SetControlEnabled(*edtFromTime, true, true);
        SetControlEnabled(*edtToTime, true, true);
        // The outer ends of the period are shown as blank. ReadTimeEdit turns blank back into the
        // same default, so leaving the edit untouched keeps the period as it was.
        edtFromTime->SetText(NearTime(*view.start, kPeriodStart) ? AnsiString() : TimeText(*view.start));
        edtToTime->SetText(NearTime(*view.end, kPeriodEnd) ? AnsiString() : TimeText(*view.end));
    }
}

void TClassInstrumentFrame::strGrdClassesEnter(TObject*)
{
    EnterGrid();
}

void TClassInstrumentFrame::strGrdClassesKeyDown(TObject*, WORD& key, TShiftState shift)
{
    GridKeyDown(key, shift);
}

// Handles Enter and Esc while a cell is being edited, and filters other characters by the kind of
// column. With the editor closed, or outside the rows and columns of data, the key passes
// unchanged.
void TClassInstrumentFrame::strGrdClassesKeyPress(TObject*, char& key)
{
    if (SwallowedByKeyDown(key) || key == kTab)
        return;
    TStringGrid& grid = *Grid();
    const int col = grid.Col();
    const int row = grid.Row();
    if (!grid.EditorMode() || row < 1 || col < 0 || col > lastCol_)
        return;
    // Enter walks through the cells like a form: one column to the right, then from the last
    // column to the first cell of the next row. In the last cell of the last row it just closes
    // the editor. Clearing the key keeps the grid from acting on it too.
    if (key == kEnter)
    {
        key = '\0';
        grid.SetEditorMode(false);
        if (col < lastCol_)
            SelectGridCell(grid, col + 1, row);
        else if (row + 1 < grid.RowCount())
            SelectGridCell(grid, 0, row + 1);
        return;
    }
    const TTableColumn& column = member_.columns[static_cast<std::size_t>(col)];
    if (key == kEscape)
    {
        // An empty first cell means the row has no class yet, so Esc gives up the whole row.
        if (Trim(grid.Cells(0, row)).empty())
        {
            key = '\0';
            // The row goes with its record: a record left behind would come
            // back with an empty class at the next refill and reach the file.
            grid.SetEditorMode(false);
            if (Bound() && row <= Count())
            {
                // RemoveSelected works on selected_, not on the row's record, so the two are made
                // to agree first.
                selected_ = Record(row - 1);
                RemoveSelected(row);
            }
            else
            {
                WhileSelecting([&] { DeleteGridRow(grid, row); });
            }
            return;
        }
        // On a row with its class Esc is the grid's: the cell gets back
        // what it held when the editor opened.
        return;
    }
    // The open editor may hold newer text than the cell, so the filter judges the key against the
    // editor when there is one.
    const AnsiString text = grid.InplaceEditor() != nullptr ? grid.InplaceEditor()->Text() : grid.Cells(col, row);
    key = FilterColumnKey(column, key, text, 0);
}

// Runs before the cursor moves, and clearing canSelect stops the move. Classes that sort on each
// move are checked and sorted here; after that the record of the target row is shown and its combo
// opened if that cell has one.
void TClassInstrumentFrame::strGrdClassesSelectCell(TObject*, int col, int row, bool& canSelect)
{
    if (Selecting)
        return;
    TStringGrid& grid = *Grid();
    if (member_.resortOnMove && canSelect)
    {
        bool passed = true;
        WhileSelecting(
            [&]
            { passed = CheckGridPercentColumn(grid, 1, 1e50, -1e50) && CheckGridPercentColumn(grid, 2, 1e50, -1e50); });
        // A value that fails the check keeps the cursor where it is, and the list is neither
        // sorted nor redrawn.
        if (!passed)
        {
            canSelect = false;
            return;
        }
        if (row >= 1 && row <= Count())
        {
            // No selection of its own here: the move under way must win.
            int at = row;
            WhileSelecting([&] { at = SortAndRefill(Record(row - 1)); });
            // The target record moved in the sort. If row 4 was clicked and its record now stands
            // in row 2, the cursor is put in row 2 here and the grid's own move to row 4 is
            // refused, since that would land on another record. ShowRecord is called directly
            // because the guard silenced the handler for the move to row 2.
            if (at != row)
            {
                WhileSelecting([&] { SelectGridCell(grid, col, at); });
                canSelect = false;
                ShowRecord(at);
                return;
            }
        }
    }
    ShowRecord(row);
    if (row >= 1)
        ShowCellCombo(col, row, false);
}

// Writes a cell's text into its record while the person types. Which field is written depends on
// the column table, not on the column's position. The pointer in the view is used without a test,
// so a class's table may list only cells that its ViewOf fills.
void TClassInstrumentFrame::strGrdClassesSetEditText(TObject*, int col, int row, const AnsiString& value)
{
    // Selecting is set while the program itself fills cells, and those writes must not come back
    // as edits.
    if (Selecting || !Bound() || row < 1 || row > Count() || col < 0 || col > lastCol_)
        return;
    const TClassInstrumentView view = View(row - 1);
    const AnsiString text = Trim(value);
    // Text that does not read as a number is reported and the field keeps its earlier value.
    const auto bad = [&]
    {
        ShowMessage(Text(TextId::InvalidValue) + value);
        if (Grid()->CanFocus())
            Grid()->SetFocus();
    };
    // The member of the view is passed as a pointer, so one piece of code serves every number
    // column, with blank text storing the not-set value.
    const auto number = [&](double* field, double notSet)
    {
        double read = 0;
        if (ReadCellNumber(text, notSet, read))
            *field = read;
        else
            bad();
    };
    const auto integer = [&](int* field, int notSet)
    {
        int read = 0;
        if (ReadCellInteger(text, notSet, read))
            *field = read;
        else
            bad();
    };
    switch (static_cast<TClassInstrumentCell>(member_.columns[static_cast<std::size_t>(col)].field))
    {
    // The cell shows the classes joined with commas, and this splits them at commas again.
    case TClassInstrumentCell::Classes:
        SplitTextToStrings(value, *view.classes, true, ',');
        break;
    case TClassInstrumentCell::Value:
        number(view.value, -1);
        break;
    case TClassInstrumentCell::Deviation:
        number(view.deviation, -1);
        break;
    case TClassInstrumentCell::Limit:
        number(view.limit, -1);
        break;
    case TClassInstrumentCell::Warning:
        number(view.warning, -1);
        break;
    case TClassInstrumentCell::Quantity:
        integer(view.quantity, -1);
        break;
    // A blank interval becomes 1, the value a new record starts with, whereas the other number
    // cells become -1 when blank.
    case TClassInstrumentCell::Interval:
        integer(view.interval, 1);
        break;
    // At most the first 12 characters are kept. The currency comes from the trimmed text, the
    // valuation from the text as typed.
    case TClassInstrumentCell::Currency:
        *view.currency = text.substr(0, 12);
        break;
    case TClassInstrumentCell::Valuation:
        *view.valuation = value.substr(0, 12);
        break;
    // These two cells hold captions of combo items, so their text is not parsed here; returning
    // also skips MarkChanged.
    case TClassInstrumentCell::Centre:
    case TClassInstrumentCell::Reject:
        // Written when the combo over the cell is left.
        return;
    }
    MarkChanged();
}

// Switches the selected record between all instruments and a list of its own. The first choice
// stores the single entry kAll; the second starts with an empty list, which memSecursExit fills
// once the memo is left.
void TClassInstrumentFrame::rGrpSecTypeClick(TObject*)
{
    if (Selecting || selected_ == nullptr)
        return;
    const int index = IndexOf(selected_);
    if (index < 0)
        return;
    TStringList& instruments = *View(index).instruments;
    memSecurs->SetText("");
    if (rGrpSecType->ItemIndex() == 1)
    {
        SetControlEnabled(*memSecurs, true, true);
        instruments.Clear();
    }
    else
    {
        SetControlEnabled(*memSecurs, false, true);
        instruments.Clear();
        instruments.Add(kAll);
    }
    MarkChanged();
}

void TClassInstrumentFrame::memSecursExit(TObject*)
{
    // With the first choice active the memo is empty, and reading it would wipe the kAll entry
    // from the record.
    if (selected_ == nullptr || rGrpSecType->ItemIndex() != 1)
        return;
    const int index = IndexOf(selected_);
    if (index < 0)
        return;
    SplitTextToStrings(memSecurs->Text(), *View(index).instruments, true, ',');
    MarkChanged();
}

// Serves both time edits: the member pointer says whether start or end of the view is written. A
// blank edit stores the default.
void TClassInstrumentFrame::StoreTimeEdit(TEdit* edit, double defaultTime, TDateTime* TClassInstrumentView::*field)
{
    const int index = IndexOf(selected_);
    if (selected_ == nullptr || index < 0 || edit == nullptr)
        return;
    const double time = ReadTimeEdit(*edit, defaultTime);
    // A negative time means ReadTimeEdit has already shown its message, so the record keeps its
    // old time and is not marked as changed.
    if (time < 0)
        return;
    *(View(index).*field) = time;
    MarkChanged();
}

void TClassInstrumentFrame::edtFromTimeExit(TObject*)
{
    StoreTimeEdit(edtFromTime, kPeriodStart, &TClassInstrumentView::start);
}

void TClassInstrumentFrame::edtToTimeExit(TObject*)
{
    StoreTimeEdit(edtToTime, kPeriodEnd, &TClassInstrumentView::end);
}

bool TClassInstrumentFrame::RunAddChecks()
{
    return CheckTableColumns(*Grid(), member_.columns);
}

// Adds a record, brings its row into place and opens the editor in its first cell. The checks on
// the existing rows come first, so nothing is added while one of them fails.
void TClassInstrumentFrame::bBtnClassAddClick(TObject*)
{
    if (!Bound() || ReadOnly)
        return;
    if (!PassesSelecting([&] { return RunAddChecks(); }))
        return;
    TStringGrid& grid = *Grid();
    const int index = AddNew();
    selected_ = Record(index);
    MarkChanged();
    int row = index + 1;
    // The sort may put the new record anywhere, so its row is looked up again afterwards. In the
    // other classes the list is left unsorted for now and the record keeps the row of its index;
    // FrameExit sorts those later.
    if (member_.resortOnMove)
    {
        bool changed = false;
        ResortTable(selected_, row, changed);
        row = std::max(IndexOf(selected_) + 1, 1);
    }
    else
    {
        Refill();
    }
    if (grid.CanFocus())
        grid.SetFocus();
    // The move to the new row is made under the guard below, so the select handler is called by
    // hand first. If it refuses, the cursor stays and no editor is opened.
    bool canSelect = true;
    CallSelectCell(0, row, canSelect);
    if (!canSelect)
        return;
    WhileSelecting(
        [&]
        {
            SelectGridCell(grid, 0, row);
            SetGridOption(grid, goEditing, true);
            grid.SetEditorMode(true);
        });
}

// Removes the selected record and selects a neighbour. The row is needed just to choose that
// neighbour; the record itself is found through selected_.
void TClassInstrumentFrame::RemoveSelected(int row)
{
    const int index = IndexOf(selected_);
    if (index < 0)
        return;
    TStringGrid& grid = *Grid();
    const int col = std::max(grid.Col(), 0);
    // What the record held goes with it: a record added where it stood in
    // memory holds nothing.
    heldRows_.Forget(selected_);
    RemoveAt(index);
    // The old pointer must not outlive the record, and it is cleared before anything redraws the
    // grid.
    selected_ = nullptr;
    MarkChanged();
    // The record that moved up into the gap is taken, or the new last one. Removing row 2 of 3
    // leaves two records and selects row 2; removing row 3 of 3 also selects row 2; removing the
    // single row gives 0 and selects nothing.
    const int next = std::min(row, Count());
    if (next >= 1)
        selected_ = Record(next - 1);
    if (member_.resortOnMove)
    {
        int at = next;
        bool changed = false;
        ResortTable(selected_, at, changed);
    }
    else
    {
        Refill();
    }
    // Sorting may have moved the neighbour, so its row is looked up again. Row 0, for an empty
    // list, makes the select handler clear and disable the side controls.
    const int shown = selected_ != nullptr ? IndexOf(selected_) + 1 : 0;
    WhileSelecting([&] { SelectGridCell(grid, col, shown); });
    bool canSelect = true;
    CallSelectCell(col, shown, canSelect);
}

// Deletes only after a yes from the person. The editor is closed before the record goes, so it
// does not stay open over a row that is about to change.
void TClassInstrumentFrame::bBtnClassDelClick(TObject*)
{
    TStringGrid& grid = *Grid();
    const int row = grid.Row();
    if (!Bound() || ReadOnly || selected_ == nullptr || row < 1 || row > Count() || grid.FixedRows() == 0)
        return;
    if (ConfirmYesNo(Text(TextId::FramesDeleteItem)) != IDYES)
        return;
    grid.SetEditorMode(false);
    RemoveSelected(row);
}

// Spreads each record into all its pairs of class and instrument and reports pairs that occur more
// than once. A record with classes A and B and instrument X gives "A, X" and "B, X", so a later
// record with B and X repeats "B, X". The comparison is by text: kAll matches only another kAll,
// not a single instrument. Returns true when nothing repeats.
bool TClassInstrumentFrame::CheckDuplicateCombinations(bool allForEmpty, const AnsiString& message)
{
    const bool period = HasPeriod();
    std::set<AnsiString> seen;
    std::set<AnsiString> collected;
    std::vector<AnsiString> repeats;
    int firstRow = -1;
    for (int i = 0; i < Count(); ++i)
    {
        const TClassInstrumentView view = View(i);
        TStringList instruments;
        instruments.Assign(*view.instruments);
        // Works on a copy, so the entry added for the comparison does not reach the record.
        // Without allForEmpty, a record with no instruments gives no pairs and cannot repeat
        // anything.
        if (instruments.Count() == 0 && allForEmpty)
            instruments.Add(kAll);
        // With a period, the times become part of the key: "B, X, 10:00-12:00" and "B, X,
        // 11:00-13:00" differ, although they overlap. Times are compared as shown, to the minute.
        AnsiString suffix;
        if (period && view.start != nullptr && view.end != nullptr)
            suffix = ", " + TimeText(*view.start) + "-" + TimeText(*view.end);
        for (int c = 0; c < view.classes->Count(); ++c)
            for (int s = 0; s < instruments.Count(); ++s)
            {
                const AnsiString text = view.classes->Strings(c) + ", " + instruments.Strings(s) + suffix;
                if (seen.insert(text).second)
                    continue;
                // Remembers the row of the first repeat, not the row it repeats; the message later
                // points there.
                if (firstRow < 0)
                    firstRow = i + 1;
                // The second set lists a pair once, however often it occurs, while the vector
                // keeps the order in which repeats were found.
                if (collected.insert(text).second)
                    repeats.push_back(text);
            }
    }
    if (repeats.empty())
        return true;
    AnsiString text = message;
    // Twelve repeats give ten lines and a closing "..."; exactly ten give ten lines without it.
    for (std::size_t i = 0; i < repeats.size() && i < kShownRepeats; ++i)
        text += "\r" + repeats[i];
    if (repeats.size() > kShownRepeats)
        text += "\r...";
    ReportAtCell(text, 0, firstRow);
    return false;
}

// The exit check for the classes that sort on each move. The first two columns must be filled, and
// no pair of class and instrument may occur twice, with an empty instrument list counted as kAll.
// No sort is needed here.
bool TClassInstrumentFrame::ExitTwoValues()
{
    TStringGrid& grid = *Grid();
    const TKeptRows kept(grid, heldRows_);
    for (const int col : {0, 1})
        if (!CheckGridNotEmptyColumn(grid, col))
            return false;
    std::set<AnsiString> seen;
    // A set keeps each repeated pair once and in sorted order, so the message does not depend on
    // the order of the rows.
    std::set<AnsiString> pairs;
    int firstRow = -1;
    for (int i = 0; i < Count(); ++i)
    {
        const TClassInstrumentView view = View(i);
        TStringList classes;
        TStringList instruments;
        SplitToStringList(classes, view.classes->CommaText(), ",", true);
        SplitToStringList(instruments, view.instruments->CommaText(), ",", true);
        if (instruments.Count() == 0)
            instruments.Add(kAll);
        for (int c = 0; c < classes.Count(); ++c)
            for (int s = 0; s < instruments.Count(); ++s)
            {
                if (seen.insert(classes.Strings(c) + ";" + instruments.Strings(s)).second)
                    continue;
                if (firstRow < 0)
                    firstRow = i + 1;
                pairs.insert("\"" + classes.Strings(c) + "," + instruments.Strings(s) + "\"");
            }
    }
    if (pairs.empty())
        return true;
    AnsiString text = Text(TextId::ClassInstrumentRepeated);
    bool first = true;
    for (const AnsiString& pair : pairs)
    {
        text += (first ? "" : ",") + pair;
        first = false;
    }
    ReportAtCell(text, 0, firstRow);
    return false;
}

// Checks the grid when the focus leaves the frame and, for classes that do not sort on each move,
// sorts it at last. The sort comes after the checks, so a reported row keeps its place while the
// person corrects it.
void TClassInstrumentFrame::FrameExit(TObject*)
{
    if (!Bound() || Count() == 0)
        return;
    if (member_.resortOnMove)
    {
        ExitTwoValues();
        return;
    }
    const TKeptRows kept(*Grid(), heldRows_);
    if (!CheckGridNotEmptyColumn(*Grid(), 0))
        return;
    const bool period = HasPeriod();
    if (!CheckDuplicateCombinations(
            true, Text(period ? TextId::ClassInstrumentPeriodRepeated : TextId::ClassInstrumentRepeated)))
        return;
    TStringGrid& grid = *Grid();
    const int col = std::max(grid.Col(), 0);
    int row = grid.Row();
    bool changed = false;
    // With a null record, ResortTable follows whatever record stands in the current row, so the
    // cursor stays on it even when the sort moves it.
    WhileSelecting([&] { ResortTable(nullptr, row, changed); });
    if (changed)
        WhileSelecting([&] { SelectGridCell(grid, col, row); });
}

// What the family's classes publish alike: the class grid (named by the
// class) with its buttons and instrument choice, the period edits of the
// classes that have them, and their handlers.
#define CLASS_INSTRUMENT_FIELDS(grid)                                                                                  \
    VCL_FIELD(lblFrameCaption)                                                                                         \
    VCL_FIELD(grid)                                                                                                    \
    VCL_FIELD(bBtnClassAdd)                                                                                            \
    VCL_FIELD(bBtnClassDel)                                                                                            \
    VCL_FIELD(rGrpSecType)                                                                                             \
    VCL_FIELD(memSecurs)
// Only frames whose records have a start and an end use this group. Code in the base frame reaches
// the edits through HasPeriod, so a frame can leave the group out.
#define PERIOD_FIELDS                                                                                                  \
    VCL_FIELD(lblFromTimeCaption)                                                                                      \
    VCL_FIELD(edtFromTime)                                                                                             \
    VCL_FIELD(lblToTimeCaption)                                                                                        \
    VCL_FIELD(edtToTime)
// Pastes the event names onto the grid's name: strGrdClasses gives strGrdClassesEnter, strClasses
// gives strClassesEnter. A frame that names its grid differently needs methods with matching
// names.
#define CLASS_INSTRUMENT_GRID_HANDLERS(grid)                                                                           \
    VCL_HANDLER(grid##Enter)                                                                                           \
    VCL_HANDLER(grid##KeyDown)                                                                                         \
    VCL_HANDLER(grid##KeyPress)                                                                                        \
    VCL_HANDLER(grid##SelectCell)                                                                                      \
    VCL_HANDLER(grid##SetEditText)
#define CLASS_INSTRUMENT_HANDLERS                                                                                      \
    VCL_HANDLER(bBtnClassAddClick)                                                                                     \
    VCL_HANDLER(bBtnClassDelClick)                                                                                     \
    VCL_HANDLER(rGrpSecTypeClick)                                                                                      \
    VCL_HANDLER(memSecursExit)
#define PERIOD_HANDLERS                                                                                                \
    VCL_HANDLER(edtFromTimeExit)                                                                                       \
    VCL_HANDLER(edtToTimeExit)

// --------------------------------------------------------- order values

VCL_PUBLISH_BEGIN(TfrmOrderMaxValue)
CLASS_INSTRUMENT_FIELDS(strGrdClasses)
PERIOD_FIELDS
VCL_HANDLER_LIST
CLASS_INSTRUMENT_GRID_HANDLERS(strGrdClasses)
CLASS_INSTRUMENT_HANDLERS
PERIOD_HANDLERS
VCL_HANDLER(FrameExit)
VCL_PUBLISH_END()

#define FRAME_CLASS TfrmOrderMaxValue
#define FRAME_ROWS "frames/restrictions/OrderMaxValue.def"
#define FRAME_OWN_TABLE
#include "frames/FrameOutline.h"

TfrmOrderMaxValue::TfrmOrderMaxValue(TComponent* owner) : TClassInstrumentFrameOf(owner, "TfrmOrderMaxValue")
{
    // Loading comes first because Bind and SetData use the controls at once. The frame starts
    // without a list, so the refill draws the empty grid and ShowRecord(0) disables the side
    // controls.
    LoadRows(this);
    Bind(strGrdClasses);
    SetData(nullptr, nullptr, false);
    Refill();
    ShowRecord(0);
}

// Here the caller decides whether the period is used, overriding what Bind took from the class
// table. Hiding the edits leaves the start and end in the records as they are.
void TfrmOrderMaxValue::SetData(const TRecordLife* owner, TOwnedList<TOrderMaxValueItem>* list, bool period)
{
    KeepList(owner, list);
    periodFlag_ = period;
    for (TControl* control : {static_cast<TControl*>(lblFromTimeCaption), static_cast<TControl*>(edtFromTime),
                              static_cast<TControl*>(lblToTimeCaption), static_cast<TControl*>(edtToTime)})
        control->SetVisible(period);
}

void TfrmOrderMaxValue::FillGrid()
{
    TStringGrid& grid = *strGrdClasses;
    const int count = Count();
    PrepareGridRows(grid, count);
    grid.SetFixedCols(0);
    SetGridTitles(grid, {Text(TextId::TitleClasses), Text(TextId::TitleVolume), Text(TextId::TitleCurrency)});
    // An empty list still gets a title row, with a notice in place of the first title.
    if (count == 0)
    {
        SetGridTitles(grid, {Text(TextId::NoClasses), "", ""});
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const TOrderMaxValueItem& r = *(*list_)[static_cast<std::size_t>(i)];
        grid.SetCells(0, i + 1, JoinedList(r.classes, ","));
        grid.SetCells(1, i + 1, FloatToStrOrEmpty(r.value));
        grid.SetCells(2, i + 1, AnsiString(r.currency));
    }
}

// A new record covers all instruments over the whole default period, so both time edits start out
// blank.
void TfrmOrderMaxValue::InitNew(TOrderMaxValueItem& record)
{
    record.instruments.Add(kAll);
    record.start = kPeriodStart;
    record.end = kPeriodEnd;
    record.value = 0;
}

// ------------------------------------------------------ quantity limits

VCL_PUBLISH_BEGIN(TfrmClassSecListWithValue)
CLASS_INSTRUMENT_FIELDS(strGrdClasses)
VCL_HANDLER_LIST
CLASS_INSTRUMENT_GRID_HANDLERS(strGrdClasses)
CLASS_INSTRUMENT_HANDLERS
VCL_HANDLER(FrameExit)
VCL_PUBLISH_END()

#define FRAME_CLASS TfrmClassSecListWithValue
#define FRAME_ROWS "frames/classes/ClassSecListWithValue.def"
#define FRAME_OWN_TABLE
#include "frames/FrameOutline.h"

TfrmClassSecListWithValue::TfrmClassSecListWithValue(TComponent* owner)
    : TClassInstrumentFrameOf(owner, "TfrmClassSecListWithValue")
{
    LoadRows(this);
    Bind(strGrdClasses);
    SetData(nullptr, nullptr, false);
    Refill();
    ShowRecord(0);
}

// Shows the interval column or leaves it out. lastCol_ has to follow the column count: Enter wraps
// to the next row after it, and edits in columns beyond it are ignored.
void TfrmClassSecListWithValue::SetData(const TRecordLife* owner, TOwnedList<TClassSecListValueItem>* list,
                                        bool interval)
{
    KeepList(owner, list);
    WhileSelecting([&] { strGrdClasses->SetColCount(interval ? 3 : 2); });
    lastCol_ = interval ? 2 : 1;
}

void TfrmClassSecListWithValue::FillGrid()
{
    TStringGrid& grid = *strGrdClasses;
    const int count = Count();
    PrepareGridRows(grid, count);
    grid.SetFixedCols(0);
    SetGridTitles(grid, {Text(TextId::TitleClasses), Text(TextId::TitleQuantity), Text(TextId::TitleInterval)});
    if (count == 0)
    {
        SetGridTitles(grid, {Text(TextId::NoClasses), "", ""});
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const TClassSecListValueItem& r = *(*list_)[static_cast<std::size_t>(i)];
        grid.SetCells(0, i + 1, JoinedList(r.classes, ","));
        grid.SetCells(1, i + 1, IntegerOrEmpty(r.quantity));
        // The interval is written only when its column exists; with two columns the record still
        // keeps its value.
        if (grid.ColCount() > 2)
            grid.SetCells(2, i + 1, IntToStr(r.interval));
    }
}

void TfrmClassSecListWithValue::InitNew(TClassSecListValueItem& record)
{
    record.instruments.Add(kAll);
    record.interval = 1;
    record.quantity = 0;
}

// ------------------------------------------------------ prices by time

VCL_PUBLISH_BEGIN(TfrmPriceLimitByTime)
CLASS_INSTRUMENT_FIELDS(strGrdClasses)
PERIOD_FIELDS
VCL_FIELD(cBoxPlbtMiddle)
VCL_FIELD(cBoxPlbtReject)
VCL_HANDLER_LIST
CLASS_INSTRUMENT_GRID_HANDLERS(strGrdClasses)
VCL_HANDLER(strGrdClassesClick)
CLASS_INSTRUMENT_HANDLERS
PERIOD_HANDLERS
VCL_HANDLER(cBoxPriceTypeChange)
VCL_HANDLER(FrameExit)
VCL_PUBLISH_END()

#define FRAME_CLASS TfrmPriceLimitByTime
#define FRAME_ROWS "frames/restrictions/PriceLimitByTime.def"
#define FRAME_OWN_TABLE
#include "frames/FrameOutline.h"

TfrmPriceLimitByTime::TfrmPriceLimitByTime(TComponent* owner) : TClassInstrumentFrameOf(owner, "TfrmPriceLimitByTime")
{
    LoadRows(this);
    Bind(strGrdClasses);
    ComboShown = false;
    cBoxPlbtMiddle->SetTag(0);
    // The items have to be in place before ShowCellCombo selects one of them by index.
    FillPriceTypeCombo(*cBoxPlbtMiddle);
    SetData(nullptr, nullptr);
    Refill();
    ShowRecord(0);
}

void TfrmPriceLimitByTime::SetData(const TRecordLife* owner, TOwnedList<TPriceLimitByTimeItem>* list)
{
    KeepList(owner, list);
}

void TfrmPriceLimitByTime::FillGrid()
{
    TStringGrid& grid = *strGrdClasses;
    const int count = Count();
    PrepareGridRows(grid, count);
    grid.SetFixedCols(0);
    SetGridTitles(grid, {Text(TextId::TitleClasses), Text(TextId::TitleDeviation), Text(TextId::TitlePriceCenter),
                         Text(TextId::TitleRejectOrder)});
    if (count == 0)
    {
        SetGridTitles(grid, {Text(TextId::NoClasses), "", "", ""});
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const TPriceLimitByTimeItem& r = *(*list_)[static_cast<std::size_t>(i)];
        grid.SetCells(0, i + 1, JoinedList(r.classes, ","));
        grid.SetCells(1, i + 1, FloatToStrOrEmpty(r.deviation));
        grid.SetCells(2, i + 1, MiddlePriceTypeCaption(r.centre));
        // The caption comes from the combo's own items, so cell and combo show the same words.
        // Item 0 stands for false and item 1 for true, the same order cBoxPriceTypeChange reads
        // back.
        grid.SetCells(3, i + 1, cBoxPlbtReject->Items().Strings(r.reject ? 1 : 0));
    }
}

// The deviation starts as -1, the same not-set value that clearing the cell stores.
void TfrmPriceLimitByTime::InitNew(TPriceLimitByTimeItem& record)
{
    record.instruments.Add(kAll);
    record.start = kPeriodStart;
    record.end = kPeriodEnd;
    record.deviation = -1;
    record.centre = MiddlePriceTypeOfText("LAST");
    record.reject = false;
}

// Lays a combo over the centre or reject cell, since these are chosen and not typed. Does nothing
// in other columns, outside the data rows, while a combo is already open or when the grid lacks
// the focus. Returns true if a combo was opened.
bool TfrmPriceLimitByTime::ShowCellCombo(int col, int row, bool)
{
    if ((col != 2 && col != 3) || row < 1 || row > Count() || ComboShown || !GridHasFocus())
        return false;
    TComboBox& combo = col == 2 ? *cBoxPlbtMiddle : *cBoxPlbtReject;
    const TPriceLimitByTimeItem& r = *(*list_)[static_cast<std::size_t>(row - 1)];
    strGrdClasses->SetEditorMode(false);
    // The centre combo is shifted by one against the stored number: centre -1 selects item 0 and
    // centre 0 selects item 1. cBoxPriceTypeChange subtracts the one again.
    ShowComboOverCell(combo, col, row, col == 2 ? r.centre + 1 : (r.reject ? 1 : 0));
    return true;
}

void TfrmPriceLimitByTime::strGrdClassesClick(TObject*)
{
    ShowCellCombo(strGrdClasses->Col(), strGrdClasses->Row(), true);
}

// Serves both combos and tells them apart by the sender, which gives the column; the row is the
// grid's current one. The combo is hidden at the end whether or not a choice was stored.
void TfrmPriceLimitByTime::cBoxPriceTypeChange(TObject* sender)
{
    auto* combo = dynamic_cast<TComboBox*>(sender);
    if (combo == nullptr)
        return;
    TStringGrid& grid = *strGrdClasses;
    const int row = grid.Row();
    const int col = combo == cBoxPlbtMiddle ? 2 : 3;
    const int index = combo->ItemIndex();
    // Only an item the person chose is written: a centre the file gave that
    // no item shows stays as read. The focus stays where it went.
    if (ComboShown && ComboItemChosen(*combo) && row >= 1 && row <= Count())
    {
        grid.SetCells(col, row, combo->Text());
        SetCellInteger(grid, col, row, index);
        TPriceLimitByTimeItem& r = *(*list_)[static_cast<std::size_t>(row - 1)];
        if (col == 2)
            r.centre = index - 1;
        else
            r.reject = index == 1;
        MarkChanged();
    }
    HideCombo(*combo);
}

// ------------------------------------------------- volumes by turnover

VCL_PUBLISH_BEGIN(TfrmTableClassTwoValuesAndClass)
CLASS_INSTRUMENT_FIELDS(strClasses)
VCL_HANDLER_LIST
CLASS_INSTRUMENT_GRID_HANDLERS(strClasses)
CLASS_INSTRUMENT_HANDLERS
VCL_HANDLER(FrameExit)
VCL_PUBLISH_END()

#define FRAME_CLASS TfrmTableClassTwoValuesAndClass
#define FRAME_ROWS "frames/classes/TableClassTwoValuesAndClass.def"
#define FRAME_OWN_TABLE
#include "frames/FrameOutline.h"

TfrmTableClassTwoValuesAndClass::TfrmTableClassTwoValuesAndClass(TComponent* owner)
    : TClassInstrumentFrameOf(owner, "TfrmTableClassTwoValuesAndClass")
{
    LoadRows(this);
    Bind(strClasses);
    SetData(nullptr, nullptr);
    Refill();
    ShowRecord(0);
}

void TfrmTableClassTwoValuesAndClass::SetData(const TRecordLife* owner, TOwnedList<TClassTwoValuesItem>* list)
{
    KeepList(owner, list);
}

// Leaves the drawing to a shared helper. Refill marks row i + 1 with record i afterwards, so the
// helper has to draw the list in its own order, one row per record.
void TfrmTableClassTwoValuesAndClass::FillGrid()
{
    TClassGridFrame view{strClasses, ""};
    FillClassTwoValuesFrame(view, list_);
}

// Both numbers start as -1, which is also what a blank limit or warning cell stores.
void TfrmTableClassTwoValuesAndClass::InitNew(TClassTwoValuesItem& record)
{
    record.instruments.Add(kAll);
    record.first = -1;
    record.second = -1;
    record.code = "";
}

// ------------------------------------------------------- the placements

const std::vector<TClassInstrumentBinding>& ClassInstrumentBindings()
{
    using enum TClassInstrumentScope;
    static const std::vector<TClassInstrumentBinding> rows = {
#define CLASS_INSTRUMENT_BINDING(name, scope, flag) {#name, scope, flag},
#include "frames/classes/ClassInstrumentBindings.def"
    };
    return rows;
}

// Returns the first row with this name, or nullptr if there is none. The rows sit in a constant
// static vector, so the pointer stays good until the program ends and must not be deleted.
const TClassInstrumentBinding* FindClassInstrumentBinding(const AnsiString& name)
{
    for (const TClassInstrumentBinding& row : ClassInstrumentBindings())
        if (name == row.name)
            return &row;
    return nullptr;
}

// Ties each class name to its C++ type. The same name is passed by the constructor to
// ClassInstrumentMember, so a new frame class needs a line here and a row in
// ClassInstrumentMembers.def.
void RegisterClassInstrumentFrameClasses()
{
    RegisterComponentClass<TfrmOrderMaxValue>("TfrmOrderMaxValue");
    RegisterComponentClass<TfrmClassSecListWithValue>("TfrmClassSecListWithValue");
    RegisterComponentClass<TfrmPriceLimitByTime>("TfrmPriceLimitByTime");
    RegisterComponentClass<TfrmTableClassTwoValuesAndClass>("TfrmTableClassTwoValuesAndClass");
}

} // namespace scrivel
