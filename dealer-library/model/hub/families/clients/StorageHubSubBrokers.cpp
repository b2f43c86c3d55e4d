// Sub-brokers of the storage hub: client codes under which other client
// codes are grouped, a tree read from the four sub-broker sections, with
// the settings that relate each sub-broker to the global limit, the chain
// of sub-brokers above a client, and the settings editor's edits.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubRestrictionEdits.h"
#include "HubRowHelpers.h"
#include "HubTextLists.h"
#include "StringUtils.h"

#include <cstring>
#include <initializer_list>

namespace DL
{
namespace
{
// Longest code accepted, in characters without the terminator, so a buffer for one needs
// kCodeLength + 1. The section readers skip longer codes, while the edits refuse them with
// MDL_CLIENT_CODE_TOO_LONG.
constexpr std::size_t kCodeLength = 12;

// 3 when a code is empty, else 10 when one is over the code length, else 0.
int32_t CheckClientCodes(std::initializer_list<const char*> codes)
{
    // Two passes, so that an empty code anywhere outranks an over-long one: a 13-character code
    // followed by an empty one gives MDL_INVALID_ARGUMENT. It also means strlen runs only once
    // every code has passed the first test.
    for (const char* code : codes)
        if (IsEmptyText(code))
            return MDL_INVALID_ARGUMENT;
    for (const char* code : codes)
        if (std::strlen(code) > kCodeLength)
            return MDL_CLIENT_CODE_TOO_LONG;
    return MDL_OK;
}

// A code the reader reads back as given as a key and inside a comma list.
// The codes of a list line, trimmed; empty and over-long ones dropped.
std::set<std::string> SubClientsOf(const std::string& value)
{
    // A set, so a code repeated in the line counts once and the list comes out sorted: "B,A,B"
    // gives A and B.
    std::set<std::string> codes;
    for (std::string& code : TrimmedItems(value))
        if (code.size() <= kCodeLength)
            codes.insert(std::move(code));
    return codes;
}
} // namespace

// Brings the tree in step with one sub-broker's list, in both directions: downwards to those of
// its clients that are sub-brokers themselves, and upwards to its own parent. Both are needed
// because the parent's line may be read before or after the child's. The list must already be
// stored in the entry.
void TStorageHub::LinkSubBrokerParents(const std::string& subBroker)
{
    TSubBrokerSettings& settings = m_subBrokers[subBroker];
    for (const std::string& client : settings.subClients)
    {
        // emplace keeps an owner that is already there: if A was linked first and B also lists C,
        // C stays mapped to A.
        m_subBrokerOfClient.emplace(client, subBroker);
        const auto child = m_subBrokers.find(client);
        if (child != m_subBrokers.end())
            child->second.parent = subBroker;
    }
    // Covers a parent read first. With "A=B" and then "B=C", B has no entry while A is linked, so
    // its parent cannot be set then; the map remembers B under A, and B picks A up here.
    const auto above = m_subBrokerOfClient.find(subBroker);
    settings.parent = above == m_subBrokerOfClient.end() ? std::string() : above->second;
}

// Takes each line as the full list of one sub-broker, replacing the list held before. A line whose
// list comes out empty still makes an entry, so the sub-broker itself is known.
void TStorageHub::ParseSectionSubBrokers(const TSection& section)
{
    for (const auto& [subBroker, value] : section)
    {
        if (subBroker.empty() || subBroker.size() > kCodeLength)
            continue;
        std::set<std::string> clients = SubClientsOf(value);
        // A list that names the sub-broker itself or one above it would
        // close a loop: those codes are dropped.
        std::set<std::string> walked;
        // Climbs from the sub-broker through the owners known so far, striking each code met from
        // the new list. After "A=B", the line "B=A,C" first strikes B, then A, and keeps only C.
        // The walked set ends the climb if a code comes round again.
        for (std::string code = subBroker; walked.insert(code).second;)
        {
            clients.erase(code);
            const auto above = m_subBrokerOfClient.find(code);
            if (above == m_subBrokerOfClient.end())
                break;
            code = above->second;
        }
        // Stored before linking, since LinkSubBrokerParents reads the list from the entry.
        m_subBrokers[subBroker].subClients = std::move(clients);
        LinkSubBrokerParents(subBroker);
    }
}

// A line with an empty value is skipped and leaves any limit already held as it is. A code without
// an entry gets one here, with an empty client list.
void TStorageHub::ParseSectionSubBrokerGlobals(const TSection& section)
{
    for (const auto& [subBroker, value] : section)
    {
        if (subBroker.empty() || subBroker.size() > kCodeLength || value.empty() || value.size() > kCodeLength)
            continue;
        strncpy_0(m_subBrokers[subBroker].globalLimit, value, sizeof(TSubBrokerSettings::globalLimit));
    }
}

// The key alone sets the flag and the value is not looked at, which matches the "code=" lines that
// the writer of this section produces.
void TStorageHub::ParseSectionSubBrokerNoGlobals(const TSection& section)
{
    for (const auto& [subBroker, value] : section)
        if (!subBroker.empty() && subBroker.size() <= kCodeLength)
            m_subBrokers[subBroker].flagNotAffectedOnGlobalLimit = true;
}

// Independent of the opposite flag: a code named in both sections has both set, and
// GetMainClientFlag picks the one to read by whether a sub-broker stands above.
void TStorageHub::ParseSectionSubBrokerYesGlobals(const TSection& section)
{
    for (const auto& [subBroker, value] : section)
        if (!subBroker.empty() && subBroker.size() <= kCodeLength)
            m_subBrokers[subBroker].flagAffectedOnGlobalLimit = true;
}

// The text is rebuilt from the table, not from the section passed in. Every entry gets a line,
// even with no clients, so sub-brokers known only by their settings are listed here too.
void TStorageHub::SettingToStrSectionSubBrokers(const TSection* /*section*/, std::string* text) const
{
    text->clear();
    for (const auto& [subBroker, settings] : m_subBrokers)
        *text += subBroker + "=" + ListToString(settings.subClients, ",") + "\n";
}

void TStorageHub::SettingToStrSectionSubBrokerGlobals(const TSection* /*section*/, std::string* text) const
{
    text->clear();
    // Entries without a limit get no line; the reader would skip an empty value anyway.
    for (const auto& [subBroker, settings] : m_subBrokers)
        if (settings.globalLimit[0] != '\0')
            *text += subBroker + "=" + settings.globalLimit + "\n";
}

void TStorageHub::SettingToStrSectionSubBrokerNoGlobals(const TSection* /*section*/, std::string* text) const
{
    text->clear();
    for (const auto& [subBroker, settings] : m_subBrokers)
        if (settings.flagNotAffectedOnGlobalLimit)
            *text += subBroker + "=\n";
}

void TStorageHub::SettingToStrSectionSubBrokerYesGlobals(const TSection* /*section*/, std::string* text) const
{
    text->clear();
    for (const auto& [subBroker, settings] : m_subBrokers)
        if (settings.flagAffectedOnGlobalLimit)
            *text += subBroker + "=\n";
}

// Finds the sub-broker directly above a client, or end() when there is none. An explicit listing
// decides first; only when there is none, and both derive and m_subBrokerGenerateClient are set,
// is the sub-broker read from the front part of the code.
TStorageHub::TSubBrokers::const_iterator TStorageHub::GetItMpSubBrokerToSettings(const std::string& client,
                                                                                 bool derive) const
{
    const auto own = m_subBrokerOfClient.find(client);
    if (own != m_subBrokerOfClient.end())
        return m_subBrokers.find(own->second);
    if (!derive || !m_subBrokerGenerateClient)
        return m_subBrokers.end();
    // Cuts at the last separator, so one call climbs one level: "AB_1_2" looks for "AB_1". With
    // m_extendedSubClient a slash counts too: "AB_1/2" looks for "AB_1", without it for "AB".
    const std::size_t at = client.find_last_of(m_extendedSubClient ? "_/" : "_");
    // A separator at position 0 leaves no front part, so "_1" goes on to the additional character.
    // Once a usable separator is found its answer is final, even when the front part is no known
    // sub-broker.
    if (at != std::string::npos && at > 0)
        return m_subBrokers.find(client.substr(0, at));
    // One more separator can come from the general section; '\0' means none is set.
    char additional = '\0';
    if (GetCharParamFromGlobalSection(&additional, iscGeneral, 0) == MDL_OK && additional != '\0')
    {
        const std::size_t other = client.find_last_of(additional);
        if (other != std::string::npos && other > 0)
            return m_subBrokers.find(client.substr(0, other));
    }
    return m_subBrokers.end();
}

// The pointer is to the key held in the table: the caller does not own it, and it is no longer
// valid once that sub-broker is removed.
const char* TStorageHub::GetSubBroker(const std::string& client) const
{
    const auto found = GetItMpSubBrokerToSettings(client, true);
    return found == m_subBrokers.end() ? nullptr : found->first.c_str();
}

// Tells whether a code counts towards the global limit. Under a sub-broker the default is no, and
// the flag of the one above must switch it on; at the top the default is yes, and the code's own
// flag can switch it off. A code at the top without an entry therefore counts.
bool TStorageHub::GetMainClientFlag(TSubBrokers::const_iterator own, TSubBrokers::const_iterator above) const
{
    if (above != m_subBrokers.end())
        return above->second.flagAffectedOnGlobalLimit;
    return own == m_subBrokers.end() || !own->second.flagNotAffectedOnGlobalLimit;
}

// Fills the chain from the client upwards, one element per level. For C under B under A it holds C
// with B's limit, B with A's limit, and A with an empty limit. An empty client gives a single
// default element.
int32_t TStorageHub::GetSubBrokersList(const std::string& client, std::vector<TDataWrapper<TSubBrokerData>>& chain)
{
    chain.clear();
    if (client.empty())
    {
        chain.emplace_back();
        return MDL_OK;
    }
    // Only the code shown in the element is cut to the code length; the lookup below uses the
    // client as given.
    std::string code = client.substr(0, kCodeLength);
    TSubBrokers::const_iterator above = GetItMpSubBrokerToSettings(client, true);
    // Records a sub-broker derived from the code, so that later lookups find it without deriving.
    // A listed client is already in the map and is left unchanged.
    if (above != m_subBrokers.end())
        m_subBrokerOfClient.emplace(client, above->first);
    for (bool first = true;; first = false)
    {
        TDataWrapper<TSubBrokerData> element;
        TSubBrokerData& data = *element.data;
        strncpy_0(data.subBroker, code, sizeof data.subBroker);
        data.flag1 = first ? 1 : 0;
        data.globalLimit[0] = '\0';
        if (above != m_subBrokers.end())
            strncpy_0(data.globalLimit, above->second.globalLimit, sizeof data.globalLimit);
        data.flag2 = GetMainClientFlag(m_subBrokers.find(code), above) ? 1 : 0;
        chain.push_back(std::move(element));
        if (above == m_subBrokers.end())
            return MDL_OK;
        // The code about to be climbed to must not be in the chain yet, or the walk would never
        // end. On MDL_SUB_BROKER_LOOP the chain keeps the elements gathered so far.
        for (const TDataWrapper<TSubBrokerData>& held : chain)
            if (above->first == held.data->subBroker)
                return MDL_SUB_BROKER_LOOP;
        code = above->first;
        // Above the first step the walk follows the stored parents only and derives nothing from
        // the codes, so every edit has to keep the parent fields current.
        const std::string& parent = above->second.parent;
        above = parent.empty() ? m_subBrokers.end() : m_subBrokers.find(parent);
    }
}

// Tells whether putting subClient under subBroker would close a loop, that is, whether subClient
// is subBroker itself or stands above it. With B listed under A, asking for A under B walks B,
// then A, and returns true.
bool TStorageHub::IsSubBrokerLoop(const std::string& subBroker, const std::string& subClient, bool derive) const
{
    std::set<std::string> walked;
    for (std::string code = subBroker; walked.insert(code).second;)
    {
        if (code == subClient)
            return true;
        const auto above = GetItMpSubBrokerToSettings(code, derive);
        if (above == m_subBrokers.end())
            return false;
        code = above->first;
    }
    // The walk came back to a code it had met: a loop above already.
    return true;
}

namespace
{
// Another sub-broker spelt alike but for case: the sections could not hold
// both.
bool ClashesByCase(const TStorageHub::TSubBrokers& subBrokers, const std::string& code)
{
    // An exact match is the entry being edited, not a clash.
    if (subBrokers.count(code) != 0)
        return false;
    const StringMapComparerFunc less;
    // Two codes count as the same when neither sorts before the other under this comparer.
    for (const auto& [other, settings] : subBrokers)
        if (!less(other, code) && !less(code, other))
            return true;
    return false;
}
} // namespace

int32_t TStorageHub::GetSubBrokerListFromGlobal(MDL_Array<char*>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (m_subBrokers.empty())
        return MDL_NOT_FOUND;
    std::vector<std::string> codes;
    for (const auto& [code, settings] : m_subBrokers)
        codes.push_back(code);
    return HandOutTexts(m_memory, codes, out);
}

int32_t TStorageHub::GetSubClientListFromGlobal(const char* subBroker, MDL_Array<char*>** out)
{
    if (IsEmptyText(subBroker) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const auto found = m_subBrokers.find(subBroker);
    if (found == m_subBrokers.end())
        return MDL_NOT_FOUND;
    return HandOutTexts(m_memory, found->second.subClients, out);
}

int32_t TStorageHub::RemoveSubClientFromGlobal(const char* subBroker, const char* client)
{
    if (const int32_t refused = CheckClientCodes({subBroker, client}); refused != MDL_OK)
        return refused;
    const auto found = m_subBrokers.find(subBroker);
    // The erase is part of the test: an unknown sub-broker and a client not in its list both give
    // MDL_NOT_FOUND, and past this line the client is already out of the list.
    if (found == m_subBrokers.end() || found->second.subClients.erase(client) == 0)
        return MDL_NOT_FOUND;
    const auto owner = m_subBrokerOfClient.find(client);
    // When another sub-broker owns the client in the map, that link stays.
    if (owner != m_subBrokerOfClient.end() && owner->second == subBroker)
        m_subBrokerOfClient.erase(owner);
    // A sub-broker taken out of the list has no sub-broker above it any
    // more, unless another one's list still names it first.
    const auto child = m_subBrokers.find(client);
    if (child != m_subBrokers.end() && child->second.parent == subBroker)
    {
        const auto other = m_subBrokerOfClient.find(client);
        child->second.parent = other == m_subBrokerOfClient.end() ? std::string() : other->second;
    }
    return MDL_OK;
}

int32_t TStorageHub::RemoveSubBrokerFromGlobal(const char* subBroker)
{
    if (const int32_t refused = CheckClientCodes({subBroker}); refused != MDL_OK)
        return refused;
    const auto found = m_subBrokers.find(subBroker);
    if (found == m_subBrokers.end())
        return MDL_NOT_FOUND;
    // Copied because the key goes away with the entry, and the loops below still compare against
    // it. The argument may itself point at that key, as GetSubBroker hands it out.
    const std::string code = found->first;
    m_subBrokers.erase(found);
    // No lookup may reach the removed entry: its clients, the clients an
    // earlier chain walk gave it, and the sub-brokers it was above.
    for (auto it = m_subBrokerOfClient.begin(); it != m_subBrokerOfClient.end();)
        it = it->second == code ? m_subBrokerOfClient.erase(it) : std::next(it);
    for (auto& [other, settings] : m_subBrokers)
        if (settings.parent == code)
            settings.parent.clear();
    return MDL_OK;
}

// Puts one client under a sub-broker, making the sub-broker if it is new. All refusals come before
// the first change, so a refused call leaves the table as it was.
int32_t TStorageHub::AddSubClientToGlobal(const char* subBroker, const char* subClient)
{
    if (const int32_t refused = CheckClientCodes({subBroker, subClient}); refused != MDL_OK)
        return refused;
    if (!IsStorableText(subBroker) || !IsStorableText(subClient))
        return MDL_INVALID_ARGUMENT;
    // Refuses a client that already has a sub-broker, derived ones included: with generation on
    // and AB known, "AB_1" already belongs to AB and cannot be added anywhere, not even to AB.
    if (GetItMpSubBrokerToSettings(subClient, true) != m_subBrokers.end())
        return MDL_ALREADY_EXISTS;
    if (IsSubBrokerLoop(subBroker, subClient, true))
        return MDL_SUB_BROKER_LOOP;
    if (ClashesByCase(m_subBrokers, subBroker))
        return MDL_ALREADY_EXISTS;
    const auto known = m_subBrokers.find(subBroker);
    if (known != m_subBrokers.end() && known->second.subClients.count(subClient) != 0)
        return MDL_ALREADY_EXISTS;
    TSubBrokerSettings& settings = m_subBrokers[subBroker];
    settings.subClients.insert(subClient);
    m_subBrokerOfClient.emplace(subClient, subBroker);
    // The chain walk goes up through the parents, as after a load.
    const auto child = m_subBrokers.find(subClient);
    if (child != m_subBrokers.end())
        child->second.parent = subBroker;
    return MDL_OK;
}

// Replaces the whole list of a sub-broker, making the entry if needed. A count of 0 is valid, even
// with null items: it empties the list and keeps the sub-broker.
int32_t TStorageHub::SetSubClientListToGlobal(const char* subBroker, const MDL_Array<char*>* subClients)
{
    if (IsEmptyText(subBroker) || subClients == nullptr || (subClients->count != 0 && subClients->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(subBroker) > kCodeLength)
        return MDL_CLIENT_CODE_TOO_LONG;
    if (!IsStorableText(subBroker))
        return MDL_INVALID_ARGUMENT;
    // Collected apart from the table, so that a bad code late in the array is refused before
    // anything has changed. Empty strings are passed over, null ones refused.
    std::set<std::string> clients;
    for (uint64_t i = 0; i < subClients->count; ++i)
    {
        const char* code = subClients->items[i];
        if (code == nullptr || !IsStorableText(code))
            return MDL_INVALID_ARGUMENT;
        if (std::strlen(code) > kCodeLength)
            return MDL_CLIENT_CODE_TOO_LONG;
        if (*code != '\0')
            clients.insert(code);
    }
    // Checked as the section reader would read the list, so that a list
    // that would close a loop is refused rather than cut on the next load.
    for (const std::string& client : clients)
        if (IsSubBrokerLoop(subBroker, client, false))
            return MDL_SUB_BROKER_LOOP;
    if (ClashesByCase(m_subBrokers, subBroker))
        return MDL_ALREADY_EXISTS;

    // The old links go first, and only those that point to this sub-broker. Going from C,D to D,E
    // unlinks C and D, and LinkSubBrokerParents then links D and E. Without this step C would
    // still resolve to the sub-broker that dropped it.
    TSubBrokerSettings& settings = m_subBrokers[subBroker];
    for (const std::string& client : settings.subClients)
    {
        const auto owner = m_subBrokerOfClient.find(client);
        if (owner != m_subBrokerOfClient.end() && owner->second == subBroker)
            m_subBrokerOfClient.erase(owner);
        const auto child = m_subBrokers.find(client);
        if (child != m_subBrokers.end() && child->second.parent == subBroker)
            child->second.parent.clear();
    }
    settings.subClients = std::move(clients);
    LinkSubBrokerParents(subBroker);
    return MDL_OK;
}

int32_t TStorageHub::GetSubBrokerSettingsFromGlobal(const char* subBroker, int* flagNotAffectedOnGlobalLimit,
                                                    int* flagAffectedOnGlobalLimit, char** globalLimit)
{
    if (IsEmptyText(subBroker) || flagNotAffectedOnGlobalLimit == nullptr || flagAffectedOnGlobalLimit == nullptr ||
        globalLimit == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(subBroker) > kCodeLength)
        return MDL_CLIENT_CODE_TOO_LONG;
    const auto found = m_subBrokers.find(subBroker);
    if (found == m_subBrokers.end())
        return MDL_NOT_FOUND;
    // The caller gets its own copy, made through m_memory, so later edits of the entry do not show
    // in it. The outputs are written only on this success path.
    char* copy = m_memory.ConstructString(kCodeLength + 1);
    strncpy_0(copy, found->second.globalLimit, kCodeLength + 1);
    *flagNotAffectedOnGlobalLimit = found->second.flagNotAffectedOnGlobalLimit ? 1 : 0;
    *flagAffectedOnGlobalLimit = found->second.flagAffectedOnGlobalLimit ? 1 : 0;
    *globalLimit = copy;
    return MDL_OK;
}

int32_t TStorageHub::SetSubBrokerSettingsToGlobal(const char* subBroker, int flagNotAffectedOnGlobalLimit,
                                                  int flagAffectedOnGlobalLimit, const char* globalLimit)
{
    if (IsEmptyText(subBroker) || globalLimit == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(subBroker) > kCodeLength || std::strlen(globalLimit) > kCodeLength)
        return MDL_CLIENT_CODE_TOO_LONG;
    if (!IsStorableText(subBroker) || !IsStorableText(globalLimit))
        return MDL_INVALID_ARGUMENT;
    if (ClashesByCase(m_subBrokers, subBroker))
        return MDL_ALREADY_EXISTS;
    // Makes the entry if the code is new, with an empty client list; for a known sub-broker the
    // list is left alone and only the flags and the limit are replaced.
    TSubBrokerSettings& settings = m_subBrokers[subBroker];
    settings.flagNotAffectedOnGlobalLimit = flagNotAffectedOnGlobalLimit != 0;
    settings.flagAffectedOnGlobalLimit = flagAffectedOnGlobalLimit != 0;
    strncpy_0(settings.globalLimit, globalLimit, sizeof settings.globalLimit);
    // A sub-broker new to the table may already be named in another's list.
    if (settings.parent.empty())
    {
        // The owner must have an entry of its own before it becomes the parent, since the chain
        // walk looks parents up in the table.
        const auto above = m_subBrokerOfClient.find(subBroker);
        if (above != m_subBrokerOfClient.end() && m_subBrokers.count(above->second) != 0)
            settings.parent = above->second;
    }
    return MDL_OK;
}
} // namespace DL
