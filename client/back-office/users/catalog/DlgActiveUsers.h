// The active users: the read-only panel of one connection (dialog 542) and
// the filter of the list (dialog 543), which narrows it by a substring and
// by one user. Both are made by the active-users catalog. Window thread
// only.
#pragma once

#include "users/catalog/DlgActiveUsersIds.h"
#include "velcore/catalog/DlgCatalog.h"
#include "velcore/dialogs/DlgFilters.h"

#include "Domain/CInfoActiveUser.h"

#include <string>

class CDlgActiveUsers : public CDlgCatalog, public DlgActiveUsersIds
{
public:

    CDlgActiveUsers(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);

    // "Tarvel" for 0, "MDealerAPI" for 1, "Undefined" for any other kind.
    static std::string KindText(int kind);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void ClearFields() override;
    void FillFieldsByInfo(const void* row) override;
    void GetInfoFromFields(void*) override {}
    bool IsChanged(const void*, const void*) override { return false; }
    bool IsInsertMode(const void* row) override;
    bool SetInfo(const void* row, bool ask) override;

protected:
    // The user's full name; with the plug-in's lookup, loading allowed.
    virtual std::string FullName(int userId) const;
};

class CDlgActiveUsersFilter : public CDlgFilters, public DlgActiveUsersFilterIds
{
public:
    // How soon the list follows a button.
    static constexpr unsigned REFILL_MS = 50;

    CDlgActiveUsersFilter(ICatalogWindow* catalog, CGlobalInfo* globalInfo);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void OnConnectionEvent(int connected) override;
    // The address of userId: the catalog reads it as its user filter.
    const void* GetInfo() override { return &m_userId; }

    int GetUserId() const { return m_userId; }
    // Whether a row of that user and those texts passes the filter: a
    // negative user id keeps every user, the upper-cased substring must be
    // empty or found in one of the texts.
    static bool Passes(int filterUser, const std::string& upperText, const Mivo::CInfoActiveUser& row,
                       const std::string& fullName);

protected:
    // The user selection: true with the chosen user's id after OK.
    virtual bool ChooseUser(int preselected, int& chosen);
    // The user's full name from the local store, false when it has none.
    virtual bool FindLocalUser(int userId, std::string& fullName) const;

private:
    int m_userId = -1;
};
