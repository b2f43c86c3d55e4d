// The text a plug-in shows for a request the server refused.
#pragma once

#include "velcore/records/RecordShape.h"

#include <string>

class IRequestInfo;

namespace velcore
{
// The heading, then on its own line "table: error", with ": database error"
// after it when the server gave one.
VELCORE_API std::string FailedRequestText(const IRequestInfo& request, std::string heading);
} // namespace velcore
