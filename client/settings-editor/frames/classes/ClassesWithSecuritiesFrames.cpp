#include "frames/classes/ClassesWithSecuritiesFrames.h"


using namespace vcl;

namespace scrivel
{
namespace
{

const FormRow kClassesWithAllSecursRows[] = {
#include "frames/classes/ClassesWithAllSecurs.def"
};
const FormRow kClassesSideTermRows[] = {
#include "frames/classes/ClassesSideTermWithAllSecurs.def"
};
const FormRow kClassesWithSecursRows[] = {
#include "frames/classes/ClassesWithSecurs.def"
};

} // namespace

TClassesMemoFrame::TClassesMemoFrame(TComponent* owner) : TGridFrame(owner)
{
}

void TClassesMemoFrame::Bind(const TFrameKeyRules& keys)
{
    BindControls(strGrdClasses, bBtnClassAdd, bBtnClassDel);
    SetKeyRules(keys);
    if (rGrpSecType != nullptr)
        rGrpSecType->SetItemIndex(1);
}

void TClassesMemoFrame::strGrdClassesEnter(TObject*)
{
    // Codes are chosen through Add, never typed into the grid.
    strGrdClasses->SetOptions(strGrdClasses->Options() & ~static_cast<TGridOptions>(goEditing));
}

void TClassesMemoFrame::strGrdClassesKeyDown(TObject*, WORD& key, TShiftState shift)
{
    GridKeyDown(key, shift);
}

void TClassesMemoFrame::SetInstanceRadioTexts(const AnsiString& texts)
{
    if (rGrpSecType != nullptr)
        ApplyRadioTexts(*rGrpSecType, texts);
}

VCL_PUBLISH_BEGIN(TfrmClassesWithAllSecurs)
#include "frames/FrameRowsAsPublished.h"
#include "frames/classes/ClassesWithAllSecurs.def"
#include "frames/FrameHandlersAsPublished.h"
#include "frames/classes/ClassesWithAllSecurs.def"
#include "frames/RowsEnd.h"
VCL_PUBLISH_END()

TfrmClassesWithAllSecurs::TfrmClassesWithAllSecurs(TComponent* owner) : TClassesMemoFrame(owner)
{
    LoadFrame(Definition("ClassesWithAllSecurs.def", kClassesWithAllSecursRows), Published());
    Bind({TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, -1, ""});
}

VCL_PUBLISH_BEGIN(TfrmClassesSideTermWithAllSecurs)
#include "frames/FrameRowsAsPublished.h"
#include "frames/classes/ClassesSideTermWithAllSecurs.def"
#include "frames/FrameHandlersAsPublished.h"
#include "frames/classes/ClassesSideTermWithAllSecurs.def"
#include "frames/RowsEnd.h"
VCL_PUBLISH_END()

TfrmClassesSideTermWithAllSecurs::TfrmClassesSideTermWithAllSecurs(TComponent* owner) : TClassesMemoFrame(owner)
{
    LoadFrame(Definition("ClassesSideTermWithAllSecurs.def", kClassesSideTermRows), Published());
    Bind({TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, -1, ""});
}

VCL_PUBLISH_BEGIN(TfrmClassesWithSecurs)
#include "frames/FrameRowsAsPublished.h"
#include "frames/classes/ClassesWithSecurs.def"
#include "frames/FrameHandlersAsPublished.h"
#include "frames/classes/ClassesWithSecurs.def"
#include "frames/RowsEnd.h"
VCL_PUBLISH_END()

TfrmClassesWithSecurs::TfrmClassesWithSecurs(TComponent* owner) : TClassesMemoFrame(owner)
{
    LoadFrame(Definition("ClassesWithSecurs.def", kClassesWithSecursRows), Published());
    Bind({TInsertKey::Always, TDeleteKey::AlwaysConsumed, -1, ""});
}

} // namespace scrivel
