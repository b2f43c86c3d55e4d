// CResizableLayout: anchors that keep a window's child controls in place as
// the window is resized. An anchor is a point of the parent's client area
// given in percent of its width and height (TOP_LEFT is 0,0, BOTTOM_RIGHT
// 100,100); a control's top-left and bottom-right corners each follow one.
// When the parent's client area grows by dx, dy, a corner anchored at
// (px, py) moves by dx * px / 100, dy * py / 100 from where it was when the
// control was anchored.
//
// The class is a mix-in: the window it works on is GetResizableWnd's.
#pragma once

#include <vector>

#include <afxwin.h>

typedef CSize ANCHOR;

inline const CSize NOANCHOR(-1, -1);
inline const CSize TOP_LEFT(0, 0);
inline const CSize TOP_CENTER(50, 0);
inline const CSize TOP_RIGHT(100, 0);
inline const CSize MIDDLE_LEFT(0, 50);
inline const CSize MIDDLE_CENTER(50, 50);
inline const CSize MIDDLE_RIGHT(100, 50);
inline const CSize BOTTOM_LEFT(0, 100);
inline const CSize BOTTOM_CENTER(50, 100);
inline const CSize BOTTOM_RIGHT(100, 100);

class CResizableLayout
{
public:
    virtual ~CResizableLayout() = default;

    // Anchors the child (by id in the resizable window, or by handle) where
    // it stands now. NOANCHOR as the bottom-right anchor means the same as
    // the top-left one (the control moves, its size stays). Anchoring a
    // control again replaces its anchors; an id or handle that names no
    // child of the window is ignored.
    void AddAnchor(UINT id, ANCHOR topLeft, ANCHOR bottomRight = NOANCHOR);
    void AddAnchor(HWND wnd, ANCHOR topLeft, ANCHOR bottomRight = NOANCHOR);
    void RemoveAnchor(UINT id);
    void RemoveAnchor(HWND wnd);
    void RemoveAllAnchors();
    BOOL IsLayoutEmpty() const { return m_layout.empty(); }

    // Moves every anchored control for the window's present client size,
    // all in one deferred move; controls already in place are not touched.
    void ArrangeLayout() const;

    // Takes the anchored visible controls out of the context's clipping, so
    // that erasing the background does not paint over them; bUndo gives the
    // whole client area back.
    void ClipChildren(CDC* dc, BOOL undo = FALSE) const;

protected:
    // The client rectangle the anchors are percentages of.
    virtual void GetTotalClientRect(LPRECT rect) const;
    virtual CWnd* GetResizableWnd() const = 0;

private:
    struct Anchor
    {
        HWND wnd;
        CSize topLeft;
        CSize bottomRight;
        CRect origin;     // the control in the parent's client coordinates when anchored
        CSize originSize; // the parent's client size then
    };
    std::vector<Anchor> m_layout;
};
