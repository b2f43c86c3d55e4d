// The certificate-key, product-key and Verba key catalogs on the window
// model and the connection library's test peer: the provider filter of
// every table request, the request layouts of inserts, updates and deletes,
// the KA serial number in hex, the server's assignment times in the list,
// the keys by user and hash sum, the product keys by the server's row
// number, the Verba keys by user and key identifier, and the saved windows
// reopened by their provider.
#include "tests/KeyCatalogsTestSupport.h"

#include "keys/CatalogCryptoKeys.h"
#include "keys/CatalogRsaKey.h"
#include "keys/CatalogVerbaKey.h"
#include "keys/tests/SigningKeys.h"
#include "plugin/CommandSwitch.h"

#include "velcore/helpers/InlineHelpers.h"

#include "Times.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace keycats_test;
using win32ui::testing::ExpectMessageBox;

namespace
{
// Drives the key catalogs through a test peer and compares the exact text of their requests and
// the cells of their lists. A test either seeds the peer's rows and loads a catalog from them, or
// saves a record with DlgOnSave and lets Exchange carry the request and its reply before it looks
// the record up. Table reads are collected by TakeAsked and the requests sent by Exchange, so a
// test that counts reads first empties the former. Message box answers are queued before the call
// that asks. The last tests cover the menu commands and one column title without the peer.
struct KeyRow
{
    int user;
    const char* last;
    // For a KA row this is the hexadecimal text as it travels; for the other providers it is the
    // subject itself.
    const char* subject;
    // AddKey also builds the certificate number from it, so hash \"ab\" gives number N-ab.
    const char* hash;
    char disabled;
    // The provider's word as it stands in the table, such as \"cryptopro\", not the number the
    // catalogs are made by.
    const char* type;
    const char* assign;
};

// A CRYPTO_KEY row as the server's reader lays it out.
void AddKey(Rows& rows, const KeyRow& key)
{
    // The values are matched by position, so their order and their types are both part of the
    // layout. The number is derived from the hash sum, which lets a test choose the sort order
    // within a user through the hash alone.
    rows.Row(key.user, std::string("Ivan"), std::string(), std::string(key.last), std::string(key.subject),
             std::string("N-") + key.hash, std::string("CA"), std::string(key.hash), key.disabled,
             std::string(key.type), 'n', 'y', 77, std::string("Broker"), std::string("2025-01-01T00:00:00"),
             std::string("2027-01-01T00:00:00"), std::string(key.assign), std::string());
}

CInfoCryptoKey Key(int user, int type, const std::string& subject, const std::string& hash)
{
    // Issuer and validity are fixed here because the expected request texts below spell them out.
    // SigningKey adds the rest, among it the number N- followed by the hash.
    return SigningKey({"CA", "2025-01-01T00:00:00", "2027-01-01T00:00:00"}, user, type, subject, hash);
}

template <class Catalog>
std::vector<std::string> ShownColumn(Catalog& catalog, int column)
{
    // The cells keep the order of the listed records, so comparing the result checks the sorting
    // and the dropped duplicates along with the texts.
    std::vector<std::string> cells;
    for (const void* row : ListedRecords<void>(catalog))
        cells.push_back(Cell(catalog, row, column));
    return cells;
}

std::string DataOf(const Sent& sent)
{
    // The function name goes in front so that one comparison covers both the kind of request and
    // its data.
    return sent.function + " " + Describe(sent.data);
}

class KeyCatalogs : public KeyCatsPeer
{
protected:
    // A catalog shown and filled from the server's rows of the table.
    template <class Catalog>
    Catalog& Loaded(const char* table, const Rows& rows)
    {
        // The rows must be in place before the query, since they are what the peer answers with.
        SetTable(table, rows);
        auto& catalog = Make<Catalog>(false);
        // A fatal ASSERT cannot be used in a function that returns a value, so a window that fails
        // to show is only recorded here.
        EXPECT_TRUE(Show(catalog));
        // The rows are in when this returns: no Exchange stands between the query and the Fill
        // that lists them.
        catalog.QueryCatalog(true);
        catalog.Fill();
        return catalog;
    }
    CCatalogCryptoKeysCryptoPro& LoadedCryptoPro(const std::vector<KeyRow>& keys)
    {
        Rows rows;
        for (const KeyRow& key : keys)
            AddKey(rows, key);
        auto& catalog = Loaded<CCatalogCryptoKeysCryptoPro>("CRYPTO_KEY", rows);
        // Takes away the read made by the load, so that a test starts with no table reads pending.
        TakeAsked();
        return catalog;
    }
};
} // namespace

TEST_F(KeyCatalogs, EveryTableRequestCarriesItsProvidersFilter)
{
    struct Case
    {
        int type;
        const char* word;
    };
    // Numbers 6 and 8 are left out on purpose; the end of the test expects no catalog for them.
    const Case cases[] = {{1, "signalcom"}, {2, "cryptopro"}, {3, "ccert pki"}, {4, "eusicex"},
                          {5, "KA"},        {7, "cspsspi"},   {9, "openssl"}};
    for (const Case& c : cases)
    {
        CCatalogCryptoKeys* made = korrin::keycats::NewCryptoKeysCatalog(m_info, c.type, true);
        ASSERT_NE(made, nullptr) << c.type;
        m_catalogs.Adopt(*m_plugin, made);
        Exchange(1);
        const std::string filter =
            std::string("{FILTER:\"USERNTYPE\"},{FILTERPARAMS:{{CRYPTO_TYPE:\"") + c.word + "\"}}}";
        std::vector<std::string> asked = TakeAsked();
        // Exactly one read per catalog: a second, unfiltered one would fail here even if the first
        // carried the filter.
        ASSERT_EQ(asked.size(), 1u) << c.type;
        EXPECT_NE(asked[0].find("{TABLENAME:\"CRYPTO_KEY\"}"), std::string::npos) << asked[0];
        EXPECT_NE(asked[0].find(filter), std::string::npos) << asked[0];
        // A reload asks with the same filter.
        made->Requery();
        Exchange(1);
        asked = TakeAsked();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find(filter), std::string::npos) << "reload of type " << c.type << ": " << asked[0];
    }
    EXPECT_EQ(korrin::keycats::NewCryptoKeysCatalog(m_info, 6, true), nullptr) << "Verba has a catalog of its own";
    EXPECT_EQ(korrin::keycats::NewCryptoKeysCatalog(m_info, 8, true), nullptr);
}

TEST_F(KeyCatalogs, TheCatalogsShowTheirProvidersCaptionsAndRights)
{
    // The certificate captions are the client core's texts (50016-50018),
    // the KA ones this plug-in's.
    struct Case
    {
        int type;
        const char* title;
        int perm;
        int subjectText;
        int validityKind;
    };
    // KA is the exception in two columns: its subject column has a caption of its own, 25391
    // instead of 50016, and its validity column has another kind. The permission numbers do not
    // follow the provider numbers, as 9 goes with 153.
    const Case cases[] = {
        {1, "SignalCom keys", 107, 50016, LDT_INT64_B}, {2, "CryptoPro keys", 106, 50016, LDT_INT64_B},
        {3, "CCertPKI keys", 108, 50016, LDT_INT64_B},  {4, "EUSicex keys", 109, 50016, LDT_INT64_B},
        {5, "KA keys", 110, 25391, LDT_INT64_C},        {7, "CSP SSPI keys", 111, 50016, LDT_INT64_B},
        {9, "OpenSSL keys", 153, 50016, LDT_INT64_B}};
    for (const Case& c : cases)
    {
        // Nothing adopts these catalogs, so the pointer owns each one and deletes it at the end of
        // its round.
        std::unique_ptr<CCatalogCryptoKeys> catalog(korrin::keycats::NewCryptoKeysCatalog(m_info, c.type, false));
        ASSERT_NE(catalog, nullptr);
        EXPECT_EQ(catalog->GetCatalogTitle(), c.title);
        EXPECT_EQ(catalog->GetCatalogPermId(), c.perm);
        _COLUMN_PARAM* columns = nullptr;
        // Fifteen columns make 14 the last valid index. The count is asserted before the array is
        // indexed, so a shorter table stops the test instead of being read past its end.
        ASSERT_EQ(catalog->GetColumnParams(&columns), 15);
        EXPECT_EQ(columns[3].textId, c.subjectText) << c.type;
        EXPECT_EQ(columns[6].type, c.validityKind) << c.type;
        EXPECT_EQ(columns[14].id, 14);
    }
    EXPECT_EQ(korrin::catalog::Text(25391), "Serial number");
    EXPECT_EQ(korrin::catalog::Text(25393), "Region");
}

TEST_F(KeyCatalogs, AKaSerialNumberTravelsInHexAndListsAsItsText)
{
    auto& ka = Make<CCatalogCryptoKeysKA>(false);
    ASSERT_TRUE(Show(ka));
    // The characters A and B have the codes 41 and 42 in hexadecimal, so the subject AB has to
    // leave as 4142.
    CInfoCryptoKey serial = Key(7, 5, "AB", "h1");
    ka.DlgOnSave(&serial, true);
    const std::vector<Sent> sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(DataOf(sent[0]).find("{CERTIFICATE_SUBJECT:\"4142\"}"), std::string::npos) << DataOf(sent[0]);

    // What is no hex pairs is shown as it came.
    struct Case
    {
        const char* wire;
        const char* shown;
    };
    // \"414\" has an odd length and \"ZZ41\" starts with letters that are no hex digits, so both
    // stay as they came. \"6a6B\" shows that the digits may be of either case: 6a is j and 6B is
    // k.
    const Case cases[] = {{"4142", "AB"}, {"414", "414"}, {"ZZ41", "ZZ41"}, {"", ""}, {"6a6B", "jk"}};
    Rows rows;
    int user = 20;
    // The list sorts by user first, so the rising numbers from 20 keep the rows in the order of
    // the cases, and subjects[i] can be compared with cases[i].
    for (const Case& c : cases)
        AddKey(rows, {user++, "Owner", c.wire, c.wire[0] ? c.wire : "none", 'n', "KA", ""});
    SetTable("CRYPTO_KEY", rows);
    ka.QueryCatalog(true);
    ka.Fill();
    const std::vector<std::string> subjects = ShownColumn(ka, 3);
    ASSERT_EQ(subjects.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(subjects[i], cases[i].shown) << cases[i].wire;

    // Another provider's subject travels unchanged.
    auto& signalCom = Make<CCatalogCryptoKeysSignalCom>(false);
    CInfoCryptoKey plainKey = Key(7, 1, "AB", "h2");
    signalCom.DlgOnSave(&plainKey, true);
    // A stored SignalCom key is followed by a CommandOnTable request for the rules. Modifies
    // leaves that out, so only the insert is counted. The KA save above needed no such filter,
    // because nothing follows it.
    const std::vector<Sent> plain = Modifies(Exchange(1));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_NE(DataOf(plain[0]).find("{CERTIFICATE_SUBJECT:\"AB\"}"), std::string::npos) << DataOf(plain[0]);
}

TEST_F(KeyCatalogs, InsertAndUpdateLayTheirRowsOutAsTheServerReadsThem)
{
    auto& catalog = LoadedCryptoPro({});
    CInfoCryptoKey key = Key(7, 2, "CN=Ivan", "ab");
    catalog.DlgOnSave(&key, true);
    std::vector<Sent> sent = Modifies(Exchange(1));
    ASSERT_EQ(sent.size(), 1u);
    // The whole text is compared, so the order of the pairs counts as well as their values. User
    // and provider are part of the new row here, while the update below leaves both out of it and
    // names the record by user and hash sum in KEYROW.
    EXPECT_EQ(DataOf(sent[0]),
              "InsertIntoTable {TABLENAME:\"CRYPTO_KEY\"},{NEWROW:{{USER_ID:7},{CRYPTO_TYPE:\"cryptopro\"},"
              "{CERTIFICATE_NUMBER:\"N-ab\"},{CERTIFICATE_ISSUER:\"CA\"},{CERTIFICATE_SUBJECT:\"CN=Ivan\"},"
              "{CIPHER:\"n\"},{SIGN:\"y\"},{DISABLED:\"n\"},{HASH_SUM:\"ab\"},{BEGIN_DATE:\"2025-01-01T00:00:00\"},"
              "{END_DATE:\"2027-01-01T00:00:00\"}}}");
    ASSERT_NE(catalog.FindByHashSum(7, "ab"), nullptr) << "the stored reply keeps the key";

    // The same record is saved again with its user and hash sum unchanged, so it addresses the key
    // just stored.
    key.m_disabled = "y";
    catalog.DlgOnSave(&key, false);
    sent = Modifies(Exchange(1));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(DataOf(sent[0]),
              "UpdateTable {TABLENAME:\"CRYPTO_KEY\"},{NEWROW:{{CERTIFICATE_NUMBER:\"N-ab\"},"
              "{CERTIFICATE_ISSUER:\"CA\"},{CERTIFICATE_SUBJECT:\"CN=Ivan\"},{CIPHER:\"n\"},{SIGN:\"y\"},"
              "{DISABLED:\"y\"},{HASH_SUM:\"ab\"},{BEGIN_DATE:\"2025-01-01T00:00:00\"},"
              "{END_DATE:\"2027-01-01T00:00:00\"}}},{KEYROW:{{USER_ID:7},{HASH_SUM:\"ab\"}}}");
    ASSERT_NE(catalog.FindByHashSum(7, "ab"), nullptr);
    EXPECT_EQ(catalog.FindByHashSum(7, "ab")->m_disabled, "y");
    // Still one record: the update replaced the stored key and did not add a second.
    EXPECT_EQ(ListedRecords<CInfoCryptoKey>(catalog).size(), 1u);
}

TEST_F(KeyCatalogs, TheServersAssignTimeShowsInTheListAfterASave)
{
    auto& catalog = LoadedCryptoPro({});
    CInfoCryptoKey key = Key(7, 2, "CN=Ivan", "ab");
    // The insert request has no field for an assign time, so what columns 11 and 12 show after the
    // exchange can only have come with the reply.
    catalog.DlgOnSave(&key, true);
    Exchange(1);
    const auto listed = ListedRecords<CInfoCryptoKey>(catalog);
    ASSERT_EQ(listed.size(), 1u);
    const CInfoCryptoKey* stored = catalog.FindByHashSum(7, "ab");
    // The list holds pointers to the catalog's own records, not copies, so the two addresses must
    // be equal.
    ASSERT_EQ(listed[0], stored);
    char expected[32] = {};
    // The date's form depends on the locale, so the expected text is made with the formatting
    // function instead of being written out. The time below has a fixed form and is compared
    // literally.
    FileTimeToLocaleDate(&stored->m_assignDate, expected, sizeof expected, false);
    EXPECT_EQ(Cell(catalog, listed[0], 11), expected);
    EXPECT_NE(std::string(expected), "");
    EXPECT_EQ(Cell(catalog, listed[0], 12), "10:20:30");
    // The server set no revocation.
    char buffer[32] = {};
    // A cell without a time returns -1 and leaves the buffer empty.
    EXPECT_EQ(catalog.GetCellData(listed[0], 13, buffer, sizeof buffer), -1);
    EXPECT_STREQ(buffer, "");
}

TEST_F(KeyCatalogs, TimeCellsAreEmptyForNoTimeAndForMidnight)
{
    auto& catalog = LoadedCryptoPro({{1, "A", "s", "h1", 'n', "cryptopro", "2026-05-04T00:00:00"},
                                     {2, "B", "s", "h2", 'n', "cryptopro", ""},
                                     {3, "C", "s", "h3", 'y', "cryptopro", "1900-01-01T08:00:00"}});
    const auto listed = ListedRecords<CInfoCryptoKey>(catalog);
    ASSERT_EQ(listed.size(), 3u);
    struct Case
    {
        int row;
        int column;
        bool empty;
    };
    // Column 11 is the date and column 12 the time of the same value. Row 0 is at midnight, so it
    // has a date and no time. Row 1 has neither. Row 2 is dated 1900-01-01, which counts as no
    // date, yet its 08:00 is still shown.
    const Case cases[] = {{0, 11, false}, {0, 12, true}, {1, 11, true}, {1, 12, true}, {2, 11, true}, {2, 12, false}};
    for (const Case& c : cases)
    {
        char buffer[32] = {};
        const double value = catalog.GetCellData(listed[c.row], c.column, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer).empty(), c.empty) << c.row << "/" << c.column << ": " << buffer;
        if (c.empty)
        {
            EXPECT_EQ(value, -1) << c.row << "/" << c.column;
        }
    }
    // Row 2 was seeded with the mark 'y' and row 0 with 'n'. Unlike the Verba list, this one also
    // writes out the No.
    EXPECT_EQ(Cell(catalog, listed[2], 8), "Yes");
    EXPECT_EQ(Cell(catalog, listed[0], 8), "No");
    // The placeholder shows nothing.
    EXPECT_EQ(Cell(catalog, &CCatalogCryptoKeys::EmptyRecord(), 1), "");
}

TEST_F(KeyCatalogs, AUsersKeysListByCertificateWhateverOrderTheyArriveIn)
{
    // The server's rows in an order of their own: a user's keys still list by
    // certificate number, the same in every build and every run.
    auto& catalog = LoadedCryptoPro({{7, "A", "third", "c3", 'n', "cryptopro", ""},
                                     {7, "A", "second", "b2", 'n', "cryptopro", ""},
                                     {5, "B", "other user", "z9", 'n', "cryptopro", ""},
                                     {7, "A", "first", "a1", 'n', "cryptopro", ""}});
    // User 5 comes before user 7. Within user 7 the numbers N-a1, N-b2 and N-c3 put the row that
    // arrived last in front.
    EXPECT_EQ(ShownColumn(catalog, 3), (std::vector<std::string>{"other user", "first", "second", "third"}));
}

TEST_F(KeyCatalogs, TwoKeysOfOneUserDifferingInCaseAreOneKey)
{
    auto& catalog = LoadedCryptoPro({{7, "A", "first", "AbC", 'n', "cryptopro", ""},
                                     {7, "A", "second", "abc", 'n', "cryptopro", ""},
                                     {8, "B", "other user", "abc", 'n', "cryptopro", ""}});
    // AbC and abc of user 7 count as the same key and the row that came first stays. User 8 keeps
    // its abc, because the user is part of the key.
    EXPECT_EQ(ShownColumn(catalog, 3), (std::vector<std::string>{"first", "other user"}));
    // The exact search finds the first stored key with that very text.
    ASSERT_NE(catalog.FindByHashSum(8, "abc"), nullptr);
    EXPECT_EQ(catalog.FindByHashSum(8, "abc")->m_userId, 8);
    // The search does compare case: user 7 holds AbC, and ABC does not find it although the two
    // would count as one key when stored.
    EXPECT_EQ(catalog.FindByHashSum(7, "ABC"), nullptr);
    EXPECT_EQ(catalog.FindByHashSum(7, ""), nullptr);
}

TEST_F(KeyCatalogs, DeletingAKeyAsksAndSendsUserThenHashSum)
{
    auto& catalog = LoadedCryptoPro({{7, "Petrov", "s", "ab", 'n', "cryptopro", ""}});
    const auto listed = ListedRecords<CInfoCryptoKey>(catalog);
    ASSERT_EQ(listed.size(), 1u);
    catalog.GetTable()->SetSelectedObject(listed[0], 1);
    // The answer has to be queued before OnRowDelete, which asks while it runs. The name in the
    // question is the seeded last name followed by the first name that AddKey gives to every row.
    ExpectMessageBox(IDNO, "Attention!", "Do You really want remove key of user \"Petrov Ivan\"?");
    catalog.OnRowDelete();
    EXPECT_TRUE(Exchange(0).empty()) << "No sends nothing";
    ExpectMessageBox(IDYES, "Attention!", "Do You really want remove key of user \"Petrov Ivan\"?");
    // The row is not selected again: answering No left the selection as it was, so the second call
    // asks about the same key.
    catalog.OnRowDelete();
    const std::vector<Sent> sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(DataOf(sent[0]), "DeleteFromTable {TABLENAME:\"CRYPTO_KEY\"},{KEYROW:{{USER_ID:7},{HASH_SUM:\"ab\"}}}");
    EXPECT_EQ(catalog.FindByHashSum(7, "ab"), nullptr);
    EXPECT_TRUE(ListedRecords<CInfoCryptoKey>(catalog).empty());
}

TEST_F(KeyCatalogs, ARefusedKeyAndAnotherProvidersKeyChangeNothing)
{
    auto& cryptoPro = LoadedCryptoPro({});
    // The peer turns down the next request with this text, and the catalog must show the text in
    // the message box expected on the next line.
    refcat_test::RefuseNext() = "no such user";
    ExpectMessageBox(IDOK, "", "no such user");
    CInfoCryptoKey refused = Key(7, 2, "s", "ab");
    cryptoPro.DlgOnSave(&refused, true);
    // Only the key's own request: a refused key never asks for the
    // power-of-attorney rules.
    EXPECT_EQ(Exchange(1).size(), 1u);
    EXPECT_EQ(cryptoPro.FindByHashSum(7, "ab"), nullptr);

    // A SignalCom catalog saves a key: the CryptoPro catalog keeps out of it.
    auto& signalCom = Make<CCatalogCryptoKeysSignalCom>(false);
    CInfoCryptoKey other = Key(7, 1, "s", "cd");
    signalCom.DlgOnSave(&other, true);
    // The rules are read once the server took the key, after its request.
    const std::vector<Sent> stored = Exchange(1);
    // The second request is caused by the reply to the first, so one save ends in two requests.
    // The refused save above stopped at one.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].function, "InsertIntoTable");
    EXPECT_EQ(stored[1].function, "CommandOnTable");
    EXPECT_NE(signalCom.FindByHashSum(7, "cd"), nullptr);
    // Both catalogs are open on the same table, so the key must be told apart by its provider and
    // not by its user or hash sum.
    EXPECT_EQ(cryptoPro.FindByHashSum(7, "cd"), nullptr);
}

TEST_F(KeyCatalogs, ASavedWindowReopensAsItsProvidersCatalog)
{
    // 110 and 153 are the permission numbers of the KA and OpenSSL catalogs, the two that the
    // cases below expect to open.
    GiveRights({"1=1", "110=3", "153=3"});
    TakeAsked();
    struct Case
    {
        std::int32_t provider;
        bool opens;
        const char* word;
    };
    // Provider 6 has no certificate catalog and 0 is no provider, so neither state may open a
    // window.
    const Case cases[] = {{5, true, "KA"}, {9, true, "openssl"}, {6, false, ""}, {0, false, ""}};
    for (const Case& c : cases)
    {
        // The short form of the state: four bytes that hold the provider number and nothing else,
        // with no version in front.
        unsigned char state[sizeof c.provider];
        std::memcpy(state, &c.provider, sizeof state);
        _SHOW_CATALOG_PARAMS params;
        params.parent = m_host;
        params.catalogType = 20;
        params.savedState = state;
        params.savedStateLength = static_cast<int>(sizeof state);
        const long shown = m_plugin->LoadCatalog(&params);
        EXPECT_EQ(shown != 0, c.opens) << c.provider;
        if (!c.opens)
            continue;
        Exchange(1);
        const std::vector<std::string> asked = TakeAsked();
        ASSERT_EQ(asked.size(), 1u) << c.provider;
        EXPECT_NE(asked[0].find(std::string("{CRYPTO_TYPE:\"") + c.word + "\"}"), std::string::npos) << asked[0];
    }
    // A window's own saved state: its provider after the version, and the
    // plug-in reopens that provider's catalog from it.
    auto& ka = Make<CCatalogCryptoKeysKA>(false);
    ASSERT_TRUE(Show(ka));
    void* data = nullptr;
    int size = 0;
    // More than 8 bytes guarantees that the provider, in bytes 4 to 7 after the four of the
    // version, can be copied out below.
    ASSERT_GT(ka.GetCatalogData(&data, &size), 8);
    std::int32_t provider = -1;
    std::memcpy(&provider, static_cast<const char*>(data) + 4, sizeof provider);
    EXPECT_EQ(provider, 5);
    _SHOW_CATALOG_PARAMS saved;
    saved.parent = m_host;
    saved.catalogType = 20;
    saved.savedState = static_cast<const unsigned char*>(data);
    saved.savedStateLength = size;
    EXPECT_NE(m_plugin->LoadCatalog(&saved), 0);
    // The parameters point into this buffer and do not copy it, so it may be freed only after
    // LoadCatalog has returned. GetCatalogData leaves the freeing to its caller.
    std::free(data);
    Exchange(1);
    const std::vector<std::string> asked = TakeAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("{CRYPTO_TYPE:\"KA\"}"), std::string::npos) << asked[0];

    _SHOW_CATALOG_PARAMS none;
    none.parent = m_host;
    none.catalogType = 20;
    EXPECT_EQ(m_plugin->LoadCatalog(&none), 0) << "no state, no catalog";
}

// ------------------------------------------------------------- product keys

namespace
{
void AddRsaKey(Rows& rows, int user, int person, const char* last, int keyNumber, const char* keyId)
{
    // keyNumber is the server's row number and keyId the identifier text, two separate keys of one
    // row. All rows share one key text, one key time and an assignment at midnight, which the list
    // test relies on.
    rows.Row(user, person, std::string("Olga"), std::string(), std::string(last), 77, std::string("Broker"), keyNumber,
             std::string(keyId), 'n', 1024, std::string("2026-02-03T04:05:06"), std::string("KEYTEXT"), 'n',
             std::string("2026-02-04T00:00:00"), std::string());
}

CInfoRsaKey RsaKey(int user, int person, int keyNumber, const std::string& keyId)
{
    // The number is EMPTY_ROW_ID for a key the server has not stored yet. The two marks, secret
    // and disabled, are left at their defaults for the update test to set.
    CInfoRsaKey key(keyNumber);
    key.m_userId = user;
    key.m_personId = person;
    key.m_rsaKeyId = keyId;
    key.m_rsaKey = "KEYTEXT";
    key.m_keyBits = 1024;
    key.m_keyTime = korrin::keycats::TimeOfText("2026-02-03T04:05:06");
    return key;
}
} // namespace

TEST_F(KeyCatalogs, AProductKeyKeepsTheServersRowNumberForItsDelete)
{
    auto& catalog = Make<CCatalogRsaKey>(false);
    ASSERT_TRUE(Show(catalog));
    // Sets the row number that the peer gives to the next insert. The added record carries
    // EMPTY_ROW_ID, and the stored one must take 4711 from the reply.
    refcat_test::NextRowId() = 4711;
    CInfoRsaKey added = RsaKey(7, 70, korrin::EMPTY_ROW_ID, "K-1");
    catalog.DlgOnSave(&added, true);
    std::vector<Sent> sent = Modifies(Exchange(1));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(DataOf(sent[0]).find("KEYROW"), std::string::npos) << "an insert has no key row";
    const CInfoRsaKey* stored = catalog.FindByKeyId("K-1");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_keyId, 4711);

    catalog.GetTable()->SetSelectedObject(stored, 1);
    // Only the start of the question is given, up to the quote before the name, since this key was
    // saved without an owner's name.
    ExpectMessageBox(IDYES, "Attention!", "Do You really want remove MIVO key of user \"");
    catalog.OnRowDelete();
    sent = Modifies(Exchange(1));
    ASSERT_EQ(sent.size(), 1u);
    // The delete names the row by number alone. Without the number kept from the insert reply
    // there would be nothing to delete by.
    EXPECT_EQ(DataOf(sent[0]), "DeleteFromTable {TABLENAME:\"RSA_KEY\"},{KEYROW:{{KEY_ID:4711}}}");
    EXPECT_EQ(catalog.FindByKeyId("K-1"), nullptr);
}

TEST_F(KeyCatalogs, AProductKeyUpdateHoldsEightPairsThenItsKeyRow)
{
    struct Case
    {
        const char* secret;
        const char* sent;
    };
    // Only the lower-case \"y\" is sent as y. A capital Y, an empty mark or an unknown letter is
    // sent as n, so a mark that cannot be read never switches anything on.
    const Case cases[] = {{"y", "y"}, {"n", "n"}, {"Y", "n"}, {"", "n"}, {"x", "n"}};
    auto& catalog = Make<CCatalogRsaKey>(false);
    for (const Case& c : cases)
    {
        CInfoRsaKey key = RsaKey(7, 70, 31, "K-2");
        key.m_keySecret = c.secret;
        // Both marks get the same input, so one expected text serves for KEY_SECRET and
        // KEY_DISABLED.
        key.m_keyDisabled = c.secret;
        // The catalog was not loaded and does not hold key 31 at first; the update is built from
        // the record passed in.
        catalog.DlgOnSave(&key, false);
        const std::vector<Sent> sent = Modifies(Exchange(1));
        ASSERT_EQ(sent.size(), 1u);
        const std::string mark = std::string("\"") + c.sent + "\"";
        EXPECT_EQ(DataOf(sent[0]), "UpdateTable {TABLENAME:\"RSA_KEY\"},{NEWROW:{{USER_ID:7},{PERSON_ID:70},"
                                   "{RSA_KEY_ID:\"K-2\"},{KEY_SECRET:" +
                                       mark +
                                       "},{KEY_BITS:1024},{KEY_TIME:\"2026-02-03T04:05:06\"},"
                                       "{RSA_KEY:\"KEYTEXT\"},{KEY_DISABLED:" +
                                       mark + "}}},{KEYROW:{{KEY_ID:31}}}")
            << c.secret;
    }
}

TEST_F(KeyCatalogs, ProductKeysListByIdentifierTextWithTheirCells)
{
    Rows rows;
    AddRsaKey(rows, 7, 70, "Sidorova", 31, "K-2");
    AddRsaKey(rows, -1, 71, "Nobody", 32, "K-1");
    AddRsaKey(rows, 8, 72, "Twice", 33, "K-1");
    auto& catalog = Loaded<CCatalogRsaKey>("RSA_KEY", rows);
    ASSERT_TRUE(catalog.GetTable() != nullptr);
    // Three rows came and two stay: 33 repeats the identifier K-1 of row 32, which arrived
    // earlier, and is dropped.
    ASSERT_EQ(catalog.GetRecords().size(), 2u) << "an identifier text already held keeps its first key";
    const CInfoRsaKey* orphan = catalog.FindByKeyId("K-1");
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->m_personId, 71);
    // This row came with user -1, which must appear as an empty cell and not as a number.
    EXPECT_EQ(Cell(catalog, orphan, 1), "") << "a person without an active user shows no user";
    EXPECT_EQ(Cell(catalog, orphan, 5), "K-1");
    EXPECT_EQ(Cell(catalog, orphan, 7), "04:05:06");
    EXPECT_EQ(Cell(catalog, orphan, 10), "") << "an assignment at midnight shows no time";
    EXPECT_NE(Cell(catalog, orphan, 9), "");
    EXPECT_EQ(Cell(catalog, catalog.FindByKeyId("K-2"), 1), "7");
    // Both kept keys have this key text. The search goes in the order of the identifiers, so it
    // answers K-1 although K-2 arrived first.
    EXPECT_EQ(catalog.FindByKeyText("KEYTEXT"), catalog.FindByKeyId("K-1"));
    // The whole text has to match; a beginning of it finds nothing.
    EXPECT_EQ(catalog.FindByKeyText("KEYTEX"), nullptr);
    // A key taken from a file is refused when its identifier is on the
    // server: the panel asks by identifier, not by key text.
    const auto& products = static_cast<const korrin::keys::IRsaKeyCatalog&>(catalog);
    EXPECT_TRUE(products.HasRsaKeyId("K-1"));
    EXPECT_TRUE(products.HasRsaKeyId("K-2"));
    EXPECT_FALSE(products.HasRsaKeyId("KEYTEXT")) << "a key text is no identifier";
    EXPECT_FALSE(products.HasRsaKeyId("K-3"));
    // The card's lookups take them by key number.
    const korrin::RsaKeysMap byNumber = catalog.GetKeys();
    EXPECT_EQ(byNumber.count(31) + byNumber.count(32), 2u);
    // The target starts with one foreign entry. Two entries afterwards, not three, show that
    // CopyKeys replaces the contents and does not add to them.
    CCatalogRsaKey::Keys copy{{"old", CInfoRsaKey()}};
    catalog.CopyKeys(&copy);
    EXPECT_EQ(copy.size(), 2u);
    // Person -1 stands for no person, and no filter is made for it.
    EXPECT_EQ(CCatalogRsaKey::MakePersonKeyFilter(-1), nullptr);
    EXPECT_EQ(catalog.GetCatalogTitle(), "MIVO keys");
}

// ---------------------------------------------------------------- Verba keys

namespace
{
struct VerbaRow
{
    int user;
    const char* last;
    const char* keyId;
    char disabled;
};

// The VERBA_KEY rows as the server's reader lays them out.
Rows VerbaRows(std::initializer_list<VerbaRow> keys)
{
    // Every row gets the same first name, so the full names checked below differ only in the last
    // name, as in \"First Petr\".
    Rows rows;
    for (const VerbaRow& key : keys)
        rows.Row(key.user, std::string("Petr"), std::string(), std::string(key.last), 77, std::string("Broker"),
                 std::string(key.keyId), key.disabled);
    return rows;
}
} // namespace

TEST_F(KeyCatalogs, VerbaKeysAreKeyedByUserAndKeyIdentifier)
{
    // User 1 with \"23\" and user 12 with \"3\" would both read 123 if the two parts were simply
    // joined, so they show that the parts are compared separately. The third row repeats the first
    // key and is dropped together with its 'y' mark.
    auto& catalog = Loaded<CCatalogVerbaKey>(
        "VERBA_KEY", VerbaRows({{1, "First", "23", 'n'}, {12, "Twelfth", "3", 'y'}, {1, "Again", "23", 'y'}}));
    ASSERT_TRUE(catalog.GetTable() != nullptr);
    EXPECT_EQ(ShownColumn(catalog, 7), (std::vector<std::string>{"23", "3"}));
    EXPECT_EQ(ShownColumn(catalog, 8), (std::vector<std::string>{"", "Yes"})) << "a key not revoked says nothing";
    ASSERT_NE(catalog.FindByKeyText(1, "23"), nullptr);
    EXPECT_EQ(Cell(catalog, catalog.FindByKeyText(1, "23"), 2), "First Petr");

    // Revoking user 1's key sends both keys before the one mark, and changes
    // only that record.
    CInfoVerbaKey revoked(*catalog.FindByKeyText(1, "23"));
    // The change is made on a copy, as the edit window would hand it in; the catalog's own record
    // takes the mark with the reply.
    revoked.m_disabled = "y";
    catalog.DlgOnSave(&revoked, false);
    const std::vector<Sent> sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    // Here KEYROW stands before NEWROW, the reverse of the certificate and product key updates,
    // and the new row holds nothing but the mark.
    EXPECT_EQ(DataOf(sent[0]), "UpdateTable {TABLENAME:\"VERBA_KEY\"},{KEYROW:{{USER_ID:1},{VERBA_KEY_ID:\"23\"}}},"
                               "{NEWROW:{{DISABLED:\"y\"}}}");
    EXPECT_EQ(catalog.FindByKeyText(1, "23")->m_disabled, "y");
    // The other key's owner is still complete, so the update did not touch the neighbouring
    // record.
    EXPECT_EQ(catalog.FindByKeyText(12, "3")->m_owner.GetFullName(), "Twelfth Petr");

    // Deleting user 12's key names both keys.
    catalog.GetTable()->SetSelectedObject(catalog.FindByKeyText(12, "3"), 1);
    ExpectMessageBox(IDYES, "Attention!", "\"Twelfth Petr\"");
    catalog.OnRowDelete();
    const std::vector<Sent> deleted = Exchange(1);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(DataOf(deleted[0]),
              "DeleteFromTable {TABLENAME:\"VERBA_KEY\"},{KEYROW:{{USER_ID:12},{VERBA_KEY_ID:\"3\"}}}");
    EXPECT_EQ(catalog.FindByKeyText(12, "3"), nullptr);
    EXPECT_NE(catalog.FindByKeyText(1, "23"), nullptr);
}

TEST_F(KeyCatalogs, AVerbaReloadKeepsTheSelectedRowsPosition)
{
    auto& catalog =
        Loaded<CCatalogVerbaKey>("VERBA_KEY", VerbaRows({{1, "A", "k1", 'n'}, {2, "B", "k2", 'n'}, {3, "C", "k3", 'n'}}));
    ASSERT_TRUE(catalog.GetTable() != nullptr);
    const int fixed = GetNFixedRows(catalog.GetTable()->GetListWnd());
    // The fixed rows are the heading and come first, so fixed + 1 is the second record, k2. A
    // middle row is chosen because a selection that fell back to the first or the last row would
    // then be noticed.
    catalog.GetTable()->SetSelectedRow(fixed + 1, 1);
    ASSERT_EQ(catalog.GetTable()->GetSelectedRow(), fixed + 1);
    catalog.QueryCatalog(true);
    EXPECT_EQ(catalog.GetTable()->GetSelectedRow(), fixed + 1) << "the reload selects the same position";
    // A plain refill keeps the selection.
    catalog.Fill();
    EXPECT_EQ(catalog.GetTable()->GetSelectedRow(), fixed + 1);
    EXPECT_EQ(catalog.GetCatalogTitle(), "VerbaOW Keys");
}

// ------------------------------------------------------------ menu commands

namespace
{
// These tests run a plug-in of their own without a connection, so they need the window model but
// not the peer.
class KeyCatalogCommands : public korrin_test::KorrinModelTest
{
};
} // namespace

TEST_F(KeyCatalogCommands, EachKeyCommandMakesItsCatalog)
{
    korrin_test::TestMivo plugin;
    plugin.StartOffline();
    struct Case
    {
        int command;
        int type;
        int provider; // 0: no certificate provider
    };
    // All certificate commands share catalog type 20 and differ only in the provider. The order is
    // not regular: 40031 makes provider 2 and 40032 provider 1.
    const Case cases[] = {{40017, 18, 0}, {40018, 19, 0}, {40020, 21, 0}, {40031, 20, 2}, {40032, 20, 1},
                          {40033, 20, 3}, {40034, 20, 4}, {40035, 20, 5}, {40037, 20, 7}, {40205, 20, 9}};
    for (const Case& c : cases)
    {
        const korrin::CatalogCreator creator = korrin::FindCatalogCreator(c.command);
        ASSERT_NE(creator, nullptr) << c.command;
        std::unique_ptr<CCatalog> made(creator(plugin, c.command));
        ASSERT_NE(made, nullptr) << c.command;
        EXPECT_EQ(made->GetCatalogReqInfo()->GetCatalogType(), c.type) << c.command;
        if (c.provider != 0)
        {
            auto* keys = dynamic_cast<CCatalogCryptoKeys*>(made.get());
            ASSERT_NE(keys, nullptr) << c.command;
            EXPECT_EQ(keys->GetProviderType(), c.provider) << c.command;
            // The plug-in maps the command to the catalog's own area.
            EXPECT_EQ(korrin::MakeCommandToPermMap().Rows().at(c.command), keys->GetCatalogPermId()) << c.command;
        }
        // The catalog is taken out of the plug-in before the unique_ptr deletes it at the end of
        // the round, so the plug-in is not left with a pointer to a deleted object.
        plugin.RemoveCatalog(made.get());
    }
}

// The Verba keys' column title is one text in each language: a second row of
// the same text id, with other Russian words, once took its place.
TEST(KeyCatalogTexts, TheVerbaKeyColumnTitleIsTheOneTextOfItsId)
{
    struct Case
    {
        LCID locale;
        const char16_t* title;
    };
    for (const Case& c : {Case{MAKELCID(1033, SORT_DEFAULT), u"Key Verba identifier"},
                          Case{MAKELCID(1049, SORT_DEFAULT), u"Идентификатор Верба ключа"}})
    {
        // LoadStringW chooses the language by the thread's locale, so it has to be set before each
        // load.
        SetThreadLocale(c.locale);
        char16_t title[64] = {};
        // The result is the number of characters copied, and 0 means that the language has no such
        // text.
        ASSERT_GT(LoadStringW(nullptr, 2035, title, 64), 0);
        EXPECT_TRUE(std::u16string(title) == c.title) << "the text of " << c.locale;
    }
    // The locale belongs to the thread and outlives the test, so it is put on 1049 for the tests
    // that run after this one.
    SetThreadLocale(MAKELCID(1049, SORT_DEFAULT));
}
