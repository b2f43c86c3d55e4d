// Runtime questions of the order checks about one security: its soft
// restriction for a client and its permission for a user of the trading
// system. They read the settings as they stand and change nothing.
#include "StorageHub.h"

#include "StringUtils.h"
#include "TIniSettingCache.h"

#include <cstring>

namespace DL
{
namespace
{
constexpr std::size_t kCodeLength = 12;

bool Lists(const TRowListWithAll& list, const std::string& classCode)
{
    return list.isAll || list.rows.count(classCode) != 0;
}

// An entry of a soft restricted map for the question's side: with a side,
// its side's list, failing that the any-side list; without, the any-side
// list alone.
bool EntryMatches(const TSideToClassListWithAll& entry, const std::string& classCode, bool hasSide, char side)
{
    if (hasSide && Lists(entry.m_bySide[side == 'B' ? ersBuy : ersSell], classCode))
        return true;
    return Lists(entry.m_bySide[ersAny], classCode);
}
} // namespace

int32_t TStorageHub::IsSoftSecurityRestricted(int* out, TClientSettingsData& context, const char* classCode,
                                              const char* secCode, int isSideExist, char side) const
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    *out = 1;
    if (classCode == nullptr || *classCode == '\0' || secCode == nullptr || *secCode == '\0' ||
        static_cast<unsigned>(isSideExist) > 1 || (isSideExist == 1 && side != 'B' && side != 'S'))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(classCode) > kCodeLength)
        return MDL_CLASS_CODE_TOO_LONG;
    if (std::strlen(secCode) > kCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    *out = 0;
    const TRestrictions* global = m_restrictionsCache->GetGlobalSettings();
    // The client's set is resolved here, so the answer does not depend on
    // whether an earlier query on the same context resolved it.
    const TRestrictions* own = GetPRestrictionsOfContext(context);
    const bool globalSet = global != nullptr && !global->m_softSecurityRestricted.empty();
    const bool ownSet = own != nullptr && !own->m_softSecurityRestricted.empty();
    const std::map<std::string, TSideToClassListWithAll>* restricted = nullptr;
    if (globalSet)
        restricted = ownSet ? &own->m_softSecurityRestricted : &global->m_softSecurityRestricted;
    else if (own == nullptr)
        return MDL_OK;
    else if (ownSet)
        restricted = &own->m_softSecurityRestricted;
    const std::string classText(classCode);
    if (restricted != nullptr)
    {
        for (const std::string& key : {std::string(secCode), TIniParser::GetIniParamCode(TIniParser::ipcALL)})
        {
            const auto entry = restricted->find(key);
            if (entry != restricted->end() && EntryMatches(entry->second, classText, isSideExist == 1, side))
            {
                *out = 1;
                return MDL_OK;
            }
        }
    }
    if (own != nullptr && !own->m_softSecurityAllowed.empty())
    {
        const auto entry = own->m_softSecurityAllowed.find(secCode);
        if (entry == own->m_softSecurityAllowed.end() || !Lists(entry->second, classText))
            *out = 1;
    }
    return MDL_OK;
}

bool TStorageHub::IsSecurityAllowedForUser(int userId, const char* tradeAccount, const char* classCode,
                                           const char* settleCode, const char* secCode) const
{
    const TSection* general = FindSection(TIniParser::GetIniSectCode(iscGeneral).c_str());
    const DL::TIniFound checkUser =
        general == nullptr ? nullptr : TIniParser::FindParam(general, TIniParser::ipcCheckUser);
    if (checkUser == nullptr || checkUser->empty() || TIniParser::ReadInt(*checkUser) == 0)
        return true;
    const TUserIdSettings* user = GetUserInfo(userId);
    if (user == nullptr)
        return true;
    if (tradeAccount == nullptr || classCode == nullptr || settleCode == nullptr || secCode == nullptr)
        return false;
    if (user->prohibedTrdAcc.count(tradeAccount) != 0)
        return false;
    if (!user->allowedTrdAcc.empty() && user->allowedTrdAcc.count(tradeAccount) == 0)
        return false;
    if (const auto byClass = user->restSecurities.find(classCode); byClass != user->restSecurities.end())
        if (const auto bySettle = byClass->second.find(settleCode); bySettle != byClass->second.end())
            if (bySettle->second.count(secCode) != 0)
                return false;
    if (const auto securities = user->securitiesByClass.find(classCode); securities != user->securitiesByClass.end())
        return securities->second.count(secCode) != 0;
    return true;
}
} // namespace DL
