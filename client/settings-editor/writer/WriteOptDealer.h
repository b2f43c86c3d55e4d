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
#include "model/MemIniFile.h"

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

void WriteRestrictOptionOrders(const AnsiString& section, const AnsiString& prefix,
                               const TOwnedList<TRestrictOptionOrders>& list, TMemIniFile& ini);
void WriteMinOrderQuantityInSetTime(const AnsiString& section, const AnsiString& prefix,
                                    const TOwnedList<TMinOrderQuantityInSetTime>& list, TMemIniFile& ini);
void WriteOrderVolumeByTurnover(const AnsiString& section, const AnsiString& prefix,
                                const TOwnedList<TRestOrdVolumeByAvgTurnover>& list, TMemIniFile& ini);
void WritePartnersAndSettleCodes(const AnsiString& section, const AnsiString& prefix,
                                 const TOwnedList<TPartnersAndSettleCodes>& list, TMemIniFile& ini);
void WriteCPAndSettlementCurrency(const AnsiString& section, const AnsiString& prefix,
                                  const TOwnedList<TProhibitedCPAndSettlementCurrency>& list, TMemIniFile& ini);
void WriteREPOWithCPBasedOnTerm(const AnsiString& section, const AnsiString& prefix,
                                const TOwnedList<TRestrictREPOOperationsBasedOnTerm>& list, TMemIniFile& ini);
void WriteMaxValueForSettlementCurrency(const AnsiString& section, const AnsiString& prefix,
                                        const TOwnedList<TRestrictMaxValueForSettlementCurrency>& list,
                                        TMemIniFile& ini);
// sideAndTerm: "code,side,term" keys (the REPO families); else "code[,side]".
void WriteSecurityRestrictions(const AnsiString& section, const AnsiString& prefix,
                               const TOwnedList<TSecuritySideTermAndClassCodes>& list, bool sideAndTerm,
                               TMemIniFile& ini);
// The "_TIME_" part unless the period is the whole day: the reader keeps
// the period of every family of these lines.
void WriteOrderValueLimits(const AnsiString& section, const AnsiString& prefix,
                           const TOwnedList<TOrderValueLimit>& list, TMemIniFile& ini);
// The "_INTERVAL_" part unless the interval is 1 (what the reader gives
// for a key without one).
void WriteOrderQuantityLimits(const AnsiString& section, const AnsiString& prefix,
                              const TOwnedList<TOrderQuantityLimit>& list, TMemIniFile& ini);
// references may be null (a template writes none).
void WritePriceLimitByTime(const AnsiString& section, const AnsiString& prefix,
                           const TOwnedList<TPriceLimitByTime>& list, const TOwnedList<TReferencePrice>* references,
                           TMemIniFile& ini);
void WriteMaxPositionLimit(const AnsiString& section, const AnsiString& prefix,
                           const TOwnedList<TMaxPositionLimit>& list, TMemIniFile& ini);
void WriteMaxSettleDateByAssetType(const AnsiString& section, const AnsiString& prefix,
                                   const TOwnedList<TMaxSettleDateByAssetType>& list, TMemIniFile& ini);
void WriteMarketToLimitOrderPricePercent(const AnsiString& section,
                                         const TOwnedList<TMarketToLimitOrderPricePercent>& list, TMemIniFile& ini);
void WriteGroupsOfInstruments(const AnsiString& section, const TOwnedList<TDEGroupsOfInstrumentsItem>& list,
                              TMemIniFile& ini);
void WriteTranoutTag(const AnsiString& section, const TOwnedList<TTranoutTag>& list, TMemIniFile& ini);

} // namespace scrivel
