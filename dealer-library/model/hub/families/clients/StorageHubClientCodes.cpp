// Client-code replacement: the "ChangeClientCodes" pairs that turn an
// order's client code and trade account into the ones its limits are kept
// under, strictly or by the longest replaced prefix, and the strict-mode
// switch of the General section.
#include "StorageHub.h"

#include "HubRowHelpers.h"

#include "CodeLists.h"
#include "Memory.h"
#include "StringUtils.h"

#include <cstring>

namespace DL
{
namespace
{
// Client codes and trade accounts hold at most this many characters.
constexpr std::size_t kCodeLength = 12;

// Writes one pair in the form a section line has on either side of its equals sign: {"AB", "T1"}
// gives "AB,T1", and {"AB", ""} gives just "AB", with no trailing comma.
std::string Side(const TStorageHub::TClientAccount& pair)
{
    return pair.second.empty() ? pair.first : pair.first + "," + pair.second;
}

using TReplacements = std::map<TStorageHub::TClientAccount, TStorageHub::TClientAccount>;

// Serves both directions of replacement; the caller picks the table. Returns true only when a
// replacement was written to the outputs. When no pair applies it returns false and leaves both
// outputs untouched, so the caller must keep its own values in that case. maxLength bounds the
// prefix branch, where the unreplaced tail of the client is appended and the result can outgrow
// the code in the table.
bool Replace(const TReplacements& table, bool strict, const std::string& client, const std::string& tradeAccount,
             std::string& outClient, std::size_t maxLength, std::string& outTradeAccount)
{
    if (strict)
    {
        const auto exact = table.find({client, tradeAccount});
        if (exact != table.end())
        {
            outClient = exact->second.first;
            outTradeAccount = exact->second.second;
            return true;
        }
        // A pair without an account stands for any account of that client. Only the code changes
        // here, and the account asked about is passed through. The exact pair is tried first
        // because it is the more specific one.
        const auto anyAccount = table.find({client, std::string()});
        if (anyAccount == table.end())
            return false;
        outClient = anyAccount->second.first;
        outTradeAccount = tradeAccount;
        return true;
    }
    // From the greatest pair down, so that of two replaced prefixes of the
    // client the longer one is met first.
    const auto applying = [&](bool ownAccount) -> TReplacements::const_reverse_iterator
    {
        // With "A" and "AB" in the table and client "ABC", the reverse walk meets "AB" before "A",
        // since a string sorts after its own prefixes. A code longer than the client never
        // compares equal, so the substr that cuts the prefix off stays in range.
        for (auto it = table.rbegin(); it != table.rend(); ++it)
        {
            const auto& [code, account] = it->first;
            if (client.compare(0, code.size(), code) != 0)
                continue;
            if (ownAccount ? account == tradeAccount : account.empty())
                return it;
        }
        return table.rend();
    };
    // A pair naming the account outranks prefix length: with {"A", "T1"} and {"AB", ""}, client
    // "ABC" on account "T1" takes the "A" pair. Pairs without an account are searched only after
    // the whole first pass fails.
    bool ownAccount = true;
    auto found = applying(true);
    if (found == table.rend())
    {
        ownAccount = false;
        found = applying(false);
    }
    if (found == table.rend())
        return false;
    // Only the prefix is exchanged: with "AB" replaced by "X", client "ABC" becomes "XC".
    const std::string replaced = found->second.first + client.substr(found->first.first.size());
    if (replaced.size() > maxLength)
    {
        // An overlong result is refused whole, not cut, and here the outputs receive the unchanged
        // input along with the false.
        outClient = client;
        outTradeAccount = tradeAccount;
        return false;
    }
    outClient = replaced;
    outTradeAccount = ownAccount ? found->second.second : tradeAccount;
    return true;
}
} // namespace

// Returns false only to tell the caller to keep the line as raw text.
bool TStorageHub::AddChangeClientCodesLine(const std::string& key, const std::string& value)
{
    const std::vector<std::string> from = GetAllSubStrings(key);
    const std::vector<std::string> to = GetAllSubStrings(value);
    if (from.size() > 2 || from.size() != to.size())
        return true;
    // A code the tables cannot hold in full is not cut to a code that
    // would name another client: the line stays as written.
    for (const std::vector<std::string>* side : {&from, &to})
        for (const std::string& code : *side)
            if (code.size() > kCodeLength)
                return false;
    // An empty client code would be a prefix of every client.
    if (from[0].empty() || to[0].empty())
        return false;
    const TClientAccount oldPair{from[0], from.size() == 2 ? from[1] : std::string()};
    const TClientAccount newPair{to[0], to.size() == 2 ? to[1] : std::string()};
    // Both directions are filled together and must stay in step. emplace keeps the first entry for
    // a key, so after A=X and B=X both old codes lead to X, while the reverse table leads X back
    // to A alone.
    m_replacingCustomerCodes.first.emplace(oldPair, newPair);
    m_replacingCustomerCodes.second.emplace(newPair, oldPair);
    return true;
}

// Adds to the tables and the kept lines without clearing either, so a second call extends what the
// first one read.
void TStorageHub::ParseChangeClientCodesSection(const TSection& section)
{
    for (const auto& [key, value] : section)
    {
        if (key.empty() || value.empty())
            continue;
        if (!AddChangeClientCodesLine(key, value))
            m_changeClientCodesAsRead.emplace_back(key, value);
    }
}

// Rebuilds the section from memory, not from the section passed in. Parsed pairs come first in map
// order, then the lines kept as read, so the original line order is not preserved.
void TStorageHub::SettingToStrChangeClientCodesGlob(const TSection* /*section*/, std::string* text) const
{
    text->clear();
    for (const auto& [from, to] : m_replacingCustomerCodes.first)
        *text += Side(from) + "=" + Side(to) + "\n";
    for (const auto& [key, value] : m_changeClientCodesAsRead)
        *text += key + "=" + value + "\n";
}

bool TStorageHub::GetMainClientCodeAndTradeAccount(const std::string& client, const std::string& tradeAccount,
                                                   std::string& outClient, std::size_t maxLength,
                                                   std::string& outTradeAccount) const
{
    return Replace(m_replacingCustomerCodes.first, m_changeClientCodesStrict, client, tradeAccount, outClient,
                   maxLength, outTradeAccount);
}

// Uses the reverse table, so the replacement codes are what gets matched, under the same strict or
// prefix rules.
bool TStorageHub::GetAdditionalClientCodeAndTradeAccount(const std::string& client, const std::string& tradeAccount,
                                                         std::string& outClient, std::size_t maxLength,
                                                         std::string& outTradeAccount) const
{
    return Replace(m_replacingCustomerCodes.second, m_changeClientCodesStrict, client, tradeAccount, outClient,
                   maxLength, outTradeAccount);
}

// Lists the forward table only; lines kept as raw text are not in it and do not appear.
int32_t TStorageHub::GetReplacingCustomerCodesForClientsGlobal(MDL_Array<MDL_CodeToCodeTrdaccToTrdacc>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const auto& table = m_replacingCustomerCodes.first;
    if (table.empty())
        return MDL_NOT_FOUND;
    MDL_Array<MDL_CodeToCodeTrdaccToTrdacc>* list = m_memory.ConstructArrayCodeToCodeTrdaccToTrdacc(table.size());
    const auto copy = [this](const std::string& code)
    {
        // Room for 12 characters and the terminator, which fits each stored code because longer
        // ones are refused when a line is added.
        char* buffer = m_memory.ConstructString(kCodeLength + 1);
        strncpy_0(buffer, code, kCodeLength + 1);
        return buffer;
    };
    uint64_t i = 0;
    for (const auto& [from, to] : table)
    {
        MDL_CodeToCodeTrdaccToTrdacc& record = list->items[i++];
        record.clientCode = copy(from.first);
        record.newClientCode = copy(to.first);
        record.trdAcc = copy(from.second);
        record.newTrdAcc = copy(to.second);
    }
    *out = list;
    return MDL_OK;
}

// Both lookups read m_changeClientCodesStrict at the time of the call, so a change takes effect on
// the next lookup without rebuilding the tables.
HUB_PLAIN_FLAG_PAIR(ChangeClientCodesStrict, m_changeClientCodesStrict)
} // namespace DL
