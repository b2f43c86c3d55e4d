// The frames of lists keyed by an instrument with one to three values:
// reference prices, position limits, the market-to-limit price percents and
// the non-trade instruction tags are list-filled (Fill, row checks on
// leaving a row, grid-row Add and Delete; the main window reads the grid
// back on exit and calls ResortTable or Fill); the security-and-value table
// is host-bound (the main window fills it and writes it back).
#pragma once

#include <array>

#include "frames/GridFrame.h"
#include "model/DealerEditorTypes.h"
#include "model/SectionRecords.h"
#include "vcl/Buttons.h"

namespace scrivel
{

// The four list-filled classes share their layout (a centred title over a
// three-column grid, Add and Delete) and their handlers; each states its
// titles, keys, checks and deletion.
class TInstrumentValueFrame : public TGridFrame
{
public:
#include "frames/FrameRowsAsFields.h"
#include "frames/InstrumentValueMembers.def"
#include "frames/RowsEnd.h"

protected:
    explicit TInstrumentValueFrame(vcl::TComponent* owner);
    // After the rows are loaded: the shared controls and the key rules.
    void Bind(const TFrameKeyRules& keys);

    virtual std::vector<AnsiString> Titles() const = 0;
    AnsiString Placeholder() const;
    // The columns' checks on leaving a row (forAdd: only those Add runs
    // first); a failure has shown its message and selected the cell.
    virtual bool CheckRows(bool forAdd) = 0;
    // Esc in an open editor on a data row whose key is not empty: whether
    // the current column is one the frame empties.
    virtual bool EscapeEmpties(int col) const = 0;
    // An empty key on Esc: deleted at once, or through Delete (which asks).
    virtual bool EscapeAsksDelete() const { return false; }
    // The key of an open editor in a data row: unchanged, replaced or NUL.
    virtual char FilterKey(int col, char key, const AnsiString& text) const = 0;
    // The new row's cells beside its empty key.
    virtual void FillNewRow(int /*row*/) {}
    virtual AnsiString DeleteQuestion() const;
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
};

class TfrmReferencePrice : public TInstrumentValueFrame
{
public:
    explicit TfrmReferencePrice(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    void Fill(const TOwnedList<TReferencePrice>* list);
    void ResortTable(TOwnedList<TReferencePrice>& list);

protected:
    std::vector<AnsiString> Titles() const override;
    bool CheckRows(bool forAdd) override;
    bool EscapeEmpties(int col) const override { return col == 1; }
    char FilterKey(int col, char key, const AnsiString& text) const override;
    void FillNewRow(int row) override;
};

class TfrmMaxPositionLimit : public TInstrumentValueFrame
{
public:
    explicit TfrmMaxPositionLimit(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    void Fill(const TOwnedList<TMaxPositionLimit>* list);

protected:
    std::vector<AnsiString> Titles() const override;
    bool CheckRows(bool forAdd) override;
    bool EscapeEmpties(int col) const override { return col == 1; }
    char FilterKey(int col, char key, const AnsiString& text) const override;
    AnsiString DeleteQuestion() const override;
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
    bool CheckRows(bool forAdd) override;
    bool EscapeEmpties(int col) const override { return col == 1 || col == 2; }
    char FilterKey(int col, char key, const AnsiString& text) const override;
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
    bool CheckRows(bool forAdd) override;
    bool EscapeEmpties(int col) const override { return col == 1 || col == 2; }
    bool EscapeAsksDelete() const override { return true; }
    char FilterKey(int col, char key, const AnsiString& text) const override;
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
