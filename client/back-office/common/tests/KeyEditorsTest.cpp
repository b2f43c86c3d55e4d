// The key sets of the user key editors and the default flags a new key takes:
// map keys and their byte order, when a set counts as unchanged, and what is
// stored in the user's profile at OK.
#include "tests/KorrinTestSupport.h"

#include "common/keys/UserKeySets.h"

#include <afxwin.h>

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace korrin::keys;

// User and hash are enough here, since the map key of a certificate is the user number followed by
// the hash: 600 and "ABCD" give "600ABCD".
CInfoCryptoKey Certificate(int user, const std::string& hash)
{
    CInfoCryptoKey key(user);
    key.m_hashSum = hash;
    return key;
}

TEST(KeySets, MapKeysJoinUserAndIdentity)
{
    EXPECT_EQ(MapKeyOf(Certificate(600, "ABCD")), "600ABCD");
    CInfoVerbaKey verba(12);
    verba.m_verbaKeyId = "K1";
    EXPECT_EQ(MapKeyOf(verba), "12K1");
    // An RSA key's map key is its identifier alone, with no user number in front.
    CInfoRsaKey rsa;
    rsa.m_rsaKeyId = "abc";
    EXPECT_EQ(MapKeyOf(rsa), "abc");
}

TEST(KeySets, KeysAreOrderedByteByByte)
{
    CInfoRsaKey a, b, c;
    // The escape ends before "k", which is not a hexadecimal digit, so the first byte is 0xD1.
    // Compared as unsigned bytes the order is 0x5A, 0x61, 0xD1; a signed comparison would put 0xD1
    // first.
    a.m_rsaKeyId = "\xD1key"; // a Cyrillic letter sorts after every Latin one
    b.m_rsaKeyId = "Zkey";
    c.m_rsaKeyId = "akey";
    UserRsaKeys keys({});
    for (const CInfoRsaKey* key : {&a, &b, &c})
        ASSERT_TRUE(keys.Insert(*key));
    std::vector<std::string> order;
    for (const auto& [key, record] : keys.Edited())
        order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"Zkey", "akey", "\xD1key"}));
}

TEST(KeySets, AddThenDeleteLeavesTheSetUnchanged)
{
    // The starting map is the state that IsUnchanged() compares with. Its map key has to match
    // what MapKeyOf() gives for the record, here "600A".
    UserCryptoKeys keys({{"600A", Certificate(600, "A")}});
    EXPECT_TRUE(keys.IsUnchanged());

    const CInfoCryptoKey added = Certificate(600, "B");
    ASSERT_TRUE(keys.Insert(added));
    EXPECT_FALSE(keys.IsUnchanged());
    // The same map key again is dropped, the first entry kept.
    CInfoCryptoKey again = added;
    again.m_sign = "y";
    EXPECT_FALSE(keys.Insert(again));
    EXPECT_EQ(keys.Find("600B")->m_sign, "n");

    // The entry is found by its record, not by its map key. Once it is gone the set equals its
    // starting state again, so adding and deleting leave no trace of a change.
    ASSERT_TRUE(keys.EraseFirstEqual(added));
    EXPECT_TRUE(keys.IsUnchanged());
}

TEST(KeySets, AChangedFlagOrAMovedKeyIsAChange)
{
    UserCryptoKeys flags({{"600A", Certificate(600, "A")}});
    // Find() gives a pointer into the edited set, so writing through it changes the set without
    // any further call.
    flags.Find("600A")->m_disabled = "y";
    EXPECT_FALSE(flags.IsUnchanged());

    // Same records, another map key.
    UserCryptoKeys moved({{"600A", Certificate(600, "A")}});
    // Edited() gives the map itself for writing. The same record is put back under "x", which
    // shows that the comparison covers map keys as well as records.
    moved.Edited().clear();
    moved.Edited().emplace("x", Certificate(600, "A"));
    EXPECT_FALSE(moved.IsUnchanged());
}

class KeyDefaults : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        m_app = new CWinApp("KorrinKeyDefaults");
        m_app->SetCurrentHandles();
        // CWinApp owns its profile name as heap memory and releases it with free(). The old name
        // is therefore freed before it is replaced, and the new one is made with strdup; a pointer
        // into m_profile would be freed twice.
        std::free(const_cast<char*>(m_app->m_pszProfileName));
        m_profile = win32ui::testing::TestFolder() + "/profile.ini";
        m_app->m_pszProfileName = strdup(m_profile.c_str());
    }
    void TearDown() override
    {
        // The application object goes before the base fixture is torn down, the reverse of
        // SetUp().
        delete m_app;
        KorrinModelTest::TearDown();
    }
    // Reads the raw bytes of the profile, so the 0xD1 byte in the section name can be searched for
    // without any conversion. A file that does not exist gives an empty string.
    std::string Profile() const
    {
        std::ifstream in(m_profile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CWinApp* m_app = nullptr;
    std::string m_profile;
};

TEST_F(KeyDefaults, StoredFlagsAreAppliedEncryptFirst)
{
    struct Case
    {
        const char* stored;
        const char* encrypt;
        const char* sign;
    };
    // The first character is the encryption flag and the second the signing flag: "ny" gives
    // cipher "n" and sign "y". A third character is ignored. With fewer than two characters
    // nothing is taken over, so "n" gives "y" for both flags.
    const Case cases[] = {{"ny", "n", "y"}, {"yn", "y", "n"}, {"nyz", "n", "y"}, {"n", "y", "y"}, {"", "y", "y"}};
    for (const Case& c : cases)
    {
        CInfoCryptoKey key;
        ApplyDefaultFlags(key, c.stored);
        EXPECT_EQ(key.m_cipher, c.encrypt) << c.stored;
        EXPECT_EQ(key.m_sign, c.sign) << c.stored;
    }
}

TEST_F(KeyDefaults, FlagsAreStoredUnderTheCyrillicSectionPerProvider)
{
    EXPECT_EQ(ReadDefaultFlags("cryptopro"), "");
    CInfoCryptoKey key;
    key.m_cipher = "n";
    key.m_sign = "y";
    ASSERT_TRUE(WriteDefaultFlags("cryptopro", key));
    // The flags come back in the order ApplyDefaultFlags() expects, encryption before signing. The
    // other provider still reads as empty, so each provider has its own entry.
    EXPECT_EQ(ReadDefaultFlags("cryptopro"), "ny");
    EXPECT_EQ(ReadDefaultFlags("openssl"), "");
    EXPECT_NE(Profile().find("[\xD1ryptoKeyDefaultSettings]"), std::string::npos) << Profile();
}

TEST_F(KeyDefaults, AtOkOnlyTheLastAddedKeyStillThereGivesFlags)
{
    UserCryptoKeys keys({});
    CInfoCryptoKey key = Certificate(600, "A");
    ApplyDefaultFlags(key, "ny");
    ASSERT_TRUE(keys.Insert(key));
    // The last added key is remembered by map key and not by pointer, so it can still be looked up
    // after the key has been deleted.
    const std::optional<std::string> lastAdded = MapKeyOf(key);

    // The administrator turned encryption on before OK: that is stored.
    keys.Find(*lastAdded)->m_cipher = "y";
    // The key began as "ny". Turning encryption on changes the first character, and the result is
    // "yy".
    EXPECT_EQ(DefaultFlagsAtOk(keys, lastAdded), std::optional<std::string>("yy"));

    // Deleted again before OK: nothing is stored.
    ASSERT_TRUE(keys.EraseKey(*lastAdded));
    EXPECT_EQ(DefaultFlagsAtOk(keys, lastAdded), std::nullopt);
    // A file of several certificates remembers no key.
    EXPECT_EQ(DefaultFlagsAtOk(keys, std::nullopt), std::nullopt);
}
} // namespace

namespace
{
// The names are fixed-size character arrays, so snprintf is given their size and cuts a longer
// name instead of writing past the end.
Mivo::CInfoUser Owner()
{
    Mivo::CInfoUser user(600);
    std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "Ivanov");
    user.Person.OrgCode = 7;
    std::snprintf(user.Person.OrgName, sizeof user.Person.OrgName, "Alpha Broker");
    return user;
}

// Leaves user, organisation and hash unset, as AddCertificates() has to fill them in. Subject and
// issuer are the same for each certificate, so in a file of two the number is what tells them
// apart.
CInfoCryptoKey FileCertificate(const char* number, const char* email, DWORD expiration)
{
    CInfoCryptoKey key;
    key.m_number = number;
    key.m_issuer = "CN=Test CA";
    key.m_subject = "CN=Ivanov";
    key.m_email = email;
    key.m_endDate.dwLowDateTime = expiration;
    return key;
}

class KeyEditorsAdd : public korrin_test::KorrinModelTest
{
protected:
    std::vector<std::string> asked;
    // Refusal is the starting answer, so in a test that expects no question an unexpected one
    // would keep the certificate out.
    bool answer = false;
    std::function<bool(const std::string&)> Ask()
    {
        // The function captures the fixture, so it reads the answer at the moment of the question
        // and must not outlive the test. Each text is kept in asked for later checks.
        return [this](const std::string& text)
        {
            asked.push_back(text);
            return answer;
        };
    }
};

TEST_F(KeyEditorsAdd, ATwoCertificateFileAddsBothWithoutDefaults)
{
    UserCryptoKeys keys({});
    const auto added =
        AddCertificates(keys, Owner(), "ivan@example.org", CRYPTO_TYPE_OPENSSL,
                        {FileCertificate("01", "", 5), FileCertificate("02", "", 9)}, "two.pem", Ask(), "yy");
    ASSERT_EQ(added.inserted.size(), 2u);
    // With two certificates there is no last added key, so the "yy" passed in is not applied and
    // nothing would be stored as a default at OK.
    EXPECT_EQ(added.lastAdded, std::nullopt);
    // The expirations are 5 and then 9, and the result holds 9.
    EXPECT_EQ(added.lastExpiration.dwLowDateTime, 9u);
    EXPECT_FALSE(keys.IsUnchanged());
    for (const auto& mapKey : added.inserted)
    {
        const CInfoCryptoKey* key = keys.Find(mapKey);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->m_userId, 600);
        EXPECT_EQ(key->m_orgName, "Alpha Broker");
        EXPECT_EQ(key->m_cryptoType, CRYPTO_TYPE_OPENSSL);
        // A file of several certificates keeps the flags as read.
        EXPECT_EQ(key->m_sign, "n");
        EXPECT_EQ(key->m_cipher, "n");
        EXPECT_EQ(mapKey, "600" + key->m_hashSum);
    }
    // The same file again adds nothing: each map key is there already.
    const auto again =
        AddCertificates(keys, Owner(), "", CRYPTO_TYPE_OPENSSL,
                        {FileCertificate("01", "", 5), FileCertificate("02", "", 9)}, "two.pem", Ask(), "yy");
    // The second call recomputes the same hashes and so the same map keys, and the set refuses
    // them. An empty user e-mail raises no question here.
    EXPECT_TRUE(again.inserted.empty());
    EXPECT_EQ(keys.Edited().size(), 2u);
}

TEST_F(KeyEditorsAdd, AOneCertificateFileTakesTheStoredDefaults)
{
    UserCryptoKeys keys({});
    const auto added =
        AddCertificates(keys, Owner(), "", CRYPTO_TYPE_OPENSSL, {FileCertificate("01", "", 5)}, "one.pem", Ask(), "ny");
    ASSERT_TRUE(added.lastAdded.has_value());
    const CInfoCryptoKey* key = keys.Find(*added.lastAdded);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->m_cipher, "n");
    EXPECT_EQ(key->m_sign, "y");
    // The flags survive the round trip: "ny" is applied to the key and read back from it as "ny".
    EXPECT_EQ(DefaultFlagsAtOk(keys, added.lastAdded), std::optional<std::string>("ny"));
}

TEST_F(KeyEditorsAdd, OnlyAnotherEmailIsAskedFor)
{
    struct Case
    {
        const char* certificateEmail;
        bool answer;
        std::size_t questions;
        std::size_t inserted;
    };
    // Addresses are compared without regard to case, so "IVAN" matches "ivan" and no question is
    // put. Another address asks once, and the answer decides whether the certificate goes in. A
    // certificate without an address is added unasked.
    const Case cases[] = {{"IVAN@example.org", false, 0, 1},
                          {"petr@example.org", false, 1, 0},
                          {"petr@example.org", true, 1, 1},
                          {"", false, 0, 1}};
    for (const Case& c : cases)
    {
        asked.clear();
        answer = c.answer;
        // A new set for each case keeps a certificate added earlier from affecting the count of
        // inserted keys.
        UserCryptoKeys keys({});
        const auto added = AddCertificates(keys, Owner(), "ivan@example.org", CRYPTO_TYPE_OPENSSL,
                                           {FileCertificate("01", c.certificateEmail, 5)}, "one.pem", Ask(), "");
        EXPECT_EQ(asked.size(), c.questions) << c.certificateEmail;
        EXPECT_EQ(added.inserted.size(), c.inserted) << c.certificateEmail;
        if (!asked.empty())
        {
            EXPECT_EQ(asked[0], "Certificate in file \"one.pem\" contain e-mail \"petr@example.org\" \n, that "
                                "different user's e-mail \"ivan@example.org\".\nAre you sure to adding this "
                                "certificate?");
        }
    }
}

TEST(KeyEditorsVerba, AKeyFromAFileBelongsToTheUser)
{
    const CInfoVerbaKey key = MakeVerbaKey(Owner(), "K1");
    EXPECT_EQ(key.m_userId, 600);
    EXPECT_EQ(key.m_orgCode, 7);
    EXPECT_EQ(key.m_verbaKeyId, "K1");
    EXPECT_EQ(key.m_disabled, "n");
    EXPECT_EQ(MapKeyOf(key), "600K1");
}

TEST(KeyEditorsRsa, AnEditedIdentifierMovesTheKeyAndNeverDropsIt)
{
    CInfoRsaKey a, b;
    a.m_rsaKeyId = "a";
    b.m_rsaKeyId = "b";
    UserRsaKeys keys({{"a", a}, {"b", b}});

    CInfoRsaKey revoked = a;
    revoked.m_keyDisabled = "y";
    // The identifier is unchanged, so the record is replaced under the same map key.
    EXPECT_TRUE(ReplaceRsaKey(keys, "a", revoked));
    EXPECT_EQ(keys.Find("a")->m_keyDisabled, "y");

    // This copy starts from the original record, while the set now holds the revoked one. The
    // replacement still works because the old entry is named by its map key "a" and not by its
    // contents.
    CInfoRsaKey moved = a;
    moved.m_rsaKeyId = "c";
    EXPECT_TRUE(ReplaceRsaKey(keys, "a", moved));
    EXPECT_EQ(keys.Find("a"), nullptr);
    ASSERT_NE(keys.Find("c"), nullptr);
    EXPECT_EQ(keys.Edited().rbegin()->first, "c");

    // Onto another key's identifier: the edited key stays where it was.
    CInfoRsaKey clash = *keys.Find("c");
    // The clash is a copy, so the stored record keeps its identifier "c". Since "b" is taken, the
    // call returns false before anything is lost, and both "b" and "c" remain.
    clash.m_rsaKeyId = "b";
    EXPECT_FALSE(ReplaceRsaKey(keys, "c", clash));
    EXPECT_NE(keys.Find("c"), nullptr);
    EXPECT_EQ(keys.Edited().size(), 2u);
}
} // namespace
