// Volume-based commission of a storage hub: the global, client-template
// and client stores read from their sections, the edits of their class
// lists, the readers and engine lookups, and the sections written again
// from the stores after each edit.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "HubRowHelpers.h"

#include "CodeLists.h"
#include "EmptyValues.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniSettingCacheClientComm.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace DL
{
namespace
{
using P = TIniParser;

// Internal store kinds, used to match section names to stores and to build those names again; the
// public lookup takes ESettingsType instead.
constexpr int32_t kGlobalStore = 0;
constexpr int32_t kClientStore = 1;
constexpr int32_t kTemplateStore = 2;

const std::string& Part(P::EPartIniSectCodeNum code)
{
    return P::GetPartIniSectCode(code);
}

// Where a section of volume-based commission belongs; false for a section
// of another shape, or of an owner over 12 characters.
struct TVbcSectionName
{
    // Decides which store the section goes to, and with it whether owner is used.
    int32_t kind = kGlobalStore;
    // Client or template code in the case the section name has it; stays empty for the global
    // store. Stores are keyed by this exact text.
    std::string owner;
    // The class part at the end of the section name. AcceptedClasses compares it with the first
    // class of the list, case included.
    std::string keyClass;
};

bool ReadVbcSectionName(const std::string& name, TVbcSectionName& out)
{
    // Matching is done on the upper-cased name, but the parts are cut from the original at the
    // same positions, so owner and class keep their written case. This relies on StrUpper keeping
    // the length.
    const std::string upper = StrUpper(name);
    const std::string& keyword = P::GetPartIniSectCodeUp(P::piscVolumeBasedCommission_);
    const std::string& templ = P::GetPartIniSectCodeUp(P::pisc_Template);
    const std::string& cl = P::GetPartIniSectCodeUp(P::pisccl);
    const std::size_t v = upper.find(keyword);
    // The keyword at position 0 means a global section, and all that follows it is the key class.
    // No template suffix is looked for here.
    if (v == 0)
    {
        out = {kGlobalStore, std::string(), name.substr(keyword.size())};
        return true;
    }
    // An owned section must start with the client prefix and have an underscore right before the
    // keyword. The owner is what lies between the two, so it may itself contain underscores.
    const std::size_t u = upper.find("_" + keyword);
    if (upper.rfind(cl, 0) != 0 || u == std::string::npos)
        return false;
    out.owner = name.substr(cl.size(), u - cl.size());
    if (out.owner.size() > 12)
        return false;
    // u points at the underscore, hence the extra 1 to step over it before the keyword length is
    // added.
    const std::size_t classStart = u + 1 + keyword.size();
    // The template suffix counts only where it ends the name; otherwise the section is a client's,
    // and the whole rest of the name is the key class.
    const std::size_t t = upper.find(templ, classStart);
    if (t != std::string::npos && t + templ.size() == upper.size())
    {
        out.kind = kTemplateStore;
        out.keyClass = name.substr(classStart, t - classStart);
    }
    else
    {
        out.kind = kClientStore;
        out.keyClass = name.substr(classStart);
    }
    return true;
}

// The class set of a section when it is accepted: not empty, without
// "<ALL>", its first class the key class of the name.
bool AcceptedClasses(const TSettingsSection& section, const std::string& keyClass, std::set<std::string>& classes)
{
    // A section without the "Classes" parameter leaves the set empty and is refused by the last
    // test.
    const DL::TIniFound value = P::FindParam(&section, P::ipcClasses);
    classes.clear();
    if (value != nullptr)
        ParseRowWithDelimsToListRows(&classes, *value, ",");
    // An empty code would sort before every other one and take the place of the first class in the
    // comparison below.
    classes.erase(std::string());
    // The set is sorted, so the order in the text does not matter: "B,A" gives {A, B}, and the
    // section is accepted only if its name ends in A, not in B.
    return !classes.empty() && classes.count("<ALL>") == 0 && *classes.begin() == keyClass;
}

// The lines of one item's section: "Classes" and its rate lines.
std::vector<std::pair<std::string, std::string>> ItemLines(const TVolumeBasedCommission& item)
{
    // Shared by the parser sections and the text output, so both give an item the same lines in
    // the same order, "Classes" first.
    std::vector<std::pair<std::string, std::string>> lines;
    std::string classes;
    GetRowWithDelimsFromListRows(classes, item.GetClasses().begin(), item.GetClasses().end(), ",");
    lines.emplace_back(P::GetIniParamCode(P::ipcClasses), classes);
    for (const std::string& line : item.GetAllStrings())
    {
        // Splits at the first '=' only, so a value may contain further ones.
        const std::size_t eq = line.find('=');
        lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    return lines;
}

// The inverse of ReadVbcSectionName. The two must agree, since WriteVolumeBasedSections finds the
// sections to replace by reading back the names built here.
std::string ItemSectionName(const TVolumeBasedCommission& item, int32_t kind, const std::string& owner)
{
    if (kind == kGlobalStore)
        return Part(P::piscVolumeBasedCommission_) + item.GetFirstClass();
    const std::string name = Part(P::pisccl) + owner + "_" + Part(P::piscVolumeBasedCommission_) + item.GetFirstClass();
    return kind == kTemplateStore ? name + Part(P::pisc_Template) : name;
}

// A class code the sections keep as written: a name part and an item of
// the "Classes" list.
bool IsStorableClass(const char* code)
{
    // The length limit counts bytes: 12 are accepted, 13 refused. Comparing with the trimmed text
    // refuses leading and trailing blanks, so "A B" may pass while " A" does not.
    const std::string text = code;
    if (text.empty() || text.size() > 12 || Trim(text) != std::string_view(text))
        return false;
    // A comma would split the code in two within the "Classes" list, while brackets and '=' are
    // the marks of section headers and key lines.
    return std::none_of(text.begin(), text.end(),
                        [](char c) {
                            // The cast matters where char is signed: without it bytes from 0x80 up
                            // would be negative, compare below 0x20 and be refused as control
                            // characters.
                            return static_cast<unsigned char>(c) < 0x20 || c == ';' || c == ',' || c == '[' ||
                                   c == ']' || c == '=';
                        });
}

// The class list handed in, checked: 3 for a null list or item, an empty
// item or one the sections could not keep; 9 for one over 12 characters.
int32_t ReadClassList(const MDL_Array<char*>* list, std::set<std::string>& classes)
{
    // Must come first: the loop below reads the list and its items without null checks of its own.
    if (const int32_t code = CheckMDLType(list, MDL_CLASS_CODE_TOO_LONG, 12); code != MDL_OK)
        return code;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        if (!IsStorableClass(list->items[i]) && std::string(list->items[i]) != "<ALL>")
            return MDL_INVALID_ARGUMENT;
        // Collecting into a set drops repeated codes silently and sorts them, so {B, A, B} becomes
        // {A, B}.
        classes.insert(list->items[i]);
    }
    return MDL_OK;
}

// The check for a single class code, with the same storable rule as the items of a class list.
int32_t CheckClassCode(const char* code)
{
    return CheckStorableCode(code, MDL_CLASS_CODE_TOO_LONG, IsStorableClass);
}

// 3 for a null or empty owner code, tooLong for one over 12 characters.
int32_t CheckOwner(const char* code, int32_t tooLong)
{
    if (code == nullptr || *code == '\0')
        return MDL_INVALID_ARGUMENT;
    return std::strlen(code) > 12 ? tooLong : MDL_OK;
}

// Scans the items in set order and returns the first one that lists the class, not only one whose
// key class it is. The pointer leads into the set, so it is good only until that item is erased;
// edits replace items rather than change them.
const TVolumeBasedCommission* FindItem(const TStorageHub::TVbcSet& entries, const std::string& classCode)
{
    for (const TVolumeBasedCommission& item : entries)
        if (item.IsClassInList(classCode))
            return &item;
    return nullptr;
}
} // namespace

// ---- Reading and writing the stores ----

const TStorageHub::TVbcSet* TStorageHub::FindVolumeBasedCommissionSettings(ESettingsType kind,
                                                                           const std::string& name) const
{
    // Hands out a pointer to the live store, not a copy. The address stays valid while other
    // owners are added, because map nodes do not move.
    if (kind == estsGlobal)
        return &m_globalVolumeBasedCommission;
    if (kind != estsClient && kind != estsTemplate)
        return nullptr;
    const auto& stores = kind == estsClient ? m_clientVolumeBasedCommission : m_templateVolumeBasedCommission;
    // The owner is looked up with exact case. An owner that was emptied still gives a pointer to
    // an empty store, while null means there is no store at all or another kind of settings.
    const auto found = stores.find(name);
    return found == stores.end() ? nullptr : &found->second;
}

// Loads the stores from the parser and then brings the parser in line with them, in three steps:
// collect the items, remove all sections of this shape, add back what was accepted. Names
// ReadVbcSectionName does not recognise are left alone.
void TStorageHub::ParseVolumeBasedCommission()
{
    std::vector<std::string> names;
    for (const auto& [name, section] : m_parser->GetSections())
    {
        TVbcSectionName where;
        if (!ReadVbcSectionName(name, where))
            continue;
        // Noted before the section is judged, so that refused sections are removed too. The
        // removal itself waits until the loop over the sections has ended.
        names.push_back(name);
        std::set<std::string> classes;
        if (!AcceptedClasses(section, where.keyClass, classes))
            continue;
        TVbcSet* store = &m_globalVolumeBasedCommission;
        if (where.kind == kTemplateStore)
            store = &m_templateVolumeBasedCommission[where.owner];
        else if (where.kind == kClientStore)
            store = &m_clientVolumeBasedCommission[where.owner];
        TVolumeBasedCommission item(classes);
        // The first section met wins; a later one that the set treats as equal is dropped without
        // merging its rates.
        if (store->count(item) != 0)
            continue;
        TCacheOfClientSettings::ParseSectionVolumeBasedCommission(section, &item);
        store->insert(item);
    }
    // The sections the stores do not hold (ignored ones, repeated key
    // classes) go; the held ones are written in the stores' own form.
    // With every section of their shape gone, nothing is stale: the
    // stores' sections are only added.
    for (const std::string& name : names)
        m_parser->RemoveIniSection(name);
    AddVolumeBasedSections(kGlobalStore, std::string());
    for (const auto& [name, entries] : m_templateVolumeBasedCommission)
        AddVolumeBasedSections(kTemplateStore, name);
    for (const auto& [client, entries] : m_clientVolumeBasedCommission)
    {
        AddVolumeBasedSections(kClientStore, client);
        // Clients with no items get no volume-based mark.
        if (entries.empty())
            continue;
        const std::string section = Part(P::pisccl) + client;
        // Must be asked before the mark is set, as marking creates the client's section when it is
        // not there and the answer would then be true for everyone.
        const bool held = m_parser->IsSectionExist(m_parser->FindIniSection(section));
        MarkVolumeBasedClient(client, "1", false);
        // Must follow the marking, because MarkVolumeBasedClient takes the section out of this
        // set. Only sections that came into being here for the sake of the mark are remembered.
        if (!held)
            m_volumeMarkOnlySections.insert(section);
    }
}

// Replaces all sections of one owner instead of patching one, since an edit can change an item's
// first class and so its section name. Removing A from {A, B} must drop the section named after A
// and add one named after B.
void TStorageHub::WriteVolumeBasedSections(int32_t kind, const std::string& owner)
{
    std::vector<std::string> stale;
    for (const auto& [name, section] : m_parser->GetSections())
    {
        // Kind and owner must both match, because a client and a template may share the same code.
        // The owner is compared with case.
        TVbcSectionName where;
        if (ReadVbcSectionName(name, where) && where.kind == kind && where.owner == owner)
            stale.push_back(name);
    }
    // Names are gathered first, so that no section is removed while the loop above is still
    // walking them.
    for (const std::string& name : stale)
        m_parser->RemoveIniSection(name);
    AddVolumeBasedSections(kind, owner);
}

// Only adds; the caller must already have removed the owner's old sections.
// ParseVolumeBasedCommission does so for all owners at once, WriteVolumeBasedSections for one.
void TStorageHub::AddVolumeBasedSections(int32_t kind, const std::string& owner)
{
    const TVbcSet* entries = &m_globalVolumeBasedCommission;
    if (kind != kGlobalStore)
    {
        const auto& stores = kind == kTemplateStore ? m_templateVolumeBasedCommission : m_clientVolumeBasedCommission;
        const auto found = stores.find(owner);
        // An owner without a store counts as having no items, so writing it only clears its
        // sections. The rename relies on this for the old name.
        entries = found == stores.end() ? &emptyVolumeBasedCommissionSettings : &found->second;
    }
    for (const TVolumeBasedCommission& item : *entries)
    {
        TSection keys;
        for (const auto& [key, value] : ItemLines(item))
            keys.emplace(key, value);
        m_parser->AddIniSection(ItemSectionName(item, kind, owner), keys);
    }
}

// A store that was emptied by removes is still in the map, so being found is not enough.
bool TStorageHub::HoldsTemplateVolumeBasedCommission(const std::string& name) const
{
    const auto found = m_templateVolumeBasedCommission.find(name);
    return found != m_templateVolumeBasedCommission.end() && !found->second.empty();
}

// Moves a template's items to a new name and rewrites the sections of both names. Does nothing
// when there is no store for the old name or it already has the new one.
void TStorageHub::RenameTemplateVolumeBasedCommission(const std::string& from, const std::string& to)
{
    auto store = m_templateVolumeBasedCommission.find(from);
    // An exact match is preferred; only without one is the name searched again regardless of case,
    // and then the first match in map order is taken.
    if (store == m_templateVolumeBasedCommission.end())
        store = std::find_if(m_templateVolumeBasedCommission.begin(), m_templateVolumeBasedCommission.end(),
                             [&from](const auto& entry) { return StrUpper(entry.first) == StrUpper(from); });
    if (store == m_templateVolumeBasedCommission.end() || store->first == to)
        return;
    // Copied now because the node is renamed below, yet the sections under the old spelling still
    // have to be found and removed. It may differ from the name passed in by case.
    const std::string owner = store->first;
    // A store is never erased: records handed out may point at it.
    if (const auto target = m_templateVolumeBasedCommission.find(to); target != m_templateVolumeBasedCommission.end())
    {
        // The same template in another case keeps both; an empty store of
        // another name takes the entries and the old one is left empty.
        if (!target->second.empty() || StrUpper(to) == StrUpper(from))
            return;
        // Reached only with an empty target, so the swap leaves the old store empty but in place.
        target->second.swap(store->second);
    }
    else
    {
        // Extracting the node changes its key without copying or moving the set, so pointers to
        // the store stay valid under the new name.
        auto node = m_templateVolumeBasedCommission.extract(store);
        node.key() = to;
        m_templateVolumeBasedCommission.insert(std::move(node));
    }
    // Clears the sections of the old name, whose store is now empty or gone; the next call writes
    // the items under the new one.
    WriteVolumeBasedSections(kTemplateStore, owner);
    WriteVolumeBasedSections(kTemplateStore, to);
}

bool TStorageHub::IsVolumeMarkOnlySection(const std::string& name, const TSection& section) const
{
    // All three must hold: a single key, a section that was created at load just for the mark, and
    // that key being the mark. Once another key is added the section no longer qualifies.
    return section.size() == 1 && m_volumeMarkOnlySections.count(name) != 0 &&
           StrUpper(section.begin()->first) == P::GetIniParamCodeUp(P::ipcUseVolumeBasedCommission);
}

void TStorageHub::MarkVolumeBasedClient(const std::string& client, const char* value, bool upperPrefix)
{
    // A mark a command sets is the client's own setting.
    m_volumeMarkOnlySections.erase(Part(P::pisccl) + client);
    // The prefix case is the caller's choice; the client code itself is used as given.
    const std::string prefix = upperPrefix ? StrUpper(Part(P::pisccl)) : Part(P::pisccl);
    const auto it = m_parser->FindOrCreateIniSection(prefix + client);
    const std::string& key = P::GetIniParamCode(P::ipcUseVolumeBasedCommission);
    // A value already present is kept whatever it is: passing "0" does not turn an existing "1"
    // off, nor the reverse.
    if (P::FindParam(&it->second, key) == nullptr)
        m_parser->SetIniParam(it, key, value);
}

// Makes sure an owner has a store and returns its position. The global store has no owner, so that
// kind is refused and the iterator is left as it was.
int32_t TStorageHub::AddTemplateToVBCMapIfNeeded(const std::string& name, int32_t kind,
                                                 std::map<std::string, TVbcSet>::iterator& out)
{
    if (kind != kClientStore && kind != kTemplateStore)
        return MDL_NOT_ALLOWED;
    auto& stores = kind == kClientStore ? m_clientVolumeBasedCommission : m_templateVolumeBasedCommission;
    // An existing store is kept with its items; the empty set is used only for a new owner.
    out = stores.try_emplace(name, emptyVolumeBasedCommissionSettings).first;
    return MDL_OK;
}

// Writes items as section text without going through the parser: a header, the lines of the item
// and a blank line. The caller supplies everything around the first class, so prefix and suffix
// must follow the form of ItemSectionName.
std::string TStorageHub::SettingToStrVolumeBasedCommission(const TVbcSet& entries, const std::string& prefix,
                                                           const std::string& suffix)
{
    std::string text;
    for (const TVolumeBasedCommission& item : entries)
    {
        text += "[" + prefix + item.GetFirstClass() + suffix + "]\n";
        for (const auto& [key, value] : ItemLines(item))
            text += key + "=" + value + "\n";
        text += "\n";
    }
    return text;
}

std::string TStorageHub::SettingToStrGlobalVolumeBasedCommission() const
{
    return SettingToStrVolumeBasedCommission(m_globalVolumeBasedCommission, Part(P::piscVolumeBasedCommission_), "");
}

std::string TStorageHub::SettingToStrTemplateVolumeBasedCommission() const
{
    std::string text;
    // Templates without items contribute no text, not even a header.
    for (const auto& [name, entries] : m_templateVolumeBasedCommission)
        text += SettingToStrVolumeBasedCommission(
            entries, Part(P::pisccl) + name + "_" + Part(P::piscVolumeBasedCommission_), Part(P::pisc_Template));
    return text;
}

std::string TStorageHub::SettingToStrClientVolumeBasedCommission() const
{
    std::string text;
    for (const auto& [client, entries] : m_clientVolumeBasedCommission)
        text += SettingToStrVolumeBasedCommission(
            entries, Part(P::pisccl) + client + "_" + Part(P::piscVolumeBasedCommission_), "");
    return text;
}

// ---- Workers over one store ----

int32_t TStorageHub::SetClassListSettingsVolumeBasedCommission(TVbcSet& entries, const MDL_Array<char*>* classList,
                                                               const MDL_Array<MDL_VolumeBasedCommissionRates>* rates)
{
    // Everything is checked and built in a local item before the store is touched. The global
    // store is edited in place, so a refusal halfway through the rates must not leave it changed.
    std::set<std::string> classes;
    if (const int32_t code = ReadClassList(classList, classes); code != MDL_OK)
        return code;
    // A null record pointer is allowed when the count is 0; the result is an item with classes but
    // no rates from the caller.
    if (rates == nullptr || (rates->count != 0 && rates->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    TVolumeBasedCommission item(classes);
    // An item without classes could not be stored, because its section is named after its first
    // class.
    if (item.GetClasses().empty())
        return MDL_INVALID_ARGUMENT;
    for (uint64_t i = 0; i < rates->count; ++i)
    {
        const MDL_VolumeBasedCommissionRates& record = rates->items[i];
        const ESide side = EnumMDLtoDL(static_cast<MDL_OperationSide>(record.side));
        const ECommType type = EnumMDLtoDL(static_cast<MDL_CommissionType>(record.commissionType));
        if (const int32_t code = item.AddSetting(record.volume, side, type, record.rate1, record.rate2); code != MDL_OK)
            return code;
    }
    // The first item sharing a class with the new list decides. Given {A, B, C}, the list {A, B}
    // replaces that item whole, so C loses its rates too, while {C, D} is refused because D is not
    // in it.
    for (auto it = entries.begin(); it != entries.end(); ++it)
    {
        const bool shares = std::any_of(classes.begin(), classes.end(),
                                        [&it](const std::string& code) { return it->IsClassInList(code); });
        if (!shares)
            continue;
        const bool within = std::all_of(classes.begin(), classes.end(),
                                        [&it](const std::string& code) { return it->IsClassInList(code); });
        if (!within)
            return MDL_ALREADY_EXISTS;
        // The erase invalidates the iterator, so the loop has to end here.
        entries.erase(it);
        break;
    }
    entries.insert(item);
    return MDL_OK;
}

// Adds a class to the item whose list equals classList, or makes a new item when no list is given.
// With an item {A, B}: the list {A, B} and class C give {A, B, C} with the same rates, the list
// {A} and C give MDL_NOT_FOUND, and no list and C add {C} on its own.
int32_t TStorageHub::AddClassVolumeBasedCommission(TVbcSet& entries, const MDL_Array<char*>* classList,
                                                   const char* classCode)
{
    if (const int32_t code = CheckClassCode(classCode); code != MDL_OK)
        return code;
    std::set<std::string> classes;
    // A null or empty list is not an error here; it asks for a new item.
    if (classList != nullptr && classList->count != 0)
        if (const int32_t code = ReadClassList(classList, classes); code != MDL_OK)
            return code;
    TVbcSet::iterator match = entries.end();
    for (auto it = entries.begin(); it != entries.end(); ++it)
    {
        // The loop goes on after a match, since the class may still turn up in a later item and
        // must then be refused.
        if (it->IsClassInList(classCode))
            return MDL_ALREADY_EXISTS;
        if (it->GetClasses() == classes)
            match = it;
    }
    if (match != entries.end())
    {
        // Items in a set are const and sorted, and a new class may become the first one, so a copy
        // is changed and put in place of the old item. It is taken before the erase, which
        // destroys the original.
        TVolumeBasedCommission copy = *match;
        copy.AddClass(classCode);
        entries.erase(match);
        entries.insert(copy);
        return MDL_OK;
    }
    // A list was given but no item has exactly these classes.
    if (!classes.empty())
        return MDL_NOT_FOUND;
    entries.insert(TVolumeBasedCommission({classCode}));
    return MDL_OK;
}

// Takes the class out of the first item that lists it. The other classes of that item keep their
// rates; when none is left, the item goes with them.
int32_t TStorageHub::RemoveClassSettingsVolumeBasedCommission(TVbcSet& entries, const char* classCode)
{
    if (const int32_t code = CheckClassCode(classCode); code != MDL_OK)
        return code;
    for (auto it = entries.begin(); it != entries.end(); ++it)
    {
        if (!it->IsClassInList(classCode))
            continue;
        // Changed as a copy and inserted again for the same reason as in
        // AddClassVolumeBasedCommission: removing the first class changes what the item is named
        // after.
        TVolumeBasedCommission copy = *it;
        copy.RemoveClass(classCode);
        entries.erase(it);
        if (!copy.GetClasses().empty())
            entries.insert(copy);
        return MDL_OK;
    }
    return MDL_NOT_FOUND;
}

// ---- Scopes ----

int32_t TStorageHub::EditOwnerVolumeBasedCommission(const char* owner, bool isTemplate, bool upperPrefix,
                                                    const std::function<int32_t(TVbcSet&)>& edit)
{
    // The common path of edits that may create an owner: check the code, run the edit on a copy,
    // store the result, rewrite the owner's sections and, for a client, set the mark. On any
    // refusal both store and parser stay as they were.
    if (const int32_t code = CheckOwner(owner, isTemplate ? MDL_TEMPLATE_CODE_TOO_LONG : MDL_CLIENT_CODE_TOO_LONG);
        code != MDL_OK)
        return code;
    // Worked on a copy, so that a refusal leaves no empty store behind.
    const std::map<std::string, TVbcSet>& owners =
        isTemplate ? m_templateVolumeBasedCommission : m_clientVolumeBasedCommission;
    TVbcSet entries;
    // An unknown owner is not an error; the edit then starts from an empty set.
    if (const auto found = owners.find(owner); found != owners.end())
        entries = found->second;
    if (const int32_t code = edit(entries); code != MDL_OK)
        return code;
    const int32_t kind = isTemplate ? kTemplateStore : kClientStore;
    std::map<std::string, TVbcSet>::iterator store;
    // The result needs no check, as the kind is always one of the two this call accepts.
    AddTemplateToVBCMapIfNeeded(owner, kind, store);
    store->second = entries;
    WriteVolumeBasedSections(kind, owner);
    if (!isTemplate)
        MarkVolumeBasedClient(owner, "1", upperPrefix);
    return MDL_OK;
}

int32_t TStorageHub::SetClassListSettingsToGlobalVolumeBasedCommission(const MDL_Array<char*>* classList,
                                                                       MDL_Array<MDL_VolumeBasedCommissionRates>* rates)
{
    // The worker edits the global store directly, which is sound only because it changes nothing
    // unless it returns MDL_OK. The sections are rewritten just in that case.
    const int32_t code = SetClassListSettingsVolumeBasedCommission(m_globalVolumeBasedCommission, classList, rates);
    if (code == MDL_OK)
        WriteVolumeBasedSections(kGlobalStore, std::string());
    return code;
}

int32_t TStorageHub::SetClassListSettingsToClientTemplateVolumeBasedCommission(
    const char* name, const MDL_Array<char*>* classList, MDL_Array<MDL_VolumeBasedCommissionRates>* rates)
{
    return EditOwnerVolumeBasedCommission(
        name, true, false,
        [&](TVbcSet& entries) { return SetClassListSettingsVolumeBasedCommission(entries, classList, rates); });
}

int32_t TStorageHub::SetClassListSettingsToClientSettingsVolumeBasedCommission(
    const char* client, const MDL_Array<char*>* classList, MDL_Array<MDL_VolumeBasedCommissionRates>* rates)
{
    // Uses the upper-cased client prefix for the marked section, whereas
    // AddClassToClientSettingsVolumeBasedCommission uses the prefix as written.
    return EditOwnerVolumeBasedCommission(
        client, false, true,
        [&](TVbcSet& entries) { return SetClassListSettingsVolumeBasedCommission(entries, classList, rates); });
}

int32_t TStorageHub::AddClassToGlobalVolumeBasedCommission(const MDL_Array<char*>* classList, const char* classCode)
{
    const int32_t code = AddClassVolumeBasedCommission(m_globalVolumeBasedCommission, classList, classCode);
    if (code == MDL_OK)
        WriteVolumeBasedSections(kGlobalStore, std::string());
    return code;
}

int32_t TStorageHub::AddClassToClientTemplateVolumeBasedCommission(const char* name, const MDL_Array<char*>* classList,
                                                                   const char* classCode)
{
    // Adding a class to a template that has no store yet creates it, provided no class list is
    // given; with a list there is no item to match and the call is refused.
    return EditOwnerVolumeBasedCommission(name, true, false,
                                          [&](TVbcSet& entries)
                                          { return AddClassVolumeBasedCommission(entries, classList, classCode); });
}

int32_t TStorageHub::AddClassToClientSettingsVolumeBasedCommission(const char* client,
                                                                   const MDL_Array<char*>* classList,
                                                                   const char* classCode)
{
    return EditOwnerVolumeBasedCommission(client, false, false,
                                          [&](TVbcSet& entries)
                                          { return AddClassVolumeBasedCommission(entries, classList, classCode); });
}

int32_t TStorageHub::RemoveClassSettingsFromGlobalVolumeBasedCommission(const char* classCode)
{
    const int32_t code = RemoveClassSettingsVolumeBasedCommission(m_globalVolumeBasedCommission, classCode);
    if (code == MDL_OK)
        WriteVolumeBasedSections(kGlobalStore, std::string());
    return code;
}

// The removes on one owner: the owner's code checked (tooLong for one
// over 12 characters), then its store found (missing otherwise); found is
// the store.
#define HUB_VBC_OWNER_STORE_OR_RETURN(code, tooLong, stores, missing)                                                  \
    HUB_RETURN_IF_REFUSED(CheckOwner(code, tooLong))                                                                   \
    const auto found = stores.find(code);                                                                              \
    if (found == stores.end())                                                                                         \
    {                                                                                                                  \
        return missing;                                                                                                \
    }

int32_t TStorageHub::RemoveClassSettingsFromClientTemplateVolumeBasedCommission(const char* name, const char* classCode)
{
    // Unlike the set and add edits, a remove never creates a store. When the last class goes, the
    // empty store stays, so a further remove returns MDL_NOT_FOUND and not MDL_TEMPLATE_MISSING.
    HUB_VBC_OWNER_STORE_OR_RETURN(name, MDL_TEMPLATE_CODE_TOO_LONG, m_templateVolumeBasedCommission,
                                  MDL_TEMPLATE_MISSING)
    const int32_t code = RemoveClassSettingsVolumeBasedCommission(found->second, classCode);
    if (code == MDL_OK)
        WriteVolumeBasedSections(kTemplateStore, name);
    return code;
}

int32_t TStorageHub::RemoveClassSettingsFromClientSettingsVolumeBasedCommission(const char* client,
                                                                                const char* classCode)
{
    HUB_VBC_OWNER_STORE_OR_RETURN(client, MDL_CLIENT_CODE_TOO_LONG, m_clientVolumeBasedCommission,
                                  MDL_CLIENT_SECTION_MISSING)
    const int32_t code = RemoveClassSettingsVolumeBasedCommission(found->second, classCode);
    if (code != MDL_OK)
        return code;
    WriteVolumeBasedSections(kClientStore, client);
    // Sets "0" only if the client has no mark yet; an existing value stays.
    MarkVolumeBasedClient(client, "0", true);
    return MDL_OK;
}
#undef HUB_VBC_OWNER_STORE_OR_RETURN

// ---- Readers and engine lookups ----

bool TStorageHub::IsVolumeBasedCommForClass(const TVbcSet& entries, const std::string& classCode)
{
    // True for any class on an item's list, even if that item has no rates.
    return FindItem(entries, classCode) != nullptr;
}

bool TStorageHub::GetEffectiveVolumeBasedCommTypeAndRate(const TVbcSet& entries, const std::string& classCode,
                                                         double volume, ESide side, TypeAndRate& out)
{
    // When no item lists the class, the result is false and out is left untouched, so callers must
    // test the result before reading it.
    const TVolumeBasedCommission* item = FindItem(entries, classCode);
    if (item == nullptr)
        return false;
    out = item->GetEffectiveTypeAndRate(volume, side);
    return true;
}

double TStorageHub::CalcMaxVolumeBasedCommission(const TVbcSet& entries, const std::string& classCode, double volume,
                                                 ESide side, short digits)
{
    const TVolumeBasedCommission* item = FindItem(entries, classCode);
    // A class without an item yields 0.0, which cannot be told apart from a computed commission of
    // zero; IsVolumeBasedCommForClass answers that question.
    return item == nullptr ? 0.0 : MRound(item->CalcMaxCommValue(volume, side, digits), digits);
}

int32_t TStorageHub::GetClassSettingsVolumeBasedCommission(const TVbcSet& entries, const char* classCode,
                                                           MDL_Array<char*>** classes,
                                                           MDL_Array<MDL_VolumeBasedCommissionRates>** rates)
{
    // Both outputs are required. They are assigned at the very end, so a refusal leaves the
    // caller's pointers as they were.
    if (classCode == nullptr || *classCode == '\0' || classes == nullptr || rates == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(classCode) > 12)
        return MDL_CLASS_CODE_TOO_LONG;
    if (entries.empty())
        return MDL_NOT_FOUND;
    const TVolumeBasedCommission* item = FindItem(entries, classCode);
    if (item == nullptr)
        return MDL_NOT_FOUND;
    MDL_Array<char*>* codes = nullptr;
    // Each string gets 13 bytes: 12 for the code and one for the terminator.
    if (m_memory.ConstructArrayStrings(&codes, item->GetClasses().size(), 13) != MDL_OK)
        return MDL_OUT_OF_MEMORY;
    uint64_t i = 0;
    for (const std::string& code : item->GetClasses())
    {
        std::strncpy(codes->items[i], code.c_str(), 12);
        // strncpy writes no terminator when the source fills all 12 characters, so it is set by
        // hand.
        codes->items[i][12] = '\0';
        ++i;
    }
    const std::vector<VolumeAndSideToTypeAndRate> settings = item->GetAllSettings();
    MDL_Array<MDL_VolumeBasedCommissionRates>* list =
        m_memory.ConstructArrayOfVolumeBasedCommissionRates(settings.size());
    for (std::size_t k = 0; k < settings.size(); ++k)
        CopyToMDL_SomeStruct(settings[k], list->items[k]);
    *classes = codes;
    *rates = list;
    return MDL_OK;
}

int32_t TStorageHub::GetClassListsVolumeBasedCommission(const TVbcSet& entries, MDL_Array<MDL_Array<char*>>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // One inner list per item, in set order. An empty store is a success here, while
    // GetClassSettingsVolumeBasedCommission answers it with MDL_NOT_FOUND.
    MDL_Array<MDL_Array<char*>>* lists = m_memory.ConstructArrayOfStringArrays(entries.size());
    uint64_t i = 0;
    for (const TVolumeBasedCommission& item : entries)
    {
        FillCodeList(m_memory, lists->items[i], item.GetClasses());
        ++i;
    }
    *out = lists;
    return MDL_OK;
}

int32_t TStorageHub::GetClassListsFromGlobalVolumeBasedCommission(MDL_Array<MDL_Array<char*>>** out)
{
    return GetClassListsVolumeBasedCommission(m_globalVolumeBasedCommission, out);
}

int32_t TStorageHub::GetClassSettingsFromGlobalVolumeBasedCommission(const char* classCode, MDL_Array<char*>** classes,
                                                                     MDL_Array<MDL_VolumeBasedCommissionRates>** rates)
{
    return GetClassSettingsVolumeBasedCommission(m_globalVolumeBasedCommission, classCode, classes, rates);
}

// The readers of a client's or client template's settings: the owner's
// own entries; an owner without entries (an emptied store too, as its
// stored text has none) lists none when its section is there (missing
// otherwise) and has no class settings.
#define HUB_VBC_OWNER_GETTERS(Target, entries, sectionOf, missing)                                                     \
    int32_t TStorageHub::GetClassListFrom##Target##VolumeBasedCommission(const char* code,                             \
                                                                         MDL_Array<MDL_Array<char*>>** out)            \
    {                                                                                                                  \
        if (code == nullptr || out == nullptr)                                                                         \
            return MDL_INVALID_ARGUMENT;                                                                               \
        const auto found = entries.find(code);                                                                         \
        if (found != entries.end() && !found->second.empty())                                                          \
            return GetClassListsVolumeBasedCommission(found->second, out);                                             \
        if (CommSection(sectionOf(code)) == nullptr)                                                                   \
            return missing;                                                                                            \
        return GetClassListsVolumeBasedCommission(emptyVolumeBasedCommissionSettings, out);                            \
    }                                                                                                                  \
    int32_t TStorageHub::GetClassSettingsFrom##Target##VolumeBasedCommission(                                          \
        const char* code, const char* classCode, MDL_Array<char*>** classes,                                           \
        MDL_Array<MDL_VolumeBasedCommissionRates>** rates)                                                             \
    {                                                                                                                  \
        if (code == nullptr)                                                                                           \
            return MDL_INVALID_ARGUMENT;                                                                               \
        const auto found = entries.find(code);                                                                         \
        if (found == entries.end() || found->second.empty())                                                           \
            return MDL_NOT_FOUND;                                                                                      \
        return GetClassSettingsVolumeBasedCommission(found->second, classCode, classes, rates);                        \
    }
// For an owner without items the two readers differ: the class lists come back empty if the
// owner's section exists and give the missing code if not, while the class settings are
// MDL_NOT_FOUND either way. Owner codes are checked only for null; a code that is too long is
// simply not found.
HUB_VBC_OWNER_GETTERS(ClientTemplate, m_templateVolumeBasedCommission, CommTemplateSection, MDL_TEMPLATE_MISSING)
HUB_VBC_OWNER_GETTERS(ClientSettings, m_clientVolumeBasedCommission, CommClientSection, MDL_CLIENT_SECTION_MISSING)
#undef HUB_VBC_OWNER_GETTERS

} // namespace DL
