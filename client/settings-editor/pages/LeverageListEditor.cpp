/*
 * Pages a comma-separated list through one edit: SetList splits it into values_, and ShowWindow
 * puts the values first_ to last_ (both inclusive) into the edit. Typing sets changed_, and paging
 * or leaving the edit then goes through Exit, which checks the typed window together with the
 * values outside it, hands the whole list to store_ and lays the window out again. showing_ keeps
 * the editor's own text changes from counting as typing.
 */
#include "pages/LeverageListEditor.h"

#include <algorithm>
#include <utility>

#include "text/TextUtils.h"
#include "grids/OptionControls.h"
#include "vcl/Graphics.h"

using namespace vcl;

namespace scrivel
{

TLeverageListEditor::TLeverageListEditor(TEdit& edit, TUpDown& upDown, std::function<void(const AnsiString&)> store)
    : edit_(edit), upDown_(upDown), store_(std::move(store))
{
}

void TLeverageListEditor::SetList(const AnsiString& list)
{
    // Blank pieces are dropped: "1, 2,,3" gives the three values 1, 2 and 3.
    values_.clear();
    std::size_t start = 0;
    while (start < list.size())
    {
        std::size_t end = list.find(',', start);
        if (end == AnsiString::npos)
            end = list.size();
        const AnsiString value = Trim(list.substr(start, end - start));
        if (!value.empty())
            values_.push_back(value);
        start = end + 1;
    }
    ShowWindow(0, true);
    changed_ = false;
}

void TLeverageListEditor::ShowWindow(int start, bool forward)
{
    showing_ = true;
    const int count = static_cast<int>(values_.size());
    if (count == 0)
    {
        // first_ 0 with last_ -1 is the empty window: a loop from first_ to last_ does not run.
        first_ = 0;
        last_ = -1;
        edit_.SetText("");
        upDown_.SetEnabled(false);
        showing_ = false;
        return;
    }
    TCanvas canvas;
    canvas.Font().Assign(edit_.Font());
    const int room = edit_.ClientWidth() - 5;
    const auto join = [&](int first, int last)
    {
        AnsiString text;
        for (int i = first; i <= last; ++i)
            text += (i > first ? ", " : "") + values_[static_cast<std::size_t>(i)];
        return text;
    };
    // A start past the end is pulled back: with 3 values left, 4 becomes 2.
    start = std::max(0, std::min(start, count - 1));
    int first = start;
    int last = start;
    // The start value is taken without measuring, so a window holds at least one value even when
    // that is wider than the edit, and paging still moves on.
    if (forward)
        while (last + 1 < count && canvas.TextWidth(join(first, last + 1)) <= room)
            ++last;
    else
        while (first - 1 >= 0 && canvas.TextWidth(join(first - 1, last)) <= room)
            --first;
    // A window back to the first value is laid out forward from there.
    if (!forward && first == 0)
    {
        // Laid out backward from value 0 the window would hold that value alone, since nothing
        // stands before it; forward it fills the width again, say with values 0 to 2.
        showing_ = false;
        return ShowWindow(0, true);
    }
    first_ = first;
    last_ = last;
    edit_.SetText(join(first, last));
    // Off when the window holds the whole list; KeyDown reads this state too and then leaves the
    // arrows to the edit.
    upDown_.SetEnabled(!(first == 0 && last == count - 1));
    showing_ = false;
}

void TLeverageListEditor::Page(bool forward)
{
    if (changed_ && !Exit())
        return;
    const int count = static_cast<int>(values_.size());
    if (forward && last_ + 1 < count)
        ShowWindow(last_ + 1, true);
    else if (!forward && first_ > 0)
        ShowWindow(first_ - 1, false);
    changed_ = false;
}

void TLeverageListEditor::Change()
{
    if (!showing_)
        changed_ = true;
}

bool TLeverageListEditor::Exit()
{
    if (!changed_)
        return true;
    // The check gets a copy, so a refused window leaves values_ as it was.
    TStringList taken;
    for (const AnsiString& v : values_)
        taken.Add(v);
    AnsiString whole;
    if (CheckLeverageList(edit_, taken, first_, last_, whole) >= 0)
    {
        // Tag 1 marks a failed check; UpDownClick does not page while it stands.
        edit_.SetTag(1);
        return false;
    }
    edit_.SetTag(0);
    changed_ = false;
    store_(whole);
    // Kept because SetList goes back to the first value. The window reopens at the same index,
    // which may show other values once the list is sorted.
    const int first = first_;
    SetList(whole);
    ShowWindow(first, true);
    return true;
}

void TLeverageListEditor::KeyPress(char& key)
{
    if (key == ' ')
    {
        key = 0;
        MessageBeep(0);
        return;
    }
    if (key == ',')
    {
        key = 0;
        AnsiString text = edit_.Text();
        const int caret = edit_.SelStart();
        // The comma replaces the selection and brings its space along: "1020" with the caret at 2
        // becomes "10, 20" with the caret at 4. showing_ is off here, so the change counts as
        // typing.
        text.erase(static_cast<std::size_t>(caret), static_cast<std::size_t>(edit_.SelLength()));
        text.insert(static_cast<std::size_t>(caret), ", ");
        edit_.SetText(text);
        edit_.SetSelStart(caret + 2);
        return;
    }
    const char filtered = FilterEditNumberKey(key, edit_.Text(), edit_.SelStart(), edit_.SelLength(), 2, true, false);
    if (filtered == 0)
        MessageBeep(0);
    key = filtered;
}

void TLeverageListEditor::KeyDown(WORD& key, TShiftState shift)
{
    if ((key != VK_LEFT && key != VK_RIGHT) || !upDown_.Enabled())
        return;
    const bool forward = key == VK_RIGHT;
    const int count = static_cast<int>(values_.size());
    if ((shift & ssCtrl) != 0)
    {
        key = 0;
        if (changed_ && !Exit())
            return;
        // Ctrl+Right shows the window that ends at the last value, Ctrl+Left the one that starts
        // at the first.
        if (count > 0)
            ShowWindow(forward ? count - 1 : 0, !forward);
        return;
    }
    // With text selected the arrow keeps its usual work of dropping the selection.
    if (edit_.SelLength() != 0)
        return;
    const int caret = edit_.SelStart();
    if (!forward && caret == 0 && first_ > 0)
    {
        key = 0;
        Page(false);
        // The caret goes to the end of the earlier window, so the next Left walks on through its
        // text.
        edit_.SetSelStart(static_cast<int>(edit_.Text().size()));
    }
    else if (forward && caret >= static_cast<int>(edit_.Text().size()))
    {
        key = 0;
        Page(true);
    }
}

void TLeverageListEditor::UpDownClick()
{
    if (changed_ && !Exit())
        return;
    if (edit_.Tag() == 1)
        return;
    Page(upDown_.ChangingDelta() > 0);
}

// Both functions must be callable, as the handlers call them without a test. The controls keep
// pointers to this editor, so it must stay in place while they can raise events.
void TLeverageListEditor::BindEvents(std::function<bool()> filling, std::function<bool()> checked)
{
    filling_ = std::move(filling);
    checked_ = std::move(checked);
    edit_.OnChange = TNotifyEvent(this, &TLeverageListEditor::EditChange);
    edit_.OnExit = TNotifyEvent(this, &TLeverageListEditor::EditExit);
    edit_.OnKeyPress = TKeyPressEvent(this, &TLeverageListEditor::EditKeyPress);
    edit_.OnKeyDown = TKeyEvent(this, &TLeverageListEditor::EditKeyDown);
    // The up-down's event: the form rows bind none.
    upDown_.OnChangingPosition = TNotifyEvent(this, &TLeverageListEditor::UpDownChanging);
}

void TLeverageListEditor::EditChange(TObject*)
{
    if (!filling_())
        Change();
}

void TLeverageListEditor::EditExit(TObject*)
{
    if (checked_())
        Exit();
}

void TLeverageListEditor::EditKeyPress(TObject*, char& key)
{
    KeyPress(key);
}

void TLeverageListEditor::EditKeyDown(TObject*, WORD& key, TShiftState shift)
{
    KeyDown(key, shift);
}

void TLeverageListEditor::UpDownChanging(TObject*)
{
    UpDownClick();
}

} // namespace scrivel
