// The window side of a list: the state object kept in the window's extra
// bytes, the table of live lists that the C calls find it through, the
// notices to the parent and the deferred change notice to a presenter.
#pragma once

#include <cstdint>
#include <thread>

#include "ListModel.h"

namespace rowvane::detail
{

struct ListState
{
    HWND hwnd = nullptr;
    std::thread::id owner;
    ListModel model;
    bool redraw = true;            // WM_SETREDRAW
    bool changePosted = false;     // a change notice waits in the queue
    std::uint64_t toldVersion = 0; // the model version a presenter was told of
    int pressColumn = -1;
    bool blinkTimer = false;
    bool placingBars = false; // its scroll bars are being shown or hidden
};

// The list behind hwnd when it is a live list of the calling thread, else
// null. Cheap: the C calls make it once per call.
ListState* Lookup(HWND hwnd);
// After the model may have changed: a presenter hears of it once the
// thread pumps (one notice for a burst of changes).
void AfterChange(ListState* state);
// Sends a notice to the parent; false when the list did not survive it
// (the caller must then not touch state again).
bool SendNotice(ListState* state, int code, int x, int y, int row, int column);
// Registers the class when it is not registered (a test may have reset the
// window model); the class atom, 0 on failure.
ATOM EnsureClass(HINSTANCE instance);
// The row's place for a notice (-1 for none).
int RowOf(ListState* state, Row* row);

// Selection, scrolling and their notices as a person's or a call's change
// makes them; false when the list did not survive the notices.
bool Select(ListState* state, Row* row, bool notify, int x, int y, int column);
bool TellMoved(ListState* state, bool moved);
// After a change that may have moved cells on screen: AfterChange, then
// TellMoved.
bool AfterMove(ListState* state, bool moved);
// The window's timer that blinks rows, every intervalMs.
bool StartBlinkTimer(ListState* state, int intervalMs);

} // namespace rowvane::detail
