// The named groups of instruments (also the types of complex instruments):
// a self-bound frame whose grid holds the names and whose radio groups and
// memos show and edit the class and instrument filters of the selected
// group. Editable with the owner's check callback, or read-only where a
// group is only chosen.
#pragma once

#include "frames/GridFrame.h"
#include "model/DealerEditorTypes.h"
#include "model/SectionRecords.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"

namespace scrivel
{

using TGroupsOfInstruments = TOwnedList<TDEGroupsOfInstrumentsItem>;

class TfrmGroupsOfInstriments : public TGridFrame
{
public:
    explicit TfrmGroupsOfInstriments(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/GroupsOfInstriments.def"
#include "frames/RowsEnd.h"

    // The name column's title, the groups (none: the frame disabled), the
    // read-only flag and the owner's check (may be empty).
    void SetDataAndRefill(const AnsiString& title, const TRecordLife* owner, TGroupsOfInstruments* list, bool readOnly,
                          TFrameChangeCheck check);
    void ClearForm(bool enabled) override;
    void Refill() override;
    void ShowGroupDetails(int index);
    void CommitGroupName();
    // The first group whose name is a class code or not a group code, with
    // its message; -1 when every name passes.
    int CheckGroupNames(AnsiString& message) const;
    // The first group whose filters take both entries and the names of all
    // such groups joined with ", "; -1 when none.
    int FindGroupsWithPair(const AnsiString& classEntry, const AnsiString& instrumentEntry, AnsiString& names) const;

    TGroupsOfInstruments* Groups() const { return list_; }

private:
    TDEGroupsOfInstrumentsItem* CurrentGroup() const;
    void SortAndSelect(const TDEGroupsOfInstrumentsItem* group);
    void FilterClicked(vcl::TRadioGroup& radio, vcl::TMemo& memo, bool classes);
    void StoreMemo(vcl::TMemo& memo, bool classes);
    void Report(const AnsiString& message, int index, vcl::TWinControl* focus);
    void DeleteGroup(int index);
    void GroupKeyPress(char& key);

    static AnsiString HeldGroup(const TDEGroupsOfInstrumentsItem& group);

    TGroupsOfInstruments* list_ = nullptr;
    // The groups as bound, each by its record (HeldGroup).
    THeldValues held_;
    TRecordsHeld lists_;
    AnsiString title_;
    bool showing_ = false;
    bool swallowChar_ = false;
};

} // namespace scrivel
