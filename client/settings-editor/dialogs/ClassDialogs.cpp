/*
 * Two modal forms share one base that turns a radio choice into a class code. Each constructor
 * loads its form and then hands the base its markers, its message and the item chosen at first.
 * The OK handler maps the chosen item to a marker or calls SelectClassCode, and stores the result
 * in answer. RunClassChoice copies that to the caller only after OK, so a cancelled dialog leaves
 * the caller's code as it was.
 */
#include "dialogs/ClassDialogs.h"

#include <iterator>
#include <memory>

#include "dialogs/Dialogs.h"
#include "resources/Texts.h"
#include "host/HostServices.h"
#include "grids/ClassRows.h"
#include "grids/GridEditing.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// The order is that of the radio items: item 2 gives "<ALL_REPO_CCP>", and items from 4 on open
// the picker.
const char* const kRepoMarkers[] = {"<ALL_REPO>", "<ALL_NDM>", "<ALL_REPO_CCP>", "<ALL_NDM_CCP>"};
const char* const kAllMarkers[] = {"<ALL>"};

AnsiString ClassTypeNeeded()
{
    return Text(TextId::ClassTypeNeeded);
}

AnsiString ClassChoiceNeeded()
{
    return Text(TextId::ClassChoiceNeeded);
}

bool RunClassChoice(TformClassChoice& form, AnsiString& code)
{
    if (form.ShowModal() != mrOk)
        return false;
    code = form.answer;
    return true;
}

} // namespace

// Has to follow LoadForm, as the radio group pointer starts out null. The markers are kept by
// pointer and not copied, so the array must outlive the form.
void TformClassChoice::SetChoices(const char* const* markers, int markerCount, AnsiString (*missing)(), int item)
{
    markers_ = markers;
    markerCount_ = markerCount;
    missing_ = missing;
    rGrpClassType->SetItemIndex(item);
    FitFormToControls(*this, 5, false);
}

void TformClassChoice::btnOkClick(TObject*)
{
    const int item = rGrpClassType->ItemIndex();
    if (item < 0)
    {
        // No modal result is set on this way out, so the dialog stays open for another try.
        ShowMessage(missing_());
        if (rGrpClassType->CanFocus())
            rGrpClassType->SetFocus();
        return;
    }
    answer = item < markerCount_ ? AnsiString(markers_[item]) : SelectClassCode();
    SetModalResult(mrOk);
}

// One list serves both forms, since the controls and the handler are members of their shared base.
#define SCRIVEL_CLASS_CHOICE_PUBLISHED(cls)                                                                            \
    VCL_PUBLISH_BEGIN(cls)                                                                                             \
    VCL_FIELD(rGrpClassType)                                                                                           \
    VCL_FIELD(btnOk)                                                                                                   \
    VCL_FIELD(btnCancel)                                                                                               \
    VCL_HANDLER_LIST                                                                                                   \
    VCL_HANDLER(btnOkClick)                                                                                            \
    VCL_PUBLISH_END()

SCRIVEL_CLASS_CHOICE_PUBLISHED(TformInputClassTypeOrClassCode)
SCRIVEL_CLASS_CHOICE_PUBLISHED(TformInputNewClassCodeOrAll)

#define ROWS_CLASS TformInputClassTypeOrClassCode
#define ROWS_FILE "dialogs/ClassTypeOrClassCode.def"
#include "grids/ClassRowsOf.h"

TformInputClassTypeOrClassCode::TformInputClassTypeOrClassCode(TComponent* owner) : TformClassChoice(owner)
{
    LoadForm(ClassRows<TformInputClassTypeOrClassCode>(), Published());
    SetChoices(kRepoMarkers, static_cast<int>(std::size(kRepoMarkers)), &ClassTypeNeeded, -1);
}

#define ROWS_CLASS TformInputNewClassCodeOrAll
#define ROWS_FILE "dialogs/NewClassCodeOrAll.def"
#include "grids/ClassRowsOf.h"

TformInputNewClassCodeOrAll::TformInputNewClassCodeOrAll(TComponent* owner) : TformClassChoice(owner)
{
    LoadForm(ClassRows<TformInputNewClassCodeOrAll>(), Published());
    // With a single marker, item 1 is the picker's, so the dialog opens ready to pick one class.
    SetChoices(kAllMarkers, static_cast<int>(std::size(kAllMarkers)), &ClassChoiceNeeded, 1);
}

bool InputClassTypeOrClassCode(AnsiString& code)
{
    auto form = std::make_unique<TformInputClassTypeOrClassCode>(nullptr);
    return RunClassChoice(*form, code);
}

bool InputNewClassCodeOrAll(AnsiString& code)
{
    auto form = std::make_unique<TformInputNewClassCodeOrAll>(nullptr);
    return RunClassChoice(*form, code);
}

} // namespace scrivel
