// The keyword tables of the settings reader: section and parameter keywords
// by code, the parts of compound names, the price-type texts and the
// group-parameter table. The tables are built once while the module loads,
// from IniKeywords.def, and only read afterwards; every accessor is safe
// to call from any thread.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "MdlTypes.h"

namespace DL
{
enum EIniSectCodeNum : int32_t
{
#define SECT_CODE(id, code, text) id = code,
#include "IniKeywords.def"
#undef SECT_CODE
    iscNone = 114,
};

enum ETemplateType : int32_t
{
    ettClientTemplate = 1,
    ettMarginTemplate = 2,
    ettRestrictionTemplate = 3,
    ettCommissionScaleTemplate = 4,
};
} // namespace DL

class TIniParser
{
public:
    enum EIniParamCodeNum : int32_t
    {
#define PARAM_CODE(id, code, text) id = code,
#include "IniKeywords.def"
#undef PARAM_CODE
        ipcNone = 205,
    };

    enum EPartIniSectCodeNum : int32_t
    {
#define PART_SECT_CODE(id, code, text) id = code,
#include "IniKeywords.def"
#undef PART_SECT_CODE
    };

    enum EPartIniParamCodeNum : int32_t
    {
#define PART_PARAM_CODE(id, code, text) id = code,
#include "IniKeywords.def"
#undef PART_PARAM_CODE
    };

    // How a template parameter name meets its keyword.
    enum EGroupParamMatch : int32_t
    {
        gpmExact = 0,
        gpmPrefix = 1,
        gpmSuffix = 2,
    };

    // One row of the group-parameter table.
    struct TSupParamAndSectCodes
    {
        int32_t paramCode;
        int32_t matchKind;
        int32_t sectCode;
    };

    static constexpr size_t SECT_CODE_COUNT = DL::iscNone;
    static constexpr size_t PARAM_CODE_COUNT = ipcNone;
    static constexpr size_t PART_SECT_CODE_COUNT = 21;
    static constexpr size_t PART_PARAM_CODE_COUNT = 7;
    static constexpr size_t PRICE_TYPE_COUNT = 8;
    static constexpr size_t GROUP_TYPE_COUNT = 9;

    // The keyword as written and in upper case; the empty text for a code
    // outside the table.
    static const std::string& GetIniSectCode(DL::EIniSectCodeNum code);
    static const std::string& GetIniSectCodeUp(DL::EIniSectCodeNum code);
    static const std::string& GetPartIniSectCode(EPartIniSectCodeNum code);
    static const std::string& GetPartIniSectCodeUp(EPartIniSectCodeNum code);
    static const std::string& GetIniParamCode(EIniParamCodeNum code);
    static const std::string& GetIniParamCodeUp(EIniParamCodeNum code);
    static const std::string& GetPartIniParamCode(EPartIniParamCodeNum code);
    static const std::string& GetPartIniParamCodeUp(EPartIniParamCodeNum code);

    // The code of a price-type text, exact case; 0 for any other text.
    static MDL_PriceType GetPriceType(const std::string& text);
    // The text of codes 0..7; the empty text of code 0 for a larger code.
    static const std::string& GetPriceTypeString(MDL_PriceType type);
    static bool IsPriceType(MDL_PriceType type);

    // The section-name suffix of a template kind: 0, or 4 (output kept) for
    // a kind that has none.
    static int32_t GetPartIniSectCodeNum__XXX_Template(EPartIniSectCodeNum* part, DL::ETemplateType type);

    // The group-parameter table: nine lists indexed by group type.
    static const std::vector<std::vector<TSupParamAndSectCodes>>& GetSupParamAndSectCodes();

    // The builders answer the empty text when their table is complete (it
    // is built when the module loads) or the error text of its gaps.
    static std::string SetIniSectionCodes();
    static std::string SetPartIniSectionCodes();
    static std::string SetIniParamCodes();
    static std::string SetPartIniParamCodes();
    static std::string SetPriceTypes();

    // The building steps themselves, open to tests: a table and its
    // upper-case twin from (code, text) rows, or both price-type tables.
    struct KeywordRow
    {
        int32_t code;
        const char* text;
    };
    static std::string BuildKeywordTable(std::span<const KeywordRow> rows, size_t count, const char* message,
                                         std::vector<std::string>& table, std::vector<std::string>& twin);
    static std::string BuildPriceTypes(std::span<const KeywordRow> rows, std::vector<std::string>& toText,
                                       std::map<std::string, MDL_PriceType>& toCode);

private:
    struct Tables;
    static const Tables& tables();
};
