// The library's security weights and discounts, the three base discount
// coefficients (of GENERAL and of every margin section) and the four
// sub-broker sections.
#pragma once

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"

namespace scrivel
{

// "SecurityWeight": security=long weight, short weight, long volume, short
// volume, percent; by code.
void ReadSecurityWeights(TOwnedList<TSecurityWeight>& list, TMemIniFile& ini);
// "SecurityDiscounts": security=six reals|text|flag A|flag B, and the two
// minimum rates; by code.
void ReadSecurityDiscounts(TOwnedList<TSecurityDiscounts>& list, double& minRateLong, double& minRateShort,
                           TMemIniFile& ini);
// "BaseDiscCoeff" of the section: first, second, third; -1 not set. The
// reader takes the coefficients as first, third, second and the writer as
// third, second, first: the callers' argument orders.
void ReadBaseDiscCoeff(TMemIniFile& ini, const AnsiString& section, double& first, double& third, double& second);
void WriteBaseDiscCoeff(TMemIniFile& ini, const AnsiString& section, double third, double second, double first);

// The code cut to 20 characters, nothing else set.
TSubBrokerData* NewSubBrokerData(const AnsiString& code);
void ReadSubBrokers(TOwnedList<TSubBrokerData>& list, TMemIniFile& ini);
void ReadSubBrokerGlobals(TOwnedList<TSubBrokerData>& list, TMemIniFile& ini);
void ReadSubBrokerNoGlobals(TOwnedList<TSubBrokerData>& list, TMemIniFile& ini);
void ReadSubBrokerYesGlobals(TOwnedList<TSubBrokerData>& list, TMemIniFile& ini);
// By code, each client list sorted, each client once (case ignored),
// joined with ", ".
void NormalizeSubBrokerClients(TOwnedList<TSubBrokerData>& list);

} // namespace scrivel
