// The trade-roles catalog on the window model: the copy-name and find
// rules, the combined-rights reply reader, the columns and cells, the
// context menu, the delete of the row's own role, the conflicts store's
// answer and its pruning, and Copy through the add dialog into the panel.
#include "tests/RoleRightsTestSupport.h"
#include "tests/TradeRolesCatalogTestSupport.h"

#include "common/catalogs/CatalogRolePerm.h"
#include "rights/DlgAddRolePerm.h"
#include "common/panels/DlgRolePerm.h"

#include "Domain/AlertForm.h"

#include "velcore/requests/RequestInfo.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace korrin_test;
using namespace rolescat_test;
using namespace korrin::rights;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::RunModal;

namespace
{
// Builds a role from the parts the tests look at. The id becomes its PermId, which the maps, rows
// and delete keys below go by, and the description goes to Value, the text of the list's column 3.
// RoleId is the same for every role made here, so nothing can be told apart by it.
Mivo::CInfoRolePerm Named(int id, const std::string& name, const std::string& description = {})
{
    Mivo::CInfoRolePerm role(id);
    role.RoleId = 3;
    role.Name = name;
    role.Value = description;
    return role;
}

// Keys the roles by PermId, as the catalog's own map is keyed. emplace keeps the first role of a
// repeated id and drops later ones without a word, so a caller must give distinct ids.
std::map<int, Mivo::CInfoRolePerm> RoleMap(const std::vector<Mivo::CInfoRolePerm>& roles)
{
    std::map<int, Mivo::CInfoRolePerm> map;
    for (const auto& role : roles)
        map.emplace(role.PermId, role);
    return map;
}

// Each case lists the names present, the source and the name expected for its copy. With Broker,
// Broker1, Broker2 and Broker5 the suffixes taken are 1, 2 and 5, so the first gap is 3 and not
// the 6 after the highest. Copying Broker1 appends to the whole name: nothing else begins with
// Broker1, so 1 is free and gives Broker11.
TEST(TradeRolesCopyName, TakesTheFirstFreeNumberOfTheSourceNamesSuffixes)
{
    struct Case
    {
        std::vector<std::string> names;
        std::string source;
        std::string copy;
    } cases[] = {
        {{"Broker", "Broker1", "Broker2", "Broker5"}, "Broker", "Broker3"},
        // Only names that begin with the source count.
        {{"Broker", "Broker1", "Broker2", "Broker5"}, "Broker1", "Broker11"},
        {{"Role", "Role1", "Role2", "Role7"}, "Role", "Role3"},
        // A rest that converts only in part, or with a sign, is no suffix.
        {{"Role", "Role1", "Role2a", "Role-2", "Role+2"}, "Role", "Role2"},
        // Zeros are skipped, leading zeros read as the number.
        {{"Desk", "Desk0", "Desk01", "Desk002"}, "Desk", "Desk3"},
        // No other name begins with the source.
        {{"Night", "Day"}, "Night", "Night1"},
        // A number beyond any int counts as no gap at 1.
        {{"Big", "Big99999999999999999999999"}, "Big", "Big1"},
        {{"Alpha", "alpha1"}, "Alpha", "Alpha1"},
    };
    for (const Case& c : cases)
    {
        std::vector<Mivo::CInfoRolePerm> roles;
        // Ids run up from 1 so that no two names of a case fall on one key in RoleMap and vanish
        // from the test.
        int id = 1;
        for (const std::string& name : c.names)
            roles.push_back(Named(id++, name));
        EXPECT_EQ(korrin::catalog::CopyName(c.source, RoleMap(roles)), c.copy) << c.source;
    }
}

// Mode 0 searches the identifiers, mode 1 the names and mode 2 both; mode 3 finds nothing. In mode
// 2 the exact flag changes nothing: "12" gives 12 by its id and 33 by its name either way, leaving
// out 120 and "Desk 12". An empty text finds nothing, rather than every role.
TEST(TradeRolesFindRoles, FindsByIdentifierByNameOrBoth)
{
    // The roles are picked to collide: 120 holds the digits of 12, role 33 is named like another
    // role's id, and 12 and 7 differ in the case of their first letter.
    const auto roles = RoleMap({Named(12, "Dealers"), Named(120, "Brokers"), Named(33, "12"), Named(40, "Desk 12"),
                                Named(7, "dealers night")});
    struct Case
    {
        std::string text;
        bool caseSensitive;
        bool exact;
        int mode;
        std::set<int> found;
    } cases[] = {
        {"12", false, false, 0, {12, 120}},
        {"12", false, true, 0, {12}},
        {"12x", false, true, 0, {}},
        {" 12", false, true, 0, {}},
        {"-1", false, true, 0, {}},
        {"99999999999", false, true, 0, {}},
        {"dealers", false, false, 1, {7, 12}},
        {"dealers", true, false, 1, {7}},
        {"Dealers", true, true, 1, {12}},
        {"DEALERS", false, true, 1, {12}},
        {"12", false, true, 2, {12, 33}},
        {"12", false, false, 2, {12, 33}},
        {"Desk", false, true, 2, {}},
        {"12", false, true, 3, {}},
        {"", false, false, 0, {}},
        {"", false, false, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(korrin::catalog::FindRoles(roles, c.text, c.caseSensitive, c.exact, c.mode), c.found)
            << '"' << c.text << "\" mode " << c.mode << " exact " << c.exact << " case " << c.caseSensitive;
}

// The data alert of a PERMS_INFO reply as the server writes it: table, three
// ints and the rows, whose one row is the item list.
CAlert PermsReply(const CAlert& items)
{
    CAlert rows;
    rows << items;
    CAlert data;
    data << std::string("PERMS_INFO") << 0 << 1 << 0 << rows;
    return FromStart(data);
}

// One class of the reply: id, letters, firm, then the tags laid flat as id and value in turn. {7,
// 1, 8, 0} is thus two tags, 7 with value 1 and 8 with value 0, and a class without tags simply
// ends after its firm.
CAlert ClassEntry(int classId, const std::string& letters, const std::string& firm, const std::vector<int>& tags)
{
    CAlert entry;
    entry << classId << letters << firm;
    for (int value : tags)
        entry << value;
    return entry;
}

// The news part: the flag, then the agencies as one counted list.
CAlert News(bool view, const std::vector<std::string>& agencies)
{
    CAlert news;
    news << view;
    const unsigned count = static_cast<unsigned>(agencies.size());
    news.set_field(&count);
    for (const std::string& code : agencies)
        news.set_field(&code);
    // The count and the codes go in through set_field, and the field count is then raised once for
    // the whole list. Raising it per code would make two agencies look like several fields instead
    // of one.
    news.set_fields_count(news.get_fields_count() + 1);
    return news;
}

// Feeds the reader a reply with both parts, each a name followed by its body. The classes body
// opens with its number of entries, 3, but class 5 comes twice, so two classes are expected in the
// end.
TEST(TradeRolesPermsReply, ReadsTheClassAndNewsPartsIntoTheRights)
{
    CAlert classes;
    classes << 3 << ClassEntry(5, "st", "F5", {7, 1, 8, 0}) << ClassEntry(2, "C", "F2", {})
            << ClassEntry(5, "X", "F9", {9, 9});
    CAlert items;
    items << std::string("USER_SP_SF_ST") << classes << std::string("USER_NA") << News(true, {"AK", "BL"});
    CAlert data = PermsReply(items);
    RolesPermsInfo out;
    // A right left from an earlier read. Class 77 is not in the reply, so the count of two classes
    // below holds only if the reader replaces the old rights instead of adding to them.
    out.perm.AddInfoSecPerm(77, "old");
    const auto answer = korrin::catalog::ReadRolesPermsReply(data, out);
    EXPECT_TRUE(answer.answered);
    EXPECT_TRUE(answer.noConflict);
    // The packed answer holds one flag to a byte: answered gives 1 and noConflict gives 0x100,
    // together 0x101.
    EXPECT_EQ(answer.Packed(), 0x101);
    ASSERT_EQ(out.perm.m_classPerms.size(), 2u);
    // A class seen again keeps its first entry.
    EXPECT_EQ(out.perm.m_classPerms.at(5).m_perms, "st");
    EXPECT_EQ(out.perm.m_classPerms.at(2).m_perms, "C");
    EXPECT_EQ(out.firm.m_firms.at(5).m_firmId, "F5");
    // The reply's class entry carries no client code, so the field stays empty.
    EXPECT_EQ(out.firm.m_firms.at(5).m_clientCode, "");
    // Asserted, not merely expected, because the lines after it index the first two tags and must
    // not run on a shorter list.
    ASSERT_EQ(out.tags.at(5).Tags().size(), 2u);
    EXPECT_EQ(out.tags.at(5).Tags()[0].TagId, 7);
    EXPECT_EQ(out.tags.at(5).Tags()[0].Value, 1);
    EXPECT_EQ(out.tags.at(5).Tags()[1].TagId, 8);
    EXPECT_TRUE(out.tags.at(2).empty());
    EXPECT_TRUE(out.newsView);
    EXPECT_EQ(out.news.m_agencies, (std::set<std::string>{"AK", "BL"}));
}

// The counterpart of the test above: an accepted reply replaces the old rights, but a conflict
// must leave the caller's record untouched. A reader that cleared it before looking at the items
// would fail here.
TEST(TradeRolesPermsReply, AConflictStopsTheWalkAndKeepsWhatWasThere)
{
    CAlert items;
    items << std::string("CONFLICT_EXISTS");
    CAlert data = PermsReply(items);
    RolesPermsInfo out;
    out.perm.AddInfoSecPerm(4, "C");
    out.newsView = true;
    const auto answer = korrin::catalog::ReadRolesPermsReply(data, out);
    EXPECT_TRUE(answer.answered);
    EXPECT_FALSE(answer.noConflict);
    EXPECT_FALSE(answer.Accepted());
    // Answered alone sets the low byte; the conflict leaves the 0x100 of noConflict out. Such a
    // reply did arrive, yet it is not accepted.
    EXPECT_EQ(answer.Packed(), 1);
    EXPECT_EQ(out.perm.m_classPerms.at(4).m_perms, "C");
    EXPECT_TRUE(out.newsView);
}

// No roles means no rights, which is a valid answer and not a failure: the old contents are
// cleared and the call counts as accepted. The last check shows the other side, where one role and
// no connection pack to 0.
TEST(TradeRolesPermsRequest, AnEmptySetSendsNothingAndAnswersBothBytes)
{
    RolesPermsInfo out;
    out.newsView = true;
    out.perm.AddInfoSecPerm(4, "C");
    out.news.m_agencies.insert("AK");
    // No connection at all: nothing could have been sent.
    const auto answer = korrin::catalog::RequestRolesPermsInfo(nullptr, {}, out);
    EXPECT_TRUE(answer.Accepted());
    EXPECT_FALSE(out.newsView);
    EXPECT_TRUE(out.perm.m_classPerms.empty());
    EXPECT_TRUE(out.news.m_agencies.empty());
    // A set without a connection fails both bytes.
    EXPECT_EQ(korrin::catalog::RequestRolesPermsInfo(nullptr, {5}, out).Packed(), 0);
}

// Takes the request apart from the outside in: the envelope of four fields, then the body's named
// pairs, then the filter's nested list. The roles are given as 12, 5 and must be read back as 5,
// 12.
TEST(TradeRolesPermsRequest, TheRequestNamesTheRolesAscendingAsOneCountedList)
{
    CAlert alert = FromStart(korrin::catalog::RolesPermsRequestAlert("MIVO", 41, {12, 5}));
    std::string database;
    std::string function;
    int number = 0;
    CAlert body;
    alert >> database >> function >> number >> body;
    EXPECT_EQ(database, "MIVO");
    EXPECT_EQ(function, "GetTable");
    EXPECT_EQ(number, 41);
    std::map<std::string, std::string> pairs;
    std::vector<std::string> order;
    // Reading a field takes it off the count, so the loop ends once the body is used up.
    while (body.get_fields_count() > 0)
    {
        CAlert pair;
        body >> pair;
        std::string name;
        pair >> name;
        order.push_back(name);
        // Keeps the whole pair as bytes, its name included, which is why the code below reads the
        // name again before the value. The explicit size matters, as the bytes may hold zeros.
        pairs[name] = std::string(pair.get_data(), pair.get_size());
    }
    // The order is checked from its own vector, since the map sorts the names and would hide a
    // change in their sequence.
    EXPECT_EQ(order, (std::vector<std::string>{"TABLENAME", "FORCED", "FILTER", "FILTERPARAMS"}));
    std::string table;
    {
        CAlert pair(pairs["TABLENAME"].data(), static_cast<unsigned>(pairs["TABLENAME"].size()));
        std::string name;
        pair >> name >> table;
    }
    EXPECT_EQ(table, "PERMS_INFO");
    // The filter is nested three deep: the pair's name and a holder, in the holder the list alert,
    // and in that the key followed by the ids. ReadIntList must come after the key is read, as it
    // takes the list from where reading stands.
    CAlert params(pairs["FILTERPARAMS"].data(), static_cast<unsigned>(pairs["FILTERPARAMS"].size()));
    std::string name;
    CAlert holder;
    params >> name >> holder;
    CAlert ids;
    holder >> ids;
    std::string key;
    ids >> key;
    EXPECT_EQ(key, "TRADE_ROLES_IDS");
    std::vector<int> read;
    DomainForm::ReadIntList(ids, read);
    EXPECT_EQ(read, (std::vector<int>{5, 12}));
}

// ------------------------------------------------------------ the window

class TradeRolesCatalog : public RolePanelTest
{
protected:
    // Plays the server: the rows are handed to the catalog as the reply to its own request, and
    // Fill then puts them in the window. A failed assert here leaves Load but not the test that
    // called it.
    void Load(const std::vector<Mivo::CInfoRolePerm>& roles)
    {
        CAlert rows = FromStart(rolescat_test::Rows(roles));
        ASSERT_TRUE(catalog->OnGetTableReply(catalog->GetCatalogReqInfo(), rows, static_cast<int>(roles.size())));
        catalog->Fill();
    }
    HWND List() { return catalog->GetTable() ? catalog->GetTable()->GetListWnd() : nullptr; }
    // Finds a role's row by the record attached to it, past the fixed heading rows, or -1 if it is
    // not shown. Row numbers shift as roles come and go, so the tests ask anew instead of keeping
    // one.
    int RowOf(int id)
    {
        HWND list = List();
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        {
            const auto* role = reinterpret_cast<const Mivo::CInfoRolePerm*>(GetUserDataByCurrentRow(list, row));
            if (role != nullptr && role->PermId == id)
                return row;
        }
        return -1;
    }
    std::string Cell(const void* row, int column, double* value = nullptr)
    {
        // Filled beforehand so that an expected "" proves the catalog wrote an empty text; a cell
        // it left alone would read "junk".
        char buffer[64] = "junk";
        const double sort = catalog->GetCellData(row, column, buffer, sizeof buffer);
        if (value)
            *value = sort;
        return buffer;
    }
};

TEST_F(TradeRolesCatalog, ShowsFourColumnsAndTheRolesTexts)
{
    _COLUMN_PARAM* columns = nullptr;
    ASSERT_EQ(catalog->GetColumnParams(&columns), 4);
    const int ids[] = {0, 1, 2, 3};
    const int widths[] = {30, 50, 200, 600};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(columns[i].id, ids[i]);
        EXPECT_EQ(columns[i].width, widths[i]);
    }
    Load({Named(17, "Dealers", "Day desk"), Named(5, "Brokers", "")});
    const auto& map = catalog->GetObjectsMap();
    const Mivo::CInfoRolePerm& dealers = map.at(17);
    double value = 0;
    EXPECT_EQ(Cell(&dealers, 1, &value), "17");
    EXPECT_EQ(value, 17);
    EXPECT_EQ(Cell(&dealers, 2), "Dealers");
    EXPECT_EQ(Cell(&dealers, 3), "Day desk");
    EXPECT_EQ(Cell(&dealers, 0), "");
    EXPECT_EQ(Cell(&dealers, 9), "");
    // The empty row and a missing row have no texts.
    EXPECT_EQ(Cell(&CCatalogRolePerm::EmptyRow(), 2), "");
    EXPECT_EQ(Cell(nullptr, 2), "");
    // A text longer than the cell is cut and ends in its zero.
    char small[4] = "xyz";
    // Four bytes hold three letters and the closing zero, so "Dealers" becomes "Dea".
    catalog->GetCellData(&dealers, 2, small, sizeof small);
    EXPECT_STREQ(small, "Dea");
    // Column 1 compares as numbers: 5 comes before 17, while as texts "17" would come before "5".
    EXPECT_LT(catalog->CompareRows(reinterpret_cast<long>(&map.at(5)), reinterpret_cast<long>(&dealers), 1, nullptr),
              0);
    EXPECT_EQ(catalog->GetCatalogTitle(), "Trade roles");
}

TEST_F(TradeRolesCatalog, FollowsTheClassMarketOrganizationAndFirmCatalogsOnly)
{
    const std::pair<int, bool> cases[] = {{1, true},   {2, true},  {4, true},  {69, true},
                                          {35, false}, {5, false}, {0, false}, {65, false}};
    for (const auto& [type, follows] : cases)
        EXPECT_EQ(catalog->IsCatalogType(type), follows) << type;
}

TEST_F(TradeRolesCatalog, TheContextMenuOffersCopyBesideTheCatalogCommands)
{
    Load({Named(17, "Dealers"), Named(5, "Brokers")});
    RecordingMenus menus;
    catalog->OnListContextMenu(RowOf(17), 1, 2);
    // Must stop the test on failure, since the loop below reads the first opened menu. In the
    // lists compared after it, the separator shows as an empty text with command 0.
    ASSERT_EQ(menus.opened.size(), 1u);
    std::vector<std::string> texts;
    std::vector<int> commands;
    for (const MenuItemSeen& item : menus.opened[0])
    {
        texts.push_back(item.text);
        commands.push_back(item.command);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Add", "Copy", "Edit", "Remove", "", "Export table"}));
    EXPECT_EQ(commands, (std::vector<int>{50095, 50407, 50096, 50097, 0, 50116}));
    // The row clicked is the one selected.
    EXPECT_EQ(static_cast<const Mivo::CInfoRolePerm*>(catalog->GetTable()->GetSelectedObject())->PermId, 17);

    // Only kind 2 opens it; none while a new role is being added.
    catalog->OnListContextMenu(RowOf(17), 1, 1);
    EXPECT_EQ(menus.opened.size(), 1u);
    // The row clicked next is an ordinary one, so it is the pending new role that keeps the menu
    // shut, not the row.
    catalog->AddEmptyRow();
    catalog->OnListContextMenu(RowOf(5), 1, 2);
    EXPECT_EQ(menus.opened.size(), 1u);
}

TEST_F(TradeRolesCatalog, CopyIsDisabledOnTheEmptyRowAndWhileDisconnected)
{
    Load({Named(17, "Dealers")});
    catalog->AddEmptyRow();
    EXPECT_FALSE(catalog->IsEnableMenuItem(CCatalogRolePerm::COMMAND_COPY));
    // The empty row has to go and a real role be selected before the connection is dropped;
    // otherwise the second check would still be answered by the empty row.
    catalog->DelEmptyRow();
    catalog->GetTable()->SetSelectedRow(RowOf(17), 1);
    plugin.OnDisconnect();
    EXPECT_FALSE(catalog->IsEnableMenuItem(CCatalogRolePerm::COMMAND_COPY));
}

// The answer to each question is queued before the call that asks it. No must leave the request as
// it was; Yes turns it into a delete keyed by the role of the row passed in, 17, although 5 is
// selected.
TEST_F(TradeRolesCatalog, DeletingAsksAboutTheRowsRoleAndKeysTheRequestByIt)
{
    Load({Named(17, "Dealers"), Named(5, "Brokers %s")});
    // Another row is selected than the one deleted.
    catalog->GetTable()->SetSelectedRow(RowOf(5), 1);
    ExpectMessageBox(IDNO, "Attention!", "Do you really want to remove this role [17] \"Dealers\"?");
    catalog->OnRowDelete(RowOf(17));
    // The pointer is taken once and looked at again after the second delete, so the test relies on
    // the catalog filling this same request object.
    IRequestInfo* request = catalog->GetCatalogReqInfo();
    EXPECT_NE(request->GetFunction(), "DeleteFromTable");

    ExpectMessageBox(IDYES, "Attention!", "Do you really want to remove this role [17] \"Dealers\"?");
    catalog->OnRowDelete(RowOf(17));
    EXPECT_EQ(request->GetFunction(), "DeleteFromTable");
    CAlert written;
    request->KeysToAlert(written);
    CAlert keys = FromStart(written);
    std::map<std::string, int> named;
    while (keys.get_fields_count() > 0)
    {
        CAlert pair;
        keys >> pair;
        std::string name;
        int value = 0;
        pair >> name >> value;
        named[name] = value;
    }
    EXPECT_EQ(named, (std::map<std::string, int>{{"IS_TRADE_ROLE", 1}, {"USER_ID", 17}}));
    const auto* record = static_cast<const Mivo::CInfoRolePerm*>(request->GetData());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->PermId, 17);

    // A name holding a format is shown as it stands.
    ExpectMessageBox(IDNO, "Attention!", "Do you really want to remove this role [5] \"Brokers %s\"?");
    catalog->OnRowDelete(RowOf(5));
    // No answer left over means that each of the three questions was really asked.
    EXPECT_TRUE(win32ui::testing::PendingMessageBoxAnswers() == 0u);
}

// Makes a store in which each pair of roles conflicts. The class and its parameter are the same
// throughout, since the tests ask only which roles conflict.
Mivo::ConflictRolesInfo StoreWith(const std::vector<std::pair<int, int>>& pairs)
{
    Mivo::ConflictRolesInfo store;
    for (const auto& [a, b] : pairs)
    {
        Mivo::RoleConflicts conflict(a, b);
        conflict.AddConflictClass(3, {Mivo::ConflictClass::ConflictParam(Mivo::ConflictClass::ConflictParamID(2))});
        store.AddConflictRoles(std::move(conflict));
    }
    return store;
}

// Walks the store through its life: another catalog's reply is ignored, the own reply fills it, a
// reload of the roles keeps it, and a role's delete prunes it.
TEST_F(TradeRolesCatalog, TheConflictsAnswerFillsTheStoreAndLeavesTheList)
{
    Load({Named(17, "Dealers"), Named(20, "Brokers")});
    // The store is static and so shared by all tests of the process; it is cleared here and again
    // at the end so that no state passes between them.
    Mivo::CInfoRolePerm::m_conflictRolesInfo.Clear();
    CAlert written;
    StoreWith({{17, 20}, {20, 30}}).ToAlert(written);
    CAlert writtenRows;
    writtenRows << written;
    CAlert rows = FromStart(writtenRows);

    // Another catalog's conflicts request is not this catalog's to read.
    CRequestInfo foreign(35, "", "GetTable", CCatalogRolePerm::TABLE_CONFLICTS, &plugin);
    // A second reader over the same rows, because reading uses an alert up and the own request
    // needs them whole.
    CAlert foreignRows = FromStart(writtenRows);
    EXPECT_FALSE(catalog->OnGetTableReply(&foreign, foreignRows, 1));
    EXPECT_FALSE(Mivo::CInfoRolePerm::m_conflictRolesInfo.IsLoaded());

    CRequestInfo own(catalog->ConflictsRequest());
    EXPECT_TRUE(catalog->IsOwnRequest(&own));
    // False here does not mean the rows were refused: the foreign request gets the same answer.
    // What tells the two apart is that the store is now loaded.
    EXPECT_FALSE(catalog->OnGetTableReply(&own, rows, 1));
    const auto& store = Mivo::CInfoRolePerm::m_conflictRolesInfo;
    EXPECT_TRUE(store.IsLoaded());
    // A conflict counts from both sides: 20 is second in {17, 20} and first in {20, 30}, so it
    // conflicts with 17 and 30.
    EXPECT_EQ(store.GetConflictRoleIds({20}), (std::set<int>{17, 30}));
    // The roles were not read again.
    EXPECT_EQ(catalog->GetObjectsMap().size(), 2u);
    EXPECT_NE(RowOf(17), -1);

    // A roles answer leaves the store alone.
    Load({Named(17, "Dealers")});
    EXPECT_EQ(store.GetConflictRoleIds({20}), (std::set<int>{17, 30}));

    // The delete reply prunes the deleted role's conflicts everywhere.
    CRequestInfo reply(35, "MIVO", "DeleteFromTable", "ROLE_PERM", catalog->GetCatalogReqInfo()->GetFrom());
    // The reply is given the address of this record, so it must live until OnModifyReply has run.
    const Mivo::CInfoRolePerm deleted = Named(17, "Dealers");
    reply.SetData(&deleted);
    catalog->OnModifyReply(&reply);
    EXPECT_EQ(store.GetConflictRoleIds({20}), (std::set<int>{30}));
    EXPECT_TRUE(store.GetConflictRolesColl(17).empty());
    EXPECT_EQ(RowOf(17), -1);
    Mivo::CInfoRolePerm::m_conflictRolesInfo.Clear();
}

// The role is shown and its three rights tables answered before the copy, since the new role takes
// over the rights the panel holds. Suffixes 1, 2 and 5 are taken, so the copy is offered as
// Broker3.
TEST_F(TradeRolesCatalog, CopyStartsANewRoleWithTheNextNameAndTheSourcesRights)
{
    Load({Named(1, "Broker"), Named(2, "Broker1"), Named(3, "Broker2"), Named(4, "Broker5")});
    ShowRole(catalog->GetObjectsMap().at(1));
    Answer(1, CATALOG_TYPE_CLASS_PERMS, 1, Rows(Row(1, 3, "ts")));
    Answer(1, CATALOG_TYPE_CLASS_FIRMS, 1, Rows(FirmRow(1, 3, "F1", "")));
    // The tags have no rows but are still answered, so that none of the three reads is left open.
    Answer(1, CATALOG_TYPE_CLASS_TAGS, 0, CAlert());

    // Cancel in the add dialog changes nothing.
    RunModal(
        [&]
        {
            catalog->CopyRole(&catalog->GetObjectsMap().at(1));
            return 0;
        },
        {[](HWND modal)
         {
             EXPECT_EQ(korrin::edit::WindowText(GetDlgItem(modal, CDlgAddRolePerm::IDC_NAME)), "Broker3");
             SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
         }});
    // The dialog had already offered the new name, but the panel must not leave the source role
    // until OK.
    EXPECT_EQ(panel->WorkingRecord().PermId, 1);

    RunModal(
        [&]
        {
            catalog->CopyRole(&catalog->GetObjectsMap().at(1));
            return 0;
        },
        {[](HWND modal) { SendMessageA(modal, WM_COMMAND, IDOK, 0); }});
    // A role not yet saved has the id -1, and the copied rights below carry it too in place of the
    // source's 1.
    EXPECT_EQ(panel->WorkingRecord().PermId, -1);
    EXPECT_EQ(panel->WorkingRecord().Name, "Broker3");
    // The source's rights are the new role's unsaved ones.
    ASSERT_EQ(panel->Perm().m_classPerms.count(3), 1u);
    EXPECT_EQ(panel->Perm().m_classPerms.at(3).m_perms, "ts");
    EXPECT_EQ(panel->Perm().m_userId, -1);
    // With the saved side empty, the copied rights stand as changes of the new role; had they been
    // copied here as well, nothing would differ between the two.
    EXPECT_TRUE(panel->SavedPerm().m_classPerms.empty());
    EXPECT_TRUE(panel->SavedFirm().m_firms.empty());
    // The empty row stands for the new role.
    EXPECT_TRUE(catalog->GetTable()->IsObjectInTable(&CCatalogRolePerm::EmptyRow()));
    // Nothing was saved: the source stays as it was.
    EXPECT_EQ(catalog->GetObjectsMap().at(1).Name, "Broker");
}
} // namespace
