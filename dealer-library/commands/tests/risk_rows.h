// The requests, records and libraries of the risk, restriction and
// commission rows: shared by test_risk_commands.cpp and the units that build
// the parts of its row table (risk_rows<part>.cpp).
#pragma once

#include "CommandFirms.h"
#include "ExecDealerAPI.h"
#include "FirmManager.h"
#include "PayloadDump.h"
#include "handlers/ChangeLine.h"

#include "ModuleInterface.h"

#include <platform_test/PlatformTest.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace
{
using namespace command_tests;

// Everything in the unnamed namespace is private to the unit that includes this header, so each
// unit compiles its own copy and equal names do not clash at link time. An edit here therefore
// reaches all the units that share the header.
constexpr Seat kSeat{"tessary-risk", 7265, 61, 62};

using RiskCommands = SeatedOn<kSeat>;

// ---- portfolio-risk settings

inline TDL_PortfolioRiskConfigSettings Kgo(double value)
{
    // Sets the flag together with the number and leaves all other fields at their defaults. In the
    // text below they are the fifth flag and value pair, "1,1.500000".
    return TDL_PortfolioRiskConfigSettings{.isKGO = true, .KGO = value};
}

// The settings text of Kgo(1.5): three empty lists among the scalars.
#define KGO_TEXT                                                                                                       \
    "0,0.000000,0,0.000000,0,0.000000,0,0.000000,1,1.500000,0,0.000000,0,0,0,0.000000,0,0,0,0.000000,0,0,0,0.000000,"  \
    "0,0.000000,0,0.000000,0,0.000000,[],[],0,0,0,0.000000,0,0.000000,[],0,0"

// The firm-wide KGO of 1.5 matches Kgo(1.5) and its text above, so changing one means changing the
// others. The 2 stands under an ACC1_ key in the same section, and the template and base asset
// have sections of their own, so a read that picks the wrong level returns a different value.
const char kRiskLibrary[] = "[General]\n[PortfolioRiskConfig]\nKGO=1.5\nACC1_KGO=2\n[PortfolioRiskConfig_TPL1]\n"
                            "Clients=C1\nMainAsset=BA1\n[PortfolioRiskConfig_BA1]\nPriceScanRange=10\n";

// ---- spread order, rest-order volume, option orders

inline TDL_VolumeRestrictionByAvgTurnover Volume(std::vector<std::string> classes, std::vector<std::string> instruments,
                                                 double rest, double alert, const char* valuation)
{
    // The lists are taken by value and moved on, so a temporary passed by a row is not copied
    // again. Designated initializers must follow the declaration order of the record, so
    // reordering its fields breaks the build here and does not shuffle values unnoticed.
    return TDL_VolumeRestrictionByAvgTurnover{.classList = std::move(classes),
                                              .instrList = std::move(instruments),
                                              .restPercent = rest,
                                              .alertPercent = alert,
                                              .valuationClass = valuation};
}
// The variant for a single class: one code in place of the two lists, with the same percentages
// and valuation class.
inline TDL_VolumeRestriction ClassVolume(const char* classCode, double rest, double alert, const char* valuation)
{
    return TDL_VolumeRestriction{
        .classCode = classCode, .restPercent = rest, .alertPercent = alert, .valuationClass = valuation};
}
inline TDL_RestrictOptionOrders OptionRestriction(const char* asset, int day, int month, int year, int minTerm,
                                                  int maxTerm, double deviation)
{
    // Filled field by field because the dates, terms and deviation sit in the nested restrBody.
    // That nested part can be handed on alone to OptionBody below, so one restriction serves both
    // the adding and the reading rows.
    TDL_RestrictOptionOrders o;
    o.base_asset = asset;
    o.restrBody.day = day;
    o.restrBody.month = month;
    o.restrBody.year = year;
    o.restrBody.minTerm = minTerm;
    o.restrBody.maxTerm = maxTerm;
    o.restrBody.max_dev_strike = deviation;
    return o;
}
inline std::vector<unsigned char> SpreadPair(const char* first, const char* second, int number)
{
    // The request builders from here on all address firm F1, so a library used with them has to be
    // loaded for that firm. Despite its plural name, the field takes one pair in this record,
    // built from the three values.
    return P(TDL_SetSettingsToPortfolioSpreadOrder{.firmCode = "F1", .lsSpreadOrderSettings = {first, second, number}});
}
inline std::vector<unsigned char> SpreadList(std::vector<TDL_BaseAssetsSpreadOrder> pairs)
{
    // In the record of the read command the field of the same name holds a whole vector, so
    // several pairs can be expected at once.
    return P(TDL_GetSettingsListFromPortfolioSpreadOrder{.firmCode = "F1", .lsSpreadOrderSettings = pairs});
}
inline std::vector<unsigned char> VolumesEx(int scope, std::vector<TDL_VolumeRestrictionByAvgTurnover> restrs)
{
    // The entries here are the ones made by Volume, with lists of classes and instruments; the
    // builders for single classes further down use a different pair of commands.
    return P(
        TDL_SetSettingToGlobalRestOrdVolumeByAvgTurnoverEx{.firmCode = "F1", .settingsScope = scope, .restrs = restrs});
}
inline std::vector<unsigned char> VolumesExRead(std::vector<std::string> classes,
                                                std::vector<TDL_VolumeRestrictionByAvgTurnover> restrs)
{
    // The class list is the filter of the read and is separate from the class lists inside the
    // entries.
    return P(TDL_GetSettingListFromGlobalRestOrdVolumeByAvgTurnoverEx{
        .firmCode = "F1", .lsClasses = classes, .restrs = restrs});
}
inline std::vector<unsigned char> ClassVolumes(std::vector<TDL_VolumeRestriction> restrs)
{
    // Takes entries made by ClassVolume and has no scope argument, unlike VolumesEx.
    return P(TDL_SetSettingListToGlobalRestOrdVolumeByAvgTurnover{.firmCode = "F1", .restrs = restrs});
}
inline std::vector<unsigned char> ClassVolumesRead(std::vector<TDL_VolumeRestriction> restrs)
{
    return P(TDL_GetSettingListFromGlobalRestOrdVolumeByAvgTurnover{.firmCode = "F1", .restrs = restrs});
}
inline std::vector<unsigned char> AddOption(TDL_RestrictOptionOrders restriction)
{
    // The restriction travels whole here, base asset included.
    return P(TDL_AddRestrictToGlobalRestrictOptionOrders{.firmCode = "F1", .restr = restriction});
}
inline std::vector<unsigned char> OptionBody(const char* asset, const TDL_RestrictOptionOrdersBody& body)
{
    // The read names the base asset beside the body and not inside it, so both have to agree with
    // the restriction that was added, for example asset and restrBody of the same
    // OptionRestriction.
    return P(TDL_GetRestrictionGlobalRestrictOptionOrders{.firmCode = "F1", .baseAsset = asset, .restrBody = body});
}

// ---- security discounts, restriction lists, transfer tags

inline TDL_Discounts Disc(double kLong, double kShort, double dLong, double dShort, double dLongMin, double dShortMin,
                          const char* currency, bool collateral, bool shortAllowed)
{
    // Six doubles in a row, each pair with the long side before the short one: K, then D, then the
    // minimum D. Swapped arguments compile without complaint, so keep to this order when adding
    // rows.
    return TDL_Discounts{.KLong = kLong,
                         .KShort = kShort,
                         .DLong = dLong,
                         .DShort = dShort,
                         .DLong_min = dLongMin,
                         .DShort_min = dShortMin,
                         .riskCurrency = currency,
                         .isCollateral = collateral,
                         .isShortPosAllowed = shortAllowed};
}
inline std::vector<unsigned char> GlobalDiscounts(const char* security, const TDL_Discounts& discounts)
{
    // Set and read take the same discounts value but use two record types. A row can thus reuse
    // one Disc for what is stored and for what should come back.
    return P(TDL_SetSecurityDiscountsToGlobal{.firmCode = "F1", .secCode = security, .discounts = discounts});
}
inline std::vector<unsigned char> GlobalDiscountsRead(const char* security, const TDL_Discounts& discounts)
{
    return P(TDL_GetSecurityDiscountsFromGlobal{.firmCode = "F1", .secCode = security, .discounts = discounts});
}
inline std::vector<unsigned char> Tags(std::vector<TDL_TranoutTag> tags)
{
    // Carries the complete list of tags in one request; there is no argument for a single tag, so
    // one tag is a list of one.
    return P(TDL_SetSettingsToTranoutTagGlobal{.firmCode = "F1", .lsSettings = tags});
}
inline std::vector<unsigned char> TagsRead(std::vector<TDL_TranoutTag> tags)
{
    return P(TDL_GetSettingsFromTranoutTagGlobal{.firmCode = "F1", .lsSettings = tags});
}
inline std::vector<unsigned char> RestrictedRead(int scope, int side, std::vector<TDL_SecurityBySide> list)
{
    // Scope and side belong to the request itself, although each entry of the list is typed by
    // side as well.
    return P(TDL_GetSecurityListFromGlobalSecurityRestricted{
        .firmCode = "F1", .settingsScope = scope, .side = side, .lsSecCodes = list});
}
inline std::vector<unsigned char> ClassTimesRead(int scope, const char* classCode,
                                                 std::vector<TDL_RestrictSecurityByClass> list)
{
    // The class code selects whose settings are read, and the list holds the entries carried for
    // that class.
    return P(TDL_GetClassSettingsListFromGlobalRestrictSecurity{
        .firmCode = "F1", .settingsScope = scope, .classCode = classCode, .restrictions = list});
}
inline std::vector<unsigned char> RepoClassesRead(int side, std::vector<TDL_ClassBySide> list)
{
    // The template code is fixed to T1, so a row using this needs a library or an earlier request
    // that has a template of that name.
    return P(TDL_GetClassListFromRestrictionTemplateRestrictRepoByFirstPartSide{
        .firmCode = "F1", .templateCode = "T1", .side = side, .lsClassCodes = list});
}

// ---- position limits and settle dates

inline TDL_MaxPositionLimit Limit(std::vector<std::string> instruments, bool isLong, long long longLimit, bool isShort,
                                  long long shortLimit)
{
    // Each limit travels with its own flag, so a limit of 0 with the flag set and one with the
    // flag clear are different records. Both flags and numbers are passed on as given, with no
    // check that they fit together.
    return TDL_MaxPositionLimit{.lsInstruments = std::move(instruments),
                                .isLongPosLimit = isLong,
                                .longPosLimit = longLimit,
                                .isShortPosLimit = isShort,
                                .shortPosLimit = shortLimit};
}
inline TDL_MaxSettleDateByAssetType SettleDate(std::vector<std::string> classes, int assetType, int side, int date)
{
    // Classes, asset type and side go into the nested assetTypesAndClasses, and only the date
    // stands on the record itself. The date is a plain int that is stored unchanged.
    TDL_MaxSettleDateByAssetType d;
    d.assetTypesAndClasses.lsClasses = std::move(classes);
    d.assetTypesAndClasses.assetType = assetType;
    d.assetTypesAndClasses.side = side;
    d.maxSettleDate = date;
    return d;
}
inline std::vector<unsigned char> Limits(int scope, std::vector<TDL_MaxPositionLimit> limits)
{
    // The list is captured under lsRestrs, the same field the read and the template variants use,
    // so one list of Limit values fits all of them.
    return P(TDL_SetMaxPositionLimitToGlobal{.firmCode = "F1", .settingsScope = scope, .lsRestrs = limits});
}
inline std::vector<unsigned char> LimitsRead(std::vector<std::string> filter, std::vector<TDL_MaxPositionLimit> limits)
{
    // The filter names instruments, while the entries have instrument lists of their own; an empty
    // filter and an empty entry list are therefore two separate things.
    return P(TDL_GetMaxPositionLimitFromGlobal{.firmCode = "F1", .lsInstruments = filter, .lsRestrs = limits});
}
inline std::vector<unsigned char> TemplateLimits(const char* templateCode, std::vector<TDL_MaxPositionLimit> limits)
{
    // A template is named by its code, and this builder has no scope to pass.
    return P(TDL_SetMaxPositionLimitToRestrictionTemplate{
        .firmCode = "F1", .templateCode = templateCode, .lsRestrs = limits});
}
inline std::vector<unsigned char> SettleDates(std::vector<TDL_MaxSettleDateByAssetType> dates)
{
    // Unlike the limits, the settle dates on the global level take no scope.
    return P(TDL_SetMaxSettleDateByAssetTypeToGlobal{.firmCode = "F1", .lsMaxSettleDateByAssetType = dates});
}
inline std::vector<unsigned char> SettleDatesRead(std::vector<TDL_MaxSettleDateByAssetType> dates)
{
    // The read has no filter argument, so a row spells out the full list it expects to see.
    return P(TDL_GetMaxSettleDateByAssetTypeFromGlobal{.firmCode = "F1", .lsMaxSettleDateByAssetType = dates});
}
inline std::vector<unsigned char> TemplateSettleDates(const char* templateCode,
                                                      std::vector<TDL_MaxSettleDateByAssetType> dates)
{
    return P(TDL_SetMaxSettleDateByAssetTypeToRestrictionTemplate{
        .firmCode = "F1", .templateCode = templateCode, .lsMaxSettleDateByAssetType = dates});
}
inline std::vector<unsigned char> TemplateSettleDatesRead(const char* templateCode,
                                                          std::vector<TDL_MaxSettleDateByAssetType> dates)
{
    // Differs from the setter above in the record type only, so the same dates can be written and
    // then compared for one template.
    return P(TDL_GetMaxSettleDateByAssetTypeFromRestrictionTemplate{
        .firmCode = "F1", .templateCode = templateCode, .lsMaxSettleDateByAssetType = dates});
}

// ---- partners and settle codes as lists

using Psc = TDL_PartnersAndSettleCodesRestrictions;

// A request of a command on the global settings (scope), a client template
// (scope and code) or a client's settings (code): the record R decides.
template <class R, class Value>
std::vector<unsigned char> PscReq(int scope, const char* code, Value value)
{
    // The lambda holds the parameters by reference, so it can run only while this call lasts;
    // storing it for later would leave it with dangling references.
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            // The assignment is compiled only for records that have the field, so for the others
            // the scope argument is dropped without a message. The spelling matters: a record with
            // settingsScopes, as used by CpReq, would also fall through here and keep its default
            // scope.
            if constexpr (requires { r.settingsScope; })
                r.settingsScope = scope;
            SetOwner(r, code);
            r.lsCP = value;
        });
}

// ---- prohibited counterparties and REPO terms with counterparties

const char kTemplateLibrary[] = "[General]\n[clR_Restriction_Template]\nCLIENTS=C1\n";

inline TDL_ProhibitedCPAndSettlementCurrency Prohibited(const char* cp, const char* currency,
                                                        std::vector<std::string> classes,
                                                        std::vector<std::string> instruments)
{
    // Both the class and the instrument list are moved in, so a vector variable given with
    // std::move is spent afterwards, while one passed plainly is copied and stays whole.
    return TDL_ProhibitedCPAndSettlementCurrency{.cP = cp,
                                                 .settlementCurrency = currency,
                                                 .lsClassCodes = std::move(classes),
                                                 .lsInstrumentCodes = std::move(instruments)};
}
inline TDL_RestrictREPOWithCPBasedOnTerm RepoWithCP(const char* cp, const char* settlement, const char* faceValue,
                                                    std::vector<std::string> classes, int maxTerm)
{
    // Takes two currencies side by side, settlement first and face value second. As both are plain
    // strings, a swap is not noticed by the compiler.
    return TDL_RestrictREPOWithCPBasedOnTerm{.cP = cp,
                                             .settlementCurrency = settlement,
                                             .faceValueCurrency = faceValue,
                                             .lsClassCodes = std::move(classes),
                                             .maxTerm = maxTerm};
}
inline TDL_RestrictREPOBasedOnTerm RepoTerm(const char* settlement, const char* faceValue,
                                            std::vector<std::string> classes, int maxTerm)
{
    // The same terms without a counterparty, which is why this record type has no key for one and
    // CpReq skips that step for requests without it.
    return TDL_RestrictREPOBasedOnTerm{.settlementCurrency = settlement,
                                       .faceValueCurrency = faceValue,
                                       .lsClassCodes = std::move(classes),
                                       .maxTerm = maxTerm};
}
// A request of a global or template command (templateCode), for one CP
// where the record has the key: the record R decides.
template <class R, class Entry>
std::vector<unsigned char> CpReq(int scope, const char* templateCode, const char* cp, std::vector<Entry> entries)
{
    // Entry is deduced from the vector, which a bare braced list does not allow. Rows therefore
    // name one of the vector types declared just below, such as RepoTermEntries, or state Entry
    // themselves.
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            // Not guarded, in contrast to the two keys after it: a record without settingsScopes
            // does not compile here.
            r.settingsScopes = scope;
            if constexpr (requires { r.templateCode; })
                r.templateCode = templateCode;
            // Only records with a key for one counterparty receive cp. For the rest the argument
            // has no effect, so its value in such a row says nothing.
            if constexpr (requires { r.cP; })
                r.cP = cp;
            r.lsCp = entries;
        });
}
using ProhibitedEntries = std::vector<TDL_ProhibitedCPAndSettlementCurrency>;
using RepoWithCPEntries = std::vector<TDL_RestrictREPOWithCPBasedOnTerm>;
using RepoTermEntries = std::vector<TDL_RestrictREPOBasedOnTerm>;

// ---- minimum order quantities and values

inline TDL_MinOrderQty Qty(std::vector<std::string> classes, std::vector<std::string> instruments, long long qty)
{
    // The quantity is a whole number of type long long, so a fraction passed here would be cut
    // off, or refused inside braces.
    return TDL_MinOrderQty{.lsClasses = std::move(classes), .lsInstruments = std::move(instruments), .qty = qty};
}
inline TDL_MinOrderValue Value(std::vector<std::string> classes, std::vector<std::string> instruments, double value,
                               const char* currency)
{
    // A value needs its currency beside it, which the quantity above does not have; the two lists
    // work the same way in both.
    return TDL_MinOrderValue{
        .lsClasses = std::move(classes), .lsInstruments = std::move(instruments), .value = value, .currency = currency};
}
// A request of the record R: an Add carries one entry, a Set a list, a Get
// its class filter and the entries it carries.
template <class R, class Entry>
std::vector<unsigned char> MinReq(int scope, const char* templateCode, Entry entry)
{
    // Entry may be a single record or a whole list, and the record R decides which one fits:
    // handing a list to an Add, or one entry to a Set, fails to compile.
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            r.settingsScope = scope;
            if constexpr (requires { r.templateCode; })
                r.templateCode = templateCode;
            // The presence of the singular field is what marks an Add. A record that had both
            // names would get only this one filled.
            if constexpr (requires { r.restriction; })
                r.restriction = entry;
            else
                r.lsRestrictions = entry;
        });
}
// Has no scope parameter, so if the record has such a field, it stays at its default. The filter
// in lsClasses is assigned for all records, which keeps commands without one out of this helper.
template <class R, class Entries>
std::vector<unsigned char> MinRead(const char* templateCode, std::vector<std::string> classes, Entries entries)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            if constexpr (requires { r.templateCode; })
                r.templateCode = templateCode;
            r.lsClasses = classes;
            r.lsRestrictions = entries;
        });
}
using Qtys = std::vector<TDL_MinOrderQty>;
using Values = std::vector<TDL_MinOrderValue>;

// ---- volume-based commissions and commission currencies

inline TDL_VolumeBasedCommissionRates Rate(double volume, int side, int type, double rate1, double rate2)
{
    // The volume comes first, then side and type as plain ints, then the two rates. Nothing here
    // orders or checks the volumes, so the sequence in a row's list is the sequence that is sent.
    return TDL_VolumeBasedCommissionRates{
        .volume = volume, .side = side, .commissionType = type, .rate1 = rate1, .rate2 = rate2};
}
inline TDL_ArrayStrings Classes(std::vector<std::string> codes)
{
    // Wraps one list in a record so that a list of lists can be sent: ClassListsRead takes a
    // vector of these, one for each class list.
    return TDL_ArrayStrings{.arrStrings = std::move(codes)};
}
inline TDL_ClassListForCurrency CurrencyClasses(const char* currency, std::vector<std::string> classes)
{
    // Ties one currency to many classes; several currencies are several of these records in one
    // list.
    return TDL_ClassListForCurrency{.currency = currency, .lsClasses = std::move(classes)};
}
// A request naming its level by templateName or clientCode where the record
// R has the key.
template <class R, class Fill>
std::vector<unsigned char> LevelReq(const char* code, Fill fill)
{
    // The common base of the three builders below. The fill step runs last, after firm and owner
    // are in place, so it may rely on them and could also overwrite them.
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            SetOwner(r, code);
            fill(r);
        });
}
// R has to be written out by the caller, since it appears in no parameter and cannot be deduced.
template <class R>
std::vector<unsigned char> ClassListSettings(const char* code, std::vector<std::string> classes,
                                             std::vector<TDL_VolumeBasedCommissionRates> rates)
{
    return LevelReq<R>(code,
                       [&](R& r)
                       {
                           r.lsClasses = classes;
                           r.rates = rates;
                       });
}
// Adds classCode, the class asked about, to the same list and rates that ClassListSettings sends.
// The class asked about need not equal the list: it can be one member of it.
template <class R>
std::vector<unsigned char> ClassSettingsRead(const char* code, const char* classCode, std::vector<std::string> classes,
                                             std::vector<TDL_VolumeBasedCommissionRates> rates)
{
    return LevelReq<R>(code,
                       [&](R& r)
                       {
                           r.classCode = classCode;
                           r.lsClasses = classes;
                           r.rates = rates;
                       });
}
// Carries the class lists alone, with no rates, as made by Classes above.
template <class R>
std::vector<unsigned char> ClassListsRead(const char* code, std::vector<TDL_ArrayStrings> lists)
{
    return LevelReq<R>(code, [&](R& r) { r.lsClassLists = lists; });
}
inline std::vector<unsigned char> Currencies(std::vector<TDL_ClassListForCurrency> list)
{
    // The whole mapping goes in one request, and the read below takes the same list type, so a row
    // can compare what was set with what is returned.
    return P(TDL_SetCommissionSettingsCurrencyToGlobal{.firmCode = "F1", .lsSettings = list});
}
inline std::vector<unsigned char> CurrenciesRead(std::vector<TDL_ClassListForCurrency> list)
{
    return P(TDL_GetCommissionSettingsCurrencyFromGlobal{.firmCode = "F1", .lsSettings = list});
}

// ---- per-class minimum orders of client templates and clients

const char kClientLibrary[] = "[General]\n[clT2_Client_Template]\nClients=C5\n[clC1]\nBrokerCommission=0.1\n";

inline TDL_ClassMinOrderQty ClassQty(const char* classCode, long long qty)
{
    // One class by its code, where Qty above takes lists of classes and instruments; the two
    // record types are not interchangeable in the request builders.
    return TDL_ClassMinOrderQty{.classCode = classCode, .qty = qty};
}
inline TDL_ClassMinOrderValue ClassValue(const char* classCode, double value, const char* currency)
{
    // Again the value comes with a currency, and the class is a single code.
    return TDL_ClassMinOrderValue{.classCode = classCode, .value = value, .currency = currency};
}
// A request on the section named code (templateCode or clientCode, as the
// record R has it): an Add carries one entry, a Set a list, a Get its class
// filter and the entries it carries.
template <class R, class Entry>
std::vector<unsigned char> ClassMinReq(int scope, const char* code, Entry entry, const char* classCode = "")
{
    // The default for classCode serves the Add and Set forms, which have no use for it. If given
    // with one of those records, it is dropped without a message.
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            r.settingsScope = scope;
            // Exactly one of the two codes is set. A record with neither does not compile, because
            // the second branch is not guarded.
            if constexpr (requires { r.templateCode; })
                r.templateCode = code;
            else
                r.clientCode = code;
            // Three shapes are told apart by field name, and the first match wins: restriction for
            // one entry, restrictions for a list, and otherwise the read with its class filter and
            // lsRestrictions. Renaming one of these fields would send a record into another
            // branch.
            if constexpr (requires { r.restriction; })
                r.restriction = entry;
            else if constexpr (requires { r.restrictions; })
                r.restrictions = entry;
            else
            {
                r.classCode = classCode;
                r.lsRestrictions = entry;
            }
        });
}
using ClassQtys = std::vector<TDL_ClassMinOrderQty>;
using ClassValues = std::vector<TDL_ClassMinOrderValue>;

// ---- commission types, commissions by classes, scale restrictions

inline TDL_CommissionTypeAndRate TypeAndRate(int type, const char* tariffPlan, double broker, double trade,
                                             double tradeLot, double oneSec, double repoBroker)
{
    // Five rates in a row share the type double, so the order of the arguments is the only guard
    // against mixing them up: broker, trade, trade per lot, one second, repo broker.
    return TDL_CommissionTypeAndRate{.commissionType = type,
                                     .TPName = tariffPlan,
                                     .brokerCommissionRate = broker,
                                     .tradeCommissionRate = trade,
                                     .tradeLotCommissionRate = tradeLot,
                                     .oneSecCommissionRate = oneSec,
                                     .repoBrokerRate = repoBroker};
}
inline TDL_ClassCommissionType ClassCommission(const char* classCode, int type, double rate1, double rate2)
{
    // The field for the type is named BrokCommType here, not commissionType as in the record
    // above, though both take a plain int.
    return TDL_ClassCommissionType{.classCode = classCode, .BrokCommType = type, .rate1 = rate1, .rate2 = rate2};
}
inline TDL_MinMaxTurnover Scale(double minValue, double maxValue, double minTurnover)
{
    // Minimum and maximum come first and the turnover last; nothing here requires the minimum to
    // be the smaller one.
    return TDL_MinMaxTurnover{.minValue = minValue, .maxValue = maxValue, .minTurnover = minTurnover};
}
// For records that name their template by templateCode. Those using templateName go through Named
// below, and mixing the two up fails to compile.
template <class R>
std::vector<unsigned char> SimpleRates(const char* code, const TDL_CommissionTypeAndRate& rate)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            r.templateCode = code;
            r.commissionTypeAndRate = rate;
        });
}
// One builder for four record shapes: a named template with a commission rate, a named template
// with a scale, a global list of commissions, and the global scale. Value has to match the shape
// that R selects, or the assignment does not compile.
template <class R, class Value>
std::vector<unsigned char> Named(const char* name, const Value& value)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            // The name is used only in this branch. The global records have no place for it, so
            // whatever a row passes there is ignored.
            if constexpr (requires { r.templateName; })
            {
                r.templateName = name;
                if constexpr (requires { r.commissionTypeAndRate; })
                    r.commissionTypeAndRate = value;
                else
                    r.minMaxTurnover = value;
            }
            else if constexpr (requires { r.lscommissionTypeAndRate; })
                r.lscommissionTypeAndRate = value;
            else
            {
                // The global scale travels in a record of its own shape.
                r.minMaxTurnover.minValue = value.minValue;
                // Copied member by member because the two scale types are not assignable to each
                // other; a field added to the scale has to be added here too, or it is lost for
                // the global request.
                r.minMaxTurnover.maxValue = value.maxValue;
                r.minMaxTurnover.minTurnover = value.minTurnover;
            }
        });
}
using ClassCommissions = std::vector<TDL_ClassCommissionType>;

// ---- tariff plans and repo prohibited by first-part side and term

inline TDL_ClassGroupWithScale Group(std::vector<std::string> classes, std::vector<TDL_ScaleRate> scale)
{
    // Joins a group of classes to its scale, a list of the steps made by Step below. A plan is
    // then a list of such groups.
    return TDL_ClassGroupWithScale{.lsClassCodes = std::move(classes), .scale = std::move(scale)};
}
inline TDL_ScaleRate Step(double volume, double rate)
{
    // One step of a scale: a volume and the rate that goes with it. The steps are sent in the
    // order in which a row lists them.
    return TDL_ScaleRate{.volume = volume, .rate = rate};
}
// An empty list of groups is passed on as it is, giving a plan with a name and nothing in it.
template <class R>
std::vector<unsigned char> Plan(const char* name, std::vector<TDL_ClassGroupWithScale> groups)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            r.tPName = name;
            r.lsClassGroups = groups;
        });
}
inline TDL_ProhibitREPOByFirstPartSideAndTerm ProhibitedRepo(const char* security, int any, std::vector<int> anyTerms,
                                                             int buy, std::vector<int> buyTerms, int sell,
                                                             std::vector<int> sellTerms)
{
    // Any, buy and sell each get a flag and their own terms. The flag is an int and not a bool,
    // and maxTerm is a list despite its singular name, so one side can carry several terms or
    // none.
    TDL_ProhibitREPOByFirstPartSideAndTerm e;
    e.secCode = security;
    e.TermByAny.isSideUsed = any;
    e.TermByAny.maxTerm = std::move(anyTerms);
    e.TermByBuy.isSideUsed = buy;
    e.TermByBuy.maxTerm = std::move(buyTerms);
    e.TermBySell.isSideUsed = sell;
    e.TermBySell.maxTerm = std::move(sellTerms);
    return e;
}
// The template code is T1 wherever the record has one, and the scope is set for all records. One
// row form thus covers the global and the template command, differing only in R.
template <class R>
std::vector<unsigned char> ProhibitedRepoRead(int scope, std::vector<TDL_ProhibitREPOByFirstPartSideAndTerm> list)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            if constexpr (requires { r.templateCode; })
                r.templateCode = "T1";
            r.settingsScopes = scope;
            r.lsProhibitedREPOInstruments = list;
        });
}

// ---- security weights and instrument coefficients

inline TDL_SecWithWeightAndRestrictions Weight(const char* security, double longCoeff, double shortCoeff,
                                               double longRestriction, double shortRestriction, double variance)
{
    // Long comes before short in both pairs, coefficients first and restrictions second, and the
    // variance is last. All five are doubles, so only the order keeps them apart.
    return TDL_SecWithWeightAndRestrictions{.secCode = security,
                                            .longCoeff = longCoeff,
                                            .shortCoeff = shortCoeff,
                                            .longRestriction = longRestriction,
                                            .shortRestriction = shortRestriction,
                                            .maxVariancePerscent = variance};
}
// A request on the place its record R names (templateCode, templateName or
// clientCode with limit kind 0), with the value under its key.
template <class R, class Value>
std::vector<unsigned char> WeightReq(const char* code, Value value)
{
    // Value may be one record or a list, depending on the field that R offers; the argument type
    // has to match the branch chosen below.
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            SetOwner(r, code);
            // The same payload goes under four different field names, tried in this order. The
            // last one is not guarded, so a record that has none of them stops the build here and
            // cannot be sent without its value.
            if constexpr (requires { r.secWithCoeffs; })
                r.secWithCoeffs = value;
            else if constexpr (requires { r.lsSecs; })
                r.lsSecs = value;
            else if constexpr (requires { r.lsBaseAssetCommission; })
                r.lsBaseAssetCommission = value;
            else
                r.lsSec = value;
        });
}
using Weights = std::vector<TDL_SecWithWeightAndRestrictions>;
using Coeffs = std::vector<TDL_SecWithCoeffs>;

// ---- maximum values by settlement currency

inline TDL_RestrictMaxValueForSettlementCurrency MaxValue(const char* currency, std::vector<std::string> classes,
                                                          int side, double value)
{
    // One entry covers a set of classes for one currency and one side; the other side needs an
    // entry of its own.
    return TDL_RestrictMaxValueForSettlementCurrency{
        .settlementCurrency = currency, .lsClassCodes = std::move(classes), .side = side, .maxValue = value};
}
// The template code is set only if the record has it, but settingsScopes and lsCp are required.
// The list is named lsCp here as well, although its entries hold no counterparty.
template <class R>
std::vector<unsigned char> MaxValuesReq(int scope, const char* templateCode,
                                        std::vector<TDL_RestrictMaxValueForSettlementCurrency> entries)
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            if constexpr (requires { r.templateCode; })
                r.templateCode = templateCode;
            r.settingsScopes = scope;
            r.lsCp = entries;
        });
}

// ---- complex instruments, approved clients, instrument groups

inline TDL_ComplexInstrument Complex(const char* type, std::vector<std::string> classes,
                                     std::vector<std::string> instruments)
{
    // Classes and instruments are separate lists under one complexity type, and either of them may
    // be left empty.
    return TDL_ComplexInstrument{
        .complexityType = type, .lsClasses = std::move(classes), .lsInstruments = std::move(instruments)};
}
inline TDL_ClientFIApproves Approved(const char* client, std::vector<std::string> approvals)
{
    // The approvals are plain strings kept in the order given, one record for each client.
    return TDL_ClientFIApproves{.clientCode = client, .lsApproves = std::move(approvals)};
}
inline TDL_GroupsOfInstrumentsAndClasses InstrumentGroup(const char* name, std::vector<std::string> classes,
                                                         std::vector<std::string> instruments)
{
    // The field names differ from those in Complex, lsClassCodes against lsClasses, although the
    // lists are built the same way.
    return TDL_GroupsOfInstrumentsAndClasses{
        .groupName = name, .lsClassCodes = std::move(classes), .lsInstrumentCodes = std::move(instruments)};
}
inline std::vector<unsigned char> ComplexReq(const char* type, bool all, std::vector<TDL_ComplexInstrument> list)
{
    // The type and the flag for getting everything are sent side by side and independently, so a
    // row can also combine a type with all set to true.
    return P(TDL_ComplexInstrumentsFromGlobal{
        .firmCode = "F1", .complexityType = type, .isGettingAll = all, .lsComplexSecs = list});
}
inline std::vector<unsigned char> ApprovedReq(const char* client, bool all, std::vector<TDL_ClientFIApproves> list)
{
    // The counterpart of ComplexReq keyed by client code, with the same flag beside the key.
    return P(TDL_ComplexFIApprovedClientsFromGlobal{
        .firmCode = "F1", .clientCode = client, .isGettingAll = all, .lsApproves = list});
}
// The list comes first so that the name can be left out. A name given for a record without
// groupName is dropped, and for a record that has the field the default sends an empty one.
template <class R>
std::vector<unsigned char> GroupsReq(std::vector<TDL_GroupsOfInstrumentsAndClasses> list, const char* name = "")
{
    return Req<R>(
        [&](R& r)
        {
            r.firmCode = "F1";
            if constexpr (requires { r.groupName; })
                r.groupName = name;
            r.lsGroups = list;
        });
}

// ---- position and repo-discount restrictions of margin templates and clients

using Restrictions = std::vector<TDL_SecWithRestrictions>;
using Variances = std::vector<TDL_SecWithVariance>;

} // namespace

// The parts of risk_row_cases.def (its RISK_ROWS_PART guards), each built
// in a unit of its own.
template <int Part>
void RiskRowsPart(command_tests::RowTables& rows);
