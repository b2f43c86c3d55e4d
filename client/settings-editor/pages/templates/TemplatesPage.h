// The client-templates page of commission templates (kind 0) and leverage
// templates (kind 1): the list of templates with their descriptions and
// client lists, and the settings of the selected template. One frame the
// editing window places on its templates sheet (MountTemplatesPage); the
// window's template kind picks which kind it shows.
//
// Every value is stored into the settings model when its control or panel
// is left (a check box when clicked, a combo when changed); a value that
// fails its check shows one message, is not stored, and the focus goes
// back to the offending control.
//
// Threads: the window thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/DealerEditorTypes.h"
#include "model/Indexes.h"
#include "pages/CommissionFrameBindings.h"
#include "pages/LeverageListEditor.h"
#include "pages/SettingsPage.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"
#include "pages/SecurityListGrids.h"

namespace scrivel
{

class TfrmTableClassesOneColumn;
class TTemplatesOtherPage;
class TVolumeCommissionBinding;

// ------------------------------------------- routines later pages share

// Whether the client has settings of its own of the template kind (0
// commission: general or scale entry; 1 leverage: a margin record).
bool ClientHasPersonalSettings(const TOptDealer& model, const AnsiString& client, int kind);
// Whether a template of the kind other than templateCode lists the client
// (2: the restriction templates).
bool ClientInOtherTemplate(const TOptDealer& model, const AnsiString& client, int kind,
                           const AnsiString& templateCode);
// Removes the client's own settings of the kind.
void DeletePersonalSettings(TOptDealer& model, const AnsiString& client, int kind);
// Whether the text may be a template or client code: not blank, no blank,
// no character below it, not the delimiter nor ";", "=", ",", "[", "]"
// (each would change a section name, key or comma list of the saved file).
bool IsStorableCode(const AnsiString& code, char delimiter);
// Asks the code and description of a new template (numeric codes with the
// profiles): false when the user cancels or, after its message, when the
// code could not be stored or, with marginNamesRefused (a restriction or
// commission template), would be read as a leverage template's
// (TemplateCodeReadAsMargin), or the description holds a ";" (it goes into
// a line of the saved file as it is).
bool InputStorableTemplate(bool numericCodes, bool marginNamesRefused, AnsiString& code, AnsiString& description);
// What a code typed over a template's code (row of the grid, column 0)
// comes to: the cell shows the old code again, and code, cut before, becomes
// a plain number for a numbered template (numericCodes and a description in
// column 1). Refused, after its message: a code the file cannot keep, one
// the server would read as a leverage template's (with marginNamesRefused),
// or one the grid already holds.
enum class TTypedTemplateCode
{
    Same,
    Fresh,
    Refused,
};
TTypedTemplateCode TakeTypedTemplateCode(vcl::TStringGrid& grid, int row, const AnsiString& old, bool numericCodes,
                                         bool marginNamesRefused, AnsiString& code);

class TTemplatesPage : public TSettingsPage, private TSecurityListsHost
{
public:
    static constexpr int kCommissionNode = 12;
    static constexpr int kLeverageNode = 13;

    explicit TTemplatesPage(vcl::TComponent* owner);
    ~TTemplatesPage() override;

    // kind: 0 commission templates, 1 leverage templates.
    void Bind(TOptDealer& model, int kind);
    int Kind() const { return kind_; }
    // Loads the page and selects the template (empty: the one selected).
    void FillTemplatesPage(const AnsiString& code);
    // Renames the selected template to the first 12 characters of text;
    // false (with its message) when refused.
    bool CommitTemplateCode(vcl::TStringGrid& grid, const AnsiString& text);

    const AnsiString& CurrentTemplateCode() const { return currentCode_; }
    int CurrentEntryIndex() const { return currentIndex_; }
    // The leverage values the edit shows: the first and last index.
    int LeverageWindowFirst() const { return leverage_->First(); }
    int LeverageWindowLast() const { return leverage_->Last(); }
    const std::vector<AnsiString>& LeverageValues() const { return leverage_->Values(); }
    // What the leverage template's list sheets ask of the page.
    TDEClientMargin* TemplateMargin() const { return Margin(); }
    int TemplateLimitKindNumber() const { return limitKindNumber_; }
    bool FillingPage() const { return filling_; }
    TOptDealer* Model() const { return model_; }
    void ReloadTemplate() { Reload(); }

#include "pages/PageRowsAsFields.h"
#include "pages/templates/TemplatesPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/templates/TemplatesPageHandlers.def"
#include "pages/PageHandlersEnd.h"

    // The embedded frames (the class lists among them), null where the
    // editor has no such frame.
#include "pages/PageFramesAsFields.h"
#include "pages/templates/TemplatesPageFrames.def"
    // The list sheets of a leverage template (pcTemplateOther).
    TTemplatesOtherPage* TemplateOther = nullptr;

    bool SecurityChanged(int list) const { return securityChanged_[list]; }
    void ShowNegDealClasses(const TDEClientMargin* margin);
    // The events of one partners-and-settle-codes frame.
    class TPartnersBinding;
    // Each "ignore" box is enabled only with a template selected and the
    // library's matching global list; a template with a list of its own of
    // that kind cannot ignore the global one.
    void EnableIgnoreGlobalLimits(int row);

    // Greys, for a user template, what a user template does not hold.
    void CBoxVoiceCommissionEnableTemplatesElements(bool userTemplate);
    // The leverage-list editor: the whole list, then the window of values
    // that fits the edit from start (forward) or ending before it.
    void SetLeverageList(const AnsiString& list);
    void ShowLeverageWindow(int start, bool forward);
    // Moves the window a page forward or back; an unsaved change is stored
    // first.
    void PageLeverageWindow(bool forward);

private:
    TDEClientCompositeItem* Entry() const;
    TDEClient* General() const;
    TClientCommissionScale* Scale() const;
    TDEClientMargin* Margin() const;
    TDEClientMargin* BaseMargin() const;
    int TemplateNode() const { return kind_ == 0 ? kCommissionNode : kLeverageNode; }
    void FillTemplatesList(const AnsiString& code);
    void FillSelected(int row);
    void ClearSettings();
    // The accounts grid written from the template's list, under its title.
    void FillAccounts(const TAllowedSecurity* follow);
    void TitleAccounts();
    void ShowCommissionTypeFields(int type);
    void FillCommissionScale(const TDEClient& general);
    void FillMargin(const TDEClientMargin& margin);
    // The price-limit sheets and the commission by class of the template
    // (none: emptied).
    void FillPriceLimits(TDEClient* general);
    void FillClassCommissions(const TDEClient* general);
    void FillClassLists(const TDEClient* general);
    void FillRadioLists(const TDEClient* general);
    // Enabled: each memo open only for its "by list" choice.
    void EnableRadioLists(bool enabled);
    // The chosen tariff plan dropped (combo to its first item, stored).
    void DropTariffPlan();
    void Reload();
    bool HasDataRows() const;
    void DeleteTemplate(int row);
    vcl::TStringList* ClientsOf(TDEClientCompositeItem& entry) const;
    // A checked leverage list into the template's record(s).
    void StoreLeverageList(const AnsiString& whole);
    using TSecurityList = TSecurityListRow<TTemplatesPage>;
    // The selected template's list of the row (null: none).
    TAllowedSecurityList* EditedSecurityList(int number) override;
    TSecurityListContext SecurityListContext(int number, TAllowedSecurityList& items) override;
    bool& SecurityListChanged(int number) override { return securityChanged_[number]; }
    bool SecurityListsFilling() const override { return filling_; }
    void FillSecurityLists(TDEClient* general, bool enabled);
    // The commission frames, the least order and the currency positions,
    // the tags and the partners of the template (none: emptied).
    void FillCommissionFrames(TDEClient* general);
    // The multi-currency position, the base-asset commission, the least
    // order and the counterparties by class open (own) or greyed.
    void EnableListFrames(bool own);
    // The tag frame's view of the template's tags.
    TTagFrameContext TagContext();
    // The option-tree node of the page, null without the tree.
    vcl::TTreeNode* TemplateTreeNode() const;

    int kind_ = 0;
    std::unique_ptr<TFastDEClientComposite> index_;
    int currentIndex_ = -1;
    AnsiString currentCode_;
    int limitKindNumber_ = 0;
    std::unique_ptr<TLeverageListEditor> leverage_;
    bool accountsChanged_ = false;
    bool securityChanged_[3] = {};
    std::unique_ptr<TSecurityListEvents> securityLists_;
    bool tagsChanged_ = false;
    bool partnersChanged_ = false;
    std::unique_ptr<TPartnersBinding> prohibitedPartners_;
    std::unique_ptr<TPartnersBinding> allowedPartners_;
    std::unique_ptr<TPartnersBinding> softProhibitedPartners_;
    std::unique_ptr<TVolumeCommissionBinding> volume_;
    std::unique_ptr<TTagFrameBinding> tagBinding_;
};

// Makes the templates page on the sheet (owned by it, filling it), binds
// it to the model for the kind and fills it.
TTemplatesPage* MountTemplatesPage(vcl::TWinControl* sheet, TOptDealer& model, int kind);

} // namespace scrivel
