// Templates of the four kinds and their client lists: creating, removing
// and renaming templates, the lists of templates and client sections, the
// client and leverage lists of every kind, moves between templates,
// descriptions, the flag keys of template sections, the template a client
// or a leverage finds, and user sections.
//
// A template lives in the reader's sections and in the caches that parsed
// it; every edit here checks all of them before it changes any, so a
// refusal leaves the library as it was.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "HubRowHelpers.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"
#include "TIniSettingCacheMargin.h"
#include "Tolerance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace DL
{
namespace
{
// The limit applies to template names and client codes alike. The buffers handed out are one byte
// longer, for the closing zero.
constexpr std::size_t kCodeLength = 12;
constexpr std::size_t kDescriptionLength = 50;

const std::string& PartText(TIniParser::EPartIniSectCodeNum code)
{
    return TIniParser::GetPartIniSectCode(code);
}

// Whether a text reads back as given from a section line: no control
// character and no comment mark; a code or a key neither brackets, "="
// nor (being an item of comma lists) ",", and no space at either end.
bool ReadsBack(const std::string& text, bool isCode)
{
    for (const char c : text)
    {
        // Without the cast a signed char would make letters above 0x7f negative, and they would be
        // refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == ';')
            return false;
        // A description may hold these characters because it is a whole value, whereas a code
        // becomes part of a section name or an item of a list.
        if (isCode && (c == '[' || c == ']' || c == '=' || c == ','))
            return false;
    }
    // Spaces inside a code are allowed, so "A B" passes and " AB" does not. An empty text passes
    // as well, which is why the callers test for a missing name separately.
    return !isCode || text.empty() || (text.front() != ' ' && text.back() != ' ');
}

// The names of a rename: 3 for a missing name or a new name that would not
// read back, 15 when either is longer than a code.
int32_t CheckRenameNames(const char* name, const char* newName)
{
    // Only the new name is tested for its characters. The old one is merely looked up, so a
    // template can still be renamed away from a name that could not be given today.
    if (name == nullptr || *name == '\0' || newName == nullptr || *newName == '\0' || !ReadsBack(newName, true))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(name) > kCodeLength || std::strlen(newName) > kCodeLength)
        return MDL_TEMPLATE_CODE_TOO_LONG;
    return MDL_OK;
}

// The opening of a rename: the names checked (CheckRenameNames), then
// section is the name of the template's section of type.
#define HUB_RENAMED_TEMPLATE_OR_RETURN(type, name, newName, section)                                                   \
    HUB_RETURN_IF_REFUSED(CheckRenameNames(name, newName))                                                             \
    const std::string section = TemplateSectionName(type, name);

// A client list as written: split at ",", spaces around each code dropped,
// empty items passed over, ascending and without repeats. Codes over 12
// characters are kept here; the readers leave them out.
std::set<std::string> ReadClientList(const TSettingsSection* section)
{
    std::set<std::string> codes;
    const DL::TIniFound value = TIniParser::FindParam(section, TIniParser::ipcClients);
    if (value == nullptr)
        return codes;
    // The value "B, A,,B" gives "A" and "B". Because every edit writes the set back, the stored
    // list becomes ordered and free of repeats the first time it is changed.
    for (const std::string& code : BoardListToVector(value->c_str(), ',', true))
        if (!code.empty())
            codes.insert(code);
    return codes;
}

// Leaves overlong codes out instead of cutting them, since a cut code could be mistaken for that
// of another client. Edits work on the full list, so such codes stay in the section when another
// client is added or removed.
std::set<std::string> ShortCodes(const std::set<std::string>& codes)
{
    std::set<std::string> kept;
    for (const std::string& code : codes)
        if (code.size() <= kCodeLength)
            kept.insert(code);
    return kept;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The sizes are compared first because the subtraction is unsigned and would wrap round for a
    // text shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    // No size test is needed: a text shorter than the start compares unequal.
    return text.compare(0, start.size(), start) == 0;
}

// A leverage as the lists write it: two decimals at most, no trailing
// zeros; a value within 0.001 of zero is zero.
std::string LeverageText(double leverage)
{
    // This also turns a small negative value into plain zero, so -0.0005, which
    // SetIncludeClientsWithLeverage lets through, is written as zero without a sign.
    if (std::abs(leverage) < 0.001)
        leverage = 0;
    return DoubleToStringWithWidth(leverage, 2, 20);
}
// Whether a client added to a missing template of the kind creates it.
bool CreatedOnAdd(int32_t type)
{
// The rows of the .def file unfold into a chain of tests, one for each kind, so a new kind is
// added there and not here.
#define HUB_TEMPLATE_KIND(kind, word, suffix, createdOnAdd)                                                            \
    if (type == kind)                                                                                                  \
        return createdOnAdd;
#include "HubTemplateKinds.def"
#undef HUB_TEMPLATE_KIND
    return false;
}
} // namespace

// ---- Shared steps ----

std::string TStorageHub::TemplateSuffix(int32_t type)
{
    // Pairs each kind with the ending of its section names. The pairs come from the same .def file
    // as CreatedOnAdd, so the two cannot disagree about which kinds exist.
    struct Kind
    {
        int32_t type;
        TIniParser::EPartIniSectCodeNum suffix;
    };
    static const Kind kinds[] = {
#define HUB_TEMPLATE_KIND(kind, word, suffix, createdOnAdd) {kind, suffix},
#include "HubTemplateKinds.def"
#undef HUB_TEMPLATE_KIND
    };
    for (const Kind& kind : kinds)
        if (kind.type == type)
            return PartText(kind.suffix);
    // An empty suffix means the kind is unknown. TemplateSectionName passes this on as an empty
    // section name.
    return std::string();
}

// A section name is the common prefix, the template's name and the suffix of the kind. Callers
// that may get an unknown kind test for an empty result before they use it.
std::string TStorageHub::TemplateSectionName(int32_t type, const std::string& name)
{
    const std::string suffix = TemplateSuffix(type);
    return suffix.empty() ? std::string() : PartText(TIniParser::pisccl) + name + suffix;
}

// Checks the code in an order that matters: null first, because the later tests read the text,
// then its characters, then its length. CheckTemplateName is its twin with a different refusal for
// an overlong name.
int32_t TStorageHub::CheckClientCode(const char* code)
{
    if (code == nullptr || *code == '\0' || !ReadsBack(code, true))
        return MDL_INVALID_ARGUMENT;
    return std::strlen(code) > kCodeLength ? MDL_CLIENT_CODE_TOO_LONG : MDL_OK;
}

int32_t TStorageHub::CheckTemplateName(const char* name)
{
    if (name == nullptr || *name == '\0' || !ReadsBack(name, true))
        return MDL_INVALID_ARGUMENT;
    return std::strlen(name) > kCodeLength ? MDL_TEMPLATE_CODE_TOO_LONG : MDL_OK;
}

// Lists the sections of one template: the main one first, if it exists, then its limit-kind
// sections. The names come back as they are spelled in the dictionary and as copies, so callers
// may move or remove the sections while they go through the result.
std::vector<std::string> TStorageHub::TemplateSections(const std::string& mainSection) const
{
    std::vector<std::string> names;
    const auto main = m_parser->FindIniSection(mainSection);
    if (m_parser->IsSectionExist(main))
        names.push_back(main->first);
    // The dictionary orders names by their upper-case bytes: those that
    // start with one upper-case text follow each other from its lower bound.
    const std::string limitKinds =
        StrUpper(mainSection) + TIniParser::GetPartIniSectCodeUp(TIniParser::pisc_LimitKind_);
    const TIniSections& sections = m_parser->GetSections();
    // The search starts at the first possible limit-kind section and ends at the first name
    // outside the range, so the rest of the dictionary is not visited.
    for (auto it = sections.lower_bound(limitKinds); it != sections.end(); ++it)
    {
        const std::string upper = StrUpper(it->first);
        if (!StartsWith(upper, limitKinds))
            break;
        // A name that stops right after the limit-kind mark names no kind and is passed over.
        if (upper.size() > limitKinds.size())
            names.push_back(it->first);
    }
    return names;
}

void TStorageHub::RefileSection(const std::string& name)
{
    // A template's group entry, and the index entries that point at it, go
    // only with its last section, so all its sections are filed anew.
    std::vector<TIniParser::TSectionIt> sections;
    // The iterators are all collected before the first change to the groups.
    for (const std::string& section : TemplateSections(name))
        sections.push_back(m_parser->FindIniSection(section));
    // Removing and adding are separate passes on purpose. If each section were added back at once,
    // the group would never become empty and its old entry would survive.
    for (const TIniParser::TSectionIt& it : sections)
        m_parser->RemoveSectionFromSectionsGroup(it);
    for (const TIniParser::TSectionIt& it : sections)
        m_parser->AddSectionIntoSectionsGroup(it);
}

// Renews what is derived from the sections after an edit has finished. The edits here call it
// after their last change to the sections, because anything derived earlier would describe a
// half-finished state.
void TStorageHub::TemplatesEdited()
{
    m_parser->RefreshSectionNames();
    // The logic parser is replaced as a whole, after the section names are refreshed, since it is
    // built from the parser. The previous object is destroyed, so nothing may keep a reference
    // into it across an edit.
    m_logicParser = std::make_unique<TIniLogicParser>(*m_parser);
    m_clientTemplateNames = m_logicParser->GetClientTemplateNames("CL", "_CLIENT_TEMPLATE");
    m_clientTemplateNamesBySection.reset();
    // The names were computed afresh just above, so they are marked as current. The two look-ups
    // around this line are only emptied.
    m_clientTemplateNamesStale = false;
    m_templateClientIndex.reset();
    // The caches' own look-ups of a client's or leverage's template follow.
    m_clientMarginCache->ForgetTemplateLookups();
    m_securityRestrictionsCache->ForgetTemplateLookups();
    m_restrictionsCache->ForgetTemplateLookups();
    // Sections came or went: the tags and boards they named with them.
    SectionIndexesEdited();
}

// Hands a text out in a buffer of the hub's store. The width counts the closing zero and must be
// at least 1, since width - 1 would otherwise wrap round.
int32_t TStorageHub::HandOutText(const std::string& text, std::size_t width, char** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    char* copy = m_memory.ConstructString(width);
    // A longer text is cut to fit. With a width of 13, "ABC" is copied as 3 characters and the
    // other 10 bytes are zeroed, while a text of 20 characters keeps its first 12.
    const std::size_t length = std::min(text.size(), width - 1);
    std::memcpy(copy, text.data(), length);
    std::memset(copy + length, 0, width - length);
    *out = copy;
    return MDL_OK;
}

// ---- Creating, removing, renaming ----

int32_t TStorageHub::AddTemplate(const char* name, ETemplateType type)
{
    if (const int32_t checked = CheckTemplateName(name); checked != MDL_OK)
        return checked;
    const std::string section = TemplateSectionName(type, name);
    if (m_parser->IsSectionExist(section))
        return MDL_ALREADY_EXISTS;
    // A new template starts with a client list that is present but empty.
    const TSettingsSection onlyClients{{ParamKey(TIniParser::ipcClients), std::string()}};
    std::vector<std::string> limitKindSections;
    // A margin template also gets a section for each limit kind that the general section names.
    // Without that key it gets the main section alone.
    if (type == ettMarginTemplate)
    {
        const DL::TIniFound kinds = TIniParser::FindParam(m_parser->SectionOf(TIniParser::GetIniSectCode(iscGeneral)),
                                                          TIniParser::ipcLimitKinds);
        if (kinds != nullptr)
        {
            // Kind 0 has no section of its own, since the main section stands for it. With kinds
            // "0,1,2" the template gets the main section and two more, for 1 and 2.
            for (const std::string& kind : BoardListToVectorWithoutDuplicates(kinds->c_str(), true, ','))
                if (!kind.empty() && kind != "0")
                    limitKindSections.push_back(section + PartText(TIniParser::pisc_LimitKind_) + kind);
        }
        // A stray limit-kind section of the name would be taken over.
        for (const std::string& kindSection : limitKindSections)
            if (m_parser->IsSectionExist(kindSection))
                return MDL_ALREADY_EXISTS;
    }
    // The first change comes only here, after the main name and every limit-kind name have been
    // found free.
    m_parser->AddIniSection(section, onlyClients);
    for (const std::string& kindSection : limitKindSections)
        m_parser->AddIniSection(kindSection, onlyClients);
    // The margin cache is told of its new template directly, before the derived look-ups are
    // renewed.
    if (type == ettMarginTemplate)
        m_clientMarginCache->AddTemplate(name);
    TemplatesEdited();
    return MDL_OK;
}

int32_t TStorageHub::AddClientTemplate(const char* name)
{
    return AddTemplate(name, ettClientTemplate);
}

int32_t TStorageHub::AddMarginTemplate(const char* name)
{
    return AddTemplate(name, ettMarginTemplate);
}

int32_t TStorageHub::AddRestrictionTemplate(const char* name)
{
    if (const int32_t checked = CheckTemplateName(name); checked != MDL_OK)
        return checked;
    // A section of the name that the cache does not know yet (another
    // spelling) would be emptied by the cache's new entry.
    if (m_restrictionsCache->IsTemplateExist(name) ||
        m_parser->IsSectionExist(TemplateSectionName(ettRestrictionTemplate, name)))
        return MDL_ALREADY_EXISTS;
    // The cache makes the new entry, so no section is added here as AddTemplate does. Its answer
    // is kept until the derived data has been renewed and is then returned.
    const int32_t code = m_restrictionsCache->AddTemplate(name);
    TemplatesEdited();
    return code;
}

// Removes a main section with its limit-kind sections. It works on the parser alone; the callers
// drop the parsed record from the cache of their kind.
int32_t TStorageHub::RemoveTemplate(const char* name, const char* suffix)
{
    if (const int32_t checked = CheckTemplateName(name); checked != MDL_OK)
        return checked;
    const std::string section = PartText(TIniParser::pisccl) + name + suffix;
    if (!m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    // Limit-kind sections of the name as written, collected before the
    // main section goes.
    const std::string limitKinds = section + PartText(TIniParser::pisc_LimitKind_);
    // The names are copied first because removing sections while going through them would
    // invalidate the loop.
    std::vector<std::string> names;
    for (const auto& [other, parameters] : m_parser->GetSections())
        if (other.size() > limitKinds.size() && StartsWith(other, limitKinds))
            names.push_back(other);
    m_parser->RemoveIniSection(section);
    // If the main section is still there the call stops, so its limit-kind sections are not taken
    // away from under it.
    if (m_parser->IsSectionExist(section))
        return MDL_NOT_COMPLETED;
    for (const std::string& other : names)
        m_parser->RemoveIniSection(other);
    TemplatesEdited();
    return MDL_OK;
}

// Repeats the tests of RemoveTemplate ahead of it, because the callers drop a parsed record in
// between and must not do so for a request that will be refused.
int32_t TStorageHub::CheckTemplateToRemove(ETemplateType type, const char* name) const
{
    if (const int32_t checked = CheckTemplateName(name); checked != MDL_OK)
        return checked;
    // Nothing is dropped for a template that is not there.
    return m_parser->IsSectionExist(TemplateSectionName(type, name)) ? MDL_OK : MDL_TEMPLATE_MISSING;
}

int32_t TStorageHub::RemoveClientTemplate(const char* name)
{
    if (const int32_t checked = CheckTemplateToRemove(ettClientTemplate, name); checked != MDL_OK)
        return checked;
    m_securityRestrictionsCache->RemoveParsedTemplateSettings(name);
    // The client template itself decides the answer. Its commission-scale companion is removed
    // only after this has succeeded.
    const int32_t code = RemoveTemplate(name, PartText(TIniParser::pisc_Client_Template).c_str());
    if (code != MDL_OK)
        return code;
    // The companion may be missing; the template is removed all the same.
    RemoveTemplate(name, PartText(TIniParser::pisc_CommissionScale_Template).c_str());
    return MDL_OK;
}

int32_t TStorageHub::RemoveMarginTemplate(const char* name)
{
    if (const int32_t checked = CheckTemplateToRemove(ettMarginTemplate, name); checked != MDL_OK)
        return checked;
    m_clientMarginCache->RemoveParsedTemplateSettings(name);
    return RemoveTemplate(name, PartText(TIniParser::pisc_Margin_Template).c_str());
}

int32_t TStorageHub::RemoveRestrictionTemplate(const char* name)
{
    if (name == nullptr || *name == '\0')
        return MDL_INVALID_ARGUMENT;
    // Unlike the other two removals, this one lets the cache decide whether the template exists,
    // and the section goes only once the cache has given its consent.
    const std::string section = TemplateSectionName(ettRestrictionTemplate, name);
    const int32_t code = m_restrictionsCache->RemoveTemplate(name);
    if (code != MDL_OK)
        return code;
    m_parser->RemoveIniSection(section);
    TemplatesEdited();
    return MDL_OK;
}

// Renames a client template along with its commission-scale companion, the limit-kind sections of
// both and its volume-based commission. The work has three stages: collect all new names, refuse
// if one is taken, then move the record, the sections and the commission.
int32_t TStorageHub::RenameClientTemplate(const char* name, const char* newName)
{
    HUB_RENAMED_TEMPLATE_OR_RETURN(ettClientTemplate, name, newName, oldSection)
    // The description is read from the parsed record, nothing is handed out.
    if (m_useClientSettingsProfiles && m_parser->IsSectionExist(oldSection))
    {
        // With profiles in use, a template that has a description may only take a valid profile
        // name. One without a description may take any name.
        const TClientSecurityRestrictions* record = m_securityRestrictionsCache->GetTemplateSettings(name);
        if (record != nullptr && !record->m_templateDescription.empty() && !IsValidProfile(newName))
            return MDL_NOT_A_PROFILE_NUMBER;
    }
    if (!m_parser->IsSectionExist(oldSection))
        return MDL_TEMPLATE_MISSING;

    // Every section that takes the new name: the template's own and its
    // commission-scale companion's, each with its limit kinds; its
    // volume-based commission follows with its store.
    std::vector<std::pair<std::string, std::string>> renames;
    // Only the front of each section name is exchanged. What follows it, such as a limit-kind
    // ending, is carried over as spelled, so every section keeps its kind.
    const auto collect = [&](ETemplateType type)
    {
        const std::string from = TemplateSectionName(type, name);
        const std::string to = TemplateSectionName(type, newName);
        for (const std::string& section : TemplateSections(from))
            renames.emplace_back(section, to + section.substr(from.size()));
    };
    collect(ettClientTemplate);
    collect(ettCommissionScaleTemplate);
    // Names that differ only in case mean the same template. The tests for a taken name would then
    // find the template itself and refuse a mere change of spelling, so they are skipped.
    const bool sameTemplate = StrUpper(name) == StrUpper(newName);
    // A name taken anywhere refuses the rename before anything changes.
    const TClientSecurityRestrictions* taken = nullptr;
    if (!sameTemplate)
    {
        // An entry without a record only remembers that no such template was found. It does not
        // count as a taken name, which is why the pointer is tested and not the presence of the
        // entry.
        const auto parsed = m_securityRestrictionsCache->GetParsedTemplateSettings().find(newName);
        if (parsed != m_securityRestrictionsCache->GetParsedTemplateSettings().end())
            taken = parsed->second.get();
        if (taken != nullptr || m_parser->GetClientTemplateSettings().count(newName) != 0 ||
            HoldsTemplateVolumeBasedCommission(newName))
            return MDL_ALREADY_EXISTS;
        // All target sections are tested before any is moved, so the template cannot end up split
        // between its two names.
        for (const auto& [from, to] : renames)
            if (m_parser->IsSectionExist(to))
                return MDL_ALREADY_EXISTS;
    }

    // The parsed record moves with the name; a memo of a missing template
    // under the new name is dropped first.
    m_securityRestrictionsCache->GetTemplateSettings(name);
    if (!sameTemplate)
        m_securityRestrictionsCache->RemoveParsedTemplateSettings(newName);
    // When both names are spelled alike there is nothing to rename in the cache.
    if (name != std::string(newName))
        m_securityRestrictionsCache->RenameParsedTemplate(name, newName);
    for (const auto& [from, to] : renames)
        MoveSection(*m_parser, from, to);
    RenameTemplateVolumeBasedCommission(name, newName);
    TemplatesEdited();
    // The scales and commission records found for the template's clients
    // name its old sections.
    ForgetCommScales();
    return MDL_OK;
}

// Two holders must agree to the rename, the restriction cache and the parser. Both are asked
// before either changes: a new name known to the cache is refused first, then an old name it does
// not know, then the sections are tested.
int32_t TStorageHub::RenameRestrictionTemplate(const char* oldName, const char* newName)
{
    HUB_RENAMED_TEMPLATE_OR_RETURN(ettRestrictionTemplate, oldName, newName, from)
    const std::string to = TemplateSectionName(ettRestrictionTemplate, newName);
    if (m_useClientSettingsProfiles && !IsValidProfile(newName))
    {
        // The description is read from the section's text, so no parsed record is needed to decide
        // this.
        const DL::TIniFound description =
            TIniParser::FindParam(m_parser->SectionOf(from), TIniParser::ipcTemplateDescription);
        if (description != nullptr && !description->empty())
            return MDL_NOT_A_PROFILE_NUMBER;
    }
    if (m_restrictionsCache->IsTemplateExist(newName))
        return MDL_ALREADY_EXISTS;
    if (!m_restrictionsCache->IsTemplateExist(oldName))
        return MDL_NOT_FOUND;
    // For a change of case alone the target section is the source itself, so its presence must not
    // count as a taken name.
    const bool sameSection = StrUpper(from) == StrUpper(to);
    // The section must be renamable before the cache takes the new name.
    if (!m_parser->IsSectionExist(from))
        return MDL_TEMPLATE_MISSING;
    if (!sameSection && m_parser->IsSectionExist(to))
        return MDL_ALREADY_EXISTS;
    // The cache goes first because it may still refuse, and then the section has not been moved.
    const int32_t code = m_restrictionsCache->RenameTemplate(oldName, newName);
    if (code != MDL_OK)
        return code;
    MoveSection(*m_parser, from, to);
    TemplatesEdited();
    return MDL_OK;
}

// Besides its main and limit-kind sections, a margin template has sections for sets of
// instruments. TemplateSections does not find those, so the caller passes the names of the sets in
// setNames.
int32_t TStorageHub::RenameMarginTemplate(const std::vector<std::string>& setNames, const char* oldName,
                                          const char* newName)
{
    HUB_RENAMED_TEMPLATE_OR_RETURN(ettMarginTemplate, oldName, newName, from)
    const auto& templates = m_parser->GetMarginTemplateSettings();
    if (m_useClientSettingsProfiles && !IsValidProfile(newName))
    {
        const DL::TIniFound description =
            TIniParser::FindParam(m_parser->SectionOf(from), TIniParser::ipcTemplateDescription);
        if (description != nullptr && !description->empty())
            return MDL_NOT_A_PROFILE_NUMBER;
    }
    // A taken new name is reported before a missing old one. Both are looked up in the parser's
    // index of margin templates, not in the cache.
    if (templates.count(newName) != 0)
        return MDL_ALREADY_EXISTS;
    if (templates.count(oldName) == 0)
        return MDL_TEMPLATE_MISSING;
    // Every section that takes the new name, checked before any moves.
    std::vector<std::pair<std::string, std::string>> renames;
    const std::string to = TemplateSectionName(ettMarginTemplate, newName);
    for (const std::string& section : TemplateSections(from))
        renames.emplace_back(section, to + section.substr(from.size()));
    const std::string cl = PartText(TIniParser::pisccl);
    const std::string sets = PartText(TIniParser::pisc_SetOfInstruments_);
    const std::string tail = PartText(TIniParser::pisc_Template);
    for (const std::string& set : setNames)
    {
        // In such a section the template's name stands in front and the set's name in the middle,
        // so the new name is put together again from its parts. Sets without a section for this
        // template are passed over.
        const std::string setSection = cl + oldName + sets + set + tail;
        if (m_parser->IsSectionExist(setSection))
            renames.emplace_back(setSection, cl + newName + sets + set + tail);
    }
    const bool sameTemplate = StrUpper(oldName) == StrUpper(newName);
    // The test covers the sections of the sets too, so one taken set section refuses the whole
    // rename.
    if (!sameTemplate)
        for (const auto& [oldSection, newSection] : renames)
            if (m_parser->IsSectionExist(newSection))
                return MDL_ALREADY_EXISTS;
    // Nothing from here on is expected to refuse: the parsed record is renamed, then the sections
    // follow.
    m_clientMarginCache->RenameParsedTemplate(oldName, newName);
    for (const auto& [oldSection, newSection] : renames)
        MoveSection(*m_parser, oldSection, newSection);
    TemplatesEdited();
    return MDL_OK;
}
#undef HUB_RENAMED_TEMPLATE_OR_RETURN

// ---- Lists of templates and client sections ----

int32_t TStorageHub::GetListOfTemplates(MDL_Array<char*>** out, const char* suffix)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const std::string cl = PartText(TIniParser::pisccl);
    const std::string end = suffix;
    std::vector<std::string> names;
    // The name must be longer than prefix and suffix together, so a template with an empty name is
    // left out. With a prefix of 2 characters and a suffix of 16, a section name of 21 yields a
    // template name of 3. Limit-kind sections continue after the suffix and so do not match.
    for (const auto& [name, section] : m_parser->GetSections())
        if (name.size() > cl.size() + end.size() && StartsWith(name, cl) && EndsWith(name, end))
            names.push_back(name.substr(cl.size(), name.size() - cl.size() - end.size()));
    return HandOutTexts(m_memory, names, out);
}

int32_t TStorageHub::GetListOfClientTemplates(MDL_Array<char*>** out)
{
    return GetListOfTemplates(out, PartText(TIniParser::pisc_Client_Template).c_str());
}

int32_t TStorageHub::GetListOfMarginTemplates(MDL_Array<char*>** out)
{
    return GetListOfTemplates(out, PartText(TIniParser::pisc_Margin_Template).c_str());
}

int32_t TStorageHub::GetListOfRestrictionTemplates(MDL_Array<char*>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // These names come from the restriction cache and not from the section names as for the other
    // kinds. The set puts them in ascending order.
    std::set<std::string> names;
    for (const auto& [name, entry] : m_restrictionsCache->GetParsedTemplateSettings())
        if (!name.empty())
            names.insert(name);
    return HandOutTexts(m_memory, names, out);
}

int32_t TStorageHub::GetListOfClientSettings(MDL_Array<char*>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::vector<std::string> codes;
    for (const auto& [code, section] : m_parser->GetClientSettings())
        codes.push_back(code);
    // Having no client section at all is reported as MDL_NOT_FOUND and not as an empty list.
    if (codes.empty())
        return MDL_NOT_FOUND;
    return HandOutZeroedCodes(m_memory, codes, out, kCodeLength);
}

// ---- Client lists ----

bool TStorageHub::IsClientInKind(ETemplateType type, const std::string& clientCode, const std::string& except) const
{
    // Tells whether a template of the kind already lists the client, which keeps a client from
    // being added to two templates of one kind. The section named by except, with its limit kinds,
    // is left out, so a move can ignore the template the client comes from.
    const std::string suffix = TemplateSuffix(type);
    const std::string exceptUp = StrUpper(except);
    const std::string exceptKinds = exceptUp + TIniParser::GetPartIniSectCodeUp(TIniParser::pisc_LimitKind_);
    // Only the sections the index files under the code can list it.
    const TTemplateClientIndex& index = TemplateClientIndex();
    const auto candidates = index.find(clientCode);
    if (candidates == index.end())
        return false;
    for (const std::string& name : candidates->second)
    {
        // The suffix may stand anywhere in the name, because in a limit-kind section more text
        // follows it.
        if (name.find(suffix) == std::string::npos)
            continue;
        const std::string upper = StrUpper(name);
        if (!except.empty() && (upper == exceptUp || StartsWith(upper, exceptKinds)))
            continue;
        // The index only narrows the search. The section's own list, read afresh, decides.
        if (ReadClientList(m_parser->SectionOf(name)).count(clientCode) != 0)
            return true;
    }
    return false;
}

// A call on one client of a template's list: 3 for a missing template
// name, then the client code's refusal; else section is the template's
// section name.
#define HUB_TEMPLATE_CLIENT_SECTION_OR_RETURN(type, name, clientCode)                                                  \
    if (name == nullptr || *name == '\0')                                                                              \
    {                                                                                                                  \
        return MDL_INVALID_ARGUMENT;                                                                                   \
    }                                                                                                                  \
    if (const int32_t checked = CheckClientCode(clientCode); checked != MDL_OK)                                        \
    {                                                                                                                  \
        return checked;                                                                                                \
    }                                                                                                                  \
    const std::string section = TemplateSectionName(type, name);

// Puts a client on a template's list, creating the template first for the kinds that allow it. All
// refusals about the client come before the creation, so a refused call does not leave a new empty
// template behind.
int32_t TStorageHub::AddItemToTemplateClients(ETemplateType type, const char* name, const char* clientCode)
{
    HUB_TEMPLATE_CLIENT_SECTION_OR_RETURN(type, name, clientCode)
    if (section.empty())
        return MDL_TEMPLATE_MISSING;
    const bool missing = !m_parser->IsSectionExist(section);
    if (missing)
    {
        if (!CreatedOnAdd(type))
            return MDL_TEMPLATE_MISSING;
        // The template is made only once the client is known to fit in.
        if (const int32_t checked = CheckTemplateName(name); checked != MDL_OK)
            return checked;
    }
    // No section is excepted here, so a client already on this very list is refused as well.
    if (IsClientInKind(type, clientCode, std::string()))
        return MDL_ALREADY_EXISTS;
    if (missing)
    {
        // Restriction templates have a maker of their own because their cache takes part in it.
        // The other kinds go through AddTemplate.
        const int32_t made = type == ettRestrictionTemplate ? AddRestrictionTemplate(name) : AddTemplate(name, type);
        if (made != MDL_OK)
            return made;
    }
    // The list is read after the template may have been made, since before that there was no
    // section to read.
    std::set<std::string> codes = ReadClientList(m_parser->SectionOf(section));
    codes.insert(clientCode);
    return WriteTemplateClients(type, name, section, ListToString(codes, ","));
}

int32_t TStorageHub::RemoveItemFromTemplateClients(ETemplateType type, const char* name, const char* clientCode)
{
    HUB_TEMPLATE_CLIENT_SECTION_OR_RETURN(type, name, clientCode)
    if (section.empty() || !m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    std::set<std::string> codes = ReadClientList(m_parser->SectionOf(section));
    // The number of erased codes tells whether the client was on the list. Taking off the last one
    // is allowed and leaves an empty list.
    if (codes.erase(clientCode) == 0)
        return MDL_NOT_FOUND;
    return WriteTemplateClients(type, name, section, ListToString(codes, ","));
}

#undef HUB_TEMPLATE_CLIENT_SECTION_OR_RETURN

// Moves a client in two steps, removal and addition. The targets, the client and the other
// templates of the kind are all tested first, so the usual refusals come before the client has
// left its old list.
int32_t TStorageHub::MoveItemBetweenTemplatesClients(ETemplateType type, const char* from, const char* to,
                                                     const char* clientCode)
{
    if (from == nullptr || *from == '\0' || to == nullptr || *to == '\0')
        return MDL_INVALID_ARGUMENT;
    if (const int32_t checked = CheckClientCode(clientCode); checked != MDL_OK)
        return checked;
    const std::string source = TemplateSectionName(type, from);
    const std::string target = TemplateSectionName(type, to);
    if (target.empty() || !m_parser->IsSectionExist(target) || !m_parser->IsSectionExist(source))
        return MDL_TEMPLATE_MISSING;
    if (ReadClientList(m_parser->SectionOf(source)).count(clientCode) == 0)
        return MDL_NOT_FOUND;
    // The target must take the client before the source lets it go.
    if (IsClientInKind(type, clientCode, source))
        return MDL_ALREADY_EXISTS;
    const int32_t removed = RemoveItemFromTemplateClients(type, from, clientCode);
    if (removed != MDL_OK)
        return removed;
    // The addition searches the whole kind again, the old template included. It can succeed only
    // because the removal came first.
    return AddItemToTemplateClients(type, to, clientCode);
}

int32_t TStorageHub::GetItemsFromTemplateClients(ETemplateType type, const char* name, MDL_Array<char*>** out)
{
    if (name == nullptr || *name == '\0' || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const std::string section = TemplateSectionName(type, name);
    if (section.empty() || !m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    // Codes over 12 characters would not fit the strings handed out, so they are left out here
    // while they remain in the section.
    const std::set<std::string> codes = ShortCodes(ReadClientList(m_parser->SectionOf(section)));
    return ConstructAndFillArrayStringsFromElemList(m_memory, out, codes, codes.size(), kCodeLength + 1);
}

// Replaces the whole client list. Every code is checked before the write, so one bad code leaves
// the old list in force. An array without codes empties the list.
int32_t TStorageHub::SetItemsToTemplateClients(ETemplateType type, const char* name, const MDL_Array<char*>* codes)
{
    if (name == nullptr || *name == '\0' || codes == nullptr || (codes->count != 0 && codes->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    const std::string section = TemplateSectionName(type, name);
    if (section.empty() || !m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    std::set<std::string> list;
    for (uint64_t i = 0; i < codes->count; ++i)
    {
        const char* code = codes->items[i];
        // An empty string is passed over, but a null pointer falls through to CheckClientCode and
        // refuses the call.
        if (code != nullptr && *code == '\0')
            continue;
        if (const int32_t checked = CheckClientCode(code); checked != MDL_OK)
            return checked;
        list.insert(code);
    }
    return WriteTemplateClients(type, name, section, ListToString(list, ","));
}

// The client-list calls of the kinds that callers assign clients to.
// A call of one template kind: the kind's own worker with the kind first.
#define HUB_TEMPLATE_KIND_CALL(call, params, worker, args)                                                             \
    int32_t TStorageHub::call params                                                                                   \
    {                                                                                                                  \
        return worker args;                                                                                            \
    }
// Makes the five public client-list calls of one kind. The parameters and arguments are passed in
// parentheses, so that their commas stay within one macro argument.
#define HUB_CLIENT_LIST_CALLS(kind, word)                                                                              \
    HUB_TEMPLATE_KIND_CALL(AddItemTo##word##TemplateClients, (const char* name, const char* clientCode),               \
                           AddItemToTemplateClients, (kind, name, clientCode))                                         \
    HUB_TEMPLATE_KIND_CALL(RemoveItemFrom##word##TemplateClients, (const char* name, const char* clientCode),          \
                           RemoveItemFromTemplateClients, (kind, name, clientCode))                                    \
    HUB_TEMPLATE_KIND_CALL(MoveItemBetween##word##TemplateClients,                                                     \
                           (const char* from, const char* to, const char* clientCode),                                 \
                           MoveItemBetweenTemplatesClients, (kind, from, to, clientCode))                              \
    HUB_TEMPLATE_KIND_CALL(GetItemsFrom##word##TemplateClients, (const char* name, MDL_Array<char*>** out),            \
                           GetItemsFromTemplateClients, (kind, name, out))                                             \
    HUB_TEMPLATE_KIND_CALL(SetItemsTo##word##TemplateClients, (const char* name, const MDL_Array<char*>* codes),       \
                           SetItemsToTemplateClients, (kind, name, codes))
HUB_CLIENT_LIST_CALLS(ettClientTemplate, Client)
HUB_CLIENT_LIST_CALLS(ettMarginTemplate, Margin)
HUB_CLIENT_LIST_CALLS(ettRestrictionTemplate, Restriction)
#undef HUB_CLIENT_LIST_CALLS

// ---- Leverage lists ----

int32_t TStorageHub::SetIncludeClientsWithLeverage(const std::string& section, ETemplateType type,
                                                   const MDL_Array<double>* leverages)
{
    // Writes the leverages a template applies to. The values are turned into text first, and both
    // tests for repeats work on that text, because the text is what the sections hold.
    if (leverages == nullptr || (leverages->count != 0 && leverages->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    std::vector<std::string> written;
    for (uint64_t i = 0; i < leverages->count; ++i)
    {
        const double leverage = leverages->items[i];
        // A small negative value counts as zero, so -0.0005 passes and -0.01 does not. NaN
        // compares false with everything and needs a test of its own.
        if (leverage < -0.001 || std::isnan(leverage) || std::isinf(leverage))
            return MDL_INVALID_ARGUMENT;
        const std::string text = LeverageText(leverage);
        // Repeats are found after the values were shortened to two decimals. Thus 1.001 and 1.002
        // both become "1" and refuse the call, although the numbers differ.
        if (std::find(written.begin(), written.end(), text) != written.end())
            return MDL_INVALID_ARGUMENT;
        written.push_back(text);
    }
    if (!m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    std::vector<std::string> targets{m_parser->FindIniSection(section)->first};
    // The limit-kind sections of a margin template carry the same list as its main section, so all
    // of them are written together.
    if (type == ettMarginTemplate)
    {
        const std::string limitKinds = section + PartText(TIniParser::pisc_LimitKind_);
        for (const auto& [name, parameters] : m_parser->GetSections())
            if (StartsWith(name, limitKinds))
                targets.push_back(name);
    }
    const std::string& key = ParamKey(TIniParser::ipcIncludeClientsWithLeverage);
    // A leverage may belong to one template of a kind only, as otherwise it would not be clear
    // which template applies. When the list is being cleared there is nothing to compare.
    if (!written.empty())
    {
        const std::string suffix = TemplateSuffix(type);
        for (const auto& [name, parameters] : m_parser->GetSections())
        {
            // Only main sections of the same kind end with its suffix. The template's own sections
            // are skipped, or it could not be given again a leverage it already has.
            if (name.size() <= suffix.size() || !EndsWith(name, suffix) ||
                std::find(targets.begin(), targets.end(), name) != targets.end())
                continue;
            const DL::TIniFound value = TIniParser::FindParam(&parameters, key);
            if (value == nullptr)
                continue;
            for (const std::string& other : BoardListToVector(value->c_str(), ',', true))
                if (std::find(written.begin(), written.end(), other) != written.end())
                    return MDL_ALREADY_EXISTS;
        }
    }
    // The loop goes over copied names and finds each section anew. An empty list removes the key
    // altogether and does not leave it with an empty value.
    for (const std::string& name : targets)
    {
        const auto it = m_parser->FindIniSection(name);
        if (written.empty())
            it->second.erase(key);
        else
            m_parser->SetIniParam(it, key, ListToString(written, ","));
    }
    // The sections are filed anew before the derived data is renewed, so that entries for the old
    // leverages are gone when look-ups start again.
    RefileSection(section);
    TemplatesEdited();
    return MDL_OK;
}

int32_t TStorageHub::SetIncludeClientsWithLeverageToRestrictionTemplate(const char* name,
                                                                        const MDL_Array<double>* leverages)
{
    // Without a name there is no section to write.
    return SetIncludeClientsWithLeverage(TemplateSectionName(ettRestrictionTemplate, name == nullptr ? "" : name),
                                         ettRestrictionTemplate, leverages);
}

int32_t TStorageHub::GetIncludeClientsWithLeverage(const std::string& section, MDL_Array<double>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const TSection* parameters = m_parser->SectionOf(section);
    if (parameters == nullptr)
        return MDL_TEMPLATE_MISSING;
    std::vector<double> values;
    // A template without this key is no error: the caller gets MDL_OK and a list with no values. A
    // missing section alone is answered as a missing template.
    if (const DL::TIniFound value = TIniParser::FindParam(parameters, TIniParser::ipcIncludeClientsWithLeverage))
        for (const std::string& item : SplitCodesOf(*value))
            values.push_back(StrToDouble(item.c_str()));
    MDL_Array<double>* list = m_memory.ConstructArrayDoubleNumbers(values.size());
    std::copy(values.begin(), values.end(), list->items);
    *out = list;
    return MDL_OK;
}

// The leverage lists of a client template and a margin template, one row a
// kind: the name checked (3, or the template's too-long code) first.
#define HUB_TEMPLATE_LEVERAGES(kind, type)                                                                             \
    int32_t TStorageHub::SetIncludeClientsWithLeverageTo##kind(const char* name, const MDL_Array<double>* leverages)   \
    {                                                                                                                  \
        if (const int32_t checked = CheckTemplateName(name); checked != MDL_OK)                                        \
            return checked;                                                                                            \
        return SetIncludeClientsWithLeverage(TemplateSectionName(type, name), type, leverages);                        \
    }                                                                                                                  \
    int32_t TStorageHub::GetIncludeClientsWithLeverageFrom##kind(const char* name, MDL_Array<double>** out)            \
    {                                                                                                                  \
        if (out == nullptr)                                                                                            \
            return MDL_INVALID_ARGUMENT;                                                                               \
        if (const int32_t checked = CheckTemplateName(name); checked != MDL_OK)                                        \
            return checked;                                                                                            \
        return GetIncludeClientsWithLeverage(TemplateSectionName(type, name), out);                                    \
    }
// The client and margin calls refuse an overlong name through CheckTemplateName. The calls for
// restriction templates are written out separately because they do not make that test.
HUB_TEMPLATE_LEVERAGES(ClientTemplate, ettClientTemplate)
HUB_TEMPLATE_LEVERAGES(MarginTemplate, ettMarginTemplate)
#undef HUB_TEMPLATE_LEVERAGES

int32_t TStorageHub::GetIncludeClientsWithLeverageFromRestrictionTemplate(const char* name, MDL_Array<double>** out)
{
    // Only a missing name or result pointer is refused at this point. A name of more than 12
    // characters is simply looked up like any other.
    if (out == nullptr || name == nullptr || *name == '\0')
        return MDL_INVALID_ARGUMENT;
    return GetIncludeClientsWithLeverage(TemplateSectionName(ettRestrictionTemplate, name), out);
}

// ---- Descriptions ----

int32_t TStorageHub::GetTemplateDescription(ETemplateType type, const char* name, char** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (const int32_t checked = CheckTemplateName(name); checked != MDL_OK)
        return checked;
    std::string description;
    // Each kind keeps its description elsewhere: client templates in the parsed record, margin
    // templates in the body of limit kind 0, and restriction templates in the text of the section.
    if (type == ettClientTemplate)
    {
        const TClientSecurityRestrictions* record = m_securityRestrictionsCache->GetTemplateSettings(name);
        if (record == nullptr)
            return MDL_TEMPLATE_MISSING;
        description = record->m_templateDescription;
    }
    else if (type == ettMarginTemplate)
    {
        TClientMarginRestrictions* settings = m_clientMarginCache->GetTemplateSettings(name);
        // Without settings the iterator is a placeholder and must not be compared. The next line
        // tests the settings first and so never gets that far.
        const auto body = settings == nullptr ? TClientMarginRestrictions::TMap::iterator() : settings->find(0);
        if (settings == nullptr || body == settings->end())
            return MDL_TEMPLATE_MISSING;
        description = body->second.m_templateDescription;
    }
    else
    {
        if (!m_restrictionsCache->IsTemplateExist(name))
            return MDL_TEMPLATE_MISSING;
        const DL::TIniFound value = TIniParser::FindParam(
            m_parser->SectionOf(TemplateSectionName(ettRestrictionTemplate, name)), TIniParser::ipcTemplateDescription);
        if (value != nullptr)
            description = *value;
    }
    // An existing template without a description gives MDL_NOT_FOUND, which callers can tell from
    // MDL_TEMPLATE_MISSING.
    if (description.empty())
        return MDL_NOT_FOUND;
    return HandOutText(description, kDescriptionLength + 1, out);
}

// Keeps two copies in step: the description in the parsed record and the key in the section. The
// record is changed directly, so it need not be read again.
int32_t TStorageHub::SetTemplateDescription(ETemplateType type, const char* name, const char* description)
{
    // An empty description is refused, so this call cannot be used to clear one. Brackets, commas
    // and "=" are allowed, but ";" is not, as the rest of the text would be lost as a comment.
    if (description == nullptr || *description == '\0' || !ReadsBack(description, false))
        return MDL_INVALID_ARGUMENT;
    if (const int32_t checked = CheckTemplateName(name); checked != MDL_OK)
        return checked;
    if (std::strlen(description) > kDescriptionLength)
        return MDL_DESCRIPTION_TOO_LONG;
    // This is the other half of the rule in the renames: with profiles in use, a description can
    // be given only to a template whose name is a valid profile.
    if (m_useClientSettingsProfiles && !IsValidProfile(name))
        return MDL_NOT_A_PROFILE_NUMBER;
    const std::string section = TemplateSectionName(type, name);
    if (type == ettClientTemplate)
    {
        TClientSecurityRestrictions* record = m_securityRestrictionsCache->GetTemplateSettings(name);
        if (record == nullptr)
            return MDL_TEMPLATE_MISSING;
        record->m_templateDescription = description;
    }
    else if (type == ettMarginTemplate)
    {
        TClientMarginRestrictions* settings = m_clientMarginCache->GetTemplateSettings(name);
        const auto body = settings == nullptr ? TClientMarginRestrictions::TMap::iterator() : settings->find(0);
        if (settings == nullptr || body == settings->end())
            return MDL_TEMPLATE_MISSING;
        body->second.m_templateDescription = description;
    }
    else
    {
        // An entry in the cache is not enough. It must also have a section behind it, otherwise
        // the template counts as missing.
        const auto entry = m_restrictionsCache->GetTemplateIterator(name);
        if (!m_restrictionsCache->IsTemplateExist(entry) || entry->second.m_section == nullptr)
            return MDL_TEMPLATE_MISSING;
        if (TRestrictions* record = m_restrictionsCache->GetTemplateSettings(name))
            record->m_templateDescription = description;
    }
    // The section is looked up only after the record has accepted the text, and its key is written
    // only if the section exists. The sections are then filed anew.
    const auto it = m_parser->FindIniSection(section);
    if (m_parser->IsSectionExist(it))
    {
        m_parser->SetIniParam(it, ParamKey(TIniParser::ipcTemplateDescription), std::string(description));
        RefileSection(section);
    }
    return MDL_OK;
}

#define HUB_DESCRIPTION_CALLS(kind, word)                                                                              \
    HUB_TEMPLATE_KIND_CALL(GetTemplateDescriptionFrom##word##Template, (const char* name, char** out),                 \
                           GetTemplateDescription, (kind, name, out))                                                  \
    HUB_TEMPLATE_KIND_CALL(SetTemplateDescriptionTo##word##Template, (const char* name, const char* description),      \
                           SetTemplateDescription, (kind, name, description))
HUB_DESCRIPTION_CALLS(ettClientTemplate, Client)
HUB_DESCRIPTION_CALLS(ettMarginTemplate, Margin)
HUB_DESCRIPTION_CALLS(ettRestrictionTemplate, Restriction)
#undef HUB_DESCRIPTION_CALLS
#undef HUB_TEMPLATE_KIND_CALL

// ---- The template a client or a leverage finds ----

int32_t TStorageHub::GetTemplateClientSectionName(double leverage, const char* clientCode, std::string& out) const
{
    // Looks for a template by leverage first and by client code second. A leverage clearly below
    // zero skips the first step, and callers that know only the client pass -1 for that purpose.
    // Zero is a valid leverage and is looked up.
    if (!MIsLT(leverage, -1e-7))
    {
        const auto& byLeverage = m_parser->GetClientTemplateWithLeverageSettings();
        const auto found = byLeverage.find(GetScaledLeverage(leverage));
        if (found != byLeverage.end())
        {
            out = found->second->first;
            return MDL_OK;
        }
    }
    const std::string suffix = PartText(TIniParser::pisc_Client_Template);
    const std::string cl = PartText(TIniParser::pisccl);
    // This step is also reached when a leverage was given but no template lists it. A null client
    // code is treated as an empty one.
    const std::string section =
        m_logicParser->TemplateClientSectionEx(clientCode == nullptr ? "" : clientCode, cl, suffix);
    // A result no longer than prefix and suffix together holds no template name, so nothing was
    // found. Otherwise the part between them is the name that goes out.
    if (section.size() <= cl.size() + suffix.size())
        return MDL_TEMPLATE_MISSING;
    out = section.substr(cl.size(), section.size() - cl.size() - suffix.size());
    return MDL_OK;
}

int32_t TStorageHub::GetClientTemplateNameByClientCode(const char* clientCode, char** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (const int32_t checked = CheckClientCode(clientCode); checked != MDL_OK)
        return checked;
    std::string name;
    const int32_t code = GetTemplateClientSectionName(-1, clientCode, name);
    return code != MDL_OK ? code : HandOutText(name, kCodeLength + 1, out);
}

int32_t TStorageHub::GetClientTemplateNameByLeverage(double leverage, char** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::string name;
    // The client code is empty here, so if no template lists the leverage, the answer is whatever
    // template the logic parser finds for an empty code.
    const int32_t code = GetTemplateClientSectionName(leverage, "", name);
    return code != MDL_OK ? code : HandOutText(name, kCodeLength + 1, out);
}

int32_t TStorageHub::GetTempteClientsSectionName(double leverage, std::string* section) const
{
    if (section == nullptr)
        return MDL_INVALID_ARGUMENT;
    return m_logicParser->GetClientTemplateSectionNameByLeverage(leverage, section) ? MDL_OK : MDL_NOT_FOUND;
}

bool TStorageHub::CheckCaseForTemplateName(const std::string& sectionName, const std::string& name,
                                           std::size_t position) const
{
    // The dictionary finds a section whatever its case, so the spelling is compared afterwards,
    // from position to the end of the stored name. For a section stored as "XXabc", position 2
    // matches "abc" but not "ABC".
    const auto it = m_parser->FindIniSection(sectionName);
    // The position is tested against the length before the cut, because substr throws when it
    // starts past the end.
    return m_parser->IsSectionExist(it) && position <= it->first.size() && it->first.substr(position) == name;
}

void TStorageHub::GetClientTemplateNames(std::vector<TClientTemplateNames>& out) const
{
    // The names are appended, so whatever the caller already had in out stays.
    const std::vector<TClientTemplateNames>& names = ClientTemplateNamesView();
    out.insert(out.end(), names.begin(), names.end());
}

// ---- Identifiers ----

bool TStorageHub::GetTemplateIDsByTemplateType(ETemplateType type, uint16_t* ids, uint64_t* count, bool* tooSmall,
                                               bool* none) const
{
    // Each kind has an index of its own from identifier to template, and its keys are what goes
    // out. A kind without such an index gives false, and the output arguments are then not
    // written.
    switch (type)
    {
    case ettClientTemplate:
        return CopyMapKeysToArray(m_parser->GetClientTemplateSettingsByTemplateID(), ids, count, tooSmall, none);
    case ettMarginTemplate:
        return CopyMapKeysToArray(m_parser->GetMarginTemplateSettingsByTemplateID(), ids, count, tooSmall, none);
    case ettRestrictionTemplate:
        return CopyMapKeysToArray(m_parser->GetRestrictionTemplateSettingsByTemplateID(), ids, count, tooSmall, none);
    default:
        return false;
    }
}

bool TStorageHub::GetTemplateInfoByTemplateID(ETemplateType type, uint16_t id, std::string& name,
                                              std::string& description) const
{
    // Finds a template by its identifier. For client and restriction templates the index leads to
    // a single section, for margin templates to a map of sections by limit kind, of which the one
    // for kind 0 holds the description.
    const TSettingsSection* section = nullptr;
    if (type == ettClientTemplate || type == ettRestrictionTemplate)
    {
        const auto& index = type == ettClientTemplate ? m_parser->GetClientTemplateSettingsByTemplateID()
                                                      : m_parser->GetRestrictionTemplateSettingsByTemplateID();
        const auto found = index.find(id);
        if (found == index.end())
            return false;
        name = found->second->first;
        section = found->second->second;
    }
    else if (type == ettMarginTemplate)
    {
        const auto& index = m_parser->GetMarginTemplateSettingsByTemplateID();
        const auto found = index.find(id);
        if (found == index.end())
            return false;
        name = found->second->first;
        const auto base = found->second->second.find(0);
        // A margin template known only by other limit kinds still counts as found. Its name is
        // filled in, and description keeps the value the caller passed.
        if (base == found->second->second.end())
            return true;
        section = base->second;
    }
    else
    {
        return false;
    }
    const DL::TIniFound value = TIniParser::FindParam(section, TIniParser::ipcTemplateDescription);
    description = value == nullptr ? std::string() : *value;
    return true;
}

bool TStorageHub::GetClientTemplateSectionBody(ETemplateType type, uint16_t id, std::string& out) const
{
    // Writes a template out as the text of its sections. A margin template contributes one section
    // for each of its limit kinds, the other kinds a single one.
    std::string name;
    std::string description;
    if (!GetTemplateInfoByTemplateID(type, id, name, description))
        return false;
    std::vector<std::string> sections;
    if (type == ettMarginTemplate)
    {
        for (const auto& [limitKind, section] : m_parser->GetMarginTemplateSettings().find(name)->second)
        {
            std::string sectionName;
            TIniParser::GetMarginTemplateSectionCode(&sectionName, name, limitKind);
            sections.push_back(sectionName);
        }
    }
    else
    {
        sections.push_back(TemplateSectionName(type, name));
    }
    std::string text;
    for (const std::string& sectionName : sections)
    {
        const auto it = m_parser->FindIniSection(sectionName);
        if (!m_parser->IsSectionExist(it))
            continue;
        // The heading is the section's name as stored, not as built above, followed by one
        // "key=value" line for each parameter.
        text += "[" + it->first + "]\n";
        for (const auto& [key, value] : it->second)
            text += key + "=" + value + "\n";
    }
    // The result is assigned at the very end, so an unknown identifier leaves out untouched.
    out = text;
    return true;
}

// ---- Template keys ----

int32_t TStorageHub::SetTemplateFlag(const std::string& section, TIniParser::EIniParamCodeNum param, bool value)
{
    // The section is created if it is missing, even when the flag is being cleared. A caller that
    // must not create one has to test beforehand, as SetMarginTemplateSwitch does.
    const auto it = m_parser->FindOrCreateIniSection(section);
    // A set flag is the value "1" and a cleared one is the absence of the key. GetTemplateFlag
    // reads an absent key as false to match.
    if (value)
        m_parser->SetIniParam(it, ParamKey(param), std::string("1"));
    else
        it->second.erase(ParamKey(param));
    TemplatesEdited();
    return MDL_OK;
}

int32_t TStorageHub::GetTemplateFlag(const std::string& section, TIniParser::EIniParamCodeNum param, bool* out,
                                     int32_t missing) const
{
    // The code for a missing section comes from the caller, since the switches do not all answer
    // alike in that case.
    const TSection* parameters = m_parser->SectionOf(section);
    if (parameters == nullptr)
        return missing;
    const DL::TIniFound value = TIniParser::FindParam(parameters, param);
    if (value == nullptr)
    {
        *out = false;
        return MDL_OK;
    }
    // Any other text than "1" is neither true nor false. The caller gets MDL_NOT_COMPLETED and its
    // variable is not changed.
    if (*value != "1")
        return MDL_NOT_COMPLETED;
    *out = true;
    return MDL_OK;
}

int32_t TStorageHub::SetMarginTemplateSwitch(const char* name, TIniParser::EIniParamCodeNum param, bool value)
{
    if (const int32_t checked = CheckTemplateName(name); checked != MDL_OK)
        return checked;
    // Only a template the library holds takes the switch: a section written
    // for any other name would be a template after the next load that the
    // library does not know now.
    const std::string section = TemplateSectionName(ettMarginTemplate, name);
    // Remembered before the write, because SetTemplateFlag creates the section and the question
    // could not be answered afterwards. A template may exist through its limit-kind sections alone
    // and then has no main section yet.
    const bool made = !m_parser->IsSectionExist(section);
    TClientMarginRestrictions* settings = nullptr;
    if (made && GetMarginSettingsByCode(name, true, settings) != MDL_OK)
        return MDL_TEMPLATE_MISSING;
    const int32_t code = SetTemplateFlag(section, param, value);
    // A base section made here is read into the template's settings at once.
    if (code == MDL_OK && made)
        MarginSectionEdited(name, 2);
    return code;
}

// The switches of a margin template's own section, one row a switch: its
// setter, its getter, its key, and what the getter answers for a template
// without a section.
#define HUB_MARGIN_TEMPLATE_SWITCH(setter, getter, param, missing)                                                     \
    int32_t TStorageHub::setter(const char* name, bool value)                                                          \
    {                                                                                                                  \
        return SetMarginTemplateSwitch(name, TIniParser::param, value);                                                \
    }                                                                                                                  \
    int32_t TStorageHub::getter(const char* name, bool* out)                                                           \
    {                                                                                                                  \
        if (name == nullptr || *name == '\0' || out == nullptr)                                                        \
            return MDL_INVALID_ARGUMENT;                                                                               \
        return GetTemplateFlag(TemplateSectionName(ettMarginTemplate, name), TIniParser::param, out, missing);         \
    }
// The two switches differ in the answer for a template without a main section: this one gives
// MDL_NOT_FOUND, the next one MDL_TEMPLATE_MISSING.
HUB_MARGIN_TEMPLATE_SWITCH(SetHighRiskLevelClientsToMarginTemplate, GetHighRiskLevelClientsFromMarginTemplate,
                           ipcHighRiskLevelClients, MDL_NOT_FOUND)
HUB_MARGIN_TEMPLATE_SWITCH(SetUseGlobalSetsInMarginCalculationToMarginTemplate,
                           GetUseGlobalSetsInMarginCalculationFromMarginTemplate, ipcUseGlobalSets,
                           MDL_TEMPLATE_MISSING)
#undef HUB_MARGIN_TEMPLATE_SWITCH

int32_t TStorageHub::SetQualifiedInvestorsToRestrictionTemplate(const char* name, bool value)
{
    if (name == nullptr || *name == '\0')
        return MDL_INVALID_ARGUMENT;
    // The cache decides whether the template exists. Without this test SetTemplateFlag would
    // create a section for an unknown name.
    if (!m_restrictionsCache->IsTemplateExist(name))
        return MDL_TEMPLATE_MISSING;
    // The parsed record is changed along with the key, so that both show the new value as soon as
    // the call returns.
    if (TRestrictions* record = m_restrictionsCache->GetTemplateSettings(name))
        record->m_qualifiedInvestors = value;
    return SetTemplateFlag(TemplateSectionName(ettRestrictionTemplate, name), TIniParser::ipcQualifiedInvestors, value);
}

int32_t TStorageHub::SetUseSetsForNonTemplateClientsToGlobal(bool value)
{
    const auto general = GeneralSection();
    // Follows the same convention as the template flags: "1" when set, no key when cleared. It is
    // written to the general section, so no template section is created or renamed.
    if (value)
        m_parser->SetIniParam(general, ParamKey(TIniParser::ipcUseSetsForNonTemplateClients), std::string("1"));
    else
        general->second.erase(ParamKey(TIniParser::ipcUseSetsForNonTemplateClients));
    // The sets a client without a template gets follow the flag at once.
    SetModel().SetFlagToGeneralSection(SettingTypeFlag::UseSetsForNonTemplateClients, value);
    return MDL_OK;
}

int32_t TStorageHub::AddUserSettings(int userId)
{
    // A user's section is named by a prefix and the decimal identifier. A second call for the same
    // user is refused, so existing settings are not replaced by an empty section.
    const std::string section = PartText(TIniParser::piscu) + std::to_string(userId);
    if (m_parser->IsSectionExist(section))
        return MDL_ALREADY_EXISTS;
    m_parser->AddIniSection(section, TSettingsSection());
    TemplatesEdited();
    return MDL_OK;
}
} // namespace DL
