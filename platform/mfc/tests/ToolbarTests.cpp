// The toolbar model: buttons from the toolbar resource, their command ids
// and images, a drop-down menu button, and image offsets per bitmap.
#include <afxcontrolbars.h>

#include <gtest/gtest.h>

#include "win32ui/testing/TestKit.h"

namespace
{

constexpr UINT kToolbar = 224;

class ToolbarTest : public win32ui::testing::ModelTest
{
};

struct ButtonInfo
{
    UINT id;
    UINT style;
    int image;
};

TEST_F(ToolbarTest, ButtonsComeFromTheToolbarResource)
{
    CMFCToolBar toolbar;
    ASSERT_TRUE(toolbar.LoadToolBar(kToolbar));
    ASSERT_EQ(4, toolbar.GetCount());
    const ButtonInfo expected[] = {
        {40001, TBBS_BUTTON, 0}, {0, TBBS_SEPARATOR, -1}, {40073, TBBS_BUTTON, 1}, {40002, TBBS_BUTTON, 2}};
    for (int i = 0; i < 4; ++i)
    {
        UINT id = 1, style = 1;
        int image = 7;
        toolbar.GetButtonInfo(i, id, style, image);
        EXPECT_EQ(expected[i].id, id) << i;
        EXPECT_EQ(expected[i].style, style) << i;
        EXPECT_EQ(expected[i].image, image) << i;
    }
    UINT id = 1, style = 1;
    int image = 7;
    toolbar.GetButtonInfo(4, id, style, image);
    EXPECT_EQ(0u, id);
    EXPECT_EQ(-1, image);
    EXPECT_EQ(2, toolbar.CommandToIndex(40073));
    EXPECT_EQ(-1, toolbar.CommandToIndex(40073, 3));
    EXPECT_FALSE(toolbar.LoadToolBar(999));
}

TEST_F(ToolbarTest, ButtonsAreSetUpAsAPlugInDoes)
{
    CMFCToolBar toolbar;
    const UINT ids[] = {3001, 0, 3002};
    ASSERT_TRUE(toolbar.SetButtons(ids, 3));
    CMFCToolBarImages images;
    ASSERT_TRUE(images.Load(kToolbar));
    EXPECT_EQ(3, images.GetCount());
    EXPECT_EQ(0, images.GetResourceOffset(kToolbar));
    EXPECT_EQ(-1, images.GetResourceOffset(4711));
    // A second bitmap added after the first starts where it ended.
    ASSERT_TRUE(images.Load(kToolbar, nullptr, TRUE));
    EXPECT_EQ(3, images.GetResourceOffset(kToolbar));
    EXPECT_EQ(6, images.GetCount());
    EXPECT_FALSE(images.Load(4711, nullptr, TRUE));

    int next = images.GetResourceOffset(kToolbar);
    for (int i = 0; i < toolbar.GetCount(); ++i)
    {
        CMFCToolBarButton* button = toolbar.GetButton(i);
        if (button->IsSeparator())
        {
            continue;
        }
        button->SetImage(next++);
        toolbar.SetButtonStyle(i, toolbar.GetButtonStyle(i) & ~TBBS_DISABLED);
        button->SetVisible(TRUE);
    }
    EXPECT_EQ(4, toolbar.GetButton(2)->GetImage());

    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 5001, "Keys");
    EXPECT_EQ(1, toolbar.ReplaceButton(3002, CMFCToolBarMenuButton(3002, menu, 4)));
    CMFCToolBarMenuButton* dropDown = DYNAMIC_DOWNCAST(CMFCToolBarMenuButton, toolbar.GetButton(2));
    ASSERT_NE(nullptr, dropDown);
    EXPECT_EQ(menu, dropDown->GetMenu());
    EXPECT_EQ(3002u, toolbar.GetItemID(2));
    EXPECT_EQ(0, toolbar.ReplaceButton(9999, CMFCToolBarButton(1, 0)));
    // The menu stays the caller's.
    toolbar.RemoveAllButtons();
    EXPECT_TRUE(::IsMenu(menu));
    ::DestroyMenu(menu);
}

} // namespace
