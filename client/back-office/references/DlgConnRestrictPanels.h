// The edit panels of the two connection-limit catalogs: how many
// connections one access server (dialog 118) or the users of one
// organisation (dialog 119) may have open at once. The catalog window shows
// the panel beside its list and sends what Save reads; the panels send
// nothing themselves. A stored limit changes only by its number: the server
// or organisation is fixed once stored, and only the number counts as a
// change. User-interface thread only.
#pragma once

#include "references/DlgConnRestrictOrganizationIds.h"
#include "references/DlgConnRestrictVendleIds.h"

#include "velcore/catalog/DlgCatalog.h"
#include "velcore/records/ReferenceRecords.h"

#include <string>

namespace korrin::connlimit
{
// The key of the catalog window's empty new row.
constexpr int kNewKey = 0x7ffffc17;
// The decimal number at the start of a text (after blanks, with a sign);
// 0 when there is none.
int LeadingNumber(const std::string& text);

// What both panels do alike, over the panel's ids (Ids), its record and the
// record's key member: the limit field takes ten characters, the buttons
// carry their texts, a record is new while its key is the empty row's, and
// only the limit counts as a change.
template <class Ids, class Record, auto Key>
class TLimitPanel : public CDlgCatalog, public Ids
{
public:
    TLimitPanel(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    bool SetInfo(const void* row, bool ask) override;
    bool IsInsertMode(const void* row) override;
    bool IsChanged(const void* first, const void* second) override;
};
} // namespace korrin::connlimit

class CDlgConnRestrictVENDLE : public korrin::connlimit::TLimitPanel<DlgConnRestrictVendleIds, CInfoRestrictVENDLE,
                                                                     &CInfoRestrictVENDLE::m_userId>
{
public:
    static constexpr const char* USER_PROP = "USERID_PROP";
    static constexpr unsigned TEXT_SERVER_HAS_LIMIT = 25336;

    using TLimitPanel::TLimitPanel;

    void FillFieldsByInfo(const void* row) override;
    void GetInfoFromFields(void* row) override;
    void EnableControls(const void* row) override;
    int CheckInputFields(int show) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;

    // The chosen access server's identifier (the new-row key when none).
    int ChosenServer();

protected:
    // The user picker over access servers; true with the picked user.
    virtual bool PickServer(int current, int& picked);
};

class CDlgConnRestrictOrganization : public korrin::connlimit::TLimitPanel<DlgConnRestrictOrganizationIds,
                                                                           CInfoRestrictOrg, &CInfoRestrictOrg::m_orgId>
{
public:
    static constexpr unsigned TEXT_ORG_HAS_LIMIT = 25329;
    static constexpr unsigned TEXT_NO_LIMIT = 25330;
    static constexpr unsigned TEXT_NO_ORG = 25331;

    using TLimitPanel::TLimitPanel;

    // The code field takes ten characters too.
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void FillFieldsByInfo(const void* row) override;
    void GetInfoFromFields(void* row) override;
    void EnableControls(const void* row) override;
    int CheckInputFields(int show) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void OnCatalogUpdated(_CATALOG_TYPE type, const void* row) override;

protected:
    // The organisation picker; true with the picked organisation's key.
    virtual bool PickOrganization(int current, int& picked);

private:
    // The organisation with the code of field 2307; false when none.
    bool FindByCode(Mivo::CInfoOrg& organization);
    void ShowNameOfCode();
};
