// The VCL surface's test kit.
#include "vcl/testing/FormKit.h"

#include "vcl/ComCtrls.h"
#include "vcl/Grids.h"
#include "win32ui/Input.h"

namespace vcl::testing
{

void FormTest::SetUp()
{
    win32ui::testing::ModelTest::SetUp();
    SetTextLanguage(1049);
    ResetFormatSettings();
}

void FormTest::TearDown()
{
    // Forms a test left to the application go before the model starts
    // over, so none outlives its windows into the next test.
    while (Application->ComponentCount() > 0)
        delete Application->Components(Application->ComponentCount() - 1);
    SetTextLanguage(1049);
    ResetFormatSettings();
    win32ui::testing::ModelTest::TearDown();
}

namespace
{

TComponent* FindOne(TComponent& root, const std::string& name)
{
    if (TComponent* c = root.FindComponent(name))
        return c;
    for (int i = 0; i < root.ComponentCount(); ++i)
        if (TComponent* c = FindOne(*root.Components(i), name))
            return c;
    return nullptr;
}

// The component of the modal window's form; a failure with the tree when
// there is none.
template <class T>
T* StepComponent(HWND modal, const std::string& name, const char* purpose)
{
    TControl* form = TControl::FromHandle(modal);
    TComponent* c = form != nullptr ? FindByName(*form, name) : nullptr;
    T* typed = dynamic_cast<T*>(c);
    if (typed == nullptr)
        ADD_FAILURE() << (c == nullptr ? "No component " : "Another class for ") << name << " to " << purpose << ":\n"
                      << win32ui::testing::WindowTree(modal);
    return typed;
}

POINT Centre(const TRect& r)
{
    return POINT{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

} // namespace

TComponent* FindByName(TComponent& root, const std::string& path)
{
    TComponent* at = &root;
    std::size_t start = 0;
    while (at != nullptr)
    {
        const std::size_t dot = path.find('.', start);
        const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        at = start == 0 ? FindOne(*at, part) : at->FindComponent(part);
        if (dot == std::string::npos)
            return at;
        start = dot + 1;
    }
    return nullptr;
}

win32ui::testing::Step TypeInto(std::string name, std::string text)
{
    return [name, text](HWND modal)
    {
        if (auto* c = StepComponent<TWinControl>(modal, name, "type into"))
            win32ui::input::Type(c->Handle(), text);
    };
}

win32ui::testing::Step Click(std::string name)
{
    return [name](HWND modal)
    {
        if (auto* c = StepComponent<TControl>(modal, name, "click"))
            win32ui::input::Click(c->Handle());
    };
}

win32ui::testing::Step PressKey(std::string name, UINT vk, bool shift, bool control)
{
    return [name, vk, shift, control](HWND modal)
    {
        if (auto* c = StepComponent<TWinControl>(modal, name, "press a key on"))
        {
            if (!c->Focused())
                c->SetFocus();
            win32ui::input::PressKey(c->Handle(), vk, shift, control);
        }
    };
}

win32ui::testing::Step SelectNode(std::string tree, int absoluteIndex)
{
    return [tree, absoluteIndex](HWND modal)
    {
        auto* t = StepComponent<TTreeView>(modal, tree, "select a node of");
        if (t == nullptr)
            return;
        TTreeNode* node = t->Items().Item(absoluteIndex);
        if (node == nullptr)
        {
            ADD_FAILURE() << "No node " << absoluteIndex << " in " << tree;
            return;
        }
        RECT r{};
        TreeView_GetItemRect(t->Handle(), node->ItemId(), &r, TRUE);
        win32ui::input::ClickAt(t->Handle(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    };
}

win32ui::testing::Step ClickCell(std::string grid, int col, int row)
{
    return [grid, col, row](HWND modal)
    {
        auto* g = StepComponent<TStringGrid>(modal, grid, "click a cell of");
        if (g == nullptr)
            return;
        const TRect r = g->CellRect(col, row);
        if (r.Width() <= 0)
        {
            ADD_FAILURE() << "The cell " << col << "," << row << " of " << grid << " is not shown";
            return;
        }
        win32ui::input::ClickAt(g->Handle(), Centre(r));
    };
}

win32ui::testing::Step TypeIntoEditor(std::string grid, std::string text)
{
    return [grid, text](HWND modal)
    {
        auto* g = StepComponent<TStringGrid>(modal, grid, "type into the editor of");
        if (g == nullptr)
            return;
        if (!g->EditorMode() || g->InplaceEditor() == nullptr)
        {
            ADD_FAILURE() << "The editor of " << grid << " is closed";
            return;
        }
        win32ui::input::Type(g->InplaceEditor()->Handle(), text);
    };
}

} // namespace vcl::testing
