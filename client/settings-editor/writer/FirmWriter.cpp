// Steps 2 to 4: commissions and commission scales, the security lists, short
// checks, lags, weights and discounts, the price limits and board lists.
#include "model/ClassCommissions.h"
#include "model/CodeLists.h"
#include "model/CommissionScaleSections.h"
#include "model/CommissionScales.h"
#include "model/InstrumentSets.h"
#include "model/margin/MarginLists.h"
#include "model/SectionRules.h"
#include "text/DealerEditorUtils.h"
#include "writer/WriterForms.h"
#include "writer/WriterSteps.h"

using namespace vcl;

namespace scrivel::writer
{
namespace
{

// Turns each entry into a key of the section, the code as the key and the number as text through
// Num. There is no comparison with a default, so an entry whose value is 0 is written too, and an
// empty list writes nothing.
void WriteClassValues(TMemIniFile& ini, const AnsiString& section, const TOwnedList<TClassValue>& list)
{
    for (const auto& entry : list)
    {
        ini.WriteString(section, entry->code, Num(entry->value));
    }
}

// The text counterpart of WriteClassValues: the value goes out exactly as stored, whereas the
// BoardTag entries in WritePriceAndBoardSections are passed through NormalizeList first.
void WriteTagValues(TMemIniFile& ini, const AnsiString& section, const TOwnedList<TBoardTag>& list)
{
    for (const auto& entry : list)
    {
        ini.WriteString(section, entry->key, entry->value);
    }
}

// Fills the one COMMISSION section from scalars, the repo tables and the class commissions.
// Scalars are left out while they match their fallback, so a key in the section marks a departure
// from it.
void WriteCommissionSection(TMemIniFile& ini, const TOptDealer& d)
{
    const char* const section = "COMMISSION";
    // Each row pairs a key with the current value and the value at which the key is omitted. The
    // fallback is not always zero: a Broker of 0.5 is omitted, while a Broker of 0 is written
    // because it differs from 0.5.
    const struct
    {
        const char* key;
        double value;
        double fallback;
    } numbers[] = {{"TS", d.TS, 0.0105}, {"Org", d.Org, 0}, {"Clearing", d.Clearing, 0},
                   {"VAT", d.VAT, 0},    {"Broker", d.Broker, 0.5}};
    for (const auto& number : numbers)
    {
        if (!Near(number.value, number.fallback))
        {
            ini.WriteString(section, number.key, Num(number.value));
        }
    }
    // The count guards both the section key and the Strings(0) access below. With an empty list
    // nothing is written, even if IncludeAccruedIntAll is set.
    if (d.IncludeAccruedInt.Count())
    {
        AnsiString line;
        StringsToCommaLine(d.IncludeAccruedInt, line);
        // The short form "1" needs both the flag and "<ALL>" as the first entry. If either is
        // absent, the comma line built from the list is written instead.
        ini.WriteString(section, "IncludeAccruedInt",
                        d.IncludeAccruedIntAll && d.IncludeAccruedInt.Strings(0) == "<ALL>" ? AnsiString("1") : line);
    }
    // The rate table takes precedence over the single rate: once it has an entry, RepoBroker is
    // not written, whatever its value.
    if (!d.RepoBrokerRates.empty())
    {
        WriteRepoBrokerCommission(d.RepoBrokerRates, section, ini);
    }
    else if (!Near(d.RepoBroker, 0))
    {
        ini.WriteString(section, "RepoBroker", Num(d.RepoBroker));
    }
    if (d.RepoUseFaceValue)
    {
        ini.WriteString(section, "RepoUseFaceValue", "1");
    }
    WriteRepoPerDayCommissions(d.RepoPerDayCommission, section, "RepoPerDayCommission_", ini);
    WriteRepoScaleCommissions(d.RepoScale, section, "RepoScale_", ini);
    WriteClassCommissions(d.ClassCommissions, section, "", ini);
}

void WriteScaleRows(TMemIniFile& ini, const AnsiString& section, const TOwnedList<TCommissionScaleRow>& rows)
{
    for (const auto& row : rows)
    {
        // The threshold is the key and the rate is the value, so ScaleThresholdText decides how
        // the rows of a scale are told apart within the section.
        ini.WriteString(section, ScaleThresholdText(row->threshold), Num(row->rate));
    }
}

// One price-limit section: MIDDLE when either list of the pair has an
// entry, then the section's own entries.
void WritePriceLimitSection(TMemIniFile& ini, const AnsiString& section, bool middleDue, int middle,
                            const TPriceLimitList& list)
{
    if (middleDue)
    {
        ini.WriteString(section, "MIDDLE", MiddlePriceTypeText(middle));
    }
    WritePriceLimits(ini, section, "", list);
}

} // namespace

// Writes the commission part of the dealer settings in a fixed sequence. The classes list is
// needed only by the board scales, both the general ones and those of each plan.
void WriteCommissionSections(TMemIniFile& ini, const TOptDealer& d, const TStrings& classes)
{
    WriteCommissionSection(ini, d);
    WriteBoardCommissionSection(d.BoardCommission, "BoardCommission", ini);
    WriteBoardCommissionSection(d.OrgCommission, "OrgCommission", ini);
    WriteBoardCommissionSection(d.ClearingCommission, "ClearingCommission", ini);
    WriteClassValues(ini, "FuturesComission", d.FuturesComission);
    WriteClassValues(ini, "FutRiskLimitingPrice", d.FutRiskLimitingPrice);
    WriteDerivativesBaseAssets(ini, d.DerivativesBaseAssets);
    WriteCommissionScaleBoards(ini, d.CommissionScaleBoards, classes, "", "");
    WriteVolumeCommissionGroups(d.VolumeBasedCommission, ini);
    // The client and template variants are optional and are dereferenced only when present. Both
    // go through the same writer, told apart by the bool argument.
    if (d.FastClientVolumeBasedComm)
    {
        WriteCodeVolumeCommission(*d.FastClientVolumeBasedComm, true, ini);
    }
    if (d.FastTemplateVolumeBasedComm)
    {
        WriteCodeVolumeCommission(*d.FastTemplateVolumeBasedComm, false, ini);
    }
    WriteSetsOfInstruments(d.SetOfInstruments, ini);
    if (d.FastTemplateSetsOfInstruments)
    {
        WriteTemplateSetsOfInstruments(*d.FastTemplateSetsOfInstruments, ini);
    }
    for (const auto& plan : d.CommissionScaleBoardsGroups)
    {
        // Plans reuse the writer of the general board scales, with a prefix and a suffix made from
        // the plan name to mark their output. A plan named A passes "tpA_" and "_A".
        WriteCommissionScaleBoards(ini, plan->groups, classes, "tp" + plan->name + "_", "_" + plan->name);
    }
}

void WriteSecuritySections(TMemIniFile& ini, const TOptDealer& d)
{
    // The table holds pointers into d, so no list is copied. A nullptr in the last column means
    // that the section has no list by security, and WriteAllowedSecurityLists receives that null
    // as it is.
    const struct
    {
        const char* section;
        const TOwnedList<TAllowedSecurity>* byClass;
        const TOwnedList<TAllowedSecurity>* bySecurity;
    } lists[] = {
        {"AllowedSecurity", &d.AllowedSecurity, nullptr},
        {"AssetSecurities", &d.AssetSecurities, &d.AssetSecuritiesBySecurity},
        {"RestShortSecurities", &d.RestShortSecurities, &d.RestShortSecuritiesBySecurity},
        {"RestrictOpenSecurity", &d.RestrictOpenSecurity, nullptr},
        {"LimitAllowedSecurity", &d.LimitAllowedSecurity, &d.LimitAllowedSecurityBySecurity},
    };
    for (const auto& list : lists)
    {
        WriteAllowedSecurityLists(*list.byClass, list.bySecurity, list.section, false, ini, "", "");
    }

    const char* const shortCheck = "ShortCheck";
    // Both flags are written only when set; a cleared flag leaves no key.
    if (d.Restricted)
    {
        ini.WriteString(shortCheck, "Restricted", "1");
    }
    if (d.Volume)
    {
        ini.WriteString(shortCheck, "Volume", "1");
    }
    // Every deviation that is set is kept: 0 of the closing price, and -200
    // and -1 of the others, read back as the values they are.
    if (!Near(d.PrevPricePercent, kNotSet))
    {
        ini.WriteString(shortCheck, "PrevPricePercent", Num(d.PrevPricePercent));
    }
    // The negated test includes the boundary: -200 itself is written, while a value clearly below
    // it, such as -250, counts as not set and is skipped.
    if (!Above(-200, d.CurrPricePercent))
    {
        ini.WriteString(shortCheck, "CurrPricePercent", Num(d.CurrPricePercent));
    }
    if (!Above(-200, d.LastPricePercent))
    {
        ini.WriteString(shortCheck, "LastPricePercent", Num(d.LastPricePercent));
    }

    // Repeated codes stay lines of their own.
    for (const auto& lag : d.ClientLag)
    {
        // A client's own lag is written only where it differs from the general CreditLag. With a
        // CreditLag of 2, an entry of 2 is dropped and an entry of 3 is kept, so changing
        // CreditLag also changes which client lines appear.
        if (!Near(lag->value, d.CreditLag))
        {
            ini.AddFloat("ClientLag", lag->code, lag->value);
        }
    }
    for (const auto& cval : d.ClientCvalSection)
    {
        // The same rule as for the lags, measured against the general ClientCval.
        if (!Near(cval->value, d.ClientCval))
        {
            ini.AddFloat("ClientCval", cval->code, cval->value);
        }
    }
    WriteSecurityWeights(ini, "SecurityWeight", "", true, nullptr, d.SecurityWeight);
    WriteSecurityDiscounts(ini, "SecurityDiscounts", "", true, nullptr, d.SecurityDiscounts);
    // The two minimum rates share the SecurityDiscounts section with the rows written just above,
    // so their key names are taken within that section. A rate of 0 is left out.
    if (!Near(d.MinDiscRateLong, 0))
    {
        ini.WriteString("SecurityDiscounts", "MinDiscRateLong", Num(d.MinDiscRateLong));
    }
    if (!Near(d.MinDiscRateShort, 0))
    {
        ini.WriteString("SecurityDiscounts", "MinDiscRateShort", Num(d.MinDiscRateShort));
    }
}

void WritePriceAndBoardSections(TMemIniFile& ini, const TOptDealer& d)
{
    // Stands in for an index that has no list, so that a missing list and an empty one are handled
    // alike below.
    const TPriceLimitList none;
    // The two loops yield four sections in this order: PriceLimit, Soft_PriceLimit, SecPriceLimit,
    // Soft_SecPriceLimit. Index 1 is the soft variant.
    for (const bool perSecurity : {false, true})
    {
        for (const int index : {0, 1})
        {
            const TPriceLimitList limits = d.PriceLimit.Get(index, none);
            const TPriceLimitList securityLimits = d.SecPriceLimit.Get(index, none);
            // Both lists of the index are looked at whichever section is being written. If
            // PriceLimit is empty and SecPriceLimit has one entry, both sections still get their
            // MIDDLE key. The soft pair is judged separately.
            const bool middleDue = !limits.empty() || !securityLimits.empty();
            // The AnsiString conversion is required: without it the plus sign would join two plain
            // character pointers, which does not compile.
            const AnsiString section = AnsiString(index ? "Soft_" : "") + (perSecurity ? "SecPriceLimit" : "PriceLimit");
            WritePriceLimitSection(ini, section, middleDue,
                                   perSecurity ? d.SecPriceLimit_MIDDLE.Get(index, 0)
                                               : d.PriceLimit_MIDDLE.Get(index, 0),
                                   perSecurity ? securityLimits : limits);
        }
    }
    // The credit pair follows the same MIDDLE rule, but has no soft variant and keeps its middle
    // types in plain fields.
    const bool creditDue = !d.CreditPriceLimit.empty() || !d.CreditSecPriceLimit.empty();
    WritePriceLimitSection(ini, "CreditPriceLimit", creditDue, d.CreditPriceLimit_MIDDLE, d.CreditPriceLimit);
    WritePriceLimitSection(ini, "CreditSecPriceLimit", creditDue, d.CreditSecPriceLimit_MIDDLE,
                           d.CreditSecPriceLimit);

    WriteNameValueLines(ini, "CheckPriceBoard", d.CheckPriceBoard, true);
    // The two CreateEmpty settings are written only when off, as "0", while CheckLimitCorrection
    // is written only when on, as "1". An absent key therefore means on for the first two and off
    // for the third.
    if (!d.CreateEmptyMoneyLimit)
    {
        ini.WriteString("LimitCorrection", "CreateEmptyMoneyLimit", "0");
    }
    if (!d.CreateEmptyDepoLimit)
    {
        ini.WriteString("LimitCorrection", "CreateEmptyDepoLimit", "0");
    }
    if (d.CheckLimitCorrection)
    {
        ini.WriteString("LimitCorrection", "CheckLimitCorrection", "1");
    }
    for (const auto& tag : d.BoardTag)
    {
        ini.WriteString("BoardTag", tag->key, NormalizeList(tag->value, true));
    }
    WriteLinesAsKeys(ini, "BrokerQuoteBoard", "", d.BrokerQuoteBoard);
    WriteGeneralKeys(ini, d, TGeneralStep::Boards);
    for (const auto& group : d.OrderPriceFor)
    {
        // The section name is cut to 26 characters. The prefix takes 14 of them, which leaves 12
        // for the class code, so a code of 13 characters loses its last one.
        const AnsiString section = ("OrderPriceFor_" + group->classCode).substr(0, 26);
        for (const auto& row : group->rows)
        {
            ini.WriteString(section, row->security, Num(row->value));
        }
    }
    // These lists all have the same form, their lines written as keys, so another list of this
    // kind needs only a row here.
    const struct
    {
        const char* section;
        const TStringList* lines;
    } boardLists[] = {
        {"TransferBoard", &d.TransferBoard},
        {"TransferMoneyBoard", &d.TransferMoneyBoard},
        {"ProhibitMarketSellBoard", &d.ProhibitMarketSellBoard},
        {"ProhibitStopOrders", &d.ProhibitStopOrders},
        {"ClassesWithoutLimitKinds", &d.ClassesWithoutLimitKinds},
        {"CheckCFIBoard", &d.CheckCFIBoard},
        {"NegDealClasses", &d.NegDealClasses},
        {"QuantityNotInLotsClasses", &d.QuantityNotInLotsClasses},
    };
    for (const auto& list : boardLists)
    {
        WriteLinesAsKeys(ini, list.section, "", *list.lines);
    }
    WriteTagValues(ini, "ProhibitMarketSellBoardShort", d.ProhibitMarketSellBoardShort);
    WriteTagValues(ini, "AllowMarketSellBoardShort", d.AllowMarketSellBoardShort);
    // TSCommission is a single comma-joined key in the section that also receives the
    // CurrBoardsCommission lines below. The count check avoids writing it with an empty value.
    if (d.TSCommission.Count())
    {
        ini.WriteString("CurrBoardsCommission", "TSCommission", Joined(d.TSCommission, ","));
    }
    WriteLinesAsKeys(ini, "CurrBoardsCommission", "", d.CurrBoardsCommission);
    // The scale rows and the scale settings go into the same CommissionScale section, rows first.
    WriteScaleRows(ini, "CommissionScale", d.CommissionScale);
    WriteCommissionScaleSettings(d.CommissionScaleSettings, "CommissionScale", ini, true);
}

} // namespace scrivel::writer
