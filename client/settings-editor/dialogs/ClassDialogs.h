// The two class dialogs: the classes of a kind as a whole ("<ALL>",
// "<ALL_REPO>", ...) or one class out of the host's class picker. A
// cancelled picker still closes the dialog with OK and an empty code.
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

// The shape both share: a radio group of choices, the last ones of which
// (from the picker's item on) ask the host's class picker.
class TformClassChoice : public vcl::TForm
{
public:
    using vcl::TForm::TForm;

    vcl::TRadioGroup* rGrpClassType = nullptr;
    vcl::TButton* btnOk = nullptr;
    vcl::TButton* btnCancel = nullptr;

    void btnOkClick(vcl::TObject* sender);

    vcl::AnsiString answer;

protected:
    // The constructor's last step: the markers of the items before the
    // picker's, the message when nothing is chosen and the item chosen at
    // first (-1 none); the form fitted to its controls.
    void SetChoices(const char* const* markers, int markerCount, vcl::AnsiString (*missing)(), int item);

    // The markers of the items before the picker's, and the message when
    // nothing is chosen.
    const char* const* markers_ = nullptr;
    int markerCount_ = 0;
    vcl::AnsiString (*missing_)() = nullptr;
};

class TformInputClassTypeOrClassCode : public TformClassChoice
{
public:
    explicit TformInputClassTypeOrClassCode(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();
};

class TformInputNewClassCodeOrAll : public TformClassChoice
{
public:
    explicit TformInputNewClassCodeOrAll(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();
};

bool InputClassTypeOrClassCode(vcl::AnsiString& code);
bool InputNewClassCodeOrAll(vcl::AnsiString& code);

} // namespace scrivel
