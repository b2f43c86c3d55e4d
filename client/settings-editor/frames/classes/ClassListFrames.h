// The self-bound class lists that may mean "all classes", held as the
// marker "<ALL>" in the bound string list (sorted, repeats ignored, as the
// data model builds it), which they change in place; every change fills
// the grid again from the list.
#pragma once

#include "frames/GridFrame.h"
#include "vcl/Buttons.h"

namespace scrivel
{

class TClassListFrame : public TGridFrame
{
public:
#include "frames/FrameRowsAsFields.h"
#include "frames/classes/ClassListMembers.def"
#include "frames/RowsEnd.h"

    vcl::TStringList* BoundList() const { return list_; }

protected:
    explicit TClassListFrame(vcl::TComponent* owner);
    // The rows of the list, or the placeholder row; true with entries.
    bool ShowList();
    // The host's class picker: a listed class is selected (and told when
    // told); a new one added and selected.
    void AddClass(bool tellRepeat);
    void SetControlsEnabled(bool enabled, vcl::TControl* extra);
    int RowOf(const AnsiString& code) const;

    vcl::TStringList* list_ = nullptr;
};

class TFrameClassesWithDifferentCurrencies : public TClassListFrame
{
public:
    explicit TFrameClassesWithDifferentCurrencies(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TLabel* Label1 = nullptr;
    vcl::TRadioButton* RB_ByList = nullptr;
    vcl::TRadioButton* RB_ALL = nullptr;
    vcl::TBitBtn* bBtnAddMOEXClasses = nullptr;

    void FillClassTable(vcl::TStringList* list);
    void Refill() override { FillClassTable(list_); }

#include "frames/FrameRowsAsHandlers.h"
#include "frames/classes/ClassesWithDifferentCurrencies.def"
#include "frames/RowsEnd.h"

private:
    bool filling_ = false;
};

class TFrameClassesTableWithAllRadioButton : public TClassListFrame
{
public:
    explicit TFrameClassesTableWithAllRadioButton(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    vcl::TLabel* LabelFrameCaption = nullptr;
    vcl::TRadioGroup* rgrAll = nullptr;

    // apply: the radio group's choice is applied to the list and controls
    // once more, without a question.
    void FillClassTable(vcl::TStringList* list, bool apply);
    void Refill() override { FillClassTable(list_, false); }

#include "frames/FrameRowsAsHandlers.h"
#include "frames/classes/ClassListWithAll.def"
#include "frames/RowsEnd.h"

    void SetInstanceRadioTexts(const AnsiString& texts) override;

private:
    bool user_ = true;
};

} // namespace scrivel
