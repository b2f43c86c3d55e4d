// The editor of a template's list of leverage values: the list is shown a
// window at a time in one edit, as many values as fit its width joined with
// ", ", and an up-down (or the arrow keys at the ends of the text) pages
// through it. The typed window is checked against the values outside it
// when the edit is left; only a valid list is handed to the owner.
//
// Threads: the window thread only.
#pragma once

#include <functional>
#include <vector>

#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TLeverageListEditor
{
public:
    // store: the whole list (sorted, ", " between values) after a valid
    // check; empty when no value is left.
    TLeverageListEditor(vcl::TEdit& edit, vcl::TUpDown& upDown, std::function<void(const vcl::AnsiString&)> store);

    // The whole list, shown from its first value; nothing changed.
    void SetList(const vcl::AnsiString& list);
    // The window of values from start (forward) or ending at it.
    void ShowWindow(int start, bool forward);
    // Moves a window forward or back; an unchecked change is checked and
    // stored first (a failed check keeps the window).
    void Page(bool forward);

    // The edit's events, bound by the owner.
    void Change();
    // False when the typed window failed its check (its message shown, the
    // edit focused with the bad value selected, nothing stored).
    bool Exit();
    void KeyPress(char& key);
    void KeyDown(WORD& key, vcl::TShiftState shift);
    // The up-down's click: its up arrow pages forward.
    void UpDownClick();
    // The edit's and the up-down's events bound to the calls above: a change
    // counts unless filling answers true (the owner sets the text itself);
    // leaving the edit checks it only while checked answers true.
    void BindEvents(std::function<bool()> filling, std::function<bool()> checked);

    bool Changed() const { return changed_; }
    void ClearChanged() { changed_ = false; }
    int First() const { return first_; }
    int Last() const { return last_; }
    const std::vector<vcl::AnsiString>& Values() const { return values_; }

private:
    void EditChange(vcl::TObject* sender);
    void EditExit(vcl::TObject* sender);
    void EditKeyPress(vcl::TObject* sender, char& key);
    void EditKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void UpDownChanging(vcl::TObject* sender);

    vcl::TEdit& edit_;
    vcl::TUpDown& upDown_;
    std::function<void(const vcl::AnsiString&)> store_;
    std::function<bool()> filling_;
    std::function<bool()> checked_;
    std::vector<vcl::AnsiString> values_;
    int first_ = 0;
    int last_ = -1;
    bool changed_ = false;
    bool showing_ = false;
};

} // namespace scrivel
