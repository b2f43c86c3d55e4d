// The reply router over scripted alerts: whose alerts it takes, the pushed
// table changes on the hub, the error texts of failed requests, the spread
// of a stored change over the open catalogs, the command replies by catalog
// type, and unreadable alerts.
#include "tests/RoutingTestSupport.h"

#include "plugin/SettingsEditor.h"

#include "Domain/AlertForm.h"
#include "Domain/CInfoGroupClasses.h"
#include "Domain/CInfoRolePerm.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korrin_test;
using namespace routing_test;

namespace
{
// The same numbers serve twice: as the template argument of RecordingCatalog and as the type given
// to Register. A reply and the catalogs it should reach agree only while both uses take the same
// constant.
constexpr int FIRMS = 69;
constexpr int NEWS = 3;
constexpr int MARKETS = 2;

// The alert is made by the notification's own ConvertTo, so Route reads the format that the plugin
// code itself writes. The string is built from pointer and size, since the data may hold zero
// bytes. The kind is fixed to _INSERT; a test that needs another kind has to write the fields
// itself.
std::string ChangeAlert(const std::string& target, const std::string& table, int key)
{
    ChangeNotification notification(target, ChangeNotification::_INSERT, table, key, nullptr);
    CAlert alert = notification.ConvertTo();
    return std::string(alert.get_data(), alert.get_size());
}

// The tests share one course: Open puts a catalog with a shared Record into the plugin, Register
// enters a request, and Route hands the plugin a Reply that carries the request's number. The
// checks then read the Records, the message box log and the table of registered requests. A Record
// is held by shared_ptr in the test, so it can still be read after its catalog is gone.
class RoutingOffline : public RoutingFixture<TestMivo>
{
protected:
    void SetUp() override
    {
        // The call goes straight to KorrinModelTest, so set-up steps put into RoutingFixture do
        // not run for these tests; the plugin is started offline here instead. If the info pointer
        // is null, the fatal assertion in SetUp keeps the test body from running.
        KorrinModelTest::SetUp();
        plugin.StartOffline();
        info = plugin.GetPluginGlobalInfo();
        ASSERT_NE(info, nullptr);
    }

    void TearDown() override
    {
        // The open catalogs go first, while everything the base class has set up is still there
        // for them.
        CloseAll();
        KorrinModelTest::TearDown();
    }

    // Closes one catalog in the middle of a test. The catalog must be in m_owned, because erase
    // with the end iterator is undefined; so it must be open and may be closed only once.
    void Close(ICatalog* catalog)
    {
        // The plugin lets go of the catalog before it is deleted, so that no later alert is sent
        // to a dead object. Leaving m_owned as well keeps the clean-up at the end of the test from
        // meeting the pointer again.
        plugin.RemoveCatalog(catalog);
        m_owned.erase(std::find(m_owned.begin(), m_owned.end(), catalog));
        delete catalog;
    }

    // A request registered as its sender registers it.
    std::unique_ptr<CRequestInfo> Register(int type, const std::string& function, const std::string& table,
                                           const void* from)
    {
        // The plugin is given the bare pointer while the caller owns the request. The result must
        // therefore be kept in a variable until the number is out of the plugin's table, either
        // through the routed reply or through UnRegisterAlert.
        auto request = std::make_unique<CRequestInfo>(type, "MIVO", function, table, from);
        plugin.RegisterAlert(request.get());
        return request;
    }
};
} // namespace

TEST_F(RoutingOffline, PushedChangeReachesEveryOpenCatalogOfItsTable)
{
    auto first = std::make_shared<Record>();
    auto second = std::make_shared<Record>();
    auto closed = std::make_shared<Record>();
    auto news = std::make_shared<Record>();
    Open<RecordingCatalog<FIRMS>>("FIRMS", first);
    Open<RecordingCatalog<FIRMS>>("FIRMS", second);
    Close(Open<RecordingCatalog<FIRMS>>("FIRMS", closed));
    Open<RecordingCatalog<NEWS>>("NEWS", news);

    EXPECT_TRUE(Route(plugin, ChangeAlert("MIVO", "FIRMS", 5)));
    // One notice is the pair of table name and key, here FIRMS and 5 from the alert. Comparing the
    // whole vector also proves that there was exactly one notice for each catalog.
    const std::vector<std::pair<std::string, int>> once = {{"FIRMS", 5}};
    EXPECT_EQ(first->notices, once);
    EXPECT_EQ(second->notices, once);
    EXPECT_TRUE(closed->notices.empty()) << "a destroyed catalog left the hub";
    EXPECT_TRUE(news->notices.empty());

    // The target of a change is compared exactly: "mivo" goes to the base,
    // which reads a reply there and refuses the alert as unreadable; another
    // module's is not ours at all.
    EXPECT_ANY_THROW(Route(plugin, ChangeAlert("mivo", "FIRMS", 6)));
    EXPECT_FALSE(Route(plugin, ChangeAlert("OTHER", "FIRMS", 7)));
    EXPECT_EQ(first->notices, once) << "published again";
    EXPECT_EQ(second->notices, once) << "published again";
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(RoutingOffline, DealerLibraryRepliesAreTheRoutersOwn)
{
    // Target "tessary" in lower case is the dealer-library module's.
    DL_FILE_DATA record;
    // This request needs its own class, so Register cannot make it. The router writes the reply
    // into the record through the pointer given to SetData; both objects are locals and have to
    // live until Route has returned.
    CBRLRequestInfo save(korrin::CATALOG_DL_SAVE);
    save.SetData(&record);
    plugin.RegisterAlert(&save);
    CAlert body;
    // The first field arrives in requestFlag and the second in name, as the checks below show with
    // 1 and "saved".
    body << 1 << "saved";
    EXPECT_TRUE(Route(plugin, Reply("tessary", "SaveDLFile", save.GetRequestID(), 0, body)));
    EXPECT_EQ(record.requestFlag, 1);
    EXPECT_EQ(record.name, "saved");
    EXPECT_EQ(plugin.FindRegisteredAlert(save.GetRequestID()), nullptr);

    // A request of another class under that number is left alone.
    auto plain = Register(0, "GetDLFile", "", &plugin);
    CAlert file;
    file << 1 << "FIRM"
         << "text";
    EXPECT_TRUE(Route(plugin, Reply("TESSARY", "GetDLFile", plain->GetRequestID(), 0, file)));
    EXPECT_NE(plugin.FindRegisteredAlert(plain->GetRequestID()), nullptr);
    // Route returned true but left the number registered. It has to be released here, before the
    // request is destroyed and the table is left with a pointer to nothing.
    plugin.UnRegisterAlert(static_cast<unsigned>(plain->GetRequestID()));
}

TEST_F(RoutingOffline, ErrorTextOfAFailedRequest)
{
    // The first six fields build the request, the last two are what IsError must return and write.
    // A number of 0 means that the request keeps the one it has; only the merged class save needs
    // a given number.
    struct Case
    {
        int type;
        int number;
        std::string table;
        int success;
        std::string error;
        std::string databaseError;
        bool failed;
        std::string text;
    };
    const std::string save = "Error saving changes in catalog.\n";
    // The type decides the wording. "DELETE IMPOSSIBLE" under type 35 gives the sentence about the
    // role and drops "detail"; under type 33 it gives the general text and the table name. Type 18
    // appends the database text with no separator, hence "DS.duplicate key". The merged class save
    // joins both texts as they are: "class 7 refused" and ": db" become "class 7 refused: db".
    const Case cases[] = {
        {3, 0, "NEWS", 1, "", "", false, ""},
        {35, 0, "ROLE_PERM", 0, "DELETE IMPOSSIBLE", "detail", true,
         "Cannot delete this role because it is used in the Users dictionary."},
        // Only the trade roles read the word.
        {33, 0, "ROLE_PERM", 0, "DELETE IMPOSSIBLE", "", true, save + "ROLE_PERM"},
        {3, 0, "NEWS", 0, "Update failed", "NEWS_AGENCY_NAME is longer than 255 characters", true,
         save + "NEWS: NEWS_AGENCY_NAME is longer than 255 characters"},
        // The request's own text never follows the table name.
        {3, 0, "NEWS", 0, "Update failed", "", true, save + "NEWS"},
        {18, 0, "VERBA_KEY", 0, "Insert failed", "duplicate key", true, "Error while saving data of DS.duplicate key"},
        {18, 0, "VERBA_KEY", 0, "Insert failed", "", true, "Error while saving data of DS."},
        {20, 0, "CRYPTO_KEY", 0, "The certificate is held by another user", "", true,
         "The certificate is held by another user"},
        {1, korrin::MERGED_CLASS_SAVE, "SECCLASSES", 0, "class 7 refused", ": db", true, "class 7 refused: db"},
    };
    for (const Case& c : cases)
    {
        // Nothing is registered or routed here: IsError works from the request alone, so its state
        // is set by hand.
        CRequestInfo request(c.type, "MIVO", "UpdateTable", c.table, nullptr);
        if (c.number != 0)
            request.SetRequestID(c.number);
        request.SetSuccess(c.success);
        request.SetErrorDesc(c.error);
        request.SetDatabaseErrorDesc(c.databaseError);
        // The text starts filled to show that IsError overwrites it even without an error: the
        // first case returns false and must leave an empty string.
        std::string text = "stale";
        EXPECT_EQ(plugin.IsError(&request, text), c.failed) << c.table << " " << c.error;
        EXPECT_EQ(text, c.text) << c.table << " " << c.error;
    }
}

TEST_F(RoutingOffline, AFailedSaveShowsOneErrorBoxAndEndsTheRequest)
{
    auto news = std::make_shared<Record>();
    auto* catalog = Open<RecordingCatalog<NEWS>>("NEWS", news);
    auto request = Register(NEWS, "UpdateTable", "NEWS", catalog->From());
    // The expected box is announced before Route, because it opens and is answered while Route
    // runs. Only a part of the text is given here; the full title and text are compared
    // afterwards.
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "NEWS_AGENCY_NAME");
    EXPECT_FALSE(Route(plugin, Reply("MIVO", "UpdateTable", request->GetRequestID(), 0,
                                     ModifyBody("NEWS", 0, "Update failed", "NEWS_AGENCY_NAME is too long"))));
    // Each entry joins title and text with "|". The detail after "NEWS: " is the database text of
    // the reply; "Update failed", the request's own text, does not appear.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error|Error saving changes in catalog.\nNEWS: "
                                                   "NEWS_AGENCY_NAME is too long"});
    EXPECT_TRUE(news->applied.empty());
    // A failed save frees the number just as a successful one does, so the sender need not release
    // it.
    EXPECT_EQ(plugin.FindRegisteredAlert(request->GetRequestID()), nullptr);
}

TEST_F(RoutingOffline, AFailedMultiPartClassSaveIsTheClassesCatalogs)
{
    auto classes = std::make_shared<Record>();
    auto* catalog = Open<ClassesCatalog>("SECCLASSES", classes);
    // The request is built by hand because it must carry the fixed number MERGED_CLASS_SAVE, set
    // before it is registered. The same object is registered a second time further down, after the
    // first reply has freed the number.
    CRequestInfo request(1, "MIVO", "UpdateTable", "SECCLASSES", catalog->From());
    request.SetRequestID(korrin::MERGED_CLASS_SAVE);
    plugin.RegisterAlert(&request);
    // A result that reports failure: no box here, the catalog is told once.
    EXPECT_FALSE(Route(plugin, Reply("MIVO", "UpdateTable", korrin::MERGED_CLASS_SAVE, 0,
                                     ModifyBody("SECCLASSES", 0, "class 7 refused"))));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(classes->mergedFailures, 1);
    EXPECT_EQ(catalog->lastError, "class 7 refused");
    EXPECT_EQ(plugin.FindRegisteredAlert(korrin::MERGED_CLASS_SAVE), nullptr);

    // An error reply: the catalog gets the text of its fourth field.
    plugin.RegisterAlert(&request);
    // The fields of an error reply are function, table, a code and the text. The 1 passed to Reply
    // marks it as an error; the earlier reply had 0 there and reported its failure inside the
    // body. Only this form opens a box, while the catalog is told in both.
    CAlert error;
    error << "UpdateTable"
          << "SECCLASSES" << 9 << "the server is busy";
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "the server is busy");
    EXPECT_FALSE(Route(plugin, Reply("MIVO", "UpdateTable", korrin::MERGED_CLASS_SAVE, 1, error)));
    // The counter runs on through the test: one failure from the result above and one from this
    // error reply make 2.
    EXPECT_EQ(classes->mergedFailures, 2);
    EXPECT_EQ(catalog->lastError, "the server is busy");
}

TEST_F(RoutingOffline, AStoredChangeReachesTheCatalogsOfTheTable)
{
    auto sender = std::make_shared<Record>();
    auto other = std::make_shared<Record>();
    auto news = std::make_shared<Record>();
    auto* firms = Open<RecordingCatalog<FIRMS>>("FIRMS", sender);
    Open<RecordingCatalog<FIRMS>>("FIRMS", other);
    Open<RecordingCatalog<NEWS>>("NEWS", news);
    auto request = Register(FIRMS, "InsertIntoTable", "FIRMS", firms->From());
    // Route writes the key of the new row through its last argument. The 12 at the end of
    // ModifyBody has to come out here and also in each catalog's applied record.
    int newRow = 0;
    EXPECT_TRUE(Route(plugin,
                      Reply("MIVO", "InsertIntoTable", request->GetRequestID(), 0, ModifyBody("FIRMS", 1, "", "", 12)),
                      &newRow));
    EXPECT_EQ(newRow, 12);
    // The sender gets no special treatment: it and the other catalog of the table each apply the
    // change exactly once. The size is asserted first, since the next lines index the vector.
    for (const auto& record : {sender, other})
    {
        ASSERT_EQ(record->applied.size(), 1u);
        EXPECT_EQ(record->applied[0].function, "InsertIntoTable");
        EXPECT_EQ(record->applied[0].newRow, 12);
        EXPECT_EQ(record->dialogUpdates, std::vector<int>{FIRMS});
    }
    EXPECT_TRUE(news->applied.empty());
    EXPECT_TRUE(news->dialogUpdates.empty());
    EXPECT_EQ(plugin.FindRegisteredAlert(request->GetRequestID()), nullptr);
}

TEST_F(RoutingOffline, ADeletedUserIsAppliedOnceMoreToBeErased)
{
    auto users = std::make_shared<Record>();
    auto* catalog = Open<UsersCatalog>("MIVO.USERS", users);
    auto request = Register(korrin::CATALOG_USERS, "DeleteFromTable", "MIVO.USERS", catalog->From());
    EXPECT_TRUE(
        Route(plugin, Reply("MIVO", "DeleteFromTable", request->GetRequestID(), 0, ModifyBody("MIVO.USERS", 1))));
    // At least two entries are needed before indexes 0 and 1 may be read. The total is left open;
    // the sum of eraseKey below must be 1, which allows further plain applications but only a
    // single erase, as a second one would give 2.
    ASSERT_GE(users->applied.size(), 2u);
    EXPECT_EQ(users->applied[0].eraseKey, 0) << "first the plain delete";
    EXPECT_EQ(users->applied[1].eraseKey, 1) << "then the erase";
    int erased = 0;
    for (const Record::Applied& applied : users->applied)
        erased += applied.eraseKey;
    EXPECT_EQ(erased, 1);
    EXPECT_TRUE(users->readReplies.empty()) << "a delete is not read by the users catalog";
}

TEST_F(RoutingOffline, AMarketsUpdateRefreshesTheUserCardsWithTheMarkets)
{
    auto markets = std::make_shared<Record>();
    auto users = std::make_shared<Record>();
    auto classes = std::make_shared<Record>();
    auto* catalog = Open<RecordingCatalog<MARKETS>>("MARKETS", markets);
    Open<UsersCatalog>("MIVO.USERS", users);
    Open<ClassesCatalog>("SECCLASSES", classes);
    // The request comes from the markets catalog, so the users and classes catalogs hear of it
    // only as side effects: the users catalog refreshes its cards with type 2, the value of
    // MARKETS, and applies nothing itself.
    auto request = Register(MARKETS, "UpdateTable", "MARKETS", catalog->From());
    EXPECT_TRUE(
        Route(plugin, Reply("MIVO", "UpdateTable", request->GetRequestID(), 0, ModifyBody("MARKETS", 1, "", "", 4))));
    EXPECT_EQ(markets->applied.size(), 1u);
    EXPECT_EQ(users->cardRefreshes, std::vector<int>{2}) << "no users catalog sent it";
    EXPECT_EQ(classes->marketChanges, 1);
    EXPECT_TRUE(users->applied.empty());
}

TEST_F(RoutingOffline, AUserKeyReplyIsReadByTheUsersCatalog)
{
    auto users = std::make_shared<Record>();
    auto keys = std::make_shared<Record>();
    auto* catalog = Open<UsersCatalog>("MIVO.USERS", users);
    Open<RecordingCatalog<korrin::CATALOG_VERBA_KEYS>>("VERBA_KEY", keys);
    // A key of the user card: the users catalog refreshes the card, the
    // catalog of that type asks for its table again.
    auto request = Register(korrin::CATALOG_VERBA_KEYS, "InsertIntoTable", "VERBA_KEY", catalog->From());
    EXPECT_TRUE(
        Route(plugin, Reply("MIVO", "InsertIntoTable", request->GetRequestID(), 0, ModifyBody("VERBA_KEY", 1))));
    EXPECT_EQ(keys->queries, 1);
    // Only the first refresh is fixed: it must carry the type of the key. More refreshes may
    // follow without failing the test, and the check for an empty vector comes first because
    // front() on one is undefined.
    EXPECT_FALSE(users->cardRefreshes.empty());
    EXPECT_EQ(users->cardRefreshes.front(), korrin::CATALOG_VERBA_KEYS);

    // A user's own row is read by the users catalog from its first field.
    auto update = Register(korrin::CATALOG_USERS, "UpdateTable", "MIVO.USERS", catalog->From());
    EXPECT_TRUE(Route(plugin, Reply("MIVO", "UpdateTable", update->GetRequestID(), 0, ModifyBody("MIVO.USERS", 1))));
    // The recorded text is the table name, the first field that ModifyBody writes. It would differ
    // if the router had already read part of the body before handing it to the catalog.
    EXPECT_EQ(users->readReplies, std::vector<std::string>{"MIVO.USERS"});
}

TEST_F(RoutingOffline, CommandRepliesByCatalogType)
{
    // Certificate storage (type 40): applied, then the number is free.
    auto storage = std::make_shared<Record>();
    auto* certificates = Open<RecordingCatalog<korrin::CATALOG_CERTIFICATE_STORAGE>>("CRYPTO_STORAGE", storage);
    // This reply and the next have the same function and differ in the catalog type, which decides
    // whether the number is released after the change has been applied.
    auto command =
        Register(korrin::CATALOG_CERTIFICATE_STORAGE, "CommandOnTable", "CRYPTO_STORAGE", certificates->From());
    EXPECT_TRUE(
        Route(plugin, Reply("MIVO", "CommandOnTable", command->GetRequestID(), 0, ModifyBody("CRYPTO_STORAGE", 1))));
    EXPECT_EQ(storage->applied.size(), 1u);
    EXPECT_EQ(plugin.FindRegisteredAlert(command->GetRequestID()), nullptr);

    // Authority validity (type 42): the setting becomes the request's data;
    // the waiting sender keeps the number.
    auto validity = std::make_shared<Record>();
    auto* authority = Open<RecordingCatalog<korrin::CATALOG_AUTHORITY_VALIDITY>>("AUTHORITY", validity);
    auto read = Register(korrin::CATALOG_AUTHORITY_VALIDITY, "CommandOnTable", "AUTHORITY", authority->From());
    // Each limit is an alert of three fields nested in the setting. The last one is the count, 30
    // and 2; the middle one is read as m_inYears, 1 for the certificate. The setting itself
    // follows the result fields in the body, so it has to be appended after ModifyBody.
    CAlert rsa;
    rsa << 1 << 0 << 30;
    CAlert certificate;
    certificate << 1 << 1 << 2;
    CAlert setting;
    setting << "2027-01-31" << rsa << certificate;
    CAlert body = ModifyBody("AUTHORITY", 1);
    body << setting;
    EXPECT_TRUE(Route(plugin, Reply("MIVO", "CommandOnTable", read->GetRequestID(), 0, body)));
    ASSERT_EQ(validity->applied.size(), 1u);
    EXPECT_TRUE(validity->applied[0].hadData);
    EXPECT_EQ(authority->lastValidity.m_dateEnd, "2027-01-31");
    EXPECT_EQ(authority->lastValidity.m_onRsa.m_count, 30);
    EXPECT_EQ(authority->lastValidity.m_onCert.m_inYears, 1);
    EXPECT_EQ(authority->lastValidity.m_onCert.m_count, 2);
    EXPECT_NE(plugin.FindRegisteredAlert(read->GetRequestID()), nullptr);
    // The reply left the number with its sender, so the test gives it back before the request is
    // destroyed.
    plugin.UnRegisterAlert(static_cast<unsigned>(read->GetRequestID()));

    // A verified signature (type 61): the information box.
    auto verify = Register(korrin::CATALOG_SIGNED_TRANSACTIONS, "CommandOnTable", "TRANS_VERIFY", &plugin);
    win32ui::testing::ExpectMessageBox(IDOK, "Information", "The signature transaction is successful!");
    EXPECT_TRUE(
        Route(plugin, Reply("MIVO", "CommandOnTable", verify->GetRequestID(), 0, ModifyBody("TRANS_VERIFY", 1))));
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
    // The type of a box also holds its buttons, so the icon bits are masked out before the
    // comparison.
    EXPECT_EQ(win32ui::MessageBoxLog()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
}

TEST_F(RoutingOffline, AFailedConflictQuestionEmptiesTheConflictStore)
{
    // The store is a static member and outlives the test. It is marked as queried first, so that
    // the false at the end can only come from the failed reply, and it is cleared last so that
    // later tests do not inherit its state.
    Mivo::ConflictRolesInfo& store = Mivo::CInfoRolePerm::m_conflictRolesInfo;
    store.SetQueried();
    // The sender is the address of the store, not a catalog.
    auto request = Register(korrin::CATALOG_TRADE_ROLES, "GetTable", "ROLE_CONFLICTS", &store);
    CAlert error;
    error << "GetTable"
          << "ROLE_CONFLICTS" << 9 << "refused";
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "refused");
    EXPECT_FALSE(Route(plugin, Reply("MIVO", "GetTable", request->GetRequestID(), 1, error)));
    EXPECT_FALSE(store.IsQueried()) << "the next use asks the server again";
    store.Clear();
}

TEST_F(RoutingOffline, UnreadableAlertsAreRefusedWithAnError)
{
    // A header that breaks off: the base reports it and the entry guard
    // shows the error.
    std::string broken("\x03\x00\x00\x00\x06\xff\x00\x00\x00", 9);
    // The string was built with its length of 9 because it contains zero bytes; from the literal
    // alone it would have ended after the first byte.
    EXPECT_ANY_THROW(Route(plugin, broken));
    EXPECT_ANY_THROW(plugin.ParseAlert(nullptr, 0, nullptr));
    // A change of an unknown kind.
    CAlert change;
    // The fields are written one by one because ChangeAlert can only make a change of kind
    // _INSERT.
    change << "MIVO"
           << "TableChanged" << 0 << 0 << "FIRMS" << 1 << 7;
    EXPECT_THROW(Route(plugin, std::string(change.get_data(), change.get_size())), std::runtime_error);
    // A modify reply without its result fields: the base shows why and
    // ends the connection; nothing reaches a catalog.
    auto news = std::make_shared<Record>();
    auto* catalog = Open<RecordingCatalog<NEWS>>("NEWS", news);
    auto request = Register(NEWS, "UpdateTable", "NEWS", catalog->From());
    CAlert shortBody;
    shortBody << "NEWS";
    win32ui::testing::ExpectMessageBox(IDOK, "Error");
    // The result of Route is not checked. What counts is that exactly one box was shown and that
    // no catalog applied anything.
    Route(plugin, Reply("MIVO", "UpdateTable", request->GetRequestID(), 0, shortBody));
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_TRUE(news->applied.empty());
    // The request is a local, so its number must be out of the table before the test ends.
    plugin.UnRegisterAlert(static_cast<unsigned>(request->GetRequestID()));
}

TEST_F(RoutingOffline, NoticesToTheOpenCatalogs)
{
    auto users = std::make_shared<Record>();
    auto classes = std::make_shared<Record>();
    auto firms = std::make_shared<Record>();
    auto* usersCatalog = Open<UsersCatalog>("MIVO.USERS", users);
    auto* classesCatalog = Open<ClassesCatalog>("SECCLASSES", classes);
    Open<RecordingCatalog<FIRMS>>("FIRMS", firms);

    // The number selects by catalog type: only the catalog of type 69 is told, and the users
    // catalog stays untouched.
    plugin.UpdateCatalogDialogs(FIRMS);
    EXPECT_EQ(firms->dialogUpdates, std::vector<int>{FIRMS});
    EXPECT_TRUE(users->dialogUpdates.empty());
    plugin.RefreshSecClassEditDialogs();
    // This counter and the presets below belong to the catalog objects, not to a Record, so they
    // can be read only while the catalog is open.
    EXPECT_EQ(classesCatalog->refreshes, 1);
    plugin.ApplyUserFilterToUsersCatalogs(0, "Traders");
    plugin.ApplyUserFilterToUsersCatalogs(1, "Traders");
    EXPECT_EQ(usersCatalog->presets, (std::vector<std::pair<int, std::string>>{{0, "Traders"}, {1, "Traders"}}));
}

TEST_F(RoutingOffline, AFailedUserCommandEndsTheWaitOfItsUsersCatalog)
{
    // Only the catalog that waits for that very number is unlocked.
    struct Case
    {
        bool waitsForIt;
        int unlocked;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 0}})
    {
        auto users = std::make_shared<Record>();
        auto* catalog = Open<UsersCatalog>("MIVO.USERS", users);
        auto request = Register(korrin::CATALOG_USER_COMMANDS, "CommandOnTable", "MIVO.USERS", catalog->From());
        // The number plus one stands for a wait for some other request. The reply then fails in
        // the same way and shows the same box, but unlocked stays 0.
        catalog->waiting = c.waitsForIt ? request->GetRequestID() : request->GetRequestID() + 1;
        win32ui::testing::ExpectMessageBox(IDOK, "Error", "MIVO.USERS: refused");
        EXPECT_FALSE(Route(plugin, Reply("MIVO", "CommandOnTable", request->GetRequestID(), 0,
                                         ModifyBody("MIVO.USERS", 0, "no", "refused"))));
        EXPECT_EQ(catalog->unlocked, c.unlocked) << c.waitsForIt;
        EXPECT_TRUE(users->readReplies.empty());
        // Without this, the users catalog of the first round would still be open in the second and
        // would receive its reply as well.
        Close(catalog);
    }
}

TEST_F(RoutingOffline, AStoredClassGroupHandsOnTheIdsOfItsMembers)
{
    auto groups = std::make_shared<Record>();
    auto* catalog = Open<GroupsCatalog>("GROUP_CLASSES", groups);
    Mivo::CInfoGroupClasses group;
    group.GroupClassesName = "Bonds";
    struct Case
    {
        bool withRecord;
        std::vector<int> ids;
        bool withList;
    };
    // Three paths: a record with ids 31 and 32 hands on both; a record without a list in the reply
    // still hands on one empty list; without a record, id 33 is in the reply but nothing is handed
    // on.
    const Case cases[] = {{true, {31, 32}, true}, {true, {}, false}, {false, {33}, true}};
    for (const Case& c : cases)
    {
        auto request = Register(korrin::CATALOG_CLASS_GROUPS, "InsertIntoTable", "GROUP_CLASSES", catalog->From());
        if (c.withRecord)
            request->SetData(&group);
        // Register has entered the request before SetData was called. It is taken out and entered
        // again, now complete with its record, and its number is read for the reply only after
        // that.
        plugin.UnRegisterAlert(static_cast<unsigned>(request->GetRequestID()));
        plugin.RegisterAlert(request.get());
        CAlert body = ModifyBody("GROUP_CLASSES", 1, "", "", 40);
        if (c.withList)
            DomainForm::WriteIntList(body, c.ids);
        // The catalog stays open over all rounds, so the ids of the previous one must go or the
        // size check for 1 would fail. The new rows are not cleared, which is why the last one is
        // compared below.
        catalog->memberIds.clear();
        EXPECT_TRUE(Route(plugin, Reply("MIVO", "InsertIntoTable", request->GetRequestID(), 0, body)));
        if (!c.withRecord)
        {
            EXPECT_TRUE(catalog->memberIds.empty()) << "no record, no members";
            continue;
        }
        ASSERT_EQ(catalog->memberIds.size(), 1u);
        EXPECT_EQ(catalog->memberIds[0], c.ids);
        EXPECT_EQ(catalog->newRows.back(), 40);
    }
}
