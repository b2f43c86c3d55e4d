// The check of administrator changes the plug-in runs once after its start
// for a full administrator (type 14, "NEW_ADMINS"): the server answers with
// the users granted or denied administrator rights within its period, and
// the plug-in tells them in one warning box. No dialog, no files.
#pragma once

#include "velcore/records/ReportRecords.h"

#include <set>
#include <string>

class NewAdminsReport : public CReportInterface
{
public:
    explicit NewAdminsReport(CGlobalInfo* globalInfo);

    bool PrepareRequest(CAlert* parameters, unsigned int flags) override;
    // True in every case.
    bool TakeReply(CAlert* reply) override;

    // Reads the check's XML; a text that is no document, or lacks the
    // elements, leaves the fields as they are.
    void ReadXml(const std::string& xml);
    // The text of the box.
    std::string MessageText() const;

    int m_days = 0;
    std::set<int> m_granted;
    std::set<int> m_revoked;
};
