// The order-limit settings of the storage hub where a case row cannot show
// the fault: the restriction cache that the engine reads after an edit,
// lists handed in with a count but no items, handed-out lists coming back
// whole, an edited library surviving save and load, and the overlap rule
// of minimum orders over every small combination of entries.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "HubOrderLimits.h"
#include "HubSaved.h"
#include "StorageHub.h"
#include "TIniSettingCache.h"

namespace
{
using DL::TStorageHub;

// The rest-security records of user 5 as "code:class/settle=securities;..."
// (the code of the getter first), the records handed back.
std::string RestSecurities(TStorageHub& hub)
{
    // Stays null unless the getter hands out an array, which is what the release at the end goes
    // by. A user without records gives just the code and a colon, such as "4:"; one with records
    // gives for example "0:TQBR/=GAZP/Y0=S1,S2", where the empty text before "=" is the list
    // without a settle code.
    MDL_Array<MDL_ClassToSettleCodeToSecListElem>* out = nullptr;
    const int32_t code = hub.GetRestSecuritiesFromUserSettings(5, &out);
    std::string text = std::to_string(code) + ":";
    // The code is tested before out->count in the condition, so the pointer is not followed when
    // the getter failed.
    for (uint64_t i = 0; code == MDL_OK && i < out->count; ++i)
    {
        text += std::string(i == 0 ? "" : ";") + out->items[i].classCode;
        for (uint64_t j = 0; j < out->items[i].settleCodes.count; ++j)
        {
            const MDL_SettleCodeToSecListElem& entry = out->items[i].settleCodes.items[j];
            text += std::string("/") + entry.settleCode + "=";
            for (uint64_t k = 0; k < entry.lsSecurities.count; ++k)
                text += std::string(k == 0 ? "" : ",") + entry.lsSecurities.items[k];
        }
    }
    if (out != nullptr)
    {
        // The codes were copied into the text above, so the array can go back to the hub here.
        // FreeMemory takes the address of the pointer, hence the cast.
        EXPECT_EQ(hub.FreeMemory(reinterpret_cast<void**>(&out)), MDL_OK);
    }
    return text;
}

// The maximum position limit a context has for a security.
void ExpectPositionLimit(TStorageHub& hub, const DL::TClientSettingsData& context, const char* secCode, int64_t first,
                         int64_t second)
{
    const std::pair<int64_t, int64_t>* limit = hub.GetEffectiveMaxPositionLimit(context, secCode);
    // A fatal failure leaves just this helper, which keeps the dereference below from running on
    // null. The calling test would go on, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(limit, nullptr) << secCode;
    EXPECT_EQ(*limit, std::make_pair(first, second)) << secCode;
}

// A context's soft restriction of SBER on TQBR: none.
void ExpectSberNotSoftRestricted(TStorageHub& hub, DL::TClientSettingsData& context)
{
    // Starts at -1, so the 0 expected below must have been written by the call.
    int restricted = -1;
    EXPECT_EQ(hub.IsSoftSecurityRestricted(&restricted, context, "TQBR", "SBER", 0, 0), MDL_OK);
    EXPECT_EQ(restricted, 0);
}

// The start state shared by several tests: one global line for each kind of order limit, and a
// restriction template R that holds client C1. Lines end in "\r\n", as in the saved text the tests
// search.
const char kLibrary[] = "[MinOrderQuantity]\r\nA=5\r\n"
                        "[MaxPositionLimit]\r\nSBER=1,2\r\n"
                        "[RestOrdVolumeByAvgTurnover]\r\nBasePeriod=30\r\nTQBR=5\r\n"
                        "[clR_Restriction_Template]\r\nCLIENTS=C1\r\n";
} // namespace

// Reads the restriction cache before and after three edits (a whole list set, one entry added, a
// section emptied) and expects the cache to show each edit at once, with no reload between.
TEST(StorageHubOrders, TheRestrictionCacheReadsTheEditedLines)
{
    TStorageHub hub{std::string(kLibrary)};
    // The cache is read once before any edit. If that cache were still in use after the edit, SBER
    // would still be found in the check below.
    ASSERT_EQ(hub.RestrictionsCache().GetGlobalSettings()->m_maxPositionLimit.limitsBySecurity.count("SBER"), 1u);

    // The record built from this list takes a copy of its count and item pointer, not of the
    // codes, so the CodeList has to live until the setter has returned.
    CodeList group({"VTBR"});
    // The fields are the securities, then a flag and a value for the long limit, then a flag and a
    // value for the short one. A limit whose flag is false counts as absent.
    MDL_MaxPositionLimit limit{group.list, true, 100, true, 200};
    MDL_Array<MDL_MaxPositionLimit> limits{1, &limit};
    ASSERT_EQ(hub.SetMaxPositionLimitToGlobal(MDL_SCOPE_MAIN, &limits), MDL_OK);
    // The reference is taken after the edit and not used past the next one, because an edit may
    // replace the cache it points into. The later checks ask RestrictionsCache() again for the
    // same reason.
    const auto& bySecurity = hub.RestrictionsCache().GetGlobalSettings()->m_maxPositionLimit.limitsBySecurity;
    // Set replaces the whole list: the loaded SBER line goes although the call did not name it.
    EXPECT_EQ(bySecurity.count("SBER"), 0u);
    ASSERT_EQ(bySecurity.count("VTBR"), 1u);
    EXPECT_EQ(bySecurity.at("VTBR"), std::make_pair(int64_t{100}, int64_t{200}));

    CodeList classes({"B"});
    // An empty security list makes the entry class-wide, which is why it is looked up in
    // qtyByClass below.
    CodeList none({});
    MDL_MinOrderQty entry{classes.list, none.list, 7};
    ASSERT_EQ(hub.AddMinOrderQtyToGlobal(MDL_SCOPE_MAIN, &entry), MDL_OK);
    EXPECT_EQ(hub.RestrictionsCache().GetGlobalSettings()->m_minOrderQuantity.qtyByClass.count("B"), 1u);

    ASSERT_EQ(hub.RemoveAllSettingsFromGlobalRestOrdVolumeByAvgTurnover(MDL_SCOPE_MAIN), MDL_OK);
    EXPECT_TRUE(hub.RestrictionsCache().GetGlobalSettings()->m_restOrdVolumeByAvgTurnover.m_byClass.empty());
}

// Hands each setter, getter and remover a list that claims items but has a null item pointer, at
// different depths: as a filter, as the outer list and as a list inside a record. Every call has
// to refuse, and the text saved at the end must equal the one saved at the start.
TEST(StorageHubOrders, AListWithACountButNoItemsIsRefusedAndChangesNothing)
{
    TStorageHub hub{std::string(kLibrary)};
    const std::string before = Saved(hub);
    // A count of 2 with no items is malformed. The CodeList made from no codes below is a proper
    // empty list, so the two show that the refusal comes from the pointer and not from emptiness.
    MDL_Array<char*> noItems{2, nullptr};
    CodeList none({});
    CodeList classes({"C"});
    MDL_Array<MDL_MinOrderQty>* quantities = nullptr;
    EXPECT_EQ(hub.GetMinOrderQtyFromGlobal(MDL_SCOPE_MAIN, &noItems, &none.list, &quantities), MDL_INVALID_ARGUMENT);
    // A refused getter hands out nothing, so the caller has nothing to release.
    EXPECT_EQ(quantities, nullptr);
    MDL_MinOrderQty entry{classes.list, noItems, 5};
    EXPECT_EQ(hub.AddMinOrderQtyToGlobal(MDL_SCOPE_MAIN, &entry), MDL_INVALID_ARGUMENT);
    MDL_Array<MDL_MinOrderQty> entries{3, nullptr};
    EXPECT_EQ(hub.SetMinOrderQtyToGlobal(MDL_SCOPE_MAIN, &entries), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.RemoveMinOrderQtyFromGlobal(MDL_SCOPE_MAIN, &noItems, &none.list), MDL_INVALID_ARGUMENT);
    MDL_Array<MDL_ClassMinOrderQty> classEntries{1, nullptr};
    // R exists in kLibrary as a restriction template, not as a client template. The answer names
    // the missing template although the list is malformed too, so the template's absence takes
    // precedence here.
    EXPECT_EQ(hub.SetMinOrderQtyToClientTemplate(MDL_SCOPE_MAIN, "R", &classEntries), MDL_TEMPLATE_MISSING);
    // Here the outer list is well formed and the fault sits one level down, in the securities of
    // its single record.
    MDL_MaxPositionLimit limit{noItems, true, 1, false, 0};
    MDL_Array<MDL_MaxPositionLimit> limits{1, &limit};
    EXPECT_EQ(hub.SetMaxPositionLimitToGlobal(MDL_SCOPE_MAIN, &limits), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.RemoveMaxPositionLimitFromGlobal(MDL_SCOPE_MAIN, &noItems), MDL_INVALID_ARGUMENT);
    MDL_Array<MDL_MaxPositionLimit>* handed = nullptr;
    EXPECT_EQ(hub.GetMaxPositionLimitFromGlobal(MDL_SCOPE_MAIN, &noItems, &handed), MDL_INVALID_ARGUMENT);
    // The class list is good and the security list is not: one malformed list is enough to refuse
    // the whole call.
    EXPECT_EQ(hub.AddSettingsToGlobalRestOrdVolumeByAvgTurnover(MDL_SCOPE_MAIN, &classes.list, &noItems, 5, 1, ""),
              MDL_INVALID_ARGUMENT);
    MDL_Array<MDL_VolumeRestrictionByAvgTurnover> volumes{1, nullptr};
    EXPECT_EQ(hub.SetSettingToGlobalRestOrdVolumeByAvgTurnoverEx(MDL_SCOPE_MAIN, &volumes), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), before);
}

// Checks that nested lists come out complete and that one FreeMemory call on the outer array ends
// its life.
TEST(StorageHubOrders, HandedOutListsComeBackWhole)
{
    // The text "_INSTR_" splits a key into classes and securities: "A,B_INSTR_S,T" is classes A
    // and B with securities S and T. The plain key "C" is a class-wide entry.
    TStorageHub hub{std::string("[MinOrderQuantity]\r\nA,B_INSTR_S,T=5\r\nC=1\r\n"
                                "[MaxPositionLimit]\r\nSBER,VTBR=1,2\r\n"
                                "[RestOrdVolumeByAvgTurnover]\r\nTQBR_INSTR_SBER=5,1,EQBR\r\n")};
    MDL_Array<MDL_MinOrderQty>* quantities = nullptr;
    // This getter refuses null filters and wants empty lists to mean no filter. The two getters
    // further down accept null for the same purpose, so the calling conventions are not
    // interchangeable.
    ASSERT_EQ(hub.GetMinOrderQtyFromGlobal(MDL_SCOPE_MAIN, nullptr, nullptr, &quantities), MDL_INVALID_ARGUMENT);
    CodeList none({});
    ASSERT_EQ(hub.GetMinOrderQtyFromGlobal(MDL_SCOPE_MAIN, &none.list, &none.list, &quantities), MDL_OK);
    ASSERT_EQ(quantities->count, 2u);
    // The second item is checked, as a list cut after its first code would still pass a look at
    // item 0.
    EXPECT_STREQ(quantities->items[0].lsInstruments.items[1], "T");
    MDL_Array<MDL_MaxPositionLimit>* limits = nullptr;
    ASSERT_EQ(hub.GetMaxPositionLimitFromGlobal(MDL_SCOPE_MAIN, nullptr, &limits), MDL_OK);
    ASSERT_EQ(limits->count, 1u);
    EXPECT_STREQ(limits->items[0].lsInstruments.items[1], "VTBR");
    MDL_Array<MDL_VolumeRestrictionByAvgTurnover>* volumes = nullptr;
    ASSERT_EQ(hub.GetSettingListFromGlobalRestOrdVolumeByAvgTurnoverEx(MDL_SCOPE_MAIN, nullptr, nullptr, &volumes),
              MDL_OK);
    ASSERT_EQ(volumes->count, 1u);
    // The line "5,1,EQBR" carries the valuation class as its third field.
    EXPECT_STREQ(volumes->items[0].valuationClass, "EQBR");
    for (void* address : {static_cast<void*>(quantities), static_cast<void*>(limits), static_cast<void*>(volumes)})
    {
        void* holder = address;
        EXPECT_EQ(hub.FreeMemory(&holder), MDL_OK);
        // The holder is set again from the saved address, so the second call names the released
        // array even if the first call changed the holder. It has to answer that it does not know
        // the address.
        holder = address;
        EXPECT_EQ(hub.FreeMemory(&holder), MDL_NOT_FOUND);
    }
}

// Makes three edits, checks the exact lines they give in the saved text, then loads that text and
// expects the same bytes and the same limit back.
TEST(StorageHubOrders, AnEditedLibrarySavesReloadsAndSavesToTheSameBytes)
{
    TStorageHub hub{std::string(kLibrary)};
    // Given in descending order on purpose: the saved key must read "A2,B_INSTR_S", with the
    // classes sorted.
    CodeList classes({"B", "A2"});
    CodeList securities({"S"});
    MDL_MinOrderValue value{classes.list, securities.list, 0.5, "USD"};
    ASSERT_EQ(hub.AddMinOrderValueToGlobal(MDL_SCOPE_MAIN, &value), MDL_OK);
    CodeList group({"VTBR", "SBER"});
    // The long limit is switched off, so its field in the saved line stays empty: ",50" instead of
    // "0,50". After the reload the flag is false again.
    MDL_MaxPositionLimit limit{group.list, false, 0, true, 50};
    MDL_Array<MDL_MaxPositionLimit> limits{1, &limit};
    ASSERT_EQ(hub.SetMaxPositionLimitToRestrictionTemplate(MDL_SCOPE_MAIN, "R", &limits), MDL_OK);
    // The base period of 400 is accepted but stored as 365, as the saved section below shows. The
    // soft section does not exist in kLibrary and comes into being with this edit.
    ASSERT_EQ(hub.SetBasePeriodToGlobalRestOrdVolumeByAvgTurnover(MDL_SCOPE_SOFT, 400), MDL_OK);
    const std::string first = Saved(hub);
    EXPECT_NE(first.find("A2,B_INSTR_S=0.5,USD\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("MaxPositionLimit_SBER,VTBR=,50\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("[Soft_RestOrdVolumeByAvgTurnover]\r\nBasePeriod=365\r\n"), std::string::npos) << first;

    TStorageHub again{first};
    EXPECT_EQ(Saved(again), first);
    MDL_Array<MDL_MaxPositionLimit>* handed = nullptr;
    ASSERT_EQ(again.GetMaxPositionLimitFromRestrictionTemplate(MDL_SCOPE_MAIN, "R", nullptr, &handed), MDL_OK);
    ASSERT_EQ(handed->count, 1u);
    EXPECT_FALSE(handed->items[0].isLongPosLimit);
    EXPECT_TRUE(handed->items[0].isShortPosLimit);
    EXPECT_EQ(handed->items[0].shortPosLimit, 50);
}

// Every pair and triple of entries over classes {A, B} and securities
// {S, T}: Set refuses exactly the lists in which two entries overlap
// (a class in common, and one of them class-wide or a security in common),
// and Add refuses exactly an entry that overlaps one stored before.
TEST(StorageHubOrders, TheOverlapRuleHoldsForEveryCombinationOfSmallEntries)
{
    // A plain model of one entry, kept apart from the library's own types, so that the expected
    // answer is worked out from sets alone.
    struct TEntry
    {
        std::set<std::string> classes;
        std::set<std::string> securities;
    };
    // Three class sets times four security sets make 12 entries. The class sets are never empty,
    // so an entry always overlaps itself.
    std::vector<TEntry> all;
    const std::vector<std::set<std::string>> classSets = {{"A"}, {"B"}, {"A", "B"}};
    const std::vector<std::set<std::string>> securitySets = {{}, {"S"}, {"T"}, {"S", "T"}};
    for (const auto& classes : classSets)
        for (const auto& securities : securitySets)
            all.push_back({classes, securities});
    // True when the two sets share a code; an empty set shares none. That is why overlap has to
    // treat an empty security set on its own.
    const auto meets = [](const std::set<std::string>& a, const std::set<std::string>& b)
    {
        for (const std::string& code : a)
            if (b.count(code) != 0)
                return true;
        return false;
    };
    const auto overlap = [&](const TEntry& a, const TEntry& b)
    {
        // An empty security set stands for the whole class. So {A} without securities overlaps
        // {A,B} with S, while {A} with S and {A} with T do not overlap: they share the class but
        // no security.
        return meets(a.classes, b.classes) &&
               (a.securities.empty() || b.securities.empty() || meets(a.securities, b.securities));
    };
    // Builds a library record from a model entry. The record merely points at the codes, so the
    // two CodeLists behind it go into a store owned by the caller, which has to outlive the
    // record. They are held by unique_ptr, so they stay where they are while the store's vector
    // grows.
    const auto record = [](const TEntry& entry, std::vector<std::unique_ptr<CodeList>>& store)
    {
        store.push_back(
            std::make_unique<CodeList>(std::vector<std::string>(entry.classes.begin(), entry.classes.end())));
        // Copied before the next push_back, because from then on store.back() is the list of
        // securities.
        const MDL_Array<char*> classes = store.back()->list;
        store.push_back(
            std::make_unique<CodeList>(std::vector<std::string>(entry.securities.begin(), entry.securities.end())));
        return MDL_MinOrderQty{classes, store.back()->list, 1};
    };
    // The three loops run over 12 * 12 * 12 = 1728 ordered lists, including those that name an
    // entry twice, so the answer of Set is checked in whatever order the entries come.
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        for (std::size_t j = 0; j < all.size(); ++j)
        {
            for (std::size_t k = 0; k < all.size(); ++k)
            {
                std::vector<std::unique_ptr<CodeList>> store;
                std::vector<MDL_MinOrderQty> records = {record(all[i], store), record(all[j], store),
                                                        record(all[k], store)};
                // Compares each of the three pairs once. One overlapping pair is enough to refuse
                // the whole list.
                const bool expected = overlap(all[i], all[j]) || overlap(all[i], all[k]) || overlap(all[j], all[k]);
                // A new hub without any settings for each triple, so a refusal can come only from
                // the list itself.
                TStorageHub hub{std::string()};
                MDL_Array<MDL_MinOrderQty> list{records.size(), records.data()};
                EXPECT_EQ(hub.SetMinOrderQtyToGlobal(MDL_SCOPE_MAIN, &list), expected ? MDL_ALREADY_EXISTS : MDL_OK)
                    << i << " " << j << " " << k;
                // A refused list stored nothing to add to. Of the accepted ones just the ascending
                // order i, j, k goes on, so each set of three entries is tried once with the
                // fourth entries.
                if (expected || j < i || k < j)
                    continue;
                // The same three stored (in one order each), any fourth
                // entry: Add answers the rule against the stored lines read
                // back from their keys.
                for (const TEntry& fourth : all)
                {
                    std::vector<std::unique_ptr<CodeList>> more;
                    MDL_MinOrderQty added = record(fourth, more);
                    const bool refused = overlap(fourth, all[i]) || overlap(fourth, all[j]) || overlap(fourth, all[k]);
                    // Add changes the hub, so each fourth entry gets a hub of its own, loaded from
                    // the saved text. The three stored entries are then known to it by their
                    // section lines alone.
                    TStorageHub copy{Saved(hub)};
                    EXPECT_EQ(copy.AddMinOrderQtyToGlobal(MDL_SCOPE_MAIN, &added),
                              refused ? MDL_ALREADY_EXISTS : MDL_OK);
                }
            }
        }
    }
}

// Pins the return value, the error written beside it and the length limit of the check that code
// lists go through.
TEST(StorageHubOrders, TheCodeListCheckAnswersItsCodes)
{
    struct TCase
    {
        std::vector<const char*> codes;
        // Tells the check which kind of code the list holds, and it is also the error given for a
        // code that is too long. A value that is neither of the two length errors is refused, as
        // the last row shows with MDL_NOT_FOUND.
        MDLErrors lengthError;
        bool accepted;
        MDLErrors error;
    };
    // The limit is 12 characters: "ABCDEFGHIJKL" passes and "ABCDEFGHIJKLM", with 13, does not. In
    // the accepted rows the error still comes back as MDL_INVALID_ARGUMENT, so a caller has to go
    // by the return value and read the error only after a refusal.
    const std::vector<TCase> cases = {
        {{"A", "B"}, MDL_CLASS_CODE_TOO_LONG, true, MDL_INVALID_ARGUMENT},
        {{"ABCDEFGHIJKL"}, MDL_SECURITY_CODE_TOO_LONG, true, MDL_INVALID_ARGUMENT},
        {{"A", "ABCDEFGHIJKLM"}, MDL_CLASS_CODE_TOO_LONG, false, MDL_CLASS_CODE_TOO_LONG},
        {{"ABCDEFGHIJKLM"}, MDL_SECURITY_CODE_TOO_LONG, false, MDL_SECURITY_CODE_TOO_LONG},
        {{"A", ""}, MDL_CLASS_CODE_TOO_LONG, false, MDL_INVALID_ARGUMENT},
        {{nullptr}, MDL_CLASS_CODE_TOO_LONG, false, MDL_INVALID_ARGUMENT},
        {{"A"}, MDL_NOT_FOUND, false, MDL_INVALID_ARGUMENT},
    };
    for (const TCase& c : cases)
    {
        std::vector<char*> items;
        // The interface takes char* items, so the literals lose their const here. A null code is
        // passed on as null, which one of the rows needs.
        for (const char* code : c.codes)
            items.push_back(const_cast<char*>(code));
        MDL_Array<char*> list{items.size(), items.data()};
        std::set<std::string> out;
        MDLErrors error = MDL_OK;
        EXPECT_EQ(DL::CheckMdlArrayStringsAndFillOutSet(&list, &out, c.lengthError, &error), c.accepted);
        EXPECT_EQ(error, c.error);
    }
    // A null list is accepted and leaves the set as it was. The X put in beforehand shows that the
    // set is neither cleared nor filled.
    std::set<std::string> out = {"X"};
    MDLErrors error = MDL_OK;
    EXPECT_TRUE(DL::CheckMdlArrayStringsAndFillOutSet(nullptr, &out, MDL_CLASS_CODE_TOO_LONG, &error));
    EXPECT_EQ(out, std::set<std::string>{"X"});
}

TEST(StorageHubOrders, OrderSizeSectionsAreReadOnceAndWrittenBackAsRead)
{
    // Mixes well-formed and malformed lines: "EQBR,SBER=5,6" lacks a field, "SPBX,AAPL=3,," leaves
    // two empty and "X=1,2,3" has one too many. Reading skips or marks them, but the saved text
    // has to keep them.
    const std::string text = "[MaxPositionLimit]\r\n<ALL>=5,6\r\nSBER=1,2\r\n"
                             "[MinOrderQuantityInSetTime]\r\nEQBR,GAZP=0,1,2\r\nEQBR,SBER=5,6\r\n"
                             "SPBX,AAPL=3,,\r\nTQBR,<ALL>,SBER=10,60,1\r\n"
                             "[OrderMaxValue]\r\nEQBR=1500,USD\r\nTQBR=1500.255\r\nX=1,2,3\r\n";
    TStorageHub hub{text};
    const auto& values = hub.GetOrderMaxValues();
    ASSERT_EQ(values.size(), 3u);
    // Amounts are held in hundredths and rounded: 1500.255 * 100 = 150025.5 becomes 150026.
    EXPECT_DOUBLE_EQ(values.at("TQBR").m_amount, 150026);
    EXPECT_EQ(values.at("TQBR").m_currency, "");
    EXPECT_DOUBLE_EQ(values.at("EQBR").m_amount, 150000);
    EXPECT_EQ(values.at("EQBR").m_currency, "USD");
    // A line with too many fields still has an entry, with the amount -100. It is the same amount
    // a user without an OrderMaxValue line has in the test of user sections below.
    EXPECT_DOUBLE_EQ(values.at("X").m_amount, -100.0);

    struct TLookup
    {
        const char* classCode;
        const char* secCode;
        bool found;
        int first, second, third;
    };
    // GAZP on TQBR is answered through "<ALL>" in the key. Empty fields read as -1, so "3,," gives
    // 3, -1, -1. Neither EQBR line answers: one has 0 as its first number, the other has two
    // fields instead of three.
    const TLookup lookups[] = {
        {"TQBR", "GAZP", true, 10, 60, 1}, {"TQBR", "SBER", true, 10, 60, 1}, {"SPBX", "AAPL", true, 3, -1, -1},
        {"EQBR", "SBER", false, 0, 0, 0},  {"EQBR", "GAZP", false, 0, 0, 0},  {nullptr, "SBER", false, 0, 0, 0},
    };
    for (const TLookup& lookup : lookups)
    {
        // Set to zero again for each row, so the zeros expected for the rows without an answer are
        // not the numbers of an earlier row.
        int first = 0, second = 0, third = 0;
        EXPECT_EQ(hub.GetMinOrderQuantityInSetTime(lookup.classCode, lookup.secCode, &first, &second, &third),
                  lookup.found);
        EXPECT_EQ(std::make_tuple(first, second, third), std::make_tuple(lookup.first, lookup.second, lookup.third));
    }
    int first = 0;
    // One null output pointer is enough for the answer false, although the pair has an entry.
    EXPECT_FALSE(hub.GetMinOrderQuantityInSetTime("TQBR", "SBER", &first, nullptr, &first));

    const DL::TClientSettingsData context(std::nullopt, 0, "C1", 0);
    // SBER has a line of its own, which goes before "<ALL>"; GAZP has none and takes 5 and 6 from
    // there.
    ASSERT_NO_FATAL_FAILURE(ExpectPositionLimit(hub, context, "SBER", 1, 2));
    ASSERT_NO_FATAL_FAILURE(ExpectPositionLimit(hub, context, "GAZP", 5, 6));
    ASSERT_NE(hub.GetMinOrderQuantityGlobal(), nullptr);

    const std::string saved = Saved(hub);
    EXPECT_NE(saved.find("[OrderMaxValue]\r\nEQBR=1500,USD\r\nTQBR=1500.255\r\nX=1,2,3\r\n"), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("TQBR,<ALL>,SBER=10,60,1\r\n"), std::string::npos) << saved;
}

TEST(StorageHubOrders, TheProhibitedClientTestFollowsTheEditsAndTheExemptClasses)
{
    // The blank after the comma belongs to the case: EQBR must be found as an exempt class without
    // it.
    TStorageHub hub{std::string("[ProhibitOrders]\r\nClients=C1\r\nIgnoreClasses=TQBR, EQBR\r\n")};
    EXPECT_FALSE(hub.IsProhibitOrdersClient("C1", "TQBR"));
    EXPECT_FALSE(hub.IsProhibitOrdersClient("C1", "EQBR"));
    EXPECT_TRUE(hub.IsProhibitOrdersClient("C1", "SPBX"));
    // A client outside the list, a null client and an empty class all give false. The test answers
    // true just for a listed client on a class that is named and not exempt.
    EXPECT_FALSE(hub.IsProhibitOrdersClient("C2", "SPBX"));
    EXPECT_FALSE(hub.IsProhibitOrdersClient(nullptr, "SPBX"));
    EXPECT_FALSE(hub.IsProhibitOrdersClient("C1", ""));
    // Each edit is followed directly by the question, with no reload between. The second hub then
    // shows that the edited client list and the untouched exempt classes both reach the saved
    // text.
    ASSERT_EQ(hub.AddClientToGlobalProhibitOrders("C2"), MDL_OK);
    EXPECT_TRUE(hub.IsProhibitOrdersClient("C2", "SPBX"));
    ASSERT_EQ(hub.RemoveClientFromGlobalProhibitOrders("C1"), MDL_OK);
    EXPECT_FALSE(hub.IsProhibitOrdersClient("C1", "SPBX"));
    TStorageHub again{Saved(hub)};
    EXPECT_TRUE(again.IsProhibitOrdersClient("C2", "SPBX"));
    EXPECT_FALSE(again.IsProhibitOrdersClient("C2", "EQBR"));
}

// Covers two independent things on one library: the choice between exact and prefix entries for a
// client's lag, and the defaults used for incomplete flood control values.
TEST(StorageHubOrders, TheLagSchemeAndFloodControlAnswerTheEditedState)
{
    TStorageHub hub{std::string("[General]\r\nFloodControlOnDuplicateTransactions=5\r\n"
                                "[PreTrade_7]\r\nFLOODCONTROL,*,1,2,3=1\r\nFLOODCONTROL,C1,4,5,6=1\r\n"
                                "[PreTrade_8]\r\nFLOODCONTROL,C1,4,5,6=1\r\n")};
    // Without any scheme the lag is 1. "AB*" then gives 2 to ABX, and an entry for ABX itself goes
    // before the prefix and gives 4, while ABY stays with the prefix at 2.
    EXPECT_EQ(hub.CreditLag("ABX"), 1);
    ASSERT_EQ(hub.AddClientMarginSchemeToGlobal("AB*", MDL_ClientLagType(2)), MDL_OK);
    EXPECT_EQ(hub.CreditLag("ABX"), 2);
    ASSERT_EQ(hub.AddClientMarginSchemeToGlobal("ABX", MDL_ClientLagType(4)), MDL_OK);
    EXPECT_EQ(hub.CreditLag("ABX"), 4);
    EXPECT_EQ(hub.CreditLag("ABY"), 2);
    TStorageHub again{Saved(hub)};
    EXPECT_EQ(again.CreditLag("ABY"), 2);
    EXPECT_EQ(again.CreditLag("ABX"), 4);

    EXPECT_EQ(hub.GetFloodControlOnDuplicateTransactions(), std::make_pair(int64_t{5}, int64_t{1}));
    // The defaults are -1 for the first number and 1 for the second. The second field counts just
    // when the first is there: ",7" gives -1 and 1, not 7. In "3,,8" the second field is empty and
    // takes its default, and the third is ignored.
    const std::pair<const char*, std::pair<int64_t, int64_t>> readings[] = {
        {"7,9", {7, 9}}, {",7", {-1, 1}}, {"", {-1, 1}}, {"3,,8", {3, 1}}};
    for (const auto& [text, pair] : readings)
    {
        TStorageHub other{std::string("[General]\r\nFloodControlOnDuplicateTransactions=") + text + "\r\n"};
        EXPECT_EQ(other.GetFloodControlOnDuplicateTransactions(), pair) << text;
    }
    EXPECT_EQ(TStorageHub(std::string()).GetFloodControlOnDuplicateTransactions(),
              std::make_pair(int64_t{-1}, int64_t{1}));

    DL::TFloodControlSettings settings;
    // The common settings are those of the line with "*" for the client: the numbers 1, 2, 3 of
    // that line and not C1's 4, 5, 6.
    ASSERT_TRUE(hub.GetFloodControlClientCommonSettings(7, settings));
    EXPECT_EQ(settings.values[0], 1);
    EXPECT_EQ(settings.values[2], 3);
    // Marks the record before two calls that find nothing: section 8 has a line for C1 but none
    // for "*", and section 9 does not exist. The 42 must survive both, so a false answer leaves
    // the caller's record alone.
    settings.values[0] = 42;
    EXPECT_FALSE(hub.GetFloodControlClientCommonSettings(8, settings));
    EXPECT_FALSE(hub.GetFloodControlClientCommonSettings(9, settings));
    EXPECT_EQ(settings.values[0], 42);
}

TEST(StorageHubOrders, UserRestSecuritiesAreReadBackAtOnceAfterEveryEdit)
{
    // The UserTemplate section has a key of the same spelling. Its name starts like a user section
    // too, and the last check makes sure that no edit of user 5 reached it.
    TStorageHub hub{std::string("[u5]\r\nTQBR_RESTSECURITY=GAZP\r\n[UserTemplate]\r\nTQBR_RESTSECURITY=ZZZ\r\n")};
    // Gives the code of the getter and the securities joined by commas, such as "0:S1,S2". The
    // code is tested before out->count is read, so a refusal gives for example "4:".
    const auto read = [&hub](const char* settleCode)
    {
        MDL_Array<char*>* out = nullptr;
        const int32_t code =
            hub.GetInstrListForClassWithSettleCodeFromUserSettingsRestSecurities(5, "TQBR", settleCode, &out);
        std::string text = std::to_string(code) + ":";
        for (uint64_t i = 0; code == MDL_OK && i < out->count; ++i)
            text += std::string(i == 0 ? "" : ",") + out->items[i];
        return text;
    };
    // Out of order and with a repeat, so the readings below show that the stored list is sorted
    // and holds each security once.
    CodeList securities({"S2", "S1", "S1"});
    // Set replaces the loaded GAZP: the reading that follows has S1 and S2 only.
    ASSERT_EQ(hub.SetInstrListForClassWithSettleCodeToUserSettingsRestSecurities(5, "TQBR", "", &securities.list),
              MDL_OK);
    EXPECT_EQ(read(""), "0:S1,S2");
    ASSERT_EQ(hub.SetInstrListForClassWithSettleCodeToUserSettingsRestSecurities(5, "TQBR", "Y0", &securities.list),
              MDL_OK);
    // The added S0 takes its place in sorted order and is read before S1, not at the end.
    ASSERT_EQ(hub.AddInstrumentForClassWithSettleCodeToUserSettingsRestSecurities(5, "TQBR", "Y0", "S0"), MDL_OK);
    EXPECT_EQ(read("Y0"), "0:S0,S1,S2");
    // A settle code holding a space names the class's list without one.
    ASSERT_EQ(hub.RemoveInstrumentForClassWithSettleCodeFromUserSettingsRestSecurities(5, "TQBR", "Y 0", "S1"), MDL_OK);
    EXPECT_EQ(read(""), "0:S2");
    // Lists set since the load go too.
    ASSERT_EQ(hub.RemoveAllRestSecuritiesFromUserSettings(5), MDL_OK);
    EXPECT_EQ(read(""), "4:");
    EXPECT_EQ(read("Y0"), "4:");
    // Removing again finds no lists and says so, while the first removal answered MDL_OK.
    EXPECT_EQ(hub.RemoveAllRestSecuritiesFromUserSettings(5), MDL_NOT_FOUND);
    EXPECT_NE(Saved(hub).find("[UserTemplate]\r\nTQBR_RESTSECURITY=ZZZ\r\n"), std::string::npos);
}

TEST(StorageHubOrders, TheTradeAccountQuestionAnswersTheEditedLists)
{
    // "TA*" covers the accounts that start with TA, and "*" covers any account. The prohibited
    // section thus blocks VTBR everywhere, whatever the allowed lists say.
    TStorageHub hub{std::string("[SecurityAllowedTrdAcc]\r\nTA*=SBER\r\nTB01=GAZP, LKOH\r\n"
                                "[SecurityProhibitedTrdAcc]\r\n*=VTBR\r\n")};
    struct TQuestion
    {
        const char* security;
        const char* account;
        bool allowed;
    };
    // A security that no allowed list names is open to any account, as AFLT shows. Once some list
    // names it, just the accounts of such lists may trade it: GAZP is allowed for TB01 and refused
    // for TA01 and XX01.
    const TQuestion loaded[] = {
        {"SBER", "TA01", true},  {"GAZP", "TA01", false}, {"GAZP", "TB01", true},  {"AFLT", "XX01", true},
        {"GAZP", "XX01", false}, {"VTBR", "TA01", false}, {"VTBR", "XX01", false},
    };
    for (const TQuestion& q : loaded)
        EXPECT_EQ(hub.IsGlobalSecurityAllowedTrdAcc(q.security, q.account), q.allowed) << q.security << q.account;
    // Adds an entry for the account TA01 itself, beside the prefix "TA*" that also covers it. GAZP
    // is then allowed for TA01.
    ASSERT_EQ(hub.AddInstrForTradeAccToSecAllowedTrdAccsGlobal(MDL_SCOPE_MAIN, "TA01", "GAZP"), MDL_OK);
    ASSERT_EQ(hub.RemoveInstrForTradeAccFromSecProhibitedTrdAccsGlobal(MDL_SCOPE_MAIN, "*", "VTBR"), MDL_OK);
    CodeList none({});
    // Emptying TB01's list takes LKOH out of the only list that named it. LKOH is then
    // unrestricted, so the answer for TB01 stays true, but for another reason than before.
    ASSERT_EQ(hub.SetInstrListForTradeAccToSecAllowedTrdAccsGlobal(MDL_SCOPE_MAIN, "TB01", &none.list), MDL_OK);
    const TQuestion edited[] = {
        {"GAZP", "TA01", true},
        {"VTBR", "XX01", true},
        {"LKOH", "TB01", true},
        {"GAZP", "XX01", false},
    };
    for (const TQuestion& q : edited)
        EXPECT_EQ(hub.IsGlobalSecurityAllowedTrdAcc(q.security, q.account), q.allowed) << q.security << q.account;
}

TEST(StorageHubOrders, UserSectionsAreReadByNumberAndGoWithTheirSection)
{
    // Six sections that start with the letter u, of which two are users: "u17" and "U3", the
    // letter in either case. "UserTemplate", "u-4" and "ux" have no plain number after the letter
    // and must not show up as users.
    TStorageHub hub{std::string("[u17]\r\nCOMMISSION=1.5\r\nIGNORENEGDEALCHECK=1\r\nOrderMaxValue=10.005,USD\r\n"
                                "AllowedTrdAcc=ACC1, ACC2\r\nTQBR_SECURITY=SBER\r\nTQBR_RESTSECURITY_Y0=GAZP\r\n"
                                "[U3]\r\nTradeCommission=2\r\n[UserTemplate]\r\nCOMMISSION=9\r\n[u-4]\r\n"
                                "COMMISSION=9\r\n[ux]\r\nCOMMISSION=9\r\n")};
    MDL_Array<int>* users = nullptr;
    ASSERT_EQ(hub.GetListOfUserSettings(&users), MDL_OK);
    // The users come in ascending order of their number, not in the order of the sections: 3
    // before 17.
    ASSERT_EQ(users->count, 2u);
    EXPECT_EQ(users->items[0], 3);
    EXPECT_EQ(users->items[1], 17);
    EXPECT_EQ(hub.GetUserInfo(0), nullptr);
    const DL::TUserIdSettings* user = hub.GetUserInfo(17);
    ASSERT_NE(user, nullptr);
    EXPECT_DOUBLE_EQ(user->commission, 1.5);
    EXPECT_TRUE(hub.GetIgnoreNegDealCheckUId(17));
    EXPECT_FALSE(hub.GetIgnoreNegDealCheckUId(3));
    // Held in hundredths like the global order values: 10.005 * 100 = 1000.5 is rounded to 1001.
    EXPECT_DOUBLE_EQ(user->orderMaxValue.m_amount, 1001);
    EXPECT_EQ(user->allowedTrdAcc, (std::set<std::string>{"ACC1", "ACC2"}));
    // "TQBR_SECURITY" and "TQBR_RESTSECURITY_Y0" end with similar words but fill two different
    // maps; the second one is keyed by settle code below the class.
    EXPECT_EQ(user->securitiesByClass.at("TQBR"), std::set<std::string>{"SBER"});
    EXPECT_EQ(user->restSecurities.at("TQBR").at("Y0"), std::set<std::string>{"GAZP"});
    EXPECT_DOUBLE_EQ(hub.GetUserInfo(3)->tradeCommission, 2);
    // User 3 has no OrderMaxValue line; -100 is the amount that stands for that.
    EXPECT_DOUBLE_EQ(hub.GetUserInfo(3)->orderMaxValue.m_amount, -100);

    // The parsed settings follow the edits of the user's rest securities.
    ASSERT_EQ(hub.AddInstrumentForClassWithSettleCodeToUserSettingsRestSecurities(17, "TQBR", "Y0", "LKOH"), MDL_OK);
    // The user's record is asked for again and the earlier pointer is not used, since the edit may
    // have replaced the parsed settings it points to.
    EXPECT_EQ(hub.GetUserInfo(17)->restSecurities.at("TQBR").at("Y0"), (std::set<std::string>{"GAZP", "LKOH"}));

    // The section goes with all its parsed settings: the record, the switch and the place in the
    // list of users. A second removal answers that the user has no settings.
    ASSERT_EQ(hub.RemoveUserSettings(17), MDL_OK);
    EXPECT_EQ(hub.GetUserInfo(17), nullptr);
    EXPECT_FALSE(hub.GetIgnoreNegDealCheckUId(17));
    EXPECT_EQ(hub.RemoveUserSettings(17), MDL_USER_SETTINGS_MISSING);
    ASSERT_EQ(hub.GetListOfUserSettings(&users), MDL_OK);
    ASSERT_EQ(users->count, 1u);
    EXPECT_EQ(users->items[0], 3);
}

TEST(StorageHubOrders, SoftRestrictionsAnswerBySideAndMalformedQuestionsFailClosed)
{
    // One line for each form: SBER restricted on TQBR for buying only, GAZP for both sides, and
    // any security on EQBR.
    TStorageHub hub{std::string("[Soft_SecurityRestricted]\r\nSBER,B=TQBR\r\nGAZP=TQBR\r\n<ALL>=EQBR\r\n")};
    DL::TClientSettingsData context(std::nullopt, 0, "C1", 0);
    struct TQuestion
    {
        const char* classCode;
        const char* secCode;
        int isSideExist;
        char side;
        int32_t code;
        int restricted;
    };
    // A line with a side needs a question with that side: SBER asked without one is not
    // restricted, while GAZP is restricted either way. The malformed questions answer 1 beside
    // their error code, so a caller that looks at the flag alone treats them as restricted. The
    // side flag takes 0 or 1; 2 and -1 are refused.
    const TQuestion questions[] = {
        {"TQBR", "SBER", 1, 'B', MDL_OK, 1},
        {"TQBR", "SBER", 1, 'S', MDL_OK, 0},
        {"TQBR", "SBER", 0, 0, MDL_OK, 0},
        {"TQBR", "GAZP", 0, 0, MDL_OK, 1},
        {"TQBR", "GAZP", 1, 'S', MDL_OK, 1},
        {"EQBR", "LKOH", 0, 0, MDL_OK, 1},
        {"TQBR", "LKOH", 1, 'B', MDL_OK, 0},
        {nullptr, "SBER", 0, 0, MDL_INVALID_ARGUMENT, 1},
        {"TQBR", "", 0, 0, MDL_INVALID_ARGUMENT, 1},
        {"TQBR", "SBER", 1, 'X', MDL_INVALID_ARGUMENT, 1},
        {"TQBR", "SBER", 2, 'B', MDL_INVALID_ARGUMENT, 1},
        {"TQBR", "SBER", -1, 'B', MDL_INVALID_ARGUMENT, 1},
        {"ABCDEFGHIJKLM", "SBER", 0, 0, MDL_CLASS_CODE_TOO_LONG, 1},
        {"TQBR", "ABCDEFGHIJKLM", 0, 0, MDL_SECURITY_CODE_TOO_LONG, 1},
    };
    for (const TQuestion& q : questions)
    {
        // The value -7 is no possible answer, so each row, the refused ones included, shows that
        // the flag was written.
        int out = -7;
        EXPECT_EQ(hub.IsSoftSecurityRestricted(&out, context, q.classCode, q.secCode, q.isSideExist, q.side), q.code)
            << (q.classCode ? q.classCode : "null") << " " << q.secCode << " " << q.isSideExist;
        EXPECT_EQ(out, q.restricted) << (q.classCode ? q.classCode : "null") << " " << q.secCode;
    }
    EXPECT_EQ(hub.IsSoftSecurityRestricted(nullptr, context, "TQBR", "SBER", 0, 0), MDL_INVALID_ARGUMENT);

    // Without soft restricted settings and without a client set: nothing is
    // restricted.
    TStorageHub plain{std::string("[General]\r\nCheckClient=1\r\n")};
    int out = -7;
    EXPECT_EQ(plain.IsSoftSecurityRestricted(&out, context, "TQBR", "SBER", 0, 0), MDL_OK);
    EXPECT_EQ(out, 0);
}

TEST(StorageHubOrders, UserPermissionsFollowTheUsersOwnSettings)
{
    // Kept apart from the General section, so the same user can be loaded with and without
    // CheckUser.
    const std::string user = "[u5]\r\nAllowedTrdAcc=ACC1\r\nTQBR_RESTSECURITY=GAZP\r\nEQBR_SECURITY=SBER\r\n";
    TStorageHub hub{"[General]\r\nCheckUser=1\r\n" + user};
    // ACC1 is the single account listed for the user, so ACC2 is refused before the class or the
    // security can matter; the next line differs in the account alone and passes.
    EXPECT_FALSE(hub.IsSecurityAllowedForUser(5, "ACC2", "SPBX", "", "AAPL"));
    EXPECT_TRUE(hub.IsSecurityAllowedForUser(5, "ACC1", "SPBX", "", "AAPL"));
    // The rest list of TQBR was given without a settle code and blocks GAZP for the empty settle
    // code. With Y0 the same question passes, as that list does not cover it.
    EXPECT_FALSE(hub.IsSecurityAllowedForUser(5, "ACC1", "TQBR", "", "GAZP"));
    EXPECT_TRUE(hub.IsSecurityAllowedForUser(5, "ACC1", "TQBR", "Y0", "GAZP"));
    EXPECT_TRUE(hub.IsSecurityAllowedForUser(5, "ACC1", "EQBR", "", "SBER"));
    // The "EQBR_SECURITY" line is an allowed list: on EQBR, SBER passes and a security outside it
    // does not.
    EXPECT_FALSE(hub.IsSecurityAllowedForUser(5, "ACC1", "EQBR", "", "LKOH"));
    // User 6 has no section and so no limits of its own. A null account for user 5, in the next
    // check, is refused instead.
    EXPECT_TRUE(hub.IsSecurityAllowedForUser(6, "ACC2", "TQBR", "", "GAZP"));
    EXPECT_FALSE(hub.IsSecurityAllowedForUser(5, nullptr, "TQBR", "", "SBER"));
    TStorageHub off{user};
    // Without CheckUser the same section is not applied: account, class and security would each
    // have been refused above.
    EXPECT_TRUE(off.IsSecurityAllowedForUser(5, "ACC2", "TQBR", "", "GAZP"));
}

TEST(StorageHubOrders, TheNonCompetitiveBidShareAndTheTranoutTagsAnswerAsSet)
{
    // The numbers are percentages, and a key may name a class or a class with a security. The
    // accounts under ExcludedTrdAccs may end in "*" for a prefix.
    TStorageHub hub{std::string("[NonCompBidShareRestriction]\r\nExcludedTrdAccs=TA*,X1\r\nTQBR=30\r\n"
                                "TQBR,SBER=50\r\nEQBR=100\r\n[TranoutTag]\r\nMONEY=TQBR,USD\r\n")};
    EXPECT_FALSE(hub.IsNonCompBidShareRestrCheckNeed("TA01", "TQBR"));
    EXPECT_TRUE(hub.IsNonCompBidShareRestrCheckNeed("B1", "TQBR"));
    // A share of 100 percent restricts nothing, so EQBR needs no check although it has a line.
    EXPECT_FALSE(hub.IsNonCompBidShareRestrCheckNeed("B1", "EQBR"));
    EXPECT_FALSE(hub.IsNonCompBidShareRestrCheckNeed("B1", nullptr));
    EXPECT_DOUBLE_EQ(hub.GetNonCompBidShareRestrRate("TA01", "TQBR", "SBER"), 1.0);
    // The entry for class and security goes before the class's own: SBER gets 50 percent as 0.5
    // and GAZP falls back to TQBR's 30 as 0.3. The rate 1.0 stands for no restriction: an excluded
    // account, a class without a line, a null class.
    EXPECT_DOUBLE_EQ(hub.GetNonCompBidShareRestrRate("B1", "TQBR", "SBER"), 0.5);
    EXPECT_DOUBLE_EQ(hub.GetNonCompBidShareRestrRate("B1", "TQBR", "GAZP"), 0.3);
    EXPECT_DOUBLE_EQ(hub.GetNonCompBidShareRestrRate("B1", "SPBX", "GAZP"), 1.0);
    EXPECT_DOUBLE_EQ(hub.GetNonCompBidShareRestrRate("B1", nullptr, "GAZP"), 1.0);
    EXPECT_FALSE(DL::IsTimeRestricted(0, 0, nullptr));

    ASSERT_EQ(hub.GetTranoutTags().size(), 1u);
    // Set replaces the loaded MONEY tag, so the list still has one entry and the checks have to
    // look at its key and code.
    MDL_TranoutTag tag{"GOLD", "CETS", ""};
    MDL_Array<MDL_TranoutTag> tags{1, &tag};
    ASSERT_EQ(hub.SetSettingsToTranoutTagGlobal(&tags), MDL_OK);
    ASSERT_EQ(hub.GetTranoutTags().size(), 1u);
    EXPECT_EQ(hub.GetTranoutTags()[0].key, "GOLD");
    EXPECT_EQ(hub.GetTranoutTags()[0].code, "CETS");
}

TEST(StorageHubOrders, TradeAccountQuestionsAndRegistrationsUnderTags)
{
    // TQBR stands under a tag in two sections, as T1 in BoardTag and as T3 in SecToBoard. The
    // registrations below have to reach both.
    TStorageHub hub{std::string("[IGNORETRDACC]\r\nT1=ACC1, ACC2\r\n[AddLockedTrdacc]\r\nT1=TA*\r\n"
                                "[SpecialTradingAccounts]\r\nNonMarginTrdAcc_T1=NM1\r\n"
                                "[BoardTag]\r\nT1=TQBR,EQBR\r\nT2=SPBX\r\n[SecToBoard]\r\nT3=TQBR\r\n")};
    EXPECT_TRUE(hub.IsIgnoreTrdAcc("T1", "ACC2"));
    EXPECT_FALSE(hub.IsIgnoreTrdAcc("T1", "ACC3"));
    EXPECT_FALSE(hub.IsIgnoreTrdAcc("T2", "ACC1"));
    EXPECT_FALSE(hub.IsIgnoreTrdAcc(nullptr, "ACC1"));
    EXPECT_TRUE(hub.IsAddLockedTrdAcc("T1", "TA99"));
    EXPECT_FALSE(hub.IsAddLockedTrdAcc("T1", "TB99"));
    EXPECT_TRUE(hub.IsNonMarginTrdAcc("T1", "NM1"));
    EXPECT_FALSE(hub.IsNonMarginTrdAcc("T1", "NM2"));

    // Classes are separated by "|" and may have blanks around them. EQBR belongs to T1, and XXXX
    // to no tag, so it registers nothing and does not stop the other class.
    hub.FillAddedAccounts("ACC9", " EQBR | XXXX");
    hub.FillAddedAccounts("ACC8", "TQBR");
    // An empty account and, in the next call, a null class text register nothing: the exact sets
    // below have no trace of either.
    hub.FillAddedAccounts("", "TQBR");
    hub.FillAddedAccounts("ACC7", nullptr);
    const auto& added = hub.GetAddedAccounts();
    ASSERT_EQ(added.count("BoardTag"), 1u);
    EXPECT_EQ(added.at("BoardTag").at("T1"), (std::set<std::string>{"ACC8", "ACC9"}));
    EXPECT_EQ(added.at("BoardTag").count("T2"), 0u);
    // ACC9 is missing here because it came with EQBR, which SecToBoard does not name; ACC8 came
    // with TQBR and is registered under both sections.
    EXPECT_EQ(added.at("SecToBoard").at("T3"), std::set<std::string>{"ACC8"});
}

namespace
{
// "TL*" stands in the limit list and in the locked list to tell their matching apart. The account
// TL5 is expected as kind 5, so the star works as a prefix in the locked list but not in the limit
// list. The three clients know different tags and have different common accounts.
const char kTrdAccLibrary[] = "[AddLimitTrdacc]\r\nT1=LIM1,TL*\r\n[AddREPOTrdacc]\r\nT1=REP1\r\n"
                              "[AddCommonTrdacc]\r\nT1=COM1\r\n[AddLockedTrdacc]\r\nT1=TA*,TL*\r\n"
                              "[IGNORETRDACC]\r\nT1=IGN1\r\n[BoardTag]\r\nT1=TQBR\r\n[SecToBoard]\r\nT5=SBER\r\n"
                              "[clC1_Margin]\r\nT2_TAG=SPBX\r\n"
                              "[clC2_Margin]\r\nT2_TAG=SPBX\r\nAddCommonTrdAcc_T9=X1\r\n"
                              "[clC3_Margin]\r\nT1_TAG=TQBR\r\nAddCommonTrdAcc_T1=OWN*\r\n";

// One question and its expected kind. In the rows below 1 is an account of the tag itself, 2
// limit, 3 REPO, 4 common, 5 locked, 6 ignored, and 0 none of these.
struct TTrdAccQuestion
{
    const char* client;
    const char* mainTag;
    const char* mainTrdAcc;
    const char* trdAcc;
    // With 0 the account's own lists do not count: an unlisted account gives 1 as soon as the tag
    // is known, where the same question with 1 gives 0.
    int flag;
    int type;
};
} // namespace

TEST(StorageHubOrders, TheKindOfATradeAccountTakesTheFirstRuleThatApplies)
{
    // The same library with and without CheckClient, because that switch decides whether a client
    // with a body of its own may also use the firm's tags.
    TStorageHub checked{"[General]\r\nCheckClient=1\r\n" + std::string(kTrdAccLibrary)};
    TStorageHub unchecked{std::string(kTrdAccLibrary)};
    // Registers REG1 under T1, the tag that holds TQBR. Both hubs need it, as registrations are
    // kept by the hub and are not part of the library text.
    checked.FillAddedAccounts("REG1", "TQBR");
    unchecked.FillAddedAccounts("REG1", "TQBR");
    // An account equal to the main account gives 1 even under the unknown tag QQ. An empty account
    // gives 0 even for the known tag T1 and flag 0.
    const TTrdAccQuestion questions[] = {
        // The firm's own settings (no margin section of the client).
        {"ZZ", "", nullptr, "LIM1", 0, 0},
        {"ZZ", "T1", nullptr, "", 0, 0},
        {"ZZ", "QQ", "MAIN", "MAIN", 1, 1},
        {"ZZ", "QQ", nullptr, "LIM1", 0, 0},
        {"ZZ", "T1", nullptr, "LIM1", 1, 2},
        {"ZZ", "T1", nullptr, "TL5", 1, 5},
        {"ZZ", "T1", nullptr, "REP1", 1, 3},
        {"ZZ", "T1", nullptr, "COM1", 1, 4},
        {"ZZ", "T1", nullptr, "TA99", 1, 5},
        {"ZZ", "T1", nullptr, "IGN1", 1, 6},
        {"ZZ", "T1", nullptr, "REG1", 1, 1},
        {"ZZ", "T1", nullptr, "NOPE", 0, 1},
        {"ZZ", "T1", nullptr, "NOPE", 1, 0},
        // A client whose body does not know T1: the firm-wide lists do,
        // and without common entries of its own the firm-wide list decides.
        {"C1", "T1", nullptr, "COM1", 1, 4},
        {"C1", "T5", nullptr, "NOPE", 0, 1},
        {"C1", "T2", nullptr, "LIM1", 1, 0},
        {"C1", "T7", nullptr, "LIM1", 0, 0},
        // Common entries for another tag only: no common account here.
        {"C2", "T1", nullptr, "COM1", 1, 0},
        // The client's own entry for the tag decides.
        {"C3", "T1", nullptr, "OWN1", 1, 0},
        {"C3", "T1", nullptr, "COM1", 1, 0},
        {"C3", "T1", nullptr, "LIM1", 1, 2},
    };
    for (const TTrdAccQuestion& q : questions)
    {
        // A context is made for each question, so no row can depend on what an earlier question
        // left in it.
        DL::TClientSettingsData context = checked.GetClientSettingsData(q.client, 1.0, std::nullopt, 0);
        EXPECT_EQ(checked.GetTypeOfTrdAcc(context, q.mainTag, q.mainTrdAcc, q.trdAcc, 0, q.flag), q.type)
            << q.client << " " << q.mainTag << " " << q.trdAcc << " " << q.flag;
    }
    // Without "CheckClient" only the client's own body knows its tags.
    DL::TClientSettingsData c1 = unchecked.GetClientSettingsData("C1", 1.0, std::nullopt, 0);
    // C1's body names T2 and not T1, so T1 gives 0 here, while the checked hub found COM1 as kind
    // 4. A client without a margin section, such as ZZ, still uses the firm's lists.
    EXPECT_EQ(unchecked.GetTypeOfTrdAcc(c1, "T1", nullptr, "COM1", 0, 1), 0);
    EXPECT_EQ(unchecked.GetTypeOfTrdAcc(c1, "T2", nullptr, "NOPE", 0, 0), 1);
    DL::TClientSettingsData firm = unchecked.GetClientSettingsData("ZZ", 1.0, std::nullopt, 0);
    EXPECT_EQ(unchecked.GetTypeOfTrdAcc(firm, "T1", nullptr, "COM1", 0, 1), 4);
}

TEST(StorageHubOrders, CommonTradeAccountsAndCommonSecurities)
{
    // SBER on ACC1 and SBERP on ACC2 share the common security SBERX and so form a group; GAZP on
    // ACC1 belongs to GAZX. The clients differ in their common accounts: a prefix with one full
    // code, switched off, any account, and none.
    TStorageHub hub{
        std::string("[AddCommonSecTrdacc]\r\nSBER,ACC1=SBERX\r\nSBERP,ACC2=SBERX\r\nGAZP,ACC1=GAZX\r\n"
                    "[clC1_Margin]\r\nAddCommonTrdAcc_K=ACC*,B1,\r\n"
                    "[clC2_Margin]\r\nUseCommonTrdAcc=0\r\nAddCommonTrdAcc_K=ACC*\r\n"
                    "[clC3_Margin]\r\nAddCommonTrdAcc_K=*\r\n[clC4_Margin]\r\nIgnoreRestShortSecurity=0\r\n")};
    EXPECT_FALSE(hub.IsAddCommonSecTrdAccEmpty());
    // The account counts as much as the security: SBERP is in the group of SBERX with ACC2 and not
    // with ACC1. The question also works from SBER to SBERX, the other way round.
    EXPECT_TRUE(hub.IsAddCommonSecTrdAcc("SBERX", "ZZ", "SBERP", "ACC2"));
    EXPECT_FALSE(hub.IsAddCommonSecTrdAcc("SBERX", "ZZ", "SBERP", "ACC1"));
    EXPECT_TRUE(hub.IsAddCommonSecTrdAcc("SBER", "ZZ", "SBERX", "ACC1"));
    // Through the entry of the first pair: another member of its group.
    EXPECT_FALSE(hub.IsAddCommonSecTrdAcc("SBER", "ACC1", "X", "ACC1"));
    EXPECT_FALSE(hub.IsAddCommonSecTrdAcc("NONE", nullptr, "X", "ACC1"));
    EXPECT_FALSE(hub.IsAddCommonSecTrdAcc(nullptr, nullptr, nullptr, nullptr));

    struct TCase
    {
        const char* client;
        const char* secCode;
        const char* trdAcc;
        bool answer;
        const char* out;
    } cases[] = {
        {"C1", "SBER", "ACC1", true, "SBERX"}, {"C1", "SBER", "ACC", true, "SBER"}, {"C1", "LKOH", "B1", true, "LKOH"},
        {"C1", "SBER", "B2", false, ""},       {"C1", "SBER", "AC", false, ""},     {"C2", "SBER", "ACC1", false, ""},
        {"C3", "GAZP", "ACC1", true, "GAZX"},  {"C3", "GAZP", "X", true, "GAZP"},   {"C4", "SBER", "ACC1", false, ""},
    };
    for (const TCase& c : cases)
    {
        DL::TClientSettingsData context = hub.GetClientSettingsData(c.client, 1.0, std::nullopt, 0);
        // Filled beforehand to show that a refusal clears the output: the refused rows expect an
        // empty text and not "old".
        std::string out = "old";
        EXPECT_EQ(hub.GetCommonTrdAccParams(context, c.secCode, c.trdAcc, "K", out), c.answer)
            << c.client << " " << c.trdAcc;
        EXPECT_EQ(out, c.out) << c.client << " " << c.trdAcc;
    }
    DL::TClientSettingsData c1 = hub.GetClientSettingsData("C1", 1.0, std::nullopt, 0);
    std::string untouched = "old";
    // A null tag is the exception to that clearing: the call is refused before the output is
    // touched.
    EXPECT_FALSE(hub.GetCommonTrdAccParams(c1, "SBER", "ACC1", nullptr, untouched));
    EXPECT_EQ(untouched, "old");
    EXPECT_TRUE(hub.UseCommonTrdAcc(c1));
    DL::TClientSettingsData c2 = hub.GetClientSettingsData("C2", 1.0, std::nullopt, 0);
    EXPECT_FALSE(hub.UseCommonTrdAcc(c2));

    // The section is there but has no lines, which has to count as empty. The client's "TQBR=SBER"
    // and "TQBR_RESTSHORT=GAZP" lines feed the two questions about restricted securities below.
    TStorageHub empty{std::string("[AddCommonSecTrdacc]\r\n[clC1_Margin]\r\nTQBR=SBER\r\nTQBR_RESTSHORT=GAZP\r\n")};
    EXPECT_TRUE(empty.IsAddCommonSecTrdAccEmpty());
    EXPECT_FALSE(empty.IsAddCommonSecTrdAcc("SBER", "ACC1", "SBERX", "ACC1"));
    DL::TClientSettingsData restricted = empty.GetClientSettingsData("C1", 1.0, std::nullopt, 0);
    EXPECT_TRUE(empty.IsAnySecurityRestricted(restricted));
    EXPECT_TRUE(empty.IsAnySecurityShortRestricted(restricted));
    DL::TClientSettingsData none = hub.GetClientSettingsData("C4", 1.0, std::nullopt, 0);
    EXPECT_FALSE(hub.IsAnySecurityRestricted(none));
    EXPECT_FALSE(hub.IsAnySecurityShortRestricted(none));
    EXPECT_FALSE(hub.IgnoreRestShortSecurity());
}

TEST(StorageHubOrders, AContextResolvedBeforeAnEditOfTheLimitsStaysReadable)
{
    // Under the address sanitizer a context that held a record of the
    // replaced restriction cache was a use after free.
    TStorageHub hub{std::string(kLibrary)};
    DL::TClientSettingsData context = hub.GetClientSettingsData("C1", 1.0, std::nullopt, 0);
    // Asked before the edits so that the context has already resolved its template record and
    // limit. Without these calls it would have nothing from the old cache to hold on to.
    ASSERT_NE(hub.GetPRestrictionsOfContext(context), nullptr);
    ASSERT_NE(hub.GetEffectiveMaxPositionLimit(context, "SBER"), nullptr);

    CodeList group({"VTBR"});
    MDL_MaxPositionLimit limit{group.list, true, 100, true, 200};
    MDL_Array<MDL_MaxPositionLimit> limits{1, &limit};
    // Two edits of different settings, so the cache is changed more than once under the same
    // context.
    ASSERT_EQ(hub.SetMaxPositionLimitToGlobal(MDL_SCOPE_MAIN, &limits), MDL_OK);
    CodeList classes({"B"});
    CodeList none({});
    MDL_MinOrderQty entry{classes.list, none.list, 7};
    ASSERT_EQ(hub.AddMinOrderQtyToGlobal(MDL_SCOPE_MAIN, &entry), MDL_OK);

    // The global limits are not frozen in the context: SBER's old limit is gone and VTBR has the
    // new one. A limit from a restriction template behaves differently, as the next test shows.
    EXPECT_EQ(hub.GetEffectiveMaxPositionLimit(context, "SBER"), nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectPositionLimit(hub, context, "VTBR", 100, 200));
    ExpectSberNotSoftRestricted(hub, context);
    // A context made after the edit reads the new cache.
    DL::TClientSettingsData fresh = hub.GetClientSettingsData("C1", 1.0, std::nullopt, 0);
    EXPECT_NE(hub.GetPRestrictionsOfContext(fresh), nullptr);
}

TEST(StorageHubOrders, AContextResolvedBeforeALightLoadStaysReadable)
{
    // The light load takes over the restriction templates and builds the
    // restriction cache anew; under the address sanitizer a context that
    // held a template record of the replaced cache was a use after free.
    TStorageHub hub{std::string("[clR_Restriction_Template]\r\nCLIENTS=C1\r\nMaxPositionLimit_SBER=5,6\r\n")};
    // The limit now comes from the client's restriction template and not from a global section, so
    // it is reached through the record the context holds.
    DL::TClientSettingsData context = hub.GetClientSettingsData("C1", 1.0, std::nullopt, 0);
    ASSERT_NE(hub.GetPRestrictionsOfContext(context), nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectPositionLimit(hub, context, "SBER", 5, 6));

    // Twice, so that a cache replaced by the first load is replaced again.
    for (const char* limit : {"7,8", "9,10"})
    {
        const std::string text =
            std::string("[clR_Restriction_Template]\r\nCLIENTS=C1\r\nMaxPositionLimit_SBER=") + limit + "\r\n";
        ASSERT_EQ(hub.InitLite(text.c_str()), MDL_OK);
    }

    // The earlier context keeps the record as it was when it was resolved.
    ASSERT_NO_FATAL_FAILURE(ExpectPositionLimit(hub, context, "SBER", 5, 6));
    ExpectSberNotSoftRestricted(hub, context);

    // A context made after the load reads the templates it took over.
    DL::TClientSettingsData fresh = hub.GetClientSettingsData("C1", 1.0, std::nullopt, 0);
    ASSERT_NE(hub.GetPRestrictionsOfContext(fresh), nullptr);
    // The second load counts: 9 and 10 replaced the 7 and 8 of the first.
    ASSERT_NO_FATAL_FAILURE(ExpectPositionLimit(hub, fresh, "SBER", 9, 10));
}

TEST(StorageHubOrders, TheLimitListsThatApplyToAClientCoverItsSecurities)
{
    // The list can be written from either side: "TQBR=SBER,GAZP" names the securities of a class
    // and "SECURITY_LKOH=EQBR" the classes of a security. "<ALL>" covers a whole class.
    TStorageHub hub{std::string("[LimitAllowedSecurity]\r\nTQBR=SBER,GAZP\r\nSECURITY_LKOH=EQBR\r\nSPBX=<ALL>\r\n"
                                "[clC1_Margin]\r\nTQBR=VTBR\r\n[clC2_Margin]\r\nIgnoreLimitSecurity=1\r\n")};
    struct TCase
    {
        const char* client;
        const char* classCode;
        const char* secCode;
        bool covered;
    } cases[] = {
        {"ZZ", "TQBR", "SBER", true},  {"ZZ", "TQBR", "VTBR", false}, {"ZZ", "EQBR", "LKOH", true},
        {"ZZ", "TQBR", "LKOH", false}, {"ZZ", "SPBX", "AAPL", true},  {"ZZ", "tqbr", "SBER", false},
        {"ZZ", nullptr, "SBER", true}, {"ZZ", "TQBR", nullptr, true}, {"C1", "TQBR", "VTBR", true},
        {"C1", "TQBR", "SBER", false}, {"C1", "EQBR", "LKOH", true},  {"C2", "MOEX", "NONE", true},
    };
    for (const TCase& c : cases)
    {
        DL::TClientSettingsData context = hub.GetClientSettingsData(c.client, 1.0, std::nullopt, 0);
        EXPECT_EQ(hub.IsSecurityRestricted(context, c.classCode, c.secCode, 0), c.covered)
            << c.client << " " << (c.classCode ? c.classCode : "null") << " " << (c.secCode ? c.secCode : "null");
    }
    // With no limit list at all the answer is false, even though a question with a null code gives
    // true where lists exist.
    TStorageHub plain{std::string("[General]\r\nCheckClient=1\r\n")};
    DL::TClientSettingsData context = plain.GetClientSettingsData("ZZ", 1.0, std::nullopt, 0);
    EXPECT_FALSE(plain.IsSecurityRestricted(context, "TQBR", "SBER", 0));
}

TEST(StorageHubOrders, UserRestSecurityRecordsFollowEveryEditAndSetReplacesKeysAddedSinceTheLoad)
{
    // The COMMISSION line keeps the section in being when its rest securities are removed.
    TStorageHub hub{std::string("[u5]\r\nTQBR_RESTSECURITY=GAZP\r\nCOMMISSION=1\r\n")};
    const auto read = [&hub]() { return RestSecurities(hub); };
    // The record takes char* and not const char*, so the codes are kept in writable arrays instead
    // of literals. They have to outlive the records that point at them.
    char tqbr[] = "TQBR";
    char y0[] = "Y0";
    char spaced[] = "Y 1";
    CodeList securities({"S2", "S1", "S1"});
    MDL_TwoStringsAndArrayStrings record{tqbr, y0, securities.list};
    ASSERT_EQ(hub.AddRestSecuritiesToUserSettings(5, &record), MDL_OK);
    // The key without a settle code comes first, and the new list is sorted and has S1 once.
    EXPECT_EQ(read(), "0:TQBR/=GAZP/Y0=S1,S2");
    // A settle code with a space names the class's key without one.
    MDL_TwoStringsAndArrayStrings unsettled{tqbr, spaced, securities.list};
    // "Y 1" is read as no settle code, and that key already holds GAZP, hence the refusal. The
    // removal in the next line reaches the same key and leaves Y0 alone.
    EXPECT_EQ(hub.AddRestSecuritiesToUserSettings(5, &unsettled), MDL_ALREADY_EXISTS);
    EXPECT_EQ(hub.RemoveRestSecuritiesByClassWithSettleCodeFromUserSettings(5, "TQBR", "Y 1"), MDL_OK);
    EXPECT_EQ(read(), "0:TQBR/Y0=S1,S2");

    // Set drops the key added above, which the load never saw.
    char eqbr[] = "EQBR";
    char empty[] = "";
    CodeList other({"S3"});
    MDL_TwoStringsAndArrayStrings replacement{eqbr, empty, other.list};
    MDL_Array<MDL_TwoStringsAndArrayStrings> list{1, &replacement};
    ASSERT_EQ(hub.SetArrayRestSecuritiesToUserSettings(5, &list), MDL_OK);
    EXPECT_EQ(read(), "0:EQBR/=S3");
    const std::string saved = Saved(hub);
    // Looks for the start of the key, so neither the loaded line nor the one with Y0 may be left
    // in the text.
    EXPECT_EQ(saved.find("TQBR_RESTSECURITY"), std::string::npos) << saved;
    EXPECT_NE(saved.find("EQBR_RESTSECURITY=S3\r\n"), std::string::npos) << saved;

    // A list with a count but no items, or a null text, changes nothing.
    MDL_TwoStringsAndArrayStrings noItems{eqbr, empty, MDL_Array<char*>{2, nullptr}};
    EXPECT_EQ(hub.AddRestSecuritiesToUserSettings(5, &noItems), MDL_INVALID_ARGUMENT);
    MDL_Array<MDL_TwoStringsAndArrayStrings> noRecords{1, nullptr};
    EXPECT_EQ(hub.SetArrayRestSecuritiesToUserSettings(5, &noRecords), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), saved);
    // No items with a count of 0 is a valid empty list, unlike the count of 1 just above. It
    // removes the records, and the getter then has none to hand out.
    MDL_Array<MDL_TwoStringsAndArrayStrings> nothing{0, nullptr};
    ASSERT_EQ(hub.SetArrayRestSecuritiesToUserSettings(5, &nothing), MDL_OK);
    EXPECT_EQ(read(), "4:");
}

TEST(StorageHubOrders, UserRestSecurityRecordsSurviveASaveAndLongCodesAreCut)
{
    // The class has 14 characters, the settle code 13 and the first security 13, each beyond the
    // 12 that the records hold.
    TStorageHub hub{std::string("[u5]\r\nABCDEFGHIJKLMN_RESTSECURITY_SETTLE1234567=SECURITY12345,S1\r\n"
                                "COMMISSION=1\r\n")};
    // Joins two views of the same settings, the records and the list of classes with their settle
    // codes, so one comparison also shows that both agree. Each handed-out array is released
    // before the text is returned.
    const auto read = [](TStorageHub& from)
    {
        std::string text = RestSecurities(from);
        MDL_Array<MDL_ClassCodeToSettleCodeList>* classes = nullptr;
        const int32_t listed = from.GetClassWithSettleCodeListFromUserSettingsRestSecurities(5, &classes);
        text += " " + std::to_string(listed) + ":";
        for (uint64_t i = 0; listed == MDL_OK && i < classes->count; ++i)
        {
            text += std::string(i == 0 ? "" : ";") + classes->items[i].classCode;
            for (uint64_t j = 0; j < classes->items[i].lsSettleCodes.count; ++j)
                text += std::string("/") + classes->items[i].lsSettleCodes.items[j];
        }
        if (classes != nullptr)
        {
            EXPECT_EQ(from.FreeMemory(reinterpret_cast<void**>(&classes)), MDL_OK);
        }
        return text;
    };
    // Codes a hand-written line holds beyond 12 characters are handed out
    // cut, in terminated fields.
    EXPECT_EQ(read(hub), "0:ABCDEFGHIJKL/SETTLE123456=S1,SECURITY1234 0:ABCDEFGHIJKL/SETTLE123456");

    char tqbr[] = "TQBR";
    char y0[] = "Y0";
    char empty[] = "";
    CodeList first({"SBER", "GAZP", "SBER"});
    CodeList second({"LKOH"});
    // Two records of one class, the one with a settle code first. The reading has them the other
    // way round, and the repeated SBER appears once.
    MDL_TwoStringsAndArrayStrings records[] = {{tqbr, y0, first.list}, {tqbr, empty, second.list}};
    MDL_Array<MDL_TwoStringsAndArrayStrings> list{2, records};
    ASSERT_EQ(hub.SetArrayRestSecuritiesToUserSettings(5, &list), MDL_OK);
    const std::string edited = read(hub);
    // In the second half "TQBR//Y0" is an empty settle code followed by Y0.
    EXPECT_EQ(edited, "0:TQBR/=LKOH/Y0=GAZP,SBER 0:TQBR//Y0");
    const std::string saved = Saved(hub);
    EXPECT_NE(saved.find("TQBR_RESTSECURITY_Y0=GAZP,SBER\r\n"), std::string::npos) << saved;
    // Replacing the rest securities must not touch the user's other lines.
    EXPECT_NE(saved.find("COMMISSION=1\r\n"), std::string::npos) << saved;

    // The saved library reads back to the same answers and the same bytes.
    TStorageHub again{saved};
    EXPECT_EQ(read(again), edited);
    EXPECT_EQ(Saved(again), saved);
}

TEST(StorageHubOrders, ReplacedClientCodesAreAppliedAndWrittenBack)
{
    // Two loaded lines, one of them with a code of 14 characters. The set below has to drop both.
    TStorageHub hub{std::string("[ChangeClientCodes]\r\nC1=C2\r\nC12345678901234=Z1\r\n")};
    char c5[] = "C5";
    char c6[] = "C6";
    char a5[] = "A5";
    char a6[] = "A6";
    MDL_CodeToCodeTrdaccToTrdacc record{c5, c6, a5, a6};
    MDL_Array<MDL_CodeToCodeTrdaccToTrdacc> list{1, &record};
    // The record replaces the client code and the trade account together: C5 with A5 becomes C6
    // with A6.
    ASSERT_EQ(hub.SetReplacingCustomerCodesForClientsToGlobal(&list), MDL_OK);
    std::string client;
    std::string account;
    EXPECT_TRUE(hub.GetMainClientCodeAndTradeAccount("C5", "A5", client, 12, account));
    EXPECT_EQ(client, "C6");
    EXPECT_EQ(account, "A6");
    // C1 was replaced by C2 in the loaded text. The answer is false now, as the new list took the
    // place of the old one.
    EXPECT_FALSE(hub.GetMainClientCodeAndTradeAccount("C1", "", client, 12, account));
    const std::string saved = Saved(hub);
    // The blank line belongs to the searched text: it ends the section, so the new line must be
    // the only one in it.
    EXPECT_NE(saved.find("[ChangeClientCodes]\r\nC5,A5=C6,A6\r\n\r\n"), std::string::npos) << saved;
    TStorageHub reloaded{saved};
    EXPECT_EQ(Saved(reloaded), saved);

    MDL_Array<MDL_CodeToCodeTrdaccToTrdacc> noItems{1, nullptr};
    EXPECT_EQ(hub.SetReplacingCustomerCodesForClientsToGlobal(&noItems), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), saved);
}

TEST(StorageHubOrders, TagsRelateToTheMainTagByTheFirstListThatNamesThem)
{
    // K1 stands in the REPO and the locked list, and B1 in the non-marginal list and under
    // CommissionTags, so the rows show which list wins. C1 has T2 in its main section and T3 in
    // the section of limit kind 1 alone.
    const std::string lists =
        "[BoardTag]\r\nT1=TQBR\r\n[AddLimitBoards]\r\nT1=L1,LX*\r\n[AddREPOBoards]\r\nT1=R1,K1\r\n"
        "[AddLockedBoards]\r\nT1=K1\r\n[AddZadolgBoards]\r\nT1=Z1\r\n"
        "[AddNonMarginalBoard]\r\nT1=N1,B1\r\n[CommissionTags]\r\nBroker_B1=X\r\n"
        "[clC1_Margin]\r\nLimitKinds=0,1\r\nT2_TAG=SPBX\r\n[clC1_Margin_LimitKind_1]\r\nT3_TAG=SPBX\r\n";
    TStorageHub hub{"[General]\r\nCheckClient=1\r\nLimitKinds=0,1\r\n" + lists};
    struct TCase
    {
        const char* client;
        const char* mainTag;
        const char* tag;
        int limitKind;
        int type;
    } cases[] = {
        {"ZZ", "T1", "t1", 0, 1}, {"ZZ", "T1", "L1", 0, 2}, {"ZZ", "T1", "LX5", 0, 0}, {"ZZ", "T1", "R1", 0, 3},
        {"ZZ", "T1", "K1", 0, 3}, {"ZZ", "T1", "Z1", 0, 5}, {"ZZ", "T1", "N1", 0, 6},  {"ZZ", "T1", "B1", 0, 7},
        {"ZZ", "T1", "QQ", 0, 0}, {"ZZ", "T1", "", 0, 0},   {"ZZ", "", "T1", 0, 0},    {"ZZ", "T9", "T9", 0, 0},
        {"C1", "T1", "K1", 0, 3}, {"C1", "T2", "T2", 0, 1}, {"C1", "T2", "T2", 1, 1},  {"C1", "T3", "T3", 1, 1},
        {"C1", "T3", "T3", 0, 0},
    };
    for (const TCase& c : cases)
    {
        DL::TClientSettingsData context = hub.GetClientSettingsData(c.client, 1.0, std::nullopt, 0);
        EXPECT_EQ(hub.GetTypeOfTag(context, c.mainTag, c.tag, c.limitKind), c.type)
            << c.client << " " << c.mainTag << " " << c.tag << " " << c.limitKind;
    }
    DL::TClientSettingsData firm = hub.GetClientSettingsData("ZZ", 1.0, std::nullopt, 0);
    EXPECT_EQ(hub.GetTypeOfTag(firm, "T1", nullptr, 0), 0);
    // Without "CheckClient" a client knows only its own tags.
    TStorageHub unchecked{lists};
    DL::TClientSettingsData c1 = unchecked.GetClientSettingsData("C1", 1.0, std::nullopt, 0);
    // C1's own body names T2, not T1, so the firm's REPO list under T1 is not reached; with
    // CheckClient the same client got 3 for K1.
    EXPECT_EQ(unchecked.GetTypeOfTag(c1, "T1", "R1", 0), 0);

    EXPECT_TRUE(hub.IsAddREPOBoards("t1", "R1"));
    EXPECT_FALSE(hub.IsAddREPOBoards("T1", "Z1"));
    // The getters hand out each list as it is, without the order of precedence used above: K1 is
    // in the REPO set and in the locked set.
    EXPECT_EQ(hub.GetAddREPOBoards("T1"), (std::set<std::string>{"K1", "R1"}));
    EXPECT_EQ(hub.GetAddLockedBoards("T1"), std::set<std::string>{"K1"});
    EXPECT_TRUE(hub.GetAddZadolgBoards("T9").empty());
    EXPECT_TRUE(hub.IsAddNonMarginalBoard("T1", "N1"));
    EXPECT_FALSE(hub.IsAddNonMarginalBoard("T1", "R1"));
}

TEST(StorageHubOrders, TheAdditionalLockedBoardsApplyByTheListThatNamesClasses)
{
    struct TCase
    {
        const char* library;
        const char* classCode;
        bool uses;
    } cases[] = {
        {"", "TQTF", true},
        {"[AddLockedBoards]\r\nAddLockedBoardsClasses=TQBR\r\n", "tqbr", true},
        {"[AddLockedBoards]\r\nAddLockedBoardsClasses=TQBR\r\n", "TQTF", false},
        {"[AddLockedBoards]\r\nAddLockedBoardsClasses=TQBR\r\n[clC1_Margin]\r\nAddLockedBoardsClasses=TQTF\r\n", "TQTF",
         true},
        {"[AddLockedBoards]\r\nAddLockedBoardsClasses=TQBR\r\n[clC1_Margin]\r\nAddLockedBoardsClasses=TQTF\r\n", "TQBR",
         false},
    };
    for (const TCase& c : cases)
    {
        TStorageHub hub{std::string(c.library)};
        DL::TClientSettingsData context = hub.GetClientSettingsData("C1", 1.0, std::nullopt, 0);
        EXPECT_EQ(hub.UseAddLockedBoards(context, c.classCode), c.uses) << c.library << " " << c.classCode;
    }
}

TEST(StorageHubOrders, TheEngineReadsOrderSizesOfTheClientsSetAsTheyStand)
{
    // The third field of a volume line is the valuation class: "spbx" is given in lower case, and
    // MOEX comes after an empty second field. The soft section has a base period and no classes.
    TStorageHub hub{std::string("[RestOrdVolumeByAvgTurnover]\r\nBasePeriod=30\r\nTQBR=5,1,spbx\r\n"
                                "EQBR_INSTR_SBER=7,,MOEX\r\n[Soft_RestOrdVolumeByAvgTurnover]\r\nBasePeriod=7\r\n"
                                "[clR_Restriction_Template]\r\nCLIENTS=C1\r\nMinOrderQuantity_TQBR=10\r\n"
                                "RestOrdVolumeByAvgTurnover_TQBR=5,2,EQBR\r\n")};
    EXPECT_EQ(hub.GetBasePeriodForRestOrdVolume(), 30);
    EXPECT_EQ(hub.GetBasePeriodForSoftRestOrdVolume(), 7);
    // Collected from the class line and from the line for a class with a security, in upper case.
    EXPECT_EQ(hub.GetClassListForValuationFromRestOrdVolumeByAvgTurnover(), (std::set<std::string>{"MOEX", "SPBX"}));
    EXPECT_TRUE(hub.GetSoftClassListForValuationFromRestOrdVolumeByAvgTurnover().empty());
    ASSERT_NE(hub.GetGlobalRestOrdVolumeByAvgTurnover(), nullptr);
    EXPECT_EQ(hub.GetGlobalRestOrdVolumeByAvgTurnover()->m_byClass.count("TQBR"), 1u);

    DL::TClientSettingsData context = hub.GetClientSettingsData("C1", 1.0, std::nullopt, 0);
    const DL::TQtyToClassListAndSecList* minimum = hub.GetMinOrderQuantityFromTemplate(context);
    ASSERT_NE(minimum, nullptr);
    EXPECT_EQ(minimum->qtyByClass.at("TQBR"), 10);
    // The template has no maximum quantity line, yet the answer is a record and not null. The soft
    // volume restriction below behaves the same way and has no classes.
    EXPECT_NE(hub.GetMaxOrderQuantityFromTemplate(context), nullptr);
    const DL::TRestOrdVolumeByAvgTurnover* own = hub.GetTemplateRestOrdVolumeByAvgTurnover(context);
    ASSERT_NE(own, nullptr);
    // The template's line for TQBR has its own valuation class, EQBR; the firm's SPBX does not
    // show through.
    EXPECT_EQ(own->m_byClass.at("TQBR").m_valuationClass, "EQBR");
    ASSERT_NE(hub.GetTemplateSoftRestOrdVolumeByAvgTurnover(context), nullptr);
    EXPECT_TRUE(hub.GetTemplateSoftRestOrdVolumeByAvgTurnover(context)->m_byClass.empty());

    // Edits are read at once, by contexts made after them.
    ASSERT_EQ(hub.SetBasePeriodToGlobalRestOrdVolumeByAvgTurnover(MDL_SCOPE_MAIN, 40), MDL_OK);
    EXPECT_EQ(hub.GetBasePeriodForRestOrdVolume(), 40);
    // SPBX was named by the removed TQBR line alone, so it leaves the set, while MOEX stays
    // through the EQBR line.
    ASSERT_EQ(hub.RemoveClassSettingsFromGlobalRestOrdVolumeByAvgTurnover(MDL_SCOPE_MAIN, "TQBR"), MDL_OK);
    EXPECT_EQ(hub.GetClassListForValuationFromRestOrdVolumeByAvgTurnover(), std::set<std::string>{"MOEX"});
    CodeList classes({"TQBR"});
    CodeList none({});
    MDL_MinOrderQty entry{classes.list, none.list, 20};
    MDL_Array<MDL_MinOrderQty> entries{1, &entry};
    ASSERT_EQ(hub.SetMinOrderQtyToRestrictionTemplate(MDL_SCOPE_MAIN, "R", &entries), MDL_OK);
    // The template's quantity is read through a new context, as one resolved before the edit may
    // still hold the earlier record.
    DL::TClientSettingsData fresh = hub.GetClientSettingsData("C1", 1.0, std::nullopt, 0);
    ASSERT_NE(hub.GetMinOrderQuantityFromTemplate(fresh), nullptr);
    EXPECT_EQ(hub.GetMinOrderQuantityFromTemplate(fresh)->qtyByClass.at("TQBR"), 20);

    TStorageHub empty{std::string("[General]\r\nCheckClient=1\r\n")};
    EXPECT_EQ(empty.GetBasePeriodForRestOrdVolume(), 0);
    EXPECT_TRUE(empty.GetClassListForValuationFromRestOrdVolumeByAvgTurnover().empty());
}

TEST(StorageHubOrders, CommitmentTagsAreHandedOutWithTheTagsTheyCommit)
{
    // UseTotalBalance is a switch kept in the same section. The count of 2 below shows that it is
    // not taken for a tag.
    TStorageHub hub{std::string("[AddZadolgBoards]\r\nUseTotalBalance=1\r\nZ2=A1\r\nZ1=B2, B1\r\n")};
    MDL_Array<MDL_StringListToTag>* out = nullptr;
    ASSERT_EQ(hub.GetCommitmentTagsFromGlobal(&out), MDL_OK);
    ASSERT_EQ(out->count, 2u);
    // Both levels come out sorted: Z1 before Z2, and B1 before B2 without the blank of the loaded
    // line.
    EXPECT_STREQ(out->items[0].tag, "Z1");
    ASSERT_EQ(out->items[0].list.count, 2u);
    EXPECT_STREQ(out->items[0].list.items[0], "B1");
    EXPECT_STREQ(out->items[0].list.items[1], "B2");
    EXPECT_STREQ(out->items[1].tag, "Z2");
    EXPECT_EQ(hub.FreeMemory(reinterpret_cast<void**>(&out)), MDL_OK);
    EXPECT_EQ(hub.GetCommitmentTagsFromGlobal(nullptr), MDL_INVALID_ARGUMENT);
    TStorageHub none{std::string("[AddZadolgBoards]\r\nUseTotalBalance=1\r\n")};
    // A section with nothing but the switch has no tags, which is an answer of its own and not an
    // empty array.
    EXPECT_EQ(none.GetCommitmentTagsFromGlobal(&out), MDL_NOT_FOUND);
}

TEST(StorageHubOrders, TheMarketOrderPercentOfAClassFallsBackToTheFirmsDefault)
{
    // Two of the class codes have 14 characters and agree in their first 12, so they become the
    // same code once they are cut.
    TStorageHub hub{std::string("[General]\r\nClientMarketOrderPercent=2.5\r\n"
                                "[ClientMarketOrderPercentByClasses]\r\nTQBR=10\r\nABCDEFGHIJKLMN=7\r\n"
                                "ABCDEFGHIJKLXX=8\r\nEQBR=\r\nSPBX=x\r\n")};
    EXPECT_DOUBLE_EQ(hub.ClientMarketOrderPercentByClasses("TQBR"), 10);
    // Of two lines that end up under the same code the first one counts: 7 and not 8.
    EXPECT_DOUBLE_EQ(hub.ClientMarketOrderPercentByClasses("ABCDEFGHIJKL"), 7);
    // An empty value falls back to the default of 2.5, but a value that is no number, as for SPBX,
    // reads as 0. Class codes are compared by case, so "tqbr" gets the default too.
    EXPECT_DOUBLE_EQ(hub.ClientMarketOrderPercentByClasses("EQBR"), 2.5);
    EXPECT_DOUBLE_EQ(hub.ClientMarketOrderPercentByClasses("SPBX"), 0);
    EXPECT_DOUBLE_EQ(hub.ClientMarketOrderPercentByClasses("tqbr"), 2.5);
    EXPECT_DOUBLE_EQ(hub.ClientMarketOrderPercentByClasses(nullptr), 2.5);
    TStorageHub plain{std::string("[General]\r\nCheckClient=1\r\n")};
    EXPECT_DOUBLE_EQ(plain.ClientMarketOrderPercentByClasses("TQBR"), 0);
}

// The switches kept outside General: each edit is in the saved library, and
// the reloaded library reads it back; the commitment tags beside the debt
// switch come back whole.
TEST(StorageHubOrders, TheSwitchesOfProhibitedOrdersAndCommitmentTagsSurviveSaveAndReload)
{
    using TSetter = int32_t (TStorageHub::*)(bool);
    using TGetter = int32_t (TStorageHub::*)(bool*);
    // Holds the setter and getter as member pointers, so one loop can run two different switches
    // through the same steps.
    struct TRow
    {
        const char* library;
        TSetter set;
        TGetter get;
        bool value;
        const char* savedSection;
    };
    // Switching off removes the line instead of writing 0. Switching on writes the key in its own
    // spelling, sorts the tags beside it and creates the section if the library had none.
    const TRow rows[] = {
        {"[ProhibitOrders]\r\nClients=C1\r\nManagerCanClosePos=0\r\n", &TStorageHub::SetManagerCanClosePosToGlobal,
         &TStorageHub::GetManagerCanClosePosFromGlobal, true,
         "[ProhibitOrders]\r\nClients=C1\r\nManagerCanClosePos=1\r\n"},
        {"[ProhibitOrders]\r\nClients=C1\r\nManagerCanClosePos=1\r\n", &TStorageHub::SetManagerCanClosePosToGlobal,
         &TStorageHub::GetManagerCanClosePosFromGlobal, false, "[ProhibitOrders]\r\nClients=C1\r\n"},
        {"[AddZadolgBoards]\r\nZ1=B2, B1\r\n", &TStorageHub::SetAssessTotalDebtByMarketToGlobal,
         &TStorageHub::GetAssessTotalDebtByMarketFromGlobal, true,
         "[AddZadolgBoards]\r\nUseTotalBalance=1\r\nZ1=B1,B2\r\n"},
        {"[AddZadolgBoards]\r\nusetotalbalance=1\r\nZ1=B1\r\n", &TStorageHub::SetAssessTotalDebtByMarketToGlobal,
         &TStorageHub::GetAssessTotalDebtByMarketFromGlobal, false, "[AddZadolgBoards]\r\nZ1=B1\r\n"},
        {"[General]\r\nCheckClient=1\r\n", &TStorageHub::SetAssessTotalDebtByMarketToGlobal,
         &TStorageHub::GetAssessTotalDebtByMarketFromGlobal, true, "[AddZadolgBoards]\r\nUseTotalBalance=1\r\n"},
    };
    for (const TRow& row : rows)
    {
        SCOPED_TRACE(row.library);
        TStorageHub hub{std::string(row.library)};
        // The inner parentheses are needed, because a call binds more tightly than the operator
        // that applies a member pointer.
        ASSERT_EQ((hub.*row.set)(row.value), MDL_OK);
        const std::string saved = Saved(hub);
        EXPECT_NE(saved.find(row.savedSection), std::string::npos) << saved;
        TStorageHub again{saved};
        // Starts as the opposite of the expected value, so a getter that wrote nothing would fail
        // the check.
        bool read = !row.value;
        EXPECT_EQ((again.*row.get)(&read), MDL_OK);
        EXPECT_EQ(read, row.value);
        EXPECT_EQ(again.IsAssessTotalDebtByMarket(), hub.IsAssessTotalDebtByMarket());
        EXPECT_EQ(Saved(again), saved);
    }

    // Without prohibited clients the manager's right is refused and the
    // library keeps its bytes; the switch still reads as it was.
    TStorageHub none{std::string("[ProhibitOrders]\r\nIgnoreClasses=TQBR\r\n")};
    const std::string before = Saved(none);
    // The section is there but names no clients, and that is what the refusal goes by; the first
    // two rows above have a client and succeed.
    EXPECT_EQ(none.SetManagerCanClosePosToGlobal(true), MDL_NOT_FOUND);
    EXPECT_EQ(Saved(none), before);
    bool read = true;
    EXPECT_EQ(none.GetManagerCanClosePosFromGlobal(&read), MDL_OK);
    EXPECT_FALSE(read);
    EXPECT_EQ(none.GetManagerCanClosePosFromGlobal(nullptr), MDL_INVALID_ARGUMENT);
}

// The commitment tags replaced whole: the engine's boards of a tag, the
// saved section (the debt switch kept beside them) and a reloaded library
// agree; a refused list leaves the old tags.
TEST(StorageHubOrders, ReplacedCommitmentTagsSurviveSaveAndReload)
{
    TStorageHub hub{std::string("[AddZadolgBoards]\r\nUseTotalBalance=1\r\nZ2=A1\r\nZ1=B2, B1\r\n")};
    // Unsorted and with B1 twice; the map and the saved line below must have "A1,B1".
    CodeList z3({"B1", "A1", "B1"});
    CodeList z4({});
    // Cleared first, so the bytes of each tag field behind the copied letters are zero.
    MDL_StringListToTag tags[2]{};
    std::strcpy(tags[0].tag, "Z3");
    tags[0].list = z3.list;
    std::strcpy(tags[1].tag, "z4");
    tags[1].list = z4.list;

    // Refusals first: each keeps the old map.
    CodeList longCode({"ABCDE"});
    MDL_StringListToTag longItem{};
    std::strcpy(longItem.tag, "Z5");
    longItem.list = longCode.list;
    // The first record is valid and the second is not. Z1 is still intact after the refusals, so a
    // valid record ahead of the bad one must not be stored.
    MDL_StringListToTag refused[2] = {tags[0], longItem};
    MDL_Array<MDL_StringListToTag> refusedList{2, refused};
    EXPECT_EQ(hub.SetCommitmentTagsToGlobal(&refusedList), MDL_TAG_TOO_LONG);
    MDL_StringListToTag twice[2] = {tags[0], tags[0]};
    // The tags z3 and Z3 count as the same one, so a list with both is refused as a repeat.
    std::strcpy(twice[1].tag, "z3");
    MDL_Array<MDL_StringListToTag> twiceList{2, twice};
    EXPECT_EQ(hub.SetCommitmentTagsToGlobal(&twiceList), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.SetCommitmentTagsToGlobal(nullptr), MDL_INVALID_ARGUMENT);
    // A tag that fills its field to the last byte has no room for its end.
    MDL_StringListToTag whole = tags[0];
    // Copies exactly the size of the field and so leaves out the literal's closing zero, which
    // strcpy would have written past the end of the field.
    std::memcpy(whole.tag, "ZABCD", sizeof whole.tag);
    MDL_Array<MDL_StringListToTag> wholeList{1, &whole};
    EXPECT_EQ(hub.SetCommitmentTagsToGlobal(&wholeList), MDL_TAG_TOO_LONG);
    EXPECT_EQ(hub.GetAddZadolgBoards("Z1"), (std::set<std::string>{"B1", "B2"}));

    MDL_Array<MDL_StringListToTag> list{2, tags};
    ASSERT_EQ(hub.SetCommitmentTagsToGlobal(&list), MDL_OK);
    EXPECT_TRUE(hub.GetAddZadolgBoards("Z1").empty());
    EXPECT_EQ(hub.GetAddZadolgBoards("Z3"), (std::set<std::string>{"A1", "B1"}));
    const std::string saved = Saved(hub);
    // The switch line is kept, z4 keeps its lower case, and a tag with an empty list still has a
    // line of its own.
    EXPECT_NE(saved.find("[AddZadolgBoards]\r\nUseTotalBalance=1\r\nZ3=A1,B1\r\nz4=\r\n"), std::string::npos) << saved;

    TStorageHub again{saved};
    EXPECT_EQ(Saved(again), saved);
    EXPECT_TRUE(again.IsAssessTotalDebtByMarket());
    // Compares the whole map of tags, so z4 with its empty set has to survive the reload as well.
    EXPECT_EQ(again.GetAddZadolgBoards(), hub.GetAddZadolgBoards());
    MDL_Array<MDL_StringListToTag>* read = nullptr;
    ASSERT_EQ(again.GetCommitmentTagsFromGlobal(&read), MDL_OK);
    ASSERT_EQ(read->count, 2u);
    EXPECT_STREQ(read->items[0].tag, "Z3");
    EXPECT_EQ(read->items[0].list.count, 2u);
    EXPECT_STREQ(read->items[1].tag, "z4");
    EXPECT_EQ(read->items[1].list.count, 0u);

    // An empty array empties the map; the getter then finds none.
    MDL_Array<MDL_StringListToTag> none{0, nullptr};
    ASSERT_EQ(again.SetCommitmentTagsToGlobal(&none), MDL_OK);
    TStorageHub cleared{Saved(again)};
    MDL_Array<MDL_StringListToTag>* nothing = nullptr;
    EXPECT_EQ(cleared.GetCommitmentTagsFromGlobal(&nothing), MDL_NOT_FOUND);
    // Removing the tags leaves the switch in the section, so it is still on after the reload.
    EXPECT_TRUE(cleared.IsAssessTotalDebtByMarket());
}
