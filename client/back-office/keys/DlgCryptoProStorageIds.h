// The ids of the server's certificate store window, named here once for its
// code and its rows in resources/certstore.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::certstore
{
struct DlgCryptoProStorageIds
{
#include "resources/DlgCryptoProStorageIds.def"
};
} // namespace korrin::certstore
