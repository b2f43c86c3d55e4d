// What the reference catalogs send, over the real connection library to its
// test peer, and what they make of the peer's replies: the request layouts
// of every member (where KEYROW stands, which keys NEWROW carries), the
// delete questions and keys, the rights-copy request of the classes, the
// class-group question, and the records stored under the server's new
// identifiers.
#include "tests/RefCatTestSupport.h"

#include "classes/CatalogGroupClasses.h"
#include "classes/tests/ClassRows.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "common/catalogs/CatalogVENDLE.h"
#include "tables/CatalogRows.h"

#include "Domain/AlertVisitors.h"
#include "velcore/plugin/PluginDescriptors.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using refcat_test::Load;
using refcat_test::OnlyData;
using refcat_test::PanelledOrganizations;
using refcat_test::RefCatPeer;
using refcat_test::Rows;
using win32ui::testing::ExpectMessageBox;

namespace
{
// The records the list shows, as the catalog's first cell of each row.
template <class Catalog>
std::vector<std::string> Shown(Catalog& catalog, int column = 1)
{
    // Stays empty when there is no table or no list window, so an empty result alone does not
    // prove that the catalog holds no records.
    std::vector<std::string> cells;
    HWND list = catalog.GetTable() != nullptr ? catalog.GetTable()->GetListWnd() : nullptr;
    if (list == nullptr)
        return cells;
    // Starts past the fixed rows, which are headings and carry no record.
    for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
    {
        // Zeroed for each row, so a cell that GetCellData leaves untouched reads as an empty text
        // and not as the text of the row above.
        char text[256] = {};
        // The row's user data is the record itself, handed back to the catalog to be turned into
        // text. Column 1 need not be the identifier: for the organisations it is the code, so
        // Row(4, 6, "Other") shows as "6".
        catalog.GetCellData(reinterpret_cast<const void*>(GetUserDataByCurrentRow(list, row)), column, text,
                            sizeof text);
        cells.push_back(text);
    }
    return cells;
}

// Builds the record whose fields CLASS_NEWROW spells out. The info text, market 3 and the default
// "n" appear there as literals, so a change here needs the same change there.
CInfoSecClassInternal Class(int id, const std::string& code, const std::string& disabled = "n")
{
    CInfoSecClassInternal secClass;
    secClass.m_id = id;
    secClass.m_code = code;
    secClass.m_info = "info";
    secClass.m_marketId = 3;
    secClass.m_disabled = disabled;
    return secClass;
}

using classes_test::ClassRow;

// The row expected for Class(id, "NEW") in inserts and updates alike. The identifier is absent
// because NEWROW never carries it for a class; the empty texts, the zeros and TYPE:1 belong to
// fields that Class() leaves alone.
const char* CLASS_NEWROW = "{NEWROW:{{SECURITY_CLASS_CODE:\"NEW\"},{MARKET_ID:3},{INFO:\"info\"},{CURTAG:\"\"},"
                           "{FLAGS:0},{DISABLED:\"n\"},{INFO_ENG:\"\"},{TYPE:1},{SUBTYPE:0},{BEHAVIOR:0L},"
                           "{SPECIAL_BEHAVIOR:0L}}}";

// The class catalog shown with class 12 "SRC" loaded, whose user rights the
// next new class copies.
class ClassRightsCopy : public RefCatPeer
{
protected:
    // Returns null on failure instead of asserting, because the ASSERT macros of gtest work only
    // in functions returning void. Callers have to assert the pointer before using it.
    CCatalogMivoClass* ClassesCopyingFromSrc()
    {
        auto& classes = Make<CCatalogMivoClass>(false);
        if (!Show(classes))
            return nullptr;
        Rows rows;
        ClassRow(rows, Class(12, "SRC"));
        if (!Load(classes, rows))
            return nullptr;
        // Set after the load, when class 12 is already among the records: the messages of the copy
        // name the source by its code, SRC, while only the number is given here.
        classes.SetRightsCopySource(12);
        return &classes;
    }
};
} // namespace

TEST_F(RefCatPeer, ConnectionLimitInsertUpdateAndDelete)
{
    auto& limits = Make<CCatalogConnRestrictVENDLE>(false);
    ASSERT_TRUE(Show(limits));
    // A second record that the saves below must leave alone. It shows that the delete of 15 takes
    // one row, and it is then deleted itself.
    ASSERT_TRUE(Load(limits, Rows().Row(9, std::string(), std::string(), std::string("Other gate"), 1)));
    limits.Fill();

    CInfoRestrictVENDLE limit(15);
    limit.m_maxConnection = 3;
    // The name is not part of either request below; it is needed for the delete question, which
    // quotes it.
    Mivo::SetFixedText(limit.m_name.LastName, std::string("Gate"));
    limits.DlgOnSave(&limit, true);
    // On an insert the key travels inside NEWROW, after the limit, and there is no KEYROW.
    EXPECT_EQ(OnlyData(Exchange(1)), "InsertIntoTable {TABLENAME:\"VENDLE_CONN_RESTRICTIONS\"},"
                                     "{NEWROW:{{MAX_CONNECTION:3},{USER_ID:15}}}");
    ASSERT_NE(limits.FindById(15), nullptr) << "stored under the access server's own identifier";
    // The new row is in the list without another Fill, so handling the reply has to update the
    // table as well as the records.
    EXPECT_EQ(Shown(limits), (std::vector<std::string>{"9", "15"}));

    limit.m_maxConnection = 5;
    limits.DlgOnSave(&limit, false);
    // On an update the key leaves NEWROW for KEYROW, which stands before NEWROW here. Classes,
    // markets, news and persons send it after; the texts are compared whole, so the order counts.
    EXPECT_EQ(OnlyData(Exchange(1)), "UpdateTable {TABLENAME:\"VENDLE_CONN_RESTRICTIONS\"},"
                                     "{KEYROW:{{USER_ID:15}}},{NEWROW:{{MAX_CONNECTION:5}}}");
    EXPECT_EQ(limits.FindById(15)->m_maxConnection, 5);

    // No sends nothing: the next request the peer sees is the Yes one.
    limits.GetTable()->SetSelectedObject(limits.FindById(15), 1);
    // The answer is queued before the call that raises the box, as OnRowDelete does not return
    // until the box is answered. The record to delete is the selected one.
    ExpectMessageBox(IDNO, "Attention!", "Do you really want remove the limit on \"Gate\"?");
    limits.OnRowDelete();
    ExpectMessageBox(IDYES, "Attention!", "Do you really want remove the limit on \"Gate\"?");
    limits.OnRowDelete();
    // Had the No answer sent a request, it would turn up in this exchange beside the expected one
    // or in its place.
    EXPECT_EQ(OnlyData(Exchange(1)),
              "DeleteFromTable {TABLENAME:\"VENDLE_CONN_RESTRICTIONS\"},{KEYROW:{{USER_ID:15}}}");
    EXPECT_EQ(limits.FindById(15), nullptr);
    EXPECT_EQ(Shown(limits), (std::vector<std::string>{"9"}));

    // A second delete names only its own server.
    limits.GetTable()->SetSelectedObject(limits.FindById(9), 1);
    ExpectMessageBox(IDYES, "Attention!", "\"Other gate\"");
    limits.OnRowDelete();
    // The key holds 9 alone; nothing of the earlier delete of 15 may remain in the request.
    EXPECT_EQ(OnlyData(Exchange(1)), "DeleteFromTable {TABLENAME:\"VENDLE_CONN_RESTRICTIONS\"},{KEYROW:{{USER_ID:9}}}");
    // No answer is left over, so each queued box was really shown.
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(RefCatPeer, OrganisationLimitCarriesItsKeyAfterTheLimit)
{
    // Neither shown nor loaded: a save has to work on a catalog without a window or records.
    auto& limits = Make<CCatalogConnRestrictOrg>(false);
    CInfoRestrictOrg limit(4);
    limit.m_maxConnection = 2;
    limits.DlgOnSave(&limit, true);
    EXPECT_EQ(OnlyData(Exchange(1)),
              "InsertIntoTable {TABLENAME:\"ORG_CONN_RESTRICTIONS\"},{NEWROW:{{MAX_CONNECTION:2},{ORG_ID:4}}}");
}

TEST_F(ClassRightsCopy, ClassSavesCarryTheRightsCopyOptions)
{
    // From source class 12: the fixed number, NEED_COPY 1, no KEYROW, and
    // the result under the server's new identifier.
    CCatalogMivoClass* shown = ClassesCopyingFromSrc();
    // Stops the test here if showing or loading failed, before the pointer is dereferenced.
    ASSERT_NE(shown, nullptr);
    CCatalogMivoClass& classes = *shown;
    ExpectMessageBox(IDOK, "Information", "Copying user rights from class [SRC] to class [NEW] completed successfully");
    // A new class has no identifier yet, so it carries EMPTY_ROW_ID until the server's reply
    // supplies one.
    CInfoSecClassInternal created = Class(korrin::EMPTY_ROW_ID, "NEW");
    classes.DlgOnSave(&created, true);
    std::vector<refcat_test::Sent> sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    // The rights copy goes out under one fixed request number, unlike an ordinary save, which the
    // second half of this test checks.
    EXPECT_EQ(sent[0].number, CCatalogMivoClass::RIGHTS_COPY_REQUEST);
    EXPECT_EQ(OnlyData(sent), std::string("InsertIntoTable {TABLENAME:\"SECCLASSES\"},") + CLASS_NEWROW +
                                  ",{OPTIONS:{{NEED_COPY:1},{SOURCE_ID:12}}}");
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    ASSERT_EQ(classes.GetRecords().size(), 2u);
    // The records are ordered by identifier, so the last one is the new class as long as the
    // peer's number is above 12. Were it lower, this would be SRC and the code check below would
    // fail.
    const int newId = classes.GetRecords().rbegin()->first;
    EXPECT_NE(newId, korrin::EMPTY_ROW_ID);
    EXPECT_EQ(classes.GetRecords().rbegin()->second.m_code, "NEW");

    // Without a source (the source was the last save's only): NEED_COPY 0,
    // SOURCE_ID -1, an ordinary number; new links go with a new class.
    Mivo::Links links;
    links.ToInsert.emplace_back();
    links.ToInsert.back().CalendarId = 4;
    classes.SetNewClassLinks(links);
    // The same record is saved again with no new SetRightsCopySource call, so a source that
    // outlived the first save would show up as SOURCE_ID:12.
    classes.DlgOnSave(&created, true);
    sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].number, CCatalogMivoClass::RIGHTS_COPY_REQUEST);
    const std::string insert = OnlyData(sent);
    // Parts of the request are searched for here, since it now also holds the block of links; only
    // the head of that block, with its counts, is compared.
    EXPECT_NE(insert.find("{\"CLASS_LINKS\",0,0,1,"), std::string::npos) << "one link to insert: " << insert;
    EXPECT_NE(insert.find("{OPTIONS:{{NEED_COPY:0},{SOURCE_ID:-1}}}"), std::string::npos) << insert;

    // An update: KEYROW after NEWROW, never the links.
    CInfoSecClassInternal changed = classes.GetRecords().rbegin()->second;
    // The three fields are set to the values written in CLASS_NEWROW, so the comparison below does
    // not depend on what the peer's reply left in the stored record.
    changed.m_code = "NEW";
    changed.m_marketId = 3;
    changed.m_info = "info";
    classes.DlgOnSave(&changed, false);
    // The whole text is compared, so a block of links still waiting from the insert would fail the
    // test. The key is the number the server gave, taken from the stored record.
    EXPECT_EQ(OnlyData(Exchange(1)), std::string("UpdateTable {TABLENAME:\"SECCLASSES\"},") + CLASS_NEWROW +
                                         ",{KEYROW:{{SECURITY_CLASS_ID:" + std::to_string(changed.m_id) + "}}}," +
                                         "{OPTIONS:{{NEED_COPY:0},{SOURCE_ID:-1}}}");
}

TEST_F(ClassRightsCopy, RefusedRightsCopyIsReportedAndStoresNoClass)
{
    CCatalogMivoClass* shown = ClassesCopyingFromSrc();
    ASSERT_NE(shown, nullptr);
    CCatalogMivoClass& classes = *shown;
    // The text is put in before the save and becomes the peer's refusal of the next request; it
    // must come back in the brackets of the error box.
    refcat_test::RefuseNext() = "Insufficient privileges to copy class";
    ExpectMessageBox(IDOK, "Error",
                     "Copying user rights from class [SRC] to class [NEW] completed with error "
                     "[Insufficient privileges to copy class]");
    CInfoSecClassInternal created = Class(korrin::EMPTY_ROW_ID, "NEW");
    classes.DlgOnSave(&created, true);
    EXPECT_EQ(Exchange(1).size(), 1u);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    // Class 12 alone remains: a refused class must not stay in the records, not even under
    // EMPTY_ROW_ID.
    EXPECT_EQ(classes.GetRecords().size(), 1u);
    // Every rights copy uses this one number, so its alert has to be unregistered after a refusal
    // too, or it would still be there when the next copy registers.
    EXPECT_EQ(m_plugin->FindRegisteredAlert(CCatalogMivoClass::RIGHTS_COPY_REQUEST), nullptr);
}

TEST_F(RefCatPeer, DisablingTheLastUsedClassOfAGroup)
{
    auto& classes = Make<CCatalogMivoClass>(false);
    ASSERT_TRUE(Show(classes));
    Rows rows;
    ClassRow(rows, Class(21, "ONLY"));
    // Already disabled, so it does not count as a used class. Once 21 is disabled, G1 {21, 22} has
    // no used class left, while G2 {21, 23} still has 23.
    ClassRow(rows, Class(22, "OFF", "y"));
    ClassRow(rows, Class(23, "USED"));
    ASSERT_TRUE(Load(classes, rows));
    // The shared class groups, loaded: G1 holds the class and a disabled
    // one, G2 the class and a used one.
    auto& groups = Make<CCatalogGroupClasses>(false);
    const Rows groupRows =
        classes_test::GroupRows({classes_test::Group(1, "G1", {21, 22}), classes_test::Group(2, "G2", {21, 23})});
    // The groups are filled by handing the reply straight to the catalog, which is never shown in
    // this test.
    CAlert groupAlert = groupRows.Take();
    ASSERT_TRUE(groups.OnGetTableReply(groups.GetCatalogReqInfo(), groupAlert, groupRows.Count()));

    CInfoSecClassInternal disabled = Class(21, "ONLY", "y");
    const char* question =
        "Selecting the Disabled check box for this class will delete the class group G1 because it has no other used "
        "classes.";
    // Cancel: nothing goes out, the request keeps the record.
    ExpectMessageBox(IDCANCEL, "Attention!", question);
    classes.DlgOnSave(&disabled, false);
    // The request keeps the edited record, with "y", even though Cancel stopped the save.
    ASSERT_NE(classes.GetCatalogReqInfo()->GetData(), nullptr);
    EXPECT_EQ(static_cast<const CInfoSecClassInternal*>(classes.GetCatalogReqInfo()->GetData())->m_disabled, "y");

    // A refused class update changes no group.
    ExpectMessageBox(IDOK, "Attention!", question);
    refcat_test::RefuseNext() = "refused";
    // Boxes are answered in the order they are queued: first the question about G1, then the error
    // for the refused update.
    ExpectMessageBox(IDOK, "Error");
    classes.DlgOnSave(&disabled, false);
    std::vector<refcat_test::Sent> sent = Exchange(1);
    // The group requests wait for the server to accept the class. If they were sent together with
    // it, this refusal would still have cost G1.
    ASSERT_EQ(sent.size(), 1u) << "only the class update";
    EXPECT_EQ(sent[0].function, "UpdateTable");
    EXPECT_EQ(groups.GetObjectsMap().size(), 2u);

    // OK: the class is saved first, then G1 is deleted and G2 updated.
    ExpectMessageBox(IDOK, "Attention!", question);
    classes.DlgOnSave(&disabled, false);
    sent = Exchange(1);
    // Three requests come from one save: the accepted class update sets off the delete of G1 and
    // the update of G2, and the order is part of the check.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].function, "UpdateTable");
    EXPECT_EQ(sent[1].function, "DeleteFromTable");
    EXPECT_NE(refcat_test::Describe(sent[1].data).find("G1"), std::string::npos);
    EXPECT_EQ(sent[2].function, "UpdateTable");
    EXPECT_NE(refcat_test::Describe(sent[2].data).find("G2"), std::string::npos);
    EXPECT_EQ(classes.FindById(21)->m_disabled, "y");
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(RefCatPeer, MarketInsertAndRenameReachTheClasses)
{
    auto& markets = Make<CCatalogMivoMarket>(false);
    auto& classes = Make<CCatalogMivoClass>(false);
    Rows rows;
    CInfoSecClassInternal held = Class(12, "SBR");
    // Market 3 links this class to the market renamed below; "Old" is the class record's own copy
    // of the name, which the rename has to reach.
    held.m_marketId = 3;
    held.m_marketName = "Old";
    ClassRow(rows, held);
    ASSERT_TRUE(Load(classes, rows));
    ASSERT_TRUE(Load(markets, Rows().Row(3, std::string("Old"), std::string("MB"))));

    CInfoMarket added(korrin::EMPTY_ROW_ID);
    added.m_name = "Bonds";
    added.m_defFirmId = "B1";
    markets.DlgOnSave(&added, true);
    // The insert carries no MARKET_ID, as the server chooses it.
    EXPECT_EQ(OnlyData(Exchange(1)),
              "InsertIntoTable {TABLENAME:\"MARKETS\"},{NEWROW:{{MARKET_NAME:\"Bonds\"},{DEF_FIRM_ID:\"B1\"}}}");
    ASSERT_EQ(markets.GetRecords().size(), 2u);
    // The record must move to the server's number. Left under EMPTY_ROW_ID, it would be in the way
    // of the next insert.
    EXPECT_EQ(markets.GetRecords().count(korrin::EMPTY_ROW_ID), 0u);
    EXPECT_EQ(markets.GetRecords().rbegin()->second.m_name, "Bonds");

    // A copy is edited, so the name checked below has to come from the catalog's handling of the
    // reply and not from this assignment.
    CInfoMarket renamed = *markets.FindById(3);
    renamed.m_name = "New";
    markets.DlgOnSave(&renamed, false);
    EXPECT_EQ(OnlyData(Exchange(1)), "UpdateTable {TABLENAME:\"MARKETS\"},"
                                     "{NEWROW:{{MARKET_NAME:\"New\"},{DEF_FIRM_ID:\"MB\"}}},{KEYROW:{{MARKET_ID:3}}}");
    EXPECT_EQ(markets.FindById(3)->m_name, "New");
    // The classes catalog sent and received nothing here: the rename reached class 12 through its
    // market number, 3.
    EXPECT_EQ(classes.FindById(12)->m_marketName, "New");
}

TEST_F(RefCatPeer, NewsKeepTheCodeAsTheirKey)
{
    auto& news = Make<CCatalogMivoNews>(false);
    CInfoNews agency;
    agency.m_code = "ab";
    agency.m_name = "Agency";
    news.DlgOnSave(&agency, true);
    EXPECT_EQ(
        OnlyData(Exchange(1)),
        "InsertIntoTable {TABLENAME:\"NEWS\"},{NEWROW:{{NEWS_AGENCY_CODE:\"ab\"},{NEWS_AGENCY_NAME:\"Agency\"}}}");
    // Differs from the stored code in case alone. A comparison of keys that ignored case would
    // replace the first agency instead of adding one.
    agency.m_code = "AB";
    news.DlgOnSave(&agency, true);
    // The reply has to be handled before the count below, because the record is stored only once
    // the server has accepted it.
    Exchange(1);
    ASSERT_EQ(news.GetRecords().size(), 2u) << "ab and AB are two agencies";

    agency.m_name = "Renamed";
    news.DlgOnSave(&agency, false);
    // The code stands only in KEYROW on an update: it is the key, so it is not among the changed
    // fields.
    EXPECT_EQ(OnlyData(Exchange(1)), "UpdateTable {TABLENAME:\"NEWS\"},{NEWROW:{{NEWS_AGENCY_NAME:\"Renamed\"}}},"
                                     "{KEYROW:{{NEWS_AGENCY_CODE:\"AB\"}}}");
    EXPECT_EQ(news.FindById("AB")->m_name, "Renamed");
    EXPECT_EQ(news.FindById("ab")->m_name, "Agency");
}

TEST_F(RefCatPeer, PersonsAreStoredUnderTheServersIdentifiers)
{
    auto& persons = Make<CCatalogMivoPersons>(false);
    Mivo::CInfoPerson person(korrin::EMPTY_ROW_ID);
    person.OrgId = 4;
    Mivo::SetFixedText(person.Name.LastName, std::string("Smith"));
    Mivo::SetFixedText(person.Name.FirstName, std::string("Anna"));
    persons.DlgOnSave(&person, true);
    EXPECT_EQ(OnlyData(Exchange(1)), "InsertIntoTable {TABLENAME:\"PERSONS\"},{NEWROW:{{ORG_ID:4},"
                                     "{PERSON_LAST_NAME:\"Smith\"},{PERSON_FIRST_NAME:\"Anna\"},"
                                     "{PERSON_MIDDLE_NAME:\"\"}}}");
    // The same record object is inserted again. Were new persons kept under EMPTY_ROW_ID, the two
    // inserts would share a key and one of them would vanish.
    Mivo::SetFixedText(person.Name.FirstName, std::string("Boris"));
    persons.DlgOnSave(&person, true);
    Exchange(1);
    ASSERT_EQ(persons.GetRecords().size(), 2u) << "a second insert is not lost";
    EXPECT_EQ(persons.GetRecords().count(korrin::EMPTY_ROW_ID), 0u);

    Mivo::CInfoPerson changed = persons.GetRecords().begin()->second;
    persons.DlgOnSave(&changed, false);
    const std::string update = OnlyData(Exchange(1));
    // Checks that the request ends with the KEYROW: its last occurrence must start exactly its own
    // length before the end of the text.
    EXPECT_EQ(update.rfind("{KEYROW:{{PERSON_ID:" + std::to_string(changed.PersonId) + "}}}"),
              update.size() - std::string("{KEYROW:{{PERSON_ID:" + std::to_string(changed.PersonId) + "}}}").size())
        << update;
}

TEST_F(RefCatPeer, OrganisationInsertHasNoIdentifier)
{
    auto& orgs = Make<CCatalogMivoOrganization>(false);
    Mivo::CInfoOrg org(korrin::EMPTY_ROW_ID);
    org.OrgCode = 5;
    org.OrgName = "Bank";
    orgs.DlgOnSave(&org, true);
    EXPECT_EQ(OnlyData(Exchange(1)), "InsertIntoTable {TABLENAME:\"MIVO.ORGANIZATIONS\"},{NEWROW:{{ORG_CODE:5},"
                                     "{ORG_NAME:\"Bank\"},{ORG_JUR_ADDR:\"\"},{ORG_EL_ADDR:\"\"}}}");
    ASSERT_EQ(orgs.GetRecords().size(), 1u);
    EXPECT_NE(orgs.GetRecords().begin()->first, korrin::EMPTY_ROW_ID);
    // The number is held twice, as the key of the records and inside the record, and the reply has
    // to set both.
    EXPECT_EQ(orgs.GetRecords().begin()->second.OrgId, orgs.GetRecords().begin()->first);
}

TEST_F(RefCatPeer, ServerManagementReplacesTheWholeRecord)
{
    auto& vendle = Make<CCatalogVENDLE>(false);
    ASSERT_TRUE(Show(vendle));
    Mivo::CInfoVendle admin(40);
    admin.Mode = true;
    // Server 7 is entered before server 3, yet the request lists 3 first: the servers go out in
    // the order of their identifiers.
    admin.Servers[7].ServerId = 7;
    admin.Servers[7].Perms = 1;
    admin.Servers[3].ServerId = 3;
    admin.Servers[3].Perms = 2;
    vendle.DlgOnSave(&admin, true);
    // Even a new administrator goes out as ReplaceTable with a KEYROW, and the list of servers is
    // sent as a whole inside NEWROW.
    EXPECT_EQ(OnlyData(Exchange(1)),
              "ReplaceTable {TABLENAME:\"MIVO.VENDLE_ADMIN\"},{KEYROW:{{ADMIN_ID:40}}},"
              "{NEWROW:{{MODE:1s},{SERVERS:{{{VENDLE_ID:3},{PERMS:2}},{{VENDLE_ID:7},{PERMS:1}}}}}}");
    ASSERT_NE(vendle.FindById(40), nullptr);

    // An administrator without servers: his servers are "[No]".
    Mivo::CInfoVendle none(41);
    Mivo::SetFixedText(none.Name.LastName, std::string("Petrov"));
    vendle.DlgOnSave(&none, true);
    // Administrator 41 has to be stored before FindById can select him below.
    Exchange(1);
    vendle.GetTable()->SetSelectedObject(vendle.FindById(41), 1);
    ExpectMessageBox(IDNO, "Attention!",
                     "Do you really want to remove the access servers \"[No]\" of administrator's \"Petrov\"?");
    vendle.OnRowDelete();
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(RefCatPeer, OrganisationDeletedElsewhereEmptiesThePanel)
{
    auto& orgs = Make<PanelledOrganizations>(false);
    ASSERT_TRUE(Show(orgs));
    ASSERT_TRUE(Load(orgs, Rows()
                               .Row(3, 5, std::string("Shown"), std::string(), std::string())
                               .Row(4, 6, std::string("Other"), std::string(), std::string())));
    orgs.Fill();
    ASSERT_NE(orgs.Panel(), nullptr);
    orgs.GetTable()->SetSelectedObject(orgs.FindById(3), 1);
    // Drops what the selection itself handed to the panel, so the check below sees only what the
    // deletion causes.
    orgs.Panel()->handed.clear();

    // Another client deleted the shown organisation: the box, then an empty
    // panel, and the row is gone.
    ExpectMessageBox(IDOK, "", "Selected element has been deleted by another application instance.");
    // The notification carries the identifier, 3, and a null last argument: there is no record to
    // pass on for a deleted row.
    ChangeNotification deleted("MIVO", ChangeNotification::_DELETE, CCatalogMivoOrganization::TABLE_NAME, 3, nullptr);
    // Delivered by table name during the call itself, so the box has to be queued beforehand and
    // the results can be checked at once.
    Subscriber<const ChangeNotification>::Instance().Notify(CCatalogMivoOrganization::TABLE_NAME, &deleted);
    EXPECT_EQ(orgs.Panel()->handed, std::vector<std::string>{"<none>"});
    EXPECT_EQ(orgs.FindById(3), nullptr);
    // "6" is the code of organisation 4, the one that remains.
    EXPECT_EQ(Shown(orgs), std::vector<std::string>{"6"});
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);

    // The deletion of one not shown asks nothing.
    ChangeNotification other("MIVO", ChangeNotification::_DELETE, CCatalogMivoOrganization::TABLE_NAME, 4, nullptr);
    // Takes the selection away, so organisation 4 is in the list but is not the one shown in the
    // panel.
    orgs.GetTable()->SetSelectedRow(-1, 1);
    Subscriber<const ChangeNotification>::Instance().Notify(CCatalogMivoOrganization::TABLE_NAME, &other);
    EXPECT_TRUE(Shown(orgs).empty());
}
