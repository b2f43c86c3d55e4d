/*
 * Turns one general section into a client record, writes a record's commission keys back, and
 * reads and writes the plainer class-value and code-value lists. The general reader walks its
 * section once: a line goes to the table of single keys, then to the pre-parser, then to a chain
 * of key forms that gather whole families in local lists. Those lists are parsed only after the
 * walk, and the finished record is handed to the index as the last step. Clearing and writing
 * commissions both ask ChargedCommissionAmounts what a type charges, so the two stay in step.
 */
#include "model/ClientSections.h"

#include <array>
#include <unordered_map>

#include "model/ClassCommissions.h"
#include "model/ClientIndex.h"
#include "model/CodeLists.h"
#include "model/InstrumentSets.h"
#include "model/ListOrderings.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "model/SecuritySections.h"
#include "text/DealerEditorUtils.h"
#include "text/LineRules.h"
#include "text/TextUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

int CompareClassValues(const TClassValueLine* a, const TClassValueLine* b)
{
    return CompareStr(a->classes.str(), b->classes.str());
}

int CompareClientValues(const TClientValue* a, const TClientValue* b)
{
    return CompareStr(a->code.str(), b->code.str());
}

// The lines of one family of keys, as rest of the key "=" value.
struct TCollected
{
    // Rebuilt as key=value text because the section parsers take such lines: "ABC_SECURITY=X,Y" is
    // kept here as "ABC=X,Y".
    TStringList lines;
    void Add(const AnsiString& rest, const AnsiString& value) { lines.Add(rest + "=" + value); }
};

// The single keys of a general section in capitals, each with its target
// in a client; made once, a later row of a key replacing an earlier one.
using TClientKeyRules = std::unordered_map<AnsiString, TRuleTarget (*)(TDEClient&)>;

// The rules hold no client of their own: each is a captureless function that finds its target in
// the client it is given, so the one table serves every record read.
const TClientKeyRules& ClientKeyRules()
{
    static const TClientKeyRules rules = []
    {
        TClientKeyRules made;
// The other CLIENT_ macros expand to this one where the .def file uses them, so it has to stay
// defined until after the include.
#define CLIENT_TARGET(field, key) made[UpperCase(key)] = [](TDEClient& client) -> TRuleTarget { return &client.field; };
#define CLIENT_TEXT(field, key) CLIENT_TARGET(field, key)
// A list key goes through MutableLists() when its rule runs, that is, only for a client whose
// section has such a line.
#define CLIENT_STRINGS(field, key, rule)                                                                               \
    made[UpperCase(key)] = [](TDEClient& client) -> TRuleTarget                                                        \
    { return static_cast<TStrings*>(&client.MutableLists().field); };
#define CLIENT_FLAG(field, key) CLIENT_TARGET(field, key)
#define CLIENT_NUMBER(field, key) CLIENT_TARGET(field, key)
#define CLIENT_INTEGER(field, key) CLIENT_TARGET(field, key)
#include "model/ClientKeys.def"
#undef CLIENT_TARGET
        // Goes through ClientListOf because a new entry may have no client list yet.
        made["CLIENTS"] = [](TDEClient& client) -> TRuleTarget
        { return static_cast<TStrings*>(&ClientListOf(client)); };
        made["ALLOWPOSITIONCLOSING"] = [](TDEClient& client) -> TRuleTarget
        { return &client.CommissionWriteOffCurrency.AllowPositionClosing; };
        made["WITHINAVAILABLECURRENCYBALANCE"] = [](TDEClient& client) -> TRuleTarget
        { return &client.CommissionWriteOffCurrency.WithinAvailableCurrencyBalance; };
        made["DONOTCHECKFORDIFFSETTLCURR"] = [](TDEClient& client) -> TRuleTarget
        { return &client.CommissionWriteOffCurrency.DoNotCheckForDiffSettlCurr; };
        return made;
    }();
    return rules;
}

} // namespace

void ReadClientGeneralSection(TFastDEClientGeneral& index, const AnsiString& code, const AnsiString& section,
                              bool useCommissionScale, TMemIniFile& ini)
{
    TStringList lines;
    ini.ReadSectionValues(section, lines);
    // No entry is made for an empty section, so CommissionTypeOfCode answers with the default type
    // for this code.
    if (lines.Count() == 0)
    {
        return;
    }
    // The record stays in the unique_ptr until the end, so an exception on the way frees it and
    // leaves the index as it was.
    std::unique_ptr<TDEClient> client(NewGeneralClient(code, useCommissionScale));
    client->FromFile = true;
    const TClientKeyRules& rules = ClientKeyRules();

    TPreParsedIniSection preParser;
    preParser.Reset(section);
    // The write-off lines are read from the section after the walk.
    for (const char* prefix : {"COMMISSIONWRITEOFFCURRENCY_", "TSCOMMISSION_", "BROKERCOMMISSION_"})
    {
        // The empty handler only claims the line: without it, a write-off key would go on to the
        // key forms below and could be gathered there by its ending.
        preParser.AddRule(prefix, pmPrefix, [](TStrings&, TStrings&, const AnsiString&) {});
    }
    // This handler and the next refer to the local client, so Flush has to run before the client
    // is released to the index.
    preParser.AddRule(
        "REPOPERDAYCOMMISSION_", pmPrefix,
        [&](TStrings& rests, TStrings& values, const AnsiString& name)
        { ParseRepoPerDayCommissions(client->MutableDealLists().RepoPerDayCommission, rests, values, name); });
    preParser.AddRule("REPOSCALE_", pmPrefix,
                      [&](TStrings& rests, TStrings& values, const AnsiString& name)
                      { ParseRepoScaleCommissions(client->MutableDealLists().RepoScale, rests, values, name); });

    TCollected security, restSecurity, restrictOpen, trdAcc;
    TCollected allowedPartners, prohibitedPartners, softProhibitedPartners;
    // These three lists, and the currency pair below, are filled side by side during the walk and
    // handed to one parser together, so they must stay unsorted.
    TStringList commissionClasses, commissionValues, commissionTypes;
    TStringList currencyKeys, currencyValues;
    TCollected multiCurrency;
    TCollected priceLimit, softPriceLimit, secPriceLimit, softSecPriceLimit, creditPriceLimit, creditSecPriceLimit;
    TCollected minOrderQuantity, orderMinValue, futuresCommission;
    struct TSuffixForm
    {
        const char* suffix;
        TCollected* target;
    };
    // The leading underscore keeps the forms apart: "ABC_RESTSECURITY" does not end in
    // "_SECURITY", so the order of the rows does not matter.
    const TSuffixForm securityForms[] = {{"_SECURITY", &security},
                                         {"_RESTSECURITY", &restSecurity},
                                         {"_RESTRICTOPEN", &restrictOpen},
                                         {"_TRDACC", &trdAcc}};
    struct TPrefixForm
    {
        const char* prefix;
        TCollected* target;
    };
    const TPrefixForm partnerForms[] = {{"ALLOWEDPARTNERSANDSETTLECODES_", &allowedPartners},
                                        {"PROHIBITEDPARTNERSANDSETTLECODES_", &prohibitedPartners},
                                        {"SOFT_PROHIBITEDPARTNERSANDSETTLECODES_", &softProhibitedPartners}};
    // Matched from the start of the key, so "SECPRICELIMIT_" and "SOFT_PRICELIMIT_" lines do not
    // fall to the "PRICELIMIT_" row.
    const TPrefixForm priceForms[] = {{"PRICELIMIT_", &priceLimit},
                                      {"SOFT_PRICELIMIT_", &softPriceLimit},
                                      {"SECPRICELIMIT_", &secPriceLimit},
                                      {"SOFT_SECPRICELIMIT_", &softSecPriceLimit},
                                      {"CREDITPRICELIMIT_", &creditPriceLimit},
                                      {"CREDITSECPRICELIMIT_", &creditSecPriceLimit},
                                      {"MINORDERQUANTITY_", &minOrderQuantity},
                                      {"ORDERMINVALUE_", &orderMinValue}};

    // Whether a line is one the write-off reader takes: without one it has
    // nothing to read, and the section is not walked again for it.
    bool writeOffLines = false;
    const auto readLine = [&](const AnsiString& key, const AnsiString& value, const AnsiString& line)
    {
        const AnsiString upperKey = UpperCase(key);
        // Noted before the pre-parser sees the line, as the pre-parser claims these keys and the
        // function returns. Once one is found the prefixes are not compared again.
        if (!writeOffLines && (upperKey.starts_with("COMMISSIONWRITEOFFCURRENCY_") ||
                               upperKey.starts_with("TSCOMMISSION_") || upperKey.starts_with("BROKERCOMMISSION_")))
        {
            writeOffLines = true;
        }
        const auto rule = rules.find(upperKey);
        // A key in the table whose value StoreRuleValue does not take is not finished: it goes on
        // to the pre-parser and the forms below.
        if ((rule != rules.end() && StoreRuleValue(rule->second(*client), section, upperKey, value)) ||
            preParser.AddLine(key, upperKey, value))
        {
            return;
        }
        if (upperKey == "COMMISSIONTYPE")
        {
            int type = 0;
            const bool read = TryStrToInt(value, type);
            // A number outside 1 to 8 is reported but still kept. With type 9
            // ChargedCommissionAmounts gives 0, so WriteClientCommission writes the type and no
            // amounts.
            if (read)
            {
                client->CommissionType = type;
            }
            if (!read || type < 1 || type > 8)
            {
                ReportSectionError(section, line);
            }
            return;
        }
        if (upperKey == "ORDERMAXVALUE")
        {
            // Both fields are reset first, and the currency is parsed into a local, so a line that
            // fails cannot leave part of a currency code in the client.
            client->OrderMaxValue = 0;
            client->OrderMaxValueCurrency = "";
            AnsiString currency;
            if (ParseValueAndCode(value, client->OrderMaxValue, currency, 12))
            {
                client->OrderMaxValueCurrency = currency;
            }
            else
            {
                ReportSectionError(section, line);
            }
            return;
        }
        AnsiString rest;
        if (MatchKeyPrefix(upperKey, key, "PROHIBITSTOPORDERS_", rest))
        {
            // The code stands in the key itself, cut to 12 characters; the value is not looked at.
            client->MutableLists().ProhibitStopOrders.Add(rest.substr(0, 12));
            return;
        }
        // The first form that matches takes the line, and endings are tried before beginnings:
        // "PRICELIMIT_X_SECURITY" counts as a security line for "PRICELIMIT_X", not as a price
        // limit.
        bool taken = false;
        for (const TSuffixForm& form : securityForms)
        {
            if (!taken && MatchKeySuffix(upperKey, key, form.suffix, rest))
            {
                form.target->Add(rest, value);
                taken = true;
            }
        }
        for (const TPrefixForm& form : partnerForms)
        {
            if (!taken && MatchKeyPrefix(upperKey, key, form.prefix, rest))
            {
                form.target->Add(rest, value);
                taken = true;
            }
        }
        if (!taken && ClassifyClassCommissionKey(upperKey, value, commissionClasses, commissionValues, commissionTypes))
        {
            taken = true;
        }
        if (!taken && MatchKeyPrefix(upperKey, key, "ADDMULTICURRENCY_", rest))
        {
            multiCurrency.Add(rest, value);
            taken = true;
        }
        if (!taken && (upperKey.starts_with("CURRENCY_") || upperKey.starts_with("CURRENCY2_")))
        {
            // The key is kept whole because two prefixes share these lists; the parser still needs
            // to tell "CURRENCY_" from "CURRENCY2_".
            currencyKeys.Add(key);
            currencyValues.Add(value);
            taken = true;
        }
        for (const TPrefixForm& form : priceForms)
        {
            if (!taken && MatchKeyPrefix(upperKey, key, form.prefix, rest))
            {
                form.target->Add(rest, value);
                taken = true;
            }
        }
        // The spelling with one "m" is the key as the file has it; changing it here would stop
        // existing lines from matching. A key that not even this form takes is dropped without a
        // report.
        if (!taken && MatchKeySuffix(upperKey, key, "_FUTURESCOMISSION", rest))
        {
            futuresCommission.Add(rest, value);
        }
    };
    ForEachKeyValue(lines, section, TKeylessLine::Reported, readLine);

    // Has to come before the record is used or released, so that lines the pre-parser still holds
    // reach their handlers.
    preParser.Flush();
    if (writeOffLines)
    {
        ReadClientWriteOffLines(client->CommissionWriteOffCurrency, section, ini);
    }
    // Joined only now, when the walk has completed all three lists.
    BuildClassCommissionRates(client->ClassCommissions, commissionClasses, commissionTypes, commissionValues);
    ParseAddMultiCurrency(client->AddMultiCurrency, multiCurrency.lines);
    ParseClientCurrencyKeys(section, client->Currencies, currencyKeys, currencyValues);
    // A record makes its price limits only for a line that fills them.
    const bool anyPriceLimit = priceLimit.lines.Count() || softPriceLimit.lines.Count() ||
                               secPriceLimit.lines.Count() || softSecPriceLimit.lines.Count() ||
                               creditPriceLimit.lines.Count() || creditSecPriceLimit.lines.Count();
    if (anyPriceLimit)
    {
        // Called first because the results of GetPriceLimit and GetSecPriceLimit are dereferenced
        // below without a check. Index 0 takes the plain limit and index 1 the soft one; one line
        // of any of the six families runs all six parsers, the others on empty lists.
        TClientPriceLimits& limits = client->MutablePriceLimits();
        ParsePriceLimitSection(section, limits.PriceLimit_MIDDLE.Ref(0, nullptr), *client->GetPriceLimit(0), nullptr,
                               priceLimit.lines);
        ParsePriceLimitSection(section, limits.PriceLimit_MIDDLE.Ref(1, nullptr), *client->GetPriceLimit(1), nullptr,
                               softPriceLimit.lines);
        ParsePriceLimitSection(section, limits.SecPriceLimit_MIDDLE.Ref(0, nullptr), *client->GetSecPriceLimit(0),
                               nullptr, secPriceLimit.lines);
        ParsePriceLimitSection(section, limits.SecPriceLimit_MIDDLE.Ref(1, nullptr), *client->GetSecPriceLimit(1),
                               nullptr, softSecPriceLimit.lines);
        ParsePriceLimitSection(section, &limits.CreditPriceLimit_MIDDLE, limits.CreditPriceLimit, nullptr,
                               creditPriceLimit.lines);
        ParsePriceLimitSection(section, &limits.CreditSecPriceLimit_MIDDLE, limits.CreditSecPriceLimit, nullptr,
                               creditSecPriceLimit.lines);
    }
    // The dealer library reads a client's security lists as written.
    ReadAllowedSecurityLines(&client->Security, nullptr, security.lines, false, false, true, section, true);
    ReadAllowedSecurityLines(&client->RestSecurity, nullptr, restSecurity.lines, false, false, true, section, true);
    ReadAllowedSecurityLines(&client->RestrictOpen, nullptr, restrictOpen.lines, false, false, false, section, true);
    ReadAllowedSecurityLines(&client->TrdAcc, nullptr, trdAcc.lines, false, false, false, section, true);
    if (allowedPartners.lines.Count() || prohibitedPartners.lines.Count() || softProhibitedPartners.lines.Count())
    {
        // As with the price limits, MutableDealLists comes before the prohibited lists are
        // dereferenced; index 0 is the plain list and 1 the soft one.
        ReadPartnersAndSettleCodes(client->MutableDealLists().AllowedPartnersAndSettleCodes_, allowedPartners.lines);
        ReadPartnersAndSettleCodes(*client->GetProhibitedPartnersAndSettleCodes_(0), prohibitedPartners.lines);
        ReadPartnersAndSettleCodes(*client->GetProhibitedPartnersAndSettleCodes_(1), softProhibitedPartners.lines);
    }
    // Only here may a value be empty: "ABC=" is kept as not set, while in the next two lists an
    // empty value has to read as a number like any other.
    ReadClassValueLines(client->MinOrderQuantity, section, minOrderQuantity.lines, true);
    ReadClassValueLines(client->OrderMinValue, section, orderMinValue.lines, false);
    ReadClassValueLines(client->FuturesComission, section, futuresCommission.lines, false);
    // Derived from the text the walk has stored, so it cannot be set any earlier.
    client->HasIncludeClientsWithLeverage = !client->IncludeClientsWithLeverage.empty();
    // Ownership passes to the index; client is null from here on.
    index.Add(client.release());
}

// Each row of the .def file becomes one case, so a type listed twice does not compile. The result
// is a sum of TCommissionAmount bits: broker and trade together give 1 + 2 = 3.
int ChargedCommissionAmounts(int type)
{
    switch (type)
    {
#define COMMISSION_TYPE(type, amounts)                                                                                 \
    case type:                                                                                                         \
        return amounts;
#include "model/CommissionTypes.def"
    default:
        return 0;
    }
}

// Works from the type the client has now, so a new type must be stored before the call. If that
// type charged 5 (1 + 4), the broker and 1-second amounts would stay and the trade, lot and daily
// amounts would become -1.
void ClearUnchargedCommissions(TDEClient& client)
{
    const int amounts = ChargedCommissionAmounts(client.CommissionType);
    const struct
    {
        int amount;
        double TDEClient::*field;
    } fields[] = {{kBroker, &TDEClient::BrokerCommission},
                  {kTrade, &TDEClient::TradeCommission},
                  {kOneSec, &TDEClient::OneSecCommission},
                  {kTradeLot, &TDEClient::TradeLotCommission},
                  {kMinValueDay, &TDEClient::MinValueDay}};
    for (const auto& f : fields)
    {
        if (!(amounts & f.amount))
        {
            client.*f.field = -1;
        }
    }
    if (!(amounts & kScale))
    {
        client.TPName.clear();
        // WriteClientCommission writes a jump of 0 or more, so -1 rather than 0 keeps the key out
        // of the section.
        client.CommissionScaleJump = -1;
    }
}

void WriteClientCommission(const TDEClient& client, const AnsiString& section, bool useCommissionScale,
                           TMemIniFile& ini)
{
    // Left out when it equals what NewGeneralClient gives, so the section must be read back with
    // the same useCommissionScale. With the flag set, type 2 is not written and type 1 is.
    if (client.CommissionType != (useCommissionScale ? 2 : 1))
    {
        ini.WriteString(section, "CommissionType", IntToStr(client.CommissionType));
    }
    // A set amount is other than -1 for the first two and other than 0 for
    // the rest.
    const int amounts = ChargedCommissionAmounts(client.CommissionType);
    const auto write = [&](int amount, const char* key, double value, double unset)
    {
        // An amount the type does not charge is skipped even when it is set. A charged broker
        // commission of 0 is written, since its unset mark is -1, while a 1-second commission of 0
        // is not.
        if ((amounts & amount) && value != unset)
        {
            ini.WriteString(section, key, SettingsFloatText(value));
        }
    };
    write(kBroker, "BrokerCommission", client.BrokerCommission, -1);
    write(kTrade, "TradeCommission", client.TradeCommission, -1);
    write(kOneSec, "1SecCommission", client.OneSecCommission, 0);
    write(kTradeLot, "TradeLotCommission", client.TradeLotCommission, 0);
    write(kMinValueDay, "MinValueDay", client.MinValueDay, 0);
    if (amounts & kScale)
    {
        if (!client.TPName.empty())
        {
            ini.WriteString(section, "TPName", client.TPName);
        }
        if (client.CommissionScaleJump >= 0)
        {
            ini.WriteString(section, "CommissionScaleJump", IntToStr(client.CommissionScaleJump));
        }
    }
}

// Adds to the list without emptying it, and the final sort covers the records that were there
// before as well.
void ReadClassValueLines(TOwnedList<TClassValueLine>& list, const AnsiString& section, const TStrings& lines,
                         bool emptyNotSet)
{
    TFirstErrorReport report(section);
    const auto readLine = [&](const AnsiString& key, const AnsiString& rest, const AnsiString& line)
    {
        AnsiString classes = key.substr(0, 20);
        std::array<AnsiString, 2> items;
        SplitCommaToArray(items.data(), 1, Trim(rest.substr(0, 200)), "");
        auto record = std::make_unique<TClassValueLine>();
        // An empty value that is allowed skips the read altogether, so the record keeps the value
        // it was made with.
        if (!(emptyNotSet && items[0].empty()) && !TryReadNumber(items[0], record->value))
        {
            report.Report(line);
            return;
        }
        record->code = items[1];
        // Narrows classes in place to the known ones. It runs after the value has been read, so a
        // line with a bad value is reported for that and its classes are never checked.
        if (!KeepKnownClasses(line, classes))
        {
            return;
        }
        record->classes = classes;
        AddRecord(list, std::move(record));
    };
    ForEachRawKeyValue(lines, readLine, [&](const AnsiString& line) { report.Report(line); });
    SortRecords(list, CompareClassValues);
}

void WriteClassValueLines(const TOwnedList<TClassValueLine>& list, const AnsiString& section, const AnsiString& prefix,
                          bool emptyWhenNotSet, bool withCode, TMemIniFile& ini, const AnsiString& ending)
{
    for (const auto& record : list)
    {
        // The small margin lets a rounding remainder such as -1e-15 still be written as a number.
        // A value of -1 becomes empty text, which ReadClassValueLines takes back as not set when
        // emptyNotSet is true.
        AnsiString value = emptyWhenNotSet && record->value < -1e-13 ? AnsiString() : SettingsFloatText(record->value);
        if (withCode && !record->code.IsEmpty())
        {
            value += ", " + record->code.str();
        }
        ini.WriteString(section, prefix + record->classes.str() + ending, value);
    }
}

// Unlike ReadClassValueLines, a line with a bad number is not dropped here: its code stays in the
// list with the value 1.
void ReadClientValueSection(TOwnedList<TClientValue>& list, const AnsiString& section, TMemIniFile& ini)
{
    TFirstErrorReport report(section);
    ForEachRawKeyValue(ini, section,
                       [&](const AnsiString& key, const AnsiString& rest, const AnsiString& line)
                       {
                           // The list owns the record before its number is read, which is why a
                           // failed read still leaves an entry.
                           auto* record = AddRecord(list, new TClientValue());
                           record->code = Trim(key);
                           if (!TryReadNumber(rest.substr(0, 200), record->value))
                           {
                               // Set after the failed read, so it replaces whatever the attempt
                               // left in the field.
                               record->value = 1;
                               report.Report(line);
                           }
                       });
    SortRecords(list, CompareClientValues);
}

} // namespace scrivel
