// The editor's pages whose values lie in a scroll box taller than the box
// (margin lending, a client's leverage, the leverage templates), at the
// editor's size under the presenter: each box scrolled to its end as a
// person scrolls it, a screenshot at the top and at the end, and every
// control of the box reachable: each can be scrolled into view whole.
#include <functional>
#include <string>
#include <vector>

#include "EditorWindowPresenter.h"
#include "pages/clients/ClientLeveragePage.h"
#include "pages/clients/CreditLagPage.h"
#include "pages/templates/TemplatesPage.h"
#include "vcl/Forms.h"

namespace scrivel::testing
{
namespace
{

// One library for the three pages: a client with leverage settings and a
// leverage template, so that the client's and the template's boxes show
// their values.
constexpr const char* kLibrary = "[GENERAL]\r\nLimitKinds=0,1\r\nCreditLag=2\r\nMaxSecurityPartInCollateral=75.5\r\n"
                                 "[clABC_margin]\r\nMinMargin=5\r\nRstrTransfer=1\r\nLimitKinds=0,1\r\n"
                                 "[clM1_margin_template]\r\nMinMargin=9\r\nClients=C9\r\n";

struct BoxCase
{
    const char* name;
    int node;
    vcl::TTabSheet* TformDealerEditor::*sheet;
    // The page's scroll box on its sheet, its record selected.
    std::function<vcl::TScrollBox*(vcl::TTabSheet& sheet)> box;
    const char* shot;
};

template <class Page>
Page* PageOnSheet(vcl::TWinControl& sheet)
{
    for (int i = 0; i < sheet.ControlCount(); ++i)
        if (auto* page = dynamic_cast<Page*>(sheet.Controls(i)))
            return page;
    return nullptr;
}

const BoxCase kBoxCases[] = {
    {"MarginLending", TCreditLagPage::kNode, &TformDealerEditor::tabCreditLag,
     [](vcl::TTabSheet& sheet)
     {
         auto* page = PageOnSheet<TCreditLagPage>(sheet);
         return page != nullptr ? page->sBoxCreditLagOptions : nullptr;
     },
     "scrivel-scroll-margin-lending"},
    {"ClientLeverage", TClientLeveragePage::kNode, &TformDealerEditor::tabClientLAS,
     [](vcl::TTabSheet& sheet)
     {
         auto* page = PageOnSheet<TClientLeveragePage>(sheet);
         if (page == nullptr)
             return static_cast<vcl::TScrollBox*>(nullptr);
         // The client's row focused, as a click on it focuses it.
         vcl::TStringGrid& clients = *page->strGrdClientLimitAllow;
         for (int r = 1; r < clients.RowCount(); ++r)
             if (clients.Cells(0, r) == "ABC")
                 clients.FocusCell(0, r);
         win32ui::testing::PumpMessages();
         return page->sBoxClientMarginOptions;
     },
     "scrivel-scroll-client-leverage"},
    {"LeverageTemplates", TTemplatesPage::kLeverageNode, &TformDealerEditor::tabClientTemplates,
     [](vcl::TTabSheet& sheet)
     {
         auto* page = PageOnSheet<TTemplatesPage>(sheet);
         return page != nullptr ? page->sBoxTemplateMarginOptions : nullptr;
     },
     "scrivel-scroll-leverage-templates"},
};

// The control's rectangle in the box's client area.
RECT InBox(vcl::TScrollBox& box, vcl::TControl& control)
{
    RECT r{};
    GetWindowRect(control.Handle(), &r);
    MapWindowPoints(HWND_DESKTOP, box.Handle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool InView(vcl::TScrollBox& box, vcl::TControl& control)
{
    const RECT r = InBox(box, control);
    return r.left >= 0 && r.top >= 0 && r.right <= box.ClientWidth() && r.bottom <= box.ClientHeight();
}

class ScrollBoxesPresenter : public EditorWindowPresenterTest, public ::testing::WithParamInterface<BoxCase>
{
};

TEST_P(ScrollBoxesPresenter, EveryControlOfTheBoxCanBeReached)
{
    const BoxCase& c = GetParam();
    InBothBuilds(
        [&](const std::string& language)
        {
            EditServedW1(kLibrary, {"TQBR"},
                         [&](TformDealerEditor& window, HWND modal)
                         {
                             SelectOptionShowing(window, c.node, window.*c.sheet);
                             vcl::TScrollBox* box = c.box(*(window.*c.sheet));
                             ASSERT_NE(box, nullptr);
                             // The values reach below the box's edge: it scrolls.
                             ASSERT_TRUE(box->VertScrollBar().IsScrollBarVisible());
                             EXPECT_GT(box->VertScrollBar().Range(), box->ClientHeight());
                             const std::string name = std::string(c.shot) + "-" + language;
                             Shot(modal, name + "-top");
                             // To the end, as the bar's arrow at the bottom takes it.
                             const int last = box->VertScrollBar().Range() - box->ClientHeight();
                             for (int guard = 0; box->VertScrollBar().Position() < last && guard < 1000; ++guard)
                                 SendMessageA(box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
                             Pump();
                             EXPECT_EQ(box->VertScrollBar().Position(), last);
                             Shot(modal, name + "-end");
                             // Each shown control can be brought into view whole, as the
                             // focus brings it (the pages' checks on leaving a field keep
                             // the focus from moving freely here).
                             for (int i = 0; i < box->ControlCount(); ++i)
                             {
                                 vcl::TControl* control = box->Controls(i);
                                 if (!control->Visible())
                                     continue;
                                 box->ScrollInView(control);
                                 EXPECT_TRUE(InView(*box, *control)) << control->Name();
                             }
                             SendMessageA(box->Handle(), WM_VSCROLL, SB_TOP, 0);
                         });
        });
}

INSTANTIATE_TEST_SUITE_P(Pages, ScrollBoxesPresenter, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace scrivel::testing
