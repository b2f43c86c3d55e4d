// The sections of the storage hub keyed by a number or a firm rather than
// by a client or template: the pre-trade and flood-control settings of
// "PreTrade_" + kind, and the futures client-code correspondence of
// "ChangeFutClientCodes" sections per firm. Both are read once when the
// library is built; their sections are written back as the reader holds
// them.
#include "StorageHub.h"

#include "CodeLists.h"
#include "StringUtils.h"

#include <cstdlib>

namespace DL
{
namespace
{
// Client codes, firm codes and trade accounts hold at most this many
// characters.
constexpr std::size_t kCodeLength = 12;
} // namespace

void TStorageHub::ParseSectionPreTrade(const TSection& section, int kind)
{
    const std::string floodControl = StrUpper(TIniParser::GetIniParamCode(TIniParser::ipcFloodControl));
    std::vector<std::string> clients;
    for (const auto& [key, value] : section)
    {
        const std::vector<std::string> items = BoardListToVector(key.c_str(), ',', false);
        const long number = std::strtol(value.c_str(), nullptr, 10);
        if (!items.empty() && items[0] == floodControl)
        {
            if (items.size() != 5)
                continue;
            TFloodControlSettings& settings = m_floodControlSettings[kind][items[1]];
            for (std::size_t i = 0; i < 3; ++i)
                settings.values[i] = static_cast<int32_t>(std::strtol(items[i + 2].c_str(), nullptr, 10));
            if (number == 0)
                settings.values[0] = 0;
            clients.push_back(items[1]);
        }
        else if (items.size() == 4)
        {
            TPreTradeSettings& settings = m_preTradeSettings[kind][items[0]];
            settings.text = items[1];
            settings.value = std::strtod(items[2].c_str(), nullptr);
            strncpy_0(settings.code, items[3], sizeof settings.code);
            settings.enabled = static_cast<int16_t>(number) > 0;
            clients.push_back(items[0]);
        }
    }
    for (const std::string& client : clients)
    {
        TSubBrokerData data;
        strncpy_0(data.subBroker, client, sizeof data.subBroker);
        m_preTradeClients.emplace(data.subBroker, data);
    }
}

bool TStorageHub::GetPreTradeSettingsList(int kind, std::vector<std::pair<std::string, TPreTradeSettings>>& out) const
{
    out.clear();
    const auto found = m_preTradeSettings.find(kind);
    if (found == m_preTradeSettings.end() || found->second.empty())
        return false;
    out.assign(found->second.begin(), found->second.end());
    return true;
}

std::pair<std::string, bool> TStorageHub::GetPairClientCodeWithEDPNumber(const std::string& firm,
                                                                         const std::string& client) const
{
    for (const auto& [other, clients] : m_changeFutClientCodesByFirm)
        if (other != firm && clients.count(client) != 0)
            return {client, true};
    return {client, false};
}

void TStorageHub::ParseChangeFutClientCodes(const std::string& name, const TSection& section)
{
    if (section.empty())
        return;
    const std::string& plain = TIniParser::GetIniSectCode(iscChangeFutClientCodes);
    const std::string& firmKey = TIniParser::GetIniParamCode(TIniParser::ipcFIRM);
    const std::size_t prefixLength = TIniParser::GetPartIniSectCode(TIniParser::piscChangeFutClientCodes_).size();
    std::string firm;
    if (name.size() > prefixLength)
    {
        firm = name.substr(prefixLength);
    }
    else if (StrUpper(name) == StrUpper(plain))
    {
        const auto named = section.find(firmKey);
        if (named != section.end())
            firm = named->second;
    }
    else
    {
        return;
    }
    if (firm.empty() || firm.size() > kCodeLength)
        return;
    // Every section that names a firm is written back from the tables,
    // under the firm's own name; a later section of a firm read nothing.
    m_futClientCodeSections.insert(name);
    const bool knownClients = !m_changeFutClientCodesByFirm.emplace(firm, TFutClientCodes()).second;
    const bool knownAccounts = !m_changeFutClientCodesByTrdAcc.emplace(firm, TFutTrdAccCodes()).second;
    if (knownClients || knownAccounts)
        return;
    TFutClientCodes& clients = m_changeFutClientCodesByFirm[firm];
    TFutTrdAccCodes& accounts = m_changeFutClientCodesByTrdAcc[firm];
    auto& asRead = m_futClientCodeLinesAsRead[firm];
    for (const auto& [client, value] : section)
    {
        if (client == firmKey)
            continue;
        if (client.empty() || value.empty() || client.size() > kCodeLength)
        {
            asRead.emplace_back(client, value);
            continue;
        }
        bool taken = false;
        for (const std::string& item : BoardListToVector(value.c_str(), ',', false))
        {
            const std::string account(Trim(item));
            if (account.empty() || account.size() > kCodeLength)
                continue;
            taken = true;
            if (accounts.count(account) == 0)
                accounts.emplace(account, GetPairClientCodeWithEDPNumber(firm, client));
        }
        if (taken)
        {
            clients.emplace(client, value);
            RefreshFutClientShared(client);
        }
        else
        {
            asRead.emplace_back(client, value);
        }
    }
}

bool TStorageHub::IsFirmWithEDP(const std::string& firm) const
{
    return m_changeFutClientCodesByFirm.count(firm) != 0;
}
} // namespace DL
