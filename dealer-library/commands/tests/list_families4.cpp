// One part of the tables of the list families (test_list_commands.cpp).
#include "list_families.h"

namespace list_families
{

// Prohibited trade accounts and orders, and instruments of trade accounts.
const Family& TradeAccountFamily()
{
    // The lambda runs once, on the first call, and the finished table then lives until the program
    // ends, so the returned reference stays valid.
    static const Family family = []
    {
        Family f{"trade accounts", kBase, {}};
        // The steps share one state and depend on their order: a getter expects what the setters
        // before it have stored. A setter row ends in the text expected of the command, a getter
        // row in nullptr and the filled structure. The accounts go in as A2, A1 and the text keeps
        // that order, while the getter expects A1, A2. A 13-character code gives 1014 for an
        // account and 1010 for a client. The last row stores an empty list, which is accepted and
        // written as a count of 0 and empty brackets.
        f.steps = {
            {"SetGlobalProhibedTrdAcc", P(TDL_SetGlobalProhibedTrdAcc{.firmCode = "F1", .tradeAccounts = {"A2", "A1"}}),
             0, "SetGlobalProhibedTrdAcc,\"main\",,2,(\"A2\",\"A1\"),"},
            {"GetGlobalProhibedTrdAcc", P(TDL_GetGlobalProhibedTrdAcc{.firmCode = "F1"}), 0, nullptr,
             P(TDL_GetGlobalProhibedTrdAcc{.firmCode = "F1", .tradeAccounts = {"A1", "A2"}})},
            {"SetGlobalProhibedTrdAcc",
             P(TDL_SetGlobalProhibedTrdAcc{.firmCode = "F1", .tradeAccounts = {"A3", "ACCOUNT000013"}}), 1014},
            {"SetGlobalProhibitOrders", P(TDL_SetGlobalProhibitOrders{.firmCode = "F1", .clientCodes = {"C1"}}), 0,
             "SetGlobalProhibitOrders,\"main\",,1,(\"C1\"),"},
            {"GetGlobalProhibitOrders", P(TDL_GetGlobalProhibitOrders{.firmCode = "F1"}), 0, nullptr,
             P(TDL_GetGlobalProhibitOrders{.firmCode = "F1", .clientCodes = {"C1"}})},
            {"SetGlobalProhibitOrders",
             P(TDL_SetGlobalProhibitOrders{.firmCode = "F1", .clientCodes = {"CLIENT0000013"}}), 1010},
            {"SetGlobalProhibedTrdAcc", P(TDL_SetGlobalProhibedTrdAcc{.firmCode = "F1"}), 0,
             "SetGlobalProhibedTrdAcc,\"main\",,0,(),"},
        };
        // Both kinds run the same steps with the same structures, the setter with the Prohibited
        // one and the getters with the Allowed ones, so only the command name tells them apart.
        // The loop variable is a std::string because the names are joined with +.
        for (const std::string kind : {"Prohibited", "Allowed"})
        {
            // The steps are given plain character pointers, and the static table outlives this
            // lambda, so the built names need storage that lasts as long. A deque fits because
            // adding at its end does not move the strings already there; in a vector, growth would
            // move short strings and leave earlier pointers dangling. Both passes of the loop
            // share this one deque.
            static std::deque<std::string> keep;
            // Stores a copy of the text and returns a pointer into that copy, so a temporary such
            // as setter + "..." can be passed.
            auto name = [&](const std::string& text) { return keep.emplace_back(text).c_str(); };
            const std::string setter = "SetInstrListForTradeAccToSec" + kind + "TrdAccsGlobal";
            // The expected text has the account, the number of instruments and then the
            // instruments: 2 for GAZP and SBER.
            f.steps.push_back({name(setter),
                               P(TDL_SetInstrListForTradeAccToSecProhibitedTrdAccsGlobal{
                                   .firmCode = "F1", .tradeAccount = "ACC1", .lsInstruments = {"GAZP", "SBER"}}),
                               0, name(setter + ",\"main\",\"ACC1\",2,(\"GAZP\",\"SBER\"),")});
            // Scope 1 is refused with 1019. The call carries SBER alone, so if it were applied by
            // mistake the next getter would miss GAZP.
            f.steps.push_back(
                {name(setter),
                 P(TDL_SetInstrListForTradeAccToSecProhibitedTrdAccsGlobal{
                     .firmCode = "F1", .settingsScope = 1, .tradeAccount = "ACC1", .lsInstruments = {"SBER"}}),
                 1019});
            // Reads ACC1 back and expects both instruments of the accepted call.
            f.steps.push_back({name("GetListOfInstrumentsForTrdAccFromSec" + kind + "TrdAccsGlobal"),
                               P(TDL_GetListOfInstrumentsForTrdAccFromSecAllowedTrdAccsGlobal{.firmCode = "F1",
                                                                                              .tradeAccount = "ACC1"}),
                               0, nullptr,
                               P(TDL_GetListOfInstrumentsForTrdAccFromSecAllowedTrdAccsGlobal{
                                   .firmCode = "F1", .tradeAccount = "ACC1", .lsInstruments = {"GAZP", "SBER"}})});
            // ACC9 is not set by the steps of this table, and asking for it gives 1004 instead of
            // an empty list.
            f.steps.push_back({name("GetListOfInstrumentsForTrdAccFromSec" + kind + "TrdAccsGlobal"),
                               P(TDL_GetListOfInstrumentsForTrdAccFromSecAllowedTrdAccsGlobal{.firmCode = "F1",
                                                                                              .tradeAccount = "ACC9"}),
                               1004});
            // The same data read the other way round: from the instrument GAZP to the accounts
            // that list it.
            f.steps.push_back(
                {name("GetListOfTradeAccsForInstrFromSec" + kind + "TrdAccsGlobal"),
                 P(TDL_GetListOfTradeAccsForInstrFromSecAllowedTrdAccsGlobal{.firmCode = "F1", .instrument = "GAZP"}),
                 0, nullptr,
                 P(TDL_GetListOfTradeAccsForInstrFromSecAllowedTrdAccsGlobal{
                     .firmCode = "F1", .instrument = "GAZP", .lsTradeAccounts = {"ACC1"}})});
            // With the firm code alone the request returns the accounts that have a list, here
            // just ACC1.
            f.steps.push_back(
                {name("GetListOfTradeAccsFromSec" + kind + "TrdAccsGlobal"),
                 P(TDL_GetListOfTradeAccsFromSecAllowedTrdAccsGlobal{.firmCode = "F1"}), 0, nullptr,
                 P(TDL_GetListOfTradeAccsFromSecAllowedTrdAccsGlobal{.firmCode = "F1", .lsTradeAccounts = {"ACC1"}})});
            // The instruments are asked for without naming an account, so the answer is gathered
            // from the lists stored above.
            f.steps.push_back({name("GetListOfInstrumentsFromSec" + kind + "TrdAccsGlobal"),
                               P(TDL_GetListOfInstrumentsFromSecAllowedTrdAccsGlobal{.firmCode = "F1"}), 0, nullptr,
                               P(TDL_GetListOfInstrumentsFromSecAllowedTrdAccsGlobal{
                                   .firmCode = "F1", .lsInstruments = {"GAZP", "SBER"}})});
        }
        return f;
    }();
    return family;
}

// Limit kinds of classes and securities, code pairs, currency replacement
// and rest securities of user settings.
const Family& LimitKindFamily()
{
    // Built once like the table above. The steps form groups that each set, read back and try a
    // refused call, so a new step must go where the stored state still suits the getters after it.
    static const Family family = []
    {
        Family f{"limit kinds and pairs", kLimitKinds, {}};
        // One structure serves as setter request, getter request and expected answer; the caller
        // varies just the list of kinds.
        auto global = [](const std::vector<TDL_IntToArrayString>& kinds)
        { return P(TDL_StringIntToArrayString{.firmCode = "F1", .lsIntToString = kinds}); };
        // As above, with strParam added to say whose settings are meant, a client's or a margin
        // template's.
        auto placed = [](const char* place, const std::vector<TDL_IntToArrayString>& kinds)
        { return P(TDL_TwoStringsAndArrayStringToInt{.firmCode = "F1", .strParam = place, .lsIntToString = kinds}); };
        for (const std::string what : {"Class", "Security"})
        {
            // Keeps the built names alive for the static table, in a deque so that earlier
            // pointers survive later additions.
            static std::deque<std::string> keep;
            auto name = [&](const std::string& text) { return keep.emplace_back(text).c_str(); };
            const std::string setter = "Set" + what + "ToLimitKindToGlobal";
            // The text writes each kind number followed by its codes, in the order given: 2 with B
            // and A, then 0 with C.
            f.steps.push_back({name(setter), global({Kind(2, {"B", "A"}), Kind(0, {"C"})}), 0,
                               name(setter + "(\"2\"\"B\"\"A\"\"0\"\"C\"),")});
            // The request already holds kind 9, and the answer must still begin with it: the
            // getter appends to the list it is handed and does not clear it. The stored kinds
            // follow in ascending order, 0 before 2, although they were set as 2, 0. Within kind 2
            // the codes keep their order B, A.
            f.steps.push_back({name("Get" + what + "ToLimitKindFromGlobal"), global({Kind(9, {"X"})}), 0, nullptr,
                               global({Kind(9, {"X"}), Kind(0, {"C"}), Kind(2, {"B", "A"})})});
            // Kind 1 appears twice in one list, which is refused with 1003 even though the codes
            // differ.
            f.steps.push_back({name(setter), global({Kind(1, {"A"}), Kind(1, {"B"})}), 1003});
            for (const std::string place : {"ClientSettings", "MarginTemplate"})
            {
                // The owner points to a literal, so unlike the joined names it needs no place in
                // the deque.
                const char* owner = place == "ClientSettings" ? "C1" : "M1";
                const std::string placedSetter = "Set" + what + "ToLimitKindTo" + place;
                // The expected text names the command and the kinds but not the owner.
                f.steps.push_back(
                    {name(placedSetter), placed(owner, {Kind(0, {"Q"})}), 0, name(placedSetter + "(\"0\"\"Q\"),")});
                // Starts from an empty list, so the answer is exactly what the setter stored for
                // this owner.
                f.steps.push_back({name("Get" + what + "ToLimitKindFrom" + place), placed(owner, {}), 0, nullptr,
                                   placed(owner, {Kind(0, {"Q"})})});
            }
        }

        // Wraps the entries for the setter, the getter and the expected answer alike.
        auto pairs = [](const std::vector<TDL_PairOfStringPairs>& entries)
        { return P(TDL_StringAndArrayStringPairs{.firmCode = "F1", .lsStrings = entries}); };
        // The entries are given as C2, C1, and the text keeps that order after the count of 2.
        f.steps.push_back(
            {"SetReplacingCustomerCodesForClientsToGlobal",
             pairs({Replacement("C2", "N2", "A2", "B2"), Replacement("C1", "N1", "A1", "B1")}), 0,
             "SetReplacingCustomerCodesForClientsToGlobal,main,,2,\"C2\"\"N2\"\"A2\"\"B2\"\"C1\"\"N1\"\"A1\"\""
             "B1\"),"});
        // The answer comes ordered by client code, C1 before C2, whatever the order of setting.
        f.steps.push_back({"GetReplacingCustomerCodesForClientsGlobal", pairs({}), 0, nullptr,
                           pairs({Replacement("C1", "N1", "A1", "B1"), Replacement("C2", "N2", "A2", "B2")})});
        // Entries are checked in order, the client codes of an entry first.
        f.steps.push_back({"SetReplacingCustomerCodesForClientsToGlobal",
                           pairs({Replacement("C1", "N1", "A1", "B1"), Replacement("C2", "N2", "ACCOUNT000013", "B2"),
                                  Replacement("CLIENT0000013", "N3", "A3", "B3")}),
                           1014});
        // A single entry holds both a 13-character client code and a 13-character account. The
        // client code is met first, so 1010 is expected and not 1014.
        f.steps.push_back({"SetReplacingCustomerCodesForClientsToGlobal",
                           pairs({Replacement("C1", "CLIENT0000013", "ACCOUNT000013", "B1")}), 1010});
        // Repeats the earlier read to show that the two refused lists changed nothing: C2 must
        // still have the account A2, though the first refused list gave it another one.
        f.steps.push_back({"GetReplacingCustomerCodesForClientsGlobal", pairs({}), 0, nullptr,
                           pairs({Replacement("C1", "N1", "A1", "B1"), Replacement("C2", "N2", "A2", "B2")})});

        // The main currency goes into strParam1 and the replaced currencies with their numbers
        // into the list.
        auto currencies = [](const char* main, const std::vector<TDL_StringAndDouble>& entries) {
            return P(
                TDL_TwoStringsAndArrayOfDoubleToString{.firmCode = "F1", .strParam1 = main, .lsDoubleToStr = entries});
        };
        // Here strParam1 is taken by the template code T1, so the main currency moves to
        // strParam2.
        auto templated = [](const char* main, const std::vector<TDL_StringAndDouble>& entries)
        {
            return P(TDL_ThreeStringsAndArrayOfDoubleToString{
                .firmCode = "F1", .strParam1 = "T1", .strParam2 = main, .lsDoubleToStr = entries});
        };
        // Numbers are written with six decimals, 0.5 as 0.500000, and a negative one is accepted
        // and kept.
        f.steps.push_back({"SetCurrencyReplacementToGlobal",
                           currencies("USD", {Currency("EUR", 0.5), Currency("CNY", -1)}), 0,
                           "SetCurrencyReplacementToGlobal,main,,2,EUR=0.500000;CNY=-1.000000;),"});
        // CNY comes before EUR, the reverse of the order in which they were set.
        f.steps.push_back({"GetCurrencyReplacementFromGlobal", currencies("USD", {}), 0, nullptr,
                           currencies("USD", {Currency("CNY", -1), Currency("EUR", 0.5)})});
        // A 13-character currency code gives 1011, a different code from those for accounts and
        // clients.
        f.steps.push_back({"SetCurrencyReplacementToGlobal", currencies("USD", {Currency("CURRENCY00013", 1)}), 1011});
        // The template's text has another form than the global one: the main currency is repeated
        // before each pair.
        f.steps.push_back({"SetCurrencyReplacementToClientTemplate",
                           templated("USD", {Currency("EUR", 0.25), Currency("CNY", 2)}), 0,
                           "SetCurrencyReplacementToClientTemplate, T1, 2, USD, EUR=0.250000, USD, CNY=2.000000"});
        // USD was set with two replaced currencies and must be listed once.
        f.steps.push_back({"GetMainCurrCodeListFromClientTemplateCurrencyReplacement", List("T1", {}), 0, nullptr,
                           List("T1", {"USD"})});
        f.steps.push_back({"GetCurrencyReplacementFromClientTemplate", templated("USD", {}), 0, nullptr,
                           templated("USD", {Currency("CNY", 2), Currency("EUR", 0.25)})});

        f.steps.push_back({"AddRestSecuritiesToUserSettings",
                           P(TDL_StringAndIntAndTwoStringsAndArrayStrings{
                               .strParam = "F1", .intParam = 5, .settings = Rest("TQBR", "T0", {"SBER", "GAZP"})}),
                           0, "AddRestSecuritiesToUserSettings, main, 5, , TQBR, T0, SBER, GAZP, "});
        // TQBR with T0 has an entry by now, so a second add for the same pair gives 1016 and does
        // not extend the entry.
        f.steps.push_back({"AddRestSecuritiesToUserSettings",
                           P(TDL_StringAndIntAndTwoStringsAndArrayStrings{
                               .strParam = "F1", .intParam = 5, .settings = Rest("TQBR", "T0", {"LKOH"})}),
                           1016});
        // The answer is nested: class, then settle code, then securities. These helpers build both
        // the empty request and that nested answer.
        auto rest = [](const std::vector<TDL_StringToStringWithArrayStrings>& classes)
        {
            return P(TDL_StringWithIntAndArrayOfStringToStringToArrayString{
                .firmCode = "F1", .intParam1 = 5, .stringToStringWithArrayStrings = classes});
        };
        auto restClass = [](const char* classCode, const std::vector<TDL_StringToArrayStrings>& settles)
        { return TDL_StringToStringWithArrayStrings{.strParam1 = classCode, .stringToArrayStrings = settles}; };
        // LKOH must be absent, as its add was refused, and the securities come back sorted, GAZP
        // before SBER.
        f.steps.push_back({"GetRestSecuritiesFromUserSettings", rest({}), 0, nullptr,
                           rest({restClass("TQBR", {CodeWith("T0", {"GAZP", "SBER"})})})});
        // The list replaces what the user had and is not merged with it: the entry of TQBR for T0
        // is gone from the next answer and only T1 is left.
        f.steps.push_back({"SetArrayRestSecuritiesToUserSettings",
                           P(TDL_StringAndIntAndArrayOfTwoStringsAndArrayStrings{
                               .strParam = "F1",
                               .intParam = 5,
                               .lsSettings = {Rest("EQBR", "", {"A"}), Rest("TQBR", "T1", {"B", "C"})}}),
                           0, "SetArrayRestSecuritiesToUserSettings, main, 5, 2, EQBR, , A, ; TQBR, T1, B, C, ; "});
        f.steps.push_back(
            {"GetRestSecuritiesFromUserSettings", rest({}), 0, nullptr,
             rest({restClass("EQBR", {CodeWith("", {"A"})}), restClass("TQBR", {CodeWith("T1", {"B", "C"})})})});
        // Firm F2 in place of F1, sent without settings, must end in 11.
        f.steps.push_back({"SetArrayRestSecuritiesToUserSettings",
                           P(TDL_StringAndIntAndArrayOfTwoStringsAndArrayStrings{.strParam = "F2", .intParam = 5}),
                           11});
        return f;
    }();
    return family;
}

// Steps for the partner commands of three owners, each with an allowed and a prohibited kind,
// which makes six calls of AddPartnerSteps that append to one table.
const Family& PartnerFamily()
{
    static const Family family = []
    {
        Family f{"partners and settle codes", kBase, {}};
// The structure names differ by owner and kind, and only the preprocessor can join names, so a
// macro picks the types while the steps themselves are in the template. For ClientSettings and
// Allowed it gives TDL_SetItemToClientSettingsAllowedPartnersAndSettleCodes and passes the strings
// "ClientSettings" and "Allowed".
#define PARTNER_STEPS(Owner, code, Kind, Listed, GetListed)                                                            \
    AddPartnerSteps<TDL_SetItemTo##Owner##Kind##PartnersAndSettleCodes, Listed,                                        \
                    TDL_RemoveCPListFrom##Owner##Kind##PartnersAndSettleCodes,                                         \
                    TDL_GetCPListFrom##Owner##Kind##PartnersAndSettleCodes,                                            \
                    TDL_GetItemFrom##Owner##Kind##PartnersAndSettleCodes, GetListed>(f.steps, #Owner, code, #Kind);
// The Prohibited kind also names structures for setting and getting a whole list; the Allowed kind
// passes void in both places.
#define PARTNER_OWNER(Owner, code)                                                                                     \
    PARTNER_STEPS(Owner, code, Allowed, void, void)                                                                    \
    PARTNER_STEPS(Owner, code, Prohibited, TDL_SetPartnerAndSettleCodeListTo##Owner##ProhibitedPartnersAndSettleCodes, \
                  TDL_GetPartnerAndSettleCodeListFrom##Owner##ProhibitedPartnersAndSettleCodes)
        // The global settings have no owner code, hence nullptr; the other two pass the code of a
        // client or a template.
        PARTNER_OWNER(Global, nullptr)
        PARTNER_OWNER(ClientSettings, "C1")
        PARTNER_OWNER(ClientTemplate, "T1")
#undef PARTNER_OWNER
#undef PARTNER_STEPS
        return f;
    }();
    return family;
}
} // namespace list_families
