// What the report tests share: a report that asks nothing of the server, and
// the model's test kit with the thread's locale English and the program's
// working folder given back after each test.
#pragma once

#include "velcore/reports/Reports.h"

#include "win32ui/testing/TestKit.h"
#include "windows.h"

#include <string>

namespace report_test
{

// Any report will do where nothing is asked of the server: it prepares
// nothing and takes any reply.
class QuietReport : public CZntReport
{
public:
    explicit QuietReport(CGlobalInfo* info = nullptr) : CZntReport(info) {}
    bool PrepareRequest(CAlert*, unsigned int) override { return true; }
    bool TakeReply(CAlert*) override { return true; }
};

class ReportTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        m_savedDirectory = PathAndName::str_workingDirectory;
    }
    void TearDown() override
    {
        PathAndName::str_workingDirectory = m_savedDirectory;
        ModelTest::TearDown();
    }

private:
    std::string m_savedDirectory;
};

} // namespace report_test
