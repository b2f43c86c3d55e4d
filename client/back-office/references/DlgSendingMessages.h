// The edit panel of the sending-messages catalog: one user and the
// organizations he may send messages to. The user of a new row is typed or
// picked; the organizations are added one by one through the organization
// picker, all at once from the organizations catalog, removed or cleared.
// The tick 3281 asks the server, at each save, to let the user also receive
// messages from them; it is never kept between showings.
// Window thread only.
#pragma once

#include "references/DlgSendingMessagesIds.h"

#include "velcore/catalog/DlgCatalog.h"
#include "velcore/records/ReferenceRecords.h"

#include "Domain/CInfoOrg.h"

#include <rowvane.h>

#include <map>

class CDlgSendingMessages : public CDlgCatalog, public DlgSendingMessagesIds
{
public:
    static constexpr int NEW_ROW_USER = 0x7ffffc17;
    static constexpr int USER_ID_LIMIT = 10;

    static constexpr unsigned TEXT_NOT_DEFINED = 50148;
    static constexpr unsigned TEXT_INCORRECT = 50164;
    static constexpr unsigned TEXT_ERROR = 50130;

    // The pickers the panel opens; the default opens the plug-in's dialogs,
    // tests answer in their place.
    class Pickers
    {
    public:
        virtual ~Pickers() = default;
        // The chosen user after OK, -1 otherwise.
        virtual int PickUser(HWND owner, int preselected);
        // The chosen organization key after OK, -1 otherwise; only keys that
        // are not taken are offered.
        virtual int PickOrganization(HWND owner, int preselected, const std::map<int, Mivo::CInfoOrg>& taken);
    };

    CDlgSendingMessages(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);
    ~CDlgSendingMessages() override;
    CDlgSendingMessages(const CDlgSendingMessages&) = delete;
    CDlgSendingMessages& operator=(const CDlgSendingMessages&) = delete;

    // Not owned; null goes back to the default.
    void SetPickers(Pickers* pickers) { m_pickers = pickers; }

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void OnDestroy() override;
    bool SetInfo(const void* record, bool ask) override;
    bool IsInsertMode(const void* record) override;
    void ClearFields() override;
    void FillFieldsByInfo(const void* record) override;
    void GetInfoFromFields(void* record) override;
    bool IsChanged(const void* first, const void* second) override;
    using CDlgCatalog::EnableControls;
    void EnableControls(const void* record) override;
    int CheckInputFields(int show) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnRowvaneNotify(HWND list, unsigned code, LPARAM record) override;

    const std::map<int, Mivo::CInfoOrg>& Organizations() const { return m_orgs; }
    HWND OrganizationList() const { return m_list; }

    static int CALLBACK OrganizationCellText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer,
                                             int size, tagROWVANE_NUMBER* number);
    static int CALLBACK CompareOrganizations(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                             const _SORTFIELD* fields);

private:
    const CInfoSendMsg* ShownRecord() const;
    void ClearList();
    void FillList();
    void ShowUserName(int userId);
    // The typed user identifier; false when the field holds no number.
    bool TypedUser(int& userId);
    int SelectedOrganization();
    void Refuse(int show, unsigned text, int label, int focus);
    Pickers& Pick() { return m_pickers != nullptr ? *m_pickers : m_defaultPickers; }

    std::map<int, Mivo::CInfoOrg> m_orgs;
    HWND m_list = nullptr;
    Pickers m_defaultPickers;
    Pickers* m_pickers = nullptr;
};
