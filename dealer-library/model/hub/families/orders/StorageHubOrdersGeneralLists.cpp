// Firm-wide lists of the General section and its neighbours edited one
// code at a time: the allowed ISIN prefixes and the qualified (Cval)
// clients; and the client-code replacements replaced as a whole. Each is
// held in the hub and written back from there.
#include "StorageHub.h"

#include "HubRowHelpers.h"
#include "StringUtils.h"

#include <cstring>

namespace DL
{
namespace
{
constexpr std::size_t kListCodeLength = 12;

int32_t CheckListCode(const char* code, int32_t tooLong)
{
    if (IsNullOrEmpty(code) || !IsStorableText(code))
        return MDL_INVALID_ARGUMENT;
    return std::strlen(code) > kListCodeLength ? tooLong : MDL_OK;
}
} // namespace

int32_t TStorageHub::AddCodeToSet(std::set<std::string>& codes, const char* code, int32_t tooLong)
{
    if (const int32_t refused = CheckListCode(code, tooLong); refused != MDL_OK)
        return refused;
    return codes.insert(code).second ? MDL_OK : MDL_ALREADY_EXISTS;
}

int32_t TStorageHub::RemoveCodeFromSet(std::set<std::string>& codes, const char* code)
{
    if (IsNullOrEmpty(code))
        return MDL_INVALID_ARGUMENT;
    return codes.erase(code) != 0 ? MDL_OK : MDL_NOT_FOUND;
}

int32_t TStorageHub::AddAllowedISINPrefixToBody(std::set<std::string>* prefixes, const char* prefix)
{
    if (prefixes == nullptr)
        return MDL_INVALID_ARGUMENT;
    return AddCodeToSet(*prefixes, prefix, MDL_SECURITY_CODE_TOO_LONG);
}

int32_t TStorageHub::RemoveAllowedISINPrefixFromBody(std::set<std::string>* prefixes, const char* prefix)
{
    if (prefixes == nullptr)
        return MDL_INVALID_ARGUMENT;
    return RemoveCodeFromSet(*prefixes, prefix);
}

int32_t TStorageHub::SetAllowedISINPrefixToBody(std::set<std::string>* prefixes, const MDL_Array<char*>* list)
{
    if (prefixes == nullptr || list == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::set<std::string> replaced;
    if (const int32_t refused = CodeSetOfList(list, MDL_SECURITY_CODE_TOO_LONG, replaced); refused != MDL_OK)
        return refused;
    *prefixes = std::move(replaced);
    return MDL_OK;
}

int32_t TStorageHub::AddAllowedISINPrefixToGlobal(const char* prefix)
{
    return AddAllowedISINPrefixToBody(&m_allowedIsinPrefixes, prefix);
}

int32_t TStorageHub::RemoveAllowedISINPrefixFromGlobal(const char* prefix)
{
    return RemoveAllowedISINPrefixFromBody(&m_allowedIsinPrefixes, prefix);
}

int32_t TStorageHub::AddClientCvalByClientCodeToGlobal(const char* client)
{
    return AddCodeToSet(m_clientCvals, client, MDL_CLIENT_CODE_TOO_LONG);
}

int32_t TStorageHub::RemoveClientCvalByClientCodeFromGlobal(const char* client)
{
    return RemoveCodeFromSet(m_clientCvals, client);
}

int32_t TStorageHub::GetClientCvalByClientCodeFromGlobal(const char* client, bool* out)
{
    if (client == nullptr || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    *out = m_clientCvals.count(client) != 0;
    return MDL_OK;
}

int32_t TStorageHub::SetReplacingCustomerCodesForClientsToGlobal(MDL_Array<MDL_CodeToCodeTrdaccToTrdacc>* list)
{
    if (list == nullptr || (list->count != 0 && list->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    std::pair<std::map<TClientAccount, TClientAccount>, std::map<TClientAccount, TClientAccount>> replaced;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        const MDL_CodeToCodeTrdaccToTrdacc& record = list->items[i];
        // A line names either both trade accounts or none, and an empty
        // client code would be a prefix of every client: anything else
        // would not read back as handed in.
        for (const char* code : {record.clientCode, record.newClientCode})
            if (const int32_t refused = CheckListCode(code, MDL_CLIENT_CODE_TOO_LONG); refused != MDL_OK)
                return refused;
        if (record.trdAcc == nullptr || record.newTrdAcc == nullptr ||
            (*record.trdAcc == '\0') != (*record.newTrdAcc == '\0'))
            return MDL_INVALID_ARGUMENT;
        if (*record.trdAcc != '\0')
            for (const char* account : {record.trdAcc, record.newTrdAcc})
                if (const int32_t refused = CheckListCode(account, MDL_TRADE_ACCOUNT_TOO_LONG); refused != MDL_OK)
                    return refused;
        const TClientAccount from{record.clientCode, record.trdAcc};
        const TClientAccount to{record.newClientCode, record.newTrdAcc};
        replaced.first.emplace(from, to);
        replaced.second.emplace(to, from);
    }
    m_replacingCustomerCodes = std::move(replaced);
    // The lines kept as read belonged to the list now replaced.
    m_changeClientCodesAsRead.clear();
    return MDL_OK;
}
} // namespace DL
