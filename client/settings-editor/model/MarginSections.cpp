/*
 * Fills margin records from one ini section. ReadMarginSettingsByKey reads the fixed keys: the
 * macros it defines are expanded by the rows of MarginReadKeys.def, each row one key with its
 * rule. A key that is absent or does not read leaves the record's present value standing, so the
 * caller's starting values count as the defaults. The two prefixed-line readers share
 * ReadPrefixedLines and add one row per matching line to the caller's list.
 */
#include "model/MarginSections.h"

#include "model/SectionRules.h"
#include "model/TextUtils.h"
#include "utils/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

enum TMarginNumberRule
{
    Plain,
    PricePercent,
};
// AsRead stores every integer that reads, negative ones too; the other rule hands the number to
// SetIfNotBelowMinusOne.
enum TMarginIntegerRule
{
    NotBelowMinusOne,
    AsRead,
};

// A comma list, blanks removed, into the strings.
void ReadCommaItems(TStringList& strings, const AnsiString& value)
{
    strings.Clear();
    // Blanks go before the split, also those inside an item: "AB C, D" gives "ABC" and "D".
    SplitToStringList(strings, StringReplace(value, " ", "", rfReplaceAll), ",", true);
}

bool ReadInteger(TMemIniFile& ini, const AnsiString& section, const char* key, int& value)
{
    // An absent key reads as empty text, which is no integer, so absent and malformed both answer
    // false.
    return TryStrToInt(Trim(ini.ReadString(section, key, "")), value);
}

// The prefixed lines of a section as code and trimmed text.
template <typename Store>
void ReadPrefixedLines(const AnsiString& section, const AnsiString& prefix, TMemIniFile& ini, Store store)
{
    TStringList lines;
    ini.ReadSectionValues(section, lines);
    TFirstErrorReport report(section);
    const AnsiString upperPrefix = UpperCase(prefix);
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString& line = lines.Strings(i);
        if (!UpperCase(line).starts_with(upperPrefix))
        {
            continue;
        }
        const std::size_t at = line.find('=');
        // A '=' in first place would leave no code before it, so such a line is reported like one
        // without '='.
        if (at == AnsiString::npos || at == 0)
        {
            report.Report(line);
            continue;
        }
        // With the prefix "P_" the line "p_AB = x,y" gives the code "AB" and the text "x,y". When
        // the '=' lies inside the prefix the length is taken as 0, since the unsigned subtraction
        // would wrap.
        store(Trim(line.substr(prefix.size(), at > prefix.size() ? at - prefix.size() : 0)),
              Trim(line.substr(at + 1)));
    }
}

} // namespace

void ReadMarginSettingsByKey(TDEClientMargin& record, const AnsiString& section, TMemIniFile& ini, bool base)
{
    if (ini.ValueExists(section, "Clients"))
    {
        ReadCommaItems(record.Clients, ini.ReadString(section, "Clients", ""));
    }
#define MARGIN_FLAG(key, baseOnly) \
    if (base || !(baseOnly)) \
        record.key = ini.ReadBool(section, #key, record.key);
// The price percent rule runs even when the key gave no number, so a value the record already held
// is normalized too.
#define MARGIN_NUMBER(key, fallback, baseOnly, rule) \
    if (base || !(baseOnly)) \
    { \
        double number = 0; \
        if (TryReadNumber(ini.ReadString(section, #key, ""), number)) \
            record.key = number; \
        if ((rule) == PricePercent) \
            record.key = NormalizePricePercent(false, record.key); \
    }
// -1 is stored as 2, while 0 and 1 are stored as they are; a number outside -1 to 1 changes
// nothing.
#define MARGIN_THREE_STATE(key, shared) \
    { \
        int number = 0; \
        if (ReadInteger(ini, section, #key, number) && number >= -1 && number <= 1) \
            record.key = number == -1 ? 2 : static_cast<std::uint8_t>(number); \
    }
#define MARGIN_INTEGER(key, baseOnly, shared, rule) \
    if (base || !(baseOnly)) \
    { \
        int number = 0; \
        if (ReadInteger(ini, section, #key, number)) \
        { \
            if ((rule) == AsRead) \
                record.key = number; \
            else \
                SetIfNotBelowMinusOne(record.key, number); \
        } \
    }
#define MARGIN_TEXT(key, baseOnly) \
    if (base || !(baseOnly)) \
        record.key = ini.ReadString(section, #key, record.key);
#define MARGIN_STRINGS(key, baseOnly) \
    if ((base || !(baseOnly)) && ini.ValueExists(section, #key)) \
        ReadCommaItems(record.key, ini.ReadString(section, #key, ""));
#include "model/MarginReadKeys.def"

    int discounts = 0;
    // Wider than the three-state keys: -1 and everything from 2 up become 2, and only numbers
    // below -1 are ignored.
    if (ReadInteger(ini, section, "UseSecurityDiscounts", discounts) && discounts >= -1)
    {
        record.UseSecurityDiscounts = discounts == 0 || discounts == 1 ? static_cast<std::uint8_t>(discounts) : 2;
    }
    record.IncludeClientsWithLeverage =
        ini.ReadString(section, "IncludeClientsWithLeverage", record.IncludeClientsWithLeverage);
    // Follows the resulting text, so a text kept from before the read also sets the flag.
    record.HasIncludeClientsWithLeverage = !record.IncludeClientsWithLeverage.empty();
    if (base && ini.ValueExists(section, "NegDealClasses"))
    {
        ReadCommaItems(record.NegDealClasses, ini.ReadString(section, "NegDealClasses", ""));
        record.NegDealClassesAbsent = false;
    }
}

void ReadPrefixedSecurityLines(const AnsiString& section, const AnsiString& prefix,
                               TOwnedList<TAllowedSecurity>& list, TMemIniFile& ini)
{
    ReadPrefixedLines(section, prefix, ini,
                      [&](const AnsiString& code, const AnsiString& text)
                      {
                          auto* record = AddRecord(list, new TAllowedSecurity());
                          // Codes longer than 20 characters are cut; the text behind '=' is kept
                          // whole, not split into items.
                          record->classCode = code.substr(0, 20);
                          record->list = text;
                      });
}

void ReadPrefixedTagLines(const AnsiString& section, const AnsiString& prefix, TOwnedList<TTwoStringsItem>& list,
                          TMemIniFile& ini)
{
    ReadPrefixedLines(section, prefix, ini, [&](const AnsiString& code, const AnsiString& text)
                      { AddRecord(list, new TTwoStringsItem{code, text}); });
}

} // namespace scrivel
