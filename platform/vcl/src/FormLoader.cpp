// Forms and frames as data: the class registry, the event properties by
// name, and the loader that makes a definition's components and binds
// the published fields and handlers.
#include <map>
#include <mutex>

#include "VisualInternal.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/Spin.h"
#include "win32ui/Resources.h"

namespace vcl
{
namespace
{

// Class names map to the functions that make them. RegisterComponentClass, CreateComponentOfClass
// and FormLoader::LoadComponent touch the map only while holding the mutex; the first fill in
// Classes() needs no lock, because no other thread can have the pointer yet.
struct Registry
{
    std::mutex mutex;
    std::map<AnsiString, ComponentFactory> factories;
};

Registry& Classes()
{
    // Filled once, on the first call, and other threads calling meanwhile wait for it. The
    // registry is allocated and never deleted, so code that runs during static construction or at
    // exit still finds it alive.
    static Registry* registry = []
    {
        auto* r = new Registry;
        auto add = [r](const char* name, ComponentFactory f) { r->factories[name] = std::move(f); };
// The class's own spelling becomes the key, so a row's className has to be written just as it is
// in this list.
#define VCL_LIBRARY_CLASS(cls)                                                                                         \
    add(#cls, [](TComponent* owner) -> TComponent* { return new cls(owner); });
        VCL_LIBRARY_CLASS(TPanel)
        VCL_LIBRARY_CLASS(TGroupBox)
        VCL_LIBRARY_CLASS(TRadioGroup)
        VCL_LIBRARY_CLASS(TLabel)
        VCL_LIBRARY_CLASS(TEdit)
        VCL_LIBRARY_CLASS(TMemo)
        VCL_LIBRARY_CLASS(TComboBox)
        VCL_LIBRARY_CLASS(TCheckBox)
        VCL_LIBRARY_CLASS(TRadioButton)
        VCL_LIBRARY_CLASS(TButton)
        VCL_LIBRARY_CLASS(TBitBtn)
        VCL_LIBRARY_CLASS(TListBox)
        VCL_LIBRARY_CLASS(TTreeView)
        VCL_LIBRARY_CLASS(TPageControl)
        VCL_LIBRARY_CLASS(TTabSheet)
        VCL_LIBRARY_CLASS(TListView)
        VCL_LIBRARY_CLASS(TDateTimePicker)
        VCL_LIBRARY_CLASS(TUpDown)
        VCL_LIBRARY_CLASS(TSpinEdit)
        VCL_LIBRARY_CLASS(TStringGrid)
        VCL_LIBRARY_CLASS(TScrollBox)
        VCL_LIBRARY_CLASS(TImageList)
#undef VCL_LIBRARY_CLASS
        return r;
    }();
    return *registry;
}

// The pointer form of any_cast gives null unless the any holds exactly D. A handler of another
// signature therefore leaves the field untouched and returns false; nothing is converted and
// nothing is thrown.
template <class D>
bool Put(D& field, const std::any& handler)
{
    if (const D* d = std::any_cast<D>(&handler))
    {
        field = *d;
        return true;
    }
    return false;
}

// "A=1;B=2" as pairs; a value may hold "=".
std::vector<std::pair<AnsiString, AnsiString>> Pairs(const AnsiString& text)
{
    // A vector keeps the written order and any repeated names, so callers apply the pairs one
    // after another as they stand in the text. For example "A=x=y; ;B" gives ("A", "x=y") and
    // ("B", ""): the blank piece is dropped and a name alone gets an empty value.
    std::vector<std::pair<AnsiString, AnsiString>> pairs;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find(';', start);
        if (end == AnsiString::npos)
            end = text.size();
        AnsiString one = Trim(text.substr(start, end - start));
        if (!one.empty())
        {
            // Only the first "=" splits, which leaves later ones in the value. A ";" can't be part
            // of a value, because the text was already cut there.
            const std::size_t eq = one.find('=');
            if (eq == AnsiString::npos)
                pairs.emplace_back(one, AnsiString());
            else
                pairs.emplace_back(Trim(one.substr(0, eq)), Trim(one.substr(eq + 1)));
        }
        // After the last piece this is size() + 1, which ends the loop.
        start = end + 1;
    }
    return pairs;
}

} // namespace

// A name already present gets the new factory, the library's own classes included, so the last
// registration wins.
void RegisterComponentClass(const AnsiString& className, ComponentFactory factory)
{
    Registry& r = Classes();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.factories[className] = std::move(factory);
}

// Returns null for a name nobody registered. Otherwise the new component is handed the given
// owner.
TComponent* CreateComponentOfClass(const AnsiString& className, TComponent* owner)
{
    ComponentFactory factory;
    {
        Registry& r = Classes();
        std::lock_guard<std::mutex> lock(r.mutex);
        const auto it = r.factories.find(className);
        if (it == r.factories.end())
            return nullptr;
        // A copy, because another thread may replace the map entry as soon as the lock is
        // released.
        factory = it->second;
    }
    // Made outside the lock: a constructor may register classes of its own.
    return factory(owner);
}

// The blocks run from particular classes to the shared bases. A name unknown to one block falls
// through to the next: OnEnter on a form passes the form block and is found under TWinControl. A
// name that matches ends the search, even if the handler's type doesn't fit. False thus means
// either no such event or a wrong handler type, and a null component also gives false because each
// cast fails.
bool SetEventProperty(TComponent* component, const AnsiString& event, const std::any& h)
{
    if (auto* x = dynamic_cast<TStringGrid*>(component))
    {
        if (event == "OnSelectCell")
            return Put(x->OnSelectCell, h);
        if (event == "OnSetEditText")
            return Put(x->OnSetEditText, h);
        if (event == "OnGetEditText")
            return Put(x->OnGetEditText, h);
        if (event == "OnDrawCell")
            return Put(x->OnDrawCell, h);
        if (event == "OnTopLeftChanged")
            return Put(x->OnTopLeftChanged, h);
    }
    if (auto* x = dynamic_cast<TCustomForm*>(component))
    {
        if (event == "OnCreate")
            return Put(x->OnCreate, h);
        if (event == "OnShow")
            return Put(x->OnShow, h);
        if (event == "OnHide")
            return Put(x->OnHide, h);
        if (event == "OnActivate")
            return Put(x->OnActivate, h);
        if (event == "OnDeactivate")
            return Put(x->OnDeactivate, h);
        if (event == "OnClose")
            return Put(x->OnClose, h);
        if (event == "OnCloseQuery")
            return Put(x->OnCloseQuery, h);
    }
    // OnChange is tested separately for edits, combo boxes, tree views, page controls and date
    // pickers, since each block assigns its own class's member and Put checks the handler against
    // that member's type.
    if (auto* x = dynamic_cast<TCustomEdit*>(component); x != nullptr && event == "OnChange")
        return Put(x->OnChange, h);
    if (auto* x = dynamic_cast<TComboBox*>(component))
    {
        if (event == "OnChange")
            return Put(x->OnChange, h);
        if (event == "OnDropDown")
            return Put(x->OnDropDown, h);
        if (event == "OnCloseUp")
            return Put(x->OnCloseUp, h);
        if (event == "OnSelect")
            return Put(x->OnSelect, h);
    }
    if (auto* x = dynamic_cast<TTreeView*>(component))
    {
        if (event == "OnChange")
            return Put(x->OnChange, h);
        if (event == "OnChanging")
            return Put(x->OnChanging, h);
    }
    if (auto* x = dynamic_cast<TPageControl*>(component))
    {
        if (event == "OnChange")
            return Put(x->OnChange, h);
        if (event == "OnChanging")
            return Put(x->OnChanging, h);
    }
    if (auto* x = dynamic_cast<TDateTimePicker*>(component); x != nullptr && event == "OnChange")
        return Put(x->OnChange, h);
    if (auto* x = dynamic_cast<TListView*>(component); x != nullptr && event == "OnSelectItem")
        return Put(x->OnSelectItem, h);
    // The events shared by windowed controls, and after them those of TControl, come last, so that
    // a class's own block gets the first say.
    if (auto* x = dynamic_cast<TWinControl*>(component))
    {
        if (event == "OnEnter")
            return Put(x->OnEnter, h);
        if (event == "OnExit")
            return Put(x->OnExit, h);
        if (event == "OnKeyDown")
            return Put(x->OnKeyDown, h);
        if (event == "OnKeyUp")
            return Put(x->OnKeyUp, h);
        if (event == "OnKeyPress")
            return Put(x->OnKeyPress, h);
        if (event == "OnMouseWheelUp")
            return Put(x->OnMouseWheelUp, h);
        if (event == "OnMouseWheelDown")
            return Put(x->OnMouseWheelDown, h);
    }
    if (auto* x = dynamic_cast<TControl*>(component))
    {
        if (event == "OnClick")
            return Put(x->OnClick, h);
        if (event == "OnDblClick")
            return Put(x->OnDblClick, h);
        if (event == "OnResize")
            return Put(x->OnResize, h);
        if (event == "OnMouseDown")
            return Put(x->OnMouseDown, h);
        if (event == "OnMouseUp")
            return Put(x->OnMouseUp, h);
        if (event == "OnMouseMove")
            return Put(x->OnMouseMove, h);
    }
    return false;
}

// Plays a definition's rows in order against a root form or frame. Component rows create and bind,
// while item, node and image rows add to components found by name, so a row can refer only to the
// root or to something an earlier row made. Loaded is called once all rows are done. An object
// serves a single Load, because its name map and list are never cleared.
class FormLoader
{
public:
    FormLoader(TWinControl& root, const FormDefinition& definition, const PublishedTable& table)
        : root_(root), definition_(definition), table_(table)
    {
        // Lets a row name the root as its parent with "Self". It also reserves the name: a
        // component row called "Self" is refused as a duplicate.
        byName_["Self"] = &root;
    }

    void Load()
    {
        // Image rows take their pictures from the module found through the rows' address.
        const HINSTANCE module = win32ui::ModuleOf(definition_.rows);
        for (std::size_t i = 0; i < definition_.count; ++i)
        {
            // Kept in a member so that Fail can report the line and name of the row in work,
            // however deep the call.
            row_ = &definition_.rows[i];
            try
            {
                switch (row_->kind)
                {
                case FormRow::Kind::Form:
                    LoadRoot();
                    break;
                case FormRow::Kind::Component:
                    LoadComponent();
                    break;
                case FormRow::Kind::Item:
                    LoadItem();
                    break;
                case FormRow::Kind::Node:
                    LoadNode();
                    break;
                case FormRow::Kind::Image:
                    // An image row names the list in name and gives the picture's resource number
                    // in left.
                    if (auto* images = dynamic_cast<TImageList*>(Named(row_->name)))
                    {
                        if (images->AddResource(module, row_->left) < 0)
                            Fail("no picture " + std::to_string(row_->left) + " in the module");
                    }
                    else
                        Fail("no image list " + AnsiString(row_->name));
                    break;
                }
            }
            catch (const EFormDefinition&)
            {
                // Fail has already put the file, line and name in the message, so it goes on
                // unchanged instead of gaining a second prefix.
                throw;
            }
            catch (const Exception& e)
            {
                // An Exception from a constructor or a property setter gets the row's place added
                // and leaves as EFormDefinition. Exceptions of other types pass through as they
                // are.
                Fail(e.Message());
            }
        }
        row_ = nullptr;
        // The components come first, in row order, and the root last: TCustomForm::Loaded fires
        // OnCreate, whose handler can then use every component and bound field. These calls stand
        // outside the try, so an exception from OnCreate reaches the caller without a row's place.
        for (TComponent* c : made_)
            c->Loaded();
        static_cast<TComponent&>(root_).Loaded();
    }

private:
    // The message reads like "main.frm(12): Edit1: unknown class TFoo". Since this never returns,
    // callers can go on using a pointer right after its null check.
    [[noreturn]] void Fail(const AnsiString& what) const
    {
        AnsiString where = AnsiString(definition_.file) + "(" + std::to_string(row_ != nullptr ? row_->line : 0) + ")";
        AnsiString name = row_ != nullptr && row_->name != nullptr ? row_->name : "";
        throw EFormDefinition(where + ": " + name + ": " + what);
    }

    // Null for an unknown name. A dynamic_cast of null is null too, so callers cover an unknown
    // name and a wrong class with one test.
    TComponent* Named(const AnsiString& name) const
    {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second;
    }

    AnsiString RowText() const { return internal::FromUtf8(TextIn(row_->russian, row_->english)); }

    // A width or height of zero or less leaves the root's own size alone. The size is that of the
    // client area, and a BorderStyle property applied later keeps it, because
    // TCustomForm::ApplyFrame sets the client size again after changing the frame.
    void LoadRoot()
    {
        if (row_->width > 0)
            root_.SetClientWidth(row_->width);
        if (row_->height > 0)
            root_.SetClientHeight(row_->height);
        // Both texts have to be non-null pointers; two empty strings mean the row sets no text.
        if (*row_->russian != '\0' || *row_->english != '\0')
            root_.SetText(RowText());
        Properties(root_);
        Events(root_);
    }

    void LoadComponent()
    {
        // The factory is copied out and the lock released before it is called, because the mutex
        // isn't recursive and a constructor that registers a class would otherwise block on it.
        ComponentFactory factory;
        {
            Registry& r = Classes();
            std::lock_guard<std::mutex> lock(r.mutex);
            auto it = r.factories.find(row_->className);
            if (it == r.factories.end())
                Fail("unknown class " + AnsiString(row_->className));
            factory = it->second;
        }
        // Names are unique within one definition. A second entry would hide the first from later
        // parent, item and node rows.
        if (byName_.count(row_->name) != 0)
            Fail("a second component of the name " + AnsiString(row_->name));
        // The field first: a row the class does not publish fails before
        // anything is made.
        const PublishedField* field = nullptr;
        for (const PublishedField& f : table_.fields)
            if (AnsiString(f.name) == row_->name)
                field = &f;
        if (field == nullptr)
            Fail("no published field " + AnsiString(row_->name));
        // The root is the owner. The loader's own pointers free nothing, so a component made
        // before a later failure stays with the root.
        TComponent* component = factory(&root_);
        component->SetName(row_->name);
        byName_[row_->name] = component;
        made_.push_back(component);
        // bind stores the component in the root's field and reports false if the field's class
        // doesn't match.
        if (!field->bind(&root_, component))
            Fail("the field " + AnsiString(row_->name) + " is of another class than " + row_->className);
        // A component that isn't a TControl skips parent, place and text, but still gets its
        // properties and events.
        if (auto* control = dynamic_cast<TControl*>(component))
        {
            // The parent must be the root or a windowed control from an earlier row; a known name
            // of another kind fails in the same way as an unknown one.
            auto* parent = dynamic_cast<TWinControl*>(Named(row_->parent));
            if (parent == nullptr)
                Fail("unknown parent " + AnsiString(row_->parent));
            control->SetParent(parent);
            control->SetBounds(row_->left, row_->top, row_->width, row_->height);
            if (*row_->russian != '\0' || *row_->english != '\0')
                control->SetText(RowText());
        }
        // Handlers are bound last, so an event set off by a setter here finds none of this row's
        // handlers.
        Properties(*component);
        Events(*component);
    }

    // Each row adds one line of text to the component it names. An unknown name gives a null
    // target, which fails every cast and ends in the same failure as a component without a list.
    void LoadItem()
    {
        TComponent* target = Named(row_->name);
        const AnsiString text = RowText();
        if (auto* c = dynamic_cast<TComboBox*>(target))
            c->Items().Add(text);
        else if (auto* l = dynamic_cast<TListBox*>(target))
            l->Items().Add(text);
        else if (auto* g = dynamic_cast<TRadioGroup*>(target))
            g->Items().Add(text);
        else if (auto* m = dynamic_cast<TMemo*>(target))
            m->Lines().Add(text);
        else
            Fail("no list to take the item");
    }

    void LoadNode()
    {
        auto* tree = dynamic_cast<TTreeView*>(Named(row_->name));
        if (tree == nullptr)
            Fail("no tree view " + AnsiString(row_->name));
        TTreeNode* parent = nullptr;
        // left is the number of the parent node in the tree's Items, and a negative one adds a
        // top-level node. With left 0 the new node goes under node 0, which an earlier row must
        // have added.
        if (row_->left >= 0)
        {
            parent = tree->Items().Item(row_->left);
            if (parent == nullptr)
                Fail("no node " + std::to_string(row_->left) + " to hold the node");
        }
        TTreeNode* node = tree->Items().AddChild(parent, RowText());
        // A node has no place of its own, so top carries its image index.
        node->SetImageIndex(row_->top);
    }

    // Applied in written order, so a repeated name takes its last value. "BorderStyle=bsDialog"
    // reaches SetPropertyText as the name and the value, both trimmed; a name that the component
    // refuses ends the load.
    void Properties(TComponent& component)
    {
        for (const auto& [name, value] : Pairs(internal::FromUtf8(row_->properties)))
        {
            if (!component.SetPropertyText(name, value))
                Fail("unknown property " + name);
        }
    }

    // For "OnClick=SaveClick" the handler SaveClick is looked up in the published table, made for
    // the root object, and passed to SetEventProperty as a std::any. It must hold exactly the
    // event's type.
    void Events(TComponent& component)
    {
        for (const auto& [event, handlerName] : Pairs(row_->events))
        {
            const PublishedHandler* handler = nullptr;
            for (const PublishedHandler& h : table_.handlers)
                if (handlerName == h.name)
                    handler = &h;
            if (handler == nullptr)
                Fail("no published handler " + handlerName + " for " + event);
            if (!SetEventProperty(&component, event, handler->make(&root_)))
                Fail("the handler " + handlerName + " does not fit the event " + event);
        }
    }

    // The three references are borrowed, so the root, the definition and the table must outlive
    // the loader.
    TWinControl& root_;
    const FormDefinition& definition_;
    const PublishedTable& table_;
    // Null outside the row loop; the methods that load a row rely on it being set.
    const FormRow* row_ = nullptr;
    std::map<AnsiString, TComponent*> byName_;
    // Only the components made here, in row order and without the root, which gets its Loaded call
    // separately.
    std::vector<TComponent*> made_;
};

// Used by both TCustomForm::LoadForm and TFrame::LoadFrame. A bad row throws and the load stops
// there, with the effects of earlier rows left in place.
void LoadDefinition(TWinControl& root, const FormDefinition& definition, const PublishedTable& table)
{
    FormLoader loader(root, definition, table);
    loader.Load();
}

} // namespace vcl
