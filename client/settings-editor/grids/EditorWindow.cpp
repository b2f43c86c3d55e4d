/*
 * Holds the pointer to the one open main window and leads selections in the option tree through
 * it. CreateEditorWindow sets the pointer, DestroyEditorWindow clears it, and the other functions
 * ask Instance() and cope with null. A static initialiser also installs the host's class
 * directory, whose group lookup asks the window open at the time of the call.
 */
#include "grids/EditorWindow.h"

#include "host/HostServices.h"

namespace scrivel
{
namespace
{

TformDealerEdit*& TheInstance()
{
    static TformDealerEdit* instance = nullptr;
    return instance;
}

// The model's directory from the library's loading on: the host's classes,
// delimiter and users, the groups those of the main window open (none while
// no window is). A window that opens a library sets its own over it.
const THostClassDirectory kHostDirectory(
    [](const AnsiString& name)
    {
        const TformDealerEdit* window = TformDealerEdit::Instance();
        return window != nullptr && window->GroupOfInstrumentsExists(name);
    });
// The comma expression turns the call into an initialiser, so it runs with the file's statics,
// after kHostDirectory above it.
[[maybe_unused]] const bool kHostDirectorySet = (SetClassDirectory(&kHostDirectory), true);

} // namespace

TformDealerEdit::TformDealerEdit(vcl::TComponent* owner) : vcl::TForm(owner)
{
}

TformDealerEdit::~TformDealerEdit() = default;

TformDealerEdit* TformDealerEdit::Instance()
{
    return TheInstance();
}

int TformDealerEdit::PriceLimitSoftMode() const
{
    return 0;
}

void TformDealerEdit::SelectOptionNode(vcl::TTreeNode* node)
{
    if (treeOptions != nullptr && node != nullptr)
    {
        treeOptions->SetSelected(node);
    }
}

void TformDealerEdit::KeepingView(const std::function<void()>& show)
{
    const int left = HorzScrollBar().Position();
    const int top = VertScrollBar().Position();
    // show may destroy this window; the token outlives it and tells whether the members may still
    // be touched.
    const auto alive = AliveToken();
    show();
    if (!*alive)
    {
        return;
    }
    HorzScrollBar().SetPosition(left);
    VertScrollBar().SetPosition(top);
}

bool MarkRefusedNode(vcl::TTreeNode* node)
{
    TformDealerEdit* window = TformDealerEdit::Instance();
    if (window == nullptr || window->treeOptions == nullptr || node == nullptr)
        return false;
    vcl::TWinControl* active = window->ActiveControl();
    if (active == nullptr || active == window->treeOptions || !active->Focused())
        return false;
    if (window->treeOptions->Selected() != node)
        window->treeOptions->SetSelected(node);
    return true;
}

void SelectTreeNodeAt(vcl::TTreeView* tree, int nodeIndex)
{
    if (tree == nullptr || nodeIndex < 0)
        return;
    vcl::TTreeNode* node = tree->Items().Item(nodeIndex);
    if (node == nullptr)
        return;
    TformDealerEdit* window = TformDealerEdit::Instance();
    // A refused check has its node only marked; otherwise the window's virtual method brings the
    // page up.
    if (window != nullptr && window->treeOptions == tree && !MarkRefusedNode(node))
        window->SelectOptionNode(node);
    else
        tree->SetSelected(node);
}

TformDealerEdit* CreateEditorWindow(vcl::TComponent* owner)
{
    if (TheInstance() != nullptr)
    {
        return TheInstance();
    }
    vcl::TComponent* made = vcl::CreateComponentOfClass(kEditorWindowClass, owner);
    auto* window = dynamic_cast<TformDealerEdit*>(made);
    if (window == nullptr)
    {
        // Reached with null or with a component of another class; deleting null does nothing.
        delete made;
        return nullptr;
    }
    TheInstance() = window;
    return window;
}

void DestroyEditorWindow()
{
    TformDealerEdit* window = TheInstance();
    // Cleared before the delete, so code run by the destructor finds no instance.
    TheInstance() = nullptr;
    delete window;
}

} // namespace scrivel
