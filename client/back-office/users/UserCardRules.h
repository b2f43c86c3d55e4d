// What the user card decides without a window: contact checks, the rights
// letters table, the text of a nullable master user, and the modify alerts
// of the user's sub-tables in the layouts the server's table writers answer.
// No state; any thread.
#pragma once

#include "common/SendMsgRequest.h"
#include "velcore/records/PermDesc.h"
#include "velcore/records/ReferenceRecords.h"
#include "velcore/records/RoleRecords.h"
#include "velcore/records/UserRecords.h"

#include "Alert.h"
#include "NullableValue.h"

#include <set>
#include <string>
#include <vector>

class IRequestInfo;

namespace korrin::card
{
// Blanks trimmed: empty, or no blank, one '@' neither first nor last, and
// the first '.' after it neither right after it nor last.
bool IsValidEmail(const std::string& text);
// Digits, blank, parentheses, '+' and '-'.
bool IsPhoneChar(char c);
// The pieces of the text (split at commas, blanks and semicolons; empty
// pieces dropped) that are not valid addresses, in their order.
std::vector<std::string> CollectBadEmails(const std::string& text);
// The index of the description in the rights letters table, -1 when absent.
int FindClassMarketPerm(const CLASS_MARKET_PERM_DESC& description);
// The number of rows of that table and one row.
int RightsLetterCount();
CLASS_MARKET_PERM_DESC RightsLetter(int index);
// The decimal value, or "" when null.
std::string NullableText(const TNullableValue<int>& value);
// Texts joined by ", " until the text first exceeds limit characters; then
// ".." ends it.
std::string JoinCut(const std::vector<std::string>& texts, std::size_t limit);

// The letters of a user's flags (Mode): whether it has one, and one added
// (once, while there is room) or taken out.
bool HasLetter(const Mivo::CInfoUser& user, char letter);
void AddLetter(Mivo::CInfoUser& user, char letter);
void RemoveLetter(Mivo::CInfoUser& user, char letter);

// A pair NAME: value (a nested alert of the name and the value).
template <class T>
CAlert Pair(const std::string& name, const T& value)
{
    CAlert pair;
    pair << name << value;
    return pair;
}

// The envelope of a sub-table modify: {database, function, number,
// {{"TABLENAME", table}, {"NEWROW", row}[, {"KEYROW", {{"USER_ID", user}}}]}}
// (the key only for "UpdateTable"). The request draws a new number first.
CAlert BuildUserRowRequest(IRequestInfo& request, const std::string& database, const CAlert& newRow, int userId);

// The sub-table alerts of the saving, each {database, function, number,
// params} with its params in the order its table's writer reads them.
CAlert UserExtraAlert(const std::string& database, int number, const CInfoUserExtra& extra, int userId);
using korrin::SendMsgAlert;
CAlert NewsPermAlert(const std::string& database, int number, const CInfoUserPermNews& news, int userId);
// The function follows the two copies (insert, update, delete); returned in
// function.
CAlert AddressIpAlert(const std::string& database, int number, const CInfoAddressIP& loaded,
                      const CInfoAddressIP& working, int userId, std::string& function);
CAlert Mivo2AuthAlert(const std::string& database, int number, const CInfoMivo2Auth& loaded,
                      const CInfoMivo2Auth& working, int userId, std::string& function);
CAlert MarketsPermAlert(const std::string& database, int number, const CInfoMarketsPerm& perms, int userId);
CAlert MsgGroupAlert(const std::string& database, int number, const std::string& group, int userId);
CAlert TradeRolesAlert(const std::string& database, int number, const std::set<int>& roles, int userId);
CAlert MasterUidAlert(const std::string& database, int number, const TNullableValue<int>& master, int userId);
// The addresses in the record's order joined by ",".
std::string JoinAddresses(const CInfoAddressIP& addresses);
} // namespace korrin::card
