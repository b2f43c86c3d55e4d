// The margin sections of clients and margin templates: "cl" + code +
// "_margin[_template]" (the base record, limit kind 0) and the limit-kind
// sections read into one record per limit kind.
#pragma once

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"

namespace scrivel
{

// The settings of the margin key table read by name: an absent key or one
// that does not read leaves its field as it is (a limit-kind record keeps
// what it took from its base). The keys of the base record only when base.
void ReadMarginSettingsByKey(TDEClientMargin& record, const AnsiString& section, TMemIniFile& ini, bool base);

// prefix + code = text lines (prefix case ignored): code at most 20
// characters, the text trimmed. The first line without a key is reported.
void ReadPrefixedSecurityLines(const AnsiString& section, const AnsiString& prefix, TOwnedList<TAllowedSecurity>& list,
                               TMemIniFile& ini);
void ReadPrefixedTagLines(const AnsiString& section, const AnsiString& prefix, TOwnedList<TBoardTag>& list,
                          TMemIniFile& ini);

// One asset line of a margin section into its list of the record: class
// keys (their classes checked) and "security_" keys, each with the endings
// "_ASSET" and "_RESTSHORT" choosing the asset or rest-short lists.
void ReadAssetSecurityLine(TDEClientMargin& record, const AnsiString& line);

// The section into the record of the code and limit kind (made when
// missing, a limit-kind record from its base); a section without lines
// changes nothing. The list ends by code, "<GENERAL>" first.
void ReadMarginSection(TOwnedList<TDEClientMargin>& list, const AnsiString& code, const AnsiString& section,
                       TMemIniFile& ini, const TDEClientMargin* base, int limitKind);

} // namespace scrivel
