/*
 * Lets the user pick one of the host's dealer libraries and runs an editing or viewing session on
 * it. Showing the form loads the names and enables the buttons by the rights, so SetRights must
 * come before. Both buttons and the double click end in OpenLibrary, which makes a main window,
 * asks the host for the library's file and a hold on it, and destroys the window once the session
 * returns.
 */
#include "shell/DealerLibs.h"

#include "dialogs/Dialogs.h"
#include "dialogs/ErrorsOnLoading.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "grids/GridEditing.h"
#include "windows.h"

using namespace vcl;

namespace scrivel
{
namespace
{

const FormRow kDealerLibsRows[] = {
#include "shell/DealerLibs.def"
};

// The main window and the load-errors window go when the session ends,
// also when it raised.
struct EditorWindowScope
{
    EditorWindowScope() = default;
    EditorWindowScope(const EditorWindowScope&) = delete;
    EditorWindowScope& operator=(const EditorWindowScope&) = delete;
    ~EditorWindowScope()
    {
        DestroyEditorWindow();
        delete ErrorsOnLoadingWindow();
    }
};

} // namespace

#define FORM_CLASS TformDealerLibs
#define FORM_FIELDS "shell/DealerLibsFields.def"
#include "dialogs/FormPublished.h"

TformDealerLibs::TformDealerLibs(TComponent* owner) : TForm(owner)
{
    LoadForm(Definition("shell/DealerLibs.def", kDealerLibsRows), Published());
}

TformDealerLibs::~TformDealerLibs() = default;

void TformDealerLibs::FormCreate(TObject*)
{
    FitFormToControls(*this, 5, false);
    bBtnOK->SetHint(Text(TextId::DealerLibsOpenHint));
    bBtnView->SetHint(Text(TextId::DealerLibsViewHint));
    bBtnCancel->SetHint(Text(TextId::DealerLibsCloseHint));
}

void TformDealerLibs::FormShow(TObject*)
{
    TStrings& names = listDealers->Items();
    names.Clear();
    LoadDealerLibList(names);
    const bool any = names.Count() > 0;
    listDealers->SetEnabled(any);
    // kRightView alone enables only bBtnView, while kRightEdit enables both; with an empty list
    // neither is enabled.
    bBtnOK->SetEnabled(any && (rights_ & kRightEdit) != 0);
    bBtnView->SetEnabled(any && (rights_ & (kRightView | kRightEdit)) != 0);
    if (any)
    {
        listDealers->SetItemIndex(0);
    }
    else
    {
        ShowMessage(Text(TextId::DealerLibsAbsent));
    }
}

// Editing is preferred to viewing; with both buttons disabled the double click does nothing.
void TformDealerLibs::listDealersDblClick(TObject*)
{
    if (bBtnOK->Enabled())
    {
        bBtnOK->Click();
    }
    else if (bBtnView->Enabled())
    {
        bBtnView->Click();
    }
}

void TformDealerLibs::bBtnOKClick(TObject*)
{
    OpenLibrary(false);
}

void TformDealerLibs::bBtnViewClick(TObject*)
{
    OpenLibrary(true);
}

void TformDealerLibs::bBtnCancelClick(TObject*)
{
    // Posted, not sent, so the close is handled only after this click handler has returned.
    PostMessageA(Handle(), WM_CLOSE, 0, 0);
}

void TformDealerLibs::OpenLibrary(bool viewOnly)
{
    const TStrings& names = listDealers->Items();
    const int index = listDealers->ItemIndex();
    if (names.Count() == 0 || index < 0 || index >= names.Count())
    {
        return;
    }
    TformDealerEdit* window = CreateEditorWindow(Application);
    if (window == nullptr)
    {
        ShowMessage(Text(TextId::EditorWindowMissing));
        return;
    }
    // From here on each return and any exception destroys both windows, so the scope must stand
    // before the first step that can leave.
    EditorWindowScope windowScope;
    if (ErrorsOnLoadingWindow() == nullptr)
    {
        new TformErrorsOnLoading(Application);
    }
    const AnsiString name = names.Strings(index);
    AnsiString path;
    bool held = false;
    FetchDealerLibFile(name, path, held, viewOnly);
    if (path.empty() || !FileExists(path))
    {
        // A hold for a file that is not there would never be given back by
        // an editing session.
        if (held)
        {
            UnlockDealerLib(name);
        }
        ShowMessage(Text(TextId::DealerLibFileMissing));
        return;
    }
    // Failing to get the hold does not stop the opening: the user is told, and EditLibrary
    // receives held as false.
    if (!viewOnly && !held)
    {
        ShowMessage(Text(TextId::DealerLibHeldByOther) + name + Text(TextId::DealerLibHeldByOtherEnd));
    }
    if (window->cBoxLibrary != nullptr)
    {
        // The same names in the same order make index, passed below, mean the same library in both
        // lists.
        window->cBoxLibrary->Items().Assign(names);
    }
    window->EditLibrary(path, name, index, held, viewOnly);
}

} // namespace scrivel
