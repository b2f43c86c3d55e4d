// Small helpers the frames of groups, sets, client codes, restrictions,
// REPO commissions and key-to-list maps share beside the grid-frame base.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

using vcl::AnsiString;

// The text with the first marker replaced by the value.
AnsiString WithArgument(const AnsiString& text, const AnsiString& value, const char* marker = "%1");
void SetGridOption(vcl::TStringGrid& grid, vcl::TGridOption option, bool on);
// The comma-separated entries of a text, trimmed, empty ones left out, into
// entries (cleared first).
void SplitCommaEntries(vcl::TStringList& entries, const AnsiString& text);
// The code a person gives for a new currency, trimmed and cut to the 12
// characters a code holds; empty when none was given.
AnsiString AskNewCurrencyCode();
// Whether the main window knows the group of instruments.
bool GroupExists(const AnsiString& name);
// Whether the focus has gone on to a control outside the frame.
bool FocusLeft(const vcl::TWinControl& frame);
// A combo over a cell gives the focus to its grid before it hides, so that
// the keyboard never stays with a hidden control; a focus that has gone on
// to another control stays there.
void HideComboToGrid(vcl::TComboBox& combo, vcl::TStringGrid& grid, const vcl::TWinControl& frame);

// The classes of these frames, registered by their names.
void RegisterFrameSetClasses();

} // namespace scrivel
