// A small modal choice: a question answered by one of several buttons.
#pragma once

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;

class TformAskChoice : public vcl::TForm
{
public:
    explicit TformAskChoice(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#define FORM_FIELDS "dialogs/AskChoiceFields.def"
#include "dialogs/FormMembers.h"

    // One button per answer (cut at carriage returns), named btnChoice0,
    // btnChoice1, ... under the text; the form fitted around them.
    void Arrange(const AnsiString& text, const AnsiString& buttons);
    // The answer whose button closed the form, -1 for any other close.
    int Answer() const;

private:
    int count_ = 0;
};

// The index of the button chosen among the buttons ("\r" between their
// captions), -1 when the dialog was closed otherwise.
int AskChoice(const AnsiString& title, const AnsiString& text, const AnsiString& buttons);

} // namespace scrivel
