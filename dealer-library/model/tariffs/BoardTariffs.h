// Exchange fee tariffs: one object per trading board computes the three fee
// components (TS, ORG, CLEARING) of a deal, lets a firm's individual
// per-board rates replace them and imposes the board's minimum; the board
// table of a library maps every board code to its tariff. Built while a
// library loads, read-only afterwards except for BoardTariff, which may add
// clones and is not safe against concurrent calls.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "MDepoCount.h"
#include "StorageTypes.h"
#include "ValueTypes.h"

class TIniParser;

namespace DL
{
class IHubServices;

// Upper-case board code to individual rates.
using TIndividualCommRates = std::map<std::string, TThreeRatesWithSide>;

extern const TExchCommValue ZeroCommValue;

// What tariffs ask of the library that holds them.
class ITariffHub
{
public:
    virtual ~ITariffHub() = default;
    // In the minimum list and not among the boards that ignore it.
    virtual bool IsBoardInMinTSCommClasses(const std::string& board) const = 0;
    virtual bool IsIgnoreMinTSCommClasses(const std::string& board) const = 0;
    // Currency substitution of the library, or null.
    virtual const IHubServices* CurrencyServices() const = 0;
};

class ABoardTariff
{
public:
    ABoardTariff(const TExchCommRate& rates, bool useMinComm) : m_rates(rates), m_useMinComm(useMinComm) {}
    virtual ~ABoardTariff() = default;

    // The three fee amounts of one deal; keys name the individual rates in
    // order of precedence, rates is the library's individual rates table.
    virtual TExchCommValue CalcCommValue(double value, MDepoCount quantity, unsigned repoTerm, unsigned days, char side,
                                         const std::vector<std::string>& keys,
                                         const TIndividualCommRates& rates) const = 0;
    // A heap copy owned by the caller.
    virtual ABoardTariff* Clone() const = 0;
    virtual void ApplyCustomRates(double value, const std::vector<std::string>& keys, char side,
                                  const TIndividualCommRates& table, double minimum, TExchCommValue& result) const;
    virtual void ApplyCustomRates(double value, const std::vector<std::string>& keys, char side,
                                  const TIndividualCommRates& table, const TExchCommValue& minimums,
                                  TExchCommValue& result) const;
    virtual TExchCommRate GetCustomRates(const std::vector<std::string>& keys, char side,
                                         const TIndividualCommRates& table) const;

    const TExchCommRate& Rates() const { return m_rates; }
    bool UseMinComm() const { return m_useMinComm; }

protected:
    // 1.0 per charged component when the board imposes its minimum.
    double defaultMinimum() const { return m_useMinComm ? 1.0 : 0.0; }

    TExchCommRate m_rates;
    bool m_useMinComm;
};

// The shape of a tariff class: its own amounts, then the shared rule.
#define DL_TARIFF_OVERRIDES(Class)                                                                                     \
    TExchCommValue CalcCommValue(double value, MDepoCount quantity, unsigned repoTerm, unsigned days, char side,       \
                                 const std::vector<std::string>& keys, const TIndividualCommRates& rates)              \
        const override;                                                                                                \
    ABoardTariff* Clone() const override                                                                               \
    {                                                                                                                  \
        return new Class(*this);                                                                                       \
    }

class TNormalTariff : public ABoardTariff
{
public:
    TNormalTariff(double ts, double org, double clearing, bool useMin) : ABoardTariff({ts, org, clearing}, useMin) {}
    TNormalTariff(double org, double clearing, bool useMin) : ABoardTariff({0, org, clearing}, useMin) {}
    TNormalTariff(double org, bool useMin) : ABoardTariff({0, org, 0}, useMin) {}
    DL_TARIFF_OVERRIDES(TNormalTariff)
};

class TDarkPool : public ABoardTariff
{
public:
    explicit TDarkPool(bool useMin) : ABoardTariff({0.0025, 0.0035, 0.004}, useMin) {}
    TDarkPool(bool useMin, bool) : ABoardTariff({0, 0.002875, 0.002125}, useMin) {}
    DL_TARIFF_OVERRIDES(TDarkPool)
};

class TSharesEuroBondsAtREPO : public ABoardTariff
{
public:
    TSharesEuroBondsAtREPO(double ts, double org, double clearing) : ABoardTariff({ts, org, clearing}, false) {}
    DL_TARIFF_OVERRIDES(TSharesEuroBondsAtREPO)

private:
    double m_zeroTermFee = 1500.0;
    TExchCommRate m_oneDayRates{0.0025, 0.0035, 0.004};
    double m_longTermTsRate = 0.0045;
    double m_longTermOrgRate = 0.0045;
    double m_clearingRateUpTo7 = 0.006;
    double m_clearingRateUpTo21 = 0.011;
    double m_clearingRateUpTo30 = 0.02;
    double m_clearingRateUpTo90 = 0.04;
};

class TModifiedREPO : public ABoardTariff
{
public:
    TModifiedREPO(double ts, double org, double clearing) : ABoardTariff({ts, org, clearing}, false) {}
    DL_TARIFF_OVERRIDES(TModifiedREPO)

private:
    TExchCommRate m_termRates{0.0001, 0.0001, 0.00015};
    double m_minAmount = 500.0;
};

class TMoexREPO : public ABoardTariff
{
public:
    // noMinimum true: no minimum amounts.
    TMoexREPO(double ts, double org, double clearing, double minTs, double minOrg, double minClearing, bool noMinimum)
        : ABoardTariff({ts, org, clearing}, !noMinimum), m_minValue(minTs, minOrg, minClearing)
    {
    }
    TMoexREPO(double org, double clearing, double minOrg, double minClearing, bool noMinimum)
        : ABoardTariff({0, org, clearing}, !noMinimum), m_minValue(0, minOrg, minClearing)
    {
    }
    DL_TARIFF_OVERRIDES(TMoexREPO)

private:
    TExchCommValue m_minValue;
};

// Bond tariffs whose fee is a daily rate times the days up to a day limit
// and a flat rate beyond it.
class TDayLimitBondsTariff : public ABoardTariff, public ABondsTariff
{
public:
    TDayLimitBondsTariff(const TExchCommRate& daily, uint32_t dayLimit, const TExchCommRate& flat, bool useMin,
                         const TExchCommValue& cap, bool daysFromRepoTerm)
        : ABoardTariff(daily, useMin), ABondsTariff(dayLimit, flat), m_maxValue(cap),
          m_daysFromRepoTerm(daysFromRepoTerm)
    {
    }
    TExchCommValue CalcCommValue(double value, MDepoCount quantity, unsigned repoTerm, unsigned days, char side,
                                 const std::vector<std::string>& keys,
                                 const TIndividualCommRates& rates) const override;

protected:
    TExchCommValue m_maxValue;
    bool m_daysFromRepoTerm;
};

#define DL_DAY_LIMIT_CLONE(Class)                                                                                      \
    ABoardTariff* Clone() const override                                                                               \
    {                                                                                                                  \
        return new Class(*this);                                                                                       \
    }

class TBondsTariff : public TDayLimitBondsTariff
{
public:
    TBondsTariff(bool useMin, bool alt);
    DL_DAY_LIMIT_CLONE(TBondsTariff)
};

class TOtherBondsTariff : public TDayLimitBondsTariff
{
public:
    TOtherBondsTariff(bool useMin, bool alt);
    DL_DAY_LIMIT_CLONE(TOtherBondsTariff)
};

class TBondsAtNegot : public TDayLimitBondsTariff
{
public:
    explicit TBondsAtNegot(bool useMin);
    DL_DAY_LIMIT_CLONE(TBondsAtNegot)
};

class TDoubleSidedDealsWithCC : public TDayLimitBondsTariff
{
public:
    TDoubleSidedDealsWithCC(const char* board, const ITariffHub* hub);
    DL_DAY_LIMIT_CLONE(TDoubleSidedDealsWithCC)
};

class TGZBSharesBondsAtMain : public TDayLimitBondsTariff
{
public:
    TGZBSharesBondsAtMain();
    DL_DAY_LIMIT_CLONE(TGZBSharesBondsAtMain)
};

class TGZBBondsAtNegot : public TDayLimitBondsTariff
{
public:
    TGZBBondsAtNegot();
    DL_DAY_LIMIT_CLONE(TGZBBondsAtNegot)
};

class TGZBBondsAtREPO : public TDayLimitBondsTariff
{
public:
    TGZBBondsAtREPO();
    DL_DAY_LIMIT_CLONE(TGZBBondsAtREPO)
};

// Bond tariffs whose fee is the smaller of daily rate times days and a flat
// rate, within a cap and a floor.
class TTPlusBondsTariff : public ABoardTariff
{
public:
    TTPlusBondsTariff(const TExchCommRate& daily, const char* board, const ITariffHub* hub);
    TTPlusBondsTariff(const char* board, const ITariffHub* hub);
    DL_TARIFF_OVERRIDES(TTPlusBondsTariff)

    void SetSide(char side) { m_side = side; }
    void SetFederalLoanBondsFlag(bool flag) { m_isFederalLoanBonds = flag; }
    void GetBoundedComm(double value, unsigned days, const TExchCommRate& flat, const TExchCommRate& daily,
                        const TExchCommValue& max, const TExchCommValue& min, TExchCommValue& result) const;

protected:
    char m_side = 'B';
    TExchCommRate m_flatRates{0, 0.008625, 0.006375};
    bool m_isFederalLoanBonds = false;
    TExchCommRate m_federalLoanDailyRates{0, 0, 0};
    TExchCommRate m_federalLoanFlatRates{0, 0, 0};
    TExchCommValue m_maxValue{0, 0, 0};
    TExchCommValue m_minValue{0, 0, 0};
};

class TRPCBondsTariff : public TTPlusBondsTariff
{
public:
    TRPCBondsTariff(const char* board, const ITariffHub* hub);
    ABoardTariff* Clone() const override { return new TRPCBondsTariff(*this); }
};

class TNegDealBondsTariff : public TTPlusBondsTariff
{
public:
    TNegDealBondsTariff(const char* board, const ITariffHub* hub);
    ABoardTariff* Clone() const override { return new TNegDealBondsTariff(*this); }
};

class TRPCBondsTariffNoExpDate : public TTPlusBondsTariff
{
public:
    TRPCBondsTariffNoExpDate(const char* board, const ITariffHub* hub);
    DL_TARIFF_OVERRIDES(TRPCBondsTariffNoExpDate)
};

class TBoardsWithClearingCommOnly : public TTPlusBondsTariff
{
public:
    TBoardsWithClearingCommOnly(const char* board, double clearingRate, double minClearing, const ITariffHub* hub);
    DL_TARIFF_OVERRIDES(TBoardsWithClearingCommOnly)

    void SetMinComm(double minClearing) { m_minValue.values[2] = minClearing; }
};

class TVolumeScaledBondsTariff : public TTPlusBondsTariff
{
public:
    TVolumeScaledBondsTariff(const char* board, const ITariffHub* hub);
    DL_TARIFF_OVERRIDES(TVolumeScaledBondsTariff)

    void SetIsUseBondPlacementReducedMOEXRateUsed(bool used) { m_isBondPlacementReducedRateUsed = used; }

private:
    TExchCommRate m_volumeBandRates[4] = {
        {0, 0.0071875, 0.0053125}, {0, 0.00575, 0.00425}, {0, 0.0043125, 0.0031875}, {0, 0.002875, 0.002125}};
    TExchCommRate m_smallVolumeRates{0, 0.008625, 0.006375};
    TExchCommRate m_midVolumeRates{0, 0.0071875, 0.0053125};
    bool m_isBondPlacementReducedRateUsed = false;
};

// The tariff of the currency and precious-metals market, prepared for one
// deal by Init.
class TMoexCurrencyCommission : public ABoardTariff
{
public:
    explicit TMoexCurrencyCommission(const ITariffHub* hub);
    DL_TARIFF_OVERRIDES(TMoexCurrencyCommission)

    // Dates are settlement dates YYYYMMDD, 0 for today.
    void Init(long firstDate, long secondDate, const std::string& classCode, const std::string& secCode,
              bool skipMinimums, bool useTermRates, bool useFixedAmounts, bool fourthFlag, char side);
    // The term in days, -1 when unknown.
    int32_t GetTermForSecurity(const std::string& secCode, const std::string& classCode) const;
    TExchCommValue GetTSCommission(double value, const std::string& classCode, const std::string& secCode,
                                   bool useTermRates) const;

private:
    const ITariffHub* m_hub;
    std::string m_classCode;
    std::string m_secCode;
    int64_t m_secondSettleDay = -1;
    int64_t m_settleDay = -1;
    TExchCommValue m_minValue{0, 57.0, 43.0};
    double m_smallDealFeeRub = 10000.0;
    double m_smallDealFee = 5000.0;
    double m_mainClassMinFee = 2.0;
    bool m_skipMinimums = false;
    bool m_isMainClass = false;
    bool m_useTermRates = false;
    bool m_useFixedAmounts = false;
    bool m_fourthFlag = false;
    char m_side = 'B';
};

// The board tariff table and the individual rates of one library, held by
// its storage hub. Owns every tariff it hands out.
class TBoardTariffTable : public ITariffHub
{
public:
    // reader and services must outlive the table; services may be null.
    TBoardTariffTable(TIniParser& reader, const IHubServices* services);
    TBoardTariffTable(const TBoardTariffTable&) = delete;
    TBoardTariffTable& operator=(const TBoardTariffTable&) = delete;
    ~TBoardTariffTable() override;

    void FillBoardTariffs();
    void FillIndBoardCommRates();
    // The board's tariff; for an unknown board with a fallback, a stored
    // clone of the fallback's tariff (or of "DEFAULT"); without one the
    // "DEFAULT" tariff. Never null once filled; owned by the table.
    ABoardTariff* BoardTariff(const char* board, const char* fallback);
    const TIndividualCommRates& GetIndividualCommRates() const { return m_individualRates; }
    // Made on first demand and kept.
    TMoexCurrencyCommission* GetMoexCurrencyCommission();

    bool IsBoardInMinTSCommClasses(const std::string& board) const override;
    bool IsIgnoreMinTSCommClasses(const std::string& board) const override;
    const IHubServices* CurrencyServices() const override { return m_services; }
    size_t Size() const { return m_tariffs.size(); }

private:
    void store(const std::string& code, ABoardTariff* tariff);

    TIniParser& m_reader;
    const IHubServices* m_services;
    std::vector<std::string> m_minCommClasses;
    std::set<std::string> m_ignoreMinCommClasses;
    std::unordered_map<std::string, std::unique_ptr<ABoardTariff>> m_tariffs;
    TIndividualCommRates m_individualRates;
    std::unique_ptr<TMoexCurrencyCommission> m_currencyCommission;
};
} // namespace DL
