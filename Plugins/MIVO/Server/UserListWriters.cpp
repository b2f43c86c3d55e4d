// Writers of the lists that hang off one user: market and market-client
// rights ("USER_MP", "USER_MCP"), message-sending permissions
// ("CLIENTS_OF"), news-agency rights ("USER_NA"), allowed addresses
// ("USER_IP"), contact data ("USER_EI") and message group ("MSG_GROUP").
//
// A replacement carries the user's complete new list and writes only the
// difference against what is stored. No writer goes on after a failed
// statement: the failure is answered with that statement's diagnostics and
// the whole request is rolled back, so a list is never left half written.
// Every text of a request reaches its statement as a bound parameter.
#include "MHDX.h"
#include "RowFields.h"
#include "TMIVODB.h"
#include "WriterFrame.h"

#include "Conversions.h"

#include "Command.h"

#include <ravek/events.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The id starts at 0, so a row that yields no such field makes the writer work for user 0. Most
// writers here find the id under "USER_ID"; ReplaceCLIENTS_OF passes "CLIENT", the name its key
// row uses.
int ReadUser(CAlert& row, const char* name = "USER_ID")
{
    int user = 0;
    RowFields().Int(name, user).Read(row);
    return user;
}

// Runs one statement of a writer on the request's session.
bool Run(MHDX& request, const std::string& sql, const std::vector<std::string>& texts = {})
{
    // A command of its own for one statement, on the connector of the request's module, so the
    // statements of one list share a session and can be rolled back together. The texts fill the
    // question marks of sql from left to right, so callers must build both in the same order.
    CCommandDynamic command(request.GetMIVODBObject()->GetConnector());
    return WriterSource::RunBound(request, command, sql, texts, WriterSource::Of(request), __LINE__);
}

// Removes from both sets what is in both.
template <class T>
void DropCommon(std::set<T>& wanted, std::set<T>& stored)
{
    // What is left afterwards is the work to do: wanted holds what must be inserted, stored what
    // must be deleted. With wanted {1, 2, 3} and stored {2, 3, 4}, the sets end as {1} and {4}.
    for (auto it = wanted.begin(); it != wanted.end();)
    {
        // The erase tests and removes in one step: it returns 0 when stored lacks the element. The
        // iterator must then come from wanted.erase, because the erased position is no longer
        // valid.
        if (stored.erase(*it) != 0)
            it = wanted.erase(it);
        else
            ++it;
    }
}

// The user rows of a table, one per user: every row of the user removed.
bool DeleteUserRows(TMIVODB& module, MHDX& request, const char* table)
{
    // Shared by the deletes of this file; the user comes from the key row and the new row is not
    // looked at.
    const int user = ReadUser(request.keyRow);
    request.ErrClear();
    CCommandDynamic command(module.GetConnector());
    // The table name is joined into the text because a name cannot be a bound parameter; callers
    // pass constants. The outcome of the statement travels in the answer, while the return value
    // stays true either way.
    module.AnswerWriter(
        request, WriterSource::Run(request, command,
                                   std::string("DELETE FROM ") + table + " WHERE USER_ID = " + std::to_string(user),
                                   WriterSource::DeleteData, __LINE__));
    return true;
}

// ---------------------------------------------------------- market rights

// One of the two market-right tables; the client-code table tells rows
// apart by their code as well.
struct MarketTable
{
    const char* table;
    // Decides four things that must agree: the columns selected, the position of the dates, the
    // condition of a row and the columns inserted.
    bool withCode;
};
constexpr MarketTable kMarketRights = {"dbo.USER_MARKET_PERM", false};
constexpr MarketTable kMarketClientRights = {"dbo.USER_MARKET_CLIENT_PERM", true};

// Market and client code (empty in the market table), and the period as
// DD.MM.YYYY texts. The first record of a key counts.
typedef std::pair<int, std::string> MarketKey;
// Periods are only tested for equality, for which texts will do. They must not be sorted or
// compared by size, as "02.01.2025" comes before "31.12.2024" in time order no more than in text
// order would tell.
typedef std::pair<std::string, std::string> Period;
// Sorted by market, then by code, which gives the statements of ReplaceMarkets their fixed order.
typedef std::map<MarketKey, Period> Markets;

// A date of the request: DD.MM.YYYY, digits and dots where they belong.
bool IsDate(const std::string& text)
{
    // Only the shape counts: "01.02.2024" passes, "1.2.2024" fails here with its 8 characters, and
    // "00.00.0000", the form of a null date, passes as well.
    if (text.size() != 10)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Counted from 0, the dots of DD.MM.YYYY stand at 2 and 5.
        const bool dot = i == 2 || i == 5;
        if (dot ? text[i] != '.' : (text[i] < '0' || text[i] > '9'))
            return false;
    }
    return true;
}

// The row's condition and its bound code.
std::string MarketCondition(const MarketTable& table, int user, const MarketKey& key, std::vector<std::string>& texts)
{
    // The numbers are ints and can stand in the text; the code is text from outside and is bound.
    std::string sql = " WHERE USER_ID = " + std::to_string(user) + " AND MARKET_ID = " + std::to_string(key.first);
    if (table.withCode)
    {
        sql += " AND CLIENT_CODE = ?";
        // Appended behind whatever the caller has already put in texts, so this condition must
        // come after the caller's own question marks in the statement.
        texts.push_back(key.second);
    }
    return sql;
}

bool ReadStoredMarkets(MHDX& request, const MarketTable& table, int user, Markets& stored)
{
    CCommandDynamic command(request.GetMIVODBObject()->GetConnector());
    // The column list depends on withCode, and the positions read below must follow it. NOLOCK
    // keeps the read from waiting for other sessions that are writing the table.
    const std::string sql = std::string("SELECT MARKET_ID, ") + (table.withCode ? "CLIENT_CODE, " : "") +
                            "BEGIN_DATE, END_DATE FROM " + table.table +
                            " WITH(NOLOCK) WHERE USER_ID = " + std::to_string(user);
    if (!WriterSource::Run(request, command, sql, WriterSource::Of(request), __LINE__))
        return false;
    // With a code the columns are market 1, code 2, begin 3 and end 4; without one they are market
    // 1, begin 2 and end 3.
    const int dates = table.withCode ? 3 : 2;
    while (command.MoveNext())
    {
        MarketKey key;
        command.GetValue<int>(key.first, 1);
        if (table.withCode)
        {
            key.second = command.GetString(2);
            // Without the trimming, a code stored with padding would not equal the same code in
            // the request, and the right would be deleted and inserted again.
            trim(key.second, ' ', 0);
        }
        // A null date reads as zeros in every place.
        TIMESTAMP_STRUCT begin{};
        TIMESTAMP_STRUCT end{};
        command.GetValue<tagTIMESTAMP_STRUCT>(begin, dates);
        command.GetValue<tagTIMESTAMP_STRUCT>(end, dates + 1);
        // The dates are turned into the form the request uses, so that ReplaceMarkets can compare
        // the two periods directly. A second row with the same key is ignored by emplace.
        stored.emplace(key, Period(DBTimeStampToStr(begin, 1), DBTimeStampToStr(end, 1)));
    }
    return true;
}

// Brings the user's stored rights to wanted: changed periods, then rights
// no longer wanted, then new ones, each in key order.
bool ReplaceMarkets(MHDX& request, const MarketTable& table, int user, Markets& wanted)
{
    // Suppose markets 1 and 3 are stored, and the request names market 1 with another end date and
    // market 2. Market 1 is updated, 3 deleted and 2 inserted. The caller's map is used up on the
    // way and holds only the inserted rights at the end.
    Markets stored;
    if (!ReadStoredMarkets(request, table, user, stored))
        return false;
    for (auto it = wanted.begin(); it != wanted.end();)
    {
        const auto found = stored.find(it->first);
        if (found == stored.end())
        {
            // Not stored yet, so it stays in wanted for the insert loop.
            ++it;
            continue;
        }
        if (found->second != it->second)
        {
            // The two dates go in before MarketCondition adds the code, because the SET part with
            // its question marks precedes the WHERE part.
            std::vector<std::string> texts{MivoDateToSql(it->second.first, 1), MivoDateToSql(it->second.second, 1)};
            const std::string condition = MarketCondition(table, user, it->first, texts);
            if (!Run(request, std::string("UPDATE ") + table.table + " SET BEGIN_DATE = ?, END_DATE = ?" + condition,
                     texts))
                return false;
        }
        // A matched right leaves both maps, whether its period changed or not. Left in stored it
        // would be deleted below, and left in wanted it would be inserted a second time.
        stored.erase(found);
        it = wanted.erase(it);
    }
    // Whatever is still here was not named by the request. An empty request therefore removes the
    // user's whole list.
    for (const auto& entry : stored)
    {
        std::vector<std::string> texts;
        const std::string condition = MarketCondition(table, user, entry.first, texts);
        if (!Run(request, std::string("DELETE FROM ") + table.table + condition, texts))
            return false;
    }
    for (const auto& entry : wanted)
    {
        std::vector<std::string> texts;
        // Same order as the column list below: the code, then begin, then end. For user 7 and
        // market 3 the values read (7, 3, ?, ?, ?) with a code and (7, 3, ?, ?) without.
        if (table.withCode)
            texts.push_back(entry.first.second);
        texts.push_back(MivoDateToSql(entry.second.first, 1));
        texts.push_back(MivoDateToSql(entry.second.second, 1));
        if (!Run(request,
                 std::string("INSERT INTO ") + table.table + " (USER_ID, MARKET_ID, " +
                     (table.withCode ? "CLIENT_CODE, " : "") + "BEGIN_DATE, END_DATE) VALUES (" + std::to_string(user) +
                     ", " + std::to_string(entry.first.first) + ", " + (table.withCode ? "?, " : "") + "?, ?)",
                 texts))
            return false;
    }
    return true;
}

bool ReplaceMarketRights(TMIVODB& module, MHDX& request, const MarketTable& table)
{
    const int user = ReadUser(request.keyRow);
    Markets wanted;
    bool wellFormed = true;
    // Taking a row out of newRow shortens it, which is what ends this loop; newRow cannot be read
    // again afterwards.
    while (request.newRow.get_fields_count() > 0)
    {
        CAlert row;
        request.newRow >> row;
        MarketKey key;
        Period period;
        RowFields fields;
        fields.Int("MARKET_ID", key.first).Text("BEGIN_DATE", period.first).Text("END_DATE", period.second);
        // For the table without codes the key keeps an empty code, just as ReadStoredMarkets
        // leaves it, so the keys of both sides match.
        if (table.withCode)
            fields.Text("CLIENT_CODE", key.second);
        fields.Read(row);
        // Once false it stays false, so one malformed date refuses the whole list, even in a
        // repeated record that emplace would drop. Reading goes on to the end all the same.
        wellFormed = wellFormed && IsDate(period.first) && IsDate(period.second);
        wanted.emplace(key, period);
    }
    request.ErrClear();
    // A date that is not DD.MM.YYYY cannot be written: nothing is.
    module.AnswerWriter(request, wellFormed && ReplaceMarkets(request, table, user, wanted));
    return true;
}

// ------------------------------------------------------ sub-broker rights

// The administrator of a sub-broker writes these lists only where his
// section allows it.
bool SubBrokerMay(const MHDX& request, int tagSETTING::tagSubBroker::*setting)
{
    // Without a sub-broker record there is no such limit. With one, the member pointer picks the
    // flag that guards the list in question, and any value but 0 allows the change.
    return request.subBrokerRecord == nullptr || request.subBrokerRecord->*setting != 0;
}

// ---------------------------------------------------- message permissions

// The ids of sql's first column.
bool ReadIds(MHDX& request, const std::string& sql, std::vector<int>& ids)
{
    CCommandDynamic command(request.GetMIVODBObject()->GetConnector());
    if (!WriterSource::Run(request, command, sql, WriterSource::Of(request), __LINE__))
        return false;
    while (command.MoveNext())
    {
        // Starts at 0 for each row, so a value left unset cannot carry over from the row before.
        int id = 0;
        command.GetValue<int>(id, 1);
        // Ids are added behind what the vector holds, in the order of the result; callers hand in
        // an empty one.
        ids.push_back(id);
    }
    return true;
}

// Ends in an open WHERE: the callers put their columns in front and their condition behind, once
// by user and once by organisation.
constexpr char kUsersOfOrganisations[] = "FROM dbo.PERSON AS P WITH(NOLOCK) INNER JOIN dbo.USERS AS U WITH(NOLOCK) "
                                         "ON P.PERSON_ID = U.PERSON_ID WHERE ";

// CLIENT is the user who may send, TRADER_ORG the organisation he may write to. Both are ints, so
// nothing needs binding.
std::string AddPermission(int client, int organisation)
{
    return "INSERT INTO dbo.CLIENTS_OF (CLIENT, TRADER_ORG) VALUES (" + std::to_string(client) + ", " +
           std::to_string(organisation) + ")";
}

// The reverse permissions: every user of the organisations may message the
// organisation of the edited user; only missing rows are added.
bool AddBackRights(MHDX& request, int user, const std::set<int>& organisations)
{
    std::vector<int> own;
    if (!ReadIds(request,
                 std::string("SELECT P.ORG_ID ") + kUsersOfOrganisations + "U.USER_ID = " + std::to_string(user), own))
        return false;
    // A user without a person, or a person without an organisation, gives
    // organisation 0.
    const int target = own.empty() ? 0 : own.front();
    // Say the edited user belongs to organisation 5 and the request names 9, whose users are 20
    // and 21. If the row (20, 5) exists, only (21, 5) is inserted. Existing reverse rows are not
    // removed here.
    for (int organisation : organisations)
    {
        std::vector<int> users;
        if (!ReadIds(request,
                     std::string("SELECT U.USER_ID ") + kUsersOfOrganisations +
                         "P.ORG_ID = " + std::to_string(organisation),
                     users))
            return false;
        for (int other : users)
        {
            // Asked separately for each user found, so a large organisation costs as many queries
            // as it has users.
            std::vector<int> count;
            if (!ReadIds(request,
                         "SELECT COUNT(*) FROM dbo.CLIENTS_OF WITH(NOLOCK) WHERE CLIENT = " + std::to_string(other) +
                             " AND TRADER_ORG = " + std::to_string(target),
                         count))
                return false;
            // COUNT(*) gives one row, so count.front() is the number of rows already there. Only 0
            // leads to an insert, and the failure of that insert ends the loop.
            if (!count.empty() && count.front() == 0 && !Run(request, AddPermission(other, target)))
                return false;
        }
    }
    return true;
}

bool ReplacePermissions(MHDX& request, int user, std::set<int> wanted, bool backRights)
{
    // Copied before DropCommon strips wanted, because the reverse permissions are due for the
    // organisations that were already stored too. With 3 and 4 stored and 4 and 5 requested, 3 is
    // deleted, 5 inserted, and AddBackRights gets both 4 and 5.
    const std::set<int> requested = wanted;
    std::vector<int> storedIds;
    if (!ReadIds(request, "SELECT TRADER_ORG FROM dbo.CLIENTS_OF WITH(NOLOCK) WHERE CLIENT = " + std::to_string(user),
                 storedIds))
        return false;
    // Repeated rows of an organisation, which InsertCLIENTS_OF can store, become one entry here;
    // the DELETE below removes them together, as its condition names only user and organisation.
    std::set<int> stored(storedIds.begin(), storedIds.end());
    DropCommon(wanted, stored);
    for (int organisation : stored)
        if (!Run(request, "DELETE FROM dbo.CLIENTS_OF WHERE CLIENT = " + std::to_string(user) +
                              " AND TRADER_ORG = " + std::to_string(organisation)))
            return false;
    for (int organisation : wanted)
        if (!Run(request, AddPermission(user, organisation)))
            return false;
    // Comes last and only when asked for; its failure fails the whole replacement.
    return !backRights || AddBackRights(request, user, requested);
}

// ----------------------------------------------------- news-agency rights

bool ReplaceAgencies(MHDX& request, int user, std::set<std::string> wanted)
{
    CCommandDynamic command(request.GetMIVODBObject()->GetConnector());
    // Shared by the SELECT and the DELETE, which extends it with the agency's code.
    const std::string owner = " WHERE USER_ID = " + std::to_string(user);
    if (!WriterSource::Run(request, command, "SELECT NEWS_AGENCY_CODE FROM dbo.USER_NA_PERM WITH(NOLOCK)" + owner,
                           WriterSource::Of(request), __LINE__))
        return false;
    std::set<std::string> stored;
    // The result is read to its end before the first change to the table is sent.
    while (command.MoveNext())
        stored.insert(command.GetString(1));
    // From here on stored lists the codes to delete and wanted those to insert; a code in both
    // causes no statement.
    DropCommon(wanted, stored);
    for (const std::string& code : stored)
        if (!Run(request, "DELETE FROM dbo.USER_NA_PERM" + owner + " AND NEWS_AGENCY_CODE = ?", {code}))
            return false;
    for (const std::string& code : wanted)
        if (!Run(request,
                 "INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) VALUES (" + std::to_string(user) + ", ?)",
                 {code}))
            return false;
    return true;
}
} // namespace

bool TMIVODB::ReplaceUSER_MP(MHDX& request)
{
    return ReplaceMarketRights(*this, request, kMarketRights);
}

bool TMIVODB::ReplaceUSER_MCP(MHDX& request)
{
    return ReplaceMarketRights(*this, request, kMarketClientRights);
}

bool TMIVODB::DeleteUSER_MP(MHDX& request)
{
    return DeleteUserRows(*this, request, kMarketRights.table);
}

bool TMIVODB::DeleteUSER_MCP(MHDX& request)
{
    return DeleteUserRows(*this, request, kMarketClientRights.table);
}

bool TMIVODB::InsertCLIENTS_OF(MHDX& request)
{
    // Checked before the request is read, so a refused one reaches no statement.
    if (!SubBrokerMay(request, &tagSETTING::tagSubBroker::EditUserRights))
        return RefuseWriter(request);
    // The row names the user and then each organisation, repeats kept.
    int user = 0;
    std::vector<int> organisations;
    while (request.newRow.get_fields_count() > 0)
    {
        CAlert field;
        request.newRow >> field;
        std::string name;
        // An empty field has no name to take; its name stays empty and matches neither branch.
        if (field.get_fields_count() > 0)
            field >> name;
        int value = 0;
        if (name == "CLIENT")
            field >> user;
        else if (name == "TRADER_ORG")
        {
            field >> value;
            // Collected first and written after the loop, so the CLIENT field may stand anywhere
            // in the row.
            organisations.push_back(value);
        }
    }
    devent(50, "Parameters:CLIENT[%d],TRADER_ORG_size[%d]", user, static_cast<int>(organisations.size()));
    request.ErrClear();
    // The old list is removed without comparing, and the organisations are then inserted one by
    // one. Unlike ReplaceCLIENTS_OF, which works on sets, naming organisation 5 twice gives two
    // rows here.
    bool ok = Run(request, "DELETE FROM dbo.CLIENTS_OF WHERE CLIENT = " + std::to_string(user));
    // Testing ok in the loop's condition stops the inserts at the first failure and keeps that
    // result for the answer.
    for (auto it = organisations.begin(); ok && it != organisations.end(); ++it)
        ok = Run(request, AddPermission(user, *it));
    AnswerWriter(request, ok);
    return true;
}

bool TMIVODB::ReplaceCLIENTS_OF(MHDX& request)
{
    if (!SubBrokerMay(request, &tagSETTING::tagSubBroker::EditUserRights))
        return RefuseWriter(request);
    const int user = ReadUser(request.keyRow, "CLIENT");
    // Every field of the row adds an organisation; one of another name
    // adds 0.
    constexpr int other = 0;
    const std::vector<int> organisations = RowFields::Repeated<int>(request.newRow, "TRADER_ORG", &other);
    // Read from the request's data, not from its new row. Only the value 1 asks for reverse
    // permissions; a missing field leaves 0.
    int backRights = 0;
    RowFields().Int("BACK_RIGHTS", backRights).Read(request.data);
    request.ErrClear();
    // The set folds repeats, so 5, 5, 9 becomes {5, 9} before it is compared with the stored rows.
    AnswerWriter(request, ReplacePermissions(request, user, std::set<int>(organisations.begin(), organisations.end()),
                                             backRights == 1));
    return true;
}

bool TMIVODB::ReplaceUSER_NA(MHDX& request)
{
    if (!SubBrokerMay(request, &tagSETTING::tagSubBroker::EditUserNews))
        return RefuseWriter(request);
    const int user = ReadUser(request.keyRow);
    const std::vector<std::string> codes =
        RowFields::Repeated<std::string>(request.newRow, "NEWS_AGENCY_CODE", nullptr);
    request.ErrClear();
    // As a set the codes lose their repeats, and DropCommon can compare them with the stored ones.
    AnswerWriter(request, ReplaceAgencies(request, user, std::set<std::string>(codes.begin(), codes.end())));
    return true;
}

bool TMIVODB::DeleteUSER_NA(MHDX& request)
{
    // The same flag as in ReplaceUSER_NA, since emptying the list is a change to it as well.
    if (!SubBrokerMay(request, &tagSETTING::tagSubBroker::EditUserNews))
        return RefuseWriter(request);
    return DeleteUserRows(*this, request, "dbo.USER_NA_PERM");
}

bool TMIVODB::InsertUSER_IP(MHDX& request)
{
    int user = 0;
    std::string address;
    // The user is taken from the new row here, whereas UpdateUSER_IP and DeleteUSER_IP take him
    // from the key row.
    RowFields().Int("USER_ID", user).Text("IP_ADDRESS", address).Read(request.newRow);
    devent(50, "Parameters:USER_ID[%d],IP_ADDRESS[%s]", user, address.c_str());
    request.ErrClear();
    // Adds one address beside those already stored; UpdateUSER_IP is the one that replaces them.
    AnswerWriter(request,
                 Run(request,
                     "INSERT INTO dbo.USER_IP_ADDRESS (USER_ID, IP_ADDRESS) VALUES (" + std::to_string(user) + ", ?)",
                     {address}));
    return true;
}

bool TMIVODB::UpdateUSER_IP(MHDX& request)
{
    const int user = ReadUser(request.keyRow);
    std::string address;
    RowFields().Text("IP_ADDRESS", address).Read(request.newRow);
    devent(50, "Parameters:USER_ID[%d],IP_ADDRESS[%s]", user, address.c_str());
    request.ErrClear();
    // The new text is the user's whole list: one row, never copies of it
    // (the log-on check reads every row).
    AnswerWriter(request, Run(request, "DELETE FROM dbo.USER_IP_ADDRESS WHERE USER_ID = " + std::to_string(user)) &&
                              Run(request,
                                  "INSERT INTO dbo.USER_IP_ADDRESS (USER_ID, IP_ADDRESS) VALUES (" +
                                      std::to_string(user) + ", ?)",
                                  {address}));
    return true;
}

bool TMIVODB::DeleteUSER_IP(MHDX& request)
{
    return DeleteUserRows(*this, request, "dbo.USER_IP_ADDRESS");
}

bool TMIVODB::UpdateUSER_EI(MHDX& request)
{
    const int user = ReadUser(request.keyRow);
    std::string phone;
    std::string sms;
    std::string email;
    RowFields().Text("PHONE", phone).Text("SMS", sms).Text("EMAIL", email).Read(request.newRow);
    devent(50, "Parameters:USER_ID[%d], PHONE[%s], SMS[%s], EMAIL[%s]", user, phone.c_str(), sms.c_str(),
           email.c_str());
    const std::string owner = std::to_string(user);
    bool exists = false;
    {
        // The block ends the life of this command before the UPDATE or INSERT opens its own on the
        // same connector.
        CCommandDynamic command(GetConnector());
        exists = WriterSource::Run(request, command,
                                   "SELECT USER_ID FROM dbo.USER_EXTRA_INFO WITH(NOLOCK) WHERE USER_ID = " + owner,
                                   WriterSource::UpdateData, __LINE__) &&
                 command.MoveNext();
    }
    request.ErrClear();
    // The row found above decides between changing and adding. The user's id stands in the text,
    // so the same three bound values, in the same order, serve both statements. All three columns
    // are written together: a contact field that arrives empty overwrites the stored one.
    AnswerWriter(
        request,
        exists ? Run(request, "UPDATE dbo.USER_EXTRA_INFO SET PHONE = ?, SMS = ?, EMAIL = ? WHERE USER_ID = " + owner,
                     {phone, sms, email})
               : Run(request,
                     "INSERT INTO dbo.USER_EXTRA_INFO (USER_ID, PHONE, SMS, EMAIL) VALUES (" + owner + ", ?, ?, ?)",
                     {phone, sms, email}));
    return true;
}

bool TMIVODB::DeleteUSER_EI(MHDX& request)
{
    return DeleteUserRows(*this, request, "dbo.USER_EXTRA_INFO");
}

bool TMIVODB::UpdateMSG_GROUP(MHDX& request)
{
    const int user = ReadUser(request.keyRow);
    std::string group;
    RowFields().Text("MSG_GROUP", group).Read(request.newRow);
    // ScreenApostrophe gets a copy for the log, so that group remains the request's own text for
    // the comparison and the bound parameters below.
    std::string logged = group;
    devent(50, "Parameters:USER_ID[%d],MSG_GROUP[%s]", user, ScreenApostrophe(logged).c_str());
    const std::string owner = " WHERE USER_ID = " + std::to_string(user);
    bool stored = false;
    std::string storedGroup;
    {
        CCommandDynamic command(GetConnector());
        if (!WriterSource::Run(request, command, "SELECT MSG_GROUP FROM dbo.MSG_GROUPS WITH(NOLOCK)" + owner,
                               WriterSource::UpdateData, __LINE__))
        {
            // Answered at once: going on with stored still false would treat the failed lookup as
            // a user without a row and insert one.
            AnswerWriter(request, false);
            return true;
        }
        stored = command.MoveNext();
        if (stored)
            storedGroup = command.GetString(1);
    }
    request.ErrClear();
    // Stays true when no statement is needed, that is, when the text is unchanged or when there is
    // neither a row nor a new text. Both count as success.
    bool ok = true;
    // No group is kept as no row, not as an empty text. With "A" stored, an empty text deletes the
    // row, "B" updates it and "A" does nothing; with no row, "B" is inserted.
    if (stored && group.empty())
        ok = Run(request, "DELETE FROM dbo.MSG_GROUPS" + owner);
    else if (stored && group != storedGroup)
        ok = Run(request, "UPDATE dbo.MSG_GROUPS SET MSG_GROUP = ?" + owner, {group});
    else if (!stored && !group.empty())
        ok = Run(request, "INSERT INTO dbo.MSG_GROUPS (USER_ID, MSG_GROUP) VALUES (" + std::to_string(user) + ", ?)",
                 {group});
    AnswerWriter(request, ok);
    return true;
}

bool TMIVODB::DeleteMSG_GROUP(MHDX& request)
{
    return DeleteUserRows(*this, request, "dbo.MSG_GROUPS");
}
