// The margin cache: the global settings from the general and global
// sections, the groups of limit-kind sections of clients, prefixes,
// templates and the general margin section read on first request, and the
// order in which a client's settings are looked for.
#include <algorithm>

#include "CodeLists.h"
#include "HubServices.h"
#include "MdlTypes.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniSettingCacheMargin.h"
#include "TUniversalParser.h"
#include "Tolerance.h"

namespace DL
{
namespace
{
std::vector<std::string> split(const std::string& value)
{
    return BoardListToVector(value.c_str(), ',', false);
}

// The upper-case spelling is what a section key is compared with after StrUpper, so settings match
// however they are written.
const std::string& up(TIniParser::EIniParamCodeNum code)
{
    return TIniParser::GetIniParamCodeUp(code);
}
} // namespace

TCacheOfClientMarginRestrictions::TCacheOfClientMarginRestrictions(TIniParser& reader, TUniversalParser* params,
                                                                   IHubServices* hub)
    : AIniSettingCacheMaster<TClientMarginRestrictions>(&reader, hub), m_params(params)
{
    // The global settings come first because defaultBody reads them and every margin section
    // parsed afterwards inherits from their limit-kind-0 body. The general group just below is
    // already such a section group.
    m_globalSettings = ParseGlobalSettings();
    m_global = m_globalSettings.get();
    if (!reader.GetMarginGlobalSettings().empty())
    {
        m_generalSettings = std::make_unique<TClientMarginRestrictions>();
        ParseSettingsFromSectionList(reader.GetMarginGlobalSettings(), m_generalSettings.get());
    }
    // A null entry means the name has sections but nobody has asked for them yet; a name without
    // an entry is unknown. lazyParse tells the two apart, so a listed client costs nothing until
    // its first request.
    for (const auto& [code, sections] : reader.GetMarginClientSettings())
    {
        m_clients.emplace(code, nullptr);
    }
    for (const auto& [prefix, sections] : reader.GetMarginPrefixClientSettings())
    {
        m_prefixes.emplace(prefix, nullptr);
    }
    for (const auto& [name, sections] : reader.GetMarginTemplateSettings())
    {
        m_templates.emplace(name, nullptr);
    }
    // Has to follow the template loop, since names that m_templates does not hold are left out of
    // the indexes.
    indexTemplates();
}

// Rebuilds the three lookups from the reader. They are emptied first because emplace never
// replaces an entry: a leverage, identifier or client that moved to another template would
// otherwise stay with the old one.
void TCacheOfClientMarginRestrictions::indexTemplates()
{
    m_templatesByLeverage.clear();
    m_templatesById.clear();
    m_templatesByClient.clear();
    for (const auto& [leverage, entry] : m_reader->GetMarginTemplateWithLeverageSettings())
    {
        if (m_templates.count(entry->first) != 0)
        {
            m_templatesByLeverage.emplace(leverage, entry->first);
        }
    }
    for (const auto& [id, entry] : m_reader->GetMarginTemplateSettingsByTemplateID())
    {
        if (m_templates.count(entry->first) != 0)
        {
            m_templatesById.emplace(id, entry->first);
        }
    }
    for (const auto& [client, entry] : m_reader->GetMarginTemplateWithClientCodeSettings())
    {
        if (m_templates.count(entry->first) != 0)
        {
            m_templatesByClient.emplace(client, entry->first);
        }
    }
}

void TCacheOfClientMarginRestrictions::ForgetTemplateLookups()
{
    indexTemplates();
}

void TCacheOfClientMarginRestrictions::RefileTemplateClient(const std::string& clientCode)
{
    // Erasing first serves both outcomes: a client no longer listed simply loses its template, and
    // for one listed under another template the emplace below finds the key free.
    m_templatesByClient.erase(clientCode);
    const auto& byClient = m_reader->GetMarginTemplateWithClientCodeSettings();
    const auto listed = byClient.find(clientCode);
    if (listed != byClient.end() && m_templates.count(listed->second->first) != 0)
    {
        m_templatesByClient.emplace(clientCode, listed->second->first);
    }
}

const TClientMarginRestrictionsBody& TCacheOfClientMarginRestrictions::defaultBody() const
{
    // The reference points into the global record, whose bodies ReparseGlobalSettings replaces, so
    // fetch it anew for each use and do not keep it.
    return m_globalSettings->AtKind(0);
}

// Reads the group in two passes: limit kind 0 first as the base, then each higher kind against
// that base. The kinds listed by all the bodies are finally merged into the list of the whole
// object. An empty group leaves the target untouched.
void TCacheOfClientMarginRestrictions::ParseSettingsFromSectionList(const TIniParser::TLimitKindMap& sections,
                                                                    TClientMarginRestrictions* target) const
{
    if (target == nullptr || sections.empty())
    {
        return;
    }
    // Without its limit-kind-0 section a group still keeps the bodies of
    // its other limit kinds (they inherit from an empty body), so writing
    // the library back loses none of them.
    TClientMarginRestrictionsBody base;
    // Kind 0 is the base only when it is the first entry and has a section. Otherwise the loop
    // below starts from that first entry and passes over it if its kind is 0 or its section is
    // null.
    const bool withBase = sections.begin()->first == 0 && sections.begin()->second != nullptr;
    if (withBase)
    {
        // The same body is both target and base here, since a limit-kind-0 section has no other
        // body of its group to inherit from.
        ParseSettingsFromSection(*sections.begin()->second, base, base, true);
        target->AtKind(0) = base;
    }
    for (auto it = withBase ? std::next(sections.begin()) : sections.begin(); it != sections.end(); ++it)
    {
        const auto kind = static_cast<int32_t>(it->first);
        if (it->second == nullptr || kind <= 0)
        {
            continue;
        }
        // A new body for each kind keeps settings from passing between siblings: with kinds 0, 1
        // and 2, both 1 and 2 build on 0, and nothing written for 1 reaches 2.
        TClientMarginRestrictionsBody body;
        ParseSettingsFromSection(*it->second, body, base, false);
        target->AtKind(kind) = body;
    }
    target->m_limitKinds.reserve(base.m_limitKinds.size());
    for (auto it = target->begin(); it != target->end(); ++it)
    {
        // Keeps the first appearance of each kind, in the order the bodies are visited. If one
        // body lists 0,1 and the next 1,2, the object ends with 0,1,2.
        for (int32_t kind : it->second.m_limitKinds)
        {
            if (std::find(target->m_limitKinds.begin(), target->m_limitKinds.end(), kind) == target->m_limitKinds.end())
            {
                target->m_limitKinds.push_back(kind);
            }
        }
    }
}

void TCacheOfClientMarginRestrictions::ParseGlobalSecurityDiscounts(
    const TSettingsSection& section, double& minLong, double& minShort,
    std::map<std::string, TSecurityDiscounts>& bySecurity, std::map<std::string, TSecurityDiscounts>& byPrefix)
{
    const std::string& longKey = up(TIniParser::ipcMinDiscRateLong);
    const std::string& shortKey = up(TIniParser::ipcMinDiscRateShort);
    // Both minimum rates are read before any security line because each line is parsed with them,
    // wherever in the section they are written. A missing rate counts as 0.
    minLong = m_reader->GetIniParamDouble(section, longKey, 0.0);
    minShort = m_reader->GetIniParamDouble(section, shortKey, 0.0);
    for (const auto& [key, value] : section)
    {
        const std::string upper = StrUpper(key);
        // The two minimum rates sit in the same section as the securities, so they are kept from
        // being read as security codes.
        if (upper != longKey && upper != shortKey)
        {
            ParseSecurityDiscountsSetting(key, value, minLong, minShort, bySecurity, byPrefix);
        }
    }
    // Without a hub the code falls back to SUR. The test runs after the loop so that a line
    // written in the section wins over the built-in one below.
    const std::string rubles = m_hub != nullptr ? m_hub->GetMainCurrency() : std::string("SUR");
    if (bySecurity.count(rubles) != 0)
    {
        // Records that the discounts of the main currency were written in the settings and not
        // supplied by default; IsAssignedSurDiscounts reports it.
        m_assignedSurDiscounts = true;
        return;
    }
    // The main rubles always count as collateral, without discount.
    ParseSecurityDiscountsSetting(rubles, "-1, -1, 0, 0, 0, 0,, 1, 1", minLong, minShort, bySecurity, byPrefix);
}

void ReadGlobalSecurityListLine(bool upperCase, const std::string& writtenKey, const std::string& writtenValue,
                                std::map<std::string, TSecurityRestrictions>& bySecurity,
                                std::map<std::string, TSecurityRestrictions>& byClass)
{
    const std::string key = upperCase ? StrUpper(writtenKey) : writtenKey;
    const std::string value = upperCase ? StrUpper(writtenValue) : writtenValue;
    const bool isSecurity = StrUpper(key).compare(0, 8, "SECURITY") == 0;
    auto& field = isSecurity ? bySecurity : byClass;
    // Nine characters are dropped: the eight of SECURITY and one separator, whatever it is. A key
    // of SECURITY alone gives an empty name, and the min keeps substr from throwing on it. Keys
    // that become equal after upper-casing share one entry, and the later line overwrites the
    // earlier.
    TSecurityRestrictions& entry = field[isSecurity ? key.substr(std::min<size_t>(9, key.size())) : key];
    // Only a value that is nothing but the ALL code sets the flag, and the list is then left
    // empty. The same code among other items is kept as an ordinary item.
    entry.m_all = value == TIniParser::GetIniParamCode(TIniParser::ipcALL);
    entry.m_securities = entry.m_all ? std::vector<std::string>() : split(value);
}

// Builds a complete new object with a single body at limit kind 0 and leaves m_globalSettings
// alone, so both the constructor and ReparseGlobalSettings can use it. The section readers it
// calls write into the local body, which is stored at the very end.
TCacheOfClientMarginRestrictions::TOwned TCacheOfClientMarginRestrictions::ParseGlobalSettings()
{
    auto result = std::make_unique<TClientMarginRestrictions>();
    TClientMarginRestrictionsBody body;
    const DL::TSettingsSection& general = m_reader->FindIniSectionRef(iscGeneral);
    const auto intOf = [&](TIniParser::EIniParamCodeNum key, int32_t def)
    { return m_reader->GetIniParamInt(general, key, def); };
    const auto flagOf = [&](TIniParser::EIniParamCodeNum key, int32_t def) { return intOf(key, def) != 0; };
    const auto textOf = [&](TIniParser::EIniParamCodeNum key)
    { return m_reader->GetIniParamString(general, key, std::string()); };

    // Step 2: the registry's checked values of the simple parameters.
    struct TRawSlot
    {
        unsigned slot;
        int32_t defaultValue;
        int32_t TClientMarginRestrictionsBody::*field;
    };
    static const TRawSlot rawSlots[] = {
        {3, 0, &TClientMarginRestrictionsBody::m_useCHSecurityDiscountsRaw},
        {4, 3, &TClientMarginRestrictionsBody::m_useDiscountsTypeRaw},
        {5, 0, &TClientMarginRestrictionsBody::m_useSecurityDiscountsRaw},
        {6, 1, &TClientMarginRestrictionsBody::m_rstrDerivativesRaw},
        {7, 1, &TClientMarginRestrictionsBody::m_rstrTransferRaw},
        {8, 1, &TClientMarginRestrictionsBody::m_useCorrelationRaw},
    };
    for (const TRawSlot& slot : rawSlots)
    {
        int value = slot.defaultValue;
        // A missing registry and a refused value end the same way. The default is assigned again
        // because a failed call may have changed value, and that must not reach the body.
        if (m_params == nullptr || m_params->GetIntParamFromGlobalSection(&value, iscGeneral, slot.slot) != MDL_OK)
        {
            value = slot.defaultValue;
        }
        body.*slot.field = value;
    }

    // These settings are read a second time, straight from the section, into the fields without
    // the Raw suffix. The defaults repeat those of the table above, for example 3 for the
    // discounts type, so a default changed in one place has to be changed in the other.
    body.m_discountParams.m_useCHSecurityDiscounts = flagOf(TIniParser::ipcUseCHSecurityDiscounts, 0);
    body.m_discountParams.m_useDiscountsType = intOf(TIniParser::ipcUseDiscountsType, 3);
    body.m_useSecurityDiscounts = flagOf(TIniParser::ipcUseSecurityDiscounts, 0);
    body.m_rstrDerivatives = flagOf(TIniParser::ipcRstrDerivatives, 1);
    body.m_futuresDiscountFromCollateralAmount = flagOf(TIniParser::ipcFuturesDiscountFromCollateralAmount, 0);
    body.m_discountParams.m_discountsSource = 0;

    ParseGlobalSecurityDiscounts(m_reader->FindIniSectionRef(iscSecurityDiscounts),
                                 body.m_discountParams.m_minDiscRateLong, body.m_discountParams.m_minDiscRateShort,
                                 body.m_securityDiscounts, body.m_securityDiscountsByPrefix);

    body.m_shortMoneyToBuyLong = m_reader->GetIniParamInt(general, std::string("SHORTMONEYTOBUYLONG"), 0) != 0;
    body.m_longMoneyToSellShort = m_reader->GetIniParamInt(general, std::string("LONGMONEYTOSELLSHORT"), 0) != 0;
    body.m_rstrNMBuy = m_reader->GetIniParamInt(general, std::string("RSTRNMBUY"), 0) != 0;
    body.m_restrictMarginalBuys = m_reader->GetIniParamInt(general, std::string("RESTRICTMARGINALBUYS"), 0) != 0;
    body.m_rstrTransfer = m_reader->GetIniParamInt(general, std::string("RSTRTRANSFER"), 1) != 0;

    body.m_classesWithIgnoreRstrTransfer = split(
        StrUpper(m_reader->GetIniParamString(general, std::string("CLASSESWITHIGNORERSTRTRANSFER"), std::string())));
    body.m_classesWithIgnoreRstrNMBuy.ParseString(StrUpper(textOf(TIniParser::ipcClassesWithIgnoreRstrNMBuy)), 12, ",");

    body.m_nettingOfCurrRiskInCorrMargin =
        m_reader->GetIniParamInt(general, std::string("NETTINGOFCURRRISKINCORRMARGIN"), 0) != 0;
    body.m_mdPlusMinMarginCalcRate = m_reader->GetIniParamDouble(general, TIniParser::ipcMDPlusMinMarginCalcRate, 0.5);
    body.m_mdPlusDiffCurrAssetsInSets = flagOf(TIniParser::ipcMDPlusDiffCurrAssetsInSets, 0);
    body.m_positionKeepingInCalendarDaysForAllMarkets =
        flagOf(TIniParser::ipcPositionKeepingInCalendarDaysForAllMarkets, 0);
    // The field is an integer, but only 0 or 1 is stored: a written 7 becomes 1.
    body.m_rstrCashDebtForComplexReport = flagOf(TIniParser::ipcRstrCashDebtForComplexReport, 1) ? 1 : 0;
    body.m_calcNegDeal = flagOf(TIniParser::ipcCalcNegDeal, 0) ? 1 : 0;

    const std::string coefficients = textOf(TIniParser::ipcBaseDiscCoeff);
    // With no text the three coefficients keep the -1 of their declaration, the same value that a
    // rejected item gets below.
    if (!coefficients.empty())
    {
        const std::vector<std::string> items = split(coefficients);
        for (size_t i = 0; i < 3; ++i)
        {
            // Always fills three places. An item counts only when above 0 and at most 100, and a
            // missing one is -1: 50,150 gives 50, -1, -1. Items after the third are ignored.
            const double value = i < items.size() ? TIniParser::ReadDouble(items[i]) : -1;
            body.m_discountParams.m_baseDiscCoeff[i] = MIsGTZero(value) && MIsLE(value, 100) ? value : -1;
        }
    }

    body.m_discountParams.m_useDiscCoeffForCHRates = flagOf(TIniParser::ipcUseDiscCoeffForCHRates, 0);
    body.m_discountParams.m_doNotUseGlobalDiscounts = flagOf(TIniParser::ipcDoNotUseGlobalDiscounts, 0);
    body.m_checkForAllLimitKinds = flagOf(TIniParser::ipcCheckForAllLimitKinds, 0);
    body.m_useCommonTradeAccount = true;

    const std::string negative = textOf(TIniParser::ipcNegativeMoneyToShort);
    // The same text serves as a number and as a list. Only 1 and 2 are modes: a text of 5 gives
    // mode 0, yet 5 still stands in the list.
    const int32_t mode = negative.empty() ? 0 : TIniParser::ReadInt(negative);
    body.m_negativeMoneyToShort = mode == 1 || mode == 2 ? mode : 0;
    body.m_negativeMoneyToShortList = split(negative);

    for (const auto& [key, value] : m_reader->FindIniSectionRef(std::string("ADDCOMMONTRDACC")))
    {
        for (const std::string& item : split(value))
        {
            // Lines whose keys the map's comparer treats as equal add up to one set here, unlike
            // the board tags below, where the first line with a key and a value is kept.
            body.m_commonTradeAccounts[key].insert(item);
        }
    }
    body.m_usePgo = m_reader->GetIniParamInt(general, std::string("USEPGO"), 0) != 0;
    for (const auto& [key, value] : m_reader->FindIniSectionRef(std::string("BOARDTAG")))
    {
        if (!key.empty() && !value.empty() && body.m_boardTags.count(key) == 0)
        {
            const std::vector<std::string> items = split(value);
            body.m_boardTags[key] = std::set<std::string>(items.begin(), items.end());
        }
    }

    body.m_correlationSource = 0;
    body.m_useCorrelation = flagOf(TIniParser::ipcUseCorrelation, 1);
    // With correlation switched off the section is not read at all, so the body has no correlation
    // lines whatever the section holds.
    if (body.m_useCorrelation)
    {
        for (const auto& [key, value] : m_reader->FindIniSectionRef(std::string("ADDCORRELATION")))
        {
            // The key gives one security and the value must give exactly five more items. A line
            // with fewer or more is passed over without an error.
            if (split(value).size() == 5)
            {
                ParceCorrelationCoeffsForSection(value, key, body);
            }
        }
    }
    body.m_securityCoefsSource = 0;
    for (const auto& [key, value] : m_reader->FindIniSectionRef(std::string("SECURITYWEIGHT")))
    {
        ParceSecurityCoeffsForSection(value, key, body);
    }

    // One row for each pair of lists: the section, whether it is read in upper case, and the two
    // body members it fills. A new security list section needs only another row, plus its source
    // fields below.
    struct TRestrictionSection
    {
        const char* name;
        bool upperCase;
        std::map<std::string, TSecurityRestrictions> TClientMarginRestrictionsBody::*bySecurity;
        std::map<std::string, TSecurityRestrictions> TClientMarginRestrictionsBody::*byClass;
    };
    static const TRestrictionSection restrictionSections[] = {
        {"ASSETSECURITIES", false, &TClientMarginRestrictionsBody::m_assetSecuritiesBySecurity,
         &TClientMarginRestrictionsBody::m_assetSecuritiesByClass},
        {"RESTSHORTSECURITIES", true, &TClientMarginRestrictionsBody::m_restShortSecuritiesBySecurity,
         &TClientMarginRestrictionsBody::m_restShortSecuritiesByClass},
        {"LIMITALLOWEDSECURITY", false, &TClientMarginRestrictionsBody::m_limitSecuritiesBySecurity,
         &TClientMarginRestrictionsBody::m_limitSecuritiesByClass},
    };
    for (const TRestrictionSection& kind : restrictionSections)
    {
        for (const auto& [written, writtenValue] : m_reader->FindIniSectionRef(std::string(kind.name)))
        {
            ReadGlobalSecurityListLine(kind.upperCase, written, writtenValue, body.*kind.bySecurity,
                                       body.*kind.byClass);
        }
    }
    body.m_assetByClassSource = body.m_assetBySecuritySource = body.m_limitByClassSource = 0;
    body.m_limitBySecuritySource = body.m_restShortByClassSource = body.m_restShortBySecuritySource = 0;
    body.m_ignoreLimitSecurity = body.m_ignoreAssetSecurity = body.m_ignoreRestShortSecurity = false;

    body.m_limitKinds = StringListToIntVector(textOf(TIniParser::ipcLimitKinds).c_str(), 0);
    body.m_includeClientsWithLeverage =
        m_reader->GetIniParamDouble(general, TIniParser::ipcIncludeClientsWithLeverage, -1.0);
    body.m_templateDescription = textOf(TIniParser::ipcTemplateDescription);

    for (const auto& [key, value] : m_reader->FindIniSectionRef(iscClassToLimitKind))
    {
        const std::vector<std::string> classes = split(StrUpper(value));
        body.m_classLimitKinds.second.emplace(TIniParser::ReadInt(key), classes);
        for (const std::string& classCode : classes)
        {
            body.m_classLimitKinds.first.emplace(classCode, TIniParser::ReadInt(key));
        }
    }
    for (const auto& [key, value] : m_reader->FindIniSectionRef(iscSecurityToLimitKind))
    {
        // Works like the class section above, except that security codes keep the case they are
        // written in while class codes are upper-cased.
        const std::vector<std::string> securities = split(value);
        body.m_securityLimitKinds.second.emplace(TIniParser::ReadInt(key), securities);
        for (const std::string& security : securities)
        {
            body.m_securityLimitKinds.first.emplace(security, TIniParser::ReadInt(key));
        }
    }
    for (const auto& [key, value] : m_reader->FindIniSectionRef(iscSettleCodeToLimitKind))
    {
        // The prefix length is 0 because in this section the key starts directly with the limit
        // kind.
        AddSettleCodeLimitKinds(body, split(StrUpper(key)), 0, value);
    }
    for (const auto& [key, value] : m_reader->FindIniSectionRef(std::string("SECTOBOARD")))
    {
        const std::vector<std::string> items = split(StrUpper(value));
        body.m_secToBoard.emplace(StrUpper(key), std::set<std::string>(items.begin(), items.end()));
    }
    for (int32_t kind : body.m_limitKinds)
    {
        // The object's own list drops negative and repeated kinds, while the body keeps what was
        // written: 0,1,1,-2 stays so in the body and becomes 0,1 here.
        if (kind >= 0 &&
            std::find(result->m_limitKinds.begin(), result->m_limitKinds.end(), kind) == result->m_limitKinds.end())
        {
            result->m_limitKinds.push_back(kind);
        }
    }
    for (const auto& [key, value] : m_reader->FindIniSectionRef(iscDiscountsTypeByClasses))
    {
        for (const std::string& classCode : split(StrUpper(value)))
        {
            // The lines run from type to classes and are turned round here. A class named under
            // two types keeps the one read first.
            body.m_discountsTypeByClass.emplace(classCode, TIniParser::ReadInt(key));
        }
    }
    result->AtKind(0) = body;
    return result;
}

// Shared by clients, prefixes and templates. An unknown name gives null, and a parsed one gives
// the same object each time, so callers may compare and keep its address until the entry is reset
// or removed. The method is const because the three maps are mutable.
TClientMarginRestrictions* TCacheOfClientMarginRestrictions::lazyParse(TParsed& parsed,
                                                                       const TIniParser::TLimitKindsByName& groups,
                                                                       const std::string& name) const
{
    const auto entry = parsed.find(name);
    if (entry == parsed.end())
    {
        return nullptr;
    }
    if (entry->second != nullptr)
    {
        return entry->second.get();
    }
    const auto group = groups.find(name);
    if (group == groups.end())
    {
        // The entry stays null here, so a later request tries again and succeeds once the reader
        // has the group.
        return nullptr;
    }
    // The object is created even if the group turns out to be empty; the caller then gets settings
    // without bodies, not null.
    entry->second = std::make_unique<TClientMarginRestrictions>();
    ParseSettingsFromSectionList(group->second, entry->second.get());
    return entry->second.get();
}

TClientMarginRestrictions* TCacheOfClientMarginRestrictions::GetClientSettings(const std::string& clientCode) const
{
    return lazyParse(m_clients, m_reader->GetMarginClientSettings(), clientCode);
}

TClientMarginRestrictions* TCacheOfClientMarginRestrictions::GetPrefixClientSettings(const std::string& prefix) const
{
    return lazyParse(m_prefixes, m_reader->GetMarginPrefixClientSettings(), prefix);
}

TClientMarginRestrictions* TCacheOfClientMarginRestrictions::GetTemplateSettings(const std::string& name) const
{
    const auto entry = m_templates.find(name);
    if (entry == m_templates.end())
    {
        return nullptr;
    }
    // The empty object lets callers edit the new template like any other. It then counts as
    // parsed, so sections that appear in the reader later are seen only after ReparseSettings has
    // reset the entry.
    if (entry->second == nullptr && m_reader->GetMarginTemplateSettings().count(name) == 0)
    {
        // A template added after load has no sections to read yet.
        entry->second = std::make_unique<TClientMarginRestrictions>();
    }
    return lazyParse(m_templates, m_reader->GetMarginTemplateSettings(), name);
}

TClientMarginRestrictions* TCacheOfClientMarginRestrictions::GetClientGlobalOrPrefixSettings(
    const std::string& code) const
{
    // An empty code is turned away first because back() below needs at least one character.
    if (code.empty())
    {
        return nullptr;
    }
    if (StrUpper(code) == TIniParser::GetPartIniSectCodeUp(TIniParser::piscGeneral))
    {
        return m_generalSettings.get();
    }
    if (code.back() == '*')
    {
        // AB* asks for the prefix group AB by its exact name, with no search through shorter
        // prefixes. A * alone asks for the group with the empty name.
        return GetPrefixClientSettings(code.substr(0, code.size() - 1));
    }
    return GetClientSettings(code);
}

TClientMarginRestrictions* TCacheOfClientMarginRestrictions::GetPrefixClientSettingsByClientCode(
    const std::string& clientCode) const
{
    if (m_prefixes.empty() || clientCode.empty() || clientCode == DLConst::EMPTY_CLIENT_INI_CODE)
    {
        return nullptr;
    }
    // Shortens the code from the end, starting with the whole code: AB12 tries AB12, AB1, AB and
    // A. The first listed prefix ends the search, and only that group is parsed. The empty prefix
    // is never tried.
    for (std::string prefix = clientCode; !prefix.empty(); prefix.pop_back())
    {
        if (m_prefixes.count(prefix) != 0)
        {
            return GetPrefixClientSettings(prefix);
        }
    }
    return nullptr;
}

TClientMarginRestrictions* TCacheOfClientMarginRestrictions::templateOf(const std::string* name) const
{
    // A null name stands for a miss in one of the indexes, which lets the three lookups below
    // share this step.
    return name == nullptr ? nullptr : GetTemplateSettings(*name);
}

TClientMarginRestrictions* TCacheOfClientMarginRestrictions::GetTemplateSettingsByClientCode(
    const std::string& clientCode) const
{
    const auto it = m_templatesByClient.find(clientCode);
    return templateOf(it == m_templatesByClient.end() ? nullptr : &it->second);
}

TClientMarginRestrictions* TCacheOfClientMarginRestrictions::GetTemplateWithLeverageSettings(
    int32_t scaledLeverage) const
{
    // The match is on the exact scaled integer; a leverage between two templates finds neither.
    const auto it = m_templatesByLeverage.find(scaledLeverage);
    return templateOf(it == m_templatesByLeverage.end() ? nullptr : &it->second);
}

TClientMarginRestrictions* TCacheOfClientMarginRestrictions::GetTemplateSettingsByTemplateID(uint16_t id) const
{
    const auto it = m_templatesById.find(id);
    return templateOf(it == m_templatesById.end() ? nullptr : &it->second);
}

// Tries the sources from the most specific to the global record, which always exists, so the
// result is never null. The kind returned beside it tells the base whether the record may be kept
// under the client's key.
std::pair<TClientMarginRestrictions*, EParsedRecordKind> TCacheOfClientMarginRestrictions::ParseSettingsForClient(
    const TIniCacheItemID& request) const
{
    const std::string& client = request.ClientCode();
    if (client.empty())
    {
        return {m_global, eprkGlobal};
    }
    // A request by template identifier never looks at the client's own sections: an undefined or
    // unknown identifier goes straight to the global settings.
    if (request.ItemType() == TIniCacheItemID::eitTemplateId)
    {
        TClientMarginRestrictions* found =
            request.TemplateID() == UNDEF_TEMPLATE_ID ? nullptr : GetTemplateSettingsByTemplateID(request.TemplateID());
        return found == nullptr ? std::make_pair(m_global, eprkGlobal) : std::make_pair(found, eprkShared);
    }
    // A template for the requested leverage comes before the client's own section, so moving this
    // test below the next one would change which settings such clients get.
    if (TClientMarginRestrictions* found = GetTemplateWithLeverageSettings(request.LeverageInt()))
    {
        return {found, eprkShared};
    }
    if (TClientMarginRestrictions* found = GetClientSettings(client))
    {
        return {found, eprkPersonal};
    }
    if (TClientMarginRestrictions* found = GetTemplateSettingsByClientCode(client))
    {
        return {found, eprkShared};
    }
    if (TClientMarginRestrictions* found = GetPrefixClientSettingsByClientCode(client))
    {
        // Counts as personal like the client's own section, although several clients with the
        // prefix can get the same object. One record may therefore stand in m_cache under several
        // keys.
        return {found, eprkPersonal};
    }
    if (m_generalSettings != nullptr)
    {
        return {m_generalSettings.get(), eprkShared};
    }
    return {m_global, eprkGlobal};
}

TClientMarginRestrictions* TCacheOfClientMarginRestrictions::GetIniSetting(const TIniCacheItemID& request) const
{
    // The base's protocol: kept under the key only when the client's own.
    // The memo is the cache's own state, filled by const lookups as well.
    return const_cast<TCacheOfClientMarginRestrictions*>(this)->FindOrParse(request);
}

void TCacheOfClientMarginRestrictions::AddTemplate(const std::string& name)
{
    // Makes the template known by name only. The leverage, identifier and client lookups find it
    // after ForgetTemplateLookups, or RefileTemplateClient for a single client.
    m_templates.emplace(name, nullptr);
}

void TCacheOfClientMarginRestrictions::AddClient(const std::string& code)
{
    // The cache is emptied only if the code was new; adding a known client leaves its parsed
    // settings and all resolved requests as they were.
    if (m_clients.emplace(code, nullptr).second)
        m_cache.clear();
}

void TCacheOfClientMarginRestrictions::forgetTemplate(const std::string& name)
{
    // The indexes are keyed by leverage, identifier and client, so a template has to be found by
    // value, and one name may fill several entries.
    const auto named = [&name](const auto& entry) { return entry.second == name; };
    std::erase_if(m_templatesByLeverage, named);
    std::erase_if(m_templatesById, named);
    std::erase_if(m_templatesByClient, named);
}

int32_t TCacheOfClientMarginRestrictions::RemoveParsedTemplateSettings(const std::string& name)
{
    const auto entry = m_templates.find(name);
    if (entry == m_templates.end())
    {
        return MDL_TEMPLATE_MISSING;
    }
    // m_cache holds plain pointers to records owned by the map, so those to this template go
    // before the record is destroyed. They are matched by address because the keys do not tell
    // which record they lead to.
    std::erase_if(m_cache, [&entry](const auto& kept) { return kept.second == entry->second.get(); });
    m_templates.erase(entry);
    forgetTemplate(name);
    return MDL_OK;
}

void TCacheOfClientMarginRestrictions::ReparseGlobalSettings()
{
    // The fresh settings are complete before the old ones are touched. Moving the contents and not
    // the owning pointer keeps m_global, and every pointer handed out to the global record, in
    // force.
    TOwned fresh = ParseGlobalSettings();
    *m_globalSettings = std::move(*fresh);
}

void TCacheOfClientMarginRestrictions::ReparseSettings(const std::string& code, bool isTemplate)
{
    TParsed& parsed = isTemplate ? m_templates : m_clients;
    const auto entry = parsed.find(code);
    // An entry that is still null needs no work, since its next request reads the current sections
    // anyway.
    if (entry == parsed.end() || entry->second == nullptr)
    {
        return;
    }
    // Has to run before the reset below, which destroys the record and with it the address the
    // cached pointers are compared with.
    std::erase_if(m_cache, [&entry](const auto& kept) { return kept.second == entry->second.get(); });
    entry->second.reset();
}

int32_t TCacheOfClientMarginRestrictions::RenameParsedTemplate(const std::string& oldName, const std::string& newName)
{
    if (m_templates.count(oldName) == 0)
    {
        return MDL_TEMPLATE_MISSING;
    }
    // Moving onto a name in use would leave two templates under one name:
    // refuse it and change nothing.
    if (oldName != newName && m_templates.count(newName) != 0)
    {
        return MDL_ALREADY_EXISTS;
    }
    // Moving the map node changes only the key: the settings object keeps its address, so pointers
    // in m_cache remain valid and nothing is parsed again.
    auto node = m_templates.extract(oldName);
    node.key() = newName;
    m_templates.insert(std::move(node));
    // The indexes hold names, not pointers, so each mention of the old name is rewritten;
    // otherwise the lookups would ask m_templates for a name it no longer has.
    for (auto& [client, name] : m_templatesByClient)
    {
        name = name == oldName ? newName : name;
    }
    for (auto& [leverage, name] : m_templatesByLeverage)
    {
        name = name == oldName ? newName : name;
    }
    for (auto& [id, name] : m_templatesById)
    {
        name = name == oldName ? newName : name;
    }
    return MDL_OK;
}

void TCacheOfClientMarginRestrictions::IterateClientMarginRestrictionsCaches(
    const std::function<void(TClientMarginRestrictions*)>& function) const
{
    if (m_generalSettings != nullptr)
    {
        function(m_generalSettings.get());
    }
    function(m_globalSettings.get());
    for (const TParsed* parsed : {&m_clients, &m_prefixes, &m_templates})
    {
        for (const auto& [name, settings] : *parsed)
        {
            // Unparsed entries are passed over and not parsed for the occasion. The function must
            // not remove entries from these maps, as that would break the loop it is called from.
            if (settings != nullptr)
            {
                function(settings.get());
            }
        }
    }
}

void TCacheOfClientMarginRestrictions::ResetValidStatusOfSecurityParamsCache()
{
    const auto invalidate = [](TClientMarginRestrictions* settings)
    { settings->AtKind(0).m_securityParamsCacheValid = false; };
    // A record kept in m_cache is normally met again in the walk below; marking it twice does no
    // harm. Only the limit-kind-0 body carries the mark that is cleared here.
    for (const auto& [key, settings] : m_cache)
    {
        invalidate(settings);
    }
    IterateClientMarginRestrictionsCaches(invalidate);
}

void TCacheOfClientMarginRestrictions::ClearMainMarginInClassIDsCache()
{
    const auto clear = [](TClientMarginRestrictions* settings)
    {
        TClientMarginRestrictionsBody& body = settings->AtKind(0);
        // The list and its count are reset together so that the count never speaks of identifiers
        // that are gone. The class names in the body stay.
        body.m_mainMarginClassIds.clear();
        body.m_mainMarginClassIdsCount = 0;
    };
    for (const auto& [key, settings] : m_cache)
    {
        clear(settings);
    }
    IterateClientMarginRestrictionsCaches(clear);
}
} // namespace DL
