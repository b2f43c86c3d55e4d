// The instruments that the currency-risk calculation leaves out, as the
// global section "InstrumentsWithoutCurrencyRisk" lists them: by class, or
// for every class under "<ALL>", every instrument or those listed. Edits
// change the section text and the exemptions together; the section is
// written back as it stands.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubRestrictionEdits.h"
#include "HubRowHelpers.h"
#include "HubTextLists.h"
#include "StringUtils.h"

#include <cstring>

namespace DL
{
namespace
{
// Codes are handed out with one more character than this, for the ending zero.
constexpr std::size_t kCodeLength = 12;
const std::string kAll = "<ALL>";

bool IsAllKey(const std::string& classCode)
{
    // Any spelling of the mark counts, so "<all>" names every class as well.
    return StrUpper(classCode) == kAll;
}

std::set<std::string> InstrumentsOf(const std::string& value)
{
    std::set<std::string> instruments;
    ParseRowWithDelimsToListRows(&instruments, value, ",");
    return instruments;
}

// What a class (or every class under "<ALL>") is exempt from after an edit:
// the instruments given, every instrument for an empty set; nothing for null.
void SetExemption(TInstrumentsWithoutCurrencyRisk& exempt, const std::string& key,
                  const std::set<std::string>* instruments)
{
    // The tables tell three states apart. For class "C1", null removes its entry, so nothing is
    // exempt; an empty set exempts every instrument; and {"X"} exempts X alone. For "<ALL>" the
    // flag allClasses carries the difference between null and empty. The mark is compared exactly
    // here, and the edit functions bring its spelling to "<ALL>" through KeyOf first.
    if (key == kAll)
    {
        exempt.allClasses = instruments != nullptr;
        exempt.allClassesSecurities = instruments == nullptr ? std::set<std::string>() : *instruments;
    }
    else if (instruments == nullptr)
    {
        exempt.securitiesByClass.erase(key);
    }
    else
    {
        exempt.securitiesByClass[key] = *instruments;
    }
}
} // namespace

void TStorageHub::ParseInstrumentWithoutCurrencyRiskSection(const TSection& section)
{
    TInstrumentsWithoutCurrencyRisk& exempt = m_instrumentsWithoutCurrencyRisk;
    for (const auto& [key, value] : section)
    {
        // An empty value must not reach SetExemption, where an empty set means every instrument.
        // The class is remembered as listed instead and exempts nothing.
        if (value.empty())
        {
            m_instrumentsWithoutCurrencyRiskListed.insert(key);
            continue;
        }
        // The text "<ALL>" becomes the empty set, and anything else is split at the commas.
        const std::set<std::string> instruments = value == kAll ? std::set<std::string>() : InstrumentsOf(value);
        SetExemption(exempt, key, &instruments);
    }
}

// Null means no exemption, an empty set means every instrument, and otherwise the set names them,
// so callers must test for null before testing for empty. The pointer leads into the table itself:
// changes made through it are real, and it dangles once SetExemption drops the class.
std::set<std::string>* TStorageHub::ExemptInstrumentsOf(const std::string& classCode)
{
    TInstrumentsWithoutCurrencyRisk& exempt = m_instrumentsWithoutCurrencyRisk;
    if (IsAllKey(classCode))
        return exempt.allClasses ? &exempt.allClassesSecurities : nullptr;
    const auto found = exempt.securitiesByClass.find(classCode);
    return found == exempt.securitiesByClass.end() ? nullptr : &found->second;
}

namespace
{
// The global section, and the class's key in it spelt as the section holds
// it (the class itself when absent); false when another spelling of the
// class stands there.
bool KeyOf(const TSettingsSection& section, const std::string& classCode, std::string& key)
{
    // The key is set even when the answer is false. True covers both an absent class and one spelt
    // the same, so a caller that needs the line to exist has to check that itself. For example, if
    // the search for "ABC" finds a line spelt "Abc", the answer is false.
    key = IsAllKey(classCode) ? kAll : classCode;
    const auto found = section.find(key);
    return found == section.end() || found->first == key;
}

// The global section and the class's key in it: MDL_NOT_FOUND without the
// section, clash when another spelling of the class stands there.
int32_t FindClassKey(TIniParser& parser, const char* classCode, TIniParser::TSectionIt& section, std::string& key,
                     int32_t clash)
{
    section = parser.FindIniSection(iscInstrumentsWithoutCurrencyRisk);
    if (!parser.IsSectionExist(section))
        return MDL_NOT_FOUND;
    return KeyOf(section->second, classCode, key) ? MDL_OK : clash;
}
} // namespace

int32_t TStorageHub::AddClassToInstrumentsWithoutCurrencyRiskGlobal(const char* classCode)
{
    if (IsEmptyText(classCode) || !IsStorableText(classCode))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    std::string key;
    if (const int32_t found = FindClassKey(*m_parser, classCode, section, key, MDL_ALREADY_EXISTS); found != MDL_OK)
        return found;
    // The class is listed and exempts nothing until instruments are given,
    // as the line reads back.
    m_parser->SetIniParam(section, key, std::string());
    SetExemption(m_instrumentsWithoutCurrencyRisk, key, nullptr);
    m_instrumentsWithoutCurrencyRiskListed.insert(key);
    return MDL_OK;
}

int32_t TStorageHub::RemoveClassFromInstrumentsWithoutCurrencyRiskGlobal(const char* classCode)
{
    if (IsEmptyText(classCode))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    std::string key;
    if (const int32_t found = FindClassKey(*m_parser, classCode, section, key, MDL_NOT_FOUND); found != MDL_OK)
        return found;
    // FindClassKey succeeds for a class that has no line, so its presence is tested separately.
    if (section->second.count(key) == 0)
        return MDL_NOT_FOUND;
    section->second.erase(key);
    SetExemption(m_instrumentsWithoutCurrencyRisk, key, nullptr);
    m_instrumentsWithoutCurrencyRiskListed.erase(key);
    return MDL_OK;
}

int32_t TStorageHub::AddInstrumentForClassToInstrumentsWithoutCurrencyRiskGlobal(const char* classCode,
                                                                                 const char* instrument)
{
    if (IsEmptyText(classCode) || IsEmptyText(instrument) || !IsStorableText(instrument))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    std::string key;
    if (const int32_t found = FindClassKey(*m_parser, classCode, section, key, MDL_NOT_FOUND); found != MDL_OK)
        return found;
    std::set<std::string>* exempt = ExemptInstrumentsOf(key);
    const bool listed = m_instrumentsWithoutCurrencyRiskListed.count(key) != 0;
    // The class must already be present, with an exemption or as an empty line. Instruments do not
    // bring a new class into the list.
    if (exempt == nullptr && !listed)
        return MDL_NOT_FOUND;
    // A class already exempt with every instrument stays so.
    if (exempt != nullptr && exempt->empty())
        return MDL_OK;
    // Stays empty when the instrument is "<ALL>", which SetExemption below takes as every
    // instrument.
    std::set<std::string> instruments;
    if (instrument != kAll)
    {
        // The instruments so far are read from the section's line, and the set drops duplicates.
        // With "C1=A", adding "B" writes "A,B", and adding "A" again leaves the line's contents as
        // they were.
        const DL::TIniFound value = TIniParser::FindParam(&section->second, key);
        if (value != nullptr)
            instruments = InstrumentsOf(*value);
        instruments.insert(instrument);
    }
    m_parser->SetIniParam(section, key, instrument == kAll ? kAll : ListToString(instruments, ","));
    // The class now exempts something, so it leaves the classes that are listed with an empty
    // line.
    m_instrumentsWithoutCurrencyRiskListed.erase(key);
    SetExemption(m_instrumentsWithoutCurrencyRisk, key, &instruments);
    return MDL_OK;
}

int32_t TStorageHub::RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskGlobal(const char* classCode,
                                                                                      const char* instrument)
{
    if (IsEmptyText(classCode) || IsEmptyText(instrument))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    std::string key;
    if (const int32_t found = FindClassKey(*m_parser, classCode, section, key, MDL_NOT_FOUND); found != MDL_OK)
        return found;
    std::set<std::string>* exempt = ExemptInstrumentsOf(key);
    // A class exempt with every instrument has an empty set, so asking to remove a single
    // instrument from it is answered with MDL_NOT_FOUND and the exemption stays whole.
    if (exempt == nullptr || exempt->count(instrument) == 0)
        return MDL_NOT_FOUND;
    // This erases from the exemption table itself, so while instruments remain only the section
    // text is left to update.
    exempt->erase(instrument);
    if (!exempt->empty())
    {
        m_parser->SetIniParam(section, key, ListToString(*exempt, ","));
        return MDL_OK;
    }
    // Without instruments the line would exempt the whole class: the class
    // leaves the list instead.
    section->second.erase(key);
    // For a class this erases the entry that exempt points into, so the pointer must not be used
    // afterwards. For "<ALL>" it switches the exemption for every class off.
    SetExemption(m_instrumentsWithoutCurrencyRisk, key, nullptr);
    return MDL_OK;
}

int32_t TStorageHub::SetInstrumentListForClassToInstrumentsWithoutCurrencyRiskGlobal(const char* classCode,
                                                                                     const MDL_Array<char*>* list)
{
    std::set<std::string> instruments;
    if (IsEmptyText(classCode) || ReadStorableTexts(list, false, instruments) != MDL_OK)
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    std::string key;
    if (const int32_t found = FindClassKey(*m_parser, classCode, section, key, MDL_NOT_FOUND); found != MDL_OK)
        return found;
    // An empty line counts as present. A class with no line can be given a list only while "<ALL>"
    // is in force, and the call then creates its line.
    const bool present = ExemptInstrumentsOf(key) != nullptr || m_instrumentsWithoutCurrencyRiskListed.count(key) != 0;
    if (!present && !m_instrumentsWithoutCurrencyRisk.allClasses)
        return MDL_NOT_FOUND;
    if (!IsStorableText(classCode))
        return MDL_INVALID_ARGUMENT;
    const bool every = instruments.size() == 1 && *instruments.begin() == kAll;
    // The text is written before the set is cleared for "<ALL>", otherwise the line would come out
    // empty and read back as exempting nothing.
    m_parser->SetIniParam(section, key, ListToString(instruments, ","));
    if (instruments.empty())
    {
        // Listed, and nothing exempt, as the empty line reads back.
        m_instrumentsWithoutCurrencyRiskListed.insert(key);
        SetExemption(m_instrumentsWithoutCurrencyRisk, key, nullptr);
        return MDL_OK;
    }
    m_instrumentsWithoutCurrencyRiskListed.erase(key);
    // In the tables every instrument is the empty set, not the text "<ALL>". The case of no
    // instruments has already returned above, so the two cannot be confused here.
    if (every)
        instruments.clear();
    SetExemption(m_instrumentsWithoutCurrencyRisk, key, &instruments);
    return MDL_OK;
}

int32_t TStorageHub::GetClassListFromInstrumentsWithoutCurrencyRiskGlobal(MDL_Array<char*>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The names are taken from the section text, so classes with an empty line appear along with
    // those that exempt something.
    const TSection* section = FindSection(TIniParser::GetIniSectCode(iscInstrumentsWithoutCurrencyRisk).c_str());
    if (section == nullptr)
        return MDL_NOT_FOUND;
    const int32_t made = m_memory.ConstructArrayStrings(out, section->size(), kCodeLength + 1);
    // For an empty section the answer is the empty array just made, or the error from making it,
    // and no item is touched.
    if (made != MDL_OK || section->empty())
        return made;
    std::size_t i = 0;
    for (const auto& [key, value] : *section)
        strncpy_0((*out)->items[i++], key, kCodeLength + 1);
    return MDL_OK;
}

int32_t TStorageHub::GetInstrumentListForClassFromInstrumentsWithoutCurrencyRiskGlobal(const char* classCode,
                                                                                       MDL_Array<char*>** out)
{
    if (IsEmptyText(classCode) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The section has to exist, although the instruments themselves come from the tables.
    if (FindSection(TIniParser::GetIniSectCode(iscInstrumentsWithoutCurrencyRisk).c_str()) == nullptr)
        return MDL_NOT_FOUND;
    const std::string key = IsAllKey(classCode) ? kAll : std::string(classCode);
    const std::set<std::string>* exempt = ExemptInstrumentsOf(key);
    if (exempt == nullptr)
    {
        // A class with an empty line gives an empty array and success, which sets it apart from a
        // class that is not there at all.
        if (m_instrumentsWithoutCurrencyRiskListed.count(key) == 0)
            return MDL_NOT_FOUND;
        return m_memory.ConstructArrayStringsWithZeroElems(out);
    }
    const std::set<std::string> every{kAll};
    // An ordinary class exempt with every instrument is answered with the single code "<ALL>". For
    // the key "<ALL>" itself the same state is handed out as an empty array.
    const std::set<std::string>& codes = exempt->empty() && key != kAll ? every : *exempt;
    return ConstructAndFillArrayStringsFromElemList(m_memory, out, codes, codes.size(), kCodeLength + 1);
}
} // namespace DL
