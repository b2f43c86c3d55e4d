// Portfolio-risk settings records written into a section's keys and read
// back from them.
#include <algorithm>
#include <cstring>
#include <vector>

#include "CodeLists.h"
#include "Memory.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniParser.h"
#include "Tolerance.h"

namespace
{
constexpr int kPrecision = 13;
constexpr size_t kCodeField = 13;
// Must equal the number of SLOPE_KIND entries in PortfolioRiskKeys.def: more would not compile,
// fewer would leave null names that the string building and comparing below cannot take.
constexpr int kSlopeKinds = 4;

// A name's position is the optionType value it stands for. The writer indexes by optionType and
// the reader turns the position found back into optionType, so reordering the entries changes the
// meaning of stored keys.
const char* const kSlopeKindNames[kSlopeKinds] = {
#define SLOPE_KIND(type, name) name,
#include "PortfolioRiskKeys.def"
#undef SLOPE_KIND
};

const std::string kSpread = "Spread_";
const std::string kSlope = "VolatilitySlope_";

using TSlope = DL::TVolatilitySlopes;
using DL::SortVolSlopes;

// Sets the key (dropping an older spelling) when the value is given,
// removes it otherwise.
void writeScalar(DL::TSettingsSection& keys, const std::string& p, const char* key, const char* older, bool given,
                 const std::string& value)
{
    // The older spelling goes first, given or not, so that findScalar cannot later fall back to a
    // stale value under it.
    if (older != nullptr)
    {
        keys.erase(p + older);
    }
    if (given)
    {
        keys[p + key] = value;
    }
    else
    {
        keys.erase(p + key);
    }
}

DL::TIniFound findScalar(const DL::TSettingsSection& keys, const char* key, const char* older)
{
    // The current spelling wins. The older one is looked up only when the current key is absent,
    // and a null older means there is none.
    const DL::TIniFound found = TIniParser::FindParam(&keys, std::string(key));
    return found != nullptr || older == nullptr ? found : TIniParser::FindParam(&keys, std::string(older));
}

// A code field read within its 13 bytes, terminated or not.
std::string codeField(const char* field)
{
    return std::string(field, strnlen(field, kCodeField));
}

// The counterpart of codeField: the text goes into a field of kCodeField bytes, so the destination
// must be at least that long.
void copyCode(char* field, const std::string& text)
{
    DL::strncpy_0(field, text, kCodeField);
}

// The text and read overloads let the RISK_SCALAR expansions pick the conversion by the type of
// the record's field, double or int32_t.
std::string text(double value)
{
    return DL::DoubleToString(value, kPrecision);
}

std::string text(int32_t value)
{
    return DL::IntToString(value);
}

void read(const std::string& value, double& out)
{
    out = DL::StrToDouble(value.c_str());
}

void read(const std::string& value, int32_t& out)
{
    out = TIniParser::ReadInt(value);
}

std::string rates(const MDL_SpreadRatio& spread)
{
    std::string value = text(spread.longRate);
    // A short rate within tolerance of zero is left out, so the value holds one number rather than
    // two separated by a comma.
    if (!DL::MIsZero(spread.shortRate))
    {
        value += "," + text(spread.shortRate);
    }
    return value;
}

// The number of underscores tells the kinds of spread key apart: Spread_A_B has two, Spread_X_A_B
// has three. This holds only while the codes themselves contain no underscore.
size_t underscores(const std::string& key)
{
    return static_cast<size_t>(std::count(key.begin(), key.end(), '_'));
}

// Both kinds of spread share the prefix, so the exact count keeps one kind from being erased along
// with the other.
void eraseSpreads(DL::TSettingsSection& section, const std::string& prefix, size_t count)
{
    erase_if(section, [&](const auto& entry)
             { return DL::StringStartsCaseSens(entry.first, prefix) && underscores(entry.first) == count; });
}

// Empty pieces are kept, so n separators always give n + 1 parts: "Spread_A__B" splits into
// "Spread", "A", "" and "B". The reader relies on this when it indexes parts after counting
// underscores.
std::vector<std::string> splitAt(const std::string& key, char separator)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = key.find(separator); at != std::string::npos; at = key.find(separator, from))
    {
        parts.push_back(key.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(key.substr(from));
    return parts;
}
} // namespace

// Compares the strike deviation only. Slopes with equal deviations count as equivalent, and the
// stable sorts below keep them in the order they came in.
bool DL::SortVolSlopes(const TVolatilitySlopes& a, const TVolatilitySlopes& b)
{
    return b.first > a.first;
}

void TIniParser::SetPortfolioRiskConfigSettings(const MDL_PortfolioRiskConfigSettings* record, TSectionIt section,
                                                std::string tradeAccount)
{
    if (record == nullptr || section == m_sections.end())
    {
        return;
    }
    DL::TSettingsSection& keys = section->second;
    const std::string p = tradeAccount.empty() ? std::string() : tradeAccount + "_";
    // The account prefix adds one underscore of its own, so ACC_Spread_A_B has three where
    // Spread_A_B has two. The account name is taken to contain none.
    const size_t extra = p.empty() ? 0 : 1;

#define RISK_SCALAR(key, value, flag, kind, older) writeScalar(keys, p, key, older, record->flag, text(record->value));
#include "PortfolioRiskKeys.def"
#undef RISK_SCALAR

    const auto& inter = record->interSpread;
    if (inter.count == 0 || inter.items == nullptr)
    {
        eraseSpreads(keys, p + kSpread, 3 + extra);
    }
    for (uint64_t i = 0; inter.items != nullptr && i < inter.count; ++i)
    {
        const MDL_InterSpread& spread = inter.items[i];
        keys[p + kSpread + codeField(spread.baseAsset) + "_" + codeField(spread.spreadRatio.firstTier) + "_" +
             codeField(spread.spreadRatio.secondTier)] = rates(spread.spreadRatio);
    }
    const auto& intra = record->intraSpread;
    if (intra.count == 0 || intra.items == nullptr)
    {
        eraseSpreads(keys, p + kSpread, 2 + extra);
    }
    for (uint64_t i = 0; intra.items != nullptr && i < intra.count; ++i)
    {
        const MDL_SpreadRatio& spread = intra.items[i];
        keys[p + kSpread + codeField(spread.firstTier) + "_" + codeField(spread.secondTier)] = rates(spread);
    }

    // Slopes are grouped by kind first because each kind is stored as one list under one key. All
    // the kinds' keys are erased before any is written, so a kind with no slopes in the record
    // ends up without a key.
    std::vector<TSlope> byType[kSlopeKinds];
    for (int type = 0; type < kSlopeKinds; ++type)
    {
        keys.erase(p + kSlope + kSlopeKindNames[type]);
    }
    const auto& slopes = record->volatilitySlope;
    for (uint64_t i = 0; slopes.items != nullptr && i < slopes.count; ++i)
    {
        const MDL_VolatilitySlope& slope = slopes.items[i];
        // A slope of no known option kind has no key to go under.
        if (slope.optionType >= 0 && slope.optionType < kSlopeKinds)
        {
            byType[slope.optionType].emplace_back(slope.strikeDeviation, slope.volatilityRatio);
        }
    }
    for (int type = 0; type < kSlopeKinds; ++type)
    {
        if (byType[type].empty())
        {
            continue;
        }
        // The list is stored in rising order of deviation as flat pairs. Slopes (0.1, 1.2) and
        // (-0.1, 1.5) are written as -0.1, 1.5, 0.1, 1.2.
        std::stable_sort(byType[type].begin(), byType[type].end(), SortVolSlopes);
        std::string value;
        for (const TSlope& slope : byType[type])
        {
            value += (value.empty() ? "" : ",") + text(slope.first) + "," + text(slope.second);
        }
        keys[p + kSlope + kSlopeKindNames[type]] = value;
    }
}

// Works in two passes: the section is first parsed into local lists, then the record is
// constructed with their exact sizes and filled. With a null out or memory nothing is done and
// *out is left as it was.
void TIniParser::GetPortfolioRiskConfigSettings(MDL_PortfolioRiskConfigSettings** out, const DL::TSettingsSection* keys,
                                                TMemory* memory) const
{
    if (out == nullptr || memory == nullptr)
    {
        return;
    }
    // Null keys read as an empty section, so the caller still gets a record, with no spreads or
    // slopes. It is static because the reference below must outlive the expression.
    static const DL::TSettingsSection none;
    const DL::TSettingsSection& section = keys == nullptr ? none : *keys;

    struct TSpreadKey
    {
        std::vector<std::string> parts;
        double longRate;
        double shortRate;
    };
    std::vector<TSpreadKey> inter;
    std::vector<TSpreadKey> intra;
    std::vector<TSlope> byType[kSlopeKinds];
    for (const auto& [key, value] : section)
    {
        // Only keys that begin with the bare prefix match, so entries written under a trade
        // account are passed over here.
        if (DL::StringStartsCaseSens(key, kSpread))
        {
            const size_t count = underscores(key);
            const std::vector<std::string> items = DL::BoardListToVector(value.c_str(), ',', false);
            // A spread without a rate is not given.
            if ((count != 2 && count != 3) || items.empty())
            {
                continue;
            }
            std::vector<std::string> parts = splitAt(key, '_');
            // Drops the leading "Spread", leaving three parts for an inter spread (base asset,
            // first tier, second tier) and two for an intra spread (the tiers). The fill loops
            // index parts on that basis.
            parts.erase(parts.begin());
            const double longRate = DL::StrToDouble(items[0].c_str());
            // A single rate serves as both: "0.2" gives 0.2 and 0.2, while "0.2,0.3" gives 0.2 and
            // 0.3.
            const double shortRate = items.size() > 1 ? DL::StrToDouble(items[1].c_str()) : longRate;
            (count == 3 ? inter : intra).push_back({parts, longRate, shortRate});
        }
        else if (DL::StringStartsCaseSens(key, kSlope))
        {
            const std::string kind = key.substr(kSlope.size());
            const auto* name = std::find_if(std::begin(kSlopeKindNames), std::end(kSlopeKindNames),
                                            [&kind](const char* known) { return kind == known; });
            const std::vector<std::string> items = DL::BoardListToVector(value.c_str(), ',', false);
            // Pairs of an unknown kind of slope are passed over.
            if (name == std::end(kSlopeKindNames) || items.empty() || items.size() % 2 != 0)
            {
                continue;
            }
            auto& slopes = byType[name - std::begin(kSlopeKindNames)];
            for (size_t i = 0; i < items.size(); i += 2)
            {
                slopes.emplace_back(DL::StrToDouble(items[i].c_str()), DL::StrToDouble(items[i + 1].c_str()));
            }
        }
    }
    size_t slopeCount = 0;
    for (auto& slopes : byType)
    {
        // Sorted again on reading, since the order of pairs in the stored text is not checked.
        std::stable_sort(slopes.begin(), slopes.end(), SortVolSlopes);
        slopeCount += slopes.size();
    }

    // The three counts size the arrays that the loops below fill by index, so every entry must
    // have been accepted or dropped before this point.
    MDL_PortfolioRiskConfigSettings* record =
        memory->ConstructPortfolioRiskConfigSettings(inter.size(), intra.size(), slopeCount);
// The flag is set only when a key was found under either spelling; otherwise flag and value stay
// as construction left them.
#define RISK_SCALAR(key, value, flag, kind, older)                                                                     \
    if (const DL::TIniFound found = findScalar(section, key, older))                                                   \
    {                                                                                                                  \
        record->flag = true;                                                                                           \
        read(*found, record->value);                                                                                   \
    }
#include "PortfolioRiskKeys.def"
#undef RISK_SCALAR

    for (size_t i = 0; i < inter.size(); ++i)
    {
        MDL_InterSpread& item = record->interSpread.items[i];
        copyCode(item.baseAsset, inter[i].parts[0]);
        copyCode(item.spreadRatio.firstTier, inter[i].parts[1]);
        copyCode(item.spreadRatio.secondTier, inter[i].parts[2]);
        item.spreadRatio.longRate = inter[i].longRate;
        item.spreadRatio.shortRate = inter[i].shortRate;
    }
    for (size_t i = 0; i < intra.size(); ++i)
    {
        MDL_SpreadRatio& item = record->intraSpread.items[i];
        copyCode(item.firstTier, intra[i].parts[0]);
        copyCode(item.secondTier, intra[i].parts[1]);
        item.longRate = intra[i].longRate;
        item.shortRate = intra[i].shortRate;
    }
    // Runs on across the kinds, as all slopes share one array. With two slopes of kind 0 and one
    // of kind 2, they take slots 0, 1 and 2, and next ends equal to slopeCount.
    size_t next = 0;
    for (int type = 0; type < kSlopeKinds; ++type)
    {
        for (const TSlope& slope : byType[type])
        {
            MDL_VolatilitySlope& item = record->volatilitySlope.items[next++];
            item.optionType = type;
            item.strikeDeviation = slope.first;
            item.volatilityRatio = slope.second;
        }
    }
    *out = record;
}
