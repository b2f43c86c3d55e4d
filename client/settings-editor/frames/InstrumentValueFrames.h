// The frames of lists keyed by an instrument with one to three values:
// reference prices, position limits, the market-to-limit price percents and
// the non-trade instruction tags are list-filled (Fill, row checks on
// leaving a row, grid-row Add and Delete; the main window reads the grid
// back on exit and calls ResortTable or Fill); the security-and-value table
// is host-bound (the main window fills it and writes it back).
#pragma once

#include <array>
#include <vector>

#include "frames/ColumnTable.h"
#include "frames/GridFrame.h"
#include "model/DealerEditorTypes.h"
#include "model/SectionRecords.h"
#include "resources/Texts.h"
#include "vcl/Buttons.h"

namespace scrivel
{

// A member's row of InstrumentValueColumns.def, read.
struct TInstrumentValueMember
{
    TFrameKeyRules keys;
    bool escapeAsksDelete;
    TextId deleteQuestion;
    // The columns Add checks first (-1 all).
    int addChecks;
    std::array<TextId, 3> titles;
    std::vector<TTableColumn> columns;
};

const TInstrumentValueMember& InstrumentValueMember(const char* className);

// The four list-filled classes share their layout (a centred title over a
// three-column grid, Add and Delete) and their handlers; each is its row of
// InstrumentValueColumns.def (titles, key filters, Escape on a blank row,
// checks, the new row's cells, Delete) and its own fill and deletion.
class TInstrumentValueFrame : public TGridFrame
{
public:
#include "frames/FrameRowsAsFields.h"
#include "frames/InstrumentValueMembers.def"
#include "frames/RowsEnd.h"

protected:
    TInstrumentValueFrame(vcl::TComponent* owner, const char* className);
    // After the rows are loaded: the shared controls and the row's key
    // rules.
    void Bind();

    // The row's column titles; a class whose titles its owner sets states
    // them itself.
    virtual std::vector<AnsiString> Titles() const;
    AnsiString RowTitle(int col) const;
    AnsiString Placeholder() const;
    // The grid without data rows after a deletion.
    virtual void AfterLastDeleted() {}
    // Writes the list's rows (the row count and title row already set).
    void PrepareRows(int count);
    // The grid filled from a list (none: the title row alone), each item's
    // three cells from texts.
    using TRowTexts = std::array<AnsiString, 3>;
    template <typename Item, typename Texts>
    void FillRows(const TOwnedList<Item>* list, Texts texts)
    {
        const int count = list == nullptr ? 0 : static_cast<int>(list->size());
        PrepareRows(count);
        for (int i = 0; i < count; ++i)
        {
            const TRowTexts cells = texts(*(*list)[static_cast<std::size_t>(i)]);
            for (int col = 0; col < 3; ++col)
                strGrid->SetCells(col, i + 1, cells[static_cast<std::size_t>(col)]);
        }
    }

private:
    // The columns' checks on leaving a row (forAdd: only those Add runs
    // first); a failure has shown its message and selected the cell.
    bool CheckRows(bool forAdd);

    const TInstrumentValueMember& member_;
};

class TfrmReferencePrice : public TInstrumentValueFrame
{
public:
    explicit TfrmReferencePrice(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    void Fill(const TOwnedList<TReferencePrice>* list);
    void ResortTable(TOwnedList<TReferencePrice>& list);
};

class TfrmMaxPositionLimit : public TInstrumentValueFrame
{
public:
    explicit TfrmMaxPositionLimit(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    void Fill(const TOwnedList<TMaxPositionLimit>* list);

protected:
    void AfterLastDeleted() override { Fill(nullptr); }
};

class TfrmMarketToLimitOrderPricePercent : public TInstrumentValueFrame
{
public:
    explicit TfrmMarketToLimitOrderPricePercent(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    void Fill(const TOwnedList<TMarketToLimitOrderPricePercent>* list);
    void ResortTable(TOwnedList<TMarketToLimitOrderPricePercent>& list);

    // The grid's texts and whether a negative value shows as an empty
    // cell, per value column; set by the constructor.
    AnsiString KeyTitle;
    AnsiString PlaceholderText;
    AnsiString FirstValueTitle;
    AnsiString SecondValueTitle;
    bool HideNegativeFirst = true;
    bool HideNegativeSecond = true;

protected:
    std::vector<AnsiString> Titles() const override;
};

class TfrmTranoutTag : public TInstrumentValueFrame
{
public:
    explicit TfrmTranoutTag(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    void Fill(const TOwnedList<TTranoutTag>* list);
    void ResortTable(TOwnedList<TTranoutTag>& list);

    AnsiString KeyTitle;
    AnsiString PlaceholderText;
    AnsiString FirstValueTitle;
    AnsiString SecondValueTitle;

protected:
    std::vector<AnsiString> Titles() const override;
    void AfterLastDeleted() override;
};

// One value per security, host-bound: the main window fills and writes it.
class TfrmTableSecurityAndValue : public TGridFrame
{
public:
    explicit TfrmTableSecurityAndValue(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/TableSecurityAndValue.def"
#include "frames/RowsEnd.h"
};

} // namespace scrivel
