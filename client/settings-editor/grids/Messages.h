// The editor's messages and questions. Every message goes through
// ShowMessage: a message box with one OK button, unless the load-errors
// window takes it as a row while a settings file loads (the dialogs set the
// hook that hands it there). Questions are the model's message boxes (6
// Yes, 7 No; 1 OK, 2 Cancel) with the buttons in the build's language. What
// the model, the reader and the host services tell the message sink reaches
// the person through ShowMessage too, outside a read.
#pragma once

#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;

void ShowMessage(const AnsiString& text);
// 6 Yes, 7 No.
int ConfirmYesNo(const AnsiString& question);
// 1 OK, 2 Cancel.
int ConfirmOkCancel(const AnsiString& question);

// The text broken at blanks, tabs, commas, hyphens and full stops into
// lines of at most 256 columns (one column a byte), with CR LF.
AnsiString WrapMessageText(const AnsiString& text);

// Asked first by ShowMessage with the message: true when it took it (a row
// of the load-errors window), and no box is shown. Null: every message is a
// box.
using TMessageRowHook = bool (*)(const AnsiString& text);
void SetMessageRowHook(TMessageRowHook hook);

} // namespace scrivel
