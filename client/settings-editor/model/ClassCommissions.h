// Commission settings keyed by class or currency: the commission of a
// class by commission type, the REPO broker scale, the REPO per-day
// commissions and REPO scales, the write-off currencies of commissions,
// the users' own commissions and the class value sections.
#pragma once

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"
#include "model/SectionRecords.h"

namespace scrivel
{

// ------------------------------------------------------ class commissions

// Whether the upper-case key ends in a commission type and leaves a class:
// the class, the value and the type are added to the three lists.
bool ClassifyClassCommissionKey(const AnsiString& upperKey, const AnsiString& value, vcl::TStrings& classes,
                                vcl::TStrings& values, vcl::TStrings& types);
void BuildClassCommissionRates(TOwnedList<TClassCommissionRate>& list, const vcl::TStrings& classes,
                               const vcl::TStrings& types, const vcl::TStrings& values);
// A line without a key is reported; keys without a type are other
// readers' and left.
void ReadClassCommissions(TOwnedList<TClassCommissionRate>& list, const AnsiString& section, TMemIniFile& ini);
void WriteClassCommissions(const TOwnedList<TClassCommissionRate>& list, const AnsiString& section,
                           const AnsiString& prefix, TMemIniFile& ini);
bool IsTwoValueCommissionType(const AnsiString& type);

// ------------------------------------------------------------------ REPO

void ReadRepoBrokerCommission(TOwnedList<TCommissionScaleRow>& list, const AnsiString& section, TMemIniFile& ini);
void WriteRepoBrokerCommission(const TOwnedList<TCommissionScaleRow>& list, const AnsiString& section,
                               TMemIniFile& ini);
// -1 for a name that is not one of the four, exact case.
int RepoRateTypeOfText(const AnsiString& text);
AnsiString RepoRateTypeText(int type);
// Both values, a 0 written as an empty text: "1.5," / ",1.5".
void FormatRepoRate(const TRepoRateValues& rate, AnsiString& text);
void ReadRepoCommissions(TOwnedList<TRepoPerDayRate>& perDay, TOwnedList<TRepoScaleGroup>& scales,
                         const AnsiString& section, TMemIniFile& ini);
// keys: the rest of each key behind its prefix, as written.
void ParseRepoPerDayCommissions(TOwnedList<TRepoPerDayRate>& list, const vcl::TStrings& keys,
                                const vcl::TStrings& values, const AnsiString& section);
void ParseRepoScaleCommissions(TOwnedList<TRepoScaleGroup>& list, const vcl::TStrings& keys,
                               const vcl::TStrings& values, const AnsiString& section);
void AddRepoScaleRate(TOwnedList<TRepoScaleGroup>& groups, const vcl::TStrings& classes, int term,
                      const TRepoRateValues& rate);
void WriteRepoPerDayCommissions(const TOwnedList<TRepoPerDayRate>& list, const AnsiString& section,
                                const AnsiString& prefix, TMemIniFile& ini);
void WriteRepoScaleCommissions(const TOwnedList<TRepoScaleGroup>& list, const AnsiString& section,
                               const AnsiString& prefix, TMemIniFile& ini);

// ------------------------------------------------ write-off currencies

void ResetCommissionWriteOff(TCommissionWriteOffRecord& record);
void NewWriteOffItem(TOwnedList<TDECommissionWriteOffCurrencyItem>& list, int kind, const AnsiString& code,
                     const AnsiString& currencies);
// One item per code with its currency text, of kind 0 (plain), 1
// ("TSCommission_") or 2 ("BrokerCommission_"); the list is then sorted.
void AddWriteOffItems(TOwnedList<TDECommissionWriteOffCurrencyItem>& list, const vcl::TStrings& codes,
                      const vcl::TStrings& currencies, int kind);
inline void DisposeWriteOffItems(TOwnedList<TDECommissionWriteOffCurrencyItem>& list)
{
    list.clear();
}
// The lines of the library section "CommissionWriteOffCurrency".
void ReadCommissionWriteOffCurrency(TCommissionWriteOffRecord& record, TMemIniFile& ini);
// The same keys as lines of a client section: "CommissionWriteOffCurrency_"
// + code, "TSCommission_" + code and "BrokerCommission_" + code.
void ReadClientWriteOffLines(TCommissionWriteOffRecord& record, const AnsiString& section, TMemIniFile& ini);
void WriteCommissionWriteOffCurrency(const TCommissionWriteOffRecord& record, const AnsiString& section,
                                     const AnsiString& prefix, TMemIniFile& ini);

// ---------------------------------------------------------------- users

// "Commission" and "OblCommission" ("Trade" before them with the user's
// trade flag), each only above 0; with zeroIsSet each unless absent
// (negative), 0 included: the default user's 0 is a value of its own.
void WriteTradeCommissionKeys(const AnsiString& section, const TUserDE& user, TMemIniFile& ini,
                              bool zeroIsSet = false);

// ---------------------------------------------------- class value sections

// "FuturesComission", "FutRiskLimitingPrice": class = number.
void ReadClassValueSection(TOwnedList<TClassValue>& list, const AnsiString& section, const vcl::TStrings& lines);

} // namespace scrivel
