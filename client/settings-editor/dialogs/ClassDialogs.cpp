#include "dialogs/ClassDialogs.h"

#include <iterator>
#include <memory>

#include "dialogs/Dialogs.h"
#include "resources/Texts.h"
#include "shell/HostServices.h"
#include "utils/GridEditing.h"

using namespace vcl;

namespace scrivel
{
namespace
{

const FormRow kClassTypeRows[] = {
#include "dialogs/ClassTypeOrClassCode.def"
};
const FormRow kNewClassRows[] = {
#include "dialogs/NewClassCodeOrAll.def"
};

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

void TformClassChoice::btnOkClick(TObject*)
{
    const int item = rGrpClassType->ItemIndex();
    if (item < 0)
    {
        ShowMessage(missing_());
        if (rGrpClassType->CanFocus())
            rGrpClassType->SetFocus();
        return;
    }
    answer = item < markerCount_ ? AnsiString(markers_[item]) : SelectClassCode();
    SetModalResult(mrOk);
}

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

TformInputClassTypeOrClassCode::TformInputClassTypeOrClassCode(TComponent* owner) : TformClassChoice(owner)
{
    LoadForm(Definition("ClassTypeOrClassCode.def", kClassTypeRows), Published());
    markers_ = kRepoMarkers;
    markerCount_ = static_cast<int>(std::size(kRepoMarkers));
    missing_ = &ClassTypeNeeded;
    rGrpClassType->SetItemIndex(-1);
    FitFormToControls(*this, 5, false);
}

TformInputNewClassCodeOrAll::TformInputNewClassCodeOrAll(TComponent* owner) : TformClassChoice(owner)
{
    LoadForm(Definition("NewClassCodeOrAll.def", kNewClassRows), Published());
    markers_ = kAllMarkers;
    markerCount_ = static_cast<int>(std::size(kAllMarkers));
    missing_ = &ClassChoiceNeeded;
    rGrpClassType->SetItemIndex(1);
    FitFormToControls(*this, 5, false);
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
