// The rows of Catalogs.def read into one TableRow per table.
#include "tables/CatalogRows.h"

#include "tables/CatalogFollows.h"
#include "references/DlgConnRestrictPanels.h"
#include "references/DlgMarket.h"
#include "references/DlgNewsAgency.h"
#include "references/DlgOrganization.h"
#include "references/DlgPerson.h"
#include "common/Vocabulary.h"

#include "Domain/CInfoOrg.h"

#include <type_traits>

namespace korrin::tables
{
namespace
{
// The rows' words: AddColumn, CellOf, ReadField, WireOf, When, KeyRowAt.
using namespace korrin::rows;

using NO_PANEL = void;
constexpr bool NEW_ROW_ID = true;
constexpr bool OWN_KEY = false;

template <class Panel>
CDlgCatalog* MakePanel(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
{
    if constexpr (std::is_void_v<Panel>)
        return nullptr;
    else
        return new Panel(catalog, request, globalInfo);
}

enum class Table
{
#define KORRIN_TABLE(tag, ...) tag,
#include "tables/Catalogs.def"
};

// Each row's functions are written for its own table's record class.
TableRow Build(Table which)
{
    TableRow row;
#define KORRIN_RECORD(tag, record) static_cast<const tag::Record*>(record)
#define KORRIN_TABLE(tag, Class, command_, type, table, RecordClass, key, keyField, perm, title, question, store,      \
                     keyAt, Panel)                                                                                     \
    if (which == Table::tag)                                                                                           \
    {                                                                                                                  \
        row.command = command_;                                                                                        \
        row.shape = {table, keyField, perm, title, question, store};                                                   \
        row.keyRow = KeyRowAt::keyAt;                                                                                  \
        row.panel = &MakePanel<Panel>;                                                                                 \
    }
#define KORRIN_FIXED_COLUMN(tag, id, title, width, type)                                                               \
    if (which == Table::tag)                                                                                           \
        AddColumn(row, {{id, title, width, type}, nullptr});
#define KORRIN_COLUMN(tag, id, title, width, type, field)                                                              \
    if (which == Table::tag)                                                                                           \
        AddColumn(row, {{id, title, width, type}, [](const void* record, double& value) {                              \
                            return CellOf(KORRIN_RECORD(tag, record)->field, value);                                   \
                        }});
#define KORRIN_READ(tag, field)                                                                                        \
    if (which == Table::tag)                                                                                           \
        row.reads.push_back([](CAlert& reply, void* record)                                                            \
                            { ReadField(reply, static_cast<tag::Record*>(record)->field); });
#define KORRIN_SEND(tag, name, field, when)                                                                            \
    if (which == Table::tag)                                                                                           \
        row.sends.push_back({name, When::when, [](CAlert& newRow, const char* pair, const void* record) {              \
                                 newRow << korrin::refcat::Pair(pair, WireOf(KORRIN_RECORD(tag, record)->field));      \
                             }});
#define KORRIN_SUBJECT(tag, expression)                                                                                \
    if (which == Table::tag)                                                                                           \
        row.subject = [](const void* record) -> std::string { return KORRIN_RECORD(tag, record)->expression; };
#define KORRIN_FOLLOW(tag, type, function)                                                                             \
    if (which == Table::tag)                                                                                           \
        row.follows.push_back({type, &function});
#define KORRIN_SAVE_REQUEST(tag, database)                                                                             \
    if (which == Table::tag)                                                                                           \
        row.saveDatabase = database;
#define KORRIN_PANEL_FOLLOWS(tag, type)                                                                                \
    if (which == Table::tag)                                                                                           \
        row.panelTypes.push_back(type);
#define KORRIN_TELLS_OTHERS_UPDATES(tag)                                                                               \
    if (which == Table::tag)                                                                                           \
        row.tellsOthersUpdates = true;
#define KORRIN_CASELESS_ORDER(tag)                                                                                     \
    if (which == Table::tag)                                                                                           \
        row.caselessOrder = true;
#define KORRIN_FOLLOWS_NOTICES(tag)                                                                                    \
    if (which == Table::tag)                                                                                           \
        row.followsNotices = true;
#include "tables/Catalogs.def"
#undef KORRIN_RECORD
    return row;
}
} // namespace

#define KORRIN_TABLE(tag, ...)                                                                                         \
    korrin::rows::TableRow& tag::Row()                                                                                 \
    {                                                                                                                  \
        static TableRow row = Build(Table::tag);                                                                       \
        return row;                                                                                                    \
    }
#include "tables/Catalogs.def"

void RenameOrganisationLimit(korrin::rows::IRowStore& limits, const void* organisation)
{
    const auto* changed = static_cast<const Mivo::CInfoOrg*>(organisation);
    auto* limit = static_cast<CInfoRestrictOrg*>(limits.FindRecord(changed->OrgId));
    if (limit == nullptr)
        return;
    limit->m_orgCode = changed->OrgCode;
    limit->m_orgName = changed->OrgName;
    limits.RefreshRecord(limit);
}
} // namespace korrin::tables
