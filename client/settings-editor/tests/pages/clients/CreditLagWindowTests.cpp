// The margin-lending page on the editing window itself: a refused value
// keeps the page in front when the option tree is clicked, the lists typed
// into its edits reach the file without a ";", and the daily loss limit
// shows what it stored.
#include "../limits/VolumePagesFixture.h"
#include "pages/clients/CreditLagPage.h"

namespace scrivel::testing
{
namespace
{

// Library supplies the settings text, Session runs a lambda on the editing window, and ReadBack
// gives the options as stored. A rule is therefore checked twice: on the live page and its model
// inside the lambda, and on the saved result after it.
class CreditLagWindow : public VolumePagesTest
{
protected:
    TCreditLagPage& Page(TformDealerEditor& w) { return PageOn<TCreditLagPage>(w.tabCreditLag); }
    // The option tree clicked on the first node while the focus is on the
    // page: the control being left runs its check first.
    static void ClickFirstNode(TformDealerEditor& w)
    {
        // Selecting the node and running the click handler are separate steps. Messages are pumped
        // last, so that whatever either step queued is handled before the caller looks at the
        // focus or the active page.
        w.treeOptions->SetSelected(w.treeOptions->Items().Item(0));
        w.treeOptionsClick(w.treeOptions);
        win32ui::testing::PumpMessages();
    }
    // The values the refused edits would change.
    static std::string Values(const TOptDealer& d)
    {
        // One string covers the field behind every row of kRefusedCases, so a single comparison
        // also catches a refused edit that spills into a neighbouring field. A new row needs its
        // field added here, or the "model unchanged" check says nothing about it. std::to_string
        // prints floating values with six decimals, so smaller changes do not show.
        return std::to_string(d.ThresMarginCoeff) + "|" + std::to_string(d.MaxSecurityAssetPercent) + "|" +
               std::to_string(d.UseDiscountsType) + "|" + std::to_string(d.MinDiscRateShort) + "|" +
               std::to_string(d.MDPlusMinMarginCalcRate) + "|" + std::to_string(d.LossLimit) + "|" + d.LossLimitUnit;
    }
};

// A value that fails its check when the tree is clicked: the message, the
// page still shown on its own node, the focus on the control at fault and
// the model as it was.
struct RefusedCase
{
    const char* name;
    // A pointer to member lets the table name an edit before any page exists; it is resolved with
    // page.*c.edit inside the session.
    vcl::TEdit* TCreditLagPage::*edit;
    const char* text;
    const char* message;
    // The control that gets the focus back (the edit itself when null).
    vcl::TEdit* TCreditLagPage::*focused;
};

// In the first five rows the typed text is itself at fault, for example 5 against the range 10 to
// 100. In the last row 10 is a proper number and what is missing is the currency, so the focus is
// expected on another control than the one typed into.
const RefusedCase kRefusedCases[] = {
    {"threshold out of range", &TCreditLagPage::edtThresMarginCoeff, "5",
     "Недопустимое значение 5. Значение должно быть в диапазоне от 10 до 100", nullptr},
    {"share no number", &TCreditLagPage::edtMaxSecurityAssetPercent, "1..2",
     "Недопустимый формат максимальной доли бумаг", nullptr},
    {"market risk level empty", &TCreditLagPage::edtUseDiscountsType, "", "Недопустимый уровень ставки рыночного риска",
     nullptr},
    {"minimal discount above 1", &TCreditLagPage::edtMinDiscRateShort, "2",
     "Недопустимый формат корректировки минимального дисконта", nullptr},
    {"MD+ rate above 1", &TCreditLagPage::edtMDPlusMinimumMarginCalculationRate, "3", "Неверное значение: 3", nullptr},
    {"fixed loss without currency", &TCreditLagPage::edtLossLimitValue, "10", "Не указана валюта!",
     &TCreditLagPage::edtLossLimitCurrency},
};

TEST_F(CreditLagWindow, ARefusedValueKeepsThePageInFrontUntilItIsCorrected)
{
    for (const RefusedCase& c : kRefusedCases)
    {
        SCOPED_TRACE(c.name);
        // The log is emptied for each case because the comparison after the session expects
        // exactly one message.
        win32ui::ClearMessageBoxLog();
        // The MD+ rate and the loss limit have no line here, so the 0.5 and -1 read back at the
        // end are the values an absent key gives.
        Library({"[GENERAL]", "ThresMarginCoeff=50", "MaxSecurityAssetPercent=70", "UseDiscountsType=2",
                 "[SecurityDiscounts]", "MinDiscRateLong=0.2", "MinDiscRateShort=0.3"});
        // The answer is queued before the session starts, since the box opens in the middle of the
        // tree click.
        ExpectMessageBox(IDOK, "", Cp1251(c.message));
        ASSERT_TRUE(Session(
            [&](TformDealerEditor& w)
            {
                w.SelectNode(TCreditLagPage::kNode);
                TCreditLagPage& page = Page(w);
                // Taken after the node is selected, so that only the refused edit lies between the
                // two snapshots.
                const std::string before = Values(*w.OptDealer());
                vcl::TEdit& edit = *(page.*c.edit);
                const std::string shown = edit.Text();
                // Item 1 is the fixed amount, the style that needs a currency. It is set before
                // the edit gets the focus, so the check runs with the style already in place.
                if (c.focused != nullptr)
                    page.cBoxLossLimitStyle->SetItemIndex(1);
                Focus(edit);
                edit.SetText(c.text);
                ClickFirstNode(w);
                EXPECT_EQ(w.pageOptions->ActivePage(), w.tabCreditLag);
                EXPECT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), TCreditLagPage::kNode);
                EXPECT_TRUE((c.focused != nullptr ? *(page.*c.focused) : edit).Focused());
                EXPECT_EQ(Values(*w.OptDealer()), before);
                // Corrected, the tree leads on.
                edit.SetText(shown);
                if (c.focused != nullptr)
                    page.cBoxLossLimitStyle->SetItemIndex(0);
                ClickFirstNode(w);
                EXPECT_EQ(w.pageOptions->ActivePage(), w.tabGeneral);
            }));
        // One message for two tree clicks: the corrected value has to leave the page silently.
        EXPECT_EQ(Messages(), Expected({c.message}));
        const auto back = ReadBack();
        EXPECT_DOUBLE_EQ(back->ThresMarginCoeff, 50);
        EXPECT_DOUBLE_EQ(back->MaxSecurityAssetPercent, 70);
        EXPECT_EQ(back->UseDiscountsType, 2);
        EXPECT_DOUBLE_EQ(back->MinDiscRateShort, 0.3);
        EXPECT_DOUBLE_EQ(back->MDPlusMinMarginCalcRate, 0.5);
        EXPECT_DOUBLE_EQ(back->LossLimit, -1);
    }
}

TEST_F(CreditLagWindow, APastedSemicolonInAListIsTakenAsAComma)
{
    Library({"[GENERAL]", "NegativeMoneyToShort=1"});
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            w.SelectNode(TCreditLagPage::kNode);
            TCreditLagPage& page = Page(w);
            PutAndLeave(w, *page.edtNegativeMoneyToShortTags, "EQTV;FUTS");
            PutAndLeave(w, *page.edtClassesWithIgnoreRstrTransfer, "TQBR;EQBR");
            PutAndLeave(w, *page.edtRestrNoneMarginBuy, "SPBFUT;;TQBR");
            // The ";" key itself is refused with a beep.
            win32ui::ClearBeepLog();
            // Emptied first so the typed keys stand alone: of "A;B" the two letters arrive and the
            // separator costs one beep.
            page.edtRestrNoneMarginBuy->SetText("");
            TypeKeys(*page.edtRestrNoneMarginBuy, "A;B");
            EXPECT_EQ(page.edtRestrNoneMarginBuy->Text(), "AB");
            EXPECT_EQ(win32ui::BeepLog().size(), 1u);
            // The typing above replaced the pasted list, so it is entered again for the file
            // checks below.
            PutAndLeave(w, *page.edtRestrNoneMarginBuy, "SPBFUT;;TQBR");
        }));
    // The whole saved text is searched, so a ";" under any key fails the test, not just one in the
    // three lists.
    const std::string& saved = host->saved["W1"];
    EXPECT_EQ(saved.find(';'), std::string::npos) << saved;
    const auto back = ReadBack();
    EXPECT_EQ(back->NegativeMoneyToShortClasses, "EQTV,FUTS");
    // The codes come back sorted: "TQBR;EQBR" is stored as "EQBR,TQBR". The next list shows that a
    // doubled separator leaves no empty item: "SPBFUT;;TQBR" becomes "SPBFUT,TQBR".
    EXPECT_EQ(back->ClassesWithIgnoreRstrTransfer, "EQBR,TQBR");
    EXPECT_EQ(back->ClassesWithIgnoreRstrNMBuy, "SPBFUT,TQBR");
}

TEST_F(CreditLagWindow, TheDailyLossLimitShowsWhatItStored)
{
    Library({"[GENERAL]"});
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            w.SelectNode(TCreditLagPage::kNode);
            TCreditLagPage& page = Page(w);
            Focus(*page.edtLossLimitValue);
            // Value, style and currency are all set before the focus leaves, because a fixed
            // amount without a currency is refused. Leaving then normalises the texts: "12.50" is
            // shown as "12.5" and " USD " loses its blanks.
            page.edtLossLimitValue->SetText("12.50");
            page.cBoxLossLimitStyle->SetItemIndex(1);
            page.edtLossLimitCurrency->SetText(" USD ");
            Away(w);
            EXPECT_EQ(page.edtLossLimitValue->Text(), "12.5");
            EXPECT_EQ(page.edtLossLimitCurrency->Text(), "USD");
            EXPECT_DOUBLE_EQ(w.OptDealer()->LossLimit, 12.5);
            EXPECT_EQ(w.OptDealer()->LossLimitUnit, "USD");
        }));
    const auto back = ReadBack();
    EXPECT_DOUBLE_EQ(back->LossLimit, 12.5);
    EXPECT_EQ(back->LossLimitUnit, "USD");
}

TEST_F(CreditLagWindow, TheLossLimitMessagesAreTheSameInTheEnglishBuild)
{
    // Both languages are set before the window is opened. The captions follow them, while the
    // expected currency message stays in Russian.
    SetBuildLanguage(kEnglish);
    vcl::SetTextLanguage(kEnglish);
    Library({"[GENERAL]"});
    ExpectMessageBox(IDOK, "", Cp1251("Не указана валюта!"));
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            w.SelectNode(TCreditLagPage::kNode);
            TCreditLagPage& page = Page(w);
            EXPECT_EQ(page.Label26->Caption(), "Settings of margin lending");
            EXPECT_EQ(page.cBoxLossLimitStyle->Items().Strings(1), "fix");
            Focus(*page.edtLossLimitValue);
            page.edtLossLimitValue->SetText("10");
            page.cBoxLossLimitStyle->SetItemIndex(1);
            Away(w);
            EXPECT_TRUE(page.edtLossLimitCurrency->Focused());
            // With the value empty the missing currency no longer matters, even though the fixed
            // style is still chosen. The count after the session confirms that this second leave
            // raised no box.
            page.edtLossLimitValue->SetText("");
            Away(w);
        }));
    EXPECT_EQ(Messages().size(), 1u);
}

} // namespace
} // namespace scrivel::testing
