/*
 * Moves the options tree of the editor window to a node on behalf of a page, and does nothing
 * while the window, its tree or the node is missing.
 */
#include "pages/SettingsPage.h"

#include "grids/EditorWindow.h"

namespace scrivel
{

void TSettingsPage::SelectNodeKeepingEdits(int node)
{
    TformDealerEdit* window = TformDealerEdit::Instance();
    if (window == nullptr || window->treeOptions == nullptr)
        return;
    vcl::TTreeNode* item = window->treeOptions->Items().Item(node);
    if (item == nullptr || MarkRefusedNode(item))
        return;
    // Declared before the selection so that skipRefill_ covers the whole of it.
    const TFlagScope keeping(skipRefill_);
    window->SelectOptionNode(item);
}

void TSettingsPage::MarkNodeSelected(int node)
{
    TformDealerEdit* window = TformDealerEdit::Instance();
    if (window == nullptr || window->treeOptions == nullptr)
        return;
    vcl::TTreeView& tree = *window->treeOptions;
    // A node already selected is not selected again.
    if (vcl::TTreeNode* item = tree.Items().Item(node); item != nullptr && tree.Selected() != item)
        tree.SetSelected(item);
}

} // namespace scrivel
