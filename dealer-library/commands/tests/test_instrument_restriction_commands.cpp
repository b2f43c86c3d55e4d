// The position and repo-discount restrictions, the coefficient lists and
// the removals of whole global security lists through the dispatcher on the
// real function layer: one table a family, run step by step on one library,
// so that a setter's line and the getter that reads its place back check
// each other; a refused step logs nothing and leaves the stored library as
// it was.
#include "CommandFirms.h"
#include "ExecDealerAPI.h"
#include "FirmManager.h"
#include "PayloadDump.h"

#include "ModuleInterface.h"

#include <platform_test/PlatformTest.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// The commands whose cases this file runs, for the check that every row
// has its case.
std::set<std::string> InstrumentRestrictionRowCases();

namespace
{
using namespace command_tests;

// constexpr because the seat is a template argument of the fixture alias on the next line. The
// last test also reads kSeat.reader, the user it runs commands for when it wants someone other
// than Run's default user.
constexpr Seat kSeat{"tessary-instrument-restrictions", 7266, 71, 72};
using InstrumentRestrictionCommands = SeatedOn<kSeat, CommandFirms>;

// A record of the place: the global settings (owner and kind unused), or
// the template or client owner for limit kind kind.
template <class R>
R At(const char* owner, int kind, const char* firm)
{
    // The empty braces give a starting value to fields that are not set below. That matters
    // because the tests compare whole payloads: a field left undefined here could make a request
    // and an equal expected answer differ.
    R r{};
    r.firmCode = firm;
    // The owner goes through SetOwner for the global records too, where it is the empty string.
    // The limit kind is assigned just for records that have such a member; the compile-time check
    // lets one helper build both sorts of record.
    SetOwner(r, owner);
    if constexpr (requires { r.limitKind; })
        r.limitKind = kind;
    return r;
}
// A request for one security ("sec") or for a list ("lsSec").
template <class R, class Item>
std::vector<unsigned char> One(const Item& item, const char* owner = "", int kind = 0, const char* firm = "F1")
{
    // The place is filled in first and the item after it, so the defaults (no owner, kind 0, firm
    // F1) describe the global settings. A template or client step passes its owner and kind after
    // the item, as in One<...>(Restriction("GAZP", 5, 6), "M1", 0).
    R r = At<R>(owner, kind, firm);
    r.sec = item;
    return P(r);
}
// Builds both the request of a list command and the payload a getter is expected to leave, since a
// getter answers in the record it was asked with. Item is deduced from the vector, so callers have
// to write PosList{}, VarList{} or CoefList{} even for an empty list; bare braces would give the
// compiler nothing to deduce from.
template <class R, class Item>
std::vector<unsigned char> Many(const std::vector<Item>& items, const char* owner = "", int kind = 0,
                                const char* firm = "F1")
{
    // The expected answer has to be built with the same owner, kind and firm as the request,
    // because these fields are part of the compared payload. An answer for C1 with kind 0 does not
    // match one built with the defaults.
    R r = At<R>(owner, kind, firm);
    r.lsSec = items;
    return P(r);
}
// Builds the request of the commands that remove a whole global list. They are given nothing but
// the firm code, so there is no item, owner or limit kind to set.
template <class R>
std::vector<unsigned char> Firm(const char* firm = "F1")
{
    R r{};
    r.firmCode = firm;
    return P(r);
}

using PosList = std::vector<TDL_SecWithRestrictions>;
using VarList = std::vector<TDL_SecWithVariance>;
using CoefList = std::vector<TDL_SecWithCoeffs>;

// A row holds five values: two coefficients, the two position restrictions and the repo discount.
// GAZP=1,1,100,,7 is thus read back as Restriction 100 and 0 and as Variance 7, the empty fourth
// value coming out as 0. SBER has coefficients alone, so neither restriction getter lists it at
// first. Template M1 starts with a GAZP row, while client C1 starts with no weight row, so a
// client step has to create its entry. Changing a row here changes the expected answers of three
// families and two of the tests below.
const char kWeights[] = "[SecurityWeight]\n"
                        "SBER=0.5,1.25,,,\n"
                        "GAZP=1,1,100,,7\n"
                        "[clM1_Margin_Template]\n"
                        "Clients=C1\n"
                        "GAZP_COEF=0.9,1,10,,\n"
                        "[clC1_Margin]\n"
                        "TQBR=SBER\n";

// Fifteen letters, longer than the security code field takes. Steps that use it expect 1013,
// whether it stands in a single request or inside a list.
const char kLong[] = "ABCDEFGHIJKLMNO";

// The global settings: single setters keep an entry's other values, list
// setters replace the place's entries whole.
const Family& GlobalFamily()
{
    // A step gives the command, its request, the expected code, the expected log line (nullptr for
    // a getter) and, for a getter that succeeds, the payload it leaves. The first step asks with X
    // already in the list and expects X followed by GAZP: a getter appends to the list it is
    // handed and does not clear it, which is why the other getter steps ask with an empty list.
    // The order of steps counts, since SBER set to 10 and 20 is what makes the next getter answer
    // GAZP and then SBER.
    static const Family family{
        "global",
        kWeights,
        {
            {"GetInstrumentListWithPositionRestrictionFromGlobal",
             Many<TDL_GetInstrumentListWithPositionRestrictionFromGlobal>(PosList{Restriction("X", 1, 2)}), 0, nullptr,
             Many<TDL_GetInstrumentListWithPositionRestrictionFromGlobal>(
                 PosList{Restriction("X", 1, 2), Restriction("GAZP", 100, 0)})},
            {"GetInstrumentListWithRepoDiscountRestrictionFromGlobal",
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromGlobal>(VarList{}), 0, nullptr,
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromGlobal>(VarList{Variance("GAZP", 7)})},
            {"SetInstrumentPositionRestrictionToGlobal",
             One<TDL_SetInstrumentPositionRestrictionToGlobal>(Restriction("SBER", 10, 20)), 0,
             "SetInstrumentPositionRestrictionToGlobalSecurityWeight,\"main\",(\"F1\",\"SBER\",\"10.000000\","
             "\"20.000000\",),,"},
            {"GetInstrumentListWithPositionRestrictionFromGlobal",
             Many<TDL_GetInstrumentListWithPositionRestrictionFromGlobal>(PosList{}), 0, nullptr,
             Many<TDL_GetInstrumentListWithPositionRestrictionFromGlobal>(
                 PosList{Restriction("GAZP", 100, 0), Restriction("SBER", 10, 20)})},
            // A code the field cannot hold whole is refused, never cut.
            {"SetInstrumentRepoDiscountRestrictionToGlobal",
             One<TDL_SetInstrumentRepoDiscountRestrictionToGlobal>(Variance(kLong, 3)), 1013},
            {"SetInstrumentRepoDiscountRestrictionToGlobal",
             One<TDL_SetInstrumentRepoDiscountRestrictionToGlobal>(Variance("SBER", 3.5)), 0,
             "SetInstrumentRepoDiscountRestrictionToGlobalSecurityWeight,\"main\",(\"F1\",\"SBER\",\"3.500000\",),,"},
            {"GetInstrumentListWithRepoDiscountRestrictionFromGlobal",
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromGlobal>(VarList{}), 0, nullptr,
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromGlobal>(
                 VarList{Variance("GAZP", 7), Variance("SBER", 3.5)})},
            {"SetInstrumentListWithPositionRestrictionToGlobal",
             Many<TDL_SetInstrumentListWithPositionRestrictionToGlobal>(
                 PosList{Restriction("LKOH", 1, 2), Restriction("SBER", 3, 4)}),
             0,
             "SetInstrumentListWithPositionRestrictionToGlobalSecurityWeight,\"main\",(\"F1\",\"LKOH\",\"1.000000\","
             "\"2.000000\",\"SBER\",\"3.000000\",\"4.000000\",),,"},
            {"GetInstrumentListWithPositionRestrictionFromGlobal",
             Many<TDL_GetInstrumentListWithPositionRestrictionFromGlobal>(PosList{}), 0, nullptr,
             Many<TDL_GetInstrumentListWithPositionRestrictionFromGlobal>(
                 PosList{Restriction("LKOH", 1, 2), Restriction("SBER", 3, 4)})},
            // The list replaced every entry: no variance is left.
            {"GetInstrumentListWithRepoDiscountRestrictionFromGlobal",
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromGlobal>(VarList{}), 1004},
            {"SetInstrumentListWithPositionRestrictionToGlobal",
             Many<TDL_SetInstrumentListWithPositionRestrictionToGlobal>(
                 PosList{Restriction("GAZP", 1, 2), Restriction(kLong, 3, 4)}),
             1013},
            {"SetInstrumentListWithPositionRestrictionToGlobal",
             Many<TDL_SetInstrumentListWithPositionRestrictionToGlobal>(PosList{}), 1003},
            {"SetInstrumentListWithRepoDiscountRestrictionToGlobal",
             Many<TDL_SetInstrumentListWithRepoDiscountRestrictionToGlobal>(VarList{Variance("GAZP", 9)}), 0,
             "SetInstrumentListWithRepoDiscountRestrictionToGlobalSecurityWeight,\"main\",(\"F1\",\"GAZP\","
             "\"9.000000\",),,"},
            {"GetInstrumentListWithRepoDiscountRestrictionFromGlobal",
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromGlobal>(VarList{}), 0, nullptr,
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromGlobal>(VarList{Variance("GAZP", 9)})},
            {"GetInstrumentListWithPositionRestrictionFromGlobal",
             Many<TDL_GetInstrumentListWithPositionRestrictionFromGlobal>(PosList{}), 1004},
            {"SetInstrumentListWithRepoDiscountRestrictionToGlobal",
             Many<TDL_SetInstrumentListWithRepoDiscountRestrictionToGlobal>(VarList{Variance("SBER", 1)}, "", 0, "F2"),
             11},
            {"SetInstrumentListWithRepoDiscountRestrictionToGlobal",
             Many<TDL_SetInstrumentListWithRepoDiscountRestrictionToGlobal>(VarList{}), 1003},
            // A firm without a library on the port.
            {"GetInstrumentListWithRepoDiscountRestrictionFromGlobal",
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromGlobal>(VarList{}, "", 0, "F9"), 1002},
        }};
    // The later steps build on the list setters. Storing LKOH and SBER drops GAZP with its
    // discount of 7 and SBER's 3.5, so the discount getter goes from two entries to 1004; storing
    // GAZP with 9 then empties the position getter in the same way. An empty list is refused with
    // 1003 and so is no way to clear the place. The list with GAZP first and the overlong code
    // second is refused as a whole, so its good first element must not be stored either.
    return family;
}

// Margin templates and clients' settings; no line names the place.
const Family& TemplateAndClientFamily()
{
    // The expected log lines carry the firm, the security and the values but neither owner nor
    // limit kind, so a line alone cannot show that the edit reached M1 or C1. The getter steps
    // that ask for the same owner and kind prove it. In M1 the single setter turns GAZP's 10 and
    // empty value into 5 and 6. In C1 the position setter creates LKOH, and the discount setter
    // then adds 2 to that entry, so both client getters find it.
    static const Family family{
        "template and client",
        kWeights,
        {
            {"SetInstrumentPositionRestrictionToMarginTemplate",
             One<TDL_SetInstrumentPositionRestrictionToMarginTemplate>(Restriction("GAZP", 5, 6), "M1", 0), 0,
             "SetInstrumentPositionRestrictionToMarginTemplateSecurityWeight,\"main\",(\"F1\",\"GAZP\",\"5.000000\","
             "\"6.000000\",),,"},
            {"GetInstrumentListWithPositionRestrictionFromMarginTemplate",
             Many<TDL_GetInstrumentListWithPositionRestrictionFromMarginTemplate>(PosList{}, "M1", 0), 0, nullptr,
             Many<TDL_GetInstrumentListWithPositionRestrictionFromMarginTemplate>(PosList{Restriction("GAZP", 5, 6)},
                                                                                  "M1", 0)},
            {"SetInstrumentPositionRestrictionToMarginTemplate",
             One<TDL_SetInstrumentPositionRestrictionToMarginTemplate>(Restriction("GAZP", 5, 6), "M9", 1), 1015},
            {"SetInstrumentPositionRestrictionToMarginTemplate",
             One<TDL_SetInstrumentPositionRestrictionToMarginTemplate>(Restriction(kLong, 5, 6), "M1", 0), 1013},
            {"SetInstrumentRepoDiscountRestrictionToMarginTemplate",
             One<TDL_SetInstrumentRepoDiscountRestrictionToMarginTemplate>(Variance("GAZP", 2), "M1", 0), 0,
             "SetInstrumentRepoDiscountRestrictionToMarginTemplateSecurityWeight,\"main\",(\"F1\",\"GAZP\","
             "\"2.000000\",),,"},
            {"GetInstrumentListWithRepoDiscountRestrictionFromMarginTemplate",
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromMarginTemplate>(VarList{}, "M1", 0), 0, nullptr,
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromMarginTemplate>(VarList{Variance("GAZP", 2)},
                                                                                      "M1", 0)},
            {"SetInstrumentPositionRestrictionToClientSettings",
             One<TDL_SetInstrumentPositionRestrictionToClientSettings>(Restriction("LKOH", 5, 6), "C1", 0), 0,
             "SetInstrumentPositionRestrictionToClientSettingsSecurityWeight,\"main\",(\"F1\",\"LKOH\",\"5.000000\","
             "\"6.000000\",),,"},
            {"SetInstrumentRepoDiscountRestrictionToClientSettings",
             One<TDL_SetInstrumentRepoDiscountRestrictionToClientSettings>(Variance("LKOH", 2), "C1", 0), 0,
             "SetInstrumentRepoDiscountRestrictionToClientSettingsSecurityWeight,\"main\",(\"F1\",\"LKOH\","
             "\"2.000000\",),,"},
            {"GetInstrumentListWithPositionRestrictionFromClientSettings",
             Many<TDL_GetInstrumentListWithPositionRestrictionFromClientSettings>(PosList{}, "C1", 0), 0, nullptr,
             Many<TDL_GetInstrumentListWithPositionRestrictionFromClientSettings>(PosList{Restriction("LKOH", 5, 6)},
                                                                                  "C1", 0)},
            {"GetInstrumentListWithRepoDiscountRestrictionFromClientSettings",
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromClientSettings>(VarList{}, "C1", 0), 0, nullptr,
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromClientSettings>(VarList{Variance("LKOH", 2)},
                                                                                      "C1", 0)},
            {"SetInstrumentRepoDiscountRestrictionToClientSettings",
             One<TDL_SetInstrumentRepoDiscountRestrictionToClientSettings>(Variance("LKOH", 2), "C2", 2), 1020},
            {"SetInstrumentListWithPositionRestrictionToMarginTemplate",
             Many<TDL_SetInstrumentListWithPositionRestrictionToMarginTemplate>(PosList{Restriction("SBER", 1, 2)},
                                                                                "M1", 0),
             0,
             "SetInstrumentListWithPositionRestrictionToMarginTemplateSecurityWeight,\"main\",(\"F1\",\"SBER\","
             "\"1.000000\",\"2.000000\",),,"},
            {"GetInstrumentListWithPositionRestrictionFromMarginTemplate",
             Many<TDL_GetInstrumentListWithPositionRestrictionFromMarginTemplate>(PosList{}, "M1", 0), 0, nullptr,
             Many<TDL_GetInstrumentListWithPositionRestrictionFromMarginTemplate>(PosList{Restriction("SBER", 1, 2)},
                                                                                  "M1", 0)},
            {"GetInstrumentListWithRepoDiscountRestrictionFromMarginTemplate",
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromMarginTemplate>(VarList{}, "M1", 0), 1004},
            {"SetInstrumentListWithRepoDiscountRestrictionToMarginTemplate",
             Many<TDL_SetInstrumentListWithRepoDiscountRestrictionToMarginTemplate>(VarList{Variance("GAZP", 4)}, "M1",
                                                                                    0),
             0,
             "SetInstrumentListWithRepoDiscountRestrictionToMarginTemplateSecurityWeight,\"main\",(\"F1\",\"GAZP\","
             "\"4.000000\",),,"},
            {"GetInstrumentListWithRepoDiscountRestrictionFromMarginTemplate",
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromMarginTemplate>(VarList{}, "M1", 0), 0, nullptr,
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromMarginTemplate>(VarList{Variance("GAZP", 4)},
                                                                                      "M1", 0)},
            {"SetInstrumentListWithRepoDiscountRestrictionToMarginTemplate",
             Many<TDL_SetInstrumentListWithRepoDiscountRestrictionToMarginTemplate>(VarList{Variance(kLong, 4)}, "M1",
                                                                                    0),
             1013},
            {"SetInstrumentListWithPositionRestrictionToClientSettings",
             Many<TDL_SetInstrumentListWithPositionRestrictionToClientSettings>(PosList{Restriction("LKOH", 7, 8)},
                                                                                "C1", 0),
             0,
             "SetInstrumentListWithPositionRestrictionToClientSettingsSecurityWeight,\"main\",(\"F1\",\"LKOH\","
             "\"7.000000\",\"8.000000\",),,"},
            {"GetInstrumentListWithPositionRestrictionFromClientSettings",
             Many<TDL_GetInstrumentListWithPositionRestrictionFromClientSettings>(PosList{}, "C1", 0), 0, nullptr,
             Many<TDL_GetInstrumentListWithPositionRestrictionFromClientSettings>(PosList{Restriction("LKOH", 7, 8)},
                                                                                  "C1", 0)},
            {"SetInstrumentListWithPositionRestrictionToClientSettings",
             Many<TDL_SetInstrumentListWithPositionRestrictionToClientSettings>(PosList{Restriction("LKOH", 1, 2)},
                                                                                "C1", -1),
             1003},
            {"SetInstrumentListWithRepoDiscountRestrictionToClientSettings",
             Many<TDL_SetInstrumentListWithRepoDiscountRestrictionToClientSettings>(VarList{Variance("LKOH", 3)}, "C1",
                                                                                    0),
             0,
             "SetInstrumentListWithRepoDiscountRestrictionToClientSettingsSecurityWeight,\"main\",(\"F1\",\"LKOH\","
             "\"3.000000\",),,"},
            {"GetInstrumentListWithRepoDiscountRestrictionFromClientSettings",
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromClientSettings>(VarList{}, "C1", 0), 0, nullptr,
             Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromClientSettings>(VarList{Variance("LKOH", 3)},
                                                                                      "C1", 0)},
            {"SetInstrumentListWithRepoDiscountRestrictionToClientSettings",
             Many<TDL_SetInstrumentListWithRepoDiscountRestrictionToClientSettings>(VarList{Variance("LKOH", 3)},
                                                                                    "ABCDEFGHIJKLM", 0),
             1010},
        }};
    // The list setters work on what the single setters left. Storing SBER in M1 removes GAZP and
    // with it the discount of 2, hence the 1004 from the discount getter that follows. The
    // refusals differ by what is wrong with the place: 1015 for template M9, 1020 for client C2
    // with kind 2, 1003 for a limit kind of -1 and 1010 for a client code of thirteen letters. A
    // step moved across a list setter needs its expected answer worked out again.
    return family;
}

// The coefficient lists of templates and clients: one element out of range
// refuses the whole list.
const Family& CoefficientFamily()
{
    // The first list is sent as SBER, GAZP and logged in that order, but the getter answers GAZP,
    // SBER: the answer follows the order of the codes and not that of the request. In the refused
    // list the bad element, LKOH with 2 and 1, stands last behind two acceptable ones, so a setter
    // that stored elements as it checked them would be caught. A first coefficient of 0.5 or 1
    // passes in the other steps, and so does a second one of 1.5 or 2.
    static const Family family{
        "coefficients",
        kWeights,
        {
            {"SetInstrumentListWithCoefficientsToMarginTemplate",
             Many<TDL_SetInstrumentListWithCoefficientsToMarginTemplate>(
                 CoefList{Coeff("SBER", 0.5, 1.5), Coeff("GAZP", 1, 2)}, "M1", 0),
             0,
             "SetInstrumentListWithCoefficientsToMarginTemplateSecurityWeight,\"main\",(\"F1\",\"SBER\",\"0.500000\","
             "\"1.500000\",\"GAZP\",\"1.000000\",\"2.000000\",),,"},
            {"GetInstrumentListWithCoefficientsFromMarginTemplate",
             Many<TDL_GetInstrumentListWithCoefficientsFromMarginTemplate>(CoefList{}, "M1", 0), 0, nullptr,
             Many<TDL_GetInstrumentListWithCoefficientsFromMarginTemplate>(
                 CoefList{Coeff("GAZP", 1, 2), Coeff("SBER", 0.5, 1.5)}, "M1", 0)},
            {"SetInstrumentListWithCoefficientsToMarginTemplate",
             Many<TDL_SetInstrumentListWithCoefficientsToMarginTemplate>(
                 CoefList{Coeff("SBER", 0.5, 1), Coeff("GAZP", 1, 1), Coeff("LKOH", 2, 1)}, "M1", 0),
             1003},
            {"SetInstrumentListWithCoefficientsToMarginTemplate",
             Many<TDL_SetInstrumentListWithCoefficientsToMarginTemplate>(CoefList{}, "M1", 0), 1003},
            {"SetInstrumentListWithCoefficientsToClientSettings",
             Many<TDL_SetInstrumentListWithCoefficientsToClientSettings>(CoefList{Coeff("LKOH", 0.5, 1)}, "C1", 0), 0,
             "SetInstrumentListWithCoefficientsToClientSettingsSecurityWeight,\"main\",(\"F1\",\"LKOH\",\"0.500000\","
             "\"1.000000\",),,"},
            {"GetInstrumentListWithCoefficientsFromClientSettings",
             Many<TDL_GetInstrumentListWithCoefficientsFromClientSettings>(CoefList{}, "C1", 0), 0, nullptr,
             Many<TDL_GetInstrumentListWithCoefficientsFromClientSettings>(CoefList{Coeff("LKOH", 0.5, 1)}, "C1", 0)},
            {"SetInstrumentListWithCoefficientsToClientSettings",
             Many<TDL_SetInstrumentListWithCoefficientsToClientSettings>(CoefList{Coeff(kLong, 0.5, 1)}, "C1", 0),
             1013},
            {"SetInstrumentListWithCoefficientsToClientSettings",
             Many<TDL_SetInstrumentListWithCoefficientsToClientSettings>(CoefList{Coeff("LKOH", 0.5, 1)}, "C2", 2),
             1020},
        }};
    // No getter step follows the refusals here, so that they left M1 and C1 alone is checked
    // through the Refusal argument that the test hands to RunFamily.
    return family;
}

// The removals of whole global security lists: each keying on its own, an
// empty one answers 1004.
const Family& GlobalRemovalFamily()
{
    // One section can hold rows of both keyings: TQBR=SBER lists securities under a class,
    // SECURITY_SBER=TQBR lists classes under a security. Removing by classes takes the first row
    // and leaves the second, so the repeated call answers 1004 while the removal by instruments
    // still succeeds. The other two sections have one keying each, and asking for the other one
    // answers 1004. The log lines of these commands have their own form, with a space after the
    // comma and no firm code, and are matched as written.
    static const Family family{
        "global removals",
        "[LimitAllowedSecurity]\nTQBR=SBER\nSECURITY_SBER=TQBR\n"
        "[AssetSecurities]\nEQBR=GAZP\n"
        "[RestShortSecurities]\nSECURITY_LKOH=SMAL\n",
        {
            {"RemoveLimitAllowedSecurityByClassesFromGlobal", Firm<TDL_RemoveLimitAllowedSecurityByClassesFromGlobal>(),
             0, "RemoveLimitAllowedSecurityByClassesFromGlobal, main, , , "},
            {"RemoveLimitAllowedSecurityByClassesFromGlobal", Firm<TDL_RemoveLimitAllowedSecurityByClassesFromGlobal>(),
             1004},
            {"RemoveLimitAllowedSecurityByInstrumentsFromGlobal",
             Firm<TDL_RemoveLimitAllowedSecurityByInstrumentsFromGlobal>(), 0,
             "RemoveLimitAllowedSecurityByInstrumentsFromGlobal, main, , , "},
            {"RemoveAssetSecuritiesByInstrumentsFromGlobal", Firm<TDL_RemoveAssetSecuritiesByInstrumentsFromGlobal>(),
             1004},
            {"RemoveAssetSecuritiesByClassesFromGlobal", Firm<TDL_RemoveAssetSecuritiesByClassesFromGlobal>("F2"), 11},
            {"RemoveAssetSecuritiesByClassesFromGlobal", Firm<TDL_RemoveAssetSecuritiesByClassesFromGlobal>(), 0,
             "RemoveAssetSecuritiesByClassesFromGlobal, main, , , "},
            {"RemoveRestShortSecuritiesByClassesFromGlobal", Firm<TDL_RemoveRestShortSecuritiesByClassesFromGlobal>(),
             1004},
            {"RemoveRestShortSecuritiesByInstrumentsFromGlobal",
             Firm<TDL_RemoveRestShortSecuritiesByInstrumentsFromGlobal>(), 0,
             "RemoveRestShortSecuritiesByInstrumentsFromGlobal, main, , , "},
        }};
    // The step for F2 comes before the one for F1 that removes the same list, so its 11 is
    // answered while F1's EQBR row is still there. By the last step both keyings of all three
    // sections are empty; GlobalSecurityListRemovals counts on that, so a new step must not leave
    // a row behind.
    return family;
}

} // namespace

// Gathers the command names from the tables themselves, so a step added to a listed family is
// counted without further work. A new family has to be added to this list and also needs a test
// that runs it: being listed here does not run its steps.
std::set<std::string> InstrumentRestrictionRowCases()
{
    // The addresses stay valid because each family is a function-local static, built on the first
    // call and kept until the program ends. The tests get the same objects, so the names reported
    // here are those of the steps that are run.
    return command_tests::CommandsOf(
        {&GlobalFamily(), &TemplateAndClientFamily(), &CoefficientFamily(), &GlobalRemovalFamily()});
}

TEST_F(InstrumentRestrictionCommands, GlobalRestrictions)
{
    // The steps run in table order on the library text the family carries. KeepsTheLibrary adds
    // the check that a refused step leaves the stored library unchanged, which a comparison of
    // codes and log lines would not show.
    RunFamily(GlobalFamily(), Refusal::KeepsTheLibrary);
}

TEST_F(InstrumentRestrictionCommands, TemplateAndClientRestrictions)
{
    // Starts again from kWeights, so GAZP in M1 has its 0.9, 1 and 10 back and C1 has no weight
    // row, whatever the global family stored.
    RunFamily(TemplateAndClientFamily(), Refusal::KeepsTheLibrary);
}

TEST_F(InstrumentRestrictionCommands, CoefficientLists)
{
    RunFamily(CoefficientFamily(), Refusal::KeepsTheLibrary);
}

TEST_F(InstrumentRestrictionCommands, GlobalSecurityListRemovals)
{
    // The family has to run first, since the check below reads the library its last step leaves.
    // The step codes show that the removals were accepted; the saved text shows that they took the
    // rows away.
    RunFamily(GlobalRemovalFamily(), Refusal::KeepsTheLibrary);
    const std::string saved = Saved();
    // The bare section name is searched for, so an empty section header left in the text fails the
    // test just as a leftover row would.
    for (const char* section : {"LimitAllowedSecurity", "AssetSecurities", "RestShortSecurities"})
        EXPECT_EQ(saved.find(section), std::string::npos) << section << " in\n" << saved;
}

// The stored library holds what the setters wrote, and loads back to the
// same getter answers.
TEST_F(InstrumentRestrictionCommands, EditsAreStoredAndReadBack)
{
    Load(kWeights);
    // The payload is a named variable that is not const because Run works on it in place: a
    // getter's answer is read from the same bytes further down. SBER has no restrictions yet, so
    // this edit fills the third and fourth values of a row that already has coefficients.
    auto single = One<TDL_SetInstrumentPositionRestrictionToGlobal>(Restriction("SBER", 10, 20));
    ASSERT_EQ(Run("SetInstrumentPositionRestrictionToGlobal", single), 0);
    // GAZP in M1 already has a position restriction of 10. The discount has to land in the fifth
    // value without disturbing it.
    auto repo = One<TDL_SetInstrumentRepoDiscountRestrictionToMarginTemplate>(Variance("GAZP", 2), "M1", 0);
    ASSERT_EQ(Run("SetInstrumentRepoDiscountRestrictionToMarginTemplate", repo), 0);
    // C1 has no row for LKOH, so this edit covers an entry made from nothing by a list setter. Its
    // coefficients are not part of the request and are saved as 1 and 1.
    auto list =
        Many<TDL_SetInstrumentListWithPositionRestrictionToClientSettings>(PosList{Restriction("LKOH", 7, 8)}, "C1", 0);
    ASSERT_EQ(Run("SetInstrumentListWithPositionRestrictionToClientSettings", list), 0);
    const std::string saved = Saved();
    // One row for each edit: SBER keeps 0.5 and 1.25 and gains 10 and 20, GAZP keeps 0.9, 1 and 10
    // and gains a final 2, and LKOH appears with 7 and 8. The line end is part of the search so
    // that the last value is checked too; without it, SBER's row would also match with some
    // discount after the final comma, and GAZP's 2 would match 25.
    for (const char* line : {"SBER=0.5,1.25,10,20,", "GAZP_COEF=0.9,1,10,,2", "LKOH_COEF=1,1,7,8,"})
        EXPECT_NE(saved.find(std::string(line) + "\r\n"), std::string::npos) << line << " in\n" << saved;

    // Loading the saved text makes the getters below answer from what was written out and not from
    // the library as edited in memory. The text has CR LF line ends where kWeights has LF, so both
    // forms are loaded in this test.
    Load(saved);
    auto global = Many<TDL_GetInstrumentListWithPositionRestrictionFromGlobal>(PosList{});
    ASSERT_EQ(Run("GetInstrumentListWithPositionRestrictionFromGlobal", global), 0);
    // GAZP was not edited and still reads as 100 and 0, so the empty fourth value survives the
    // save and reload. SBER follows it with the new 10 and 20.
    EXPECT_EQ(global, Many<TDL_GetInstrumentListWithPositionRestrictionFromGlobal>(
                          PosList{Restriction("GAZP", 100, 0), Restriction("SBER", 10, 20)}));
    auto client = Many<TDL_GetInstrumentListWithPositionRestrictionFromClientSettings>(PosList{}, "C1", 0);
    ASSERT_EQ(Run("GetInstrumentListWithPositionRestrictionFromClientSettings", client), 0);
    // The comparison covers the whole record, so the expected one needs C1 and kind 0 as well as
    // the list.
    EXPECT_EQ(client, Many<TDL_GetInstrumentListWithPositionRestrictionFromClientSettings>(
                          PosList{Restriction("LKOH", 7, 8)}, "C1", 0));
    // Saving the reloaded library gives the same text again, so neither the reload nor the two
    // getters altered anything, including rows that no getter here asks for.
    EXPECT_EQ(Saved(), saved);
}

// The getters read a library the user opened for reading only; a setter
// refuses a user who holds no library for writing.
TEST_F(InstrumentRestrictionCommands, GettersServeAReader)
{
    Load(kWeights);
    // The library is opened under the reader's own id, and the calls below pass that id to Run.
    // Without it they would act for Run's default user and say nothing about a reader.
    ASSERT_EQ(Open("F1", 1, kSeat.reader), 0);
    auto position = Many<TDL_GetInstrumentListWithPositionRestrictionFromGlobal>(PosList{});
    ASSERT_EQ(Run("GetInstrumentListWithPositionRestrictionFromGlobal", position, kSeat.reader), 0);
    EXPECT_EQ(position,
              Many<TDL_GetInstrumentListWithPositionRestrictionFromGlobal>(PosList{Restriction("GAZP", 100, 0)}));
    // A second getter on the same open library: GAZP's row gives 100 and 0 to the position getter
    // and 7 to this one, and SBER, which has neither, is in neither answer.
    auto repo = Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromGlobal>(VarList{});
    ASSERT_EQ(Run("GetInstrumentListWithRepoDiscountRestrictionFromGlobal", repo, kSeat.reader), 0);
    EXPECT_EQ(repo, Many<TDL_GetInstrumentListWithRepoDiscountRestrictionFromGlobal>(VarList{Variance("GAZP", 7)}));

    // Taken after the getters and just before the setter, so a difference found at the end can
    // come from the setter alone.
    const std::string before = Saved();
    // The same request succeeds in EditsAreStoredAndReadBack, so the 12 expected here comes from
    // the user it is run for and not from its contents.
    auto set = One<TDL_SetInstrumentPositionRestrictionToGlobal>(Restriction("SBER", 10, 20));
    EXPECT_EQ(Run("SetInstrumentPositionRestrictionToGlobal", set, kSeat.reader), 12);
    EXPECT_EQ(Lines(), "");
    // The code alone would not show an edit made before the refusal; comparing the stored text
    // does.
    EXPECT_EQ(Saved(), before);
}
