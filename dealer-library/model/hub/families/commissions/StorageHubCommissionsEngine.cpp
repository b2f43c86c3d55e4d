// Questions the commission and order engines ask a storage hub about one
// client, class or instrument: individual and user commission rates, the
// currency-market commission, commission settings of instrument groups,
// the position price currency, the margin-based transfer, main-margin and
// security-to-board checks, and the price limits by time. None of them
// changes a setting.
#include "StorageHub.h"

#include "BoardTariffs.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"

#include <algorithm>

namespace DL
{
namespace
{
// Null and "" count as the same missing text, so callers can pass raw C strings on without a null
// test of their own.
bool IsEmpty(const char* text)
{
    return text == nullptr || *text == '\0';
}

// The names of the instrument groups that hold the class and security.
std::vector<std::string> GroupNames(const TGroupOfInstrumentsAndClassesStorage& groups, const char* classCode,
                                    const char* secCode)
{
    // The two codes are held to different rules: a null or empty class gives no groups, while for
    // the security only null does. An empty security code still goes on to GetGroupsList.
    if (IsEmpty(classCode) || secCode == nullptr)
        return {};
    return GetAllSubStrings(groups.GetGroupsList(classCode, secCode), ',');
}

// The first board in board order whose securities hold the security.
const char* BoardOfSecurity(const TClientMarginRestrictionsBody& body, const std::string& security)
{
    // With board A holding {X} and board B holding {X}, a question about X stops at A and never
    // reaches B. The answer points into the map's own key, so it is good only while the settings
    // keep that entry.
    for (const auto& [board, securities] : body.m_secToBoard)
        if (securities.count(security) != 0)
            return board.c_str();
    return nullptr;
}

const char* BoardOfSecurity(const TClientMarginRestrictions& settings, int32_t limitKind, const std::string& security)
{
    const auto body = settings.find(limitKind);
    // A limit kind with no body answers null, just as a body that lacks the security does.
    // GetSecToBoard relies on that to go on to limit kind 0.
    return body == settings.end() ? nullptr : BoardOfSecurity(body->second, security);
}
} // namespace

const std::map<std::string, TThreeRatesWithSide>& TStorageHub::GetIndividualCommRates() const
{
    // The method answers by reference, so a hub without tariffs needs an empty map that outlives
    // the call; a plain local would leave the caller with a dangling reference.
    static const TIndividualCommRates none;
    return m_boardTariffs == nullptr ? none : m_boardTariffs->GetIndividualCommRates();
}

const std::map<std::string, TThreeRatesWithSide>& TStorageHub::GetIndBoardCommRate() const
{
    // Board rates and individual rates are one and the same table, so a change to
    // GetIndividualCommRates changes both answers.
    return GetIndividualCommRates();
}

TStorageHub::TUserCommRates TStorageHub::GetUserIDCommRates(int userId) const
{
    TUserCommRates rates;
    const auto user = m_userIdSettings.find(userId);
    // An unknown user is not an error: the caller gets the rates just as TUserCommRates constructs
    // them.
    if (user == m_userIdSettings.end())
        return rates;
    rates.commission = user->second.commission;
    rates.oblCommission = user->second.oblCommission;
    rates.tradeCommission = user->second.tradeCommission;
    rates.tradeOblCommission = user->second.tradeOblCommission;
    return rates;
}

TMoexCurrencyCommission* TStorageHub::GetMoexCurrencyCommission() const
{
    // The tariff table owns the object and builds it once.
    return m_boardTariffs == nullptr ? nullptr : m_boardTariffs->GetMoexCurrencyCommission();
}

bool TStorageHub::IsClassInCurrBoardsCommission(const char* classCode, const char* secCode) const
{
    // The set is searched by group name, not by class code. For an instrument in groups "G1,G2"
    // and a set that holds only G2, the second pass answers true.
    for (const std::string& group : GroupNames(m_groupsOfInstrumentsAndClasses, classCode, secCode))
        if (m_currBoardsCommissionClasses.count(group) != 0)
            return true;
    return false;
}

const std::string* TStorageHub::GetEffectiveCommSettingsCurrency(const char* classCode, const char* secCode) const
{
    for (const std::string& group : GroupNames(m_groupsOfInstrumentsAndClasses, classCode, secCode))
    {
        // The first group in list order that has an entry wins, and the setting for all is used
        // only when no group has one. With groups "G1,G2" and an entry for G2 alone, G2's is the
        // answer. The pointer leads into the member map, so it outlives the temporary list of
        // names.
        const auto found = m_commissionSettingsCurrency.find(group);
        if (found != m_commissionSettingsCurrency.end())
            return &found->second;
    }
    return m_commissionSettingsAllCurrency.empty() ? nullptr : &m_commissionSettingsAllCurrency;
}

void TStorageHub::ParsePositionPriceCurrencySection()
{
    // Cleared before the section is looked up, so a repeated parse keeps nothing from the earlier
    // lines and a missing section leaves the setting empty.
    m_positionPriceCurrency.Clear();
    const TSection* section = FindSection(TIniParser::GetIniSectCode(iscPositionPriceCurrency).c_str());
    if (section == nullptr)
        return;
    for (const auto& [key, value] : *section)
        m_positionPriceCurrency.ParceIniLine(this, key, value);
}

const std::string& TStorageHub::GetPositionPriceCurrency(const std::string& key) const
{
    return m_positionPriceCurrency.GetPositionPriceCurrency(key);
}

bool TStorageHub::IsClassWithoutOrderCheck(int userId, const char* classCode) const
{
    if (IsEmpty(classCode))
        return false;
    // An unknown user answers false, the same as a user whose list does not hold the class.
    const auto user = m_userIdSettings.find(userId);
    return user != m_userIdSettings.end() && user->second.classesWithoutOrderCheck.IsInSettings(classCode);
}

bool TStorageHub::RestrictTransferOperations(const TClientSettingsData& context, const char* classCode) const
{
    if (classCode == nullptr)
        return false;
    const TClientMarginRestrictionsBody* body = GetPClientMarginRestrictionsBody(context);
    if (body == nullptr || !body->m_rstrTransfer)
        return false;
    // The ignored classes are compared exactly with the upper-cased code, so an entry exempts a
    // class only when it is held in upper case.
    const std::string upper = StrUpper(classCode);
    const auto& ignored = body->m_classesWithIgnoreRstrTransfer;
    return std::find(ignored.begin(), ignored.end(), upper) == ignored.end();
}

bool TStorageHub::IsBoardInMainMarginClasses(const TClientSettingsData& context, const char* board) const
{
    if (board == nullptr)
        return false;
    if (IsAnyMainMarginClassesSetInTemplates())
    {
        if (const TClientMarginRestrictions* settings = GetPClientMarginRestrictions(context))
        {
            // Only limit kind 0 is read. A list there that is not empty replaces the hub's own
            // instead of adding to it: with {A} in the client's settings and {B} in the hub's,
            // board B answers false.
            const auto body = settings->find(0);
            if (body != settings->end() && !body->second.m_mainMarginClasses.empty())
                return body->second.m_mainMarginClasses.count(board) != 0;
        }
    }
    return m_mainMarginClasses.count(board) != 0;
}

const char* TStorageHub::GetSecToBoard(const char* classCode, const TClientSettingsData& context, int limitKind,
                                       const char* secCode) const
{
    if (IsEmpty(classCode) || IsEmpty(secCode))
        return nullptr;
    const std::string security = StrUpper(secCode);
    const TClientMarginRestrictions* own = GetPClientMarginRestrictions(context);
    const TClientMarginRestrictions* global = m_clientMarginCache->GetGlobalSettings();
    // Settings at the same address as the global ones mean that the client has none of its own.
    // The limit kind is then ignored and kind 0 of the global settings answers.
    if (own == nullptr || own == global)
        return global == nullptr ? nullptr : BoardOfSecurity(*global, 0, security);
    if (const char* board = BoardOfSecurity(*own, limitKind, security))
        return board;
    // A client with its own settings stays within them: the asked limit kind first, then kind 0,
    // then null. The global settings are not tried.
    return BoardOfSecurity(*own, 0, security);
}

bool TStorageHub::IsSecToBoardApplicable(const TClientSettingsData& context, const char* board, int) const
{
    if (board == nullptr)
        return false;
    const TClientMarginRestrictionsBody* body = GetPClientMarginRestrictionsBody(context);
    // Unlike GetSecToBoard, a board missing from the client's own body gets a second chance in
    // kind 0 of the global settings. The unnamed limit kind plays no part.
    if (body != nullptr && body->m_secToBoard.count(board) != 0)
        return true;
    const TClientMarginRestrictions* global = m_clientMarginCache->GetGlobalSettings();
    if (global == nullptr)
        return false;
    const auto zero = global->find(0);
    return zero != global->end() && zero->second.m_secToBoard.count(board) != 0;
}

void TStorageHub::SettingToStrClassesWithTradeCurrencyGlob(const TSection*, std::string* text) const
{
    text->clear();
    // Each class becomes a key with an empty value: classes A and B give "A=", then "B=", each on
    // its own line.
    for (const std::string& classCode : m_classesWithTradeCurrency)
        *text += classCode + "=\n";
}

bool TStorageHub::IsInstrumentWithoutCurrencyRisk(const char* classCode, const char* secCode,
                                                  const TClientSettingsData& context) const
{
    if (classCode == nullptr || secCode == nullptr)
        return false;
    const TClientMarginRestrictions* settings = GetPClientMarginRestrictions(context);
    if (settings == nullptr)
        return false;
    const auto body = settings->find(0);
    // The hub-wide list decides in three cases: the settings are the global ones, they have no
    // kind 0, or that kind sets neither the all-classes flag nor a class of its own.
    if (settings == m_clientMarginCache->GetGlobalSettings() || body == settings->end() ||
        (!body->second.m_allClassesWithoutCurrencyRisk && body->second.m_instrumentsWithoutCurrencyRiskByClass.empty()))
        return m_instrumentsWithoutCurrencyRisk.IsInSettings(classCode, secCode);
    const TClientMarginRestrictionsBody& own = body->second;
    const auto& all = own.m_instrumentsWithoutCurrencyRisk;
    // An empty list under the flag means every instrument. With the flag and a list {X}, X answers
    // true here, while Y still has to be found through its class below.
    if (own.m_allClassesWithoutCurrencyRisk && (all.empty() || all.count(secCode) != 0))
        return true;
    const auto byClass = own.m_instrumentsWithoutCurrencyRiskByClass.find(classCode);
    return byClass != own.m_instrumentsWithoutCurrencyRiskByClass.end() &&
           (byClass->second.empty() || byClass->second.count(secCode) != 0);
}

const TPriceLimitToClassListAndSecListAndTime* TStorageHub::GetPriceLimitByTimeGlobal() const
{
    const TRestrictions* global = m_restrictionsCache->GetGlobalSettings();
    return global == nullptr ? nullptr : &global->m_priceLimitByTime;
}

const TPriceLimitToClassListAndSecListAndTime* TStorageHub::GetPriceLimitByTimeFromTemplate(
    const TClientSettingsData& context) const
{
    const TRestrictions* own = GetPRestrictionsOfContext(context);
    // Null also stands for a context that shares the global record, so a caller can tell limits of
    // its own from those GetPriceLimitByTimeGlobal hands out.
    if (own == nullptr || own == m_restrictionsCache->GetGlobalSettings())
        return nullptr;
    return &own->m_priceLimitByTime;
}
} // namespace DL
