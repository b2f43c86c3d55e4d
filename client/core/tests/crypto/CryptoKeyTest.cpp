/*
 * Pins down the rules of the two records CInfoCryptoKey and CInfoRsaSecurName. The key tests build
 * keys by hand or from the Certificate fixture, then check key words, conversion from a provider's
 * description, and the separate notions of equality, identity and order. The login tests make
 * block times relative to the current clock with UtcInSeconds and check expiry, reset, comparison
 * and assignment. Several members are deliberately left out of the comparisons, so two equal
 * records may still differ in content.
 */
#include "velcore/records/KeyRecords.h"

#include "Times.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <strings.h>

namespace
{

// A certificate description as a provider hands it out; the texts live in
// the fixture.
struct Certificate
{
    std::string serial = "0A1B";
    std::string issuer = "CN=Root";
    std::string subject = "CN=Holder";
    std::string signature = "sha256WithRSAEncryption";
    std::string key = "rsaEncryption";
    _certificate_info_ex ex{};

    // The description holds bare pointers into this object's own strings. A test that changes a
    // string must set the pointer again, and a copied Certificate would still point into its
    // source.
    Certificate()
    {
        ex.info.tag = CPAPI_CERT_INFO_TAG;
        ex.info.serialNumber = serial.c_str();
        ex.info.issuer = issuer.c_str();
        ex.info.subject = subject.c_str();
        ex.info.signatureAlgorithm = signature.c_str();
        ex.info.keyAlgorithm = key.c_str();
        // The low half comes first: {100, 1} is 1 * 2^32 + 100 ticks.
        ex.info.validFrom = {100, 1};
        ex.info.validTo = {200, 2};
        std::strcpy(ex.name, "Ivan Petrov");
        std::strcpy(ex.email, "ivan@example.org");
    }
};

TEST(CInfoCryptoKey, KeyWordsAreExactAndCaseSensitive)
{
    const struct
    {
        const char* word;
        int type;
    } cases[] = {{"signalcom", 1}, {"cryptopro", 2}, {"ccert pki", 3}, {"eusicex", 4}, {"KA", 5}, {"cspsspi", 7},
                 {"openssl", 9},   {"CryptoPro", 0}, {"ka", 0},        {"verba", 0},   {"", 0},   {"openssl ", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.word);
        CInfoCryptoKey key;
        // Starts from a type that no word in the table gives, so an unknown word is seen to reset
        // the type to 0 instead of leaving it alone.
        key.m_cryptoType = 8;
        key.SetCryptoKey(c.word);
        EXPECT_EQ(key.m_cryptoType, c.type);
        if (c.type != 0)
        {
            EXPECT_EQ(key.CryptoType2Str(), c.word);
        }
    }
}

TEST(CInfoCryptoKey, TypesWithoutAKeyWordGiveAnEmptyText)
{
    for (const int type : {0, 6, 8, 10, -1})
    {
        CInfoCryptoKey key;
        key.m_cryptoType = type;
        EXPECT_EQ(key.CryptoType2Str(), "") << type;
    }
}

TEST(CInfoCryptoKey, KeysDifferingOnlyInSubjectOrOwnerAreEqual)
{
    CInfoCryptoKey a(4);
    a.m_number = "01";
    a.m_hashSum = "9F2C";
    CInfoCryptoKey b(a);
    b.m_subject = "CN=Other";
    std::strcpy(b.m_owner.LastName, "Other");
    b.m_email = "x@y";
    EXPECT_TRUE(a == b);
    // Built by swapping: g++ 12 warns falsely (-Wrestrict) on assigning a
    // one-letter literal in a release build.
    std::string sign(1, 'y');
    // The sign takes part in equality, unlike the subject, owner and email changed above.
    b.m_sign.swap(sign);
    EXPECT_TRUE(a != b);
}

TEST(CInfoCryptoKey, BuildsFromADescriptionAndTakesTheNameOnlyFromTheExtendedTag)
{
    Certificate cert;
    const CInfoCryptoKey plain(cert.ex.info);
    EXPECT_EQ(plain.m_number, "0A1B");
    EXPECT_EQ(plain.m_issuer, "CN=Root");
    EXPECT_EQ(plain.m_subject, "CN=Holder");
    EXPECT_EQ(plain.m_certText1, "sha256WithRSAEncryption");
    EXPECT_EQ(plain.m_certText2, "rsaEncryption");
    EXPECT_EQ(FileTimeTicks(plain.m_beginDate), (1ULL << 32) + 100);
    EXPECT_EQ(FileTimeTicks(plain.m_endDate), (2ULL << 32) + 200);
    EXPECT_EQ(plain.m_userId, -1);
    EXPECT_EQ(plain.m_disabled, "n");

    // The tag is still the plain one, so the name and email are ignored although the fixture has
    // filled them.
    const CInfoCryptoKey old(&cert.ex);
    EXPECT_STREQ(old.m_owner.FirstName, "");
    EXPECT_EQ(old.m_email, "");
    EXPECT_EQ(old.m_number, "0A1B");

    cert.ex.info.tag = CERT_INFO_EX_TAG;
    const CInfoCryptoKey extended(&cert.ex);
    EXPECT_STREQ(extended.m_owner.FirstName, "Ivan Petrov");
    EXPECT_STREQ(extended.m_owner.LastName, "");
    EXPECT_EQ(extended.m_email, "ivan@example.org");
}

TEST(CInfoCryptoKey, MissingTextsAndUnterminatedArraysAreSafe)
{
    Certificate cert;
    // A tag above CERT_INFO_EX_TAG must still be read as extended: the name and email are expected
    // below.
    cert.ex.info.tag = CERT_INFO_EX_TAG + 5;
    cert.ex.info.signatureAlgorithm = nullptr;
    cert.ex.info.keyAlgorithm = nullptr;
    cert.ex.info.serialNumber = nullptr;
    // Fills the whole array and leaves no terminating null, so the reader has to stop at the
    // array's size. All 64 characters must arrive.
    std::memset(cert.ex.name, 'N', sizeof(cert.ex.name));
    std::memset(cert.ex.email, 'E', sizeof(cert.ex.email));
    const CInfoCryptoKey key(&cert.ex);
    EXPECT_EQ(key.m_certText1, "");
    EXPECT_EQ(key.m_certText2, "");
    EXPECT_EQ(key.m_number, "");
    EXPECT_EQ(std::string(key.m_owner.FirstName), std::string(64, 'N'));
    EXPECT_EQ(key.m_email, std::string(64, 'E'));

    // The cast picks the constructor for extended descriptions; a null one gives the same key as
    // the default constructor.
    const CInfoCryptoKey none(static_cast<const _certificate_info_ex*>(nullptr));
    EXPECT_TRUE(none == CInfoCryptoKey());
}

TEST(CInfoCryptoKey, MatchesADescriptionByIdentityWithTheSerialInAnyCase)
{
    Certificate cert;
    const CInfoCryptoKey key(cert.ex.info);
    EXPECT_TRUE(key == &cert.ex.info);
    cert.serial = "0a1b";
    cert.ex.info.serialNumber = cert.serial.c_str();
    EXPECT_TRUE(key == &cert.ex.info);
    // Only the serial ignores case. The subject differs here by case alone, and that is enough to
    // break the match.
    cert.subject = "cn=Holder";
    cert.ex.info.subject = cert.subject.c_str();
    EXPECT_FALSE(key == &cert.ex.info);
    EXPECT_FALSE(key == static_cast<const _certificate_info*>(nullptr));
}

TEST(CInfoCryptoKey, OrdersByUserThenHashSumInAnyCase)
{
    // The user decides first: a sorts before b although "AAA" precedes "abc". For equal users the
    // hash sums are compared without case; by plain character codes "abc" would come after "ABD".
    CInfoCryptoKey a(1), b(2), c(1);
    a.m_hashSum = "abc";
    b.m_hashSum = "AAA";
    c.m_hashSum = "ABD";
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(a < c);
    CInfoCryptoKey upper(1);
    upper.m_hashSum = "ABC";
    // Neither is less than the other, so an ordered container using this operator would treat the
    // two as the same key.
    EXPECT_FALSE(a < upper);
    EXPECT_FALSE(upper < a);
}

// Stands in for a provider's comparison: names match in any case, other kinds of field exactly.
// Nonzero means equal, the reverse of strcmp.
int CaseBlindNames(int kind, const char* a, const char* b)
{
    return kind == CPAPI_FIELD_NAME ? strcasecmp(a, b) == 0 : std::strcmp(a, b) == 0;
}

TEST(CInfoCryptoKey, IsEqualUsesTheProvidersComparisonWhenGiven)
{
    CInfoCryptoKey a, b;
    a.m_number = b.m_number = "01";
    a.m_issuer = "CN=Root";
    b.m_issuer = "cn=root";
    a.m_subject = b.m_subject = "CN=X";
    // Without a provider function the issuers are compared exactly, so "CN=Root" and "cn=root"
    // differ.
    EXPECT_FALSE(a.IsEqual(b, nullptr));
    EXPECT_TRUE(a.IsEqual(b, &CaseBlindNames));
    b.m_number = "02";
    EXPECT_FALSE(a.IsEqual(b, &CaseBlindNames));
}

// ---- CInfoRsaSecurName

SYSTEMTIME UtcInSeconds(long long seconds)
{
    FileTime now;
    now.CurrentTime();
    // The sum is done in signed arithmetic because seconds may be negative; only the result
    // becomes unsigned.
    const FILETIME at = FileTimeOfTicks(static_cast<unsigned long long>(
        static_cast<long long>(now.ToInt64()) + seconds * static_cast<long long>(FILETIME_TICKS_PER_SECOND)));
    SYSTEMTIME result{};
    FileTimeToSystemTime(&at, &result);
    // Dropping the milliseconds moves the time back by up to 999 ms, so an offset of -1 stays in
    // the past.
    result.wMilliseconds = 0;
    return result;
}

TEST(CInfoRsaSecurName, IsStillBlockedOnlyBeforeASetEnd)
{
    const struct
    {
        const char* name;
        SYSTEMTIME until;
        bool blocked;
    } cases[] = {
        {"one second past", UtcInSeconds(-1), false},
        {"an hour ahead", UtcInSeconds(3600), true},
        {"a year past", UtcInSeconds(-366 * 86400LL), false},
        {"only milliseconds", SYSTEMTIME{0, 0, 0, 0, 0, 0, 0, 500}, false},
        {"only the day of week", SYSTEMTIME{0, 0, 3, 0, 0, 0, 0, 0}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CInfoRsaSecurName login(5);
        login.m_blockedUntil = c.until;
        EXPECT_EQ(login.IsStillBlocked(), c.blocked);
    }
}

TEST(CInfoRsaSecurName, ResetBlockedClearsEveryMember)
{
    CInfoRsaSecurName login;
    login.m_blockedUntil = UtcInSeconds(3600);
    login.m_blockedUntil.wMilliseconds = 7;
    login.ResetBlocked();
    EXPECT_FALSE(login.IsStillBlocked());
    const SYSTEMTIME zero{};
    // Compares the raw bytes, so milliseconds and day of week must be cleared too, though
    // IsStillBlocked does not count them as a set end.
    EXPECT_EQ(std::memcmp(&login.m_blockedUntil, &zero, sizeof(SYSTEMTIME)), 0);
}

TEST(CInfoRsaSecurName, ComparesTheBlockToTheSecondAndIgnoresTheSetTime)
{
    CInfoRsaSecurName a(3, MODULE_KIND_WEB);
    EXPECT_EQ(a.m_userId, 3);
    EXPECT_EQ(a.m_kind, MODULE_KIND_WEB);
    a.m_blockedUntil = SYSTEMTIME{2030, 1, 2, 3, 4, 5, 6, 7};
    a.m_setTime = "2029-12-01";
    CInfoRsaSecurName b(a);
    b.m_blockedUntil.wMilliseconds = 999;
    b.m_blockedUntil.wDayOfWeek = 5;
    b.m_setTime = "other";
    EXPECT_TRUE(a == b);

    // Compare-first: an equal source leaves the set time alone.
    CInfoRsaSecurName target(a);
    // The two compare equal, so the assignment copies nothing: the milliseconds stay 7 instead of
    // becoming 999.
    target = b;
    EXPECT_EQ(target.m_setTime, "2029-12-01");
    EXPECT_EQ(target.m_blockedUntil.wMilliseconds, 7);

    // One second of difference, 5 against 9, makes the records unequal, and the assignment then
    // takes over the set time as well.
    b.m_blockedUntil.wSecond = 9;
    EXPECT_TRUE(a != b);
    target = b;
    EXPECT_EQ(target.m_setTime, "other");
    // The trait must refer to its own record after assignment, not to the source's.
    EXPECT_EQ(&target.GetTrait().m_record, &target);
}

} // namespace
