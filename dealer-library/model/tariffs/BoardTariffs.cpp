/*
 * Works out the exchange fee of a deal as three amounts, TS, ORG and CLEARING, with one tariff
 * object per board code. A tariff's CalcCommValue starts from its own percentage rates, applies
 * its caps and minimums, and then lets ApplyCustomRates put individual rates in their place.
 * TBoardTariffTable reads the settings, builds the tariffs from the rows of BoardTariffs.def and
 * owns them; FillBoardTariffs has to run before BoardTariff can find anything. The currency tariff
 * stands apart: it is one reusable object that must be given the deal through Init before its
 * CalcCommValue is called.
 */
#include "BoardTariffs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>

#include "CodeLists.h"
#include "DateTime.h"
#include "HubServices.h"
#include "StringUtils.h"
#include "TIniParser.h"
#include "Tolerance.h"

namespace DL
{
// Also serves as "no cap": ApplyMaxValue skips limits below 1e-7, so a zero maximum leaves the
// amount alone.
const TExchCommValue ZeroCommValue(0, 0, 0);

namespace
{
// Indexes into the rates and values arrays, in the same order as ETSCommType; the two must stay in
// step.
enum Component
{
    TS = 0,
    ORG = 1,
    CLEARING = 2,
};

TExchCommValue percentOf(const TExchCommRate& rates, double base)
{
    // Rates are in percent, hence the division: a rate of 0.0105 on a base of 1000000 gives 105.
    return TExchCommValue(rates.rates[TS] * base / 100, rates.rates[ORG] * base / 100,
                          rates.rates[CLEARING] * base / 100);
}

bool useMinFor(const char* board, const ITariffHub* hub)
{
    // Without a hub or a board code there is no list to ask, so the minimum is off.
    return hub != nullptr && board != nullptr && hub->IsBoardInMinTSCommClasses(board);
}

bool endsWith(const std::string& text, const char* suffix)
{
    const std::string s(suffix);
    // The size test comes first because the subtraction after it would wrap round for a text
    // shorter than the suffix.
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}
} // namespace

// ---- shared rule -----------------------------------------------------------

TExchCommRate ABoardTariff::GetCustomRates(const std::vector<std::string>& keys, char side,
                                           const TIndividualCommRates& table) const
{
    // -1 marks a component without an individual rate. Each component is searched for on its own,
    // and the earliest key in keys that has a rate for it wins. If the first key sets only ORG to
    // 0.01 and the second sets all three to 0.02, the result is 0.02, 0.01, 0.02.
    TExchCommRate custom(-1, -1, -1);
    bool found[3] = {false, false, false};
    for (const std::string& key : keys)
    {
        const auto entry = table.find(key);
        if (entry == table.end())
        {
            continue;
        }
        for (int c = 0; c < 3; ++c)
        {
            if (found[c])
            {
                continue;
            }
            const double rate = entry->second.rates[c].GetEffectiveRate(side);
            // Zero counts as a rate and ends the search for this component; only a negative one
            // passes on to the next key.
            if (MIsGEZero(rate))
            {
                custom.rates[c] = rate;
                found[c] = true;
            }
        }
        if (found[0] && found[1] && found[2])
        {
            break;
        }
    }
    return custom;
}

void ABoardTariff::ApplyCustomRates(double value, const std::vector<std::string>& keys, char side,
                                    const TIndividualCommRates& table, const TExchCommValue& minimums,
                                    TExchCommValue& result) const
{
    // Last step of the tariffs' calculations: an individual rate replaces the amount in result,
    // whatever caps or minimums went into it, and the floor is then applied to either. With value
    // 1000, an individual rate of 0.01 and a minimum of 1, the 0.1 is raised to 1.
    const TExchCommRate custom = GetCustomRates(keys, side, table);
    for (int c = 0; c < 3; ++c)
    {
        // A component whose own tariff rate is zero gets no minimum, so a board that does not
        // charge it stays at zero there. The floor of 0 also keeps a negative amount out.
        const double floor = MIsGTZero(m_rates.rates[c]) ? minimums.values[c] : 0.0;
        const double candidate = MIsGEZero(custom.rates[c]) ? custom.rates[c] * value / 100 : result.values[c];
        result.values[c] = std::max(floor, candidate);
    }
}

void ABoardTariff::ApplyCustomRates(double value, const std::vector<std::string>& keys, char side,
                                    const TIndividualCommRates& table, double minimum, TExchCommValue& result) const
{
    // The same minimum is offered to the three components, but those with a zero tariff rate still
    // ignore it.
    ApplyCustomRates(value, keys, side, table, TExchCommValue(minimum, minimum, minimum), result);
}

// ---- shares, dark pool and REPO --------------------------------------------

TExchCommValue TNormalTariff::CalcCommValue(double value, MDepoCount, unsigned, unsigned, char side,
                                            const std::vector<std::string>& keys,
                                            const TIndividualCommRates& rates) const
{
    TExchCommValue result = percentOf(m_rates, value);
    ApplyCustomRates(value, keys, side, rates, defaultMinimum(), result);
    return result;
}

TExchCommValue TDarkPool::CalcCommValue(double value, MDepoCount, unsigned, unsigned, char side,
                                        const std::vector<std::string>& keys, const TIndividualCommRates& rates) const
{
    TExchCommValue result = percentOf(m_rates, value);
    ApplyCustomRates(value, keys, side, rates, defaultMinimum(), result);
    return result;
}

TExchCommValue TSharesEuroBondsAtREPO::CalcCommValue(double value, MDepoCount, unsigned repoTerm, unsigned, char side,
                                                     const std::vector<std::string>& keys,
                                                     const TIndividualCommRates& rates) const
{
    TExchCommValue result = ZeroCommValue;
    if (repoTerm == 0)
    {
        // A term of 0 costs a fixed amount per component, whatever the value of the deal.
        result = TExchCommValue(m_zeroTermFee, m_zeroTermFee, m_zeroTermFee);
    }
    else if (repoTerm == 1)
    {
        result = percentOf(m_oneDayRates, value);
    }
    else
    {
        // Upper ends are included: a term of 7 takes the first rate, 8 the second, and anything
        // above 90 the general clearing rate. The term only selects the rate and is not multiplied
        // in.
        const double clearing = repoTerm <= 7    ? m_clearingRateUpTo7
                                : repoTerm <= 21 ? m_clearingRateUpTo21
                                : repoTerm <= 30 ? m_clearingRateUpTo30
                                : repoTerm <= 90 ? m_clearingRateUpTo90
                                                 : m_rates.rates[CLEARING];
        result = percentOf(TExchCommRate(m_longTermTsRate, m_longTermOrgRate, clearing), value);
    }
    // This tariff has no minimum, so the floor passed is zero.
    ApplyCustomRates(value, keys, side, rates, 0.0, result);
    return result;
}

TExchCommValue TModifiedREPO::CalcCommValue(double value, MDepoCount, unsigned repoTerm, unsigned, char side,
                                            const std::vector<std::string>& keys,
                                            const TIndividualCommRates& rates) const
{
    TExchCommValue result = percentOf(m_termRates, value);
    for (double& amount : result.values)
    {
        // The rates are per day. A term of 0 is charged as one day, since multiplying by it would
        // wipe out the fee.
        if (repoTerm > 0)
        {
            amount *= repoTerm;
        }
        // Applied before the individual rates, so an individual rate can bring a component below
        // m_minAmount.
        amount = std::max(amount, m_minAmount);
    }
    ApplyCustomRates(value, keys, side, rates, 0.0, result);
    return result;
}

TExchCommValue TMoexREPO::CalcCommValue(double value, MDepoCount, unsigned repoTerm, unsigned, char side,
                                        const std::vector<std::string>& keys, const TIndividualCommRates& rates) const
{
    // A term of 0 counts as one day. The product is taken in double, so a long term cannot
    // overflow an integer.
    TExchCommValue result = percentOf(m_rates, repoTerm > 0 ? value * repoTerm : value);
    // Individual rates stay a percentage of the value, not of value x term.
    ApplyCustomRates(value, keys, side, rates, m_useMinComm ? m_minValue : ZeroCommValue, result);
    return result;
}

// ---- bonds: day limit family -----------------------------------------------

TExchCommValue TDayLimitBondsTariff::CalcCommValue(double value, MDepoCount, unsigned repoTerm, unsigned days,
                                                   char side, const std::vector<std::string>& keys,
                                                   const TIndividualCommRates& rates) const
{
    TExchCommValue result = ZeroCommValue;
    // The day count comes either from the REPO term or from the days argument, as the tariff was
    // set up.
    CalcBondsCommValue(value, m_daysFromRepoTerm ? repoTerm : days, m_rates, result);
    // The cap precedes the individual rates, so it limits the tariff's own amount and not an
    // individual one.
    result.ApplyMaxValue(m_maxValue);
    ApplyCustomRates(value, keys, side, rates, defaultMinimum(), result);
    return result;
}

TBondsTariff::TBondsTariff(bool useMin, bool alt)
    : TDayLimitBondsTariff(alt ? TExchCommRate(0, 5.75e-05, 4.25e-05) : TExchCommRate(1.5e-05, 4.25e-05, 4.25e-05), 100,
                           alt ? TExchCommRate(0, 0.0071875, 0.0053125) : TExchCommRate(0.0015, 0.00425, 0.00425),
                           useMin, ZeroCommValue, false)
{
}

// In both rate sets the second group is 125 times the daily group: 4.25e-05 x 125 = 0.0053125 and
// 5.75e-05 x 125 = 0.0071875. A change to a daily rate or to the 125 calls for new products.
TOtherBondsTariff::TOtherBondsTariff(bool useMin, bool alt)
    : TDayLimitBondsTariff(alt ? TExchCommRate(0, 5.75e-05, 4.25e-05) : TExchCommRate(1.5e-05, 4.25e-05, 4.25e-05), 125,
                           alt ? TExchCommRate(0, 0.0071875, 0.0053125) : TExchCommRate(0.001875, 0.0053125, 0.0053125),
                           useMin, ZeroCommValue, false)
{
}

// The caps match one deal size at the second group of rates: 1.8e9 x 0.0015 / 100 = 27000 and
// 1.8e9 x 0.00425 / 100 = 76500, so above that value the fee stops growing.
TBondsAtNegot::TBondsAtNegot(bool useMin)
    : TDayLimitBondsTariff({1.5e-05, 4.25e-05, 4.25e-05}, 100, {0.0015, 0.00425, 0.00425}, useMin,
                           {27000, 76500, 76500}, false)
{
}

// Only ORG has a rate, so a minimum can raise ORG alone; whether it applies depends on the hub's
// list for this board.
TDoubleSidedDealsWithCC::TDoubleSidedDealsWithCC(const char* board, const ITariffHub* hub)
    : TDayLimitBondsTariff({0, 0.0001, 0}, 50, {0, 0.01, 0}, useMinFor(board, hub), ZeroCommValue, false)
{
}

TGZBSharesBondsAtMain::TGZBSharesBondsAtMain()
    : TDayLimitBondsTariff({0, 4.25e-05, 0}, 100, {0, 0.0053125, 0}, false, ZeroCommValue, false)
{
}

// Only ORG is capped; the zeros beside 500000 mean no limit, not a limit of zero.
TGZBBondsAtNegot::TGZBBondsAtNegot()
    : TDayLimitBondsTariff({0, 4.25e-05, 0}, 200, {0, 0.0053125, 0}, false, {0, 500000, 0}, false)
{
}

// Unlike its neighbours in this family, it takes its day count from the REPO term, which the
// closing true selects.
TGZBBondsAtREPO::TGZBBondsAtREPO()
    : TDayLimitBondsTariff({3e-05, 3.5e-05, 3.5e-05}, 100, {0.003, 0.0035, 0.0035}, false, ZeroCommValue, true)
{
}

// ---- bonds: bounded family -------------------------------------------------

TTPlusBondsTariff::TTPlusBondsTariff(const TExchCommRate& daily, const char* board, const ITariffHub* hub)
    : ABoardTariff(daily, useMinFor(board, hub))
{
}

// Default daily rates: together 0.0001 percent a day, split 57.5 to 42.5 between ORG and CLEARING.
TTPlusBondsTariff::TTPlusBondsTariff(const char* board, const ITariffHub* hub)
    : TTPlusBondsTariff({0, 5.75e-05, 4.25e-05}, board, hub)
{
}

void TTPlusBondsTariff::GetBoundedComm(double value, unsigned days, const TExchCommRate& flat,
                                       const TExchCommRate& daily, const TExchCommValue& max, const TExchCommValue& min,
                                       TExchCommValue& result) const
{
    // TS is not touched, so it keeps the zero that the caller starts from.
    for (int c : {ORG, CLEARING})
    {
        const double flatAmount = flat.rates[c] * value / 100;
        // The fee grows by the day until it meets the flat amount. With value 1000000, daily
        // 5.75e-05 and flat 0.00575, 10 days cost 5.75 and 100 days or more cost 57.5. Zero days
        // takes the flat amount, because the product would give no fee at all.
        result.values[c] = days == 0 ? flatAmount : Min(days * value * daily.rates[c] / 100, flatAmount, 0.1);
    }
    // The maximum goes before the minimum, so if the two ever conflict the minimum prevails.
    result.ApplyMaxValue(max);
    if (m_useMinComm)
    {
        result.ApplyMinValue(min);
    }
}

TExchCommValue TTPlusBondsTariff::CalcCommValue(double value, MDepoCount, unsigned, unsigned days, char side,
                                                const std::vector<std::string>& keys,
                                                const TIndividualCommRates& rates) const
{
    TExchCommValue result = ZeroCommValue;
    if (m_isFederalLoanBonds && !m_federalLoanDailyRates.IsZero())
    {
        GetBoundedComm(value, days, m_federalLoanFlatRates, m_federalLoanDailyRates, ZeroCommValue, ZeroCommValue,
                       result);
    }
    else
    {
        GetBoundedComm(value, days, m_flatRates, m_rates, m_maxValue, m_minValue, result);
    }
    ApplyCustomRates(value, keys, side, rates, defaultMinimum(), result);
    return result;
}

TRPCBondsTariff::TRPCBondsTariff(const char* board, const ITariffHub* hub) : TTPlusBondsTariff(board, hub)
{
    // The flat rates equal 100 days of the inherited daily rates. The caps below correspond to a
    // value of 3.5e9 at these rates: 3.5e9 x 0.00575 / 100 = 201250 and 3.5e9 x 0.00425 / 100 =
    // 148750.
    m_flatRates = TExchCommRate(0, 0.00575, 0.00425);
    m_maxValue = TExchCommValue(0, 201250, 148750);
}

TNegDealBondsTariff::TNegDealBondsTariff(const char* board, const ITariffHub* hub) : TTPlusBondsTariff(board, hub)
{
    m_flatRates = TExchCommRate(0, 0.00575, 0.00425);
    m_maxValue = TExchCommValue(0, 201250, 148750);
    // These equal the flat fee on a value of 1e8 (1e8 x 0.00575 / 100 = 5750), so with minimums
    // on, smaller deals pay as if they were that size.
    m_minValue = TExchCommValue(0, 5750, 4250);
    m_federalLoanDailyRates = TExchCommRate(0, 5.75e-05, 4.25e-05);
    m_federalLoanFlatRates = TExchCommRate(0, 0.0071875, 0.0053125);
}

TRPCBondsTariffNoExpDate::TRPCBondsTariffNoExpDate(const char* board, const ITariffHub* hub)
    : TTPlusBondsTariff({0, 0.008625, 0.006375}, board, hub)
{
}

TExchCommValue TRPCBondsTariffNoExpDate::CalcCommValue(double value, MDepoCount, unsigned, unsigned, char side,
                                                       const std::vector<std::string>& keys,
                                                       const TIndividualCommRates& rates) const
{
    // m_rates holds the full percentage here, not a daily one, so the day count plays no part. A
    // value of 1000000 gives 86.25 for ORG and 63.75 for CLEARING.
    TExchCommValue result(0, m_rates.rates[ORG] * value / 100, m_rates.rates[CLEARING] * value / 100);
    ApplyCustomRates(value, keys, side, rates, defaultMinimum(), result);
    return result;
}

TBoardsWithClearingCommOnly::TBoardsWithClearingCommOnly(const char* board, double clearingRate, double minClearing,
                                                         const ITariffHub* hub)
    : TTPlusBondsTariff({0, 0, clearingRate}, board, hub)
{
    m_flatRates = TExchCommRate(0, 0, 0);
    m_minValue = TExchCommValue(0, 0, minClearing);
}

TExchCommValue TBoardsWithClearingCommOnly::CalcCommValue(double value, MDepoCount, unsigned, unsigned, char side,
                                                          const std::vector<std::string>& keys,
                                                          const TIndividualCommRates& rates) const
{
    TExchCommValue result(0, 0, m_rates.rates[CLEARING] * value / 100);
    // One number is enough for three components: the TS and ORG rates of this tariff are zero, so
    // ApplyCustomRates keeps their floor at zero.
    ApplyCustomRates(value, keys, side, rates, m_useMinComm ? m_minValue.values[CLEARING] : 0.0, result);
    return result;
}

TVolumeScaledBondsTariff::TVolumeScaledBondsTariff(const char* board, const ITariffHub* hub)
    : TTPlusBondsTariff({0, 5.75e-05, 1.7e-05}, board, hub)
{
    // In this tariff m_flatRates is a rate per day for the first seven days, and m_rates the rate
    // for each day after them.
    m_flatRates = TExchCommRate(0, 2.3e-05, 1.7e-05);
}

TExchCommValue TVolumeScaledBondsTariff::CalcCommValue(double value, MDepoCount, unsigned, unsigned days, char side,
                                                       const std::vector<std::string>& keys,
                                                       const TIndividualCommRates& rates) const
{
    // One step of the volume scale: the amounts due for the part of the value below start, and the
    // rates for the part above it.
    struct Band
    {
        const TExchCommRate* rates;
        double start;
        double dueOrg;
        double dueClearing;
    };
    // Bands above 7.5e12. An upper edge belongs to the band below it, so exactly 1.5e13 still uses
    // the first. A value of 2e13 owes 9.703125e8 for ORG up to 1.5e13, plus the band rate on the
    // remaining 5e12.
    const auto upper = [&]() -> Band
    {
        if (MIsLE(value, 1.5e13, 0.1))
        {
            return {&m_volumeBandRates[1], 7.5e12, 5.390625e8, 3.984375e8};
        }
        if (MIsLE(value, 3e13, 0.1))
        {
            return {&m_volumeBandRates[2], 1.5e13, 9.703125e8, 7.171875e8};
        }
        return {&m_volumeBandRates[3], 3e13, 1.6171875e9, 1.1953125e9};
    };
    Band band{};
    // The reduced scale has a single band from zero up to 7.5e12, with nothing due beforehand. It
    // is chosen by the stored m_side; the side argument goes only to the individual rates.
    if (m_isBondPlacementReducedRateUsed && m_side == 'S')
    {
        band = MIsLE(value, 7.5e12, 0.1) ? Band{&m_volumeBandRates[0], 0, 0, 0} : upper();
    }
    else if (MIsLE(value, 1e12, 0.1))
    {
        band = {&m_smallVolumeRates, 0, 0, 0};
    }
    else if (MIsLE(value, 7.5e12, 0.1))
    {
        band = {&m_midVolumeRates, 1e12, 8.625e7, 6.375e7};
    }
    else
    {
        band = upper();
    }
    const double due[3] = {0, band.dueOrg, band.dueClearing};
    TExchCommValue result = ZeroCommValue;
    for (int c : {ORG, CLEARING})
    {
        const double above = value - band.start;
        // Without a day count the volume scale applies in full, with no comparison against a daily
        // fee.
        if (days == 0)
        {
            result.values[c] = due[c] + band.rates->rates[c] * above / 100;
        }
        else if (days <= 6)
        {
            // Up to six days the fee is purely daily on the whole value; neither the bands nor the
            // due amounts take part.
            result.values[c] = m_flatRates.rates[c] * days * value / 100;
        }
        else
        {
            // Ten days for ORG give 7 x 2.3e-05 + 3 x 5.75e-05 = 0.0003335 percent. The part above
            // the band start then costs the smaller of this and the band rate, while the due
            // amount is added in either case.
            const double dayRate = 7 * m_flatRates.rates[c] + (days - 7.0) * m_rates.rates[c];
            result.values[c] = due[c] + Min(band.rates->rates[c] * above / 100, dayRate * above / 100, 0.1);
        }
    }
    ApplyCustomRates(value, keys, side, rates, defaultMinimum(), result);
    return result;
}

// ---- currency market -------------------------------------------------------

namespace
{
// A range of terms in days, both ends included, with its total rate in percent.
struct TermBand
{
    int32_t from;
    int32_t to;
    double rate;
};

double bandRate(const std::vector<TermBand>& bands, double other, int32_t term)
{
    // The first band that holds the term wins, so overlapping bands would depend on their order. A
    // term in no band gets the rate in other.
    for (const TermBand& band : bands)
    {
        if (term >= band.from && term <= band.to)
        {
            return band.rate;
        }
    }
    return other;
}

struct TermTables
{
    std::map<std::string, std::vector<TermBand>> bands;
    std::map<std::string, double> other;
    std::map<std::string, int32_t> suffixes;
};

const TermTables& termTables()
{
    // Built on the first call and constant afterwards; the language guarantees that concurrent
    // first calls build it once.
    static const TermTables tables = []
    {
        TermTables t;
// BoardTariffs.def is included three times in this file, each time with different macros defined
// to pick out other rows. The table name becomes text here and must match the names given to
// termRate.
#define CURRENCY_TERM_BAND(table, fromDays, toDays, rate) t.bands[#table].push_back({fromDays, toDays, rate});
#define CURRENCY_TERM_OTHER(table, rate) t.other[#table] = rate;
#define CURRENCY_TERM_SUFFIX(suffix, days) t.suffixes[suffix] = days;
#include "BoardTariffs.def"
        return t;
    }();
    return tables;
}

double termRate(const char* table, int32_t term)
{
    const TermTables& t = termTables();
    // at throws std::out_of_range when a table has no bands or no rate for other terms, so a new
    // name needs both kinds of row in BoardTariffs.def.
    return bandRate(t.bands.at(table), t.other.at(table), term);
}

// A settlement date as a day number of local midnights since 1970, or -1.
int64_t dayNumber(long date)
{
    std::tm time{};
    if (!ConvertServerSettleDateToTm(date, time))
    {
        return -1;
    }
    // A negative value lets mktime work out daylight saving for the date; a fixed flag could move
    // midnight by an hour, and with it the day.
    time.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&time);
    return seconds == static_cast<std::time_t>(-1) ? -1 : static_cast<int64_t>(seconds / 86400);
}

bool allDigits(const std::string& text)
{
    // The empty text is not a number here, although all_of alone would accept it.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Split of a total rate into the ORG and CLEARING parts.
constexpr double TERM_ORG_SHARE = 0.47916666666666663;
constexpr double TERM_CLEARING_SHARE = 0.5208333333333333;
// The two shares of each pair add up to 1, so dividing a total rate between ORG and CLEARING keeps
// the total.
constexpr double FLAT_ORG_SHARE = 0.575;
constexpr double FLAT_CLEARING_SHARE = 0.425;
} // namespace

// With zero m_rates ApplyCustomRates sets no floor for this tariff, so CalcCommValue enforces the
// minimums itself. The hub may be null.
TMoexCurrencyCommission::TMoexCurrencyCommission(const ITariffHub* hub) : ABoardTariff({0, 0, 0}, false), m_hub(hub)
{
}

void TMoexCurrencyCommission::Init(long firstDate, long secondDate, const std::string& classCode,
                                   const std::string& secCode, bool skipMinimums, bool useTermRates,
                                   bool useFixedAmounts, bool fourthFlag, char side)
{
    // Everything here describes a single deal and stays until the next Init, so a caller must set
    // it anew for each deal and cannot price two deals on one object at the same time.
    m_classCode = classCode;
    m_secCode = secCode;
    // Either day is -1 when its date cannot be converted; GetTermForSecurity tests for that.
    m_settleDay = dayNumber(firstDate);
    m_secondSettleDay = dayNumber(secondDate);
    m_skipMinimums = skipMinimums;
    m_isMainClass = classCode == "CETS" || classCode == "AETS" || classCode == "FIXS" || classCode == "WAPS";
    m_useTermRates = useTermRates;
    m_useFixedAmounts = useFixedAmounts;
    m_fourthFlag = fourthFlag;
    m_side = side;
}

int32_t TMoexCurrencyCommission::GetTermForSecurity(const std::string& secCode, const std::string&) const
{
    const size_t length = secCode.size();
    if (length < 2)
    {
        return -1;
    }
    // Codes ending in four digits, FWD or LTV take their term from dates; the remaining codes go
    // by their last two characters. At least four characters are needed, so a bare three-letter
    // FWD falls through to the suffix table.
    if (length >= 4)
    {
        const std::string t4 = secCode.substr(length - 4);
        const std::string t3 = secCode.substr(length - 3);
        if (allDigits(t4) || t3 == "FWD" || t3 == "LTV")
        {
            if (m_settleDay < 0)
            {
                return -1;
            }
            if (m_secondSettleDay >= 0)
            {
                // Two known settlement days settle the term before the code is read further. The
                // absolute difference makes their order irrelevant.
                return static_cast<int32_t>(std::llabs(m_settleDay - m_secondSettleDay));
            }
            // FWD and LTV codes carry no date of their own, so without a second day the term is
            // unknown.
            if (!allDigits(t4))
            {
                return -1;
            }
            // Maturity: the first day of month MM of 2000 + YY, counted on
            // the settlement day's scale.
            const int month = std::atoi(t4.substr(0, 2).c_str());
            const int year = 2000 + std::atoi(t4.substr(2).c_str());
            if (month < 1 || month > 12)
            {
                return -1;
            }
            // The date is packed as YYYYMMDD: digits 0625 give month 6 and year 2025, hence
            // 20250601.
            const int64_t maturity = dayNumber(static_cast<long>(year) * 10000 + month * 100 + 1);
            return maturity < 0 ? -1 : static_cast<int32_t>(std::llabs(maturity - m_settleDay));
        }
    }
    std::string suffix = secCode.substr(length - 2);
    for (char& c : suffix)
    {
        // The cast is needed because toupper is undefined for a negative char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const auto& suffixes = termTables().suffixes;
    const auto it = suffixes.find(suffix);
    // -1 stands for an unknown term; the rate lookups accept it like any other number.
    return it == suffixes.end() ? -1 : it->second;
}

TExchCommValue TMoexCurrencyCommission::GetTSCommission(double value, const std::string& classCode,
                                                        const std::string& secCode, bool useTermRates) const
{
    double org = 0;
    double clearing = 0;
    auto split = [&](double total, double orgShare, double clearingShare)
    {
        org = total * orgShare;
        clearing = total * clearingShare;
    };
    // Kept as a function so that the term is worked out only in the branches that use it.
    const auto term = [&]() { return GetTermForSecurity(secCode, classCode); };
    // Tested before the other class names. A class with this ending that none of the branches
    // inside names keeps zero rates.
    if (endsWith(classCode, "_SU"))
    {
        if (classCode == "CETS_SU")
        {
            org = 0.043125, clearing = 0.031875;
        }
        else if (classCode == "CNGD_SU" || classCode == "LICU_SU")
        {
            org = 0.0008625, clearing = 0.0006375;
        }
        else if (classCode == "CNGDSWAP_SU" || classCode == "LICUSWAP_SU")
        {
            org = 0.0002875, clearing = 0.0003125;
        }
    }
    else if (classCode == "FUTS" || classCode == "FUTN" || classCode == "FUTS_SWAP" || classCode == "FUTN_SWAP")
    {
        // The table gives the total rate for the term, which is then divided between ORG and
        // CLEARING.
        split(termRate("futures", term()), TERM_ORG_SHARE, TERM_CLEARING_SHARE);
    }
    else if (classCode == "WAPS" || classCode == "WAPN" || classCode == "FIXS" || classCode == "FIXN")
    {
        split(0.00225, FLAT_ORG_SHARE, FLAT_CLEARING_SHARE);
    }
    else if (endsWith(classCode, "MTL"))
    {
        if (endsWith(secCode, "LTV") || endsWith(secCode, "FWD"))
        {
            split(termRate("metalForward", term()), FLAT_ORG_SHARE, FLAT_CLEARING_SHARE);
        }
        else if (useTermRates)
        {
            const int32_t t = term();
            if (t >= 1 && t <= 7)
            {
                // The three steps total 0.0005, 0.002 and 0.005 percent, each already split 57.5
                // to 42.5.
                org = 0.0002875, clearing = 0.0002125;
            }
            else if (t < 180)
            {
                org = 0.00115, clearing = 0.00085;
            }
            else
            {
                org = 0.002875, clearing = 0.002125;
            }
        }
        else
        {
            const bool gold = startsWith(secCode, "GLD");
            const bool platinum = startsWith(secCode, "PLT") || startsWith(secCode, "PLD");
            // A purchase of these metals costs the minimum amounts whatever the value; no
            // percentage is taken. The side is the one given to Init.
            if ((gold || platinum) && m_side == 'B')
            {
                return TExchCommValue(0, m_minValue.values[ORG], m_minValue.values[CLEARING]);
            }
            if (gold)
            {
                org = 0.0115, clearing = 0.0085;
            }
            else if (platinum)
            {
                org = 0.01725, clearing = 0.01275;
            }
            else
            {
                org = 0.008625, clearing = 0.006375;
            }
        }
    }
    else if (useTermRates || (secCode.size() > 3 && endsWith(secCode, "FWD")))
    {
        split(termRate("term", term()), TERM_ORG_SHARE, TERM_CLEARING_SHARE);
    }
    else
    {
        // At the general total of 0.0045 percent a value of 1000000 costs 45, of which 25.875 is
        // ORG and 19.125 CLEARING.
        const double total = classCode == "SDBP"                            ? 0.003
                             : (classCode == "CNGD" || classCode == "LICU") ? 0.00225
                                                                            : 0.0045;
        split(total, FLAT_ORG_SHARE, FLAT_CLEARING_SHARE);
    }
    return TExchCommValue(0, org * value / 100, clearing * value / 100);
}

TExchCommValue TMoexCurrencyCommission::CalcCommValue(double value, MDepoCount quantity, unsigned, unsigned, char side,
                                                      const std::vector<std::string>& keys,
                                                      const TIndividualCommRates& rates) const
{
    TExchCommValue result = GetTSCommission(value, m_classCode, m_secCode, m_useTermRates);
    // Comes before the minimums below, so those also hold for individual rates unless minimums are
    // skipped.
    ApplyCustomRates(value, keys, side, rates, 0.0, result);
    if (m_skipMinimums)
    {
        return result;
    }
    double fee = 0;
    // Outside the main classes, and with term rates, the fee stays 0 and only the minimum per
    // component remains.
    if (m_isMainClass && !m_useTermRates)
    {
        fee = m_mainClassMinFee;
        // Deals of fewer than 50 lots replace the main fee with a smaller-deal fee picked by the
        // currency pair.
        if (quantity < MDepoCount(50.0))
        {
            const IHubServices* services = m_hub != nullptr ? m_hub->CurrencyServices() : nullptr;
            // Twelve characters and a terminator; zero-filled, so a code that is not written reads
            // as empty text.
            char base[13] = {};
            char quote[13] = {};
            FillBaseCurrencyForCurrOp(services, m_secCode.c_str(), base);
            FillQuoteCurrencyForCurrOp(services, m_secCode.c_str(), quote);
            const std::string mainRubles = services != nullptr ? services->GetMainCurrency() : std::string("SUR");
            // Cut to twelve characters on both sides, because the buffer above holds no more than
            // that.
            const bool rubleQuote = std::string(quote).substr(0, 12) == mainRubles.substr(0, 12);
            const bool majorBase = std::string(base) == "USD" || std::string(base) == "EUR";
            fee = majorBase && rubleQuote ? m_smallDealFeeRub : m_smallDealFee;
        }
    }
    // Fixed amounts discard the percentage and any individual rate worked out so far; outside
    // CETS_SU the whole fee is booked to ORG.
    if (m_useFixedAmounts)
    {
        result = m_classCode == "CETS_SU" ? m_minValue : TExchCommValue(0, fee, 0);
    }
    for (int c = 0; c < 3; ++c)
    {
        if (MIsLT(result.values[c], m_minValue.values[c]))
        {
            result.values[c] = m_minValue.values[c];
        }
    }
    // Compares the total, after the components have been raised one by one. With a fee of 50 and a
    // total of 35 split 20 and 15, the result becomes 50 in ORG and nothing elsewhere.
    if (MIsLT(result.values[TS] + result.values[ORG] + result.values[CLEARING], fee, 0.1))
    {
        result = TExchCommValue(0, fee, 0);
    }
    return result;
}

// ---- board table -----------------------------------------------------------

namespace
{
std::vector<std::string> splitCodes(const std::string& text)
{
    std::vector<std::string> codes;
    size_t start = 0;
    // The end position is allowed so that a trailing comma finishes cleanly with an empty piece.
    // Empty pieces are dropped, so "A,,B," gives A and B; spaces and letter case are kept as
    // written.
    while (start <= text.size())
    {
        const size_t comma = text.find(',', start);
        const std::string code = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!code.empty())
        {
            codes.push_back(code);
        }
        if (comma == std::string::npos)
        {
            break;
        }
        start = comma + 1;
    }
    return codes;
}

const std::string& defaultMinCommClasses()
{
// The macro turns the list row of BoardTariffs.def into a static variable, which lets the function
// return a reference to it.
#define BOARD_MIN_LIST_DEFAULT(text) static const std::string list = text;
#include "BoardTariffs.def"
    return list;
}
} // namespace

TBoardTariffTable::TBoardTariffTable(TIniParser& reader, const IHubServices* services)
    : m_reader(reader), m_services(services)
{
    const std::string general = "GENERAL";
    // The built-in list is used when the setting is absent. Both lists are read only in this
    // constructor.
    m_minCommClasses =
        splitCodes(m_reader.GetIniParamString(general, std::string("MINTSCOMMCLASSES"), defaultMinCommClasses()));
    for (const std::string& code :
         splitCodes(m_reader.GetIniParamString(general, std::string("IGNOREMINTSCOMMFORCLASSES"), std::string())))
    {
        m_ignoreMinCommClasses.insert(code);
    }
}

TBoardTariffTable::~TBoardTariffTable() = default;

bool TBoardTariffTable::IsBoardInMinTSCommClasses(const std::string& board) const
{
    // The ignore list overrides the minimum list, and codes must match exactly, letter case
    // included.
    return std::find(m_minCommClasses.begin(), m_minCommClasses.end(), board) != m_minCommClasses.end() &&
           !IsIgnoreMinTSCommClasses(board);
}

bool TBoardTariffTable::IsIgnoreMinTSCommClasses(const std::string& board) const
{
    return m_ignoreMinCommClasses.count(board) != 0;
}

void TBoardTariffTable::store(const std::string& code, ABoardTariff* tariff)
{
    // Takes ownership of tariff. A tariff already stored under the code is released, so pointers
    // to it must no longer be used.
    m_tariffs[code].reset(tariff);
}

void TBoardTariffTable::FillIndBoardCommRates()
{
    // Starts afresh so that rates removed from the settings do not linger.
    m_individualRates.clear();
    const struct
    {
        EIniSectCodeNum section;
        // Pairs each settings section with the component it fills; the three sections meet in one
        // record per board.
        int component;
    } sources[] = {{iscBoardCommission, TS}, {iscClearingCommission, CLEARING}, {iscOrgCommission, ORG}};
    const std::string& marker = TIniParser::GetIniParamCodeUp(TIniParser::ipc_Side_);
    for (const auto& source : sources)
    {
        const auto section = m_reader.FindIniSection(source.section);
        if (!m_reader.IsSectionExist(section))
        {
            continue;
        }
        for (const auto& [key, value] : section->second)
        {
            const std::string upper = StrUpper(key);
            const size_t at = upper.find(marker);
            const std::string board = at == std::string::npos ? upper : upper.substr(0, at);
            // A key is a board code, optionally followed by the marker and a side character.
            // Without a marker, or with nothing after it, the side passed on is '\0'.
            const char sideChar =
                at == std::string::npos || at + marker.size() >= upper.size() ? '\0' : upper[at + marker.size()];
            m_individualRates[board].rates[source.component].SetRate(sideChar, TIniParser::ReadDouble(value));
        }
    }
}

void TBoardTariffTable::FillBoardTariffs()
{
    const std::string commission = "COMMISSION";
    // These three locals hide the enumerators of the same names for the rest of the function, so
    // the rows of BoardTariffs.def included below see the configured rates and not the indexes.
    const double TS = m_reader.GetIniParamDouble(commission, std::string("TS"), 0.0105);
    const double ORG = m_reader.GetIniParamDouble(commission, std::string("ORG"), 0.0);
    const double CLEARING = m_reader.GetIniParamDouble(commission, std::string("CLEARING"), 0.0);
    // Must precede the loop over m_individualRates near the end, which adds tariffs for the boards
    // found here.
    FillIndBoardCommRates();
    // BoardTariff falls back on this entry and returns null while it is missing.
    store("DEFAULT", new TNormalTariff(TS, ORG, CLEARING, false));

    const ITariffHub* hub = this;
    // How a row decides on minimums: LIST needs the board in the minimum list, NOT_IGNORED needs
    // it only to be absent from the ignore list, NEVER switches them off, and RPUA lets the ignore
    // entry "RPUA" decide for every code in the row.
    enum MinimumKind
    {
        LIST,
        NOT_IGNORED,
        NEVER,
        RPUA,
    };
    auto addRow = [&](MinimumKind kind, std::initializer_list<const char*> codes, auto make)
    {
        for (const char* code : codes)
        {
            const bool ignored = IsIgnoreMinTSCommClasses(kind == RPUA ? std::string("RPUA") : std::string(code));
            const bool useMin = kind == LIST ? IsBoardInMinTSCommClasses(code) : kind == NEVER ? false : !ignored;
            // make runs once per code, so boards in the same row get separate objects and store
            // can own each of them.
            store(code, make(code, useMin, ignored));
        }
    };
// Wraps the tariff expression of a row in a lambda, so it is evaluated for each code and can use
// code, useMin and ignored as well as the locals captured here. The void casts quiet warnings in
// rows that leave some of them out.
#define BOARD_ROW(tariff, minimum, ...)                                                                                \
    addRow(minimum, {__VA_ARGS__},                                                                                     \
           [&](const char* code, bool useMin, bool ignored) -> ABoardTariff*                                           \
           {                                                                                                           \
               (void)code;                                                                                             \
               (void)useMin;                                                                                           \
               (void)ignored;                                                                                          \
               return tariff;                                                                                          \
           });
#include "BoardTariffs.def"
    (void)hub;

    // A board with individual rates but no row of its own still needs an entry; it gets the
    // general rates without a minimum.
    for (const auto& [code, rates] : m_individualRates)
    {
        if (m_tariffs.count(code) == 0)
        {
            store(code, new TNormalTariff(TS, ORG, CLEARING, false));
        }
    }
    for (const std::string& code : m_minCommClasses)
    {
        if (IsIgnoreMinTSCommClasses(code))
        {
            continue;
        }
        const std::string upper = StrUpper(code);
        // A code that is already in the table keeps its tariff; only the others receive a general
        // one with the minimum on.
        if (m_tariffs.count(upper) == 0)
        {
            store(upper, new TNormalTariff(TS, ORG, CLEARING, true));
        }
    }
}

ABoardTariff* TBoardTariffTable::BoardTariff(const char* board, const char* fallback)
{
    // A null board is looked up as the empty code.
    const std::string code = board == nullptr ? std::string() : std::string(board);
    const auto found = m_tariffs.find(code);
    if (found != m_tariffs.end())
    {
        return found->second.get();
    }
    const auto defaultTariff = m_tariffs.find("DEFAULT");
    if (defaultTariff == m_tariffs.end())
    {
        return nullptr;
    }
    if (fallback == nullptr)
    {
        // With no fallback the caller gets the shared DEFAULT object, and nothing is stored for
        // the board.
        return defaultTariff->second.get();
    }
    const auto source = m_tariffs.find(fallback);
    // A copy is needed because the table owns one object per code. It is stored under the board's
    // code, so the next call finds it directly; an unknown fallback code copies DEFAULT instead.
    ABoardTariff* clone = (source != m_tariffs.end() ? source->second : defaultTariff->second)->Clone();
    store(code, clone);
    return clone;
}

TMoexCurrencyCommission* TBoardTariffTable::GetMoexCurrencyCommission()
{
    // Created on first use and then shared by all callers, so the deal data from the previous Init
    // is still in it. The table keeps ownership.
    if (!m_currencyCommission)
    {
        m_currencyCommission = std::make_unique<TMoexCurrencyCommission>(this);
    }
    return m_currencyCommission.get();
}
} // namespace DL
