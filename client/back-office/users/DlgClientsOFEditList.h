// "User's permissions for sending messages" (dialog 215, resizable): the
// organisations to whose users a user may send messages and whether the
// user also receives messages from them. The dialog edits copies; after OK
// the caller takes the working organisations and flag. OK is offered only
// when something changed and the dialog is not read only.
// Modal, window thread only.
#pragma once

#include "kit/PickerList.h"
#include "users/DlgClientsOFEditListIds.h"
#include "velcore/dialogs/ResizableDlg.h"

#include "Domain/CInfoOrg.h"

#include <map>
#include <string>
#include <vector>

class CDlgClientsOFEditList : public korrin::pickers::TPickerList<CResizableDlg>, public DlgClientsOFEditListIds
{
public:
    // The list layout is kept beside the organisation picker's.
    static constexpr int SETTINGS_KIND = 4;
    static constexpr const char* SETTINGS_KEY = "CDlgClientsOFEditList";

    using Organisations = std::map<int, Mivo::CInfoOrg>;

    CDlgClientsOFEditList(CGlobalInfo* globalInfo, const Organisations* organisations, bool receive,
                          const std::string& userName, const std::string& userOrganisation, bool readOnly);
    CDlgClientsOFEditList(const CDlgClientsOFEditList&) = delete;
    CDlgClientsOFEditList& operator=(const CDlgClientsOFEditList&) = delete;
    ~CDlgClientsOFEditList() override;

    // After OK: what the caller takes.
    const Organisations& WorkingOrganisations() const { return m_working; }
    bool WorkingReceive() const { return m_receive; }
    bool IsChanged() const;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void InitResizing() override;
    std::string GetSettingsDefaultPath() override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    void EnableControls() override;

    // The buttons; each answers whether the working map changed.
    bool Add();
    bool AddAll();
    bool Remove();
    bool Clear();

protected:
    std::string SettingsKey() const override { return SETTINGS_KEY; }
    // The organisation picker over the organisations not listed yet; the
    // chosen identifier, -1 for none.
    virtual int ChooseOrganisation(int preselected);

private:
    void Fill();
    // The organisation of the selected row, or null.
    const Mivo::CInfoOrg* Selected() const;
    static int CALLBACK RowText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                tagROWVANE_NUMBER* number);
    static int CALLBACK CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                    const _SORTFIELD* fields);
    const Mivo::CInfoOrg* RowOrganisation(LONG_PTR datum) const;

    Organisations m_loaded;
    Organisations m_working;
    bool m_receiveLoaded;
    bool m_receive;
    std::string m_userName;
    std::string m_userOrganisation;
    bool m_readOnly;
    // The rows' organisations in the order they were put in (data are
    // positions + 1, so that no row carries 0).
    std::vector<int> m_rows;
};
