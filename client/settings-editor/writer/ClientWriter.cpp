// Steps 5 and 6: the users and their pre-trade sections, the client
// substitution codes, then every client's and template's sections.
#include <algorithm>
#include <unordered_map>

#include "model/ClassCommissions.h"
#include "model/ClientIndex.h"
#include "model/ClientSections.h"
#include "model/CodeLists.h"
#include "model/CommissionScales.h"
#include "model/InstrumentSets.h"
#include "model/SectionRules.h"
#include "model/margin/MarginLimitKinds.h"
#include "model/margin/MarginWriter.h"
#include "text/DealerEditorUtils.h"
#include "writer/WriteOptDealer.h"
#include "writer/WriterForms.h"
#include "writer/WriterSteps.h"

using namespace vcl;

namespace scrivel::writer
{
namespace
{

// Shorter codes are kept whole. Codes must differ within their first 12 characters to get sections
// of their own.
AnsiString SectionCode(const AnsiString& code)
{
    return code.substr(0, 12);
}

// A null index writes nothing, and empty slots are skipped. The cast is unchecked, so TItem must
// be the type the index really holds. Callers spell out both template arguments, because TItem
// cannot be deduced from a lambda passed as std::function.
template <class TIndex, class TItem>
void ForEachItem(const std::unique_ptr<TIndex>& index, const std::function<void(const TItem&)>& visit)
{
    if (!index)
    {
        return;
    }
    for (int i = 0; i < index->GetCount(); ++i)
    {
        if (const TObject* item = index->GetItem(i))
        {
            visit(*static_cast<const TItem*>(item));
        }
    }
}

// A null list gives an empty text, so the callers can write the Clients key without testing for a
// list first.
AnsiString ClientsText(const TStringList* clients)
{
    return clients ? Joined(*clients, ", ") : AnsiString();
}

// Leaves the key out altogether instead of writing it with an empty value.
void WriteIfNotBlank(TMemIniFile& ini, const AnsiString& section, const char* key, const AnsiString& value)
{
    if (!Blank(value))
    {
        ini.WriteString(section, key, value);
    }
}

void WriteJoinedIfAny(TMemIniFile& ini, const AnsiString& section, const char* key, const TStrings& list)
{
    if (list.Count())
    {
        ini.WriteString(section, key, Joined(list, ", "));
    }
}

// Every set value, 0 and below included: the dealer library reads a 0 as a
// maximum of its own.
void WriteOrderMaxValue(TMemIniFile& ini, const AnsiString& section, double value, const AnsiString& currency)
{
    // -1 is the mark for a value that is not set, compared with a tolerance because it is a
    // double.
    if (!Near(value, -1))
    {
        // The currency follows after a comma; without one the amount stands alone, with no comma
        // left behind.
        ini.WriteString(section, "OrderMaxValue", Num(value) + (currency.empty() ? "" : ", " + currency));
    }
}

// The commission amounts the section holds, then the scale's tariff plan and
// jump; the type itself is the caller's. Each is written whatever the type:
// the dealer library reads every amount (a stray one changes the rate it
// charges) and reads the plan and the jump under the scale type alone, so a
// save keeps what the file said without changing what it charges; the pages
// clear what a new type does not charge.
void WriteCommissionAmounts(TMemIniFile& ini, const AnsiString& section, const TDEClient& c)
{
    // Two tests for "not set" are in use: the two commissions written through this one are unset
    // at -1, the three written through the next by what Absent answers. A field moved from one to
    // the other could drop or add a key.
    const auto notMinusOne = [&](const char* key, double value)
    {
        if (!Near(value, -1))
        {
            ini.WriteString(section, key, Num(value));
        }
    };
    // A 0 is an amount too: only a file or a person puts it there, and the
    // dealer library reads it as a rate of its own.
    const auto set = [&](const char* key, double value)
    {
        if (!Absent(value))
        {
            ini.WriteString(section, key, Num(value));
        }
    };
    notMinusOne("BrokerCommission", c.BrokerCommission);
    notMinusOne("TradeCommission", c.TradeCommission);
    set("1SecCommission", c.OneSecCommission);
    set("TradeLotCommission", c.TradeLotCommission);
    set("MinValueDay", c.MinValueDay);
    if (!c.TPName.empty())
    {
        ini.WriteString(section, "TPName", c.TPName);
    }
    // A negative jump means not set; 0 is a setting and is written.
    if (c.CommissionScaleJump >= 0)
    {
        ini.WriteString(section, "CommissionScaleJump", Int(c.CommissionScaleJump));
    }
}

// What every client and template section ends with: the scale rounding,
// the per-class, REPO and futures commissions and the write-off currencies.
void WriteCommissionLines(TMemIniFile& ini, const AnsiString& section, const TDEClient& c, bool withFutures)
{
    // Here too a negative value stands for not set, and 0 is written.
    if (c.RoundScaleCommissionOnDayValue >= 0)
    {
        ini.WriteString(section, "RoundScaleCommissionOnDayValue", Int(c.RoundScaleCommissionOnDayValue));
    }
    WriteClassCommissions(c.ClassCommissions, section, "", ini);
    WriteRepoPerDayCommissions(c.DealLists().RepoPerDayCommission, section, "RepoPerDayCommission_", ini);
    WriteRepoScaleCommissions(c.DealLists().RepoScale, section, "RepoScale_", ini);
    // 0 is a REPO commission of its own, not the library's: only the
    // not-set value is left out.
    if (!Near(c.RepoBroker, -1))
    {
        ini.WriteString(section, "RepoBroker", Num(c.RepoBroker));
    }
    // The client section passes false and writes its futures lines itself further down, the
    // template section passes true. Were both to happen, the same lines would be written twice.
    if (withFutures)
    {
        WriteClassValueLines(c.FuturesComission, section, "", false, false, ini, "_FuturesComission");
    }
    WriteCommissionWriteOffCurrency(c.CommissionWriteOffCurrency, section, "CommissionWriteOffCurrency_", ini);
}

// The two switches let a caller put the trading accounts and the securities at different places in
// the section: the client writer asks for both at once, the template writer calls twice with other
// keys in between.
void WriteSecurityLists(TMemIniFile& ini, const AnsiString& section, const TDEClient& c, bool tradingAccounts,
                        bool securities)
{
    if (tradingAccounts)
    {
        WriteAllowedSecurityLists(c.TrdAcc, nullptr, section, false, ini, "_TRDACC", "");
    }
    if (securities)
    {
        WriteAllowedSecurityLists(c.Security, nullptr, section, false, ini, "_SECURITY", "");
        WriteAllowedSecurityLists(c.RestSecurity, nullptr, section, false, ini, "_RESTSECURITY", "");
        WriteAllowedSecurityLists(c.RestrictOpen, nullptr, section, false, ini, "_RESTRICTOPEN", "");
    }
}

void WriteOrderLines(TMemIniFile& ini, const AnsiString& section, const TDEClient& c)
{
    WriteClassValueLines(c.MinOrderQuantity, section, "MinOrderQuantity_", true, false, ini, "");
    WriteClassValueLines(c.OrderMinValue, section, "OrderMinValue_", false, true, ini, "");
}

void WriteProhibitedPartners(TMemIniFile& ini, const AnsiString& section, const TDEClient& c)
{
    // Set 0 goes under the plain key and set 1 under the key with the Soft_ prefix. Both are
    // dereferenced without a test, so the getter must answer a list for each.
    WritePartnersAndSettleCodes(section, "ProhibitedPartnersAndSettleCodes_",
                                *c.GetProhibitedPartnersAndSettleCodes_(0), ini);
    WritePartnersAndSettleCodes(section, "Soft_ProhibitedPartnersAndSettleCodes_",
                                *c.GetProhibitedPartnersAndSettleCodes_(1), ini);
}

void WriteClientSection(TMemIniFile& ini, const TOptDealer& d, const TDEClient& c)
{
    const AnsiString section = "cl" + SectionCode(c.Code);
    // The type a client has without an entry of its own: 1 with UseCommissionScale off, 2 with it
    // on. A client of type 1 is thus written out once the general switch is on, and a type other
    // than 1 or 2 is written in either case.
    const bool defaultType =
        (c.CommissionType == 1 && !d.UseCommissionScale) || (c.CommissionType == 2 && d.UseCommissionScale);
    if (!defaultType)
    {
        ini.WriteString(section, "CommissionType", Int(c.CommissionType));
    }
    WriteCommissionAmounts(ini, section, c);
    // The futures lines are held back here and follow after the order lines.
    WriteCommissionLines(ini, section, c, false);
    if (c.IgnoreUserCommission)
    {
        ini.WriteString(section, "IgnoreUserCommission", "1");
    }
    WriteSecurityLists(ini, section, c, true, true);
    WriteIfNotBlank(ini, section, "AllowedSettleCodes", c.AllowedSettleCodes);
    WriteIfNotBlank(ini, section, "ProhibitedSettleCodes", c.ProhibitedSettleCodes);
    WriteIfNotBlank(ini, section, "AllowedPartners", c.AllowedPartners);
    WriteIfNotBlank(ini, section, "ProhibitedPartners", c.ProhibitedPartners);
    WriteOrderMaxValue(ini, section, c.OrderMaxValue, c.OrderMaxValueCurrency);
    WriteJoinedIfAny(ini, section, "TransferBoard", c.Lists().TransferBoard);
    WriteJoinedIfAny(ini, section, "TransferMoneyBoard", c.Lists().TransferMoneyBoard);
    WriteJoinedIfAny(ini, section, "ClassesWithoutTSCommission", c.Lists().ClassesWithoutTSCommission);
    WriteJoinedIfAny(ini, section, "BrokerQuoteBoard", c.Lists().BrokerQuoteBoard);
    WriteJoinedIfAny(ini, section, "CheckCFIBoard", c.Lists().CheckCFIBoard);
    WriteJoinedIfAny(ini, section, "IgnoreCheckLimits", c.Lists().IgnoreCheckLimits);
    WriteJoinedIfAny(ini, section, "CurrBoards", c.Lists().CurrBoards);
    // Puts the credit limits after the ordinary ones; templates ask for the opposite order.
    WriteClientPriceLimits(ini, section, c, false);
    WriteClientCurrencyRates(section, c.Currencies, ini);
    WritePrefixedCodeLists(section, c.AddMultiCurrency, "AddMultiCurrency_", ini);
    WriteOrderLines(ini, section, c);
    WriteClassValueLines(c.FuturesComission, section, "", false, false, ini, "_FuturesComission");
    WriteLinesAsKeys(ini, section, "ProhibitStopOrders_", c.Lists().ProhibitStopOrders);
    WritePartnersAndSettleCodes(section, "AllowedPartnersAndSettleCodes_", c.DealLists().AllowedPartnersAndSettleCodes_,
                                ini);
    WriteProhibitedPartners(ini, section, c);
    // A client of nothing but defaults still is a client: an empty section
    // is not one, so its commission type is written even at its default.
    if (!ini.SectionExists(section))
    {
        // This test has to stay behind the other writes, since it asks whether they left anything.
        // A client of type 1 with the general switch off and nothing else set ends up with a
        // section of this one key.
        ini.WriteString(section, "CommissionType", Int(c.CommissionType));
    }
}

// userTemplates must hold the codes of the user templates from the whole index, sorted, before the
// first call; the link test below searches it.
void WriteTemplateSection(TMemIniFile& ini, const TDEClient& t, const TStringList& userTemplates)
{
    const AnsiString section = "cl" + SectionCode(t.Code) + "_Client_Template";
    // Written even when there are no clients, so the section exists for a template that has
    // nothing else set.
    ini.WriteString(section, "Clients", ClientsText(t.Clients.get()));
    WriteIfNotBlank(ini, section, "TemplateDescription", t.TemplateDescription);
    // A user template carries its flag, its description and the commission part at the end. The
    // lists and limits in the other branch are not written for it.
    if (t.UserTemplate)
    {
        ini.WriteString(section, "UserTemplate", "1");
    }
    else
    {
        int at = 0;
        // A link is kept when a user template of that code exists. One that points to a code no
        // longer among them is dropped from the file.
        if (!Blank(t.LinkedUserTemplate) && userTemplates.Find(t.LinkedUserTemplate, at))
        {
            ini.WriteString(section, "LinkedUserTemplate", t.LinkedUserTemplate);
        }
        // The flag decides, not the text: a list that is present but empty is written as a key
        // with an empty value and so stays different from no list.
        if (t.HasIncludeClientsWithLeverage)
        {
            ini.WriteString(section, "IncludeClientsWithLeverage", t.IncludeClientsWithLeverage);
        }
        WritePrefixedCodeLists(section, t.AddMultiCurrency, "AddMultiCurrency_", ini);
        WriteIfNotBlank(ini, section, "AllowedPartners", t.AllowedPartners);
        WritePartnersAndSettleCodes(section, "AllowedPartnersAndSettleCodes_",
                                    t.DealLists().AllowedPartnersAndSettleCodes_, ini);
        WriteIfNotBlank(ini, section, "AllowedSettleCodes", t.AllowedSettleCodes);
        WriteJoinedIfAny(ini, section, "BrokerQuoteBoard", t.Lists().BrokerQuoteBoard);
        WriteJoinedIfAny(ini, section, "CheckCFIBoard", t.Lists().CheckCFIBoard);
        // Credit limits come first in a template section, unlike in a client's.
        WriteClientPriceLimits(ini, section, t, true);
        WriteJoinedIfAny(ini, section, "CurrBoards", t.Lists().CurrBoards);
        if (t.IgnoreUserCommission)
        {
            ini.WriteString(section, "IgnoreUserCommission", "1");
        }
        // Trading accounts alone; the security lists follow after the prohibited partners.
        WriteSecurityLists(ini, section, t, true, false);
        WriteIfNotBlank(ini, section, "ProhibitedSettleCodes", t.ProhibitedSettleCodes);
        WriteIfNotBlank(ini, section, "ProhibitedPartners", t.ProhibitedPartners);
        WriteSecurityLists(ini, section, t, false, true);
        WriteOrderMaxValue(ini, section, t.OrderMaxValue, t.OrderMaxValueCurrency);
        WriteJoinedIfAny(ini, section, "TransferBoard", t.Lists().TransferBoard);
        WriteJoinedIfAny(ini, section, "TransferMoneyBoard", t.Lists().TransferMoneyBoard);
        WriteJoinedIfAny(ini, section, "ClassesWithoutTSCommission", t.Lists().ClassesWithoutTSCommission);
        WriteJoinedIfAny(ini, section, "IgnoreCheckLimits", t.Lists().IgnoreCheckLimits);
        WriteOrderLines(ini, section, t);
        WriteLinesAsKeys(ini, section, "ProhibitStopOrders_", t.Lists().ProhibitStopOrders);
        WriteProhibitedPartners(ini, section, t);
        WriteClientCurrencyRates(section, t.Currencies, ini);
    }
    // Written even where it equals the general default, unlike in a client section.
    ini.WriteString(section, "CommissionType", Int(t.CommissionType));
    WriteCommissionAmounts(ini, section, t);
    // Templates have their futures lines written in here, with the other commissions.
    WriteCommissionLines(ini, section, t, true);
}

void WriteScaleSection(TMemIniFile& ini, const AnsiString& section, const TClientCommissionScale& scale,
                       bool withClients)
{
    // Template scales name the clients they apply to; a client's own scale is tied to its code by
    // the section name.
    if (withClients)
    {
        ini.WriteString(section, "Clients", Joined(scale.clients, ", "));
    }
    for (const auto& row : scale.rows)
    {
        // The threshold is the key and the rate its value. Two rows whose thresholds give the same
        // text would share one key, and the later rate would replace the earlier, so thresholds
        // must differ as text.
        ini.WriteString(section, ScaleThresholdText(row->threshold), Num(row->rate));
    }
    WriteCommissionScaleSettings(scale.settings, section, ini, false);
}

// Shared by a margin template's base section and its limit kind sections. The template description
// is not written here, because it goes into the base section alone.
void WriteTemplateHeader(TMemIniFile& ini, const AnsiString& section, const TDEClientMargin& margin)
{
    ini.WriteString(section, "Clients", Joined(margin.Clients(), ", "));
    if (margin.HasIncludeClientsWithLeverage)
    {
        ini.WriteString(section, "IncludeClientsWithLeverage", margin.IncludeClientsWithLeverage);
    }
}

// The limit kinds of every code of the index, each against the code's base
// margin entry; a code without one is compared with a default entry, which
// the writer keeps to itself.
void WriteMarginLimitKinds(TMemIniFile& ini, const std::unique_ptr<TFastDEClientMarginLimitKind>& index,
                           const TOwnedList<TDEClientMargin>& bases, bool templates)
{
    if (!index)
    {
        return;
    }
    // The base entries by code, found once: a library of many clients is
    // written in one pass.
    std::unordered_map<AnsiString, const TDEClientMargin*> baseOf;
    // Room for as many codes as there are margin entries, so the map does not have to grow while
    // it is filled.
    baseOf.reserve(bases.size());
    for (const auto& margin : bases)
    {
        // Entries of another limit kind are no base to compare with.
        if (margin->LimitKind == 0)
        {
            // emplace keeps the first entry when a code occurs twice. The map borrows the
            // pointers; bases owns the entries and must stay unchanged during the walk.
            baseOf.emplace(margin->Code.str(), margin.get());
        }
    }
    ForEachItem<TFastDEClientMarginLimitKind, TMarginLimitKindEntry>(
        index,
        [&](const TMarginLimitKindEntry& entry)
        {
            // The lookup uses the full code, while the section name below uses the shortened one.
            const auto found = baseOf.find(entry.code);
            const TDEClientMargin* base = found == baseOf.end() ? nullptr : found->second;
            // Declared outside the row loop, so that a default entry stays alive for all the rows
            // that are compared with it.
            std::unique_ptr<TDEClientMargin> fallback;
            if (!base)
            {
                // Made for this one entry and freed with it; it does not enter the model.
                fallback.reset(NewClientMargin(entry.code, 0));
                base = fallback.get();
            }
            for (int i = 0; i < entry.rows.Count(); ++i)
            {
                const TDEClientMargin& record = *EntryRecord<TDEClientMargin>(entry, i);
                // Code ABC with limit kind 2 gives "clABC_Margin_LimitKind_2" for a client and
                // "clABC_Margin_Template_LimitKind_2" for a template.
                const AnsiString section = "cl" + SectionCode(entry.code) +
                                           (templates ? "_Margin_Template_LimitKind_" : "_Margin_LimitKind_") +
                                           Int(record.LimitKind);
                if (templates)
                {
                    WriteTemplateHeader(ini, section, record);
                }
                // The record is written against its base here, whereas a base section passes the
                // same entry in both places.
                WriteMarginSection(ini, section, false, *base, record);
            }
        });
}

void WriteRestrictionTemplate(TMemIniFile& ini, const TDEClientRestriction& r)
{
    const AnsiString section = "cl" + SectionCode(r.Code) + "_Restriction_Template";
    // Ref is called on the pairs through a non-const reference, which the const parameter does not
    // give. The cast serves to reach the lists; the code here assigns nothing through it.
    auto& t = const_cast<TDEClientRestriction&>(r);
    // Answers the list at index 0, written under the plain key. The explicit reference in the
    // return type hands out the list itself and not a copy.
    const auto hard = [](auto& pair) -> auto&
    {
        return *pair.Ref(0, nullptr);
    };
    // Answers the list at index 1, which goes under the key with the Soft_ prefix. Swapping the
    // two helpers would exchange the hard and soft restrictions in the file.
    const auto soft = [](auto& pair) -> auto&
    {
        return *pair.Ref(1, nullptr);
    };
    // As in the client templates, the key is written even when the list is empty or null.
    ini.WriteString(section, "Clients", ClientsText(r.Clients.get()));
    WriteIfNotBlank(ini, section, "TemplateDescription", r.TemplateDescription);
    WriteAllowedSecurityLists(r.SecurityAllowed_, nullptr, section, false, ini, "", "SecurityAllowed_");
    WriteSecurityRestrictions(section, "SecurityRestricted_", hard(t.SecurityRestricted_), false, ini);
    WriteSecurityRestrictions(section, "Soft_SecurityRestricted_", soft(t.SecurityRestricted_), false, ini);
    WriteCPAndSettlementCurrency(section, "ProhibitedCPAndSettlementCurrency_",
                                 hard(t.ProhibitedCPAndSettlementCurrency_), ini);
    WriteCPAndSettlementCurrency(section, "Soft_ProhibitedCPAndSettlementCurrency_",
                                 soft(t.ProhibitedCPAndSettlementCurrency_), ini);
    WriteREPOWithCPBasedOnTerm(section, "RestrictREPOWithCPBasedOnTerm_", hard(t.RestrictREPOWithCPBasedOnTerm_), ini);
    WriteREPOWithCPBasedOnTerm(section, "Soft_RestrictREPOWithCPBasedOnTerm_", soft(t.RestrictREPOWithCPBasedOnTerm_),
                               ini);
    WriteMaxValueForSettlementCurrency(section, "RestrictMaxValueForSettlementCurrency_",
                                       hard(t.RestrictMaxValueForSettlementCurrency_), ini);
    WriteMaxValueForSettlementCurrency(section, "Soft_RestrictMaxValueForSettlementCurrency_",
                                       soft(t.RestrictMaxValueForSettlementCurrency_), ini);
    WriteAllowedSecurityLists(r.RestrictREPOByFirstPartSide_, nullptr, section, true, ini, "",
                              "RestrictREPOByFirstPartSide_");
    WriteSecurityRestrictions(section, "ProhibitREPOByFirstPartSideAndTerm_",
                              hard(t.ProhibitREPOByFirstPartSideAndTerm_), true, ini);
    WriteSecurityRestrictions(section, "Soft_ProhibitREPOByFirstPartSideAndTerm_",
                              soft(t.ProhibitREPOByFirstPartSideAndTerm_), true, ini);
    // From here on, some limits have a single list and are passed directly; those with a hard and
    // a soft list still go through the two helpers.
    WriteOrderValueLimits(section, "OrderMaxValue_", r.OrderMaxValue_, ini);
    WriteOrderValueLimits(section, "OrderMinValue_", r.OrderMinValue_, ini);
    WriteOrderQuantityLimits(section, "MaxOrderQuantity_", r.MaxOrderQuantity_, ini);
    WriteOrderQuantityLimits(section, "MinOrderQuantity_", r.MinOrderQuantity_, ini);
    WriteOrderVolumeByTurnover(section, "RestOrdVolumeByAvgTurnover_", hard(t.RestOrdVolumeByAvgTurnover_), ini);
    WriteOrderVolumeByTurnover(section, "Soft_RestOrdVolumeByAvgTurnover_", soft(t.RestOrdVolumeByAvgTurnover_), ini);
    WritePriceLimitByTime(section, "PriceLimitByTime_", r.PriceLimitByTime_, nullptr, ini);
    WriteMaxPositionLimit(section, "MaxPositionLimit_", r.MaxPositionLimit_, ini);
    // Goes by the flag, so a list that is present but empty is kept as an empty value.
    if (r.HasIncludeClientsWithLeverage)
    {
        ini.WriteString(section, "IncludeClientsWithLeverage", r.IncludeClientsWithLeverage);
    }
    WriteMaxSettleDateByAssetType(section, "MaxSettleDateByAssetType_", r.MaxSettleDateByAssetType_, ini);
    if (r.QualifiedInvestors)
    {
        ini.WriteString(section, "QualifiedInvestors", "1");
    }
    if (!r.AccessToComplexInstruments.empty())
    {
        ini.WriteString(section, "AccessToComplexInstruments", r.AccessToComplexInstruments);
    }
    if (!Blank(r.AllowedISINPrefix))
    {
        // The prefixes are written in normalised form, so the text in the file can differ from the
        // text in the model.
        ini.WriteString(section, "AllowedISINPrefix", NormalizeSortedList(r.AllowedISINPrefix, false));
        // Tied to the prefix list: without prefixes the flag is left out even when it is set.
        if (r.AllowPosClosingForInvalidISINPrefix)
        {
            ini.WriteString(section, "AllowPosClosingForInvalidISINPrefix", "1");
        }
    }
}

// Answers the first entry with that id, or null when there is none; the entry stays owned by the
// model.
const TPretradeUserFloodControls* PretradeFloodOf(const TOptDealer& d, int userId)
{
    for (const auto& entry : d.PretradeFloodControl)
    {
        if (entry->userId == userId)
        {
            return entry.get();
        }
    }
    return nullptr;
}

// The same search over the tag limits, with null again for an id that has no entry.
const TPretradeUserTags* PretradeTagsOf(const TOptDealer& d, int userId)
{
    for (const auto& entry : d.PretradeLimits)
    {
        if (entry->userId == userId)
        {
            return entry.get();
        }
    }
    return nullptr;
}

// Writes nothing for a user who has neither flood rows nor tag rows. The whole of a row goes into
// the key, so rows must differ in some part of it to stay separate lines.
void WritePreTrade(TMemIniFile& ini, const TOptDealer& d, int userId)
{
    const AnsiString section = "PreTrade_" + Int(userId);
    if (const TPretradeUserFloodControls* flood = PretradeFloodOf(d, userId))
    {
        for (const auto& row : flood->rows)
        {
            // Rows without the program mark are left out of the file.
            if (row->program)
            {
                // "FloodControl, " takes 14 characters, so the cut at 26 leaves 12 for the client
                // code, the same length as in the tag lines below. Client ABC with 10
                // transactions, a check interval of 5 and a block interval of 60 gives
                // "FloodControl, ABC, 10, 5, 60" with the value 1.
                ini.WriteString(section,
                                ("FloodControl, " + row->client.str()).substr(0, 26) + ", " + Int(row->transactions) +
                                    ", " + Int(row->checkInterval) + ", " + Int(row->blockInterval),
                                "1");
            }
        }
    }
    if (const TPretradeUserTags* tags = PretradeTagsOf(d, userId))
    {
        for (const auto& row : tags->rows)
        {
            // The client and the tag are cut to 12 characters each; amount and currency complete
            // the key. The value tells whether the amount is a quantity, so two rows that differ
            // in this flag alone would share one key.
            ini.WriteString(section,
                            row->client.str().substr(0, 12) + ", " + row->tag.str().substr(0, 12) + ", " +
                                Num(row->amount) + ", " + row->currency.str(),
                            Flag(row->quantityUnit));
        }
    }
}

// A user's section. The default user ("u-1") writes its commissions of 0
// too: a section of only those would vanish otherwise, and a file without
// the section reads them as not set.
void WriteUserSection(TMemIniFile& ini, const AnsiString& section, const TUserDE& user, bool defaultUser)
{
    if (user.IgnoreNegDealCheck)
    {
        ini.WriteString(section, "IgnoreNegDealCheck", "1");
    }
    WriteIfNotBlank(ini, section, "LimitPrefix", user.LimitPrefix);
    WriteIfNotBlank(ini, section, "AllowedTrdAcc", user.AllowedTrdAcc);
    WriteIfNotBlank(ini, section, "ProhibedTrdAcc", user.ProhibedTrdAcc);
    // defaultUser is passed on here so that the commissions of 0 are written for the default user.
    WriteTradeCommissionKeys(section, user, ini, defaultUser);
    // The flags share one rule: 1 when set, no key when not. The order in this table is the order
    // of the keys in the section.
    const struct
    {
        const char* key;
        bool set;
    } flags[] = {{"IgnoreTransferCheck", user.IgnoreTransferCheck},
                 {"IgnoreSubClientOutTransferCheck", user.IgnoreSubClientOutTransferCheck},
                 {"IgnoreCheckTimeRestrict", user.IgnoreCheckTimeRestrict}};
    for (const auto& flag : flags)
    {
        if (flag.set)
        {
            ini.WriteString(section, flag.key, "1");
        }
    }
    // Uses the same not-set mark and currency form as the client sections.
    WriteOrderMaxValue(ini, section, user.OrderMaxValue, user.OrderMaxValueCurrency);
    WriteAllowedSecurityLists(user.Security, nullptr, section, false, ini, "_SECURITY", "");
    WriteAllowedSecurityLists(user.RestSecurity, nullptr, section, false, ini, "_RESTSECURITY", "");
    // The settings and their switch are stored apart in the user and joined here for the writer.
    WriteFloodControl(section, TFloodControl{user.FloodControl, user.FloodControlEnabled}, ini);
    WriteOrderQuantityLimits(section, "FloodControlByInstrument_", user.FloodControlByInstrument, ini);
    if (!user.ClassesWithoutOrderCheck.empty())
    {
        AnsiString line;
        for (const AnsiString& item : user.ClassesWithoutOrderCheck)
        {
            // Joined by a bare comma, without the space that the other lists have: items A and B
            // give "A,B".
            line += (line.empty() ? "" : ",") + item;
        }
        ini.WriteString(section, "ClassesWithoutOrderCheck", line);
    }
    WriteClassCommissions(user.CommissionByClassInstr, section, "CommissionByClassInstr_", ini);
    // A user of nothing but defaults is kept by one of his flags at its
    // default: an empty section is no user. The default user is there
    // without a section.
    if (!defaultUser && !ini.SectionExists(section))
    {
        // Tested after the other keys have been written, as in the client section, so the filler
        // key appears just when nothing else did.
        ini.WriteString(section, "IgnoreNegDealCheck", "0");
    }
}

} // namespace

// creditFirst moves the credit block as a whole: templates have it before the ordinary limits,
// clients after them. The content is the same either way.
void WriteClientPriceLimits(TMemIniFile& ini, const AnsiString& section, const TDEClient& c, bool creditFirst)
{
    const TClientPriceLimits& p = c.PriceLimits();
    // Kept in a lambda so that the block can run at either place without being written twice in
    // the code.
    const auto credit = [&]
    {
        const bool due = !p.CreditPriceLimit.empty() || !p.CreditSecPriceLimit.empty();
        // One filled list is enough for both middle price types to be written, the one of the
        // empty list included.
        if (due)
        {
            ini.WriteString(section, "CreditPriceLimit_MIDDLE", MiddlePriceTypeText(p.CreditPriceLimit_MIDDLE));
            ini.WriteString(section, "CreditSecPriceLimit_MIDDLE", MiddlePriceTypeText(p.CreditSecPriceLimit_MIDDLE));
        }
        WritePriceLimits(ini, section, "CreditPriceLimit_", p.CreditPriceLimit);
        WritePriceLimits(ini, section, "CreditSecPriceLimit_", p.CreditSecPriceLimit);
    };
    if (creditFirst)
    {
        credit();
    }
    // Stands in where no list exists for an index, so a missing list is handled like an empty one.
    const TPriceLimitList none;
    // The loops give the order PriceLimit_, Soft_PriceLimit_, SecPriceLimit_, Soft_SecPriceLimit_.
    // Index 0 is the hard set and 1 the soft one.
    for (const bool perSecurity : {false, true})
    {
        for (const int index : {0, 1})
        {
            const TPriceLimitList limits = p.PriceLimit.Get(index, none);
            const TPriceLimitList securityLimits = p.SecPriceLimit.Get(index, none);
            // The first piece is made an AnsiString because two plain character pointers cannot be
            // added.
            const AnsiString name = AnsiString(index ? "Soft_" : "") + (perSecurity ? "SecPriceLimit_" : "PriceLimit_");
            // Either list brings out the middle price type under both names of its set. With
            // nothing but soft security limits, both "Soft_PriceLimit_MIDDLE" and
            // "Soft_SecPriceLimit_MIDDLE" are written.
            if (!limits.empty() || !securityLimits.empty())
            {
                // 0 is the type used when none is stored for this index.
                const int middle =
                    perSecurity ? p.SecPriceLimit_MIDDLE.Get(index, 0) : p.PriceLimit_MIDDLE.Get(index, 0);
                ini.WriteString(section, name + "MIDDLE", MiddlePriceTypeText(middle));
            }
            WritePriceLimits(ini, section, name, perSecurity ? securityLimits : limits);
        }
    }
    if (!creditFirst)
    {
        credit();
    }
}

void WriteUserSections(TMemIniFile& ini, const TOptDealer& d)
{
    // The default user holds what every user holds: one writer for both.
    WriteUserSection(ini, "u-1", d.DefaultUser, true);
    for (const TUserDE& user : d.Users)
    {
        // User 5 gets the section "u5". The id must be unique among the users, or two of them
        // would write into one section.
        WriteUserSection(ini, "u" + Int(user.UserId), user, false);
    }
    // Pre-trade lines of an id without a user are not written.
    for (const TUserDE& user : d.Users)
    {
        // A second pass over the users, so the pre-trade sections come after the last user section
        // and not between them.
        WritePreTrade(ini, d, user.UserId);
    }
    WriteQuadSection(ini, "ChangeClientCodes", d.ChangeClientCodes);
}

void WriteClientAndTemplateSections(TMemIniFile& ini, const TOptDealer& d)
{
    // Clients come first with their general, scale, margin and limit kind sections; the templates
    // then follow in the same order, with the restriction templates at the end.
    ForEachItem<TFastDEClientGeneral, TDEClient>(d.FastClientGeneral,
                                                 [&](const TDEClient& client) { WriteClientSection(ini, d, client); });
    // A client's scale is handed on without a test for rows or settings, unlike a template's.
    ForEachItem<TFastDEClientComisScale, TClientCommissionScale>(
        d.FastClientComisScale, [&](const TClientCommissionScale& scale)
        { WriteScaleSection(ini, "cl" + SectionCode(scale.code) + "_CommissionScale", scale, false); });
    for (const auto& margin : d.ClientMargins)
    {
        // A base entry is its own base, so the same margin is passed twice.
        WriteMarginSection(ini, "cl" + SectionCode(margin->Code) + "_Margin", true, *margin, *margin);
    }
    // Takes the same margin list that was written just above and picks the comparison bases out of
    // it.
    WriteMarginLimitKinds(ini, d.FastClientMarginLimitKind, d.ClientMargins, false);

    TStringList userTemplates;
    // Set before the codes are added: Find searches a sorted list, and the handling of duplicates
    // has no effect on an unsorted one.
    userTemplates.SetSorted(true);
    // A link must match the user template's code in upper and lower case as well.
    userTemplates.SetCaseSensitive(true);
    userTemplates.SetDuplicates(dupIgnore);
    // A pass of its own before any template is written, because a template may link to a user
    // template that comes later in the index.
    ForEachItem<TFastDEClientGeneral, TDEClient>(d.FastTemplateGeneral,
                                                 [&](const TDEClient& t)
                                                 {
                                                     if (t.UserTemplate)
                                                     {
                                                         userTemplates.Add(t.Code);
                                                     }
                                                 });
    ForEachItem<TFastDEClientGeneral, TDEClient>(d.FastTemplateGeneral, [&](const TDEClient& t)
                                                 { WriteTemplateSection(ini, t, userTemplates); });
    ForEachItem<TFastDEClientComisScale, TClientCommissionScale>(
        d.FastTemplateComisScale,
        [&](const TClientCommissionScale& scale)
        {
            // An entry of neither rows nor settings is no scale; one of
            // settings alone is one the page made.
            if (!scale.rows.empty() || CommissionScaleSettingsWritten(scale.settings, false))
            {
                // These sections name their clients, which is why the last argument is true here
                // and false for the clients' own scales.
                WriteScaleSection(ini, "cl" + SectionCode(scale.code) + "_CommissionScale_Template", scale, true);
            }
        });
    for (const auto& margin : d.TemplateMargins)
    {
        const AnsiString section = "cl" + SectionCode(margin->Code) + "_Margin_Template";
        // The clients and the leverage list open the section, then the description, then the
        // margin values.
        WriteTemplateHeader(ini, section, *margin);
        WriteIfNotBlank(ini, section, "TemplateDescription", margin->BaseSettings().TemplateDescription);
        WriteMarginSection(ini, section, true, *margin, *margin);
    }
    // true selects the template form of the section name and adds the header with clients and
    // leverage to each limit kind section.
    WriteMarginLimitKinds(ini, d.FastTemplateMarginLimitKind, d.TemplateMargins, true);
    for (const auto& restriction : d.RestrictionTemplates)
    {
        WriteRestrictionTemplate(ini, *restriction);
    }
}

} // namespace scrivel::writer
