// The steps of the settings writer, in the order WriteOptDealer runs them.
#pragma once

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"

namespace scrivel::writer
{

// Which GENERAL keys a call writes: the firm-wide block, or the keys
// written with the board sections or with the complex-instrument sections.
enum class TGeneralStep
{
    General,
    Boards,
    ComplexInstruments,
};

void WriteGeneralKeys(TMemIniFile& ini, const TOptDealer& dealer, TGeneralStep step);
void WriteGeneralSection(TMemIniFile& ini, const TOptDealer& dealer);
void WriteCommissionSections(TMemIniFile& ini, const TOptDealer& dealer, const vcl::TStrings& classes);
void WriteSecuritySections(TMemIniFile& ini, const TOptDealer& dealer);
void WritePriceAndBoardSections(TMemIniFile& ini, const TOptDealer& dealer);
void WriteUserSections(TMemIniFile& ini, const TOptDealer& dealer);
void WriteClientAndTemplateSections(TMemIniFile& ini, const TOptDealer& dealer);
void WriteListSections(TMemIniFile& ini, const TOptDealer& dealer);

// The price-limit keys of a client or template section (credit keys first
// when creditFirst), and "OrderMaxValue" as a client writes it.
void WriteClientPriceLimits(TMemIniFile& ini, const AnsiString& section, const TDEClient& client, bool creditFirst);

} // namespace scrivel::writer
