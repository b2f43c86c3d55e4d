// The input boxes' forms: an edit whose key-press runs a key filter first,
// the input box and the radio-choice dialog. Both dialogs are laid out in
// dialog units of their font when they are made for a call.
#pragma once

#include "dialogs/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

// An edit with a key filter: the filter sees each typed character first
// and may change it or make it NUL (the key is then dropped). Pasted text
// passes the same filter character by character, so that a paste cannot
// bring in what typing refuses.
class TEditIQ : public vcl::TEdit
{
public:
    explicit TEditIQ(vcl::TComponent* owner) : vcl::TEdit(owner) {}
    TKeyFilter KeyFilter;

protected:
    bool DoKeyPress(char& key) override;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// Makes the editor's own component classes known to the form rows.
void RegisterEditorDialogClasses();

// The dialog units of a form's font: x the average character width, y
// the character height; MulDiv rounds.
struct TDialogUnits
{
    int x = 0;
    int y = 0;
    int X(int units) const;
    int Y(int units) const;
};
TDialogUnits DialogUnitsOf(vcl::TCustomForm& form);

class TformInputQuery : public vcl::TForm
{
public:
    explicit TformInputQuery(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#define FORM_FIELDS "dialogs/InputQueryFields.def"
#include "dialogs/FormMembers.h"

    // Places the controls for the prompt.
    void Arrange(const AnsiString& prompt);
};

class TformRadioChoice : public vcl::TForm
{
public:
    explicit TformRadioChoice(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#define FORM_FIELDS "dialogs/RadioChoiceFields.def"
#include "dialogs/FormMembers.h"

    // Fills the group with the items and fits the form around it.
    void Arrange(const AnsiString& groupCaption, const AnsiString& items);
};

} // namespace scrivel
