/*
 * Checks the list containers the editor's model is built on: a sorted list with binary search, an
 * open hash list, an owning list, two string lists, and the matching of commission type endings.
 * Number supplies small records whose value decides order and equality while the tag tells equal
 * ones apart. NumberList and NumberHash plug that value into the base classes through Compare,
 * Hash and Equals, so the tests reach the base classes' own search, bucket and sort code.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "ScrivelFixture.h"
#include "model/SectionRecords.h"
#include "text/MivoListUtils.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class ListsTest : public EditorTest
{
};

// Comparison and hashing look at value alone; tag shows which of several equal records a list
// returned.
struct Number : TObject
{
    explicit Number(int v, int t = 0) : value(v), tag(t) {}
    int value;
    int tag;
};

class NumberList : public TBinSearchList
{
public:
    NumberList() : TBinSearchList(4) {}
    int Compare(const TObject* item, const TObject* key) const override
    {
        // The sign carries the order: 1 against 3 gives -2. The test values are small, so the
        // subtraction cannot overflow.
        return static_cast<const Number*>(item)->value - static_cast<const Number*>(key)->value;
    }
};

class NumberHash : public THashOpenList
{
public:
    using THashOpenList::THashOpenList;
    std::uint32_t Hash(const TObject* item) const override
    {
        // With 3 buckets, 1, 4 and 7 all land in bucket 1. Records that Equals accepts must hash
        // alike, or Find would look in the wrong bucket; both use value, so they do.
        return static_cast<std::uint32_t>(static_cast<const Number*>(item)->value) % BucketCount();
    }
    bool Equals(const TObject* item, const TObject* key) const override
    {
        return static_cast<const Number*>(item)->value == static_cast<const Number*>(key)->value;
    }
};

TEST_F(ListsTest, BinarySearchAnswersTheFirstPlaceNotBeforeTheKey)
{
    struct Case
    {
        std::vector<int> items;
        int key;
        int index;
        bool found;
    };
    // The index is where the key would be inserted: 4 in {1, 3, 5} gives 2, and 9 gives 3, one
    // past the last item. With equal items it is the first of them, so {3, 3, 3} gives 0.
    for (const Case& c : {Case{{}, 1, 0, false}, Case{{1, 3, 5}, 4, 2, false}, Case{{1, 3, 5}, 3, 1, true},
                          Case{{3, 3, 3}, 3, 0, true}, Case{{1, 3, 5}, 9, 3, false}})
    {
        NumberList list;
        for (const int v : c.items)
        {
            list.Add(new Number(v));
        }
        const Number key(c.key);
        // Starts outside the valid range, so a search that misses without setting the index fails
        // the check.
        int index = -1;
        EXPECT_EQ(list.BinarySearch(&key, index), c.found) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
    }
}

TEST_F(ListsTest, AddingAnEqualItemGoesBeforeTheFirstEqualOne)
{
    NumberList list;
    list.Add(new Number(3, 1));
    list.Add(new Number(1));
    list.Add(new Number(3, 2));
    ASSERT_EQ(list.Count(), 3);
    // The order is now 1, 3 with tag 2, 3 with tag 1: the newer equal record stands in front, and
    // Find below returns it.
    EXPECT_EQ(static_cast<Number*>(list.Items(1))->tag, 2);
    EXPECT_EQ(static_cast<Number*>(list.Items(2))->tag, 1);
    const Number key(3);
    EXPECT_EQ(static_cast<Number*>(list.Find(&key))->tag, 2);
    const Number missing(2);
    EXPECT_EQ(list.Find(&missing), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ListsTest, HashListHolesStayUntilPack)
{
    NumberHash list(7);
    // The buckets are made with the first Add, not by the constructor.
    EXPECT_FALSE(list.HasBuckets());
    for (const int v : {1, 2, 3})
    {
        list.Add(new Number(v));
    }
    EXPECT_TRUE(list.HasBuckets());
    list.RemoveAt(1, true);
    // RemoveAt empties the place but keeps it, so the count stays at 3 and the later items keep
    // their indexes.
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItem(1), nullptr);
    list.RemoveAt(1, true); // a hole: nothing happens
    const Number two(2);
    EXPECT_EQ(list.Find(&two), nullptr);
    list.Pack();
    EXPECT_EQ(list.GetCount(), 2);
    const Number three(3);
    // Pack has moved this record from index 2 to 1, and the lookup by bucket must still reach it.
    EXPECT_EQ(list.Find(&three), list.GetItem(1));
}

TEST_F(ListsTest, RemovingFromABucketNeverMadeChangesNothing)
{
    NumberHash list(10);
    list.Add(new Number(1));
    // 11 goes to bucket 1, which exists; 5 to bucket 5, which was never made.
    Number stranger(5);
    // The record lives on the stack, so Remove must neither free it nor create its bucket.
    list.Remove(&stranger);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_TRUE(list.Bucket(&stranger).empty());
    auto* one = static_cast<Number*>(list.GetItem(0));
    list.Remove(one);
    EXPECT_EQ(list.GetCount(), 0);
    // Remove takes the record out of the list without freeing it, so it is the caller's again.
    delete one;
}

// Removals free their places for later items: the chains of the buckets
// keep every item once, in the order it came, whichever end or middle an
// item left from.
TEST_F(ListsTest, AHashListsRemovalsMakeRoomForLaterItemsInTheirBucketsOrder)
{
    NumberHash list(3);
    std::vector<Number*> first;
    for (int v = 0; v < 12; ++v)
    {
        first.push_back(new Number(v, 1));
        list.Add(first.back());
    }
    // Bucket 0 held 0, 3, 6, 9; bucket 2 held 2, 5, 8, 11.
    for (Number* gone : {first[0], first[6], first[5]})
    {
        list.Remove(gone);
        delete gone;
    }
    // Remove closes the gap in the flat list, unlike RemoveAt, so the last index here is 8 and
    // still holds 11.
    list.RemoveAt(list.GetCount() - 1, true); // 11, the end of bucket 2
    std::vector<Number*> later;
    // With 3 buckets, 0, 6 and 3 go to bucket 0, and 14 and 20 to bucket 2. The tag 2 marks them
    // as the later batch.
    for (const int v : {0, 6, 3, 14, 20})
    {
        later.push_back(new Number(v, 2));
        list.Add(later.back());
    }
    const Number zero(0), two(2), one(1);
    EXPECT_EQ(list.Bucket(&zero), (THashOpenList::TBucket{first[3], first[9], later[0], later[1], later[2]}));
    EXPECT_EQ(list.Bucket(&two), (THashOpenList::TBucket{first[2], first[8], later[3], later[4]}));
    EXPECT_EQ(list.Bucket(&one), (THashOpenList::TBucket{first[1], first[4], first[7], first[10]}));
    const Number three(3), eleven(11), five(5);
    // Two records of value 3 are now in the bucket; the older one stands first and is the one
    // found.
    EXPECT_EQ(list.Find(&three), first[3]);
    EXPECT_EQ(list.Find(&eleven), nullptr);
    EXPECT_EQ(list.Find(&five), nullptr);
    EXPECT_EQ(list.Find(&zero), later[0]);
    list.Pack();
    // Twelve added, four removed and five added make 13. The hole left by RemoveAt counted until
    // Pack dropped it.
    EXPECT_EQ(list.GetCount(), 13);
}

TEST_F(ListsTest, HashListSortsTheFlatListStably)
{
    NumberHash list(3);
    list.Add(new Number(2, 1));
    list.Add(new Number(1, 2));
    list.Add(new Number(2, 3));
    list.Sort([](const TObject* a, const TObject* b)
              { return static_cast<const Number*>(a)->value - static_cast<const Number*>(b)->value; });
    // The records 2, 1, 2 with tags 1, 2, 3 become 1, 2, 2 with tags 2, 1, 3: the two equal ones
    // keep their order.
    EXPECT_EQ(static_cast<Number*>(list.GetItem(0))->tag, 2);
    EXPECT_EQ(static_cast<Number*>(list.GetItem(1))->tag, 1);
    EXPECT_EQ(static_cast<Number*>(list.GetItem(2))->tag, 3);
    const Number two(2);
    EXPECT_EQ(static_cast<Number*>(list.Find(&two))->tag, 1); // bucket order is insertion order
}

// The flat list ends as one stable sort of it leaves it, whatever part of
// it came in order: equal values keep the order they were added in.
TEST_F(ListsTest, HashListSortsAnyShapeAsAStableSortDoes)
{
    struct Case
    {
        const char* name;
        std::vector<int> values;
    };
    // The shapes vary how long the ordered run at the front is and what follows it, so that a sort
    // which treats such a run specially is tested on both sides of it.
    for (const Case& c : {Case{"empty", {}}, Case{"in order", {1, 2, 2, 5}}, Case{"reversed", {5, 4, 4, 1}},
                          Case{"ordered front, equals after", {1, 3, 3, 7, 3, 1, 7, 0, 3}},
                          Case{"ordered front, one item after", {2, 4, 6, 8, 5}}, Case{"all equal", {4, 4, 4, 4}},
                          Case{"disorder at the front", {3, 1, 2, 2, 9, 1}}})
    {
        NumberHash list(4);
        std::vector<std::pair<int, int>> expected;
        for (std::size_t i = 0; i < c.values.size(); ++i)
        {
            // The tag is the place of insertion, so comparing value and tag together shows up any
            // swap of equal values.
            list.Add(new Number(c.values[i], static_cast<int>(i)));
            expected.emplace_back(c.values[i], static_cast<int>(i));
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        list.Sort([](const TObject* a, const TObject* b)
                  { return static_cast<const Number*>(a)->value - static_cast<const Number*>(b)->value; });
        std::vector<std::pair<int, int>> sorted;
        for (int i = 0; i < list.GetCount(); ++i)
        {
            const auto* n = static_cast<const Number*>(list.GetItem(i));
            sorted.emplace_back(n->value, n->tag);
            // The stored hash has to travel with its record when the sort moves it.
            EXPECT_EQ(list.HashAt(i), list.Hash(n)) << c.name << " " << i;
        }
        EXPECT_EQ(sorted, expected) << c.name;
    }
}

TEST_F(ListsTest, AHashListKeepsEveryItemWithTheHashItWasFiledUnder)
{
    NumberHash list(5);
    for (const int v : {7, 3, 9, 1, 4, 8})
    {
        list.Add(new Number(v));
    }
    list.RemoveAt(2, true);
    list.Pack();
    // The operands are swapped, which sorts from high to low. After 9 is removed the order is 8,
    // 7, 4, 3, 1.
    list.Sort([](const TObject* a, const TObject* b)
              { return static_cast<const Number*>(b)->value - static_cast<const Number*>(a)->value; });
    ASSERT_EQ(list.GetCount(), 5);
    for (int i = 0; i < list.GetCount(); ++i)
    {
        EXPECT_EQ(list.HashAt(i), list.Hash(list.GetItem(i))) << i;
    }
    EXPECT_EQ(static_cast<Number*>(list.GetItem(0))->value, 8);
    EXPECT_EQ(static_cast<Number*>(list.GetItem(4))->value, 1);
}

TEST_F(ListsTest, AClearedHashListFindsOnlyWhatCameAfter)
{
    NumberHash list(3);
    for (const int v : {1, 2, 3, 4, 5, 6})
    {
        // Tag 1 marks the records from before Clear and tag 2 those from after it, so a leftover 4
        // could not pass for the new one.
        list.Add(new Number(v, 1));
    }
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    list.Add(new Number(4, 2));
    list.Add(new Number(7, 2));
    for (const int v : {1, 2, 3, 5, 6})
    {
        const Number gone(v);
        EXPECT_EQ(list.Find(&gone), nullptr) << v;
    }
    const Number four(4);
    ASSERT_NE(list.Find(&four), nullptr);
    EXPECT_EQ(static_cast<Number*>(list.Find(&four))->tag, 2);
    // 1, 4 and 7 share a bucket: it holds the two new items only.
    const Number one(1);
    EXPECT_EQ(list.Bucket(&one), (THashOpenList::TBucket{list.GetItem(0), list.GetItem(1)}));
}

// An owning list makes its storage with its first record and frees it with
// the last: every change works from the never-filled and the cleared state.
TEST_F(ListsTest, AnOwningListWorksFromEmptyAndFreesItsRecords)
{
    // The destructor logs the value, so the vector tells which records were freed and in what
    // order. That vector must outlive the records, which hold a reference to it.
    struct Record
    {
        Record(int v, std::vector<int>& freed) : value(v), freed(freed) {}
        ~Record() { freed.push_back(value); }
        int value;
        std::vector<int>& freed;
    };
    const auto values = [](const TOwnedList<Record>& list)
    {
        std::vector<int> out;
        for (const auto& record : list)
        {
            out.push_back(record->value);
        }
        return out;
    };
    using Change = void (*)(TOwnedList<Record>&, std::vector<int>&);
    const struct
    {
        const char* name;
        // A plain function pointer takes lambdas without captures only, which is why the log is
        // passed in as an argument.
        Change change;
        std::vector<int> values;
    } cases[] = {
        {"insert at the start",
         [](TOwnedList<Record>& l, std::vector<int>& f) { l.insert(l.begin(), std::make_unique<Record>(1, f)); },
         {1}},
        {"insert at the end",
         [](TOwnedList<Record>& l, std::vector<int>& f) { l.insert(l.end(), std::make_unique<Record>(2, f)); },
         {2}},
        {"emplace", [](TOwnedList<Record>& l, std::vector<int>& f) { l.emplace(l.cbegin(), new Record(3, f)); }, {3}},
        {"an empty range erased",
         [](TOwnedList<Record>& l, std::vector<int>&) { EXPECT_EQ(l.erase(l.begin(), l.end()), l.end()); },
         {}},
        {"erase_if",
         [](TOwnedList<Record>& l, std::vector<int>&) { EXPECT_EQ(erase_if(l, [](const auto&) { return true; }), 0u); },
         {}},
        {"reserve and resize to nothing",
         [](TOwnedList<Record>& l, std::vector<int>&)
         {
             l.reserve(0);
             l.resize(0);
         },
         {}},
    };
    // A cleared list has had storage and given it up; a never filled one has had none. Both must
    // accept the same changes.
    for (const bool cleared : {false, true})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (cleared ? ", cleared" : ", never filled"));
            // Declared before the lists so that it is destroyed after them; their records still
            // write to it as they go.
            std::vector<int> freed;
            TOwnedList<Record> list;
            if (cleared)
            {
                list.push_back(std::make_unique<Record>(9, freed));
                list.clear();
                EXPECT_EQ(freed, (std::vector<int>{9}));
                // Drops the 9 from the setup, so that the last check sees just the records of the
                // case itself.
                freed.clear();
            }
            EXPECT_TRUE(list.empty());
            EXPECT_EQ(list.begin(), list.end());
            // The bounds check has to work even where there is no storage to look into.
            EXPECT_THROW(list.at(0), std::out_of_range);
            c.change(list, freed);
            EXPECT_EQ(values(list), c.values);
            EXPECT_EQ(list.size(), c.values.size());
            TOwnedList<Record> moved(std::move(list));
            // The moved-from list must end up empty, or both lists would own the same records.
            EXPECT_TRUE(list.empty());
            EXPECT_EQ(values(moved), c.values);
            moved.emplace_back(new Record(5, freed));
            erase_if(moved, [](const auto& r) { return r->value != 5; });
            EXPECT_EQ(values(moved), (std::vector<int>{5}));
            // The erase_if freed the records of the case, while 5 is still alive in moved.
            // Inserting 1 thus logs {1}, and a case that adds nothing logs nothing.
            EXPECT_EQ(freed, c.values);
        }
    }
}

TEST_F(ListsTest, HashStringListComparesExactly)
{
    THashStringList list(100);
    list.AddString("ABC");
    EXPECT_NE(list.FindString("ABC"), nullptr);
    EXPECT_EQ(list.FindString("abc"), nullptr);
    list.AddString(AnsiString(300, 'x'));
    // No more than 255 characters count: the string of 300 is found by its first 255.
    EXPECT_NE(list.FindString(AnsiString(255, 'x')), nullptr);
}

TEST_F(ListsTest, StringListExFollowsItsCaseFlag)
{
    TStringListEx folded;
    folded.SetSorted(true);
    folded.Add("abc");
    folded.Add("ABC");
    // A sorted list drops a duplicate, and without the flag ABC is a duplicate of abc. With the
    // flag set, below, both stay.
    EXPECT_EQ(folded.Count(), 1);

    TStringListEx exact;
    exact.SetCaseSensitive(true);
    exact.SetSorted(true);
    exact.Add("abc");
    exact.Add("ABC");
    EXPECT_EQ(exact.Count(), 2);

    TStringListEx unsorted;
    unsorted.SetCaseSensitive(true);
    unsorted.Add("Abc");
    // The flag has no effect on an unsorted list: the search still ignores case.
    EXPECT_EQ(unsorted.IndexOf("aBC"), 0);
}

TEST_F(ListsTest, CommissionTypeEndingsInTheirOrder)
{
    struct Case
    {
        const char* key;
        int index;
        const char* rest;
        const char* type;
    };
    // An ending that contains another has to be tried first. X_TRADE_MAX_1SEC also ends in _1SEC,
    // and taking index 4 instead of 3 would leave X_TRADE_MAX as the rest. Without a match the
    // index is -1 and both texts are empty.
    for (const Case& c : {Case{"X_TRADE_MAX_1SEC", 3, "X", "TRADE_MAX_1SEC"}, Case{"X_TRADE_MAX", 5, "X", "TRADE_MAX"},
                          Case{"TQBR_FIXED_DAY", 6, "TQBR", "FIXED_DAY"}, Case{"A_1SEC", 4, "A", "1SEC"},
                          Case{"A_TRADE", 1, "A", "TRADE"}, Case{"A_OTHER", -1, "", ""}})
    {
        AnsiString rest;
        AnsiString type;
        EXPECT_EQ(MatchCommissionTypeEnding(c.key, rest, type), c.index) << c.key;
        EXPECT_EQ(rest, c.rest) << c.key;
        EXPECT_EQ(type, c.type) << c.key;
    }
}

} // namespace
} // namespace scrivel::testing
