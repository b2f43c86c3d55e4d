// The user sections ("u" + user id, "u-1" the defaults of every user) and
// the pre-trade sections ("pretrade_" + user id).
#pragma once

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"

namespace scrivel
{

// "u" + id: a new record of the id appended to the users ("u-1": the
// commissions and the order maximum 0); a section without lines adds none.
void ReadUserSection(std::vector<TUserDE>& users, const AnsiString& section, TMemIniFile& ini);
// The "_" + marker lines: classes (checked when asked) and an optional
// trading account behind "_" + marker + "_".
void ReadUserSecurityLines(TOwnedList<TAllowedSecurity>& list, const vcl::TStrings& lines, const AnsiString& section,
                           bool validateClasses, const AnsiString& marker);

// Each key of the section is a client tag (client,tag,amount,currency) or
// a flood control (FloodControl,client,transactions,check ms,block ms);
// the value is the quantity-unit or program flag. A line whose number does
// not read is reported and skipped. False, reading nothing, when the
// section name holds no user id.
bool ReadPreTradeSection(TOwnedList<TPretradeUserTags>& clientTags,
                         TOwnedList<TPretradeUserFloodControls>& floodControls, const AnsiString& section,
                         TMemIniFile& ini);

} // namespace scrivel
