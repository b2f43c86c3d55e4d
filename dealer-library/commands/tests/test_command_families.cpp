// The command rows of every family through the dispatcher on the real
// function layer, over the libraries of the hub's case table: a golden case
// a row (the change-log line of a changing command, the whole reply of a
// getter, or the refusal where the library cannot take the call), one table
// a family; then the cases of the families' own rules.
#include "CommandFirms.h"
#include "ExecDealerAPI.h"
#include "FirmManager.h"
#include "PayloadDump.h"

#include "ModuleInterface.h"

#include <platform_test/PlatformTest.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace
{
// This file's Step is a scale step, so the shared names come one by one.
using command_tests::Dump;
using command_tests::Fixture;
using command_tests::P;
using command_tests::Req;
using command_tests::RowCase;

// The seat gives the fixture its callers. Run without a caller uses the one that holds the
// library; kSeat.reader is the second caller in the tests of access.
constexpr command_tests::Seat kSeat{"tessary-families", 7264, 51, 52};

// Volume first, then rate. Some log lines print the two the other way round, so the arguments are
// not to be read off a golden line.
TDL_ScaleRate Step(double volume, double rate)
{
    return TDL_ScaleRate{.volume = volume, .rate = rate};
}
TDL_BaseAssetCommissionRate AssetRate(const char* code, double rate)
{
    return TDL_BaseAssetCommissionRate{.baseAsse = code, .rate = rate};
}
TDL_ClientLag Lag(const char* client, int lag)
{
    return TDL_ClientLag{.clientCode = client, .clientLag = lag};
}
TDL_StringsPair Pair(const char* first, const char* second)
{
    return TDL_StringsPair{.str1 = first, .str2 = second};
}

// Requests of the generic shapes, all for F1; a getter's reply is the same
// record with its result filled in.
std::vector<unsigned char> GlobalOnly()
{
    // P turns a record into payload bytes. Requests and replies are compared in that form, so an
    // expected reply is built by the same helper as the request.
    return P(TDL_String{.firmCode = "F1"});
}
std::vector<unsigned char> GlobalFlag(bool value)
{
    return P(TDL_StringAndBool{.firmCode = "F1", .boolParam1 = value});
}
std::vector<unsigned char> Text(const char* text)
{
    return P(TDL_TwoStrings{.firmCode = "F1", .strParam = text});
}
std::vector<unsigned char> Texts(const char* first, const char* second)
{
    return P(TDL_ThreeStrings{.firmCode = "F1", .strParam1 = first, .strParam2 = second});
}
std::vector<unsigned char> NumberedTexts(int number, const char* classCode, const char* settleCode, const char* secCode)
{
    // In this record the firm travels under strPara1 and the number under intParam, unlike the
    // neighbouring shapes with firmCode. The three codes therefore start at strParam2.
    return P(TDL_FourStringsAndInt{
        .strPara1 = "F1", .intParam = number, .strParam2 = classCode, .strParam3 = settleCode, .strParam4 = secCode});
}
std::vector<unsigned char> TextAndInt(const char* text, int value)
{
    return P(TDL_TwoStringsAndInt{.firmCode = "F1", .strParam1 = text, .intParam1 = value});
}
std::vector<unsigned char> TextAndFlag(const char* text, bool value)
{
    return P(TDL_TwoStringsAndBool{.firmCode = "F1", .strParam1 = text, .boolParam1 = value});
}
std::vector<unsigned char> TextAndCoeffs(const char* text, double first, double second, double third)
{
    return P(TDL_TwoStringsAndThreeDouble{
        .doubleParam1 = first, .doubleParam2 = second, .doubleParam3 = third, .strParam1 = text, .firmCode = "F1"});
}
std::vector<unsigned char> BaseAssetPairs(std::vector<TDL_StringsPair> pairs)
{
    // An empty vector is a valid argument: it asks the getter for the pairs, and sent to the
    // setter it clears them.
    return P(TDL_StringAndDerivativesBaseAssetsList{.firmCode = "F1", .derivativesBaseAsset = pairs});
}
std::vector<unsigned char> Leverages(const char* restrictionTemplate, std::vector<double> values)
{
    return P(TDL_TwoStringsAndArrayOfDoubles{.firmCode = "F1", .strParam = restrictionTemplate, .lsDouble = values});
}
std::vector<unsigned char> LeverageTemplate(double leverage, const char* found)
{
    // The firm is in strParam1 here and the text found in strParam2, so one helper can build the
    // request and the reply expected for it.
    return P(TDL_TwoStringsAndDouble{.strParam1 = "F1", .strParam2 = found, .value = leverage});
}

// The rows of family_row_cases.def, by the family whose test runs them.
void FamilyRows(command_tests::RowTables& rows)
{
    // The row macros of CommandFirms.h write into rows.
#include "family_row_cases.def"
}

// The base class gets the seat and supplies Load, Run, RunRow, Open and Lines. Preparing a library
// through the hub is what this class adds.
class Families : public command_tests::CommandTable
{
protected:
    Families() : CommandTable(kSeat) {}
    // A hub call run on F1 to prepare a case.
    void Prepare(const std::string& call, const std::vector<std::string>& args)
    {
        // Starts at a value that is not success, so a call that left the code untouched would not
        // pass for a good one.
        int32_t code = -1;
        std::string out;
        // Two things are checked: that the hub took the call, and below that the call answered 0.
        // An ASSERT in a helper leaves the helper alone; the failure is recorded and the calling
        // test runs on.
        ASSERT_TRUE(DL::InvokeHubCall(call, "F1", args, code, out)) << call;
        ASSERT_EQ(code, 0) << call;
    }
};
} // namespace

// Cases whose library needs a step of its own first: the hub call that
// prepares it (none when empty), then the row.
struct PreparedCase
{
    // The fixture is the library file to load, and the row runs after the preparing call. The test
    // looks at the first character of prepare, so a case without preparation needs an empty string
    // there, not a null pointer.
    const char* fixture;
    const char* prepare;
    std::vector<std::string> args;
    RowCase row;
};

using Args = std::vector<std::string>;
void AddPrepared(std::vector<PreparedCase>& cases, const char* fixture, const char* prepare, Args args, RowCase row)
{
    // The arguments and the row are taken by value and moved into the list, so the temporaries
    // built by the row macro are not copied again.
    cases.push_back({fixture, prepare, std::move(args), std::move(row)});
}

// The rows of family_prepared_cases.def, each row's family the fixture,
// the preparing hub call and its arguments.
const std::vector<PreparedCase>& PreparedCases()
{
    // Built on the first call and shared afterwards, so the test that runs the cases and
    // FamilyRowCases, which collects their names, see the same rows.
    static const std::vector<PreparedCase> cases = []
    {
        std::vector<PreparedCase> prepared;
#pragma push_macro("ROW_ADD")
#undef ROW_ADD
// ROW_ADD gets another meaning for this one include: a row becomes a call of AddPrepared, with the
// fixture, the hub call and its arguments in front. The former definition is pushed before and
// popped after; without that, later uses of the shared row macros would write into this list.
#define ROW_ADD(where, row) AddPrepared(prepared, ROW_FILL where, ROW_FILL row);
#include "family_prepared_cases.def"
#pragma pop_macro("ROW_ADD")
        return prepared;
    }();
    return cases;
}

// The commands that the cases of this file run, for the check that every
// row has its case.
std::set<std::string> FamilyRowCases()
{
    // The names come from three places: the row tables, the prepared cases and the list below for
    // tests written out by hand. It is a set, so a command that has cases in several places counts
    // once.
    std::set<std::string> names = command_tests::CommandsOf(command_tests::TablesOf<FamilyRows>());
    for (const PreparedCase& c : PreparedCases())
        names.insert(c.row.command);
    // Tests written by hand are not found by reading tables, so their commands have to be entered
    // here. The twelve removals by classes and by instruments are the names that
    // SecurityListsAreRemovedWhole puts together at run time: 3 lists, 2 forms, 2 places. A new
    // list, form or place in that test needs its names here too.
    for (const char* name : {"AddUserSettings",
                             "RemoveUserSettings",
                             "RemoveAllRestSecuritiesFromUserSettings",
                             "SetBaseDiscCoeffToGlobal",
                             "GetBaseDiscCoeffFromGlobal",
                             "GetListOfUserSettings",
                             "RenameClientTemplate",
                             "RenameRestrictionTemplate",
                             "RemoveLimitAllowedSecurityByClassesFromMarginTemplate",
                             "RemoveLimitAllowedSecurityByClassesFromClientSettings",
                             "RemoveLimitAllowedSecurityByInstrumentsFromMarginTemplate",
                             "RemoveLimitAllowedSecurityByInstrumentsFromClientSettings",
                             "RemoveAssetSecuritiesByClassesFromMarginTemplate",
                             "RemoveAssetSecuritiesByClassesFromClientSettings",
                             "RemoveAssetSecuritiesByInstrumentsFromMarginTemplate",
                             "RemoveAssetSecuritiesByInstrumentsFromClientSettings",
                             "RemoveRestShortSecuritiesByClassesFromMarginTemplate",
                             "RemoveRestShortSecuritiesByClassesFromClientSettings",
                             "RemoveRestShortSecuritiesByInstrumentsFromMarginTemplate",
                             "RemoveRestShortSecuritiesByInstrumentsFromClientSettings"})
        names.insert(name);
    return names;
}

// The tests of the families' rows, each under its own name.
const command_tests::FamilyTest kFamilyTests[] = {
    {"TemplatesAndClientMembership", "TemplatesAndClientMembership"},
    {"FuturesClientCodeChanges", "FuturesClientCodeChanges"},
    {"InstrumentsWithoutCurrencyRisk", "InstrumentsWithoutCurrencyRisk"},
    {"RestOrderVolumeByTurnover", "RestOrderVolumeByTurnover"},
    {"MarginFlags", "MarginFlags"},
    {"LimitKindsAndLeverages", "LimitKindsAndLeverages"},
    {"SecurityListRemovals", "SecurityListRemovals"},
    {"SecurityAllowedAndRestrictedLists", "SecurityAllowedAndRestrictedLists"},
    {"RepoRestrictionsBySideAndTerm", "RepoRestrictionsBySideAndTerm"},
    {"CounterpartyRemovalsAndRepoBrokerRate", "CounterpartyRemovalsAndRepoBrokerRate"},
    {"CommissionScalesAndTariffPlans", "CommissionScalesAndTariffPlans"},
    {"ScaleRatesAndFuturesCommission", "ScaleRatesAndFuturesCommission"},
    {"SecurityWeightsAndMarginSchemes", "SecurityWeightsAndMarginSchemes"},
    {"MinimumOrderAndSettleDateRemovals", "MinimumOrderAndSettleDateRemovals"},
    {"TradeAccountsAndSubClients", "TradeAccountsAndSubClients"},
    {"GenericTextIntAndFlagSetters", "GenericTextIntAndFlagSetters"},
    {"GenericNumberAndListSetters", "GenericNumberAndListSetters"},
    {"GenericGetters", "GenericGetters"},
};
// The same FamilyRows feeds these tests and FamilyRowCases, so a row is entered once, in
// family_row_cases.def.
COMMAND_ROW_TESTS(Families, command_tests::RowsOf<FamilyRows>, kFamilyTests);

TEST_F(Families, GoldenLinesOfTheGenericAndListRows)
{
    // The line shapes differ between commands that look alike. Step(0, 0.1) is logged as
    // "0.100000","0.000000" by the global scale, rate first, but as "0.000000","0.100000" by the
    // client's, volume first. Further cases show a flag of 2 logged as "1", a scope of 1 as
    // "additional", and an empty commission list that leaves just ("F1",).
    const struct
    {
        const char* fixture;
        const char* command;
        std::vector<unsigned char> request;
        const char* line;
    } cases[] = {
        {"templates-base.ini", "AddUserSettings", P(TDL_StringAndInt{.firmCode = "F1", .intParam1 = 5}),
         "AddUserSettings, main, , 5, , "},
        {"templates-margin.ini", "SetBaseDiscCoeffToGlobal",
         P(TDL_StringAndThreeDouble{.doubleParam1 = 1, .doubleParam2 = 2, .doubleParam3 = 3, .firmCode = "F1"}),
         "SetBaseDiscCoeffToGlobal,main,,,\"1.000000\"\"2.000000\"\"3.000000\""},
        {"templates-limitkinds.ini", "SetGlobalLimitKinds",
         P(TDL_SetGlobalLimitKinds{.firmCode = "F1", .lsLimitKinds = {0, 1, 2}}),
         "SetGlobalLimitKinds,\"main\",,1,(\"0\",\"1\",\"2\"),"},
        {"commissions-scales.ini", "SetCommissionScaleRatesToGlobal",
         P(TDL_SetCommissionScaleRatesToGlobal{.firmCode = "F1", .scaleRate = {Step(0, 0.1), Step(1000000, 0.05)}}),
         "SetCommissionScaleRatesToGlobal,\"main\",,(\"F1\",\"0.100000\",\"0.000000\",\"0.050000\",\"1000000.000000\",)"
         ","},
        {"commissions-scales.ini", "SetCommissionScaleRatesToClientSettings",
         P(TDL_SetCommissionScaleRatesToSection{
             .firmCode = "F1", .templateName = "C1", .lsSacleRate = {Step(0, 0.1), Step(1000000, 0.05)}}),
         "SetCommissionScaleRatesToClientSettings,\"main\",(\"F1\",\"C1\",\"0.000000\",\"0.100000\",\"1000000.000000\","
         "\"0.050000\",),,"},
        {"clients-subbrokers.ini", "SetSubBrokerSettingsToGlobal",
         P(TDL_SetSubBrokerSettingsToGlobal{.firmCode = "F1",
                                            .subBroker = "SB1",
                                            .flagNotAffectedOnGlobalLimit = 2,
                                            .flagAffectedOnGlobalLimit = 0,
                                            .globalLimit = "G1"}),
         "SetSubBrokerSettingsToGlobal,\"main\",\"SB1\",1,(\"1\",\"0\",\"G1\"),"},
        {"restrictions-counterparty.ini", "RemoveRestrictREPOWithCPBasedOnTermFromGlobal",
         P(TDL_RemoveRestrictREPOWithCPBasedOnTermFromGlobal{.firmCode = "F1", .settingsScopes = 1}),
         "RemoveRestrictREPOWithCPBasedOnTermFromGlobal,\"additional\",(\"F1\",),,"},
        {"commissions-rates.ini", "SetFuturesCommissionToGlobal", P(TDL_SetFuturesCommissionToGlobal{.firmCode = "F1"}),
         "SetFuturesCommissionToGlobal,\"main\",(\"F1\",),,"},
        {"templates-base.ini", "RenameClientTemplate",
         P(TDL_ThreeStrings{.firmCode = "F1", .strParam1 = "A", .strParam2 = "NEW"}), "RenameClientTemplate, A, , NEW"},
        {"templates-base.ini", "RenameRestrictionTemplate",
         P(TDL_ThreeStrings{.firmCode = "F1", .strParam1 = "R", .strParam2 = "R2"}),
         "RenameRestrictionTemplate, R, , R2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.command);
        Load(c.fixture);
        // A copy, because Run takes the payload by reference to put a reply in it, and the cases
        // are const.
        auto payload = c.request;
        EXPECT_EQ(Run(c.command, payload), 0);
        // The whole log is compared, not searched, so a second line or a missing line end fails as
        // well.
        EXPECT_EQ(Lines(), std::string(c.line) + "\r\n");
    }
}

// A side of value 0 stays in the line as its byte.
TEST_F(Families, AZeroSideStaysInTheLine)
{
    Load("restrictions-sets.ini");
    // The side is not set in the request and stays 0, and the command is still accepted.
    auto payload = P(TDL_AddItemToGlobalSecurityRestricted{.firmCode = "F1", .secCode = "GAZP", .classCode = "EQBR"});
    ASSERT_EQ(Run("AddItemToGlobalSecurityRestricted", payload), 0);
    // The zero is added as a char. Inside a literal it would end the text there, and the rest of
    // the expected line would be lost.
    EXPECT_EQ(Lines(),
              std::string("AddItemToGlobalSecurityRestricted,\"main\",(\"GAZP\",\"") + '\0' + "\"),1,\"EQBR\",\r\n");
}

// The removals of whole security lists, each after its list was given an
// entry: one line shape a place.
TEST_F(Families, SecurityListsAreRemovedWhole)
{
    for (const char* list : {"LimitAllowedSecurity", "AssetSecurities", "RestShortSecurities"})
        for (const char* form : {"Classes", "Instruments"})
            for (const char* place : {"MarginTemplate", "ClientSettings"})
            {
                // For the first round this gives
                // RemoveLimitAllowedSecurityByClassesFromMarginTemplate, prepared by
                // SetInstrListForClassToMarginTemplateLimitAllowedSecurityByClasses: the place
                // stands before the list in the one name and at the end in the other.
                const std::string name = std::string("Remove") + list + "By" + form + "From" + place;
                SCOPED_TRACE(name);
                // The place decides two things: the code used, M1 or C1, and which of the two
                // request records is sent.
                const bool template_ = std::string(place) == "MarginTemplate";
                const char* target = template_ ? "M1" : "C1";
                // Loaded anew for each combination, so that the entry to be removed is the one
                // prepared in this round.
                Load("templates-seclists.ini");
                // The argument order follows the form. By classes, the class comes before the
                // security; by instruments, the security comes before the class.
                if (std::string(form) == "Classes")
                    Prepare(std::string("SetInstrListForClassTo") + place + list + "ByClasses",
                            {target, "TQBR", "SBER"});
                else
                    Prepare(std::string("SetClassListForInstrTo") + place + list + "ByInstruments",
                            {target, "SBER", "TQBR"});
                // One record for each place serves the three lists and both forms: the requests
                // differ in carrying templateCode or clientCode, while the list is named by the
                // command.
                TDL_RemoveLimitAllowedSecurityByClassesFromMarginTemplate byTemplate;
                byTemplate.firmCode = "F1";
                byTemplate.templateCode = target;
                TDL_RemoveLimitAllowedSecurityByClassesFromClientSettings byClient;
                byClient.firmCode = "F1";
                byClient.clientCode = target;
                std::vector<unsigned char> payload;
                if (template_)
                    DLRecords::WritePayload(byTemplate, payload);
                else
                    DLRecords::WritePayload(byClient, payload);
                ASSERT_EQ(Run(name, payload), 0);
                EXPECT_EQ(Lines(), name + ", main, " + target + ", , \r\n");
                // The request is written afresh for the second run, as the first had the payload
                // by reference.
                payload.clear();
                if (template_)
                    DLRecords::WritePayload(byTemplate, payload);
                else
                    DLRecords::WritePayload(byClient, payload);
                // A second removal finds nothing and answers 1004. The empty log after it shows
                // that a command which changed nothing leaves no line.
                EXPECT_EQ(Run(name, payload), 1004) << "the list is empty now";
                EXPECT_EQ(Lines(), "");
            }
}

TEST_F(Families, ListsGoOutAndComeBackWhole)
{
    Load("orders-users.ini");
    // The request already carries a number, 7, that the library does not supply. The reply keeps
    // it and adds 5 and 6 behind it, so a caller who wants the stored numbers alone sends an empty
    // list.
    auto users = P(TDL_StringAndArrayOfInt{.firmCode = "F1", .lsInt = {7}});
    ASSERT_EQ(Run("GetListOfUserSettings", users), 0);
    EXPECT_EQ(users, P(TDL_StringAndArrayOfInt{.firmCode = "F1", .lsInt = {7, 5, 6}}))
        << "the numbers asked with stay in front";

    Load("commissions-rates.ini");
    // The same rule for a list of records: X with rate 9 comes from the request, BR and Si from
    // the library.
    auto rates = P(TDL_GetFuturesCommissionFromGlobal{.firmCode = "F1", .lsBaseAssetCommission = {AssetRate("X", 9)}});
    ASSERT_EQ(Run("GetFuturesCommissionFromGlobal", rates), 0);
    EXPECT_EQ(rates, P(TDL_GetFuturesCommissionFromGlobal{
                         .firmCode = "F1",
                         .lsBaseAssetCommission = {AssetRate("X", 9), AssetRate("BR", 2), AssetRate("Si", 1.5)}}));
}

// A code that a field of the function layer cannot hold whole is refused
// before the call, never cut; an empty scale is refused too. Nothing is
// stored, nothing logged.
TEST_F(Families, ListsTheLibraryCannotTakeAreRefused)
{
    Load("commissions-rates.ini");
    // The first rate is good and the second has a code of 14 characters. The list is refused as a
    // whole, so MX must not be stored either.
    auto rates = P(TDL_SetFuturesCommissionToGlobal{
        .firmCode = "F1", .lsBaseAssetCommission = {AssetRate("MX", 1), AssetRate("ABCDEFGHIJKLMN", 2)}});
    // Kept to show that a refused command hands the request back unchanged.
    const auto sent = rates;
    EXPECT_EQ(Run("SetFuturesCommissionToGlobal", rates), 1013);
    EXPECT_EQ(rates, sent);
    auto twelve =
        P(TDL_SetFuturesCommissionToGlobal{.firmCode = "F1", .lsBaseAssetCommission = {AssetRate("ABCDEFGHIJKL", 2)}});
    EXPECT_EQ(Run("SetFuturesCommissionToGlobal", twelve), 0) << "twelve characters fit";
    // One line for two commands: the refused one before it logged nothing.
    EXPECT_EQ(Lines(), "SetFuturesCommissionToGlobal,\"main\",(\"F1\",\"ABCDEFGHIJKL\",\"2.000000\",),,\r\n");
    auto stored = P(TDL_GetFuturesCommissionFromGlobal{.firmCode = "F1"});
    ASSERT_EQ(Run("GetFuturesCommissionFromGlobal", stored), 0);
    // The setter replaces the list. The fixture's own rates, BR and Si, are gone, and neither code
    // of the refused request is there.
    EXPECT_EQ(stored, P(TDL_GetFuturesCommissionFromGlobal{.firmCode = "F1",
                                                           .lsBaseAssetCommission = {AssetRate("ABCDEFGHIJKL", 2)}}));

    Load("commissions-scales.ini");
    // Both commands take the same record; templateName carries the client's code for the one and
    // the template's for the other. The empty scale is refused before it matters whether C1 exists
    // as a template.
    for (const char* command : {"SetCommissionScaleRatesToClientSettings", "SetCommissionScaleRatesToClientTemplate"})
    {
        auto none = P(TDL_SetCommissionScaleRatesToSection{.firmCode = "F1", .templateName = "C1"});
        EXPECT_EQ(Run(command, none), 1003) << command;
    }
    auto none = P(TDL_SetCommissionScaleRatesToGlobal{.firmCode = "F1"});
    EXPECT_EQ(Run("SetCommissionScaleRatesToGlobal", none), 1003);
    // Read after the three refusals: the two steps of the fixture are still there, so an empty
    // scale does not act as a removal.
    auto steps = P(TDL_GetCommissionScaleRatesFromGlobal{.firmCode = "F1"});
    ASSERT_EQ(Run("GetCommissionScaleRatesFromGlobal", steps), 0);
    EXPECT_EQ(steps,
              P(TDL_GetCommissionScaleRatesFromGlobal{.firmCode = "F1", .scaleRate = {Step(0, 0.1), Step(1000, 0.05)}}))
        << "the stored scale kept";

    Load("clients.ini");
    // C2 alone would be acceptable; the 13 characters of the second client refuse the list with
    // 1010, the answer for client codes, where base assets give 1013. The read below shows C2 was
    // not stored.
    auto lags = P(TDL_SetClientMarginSchemeListToGlobal{.firmCode = "F1",
                                                        .lsClientLags = {Lag("C2", 1), Lag("ABCDEFGHIJKLM", 2)}});
    EXPECT_EQ(Run("SetClientMarginSchemeListToGlobal", lags), 1010);
    auto schemes = P(TDL_GetClientMarginSchemeListFromGlobal{.firmCode = "F1"});
    ASSERT_EQ(Run("GetClientMarginSchemeListFromGlobal", schemes), 0);
    EXPECT_EQ(schemes, P(TDL_GetClientMarginSchemeListFromGlobal{.firmCode = "F1",
                                                                 .lsClientLags = {Lag("AB*", 4), Lag("C1", 3)}}));
    EXPECT_EQ(Lines(), "");
}

// Base assets go to the library in 13-byte fields: a longer code is
// refused whole, never cut while the line shows it whole. An empty list
// of pairs clears the list; an empty list of leverages goes as no list.
TEST_F(Families, BaseAssetsAndLeveragesTheLibraryCannotTake)
{
    Load("clients-baseassets.ini");
    // What the fixture holds, in the order the getter returns it; it is compared after each
    // refused request.
    const auto stored = BaseAssetPairs({Pair("RIH5", "RTSI"), Pair("SiH5", "USD000UTSTOM")});
    // One pair is too long in its first code, with 14 characters, the other in its second, with
    // 13, just one over the limit. Both halves are checked.
    for (const TDL_StringsPair& pair : {Pair("ABCDEFGHIJKLMN", "B1"), Pair("A1", "ABCDEFGHIJKLM")})
    {
        // A good pair goes first, so a setter that stored entries one by one until the refusal
        // would be caught by the read below.
        auto payload = BaseAssetPairs({Pair("A1", "B1"), pair});
        const auto sent = payload;
        EXPECT_EQ(Run("SetDerivativesBaseAssetsToGlobal", payload), 1013) << pair.str1 << " " << pair.str2;
        EXPECT_EQ(payload, sent);
        auto read = BaseAssetPairs({});
        ASSERT_EQ(Run("GetDerivativesBaseAssetsFromGlobal", read), 0);
        EXPECT_EQ(read, stored) << "nothing stored";
    }
    EXPECT_EQ(Lines(), "");
    // Both codes at the limit of twelve, and the line below shows them whole.
    auto twelve = BaseAssetPairs({Pair("ABCDEFGHIJKL", "MNOPQRSTUVWX")});
    EXPECT_EQ(Run("SetDerivativesBaseAssetsToGlobal", twelve), 0) << "twelve characters fit";
    auto read = BaseAssetPairs({});
    ASSERT_EQ(Run("GetDerivativesBaseAssetsFromGlobal", read), 0);
    EXPECT_EQ(read, twelve);
    auto none = BaseAssetPairs({});
    // Unlike an empty scale, an empty list of pairs is a valid change: it answers 0, clears the
    // pairs and is logged, with nothing behind the last comma.
    EXPECT_EQ(Run("SetDerivativesBaseAssetsToGlobal", none), 0);
    EXPECT_EQ(Lines(), "SetDerivativesBaseAssetsToGlobal,main,,,\"ABCDEFGHIJKL\"\"MNOPQRSTUVWX\"\r\n"
                       "SetDerivativesBaseAssetsToGlobal,main,,,\r\n");
    // Once the pairs are cleared the getter answers 1004 and leaves the request as it was sent.
    auto cleared = BaseAssetPairs({});
    EXPECT_EQ(Run("GetDerivativesBaseAssetsFromGlobal", cleared), 1004) << "no pair left";
    EXPECT_EQ(cleared, none);

    Load("templates-base.ini");
    // For leverages an empty list means that no value was given, so the setter refuses it with
    // 1003 where the base assets above were cleared.
    auto empty = Leverages("R", {});
    EXPECT_EQ(Run("SetIncludeClientsWithLeverageToRestrictionTemplate", empty), 1003) << "no list is no value";
    EXPECT_EQ(Lines(), "");
    auto leverages = Leverages("R", {});
    // Here an empty result is no error: the getter answers 0, while the getter of base assets
    // answers 1004 when it has none.
    ASSERT_EQ(Run("GetIncludeClientsWithLeverageFromRestrictionTemplate", leverages), 0);
    EXPECT_EQ(leverages, Leverages("R", {})) << "none stored, none in the reply";
}

// The firm of a numbered user setting's instrument travels under
// "strPara1": a request that names it under "strParam1" names no firm.
TEST_F(Families, TheFirmKeyOfTheRowDecides)
{
    Load("orders-users.ini");
    // The number and the codes are filled in, and F1 is the right firm; it just stands under a key
    // where this row does not look for it.
    auto misnamed =
        P(TDL_ThreeStringsAndInt{.strParam1 = "F1", .intParam1 = 5, .strParam2 = "TQBR", .strParam3 = "Y0"});
    const auto sent = misnamed;
    // The answer is 11, the one a caller gets for a firm it does not hold, and the payload and the
    // log stay untouched.
    EXPECT_EQ(Run("AddInstrumentForClassWithSettleCodeToUserSettingsRestSecurities", misnamed), 11);
    EXPECT_EQ(misnamed, sent);
    EXPECT_EQ(Lines(), "");
}

// The getters that compare the firm answer only the firm the caller holds
// for writing; the others read any library the caller opened.
TEST_F(Families, CheckingGettersAnswerOnlyTheHeldFirm)
{
    Load("templates-limitkinds.ini");
    // The second caller opens the same firm but does not hold it for writing; the fixture's own
    // caller still does.
    ASSERT_EQ(Open("F1", 1, kSeat.reader), 0);
    auto kinds = P(TDL_GetGlobalLimitKinds{.firmCode = "F1"});
    const auto asked = kinds;
    EXPECT_EQ(Run("GetGlobalLimitKinds", kinds, kSeat.reader), 11);
    EXPECT_EQ(kinds, asked);
    // The same bytes, sent by the holder, are answered. The refusal before was therefore due to
    // the caller and not to the request.
    EXPECT_EQ(Run("GetGlobalLimitKinds", kinds), 0) << "the holder";

    Load("commissions-scales.ini");
    // Two getters with the same record shape, both comparing the firm.
    for (const char* command : {"GetUseCommissionScaleFromGlobal", "GetCommissionScaleJumpFromGlobal"})
    {
        auto flag = P(TDL_GetUseCommissionScaleFromGlobal{.firmCode = "F1"});
        EXPECT_EQ(Run(command, flag, kSeat.reader), 11) << command;
    }
    auto steps = P(TDL_GetCommissionScaleRatesFromGlobal{.firmCode = "F1"});
    EXPECT_EQ(Run("GetCommissionScaleRatesFromGlobal", steps, kSeat.reader), 11);
    // The jump of a client's settings is read without comparing the firm, although the global jump
    // above is refused. The check belongs to the single row, not to the group of commands.
    auto jump = P(TDL_GetCommissionScaleJumpFromSection{.firmCode = "F1", .templateName = "C1"});
    EXPECT_EQ(Run("GetCommissionScaleJumpFromClientSettings", jump, kSeat.reader), 0) << "no firm check";
}

// A char that would break the line is refused like a text that would.
TEST_F(Families, ALineBreakInACharIsRefused)
{
    Load("empty.ini");
    // Builds a request for one char. The char is captured by value, so the closure does not depend
    // on the loop variable below.
    const auto set = [](char c)
    {
        return Req<TDL_SetAdditionalSubClientDelimiterToGlobal>(
            [c](TDL_SetAdditionalSubClientDelimiterToGlobal& r)
            {
                r.firmCode = "F1";
                r.newValue = c;
            });
    };
    // A good delimiter is stored first, so that the read at the end can tell a refused char from
    // one that was stored.
    auto slash = set('/');
    ASSERT_EQ(Run("SetAdditionalSubClientDelimiterToGlobal", slash), 0);
    // Takes the line of the accepted command out of the log, so that the last check sees the
    // refused ones alone.
    Lines();
    // Both chars are tried on their own, since either of them would split the line of the change
    // log.
    for (char c : {'\n', '\r'})
    {
        auto payload = set(c);
        EXPECT_EQ(Run("SetAdditionalSubClientDelimiterToGlobal", payload), 1003);
    }
    EXPECT_EQ(Lines(), "");
    auto read = P(TDL_GetAdditionalSubClientDelimiterFromGlobal{.firmCode = "F1"});
    ASSERT_EQ(Run("GetAdditionalSubClientDelimiterFromGlobal", read), 0);
    EXPECT_EQ(read, P(TDL_GetAdditionalSubClientDelimiterFromGlobal{.firmCode = "F1", .value = '/'}))
        << "the delimiter kept";
}

TEST_F(Families, RowsOnPreparedLibraries)
{
    for (const PreparedCase& c : PreparedCases())
    {
        // The fixture is part of the trace because a command may have cases on several libraries.
        SCOPED_TRACE(std::string(c.row.command) + " on " + c.fixture);
        Load(c.fixture);
        // An empty name means that the library is ready as loaded.
        if (*c.prepare != '\0')
        {
            Prepare(c.prepare, c.args);
            // Drops whatever the preparation logged, so that the row is compared with its own line
            // alone.
            Lines();
        }
        RunRow(c.row);
    }
}

// A caller who holds no library for writing: the change rule answers 12
// for the commands it knows by name; a renamer reaches its row and meets
// the firm check.
TEST_F(Families, WithoutALibraryHeldForWriting)
{
    Load("templates-base.ini");
    ASSERT_EQ(Open("F1", 1, kSeat.reader), 0);
    // This rename succeeds for the holder in GoldenLinesOfTheGenericAndListRows; here the caller
    // is what differs.
    auto rename = P(TDL_ThreeStrings{.firmCode = "F1", .strParam1 = "A", .strParam2 = "NEW"});
    const auto sent = rename;
    EXPECT_EQ(Run("RenameClientTemplate", rename, kSeat.reader), 11);
    EXPECT_EQ(rename, sent);
    // The same caller gets 12 here instead of 11: this command is stopped by the change rule
    // before its row compares the firm.
    auto add = P(TDL_AddClientTemplate{.firmCode = "F1", .templateCode = "GOLD"});
    EXPECT_EQ(Run("AddClientTemplate", add, kSeat.reader), 12);
    // The payload made for AddClientTemplate is sent again under another command; the change rule
    // goes by the command's name, so it answers 12 here too.
    EXPECT_EQ(Run("AddClientToBaseAssetsTemplate", add, kSeat.reader), 12);
    EXPECT_EQ(Lines(), "");
    // The answer 1015 comes from looking for the template, so the reader did get through to the
    // library. With 11 or 12 it would have been turned away before.
    auto tag = P(TDL_GetBoardTagFromPortfolioRiskConfigTemplate{.firmCode = "F1", .templateName = "NONE"});
    const auto asked = tag;
    EXPECT_EQ(Run("GetBoardTagFromPortfolioRiskConfigTemplate", tag, kSeat.reader), 1015) << "read; no such template";
    EXPECT_EQ(tag, asked);
}
