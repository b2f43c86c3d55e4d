/*
 * Keeps a registry of bool, char and int settings, one table per section, and moves their values
 * between the settings reader and text lines. The rows of UniversalParams.def declare the
 * sections, the slots and the keywords left out of rendering; the constructor expands them and
 * then parses. Inside a table, a slot holds a kind and an index into that kind's parallel vectors
 * of current and default values, so lookups first check section, slot and kind. Rendering reads
 * the same tables and then returns to the reader for lines the registry did not account for.
 */
#include "TUniversalParser.h"

#include "Rounding.h"
#include "StringUtils.h"

namespace
{
// Keywords that rendering must not copy from the reader's raw lines. They are upper-cased here
// because the lookup uses upper-cased names. The set is built on the first call and then shared.
const std::set<std::string>& excludedKeywords()
{
    static const std::set<std::string> excluded = {
#define UNIVERSAL_EXCLUDED(keyword) DL::StrUpper(keyword),
#include "UniversalParams.def"
#undef UNIVERSAL_EXCLUDED
    };
    return excluded;
}
} // namespace

// The steps depend on each other: sections get their slot counts, then slots are added, then
// section names are indexed, then the reader is parsed. The table vector gets one entry per
// section code up front and is not resized afterwards, so a code indexes it directly and the table
// pointers handed out by addSlot stay valid.
TUniversalParser::TUniversalParser(TIniParser* reader) : m_reader(reader), m_tables(TIniParser::SECT_CODE_COUNT)
{
// First expansion: records each section and sizes its slots. Without it a section keeps a slot
// count of 0, and addSlot turns down every slot number in it.
#define UNIVERSAL_SECTION(code, count)                                                                                 \
    m_sections.insert(DL::code);                                                                                       \
    table(DL::code).slotCount = count;                                                                                 \
    table(DL::code).slots.resize(count);
#include "UniversalParams.def"
#undef UNIVERSAL_SECTION
// These three adapters take the same five arguments, so the kind word in a row picks the
// registration call. Bool and char drop the validator because only int slots have one.
#define BOOL(section, slot, keyword, value, validator) AddBoolParamSupport(section, slot, keyword, value)
#define CHAR(section, slot, keyword, value, validator) AddCharParamSupport(section, slot, keyword, value)
#define INT(section, slot, keyword, value, validator) AddIntParamSupport(section, slot, keyword, value, validator)
// Second expansion: one registration call per row. The rows name their keyword without a scope,
// and TIniParser:: is added here.
#define UNIVERSAL_SLOT(section, slot, kind, keyword, value, validator)                                                 \
    kind(DL::section, slot, TIniParser::keyword, value, validator);
#include "UniversalParams.def"
#undef UNIVERSAL_SLOT
#undef BOOL
#undef CHAR
#undef INT
    // Section names are stored in upper case to match the upper-cased lookup in
    // ParseGlobalSettings, which makes section names in the settings case-insensitive.
    for (DL::EIniSectCodeNum section : m_sections)
    {
        m_sectionKeywords[TIniParser::GetIniSectCodeUp(section)] = section;
    }
    ParseGlobalSettings();
}

TUniversalParser::~TUniversalParser() = default;

// Claims a slot and returns its table, or null if the section or slot is out of range. The caller
// must then push exactly one value onto each vector of that kind, since the stored index points at
// an element that does not exist yet.
TUniversalParser::TSectionTable* TUniversalParser::addSlot(DL::EIniSectCodeNum section, unsigned slot,
                                                           TIniParser::EIniParamCodeNum keyword, uint32_t type)
{
    // The section is checked first because table() indexes without a check of its own. A section
    // that was never registered has a slot count of 0, so even slot 0 is refused.
    if (section < 0 || static_cast<size_t>(section) >= m_tables.size() || slot >= table(section).slotCount)
    {
        return nullptr;
    }
    TSectionTable& t = table(section);
    // The index is the vector's size before the caller's push. With two int slots already added,
    // the next one gets index 2, whatever its slot number is.
    const size_t index = type == SLOT_BOOL   ? t.boolCurrent.size()
                         : type == SLOT_CHAR ? t.charCurrent.size()
                                             : t.intCurrent.size();
    t.slots[slot] = TSlot{type, keyword, index};
    t.slotByKeyword[TIniParser::GetIniParamCodeUp(keyword)] = slot;
    return &t;
}

void TUniversalParser::AddBoolParamSupport(DL::EIniSectCodeNum section, unsigned slot,
                                           TIniParser::EIniParamCodeNum keyword, bool defaultValue)
{
    if (TSectionTable* t = addSlot(section, slot, keyword, SLOT_BOOL))
    {
        t->boolCurrent.push_back(defaultValue);
        t->boolDefault.push_back(defaultValue);
    }
}

void TUniversalParser::AddCharParamSupport(DL::EIniSectCodeNum section, unsigned slot,
                                           TIniParser::EIniParamCodeNum keyword, char defaultValue)
{
    if (TSectionTable* t = addSlot(section, slot, keyword, SLOT_CHAR))
    {
        t->charCurrent.push_back(defaultValue);
        t->charDefault.push_back(defaultValue);
    }
}

// The four int vectors grow together so that one index serves them all. A null validator is
// allowed and means that any value is accepted.
void TUniversalParser::AddIntParamSupport(DL::EIniSectCodeNum section, unsigned slot,
                                          TIniParser::EIniParamCodeNum keyword, int defaultValue, TValidator validator)
{
    if (TSectionTable* t = addSlot(section, slot, keyword, SLOT_INT))
    {
        t->intCurrent.push_back(defaultValue);
        t->intDefault.push_back(defaultValue);
        t->validators.push_back(validator);
        t->intRefused.push_back(false);
    }
}

// Overwrites current values with those the reader holds. Slots whose keyword is absent from the
// settings are not touched, so after construction they hold their defaults, while a later call
// leaves them as they were last set.
void TUniversalParser::ParseGlobalSettings()
{
    if (m_reader == nullptr)
    {
        return;
    }
    for (const auto& [name, parameters] : m_reader->GetGlobalSettings())
    {
        const auto known = m_sectionKeywords.find(DL::StrUpper(name));
        // Sections unknown to the registry are passed over, as are known ones that have no
        // parameter map.
        if (known == m_sectionKeywords.end() || parameters == nullptr)
        {
            continue;
        }
        const DL::EIniSectCodeNum section = known->second;
        TSectionTable& t = table(section);
        for (const auto& entry : *parameters)
        {
            // The entry's name only finds the slot. The value is then read through the reader by
            // the slot's keyword code, with the slot's default passed along as the fallback.
            const int slot = GetParamNumInSect(section, entry.first);
            if (slot < 0)
            {
                continue;
            }
            const TSlot& s = t.slots[static_cast<size_t>(slot)];
            switch (s.type)
            {
            case SLOT_CHAR:
                t.charCurrent[s.index] = m_reader->GetIniParamChar(parameters, s.keyword, t.charDefault[s.index]);
                break;
            case SLOT_BOOL:
                t.boolCurrent[s.index] = m_reader->GetIniParamBool(parameters, s.keyword, t.boolDefault[s.index]);
                break;
            case SLOT_INT:
            {
                const int32_t value = m_reader->GetIniParamInt(parameters, s.keyword, t.intDefault[s.index]);
                const TValidator validator = t.validators[s.index];
                // A value its check refuses leaves the slot as it is.
                const bool taken = validator == nullptr || validator(value) == MDL_OK;
                // For a slot with default 5 whose validator refuses -1, the line value -1 leaves 5
                // in place and sets intRefused. Rendering needs that mark to tell this slot from
                // one that really is at its default.
                if (taken)
                {
                    t.intCurrent[s.index] = value;
                }
                // Written on both outcomes, so an accepted value clears a mark left by an earlier
                // parse.
                t.intRefused[s.index] = !taken;
                break;
            }
            default:
                break;
            }
        }
    }
}

// Returns -1 both for a section out of range and for a keyword without a slot. Test the sign
// before using the result as an unsigned slot number.
int TUniversalParser::GetParamNumInSect(DL::EIniSectCodeNum section, const std::string& keyword) const
{
    if (section < 0 || static_cast<size_t>(section) >= m_tables.size())
    {
        return -1;
    }
    const auto& byKeyword = table(section).slotByKeyword;
    const auto it = byKeyword.find(DL::StrUpper(keyword));
    return it == byKeyword.end() ? -1 : static_cast<int>(it->second);
}

// The common gate of the getters, setters and comparisons. The kind must match because an index
// has meaning only in its own kind's vectors: an int slot's index 4 may lie past the end of the
// bool ones. Slots that were never filled are of kind SLOT_NONE and therefore match no request.
const TUniversalParser::TSlot* TUniversalParser::slotOf(DL::EIniSectCodeNum section, unsigned slot, uint32_t type) const
{
    if (section < 0 || static_cast<size_t>(section) >= m_tables.size() || slot >= table(section).slotCount)
    {
        return nullptr;
    }
    const TSlot& s = table(section).slots[slot];
    return s.type == type ? &s : nullptr;
}

// Generates a getter and a setter per kind. The setter clears intRefused for ints, so a slot set
// explicitly, even to its default, no longer causes the refused line to be written back. That
// vector runs parallel to the int vectors only, hence the test on Tag.
#define DL_REGISTRY_ACCESSORS(Kind, Type, Tag, current, defaults)                                                      \
    int32_t TUniversalParser::Get##Kind##ParamFromGlobalSection(Type* out, DL::EIniSectCodeNum section, unsigned slot) \
        const                                                                                                          \
    {                                                                                                                  \
        const TSlot* s = slotOf(section, slot, Tag);                                                                   \
        if (out == nullptr || s == nullptr)                                                                            \
        {                                                                                                              \
            return MDL_INVALID_ARGUMENT;                                                                               \
        }                                                                                                              \
        *out = table(section).current[s->index];                                                                       \
        return MDL_OK;                                                                                                 \
    }                                                                                                                  \
    int32_t TUniversalParser::Set##Kind##ParamToGlobalSection(Type value, DL::EIniSectCodeNum section, unsigned slot)  \
    {                                                                                                                  \
        const TSlot* s = slotOf(section, slot, Tag);                                                                   \
        if (s == nullptr)                                                                                              \
        {                                                                                                              \
            return MDL_INVALID_ARGUMENT;                                                                               \
        }                                                                                                              \
        table(section).current[s->index] = value;                                                                      \
        if (Tag == SLOT_INT)                                                                                           \
            table(section).intRefused[s->index] = false;                                                               \
        return MDL_OK;                                                                                                 \
    }
DL_REGISTRY_ACCESSORS(Bool, bool, SLOT_BOOL, boolCurrent, boolDefault)
DL_REGISTRY_ACCESSORS(Char, char, SLOT_CHAR, charCurrent, charDefault)
DL_REGISTRY_ACCESSORS(Int, int, SLOT_INT, intCurrent, intDefault)
#undef DL_REGISTRY_ACCESSORS

#define DL_REGISTRY_COMPARISON(Name, Type, Tag, values)                                                                \
    int32_t TUniversalParser::Name(bool* out, Type value, DL::EIniSectCodeNum section, unsigned slot) const            \
    {                                                                                                                  \
        const TSlot* s = slotOf(section, slot, Tag);                                                                   \
        if (out == nullptr || s == nullptr)                                                                            \
        {                                                                                                              \
            return MDL_INVALID_ARGUMENT;                                                                               \
        }                                                                                                              \
        *out = table(section).values[s->index] == value;                                                               \
        return MDL_OK;                                                                                                 \
    }
DL_REGISTRY_COMPARISON(IsEqualToDefValueBoolParamFromGlobalSection, bool, SLOT_BOOL, boolDefault)
DL_REGISTRY_COMPARISON(IsEqualToDefValueIntParamFromGlobalSection, int, SLOT_INT, intDefault)
DL_REGISTRY_COMPARISON(IsEqualToGlobalValueBoolParamFromGlobalSection, bool, SLOT_BOOL, boolCurrent)
DL_REGISTRY_COMPARISON(IsEqualToGlobalValueIntParamFromGlobalSection, int, SLOT_INT, intCurrent)
#undef DL_REGISTRY_COMPARISON

void TUniversalParser::SettingToStrGlobalSection(std::map<std::string, std::string>* lines,
                                                 DL::EIniSectCodeNum section) const
{
    // The map is not cleared, so entries the caller already put there stay unless a registry value
    // takes the same key.
    if (lines == nullptr || section < 0 || static_cast<size_t>(section) >= m_tables.size())
    {
        return;
    }
    const TSectionTable& t = table(section);
    // Keywords whose slot is at its default. The second pass needs them so that it does not bring
    // back, from the raw settings, a line that was dropped on purpose.
    std::set<std::string> atDefault;
    for (const auto& [upper, slot] : t.slotByKeyword)
    {
        const TSlot& s = t.slots[slot];
        std::string value;
        bool isDefault = true;
        switch (s.type)
        {
        case SLOT_CHAR:
            isDefault = t.charCurrent[s.index] == t.charDefault[s.index];
            value = std::string(1, t.charCurrent[s.index]);
            break;
        case SLOT_BOOL:
            isDefault = t.boolCurrent[s.index] == t.boolDefault[s.index];
            // Flags are written as 1 or 0, whatever spelling the settings used.
            value.assign(1, t.boolCurrent[s.index] ? '1' : '0');
            break;
        case SLOT_INT:
            // Suppose the default is 5 and a line with -1 was refused. The slot compares equal to
            // its default, but the continue below skips atDefault as well, so the second pass
            // copies the original line with -1.
            isDefault = t.intCurrent[s.index] == t.intDefault[s.index];
            value = DL::IntToString(t.intCurrent[s.index]);
            // A refused line is not the default it left in the slot.
            if (isDefault && t.intRefused[s.index])
                continue;
            break;
        default:
            continue;
        }
        if (isDefault)
        {
            atDefault.insert(upper);
        }
        else
        {
            // The line carries the keyword's own spelling, while the map key is upper case so that
            // both passes recognise the same parameter.
            std::string line = TIniParser::GetIniParamCode(s.keyword);
            line += '=';
            line += value;
            (*lines)[upper] = std::move(line);
        }
    }
    // Without a reader there are no raw lines to add, and the registry's own lines are the whole
    // result.
    if (m_reader == nullptr)
    {
        return;
    }
    const auto& global = m_reader->GetGlobalSettings();
    const auto own = global.find(TIniParser::GetIniSectCode(section));
    if (own == global.end() || own->second == nullptr)
    {
        return;
    }
    for (const auto& [name, value] : *own->second)
    {
        const std::string upper = DL::StrUpper(name);
        // A raw line is copied only if nothing already holds its key, it is not excluded and it is
        // not a slot at its default. If two names differ only in case, the first one met is kept.
        if (lines->count(upper) == 0 && excludedKeywords().count(upper) == 0 && atDefault.count(upper) == 0)
        {
            (*lines)[upper] = name + "=" + value;
        }
    }
}

void TUniversalParser::SettingToStrGlobalSection(std::string* out, DL::EIniSectCodeNum section) const
{
    if (out == nullptr)
    {
        return;
    }
    // Unlike the map overload, this one replaces the caller's content. An unknown section
    // therefore gives an empty string, while a null output is ignored.
    out->clear();
    std::map<std::string, std::string> lines;
    SettingToStrGlobalSection(&lines, section);
    for (const auto& [upper, line] : lines)
    {
        *out += line;
        *out += '\n';
    }
}
