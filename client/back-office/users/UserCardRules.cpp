/*
 * Checks contact text, edits the letters in a user's Mode and builds the alerts that modify the
 * user's sub-tables. Each builder fills a row alert, adds it with the table name and, where the
 * function needs one, a key to params, and hands those to Envelope, which puts database, function
 * and number in front. Most callers choose the number themselves; BuildUserRowRequest draws it and
 * leaves it in the request. The address and two-factor builders also choose the function, by
 * comparing the loaded copy with the working one, and report it through their last argument.
 */
#include "users/UserCardRules.h"

#include "common/Joined.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/requests/RequestInfo.h"

#include "Domain/AlertForm.h"
#include "Protocol/RequestVocabulary.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace korrin::card
{
namespace
{
struct Letter
{
    char letter;
    int textId;
};

// Rows come from the .def in its order, and that order is the index RightsLetter takes and
// FindClassMarketPerm returns, so moving a row there changes the indexes.
constexpr Letter LETTERS[] = {
#define RIGHTS_LETTER(letter, textId) {letter, textId},
#include "users/RightsLetters.def"
#undef RIGHTS_LETTER
};

// Strips only the blank character; tabs and line ends stay. For "  ab " first is 2 and last is 3,
// so two characters are kept.
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

CAlert Envelope(const std::string& database, const std::string& function, int number, CAlert& params)
{
    CAlert alert;
    alert << database << function << number << params;
    return alert;
}

// The key as a nested pair {{"USER_ID", id}}. TradeRolesAlert and MasterUidAlert do not use it:
// their key is the bare id.
CAlert UserKey(int userId)
{
    CAlert key;
    key << Pair("USER_ID", userId);
    return key;
}
} // namespace

bool IsValidEmail(const std::string& text)
{
    const std::string address = Trim(text);
    // An empty field passes, so an address is optional; a caller that requires one must test for
    // that itself.
    if (address.empty())
        return true;
    if (address.find(' ') != std::string::npos)
        return false;
    const auto at = address.find('@');
    if (at == std::string::npos || at == 0 || at == address.size() - 1)
        return false;
    if (address.find('@', at + 1) != std::string::npos)
        return false;
    const auto dot = address.find('.', at + 1);
    if (dot == std::string::npos || dot == at + 1)
        return false;
    return dot != address.size() - 1;
}

bool IsPhoneChar(char c)
{
    // The cast matters: isdigit is undefined for negative values, which a plain char above 127 may
    // have.
    return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == ' ' || c == '(' || c == ')' || c == '+' ||
           c == '-';
}

std::vector<std::string> CollectBadEmails(const std::string& text)
{
    std::vector<std::string> bad;
    std::string piece;
    auto flush = [&]
    {
        if (!piece.empty() && !IsValidEmail(piece))
            bad.push_back(piece);
        piece.clear();
    };
    for (char c : text)
    {
        if (c == ',' || c == ' ' || c == ';')
            flush();
        else
            piece += c;
    }
    // The last piece has no separator behind it, so without this call it would go unchecked.
    flush();
    return bad;
}

int RightsLetterCount()
{
    return static_cast<int>(std::size(LETTERS));
}

CLASS_MARKET_PERM_DESC RightsLetter(int index)
{
    CLASS_MARKET_PERM_DESC description;
    // An index outside the table gives a default-constructed description, not an error.
    if (index >= 0 && index < RightsLetterCount())
        description.SetPermRes(LETTERS[index].letter, LETTERS[index].textId);
    return description;
}

int FindClassMarketPerm(const CLASS_MARKET_PERM_DESC& description)
{
    // Letter and text id must both match; a known letter with another text id gives -1.
    for (int i = 0; i < RightsLetterCount(); ++i)
        if (LETTERS[i].letter == description.m_perm && LETTERS[i].textId == description.m_res)
            return i;
    return -1;
}

bool HasLetter(const Mivo::CInfoUser& user, char letter)
{
    // strchr would find the terminator when asked for '\0', so that letter is ruled out first.
    return letter != '\0' && std::strchr(user.Mode, letter) != nullptr;
}

void AddLetter(Mivo::CInfoUser& user, char letter)
{
    if (HasLetter(user, letter))
        return;
    const std::size_t length = std::strlen(user.Mode);
    // Room is needed for the letter and the terminator. A Mode of 8 bytes holding 7 letters is
    // full, and the letter is then dropped without a sign to the caller, who can ask HasLetter
    // afterwards.
    if (length + 1 < sizeof user.Mode)
    {
        user.Mode[length] = letter;
        user.Mode[length + 1] = '\0';
    }
}

void RemoveLetter(Mivo::CInfoUser& user, char letter)
{
    std::string mode(user.Mode);
    // Takes out every occurrence, not just the first. The result is never longer than before, so
    // the copy back always fits.
    mode.erase(std::remove(mode.begin(), mode.end(), letter), mode.end());
    std::snprintf(user.Mode, sizeof user.Mode, "%s", mode.c_str());
}

std::string NullableText(const TNullableValue<int>& value)
{
    return value.IsNull() ? std::string() : std::to_string(value.GetValue());
}

std::string JoinCut(const std::vector<std::string>& texts, std::size_t limit)
{
    std::string joined;
    for (const std::string& text : texts)
    {
        // The length is tested before a text is added, so the text that crosses the limit stays
        // whole. With limit 5, "abc", "def", "gh" gives "abc, def..": 3 does not exceed 5, 8 does.
        // If the last text is the one that crosses, no ".." follows.
        if (joined.size() > limit)
        {
            joined += "..";
            break;
        }
        if (!joined.empty())
            joined += ", ";
        joined += text;
    }
    return joined;
}

CAlert BuildUserRowRequest(IRequestInfo& request, const std::string& database, const CAlert& newRow, int userId)
{
    CAlert params;
    params << Pair("TABLENAME", request.GetTableName()) << Pair("NEWROW", newRow);
    if (request.GetFunction() == Requests::UpdateTable)
        params << Pair("KEYROW", UserKey(userId));
    // Must come before Envelope, which reads the number back from the request; that way the alert
    // and the request carry the same one.
    request.SetRequestID(GetUniqueRequestNumber());
    return Envelope(database, request.GetFunction(), request.GetRequestID(), params);
}

CAlert UserExtraAlert(const std::string& database, int number, const CInfoUserExtra& extra, int userId)
{
    CAlert row;
    row << Pair("PHONE", extra.m_phone) << Pair("SMS", extra.m_sms) << Pair("EMAIL", extra.m_email);
    CAlert params;
    params << Pair("TABLENAME", std::string("USER_EI")) << Pair("NEWROW", row) << Pair("KEYROW", UserKey(userId));
    return Envelope(database, Requests::UpdateTable, number, params);
}

CAlert NewsPermAlert(const std::string& database, int number, const CInfoUserPermNews& news, int userId)
{
    CAlert row;
    // All agencies go into one row as repeated pairs of the same name, unlike the markets, which
    // get a row each. No agencies means an empty row in the ReplaceTable.
    for (const std::string& agency : news.m_agencies)
        row << Pair("NEWS_AGENCY_CODE", agency);
    CAlert params;
    params << Pair("TABLENAME", std::string("USER_NA")) << Pair("NEWROW", row) << Pair("KEYROW", UserKey(userId));
    return Envelope(database, Requests::ReplaceTable, number, params);
}

std::string JoinAddresses(const CInfoAddressIP& addresses)
{
    return Joined(addresses.GetMapAddressIP(), ",", [](const auto& entry) { return entry.second; });
}

CAlert AddressIpAlert(const std::string& database, int number, const CInfoAddressIP& loaded,
                      const CInfoAddressIP& working, int userId, std::string& function)
{
    // The function depends only on which copies are empty: none to some inserts, some to none
    // deletes, and the rest updates, two empty copies included. It does not compare the addresses,
    // so whether anything changed is for the caller to decide.
    const bool loadedEmpty = loaded.GetMapAddressIP().empty();
    const bool workingEmpty = working.GetMapAddressIP().empty();
    CAlert params;
    if (loadedEmpty && !workingEmpty)
    {
        function = Requests::InsertIntoTable;
        CAlert row;
        row << Pair("IP_ADDRESS", JoinAddresses(working)) << Pair("USER_ID", userId);
        params << Pair("TABLENAME", std::string("USER_IP")) << Pair("NEWROW", row);
    }
    else
    {
        function = !loadedEmpty && workingEmpty ? Requests::DeleteFromTable : Requests::UpdateTable;
        CAlert row;
        row << Pair("IP_ADDRESS", workingEmpty ? std::string() : JoinAddresses(working));
        // KEYROW comes first here, unlike in the other builders. A delete also carries NEWROW,
        // with an empty IP_ADDRESS.
        params << Pair("KEYROW", UserKey(userId)) << Pair("TABLENAME", std::string("USER_IP")) << Pair("NEWROW", row);
    }
    return Envelope(database, function, number, params);
}

CAlert Mivo2AuthAlert(const std::string& database, int number, const CInfoMivo2Auth& loaded,
                      const CInfoMivo2Auth& working, int userId, std::string& function)
{
    // The loaded copy is asked first: without a stored row there is nothing to update or delete,
    // whatever the working copy says. With loaded uid 12, a working uid of -1 deletes and another
    // value updates.
    if (loaded.m_uid == EMPTY_ROW_KEY || loaded.m_uid == -1)
        function = Requests::InsertIntoTable;
    else if (working.m_uid == -1)
        function = Requests::DeleteFromTable;
    else
        function = Requests::UpdateTable;
    CAlert params;
    params << Pair("TABLENAME", std::string("USER_2AUTH"));
    if (function != Requests::DeleteFromTable)
    {
        const bool insert = function == Requests::InsertIntoTable;
        CAlert row;
        if (insert)
            row << Pair("USER_ID", userId);
        // A new row always starts with the first method: the card never
        // edits the method itself.
        row << Pair("METHID", insert ? 1 : working.m_methodId) << Pair("EXPIREDAYS", working.m_expireDays)
            << Pair("EMAIL", working.m_email) << Pair("SMSPHONE", working.m_smsPhone)
            << Pair("CODEWORD", working.m_codeWord);
        params << Pair("NEWROW", row);
    }
    // An insert names the user inside the new row; update and delete name the user in the key. A
    // delete therefore has a KEYROW and no NEWROW.
    if (function != Requests::InsertIntoTable)
        params << Pair("KEYROW", UserKey(userId));
    return Envelope(database, function, number, params);
}

CAlert MarketsPermAlert(const std::string& database, int number, const CInfoMarketsPerm& perms, int userId)
{
    CAlert rows;
    for (const CMarketPerm& market : perms.m_markets)
    {
        CAlert row;
        row << Pair("MARKET_ID", market.m_marketId) << Pair("BEGIN_DATE", market.m_beginDate)
            << Pair("END_DATE", market.m_endDate);
        // Each market is nested as an alert of its own, so NEWROW is a list of rows; an empty list
        // goes out as an empty NEWROW.
        rows << row;
    }
    CAlert params;
    params << Pair("TABLENAME", std::string("USER_MP")) << Pair("NEWROW", rows) << Pair("KEYROW", UserKey(userId));
    return Envelope(database, Requests::ReplaceTable, number, params);
}

CAlert MsgGroupAlert(const std::string& database, int number, const std::string& group, int userId)
{
    CAlert row;
    row << Pair("MSG_GROUP", group);
    CAlert params;
    params << Pair("TABLENAME", std::string("MSG_GROUP")) << Pair("NEWROW", row) << Pair("KEYROW", UserKey(userId));
    return Envelope(database, Requests::UpdateTable, number, params);
}

CAlert TradeRolesAlert(const std::string& database, int number, const std::set<int>& roles, int userId)
{
    // The count and the identifiers in ascending order, as the server's
    // counted list.
    CAlert row;
    DomainForm::WriteIntSet(row, roles);
    // The key is the bare user id, without the USER_ID name that UserKey would add.
    CAlert key;
    key << userId;
    CAlert params;
    params << Pair("TABLENAME", std::string("TRADE_ROLES")) << Pair("NEWROW", row) << Pair("KEYROW", key);
    return Envelope(database, Requests::ReplaceTable, number, params);
}

CAlert MasterUidAlert(const std::string& database, int number, const TNullableValue<int>& master, int userId)
{
    CAlert row;
    // The value writes itself, null state included, so a user without a master needs no branch
    // here.
    master.toAlertEx(row);
    CAlert key;
    key << userId;
    CAlert params;
    params << Pair("TABLENAME", std::string("PARENTS")) << Pair("NEWROW", row) << Pair("KEYROW", key);
    return Envelope(database, Requests::ReplaceTable, number, params);
}
} // namespace korrin::card
