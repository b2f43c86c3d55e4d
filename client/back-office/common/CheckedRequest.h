// One synchronous request to the main database whose reply the plug-in's
// error check judges: the request is registered while it waits, so that a
// refusal finds it, and given up when the send fails or the reply is taken.
// Window thread only.
#pragma once

#include "Alert.h"

#include <cstdint>

class CGlobalInfo;
class CPluginZNT;
class CRequestInfo;

namespace korrin
{
// Sends database, function, the request's number and data, and waits. True
// with the reply the server accepted: the caller frees it (link::FreeReply).
// False when the send failed or the server refused (the check shows the
// refusal); then there is no reply to free.
bool SendCheckedRequest(CGlobalInfo* globalInfo, CPluginZNT& plugin, CRequestInfo& request, const char* function,
                        const CAlert& data, void** reply, std::int32_t* size);
} // namespace korrin
