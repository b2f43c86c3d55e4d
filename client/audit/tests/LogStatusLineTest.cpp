// The log window in a tab of the client program's main window, on the
// window model: the count it shows in the last part of the status line goes
// when its tab closes, and a tab that never showed a count leaves the part
// alone.
#include "AuditorTestSupport.h"
#include "LogShownSupport.h"

#include "Program.h"

#include <win32ui/Input.h>

#include <memory>
#include <string>

using namespace auditor_test;

namespace
{
class LogStatusLine : public AuditorModelTest
{
protected:
    void SetUp() override
    {
        AuditorModelTest::SetUp();
        program = std::make_unique<tarvel::Program>(tarvel::Settings{});
        ASSERT_TRUE(program->CreateFrame());
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC services = tarvel::Program::Services();
        _MODULE module;
        module.firstWindow = program->View();
        module.secondWindow = program->Frame();
        plugin.Init(&out, &services, &module, nullptr, true);
        plugin.OnConnect();
        plugin.GetActionDefCatalog()->SetDataLoaded(true);
    }
    void TearDown() override
    {
        program->CloseTabs();
        program.reset();
        AuditorModelTest::TearDown();
    }

    // A log window shown in a host of the program, as its "Log" command
    // shows it: the program makes it a tab. The plug-in owns it from here.
    RecordedLog* OpenLog()
    {
        auto* log = new RecordedLog(plugin.Info());
        plugin.AddCatalog(log);
        _SHOW_CATALOG_PARAMS params;
        params.parent = program->MakeHost();
        params.title = "Log";
        log->ShowWndCatalog(&params, nullptr);
        return log;
    }

    static void ReplyCount(RecordedLog& log, int total)
    {
        log.ApplyLogFilter(log.GetFilter(), true);
        CAlert written;
        written << total;
        CAlert rows(written.get_data(), written.get_size());
        CDomainRequestInfo request(Maudit::CATALOG_LOG, "MIVO", "GetTable", Maudit::CInfoAuditLogShort::TABLE_NAME,
                                   static_cast<const ICatalog*>(&log));
        request.SetRequestID(log.PendingCount());
        ASSERT_TRUE(log.OnCountReply(&request, rows));
    }

    std::string Part(int part) const
    {
        char text[512] = {};
        SendMessageA(program->Status(), SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
        return text;
    }

    TestAuditor plugin;
    std::unique_ptr<tarvel::Program> program;
};
} // namespace

TEST_F(LogStatusLine, TheCountGoesWithTheLogsTab)
{
    RecordedLog* log = OpenLog();
    ASSERT_EQ(program->TabCount(), 1);
    ReplyCount(*log, 3);
    EXPECT_EQ(Part(2), "Log: 3 events matching the filter were found");

    program->RemoveTab(program->FindTab(log->GetWndTable()));
    win32ui::testing::PumpMessages();
    EXPECT_EQ(program->TabCount(), 0);
    EXPECT_EQ(Part(2), "") << "the closed log's count stays in the status line";
}

TEST_F(LogStatusLine, ALogThatShowedNoCountLeavesAnotherTabsText)
{
    RecordedLog* counted = OpenLog();
    ReplyCount(*counted, 7);
    RecordedLog* fresh = OpenLog();
    ASSERT_EQ(program->TabCount(), 2);
    EXPECT_EQ(fresh->StatusText(), "");
    EXPECT_EQ(Part(2), "Log: 7 events matching the filter were found");

    program->RemoveTab(program->FindTab(fresh->GetWndTable()));
    EXPECT_EQ(Part(2), "Log: 7 events matching the filter were found");
    program->RemoveTab(program->FindTab(counted->GetWndTable()));
    EXPECT_EQ(Part(2), "");
}
