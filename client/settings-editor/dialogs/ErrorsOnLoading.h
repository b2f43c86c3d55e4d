// The load-errors window: one numbered row per message of a load, long
// messages wrapped within their cell. The library chooser makes the one
// instance around each opened library; the main window fills it with the
// rows the settings reader hands back and shows it when the load gave
// messages (ShowMessage in the loading mode adds a row too). "OK" and the close
// box answer 2 (go on with the settings), "Cancel" 1.
#pragma once

#include <vector>

#include "vcl/Buttons.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TformErrorsOnLoading : public vcl::TForm
{
public:
    explicit TformErrorsOnLoading(vcl::TComponent* owner);
    ~TformErrorsOnLoading() override;
    static const vcl::PublishedTable& Published();

#define FORM_FIELDS "dialogs/ErrorsOnLoadingFields.def"
#include "dialogs/FormMembers.h"

    // Back to the title row alone, not fixed.
    void ResetRows();
    void AddRow(const vcl::AnsiString& text);
    // The title row, then the rows of a load, as AddRow would add them one
    // by one: numbered from 1, each carriage return a blank.
    void SetRows(std::vector<vcl::AnsiString> rows);

private:
    void Arrange();
};

// The window of the open library, null when none is made.
TformErrorsOnLoading* ErrorsOnLoadingWindow();

// What the reader does at the end of a load: with rows, the title row
// fixed, the caption naming the library, the message column fitted and the
// window shown; true when the reader goes on (no rows, or the window
// answered 2).
bool AcceptLoadErrors(const vcl::AnsiString& library);
// The same for the rows a read handed back (ReadOptDealer): the window's
// rows become those, in their order. Without the window each row is a
// message box of its own, in their order, and the answer is true. An
// error of the window is told and the reader goes on. The rows are let go
// once the window holds them, before it is shown.
bool AcceptLoadErrors(const vcl::AnsiString& library, std::vector<vcl::AnsiString> rows);

} // namespace scrivel
