// What the authority tests share: the plug-in object started as the program
// starts it on the main database, without the start-up exchange, with a look
// at its catalog list, its pending requests and its retired updaters.
#pragma once

#include "common/AuthorityUpdater.h"
#include "KorrinTestSupport.h"

#include "velcore/plugin/PluginDescriptors.h"
#include "velcore/records/RoleRecords.h"

#include "Alert.h"
#include "Domain/AlertVisitors.h"

#include <algorithm>
#include <vector>

namespace korrin_test
{
class AuthorityMivo : public TestMivo
{
public:
    ~AuthorityMivo() override = default;

    void Disconnected() { m_connected = 0; }
    bool Lists(const ICatalog* catalog) const
    {
        return std::find(m_catalogs.begin(), m_catalogs.end(), catalog) != m_catalogs.end();
    }
    std::vector<int> PendingNumbers() const
    {
        std::vector<int> numbers;
        for (const auto& entry : m_pending)
            numbers.push_back(entry.first);
        return numbers;
    }
    std::size_t RetiredCount() const { return m_retiredUpdaters.size(); }
};
} // namespace korrin_test
