// Limit kinds: the lists the user sees ("T0, T2, T10") and the file holds
// ("0,2,10"), and the sections that map classes, securities and settle
// codes to limit kinds ("ClassToLimitKind", "SecurityToLimitKind",
// "SettleCodeToLimitKind", and the same keys with a "_" prefix in margin
// sections).
#pragma once

#include "text/MemIniFile.h"
#include "model/SectionRecords.h"

namespace scrivel
{

// Every item "T" (Latin or Cyrillic, either case) and a whole number of 0 or
// more, no number twice, at most maximumCount items; an empty text is valid.
bool IsValidLimitKindList(const AnsiString& text, int maximumCount);
// "0,2,10" → "T0, T2, T10"; items that are no whole number are left out.
AnsiString FormatLimitKindList(const AnsiString& fileText);
// "T10, T2, T0" → "0,2,10"; empty when the list is not valid.
AnsiString NormalizeLimitKindList(const AnsiString& displayText);
// Whether the text is an item of the comma list, case ignored.
bool IsInCommaList(const AnsiString& text, const AnsiString& commaList);
// Whether the list has any item; other: some item is not the number.
bool HasOtherLimitKinds(int number, const AnsiString& commaList, bool& other);

// A key of "ClassToLimitKind" (or the margin prefix): kind = classes. With
// a check, unknown classes are reported and dropped, an empty value skips
// its line. prefix empty: the library section.
void ReadLimitKindClassMap(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                           TOwnedList<TLimitKindClasses>& list, const TClassCheck* check);
// kind + "," + classes = settle codes.
void ReadSettleCodeLimitKinds(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                              TOwnedList<TLimitKindSettleCodes>& list, const TClassCheck* check);
void WriteLimitKindClassMap(const AnsiString& section, const AnsiString& prefix,
                            const TOwnedList<TLimitKindClasses>& list, TMemIniFile& ini);
void WriteSettleCodeLimitKinds(const AnsiString& section, const AnsiString& prefix,
                               const TOwnedList<TLimitKindSettleCodes>& list, TMemIniFile& ini);

// The library's kind set: "0,1,2", the GENERAL "LimitKinds" and every margin
// record's "LimitKinds", each item once (case ignored), sorted as texts and
// joined with ", " ("0, 1, 10, 2, 5").
AnsiString CollectLimitKindTexts(const AnsiString& general, const std::vector<AnsiString>& recordKinds);

// The classes of a list the host does not know, removed from it and joined
// with ", "; empty when all are known or there is no check.
AnsiString RemoveUnknownClasses(vcl::TStrings& classes, const TClassCheck* check);

} // namespace scrivel
