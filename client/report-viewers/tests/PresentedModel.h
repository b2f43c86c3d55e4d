// The window model drawn by the presenter, offscreen and without the
// system's own dialogs, for the viewers' presenter tests.
#pragma once

#include <gtest/gtest.h>

#include "qtpresenter/Presenter.h"
#include "win32ui/testing/TestKit.h"

#include <cstdlib>

namespace viewers_testing
{

class PresentedModel : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        qtpresenter::Options options;
        options.systemDialogs = false;
        ASSERT_TRUE(qtpresenter::Start(options));
    }
    void TearDown() override
    {
        qtpresenter::Stop();
        ModelTest::TearDown();
    }
};

} // namespace viewers_testing
