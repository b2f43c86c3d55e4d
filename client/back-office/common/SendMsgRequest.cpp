#include "common/SendMsgRequest.h"

#include "Protocol/RequestVocabulary.h"

namespace korrin
{
namespace
{
template <class Value>
CAlert Pair(const char* name, const Value& value)
{
    CAlert pair;
    pair << std::string(name) << value;
    return pair;
}
} // namespace

CAlert SendMsgAlert(const std::string& database, int number, const CInfoSendMsg& send, const std::string& table)
{
    CAlert key;
    key << Pair("CLIENT", send.m_client);
    CAlert options;
    options << Pair("BACK_RIGHTS", static_cast<int>(send.m_backRights));
    CAlert row;
    for (int organisation : send.m_traderOrgs)
        row << Pair("TRADER_ORG", organisation);
    CAlert params;
    params << Pair("KEYROW", key) << Pair("OPTIONS", options) << Pair("TABLENAME", table) << Pair("NEWROW", row);
    CAlert alert;
    alert << database << std::string(Requests::ReplaceTable) << number << params;
    return alert;
}
} // namespace korrin
