// The discounts of single securities used in margin calculation, with the
// owner's three base coefficients above the grid. Self-bound: a row goes
// into its record when the selection leaves it; leaving the frame rebuilds
// the whole list from the grid, and only when every row reads and no code
// repeats does the bound list take the new records.
#pragma once

#include "frames/GridFrame.h"
#include "model/DealerEditorTypes.h"
#include "model/SectionRecords.h"
#include "vcl/Buttons.h"

namespace scrivel
{

using TSecurityDiscountList = TOwnedList<TSecurityDiscounts>;

class TTFrameSecurityDiscounts : public TGridFrame
{
public:
    explicit TTFrameSecurityDiscounts(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/SecurityDiscountsFrame.def"
#include "frames/RowsEnd.h"

    // Any of the coefficients may be absent (null): its edit stays empty.
    void SetDataAndRefill(TSecurityDiscountList* list, double* kLong, vcl::TTreeNode* node, double* kRel,
                          double* kShort);
    void Refill() override;
    void ClearForm(bool enabled) override;
    // Reads the row and, when it passes, copies it into the row's record;
    // a failure is shown and the editor opened on the row.
    bool CheckAndStoreRow(int row);
    // The position (from 1) of the first record whose code repeats an
    // earlier one, 0 when none does.
    static int FindDuplicateCode(const TSecurityDiscountList& list);

private:
    TSecurityDiscounts* RecordAt(int row) const;
    void WriteRow(int row, const TSecurityDiscounts& record);
    double* CoefficientOf(int tag) const;
    void OpenEditor(int col, int row);

    TSecurityDiscountList* list_ = nullptr;
    double* kLong_ = nullptr;
    double* kShort_ = nullptr;
    double* kRel_ = nullptr;
};

// Registers the discounts, currency replacement and class-to-list frame
// classes by name.
void RegisterDiscountFrameClasses();

} // namespace scrivel
