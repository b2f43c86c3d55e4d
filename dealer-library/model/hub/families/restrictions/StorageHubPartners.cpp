// Partners and settle codes of the global settings, of clients' sections
// and of client templates: the bodies over one setting, the members of the
// function layer (rows of HubPartnersMembers.def), the renderer that writes
// a setting back into the reader's rows, and the check of one deal.
#include "StorageHub.h"

#include "HubPartners.h"
#include "HubRestrictionEdits.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"

#include <cstring>
#include <tuple>
#include <utility>

namespace DL
{
namespace
{
using TCodes = std::set<std::string>;

// Keeps rules that pair settle codes with partners, nested by class, side and maximum term, with
// -1 standing for no term. Members generated from the .def rows enter RunPartnersMember, which
// splits off scope and owner code; OnPartners then finds the owner's record and the right one of
// its three lists, and one of the bodies reads or edits it. After a successful edit SyncPartners
// renders the whole list again and replaces its rows in the parser, so the two stay in step. The
// deal check walks the same nested maps without changing them.
const std::string& allWord()
{
    return TIniParser::GetIniParamCode(TIniParser::ipcALL);
}

// The class families have fields of their own; any other text is a class.
m_fromSideToMaxTerm& TargetOf(TPartnersAndSettleCodes& record, const std::string& classCode)
{
    if (classCode == TIniParser::GetIniParamCode(TIniParser::ipcALL_NDM))
        return record.m_allNdm;
    if (classCode == TIniParser::GetIniParamCode(TIniParser::ipcALL_NDM_CCP))
        return record.m_allNdmCcp;
    if (classCode == TIniParser::GetIniParamCode(TIniParser::ipcALL_REPO))
        return record.m_allRepo;
    if (classCode == TIniParser::GetIniParamCode(TIniParser::ipcALL_REPO_CCP))
        return record.m_allRepoCcp;
    // The subscript creates an empty entry for a class not seen before, even when the caller only
    // wants to look. DropEmpty and the item getter remove such entries again.
    return record.m_byClass[classCode];
}

// Knows only two of the four family words that TargetOf handles. These two are exempt from the
// length limit and get the whole class field when copied out.
bool IsFamily(const std::string& classCode)
{
    return classCode == TIniParser::GetIniParamCode(TIniParser::ipcALL_NDM_CCP) ||
           classCode == TIniParser::GetIniParamCode(TIniParser::ipcALL_REPO_CCP);
}

// 9 for a class code too long to store (the two long family words pass).
int32_t CheckClass(const std::string& classCode)
{
    // Runs before the length test, so a class code that fails both is reported as an invalid
    // argument.
    if (!IsStorableCode(classCode))
        return MDL_INVALID_ARGUMENT;
    return classCode.size() > kRstCodeLength && !IsFamily(classCode) ? MDL_CLASS_CODE_TOO_LONG : MDL_OK;
}

// These texts are the keys of the side level, and ReadByClass turns them back into numbers. Every
// value other than buy and sell becomes the reserved word, so callers check the range of the side
// first.
std::string SideText(int side)
{
    return side == MDL_SIDE_BUY ? "B" : side == MDL_SIDE_SELL ? "S" : allWord();
}

// A code list handed in: every code non-empty and storable (3), at most 12
// characters (tooLong); a count without items is 3.
int32_t ReadCodeList(const MDL_Array<char*>* list, int32_t tooLong, TCodes& codes)
{
    // Clearing first means the result never mixes with older codes. After a failure the set may
    // hold the codes read before the bad one, so callers must not use it then.
    codes.clear();
    // An absent list counts as an empty one. Callers for which null is an error have to test for
    // it themselves.
    if (list == nullptr)
        return MDL_OK;
    if (list->count != 0 && list->items == nullptr)
        return MDL_INVALID_ARGUMENT;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        const char* code = list->items[i];
        if (IsEmptyText(code) || !IsStorableCode(code))
            return MDL_INVALID_ARGUMENT;
        if (std::strlen(code) > kRstCodeLength)
            return tooLong;
        // Repeated codes merge here without an error, since the target is a set.
        codes.insert(code);
    }
    return MDL_OK;
}

// A set that holds "<ALL>" stands for every code; none stands for every
// settle code.
TCodes Collapsed(TCodes codes, bool emptyMeansAll)
{
    // Gives equal meanings one form, which the exact lookups by settle set depend on. With the
    // flag set, both {} and {<ALL>, S1} become {<ALL>}; without it {} stays empty, so a missing
    // partner list is not widened to all partners.
    if (codes.count(allWord()) != 0 || (emptyMeansAll && codes.empty()))
        return {allWord()};
    return codes;
}

// The checks of a counterparty-list record.
int32_t CheckEntry(const MDL_PartnersAndSettleCodesRestrictions* entry, TCodes& settles, TCodes& partners)
{
    // The null test must come first, because the fields of the entry are read right after it.
    if (entry == nullptr || entry->classCode[0] == '\0')
        return MDL_INVALID_ARGUMENT;
    // Casting the side to unsigned turns a negative value into a very large one, so a single
    // comparison rejects both ends of the range. A maximum term of -1 passes as "no term";
    // anything lower is refused.
    if ((entry->lsCP.count != 0 && entry->lsCP.items == nullptr) ||
        (entry->lsSettleCodes.count != 0 && entry->lsSettleCodes.items == nullptr) || entry->maxTerm < -1 ||
        static_cast<unsigned>(entry->operationSide) > MDL_SIDE_SELL)
        return MDL_INVALID_ARGUMENT;
    // The length search stops at the size of the field, so a class code that fills the array
    // without a terminator is not read past its end.
    const std::string classCode(entry->classCode, strnlen(entry->classCode, sizeof entry->classCode));
    int32_t checked = CheckClass(classCode);
    if (checked != MDL_OK)
        return checked;
    // Partners are read before settle codes, so when both lists are bad the error about the
    // partners is the one returned.
    checked = ReadCodeList(&entry->lsCP, MDL_PARTNER_CODE_TOO_LONG, partners);
    return checked != MDL_OK ? checked : ReadCodeList(&entry->lsSettleCodes, MDL_SETTLE_CODE_TOO_LONG, settles);
}

std::string ClassOf(const MDL_PartnersAndSettleCodesRestrictions& entry)
{
    return std::string(entry.classCode, strnlen(entry.classCode, sizeof entry.classCode));
}

// Drops the empty entries left above a removed pair.
void DropEmpty(TPartnersAndSettleCodes& record, const std::string& classCode, const std::string& side, int64_t term)
{
    // Looking up the class may itself create an empty entry for it; the last step of this function
    // takes that entry out again.
    m_fromSideToMaxTerm& target = TargetOf(record, classCode);
    const auto sides = target.find(side);
    if (sides != target.end())
    {
        // Cleaning runs from the inside out: a term without pairs goes first, which may empty its
        // side, which may in turn empty the class. In another order the outer levels would not yet
        // be empty when tested.
        const auto terms = sides->second.find(term);
        if (terms != sides->second.end() && terms->second.empty())
            sides->second.erase(terms);
        if (sides->second.empty())
            target.erase(sides);
    }
    // Only classes in the map can be erased. The four families are fields of the record and simply
    // stay behind as empty maps.
    const auto byClass = record.m_byClass.find(classCode);
    if (byClass != record.m_byClass.end() && byClass->second.empty())
        record.m_byClass.erase(byClass);
}

// Adds one row for each pair of settle set and partner set, so a class with two terms of three
// pairs each gives six rows. Rows are appended, which lets the caller gather several classes in
// one vector.
void ReadByClass(const m_fromSideToMaxTerm& sides, const std::string& classCode,
                 std::vector<PartnersAndSettleCodes_Data>& rows)
{
    for (const auto& [side, terms] : sides)
        for (const auto& [term, pairs] : terms)
            for (const auto& [settles, partners] : pairs)
                rows.push_back({classCode, term,
                                side == "B"   ? MDL_SIDE_BUY
                                : side == "S" ? MDL_SIDE_SELL
                                              : MDL_SIDE_ALL,
                                settles, partners});
}

// Turns the nested maps into flat rows for both the settings getter and the renderer, so the two
// list the same pairs in the same order: the four families first, then the single classes.
std::vector<PartnersAndSettleCodes_Data> Flattened(const TPartnersAndSettleCodes& record)
{
    std::vector<PartnersAndSettleCodes_Data> rows;
    ReadByClass(record.m_allNdm, TIniParser::GetIniParamCode(TIniParser::ipcALL_NDM), rows);
    ReadByClass(record.m_allNdmCcp, TIniParser::GetIniParamCode(TIniParser::ipcALL_NDM_CCP), rows);
    ReadByClass(record.m_allRepo, TIniParser::GetIniParamCode(TIniParser::ipcALL_REPO), rows);
    ReadByClass(record.m_allRepoCcp, TIniParser::GetIniParamCode(TIniParser::ipcALL_REPO_CCP), rows);
    for (const auto& [classCode, sides] : record.m_byClass)
        ReadByClass(sides, classCode, rows);
    return rows;
}

// Codes into a list the caller holds, each cut to 12 characters.
void FillCodes(TMemory& memory, MDL_Array<char*>& list, const TCodes& codes)
{
    // Resetting the list first gives an empty set a definite result, a count of 0 with null items,
    // and no array is requested for it.
    list = {0, nullptr};
    if (codes.empty())
        return;
    // One character more than the code limit leaves room for the terminator. The count is set only
    // after this call has supplied the items.
    memory.ConstructArrayChar2d(&list.items, codes.size(), kRstCodeLength + 1);
    list.count = codes.size();
    StdContainerToMdlContainer(codes, list.items, list.items + list.count, kRstCodeLength);
}
} // namespace

// Returns true as soon as one rule matches the deal. It does not know whether the rules allow or
// prohibit; the caller gives the answer its meaning. A null argument counts as no match.
bool PartnersAndSettleCodes_CheckRestriction(const char* settleCode, char side, int64_t term, const char* partner,
                                             bool ignoreTerm, bool reverseTerm, const m_fromSideToMaxTerm* sides)
{
    if (sides == nullptr || settleCode == nullptr || partner == nullptr)
        return false;
    // Rules for all sides are tried before those for the side of the deal. A match under either is
    // enough, so the order does not change the answer.
    for (const std::string& sideText : {allWord(), std::string(1, side)})
    {
        const auto found = sides->find(sideText);
        if (found == sides->end())
            continue;
        for (const auto& [maxTerm, pairs] : found->second)
        {
            // For a deal with term 5, a rule with maximum 7 applies normally (7 >= 5) and one with
            // maximum 3 does not. With reverseTerm it is the other way round, since 3 < 5. A rule
            // with -1 applies in both modes, and ignoreTerm admits every rule.
            const bool applies = ignoreTerm || maxTerm == -1 || (reverseTerm ? maxTerm < term : maxTerm >= term);
            if (!applies)
                continue;
            for (const auto& [settles, partners] : pairs)
            {
                // A pair matters only if it names this settle code or holds the reserved word;
                // otherwise the next pair is tried.
                if (settles.count(allWord()) == 0 && settles.count(settleCode) == 0)
                    continue;
                if (partners.count(allWord()) != 0 || partners.count(partner) != 0)
                    return true;
                // The first pair that covers the settle code decides for its term, so later pairs
                // of that term are not asked. The loop over terms goes on, and another term can
                // still match.
                break;
            }
        }
    }
    return false;
}

// ---- The item of a class ----

int32_t TStorageHub::AddPartnerAndSettleCodeToPartnersAndSettleCodes(TPartnersAndSettleCodes* record,
                                                                     const char* classCode, const char* partner,
                                                                     const char* settleCode)
{
    // One of the two codes may be missing, but not both. A missing code is not an error and is
    // treated differently for a new item and an existing one.
    if (record == nullptr || IsEmptyText(classCode) || (IsEmptyText(partner) && IsEmptyText(settleCode)))
        return MDL_INVALID_ARGUMENT;
    const std::string classOne(classCode);
    int32_t checked = CheckClass(classOne);
    if (checked != MDL_OK)
        return checked;
    const bool settleGiven = !IsEmptyText(settleCode);
    const bool partnerGiven = !IsEmptyText(partner);
    if ((settleGiven && !IsStorableCode(settleCode)) || (partnerGiven && !IsStorableCode(partner)))
        return MDL_INVALID_ARGUMENT;
    if (settleGiven && std::strlen(settleCode) > kRstCodeLength)
        return MDL_SETTLE_CODE_TOO_LONG;
    if (partnerGiven && std::strlen(partner) > kRstCodeLength)
        return MDL_PARTNER_CODE_TOO_LONG;
    // The item of a class is the pair under all sides and no term; rules for one side or with a
    // term are not touched. The subscripts create missing levels, so they come after the checks
    // and a refused call leaves no empty entries.
    m_fromCodesToSetOfPartners& item = TargetOf(*record, classOne)[allWord()][-1];
    if (item.empty())
    {
        // In a new item the code that was not given means all: adding only partner P1 stores
        // {<ALL>} with {P1}.
        item.emplace(settleGiven ? TCodes{settleCode} : TCodes{allWord()},
                     partnerGiven ? TCodes{partner} : TCodes{allWord()});
        return MDL_OK;
    }
    // A side that is not given keeps the codes it has.
    const auto merged = [](const TCodes& held, bool given, const char* code)
    {
        if (!given)
            return held;
        // The reserved word absorbs single codes whichever came first: {<ALL>} plus P1 and {P1}
        // plus <ALL> both end as {<ALL>}. The comparison is by content, because one operand is a
        // string object.
        if (held.count(allWord()) != 0 || code == allWord())
            return TCodes{allWord()};
        TCodes codes = held;
        codes.insert(code);
        return codes;
    };
    const auto first = item.begin();
    // Both new sets are built as copies before the erase, since the iterator and the sets behind
    // it are gone afterwards.
    TCodes settles = merged(first->first, settleGiven, settleCode);
    TCodes partners = merged(first->second, partnerGiven, partner);
    // The settle set is the key of the map and cannot be changed in place, so the pair is taken
    // out and inserted again under its new key.
    item.erase(first);
    item.emplace(std::move(settles), std::move(partners));
    return MDL_OK;
}

int32_t TStorageHub::GetPartnerAndSettleCodeListFromPartnersAndSettleCodes(TPartnersAndSettleCodes* record,
                                                                           const char* classCode,
                                                                           MDL_Array<char*>** partners,
                                                                           MDL_Array<char*>** settleCodes)
{
    if (record == nullptr || IsEmptyText(classCode) || partners == nullptr || settleCodes == nullptr)
        return MDL_INVALID_ARGUMENT;
    const int32_t checked = CheckClass(classCode);
    if (checked != MDL_OK)
        return checked;
    // Reading makes nothing: an absent item reads as empty lists.
    static const TCodes none;
    // Both pointers start at a shared empty set, so the code that fills the answer needs no
    // special case for a missing class, side or term.
    const TCodes* settles = &none;
    const TCodes* cps = &none;
    const m_fromSideToMaxTerm& target = TargetOf(*record, classCode);
    const auto sides = target.find(allWord());
    if (sides != target.end())
    {
        const auto terms = sides->second.find(-1);
        if (terms != sides->second.end() && !terms->second.empty())
        {
            // Only the first pair is reported, the same one that adding an item extends.
            settles = &terms->second.begin()->first;
            cps = &terms->second.begin()->second;
        }
    }
    // Undoes the entry that TargetOf may have created for an unknown class. An empty target means
    // both pointers still refer to the shared empty set, so the erase leaves neither of them
    // dangling. The reference to the target must not be used after this point.
    if (target.empty() && record->m_byClass.count(classCode) != 0 && record->m_byClass.at(classCode).empty())
        record->m_byClass.erase(classCode);
    // Partners are handed out first. If that fails, the settle code output is not touched.
    const int32_t made =
        ConstructAndFillArrayStringsFromElemList(m_memory, partners, *cps, cps->size(), kRstCodeLength + 1);
    if (made != MDL_OK)
        return made;
    return ConstructAndFillArrayStringsFromElemList(m_memory, settleCodes, *settles, settles->size(),
                                                    kRstCodeLength + 1);
}

int32_t TStorageHub::RemovePartnerAndSettleCodeFromPartnersAndSettleCodes(TPartnersAndSettleCodes* record,
                                                                          const char* classCode, const char* partner,
                                                                          const char* settleCode)
{
    if (record == nullptr || IsEmptyText(classCode))
        return MDL_INVALID_ARGUMENT;
    const bool settleGiven = !IsEmptyText(settleCode);
    const bool partnerGiven = !IsEmptyText(partner);
    if (!settleGiven && !partnerGiven)
        return MDL_INVALID_ARGUMENT;
    const std::string classOne(classCode);
    const int32_t checked = CheckClass(classOne);
    if (checked != MDL_OK)
        return checked;
    if (settleGiven && std::strlen(settleCode) > kRstCodeLength)
        return MDL_SETTLE_CODE_TOO_LONG;
    if (partnerGiven && std::strlen(partner) > kRstCodeLength)
        return MDL_PARTNER_CODE_TOO_LONG;
    m_fromSideToMaxTerm& target = TargetOf(*record, classOne);
    const auto sides = target.find(allWord());
    // Without an item there is nothing to remove, but the class entry may have just been created
    // by the lookup, so it is cleaned up before returning.
    if (sides == target.end() || sides->second.count(-1) == 0)
    {
        DropEmpty(*record, classOne, allWord(), -1);
        return MDL_NOT_FOUND;
    }
    m_fromCodesToSetOfPartners& item = sides->second.at(-1);
    // Changing a settle set changes a key, so the pairs are copied into a new map instead of being
    // edited while the loop walks over them.
    m_fromCodesToSetOfPartners rebuilt;
    bool affected = false;
    for (const auto& [held, cps] : item)
    {
        TCodes settles = held;
        TCodes partners = cps;
        // A pair is affected only if it holds every code that was given. The match is literal:
        // {<ALL>} does not contain P1, so removing P1 from it finds nothing.
        if ((settleGiven && settles.count(settleCode) == 0) || (partnerGiven && partners.count(partner) == 0))
        {
            rebuilt.emplace(std::move(settles), std::move(partners));
            continue;
        }
        // Both codes given: the pair loses both, so neither is left
        // paired with the other.
        affected = true;
        if (partnerGiven)
            partners.erase(partner);
        if (settleGiven)
            settles.erase(settleCode);
        // A pair survives only while both its sets hold codes. Removing P1 from {S1} with {P1, P2}
        // leaves {S1} with {P2}; removing P1 and S1 together empties the settle set, so the whole
        // pair goes.
        if (!partners.empty() && !settles.empty())
            rebuilt.emplace(std::move(settles), std::move(partners));
    }
    // The new map is dropped here, so a call that matched no pair leaves the item as it was.
    if (!affected)
        return MDL_NOT_FOUND;
    item = std::move(rebuilt);
    DropEmpty(*record, classOne, allWord(), -1);
    return MDL_OK;
}

int32_t TStorageHub::SetPartnerAndSettleCodeListToPartnersAndSettleCodes(TPartnersAndSettleCodes* record,
                                                                         const char* classCode,
                                                                         const MDL_Array<char*>* partners,
                                                                         const MDL_Array<char*>* settleCodes)
{
    // One of the two lists may be null and is then read as empty; both being null is refused.
    if (record == nullptr || IsEmptyText(classCode) || (partners == nullptr && settleCodes == nullptr))
        return MDL_INVALID_ARGUMENT;
    TCodes settles;
    TCodes cps;
    // Both lists and the class are checked before the record is touched, so a refused call neither
    // clears the old item nor creates a class entry.
    int32_t checked = ReadCodeList(settleCodes, MDL_SETTLE_CODE_TOO_LONG, settles);
    if (checked == MDL_OK)
        checked = ReadCodeList(partners, MDL_PARTNER_CODE_TOO_LONG, cps);
    if (checked == MDL_OK)
        checked = CheckClass(classCode);
    if (checked != MDL_OK)
        return checked;
    m_fromCodesToSetOfPartners& item = TargetOf(*record, classCode)[allWord()][-1];
    // Replaces every pair held under all sides and no term with a single one. Pairs under another
    // side or term of the class remain.
    item.clear();
    // No settle code is every settle code, as the line written reads.
    item.emplace(Collapsed(std::move(settles), true), Collapsed(std::move(cps), false));
    return MDL_OK;
}

// ---- The counterparty lists ----

int32_t TStorageHub::AddCPListToPartnersAndSettleCodes(TPartnersAndSettleCodes* record,
                                                       const MDL_PartnersAndSettleCodesRestrictions* entry)
{
    if (record == nullptr)
        return MDL_INVALID_ARGUMENT;
    TCodes settles;
    TCodes partners;
    const int32_t checked = CheckEntry(entry, settles, partners);
    if (checked != MDL_OK)
        return checked;
    // An entry without partners succeeds without adding anything. Returning here also keeps the
    // subscripts below from creating empty levels.
    if (partners.empty())
        return MDL_OK;
    // Settle codes are normalised before the search, so an empty list is compared and stored as
    // the reserved word.
    settles = Collapsed(std::move(settles), true);
    partners = Collapsed(std::move(partners), false);
    m_fromCodesToSetOfPartners& pairs =
        TargetOf(*record, ClassOf(*entry))[SideText(entry->operationSide)][entry->maxTerm];
    for (auto& pair : pairs)
    {
        const auto& held = pair.first;
        auto& cps = pair.second;
        // An existing pair covers the new one if it holds all of its settle codes: {S1, S2} covers
        // {S1}, but not {S1, S3}. The standard algorithm needs sorted ranges, which the sets
        // provide.
        const bool covers =
            held.count(allWord()) != 0 || std::includes(held.begin(), held.end(), settles.begin(), settles.end());
        if (!covers)
            continue;
        // A single partner in common refuses the whole entry, and the test runs before the insert,
        // so no part of the list is added. A pair that already holds all partners counts as
        // sharing any of them.
        const bool shared =
            cps.count(allWord()) != 0 || std::any_of(partners.begin(), partners.end(),
                                                     [&cps](const std::string& code) { return cps.count(code) != 0; });
        if (shared)
            return MDL_ALREADY_EXISTS;
        // The new partners join the covering pair under its own, possibly wider, settle set; no
        // separate pair is made for the narrower one.
        cps.insert(partners.begin(), partners.end());
        return MDL_OK;
    }
    // Reached only when no pair covers the settle codes. An equal key would have covered them, so
    // this insert cannot collide.
    pairs.emplace(std::move(settles), std::move(partners));
    return MDL_OK;
}

int32_t TStorageHub::GetCPListPartnersAndSettleCodes(TPartnersAndSettleCodes* record, const char* classCode,
                                                     const MDL_Array<char*>* settleCodes, int side, int64_t maxTerm,
                                                     MDL_Array<char*>** out)
{
    if (out == nullptr || record == nullptr || IsEmptyText(classCode) || settleCodes == nullptr ||
        static_cast<unsigned>(side) > MDL_SIDE_SELL || maxTerm < -1)
        return MDL_INVALID_ARGUMENT;
    TCodes settles;
    int32_t checked = CheckClass(classCode);
    if (checked == MDL_OK)
        checked = ReadCodeList(settleCodes, MDL_SETTLE_CODE_TOO_LONG, settles);
    if (checked != MDL_OK)
        return checked;
    const m_fromSideToMaxTerm& target = TargetOf(*record, classCode);
    const auto sides = target.find(SideText(side));
    if (sides == target.end())
        return MDL_NOT_FOUND;
    const auto terms = sides->second.find(maxTerm);
    if (terms == sides->second.end())
        return MDL_NOT_FOUND;
    // The settle set must match a key exactly. Unlike adding, reading does not look for a wider
    // pair: {S1} is not found under {S1, S2}.
    const auto pair = terms->second.find(Collapsed(std::move(settles), true));
    if (pair == terms->second.end() || pair->second.empty())
        return MDL_NOT_FOUND;
    // Adding can leave the reserved word next to single codes in one set, for example {P1} joined
    // by {<ALL>}. Collapsing a copy here reports just the word and leaves the record alone.
    const TCodes partners = Collapsed(pair->second, false);
    return ConstructAndFillArrayStringsFromElemList(m_memory, out, partners, partners.size(), kRstCodeLength + 1);
}

int32_t TStorageHub::RemoveCPListPartnersAndSettleCodes(TPartnersAndSettleCodes* record, const char* classCode,
                                                        const MDL_Array<char*>* settleCodes, int side, int64_t maxTerm)
{
    if (IsEmptyText(classCode) || settleCodes == nullptr || static_cast<unsigned>(side) > MDL_SIDE_SELL || maxTerm < -1)
        return MDL_INVALID_ARGUMENT;
    TCodes settles;
    int32_t checked = CheckClass(classCode);
    if (checked == MDL_OK)
        checked = ReadCodeList(settleCodes, MDL_SETTLE_CODE_TOO_LONG, settles);
    if (checked != MDL_OK)
        return checked;
    // The record is tested after the codes, so a code that is too long is reported even when there
    // is no record.
    if (record == nullptr)
        return MDL_INVALID_ARGUMENT;
    m_fromSideToMaxTerm& target = TargetOf(*record, classCode);
    const std::string sideText = SideText(side);
    const auto sides = target.find(sideText);
    if (sides == target.end())
    {
        // The side is absent, but the lookup may have created the class, so the empty entry is
        // removed before returning.
        DropEmpty(*record, classCode, sideText, maxTerm);
        return MDL_NOT_FOUND;
    }
    const auto terms = sides->second.find(maxTerm);
    // Removes the pair with exactly this settle set, including all its partners; a wider or
    // narrower set is left in place and gives "not found".
    if (terms == sides->second.end() || terms->second.erase(Collapsed(std::move(settles), true)) == 0)
        return MDL_NOT_FOUND;
    // Removing the last pair of a term would otherwise leave empty term, side and class levels
    // behind.
    DropEmpty(*record, classCode, sideText, maxTerm);
    return MDL_OK;
}

int32_t TStorageHub::SetSettingsPartnersAndSettleCodes(TPartnersAndSettleCodes* record,
                                                       const MDL_Array<MDL_PartnersAndSettleCodesRestrictions>* entries)
{
    if (record == nullptr || entries == nullptr || (entries->count != 0 && entries->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    // Everything is gathered in a new record that replaces the old one after the loop, so one bad
    // entry rejects the whole array and changes nothing. An empty array is valid and clears the
    // setting.
    TPartnersAndSettleCodes fresh;
    for (uint64_t i = 0; i < entries->count; ++i)
    {
        const MDL_PartnersAndSettleCodesRestrictions& entry = entries->items[i];
        TCodes settles;
        TCodes partners;
        const int32_t checked = CheckEntry(&entry, settles, partners);
        if (checked != MDL_OK)
            return checked;
        // Stricter than adding a single list, where missing partners are accepted and ignored:
        // here they fail the whole call.
        if (partners.empty())
            return MDL_INVALID_ARGUMENT;
        m_fromCodesToSetOfPartners& pairs =
            TargetOf(fresh, ClassOf(entry))[SideText(entry.operationSide)][entry.maxTerm];
        // Two elements for one key would leave the setting undecided.
        if (!pairs.emplace(Collapsed(std::move(settles), true), Collapsed(std::move(partners), false)).second)
            return MDL_INVALID_ARGUMENT;
    }
    *record = std::move(fresh);
    return MDL_OK;
}

int32_t TStorageHub::GetSettingsPartnersAndSettleCodes(const TPartnersAndSettleCodes* record,
                                                       MDL_Array<MDL_PartnersAndSettleCodesRestrictions>** out)
{
    if (record == nullptr || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const std::vector<PartnersAndSettleCodes_Data> rows = Flattened(*record);
    MDL_Array<MDL_PartnersAndSettleCodesRestrictions>* list =
        m_memory.ConstructArrayPartnersAndSettleCodesRestriction(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        MDL_PartnersAndSettleCodesRestrictions& item = list->items[i];
        const PartnersAndSettleCodes_Data& row = rows[i];
        // The two longer family words get the full size of the field; every other class code is
        // limited to the normal code length plus a terminator.
        CopyCode(item.classCode, IsFamily(row.classCode) ? sizeof item.classCode : kRstCodeLength + 1, row.classCode);
        item.operationSide = row.side;
        item.maxTerm = row.maxTerm;
        // The reserved word goes out as an empty settle list. The setter reads an empty list as
        // all settle codes, so the rows can be passed back to it with the same meaning. Partners
        // keep the word as it stands.
        FillCodes(m_memory, item.lsSettleCodes, row.settleCodes.count(allWord()) != 0 ? TCodes() : row.settleCodes);
        FillCodes(m_memory, item.lsCP, row.partners);
    }
    *out = list;
    return MDL_OK;
}

// ---- Rendering ----

void TStorageHub::SettingToStrPartnersAndSettleCodesByClass(std::string* text, const TPartnersAndSettleCodes* record,
                                                            const std::string& prefix) const
{
    text->clear();
    if (record == nullptr)
        return;
    for (const PartnersAndSettleCodes_Data& row : Flattened(*record))
    {
        // Without partners there would be nothing to write after the equals sign, so such a pair
        // gets no line.
        if (row.partners.empty())
            continue;
        *text += prefix + row.classCode;
        // Class C1 with settle codes S1 and S2, side buy, term 5 and partners P1 and P2 becomes
        // "C1,S1,S2_SIDE_B_TERM_5=P1,P2". Settle codes that mean all are left out of the key, as
        // is the side when the rule holds for both.
        const std::string settles = ListToString(row.settleCodes, ",");
        if (!settles.empty() && settles != allWord())
            *text += "," + settles;
        if (row.side == MDL_SIDE_BUY)
            *text += "_SIDE_B";
        else if (row.side == MDL_SIDE_SELL)
            *text += "_SIDE_S";
        // Only "no term" goes unwritten: a term of 0 reads back as 0.
        if (row.maxTerm != -1)
            *text += "_TERM_" + std::to_string(row.maxTerm);
        *text += "=" + ListToString(row.partners, ",") + "\n";
    }
}

// Global rows carry no prefix, because each global list has a section to itself. Rows of clients
// and client templates share a section with other settings and need the keyword in front to be
// told apart. For any other type the text stays empty.
#define HUB_PSC_RENDERER(member, field, parameter)                                                                     \
    void TStorageHub::member(std::string* text, TIniParser::ESectType type, const TClientSecurityRestrictions*,        \
                             const TClientSecurityRestrictions* record, bool) const                                    \
    {                                                                                                                  \
        text->clear();                                                                                                 \
        if (record == nullptr)                                                                                         \
            return;                                                                                                    \
        if (type == TIniParser::estGlobal)                                                                             \
            SettingToStrPartnersAndSettleCodesByClass(text, &record->field, std::string());                            \
        else if (type == TIniParser::estClient || type == TIniParser::estClientTemplate)                               \
            SettingToStrPartnersAndSettleCodesByClass(text, &record->field,                                            \
                                                      TIniParser::GetIniParamCode(TIniParser::parameter));             \
    }
HUB_PSC_RENDERER(SettingToStrAllowedPartnersAndSettleCodesByClass, m_allowedPartnersAndSettleCodes,
                 ipcAllowedPartnersAndSettleCodes_)
HUB_PSC_RENDERER(SettingToStrProhibitedPartnersAndSettleCodesByClass, m_prohibitedPartnersAndSettleCodes,
                 ipcProhibitedPartnersAndSettleCodes_)
HUB_PSC_RENDERER(SettingToStrSoftProhibitedPartnersAndSettleCodesByClass, m_softProhibitedPartnersAndSettleCodes,
                 ipcSoft_ProhibitedPartnersAndSettleCodes_)
#undef HUB_PSC_RENDERER

void TStorageHub::SyncPartners(EPscOwner owner, const std::string& code, int list,
                               const TPartnersAndSettleCodes* record)
{
    // Both tables are indexed by the list number from OnPartners: 0 allowed, 1 prohibited, 2 soft
    // prohibited. Their order must stay the same as that of the array of lists there.
    static const EIniSectCodeNum sections[] = {iscAllowedPartnersAndSettleCodes, iscProhibitedPartnersAndSettleCodes,
                                               iscSoft_ProhibitedPartnersAndSettleCodes};
    static const TIniParser::EIniParamCodeNum parameters[] = {TIniParser::ipcAllowedPartnersAndSettleCodes_,
                                                              TIniParser::ipcProhibitedPartnersAndSettleCodes_,
                                                              TIniParser::ipcSoft_ProhibitedPartnersAndSettleCodes_};
    std::string text;
    TIniParser::TSectionIt section;
    if (owner == pscGlobal)
    {
        SettingToStrPartnersAndSettleCodesByClass(&text, record, std::string());
        section = m_parser->FindIniSection(sections[list]);
        if (!m_parser->IsSectionExist(section))
        {
            // An empty setting does not create a section just to hold nothing. If the section does
            // exist, it is still cleared below.
            if (text.empty())
                return;
            section = m_parser->FindOrCreateIniSection(TIniParser::GetIniSectCode(sections[list]));
        }
        // The whole section can be emptied because it holds only this list, and the text rendered
        // above contains every row of it.
        section->second.clear();
    }
    else
    {
        const std::string& keyword = TIniParser::GetIniParamCode(parameters[list]);
        SettingToStrPartnersAndSettleCodesByClass(&text, record, keyword);
        const std::string name = OwnerSectionName(owner == pscClientSettings, code);
        section = m_parser->FindOrCreateIniSection(name);
        const std::string upper = StrUpper(keyword);
        // Old rows are found by their keyword prefix without regard to case, so rows typed in
        // another case are replaced too and not left beside the new ones. Rows of other settings
        // in the section stay.
        erase_if(section->second,
                 [&upper](const auto& entry) { return StrUpper(entry.first).compare(0, upper.size(), upper) == 0; });
    }
    SetSectionLines(section->second, text);
}

// ---- The members ----

template <class Core>
int32_t TStorageHub::OnPartners(EPscOwner owner, EPscList list, bool scoped, int scope, const char* code,
                                bool exactCase, bool edits, Core core)
{
    TClientSecurityRestrictions* record = nullptr;
    if (owner == pscGlobal)
        record = m_securityRestrictionsCache->GetGlobalSettings();
    else
    {
        const bool client = owner == pscClientSettings;
        const int32_t missing = client ? MDL_CLIENT_SECTION_MISSING : MDL_TEMPLATE_MISSING;
        // The code checks come before any lookup, so a malformed or overlong code is not reported
        // as a missing section.
        if (IsEmptyText(code) || !IsStorableCode(code))
            return MDL_INVALID_ARGUMENT;
        if (std::strlen(code) > kRstCodeLength)
            return client ? MDL_CLIENT_CODE_TOO_LONG : MDL_TEMPLATE_CODE_TOO_LONG;
        const std::string name = OwnerSectionName(client, code);
        const auto section = m_parser->FindIniSection(name);
        // The readers answer only for a section named with the code as given.
        if (exactCase && (!m_parser->IsSectionExist(section) || section->first != name))
            return missing;
        record = client ? m_securityRestrictionsCache->GetClientSettings(code)
                        : m_securityRestrictionsCache->GetTemplateSettings(code);
        if (record == nullptr)
            return missing;
    }
    // The default is the prohibited list, which also serves members that choose their list by
    // scope until the soft scope redirects them.
    int index = list == pscAllowed ? 0 : list == pscSoftProhibited ? 2 : 1;
    if (scoped)
    {
        // The soft scope is accepted only where the list is chosen by scope. An allowed list asked
        // for with the soft scope, or any unknown scope, is refused before the core runs.
        if (list == pscByScope && scope == MDL_SCOPE_SOFT)
            index = 2;
        else if (scope != MDL_SCOPE_MAIN)
            return MDL_NOT_ALLOWED;
    }
    TPartnersAndSettleCodes* lists[] = {&record->m_allowedPartnersAndSettleCodes,
                                        &record->m_prohibitedPartnersAndSettleCodes,
                                        &record->m_softProhibitedPartnersAndSettleCodes};
    const int32_t result = core(lists[index]);
    // Rows are rewritten only after a successful edit, so reads and refused edits leave the
    // parser's sections alone.
    if (edits && result == MDL_OK)
        SyncPartners(owner, code == nullptr ? std::string() : std::string(code), index, lists[index]);
    return result;
}

template <int Owner, int List, int Scoped, int Verb, class... Args>
int32_t TStorageHub::RunPartnersMember(Args... args)
{
    const auto all = std::make_tuple(args...);
    // Counts the leading arguments that are not meant for the body: the scope, if there is one,
    // and then the owner's code, if the owner is not global. A scoped client member has 2, an
    // unscoped global one has 0.
    constexpr std::size_t kLead = (Scoped != 0 ? 1 : 0) + (Owner != pscGlobal ? 1 : 0);
    int scope = 0;
    const char* code = nullptr;
    if constexpr (Scoped != 0)
        scope = std::get<0>(all);
    // The code follows the scope when there is one, so its position is 1 for scoped members and 0
    // for the others.
    if constexpr (Owner != pscGlobal)
        code = std::get < Scoped != 0 ? 1 : 0 > (all);
    // Keeps the arguments after the lead. A scoped client call of GetCPList has seven arguments;
    // two are lead, and the other five go to the body in the same order.
    const auto tail = [&all]<std::size_t... I>(std::index_sequence<I...>)
    {
        return std::make_tuple(std::get<kLead + I>(all)...);
    }
    (std::make_index_sequence<sizeof...(Args) - kLead>{});
    const auto owner = static_cast<EPscOwner>(Owner);
    const auto list = static_cast<EPscList>(List);
    // Every verb not named here counts as an edit and causes the rows to be written back.
    const bool reads = Verb == pscGetItem || Verb == pscGetCPList || Verb == pscGetSettings;
    // Reading a single item is not among the exact-case verbs: it takes whatever record the cache
    // returns for the code.
    const bool exactCase = Verb == pscGetCPList || Verb == pscGetSettings;
    return OnPartners(owner, list, Scoped != 0, scope, code, exactCase, !reads,
                      [this, &tail](TPartnersAndSettleCodes* record) -> int32_t
                      {
                          return std::apply(
                              [this, record](auto... a) -> int32_t
                              {
                                  // The choice has to be made at compile time, because the bodies
                                  // take different parameters. Only the branch for this verb is
                                  // instantiated, so the tail need not fit the others.
                                  if constexpr (Verb == pscAddItem)
                                      return AddPartnerAndSettleCodeToPartnersAndSettleCodes(record, a...);
                                  else if constexpr (Verb == pscGetItem)
                                      return GetPartnerAndSettleCodeListFromPartnersAndSettleCodes(record, a...);
                                  else if constexpr (Verb == pscRemoveItem)
                                      return RemovePartnerAndSettleCodeFromPartnersAndSettleCodes(record, a...);
                                  else if constexpr (Verb == pscSetItem)
                                      return SetPartnerAndSettleCodeListToPartnersAndSettleCodes(record, a...);
                                  else if constexpr (Verb == pscAddCPList)
                                      return AddCPListToPartnersAndSettleCodes(record, a...);
                                  else if constexpr (Verb == pscGetCPList)
                                      return GetCPListPartnersAndSettleCodes(record, a...);
                                  else if constexpr (Verb == pscRemoveCPList)
                                      return RemoveCPListPartnersAndSettleCodes(record, a...);
                                  else if constexpr (Verb == pscSetSettings)
                                      return SetSettingsPartnersAndSettleCodes(record, a...);
                                  else
                                      return GetSettingsPartnersAndSettleCodes(record, a...);
                              },
                              tail);
                      });
}

// These names turn the last word of a .def row into the enumerator that RunPartnersMember takes as
// its verb.
#define HUB_PSC_VERB_AddItem pscAddItem
#define HUB_PSC_VERB_GetItem pscGetItem
#define HUB_PSC_VERB_RemoveItem pscRemoveItem
#define HUB_PSC_VERB_SetItem pscSetItem
#define HUB_PSC_VERB_AddCPList pscAddCPList
#define HUB_PSC_VERB_GetCPList pscGetCPList
#define HUB_PSC_VERB_RemoveCPList pscRemoveCPList
#define HUB_PSC_VERB_SetSettings pscSetSettings
#define HUB_PSC_VERB_GetSettings pscGetSettings
#define HUB_PSC_LEAD_Global_0
// Each non-empty lead ends with a comma, because the tail is placed directly after it. The scope
// comes before the code, which is the order RunPartnersMember unpacks.
#define HUB_PSC_LEAD_Global_1 InInt,
#define HUB_PSC_LEAD_ClientSettings_0 InText,
#define HUB_PSC_LEAD_ClientSettings_1 InInt, InText,
#define HUB_PSC_LEAD_ClientTemplate_0 InText,
#define HUB_PSC_LEAD_ClientTemplate_1 InInt, InText,
// Each tail lists the parameters of one body after the record, in the same order. A change to a
// body's signature has to be repeated here.
#define HUB_PSC_TAIL_AddItem InText, InText, InText
#define HUB_PSC_TAIL_GetItem InText, OutCodes, OutCodes
#define HUB_PSC_TAIL_RemoveItem InText, InText, InText
#define HUB_PSC_TAIL_SetItem InText, InCodes, InCodes
#define HUB_PSC_TAIL_AddCPList InPartnersRecord
#define HUB_PSC_TAIL_GetCPList InText, InCodes, InInt, InInt, OutCodes
#define HUB_PSC_TAIL_RemoveCPList InText, InCodes, InInt, InInt
#define HUB_PSC_TAIL_SetSettings InPartnersRecords
#define HUB_PSC_TAIL_GetSettings OutPartnersRecords
#define HUB_PSC_DEFINE(name, owner, list, scoped, verb, ...)                                                           \
    int32_t TStorageHub::name(HUB_CALL_PARAMS(__VA_ARGS__))                                                            \
    {                                                                                                                  \
        return RunPartnersMember<psc##owner, psc##list, scoped, HUB_PSC_VERB_##verb>(HUB_CALL_ARGS(__VA_ARGS__));      \
    }
// This extra step lets the lead and tail names expand into their comma lists first, so that the
// defining macro receives them as separate arguments.
#define HUB_PSC_EXPAND(name, owner, list, scoped, verb, ...)                                                           \
    HUB_PSC_DEFINE(name, owner, list, scoped, verb, __VA_ARGS__)
// Builds the parameter list by pasting names: owner ClientSettings, scoped 1 and verb GetItem give
// InInt, InText, InText, OutCodes, OutCodes. The scoped value in a row must therefore be a literal
// 0 or 1.
#define HUB_PSC_MEMBER(name, owner, list, scoped, verb)                                                                \
    HUB_PSC_EXPAND(name, owner, list, scoped, verb, HUB_PSC_LEAD_##owner##_##scoped HUB_PSC_TAIL_##verb)
#include "HubPartnersMembers.def"
#undef HUB_PSC_MEMBER
#undef HUB_PSC_EXPAND
#undef HUB_PSC_DEFINE
} // namespace DL
