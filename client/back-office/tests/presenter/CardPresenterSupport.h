// The offline user card of user 42 under the presenter: the card and its
// frame go first, the presenter draws what is left of them, then the
// plug-in goes.
#pragma once

#include "OfflineCardSupport.h"
#include "PresenterFixture.h"

namespace card_test
{
class CardPresenter : public OfflineCard<qtpresenter::testing::PresenterTest>
{
protected:
    void ShowFrame()
    {
        ShowWindow(frame, SW_SHOW);
        UpdateWindow(frame);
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
