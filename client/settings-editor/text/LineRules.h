// The settings reader's line machinery: splitting a line into key and
// value, prefix and suffix matching, a table of known keys that stores each
// value straight into its target, a pre-parser that collects families of
// prefixed or suffixed keys for one callback per section, and the sections
// whose keys and values each hold two comma-separated parts.
#pragma once

#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "text/MivoListUtils.h"
#include "text/RecordText.h"
#include "vcl/Classes.h"

namespace scrivel
{

class TMemIniFile;

// A client code and a text: the rows of client-to-text lists.
struct TClientToString
{
    AnsiString code;
    AnsiString text;
};

// True when the line holds "=" at its second character or later and the
// trimmed text before it is not blank. Without "=" (or with "=" first) the
// outputs stay as they were; a blank key sets them and answers false.
bool SplitKeyValue(const AnsiString& line, AnsiString& key, AnsiString& value);
bool SplitKeyValue(const AnsiString& line, TClientToString& pair);
bool MatchKeyPrefix(const AnsiString& upperKey, const AnsiString& key, const AnsiString& prefix, AnsiString& rest);
bool MatchKeySuffix(const AnsiString& upperKey, const AnsiString& key, const AnsiString& suffix, AnsiString& rest);
bool CollectPrefixedKey(const AnsiString& upperKey, const AnsiString& key, const AnsiString& value,
                        const AnsiString& prefix, vcl::TStrings& rests, vcl::TStrings& values);
bool ParseKnownKeyLine(const AnsiString& line, const AnsiString& prefix, vcl::TStrings& rests, vcl::TStrings& values);

// ------------------------------------------------------------ known keys

// Value kinds by target: 0 a text, 1 a string list (a comma list, blanks
// removed), 2 a flag ("1" or "0"), 3 a number (full stop), 4 a whole number.
// A record's text field (TRecordText) is a text too.
using TRuleTarget =
    std::variant<std::monostate, AnsiString*, vcl::TStrings*, bool*, double*, std::int32_t*, TRecordText*>;

// The value into the target by its kind; false for an empty target. A
// value that does not convert is reported for the section and kept out.
bool StoreRuleValue(const TRuleTarget& target, const AnsiString& section, const AnsiString& upperKey,
                    const AnsiString& value);

class TParseSingleLineByRuleItem : public TObject
{
public:
    TParseSingleLineByRuleItem(const AnsiString& name, TRuleTarget target) : name(name), target(target) {}
    int Kind() const
    {
        return std::holds_alternative<TRecordText*>(target) ? 0 : static_cast<int>(target.index()) - 1;
    }
    AnsiString name; // upper case
    TRuleTarget target;
};

class TParseSingleLineByRule : public TBinSearchList
{
public:
    TParseSingleLineByRule();
    int Compare(const TObject* item, const TObject* key) const override;
    // A rule of the same name is replaced.
    void AddRule(const AnsiString& name, TRuleTarget target);
    // True when a rule of the key has a target: the value is stored, or,
    // when it does not convert, reported for the section and kept out.
    bool ParseLine(const AnsiString& upperKey, const AnsiString& value);
    void SetSectionName(const AnsiString& section) { section_ = section; }
    const AnsiString& SectionName() const { return section_; }

private:
    AnsiString section_;
};

// --------------------------------------------------------- the pre-parser

using TPreParsedCallback = std::function<void(vcl::TStrings& rests, vcl::TStrings& values, const AnsiString& section)>;

enum TPreParsedMatch
{
    pmPrefix = 0,
    pmSuffix = 1,
};

class TPreParsedIniSection
{
public:
    void Reset(const AnsiString& section);
    void AddRule(const AnsiString& match, int kind, TPreParsedCallback callback);
    // The first rule (in the order added) that matches takes the line.
    bool AddLine(const AnsiString& key, const AnsiString& upperKey, const AnsiString& value);
    // Each rule that collected lines calls its callback once.
    void Flush();
    const AnsiString& SectionName() const { return section_; }

private:
    struct Rule
    {
        AnsiString match;
        int kind = pmPrefix;
        vcl::TStringList rests;
        vcl::TStringList values;
        TPreParsedCallback callback;
    };
    std::vector<std::unique_ptr<Rule>> rules_;
    AnsiString section_;
};

// ------------------------------------------------- two-part keys and values

struct TQuadStringsItem
{
    AnsiString key1;
    AnsiString key2;
    AnsiString value1;
    AnsiString value2;
};
using TQuadList = std::vector<TQuadStringsItem>;

void FreeQuadList(TQuadList& list);
// One item per line of the section, in the file's order.
void ReadQuadSection(TMemIniFile& ini, const AnsiString& section, TQuadList& list);
// "k1,k2=v1,v2" when both second parts are set, else "k1=v1".
void WriteQuadSection(TMemIniFile& ini, const AnsiString& section, const TQuadList& list);

} // namespace scrivel
