// Global sections and template keys written back from what the hub parsed:
// the counterparty and settlement-currency storages of the global
// restriction set, the securities whose share in collateral is limited, the
// non-competitive bid shares, the debt boards, the user-template keys, the
// ISIN prefixes and the complexity categories of restriction templates.
// A row the parsed form cannot hold goes out as it was read, so a save
// never loses a line the next load would still read.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubRowHelpers.h"
#include "RestrictionStorages.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"
#include "Tolerance.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace DL
{
namespace
{
// Security codes of the collateral-share list are 1 to 12 characters.
constexpr std::size_t kSecurityCodeLength = 12;

std::string Joined(const std::set<std::string>& codes)
{
    std::string text;
    GetRowWithDelimsFromListRows(text, codes.begin(), codes.end(), ",");
    return text;
}

// Appends the lines a storage wrote, each under a key of its own, and notes
// their keys as the reader compares keys.
void AppendWritten(const std::string& rendered, std::set<std::string>& written, std::string& text)
{
    std::size_t from = 0;
    while (from < rendered.size())
    {
        std::size_t end = rendered.find('\n', from);
        if (end == std::string::npos)
            end = rendered.size();
        const std::string line = rendered.substr(from, end - from);
        written.insert(StrUpper(line.substr(0, line.find('='))));
        from = end + 1;
    }
    text += rendered;
}

void AppendAsRead(const std::string& key, const std::string& value, std::set<std::string>& written, std::string& text)
{
    if (written.insert(StrUpper(key)).second)
        text += key + "=" + value + "\n";
}

// Whether codes holds key as the reader compares keys.
bool HoldsKey(const std::set<std::string>& codes, const std::string& key)
{
    const StringMapComparerFunc less;
    return std::any_of(codes.begin(), codes.end(),
                       [&](const std::string& code) { return !less(code, key) && !less(key, code); });
}

bool IsUserSectionType(TIniParser::ESectType type)
{
    return type == TIniParser::estClient || type == TIniParser::estClientTemplate;
}
} // namespace

// ---- Counterparty and settlement-currency storages of the global set ----

#define HUB_GLOBAL_STORAGE_RENDER(member, field, storage)                                                              \
    void TStorageHub::member(const TSection* section, std::string* text) const                                         \
    {                                                                                                                  \
        text->clear();                                                                                                 \
        const TRestrictions* set = m_restrictionsCache->GetGlobalSettings();                                           \
        std::set<std::string> written;                                                                                 \
        if (set != nullptr)                                                                                            \
        {                                                                                                              \
            std::string rendered;                                                                                      \
            set->field.MakeSettingsString(&rendered, false, false);                                                    \
            AppendWritten(rendered, written, *text);                                                                   \
        }                                                                                                              \
        if (section == nullptr)                                                                                        \
            return;                                                                                                    \
        for (const auto& [key, value] : *section)                                                                      \
        {                                                                                                              \
            storage probe;                                                                                             \
            if (!probe.ParseSettingString(key, value))                                                                 \
                AppendAsRead(key, value, written, *text);                                                              \
        }                                                                                                              \
    }
#include "HubGlobalStorageRenderers.def"
#undef HUB_GLOBAL_STORAGE_RENDER

std::optional<bool> TStorageHub::IsRowReadByStorage(ERstSetting setting, const std::string& key,
                                                    const std::string& value)
{
    const auto reads = [&key, &value](auto probe) { return std::optional<bool>(probe.ParseSettingString(key, value)); };
    switch (setting)
    {
    case ERstSetting::ProhibitedCP:
    case ERstSetting::SoftProhibitedCP:
        return reads(TProhibitedCPAndSettlementCurrencyStorage());
    case ERstSetting::RepoWithCP:
    case ERstSetting::SoftRepoWithCP:
        return reads(TRestrictREPOWithCPBasedOnTermStorage());
    case ERstSetting::MaxValue:
    case ERstSetting::SoftMaxValue:
        return reads(TRestrictMaxValueForSettlementCurrencyStorage());
    case ERstSetting::MaxSettleDate:
        return reads(TMaxSettleDateByAssetTypeAndClassListStorage());
    default:
        return std::nullopt;
    }
}

bool TStorageHub::IsRowUnreadForSetting(ERstSetting setting, const std::string& key, const std::string& value)
{
    // The settle dates' rows are all taken when the setting is written back.
    if (setting == ERstSetting::MaxSettleDate)
        return false;
    const std::optional<bool> read = IsRowReadByStorage(setting, key, value);
    return read.has_value() && !*read;
}

bool TStorageHub::IsTemplateRowRenderedAgain(TRestrictionTemplateRenderer renderer, const std::string& key,
                                             const std::string& value)
{
    struct TRow
    {
        ERstSetting setting;
        TIniParser::EIniParamCodeNum parameter;
        TRestrictionTemplateRenderer renderer;
    };
    static const TRow rows[] = {
#define HUB_RST_SETTING(id, section, parameter, renderer) {ERstSetting::id, parameter, &TStorageHub::renderer},
#include "HubRestrictionSettings.def"
#undef HUB_RST_SETTING
    };
    for (const TRow& row : rows)
    {
        if (row.renderer != renderer)
            continue;
        // The storage reads a row without the keyword its template lines
        // begin with.
        const std::string& keyword = TIniParser::GetIniParamCodeUp(row.parameter);
        if (StrUpper(key).compare(0, keyword.size(), keyword) != 0)
            return false;
        return IsRowReadByStorage(row.setting, key.substr(keyword.size()), value).value_or(false);
    }
    return false;
}

// ---- ISIN prefixes ----

void TStorageHub::SettingToStrAllowedIsinTemplate(std::string* text, TIniParser::ESectType type, const TRestrictions*,
                                                  const TRestrictions* own, bool) const
{
    text->clear();
    if (own == nullptr || own->m_allowedIsinPrefix.empty())
        return;
    if (type != TIniParser::estGlobal && type != TIniParser::estRestrictionTemplate)
        return;
    *text =
        TIniParser::GetIniParamCode(TIniParser::ipcAllowedISINPrefix) + "=" + Joined(own->m_allowedIsinPrefix) + "\n";
}

void TStorageHub::SettingToStrAllowedIsin(std::string* text, TIniParser::ESectType, const TClientSecurityRestrictions*,
                                          const TClientSecurityRestrictions*, bool) const
{
    text->clear();
}

// ---- Securities whose share in collateral is limited ----

void TStorageHub::ParseRestrictSecuritiesProportionInCollateral(const TSection& section)
{
    for (const auto& [key, value] : section)
    {
        if (!key.empty() && key.size() <= kSecurityCodeLength)
            m_restrictSecuritiesProportionInCollateral.insert(key);
    }
}

void TStorageHub::SettingToStrGlobalRestrictSecuritiesProportionInCollateral(const TSection* section,
                                                                             std::string* text) const
{
    text->clear();
    std::set<std::string> written;
    for (const std::string& code : m_restrictSecuritiesProportionInCollateral)
        AppendAsRead(code, std::string(), written, *text);
    // A key the list cannot hold still counts for the engine's questions.
    if (section == nullptr)
        return;
    for (const auto& [key, value] : *section)
    {
        if (key.size() > kSecurityCodeLength)
            AppendAsRead(key, value, written, *text);
    }
}

// The engine's questions read every key of the section, so each edit of
// the list reaches that set too; a key too long for the list stays there
// (and in the saved text) whatever the list becomes.
int32_t TStorageHub::GetGlobalRestrictSecuritiesProportionInCollateral(MDL_Array<char*>** out)
{
    return HandOutCodes(m_restrictSecuritiesProportionInCollateral, out, MDL_OK);
}

int32_t TStorageHub::AddSecurityToGlobalRestrictSecuritiesProportionInCollateral(const char* secCode)
{
    // The reader folds the case of keys: a code in another case would be
    // read back as the one already listed.
    if (secCode != nullptr && HoldsKey(m_restrictSecuritiesProportionInCollateral, secCode))
        return MDL_ALREADY_EXISTS;
    if (const int32_t refused =
            AddCodeToSet(m_restrictSecuritiesProportionInCollateral, secCode, MDL_SECURITY_CODE_TOO_LONG);
        refused != MDL_OK)
        return refused;
    m_restrictSecuritiesProportionInCollateralClasses.insert(secCode);
    return MDL_OK;
}

int32_t TStorageHub::RemoveSecurityFromGlobalRestrictSecuritiesProportionInCollateral(const char* secCode)
{
    if (secCode == nullptr || *secCode == '\0')
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(secCode) > kSecurityCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    if (m_restrictSecuritiesProportionInCollateral.erase(secCode) == 0)
        return MDL_NOT_FOUND;
    m_restrictSecuritiesProportionInCollateralClasses.erase(secCode);
    return MDL_OK;
}

int32_t TStorageHub::SetGlobalRestrictSecuritiesProportionInCollateral(const MDL_Array<char*>* securities)
{
    std::set<std::string> codes;
    if (const int32_t refused = CodeSetOfList(securities, MDL_SECURITY_CODE_TOO_LONG, codes); refused != MDL_OK)
        return refused;
    // Two codes that differ only in case would be read back as one key.
    if (std::set<std::string, StringMapComparerFunc>(codes.begin(), codes.end()).size() != codes.size())
        return MDL_INVALID_ARGUMENT;
    std::erase_if(m_restrictSecuritiesProportionInCollateralClasses,
                  [](const std::string& key) { return key.size() <= kSecurityCodeLength; });
    m_restrictSecuritiesProportionInCollateralClasses.insert(codes.begin(), codes.end());
    m_restrictSecuritiesProportionInCollateral = std::move(codes);
    return MDL_OK;
}

// ---- Non-competitive bid shares ----

void TStorageHub::SettingToStrNonCompBidShareRestriction(const TSection* section, std::string* text) const
{
    if (text == nullptr)
        return;
    text->clear();
    std::set<std::string> written;
    const std::string& excludedKey = TIniParser::GetIniParamCode(TIniParser::ipcExcludedTrdAccs);
    // The excluded trade accounts are kept even while no class has a share:
    // a save must not drop a list the next load reads.
    const std::string excluded = m_nonCompBidShareRestriction.GetExcludedTrdAccs().AsString();
    if (!excluded.empty())
        AppendAsRead(excludedKey, excluded, written, *text);
    const std::string& allKey = m_nonCompBidShareRestriction.GetDefaultClassShareCode();
    for (const auto& [classCode, shares] : m_nonCompBidShareRestriction.GetRestrictions())
    {
        if (shares.size() == 1 && shares.begin()->first == allKey)
        {
            AppendAsRead(classCode, DoubleToStringReadBack(shares.begin()->second, 13), written, *text);
            continue;
        }
        std::map<double, std::set<std::string>> byShare;
        for (const auto& [security, share] : shares)
            byShare[share].insert(security);
        for (const auto& [share, securities] : byShare)
        {
            const std::string joined = Joined(securities);
            AppendAsRead(joined == allKey ? classCode : classCode + "," + joined, DoubleToStringReadBack(share, 13),
                         written, *text);
        }
    }
    // The reader passes over shares of 100 and more (no restriction); their
    // lines go out as read.
    if (section == nullptr)
        return;
    for (const auto& [key, value] : *section)
    {
        if (StrUpper(key) != StrUpper(excludedKey) && MIsGE(StrToDouble(value.c_str()), 100))
            AppendAsRead(key, value, written, *text);
    }
}

// ---- Debt boards ----

void TStorageHub::SettingToStrAddZadolgBoards(const TSection*, std::string* text) const
{
    text->clear();
    if (m_assessTotalDebtByMarket)
        *text += TIniParser::GetIniParamCode(TIniParser::ipcUseTotalBalance) + "=1\n";
    for (const auto& [tag, codes] : m_addZadolgBoards)
        *text += tag + "=" + Joined(codes) + "\n";
}

// ---- User-template keys of client and client-template sections ----

void TStorageHub::SettingToStrLinkedUserTemplate(std::string* text, TIniParser::ESectType type,
                                                 const TClientSecurityRestrictions*,
                                                 const TClientSecurityRestrictions* own, bool) const
{
    text->clear();
    if (IsUserSectionType(type) && own != nullptr && !own->m_linkedUserTemplate.empty())
        *text = TIniParser::GetIniParamCode(TIniParser::ipcLinkedUserTemplate) + "=" + own->m_linkedUserTemplate + "\n";
}

void TStorageHub::SettingToStrUserTemplate(std::string* text, TIniParser::ESectType type,
                                           const TClientSecurityRestrictions*, const TClientSecurityRestrictions* own,
                                           bool) const
{
    text->clear();
    if (IsUserSectionType(type) && own != nullptr && own->m_isUserTemplate)
        *text = TIniParser::GetIniParamCode(TIniParser::ipcUserTemplate) + "=1\n";
}

// ---- Complexity categories a restriction template opens ----

void TStorageHub::SettingToStrSectionTemplateAndGlobalComplexFIApprovedClientsList(std::string* text,
                                                                                   TIniParser::ESectType type,
                                                                                   const TRestrictions*,
                                                                                   const TRestrictions* own, bool) const
{
    text->clear();
    if (type != TIniParser::estRestrictionTemplate || own == nullptr || own->m_accessToComplexInstruments.empty())
        return;
    *text = TIniParser::GetIniParamCode(TIniParser::ipcAccessToComplexInstruments) + "=" +
            StrUpper(Joined(own->m_accessToComplexInstruments)) + "\n";
}
} // namespace DL
