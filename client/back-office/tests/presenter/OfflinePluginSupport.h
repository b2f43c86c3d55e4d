// The plug-in started offline under the presenter, the one the dialogs find
// for the test's length: the test takes its dialogs down before TearDown,
// which lets the presenter draw what is left of them and then takes the
// plug-in down. Mivo is the plug-in's class, for the tests that need a seam
// of their own on it.
#pragma once

#include "tests/KorrinTestSupport.h"
#include "PeerTextSupport.h"
#include "PresenterFixture.h"

#include <memory>

namespace korrin_presenter
{
template <class Mivo = korrin_test::TestMivo>
class OfflinePluginPresenter : public qtpresenter::testing::PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        plugin_ = std::make_unique<Mivo>();
        plugin_->StartOffline();
        SetThePlugin(plugin_.get());
        info_ = plugin_->GetPluginGlobalInfo();
    }
    void TearDown() override
    {
        Pump();
        SetThePlugin(nullptr);
        plugin_.reset();
        PresenterTest::TearDown();
    }

    std::unique_ptr<Mivo> plugin_;
    CGlobalInfo* info_ = nullptr;
};
} // namespace korrin_presenter
