/*
 * Sends one request, waits for its reply and lets the plug-in's check decide whether the caller
 * gets it.
 */
#include "common/CheckedRequest.h"

#include "common/Vocabulary.h"
#include "kit/CatalogTemplate.h"
#include "kit/Link.h"

#include "velcore/plugin/GlobalInfo.h"
#include "velcore/plugin/PluginZNT.h"
#include "velcore/requests/RequestInfo.h"

#include <string>

namespace korrin
{
bool SendCheckedRequest(CGlobalInfo* globalInfo, CPluginZNT& plugin, CRequestInfo& request, const char* function,
                        const CAlert& data, void** reply, std::int32_t* size)
{
    CAlert alert;
    alert << std::string(korrin::MAIN_DATABASE) << std::string(function) << request.GetRequestID() << data;
    const unsigned number = static_cast<unsigned>(request.GetRequestID());
    // Registered before the send, because the check looks the request up by its number when the
    // server refuses.
    globalInfo->RegisterAlert(&request);
    *reply = nullptr;
    *size = 0;
    if (!link::SendRecv(alert, catalog::SEND_TIMEOUT_MS, reply, size))
    {
        globalInfo->UnRegisterAlert(number);
        return false;
    }
    // The check shows a refusal itself and gives the number up.
    if (!plugin.CheckAllertForError(static_cast<char*>(*reply), *size))
    {
        // A refusal is a reply too and has its own buffer. It is freed here, since the caller
        // frees only accepted ones.
        link::FreeReply(*reply);
        *reply = nullptr;
        return false;
    }
    globalInfo->UnRegisterAlert(number);
    return true;
}
} // namespace korrin
