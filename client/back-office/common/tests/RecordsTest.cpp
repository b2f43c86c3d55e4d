// The plug-in's records: the user filter, the fixed choice lists, the
// sub-broker code rules, the vocabulary tables and the import file reader.
#include "common/ComboBoxContainer.h"
#include "common/ReadWriteFiles.h"
#include "common/SubbrokerCodeRules.h"
#include "common/UserFilterParams.h"
#include "common/Vocabulary.h"
#include "common/tests/ThreadTexts.h"
#include "tests/KorrinTestSupport.h"

#include "windows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

using namespace korrin;
using korrin_test::EnglishTexts;

// Drives each record directly and compares its answers with literal values, mostly through local
// tables of cases whose failure text names the row. The tests share no objects of their own, but
// they do touch state that outlives them: the thread's locale, the two-factor lists, which are
// filled once, and the working folder of the process. That is why English texts are set up before
// a list or text is asked for, and why the folder is put back as soon as the reader is built.
TEST(KorrinUserFilter, DefaultSendsNoCriterion)
{
    EXPECT_TRUE(UserFilterParams{}.SentKinds().empty());
}

TEST(KorrinUserFilter, EachCriterionSendsItsKind)
{
    struct Case
    {
        // Lambdas without captures convert to a plain function pointer, so each row can carry its
        // own setter.
        void (*set)(UserFilterParams&);
        int kind;
    };
    // The rights take consecutive kinds: index 0 is sent as 5 and index 7 as 12. CRITERION_FALSE
    // is sent like CRITERION_TRUE, so "must be false" differs from a criterion left unset.
    const Case cases[] = {
        {[](UserFilterParams& p) { p.clientCode = "C1"; }, 1},
        {[](UserFilterParams& p) { p.pluginRights = CRITERION_TRUE; }, 2},
        {[](UserFilterParams& p) { p.tradeRoles = "1,2"; }, 3},
        {[](UserFilterParams& p) { p.searchText = "x"; }, 4},
        {[](UserFilterParams& p) { p.rights[0] = CRITERION_FALSE; }, 5},
        {[](UserFilterParams& p) { p.rights[7] = CRITERION_TRUE; }, 12},
        {[](UserFilterParams& p) { p.twoFactorState = 1; }, 13},
        {[](UserFilterParams& p) { p.rightNine = CRITERION_FALSE; }, 14},
        {[](UserFilterParams& p) { p.provider = CRITERION_TRUE; }, 15},
        {[](UserFilterParams& p) { std::snprintf(p.comparison1, sizeof p.comparison1, ">="); }, 16},
        {[](UserFilterParams& p) { std::snprintf(p.comparison2, sizeof p.comparison2, "<"); }, 17},
        {[](UserFilterParams& p) { p.lastLogonDays = 3; }, 18},
        {[](UserFilterParams& p) { p.parentFlag = 1; }, 19},
        {[](UserFilterParams& p) { p.userIds = {4}; }, 20},
    };
    for (const Case& c : cases)
    {
        // A fresh filter for each row, since a criterion left from the row before would add a
        // second kind.
        UserFilterParams p;
        c.set(p);
        EXPECT_EQ(p.SentKinds(), std::vector<int>{c.kind}) << "kind " << c.kind;
        EXPECT_NE(p, UserFilterParams{}) << "kind " << c.kind;
    }
}

TEST(KorrinUserFilter, EqualityRules)
{
    UserFilterParams a;
    UserFilterParams b;
    a.presetName = "one";
    b.presetName = "two";
    a.time1 = 100;
    b.time1 = 200;
    a.time2 = 5;
    EXPECT_EQ(a, b) << "times without comparisons and preset names do not count";
    // Both sides get the same comparison; set on one side only, it would itself make the filters
    // differ and the check would say nothing about time 1.
    std::snprintf(a.comparison1, sizeof a.comparison1, "=");
    std::snprintf(b.comparison1, sizeof b.comparison1, "=");
    EXPECT_NE(a, b) << "time 1 counts once compared by";
    // Time 2 still differs, 5 against the default, but comparison 2 is empty: each time counts
    // only with its own comparison.
    b.time1 = 100;
    EXPECT_EQ(a, b);

    UserFilterParams c;
    UserFilterParams d;
    c.userIds = {1, 2};
    d.userIds = {2, 1};
    // User ids compare as a sequence, so the same two ids in another order make another filter.
    EXPECT_NE(c, d);
    d.userIds = {1, 2};
    EXPECT_EQ(c, d);
    // One list is the start of the other here, so equality has to look at the length too.
    d.userIds = {1, 2, 3};
    EXPECT_NE(c, d);

    UserFilterParams copy;
    copy = c;
    EXPECT_EQ(copy.presetName, c.presetName);
    EXPECT_EQ(copy, c);
}

TEST(KorrinChoiceLists, PushBackKeepsOrderAndRefusesDuplicates)
{
    CComboBoxContainer list;
    list.PushBack(1, "one");
    list.PushBack(7, "seven");
    try
    {
        list.PushBack(1, "again");
        FAIL() << "a duplicate value was taken";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "CComboBoxContainer::PushBack runtime error. Element value already exist.");
    }
    // The refused value must leave the list as it was: two entries, with "one" still the text of
    // value 1.
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.TextAt(0), "one");
    EXPECT_EQ(list.PositionOf(7), 1);
    EXPECT_EQ(list.PositionOf(3), -1);
}

TEST(KorrinChoiceLists, TwoFactorListsAreFixed)
{
    EnglishTexts english;
    const CComboBoxContainer& kinds = GetTwoFactorKinds();
    const std::pair<int, const char*> expected[] = {
        {0, "Not used"}, {1, "RSA SecurID"}, {2, "MIVO"}, {3, "Active Directory"}, {4, "RADIUS"}};
    // The loop indexes the expected rows by the list's size, so a longer list has to stop the test
    // here.
    ASSERT_EQ(kinds.Size(), std::size(expected));
    for (std::size_t i = 0; i < kinds.Size(); ++i)
    {
        EXPECT_EQ(kinds.ValueAt(i), expected[i].first);
        EXPECT_EQ(kinds.TextAt(i), expected[i].second);
    }
    EXPECT_EQ(kinds.PositionOf(2), 2);
    const CComboBoxContainer& purposes = GetTwoFactorPurposes();
    ASSERT_EQ(purposes.Size(), 2u);
    // Values and positions part ways here: position 0 holds value 1, while in the kinds list the
    // two coincide.
    EXPECT_EQ(purposes.ValueAt(0), 1);
    EXPECT_EQ(purposes.TextAt(1), "Trading authentication");
    // Kept as first filled when the language changes.
    SetThreadLocale(1049);
    EXPECT_EQ(GetTwoFactorKinds().TextAt(0), "Not used");
    EXPECT_EQ(&GetTwoFactorKinds(), &kinds);
}

TEST(KorrinSubbroker, SplitCodeNumber)
{
    struct Case
    {
        const char* code;
        const char* prefix;
        int number;
    };
    // The prefix keeps its separator. Nothing after the separator gives -1, and so do two
    // separators, which also empty the prefix. Text that is no number gives 0; a leading space is
    // skipped and reading stops at the first other character, so "X/ 12z" gives 12.
    const Case cases[] = {
        {"123", "", 123},     {"ABC/050", "ABC/", 50}, {"ABC_7", "ABC_", 7}, {"ABC/", "ABC/", -1}, {"A/1_2", "", -1},
        {"ABC/x", "ABC/", 0}, {"ABC/-3", "ABC/", -3},  {"X/ 12z", "X/", 12}, {"", "", 0},
    };
    for (const Case& c : cases)
    {
        const CodeNumber split = SplitCodeNumber(c.code);
        EXPECT_EQ(split.prefix, c.prefix) << c.code;
        EXPECT_EQ(split.number, c.number) << c.code;
    }
}

TEST(KorrinSubbroker, CodeRules)
{
    struct Case
    {
        // A prefix must equal the whole text before the separator: "ABC" admits "ABC/1" and
        // "ABC_X", but neither "ABCD/1" nor a bare "ABC".
        const char* prefixes;
        // Listed codes match whole. Commas, tabs and line ends part them; an entry with an inner
        // space or of 13 characters is dropped.
        const char* codes;
        // Both ends belong to the range and the separator must match. Of two ranges with one
        // prefix, the first in text order decides: "ABC/1-ABC/5" sorts before "ABC/10-ABC/90"
        // because '-' precedes '0', so 4 passes and 50 does not.
        const char* ranges;
        const char* code;
        bool allowed;
    };
    const Case cases[] = {
        {"ABC", "", "", "ABC/1", true},
        {"ABC", "", "", "ABC_X", true},
        {"ABC", "", "", "ABCD/1", false},
        {"ABC", "", "", "ABC", false},
        {"ABC", "ABC", "", "ABC", true},
        {"", "", "ABC/001-ABC/100", "ABC/050", true},
        {"", "", "ABC/001-ABC/100", "ABC/001", true},
        {"", "", "ABC/001-ABC/100", "ABC/100", true},
        {"", "", "ABC/001-ABC/100", "ABC/101", false},
        {"", "", "ABC/001-ABC/100", "ABC_050", false},
        {"", "", "ABC/5-ABC/10", "ABC/7", false},
        {"", "", "ABC/7-ABC/7", "ABC/7", false},
        {"", "", "ABC/1-XYZ/9", "ABC/2", false},
        {"", "", "ABC/1-ABC/5,ABC/10-ABC/90", "ABC/50", false},
        // Entries are taken in text order, whatever their order in the list.
        {"", "", "ABC/10-ABC/90,ABC/1-ABC/5", "ABC/50", false},
        {"", "", "ABC/10-ABC/90,ABC/1-ABC/5", "ABC/4", true},
        {"", "", "ABC/1-ABC/9", "A/1_2", false},
        {"A", "", "", "A/1_2", true},
        {" ABC ", "X 1,LONGERTHAN12C", "", "ABC/1", true},
        {"", "X 1,LONGERTHAN12C", "", "X 1", false},
        {"", "X 1,LONGERTHAN12C", "", "LONGERTHAN12C", false},
        {"", "A1\r\nB2\tC3", "", "C3", true},
        {"ABC", "", "", "", false},
    };
    for (const Case& c : cases)
    {
        CSubbrokerCodeRules rules;
        rules.SetRules(c.prefixes, c.codes, c.ranges);
        EXPECT_EQ(rules.IsCodeAllowed(c.code), c.allowed)
            << c.prefixes << " | " << c.codes << " | " << c.ranges << " -> " << c.code;
    }
    CSubbrokerCodeRules rules;
    EXPECT_FALSE(rules.IsCodeAllowed(nullptr));
    // Equal ends, ends with different prefixes and ends with a space inside are each dropped.
    rules.SetRules("ABC", "Z1", "ABC/7-ABC/7,ABC/1-XYZ/9,AB C/1-AB C/2");
    EXPECT_TRUE(rules.Ranges().empty()) << "no entry of these adds a range";
    rules.SetRules("", "", "");
    EXPECT_TRUE(rules.Prefixes().empty()) << "a new reply replaces the old rules";
    EXPECT_FALSE(rules.IsCodeAllowed("ABC/1"));
}

TEST(KorrinVocabulary, CryptoProviders)
{
    const CryptoProviderInfo* verba = FindProviderByKeyWord("verba");
    ASSERT_NE(verba, nullptr);
    EXPECT_EQ(verba->type, 6);
    EXPECT_STREQ(verba->displayName, "\xC2\xE5\xF0\xE1\xE0 OW");
    // Types have gaps: 8 is unused while 9 exists, so the count of eight is no upper bound for a
    // type.
    EXPECT_EQ(FindProviderByType(8), nullptr);
    EXPECT_EQ(FindProviderByKeyWord("Verba"), nullptr) << "key words keep their case";
    ASSERT_NE(FindProviderByType(9), nullptr);
    EXPECT_STREQ(FindProviderByType(9)->keyWord, "openssl");
    EXPECT_EQ(CRYPTO_PROVIDER_COUNT, 8u);
}

TEST(KorrinVocabulary, LogonResultTexts)
{
    EnglishTexts english;
    EXPECT_EQ(LogonResultText(1000), "User has not sent two-factor authentication PIN (password)");
    EXPECT_EQ(LogonResultText(1), "You are already working in the system");
    EXPECT_EQ(LogonResultText(21), "Incorrect protocol");
    // An unknown code gives an empty text, even when it lies between known ones, as 3 does between
    // 1 and 21.
    for (int code : {0, 3, 11, 18, 22, 1002})
        EXPECT_EQ(LogonResultText(code), "") << code;
}

TEST(KorrinVocabulary, EmptyRowRecord)
{
    struct Row
    {
        int id;
        std::string name;
    };
    const Row& row = EmptyRow(&Row::id);
    EXPECT_EQ(row.id, 2147482647);
    EXPECT_TRUE(row.name.empty());
    // Repeated calls return the same record, so callers may hold the reference and compare by
    // address.
    EXPECT_EQ(&EmptyRow(&Row::id), &row);
}

TEST(KorrinImportReader, RelativeNameIsTheNamedFile)
{
    const std::filesystem::path folder = korrin_test::TestFolder("korrin_rw_test");
    std::filesystem::create_directories(folder);
    {
        // The inner block closes the stream, so the text is on disk before the reader opens the
        // file.
        std::ofstream file(folder / "rights.txt");
        file << "[CLIENT_CODES]\nC1=1\nC2=0\n";
    }
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    Library::RWFiles::CReadWriteFiles reader("rights.txt");
    // Restored before the first assertion, because a failed ASSERT leaves the test at once and the
    // working folder belongs to the whole process. Reading the records from here also shows that
    // the relative name stays bound to the folder in which the reader was built.
    std::filesystem::current_path(before);
    EXPECT_EQ(reader.GivenPath(), "rights.txt");
    const auto records = reader.GetRecords("CLIENT_CODES");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].m_key, "C1");
    EXPECT_EQ(records[1].m_value, "0");
    std::filesystem::remove_all(folder);
}
