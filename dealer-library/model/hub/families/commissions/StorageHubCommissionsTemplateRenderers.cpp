// The lines that the commission and currency settings of a client section
// or a client template write when the section is written from its record:
// price limits, multi-currency lists, commission write-off currencies,
// currency replacement, broker quote boards and transfer boards. Each
// writes what the section reader gives back as the same record.
#include "StorageHub.h"

#include "CodeLists.h"
#include "TIniSettingCache.h"

namespace DL
{
namespace
{
using P = TIniParser;

bool IsClientOrTemplate(TIniParser::ESectType type)
{
    return type == TIniParser::estClient || type == TIniParser::estClientTemplate;
}

template <class Codes>
std::string Joined(const Codes& codes)
{
    std::string text;
    GetRowWithDelimsFromListRows(text, codes.begin(), codes.end(), ",");
    return text;
}

// One line per currency: prefix + currency, "=", its classes.
void AppendCurrencyLines(std::string& out, const std::string& prefix,
                         const TCommissionWriteOffCurrency::TCurrencyToClasses& entries)
{
    for (const auto& [currency, classes] : entries)
        out += prefix + currency + "=" + Joined(classes) + "\n";
}
} // namespace

void TStorageHub::SettingToStrPriceLimitOfRecord(std::string* text, TIniParser::ESectType type,
                                                 const TClientSecurityRestrictions* record,
                                                 TPriceLimit TClientSecurityRestrictions::*list,
                                                 const std::string& prefix) const
{
    text->clear();
    if (record == nullptr)
        return;
    if (IsClientOrTemplate(type))
        SettingToStrPriceLimit(text, record->*list, prefix + "MIDDLE", prefix);
    else if (type == TIniParser::estGlobal)
        SettingToStrPriceLimit(text, record->*list, "MIDDLE", "");
}

// The key prefixes are those of the rows of HubCommissionsPriceLimits.def.
void TStorageHub::SettingToStrClassPriceLimit(std::string* text, TIniParser::ESectType type,
                                              const TClientSecurityRestrictions*,
                                              const TClientSecurityRestrictions* record, bool) const
{
    SettingToStrPriceLimitOfRecord(text, type, record, &TClientSecurityRestrictions::m_priceLimit, "PriceLimit_");
}

void TStorageHub::SettingToStrSecPriceLimit(std::string* text, TIniParser::ESectType type,
                                            const TClientSecurityRestrictions*,
                                            const TClientSecurityRestrictions* record, bool) const
{
    SettingToStrPriceLimitOfRecord(text, type, record, &TClientSecurityRestrictions::m_secPriceLimit, "SecPriceLimit_");
}

void TStorageHub::SettingToStrSoftClassPriceLimit(std::string* text, TIniParser::ESectType type,
                                                  const TClientSecurityRestrictions*,
                                                  const TClientSecurityRestrictions* record, bool) const
{
    SettingToStrPriceLimitOfRecord(text, type, record, &TClientSecurityRestrictions::m_softPriceLimit,
                                   "Soft_PriceLimit_");
}

void TStorageHub::SettingToStrSoftSecPriceLimit(std::string* text, TIniParser::ESectType type,
                                                const TClientSecurityRestrictions*,
                                                const TClientSecurityRestrictions* record, bool) const
{
    SettingToStrPriceLimitOfRecord(text, type, record, &TClientSecurityRestrictions::m_softSecPriceLimit,
                                   "Soft_SecPriceLimit_");
}

void TStorageHub::SettingToStrAddMultiCurrency(std::string* text, TIniParser::ESectType type,
                                               const TClientSecurityRestrictions*,
                                               const TClientSecurityRestrictions* record, bool) const
{
    // The global lists are a section of their own.
    if (type == TIniParser::estGlobal)
        return;
    text->clear();
    if (record == nullptr || !IsClientOrTemplate(type))
        return;
    SettingToStrAddMultiCurrencyTemplate(text, record->m_addMultiCurrency, P::GetIniParamCode(P::ipcAddMultiCurrency));
}

void TStorageHub::SettingToStrCommissionWriteOffCurrency(std::string* text, TIniParser::ESectType type,
                                                         const TClientSecurityRestrictions*,
                                                         const TClientSecurityRestrictions* record, bool) const
{
    text->clear();
    if (record == nullptr || !IsClientOrTemplate(type))
        return;
    const TCommissionWriteOffCurrency& setting = record->m_commissionWriteOffCurrency;
    const std::pair<P::EIniParamCodeNum, bool> flags[] = {
        {P::ipcWithinAvailableCurrencyBalance, setting.withinAvailableCurrencyBalance},
        {P::ipcAllowPositionClosing, setting.allowPositionClosing},
        {P::ipcDoNotCheckForDiffSettlCurr, setting.doNotCheckForDiffSettlCurr},
    };
    for (const auto& [key, on] : flags)
        if (on)
            *text += P::GetIniParamCode(key) + "=1\n";
    AppendCurrencyLines(*text, P::GetIniParamCode(P::ipcCommissionWriteOffCurrency_), setting.brokerCurrencies);
    AppendCurrencyLines(*text, P::GetIniParamCode(P::ipcTSCommission_), setting.tsCurrencies);
    AppendCurrencyLines(*text, P::GetIniParamCode(P::ipcBrokerCommission_), setting.brokerCommissionCurrencies);
}

void TStorageHub::SettingToStrCurrencyReplacementClientTemplate(std::string* text, TIniParser::ESectType type,
                                                                const TClientSecurityRestrictions*,
                                                                const TClientSecurityRestrictions* record, bool) const
{
    text->clear();
    if (record == nullptr || !IsClientOrTemplate(type))
        return;
    CurrencyReplacementTemplateLines(text, record->m_currencyRates);
}

void TStorageHub::SettingToStrBrokerQuoteBoardToClientTemplate(std::string* text, TIniParser::ESectType type,
                                                               const TClientSecurityRestrictions*,
                                                               const TClientSecurityRestrictions* record, bool) const
{
    text->clear();
    if (record == nullptr || !IsClientOrTemplate(type) || record->m_brokerQuoteBoards.empty())
        return;
    *text = P::GetIniParamCode(P::ipcBrokerQuoteBoard) + "=" + Joined(record->m_brokerQuoteBoards) + "\n";
}

void TStorageHub::SettingToStrTransferBoard(std::string* text, TIniParser::ESectType type,
                                            const TClientSecurityRestrictions*,
                                            const TClientSecurityRestrictions* record, bool) const
{
    text->clear();
    if (record == nullptr || !IsClientOrTemplate(type) || record->m_transferBoards.empty())
        return;
    *text = P::GetIniParamCode(P::ipcTransferBoard) + "=" + Joined(record->m_transferBoards) + "\n";
}
} // namespace DL
