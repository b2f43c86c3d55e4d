// The editor's messages. Every message goes through ShowMessage: outside a
// load it is a message box with one OK button; while a settings file loads
// it becomes a numbered row of the load-errors list, which the reader shows
// at the end so that all bad settings are seen at once.
#pragma once

#include <vector>

#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;

struct TLoadErrorRow
{
    AnsiString number; // "1", "2", ... in the order of the messages
    AnsiString text;   // the message, each line break shown as a blank
};

void ShowMessage(const AnsiString& text);

// The loading mode: started by the settings reader with an empty list of
// rows (the load-errors window's), ended when the load is done. Outside it
// ShowMessage shows its box.
void BeginLoadingMode();
void EndLoadingMode();
bool LoadingMode();
const std::vector<TLoadErrorRow>& LoadErrorRows();

// The text broken at blanks, tabs, commas, hyphens and full stops into
// lines of at most 256 columns (one column a byte), with CR LF.
AnsiString WrapMessageText(const AnsiString& text);

} // namespace scrivel
