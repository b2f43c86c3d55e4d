// The request object of a catalog that reads for itself: made by the global
// info for the catalog type, naming the table and the catalog as its
// sender, since the reply router hands a table reply only to the catalog
// that sent the request. Window thread only.
#pragma once

#include "velcore/plugin/GlobalInfo.h"
#include "velcore/requests/RequestInfo.h"

#include <memory>
#include <string>

namespace korrin
{
// Null without a global info or when it makes none.
inline std::unique_ptr<IRequestInfo> OwnRequest(CGlobalInfo* globalInfo, int type, const std::string& table,
                                                const void* from)
{
    std::unique_ptr<IRequestInfo> request(globalInfo != nullptr ? globalInfo->CreateRequest(type) : nullptr);
    if (request)
    {
        request->SetTableName(table);
        request->SetFrom(from);
    }
    return request;
}
} // namespace korrin
