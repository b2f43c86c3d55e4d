// The one request that saves a client's sending-messages rights (table
// "CLIENTS_OF"): the sending-messages catalog and the user card send it
// alike. Any thread; it only builds the alert.
#pragma once

#include "velcore/ReferenceRecords.h"

#include "Alert.h"

#include <string>

namespace korrin::sendmsg
{
inline constexpr const char* TABLE_NAME = "CLIENTS_OF";

// {database, "ReplaceTable", number, {{"KEYROW", {{"CLIENT", client}}},
// {"OPTIONS", {{"BACK_RIGHTS", rights}}}, {"TABLENAME", "CLIENTS_OF"},
// {"NEWROW", {{"TRADER_ORG", org}...}}}}: every organisation of the record
// replaces the client's rows on the server.
CAlert ReplaceAlert(const std::string& database, int number, const CInfoSendMsg& record);
} // namespace korrin::sendmsg
