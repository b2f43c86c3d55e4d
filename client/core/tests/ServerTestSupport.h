// The real server as the client core's server tests reach it: a script
// starts hestor and passes its facts in the environment (VELCORE_SERVER_PORT,
// _SETTINGS, _LOGIN, _PASSWORD_FILE); outside the script the facts are empty
// and the tests skip.
#pragma once

#include "ScriptLogOn.h"

#include <gtest/gtest.h>

#include <string>

namespace server_test
{

// The script's log-on (LogOnAsTheScriptsLogin) as a test's assertion.
inline ::testing::AssertionResult ConnectToServer()
{
    std::string error;
    if (!LogOnAsTheScriptsLogin(error))
        return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

// A suite of server tests that only need the log-on: skipped unless the
// script set the port and the suite's own fact, connected before each test
// and the connection library taken down after it.
class ConnectedTest : public ::testing::Test
{
protected:
    explicit ConnectedTest(const char* fact) : m_fact(fact) {}

    void SetUp() override
    {
        if (Env("VELCORE_SERVER_PORT").empty() || Env(m_fact).empty())
            GTEST_SKIP() << "runs under the server script";
        ASSERT_TRUE(ConnectToServer());
    }
    void TearDown() override { MA_Destroy(); }

private:
    const char* m_fact;
};

} // namespace server_test
