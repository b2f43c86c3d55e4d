// The services the main window offers to the frames of several pages, over
// the settings model of the open library: a group of instruments renamed or
// deleted follows into every setting that names it, a complex-instrument
// type in use by the access settings keeps its name, and the shared
// question before a match is deleted. Also the repeat test of the number
// columns (scale amounts, REPO terms), which compares values, not texts.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "model/DealerEditorTypes.h"

namespace vcl
{
class TListBox;
class TStringGrid;
} // namespace vcl

namespace scrivel
{

// Before a group of instruments is renamed (newName) or deleted (none):
// when a setting of the model names it, asks once whether the settings
// follow; Yes renames it, or removes it, everywhere, No changes nothing and
// answers false. Without a model (no library open) the change may go on.
// message stays empty: a refusal needs no further word.
bool PropagateGroupChange(TOptDealer* dealer, const AnsiString& group, const std::optional<AnsiString>& newName,
                          AnsiString& message);

// Whether any setting of the model names the group (the places
// PropagateGroupChange changes).
bool GroupIsUsed(TOptDealer& dealer, const AnsiString& group);

// Before a complex-instrument type code is renamed (newName) or deleted:
// false, with the message, when the approved clients or a restriction
// template's access list name it; the message asks about the new name when
// one is given.
bool CheckComplexInstrumentTypeUse(const TOptDealer* dealer, const AnsiString& code,
                                   const std::optional<AnsiString>& newName, AnsiString& message);

// "Do you really want to delete this match?": true on Yes.
bool ConfirmDeleteMatch();

// The broker-commission page's group list: selects the item that reads the
// group code and has the page show that group (showGroup with the item's
// index). False, with the selection as it was, when no item reads it.
bool SelectClassGroup(vcl::TListBox& groups, const AnsiString& code, const std::function<void(int)>& showGroup);

// The position of the first text whose number repeats an earlier one's
// (0 and 0.0 repeat), -1 when none does; a text that is no number repeats
// only the same text. Empty texts are the caller's to leave out.
int FindRepeatedNumber(const std::vector<AnsiString>& texts);
// The same over the data rows of a grid column: the row, or -1.
int FindRepeatedNumberInGridColumn(const vcl::TStringGrid& grid, int col);

} // namespace scrivel
