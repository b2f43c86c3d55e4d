// The security-class panel's list rules without windows: the type lists of
// both languages, the shown types, the subtype lists with their "Unknown"
// entries, what a save writes as subtype, the change rule over the bits the
// features part carries, the position code cleaning and the market filter.
#include "classes/DlgMivoClass.h"
#include "classes/tests/ClassRows.h"

#include "velcore/helpers/VlkClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korrin::classpanel;

namespace
{
// Keeps the data value of each entry and its place in the list, and drops the entry's other field,
// so a comparison through this helper says nothing about that field.
std::vector<int> Codes(const std::vector<Entry>& entries)
{
    std::vector<int> codes;
    for (const Entry& e : entries)
        codes.push_back(e.data);
    return codes;
}

// The first argument is the same 5 for each record, so two records built here differ by type and
// subtype alone.
CInfoSecClassInternal Class(int type, int subtype = 0)
{
    return classes_test::TypedClass(5, type, subtype);
}

TEST(ClassPanelTypes, ListOrderPerLanguage)
{
    struct Case
    {
        unsigned language;
        bool vlk;
        std::vector<int> order;
    };
    // Only the middle part depends on the language and the vlk flag; head and tail are fixed. With
    // vlk the whole list holds 6 + 16 + 7 = 29 entries, the values 0 to 30 without 19 and 20;
    // without vlk type 10 drops out as well.
    const std::vector<int> head = {1, 2, 3, 4, 7, 0};
    const std::vector<int> tail = {25, 26, 27, 28, 29, 30, 23};
    const Case cases[] = {
        {1049, true, {14, 13, 16, 21, 10, 22, 9, 18, 11, 12, 6, 5, 8, 24, 15, 17}},
        {1049, false, {14, 13, 16, 21, 22, 9, 18, 11, 12, 6, 5, 8, 24, 15, 17}},
        {1033, true, {16, 14, 13, 18, 10, 9, 12, 15, 21, 22, 11, 17, 5, 8, 24, 6}},
        {1033, false, {16, 14, 13, 18, 9, 12, 15, 21, 22, 11, 17, 5, 8, 24, 6}},
        // Any language but Russian takes the second order.
        {1031, false, {16, 14, 13, 18, 9, 12, 15, 21, 22, 11, 17, 5, 8, 24, 6}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> expected = head;
        expected.insert(expected.end(), c.order.begin(), c.order.end());
        expected.insert(expected.end(), tail.begin(), tail.end());
        const std::vector<int> got = Codes(TypeList(c.language, c.vlk));
        EXPECT_EQ(got, expected) << c.language << " vlk " << c.vlk;
        for (int never : {19, 20})
            EXPECT_EQ(std::count(got.begin(), got.end(), never), 0);
    }
    // The loop above compares data values only. These two checks compare whole entries, at the
    // first place (from the head) and the last (from the tail).
    EXPECT_EQ(TypeList(1033, false).front(), (Entry{25351, 1}));
    EXPECT_EQ(TypeList(1049, false).back(), (Entry{25622, 23}));
}

TEST(ClassPanelTypes, ShownTypes)
{
    // Type 10 needs both this flag in the special bits and vlk switched on: the three rows for
    // type 10 below take away one condition at a time, and either loss hides the type.
    const std::int64_t dealing = GetVlkClassFlag(VLK_CLASSES_TYPES(2));
    struct Case
    {
        int type;
        int subtype;
        std::int64_t special;
        bool vlk;
        bool shown;
    };
    // Being in TypeList is not enough to be a shown type: 0 is listed there but is refused here.
    // Type 23 also depends on its subtype, so 1 and 7 are shown while 0 and 2 are not.
    const Case cases[] = {
        {1, 0, 0, false, true},       {30, 0, 0, false, true},        {19, 0, 0, true, false},
        {20, 0, 0, true, false},      {0, 0, 0, true, false},         {31, 0, 0, true, false},
        {10, 0, dealing, true, true}, {10, 0, dealing, false, false}, {10, 0, 0, true, false},
        {23, 2, 0, false, false},     {23, 1, 0, false, true},        {23, 7, 0, false, true},
        {23, 0, 0, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsShownType(c.type, c.subtype, c.special, c.vlk), c.shown) << c.type << "/" << c.subtype;
}

TEST(ClassPanelTypes, SubtypeListsAndUnknown)
{
    struct Case
    {
        int t, s, requestType, requestSubtype;
        std::vector<int> entries;
        int selected;
    };
    // The selected value is an entry's data, not its index: {25, 3} gives the entries {0, 3} and
    // selects 3, which stands at index 1. A result of -1 means no selection, as for type 5 with
    // subtype 9, which gets no "Unknown" entry, or for type 6 with subtype 0, although 0 is in the
    // list.
    const Case cases[] = {
        // "Swaps" chosen for a class of another type: "Unknown" (4) shows.
        {6, 0, 1, 0, {0, 1, 2, 3, 4}, 4},
        // A swap class shows its own subtype; an unknown one shows "Unknown".
        {6, 2, 6, 2, {0, 1, 2, 3}, 2},
        {6, 4, 6, 4, {0, 1, 2, 3, 4}, 4},
        {6, 0, 6, 0, {0, 1, 2, 3}, -1},
        {16, 0, 1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 8},
        {16, 3, 16, 3, {0, 1, 2, 3, 4, 5, 6, 7}, 3},
        {5, 5, 5, 5, {0, 1, 2, 3, 4, 5}, 5},
        {5, 9, 5, 9, {0, 1, 2, 3, 4, 5}, -1},
        {23, 4, 23, 4, {1, 4, 5, 6, 7}, 4},
        {25, 3, 25, 3, {0, 3}, 3},
        {27, 5, 27, 5, {1, 2, 3, 4, 5}, 5},
        {1, 3, 1, 3, {}, -1},
    };
    for (const Case& c : cases)
    {
        const SubtypeList list = FillSubtypes(c.t, c.s, c.requestType, c.requestSubtype);
        EXPECT_EQ(Codes(list.entries), c.entries) << c.t << "/" << c.s;
        EXPECT_EQ(list.selected, c.selected) << c.t << "/" << c.s;
    }
}

TEST(ClassPanelTypes, SavedSubtype)
{
    struct Case
    {
        int type, selected, loaded, saved;
    };
    // Having no selection (-1) saves 0. Types 1 and 26 save 0 even when the selected and the
    // loaded subtype agree on another value, as {26, 1, 1, 0} shows.
    const Case cases[] = {
        {6, 4, 9, 9},  // "Swaps" with "Unknown" keeps the loaded subtype
        {16, 8, 9, 0}, // "Algorithmic orders" with "Unknown" saves 0
        {16, 5, 9, 5}, {5, -1, 3, 0}, {23, 2, 2, 2}, {23, 6, 2, 6},
        {1, 3, 3, 0},  {25, 3, 0, 3}, {27, 0, 4, 0}, {26, 1, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SavedSubtype(c.type, c.selected, c.loaded), c.saved) << c.type << "/" << c.selected;
}

TEST(ClassPanelTypes, AmountInCurrencyOnlyForThreeTypes)
{
    // Walks the whole range, including 19 and 20 which the type list never offers, so a further
    // type that starts to keep the amount fails here.
    for (int type = 0; type <= 30; ++type)
        EXPECT_EQ(KeepsAmountInCurrency(type), type == 7 || type == 22 || type == 25) << type;
}

TEST(ClassPanelChange, BitsTheFeaturesCarry)
{
    struct Case
    {
        const char* what;
        std::int64_t behavior;
        std::int64_t special;
        bool changed;
    };
    // The two bit fields are judged separately: 0x20 counts as a change in the special bits but
    // not in the behavior bits.
    const Case cases[] = {
        {"MDealing class alone", 0, 0x20, true},
        {"NDM with CCP (bit 33)", 1LL << 33, 0, true},
        {"OMS class", 0x8000000, 0, true},
        {"bit no box carries", 0x20, 0, false},
        {"high bit no box carries", 1LL << 35, 0, false},
        {"special bit no box carries", 0, 0x4, false},
    };
    const CInfoSecClassInternal shown = Class(1);
    for (const Case& c : cases)
    {
        CInfoSecClassInternal fields = shown;
        // XOR flips the bit whatever its value in the base record, so the copy is sure to differ
        // from it in exactly the bits of the case.
        fields.m_behavior ^= c.behavior;
        fields.m_specialBehavior ^= c.special;
        EXPECT_EQ(IsClassChanged(fields, shown, false, false, false), c.changed) << c.what;
    }
    // Every box of the table toggles a bit of the mask.
    for (const Feature& feature : Features())
    {
        // A fresh copy for each feature keeps the flips from adding up, so each bit has to be
        // noticed on its own.
        CInfoSecClassInternal fields = shown;
        (feature.special ? fields.m_specialBehavior : fields.m_behavior) ^= feature.bit;
        EXPECT_TRUE(IsClassChanged(fields, shown, false, false, false)) << feature.controlId;
    }
    // The loop above would also pass on an empty or shortened table; the count rules that out and
    // has to follow when a feature is added or removed.
    EXPECT_EQ(Features().size(), 21u);
}

TEST(ClassPanelChange, TypesLinksAndSource)
{
    // Comparing the record with itself leaves the flag arguments as the only possible source of a
    // change: the first and the second are each enough alone.
    const CInfoSecClassInternal shown = Class(1);
    EXPECT_FALSE(IsClassChanged(shown, shown, false, false, false));
    EXPECT_TRUE(IsClassChanged(shown, shown, true, false, false));
    EXPECT_TRUE(IsClassChanged(shown, shown, false, true, false));
    CInfoSecClassInternal other = shown;
    other.m_type = 2;
    EXPECT_TRUE(IsClassChanged(other, shown, false, false, false));
    // Between two types that are not shown (both "Unknown") nothing changed.
    CInfoSecClassInternal a = Class(19), b = Class(20);
    // The type numbers differ, yet the records count as equal, so the rule can't be a plain
    // comparison of m_type.
    EXPECT_FALSE(IsClassChanged(a, b, false, false, false));
    // A dealing class whose dealing type alone changed.
    CInfoSecClassInternal d1 = Class(10), d2 = Class(10);
    // Both records have type 10, so only the special bits tell them apart. This is the one call in
    // these tests that passes true as the last argument.
    d1.m_specialBehavior = GetVlkClassFlag(VLK_CLASSES_TYPES(2));
    d2.m_specialBehavior = GetVlkClassFlag(VLK_CLASSES_TYPES(3));
    EXPECT_TRUE(IsClassChanged(d1, d2, false, false, true));
    CInfoSecClassInternal texts = shown;
    texts.m_curTag = "AB";
    EXPECT_TRUE(IsClassChanged(texts, shown, false, false, false));
}

TEST(ClassPanelPositionCode, CleaningAndWrongPieces)
{
    struct Case
    {
        std::string text;
        std::string cleaned;
        std::vector<std::string> wrong;
    };
    // Pieces are split at "|", trimmed, and dropped when empty; wrong ones are reported but stay
    // in the cleaned text. The literal with \x7f is written in two parts because a hex escape
    // takes in all hex digits that follow, and "ABCD" would become part of it.
    const Case cases[] = {
        {" AB | CD ||EF ", "AB|CD|EF", {}},
        {"ABCDE|A B", "ABCDE|A B", {"ABCDE", "A B"}},
        {"\t\x7f"
         "ABCD\r\n|",
         "ABCD",
         {}},
        {"", "", {}},
        {"|||", "", {}},
        {"ABCD|ABCDE", "ABCD|ABCDE", {"ABCDE"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> wrong;
        // With the limit of 4, "ABCD" passes and "ABCDE" is wrong by length, while "A B" is short
        // enough and wrong for its inner space.
        EXPECT_EQ(CleanPositionCode(c.text, 4, &wrong), c.cleaned) << c.text;
        EXPECT_EQ(wrong, c.wrong) << c.text;
    }
    EXPECT_EQ(PositionCodeMessage("Check if the <%s> field values are correct:\n%s", "Position code", {"ABCDE", "A B"}),
              "Check if the <Position code> field values are correct:\nABCDE, A B");
    // A label that itself holds "%s" is text, not a place for the pieces.
    EXPECT_EQ(PositionCodeMessage("<%s>:%s", "a%sb", {"X"}), "<a%sb>:X");
}

TEST(ClassPanelMarkets, KindsDoNotShareAMarket)
{
    // Markets 1 to 3 each get one class of a different kind below; market 4 stays without a class
    // and so must be offered to each kind.
    std::vector<CInfoMarket> markets(4);
    for (int i = 0; i < 4; ++i)
    {
        markets[i].m_id = i + 1;
        markets[i].m_name = "M" + std::to_string(i + 1);
    }
    std::vector<CInfoSecClass> classes(3);
    classes[0].m_marketId = 1; // a plain class
    classes[0].m_type = 1;
    classes[1].m_marketId = 2; // a dealing class
    classes[1].m_type = 10;
    classes[2].m_marketId = 3; // an instructions class
    classes[2].m_type = 12;
    const auto ids = [](const std::vector<CInfoMarket>& list)
    {
        std::vector<int> out;
        for (const auto& m : list)
            out.push_back(m.m_id);
        return out;
    };
    // For type 1, markets 2 and 3 are taken by classes of other kinds and drop out. Market 1 stays
    // because its class is of the same kind, which gives {1, 4}.
    EXPECT_EQ(ids(MarketsForType(markets, classes, 1)), (std::vector<int>{1, 4}));
    EXPECT_EQ(ids(MarketsForType(markets, classes, 10)), (std::vector<int>{2, 4}));
    EXPECT_EQ(ids(MarketsForType(markets, classes, 12)), (std::vector<int>{3, 4}));
    // Without classes no market is taken, so the full list comes back in its order.
    EXPECT_EQ(ids(MarketsForType(markets, {}, 1)), (std::vector<int>{1, 2, 3, 4}));
}
} // namespace
