// The clients page's list sub-pages give their controls the room they need:
// on every sheet of pcClientSomeSecurities (and of the page controls inside
// it) every shown control, the frames' buttons and grids among them, lies
// inside the sheet and inside each control that holds it, in both
// languages (the tab texts decide how many tab rows the sheets lose).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClientsFixture.h"
#include "vcl/ComCtrls.h"

namespace scrivel::testing
{
namespace
{

class ClientsSubPagesRoomTest : public ClientsPageTest
{
};

// The control's client area on the screen.
vcl::TRect ClientOnScreen(const vcl::TControl& control)
{
    const vcl::TPoint origin = control.ClientToScreen(vcl::TPoint{0, 0});
    return vcl::TRect(origin.X, origin.Y, origin.X + control.ClientWidth(), origin.Y + control.ClientHeight());
}

vcl::TRect BoundsOnScreen(const vcl::TControl& control)
{
    const vcl::TRect client = ClientOnScreen(*control.Parent());
    const vcl::TRect bounds = control.BoundsRect();
    return vcl::TRect(client.Left + bounds.Left, client.Top + bounds.Top, client.Left + bounds.Right,
                      client.Top + bounds.Bottom);
}

vcl::TRect Intersected(const vcl::TRect& a, const vcl::TRect& b)
{
    return vcl::TRect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                      std::min(a.Bottom, b.Bottom));
}

bool Inside(const vcl::TRect& inner, const vcl::TRect& outer)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

std::string Text(const vcl::TRect& r)
{
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + ")-(" + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + ")";
}

// Every shown control under the holder, checked against the room the
// holders above it leave (room: the part of the sheet still seen). The
// sheets of a page control inside are all checked, shown or not: each is
// the room of its own controls when its tab is chosen.
void CheckRoom(const vcl::TWinControl& holder, const vcl::TRect& room, const std::string& path,
               std::vector<std::string>& faults)
{
    for (int i = 0; i < holder.ControlCount(); ++i)
    {
        const vcl::TControl& control = *holder.Controls(i);
        const bool sheet = dynamic_cast<const vcl::TTabSheet*>(&control) != nullptr;
        if (!control.Visible() && !sheet)
            continue;
        const std::string name = path + "/" + control.Name();
        const vcl::TRect bounds = BoundsOnScreen(control);
        if (!Inside(bounds, room))
            faults.push_back(name + " at " + Text(bounds) + " outside " + Text(room));
        if (const auto* inner = dynamic_cast<const vcl::TWinControl*>(&control))
            CheckRoom(*inner, Intersected(room, ClientOnScreen(control)), name, faults);
    }
}

TEST_F(ClientsSubPagesRoomTest, EveryControlOfEverySheetLiesInsideItsSheet)
{
    AddClient("ABC");
    for (const LANGID language : {kRussian, kEnglish})
    {
        SCOPED_TRACE(language == kRussian ? "Russian" : "English");
        UseLanguage(language);
        form.reset();
        form = std::make_unique<TClientsTestForm>(vcl::Application);
        form->Show();
        win32ui::testing::PumpMessages();
        page = nullptr;
        Mount();
        Select("ABC");
        vcl::TPageControl& pages = *page->pcClientSomeSecurities;
        ASSERT_GT(pages.PageCount(), 0);
        for (int i = 0; i < pages.PageCount(); ++i)
        {
            vcl::TTabSheet& sheet = *pages.Pages(i);
            pages.SetActivePage(&sheet);
            win32ui::testing::PumpMessages();
            SCOPED_TRACE(sheet.Name());
            // The sheet keeps room for its controls at all.
            EXPECT_GT(sheet.ClientHeight(), 250);
            std::vector<std::string> faults;
            CheckRoom(sheet, ClientOnScreen(sheet), sheet.Name(), faults);
            for (const std::string& fault : faults)
                ADD_FAILURE() << fault;
        }
    }
}

} // namespace
} // namespace scrivel::testing
