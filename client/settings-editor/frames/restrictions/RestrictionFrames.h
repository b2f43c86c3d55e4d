// The restriction frames by counterparty, settlement currency and REPO
// term: write-through frames over lists of restriction records whose class
// column is a class list with the "<ALL>" marker. The family's mechanics
// are written once over a view of a record's fields; each class is a row
// of RestrictionClasses.def (columns, sort order, same-key fields, the
// duplicate message, the delete question) and a view of its record.
#pragma once

#include <vector>

#include "frames/GridFrame.h"
#include "model/RecordList.h"
#include "model/SectionRecords.h"
#include "resources/Texts.h"
#include "text/HeldValues.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"

namespace scrivel
{

enum class TRestrictionField
{
    Counterparty,
    SettleCurrency,
    FaceCurrency,
    Currency,
    Classes,
    Term,
    Side,
    Value,
};

// A class's row of RestrictionClasses.def, read.
struct TRestrictionClass
{
    TextId caption;
    std::vector<TRestrictionField> columns;
    std::vector<TRestrictionField> sort;
    std::vector<TRestrictionField> sameKey;
    std::vector<TRestrictionField> message;
    int deleteColumns = 0;
};

// The fields of one record (null: the record has no such field).
struct TRestrictionView
{
    AnsiString* counterparty = nullptr;
    AnsiString* settleCurrency = nullptr;
    AnsiString* faceCurrency = nullptr;
    AnsiString* currency = nullptr;
    vcl::TStringList* classes = nullptr;
    int* term = nullptr;
    int* side = nullptr;
    AnsiString* value = nullptr;
    vcl::TStringList* instruments = nullptr;
};

TRestrictionView ViewOf(TProhibitedCPAndSettlementCurrency& record);
TRestrictionView ViewOf(TRestrictREPOOperationsBasedOnTerm& record);
TRestrictionView ViewOf(TRestrictMaxValueForSettlementCurrency& record);
// A new record's values: empty keys, "<ALL>" currencies and classes, term
// -1, side not set, no value.
void SetRestrictionDefaults(const TRestrictionView& view);
int CompareRestrictions(const TRestrictionView& a, const TRestrictionView& b, const TRestrictionClass& table);
// The side's combo item: "not set" first, then buy and sell.
int SideCodeToItem(int code);
int SideItemToCode(int item);

class TRestrictionFrame : public TGridFrame
{
public:
    vcl::TStringGrid* strGrdRestrictions = nullptr;
    vcl::TBitBtn* bBtnAdd = nullptr;
    vcl::TBitBtn* bBtnDel = nullptr;

    void ClearForm(bool enabled) override;
    void Refill() override;
    bool CheckRestriction(int index, int row);
    bool CheckCurrentRow();
    bool CheckAllRestrictions();

    void strGrdRestrictionsKeyPress(vcl::TObject* sender, char& key);
    void strGrdRestrictionsSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void strGrdRestrictionsSetEditText(vcl::TObject* sender, int col, int row, const AnsiString& value);
    void bBtnAddClick(vcl::TObject* sender);
    void bBtnDelClick(vcl::TObject* sender);
    void FrameExit(vcl::TObject* sender);

protected:
    TRestrictionFrame(vcl::TComponent* owner, const char* className);
    void Bind();

    virtual bool Bound() const = 0;
    virtual int Count() const = 0;
    virtual TRestrictionView View(int index) = 0;
    virtual const void* Record(int index) const = 0;
    virtual void SortList() = 0;
    // A new record with the defaults; when the list holds an equal one it
    // is released and that one's index answered, existed set.
    virtual int AddDefault(bool& existed) = 0;
    virtual void RemoveAt(int index) = 0;

    // Settlement currency: the instruments of the entered row.
    virtual void ShowRowDetails(int /*row*/) {}
    vcl::TComboBox* sideCombo_ = nullptr;

    const TRestrictionClass& Table() const { return table_; }
    int ColumnOf(TRestrictionField field) const;
    AnsiString CellText(int index, int col);
    void OpenCell(int col, int row);
    void ReportCell(const AnsiString& message, int col, int row);
    // Before the frame is bound to a list of the owner record: what the list
    // it shows held is kept for it (TRecordsHeld).
    void LeaveList(const TRecordLife* owner, const void* list);
    // The records as the frame is bound to a list and shows it: each record
    // whole (HeldRecord), its classes, term, value and counterparty, which
    // the checks keep as read in that record only; a list shown before as it
    // was left, what it held then.
    void HoldRecords();
    static AnsiString HeldRecord(const TRestrictionView& view);

private:
    TRestrictionClass table_;
    THeldValues held_;
    TRecordsHeld lists_;
};

template <class R>
class TRestrictionFrameOf : public TRestrictionFrame
{
public:
    // The list of the owner record, shown.
    void SetDataAndRefill(const TRecordLife* owner, TOwnedList<R>* list, vcl::TTreeNode* node)
    {
        LeaveList(owner, list);
        list_ = list;
        OptionNode = node;
        Selecting = false;
        Refill();
        HoldRecords();
    }
    TOwnedList<R>* List() const { return list_; }

protected:
    using TRestrictionFrame::TRestrictionFrame;
    bool Bound() const override { return list_ != nullptr; }
    int Count() const override { return list_ != nullptr ? RecordCount(*list_) : 0; }
    TRestrictionView View(int index) override { return ViewOf(*(*list_)[static_cast<std::size_t>(index)]); }
    const void* Record(int index) const override { return (*list_)[static_cast<std::size_t>(index)].get(); }
    void SortList() override
    {
        SortRecords(*list_, [this](R* a, R* b) { return CompareRestrictions(ViewOf(*a), ViewOf(*b), Table()); });
    }
    int AddDefault(bool& existed) override
    {
        auto record = std::make_unique<R>();
        SetRestrictionDefaults(ViewOf(*record));
        for (int i = 0; i < Count(); ++i)
            if (CompareRestrictions(ViewOf(*record), View(i), Table()) == 0)
            {
                existed = true;
                return i;
            }
        existed = false;
        R* added = AddRecord(*list_, std::move(record));
        SortList();
        return IndexOfRecord(*list_, added);
    }
    void RemoveAt(int index) override { list_->erase(list_->begin() + index); }

private:
    TOwnedList<R>* list_ = nullptr;
};

class TfrmRestrictionsBySettlementCurrency : public TRestrictionFrameOf<TProhibitedCPAndSettlementCurrency>
{
public:
    explicit TfrmRestrictionsBySettlementCurrency(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TLabel* lblRestrictionsBySettlementCurrency = nullptr;
    vcl::TRadioGroup* rGrpSecType = nullptr;
    vcl::TMemo* memSecurs = nullptr;

    void ClearForm(bool enabled) override;
    void Refill() override;

#include "frames/FrameRowsAsHandlers.h"
#include "frames/restrictions/RestrictionsBySettlementCurrency.def"
#include "frames/RowsEnd.h"

protected:
    void ShowRowDetails(int row) override;

private:
    bool loading_ = false;
};

class TfrmRestrictREPOOperationsBasedOnTerm : public TRestrictionFrameOf<TRestrictREPOOperationsBasedOnTerm>
{
public:
    explicit TfrmRestrictREPOOperationsBasedOnTerm(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TLabel* lblRestrictREPOOperationsBasedOnTerm = nullptr;
};

class TfrmRestrictMaximumOrderValueForSettlementCurrency
    : public TRestrictionFrameOf<TRestrictMaxValueForSettlementCurrency>
{
public:
    explicit TfrmRestrictMaximumOrderValueForSettlementCurrency(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TLabel* lblRestrictMaximumOrderValueForSettlementCurrency = nullptr;
    vcl::TComboBox* CBoxSide = nullptr;

#include "frames/FrameRowsAsHandlers.h"
#include "frames/restrictions/RestrictMaximumOrderValueForSettlementCurrency.def"
#include "frames/RowsEnd.h"
};

} // namespace scrivel
