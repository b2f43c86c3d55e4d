/*
 * Exercises the hash indexes that find clients and other entries by code, along with their item
 * order. An index is built with a bucket count, filled through Add, AddSorted or FindOrAdd, and
 * then queried by code or position. Codes are cut to 12 characters on the way in and in lookups,
 * and case matters. Small and large bucket counts are both used, since results must not depend on
 * how codes fall into buckets.
 */
#include "ScrivelFixture.h"
#include "model/DealerEditorTypes.h"
#include "model/Indexes.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class IndexesTest : public EditorTest
{
};

// Returns a raw pointer that the caller must pass on at once; here it goes straight into Add.
TDEClient* Client(const char* code)
{
    TDEClient* client = NewGeneralClient();
    client->Code = code;
    return client;
}

TEST_F(IndexesTest, ClientsByCodeCutTo12AndCaseSensitive)
{
    TFastDEClientGeneral index(300000);
    // The buckets are not allocated by the constructor, so an unused index with room for 300000
    // costs little.
    EXPECT_FALSE(index.HasBuckets());
    index.Add(Client("ABCDEFGHIJKL"));
    index.Add(Client("abc"));
    index.Add(Client("ABC"));
    EXPECT_TRUE(index.HasBuckets());
    // The lookup cuts its argument as well: 13 letters are reduced to 12 and match the stored
    // code.
    ASSERT_NE(index.FindByCode("ABCDEFGHIJKLM"), nullptr);
    EXPECT_EQ(index.FindByCode("ABCDEFGHIJKLM")->Code, "ABCDEFGHIJKL");
    EXPECT_EQ(index.FindByCode("abc")->Code, "abc");
    EXPECT_EQ(index.FindByCode("ABC")->Code, "ABC");
    EXPECT_EQ(index.FindByCode("Abc"), nullptr);
}

TEST_F(IndexesTest, RenameMovesTheEntryToItsNewBucketAndTheEnd)
{
    TFastDEClientGeneral index(7);
    index.Add(Client("A"));
    index.Add(Client("B"));
    // The hash follows from the code, so a rename has to refile the entry; changing the code alone
    // would leave it under the old hash. The entry also moves from position 0 to 1, so positions
    // held by a caller are stale afterwards. An unknown old code changes nothing.
    index.Rename("A", "Z");
    EXPECT_EQ(index.FindByCode("A"), nullptr);
    ASSERT_NE(index.FindByCode("Z"), nullptr);
    EXPECT_EQ(static_cast<TDEClient*>(index.GetItem(1))->Code, "Z");
    index.Rename("missing", "Q");
    EXPECT_EQ(index.GetCount(), 2);
    EXPECT_EQ(index.FindByCode("Q"), nullptr);
}

TEST_F(IndexesTest, CompositeEntriesFiledUnderAnotherIndexsHashAreFoundByCode)
{
    TFastDEClientGeneral clients(7);
    for (const char* code : {"C1", "c1", "ABCDEFGHIJKL", "Z"})
    {
        clients.Add(Client(code));
    }
    TFastDEClientComposite composite(300000);
    std::vector<TDEClientCompositeItem*> made;
    for (int i = 0; i < clients.GetCount(); ++i)
    {
        const AnsiString code = static_cast<TDEClient*>(clients.GetItem(i))->Code.str();
        // HashAt gives the full hash and not a bucket number. That is why a value from an index
        // with 7 buckets can be used in one with 300000.
        EXPECT_EQ(clients.HashAt(i), TCodeIndex::KeyHash(code)) << code;
        // The hash passed in must be KeyHash of the same code. The plain FindByCode calls below
        // compute their own and have to arrive at the same entry.
        made.push_back(composite.FindOrAdd(code, clients.HashAt(i)));
    }
    ASSERT_EQ(composite.GetCount(), 4);
    EXPECT_EQ(composite.FindByCode("C1"), made[0]);
    EXPECT_EQ(composite.FindByCode("c1"), made[1]);
    EXPECT_EQ(composite.FindByCode("ABCDEFGHIJKLMN"), made[2]);
    EXPECT_EQ(composite.FindOrAdd("Z"), made[3]);
    EXPECT_EQ(composite.FindOrAdd("Z", TCodeIndex::KeyHash("Z")), made[3]);
    EXPECT_EQ(composite.GetCount(), 4);
    TDEClientCompositeItem* added = composite.FindOrAdd("NEWCODE123456789");
    EXPECT_EQ(added->code, "NEWCODE12345");
    EXPECT_EQ(composite.FindByCode("NEWCODE12345"), added);
    EXPECT_EQ(composite.FindByCode("Newcode12345"), nullptr);
}

TEST_F(IndexesTest, FindOrAddPutsTheGeneralEntryFirst)
{
    TFastDEClientVolumeBasedComm index(300000);
    TCodeRowsEntry* b = index.FindOrAdd("B");
    // "!A" is added after "B" yet ends up before it, so entries are kept sorted. "<GENERAL>" is
    // added last and still takes position 0.
    index.FindOrAdd("!A");
    TCodeRowsEntry* general = index.FindOrAdd("<GENERAL>");
    EXPECT_EQ(index.FindOrAdd("B"), b);
    ASSERT_EQ(index.GetCount(), 3);
    EXPECT_EQ(index.GetItem(0), general);
    EXPECT_EQ(static_cast<TCodeRowsEntry*>(index.GetItem(1))->code, "!A");
    b->rows.Add(new TObject());
    index.Delete("B");
    EXPECT_EQ(index.FindByCode("B"), nullptr);
    EXPECT_EQ(index.GetCount(), 2);
    index.Rename("!A", "C");
    EXPECT_NE(index.FindByCode("C"), nullptr);
}

TEST_F(IndexesTest, LimitKindEntriesByCodeAndOwner)
{
    // The key is the code together with the owner number, so "C1" may stand in the index twice.
    // Rename takes the owner too, and leaves the entry of owner 1 under its old code.
    TFastDEClientMarginLimitKind index(300000);
    TMarginLimitKindEntry* client = index.FindOrAdd("C1", 1);
    TMarginLimitKindEntry* templ = index.FindOrAdd("C1", 2);
    EXPECT_NE(client, templ);
    EXPECT_EQ(index.Find("C1", 1), client);
    EXPECT_EQ(index.FindOrAdd("C1", 2), templ);
    EXPECT_EQ(index.Find("C1", 3), nullptr);
    index.Rename("C1", 2, "T9");
    EXPECT_EQ(index.Find("T9", 2), templ);
    EXPECT_EQ(index.Find("C1", 1), client);
}

TEST_F(IndexesTest, DerivativesCodesStaySortedAndRepeatsAreFound)
{
    TFastDEClientFutTrdAcc index(1000003);
    for (const char* code : {"M", "B", "Z", "B2"})
    {
        index.AddSorted(new TRTSClientCode(code, "v"));
    }
    EXPECT_EQ(index.FirstDuplicate(), "");
    ASSERT_EQ(index.GetCount(), 4);
    EXPECT_EQ(static_cast<TRTSClientCode*>(index.GetItem(0))->code, "B");
    EXPECT_EQ(static_cast<TRTSClientCode*>(index.GetItem(1))->code, "B2");
    EXPECT_EQ(static_cast<TRTSClientCode*>(index.GetItem(3))->code, "Z");
    // "C" is not in the index: the result is the place where it would go, after B and B2. A result
    // of 0 or more is therefore no proof that the code exists.
    EXPECT_EQ(index.IndexOf("C"), 2);
    EXPECT_FALSE(index.IsDuplicated("M"));
    index.AddSorted(new TRTSClientCode("M", "w"));
    EXPECT_TRUE(index.IsDuplicated("M"));
    EXPECT_EQ(index.FirstDuplicate(), "M");
    // With two entries for "M", the lookup gives the one added first.
    EXPECT_EQ(index.FindByCode("M")->value, "v");
    EXPECT_EQ(index.FindByCode("b"), nullptr);
}

TEST_F(IndexesTest, TwoCodesSharingABucketAreNoRepeat)
{
    // A single bucket forces "A" and "a" together, so repeats must be judged by the codes
    // themselves and not by a shared bucket.
    TFastDEClientFutTrdAcc index(1);
    index.AddSorted(new TRTSClientCode("A", ""));
    index.AddSorted(new TRTSClientCode("a", ""));
    EXPECT_EQ(index.FirstDuplicate(), "");
}

TEST_F(IndexesTest, BareClientCodes)
{
    TClientCodeList codes(100000);
    codes.AddCode("CLIENT0123456789");
    EXPECT_TRUE(codes.Contains("CLIENT012345"));
    EXPECT_TRUE(codes.Contains("CLIENT012345XYZ"));
    EXPECT_FALSE(codes.Contains("client012345"));
    // In plain character order "<" comes after both "!" and "0", so the general entry needs its
    // own rule in the comparison to come first.
    EXPECT_LT(CompareEntryCodes("<GENERAL>", "!A"), 0);
    EXPECT_GT(CompareEntryCodes("B", "<GENERAL>"), 0);
    EXPECT_LT(CompareEntryCodes("<GENERAL>", "0"), 0);
}

} // namespace
} // namespace scrivel::testing
