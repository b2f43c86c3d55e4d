// The catalog of action definitions without a server: its request, its
// language, how a reply fills it, lookups and clearing.
#include "AuditorTestSupport.h"

#include "Domain/AlertVisitors.h"

#include <memory>

using namespace auditor_test;

namespace
{
// The fixture adds nothing to its base. Its tests build their own TestAuditor, start it offline
// and feed replies by hand, so no catalog contents pass from one test to the next. The language
// filter is read through a static call and outlives the catalogs, so a test must accept whichever
// language was fixed first.
class ActionDefs : public AuditorModelTest
{
};

// The description is the caller's, so that two records with the same identifier can be told apart:
// Definition(5, "first") and Definition(5, "second") are both named "SRV_5".
Maudit::CInfoAuditActionDef Definition(int id, const std::string& description)
{
    Maudit::CInfoAuditActionDef definition;
    definition.ID = id;
    definition.Name = "SRV_" + std::to_string(id);
    definition.Description = description;
    // One parameter under key 6 lets a lookup show that the nested names are copied along with the
    // plain fields.
    definition.ParameterNames[6] = "Kind";
    return definition;
}

// The records are written one after another with no count in front, so the caller passes the
// number of rows to OnGetTableReply separately.
CAlert Rows(std::initializer_list<Maudit::CInfoAuditActionDef> definitions)
{
    CAlert rows;
    for (const auto& definition : definitions)
        rows << AlertOf(definition);
    // As a reply hands them over: read from their start.
    return CAlert(rows.get_data(), rows.get_size());
}

int LocaleOf(const _CATALOG_FILTER& filter)
{
    // The filter is const and extraction moves a read position, so the value is taken through a
    // second alert over the same bytes. The filter can then be read again later in the test.
    CAlert params(filter.params.get_data(), filter.params.get_size());
    int locale = 0;
    params >> locale;
    EXPECT_EQ(params.get_field_type(), 0) << "the parameters hold one field";
    return locale;
}
} // namespace

TEST_F(ActionDefs, RequestAndLanguageAreFixedAtTheFirstConstruction)
{
    TestAuditor plugin;
    plugin.StartOffline();
    Maudit::CCatalogActionDef* catalog = plugin.GetActionDefCatalog();
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(plugin.GetActionDefCatalog(), catalog) << "one catalog per plug-in";
    EXPECT_EQ(plugin.CountOfType(Maudit::CATALOG_ACTION_DEFS), 1) << "registered as an open catalog";
    EXPECT_FALSE(catalog->IsDataLoaded()) << "nothing is asked at construction";

    // The request is compared by value here and used as an identity below: OnGetTableReply takes
    // this same pointer to recognise its own reply.
    const IRequestInfo* request = catalog->GetCatalogReqInfo();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetCatalogType(), 360);
    EXPECT_EQ(request->GetTableName(), "MAUDIT:AUDIT_ACTION_DEFINITIONS_2");
    EXPECT_TRUE(catalog->IsOwnRequest(request));
    EXPECT_TRUE(catalog->IsCatalogType(360));

    const _CATALOG_FILTER& filter = Maudit::CCatalogActionDef::LanguageFilter();
    EXPECT_EQ(filter.name, "FILTER_BY_LANGID");
    // Which of the two languages comes out depends on the locale when the first catalog of the
    // process was built, possibly in an earlier test. The value is kept for comparison: with 1033
    // here the thread is switched to 1049, and 1033 must still be reported.
    const int first = LocaleOf(filter);
    EXPECT_TRUE(first == 1033 || first == 1049) << first;

    // A later catalog, under another locale, asks in the first language.
    SetThreadLocale(MAKELCID(first == 1033 ? 1049 : 1033, SORT_DEFAULT));
    {
        // The inner scope destroys this catalog before the last count, so the count of open
        // catalogs goes from 1 to 2 and back to 1.
        Maudit::CCatalogActionDef later(plugin.Info());
        EXPECT_EQ(LocaleOf(Maudit::CCatalogActionDef::LanguageFilter()), first);
        EXPECT_EQ(plugin.CountOfType(Maudit::CATALOG_ACTION_DEFS), 2);
    }
    EXPECT_EQ(plugin.CountOfType(Maudit::CATALOG_ACTION_DEFS), 1) << "a destroyed catalog leaves the list";
}

TEST_F(ActionDefs, ReplyKeepsTheFirstOfAnIdentifierAndLookupsCopy)
{
    TestAuditor plugin;
    plugin.StartOffline();
    Maudit::CCatalogActionDef* catalog = plugin.GetActionDefCatalog();
    CAlert rows = Rows({Definition(5, "first"), Definition(5, "second"), Definition(7, "seven")});
    // The count is that of the rows in the alert, repeated identifiers included: three rows,
    // though they give two entries.
    ASSERT_TRUE(catalog->OnGetTableReply(catalog->GetCatalogReqInfo(), rows, 3));
    EXPECT_TRUE(catalog->IsDataLoaded());
    ASSERT_EQ(catalog->GetObjectsMap().size(), 2u);

    // Loaded, so the lookups ask nothing (the plug-in is not even
    // connected).
    plugin.SetConnected(false);
    Maudit::CInfoAuditActionDef found;
    ASSERT_TRUE(catalog->GetObjectById(5, found));
    EXPECT_EQ(found.Description, "first");
    EXPECT_EQ(found.ParameterNames.at(6), "Kind");
    ASSERT_TRUE(catalog->GetObjectById(7, found));
    EXPECT_EQ(found.Description, "seven");

    // The record is filled beforehand with an identifier that is neither asked for nor loaded, so
    // a failed lookup that wrote to its output would show.
    Maudit::CInfoAuditActionDef untouched = Definition(99, "caller's");
    EXPECT_FALSE(catalog->GetObjectById(8, untouched));
    EXPECT_EQ(untouched.Description, "caller's") << "an unknown identifier leaves the caller's record";

    // A new reply replaces the contents as a whole.
    CAlert again = Rows({Definition(9, "nine")});
    ASSERT_TRUE(catalog->OnGetTableReply(catalog->GetCatalogReqInfo(), again, 1));
    // The record still holds number 7 from the lookup above, so the return value alone tells
    // whether 5 is found.
    EXPECT_FALSE(catalog->GetObjectById(5, found));
    EXPECT_TRUE(catalog->GetObjectById(9, found));

    // A reply to another catalog's request is not taken.
    CDomainRequestInfo foreign(360, "MIVO", "GetTable", "MAUDIT:AUDIT_ACTION_DEFINITIONS_2", nullptr);
    // Catalog type, method and table name equal those of the catalog's own request, so none of
    // them can be the reason for the refusal. The sender is the plug-in instead of the catalog's.
    foreign.SetFrom(&plugin);
    CAlert more = Rows({Definition(1, "one")});
    EXPECT_FALSE(catalog->OnGetTableReply(&foreign, more, 1));
    EXPECT_FALSE(catalog->GetObjectById(1, found));
}

TEST_F(ActionDefs, ClearingAndDisconnectionEmptyTheCatalog)
{
    TestAuditor plugin;
    plugin.StartOffline();
    Maudit::CCatalogActionDef* catalog = plugin.GetActionDefCatalog();
    CAlert rows = Rows({Definition(5, "five")});
    ASSERT_TRUE(catalog->OnGetTableReply(catalog->GetCatalogReqInfo(), rows, 1));
    catalog->Clear();
    // Flag and map are checked separately, because a catalog that was emptied but still counted as
    // loaded would answer lookups without asking again.
    EXPECT_FALSE(catalog->IsDataLoaded());
    EXPECT_TRUE(catalog->GetObjectsMap().empty());

    // A lookup while not connected loads nothing and the catalog stays
    // unloaded, so the next lookup tries again.
    plugin.SetConnected(false);
    Maudit::CInfoAuditActionDef found;
    EXPECT_FALSE(catalog->GetObjectById(5, found));
    EXPECT_FALSE(catalog->IsDataLoaded());

    // The client core clears the open catalogs when the connection drops
    // (unless the program's settings keep them).
    CAlert reread = Rows({Definition(5, "five")});
    // The catalog must be filled again first, otherwise the checks after OnDisconnect would hold
    // without anything being cleared.
    ASSERT_TRUE(catalog->OnGetTableReply(catalog->GetCatalogReqInfo(), reread, 1));
    plugin.SetConnected(true);
    plugin.OnDisconnect();
    EXPECT_FALSE(catalog->IsDataLoaded());
    EXPECT_TRUE(catalog->GetObjectsMap().empty());
}

TEST_F(ActionDefs, AReplyThroughThePluginFillsTheCatalog)
{
    TestAuditor plugin;
    plugin.StartOffline();
    Maudit::CCatalogActionDef* catalog = plugin.GetActionDefCatalog();
    // This is a separate request object, but its sender is taken from the catalog's own request.
    // That is what sets it apart from the foreign request refused above.
    CDomainRequestInfo request(360, "MIVO", "GetTable", "MAUDIT:AUDIT_ACTION_DEFINITIONS_2",
                               catalog->GetCatalogReqInfo()->GetFrom());
    plugin.RegisterAlert(&request);
    const CAlert rows = Rows({Definition(3, "three")});
    // The reply carries the identifier of the request registered just before, and its body names
    // the table and the row count ahead of the rows. The catalog is not called directly here; the
    // plug-in has to find it.
    EXPECT_TRUE(Parse(plugin, Reply("MIVO", "GetTable", request.GetRequestID(), 0,
                                    TableBody("MAUDIT:AUDIT_ACTION_DEFINITIONS_2", 1, rows))));
    EXPECT_TRUE(catalog->IsDataLoaded());
    Maudit::CInfoAuditActionDef found;
    EXPECT_TRUE(catalog->GetObjectById(3, found));
    EXPECT_EQ(found.Description, "three");
}
