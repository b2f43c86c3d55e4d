// REPO restrictions of the restriction sets: "ProhibitREPOByFirstPartSideAndTerm"
// (and its soft twin) per security, side and term, and
// "RestrictREPOByFirstPartSide" per class and side of a template; their
// cores, scope members, renderers and the engine question over the soft
// maps.
#include "StorageHub.h"

#include "HubRestrictionEdits.h"
#include "HubRestrictionSetRows.h"
#include "HubRowHelpers.h"
#include "HubTextLists.h"
#include "IniSettingCache.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace DL
{
namespace
{
// A term list's entry for "at any term".
constexpr int32_t kRepoTermUndefined = -1;

// The code that stands for every class, or every security, in these settings. As a class it is
// turned into a mark (all, or an entry of terms) by the add and the remove, while as a security it
// is an ordinary key of the map.
const std::string& allCodes()
{
    return TIniParser::GetIniParamCode(TIniParser::ipcALL);
}

// Accepts the flags 0 and 1 only, and looks at side or repoTerm only when its flag is 1, so a
// caller may leave any value in an unused one.
bool RepoArgumentsValid(int isSideExist, char side, int isRepoTermExist, int repoTerm)
{
    // The cast folds two tests into one: a flag of -1 becomes a huge unsigned number and fails "<=
    // 1" just as 2 does.
    const auto sideExist = static_cast<unsigned>(isSideExist);
    const auto termExist = static_cast<unsigned>(isRepoTermExist);
    return sideExist <= 1 && (sideExist == 0 || side == 'B' || side == 'S') && termExist <= 1 &&
           (termExist == 0 || repoTerm >= 0);
}

// Tells whether an entry still says anything in one of its side slots. The add and set cores use
// it so that an empty entry under another spelling does not block them, and the remove core uses
// it to decide when an entry can go.
bool HoldsRepoParts(const TSideToRepoTermAndClassList& entry)
{
    return std::any_of(entry.m_bySide.begin(), entry.m_bySide.end(),
                       [](const TRepoTermToClassList& part) {
                           return part.all || !part.terms.empty() || !part.classes.empty() ||
                                  !part.classesByTerm.empty();
                       });
}

// Picks the slot of an entry for the side arguments. Any side other than 'B' lands in the sell
// slot, so the arguments must have passed RepoArgumentsValid first.
TRepoTermToClassList& RepoPart(TSideToRepoTermAndClassList& entry, int isSideExist, char side)
{
    return entry.m_bySide[isSideExist == 0 ? ersAny : side == 'B' ? ersBuy : ersSell];
}

// Indexed by the side slot, so the order has to stay ersAny, ersBuy, ersSell; the any-side slot
// has no letter.
const char* const kSideLetter[] = {"", "B", "S"};

// The side lists of "RestrictREPOByFirstPartSide": 2 buy, 3 sell.
TSecListWithAll& RepoSideList(TSideToSecListWithAll& entry, int side)
{
    // Anything but buy yields the sell list, so callers refuse other side values before they get
    // here.
    return side == MDL_SIDE_BUY ? entry.m_buy : entry.m_sell;
}

// What an add or a remove of one class of "ProhibitREPOByFirstPartSideAndTerm"
// checks before it edits, in this order: the arguments (3), the codes'
// lengths (9, 13), then for an add another spelling of the security holding
// parts (4) and for a remove a security without an entry (20). MDL_OK with
// the part of the security's entry to edit (made by an add).
int32_t ProhibitRepoPart(std::map<std::string, TSideToRepoTermAndClassList>* map, bool add, const char* secCode,
                         int isSideExist, char side, int isRepoTermExist, int repoTerm, const char* classCode,
                         std::string& classOne, TRepoTermToClassList*& part)
{
    if (map == nullptr || IsEmptyText(secCode) || !RepoArgumentsValid(isSideExist, side, isRepoTermExist, repoTerm) ||
        IsEmptyText(classCode))
        return MDL_INVALID_ARGUMENT;
    std::string security;
    // Besides checking the lengths, this fills security and classOne, the forms of the codes that
    // are used as keys from here on.
    if (const int32_t checked = CheckSecurityAndClass(secCode, security, classCode, classOne); checked != MDL_OK)
        return checked;
    if (add)
    {
        // Tested before the subscript below, so a refused add does not leave an empty entry
        // behind.
        if (CollidesByCase(*map, security, HoldsRepoParts))
            return MDL_ALREADY_EXISTS;
        // The subscript makes the entry when the security is new. The pointer stays good while the
        // entry exists, since a std::map does not move its nodes when others are added.
        part = &RepoPart((*map)[security], isSideExist, side);
        return MDL_OK;
    }
    // A remove searches instead of subscripting, otherwise a failed remove would create the very
    // entry it did not find.
    const auto entry = map->find(security);
    if (entry == map->end())
        return MDL_NOT_FOUND;
    part = &RepoPart(entry->second, isSideExist, side);
    return MDL_OK;
}

// An add or a remove of one security of a class's side list of
// "RestrictREPOByFirstPartSide": the arguments (3), the codes' lengths (9,
// 13), and for a remove a class without an entry (20).
int32_t EditRepoSideSecurity(std::map<std::string, TSideToSecListWithAll>* map, bool add, const char* classCode,
                             int side, const char* secCode)
{
    if (map == nullptr || IsEmptyText(classCode) || (side != MDL_SIDE_BUY && side != MDL_SIDE_SELL) ||
        IsEmptyText(secCode))
        return MDL_INVALID_ARGUMENT;
    std::string security;
    std::string classOne;
    if (const int32_t checked = CheckSecurityAndClass(secCode, security, classCode, classOne); checked != MDL_OK)
        return checked;
    // An add may create the class's entry; the answer, including the one for a security already
    // listed, comes from MarkedListAdd.
    if (add)
        return MarkedListAdd(RepoSideList((*map)[classOne], side), security);
    const auto entry = map->find(classOne);
    if (entry == map->end())
        return MDL_NOT_FOUND;
    // The class's entry stays in the map even when both of its side lists end up empty.
    // GetClassListFromRestrictRepoByFirstPartSide therefore tests the lists themselves and does
    // not take an entry as proof of a restriction.
    return MarkedListRemove(RepoSideList(entry->second, side), security);
}
} // namespace

// ---- "ProhibitREPOByFirstPartSideAndTerm" cores ----

int32_t TStorageHub::AddClassToProhibitRepoByFirstPartSideAndTerm(TRepoLists* map, const char* secCode, int isSideExist,
                                                                  char side, int isRepoTermExist, int repoTerm,
                                                                  const char* classCode)
{
    // Adds one class to the part chosen by security and side. Without a term it goes to classes,
    // or sets all for the code of all classes; with a term it goes to classesByTerm, or puts the
    // term into terms. ProhibitRepoPart does the checks and finds the part.
    std::string classOne;
    TRepoTermToClassList* found = nullptr;
    const int32_t checked =
        ProhibitRepoPart(map, true, secCode, isSideExist, side, isRepoTermExist, repoTerm, classCode, classOne, found);
    if (checked != MDL_OK)
        return checked;
    TRepoTermToClassList& part = *found;
    // What a mark covers is never added again beneath it.
    if (part.all)
        return MDL_ALREADY_EXISTS;
    if (isRepoTermExist == 1)
    {
        // A term in terms already covers every class at that term. With 7 in terms, adding class
        // "X" at term 7 is refused, while "X" at term 8 is still accepted.
        if (part.terms.count(repoTerm) != 0)
            return MDL_ALREADY_EXISTS;
        if (classOne == allCodes())
        {
            // The term moves from classesByTerm to terms, so it is held in one of the two and not
            // in both. The readers rely on this when they let terms decide first.
            part.terms.insert(repoTerm);
            part.classesByTerm.erase(repoTerm);
            return MDL_OK;
        }
        // The subscript may create the term's set, but the insert that follows always leaves it
        // with at least one class. The second member of the result is false when the class was
        // already there.
        return part.classesByTerm[repoTerm].insert(classOne).second ? MDL_OK : MDL_ALREADY_EXISTS;
    }
    if (classOne == allCodes())
    {
        // Only the list without a term is dropped. Entries for single terms stay beneath the mark
        // and count again once the mark is removed.
        part.all = true;
        part.classes.clear();
        return MDL_OK;
    }
    return part.classes.insert(classOne).second ? MDL_OK : MDL_ALREADY_EXISTS;
}

int32_t TStorageHub::SetClassListToProhibitRepoByFirstPartSideAndTerm(TRepoLists* map, const char* secCode,
                                                                      int isSideExist, char side, int isRepoTermExist,
                                                                      int repoTerm,
                                                                      const MDL_Array<char*>* lsClassCodes)
{
    // Replaces what one part holds, either for one term or for no term. Unlike the add it is not
    // refused by an existing mark, because the new list takes the place of the old state.
    if (map == nullptr || IsEmptyText(secCode) || !RepoArgumentsValid(isSideExist, side, isRepoTermExist, repoTerm) ||
        lsClassCodes == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::string security;
    TRowListWithAll list;
    // The whole list is checked and read into a local copy first, so a bad code in it leaves the
    // map as it was.
    if (const int32_t checked = CheckSecurityAndClassList(secCode, lsClassCodes, security, list); checked != MDL_OK)
        return checked;
    if (CollidesByCase(*map, security, HoldsRepoParts))
        return MDL_ALREADY_EXISTS;
    TRepoTermToClassList& part = RepoPart((*map)[security], isSideExist, side);
    if (isRepoTermExist == 1)
    {
        // Each branch writes one of the two containers and erases the term from the other. With
        // classes {"X"} at term 7, setting all classes moves 7 into terms; setting {"Y"}
        // afterwards moves it back to classesByTerm.
        if (list.isAll)
        {
            part.terms.insert(repoTerm);
            part.classesByTerm.erase(repoTerm);
        }
        else
        {
            part.classesByTerm[repoTerm] = std::move(list.rows);
            part.terms.erase(repoTerm);
        }
        return MDL_OK;
    }
    // Both members are assigned, so neither an earlier mark nor earlier classes survive the set.
    // The lists for single terms are left alone.
    part.all = list.isAll;
    part.classes = std::move(list.rows);
    return MDL_OK;
}

int32_t TStorageHub::RemoveClassFromProhibitRepoByFirstPartSideAndTerm(TRepoLists* map, const char* secCode,
                                                                       int isSideExist, char side, int isRepoTermExist,
                                                                       int repoTerm, const char* classCode)
{
    // Undoes exactly one entry: the class and term must match the form in which it was stored.
    // Removing a class that is covered only by a mark answers MDL_NOT_FOUND, since no exception to
    // a mark can be stored.
    std::string classOne;
    TRepoTermToClassList* found = nullptr;
    const int32_t checked =
        ProhibitRepoPart(map, false, secCode, isSideExist, side, isRepoTermExist, repoTerm, classCode, classOne, found);
    if (checked != MDL_OK)
        return checked;
    TRepoTermToClassList& part = *found;
    bool removed = false;
    // The code of all classes takes away the mark only, not the classes listed one by one. With
    // classes {"X", "Y"} and no mark it finds nothing to remove.
    if (classOne == allCodes())
    {
        if (isRepoTermExist == 1)
            removed = part.terms.erase(repoTerm) != 0;
        else
            removed = std::exchange(part.all, false);
    }
    else if (isRepoTermExist == 1)
    {
        // Searched and not subscripted, so that asking for an unknown term does not add an empty
        // one.
        const auto term = part.classesByTerm.find(repoTerm);
        if (term != part.classesByTerm.end())
        {
            removed = term->second.erase(classOne) != 0;
            // A term without classes is no line of the text.
            if (term->second.empty())
                part.classesByTerm.erase(term);
        }
    }
    else
        removed = part.classes.erase(classOne) != 0;
    if (!removed)
        return MDL_NOT_FOUND;
    // A security left without a line is no longer listed, as its text,
    // read again, lists it no more.
    std::string security;
    // ProhibitRepoPart keeps the security's key to itself, so it is worked out again here. The
    // result needs no test, because the same code has already passed the check above.
    CheckOneCode(secCode, MDL_SECURITY_CODE_TOO_LONG, security);
    // The erase ends the life of the part that was edited above, so nothing may use that reference
    // after this point.
    if (const auto entry = map->find(security); entry != map->end() && !HoldsRepoParts(entry->second))
        map->erase(entry);
    return MDL_OK;
}

int32_t TStorageHub::GetClassListFromProhibitRepoByFirstPartSideAndTerm(const TRepoLists* map, const char* secCode,
                                                                        int isSideExist, char side, int isRepoTermExist,
                                                                        int repoTerm, MDL_Array<char*>** out)
{
    // Hands out the classes of one part for one term, or for no term. It reports what is stored
    // under exactly these arguments: a mark without a term is not shown when a term is asked for,
    // although it covers that term.
    if (map == nullptr || IsEmptyText(secCode) || !RepoArgumentsValid(isSideExist, side, isRepoTermExist, repoTerm) ||
        out == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::string security;
    const int32_t checked = CheckOneCode(secCode, MDL_SECURITY_CODE_TOO_LONG, security);
    if (checked != MDL_OK)
        return checked;
    // An unknown security or term is no error of its own here: it ends as an empty set given to
    // the array builder.
    static const std::set<std::string> none;
    // A mark is shown to the caller as a list with the single code of all classes. The set is a
    // local because codes may point to it until the array has been filled.
    const std::set<std::string> marked{allCodes()};
    const std::set<std::string>* codes = &none;
    const auto entry = map->find(security);
    if (entry != map->end())
    {
        // The const is cast away only to reuse RepoPart; the entry is read and not changed.
        const TRepoTermToClassList& part =
            RepoPart(const_cast<TSideToRepoTermAndClassList&>(entry->second), isSideExist, side);
        if (isRepoTermExist == 1)
        {
            const auto term = part.classesByTerm.find(repoTerm);
            // terms is asked first, so a term marked for all classes yields the mark and not a
            // class list.
            codes = part.terms.count(repoTerm) != 0    ? &marked
                    : term != part.classesByTerm.end() ? &term->second
                                                       : &none;
        }
        else
        {
            codes = part.all ? &marked : &part.classes;
        }
    }
    // One character more than the longest code leaves room for the closing zero.
    return ConstructAndFillArrayStringsFromElemList(m_memory, out, *codes, codes->size(), kRstCodeLength + 1);
}

int32_t TStorageHub::GetInstrumentListFromProhibitREPOByFirstPartSideAndTermBody(
    const TRepoLists& map, MDL_Array<MDL_ProhibitREPOByFirstPartSideAndTerm>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // An empty map is answered MDL_NOT_FOUND and leaves *out unwritten, so the caller may read it
    // only after MDL_OK.
    if (map.empty())
        return MDL_NOT_FOUND;
    // One item per security in the map, whichever of its sides are in use.
    MDL_Array<MDL_ProhibitREPOByFirstPartSideAndTerm>* list =
        m_memory.ConstructArrayProhibitREPOByFirstPartSideAndTerm(map.size());
    FillFromMap(list, map,
                [this](MDL_ProhibitREPOByFirstPartSideAndTerm& item, const std::string& security,
                       const TSideToRepoTermAndClassList& entry)
                {
                    CopyCode(item.secCode, sizeof(item.secCode), security);
                    // Listed in slot order, because the loop below uses the slot number as the
                    // index both here and in m_bySide.
                    MDL_REPOBySideToTerm* targets[] = {&item.termByAny, &item.termByBuy, &item.termBySell};
                    for (int32_t slot = ersAny; slot <= ersSell; ++slot)
                    {
                        const TRepoTermToClassList& part = entry.m_bySide[slot];
                        // A prohibition in every class, or in classes, at any term is
                        // filed under the security itself as term -1.
                        std::set<int32_t> terms(part.terms.begin(), part.terms.end());
                        if (part.all || !part.classes.empty())
                            terms.insert(kRepoTermUndefined);
                        // The set merges the sources, drops repeats and sorts. Classes without a
                        // term plus terms 7 and 1 give -1, 1, 7.
                        for (const auto& [term, classes] : part.classesByTerm)
                            terms.insert(term);
                        MDL_REPOBySideToTerm& target = *targets[slot];
                        target.isSideUsed = !terms.empty();
                        // Set before the early continue, so an unused side carries a null list and
                        // not a leftover pointer.
                        target.maxTerm = nullptr;
                        if (!target.isSideUsed)
                            continue;
                        // The array is made with exactly terms.size() numbers, which is what the
                        // copy below writes.
                        target.maxTerm = m_memory.ConstructArrayIntNumbers(terms.size());
                        std::copy(terms.begin(), terms.end(), target.maxTerm->items);
                    }
                });
    *out = list;
    return MDL_OK;
}

// ---- "RestrictREPOByFirstPartSide" cores ----

int32_t TStorageHub::AddSecurityToRestrictRepoByFirstPartSide(TRepoSideLists* map, const char* classCode, int side,
                                                              const char* secCode)
{
    // Shares EditRepoSideSecurity with the remove, so both check their arguments in the same order
    // and give the same codes for the same mistakes.
    return EditRepoSideSecurity(map, true, classCode, side, secCode);
}

int32_t TStorageHub::SetSecurityListToRestrictRepoByFirstPartSide(TRepoSideLists* map, const char* classCode, int side,
                                                                  const MDL_Array<char*>* lsSecurityCodes)
{
    // Replaces one side's list of a class and leaves the other side's alone. Buy and sell are the
    // only sides that name a list, so every other value is refused here.
    if (map == nullptr || IsEmptyText(classCode) || (side != MDL_SIDE_BUY && side != MDL_SIDE_SELL) ||
        lsSecurityCodes == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::string classOne;
    TRowListWithAll list;
    if (const int32_t checked = CheckCodeAndMarkedList(classCode, MDL_CLASS_CODE_TOO_LONG, classOne, lsSecurityCodes,
                                                       kSecurityListPolicy, list);
        checked != MDL_OK)
        return checked;
    // The cast assigns only the base part, the mark and the rows, and leaves whatever
    // TSecListWithAll adds to it unchanged. The subscript creates the class's entry when there is
    // none, and it runs only after the list has passed its checks.
    static_cast<TRowListWithAll&>(RepoSideList((*map)[classOne], side)) = std::move(list);
    return MDL_OK;
}

int32_t TStorageHub::RemoveSecurityFromRestrictRepoByFirstPartSide(TRepoSideLists* map, const char* classCode, int side,
                                                                   const char* secCode)
{
    return EditRepoSideSecurity(map, false, classCode, side, secCode);
}

int32_t TStorageHub::RemoveClassFromRestrictRepoByFirstPartSide(TRepoSideLists* map, const char* classCode, int side)
{
    // The cast turns a negative side into a huge number, so one comparison refuses values on both
    // ends of the range.
    if (map == nullptr || IsEmptyText(classCode) || static_cast<unsigned>(side) > MDL_SIDE_SELL)
        return MDL_INVALID_ARGUMENT;
    // This side value lies in the accepted range but has no meaning for a remove, so it gets an
    // answer of its own. The test comes before the class code's length, which means a code that is
    // too long is not reported for it.
    if (side == MDL_SIDE_ALL)
        return MDL_NOT_ALLOWED;
    std::string classOne;
    const int32_t checked = CheckOneCode(classCode, MDL_CLASS_CODE_TOO_LONG, classOne);
    if (checked != MDL_OK)
        return checked;
    const auto entry = map->find(classOne);
    if (entry == map->end())
        return MDL_NOT_FOUND;
    // No side means the class as a whole, and its entry goes. With buy or sell only that list is
    // emptied, and the entry stays even if the other list is empty too.
    if (side == MDL_SIDE_NONE)
        map->erase(entry);
    else
        RepoSideList(entry->second, side) = TSecListWithAll();
    return MDL_OK;
}

int32_t TStorageHub::GetSecurityListFromRestrictRepoByFirstPartSide(const TRepoSideLists* map, const char* classCode,
                                                                    int side, MDL_Array<char*>** out)
{
    if (map == nullptr || IsEmptyText(classCode) || (side != MDL_SIDE_BUY && side != MDL_SIDE_SELL) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::string classOne;
    const int32_t checked = CheckOneCode(classCode, MDL_CLASS_CODE_TOO_LONG, classOne);
    if (checked != MDL_OK)
        return checked;
    const auto entry = map->find(classOne);
    // A class without an entry is passed on as a null list, so the form of the empty answer is
    // left to HandOutMarkedList.
    if (entry == map->end())
        return HandOutMarkedList(m_memory, nullptr, out);
    // The cast only lets RepoSideList serve a const map; the list is handed over through a pointer
    // and not edited here.
    return HandOutMarkedList(m_memory, &RepoSideList(const_cast<TSideToSecListWithAll&>(entry->second), side), out);
}

int32_t TStorageHub::GetClassListFromRestrictRepoByFirstPartSide(const TRepoSideLists* map, int side,
                                                                 MDL_Array<MDL_ClassBySide>** out)
{
    if (map == nullptr || out == nullptr || static_cast<unsigned>(side) > MDL_SIDE_SELL)
        return MDL_INVALID_ARGUMENT;
    if (side == MDL_SIDE_ALL)
        return MDL_NOT_ALLOWED;
    // Entries can outlive their last security, so a side counts only with a mark or at least one
    // row.
    const auto present = [](const TSecListWithAll& list) { return list.isAll || !list.rows.empty(); };
    std::vector<std::pair<std::string, int32_t>> found;
    // Collected first because the array has to be made in its final size. A class restricted on
    // both sides gives two items, buy before sell, and classes come in the order of the map.
    for (const auto& [classCode, entry] : *map)
    {
        // Each test excludes only the opposite side, so MDL_SIDE_NONE passes both and lists buy
        // and sell together.
        if (side != MDL_SIDE_SELL && present(entry.m_buy))
            found.emplace_back(classCode, MDL_SIDE_BUY);
        if (side != MDL_SIDE_BUY && present(entry.m_sell))
            found.emplace_back(classCode, MDL_SIDE_SELL);
    }
    // With nothing found the caller still gets MDL_OK and an array built for zero items, unlike
    // the instrument list of the other setting, which answers MDL_NOT_FOUND for an empty map.
    MDL_Array<MDL_ClassBySide>* list = m_memory.ConstructArrayClassBySide(found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
    {
        CopyCode(list->items[i].classCode, sizeof(list->items[i].classCode), found[i].first);
        list->items[i].side = found[i].second;
    }
    *out = list;
    return MDL_OK;
}

// ---- Renderers ----

namespace
{
// Turns the map into text lines, per security and side slot: first the line without a term, then
// one line for each term in ascending order. For a security SEC the keys look like "SEC", "SEC,B",
// "SEC,,7" and "SEC,B,7".
void RenderProhibitRepo(std::string* text, const std::map<std::string, TSideToRepoTermAndClassList>& map,
                        const std::string& prefix)
{
    for (const auto& [security, entry] : map)
        for (int32_t slot = ersAny; slot <= ersSell; ++slot)
        {
            const TRepoTermToClassList& part = entry.m_bySide[slot];
            TRowListWithAll head;
            head.isAll = part.all;
            head.rows = part.classes;
            // Without a term the any-side key ends after the security, with no comma.
            AppendMarkedListLine(
                *text, prefix + security + (slot == ersAny ? "" : std::string(",") + kSideLetter[slot]), head);
            // Terms come from two containers; the union puts them in one ascending order,
            // whichever of the two holds them.
            std::set<int32_t> terms(part.terms.begin(), part.terms.end());
            for (const auto& [term, classes] : part.classesByTerm)
                terms.insert(term);
            for (const int32_t term : terms)
            {
                TRowListWithAll line;
                line.isAll = part.terms.count(term) != 0;
                // at() throws for an unknown term, but a term that is not in terms can have come
                // only from classesByTerm, so it is present.
                if (!line.isAll)
                    line.rows = part.classesByTerm.at(term);
                // With a term the side's place is kept even when it is empty, as in "SEC,,7";
                // otherwise the term would stand where the side letter belongs.
                AppendMarkedListLine(*text, prefix + security + "," + kSideLetter[slot] + "," + std::to_string(term),
                                     line);
            }
        }
}

// The setting of a global section or a restriction template (prefixed
// there by its parameter); other sections hold none.
void RenderProhibitRepoSetting(std::string* text, TIniParser::ESectType type,
                               const std::map<std::string, TSideToRepoTermAndClassList>& map,
                               TIniParser::EIniParamCodeNum prefix)
{
    // Cleared before the type is tested, so a section that cannot hold the setting yields empty
    // text and not what the string held before.
    text->clear();
    if (type != TIniParser::estGlobal && type != TIniParser::estRestrictionTemplate)
        return;
    // A global section names the setting by its own heading, so its keys start with the security;
    // a template mixes settings and needs the parameter in front of each key.
    RenderProhibitRepo(text, map, type == TIniParser::estGlobal ? std::string() : TIniParser::GetIniParamCode(prefix));
}

// The soft lists in force for a context: its own when they hold entries,
// else the firm-wide ones while they hold any.
const TStorageHub::TRepoLists* SoftRepoListsInForce(const TRestrictions* own, const TRestrictions& global)
{
    // The two maps are not merged. As soon as the context's own map has one entry, even for
    // another security, the firm-wide map is not consulted at all.
    if (own != nullptr && !own->m_softProhibitRepoByFirstPartSideAndTerm.empty())
        return &own->m_softProhibitRepoByFirstPartSideAndTerm;
    return global.m_softProhibitRepoByFirstPartSideAndTerm.empty() ? nullptr
                                                                   : &global.m_softProhibitRepoByFirstPartSideAndTerm;
}
} // namespace

// The renderers of the hard and the soft setting, one row each: the
// renderer, the set's map and the template's parameter.
#define HUB_PROHIBIT_REPO_RENDERER(renderer, member, prefix)                                                           \
    HUB_SET_SETTING_RENDERER(renderer, RenderProhibitRepoSetting(text, type, set->member, TIniParser::prefix);)
// Both rows run the same function and differ only in the map they read and the prefix they write,
// so a change to the line format reaches the hard and the soft text alike.
HUB_PROHIBIT_REPO_RENDERER(SettingToStrProhibitRepoByFirstPartSideAndTerm, m_prohibitRepoByFirstPartSideAndTerm,
                           ipcProhibitREPOByFirstPartSideAndTerm_)
HUB_PROHIBIT_REPO_RENDERER(SettingToStrSoftProhibitRepoByFirstPartSideAndTerm, m_softProhibitRepoByFirstPartSideAndTerm,
                           ipcSoft_ProhibitREPOByFirstPartSideAndTerm_)
#undef HUB_PROHIBIT_REPO_RENDERER

void TStorageHub::SettingToStrRestrictRepoByFirstPartSide(std::string* text, TIniParser::ESectType type,
                                                          const TRestrictions*, const TRestrictions* set, bool) const
{
    // Only templates hold this setting; a global section of its name is
    // neither read nor written.
    text->clear();
    if (set == nullptr || type != TIniParser::estRestrictionTemplate)
        return;
    const std::string& prefix = TIniParser::GetIniParamCode(TIniParser::ipcRestrictREPOByFirstPartSide_);
    // Two lines are offered for each class, buy before sell, with the side letter always present
    // in the key.
    for (const auto& [classCode, entry] : set->m_restrictRepoByFirstPartSide)
    {
        AppendMarkedListLine(*text, prefix + classCode + ",B", entry.m_buy);
        AppendMarkedListLine(*text, prefix + classCode + ",S", entry.m_sell);
    }
}

// ---- Scope members ----

template <class Core>
int32_t TStorageHub::OnProhibitRepo(bool isTemplate, const char* templateCode, bool scoped, int scope, bool edits,
                                    Core core)
{
    // Hands OnRestrictionMap both pairs of map and setting, the hard and the soft one, together
    // with the scope to choose by. The core works on whichever map it is given and does not know
    // which of the two that is.
    return OnRestrictionMap(isTemplate, templateCode, scoped, scope, edits,
                            &TRestrictions::m_prohibitRepoByFirstPartSideAndTerm, ERstSetting::ProhibitRepo,
                            &TRestrictions::m_softProhibitRepoByFirstPartSideAndTerm, ERstSetting::SoftProhibitRepo,
                            core);
}

// Only the main scope holds this setting; the template is resolved (and
// refused first) as for any other member.
template <class Core>
int32_t TStorageHub::OnRestrictRepo(int scope, const char* templateCode, bool edits, Core core)
{
    // The setting has no soft twin, so the same map and setting fill both places. The scope is
    // tested inside the lambda, because an earlier test would answer MDL_NOT_ALLOWED before the
    // template had been looked at.
    return OnRestrictionMap(true, templateCode, false, 0, edits, &TRestrictions::m_restrictRepoByFirstPartSide,
                            ERstSetting::RestrictRepoByFirstPartSide, &TRestrictions::m_restrictRepoByFirstPartSide,
                            ERstSetting::RestrictRepoByFirstPartSide,
                            [&](TRepoSideLists* map) { return scope != MDL_SCOPE_MAIN ? MDL_NOT_ALLOWED : core(map); });
}

// Each use defines four methods around one core: global and template, each with a scope
// (classHead) and without one (itemHead). The forms without a scope pass scoped as false, and the
// 0 beside it is only a filler. Last is the type of the final argument, which is what differs
// between the cores.
#define HUB_RST_REPO_FORMS(classHead, itemHead, core, Last, edits)                                                     \
    int32_t TStorageHub::classHead##GlobalProhibitRepoByFirstPartSideAndTerm(                                          \
        int scope, const char* secCode, int isSideExist, char side, int isRepoTermExist, int repoTerm, Last last)      \
    {                                                                                                                  \
        return OnProhibitRepo(false, nullptr, true, scope, edits,                                                      \
                              [&](TRepoLists* map)                                                                     \
                              { return core(map, secCode, isSideExist, side, isRepoTermExist, repoTerm, last); });     \
    }                                                                                                                  \
    int32_t TStorageHub::classHead##RestrictionTemplateProhibitRepoByFirstPartSideAndTerm(                             \
        int scope, const char* templateCode, const char* secCode, int isSideExist, char side, int isRepoTermExist,     \
        int repoTerm, Last last)                                                                                       \
    {                                                                                                                  \
        return OnProhibitRepo(true, templateCode, true, scope, edits,                                                  \
                              [&](TRepoLists* map)                                                                     \
                              { return core(map, secCode, isSideExist, side, isRepoTermExist, repoTerm, last); });     \
    }                                                                                                                  \
    int32_t TStorageHub::itemHead##GlobalProhibitRepoByFirstPartSideAndTerm(                                           \
        const char* secCode, int isSideExist, char side, int isRepoTermExist, int repoTerm, Last last)                 \
    {                                                                                                                  \
        return OnProhibitRepo(false, nullptr, false, 0, edits,                                                         \
                              [&](TRepoLists* map)                                                                     \
                              { return core(map, secCode, isSideExist, side, isRepoTermExist, repoTerm, last); });     \
    }                                                                                                                  \
    int32_t TStorageHub::itemHead##RestrictionTemplateProhibitRepoByFirstPartSideAndTerm(                              \
        const char* templateCode, const char* secCode, int isSideExist, char side, int isRepoTermExist, int repoTerm,  \
        Last last)                                                                                                     \
    {                                                                                                                  \
        return OnProhibitRepo(true, templateCode, false, 0, edits,                                                     \
                              [&](TRepoLists* map)                                                                     \
                              { return core(map, secCode, isSideExist, side, isRepoTermExist, repoTerm, last); });     \
    }
// The fifth argument is handed on as edits: true for the add, set and remove rows and false for
// the get row, whose core takes a const map. A new row that changes the map has to pass true.
HUB_RST_REPO_FORMS(AddClassTo, AddItemTo, AddClassToProhibitRepoByFirstPartSideAndTerm, const char*, true)
HUB_RST_REPO_FORMS(SetClassListTo, SetItemTo, SetClassListToProhibitRepoByFirstPartSideAndTerm, const MDL_Array<char*>*,
                   true)
HUB_RST_REPO_FORMS(RemoveClassFrom, RemoveItemFrom, RemoveClassFromProhibitRepoByFirstPartSideAndTerm, const char*,
                   true)
HUB_RST_REPO_FORMS(GetClassListFrom, GetItemFrom, GetClassListFromProhibitRepoByFirstPartSideAndTerm,
                   MDL_Array<char*>**, false)
#undef HUB_RST_REPO_FORMS

int32_t TStorageHub::RemoveAllFromProhibitREPOByFirstPartSideAndTermGlobal(int scope)
{
    // The parsed record is cleared whether or not the file had the
    // section, so entries added through the accessors go too.
    return OnProhibitRepo(false, nullptr, true, scope == MDL_SCOPE_MAIN ? 0 : 1, true,
                          [](TRepoLists* map)
                          {
                              map->clear();
                              // Written as int32_t so that the lambda's deduced return type is the
                              // one the other cores have.
                              return int32_t{MDL_OK};
                          });
}

int32_t TStorageHub::RemoveAllFromProhibitREPOByFirstPartSideAndTermRestrictionTemplate(const char* templateCode,
                                                                                        int scope)
{
    // Any scope other than MDL_SCOPE_MAIN is folded into 1 here, whereas the members made by
    // HUB_RST_REPO_FORMS pass the scope on as it was given.
    return OnProhibitRepo(true, templateCode, true, scope == MDL_SCOPE_MAIN ? 0 : 1, true,
                          [](TRepoLists* map)
                          {
                              // Clearing an empty map is no error, so the call can be repeated and
                              // the lambda still answers MDL_OK.
                              map->clear();
                              return int32_t{MDL_OK};
                          });
}

int32_t TStorageHub::GetInstrumentListFromProhibitREPOByFirstPartSideAndTermGlobal(
    int scope, MDL_Array<MDL_ProhibitREPOByFirstPartSideAndTerm>** out)
{
    // Tested ahead of the map lookup, so a null out gets this answer whatever the scope. The body
    // repeats the test for its own sake.
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    return OnProhibitRepo(false, nullptr, true, scope == MDL_SCOPE_MAIN ? 0 : 1, false,
                          [&](TRepoLists* map)
                          { return GetInstrumentListFromProhibitREPOByFirstPartSideAndTermBody(*map, out); });
}

int32_t TStorageHub::GetInstrumentListFromProhibitREPOByFirstPartSideAndTermRestrictionTemplate(
    const char* templateCode, int scope, MDL_Array<MDL_ProhibitREPOByFirstPartSideAndTerm>** out)
{
    // Here the early test also decides the order of the answers: a null out is reported before the
    // template code is looked at.
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    return OnProhibitRepo(true, templateCode, true, scope == MDL_SCOPE_MAIN ? 0 : 1, false,
                          [&](TRepoLists* map)
                          { return GetInstrumentListFromProhibitREPOByFirstPartSideAndTermBody(*map, out); });
}

// The variable arguments carry the declaration of the final parameter. It must be named last in
// each use, since the generated body passes that name to the core.
#define HUB_RST_RESTRICT_REPO_FORM(member, core, edits, ...)                                                           \
    int32_t TStorageHub::member(int scope, const char* templateCode, const char* classCode, int side, __VA_ARGS__)     \
    {                                                                                                                  \
        return OnRestrictRepo(scope, templateCode, edits,                                                              \
                              [&](TRepoSideLists* map) { return core(map, classCode, side, last); });                  \
    }
HUB_RST_RESTRICT_REPO_FORM(AddSecurityToRestrictionTemplateRestrictRepoByFirstPartSide,
                           AddSecurityToRestrictRepoByFirstPartSide, true, const char* last)
HUB_RST_RESTRICT_REPO_FORM(SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide,
                           SetSecurityListToRestrictRepoByFirstPartSide, true, const MDL_Array<char*>* last)
HUB_RST_RESTRICT_REPO_FORM(RemoveSecurityFromRestrictionTemplateRestrictRepoByFirstPartSide,
                           RemoveSecurityFromRestrictRepoByFirstPartSide, true, const char* last)
HUB_RST_RESTRICT_REPO_FORM(GetSecurityListFromRestrictionTemplateRestrictRepoByFirstPartSide,
                           GetSecurityListFromRestrictRepoByFirstPartSide, false, MDL_Array<char*>** last)
#undef HUB_RST_RESTRICT_REPO_FORM

int32_t TStorageHub::RemoveClassFromRestrictionTemplateRestrictRepoByFirstPartSide(int scope, const char* templateCode,
                                                                                   const char* classCode, int side)
{
    // Written out by hand because its core ends with the side and has no final argument for the
    // macro to pass.
    return OnRestrictRepo(scope, templateCode, true,
                          [&](TRepoSideLists* map)
                          { return RemoveClassFromRestrictRepoByFirstPartSide(map, classCode, side); });
}

int32_t TStorageHub::GetClassListFromRestrictionTemplateRestrictRepoByFirstPartSide(int scope, const char* templateCode,
                                                                                    int side,
                                                                                    MDL_Array<MDL_ClassBySide>** out)
{
    // The core, and not this member, tests out and side, so a template that is refused is reported
    // before a null out.
    return OnRestrictRepo(scope, templateCode, false,
                          [&](TRepoSideLists* map)
                          { return GetClassListFromRestrictRepoByFirstPartSide(map, side, out); });
}

// ---- The engine question over the soft maps ----

int32_t TStorageHub::IsSoftProhibitRepoByFirstPartSideAndTermForSide(bool* out, const TRepoTermToClassList* list,
                                                                     const std::string& classCode,
                                                                     unsigned short repoTerm, unsigned short,
                                                                     unsigned short, unsigned long flags,
                                                                     unsigned long) const
{
    // Judges one side slot. It only ever raises *out to true and does not reset it, so the caller
    // can run it over several slots and keep an earlier "prohibited". A null argument leaves *out
    // as it was.
    if (out == nullptr || list == nullptr)
        return MDL_OK;
    if (list->all)
    {
        *out = true;
        return MDL_OK;
    }
    if (list->terms.empty() && list->classes.empty() && list->classesByTerm.empty())
        return MDL_OK;
    // A class listed without a term is prohibited at any term, so neither repoTerm nor the flags
    // matter here.
    if (list->classes.count(classCode) != 0)
    {
        *out = true;
        return MDL_OK;
    }
    // Lists bound to a term count only when one of these bits is set. The caller also lets bit
    // 0x40 through; with that bit alone, just the mark and the classes without a term apply.
    if ((flags & 0x1080UL) == 0)
        return MDL_OK;
    // A listed term is a limit that is still allowed. With 7 listed, a REPO term of 7 passes and 8
    // is prohibited; a repoTerm of 0 counts as beyond every limit.
    const auto beyond = [repoTerm](int32_t term) { return repoTerm == 0 || repoTerm > term; };
    // Only the first term is tested, which is enough as long as terms runs in ascending order:
    // with {3, 9} a REPO term of 5 is already beyond 3, and a term not beyond 3 is not beyond 9
    // either.
    if (!list->terms.empty() && beyond(*list->terms.begin()))
    {
        *out = true;
        return MDL_OK;
    }
    // Here the smallest term is not enough, because the class may be listed under some terms and
    // not under others, so each one is tried.
    for (const auto& [term, classes] : list->classesByTerm)
        if (classes.count(classCode) != 0 && beyond(term))
        {
            *out = true;
            return MDL_OK;
        }
    return MDL_OK;
}

int32_t TStorageHub::IsSoftProhibitRepoByFirstPartSideAndTerm(bool* out, const TClientSettingsData& context,
                                                              const char* classCode, const char* secCode, char side,
                                                              unsigned short repoTerm, unsigned short second,
                                                              unsigned short third, unsigned long flags,
                                                              unsigned long last) const
{
    // Without out there is nowhere to put an answer, so only the return code tells of it.
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // A question that cannot be read is answered "prohibited".
    *out = true;
    // The error returns from here to the length checks leave *out at true, so a caller that looks
    // only at the answer sees a prohibition.
    if (IsEmptyText(classCode) || IsEmptyText(secCode) || (side != 'B' && side != 'S'))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(classCode) > kRstCodeLength)
        return MDL_CLASS_CODE_TOO_LONG;
    if (std::strlen(secCode) > kRstCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    *out = false;
    // Without any of these bits the soft maps are not asked. The arguments have been checked by
    // then, so a malformed question still gets its error code.
    if ((flags & 0x10C0UL) == 0)
        return MDL_OK;
    const TRepoLists* map =
        SoftRepoListsInForce(GetPRestrictionsOfContext(context), *m_restrictionsCache->GetGlobalSettings());
    // No soft entries for the context or the firm means nothing is prohibited.
    if (map == nullptr)
        return MDL_OK;
    const std::string classOne(classCode);
    const int32_t slot = side == 'B' ? ersBuy : ersSell;
    // The entry for all securities is asked first, then the security's own. They add up: a
    // security with its own entry is still bound by the one for all.
    for (const std::string& security : {allCodes(), std::string(secCode)})
    {
        const auto entry = map->find(security);
        if (entry == map->end())
            continue;
        // The return value is dropped because the method answers MDL_OK on every path; the verdict
        // is in *out. The slot of the asked side and the any-side slot both count, and the second
        // call cannot undo what the first one found.
        IsSoftProhibitRepoByFirstPartSideAndTermForSide(out, &entry->second.m_bySide[slot], classOne, repoTerm, second,
                                                        third, flags, last);
        IsSoftProhibitRepoByFirstPartSideAndTermForSide(out, &entry->second.m_bySide[ersAny], classOne, repoTerm,
                                                        second, third, flags, last);
        if (*out)
            return MDL_OK;
    }
    return MDL_OK;
}

int32_t TStorageHub::GetItemFromSoftProhibitRepoByFirstPartSideAndTerm(int* allClasses,
                                                                       const std::set<std::string>** classes,
                                                                       const TClientSettingsData& context,
                                                                       const char* secCode, int isSideExist, char side,
                                                                       int isRepoTermExist, int repoTerm) const
{
    // Reads one stored item for a context without judging an order. The set handed out belongs to
    // the settings, so it must not be changed or kept past a change of the map.
    if (allClasses == nullptr || classes == nullptr)
        return MDL_INVALID_ARGUMENT;
    *allClasses = 0;
    *classes = nullptr;
    // The same rules as in RepoArgumentsValid: side and repoTerm are tested only when their flags
    // are 1. Both outputs have been reset by now, so an error leaves 0 and null in them.
    if (IsEmptyText(secCode) || isSideExist < 0 || isSideExist > 1 ||
        (isSideExist == 1 && side != 'B' && side != 'S') || isRepoTermExist < 0 || isRepoTermExist > 1 ||
        (isRepoTermExist == 1 && repoTerm < 0))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(secCode) > kRstCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    const TRepoLists* map =
        SoftRepoListsInForce(GetPRestrictionsOfContext(context), *m_restrictionsCache->GetGlobalSettings());
    if (map == nullptr)
        return MDL_NOT_FOUND;
    // Only the security as given is looked up. The entry for all securities is not added, unlike
    // in IsSoftProhibitRepoByFirstPartSideAndTerm.
    const auto entry = map->find(secCode);
    if (entry == map->end())
        return MDL_NOT_FOUND;
    const TRepoTermToClassList& part = entry->second.m_bySide[isSideExist == 0 ? ersAny
                                                              : side == 'B'    ? ersBuy
                                                                               : ersSell];
    // Without a term the answer is MDL_OK for any security that has an entry, even if this side
    // holds nothing; the caller then sees 0 and an empty set.
    if (isRepoTermExist == 0)
    {
        *allClasses = part.all ? 1 : 0;
        *classes = &part.classes;
        return MDL_OK;
    }
    const bool inTerms = part.terms.count(repoTerm) != 0;
    *allClasses = inTerms ? 1 : 0;
    // When the term is marked for all classes and has no class list, *classes stays null while
    // *allClasses is 1, so the pointer has to be tested even after MDL_OK.
    const auto byTerm = part.classesByTerm.find(repoTerm);
    if (byTerm != part.classesByTerm.end())
        *classes = &byTerm->second;
    // With a term, having neither a mark nor a list is MDL_NOT_FOUND, which is stricter than the
    // branch without a term.
    return inTerms || byTerm != part.classesByTerm.end() ? MDL_OK : MDL_NOT_FOUND;
}
} // namespace DL
