// Lists attached to a class, a security or a code: the allowed-security
// lines (by class, by class with a side, by security), the partners and
// settle codes, and the sections "CounterpartyLimits",
// "NonCompBidShareRestriction", "SettleCodesWithoutLimiting",
// "SecurityAllowedTrdAcc" and "SecurityProhibitedTrdAcc".
#pragma once

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"

namespace scrivel
{

// The single keys that sections of allowed-security lines may also hold,
// in capitals, sorted; their lines are no security lines.
const vcl::TStringList& KnownSingleKeys();
// The general keys of a template section, in capitals, sorted.
const vcl::TStringList& TemplateGeneralKeys();

// byClass or bySecurity may be null (those lines are then not read). With
// allWhenEmpty an empty list reads "<ALL>"; withSide reads "classes,B" or
// "classes,S" keys; validateClasses keeps a line's known classes only. The
// first bad line of the section is reported. allAsWritten: the dealer
// library reads "<ALL>" there only as written, so a line of "<all>" in
// another spelling is told (TellAllReadAsCode).
void ReadAllowedSecurityLines(TOwnedList<TAllowedSecurity>* byClass, TOwnedList<TAllowedSecurity>* bySecurity,
                              const vcl::TStrings& lines, bool allWhenEmpty, bool withSide, bool validateClasses,
                              const AnsiString& section, bool allAsWritten);
void ReadAllowedSecuritySection(TOwnedList<TAllowedSecurity>* byClass, TOwnedList<TAllowedSecurity>* bySecurity,
                                const AnsiString& section, bool validateClasses, TMemIniFile& ini);
// Class lists of one section read as allowed-security lines, without a side
// and with every class kept: the tag lists ("CrossTradeRetry",
// "GrossLimitNoRefundClasses") and the security restrictions, where an
// empty list may mean every security.
void ReadTagListSection(TOwnedList<TAllowedSecurity>& list, const AnsiString& section, TMemIniFile& ini);
void ReadSecurityRestrictionSection(TOwnedList<TAllowedSecurity>& list, const AnsiString& section,
                                    bool emptyMeansAll, TMemIniFile& ini);

// class[,settle codes][_SIDE_B|S][_TERM_days]=partners or <ALL>; lines that
// do not read are skipped, each reported as a bad line of the section when
// one is given.
void ReadPartnersAndSettleCodes(TOwnedList<TPartnersAndSettleCodes>& list, const vcl::TStrings& lines,
                                const AnsiString& section = {});

void ReadCounterpartyLimits(TMemIniFile& ini, const AnsiString& section, TOwnedList<TThreeStringsStruct>& list);
// key=first[,rest]; the comma stays for an empty rest unless
// commaOnlyWhenSet.
void WriteCounterpartyLimits(const AnsiString& section, const TOwnedList<TThreeStringsStruct>& list,
                             bool commaOnlyWhenSet, TMemIniFile& ini);
void ReadNonCompBidShares(TMemIniFile& ini, const AnsiString& section, TOwnedList<TThreeStringsStruct>& list,
                          AnsiString& excludedAccounts);
void WriteNonCompBidShares(const TOwnedList<TThreeStringsStruct>& list, const AnsiString& excludedAccounts,
                           const AnsiString& section, TMemIniFile& ini);
void ReadSettleCodesWithoutLimiting(TMemIniFile& ini, const AnsiString& section,
                                    TOwnedList<TDEStringToStringList>& list);
void WriteSettleCodesWithoutLimiting(const AnsiString& section, const TOwnedList<TDEStringToStringList>& list,
                                     TMemIniFile& ini);
// security=accounts, in the section's order.
void ReadSecurityTrdAccSection(const AnsiString& section, TOwnedList<TSecurityTrdAcc>& list, TMemIniFile& ini);

} // namespace scrivel
