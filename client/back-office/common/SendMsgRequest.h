// The save of one user's message permissions (table "CLIENTS_OF"): the
// organisations to whose users he may send messages and whether he also
// receives messages from them, replaced at once. The user card and the
// sending messages catalog save them the same way.
#pragma once

#include "velcore/records/ReferenceRecords.h"

#include "Alert.h"

#include <string>

namespace korrin
{
inline constexpr const char* TABLE_CLIENTS_OF = "CLIENTS_OF";

// {database, "ReplaceTable", number, {{"KEYROW", {{"CLIENT", client}}},
// {"OPTIONS", {{"BACK_RIGHTS", flag}}}, {"TABLENAME", table}, {"NEWROW",
// {{"TRADER_ORG", organisation}, ...}}}}.
CAlert SendMsgAlert(const std::string& database, int number, const CInfoSendMsg& send,
                    const std::string& table = TABLE_CLIENTS_OF);
} // namespace korrin
