// The lines that the commission and currency settings of a client section
// or a client template write when the section is written from its record:
// price limits, multi-currency lists, commission write-off currencies,
// currency replacement, broker quote boards and transfer boards. Each
// writes what the section reader gives back as the same record.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "CodeLists.h"
#include "TIniSettingCache.h"

namespace DL
{
namespace
{
using P = TIniParser;

// Both kinds of section keep the setting in a TClientSecurityRestrictions record and use the same
// prefixed keys. The global section is left out because its lines differ or live elsewhere.
bool IsClientOrTemplate(TIniParser::ESectType type)
{
    return type == TIniParser::estClient || type == TIniParser::estClientTemplate;
}

// key "=" the codes joined by ","; nothing for no codes.
template <class Codes>
void AppendCodesLine(std::string& text, P::EIniParamCodeNum key, const Codes& codes)
{
    // Codes A and B under key K give the line "K=A,B". An empty list gives no line at all, so a
    // bare "K=" is not written.
    if (!codes.empty())
        text += P::GetIniParamCode(key) + "=" + CommaJoined(codes) + "\n";
}

// The text of a setting of a client's or template's record: emptied
// first; write(record) fills it for a record of such a section.
template <class Write>
void RenderOwnerSetting(std::string* text, TIniParser::ESectType type, const TClientSecurityRestrictions* record,
                        Write write)
{
    // Cleared before the checks, so a null record or another type of section leaves an empty text
    // and not what the caller's string held before. The callback can then simply append.
    text->clear();
    if (record != nullptr && IsClientOrTemplate(type))
        write(*record);
}

// One line per currency: prefix + currency, "=", its classes.
void AppendCurrencyLines(std::string& out, const std::string& prefix,
                         const TCommissionWriteOffCurrency::TCurrencyToClasses& entries)
{
    // With prefix P, currency USD and classes A and B the line is "PUSD=A,B". Unlike
    // AppendCodesLine, a currency without classes still gets its line, because the key itself
    // carries the currency.
    for (const auto& [currency, classes] : entries)
        out += prefix + currency + "=" + CommaJoined(classes) + "\n";
}
} // namespace

// The list comes as a pointer to member, which lets the class and security limits, hard and soft,
// share one body and differ only in the member and the prefix.
void TStorageHub::SettingToStrPriceLimitOfRecord(std::string* text, TIniParser::ESectType type,
                                                 const TClientSecurityRestrictions* record,
                                                 TPriceLimit TClientSecurityRestrictions::*list,
                                                 const std::string& prefix) const
{
    text->clear();
    if (record == nullptr)
        return;
    // In a client or template section the prefix stands before every key name passed on, so
    // "PriceLimit_" gives "PriceLimit_MIDDLE". The global section uses the bare "MIDDLE" and an
    // empty prefix. Any other section type leaves the text empty.
    if (IsClientOrTemplate(type))
        SettingToStrPriceLimit(text, record->*list, prefix + "MIDDLE", prefix);
    else if (type == TIniParser::estGlobal)
        SettingToStrPriceLimit(text, record->*list, "MIDDLE", "");
}

// The key prefixes are those of the rows of HubCommissionsPriceLimits.def.
#define HUB_PRICE_LIMIT_RENDERER(renderer, list, prefix)                                                               \
    void TStorageHub::renderer(std::string* text, TIniParser::ESectType type, const TClientSecurityRestrictions*,      \
                               const TClientSecurityRestrictions* record, bool) const                                  \
    {                                                                                                                  \
        SettingToStrPriceLimitOfRecord(text, type, record, &TClientSecurityRestrictions::list, prefix);                \
    }
// Each of these lines defines one member function. The unnamed record and the flag are there for
// the common signature and do not affect the text; only the named record is read.
HUB_PRICE_LIMIT_RENDERER(SettingToStrClassPriceLimit, m_priceLimit, "PriceLimit_")
HUB_PRICE_LIMIT_RENDERER(SettingToStrSecPriceLimit, m_secPriceLimit, "SecPriceLimit_")
HUB_PRICE_LIMIT_RENDERER(SettingToStrSoftClassPriceLimit, m_softPriceLimit, "Soft_PriceLimit_")
HUB_PRICE_LIMIT_RENDERER(SettingToStrSoftSecPriceLimit, m_softSecPriceLimit, "Soft_SecPriceLimit_")
#undef HUB_PRICE_LIMIT_RENDERER

void TStorageHub::SettingToStrAddMultiCurrency(std::string* text, TIniParser::ESectType type,
                                               const TClientSecurityRestrictions*,
                                               const TClientSecurityRestrictions* record, bool) const
{
    // The global lists are a section of their own.
    if (type == TIniParser::estGlobal)
        return;
    // For a global section the early return leaves the caller's text untouched. RenderOwnerSetting
    // would have cleared it, so the test has to stay ahead of this call.
    RenderOwnerSetting(text, type, record,
                       [&](const TClientSecurityRestrictions& owner) {
                           SettingToStrAddMultiCurrencyTemplate(text, owner.m_addMultiCurrency,
                                                                P::GetIniParamCode(P::ipcAddMultiCurrency));
                       });
}

void TStorageHub::SettingToStrCommissionWriteOffCurrency(std::string* text, TIniParser::ESectType type,
                                                         const TClientSecurityRestrictions*,
                                                         const TClientSecurityRestrictions* record, bool) const
{
    // The flags come first and the three currency lists after them, all appended to the text that
    // RenderOwnerSetting has just cleared.
    RenderOwnerSetting(
        text, type, record,
        [&](const TClientSecurityRestrictions& owner)
        {
            const TCommissionWriteOffCurrency& setting = owner.m_commissionWriteOffCurrency;
            // The order of this table is the order of the lines in the section. A new flag needs
            // its key and its field here to be written at all.
            const std::pair<P::EIniParamCodeNum, bool> flags[] = {
                {P::ipcWithinAvailableCurrencyBalance, setting.withinAvailableCurrencyBalance},
                {P::ipcAllowPositionClosing, setting.allowPositionClosing},
                {P::ipcDoNotCheckForDiffSettlCurr, setting.doNotCheckForDiffSettlCurr},
            };
            // A flag that is off writes no line, so absence stands for off. With only
            // allowPositionClosing set, the flags give a single line ending in "=1".
            for (const auto& [key, on] : flags)
                if (on)
                    *text += P::GetIniParamCode(key) + "=1\n";
            // The three maps have the same shape and are told apart in the text by the key prefix
            // alone, so each must keep the prefix of its own parameter.
            AppendCurrencyLines(*text, P::GetIniParamCode(P::ipcCommissionWriteOffCurrency_), setting.brokerCurrencies);
            AppendCurrencyLines(*text, P::GetIniParamCode(P::ipcTSCommission_), setting.tsCurrencies);
            AppendCurrencyLines(*text, P::GetIniParamCode(P::ipcBrokerCommission_), setting.brokerCommissionCurrencies);
        });
}

void TStorageHub::SettingToStrCurrencyReplacementClientTemplate(std::string* text, TIniParser::ESectType type,
                                                                const TClientSecurityRestrictions*,
                                                                const TClientSecurityRestrictions* record, bool) const
{
    // CurrencyReplacementTemplateLines clears the text itself before it writes, so anything
    // appended earlier in this callback would be lost.
    RenderOwnerSetting(text, type, record,
                       [&](const TClientSecurityRestrictions& owner)
                       { CurrencyReplacementTemplateLines(text, owner.m_currencyRates); });
}

// A code list of a client's or template's record on one line.
#define HUB_OWNER_CODES_RENDERER(renderer, key, codes)                                                                 \
    void TStorageHub::renderer(std::string* text, TIniParser::ESectType type, const TClientSecurityRestrictions*,      \
                               const TClientSecurityRestrictions* record, bool) const                                  \
    {                                                                                                                  \
        RenderOwnerSetting(text, type, record,                                                                         \
                           [&](const TClientSecurityRestrictions& owner)                                               \
                           { AppendCodesLine(*text, key, owner.codes); });                                             \
    }
// SetCodeListBody stores its codes in these same members and under these same keys, so a section
// written from the record carries the codes the setters left. Changing a key or member here means
// changing it there too.
HUB_OWNER_CODES_RENDERER(SettingToStrBrokerQuoteBoardToClientTemplate, P::ipcBrokerQuoteBoard, m_brokerQuoteBoards)
HUB_OWNER_CODES_RENDERER(SettingToStrTransferBoard, P::ipcTransferBoard, m_transferBoards)
#undef HUB_OWNER_CODES_RENDERER
} // namespace DL
