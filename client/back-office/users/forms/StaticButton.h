// A small picture button drawn over a static placeholder of a dialog: it
// shows its active icon while enabled and its inactive icon while disabled,
// and a click calls OnClick. The icons are painted once onto the button
// face, so that whoever draws the static (the window model or a presenter)
// shows them as the static's bitmap. The placeholder is subclassed; the
// object must be destroyed before the window or take the subclass away in
// its destructor, which it does. Window thread only.
#pragma once

#include <windows.h>

namespace korrin::forms
{
class CStaticButtonActiveInactive
{
public:
    CStaticButtonActiveInactive() = default;
    virtual ~CStaticButtonActiveInactive();
    CStaticButtonActiveInactive(const CStaticButtonActiveInactive&) = delete;
    CStaticButtonActiveInactive& operator=(const CStaticButtonActiveInactive&) = delete;

    // A click on the enabled button.
    virtual void OnClick() = 0;

    // Takes over placeholder: a square of size pixels (scaled by the
    // window's DPI) showing the icon of its enabled state. False for a
    // missing window, a window taken already, or an icon that does not load.
    bool Attach(HINSTANCE module, HWND placeholder, int size, int activeIcon, int inactiveIcon);

    HWND GetHwnd() const { return m_window; }
    // The picture the button shows now (one of the two below).
    HBITMAP Shown() const;
    HBITMAP ActivePicture() const { return m_active; }
    HBITMAP InactivePicture() const { return m_inactive; }

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                         DWORD_PTR data);
    void ShowState();
    void Release();

    HWND m_window = nullptr;
    HBITMAP m_active = nullptr;
    HBITMAP m_inactive = nullptr;
};

class CAdditionalRightsPanel;

// The arrows of the additional rights group: a click expands or collapses it.
class CButtonArrow : public CStaticButtonActiveInactive
{
public:
    explicit CButtonArrow(CAdditionalRightsPanel& panel) : m_panel(panel) {}
    void OnClick() override;

private:
    CAdditionalRightsPanel& m_panel;
};
} // namespace korrin::forms
