/*
 * Shows a modal list of groups and turns the grid row the user settled on into an index in the
 * caller's list. The form's constructor registers the frame classes before it loads the form and
 * applies the instance row to the frame. SelectGroupOfInstruments then runs Fill, ShowModal and
 * the row reading in that order.
 */
#include "frames/GroupPicker.h"

#include <memory>

#include "frames/Instances.h"
#include "grids/ClassRows.h"
#include "grids/GridEditing.h"
#include "resources/Texts.h"

using namespace vcl;

namespace scrivel
{

#define FORM_CLASS TformInputClassOrGroup
#define FORM_FIELDS "frames/SelectGroupFields.def"
#define ROWS_FILE "frames/SelectGroup.def"
#include "dialogs/FormPublished.h"

TformInputClassOrGroup::TformInputClassOrGroup(TComponent* owner) : TForm(owner)
{
    RegisterFrameClasses();
    LoadForm(ClassRows<TformInputClassOrGroup>(), Published());
    if (const TFrameInstance* instance = FindFrameInstance("frmGroupsOfInstrimentsSelectGroup"))
        ApplyFrameInstance(*frmGroupsOfInstrimentsSelectGroup, *instance);
    strGrdGroups = frmGroupsOfInstrimentsSelectGroup->strGrdGroups;
}

void TformInputClassOrGroup::Fill(const TOwnedList<TDEGroupsOfInstrumentsItem>& groups)
{
    // Read-only: the frame shows the groups and never changes them.
    frmGroupsOfInstrimentsSelectGroup->SetDataAndRefill(Text(TextId::GridsChoiceGroup), nullptr,
                                                        const_cast<TOwnedList<TDEGroupsOfInstrumentsItem>*>(&groups),
                                                        true, {});
}

int SelectGroupOfInstruments(TCustomForm* window, const TOwnedList<TDEGroupsOfInstrumentsItem>& groups)
{
    static bool open = false;
    if (open)
    {
        return -1;
    }
    open = true;
    // Clears the flag on any way out, an exception included. It is declared before form, so the
    // form is destroyed first and the flag cleared after it.
    struct TClosed
    {
        ~TClosed() { open = false; }
    } closed;
    auto form =
        std::make_unique<TformInputClassOrGroup>(window != nullptr ? static_cast<TComponent*>(window) : Application);
    form->Fill(groups);
    if (form->ShowModal() != mrOk)
    {
        return -1;
    }
    // Row 0 holds the title, so row 3 is groups[2].
    const int index = form->strGrdGroups->Row() - 1;
    return index >= 0 && index < static_cast<int>(groups.size()) ? index : -1;
}

} // namespace scrivel
