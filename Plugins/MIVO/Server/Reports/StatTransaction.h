// The builder of the transaction statistics report: counts per calendar
// day with their total, or counts per user, on one sheet built in memory.
//
// A builder belongs to one request thread.
#pragma once

#include "ReportPerson.h"
#include "ReportXMLBase.h"

#include <deque>
#include <map>
#include <string>

class StatTransaction : public ReportXMLBase
{
public:
    struct UserTrans : ReportPerson
    {
        int transCount = 0;
    };

    // Adds the only sheet and its title.
    StatTransaction(int dayFrom, int dayTo, int groupBy, int licensed, unsigned language, const SYSTEMTIME& reportTime,
                    const std::string& creatorName, bool xml);

    void InitReportTitle() override;
    // True when a day or a user was counted.
    bool Counted() const { return !dayCounts.empty() || !users.empty(); }
    // The XML text and the sheet's rows; call once.
    const std::string& Serialize();

    const int dayFrom;
    const int dayTo;
    const bool groupByUser;
    const bool licensedOnly;
    // YYYYMMDD -> transactions of that day, ascending.
    std::map<int, int> dayCounts;
    std::deque<UserTrans> users;
};
