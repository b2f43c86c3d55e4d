// A user's list of allowed network addresses (dialog 190, resizable): add,
// change and remove entries in a working copy of the caller's list. OK is
// offered only when the list differs from what the caller gave; after OK
// the caller takes the working list. The dialog sends nothing itself.
// Modal, user-interface thread only.
#pragma once

#include "common/panels/DlgAddressIpEditListIds.h"

#include "velcore/dialogs/ResizableDlg.h"
#include "velcore/records/UserRecords.h"

#include <string>

class CDlgAddressIpEditList : public CResizableDlg, public DlgAddressIpEditListIds
{
public:
    static constexpr int COLUMN_WIDTH = 218;

    // select: the entry to select first, or none.
    CDlgAddressIpEditList(CGlobalInfo* globalInfo, const CInfoAddressIP& addresses, const char* select);
    CDlgAddressIpEditList(const CDlgAddressIpEditList&) = delete;
    CDlgAddressIpEditList& operator=(const CDlgAddressIpEditList&) = delete;
    ~CDlgAddressIpEditList() override;

    // The caller's list after OK.
    const CInfoAddressIP& Addresses() const { return m_addresses; }

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void InitResizing() override;
    std::string GetSettingsDefaultPath() override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    void EnableControls() override;
    void VKOnRowAdd(int listId) override;
    void VKOnRowDelete(int listId) override;
    void OnDestroy() override;

    // Row texts and order: the datum is the entry's text.
    static int CALLBACK RowText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                tagROWVANE_NUMBER* number);
    static int CALLBACK CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                    const _SORTFIELD* fields);

    // Entered by the buttons; each answers whether the list changed.
    virtual bool Add();
    virtual bool Edit();
    virtual bool Remove();

protected:
    // The entry dialog over text (null: a new entry); true with the entered
    // text after OK.
    virtual bool EnterAddress(const char* text, std::string& entered);

private:
    void Fill();
    // The selected row's text, or null.
    const std::string* Selected() const;
    void SelectText(const std::string& text);

    CInfoAddressIP m_addresses;
    const CInfoAddressIP m_reference;
    std::string m_select;
    HWND m_list = nullptr;
    bool m_listReady = false;
};
