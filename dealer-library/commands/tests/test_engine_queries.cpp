// The engine queries of a firm's storage: over the case table's fixture
// libraries, the storage's answer to each question is the answer its hub
// gives to the same question (a reference or pointer the very one the hub
// hands out), for questions of every kind the engine asks; and the members
// that reach the hub under another name, the overloads, the members that
// return by value and those that take an argument in another form keep
// their exact types.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "EngineQueryInvoker.h"
#include "FirmManager.h"
#include "StorageHub.h"

namespace
{
using DL::TClientSettingsData;
using DL::TInfoStorage;
using DL::TStorageHub;

// Reads a fixture library whole. HUB_FIXTURES_DIR is a string macro that has to be defined for the
// compilation, and binary mode keeps the line ends as they are in the file.
std::string Library(const std::string& name)
{
    std::ifstream in(std::string(HUB_FIXTURES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened sets the fail bit, so the stream is neither good nor at its end
    // and the check names the file. It is an EXPECT because the ASSERT macros need a function
    // returning void; the caller then goes on with the text it got.
    EXPECT_TRUE(in.good() || in.eof()) << name;
    return text.str();
}

// Answers as text, so that a table row compares and shows them alike.
std::string Text(bool value)
{
    // This overload also draws in other types by conversion, so the pointer and string forms below
    // have overloads of their own.
    return value ? "true" : "false";
}
std::string Text(int value)
{
    return std::to_string(value);
}
std::string Text(unsigned long value)
{
    // Counts are cast to unsigned long in the rows. On a platform where size_t is another type,
    // passing it directly would be ambiguous between the number overloads.
    return std::to_string(value);
}
std::string Text(double value)
{
    std::ostringstream out;
    // The stream's default precision applies, so doubles are compared at six significant digits:
    // 250.5 reads as 250.5, and a difference in the eighth digit does not show.
    out << value;
    return out.str();
}
std::string Text(const char* value)
{
    // A null pointer has no quotes and an empty string reads as '', so the two answers cannot be
    // confused. Building a std::string from null would be undefined, so the test for null comes
    // first.
    return value == nullptr ? "(null)" : "'" + std::string(value) + "'";
}
std::string Text(const std::string& value)
{
    // The quotes make an empty answer, or one with spaces at its ends, visible in a failure
    // message.
    return "'" + value + "'";
}
std::string Text(const void* value)
{
    std::ostringstream out;
    out << value;
    // Prints the address itself, so two answers agree only when they point to the same object.
    // Null is spelled out, as the text a stream gives for a null pointer differs between
    // libraries.
    return value == nullptr ? "(null)" : out.str();
}
// The overloads for single items have to stand above this template. For an int or a const char*
// there is no argument-dependent lookup, so an overload declared later would not be found. The
// limit kinds 0 and 2 give "[0 2 ]", with a space after each item.
template <class Item>
std::string Text(const std::vector<Item>& items)
{
    std::string out = "[";
    for (const Item& item : items)
        out += Text(item) + " ";
    return out + "]";
}
// A set iterates in sorted order, so the text does not depend on the order in which the items were
// added.
std::string Text(const std::set<std::string>& items)
{
    std::string out = "{";
    for (const std::string& item : items)
        out += item + " ";
    return out + "}";
}
// Shows both halves, so a row on GetMainSec or GetMainAsset fails when either one differs.
std::string Text(const std::pair<std::string, std::string>& pair)
{
    return "(" + pair.first + ", " + pair.second + ")";
}

// Builds a client context with the same fixed arguments on both sides, so that a difference in an
// answer comes from the query and not from the context. Only the client and the limit kind vary
// between the rows.
TClientSettingsData ContextOf(TInfoStorage& storage, const char* client, int limitKind = 0)
{
    return storage.GetClientSettingsData(client, -1, std::nullopt, limitKind);
}
// The twin for the hub has the same name and parameters, so one macro body that calls ContextOf(x,
// ...) compiles whether x is the storage or its hub.
TClientSettingsData ContextOf(TStorageHub& hub, const char* client, int limitKind = 0)
{
    return hub.GetClientSettingsData(client, -1, std::nullopt, limitKind);
}

// A fixed day with a chosen time, so the answers about time intervals do not depend on the clock.
// The time restriction row asks at 10:00 and at 20:00.
std::tm At(int hour, int minute)
{
    // The braces zero the remaining fields, seconds included. The weekday and the day of the year
    // stay zero too, since nothing here works them out from the day.
    std::tm time{};
    // These are offsets, not calendar numbers: tm_year counts from 1900 and tm_mon from zero, so
    // month 2 is the third of the year.
    time.tm_year = 125;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_hour = hour;
    time.tm_min = minute;
    return time;
}

// Takes arguments of whatever type and does nothing with them. Naming a variable in the call
// counts as a use, which keeps the compiler from warning about pointers that exist just to have
// their types checked.
template <class... Members>
void Declared(const Members&...)
{
}

// One question in two forms, one for the storage and one for its hub. Both return text, so rows
// about numbers, strings, lists and addresses share one comparison.
struct Row
{
    const char* library;
    // Shown in the trace of a failing row; it does not select the member that is called, which the
    // two bodies do.
    const char* question;
    // The lambdas made by the macros capture nothing, so a row keeps no state between calls and
    // whatever a question needs, such as contexts and output variables, is created inside its
    // body.
    std::function<std::string(TInfoStorage&)> storage;
    // Receives the hub of the very storage that answered before it, which is what lets a row
    // compare addresses.
    std::function<std::string(TStorageHub&)> hub;
};

// One question asked alike of the storage and of its hub: the body names
// the one it asks x.
#define SAME_QUESTION(library, question, ...)                                                                          \
    Row                                                                                                                \
    {                                                                                                                  \
        library, question, [](TInfoStorage& x) { __VA_ARGS__ }, [](TStorageHub& x) { __VA_ARGS__ }                     \
    }
// A question the storage asks its hub in another form.
#define OTHER_FORM(library, question, storageBody, hubBody)                                                            \
    Row                                                                                                                \
    {                                                                                                                  \
        library, question, [](TInfoStorage& x) { storageBody }, [](TStorageHub& x) { hubBody }                         \
    }

// In a macro call, commas outside parentheses split the arguments. SAME_QUESTION gathers the
// pieces again through __VA_ARGS__, so its bodies may hold such commas. OTHER_FORM takes exactly
// two bodies, so theirs must stay inside parentheses: the REPO term row declares its two shorts in
// separate statements, because "short over = 999, within = 999" would be cut in two.
const std::vector<Row>& Rows()
{
    // Built once, on the first call. Where a body prints an address, as for the reference prices,
    // a copy with equal contents would fail. Outputs that start at 999 show whether a query wrote
    // to them, and both sides must agree on that too. Some storage members take a C string where
    // the hub takes a std::string: there the row asks the storage with nullptr and the hub with an
    // empty string, and expects the same answer.
    static const std::vector<Row> rows = {
        // Client context, templates and profiles.
        SAME_QUESTION("engine-queries.ini", "GetTempteClientsSectionName", std::string section;
                      const int32_t code = x.GetTempteClientsSectionName(-1, &section);
                      return Text(code) + " " + Text(section);),
        OTHER_FORM("engine-queries.ini", "GetTemplateClientSectionName", std::string name;
                   const int32_t code = x.GetTemplateClientSectionName(-1, "C2", &name);
                   return Text(code) + " " + Text(name);, std::string name;
                   const int32_t code = x.GetTemplateClientSectionName(-1, "C2", name);
                   return Text(code) + " " + Text(name);),
        SAME_QUESTION("engine-queries.ini", "IsMainMarginClassesSetInTemplate C1",
                      TClientSettingsData c = ContextOf(x, "C1");
                      return Text(x.IsMainMarginClassesSetInTemplate(c));),
        SAME_QUESTION("engine-queries.ini", "GetClientTemplateLeverage",
                      return Text(x.GetClientTemplateLeverage("C1", 1, -1)) + " " +
                             Text(x.GetClientTemplateLeverage("C1", 1, 2.5));),
        SAME_QUESTION("engine-queries.ini", "IsEDPSectionsExists", return Text(x.IsEDPSectionsExists());),
        OTHER_FORM("engine-queries.ini", "IsMainMarginClassesSetInTemplates",
                   return Text(x.IsMainMarginClassesSetInTemplates());
                   , return Text(x.IsAnyMainMarginClassesSetInTemplates());),
        // Limit kinds.
        SAME_QUESTION("templates-limitkinds.ini", "ClientLimitKinds C1", TClientSettingsData c = ContextOf(x, "C1", 2);
                      return Text(x.ClientLimitKinds(c)) + " " + Text(x.ClientAllLimitKinds(c));),
        SAME_QUESTION("templates-limitkinds.ini", "ClassToLimitKind", TClientSettingsData c = ContextOf(x, "C1");
                      return Text(x.ClassToLimitKind(c, "TQOB")) + " " + Text(x.ClassToLimitKind(c, "TQCB"));),
        SAME_QUESTION("templates-limitkinds.ini", "GetChainLimitKindsForOperation",
                      TClientSettingsData c = ContextOf(x, "C1");
                      std::vector<int> chain; x.GetChainLimitKindsForOperation(&chain, "SBER", "TQCB", "", c);
                      return Text(chain);),
        OTHER_FORM("templates-limitkinds.ini", "IsClassWithoutLimitKinds",
                   return Text(x.IsClassWithoutLimitKinds("TQOB")) + " " + Text(x.IsClassWithoutLimitKinds("TQBR")) +
                          " " + Text(x.IsClassWithoutLimitKinds(nullptr));
                   , return Text(x.IsClassWithoutLimitKinds(std::string("TQOB"))) + " " +
                            Text(x.IsClassWithoutLimitKinds(std::string("TQBR"))) + " " +
                            Text(x.IsClassWithoutLimitKinds(std::string()));),
        SAME_QUESTION("engine-queries.ini", "CheckForAllLimitKinds", TClientSettingsData c = ContextOf(x, "C1");
                      TClientSettingsData other = ContextOf(x, "C2");
                      return Text(x.CheckForAllLimitKinds(c)) + " " + Text(x.CheckForAllLimitKinds(other));),
        // Futures client codes: the overloads with and without the firm.
        SAME_QUESTION("clients-codes.ini", "GetClientCodeFromFutTrdAcc",
                      return Text(x.GetClientCodeFromFutTrdAcc("F1", "A2")) + " " +
                             Text(x.GetClientCodeFromFutTrdAcc("B1")) + " " + Text(x.GetClientCodeFromFutTrdAcc("Q"));),
        SAME_QUESTION("clients-codes.ini", "GetFutTrdAccFromClientCode",
                      return Text(x.GetFutTrdAccFromClientCode("F2", "C1")) + " " +
                             Text(x.GetFutTrdAccFromClientCode("C2"));),
        SAME_QUESTION("clients-codes.ini", "GetAllFutTrdAccsFromClientCode", unsigned long length = 0;
                      const std::vector<const char*> accounts = x.GetAllFutTrdAccsFromClientCode("C1", &length);
                      return Text(accounts) + " " + Text(length);),
        SAME_QUESTION("clients-codes.ini", "GetClientCodeAndBaseFirmByFutTrdAcc", char client[13] = {};
                      char firm[13] = {}; const bool found = x.GetClientCodeAndBaseFirmByFutTrdAcc("A1", client, firm);
                      return Text(found) + " " + Text(client) + " " + Text(firm);),
        // Restrictions on securities, orders and partners.
        SAME_QUESTION("restrictions-time.ini", "IsSecurityTimeTrdaccRestrictedForUnitTests",
                      const std::tm inside = At(10, 0);
                      const std::tm outside = At(20, 0);
                      return Text(x.IsSecurityTimeTrdaccRestrictedForUnitTests("CLS1", "SEC1", "", &inside)) + " " +
                             Text(x.IsSecurityTimeTrdaccRestrictedForUnitTests("CLS1", "SEC1", "", &outside));),
        SAME_QUESTION("restrictions-time.ini", "GetTimeFromRestrictSecurity", std::vector<DL::TTimeInterval> times;
                      const int32_t code = x.GetTimeFromRestrictSecurity("CLS1", "SEC1", "", &times);
                      return Text(code) + " " + Text(static_cast<unsigned long>(times.size()));),
        SAME_QUESTION("engine-queries.ini", "IsRstrDerivatives and IsAnySecurityAsseted",
                      TClientSettingsData c = ContextOf(x, "C1");
                      TClientSettingsData other = ContextOf(x, "C2");
                      return Text(x.IsRstrDerivatives(c)) + " " + Text(x.IsAnySecurityAsseted(c)) + " " +
                             Text(x.IsRstrDerivatives(other)) + " " + Text(x.IsAnySecurityAsseted(other));),
        OTHER_FORM("engine-queries.ini", "RstrNMBuy", TClientSettingsData c = ContextOf(x, "C1");
                   return Text(x.RstrNMBuy(c, std::string("TQBR")));, TClientSettingsData c = ContextOf(x, "C1");
                   return Text(x.RstrNMBuy(c, "TQBR"));),
        SAME_QUESTION("clients-complex.ini", "GetInstrumentComplexity",
                      return Text(x.GetInstrumentComplexity("TQBR", "SBER")) + " " +
                             Text(x.GetInstrumentComplexity("EQBR", "GAZP"));),
        OTHER_FORM(
            "restrictions-counterparty.ini", "CheckProhibitedCPAndSettlementCurrencySettings",
            TClientSettingsData c = ContextOf(x, "C9");
            return Text(x.CheckProhibitedCPAndSettlementCurrencySettings(c, "TQBR", "SBER", "USD", "CP1",
                                                                         MDL_SettingsScope(0))) +
                   " " +
                   Text(x.CheckProhibitedCPAndSettlementCurrencySettings(c, "TQBR", "GAZP", "USD", "CP1",
                                                                         MDL_SettingsScope(0))) +
                   " " +
                   Text(x.CheckProhibitedCPAndSettlementCurrencySettings(c, nullptr, "SBER", "USD", "CP1",
                                                                         MDL_SettingsScope(0)));
            , TClientSettingsData c = ContextOf(x, "C9");
            return Text(x.CheckProhibitedCPAndSettlementCurrencySettings(c, "TQBR", "SBER", "USD", "CP1", 0)) + " " +
                   Text(x.CheckProhibitedCPAndSettlementCurrencySettings(c, "TQBR", "GAZP", "USD", "CP1", 0)) + " " +
                   Text(x.CheckProhibitedCPAndSettlementCurrencySettings(c, nullptr, "SBER", "USD", "CP1", 0));),
        OTHER_FORM("restrictions-counterparty.ini", "CheckRestrictREPOWithCPBasedOnTermSettings",
                   TClientSettingsData c = ContextOf(x, "C9");
                   short over = 999; short within = 999;
                   const bool longer = x.CheckRestrictREPOWithCPBasedOnTermSettings(c, "EQRP", "SUR", 31, "SUR", "CP1",
                                                                                    MDL_SettingsScope(0), &over);
                   const bool shorter = x.CheckRestrictREPOWithCPBasedOnTermSettings(c, "EQRP", "SUR", 14, "SUR", "CP2",
                                                                                     MDL_SettingsScope(0), &within);
                   return Text(longer) + " " + Text(static_cast<int>(over)) + " " + Text(shorter) + " " +
                          Text(static_cast<int>(within));
                   , TClientSettingsData c = ContextOf(x, "C9"); short over = 999; short within = 999;
                   const bool longer =
                       x.CheckRestrictREPOWithCPBasedOnTermSettings(c, "EQRP", "SUR", 31, "SUR", "CP1", 0, &over);
                   const bool shorter =
                       x.CheckRestrictREPOWithCPBasedOnTermSettings(c, "EQRP", "SUR", 14, "SUR", "CP2", 0, &within);
                   return Text(longer) + " " + Text(static_cast<int>(over)) + " " + Text(shorter) + " " +
                          Text(static_cast<int>(within));),
        SAME_QUESTION(
            "engine-forwarders.ini", "GetReferencePriceGlobal", const auto* prices = x.GetReferencePriceGlobal();
            return Text(static_cast<const void*>(prices)) + " " + Text(static_cast<unsigned long>(prices->size())) +
                   " " + Text(prices->at("SBER").first) + " " + Text(prices->at("SBER").second);),
        // Margin calculation.
        SAME_QUESTION("engine-queries.ini", "GetEffectiveMDPlusMinMarginCalcRate",
                      TClientSettingsData c = ContextOf(x, "C1");
                      TClientSettingsData other = ContextOf(x, "C2");
                      return Text(x.GetEffectiveMDPlusMinMarginCalcRate(c, 1)) + " " +
                             Text(x.GetEffectiveMDPlusMinMarginCalcRate(c, 2)) + " " +
                             Text(x.GetEffectiveMDPlusMinMarginCalcRate(other, 0));),
        SAME_QUESTION("engine-queries.ini", "MD+ flags and netting type", TClientSettingsData c = ContextOf(x, "C1");
                      TClientSettingsData other = ContextOf(x, "C2");
                      return Text(x.IsMDPlusDiffCurrAssetsInSets(c)) + " " +
                             Text(x.IsMDPlusDiffCurrAssetsInSets(other)) + " " +
                             Text(static_cast<int>(x.GetMDPlusDefaultNettingType(other)));),
        SAME_QUESTION("engine-queries.ini", "MainMarginClasses", TClientSettingsData c = ContextOf(x, "C1");
                      TClientSettingsData other = ContextOf(x, "C2"); unsigned long count = 0;
                      unsigned long otherCount = 0; const std::string& own = x.MainMarginClasses(c, count);
                      const std::string& firm = x.MainMarginClasses(other, otherCount);
                      return Text(own) + " " + Text(count) + " " + Text(firm) + " " + Text(otherCount) + " " +
                             Text(static_cast<const void*>(&firm));),
        SAME_QUESTION(
            "engine-queries.ini", "GetMainWithAddMainMarginClasses", TClientSettingsData other = ContextOf(x, "C2");
            unsigned long count = 0; return Text(x.GetMainWithAddMainMarginClasses(other, count)) + " " + Text(count);),
        SAME_QUESTION(
            "engine-queries.ini", "GetUseOnlyMoneyLimitForOldMargin", TClientSettingsData c = ContextOf(x, "C1");
            return Text(x.GetUseOnlyMoneyLimitForOldMargin()) + " " + Text(x.GetUseOnlyMoneyLimitForOldMargin(c));),
        SAME_QUESTION("templates-discounts.ini", "GetEffectiveFuturesDiscountFromCollateralAmount",
                      TClientSettingsData c = ContextOf(x, "C1");
                      return Text(x.GetEffectiveFuturesDiscountFromCollateralAmount(c));),
        // Discounts.
        SAME_QUESTION("templates-discounts.ini", "GetDiscountTrdAcc and GetAllSecsWithDiscs",
                      return Text(x.GetDiscountTrdAcc()) + " " + Text(x.GetAllSecsWithDiscs()) + " " +
                             Text(static_cast<const void*>(&x.GetAllSecsWithDiscs()));),
        SAME_QUESTION("templates-discounts.ini", "IsBoardInRepoLengthDiscountClasses",
                      return Text(x.IsBoardInRepoLengthDiscountClasses("GCNM")) + " " +
                             Text(x.IsBoardInRepoLengthDiscountClasses("TQBR"));),
        // Commissions and tariffs.
        SAME_QUESTION("commissions-rates.ini", "BrokerCommissionVAT and GetCommissionCurrency",
                      return Text(x.BrokerCommissionVAT()) + " " + Text(x.GetCommissionCurrency("TQBR"));),
        OTHER_FORM("commissions-rates.ini", "UserIDCommRates", const auto rates = x.UserIDCommRates(7);
                   return Text(rates.commission) + " " + Text(rates.tradeCommission);
                   , const auto rates = x.GetUserIDCommRates(7);
                   return Text(rates.commission) + " " + Text(rates.tradeCommission);),
        OTHER_FORM("commissions-rates.ini", "IsClassWithTSCommConvertedInSUR",
                   return Text(x.IsClassWithTSCommConvertedInSUR(std::string("SPBFUT"))) + " " +
                          Text(x.IsClassInCurrBoardsCommission(std::string("CETS"), std::string("USD000UTSTOM")));
                   , return Text(x.IsClassWithTSCommConvertedInSUR("SPBFUT")) + " " +
                            Text(x.IsClassInCurrBoardsCommission("CETS", "USD000UTSTOM"));),
        SAME_QUESTION("clients-complex.ini", "GetGroupOfInstrumentsAndClasses and GetListOfInstrumentsAndClasses",
                      return Text(x.GetGroupOfInstrumentsAndClasses("TQBR", "SBER")) + " " +
                             Text(x.GetListOfInstrumentsAndClasses("EQBR", "GAZP"));),
        // Currencies.
        OTHER_FORM("clients-currency.ini", "IsInstrumentWithoutCurrencyRisk",
                   TClientSettingsData c = ContextOf(x, "C1");
                   return Text(x.IsInstrumentWithoutCurrencyRisk(std::string("EQBR"), std::string("FXUS"), c)) + " " +
                          Text(x.IsInstrumentWithoutCurrencyRisk(std::string("TQBR"), std::string("SBER"), c));
                   , TClientSettingsData c = ContextOf(x, "C1");
                   return Text(x.IsInstrumentWithoutCurrencyRisk("EQBR", "FXUS", c)) + " " +
                          Text(x.IsInstrumentWithoutCurrencyRisk("TQBR", "SBER", c));),
        SAME_QUESTION("clients-currency.ini", "ReplaceRubRurToMainRubles and IsEqualCurrencies",
                      return Text(x.ReplaceRubRurToMainRubles("RUR")) + " " +
                             Text(x.IsEqualCurrencies("RUB", "RUR", true)) + " " +
                             Text(x.IsEqualCurrencies("RUB", "RUR", false));),
        // Portfolio risk configuration, base assets and spot.
        SAME_QUESTION("clients-baseassets.ini", "GetMainSec and GetMainAsset",
                      return Text(x.GetMainSec("BA1", "")) + " " + Text(x.GetMainAsset("BA1", ""));),
        SAME_QUESTION("clients-baseassets.ini", "GetEffectiveDerivativesBaseAssets",
                      return Text(x.GetEffectiveDerivativesBaseAssets("SiH5")) + " " +
                             Text(static_cast<unsigned long>(x.PortfolioSpreadOrder().size()));),
        // Clients, users and sub-brokers.
        SAME_QUESTION("general.ini", "ClientCval and CreditLag",
                      return Text(static_cast<int>(x.ClientCval())) + " " + Text(static_cast<int>(x.CreditLag("C1")));),
        SAME_QUESTION("engine-forwarders.ini", "GetFloodControlByInstrumentGlobal and GetFloodControlByInstrumentUId",
                      const DL::TQtyToClassListAndSecListAndInterval* firm = x.GetFloodControlByInstrumentGlobal();
                      const int user = 7; const int stranger = 8;
                      const DL::TQtyToClassListAndSecListAndInterval* own = x.GetFloodControlByInstrumentUId(user);
                      return Text(static_cast<const void*>(firm)) + " " + Text(static_cast<int>(firm->qtyForAll)) +
                             " " + Text(static_cast<int>(firm->qtyByClass.at("TQBR"))) + " " +
                             Text(static_cast<const void*>(own)) + " " +
                             Text(static_cast<int>(own->qtyByClass.at("TQBR"))) + " " +
                             Text(static_cast<const void*>(x.GetFloodControlByInstrumentUId(stranger)));),
        // Boards, classes, trade accounts and tags.
        SAME_QUESTION(
            "engine-forwarders.ini", "GetMoneyTags", TClientSettingsData c = ContextOf(x, "C1");
            TClientSettingsData kind = ContextOf(x, "C1", 1);
            return Text(x.GetMoneyTags(c, "TQBR", "GAZP", 0)) + " " + Text(x.GetMoneyTags(c, "TQBR", "SBER", 0)) + " " +
                   Text(x.GetMoneyTags(c, "tqbr", "LKOH", 0)) + " " + Text(x.GetMoneyTags(kind, "SPBX", "LKOH", 1)) +
                   " " + Text(x.GetMoneyTags(c, "SMAL", "LKOH", 0)) + " " +
                   Text(x.GetMoneyTags(c, nullptr, "SBER", 0));),
        SAME_QUESTION("orders-market.ini", "IsClassWithPriceExportForMarketOrders",
                      return Text(x.IsClassWithPriceExportForMarketOrders("EQBR")) + " " +
                             Text(x.IsClassWithPriceExportForMarketOrders("SPBX"));),
        OTHER_FORM("orders-market.ini", "IsIgnoreCalendarForSettleCode",
                   return Text(x.IsIgnoreCalendarForSettleCode("Y0")) + " " +
                          Text(x.IsIgnoreCalendarForSettleCode(nullptr));
                   , return Text(x.IsIgnoreCalendarForSettleCode(std::string("Y0"))) + " " +
                            Text(x.IsIgnoreCalendarForSettleCode(std::string()));),
        SAME_QUESTION("engine-queries.ini", "GetBoardTag", TClientSettingsData c = ContextOf(x, "C1");
                      return Text(static_cast<const void*>(x.GetBoardTag(&c))) + " " +
                             Text(static_cast<const void*>(x.GetBoardTag(nullptr)));),
        SAME_QUESTION("orders-market.ini", "GetTranoutTag and IsZadolgBoardMatched",
                      return Text(static_cast<const void*>(x.GetTranoutTag())) + " " +
                             Text(x.IsZadolgBoardMatched("TQBR", " TQBR,SMAL ")) + " " +
                             Text(x.IsZadolgBoardMatched("SMAL", "TQBR, SMAL"));),
        // Simple parameters of the global sections.
        SAME_QUESTION("orders-market.ini", "ClientMarketOrderPercentByClasses",
                      return Text(x.ClientMarketOrderPercentByClasses("TQBR")) + " " +
                             Text(x.ClientMarketOrderPercent()) + " " + Text(x.CheckMaxCredit()) + " " +
                             Text(x.LimitsInLots());),
    };
    // Handing out a reference is sound because the static vector lives until the program ends.
    return rows;
}

// Runs the table. The failures are non-fatal, so one differing row does not keep the rows after it
// from being asked.
TEST(EngineQueries, TheStorageAnswersAsItsHub)
{
    for (const Row& row : Rows())
    {
        // Adds the fixture and the question to the message of a failure inside this pass of the
        // loop, as the assertion itself shows just the two texts.
        SCOPED_TRACE(std::string(row.library) + ": " + row.question);
        // A fresh storage for each row, so nothing that one question resolves or caches can affect
        // the next.
        TInfoStorage storage(Library(row.library), true);
        // Kept in a variable so that the storage is asked first. Two calls inside one EXPECT_EQ
        // would be arguments of a function, which may be evaluated in either order.
        const std::string asked = row.storage(storage);
        // The hub comes from the same storage object. A second storage built from the same text
        // would hold its records at other addresses, and the rows that print pointers would fail.
        EXPECT_EQ(asked, row.hub(storage.Hub()));
    }
}

// The answers that show the rows above compare something: a storage built
// from another library answers otherwise.
TEST(EngineQueries, AnswersDependOnTheLibrary)
{
    TInfoStorage storage(Library("engine-queries.ini"), true);
    // The counterpart for the checks below: the same questions asked of this storage must give a
    // different answer, or none.
    TInfoStorage empty(Library("empty.ini"), true);
    TClientSettingsData c = ContextOf(storage, "C1");
    // Each context goes back to the storage that made it. A query resolves slots in the context,
    // so the contexts are not shared between storages.
    TClientSettingsData e = ContextOf(empty, "C1");
    // The exact value is checked first, so that the inequality on the next line cannot be met by a
    // wrong answer that merely differs.
    EXPECT_DOUBLE_EQ(storage.GetEffectiveMDPlusMinMarginCalcRate(c, 1), 0.2);
    EXPECT_NE(storage.GetEffectiveMDPlusMinMarginCalcRate(c, 1), empty.GetEffectiveMDPlusMinMarginCalcRate(e, 1));
    EXPECT_TRUE(storage.IsEDPSectionsExists());
    EXPECT_FALSE(empty.IsEDPSectionsExists());

    TInfoStorage forwarders(Library("engine-forwarders.ini"), true);
    TClientSettingsData f = ContextOf(forwarders, "C1");
    // STREQ compares the characters. For the library without a tag the answer is a null pointer,
    // not an empty string, so the next line compares the pointer itself.
    EXPECT_STREQ(forwarders.GetMoneyTags(f, "TQBR", "GAZP", 0), "OSEC");
    EXPECT_EQ(empty.GetMoneyTags(e, "TQBR", "GAZP", 0), nullptr);
    EXPECT_EQ(forwarders.GetFloodControlByInstrumentGlobal()->qtyForAll, 100);
    // The firm-wide record exists even when the library sets nothing: the pointer can be followed
    // and the map behind it is empty. The record of a single user behaves otherwise and is null,
    // as the check for user 7 on the same library shows.
    EXPECT_TRUE(empty.GetFloodControlByInstrumentGlobal()->qtyByClass.empty());
    EXPECT_EQ(forwarders.GetFloodControlByInstrumentUId(7)->qtyByClass.at("TQBR"), 20);
    EXPECT_EQ(empty.GetFloodControlByInstrumentUId(7), nullptr);
    // The map is reached through a pointer and at() throws for a missing key, so a fixture without
    // SBER fails the test and does not quietly compare a zero.
    EXPECT_DOUBLE_EQ(forwarders.GetReferencePriceGlobal()->at("SBER").first, 250.5);
    // As with the firm-wide flood control, a library without reference prices gives an empty map
    // and not a null pointer.
    EXPECT_TRUE(empty.GetReferencePriceGlobal()->empty());

    TInfoStorage partners(Library("restrictions-counterparty.ini"), true);
    TClientSettingsData p = ContextOf(partners, "C9");
    // The question is asked three ways: with a security the library prohibits, with another
    // security and nothing else changed, and with the first security on the empty library. The yes
    // therefore depends both on the security and on the library.
    EXPECT_TRUE(
        partners.CheckProhibitedCPAndSettlementCurrencySettings(p, "TQBR", "SBER", "USD", "CP1", MDL_SettingsScope(0)));
    EXPECT_FALSE(
        partners.CheckProhibitedCPAndSettlementCurrencySettings(p, "TQBR", "GAZP", "USD", "CP1", MDL_SettingsScope(0)));
    EXPECT_FALSE(
        empty.CheckProhibitedCPAndSettlementCurrencySettings(e, "TQBR", "SBER", "USD", "CP1", MDL_SettingsScope(0)));
    // Starts at zero so that the 30 checked below must have been written by the query.
    short maxTerm = 0;
    // The asked term of 31 is over the library's limit of 30, so the answer is true and the limit
    // comes back through the last argument.
    EXPECT_TRUE(partners.CheckRestrictREPOWithCPBasedOnTermSettings(p, "EQRP", "SUR", 31, "SUR", "CP1",
                                                                    MDL_SettingsScope(0), &maxTerm));
    EXPECT_EQ(maxTerm, 30);
    // The same question without the setting is answered with false; the output is passed because
    // the signature has it, and its value is not looked at afterwards.
    EXPECT_FALSE(empty.CheckRestrictREPOWithCPBasedOnTermSettings(e, "EQRP", "SUR", 31, "SUR", "CP1",
                                                                  MDL_SettingsScope(0), &maxTerm));
}

// A query leaves the client context as the hub leaves it: the slots it
// resolved are those the hub resolves for the same question.
TEST(EngineQueries, TheContextIsLeftAsTheHubLeavesIt)
{
    TInfoStorage storage(Library("engine-queries.ini"), true);
    // Two separate contexts, alike in client and limit kind, one made through each path. With a
    // single shared context the second query would find the slots already filled, and the
    // comparison would prove nothing.
    TClientSettingsData viaStorage = ContextOf(storage, "C1", 1);
    TClientSettingsData viaHub = ContextOf(storage.Hub(), "C1", 1);
    // The answers are dropped on purpose: this test looks at what the call leaves behind in the
    // context, and the row table compares the answers.
    storage.IsRstrDerivatives(viaStorage);
    storage.Hub().IsRstrDerivatives(viaHub);
    // Both contexts belong to the same storage, so slots resolved alike hold equal values,
    // pointers included.
    EXPECT_EQ(viaStorage.marginRestrictions, viaHub.marginRestrictions);
    EXPECT_EQ(viaStorage.marginBody, viaHub.marginBody);
    // Without this line the test would also pass if neither path had resolved anything and both
    // slots had stayed null.
    EXPECT_NE(viaStorage.marginBody, nullptr);
}

// An output the hub takes by reference, handed in as a null pointer, is
// refused before the hub is asked.
TEST(EngineQueries, ANullSectionNameOutputIsRefused)
{
    TInfoStorage storage(Library("engine-queries.ini"), true);
    // The storage takes the output as a pointer while the hub takes it as a reference, and a null
    // pointer cannot be turned into a reference. The storage therefore has to answer with an error
    // code itself.
    EXPECT_EQ(storage.GetTemplateClientSectionName(-1, "C2", nullptr), MDL_INVALID_ARGUMENT);
    // The member without a client argument keeps the same rule for its output.
    EXPECT_EQ(storage.GetTempteClientsSectionName(-1, nullptr), MDL_INVALID_ARGUMENT);
}

// Each pointer below spells out a complete signature. A pointer to member does not convert to one
// with other parameters, another return type or another constness, so a changed declaration stops
// the build instead of failing at run time. Where a name is overloaded, the spelled type is also
// what picks the overload.
TEST(EngineQueries, IrregularMembersKeepTheirExactTypes)
{
    // Reaching a hub member of another name.
    TStorageHub::TUserCommRates (TInfoStorage::*const userRates)(int) = &TInfoStorage::UserIDCommRates;
    // The hub's member for this question is called IsAnyMainMarginClassesSetInTemplates, as its
    // row in the table shows.
    bool (TInfoStorage::*const mainMarginInTemplates)() = &TInfoStorage::IsMainMarginClassesSetInTemplates;
    // Overloads.
    const char* (TInfoStorage::*const clientOfFirm)(const char*, const char*) =
        &TInfoStorage::GetClientCodeFromFutTrdAcc;
    // The form without a firm takes the account alone. It shares its name with the form above, so
    // &TInfoStorage::GetClientCodeFromFutTrdAcc has no single meaning until the type on the left
    // chooses.
    const char* (TInfoStorage::*const clientOfAccount)(const char*) = &TInfoStorage::GetClientCodeFromFutTrdAcc;
    const char* (TInfoStorage::*const accountOfFirm)(const char*, const char*) =
        &TInfoStorage::GetFutTrdAccFromClientCode;
    // Goes the other way, from a client to an account, and has the same two forms.
    const char* (TInfoStorage::*const accountOfClient)(const char*) = &TInfoStorage::GetFutTrdAccFromClientCode;
    // The two overloads differ in more than length: this one takes just the context, while the
    // longer one has an int before it and a C string after it.
    DL::TMaxOrderValue (TInfoStorage::*const maxValue)(TClientSettingsData&) = &TInfoStorage::GetMaxOrderValue;
    DL::TMaxOrderValue (TInfoStorage::*const maxValueOfClass)(int, TClientSettingsData&, const char*) =
        &TInfoStorage::GetMaxOrderValue;
    bool (TInfoStorage::*const oldMarginGlobal)() = &TInfoStorage::GetUseOnlyMoneyLimitForOldMargin;
    // The overload with a context answers for a client, the one without for the firm as a whole.
    // The row table asks both in one question.
    bool (TInfoStorage::*const oldMarginOfClient)(TClientSettingsData&) =
        &TInfoStorage::GetUseOnlyMoneyLimitForOldMargin;
    // By value.
    TClientSettingsData (TInfoStorage::*const context)(
        const char*, double, const std::optional<DL::TClientTemplateIds>&, int) = &TInfoStorage::GetClientSettingsData;
    // The vector is the caller's own copy, but its elements are plain pointers to characters and
    // own no text. The second parameter also reports a length, which the row prints beside the
    // list.
    std::vector<const char*> (TInfoStorage::*const accounts)(const char*, unsigned long*) =
        &TInfoStorage::GetAllFutTrdAccsFromClientCode;
    std::pair<std::string, std::string> (TInfoStorage::*const mainSec)(const char*, const char*) =
        &TInfoStorage::GetMainSec;
    std::pair<std::string, std::string> (TInfoStorage::*const mainAsset)(const char*, const char*) =
        &TInfoStorage::GetMainAsset;
    // The lists come back by value, so a caller may keep or change one without touching what the
    // storage holds.
    std::vector<int32_t> (TInfoStorage::*const limitKinds)(TClientSettingsData&) = &TInfoStorage::ClientLimitKinds;
    std::vector<int32_t> (TInfoStorage::*const allLimitKinds)(TClientSettingsData&) =
        &TInfoStorage::ClientAllLimitKinds;
    // The context is the last parameter here and a non-const reference, since a query may fill it
    // in; a temporary context cannot be passed.
    DL::TEffectiveDiscounts (TInfoStorage::*const discounts)(const char*, const char*, const char*, int, bool,
                                                             TClientSettingsData&) =
        &TInfoStorage::GetActualEffectiveDiscountsSettings;
    DL::TThreeRatesWithSide (TInfoStorage::*const individualRate)(const char*) = &TInfoStorage::GetIndividualCommRate;
    std::string (TInfoStorage::*const groupOfInstrument)(const char*, const char*) =
        &TInfoStorage::GetGroupOfInstrumentsAndClasses;
    // The overload with a client's commission settings is checked for its type here, as the row
    // table asks only the form with two arguments.
    std::string (TInfoStorage::*const groupForCommission)(const char*, const char*, const DL::TClientCommSettings&) =
        &TInfoStorage::GetGroupOfInstrumentsAndClasses;
    std::string (TInfoStorage::*const groupsList)(const char*, const char*) =
        &TInfoStorage::GetListOfInstrumentsAndClasses;
    // Arguments in another form than the hub's.
    int32_t (TInfoStorage::*const sectionName)(double, const char*, std::string*) =
        &TInfoStorage::GetTemplateClientSectionName;
    // Takes a std::string where the row hands the hub a literal. The next member goes the other
    // way and takes a C string, which is what allows its row to pass nullptr.
    bool (TInfoStorage::*const nmBuy)(TClientSettingsData&, const std::string&) = &TInfoStorage::RstrNMBuy;
    bool (TInfoStorage::*const withoutLimitKinds)(const char*) = &TInfoStorage::IsClassWithoutLimitKinds;
    bool (TInfoStorage::*const qualified)(const char*, TClientSettingsData&) = &TInfoStorage::IsQualClient;
    // Both arguments are const std::string references, while the row asks the hub the same
    // question with literals.
    bool (TInfoStorage::*const currBoards)(const std::string&, const std::string&) =
        &TInfoStorage::IsClassInCurrBoardsCommission;
    bool (TInfoStorage::*const withoutCurrencyRisk)(const std::string&, const std::string&, TClientSettingsData&) =
        &TInfoStorage::IsInstrumentWithoutCurrencyRisk;
    // The reference prices as the hub holds them, by security: price and kind.
    const std::map<std::string, std::pair<double, std::string>>* (TInfoStorage::*const referencePrices)() =
        &TInfoStorage::GetReferencePriceGlobal;
    // A user number by reference, as the hub takes it.
    const DL::TQtyToClassListAndSecListAndInterval* (TInfoStorage::*const userFloodControl)(const int&) =
        &TInfoStorage::GetFloodControlByInstrumentUId;
    // The scope as the function layer's type, which the hub takes as a number.
    bool (TInfoStorage::*const prohibitedPartner)(TClientSettingsData&, const char*, const char*, const char*,
                                                  const char*, MDL_SettingsScope) =
        &TInfoStorage::CheckProhibitedCPAndSettlementCurrencySettings;
    // The asked term and the term written back are both short, so a caller needs a real short for
    // the output: the address of an int would not compile.
    bool (TInfoStorage::*const repoTerm)(TClientSettingsData&, const char*, const char*, short, const char*,
                                         const char*, MDL_SettingsScope, short*) =
        &TInfoStorage::CheckRestrictREPOWithCPBasedOnTermSettings;
    // Narrow arguments reach the hub at their own width.
    int32_t (TInfoStorage::*const setChar)(char, DL::EIniSectCodeNum, unsigned int) =
        &TInfoStorage::SetCharParamToGlobalSection;
    // The second parameter is a non-const string reference and so needs a named string from the
    // caller.
    double (TInfoStorage::*const maxVolume)(const std::set<DL::TVolumeBasedCommission>&, std::string&, double,
                                            DL::ESide, short) = &TInfoStorage::CalcMaxVolumeBasedCommission;

    TInfoStorage storage(Library("clients-codes.ini"), true);
    // The parentheses around storage.*clientOfAccount are needed, because a call binds more
    // tightly than the .* operator. Text turns both answers into strings first, so the characters
    // are compared and a null answer would be shown as such.
    EXPECT_EQ(Text((storage.*clientOfAccount)("B1")), Text(storage.Hub().GetClientCodeFromFutTrdAcc("B1")));
    // The two pointers called here are left out of the Declared call below, as calling them
    // already counts as a use. A pointer added to this test has to be used in one of these two
    // ways.
    EXPECT_EQ(Text((storage.*accountOfClient)("C2")), Text(storage.Hub().GetFutTrdAccFromClientCode("C2")));
    // The types above are the check; the compiler refuses any other.
    Declared(userRates, mainMarginInTemplates, clientOfFirm, accountOfFirm, maxValue, maxValueOfClass, oldMarginGlobal,
             oldMarginOfClient, context, accounts, mainSec, mainAsset, limitKinds, allLimitKinds, discounts,
             individualRate, groupOfInstrument, groupForCommission, groupsList, sectionName, nmBuy, withoutLimitKinds,
             qualified, currBoards, withoutCurrencyRisk, referencePrices, userFloodControl, prohibitedPartner, repoTerm,
             setChar, maxVolume);
}

// A setter that changes a firm-wide setting the engine reads from records
// parsed once (the margin records, the typed model's general values) has
// the engine answer the changed setting at once, as the library stored
// and read again would.
struct SetterEngineRow
{
    // The fixture fixes the starting value; the same setter may appear with two libraries, so that
    // it is seen to change the setting in both directions.
    const char* library;
    const char* setter;
    // Arguments travel as text, one string for each, in the form InvokeHubCall takes. A list of
    // limit kinds is a single argument: {"0,2"} holds one string, not two.
    std::vector<std::string> setterArgs;
    const char* query;
    // The engine query has its own arguments, usually a client first, and they stay the same for
    // the asking before and after the setter.
    std::vector<std::string> queryArgs;
    // Must differ from the answer after the setter, otherwise the row would pass with a setter
    // that does nothing.
    const char* before;
    // The spelling is the invoker's and not that of the Text functions above: a yes is 1, and a
    // list has commas and no trailing space, as in [0,2].
    const char* after;
};

// SetUsePGOToGlobal is tried from 1 to 0 and from 0 to 1. The limit kinds are set where there were
// none, [] to [0,2], and cleared where there were three, [10,2,1] to []; the argument that clears
// them is a pair of quote characters.
const SetterEngineRow kSetterEngineRows[] = {
    {"clients-risk.ini", "SetUsePGOToGlobal", {"0"}, "DoUsePGO", {"C1", "C1"}, "1", "0"},
    {"empty.ini", "SetUsePGOToGlobal", {"1"}, "DoUsePGO", {"C1", "C1"}, "0", "1"},
    {"empty.ini", "SetGlobalLimitKinds", {"0,2"}, "ClientLimitKinds", {"C1"}, "[]", "[0,2]"},
    {"templates-limitkinds.ini", "SetGlobalLimitKinds", {"\"\""}, "ClientLimitKinds", {"SBER"}, "[10,2,1]", "[]"},
    {"empty.ini",
     "SetMDPlusMinMarginCalcRateToGlobal",
     {"1"},
     "GetEffectiveMDPlusMinMarginCalcRate",
     {"C1", "1"},
     "0.5",
     "1"},
    {"empty.ini", "SetRestrictDerivativesToGlobal", {"0"}, "IsRstrDerivatives", {"C1"}, "1", "0"},
    {"templates-margin.ini",
     "SetRestrictWithdrawalOfCashToGlobal",
     {"0"},
     "RestrictTransferOperations",
     {"C1", "TQBR"},
     "1",
     "0"},
    {"templates-margin.ini", "SetUseCorrelationBetweenSecuritiesToGlobal", {"0"}, "UseCorrelation", {"SI"}, "1", "0"},
};

TEST(EngineQueries, ASetterOfAFirmWideSettingIsAnsweredByTheEngineAtOnce)
{
    // The rows share one firm code, so each row has to load its own library under it and finish
    // with the firm before the next row begins.
    const char firm[] = "SETTER";
    for (const SetterEngineRow& row : kSetterEngineRows)
    {
        SCOPED_TRACE(std::string(row.library) + " " + row.setter + " -> " + row.query);
        // This test goes through the function layer's loaded firms and not through a storage of
        // its own, so the setter and the engine query find the library by the firm code. A failed
        // load ends the test, since no answer after it would mean anything.
        ASSERT_EQ(MDL_LoadSettingsForFirmFromText(firm, Library(row.library)), MDL_OK);
        std::string answer;
        // The return value tells whether the query could be invoked, and the answer itself arrives
        // through the last argument. The first has to hold before the second is worth comparing.
        ASSERT_TRUE(DL::InvokeEngineQuery(row.query, firm, row.queryArgs, answer));
        // Proves the starting point, and has the engine answer once before the change. An answer
        // kept from this asking and not renewed would then show up in the second comparison.
        EXPECT_EQ(answer, row.before);
        // Starts at a value that is not MDL_OK, so a call that left the code untouched would not
        // pass for a success.
        int32_t code = -1;
        std::string out;
        // Two results are kept apart: the return value says that the setter was invoked, and the
        // code says what the setter itself answered.
        ASSERT_TRUE(DL::InvokeHubCall(row.setter, firm, row.setterArgs, code, out));
        EXPECT_EQ(code, MDL_OK);
        // Asked straight after the setter, with no saving or loading between them, so the new
        // value has to come from the firm as it stands in memory.
        ASSERT_TRUE(DL::InvokeEngineQuery(row.query, firm, row.queryArgs, answer));
        EXPECT_EQ(answer, row.after);
        // Releases the firm so that the next row starts from its own library; the code is checked,
        // as a firm left loaded would carry over into that row.
        EXPECT_EQ(MDL_FinishWorkWithFirm(firm), MDL_OK);
    }
}

// A firm-wide setting changed after settings the hub keeps in the engine's
// global record alone (the board tags it writes from its own storage)
// leaves those as the earlier edit made them.
TEST(EngineQueries, AFirmWideSettingChangedLaterKeepsTheEditsBeforeIt)
{
    const char firm[] = "SETTER";
    // The order of steps is the point of this test: load, edit the tags, read them, change an
    // unrelated setting, and read them again.
    ASSERT_EQ(MDL_LoadSettingsForFirmFromText(firm, Library("templates-kindlists.ini")), MDL_OK);
    int32_t code = -1;
    std::string out;
    // The edit whose survival is tested: a tag, t3, with a list of classes that holds a pattern,
    // SM*, and names EQBR twice.
    ASSERT_TRUE(DL::InvokeHubCall("SetTagForTradingModeToGlobal", firm, {"t3:EQBR,SM*,EQBR"}, code, out));
    ASSERT_EQ(code, MDL_OK);
    std::string tags;
    ASSERT_TRUE(DL::InvokeEngineQuery("GetBoardTag", firm, {"C9"}, tags));
    // Shows that the edit reached the engine. Without this check the final comparison would also
    // hold if the tags had never changed. A search is enough here, as the exact text is compared
    // further down.
    EXPECT_NE(tags.find("t3"), std::string::npos) << tags;
    // Changes a setting that has nothing to do with board tags. If applying it rebuilt the
    // engine's global record from the library's text alone, the tag edit would be lost at this
    // step.
    ASSERT_TRUE(DL::InvokeHubCall("SetUsePGOToGlobal", firm, {"1"}, code, out));
    ASSERT_EQ(code, MDL_OK);
    // A second string, so the first answer stays available for the comparison.
    std::string after;
    ASSERT_TRUE(DL::InvokeEngineQuery("GetBoardTag", firm, {"C9"}, after));
    // The whole answer is compared and not just the presence of t3, so a tag that survived with a
    // different class list would fail as well.
    EXPECT_EQ(after, tags);
    EXPECT_EQ(MDL_FinishWorkWithFirm(firm), MDL_OK);
}
} // namespace
