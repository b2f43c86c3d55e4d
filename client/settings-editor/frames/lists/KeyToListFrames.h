// Two-column frames whose rows are a key and a comma list: market-risk rate
// levels and exchange commission classes, each with the classes that have
// it, and the currencies of the position price with their instruments.
//
// The first two rebuild their bound list from the grid: the grid is edited
// freely and, when the frame is left or Add is pressed, the whole grid is
// checked and, only when every row passes, turned into a new list that
// takes the bound one's place (ApplyGrid). The position price frame writes
// every edit into its record at once and reports on leaving.
#pragma once

#include "frames/GridFrame.h"
#include "model/SectionRecords.h"
#include "vcl/Buttons.h"

namespace scrivel
{

// What the two list-rebuilding frames share: the bound list, the node, the
// all-marker flag (a class cell of exactly "<ALL>" stands for all classes)
// and the reading of the class cells into the new list.
class TKeyToClassesFrame : public TGridFrame
{
public:
    // The owner's list (none: nothing bound), the page's node and whether
    // "<ALL>" may stand for all classes; the grid is refilled.
    void SetDataAndRefill(TOwnedList<TBoardTag>* list, vcl::TTreeNode* node, bool allMarker);
    void Refill() override;
    // Checks the grid and, when it passes, puts its rows into the bound
    // list; false (the list as it was) after a failure's report. True
    // without a list.
    virtual bool ApplyGrid() = 0;
    TOwnedList<TBoardTag>* List() const { return list_; }

protected:
    explicit TKeyToClassesFrame(vcl::TComponent* owner) : TGridFrame(owner) {}
    virtual AnsiString KeyTitle() const = 0;
    virtual AnsiString ListTitle() const = 0;
    // The class cells, row by row, into built: known classes (or "<ALL>"
    // where allowed), a class in one row only. The first failure is
    // reported on its class cell: false.
    bool ReadClassCells(TOwnedList<TBoardTag>& built);
    // The built list takes the bound one's place, sorted, and the grid is
    // written again from it.
    void Replace(TOwnedList<TBoardTag>& built, bool byNumber);
    // Add's row, the class cell opened; a key already listed is told and
    // selected instead.
    void AddKeyRow(const AnsiString& key, const AnsiString& duplicated);
    // Whether the data row still shows the key of the record it was filled
    // from (the refill marks each row with its record, and the mark moves
    // with the row as rows are added and deleted; a row added anew has
    // none): a key the list holds as it stands (the file gave it) passes the
    // check in its own row only, not in another row it is typed into.
    bool ShowsOwnKey(int row) const;

    TOwnedList<TBoardTag>* list_ = nullptr;
};

class TFrameDiscountsTypeByClasses : public TKeyToClassesFrame
{
public:
    explicit TFrameDiscountsTypeByClasses(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/DiscountsTypeByClasses.def"
#include "frames/RowsEnd.h"

    // The caption is set; with no list the grid stays as it is.
    void SetDataAndRefill(TOwnedList<TBoardTag>* list, vcl::TTreeNode* node, bool allMarker);
    bool ApplyGrid() override;

protected:
    AnsiString KeyTitle() const override;
    AnsiString ListTitle() const override;
};

class TfrmMOEXCommissionClasses : public TKeyToClassesFrame
{
public:
    explicit TfrmMOEXCommissionClasses(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/MOEXCommissionClasses.def"
#include "frames/RowsEnd.h"

    bool ApplyGrid() override;

protected:
    AnsiString KeyTitle() const override;
    AnsiString ListTitle() const override;
};

using TPositionPriceCurrencyList = TOwnedList<TDEPositionPriceCurrencyItem>;

class TFrmPositionPriceCurrency : public TGridFrame
{
public:
    explicit TFrmPositionPriceCurrency(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/PositionPriceCurrency.def"
#include "frames/RowsEnd.h"

    // Keeps the list and node; refills unless the selecting flag is set
    // (the frame's own selection caused the rebinding), which is cleared.
    void SetDataAndRefill(TPositionPriceCurrencyList* list, vcl::TTreeNode* node);
    void ClearForm(bool enabled) override;
    void Refill() override;
    // Every record has instruments, no instrument stands under two
    // currencies, no currency repeats; the first failure is reported on
    // its cell: false.
    bool CheckAll();
    // For a record's index: its first instrument another record lists;
    // for -1: the first instrument met again, on the record meeting it.
    bool CheckRepeatedInstruments(int index);

private:
    TDEPositionPriceCurrencyItem* ItemOfRow(int row) const;
    bool Fail(const AnsiString& message, int col, int row);
    void SelectAndEdit(int col, int row);
    // A click on the frame or its group box: the check, with a list and a
    // current data row.
    void CheckOnClick();

    TPositionPriceCurrencyList* list_ = nullptr;
};

void RegisterKeyToListFrameClasses();

} // namespace scrivel
