// The class and instrument restriction frames: restrictions that apply to a
// set of classes and, within them, to all instruments ("<ALL>") or to a
// list of them. Each frame is bound with SetData (it does not refill; the
// main window fills it and calls the grid's OnSelectCell for the current
// cell), writes every cell edit into the row's record at once, changes the
// bound list on Add and Delete, and checks the whole list for repeated
// class and instrument combinations when it is left.
//
// The family's mechanics are written once in TClassInstrumentFrame over a
// view of a record's fields; what each class does differently (its
// columns, their key filters and Add checks, its period and Delete rules)
// is its row of ClassInstrumentMembers.def.
#pragma once

#include <vector>

#include "frames/ColumnTable.h"
#include "frames/GridFrame.h"
#include "model/DealerEditorTypes.h"
#include "model/RecordList.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"

namespace scrivel
{

// The family's records by the names the frames know them by.
using TOrderMaxValueItem = TOrderValueLimit;
using TClassSecListValueItem = TOrderQuantityLimit;
using TPriceLimitByTimeItem = TPriceLimitByTime;
using TClassTwoValuesItem = TRestOrdVolumeByAvgTurnover;

// The open ends of a period: 00:00 and 23:59, as fractions of a day.
inline constexpr double kPeriodStart = 0.0;
inline constexpr double kPeriodEnd = 1439.0 / 1440.0;

// The edit's trimmed text as a time of day ("hh:nn" or "h:nn", hours up to
// 23, minutes up to 59); the default for an empty edit. Any other text
// shows "Недопустимый формат времени", focuses the edit and answers -1.
double ReadTimeEdit(vcl::TEdit& edit, double defaultTime);
// "hh:nn" of a time of day, rounded to the minute.
AnsiString TimeText(double time);

// The orders of the family's lists: by the classes joined with ", ", then
// by the instruments, then (where a record has one) the period, and for
// the quantity limits the interval. Equal records keep their order.
void SortOrderMaxValues(TOwnedList<TOrderMaxValueItem>& list);
void SortClassSecListWithValue(TOwnedList<TClassSecListValueItem>& list);
void SortPriceLimitsByTime(TOwnedList<TPriceLimitByTimeItem>& list);
void SortClassTwoValuesRows(TOwnedList<TClassTwoValuesItem>& list);

// A column's field of the row record.
enum class TClassInstrumentCell
{
    Classes,
    Value,
    Currency,
    Quantity,
    Interval,
    Deviation,
    Centre,
    Reject,
    Limit,
    Warning,
    Valuation,
};

// Where a record's fields are (null: the record has none such).
struct TClassInstrumentView
{
    vcl::TStringList* classes = nullptr;
    vcl::TStringList* instruments = nullptr;
    vcl::TDateTime* start = nullptr;
    vcl::TDateTime* end = nullptr;
    double* value = nullptr;
    vcl::ShortString<12>* currency = nullptr;
    int* quantity = nullptr;
    int* interval = nullptr;
    double* deviation = nullptr;
    int* centre = nullptr;
    bool* reject = nullptr;
    double* limit = nullptr;
    double* warning = nullptr;
    vcl::ShortString<12>* valuation = nullptr;
};

TClassInstrumentView ViewOf(TOrderMaxValueItem& record);
TClassInstrumentView ViewOf(TClassSecListValueItem& record);
TClassInstrumentView ViewOf(TPriceLimitByTimeItem& record);
TClassInstrumentView ViewOf(TClassTwoValuesItem& record);

// A class's row of ClassInstrumentMembers.def, read.
struct TClassInstrumentMember
{
    enum class TPeriod
    {
        None,
        ByFlag,
        Always,
    };
    // The columns in order, fields by TClassInstrumentCell.
    std::vector<TTableColumn> columns;
    TPeriod period;
    // The column whose cell keeps a Delete in the open editor (-1 the
    // current one).
    int deleteCheckCol;
    // The class re-sorts on every move and checks its own way on exit.
    bool resortOnMove;
};

const TClassInstrumentMember& ClassInstrumentMember(const char* className);

class TClassInstrumentFrame : public TGridFrame
{
public:
#include "frames/FrameRowsAsFields.h"
#include "frames/classes/ClassInstrumentControls.def"
#include "frames/RowsEnd.h"

    void Refill() override;

    // Sorts the list and refills; the record (none: the record of the row,
    // or of the current row for a negative row) keeps its selection: when
    // it moved, its new row is selected, row set to it and changed set.
    void ResortTable(const void* record, int& row, bool& changed);
    // Every class with every instrument of every record (a record without
    // instruments counts as "<ALL>" when allForEmpty), with the period
    // when the frame has one: a text met twice is reported with the message
    // (at most ten, then "..."), the first record with a repeat selected
    // with its editor open. True when nothing repeats.
    bool CheckDuplicateCombinations(bool allForEmpty, const AnsiString& message);

    // The record of the row last selected, null when none.
    const void* SelectedRecord() const { return selected_; }
    bool HasPeriod() const;

protected:
    TClassInstrumentFrame(vcl::TComponent* owner, const char* className);
    void Bind(vcl::TStringGrid* grid);

    virtual bool Bound() const = 0;
    virtual int Count() const = 0;
    virtual TClassInstrumentView View(int index) = 0;
    virtual const void* Record(int index) const = 0;
    virtual void SortList() = 0;
    // Fills the grid from the list with the class's fill routine.
    virtual void FillGrid() = 0;
    // Appends a record with a new row's values; its place.
    virtual int AddNew() = 0;
    virtual void RemoveAt(int index) = 0;
    // The cell of a column the class chooses in a combo (none: false).
    virtual bool ShowCellCombo(int /*col*/, int /*row*/, bool /*clicked*/) { return false; }

    const TClassInstrumentMember& Member() const { return member_; }
    int IndexOf(const void* record) const;
    // Sorts the list and refills the grid; the record's row (0 for none).
    int SortAndRefill(const void* record);
    void ShowRecord(int row);
    void CallSelectCell(int col, int row, bool& canSelect);
    // Removes the selected record: the record at the smaller of the row and
    // the new count follows, the grid is refilled (re-sorted by the classes
    // that sort on every move) and OnSelectCell called for it.
    void RemoveSelected(int row);
    bool RunAddChecks();
    bool ExitTwoValues();

    bool periodFlag_ = false;
    int lastCol_ = 0;
    const void* selected_ = nullptr;
    // The list last kept and a watch of the record it belongs to; the
    // grid's rows as first filled from it, which the checks keep as read
    // (the cells write through to the records).
    const void* kept_ = nullptr;
    TRecordsHeld::TWatch keptOwner_;
    THeldValues heldRows_;

private:
    // What each list the frame showed before held, by the record it belongs
    // to: the cells write through to the records.
    TRecordsHeld lists_;

    // A period edit left: its time into the selected record's field (an
    // edit the frame lacks, no selection or an unreadable time: nothing).
    void StoreTimeEdit(vcl::TEdit* edit, double defaultTime, vcl::TDateTime* TClassInstrumentView::*field);

    TClassInstrumentMember member_;
};

template <class R>
class TClassInstrumentFrameOf : public TClassInstrumentFrame
{
public:
    TOwnedList<R>* List() const { return list_; }

protected:
    using TClassInstrumentFrame::TClassInstrumentFrame;
    bool Bound() const override { return list_ != nullptr; }
    int Count() const override { return list_ != nullptr ? RecordCount(*list_) : 0; }
    TClassInstrumentView View(int index) override { return ViewOf(*(*list_)[static_cast<std::size_t>(index)]); }
    const void* Record(int index) const override { return (*list_)[static_cast<std::size_t>(index)].get(); }
    int AddNew() override
    {
        auto record = std::make_unique<R>();
        InitNew(*record);
        AddRecord(*list_, std::move(record));
        return Count() - 1;
    }
    void RemoveAt(int index) override { list_->erase(list_->begin() + index); }
    virtual void InitNew(R& record) = 0;
    // The list of the owner record kept (null: none bound), nothing
    // selected; does not refill.
    void KeepList(const TRecordLife* owner, TOwnedList<R>* list)
    {
        list_ = list;
        kept_ = list;
        keptOwner_ = TRecordsHeld::WatchOf(list != nullptr ? owner : nullptr);
        Selecting = false;
        selected_ = nullptr;
    }

    TOwnedList<R>* list_ = nullptr;
};

class TfrmOrderMaxValue : public TClassInstrumentFrameOf<TOrderMaxValueItem>
{
public:
    explicit TfrmOrderMaxValue(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TStringGrid* strGrdClasses = nullptr;

    // Keeps the list (null: none bound) and the period flag, which shows
    // the period edits; does not refill.
    void SetData(const TRecordLife* owner, TOwnedList<TOrderMaxValueItem>* list, bool period);

protected:
    void SortList() override { SortOrderMaxValues(*list_); }
    void FillGrid() override;
    void InitNew(TOrderMaxValueItem& record) override;
};

class TfrmClassSecListWithValue : public TClassInstrumentFrameOf<TClassSecListValueItem>
{
public:
    explicit TfrmClassSecListWithValue(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TStringGrid* strGrdClasses = nullptr;

    // With the interval flag three columns (the interval last), else two.
    void SetData(const TRecordLife* owner, TOwnedList<TClassSecListValueItem>* list, bool interval);

protected:
    void SortList() override { SortClassSecListWithValue(*list_); }
    void FillGrid() override;
    void InitNew(TClassSecListValueItem& record) override;
};

class TfrmPriceLimitByTime : public TClassInstrumentFrameOf<TPriceLimitByTimeItem>
{
public:
    explicit TfrmPriceLimitByTime(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TStringGrid* strGrdClasses = nullptr;
    vcl::TComboBox* cBoxPlbtMiddle = nullptr;
    vcl::TComboBox* cBoxPlbtReject = nullptr;

    void SetData(const TRecordLife* owner, TOwnedList<TPriceLimitByTimeItem>* list);

    void strGrdClassesClick(vcl::TObject* sender);
    void cBoxPriceTypeChange(vcl::TObject* sender);

protected:
    void SortList() override { SortPriceLimitsByTime(*list_); }
    void FillGrid() override;
    void InitNew(TPriceLimitByTimeItem& record) override;
    bool ShowCellCombo(int col, int row, bool clicked) override;
};

class TfrmTableClassTwoValuesAndClass : public TClassInstrumentFrameOf<TClassTwoValuesItem>
{
public:
    explicit TfrmTableClassTwoValuesAndClass(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TStringGrid* strClasses = nullptr;

    void SetData(const TRecordLife* owner, TOwnedList<TClassTwoValuesItem>* list);

    void strClassesEnter(vcl::TObject* sender) { strGrdClassesEnter(sender); }
    void strClassesKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift)
    {
        strGrdClassesKeyDown(sender, key, shift);
    }
    void strClassesKeyPress(vcl::TObject* sender, char& key) { strGrdClassesKeyPress(sender, key); }
    void strClassesSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect)
    {
        strGrdClassesSelectCell(sender, col, row, canSelect);
    }
    void strClassesSetEditText(vcl::TObject* sender, int col, int row, const AnsiString& value)
    {
        strGrdClassesSetEditText(sender, col, row, value);
    }

protected:
    void SortList() override { SortClassTwoValuesRows(*list_); }
    void FillGrid() override;
    void InitNew(TClassTwoValuesItem& record) override;
};

// How the main window binds each placement (ClassInstrumentBindings.def):
// the scope of its list and the class's flag (the period of the order
// value limits, the interval of the quantity limits).
enum class TClassInstrumentScope
{
    Global,
    Template,
    TemplateSoft,
    User,
};

struct TClassInstrumentBinding
{
    const char* name;
    TClassInstrumentScope scope;
    bool flag;
};

const std::vector<TClassInstrumentBinding>& ClassInstrumentBindings();
const TClassInstrumentBinding* FindClassInstrumentBinding(const AnsiString& name);

// The classes of these frames, registered by their names.
void RegisterClassInstrumentFrameClasses();

} // namespace scrivel
