// The minimum order quantity and value of the storage hub. The hub keeps
// no structure of its own for them: every entry is one line of a section of
// the reader, read again on each call and written back with the section.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "HubOrderLimits.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace DL
{
namespace
{
// The longest code in characters, without the terminating zero. FillCodes adds one for it.
constexpr std::size_t kCodeLength = 12;

// The length of a fixed text field (it may lack its terminating zero).
std::string FieldText(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

// A currency the value text would not read back: its reader cuts at commas
// and drops every space.
bool IsUnreadableCurrency(const std::string& currency)
{
    for (const unsigned char c : currency)
        if (c < 0x20 || c == 0x7F || c == ';' || c == ',' || c == ' ')
            return true;
    return false;
}

// The two code lists held in one key. An empty set of securities means that the entry covers its
// classes as a whole.
struct TKeySets
{
    std::set<std::string> classes;
    std::set<std::string> securities;
};

// Takes a key without its prefix and cuts it at the first ipc_INSTR_ marker. "A,B", the marker and
// "X" give the classes {A, B} and the security {X}. Without a marker the whole rest is classes.
TKeySets KeySetsOf(const std::string& rest)
{
    const std::size_t at = rest.find(ParamKey(TIniParser::ipc_INSTR_));
    if (at == std::string::npos)
        return {KeyPartCodes(rest), {}};
    return {KeyPartCodes(rest.substr(0, at)), KeyPartCodes(rest.substr(at + ParamKey(TIniParser::ipc_INSTR_).size()))};
}

// The reverse of KeySetsOf. The sets are sorted and free of duplicates, so an entry given as B, A,
// B gets the same key as one given as A, B.
std::string KeyOf(const std::string& prefix, const TKeySets& sets)
{
    std::string key = prefix + ListToString(sets.classes, ",");
    // The marker is written only when securities follow, so that a key without it reads back as an
    // entry for whole classes.
    if (!sets.securities.empty())
        key += ParamKey(TIniParser::ipc_INSTR_) + ListToString(sets.securities, ",");
    return key;
}

// Entries indexed by class, so that an overlap is found without comparing
// every pair: for each class whether an entry covers the whole class, and
// the securities entries of the class name.
class TOverlapIndex
{
public:
    // True when sets overlap an entry added before.
    bool Overlaps(const TKeySets& sets) const
    {
        // Two entries overlap when they share a class and, within it, a security, or when either
        // covers that class whole. With {A, B} for {X} added, {B} for {X, Y} overlaps and {B} for
        // {Y} does not. {B} without securities overlaps, since it would cover X as well.
        for (const std::string& code : sets.classes)
        {
            const auto found = m_byClass.find(code);
            // A class that was not added before cannot clash, but the remaining classes of the
            // entry still have to be looked at.
            if (found == m_byClass.end())
                continue;
            const TClassEntries& entries = found->second;
            // Either side may be the one that covers the whole class, so both directions are
            // tested before single securities are compared.
            if (entries.wholeClass || (sets.securities.empty() && !entries.securities.empty()))
                return true;
            for (const std::string& security : sets.securities)
                if (entries.securities.count(security) != 0)
                    return true;
        }
        return false;
    }
    // Merges the entry into the records of its classes. Which entry a security came from is not
    // kept, so the index can tell that there is an overlap but not with what.
    void Add(const TKeySets& sets)
    {
        for (const std::string& code : sets.classes)
        {
            TClassEntries& entries = m_byClass[code];
            if (sets.securities.empty())
                entries.wholeClass = true;
            // For an entry of whole classes this inserts nothing, and the flag set above carries
            // the information.
            entries.securities.insert(sets.securities.begin(), sets.securities.end());
        }
    }

private:
    // What has been added for one class. Both members can be set at once, and the flag then
    // decides alone.
    struct TClassEntries
    {
        bool wholeClass = false;
        std::set<std::string> securities;
    };
    std::map<std::string, TClassEntries> m_byClass;
};

// ---- The two twins' value forms ----
std::string ValueTextOf(const MDL_MinOrderQty& entry)
{
    return MinOrderQuantityText(entry.qty);
}
// The overloads of ValueTextOf, CheckValue and ReadValueInto let the section templates below work
// with four entry types. A further entry type needs all three, and a MakeList.
std::string ValueTextOf(const MDL_ClassMinOrderQty& entry)
{
    return MinOrderQuantityText(entry.qty);
}
std::string ValueTextOf(const MDL_MinOrderValue& entry)
{
    return MinOrderValueText(entry.value, FieldText(entry.currency, sizeof entry.currency));
}
std::string ValueTextOf(const MDL_ClassMinOrderValue& entry)
{
    return MinOrderValueText(entry.value, FieldText(entry.currency, sizeof entry.currency));
}

// 0, or 3 for a value that would not read back as given.
int32_t CheckValue(const MDL_MinOrderQty&)
{
    // Every quantity can be stored. A negative one is written as empty text and read back as -1,
    // so it means that there is no minimum.
    return MDL_OK;
}
int32_t CheckValue(const MDL_ClassMinOrderQty&)
{
    return MDL_OK;
}
template <class Entry>
int32_t CheckMoneyValue(const Entry& entry)
{
    const std::string currency = FieldText(entry.currency, sizeof entry.currency);
    // NaN and infinity are refused, but a negative amount passes: it is written as an empty amount
    // and reads back as -1. The currency may be empty.
    if (!std::isfinite(entry.value) || currency.size() > kCodeLength || IsUnreadableCurrency(currency))
        return MDL_INVALID_ARGUMENT;
    return MDL_OK;
}
int32_t CheckValue(const MDL_MinOrderValue& entry)
{
    return CheckMoneyValue(entry);
}
int32_t CheckValue(const MDL_ClassMinOrderValue& entry)
{
    return CheckMoneyValue(entry);
}

void ReadValueInto(const std::string& text, MDL_MinOrderQty& entry)
{
    entry.qty = ReadMinOrderQuantity(text);
}
void ReadValueInto(const std::string& text, MDL_ClassMinOrderQty& entry)
{
    entry.qty = ReadMinOrderQuantity(text);
}
// Needs only the fields value and currency, so the list form and the one-class form of a money
// entry share it.
template <class Entry>
void ReadMoneyInto(const std::string& text, Entry& entry)
{
    std::string currency;
    ReadMinOrderValue(text, entry.value, currency);
    strncpy_0(entry.currency, currency, sizeof entry.currency);
}
void ReadValueInto(const std::string& text, MDL_MinOrderValue& entry)
{
    ReadMoneyInto(text, entry);
}
void ReadValueInto(const std::string& text, MDL_ClassMinOrderValue& entry)
{
    ReadMoneyInto(text, entry);
}

// The last parameter is a null pointer that is not read. Its type alone picks the overload, since
// the templates cannot choose by return type.
MDL_Array<MDL_MinOrderQty>* MakeList(TMemory& memory, uint64_t count, const MDL_MinOrderQty*)
{
    return memory.ConstructArrayMinOrderQty(count);
}
MDL_Array<MDL_MinOrderValue>* MakeList(TMemory& memory, uint64_t count, const MDL_MinOrderValue*)
{
    return memory.ConstructArrayMinOrderValue(count);
}
MDL_Array<MDL_ClassMinOrderQty>* MakeList(TMemory& memory, uint64_t count, const MDL_ClassMinOrderQty*)
{
    return memory.ConstructArrayClassMinOrderQty(count);
}
MDL_Array<MDL_ClassMinOrderValue>* MakeList(TMemory& memory, uint64_t count, const MDL_ClassMinOrderValue*)
{
    return memory.ConstructArrayClassMinOrderValue(count);
}

void FillCodes(TMemory& memory, const std::set<std::string>& codes, MDL_Array<char*>& list)
{
    // Each buffer has 13 bytes: 12 for the longest code that these edits accept and one for the
    // terminating zero.
    FillCodeBuffers(memory, codes, list, kCodeLength + 1);
}

// A list handed in: 3 for a null list, or entries without their items.
template <class T>
bool IsMalformed(const MDL_Array<T>* list)
{
    return list == nullptr || (list->count != 0 && list->items == nullptr);
}

// The checks of an entry of class lists: 0 with its sets, or the code.
template <class Entry>
int32_t EntrySets(const Entry& entry, TKeySets& sets)
{
    // At least one class is required, while the securities may be left out. A count without items
    // is refused for both lists.
    if (entry.lsClasses.count == 0 || entry.lsClasses.items == nullptr ||
        (entry.lsInstruments.count != 0 && entry.lsInstruments.items == nullptr))
        return MDL_INVALID_ARGUMENT;
    MDLErrors error = MDL_INVALID_ARGUMENT;
    // The classes are checked first and the test stops at the first failure, so error holds the
    // reason of the list that failed.
    if (!CheckMdlArrayStringsAndFillOutSet(&entry.lsClasses, &sets.classes, MDL_CLASS_CODE_TOO_LONG, &error) ||
        !CheckMdlArrayStringsAndFillOutSet(&entry.lsInstruments, &sets.securities, MDL_SECURITY_CODE_TOO_LONG, &error))
        return error;
    // The codes are about to be joined into one key. One that contains a comma or a marker would
    // be cut differently when the key is read again, and the entry would come back with other
    // codes.
    for (const auto* codes : {&sets.classes, &sets.securities})
        for (const std::string& code : *codes)
            if (IsUnreadablePartCode(code))
                return MDL_INVALID_ARGUMENT;
    return CheckValue(entry);
}

// The class code of a one-class entry: 0, or its refusal.
int32_t CheckClassCode(const std::string& code)
{
    if (code.empty())
        return MDL_INVALID_ARGUMENT;
    if (code.size() > kCodeLength)
        return MDL_CLASS_CODE_TOO_LONG;
    // Commas are allowed here, unlike in IsUnreadableKeyCode: a one-class key holds a single code
    // after its prefix and is not split into a list when read.
    for (const unsigned char c : code)
        if (c < 0x20 || c == 0x7F || c == ';' || c == '[' || c == ']' || c == '=')
            return MDL_INVALID_ARGUMENT;
    return MDL_OK;
}
} // namespace

// Tells whether a code would be lost or changed as part of a key. Besides control characters these
// are the signs of the ini syntax, the comma that separates codes, and spaces at either end. A
// space in the middle is accepted.
bool IsUnreadableKeyCode(const std::string& code)
{
    // The test for empty must come first, because front and back are undefined on an empty string.
    if (code.empty() || code.front() == ' ' || code.back() == ' ')
        return true;
    // The bytes are taken as unsigned, so that letters above 0x7F do not turn negative and fall
    // under the test for control characters.
    for (const unsigned char c : code)
        if (c < 0x20 || c == 0x7F || c == ';' || c == '[' || c == ']' || c == '=' || c == ',')
            return true;
    return false;
}

// Adds the two markers to the refused texts. They are searched for anywhere in a key, so even a
// code that merely contains one would change how the whole key is read.
bool IsUnreadablePartCode(const std::string& code)
{
    return IsUnreadableKeyCode(code) || code.find(ParamKey(TIniParser::ipcALL)) != std::string::npos ||
           code.find(ParamKey(TIniParser::ipc_INSTR_)) != std::string::npos;
}

std::set<std::string> KeyPartCodes(const std::string& part)
{
    // The marker overrides everything else in the part: with it anywhere in the text the result is
    // empty, even if codes stand beside it.
    if (part.find(ParamKey(TIniParser::ipcALL)) != std::string::npos)
        return {};
    return TrimmedItemsOf(part, ',');
}

// Adds the codes of a list to out, with duplicates collapsed. A null or empty list succeeds and
// adds nothing, even when out is null. The error is set to MDL_INVALID_ARGUMENT at the start and
// stays so on success, so callers may read it only after false.
bool CheckMdlArrayStringsAndFillOutSet(const MDL_Array<char*>* list, std::set<std::string>* out, MDLErrors lengthError,
                                       MDLErrors* error)
{
    MDLErrors ignored = MDL_INVALID_ARGUMENT;
    // The reference goes to a local when the caller wants no reason, so the code below can write
    // the result without testing for null.
    MDLErrors& result = error == nullptr ? ignored : *error;
    result = MDL_INVALID_ARGUMENT;
    // Only the two length errors are accepted as lengthError. Any other value refuses the call
    // before the list is looked at.
    if (lengthError != MDL_CLASS_CODE_TOO_LONG && lengthError != MDL_SECURITY_CODE_TOO_LONG)
        return false;
    if (list == nullptr || list->count == 0)
        return true;
    if (list->items == nullptr || out == nullptr)
        return false;
    // The codes are gathered aside and added to out only when the whole list is good, so a failure
    // leaves out as it was.
    std::set<std::string> codes;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        const char* item = list->items[i];
        if (item == nullptr || *item == '\0')
            return false;
        const std::string code(item);
        // A code of 12 characters passes and one of 13 gives lengthError. All other refusals keep
        // MDL_INVALID_ARGUMENT.
        if (code.size() > kCodeLength)
        {
            result = lengthError;
            return false;
        }
        codes.insert(code);
    }
    out->insert(codes.begin(), codes.end());
    return true;
}

int32_t CheckKeyCode(const char* code, int32_t tooLong)
{
    // The lambda turns the answer round, because IsUnreadableKeyCode is true for bad codes and the
    // test passed here is true for good ones.
    return CheckStorableCode(code, tooLong, [](const char* text) { return !IsUnreadableKeyCode(text); });
}

// Zero and no minimum stay distinct: 0 becomes "0", while -1 or any other negative quantity
// becomes empty text.
std::string MinOrderQuantityText(int64_t quantity)
{
    return quantity < 0 ? std::string() : std::to_string(quantity);
}

int64_t ReadMinOrderQuantity(const std::string& text)
{
    // Only plain digits count as a quantity. Text with a sign, a space or a decimal point reads as
    // -1, the same as empty text.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    int64_t quantity = -1;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), quantity);
    // Digits alone can still be too large: "9223372036854775808" is one above the int64_t range,
    // from_chars reports it, and the result is -1.
    return failure == std::errc() && end == text.data() + text.size() ? quantity : -1;
}

std::string MinOrderValueText(double value, const std::string& currency)
{
    std::string text;
    if (value >= 0)
    {
        char buffer[64];
        // Writes up to 13 significant digits without trailing zeros. Large amounts take the
        // exponent form, such as "1E+15", which the %lf of ReadMinOrderValue understands.
        std::snprintf(buffer, sizeof buffer, "%.*G", 13, value);
        text = buffer;
    }
    return text + "," + currency;
}

void ReadMinOrderValue(const std::string& text, double& value, std::string& currency)
{
    const std::vector<std::string> items = SpacelessFieldsOf(text);
    // Both results are set before the early return, so the caller does not keep old contents.
    // ",USD" gives -1 and USD, while "100" gives 100 and an empty currency.
    value = -1;
    currency = items.size() >= 2 ? items[1] : std::string();
    if (items[0].empty())
        return;
    double amount = -1;
    // Text that is not a number, or is a negative one, leaves the value at -1, so an amount that
    // cannot be used reads as none.
    if (std::sscanf(items[0].c_str(), "%lf", &amount) == 1 && amount >= 0)
        value = amount;
}

// The name of the template stands between a prefix and a suffix. The suffix is what tells this
// section from a client template of the same name.
std::string TStorageHub::RestrictionTemplateSectionName(const char* name)
{
    return name == nullptr ? std::string()
                           : TIniParser::GetPartIniSectCode(TIniParser::pisccl) + name +
                                 TIniParser::GetPartIniSectCode(TIniParser::pisc_Restriction_Template);
}

std::string TStorageHub::ClientTemplateSectionName(const char* name)
{
    return name == nullptr ? std::string()
                           : TIniParser::GetPartIniSectCode(TIniParser::pisccl) + name +
                                 TIniParser::GetPartIniSectCode(TIniParser::pisc_Client_Template);
}

// Clients share the prefix of the templates but have no suffix, so the code ends the section name.
std::string TStorageHub::ClientSectionName(const char* code)
{
    return code == nullptr ? std::string() : TIniParser::GetPartIniSectCode(TIniParser::pisccl) + code;
}

// Must run after the section has been changed, because the new cache is made from the parser as it
// stands at this moment.
void TStorageHub::RebuildRestrictionsCache()
{
    // The new cache is complete before the old one is moved away. If building it throws, the
    // current cache stays in place.
    auto rebuilt = std::make_unique<TCacheOfRestrictions>(m_parser.get());
    // A client context resolved earlier keeps its record of the replaced
    // cache (it reflects the settings as they were when it was resolved),
    // so that cache lives on until the hub ends.
    m_replacedRestrictionsCaches.push_back(std::move(m_restrictionsCache));
    m_restrictionsCache = std::move(rebuilt);
}

// Lists the entries whose key holds all the codes of both filters. Empty filters match everything.
// A section that does not exist gives an empty list and MDL_OK, not an error.
template <class Entry>
int32_t TStorageHub::GetMinOrderFromSection(MDL_SettingsScope scope, const MDL_Array<char*>* classFilter,
                                            const MDL_Array<char*>* securityFilter, MDL_Array<Entry>** out,
                                            const std::string& keyPrefix, const std::string& sectionName) const
{
    if (out == nullptr || IsMalformed(classFilter) || IsMalformed(securityFilter))
        return MDL_INVALID_ARGUMENT;
    std::set<std::string> classes;
    std::set<std::string> securities;
    MDLErrors error = MDL_INVALID_ARGUMENT;
    if (!CheckMdlArrayStringsAndFillOutSet(classFilter, &classes, MDL_CLASS_CODE_TOO_LONG, &error) ||
        !CheckMdlArrayStringsAndFillOutSet(securityFilter, &securities, MDL_SECURITY_CODE_TOO_LONG, &error))
        return error;
    // The scope is tested after the arguments, so a malformed call gets its own error under either
    // scope. The other section members keep the same order.
    if (scope == MDL_SCOPE_SOFT)
        return MDL_NOT_ALLOWED;
    // The pointers lead into the section and hold only while it is not edited. Nothing between
    // here and the copying below changes it.
    std::vector<std::pair<TKeySets, DL::TIniFound>> matches;
    if (const TSection* section = FindSection(sectionName.c_str()))
    {
        for (const auto& [key, value] : *section)
        {
            if (!BelongsTo(key, keyPrefix))
                continue;
            TKeySets sets = KeySetsOf(key.substr(keyPrefix.size()));
            // std::includes needs sorted ranges, which the sets provide. The filter {A} finds an
            // entry for {A, B}, but {A, C} does not, as every wanted class must be in the same
            // entry.
            const bool classesMatch =
                std::includes(sets.classes.begin(), sets.classes.end(), classes.begin(), classes.end());
            // An entry for whole classes is not found by a security filter, although it covers
            // that security: only codes written in the key count.
            const bool securitiesMatch =
                securities.empty() ||
                (!sets.securities.empty() &&
                 std::includes(sets.securities.begin(), sets.securities.end(), securities.begin(), securities.end()));
            if (classesMatch && securitiesMatch)
                matches.emplace_back(std::move(sets), &value);
        }
    }
    // The matches are collected first because the array is made with a fixed count.
    MDL_Array<Entry>* list = MakeList(m_memory, matches.size(), static_cast<const Entry*>(nullptr));
    for (std::size_t i = 0; i < matches.size(); ++i)
    {
        Entry& item = list->items[i];
        FillCodes(m_memory, matches[i].first.classes, item.lsClasses);
        FillCodes(m_memory, matches[i].first.securities, item.lsInstruments);
        ReadValueInto(*matches[i].second, item);
    }
    *out = list;
    return MDL_OK;
}

// Adds one entry if it overlaps none of the setting's stored entries. Only the global section is
// created on demand; the section of a template must already exist.
template <class Entry>
int32_t TStorageHub::AddMinOrderToSection(MDL_SettingsScope scope, const Entry* entry, const std::string& keyPrefix,
                                          const std::string& sectionName, bool isGlobal)
{
    if (entry == nullptr)
        return MDL_INVALID_ARGUMENT;
    TKeySets sets;
    if (const int32_t refused = EntrySets(*entry, sets); refused != MDL_OK)
        return refused;
    if (scope == MDL_SCOPE_SOFT)
        return MDL_NOT_ALLOWED;
    const std::string key = KeyOf(keyPrefix, sets);
    auto section = m_parser->FindIniSection(sectionName);
    if (m_parser->IsSectionExist(section))
    {
        // The index is built anew from the lines on each call, so there is no second copy of the
        // setting to keep in step with the section.
        TOverlapIndex stored;
        for (const auto& [storedKey, value] : section->second)
            if (BelongsTo(storedKey, keyPrefix))
                stored.Add(KeySetsOf(storedKey.substr(keyPrefix.size())));
        // A line of the same key in another case cannot stand beside the
        // new one: the section's keys are compared without regard to case.
        if (stored.Overlaps(sets) || section->second.count(key) != 0)
            return MDL_ALREADY_EXISTS;
    }
    else if (isGlobal)
    {
        // Reached only after the entry has passed its checks, so a refused add does not create the
        // global section.
        section = m_parser->FindOrCreateIniSection(sectionName);
    }
    else
    {
        return MDL_TEMPLATE_MISSING;
    }
    section->second.emplace(key, ValueTextOf(*entry));
    // The line has to be in the section by now, or the rebuilt cache would miss it.
    RebuildRestrictionsCache();
    return MDL_OK;
}

// Replaces all entries of the setting with the list. The list is checked and turned into lines
// before the parser is touched, so a bad entry leaves the old lines in place. An empty list leaves
// the setting without entries.
template <class Entry>
int32_t TStorageHub::SetMinOrderToSection(MDL_SettingsScope scope, const MDL_Array<Entry>* list,
                                          const std::string& keyPrefix, const std::string& sectionName, bool isGlobal)
{
    if (IsMalformed(list))
        return MDL_INVALID_ARGUMENT;
    std::vector<std::pair<std::string, std::string>> lines;
    TOverlapIndex entries;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        TKeySets sets;
        if (const int32_t refused = EntrySets(list->items[i], sets); refused != MDL_OK)
            return refused;
        // The overlap is tested before the entry joins the index, since afterwards it would clash
        // with itself. Here the entries are compared with each other and not with the stored ones,
        // which are about to be replaced.
        if (entries.Overlaps(sets))
            return MDL_ALREADY_EXISTS;
        entries.Add(sets);
        lines.emplace_back(KeyOf(keyPrefix, sets), ValueTextOf(list->items[i]));
    }
    if (scope == MDL_SCOPE_SOFT)
        return MDL_NOT_ALLOWED;
    // A missing section is accepted only for the global setting. A template has to exist before it
    // can be filled.
    if (!m_parser->IsSectionExist(m_parser->FindIniSection(sectionName)) && !isGlobal)
        return MDL_TEMPLATE_MISSING;
    // Every new line must find its key free once the setting's own lines
    // are gone: keys of other settings, or new keys equal but for case,
    // would make a line vanish.
    const int32_t done = ReplaceFamilyLines(*m_parser, sectionName, keyPrefix, !isGlobal, lines);
    // A refused replacement skips the rebuild, so the cache in use stays current.
    if (done == MDL_OK)
        RebuildRestrictionsCache();
    return done;
}

// Removes the one entry whose classes and securities equal the given ones. Unlike the filters of
// GetMinOrderFromSection, part of the codes is not enough: {A} does not remove an entry for {A,
// B}.
int32_t TStorageHub::RemoveMinOrderFromSection(MDL_SettingsScope scope, const MDL_Array<char*>* classCodes,
                                               const MDL_Array<char*>* securityCodes, const std::string& keyPrefix,
                                               const std::string& sectionName)
{
    if (IsMalformed(classCodes) || IsMalformed(securityCodes))
        return MDL_INVALID_ARGUMENT;
    // Empty lists are valid here. Without classes the call picks a line whose class part reads as
    // empty, as one with the ipcALL marker does.
    TKeySets wanted;
    MDLErrors error = MDL_INVALID_ARGUMENT;
    if (!CheckMdlArrayStringsAndFillOutSet(classCodes, &wanted.classes, MDL_CLASS_CODE_TOO_LONG, &error) ||
        !CheckMdlArrayStringsAndFillOutSet(securityCodes, &wanted.securities, MDL_SECURITY_CODE_TOO_LONG, &error))
        return error;
    TIniParser::TSectionIt section;
    // A missing section is answered with MDL_NOT_FOUND, the same as a missing line.
    if (const int32_t refused = OpenEditedSection(*m_parser, scope, sectionName, MDL_NOT_FOUND, section);
        refused != MDL_OK)
        return refused;
    for (auto line = section->second.begin(); line != section->second.end(); ++line)
    {
        if (!BelongsTo(line->first, keyPrefix))
            continue;
        const TKeySets sets = KeySetsOf(line->first.substr(keyPrefix.size()));
        // Sets are compared instead of key texts, so a line written as "B,A" is found when A and B
        // are asked for.
        if (sets.classes == wanted.classes && sets.securities == wanted.securities)
        {
            // Erasing makes the iterator invalid, so the method must return before the loop can
            // advance it.
            section->second.erase(line);
            RebuildRestrictionsCache();
            return MDL_OK;
        }
    }
    return MDL_NOT_FOUND;
}

// Adds the line of a single class to an existing section. With one class to a key no overlap index
// is needed: a clash can only be a line with the same key.
template <class Entry>
int32_t TStorageHub::AddClassMinOrderToSection(MDL_SettingsScope scope, const Entry* entry,
                                               const std::string& keyPrefix, const std::string& sectionName)
{
    if (entry == nullptr)
        return MDL_INVALID_ARGUMENT;
    const std::string classCode = FieldText(entry->classCode, sizeof entry->classCode);
    if (const int32_t refused = CheckClassCode(classCode); refused != MDL_OK)
        return refused;
    // The value is checked before the section is opened, so its error comes ahead of those about
    // scope or a missing template.
    if (const int32_t refused = CheckValue(*entry); refused != MDL_OK)
        return refused;
    TIniParser::TSectionIt section;
    if (const int32_t refused = OpenEditedSection(*m_parser, scope, sectionName, MDL_TEMPLATE_MISSING, section);
        refused != MDL_OK)
        return refused;
    // The family's key of the class, or a line of that key in another case
    // (which would keep the new line out of the section).
    const std::string key = keyPrefix + classCode;
    if (section->second.count(key) != 0)
        return MDL_ALREADY_EXISTS;
    section->second.emplace(key, ValueTextOf(*entry));
    return MDL_OK;
}

// Lists the entry of one class, or of all classes when classCode is null or empty. No match and a
// missing section both give an empty list with MDL_OK.
template <class Entry>
int32_t TStorageHub::GetClassMinOrderFromSection(MDL_SettingsScope scope, const char* classCode, MDL_Array<Entry>** out,
                                                 const std::string& keyPrefix, const std::string& sectionName)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // Null is a valid request for all classes, so it is ruled out before the length is measured.
    if (classCode != nullptr && IsClassCodeLengthGreaterMaxLength(classCode))
        return MDL_CLASS_CODE_TOO_LONG;
    if (scope == MDL_SCOPE_SOFT)
        return MDL_NOT_ALLOWED;
    const std::string wanted = classCode == nullptr ? std::string() : classCode;
    // The code is copied because it is cut from the key, while the value is only pointed to and
    // must be read before the section changes.
    std::vector<std::pair<std::string, DL::TIniFound>> matches;
    if (const TSection* section = FindSection(sectionName.c_str()))
    {
        for (const auto& [key, value] : *section)
        {
            if (!BelongsTo(key, keyPrefix))
                continue;
            const std::string code = key.substr(keyPrefix.size());
            // The rest of the key has to equal the code exactly, including its case, so asking for
            // "AB" does not return "ABC".
            if (wanted.empty() || code == wanted)
                matches.emplace_back(code, &value);
        }
    }
    MDL_Array<Entry>* list = MakeList(m_memory, matches.size(), static_cast<const Entry*>(nullptr));
    for (std::size_t i = 0; i < matches.size(); ++i)
    {
        strncpy_0(list->items[i].classCode, matches[i].first, sizeof list->items[i].classCode);
        ReadValueInto(*matches[i].second, list->items[i]);
    }
    *out = list;
    return MDL_OK;
}

// Erases the line of one class. Unlike in the matching Get, an empty code is refused here, so it
// cannot be taken to mean every class.
int32_t TStorageHub::RemoveClassMinOrderFromSection(MDL_SettingsScope scope, const char* classCode,
                                                    const std::string& keyPrefix, const std::string& sectionName)
{
    if (classCode == nullptr || *classCode == '\0')
        return MDL_INVALID_ARGUMENT;
    if (IsClassCodeLengthGreaterMaxLength(classCode))
        return MDL_CLASS_CODE_TOO_LONG;
    if (scope == MDL_SCOPE_SOFT)
        return MDL_NOT_ALLOWED;
    const auto section = m_parser->FindIniSection(sectionName);
    if (!m_parser->IsSectionExist(section) || section->second.empty())
        return MDL_NOT_FOUND;
    for (auto line = section->second.begin(); line != section->second.end(); ++line)
    {
        // BelongsTo must come first: compare throws when its start lies beyond the end of the key,
        // as it would for a key shorter than the prefix.
        if (BelongsTo(line->first, keyPrefix) &&
            line->first.compare(keyPrefix.size(), std::string::npos, classCode) == 0)
        {
            section->second.erase(line);
            return MDL_OK;
        }
    }
    return MDL_NOT_FOUND;
}

// Replaces all one-class lines of the setting. As in SetMinOrderToSection, the whole list is
// checked before anything is written.
template <class Entry>
int32_t TStorageHub::SetClassMinOrderToSection(MDL_SettingsScope scope, const MDL_Array<Entry>* list,
                                               const std::string& keyPrefix, const std::string& sectionName)
{
    if (IsMalformed(list))
        return MDL_INVALID_ARGUMENT;
    std::vector<std::pair<std::string, std::string>> lines;
    std::set<std::string> classes;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        const Entry& entry = list->items[i];
        const std::string classCode = FieldText(entry.classCode, sizeof entry.classCode);
        if (const int32_t refused = CheckClassCode(classCode); refused != MDL_OK)
            return refused;
        if (const int32_t refused = CheckValue(entry); refused != MDL_OK)
            return refused;
        // A class given twice refuses the list, even with equal values. The later entry does not
        // quietly win.
        if (!classes.insert(classCode).second)
            return MDL_ALREADY_EXISTS;
        lines.emplace_back(keyPrefix + classCode, ValueTextOf(entry));
    }
    if (scope == MDL_SCOPE_SOFT)
        return MDL_NOT_ALLOWED;
    // The caller's section must exist already, because this call does not create one.
    if (!m_parser->IsSectionExist(m_parser->FindIniSection(sectionName)))
        return MDL_TEMPLATE_MISSING;
    return ReplaceFamilyLines(*m_parser, sectionName, keyPrefix, true, lines);
}

// ---- The public calls of both twins ----
namespace
{
// 15 (a template) or 20 (a client) when the target's section is missing.
int32_t Missing(bool isTemplate)
{
    return isTemplate ? MDL_TEMPLATE_MISSING : MDL_CLIENT_SECTION_MISSING;
}

// The answer of an edit, after a client's section it emptied has gone.
int32_t DroppingEmptied(TIniParser& parser, bool isTemplate, const std::string& sectionName, int32_t done)
{
    // The edit has already run, as its answer is passed in. The section is therefore looked up by
    // name only now, and a refused edit drops nothing.
    if (done == MDL_OK)
        DropEmptiedClientSection(parser, parser.FindIniSection(sectionName), isTemplate);
    return done;
}
} // namespace

// Every call on a named owner opens the same way: no code is refused, and
// an owner without its section gets that call's own missing answer.
#define HUB_OWNER_SECTION_OR_RETURN(code, sectionOf, missing)                                                          \
    if (code == nullptr)                                                                                               \
        return MDL_INVALID_ARGUMENT;                                                                                   \
    const std::string sectionName = sectionOf(code);                                                                   \
    if (FindSection(sectionName.c_str()) == nullptr)                                                                   \
    {                                                                                                                  \
        return missing;                                                                                                \
    }

// Defines all calls for one Kind. The global ones pass an empty key prefix, so their keys start
// directly with the class codes; the others share a section with further settings and need the
// prefix. The owner check runs first, so a missing template is reported ahead of a bad entry or
// scope. keyPrefix must be the name of a TIniParser member, as it is pasted in after TIniParser::.
// HUB_CLASS_MIN_ORDER may be defined below, because it is expanded only where HubMinOrders.def is
// included.
#define HUB_MIN_ORDER(Kind, Entry, ClassEntry, section, keyPrefix)                                                     \
    int32_t TStorageHub::GetMinOrder##Kind##FromGlobal(MDL_SettingsScope scope, const MDL_Array<char*>* classes,       \
                                                       const MDL_Array<char*>* securities, MDL_Array<Entry>** out)     \
    {                                                                                                                  \
        return GetMinOrderFromSection(scope, classes, securities, out, std::string(),                                  \
                                      TIniParser::GetIniSectCode(section));                                            \
    }                                                                                                                  \
    int32_t TStorageHub::GetMinOrder##Kind##FromRestrictionTemplate(                                                   \
        MDL_SettingsScope scope, const char* name, const MDL_Array<char*>* classes,                                    \
        const MDL_Array<char*>* securities, MDL_Array<Entry>** out)                                                    \
    {                                                                                                                  \
        HUB_OWNER_SECTION_OR_RETURN(name, RestrictionTemplateSectionName, MDL_TEMPLATE_MISSING)                        \
        return GetMinOrderFromSection(scope, classes, securities, out, ParamKey(TIniParser::keyPrefix), sectionName);  \
    }                                                                                                                  \
    int32_t TStorageHub::AddMinOrder##Kind##ToGlobal(MDL_SettingsScope scope, Entry* entry)                            \
    {                                                                                                                  \
        return AddMinOrderToSection(scope, entry, std::string(), TIniParser::GetIniSectCode(section), true);           \
    }                                                                                                                  \
    int32_t TStorageHub::AddMinOrder##Kind##ToRestrictionTemplate(MDL_SettingsScope scope, const char* name,           \
                                                                  Entry* entry)                                        \
    {                                                                                                                  \
        HUB_OWNER_SECTION_OR_RETURN(name, RestrictionTemplateSectionName, MDL_TEMPLATE_MISSING)                        \
        return AddMinOrderToSection(scope, entry, ParamKey(TIniParser::keyPrefix), sectionName, false);                \
    }                                                                                                                  \
    int32_t TStorageHub::SetMinOrder##Kind##ToGlobal(MDL_SettingsScope scope, MDL_Array<Entry>* list)                  \
    {                                                                                                                  \
        return SetMinOrderToSection(scope, list, std::string(), TIniParser::GetIniSectCode(section), true);            \
    }                                                                                                                  \
    int32_t TStorageHub::SetMinOrder##Kind##ToRestrictionTemplate(MDL_SettingsScope scope, const char* name,           \
                                                                  MDL_Array<Entry>* list)                              \
    {                                                                                                                  \
        HUB_OWNER_SECTION_OR_RETURN(name, RestrictionTemplateSectionName, MDL_TEMPLATE_MISSING)                        \
        return SetMinOrderToSection(scope, list, ParamKey(TIniParser::keyPrefix), sectionName, false);                 \
    }                                                                                                                  \
    int32_t TStorageHub::RemoveMinOrder##Kind##FromGlobal(MDL_SettingsScope scope, const MDL_Array<char*>* classes,    \
                                                          const MDL_Array<char*>* securities)                          \
    {                                                                                                                  \
        return RemoveMinOrderFromSection(scope, classes, securities, std::string(),                                    \
                                         TIniParser::GetIniSectCode(section));                                         \
    }                                                                                                                  \
    int32_t TStorageHub::RemoveMinOrder##Kind##FromRestrictionTemplate(MDL_SettingsScope scope, const char* name,      \
                                                                       const MDL_Array<char*>* classes,                \
                                                                       const MDL_Array<char*>* securities)             \
    {                                                                                                                  \
        HUB_OWNER_SECTION_OR_RETURN(name, RestrictionTemplateSectionName, MDL_TEMPLATE_MISSING)                        \
        return RemoveMinOrderFromSection(scope, classes, securities, ParamKey(TIniParser::keyPrefix), sectionName);    \
    }                                                                                                                  \
    HUB_CLASS_MIN_ORDER(Kind, ClassEntry, keyPrefix, ClientTemplate, ClientTemplateSectionName, true)                  \
    HUB_CLASS_MIN_ORDER(Kind, ClassEntry, keyPrefix, ClientSettings, ClientSectionName, false)

// The one-class calls of one target: its section must exist (else 15 for
// a template, 20 for a client) before the section member checks the rest.
#define HUB_CLASS_MIN_ORDER(Kind, ClassEntry, keyPrefix, Target, sectionOf, isTemplate)                                \
    int32_t TStorageHub::AddMinOrder##Kind##To##Target(MDL_SettingsScope scope, const char* code, ClassEntry* entry)   \
    {                                                                                                                  \
        HUB_OWNER_SECTION_OR_RETURN(code, sectionOf, Missing(isTemplate))                                              \
        return AddClassMinOrderToSection(scope, entry, ParamKey(TIniParser::keyPrefix), sectionName);                  \
    }                                                                                                                  \
    int32_t TStorageHub::GetMinOrder##Kind##From##Target(MDL_SettingsScope scope, const char* code,                    \
                                                         const char* classCode, MDL_Array<ClassEntry>** out)           \
    {                                                                                                                  \
        HUB_OWNER_SECTION_OR_RETURN(code, sectionOf, Missing(isTemplate))                                              \
        return GetClassMinOrderFromSection(scope, classCode, out, ParamKey(TIniParser::keyPrefix), sectionName);       \
    }                                                                                                                  \
    int32_t TStorageHub::RemoveMinOrder##Kind##From##Target(MDL_SettingsScope scope, const char* code,                 \
                                                            const char* classCode)                                     \
    {                                                                                                                  \
        HUB_OWNER_SECTION_OR_RETURN(code, sectionOf, Missing(isTemplate))                                              \
        return DroppingEmptied(                                                                                        \
            *m_parser, isTemplate, sectionName,                                                                        \
            RemoveClassMinOrderFromSection(scope, classCode, ParamKey(TIniParser::keyPrefix), sectionName));           \
    }                                                                                                                  \
    int32_t TStorageHub::SetMinOrder##Kind##To##Target(MDL_SettingsScope scope, const char* code,                      \
                                                       MDL_Array<ClassEntry>* list)                                    \
    {                                                                                                                  \
        HUB_OWNER_SECTION_OR_RETURN(code, sectionOf, Missing(isTemplate))                                              \
        return DroppingEmptied(*m_parser, isTemplate, sectionName,                                                     \
                               SetClassMinOrderToSection(scope, list, ParamKey(TIniParser::keyPrefix), sectionName));  \
    }
#include "HubMinOrders.def"
#undef HUB_CLASS_MIN_ORDER
#undef HUB_MIN_ORDER
#undef HUB_OWNER_SECTION_OR_RETURN
} // namespace DL
