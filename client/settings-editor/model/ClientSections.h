// The general sections of clients ("cl" + code) and templates ("cl" + code
// + "_client_template"), the class value lines they share with three
// firm-wide sections, and the per-client numbers of "ClientLag" and
// "ClientCval".
#pragma once

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"

namespace scrivel
{

// A section with lines gives a new entry of the code in the index; every
// bad line is reported and skipped.
void ReadClientGeneralSection(TFastDEClientGeneral& index, const AnsiString& code, const AnsiString& section,
                              bool useCommissionScale, TMemIniFile& ini);

// The commission amounts a commission type charges, as bits.
enum TCommissionAmount
{
    kBroker = 1,
    kTrade = 2,
    kOneSec = 4,
    kTradeLot = 8,
    kMinValueDay = 16,
    kScale = 32,
};

// The amounts commission type 1-8 charges; 0 for any other.
int ChargedCommissionAmounts(int type);

// The commission amounts the entry's type does not charge become not set
// (-1), and a type other than the scale drops the scale's tariff plan and
// jump: what a new commission type leaves of the old one's keys.
void ClearUnchargedCommissions(TDEClient& client);

// The commission keys of a general section as its commission type chooses
// them; the type itself when it is not the default of a new entry.
void WriteClientCommission(const TDEClient& client, const AnsiString& section, bool useCommissionScale,
                           TMemIniFile& ini);

// classes=value[,code]: the classes checked (a line keeps its known classes
// and goes without any), the value -1 for an empty one when emptyNotSet;
// the first line whose value does not read is reported. By classes.
void ReadClassValueLines(TOwnedList<TClassValueLine>& list, const AnsiString& section, const vcl::TStrings& lines,
                         bool emptyNotSet);
// prefix + classes + ending = value[, code], by key.
void WriteClassValueLines(const TOwnedList<TClassValueLine>& list, const AnsiString& section, const AnsiString& prefix,
                          bool emptyWhenNotSet, bool withCode, TMemIniFile& ini, const AnsiString& ending);

// code=number; a number that does not read is 1 and the first such line
// reported. By code.
void ReadClientValueSection(TOwnedList<TClientValue>& list, const AnsiString& section, TMemIniFile& ini);

} // namespace scrivel
