// Two small modal choices: a question answered by one of several buttons,
// and the picker of a group of instruments of the open library.
#pragma once

#include "frames/lists/GroupsOfInstriments.h"
#include "model/DealerEditorTypes.h"
#include "model/RecordList.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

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

class TformInputClassOrGroup : public vcl::TForm
{
public:
    explicit TformInputClassOrGroup(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#define FORM_FIELDS "dialogs/SelectGroupFields.def"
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
