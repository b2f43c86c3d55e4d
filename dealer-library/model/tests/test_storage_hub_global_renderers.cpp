// The global sections and template keys the library writer renders from
// what the hub parsed: the counterparty and settlement-currency storages of
// the global set, the collateral-share list, the non-competitive bid
// shares, the debt boards, the user-template keys and the restriction
// templates' ISIN prefixes and complexity categories. Each comes out in its
// canonical spelling, a line the parsed form cannot hold goes out as read,
// and what the engine answers survives save and load.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "HubSaved.h"
#include "StorageHub.h"
#include "TIniSettingCache.h"

namespace
{
using DL::TStorageHub;

// One row of the rendering table: a library as text, the section looked at after a save, and the
// lines that section must then hold.
struct TRenderCase
{
    // Goes into the trace, so a failing row can be told from the others that share the one test
    // body.
    const char* what;
    // The complete text the hub is built from, not just the section under test: the soft-section
    // row also carries the main section, to show that the rows of one do not leak into the other.
    const char* library;
    const char* section;
    // Compared as a whole vector, so the order, the count and the spelling of the lines all
    // matter. A number shows the canonical form best: 1000.50 is expected back as 1000.5, and the
    // REPO term 030 as 30, while the term x comes back as x.
    std::vector<std::string> lines;
};

// A save of each library writes the section with exactly these lines, and
// the saved text reads back to the same save.
const TRenderCase kRenderCases[] = {
    {"prohibited counterparties in canonical spelling, an unreadable row as read",
     "[ProhibitedCPAndSettlementCurrency]\n"
     "cp_CP1_settlementcurrency_USD_classlist_TQBR,EQBR=SBER,GAZP\n"
     "CP_CP2_SettlementCurrency_EUR=XX\n",
     "ProhibitedCPAndSettlementCurrency",
     {"CP_CP1_SettlementCurrency_USD_ClassList_EQBR,TQBR=GAZP,SBER", "CP_CP2_SettlementCurrency_EUR=XX"}},
    {"two rows of one canonical key keep a line each, the earlier spelled apart by a blank",
     "[ProhibitedCPAndSettlementCurrency]\n"
     "CP_CP1_SettlementCurrency_USD_ClassList_TQBR,EQBR=SBER\n"
     "CP_CP1_SettlementCurrency_USD_ClassList_EQBR,TQBR=GAZP\n",
     "ProhibitedCPAndSettlementCurrency",
     {"CP_ CP1_SettlementCurrency_USD_ClassList_EQBR,TQBR=GAZP",
      "CP_CP1_SettlementCurrency_USD_ClassList_EQBR,TQBR=SBER"}},
    {"maximum values in canonical numbers, a maximum of 0 kept, an unknown side as read",
     "[RestrictMaxValueForSettlementCurrency]\n"
     "SettlementCurrency_USD_ClassList_TQBR_Side_B=1000.50\n"
     "settlementcurrency_EUR_ClassList_TQBR_Side_<ALL>=0\n"
     "SettlementCurrency_CHF_ClassList_TQBR_Side_b=5\n",
     "RestrictMaxValueForSettlementCurrency",
     {"SettlementCurrency_CHF_ClassList_TQBR_Side_b=5", "SettlementCurrency_EUR_ClassList_TQBR_Side_<ALL>=0",
      "SettlementCurrency_USD_ClassList_TQBR_Side_B=1000.5"}},
    {"REPO terms as integers, a term that is no number as read",
     "[RestrictREPOWithCPBasedOnTerm]\n"
     "CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP=030\n"
     "CP_CP2_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP=x\n",
     "RestrictREPOWithCPBasedOnTerm",
     {"CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP=30",
      "CP_CP2_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP=x"}},
    {"a soft section keeps its rows, never the main storage's",
     "[ProhibitedCPAndSettlementCurrency]\n"
     "CP_CP1_SettlementCurrency_USD_ClassList_TQBR=SBER\n"
     "[Soft_ProhibitedCPAndSettlementCurrency]\n"
     "cp_CP9_SettlementCurrency_USD_ClassList_TQBR=\n",
     "Soft_ProhibitedCPAndSettlementCurrency",
     {"cp_CP9_SettlementCurrency_USD_ClassList_TQBR="}},
    {"collateral codes with empty values, a key too long for the list as read",
     "[RestrictSecuritiesPropotionInCollateral]\nSBER=1\nABCDEFGHIJKLM=2\nGAZP=\n",
     "RestrictSecuritiesPropotionInCollateral",
     {"ABCDEFGHIJKLM=2", "GAZP=", "SBER="}},
    {"bid shares grouped by share, the excluded accounts first, shares of 100 as read",
     "[NonCompBidShareRestriction]\n"
     "TQBR,SBER,GAZP=50\nTQBR,LKOH=50.0\nTQBR=30.50\nEQBR,AAA=10\nEQBR,<ALL>=20\nFQBR=150\n"
     "ExcludedTrdAccs=X1,TA*\n",
     "NonCompBidShareRestriction",
     {"ExcludedTrdAccs=X1,TA*", "EQBR=20", "EQBR,AAA=10", "FQBR=150", "TQBR=30.5", "TQBR,GAZP,LKOH,SBER=50"}},
    {"excluded trade accounts are kept without any class share",
     "[NonCompBidShareRestriction]\nExcludedTrdAccs=X1\n",
     "NonCompBidShareRestriction",
     {"ExcludedTrdAccs=X1"}},
    {"debt boards with the total-balance flag in its keyword's spelling",
     "[AddZadolgBoards]\nusetotalbalance=1\nZ2=A1\nZ1= B2 ,B1\n",
     "AddZadolgBoards",
     {"UseTotalBalance=1", "Z1=B1,B2", "Z2=A1"}},
    {"a total-balance flag that is off writes no line",
     "[AddZadolgBoards]\nUseTotalBalance=0\nZ1=B1\n",
     "AddZadolgBoards",
     {"Z1=B1"}},
    {"user-template keys of a client template; its ISIN prefixes as read",
     "[clT1_Client_Template]\nClients=C1\nlinkedusertemplate=UT1\nUserTemplate=0\nAllowedISINPrefix=RU\n",
     "clT1_Client_Template",
     {"Clients=C1", "AllowedISINPrefix=RU", "LinkedUserTemplate=UT1", "UserTemplate=1"}},
    {"an empty linked template stays as read in a client section",
     "[clC1]\nLinkedUserTemplate=\nUSERTEMPLATE=1\n",
     "clC1",
     {"LinkedUserTemplate=", "UserTemplate=1"}},
    {"ISIN prefixes and complexity categories of a restriction template",
     "[clR1_Restriction_Template]\nClients=C1\nAllowedISINPrefix=US,RU000\nAccessToComplexInstruments=cat2,Cat1\n",
     "clR1_Restriction_Template",
     {"Clients=C1", "AccessToComplexInstruments=CAT1,CAT2", "AllowedISINPrefix=RU000,US"}},
};
} // namespace

// Runs each table row through parse, save, parse and save. The first save is checked against the
// literal lines, the second only against the first, so the canonical text has to be a fixed point:
// reading it must not lead to yet another spelling.
TEST(StorageHubGlobalRenderers, EachSectionIsWrittenInItsCanonicalForm)
{
    // The bid-share row shows the most at once. TQBR,SBER,GAZP=50 and TQBR,LKOH=50.0 carry equal
    // shares, so they merge into TQBR,GAZP,LKOH,SBER=50 with the codes sorted; EQBR,<ALL>=20
    // shortens to EQBR=20; FQBR=150 stays as read.
    for (const TRenderCase& c : kRenderCases)
    {
        SCOPED_TRACE(c.what);
        TStorageHub hub{std::string(c.library)};
        const std::string saved = Saved(hub);
        // Starts as false, so the check below passes only if the lookup really reports the section
        // as found.
        bool present = false;
        // This call also fills the flag, so it has to come before the check of the flag. The full
        // saved text is printed on a mismatch, because the section's lines alone may not show
        // where a row went.
        EXPECT_EQ(SectionLines(saved, c.section, &present), c.lines) << saved;
        EXPECT_TRUE(present);
        // Built from the saved text alone, so nothing the first hub still holds in memory can hide
        // a row lost in writing.
        TStorageHub reloaded{saved};
        EXPECT_EQ(Saved(reloaded), saved);
    }
}

// The counterpart of the rendering table: here the input does hold the section, but its only line
// is an empty account list or a flag that is off, and the header itself must disappear from the
// save.
TEST(StorageHubGlobalRenderers, SectionsWithNothingToWriteAreLeftOut)
{
    const struct
    {
        const char* library;
        const char* section;
    } cases[] = {
        {"[NonCompBidShareRestriction]\nExcludedTrdAccs=\n", "NonCompBidShareRestriction"},
        {"[AddZadolgBoards]\nUseTotalBalance=0\n", "AddZadolgBoards"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.library);
        TStorageHub hub{std::string(c.library)};
        // Starts as true, the opposite of the expected result, so a lookup that left the flag
        // alone would fail the test.
        bool present = true;
        // The returned lines are dropped on purpose: an empty list would not tell a missing
        // section from one with a header and no rows.
        SectionLines(Saved(hub), c.section, &present);
        EXPECT_FALSE(present);
    }
}

// Checks that a change made through the setter, not only what was parsed, is what the writer
// renders, and that it stays within its own scope.
TEST(StorageHubGlobalRenderers, AnEditOfTheGlobalSetReachesTheSavedSection)
{
    // Main and soft sections hold different currencies, sides and amounts, so a row written to the
    // wrong one would show up in either comparison below.
    TStorageHub hub{std::string("[RestrictMaxValueForSettlementCurrency]\n"
                                "SettlementCurrency_USD_ClassList_TQBR_Side_B=1000\n"
                                "[Soft_RestrictMaxValueForSettlementCurrency]\n"
                                "SettlementCurrency_EUR_ClassList_TQBR_Side_S=7\n")};
    // A writable array, because the code list holds char* elements and a string literal does not
    // convert to that in C++.
    char classCode[] = "EQBR";
    char* classes[] = {classCode};
    MDL_RestrictMaxValue value{};
    // The list is a count and a pointer to the local array, so both locals have to live until the
    // setter has been called.
    value.lsClassCodes = {1, classes};
    value.side = MDL_SIDE_SELL;
    // Given with an exponent but expected in the save as 2500000, which pins the plain notation
    // for a whole number of this size.
    value.maxValue = 2.5e6;
    MDL_Array<MDL_RestrictMaxValue> values{1, &value};
    // The records given replace what the main scope held for USD: the TQBR, side B row of 1000
    // goes, and the EQBR, side S row is the only one left. A failed call stops the test, since the
    // comparisons after it would mean nothing.
    ASSERT_EQ(hub.SetSCSettingsToGlobalRestrictMaxValueForSettlementCurrency("USD", MDL_SCOPE_MAIN, &values), MDL_OK);
    const std::string saved = Saved(hub);
    EXPECT_EQ(SectionLines(saved, "RestrictMaxValueForSettlementCurrency"),
              std::vector<std::string>{"SettlementCurrency_USD_ClassList_EQBR_Side_S=2500000"});
    // The soft row comes out as it was read, 7 for EUR, which shows that the edit with the main
    // scope did not touch it.
    EXPECT_EQ(SectionLines(saved, "Soft_RestrictMaxValueForSettlementCurrency"),
              std::vector<std::string>{"SettlementCurrency_EUR_ClassList_TQBR_Side_S=7"});

    TStorageHub reloaded{saved};
    MDL_Array<MDL_RestrictMaxValueForSettlementCurrency>* read = nullptr;
    ASSERT_EQ(reloaded.GetRestrictMaxValueForSettlementCurrencyFromGlobal(MDL_SCOPE_MAIN, &read), MDL_OK);
    // Has to stop the test on failure, because the lines below index the first entry.
    ASSERT_EQ(read->count, 1u);
    EXPECT_STREQ(read->items[0].settlementCurrency, "USD");
    EXPECT_DOUBLE_EQ(read->items[0].maxValue, 2.5e6);
}

// SBER and the 13-character key take different ways through the writer, as the rendering table
// keeps the longer one as read. The engine has to answer for both alike, before and after the
// save.
TEST(StorageHubGlobalRenderers, TheEngineSeesEveryCollateralKeyAfterASave)
{
    TStorageHub hub{std::string("[RestrictSecuritiesPropotionInCollateral]\nSBER=\nABCDEFGHIJKLM=\n")};
    TStorageHub reloaded{Saved(hub)};
    // The same questions go to the hub that read the original text and to the one that read its
    // save, so a key lost in writing fails on the second pass only.
    for (const TStorageHub* h : {&hub, &reloaded})
    {
        EXPECT_TRUE(h->IsRestrictSecuritiesPropotionInCollateralUsed());
        EXPECT_TRUE(h->IsRestrictSecuritiesPropotionInCollateral("SBER"));
        EXPECT_TRUE(h->IsRestrictSecuritiesPropotionInCollateral("ABCDEFGHIJKLM"));
        // The lookup is case-sensitive, and neither a lower-case spelling nor an empty code may
        // match while the list is in use.
        EXPECT_FALSE(h->IsRestrictSecuritiesPropotionInCollateral("sber"));
        EXPECT_FALSE(h->IsRestrictSecuritiesPropotionInCollateral(""));
    }
    // A library without the section: the list counts as unused, and a code that matched above is
    // no longer found.
    TStorageHub none{std::string("[General]\nCheckClient=1\n")};
    EXPECT_FALSE(none.IsRestrictSecuritiesPropotionInCollateralUsed());
    EXPECT_FALSE(none.IsRestrictSecuritiesPropotionInCollateral("SBER"));
}

// Compares the two hubs' answers rather than the saved text, so it holds whatever grouping or
// number format the writer chooses.
TEST(StorageHubGlobalRenderers, BidSharesAnswerTheSameAfterASave)
{
    TStorageHub hub{std::string("[NonCompBidShareRestriction]\nExcludedTrdAccs=TA*\n"
                                "TQBR=30\nTQBR,SBER=100\nTQBR,GAZP,LKOH=12.50\n")};
    TStorageHub reloaded{Saved(hub)};
    // One question for each kind of row: SBER has its own share of 100, GAZP and LKOH share one
    // line of 12.50, VTBR has no line of its own beside the class share of 30, and account TA01
    // begins like the excluded TA*.
    const struct
    {
        const char* account;
        const char* security;
    } asks[] = {{"B1", "SBER"}, {"B1", "GAZP"}, {"B1", "LKOH"}, {"B1", "VTBR"}, {"TA01", "GAZP"}};
    for (const auto& ask : asks)
    {
        SCOPED_TRACE(std::string(ask.account) + " " + ask.security);
        EXPECT_DOUBLE_EQ(reloaded.GetNonCompBidShareRestrRate(ask.account, "TQBR", ask.security),
                         hub.GetNonCompBidShareRestrRate(ask.account, "TQBR", ask.security));
        EXPECT_EQ(reloaded.IsNonCompBidShareRestrCheckNeed(ask.account, "TQBR"),
                  hub.IsNonCompBidShareRestrCheckNeed(ask.account, "TQBR"));
    }
    // The loop only shows that the two hubs agree, which they would also do if both were wrong in
    // the same way. This fixes one absolute value: the line holds percent and the answer is a
    // fraction, so 12.50 becomes 0.125.
    EXPECT_DOUBLE_EQ(reloaded.GetNonCompBidShareRestrRate("B1", "TQBR", "GAZP"), 0.125);
}

// An edit replaces the records the template's storage holds, yet a row with the storage's prefix
// that was never parsed into a record must survive it. Here the CP1 row goes, the CP2 row takes
// its place and the junk row stays.
TEST(StorageHubGlobalRenderers, AnEditKeepsTheTemplateRowsItsStorageCannotRead)
{
    TStorageHub hub{std::string("[clR1_Restriction_Template]\nClients=C1\n"
                                "ProhibitedCPAndSettlementCurrency_junk=1\n"
                                "ProhibitedCPAndSettlementCurrency_CP_CP1_SettlementCurrency_USD_ClassList_TQBR=\n")};
    // Zeroed first, so the instrument list, which is not set below, is empty; that is why the
    // expected CP2 line ends right after its equals sign.
    MDL_ProhibitedCPAndSettlementCurrency record{};
    // The currency and counterparty are fixed-size arrays inside the record, so the text is copied
    // in, with the array's own size as the bound and a terminator guaranteed.
    std::snprintf(record.cP, sizeof record.cP, "%s", "CP2");
    std::snprintf(record.settlementCurrency, sizeof record.settlementCurrency, "%s", "EUR");
    char classCode[] = "EQBR";
    char* classes[] = {classCode};
    record.lsClassCodes = {1, classes};
    MDL_Array<MDL_ProhibitedCPAndSettlementCurrency> records{1, &record};
    // The template is addressed as R1, the part of the section name between cl and
    // _Restriction_Template.
    ASSERT_EQ(hub.SetProhibitedCPAndSettlementCurrencyToRestrictionTemplate("R1", MDL_SCOPE_MAIN, &records), MDL_OK);
    const std::string saved = Saved(hub);
    EXPECT_EQ(SectionLines(saved, "clR1_Restriction_Template"),
              (std::vector<std::string>{
                  "Clients=C1", "ProhibitedCPAndSettlementCurrency_CP_CP2_SettlementCurrency_EUR_ClassList_EQBR=",
                  "ProhibitedCPAndSettlementCurrency_junk=1"}))
        << saved;
    // The junk row has to stay unreadable yet present on the second pass too, or the second save
    // would differ from the first.
    TStorageHub reloaded{saved};
    EXPECT_EQ(Saved(reloaded), saved);
}

namespace
{
// What the hub hands out of the soft prohibitions and the latest settle
// dates of the global set, and what the engine is answered from them.
std::string SoftProhibitionsAndSettleDates(TStorageHub& hub)
{
    // All answers are gathered into one string, so a single comparison covers the records, their
    // order and the engine's verdicts.
    std::string text;
    MDL_Array<MDL_ProhibitedCPAndSettlementCurrency>* prohibited = nullptr;
    // A call that does not return MDL_OK adds nothing, so a failure shows up as missing entries in
    // the compared string.
    if (hub.GetProhibitedCPAndSettlementCurrencyFromGlobal(MDL_SCOPE_SOFT, &prohibited) == MDL_OK)
    {
        for (uint64_t i = 0; i < prohibited->count; ++i)
        {
            const MDL_Array<char*>& codes = prohibited->items[i].lsInstrumentCodes;
            // Only the first instrument code is printed, which is enough for the one-code rows
            // used here. A record without codes leaves the part after the colon empty, as in "CP9:
            // ".
            text += std::string(prohibited->items[i].cP) + ":" + (codes.count == 0 ? "" : codes.items[0]) + " ";
        }
    }
    MDL_Array<MDL_MaxSettleDateByAssetType>* dates = nullptr;
    if (hub.GetMaxSettleDateByAssetTypeFromGlobal(&dates) == MDL_OK)
    {
        for (uint64_t i = 0; i < dates->count; ++i)
            text += std::to_string(dates->items[i].maxSettleDate) + " ";
    }
    const DL::TClientSettingsData context = hub.GetClientSettingsData("C9", -1, std::nullopt, 0);
    // Adds one number for each security with no blank between them, so the "11" that ends the
    // expected strings is 1 for SBER and 1 for GAZP. Both have to be answered from separate rows
    // of the same counterparty, currency and class.
    for (const char* security : {"SBER", "GAZP"})
        text += std::to_string(hub.CheckProhibitedCPAndSettlementCurrencySettings(context, "TQBR", security, "USD",
                                                                                  "CP1", MDL_SCOPE_SOFT));
    return text;
}
} // namespace

// Two settings of one written key that the reader held apart stay apart
// through an edit of their storage, which writes the storage's settings
// into the rows the library is saved from, and through the save.
TEST(StorageHubGlobalRenderers, AnEditKeepsTheSettingsOfOneWrittenKeyApart)
{
    // The two prohibitions differ only by a blank before TQBR, and the first two dates only by the
    // order of CETS and TQBR, so each pair has one canonical key. The EQBR row is there to be
    // removed, which makes the date storage go through an edit as well.
    TStorageHub hub{std::string("[Soft_ProhibitedCPAndSettlementCurrency]\n"
                                "CP_CP1_SettlementCurrency_USD_ClassList_TQBR=SBER\n"
                                "CP_CP1_SettlementCurrency_USD_ClassList_ TQBR=GAZP\n"
                                "[MaxSettleDateByAssetType]\n"
                                "ClassList_CETS,TQBR_AssetType_SPOT=20250101\n"
                                "ClassList_TQBR,CETS_AssetType_SPOT=20250301\n"
                                "ClassList_EQBR_AssetType_SWAP=20250601\n")};
    const std::string before = SoftProhibitionsAndSettleDates(hub);
    // Pins the starting point: both members of each pair are present before any edit. GAZP comes
    // before SBER although its row is the later one in the text.
    EXPECT_EQ(before, "CP1:GAZP CP1:SBER 20250101 20250301 20250601 11");
    // A named object rather than a temporary, because both the added prohibition and the removed
    // date below take their class list from it.
    const CodeList classes({"EQBR"});
    // The instrument list is empty, so the new record prints as "CP9: " with no code behind the
    // colon.
    MDL_ProhibitedSettlementCurrency prohibited{"EUR", classes.list, {0, nullptr}};
    MDL_Array<MDL_ProhibitedSettlementCurrency> records{1, &prohibited};
    ASSERT_EQ(hub.SetCPSettingsToGlobalProhibitedCPAndSettlementCurrency("CP9", MDL_SCOPE_SOFT, &records), MDL_OK);
    MDL_AssetTypeAndClasses removed{};
    removed.lsClasses = classes.list;
    removed.assetType = MDL_ASSET_SWAP;
    // The SWAP row names no side in its key, and it is matched here with the value for all sides.
    removed.side = MDL_SIDE_ALL;
    ASSERT_EQ(hub.RemoveMaxSettleDateByAssetTypeFromGlobal(&removed), MDL_OK);
    const std::string edited = SoftProhibitionsAndSettleDates(hub);
    // Against the first string, CP9 has been added and 20250601 is gone. Both CP1 records, both
    // SPOT dates and the two engine answers are unchanged, though each storage was written anew by
    // its edit.
    EXPECT_EQ(edited, "CP1:GAZP CP1:SBER CP9: 20250101 20250301 11");
    const std::string saved = Saved(hub);
    TStorageHub reloaded{saved};
    // Compared with the state after the edit, not with the original, since the save has to carry
    // the edit along with the pairs kept apart.
    EXPECT_EQ(SoftProhibitionsAndSettleDates(reloaded), edited) << saved;
    EXPECT_EQ(Saved(reloaded), saved);
}

namespace
{
// One value of a setting the library writer renders from what the hub read:
// the library holding it (the value in place of %s) and what the hub answers
// for it.
struct TValueFamily
{
    const char* renderer;
    // Used as a printf format with one string argument, so it has to hold exactly one %s and no
    // other percent sign.
    const char* library;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // They return -2 when the hub gives no usable answer; -1 would not do, as it is a genuine
    // answer for an empty maximum, term or discount.
    double (*answer)(TStorageHub& hub);
};

// The field of the one entry the call hands out; -2 when it hands out none
// or several.
template <class Record, class Field, class Call>
double OnlyEntry(Call call, Field Record::*field)
{
    // The record type is deduced from the member pointer, which is why the callers can pass
    // lambdas taking auto** and need not name the array type.
    MDL_Array<Record>* read = nullptr;
    const int32_t result = call(&read);
    // The checks run from left to right, so the entry is touched only after the call has succeeded
    // and handed out exactly one. Integer fields are widened to double, which holds 32767 and
    // 2147483647 exactly.
    return result == MDL_OK && read != nullptr && read->count == 1 ? double(read->items[0].*field) : -2.0;
}

const TValueFamily kMaxValueMain{
    "largest value in a settlement currency",
    "[RestrictMaxValueForSettlementCurrency]\nSettlementCurrency_USD_ClassList_TQBR_Side_<ALL>=%s\n",
    [](TStorageHub& hub)
    {
        return OnlyEntry([&](auto** out)
                         { return hub.GetRestrictMaxValueForSettlementCurrencyFromGlobal(MDL_SCOPE_MAIN, out); },
                         &MDL_RestrictMaxValueForSettlementCurrency::maxValue);
    }};
const TValueFamily kMaxValueSoft{
    "soft largest value in a settlement currency",
    "[Soft_RestrictMaxValueForSettlementCurrency]\nSettlementCurrency_USD_ClassList_TQBR_Side_S=%s\n",
    [](TStorageHub& hub)
    {
        return OnlyEntry([&](auto** out)
                         { return hub.GetRestrictMaxValueForSettlementCurrencyFromGlobal(MDL_SCOPE_SOFT, out); },
                         &MDL_RestrictMaxValueForSettlementCurrency::maxValue);
    }};
// In a template section the storage's name is put before the row's key, so this goes through the
// template's rows rather than a global section.
const TValueFamily kMaxValueTemplate{
    "largest value in a settlement currency of a restriction template",
    "[clR1_Restriction_Template]\nClients=C1\n"
    "RestrictMaxValueForSettlementCurrency_SettlementCurrency_USD_ClassList_TQBR_Side_B=%s\n",
    [](TStorageHub& hub)
    {
        return OnlyEntry(
            [&](auto** out)
            { return hub.GetRestrictMaxValueForSettlementCurrencyFromRestrictionTemplate("R1", MDL_SCOPE_MAIN, out); },
            &MDL_RestrictMaxValueForSettlementCurrency::maxValue);
    }};
const TValueFamily kRepoTerm{
    "longest REPO term with a counterparty",
    "[RestrictREPOWithCPBasedOnTerm]\nCP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP=%s\n",
    [](TStorageHub& hub)
    {
        return OnlyEntry([&](auto** out)
                         { return hub.GetRestrictREPOWithCPBasedOnTermFromGlobal(MDL_SCOPE_MAIN, out); },
                         &MDL_RestrictREPOWithCPBasedOnTerm::maxTerm);
    }};
// The value is handled as a plain integer: the cases use 1 and 2147483647, neither of which looks
// like a calendar date, and both have to survive.
const TValueFamily kSettleDate{
    "latest settle date of a restriction template",
    "[clR1_Restriction_Template]\nClients=C1\nMaxSettleDateByAssetType_ClassList_TQBR_AssetType_SPOT=%s\n",
    [](TStorageHub& hub)
    {
        return OnlyEntry([&](auto** out) { return hub.GetMaxSettleDateByAssetTypeFromRestrictionTemplate("R1", out); },
                         &MDL_MaxSettleDateByAssetType::maxSettleDate);
    }};
// The hub answers with a fraction of the percentage in the line, so -5 is expected back as -0.05.
// No accounts are excluded here, so B1 gets the share itself.
const TValueFamily kBidShare{"non-competitive bid share", "[NonCompBidShareRestriction]\nTQBR,SBER=%s\n",
                             [](TStorageHub& hub) { return hub.GetNonCompBidShareRestrRate("B1", "TQBR", "SBER"); }};
// The limit is asked for through a client, so the template lists C2 and the settings context is
// taken for the same code.
const TValueFamily kPriceLimit{
    "price limit of a client template", "[clT1_Client_Template]\nClients=C2\nPriceLimit_TQBR=%s\n",
    [](TStorageHub& hub)
    {
        MDL_PriceTypeAndPercent out{};
        const DL::TClientSettingsData context = hub.GetClientSettingsData("C2", 1, std::nullopt, 0);
        return hub.GetPriceLimit(&out, 0, context, "TQBR", "SBER") == 0 ? out.percent : -2;
    }};

// Beside another line: a General section holding only defaults keeps one of
// its lines as read.
const TValueFamily kThresMarginCoeff{"threshold margin coefficient", "[General]\nCheckUser=1\nThresMarginCoeff=%s\n",
                                     [](TStorageHub& hub) { return hub.GetThresMarginCoeff(); }};

// The tested value is the first of two on the line; the second is fixed at 0.5, so the line still
// has content when the tested one is empty.
const TValueFamily kDiscount{"long discount of a security", "[SecurityDiscounts]\nGAZP=%s,0.5\n",
                             [](TStorageHub& hub)
                             {
                                 MDL_Discounts read{};
                                 return hub.GetSecurityDiscountsFromGlobal("GAZP", &read) == MDL_OK ? read.KLong : -2;
                             }};

const TValueFamily kOptionDeviation{
    "strike deviation of option orders", "[RestrictOptionOrders]\nSI=01.02.2025,%s,10,30\n",
    [](TStorageHub& hub)
    {
        MDL_RestrictOptionOrdersBody* body = nullptr;
        return hub.GetRestrictionGlobalRestrictOptionOrders("SI", &body) == MDL_OK ? body->max_dev_strike : -2;
    }};
const TValueFamily kScaleMaxValue{"largest commission of the firm's scale", "[CommissionScale]\nMaxValue=%s\n0=0.1\n",
                                  [](TStorageHub& hub)
                                  {
                                      MDL_ScaleCommExParams* limits = nullptr;
                                      return hub.GetCommissionScaleRestrictionsFromGlobal(&limits) == MDL_OK
                                                 ? limits->maxValue
                                                 : -2;
                                  }};
// Two sections have to agree: the plan's board list names TQBR, and the scale section carries both
// TP1 and TQBR in its name. The group count is checked before the first group is read.
const TValueFamily kPlanMinValue{
    "smallest commission of a tariff plan's scale",
    "[CommissionScaleBoards_TP1]\nTQBR=\n[tpTP1_bdTQBR_CommissionScale]\nMinValue=%s\n0=0.2\n",
    [](TStorageHub& hub)
    {
        MDL_Array<char*> classes{0, nullptr};
        MDL_Array<MDL_ClassGroupWithScale>* groups = nullptr;
        return hub.GetTPSettings("TP1", &classes, &groups) == MDL_OK && groups->count == 1
                   ? groups->items[0].scaleParams.minValue
                   : -2;
    }};
const TValueFamily kScenario{"first volatility change scenario", "[General]\nVolatilityChangeScenarios=%s,50\n",
                             [](TStorageHub& hub)
                             {
                                 MDL_VolatilityChangeScenarios read{};
                                 return hub.GetVolatilityChangeScenariosFromGlobal(&read) == MDL_OK ? read.scenario1
                                                                                                    : -2;
                             }};

struct TValueCase
{
    // Points at one of the constants above, so many values can share one library text and one way
    // of asking.
    const TValueFamily* family;
    const char* value;
    // What the hub answers for the library as written.
    double answer;
};

// The values are picked to break a writer that rounds or drops. 0.30000000000000004 needs all 17
// digits, as fewer give 0.3, a different double. 1e-12 would turn into 0 with a few fixed
// decimals. 0 and an empty value must stay distinct, since a maximum answers 0 for one and -1 for
// the other. The ends of the double range and the largest 16-bit and 32-bit integers are there
// too.
const TValueCase kValueCases[] = {
    {&kMaxValueMain, "0", 0},
    {&kMaxValueMain, "", -1},
    {&kMaxValueMain, "word", 0},
    {&kMaxValueMain, "-0.00000005", -0.00000005},
    {&kMaxValueMain, "0.00000005", 0.00000005},
    {&kMaxValueMain, "0.30000000000000004", 0.30000000000000004},
    {&kMaxValueMain, "123456789012.34567", 123456789012.34567},
    {&kMaxValueMain, "1.7976931348623157e308", 1.7976931348623157e308},
    {&kMaxValueMain, "inf", HUGE_VAL},
    {&kMaxValueSoft, "0", 0},
    {&kMaxValueSoft, "4.9406564584124654e-324", 4.9406564584124654e-324},
    {&kMaxValueTemplate, "0", 0},
    {&kMaxValueTemplate, "", -1},
    {&kMaxValueTemplate, "0.1", 0.1},
    {&kRepoTerm, "0", 0},
    {&kRepoTerm, "", -1},
    {&kRepoTerm, "32767", 32767},
    {&kSettleDate, "1", 1},
    {&kSettleDate, "2147483647", 2147483647},
    {&kBidShare, "0", 0},
    {&kBidShare, "-5", -0.05},
    {&kBidShare, "12.345678901234567", 12.345678901234567 / 100},
    {&kBidShare, "99.99999985", 99.99999985 / 100},
    {&kBidShare, "-1.7976931348623157e308", -1.7976931348623157e308 / 100},
    {&kPriceLimit, "0", 0},
    {&kPriceLimit, "12.345678901234567", 12.345678901234567},
    {&kPriceLimit, "1e300", 1e300},
    {&kDiscount, "0", 0},
    {&kDiscount, "", -1},
    {&kDiscount, "0.12345678901234567", 0.12345678901234567},
    {&kThresMarginCoeff, "10", 10},
    {&kThresMarginCoeff, "", 100},
    {&kThresMarginCoeff, "12.345678901234567", 12.345678901234567},
    {&kThresMarginCoeff, "1.7976931348623157e308", 1.7976931348623157e308},
    // Within the tolerance of the default, of zero, yet read as written.
    {&kThresMarginCoeff, "100.00000001", 100.00000001},
    {&kScenario, "100.00000001", 100.00000001},
    {&kScenario, "", 100},
    {&kOptionDeviation, "1e-12", 1e-12},
    {&kOptionDeviation, "-0.00000005", -0.00000005},
    {&kOptionDeviation, "", 0},
    {&kScaleMaxValue, "1e-12", 1e-12},
    {&kScaleMaxValue, "-0.00000005", -0.00000005},
    {&kScaleMaxValue, "0", 0},
    {&kPlanMinValue, "1e-12", 1e-12},
    {&kPlanMinValue, "-0.00000005", -0.00000005},
};
} // namespace

// Every value the hub reads in these settings is written so that it reads
// back the same: a save through the hub changes no answer.
TEST(StorageHubGlobalRenderers, EveryValueReadIsWrittenSoThatItReadsBackTheSame)
{
    for (const TValueCase& c : kValueCases)
    {
        // The value is put in quotes so that the empty one can be seen in the trace.
        SCOPED_TRACE(std::string(c.family->renderer) + " \"" + c.value + "\"");
        // Comfortably longer than the longest library text with its value filled in; snprintf
        // would otherwise cut the text short without the test noticing.
        char library[512];
        std::snprintf(library, sizeof library, c.family->library, c.value);
        TStorageHub hub{std::string(library)};
        // Exact equality on purpose: EXPECT_DOUBLE_EQ accepts a difference of a few units in the
        // last place and would take 0.3 for 0.30000000000000004. Asking before the save pins how
        // the text is read, so a failure here is one of reading, not of writing.
        EXPECT_EQ(c.family->answer(hub), c.answer);
        const std::string saved = Saved(hub);
        TStorageHub reloaded{saved};
        // Compared with the table's number again rather than with the first hub's answer, and the
        // saved text is printed to show how the value was spelled.
        EXPECT_EQ(c.family->answer(reloaded), c.answer) << saved;
        // An equal answer could still come from a text that changes with each save, so the
        // spelling has to be stable as well.
        EXPECT_EQ(Saved(reloaded), saved);
    }
}
