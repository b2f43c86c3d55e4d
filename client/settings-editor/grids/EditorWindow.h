// The editor's main window as the chooser, the frames and the dialogs reach
// it: one instance while a library is open, its editing session, its
// library box, its option tree and the checks it answers for the frames.
// The window itself (its pages, its data model) is the subclass the editor
// registers as the component class "TformDealerEdit"; the chooser makes
// that class afresh for each library it opens and destroys it after.
//
// The class is found by name in the VCL surface's one registry of the
// process, so a program that loads the editor's library may register a
// window of its own after the library's (the last registration wins): the
// tests do, to see what the chooser hands over.
//
// Threads: the host's window thread only, inside an opening of the editor.
#pragma once

#include <functional>
#include <optional>

#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

using vcl::AnsiString;

class TformDealerEdit : public vcl::TForm
{
public:
    explicit TformDealerEdit(vcl::TComponent* owner);
    ~TformDealerEdit() override;

    // The main window the chooser made, null while none is open.
    static TformDealerEdit* Instance();

    // One editing session of the library whose settings file the host
    // wrote at path: loads it into a new data model (which reloads the
    // host's classes and makes this window the owner of the host's
    // pickers), shows the window modally and, when it closes: not accepted,
    // clears the model and, when the library was held, gives the hold back;
    // accepted and held, writes the settings file and hands it to the host;
    // accepted but not held, drops the result with a message. An accepted
    // session deletes the local file; one not accepted leaves it. index is
    // the name's position in the chooser's list (and in cBoxLibrary).
    // Answers whether the editing was accepted.
    virtual bool EditLibrary(const AnsiString& path, const AnsiString& name, int index, bool held, bool viewOnly) = 0;

    // Whether the open library has a group of instruments of exactly that
    // name; false when no library is open or it has no groups.
    virtual bool GroupOfInstrumentsExists(const AnsiString& name) const = 0;
    // The check before a group of instruments is renamed (newName) or
    // deleted (none): asks whether the settings that use it follow, and
    // makes them follow. True when the change may go on.
    virtual bool GroupsOfInstrumentsChangeCheck(const AnsiString& group, const std::optional<AnsiString>& newName,
                                                AnsiString& message) = 0;
    // The check before a complex-instrument type code is renamed or
    // deleted: false, with the message, when the access settings use it.
    virtual bool ComplexInstrumentTypeChangeCheck(const AnsiString& code, const std::optional<AnsiString>& newCode,
                                                  AnsiString& message) = 0;

    // Selects a node of the option tree: its page comes to the front and
    // the frames on it are bound again. The frames call it after a failed
    // check, with their skip-refill flag set.
    virtual void SelectOptionNode(vcl::TTreeNode* node);
    // Runs show, which may give the option tree the focus from code, with
    // the window's scroll positions put back after: a window scrolled away
    // from the tree keeps its view where the person left it, and the
    // control then focused comes into it only as far as it needs.
    void KeepingView(const std::function<void()>& show);
    // Which variant the order-price pages edit: 0 the settings, 1 their
    // "Soft_" twins. A window that keeps no variant answers 0.
    virtual int PriceLimitSoftMode() const;

    // The library names; the chooser fills it before each session.
    vcl::TComboBox* cBoxLibrary = nullptr;
    // The option tree whose nodes lead to the pages.
    vcl::TTreeView* treeOptions = nullptr;
};

// The component class name the main window is registered under.
inline constexpr char kEditorWindowClass[] = "TformDealerEdit";

template <class Window>
void RegisterEditorWindowClass()
{
    vcl::RegisterComponentClass<Window>(kEditorWindowClass);
}

// Makes the main window of the registered class, owned by owner, and makes
// it the instance (the instance when there is one already); null when no
// main window class is registered (or the class is no main window). DestroyEditorWindow frees it and clears the
// instance.
TformDealerEdit* CreateEditorWindow(vcl::TComponent* owner);
void DestroyEditorWindow();

// The node at nodeIndex of the tree selected: through the main window when
// the tree is its option tree (so its page comes to the front), else on the
// tree alone; nothing without a tree, or for an index with no node.
void SelectTreeNodeAt(vcl::TTreeView* tree, int nodeIndex);

// A refused check selecting its page's node again: when the focus is on a
// control of the window other than the option tree (the check has put it
// back on its control, or it is on its way to another control of the page),
// the page shows, and the node is only marked in the tree: true. Selecting
// it through the window would give the tree the focus and run the same
// check again, without end. False, with nothing done, when the node is to
// be selected as ever (the focus is on the tree, or nowhere in the window).
bool MarkRefusedNode(vcl::TTreeNode* node);

} // namespace scrivel
