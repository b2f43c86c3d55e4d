// The save check of the key record panels: the order of its five steps, the
// KA key fields, the certificate key fields with the e-mail question, and
// which change runs the duplicate test. The panel is stood in by its fields,
// its user store and its catalog's keys; the hash sums are the real ones.
#include "tests/KorrinTestSupport.h"

#include "common/keys/KeyPanelChecks.h"

#include "velcore/helpers/Helpers.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace korrin::keys;

constexpr int KNOWN_USER = 600;

class Site : public IKeyPanelSite
{
public:
    Site()
    {
        texts = {{IDC_KEY_USER_LABEL, "User"},
                 {IDC_KEY_GROUP, "Key information"},
                 {IDC_KEY_OWNER_LABEL, "Serial number"},
                 {IDC_KEY_NUMBER_LABEL, "Device number"},
                 {IDC_KEY_AUTHORITY_LABEL, "Region"},
                 {IDC_KEY_LIST_GROUP, "Available keys"},
                 {IDC_KEY_USER_ID, std::to_string(KNOWN_USER)}};
        checked = {{IDC_KEY_SIGN, true}, {IDC_KEY_ENCRYPT, false}};
    }

    std::string ItemText(int id) override { return texts.count(id) ? texts[id] : std::string(); }
    bool IsItemChecked(int id) override { return checked[id]; }
    bool UserKnown(int userId) override { return userId == KNOWN_USER; }
    std::string UserEmail(int) override { return email; }
    bool CatalogHasKey(int userId, const std::string& hashSum) override
    {
        ++duplicateTests;
        return stored.count({userId, hashSum}) != 0;
    }
    std::string HashSum(CInfoCryptoKey& key, std::string& error) override
    {
        if (hashFails)
        {
            error = " libcrypto missing";
            return {};
        }
        return MakeHashSumm(&key, &error);
    }
    void ShowError(const std::string& text, int focusId) override { errors.emplace_back(text, focusId); }
    bool AskYesNo(const std::string& text) override
    {
        questions.push_back(text);
        return answerYes;
    }

    std::map<int, std::string> texts;
    std::map<int, bool> checked;
    std::set<std::pair<int, std::string>> stored;
    std::string email;
    bool hashFails = false;
    bool answerYes = false;
    int duplicateTests = 0;
    std::vector<std::pair<std::string, int>> errors;
    std::vector<std::string> questions;
};

CInfoCryptoKey KaKey(const std::string& serial, const std::string& device, const std::string& region)
{
    CInfoCryptoKey key(KNOWN_USER);
    key.m_cryptoType = CRYPTO_TYPE_KA;
    key.m_subject = serial;
    key.m_number = device;
    key.m_issuer = region;
    std::string error;
    key.m_hashSum = MakeHashSumm(&key, &error);
    return key;
}

ReadKeyFieldsFn KaReader(Site& site)
{
    return [&site](bool show, const CInfoCryptoKey* current, CInfoCryptoKey& scratch)
    { return ReadKaKeyFields(site, show, current, scratch); };
}

class KeyPanelChecks : public korrin_test::KorrinModelTest
{
};

struct KaCase
{
    const char* what;
    bool insert;
    std::string user;
    std::string serial, device, region;
    bool sign, encrypt;
    bool accepted;
    std::string message; // "" when accepted
    int focus;
};

TEST_F(KeyPanelChecks, KaRecordsAreCheckedStepByStep)
{
    const std::string incorrect = "Value of field \"%s\" is incorrect.";
    const std::string empty = "Value of field \"%s\" is not defined or equal space symbol(s).";
    const auto with = [](std::string format, const std::string& label) { return FormatText(format, {label}); };
    const KaCase cases[] = {
        {"blank user of a new key", true, "   ", "A1", "7", "77", true, false, false, with(empty, "User"),
         IDC_KEY_USER_ID},
        {"unknown user of a new key", true, "999", "A1", "7", "77", true, false, false, with(incorrect, "User"),
         IDC_KEY_USER_ID},
        {"empty serial", true, "600", " ", "7", "77", true, false, false, with(empty, "Serial number"), IDC_KEY_OWNER},
        {"empty device", false, "600", "A1", "", "77", true, false, false, with(empty, "Device number"),
         IDC_KEY_NUMBER},
        {"empty region", false, "600", "A1", "7", "", true, false, false, with(empty, "Region"), IDC_KEY_AUTHORITY},
        {"device 000", true, "600", "A1", "000", "77", true, false, false, with(incorrect, "Device number"),
         IDC_KEY_NUMBER},
        {"device 007", true, "600", "A1", "007", "77", true, false, true, "", 0},
        {"region 0", true, "600", "A1", "7", "0", true, false, false, with(incorrect, "Region"), IDC_KEY_AUTHORITY},
        {"no use flag", true, "600", "A1", "7", "77", false, false, false, "Not defined sphere of application for key.",
         IDC_KEY_USER_ID},
        {"encrypt only", true, "600", "A1", "7", "77", false, true, true, "", 0},
        {"a user of a stored key is not asked for", false, "", "A1", "7", "77", true, false, true, "", 0},
    };
    for (const KaCase& c : cases)
    {
        Site site;
        site.texts[IDC_KEY_USER_ID] = c.user;
        site.texts[IDC_KEY_OWNER] = c.serial;
        site.texts[IDC_KEY_NUMBER] = c.device;
        site.texts[IDC_KEY_AUTHORITY] = c.region;
        site.checked[IDC_KEY_SIGN] = c.sign;
        site.checked[IDC_KEY_ENCRYPT] = c.encrypt;
        const CInfoCryptoKey current = KaKey("OLD", "1", "1");
        EXPECT_EQ(CheckKeyInput(site, true, c.insert, &current, KaReader(site)), c.accepted) << c.what;
        if (c.accepted)
        {
            EXPECT_TRUE(site.errors.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(site.errors.size(), 1u) << c.what;
        EXPECT_EQ(site.errors[0].first, c.message) << c.what;
        EXPECT_EQ(site.errors[0].second, c.focus) << c.what;

        // Without messages the same record fails silently.
        Site quiet = site;
        quiet.errors.clear();
        EXPECT_FALSE(CheckKeyInput(quiet, false, c.insert, &current, KaReader(quiet))) << c.what;
        EXPECT_TRUE(quiet.errors.empty()) << c.what;
    }
}

TEST_F(KeyPanelChecks, TheSameUserAndHashAgainIsADuplicate)
{
    Site site;
    const CInfoCryptoKey saved = KaKey("A1", "7", "77");
    site.stored.insert({KNOWN_USER, saved.m_hashSum});
    site.texts[IDC_KEY_OWNER] = "A1";
    site.texts[IDC_KEY_NUMBER] = "7";
    site.texts[IDC_KEY_AUTHORITY] = "77";
    CInfoCryptoKey fresh(kNewKeyUserId);
    fresh.m_cryptoType = CRYPTO_TYPE_KA;
    EXPECT_FALSE(CheckKeyInput(site, true, true, &fresh, KaReader(site)));
    ASSERT_EQ(site.errors.size(), 1u);
    EXPECT_EQ(site.errors[0].first,
              "Value of field \"Key information\" is incorrect.\nKey with same parameters aready exist.");
    EXPECT_EQ(site.errors[0].second, IDC_KEY_LIST);
}

TEST_F(KeyPanelChecks, OnlyAChangedHashRunsTheDuplicateTestOfAStoredKey)
{
    const CInfoCryptoKey saved = KaKey("A1", "7", "77");
    {
        // Only the sign flag changes: the key keeps its own hash sum.
        Site site;
        site.stored.insert({KNOWN_USER, saved.m_hashSum});
        site.texts[IDC_KEY_OWNER] = " A1 ";
        site.texts[IDC_KEY_NUMBER] = "7";
        site.texts[IDC_KEY_AUTHORITY] = "77";
        EXPECT_TRUE(CheckKeyInput(site, true, false, &saved, KaReader(site)));
        EXPECT_EQ(site.duplicateTests, 0);
    }
    {
        // A new serial number collides with another stored key of the user.
        Site site;
        site.stored.insert({KNOWN_USER, KaKey("B2", "7", "77").m_hashSum});
        site.texts[IDC_KEY_OWNER] = "B2";
        site.texts[IDC_KEY_NUMBER] = "7";
        site.texts[IDC_KEY_AUTHORITY] = "77";
        EXPECT_FALSE(CheckKeyInput(site, true, false, &saved, KaReader(site)));
        EXPECT_EQ(site.duplicateTests, 1);
        ASSERT_EQ(site.errors.size(), 1u);
        EXPECT_NE(site.errors[0].first.find("Key with same parameters aready exist."), std::string::npos);
    }
}

TEST_F(KeyPanelChecks, AFailedHashSumCannotBeSaved)
{
    Site site;
    site.hashFails = true;
    site.texts[IDC_KEY_OWNER] = "A1";
    site.texts[IDC_KEY_NUMBER] = "7";
    site.texts[IDC_KEY_AUTHORITY] = "77";
    const CInfoCryptoKey saved = KaKey("A1", "7", "77");
    EXPECT_FALSE(CheckKeyInput(site, true, false, &saved, KaReader(site)));
    ASSERT_EQ(site.errors.size(), 1u);
    EXPECT_EQ(site.errors[0].first, "Error loading crypto library. libcrypto missing\nCan not save changes.");
}

TEST_F(KeyPanelChecks, AKaPanelWithoutRecordReadsNothing)
{
    Site site;
    CInfoCryptoKey scratch;
    EXPECT_FALSE(ReadKaKeyFields(site, true, nullptr, scratch));
    EXPECT_TRUE(site.errors.empty());
}

struct MailCase
{
    const char* what;
    std::string userEmail;
    std::string certificateEmail;
    bool answerYes;
    bool accepted;
    bool asked;
};

TEST_F(KeyPanelChecks, ACertificateOfAnotherEmailIsAskedFor)
{
    const MailCase cases[] = {
        {"same e-mail", "ivan@example.org", "ivan@example.org", false, true, false},
        {"differs only in case", "Ivan@Example.org", "ivan@example.ORG", false, true, false},
        {"another, answered No", "ivan@example.org", "petr@example.org", false, false, true},
        {"another, answered Yes", "ivan@example.org", "petr@example.org", true, true, true},
        {"the user has none", "", "petr@example.org", false, true, false},
        {"the certificate has none", "ivan@example.org", "", false, true, false},
    };
    for (const MailCase& c : cases)
    {
        Site site;
        site.email = c.userEmail;
        site.answerYes = c.answerYes;
        site.texts[IDC_KEY_OWNER] = " Ivanov ";
        site.texts[IDC_KEY_NUMBER] = "0A1B";
        site.texts[IDC_KEY_AUTHORITY] = "Test CA";
        CInfoCryptoKey current(kNewKeyUserId);
        CInfoCryptoKey certificate;
        certificate.m_email = c.certificateEmail;
        CInfoCryptoKey scratch;
        EXPECT_EQ(ReadCertificateKeyFields(site, true, &current, &certificate, "ivan.cer", scratch), c.accepted)
            << c.what;
        EXPECT_TRUE(site.errors.empty()) << c.what;
        ASSERT_EQ(site.questions.size(), c.asked ? 1u : 0u) << c.what;
        if (c.asked)
        {
            EXPECT_EQ(site.questions[0], "Certificate in file \"ivan.cer\" contain e-mail \"" + c.certificateEmail +
                                             "\" \n, that different user's e-mail \"" + c.userEmail +
                                             "\".\nAre you sure to adding this certificate?")
                << c.what;
        }
        if (c.accepted)
        {
            EXPECT_EQ(scratch.m_subject, "Ivanov") << c.what;
            EXPECT_EQ(scratch.m_number, "0A1B") << c.what;
            EXPECT_EQ(scratch.m_issuer, "Test CA") << c.what;
        }
    }
}

TEST_F(KeyPanelChecks, WithoutASelectedCertificateTheListIsNamed)
{
    Site site;
    CInfoCryptoKey current(kNewKeyUserId);
    CInfoCryptoKey scratch;
    EXPECT_FALSE(ReadCertificateKeyFields(site, true, &current, nullptr, "", scratch));
    ASSERT_EQ(site.errors.size(), 1u);
    EXPECT_EQ(site.errors[0].first, "Value of list \"Available keys\" is not selected.");
    EXPECT_EQ(site.errors[0].second, IDC_KEY_LIST);
}

TEST(KeyPanelFormat, ArgumentsAreNeverReadAsFormats)
{
    EXPECT_EQ(FormatText("a %s b %s c", {"%s", "x"}), "a %s b x c");
    EXPECT_EQ(FormatText("no place", {"x"}), "no place");
    EXPECT_EQ(FormatText("%s and %s", {"one"}), "one and %s");
}
} // namespace
