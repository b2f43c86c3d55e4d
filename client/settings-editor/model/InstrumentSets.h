// Settings that describe instruments and prices: the sets of instruments
// with their risk rates, the price-limit lists with their middle-price
// types, the currency sections, the position price currency, the order
// prices per class, the time-restricted securities, the lot boards, the
// base assets of derivatives and two small value forms of "GENERAL".
#pragma once

#include "model/DealerEditorTypes.h"
#include "model/Indexes.h"
#include "text/MemIniFile.h"
#include "model/SectionRecords.h"

namespace scrivel
{

// ------------------------------------------------------- instrument sets

// name<value>: the text inside the brackets after the first occurrence of
// the name (inner bracket pairs counted), or false.
bool FindAngleValue(const AnsiString& name, const AnsiString& text, const AnsiString& fallback, bool ignoreCase,
                    AnsiString& value);
bool ReadAngleFloat(const AnsiString& name, const AnsiString& text, double& value);
bool ReadAngleInt(const AnsiString& name, const AnsiString& text, int& value);
AnsiString FormatAngleValue(const AnsiString& name, const AnsiString& value);

// Always true: a bad instrument row is reported and left out.
bool ParseSetOfInstrumentsSection(const vcl::TStrings& lines, const AnsiString& setName,
                                  TOwnedList<TSetsOfInstruments>& sets);
void ReadSetsOfInstruments(TOwnedList<TSetsOfInstruments>& sets, TMemIniFile& ini);
// False for a template code of 13 characters or more.
bool ReadTemplateSetOfInstruments(TMemIniFile& ini, const AnsiString& section, const AnsiString& code,
                                  TFastDEClientSetsOfInstruments& index, const AnsiString& setName);
void WriteSetsOfInstruments(const TOwnedList<TSetsOfInstruments>& sets, TMemIniFile& ini);
void WriteTemplateSetsOfInstruments(const TFastDEClientSetsOfInstruments& index, TMemIniFile& ini);
void FormatInstrumentRiskRow(const TSetsOfInstrumentsSettings& row, AnsiString& value);
TSetsOfInstruments* SetAt(const TCodeRowsEntry& entry, int index);

// ---------------------------------------------------------- price limits

// -1 for a name not known; case ignored.
int MiddlePriceTypeOfText(const AnsiString& text);
// The file's name: "WAPRICE" .. "BIDOFFER", "UNKNOWN" for another number.
AnsiString MiddlePriceTypeText(int type);
// The display text in the build's language.
AnsiString MiddlePriceTypeCaption(int type);
TPriceLimitRow* FindPriceLimitByCode(TPriceLimitList& list, const AnsiString& code);
// The lines of one price-limit section (a client's with their prefix
// removed): "middle", code + "_middle" and code = percent. Only the first
// bad line is reported; the list ends sorted by code.
void ParsePriceLimitSection(const AnsiString& section, int* defaultMiddle, TPriceLimitList& list,
                            const TClassCheck* check, const vcl::TStrings& lines);
void WritePriceLimits(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                      const TPriceLimitList& list);

// ------------------------------------------------------------ currencies

// One currency section into the list; isPrefixed: a "CURRENCY_" section.
void ReadCurrencySection(const AnsiString& section, TOwnedList<TCurrencyDiscontList>& list, TMemIniFile& ini,
                         bool isPrefixed);
// "CURRENCY", "CURRENCY2", then every "CURRENCY_" section.
void ReadCurrencySections(TOwnedList<TCurrencyDiscontList>& list, TMemIniFile& ini);
// The "CURRENCY..." keys of a client section.
void ParseClientCurrencyKeys(const AnsiString& section, TOwnedList<TCurrencyDiscontList>& list,
                             const vcl::TStrings& keys, const vcl::TStrings& values);
void AddCurrencyRate(const AnsiString& mainCurrency, const AnsiString& currency, TOwnedList<TCurrencyDiscontList>& list,
                     double rate);
// "Currency_" + main + "," + currency = rate.
void WriteClientCurrencyRates(const AnsiString& section, const TOwnedList<TCurrencyDiscontList>& list,
                              TMemIniFile& ini);
inline void FreeCurrencyDiscontList(std::unique_ptr<TCurrencyDiscontList>& list)
{
    list.reset();
}

// ------------------------------------------------ position price currency

bool IsCode12(const AnsiString& text);
std::unique_ptr<TDEPositionPriceCurrencyItem> NewPositionPriceCurrencyItem(const AnsiString& currency);
bool ParsePositionPriceCurrencyKey(const AnsiString& key, TOwnedList<TDEPositionPriceCurrencyItem>& items);
void ReadPositionPriceCurrency(TMemIniFile& ini, const AnsiString& section, bool& exceptBonds,
                               TOwnedList<TDEPositionPriceCurrencyItem>& items, bool& bonds);
void WritePositionPriceCurrency(const AnsiString& section, bool exceptBonds, bool bonds, TMemIniFile& ini,
                                const TOwnedList<TDEPositionPriceCurrencyItem>& items);

// ----------------------------------------------------------------- others

void ReadOrderPriceFor(TOwnedList<TOrderPriceFor>& list, const AnsiString& prefix, TMemIniFile& ini,
                       const TClassCheck* check);
void ReadRestrictSecurity(const AnsiString& section, TOwnedList<TAllowedSecurity>& list, TMemIniFile& ini);
void WriteRestrictSecurity(const AnsiString& section, const TOwnedList<TAllowedSecurity>& list, TMemIniFile& ini);
void ReadSecLotBoard(const AnsiString& section, TOwnedList<TSecLotBoardItem>& list, TMemIniFile& ini);
void ReadDerivativesBaseAssets(TMemIniFile& ini, TOwnedList<TTwoStringsItem>& list);
void WriteDerivativesBaseAssets(TMemIniFile& ini, const TOwnedList<TTwoStringsItem>& list);
// number "," code; the code cut to 12 and then to codeLength. False, and
// the targets as they were, when the text does not read.
bool ParseValueAndCode(const AnsiString& text, double& value, AnsiString& code, int codeLength);
// The first comma item is B, the rest A; each the default when empty or no
// number.
void ReadTwoFloatsKey(TMemIniFile& ini, const AnsiString& section, const AnsiString& key, double defaultA, double& a,
                      double defaultB, double& b);

} // namespace scrivel
