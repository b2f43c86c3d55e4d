// The user card's keys and login: the rows the server's key readers send
// become records, the row-by-row comparison picks the function of each
// change, and the alerts carry the layouts the server's writers read.
#include "users/CardKeySaving.h"
#include "users/HashPassword.h"
#include "tests/RefCatTestSupport.h"

#include "velcore/requests/RequestInfo.h"

#include "Times.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korrin::card;

namespace
{
// Checks how the card's keys and login are read, compared and turned into alerts. Alerts are
// compared as text made of the function name and its parameters, so the expected strings fix the
// order of the columns as well as their values. On the reading side, a written alert's bytes are
// wrapped in a new CAlert before the key readers take them. The saving tests change the working
// maps of a CCardKeys and let a Recorder stand in for the sender, which keeps each hand-over in
// order. Loading has to come before the edits, since a change is what differs from the loaded
// keys.
std::string Params(const CAlert& built)
{
    return refcat_test::FunctionAndParams(built);
}

FILETIME Time(const char* text)
{
    FILETIME time{};
    DataBaseTime2FileTime(text, &time);
    return time;
}

// The cipher, sign and disabled flags keep the record's own defaults, which the layout test
// expects to be "n".
CInfoCryptoKey CryptoKey(int user, const char* hash, int type, const char* number = "N1")
{
    CInfoCryptoKey key;
    key.m_userId = user;
    key.m_hashSum = hash;
    key.m_cryptoType = type;
    key.m_number = number;
    key.m_issuer = "CA";
    key.m_subject = "CN=Petrov";
    key.m_beginDate = Time("2026-01-02T03:04:05");
    key.m_endDate = Time("2027-01-02T03:04:05");
    return key;
}

CInfoVerbaKey VerbaKey(int user, const char* id, const char* disabled = "n")
{
    CInfoVerbaKey key;
    key.m_userId = user;
    key.m_verbaKeyId = id;
    key.m_disabled = disabled;
    return key;
}

// One CRYPTO_KEY row as the server's reader writes it.
CAlert CryptoRow(int user, const std::string& subject, const char* hash, const char* type)
{
    CAlert row;
    // The reader takes these fields by position, so their order and types must match it. Only the
    // cipher flag is 'y' among the three flags, which makes a read shifted by one field show up.
    row << user << std::string("Ivan") << std::string("S") << std::string("Petrov") << subject << std::string("N1")
        << std::string("CA") << std::string(hash) << 'n' << std::string(type) << 'y' << 'n' << 7
        << std::string("Broker") << std::string("2026-01-02T03:04:05") << std::string("2027-01-02T03:04:05")
        << std::string("2026-01-03T00:00:00") << std::string();
    return row;
}

// The requests and alerts a saving handed over, as text.
struct Recorder
{
    std::vector<std::string> sent;
    std::vector<int> types;
    // The answer given to each hand-over; false plays a refusal, and the alert is recorded either
    // way.
    bool accept = true;
    KeySender Sender()
    {
        // The lambda holds a pointer to this Recorder, so the Recorder must outlive the sender
        // made from it.
        return [this](IRequestInfo& request, const CAlert& alert)
        {
            types.push_back(request.GetCatalogType());
            sent.push_back(Params(alert));
            return accept;
        };
    }
};

TEST(CardKeys, CryptoKeyAlertLayouts)
{
    const CInfoCryptoKey key = CryptoKey(7, "ab", 9);
    // The columns that insert and update have in common. The insert puts user, hash and provider
    // in front of them, while the update names user and hash in its KEYROW.
    const std::string row =
        "{CERTIFICATE_NUMBER:\"N1\"},{CERTIFICATE_ISSUER:\"CA\"},{CERTIFICATE_SUBJECT:\"CN=Petrov\"},"
        "{CIPHER:\"n\"},{SIGN:\"n\"},{DISABLED:\"n\"},{HASH_SUM:\"ab\"},"
        "{BEGIN_DATE:\"2026-01-02T03:04:05\"},{END_DATE:\"2027-01-02T03:04:05\"}";
    // The insert names the card's user, the hash and the provider first.
    EXPECT_EQ(Params(CryptoKeyAlert("MIVO", 1, key, "InsertIntoTable", 42)),
              "InsertIntoTable {TABLENAME:\"CRYPTO_KEY\"},{NEWROW:{{USER_ID:42},{HASH_SUM:\"ab\"},"
              "{CRYPTO_TYPE:\"openssl\"}," +
                  row + "}}");
    // The record belongs to user 7 and the card to user 42. Update and delete look the row up
    // under the record's own user, whereas the insert writes the card's.
    EXPECT_EQ(Params(CryptoKeyAlert("MIVO", 1, key, "UpdateTable", 42)),
              "UpdateTable {TABLENAME:\"CRYPTO_KEY\"},{KEYROW:{{USER_ID:7},{HASH_SUM:\"ab\"}}},{NEWROW:{" + row + "}}");
    EXPECT_EQ(Params(CryptoKeyAlert("MIVO", 1, key, "DeleteFromTable", 42)),
              "DeleteFromTable {TABLENAME:\"CRYPTO_KEY\"},{KEYROW:{{USER_ID:7},{HASH_SUM:\"ab\"}}}");
}

TEST(CardKeys, KaSubjectTravelsAsHexAndReadsBack)
{
    CInfoCryptoKey ka = CryptoKey(7, "ab", KA_KEY_PROVIDER);
    ka.m_subject = "AB";
    // Each character becomes two hex digits: 'A' is 0x41 and 'B' is 0x42, giving "4142".
    EXPECT_EQ(SubjectForTable(ka), "4142");
    struct Case
    {
        const char* stored;
        // "414" has an odd length and "41ZZ" holds characters that are not hex digits. Both must
        // come back exactly as stored, not half decoded.
        const char* read;
    } cases[] = {{"4142", "AB"}, {"414", "414"}, {"41ZZ", "41ZZ"}, {"", ""}};
    for (const Case& c : cases)
    {
        CAlert written = CryptoRow(7, c.stored, "ab", "KA");
        CAlert row(written.get_data(), written.get_size());
        EXPECT_EQ(CryptoKeyFromRow(row).m_subject, c.read) << c.stored;
    }
    // Other providers keep their subject as it is.
    CAlert written = CryptoRow(7, "4142", "ab", "cryptopro");
    CAlert row(written.get_data(), written.get_size());
    const CInfoCryptoKey read = CryptoKeyFromRow(row);
    EXPECT_EQ(read.m_subject, "4142");
    // The provider travels as a name and is kept as a number: "cryptopro" reads as 2, just as 9 is
    // written as "openssl".
    EXPECT_EQ(read.m_cryptoType, 2);
    EXPECT_EQ(read.m_cipher, "y");
    EXPECT_EQ(read.m_orgCode, 7);
    EXPECT_EQ(FileTime2DataBaseTime(read.m_endDate), "2027-01-02T03:04:05");
}

TEST(CardKeys, VerbaAlertLayoutsAndTheUserKeyPair)
{
    const CInfoVerbaKey key = VerbaKey(42, "V1", "y");
    EXPECT_EQ(Params(VerbaKeyAlert("MIVO", 1, key, "InsertIntoTable", 42)),
              "InsertIntoTable {TABLENAME:\"VERBA_KEY\"},{NEWROW:{{USER_ID:42},{VERBA_KEY_ID:\"V1\"},"
              "{DISABLED:\"y\"}}}");
    // DISABLED is the only column an update can change, because the user and the key id make up
    // the KEYROW.
    EXPECT_EQ(Params(VerbaKeyAlert("MIVO", 1, key, "UpdateTable", 42)),
              "UpdateTable {TABLENAME:\"VERBA_KEY\"},{KEYROW:{{USER_ID:42},{VERBA_KEY_ID:\"V1\"}}},"
              "{NEWROW:{{DISABLED:\"y\"}}}");
    EXPECT_EQ(Params(VerbaKeyAlert("MIVO", 1, key, "DeleteFromTable", 42)),
              "DeleteFromTable {TABLENAME:\"VERBA_KEY\"},{KEYROW:{{USER_ID:42},{VERBA_KEY_ID:\"V1\"}}}");
    // (1, "23") and (12, "3") are two keys, whose text would be the same.
    EXPECT_NE(VerbaKeyMapKey(VerbaKey(1, "23")), VerbaKeyMapKey(VerbaKey(12, "3")));
    // Both keys have provider 2, so only the boundary between user and hash can tell them apart.
    EXPECT_NE(CryptoKeyMapKey(CryptoKey(1, "23", 2)), CryptoKeyMapKey(CryptoKey(12, "3", 2)));
}

TEST(CardKeys, LoginAlertFollowsTheLogin)
{
    char digest[korrin::HASHED_PASSWORD_SIZE] = {};
    ASSERT_TRUE(korrin::HashPassword("Passw0rd", digest, sizeof digest));
    // The digest is pinned as a literal because the insert below is compared with whatever
    // HashPassword returned, and that comparison alone would not notice a changed hash.
    ASSERT_STREQ(digest, "E8FDA6049CEAD574D7D26515D1F9A8357B430767CAF2EA24D68B86BB9FCD6468");

    // One login object goes through all three alerts, so their order matters: the insert leaves
    // user 42 in the record, the next call then gives an update, and the emptied name gives a
    // delete.
    CInfoRsaSecurName login;
    login.m_kind = MODULE_KIND_WEB;
    login.m_rsaUserName = "jdoe";
    login.m_password = "Passw0rd";
    login.m_validityTerm = 365;
    std::string function;
    EXPECT_EQ(Params(RsaSecurNameAlert("MIVO", 1, login, 42, function)),
              "InsertIntoTable {TABLENAME:\"RSA_SECUR_NAME\"},{NEWROW:{{USER_ID:42},{KIND:1},"
              "{RSA_USER_NAME:\"jdoe\"},{PASSWORD:\"" +
                  std::string(digest) + "\"},{VALIDITY_TERM:365},{FLAGS:0}}}");
    EXPECT_EQ(login.m_userId, 42);
    // Stored now: a change without a typed password sends an empty one.
    login.m_password.clear();
    login.m_flags = 1;
    // NEWROW comes before KEYROW here, the reverse of the order in the crypto and Verba key
    // updates.
    EXPECT_EQ(Params(RsaSecurNameAlert("MIVO", 1, login, 42, function)),
              "UpdateTable {TABLENAME:\"RSA_SECUR_NAME\"},{NEWROW:{{RSA_USER_NAME:\"jdoe\"},{PASSWORD:\"\"},"
              "{VALIDITY_TERM:365},{FLAGS:1}}},{KEYROW:{{USER_ID:42},{KIND:1}}}");
    // A cleared name removes the login: only the table and the key.
    login.m_rsaUserName.clear();
    EXPECT_EQ(Params(RsaSecurNameAlert("MIVO", 1, login, 42, function)),
              "DeleteFromTable {TABLENAME:\"RSA_SECUR_NAME\"},{KEYROW:{{USER_ID:42},{KIND:1}}}");
}

TEST(CardKeys, ProductKeyAlertHoldsEightPairsThenTheKey)
{
    CInfoRsaKey key;
    key.m_userId = 42;
    key.m_personId = 5;
    key.m_keyId = 77;
    key.m_rsaKeyId = "K1";
    // The record holds "x", yet the expected row says KEY_SECRET "n": the value in the record does
    // not reach the alert.
    key.m_keySecret = "x";
    key.m_keyBits = 1024;
    key.m_keyTime = Time("2026-03-05T14:07:00");
    key.m_rsaKey = "AAAA";
    key.m_keyDisabled = "y";
    const std::string row = "{NEWROW:{{USER_ID:42},{PERSON_ID:5},{RSA_KEY_ID:\"K1\"},{KEY_SECRET:\"n\"},"
                            "{KEY_BITS:1024},{KEY_TIME:\"2026-03-05T14:07:00\"},{RSA_KEY:\"AAAA\"},"
                            "{KEY_DISABLED:\"y\"}}}";
    EXPECT_EQ(Params(RsaKeyAlert("MIVO", 1, key, "UpdateTable")),
              "UpdateTable {TABLENAME:\"RSA_KEY\"}," + row + ",{KEYROW:{{KEY_ID:77}}}");
    // The insert carries no KEY_ID although the record has 77. The id appears only in the KEYROW
    // of update and delete.
    EXPECT_EQ(Params(RsaKeyAlert("MIVO", 1, key, "InsertIntoTable")), "InsertIntoTable {TABLENAME:\"RSA_KEY\"}," + row);
    EXPECT_EQ(Params(RsaKeyAlert("MIVO", 1, key, "DeleteFromTable")),
              "DeleteFromTable {TABLENAME:\"RSA_KEY\"},{KEYROW:{{KEY_ID:77}}}");
}

TEST(CardKeys, DiffSendsInsertsAndUpdatesInKeyOrderThenDeletes)
{
    CryptoKeyMap loaded{{"a", CryptoKey(1, "a", 2)}, {"b", CryptoKey(1, "b", 2)}, {"c", CryptoKey(1, "c", 2)}};
    // A copy, so the edits below leave the loaded side as the state to compare with. Key "c" stays
    // equal on both sides and must produce no change.
    CryptoKeyMap working = loaded;
    working.erase("a");
    working["b"].m_disabled = "y";
    working["d"] = CryptoKey(1, "d", 2);
    const auto changes = DiffKeys(working, loaded);
    // Stops the test here on a wrong count, since the lines below index the vector.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].first, "UpdateTable");
    EXPECT_EQ(changes[0].second.m_hashSum, "b");
    EXPECT_EQ(changes[1].first, "InsertIntoTable");
    EXPECT_EQ(changes[1].second.m_hashSum, "d");
    EXPECT_EQ(changes[2].first, "DeleteFromTable");
    EXPECT_EQ(changes[2].second.m_hashSum, "a");
    EXPECT_TRUE(DiffKeys(loaded, loaded).empty());
}

TEST(CardKeys, SavingGoesProviderByProviderThenVerba)
{
    CCardKeys keys;
    CAlert written;
    // The row goes in as one nested field of the outer alert, the form in which the readers take
    // it.
    written << CryptoRow(42, "CN=Petrov", "c1", "cryptopro");
    CAlert rows(written.get_data(), written.get_size());
    keys.ReadCryptoKeys(rows, 1);
    CAlert verbaWritten;
    CAlert verbaRow;
    verbaRow << 42 << std::string("Ivan") << std::string("S") << std::string("Petrov") << 7 << std::string("Broker")
             << std::string("V1") << 'n';
    verbaWritten << verbaRow;
    CAlert verbaRows(verbaWritten.get_data(), verbaWritten.get_size());
    keys.ReadVerbaKeys(verbaRows, 1);
    ASSERT_EQ(keys.CryptoKeys(2).size(), 1u);
    ASSERT_EQ(keys.VerbaKeys().size(), 1u);
    // Reading fills the loaded and the working side alike, so nothing counts as changed until a
    // map is edited.
    EXPECT_FALSE(keys.KeyListsChanged());

    // The CryptoPro key goes, an OpenSSL key comes and the Verba key is
    // revoked: the delete first (provider 2 before 9), then the Verba update.
    keys.CryptoKeys(2).clear();
    const CInfoCryptoKey added = CryptoKey(42, "o1", 9);
    // Filed under CryptoKeyMapKey because the two sides are matched by map key. Provider 9 had no
    // keys before, so this one is an insert.
    keys.CryptoKeys(9)[CryptoKeyMapKey(added)] = added;
    keys.VerbaKeys().begin()->second.m_disabled = "y";
    EXPECT_TRUE(keys.KeyListsChanged());
    Recorder recorder;
    keys.SaveKeyLists("MIVO", 42, nullptr, recorder.Sender());
    ASSERT_EQ(recorder.sent.size(), 3u);
    EXPECT_EQ(recorder.sent[0], "DeleteFromTable {TABLENAME:\"CRYPTO_KEY\"},{KEYROW:{{USER_ID:42},{HASH_SUM:\"c1\"}}}");
    // rfind with position 0 returns 0 only when the text starts with the given string. The columns
    // after the prefix are covered by the layout test.
    EXPECT_EQ(recorder.sent[1].rfind("InsertIntoTable {TABLENAME:\"CRYPTO_KEY\"},{NEWROW:{{USER_ID:42},"
                                     "{HASH_SUM:\"o1\"},{CRYPTO_TYPE:\"openssl\"}",
                                     0),
              0u)
        << recorder.sent[1];
    EXPECT_EQ(recorder.sent[2], "UpdateTable {TABLENAME:\"VERBA_KEY\"},{KEYROW:{{USER_ID:42},{VERBA_KEY_ID:\"V1\"}}},"
                                "{NEWROW:{{DISABLED:\"y\"}}}");
    // Both crypto key requests carry catalog type 20 and the Verba request 18, in the order of the
    // alerts.
    EXPECT_EQ(recorder.types, (std::vector<int>{20, 20, 18}));

    // A refused hand-over does not stop the keys after it; the provider's
    // answer is its last send's.
    recorder = Recorder();
    recorder.accept = false;
    // Saving did not renew the loaded side, so the OpenSSL key still counts as an insert and is
    // sent once more. That single send is refused, which makes the answer 0.
    EXPECT_EQ(keys.DiffCryptoKeys(9, "MIVO", 42, nullptr, recorder.Sender()), 0);
    EXPECT_EQ(recorder.sent.size(), 1u);
}

TEST(CardKeys, ProductKeysTakeTheUsersPersonWhenTheyHaveNone)
{
    CCardKeys keys;
    CInfoRsaKey key;
    key.m_rsaKeyId = "K1";
    key.m_personId = -1;
    // A key id alone does not make the key a stored one: it is missing from the loaded side, so
    // the function is still an insert.
    key.m_keyId = 9;
    keys.RsaKeys()["K1"] = key;
    Mivo::CInfoUser user(42);
    // Replaces the key's -1, which gives {PERSON_ID:5} in the expected row. The user id 42 is
    // likewise taken from this user, as the key was given none.
    user.Person.PersonId = 5;
    std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "%s", "Petrov");
    Recorder recorder;
    keys.SaveRsaKeys("MIVO", user, nullptr, recorder.Sender());
    ASSERT_EQ(recorder.sent.size(), 1u);
    EXPECT_EQ(recorder.sent[0].rfind("InsertIntoTable {TABLENAME:\"RSA_KEY\"},{NEWROW:{{USER_ID:42},{PERSON_ID:5},", 0),
              0u)
        << recorder.sent[0];
    EXPECT_EQ(recorder.types, std::vector<int>{19});
}
} // namespace
