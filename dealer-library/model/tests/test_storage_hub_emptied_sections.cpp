// Edits that leave a section (or a parsed entry) with nothing to write: a
// save drops what has no line, so the hub answers right after the edit as
// it will after the saved text is read again, and the General section is
// taken as present exactly when a save writes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HubSaved.h"
#include "StorageHub.h"

namespace
{
using DL::TStorageHub;

// Hands a block back to the hub that handed it out.
template <class T>
void Free(TStorageHub& hub, T* block)
{
    // The callers start their pointers at null, so a getter that hands out no block leaves nothing
    // to give back, and FreeMemory is not called at all.
    if (block == nullptr)
        return;
    // FreeMemory takes the address of a void pointer, and a T** does not convert to void**, so the
    // address goes through a local one. The caller's own pointer is not reset and must not be read
    // after this call.
    void* holder = block;
    EXPECT_EQ(hub.FreeMemory(&holder), MDL_OK);
}

// Like the other readers below, returns only the hub's status code and drops the value. The code
// is what tells a present section from a missing one, which is what the cases compare.
int32_t UsePgo(TStorageHub& hub)
{
    int value = -7;
    return hub.GetUsePGOFromGlobal(&value);
}

// The code is kept in a local because the record has to go back to the hub before the function
// returns. The record's contents are not looked at.
int32_t MainRiskSettings(TStorageHub& hub)
{
    MDL_MainSettingsOfPortfolioRiskConfigGlobal* record = nullptr;
    const int32_t code = hub.GetMainSettingsFromPortfolioRiskConfigGlobal(&record);
    Free(hub, record);
    return code;
}

// Asks for client C1, whose section is [clC1] in the library texts. Once that section has no line
// left, the expected code is MDL_CLIENT_SECTION_MISSING and not the MDL_NOT_FOUND used for
// General.
int32_t ClientScaleJump(TStorageHub& hub)
{
    int value = -7;
    return hub.GetCommissionScaleJumpFromClientSettings("C1", &value);
}

int32_t ClientMinOrders(TStorageHub& hub)
{
    MDL_Array<MDL_ClassMinOrderQty>* list = nullptr;
    const int32_t code = hub.GetMinOrderQtyFromClientSettings(MDL_SCOPE_MAIN, "C1", nullptr, &list);
    Free(hub, list);
    return code;
}

// Reads template T, stored as [clT_Client_Template]. It is the counterpart of ClientMinOrders: a
// template's section outlives its last line, while a client's does not.
int32_t TemplateMinOrders(TStorageHub& hub)
{
    MDL_Array<MDL_ClassMinOrderQty>* list = nullptr;
    const int32_t code = hub.GetMinOrderQtyFromClientTemplate(MDL_SCOPE_MAIN, "T", nullptr, &list);
    Free(hub, list);
    return code;
}

// Zero accounts with no data behind them: selects the lines without a TRDACC part. It is not const
// because the hub's calls take a pointer to a mutable array; the cases share it, so it must stay
// empty.
MDL_Array<char*> noAccounts{0, nullptr};

// Reads the securities of class CLS1. With timed set the window 9, 5, 18, 30 matches the key
// CLS1_TIME_9:5,18:30; otherwise the flag is false, the four numbers are zero and the whole-day
// list is asked for.
int32_t Securities(TStorageHub& hub, MDL_Array<char*>* accounts, bool timed)
{
    MDL_Array<char*>* list = nullptr;
    const int32_t code =
        timed
            ? hub.GetSecurityListFromGlobalRestrictSecurity(MDL_SCOPE_MAIN, "CLS1", accounts, true, 9, 5, 18, 30, &list)
            : hub.GetSecurityListFromGlobalRestrictSecurity(MDL_SCOPE_MAIN, "CLS1", accounts, false, 0, 0, 0, 0, &list);
    Free(hub, list);
    return code;
}

// Takes SEC1 out of the list that Securities reads for the same accounts and timed arguments. The
// window numbers here and there must stay equal, or a case would edit one line and ask about
// another.
int32_t RemoveSec1(TStorageHub& hub, MDL_Array<char*>* accounts, bool timed)
{
    // The array type holds char*, which a string literal does not convert to, so the text is
    // copied into a writable local array.
    char security[] = "SEC1";
    char* securities[] = {security};
    MDL_Array<char*> list{1, securities};
    return timed ? hub.RemoveSecurityListFromGlobalRestrictSecurity(MDL_SCOPE_MAIN, "CLS1", accounts, true, 9, 5, 18,
                                                                    30, &list)
                 : hub.RemoveSecurityListFromGlobalRestrictSecurity(MDL_SCOPE_MAIN, "CLS1", accounts, false, 0, 0, 0, 0,
                                                                    &list);
}

// Runs the call with a list holding just ACC1, matching the key CLS1_TRDACC_ACC1. The list and its
// text live on this function's stack, so the callback may use the pointer only until it returns.
int32_t WithAcc1(const std::function<int32_t(MDL_Array<char*>*)>& call)
{
    char account[] = "ACC1";
    char* accounts[] = {account};
    MDL_Array<char*> given{1, accounts};
    return call(&given);
}

int32_t UseSets(TStorageHub& hub)
{
    bool value = true;
    return hub.GetUseSetsForNonTemplateClientsFromGlobal(&value);
}

// The hub allocates the list, so it is freed here even though only the code matters. An existing
// General without a LimitKinds line still answers MDL_OK, as the netting case shows.
int32_t LimitKinds(TStorageHub& hub)
{
    MDL_Array<int>* list = nullptr;
    const int32_t code = hub.GetGlobalLimitKinds(&list);
    Free(hub, list);
    return code;
}

int32_t MinMarginRate(TStorageHub& hub)
{
    double value = 0;
    return hub.GetMDPlusMinMarginCalcRateFromGlobal(&value);
}

int32_t ScaleJump(TStorageHub& hub)
{
    bool value = false;
    return hub.GetCommissionScaleJumpFromGlobal(&value);
}

int32_t FuturesDiscount(TStorageHub& hub)
{
    bool value = true;
    return hub.GetFuturesDiscountFromCollateralAmountFromGlobal(&value);
}

// Sets a member other than the ones the cases then read. Starting from a text without [General],
// this one value makes the section exist, so getters of the unset members answer MDL_OK.
int32_t NettingOn(TStorageHub& hub)
{
    return hub.SetMDPlusDefaultNettingTypeToGlobal(true);
}

// Writes a value-initialized record, which leaves no line behind. A stored LimitKind=2 disappears
// with it, but a KGO=1.5 line in the same section survives and keeps the section present.
int32_t EmptyMainRiskSettings(TStorageHub& hub)
{
    MDL_MainSettingsOfPortfolioRiskConfigGlobal record{};
    return hub.SetMainSettingsToPortfolioRiskConfigGlobal(&record);
}

// One row of the table: start from the library text, run the edit, then run the read.
struct EmptiedCase
{
    const char* name;
    const char* library;
    std::function<int32_t(TStorageHub&)> edit;
    std::function<int32_t(TStorageHub&)> read;
    // The one code expected both from the edited hub and from a hub built from its saved text. A
    // single field serves both, so a row cannot accept two different answers.
    int32_t answer;
};

// Checks that a hub in memory never reports a section that its own save would leave out, nor the
// reverse, for the edits in the table.
TEST(StorageHubEmptiedSections, TheGettersAnswerAfterTheEditAsAfterAReload)
{
    // Many rows come as contrasts. UsePGO set to 0 where it was General's only line gives
    // MDL_NOT_FOUND; with UseCorrelation=0 beside it the section stays and the same read gives
    // MDL_OK. A new row should state which of the two it covers in its name.
    const std::vector<EmptiedCase> cases = {
        {"UsePGO off empties General", "[General]\nUsePGO=1\n[clC1]\nx=1\n",
         [](TStorageHub& hub) { return hub.SetUsePGOToGlobal(0); }, UsePgo, MDL_NOT_FOUND},
        {"UsePGO off keeps a General with other lines", "[General]\nUsePGO=1\nUseCorrelation=0\n",
         [](TStorageHub& hub) { return hub.SetUsePGOToGlobal(0); }, UsePgo, MDL_OK},
        {"a General filled by a member alone is present", "[clC1]\nx=1\n", NettingOn, UsePgo, MDL_OK},
        {"the same for the minimum margin rate", "[clC1]\nx=1\n", NettingOn, MinMarginRate, MDL_OK},
        {"the same for the global scale jump", "[clC1]\nx=1\n", NettingOn, ScaleJump, MDL_OK},
        {"the same for the sets flag", "[clC1]\nx=1\n", NettingOn, UseSets, MDL_OK},
        {"the same for the limit kinds", "[clC1]\nx=1\n", NettingOn, LimitKinds, MDL_OK},
        {"the same for the futures discount flag", "[clC1]\nx=1\n", NettingOn, FuturesDiscount, MDL_OK},
        {"sets flag off empties General", "[General]\nUseSetsForNonTemplateClients=1\n",
         [](TStorageHub& hub) { return hub.SetUseSetsForNonTemplateClientsToGlobal(false); }, UseSets, MDL_NOT_FOUND},
        {"no limit kinds empties General", "[General]\nLimitKinds=1,2\n",
         [](TStorageHub& hub)
         {
             MDL_Array<int> none{0, nullptr};
             return hub.SetGlobalLimitKinds(&none);
         },
         LimitKinds, MDL_NOT_FOUND},
        {"empty main risk settings make no section", "[clC1]\nx=1\n", EmptyMainRiskSettings, MainRiskSettings,
         MDL_NOT_FOUND},
        {"main risk settings erased to nothing", "[PortfolioRiskConfig]\nLimitKind=2\n", EmptyMainRiskSettings,
         MainRiskSettings, MDL_NOT_FOUND},
        {"main risk settings erased beside other lines", "[PortfolioRiskConfig]\nLimitKind=2\nKGO=1.5\n",
         EmptyMainRiskSettings, MainRiskSettings, MDL_OK},
        {"a client's last scale jump", "[clC1]\nCommissionScaleJump=1\n",
         [](TStorageHub& hub) { return hub.SetCommissionScaleJumpToClientSettings("C1", -1); }, ClientScaleJump,
         MDL_CLIENT_SECTION_MISSING},
        {"a client's scale jump beside other lines", "[clC1]\nCommissionScaleJump=1\nMinOrderQuantity_TQBR=5\n",
         [](TStorageHub& hub) { return hub.SetCommissionScaleJumpToClientSettings("C1", -1); }, ClientScaleJump,
         MDL_OK},
        {"a client's scale removed with its last line",
         "[clC1]\nCommissionScaleJump=1\n[clC1_CommissionScale]\n0=0.1\n",
         [](TStorageHub& hub) { return hub.RemoveCommissionScaleFromClientSettings("C1"); }, ClientScaleJump,
         MDL_CLIENT_SECTION_MISSING},
        {"a client's last minimum order removed", "[clC1]\nMinOrderQuantity_TQBR=-5\n",
         [](TStorageHub& hub) { return hub.RemoveMinOrderQtyFromClientSettings(MDL_SCOPE_MAIN, "C1", "TQBR"); },
         ClientMinOrders, MDL_CLIENT_SECTION_MISSING},
        {"a client's minimum orders set to none", "[clC1]\nMinOrderQuantity_TQBR=-5\n",
         [](TStorageHub& hub)
         {
             // Setting a zero-length list has to end in the same state as removing the last class
             // by name, which the row before this one does.
             MDL_Array<MDL_ClassMinOrderQty> none{0, nullptr};
             return hub.SetMinOrderQtyToClientSettings(MDL_SCOPE_MAIN, "C1", &none);
         },
         ClientMinOrders, MDL_CLIENT_SECTION_MISSING},
        {"a client template keeps its section", "[clT_Client_Template]\nMinOrderQuantity_TQBR=1\n",
         [](TStorageHub& hub) { return hub.RemoveMinOrderQtyFromClientTemplate(MDL_SCOPE_MAIN, "T", "TQBR"); },
         TemplateMinOrders, MDL_OK},
        {"a window's last security", "[RestrictSecurity]\nCLS1_TIME_9:5,18:30=SEC1\n",
         [](TStorageHub& hub) { return RemoveSec1(hub, &noAccounts, true); },
         [](TStorageHub& hub) { return Securities(hub, &noAccounts, true); }, MDL_NOT_FOUND},
        {"the class goes with its last window", "[RestrictSecurity]\nCLS1_TIME_9:5,18:30=SEC1\n",
         [](TStorageHub& hub) { return RemoveSec1(hub, &noAccounts, true); },
         [](TStorageHub& hub) { return Securities(hub, &noAccounts, false); }, MDL_NOT_FOUND},
        {"a class with another line stays", "[RestrictSecurity]\nCLS1_TIME_9:5,18:30=SEC1\nCLS1=SEC2\n",
         [](TStorageHub& hub) { return RemoveSec1(hub, &noAccounts, true); },
         [](TStorageHub& hub) { return Securities(hub, &noAccounts, false); }, MDL_OK},
        {"a trade-account pair's last security", "[RestrictSecurity]\nCLS1_TRDACC_ACC1=SEC1\nCLS1=SEC2\n",
         [](TStorageHub& hub) { return WithAcc1([&](MDL_Array<char*>* acc) { return RemoveSec1(hub, acc, false); }); },
         [](TStorageHub& hub) { return WithAcc1([&](MDL_Array<char*>* acc) { return Securities(hub, acc, false); }); },
         MDL_NOT_FOUND},
        {"a whole-day list emptied beside a pair", "[RestrictSecurity]\nCLS1_TRDACC_ACC1=SEC2\nCLS1=SEC1\n",
         [](TStorageHub& hub) { return RemoveSec1(hub, &noAccounts, false); },
         [](TStorageHub& hub) { return Securities(hub, &noAccounts, false); }, MDL_OK},
    };
    for (const EmptiedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TStorageHub hub{std::string(c.library)};
        // The edit must succeed first: after a failed one the two reads would compare an untouched
        // hub and say nothing about emptied sections.
        ASSERT_EQ(c.edit(hub), MDL_OK);
        // The edited hub is asked before anything is saved, so the answer cannot depend on work
        // that a save might do.
        EXPECT_EQ(c.read(hub), c.answer);
        TStorageHub reloaded{Saved(hub)};
        // The saved text is printed on failure, since it shows whether the section was written or
        // dropped.
        EXPECT_EQ(c.read(reloaded), c.answer) << Saved(hub);
    }
}
} // namespace
