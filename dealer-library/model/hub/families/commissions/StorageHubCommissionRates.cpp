// Commission keys of client and client-template sections kept as text:
// the commission type with its simple rates, class commissions, futures
// commission by base asset, the tariff plan name and the repo broker rate;
// and the global "Commission" and "FuturesComission" sections.
#include "StorageHub.h"

#include "HubCommissionEdits.h"
#include "HubRowHelpers.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniSettingCacheTariffPlans.h"
#include "Tolerance.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <type_traits>

namespace DL
{
namespace
{
using P = TIniParser;

// Callers look for this form in names passed through StrUpper, which makes the search ignore case;
// a name that was not converted would be missed.
const std::string& PartUp(P::EPartIniSectCodeNum part)
{
    return P::GetPartIniSectCodeUp(part);
}

// Simple, class, futures and repo rates all become text here, so a change of the format reaches
// each of them.
std::string Number(double value)
{
    return DoubleToString(value, 13);
}

// -1 stands for a rate that is not given. The readers below put the same value where a key or an
// item is absent, so "absent" and "stored as -1" are one case.
bool IsUnset(double rate)
{
    return MIsEqual(rate, -1.0);
}

// The rate fields of the commission record with their keys.
struct TRateKey
{
    P::EIniParamCodeNum key;
    // A pointer to member lets the reading, checking and writing loops share one table;
    // record->*rate->field picks the double that belongs to the key.
    double MDL_CommissionTypeAndRate::*field;
};
const TRateKey kBroker{P::ipcBrokerCommission, &MDL_CommissionTypeAndRate::brokerCommissionRate};
const TRateKey kTrade{P::ipcTradeCommission, &MDL_CommissionTypeAndRate::tradeCommissionRate};
const TRateKey kTradeLot{P::ipcTradeLotCommission, &MDL_CommissionTypeAndRate::tradeLotCommissionRate};
const TRateKey kOneSec{P::ipc1SecCommission, &MDL_CommissionTypeAndRate::oneSecCommissionRate};

// The rate keys each commission type uses, in the order they are written.
struct TTypeRates
{
    // A null pointer means the slot is not used, and the loops over both slots skip it.
    const TRateKey* first;
    const TRateKey* second;
};
// The commission type is the index into this table, so a row's position is its type number. A new
// type needs its row at the end, and the range check 1 to 7 in
// SetCommissionTypeAndSimpleRatesToSection has to grow with it.
const TTypeRates kTypeRates[] = {
    {nullptr, nullptr},    // 0: no type
    {&kBroker, nullptr},   // 1
    {nullptr, nullptr},    // 2: the tariff plan instead
    {&kTrade, nullptr},    // 3
    {&kTrade, &kBroker},   // 4
    {&kOneSec, nullptr},   // 5
    {&kTradeLot, nullptr}, // 6
    {&kTrade, &kOneSec},   // 7
};
// Row 2 above has no rates because sections of this type carry a plan name in place of them.
constexpr int32_t kTariffPlanType = 2;

// Class commission suffixes in the order a key is tried against them.
struct TClassSuffix
{
    const char* suffix;
    int32_t type;
};
// The order matters because one suffix can end another: "ABC_TRADE_MAX_1SEC" also ends with
// "_1SEC". Tried first, the long form gives class "ABC" and type 6; with "_1SEC" ahead of it the
// same key would give class "ABC_TRADE_MAX" and type 4. This is why the type numbers are not in
// sequence.
const TClassSuffix kClassSuffixes[] = {
    {"_FIXED", 1}, {"_TRADE", 2}, {"_TRADE_MAX", 3}, {"_TRADELOT", 5}, {"_TRADE_MAX_1SEC", 6}, {"_1SEC", 4},
};

// Used both to recognise keys and to write them, so the spelling is part of the stored format;
// with another one, existing keys would no longer be found.
const char kFuturesSuffix[] = "_FuturesComission";

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size must be strictly greater, so a key that is nothing but the suffix does not match,
    // and the class or asset cut out by the callers is never empty. The comparison is
    // case-sensitive.
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A code of a record's fixed field that the reader reads back as a part of
// a key: terminated, not empty, without control characters, ";", "[", "]"
// or "=".
bool RecordCode(const char* field, std::size_t size, std::string& code)
{
    // strnlen returns the full size when it meets no terminator, so length == size means an
    // unterminated field. A field of N bytes therefore holds a code of at most N - 1 characters.
    const std::size_t length = strnlen(field, size);
    if (length == 0 || length == size)
        return false;
    code.assign(field, length);
    // The cast to unsigned char keeps letters above 0x7F acceptable: where char is signed they are
    // negative and would otherwise count as control characters. The code is already assigned when
    // this test fails, so callers use it only after a true answer.
    return std::none_of(
        code.begin(), code.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == ';' || c == '[' || c == ']' || c == '='; });
}

// "rate1[,rate2]" with blanks dropped: the second rate only when the value
// holds exactly two items; an empty first item reads as not set.
void ReadClassRates(const std::string& value, double& rate1, double& rate2)
{
    std::string text;
    for (const char c : value)
        if (c != ' ' && c != '\t')
            text += c;
    const std::vector<std::string> items = GetAllSubStrings(text);
    rate1 = items[0].empty() ? -1.0 : P::ReadDouble(items[0]);
    // "0.1, 0.2" gives 0.1 and 0.2, "0.1" gives 0.1 and -1, and "0.1,0.2,0.3" gives 0.1 and -1,
    // since three items are not a pair.
    rate2 = items.size() == 2 && !items[1].empty() ? P::ReadDouble(items[1]) : -1.0;
}

std::string ClassRatesText(const MDL_ClassCommissionType& record)
{
    // The first rate is written even when it is unset, since its place in the text is what marks
    // it as the first. An unset second rate leaves no comma, and ReadClassRates turns the single
    // item back into rate2 = -1.
    std::string text = Number(record.rate1);
    if (!IsUnset(record.rate2))
        text += "," + Number(record.rate2);
    return text;
}
} // namespace

// ---- Commission type and simple rates ----

int32_t TStorageHub::GetCommissionTypeAndSimpleRatesFromSection(const std::string& section,
                                                                MDL_CommissionTypeAndRate** out, bool isTemplate)
{
    // The macro supplies keys, the section's settings used below, or leaves the method with an
    // error code. The record is built only after it, and *out is set last.
    HUB_COMM_KEYS_OR_RETURN(out, section, MissingCommSection(isTemplate))
    MDL_CommissionTypeAndRate* record = m_memory.ConstructCommissionTypeAndRate();
    const DL::TIniFound type = P::FindParam(keys, P::ipcCommissionType);
    // A section without a type key has an effective type: 2 when the library uses the global
    // scale, otherwise 1. The setter relies on the same rule when it leaves the key out.
    record->commissionType = type != nullptr ? P::ReadInt(*type) : m_useCommissionScale ? kTariffPlanType : 1;
    if (record->commissionType == kTariffPlanType)
    {
        const DL::TIniFound plan = P::FindParam(keys, P::ipcTPName);
        // A type 2 section without a plan key is still a valid answer; it yields an empty TPName.
        CopyCode(record->TPName, sizeof record->TPName, plan == nullptr ? std::string() : *plan);
    }
    else if (record->commissionType > 0 && record->commissionType < static_cast<int32_t>(std::size(kTypeRates)))
    {
        // The range test above guards this index. For a type outside the table the record keeps
        // the number that was read, but no rate is looked up.
        const TTypeRates& rates = kTypeRates[record->commissionType];
        for (const TRateKey* rate : {rates.first, rates.second})
            if (rate != nullptr)
                if (const DL::TIniFound value = P::FindParam(keys, rate->key); value != nullptr)
                    record->*rate->field = P::ReadDouble(*value);
    }
    // The repo broker rate does not depend on the commission type, so it is read outside the
    // branches.
    if (const DL::TIniFound repo = P::FindParam(keys, P::ipcRepoBroker); repo != nullptr)
        record->repoBrokerRate = P::ReadDouble(*repo);
    *out = record;
    return MDL_OK;
}

// Works in two stages: all checks come first, then the keys are erased and rewritten. A refused
// record thus leaves the section as it was; keep new checks above the first erase.
int32_t TStorageHub::SetCommissionTypeAndSimpleRatesToSection(const std::string& section,
                                                              const MDL_CommissionTypeAndRate* rates, bool isTemplate)
{
    if (rates == nullptr)
        return MDL_INVALID_ARGUMENT;
    const std::size_t planLength = strnlen(rates->TPName, sizeof rates->TPName);
    // Without a terminator inside the field the name cannot be taken as a string, so the record is
    // refused.
    if (planLength == sizeof rates->TPName)
        return MDL_INVALID_ARGUMENT;
    const std::string plan(rates->TPName, planLength);
    // A plan name is accepted only together with type 2 and only when the plan has a boards
    // section. Type 2 with an empty name passes and is stored without a plan key.
    if (!plan.empty() && (rates->commissionType != kTariffPlanType || !TariffPlanSectionExists(plan)))
        return MDL_INVALID_ARGUMENT;
    const int32_t type = rates->commissionType;
    // These are the rows of kTypeRates after row 0, so the index used below stays within the
    // table.
    if (type < 1 || type > 7)
        return MDL_INVALID_ARGUMENT;
    HUB_COMM_SECTION_OR_RETURN(section, MissingCommSection(isTemplate))
    const TTypeRates& used = kTypeRates[type];
    // Each rate the type uses must be given: type 4 with a trade rate of 0.1 and a broker rate of
    // -1 is refused. Rates the type does not use are ignored and are not written.
    for (const TRateKey* rate : {used.first, used.second})
        if (rate != nullptr && IsUnset(rates->*rate->field))
            return MDL_INVALID_ARGUMENT;
    // -1 is let through as "not given" although it is negative; other negative repo rates are
    // refused.
    if (!IsUnset(rates->repoBrokerRate) && MIsLTZero(rates->repoBrokerRate))
        return MDL_INVALID_ARGUMENT;

    TSection& keys = it->second;
    // The old key goes first because the new one is not always written: going from type 3 to type
    // 1 without the global scale must leave no type key behind.
    keys.erase(ParamKey(P::ipcCommissionType));
    // Type 1 is the type of a section without the key, unless the library
    // uses the global scale, which reads such a section as type 2.
    if (type != 1 || m_useCommissionScale)
        m_parser->SetIniParam(it, ParamKey(P::ipcCommissionType), std::to_string(type));
    // All four rate keys are dropped, not just those of the new type. After a change from type 4
    // to type 3 the old broker rate would otherwise stay in the section.
    for (const TRateKey* rate : {&kBroker, &kTrade, &kOneSec, &kTradeLot})
        keys.erase(ParamKey(rate->key));
    keys.erase(ParamKey(P::ipcTPName));
    for (const TRateKey* rate : {used.first, used.second})
        if (rate != nullptr)
            m_parser->SetIniParam(it, ParamKey(rate->key), Number(rates->*rate->field));
    // Together with the erase above this removes the plan name when the type is no longer 2 or the
    // name is empty.
    if (type == kTariffPlanType && !plan.empty())
        m_parser->SetIniParam(it, ParamKey(P::ipcTPName), plan);
    // Only -1 removes the key here, and a rate of zero is stored. SetRepoBrokerRateToSection
    // differs: there zero removes the key and -1 is refused.
    if (IsUnset(rates->repoBrokerRate))
        keys.erase(ParamKey(P::ipcRepoBroker));
    else
        m_parser->SetIniParam(it, ParamKey(P::ipcRepoBroker), Number(rates->repoBrokerRate));
    ForgetClientCommSettings();
    return MDL_OK;
}

namespace
{
// A value argument (a rate) has no pointer to miss.
template <class Value>
bool IsMissing(const Value& value)
{
    // if constexpr is needed because the macro below also passes a double, and comparing a double
    // with nullptr would not compile; the branch not taken is discarded.
    if constexpr (std::is_pointer_v<Value>)
        return value == nullptr;
    else
        return false;
}
} // namespace

// A client or client-template call over one section: the argument it must
// be given (a pointer), the owner's code checked with the call's own
// too-long answer, then the section body for that owner.
#define HUB_COMM_OWNER_CALL(name, Value, member, codeTooLong, sectionOf, isTemplate)                                   \
    int32_t TStorageHub::name(const char* code, Value value)                                                           \
    {                                                                                                                  \
        if (IsMissing(value))                                                                                          \
            return MDL_INVALID_ARGUMENT;                                                                               \
        if (const int32_t checked = CheckCommCode(code, codeTooLong); checked != MDL_OK)                               \
            return checked;                                                                                            \
        return member(sectionOf(code), value, isTemplate);                                                             \
    }
// The client and template forms share one body and differ in the too-long answer, in the function
// that names the section and in isTemplate, which selects the answer for a missing section. The
// section name is built only after the code has passed its check.
HUB_COMM_OWNER_CALL(GetCommissionTypeAndSimpleRatesFromClientSettings, MDL_CommissionTypeAndRate**,
                    GetCommissionTypeAndSimpleRatesFromSection, MDL_CLIENT_CODE_TOO_LONG, CommClientSection, false)
HUB_COMM_OWNER_CALL(GetCommissionTypeAndSimpleRatesFromClientTemplate, MDL_CommissionTypeAndRate**,
                    GetCommissionTypeAndSimpleRatesFromSection, MDL_TEMPLATE_CODE_TOO_LONG, CommTemplateSection, true)
HUB_COMM_OWNER_CALL(SetCommissionTypeAndSimpleRatesToClientSettings, MDL_CommissionTypeAndRate*,
                    SetCommissionTypeAndSimpleRatesToSection, MDL_CLIENT_CODE_TOO_LONG, CommClientSection, false)
HUB_COMM_OWNER_CALL(SetCommissionTypeAndSimpleRatesToClientTemplate, MDL_CommissionTypeAndRate*,
                    SetCommissionTypeAndSimpleRatesToSection, MDL_TEMPLATE_CODE_TOO_LONG, CommTemplateSection, true)

// ---- Class commissions ----

bool TStorageHub::GetCommissionTypeForClasses(const std::string& key, std::string& classCode,
                                              MDL_BrokCommTypeByClasses& type)
{
    // The first suffix that fits decides, so the result depends on the order of kClassSuffixes.
    // classCode and type are written only on a match; after false they hold what the caller put
    // there.
    for (const TClassSuffix& suffix : kClassSuffixes)
    {
        const std::string text = suffix.suffix;
        if (!EndsWith(key, text))
            continue;
        classCode = key.substr(0, key.size() - text.size());
        type.brokCommType = suffix.type;
        return true;
    }
    return false;
}

bool TStorageHub::IsCommissionTypeForClasses(const std::string& key)
{
    std::string classCode;
    MDL_BrokCommTypeByClasses type{};
    // Reading and erasing share this one parser, so EraseClassCommissions removes exactly the keys
    // that CopyClassCommissions would report.
    return GetCommissionTypeForClasses(key, classCode, type);
}

// The whole suffix is compared, with its leading underscore and exact case: "_TRADE" gives type 2,
// "TRADE" gives false.
bool TStorageHub::ConvertStringToClassCommissionType(const std::string& suffix, MDL_BrokCommTypeByClasses& type)
{
    for (const TClassSuffix& entry : kClassSuffixes)
    {
        if (suffix == entry.suffix)
        {
            type.brokCommType = entry.type;
            return true;
        }
    }
    return false;
}

// Each type stands once in the table, so the answer is unambiguous. A false answer is also how
// ClassCommissionLines detects a type outside 1 to 6.
bool TStorageHub::ConvertClassCommissionTypeToString(int32_t type, std::string& suffix)
{
    for (const TClassSuffix& entry : kClassSuffixes)
    {
        if (entry.type == type)
        {
            suffix = entry.suffix;
            return true;
        }
    }
    return false;
}

int32_t TStorageHub::CopyClassCommissions(const TSection& keys, MDL_Array<MDL_ClassCommissionType>** out)
{
    // The records are gathered first because the result array is constructed with its final size,
    // and because a section without class commissions must answer MDL_NOT_FOUND without
    // constructing an array.
    std::vector<MDL_ClassCommissionType> records;
    for (const auto& [key, value] : keys)
    {
        std::string classCode;
        MDL_BrokCommTypeByClasses type{};
        // The section holds other settings too; keys without a class suffix are passed over.
        if (!GetCommissionTypeForClasses(key, classCode, type))
            continue;
        MDL_ClassCommissionType record;
        // The record is declared without an initializer, so it is initialised here before the
        // single fields are filled.
        MdlInit(record);
        CopyCode(record.classCode, sizeof record.classCode, classCode);
        record.brokCommType = type.brokCommType;
        ReadClassRates(value, record.rate1, record.rate2);
        records.push_back(record);
    }
    if (records.empty())
        return MDL_NOT_FOUND;
    MDL_Array<MDL_ClassCommissionType>* list = m_memory.ConstructArrayClassCommissionType(records.size());
    std::copy(records.begin(), records.end(), list->items);
    *out = list;
    return MDL_OK;
}

void TStorageHub::EraseClassCommissions(TSection& keys)
{
    // erase returns the iterator after the removed key. Incrementing the erased one instead would
    // be undefined, so the loop header does not advance.
    for (auto key = keys.begin(); key != keys.end();)
        key = IsCommissionTypeForClasses(key->first) ? keys.erase(key) : std::next(key);
}

int32_t TStorageHub::GetCommissionByClassesFromSection(const std::string& section,
                                                       MDL_Array<MDL_ClassCommissionType>** out, bool isTemplate)
{
    HUB_COMM_KEYS_OR_RETURN(out, section, MissingCommSection(isTemplate))
    return CopyClassCommissions(*keys, out);
}

namespace
{
// The keys and values of a class commission list, checked whole: 3 for a
// code the reader cannot read back, a type outside 1 to 6, or (with
// uniqueClasses) a class named twice; a key named twice is always refused,
// as its second record could not be stored.
int32_t ClassCommissionLines(const MDL_Array<MDL_ClassCommissionType>& list, bool uniqueClasses,
                             std::vector<std::pair<std::string, std::string>>& lines)
{
    // An empty list is valid even with null items and gives no lines; a count without items is
    // refused.
    if (list.count != 0 && list.items == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::set<std::string> classes;
    std::set<std::string> keys;
    for (uint64_t i = 0; i < list.count; ++i)
    {
        const MDL_ClassCommissionType& record = list.items[i];
        std::string classCode;
        std::string suffix;
        if (!RecordCode(record.classCode, sizeof record.classCode, classCode) ||
            !TStorageHub::ConvertClassCommissionTypeToString(record.brokCommType, suffix))
            return MDL_INVALID_ARGUMENT;
        // The class is recorded whatever uniqueClasses says, but a repeat is refused only when the
        // flag is set. Without it, "ABC" with types 1 and 4 is accepted as ABC_FIXED and ABC_1SEC.
        if (!classes.insert(classCode).second && uniqueClasses)
            return MDL_INVALID_ARGUMENT;
        // Keys are compared in upper case, so "abc" and "ABC" with the same type count as one key
        // although the class set above tells them apart.
        if (!keys.insert(StrUpper(classCode + suffix)).second)
            return MDL_INVALID_ARGUMENT;
        // The key keeps the caller's case. When a later record is refused, lines already holds the
        // earlier ones, so it is meaningful only after MDL_OK.
        lines.emplace_back(classCode + suffix, ClassRatesText(record));
    }
    return MDL_OK;
}
} // namespace

int32_t TStorageHub::SetCommissionByClassesToSection(const std::string& section,
                                                     const MDL_Array<MDL_ClassCommissionType>* list, bool isTemplate)
{
    // The first lambda checks the list and turns it into lines, the second tells which existing
    // keys belong to the family being replaced. Passing true allows one commission type per class
    // in a client or template section, while the global setter passes false.
    const int32_t done = ReplaceSectionFamily(
        *m_parser, section, MissingCommSection(isTemplate), list,
        [](const MDL_Array<MDL_ClassCommissionType>& records, TFamilyLines& lines)
        { return ClassCommissionLines(records, true, lines); },
        [](const std::string& key) { return IsCommissionTypeForClasses(key); });
    if (done == MDL_OK)
        ForgetClientCommSettings();
    return done;
}

int32_t TStorageHub::GetCommissionByClassesFromGlobal(MDL_Array<MDL_ClassCommissionType>** out)
{
    // A missing section and a section without class commissions give the same answer here,
    // MDL_NOT_FOUND.
    HUB_COMM_KEYS_OR_RETURN(out, P::GetIniSectCode(iscCommission), MDL_NOT_FOUND)
    return CopyClassCommissions(*keys, out);
}

int32_t TStorageHub::SetCommissionByClassesToGlobal(MDL_Array<MDL_ClassCommissionType>* list)
{
    if (list == nullptr)
        return MDL_INVALID_ARGUMENT;
    const auto it = m_parser->FindIniSection(P::GetIniSectCode(iscCommission));
    const bool exists = m_parser->IsSectionExist(it);
    // An empty list means "remove all class commissions" and succeeds even when there is no
    // section. Only keys with a class suffix go; other settings of the section stay.
    if (list->count == 0)
    {
        if (exists)
            EraseClassCommissions(it->second);
        ForgetClientCommSettings();
        return MDL_OK;
    }
    // The section is not created here, so a non-empty list needs an existing one.
    // SetFuturesCommissionToGlobal, in contrast, creates its section.
    if (!exists)
        return MDL_NOT_FOUND;
    std::vector<std::pair<std::string, std::string>> lines;
    // The list is checked and converted before anything is erased, so a refused list leaves the
    // stored commissions untouched.
    if (const int32_t code = ClassCommissionLines(*list, false, lines); code != MDL_OK)
        return code;
    EraseClassCommissions(it->second);
    SetLines(*m_parser, it, lines);
    ForgetClientCommSettings();
    return MDL_OK;
}

// The body name is pasted into Get...FromSection and Set...ToSection, so both methods must exist
// under that exact stem: CommissionByClasses leads to GetCommissionByClassesFromSection and
// SetCommissionByClassesToSection.
#define HUB_COMM_PAIR(getter, setter, body, record, codeTooLong, sectionOf, isTemplate)                                \
    HUB_COMM_OWNER_CALL(getter, MDL_Array<record>**, Get##body##FromSection, codeTooLong, sectionOf, isTemplate)       \
    HUB_COMM_OWNER_CALL(setter, MDL_Array<record>*, Set##body##ToSection, codeTooLong, sectionOf, isTemplate)
HUB_COMM_PAIR(GetCommissionByClassesFromClientSettings, SetCommissionByClassesToClientSettings, CommissionByClasses,
              MDL_ClassCommissionType, MDL_CLIENT_CODE_TOO_LONG, CommClientSection, false)
HUB_COMM_PAIR(GetCommissionByClassesFromClientTemplate, SetCommissionByClassesToClientTemplate, CommissionByClasses,
              MDL_ClassCommissionType, MDL_TEMPLATE_CODE_TOO_LONG, CommTemplateSection, true)
HUB_COMM_PAIR(GetFuturesCommissionFromClientSettings, SetFuturesCommissionToClientSettings, FuturesCommission,
              MDL_BaseAssetCommissionRate, MDL_CLIENT_CODE_TOO_LONG, CommClientSection, false)
// The template setter makes no length check: an over-long code finds no
// template (15).
HUB_COMM_PAIR(GetFuturesCommissionFromClientTemplate, SetFuturesCommissionToClientTemplate, FuturesCommission,
              MDL_BaseAssetCommissionRate, MDL_TEMPLATE_MISSING, CommTemplateSection, true)
#undef HUB_COMM_PAIR

// ---- Futures commission by base asset ----

bool TStorageHub::GetBaseAssetFromFuturesCommission(const std::string& key, std::string& baseAsset)
{
    if (!EndsWith(key, kFuturesSuffix))
        return false;
    // "AB_FuturesComission" gives "AB". EndsWith has already made sure that something stands
    // before the suffix.
    baseAsset = key.substr(0, key.size() - std::strlen(kFuturesSuffix));
    return true;
}

bool TStorageHub::IsBaseAssetFromFuturesCommission(const std::string& key)
{
    return EndsWith(key, kFuturesSuffix);
}

namespace
{
// Base asset to rate text, checked whole: 3 for a code the reader cannot
// read back or a base asset named twice (its second rate could not be
// stored).
int32_t FuturesLines(const MDL_Array<MDL_BaseAssetCommissionRate>& list, const std::string& suffix,
                     std::vector<std::pair<std::string, std::string>>& lines)
{
    if (list.count != 0 && list.items == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::set<std::string> keys;
    for (uint64_t i = 0; i < list.count; ++i)
    {
        std::string asset;
        // The upper-case form is used only to find duplicates, so "ab" and "AB" in one list are
        // refused, while the key is written in the caller's case.
        if (!RecordCode(list.items[i].baseAsset, sizeof list.items[i].baseAsset, asset) ||
            !keys.insert(StrUpper(asset)).second)
            return MDL_INVALID_ARGUMENT;
        lines.emplace_back(asset + suffix, Number(list.items[i].rate));
    }
    return MDL_OK;
}

int32_t CopyFutures(TMemory& memory, const std::vector<std::pair<std::string, double>>& rates,
                    MDL_Array<MDL_BaseAssetCommissionRate>** out)
{
    // Shared by the section and the global getter: no rates means MDL_NOT_FOUND, and *out is
    // written only once the array is complete.
    if (rates.empty())
        return MDL_NOT_FOUND;
    MDL_Array<MDL_BaseAssetCommissionRate>* list = memory.ConstructArrayBaseAssetCommissionRate(rates.size());
    for (std::size_t i = 0; i < rates.size(); ++i)
    {
        CopyCode(list->items[i].baseAsset, sizeof list->items[i].baseAsset, rates[i].first);
        list->items[i].rate = rates[i].second;
    }
    *out = list;
    return MDL_OK;
}
} // namespace

int32_t TStorageHub::GetFuturesCommissionFromSection(const std::string& section,
                                                     MDL_Array<MDL_BaseAssetCommissionRate>** out, bool isTemplate)
{
    HUB_COMM_KEYS_OR_RETURN(out, section, MissingCommSection(isTemplate))
    std::vector<std::pair<std::string, double>> rates;
    for (const auto& [key, value] : *keys)
    {
        std::string asset;
        // Keys without the futures suffix belong to other settings of the client or template and
        // are skipped.
        if (GetBaseAssetFromFuturesCommission(key, asset))
            rates.emplace_back(asset, P::ReadDouble(value));
    }
    return CopyFutures(m_memory, rates, out);
}

int32_t TStorageHub::SetFuturesCommissionToSection(const std::string& section,
                                                   const MDL_Array<MDL_BaseAssetCommissionRate>* list, bool isTemplate)
{
    return ReplaceSectionFamily(
        *m_parser, section, MissingCommSection(isTemplate), list,
        [](const MDL_Array<MDL_BaseAssetCommissionRate>& rates, TFamilyLines& lines)
        { return FuturesLines(rates, kFuturesSuffix, lines); },
        [](const std::string& key) { return IsBaseAssetFromFuturesCommission(key); });
}

int32_t TStorageHub::GetFuturesCommissionFromGlobal(MDL_Array<MDL_BaseAssetCommissionRate>** out)
{
    HUB_COMM_KEYS_OR_RETURN(out, P::GetIniSectCode(iscFuturesComission), MDL_NOT_FOUND)
    std::vector<std::pair<std::string, double>> rates;
    // No suffix is looked for: in this section each key is taken as a base asset as it stands.
    for (const auto& [key, value] : *keys)
        rates.emplace_back(key, P::ReadDouble(value));
    return CopyFutures(m_memory, rates, out);
}

int32_t TStorageHub::SetFuturesCommissionToGlobal(MDL_Array<MDL_BaseAssetCommissionRate>* list)
{
    if (list == nullptr)
        return MDL_INVALID_ARGUMENT;
    const std::string& name = P::GetIniSectCode(iscFuturesComission);
    // An empty list removes the whole section instead of leaving an empty one, and succeeds when
    // there is none.
    if (list->count == 0)
    {
        if (CommSection(name) != nullptr)
            m_parser->RemoveIniSection(name);
        return MDL_OK;
    }
    std::vector<std::pair<std::string, std::string>> lines;
    // This check comes before FindOrCreateIniSection, so a refused list neither creates the
    // section nor clears it.
    if (const int32_t code = FuturesLines(*list, "", lines); code != MDL_OK)
        return code;
    const auto it = m_parser->FindOrCreateIniSection(name);
    // The section belongs to this list alone, so it is cleared outright, with no filter by key as
    // in the client sections.
    it->second.clear();
    SetLines(*m_parser, it, lines);
    return MDL_OK;
}

// ---- Tariff plan names and the repo broker rate ----

bool TStorageHub::TariffPlanSectionExists(const std::string& plan) const
{
    // A plan counts as existing when the settings hold its boards section, whose name is the fixed
    // prefix followed by the plan name.
    return CommSection(P::GetPartIniSectCode(P::piscCommissionScaleBoards_) + plan) != nullptr;
}

int32_t TStorageHub::GetTPNameFromSection(const std::string& section, char** out, bool isTemplate)
{
    HUB_COMM_KEYS_OR_RETURN(out, section, MissingCommSection(isTemplate))
    const DL::TIniFound type = P::FindParam(keys, P::ipcCommissionType);
    const DL::TIniFound plan = P::FindParam(keys, P::ipcTPName);
    // The type key must be present and equal to 2. A section that is type 2 only through the
    // global scale, without the key, answers MDL_NOT_FOUND here, although
    // GetCommissionTypeAndSimpleRatesFromSection reports type 2 for it.
    if (type == nullptr || P::ReadInt(*type) != kTariffPlanType || plan == nullptr)
        return MDL_NOT_FOUND;
    // The buffer size and the limit given to CopyCode must stay equal; 13 bytes are 12 characters
    // and the terminator.
    char* text = m_memory.ConstructString(13);
    CopyCode(text, 13, *plan);
    *out = text;
    return MDL_OK;
}

int32_t TStorageHub::SetTPNameToSection(const std::string& section, const char* name, bool isTemplate)
{
    if (name == nullptr)
        return MDL_INVALID_ARGUMENT;
    const std::string plan = name;
    // The empty name skips the existence test because it is the request to remove the plan name.
    if (!plan.empty() && !TariffPlanSectionExists(plan))
        return MDL_INVALID_ARGUMENT;
    HUB_COMM_SECTION_OR_RETURN(section, MissingCommSection(isTemplate))
    const DL::TIniFound type = P::FindParam(&it->second, P::ipcCommissionType);
    // The two refusals differ: without a type key the answer is MDL_NOT_FOUND, with a type other
    // than 2 it is MDL_NOT_ALLOWED. The type is never changed here, so it has to be set to 2
    // beforehand.
    if (type == nullptr)
        return MDL_NOT_FOUND;
    if (P::ReadInt(*type) != kTariffPlanType)
        return MDL_NOT_ALLOWED;
    // Removing the name leaves the type key at 2, a state the whole-record setter accepts as well.
    if (plan.empty())
        it->second.erase(ParamKey(P::ipcTPName));
    else
        m_parser->SetIniParam(it, ParamKey(P::ipcTPName), plan);
    ForgetClientCommSettings();
    return MDL_OK;
}

int32_t TStorageHub::GetRepoBrokerRateFromSection(const std::string& section, double* out, bool isTemplate)
{
    HUB_COMM_KEYS_OR_RETURN(out, section, MissingCommSection(isTemplate))
    const DL::TIniFound value = P::FindParam(keys, P::ipcRepoBroker);
    // An absent key is treated as -1, so a missing rate and a stored -1 both answer MDL_NOT_FOUND
    // and *out stays as it was.
    const double rate = value == nullptr ? -1.0 : P::ReadDouble(*value);
    if (IsUnset(rate))
        return MDL_NOT_FOUND;
    *out = rate;
    return MDL_OK;
}

int32_t TStorageHub::SetRepoBrokerRateToSection(const std::string& section, double rate, bool isTemplate)
{
    // Negative rates are refused, -1 among them. The way to remove the rate is zero: the key is
    // erased, and the getter then answers MDL_NOT_FOUND, not 0.
    if (MIsLTZero(rate))
        return MDL_INVALID_ARGUMENT;
    HUB_COMM_SECTION_OR_RETURN(section, MissingCommSection(isTemplate))
    if (MIsZero(rate))
        it->second.erase(ParamKey(P::ipcRepoBroker));
    else
        m_parser->SetIniParam(it, ParamKey(P::ipcRepoBroker), Number(rate));
    ForgetClientCommSettings();
    return MDL_OK;
}

HUB_COMM_OWNER_CALL(GetTPNameFromClientSettings, char**, GetTPNameFromSection, MDL_CLIENT_CODE_TOO_LONG,
                    CommClientSection, false)
HUB_COMM_OWNER_CALL(GetTPNameFromClientTemplate, char**, GetTPNameFromSection, MDL_TEMPLATE_CODE_TOO_LONG,
                    CommTemplateSection, true)

int32_t TStorageHub::SetTPNameToClientSettings(const char* client, const char* plan)
{
    // No length check: an over-long code finds no client section (20).
    if (const int32_t code = CheckCommCode(client, MDL_CLIENT_SECTION_MISSING);
        code == MDL_INVALID_ARGUMENT || plan == nullptr)
        return MDL_INVALID_ARGUMENT;
    return SetTPNameToSection(CommClientSection(client), plan, false);
}

HUB_COMM_OWNER_CALL(SetTPNameToClientTemplate, const char*, SetTPNameToSection, MDL_TEMPLATE_CODE_TOO_LONG,
                    CommTemplateSection, true)
HUB_COMM_OWNER_CALL(GetRepoBrokerRateFromClientSettings, double*, GetRepoBrokerRateFromSection,
                    MDL_CLIENT_CODE_TOO_LONG, CommClientSection, false)
HUB_COMM_OWNER_CALL(GetRepoBrokerRateFromClientTemplate, double*, GetRepoBrokerRateFromSection,
                    MDL_TEMPLATE_CODE_TOO_LONG, CommTemplateSection, true)
// A rate is a value: there is no pointer to miss.
HUB_COMM_OWNER_CALL(SetRepoBrokerRateToClientSettings, double, SetRepoBrokerRateToSection, MDL_CLIENT_CODE_TOO_LONG,
                    CommClientSection, false)
HUB_COMM_OWNER_CALL(SetRepoBrokerRateToClientTemplate, double, SetRepoBrokerRateToSection, MDL_TEMPLATE_CODE_TOO_LONG,
                    CommTemplateSection, true)
#undef HUB_COMM_OWNER_CALL

int32_t TStorageHub::GetTPList(const MDL_Array<char*>* classCodes, MDL_Array<char*>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::vector<std::string> plans = m_tariffPlansCache->GetAllPlanesNames();
    // This comes before the check of the class codes, so with no plans the answer is MDL_NOT_FOUND
    // even for a bad list.
    if (plans.empty())
        return MDL_NOT_FOUND;
    if (CheckTariffPlanClassCodes(classCodes) != MDL_OK)
        return MDL_INVALID_ARGUMENT;
    m_tariffPlansCache->SetClassCodes(classCodes);
    // The names are a copy, so sorting them does not touch the cache; the caller gets them in
    // plain string order.
    std::sort(plans.begin(), plans.end());
    MDL_Array<char*>* list = nullptr;
    if (m_memory.ConstructArrayStrings(&list, plans.size(), 13) != MDL_OK)
        return MDL_OUT_OF_MEMORY;
    // Each string was constructed with 13 bytes, and the copy is limited to the same number.
    for (std::size_t i = 0; i < plans.size(); ++i)
        CopyCode(list->items[i], 13, plans[i]);
    *out = list;
    return MDL_OK;
}

int32_t TStorageHub::RemoveTPSettings(const char* plan, const MDL_Array<char*>* classCodes)
{
    if (plan == nullptr || *plan == '\0' || classCodes == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (CheckTariffPlanClassCodes(classCodes) != MDL_OK)
        return MDL_INVALID_ARGUMENT;
    m_tariffPlansCache->SetClassCodes(classCodes);
    // The cache decides whether the plan exists. When it does not, the method stops before any
    // client or template section is touched.
    if (!m_tariffPlansCache->RemoveTariffPlan(plan))
        return MDL_TEMPLATE_MISSING;
    const std::string name = plan;
    // Every template, then every client, that names the plan (the whole
    // name) loses its plan name.
    std::vector<TSection*> owners;
    // Owners are only collected during the walk and changed afterwards. A section qualifies when
    // its plan name equals the removed one exactly, case included, and its type key is present and
    // equal to 2.
    const auto collect = [&](const auto& group)
    {
        for (const auto& [code, section] : group)
        {
            const DL::TIniFound owned = P::FindParam(section, P::ipcTPName);
            const DL::TIniFound commissionType = P::FindParam(section, P::ipcCommissionType);
            if (owned != nullptr && *owned == name && commissionType != nullptr &&
                P::ReadInt(*commissionType) == kTariffPlanType)
                owners.push_back(section);
        }
    };
    collect(m_parser->GetClientTemplateSettings());
    collect(m_parser->GetClientSettings());
    // Only the name goes; the type key stays 2, so these sections remain tariff-plan sections
    // without a plan.
    for (TSection* section : owners)
        section->erase(ParamKey(P::ipcTPName));
    // The plan's sections leave the library when the plans are written
    // from the caches.
    m_removedTariffPlans.insert(name);
    return MDL_OK;
}
} // namespace DL

namespace DL
{
int32_t TStorageHub::GetTPSettings(const char* plan, const MDL_Array<char*>* classCodes,
                                   MDL_Array<MDL_ClassGroupWithScale>** out)
{
    if (plan == nullptr || *plan == '\0' || classCodes == nullptr || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The groups come from one cache and their scales from another; the method joins the two by
    // plan name and class code.
    const TCacheOfTariffPlans::TGroups* groups = m_tariffPlansCache->GetPlaneGroups(plan);
    if (groups == nullptr)
        return MDL_NOT_FOUND;
    // Every group's scale is found before anything is handed out, so that
    // a plan without one answers 4 and hands out nothing.
    std::vector<const TScaleRatesAndParams*> scales;
    for (const std::vector<std::string>& group : *groups)
    {
        // The scale of the first class stands for the whole group. An empty group has no first
        // class, so it counts as having no scale, and calling front() on it would be undefined.
        const TScaleRatesAndParams* scale =
            group.empty() ? nullptr : m_tariffPlansWithCommRatesCache->GetClassSettingsByPlane(plan, group.front());
        if (scale == nullptr)
            return MDL_NOT_FOUND;
        // One entry is added per group, in group order, so scales[g] below belongs to
        // (*groups)[g].
        scales.push_back(scale);
    }
    if (CheckTariffPlanClassCodes(classCodes) != MDL_OK)
        return MDL_INVALID_ARGUMENT;
    m_tariffPlansCache->SetClassCodes(classCodes);
    MDL_Array<MDL_ClassGroupWithScale>* list = m_memory.ConstructArrayOfClassGroup(groups->size());
    for (std::size_t g = 0; g < groups->size(); ++g)
    {
        MDL_ClassGroupWithScale& record = list->items[g];
        const std::vector<std::string>& group = (*groups)[g];
        // The arrays inside a record are members, so they are constructed in place through a
        // reference, not handed back as pointers.
        m_memory.ConstructArrayStringsByRef(record.lsClassCodes, group.size(), 13);
        for (std::size_t i = 0; i < group.size(); ++i)
            CopyCode(record.lsClassCodes.items[i], 13, group[i]);
        const TScaleRatesAndParams& scale = *scales[g];
        record.scaleParams.minValue = scale.m_minValue;
        record.scaleParams.maxValue = scale.m_maxValue;
        // The names differ between the two sides: the cache's m_minVolume is the record's
        // minTurnover.
        record.scaleParams.minTurnover = scale.m_minVolume;
        m_memory.ConstructArrayOfScaleRates(record.scale, scale.m_steps.size());
        for (std::size_t i = 0; i < scale.m_steps.size(); ++i)
        {
            record.scale.items[i].volume = scale.m_steps[i].volume;
            record.scale.items[i].rate = scale.m_steps[i].rate;
        }
    }
    *out = list;
    return MDL_OK;
}

bool TStorageHub::IsStorableTariffPlanName(const std::string& text, bool isClass)
{
    // The plan and the class are cut out of the scale section's name at the
    // first "_bd" and the first "_CommissionScale"; a name holding either
    // would be read back as another plan or class. The boards line drops
    // blanks.
    const std::string upper = StrUpper(text);
    // Example: plan "a_bdx" with class "C" would be stored as "tpa_bdx_bdC_CommissionScale" and
    // cut at the first "_bd" into plan "a" and class "x_bdC". The search uses the upper-case form,
    // so "_BD" is refused as well.
    if (text.empty() || !IsStorableText(text) || upper.find(PartUp(P::pisc_bd)) != std::string::npos ||
        upper.find(PartUp(P::pisc_CommissionScale)) != std::string::npos)
        return false;
    // Only class codes are barred from holding a blank; a plan name may contain one.
    return !isClass || text.find(' ') == std::string::npos;
}

int32_t TStorageHub::CheckTariffPlanClassCodes(const MDL_Array<char*>* classCodes)
{
    // The plan methods call this before handing the list to SetClassCodes, so a refused list never
    // reaches the cache. An empty list passes, and null or empty entries in it are skipped without
    // an error.
    if (classCodes == nullptr || (classCodes->count != 0 && classCodes->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    // Every known class gets a scale section of its own in every plan.
    for (uint64_t i = 0; i < classCodes->count; ++i)
        if (classCodes->items[i] != nullptr && *classCodes->items[i] != '\0' &&
            !IsStorableTariffPlanName(classCodes->items[i], true))
            return MDL_INVALID_ARGUMENT;
    return MDL_OK;
}

// Runs in a fixed order: the groups and codes are checked, then the amounts and steps, and only
// then are the caches changed. A refused call leaves the existing plan as it was, so a new check
// belongs before SetClassCodes.
int32_t TStorageHub::SetTPSettings(const char* plan, const MDL_Array<MDL_ClassGroupWithScale>* groups,
                                   const MDL_Array<char*>* classCodes)
{
    if (plan == nullptr || *plan == '\0' || groups == nullptr || (groups->count != 0 && groups->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    if (!IsStorableTariffPlanName(plan, false))
        return MDL_INVALID_ARGUMENT;
    // The set is shared by all groups, so a class named twice is refused with MDL_NOT_ALLOWED
    // whether the repeat is in the same group or in another one.
    std::set<std::string, StringMapComparerFunc> seen;
    for (uint64_t g = 0; g < groups->count; ++g)
    {
        const MDL_ClassGroupWithScale& group = groups->items[g];
        const MDL_Array<char*>& codes = group.lsClassCodes;
        // A group without classes would be a boards line without a key.
        if (codes.count == 0 || codes.items == nullptr)
            return MDL_INVALID_ARGUMENT;
        const int32_t taken = ForEachCode(&codes,
                                          [&](const char* code) -> int32_t
                                          {
                                              // GetTPSettings hands class codes out in buffers of
                                              // 13 bytes, which leaves 12 characters beside the
                                              // terminator.
                                              if (std::strlen(code) > 12)
                                                  return MDL_CLASS_CODE_TOO_LONG;
                                              if (!IsStorableTariffPlanName(code, true))
                                                  return MDL_INVALID_ARGUMENT;
                                              // The plan keeps one scale per class, names
                                              // compared as the plan cache compares them.
                                              return seen.insert(code).second ? MDL_OK : MDL_NOT_ALLOWED;
                                          });
        if (taken != MDL_OK)
            return taken;
    }
    // The null test sits inside CheckTariffPlanClassCodes, so this order makes reading count
    // valid. Unlike the other plan methods, this one also refuses an empty list of known classes.
    if (CheckTariffPlanClassCodes(classCodes) != MDL_OK || classCodes->count == 0)
        return MDL_INVALID_ARGUMENT;
    // What the text cannot hold is refused: amounts are written only above
    // zero, and the steps are keyed by their volume rounded to a whole
    // number.
    for (uint64_t g = 0; g < groups->count; ++g)
    {
        const MDL_ClassGroupWithScale& group = groups->items[g];
        const MDL_ScaleCommExParams& params = group.scaleParams;
        if (MIsLTZero(params.minValue) || MIsLTZero(params.maxValue) || MIsLTZero(params.minTurnover))
            return MDL_INVALID_ARGUMENT;
        if (group.scale.count != 0 && group.scale.items == nullptr)
            return MDL_INVALID_ARGUMENT;
        // A fresh set for each group: volumes may repeat between groups but not within one. Steps
        // at 100.2 and 100.4 both round to 100, so the second is refused.
        std::set<long long> volumes;
        for (uint64_t i = 0; i < group.scale.count; ++i)
            if (!volumes.insert(static_cast<long long>(MRound(group.scale.items[i].volume))).second)
                return MDL_INVALID_ARGUMENT;
    }
    // The groups are the keys of the plan's boards section, which a
    // library read back holds in key order: they are kept in that order.
    const auto keyOf = [](const MDL_ClassGroupWithScale& group)
    {
        // The codes are joined as "A, B", in the order the caller gave them within the group.
        std::string key;
        for (uint64_t i = 0; i < group.lsClassCodes.count; ++i)
            key += (i == 0 ? "" : ", ") + std::string(group.lsClassCodes.items[i]);
        return key;
    };
    // This copies the records but not the arrays they point to: codes and steps still belong to
    // the caller, and only the order of the groups is changed.
    std::vector<MDL_ClassGroupWithScale> ordered(groups->items, groups->items + groups->count);
    // Sorting uses StringMapComparerFunc on the joined keys, the comparer that also detects
    // repeated classes above.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&keyOf](const MDL_ClassGroupWithScale& a, const MDL_ClassGroupWithScale& b)
                     { return StringMapComparerFunc()(keyOf(a), keyOf(b)); });
    // This is a view into ordered, not a copy. The vector must not be resized or destroyed while
    // the view is in use.
    const MDL_Array<MDL_ClassGroupWithScale> sorted{ordered.size(), ordered.empty() ? nullptr : ordered.data()};
    m_tariffPlansCache->SetClassCodes(classCodes);
    m_tariffPlansCache->SetTariffPlaneCache(plan, &sorted, *m_tariffPlansWithCommRatesCache);
    // A plan that is set again after RemoveTPSettings no longer counts as removed. If its name
    // stayed in the set, SettingToStringCommissionScaleBoards would go on leaving its scales out
    // of the text.
    m_removedTariffPlans.erase(plan);
    // A class with a scale section is a known class of a library read
    // back; it is one from now on, so that every plan writes it alike.
    for (const MDL_ClassGroupWithScale& group : ordered)
        for (uint64_t i = 0; i < group.lsClassCodes.count; ++i)
            m_tariffPlansCache->AddClassCode(group.lsClassCodes.items[i]);
    // The steps as a library read back holds them: ascending by volume.
    for (uint64_t g = 0; g < groups->count; ++g)
    {
        // The caller's groups are walked here, not the sorted ones; the order does not matter,
        // since each class is looked up by its own code.
        const MDL_Array<char*>& codes = groups->items[g].lsClassCodes;
        for (uint64_t i = 0; i < codes.count; ++i)
        {
            const TScaleRatesAndParams* stored =
                m_tariffPlansWithCommRatesCache->GetClassSettingsByPlane(plan, codes.items[i]);
            if (stored == nullptr)
                continue;
            // The cache gives out a pointer to const, so the settings are copied, the steps sorted
            // in the copy and the copy stored back under the same plan and class.
            TScaleRatesAndParams sorted = *stored;
            std::stable_sort(sorted.m_steps.begin(), sorted.m_steps.end());
            m_tariffPlansWithCommRatesCache->SetClassSettingsByPlane(plan, codes.items[i], sorted);
        }
    }
    return MDL_OK;
}

bool TStorageHub::IsTariffPlanSection(const std::string& name)
{
    // The sections the library reader hands to the tariff-plan caches.
    const std::string upper = StrUpper(name);
    const std::string& boardsPart = PartUp(P::piscCommissionScaleBoards_);
    // The last character of the boards part is cut off before the search, so a name that carries
    // the part without that character is accepted too. The part may stand anywhere in the name.
    if (upper.find(boardsPart.substr(0, boardsPart.size() - 1)) != std::string::npos)
        return true;
    const std::size_t scale = upper.find(PartUp(P::pisc_CommissionScale));
    const std::size_t plain = upper.find(PartUp(P::piscbd));
    // A name that is not a boards section needs both the scale part and the board part to qualify.
    if (scale == std::string::npos || plain == std::string::npos)
        return false;
    // When the board part opens the name there is no plan in front of it, and the checks on the
    // plan below do not apply.
    if (plain == 0)
        return true;
    const std::string& marker = PartUp(P::pisc_bd);
    // With "tpP_bdC_CommissionScale" the marker is at 3 and the scale part at 7; 3 + 3 < 7, so one
    // character is left for the class. In "tpP_bd_CommissionScale" the scale part is at 6, and 6 <
    // 6 fails. The test against planStart keeps the marker from overlapping the opening "tp".
    const std::size_t at = upper.find(marker);
    const std::size_t planStart = PartUp(P::pisctp).size();
    // "tp" + plan + "_bd" + class + "_CommissionScale", with a class.
    return StringStartsCaseSens(upper, PartUp(P::pisctp)) && at != std::string::npos && at >= planStart &&
           at + marker.size() < scale;
}

std::string TStorageHub::SettingToStringCommissionScaleBoards() const
{
    // Without removed plans the cache can be written as it is, and the copy below is avoided.
    if (m_removedTariffPlans.empty())
        return m_tariffPlansCache->MakeString(*m_tariffPlansWithCommRatesCache);
    // A removed plan keeps its scales in the cache, but its sections leave
    // the library with it.
    TCacheOfTariffPlansWithCommRates kept;
    // The remaining plans are copied into a local cache, so the method stays const and the scales
    // of the removed plans are left out of the text without being erased from the member cache.
    for (const auto& [plan, byClass] : m_tariffPlansWithCommRatesCache->GetPlans())
        if (m_removedTariffPlans.count(plan) == 0)
            for (const auto& [classCode, scale] : byClass)
                kept.SetClassSettingsByPlane(plan, classCode, scale);
    return m_tariffPlansCache->MakeString(kept);
}
} // namespace DL
