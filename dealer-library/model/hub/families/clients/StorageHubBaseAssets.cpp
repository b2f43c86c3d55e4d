// The base assets that portfolio margining takes together with spot
// assets: the firm-wide list of "BaseAssets" and the templates of
// "BaseAssets_Template_" sections with their clients, their spot lists by
// base asset, and the portfolio spread order. Edits change the section
// text and read the spot lists anew.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubRestrictionEdits.h"
#include "HubRowHelpers.h"
#include "HubTemplateClients.h"
#include "HubTextLists.h"
#include "Rounding.h"
#include "StringUtils.h"

#include <cstring>

namespace DL
{
namespace
{
// Keeps the base-asset settings as lines of parser sections and hands them out as lists built by
// m_memory. Setters check their arguments and build the new line first, then change the section,
// and last call RereadClientTemplates so that what was read from the sections follows the edit.
// SpotListText writes a spot list as one line and HandOutSpots reads such a line back, so the two
// must agree on the format. The spread order has its own cache, refilled after an edit. The
// derivatives base assets work differently: their setter replaces the table
// m_derivativesBaseAssets and touches no section, and SettingToStrDerivativesBaseAssets turns that
// table into text.
constexpr std::size_t kCodeLength = 12;
const std::string kGlobalBaseAssets = "BaseAssets";
const std::string kTemplatePrefix = "BaseAssets_Template_";
const std::string kClients = "Clients";
const std::string kSpreadOrder = "PortfolioSpreadOrder";

// The spot list of a base asset as written, or the refusal of an item:
// an empty or unreadable code 3, a code over 12 characters 13, a negative
// ratio 3 unless allowed; ratios of 0 are left out.
int32_t SpotListText(const MDL_Array<MDL_AdditionalSpotActive>& spots, bool allowNegative, std::string& text)
{
    // After a refusal the text may hold the items that came before the refused one, so callers use
    // it only on MDL_OK.
    text.clear();
    for (uint64_t i = 0; i < spots.count; ++i)
    {
        const MDL_AdditionalSpotActive& spot = spots.items[i];
        // This must come first: the text checks below read up to the terminating zero and would
        // run past a field that has none.
        if (std::memchr(spot.spotCode, '\0', sizeof spot.spotCode) == nullptr)
            return MDL_SECURITY_CODE_TOO_LONG;
        if (spot.spotCode[0] == '\0' || !IsStorableText(spot.spotCode) || (!allowNegative && spot.lotRatio < 0))
            return MDL_INVALID_ARGUMENT;
        if (std::strlen(spot.spotCode) > kCodeLength)
            return MDL_SECURITY_CODE_TOO_LONG;
        // The skip comes after the checks, so a bad code refuses the whole list even when its
        // ratio is 0.
        if (spot.lotRatio == 0)
            continue;
        // Codes and ratios alternate in one comma-separated line. Spots A with 2, B with 0 and C
        // with 3 leave four items: A, its ratio, C, its ratio.
        text += (text.empty() ? "" : ",") + std::string(spot.spotCode) + "," + DoubleToString(spot.lotRatio, 13);
    }
    return MDL_OK;
}

} // namespace

int32_t TStorageHub::GetListOfBaseAssetsTemplates(MDL_Array<char*>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const std::string prefix = StrUpper(kTemplatePrefix);
    std::vector<std::string> names;
    // The prefix is compared without regard to case, while the name is handed out as the section
    // spells it. A section named by the bare prefix has no template name and is passed over.
    for (const auto& [name, section] : m_parser->GetSections())
        if (name.size() > prefix.size() && StrUpper(name.substr(0, prefix.size())) == prefix)
            names.push_back(name.substr(prefix.size()));
    return HandOutTexts(m_memory, names, out);
}

int32_t TStorageHub::AddBaseAssetsTemplate(const char* name)
{
    if (IsEmptyText(name) || !IsStorableText(name))
        return MDL_INVALID_ARGUMENT;
    const std::string section = kTemplatePrefix + name;
    // The lookup has to precede the creation below, which would otherwise take an existing
    // template and overwrite its client list with an empty one.
    if (m_parser->IsSectionExist(m_parser->FindIniSection(section)))
        return MDL_ALREADY_EXISTS;
    // A section without a line would not be written: the new template
    // starts with an empty client list, which it means anyway.
    m_parser->SetIniParam(m_parser->FindOrCreateIniSection(section), kClients, std::string());
    RereadClientTemplates();
    return MDL_OK;
}

int32_t TStorageHub::RemoveBaseAssetsTemplate(const char* name)
{
    if (IsEmptyText(name))
        return MDL_INVALID_ARGUMENT;
    const TIniParser::TSectionIt section = m_parser->FindIniSection(kTemplatePrefix + name);
    if (!m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    // The client list and the spot lists are lines of this section, so they go with it.
    m_parser->RemoveIniSection(section);
    RereadClientTemplates();
    return MDL_OK;
}

// These members use the same prefix as the template calls above, so they work on the same
// sections.
HUB_TEMPLATE_CLIENT_MEMBERS(BaseAssetsTemplate, kTemplatePrefix, true)

int32_t TStorageHub::SetSettingsToBaseAssetsGlobal(const char* asset, const MDL_Array<MDL_AdditionalSpotActive>* spots)
{
    // A null items pointer is accepted only with a count of 0, which is the request to remove the
    // asset.
    if (spots == nullptr || (spots->count != 0 && spots->items == nullptr) || IsEmptyText(asset))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(asset) > kCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    if (!IsStorableText(asset))
        return MDL_INVALID_ARGUMENT;
    std::string text;
    // Negative ratios are allowed in the firm-wide list, unlike in a template.
    const int32_t built = SpotListText(*spots, true, text);
    if (built != MDL_OK)
        return built;
    // A list of zero ratios only is refused before the section is made.
    if (spots->count != 0 && text.empty())
        return MDL_INVALID_ARGUMENT;
    const TIniParser::TSectionIt section = m_parser->FindOrCreateIniSection(kGlobalBaseAssets);
    if (spots->count == 0)
        section->second.erase(asset);
    else
        m_parser->SetIniParam(section, asset, text);
    RereadClientTemplates();
    return MDL_OK;
}

// Stricter than the firm-wide setter: negative ratios are refused, the template must already
// exist, and the name of the client-list line is not accepted as an asset. An empty list removes
// the asset's line.
int32_t TStorageHub::SetSettingsToBaseAssetsTemplate(const char* name, const char* asset,
                                                     const MDL_Array<MDL_AdditionalSpotActive>* spots)
{
    if (spots == nullptr || (spots->count != 0 && spots->items == nullptr) || IsEmptyText(asset) || IsEmptyText(name))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(asset) > kCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    if (std::strlen(name) > kCodeLength)
        return MDL_TEMPLATE_CODE_TOO_LONG;
    // "Clients" is the template's client list, not a base asset.
    if (!IsStorableText(asset) || StrUpper(asset) == StrUpper(kClients))
        return MDL_INVALID_ARGUMENT;
    std::string text;
    const int32_t built = SpotListText(*spots, false, text);
    if (built != MDL_OK)
        return built;
    // The list is judged before the template is looked up, so a bad list is reported even when the
    // template is missing too.
    const TIniParser::TSectionIt section = m_parser->FindIniSection(kTemplatePrefix + name);
    if (!m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    if (spots->count == 0)
    {
        section->second.erase(asset);
    }
    else
    {
        // A list with items but no text had only zero ratios: one spot with ratio 0 has count 1
        // and ends here, leaving the stored line as it was.
        if (text.empty())
            return MDL_INVALID_ARGUMENT;
        m_parser->SetIniParam(section, asset, text);
    }
    RereadClientTemplates();
    return MDL_OK;
}

int32_t TStorageHub::GetSpotListForBaseAssetFromBaseAssetsTemplate(const char* name, const char* asset,
                                                                   MDL_Array<MDL_AdditionalSpotActive>** out)
{
    if (IsEmptyText(name) || IsEmptyText(asset) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(name) > kCodeLength)
        return MDL_TEMPLATE_CODE_TOO_LONG;
    if (std::strlen(asset) > kCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    const TSection* section = FindSection((kTemplatePrefix + name).c_str());
    if (section == nullptr)
        return MDL_TEMPLATE_MISSING;
    // An asset without a line gives a null value, which HandOutSpots answers with MDL_NOT_FOUND.
    return HandOutSpots(TIniParser::FindParam(section, asset), out);
}

int32_t TStorageHub::GetSpotListForBaseAssetFromBaseAssetsGlobal(const char* asset,
                                                                 MDL_Array<MDL_AdditionalSpotActive>** out)
{
    if (IsEmptyText(asset) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(asset) > kCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    const TSection* section = FindSection(kGlobalBaseAssets.c_str());
    if (section == nullptr)
        return MDL_NOT_FOUND;
    const DL::TIniFound value = TIniParser::FindParam(section, asset);
    if (value == nullptr || value->empty())
        return MDL_NOT_FOUND;
    return HandOutSpots(value, out);
}

// Turns a stored line back into spots. The refusals come before the allocation, so out is written
// only on success.
int32_t TStorageHub::HandOutSpots(const DL::TIniFound value, MDL_Array<MDL_AdditionalSpotActive>** out)
{
    if (value == nullptr)
        return MDL_NOT_FOUND;
    const std::vector<std::string> items = BoardListToVector(value->c_str(), ',', false);
    // Items must come in pairs of code and ratio; an odd number means that one half is absent, and
    // nothing is handed out.
    if (items.size() % 2 != 0)
        return MDL_NOT_COMPLETED;
    if (items.empty())
        return MDL_NOT_FOUND;
    MDL_Array<MDL_AdditionalSpotActive>* list = m_memory.ConstructArraySpotListForBaseAsset(items.size() / 2);
    // Four items make two spots: i = 0 fills spot 0 from items 0 and 1, i = 2 fills spot 1 from
    // items 2 and 3.
    for (std::size_t i = 0; i < items.size(); i += 2)
    {
        MDL_AdditionalSpotActive& spot = list->items[i / 2];
        strncpy_0(spot.spotCode, items[i], sizeof spot.spotCode);
        // A ratio that is no number counts as one lot for one.
        char* end = nullptr;
        const double ratio = std::strtod(items[i + 1].c_str(), &end);
        // strtod leaves end at the start only if it read no number at all, so "2x" still counts as
        // 2 while "x" gives 1.
        spot.lotRatio = end == items[i + 1].c_str() ? 1.0 : ratio;
    }
    *out = list;
    return MDL_OK;
}

int32_t TStorageHub::GetBaseAssetsListFromBaseAssetsGlobal(MDL_Array<char*>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const TSection* section = FindSection(kGlobalBaseAssets.c_str());
    if (section == nullptr)
        return MDL_NOT_FOUND;
    std::vector<std::string> assets;
    for (const auto& [key, value] : *section)
        assets.push_back(key);
    // A cell has room for the 12 characters of a code and its terminating zero.
    return HandOutCells(m_memory, assets, kCodeLength + 1, out);
}

int32_t TStorageHub::GetBaseAssetsListFromBaseAssetsTemplate(const char* name, MDL_Array<char*>** out)
{
    if (IsEmptyText(name) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const TSection* section = FindSection((kTemplatePrefix + name).c_str());
    if (section == nullptr)
        return MDL_TEMPLATE_MISSING;
    std::vector<std::string> assets;
    // A key too long for a base-asset code names none: it is left out
    // rather than cut into another code.
    for (const auto& [key, value] : *section)
        if (StrUpper(key) != StrUpper(kClients) && key.size() <= kCodeLength)
            assets.push_back(key);
    // A template that holds only its client list is told apart from a missing one, which returned
    // MDL_TEMPLATE_MISSING above.
    if (assets.empty())
        return MDL_NOT_FOUND;
    return HandOutCells(m_memory, assets, kCodeLength + 1, out);
}

int32_t TStorageHub::GetSettingsListFromPortfolioSpreadOrder(MDL_Array<MDL_BaseAssetsSpreadOrder>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const TSection* section = FindSection(kSpreadOrder.c_str());
    if (section == nullptr || section->empty())
        return MDL_NOT_FOUND;
    std::vector<MDL_BaseAssetsSpreadOrder> pairs;
    for (const auto& [key, value] : *section)
    {
        const std::size_t at = key.find(',');
        // A key must be two non-empty codes around a single comma: "A,B" is kept, while "A", ",B",
        // "A," and "A,B,C" are skipped without failing the call.
        if (at == std::string::npos || at == 0 || at + 1 == key.size() || key.find(',', at + 1) != std::string::npos)
            continue;
        MDL_BaseAssetsSpreadOrder pair{};
        strncpy_0(pair.firstBaseAsset, key.substr(0, at), sizeof pair.firstBaseAsset);
        strncpy_0(pair.secondBaseAsset, key.substr(at + 1), sizeof pair.secondBaseAsset);
        // A value that does not start with a number reads as 0.
        pair.seqNumber = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
        pairs.push_back(pair);
    }
    // If all keys were skipped, the call still succeeds with no pairs; MDL_NOT_FOUND is kept for a
    // section that is missing or empty.
    MDL_Array<MDL_BaseAssetsSpreadOrder>* list = m_memory.ConstructArrayBaseAssetsSpreadOrder(pairs.size());
    std::copy(pairs.begin(), pairs.end(), list->items);
    *out = list;
    return MDL_OK;
}

int32_t TStorageHub::SetSettingsToPortfolioSpreadOrder(const MDL_BaseAssetsSpreadOrder* pair)
{
    if (pair == nullptr)
        return MDL_INVALID_ARGUMENT;
    // Both codes must read back as the two sides of the key.
    for (const auto* code : {&pair->firstBaseAsset, &pair->secondBaseAsset})
        if (std::memchr(*code, '\0', sizeof *code) == nullptr)
            return MDL_SECURITY_CODE_TOO_LONG;
    if (pair->firstBaseAsset[0] == '\0' || pair->secondBaseAsset[0] == '\0' || !IsStorableText(pair->firstBaseAsset) ||
        !IsStorableText(pair->secondBaseAsset))
        return MDL_INVALID_ARGUMENT;
    const TIniParser::TSectionIt section = m_parser->FindOrCreateIniSection(kSpreadOrder);
    // The order of the codes is part of the key, so "A,B" and "B,A" are separate lines.
    const std::string key = std::string(pair->firstBaseAsset) + "," + pair->secondBaseAsset;
    // Sequence number 0 is the request to remove the pair.
    if (pair->seqNumber == 0)
        section->second.erase(key);
    else
        m_parser->SetIniParam(section, key, std::to_string(pair->seqNumber));
    // Clearing first drops a pair that was just erased from the section; a refill alone could
    // leave it behind.
    m_portfolioSpreadOrder.clear();
    FillPortfolioSpreadOrder();
    return MDL_OK;
}

// Adds to the table without clearing it, and emplace keeps an entry that is already there: a code
// read twice retains its first base asset.
void TStorageHub::ParseDerivativesBaseAssets(const TSection& section)
{
    for (const auto& [code, base] : section)
        m_derivativesBaseAssets.emplace(code, base);
}

// The text comes from the table, not from the section passed in, and replaces what the string
// held. Codes A and B mapped to X and Y give the lines "A=X" and "B=Y".
void TStorageHub::SettingToStrDerivativesBaseAssets(const TSection* /*section*/, std::string* text) const
{
    text->clear();
    for (const auto& [code, base] : m_derivativesBaseAssets)
        *text += code + "=" + base + "\n";
}

// An unknown code gives an empty text. The reference points into the table or at a shared static,
// so it must not be kept across SetDerivativesBaseAssetsToGlobal, which discards the old entries.
const std::string& TStorageHub::GetEffectiveDerivativesBaseAssets(const std::string& code) const
{
    static const std::string none;
    const auto found = m_derivativesBaseAssets.find(code);
    return found == m_derivativesBaseAssets.end() ? none : found->second;
}

int32_t TStorageHub::GetDerivativesBaseAssetsFromGlobal(MDL_Array<MDL_DerivativesBaseAsset>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (m_derivativesBaseAssets.empty())
        return MDL_NOT_FOUND;
    MDL_Array<MDL_DerivativesBaseAsset>* list =
        m_memory.ConstructDerivativesBaseAssetsList(m_derivativesBaseAssets.size());
    FillFromMap(list, m_derivativesBaseAssets,
                [](MDL_DerivativesBaseAsset& item, const std::string& code, const std::string& base)
                {
                    // The fields are pointers, so the size is spelled out; the list's constructor
                    // has to provide buffers of at least 13 characters.
                    strncpy_0(item.code, code, kCodeLength + 1);
                    strncpy_0(item.mappedCode, base, kCodeLength + 1);
                });
    *out = list;
    return MDL_OK;
}

int32_t TStorageHub::SetDerivativesBaseAssetsToGlobal(const MDL_Array<MDL_DerivativesBaseAsset>* pairs)
{
    if (pairs == nullptr || (pairs->count != 0 && pairs->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    // Every pair is checked before the table is touched, so a refusal
    // leaves it as it was.
    std::map<std::string, std::string> table;
    for (uint64_t i = 0; i < pairs->count; ++i)
    {
        const MDL_DerivativesBaseAsset& pair = pairs->items[i];
        if (IsEmptyText(pair.code) || IsEmptyText(pair.mappedCode) || !IsStorableText(pair.code) ||
            !IsStorableText(pair.mappedCode))
            return MDL_INVALID_ARGUMENT;
        if (std::strlen(pair.code) > kCodeLength || std::strlen(pair.mappedCode) > kCodeLength)
            return MDL_SECURITY_CODE_TOO_LONG;
        // A section holds one line a code whatever its case.
        const StringMapComparerFunc less;
        // The local table tells codes apart by exact spelling, so spellings the section's comparer
        // treats as equal are searched for here. "abc" followed by "ABC" is refused; "abc" given
        // twice is not a clash, and the emplace below keeps the first pair.
        const bool clash = std::any_of(table.begin(), table.end(),
                                       [&](const auto& entry) {
                                           return entry.first != pair.code && !less(entry.first, pair.code) &&
                                                  !less(pair.code, entry.first);
                                       });
        if (clash)
            return MDL_ALREADY_EXISTS;
        table.emplace(pair.code, pair.mappedCode);
    }
    // The new table replaces the old one whole: codes not in the list are gone, and an empty list
    // clears it.
    m_derivativesBaseAssets = std::move(table);
    return MDL_OK;
}
} // namespace DL
