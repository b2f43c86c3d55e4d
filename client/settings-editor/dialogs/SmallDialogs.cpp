/*
 * Each entry function here makes or reuses a form, resets its controls, runs ShowModal and writes
 * its output arguments only when the result is mrOk, so a cancelled dialog leaves the caller's
 * values as they were. The forms load their controls from row files in their constructors, and
 * their click and change handlers decide what may be entered before the dialog closes. The client
 * code and session period forms live for one call, while the template form is held in a file-level
 * pointer that its destructor clears.
 */
#include "dialogs/SmallDialogs.h"

#include <memory>

#include "dialogs/Dialogs.h"
#include "grids/GridUtils.h"
#include "resources/Texts.h"
#include "grids/ClassRows.h"
#include "grids/GridEditing.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Longer input is cut to these lengths when the answer is handed back, without a message.
constexpr int kTemplateCodeLength = 12;
constexpr int kTemplateDescriptionLength = 50;
constexpr int kLowestTemplateCode = 1;
constexpr int kHighestTemplateCode = 65535;

TFormAddingTemplate* addingTemplate = nullptr;

// In the VCL, SetFocus on a hidden or disabled control raises an exception, so the control is
// asked first.
void Focus(TWinControl& control)
{
    if (control.CanFocus())
        control.SetFocus();
}

} // namespace

// ------------------------------------------------ client code or global

#define FORM_CLASS TformInputClientCodeWithGlobalOption
#define FORM_FIELDS "dialogs/ClientCodeWithGlobalFields.def"
#define ROWS_FILE "dialogs/ClientCodeWithGlobal.def"
#include "dialogs/FormPublished.h"

TformInputClientCodeWithGlobalOption::TformInputClientCodeWithGlobalOption(TComponent* owner) : TForm(owner)
{
    RegisterEditorDialogClasses();
    LoadForm(ClassRows<TformInputClientCodeWithGlobalOption>(), Published());
    // The filter reads the member at each key press, not at construction, so the delimiter that
    // the caller assigns after the form is made takes effect.
    edtClientCode->KeyFilter = [this](char& key) { FilterCodeKeyWithDelimiter(key, delimiter); };
    FitFormToControls(*this, 5, false);
}

// Both radio buttons end up here, so the edit's state follows from which one is checked and not
// from which one was clicked. Choosing the global setting also drops a code typed earlier.
void TformInputClientCodeWithGlobalOption::rGrpGlobalClick(TObject*)
{
    edtClientCode->SetEnabled(rGrpClientCode->Checked());
    if (rGrpGlobal->Checked())
        edtClientCode->SetText("");
}

void TformInputClientCodeWithGlobalOption::rGrpClientCodeClick(TObject* sender)
{
    rGrpGlobalClick(sender);
}

bool InputClientCodeWithGlobalOption(AnsiString& result, bool offerChoice, char delimiter)
{
    auto form = std::make_unique<TformInputClientCodeWithGlobalOption>(nullptr);
    form->delimiter = delimiter;
    form->rGrpClientCode->SetChecked(true);
    // The choice is greyed, with its buttons, when it is not offered.
    SetControlEnabled(*form->pnlClientType, offerChoice, true);
    form->edtClientCode->SetText("");
    form->SetActiveControl(form->edtClientCode);
    if (form->ShowModal() != mrOk)
        return false;
    result = form->rGrpGlobal->Checked() ? AnsiString("<GENERAL>") : Trim(form->edtClientCode->Text());
    return true;
}

// ------------------------------------------------------- session period

#define FORM_CLASS TformInputSessionPeriod
#define FORM_FIELDS "dialogs/SessionPeriodFields.def"
#define ROWS_FILE "dialogs/SessionPeriod.def"
#include "dialogs/FormPublished.h"

TformInputSessionPeriod::TformInputSessionPeriod(TComponent* owner) : TForm(owner)
{
    LoadForm(ClassRows<TformInputSessionPeriod>(), Published());
    FitFormToControls(*this, 5, false);
}

void TformInputSessionPeriod::btnOkClick(TObject*)
{
    if (cBoxPeriod->ItemIndex() < 0)
    {
        ShowMessage(Text(TextId::SessionPeriodNeeded));
        Focus(*cBoxPeriod);
        return;
    }
    // The dialog accepts only once an item is chosen. InputSessionPeriod relies on this, since it
    // reads the list at ItemIndex without testing for -1.
    SetModalResult(mrOk);
}

bool InputSessionPeriod(AnsiString& result, const TStrings& periods)
{
    auto form = std::make_unique<TformInputSessionPeriod>(nullptr);
    for (int i = 0; i < periods.Count(); ++i)
        form->cBoxPeriod->Items().Add(periods.Strings(i));
    // Nothing is preselected, so the person has to pick a period before OK is accepted.
    form->cBoxPeriod->SetItemIndex(-1);
    if (form->ShowModal() != mrOk)
        return false;
    result = form->cBoxPeriod->Items().Strings(form->cBoxPeriod->ItemIndex());
    return true;
}

// ------------------------------------------------------------- template

#define FORM_CLASS TFormAddingTemplate
#define FORM_FIELDS "dialogs/AddingTemplateFields.def"
#define ROWS_FILE "dialogs/AddingTemplate.def"
#include "dialogs/FormPublished.h"

TFormAddingTemplate::TFormAddingTemplate(TComponent* owner) : TForm(owner)
{
    RegisterEditorDialogClasses();
    LoadForm(ClassRows<TFormAddingTemplate>(), Published());
    edtCode->KeyFilter = &FilterDelimitedCodeKey;
}

TFormAddingTemplate::~TFormAddingTemplate()
{
    // The form belongs to Application and can be freed from there. Clearing the pointer makes the
    // next InputNewTemplate build a new form instead of using a freed one.
    if (addingTemplate == this)
        addingTemplate = nullptr;
}

// A code of blanks alone counts as empty, so both the button and the description stay disabled for
// it.
void TFormAddingTemplate::edtCodeChange(TObject*)
{
    const bool code = !Trim(edtCode->Text()).empty();
    bAdd->SetEnabled(code);
    edtDescription->SetEnabled(code);
}

// Setting the modal result back to mrNone keeps the dialog open after a refused code. The paths
// that return without doing so leave the result as it stands.
void TFormAddingTemplate::bAddClick(TObject*)
{
    const AnsiString code = Trim(edtCode->Text());
    if (code.empty())
    {
        SetModalResult(mrNone);
        return;
    }
    if (!numericCodes || Trim(edtDescription->Text()).empty())
        return;
    int number = 0;
    if (!TryStrToInt(code, number) || number < kLowestTemplateCode || number > kHighestTemplateCode)
    {
        SetModalResult(mrNone);
        ShowMessage(Text(TextId::TemplateCodeRange) + IntToStr(kLowestTemplateCode) + "; " +
                    IntToStr(kHighestTemplateCode) + "]");
        Focus(*edtCode);
        return;
    }
    // The number is written back in its plain form: "00042" is read as 42 and returned as "42".
    // The bounds themselves are accepted, while 0 and 65536 are refused above.
    edtCode->SetText(IntToStr(number));
}

int InputNewTemplate(bool numericCodes, AnsiString& code, AnsiString& description)
{
    if (addingTemplate == nullptr)
        addingTemplate = new TFormAddingTemplate(Application);
    TFormAddingTemplate& form = *addingTemplate;
    form.numericCodes = numericCodes;
    form.edtCode->SetText("");
    form.edtDescription->SetText("");
    // The handler is run by hand so that the button and the description start disabled, whether or
    // not clearing the text raised a change event.
    form.edtCodeChange(&form);
    form.SetActiveControl(form.edtCode);
    const int result = form.ShowModal();
    if (result == mrOk)
    {
        code = Trim(form.edtCode->Text()).substr(0, kTemplateCodeLength);
        description = Trim(form.edtDescription->Text()).substr(0, kTemplateDescriptionLength);
    }
    return result;
}

} // namespace scrivel
