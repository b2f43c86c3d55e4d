// The offline user card of user 42 under the presenter: the card and its
// frame go first, the presenter draws what is left of them, then the
// plug-in goes.
#pragma once

#include "tests/OfflineCardSupport.h"
#include "PresenterFixture.h"

#include "velcore/catalog/CatalogLayout.h"

namespace card_test
{
// The card's form at the foot of a frame of 1024 x 700, as the program lays
// a catalog's edit form: taller than the room, it scrolls in its pane.
inline void LayOutCardFrame(HWND frame, HWND form)
{
    MoveWindow(frame, 0, 0, 1024, 700, TRUE);
    velcore::CatalogWindows windows;
    windows.form = form;
    velcore::LayOutCatalog(frame, windows);
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
}

class CardPresenter : public OfflineCard<qtpresenter::testing::PresenterTest>
{
protected:
    void ShowFrame()
    {
        LayOutCardFrame(frame, card->GetHwnd());
        Pump();
    }

    void TearDown() override
    {
        DropCard();
        Pump();
        DropPlugin();
        PresenterTest::TearDown();
    }
};
} // namespace card_test
