// The rows of Catalogs.def read into one TableRow per table.
#include "tables/CatalogRows.h"

#include "kit/Services.h"
#include "common/Vocabulary.h"
#include "kit/DlgEditComposite.h"
#include "kit/RowPanel.h"
#include "kit/Text.h"
#include "references/DlgConnRestrictPanels.h"
#include "references/DlgMarket.h"
#include "references/DlgPerson.h"
#include "tables/CatalogCells.h"
#include "tables/CatalogChecks.h"
#include "tables/CatalogFollows.h"
#include "tables/NewsPanelIds.h"
#include "tables/OrganizationsPanelIds.h"

#include "Domain/CInfoOrg.h"

#include <type_traits>

namespace korrin::tables
{
namespace
{
// The rows' words: AddColumn, CellOf, ReadField, WireOf, When, KeyRowAt.
using namespace korrin::rows;

using NO_PANEL = void;
// Only a marker for MakePanel to compare against; it stays an incomplete type, so it can't be
// created or used as a panel class itself.
struct ROW_PANEL;
constexpr bool NEW_ROW_ID = true;
constexpr bool OWN_KEY = false;
// A typed null with the signature that NewsCodeInUse and OrganisationCodeInUse share, so it can
// stand wherever one of them is expected.
constexpr bool (*NO_LOOKUP)(CCatalog*, const std::string&) = nullptr;

// Makes the edit panel for one table. The caller gets a plain pointer from new, or null when the
// table's panel type is NO_PANEL. Tag matters only for the generic row panel, which is built per
// table; a panel class of its own gets just the three arguments.
template <class Panel, class Tag>
CDlgCatalog* MakePanel(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
{
    // The choice has to be made at compile time: with an ordinary if, the last branch would still
    // be compiled for void and for the incomplete ROW_PANEL, and neither can be created with new.
    if constexpr (std::is_void_v<Panel>)
        return nullptr;
    else if constexpr (std::is_same_v<Panel, ROW_PANEL>)
        return new TRowPanel<Tag>(catalog, request, globalInfo);
    else
        return new Panel(catalog, request, globalInfo);
}

// One enumerator per table, in the order of Catalogs.def. Build compares against these names, and
// the Row functions below pass them in, so the tag of a row in Catalogs.def must be spelled
// exactly like that of its table.
enum class Table
{
// Catalogs.def is included three times here, each time with other meanings for its row macros. No
// #undef of them stands between the inclusions, so Catalogs.def must drop the definitions at its
// end and supply empty ones for the row kinds an inclusion doesn't define.
#define KORRIN_TABLE(tag, ...) tag,
#define KORRIN_TEMPLATE_TABLE(tag, ...) tag,
#include "tables/Catalogs.def"
};

// Each row's functions are written for its own table's record class.
TableRow Build(Table which)
{
    // The macros below turn each row of Catalogs.def into an if on its tag. The code for all
    // tables is compiled into this one function, but a call runs only the statements of the
    // requested table. Columns, reads, sends and controls are therefore appended in the order in
    // which the rows stand in Catalogs.def.
    TableRow row;
// The cast is unchecked: a function stored in a TableRow must only be given records of that same
// table's Record class.
#define KORRIN_RECORD(tag, record) static_cast<const tag::Record*>(record)
// The underscore in command_ is needed: a parameter named command would also be replaced inside
// row.command. The class, type, record class and key arguments are not used in this expansion.
#define KORRIN_TABLE(tag, Class, command_, type, table, RecordClass, key, keyField, perm, title, question, store,      \
                     keyAt, Panel)                                                                                     \
    if (which == Table::tag)                                                                                           \
    {                                                                                                                  \
        row.command = command_;                                                                                        \
        row.shape = {table, keyField, perm, title, question, store};                                                   \
        row.keyRow = KeyRowAt::keyAt;                                                                                  \
        row.panel = &MakePanel<Panel, tag>;                                                                            \
    }
// These tables take their name from the record class and have no key field, no question and no
// storing; keyRow keeps the default of TableRow. Without a panel the pointer itself is null, while
// a KORRIN_TABLE row with NO_PANEL gets a function that returns null, so a user of row.panel must
// expect both.
#define KORRIN_TEMPLATE_TABLE(tag, Class, command_, type, RecordClass, perm, title, Panel)                             \
    if (which == Table::tag)                                                                                           \
    {                                                                                                                  \
        row.command = command_;                                                                                        \
        row.shape = {RecordClass::TABLE_NAME, nullptr, perm, title, 0, false};                                         \
        row.panel = std::is_void_v<Panel> ? nullptr : &MakePanel<Panel, tag>;                                          \
    }
// A computed column: the expression is written against the name record and must give something
// that converts to a string. The numeric value is left as the caller set it, unlike in
// KORRIN_COLUMN, which hands it on to CellOf.
#define KORRIN_CELL(tag, id, title, width, type, expression)                                                           \
    if (which == Table::tag)                                                                                           \
        AddColumn(row, {{id, title, width, type},                                                                      \
                        [](const void* cell, double&) -> std::string                                                   \
                        {                                                                                              \
                            const auto& record = *KORRIN_RECORD(tag, cell);                                            \
                            return expression;                                                                         \
                        }});
#define KORRIN_MENU(tag, command, text)                                                                                \
    if (which == Table::tag)                                                                                           \
        row.menu.push_back({command, text});
#define KORRIN_NO_DELETE_COMMAND(tag)                                                                                  \
    if (which == Table::tag)                                                                                           \
        row.deleteCommand = false;
// The column is declared with a null cell function, so it must be tested before the function is
// called.
#define KORRIN_FIXED_COLUMN(tag, id, title, width, type)                                                               \
    if (which == Table::tag)                                                                                           \
        AddColumn(row, {{id, title, width, type}, nullptr});
#define KORRIN_COLUMN(tag, id, title, width, type, field)                                                              \
    if (which == Table::tag)                                                                                           \
        AddColumn(row, {{id, title, width, type}, [](const void* record, double& value) {                              \
                            return CellOf(KORRIN_RECORD(tag, record)->field, value);                                   \
                        }});
// All reads take their fields from the same reply one after another, so these rows must stand in
// the order in which the reply carries the fields.
#define KORRIN_READ(tag, field)                                                                                        \
    if (which == Table::tag)                                                                                           \
        row.reads.push_back([](CAlert& reply, void* record)                                                            \
                            { ReadField(reply, static_cast<tag::Record*>(record)->field); });
// The stored name comes back to the function as pair, so the lambda needs no capture. The When
// word is stored beside it and not tested here; whoever runs the sends has to apply it.
#define KORRIN_SEND(tag, name, field, when)                                                                            \
    if (which == Table::tag)                                                                                           \
        row.sends.push_back({name, When::when, [](CAlert& newRow, const char* pair, const void* record) {              \
                                 newRow << korrin::refcat::Pair(pair, WireOf(KORRIN_RECORD(tag, record)->field));      \
                             }});
// A table has one subject: a second such row for the same tag would replace the first, where the
// push_back rows add up.
#define KORRIN_SUBJECT(tag, expression)                                                                                \
    if (which == Table::tag)                                                                                           \
        row.subject = [](const void* record) -> std::string { return KORRIN_RECORD(tag, record)->expression; };
// The function must have the form of RenameOrganisationLimit: the row store to change and the
// changed record as an untyped pointer.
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
#define KORRIN_ROW_PANEL(tag, dialog)                                                                                  \
    if (which == Table::tag)                                                                                           \
        row.panelDialog = dialog;
#define KORRIN_PANEL_CONTROL(tag, control, label, textLimit, lengthFilter, insertOnly, lock)                           \
    if (which == Table::tag)                                                                                           \
        row.controls.push_back({control, label, textLimit, lengthFilter, insertOnly, korrin::refpanel::Lock::lock});
// One row yields two entries, the control and the field bound to it, so a field must not be given
// a KORRIN_PANEL_CONTROL row as well. The checked word becomes a flag that is true for INSERT
// alone; any other When word gives false. The three functions show the field as text, read text
// back into it and compare it between two records.
#define KORRIN_PANEL_FIELD(tag, control, label, textLimit, lengthFilter, insertOnly, lock, field, rule, checked,       \
                           inUse, inUseText)                                                                           \
    KORRIN_PANEL_CONTROL(tag, control, label, textLimit, lengthFilter, insertOnly, lock)                               \
    if (which == Table::tag)                                                                                           \
        row.fields.push_back(                                                                                          \
            {control, label, Rule::rule, When::checked == When::INSERT, inUse, inUseText,                              \
             [](const void* record, bool isNew) { return ShownText(KORRIN_RECORD(tag, record)->field, isNew); },       \
             [](void* record, const std::string& text) { ReadText(static_cast<tag::Record*>(record)->field, text); },  \
             [](const void* first, const void* second)                                                                 \
             { return Differs(KORRIN_RECORD(tag, first)->field, KORRIN_RECORD(tag, second)->field); }});
#include "tables/Catalogs.def"
#undef KORRIN_RECORD
    return row;
}
} // namespace

// Each table's row is built on the first call of its Row function and then kept for the life of
// the program. Callers get a reference to that one object, so a change made through it is seen by
// everyone.
#define KORRIN_TABLE(tag, ...)                                                                                         \
    korrin::rows::TableRow& tag::Row()                                                                                 \
    {                                                                                                                  \
        static TableRow row = Build(Table::tag);                                                                       \
        return row;                                                                                                    \
    }
#define KORRIN_TEMPLATE_TABLE(tag, ...) KORRIN_TABLE(tag)
#include "tables/Catalogs.def"

// Returns a reference into the tag, so the result must not outlive it.
const std::string& TagDisplayName(const Mivo::CInfoSecurityTag& tag)
{
    // The low 16 bits of a locale are its language identifier, the bits above them the sort order.
    // Masking makes 0x00010407 count as 0x0407, so a different sort order doesn't change the
    // language. Every language but the Russian one gets the English name.
    return (GetThreadLocale() & 0xFFFF) == RUSSIAN_LOCALE ? tag.NameRu : tag.NameEn;
}

std::string TagTypeText(const Mivo::CInfoSecurityTag& tag)
{
    if (tag.ValueType == 'B')
        return korrin::Text(TEXT_LOGICAL);
    if (tag.ValueType == 'E')
        return korrin::Text(TEXT_LIST);
    // A tag of any other value type gets an empty text, not an error.
    return {};
}

// The catalog argument is ignored; it is there to match the lookup signature.
bool NewsCodeInUse(CCatalog*, const std::string& code)
{
    // Only the code is filled in, as the search pattern for FindNews.
    CInfoNews wanted;
    wanted.m_code = code;
    korrin::Services* plugin = korrin::TheServices();
    // Without the services there is nothing to search, and the code counts as free.
    return plugin != nullptr && plugin->FindNews(&wanted);
}

bool OrganisationCodeInUse(CCatalog* owner, const std::string& code)
{
    // The cast gives null both for a null owner and for a catalog of another kind; the shared
    // organisation catalog is then asked for by its table name.
    auto* organizations = dynamic_cast<CCatalogMivoOrganization*>(owner);
    if (organizations == nullptr)
    {
        korrin::Services* plugin = korrin::TheServices();
        organizations = plugin != nullptr ? dynamic_cast<CCatalogMivoOrganization*>(
                                                 plugin->SharedCatalog(CCatalogMivoOrganization::TABLE_NAME))
                                           : nullptr;
    }
    // The code is looked up as a number, not as the text typed. If no organisation catalog could
    // be had, the answer is false, as if the code were free.
    const int value = static_cast<int>(korrin::refpanel::ReadUnsigned(code));
    return organizations != nullptr && organizations->FindFirst(&Mivo::CInfoOrg::OrgCode, value) != nullptr;
}

// Carries a changed organisation's code and name into the limit stored for it. The limit is found
// by OrgId, which this function doesn't alter, so the lookup still works when the code itself has
// changed.
void RenameOrganisationLimit(korrin::rows::IRowStore& limits, const void* organisation)
{
    const auto* changed = static_cast<const Mivo::CInfoOrg*>(organisation);
    // The cast relies on the store holding CInfoRestrictOrg records; with another table's store it
    // would be wrong without any notice.
    auto* limit = static_cast<CInfoRestrictOrg*>(limits.FindRecord(changed->OrgId));
    if (limit == nullptr)
        return;
    // The stored record is changed in place, and only then refreshed, so that the refresh sees the
    // new values. An organisation without a limit has already returned above.
    limit->m_orgCode = changed->OrgCode;
    limit->m_orgName = changed->OrgName;
    limits.RefreshRecord(limit);
}
} // namespace korrin::tables
