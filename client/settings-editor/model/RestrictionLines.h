// The line forms of the counterparty, settlement-currency and security
// restriction families, and the small code tables their readers and
// writers share.
#pragma once

#include <vector>

#include "model/DealerEditorTypes.h"
#include "model/RecordList.h"
#include "model/SectionRecords.h"
#include "vcl/Classes.h"

namespace scrivel
{

// "CP_" counterparty "_SettlementCurrency_" currency "_ClassList_" classes
// "=" instruments; the markers in any case, the pieces as written. False
// for a line without the markers in that order (the entry's lists empty).
bool ParseCPAndSettlementCurrency(const AnsiString& line, TProhibitedCPAndSettlementCurrency& entry);
// The same with "_FaceValueCurrency_" before the classes; the value is the
// term: empty for -1, else a whole number of 0 or more.
bool ParseREPOWithCPBasedOnTerm(const AnsiString& line, TRestrictREPOOperationsBasedOnTerm& entry);
// "SettlementCurrency_" currency "_ClassList_" classes "_Side_" side "="
// value; the side is exactly "B", "S" or "<ALL>".
bool ParseMaxValueForSettlementCurrency(const AnsiString& line, TRestrictMaxValueForSettlementCurrency& entry);

// Appends an entry for every line "code[,side[,term]]=classes". Lines
// without a key or value, and lines whose side is no "B" or "S", are
// skipped; a code over 12 characters is cut; a term that is no whole
// number is -1. With a section, each skipped line, cut code and unreadable
// term is reported as a bad line of it.
void ParseSecurityRestrictions(TOwnedList<TSecuritySideTermAndClassCodes>& entries, const vcl::TStrings& lines,
                               const AnsiString& section = {});

// Rows of the counterparty and settlement-currency families, one per
// whole line, the prefix (in capitals, when given) cut off first; each
// line that does not parse is reported as a bad line of the section. The
// list is sorted afterwards.
void ReadCPAndSettlementCurrencyLines(const AnsiString& section, const AnsiString& prefix, const vcl::TStrings& lines,
                                      TOwnedList<TProhibitedCPAndSettlementCurrency>& list);
void ReadREPOWithCPBasedOnTermLines(const AnsiString& section, const AnsiString& prefix, const vcl::TStrings& lines,
                                    TOwnedList<TRestrictREPOOperationsBasedOnTerm>& list);
void ReadMaxValueForSettlementCurrencyLines(const AnsiString& section, const AnsiString& prefix,
                                            const vcl::TStrings& lines,
                                            TOwnedList<TRestrictMaxValueForSettlementCurrency>& list);

// "...ClassList_" classes "_AssetType_" name ["_Side_" B or S] "=" days
// into the row; false for a line that does not read so.
bool ParseMaxSettleDateByAssetType(const AnsiString& line, TMaxSettleDateByAssetType& row);

// The list is emptied and refilled from lines of that form; each
// unreadable line is reported and skipped. Sorted by classes, asset type,
// side and days.
void ReadMaxSettleDateByAssetType(const AnsiString& section, const vcl::TStrings& lines,
                                  TOwnedList<TMaxSettleDateByAssetType>& list);

// 0 "B", 1 "S", 2 the text for all sides, any other side empty.
AnsiString SideText(int side, const AnsiString& allSides);

// The asset type's name, "UNDEFINED" outside the table; the name's type,
// -1 for a name outside it.
AnsiString AssetTypeName(int type);
int AssetTypeFromName(const AnsiString& name);

} // namespace scrivel
