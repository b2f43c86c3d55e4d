#include "reader/ReadOptDealer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "model/ClassCommissions.h"
#include "model/ClassDirectory.h"
#include "model/ClientIndex.h"
#include "model/ClientSections.h"
#include "model/CodeLists.h"
#include "model/CodeValidators.h"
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
#include "text/ReadingThreads.h"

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

// A list of a section's keys that holds as one item keys the dealer
// library tells apart (letters of the code page in two cases): each such
// line is told with the one the list keeps and shows.
void TellKeysHeldAsOne(TMemIniFile& file, const AnsiString& section, const TStringList& held)
{
    const auto lines = file.SectionLines(section);
    if (!lines || lines->size() == static_cast<std::size_t>(held.Count()))
    {
        return;
    }
    const auto keyOf = [](std::string_view line) { return Trim(AnsiString(line.substr(0, line.find('=')))); };
    for (const std::string_view line : *lines)
    {
        const AnsiString key = keyOf(line);
        const int at = held.IndexOf(key);
        if (at >= 0 && held.Strings(at) != key)
        {
            const auto kept = std::find_if(lines->begin(), lines->end(),
                                           [&](std::string_view other) { return keyOf(other) == held.Strings(at); });
            TellMessage(Text(TextId::ReaderKeysHeldAsOne) + section + Text(TextId::ReaderKeysHeldAsOneLines) +
                        (kept != lines->end() ? AnsiString(*kept) : held.Strings(at)) + ", " + AnsiString(line));
        }
    }
}

// The record of a limit-kind section read as the base record's section
// reader reads one: through a list that holds only it.
void ReadLimitKindRecord(TDEClientMargin& record, TMemIniFile& file, const AnsiString& section)
{
    record.FromFile = true;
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

// The forms of a client section's name as the walk reads them. The first
// eight are the records of one code (its general settings, commission scale
// and margins, a client's or a template's); the walk reads those into its
// targets, the rest into the model.
enum class TClientForm
{
    General,
    Scale,
    Margin,
    KindMargin,
    TemplateGeneral,
    TemplateScale,
    TemplateMargin,
    TemplateKindMargin,
    RestrictionTemplate,
    Other,
};

struct TClientName
{
    TClientForm form;
    // Where the code ends in the name (it starts at the third character);
    // none for Other.
    std::size_t codeEnd;
};

// The form of a client section, by its lower-cased name.
TClientName ClientNameOf(const AnsiString& lower)
{
    const bool kindMarker = lower.find("_limitkind_") != AnsiString::npos;
    const bool endsScale = lower.ends_with("_commissionscale");
    const bool endsMargin = lower.ends_with("_margin");
    const bool endsTemplate = lower.ends_with("_template");
    const auto before = [&](const char* suffix) { return lower.size() - std::char_traits<char>::length(suffix); };
    if (!endsScale && !endsMargin && !endsTemplate && lower.find("volumebasedcommission_") == AnsiString::npos &&
        !kindMarker)
    {
        return {TClientForm::General, lower.size()};
    }
    if (endsScale && !kindMarker)
    {
        return {TClientForm::Scale, before("_commissionscale")};
    }
    if (endsMargin && !kindMarker)
    {
        return {TClientForm::Margin, before("_margin")};
    }
    if (const std::size_t at = lower.find("_margin_limitkind_"); at != AnsiString::npos)
    {
        return {TClientForm::KindMargin, at};
    }
    if (lower.ends_with("_client_template"))
    {
        return {TClientForm::TemplateGeneral, before("_client_template")};
    }
    if (lower.ends_with("_commissionscale_template"))
    {
        return {TClientForm::TemplateScale, before("_commissionscale_template")};
    }
    if (lower.ends_with("_margin_template"))
    {
        return {TClientForm::TemplateMargin, before("_margin_template")};
    }
    if (const std::size_t at = lower.find("_margin_template_limitkind_"); at != AnsiString::npos)
    {
        return {TClientForm::TemplateKindMargin, at};
    }
    if (lower.ends_with("_restriction_template"))
    {
        return {TClientForm::RestrictionTemplate, before("_restriction_template")};
    }
    return {TClientForm::Other, AnsiString::npos};
}

// Whether the walk reads the name as a client section: a firm-wide
// section's name that begins with "cl" is none.
bool IsClientSectionName(const AnsiString& name, const AnsiString& lower)
{
    return lower.starts_with("cl") && !IsFirmSectionStartingCl(name, lower);
}

// The code of a record section's name, or empty when the walk reads none
// from it (an empty code or one too long, told as an invalid name).
AnsiString RecordCodeOf(const AnsiString& name, std::size_t end)
{
    AnsiString code = end > 2 ? name.substr(2, end - 2) : AnsiString();
    return code.size() > 12 ? AnsiString() : code;
}

// A client section of none of the forms above: a volume-based commission
// group of a client or template, or a template's set of instruments, as
// the walk reads it (a name of neither form is an invalid one).
struct TOtherClientName
{
    bool volume = false;
    bool set = false;
    AnsiString volumeCode;
    AnsiString setCode;
    AnsiString setName;
};

TOtherClientName OtherClientNameOf(const AnsiString& name, const AnsiString& lower)
{
    TOtherClientName other;
    const std::size_t volume = lower.find("volumebasedcommission_");
    if (volume != AnsiString::npos)
    {
        other.volume = true;
        other.volumeCode = volume > 3 ? name.substr(2, volume - 3) : AnsiString();
    }
    const std::size_t set = lower.find("setofinstruments_");
    const std::size_t end = set == AnsiString::npos ? AnsiString::npos : lower.rfind("_template");
    if (set != AnsiString::npos && end != AnsiString::npos && end > set + 17)
    {
        other.set = true;
        other.setCode = set > 3 ? name.substr(2, set - 3) : AnsiString();
        other.setName = name.substr(set + 17, end - set - 17);
    }
    return other;
}

// Where the walk puts the records of client sections: the model's own
// lists, or those of one range of a read on several threads.
struct TClientTargets
{
    TFastDEClientGeneral* clientGeneral;
    TFastDEClientGeneral* templateGeneral;
    TFastDEClientComisScale* clientScales;
    TFastDEClientComisScale* templateScales;
    TFastDEClientMarginLimitKind* clientKinds;
    TFastDEClientMarginLimitKind* templateKinds;
    TOwnedList<TDEClientMargin>* clientMargins;
    TOwnedList<TDEClientMargin>* templateMargins;
};

TClientTargets TargetsOf(TOptDealer& dealer)
{
    return {dealer.FastClientGeneral.get(),         dealer.FastTemplateGeneral.get(),
            dealer.FastClientComisScale.get(),      dealer.FastTemplateComisScale.get(),
            dealer.FastClientMarginLimitKind.get(), dealer.FastTemplateMarginLimitKind.get(),
            &dealer.ClientMargins,                  &dealer.TemplateMargins};
}

class TSectionWalk
{
public:
    // The records of client sections go to the targets, everything else
    // into the dealer.
    TSectionWalk(TMemIniFile& file, TOptDealer& dealer, const TClientTargets& targets)
        : file_(file), dealer_(dealer), targets_(targets)
    {
    }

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
        else if (IsClientSectionName(name, lower))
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
        const TClientName form = ClientNameOf(lower);
        AnsiString code;
        if (form.form != TClientForm::Other && !CodeBefore(name, form.codeEnd, code))
        {
            return;
        }
        if ((form.form == TClientForm::RestrictionTemplate || form.form == TClientForm::TemplateGeneral) &&
            TemplateCodeReadAsMargin(code))
        {
            TellMessage(Text(form.form == TClientForm::RestrictionTemplate
                                 ? TextId::ReaderMarginInRestrictionTemplateName
                                 : TextId::ReaderMarginInCommissionTemplateName) +
                        name);
        }
        switch (form.form)
        {
        case TClientForm::General:
            ReadClientGeneralSection(*targets_.clientGeneral, code, name, useScale, file_);
            break;
        case TClientForm::Scale:
            ReadCommissionScaleSection(*targets_.clientScales, code, name, file_);
            break;
        case TClientForm::Margin:
            ReadBaseMargin(*targets_.clientMargins, clientBases_, code, name);
            FindOrAddMarginLimitKind(code, 1, *targets_.clientKinds);
            break;
        case TClientForm::KindMargin:
            ReadKindMargin(*targets_.clientMargins, clientBases_, *targets_.clientKinds, 1, code, name);
            break;
        case TClientForm::TemplateGeneral:
            ReadClientGeneralSection(*targets_.templateGeneral, code, name, useScale, file_);
            break;
        case TClientForm::TemplateScale:
            ReadCommissionScaleSection(*targets_.templateScales, code, name, file_);
            break;
        case TClientForm::TemplateMargin:
            ReadBaseMargin(*targets_.templateMargins, templateBases_, code, name);
            FindOrAddMarginLimitKind(code, 2, *targets_.templateKinds);
            break;
        case TClientForm::TemplateKindMargin:
            ReadKindMargin(*targets_.templateMargins, templateBases_, *targets_.templateKinds, 2, code, name);
            break;
        case TClientForm::RestrictionTemplate:
            ReadRestrictionTemplateSection(dealer_.RestrictionTemplates, code, name, file_);
            break;
        case TClientForm::Other:
            ReadOtherClientSection(name, lower);
            break;
        }
    }

    // The sections come grouped by code: the base section and the code's
    // limit-kind sections ask one after the other, so the last code found
    // answers most asks without the map.
    struct TBases
    {
        std::unordered_map<std::string, TDEClientMargin*> byCode;
        AnsiString lastCode;
        TDEClientMargin* last = nullptr;
    };

    // The code's base record (limit kind 0), found by its code and made at
    // the end of the list when missing.
    static TDEClientMargin& BaseOf(TOwnedList<TDEClientMargin>& list, TBases& bases, const AnsiString& code)
    {
        AnsiString key = EntryCode(code);
        if (bases.last && key == bases.lastCode)
        {
            return *bases.last;
        }
        TDEClientMargin*& base = bases.byCode[key];
        if (!base)
        {
            base = AddRecord(list, NewClientMargin(code, 0));
        }
        bases.lastCode = std::move(key);
        bases.last = base;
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
        const TOtherClientName other = OtherClientNameOf(name, lower);
        if (other.volume)
        {
            const AnsiString& code = other.volumeCode;
            TFastDEClientVolumeBasedComm& index = StrEndsWith("_Template", name, true)
                                                      ? *dealer_.FastTemplateVolumeBasedComm
                                                      : *dealer_.FastClientVolumeBasedComm;
            if (code.empty() || !ReadCodeVolumeCommission(file_, name, code, index))
            {
                TellMessage(Text(TextId::SectionReadError) + name);
            }
        }
        if (other.set)
        {
            if (other.setCode.empty() ||
                !ReadTemplateSetOfInstruments(file_, name, other.setCode, *dealer_.FastTemplateSetsOfInstruments,
                                              other.setName))
            {
                TellMessage(Text(TextId::SectionReadError) + name);
            }
        }
        if (!other.volume && !other.set)
        {
            InvalidName(name);
        }
    }

    TMemIniFile& file_;
    TOptDealer& dealer_;
    TClientTargets targets_;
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

    // No value is no maximum; one that is no number reads as 0, as the
    // dealer library reads it.
    const AnsiString orderMaxText = file.ReadString(kGeneral, "OrderMaxValue", "");
    dealer.OrderMaxValue = Trim(orderMaxText).empty() ? -1 : 0;
    dealer.OrderMaxValueCurrency = "";
    double orderMax = 0;
    AnsiString orderCurrency;
    if (ParseValueAndCode(orderMaxText, orderMax, orderCurrency, 12))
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

namespace
{

// The class check of the steps that take only known classes.
const TClassCheck* ClassCheck(bool checkClasses)
{
    static const TClassCheck check = [](const AnsiString& code) { return ClassDirectory().ClassExists(code); };
    return checkClasses ? &check : nullptr;
}

// The steps of list rows with behaviour of their own: the reading of the
// row's section, told under the row's section name.
namespace hooks
{

void Commission(TMemIniFile& file, TOptDealer& dealer)
{
    SplitToSortedStrings(dealer.IncludeAccruedInt, Trim(file.ReadString("COMMISSION", "IncludeAccruedInt", "")), true,
                         ",");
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
}

void CommissionScale(TMemIniFile& file, TOptDealer& dealer)
{
    dealer.CommissionScale.clear();
    ReadCommissionScaleLines(dealer.CommissionScale, "COMMISSIONSCALE", dealer.CommissionScaleSettings, file);
}

void CommissionScaleBoards(TMemIniFile& file, TOptDealer& dealer)
{
    ReadCommissionScaleBoards(file, dealer.CommissionScaleBoards, "", "");
}

void OrderPriceFor(TMemIniFile& file, TOptDealer& dealer)
{
    dealer.OrderPriceFor.clear();
    ReadOrderPriceFor(dealer.OrderPriceFor, "OrderPriceFor_", file, ClassCheck(true));
}

void SecurityDiscounts(TMemIniFile& file, TOptDealer& dealer)
{
    ReadSecurityDiscounts(dealer.SecurityDiscounts, dealer.MinDiscRateLong, dealer.MinDiscRateShort, file);
}

void SecurityTrdAccs(TMemIniFile& file, TOptDealer& dealer)
{
    const auto code = [](const TSecurityTrdAcc& row) { return AnsiString(row.code); };
    ReadSecurityTrdAccSection("SecurityAllowedTrdAcc", dealer.SecurityAllowedTrdAcc, file);
    IndexOfSorted(dealer.SecurityAllowedTrdAcc, static_cast<const TSecurityTrdAcc*>(nullptr), code);
    ReadSecurityTrdAccSection("SecurityProhibitedTrdAcc", dealer.SecurityProhibitedTrdAcc, file);
    IndexOfSorted(dealer.SecurityProhibitedTrdAcc, static_cast<const TSecurityTrdAcc*>(nullptr), code);
}

// The reference prices are lines of the same section.
void PriceLimitByTime(TMemIniFile& file, TOptDealer& dealer)
{
    dealer.ReferencePrice.clear();
    dealer.PriceLimitByTime.clear();
    ReadReferencePrices(file, "PriceLimitByTime", dealer.ReferencePrice);
    ReadPriceLimitByTime(file, "PriceLimitByTime", "", dealer.PriceLimitByTime, true);
}

void NonCompBidShares(TMemIniFile& file, TOptDealer& dealer)
{
    dealer.NonCompBidShareRestriction.clear();
    ReadNonCompBidShares(file, "NonCompBidShareRestriction", dealer.NonCompBidShareRestriction,
                         dealer.NonCompBidShareRestrictionText);
}

void SettleCodeLimitKinds(TMemIniFile& file, TOptDealer& dealer)
{
    dealer.SettleCodeToLimitKind.clear();
    ReadSettleCodeLimitKinds(file, "SettleCodeToLimitKind", "", dealer.SettleCodeToLimitKind, ClassCheck(true));
}

void PositionPriceCurrency(TMemIniFile& file, TOptDealer& dealer)
{
    dealer.PositionPriceCurrency.clear();
    ReadPositionPriceCurrency(file, "PositionPriceCurrency", dealer.FillPosPriceCurrForSecExclBonds,
                              dealer.PositionPriceCurrency, dealer.FillPosPriceCurrForBonds);
}

void Correlations(TMemIniFile& file, TOptDealer& dealer)
{
    dealer.AddCorrelation.clear();
    ReadCorrelations("AddCorrelation", "", dealer.AddCorrelation, file);
}

// The keys with fields of their own leave the section's lines, and the
// named templates of the portfolio risk and the base assets are read.
void PortfolioRiskConfig(TMemIniFile& file, TOptDealer& dealer)
{
    RemoveKeyLines(dealer.PortfolioRiskConfig,
                   {"OptionLiquidationValueByTheoreticalPrice", "PortfolioValueMode", "UseFullPortfolioValue"});
    dealer.PortfolioRiskConfigTemplates.clear();
    ReadTemplateNamedSections(file, "PortfolioRiskConfig_", dealer.PortfolioRiskConfigTemplates);
    dealer.BaseAssetsTemplates.clear();
    ReadTemplateNamedSections(file, "BaseAssets_Template_", dealer.BaseAssetsTemplates);
}

void MaxSettleDates(TMemIniFile& file, TOptDealer& dealer)
{
    TStringList lines;
    file.ReadSectionValues("MaxSettleDateByAssetType", lines);
    ReadMaxSettleDateByAssetType("MaxSettleDateByAssetType", lines, dealer.MaxSettleDateByAssetType);
}

void AllowedPartners(TMemIniFile& file, TOptDealer& dealer)
{
    TStringList lines;
    file.ReadSectionValues("AllowedPartnersAndSettleCodes", lines);
    dealer.AllowedPartnersAndSettleCodes.clear();
    ReadPartnersAndSettleCodes(dealer.AllowedPartnersAndSettleCodes, lines, "AllowedPartnersAndSettleCodes");
}

void ClientMarketOrderPercents(TMemIniFile& file, TOptDealer& dealer)
{
    TStringList lines;
    file.ReadSectionValues("ClientMarketOrderPercentByClasses", lines);
    dealer.ClientMarketOrderPercentByClasses.clear();
    ReadClassValueLines(dealer.ClientMarketOrderPercentByClasses, "ClientMarketOrderPercentByClasses", lines, false);
}

void ComplexInstruments(TMemIniFile& file, TOptDealer& dealer)
{
    ReadGroupsOfInstruments(file, "ComplexInstruments", dealer.ComplexInstruments);
    ReadGroupsOfInstruments(file, "GroupsOfInstrumentsAndClasses", dealer.GroupsOfInstrumentsAndClasses);
    dealer.ComplexFIApprovedClients.clear();
    ReadNameValueSection(file, "ComplexFIApprovedClients", dealer.ComplexFIApprovedClients);
}

} // namespace hooks

// The steps that fill no list row: the single keys, the soft-and-hard
// pairs and the sections held by fields of their own. Each tells its
// problems under its own section names.
namespace own
{

void FirmKeys(TMemIniFile& file, TOptDealer& dealer)
{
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
             dealer.IgnoreChecksClients = JoinListItems(dealer.IgnoreChecksClients, true);
         });
}

// The commission boards less the one the trading system charges itself.
void CurrBoardsCommission(TMemIniFile&, TOptDealer& dealer)
{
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
}

void PriceLimits(TMemIniFile& file, TOptDealer& dealer)
{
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
}

void SubBrokerGlobals(TMemIniFile& file, TOptDealer& dealer)
{
    Step("SubBrokerGlobals", [&]
         {
             ReadSubBrokerGlobals(dealer.SubBrokers, file);
             ReadSubBrokerNoGlobals(dealer.SubBrokers, file);
             ReadSubBrokerYesGlobals(dealer.SubBrokers, file);
         });
}

void ChangeClientCodes(TMemIniFile& file, TOptDealer& dealer)
{
    Step("ChangeClientCodes", [&] { ReadQuadSection(file, "ChangeClientCodes", dealer.ChangeClientCodes); });
}

void IcebergAndAuctionOrders(TMemIniFile& file, TOptDealer& dealer)
{
    Step("ProhibitIcebergOrders", [&]
         {
             ReadClientsAllowedSection(file, "ProhibitIcebergOrders", dealer.ProhibitIcebergOrders,
                                       dealer.ProhibitIcebergOrdersMakeClientsAllowed);
             ReadClientsAllowedSection(file, "ProhibitAuctionOrders", dealer.ProhibitAuctionOrders,
                                       dealer.ProhibitAuctionOrdersMakeClientsAllowed);
         });
}

void ProhibitREPOByFirstPartSideAndTerm(TMemIniFile& file, TOptDealer& dealer)
{
    for (const int index : {0, 1})
    {
        const AnsiString soft = index ? "Soft_" : "";
        const AnsiString section = soft + "ProhibitREPOByFirstPartSideAndTerm";
        StepPairLines(file, section, dealer.ProhibitREPOByFirstPartSideAndTerm, index,
                      [&](auto& list, const TStringList& lines) { ParseSecurityRestrictions(list, lines, section); });
    }
}

void SecurityRestricted(TMemIniFile& file, TOptDealer& dealer)
{
    for (const int index : {0, 1})
    {
        const AnsiString soft = index ? "Soft_" : "";
        const AnsiString section = soft + "SecurityRestricted";
        StepPairLines(file, section, dealer.SecurityRestricted, index,
                      [&](auto& list, const TStringList& lines) { ParseSecurityRestrictions(list, lines, section); });
    }
}

void ChangeFutClientCodes(TMemIniFile& file, TOptDealer& dealer)
{
    Step("ChangeFutClientCodes", [&] { ReadFutFirmSections(file, dealer.ChangeFutClientCodesSection); });
}

void RestOrdVolumeByAvgTurnover(TMemIniFile& file, TOptDealer& dealer)
{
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
}

void CounterpartyRestrictions(TMemIniFile& file, TOptDealer& dealer)
{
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
}

void ProhibitedPartners(TMemIniFile& file, TOptDealer& dealer)
{
    for (const int index : {0, 1})
    {
        const AnsiString section = AnsiString(index ? "Soft_" : "") + "ProhibitedPartnersAndSettleCodes";
        StepPairLines(file, section, dealer.ProhibitedPartnersAndSettleCodes, index,
                      [&](auto& list, const TStringList& lines) { ReadPartnersAndSettleCodes(list, lines, section); });
    }
}

void CommissionWriteOffCurrency(TMemIniFile& file, TOptDealer& dealer)
{
    Step("CommissionWriteOffCurrency", [&]
         {
             ResetCommissionWriteOff(dealer.CommissionWriteOffCurrency);
             ReadCommissionWriteOffCurrency(dealer.CommissionWriteOffCurrency, file);
         });
}

} // namespace own

// One step of the firm-wide sections at its place in the reading.
struct TReadStep
{
    int place;
    void (*read)(TMemIniFile& file, TOptDealer& dealer);
};

// The steps at places below it are read before the client and user
// sections, the others after them.
constexpr int kWalkPlace = 100;

// Every step of the firm-wide sections, by its place in the reading: those
// of the list rows of FirmLists.def and those of their own. The forms of a
// row's step (how, then its arguments), each emptying the row's list first
// unless it is a hook:
//   Lines, fn             fn(list, section, lines of the section)
//   FileSection, fn       fn(file, section, list)
//   FileSectionSub, fn    fn(file, section, "", list)
//   SectionFile, fn       fn(section, list, file)
//   ListSectionFile, fn   fn(list, section, file)
//   ListFile, fn          fn(list, file)
//   FileList, fn          fn(file, list)
//   BoardList, short      the boards of the section, short sales or not
//   BoardTags, normalize, checkClasses, all  the class tags of the section,
//                         "<all>" read as the dealer library reads it there
//                         (TAllSpelling)
//   CodeList, prefix, length  the codes of the lines with the prefix
//   AllowedSecurity, flag  the securities of the section
//   AllowedSecurityPair, second  the securities, and by security into second
//   LimitKindClasses, checkClasses  the codes of the limit kinds
//   Hook, name            hooks::name, a step with behaviour of its own
//   With, field           no step: read by the step of that row
//   InWalk                no step: read with the client and user sections
// A strings row reads the section's key names or its whole lines.
const std::vector<TReadStep>& FirmStepsInOrder()
{
    static const std::vector<TReadStep> ordered = []
    {
#define FIRM_STEP(place, section, ...)                                                                                 \
    {place, [](TMemIniFile& file, TOptDealer& dealer) { Step(section, [&] { __VA_ARGS__ }); }},
#define FIRM_ROW_STEP(field, place, section, ...) FIRM_STEP(place, section, dealer.field.clear(); __VA_ARGS__)
#define FIRM_READ_With(field, place, section, other)
#define FIRM_READ_InWalk(field, place, section)
#define FIRM_READ_Hook(field, place, section, hook) FIRM_STEP(place, section, hooks::hook(file, dealer);)
#define FIRM_READ_Lines(field, place, section, read)                                                                   \
    FIRM_STEP(place, section, TStringList lines; file.ReadSectionValues(section, lines); dealer.field.clear();         \
              read(dealer.field, section, lines);)
#define FIRM_READ_FileSection(field, place, section, read)                                                             \
    FIRM_ROW_STEP(field, place, section, read(file, section, dealer.field);)
#define FIRM_READ_FileSectionSub(field, place, section, read)                                                          \
    FIRM_ROW_STEP(field, place, section, read(file, section, "", dealer.field);)
#define FIRM_READ_SectionFile(field, place, section, read)                                                             \
    FIRM_ROW_STEP(field, place, section, read(section, dealer.field, file);)
#define FIRM_READ_ListSectionFile(field, place, section, read)                                                         \
    FIRM_ROW_STEP(field, place, section, read(dealer.field, section, file);)
#define FIRM_READ_ListFile(field, place, section, read) FIRM_ROW_STEP(field, place, section, read(dealer.field, file);)
#define FIRM_READ_FileList(field, place, section, read) FIRM_ROW_STEP(field, place, section, read(file, dealer.field);)
#define FIRM_READ_BoardList(field, place, section, isShort)                                                            \
    FIRM_ROW_STEP(field, place, section, ReadBoardListSection(file, section, isShort, dealer.field);)
#define FIRM_READ_BoardTags(field, place, section, normalize, checkClasses, all)                                       \
    FIRM_ROW_STEP(field, place, section,                                                                               \
                  ReadBoardTagSection(dealer.field, section, "", normalize, false, file, ClassCheck(checkClasses),     \
                                      TAllSpelling::all);)
#define FIRM_READ_CodeList(field, place, section, prefix, length)                                                      \
    FIRM_ROW_STEP(field, place, section, ReadCodeListSection(section, dealer.field, file, prefix, length);)
#define FIRM_READ_AllowedSecurity(field, place, section, flag)                                                         \
    FIRM_ROW_STEP(field, place, section, ReadAllowedSecuritySection(&dealer.field, nullptr, section, flag, file);)
#define FIRM_READ_AllowedSecurityPair(field, place, section, second)                                                   \
    FIRM_ROW_STEP(field, place, section, dealer.second.clear();                                                        \
                  ReadAllowedSecuritySection(&dealer.field, &dealer.second, section, true, file);)
#define FIRM_READ_LimitKindClasses(field, place, section, checkClasses)                                                \
    FIRM_ROW_STEP(field, place, section,                                                                               \
                  ReadLimitKindClassMap(file, section, "", dealer.field, ClassCheck(checkClasses));)
#define FIRM_ROWS(field, record, place, section, how, ...)                                                             \
    FIRM_READ_##how(field, place, section __VA_OPT__(, ) __VA_ARGS__)
        // Sections held as strings of their key names or whole lines.
#define FIRM_SECTION_STRINGS(field, rule, content, place)                                                              \
    FIRM_STEP(place, #field, if (AnsiString(#content) == "KeyNames") {                                                 \
        file.ReadSection(#field, dealer.field);                                                                        \
        TellKeysHeldAsOne(file, #field, dealer.field);                                                                 \
    } else file.ReadSectionValues(#field, dealer.field);)
        std::vector<TReadStep> steps = {
#include "model/FirmLists.def"
            {1, own::FirmKeys},
            {127, own::CurrBoardsCommission},
            {129, own::PriceLimits},
            {140, own::SubBrokerGlobals},
            {141, own::ChangeClientCodes},
            {161, own::IcebergAndAuctionOrders},
            {162, own::ProhibitREPOByFirstPartSideAndTerm},
            {163, own::SecurityRestricted},
            {164, own::ChangeFutClientCodes},
            {165, own::RestOrdVolumeByAvgTurnover},
            {166, own::CounterpartyRestrictions},
            {193, own::ProhibitedPartners},
            {200, own::CommissionWriteOffCurrency},
        };
#undef FIRM_STEP
#undef FIRM_ROW_STEP
#undef FIRM_READ_With
#undef FIRM_READ_InWalk
#undef FIRM_READ_Hook
#undef FIRM_READ_Lines
#undef FIRM_READ_FileSection
#undef FIRM_READ_FileSectionSub
#undef FIRM_READ_SectionFile
#undef FIRM_READ_ListSectionFile
#undef FIRM_READ_ListFile
#undef FIRM_READ_FileList
#undef FIRM_READ_BoardList
#undef FIRM_READ_BoardTags
#undef FIRM_READ_CodeList
#undef FIRM_READ_AllowedSecurity
#undef FIRM_READ_AllowedSecurityPair
#undef FIRM_READ_LimitKindClasses
        std::sort(steps.begin(), steps.end(), [](const TReadStep& a, const TReadStep& b) { return a.place < b.place; });
        // Two steps at one place would be read in no set order.
        assert(std::adjacent_find(steps.begin(), steps.end(), [](const TReadStep& a, const TReadStep& b)
                                  { return a.place == b.place; }) == steps.end());
        return steps;
    }();
    return ordered;
}

// The firm-wide steps on one side of the walk, in their order.
void ReadFirmSteps(TMemIniFile& file, TOptDealer& dealer, bool beforeWalk)
{
    for (const TReadStep& step : FirmStepsInOrder())
    {
        if ((step.place < kWalkPlace) == beforeWalk)
        {
            step.read(file, dealer);
        }
    }
}

} // namespace

void ReadFirmSectionsBeforeWalk(TMemIniFile& file, TOptDealer& dealer)
{
    ReadFirmSteps(file, dealer, true);
}

namespace
{

// Below this many sections of client records an automatic read stays on
// one thread: starting threads and joining their records costs more.
constexpr std::size_t kSectionsForThreads = 4096;
// Each thread takes several ranges in turn, so that one slow range does
// not hold the others up.
constexpr int kRangesPerThread = 4;

// work(t) for each t below the count, t = 0 on the calling thread, each
// other on a reading thread; the first exception of any comes out of it
// once all have ended.
template <class Work>
void OnThreads(int count, const Work& work)
{
    RunOnReadingThreads(count, [&work](int t) { work(t); });
}

// The slice of count items that part t of parts takes.
std::pair<std::size_t, std::size_t> SliceOf(std::size_t count, int t, int parts)
{
    const auto part = static_cast<std::size_t>(parts);
    const auto at = static_cast<std::size_t>(t);
    return {count * at / part, count * (at + 1) / part};
}

// The records by code, "<GENERAL>" first, equal codes in their order. The
// walk adds them in code order: a list already in order is left as it is,
// which is what the stable sort would leave, without its comparisons. The
// order is checked in slices on the threads.
void SortMarginsByCode(TOwnedList<TDEClientMargin>& margins, int threads)
{
    const auto compare = [](const TDEClientMargin* a, const TDEClientMargin* b)
    { return CompareCodesGeneralFirst(a->Code.str(), b->Code.str()); };
    const std::size_t count = margins.size();
    const int parts = count < 4096 ? 1 : std::max(threads, 1);
    std::vector<char> descends(static_cast<std::size_t>(parts), 0);
    OnThreads(parts, [&](int t)
              {
                  const auto [from, to] = SliceOf(count, t, parts);
                  for (std::size_t i = std::max<std::size_t>(from, 1); i < to && !descends[static_cast<std::size_t>(t)];
                       ++i)
                  {
                      descends[static_cast<std::size_t>(t)] = compare(margins[i - 1].get(), margins[i].get()) > 0;
                  }
              });
    if (std::find(descends.begin(), descends.end(), 1) != descends.end())
    {
        SortRecords(margins, compare);
    }
}

// A section as the walk's order is made: its name, its key of the reading
// order and its index in the file. record tells a section of client records
// (read on the threads), and stray one whose code is not its key's, which
// the ranges of a read on threads could not keep to one range. The name is
// the file's own (it holds until the file's sections are dropped); the
// key's code is the part of it from its third byte on, codeSize bytes, as
// ParseClientSectionName cuts it.
struct TNamed
{
    std::string_view name;
    int index = 0;
    int limitKind = 0;
    std::uint32_t codeSize = 0;
    bool record = false;
    bool stray = false;

    std::string_view Code() const { return codeSize == 0 ? std::string_view() : name.substr(2, codeSize); }
};

TNamed NamedSection(std::string_view text, int index)
{
    TNamed named;
    named.name = text;
    named.index = index;
    const AnsiString name(text);
    const TSectionReadingKey key = SectionReadingKey(name);
    named.limitKind = key.limitKind;
    named.codeSize = static_cast<std::uint32_t>(key.code.size());
    const AnsiString lower = LowerCase(name);
    if (!lower.empty() && lower[0] == 'c' && IsClientSectionName(name, lower))
    {
        const TClientName form = ClientNameOf(lower);
        named.record = form.form < TClientForm::RestrictionTemplate;
        if (named.record)
        {
            const AnsiString code = RecordCodeOf(name, form.codeEnd);
            named.stray = !code.empty() && std::string_view(code) != named.Code();
        }
    }
    return named;
}

// The reading order of two sections: by code, limit kind, then the whole
// name, all in byte order.
bool ReadsBefore(const TNamed& a, const TNamed& b)
{
    return CompareSectionReadingKeys(a.Code(), a.limitKind, a.name, b.Code(), b.limitKind, b.name) < 0;
}

// A section as the walk reads it: its index in the file and whether it
// holds client records.
struct TWalkPlace
{
    std::uint32_t index : 31;
    std::uint32_t record : 1;
};

// The first eight bytes of `first` and then `then`, the first byte highest,
// zeros past their end: two unequal packs compare as the bytes they are
// made of do.
std::uint64_t PackBytes(std::string_view first, std::string_view then = {})
{
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < 8; ++i)
    {
        const std::size_t inThen = i - first.size();
        const unsigned char byte = i < first.size()
                                       ? static_cast<unsigned char>(first[i])
                                       : (inThen < then.size() ? static_cast<unsigned char>(then[inThen]) : 0U);
        packed = (packed << 8) | byte;
    }
    return packed;
}

// What the sort compares first: the first eight bytes of the code, so that
// two entries of unequal prefixes compare as their codes do.
std::uint64_t CodePrefix(std::string_view code)
{
    return PackBytes(code);
}

// What the sort compares of the rest of the name when the codes and the
// limit kinds are equal: its first two bytes and the first six after the
// code, so that unequal ones compare as the whole names do.
std::uint64_t NamePrefix(const TNamed& section)
{
    const std::string_view name = section.name;
    const std::string_view head = name.substr(0, std::min<std::size_t>(2, name.size()));
    const std::size_t restAt = std::min(name.size(), head.size() + section.codeSize);
    return PackBytes(head, name.substr(restAt));
}

// One section in the sort, in 24 bytes: what it compares first, then its
// place in the names. Entries that tie on all of it compare by their names
// in the file: the sort then reads the file only for those, not for every
// section of one code (in a shuffled file, its names lie all over the
// text).
struct TSortEntry
{
    std::uint64_t prefix;
    std::uint64_t namePrefix;
    // The code's size (at most eight) above the limit kind, one number that
    // compares as the pair does; kByNames for a longer code or a kind out
    // of the field's range, whose order only the names tell.
    std::uint32_t sizeAndKind;
    std::uint32_t at;
};
static_assert(sizeof(TSortEntry) == 24);

constexpr unsigned kKindBits = 28;
constexpr std::int64_t kKindBias = std::int64_t{1} << (kKindBits - 1);
constexpr std::uint32_t kByNames = std::uint32_t{9} << kKindBits;

std::uint32_t SizeAndKind(const TNamed& section)
{
    const std::int64_t kind = std::int64_t{section.limitKind} + kKindBias;
    if (section.codeSize > 8 || kind < 0 || kind >= 2 * kKindBias)
    {
        return kByNames;
    }
    return (section.codeSize << kKindBits) | static_cast<std::uint32_t>(kind);
}

// The sections' places in the reading order (by code, limit kind, then
// the whole name, which differ). The entries are sorted in slices on that
// many threads, then merged straight into the places: one array of
// entries, no second one to merge them into.
std::vector<std::uint32_t> ReadingOrder(const std::vector<TNamed>& named, int threads)
{
    std::vector<TSortEntry> entries(named.size());
    for (std::size_t i = 0; i < named.size(); ++i)
    {
        const TNamed& section = named[i];
        entries[i] = {CodePrefix(section.Code()), NamePrefix(section), SizeAndKind(section),
                      static_cast<std::uint32_t>(i)};
    }
    const auto less = [&named](const TSortEntry& a, const TSortEntry& b)
    {
        if (a.prefix != b.prefix)
        {
            return a.prefix < b.prefix;
        }
        // Codes of at most eight bytes with one prefix are equal or the
        // shorter one is the start of the other: by size, then as
        // ReadsBefore goes on.
        if (a.sizeAndKind != kByNames && b.sizeAndKind != kByNames)
        {
            if (a.sizeAndKind != b.sizeAndKind)
            {
                return a.sizeAndKind < b.sizeAndKind;
            }
            if (a.namePrefix != b.namePrefix)
            {
                return a.namePrefix < b.namePrefix;
            }
        }
        return ReadsBefore(named[a.at], named[b.at]);
    };
    const int parts = std::clamp(static_cast<int>(std::min<std::size_t>(entries.size(), 64)), 1, threads);
    // Each slice's next entry and its end.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (int t = 0; t < parts; ++t)
    {
        const auto [from, to] = SliceOf(entries.size(), t, parts);
        if (from < to)
        {
            runs.emplace_back(from, to);
        }
    }
    OnThreads(parts,
              [&](int t)
              {
                  const auto [from, to] = SliceOf(entries.size(), t, parts);
                  std::sort(entries.begin() + static_cast<std::ptrdiff_t>(from),
                            entries.begin() + static_cast<std::ptrdiff_t>(to), less);
              });
    // The slices' heads in a heap, the least on top. The run taken from
    // goes on while it stays below the least head of the others: a sorted
    // file's slices follow one another and go out whole.
    std::vector<std::uint32_t> order;
    order.reserve(entries.size());
    const auto later = [&](const std::pair<std::size_t, std::size_t>& a, const std::pair<std::size_t, std::size_t>& b)
    { return less(entries[b.first], entries[a.first]); };
    std::make_heap(runs.begin(), runs.end(), later);
    while (runs.size() > 1)
    {
        std::pop_heap(runs.begin(), runs.end(), later);
        auto& run = runs.back();
        const TSortEntry& rival = entries[runs.front().first];
        do
        {
            order.push_back(entries[run.first].at);
            ++run.first;
        } while (run.first < run.second && less(entries[run.first], rival));
        if (run.first == run.second)
        {
            runs.pop_back();
        }
        else
        {
            std::push_heap(runs.begin(), runs.end(), later);
        }
    }
    for (const auto& [from, to] : runs)
    {
        for (std::size_t at = from; at < to; ++at)
        {
            order.push_back(entries[at].at);
        }
    }
    return order;
}

// The messages of a part of the walk, each with the place in the reading
// order of the section that told it.
class TPlacedMessages final : public TMessageSink
{
public:
    void Tell(const AnsiString& text) override { rows.emplace_back(at, text); }
    void Take(AnsiString&& text) override { rows.emplace_back(at, std::move(text)); }

    std::size_t at = 0;
    std::vector<std::pair<std::size_t, AnsiString>> rows;
};

// The client records of one range of sections read on a thread: indexes
// and lists of its own, joined to the model's after the read.
struct TRangeRecords
{
    explicit TRangeRecords(std::uint32_t buckets)
        : clientGeneral(buckets), templateGeneral(buckets), clientScales(buckets), templateScales(buckets),
          clientKinds(buckets), templateKinds(buckets)
    {
    }
    TClientTargets Targets()
    {
        return {&clientGeneral, &templateGeneral, &clientScales,   &templateScales,
                &clientKinds,   &templateKinds,   &clientMargins, &templateMargins};
    }

    TFastDEClientGeneral clientGeneral;
    TFastDEClientGeneral templateGeneral;
    TFastDEClientComisScale clientScales;
    TFastDEClientComisScale templateScales;
    TFastDEClientMarginLimitKind clientKinds;
    TFastDEClientMarginLimitKind templateKinds;
    TOwnedList<TDEClientMargin> clientMargins;
    TOwnedList<TDEClientMargin> templateMargins;
    TPlacedMessages messages;
};

int CompareScaleCodes(const TObject* a, const TObject* b)
{
    return CompareEntryCodes(static_cast<const TClientCommissionScale*>(a)->code.str(),
                             static_cast<const TClientCommissionScale*>(b)->code.str());
}

// The ranges' records after the model's, range by range: what one walk
// over all of them would have left. The commission scales, which that walk
// adds in code order, are put in that order again (a stable sort: equal
// codes keep their order). Each index or list is joined on a thread of its
// own.
void JoinRanges(std::vector<std::unique_ptr<TRangeRecords>>& ranges, const TClientTargets& model, int threads)
{
    const auto index = [&ranges](THashOpenList& into, auto part, THashCompare order)
    {
        bool added = false;
        for (const std::unique_ptr<TRangeRecords>& range : ranges)
        {
            THashOpenList& from = (*range).*part;
            added = added || from.GetCount() > 0;
            into.TakeItemsOf(from);
        }
        if (order && added)
        {
            into.Sort(order);
        }
    };
    const auto list = [&ranges](TOwnedList<TDEClientMargin>& into, TOwnedList<TDEClientMargin> TRangeRecords::* part)
    {
        for (const std::unique_ptr<TRangeRecords>& range : ranges)
        {
            TOwnedList<TDEClientMargin>& from = (*range).*part;
            for (std::unique_ptr<TDEClientMargin>& record : from)
            {
                into.push_back(std::move(record));
            }
            from.clear();
        }
    };
    const std::vector<std::function<void()>> joins = {
        [&] { index(*model.clientGeneral, &TRangeRecords::clientGeneral, nullptr); },
        [&] { index(*model.templateGeneral, &TRangeRecords::templateGeneral, nullptr); },
        [&] { index(*model.clientScales, &TRangeRecords::clientScales, CompareScaleCodes); },
        [&] { index(*model.templateScales, &TRangeRecords::templateScales, CompareScaleCodes); },
        [&] { index(*model.clientKinds, &TRangeRecords::clientKinds, nullptr); },
        [&] { index(*model.templateKinds, &TRangeRecords::templateKinds, nullptr); },
        [&] { list(*model.clientMargins, &TRangeRecords::clientMargins); },
        [&] { list(*model.templateMargins, &TRangeRecords::templateMargins); },
    };
    const int count = std::clamp(threads, 1, static_cast<int>(joins.size()));
    OnThreads(count, [&](int t)
              {
                  for (std::size_t j = static_cast<std::size_t>(t); j < joins.size(); j += static_cast<std::size_t>(count))
                  {
                      joins[j]();
                  }
              });
}

// glibc keeps the pages of freed blocks in its heaps, and the threads that
// allocate next, each in a heap of its own, seldom take them: the reading
// order's arrays and the dropped sections' text would stay resident beside
// the records read after them, adding to the opening's peak. They go back
// to the system as soon as they are freed.
void HandBackFreedPages()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// A range of the reading order's places (from..to) and the codes in it.
struct TRangeCut
{
    std::size_t from;
    std::size_t to;
    std::size_t codes;
};

// The reading order's places from..to cut into ranges of about even size,
// each cut between two codes: every section of a code is in one range.
std::vector<TRangeCut> CutRanges(const std::vector<TNamed>& named, const std::vector<std::uint32_t>& order,
                                 std::size_t from, std::size_t to, int count)
{
    std::vector<TRangeCut> ranges;
    const std::size_t size = std::max<std::size_t>(1, (to - from) / static_cast<std::size_t>(count));
    std::size_t start = from;
    while (start < to)
    {
        std::size_t end = std::min(to, start + size);
        while (end < to && named[order[end]].Code() == named[order[end - 1]].Code())
        {
            ++end;
        }
        std::size_t codes = 1;
        for (std::size_t at = start + 1; at < end; ++at)
        {
            codes += named[order[at]].Code() != named[order[at - 1]].Code() ? 1 : 0;
        }
        ranges.push_back({start, end, codes});
        start = end;
    }
    return ranges;
}

} // namespace

void ReadClientAndUserSections(TMemIniFile& file, TOptDealer& dealer, AnsiString& limitKinds, int threads)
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

    const bool automatic = threads <= 0;
    const int workers = automatic ? ReadingThreadCount() : threads;
    // What the file's parse (and whatever ran before) freed goes back
    // before the order's arrays are made.
    HandBackFreedPages();
    // Each name's key is made once (on the threads, a slice each); the sort
    // compares the keys. Each section's index is kept with its name: the
    // walk hands it to the file, whose readers then find it without a
    // search by the name.
    std::vector<TNamed> named;
    {
        const std::vector<std::string_view> names = file.SectionNamesAsAdded();
        const std::vector<int> indexes = file.SectionIndexesAsAdded();
        named.resize(names.size());
        const int parts = automatic && names.size() < kSectionsForThreads ? 1 : workers;
        OnThreads(parts, [&](int t)
                  {
                      const auto [from, to] = SliceOf(names.size(), t, parts);
                      for (std::size_t i = from; i < to; ++i)
                      {
                          named[i] = NamedSection(names[i], indexes[i]);
                      }
                  });
    }
    std::vector<std::uint32_t> order =
        ReadingOrder(named, automatic && named.size() < 2 * kSectionsForThreads ? 1 : workers);
    // The sections of no code come first in the order, then those of the
    // codes; the records of the codes' sections may be read on threads, in
    // ranges cut between codes.
    const std::size_t coded = static_cast<std::size_t>(
        std::find_if(order.begin(), order.end(), [&](std::uint32_t at) { return named[at].codeSize != 0; }) -
        order.begin());
    const std::size_t records = static_cast<std::size_t>(
        std::count_if(order.begin() + static_cast<std::ptrdiff_t>(coded), order.end(),
                      [&](std::uint32_t at) { return named[at].record; }));
    const bool stray = std::any_of(named.begin(), named.end(), [](const TNamed& section) { return section.stray; });
    const bool onThreads = !(workers <= 1 || stray || records < 2 || (automatic && records < kSectionsForThreads));
    const std::vector<TRangeCut> cuts =
        onThreads ? CutRanges(named, order, coded, order.size(), workers * kRangesPerThread) : std::vector<TRangeCut>();
    // What the walk keeps of each section, in the reading order; the keys
    // and the order go before it, whose records need the room.
    std::vector<TWalkPlace> places(order.size());
    for (std::size_t at = 0; at < order.size(); ++at)
    {
        const TNamed& section = named[order[at]];
        places[at] = {static_cast<std::uint32_t>(section.index), section.record};
    }
    std::vector<TNamed>().swap(named);
    std::vector<std::uint32_t>().swap(order);
    HandBackFreedPages();

    const TClientTargets model = TargetsOf(dealer);
    TSectionWalk walk(file, dealer, model);
    const auto readAt = [&](TSectionWalk& by, std::size_t at)
    {
        const int index = static_cast<int>(places[at].index);
        constexpr std::size_t kEntryAhead = 16;
        constexpr std::size_t kLinesAhead = 8;
        if (at + kEntryAhead < places.size())
        {
            file.PrefetchSection(static_cast<int>(places[at + kEntryAhead].index), false);
        }
        if (at + kLinesAhead < places.size())
        {
            file.PrefetchSection(static_cast<int>(places[at + kLinesAhead].index), true);
        }
        file.RememberSection(index);
        // The readers take the name as a string: one of each thread's,
        // reused, not one made for every section.
        thread_local AnsiString name;
        name.assign(file.SectionNameAt(index));
        Step(name, [&] { by.Read(name); });
    };
    // No later step reads the sections of client records: they leave the
    // file once read, before the records are joined and the limit kinds
    // made.
    const auto dropRecordSections = [&]
    {
        std::vector<int> read;
        for (const TWalkPlace& place : places)
        {
            if (place.record)
            {
                read.push_back(static_cast<int>(place.index));
            }
        }
        file.DropSections(read);
        HandBackFreedPages();
    };
    if (!onThreads)
    {
        for (std::size_t at = 0; at < places.size(); ++at)
        {
            readAt(walk, at);
        }
        dropRecordSections();
    }
    else
    {
        for (std::size_t at = 0; at < coded; ++at)
        {
            readAt(walk, at);
        }
        // Each range is read into records and messages of its own, those of
        // the other sections of codes after them on this thread; the
        // messages then go on in the reading order, the ranges' records
        // after the model's in the ranges' order: as one walk would leave
        // them.
        std::vector<std::unique_ptr<TRangeRecords>> ranges(cuts.size());
        std::atomic<std::size_t> next{0};
        OnThreads(std::min<int>(workers, static_cast<int>(cuts.size())), [&](int)
                  {
                      TMemIniFile::TThreadLookups lookups(file);
                      for (std::size_t r = next++; r < cuts.size(); r = next++)
                      {
                          const auto [from, to, codes] = cuts[r];
                          // Each index of a range holds a record or a few of
                          // each code.
                          ranges[r] = std::make_unique<TRangeRecords>(
                              static_cast<std::uint32_t>(std::max<std::size_t>(64, codes)));
                          TRangeRecords& range = *ranges[r];
                          TThreadMessageSinkScope sink(range.messages);
                          TSectionWalk rangeWalk(file, dealer, range.Targets());
                          for (std::size_t at = from; at < to; ++at)
                          {
                              if (places[at].record)
                              {
                                  range.messages.at = at;
                                  readAt(rangeWalk, at);
                              }
                          }
                      }
                  });
        TPlacedMessages others;
        {
            TThreadMessageSinkScope sink(others);
            for (std::size_t at = coded; at < places.size(); ++at)
            {
                if (!places[at].record)
                {
                    others.at = at;
                    readAt(walk, at);
                }
            }
        }
        // The ranges follow one another in the order: their rows, range by
        // range, are in it already; the others' rows go between them.
        // The texts are the rows' own: each is handed on without a copy.
        std::size_t other = 0;
        for (const std::unique_ptr<TRangeRecords>& range : ranges)
        {
            for (auto& [at, text] : range->messages.rows)
            {
                for (; other < others.rows.size() && others.rows[other].first < at; ++other)
                {
                    TellMessage(std::move(others.rows[other].second));
                }
                TellMessage(std::move(text));
            }
            std::vector<std::pair<std::size_t, AnsiString>>().swap(range->messages.rows);
        }
        for (; other < others.rows.size(); ++other)
        {
            TellMessage(std::move(others.rows[other].second));
        }
        dropRecordSections();
        JoinRanges(ranges, model, workers);
    }
    // The margin records by code, "<GENERAL>" first, and the limit-kind
    // records of each code, made on the threads too.
    const int syncThreads = automatic && records < kSectionsForThreads ? 1 : workers;
    for (TOwnedList<TDEClientMargin>* margins : {&dealer.ClientMargins, &dealer.TemplateMargins})
    {
        SortMarginsByCode(*margins, syncThreads);
    }

    Step("", [&] { DeduplicateTemplateClients(dealer); });
    Step("", [&] { limitKinds = SyncLimitKinds(dealer, syncThreads); });
    Step("", [&]
         {
             AddMissingUsers(dealer.Users, PretradeUsers(dealer, true));
             AddMissingUsers(dealer.Users, PretradeUsers(dealer, false));
         });
}

void ReadFirmSectionsAfterWalk(TMemIniFile& file, TOptDealer& dealer)
{
    ReadFirmSteps(file, dealer, false);
}

void ReadAllSections(TMemIniFile& file, TOptDealer& dealer, AnsiString& limitKinds, int threads)
{
    dealer.Clear();
    dealer.SetDefaults();
    limitKinds.clear();
    // A CR the dealer library keeps in a line is told: the save writes what
    // follows it as a line of its own, which the library then reads anew.
    const TMemIniFile::TLoneCarriageReturns& lone = file.LoneCarriageReturns();
    if (lone.lines > 0)
    {
        TellMessage(lone.noLineFeed ? Text(TextId::ReaderCrOnlyLineEnds) + lone.first
                                    : Text(TextId::ReaderCrInLine) + IntToStr(static_cast<std::int64_t>(lone.lines)) +
                                          Text(TextId::ReaderCrInLineEnd) + lone.first);
    }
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
    ReadClientAndUserSections(file, dealer, limitKinds, threads);
    ReadFirmSectionsAfterWalk(file, dealer);
    Step("", [&] { ClassDirectory().ResolveUsers(dealer.Users); });
}

bool IsClientSection(const AnsiString& section)
{
    return IsClientSectionName(section, LowerCase(section));
}

AnsiString RecordSectionCode(const AnsiString& section)
{
    const AnsiString lower = LowerCase(section);
    if (!IsClientSectionName(section, lower))
    {
        return {};
    }
    const TClientName form = ClientNameOf(lower);
    if (form.form != TClientForm::Other)
    {
        return RecordCodeOf(section, form.codeEnd);
    }
    const TOtherClientName other = OtherClientNameOf(section, lower);
    // A section of both forms is read twice, as two records: it is none.
    const AnsiString& code = other.volume ? other.volumeCode : other.setCode;
    return other.volume != other.set && code.size() <= 12 ? code : AnsiString();
}

std::vector<AnsiString> ReadOptDealer(TMemIniFile& file, TOptDealer& dealer, AnsiString& limitKinds, int threads)
{
    TRecordedMessages rows;
    {
        TMessageSinkScope scope(rows);
        ReadAllSections(file, dealer, limitKinds, threads);
    }
    return std::move(rows.messages);
}

} // namespace scrivel
