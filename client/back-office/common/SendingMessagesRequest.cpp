#include "common/SendingMessagesRequest.h"

#include "kit/ReferenceCatalog.h"

#include "Protocol/RequestVocabulary.h"

using korrin::refcat::Pair;

CAlert korrin::sendmsg::ReplaceAlert(const std::string& database, int number, const CInfoSendMsg& record)
{
    CAlert key;
    key << Pair("CLIENT", record.m_client);
    CAlert options;
    options << Pair("BACK_RIGHTS", static_cast<int>(record.m_backRights));
    CAlert organizations;
    for (int organization : record.m_traderOrgs)
        organizations << Pair("TRADER_ORG", organization);
    CAlert parameters;
    parameters << Pair("KEYROW", key) << Pair("OPTIONS", options) << Pair("TABLENAME", std::string(TABLE_NAME))
               << Pair("NEWROW", organizations);
    CAlert alert;
    alert << database << std::string(Requests::ReplaceTable) << number << parameters;
    return alert;
}
