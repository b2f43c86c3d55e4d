// The settings editor's accessors of the complexity categories of
// "ComplexInstruments" and the groups of "GroupsOfInstrumentsAndClasses":
// listing, adding, replacing and removing entries, writing both sections
// back from the tables, and the General list of categories that carry no
// restriction.
#include "StorageHub.h"

#include "CodeLists.h"
#include "EngineConstants.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"

#include <cstring>

namespace DL
{
namespace
{
// Handed-out text fields are given kCodeLength + 1 characters, the extra one for the ending zero.
constexpr std::size_t kCodeLength = 12;
const std::string kAll = "<ALL>";

using TStorage = TGroupOfInstrumentsAndClassesStorage;

// A name or code the section reads back as given: as part of a key or a
// comma list, and a name that the class marker cannot be found in.
bool IsStorable(const char* text, bool isName)
{
    if (text == nullptr)
        return false;
    if (!IsStorableText(text))
        return false;
    // Both sides are compared in upper case, so the marker is caught in any spelling. Render puts
    // the marker between the name and the classes, and a name containing it would make the key
    // ambiguous. Codes in lists skip this test.
    return !isName ||
           StrUpper(text).find("_" + TIniParser::GetIniParamCodeUp(TIniParser::ipcClasses) + "_") == std::string::npos;
}

// An empty list is refused as well as a null one, so each entry added through AddAll has at least
// one class and one instrument. Lists that may be empty need their own check, as
// IsStorableApprovals has.
bool IsStorableList(const MDL_Array<char*>& list)
{
    if (list.count == 0 || list.items == nullptr)
        return false;
    for (uint64_t i = 0; i < list.count; ++i)
        if (list.items[i] == nullptr || *list.items[i] == '\0' || !IsStorable(list.items[i], false))
            return false;
    return true;
}

// The entries by ascending name.
std::vector<std::pair<std::string, const TStorage::TGroup*>> Sorted(const TStorage& storage)
{
    // The pairs point at groups inside the storage, so the result must be used before the storage
    // is changed.
    std::vector<std::pair<std::string, const TStorage::TGroup*>> sorted;
    for (const auto& [name, group] : storage.GetGroups())
        sorted.emplace_back(name, &group);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return sorted;
}

// Each entry becomes one line: the name, the marker and the classes in upper case form the key,
// and the instruments follow the equals sign in their stored case. Going through Sorted keeps the
// text in the same order for the same contents.
void Render(const TStorage& storage, std::string& text)
{
    text.clear();
    const std::string marker = "_" + TIniParser::GetIniParamCode(TIniParser::ipcClasses) + "_";
    for (const auto& [name, group] : Sorted(storage))
        text += name + marker + StrUpper(group->classes.ToStr()) + "=" + group->securities.ToStr() + "\n";
}

void FillList(TMemory& memory, MDL_Array<char*>& list, const TRowListWithAll& rows, bool allAsText)
{
    // A list that means every code is handed out as the single text "<ALL>" when allAsText is set,
    // and as an empty list otherwise.
    if (rows.isAll && allAsText)
    {
        memory.ConstructArrayStringsByRef(list, 1, kCodeLength + 1);
        strncpy_0(list.items[0], kAll, kCodeLength + 1);
        return;
    }
    const std::size_t count = rows.isAll ? 0 : rows.rows.size();
    memory.ConstructArrayStringsByRef(list, count, kCodeLength + 1);
    std::size_t i = 0;
    // The loop is bounded by count and not by the set's end, so with isAll set the rows are not
    // read even if some are present.
    for (auto it = rows.rows.begin(); i < count; ++it, ++i)
        strncpy_0(list.items[i], *it, kCodeLength + 1);
}

// Serves both record types: the member pointers say which fields hold the name and the two lists,
// and construct makes the array of the right type. A null name asks for every entry, and an empty
// storage then gives an empty array with MDL_OK.
template <class Record, std::size_t N>
int32_t HandOut(TMemory& memory, const TStorage& storage, const char* name, char (Record::*nameField)[N],
                MDL_Array<char*> Record::*first, MDL_Array<char*> Record::*second, bool allAsText,
                MDL_Array<Record>* (TMemory::*construct)(uint64_t), MDL_Array<Record>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::vector<std::pair<std::string, const TStorage::TGroup*>> rows;
    if (name != nullptr)
    {
        const auto found = storage.GetGroups().find(StrUpper(name));
        if (found == storage.GetGroups().end())
            return MDL_NOT_FOUND;
        // The search is done in upper case, but the record carries the name as the caller spelt
        // it. Listing every entry gives the stored names instead.
        rows.emplace_back(name, &found->second);
    }
    else
    {
        rows = Sorted(storage);
    }
    MDL_Array<Record>* list = (memory.*construct)(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        Record& record = list->items[i];
        strncpy_0(record.*nameField, rows[i].first, kCodeLength + 1);
        FillList(memory, record.*first, rows[i].second->classes, allAsText);
        FillList(memory, record.*second, rows[i].second->securities, allAsText);
    }
    *out = list;
    return MDL_OK;
}

// Adds every entry, all names checked first (16) and every entry checked
// to read back (3); "<ALL>" first in a list means every code when
// allMarks.
template <class Record, std::size_t N>
int32_t AddAll(TStorage& storage, const MDL_Array<Record>* records, char (Record::*nameField)[N],
               MDL_Array<char*> Record::*first, MDL_Array<char*> Record::*second, bool allMarks, bool replace)
{
    // A null items pointer is accepted when the count is zero. With replace set, such an empty
    // array clears the storage.
    if (records == nullptr || (records->count != 0 && records->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    // The first pass only checks. Any bad record ends the call before the storage is touched, so a
    // failed call leaves the old entries whole.
    for (uint64_t i = 0; i < records->count; ++i)
    {
        const Record& record = records->items[i];
        const char* name = record.*nameField;
        // The search for the ending zero must stay first: the tests after it read the name as a
        // string and would run past the field if no zero stood within its N characters.
        if (std::memchr(name, '\0', N) == nullptr || *name == '\0' || !IsStorable(name, true) ||
            !IsStorableList(record.*first) || !IsStorableList(record.*second))
            return MDL_INVALID_ARGUMENT;
        // A group list of the single code "<ALL>" would read back as every
        // code.
        const auto allOnly = [](const MDL_Array<char*>& list) { return list.count == 1 && list.items[0] == kAll; };
        if (!allMarks && (allOnly(record.*first) || allOnly(record.*second)))
            return MDL_INVALID_ARGUMENT;
        // Names are compared with the storage, not with each other, so two records of the same new
        // name in one call both pass this check.
        if (!replace && storage.GetGroups().count(StrUpper(name)) != 0)
            return MDL_ALREADY_EXISTS;
    }
    // Clearing waits until every record has passed, because from here on no check can refuse the
    // call.
    if (replace)
        storage.GetGroups().clear();
    for (uint64_t i = 0; i < records->count; ++i)
    {
        const Record& record = records->items[i];
        TStorage::TGroup& group = storage.GetGroups()[StrUpper(record.*nameField)];
        group.classes.FillFromArrayStrings(&(record.*first), false);
        group.securities.FillFromArrayStrings(&(record.*second), true);
        // Both lists are rebuilt from the records here, replacing what FillFromArrayStrings made
        // of them. Classes are put in upper case and instruments keep theirs. As the rows are
        // cleared first, a name repeated within one call ends with the codes of its last record.
        if (!allMarks)
        {
            // "<ALL>" is a code like any other here.
            group.classes.isAll = false;
            group.securities.isAll = false;
            group.classes.rows.clear();
            group.securities.rows.clear();
            for (uint64_t k = 0; k < (record.*first).count; ++k)
                group.classes.rows.insert(StrUpper((record.*first).items[k]));
            for (uint64_t k = 0; k < (record.*second).count; ++k)
                group.securities.rows.insert((record.*second).items[k]);
        }
    }
    return MDL_OK;
}
} // namespace

// The text comes from the table and not from the section passed in, so edits made through the
// accessors reach the written settings without touching the section first.
void TStorageHub::SettingToStrComplexInstruments(const TSection* /*section*/, std::string* text) const
{
    Render(m_complexInstruments, *text);
}

void TStorageHub::SettingToStrGroupsOfInstrumentsAndClasses(const TSection* /*section*/, std::string* text) const
{
    Render(m_groupsOfInstrumentsAndClasses, *text);
}

// With allAsText set, a category covering every class or instrument shows "<ALL>" in that list,
// the same mark that AddAll accepts for categories.
int32_t TStorageHub::GetComplexInstrumentsFromGlobal(const char* name, MDL_Array<MDL_ComplexInstruments>** out)
{
    return HandOut(m_memory, m_complexInstruments, name, &MDL_ComplexInstruments::complexityType,
                   &MDL_ComplexInstruments::lsClasses, &MDL_ComplexInstruments::lsInstruments, true,
                   &TMemory::ConstructArrayComplexInstruments, out);
}

// The last two arguments let "<ALL>" mean every code and refuse a name already present with
// MDL_ALREADY_EXISTS.
int32_t TStorageHub::AddComplexInstrumentsToGlobal(const MDL_Array<MDL_ComplexInstruments>* records)
{
    return AddAll(m_complexInstruments, records, &MDL_ComplexInstruments::complexityType,
                  &MDL_ComplexInstruments::lsClasses, &MDL_ComplexInstruments::lsInstruments, true, false);
}

// Replaces the whole table: categories missing from the records are gone afterwards. A refused
// call changes nothing.
int32_t TStorageHub::SetComplexInstrumentsToGlobal(const MDL_Array<MDL_ComplexInstruments>* records)
{
    return AddAll(m_complexInstruments, records, &MDL_ComplexInstruments::complexityType,
                  &MDL_ComplexInstruments::lsClasses, &MDL_ComplexInstruments::lsInstruments, true, true);
}

int32_t TStorageHub::RemoveComplexInstrumentsFromGlobal(const char* name)
{
    if (name == nullptr)
        return MDL_INVALID_ARGUMENT;
    // Names are stored in upper case by AddAll, so the name must be raised before erasing. An
    // empty name is looked up like any other.
    return m_complexInstruments.GetGroups().erase(StrUpper(name)) == 0 ? MDL_NOT_FOUND : MDL_OK;
}

int32_t TStorageHub::GetGroupsOfInstrumentsAndClassesFromGlobal(const char* name,
                                                                MDL_Array<MDL_GroupOfInstrumentsAndClasses>** out)
{
    // With allAsText off, a group whose list is marked as covering every code is handed out with
    // that list empty.
    return HandOut(m_memory, m_groupsOfInstrumentsAndClasses, name, &MDL_GroupOfInstrumentsAndClasses::groupName,
                   &MDL_GroupOfInstrumentsAndClasses::lsClassCodes,
                   &MDL_GroupOfInstrumentsAndClasses::lsInstrumentCodes, false,
                   &TMemory::ConstructArrayGroupsOfInstrumentsAndClasses, out);
}

int32_t TStorageHub::AddGroupsOfInstrumentsAndClassesToGlobal(
    const MDL_Array<MDL_GroupOfInstrumentsAndClasses>* records)
{
    // Here "<ALL>" is not a mark for every code, and a list holding just that code is refused. The
    // category functions pass true in the same place.
    return AddAll(m_groupsOfInstrumentsAndClasses, records, &MDL_GroupOfInstrumentsAndClasses::groupName,
                  &MDL_GroupOfInstrumentsAndClasses::lsClassCodes, &MDL_GroupOfInstrumentsAndClasses::lsInstrumentCodes,
                  false, false);
}

int32_t TStorageHub::SetGroupsOfInstrumentsAndClassesToGlobal(
    const MDL_Array<MDL_GroupOfInstrumentsAndClasses>* records)
{
    return AddAll(m_groupsOfInstrumentsAndClasses, records, &MDL_GroupOfInstrumentsAndClasses::groupName,
                  &MDL_GroupOfInstrumentsAndClasses::lsClassCodes, &MDL_GroupOfInstrumentsAndClasses::lsInstrumentCodes,
                  false, true);
}

int32_t TStorageHub::RemoveGroupsOfInstrumentsAndClassesFromGlobal(const char* name)
{
    // An empty name counts as a bad argument here, whereas RemoveComplexInstrumentsFromGlobal
    // looks it up.
    if (name == nullptr || *name == '\0')
        return MDL_INVALID_ARGUMENT;
    return m_groupsOfInstrumentsAndClasses.GetGroups().erase(StrUpper(name)) == 0 ? MDL_NOT_FOUND : MDL_OK;
}

// Succeeds on an empty table too, so the call can be repeated.
int32_t TStorageHub::RemoveAllGroupsOfInstrumentsAndClassesFromGlobal()
{
    m_groupsOfInstrumentsAndClasses.GetGroups().clear();
    return MDL_OK;
}

int32_t TStorageHub::GetComplexInstrumentsTypeWithoutRestrictionsFromGlobal(MDL_Array<char*>** out)
{
    return HandOutCodes(m_complexInstrumentsTypesWithoutRestrictions, out, MDL_NOT_FOUND);
}

int32_t TStorageHub::SetComplexInstrumentsTypeWithoutRestrictionsToGlobal(const MDL_Array<char*>* types)
{
    if (types == nullptr || (types->count != 0 && types->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    // The new list is gathered aside, so one bad code leaves both the table and the setting as
    // they were. Codes are raised because the permission check looks them up in upper case, and
    // the set folds duplicates: "a" and "A" become one "A". An empty array is accepted and leaves
    // no category free of restriction.
    std::set<std::string> upper;
    for (uint64_t i = 0; i < types->count; ++i)
    {
        if (types->items[i] == nullptr || *types->items[i] == '\0' || !IsStorable(types->items[i], false))
            return MDL_INVALID_ARGUMENT;
        upper.insert(StrUpper(types->items[i]));
    }
    m_complexInstrumentsTypesWithoutRestrictions = upper;
    // This list lives in the General section and is written to the parser at once, so that the
    // table and the setting agree.
    m_parser->SetIniParam(GeneralSection(),
                          TIniParser::GetIniParamCode(TIniParser::ipcComplexInstrumentsTypesWithoutRestrictions),
                          ListToString(upper, ","));
    return MDL_OK;
}

int32_t TStorageHub::RemoveComplexInstrumentsTypeWithoutRestrictionsToGlobal()
{
    m_complexInstrumentsTypesWithoutRestrictions.clear();
    const auto general = m_parser->FindIniSection(iscGeneral);
    // The section is tested before it is used, since the search may end without one. The call
    // answers MDL_OK whether or not there was anything to remove.
    if (m_parser->IsSectionExist(general))
        general->second.erase(TIniParser::GetIniParamCode(TIniParser::ipcComplexInstrumentsTypesWithoutRestrictions));
    return MDL_OK;
}

// Adds to the table without clearing it, and a client already there gets the new set in place of
// the old. The client code is kept as written and the categories are raised to upper case. A
// client without categories still gets an entry, which matters because the permission check takes
// an existing entry as final.
void TStorageHub::ParseComplexFIApprovedClientsList(const TSection& section)
{
    for (const auto& [client, value] : section)
    {
        std::set<std::string> categories;
        for (const std::string& code : BoardListToVector(StrUpper(value).c_str(), ',', true))
            categories.insert(code);
        m_complexFIApprovedClients[client] = std::move(categories);
    }
}

void TStorageHub::ParseComplexFIApprovedClients_Lite(const TIniParser* reader)
{
    // Cleared before the reader is tested, so a null reader or a missing section leaves no
    // approvals.
    m_complexFIApprovedClients.clear();
    if (reader == nullptr)
        return;
    const auto found = reader->FindIniSection(iscComplexFIApprovedClients);
    if (reader->IsSectionExist(found))
        ParseComplexFIApprovedClientsList(found->second);
}

void TStorageHub::SettingToStrComplexFIApprovedClientsList(const TSection* /*section*/, std::string* text) const
{
    text->clear();
    // Each client gives one line, including a client with no categories, whose line has nothing
    // after the equals sign.
    for (const auto& [client, categories] : m_complexFIApprovedClients)
        *text += client + "=" + StrUpper(ListToString(categories, ",")) + "\n";
}

namespace
{
// Every approval checked to read back before anything changes.
bool IsStorableApprovals(const MDL_Array<MDL_ClientFIApproves>& approvals)
{
    if (approvals.count != 0 && approvals.items == nullptr)
        return false;
    for (uint64_t i = 0; i < approvals.count; ++i)
    {
        const MDL_ClientFIApproves& approval = approvals.items[i];
        // In this record the field complexityType carries the client code and lsClients the
        // categories approved for that client.
        const char* client = approval.complexityType;
        if (std::memchr(client, '\0', sizeof approval.complexityType) == nullptr || *client == '\0' ||
            !IsStorable(client, false))
            return false;
        const MDL_Array<char*>& categories = approval.lsClients;
        // No categories at all is acceptable here: the client is then stored with an empty set.
        if (categories.count != 0 && categories.items == nullptr)
            return false;
        for (uint64_t k = 0; k < categories.count; ++k)
            if (categories.items[k] == nullptr || *categories.items[k] == '\0' ||
                !IsStorable(categories.items[k], false))
                return false;
    }
    return true;
}
} // namespace

int32_t TStorageHub::AddComplexFIApprovedClientsToGlobal(const MDL_Array<MDL_ClientFIApproves>* approvals)
{
    if (approvals == nullptr || !IsStorableApprovals(*approvals))
        return MDL_INVALID_ARGUMENT;
    // Every client is compared with the table before the first is inserted, so a clash adds none
    // of them. A client repeated within the call is not a clash, and its last record wins.
    for (uint64_t i = 0; i < approvals->count; ++i)
        if (m_complexFIApprovedClients.count(approvals->items[i].complexityType) != 0)
            return MDL_ALREADY_EXISTS;
    for (uint64_t i = 0; i < approvals->count; ++i)
    {
        std::set<std::string> categories;
        const MDL_Array<char*>& codes = approvals->items[i].lsClients;
        for (uint64_t k = 0; k < codes.count; ++k)
            categories.insert(StrUpper(codes.items[k]));
        m_complexFIApprovedClients[approvals->items[i].complexityType] = std::move(categories);
    }
    return MDL_OK;
}

int32_t TStorageHub::SetComplexFIApprovedClientsToGlobal(const MDL_Array<MDL_ClientFIApproves>* approvals)
{
    if (approvals == nullptr || !IsStorableApprovals(*approvals))
        return MDL_INVALID_ARGUMENT;
    // The approvals are checked before the clear, so bad input does not cost the old table. The
    // call below checks them again, with the same result, and finds no existing client because the
    // table is empty.
    m_complexFIApprovedClients.clear();
    return AddComplexFIApprovedClientsToGlobal(approvals);
}

int32_t TStorageHub::RemoveComplexFIApprovedClientsFromGlobal(const char* client)
{
    if (client == nullptr)
        return MDL_INVALID_ARGUMENT;
    return m_complexFIApprovedClients.erase(client) == 0 ? MDL_NOT_FOUND : MDL_OK;
}

int32_t TStorageHub::GetComplexFIApprovedClientsFromGlobal(const char* client, MDL_Array<MDL_ClientFIApproves>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The pairs point at the sets inside the table, and the table stays unchanged until the array
    // is filled.
    std::vector<std::pair<std::string, const std::set<std::string>*>> rows;
    if (client != nullptr)
    {
        const auto found = m_complexFIApprovedClients.find(client);
        if (found == m_complexFIApprovedClients.end())
            return MDL_NOT_FOUND;
        // The client code comes from the table's own key here, not from the caller's text.
        rows.emplace_back(found->first, &found->second);
    }
    else
    {
        for (const auto& [code, categories] : m_complexFIApprovedClients)
            rows.emplace_back(code, &categories);
    }
    MDL_Array<MDL_ClientFIApproves>* list = m_memory.ConstructArrayClientFIApproves(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        MDL_ClientFIApproves& record = list->items[i];
        strncpy_0(record.complexityType, rows[i].first, kCodeLength + 1);
        // The plain set is copied into a row list so that FillList can serve this record too.
        TRowListWithAll codes;
        codes.rows = *rows[i].second;
        FillList(m_memory, record.lsClients, codes, false);
    }
    *out = list;
    return MDL_OK;
}

bool TStorageHub::IsQualClient(const std::string& client, const TClientSettingsData& context) const
{
    const bool listed = m_clientCvals.count(client) != 0;
    // In mode 1 the list names the qualified clients, and in mode 2 it names those the list does
    // not qualify. With mode 2, a client missing from the list is qualified at once, while a
    // listed one still has the restriction set below to qualify it. In any other mode the list has
    // no say.
    if ((m_clientCvalMode == 1 && listed) || (m_clientCvalMode == 2 && !listed))
        return true;
    // The context's restriction set is resolved here, so a context no
    // earlier query has resolved is answered from its template too.
    const TRestrictions* restrictions = GetPRestrictionsOfContext(context);
    return restrictions != nullptr && restrictions->m_qualifiedInvestors;
}

bool TStorageHub::CheckInstrumentComplexityPermission(const TClientSettingsData& context, const char* client,
                                                      const char* category) const
{
    // With the control switched off everything passes, even a null client, so this test has to
    // come before the one on the client.
    if (!m_complexInstrumentsAccessControl)
        return true;
    // No client is no one to approve: a deal without one is not let through
    // by the checks below.
    if (client == nullptr)
        return false;
    // An empty client code is replaced by the code that stands for it in the settings, so
    // approvals can be given to deals without a code.
    const std::string code = *client == '\0' ? DLConst::EMPTY_CLIENT_INI_CODE : std::string(client);
    if (category == nullptr || *category == '\0')
        return true;
    const std::string upper = StrUpper(category);
    if (m_complexInstrumentsTypesWithoutRestrictions.count(upper) != 0)
        return true;
    if (IsQualClient(code, context))
        return true;
    const auto approved = m_complexFIApprovedClients.find(code);
    // A client with an approval entry is judged by that entry alone: a category missing from it is
    // refused even if the context's restriction set would grant it. An entry with an empty set
    // therefore refuses each category that gets this far.
    if (approved != m_complexFIApprovedClients.end())
        return approved->second.count(upper) != 0;
    // Reached by clients with no approval entry of their own. The categories granted by the
    // context decide, and without a restriction set the answer is no.
    if (context.restrictions != nullptr)
        return context.restrictions->m_accessToComplexInstruments.count(upper) != 0;
    return false;
}
} // namespace DL
