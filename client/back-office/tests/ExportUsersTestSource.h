// A users source for the users export dialog's tests: users 1..filtered
// in the catalog's list and 1..server on the server, cells made from the
// user's identifier, and a hook run as each page is loaded (on the window
// thread, as the dialog loads pages).
#pragma once

#include "users/catalog/ExportUsers.h"

#include "velcore/helpers/ListHelpers.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace export_test
{
using korrin::exporting::ExportCell;
using korrin::exporting::IUsersExportSource;

// Users 1..filtered in the catalog's list, 1..server on the server.
struct SourceState
{
    bool filterApplied = true;
    unsigned filtered = 95;
    unsigned server = 120;
    unsigned pageSize = 20;
    unsigned firstIndex = 0;
    unsigned restoredTo = 0xFFFFFFFF;
    bool connected = true;
    std::vector<unsigned> pagesLoaded;
    std::function<void(unsigned page)> onPage;
    // "User ID" and two text columns of the users list.
    std::vector<IUsersExportSource::ListColumn> columns{{25111, LDT_INT32}, {50161, LDT_TEXT3}, {50160, LDT_TEXT3}};
};

class TestSource : public IUsersExportSource
{
public:
    explicit TestSource(SourceState& state) : m_state(state) {}

    bool FilterApplied() override { return m_state.filterApplied; }
    std::vector<ListColumn> ListColumns() override { return m_state.columns; }
    unsigned FilteredTotal() override { return m_state.filtered; }
    unsigned ServerTotal() override { return m_state.server; }
    unsigned PageSize() override { return m_state.pageSize; }
    unsigned FirstIndex() override { return m_state.firstIndex; }
    void RestoreFirstIndex(unsigned index) override { m_state.restoredTo = index; }
    std::vector<std::uint32_t> PageIds(bool useFilter, unsigned page) override
    {
        m_state.pagesLoaded.push_back(page);
        if (m_state.onPage)
            m_state.onPage(page);
        const unsigned total = useFilter ? m_state.filtered : m_state.server;
        const unsigned first = (page - 1) * m_state.pageSize;
        if (first >= total)
            throw std::runtime_error("Invalid user index!");
        std::vector<std::uint32_t> ids;
        for (unsigned id = first + 1; id <= std::min(total, first + m_state.pageSize); ++id)
            ids.push_back(id);
        return ids;
    }
    void ReadCell(std::uint32_t id, int column, int, ExportCell& cell) override
    {
        cell.integer = id;
        cell.text = column == 0 ? std::to_string(id) : "user" + std::to_string(id) + "-" + std::to_string(column);
        // The last log-on time and address, with the numbers the list
        // sorts them by.
        if (column == 13)
        {
            cell.integer = 134116632000000000;
            cell.text = "28.12.2026 10:00:00";
        }
        else if (column == 14)
        {
            cell.integer = 167772161;
            cell.text = "10.0.0.1";
        }
    }
    bool Connected() override { return m_state.connected; }

private:
    SourceState& m_state;
};
} // namespace export_test
