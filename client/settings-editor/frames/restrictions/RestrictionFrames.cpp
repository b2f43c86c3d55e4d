/*
 * Lets a user edit restriction records in a grid whose edits go straight into the records.
 * SetDataAndRefill binds a list, Refill draws it through CellText, and HoldRecords notes what was
 * read so that the checks can excuse it later. Edits come back through
 * strGrdRestrictionsSetEditText, which normalises and stores them; the checks run afterwards, on
 * leaving a cell, on adding and on leaving the frame. Grid row n shows record n - 1, so code that
 * sorts, adds or removes records has to refill the grid before it uses row numbers again.
 */
#include "frames/restrictions/RestrictionFrames.h"

#include <map>
#include <set>
#include <string>

#include "dialogs/Dialogs.h"
#include "frames/FrameSetHelpers.h"
#include "text/TextUtils.h"
#include "host/HostServices.h"
#include "grids/GridEditing.h"
#include "grids/GridUtils.h"
#include "text/KeyChars.h"
#include "text/DealerEditorDefs.h"
#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Longest code in characters: the key filter stops typing here, and a stored counterparty is cut
// to it.
constexpr int kCodeLength = 12;

// Reads a comma list of two-letter kinds in the order written: "CU,CL" gives Currency, then
// Classes. An empty string gives no fields. A kind that is not in the map, or one with a space
// beside it, makes at() throw.
std::vector<TRestrictionField> Fields(const char* list)
{
    static const std::map<std::string, TRestrictionField> kinds = {
        {"CP", TRestrictionField::Counterparty}, {"SC", TRestrictionField::SettleCurrency},
        {"FC", TRestrictionField::FaceCurrency}, {"CU", TRestrictionField::Currency},
        {"CL", TRestrictionField::Classes},      {"TR", TRestrictionField::Term},
        {"SD", TRestrictionField::Side},         {"VL", TRestrictionField::Value},
    };
    std::vector<TRestrictionField> fields;
    const std::string text = list;
    for (std::size_t start = 0; start < text.size();)
    {
        std::size_t comma = text.find(',', start);
        // The last item has no comma after it; taking the end of the text puts start past the size
        // and ends the loop.
        if (comma == std::string::npos)
            comma = text.size();
        fields.push_back(kinds.at(text.substr(start, comma - start)));
        start = comma + 1;
    }
    return fields;
}

// The table is built on the first call and lives as long as the program. The key is the class name
// as spelled in the .def row, so the string a frame's constructor passes has to match it exactly,
// or at() throws.
const TRestrictionClass& ClassTable(const char* className)
{
    static const std::map<std::string, TRestrictionClass> tables = {
#define RESTRICTION_CLASS(cls, caption, columns, sort, sameKey, message, deleteColumns)                                \
    {#cls, {TextId::caption, Fields(columns), Fields(sort), Fields(sameKey), Fields(message), deleteColumns}},
#include "frames/restrictions/RestrictionClasses.def"
    };
    return tables.at(className);
}

TextId TitleOf(TRestrictionField field)
{
    switch (field)
    {
    case TRestrictionField::Counterparty:
        return TextId::FrameSetCounterparty;
    case TRestrictionField::SettleCurrency:
    case TRestrictionField::Currency:
        return TextId::FrameSetSettlementCurrency;
    case TRestrictionField::FaceCurrency:
        return TextId::FrameSetFaceValueCurrency;
    case TRestrictionField::Classes:
        return TextId::FrameSetClass;
    case TRestrictionField::Term:
        return TextId::FrameSetMaxRepoTerm;
    case TRestrictionField::Side:
        return TextId::FrameSetSide;
    case TRestrictionField::Value:
        return TextId::FrameSetMaxValue;
    }
    return TextId::FrameSetClass;
}

// Answers null for Classes, Term and Side, which are not plain strings, and for a field the record
// lacks. Callers dereference the result, so they have to branch on those kinds first.
AnsiString* CodeField(const TRestrictionView& view, TRestrictionField field)
{
    switch (field)
    {
    case TRestrictionField::Counterparty:
        return view.counterparty;
    case TRestrictionField::SettleCurrency:
        return view.settleCurrency;
    case TRestrictionField::FaceCurrency:
        return view.faceCurrency;
    case TRestrictionField::Currency:
        return view.currency;
    case TRestrictionField::Value:
        return view.value;
    default:
        return nullptr;
    }
}

// A list holding just "<ALL>" shows as a blank cell, and a blank cell is stored as "<ALL>" again
// on editing. "A" and "C" show as "A, C"; "<ALL>" beside another class is shown in full.
AnsiString ClassesCell(const TStringList& classes)
{
    if (classes.Count() == 1 && classes.Strings(0) == kAll)
        return {};
    return JoinStringsWith(classes, ", ");
}

// The combo's item text of a side ("not set", buy, sell); a stored code
// without an item shows its number.
AnsiString SideText(int code)
{
    // The order has to match the item numbers of SideCodeToItem: code 0 is item 1, so it shows as
    // buy. Code 7 has no item and shows as "7".
    static const TextId items[] = {TextId::FrameSetSideNotSet, TextId::FrameSetSideBuy, TextId::FrameSetSideSell};
    const int item = SideCodeToItem(code);
    return item < 0 ? IntToStr(code) : Text(items[item]);
}

// Angle brackets can be typed in a counterparty for the sake of the "<ALL>" marker;
// CheckRestriction uses this to refuse them in other new text.
bool HasAngle(const AnsiString& text)
{
    return text.find('<') != AnsiString::npos || text.find('>') != AnsiString::npos;
}

// The first class of a that b's list holds, case ignored; empty when none.
AnsiString SharedClass(const TStringList& a, const TStringList& b)
{
    // "<ALL>" is compared as text like the other entries: it matches another "<ALL>", not a named
    // class. The answer keeps the spelling used in a.
    for (int i = 0; i < a.Count(); ++i)
        for (int j = 0; j < b.Count(); ++j)
            if (SameText(a.Strings(i), b.Strings(j)))
                return a.Strings(i);
    return {};
}

} // namespace

// The view points into the record and copies nothing: writing through it changes the record, and
// it must not outlive the record.
TRestrictionView ViewOf(TProhibitedCPAndSettlementCurrency& record)
{
    return {.counterparty = &record.first,
            .settleCurrency = &record.second,
            .classes = &record.list,
            .instruments = &record.values};
}

TRestrictionView ViewOf(TRestrictREPOOperationsBasedOnTerm& record)
{
    return {.counterparty = &record.first,
            .settleCurrency = &record.second,
            .faceCurrency = &record.third,
            .classes = &record.list,
            .term = &record.term};
}

// The currency goes into currency, not settleCurrency, so a blank one stays blank here instead of
// turning into "<ALL>".
TRestrictionView ViewOf(TRestrictMaxValueForSettlementCurrency& record)
{
    return {.currency = &record.text, .classes = &record.list, .side = &record.side, .value = &record.value};
}

// The view decides which fields are reset. The class list is used without a null test, so a ViewOf
// has to supply one.
void SetRestrictionDefaults(const TRestrictionView& view)
{
    if (view.counterparty != nullptr)
        view.counterparty->clear();
    for (AnsiString* currency : {view.settleCurrency, view.faceCurrency})
        if (currency != nullptr)
            *currency = kAll;
    if (view.currency != nullptr)
        view.currency->clear();
    view.classes->Clear();
    view.classes->Add(kAll);
    if (view.term != nullptr)
        *view.term = -1;
    // Code 2 is "not set", the combo's first item.
    if (view.side != nullptr)
        *view.side = 2;
    if (view.value != nullptr)
        view.value->clear();
    if (view.instruments != nullptr)
        view.instruments->Clear();
}

int SideCodeToItem(int code)
{
    switch (code)
    {
    case 2:
        return 0;
    case 0:
        return 1;
    case 1:
        return 2;
    // Minus one stands for a code without an item: SideText then shows the number, and the sort
    // puts such records before "not set".
    default:
        return -1;
    }
}

// The inverse of SideCodeToItem for items 0 to 2. Any other item, such as -1 for no selection,
// gives 2, "not set".
int SideItemToCode(int item)
{
    static const int codes[] = {2, 0, 1};
    return item >= 0 && item < 3 ? codes[item] : 2;
}

// The first sort field that differs decides. Zero means equal in the sort fields alone; the
// records may still differ elsewhere, and AddDefault takes such a record as already present.
int CompareRestrictions(const TRestrictionView& a, const TRestrictionView& b, const TRestrictionClass& table)
{
    for (const TRestrictionField field : table.sort)
    {
        int order = 0;
        // The joined text is compared, so the order inside the list counts: "A,C" and "C,A" are
        // different.
        if (field == TRestrictionField::Classes)
            order = CompareStr(JoinStringsWith(*a.classes, ","), JoinStringsWith(*b.classes, ","));
        else if (field == TRestrictionField::Side)
            order = SideCodeToItem(*a.side) - SideCodeToItem(*b.side);
        else
            order = CompareStr(*CodeField(a, field), *CodeField(b, field));
        if (order != 0)
            return order;
    }
    return 0;
}

// ------------------------------------------------------------- the family

TRestrictionFrame::TRestrictionFrame(TComponent* owner, const char* className)
    : TGridFrame(owner), table_(ClassTable(className))
{
}

// The control pointers start as null and are used here, so a frame's constructor has to call
// LoadRows first. ClearForm is virtual, and the frame's own version runs.
void TRestrictionFrame::Bind()
{
    BindControls(strGrdRestrictions, bBtnAdd, bBtnDel, {TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, -1, ""});
    ClearForm(false);
}

// Falls back to column 0 when the table has no such column, so a report still lands on a real
// cell.
int TRestrictionFrame::ColumnOf(TRestrictionField field) const
{
    for (std::size_t col = 0; col < table_.columns.size(); ++col)
        if (table_.columns[col] == field)
            return static_cast<int>(col);
    return 0;
}

// The counterpart of strGrdRestrictionsSetEditText: what is shown blank here, an "<ALL>" currency
// or a term of -1, is stored as that same value when the cell is edited to blank. A change to one
// needs the matching change in the other.
AnsiString TRestrictionFrame::CellText(int index, int col)
{
    const TRestrictionView view = View(index);
    const TRestrictionField field = table_.columns[static_cast<std::size_t>(col)];
    switch (field)
    {
    case TRestrictionField::SettleCurrency:
    case TRestrictionField::FaceCurrency:
        return *CodeField(view, field) == kAll ? AnsiString() : *CodeField(view, field);
    case TRestrictionField::Classes:
        return ClassesCell(*view.classes);
    case TRestrictionField::Term:
        return *view.term == -1 ? AnsiString() : IntToStr(*view.term);
    case TRestrictionField::Side:
        return SideText(*view.side);
    default:
        return *CodeField(view, field);
    }
}

void TRestrictionFrame::ClearForm(bool enabled)
{
    TStringGrid& grid = *strGrdRestrictions;
    EmptyGrids({&grid});
    for (std::size_t col = 0; col < table_.columns.size(); ++col)
        grid.SetCells(static_cast<int>(col), 0, Text(TitleOf(table_.columns[col])));
    // The combo floats over a cell, so it is taken away with the rows it belonged to. The flag has
    // to follow the combo's state.
    if (sideCombo_ != nullptr)
    {
        sideCombo_->Hide();
        ComboShown = false;
    }
    EnableEditing(enabled);
}

void TRestrictionFrame::Refill()
{
    ClearForm(Bound());
    const int count = Count();
    if (count == 0)
        return;
    TStringGrid& grid = *strGrdRestrictions;
    FillDataRows(grid, count,
                 [&](int i, int row)
                 {
                     // CellText indexes the table by column, so the grid may not have more columns
                     // than the class's table.
                     for (int col = 0; col < grid.ColCount(); ++col)
                         grid.SetCells(col, row, CellText(i, col));
                 });
    // The select handler returns early while Selecting is set, so the details of the first row are
    // shown by a call of their own.
    WhileSelecting([&] { SelectGridCell(grid, 0, 1); });
    ShowRowDetails(1);
}

void TRestrictionFrame::OpenCell(int col, int row)
{
    OpenGridCell(*strGrdRestrictions, col, row);
}

// The cell is selected under WhileSelecting because an ordinary selection would run
// CheckCurrentRow again and report the same fault from inside the report. The editor is opened
// once the message is closed.
void TRestrictionFrame::ReportCell(const AnsiString& message, int col, int row)
{
    WhileSelecting([&] { SelectGridCell(*strGrdRestrictions, col, row); });
    ShowMessage(message);
    OpenCell(col, row);
}

// One row for the whole record, with "-" for an absent field so that positions stay fixed.
// Changing any listed field gives a different row, and the record no longer counts as held. The
// instruments are not listed, so editing them leaves the record held.
AnsiString TRestrictionFrame::HeldRecord(const TRestrictionView& view)
{
    const auto text = [](const AnsiString* field) { return field != nullptr ? *field : AnsiString("-"); };
    return HeldRow({"record", text(view.counterparty), text(view.settleCurrency), text(view.faceCurrency),
                    text(view.currency), view.classes != nullptr ? view.classes->CommaText() : AnsiString("-"),
                    view.term != nullptr ? IntToStr(*view.term) : AnsiString("-"),
                    view.side != nullptr ? IntToStr(*view.side) : AnsiString("-"), text(view.value)});
}

void TRestrictionFrame::LeaveList(const TRecordLife* owner, const void* list)
{
    lists_.Leave(strGrdRestrictions, owner, list, held_);
}

void TRestrictionFrame::HoldRecords()
{
    lists_.HoldFrom(strGrdRestrictions, held_,
                    [this](THeldValues& held)
                    {
                        for (int i = 0; i < Count(); ++i)
                        {
                            const TRestrictionView view = View(i);
                            const void* record = Record(i);
                            held.HoldOf(record, HeldRecord(view));
                            // Single values are held beside the whole record so that one edit does
                            // not lose the excuse for the rest: with an unknown class as read,
                            // changing the term still leaves that class accepted. The leading word
                            // keeps a term of "5" apart from a value of "5".
                            if (view.counterparty != nullptr)
                                held.HoldOf(record, HeldRow({"counterparty", *view.counterparty}));
                            if (view.term != nullptr)
                                held.HoldOf(record, HeldRow({"term", IntToStr(*view.term)}));
                            if (view.value != nullptr)
                                held.HoldOf(record, HeldRow({"value", *view.value}));
                            for (int c = 0; view.classes != nullptr && c < view.classes->Count(); ++c)
                                held.HoldOf(record, HeldRow({"class", view.classes->Strings(c)}));
                        }
                    });
}

// Stops at the first fault, after showing its message and opening its cell. The row passed has to
// be the one that shows the record, index + 1.
bool TRestrictionFrame::CheckRestriction(int index, int row)
{
    const TRestrictionView view = View(index);
    const void* record = Record(index);
    const TRestrictionField first = table_.columns.front();
    // The first column has to be a string field. Being read from the file is no excuse here: a
    // blank key is refused in any record.
    if (Trim(*CodeField(view, first)).empty())
    {
        ReportCell(Text(TextId::OnlyNonEmpty), 0, row);
        return false;
    }
    // What the file gave stays as read: a value of a record as bound.
    if (view.counterparty != nullptr && *view.counterparty != kAll && HasAngle(*view.counterparty) &&
        !held_.HoldsOf(record, HeldRow({"counterparty", *view.counterparty})))
    {
        ReportCell(Text(TextId::InvalidValue) + strGrdRestrictions->Cells(0, row), 0, row);
        return false;
    }
    // Minus one is the blank term and passes, as does 0; -5 passes if this record was read with
    // it.
    if (view.term != nullptr && *view.term < 0 && *view.term != -1 &&
        !held_.HoldsOf(record, HeldRow({"term", IntToStr(*view.term)})))
    {
        ReportCell(Text(TextId::FrameSetOnlyNonNegative), ColumnOf(TRestrictionField::Term), row);
        return false;
    }
    for (int i = 0; i < view.classes->Count(); ++i)
    {
        const AnsiString& code = view.classes->Strings(i);
        // The marker is passed over before ClassExists is asked, since it stands for no single
        // class.
        if (code != kAll && !ClassExists(code) && !held_.HoldsOf(record, HeldRow({"class", code})))
        {
            ReportCell(Text(TextId::InvalidClass) + code, ColumnOf(TRestrictionField::Classes), row);
            return false;
        }
    }
    double value = 0;
    // A blank value passes. "0" passes too, while "-1" or text that is no number is refused unless
    // it was read.
    if (view.value != nullptr && !view.value->empty() && !(TryStrToFloat(*view.value, value) && value >= 0) &&
        !held_.HoldsOf(record, HeldRow({"value", *view.value})))
    {
        ReportCell(Text(TextId::FrameSetOnlyNonNegative), ColumnOf(TRestrictionField::Value), row);
        return false;
    }
    return true;
}

bool TRestrictionFrame::CheckCurrentRow()
{
    const int row = strGrdRestrictions->Row();
    // Nothing to check counts as passed; otherwise an empty grid would hold the user in place.
    if (!Bound() || row < 1 || row > Count())
        return true;
    return CheckRestriction(row - 1, row);
}

bool TRestrictionFrame::CheckAllRestrictions()
{
    if (!Bound())
        return true;
    // Sorting moves records, so the grid is refilled at once; after that record i stands in row i
    // + 1, where the checks report. The refill also moves the selection to row 1.
    SortList();
    Refill();
    const int count = Count();
    for (int i = 0; i < count; ++i)
    {
        if (!CheckRestriction(i, i + 1))
            return false;
        // Every later record of the same keys, not only the next one: "A,C",
        // "B" and "C" share C across a record between them.
        const TRestrictionView view = View(i);
        for (int j = i + 1; j < count; ++j)
        {
            const TRestrictionView other = View(j);
            // Two records the file gave, as they stand, are kept as read.
            if (held_.HoldsOf(Record(i), HeldRecord(view)) && held_.HoldsOf(Record(j), HeldRecord(other)))
                continue;
            bool sameKey = true;
            for (const TRestrictionField field : table_.sameKey)
                if (field == TRestrictionField::Side ? *view.side != *other.side
                                                     : *CodeField(view, field) != *CodeField(other, field))
                    sameKey = false;
            if (!sameKey)
                continue;
            // Equal keys alone are no duplicate: the class lists have to meet as well. "A,C" and
            // "C" meet in C, while "A" and "B" do not.
            const AnsiString shared = SharedClass(*view.classes, *other.classes);
            if (shared.empty())
                continue;
            AnsiString parts;
            for (const TRestrictionField field : table_.message)
            {
                // Names the one shared class, not the record's whole list: a currency field
                // followed by the classes reads like "USD, C".
                const AnsiString part = field == TRestrictionField::Classes ? shared
                                        : field == TRestrictionField::Side  ? SideText(*view.side)
                                                                            : *CodeField(view, field);
                parts += (parts.empty() ? "" : ", ") + part;
            }
            ReportCell(WithArgument(Text(TextId::FrameSetSettingsDuplicated), parts),
                       ColumnOf(TRestrictionField::Classes), i + 1);
            return false;
        }
    }
    return true;
}

void TRestrictionFrame::strGrdRestrictionsKeyPress(TObject*, char& key)
{
    if (SwallowedByKeyDown(key))
        return;
    TStringGrid& grid = *strGrdRestrictions;
    const int col = grid.Col();
    if (grid.Row() < 1 || col < 0 || col >= static_cast<int>(table_.columns.size()))
        return;
    // While a cell is being edited, the length is counted on the editor's text rather than on the
    // cell's.
    const AnsiString text = grid.EditorMode() && grid.InplaceEditor() != nullptr ? grid.InplaceEditor()->Text()
                                                                                 : grid.Cells(col, grid.Row());
    // With 12 characters present a further one becomes '\0', which drops the key; Backspace and
    // Enter still pass, so the text can be shortened or the edit finished.
    const auto limit = [&](char typed)
    { return typed == kBackspace || typed == kEnter || static_cast<int>(text.size()) < kCodeLength ? typed : '\0'; };
    switch (table_.columns[static_cast<std::size_t>(col)])
    {
    case TRestrictionField::Counterparty:
        // The brackets go round the identifier filter so that "<ALL>" can be typed, but they still
        // count towards the length.
        key = limit(key == '<' || key == '>' ? key : FilterIdentifierKey(key));
        break;
    case TRestrictionField::SettleCurrency:
    case TRestrictionField::FaceCurrency:
    case TRestrictionField::Currency:
        key = limit(FilterCode12Key(key, text));
        break;
    case TRestrictionField::Classes:
        key = FilterCodeListKey(key, true);
        break;
    case TRestrictionField::Term:
        key = FilterIntegerKeyMinus(key, 0, false);
        break;
    case TRestrictionField::Side:
        if (key == kEnter)
            key = '\0';
        break;
    case TRestrictionField::Value:
        key = FilterFloatKeyGrid(key, "");
        break;
    }
}

void TRestrictionFrame::strGrdRestrictionsSelectCell(TObject*, int col, int row, bool& canSelect)
{
    if (row < 1 || col < 0 || !Bound())
    {
        canSelect = false;
        return;
    }
    TStringGrid& grid = *strGrdRestrictions;
    // Selecting the current cell again leaves nothing.
    if (!canSelect || Selecting || (col == grid.Col() && row == grid.Row()))
        return;
    // The row being left is checked before the move. On a fault the move is refused, and the
    // selection stays where ReportCell put it.
    if (!PassesSelecting([&] { return CheckCurrentRow(); }))
    {
        canSelect = false;
        return;
    }
    const int from = grid.Row();
    const int classCol = ColumnOf(TRestrictionField::Classes);
    // The grid still stands on the old row here. Its class cell is redrawn from the record, so
    // text typed as "A,,C" now reads "A, C".
    if (from >= 1 && from <= Count())
        grid.SetCells(classCol, from, CellText(from - 1, classCol));
    if (sideCombo_ != nullptr)
    {
        // The side is picked from a combo laid over the cell, so the text editor is closed first.
        // A row without a record gets no combo.
        if (table_.columns[static_cast<std::size_t>(col)] == TRestrictionField::Side)
        {
            grid.SetEditorMode(false);
            if (row <= Count())
                ShowComboOverCell(*sideCombo_, col, row, SideCodeToItem(*View(row - 1).side));
        }
        else
        {
            UpdateGridEditOption(grid);
        }
    }
    // Moving along the same row leaves the details alone.
    if (row != from)
        ShowRowDetails(row);
}

// Stores without judging: text that cannot be read as a term or value becomes blank, but a
// negative number is kept until CheckRestriction refuses it.
void TRestrictionFrame::strGrdRestrictionsSetEditText(TObject*, int col, int row, const AnsiString& value)
{
    if (!Bound() || row < 1 || row > Count() || col < 0 || col >= static_cast<int>(table_.columns.size()))
        return;
    const TRestrictionView view = View(row - 1);
    const AnsiString text = Trim(value);
    TStringGrid& grid = *strGrdRestrictions;
    switch (table_.columns[static_cast<std::size_t>(col)])
    {
    // Any casing of the marker is stored as "<ALL>". The cut to 12 characters covers text that
    // arrives without passing the key filter, such as pasted text.
    case TRestrictionField::Counterparty:
        *view.counterparty = SameText(text, kAll) ? AnsiString(kAll) : text.substr(0, kCodeLength);
        break;
    case TRestrictionField::SettleCurrency:
    case TRestrictionField::FaceCurrency:
        *CodeField(view, table_.columns[static_cast<std::size_t>(col)]) = text.empty() ? AnsiString(kAll) : text;
        break;
    case TRestrictionField::Currency:
        *view.currency = text;
        break;
    case TRestrictionField::Classes:
    {
        view.classes->Clear();
        TStringList parts;
        SplitToStringList(parts, text, ",", true);
        for (int i = 0; i < parts.Count(); ++i)
            if (!Trim(parts.Strings(i)).empty())
                view.classes->Add(Trim(parts.Strings(i)));
        // A list left empty would share no class with any other record in the duplicate check, so
        // blank input, or commas alone, becomes "<ALL>".
        if (view.classes->Count() == 0)
            view.classes->Add(kAll);
        break;
    }
    case TRestrictionField::Term:
    {
        int term = -1;
        if (!TryStrToInt(text, term))
        {
            term = -1;
            grid.SetCells(col, row, "");
        }
        *view.term = term;
        break;
    }
    case TRestrictionField::Side:
        *view.side = CellInteger(grid, col, row);
        break;
    case TRestrictionField::Value:
    {
        // The value is stored as the number prints, not as it was typed: "007" becomes "7".
        double number = 0;
        if (TryStrToFloat(text, number))
        {
            *view.value = FloatToStr(number);
        }
        else
        {
            view.value->clear();
            grid.SetCells(col, row, "");
        }
        break;
    }
    }
    MarkChanged();
}

// The current row has to pass first. The new record is not added to the held values, so its
// contents get the full checks.
void TRestrictionFrame::bBtnAddClick(TObject*)
{
    if (!Bound() || !CheckCurrentRow())
        return;
    bool existed = false;
    const int index = AddDefault(existed);
    if (!existed)
    {
        MarkChanged();
        Refill();
    }
    // The record was sorted into its place, so its row comes from the index: index 2 is row 3. A
    // negative index opens the last row.
    OpenCell(0, index >= 0 ? index + 1 : Count());
    ShowRowDetails(index + 1);
}

void TRestrictionFrame::bBtnDelClick(TObject*)
{
    TStringGrid& grid = *strGrdRestrictions;
    const int row = grid.Row();
    if (!Bound() || row < 1 || row > Count())
        return;
    AnsiString question = Text(TextId::FrameSetDeleteItem);
    // Builds one line per key column as title=cell, with a comma after each but the last: two
    // columns give two lines and one comma.
    for (int col = 0; col < table_.deleteColumns; ++col)
        question += AnsiString("\r  ") + grid.Cells(col, 0) + "=" + grid.Cells(col, row) +
                    (col + 1 < table_.deleteColumns ? "," : "");
    if (ConfirmYesNo(question) != IDYES)
        return;
    if (sideCombo_ != nullptr)
        HideCombo(*sideCombo_);
    // Has to come before the removal. Held values are kept by record address: afterwards row - 1
    // would name the next record, and a new record at the freed address could take over the old
    // one's excuses.
    held_.Forget(Record(row - 1));
    RemoveAt(row - 1);
    MarkChanged();
    Refill();
    if (Count() > 0)
        WhileSelecting([&] { SelectGridCell(grid, 0, std::min(row, Count())); });
}

void TRestrictionFrame::FrameExit(TObject*)
{
    const int row = strGrdRestrictions->Row();
    if (!Bound() || row < 1 || row > Count())
        return;
    // CheckAllRestrictions sorts the list, so the current record is remembered by address and its
    // row looked up afterwards. The address is compared, not followed.
    const void* current = Record(row - 1);
    // On a fault ReportCell has already selected the cell to correct, so the selection is left
    // there.
    if (!CheckAllRestrictions())
        return;
    Refill();
    int at = Count();
    for (int i = 0; i < Count(); ++i)
        if (Record(i) == current)
            at = i + 1;
    WhileSelecting([&] { SelectGridCell(*strGrdRestrictions, 0, at); });
    ShowRowDetails(at);
}

// --------------------------------------------------------- the classes

#define FRAME_CLASS TfrmRestrictionsBySettlementCurrency
#define FRAME_ROWS "frames/restrictions/RestrictionsBySettlementCurrency.def"
#include "frames/FrameOutline.h"

TfrmRestrictionsBySettlementCurrency::TfrmRestrictionsBySettlementCurrency(TComponent* owner)
    : TRestrictionFrameOf(owner, "TfrmRestrictionsBySettlementCurrency")
{
    // Bind reaches this class's ClearForm, which uses the radio group and the memo, so the rows
    // have to be loaded before it.
    LoadRows(this);
    Bind();
}

void TfrmRestrictionsBySettlementCurrency::ClearForm(bool enabled)
{
    TRestrictionFrame::ClearForm(enabled);
    rGrpSecType->SetEnabled(enabled);
    memSecurs->SetEnabled(enabled);
    memSecurs->SetText("");
}

void TfrmRestrictionsBySettlementCurrency::Refill()
{
    TRestrictionFrame::Refill();
    // The base refill enables both controls for a bound list; with no records there is no row they
    // could belong to.
    if (Count() == 0)
    {
        rGrpSecType->SetEnabled(false);
        memSecurs->SetEnabled(false);
    }
}

void TfrmRestrictionsBySettlementCurrency::ShowRowDetails(int row)
{
    if (row < 1 || row > Count())
        return;
    const TRestrictionView view = View(row - 1);
    memSecurs->SetText("");
    // Setting the item index can fire rGrpSecTypeClick. Without the flag, merely showing a row
    // would run that handler and mark the data as changed.
    loading_ = true;
    WhileSelecting(
        [&]
        {
            // The choice is not stored by itself: an empty instrument list means item 0, a filled
            // one item 1.
            const bool listed = view.instruments->Count() > 0;
            rGrpSecType->SetItemIndex(listed ? 1 : 0);
            memSecurs->SetEnabled(listed);
            if (listed)
                memSecurs->SetText(JoinStringsWith(*view.instruments, ", "));
        });
    loading_ = false;
}

void TfrmRestrictionsBySettlementCurrency::rGrpSecTypeClick(TObject*)
{
    const int row = strGrdRestrictions->Row();
    if (loading_ || !Bound() || row < 1 || row > Count())
        return;
    // Choosing the list just opens the memo; nothing is stored until memSecursExit. If it stays
    // empty, the row shows item 0 the next time its details are loaded. Item 0 drops the stored
    // instruments at once.
    if (rGrpSecType->ItemIndex() == 1)
    {
        memSecurs->SetEnabled(true);
        return;
    }
    memSecurs->SetText("");
    memSecurs->SetEnabled(false);
    View(row - 1).instruments->Clear();
    MarkChanged();
}

void TfrmRestrictionsBySettlementCurrency::memSecursExit(TObject*)
{
    const int row = strGrdRestrictions->Row();
    if (!Bound() || row < 1 || row > Count())
        return;
    TStringList& instruments = *View(row - 1).instruments;
    instruments.Clear();
    // Each line and each item between commas a code, a repeat (as written)
    // dropped; the memo shows the list as it is stored.
    TStringList parts;
    SplitCommaTextTrimmed(memSecurs->Text(), parts);
    std::set<AnsiString> seen;
    for (int i = 0; i < parts.Count(); ++i)
        if (seen.insert(parts.Strings(i)).second)
            instruments.Add(parts.Strings(i));
    memSecurs->SetText(JoinStringsWith(instruments, ", "));
    MarkChanged();
}

// FrameOutline.h works from these two names, so they are set afresh before each include.
#define FRAME_CLASS TfrmRestrictREPOOperationsBasedOnTerm
#define FRAME_ROWS "frames/restrictions/RestrictREPOOperationsBasedOnTerm.def"
#include "frames/FrameOutline.h"

TfrmRestrictREPOOperationsBasedOnTerm::TfrmRestrictREPOOperationsBasedOnTerm(TComponent* owner)
    : TRestrictionFrameOf(owner, "TfrmRestrictREPOOperationsBasedOnTerm")
{
    LoadRows(this);
    Bind();
}

#define FRAME_CLASS TfrmRestrictMaximumOrderValueForSettlementCurrency
#define FRAME_ROWS "frames/restrictions/RestrictMaximumOrderValueForSettlementCurrency.def"
#include "frames/FrameOutline.h"

TfrmRestrictMaximumOrderValueForSettlementCurrency::TfrmRestrictMaximumOrderValueForSettlementCurrency(
    TComponent* owner)
    : TRestrictionFrameOf(owner, "TfrmRestrictMaximumOrderValueForSettlementCurrency")
{
    LoadRows(this);
    // Has to stand between the two calls: CBoxSide is null before LoadRows, and Bind hides the
    // combo through sideCombo_. In the other frames the pointer stays null, which turns the combo
    // steps off.
    sideCombo_ = CBoxSide;
    Bind();
}

// The record stores a code, not the item's position: choosing the second item, buy, passes on 0.
void TfrmRestrictMaximumOrderValueForSettlementCurrency::CBoxSideChange(TObject*)
{
    ComboChosen(*CBoxSide, SideItemToCode(CBoxSide->ItemIndex()));
}

void TfrmRestrictMaximumOrderValueForSettlementCurrency::CBoxSideExit(TObject*)
{
    CBoxSide->Hide();
    ComboShown = false;
}

void TfrmRestrictMaximumOrderValueForSettlementCurrency::CBoxSideKeyDown(TObject*, WORD& key, TShiftState)
{
    ComboKeyDown(*strGrdRestrictions, *CBoxSide, key);
}

void TfrmRestrictMaximumOrderValueForSettlementCurrency::CBoxSideKeyPress(TObject*, char& key)
{
    GridComboKeyPress(*CBoxSide, key);
}

} // namespace scrivel
