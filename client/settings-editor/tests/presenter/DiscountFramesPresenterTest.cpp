// The security discounts frame under the presenter, in both languages: three
// securities, the second held short, so that its collateral cell is greyed,
// and the short-position combo open over the first row's cell.
#include <memory>

#include "FramePresenterFixture.h"
#include "frames/GridFrame.h"
#include "frames/lists/SecurityDiscountsFrame.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

namespace scrivel::testing
{
namespace
{

using vcl::testing::Cp1251;

// Both headers below read these macros, the first to declare the form and the second to define it,
// so the order matters.
#define TEST_FORM TDiscountsForm
#define TEST_FORM_FIELDS "presenter/DiscountFramesPresenterFormFields.def"
#define TEST_FORM_ROWS "presenter/DiscountFramesPresenterForm.def"
#include "TestFormDeclare.h"
#include "TestFormDefine.h"

class DiscountFramesPresenter : public FramePresenterTest
{
};

TEST_F(DiscountFramesPresenter, SecurityDiscountsWithAGreyedCollateralCell)
{
    // Comes before the form is created, since loading the form needs the frame classes by name.
    RegisterFrameClasses();
    for (const LANGID language : {kRussian, kEnglish})
    {
        SCOPED_TRACE(language);
        UseLanguage(language);
        TSecurityDiscountList list;
        struct Row
        {
            const char* code;
            double dLong, dShort, dMinLong, dMinShort, kLong, kShort;
            const char* currency;
            int collateral, shortPosition;
        };
        // SBER is the one row with a short position of 1, which is what makes its collateral cell
        // refuse the focus. A value of -1 means not set.
        for (const Row& row :
             {Row{"GAZP", 0.25, 0.3, 0.1, 0.15, 1, 1, "RUB", 1, 0}, Row{"SBER", 0.2, -1, -1, -1, 1.5, 1, "USD", 0, 1},
              Row{"YNDX", -1, 0.5, -1, 0.2, 1, 2, "", 0, 0}})
        {
            auto record = std::make_unique<TSecurityDiscounts>();
            record->code = row.code;
            record->DLong = row.dLong;
            record->DShort = row.dShort;
            record->DMinLong = row.dMinLong;
            record->DMinShort = row.dMinShort;
            record->KLong = row.kLong;
            record->KShort = row.kShort;
            record->text = row.currency;
            record->flagA = row.collateral;
            record->flagB = row.shortPosition;
            // The list takes over the record, and the pointer is empty afterwards.
            list.push_back(std::move(record));
        }
        // These and the list are passed to the frame by address, so they are declared before the
        // form and outlive it.
        double kLong = 1.5;
        double kShort = -1;
        double kRel = 25;
        auto form = std::make_unique<TDiscountsForm>(vcl::Application);
        TTFrameSecurityDiscounts& frame = *form->frmSecurityDiscountsGlobal;
        frame.SetDataAndRefill(&list, &kLong, nullptr, &kRel, &kShort);
        form->Show();
        Pump();

        vcl::TStringGrid& grid = *frame.strGrdSecurityDiscounts;
        grid.SetFocus();
        // The short-position combo over the first row's cell; the second
        // row's collateral cell refused and greyed.
        ASSERT_TRUE(grid.FocusCell(9, 1));
        EXPECT_TRUE(frame.CBoxShortPos->Visible());
        // Row 0 holds the titles, so row 2 is the second security, SBER. Column 8 is its
        // collateral and column 9 the short position.
        EXPECT_FALSE(grid.FocusCell(8, 2));
        bool greyed = false;
        // A cell is drawn in several steps, and one with the button-face brush is enough.
        // clBtnFace is a system colour, so it is turned into its RGB value before it is compared
        // with the recorded brush.
        for (const vcl::TDrawStep& step : grid.DrawCell(8, 2))
            greyed = greyed || step.brush == vcl::ColorToRGB(vcl::clBtnFace);
        EXPECT_TRUE(greyed);
        EXPECT_EQ(frame.edtKLong->Text(), "1.5");
        // The -1 in kShort is shown as an empty edit, while the 1.5 in kLong is shown as it is.
        EXPECT_EQ(frame.edtKShort->Text(), "");
        Pump();
        Shot(form->Handle(),
             language == kRussian ? "scrivel-frames-security-discounts-ru" : "scrivel-frames-security-discounts-en");
        // The form goes before the next pass switches the language and builds a new one.
        form.reset();
    }
}

} // namespace
} // namespace scrivel::testing
