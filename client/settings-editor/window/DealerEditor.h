// The editor window: one dealer library's settings edited in one modal
// session. The option tree on the left is the only way from one sheet of
// the page control to another; each sheet's loader refills it from the
// settings model whenever its node is chosen, and every control stores
// into the model when it is left or clicked, so there is no apply step.
// OK runs the whole-form check, writes the settings file and hands it to
// the host; a session that is not accepted, or whose library this user
// does not hold, hands nothing over.
//
// The library registers the class as the main window ("TformDealerEdit"),
// so the chooser makes one afresh for each library it opens and frees it
// after; while it lives it is TformDealerEdit::Instance(), through which
// the frames' change callbacks reach the settings being edited.
//
// Threads: the host's window thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "model/DealerEditorTypes.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"

namespace scrivel
{

// When a node of the option tree shows its sheet.
enum class TNodeShownWhen
{
    Always,
    CheckUser,
    ClientOrScale,
    SoftRestrictions,
};

// What a node sets before its sheet's loader runs.
enum class TNodeSetting
{
    None,
    NodeHint,
    NoLoader,
    TemplateKind,
    PriceLimitSoftMode,
    AllowedSecuritySoftMode,
    OrdersVolumeSoftMode,
    AllowedRPCSoftMode,
};

// One node of the option tree, as OptionNodes.def has it.
struct TOptionNode
{
    int parent;
    const char* russian;
    const char* english;
    const char* sheet;
    TNodeShownWhen shownWhen;
    TNodeSetting setting;
    int value;
    const char* hintRussian;
    const char* hintEnglish;
    TNodeShownWhen greyed;
};

// The nodes by absolute index.
const std::vector<TOptionNode>& OptionNodes();
constexpr int kOptionNodeCount = 35;

// The tree's pictures: a node that leads to settings, and one its general
// switch turns off.
constexpr int kNodePictureOn = 0;
constexpr int kNodePictureOff = 2;

class TformDealerEditor : public TformDealerEdit
{
public:
    explicit TformDealerEditor(vcl::TComponent* owner);
    ~TformDealerEditor() override;
    static const vcl::PublishedTable& Published();

    // The editor window the chooser made, null when none is open or the
    // main window is of another class.
    static TformDealerEditor* Current();

    // ---- the session

    bool EditLibrary(const AnsiString& path, const AnsiString& name, int index, bool held, bool viewOnly) override;
    // Loads the settings file at path into the model (the host's classes
    // reloaded, this window the owner of the host's pickers). False when
    // there is no file there or the user gave the library up after the
    // load errors.
    bool LoadSettingsFile(const AnsiString& path, const AnsiString& name, int index);
    // Writes the model over the settings file: false after "Write error!"
    // when the old file cannot be deleted or the new one cannot be written.
    bool SaveSettingsFile();
    // The whole-form check; true when the settings may be accepted. A
    // failure has shown its message and put the user on the setting.
    virtual bool CheckWholeForm();

    // The settings being edited: null outside a session.
    TOptDealer* OptDealer() const { return optDealer_.get(); }
    bool Accepted() const { return accepted_; }
    bool EditLocked() const { return editLocked_; }
    bool ViewOnly() const { return viewOnly_; }
    int LibraryIndex() const { return libraryIndex_; }
    const AnsiString& LibraryName() const { return libraryName_; }
    const AnsiString& SettingsFilePath() const { return settingsFilePath_; }
    const std::vector<TDEClassRecord>& HostClasses() const { return hostClasses_; }
    const AnsiString& AllLimitKinds() const { return allLimitKinds_; }

    // The remembered choices of the client and template pages.
    AnsiString SelectedClientCode;
    AnsiString SelectedTemplateCode;
    AnsiString ClientLimitKind = "T0";
    int ClientLimitKindNumber = 0;
    AnsiString TemplateLimitKind = "T0";
    int TemplateLimitKindNumber = 0;
    // The working list of the template pages.
    vcl::TStringList* TemplateWorkList() const { return templateWorkList_.get(); }

    // ---- the page selection

    // Which variant a sheet serving a setting and its "Soft_" twin edits
    // (0 the setting, 1 the twin), which template page shows (0 commission,
    // 1 leverage, 2 restrictions) and the template node last shown (12, 13).
    int PriceLimitSoftMode() const override { return priceLimitSoftMode_; }
    int AllowedSecuritySoftMode() const { return allowedSecuritySoftMode_; }
    int OrdersVolumeSoftMode() const { return ordersVolumeSoftMode_; }
    int AllowedRPCSoftMode() const { return allowedRPCSoftMode_; }
    int TemplateKind() const { return templateKind_; }
    int TemplateNodeIndex() const { return templateNodeIndex_; }

    // The sheet of a name (a row of OptionSheets.def), null for none.
    vcl::TTabSheet* Sheet(const AnsiString& name) const;
    // The loader a page gives its sheet: it refills the sheet from the
    // model each time one of the sheet's nodes shows it.
    void SetSheetLoader(vcl::TTabSheet* sheet, std::function<void()> loader);
    // Selects the node of the absolute index and shows its page.
    void SelectNode(int absoluteIndex);
    // The scroll boxes of a page just put on its sheet cut back to what the
    // window shows of the pages, so that their own bars stand in view.
    void FitPageToView(vcl::TWinControl& sheet);
    void SelectOptionNode(vcl::TTreeNode* node) override;
    // Node 0 chosen and the general sheet filled, its inner page reset, as
    // after each load.
    void ShowGeneralPage();
    // The pictures of the nodes the general switches turn off; the general
    // page calls it when a switch changes.
    void UpdateNodePictures();
    // Whether the node's sheet shows now, by the general switches.
    bool NodeShown(int absoluteIndex) const;

    // ---- the frames' checks

    bool GroupOfInstrumentsExists(const AnsiString& name) const override;
    bool GroupsOfInstrumentsChangeCheck(const AnsiString& group, const std::optional<AnsiString>& newName,
                                        AnsiString& message) override;
    bool ComplexInstrumentTypeChangeCheck(const AnsiString& code, const std::optional<AnsiString>& newCode,
                                          AnsiString& message) override;

    // ---- components

    vcl::TImageList* imgTree = nullptr;
    vcl::TScrollBox* sBoxPages = nullptr;
    vcl::TPageControl* pageOptions = nullptr;
    vcl::TPanel* pnlButtons = nullptr;
    vcl::TBitBtn* bBtnOK = nullptr;
    vcl::TBitBtn* bBtnCancel = nullptr;
#define OPTION_SHEET(name) vcl::TTabSheet* name = nullptr;
#include "window/OptionSheets.def"
    vcl::TLabel* lblNodeDesc1 = nullptr;
    vcl::TLabel* lblNodeDesc2 = nullptr;
    vcl::TLabel* lblMoreOptions = nullptr;
    vcl::TLabel* lblEmpty = nullptr;

    // ---- events

    void FormCreate(vcl::TObject* sender);
    void FormActivate(vcl::TObject* sender);
    void FormMouseMove(vcl::TObject* sender, vcl::TShiftState shift, int x, int y);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
    void bBtnOKClick(vcl::TObject* sender);
    void bBtnCancelClick(vcl::TObject* sender);
    void cBoxLibraryChange(vcl::TObject* sender);
    void treeOptionsClick(vcl::TObject* sender);
    void treeOptionsChange(vcl::TObject* sender, vcl::TTreeNode* node);
    void treeOptionsKeyPress(vcl::TObject* sender, char& key);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // The window made to lie in the screen's work area (FormCreate).
    void FitWorkArea();
    void SetEditorCaption();
    bool SwitchOn(TNodeShownWhen when) const;
    // Shows the page of the selected node (the focus is not moved).
    void ShowSelectedNodePage();
    void NewOptDealer();
    // The hold given back after a save that did not reach the host.
    void ReportFailedSave();

    std::unique_ptr<TOptDealer> optDealer_;
    std::unique_ptr<vcl::TStringList> templateWorkList_;
    std::vector<TDEClassRecord> hostClasses_;
    // What the model asks while this window holds a library: the host's
    // classes and this window's groups; the directory before it comes back
    // when the window goes.
    THostClassDirectory directory_{[this](const AnsiString& name) { return GroupOfInstrumentsExists(name); }};
    const TClassDirectory* directoryBefore_ = nullptr;
    bool directorySet_ = false;
    AnsiString allLimitKinds_;
    AnsiString libraryName_;
    AnsiString settingsFilePath_;
    int libraryIndex_ = -1;
    bool accepted_ = false;
    bool editLocked_ = false;
    bool viewOnly_ = false;

    int priceLimitSoftMode_ = 0;
    int allowedSecuritySoftMode_ = 0;
    int ordersVolumeSoftMode_ = 0;
    int allowedRPCSoftMode_ = 0;
    int templateKind_ = 0;
    int templateNodeIndex_ = 12;

    std::vector<std::pair<vcl::TTabSheet*, std::function<void()>>> loaders_;
    int activatedWidth_ = 0;
    int activatedHeight_ = 0;
};

// The whole-form check over the window's settings, with the display of its
// failure (the node selected, the control focused, the grid row chosen);
// true when the settings pass.
bool RunWholeFormCheck(TformDealerEditor& window);
// The frames' checks before a group of instruments or a complex-instrument
// type is renamed or deleted (the window's settings follow the change).
bool GroupsOfInstrumentsChangeCheck(TformDealerEditor& window, const AnsiString& group,
                                    const std::optional<AnsiString>& newName, AnsiString& message);
bool ComplexInstrumentTypeChangeCheck(TformDealerEditor& window, const AnsiString& code,
                                      const std::optional<AnsiString>& newCode, AnsiString& message);
// Puts the pages' controls and frames on their sheets and gives the sheets
// their loaders; run once, when the window is made.
void MountPages(TformDealerEditor& window);

} // namespace scrivel
