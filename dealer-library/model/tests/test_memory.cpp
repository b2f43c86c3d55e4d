/*
 * Checks how TMemory hands out blocks, answers requests to free them and releases the rest when it
 * goes out of scope. The Construct calls register what they allocate, Count() tells how many
 * entries are held, and FreeMemory looks an entry up by address and releases it with the blocks
 * nested in it. The answers tested are 0 for success, 3 for a missing or empty argument and 4 for
 * an address that cannot be released. Tests of nested blocks save an inner address before freeing
 * the owner, because the owner's storage may not be read afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "Memory.h"

namespace
{
// A nested code list filled the way the hub fills one: rows of 13 bytes.
void fillCodes(TMemory& memory, MDL_Array<char*>& list, std::initializer_list<const char*> codes)
{
    // The rows become an entry of their own in memory, next to the entry of the record that holds
    // the list. A test that fills two lists of one record therefore counts three entries.
    char** rows = nullptr;
    // A failed ASSERT leaves only this helper: the list stays as it was and the calling test runs
    // on. An empty set of codes would end here too, since zero rows are answered with 3.
    ASSERT_EQ(memory.ConstructArrayChar2d(&rows, codes.size(), 13), 0);
    size_t i = 0;
    for (const char* code : codes)
    {
        // strcpy checks no length, so a code may have at most 12 characters plus the terminator.
        std::strcpy(rows[i++], code);
    }
    list.count = codes.size();
    list.items = rows;
}
} // namespace

TEST(TMemory, StringLists)
{
    TMemory memory;
    // A junk address instead of null, so that the checks below prove that the call itself writes
    // the pointer.
    MDL_Array<char*>* list = reinterpret_cast<MDL_Array<char*>*>(1);
    // Zero strings is a valid request: it yields a real header with count 0, and that header is
    // registered like any other.
    EXPECT_EQ(memory.ConstructArrayStrings(&list, 0, 0), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 0u);
    // Three strings of zero length are refused, and the pointer is reset to null, so no caller
    // goes on with the earlier list. That list is still registered.
    EXPECT_EQ(memory.ConstructArrayStrings(&list, 3, 0), 3);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(memory.ConstructArrayStrings(nullptr, 1, 1), 3);
    EXPECT_EQ(memory.ConstructArrayStringsWithZeroElems(nullptr), 3);
    EXPECT_EQ(memory.ConstructAndFillArrayStringsFromOneElem(nullptr, "A"), 3);

    // The zero length is dropped rather than kept as an empty string, which leaves two items from
    // three lengths. The texts lie back to back: the second starts 4 bytes after the first, the
    // length asked for that one.
    ASSERT_EQ(memory.ConstructArrayStrings(&list, std::vector<uint64_t>{4, 0, 6}), 0);
    ASSERT_EQ(list->count, 2u);
    EXPECT_EQ(list->items[1] - list->items[0], 4);

    // The length includes the terminator, so 4 leaves room for "ABC". Without a length, as in the
    // next call, the whole text is kept.
    ASSERT_EQ(memory.ConstructAndFillArrayStringsFromOneElem(&list, "ABCDEF", 4), 0);
    EXPECT_STREQ(list->items[0], "ABC");
    ASSERT_EQ(memory.ConstructAndFillArrayStringsFromOneElem(&list, "ABCDEF"), 0);
    EXPECT_STREQ(list->items[0], "ABCDEF");
    // Four successful calls give four entries: the empty list, the list from lengths and the two
    // filled ones. Reusing the variable list released none of them, and the refused calls added
    // nothing.
    EXPECT_EQ(memory.Count(), 4u);
}

TEST(TMemory, FreeAnswers)
{
    TMemory memory;
    EXPECT_EQ(memory.ConstructString(0), nullptr);
    EXPECT_EQ(memory.Count(), 0u);
    void* null = nullptr;
    // A holder that contains null is answered like an unknown address, with 4. Only a missing
    // holder, as in the next check, is a bad argument and gives 3.
    EXPECT_EQ(memory.FreeMemory(&null), 4);
    EXPECT_EQ(memory.FreeMemory(static_cast<void**>(nullptr)), 3);

    char* text = memory.ConstructString(10);
    // Only the start of a block identifies it. An address one byte further on is unknown, and the
    // block stays registered, as the successful release below shows.
    EXPECT_EQ(memory.FreeMemory(static_cast<void*>(text + 1)), 4);
    // Passing the address of a holder also sets the holder to null. The variable text keeps the
    // old address, which is used below only as a value to look up.
    void* holder = text;
    EXPECT_EQ(memory.FreeMemory(&holder), 0);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(memory.FreeMemory(static_cast<void*>(text)), 4);

    char** rows = nullptr;
    // Unlike ConstructArrayStrings, the two-dimensional form refuses zero rows as well as zero
    // width, and it registers nothing on refusal.
    EXPECT_EQ(memory.ConstructArrayChar2d(&rows, 0, 13), 3);
    EXPECT_EQ(memory.ConstructArrayChar2d(&rows, 2, 0), 3);
    EXPECT_EQ(memory.Count(), 0u);
}

TEST(TMemory, NestedListsAreReleasedWithTheirOwner)
{
    TMemory memory;
    MDL_Array<MDL_MinOrderQty>* orders = memory.ConstructArrayMinOrderQty(2);
    ASSERT_EQ(orders->count, 2u);
    EXPECT_EQ(orders->items[0].lsClasses.count, 0u);
    EXPECT_EQ(orders->items[1].qty, 0);
    fillCodes(memory, orders->items[0].lsClasses, {"TQBR", "EQOB"});
    fillCodes(memory, orders->items[1].lsInstruments, {"SBER"});
    // Copied now, because orders->items is gone once the owner is released.
    char** nested = orders->items[0].lsClasses.items;
    // One entry for the orders and one for each of the two filled lists. The lists left empty add
    // none.
    EXPECT_EQ(memory.Count(), 3u);
    EXPECT_EQ(memory.FreeMemory(static_cast<void*>(orders)), 0);
    EXPECT_EQ(memory.Count(), 0u);
    // The answer 4 shows that the nested rows lost their entry together with the owner, so a late
    // release of them cannot free them twice.
    EXPECT_EQ(memory.FreeMemory(static_cast<void*>(nested)), 4);
}

TEST(TMemory, ClassListsForCurrencyReleaseTheirNestedLists)
{
    TMemory memory;
    MDL_Array<MDL_ClassListForCurrency>* perCurrency = memory.ConstructArrayClassListForCurrency(1);
    fillCodes(memory, perCurrency->items[0].lsClasses, {"CETS"});
    char** nested = perCurrency->items[0].lsClasses.items;
    EXPECT_EQ(memory.FreeMemory(static_cast<void*>(perCurrency)), 0);
    EXPECT_EQ(memory.Count(), 0u);
    EXPECT_EQ(memory.FreeMemory(static_cast<void*>(nested)), 4);
}

// Records whose nested blocks are not inline code lists, or whose layouts
// share a shape: handing back the owner hands back every nested block.
TEST(TMemory, EveryNestedBlockGoesBackWithItsOwner)
{
    // One kind of owner under test. The lambdas in the table capture nothing, which is what lets
    // them convert to the plain function pointer build.
    struct Row
    {
        const char* what;
        // Builds an owner with nested blocks; answers the owner and one
        // nested block.
        std::pair<void*, void*> (*build)(TMemory&);
    };
    // Each row returns one nested address, but several build more than one nested block; the check
    // that Count() is 0 covers the others. The row for settlement currencies fills only its second
    // element, so the release has to walk past an element with an empty list. The first row
    // likewise pairs a filled inner list with one of zero strings.
    const Row rows[] = {
        {"lists of code lists",
         [](TMemory& memory)
         {
             MDL_Array<MDL_Array<char*>>* lists = memory.ConstructArrayOfStringArrays(2);
             memory.ConstructArrayStringsByRef(lists->items[0], 2, 13);
             memory.ConstructArrayStringsByRef(lists->items[1], 0, 13);
             return std::pair<void*, void*>{lists, lists->items[0].items};
         }},
        {"maximum values",
         [](TMemory& memory)
         {
             MDL_Array<MDL_RestrictMaxValue>* values = memory.ConstructArrayRestrictMaxValue(1);
             memory.ConstructArrayStringsByRef(values->items[0].lsClassCodes, 1, 13);
             return std::pair<void*, void*>{values, values->items[0].lsClassCodes.items};
         }},
        {"maximum values by settlement currency",
         [](TMemory& memory)
         {
             MDL_Array<MDL_RestrictMaxValueForSettlementCurrency>* values =
                 memory.ConstructArrayRestrictMaxValueForSettlementCurrency(2);
             memory.ConstructArrayStringsByRef(values->items[1].lsClassCodes, 3, 13);
             return std::pair<void*, void*>{values, values->items[1].lsClassCodes.items};
         }},
        {"terms by first-part side",
         [](TMemory& memory)
         {
             MDL_Array<MDL_ProhibitREPOByFirstPartSideAndTerm>* items =
                 memory.ConstructArrayProhibitREPOByFirstPartSideAndTerm(1);
             items->items[0].termByAny.maxTerm = memory.ConstructArrayIntNumbers(2);
             items->items[0].termBySell.maxTerm = memory.ConstructArrayIntNumbers(1);
             return std::pair<void*, void*>{items, items->items[0].termBySell.maxTerm};
         }},
        {"replaced client codes",
         [](TMemory& memory)
         {
             MDL_Array<MDL_CodeToCodeTrdaccToTrdacc>* codes = memory.ConstructArrayCodeToCodeTrdaccToTrdacc(1);
             codes->items[0].clientCode = memory.ConstructString(13);
             codes->items[0].newClientCode = memory.ConstructString(13);
             codes->items[0].trdAcc = memory.ConstructString(13);
             codes->items[0].newTrdAcc = memory.ConstructString(13);
             return std::pair<void*, void*>{codes, codes->items[0].newTrdAcc};
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A fresh registry for each row, so that a count of 0 speaks for this row alone.
        TMemory memory;
        const auto [owner, nested] = row.build(memory);
        EXPECT_EQ(memory.FreeMemory(owner), 0);
        EXPECT_EQ(memory.Count(), 0u);
        EXPECT_EQ(memory.FreeMemory(nested), 4);
    }
}

// Nothing is handed back here: the blocks are left for the destructor of memory, which has to walk
// through nested lists whose inner blocks also have entries of their own. Releasing a block both
// through its owner and through its own entry would be a double free.
TEST(TMemory, RegistryEndReleasesEverythingOnce)
{
    // Leak and double-free checks come from the sanitizers.
    TMemory memory;
    auto* orders = memory.ConstructArrayMinOrderValue(2);
    fillCodes(memory, orders->items[0].lsClasses, {"A"});
    fillCodes(memory, orders->items[1].lsInstruments, {"B", "C"});
    auto* partners = memory.ConstructArrayPartnersAndSettleCodesRestriction(1);
    fillCodes(memory, partners->items[0].lsCP, {"CP1"});
    fillCodes(memory, partners->items[0].lsSettleCodes, {"T0"});
    auto* groups = memory.ConstructArrayOfClassGroup(1);
    fillCodes(memory, groups->items[0].lsClassCodes, {"G"});
    memory.ConstructArrayOfScaleRates(groups->items[0].scale, 3);
    auto* bySettle = memory.ConstructClassToSettleCodeToSecList(2);
    // Three levels deep: the class list holds settlement code lists, which in turn hold security
    // lists. Only element 1 gets securities, so element 0 keeps an empty list.
    memory.ConstructSettleCodeToSecListByRef(bySettle->items[0].settleCodes, 2);
    fillCodes(memory, bySettle->items[0].settleCodes.items[1].lsSecurities, {"S1"});
    // Assigned by value into bySettle further down, after which two headers point to the same
    // items and the same securities. Those must still be released once.
    auto* record = memory.ConstructSettleCodeToSecList(1);
    fillCodes(memory, record->items[0].lsSecurities, {"S2"});
    // A record copied into an element: its own entry still releases it.
    bySettle->items[1].settleCodes = *record;
    // The result is dropped on purpose; the registry's own entry is enough to release the block.
    memory.ConstructArrayInstruments(2);
    memory.ConstructSecsWithCoeffsList(1);
    auto* orphan = memory.ConstructArrayClassListForCurrency(1);
    fillCodes(memory, orphan->items[0].lsClasses, {"X"});
    // The header lives on the stack and only its rows belong to the registry, so the release must
    // not touch the header.
    MDL_Array<char*> byRef{};
    memory.ConstructArrayStringsByRef(byRef, 3, 13);
    memory.ConstructDerivativesBaseAssetsList(2);
    memory.ConstructArrayRestrictOptionOrders(3);
    auto* templates = memory.ConstructArrayPortfolioRiskConfigTemplateIdentifier(1);
    // Allocated with plain new[], so it has no entry of its own. The leak check holds only if
    // releasing the template list frees this text as well.
    templates->items[0].templateCode = new char[5]();
    memory.ConstructCommissionTypeAndRate();
    // A loose bound, enough to show that the blocks are still registered when the scope ends.
    EXPECT_GT(memory.Count(), 10u);
}

TEST(TMemory, KindsReleasedOnHandBack)
{
    TMemory memory;
    auto* instruments = memory.ConstructArrayInstruments(2);
    auto* coeffs = memory.ConstructSecsWithCoeffsList(2);
    auto* groups = memory.ConstructArrayOfClassGroup(1);
    fillCodes(memory, groups->items[0].lsClassCodes, {"G"});
    memory.ConstructArrayOfScaleRates(groups->items[0].scale, 2);
    // Saved before the release, to prove afterwards that the scale steps went back with their
    // group.
    MDL_ScaleRate* steps = groups->items[0].scale.items;
    EXPECT_EQ(memory.FreeMemory(static_cast<void*>(instruments)), 0);
    EXPECT_EQ(memory.FreeMemory(static_cast<void*>(coeffs)), 0);
    EXPECT_EQ(memory.FreeMemory(static_cast<void*>(groups)), 0);
    EXPECT_EQ(memory.FreeMemory(static_cast<void*>(steps)), 4);
    EXPECT_EQ(memory.Count(), 0u);
}

TEST(TMemory, ClassToSettleCodeListsReleaseTheirNestedListsOnce)
{
    TMemory memory;
    auto* bySettle = memory.ConstructClassToSettleCodeToSecList(1);
    memory.ConstructSettleCodeToSecListByRef(bySettle->items[0].settleCodes, 1);
    fillCodes(memory, bySettle->items[0].settleCodes.items[0].lsSecurities, {"S1"});
    // Class list, settlement code list and security rows, one entry each. A single release of the
    // outermost has to reach two levels down to bring the count to 0.
    EXPECT_EQ(memory.Count(), 3u);
    EXPECT_EQ(memory.FreeMemory(static_cast<void*>(bySettle)), 0);
    EXPECT_EQ(memory.Count(), 0u);
}

// Entries of these kinds can be added but not freed by request: FreeMemory answers 4 and leaves
// the entry in place.
TEST(TMemory, UnusedKindsAreRefused)
{
    TMemory memory;
    // A stack variable, so an attempt to delete it for one of these kinds would be an invalid
    // free.
    int probe = 0;
    for (TMemory::EMEM_TYPE kind :
         {TMemory::emtUnused9, TMemory::emtUnused32, TMemory::emtUnused44, TMemory::emtUnused58, TMemory::emtUnused66})
    {
        memory.AddMemory(&probe, kind);
        EXPECT_EQ(memory.FreeMemory(static_cast<void*>(&probe)), 4);
        // The count stays at 1 through all five rounds although memory outlives them: adding an
        // address that is already known makes no second entry.
        EXPECT_EQ(memory.Count(), 1u);
        // Destroyed at the end of each round while it still holds the entry, which puts the
        // destructor to the same test as FreeMemory.
        TMemory other;
        other.AddMemory(&probe, kind);
    }
}

TEST(TMemory, StartValues)
{
    TMemory memory;
    auto* options = memory.ConstructArrayRestrictOptionOrders(2);
    // The codes of neighbouring elements are 13 bytes apart, slices of one buffer, so a longer
    // code would run into the next element's.
    EXPECT_EQ(options->items[1].base_asset - options->items[0].base_asset, 13);
    EXPECT_STREQ(options->items[1].base_asset, "");
    EXPECT_EQ(options->items[0].restrBody.minTerm, -1);
    EXPECT_EQ(options->items[0].restrBody.maxTerm, -1);
    EXPECT_EQ(memory.ConstructRestrictOptionOrdersBody()->maxTerm, -1);
    EXPECT_EQ(memory.ConstructArrayOfVolumeBasedCommissionRates(1)->items[0].side, 1);
    EXPECT_EQ(memory.ConstructArrayMaxSettleDateByAssetType(1)->items[0].side, 1);
    // Rates start at -1 while the commission type and the minimum turnover start at 0, so a rate
    // nobody fills in stays negative instead of reading as free of charge.
    EXPECT_DOUBLE_EQ(memory.ConstructArrayBaseAssetCommissionRate(1)->items[0].rate, -1.0);
    EXPECT_DOUBLE_EQ(memory.ConstructArrayClassCommissionType(1)->items[0].rate2, -1.0);
    MDL_CommissionTypeAndRate* rates = memory.ConstructCommissionTypeAndRate();
    EXPECT_EQ(rates->commissionType, 0);
    EXPECT_DOUBLE_EQ(rates->repoBrokerRate, -1.0);
    EXPECT_DOUBLE_EQ(memory.ConstructScaleCommExParams()->minTurnover, 0.0);
    auto* derivatives = memory.ConstructDerivativesBaseAssetsList(1);
    // Code and mapped code must not share a buffer, or writing one would overwrite the other.
    EXPECT_NE(derivatives->items[0].code, derivatives->items[0].mappedCode);
    // Text fields like this one start as null, and the caller has to supply the storage before
    // writing to them.
    EXPECT_EQ(memory.ConstructArrayPortfolioRiskConfigTemplateIdentifier(1)->items[0].templateCode, nullptr);
    EXPECT_EQ(memory.ConstructArrayStringToString(1)->items[0].trdAccList, nullptr);
    // A count of zero still yields a header that may be dereferenced; only its items are null.
    EXPECT_EQ(memory.ConstructArrayPriceLimits(0)->items, nullptr);
}

TEST(TMemory, TooLargeCountsFailAsAllocations)
{
    TMemory memory;
    // Each element holds two lists and is larger than 8 bytes, so this count times the element
    // size exceeds 64 bits. A product that wrapped round would allocate a small block for a huge
    // count. The failure must leave no entry behind either.
    EXPECT_THROW(memory.ConstructArrayMinOrderQty(UINT64_MAX / 8), std::bad_alloc);
    EXPECT_EQ(memory.Count(), 0u);
}
