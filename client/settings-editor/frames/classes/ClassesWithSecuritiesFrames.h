// The host-bound frames of codes (classes or securities) that carry a
// second list (their securities or classes), all of them or typed in a
// memo, sometimes with a first-part side and a longest REPO term. The
// frames only switch editing off on entry (codes come from Add, never from
// typing) and map Insert and Delete to their buttons; the main window
// fills, shows, stores, adds, deletes and checks through the list-and-memo
// routines of frames/ListMemoHelpers.h.
#pragma once

#include "frames/GridFrame.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"

namespace scrivel
{

// What the three classes share: the code grid, its buttons, the memo and
// (but in TfrmClassesWithSecurs) the all-or-list radio group.
class TClassesMemoFrame : public TGridFrame
{
public:
#include "frames/FrameRowsAsFields.h"
#include "frames/classes/ClassesMemoMembers.def"
#include "frames/RowsEnd.h"

    // "caption|item|item": the radio group's texts of an instance.
    void SetInstanceRadioTexts(const AnsiString& texts) override;

protected:
    explicit TClassesMemoFrame(vcl::TComponent* owner);
    void Bind(const TFrameKeyRules& keys);
};

class TfrmClassesWithAllSecurs : public TClassesMemoFrame
{
public:
    explicit TfrmClassesWithAllSecurs(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();
};

class TfrmClassesSideTermWithAllSecurs : public TClassesMemoFrame
{
public:
    explicit TfrmClassesSideTermWithAllSecurs(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TRadioGroup* rGrpSide = nullptr;
    vcl::TLabel* lblTermTitle = nullptr;
    vcl::TEdit* edtTerm = nullptr;
};

class TfrmClassesWithSecurs : public TClassesMemoFrame
{
public:
    explicit TfrmClassesWithSecurs(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();
};

} // namespace scrivel
