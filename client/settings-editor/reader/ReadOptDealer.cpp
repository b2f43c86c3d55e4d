#include "reader/ReadOptDealer.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <string>
#include <unordered_map>

#include "model/ClassCommissions.h"
#include "model/ClassDirectory.h"
#include "model/ClientIndex.h"
#include "model/ClientSections.h"
#include "model/CodeLists.h"
#include "model/CommissionScaleSections.h"
#include "model/CommissionScales.h"
#include "model/InstrumentSets.h"
#include "model/LimitKindModel.h"
#include "model/LimitKinds.h"
#include "model/LimitLines.h"
#include "model/ListOrderings.h"
#include "model/margin/MarginLists.h"
#include "model/margin/MarginSections.h"
#include "model/RestrictionLines.h"
#include "model/RestrictionSections.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "model/SecuritySections.h"
#include "model/UserSections.h"
#include "model/margin/WeightSections.h"
#include "reader/SectionReaders.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "text/LineRules.h"
#include "text/MessageSink.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// The buckets of the client and template indexes the reader makes.
constexpr std::uint32_t kIndexBuckets = 300000;

const char* const kGeneral = "GENERAL";

// An error no section reader handles becomes a row of the section, and the
// load goes on with the next step.
void Step(const AnsiString& section, const std::function<void()>& step)
{
    try
    {
        step();
    }
    catch (const std::exception&)
    {
        TellMessage(Text(TextId::SectionReadError) + section);
    }
    catch (...)
    {
        TellMessage(Text(TextId::SectionReadError) + section);
    }
}

// One list of a soft-and-hard pair read as one step: the section's lines
// read, the list of that index emptied and parsed again from them.
template <class Pair, class Parse>
void StepPairLines(TMemIniFile& file, const AnsiString& section, Pair& pair, int index, const Parse& parse)
{
    Step(section, [&]
         {
             TStringList lines;
             file.ReadSectionValues(section, lines);
             auto& list = *pair.Ref(index, nullptr);
             list.clear();
             parse(list, lines);
         });
}

bool ReadFlag(TMemIniFile& file, const AnsiString& section, const AnsiString& key, int fallback)
{
    return file.ReadBool(section, key, fallback != 0);
}

// A time of day with the seconds dropped; -1 when not given or no time.
TDateTime ReadTimeOfDay(TMemIniFile& file, const AnsiString& section, const AnsiString& key)
{
    TDateTime time = -1;
    const AnsiString text = Trim(file.ReadString(section, key, ""));
    if (text.empty() || !TryStrToTime(text, time, PointFormat()))
    {
        return -1;
    }
    return TruncToMinutes(time);
}

// A comma list of the file into strings by its rule.
void ReadStrings(TMemIniFile& file, const AnsiString& section, const AnsiString& key, TStringsRule rule,
                 TStringList& strings)
{
    CommaTextToStrings(file.ReadString(section, key, ""), strings, rule == TStringsRule::SortedUpper);
}

void ReadDetailedDebugLog(TMemIniFile& file, TOptDealer& dealer)
{
    dealer.DetailedDebugLog = 0;
    dealer.DetailedDebugLogSize = 50;
    const AnsiString value = file.ReadString(kGeneral, "DetailedDebugLog", "");
    AnsiString rest = Trim(value);
    if (rest.empty())
    {
        return;
    }
    AnsiString item;
    CutFirstCommaItem(rest, item);
    int number = 0;
    if (!TryStrToInt(item, number))
    {
        ReportSectionError(kGeneral, value);
        return;
    }
    // The dealer library logs for any value but 0.
    dealer.DetailedDebugLog = number != 0 ? 1 : 0;
    if (Trim(rest).empty())
    {
        return;
    }
    CutFirstCommaItem(rest, item);
    if (!TryStrToInt(item, number))
    {
        ReportSectionError(kGeneral, value);
        return;
    }
    dealer.DetailedDebugLogSize = number;
}

void ReadDuplicateTransactions(TMemIniFile& file, TOptDealer& dealer)
{
    TStringList items;
    SplitToStringList(items, Trim(file.ReadString(kGeneral, "FloodControlOnDuplicateTransactions", "")), ",", false);
    const auto integerAt = [&items](int index)
    {
        int number = -1;
        return index < items.Count() && TryStrToInt(Trim(items.Strings(index)), number) ? number : -1;
    };
    const int count = integerAt(0);
    const int interval = integerAt(1);
    dealer.FloodControlOnDuplicateTransactions = count < 1 ? 0 : count;
    dealer.FloodControlOnDuplicateTransactionsInterval = count < 1 || interval < 1 ? 1 : interval;
}

void ReadPriceLimits(TMemIniFile& file, const AnsiString& section, int* middle, TPriceLimitList& list,
                     bool checkClasses)
{
    const TClassCheck check = [](const AnsiString& code) { return ClassDirectory().ClassExists(code); };
    TStringList lines;
    file.ReadSectionValues(section, lines);
    list.clear();
    ParsePriceLimitSection(section, middle, list, checkClasses ? &check : nullptr, lines);
}

// The firm-wide names that begin with "cl" and are no client's.
bool IsFirmSectionStartingCl(const AnsiString& name, const AnsiString& lower)
{
    for (const char* firm : {"clearingcommission", "clientlag", "clientcval", "clientspifprohibited",
                             "clientsnomulticurrency", "classeswithtradecurrency", "clearingschedule",
                             "classtolimitkind"})
    {
        if (lower == firm)
        {
            return true;
        }
    }
    for (const char* firm : {"ClassesWithoutLimitKinds", "ClientBuyMarketOrderInstruments",
                             "ClientMarketOrderPercentByClasses"})
    {
        if (SameNoCase(name, firm))
        {
            return true;
        }
    }
    return false;
}

// The record of a limit-kind section read as the base record's section
// reader reads one: through a list that holds only it.
void ReadLimitKindRecord(TDEClientMargin& record, TMemIniFile& file, const AnsiString& section)
{
    TOwnedList<TDEClientMargin> one;
    one.emplace_back(&record);
    try
    {
        ReadMarginSection(one, record.Code.str(), section, file, nullptr, record.LimitKind);
    }
    catch (...)
    {
        static_cast<void>(one.front().release());
        throw;
    }
    static_cast<void>(one.front().release());
}

class TSectionWalk
{
public:
    TSectionWalk(TMemIniFile& file, TOptDealer& dealer) : file_(file), dealer_(dealer) {}

    void Read(const AnsiString& name)
    {
        if (name.empty())
        {
            return;
        }
        const AnsiString lower = LowerCase(name);
        const char first = lower[0];
        if (first != 'c' && first != 'p' && first != 'u')
        {
            return;
        }
        int id = 0;
        if (lower == "u-1")
        {
            std::vector<TUserDE> read;
            ReadUserSection(read, name, file_);
            if (!read.empty())
            {
                dealer_.DefaultUser = std::move(read.front());
            }
        }
        else if (first == 'u')
        {
            if (TryStrToInt(name.substr(1), id))
            {
                ReadUserSection(dealer_.Users, name, file_);
            }
            else
            {
                InvalidName(name);
            }
        }
        else if (lower.starts_with("pretrade_"))
        {
            if (TryStrToInt(name.substr(9), id))
            {
                ReadPreTradeSection(dealer_.PretradeLimits, dealer_.PretradeFloodControl, name, file_);
            }
            else
            {
                InvalidName(name);
            }
        }
        else if (!IsFirmSectionStartingCl(name, lower) && lower.starts_with("cl"))
        {
            ReadClientSection(name, lower);
        }
    }

private:
    // Each such name is told: its settings would be lost on save.
    static void InvalidName(const AnsiString& name) { TellMessage(Text(TextId::InvalidSectionName) + name); }

    // The code before the suffix (from the third character), or false after
    // the invalid-name message for a code that is empty or too long.
    static bool CodeBefore(const AnsiString& name, std::size_t end, AnsiString& code)
    {
        code = end > 2 ? name.substr(2, end - 2) : AnsiString();
        if (code.empty() || code.size() > 12)
        {
            InvalidName(name);
            return false;
        }
        return true;
    }

    void ReadClientSection(const AnsiString& name, const AnsiString& lower)
    {
        const bool useScale = dealer_.UseCommissionScale;
        const bool kindMarker = lower.find("_limitkind_") != AnsiString::npos;
        const bool endsScale = lower.ends_with("_commissionscale");
        const bool endsMargin = lower.ends_with("_margin");
        const bool endsTemplate = lower.ends_with("_template");
        const std::size_t marginKind = lower.find("_margin_limitkind_");
        const std::size_t templateKind = lower.find("_margin_template_limitkind_");
        AnsiString code;
        const auto before = [&](const char* suffix) { return lower.size() - std::char_traits<char>::length(suffix); };
        if (!endsScale && !endsMargin && !endsTemplate && lower.find("volumebasedcommission_") == AnsiString::npos &&
            !kindMarker)
        {
            if (CodeBefore(name, name.size(), code))
            {
                ReadClientGeneralSection(*dealer_.FastClientGeneral, code, name, useScale, file_);
            }
        }
        else if (endsScale && !kindMarker)
        {
            if (CodeBefore(name, before("_commissionscale"), code))
            {
                ReadCommissionScaleSection(*dealer_.FastClientComisScale, code, name, file_);
            }
        }
        else if (endsMargin && !kindMarker)
        {
            if (CodeBefore(name, before("_margin"), code))
            {
                ReadBaseMargin(dealer_.ClientMargins, clientBases_, code, name);
                FindOrAddMarginLimitKind(code, 1, *dealer_.FastClientMarginLimitKind);
            }
        }
        else if (marginKind != AnsiString::npos)
        {
            if (CodeBefore(name, marginKind, code))
            {
                ReadKindMargin(dealer_.ClientMargins, clientBases_, *dealer_.FastClientMarginLimitKind, 1, code, name);
            }
        }
        else if (lower.ends_with("_client_template"))
        {
            if (CodeBefore(name, before("_client_template"), code))
            {
                ReadClientGeneralSection(*dealer_.FastTemplateGeneral, code, name, useScale, file_);
            }
        }
        else if (lower.ends_with("_commissionscale_template"))
        {
            if (CodeBefore(name, before("_commissionscale_template"), code))
            {
                ReadCommissionScaleSection(*dealer_.FastTemplateComisScale, code, name, file_);
            }
        }
        else if (lower.ends_with("_margin_template"))
        {
            if (CodeBefore(name, before("_margin_template"), code))
            {
                ReadBaseMargin(dealer_.TemplateMargins, templateBases_, code, name);
                FindOrAddMarginLimitKind(code, 2, *dealer_.FastTemplateMarginLimitKind);
            }
        }
        else if (templateKind != AnsiString::npos)
        {
            if (CodeBefore(name, templateKind, code))
            {
                ReadKindMargin(dealer_.TemplateMargins, templateBases_, *dealer_.FastTemplateMarginLimitKind, 2, code,
                               name);
            }
        }
        else if (lower.ends_with("_restriction_template"))
        {
            if (CodeBefore(name, before("_restriction_template"), code))
            {
                ReadRestrictionTemplateSection(dealer_.RestrictionTemplates, code, name, file_);
            }
        }
        else
        {
            ReadOtherClientSection(name, lower);
        }
    }

    using TBases = std::unordered_map<std::string, TDEClientMargin*>;

    // The code's base record (limit kind 0), found by its code and made at
    // the end of the list when missing.
    static TDEClientMargin& BaseOf(TOwnedList<TDEClientMargin>& list, TBases& bases, const AnsiString& code)
    {
        TDEClientMargin*& base = bases[EntryCode(code)];
        if (!base)
        {
            base = AddRecord(list, NewClientMargin(code, 0));
        }
        return *base;
    }

    // A margin section with lines into the code's base record.
    void ReadBaseMargin(TOwnedList<TDEClientMargin>& list, TBases& bases, const AnsiString& code,
                        const AnsiString& name)
    {
        if (file_.SectionExists(name))
        {
            ReadLimitKindRecord(BaseOf(list, bases, code), file_, name);
        }
    }

    // A "_limitkind_" + n section (n above 0) into the record of kind n in
    // the code's entry, made from the base record when new.
    void ReadKindMargin(TOwnedList<TDEClientMargin>& list, TBases& bases, TFastDEClientMarginLimitKind& index,
                        std::uint8_t owner, const AnsiString& code, const AnsiString& name)
    {
        const int kind = LimitKindFromKey(name);
        if (kind <= 0)
        {
            return;
        }
        TMarginLimitKindEntry* entry = index.FindOrAdd(code, owner);
        const TDEClientMargin& base = BaseOf(list, bases, code);
        ReadLimitKindRecord(*FindOrAddEntryRecord(*entry, kind, base, ModelMarginRecord()), file_, name);
    }

    // Volume-based commissions and sets of instruments; a section of
    // neither form is told as an invalid name.
    void ReadOtherClientSection(const AnsiString& name, const AnsiString& lower)
    {
        bool known = false;
        const std::size_t volume = lower.find("volumebasedcommission_");
        if (volume != AnsiString::npos)
        {
            known = true;
            const AnsiString code = volume > 3 ? name.substr(2, volume - 3) : AnsiString();
            TFastDEClientVolumeBasedComm& index = StrEndsWith("_Template", name, true)
                                                      ? *dealer_.FastTemplateVolumeBasedComm
                                                      : *dealer_.FastClientVolumeBasedComm;
            if (code.empty() || !ReadCodeVolumeCommission(file_, name, code, index))
            {
                TellMessage(Text(TextId::SectionReadError) + name);
            }
        }
        const std::size_t set = lower.find("setofinstruments_");
        const std::size_t end = set == AnsiString::npos ? AnsiString::npos : lower.rfind("_template");
        if (set != AnsiString::npos && end != AnsiString::npos && end > set + 17)
        {
            known = true;
            const AnsiString code = set > 3 ? name.substr(2, set - 3) : AnsiString();
            const AnsiString setName = name.substr(set + 17, end - set - 17);
            if (code.empty() ||
                !ReadTemplateSetOfInstruments(file_, name, code, *dealer_.FastTemplateSetsOfInstruments, setName))
            {
                TellMessage(Text(TextId::SectionReadError) + name);
            }
        }
        if (!known)
        {
            InvalidName(name);
        }
    }

    TMemIniFile& file_;
    TOptDealer& dealer_;
    TBases clientBases_;
    TBases templateBases_;
};

std::vector<int> PretradeUsers(const TOptDealer& dealer, bool floodControls)
{
    std::vector<int> ids;
    if (floodControls)
    {
        for (const auto& group : dealer.PretradeFloodControl)
        {
            ids.push_back(group->userId);
        }
    }
    else
    {
        for (const auto& group : dealer.PretradeLimits)
        {
            ids.push_back(group->userId);
        }
    }
    return ids;
}

} // namespace

double ReadSettingsNumber(TMemIniFile& file, const AnsiString& section, const AnsiString& key, double fallback)
{
    const AnsiString text = Trim(file.ReadString(section, key, ""));
    double value = 0;
    if (text.empty())
    {
        return fallback;
    }
    if (TryReadNumber(text, value))
    {
        return value;
    }
    const std::size_t comma = text.find(',');
    if (comma != AnsiString::npos && text.find(',', comma + 1) == AnsiString::npos &&
        text.find('.') == AnsiString::npos)
    {
        AnsiString pointed = text;
        pointed[comma] = '.';
        if (TryReadNumber(pointed, value))
        {
            return value;
        }
    }
    return fallback;
}

void ReadGeneralSection(TMemIniFile& file, TOptDealer& dealer)
{
#define GENERAL_FLAG(key, fallback) dealer.key = ReadFlag(file, kGeneral, #key, fallback);
#define GENERAL_INTEGER(key, fallback) dealer.key = file.ReadInteger(kGeneral, #key, fallback);
#define GENERAL_NUMBER(key, fallback) dealer.key = ReadSettingsNumber(file, kGeneral, #key, fallback);
#define GENERAL_TEXT(key, fallback) dealer.key = file.ReadString(kGeneral, #key, fallback);
#define GENERAL_STRINGS(key, rule) ReadStrings(file, kGeneral, #key, TStringsRule::rule, dealer.key);
#include "model/GeneralKeys.def"

    if (dealer.UseDiscountsType < 0)
    {
        dealer.UseDiscountsType = 3;
    }
    dealer.MDPlusMinMarginCalcRate = TruncToDecimals(2, dealer.MDPlusMinMarginCalcRate);
    dealer.BrokerRefRestrictedSymbols = Trim(dealer.BrokerRefRestrictedSymbols);
    dealer.PropClientLimitCurrency = dealer.PropClientLimitCurrency.substr(0, 12);
    dealer.PropClientLimitBoard = dealer.PropClientLimitBoard.substr(0, 4);
    dealer.AddSubClientDelimiter = Trim(dealer.AddSubClientDelimiter).substr(0, 1);
    dealer.Repo2Comment = dealer.Repo2Comment.substr(0, 20);
    dealer.AllowedISINPrefix = NormalizeSortedList(dealer.AllowedISINPrefix, true);
    if (file.ValueExists(kGeneral, "LimitKinds"))
    {
        dealer.LimitKinds = NormalizeLimitKindList(FormatLimitKindList(dealer.LimitKinds));
    }
    SplitToSortedStrings(dealer.MultiCurrInstrClasses, Trim(file.ReadString(kGeneral, "MultiCurrInstrClasses", "")),
                         true, ",");

    ReadDetailedDebugLog(file, dealer);

    dealer.OrderMaxValue = 0;
    dealer.OrderMaxValueCurrency = "";
    double orderMax = 0;
    AnsiString orderCurrency;
    if (ParseValueAndCode(file.ReadString(kGeneral, "OrderMaxValue", ""), orderMax, orderCurrency, 12))
    {
        dealer.OrderMaxValue = orderMax;
        dealer.OrderMaxValueCurrency = orderCurrency;
    }

    dealer.NegativeMoneyToShort =
        std::max(ParseNegativeMoneyToShort(file.ReadString(kGeneral, "NegativeMoneyToShort", ""),
                                           dealer.NegativeMoneyToShortClasses),
                 0);
    ReadLossLimit(kGeneral, dealer.LossLimit, dealer.LossLimitUnit, file);
    ReadFloodControl(kGeneral, dealer.FloodControlRecord, file);
    dealer.FloodControl = dealer.FloodControlRecord.count;
    dealer.FloodControlEnabled = dealer.FloodControlRecord.on;
    ReadDuplicateTransactions(file, dealer);
    ReadBaseDiscCoeff(file, kGeneral, dealer.BaseDiscCoeff1, dealer.BaseDiscCoeff3, dealer.BaseDiscCoeff2);
    ReadTwoFloatsKey(file, kGeneral, "VolatilityChangeScenarios", 100, dealer.VolatilityChangeScenarios2, 100,
                     dealer.VolatilityChangeScenarios1);
}

void ReadFirmSectionsBeforeWalk(TMemIniFile& file, TOptDealer& dealer)
{
    // The single keys of the firm-wide sections.
    Step("", [&]
         {
#define FIRM_FLAG(section, key, field, fallback) dealer.field = ReadFlag(file, #section, #key, fallback);
#define FIRM_INTEGER(section, key, field, fallback) dealer.field = file.ReadInteger(#section, #key, fallback);
#define FIRM_NUMBER(section, key, field, fallback) dealer.field = ReadSettingsNumber(file, #section, #key, fallback);
#define FIRM_TEXT(section, key, field, fallback) dealer.field = file.ReadString(#section, #key, fallback);
#define FIRM_TIME(section, key, field) dealer.field = ReadTimeOfDay(file, #section, #key);
#define FIRM_STRINGS(section, key, field, rule) ReadStrings(file, #section, #key, TStringsRule::rule, dealer.field);
#include "model/FirmKeys.def"
             dealer.CurrPricePercent = NormalizePricePercent(false, dealer.CurrPricePercent);
             dealer.LastPricePercent = NormalizePricePercent(false, dealer.LastPricePercent);
             dealer.IgnoreChecksClients = NormalizeList(dealer.IgnoreChecksClients, true);
         });

    Step("COMMISSION", [&]
         {
             SplitToSortedStrings(dealer.IncludeAccruedInt, Trim(file.ReadString("COMMISSION", "IncludeAccruedInt", "")),
                                  true, ",");
             dealer.IncludeAccruedIntAll = false;
             if (dealer.IncludeAccruedInt.Count() == 1)
             {
                 if (dealer.IncludeAccruedInt.Strings(0) == "1")
                 {
                     dealer.IncludeAccruedInt.Clear();
                     dealer.IncludeAccruedInt.Add("<ALL>");
                     dealer.IncludeAccruedIntAll = true;
                 }
                 else if (dealer.IncludeAccruedInt.Strings(0) == "0")
                 {
                     dealer.IncludeAccruedInt.Clear();
                 }
             }
             dealer.RepoBrokerRates.clear();
             ReadRepoBrokerCommission(dealer.RepoBrokerRates, "COMMISSION", file);
             if (!dealer.RepoBrokerRates.empty())
             {
                 dealer.RepoBroker = 0;
             }
             ReadClassCommissions(dealer.ClassCommissions, "COMMISSION", file);
             ReadRepoCommissions(dealer.RepoPerDayCommission, dealer.RepoScale, "COMMISSION", file);
         });
    Step("COMMISSIONSCALE", [&]
         {
             dealer.CommissionScale.clear();
             ReadCommissionScaleLines(dealer.CommissionScale, "COMMISSIONSCALE", dealer.CommissionScaleSettings, file);
         });
    const std::pair<const char*, TOwnedList<TBoardComisEx>*> boardCommissions[] = {
        {"BOARDCOMMISSION", &dealer.BoardCommission},
        {"ORGCOMMISSION", &dealer.OrgCommission},
        {"CLEARINGCOMMISSION", &dealer.ClearingCommission}};
    for (const auto& boardCommission : boardCommissions)
    {
        Step(boardCommission.first, [&]
             {
                 TStringList lines;
                 file.ReadSectionValues(boardCommission.first, lines);
                 boardCommission.second->clear();
                 ReadBoardCommissionSection(*boardCommission.second, boardCommission.first, lines);
             });
    }
    const auto readClassValues = [&](const char* section, TOwnedList<TClassValue>& list)
    {
        Step(section, [&]
             {
                 TStringList lines;
                 file.ReadSectionValues(section, lines);
                 list.clear();
                 ReadClassValueSection(list, section, lines);
             });
    };
    readClassValues("FUTURESCOMISSION", dealer.FuturesComission);
    Step("DerivativesBaseAssets", [&]
         {
             dealer.DerivativesBaseAssets.clear();
             ReadDerivativesBaseAssets(file, dealer.DerivativesBaseAssets);
         });
    readClassValues("FUTRISKLIMITINGPRICE", dealer.FutRiskLimitingPrice);
    Step("CommissionScaleBoards", [&] { ReadCommissionScaleBoards(file, dealer.CommissionScaleBoards, "", ""); });
    Step("CommissionScaleBoards_", [&] { ReadCommissionScalePlans(dealer.CommissionScaleBoardsGroups, file); });
    Step("VolumeBasedCommission_", [&] { ReadVolumeCommissionSections(dealer.VolumeBasedCommission, file); });
    Step("SetOfInstruments_", [&] { ReadSetsOfInstruments(dealer.SetOfInstruments, file); });
    Step("ALLOWEDSECURITY",
         [&] { ReadAllowedSecuritySection(&dealer.AllowedSecurity, nullptr, "ALLOWEDSECURITY", true, file); });
    Step("RestrictOpenSecurity", [&]
         { ReadAllowedSecuritySection(&dealer.RestrictOpenSecurity, nullptr, "RestrictOpenSecurity", false, file); });
}

void ReadClientAndUserSections(TMemIniFile& file, TOptDealer& dealer, AnsiString& limitKinds)
{
    dealer.FastClientGeneral = std::make_unique<TFastDEClientGeneral>(kIndexBuckets);
    dealer.FastTemplateGeneral = std::make_unique<TFastDEClientGeneral>(kIndexBuckets);
    dealer.FastClientComisScale = std::make_unique<TFastDEClientComisScale>(kIndexBuckets);
    dealer.FastTemplateComisScale = std::make_unique<TFastDEClientComisScale>(kIndexBuckets);
    dealer.FastClientMarginLimitKind = std::make_unique<TFastDEClientMarginLimitKind>(kIndexBuckets);
    dealer.FastTemplateMarginLimitKind = std::make_unique<TFastDEClientMarginLimitKind>(kIndexBuckets);
    dealer.FastClientVolumeBasedComm = std::make_unique<TFastDEClientVolumeBasedComm>(kIndexBuckets);
    dealer.FastTemplateVolumeBasedComm = std::make_unique<TFastDEClientVolumeBasedComm>(kIndexBuckets);
    dealer.FastTemplateSetsOfInstruments = std::make_unique<TFastDEClientSetsOfInstruments>(kIndexBuckets);
    dealer.ClientMargins.clear();
    dealer.TemplateMargins.clear();
    dealer.RestrictionTemplates.clear();
    dealer.Users.clear();

    // Each name's key is made once; the sort compares the keys. The order
    // ends with the whole names, which differ, so the names need not come
    // sorted.
    struct TNamed
    {
        TSectionReadingKey key;
        AnsiString name;
    };
    std::vector<TNamed> ordered;
    {
        const std::vector<std::string_view> names = file.SectionNamesAsAdded();
        ordered.reserve(names.size());
        for (const std::string_view name : names)
        {
            AnsiString text(name);
            TSectionReadingKey key = SectionReadingKey(text);
            ordered.push_back({std::move(key), std::move(text)});
        }
    }
    // Sorted as pointers: the names and keys stay where they are.
    std::vector<const TNamed*> byKey;
    byKey.reserve(ordered.size());
    for (const TNamed& named : ordered)
    {
        byKey.push_back(&named);
    }
    std::stable_sort(byKey.begin(), byKey.end(),
                     [](const TNamed* a, const TNamed* b)
                     { return CompareSectionReadingKeys(a->key, a->name, b->key, b->name) < 0; });
    TSectionWalk walk(file, dealer);
    for (const TNamed* named : byKey)
    {
        Step(named->name, [&] { walk.Read(named->name); });
    }
    // The margin records by code, "<GENERAL>" first.
    for (TOwnedList<TDEClientMargin>* margins : {&dealer.ClientMargins, &dealer.TemplateMargins})
    {
        SortRecords(*margins, [](const TDEClientMargin* a, const TDEClientMargin* b)
                    { return CompareCodesGeneralFirst(a->Code.str(), b->Code.str()); });
    }

    Step("", [&] { DeduplicateTemplateClients(dealer); });
    Step("", [&] { limitKinds = SyncLimitKinds(dealer); });
    Step("", [&]
         {
             AddMissingUsers(dealer.Users, PretradeUsers(dealer, true));
             AddMissingUsers(dealer.Users, PretradeUsers(dealer, false));
         });
}

void ReadFirmSectionsAfterWalk(TMemIniFile& file, TOptDealer& dealer)
{
    // Sections held as strings of their key names or whole lines.
#define FIRM_SECTION_STRINGS(field, rule, content)                                                                     \
    Step(#field, [&] {                                                                                                 \
        if (AnsiString(#content) == "KeyNames")                                                                        \
            file.ReadSection(#field, dealer.field);                                                                    \
        else                                                                                                           \
            file.ReadSectionValues(#field, dealer.field);                                                              \
    });
#include "model/FirmLists.def"

    Step("OrderPriceFor", [&]
         {
             const TClassCheck check = [](const AnsiString& code) { return ClassDirectory().ClassExists(code); };
             dealer.OrderPriceFor.clear();
             ReadOrderPriceFor(dealer.OrderPriceFor, "OrderPriceFor_", file, &check);
         });
    Step("ProhibitMarketSellBoardShort", [&]
         {
             dealer.ProhibitMarketSellBoardShort.clear();
             ReadBoardListSection(file, "ProhibitMarketSellBoardShort", true, dealer.ProhibitMarketSellBoardShort);
         });
    Step("AllowMarketSellBoardShort", [&]
         {
             dealer.AllowMarketSellBoardShort.clear();
             ReadBoardListSection(file, "AllowMarketSellBoardShort", true, dealer.AllowMarketSellBoardShort);
         });
    Step("CurrBoardsCommission", [&]
         {
             for (int i = dealer.CurrBoardsCommission.Count() - 1; i >= 0; --i)
             {
                 if (SameNoCase(dealer.CurrBoardsCommission.Strings(i), "TSCommission"))
                 {
                     dealer.CurrBoardsCommission.Delete(i);
                 }
             }
         });
    Step("BOARDTAG", [&]
         {
             const TClassCheck check = [](const AnsiString& code) { return ClassDirectory().ClassExists(code); };
             dealer.BoardTag.clear();
             ReadBoardTagSection(dealer.BoardTag, "BOARDTAG", "", true, false, file, &check);
         });
    Step("PriceLimit", [&]
         {
             for (const int index : {0, 1})
             {
                 const AnsiString prefix = index ? "Soft_" : "";
                 ReadPriceLimits(file, prefix + "PriceLimit", dealer.GetPriceLimit_MIDDLERef(index, nullptr),
                                 *dealer.GetPriceLimit(index), true);
             }
             for (const int index : {0, 1})
             {
                 const AnsiString prefix = index ? "Soft_" : "";
                 ReadPriceLimits(file, prefix + "SecPriceLimit", dealer.GetSecPriceLimit_MIDDLERef(index, nullptr),
                                 *dealer.GetSecPriceLimit(index), false);
             }
             ReadPriceLimits(file, "CreditPriceLimit", &dealer.CreditPriceLimit_MIDDLE, dealer.CreditPriceLimit, true);
             ReadPriceLimits(file, "CreditSecPriceLimit", &dealer.CreditSecPriceLimit_MIDDLE,
                             dealer.CreditSecPriceLimit, false);
         });
    const std::array<std::array<TOwnedList<TAllowedSecurity>*, 2>, 3> securityLists = {{
        {&dealer.AssetSecurities, &dealer.AssetSecuritiesBySecurity},
        {&dealer.RestShortSecurities, &dealer.RestShortSecuritiesBySecurity},
        {&dealer.LimitAllowedSecurity, &dealer.LimitAllowedSecurityBySecurity}}};
    const char* const securitySections[] = {"AssetSecurities", "RestShortSecurities", "LimitAllowedSecurity"};
    for (std::size_t i = 0; i < securityLists.size(); ++i)
    {
        Step(securitySections[i], [&]
             {
                 securityLists[i][0]->clear();
                 securityLists[i][1]->clear();
                 ReadAllowedSecuritySection(securityLists[i][0], securityLists[i][1], securitySections[i], true, file);
             });
    }
    Step("ClientLag", [&] { ReadClientValueSection(dealer.ClientLag, "ClientLag", file); });
    Step("ClientCval", [&] { ReadClientValueSection(dealer.ClientCvalSection, "ClientCval", file); });
    Step("SecurityWeight", [&] { ReadSecurityWeights(dealer.SecurityWeight, file); });
    Step("SecurityDiscounts", [&]
         { ReadSecurityDiscounts(dealer.SecurityDiscounts, dealer.MinDiscRateLong, dealer.MinDiscRateShort, file); });
    Step("SubBrokers", [&]
         {
             dealer.SubBrokers.clear();
             ReadSubBrokers(dealer.SubBrokers, file);
         });
    Step("InfoGlobals", [&] { ReadNameValueSection(file, "InfoGlobals", dealer.InfoGlobals); });
    Step("GlobalLimitTrdaccs", [&] { ReadNameValueSection(file, "GlobalLimitTrdaccs", dealer.GlobalLimitTrdaccs); });
    Step("SubBrokerGlobals", [&]
         {
             ReadSubBrokerGlobals(dealer.SubBrokers, file);
             ReadSubBrokerNoGlobals(dealer.SubBrokers, file);
             ReadSubBrokerYesGlobals(dealer.SubBrokers, file);
         });
    Step("ChangeClientCodes", [&] { ReadQuadSection(file, "ChangeClientCodes", dealer.ChangeClientCodes); });
    Step("SecurityAllowedTrdAcc", [&]
         {
             const auto code = [](const TSecurityTrdAcc& row) { return AnsiString(row.code); };
             ReadSecurityTrdAccSection("SecurityAllowedTrdAcc", dealer.SecurityAllowedTrdAcc, file);
             IndexOfSorted(dealer.SecurityAllowedTrdAcc, static_cast<const TSecurityTrdAcc*>(nullptr), code);
             ReadSecurityTrdAccSection("SecurityProhibitedTrdAcc", dealer.SecurityProhibitedTrdAcc, file);
             IndexOfSorted(dealer.SecurityProhibitedTrdAcc, static_cast<const TSecurityTrdAcc*>(nullptr), code);
         });

    struct TCodeListSection
    {
        const char* section;
        TOwnedList<TCodeList>* list;
        const char* prefix;
        int length;
    };
    const TCodeListSection codeLists[] = {
        {"AddLimitBoards", &dealer.AddLimitBoards, "", 12},
        {"AddREPOBoards", &dealer.AddREPOBoards, "", 12},
        {"AddMultiCurrency", &dealer.AddMultiCurrency, "", 12},
        {"CommissionTags", &dealer.CommissionTags, "Broker_", 4},
        {"AddLockedBoards", &dealer.AddLockedBoards, "", 12},
        {"AddZadolgBoards", &dealer.AddZadolgBoards, "", 12},
        {"AddMarketMarginalZadolg", &dealer.AddMarketMarginalZadolg, "", 4},
        {"AddLimitTrdacc", &dealer.AddLimitTrdacc, "", 12},
        {"AddREPOTrdacc", &dealer.AddREPOTrdacc, "", 12},
        {"AddCommonTrdacc", &dealer.AddCommonTrdacc, "", 12},
        {"AddNonMarginalBoard", &dealer.AddNonMarginalBoard, "", 12},
        {"REPOLimitTrdAcc", &dealer.REPOLimitTrdAcc, "", 12},
        {"REPOLimitBoards", &dealer.REPOLimitBoards, "", 12},
        {"SecToBoard", &dealer.SecToBoard, "", 12},
        {"IgnoreTrdAcc", &dealer.IgnoreTrdAcc, "", 12},
        {"AddLockedTrdAcc", &dealer.AddLockedTrdAcc, "", 12},
        {"SpecialTradingAccounts", &dealer.NonMarginTrdAcc, "NonMarginTrdAcc_", 4},
    };
    for (const TCodeListSection& codeList : codeLists)
    {
        Step(codeList.section, [&]
             { ReadCodeListSection(codeList.section, *codeList.list, file, codeList.prefix, codeList.length); });
    }
    Step("AddCommonSecTrdacc", [&]
         {
             dealer.AddCommonSecTrdacc.clear();
             ReadCommonSecTrdAccSection("AddCommonSecTrdacc", dealer.AddCommonSecTrdacc, file);
         });
    Step("ProhibitIcebergOrders", [&]
         {
             ReadClientsAllowedSection(file, "ProhibitIcebergOrders", dealer.ProhibitIcebergOrders,
                                       dealer.ProhibitIcebergOrdersMakeClientsAllowed);
             ReadClientsAllowedSection(file, "ProhibitAuctionOrders", dealer.ProhibitAuctionOrders,
                                       dealer.ProhibitAuctionOrdersMakeClientsAllowed);
         });
    for (const int index : {0, 1})
    {
        const AnsiString soft = index ? "Soft_" : "";
        const AnsiString section = soft + "ProhibitREPOByFirstPartSideAndTerm";
        StepPairLines(file, section, dealer.ProhibitREPOByFirstPartSideAndTerm, index,
                      [&](auto& list, const TStringList& lines) { ParseSecurityRestrictions(list, lines, section); });
    }
    for (const int index : {0, 1})
    {
        const AnsiString soft = index ? "Soft_" : "";
        const AnsiString section = soft + "SecurityRestricted";
        StepPairLines(file, section, dealer.SecurityRestricted, index,
                      [&](auto& list, const TStringList& lines) { ParseSecurityRestrictions(list, lines, section); });
    }
    Step("ChangeFutClientCodes", [&] { ReadFutFirmSections(file, dealer.ChangeFutClientCodesSection); });
    for (const int index : {0, 1})
    {
        const AnsiString section = AnsiString(index ? "Soft_" : "") + "RestOrdVolumeByAvgTurnover";
        Step(section, [&, index, section]
             {
                 dealer.SetBasePeriod(index, file.ReadInteger(section, "BasePeriod", 0));
                 auto& list = *dealer.RestOrdVolumeByAvgTurnover.Ref(index, nullptr);
                 list.clear();
                 ReadOrderVolumeByTurnover(file, section, "", list);
             });
    }
    for (const int index : {0, 1})
    {
        const AnsiString soft = index ? "Soft_" : "";
        const AnsiString counterparty = soft + "ProhibitedCPAndSettlementCurrency";
        const AnsiString repo = soft + "RestrictREPOWithCPBasedOnTerm";
        const AnsiString maxValue = soft + "RestrictMaxValueForSettlementCurrency";
        StepPairLines(file, counterparty, dealer.ProhibitedCPAndSettlementCurrency, index,
                      [&](auto& list, const TStringList& lines)
                      { ReadCPAndSettlementCurrencyLines(counterparty, "", lines, list); });
        StepPairLines(file, repo, dealer.RestrictREPOWithCPBasedOnTerm, index,
                      [&](auto& list, const TStringList& lines)
                      { ReadREPOWithCPBasedOnTermLines(repo, "", lines, list); });
        StepPairLines(file, maxValue, dealer.RestrictMaxValueForSettlementCurrency, index,
                      [&](auto& list, const TStringList& lines)
                      { ReadMaxValueForSettlementCurrencyLines(maxValue, "", lines, list); });
    }
    Step("MinClientAssets", [&]
         {
             dealer.MinClientAssets.clear();
             ReadMinClientAssets("MinClientAssets", dealer.MinClientAssets, file);
         });
    Step("CURRENCY", [&]
         {
             dealer.Currencies.clear();
             ReadCurrencySections(dealer.Currencies, file);
         });
    Step("SecLotBoard", [&]
         {
             dealer.SecLotBoard.clear();
             ReadSecLotBoard("SecLotBoard", dealer.SecLotBoard, file);
         });
    Step("OrderMaxValue", [&]
         {
             dealer.OrderMaxValueSection.clear();
             ReadOrderValueLimits(file, "OrderMaxValue", "", dealer.OrderMaxValueSection);
         });
    Step("OrderMinValue", [&]
         {
             dealer.OrderMinValue.clear();
             ReadOrderValueLimits(file, "OrderMinValue", "", dealer.OrderMinValue);
         });
    const std::pair<const char*, TOwnedList<TOrderQuantityLimit>*> quantityLimits[] = {
        {"MaxOrderQuantity", &dealer.MaxOrderQuantity},
        {"MinOrderQuantity", &dealer.MinOrderQuantity},
        {"FloodControlByInstrument", &dealer.FloodControlByInstrument}};
    for (const auto& quantityLimit : quantityLimits)
    {
        Step(quantityLimit.first, [&]
             {
                 quantityLimit.second->clear();
                 ReadOrderQuantityLimits(file, quantityLimit.first, "", *quantityLimit.second);
             });
    }
    Step("PriceLimitByTime", [&]
         {
             dealer.ReferencePrice.clear();
             dealer.PriceLimitByTime.clear();
             ReadReferencePrices(file, "PriceLimitByTime", dealer.ReferencePrice);
             ReadPriceLimitByTime(file, "PriceLimitByTime", "", dealer.PriceLimitByTime, true);
         });
    Step("MaxPositionLimit", [&]
         {
             dealer.MaxPositionLimit.clear();
             ReadMaxPositionLimit(file, "MaxPositionLimit", "", dealer.MaxPositionLimit);
         });
    Step("CounterpartyLimits", [&]
         {
             dealer.CounterpartyLimits.clear();
             ReadCounterpartyLimits(file, "CounterpartyLimits", dealer.CounterpartyLimits);
         });
    Step("NonCompBidShareRestriction", [&]
         {
             dealer.NonCompBidShareRestriction.clear();
             ReadNonCompBidShares(file, "NonCompBidShareRestriction", dealer.NonCompBidShareRestriction,
                                  dealer.NonCompBidShareRestrictionText);
         });
    Step("SettleCodesWithoutLimiting", [&]
         {
             dealer.SettleCodesWithoutLimiting.clear();
             ReadSettleCodesWithoutLimiting(file, "SettleCodesWithoutLimiting", dealer.SettleCodesWithoutLimiting);
         });
    Step("ClassToLimitKind", [&]
         {
             const TClassCheck check = [](const AnsiString& code) { return ClassDirectory().ClassExists(code); };
             dealer.ClassToLimitKind.clear();
             ReadLimitKindClassMap(file, "ClassToLimitKind", "", dealer.ClassToLimitKind, &check);
         });
    Step("SettleCodeToLimitKind", [&]
         {
             const TClassCheck check = [](const AnsiString& code) { return ClassDirectory().ClassExists(code); };
             dealer.SettleCodeToLimitKind.clear();
             ReadSettleCodeLimitKinds(file, "SettleCodeToLimitKind", "", dealer.SettleCodeToLimitKind, &check);
         });
    Step("SecurityToLimitKind", [&]
         {
             dealer.SecurityToLimitKind.clear();
             ReadLimitKindClassMap(file, "SecurityToLimitKind", "", dealer.SecurityToLimitKind, nullptr);
         });
    Step("CrossTradeRetry", [&]
         {
             dealer.CrossTradeRetrySection.clear();
             ReadTagListSection(dealer.CrossTradeRetrySection, "CrossTradeRetry", file);
         });
    Step("InstrumentsWithoutCurrencyRisk", [&]
         {
             dealer.InstrumentsWithoutCurrencyRisk.clear();
             ReadBoardListSection(file, "InstrumentsWithoutCurrencyRisk", false, dealer.InstrumentsWithoutCurrencyRisk);
         });
    Step("PositionPriceCurrency", [&]
         {
             dealer.PositionPriceCurrency.clear();
             ReadPositionPriceCurrency(file, "PositionPriceCurrency", dealer.FillPosPriceCurrForSecExclBonds,
                                       dealer.PositionPriceCurrency, dealer.FillPosPriceCurrForBonds);
         });
    Step("GrossLimitNoRefundClasses", [&]
         {
             dealer.GrossLimitNoRefundClasses.clear();
             ReadTagListSection(dealer.GrossLimitNoRefundClasses, "GrossLimitNoRefundClasses", file);
         });
    Step("AddCorrelation", [&]
         {
             dealer.AddCorrelation.clear();
             ReadCorrelations("AddCorrelation", "", dealer.AddCorrelation, file);
         });
    Step("RestrictSecurity", [&]
         {
             dealer.RestrictSecurity.clear();
             ReadRestrictSecurity("RestrictSecurity", dealer.RestrictSecurity, file);
         });
    Step("PortfolioRiskConfig", [&]
         {
             RemoveKeyLines(dealer.PortfolioRiskConfig,
                            {"OptionLiquidationValueByTheoreticalPrice", "PortfolioValueMode", "UseFullPortfolioValue"});
             dealer.PortfolioRiskConfigTemplates.clear();
             ReadTemplateNamedSections(file, "PortfolioRiskConfig_", dealer.PortfolioRiskConfigTemplates);
             dealer.BaseAssetsTemplates.clear();
             ReadTemplateNamedSections(file, "BaseAssets_Template_", dealer.BaseAssetsTemplates);
         });
    Step("RestrictOptionOrders", [&] { ReadRestrictOptionOrders(file, "RestrictOptionOrders", dealer.RestrictOptionOrders); });
    Step("MaxSettleDateByAssetType", [&]
         {
             TStringList lines;
             file.ReadSectionValues("MaxSettleDateByAssetType", lines);
             ReadMaxSettleDateByAssetType("MaxSettleDateByAssetType", lines, dealer.MaxSettleDateByAssetType);
         });
    Step("AllowedPartnersAndSettleCodes", [&]
         {
             TStringList lines;
             file.ReadSectionValues("AllowedPartnersAndSettleCodes", lines);
             dealer.AllowedPartnersAndSettleCodes.clear();
             ReadPartnersAndSettleCodes(dealer.AllowedPartnersAndSettleCodes, lines, "AllowedPartnersAndSettleCodes");
         });
    for (const int index : {0, 1})
    {
        const AnsiString section = AnsiString(index ? "Soft_" : "") + "ProhibitedPartnersAndSettleCodes";
        StepPairLines(file, section, dealer.ProhibitedPartnersAndSettleCodes, index,
                      [&](auto& list, const TStringList& lines) { ReadPartnersAndSettleCodes(list, lines, section); });
    }
    Step("MinOrderQuantityInSetTime", [&]
         { ReadMinOrderQuantityInSetTime(file, "MinOrderQuantityInSetTime", dealer.MinOrderQuantityInSetTime); });

    struct TClassListSection
    {
        const char* section;
        TOwnedList<TBoardTag>* list;
        bool normalize;
    };
    const TClassListSection classLists[] = {
        {"CommissionCurrency", &dealer.CommissionCurrency, true},
        {"CommissionSettingsCurrency", &dealer.CommissionSettingsCurrency, true},
        {"MOEXCommissionExportClasses", &dealer.MOEXCommissionExportClasses, true},
        {"ReplaceableInstruments", &dealer.ReplaceableInstruments, true},
        {"SubstitutableCurrencies", &dealer.SubstitutableCurrencies, false},
    };
    for (const TClassListSection& classList : classLists)
    {
        Step(classList.section, [&]
             {
                 classList.list->clear();
                 ReadBoardTagSection(*classList.list, classList.section, "", classList.normalize, false, file,
                                     nullptr);
             });
    }
    Step("CommissionWriteOffCurrency", [&]
         {
             ResetCommissionWriteOff(dealer.CommissionWriteOffCurrency);
             ReadCommissionWriteOffCurrency(dealer.CommissionWriteOffCurrency, file);
         });
    Step("ClientBuyMarketOrderInstruments", [&]
         {
             dealer.ClientBuyMarketOrderInstruments.clear();
             ReadBoardListSection(file, "ClientBuyMarketOrderInstruments", false,
                                  dealer.ClientBuyMarketOrderInstruments);
         });
    Step("ClientMarketOrderPercentByClasses", [&]
         {
             TStringList lines;
             file.ReadSectionValues("ClientMarketOrderPercentByClasses", lines);
             dealer.ClientMarketOrderPercentByClasses.clear();
             ReadClassValueLines(dealer.ClientMarketOrderPercentByClasses, "ClientMarketOrderPercentByClasses", lines,
                                 false);
         });
    Step("MarketToLimitOrderPricePercent", [&]
         {
             dealer.MarketToLimitOrderPricePercent.clear();
             ReadMarketToLimitOrderPricePercent(file, "MarketToLimitOrderPricePercent",
                                                dealer.MarketToLimitOrderPricePercent);
         });
    Step("TranoutTag", [&]
         {
             dealer.TranoutTag.clear();
             ReadTranoutTag(file, "TranoutTag", dealer.TranoutTag);
         });
    Step("DiscountsTypeByClasses",
         [&] { ReadDiscountsTypeByClasses(file, "DiscountsTypeByClasses", dealer.DiscountsTypeByClasses); });
    Step("ComplexInstruments", [&]
         {
             ReadGroupsOfInstruments(file, "ComplexInstruments", dealer.ComplexInstruments);
             ReadGroupsOfInstruments(file, "GroupsOfInstrumentsAndClasses", dealer.GroupsOfInstrumentsAndClasses);
             dealer.ComplexFIApprovedClients.clear();
             ReadNameValueSection(file, "ComplexFIApprovedClients", dealer.ComplexFIApprovedClients);
         });
}

void ReadAllSections(TMemIniFile& file, TOptDealer& dealer, AnsiString& limitKinds)
{
    dealer.Clear();
    dealer.SetDefaults();
    limitKinds.clear();
    // A NUL byte in a line is told (shown as a blank): a reader would take
    // the line only as far as its text reads.
    for (const TMemIniFile::TNulLine& nul : file.NulLines())
    {
        AnsiString shown = nul.line;
        std::replace(shown.begin(), shown.end(), '\0', ' ');
        ReportSectionError(nul.section, shown);
    }
    Step(kGeneral, [&] { ReadGeneralSection(file, dealer); });
    ReadFirmSectionsBeforeWalk(file, dealer);
    ReadClientAndUserSections(file, dealer, limitKinds);
    ReadFirmSectionsAfterWalk(file, dealer);
    Step("", [&] { ClassDirectory().ResolveUsers(dealer.Users); });
}

std::vector<AnsiString> ReadOptDealer(TMemIniFile& file, TOptDealer& dealer, AnsiString& limitKinds)
{
    TRecordedMessages rows;
    {
        TMessageSinkScope scope(rows);
        ReadAllSections(file, dealer, limitKinds);
    }
    return std::move(rows.messages);
}

} // namespace scrivel
