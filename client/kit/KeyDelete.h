// The delete by key columns as a catalog's request object sends it: the
// plain delete of the catalog template, and the catalogs that ask first or
// set keys of their own, send it the one way.
#pragma once

#include <string>

class CGlobalInfo;
class IRequestInfo;

namespace korrin::catalog
{
// The request object becomes the delete of record under table with a fresh
// number, by the key columns it holds (set them first); it is registered
// for its reply and let go again when the send fails.
void SendKeyDelete(CGlobalInfo& globalInfo, IRequestInfo& request, const void* record, const std::string& table);
} // namespace korrin::catalog
