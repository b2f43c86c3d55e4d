// The settings writer: one TOptDealer back into the settings file, every
// setting that still holds its default left out. The writer only reads the
// model and checks nothing; the file object keeps sections and lines in its
// own order, so the steps decide only which of two writes of one key wins
// and the line order of the sections that keep it.
//
// Numbers are written with the point whatever the user's decimal separator:
// the dealer library reads the file in the C locale, and a comma would also
// split the comma-joined values.
#pragma once

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"

namespace scrivel
{

// Writes the model into the (empty) file object; classes are the host's
// class codes, which the board-scale writer needs for the classes outside
// every board group. True when every step has run; a failing write raises.
bool WriteOptDealer(TMemIniFileEx& file, const TOptDealer& dealer, const vcl::TStrings& classes);

// The single keys of GENERAL and their write rules (the companion rows of
// GeneralKeys.def), by key.
const std::vector<const char*>& GeneralWriteKeys();

// ------------------------------------------------ the list-section writers
//
// Each writes one line per entry into the section, the key behind the
// prefix (empty for the firm-wide sections, the template's key prefix in a
// restriction template's section).

// The writers of the one shape, a row each of ListWriters.def.
#define SCRIVEL_LIST_WRITER(name, record)                                                                              \
    void name(const AnsiString& section, const AnsiString& prefix, const TOwnedList<record>& list, TMemIniFile& ini);
#include "writer/ListWriters.def"

// sideAndTerm: "code,side,term" keys (the REPO families); else "code[,side]".
void WriteSecurityRestrictions(const AnsiString& section, const AnsiString& prefix,
                               const TOwnedList<TSecuritySideTermAndClassCodes>& list, bool sideAndTerm,
                               TMemIniFile& ini);
// references may be null (a template writes none).
void WritePriceLimitByTime(const AnsiString& section, const AnsiString& prefix,
                           const TOwnedList<TPriceLimitByTime>& list, const TOwnedList<TReferencePrice>* references,
                           TMemIniFile& ini);
void WriteMarketToLimitOrderPricePercent(const AnsiString& section,
                                         const TOwnedList<TMarketToLimitOrderPricePercent>& list, TMemIniFile& ini);
void WriteGroupsOfInstruments(const AnsiString& section, const TOwnedList<TDEGroupsOfInstrumentsItem>& list,
                              TMemIniFile& ini);
void WriteTranoutTag(const AnsiString& section, const TOwnedList<TTranoutTag>& list, TMemIniFile& ini);

// The key the writers above write for the entry that a line of the
// counterparty, settlement-currency and settle-date families reads as, in
// capitals, with a restriction template's key prefix: the dealer library
// holds two lines of one such key as two settings, which the writer writes
// alike. Empty for a line of none of those families, or one their readers
// do not take.
AnsiString RestrictionEntryKey(const AnsiString& section, const AnsiString& key, const AnsiString& value);

} // namespace scrivel
