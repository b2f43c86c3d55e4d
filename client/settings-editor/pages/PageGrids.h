// What the pages ask of their list grids: whether a grid holds data rows
// under its title and whether one of them is current, and the two keys
// every such grid takes alike; and the few text and value rules their codes
// and edits share.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "grids/OptionControls.h"
#include "model/DealerEditorTypes.h"
#include "model/RecordList.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace scrivel
{

class TfrmMaxPositionLimit;

bool HasDataRows(const vcl::TStringGrid& grid);
bool DataRowCurrent(const vcl::TStringGrid& grid);
// Enter ends the cell's editing and moves to the next row; Escape on a data
// row whose editor holds nothing deletes that row with the grid's Delete
// button. True when the key was one of the two (it is then taken where it
// acted): the caller's own key rules follow only when false.
bool TakeRowKey(vcl::TStringGrid& grid, char& key, vcl::TButton& del);
// The grid's current cell selected anew through its own OnSelectCell, so
// that a frame refilled from a new list shows the details of the row it now
// stands on rather than those of the row it showed before.
void ReselectCurrentCell(vcl::TStringGrid& grid);
// A commission scale grid's thresholds (column 0) and percents (column 1):
// false when a cell is bad, after its message, with the cell selected. The
// check selects that cell itself: the grid's Tag is raised meanwhile, as the
// scale grids' select handlers take it, or the selection would come back to
// the check, tell again and select again without end.
bool ScaleGridGood(vcl::TStringGrid& grid);
// The current cell's text as the user has it: the open editor's text while
// the grid edits, else the cell's.
vcl::AnsiString EditedText(const vcl::TStringGrid& grid);
// The grid's rows for count data rows: row 0 the title, fixed only while
// data rows follow.
void SetDataRows(vcl::TStringGrid& grid, int count);
// Insert clicks the Add button, Delete the Delete button, the key then
// taken; other keys pass.
void ClickInsertDeleteKey(WORD& key, vcl::TButton& add, vcl::TButton& del);
// Insert clicks the grid's Add button, Delete its Delete button unless the
// editor is open on a row whose code (column 0) is not blank, where the key
// edits the text; the key is taken where it acted.
void TakeInsertDeleteKey(vcl::TStringGrid& grid, WORD& key, vcl::TButton& add, vcl::TButton& del);
// The same, but the text that keeps Delete is the open editor's (what the
// user is typing in the current cell), whichever column it edits.
void TakeInsertDeleteKeyWhileTyping(vcl::TStringGrid& grid, WORD& key, vcl::TButton& add, vcl::TButton& del);
// The key-down of a grid whose key-press handler edits its cells: an open
// editor's Enter and Escape go to that handler (RouteEditorKeyToKeyPress),
// then Insert and Delete as TakeInsertDeleteKey, or as
// TakeInsertDeleteKeyWhileTyping.
void TakeEditedGridKeyDown(vcl::TStringGrid& grid, WORD& key, vcl::TButton& add, vcl::TButton& del,
                           const std::function<void(char&)>& keyPress);
void TakeEditedGridKeyDownWhileTyping(vcl::TStringGrid& grid, WORD& key, vcl::TButton& add, vcl::TButton& del,
                                      const std::function<void(char&)>& keyPress);
// After the question, the grid's editor closed and its current row
// deleted; false when the answer was not Yes (nothing changed).
bool DeleteCurrentRowAsked(vcl::TStringGrid& grid, const vcl::AnsiString& question);
// The Delete button of a grid: its current data row deleted after the
// question (DeleteCurrentRowAsked), the focus then through the button back
// on the grid; nothing without a current data row or on another answer.
void DeleteCurrentRowByButton(vcl::TStringGrid& grid, vcl::TWinControl& del, const vcl::AnsiString& question);
// The code of a new class or security asked under the caption of a new
// element, trimmed; blank when the user gave none.
vcl::AnsiString AskNewSecurityCode(const vcl::AnsiString& prompt);
// Enter in a grid of amounts (column 0) and their rates (column 1): the
// editing ended, from the amount to its rate, from the rate to the next
// row's amount (the last row stays).
void MoveToNextScaleCell(vcl::TStringGrid& grid);
// A scale row appended below the grid's rows (the first under its fixed
// title row): a blank amount and the rate "0", its amount selected for
// typing with the grid's Tag raised meanwhile, as the scale grids' select
// handlers take it.
void AppendScaleRow(vcl::TStringGrid& grid);
// The text cut to length characters.
vcl::AnsiString Cut(const vcl::AnsiString& text, std::size_t length);
// The edit's number: blank gives notSet; false for a text that is not a
// number.
bool EditNumber(const vcl::TEdit& edit, double notSet, double& value);
// The trimmed text as a number, a comma taken for the point; false for a
// blank text or one that is not a number.
bool ParseNumber(const vcl::AnsiString& text, double& value);
// A number an edit shows: empty for the not-set -1 alone, so that what a
// save keeps (0 and the other negatives too) is in sight and a blank edit
// left means "not set".
vcl::AnsiString ShownUnlessNotSet(double value);

// The row made current in the grid's first column: a row already current
// is shown again through the grid's OnSelectCell, another is focused.
void SelectGridRow(vcl::TStringGrid& grid, int row);

// The row a commission scale grid's sort follows when a row is left: the
// row left, or the row asked for (a move to the title row then sorts
// nothing).
enum class TScaleFollow
{
    RowLeft,
    RowAsked,
};
// The select-cell rule of a commission scale grid (amount, rate): nothing
// while the grid's Tag is raised or it has no data rows; no move while a
// column does not read (ScaleGridGood); leaving a row, or the last row's
// rate for its amount, sorts the rows by amount, and when the followed row
// moved the move goes to its new place instead.
void ScaleGridSelectCell(vcl::TStringGrid& grid, int col, int row, bool& canSelect,
                         TScaleFollow follow = TScaleFollow::RowLeft);

// Why a code typed for the substitution (an account when asked) cannot be
// kept, empty when it can. Besides the host's delimiter, the characters
// that would break a line of the settings file count as delimiters.
vcl::AnsiString SubstitutionCodeProblem(const vcl::AnsiString& code, bool account, char delimiter);
// The same for a code of any length typed into a prompt: the delimiter
// reason for the host's delimiter or a character that breaks a line of the
// file, the blank reason for a blank; empty when the code can be kept.
vcl::AnsiString CodeCharactersProblem(const vcl::AnsiString& code, char delimiter);
// A new client code asked through the input box (the adding caption, the
// prompt given, the host's delimiter refused as typed), trimmed; empty when
// none was given or when the one given has a CodeCharactersProblem, which
// has then been shown.
vcl::AnsiString AskNewClientCode(const vcl::AnsiString& prompt);

// How a one-column class grid is taken over into its list when its panel
// is left (ClassesPageLists.def).
enum class TClassGridRule
{
    C1, // a repeated class refused; the page refilled
    C2, // a repeated class refused
    C3, // every row kept as typed, empty ones too; the grid refilled
    C4, // as C3 through the grid-column helper
};

// The trimmed codes of a one-column grid's data rows, blanks skipped, into
// codes; the row of the first code that repeats an earlier one (-1 for
// none). A code the held list holds as often (the file gave the repeat) is
// no repeat: it stays as read.
int RepeatedGridCode(const vcl::TStringGrid& grid, const vcl::TStrings& held, std::vector<AnsiString>& codes);
// Takes the grid's data rows into the list by the rule; false (with the
// message shown, the repeated cell selected and its editor open) when a
// repeat refused it, the list then as it was.
bool TakeClassGrid(vcl::TStringGrid& grid, vcl::TStringList& list, TClassGridRule rule);


// The position limits the frame's grid holds, checked (empty instruments,
// repeats, limits that are no whole numbers) and taken into the list,
// sorted; a refusal selects the page's node, shows its message, opens the
// offending cell and leaves the list as it was. The restriction templates
// page takes its templates' limits the same way.
bool TakeMaxPositionLimits(TfrmMaxPositionLimit& frame, TOwnedList<TMaxPositionLimit>& list,
                           const std::function<void()>& selectNode);

} // namespace scrivel
