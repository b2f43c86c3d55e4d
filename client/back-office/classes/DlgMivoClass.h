// The edit panel of the security classes catalog: one class with its code,
// market, descriptions, position code, type and subtype, its behaviour bits
// (part "Class features") and its calendar links, and a footer with the
// disabled flag, the class whose users' permissions a new class copies, and
// Save and Cancel.
//
// The list rules (which types are offered in which language, the subtypes of
// a type, which markets a class of a type may use, which bits count as a
// change, how a position code is cleaned) are plain functions in
// korrin::classpanel so that they hold without any window.
// Window thread only.
#pragma once

#include "classes/DlgMivoClassIds.h"

#include "classes/DlgMivoClassFooterIds.h"

#include "classes/DlgMivoClassFeaturesIds.h"

#include "classes/PanelSection.h"
#include "kit/DlgEditBase.h"

#include "velcore/records/ReferenceRecords.h"

#include "Domain/CInfoGroupClasses.h"

#include <cstdint>
#include <string>
#include <vector>

class CCatalogMivoClass;

namespace korrin::classpanel
{
// A list entry: the text id (0 for the empty text) and the item data.
struct Entry
{
    unsigned textId = 0;
    int data = 0;
    bool operator==(const Entry&) const = default;
};

// A behaviour check box of the features part.
struct Feature
{
    int controlId = 0;
    unsigned textId = 0;
    bool special = false; // SPECIAL_BEHAVIOR, else BEHAVIOR
    std::int64_t bit = 0;
};

inline constexpr int NEW_CLASS_ID = 2147482647; // the catalog's new row
inline constexpr int TYPE_UNKNOWN = 0;
inline constexpr int TYPE_VLK_DEALING = 10;
inline constexpr int TYPE_INSTRUCTIONS = 12;
inline constexpr int TYPE_OMS_ORDERS = 15;
inline constexpr int TYPE_MIVO_SERVICE = 23;
inline constexpr unsigned TEXT_UNKNOWN = 25600;
inline constexpr unsigned RUSSIAN = 1049;

// The behaviour bits the features part carries: only these count as a change.
inline constexpr std::int64_t BEHAVIOR_MASK = 0x90035DFLL | (0x7LL << 32);
inline constexpr std::int64_t SPECIAL_BEHAVIOR_MASK = 0x3B;

const std::vector<Feature>& Features();
// The class types offered, in the order of the language (1049 has an order of
// its own); 10 only with customer dealing; never 19 or 20.
std::vector<Entry> TypeList(unsigned language, bool vlkVersion2);
// Whether a record's type has an entry of its own in the type list.
bool IsShownType(int type, int subtype, std::int64_t specialBehavior, bool vlkVersion2);
// The subtypes the type offers (exactly its valid ones), in order.
std::vector<Entry> Subtypes(int type);
bool IsValidSubtype(int type, int subtype);

// The subtype list as shown for type t and subtype s; requestType and
// requestSubtype are those of the record the panel shows (requestType -1
// when none). selected is the data of the selected entry, -1 for none.
struct SubtypeList
{
    std::vector<Entry> entries;
    int selected = -1;
};
SubtypeList FillSubtypes(int t, int s, int requestType, int requestSubtype);

// What a save writes as SUBTYPE for the selected type and subtype (-1: none
// selected); the loaded one for types whose unknown subtypes are kept.
int SavedSubtype(int type, int selectedSubtype, int loadedSubtype);
// "Amount in the currency" is kept only for currency, precious metals and
// deposits.
bool KeepsAmountInCurrency(int type);

// The position code cleaned: pieces at "|" lose the characters 1-32 and 127
// at both ends, empty pieces go. The pieces that hold a space or are longer
// than the limit are appended to wrong, in order.
std::string CleanPositionCode(const std::string& text, unsigned pieceLimit, std::vector<std::string>* wrong);

// The markets a class of type T may use: a market goes when another class
// of it is of the other kind (T 10: a class that is not customer dealing;
// T 12: a class of another type; other T: customer dealing or type 12).
std::vector<CInfoMarket> MarketsForType(const std::vector<CInfoMarket>& markets,
                                        const std::vector<CInfoSecClass>& enabledClasses, int type);

// The change rule between a record read from the fields and the shown one;
// the links and the copy source are the panel's.
bool IsClassChanged(const CInfoSecClassInternal& fields, const CInfoSecClassInternal& shown, bool linksDiffer,
                    bool copySourceChosen, bool vlkVersion2);

// The position code field message: "<label>" and the wrong pieces joined with
// ", " in the format of text 40480.
std::string PositionCodeMessage(const std::string& format, const std::string& label,
                                const std::vector<std::string>& wrong);
} // namespace korrin::classpanel

class CDlgMivoClass;

// The parts of the class panel (features, footer) set their own labels;
// their controls are the panel's (CPanelSection).
class CDlgMivoClassFeatures : public CPanelSection, public DlgMivoClassFeaturesIds
{
public:
    static constexpr unsigned TEXT_SPECIAL_GROUP = 30029; // "Special class features:"

    CDlgMivoClassFeatures(CDlgMivoClass* panel, CGlobalInfo* globalInfo);
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    // Ticks the boxes after the record's bits.
    void Show(const CInfoSecClassInternal& record);
    // BEHAVIOR cleared and rewritten from the boxes; the special bits of the
    // boxes rewritten in SPECIAL_BEHAVIOR.
    void Read(CInfoSecClassInternal& record) const;
};

class CDlgMivoClassFooter : public CPanelSection, public DlgMivoClassFooterIds
{
public:
    CDlgMivoClassFooter(CDlgMivoClass* panel, CGlobalInfo* globalInfo);
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
};

class CDlgMivoClass : public CDlgCatalog, public DlgMivoClassIds
{
public:
    static constexpr unsigned TEXT_FEATURES_TAB = 30009;  // "Class features"
    static constexpr unsigned TEXT_CALENDARS_TAB = 30050; // "Calendars"
    static constexpr unsigned TEXT_REQUIRED_FIELD = 50148;
    static constexpr unsigned TEXT_FIELD_INCORRECT = 50164;
    static constexpr unsigned TEXT_CODE_TAKEN = 50163;
    static constexpr unsigned TEXT_POSITION_CODES = 40480;
    static constexpr unsigned TEXT_ERROR = 50130;
    static constexpr const char* ID_PROP = "ID_PROP";
    static constexpr const char* LINKS_ERROR = "Error saving calendar links";
    static constexpr unsigned TAG_LENGTH = 4;
    static constexpr int CODE_LIMIT = 12;

    CDlgMivoClass(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);
    CDlgMivoClass(const CDlgMivoClass&) = delete;
    CDlgMivoClass& operator=(const CDlgMivoClass&) = delete;
    ~CDlgMivoClass() override;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    bool SetInfo(const void* record, bool ask) override;
    void FillFieldsByInfo(const void* record) override;
    void GetInfoFromFields(void* record) override;
    bool IsInsertMode(const void* record) override;
    bool IsChanged(const void* first, const void* second) override;
    void EnableControls(const void* record) override;
    void EnableControls() override { EnableControls(CurrentRow()); }
    int CheckInputFields(int show) override;
    // Reads the fields into a record of the panel's own and hands it to the
    // catalog; the links follow in AfterSave. A failed links step throws
    // std::runtime_error(LINKS_ERROR).
    int OnSave() override;
    void BeforSave() override;
    void AfterSave() override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnNotify(int id, NMHDR* header) override;
    int OnCancel() override;
    void OnConnectionEvent(int connected) override;

    // What the class catalog asks.
    int GetCopySourceClassId();
    const Mivo::Links& GetCurrentLinks() const { return m_currentLinks; }
    void RefreshMarkets();

    // The control by id in the main dialog, the features part, the footer.
    HWND Item(int id) const;
    std::string ItemText(int id) const;
    // The item data of the selected entry of a combo box, fallback without
    // a selection.
    int SelectedData(int id, int fallback) const;
    const Mivo::Links& GetSavedLinks() const { return m_savedLinks; }
    Mivo::Links& EditLinks() { return m_currentLinks; }
    CDlgMivoClassFeatures& FeaturesPart() { return m_features; }
    CDlgMivoClassFooter& FooterPart() { return m_footer; }

protected:
    const CInfoSecClassInternal* ShownClass() const;
    CCatalogMivoClass* ClassCatalog() const;
    bool IsRightsCopyPending() const;
    void FillTypes();
    void FillSubtypes(int type, int subtype);
    void FillDealingTypes(const CInfoSecClassInternal* record);
    void FillCombo(int id, const std::vector<korrin::classpanel::Entry>& entries, int selected);
    void SelectData(int id, int data);
    void EnableItemAny(int id, bool enable);
    void SetCopySource(int classId);
    // The class stored on 2118 under "ID_PROP" (-1: none).
    int StoredCopySource() const;
    void PickCopySource(int preselected);
    void ShowPart(int tab, bool show);
    // Sends the changed links; false on any failure (the links are read
    // again when the reply's count differs).
    bool SaveLinks(int classId);
    int FieldError(unsigned focusId, const std::string& text, int show);

private:
    CDlgMivoClassFeatures m_features;
    CDlgMivoClassFooter m_footer;
    Mivo::Links m_currentLinks;
    Mivo::Links m_savedLinks;
    int m_linksClassId = -1;
    std::vector<CInfoMarket> m_markets;
    bool m_vlkVersion2 = false;
    int m_loadedFlags = 0;
    int m_loadedSubtype = 0;
    // The record being saved (the request lets go of its own while the
    // catalog sends it).
    CInfoSecClassInternal m_saving;
};
