// What the tests of the administration servers' list share: the
// administrators its rows name.
#pragma once

#include "kit/Vocabulary.h"
#include "velcore/catalog/Catalog.h"
#include "velcore/catalog/WndTable.h"

#include "Domain/CInfoVendle.h"

#include <rowvane.h>

#include <algorithm>
#include <vector>

namespace korrin_test
{
// The administrators of the listed servers, ascending, the empty row's left
// out.
inline std::vector<int> ListedAdministrators(CCatalog& catalog)
{
    HWND list = catalog.GetTable()->GetListWnd();
    std::vector<int> ids;
    for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
    {
        const auto* record = reinterpret_cast<const Mivo::CInfoVendle*>(GetProperty(list, row, -1, 1024));
        if (record != nullptr && record->AdminId != korrin::EMPTY_ROW_ID)
            ids.push_back(record->AdminId);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}
} // namespace korrin_test
