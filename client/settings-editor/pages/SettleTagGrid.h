// The grid of settle tags and their class lists (tag in column 0, classes
// in column 1) that the other-options page and the margin list sheets both
// edit: its Enter and Escape keys, the class check when a move leaves a
// row, and its Add and Delete.
//
// Threads: the window thread only.
#pragma once

#include "text/HeldValues.h"
#include "vcl/Grids.h"

namespace scrivel
{

// Enter closes the editor and moves to the row's classes, or from there to
// the next row; Escape on a data row deletes a row whose tag is blank (on
// another cell the grid gives the cell back what it held). True when the
// key was one of the two (taken where it acted): the caller's own key rules
// follow only when false.
bool TakeSettleTagKey(vcl::TStringGrid& grid, char& key);
// A move out of a data row: canSelect false when a class of the column is
// unknown and not one the tags held in its row (the check selects the bad cell itself;
// checking is raised meanwhile, and a move made while it is raised passes).
void CheckSettleTagMove(vcl::TStringGrid& grid, const THeldValues& held, bool& checking, bool& canSelect);
// A tag asked for and, when one is given, added as a row (titles shown).
void AskSettleTagRow(vcl::TStringGrid& grid);
// The current data row deleted after the question.
void DeleteSettleTagRow(vcl::TStringGrid& grid);

} // namespace scrivel
