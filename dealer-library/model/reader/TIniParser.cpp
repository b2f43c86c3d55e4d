/*
 * Holds the fixed keyword tables that translate between numeric codes and the texts used in
 * settings, along with the price type names and the parameter groups. The rows come from
 * IniKeywords.def, which is included once per family with a different row macro. Tables builds
 * everything in its constructor, and tables() keeps the single instance that all getters read.
 * After construction the tables are not changed, so the returned references stay valid and reading
 * them needs no lock.
 */
#include "TIniParser.h"

#include <span>
#include <stdexcept>

#include "StringUtils.h"

namespace
{
// Constant-initialised, so the tables may be asked for before this file's
// own objects are made.
const std::string g_empty;

// The macro is defined just for this include and removed after it, so the same keyword list can be
// expanded again for the next family. The id argument is dropped; a row keeps the numeric code and
// its text.
constexpr TIniParser::KeywordRow g_sectRows[] = {
#define SECT_CODE(id, code, text) {code, text},
#include "IniKeywords.def"
#undef SECT_CODE
};

constexpr TIniParser::KeywordRow g_partSectRows[] = {
#define PART_SECT_CODE(id, code, text) {code, text},
#include "IniKeywords.def"
#undef PART_SECT_CODE
};

constexpr TIniParser::KeywordRow g_paramRows[] = {
#define PARAM_CODE(id, code, text) {code, text},
#include "IniKeywords.def"
#undef PARAM_CODE
};

constexpr TIniParser::KeywordRow g_partParamRows[] = {
#define PART_PARAM_CODE(id, code, text) {code, text},
#include "IniKeywords.def"
#undef PART_PARAM_CODE
};

// Price type rows carry no id argument, unlike the four families above.
constexpr TIniParser::KeywordRow g_priceTypeRows[] = {
#define PRICE_TYPE(code, text) {code, text},
#include "IniKeywords.def"
#undef PRICE_TYPE
};

// Codes outside the table, negative ones included, give the shared empty string. That lets the
// getters return a reference for any code without a dangling result.
const std::string& entry(const std::vector<std::string>& table, int32_t code)
{
    return code >= 0 && static_cast<size_t>(code) < table.size() ? table[static_cast<size_t>(code)] : g_empty;
}

// Codes 3 and 7 become "3, 7"; an empty list gives an empty text.
std::string joinCodes(const std::vector<size_t>& codes)
{
    std::string text;
    for (size_t code : codes)
    {
        if (!text.empty())
        {
            text += ", ";
        }
        text += std::to_string(code);
    }
    return text;
}
} // namespace

struct TIniParser::Tables
{
    Tables()
    {
        // Messages from all five builders are gathered before the check, so one failed load
        // reports the gaps of every family together.
        std::string errors;
        errors += BuildKeywordTable(g_sectRows, SECT_CODE_COUNT,
                                    "Not filled ini-section codes with numbers: ", iniSectCodes, iniSectCodesUp);
        errors += BuildKeywordTable(g_partSectRows, PART_SECT_CODE_COUNT,
                                    "Not filled part of ini-section codes with numbers: ", partIniSectCodes,
                                    partIniSectCodesUp);
        errors += BuildKeywordTable(g_paramRows, PARAM_CODE_COUNT,
                                    "Not filled ini-parameter codes with numbers: ", iniParamCodes, iniParamCodesUp);
        errors += BuildKeywordTable(g_partParamRows, PART_PARAM_CODE_COUNT,
                                    "Not filled part of ini-parameter codes with numbers: ", partIniParamCodes,
                                    partIniParamCodesUp);
        errors += BuildPriceTypes(g_priceTypeRows, priceTypeToPriceTypeSg, priceTypeSgToPriceType);
        if (!errors.empty())
        {
            // Our own keyword data is incomplete: the engine cannot read any
            // settings text, so the module must not load.
            throw std::logic_error(errors);
        }
        // The outer vector must have its full size before the rows are expanded, since each row
        // indexes it by group without a bounds check. Rows of one group keep their order in the
        // keyword list.
        supParamAndSectCodes.resize(GROUP_TYPE_COUNT);
#define GROUP_PARAM(group, param, match, sect) supParamAndSectCodes[group].push_back({param, match, DL::sect});
#include "IniKeywords.def"
#undef GROUP_PARAM
    }

    // Each keyword table is indexed by code, and its Up twin holds the same texts in upper case at
    // the same positions.
    std::vector<std::string> iniSectCodes, iniSectCodesUp;
    std::vector<std::string> partIniSectCodes, partIniSectCodesUp;
    std::vector<std::string> iniParamCodes, iniParamCodesUp;
    std::vector<std::string> partIniParamCodes, partIniParamCodesUp;
    std::vector<std::string> priceTypeToPriceTypeSg;
    // The reverse of the table above, keyed by the exact text.
    std::map<std::string, MDL_PriceType> priceTypeSgToPriceType;
    std::vector<std::vector<TSupParamAndSectCodes>> supParamAndSectCodes;
};

const TIniParser::Tables& TIniParser::tables()
{
    // A function-local static is initialised once even when threads race for it. If the
    // constructor throws, the object does not count as built and the next call tries again.
    static const Tables built;
    return built;
}

namespace
{
// Built while the module loads, before any request thread can ask.
[[maybe_unused]] const bool g_tablesBuilt = (TIniParser::GetSupParamAndSectCodes(), true);
} // namespace

std::string TIniParser::BuildKeywordTable(std::span<const KeywordRow> rows, size_t count, const char* message,
                                          std::vector<std::string>& table, std::vector<std::string>& twin)
{
    // A table that already has entries is left alone and reported as complete.
    if (!table.empty())
    {
        return {};
    }
    table.assign(count, std::string());
    for (const KeywordRow& row : rows)
    {
        // Rows with a code outside 0 .. count - 1 are ignored rather than written past the table.
        // If two rows share a code, the later text replaces the earlier.
        if (row.code >= 0 && static_cast<size_t>(row.code) < count)
        {
            table[static_cast<size_t>(row.code)] = row.text;
        }
    }
    std::vector<size_t> missing;
    for (size_t code = 0; code < count; ++code)
    {
        // A row with an empty text counts as missing too. With count 3 and rows for codes 0 and 2,
        // the message ends in "1.".
        if (table[code].empty())
        {
            missing.push_back(code);
        }
    }
    if (!missing.empty())
    {
        // Returns before the twin is filled, so the upper-case table is complete or untouched.
        return message + joinCodes(missing) + ".";
    }
    twin.resize(count);
    for (size_t code = 0; code < count; ++code)
    {
        twin[code] = DL::StrUpper(table[code]);
    }
    return {};
}

std::string TIniParser::BuildPriceTypes(std::span<const KeywordRow> rows, std::vector<std::string>& toText,
                                        std::map<std::string, MDL_PriceType>& toCode)
{
    // Both directions must be filled for the work to be skipped; otherwise the two are built
    // together.
    if (!toCode.empty() && !toText.empty())
    {
        return {};
    }
    std::string errors;
    std::vector<std::string> texts(PRICE_TYPE_COUNT);
    for (const KeywordRow& row : rows)
    {
        // Price type codes start at 1. Slot 0 keeps an empty text, which is why the checks below
        // leave it out.
        if (row.code >= 1 && static_cast<size_t>(row.code) < PRICE_TYPE_COUNT)
        {
            texts[static_cast<size_t>(row.code)] = row.text;
            toCode[row.text] = static_cast<MDL_PriceType>(row.code);
        }
    }
    // Catches two codes that share one text, which the search for empty slots cannot see. With a
    // count of 4 and the texts "A", "B", "B", the map holds 2 keys instead of 3, although no code
    // lacks a text.
    if (toCode.size() != PRICE_TYPE_COUNT - 1)
    {
        errors += "Not filled \"Price Type -> Price Type Id\".\n";
    }
    toText = texts;
    std::vector<size_t> missing;
    for (size_t code = 1; code < PRICE_TYPE_COUNT; ++code)
    {
        if (toText[code].empty())
        {
            missing.push_back(code);
        }
    }
    if (!missing.empty())
    {
        errors += "Not filled \"Price Types\" with numbers: " + joinCodes(missing) + ".";
    }
    return errors;
}

namespace
{
// The tables are complete once the module has loaded; a builder called
// later only confirms it.
template <class Table>
std::string builtOrMissing(const Table& table, const char* missing)
{
    return table.empty() ? std::string(missing) : std::string();
}
} // namespace

std::string TIniParser::SetIniSectionCodes()
{
    return builtOrMissing(tables().iniSectCodes, "Not filled ini-section codes.");
}

std::string TIniParser::SetPartIniSectionCodes()
{
    return builtOrMissing(tables().partIniSectCodes, "Not filled part of ini-section codes.");
}

std::string TIniParser::SetIniParamCodes()
{
    return builtOrMissing(tables().iniParamCodes, "Not filled ini-parameter codes.");
}

std::string TIniParser::SetPartIniParamCodes()
{
    return builtOrMissing(tables().partIniParamCodes, "Not filled part of ini-parameter codes.");
}

std::string TIniParser::SetPriceTypes()
{
    return builtOrMissing(tables().priceTypeSgToPriceType, "Not filled \"Price Types\".");
}

// This getter and the seven after it differ only in the table they read. An unknown code yields an
// empty string, so a caller that must tell it from a real keyword has to test for empty.
const std::string& TIniParser::GetIniSectCode(DL::EIniSectCodeNum code)
{
    return entry(tables().iniSectCodes, code);
}

const std::string& TIniParser::GetIniSectCodeUp(DL::EIniSectCodeNum code)
{
    return entry(tables().iniSectCodesUp, code);
}

const std::string& TIniParser::GetPartIniSectCode(EPartIniSectCodeNum code)
{
    return entry(tables().partIniSectCodes, code);
}

const std::string& TIniParser::GetPartIniSectCodeUp(EPartIniSectCodeNum code)
{
    return entry(tables().partIniSectCodesUp, code);
}

const std::string& TIniParser::GetIniParamCode(EIniParamCodeNum code)
{
    return entry(tables().iniParamCodes, code);
}

const std::string& TIniParser::GetIniParamCodeUp(EIniParamCodeNum code)
{
    return entry(tables().iniParamCodesUp, code);
}

const std::string& TIniParser::GetPartIniParamCode(EPartIniParamCodeNum code)
{
    return entry(tables().partIniParamCodes, code);
}

const std::string& TIniParser::GetPartIniParamCodeUp(EPartIniParamCodeNum code)
{
    return entry(tables().partIniParamCodesUp, code);
}

// The text must match a keyword exactly, including case; anything else gives MDL_PRICE_NONE.
MDL_PriceType TIniParser::GetPriceType(const std::string& text)
{
    const auto& map = tables().priceTypeSgToPriceType;
    const auto it = map.find(text);
    return it == map.end() ? MDL_PRICE_NONE : it->second;
}

const std::string& TIniParser::GetPriceTypeString(MDL_PriceType type)
{
    const auto& texts = tables().priceTypeToPriceTypeSg;
    // The range test guards the index. Types beyond the table get the text stored for
    // MDL_PRICE_NONE.
    return IsPriceType(type) ? texts[type] : texts[MDL_PRICE_NONE];
}

bool TIniParser::IsPriceType(MDL_PriceType type)
{
    // Tests the upper bound alone, so code 0 passes as well, although no keyword row can fill it.
    return type < PRICE_TYPE_COUNT;
}

// The output is written only for a known template type; for any other value it keeps its old
// content and MDL_NOT_FOUND is returned. The pointer must not be null, as it is not tested.
int32_t TIniParser::GetPartIniSectCodeNum__XXX_Template(EPartIniSectCodeNum* part, DL::ETemplateType type)
{
    switch (type)
    {
    case DL::ettClientTemplate:
        *part = pisc_Client_Template;
        return MDL_OK;
    case DL::ettMarginTemplate:
        *part = pisc_Margin_Template;
        return MDL_OK;
    case DL::ettRestrictionTemplate:
        *part = pisc_Restriction_Template;
        return MDL_OK;
    case DL::ettCommissionScaleTemplate:
        *part = pisc_CommissionScale_Template;
        return MDL_OK;
    }
    return MDL_NOT_FOUND;
}

// The outer index is the group number, and a group without rows has an empty inner list. The
// load-time initialiser above calls this getter to force the tables to be built.
const std::vector<std::vector<TIniParser::TSupParamAndSectCodes>>& TIniParser::GetSupParamAndSectCodes()
{
    return tables().supParamAndSectCodes;
}
