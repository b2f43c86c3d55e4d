/*
 * Splits settings lines into key and value and hands each to whoever wants it.
 * TParseSingleLineByRule finds a known key and stores its value through StoreRuleValue, while
 * TPreParsedIniSection gathers families of keys and passes each family on in Flush. Matching is
 * done on the upper-case key, but the part of the key that is passed on keeps its written case.
 * The quad functions read and write sections whose keys and values may have two parts.
 */
#include "text/LineRules.h"

#include "text/MemIniFile.h"
#include "text/DealerEditorUtils.h"
#include "text/SectionText.h"
#include "text/TextUtils.h"

using namespace vcl;

namespace scrivel
{

bool SplitKeyValue(const AnsiString& line, AnsiString& key, AnsiString& value)
{
    // The first "=" splits the line, so "a=b=c" gives the key "a" and the value "b=c".
    const std::size_t at = line.find('=');
    if (at == AnsiString::npos || at == 0)
    {
        return false;
    }
    key = Trim(line.substr(0, at));
    value = Trim(line.substr(at + 1));
    return !key.empty();
}

bool SplitKeyValue(const AnsiString& line, TClientToString& pair)
{
    return SplitKeyValue(line, pair.code, pair.text);
}

bool MatchKeyPrefix(const AnsiString& upperKey, const AnsiString& key, const AnsiString& prefix, AnsiString& rest)
{
    if (!upperKey.starts_with(prefix))
    {
        return false;
    }
    // The match is made on upperKey and the rest cut from key, so both must have the same length
    // and the prefix must be upper case. With the prefix "CLIENT_" the key "Client_ab1" gives
    // "ab1"; a key that is just the prefix gives an empty rest.
    rest = key.size() > prefix.size() ? key.substr(prefix.size()) : AnsiString();
    return true;
}

bool MatchKeySuffix(const AnsiString& upperKey, const AnsiString& key, const AnsiString& suffix, AnsiString& rest)
{
    if (!upperKey.ends_with(suffix))
    {
        return false;
    }
    rest = key.size() > suffix.size() ? key.substr(0, key.size() - suffix.size()) : AnsiString();
    return true;
}

bool CollectPrefixedKey(const AnsiString& upperKey, const AnsiString& key, const AnsiString& value,
                        const AnsiString& prefix, TStrings& rests, TStrings& values)
{
    AnsiString rest;
    if (!MatchKeyPrefix(upperKey, key, prefix, rest))
    {
        return false;
    }
    // The two lists grow together: the value at a place belongs to the rest at the same place.
    rests.Add(rest);
    values.Add(value);
    return true;
}

bool ParseKnownKeyLine(const AnsiString& line, const AnsiString& prefix, TStrings& rests, TStrings& values)
{
    AnsiString key;
    AnsiString value;
    if (!SplitKeyValue(line, key, value))
    {
        return false;
    }
    return CollectPrefixedKey(UpperCase(key), key, value, prefix, rests, values);
}

// ------------------------------------------------------------ known keys

TParseSingleLineByRule::TParseSingleLineByRule() : TBinSearchList(100)
{
}

int TParseSingleLineByRule::Compare(const TObject* item, const TObject* key) const
{
    // Compares with case, so a rule is found only when its name and the key asked for are both
    // upper case.
    return AnsiCompareStr(static_cast<const TParseSingleLineByRuleItem*>(item)->name,
                          static_cast<const TParseSingleLineByRuleItem*>(key)->name);
}

void TParseSingleLineByRule::AddRule(const AnsiString& name, TRuleTarget target)
{
    // A throwaway item serves as the search key: Compare reads its name alone, so the target can
    // stay empty.
    const TParseSingleLineByRuleItem key(name, {});
    if (auto* existing = static_cast<TParseSingleLineByRuleItem*>(Find(&key)))
    {
        existing->target = target;
        return;
    }
    Add(new TParseSingleLineByRuleItem(name, target));
}

bool TParseSingleLineByRule::ParseLine(const AnsiString& upperKey, const AnsiString& value)
{
    const TParseSingleLineByRuleItem key(upperKey, {});
    const auto* rule = static_cast<const TParseSingleLineByRuleItem*>(Find(&key));
    return rule && StoreRuleValue(rule->target, section_, upperKey, value);
}

bool StoreRuleValue(const TRuleTarget& target, const AnsiString& section, const AnsiString& upperKey,
                    const AnsiString& value)
{
    bool stored = true;
    // Each branch also checks that the pointer is set. A null target of whatever kind falls
    // through to the last branch and answers false, just as an empty one does.
    if (auto* const* text = std::get_if<AnsiString*>(&target); text && *text)
    {
        **text = value;
    }
    else if (auto* const* field = std::get_if<TRecordText*>(&target); field && *field)
    {
        **field = value;
    }
    else if (auto* const* list = std::get_if<TStrings*>(&target); list && *list)
    {
        CommaTextToStrings(value, **list, false);
    }
    else if (auto* const* flag = std::get_if<bool*>(&target); flag && *flag)
    {
        // Another text, such as "true", leaves the flag as it was and is reported below.
        stored = value == "1" || value == "0";
        if (stored)
        {
            **flag = value == "1";
        }
    }
    else if (auto* const* real = std::get_if<double*>(&target); real && *real)
    {
        double number = 0;
        stored = TryStrToFloat(value, number, PointFormat());
        if (stored)
        {
            **real = number;
        }
    }
    else if (auto* const* whole = std::get_if<std::int32_t*>(&target); whole && *whole)
    {
        int number = 0;
        stored = TryStrToInt(value, number);
        if (stored)
        {
            **whole = number;
        }
    }
    else
    {
        return false;
    }
    if (!stored)
    {
        ReportSectionError(section, upperKey + "=" + value);
    }
    // True even after a report: the key was known, and the caller must not take the line for an
    // unknown one.
    return true;
}

// --------------------------------------------------------- the pre-parser

void TPreParsedIniSection::Reset(const AnsiString& section)
{
    rules_.clear();
    section_ = section;
}

void TPreParsedIniSection::AddRule(const AnsiString& match, int kind, TPreParsedCallback callback)
{
    auto rule = std::make_unique<Rule>();
    rule->match = match;
    rule->kind = kind;
    rule->callback = std::move(callback);
    rules_.push_back(std::move(rule));
}

bool TPreParsedIniSection::AddLine(const AnsiString& key, const AnsiString& upperKey, const AnsiString& value)
{
    // The order of AddRule decides between rules that overlap. With the prefixes "A" and then
    // "AB", the key "ABC" goes to "A" with the rest "BC", so the longer prefix has to be added
    // first to get its lines.
    for (const auto& rule : rules_)
    {
        AnsiString rest;
        const bool matched = (rule->kind == pmPrefix && MatchKeyPrefix(upperKey, key, rule->match, rest)) ||
                             (rule->kind == pmSuffix && MatchKeySuffix(upperKey, key, rule->match, rest));
        if (matched)
        {
            rule->rests.Add(rest);
            rule->values.Add(value);
            return true;
        }
    }
    return false;
}

void TPreParsedIniSection::Flush()
{
    for (const auto& rule : rules_)
    {
        // A rule that collected nothing is not called. The collected lines stay with the rule
        // until Reset drops the rules.
        if (rule->rests.Count() > 0 && rule->callback)
        {
            rule->callback(rule->rests, rule->values, section_);
        }
    }
}

// ------------------------------------------------- two-part keys and values

void FreeQuadList(TQuadList& list)
{
    list.clear();
}

void ReadQuadSection(TMemIniFile& ini, const AnsiString& section, TQuadList& list)
{
    list.clear();
    TStringList lines;
    ini.ReadSectionValues(section, lines);
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString line = lines.Strings(i);
        const std::size_t at = line.find('=');
        AnsiString keys[2];
        AnsiString values[2];
        // Without "=" the position is npos: the whole line is then read as the key, and both value
        // parts are empty.
        SplitCommaToArray(keys, 1, line.substr(0, at), "");
        SplitCommaToArray(values, 1, at == AnsiString::npos ? AnsiString() : Trim(line.substr(at + 1)), "");
        list.push_back({keys[0], keys[1], values[0], values[1]});
    }
}

void WriteQuadSection(TMemIniFile& ini, const AnsiString& section, const TQuadList& list)
{
    for (const TQuadStringsItem& item : list)
    {
        if (!item.key2.empty() && !item.value2.empty())
        {
            // AddValue replaces nothing, so items with the same key and different values each get
            // a line, and lines already in the section stay.
            ini.AddValue(section, item.key1 + "," + item.key2, item.value1 + "," + item.value2);
        }
        else
        {
            ini.AddValue(section, item.key1, item.value1);
        }
    }
}

} // namespace scrivel
