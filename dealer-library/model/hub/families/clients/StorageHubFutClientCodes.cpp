// The futures client codes of the storage hub: per base firm, which trade
// accounts stand for which client code. The engine translates through
// them in both directions, the settings editor adds and removes
// correspondences, and the library writer renders each firm's section
// from the tables.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubRestrictionEdits.h"
#include "HubRowHelpers.h"
#include "HubTextLists.h"
#include "StringUtils.h"

#include <cstring>

namespace DL
{
namespace
{
constexpr std::size_t kCodeLength = 12;

// A code the reader reads back as given: no control character, no
// comment mark, nothing that ends a section name or a key, and no ","
// where the code stands in a comma list.
bool IsStorable(const std::string& code, bool inList)
{
    for (const char c : code)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == ';' || c == '[' || c == ']' || c == '=' || (inList && c == ','))
            return false;
    }
    return true;
}

std::string Joined(const std::vector<std::string>& codes)
{
    return ListToString(codes, ",");
}

void CopyCode(char (&to)[13], const std::string& from)
{
    strncpy_0(to, from, sizeof to);
}

// What a call on one firm's table checks first, in this order: the firm
// and the call's other arguments given (3, given false when one is
// missing), then the firm's length (the firm's too-long code).
int32_t CheckFirmCall(const char* firm, bool given)
{
    if (IsEmptyText(firm) || !given)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(firm) > kCodeLength)
        return MDL_FIRM_CODE_TOO_LONG;
    return MDL_OK;
}

// The firm's table in tables and its line under key; false (the call
// answers 20) where either is missing.
template <class Tables>
bool FindFirmLine(Tables& tables, const char* firm, const char* key, typename Tables::iterator& table,
                  typename Tables::mapped_type::iterator& line)
{
    table = tables.find(firm);
    if (table == tables.end())
        return false;
    line = table->second.find(key);
    return line != table->second.end();
}

// The line under key of the first firm (in the firms' order) whose table
// holds one, and that firm; nulls where none does.
template <class Tables>
auto FirstFirmLine(const Tables& tables, const char* key)
    -> std::pair<const std::string*, const typename Tables::mapped_type::mapped_type*>
{
    for (const auto& [firm, table] : tables)
    {
        const auto found = table.find(key);
        if (found != table.end())
            return {&firm, &found->second};
    }
    return {nullptr, nullptr};
}

// The table's clients in ascending byte order.
std::vector<std::pair<std::string, std::string>> Sorted(const TStorageHub::TFutClientCodes& clients)
{
    std::vector<std::pair<std::string, std::string>> sorted(clients.begin(), clients.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}
} // namespace

void TStorageHub::RefreshFutClientShared(const std::string& client)
{
    int firms = 0;
    for (const auto& [firm, clients] : m_changeFutClientCodesByFirm)
        firms += clients.count(client) != 0 ? 1 : 0;
    // Every firm that lists the client knows whether another one does, the
    // first one as well as the later ones, and a library read again gives
    // the same marks.
    for (auto& [firm, accounts] : m_changeFutClientCodesByTrdAcc)
        for (auto& [account, pair] : accounts)
            if (pair.first == client)
                pair.second = firms > 1;
}

const TStorageHub::TFutClientCodes* TStorageHub::FutClientsOf(const char* firm) const
{
    if (IsEmptyText(firm))
        return nullptr;
    const auto found = m_changeFutClientCodesByFirm.find(firm);
    return found == m_changeFutClientCodesByFirm.end() ? nullptr : &found->second;
}

bool TStorageHub::IsFirmExistsInChangeFutClientCodes(const char* firm) const
{
    return FutClientsOf(firm) != nullptr;
}

int32_t TStorageHub::GetListOfFirmsGlobalChangeFutClientCodes(MDL_Array<char*>** out)
{
    std::set<std::string> firms;
    for (const auto& [firm, clients] : m_changeFutClientCodesByFirm)
        firms.insert(firm);
    return HandOutCodes(firms, out, MDL_OK);
}

int32_t TStorageHub::AddCorrespToGlobalChangeFutClientCodes(const char* firm, const MDL_StringToString* corresp)
{
    if (IsEmptyText(firm) || corresp == nullptr || IsEmptyText(corresp->clientCode) || IsEmptyText(corresp->trdAccList))
        return MDL_INVALID_ARGUMENT;
    const std::string firmCode(firm);
    const std::string client(corresp->clientCode);
    if (firmCode.size() > kCodeLength)
        return MDL_FIRM_CODE_TOO_LONG;
    if (client.size() > kCodeLength)
        return MDL_CLIENT_CODE_TOO_LONG;
    if (!IsStorable(firmCode, false) || !IsStorable(client, true) || !IsStorable(corresp->trdAccList, false))
        return MDL_INVALID_ARGUMENT;
    const std::vector<std::string> accounts = TrimmedItems(corresp->trdAccList);
    if (accounts.empty())
        return MDL_INVALID_ARGUMENT;
    const auto knownAccounts = m_changeFutClientCodesByTrdAcc.find(firmCode);
    std::set<std::string> seen;
    for (const std::string& account : accounts)
    {
        if (account.size() > kCodeLength)
            return MDL_TRADE_ACCOUNT_TOO_LONG;
        const bool known =
            knownAccounts != m_changeFutClientCodesByTrdAcc.end() && knownAccounts->second.count(account) != 0;
        if (known || !seen.insert(account).second)
            return MDL_ALREADY_EXISTS;
    }
    // A section holds one line a client whatever its case: another client
    // spelt alike but for case cannot be written beside it.
    const StringMapComparerFunc less;
    const auto sameKey = [&](const std::string& other)
    { return other != client && !less(other, client) && !less(client, other); };
    if (const TFutClientCodes* clients = FutClientsOf(firm))
        for (const auto& [other, list] : *clients)
            if (sameKey(other))
                return MDL_ALREADY_EXISTS;

    TFutClientCodes& clients = m_changeFutClientCodesByFirm[firmCode];
    TFutTrdAccCodes& accountMap = m_changeFutClientCodesByTrdAcc[firmCode];
    // A line of the section kept as read under the same key gives way.
    auto& asRead = m_futClientCodeLinesAsRead[firmCode];
    asRead.erase(std::remove_if(asRead.begin(), asRead.end(),
                                [&](const auto& line) { return line.first == client || sameKey(line.first); }),
                 asRead.end());
    std::string& list = clients[client];
    list = list.empty() ? Joined(accounts) : list + "," + Joined(accounts);
    for (const std::string& account : accounts)
        accountMap.emplace(account, GetPairClientCodeWithEDPNumber(firmCode, client));
    RefreshFutClientShared(client);
    return MDL_OK;
}

int32_t TStorageHub::GetTrdAccGlobalChangeFutClientCodesByClientCode(const char* firm, const char* client, char** out)
{
    if (const int32_t code = CheckFirmCall(firm, !IsEmptyText(client) && out != nullptr); code != MDL_OK)
        return code;
    if (std::strlen(client) > kCodeLength)
        return MDL_CLIENT_CODE_TOO_LONG;
    const char* list = GetFutTrdAccFromClientCode(firm, client);
    if (list == nullptr)
        return MDL_NOT_FOUND;
    const std::size_t size = std::strlen(list) + 1;
    char* copy = m_memory.ConstructString(size);
    std::memcpy(copy, list, size);
    *out = copy;
    return MDL_OK;
}

int32_t TStorageHub::GetClientCodeGlobalChangeFutClientCodesByTrdAcc(const char* firm, const char* account, char** out)
{
    if (const int32_t code = CheckFirmCall(firm, !IsEmptyText(account) && out != nullptr); code != MDL_OK)
        return code;
    if (std::strlen(account) > kCodeLength)
        return MDL_TRADE_ACCOUNT_TOO_LONG;
    const char* client = GetClientCodeFromFutTrdAcc(firm, account);
    if (client == nullptr)
        return MDL_NOT_FOUND;
    char* copy = m_memory.ConstructString(kCodeLength + 1);
    strncpy_0(copy, client, kCodeLength + 1);
    *out = copy;
    return MDL_OK;
}

int32_t TStorageHub::RemoveAllCorrespsFromGlobalChangeFutClientCodes(const char* firm)
{
    if (const int32_t code = CheckFirmCall(firm, true); code != MDL_OK)
        return code;
    const auto clients = m_changeFutClientCodesByFirm.find(firm);
    if (clients == m_changeFutClientCodesByFirm.end())
        return MDL_NOT_FOUND;
    std::vector<std::string> affected;
    for (const auto& [client, accounts] : clients->second)
        affected.push_back(client);
    m_changeFutClientCodesByFirm.erase(clients);
    m_changeFutClientCodesByTrdAcc.erase(firm);
    m_futClientCodeLinesAsRead.erase(firm);
    for (const std::string& client : affected)
        RefreshFutClientShared(client);
    return MDL_OK;
}

int32_t TStorageHub::RemoveCorrespFromGlobalChangeFutClientCodesByTrdAcc(const char* firm, const char* account)
{
    if (const int32_t code = CheckFirmCall(firm, !IsEmptyText(account)); code != MDL_OK)
        return code;
    decltype(m_changeFutClientCodesByTrdAcc)::iterator accounts;
    TFutTrdAccCodes::iterator entry;
    if (!FindFirmLine(m_changeFutClientCodesByTrdAcc, firm, account, accounts, entry))
        return MDL_NOT_FOUND;
    const auto clients = m_changeFutClientCodesByFirm.find(firm);
    if (clients != m_changeFutClientCodesByFirm.end())
    {
        const auto client = clients->second.find(entry->second.first);
        if (client != clients->second.end())
        {
            std::vector<std::string> others;
            for (const std::string& item : BoardListToVector(client->second.c_str(), ',', false))
                if (Trim(item) != account)
                    others.push_back(item);
            if (others.empty())
                clients->second.erase(client);
            else
                client->second = Joined(others);
        }
    }
    const std::string client = entry->second.first;
    accounts->second.erase(entry);
    RefreshFutClientShared(client);
    return MDL_OK;
}

int32_t TStorageHub::RemoveCorrespFromGlobalChangeFutClientCodesByClientCode(const char* firm, const char* client)
{
    if (const int32_t code = CheckFirmCall(firm, !IsEmptyText(client)); code != MDL_OK)
        return code;
    decltype(m_changeFutClientCodesByFirm)::iterator clients;
    TFutClientCodes::iterator entry;
    if (!FindFirmLine(m_changeFutClientCodesByFirm, firm, client, clients, entry))
        return MDL_NOT_FOUND;
    const auto accounts = m_changeFutClientCodesByTrdAcc.find(firm);
    if (accounts != m_changeFutClientCodesByTrdAcc.end())
    {
        for (const std::string& account : TrimmedItems(entry->second))
        {
            // An account the line repeats from another client stays that
            // client's.
            const auto found = accounts->second.find(account);
            if (found != accounts->second.end() && found->second.first == client)
                accounts->second.erase(found);
        }
    }
    const std::string code = entry->first;
    clients->second.erase(entry);
    RefreshFutClientShared(code);
    return MDL_OK;
}

int32_t TStorageHub::GetChangeFutClientCodesByFirmFromGlobal(const char* firm, MDL_Array<MDL_ClientCodeToTrdAcc>** out)
{
    if (const int32_t code = CheckFirmCall(firm, out != nullptr); code != MDL_OK)
        return code;
    const TFutClientCodes* clients = FutClientsOf(firm);
    if (clients == nullptr)
        return MDL_NOT_FOUND;
    MDL_Array<MDL_ClientCodeToTrdAcc>* list = m_memory.ConstructArrayClientCodeToTrdAcc(clients->size());
    uint64_t i = 0;
    for (const auto& [client, accounts] : Sorted(*clients))
    {
        MDL_ClientCodeToTrdAcc& record = list->items[i++];
        CopyCode(record.clientCode, client);
        const std::vector<std::string> items = TrimmedItems(accounts);
        CopyCode(record.trdAcc, items.empty() ? std::string() : items.front());
    }
    *out = list;
    return MDL_OK;
}

int32_t TStorageHub::GetChangeFutClientCodesByFirmFromGlobalEx(const char* firm,
                                                               MDL_Array<MDL_ClientCodeToTrdAccList>** out)
{
    if (const int32_t code = CheckFirmCall(firm, out != nullptr); code != MDL_OK)
        return code;
    const TFutClientCodes* clients = FutClientsOf(firm);
    if (clients == nullptr)
        return MDL_NOT_FOUND;
    MDL_Array<MDL_ClientCodeToTrdAccList>* list = m_memory.ConstructArrayClientCodeToTrdAccs(clients->size());
    uint64_t i = 0;
    for (const auto& [client, accounts] : Sorted(*clients))
    {
        MDL_ClientCodeToTrdAccList& record = list->items[i++];
        CopyCode(record.clientCode, client);
        const std::vector<std::string> items = TrimmedItems(accounts);
        m_memory.ConstructArrayStringsByRef(record.lsTrdAccs, items.size(), kCodeLength + 1);
        for (std::size_t k = 0; k < items.size(); ++k)
            strncpy_0(record.lsTrdAccs.items[k], items[k], kCodeLength + 1);
    }
    *out = list;
    return MDL_OK;
}

const char* TStorageHub::GetFutTrdAccFromClientCode(const char* firm, const char* client) const
{
    const TFutClientCodes* clients = FutClientsOf(firm);
    if (clients == nullptr || IsEmptyText(client))
        return nullptr;
    const auto found = clients->find(client);
    return found == clients->end() ? nullptr : found->second.c_str();
}

const char* TStorageHub::GetFutTrdAccFromClientCode(const char* client) const
{
    if (IsEmptyText(client))
        return nullptr;
    const auto [firm, accounts] = FirstFirmLine(m_changeFutClientCodesByFirm, client);
    return accounts == nullptr ? nullptr : accounts->c_str();
}

bool TStorageHub::GetFutTrdAccAndBaseFirmByClientCode(const char* client, char (&account)[13], char (&firm)[13]) const
{
    if (IsEmptyText(client))
        return false;
    const auto [firmCode, accounts] = FirstFirmLine(m_changeFutClientCodesByFirm, client);
    if (accounts == nullptr)
        return false;
    CopyCode(firm, *firmCode);
    CopyCode(account, *accounts);
    return true;
}

std::vector<const char*> TStorageHub::GetAllFutTrdAccsFromClientCode(const char* client,
                                                                     unsigned long* totalLength) const
{
    std::vector<const char*> lists;
    if (IsEmptyText(client))
        return lists;
    unsigned long total = 0;
    for (const auto& [firm, clients] : m_changeFutClientCodesByFirm)
    {
        const auto found = clients.find(client);
        if (found == clients.end())
            continue;
        lists.push_back(found->second.c_str());
        total += found->second.size();
    }
    if (totalLength != nullptr)
        *totalLength = total;
    return lists;
}

const char* TStorageHub::GetClientCodeFromFutTrdAcc(const char* firm, const char* account) const
{
    if (IsEmptyText(firm) || IsEmptyText(account))
        return nullptr;
    const auto accounts = m_changeFutClientCodesByTrdAcc.find(firm);
    if (accounts == m_changeFutClientCodesByTrdAcc.end())
        return nullptr;
    const auto found = accounts->second.find(account);
    return found == accounts->second.end() ? nullptr : found->second.first.c_str();
}

const char* TStorageHub::GetClientCodeFromFutTrdAcc(const char* account) const
{
    if (IsEmptyText(account))
        return nullptr;
    const auto [firm, client] = FirstFirmLine(m_changeFutClientCodesByTrdAcc, account);
    return client == nullptr ? nullptr : client->first.c_str();
}

bool TStorageHub::GetClientCodeAndBaseFirmByFutTrdAcc(const char* account, char (&client)[13], char (&firm)[13]) const
{
    if (IsEmptyText(account))
        return false;
    const auto [firmCode, line] = FirstFirmLine(m_changeFutClientCodesByTrdAcc, account);
    if (line == nullptr)
        return false;
    CopyCode(firm, *firmCode);
    CopyCode(client, line->first);
    return true;
}

int32_t TStorageHub::GetFutClientCodePairNumber(const char* account) const
{
    if (IsEmptyText(account))
        return 0;
    const auto [firm, line] = FirstFirmLine(m_changeFutClientCodesByTrdAcc, account);
    return line != nullptr && line->second ? 1 : 0;
}

void TStorageHub::ForEachChangeFutClientCodesFirms(const char* account, const std::function<bool(const char*)>& accept,
                                                   const std::function<void()>& action) const
{
    if (IsEmptyText(account))
        return;
    for (const auto& [firm, accounts] : m_changeFutClientCodesByTrdAcc)
        if (accept(firm.c_str()) && accounts.count(account) != 0)
            action();
}

void TStorageHub::SettingToStrGlobalChangeFutClientCodes(std::string* out, const std::string& firm) const
{
    out->clear();
    const auto clients = m_changeFutClientCodesByFirm.find(firm);
    if (clients == m_changeFutClientCodesByFirm.end())
        return;
    const std::string& plain = TIniParser::GetIniSectCode(iscChangeFutClientCodes);
    *out = "[" + (firm.empty() ? plain : TIniParser::GetPartIniSectCode(TIniParser::piscChangeFutClientCodes_) + firm) +
           "]\n";
    for (const auto& [client, accounts] : Sorted(clients->second))
        *out += client + "=" + accounts + "\n";
    const auto asRead = m_futClientCodeLinesAsRead.find(firm);
    if (asRead != m_futClientCodeLinesAsRead.end())
        for (const auto& [key, value] : asRead->second)
            *out += key + "=" + value + "\n";
    // A firm named without a client of its own is still a firm of the
    // table (the engine asks whether any is): its section keeps the firm's
    // line, which the reader skips, since an empty section names none.
    if (clients->second.empty() && (asRead == m_futClientCodeLinesAsRead.end() || asRead->second.empty()))
        *out += TIniParser::GetIniParamCode(TIniParser::ipcFIRM) + "=" + firm + "\n";
}

void TStorageHub::SettingToStrGlobalChangeFutClientCodes(std::string* out) const
{
    out->clear();
    std::string one;
    for (const auto& [firm, clients] : m_changeFutClientCodesByFirm)
    {
        SettingToStrGlobalChangeFutClientCodes(&one, firm);
        if (!one.empty())
            *out += one + "\n";
    }
}
} // namespace DL
