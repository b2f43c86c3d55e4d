// Tranout tags ("TranoutTag": the class and currency under which the
// transfers of a non-trade instrument are booked), the non-competitive bid
// share restriction and the market-order settings of the General section.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubOrderLimits.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"

#include <cstdlib>
#include <ctime>

namespace DL
{
namespace
{
// The longest code accepted in a tranout line, and the length to which class keys of the percent
// section are cut.
constexpr std::size_t kCodeLength = 12;

std::string FieldText(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

// A code of a tranout line: 0, or 3 for one that is too long, missing
// where it must be given, or would not read back.
bool IsStorableCode(const std::string& code, bool mayBeEmpty)
{
    if (code.empty())
        return mayBeEmpty;
    // Spaces are refused even inside the code, which is stricter than IsUnreadableKeyCode: that
    // one minds them only at the ends.
    return code.size() <= kCodeLength && !IsUnreadableKeyCode(code) && code.find(' ') == std::string::npos;
}
} // namespace

// Transfers are never restricted by time of day here; the engine applies
// its own windows.
bool IsTimeRestricted(const long&, const long&, const tm*)
{
    return false;
}

int32_t TStorageHub::GetSettingsFromTranoutTagGlobal(MDL_Array<MDL_TranoutTag>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const TSection* section = FindSection(TIniParser::GetIniSectCode(iscTranoutTag).c_str());
    // The array is sized from the section before it is filled, so the loop below must use exactly
    // one item per line, including lines with an empty value.
    MDL_Array<MDL_TranoutTag>* list = m_memory.ConstructArrayTranoutTag(section == nullptr ? 0 : section->size());
    std::size_t i = 0;
    if (section != nullptr)
    {
        for (const auto& [key, value] : *section)
        {
            MDL_TranoutTag& item = list->items[i++];
            // Clearing the record first means that a line with an empty value, or one without a
            // currency, still comes out with empty text in the fields it lacks.
            std::memset(&item, 0, sizeof item);
            strncpy_0(item.nonTradeInstrument, key, sizeof item.nonTradeInstrument);
            if (value.empty())
                continue;
            const std::vector<std::string> parts = BoardListToVector(value.c_str(), ',', false);
            if (!parts.empty())
                strncpy_0(item.classCode, parts[0], sizeof item.classCode);
            if (parts.size() >= 2)
                strncpy_0(item.currency, parts[1], sizeof item.currency);
        }
    }
    *out = list;
    return MDL_OK;
}

int32_t TStorageHub::SetSettingsToTranoutTagGlobal(MDL_Array<MDL_TranoutTag>* tags)
{
    // A count of zero is valid even without items. It empties the whole setting further down.
    if (tags == nullptr || (tags->count != 0 && tags->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    // The new section is built completely before the old one is touched, so one bad record refuses
    // the call and leaves the stored tags as they were.
    TSection lines;
    for (uint64_t i = 0; i < tags->count; ++i)
    {
        const MDL_TranoutTag& tag = tags->items[i];
        const std::string instrument = FieldText(tag.nonTradeInstrument, sizeof tag.nonTradeInstrument);
        const std::string classCode = FieldText(tag.classCode, sizeof tag.classCode);
        const std::string currency = FieldText(tag.currency, sizeof tag.currency);
        if (!IsStorableCode(instrument, false) || !IsStorableCode(classCode, false) || !IsStorableCode(currency, true))
            return MDL_INVALID_ARGUMENT;
        // A later record of an instrument takes the place of an earlier one.
        lines[instrument] = classCode + "," + currency;
    }
    // The list replaces the section instead of adding to it. With no lines left the section itself
    // goes, so no empty one is kept.
    const std::string& name = TIniParser::GetIniSectCode(iscTranoutTag);
    if (lines.empty())
        m_parser->RemoveIniSection(name);
    else
        m_parser->FindOrCreateIniSection(name)->second = std::move(lines);
    // The tags held in memory are dropped and read again after the section has its new lines. In
    // the other order they would still show the old ones.
    m_tranoutTags.clear();
    ReadTranoutTags();
    SectionIndexesEdited();
    return MDL_OK;
}

HUB_PLAIN_FLAG_PAIR(ClientMarketOrder, m_clientMarketOrder)

int32_t TStorageHub::GetClassesWithPriceExportForMarketOrdersFromGlobal(MDL_Array<char*>** out)
{
    return HandOutCodes(m_classesWithPriceExportForMarketOrders, out, MDL_OK);
}

void TStorageHub::ParseNonCompBidShareRestriction(const TSection& section)
{
    m_nonCompBidShareRestriction.Init(section);
}

// An account on the exception list settles the answer before the class is looked at. A null
// account is simply not an exception.
bool TStorageHub::IsNonCompBidShareRestrCheckNeed(const char* trdAcc, const char* classCode) const
{
    if (trdAcc != nullptr && m_nonCompBidShareRestriction.IsTrdAccInExList(trdAcc))
        return false;
    return classCode != nullptr && *classCode != '\0' && m_nonCompBidShareRestriction.IsAnyRestrOnClass(classCode);
}

double TStorageHub::GetNonCompBidShareRestrRate(const char* trdAcc, const char* classCode, const char* secCode) const
{
    // A rate of 1.0 is the full share, so exempt accounts and calls without a class or security
    // are not reduced.
    if (trdAcc != nullptr && m_nonCompBidShareRestriction.IsTrdAccInExList(trdAcc))
        return 1.0;
    if (classCode == nullptr || *classCode == '\0' || secCode == nullptr || *secCode == '\0')
        return 1.0;
    // The setting holds percents and the caller gets a fraction: 25 becomes 0.25.
    return m_nonCompBidShareRestriction.GetSecShareVal(classCode, secCode) / 100;
}
// Fills a cache from a const method. The assignment at the end happens even when the section is
// missing, so an empty map counts as parsed and the section is not searched on each lookup.
void TStorageHub::ParseClientMarketOrderPercentByClasses() const
{
    std::map<std::string, double> percents;
    if (const TSection* section = FindSection("CLIENTMARKETORDERPERCENTBYCLASSES"))
    {
        // Keys are cut to 12 characters, and emplace keeps the first of two that become equal.
        // Lines with an empty value are left out, so their classes fall back to the general
        // percent.
        for (const auto& [key, value] : *section)
            if (!value.empty())
                percents.emplace(key.substr(0, kCodeLength), std::strtod(value.c_str(), nullptr));
    }
    m_clientMarketOrderPercentByClasses = std::move(percents);
}

double TStorageHub::ClientMarketOrderPercentByClasses(const char* classCode) const
{
    // The section is parsed on the first call only. A later change of it shows here only once the
    // cache has been reset or parsed again.
    if (!m_clientMarketOrderPercentByClasses.has_value())
        ParseClientMarketOrderPercentByClasses();
    if (classCode == nullptr)
        return m_clientMarketOrderPercent;
    const auto found = m_clientMarketOrderPercentByClasses->find(classCode);
    return found == m_clientMarketOrderPercentByClasses->end() ? m_clientMarketOrderPercent : found->second;
}
} // namespace DL
