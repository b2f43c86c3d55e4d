// The expiring-authorizations report and its window 207, and the check of
// administrator changes: what the replies make the plug-in show.
#include "kit/DlgEditBase.h"
#include "reports/AuthorityReport.h"
#include "reports/NewAdminsReport.h"
#include "reports/tests/ReportDialogSteps.h"
#include "tests/ReportsTestSupport.h"

#include "Domain/AlertVisitors.h"

using namespace reports_test;
using namespace report_steps;
using korrin::edit::WindowText;

namespace
{
// GetDlgItem gives null for an id the window does not hold, and that counts as not visible, so a
// true answer also proves that the control exists. Visibility follows the whole chain of parents,
// so the answer means something only while the modal window is up; the tests therefore ask from
// inside a step.
bool Visible(HWND modal, int id)
{
    return IsWindowVisible(GetDlgItem(modal, id)) != FALSE;
}

// Packs a reply in two levels: the report name outside, and inside it the data flag followed by
// the record as an alert of its own. The result is built again from the raw bytes, so the report
// reads an alert made from data, not the one that was written to.
CAlert ExpiryReply(int hasData, const Mivo::CInfoExpiredUsers& record)
{
    CAlert recordAlert;
    record.ToAlert(&recordAlert);
    CAlert data;
    data << hasData << recordAlert;
    CAlert reply;
    reply << std::string("EXPIRED_USERS") << data;
    return CAlert(reply.get_data(), reply.get_size());
}

class ExpiryReport : public ReportsTest
{
};

// Both modes send the same report type and name. What tells them apart is the first value of the
// nested parameter list, a bool that is true for mode 1 and false for mode 0.
TEST_F(ExpiryReport, RequestAsksForTheNoticeFlagOfItsMode)
{
    for (int mode : {0, 1})
    {
        CZntAuthorityAndCertificate report(m_plugin.Info(), mode, true, true);
        CAlert written;
        // An assertion, because the checks below read what this call has written.
        ASSERT_TRUE(report.PrepareRequest(&written, 0));
        EXPECT_EQ(report.m_info.m_reportType, 11);
        EXPECT_EQ(report.m_info.m_reportName, "EXPIRED_USERS");
        CAlert nested = korrin_test::ReportParamList(written);
        bool automatic = false;
        nested >> automatic;
        EXPECT_EQ(automatic, mode == 1);
    }
}

TEST_F(ExpiryReport, NoDataTellsNobodyUnlessTheNoticeIsSwitchedOff)
{
    // Mode 0 tells the user even with the notice switched off. Mode 1 tells only with it switched
    // on: {1, true} gives one box, {1, false} gives none.
    struct Case
    {
        int mode;
        bool authorityNotice;
        bool told;
    } cases[] = {{0, false, true}, {1, true, true}, {1, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " notice " << c.authorityNotice);
        // The log is cleared for each case, since the count below is meant for this case's boxes
        // alone.
        win32ui::ClearMessageBoxLog();
        Mivo::CInfoExpiredUsers record(14, 5);
        // Queued before TakeReply, because the box opens inside that call. The text is left open
        // here and compared from the log further down.
        if (c.told)
            ExpectMessageBox(IDOK, "Information", {});
        CZntAuthorityAndCertificate report(m_plugin.Info(), c.mode, c.authorityNotice, true);
        CAlert reply = ExpiryReply(0, record);
        // No data makes TakeReply return false whether or not the user was told.
        EXPECT_FALSE(report.TakeReply(&reply));
        const auto log = win32ui::MessageBoxLog();
        ASSERT_EQ(log.size(), c.told ? 1u : 0u);
        if (c.told)
        {
            // 14 is the first number given to the record. \x92 is the apostrophe of Windows-1252;
            // the escape ends there because the s after it is not a hex digit.
            EXPECT_EQ(log[0].text, "In the next 14 days nobody has validity period of the power of attorney expired.\n"
                                   "Nobody\x92s DS certificate expires.");
            EXPECT_NE(log[0].type & MB_ICONINFORMATION, 0u);
        }
    }
}

// The users go in as 7, 3, 12 and must come out in order of number, 3, 7, 12; sorted as text they
// would read 12, 3, 7. The window is given the address of the record, so the record is declared
// first and outlives it.
TEST_F(ExpiryReport, WindowListsTheGroupAndCopiesIt)
{
    Mivo::CInfoExpiredUsers record(10, 3);
    record.RightsUsers = {7, 3, 12};
    CDlgAuthorityAndCertificate window(m_plugin.Info(), &record);
    // The steps run in the order listed: the checks, then a click on 40237, then one on 40250.
    // After them the modal call has to return 207 with the list on the clipboard.
    const INT_PTR result = RunModal([&] { return window.DoModal(nullptr); },
                                    {[&](HWND modal)
                                     {
                                         EXPECT_EQ(WindowText(modal), "Expiring authorizations");
                                         EXPECT_FALSE(Visible(modal, 3398));
                                         EXPECT_TRUE(Visible(modal, 40235));
                                         EXPECT_EQ(WindowText(GetDlgItem(modal, 40235)),
                                                   "Authorizations will have expired within 10 days for the "
                                                   "following users ");
                                         // The count comes from the three users of the group and
                                         // has a label of its own, beside the description.
                                         EXPECT_EQ(WindowText(GetDlgItem(modal, 40331)), "(3):");
                                         EXPECT_EQ(WindowText(GetDlgItem(modal, 40236)), "3, 7, 12");
                                         // The count stands right after the description.
                                         RECT description{}, count{};
                                         // Both rectangles are in screen coordinates, so they can
                                         // be compared directly.
                                         GetWindowRect(GetDlgItem(modal, 40235), &description);
                                         GetWindowRect(GetDlgItem(modal, 40331), &count);
                                         // The right edge of a rectangle lies just outside it, so
                                         // equal values mean that the two labels touch without a
                                         // gap or an overlap.
                                         EXPECT_EQ(count.left, description.right);
                                         EXPECT_EQ(count.top, description.top);
                                         // The other groups keep their "none" texts.
                                         EXPECT_TRUE(Visible(modal, 40245));
                                         EXPECT_FALSE(Visible(modal, 40224));
                                         // HasOpenCertificates was not set for this record; the
                                         // next test sets it and expects 3402 to be visible.
                                         EXPECT_FALSE(Visible(modal, 3402));
                                     },
                                     ClickControl(40237), ClickControl(40250)});
    EXPECT_EQ(result, 207);
    EXPECT_EQ(ClipboardText(), "3, 7, 12");
}

// The data flag is 1 while the record names no users, so the window must open although each group
// is empty.
TEST_F(ExpiryReport, EmptySetsWithTheFlagShowEveryNoneLabelAndTheWarning)
{
    Mivo::CInfoExpiredUsers record(10, 3);
    record.HasOpenCertificates = true;
    CZntAuthorityAndCertificate report(m_plugin.Info(), 1, true, true);
    CAlert reply = ExpiryReply(1, record);
    // The checks sit inside a step. If the window never opened they would not run and could not
    // fail, so this flag is tested after the modal call.
    bool shown = false;
    // TakeReply opens the window itself, so it is the call handed to RunModal, with its bool
    // turned into the number RunModal expects.
    RunModal([&] { return report.TakeReply(&reply) ? 1 : 0; },
             {[&](HWND modal)
              {
                  shown = true;
                  // The ids come from the report's own group table, so a group added there is
                  // checked here as well.
                  for (const korrin::reports::ExpiryGroup& group : korrin::reports::EXPIRY_GROUPS)
                  {
                      EXPECT_TRUE(Visible(modal, group.noneLabel)) << group.noneLabel;
                      EXPECT_FALSE(Visible(modal, group.copy)) << group.copy;
                  }
                  EXPECT_EQ(WindowText(GetDlgItem(modal, 40313)), "None of the user passwords are due to expire.");
                  EXPECT_TRUE(Visible(modal, 3402));
              },
              EndWith(IDCANCEL)});
    EXPECT_TRUE(shown);
}

// The same reply with data that opens a window in the test above is accepted here with true, and
// no message box appears. False is what the expiry report answers when the data flag is 0.
TEST_F(ExpiryReport, AutomaticNoticeWithBothSwitchesOffShowsOnlyData)
{
    Mivo::CInfoExpiredUsers record(10, 3);
    CZntAuthorityAndCertificate report(m_plugin.Info(), 1, false, false);
    CAlert reply = ExpiryReply(1, record);
    EXPECT_TRUE(report.TakeReply(&reply));
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

// ------------------------------------------------------ administrators

class AdminsCheck : public ReportsTest
{
};

TEST_F(AdminsCheck, GrantedAndRevokedUsersAreTold)
{
    // EventType 1 means granted and 2 revoked; type 9 is left out. Ids are sorted, so 7 then 3
    // reads "3, 7". In the second case user 6 follows the Other element and is missing from the
    // text: events are read only up to the first element with another name. Broken XML leaves 0
    // days and no user lists.
    struct Case
    {
        const char* name;
        const char* xml;
        std::string text;
    } cases[] = {
        {"granted",
         "<ROOT_NEW_ADMINS><Params DaysForCheck=\"10\"/><Data><Event EventType=\"1\" UserID=\"7\"/>"
         "<Event EventType=\"1\" UserID=\"3\"/><Event EventType=\"9\" UserID=\"4\"/></Data></ROOT_NEW_ADMINS>",
         "For the last 10 days:\r\nAdmin rights have been granted to the following users:3, 7\r\n"},
        {"both, names in any case",
         "<root_new_admins><PARAMS DaysForCheck=\"2\"/><data><event EventType=\"2\" UserID=\"5\"/>"
         "<Event EventType=\"1\" UserID=\"1\"/><Other/><Event EventType=\"2\" UserID=\"6\"/></data></root_new_admins>",
         "For the last 2 days:\r\nAdmin rights have been granted to the following users:1\r\n"
         "Admin rights have been invalidated to the following users: 5"},
        {"not xml", "<ROOT_NEW_ADMINS><Params", "For the last 0 days:\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new report for each case, so ids read from one document cannot turn up in the next
        // text.
        NewAdminsReport report(m_plugin.Info());
        report.ReadXml(c.xml);
        EXPECT_EQ(report.MessageText(), c.text);
    }
}

TEST_F(AdminsCheck, ReplyWithDataShowsTheWarningAndWithoutShowsNothing)
{
    NewAdminsReport report(m_plugin.Info());
    CAlert parameters;
    ASSERT_TRUE(report.PrepareRequest(&parameters, 0));
    EXPECT_EQ(report.m_info.m_reportType, 14);
    EXPECT_EQ(report.m_info.m_reportName, "NEW_ADMINS");

    // Without data this report answers true and stays silent, unlike the expiry report, which
    // answers false.
    CAlert empty = ReportReply("NEW_ADMINS", 0);
    EXPECT_TRUE(report.TakeReply(&empty));
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());

    // Only the part of the text that holds the sorted ids is given here.
    ExpectMessageBox(IDOK, "The list of administrators has been changed", "users:3, 7");
    CAlert reply = ReportReply("NEW_ADMINS", 1,
                               "<ROOT_NEW_ADMINS><Params DaysForCheck=\"10\"/><Data><Event EventType=\"1\" "
                               "UserID=\"3\"/><Event EventType=\"1\" UserID=\"7\"/></Data></ROOT_NEW_ADMINS>");
    EXPECT_TRUE(report.TakeReply(&reply));
    const auto log = win32ui::MessageBoxLog();
    // Exactly one box for both replies together, which shows again that the empty one added none.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].type & MB_ICONWARNING, 0u);
}
} // namespace
