/*
 * Loads the layouts of three code-list frames and ties their controls to the handlers they share
 * in TClassesMemoFrame. Each constructor calls LoadRows before Bind, because Bind hands on the
 * controls that the rows supply. The frames differ here only in those rows and in the rule they
 * pass for the Delete key.
 */
#include "frames/classes/ClassesWithSecuritiesFrames.h"

using namespace vcl;

namespace scrivel
{
TClassesMemoFrame::TClassesMemoFrame(TComponent* owner) : TGridFrame(owner)
{
}

void TClassesMemoFrame::Bind(const TFrameKeyRules& keys)
{
    BindControls(strGrdClasses, bBtnClassAdd, bBtnClassDel, keys);
    // One of the three layouts has no radio group, so the pointer may be null; where the group
    // exists it starts on its second item, index 1.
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

#define FRAME_CLASS TfrmClassesWithAllSecurs
#define FRAME_ROWS "frames/classes/ClassesWithAllSecurs.def"
#include "frames/FrameOutline.h"

TfrmClassesWithAllSecurs::TfrmClassesWithAllSecurs(TComponent* owner) : TClassesMemoFrame(owner)
{
    LoadRows(this);
    Bind({TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, -1, ""});
}

#define FRAME_CLASS TfrmClassesSideTermWithAllSecurs
#define FRAME_ROWS "frames/classes/ClassesSideTermWithAllSecurs.def"
#include "frames/FrameOutline.h"

TfrmClassesSideTermWithAllSecurs::TfrmClassesSideTermWithAllSecurs(TComponent* owner) : TClassesMemoFrame(owner)
{
    LoadRows(this);
    Bind({TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, -1, ""});
}

#define FRAME_CLASS TfrmClassesWithSecurs
#define FRAME_ROWS "frames/classes/ClassesWithSecurs.def"
#include "frames/FrameOutline.h"

TfrmClassesWithSecurs::TfrmClassesWithSecurs(TComponent* owner) : TClassesMemoFrame(owner)
{
    LoadRows(this);
    // Unlike the two frames above, Delete here does not depend on whether the editor holds text.
    Bind({TInsertKey::Always, TDeleteKey::AlwaysConsumed, -1, ""});
}

} // namespace scrivel
