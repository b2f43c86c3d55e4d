// The global section "RestrictSecurity": per class the securities whose
// trading is restricted all day or inside intervals of the day, for every
// trade account or for sets of them; its parser, renderer, editors,
// listings and the engine's questions.
#include "StorageHub.h"

#include "CodeLists.h"
#include "DateTime.h"
#include "HubRestrictionEdits.h"
#include "HubRowHelpers.h"
#include "TIniSettingCache.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace DL
{
namespace
{
// Returns a reference to the parser's own string for the code, so callers in this file can keep it
// for the length of a loop without copying it.
const std::string& keyword(TIniParser::EIniParamCodeNum code)
{
    return TIniParser::GetIniParamCode(code);
}

// Stands in where a rule without a window has to be reported as an interval. The function-local
// static outlives every call, so references to it stay valid. Times are held to the minute, which
// makes 23:59 the last one of the day.
const TTimeInterval& WholeDay()
{
    static const TTimeInterval interval{TTime(0, 0), TTime(23, 59)};
    return interval;
}

// The isAll flag answers for any security, whatever rows contains; without it the code has to
// match an entry of rows exactly.
bool Holds(const TRowListWithAll& list, const std::string& security)
{
    return list.isAll || list.rows.count(security) != 0;
}

// Tells a list that restricts something from one that merely exists. A default-made list has
// neither the flag nor rows, and the parser, the listing and the removal all treat that state as
// "no rule".
bool HasSomething(const TRowListWithAll& list)
{
    return list.isAll || !list.rows.empty();
}

// The codes of a value or an accounts text: split at ",", trimmed, empty
// and over-long ones dropped.
std::set<std::string> ReadCodes(const std::string& text)
{
    // The set sorts and merges repeats, so accounts written "B,A,A" and "A,B" give equal sets and
    // later name the same slot.
    std::set<std::string> codes;
    ParseRowWithDelimsToListRows(&codes, text, ",");
    std::erase_if(codes, [](const std::string& code) { return code.empty() || code.size() > kRstCodeLength; });
    return codes;
}

// A set of plain codes handed in: null items 3, blank ones passed over,
// unstorable ones 3, over-long ones tooLong.
int32_t CodeSetFromItems(const MDL_Array<char*>* items, int32_t tooLong, std::set<std::string>& codes)
{
    // The pointer is dereferenced without a test, so null must be ruled out before the call.
    // ReadSlotArguments does that for the accounts directly and for the removal's securities
    // through its last argument.
    return TrimmedCodeSet(*items, kRstCodeLength, tooLong, codes);
}

// The checks shared by the members that name a slot: 0 with the class
// code, the trade accounts and the interval read.
int32_t ReadSlotArguments(const char* classCode, const MDL_Array<char*>* lsTradeAccounts, bool isPeriodExists,
                          int fromHours, int fromMinutes, int tillHours, int tillMinutes, const void* last,
                          std::string& classOne, std::set<std::string>& tradeAccounts, TTimeInterval& interval)
{
    // The order of these checks decides which code a caller gets when several arguments are bad:
    // class and accounts presence first, then times, then the last argument, then the class text,
    // and the account codes at the end. An empty accounts array passes; it names the list for
    // every trade account.
    if (IsEmptyText(classCode) || lsTradeAccounts == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The hours and minutes are looked at only for a slot with a window; otherwise their values
    // are ignored.
    if (isPeriodExists && (!IsTimeCorrect(fromHours, fromMinutes) || !IsTimeCorrect(tillHours, tillMinutes)))
        return MDL_INVALID_ARGUMENT;
    // This is the caller's final parameter, either the securities handed in or the pointer that
    // takes the result. It is tested for null and not otherwise used, which is why its type is
    // void.
    if (last == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The parser cuts a key at the first time or account marker. A class code containing either
    // one would be saved and then read back as a shorter class with a window or accounts it never
    // had.
    classOne = classCode;
    // A class code must not hold the markers of the key it is written in.
    if (!IsStorableCode(classOne) || classOne.find(keyword(TIniParser::ipc_TIME_)) != std::string::npos ||
        classOne.find(keyword(TIniParser::ipc_TRDACC_)) != std::string::npos)
        return MDL_INVALID_ARGUMENT;
    if (classOne.size() > kRstCodeLength)
        return MDL_CLASS_CODE_TOO_LONG;
    // Without a period the interval is reset to its default value. It is then just a placeholder,
    // since the callers use it as a byTime key only when isPeriodExists is true.
    interval =
        isPeriodExists ? TTimeInterval{TTime(fromHours, fromMinutes), TTime(tillHours, tillMinutes)} : TTimeInterval{};
    return CodeSetFromItems(lsTradeAccounts, MDL_TRADE_ACCOUNT_TOO_LONG, tradeAccounts);
}

// The slot a parsed line or an edit fills, made when missing.
TRowListWithAll& MakeSlot(TStorageHub::TTrdAccListToSecListWithAll& target, const std::set<std::string>& tradeAccounts,
                          bool* made)
{
    // An empty account set means the list for every trade account, which is a member of the part
    // and so exists already. That is why made is false here even when the list has never been
    // filled; the parser has to test its content instead.
    if (tradeAccounts.empty())
    {
        if (made != nullptr)
            *made = false;
        return target.list;
    }
    // Slots are matched by equality of the whole set, not by overlap. With {A,B} stored, asking
    // for {A} makes a second slot, and account A is then covered by both.
    for (TStorageHub::TTrdAccSecList& entry : target.byTradeAccounts)
        if (entry.tradeAccounts == tradeAccounts)
        {
            if (made != nullptr)
                *made = false;
            return entry.list;
        }
    // push_back may move the existing entries, so a reference returned by an earlier call on the
    // same target must not be used after this one.
    target.byTradeAccounts.push_back({tradeAccounts, {}});
    if (made != nullptr)
        *made = true;
    return target.byTradeAccounts.back().list;
}

// The two flags let the caller print the part's own line and its account lines in separate passes
// over the windows. The head is the class code, already followed by the time marker and interval
// for a window.
void AppendPeriodLines(std::string& text, const std::string& head, const TStorageHub::TTrdAccListToSecListWithAll& part,
                       bool ownLine, bool accountLines)
{
    if (ownLine)
        AppendMarkedListLine(text, head, part.list);
    if (!accountLines)
        return;
    // An entry with no accounts is skipped because its key would end right after the account
    // marker, and the parser reads such a key as the list for every trade account.
    for (const TStorageHub::TTrdAccSecList& entry : part.byTradeAccounts)
        if (!entry.tradeAccounts.empty())
            AppendMarkedListLine(text, head + keyword(TIniParser::ipc_TRDACC_) + ListToString(entry.tradeAccounts, ","),
                                 entry.list);
}
} // namespace

// Looks a slot up without making anything, unlike MakeSlot, so a miss leaves the map as it was.
// Being a template over the map and slot types, it serves both the getter's const map and the
// removal's mutable one.
template <class Map, class Slot>
int32_t TStorageHub::FindRestrictSecuritySlot(Map& map, const std::string& classCode,
                                              const std::set<std::string>& tradeAccounts, bool isPeriodExists,
                                              const TTimeInterval& interval, Slot*& slot, std::size_t* entryAt)
{
    const auto found = map.find(classCode);
    if (found == map.end())
        return MDL_NOT_FOUND;
    auto* part = &found->second.wholeDay;
    if (isPeriodExists)
    {
        const auto period = found->second.byTime.find(interval);
        if (period == found->second.byTime.end())
            return MDL_NOT_FOUND;
        part = &period->second;
    }
    // The list for every account is reported as found even if it is empty, because it exists as
    // soon as its part does. entryAt is left untouched on this path, as there is no position in
    // byTradeAccounts to give.
    if (tradeAccounts.empty())
    {
        slot = &part->list;
        return MDL_OK;
    }
    for (std::size_t i = 0; i < part->byTradeAccounts.size(); ++i)
        if (part->byTradeAccounts[i].tradeAccounts == tradeAccounts)
        {
            // The pointer and the index refer to the vector as it is now; both stop being usable
            // once an entry is inserted or erased before them.
            slot = &part->byTradeAccounts[i].list;
            if (entryAt != nullptr)
                *entryAt = i;
            return MDL_OK;
        }
    return MDL_NOT_FOUND;
}

// Reads each key as the class code, then optionally the time marker with an interval, then
// optionally the account marker with a list of accounts. A line that cannot be read is skipped and
// the rest go on. m_restrictSecurity is not cleared here, so a slot that already holds rules keeps
// them.
void TStorageHub::ParseSectionRestrictSecurity(const TSection& section)
{
    const std::string& timeMark = keyword(TIniParser::ipc_TIME_);
    const std::string& accountMark = keyword(TIniParser::ipc_TRDACC_);
    for (const auto& [key, value] : section)
    {
        const std::size_t accountsAt = key.find(accountMark);
        const std::size_t timeAt = key.find(timeMark);
        TTimeInterval interval;
        // The time marker counts only when it stands before the account marker. Found after it,
        // the text belongs to the accounts and the line is taken as a whole-day rule.
        const bool timed = timeAt != std::string::npos && (accountsAt == std::string::npos || timeAt < accountsAt);
        if (timed)
        {
            // The interval text runs from the end of the time marker to the account marker, or to
            // the end of the key. With a 4-character class and a marker of length n, it starts at
            // 4 + n.
            const std::size_t from = timeAt + timeMark.size();
            const std::size_t till = accountsAt == std::string::npos ? key.size() : accountsAt;
            if (StrToTimeInterval(key.substr(from, till - from), interval) != MDL_OK)
                continue;
        }
        // An absent account marker is npos, the largest size_t, so it loses the min. For a key of
        // 4 characters without markers this is min(4, npos) = 4, the whole key; with the account
        // marker at 4 it is min(key size, 4) = 4 again.
        const std::string classCode = key.substr(0, std::min(timed ? timeAt : key.size(), accountsAt));
        if (classCode.empty() || classCode.size() > kRstCodeLength)
            continue;
        // A line without a usable security is dropped before the map is touched; the operator[]
        // calls below would otherwise leave an empty class or window behind.
        const std::set<std::string> securities = ReadCodes(value);
        if (securities.empty())
            continue;
        const std::set<std::string> tradeAccounts = accountsAt == std::string::npos
                                                        ? std::set<std::string>()
                                                        : ReadCodes(key.substr(accountsAt + accountMark.size()));
        TTimeTrdAccSec& entry = m_restrictSecurity[classCode];
        TTrdAccListToSecListWithAll& target = timed ? entry.byTime[interval] : entry.wholeDay;
        bool made = false;
        // made tells whether an account slot is new. It says nothing for the list for every
        // account, so there the test is whether the list already has content.
        TRowListWithAll& slot = MakeSlot(target, tradeAccounts, &made);
        // Of lines that name one slot the first wins.
        if (tradeAccounts.empty() ? HasSomething(slot) : !made)
            continue;
        // The keyword sets the flag only when it is the sole code of the value. The rows are then
        // left empty, so the flag and a list of codes are not stored together.
        slot.isAll = securities.size() == 1 && *securities.begin() == keyword(TIniParser::ipcALL);
        slot.rows = slot.isAll ? std::set<std::string>() : securities;
    }
}

// Builds the text from m_restrictSecurity alone; the section passed in is not used. For each class
// come the whole-day lines, then the windows' own lines, then the windows' account lines.
void TStorageHub::SettingToStrSectionRestrictSecurity(const TSection*, std::string* text) const
{
    text->clear();
    const std::string& timeMark = keyword(TIniParser::ipc_TIME_);
    for (const auto& [classCode, entry] : m_restrictSecurity)
    {
        AppendPeriodLines(*text, classCode, entry.wholeDay, true, true);
        // The windows are walked twice so that every window's line for all accounts comes before
        // the first timed account line. With windows W1 and W2 the order is W1, W2, W1 with
        // accounts, W2 with accounts.
        for (const auto& [interval, part] : entry.byTime)
            AppendPeriodLines(*text, classCode + timeMark + TimeIntervalToStr(interval), part, true, false);
        for (const auto& [interval, part] : entry.byTime)
            AppendPeriodLines(*text, classCode + timeMark + TimeIntervalToStr(interval), part, false, true);
    }
}

namespace
{
// Add and Set share their checks; they differ in how the slot takes the
// new securities.
enum class ESlotEdit
{
    // Merges the new securities into those already in the slot.
    add,
    // Replaces the slot's content, including a mark for all securities.
    set,
};
} // namespace

// Works out the edited part on a copy and stores it as the last step, so a refused edit leaves
// neither a changed slot nor an empty class or window in the map.
static int32_t EditRestrictSecurity(TStorageHub::TRestrictSecurity* map, const char* classCode,
                                    const MDL_Array<char*>* lsTradeAccounts, bool isPeriodExists, int fromHours,
                                    int fromMinutes, int tillHours, int tillMinutes,
                                    const MDL_Array<char*>* lsSecurityCodes, ESlotEdit edit)
{
    if (map == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::string classOne;
    std::set<std::string> tradeAccounts;
    TTimeInterval interval;
    int32_t checked = ReadSlotArguments(classCode, lsTradeAccounts, isPeriodExists, fromHours, fromMinutes, tillHours,
                                        tillMinutes, lsSecurityCodes, classOne, tradeAccounts, interval);
    if (checked != MDL_OK)
        return checked;
    TRowListWithAll given;
    checked = MarkedListFromItems(lsSecurityCodes, kTimedSecurityListPolicy, given);
    if (checked != MDL_OK)
        return checked;
    // Nothing is made before it is known that the edit is taken.
    TStorageHub::TTimeTrdAccSec probe;
    // find is used instead of operator[] because the latter would create the class. An unknown
    // class is edited as if it were the empty probe, and an unknown window as the empty fresh
    // part.
    const auto found = map->find(classOne);
    TStorageHub::TTimeTrdAccSec& entry = found == map->end() ? probe : found->second;
    TStorageHub::TTrdAccListToSecListWithAll* target = &entry.wholeDay;
    TStorageHub::TTrdAccListToSecListWithAll fresh;
    if (isPeriodExists)
    {
        const auto period = entry.byTime.find(interval);
        target = period == entry.byTime.end() ? &fresh : &period->second;
    }
    // The copy takes in the whole part, not just the one slot, because MakeSlot may add an account
    // entry to it and the part is stored back as a unit.
    TStorageHub::TTrdAccListToSecListWithAll trial = *target;
    TRowListWithAll& slot = MakeSlot(trial, tradeAccounts, nullptr);
    // With {A,B} stored, adding {B,C} gives {A,B,C} and setting {B,C} gives {B,C}. Adding to a
    // slot that covers all securities is refused, while adding the mark for all to a plain list
    // replaces that list. Adding codes that are all present already still succeeds.
    if (edit == ESlotEdit::set)
        slot = std::move(given);
    else if (slot.isAll)
        return MDL_ALREADY_EXISTS;
    else if (given.isAll)
        slot = std::move(given);
    else
        slot.rows.insert(given.rows.begin(), given.rows.end());
    // From here on the edit is certain to be taken, so creating the class and the window by
    // operator[] is now wanted.
    TStorageHub::TTimeTrdAccSec& stored = (*map)[classOne];
    (isPeriodExists ? stored.byTime[interval] : stored.wholeDay) = std::move(trial);
    return MDL_OK;
}

// The add and the set of one slot's securities, one row each: the member
// and the edit.
#define HUB_RESTRICT_SECURITY_EDIT(member, edit)                                                                       \
    int32_t TStorageHub::member(TRestrictSecurity* map, const char* classCode,                                         \
                                const MDL_Array<char*>* lsTradeAccounts, bool isPeriodExists, int fromTimeHours,       \
                                int fromTimeMinutes, int tillTimeHours, int tillTimeMinutes,                           \
                                const MDL_Array<char*>* lsSecurityCodes)                                               \
    {                                                                                                                  \
        return EditRestrictSecurity(map, classCode, lsTradeAccounts, isPeriodExists, fromTimeHours, fromTimeMinutes,   \
                                    tillTimeHours, tillTimeMinutes, lsSecurityCodes, ESlotEdit::edit);                 \
    }
// The second argument has to be spelled exactly like an ESlotEdit enumerator, since the macro puts
// it after the scope operator.
HUB_RESTRICT_SECURITY_EDIT(AddSecurityListToRestrictSecurity, add)
HUB_RESTRICT_SECURITY_EDIT(SetSecurityListToRestrictSecurity, set)
#undef HUB_RESTRICT_SECURITY_EDIT

int32_t TStorageHub::GetClassSettingsListFromRestrictSecurity(const TRestrictSecurity* map, const char* classCode,
                                                              MDL_Array<MDL_RestrictSecurityByClass>** out)
{
    if (map == nullptr || IsEmptyText(classCode) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(classCode) > kRstCodeLength)
        return MDL_CLASS_CODE_TOO_LONG;
    const auto found = map->find(classCode);
    if (found == map->end())
        return MDL_NOT_FOUND;
    // A row borrows from the map instead of copying. A null tradeAccounts means the rule is for
    // every account, and a null interval means it holds all day.
    struct TRow
    {
        const std::set<std::string>* tradeAccounts;
        const TTimeInterval* interval;
    };
    // The rows are gathered first because the result array is constructed with its final size.
    // Lists without content are left out, so a class can give fewer rows than it has slots.
    std::vector<TRow> rows;
    const auto collect = [&rows](const TTrdAccListToSecListWithAll& part, const TTimeInterval* interval)
    {
        if (HasSomething(part.list))
            rows.push_back({nullptr, interval});
        for (const TTrdAccSecList& entry : part.byTradeAccounts)
            if (HasSomething(entry.list))
                rows.push_back({&entry.tradeAccounts, interval});
    };
    collect(found->second.wholeDay, nullptr);
    // interval is bound to the key inside the map, not to a copy, so its address stays good after
    // the loop as long as the map is not changed.
    for (const auto& [interval, part] : found->second.byTime)
        collect(part, &interval);
    MDL_Array<MDL_RestrictSecurityByClass>* list = m_memory.ConstructArrayRestrictSecurityByClass(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        MDL_RestrictSecurityByClass& row = list->items[i];
        // A rule without a window is filled in as 0:00 to 23:59. isPeriodExists is what tells it
        // apart from a real window with those same bounds.
        const TTimeInterval& interval = rows[i].interval == nullptr ? WholeDay() : *rows[i].interval;
        row.lsTradeAccounts = {0, nullptr};
        row.isPeriodExists = rows[i].interval != nullptr;
        row.fromTimeHours = interval.from.hour;
        row.fromTimeMinutes = interval.from.minute;
        row.tillTimeHours = interval.to.hour;
        row.tillTimeMinutes = interval.to.minute;
        if (rows[i].tradeAccounts == nullptr)
            continue;
        // Each text gets one character more than the longest code, for the terminating zero.
        const int32_t made = m_memory.ConstructArrayChar2d(&row.lsTradeAccounts.items, rows[i].tradeAccounts->size(),
                                                           kRstCodeLength + 1);
        if (made != MDL_OK)
        {
            *out = list;
            return made;
        }
        // The count is set after the texts exist, so a row whose allocation failed still says 0
        // accounts in the list handed out with the error.
        row.lsTradeAccounts.count = rows[i].tradeAccounts->size();
        StdContainerToMdlContainer(*rows[i].tradeAccounts, row.lsTradeAccounts.items,
                                   row.lsTradeAccounts.items + row.lsTradeAccounts.count, kRstCodeLength);
    }
    *out = list;
    return MDL_OK;
}

int32_t TStorageHub::GetClassListFromRestrictSecurity(const TRestrictSecurity* map, MDL_Array<char*>** out)
{
    if (map == nullptr || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::set<std::string> classes;
    // Codes are cut to the length limit, and the set merges any that become equal by that.
    for (const auto& [classCode, entry] : *map)
        classes.insert(classCode.substr(0, kRstCodeLength));
    return HandOutCodes(classes, out, MDL_OK);
}

int32_t TStorageHub::GetSecurityListFromRestrictSecurity(const TRestrictSecurity* map, const char* classCode,
                                                         const MDL_Array<char*>* lsTradeAccounts, bool isPeriodExists,
                                                         int fromTimeHours, int fromTimeMinutes, int tillTimeHours,
                                                         int tillTimeMinutes, MDL_Array<char*>** out)
{
    if (map == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::string classOne;
    std::set<std::string> tradeAccounts;
    TTimeInterval interval;
    const int32_t checked =
        ReadSlotArguments(classCode, lsTradeAccounts, isPeriodExists, fromTimeHours, fromTimeMinutes, tillTimeHours,
                          tillTimeMinutes, out, classOne, tradeAccounts, interval);
    if (checked != MDL_OK)
        return checked;
    // A slot that does not exist gives MDL_NOT_FOUND here, while the existing list for every
    // account goes on to HandOutMarkedList even when it is empty.
    const TRowListWithAll* slot = nullptr;
    const int32_t found =
        FindRestrictSecuritySlot(*map, classOne, tradeAccounts, isPeriodExists, interval, slot, nullptr);
    if (found != MDL_OK)
        return found;
    return HandOutMarkedList(m_memory, slot, out);
}

// Takes securities out of one slot, or empties it when the only code given is the keyword for all,
// then prunes what no longer holds a rule, from the account entry up to the class.
int32_t TStorageHub::RemoveSecurityListFromRestrictSecurity(TRestrictSecurity* map, const char* classCode,
                                                            const MDL_Array<char*>* lsTradeAccounts,
                                                            bool isPeriodExists, int fromTimeHours, int fromTimeMinutes,
                                                            int tillTimeHours, int tillTimeMinutes,
                                                            const MDL_Array<char*>* lsSecurityCodes)
{
    if (map == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::string classOne;
    std::set<std::string> tradeAccounts;
    TTimeInterval interval;
    int32_t checked =
        ReadSlotArguments(classCode, lsTradeAccounts, isPeriodExists, fromTimeHours, fromTimeMinutes, tillTimeHours,
                          tillTimeMinutes, lsSecurityCodes, classOne, tradeAccounts, interval);
    if (checked != MDL_OK)
        return checked;
    std::set<std::string> securities;
    checked = CodeSetFromItems(lsSecurityCodes, MDL_SECURITY_CODE_TOO_LONG, securities);
    if (checked != MDL_OK)
        return checked;
    TRowListWithAll* slot = nullptr;
    std::size_t entryAt = 0;
    const int32_t found =
        FindRestrictSecuritySlot(*map, classOne, tradeAccounts, isPeriodExists, interval, slot, &entryAt);
    if (found != MDL_OK)
        return found;
    // The containers around the slot are needed for the pruning below. at() cannot miss, because
    // the lookup has just found this class and window.
    TTimeTrdAccSec& entry = map->at(classOne);
    TTrdAccListToSecListWithAll& part = isPeriodExists ? entry.byTime.at(interval) : entry.wholeDay;
    // Same reading as in the parser: the keyword stands for the whole list only when it is the
    // single code given.
    const bool everything = securities.size() == 1 && *securities.begin() == keyword(TIniParser::ipcALL);
    if (everything && tradeAccounts.empty())
    {
        *slot = TRowListWithAll();
    }
    else if (!everything)
    {
        // One hit is enough for success. From {A,B}, removing {A,C} erases A and succeeds, while
        // removing {C} alone, or an empty set, gives MDL_NOT_FOUND. So does naming single
        // securities in a slot whose rows are empty because it is marked for all.
        std::size_t erased = 0;
        for (const std::string& security : securities)
            erased += slot->rows.erase(security);
        if (erased == 0)
            return MDL_NOT_FOUND;
    }
    // A list left empty has no line in the saved section, and a window or
    // class left without lines is not read back: they go now, so the
    // getters answer as they will after a save and reload.
    if (!tradeAccounts.empty() && (everything || !HasSomething(*slot)))
        part.byTradeAccounts.erase(part.byTradeAccounts.begin() + static_cast<std::ptrdiff_t>(entryAt));
    // An account entry whose list is empty does not keep its part alive; at least one list with
    // the flag or a row is needed.
    const auto unwritten = [](const TTrdAccListToSecListWithAll& rules)
    {
        return !HasSomething(rules.list) &&
               std::none_of(rules.byTradeAccounts.begin(), rules.byTradeAccounts.end(),
                            [](const TTrdAccSecList& pair) { return HasSomething(pair.list); });
    };
    // The window has to go before the class is judged, since the class check asks whether byTime
    // is empty. If a class has one window holding {A} and nothing else, removing A empties the
    // list, erases the window and then the class.
    if (isPeriodExists && unwritten(part))
        entry.byTime.erase(interval);
    if (unwritten(entry.wholeDay) && entry.byTime.empty())
        map->erase(classOne);
    return MDL_OK;
}

// ---- The global members: the main scope only ----

#define HUB_RST_RESTRICT_SECURITY_GLOBAL(member, core, Last)                                                           \
    int32_t TStorageHub::member(int scope, const char* classCode, const MDL_Array<char*>* lsTradeAccounts,             \
                                bool isPeriodExists, int fromTimeHours, int fromTimeMinutes, int tillTimeHours,        \
                                int tillTimeMinutes, Last last)                                                        \
    {                                                                                                                  \
        if (scope != MDL_SCOPE_MAIN)                                                                                   \
            return MDL_NOT_ALLOWED;                                                                                    \
        return core(&m_restrictSecurity, classCode, lsTradeAccounts, isPeriodExists, fromTimeHours, fromTimeMinutes,   \
                    tillTimeHours, tillTimeMinutes, last);                                                             \
    }
// The last macro argument is the type of the final parameter: a list to read for the three edits,
// a pointer to fill for the getter. The scope is tested before anything else, so a wrong scope
// gives MDL_NOT_ALLOWED even when other arguments are bad too.
HUB_RST_RESTRICT_SECURITY_GLOBAL(AddSecurityListToGlobalRestrictSecurity, AddSecurityListToRestrictSecurity,
                                 const MDL_Array<char*>*)
HUB_RST_RESTRICT_SECURITY_GLOBAL(SetSecurityListToGlobalRestrictSecurity, SetSecurityListToRestrictSecurity,
                                 const MDL_Array<char*>*)
HUB_RST_RESTRICT_SECURITY_GLOBAL(RemoveSecurityListFromGlobalRestrictSecurity, RemoveSecurityListFromRestrictSecurity,
                                 const MDL_Array<char*>*)
HUB_RST_RESTRICT_SECURITY_GLOBAL(GetSecurityListFromGlobalRestrictSecurity, GetSecurityListFromRestrictSecurity,
                                 MDL_Array<char*>**)
#undef HUB_RST_RESTRICT_SECURITY_GLOBAL

int32_t TStorageHub::GetClassListFromGlobalRestrictSecurity(int scope, MDL_Array<char*>** out)
{
    if (scope != MDL_SCOPE_MAIN)
        return MDL_NOT_ALLOWED;
    return GetClassListFromRestrictSecurity(&m_restrictSecurity, out);
}

int32_t TStorageHub::GetClassSettingsListFromGlobalRestrictSecurity(int scope, const char* classCode,
                                                                    MDL_Array<MDL_RestrictSecurityByClass>** out)
{
    if (scope != MDL_SCOPE_MAIN)
        return MDL_NOT_ALLOWED;
    return GetClassSettingsListFromRestrictSecurity(&m_restrictSecurity, classCode, out);
}

// ---- The engine's questions ----

int32_t TStorageHub::GetTimeFromRestrictSecurity(const char* classCode, const char* secCode, const char* tradeAccount,
                                                 std::vector<TTimeInterval>* out) const
{
    // Intervals are appended to out, which is not cleared here. It has to come in empty for the
    // final result to tell whether anything was found.
    if (IsEmptyText(classCode) || IsEmptyText(secCode) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const auto found = m_restrictSecurity.find(classCode);
    if (found == m_restrictSecurity.end())
        return MDL_NOT_FOUND;
    const std::string security(secCode);
    const TTimeTrdAccSec& entry = found->second;
    // A whole-day rule for every account covers any account and any window, so nothing further
    // could add to the answer.
    if (Holds(entry.wholeDay.list, security))
    {
        out->push_back(WholeDay());
        return MDL_OK;
    }
    // The account is optional. Null or empty text makes every account slot apply, so the question
    // becomes when the security is restricted for anyone.
    const bool given = !IsEmptyText(tradeAccount);
    const auto applies = [&](const TTrdAccSecList& slot)
    { return (!given || slot.tradeAccounts.count(tradeAccount) != 0) && Holds(slot.list, security); };
    // Without an account the search goes on after a hit, since a whole-day rule for some accounts
    // does not cover the others. Each matching slot adds its own entry, so the whole day can
    // appear more than once.
    for (const TTrdAccSecList& slot : entry.wholeDay.byTradeAccounts)
        if (applies(slot))
        {
            out->push_back(WholeDay());
            // For one trade account the whole day says everything.
            if (given)
                return MDL_OK;
        }
    // A window is added once for its own list and once more for each account slot that applies. If
    // both the list and one slot of 10:00-11:00 name the security, that interval is in the result
    // twice.
    for (const auto& [interval, part] : entry.byTime)
    {
        if (Holds(part.list, security))
            out->push_back(interval);
        for (const TTrdAccSecList& slot : part.byTradeAccounts)
            if (applies(slot))
                out->push_back(interval);
    }
    return out->empty() ? MDL_NOT_FOUND : MDL_OK;
}

bool TStorageHub::IsSecurityTimeTrdaccRestricted(const char* classCode, const char* secCode, const char* tradeAccount,
                                                 const std::tm* time) const
{
    // A question that cannot be read is answered "restricted".
    if (IsEmptyText(classCode) || IsEmptyText(secCode) || IsEmptyText(tradeAccount) || time == nullptr ||
        std::strlen(classCode) > kRstCodeLength || std::strlen(secCode) > kRstCodeLength ||
        std::strlen(tradeAccount) > kRstCodeLength)
        return true;
    // A class without an entry has no rules, so the answer is "not restricted", in contrast to the
    // unreadable question above.
    const auto found = m_restrictSecurity.find(classCode);
    if (found == m_restrictSecurity.end())
        return false;
    const std::string security(secCode);
    // Decides one part, whole day or window, by the same two steps: the list for every account
    // first, then each slot whose account set contains this account. Both the account and the
    // security must match within one slot.
    const auto partRestricts = [&](const TTrdAccListToSecListWithAll& part)
    {
        if (Holds(part.list, security))
            return true;
        for (const TTrdAccSecList& slot : part.byTradeAccounts)
            if (slot.tradeAccounts.count(tradeAccount) != 0 && Holds(slot.list, security))
                return true;
        return false;
    };
    // Whole-day rules do not depend on the time, so they are settled before the clock value is
    // converted.
    if (partRestricts(found->second.wholeDay))
        return true;
    TTime now;
    ConvertTmToTime(*time, now);
    // Windows are judged independently and one match is enough, so overlapping windows do not
    // cancel each other. A window that contains the time but does not name the security for this
    // account leaves the search going.
    for (const auto& [interval, part] : found->second.byTime)
        if (IsTimeInsideTimeInterval(now, interval) && partRestricts(part))
            return true;
    return false;
}

// Adds a check of the hour and minute, which the overload it calls does not make itself; a time
// outside the valid range is answered "restricted".
bool TStorageHub::IsSecurityTimeTrdaccRestrictedForUnitTests(const char* classCode, const char* secCode,
                                                             const char* tradeAccount, const std::tm* time) const
{
    if (time == nullptr || !IsTimeCorrect(time->tm_hour, time->tm_min))
        return true;
    return IsSecurityTimeTrdaccRestricted(classCode, secCode, tradeAccount, time);
}

bool TStorageHub::IsSecurityTimeTrdaccRestricted(const char* classCode, const char* secCode,
                                                 const char* tradeAccount) const
{
    // The windows are compared with the local time of the process, so its time zone setting
    // decides when they apply. localtime_r writes into the caller's own tm instead of a shared
    // buffer, and a failed conversion counts as restricted.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return true;
    return IsSecurityTimeTrdaccRestricted(classCode, secCode, tradeAccount, &local);
}

// Looks at neither account slots nor windows, so a security restricted just in those gets the same
// answer as an unrestricted one.
bool TStorageHub::IsSecurityTimeRestrict(const char* classCode, const char* secCode) const
{
    // The whole-day list for every trade account, as edited: it is what a
    // line keyed by the bare class code holds.
    if (classCode == nullptr || secCode == nullptr)
        return true;
    const auto found = m_restrictSecurity.find(classCode);
    if (found == m_restrictSecurity.end() || !HasSomething(found->second.wholeDay.list))
        return true;
    // The result is false exactly when the list holds the security, by name or through the mark
    // for all. With {A} stored, A gives false and B gives true.
    return !Holds(found->second.wholeDay.list, secCode);
}
} // namespace DL
