// The host program's toolbar as the client libraries see it: an ordered
// list of buttons (command id, style, image, visibility, a drop-down menu)
// and the image list their pictures come from. The toolbar keeps the data
// a presenter shows; it makes no window of its own.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "afxwin.h"

// Button styles (low word) and states (high word), as the class library's.
#define TBBS_BUTTON 0x00000000
#define TBBS_SEPARATOR 0x00000001
#define TBBS_CHECKBOX 0x00000002
#define TBBS_GROUP 0x00000004
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN 0x00000008
#define TBBS_AUTOSIZE 0x00000010
#define TBBS_NOPREFIX 0x00000020
#define TBBS_CHECKED 0x00010000
#define TBBS_PRESSED 0x00020000
#define TBBS_DISABLED 0x00040000
#define TBBS_HIDDEN 0x00080000
#define TBBS_INDETERMINATE 0x00100000
#define TBBS_WRAPPED 0x00200000

// The toolbar resource: version 1, image width and height, button count,
// then the command ids (0 for a separator), all WORDs.
#define RT_TOOLBAR MAKEINTRESOURCE(241)

class CMFCToolBarButton : public CObject
{
    DECLARE_DYNAMIC(CMFCToolBarButton)
public:
    CMFCToolBarButton();
    CMFCToolBarButton(UINT id, int image, LPCSTR text = nullptr);
    ~CMFCToolBarButton() override = default;

    virtual CMFCToolBarButton* Clone() const { return new CMFCToolBarButton(*this); }

    void SetImage(int image) { m_iImage = image; }
    int GetImage() const { return m_iImage; }
    void SetVisible(BOOL show = TRUE) { m_bVisible = show; }
    BOOL IsVisible() const { return m_bVisible; }
    BOOL IsSeparator() const { return (m_nStyle & TBBS_SEPARATOR) != 0; }

    UINT m_nID;
    UINT m_nStyle;
    CString m_strText;

protected:
    CMFCToolBarButton(const CMFCToolBarButton& other);
    int m_iImage;
    BOOL m_bVisible;
};

// A button with a drop-down menu. The menu stays its owner's: the button
// only names it.
class CMFCToolBarMenuButton : public CMFCToolBarButton
{
    DECLARE_DYNAMIC(CMFCToolBarMenuButton)
public:
    CMFCToolBarMenuButton();
    CMFCToolBarMenuButton(UINT id, HMENU menu, int image, LPCSTR text = nullptr, BOOL userButton = FALSE);

    CMFCToolBarButton* Clone() const override { return new CMFCToolBarMenuButton(*this); }
    HMENU GetMenu() const { return m_hMenu; }

protected:
    CMFCToolBarMenuButton(const CMFCToolBarMenuButton& other) = default;
    HMENU m_hMenu;
};

// The pictures of a toolbar: bitmaps of equal-sized images side by side,
// loaded from resources; each bitmap's first image has the offset it was
// loaded at.
class CMFCToolBarImages : public CObject
{
    DECLARE_DYNAMIC(CMFCToolBarImages)
public:
    CMFCToolBarImages();
    ~CMFCToolBarImages() override;

    // The bitmap of the id (from the module given, else the current
    // resource module); bAdd keeps the images loaded before. FALSE when the
    // bitmap is missing.
    BOOL Load(UINT resId, HINSTANCE instance = nullptr, BOOL add = FALSE);
    void Clear();
    int GetCount() const { return m_iCount; }
    BOOL IsValid() const { return !m_bitmaps.empty(); }
    // -1 for a bitmap not loaded.
    int GetResourceOffset(UINT resId) const;
    void SetImageSize(SIZE size, BOOL updateCount = FALSE);
    SIZE GetImageSize() const { return m_sizeImage; }

private:
    CMFCToolBarImages(const CMFCToolBarImages&) = delete;
    CMFCToolBarImages& operator=(const CMFCToolBarImages&) = delete;

    struct Loaded
    {
        UINT resId;
        HBITMAP bitmap;
        int width;
    };
    std::vector<Loaded> m_bitmaps;
    std::map<UINT, int> m_offsets;
    SIZE m_sizeImage;
    int m_iCount;
};

class CMFCToolBar : public CWnd
{
    DECLARE_DYNAMIC(CMFCToolBar)
public:
    CMFCToolBar();
    ~CMFCToolBar() override;

    // The buttons of the toolbar resource (from the current resource
    // module); FALSE when it is missing or malformed.
    BOOL LoadToolBar(UINT resId);
    // One button per id (0: a separator), images numbered in order.
    BOOL SetButtons(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    // Null for an index out of range.
    CMFCToolBarButton* GetButton(int index) const;
    // The command id, style and image of a button; 0, 0 and -1 for an index
    // out of range.
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    void SetButtonInfo(int index, UINT id, UINT style, int image = -1);
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    UINT GetItemID(int index) const;
    // The index of the first button of the command from first on, -1.
    int CommandToIndex(UINT id, int first = 0) const;
    int InsertButton(const CMFCToolBarButton& button, INT_PTR insertAt = -1);
    int InsertSeparator(INT_PTR insertAt = -1);
    BOOL RemoveButton(int index);
    void RemoveAllButtons();
    // Puts a copy of the button in place of the command's first (or every)
    // button, keeping the old position; answers how many were replaced.
    int ReplaceButton(UINT id, const CMFCToolBarButton& button, BOOL all = FALSE);

private:
    std::vector<std::unique_ptr<CMFCToolBarButton>> m_buttons;
};
