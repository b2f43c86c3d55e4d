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
#include "pages/LeverageListEditor.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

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

class TTemplatesPage : public vcl::TFrame
{
public:
    static constexpr int kCommissionNode = 12;
    static constexpr int kLeverageNode = 13;

    explicit TTemplatesPage(vcl::TComponent* owner);
    ~TTemplatesPage() override;
    static const vcl::PublishedTable& Published();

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

    vcl::TPanel* pnlClientTemplates = nullptr;
    vcl::TLabel* Label78 = nullptr;
    vcl::TComboBox* cBoxTemplateLimitKindType = nullptr;
    vcl::TStringGrid* strGrdTemplates = nullptr;
    vcl::TBitBtn* bBtnTemplateAdd = nullptr;
    vcl::TBitBtn* bBtnTemplateDel = nullptr;
    vcl::TLabel* Label31 = nullptr;
    vcl::TMemo* memTemplateClientList = nullptr;
    vcl::TPanel* pnlTemplateMarginOptions = nullptr;
    vcl::TLabel* lblTemplateIncludeClientsWithLeverage = nullptr;
    vcl::TEdit* edtTemplateIncludeClientsWithLeverage = nullptr;
    vcl::TUpDown* UpDownLeverageTemplates = nullptr;
    vcl::TGroupBox* sBoxTemplateComisGeneral = nullptr;
    vcl::TLabel* lblTemplateComisType = nullptr;
    vcl::TComboBox* cBoxTemplateComisType = nullptr;
    vcl::TLabel* lblTemplateFlatComis = nullptr;
    vcl::TEdit* edtTemplateFlatComis = nullptr;
    vcl::TLabel* lblTemplateComisOnTrade = nullptr;
    vcl::TEdit* edtTemplateComisOnTrade = nullptr;
    vcl::TLabel* lblTemplateComisOnTradeLot = nullptr;
    vcl::TEdit* edtTemplateComisOnTradeLot = nullptr;
    vcl::TLabel* lblTemplateComisOn1Sec = nullptr;
    vcl::TEdit* edtTemplateComisOn1Sec = nullptr;
    vcl::TLabel* lblTemplateRepoBrokerComis = nullptr;
    vcl::TEdit* edtTemplateRepoBrokerComis = nullptr;
    vcl::TLabel* lblTemplateOrderMaxValueOrder = nullptr;
    vcl::TEdit* edtTemplateOrderMaxValueOrder = nullptr;
    vcl::TEdit* edtTemplateOrderMaxValueOrderCurr = nullptr;
    vcl::TCheckBox* cBoxTemplateIgnoreUserComis = nullptr;
    vcl::TPanel* PanelVoiceCommission = nullptr;
    vcl::TCheckBox* CBoxVoiceCommissionTemplate = nullptr;
    vcl::TLabel* lblVoiceCommissionTemplate = nullptr;
    vcl::TLabel* lblLinkedUserTemplate = nullptr;
    vcl::TComboBox* ListBoxLinkedUserTemplate = nullptr;
    vcl::TGroupBox* sBoxTemplateComisScale = nullptr;
    vcl::TPanel* pnlTemplateComisScale = nullptr;
    vcl::TCheckBox* cBoxTemplateComisScaleJump = nullptr;
    vcl::TCheckBox* cBoxTemplateRoundScaleCommissionOnDayValue = nullptr;
    vcl::TCheckBox* cBoxTemplateCommissionScaleFromPrice = nullptr;
    vcl::TGroupBox* pnlTemplateMargin = nullptr;
    vcl::TLabel* lblTemplateLASMinMargin = nullptr;
    vcl::TEdit* edtTemplateLASMinMargin = nullptr;
    vcl::TLabel* lblTemplateLASPrevPricePercent = nullptr;
    vcl::TEdit* edtTemplateLASPrevPricePercent = nullptr;
    vcl::TLabel* lblTemplateLASLastPricePercent = nullptr;
    vcl::TEdit* edtTemplateLASLastPricePercent = nullptr;
    vcl::TPanel* pnlTemplateLossLimit = nullptr;
    vcl::TLabel* lblTemplateLossLimit = nullptr;
    vcl::TEdit* edtTemplateLossLimitValue = nullptr;
    vcl::TComboBox* cBoxTemplateLossLimitStyle = nullptr;
    vcl::TLabel* lblTemplateLossLimitCurrency = nullptr;
    vcl::TEdit* edtTemplateLossLimitCurrency = nullptr;
#define TEMPLATE_SWITCH(label, combo, field, form) \
    vcl::TLabel* label = nullptr;                   \
    vcl::TComboBox* combo = nullptr;
#include "pages/TemplatesPageSwitches.def"
    vcl::TGroupBox* gBoxTemplateCTA = nullptr;
    vcl::TPanel* pnlTemplateCTA = nullptr;
    vcl::TStringGrid* strGrdTemplateCTA = nullptr;
    vcl::TBitBtn* bBtnTemplateCTAAdd = nullptr;
    vcl::TBitBtn* bBtnTemplateCTADel = nullptr;
    vcl::TMemo* memTemplateCTA = nullptr;

    void strGrdTemplatesEnter(vcl::TObject* sender);
    void strGrdTemplatesExit(vcl::TObject* sender);
    void strGrdTemplatesKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void strGrdTemplatesKeyPress(vcl::TObject* sender, char& key);
    void strGrdTemplatesSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void strGrdTemplatesSetEditText(vcl::TObject* sender, int col, int row, const AnsiString& value);
    void bBtnTemplateAddClick(vcl::TObject* sender);
    void bBtnTemplateDelClick(vcl::TObject* sender);
    void memTemplateClientListExit(vcl::TObject* sender);
    void cBoxTemplateLimitKindTypeChange(vcl::TObject* sender);
    void edtTemplateIncludeClientsWithLeverageChange(vcl::TObject* sender);
    void edtTemplateIncludeClientsWithLeverageExit(vcl::TObject* sender);
    void edtTemplateIncludeClientsWithLeverageKeyPress(vcl::TObject* sender, char& key);
    void edtTemplateIncludeClientsWithLeverageKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void UpDownLeverageTemplatesClick(vcl::TObject* sender);
    void cBoxTemplateComisTypeChange(vcl::TObject* sender);
    void TemplateNumberEditExit(vcl::TObject* sender);
    void TemplateNumberEditKeyPress(vcl::TObject* sender, char& key);
    void edtTemplateOrderMaxValueOrderCurrExit(vcl::TObject* sender);
    void edtTemplateOrderMaxValueOrderCurrKeyPress(vcl::TObject* sender, char& key);
    void cBoxTemplateIgnoreUserComisExit(vcl::TObject* sender);
    void CBoxVoiceCommissionTemplateClick(vcl::TObject* sender);
    void lblVoiceCommissionTemplateClick(vcl::TObject* sender);
    void ListBoxLinkedUserTemplateChange(vcl::TObject* sender);
    void pnlTemplateComisScaleExit(vcl::TObject* sender);
    void edtTemplateLASMinMarginExit(vcl::TObject* sender);
    void edtTemplateLASPrevPricePercentExit(vcl::TObject* sender);
    void edtTemplateLASLastPricePercentExit(vcl::TObject* sender);
    void pnlTemplateLossLimitExit(vcl::TObject* sender);
    void cBoxTemplateLossLimitStyleChange(vcl::TObject* sender);
    void edtTemplateLossLimitCurrencyKeyPress(vcl::TObject* sender, char& key);
    void strGrdTemplateCTASelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    void strGrdTemplateCTAExit(vcl::TObject* sender);
    void strGrdTemplateCTAKeyPress(vcl::TObject* sender, char& key);
    void strGrdTemplateCTASetEditText(vcl::TObject* sender, int col, int row, const AnsiString& value);
    void bBtnTemplateCTAAddClick(vcl::TObject* sender);
    void bBtnTemplateCTADelClick(vcl::TObject* sender);
    void memTemplateCTAExit(vcl::TObject* sender);
    void pnlTemplateCTAExit(vcl::TObject* sender);
    // A three-way switch of leverage templates stores at once.
    void TemplateSwitchChange(vcl::TObject* sender);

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
    void Reload();
    bool HasDataRows() const;
    void DeleteTemplate(int row);
    // A number edit's text: true with the value (empty: notSet); false
    // when the text is no number.
    static bool EditNumber(const vcl::TEdit& edit, double notSet, double& value);
    void Refuse(vcl::TWinControl& control, const AnsiString& message);
    vcl::TStringList* ClientsOf(TDEClientCompositeItem& entry) const;
    // A checked leverage list into the template's record(s).
    void StoreLeverageList(const AnsiString& whole);

    TOptDealer* model_ = nullptr;
    int kind_ = 0;
    std::unique_ptr<TFastDEClientComposite> index_;
    int currentIndex_ = -1;
    AnsiString currentCode_;
    bool filling_ = false;
    int limitKindNumber_ = 0;
    std::unique_ptr<TLeverageListEditor> leverage_;
    bool accountsChanged_ = false;
};

// Makes the templates page on the sheet (owned by it, filling it), binds
// it to the model for the kind and fills it.
TTemplatesPage* MountTemplatesPage(vcl::TWinControl* sheet, TOptDealer& model, int kind);

} // namespace scrivel
