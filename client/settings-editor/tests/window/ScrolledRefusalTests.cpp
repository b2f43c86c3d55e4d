// A check that refuses what the person did in a window scrolled away from
// its option tree: the page at fault is shown through the tree, and the
// view stays where the person had it, the control the check points at in
// it, so that the next click lands where it was aimed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../pages/limits/VolumePagesFixture.h"
#include "frames/AddMultiCurrencyFrame.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/lists/SecurityDiscountsFrame.h"
#include "pages/clients/CreditLagPage.h"
#include "pages/general/GeneralPage.h"
#include "pages/limits/BrokerCommissionPage.h"
#include "pages/securities/AllowedSecurityPage.h"
#include "pages/securities/CurrenciesPage.h"

namespace scrivel::testing
{
namespace
{

class ScrolledRefusal : public VolumePagesTest
{
protected:
    // The control lies wholly inside the client area of the window (the
    // window itself, or the box that scrolls its pages).
    static bool InView(vcl::TWinControl& view, vcl::TWinControl& control)
    {
        RECT r{};
        GetWindowRect(control.Handle(), &r);
        MapWindowPoints(HWND_DESKTOP, view.Handle(), reinterpret_cast<POINT*>(&r), 2);
        RECT area{};
        GetClientRect(view.Handle(), &area);
        return r.left >= 0 && r.top >= 0 && r.right <= area.right && r.bottom <= area.bottom;
    }

    static void ShowSheet(vcl::TTabSheet* sheet) { sheet->PageControl()->SetActivePage(sheet); }

    // The session ends without a click: a click on Cancel would leave the
    // control at fault and run its check again.
    bool Cancelled(std::function<void(TformDealerEditor&)> look)
    {
        return Open("W1", false, {Look(std::move(look)), [this](HWND) { window->SetModalResult(vcl::mrCancel); }});
    }
};

std::unique_ptr<TSecurityDiscounts> Discount(const char* code)
{
    auto discount = std::make_unique<TSecurityDiscounts>();
    discount->code = code;
    discount->KLong = 1;
    discount->KShort = 1;
    return discount;
}

std::unique_ptr<TCurrencyDiscontList> MainCurrency(const char* code)
{
    auto record = std::make_unique<TCurrencyDiscontList>();
    record->mainCurrency = code;
    return record;
}

std::unique_ptr<TAllowedSecurity> AllowedClass(const char* code)
{
    auto record = std::make_unique<TAllowedSecurity>();
    record->classCode = code;
    return record;
}

// The window cut down to a screen of 1366x768 (a work area of 740 high),
// its pages scrolled to their far corner: the check of the control the
// person edited runs as the person goes to OK and refuses. The page at
// fault comes back through its node, the pages' view stays where it was,
// the control the check points at has the focus, in view, the tree stays
// in view beside it, and the message comes once.
TEST_F(ScrolledRefusal, TheViewStaysWhereThePersonHadItWhenACheckShowsThePageAtFault)
{
    // One caller that shows the page at fault through the tree: the
    // library, the node of its page, what puts the page into the state its
    // check refuses (the focus on the control the person edited) and
    // answers the control the check hands the focus back to, and the
    // message.
    struct Case
    {
        const char* name;
        std::vector<std::string> library;
        int node;
        std::function<vcl::TWinControl&(TformDealerEditor&)> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"a bad number in an edit of a page",
         {"[GENERAL]", "UseCommissionScale=1"},
         0,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             w.SelectNode(0);
             vcl::TEdit& edit = *PageOn<TGeneralPage>(w.pageOptions->ActivePage()).edtComisScaleMinComis;
             edit.SetText("x");
             Focus(edit);
             return edit;
         },
         "Неверная величина минимальной комиссии!"},
        {"a bad number in an edit of a group's scale",
         {"[CommissionScaleBoards]", "TQBR= ", "[bdTQBR_CommissionScale]", "0=0.2"},
         TBrokerCommissionPage::kNode,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             TBrokerCommissionPage& page = ShowFirstBrokerGroup(w);
             vcl::TEdit& edit = *page.edtClassComisDetailMinComis;
             edit.SetText("x");
             Focus(edit);
             return edit;
         },
         "Неверная величина минимальной комиссии!"},
        {"an unknown class left in a class panel",
         {"[GENERAL]"},
         TAllowedSecurityPage::kHardNode,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             w.OptDealer()->RestrictOpenSecurity.push_back(AllowedClass("XXXX"));
             w.SelectNode(TAllowedSecurityPage::kHardNode);
             vcl::TStringGrid& grid =
                 *PageOn<TAllowedSecurityPage>(w.tabAllowedSecurity).frmRestrictOpenSecur->strGrdClasses;
             Focus(grid);
             return grid;
         },
         "Указанного класса не существует: XXXX"},
        {"a bad value in a row of a grid frame",
         {"[GENERAL]"},
         TCreditLagPage::kNode,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             w.OptDealer()->SecurityDiscounts.push_back(Discount("S1"));
             w.SelectNode(TCreditLagPage::kNode);
             TCreditLagPage& page = PageOn<TCreditLagPage>(w.tabCreditLag);
             ShowSheet(page.tsCLDiscounts);
             vcl::TStringGrid& grid = *page.frmSecurityDiscountsGlobal->strGrdSecurityDiscounts;
             grid.SetCells(1, 1, "1.5");
             Focus(grid);
             return grid;
         },
         "Имеются недопустимые значения по бумаге S1\rОшибка: Величина Д long не может превышать 1"},
        {"a security twice in the discounts",
         {"[GENERAL]"},
         TCreditLagPage::kNode,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             w.OptDealer()->SecurityDiscounts.push_back(Discount("S1"));
             w.OptDealer()->SecurityDiscounts.push_back(Discount("S2"));
             w.SelectNode(TCreditLagPage::kNode);
             TCreditLagPage& page = PageOn<TCreditLagPage>(w.tabCreditLag);
             ShowSheet(page.tsCLDiscounts);
             vcl::TStringGrid& grid = *page.frmSecurityDiscountsGlobal->strGrdSecurityDiscounts;
             grid.SetCells(0, 2, "S1");
             Focus(grid);
             return grid;
         },
         "Повторение значения: (S1)"},
        {"a main currency twice",
         {"[GENERAL]", "SupportMultiCurrency=1"},
         TCurrenciesPage::kNode,
         [](TformDealerEditor& w) -> vcl::TWinControl&
         {
             w.OptDealer()->Currencies.push_back(MainCurrency("USD"));
             w.OptDealer()->Currencies.push_back(MainCurrency("EUR"));
             w.SelectNode(TCurrenciesPage::kNode);
             vcl::TStringGrid& grid = *PageOn<TCurrenciesPage>(w.tabCurrencies).frmCurrencyDiscount->strGrdCurrencyMain;
             grid.SetCells(0, 2, "USD");
             Focus(grid);
             return grid;
         },
         "Повторение значения: USD"},
    };
    win32ui::SetScreen(RECT{0, 0, 1366, 768}, RECT{0, 0, 1366, 740});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        win32ui::ClearMessageBoxLog();
        Library(c.library);
        ExpectMessageBox(IDOK, "", Cp1251(c.message));
        bool looked = false;
        Cancelled(
            [&](TformDealerEditor& w)
            {
                w.SelectNode(c.node);
                vcl::TControlScrollBar& horz = w.sBoxPages->HorzScrollBar();
                vcl::TControlScrollBar& vert = w.sBoxPages->VertScrollBar();
                ASSERT_TRUE(horz.IsScrollBarVisible()) << "the window is cut down to the screen";
                ASSERT_TRUE(vert.IsScrollBarVisible()) << "the pages are cut down to its height";
                horz.SetPosition(horz.Range());
                vert.SetPosition(vert.Range());
                vcl::TWinControl& atFault = c.arrange(w);
                const int left = horz.Position();
                const int top = vert.Position();
                ASSERT_GT(left, 0);
                ASSERT_GT(top, 0);
                ASSERT_TRUE(InView(*w.sBoxPages, atFault)) << "the control edited is in the view";
                ASSERT_TRUE(InView(w, *w.treeOptions)) << "the tree beside the pages";
                Focus(*w.bBtnOK);
                looked = true;
                EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << "the check refused";
                EXPECT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), c.node);
                EXPECT_EQ(horz.Position(), left);
                EXPECT_EQ(vert.Position(), top);
                EXPECT_TRUE(HasFocus(atFault));
                EXPECT_TRUE(InView(*w.sBoxPages, atFault));
                EXPECT_TRUE(InView(w, *w.treeOptions));
            });
        EXPECT_TRUE(looked);
        EXPECT_EQ(Messages(), Expected({c.message}));
        DropWindow();
    }
}

} // namespace
} // namespace scrivel::testing
