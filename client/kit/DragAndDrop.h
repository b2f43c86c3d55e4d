// A drag under the mouse: a translucent label window with the dragged text
// follows the cursor, and the cursor shows whether the place under it takes
// the drop. The label's window class is "DND_LABEL_WNDCLASS". What is
// dragged and where it may go is the subclass's (DNDRowvaneControl).
// Threads: the window thread only.
#pragma once

#include <windows.h>

#include <string>

// A drag under the mouse: a translucent label with the dragged text follows
// the cursor, which shows whether the place under it takes the drop.
class DragAndDropControl
{
public:
    static constexpr const char* LABEL_CLASS = "DND_LABEL_WNDCLASS";
    static constexpr const char* LABEL_PROP = "DNDROWVANE_WND_PROP";
    static constexpr BYTE LABEL_ALPHA = 160;

    // Loads both cursors from the module and registers the label class (a
    // class that exists already is fine).
    DragAndDropControl(HINSTANCE instance, LPCSTR allowedCursor, LPCSTR forbiddenCursor);
    // A drag still running is ended without a drop.
    virtual ~DragAndDropControl();
    DragAndDropControl(const DragAndDropControl&) = delete;
    DragAndDropControl& operator=(const DragAndDropControl&) = delete;

    // Starts a drag of value from window with the label text; false while a
    // drag runs.
    virtual bool BeginDrag(HWND window, const std::string& text, int value);
    // Ends the drag, dropping when it was allowed at its start; false when
    // none ran.
    virtual bool EndDrag();
    // Follows the cursor; false unless a drag with a label runs.
    virtual bool OnDragMove();
    virtual bool CanDrag(POINT screen) = 0;
    virtual bool CanDropAt(POINT screen) = 0;
    virtual void Drop(POINT screen, int value) = 0;

    bool IsDragging() const { return m_dragging; }
    bool IsDragAllowed() const { return m_dragAllowed; }
    HWND GetLabelWnd() const { return m_label; }
    HFONT GetDragFont() const { return m_font; }
    int GetDragValue() const { return m_dragValue; }
    HCURSOR AllowedCursor() const { return m_cursorAllowed; }
    HCURSOR ForbiddenCursor() const { return m_cursorForbidden; }

protected:
    static LRESULT CALLBACK LabelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void CloseLabel();

    bool m_dragging = false;
    bool m_dragAllowed = false;
    HWND m_label = nullptr;
    HWND m_previousCapture = nullptr;
    HFONT m_font = nullptr;
    int m_dragValue = -1;
    HCURSOR m_cursorAllowed = nullptr;
    HCURSOR m_cursorForbidden = nullptr;
    HCURSOR m_previousCursor = nullptr;
    HWND m_dragWindow = nullptr;
};
