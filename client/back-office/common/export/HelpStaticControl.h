// A small help icon over a static control of a dialog: a round picture that
// lights up while the mouse is over it and shows its tip when clicked. The
// static control is subclassed; the object must outlive it or be destroyed
// first (its destructor takes the subclass away). The pictures are the
// plug-in's bitmaps HOT_IMAGE and NORMAL_IMAGE unless others are given.
// User-interface thread only.
#pragma once

#include "common/export/HelpStaticControlIds.h"

#include "velcore/dialogs/Tooltip.h"

#include "windows.h"

#include <memory>
#include <string>

class CHelpStaticControl : public HelpStaticControlIds
{
public:
    static constexpr UINT_PTR HOVER_TIMER = 0x4E1;
    static constexpr UINT HOVER_PERIOD_MS = 50;
    static constexpr int DEFAULT_SIZE = 16;

    CHelpStaticControl() = default;
    CHelpStaticControl(const CHelpStaticControl&) = delete;
    CHelpStaticControl& operator=(const CHelpStaticControl&) = delete;

    // The tip is shown at the icon.
    virtual void OnClick();
    // The cursor left the icon's region: tip hidden, timer stopped, normal
    // picture back.
    virtual void OnHoverCheck();
    virtual void Hide();
    virtual ~CHelpStaticControl();
    // Subclasses window and makes it a square of size (scaled by the
    // window's DPI) showing the normal picture, clipped to a rounded shape.
    // False for a window that is not there or a picture that does not load.
    virtual bool Attach(HINSTANCE instance, HWND window, int size, int hotImage, int normalImage);

    // Attach, then the tip (text, or the control's own text when empty),
    // at most 300 pixels wide.
    bool Setup(HINSTANCE instance, HWND window, const std::string& text, int size = DEFAULT_SIZE,
               int hotImage = HOT_IMAGE, int normalImage = NORMAL_IMAGE);
    // Right of control by half the icon's size, centred on it vertically.
    void PlaceNextTo(HWND control);

    HWND GetHwnd() const { return m_window; }
    bool IsHot() const { return m_inside; }
    HWND GetTooltip() const { return m_tooltip ? m_tooltip->GetSafeHwnd() : nullptr; }
    void SetActivate(bool activate) { m_activate = activate; }

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                         DWORD_PTR data);
    void ShowPicture(HBITMAP picture);
    bool CursorInside() const;

    HWND m_window = nullptr;
    HBITMAP m_hot = nullptr;
    HBITMAP m_normal = nullptr;
    bool m_inside = false;
    bool m_activate = false;
    std::unique_ptr<Tooltip> m_tooltip;
};
