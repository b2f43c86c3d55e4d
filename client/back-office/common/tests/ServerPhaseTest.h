// The fixture of a test against the real server its script started, on any
// fixture of the plug-in's tests (Base): outside the script (its phase
// variable unset) the test is skipped; under it, the test program logs on
// before the test's own start (AfterLogOn) and the connection library goes
// after the test's own end (BeforeLogOff).
#pragma once

#include "ServerTestSupport.h"

#include <gtest/gtest.h>

namespace korrin_test
{
template <class Base>
class ServerPhaseTest : public Base
{
protected:
    ServerPhaseTest(const char* phaseVariable, const char* script) : m_phaseVariable(phaseVariable), m_script(script)
    {
    }

    // The test's own start, once logged on; a step that fails returns from
    // it and the test does not run.
    virtual void AfterLogOn() {}
    // The test's own end, also after a skip or a failed start.
    virtual void BeforeLogOff() {}

    bool UnderScript() const { return !server_test::Env(m_phaseVariable).empty(); }

    void SetUp() override
    {
        Base::SetUp();
        if (!UnderScript())
            GTEST_SKIP() << "runs under " << m_script;
        ASSERT_TRUE(server_test::ConnectToServer());
        AfterLogOn();
    }

    void TearDown() override
    {
        BeforeLogOff();
        if (UnderScript())
            MA_Destroy();
        Base::TearDown();
    }

private:
    const char* m_phaseVariable;
    const char* m_script;
};
} // namespace korrin_test
