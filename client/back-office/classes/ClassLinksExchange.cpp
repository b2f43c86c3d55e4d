/*
 * Makes one blocking exchange on the class links table: it finds the plug-in, sends the request,
 * unwraps the reply and hands the body to the caller's read before freeing the reply.
 */
#include "classes/ClassLinksExchange.h"

#include "common/CheckedRequest.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "common/Vocabulary.h"
#include "kit/Link.h"

#include "velcore/plugin/PluginZNT.h"
#include "velcore/requests/RequestInfo.h"

#include <cstdint>

bool korrin::classes::ExchangeLinks(CGlobalInfo* globalInfo, const char* function, const CAlert& data,
                                    const std::function<void(CAlert& body)>& read)
{
    auto* plugin = globalInfo != nullptr ? dynamic_cast<CPluginZNT*>(globalInfo->GetPluginInfo()) : nullptr;
    if (plugin == nullptr)
        return false;
    CRequestInfo request(CCatalogMivoClass::CATALOG_TYPE, korrin::MAIN_DATABASE, function,
                         CCatalogMivoClass::TABLE_LINKS, nullptr);
    void* reply = nullptr;
    std::int32_t size = 0;
    if (!korrin::SendCheckedRequest(globalInfo, *plugin, request, function, data, &reply, &size))
        return false;
    bool done = false;
    try
    {
        CAlert answer(reply, static_cast<unsigned>(size));
        answer.ignore(4);
        CAlert body;
        answer >> body;
        read(body);
        // Reached only when read returned normally. A CAlertException from read gives false too,
        // though read may already have stored part of its values, so callers should use them only
        // on true.
        done = true;
    }
    catch (const CAlertException&)
    {
        done = false;
    }
    korrin::link::FreeReply(reply);
    return done;
}
