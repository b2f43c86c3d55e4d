#include "velcore/records/PermDesc.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "RecordMembers.h"

using ClassPermsDescription = CInfoUserMarketsClasses::ClassPermsDescription;

#include "PermDescMembers.def"

namespace
{
// What the market shows where its classes disagree.
const char MIXED[] = "<...>";

std::vector<std::string> Sorted(std::vector<std::string> codes)
{
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

std::vector<std::string> Without(const std::vector<std::string>& codes, const std::vector<std::string>& less)
{
    std::vector<std::string> result;
    std::set_difference(codes.begin(), codes.end(), less.begin(), less.end(), std::back_inserter(result));
    return result;
}

bool HasChar(const std::string& text, char ch)
{
    return text.find(ch) != std::string::npos;
}

// The buffer forms: apply the string form to a copy and write it back only
// when it fits the buffer with its terminator.
template <class Edit>
bool EditBuffer(char* const buffer, std::size_t bufferSize, Edit edit)
{
    if (!buffer || bufferSize == 0)
        return false;
    const std::size_t length = strnlen(buffer, bufferSize);
    if (length == bufferSize)
        return false;
    std::string perms(buffer, length);
    if (!edit(perms) || perms.size() >= bufferSize)
        return false;
    std::memcpy(buffer, perms.c_str(), perms.size() + 1);
    return true;
}

// A changed mode carries the role along, unless the role is not defined.
bool FollowMode(PERM_DESC& desc, bool changed)
{
    if (changed && desc.GetRole() != TEMPLATE_PERMS_NOT_DEFINED)
        desc.SetRoleUpToMode();
    return changed;
}
} // namespace

// ---- the permission-letter helpers

bool AddPerm(std::string& perms, char ch)
{
    if (ch == '\0' || HasChar(perms, ch))
        return false;
    perms.push_back(ch);
    return true;
}

bool DelPerm(std::string& perms, char ch)
{
    const std::size_t at = perms.find(ch);
    if (at == std::string::npos)
        return false;
    perms.erase(at, 1);
    return true;
}

bool AddPerm(char* const buffer, char ch, std::size_t bufferSize)
{
    return EditBuffer(buffer, bufferSize, [ch](std::string& perms) { return AddPerm(perms, ch); });
}

bool DelPerm(char* const buffer, char ch, std::size_t bufferSize)
{
    return EditBuffer(buffer, bufferSize, [ch](std::string& perms) { return DelPerm(perms, ch); });
}

bool HasPerm(const std::string& perms, const char& ch)
{
    return HasChar(perms, ch);
}

bool HasPerms(const std::string& perms, const char* chars)
{
    if (!chars)
        return true;
    for (const char* ch = chars; *ch; ++ch)
        if (!HasChar(perms, *ch))
            return false;
    return true;
}

// ---- PERM_DESC

const int PERM_DESC::LIMIT_FIRM_LENGTH;

PERM_DESC::PERM_DESC(const PERM_DESC& other)
{
    VEL_PERM_DESC_FIELDS(VEL_COPY_FIELD)
    if (other.m_marketModes)
        m_marketModes = new MARKET_STRING_MODES(*other.m_marketModes);
}

PERM_DESC::~PERM_DESC()
{
    delete m_marketModes;
}

PERM_DESC& PERM_DESC::operator=(const PERM_DESC& other)
{
    if (*this == other)
        return *this;
    m_id = other.m_id;
    m_qtyCodes = other.m_qtyCodes;
    m_behaviorSpecial = other.m_behaviorSpecial;
    m_behavior = other.m_behavior;
    m_type = other.m_type;
    m_subType = other.m_subType;
    m_code = other.m_code;
    m_name = other.m_name;
    m_firmCode = other.m_firmCode;
    m_excFC = other.m_excFC;
    m_codeAtDealer = other.m_codeAtDealer;
    m_marketName = other.m_marketName;
    SetMode(other.m_mode);
    m_firmID2 = other.m_firmID2;
    // After the mode, so that the source's role wins over the derived one.
    m_role = other.m_role;
    m_tags = other.m_tags;
    return *this;
}

bool PERM_DESC::compare(const PERM_DESC& other) const
{
    return m_code == other.m_code && m_name == other.m_name;
}

_TEMPLATE_PERMS_TYPE PERM_DESC::GetType(const std::string& mode)
{
    if (mode.empty())
        return TEMPLATE_PERMS_NONE;
    if (HasChar(mode, 'S'))
        return TEMPLATE_PERMS_SUPER;
    if (HasChar(mode, 'C'))
        return TEMPLATE_PERMS_CLIENT;
    return TEMPLATE_PERMS_OTHER;
}

void PERM_DESC::SetRoleUpToMode()
{
    m_role = GetType(m_mode);
}

void PERM_DESC::SetRoleNotDefined()
{
    m_role = TEMPLATE_PERMS_NOT_DEFINED;
}

void PERM_DESC::SetMode(const std::string& mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    FollowMode(*this, true);
}

bool PERM_DESC::AddPerm(char ch)
{
    return FollowMode(*this, ::AddPerm(m_mode, ch));
}

bool PERM_DESC::DelPerm(char ch)
{
    return FollowMode(*this, ::DelPerm(m_mode, ch));
}

bool PERM_DESC::HasPerm(const char& ch) const
{
    return ::HasPerm(m_mode, ch);
}

bool PERM_DESC::HasPerms(const char* chars) const
{
    return ::HasPerms(m_mode, chars);
}

bool PERM_DESC::IsDirectChat() const
{
    return m_type == 27 && m_subType == 4;
}

// ---- CInfoUserMarketsClasses::ClassPermsDescription

void ClassPermsDescription::AddSetOfClientsCodes(const std::set<std::string>* codes)
{
    if (!codes)
        return;
    std::vector<std::string> all = m_clientCodes;
    all.insert(all.end(), codes->begin(), codes->end());
    m_clientCodes = Sorted(std::move(all));
}

void ClassPermsDescription::DelSetOfClientsCodes(const std::set<std::string>* codes)
{
    if (!codes)
        return;
    m_clientCodes = Without(Sorted(m_clientCodes), std::vector<std::string>(codes->begin(), codes->end()));
}

void ClassPermsDescription::Clear()
{
    m_desc = PERM_DESC();
    m_clientCodes.clear();
}

// ---- CInfoUserMarketsClasses

PERM_DESC* CInfoUserMarketsClasses::GetMarketPerm()
{
    return &m_market;
}

int CInfoUserMarketsClasses::GetClassFlags(int classId, int& type, long long& behaviorSpecial) const
{
    const auto found = m_classes.find(classId);
    if (found == m_classes.end())
        return 0;
    type = found->second.m_desc.m_type;
    behaviorSpecial = found->second.m_desc.m_behaviorSpecial;
    return 1;
}

std::vector<std::string>* CInfoUserMarketsClasses::GetVecOfClientCodesForClassID(int classId)
{
    const auto found = m_classes.find(classId);
    return found == m_classes.end() ? nullptr : &found->second.m_clientCodes;
}

void CInfoUserMarketsClasses::Clear()
{
    m_market = PERM_DESC();
    m_classes.clear();
}

void CInfoUserMarketsClasses::SetParameterToMarketFromClasses_CC()
{
    std::vector<std::string> all;
    std::vector<std::string> common;
    bool first = true;
    for (const auto& [id, entry] : m_classes)
    {
        // Sorted here too: a caller may have filled the list by hand.
        const std::vector<std::string> codes = Sorted(entry.m_clientCodes);
        std::vector<std::string> merged;
        std::set_union(all.begin(), all.end(), codes.begin(), codes.end(), std::back_inserter(merged));
        all = std::move(merged);
        if (first)
            common = codes;
        else
        {
            std::vector<std::string> both;
            std::set_intersection(common.begin(), common.end(), codes.begin(), codes.end(), std::back_inserter(both));
            common = std::move(both);
        }
        first = false;
    }
    m_commonCodes = common;
    m_partialCodes = Without(all, common);
    if (m_partialCodes.empty())
    {
        m_marketCodes = m_commonCodes;
        m_market.m_qtyCodes = static_cast<int>(m_marketCodes.size());
    }
    else
    {
        m_marketCodes.assign(1, MIXED);
        m_market.m_qtyCodes = -1;
    }
}

void CInfoUserMarketsClasses::SetParameterToMarketFromClasses()
{
    PERM_DESC& market = m_market;
    // 1.
    if (!market.m_marketModes)
        market.m_marketModes = new MARKET_STRING_MODES();
    MARKET_STRING_MODES& record = *market.m_marketModes;
    // 2.
    SetParameterToMarketFromClasses_CC();
    // 3.
    record.m_modeLevel = 0;
    record.m_modeLevelClass.clear();
    record.m_typesDiffer = false;

    // 4.
    int currentType = 0;
    std::string firmCode;
    bool firmCodeMixed = false;
    std::string firmID2;
    std::string codeAtDealer;
    bool codeAtDealerMixed = false;
    std::string modes;
    int level = 0;
    std::string levelClass;
    bool levelFixed = false;
    _TEMPLATE_PERMS_TYPE role = TEMPLATE_PERMS_NONE;
    bool roleMixed = false;
    std::vector<const Mivo::CInfoUserSeccTag*> tags;

    bool first = true;
    for (const auto& [id, entry] : m_classes)
    {
        const PERM_DESC& d = entry.m_desc;

        const int previousType = currentType;
        if (!record.m_typesDiffer)
        {
            currentType = d.m_type;
            // A class with a type after one of type 0 does not count as a
            // difference; type 0 after a typed class does.
            if ((currentType != 0 && previousType != 0 && currentType != previousType) ||
                (currentType == 0 && previousType != 0))
                record.m_typesDiffer = true;
        }

        if (first)
        {
            firmCode = d.m_firmCode;
            codeAtDealer = d.m_codeAtDealer;
            role = d.m_role;
        }
        else
        {
            firmCodeMixed = firmCodeMixed || d.m_firmCode != firmCode;
            codeAtDealerMixed = codeAtDealerMixed || d.m_codeAtDealer != codeAtDealer;
            roleMixed = roleMixed || d.m_role != role;
        }
        if (firmID2.empty() && !d.m_firmCode.empty() && d.m_firmCode != MIXED)
            firmID2 = d.m_firmCode;

        modes += d.m_mode;

        if (!levelFixed)
        {
            const bool super = HasChar(d.m_mode, 'S');
            const bool client = HasChar(d.m_mode, 'C');
            if (first || level == 0)
            {
                if (super)
                {
                    level = 3;
                    levelClass = d.m_name;
                }
                else if (client)
                {
                    level = 2;
                    levelClass = d.m_name;
                }
                if (!first)
                    levelFixed = true;
            }
            else if ((super && level != 3) || d.m_mode.empty())
                levelFixed = true;
        }

        tags.push_back(&d.m_tags);
        first = false;
    }

    // 5.-8.
    market.m_type = currentType;
    market.m_firmCode = firmCodeMixed ? std::string(MIXED) : firmCode;
    market.m_firmID2 = !firmID2.empty() ? firmID2 : market.m_code;
    market.m_codeAtDealer = codeAtDealerMixed ? std::string(MIXED) : codeAtDealer;

    // 9. Descending order puts "v" before "c", so the count of "v" is
    // known when "c" comes.
    std::sort(modes.begin(), modes.end(), [](char a, char b) { return a > b; });
    record.m_commonModes.clear();
    record.m_partialModes.clear();
    const std::size_t classes = m_classes.size();
    std::size_t countOfV = 0;
    for (std::size_t at = 0; at < modes.size();)
    {
        const char ch = modes[at];
        std::size_t end = at;
        while (end < modes.size() && modes[end] == ch)
            ++end;
        const std::size_t count = end - at;
        at = end;
        if (ch == 'v')
            countOfV = count;
        const bool common = ch == 'c' ? (count == countOfV || count == classes) : count == classes;
        (common ? record.m_commonModes : record.m_partialModes).push_back(ch);
    }
    // 10.
    if (HasChar(record.m_partialModes, 'v') && !HasChar(record.m_partialModes, 'c') &&
        !HasChar(record.m_commonModes, 'c'))
        record.m_partialModes.push_back('c');
    // 11.
    market.SetMode(record.m_commonModes);
    // 12.
    if (levelFixed)
    {
        record.m_modeLevel = level;
        record.m_modeLevelClass = levelClass;
    }
    // 13.
    if (roleMixed)
        market.SetRoleNotDefined();
    else
        market.SetRoleUpToMode();
    // 14.
    market.m_tags = Mivo::CInfoUserSeccTag::GetMergedTags(tags);
}

void CInfoUserMarketsClasses::SetParameterToClassesFromMarket_CC()
{
    for (auto& [id, entry] : m_classes)
    {
        if (m_commonCodes.empty() && m_partialCodes.empty())
        {
            entry.m_clientCodes.clear();
            entry.m_desc.m_qtyCodes = 0;
            continue;
        }
        std::vector<std::string> codes;
        if (!m_partialCodes.empty())
        {
            const std::vector<std::string> partial = Sorted(m_partialCodes);
            const std::vector<std::string> own = Sorted(entry.m_clientCodes);
            std::set_intersection(own.begin(), own.end(), partial.begin(), partial.end(), std::back_inserter(codes));
        }
        codes.insert(codes.end(), m_commonCodes.begin(), m_commonCodes.end());
        std::sort(codes.begin(), codes.end());
        entry.m_clientCodes = std::move(codes);
        entry.m_desc.m_qtyCodes = static_cast<int>(entry.m_clientCodes.size());
    }
    m_marketCodes.clear();
}

void CInfoUserMarketsClasses::SetParameterToClassesFromMarket()
{
    // 1.
    SetParameterToClassesFromMarket_CC();
    // 2.
    const PERM_DESC& market = m_market;
    if (!market.m_marketModes)
        return;
    std::string& partial = market.m_marketModes->m_partialModes;
    // 3.
    std::sort(partial.begin(), partial.end());
    // 4.
    for (auto& [id, entry] : m_classes)
    {
        PERM_DESC& d = entry.m_desc;
        if (!market.m_firmCode.empty() && market.m_firmCode != MIXED)
            d.m_firmCode = market.m_firmCode;
        if (market.m_codeAtDealer != MIXED)
            d.m_codeAtDealer = market.m_codeAtDealer;
        if (market.m_role != TEMPLATE_PERMS_NOT_DEFINED)
        {
            std::string mode;
            if (!partial.empty())
            {
                for (const char ch : partial)
                    if (HasChar(d.m_mode, ch))
                        mode.push_back(ch);
                mode += market.m_mode;
            }
            else
                mode = market.m_mode;
            std::sort(mode.begin(), mode.end());
            mode.erase(std::unique(mode.begin(), mode.end()), mode.end());
            d.SetMode(mode);
        }
        d.m_tags.MergeFromMarket(market.m_tags);
    }
}

// ---- CLASS_MARKET_PERM_DESC

CLASS_MARKET_PERM_DESC& CLASS_MARKET_PERM_DESC::operator=(const CLASS_MARKET_PERM_DESC& other)
{
    if (*this != other)
        SetPermRes(other.m_perm, other.m_res);
    return *this;
}

CLASS_MARKET_PERM_DESC& CLASS_MARKET_PERM_DESC::operator=(const CLASS_MARKET_PERM_DESC* other)
{
    if (other)
        *this = *other;
    return *this;
}

bool CLASS_MARKET_PERM_DESC::operator<(const CLASS_MARKET_PERM_DESC& other) const
{
    const signed char a = static_cast<signed char>(m_perm);
    const signed char b = static_cast<signed char>(other.m_perm);
    if (a != b)
        return a < b;
    return m_res < other.m_res;
}

void CLASS_MARKET_PERM_DESC::SetPermRes(char perm, int res)
{
    m_perm = perm;
    m_res = res;
}

// ---- UserPermData

UserPermData::UserPermData(int roleId, int permId, int value) : m_roleId(roleId), m_permId(permId), m_value(value)
{
}
