// The ids of the export and the signature check of signed transactions,
// named here once for their code and their rows in resources/transactions.rc.def.
#pragma once

#include "velcore/catalog/DlgCatalogIds.h"
#include "win32ui/IdRows.h"

namespace korrin::transactions
{
struct DlgTransactionsIds
{
#include "resources/DlgTransactionsIds.def"
};
} // namespace korrin::transactions
