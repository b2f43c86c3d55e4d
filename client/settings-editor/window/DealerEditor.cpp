#include "window/DealerEditor.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "dialogs/Dialogs.h"
#include "dialogs/ErrorsOnLoading.h"
#include "frames/GridFrame.h"
#include "grids/GridEditing.h"
#include "grids/OptionControls.h"
#include "reader/ReadOptDealer.h"
#include "resources/RowTexts.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "text/MemIniFile.h"
#include "vcl/Dialogs.h"
#include "windows.h"
#include "writer/LinesAsRead.h"
#include "writer/WriteOptDealer.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// The form's rows, then its sheets, the labels on them and the tree's
// nodes: a row's parent comes before it.
// clang-format off
const FormRow kDealerEditorRows[] = {
#include "window/DealerEditor.def"
#define OPTION_SHEET(name) VCL_ROW(TTabSheet, name, pageOptions, 0, 0, 0, 0, "", "", "TabVisible=0", "")
#include "window/OptionSheets.def"
#include "window/DealerEditorSheets.def"
#define OPTION_NODE(parent, russian, english, sheet, shownWhen, set, value, hintRussian, hintEnglish, greyed)          \
    VCL_NODE(treeOptions, parent, kNodePictureOn, russian, english)
#include "window/OptionNodes.def"
};
// clang-format on

// The library registers its window as the main window when it is loaded;
// a program that loads it may register its own after.
const bool kRegistered = (RegisterEditorWindowClass<TformDealerEditor>(), true);

const TOptionNode kOptionNodes[] = {
#define OPTION_NODE(parent, russian, english, sheet, shownWhen, set, value, hintRussian, hintEnglish, greyed)          \
    TOptionNode{parent,                                                                                                \
                russian,                                                                                               \
                english,                                                                                               \
                #sheet,                                                                                                \
                TNodeShownWhen::shownWhen,                                                                             \
                TNodeSetting::set,                                                                                     \
                value,                                                                                                 \
                hintRussian,                                                                                           \
                hintEnglish,                                                                                           \
                TNodeShownWhen::greyed},
#include "window/OptionNodes.def"
};
static_assert(sizeof(kOptionNodes) / sizeof(kOptionNodes[0]) == kOptionNodeCount);

} // namespace

const std::vector<TOptionNode>& OptionNodes()
{
    static const std::vector<TOptionNode> nodes(std::begin(kOptionNodes), std::end(kOptionNodes));
    return nodes;
}

VCL_PUBLISH_BEGIN(TformDealerEditor)
VCL_FIELD(cBoxLibrary)
VCL_FIELD(treeOptions)
VCL_FIELD(imgTree)
VCL_FIELD(sBoxPages)
VCL_FIELD(pageOptions)
VCL_FIELD(pnlButtons)
VCL_FIELD(bBtnOK)
VCL_FIELD(bBtnCancel)
#define OPTION_SHEET(name) VCL_FIELD(name)
#include "window/OptionSheets.def"
VCL_FIELD(lblNodeDesc1)
VCL_FIELD(lblNodeDesc2)
VCL_FIELD(lblMoreOptions)
VCL_FIELD(lblEmpty)
VCL_HANDLER_LIST
VCL_HANDLER(FormCreate)
VCL_HANDLER(FormActivate)
VCL_HANDLER(FormMouseMove)
VCL_HANDLER(FormClose)
VCL_HANDLER(bBtnOKClick)
VCL_HANDLER(bBtnCancelClick)
VCL_HANDLER(cBoxLibraryChange)
VCL_HANDLER(treeOptionsClick)
VCL_HANDLER(treeOptionsChange)
VCL_HANDLER(treeOptionsKeyPress)
VCL_PUBLISH_END()

TformDealerEditor::TformDealerEditor(TComponent* owner) : TformDealerEdit(owner)
{
    (void)kRegistered;
    // The pages make their grid frames by class name when their sheets
    // first show: the classes are known before then, whatever dialog the
    // host has or has not opened before.
    RegisterFrameClasses();
    LoadForm(Definition("window/DealerEditor.def", kDealerEditorRows), Published());
}

TformDealerEditor::~TformDealerEditor()
{
    // The host's pickers open over no window rather than over a gone one.
    if (HostWindowHandle() == Handle())
    {
        SetHostWindowHandle(nullptr);
    }
    if (optDealer_ != nullptr)
    {
        optDealer_->Clear();
    }
    if (directorySet_ && &ClassDirectory() == &directory_)
    {
        SetClassDirectory(directoryBefore_);
    }
}

TformDealerEditor* TformDealerEditor::Current()
{
    return dynamic_cast<TformDealerEditor*>(TformDealerEdit::Instance());
}

// ------------------------------------------------------------ the events

void TformDealerEditor::FormCreate(TObject*)
{
    bBtnOK->SetHint(Text(TextId::EditorAcceptHint));
    bBtnCancel->SetHint(Text(TextId::EditorCancelHint));
    MountPages(*this);
    // The box that scrolls the page control draws no edge of its own: the
    // page control has its frame.
    SetWindowLongA(sBoxPages->Handle(), GWL_EXSTYLE,
                   GetWindowLongA(sBoxPages->Handle(), GWL_EXSTYLE) & ~static_cast<LONG>(WS_EX_CLIENTEDGE));
    SetWindowPos(sBoxPages->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    FitFormToControls(*this, 5, true);
    FitWorkArea();
    treeOptions->FullExpand();
    templateWorkList_ = std::make_unique<TStringList>();
}

namespace
{

// The right edge of the control in the view's client coordinates.
int RightIn(const TControl& control, const TWinControl& view)
{
    RECT r{};
    GetWindowRect(control.Handle(), &r);
    MapWindowPoints(HWND_DESKTOP, view.Handle(), reinterpret_cast<POINT*>(&r), 2);
    return r.right;
}

// Each scroll box placed in the container (at any depth) that reaches
// beyond the view's right edge is cut back to it, so that its own bar
// stands in the view; the box scrolls across what it no longer shows. The
// frames that end with it (a group box around it) are cut with it. A box
// aligned to its parent follows the parent, which is left as it is.
void CutScrollBoxesToView(TWinControl& container, TWinControl& stop, const TWinControl& view)
{
    constexpr int kLeastWidth = 200;
    // What a frame around a box may reach beyond the box's right edge and
    // still be taken as ending with it.
    constexpr int kFrameMargin = 8;
    const int viewRight = view.ClientWidth();
    for (int i = 0; i < container.ControlCount(); ++i)
    {
        TControl* c = container.Controls(i);
        if (c->Handle() == nullptr)
            continue;
        if (auto* box = dynamic_cast<TScrollBox*>(c); box != nullptr && box->Align() == alNone)
        {
            const int right = RightIn(*box, view);
            const int excess = std::min(right - viewRight, box->Width() - kLeastWidth);
            if (excess <= 0)
                continue;
            for (TWinControl* frame = box->Parent(); frame != nullptr && frame != &stop; frame = frame->Parent())
            {
                const int over = RightIn(*frame, view) - right;
                if (frame->Align() != alNone || over < 0 || over > kFrameMargin)
                    break;
                frame->SetWidth(frame->Width() - excess);
            }
            box->SetWidth(box->Width() - excess);
        }
        else if (auto* inner = dynamic_cast<TWinControl*>(c))
            CutScrollBoxesToView(*inner, stop, view);
    }
}

} // namespace

void TformDealerEditor::FitWorkArea()
{
    // The window is laid out for a screen 1600 pixels wide. On a smaller
    // work area it is cut down to it: the page control keeps its size in
    // the box that scrolls it, the tree and the buttons stay in view, and
    // a box cut across grows by its bar where the work area has the room.
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int cutWidth = std::max(0, Width() - static_cast<int>(work.right - work.left));
    const int roomHeight = static_cast<int>(work.bottom - work.top) - (Height() - ClientHeight());
    const int wanted = ClientHeight() + (cutWidth > 0 ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    const int height = cutWidth > 0 ? std::min(wanted, roomHeight) : std::min(ClientHeight(), roomHeight);
    const int grown = height - ClientHeight();
    if (cutWidth == 0 && grown == 0)
        return;
    // A few pixels the work area lacks for the bar are taken from the
    // margins around the buttons (4 kept above and below them), so that the
    // box does not show a bar of its own for them.
    const int spare = std::max(0, pnlButtons->Height() - bBtnOK->Height() - 8);
    const int taken = std::clamp(wanted - height, 0, spare);
    SetClientWidth(ClientWidth() - cutWidth);
    SetClientHeight(height);
    sBoxPages->SetBounds(sBoxPages->Left(), sBoxPages->Top(), sBoxPages->Width() - cutWidth,
                         sBoxPages->Height() + grown + taken);
    treeOptions->SetHeight(treeOptions->Height() + grown + taken);
    pnlButtons->SetBounds(pnlButtons->Left(), pnlButtons->Top() + grown + taken, pnlButtons->Width() - cutWidth,
                          pnlButtons->Height() - taken);
    for (TControl* button : {static_cast<TControl*>(bBtnOK), static_cast<TControl*>(bBtnCancel)})
        button->SetBounds(button->Left() - cutWidth, button->Top() - (taken + 1) / 2, button->Width(),
                          button->Height());
}

void TformDealerEditor::FitPageToView(TWinControl& sheet)
{
    CutScrollBoxesToView(sheet, sheet, *sBoxPages);
}

LRESULT TformDealerEditor::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Coming back to the window (a message box answered, a dialog closed)
    // hands the focus back to the control that had it. When that is the
    // option tree, a check selected a page through it while the view was
    // kept away from it: the view stays where the person had it.
    if (msg == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && treeOptions != nullptr && ActiveControl() == treeOptions)
    {
        LRESULT result = 0;
        KeepingView([&] { result = TformDealerEdit::WndProc(msg, wParam, lParam); });
        return result;
    }
    return TformDealerEdit::WndProc(msg, wParam, lParam);
}

void TformDealerEditor::FormActivate(TObject*)
{
    activatedWidth_ = Width();
    activatedHeight_ = Height();
}

void TformDealerEditor::FormMouseMove(TObject*, TShiftState, int, int)
{
    // The window keeps the size it had when it came to the front.
    if (activatedWidth_ > 0 && (Width() != activatedWidth_ || Height() != activatedHeight_))
    {
        SetBounds(Left(), Top(), activatedWidth_, activatedHeight_);
    }
}

void TformDealerEditor::FormClose(TObject*, TCloseAction&)
{
    if (templateWorkList_ != nullptr)
    {
        templateWorkList_->Clear();
    }
}

void TformDealerEditor::bBtnOKClick(TObject*)
{
    if (!CheckWholeForm())
    {
        return;
    }
    accepted_ = true;
    SetModalResult(mrOk);
}

void TformDealerEditor::bBtnCancelClick(TObject*)
{
    accepted_ = false;
    SetModalResult(mrCancel);
}

// ------------------------------------------------------------ the session

void TformDealerEditor::NewOptDealer()
{
    if (optDealer_ != nullptr)
    {
        optDealer_->Clear();
    }
    optDealer_ = std::make_unique<TOptDealer>();
}

bool TformDealerEditor::EditLibrary(const AnsiString& path, const AnsiString& name, int index, bool held, bool viewOnly)
{
    NewOptDealer();
    SelectedClientCode.clear();
    SelectedTemplateCode.clear();
    ClientLimitKind = "T0";
    ClientLimitKindNumber = 0;
    TemplateLimitKind = "T0";
    TemplateLimitKindNumber = 0;
    editLocked_ = held;
    viewOnly_ = viewOnly;
    accepted_ = false;
    // The name and path are the session's also when the load fails: the
    // hold given back below is this library's.
    libraryName_ = name;
    settingsFilePath_ = path;

    if (LoadSettingsFile(path, name, index))
    {
        ShowGeneralPage();
        SetEditorCaption();
        FlushMouseMessages();
        FlushKeyboardMessages();
        ShowModal();
    }

    if (!accepted_)
    {
        optDealer_->Clear();
        if (editLocked_)
        {
            UnlockDealerLib(libraryName_);
        }
        return false;
    }
    if (editLocked_)
    {
        if (!SaveSettingsFile() || !SaveDealerLibFile(libraryName_, settingsFilePath_))
        {
            ReportFailedSave();
        }
    }
    else
    {
        WriteLog(Text(TextId::EditorLogNotLocked));
        ShowMessage(Text(TextId::EditorResultsIgnored));
    }
    try
    {
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(settingsFilePath_), ignored);
    }
    catch (const std::exception&)
    {
        WriteLog(Text(TextId::EditorLogTemporaryFile));
    }
    optDealer_->Clear();
    optDealer_.reset();
    return true;
}

void TformDealerEditor::ReportFailedSave()
{
    // The host did not store the file: the person is told, and the hold,
    // which only a stored file would have ended, is given back.
    ShowMessage(Text(TextId::EditorSaveError));
    UnlockDealerLib(libraryName_);
}

bool TformDealerEditor::LoadSettingsFile(const AnsiString& path, const AnsiString& name, int index)
{
    SetHostWindowHandle(Handle());
    LoadClassList(hostClasses_);
    if (!directorySet_)
    {
        directoryBefore_ = SetClassDirectory(&directory_);
        directorySet_ = true;
    }
    templateKind_ = 0;
    libraryName_ = name;
    settingsFilePath_ = path;
    libraryIndex_ = index;
    if (cBoxLibrary->ItemIndex() != index)
    {
        cBoxLibrary->SetItemIndex(index);
    }
    // A library without its file would read as empty settings, which OK
    // would then hand to the host over the library's own.
    if (path.empty() || !FileExists(path))
    {
        ShowMessage(Text(TextId::DealerLibFileMissing));
        return false;
    }
    // The file in memory is as large as the model again: it goes before the
    // load-errors window is filled and shown.
    std::vector<AnsiString> rows;
    {
        TMemIniFileEx file(path);
        rows = ReadOptDealer(file, *optDealer_, allLimitKinds_);
    }
    return AcceptLoadErrors(name, std::move(rows));
}

bool TformDealerEditor::SaveSettingsFile()
{
    std::error_code error;
    const std::filesystem::path target(settingsFilePath_);
    // What the person did not change goes back as the library had it: the
    // file read is the one the save compares the model with.
    AnsiString fileText;
    {
        std::ifstream in(target, std::ios::binary);
        fileText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (std::filesystem::exists(target, error) && !std::filesystem::remove(target, error))
    {
        ShowMessage(Text(TextId::EditorWriteError));
        WriteLog(Text(TextId::EditorLogDeleteFailed));
        return false;
    }
    try
    {
        // The old file is gone: the object starts empty.
        TMemIniFileEx file(settingsFilePath_);
        TStringList codes;
        for (const TDEClassRecord& record : hostClasses_)
        {
            codes.Add(record.Code);
        }
        WriteOptDealerOverFile(file, *optDealer_, codes, fileText);
        file.UpdateFile();
    }
    catch (const std::exception&)
    {
        // A file that could not be written is no file the host may take.
        ShowMessage(Text(TextId::EditorWriteError));
        return false;
    }
    return true;
}

bool TformDealerEditor::CheckWholeForm()
{
    return RunWholeFormCheck(*this);
}

void TformDealerEditor::SetEditorCaption()
{
    if (editLocked_)
    {
        SetCaption(Text(TextId::EditorCaptionEditing) + libraryName_);
    }
    else
    {
        SetCaption(Text(TextId::EditorCaptionViewing) + libraryName_ + Text(TextId::EditorCaptionViewingEnd));
    }
}

void TformDealerEditor::cBoxLibraryChange(TObject*)
{
    const int index = cBoxLibrary->ItemIndex();
    if (index == libraryIndex_ || index < 0)
    {
        return;
    }
    // The control being left runs its checks first.
    cBoxLibrary->SetFocus();
    if (editLocked_)
    {
        const int answer = MessageDlg(Text(TextId::EditorSaveQuestion), mtConfirmation, mbYesNoCancel, 0);
        if (answer == mrYes)
        {
            if (!CheckWholeForm())
            {
                cBoxLibrary->SetItemIndex(libraryIndex_);
                return;
            }
            if (!SaveSettingsFile() || !SaveDealerLibFile(libraryName_, settingsFilePath_))
            {
                ReportFailedSave();
            }
        }
        else if (answer == mrNo)
        {
            UnlockDealerLib(libraryName_);
        }
        else
        {
            cBoxLibrary->SetItemIndex(libraryIndex_);
            return;
        }
    }
    NewOptDealer();
    accepted_ = false;
    const AnsiString name = cBoxLibrary->Items().Strings(index);
    AnsiString path;
    bool held = false;
    FetchDealerLibFile(name, path, held, viewOnly_);
    if (!viewOnly_ && !held)
    {
        ShowMessage(Text(TextId::DealerLibHeldByOther) + name + Text(TextId::DealerLibHeldByOtherEnd));
    }
    editLocked_ = held;
    if (!LoadSettingsFile(path, name, index))
    {
        // The session ends here, not accepted, for the library now chosen.
        SetModalResult(mrCancel);
        return;
    }
    ShowGeneralPage();
    accepted_ = false;
    SetEditorCaption();
}

// ------------------------------------------------------- the option tree

TTabSheet* TformDealerEditor::Sheet(const AnsiString& name) const
{
#define OPTION_SHEET(sheet)                                                                                            \
    if (name == #sheet)                                                                                                \
        return sheet;
#include "window/OptionSheets.def"
    return nullptr;
}

void TformDealerEditor::SetSheetLoader(TTabSheet* sheet, std::function<void()> loader)
{
    for (auto& entry : loaders_)
    {
        if (entry.first == sheet)
        {
            entry.second = std::move(loader);
            return;
        }
    }
    loaders_.emplace_back(sheet, std::move(loader));
}

bool TformDealerEditor::SwitchOn(TNodeShownWhen when) const
{
    const TOptDealer* dealer = optDealer_.get();
    switch (when)
    {
    case TNodeShownWhen::Always:
        return true;
    case TNodeShownWhen::CheckUser:
        return dealer != nullptr && dealer->CheckUser;
    case TNodeShownWhen::ClientOrScale:
        return dealer != nullptr && (dealer->CheckClient || dealer->UseCommissionScale);
    case TNodeShownWhen::SoftRestrictions:
        return dealer != nullptr && dealer->CheckSoftRestrictions;
    }
    return false;
}

bool TformDealerEditor::NodeShown(int absoluteIndex) const
{
    return absoluteIndex >= 0 && absoluteIndex < kOptionNodeCount && SwitchOn(kOptionNodes[absoluteIndex].shownWhen);
}

void TformDealerEditor::UpdateNodePictures()
{
    for (int i = 0; i < kOptionNodeCount; ++i)
    {
        TTreeNode* node = treeOptions->Items().Item(i);
        if (node == nullptr)
        {
            continue;
        }
        const int picture = SwitchOn(kOptionNodes[i].greyed) ? kNodePictureOn : kNodePictureOff;
        node->SetImageIndex(picture);
        node->SetSelectedIndex(picture);
    }
}

void TformDealerEditor::ShowSelectedNodePage()
{
    TTreeNode* node = treeOptions->Selected();
    if (node == nullptr)
    {
        return;
    }
    const int index = node->AbsoluteIndex();
    if (index < 0 || index >= kOptionNodeCount)
    {
        return;
    }
    const TOptionNode& row = kOptionNodes[index];
    if (!NodeShown(index))
    {
        pageOptions->SetActivePage(tabEmpty);
        return;
    }
    TTabSheet* sheet = Sheet(row.sheet);
    pageOptions->SetActivePage(sheet);
    switch (row.setting)
    {
    case TNodeSetting::None:
        break;
    case TNodeSetting::NodeHint:
        lblNodeDesc2->SetCaption(BuildLanguageText(row.hintRussian, row.hintEnglish));
        // The label was sized to its empty caption with the form; it takes
        // the room of the text it now shows.
        RefreshControlSizes(*lblNodeDesc2, false);
        return;
    case TNodeSetting::NoLoader:
        return;
    case TNodeSetting::TemplateKind:
        templateKind_ = row.value;
        if (row.value != 2)
        {
            templateNodeIndex_ = index;
        }
        break;
    case TNodeSetting::PriceLimitSoftMode:
        priceLimitSoftMode_ = row.value;
        break;
    case TNodeSetting::AllowedSecuritySoftMode:
        allowedSecuritySoftMode_ = row.value;
        break;
    case TNodeSetting::OrdersVolumeSoftMode:
        ordersVolumeSoftMode_ = row.value;
        break;
    case TNodeSetting::AllowedRPCSoftMode:
        allowedRPCSoftMode_ = row.value;
        break;
    }
    if (optDealer_ == nullptr)
    {
        return;
    }
    for (const auto& [loaded, loader] : loaders_)
    {
        if (loaded == sheet && loader)
        {
            loader();
        }
    }
}

void TformDealerEditor::treeOptionsClick(TObject*)
{
    // The control being left runs its Exit checks first; one that refuses
    // selects its own node again, so the page below stays its page.
    if (!treeOptions->Focused() && treeOptions->CanFocus())
    {
        treeOptions->SetFocus();
    }
    ShowSelectedNodePage();
}

void TformDealerEditor::treeOptionsChange(TObject* sender, TTreeNode*)
{
    // Arrows in the tree switch pages; a node selected from code while the
    // focus is elsewhere does not.
    if (treeOptions->Focused())
    {
        treeOptionsClick(sender);
    }
}

void TformDealerEditor::treeOptionsKeyPress(TObject* sender, char& key)
{
    if (key == '\r')
    {
        key = 0;
        treeOptionsClick(sender);
    }
}

void TformDealerEditor::SelectNode(int absoluteIndex)
{
    SelectOptionNode(treeOptions->Items().Item(absoluteIndex));
}

void TformDealerEditor::SelectOptionNode(TTreeNode* node)
{
    if (node == nullptr)
    {
        return;
    }
    // The tree takes the focus so that the control being left runs its
    // exit checks; in a window scrolled away from the tree that focus would
    // scroll the tree into view and move every control from under the
    // person's pointer. The view is kept as the person left it.
    KeepingView(
        [&]
        {
            treeOptions->SetSelected(node);
            treeOptionsClick(treeOptions);
        });
}

void TformDealerEditor::ShowGeneralPage()
{
    UpdateNodePictures();
    treeOptions->SetSelected(treeOptions->Items().Item(0));
    ShowSelectedNodePage();
}

// ------------------------------------------------------ the frames' checks

bool TformDealerEditor::GroupOfInstrumentsExists(const AnsiString& name) const
{
    if (optDealer_ == nullptr)
    {
        return false;
    }
    for (const auto& group : optDealer_->GroupsOfInstrumentsAndClasses)
    {
        if (group != nullptr && group->code == name)
        {
            return true;
        }
    }
    return false;
}

bool TformDealerEditor::GroupsOfInstrumentsChangeCheck(const AnsiString& group,
                                                       const std::optional<AnsiString>& newName, AnsiString& message)
{
    return scrivel::GroupsOfInstrumentsChangeCheck(*this, group, newName, message);
}

bool TformDealerEditor::ComplexInstrumentTypeChangeCheck(const AnsiString& code,
                                                         const std::optional<AnsiString>& newCode, AnsiString& message)
{
    return scrivel::ComplexInstrumentTypeChangeCheck(*this, code, newCode, message);
}

} // namespace scrivel

// What the libraries' link asks for, so that the window and its
// registration are taken into them.
extern "C" __attribute__((visibility("hidden"))) const bool scrivel_editor_window_registered = scrivel::kRegistered;
