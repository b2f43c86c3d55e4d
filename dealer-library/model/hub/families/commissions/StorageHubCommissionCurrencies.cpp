// Commission currencies of a storage hub: the currency the commission
// settings of each class are stated in, the currency commissions are
// calculated in, the write-off currencies of client templates, and the
// class lookups of the commission engine.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "HubRowHelpers.h"

#include "BoardTariffs.h"
#include "CodeLists.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"

#include <algorithm>
#include <cstring>

namespace DL
{
namespace
{
using P = TIniParser;

const char kAll[] = "<ALL>";
const char kCurrBoardsCommission[] = "CurrBoardsCommission";

// Classes come back sorted and without repeats, so "B,,A,B" gives A and B. Callers may get an
// empty set from a value that is not empty, such as ",".
std::set<std::string> SplitClasses(const std::string& value)
{
    std::set<std::string> classes;
    ParseRowWithDelimsToListRows(&classes, value, ",");
    // An empty piece between two commas must not become a class code of its own.
    classes.erase(std::string());
    return classes;
}

// The class codes of list added to codes, each checked: 3 for a list
// whose items are missing, 9 for a class over 12 characters, 3 for a
// null, empty or unreadable class.
template <class Codes>
int32_t ReadClassCodes(const MDL_Array<char*>& list, Codes& codes)
{
    // ForEachCode hands each code to the lambda, whose answer other than MDL_OK refuses the list.
    // Codes may by then hold the classes read before the refused one, so callers pass a local
    // container.
    return ForEachCode(&list,
                       [&](const char* code) -> int32_t
                       {
                           if (std::strlen(code) > 12)
                               return MDL_CLASS_CODE_TOO_LONG;
                           if (!IsCommaListCode(code))
                               return MDL_INVALID_ARGUMENT;
                           // Inserting at end() suits both containers used here: a vector appends
                           // and keeps repeats, which lets a caller detect them, while a set takes
                           // the position as a hint and merges them.
                           codes.insert(codes.end(), code);
                           return MDL_OK;
                       });
}

// One record's currency and classes, checked: 11 for a currency over 12
// characters, 3 for an empty, unterminated or unreadable one or a null
// class list, 9 for a class over 12 characters, 3 for a null, empty or
// unreadable class.
int32_t ReadClassList(const MDL_ClassListForCurrency& record, std::string& currency, std::vector<std::string>& classes)
{
    // The array may come without a terminator, so the search is bounded by its size. A length
    // equal to that size means no zero was found.
    const std::size_t length = strnlen(record.currency, sizeof record.currency);
    if (length == sizeof record.currency)
        return MDL_INVALID_ARGUMENT;
    if (length > 12)
        return MDL_CURRENCY_CODE_TOO_LONG;
    currency.assign(record.currency, length);
    if (!IsCommaListCode(currency.c_str()))
        return MDL_INVALID_ARGUMENT;
    return ReadClassCodes(record.lsClasses, classes);
}

} // namespace

// ---- Reading ----

void TStorageHub::ParseCommissionSettingsCurrency()
{
    const TSection* section = FindSection(P::GetIniSectCode(iscCommissionSettingsCurrency).c_str());
    if (section == nullptr)
        return;
    // What accepted lines have used so far, kept to judge the lines that follow.
    std::set<std::string> takenClasses;
    std::set<std::string> takenCurrencies;
    for (const auto& [currency, value] : *section)
    {
        if (currency.empty() || value.empty())
            continue;
        const std::set<std::string> classes = SplitClasses(value);
        const bool classTaken = std::any_of(classes.begin(), classes.end(),
                                            [&](const std::string& code) { return takenClasses.count(code) != 0; });
        // A line is passed over only when its currency and one of its classes were both used
        // before. After "USD=A", the line "EUR=A" goes on because EUR is new, but the emplace
        // below still leaves A with USD.
        if (classTaken && takenCurrencies.count(currency) != 0)
            continue;
        // One code over 12 characters drops the whole line. This comes before the line is noted as
        // taken, so a dropped line does not count against later ones.
        if (currency.size() > 12 ||
            std::any_of(classes.begin(), classes.end(), [](const std::string& code) { return code.size() > 12; }))
            continue;
        takenCurrencies.insert(currency);
        takenClasses.insert(classes.begin(), classes.end());
        // Only a line whose sole class is "<ALL>" sets the general currency. This is an
        // assignment, so a later such line with a new currency replaces the earlier one.
        if (classes == std::set<std::string>{kAll})
        {
            m_commissionSettingsAllCurrency = currency;
            continue;
        }
        // emplace does not overwrite, so a class stays with the first accepted line that names it.
        for (const std::string& code : classes)
            m_commissionSettingsCurrency.emplace(code, currency);
    }
}

// Fills the map that GetCommissionCurrency searches. Keys and classes are both upper-cased, and
// lookups depend on that.
void TStorageHub::ParseCommissionCurrency(const TSection& section)
{
    for (const auto& [key, value] : section)
    {
        const std::string currency = StrUpper(key);
        // Keys that differ only in case become one currency: of "usd" and "USD", the one met first
        // in the section supplies the classes and the other is ignored.
        if (m_commissionCurrency.count(currency) == 0)
            m_commissionCurrency.emplace(currency, SplitClasses(StrUpper(value)));
    }
}

// Turns each line round, from a key with its classes to a class with its key, for
// GetClassCodeForRates: "X=A,B" is stored as A to X and B to X. A class named on several lines
// ends with the key of the last one.
void TStorageHub::ParseMOEXCommissionExportClassesSection()
{
    const TSection* section = FindSection(P::GetIniSectCode(iscMOEXCommissionExportClasses).c_str());
    if (section == nullptr)
        return;
    for (const auto& [key, value] : *section)
        for (const std::string& code : SplitClasses(value))
            m_moexCommissionExportClasses[code] = key;
}

void TStorageHub::ParseCurrBoardsCommissionSection()
{
    // Only the keys count as classes; the values are not looked at.
    if (const TSection* section = FindSection(kCurrBoardsCommission))
        for (const auto& [key, value] : *section)
            m_currBoardsCommissionClasses.insert(key);
}

// ---- Writing ----

std::map<std::string, std::set<std::string>> TStorageHub::CommissionSettingsCurrencyLines() const
{
    // Groups the per-class setting by currency again, the general currency being listed under
    // "<ALL>". With A and B in USD and EUR for all classes, the result is EUR with "<ALL>" and USD
    // with A and B. The getter, the setter and the text form all build on this.
    std::map<std::string, std::set<std::string>> lines;
    if (!m_commissionSettingsAllCurrency.empty())
        lines[m_commissionSettingsAllCurrency].insert(kAll);
    for (const auto& [code, currency] : m_commissionSettingsCurrency)
        lines[currency].insert(code);
    return lines;
}

std::string TStorageHub::SettingToStrGlobalCommissionSettingsCurrency() const
{
    const auto lines = CommissionSettingsCurrencyLines();
    // Without a setting the heading is left out too, so no empty section is written.
    if (lines.empty())
        return std::string();
    std::string text = "[" + P::GetIniSectCode(iscCommissionSettingsCurrency) + "]\n";
    for (const auto& [currency, classes] : lines)
        text += currency + "=" + CommaJoined(classes) + "\n";
    return text + "\n";
}

// Writes the lines without a heading, from the map and not from the section passed in. The text is
// cleared first, so anything the caller had in it is lost.
void TStorageHub::SettingToStrCommissionCurrency(const TSection* /*section*/, std::string* text) const
{
    text->clear();
    for (const auto& [currency, classes] : m_commissionCurrency)
        *text += currency + "=" + CommaJoined(classes) + "\n";
}

int32_t TStorageHub::HandOutClassLists(const std::map<std::string, std::set<std::string>>& lists,
                                       MDL_Array<MDL_ClassListForCurrency>** out)
{
    // HandOutEach gets two callbacks: one constructs the array for a given count in m_memory, the
    // other fills one record from one map entry.
    return HandOutEach(
        out, lists, [&](std::size_t count) { return m_memory.ConstructArrayClassListForCurrency(count); },
        [&](MDL_ClassListForCurrency& record, const auto& entry)
        {
            std::strncpy(record.currency, entry.first.c_str(), sizeof record.currency - 1);
            // strncpy leaves the array without a terminator when the name fills it, so the last
            // byte is set by hand. A longer name is cut to fit.
            record.currency[sizeof record.currency - 1] = '\0';
            FillCodeList(m_memory, record.lsClasses, entry.second);
        });
}

// ---- Accessors ----

int32_t TStorageHub::GetCommissionSettingsCurrencyFromGlobal(MDL_Array<MDL_ClassListForCurrency>** out)
{
    // A null out skips the empty-list branch and goes on to HandOutClassLists.
    const auto lines = CommissionSettingsCurrencyLines();
    // No setting is an empty list, not a missing one.
    if (out != nullptr && lines.empty())
    {
        *out = m_memory.ConstructArrayClassListForCurrency(0);
        return MDL_OK;
    }
    return HandOutClassLists(lines, out);
}

int32_t TStorageHub::SetCommissionSettingsCurrencyToGlobal(MDL_Array<MDL_ClassListForCurrency>* list)
{
    // A null list, or one with neither count nor items, changes nothing and still answers MDL_OK.
    // A count of 0 with items not null goes on and clears the setting.
    if (list == nullptr || (list->count == 0 && list->items == nullptr))
        return MDL_OK;
    if (list->items == nullptr)
        return MDL_INVALID_ARGUMENT;
    // Everything is gathered in locals first and the members change only after the last record has
    // passed, so a refused list leaves the setting as it was.
    std::set<std::string> currencies;
    std::map<std::string, std::string> byClass;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        std::string currency;
        std::vector<std::string> classes;
        if (const int32_t code = ReadClassList(list->items[i], currency, classes); code != MDL_OK)
            return code;
        // Each currency may head one record only; its classes have to come together.
        if (!currencies.insert(currency).second)
            return MDL_INVALID_ARGUMENT;
        // The class is the key, so one given to two currencies is refused, and so is one repeated
        // within a record: A under USD and again under EUR fails at the second emplace.
        for (const std::string& code : classes)
            if (!byClass.emplace(code, currency).second)
                return MDL_INVALID_ARGUMENT;
    }
    // Cleared first so that a list without "<ALL>" removes an earlier general currency.
    m_commissionSettingsAllCurrency.clear();
    if (const auto all = byClass.find(kAll); all != byClass.end())
    {
        // The general currency lives in its own member, so "<ALL>" is taken out before the map
        // becomes the per-class setting. The currency is copied before the erase, which ends the
        // iterator's validity.
        m_commissionSettingsAllCurrency = all->second;
        byClass.erase(all);
    }
    m_commissionSettingsCurrency = std::move(byClass);
    // The section is kept as text; it is written again from the setting.
    const std::string& name = P::GetIniSectCode(iscCommissionSettingsCurrency);
    // The old section goes as a whole, so currencies missing from the new list leave no lines
    // behind.
    if (CommSection(name) != nullptr)
        m_parser->RemoveIniSection(name);
    // The lines are built from the members, so this must follow their assignment above. When the
    // setting is empty, the section stays removed.
    const auto lines = CommissionSettingsCurrencyLines();
    if (!lines.empty())
    {
        TSection keys;
        for (const auto& [currency, classes] : lines)
            keys.emplace(currency, CommaJoined(classes));
        m_parser->AddIniSection(name, keys);
    }
    return MDL_OK;
}

int32_t TStorageHub::GetCurrencyCommissionCalculationFromGlobal(MDL_Array<MDL_ClassListForCurrency>** out)
{
    return HandOutClassLists(m_commissionCurrency, out);
}

int32_t TStorageHub::SetCurrencyCommissionCalculationToGlobal(MDL_Array<MDL_ClassListForCurrency>* list)
{
    // Unlike the settings call above, a null list is refused. A list with count 0 is accepted and
    // clears the map.
    if (list == nullptr || (list->count != 0 && list->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    std::map<std::string, std::set<std::string>> byCurrency;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        std::string currency;
        std::vector<std::string> classes;
        if (const int32_t code = ReadClassList(list->items[i], currency, classes); code != MDL_OK)
            return code;
        // The section reads its keys and classes upper-cased: a setting it
        // would read otherwise is refused.
        if (StrUpper(currency) != currency ||
            std::any_of(classes.begin(), classes.end(), [](const std::string& c) { return StrUpper(c) != c; }))
            return MDL_INVALID_ARGUMENT;
        // Only the currency has to be unique. A class may stand under several currencies, and
        // repeats within one record merge in the set.
        if (byCurrency.count(currency) != 0)
            return MDL_INVALID_ARGUMENT;
        byCurrency.emplace(currency, std::set<std::string>(classes.begin(), classes.end()));
    }
    // Reached only when all records have passed, so a refusal part way leaves the earlier map in
    // force.
    m_commissionCurrency = std::move(byCurrency);
    // The renderer writes the section from the map; a library without the
    // section gets one.
    if (!m_commissionCurrency.empty())
        m_parser->FindOrCreateIniSection(P::GetIniSectCode(iscCommissionCurrency));
    return MDL_OK;
}

// The class must be given in upper case, since the stored classes are and the comparison is exact.
// If several currencies list the class, the first in the map's order is returned, EUR before USD.
// The pointer refers to the map's own key and is not valid after the setter above replaces the
// map.
const char* TStorageHub::GetCommissionCurrency(const char* classCode) const
{
    if (classCode == nullptr || *classCode == '\0' || std::strlen(classCode) > 12)
        return nullptr;
    for (const auto& [currency, classes] : m_commissionCurrency)
        if (classes.count(classCode) != 0)
            return currency.c_str();
    return nullptr;
}

// Gives the key under which ParseMOEXCommissionExportClassesSection stored the class, compared
// exactly as written. The pointer refers to the stored string, so it lasts only while that entry
// is unchanged.
const char* TStorageHub::GetClassCodeForRates(const char* classCode) const
{
    if (classCode == nullptr)
        return nullptr;
    const auto found = m_moexCommissionExportClasses.find(classCode);
    return found == m_moexCommissionExportClasses.end() ? nullptr : found->second.c_str();
}

// A null class, missing board tariffs and a class without a rate all give the same
// default-constructed value, so a caller cannot tell them apart. The class is upper-cased for the
// lookup, so its case does not matter.
TThreeRatesWithSide TStorageHub::GetIndividualCommRate(const char* classCode) const
{
    if (classCode == nullptr || m_boardTariffs == nullptr)
        return TThreeRatesWithSide();
    const auto& rates = m_boardTariffs->GetIndividualCommRates();
    const auto found = rates.find(StrUpper(classCode));
    return found == rates.end() ? TThreeRatesWithSide() : found->second;
}

// ---- Write-off currencies of client templates ----

namespace
{
// The order of the checks decides the answer when several things are wrong: missing codes, then
// the length of the name, then that of the currency, and last whether the currency can stand in a
// comma list.
int32_t CheckWriteOffCodes(const char* name, const char* currency)
{
    if (name == nullptr || *name == '\0' || currency == nullptr || *currency == '\0')
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(name) > 12)
        return MDL_TEMPLATE_CODE_TOO_LONG;
    if (std::strlen(currency) > 12)
        return MDL_CURRENCY_CODE_TOO_LONG;
    return IsCommaListCode(currency) ? MDL_OK : MDL_INVALID_ARGUMENT;
}
} // namespace

int32_t TStorageHub::GetClassListForCurrencyFromClientTemplateCommissionWriteOffCurrency(const char* name,
                                                                                         const char* currency,
                                                                                         MDL_Array<char*>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (const int32_t code = CheckWriteOffCodes(name, currency); code != MDL_OK)
        return code;
    HUB_CLIENT_RECORD_OR_RETURN(name, true)
    const auto& entries = record->m_commissionWriteOffCurrency.brokerCurrencies;
    // Entries are stored under upper-cased currencies, so "usd" finds the entry for USD.
    const auto found = entries.find(StrUpper(currency));
    if (found == entries.end())
        return MDL_NOT_FOUND;
    return HandOutCodes(found->second, out, MDL_OK);
}

int32_t TStorageHub::SetClassListForCurrencyToClientTemplateCommissionWriteOffCurrency(const char* name,
                                                                                       const char* currency,
                                                                                       const MDL_Array<char*>* classes)
{
    if (classes == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::set<std::string> codes;
    // The classes are read before the name and currency are checked, so a bad class decides the
    // answer when both are wrong. Reading into a set merges repeated classes.
    if (const int32_t read = ReadClassCodes(*classes, codes); read != MDL_OK)
        return read;
    if (const int32_t code = CheckWriteOffCodes(name, currency); code != MDL_OK)
        return code;
    HUB_CLIENT_TEMPLATE_FOR_EDIT_OR_RETURN(name)
    const std::string upper = StrUpper(currency);
    auto& entries = record->m_commissionWriteOffCurrency.brokerCurrencies;
    // The section's key is the parameter's code with the upper-cased currency directly behind it,
    // one key for each currency. The remove call builds the same key.
    const std::string key = P::GetIniParamCode(P::ipcCommissionWriteOffCurrency_) + upper;
    // The record and the section hold the same setting and must change together. The old entry
    // leaves both first, so an empty class list works as a removal, which answers MDL_OK even if
    // there was no entry.
    entries.erase(upper);
    section->second.erase(key);
    if (!codes.empty())
    {
        entries.emplace(upper, codes);
        m_parser->SetIniParam(section, key, CommaJoined(codes));
    }
    return MDL_OK;
}

int32_t TStorageHub::RemoveClassListForCurrencyFromClientTemplateCommissionWriteOffCurrency(const char* name,
                                                                                            const char* currency)
{
    if (const int32_t code = CheckWriteOffCodes(name, currency); code != MDL_OK)
        return code;
    HUB_CLIENT_RECORD_OR_RETURN(name, true)
    auto& entries = record->m_commissionWriteOffCurrency.brokerCurrencies;
    const std::string upper = StrUpper(currency);
    // The record decides whether the setting exists; when it has none, the section is left
    // untouched.
    if (entries.erase(upper) == 0)
        return MDL_NOT_FOUND;
    const auto section = m_parser->FindIniSection(CommTemplateSection(name));
    // The template may have no section of its own. The removal from the record then stands and the
    // call still answers MDL_OK.
    if (m_parser->IsSectionExist(section))
        section->second.erase(P::GetIniParamCode(P::ipcCommissionWriteOffCurrency_) + upper);
    return MDL_OK;
}
} // namespace DL
