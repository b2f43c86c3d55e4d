// The user card's small helpers, called directly: rights over a pair of
// permissions, number texts, the key lists by provider type, the two-factor
// method test and the nullable value.
#include "users/catalog/UserCardHelpers.h"

#include "Alert.h"

#include <gtest/gtest.h>

#include <climits>
#include <locale>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace korrin;

// Rights that allow what the test says and keep every question asked.
struct AskedRights
{
    std::set<int> editable;
    std::set<int> readable;
    // Mutable because the questions are const methods and still have to log themselves.
    mutable std::vector<std::string> asked;

    // The insert flag goes into the log only; the answer depends on the permission alone.
    bool CanEdit(int permId, bool insert) const
    {
        asked.push_back("edit " + std::to_string(permId) + (insert ? " insert" : ""));
        return editable.count(permId) != 0;
    }
    bool CanRead(int permId) const
    {
        asked.push_back("read " + std::to_string(permId));
        return readable.count(permId) != 0;
    }
};

// With only 101 allowed, the pair 131, 101 stops at 131 and never asks about 101, while 101, 102
// gets through the first question and fails on the second.
TEST(UserCardHelpers, BothRightsAreAskedInOrderUntilTheFirstRefusal)
{
    struct Case
    {
        std::set<int> allowed;
        PermissionPair pair;
        bool answer;
        std::vector<std::string> editsAsked;
    };
    const Case cases[] = {
        {{131, 101}, {131, 101}, true, {"edit 131 insert", "edit 101 insert"}},
        {{101}, {131, 101}, false, {"edit 131 insert"}},
        {{101}, {101, 102}, false, {"edit 101 insert", "edit 102 insert"}},
        {{}, {104, 101}, false, {"edit 104 insert"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.pair.first) + ", " + std::to_string(c.pair.second));
        // One set serves both rights, so the edit and read answers of a case must agree.
        AskedRights rights{c.allowed, c.allowed, {}};
        EXPECT_EQ(CanEditBoth(rights, c.pair, true), c.answer);
        EXPECT_EQ(rights.asked, c.editsAsked);

        rights.asked.clear();
        EXPECT_EQ(CanReadBoth(rights, c.pair), c.answer);
        // The expected read questions are derived from the edit ones: "edit 131 insert" gives
        // "131" and then "read 131". The fixed cut works only for permission numbers of three
        // digits.
        std::vector<std::string> readsAsked;
        for (const std::string& edit : c.editsAsked)
            readsAsked.push_back("read " + edit.substr(5, 3));
        EXPECT_EQ(rights.asked, readsAsked);
    }
}

TEST(UserCardHelpers, TheInsertFlagReachesBothQuestions)
{
    AskedRights rights{{110, 101}, {}, {}};
    EXPECT_TRUE(CanEditBoth(rights, {110, 101}, false));
    // Without the flag neither entry ends in " insert", so it was not replaced by a constant on
    // the way.
    EXPECT_EQ(rights.asked, (std::vector<std::string>{"edit 110", "edit 101"}));
}

// A locale that groups digits by threes with a dot, as some user locales do.
struct Grouping : std::numpunct<char>
{
    char do_thousands_sep() const override { return '.'; }
    // The string is a single byte of value 3, the group size. A stream using this locale would
    // write 1000 as "1.000".
    std::string do_grouping() const override { return "\3"; }
};

TEST(UserCardHelpers, NumbersAreWrittenAsPlainDecimalDigits)
{
    // Whatever the program's global locale, no grouping creeps in.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    EXPECT_EQ(ToString<unsigned>(0), "0");
    // The largest 32-bit unsigned value; a detour through int would make it negative.
    EXPECT_EQ(ToString<unsigned>(4294967295u), "4294967295");
    EXPECT_EQ(ToString<unsigned>(1000), "1000");
    EXPECT_EQ(ToString(-17), "-17");
    // The global locale is shared by the whole process, so it is put back before anything else
    // runs.
    std::locale::global(previous);

    struct Case
    {
        int value;
        const char* text;
    };
    // INT_MIN has no positive counterpart in int, so code that negates first and then writes
    // digits would overflow on it.
    const Case cases[] = {{INT_MIN, "-2147483648"}, {-1, "-1"}, {0, "0"}, {7, "7"}, {INT_MAX, "2147483647"}};
    for (const Case& c : cases)
    {
        // Longer than any expected result, so leftovers would show if the text were appended to or
        // only partly overwritten.
        std::string text = "previous content that is longer";
        AssignIntToString(c.value, text);
        EXPECT_EQ(text, c.text);
    }
}

TEST(UserCardHelpers, KeyListsByProviderType)
{
    UserCryptoKeys signalCom, cryptoPro, certPki, eusicex, ka, cspSspi, openSsl;
    UserVerbaKeys verba;
    // Find returns addresses inside these objects, so they have to outlive the table. Type 8 has
    // no list, and openSsl answers to 9.
    UserKeysByCryptoType table(signalCom, cryptoPro, certPki, eusicex, ka, verba, cspSspi, openSsl);
    struct Case
    {
        int type;
        CryptoKeysByName* entry;
    };
    const Case cases[] = {{1, &signalCom.edited}, {2, &cryptoPro.edited}, {3, &certPki.edited}, {4, &eusicex.edited},
                          {5, &ka.edited},        {6, &verba.edited},     {7, &cspSspi.edited}, {9, &openSsl.edited},
                          {0, nullptr},           {8, nullptr},           {10, nullptr},        {-1, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(table.Find(c.type), c.entry) << "type " << c.type;
    // The edited map, never the loaded one.
    EXPECT_NE(table.Find(1), &signalCom.loaded);

    // After clearing, even the known types find nothing, just like an unknown number.
    table.Clear();
    for (int type : UserKeysByCryptoType::HOLDER_TYPES)
        EXPECT_EQ(table.Find(type), nullptr) << "type " << type;
}

// Numbers the platforms from 1 in list order: {1, 4} becomes platform 1 with method 1 and platform
// 2 with method 4.
template <class Provider>
std::map<int, Provider> Providers(const std::vector<int>& authIds)
{
    std::map<int, Provider> providers;
    int platform = 1;
    for (int authId : authIds)
    {
        Provider provider;
        provider.Provider.PlatformId = platform;
        provider.Provider.AuthId = authId;
        // The increment comes after the key is taken, so the key equals the PlatformId set above.
        providers.emplace(platform++, provider);
    }
    return providers;
}

// The flag is only ever raised. A map without method 2, or an empty one, leaves true as true, so a
// caller can pass one flag through several maps.
template <class Provider>
void CheckAuthId2Cases()
{
    struct Case
    {
        std::vector<int> authIds;
        bool flagBefore;
        bool flagAfter;
    };
    const Case cases[] = {{{1, 4}, false, false}, {{1, 2, 4}, false, true}, {{2}, false, true},
                          {{}, false, false},     {{}, true, true},         {{1, 4}, true, true}};
    for (const Case& c : cases)
    {
        bool flag = c.flagBefore;
        HasProviderWithAuthId2(flag, Providers<Provider>(c.authIds));
        EXPECT_EQ(flag, c.flagAfter) << c.authIds.size() << " providers, flag " << c.flagBefore;
    }
}

TEST(UserCardHelpers, TwoFactorMethod2IsFoundInBothMapKinds)
{
    CheckAuthId2Cases<Mivo::CInfoMivo2AuthProvider>();
    CheckAuthId2Cases<Mivo::CInfoUser2AuthProvider>();
}

TEST(UserCardHelpers, NullValueIsZeroWhateverIsStored)
{
    EXPECT_EQ(ValueOrZero(TNullableValue<long long>()), 0);
    // Too large for 32 bits, so a narrowing on the way would show.
    EXPECT_EQ(ValueOrZero(TNullableValue<long long>(-5000000000LL)), -5000000000LL);
    // A null value read from a peer keeps the number it was sent beside.
    CAlert sent;
    // The number goes first and the null flag after it.
    sent << 42LL << true;
    CAlert read(sent.get_data(), sent.get_size());
    TNullableValue<long long> value;
    value.fromAlertEx(read);
    // These two checks set up the point of the test: the value is null while 42 is still stored,
    // so the zero below cannot come from storage.
    ASSERT_TRUE(value.IsNull());
    ASSERT_EQ(value.GetValue(), 42);
    EXPECT_EQ(ValueOrZero(value), 0);
}
} // namespace
