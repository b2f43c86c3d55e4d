// The picker of a group of instruments of the open library: a small modal
// dialog around the groups frame, read-only (instance
// frmGroupsOfInstrimentsSelectGroup).
#pragma once

#include "frames/lists/GroupsOfInstriments.h"
#include "model/DealerEditorTypes.h"
#include "model/RecordList.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TformInputClassOrGroup : public vcl::TForm
{
public:
    explicit TformInputClassOrGroup(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#define FORM_FIELDS "frames/SelectGroupFields.def"
#include "dialogs/FormMembers.h"

    // The frame's grid of the group names.
    vcl::TStringGrid* strGrdGroups = nullptr;

    // The groups bound read-only under their title, without a check.
    void Fill(const TOwnedList<TDEGroupsOfInstrumentsItem>& groups);
};

// The groups' codes under "Group", owned by window (the application
// without one); the index of the group of the current row on Select, -1
// when cancelled, without groups, or when the picker is open already.
int SelectGroupOfInstruments(vcl::TCustomForm* window, const TOwnedList<TDEGroupsOfInstrumentsItem>& groups);

} // namespace scrivel
