// The indexes the storage hub derives from the library: the tag storages of
// the tag-list sections, the commitment tags and the tariff plans, read once
// the library is read; every tag any setting names, the board sets of tags
// per owner, the limit kinds the library uses and the securities that carry
// discounts, derived again after an edit that may change them. The sections
// themselves stay in the reader and are written back from it.
#include "StorageHub.h"

#include "CodeLists.h"
#include "StringUtils.h"
#include "TIniSettingCacheTariffPlans.h"

#include <algorithm>
#include <cstdlib>

namespace DL
{
namespace
{
using TPart = TIniParser::EPartIniSectCodeNum;

// The results are matched case-sensitively against names already passed through StrUpper, so a
// name in its written case must be upper-cased before it is compared with them.
const std::string& PartUp(TPart part)
{
    return TIniParser::GetPartIniSectCodeUp(part);
}

const std::string& ParamUp(TIniParser::EIniParamCodeNum code)
{
    return TIniParser::GetIniParamCodeUp(code);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size test has to come first: for a text shorter than end the unsigned subtraction would
    // wrap, and compare throws for a start beyond the text.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::set<std::string> CodesOf(const std::string& value)
{
    const std::vector<std::string> items = BoardListToVector(value.c_str(), ',', false);
    // The set drops repeated codes and sorts them, so the order in which the line lists them is
    // lost.
    return std::set<std::string>(items.begin(), items.end());
}

// The items of a "NegativeMoneyToShort" value after the first (the first
// carries the mode).
void AddItemsAfterFirst(const std::string& value, std::set<std::string>& tags)
{
    const std::vector<std::string> items = BoardListToVector(value.c_str(), ',', false);
    // Starting at 1 skips the mode, so an empty value or one with the mode alone adds nothing;
    // "1,A,B" adds A and B.
    for (std::size_t i = 1; i < items.size(); ++i)
        tags.insert(items[i]);
}
} // namespace

// Reads one tag-list section into its storage and notes the tags it names. A section that is not
// there leaves the storage and the indexes as they were.
void TStorageHub::ParseTagToStrListSection(EIniSectCodeNum code, const std::string& prefix, bool valuesAreTags,
                                           TTagToStrListStorage& storage)
{
    const auto found = m_parser->FindIniSection(code);
    if (!m_parser->IsSectionExist(found))
        return;
    for (const auto& entry : found->second)
    {
        // An empty prefix takes every line. Otherwise lines of other keys in the same section are
        // passed over; only the key is upper-cased here, so prefix must come in upper case.
        if (!prefix.empty() && !StringStartsCaseSens(StrUpper(entry.first), prefix))
            continue;
        std::string tag;
        storage.ParseSettingsString(entry, prefix, tag);
        m_allTagsBySettings.insert(tag);
        if (valuesAreTags)
        {
            // The lookup uses the tag that ParseSettingsString has just handed back, and at()
            // throws if the storage has no entry under exactly that spelling.
            const auto& codes = storage.GetStorage().at(tag).GetData();
            m_allTagsBySettings.insert(codes.begin(), codes.end());
        }
    }
    // Only these two sections are also copied into m_tagListsBySection, under the section's code.
    // The copy is taken after the loop, so it holds the complete lists, and a list already there
    // for a tag is replaced.
    if (code == iscBoardTag || code == iscSecToBoard)
    {
        auto& lists = m_tagListsBySection[TIniParser::GetIniSectCode(code)];
        for (const auto& [tag, list] : storage.GetStorage())
            lists[tag] = list.GetData();
    }
}

void TStorageHub::ParseAddZadolgBoards(const TSection& section)
{
    const std::string& totalBalance = ParamUp(TIniParser::ipcUseTotalBalance);
    for (const auto& [key, value] : section)
    {
        // One line of this section is a flag among the board lists. Exactly "1" turns it on and
        // any other text turns it off; without the line the member keeps its value.
        if (StrUpper(key) == totalBalance)
            m_assessTotalDebtByMarket = value == "1";
        else
            m_addZadolgBoards.emplace(key, CodesOf(value));
    }
}

void TStorageHub::TagListsEdited()
{
    // Starts from empty because a tag taken out of one storage may still be named by another; only
    // a fresh pass over the storages, not the sections, shows which tags remain.
    m_allTagsBySettings.clear();
#define HUB_TAG_LIST(code, prefix, values, member)                                                                     \
    for (const auto& [tag, list] : member.GetStorage())                                                                \
    {                                                                                                                  \
        m_allTagsBySettings.insert(tag);                                                                               \
        if (values)                                                                                                    \
            m_allTagsBySettings.insert(list.GetData().begin(), list.GetData().end());                                  \
    }
#include "HubTagLists.def"
#undef HUB_TAG_LIST
}

// Hands out a pointer to the hub's own member, so the caller must not free it or keep it beyond
// the hub. The answer is null for a section that has no row in HubTagLists.def.
const TTagToStrListStorage* TStorageHub::GetTagStorage(EIniSectCodeNum section) const
{
#define HUB_TAG_LIST(code, prefix, values, member)                                                                     \
    if (section == code)                                                                                               \
        return &member;
#include "HubTagLists.def"
#undef HUB_TAG_LIST
    return nullptr;
}

void TStorageHub::ReadTagLists()
{
#define HUB_TAG_LIST(code, prefix, values, member) ParseTagToStrListSection(code, prefix, values, member);
#include "HubTagLists.def"
#undef HUB_TAG_LIST
    // Runs after the expansion above, so that it sees the commission tags which that pass has
    // read.
    for (const auto& [tag, list] : m_commissionTags.GetStorage())
        m_brokerCommissionTags.insert(tag);
}

// Only adds to m_allTags; RebuildSectionIndexes empties the set beforehand. Most of the tags come
// from settings already held in members, so those must be loaded before this runs, while a few
// sections are looked up directly.
void TStorageHub::CollectNamedTags() const
{
    for (const TTranoutTag& tag : m_tranoutTags)
        m_allTags.insert(tag.code);
    for (const auto* boards : {&m_addRepoBoards, &m_addZadolgBoards, &m_addLockedBoards})
    {
        for (const auto& [tag, members] : *boards)
        {
            m_allTags.insert(tag);
            m_allTags.insert(members.begin(), members.end());
        }
    }
    if (const TSection* section = FindSection(TIniParser::GetIniSectCode(iscREPOLimitBoards).c_str()))
    {
        for (const auto& [key, value] : *section)
        {
            // Both sides of the line count as tags here, and the value goes in whole, without
            // being cut at commas.
            m_allTags.insert(key);
            m_allTags.insert(value);
        }
    }
    for (const auto& [key, entry] : m_addMarketMarginalZadolg)
    {
        m_allTags.insert(key);
        m_allTags.insert(entry.items[0]);
    }
    for (const auto& [name, config] : m_portRiskConfigs)
    {
        m_allTags.insert(config.common.boardTag);
        for (const auto& [account, individual] : config.byTradeAccount)
            m_allTags.insert(individual.boardTag);
        for (const auto& [prefix, individual] : config.byTradeAccountPrefix)
            m_allTags.insert(individual.boardTag);
    }
    for (const auto* keyed : {&m_addMultiCurrency, &m_ignoreTrdAcc})
        for (const auto& [key, codes] : *keyed)
            m_allTags.insert(key);
    for (const auto& [kind, clients] : m_preTradeSettings)
        for (const auto& [client, settings] : clients)
            m_allTags.insert(client);
    if (const TSection* section = FindSection(TIniParser::GetIniSectCode(iscAddCommonTrdacc).c_str()))
        for (const auto& [key, value] : *section)
            m_allTags.insert(key);
    if (const TSection* general = FindSection(TIniParser::GetIniSectCode(iscGeneral).c_str()))
    {
        const auto negative = general->find(TIniParser::GetIniParamCode(TIniParser::ipcNegativeMoneyToShort));
        if (negative != general->end())
            AddItemsAfterFirst(negative->second, m_allTags);
    }
}

// Sorts a tariff-plan section into the caches by its name. upper must be the StrUpper form of
// section.first: positions are found in upper but used to cut the plan and board out of the name
// as written, which keeps their case.
void TStorageHub::ReadTariffPlanSection(const TIniSections::value_type& section, const std::string& upper)
{
    const std::string& boardsPart = PartUp(TIniParser::piscCommissionScaleBoards_);
    // The keyword without its trailing underscore: a plan's boards section
    // is any name that holds it.
    const std::string boards = boardsPart.substr(0, boardsPart.size() - 1);
    if (upper.find(boards) != std::string::npos)
    {
        m_tariffPlansCache->ParseSection(section);
        return;
    }
    const std::string& name = section.first;
    const std::size_t scale = upper.find(PartUp(TIniParser::pisc_CommissionScale));
    const std::size_t plain = upper.find(PartUp(TIniParser::piscbd));
    // Both parts must be in the name for it to be a scale; npos must also not reach the length
    // arithmetic below.
    if (scale == std::string::npos || plain == std::string::npos)
        return;
    std::string plan;
    std::string board;
    if (plain == 0)
    {
        plan = TCacheOfTariffPlans::DEFAULT_PLAN;
        // The board is what stands between the leading "bd" and the scale part: with the scale
        // part at 5, it is the three characters from position 2.
        board = name.substr(PartUp(TIniParser::piscbd).size(), scale - PartUp(TIniParser::piscbd).size());
    }
    else
    {
        // A name that holds "bd" but no "_bd" before the scale part names
        // no board; it is no scale of a plan.
        const std::string& marker = PartUp(TIniParser::pisc_bd);
        const std::size_t at = upper.find(marker);
        const std::size_t planStart = PartUp(TIniParser::pisctp).size();
        // Ensures that the marker lies after the plan prefix and that at least one character of
        // board remains before the scale part, so neither length below can wrap.
        if (!StringStartsCaseSens(upper, PartUp(TIniParser::pisctp)) || at == std::string::npos || at < planStart ||
            at + marker.size() >= scale)
            return;
        plan = name.substr(planStart, at - planStart);
        // With a plan prefix of two characters, "_bd" at 4 and the scale part at 9, the plan is
        // the two characters from 2 and the board the two from 7.
        board = name.substr(at + marker.size(), scale - at - marker.size());
    }
    m_tariffPlansWithCommRatesCache->ParseSection(section.second, plan, board);
    // The rates go to one cache and the board to the other, so the plans cache also learns of
    // boards that appear only in scale sections.
    m_tariffPlansCache->AddClassCode(board);
}

// Reads the limit kinds, tags and tag boards of one margin section or of "General". limitKinds is
// shared by all the calls of one rebuild and gathers the kinds as it goes, while the flags are
// only moved away from the values the rebuild gave them.
void TStorageHub::ReadLimitSection(const TSection& section, const std::string& owner, bool isGeneral,
                                   const DL::TIniFound generalLimitKinds, std::set<int>& limitKinds) const
{
    const std::string& limitKindsKey = ParamUp(TIniParser::ipcLimitKinds);
    const std::string& mainMarginKey = ParamUp(TIniParser::ipcMainMarginClasses);
    const std::string& negativeKey = ParamUp(TIniParser::ipcNegativeMoneyToShort);
    const std::string& tagPart = TIniParser::GetPartIniParamCodeUp(TIniParser::pipc_TAG);
    const std::string& secToBoard = TIniParser::GetPartIniParamCodeUp(TIniParser::pipcSECTOBOARD_);
    const std::string& commonTrdAcc = TIniParser::GetPartIniParamCodeUp(TIniParser::pipcAddCommonTrdAcc_);
    const auto useCommon = section.find(TIniParser::GetIniParamCode(TIniParser::ipcUseCommonTrdAcc));
    // Settled before the loop because the lines it governs may come before the switch itself. Text
    // that does not start with a number reads as 0, which is off.
    const bool useCommonTrdAcc = useCommon != section.end() && std::strtol(useCommon->second.c_str(), nullptr, 10) != 0;
    for (const auto& [key, value] : section)
    {
        const std::string upper = StrUpper(key);
        if (upper == limitKindsKey)
        {
            // The values are compared as text, so "0,1" and "0, 1" count as different. When
            // "General" has no such line, any value in a template counts as special.
            if (!isGeneral && (generalLimitKinds == nullptr || value != *generalLimitKinds))
                m_specialLimitKindsSetInTemplates = true;
            const std::vector<int32_t> kinds = StringListToIntVector(value.c_str(), 0);
            // An empty list has no last kind to compare, so it neither changes the flag nor adds
            // anything.
            if (kinds.empty())
                continue;
            // The last kind listed is held against the greatest gathered so far. After "0,2" a
            // list "0,1,2" keeps the flag, as both give 2, while "0,1" clears it; the first list
            // that is not empty has nothing to differ from.
            if (!limitKinds.empty() && kinds.back() != *limitKinds.rbegin())
                m_txLimitKindEqualForAllTemplates = false;
            limitKinds.insert(kinds.begin(), kinds.end());
            continue;
        }
        if (!isGeneral && upper == mainMarginKey)
        {
            m_mainMarginClassesSetInTemplates = true;
            continue;
        }
        if (const std::size_t at = upper.find(tagPart); at != std::string::npos)
        {
            m_allTags.insert(upper.substr(0, at));
            // The owner's map keeps the tag as the key spells it, while m_allTags takes it in
            // upper case. Both cuts use the same position, found in the upper-case key.
            m_tagBoards[owner][key.substr(0, at)] = CodesOf(value);
        }
        else if (StringStartsCaseSens(upper, secToBoard))
        {
            const std::string tag = upper.substr(secToBoard.size());
            m_allTags.insert(tag);
            // The subscript is there for its effect: it lists the tag for the owner with an empty
            // set, and leaves a set that is already there untouched.
            m_tagBoards[owner][tag];
        }
        else if (useCommonTrdAcc && StringStartsCaseSens(upper, commonTrdAcc))
        {
            m_allTags.insert(upper.substr(commonTrdAcc.size()));
        }
        else if (upper == negativeKey)
        {
            AddItemsAfterFirst(value, m_allTags);
        }
    }
}

// ReadTagLists adds to its members without clearing them, whereas RebuildSectionIndexes resets
// what it derives and so can be run again on its own.
void TStorageHub::DeriveIndexes()
{
    // The tag-list storages and the tariff-plan caches are read once here
    // and edited by their setters; the rest is derived from the sections.
    ReadTagLists();
    for (const auto& named : m_parser->GetSections())
    {
        const std::string upper = StrUpper(named.first);
        if (IsTariffPlanSection(upper))
            ReadTariffPlanSection(named, upper);
    }
    RebuildSectionIndexes();
}

// Derives everything anew from the sections and the loaded settings. It is const, so the members
// it refills must be mutable. The resets come first because the passes below only insert or flip a
// flag one way.
void TStorageHub::RebuildSectionIndexes() const
{
    m_sectionIndexesStale = false;
    m_allTags.clear();
    m_tagBoards.clear();
    m_allFirmLimitKinds.clear();
    m_txLimitKindEqualForAllTemplates = true;
    m_mainMarginClassesSetInTemplates = false;
    m_specialLimitKindsSetInTemplates = false;
    m_allSecsWithDiscs.clear();
    CollectNamedTags();

    // Looked up before the walk, since a template may come before "General" in it. The pointer
    // refers to the value inside the section, which must not be edited while the walk runs.
    DL::TIniFound generalLimitKinds = nullptr;
    if (const TSection* general = FindSection(TIniParser::GetIniSectCode(iscGeneral).c_str()))
    {
        const auto kinds = general->find(TIniParser::GetIniParamCode(TIniParser::ipcLimitKinds));
        if (kinds != general->end())
            generalLimitKinds = &kinds->second;
    }
    const std::string& margin = PartUp(TIniParser::pisc_Margin);
    const std::string& clientPrefix = PartUp(TIniParser::pisccl);
    const std::string& generalUp = TIniParser::GetIniSectCodeUp(iscGeneral);
    const std::string& discPart = TIniParser::GetPartIniParamCodeUp(TIniParser::pipc_DISC);
    const std::string& discountsUp = TIniParser::GetIniSectCodeUp(iscSecurityDiscounts);
    const std::string& multiCurrency = PartUp(TIniParser::piscAddMultiCurrency_);
    std::set<int> limitKinds;
    for (const auto& named : m_parser->GetSections())
    {
        const std::string& name = named.first;
        const TSection& section = named.second;
        const std::string upper = StrUpper(name);
        if (IsTariffPlanSection(upper))
            continue;
        const std::size_t marginAt = upper.find(margin);
        // A margin part followed by "_" marks a template, and one that ends the name marks a
        // client's section. The length test guards the character read after it.
        const bool isMarginTemplate = marginAt != std::string::npos && marginAt + margin.size() < upper.size() &&
                                      upper[marginAt + margin.size()] == '_';
        const bool isClientMargin = !isMarginTemplate && EndsWith(upper, margin);
        const bool isGeneral = upper == generalUp;
        if (isMarginTemplate || isClientMargin || isGeneral)
        {
            const std::size_t ownerStart = clientPrefix.size();
            // The owner is the text between the client prefix and the margin part: with a prefix
            // of two characters and the margin part at 6, the four characters from 2. "General" is
            // tested first because its name need not hold a margin part, and it gets an empty
            // owner.
            const std::string owner =
                isGeneral || marginAt < ownerStart ? std::string() : name.substr(ownerStart, marginAt - ownerStart);
            ReadLimitSection(section, owner, isGeneral, generalLimitKinds, limitKinds);
        }
        if (isMarginTemplate || isClientMargin)
        {
            for (const auto& [key, value] : section)
            {
                const std::size_t at = StrUpper(key).find(discPart);
                // A key that begins with the discount part has no security code in front of it, so
                // position 0 is passed over.
                if (at != std::string::npos && at > 0)
                    m_allSecsWithDiscs.insert(key.substr(0, at));
            }
        }
        if (upper == discountsUp)
            for (const auto& [key, value] : section)
                m_allSecsWithDiscs.insert(key);
        if (StringStartsCaseSens(upper, clientPrefix))
        {
            for (const auto& [key, value] : section)
            {
                const std::size_t at = StrUpper(key).find(multiCurrency);
                // The code is what follows the part, wherever in the key the part stands; this
                // covers every section with the client prefix, margin sections included.
                if (at != std::string::npos)
                    m_allTags.insert(key.substr(at + multiCurrency.size()));
            }
        }
    }
    // The set hands the kinds over in ascending order without repeats.
    m_allFirmLimitKinds.assign(limitKinds.begin(), limitKinds.end());
}
} // namespace DL
