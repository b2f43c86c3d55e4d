// The list-filled frames of rows keyed by a class code: one value per class
// (TfrmTableClassAndValue) or a value and a currency per class
// (TfrmTableClassValueAndCurr). The main window fills them through Fill,
// which also sets how values are typed and how rows sort, and reads the
// grid back when an instance is left (frames/FrameChecks.h). The frames
// give the grid mechanics: Add through the host's class picker, the rows
// re-sorted as the selection moves, value checks, key filters and Delete.
#pragma once

#include "frames/GridFrame.h"
#include "grids/GridUtils.h"
#include "model/DealerEditorTypes.h"
#include "vcl/Buttons.h"

namespace scrivel
{

class TClassValueFrame : public TGridFrame
{
public:
#include "frames/FrameRowsAsFields.h"
#include "frames/classes/ClassValueMembers.def"
#include "frames/RowsEnd.h"

    // Set by Fill: the value column's title, whole numbers only, rows by the
    // class code as text (else as a number), negative values shown empty
    // (an empty value then reads back as not set).
    AnsiString ValueTitle;
    bool IntegerValues = false;
    bool SortByText = true;
    bool EmptyNegative = false;

protected:
    explicit TClassValueFrame(vcl::TComponent* owner);
    void Bind();
    // The grid's own checks of the value columns (each reports itself).
    virtual bool CheckColumns();
    // Enter in the open editor moves on from the cell.
    virtual void MoveOnEnter();
    // Escape in the open editor on a row whose class is set.
    virtual void ResetCell();
    virtual char FilterKey(char key);
    virtual bool AddRow() = 0;
    virtual AnsiString DeleteQuestion() const = 0;
    // A key typed into the value column: whole numbers or decimals.
    char FilterValueKey(char key) const;
};

class TfrmTableClassAndValue : public TClassValueFrame
{
public:
    explicit TfrmTableClassAndValue(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    // type 0 numbers, 1 whole numbers, 2 whole numbers with negative values
    // shown empty; valueTitle over column 1. A null list shows no rows.
    void Fill(const TOwnedList<TClassValueLine>* list, int type, const AnsiString& valueTitle);

protected:
    bool AddRow() override;
    AnsiString DeleteQuestion() const override;
};

class TfrmTableClassValueAndCurr : public TClassValueFrame
{
public:
    explicit TfrmTableClassValueAndCurr(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    void bBtnClassCodeAddEnter(vcl::TObject* sender);

    // mode 0 numbers, 1 whole numbers. The columns are titled as Add titles
    // them (class, volume, currency); title is kept as the value title.
    void Fill(const TOwnedList<TClassValueLine>* list, int mode, const AnsiString& title);

protected:
    bool CheckColumns() override;
    void MoveOnEnter() override;
    void ResetCell() override;
    char FilterKey(char key) override;
    bool AddRow() override;
    AnsiString DeleteQuestion() const override;
};

// The records as the grid fillers take them.
std::vector<TClassOrInstrumentRow> ClassValueRows(const TOwnedList<TClassValueLine>& list);

} // namespace scrivel
