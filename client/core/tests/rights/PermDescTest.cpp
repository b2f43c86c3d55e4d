/*
 * Checks the permission-letter helpers, the PERM_DESC record built on them, and the two-way
 * exchange between a market's rights and those of its classes. SetParameterToMarketFromClasses
 * condenses the classes into common and partial letters and codes; SetParameterToClassesFromMarket
 * later writes the edited market back, using that split to keep what differed between classes.
 * Most market tests therefore build classes with MarketOf, derive the market, edit it and push it
 * down, in that order. The derivation rules are held in a table of cases, each with its own check.
 */
#include "velcore/records/PermDesc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Codes = std::vector<std::string>;

// ---- the permission-letter helpers

TEST(PermissionLetters, AddRefusesNulAndLettersAlreadyThere)
{
    std::string perms = "vc";
    EXPECT_FALSE(AddPerm(perms, '\0'));
    EXPECT_FALSE(AddPerm(perms, 'v'));
    EXPECT_EQ(perms, "vc");
    // Letters are case-sensitive and a new one goes to the end, so the string keeps the order of
    // adding.
    EXPECT_TRUE(AddPerm(perms, 'S'));
    EXPECT_EQ(perms, "vcS");
}

TEST(PermissionLetters, DelRemovesTheFirstOfTwo)
{
    // With "a" at both ends only the leading one goes: "avba" becomes "vba".
    std::string perms = "avba";
    EXPECT_TRUE(DelPerm(perms, 'a'));
    EXPECT_EQ(perms, "vba");
    EXPECT_FALSE(DelPerm(perms, 'x'));
    EXPECT_EQ(perms, "vba");
}

TEST(PermissionLetters, HasPermsWantsEveryLetter)
{
    // An empty or null set asks for nothing and is therefore met. Order does not matter, as "Sv"
    // shows, but case does: "C" is not found in "vcS".
    EXPECT_TRUE(HasPerms("vcS", ""));
    EXPECT_TRUE(HasPerms("vcS", nullptr));
    EXPECT_TRUE(HasPerms("vcS", "Sv"));
    EXPECT_FALSE(HasPerms("vcS", "vC"));
    EXPECT_TRUE(HasPerm("vcS", 'c'));
    EXPECT_FALSE(HasPerm("", 'c'));
}

TEST(PermissionLetters, BufferFormsWriteOnlyAResultThatFits)
{
    // The size counts the terminator: adding S to "vc" gives "vcS", which needs 4 bytes, so a size
    // of 3 is refused and the buffer stays "vc".
    const struct
    {
        const char* name;
        const char* before;
        bool add;
        char ch;
        std::size_t size;
        bool result;
        const char* after;
    } cases[] = {
        {"add with room", "vc", true, 'S', 4, true, "vcS"},
        {"add without room for the terminator", "vc", true, 'S', 3, false, "vc"},
        {"add of a present letter", "vc", true, 'v', 8, false, "vc"},
        {"add of NUL", "vc", true, '\0', 8, false, "vc"},
        {"del", "vcv", false, 'v', 4, true, "cv"},
        {"del of a missing letter", "vc", false, 'x', 4, false, "vc"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        char buffer[16] = {};
        std::strcpy(buffer, c.before);
        // Bytes past the given size must stay untouched.
        buffer[c.size] = '#';
        const bool result = c.add ? AddPerm(buffer, c.ch, c.size) : DelPerm(buffer, c.ch, c.size);
        EXPECT_EQ(result, c.result);
        EXPECT_STREQ(buffer, c.after);
        EXPECT_EQ(buffer[c.size], '#');
    }
    // No terminator lies within the given size, so both calls must refuse without reading further.
    // The text is compared by explicit length for the same reason.
    char unterminated[3] = {'v', 'c', 'x'};
    EXPECT_FALSE(AddPerm(unterminated, 'S', sizeof(unterminated)));
    EXPECT_FALSE(DelPerm(unterminated, 'v', sizeof(unterminated)));
    EXPECT_EQ(std::string(unterminated, 3), "vcx");
    EXPECT_FALSE(AddPerm(nullptr, 'S', 8));
    EXPECT_FALSE(DelPerm(nullptr, 'S', 8));
}

// ---- PERM_DESC

TEST(PERM_DESC, TheRoleFollowsTheModeUnlessItIsNotDefined)
{
    // The strongest letter wins: S gives SUPER even beside C, C without S gives CLIENT, and
    // letters with neither give OTHER.
    const struct
    {
        const char* mode;
        _TEMPLATE_PERMS_TYPE role;
    } cases[] = {{"", TEMPLATE_PERMS_NONE},
                 {"v", TEMPLATE_PERMS_OTHER},
                 {"vC", TEMPLATE_PERMS_CLIENT},
                 {"CS", TEMPLATE_PERMS_SUPER},
                 {"S", TEMPLATE_PERMS_SUPER}};
    for (const auto& c : cases)
    {
        PERM_DESC desc;
        // An earlier mode is set first to show that the role is worked out anew; "" after "q" must
        // go back to NONE.
        desc.SetMode("q");
        desc.SetMode(c.mode);
        EXPECT_EQ(desc.GetRole(), c.role) << c.mode;
    }

    PERM_DESC zero;
    EXPECT_TRUE(zero.AddPerm('S'));
    EXPECT_EQ(zero.GetRole(), TEMPLATE_PERMS_SUPER);
    EXPECT_TRUE(zero.DelPerm('S'));
    EXPECT_EQ(zero.GetRole(), TEMPLATE_PERMS_NONE);

    // Once marked not defined, the role no longer follows AddPerm or SetMode, though the letters
    // still change. SetRoleUpToMode ends that state and derives the role from the current mode,
    // here "C".
    PERM_DESC undefined;
    undefined.SetRoleNotDefined();
    EXPECT_TRUE(undefined.AddPerm('S'));
    EXPECT_EQ(undefined.GetRole(), TEMPLATE_PERMS_NOT_DEFINED);
    undefined.SetMode("C");
    EXPECT_EQ(undefined.GetRole(), TEMPLATE_PERMS_NOT_DEFINED);
    undefined.SetRoleUpToMode();
    EXPECT_EQ(undefined.GetRole(), TEMPLATE_PERMS_CLIENT);

    EXPECT_FALSE(zero.AddPerm('\0'));
    EXPECT_TRUE(PERM_DESC::LIMIT_FIRM_LENGTH == 12);
}

TEST(PERM_DESC, AssignmentOfAnEqualSourceKeepsTheUncomparedFields)
{
    PERM_DESC target;
    target.SetCode("TQBR");
    target.SetMarketName("Main");
    PERM_DESC source(target);
    // Market name and second firm ID take no part in the comparison, so source still equals target
    // and the assignment changes nothing.
    source.SetMarketName("Other");
    source.SetFirmID2("F2");
    target = source;
    EXPECT_EQ(target.GetMarketName(), "Main");
    EXPECT_EQ(target.GetFirmID2(), "");

    // A different source is copied whole, its role over the derived one.
    source.SetMode("S");
    // Set after SetMode, which would have derived SUPER. Assignment must carry this explicit role
    // across and not derive it again from "S".
    source.SetRoleNotDefined();
    target = source;
    EXPECT_EQ(target.GetMarketName(), "Other");
    EXPECT_EQ(target.GetMode(), "S");
    EXPECT_EQ(target.GetRole(), TEMPLATE_PERMS_NOT_DEFINED);
}

TEST(PERM_DESC, ACopyOwnsItsMarketModesAndAssignmentKeepsTheTargets)
{
    PERM_DESC market;
    market.m_marketModes = new MARKET_STRING_MODES();
    market.m_marketModes->m_partialModes = "c";
    {
        // The inner scope ends the copy's life before market is used again, so the copy must hold
        // a record of its own and not the same pointer.
        const PERM_DESC copy(market);
        ASSERT_NE(copy.m_marketModes, nullptr);
        EXPECT_NE(copy.m_marketModes, market.m_marketModes);
        EXPECT_EQ(copy.m_marketModes->m_partialModes, "c");
    }
    PERM_DESC other;
    other.SetCode("X");
    // Unlike copy construction, assignment leaves the pointer alone in both directions: other
    // stays without a record, and market keeps its own when other is assigned to it.
    other = market;
    EXPECT_EQ(other.m_marketModes, nullptr);
    MARKET_STRING_MODES* own = market.m_marketModes;
    market = other;
    EXPECT_EQ(market.m_marketModes, own);

    // A user may free the record itself.
    delete market.m_marketModes;
    // Cleared so that nothing later uses or frees the deleted record.
    market.m_marketModes = nullptr;
}

TEST(PERM_DESC, DirectChatAndCompare)
{
    PERM_DESC a;
    a.SetType(27);
    a.SetSubType(4);
    EXPECT_TRUE(a.IsDirectChat());
    // Type 27 alone is not enough; the subtype decides as well.
    a.SetSubType(3);
    EXPECT_FALSE(a.IsDirectChat());

    PERM_DESC b;
    a.SetCode("C");
    b.SetCode("C");
    a.SetName("N");
    b.SetName("N");
    // compare is looser than ==: code and name agree, while the type and subtype set on a make the
    // full comparison fail.
    EXPECT_TRUE(a.compare(b));
    EXPECT_FALSE(a == b);
}

// ---- market and class rights

struct ClassSpec
{
    // Defaults let a case spell out just the fields it is about. The constructor must stay
    // non-explicit, because the case table builds specs from plain nested braces.
    ClassSpec(std::string mode, Codes codes = {}, int type = 1, std::string firm = {}, std::string name = {})
        : mode(std::move(mode)), codes(std::move(codes)), type(type), firm(std::move(firm)), name(std::move(name))
    {
    }

    std::string mode;
    Codes codes;
    int type;
    std::string firm;
    std::string name;
};

CInfoUserMarketsClasses MarketOf(const std::vector<ClassSpec>& classes)
{
    CInfoUserMarketsClasses market;
    // The code is given because the derivation falls back on it as second firm ID when no class
    // names a firm.
    market.GetMarketPerm()->SetCode("MKT");
    // Classes get the IDs 10, 11, 12 and so on in list order; the tests address them by these
    // numbers.
    int id = 10;
    for (const ClassSpec& spec : classes)
    {
        auto& entry = market.m_classes[id++];
        entry.m_desc.SetMode(spec.mode);
        entry.m_desc.SetType(spec.type);
        entry.m_desc.SetFirmCode(spec.firm);
        entry.m_desc.SetName(spec.name);
        entry.m_clientCodes = spec.codes;
    }
    return market;
}

struct MarketCase
{
    const char* name;
    std::vector<ClassSpec> classes;
    // Takes the market by non-const reference, since one case goes on to push the values back
    // down.
    std::function<void(CInfoUserMarketsClasses&)> check;
};

const MarketCase MarketCases[] = {
    {"modes vc and v: v common, c partial",
     {{"vc"}, {"v"}},
     [](CInfoUserMarketsClasses& m)
     {
         // The letter v is in both classes and so is common; c is in one of the two and so is
         // partial. The market's mode consists of the common letters.
         EXPECT_EQ(m.m_market.m_marketModes->m_commonModes, "v");
         EXPECT_EQ(m.m_market.m_marketModes->m_partialModes, "c");
         EXPECT_EQ(m.m_market.GetMode(), "v");
         EXPECT_EQ(m.m_market.GetRole(), TEMPLATE_PERMS_OTHER);
     }},
    {"modes vc, vc and empty: c as often as v is common",
     {{"vc"}, {"vc"}, {""}},
     [](CInfoUserMarketsClasses& m)
     {
         // The letter c is measured against the number of classes with v, not against all classes:
         // both occur twice, so c is common, while v, in two of three classes, is partial.
         EXPECT_EQ(m.m_market.m_marketModes->m_commonModes, "c");
         EXPECT_EQ(m.m_market.m_marketModes->m_partialModes, "v");
         EXPECT_EQ(m.m_market.GetMode(), "c");
     }},
    {"modes v and empty: c joins a partial v",
     {{"v"}, {""}},
     [](CInfoUserMarketsClasses& m)
     {
         // One class of two has v, so v is partial, and c is listed with it although neither class
         // has it. Nothing is common, which leaves the mode empty.
         EXPECT_EQ(m.m_market.m_marketModes->m_partialModes, "vc");
         EXPECT_EQ(m.m_market.m_marketModes->m_commonModes, "");
         EXPECT_EQ(m.m_market.GetMode(), "");
     }},
    {"modes in descending letter order",
     {{"aSv"}, {"vaS"}},
     [](CInfoUserMarketsClasses& m)
     {
         // Sorted by descending character code: v is 118, a is 97 and S is 83, whatever order the
         // classes used.
         EXPECT_EQ(m.m_market.GetMode(), "vaS");
         EXPECT_EQ(m.m_market.GetRole(), TEMPLATE_PERMS_SUPER);
     }},
    {"different roles: not defined",
     {{"vS"}, {"v"}},
     [](CInfoUserMarketsClasses& m) { EXPECT_EQ(m.m_market.GetRole(), TEMPLATE_PERMS_NOT_DEFINED); }},
    {"codes AB and BC: B common, A and C partial",
     {{"v", {"A", "B"}}, {"v", {"B", "C"}}},
     [](CInfoUserMarketsClasses& m)
     {
         EXPECT_EQ(m.m_commonCodes, (Codes{"B"}));
         EXPECT_EQ(m.m_partialCodes, (Codes{"A", "C"}));
         // When codes differ, a single placeholder stands in the market's list and the quantity is
         // -1, so neither can be taken for real data.
         EXPECT_EQ(m.m_marketCodes, (Codes{"<...>"}));
         EXPECT_EQ(m.m_market.GetQtyCodes(), -1);
         // Each class receives the common B plus those partial codes it already had: A stays with
         // class 10 and C with class 11. The market's own list is emptied by the push.
         m.SetParameterToClassesFromMarket();
         EXPECT_EQ(m.m_classes[10].m_clientCodes, (Codes{"A", "B"}));
         EXPECT_EQ(m.m_classes[11].m_clientCodes, (Codes{"B", "C"}));
         EXPECT_EQ(m.m_classes[10].m_desc.GetQtyCodes(), 2);
         EXPECT_TRUE(m.m_marketCodes.empty());
     }},
    {"codes that all classes share",
     {{"v", {"A", "B"}}, {"v", {"A", "B"}}},
     [](CInfoUserMarketsClasses& m)
     {
         EXPECT_EQ(m.m_marketCodes, (Codes{"A", "B"}));
         EXPECT_EQ(m.m_market.GetQtyCodes(), 2);
     }},
    {"types 0 then 5",
     {{"v", {}, 0}, {"v", {}, 5}},
     [](CInfoUserMarketsClasses& m)
     {
         // A leading 0 counts as not yet set, so the 5 is taken without being flagged as a
         // difference.
         EXPECT_EQ(m.m_market.GetType(), 5);
         EXPECT_FALSE(m.m_market.m_marketModes->m_typesDiffer);
     }},
    {"types 5 then 0",
     {{"v", {}, 5}, {"v", {}, 0}},
     [](CInfoUserMarketsClasses& m)
     {
         // After a real type, 0 is a difference: it is taken and flagged. Later types are then
         // ignored, which is why 5, 6, 7 in the next case ends at 6.
         EXPECT_EQ(m.m_market.GetType(), 0);
         EXPECT_TRUE(m.m_market.m_marketModes->m_typesDiffer);
     }},
    {"types 5, 6, 7 keep the one that differed",
     {{"v", {}, 5}, {"v", {}, 6}, {"v", {}, 7}},
     [](CInfoUserMarketsClasses& m) { EXPECT_EQ(m.m_market.GetType(), 6); }},
    {"firm codes F, F and empty",
     {{"v", {}, 1, "F"}, {"v", {}, 1, "F"}, {"v", {}, 1, ""}},
     [](CInfoUserMarketsClasses& m)
     {
         // Two classes have F and one has none, so the firm code shows the placeholder while the
         // second firm ID still records F.
         EXPECT_EQ(m.m_market.GetFirmCode(), "<...>");
         EXPECT_EQ(m.m_market.GetFirmID2(), "F");
     }},
    {"firm codes all empty",
     {{"v"}, {"v"}, {"v"}},
     [](CInfoUserMarketsClasses& m)
     {
         EXPECT_EQ(m.m_market.GetFirmCode(), "");
         EXPECT_EQ(m.m_market.GetFirmID2(), "MKT");
     }},
    {"a class with C, then one with S, fixes level 2",
     {{"C", {}, 1, "", "first"}, {"S", {}, 1, "", "second"}},
     [](CInfoUserMarketsClasses& m)
     {
         // One class has C without S while another has S; the level is fixed at 2 and the first
         // class's name is kept with it.
         EXPECT_EQ(m.m_market.m_marketModes->m_modeLevel, 2);
         EXPECT_EQ(m.m_market.m_marketModes->m_modeLevelClass, "first");
     }},
    {"S everywhere fixes no level",
     {{"S", {}, 1, "", "first"}, {"S", {}, 1, "", "second"}},
     [](CInfoUserMarketsClasses& m)
     {
         EXPECT_EQ(m.m_market.m_marketModes->m_modeLevel, 0);
         EXPECT_EQ(m.m_market.m_marketModes->m_modeLevelClass, "");
     }},
    {"no classes",
     {},
     [](CInfoUserMarketsClasses& m)
     {
         // An empty market still gets its mode record, which the calling test asserts, with
         // everything else at zero or empty.
         EXPECT_EQ(m.m_market.GetType(), 0);
         EXPECT_EQ(m.m_market.GetQtyCodes(), 0);
         EXPECT_TRUE(m.m_marketCodes.empty());
         EXPECT_EQ(m.m_market.GetMode(), "");
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MarketCase; otherwise failures would show the struct's bytes instead of the case name.
void PrintTo(const MarketCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarketFromClasses : public testing::TestWithParam<MarketCase>
{
};

TEST_P(MarketFromClasses, Derives)
{
    CInfoUserMarketsClasses market = MarketOf(GetParam().classes);
    market.SetParameterToMarketFromClasses();
    // Must be fatal: the checks go straight through this pointer.
    ASSERT_NE(market.m_market.m_marketModes, nullptr);
    GetParam().check(market);
}

INSTANTIATE_TEST_SUITE_P(CInfoUserMarketsClasses, MarketFromClasses, testing::ValuesIn(MarketCases));

TEST(CInfoUserMarketsClasses, TagsMergeUpAndDown)
{
    CInfoUserMarketsClasses market = MarketOf({{"v"}, {"v"}});
    // Tags are pairs of ID and value. Tag 1 is 5 in both classes and stays 5 in the market; tag 2
    // is 7 in one and 8 in the other and becomes -1.
    market.m_classes[10].m_desc.GetTagsForEdit().Add({1, 5});
    market.m_classes[10].m_desc.GetTagsForEdit().Add({2, 7});
    market.m_classes[11].m_desc.GetTagsForEdit().Add({1, 5});
    market.m_classes[11].m_desc.GetTagsForEdit().Add({2, 8});
    market.SetParameterToMarketFromClasses();
    const auto& tags = market.m_market.GetTags();
    ASSERT_NE(tags.GetTagByID(1), nullptr);
    EXPECT_EQ(tags.GetTagByID(1)->Value, 5);
    ASSERT_NE(tags.GetTagByID(2), nullptr);
    EXPECT_EQ(tags.GetTagByID(2)->Value, -1);

    market.m_market.GetTagsForEdit().GetTag(1)->Value = 6;
    // The edited 6 reaches the classes, but the -1 of tag 2 is not written down, so class 11 keeps
    // its 8.
    market.SetParameterToClassesFromMarket();
    EXPECT_EQ(market.m_classes[10].m_desc.GetTags().GetTagByID(1)->Value, 6);
    EXPECT_EQ(market.m_classes[11].m_desc.GetTags().GetTagByID(2)->Value, 8);
}

TEST(CInfoUserMarketsClasses, PushingDownMergesPartialLettersAndFirmCodes)
{
    CInfoUserMarketsClasses market = MarketOf({{"vc", {}, 1, "F1"}, {"v", {}, 1, "F2"}});
    // Has to run before the edit, because the push relies on knowing which letters were partial.
    market.SetParameterToMarketFromClasses();
    // Common "v", partial "c"; the person adds "S" to the market.
    market.m_market.SetMode("vS");
    market.m_market.SetFirmCode("FX");
    // An empty dealer code is a real value for the push: it overwrites the "D" of class 10.
    market.m_market.SetCodeAtDealer("");
    market.m_classes[10].m_desc.SetCodeAtDealer("D");
    market.SetParameterToClassesFromMarket();
    // The market's "vS" is joined with the partial c that class 10 had, then ordered by ascending
    // code: S, c, v. Class 11 never had c and gets "Sv".
    EXPECT_EQ(market.m_classes[10].m_desc.GetMode(), "Scv");
    EXPECT_EQ(market.m_classes[11].m_desc.GetMode(), "Sv");
    EXPECT_EQ(market.m_classes[11].m_desc.GetRole(), TEMPLATE_PERMS_SUPER);
    EXPECT_EQ(market.m_classes[10].m_desc.GetFirmCode(), "FX");
    EXPECT_EQ(market.m_classes[10].m_desc.GetCodeAtDealer(), "");

    // A mixed firm code at market level leaves the classes' own.
    market.m_market.SetFirmCode("<...>");
    market.m_classes[11].m_desc.SetFirmCode("F2");
    market.SetParameterToClassesFromMarket();
    EXPECT_EQ(market.m_classes[11].m_desc.GetFirmCode(), "F2");
}

TEST(CInfoUserMarketsClasses, AMarketRoleOfFourLeavesTheClassModes)
{
    CInfoUserMarketsClasses market = MarketOf({{"vS"}, {"v"}});
    market.SetParameterToMarketFromClasses();
    ASSERT_EQ(market.m_market.GetRole(), TEMPLATE_PERMS_NOT_DEFINED);
    // The undefined role survives this call, and with it the push skips the modes, so emptying the
    // market's mode takes no letter from the classes.
    market.m_market.SetMode("");
    market.SetParameterToClassesFromMarket();
    EXPECT_EQ(market.m_classes[10].m_desc.GetMode(), "vS");
    EXPECT_EQ(market.m_classes[11].m_desc.GetMode(), "v");
}

TEST(CInfoUserMarketsClasses, WithoutAMarketRecordOnlyTheCodesGoDown)
{
    CInfoUserMarketsClasses market = MarketOf({{"vS", {"A"}}, {"v", {"B"}}});
    // The codes are filled in by hand because the derivation is not run; the market has no mode
    // record, and the "x" set below stays at market level.
    market.m_commonCodes = {"C"};
    market.m_marketCodes = {"C"};
    market.m_market.SetMode("x");
    market.SetParameterToClassesFromMarket();
    EXPECT_EQ(market.m_classes[10].m_clientCodes, (Codes{"C"}));
    EXPECT_EQ(market.m_classes[10].m_desc.GetQtyCodes(), 1);
    EXPECT_EQ(market.m_classes[10].m_desc.GetMode(), "vS");
    EXPECT_TRUE(market.m_marketCodes.empty());

    // Empty common codes are pushed as well: with no partial codes recorded, the classes end up
    // with none and a quantity of 0.
    market.m_commonCodes.clear();
    market.SetParameterToClassesFromMarket();
    EXPECT_TRUE(market.m_classes[10].m_clientCodes.empty());
    EXPECT_EQ(market.m_classes[10].m_desc.GetQtyCodes(), 0);
}

TEST(CInfoUserMarketsClasses, LookupsAndClear)
{
    CInfoUserMarketsClasses market = MarketOf({{"v", {"A"}, 5}});
    // The value is 2 to the power of 32, so it would be lost if it passed through a 32-bit
    // integer.
    market.m_classes[10].m_desc.SetBehaviorSpecial(0x100000000LL);
    int type = -9;
    long long special = -9;
    // An unknown class returns 0 and leaves both outputs alone, which is why they start at -9.
    EXPECT_EQ(market.GetClassFlags(99, type, special), 0);
    EXPECT_EQ(type, -9);
    EXPECT_EQ(market.GetClassFlags(10, type, special), 1);
    EXPECT_EQ(type, 5);
    EXPECT_EQ(special, 0x100000000LL);
    ASSERT_NE(market.GetVecOfClientCodesForClassID(10), nullptr);
    EXPECT_EQ(market.GetVecOfClientCodesForClassID(11), nullptr);

    market.SetParameterToMarketFromClasses();
    MARKET_STRING_MODES* record = market.m_market.m_marketModes;
    market.Clear();
    EXPECT_TRUE(market.m_classes.empty());
    EXPECT_EQ(market.m_market.GetCode(), "");
    // Clear drops the classes and the market's description but not the mode record or the market's
    // codes, so a reused object still carries the old "A".
    EXPECT_EQ(market.m_market.m_marketModes, record);
    EXPECT_EQ(market.m_marketCodes, (Codes{"A"}));
}

TEST(ClassPermsDescription, CodeSetsKeepTheListSortedWithoutRepeats)
{
    CInfoUserMarketsClasses::ClassPermsDescription entry;
    // Deliberately unsorted. Adding B and A sorts the whole list and does not repeat the A that is
    // already there.
    entry.m_clientCodes = {"C", "A"};
    const std::set<std::string> more = {"B", "A"};
    entry.AddSetOfClientsCodes(&more);
    EXPECT_EQ(entry.m_clientCodes, (Codes{"A", "B", "C"}));
    // Z is not in the list and is ignored; only B goes.
    const std::set<std::string> less = {"B", "Z"};
    entry.DelSetOfClientsCodes(&less);
    EXPECT_EQ(entry.m_clientCodes, (Codes{"A", "C"}));
    entry.AddSetOfClientsCodes(nullptr);
    entry.DelSetOfClientsCodes(nullptr);
    EXPECT_EQ(entry.m_clientCodes, (Codes{"A", "C"}));
    entry.m_value = 4;
    entry.m_desc.SetCode("X");
    entry.Clear();
    EXPECT_TRUE(entry.m_clientCodes.empty());
    EXPECT_EQ(entry.m_desc.GetCode(), "");
    // Clear leaves the value alone, so a reused entry still has 4.
    EXPECT_EQ(entry.m_value, 4);
}

TEST(CLASS_MARKET_PERM_DESC, OrdersByTheSignedLetterThenTheNumber)
{
    CLASS_MARKET_PERM_DESC a, b, high;
    a.SetPermRes('a', 2);
    b.SetPermRes('a', 3);
    // As a signed char 0xE0 is -32, which sorts below "a" at 97; an unsigned comparison would
    // place it above.
    high.SetPermRes(static_cast<char>(0xE0), 1);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(high < a);
    CLASS_MARKET_PERM_DESC c;
    c = &b;
    EXPECT_TRUE(c == b);
    // The cast selects assignment from a pointer. A null source leaves the target as it was, still
    // equal to b.
    c = static_cast<const CLASS_MARKET_PERM_DESC*>(nullptr);
    EXPECT_TRUE(c == b);
}

} // namespace
