// For a test program that shows pages: the presenter ends after its last
// test, inside main, and the browser's engine stops with the Qt
// application instead of running on while the process exits.
#pragma once

#include <gtest/gtest.h>

#include "qtpresenter/Presenter.h"

namespace qtpresenter::testing
{

class EndAfterTests final : public ::testing::Environment
{
public:
    void TearDown() override { qtpresenter::End(); }
};

inline ::testing::Environment* const kEndAfterTests = ::testing::AddGlobalTestEnvironment(new EndAfterTests);

} // namespace qtpresenter::testing
