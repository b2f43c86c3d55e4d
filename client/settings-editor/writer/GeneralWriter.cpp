// GENERAL: the single keys by the rows of GeneralKeys.def and their write
// rules (GeneralWrite.def), the keys made of several fields, and the four
// small sections written with them.
#include "model/CodeLists.h"
#include "model/margin/MarginLists.h"
#include "model/SectionRules.h"
#include "model/margin/WeightSections.h"
#include "text/DealerEditorUtils.h"
#include "writer/WriteOptDealer.h"
#include "writer/WriterForms.h"
#include "writer/WriterSteps.h"

using namespace vcl;

namespace scrivel
{

// Turns a dealer's settings into the GENERAL section and a few small sections beside it. The rows
// of GeneralWrite.def are expanded twice: here into a list of key names, and further down into one
// call per row, where the field's type picks the writer's overload and the rule decides whether
// the key is written. Rows are also split by step, and a call writes only the rows of the step it
// is given. The section writer runs the General step, then the keys built from several fields,
// then the small sections; rows of the other steps need calls of their own.
const std::vector<const char*>& GeneralWriteKeys()
{
    // Built on the first call and kept for the whole run, so the returned reference and the
    // literals in it stay valid.
    static const std::vector<const char*> keys = {
#define GENERAL_WRITE(key, rule) #key,
#include "writer/GeneralWrite.def"
    };
    return keys;
}

namespace writer
{
namespace
{

const char* const kGeneral = "GENERAL";

// The rules of GeneralWrite.def, described there.
enum class TRule
{
    // Named for the value that is left out: FlagOff writes its key only when the flag is true,
    // FlagOn only when it is false.
    FlagOff,
    FlagOn,
    NotOne,
    Positive,
    DiscountsType,
    NotZero,
    NotMinusOne,
    NotHundred,
    NotHalf,
    NotHundredNorMinusOne,
    NotEmpty,
    NotBlank,
    NotRub,
    NotImexda,
    First12,
    First4,
    LimitKindSet,
    SortedList,
    Joined,
    AllOrCommaLine,
    WithCheckingMode,
    WithUseGlobalLimits,
    WhenInforming,
    WhenISINPrefix,
    Step4Joined,
    Step7Flag,
    Step7WhenAccessControl,
    Step7NotEmpty,
};

// A rule not listed here falls to the General step, so a new rule for a later step needs its case
// here as well as in the writer.
TGeneralStep StepOf(TRule rule)
{
    switch (rule)
    {
    case TRule::Step4Joined:
        return TGeneralStep::Boards;
    case TRule::Step7Flag:
    case TRule::Step7WhenAccessControl:
    case TRule::Step7NotEmpty:
        return TGeneralStep::ComplexInstruments;
    default:
        return TGeneralStep::General;
    }
}

// Holds references only, so the file object and the dealer must outlive it. A key that is not
// written is simply not touched here.
class TGeneralWriter
{
public:
    TGeneralWriter(TMemIniFile& ini, const TOptDealer& dealer) : ini_(ini), dealer_(dealer) {}

    void Value(const char* key, TRule rule, bool value) const
    {
        // A flag rule without a case below writes its key when the flag is true; FlagOff and
        // Step7Flag rely on this.
        bool write = value;
        switch (rule)
        {
        case TRule::FlagOn:
            write = !value;
            break;
        case TRule::WithCheckingMode:
            // The mode is put just before the flag's own key, and only with the flag on; with it
            // off neither key is written.
            if (value)
            {
                Put("GlobalLimitsCheckingMode", Int(dealer_.GlobalLimitsCheckingMode));
            }
            break;
        case TRule::WhenInforming:
            write = value && dealer_.InformClientsAboutShortPos;
            break;
        case TRule::WhenISINPrefix:
            write = value && !Blank(dealer_.AllowedISINPrefix);
            break;
        case TRule::Step7WhenAccessControl:
            write = value && dealer_.ComplexInstrumentsAccessControl;
            break;
        default:
            break;
        }
        if (write)
        {
            // The value is passed on rather than a fixed "on", because FlagOn arrives here with
            // false.
            Put(key, Flag(value));
        }
    }

    void Value(const char* key, TRule rule, int value) const
    {
        // The opposite start to the flags: a number whose rule has no case is not written.
        bool write = false;
        switch (rule)
        {
        case TRule::NotOne:
            write = value != 1;
            break;
        case TRule::Positive:
            write = value > 0;
            break;
        case TRule::DiscountsType:
            // Negative values and 3 are left out; 0 is a real choice and is written, as are 1 and
            // 2.
            write = value >= 0 && value != 3;
            break;
        default: // the checking mode goes with UseGlobalLimits
            break;
        }
        if (write)
        {
            Put(key, Int(value));
        }
    }

    void Value(const char* key, TRule rule, double value) const
    {
        bool write = false;
        switch (rule)
        {
        case TRule::NotZero:
            write = !Near(value, 0);
            break;
        case TRule::NotMinusOne:
            write = !Near(value, -1);
            break;
        case TRule::NotHundred:
            write = !Near(value, 100);
            break;
        case TRule::NotHalf:
            write = !Near(value, 0.5);
            break;
        case TRule::NotHundredNorMinusOne:
            // Both 100 and -1 leave the key out, while 50 or 0 is written.
            write = !Near(value, 100) && !Near(value, -1);
            break;
        default:
            break;
        }
        if (write)
        {
            Put(key, Num(value));
        }
    }

    void Value(const char* key, TRule rule, const AnsiString& value) const
    {
        switch (rule)
        {
        case TRule::NotEmpty:
        case TRule::Step7NotEmpty:
            // Only a text of no length is left out, so one made of spaces is still written, unlike
            // under NotBlank.
            if (!value.empty())
            {
                Put(key, value);
            }
            break;
        case TRule::NotBlank:
            if (!Blank(value))
            {
                Put(key, value);
            }
            break;
        case TRule::NotRub:
            // An empty base currency is one of its own: the dealer library
            // reads it as empty, and only a missing key as its default.
            if (value != "RUB")
            {
                Put(key, value);
            }
            break;
        case TRule::NotImexda:
            // Trimmed for the comparison only: " IMEXDA " leaves the key out, but another value
            // goes out with its spaces. An empty value differs too and is written.
            if (Trim(value) != "IMEXDA")
            {
                Put(key, value);
            }
            break;
        case TRule::First12:
        case TRule::First4:
            if (!value.empty())
            {
                // A shorter value goes out whole; under First4 "ABCDEF" becomes "ABCD".
                Put(key, value.substr(0, rule == TRule::First12 ? 12 : 4));
            }
            break;
        case TRule::LimitKindSet:
            if (!value.empty() && value != "0")
            {
                Put(key, value);
            }
            break;
        case TRule::SortedList:
            if (!Blank(value))
            {
                Put(key, NormalizeSortedList(value, false));
            }
            break;
        default:
            break;
        }
    }

    void Value(const char* key, TRule rule, const TStringList& list) const
    {
        // An empty list leaves the key out whatever the rule.
        if (list.Count() == 0)
        {
            return;
        }
        if (rule == TRule::AllOrCommaLine)
        {
            AnsiString line;
            StringsToCommaLine(list, line);
            // One "<ALL>" entry replaces the whole list: "A" and "<ALL>" together are written as
            // "<ALL>".
            Put(key, HasExactAll(list) ? AnsiString("<ALL>") : line);
            return;
        }
        // Joined and Step4Joined both end here; they differ only in the step that writes them.
        Put(key, Joined(list, ", "));
    }

private:
    static bool HasExactAll(const TStringList& list)
    {
        for (int i = 0; i < list.Count(); ++i)
        {
            if (list.Strings(i) == "<ALL>")
            {
                return true;
            }
        }
        return false;
    }
    void Put(const char* key, const AnsiString& value) const { ini_.WriteString(kGeneral, key, value); }

    TMemIniFile& ini_;
    const TOptDealer& dealer_;
};

// The keys of GENERAL that take more than one field.
void WriteCompositeKeys(TMemIniFile& ini, const TOptDealer& d)
{
    // With the log on, size 50 gives "1" and size 100 gives "1, 100"; with it off, size 100 gives
    // "0, 100" and size 50 gives no key.
    if (d.DetailedDebugLog == 1)
    {
        // The dealer library keeps the size with the log on: a size other
        // than its default goes with the "1".
        ini.WriteString(kGeneral, "DetailedDebugLog",
                        d.DetailedDebugLogSize == 50 ? AnsiString("1") : "1, " + Int(d.DetailedDebugLogSize));
    }
    else if (d.DetailedDebugLogSize != 50)
    {
        ini.WriteString(kGeneral, "DetailedDebugLog", "0, " + Int(d.DetailedDebugLogSize));
    }
    // A 0 is a maximum of its own, which the dealer library reads as set.
    if (d.OrderMaxValueSet())
    {
        const AnsiString currency = d.OrderMaxValueCurrency;
        ini.WriteString(kGeneral, "OrderMaxValue", Num(d.OrderMaxValue) + (currency.empty() ? "" : ", " + currency));
    }
    if (d.NegativeMoneyToShort > 0)
    {
        WriteNegativeMoneyToShort(kGeneral, d.NegativeMoneyToShort, d.NegativeMoneyToShortClasses, ini);
    }
    // Here 0 is a limit and is written; only a negative value means there is none.
    if (d.LossLimit >= 0)
    {
        WriteLossLimit(kGeneral, d.LossLimitUnit, ini, d.LossLimit);
    }
    if (d.FloodControlEnabled)
    {
        WriteFloodControl(kGeneral, TFloodControl{d.FloodControl, true}, ini);
    }
    WriteBaseDiscCoeff(ini, kGeneral, d.BaseDiscCoeff3, d.BaseDiscCoeff2, d.BaseDiscCoeff1);
    // The interval is written only beside a positive count, so with a count of 0 it is dropped: 5
    // and 10 give "5,10".
    if (d.FloodControlOnDuplicateTransactions > 0)
    {
        ini.WriteString(kGeneral, "FloodControlOnDuplicateTransactions",
                        Int(d.FloodControlOnDuplicateTransactions) + "," +
                            Int(d.FloodControlOnDuplicateTransactionsInterval));
    }
    // The same test as the NotHundredNorMinusOne rule, applied to each of the two values.
    const auto scenario = [](double value) { return !Near(value, 100) && !Near(value, -1); };
    // One value that passes is enough to write both, so their places in the pair hold: with 100
    // and 120 the 100 is handed over as well.
    if (scenario(d.VolatilityChangeScenarios1) || scenario(d.VolatilityChangeScenarios2))
    {
        ini.WriteString(kGeneral, "VolatilityChangeScenarios",
                        FloatToStrOrEmpty(d.VolatilityChangeScenarios1) + "," +
                            FloatToStrOrEmpty(d.VolatilityChangeScenarios2));
    }
}

} // namespace

void WriteGeneralKeys(TMemIniFile& ini, const TOptDealer& dealer, TGeneralStep step)
{
    const TGeneralWriter writer(ini, dealer);
// The key serves as the ini name and as the field's name in TOptDealer, so a row naming no such
// field does not compile. Changing a field's type moves its row to another overload, where its
// rule may have no case.
#define GENERAL_WRITE(key, rule)                                                                                       \
    if (StepOf(TRule::rule) == step)                                                                                   \
    {                                                                                                                  \
        writer.Value(#key, TRule::rule, dealer.key);                                                                   \
    }
#include "writer/GeneralWrite.def"
}

void WriteGeneralSection(TMemIniFile& ini, const TOptDealer& dealer)
{
    WriteGeneralKeys(ini, dealer, TGeneralStep::General);
    WriteCompositeKeys(ini, dealer);
    WriteLinesAsKeys(ini, "IgnoreDelayedUSTradesForClasses", "", dealer.IgnoreDelayedUSTradesForClasses);
    if (!Blank(dealer.GlobalProhibedTrdAcc))
    {
        ini.WriteString("GlobalProhibedTrdAcc", "GlobalProhibedTrdAcc", dealer.GlobalProhibedTrdAcc);
    }
    if (dealer.TrdAccsWithCashSettlementOnly.Count())
    {
        // Joined with a bare comma, unlike the GENERAL lists, which take a comma and a space.
        ini.WriteString("SpecialTradingAccounts", "TrdAccsWithCashSettlementOnly",
                        Joined(dealer.TrdAccsWithCashSettlementOnly, ","));
    }
    // When off, nothing is written, not even a "0".
    if (dealer.ClearAtStart)
    {
        ini.WriteString("STOPORDER", "ClearAtStart", "1");
    }
}

} // namespace writer
} // namespace scrivel
