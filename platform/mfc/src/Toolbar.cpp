// The toolbar data model and its images.
#include "Internal.h"

#include <algorithm>
#include <cstring>

#include "afxtoolbar.h"

IMPLEMENT_DYNAMIC(CMFCToolBarButton, CObject)
IMPLEMENT_DYNAMIC(CMFCToolBarMenuButton, CMFCToolBarButton)
IMPLEMENT_DYNAMIC(CMFCToolBarImages, CObject)
IMPLEMENT_DYNAMIC(CMFCToolBar, CWnd)

// ------------------------------------------------------------- buttons
CMFCToolBarButton::CMFCToolBarButton() : m_nID(0), m_nStyle(TBBS_BUTTON), m_iImage(-1), m_bVisible(TRUE)
{
}

CMFCToolBarButton::CMFCToolBarButton(UINT id, int image, LPCSTR text)
    : m_nID(id), m_nStyle(TBBS_BUTTON), m_strText(text), m_iImage(image), m_bVisible(TRUE)
{
}

CMFCToolBarButton::CMFCToolBarButton(const CMFCToolBarButton& other)
    : CObject(), m_nID(other.m_nID), m_nStyle(other.m_nStyle), m_strText(other.m_strText), m_iImage(other.m_iImage),
      m_bVisible(other.m_bVisible)
{
}

CMFCToolBarMenuButton::CMFCToolBarMenuButton() : m_hMenu(nullptr)
{
}

CMFCToolBarMenuButton::CMFCToolBarMenuButton(UINT id, HMENU menu, int image, LPCSTR text, BOOL)
    : CMFCToolBarButton(id, image, text), m_hMenu(menu)
{
}

// -------------------------------------------------------------- images
CMFCToolBarImages::CMFCToolBarImages() : m_sizeImage{16, 15}, m_iCount(0)
{
}

CMFCToolBarImages::~CMFCToolBarImages()
{
    Clear();
}

void CMFCToolBarImages::Clear()
{
    for (const Loaded& loaded : m_bitmaps)
    {
        ::DeleteObject(loaded.bitmap);
    }
    m_bitmaps.clear();
    m_offsets.clear();
    m_iCount = 0;
}

BOOL CMFCToolBarImages::Load(UINT resId, HINSTANCE instance, BOOL add)
{
    if (instance == nullptr)
    {
        instance = AfxFindResourceHandle(MAKEINTRESOURCE(resId), RT_BITMAP);
    }
    HBITMAP bitmap = ::LoadBitmapA(instance, MAKEINTRESOURCE(resId));
    if (bitmap == nullptr)
    {
        return FALSE;
    }
    BITMAP info = {};
    if (::GetObjectA(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0)
    {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    if (!add)
    {
        Clear();
    }
    m_offsets[resId] = m_iCount;
    m_bitmaps.push_back({resId, bitmap, info.bmWidth});
    m_iCount += m_sizeImage.cx > 0 ? info.bmWidth / m_sizeImage.cx : 0;
    return TRUE;
}

int CMFCToolBarImages::GetResourceOffset(UINT resId) const
{
    auto it = m_offsets.find(resId);
    return it == m_offsets.end() ? -1 : it->second;
}

void CMFCToolBarImages::SetImageSize(SIZE size, BOOL updateCount)
{
    if (size.cx <= 0 || size.cy <= 0)
    {
        return;
    }
    m_sizeImage = size;
    if (updateCount)
    {
        // The offsets follow the new image width.
        m_iCount = 0;
        for (const Loaded& loaded : m_bitmaps)
        {
            m_offsets[loaded.resId] = m_iCount;
            m_iCount += loaded.width / size.cx;
        }
    }
}

// ------------------------------------------------------------- toolbar
CMFCToolBar::CMFCToolBar() = default;

CMFCToolBar::~CMFCToolBar() = default;

BOOL CMFCToolBar::LoadToolBar(UINT resId)
{
    LPCSTR name = MAKEINTRESOURCE(resId);
    HINSTANCE instance = AfxFindResourceHandle(name, RT_TOOLBAR);
    HRSRC resource = ::FindResourceA(instance, name, RT_TOOLBAR);
    if (resource == nullptr)
    {
        return FALSE;
    }
    const DWORD size = ::SizeofResource(instance, resource);
    const BYTE* data = static_cast<const BYTE*>(::LockResource(::LoadResource(instance, resource)));
    if (data == nullptr || size < 8)
    {
        return FALSE;
    }
    WORD header[4];
    std::memcpy(header, data, sizeof header);
    if (header[0] != 1 || size < 8u + 2u * header[3])
    {
        return FALSE;
    }
    std::vector<UINT> ids(header[3]);
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        WORD id = 0;
        std::memcpy(&id, data + 8 + 2 * i, sizeof id);
        ids[i] = id;
    }
    return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

BOOL CMFCToolBar::SetButtons(const UINT* ids, int count)
{
    if (count < 0 || (ids == nullptr && count > 0))
    {
        return FALSE;
    }
    RemoveAllButtons();
    int image = 0;
    for (int i = 0; i < count; ++i)
    {
        if (ids[i] == 0)
        {
            InsertSeparator();
        }
        else
        {
            InsertButton(CMFCToolBarButton(ids[i], image++));
        }
    }
    return TRUE;
}

CMFCToolBarButton* CMFCToolBar::GetButton(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<std::size_t>(index)].get() : nullptr;
}

void CMFCToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    const CMFCToolBarButton* button = GetButton(index);
    id = button != nullptr ? button->m_nID : 0;
    style = button != nullptr ? button->m_nStyle : 0;
    image = button != nullptr ? button->GetImage() : -1;
}

void CMFCToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    CMFCToolBarButton* button = GetButton(index);
    if (button == nullptr)
    {
        return;
    }
    button->m_nID = id;
    button->m_nStyle = style;
    if (image >= 0)
    {
        button->SetImage(image);
    }
}

UINT CMFCToolBar::GetButtonStyle(int index) const
{
    const CMFCToolBarButton* button = GetButton(index);
    return button != nullptr ? button->m_nStyle : 0;
}

void CMFCToolBar::SetButtonStyle(int index, UINT style)
{
    if (CMFCToolBarButton* button = GetButton(index))
    {
        button->m_nStyle = style;
    }
}

UINT CMFCToolBar::GetItemID(int index) const
{
    const CMFCToolBarButton* button = GetButton(index);
    return button != nullptr ? button->m_nID : 0;
}

int CMFCToolBar::CommandToIndex(UINT id, int first) const
{
    for (int i = std::max(first, 0); i < GetCount(); ++i)
    {
        const CMFCToolBarButton* button = m_buttons[static_cast<std::size_t>(i)].get();
        if (!button->IsSeparator() && button->m_nID == id)
        {
            return i;
        }
    }
    return -1;
}

int CMFCToolBar::InsertButton(const CMFCToolBarButton& button, INT_PTR insertAt)
{
    const INT_PTR count = static_cast<INT_PTR>(m_buttons.size());
    if (insertAt < 0 || insertAt > count)
    {
        insertAt = count;
    }
    m_buttons.insert(m_buttons.begin() + insertAt, std::unique_ptr<CMFCToolBarButton>(button.Clone()));
    return static_cast<int>(insertAt);
}

int CMFCToolBar::InsertSeparator(INT_PTR insertAt)
{
    CMFCToolBarButton separator;
    separator.m_nStyle = TBBS_SEPARATOR;
    return InsertButton(separator, insertAt);
}

BOOL CMFCToolBar::RemoveButton(int index)
{
    if (index < 0 || index >= GetCount())
    {
        return FALSE;
    }
    m_buttons.erase(m_buttons.begin() + index);
    return TRUE;
}

void CMFCToolBar::RemoveAllButtons()
{
    m_buttons.clear();
}

int CMFCToolBar::ReplaceButton(UINT id, const CMFCToolBarButton& button, BOOL all)
{
    int replaced = 0;
    for (auto& slot : m_buttons)
    {
        if (!slot->IsSeparator() && slot->m_nID == id)
        {
            slot.reset(button.Clone());
            ++replaced;
            if (!all)
            {
                break;
            }
        }
    }
    return replaced;
}
