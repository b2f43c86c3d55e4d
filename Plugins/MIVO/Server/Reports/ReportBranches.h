// More reports of "GetReport": stop orders, transaction statistics and
// two-factor events. Each reads its parameters, runs its statements,
// writes its leading reply fields into request.data and the workbook bytes
// into request.workbook (ReportFrame.h).
#pragma once

#include "ReportFrame.h"

#include <set>
#include <string>

void ReportStopOrders(ReportRequest& request);
void ReportStatTrans(ReportRequest& request);
void ReportUser2Auth(ReportRequest& request);

// The stop orders' statement: the period bound as its first two values,
// the client-code prefix (when not empty and short enough for a code) as
// the third; a user filter of 0 or more and a sub-broker's users written as
// numbers.
std::string StopOrdersStatement(const std::string& clientCode, int userFilter, const std::set<int>* visible);

// The loaded limits and the limit corrections; the parameter "TYPE" picks
// depository (1) or cash (2) positions, the name only names the reply.
void ReportLoadLimits(ReportRequest& request);
void ReportCorrectLimits(ReportRequest& request);

// The users' activity by trading day and the two-factor settings of users.
void ReportUserActivity(ReportRequest& request);
void ReportM2AUsers(ReportRequest& request);

// " AND <column> IN (<ids>) " for a sub-broker's users, " AND 1 = 0 " for a
// sub-broker without users, "" for everyone (null). The ids are the
// database's own numbers, never text of a request.
std::string VisibleUsersCondition(const std::set<int>* visible, const char* column);

// The check of a transaction's signature: {result code, text}.
void ReportTransVerify(ReportRequest& request);
