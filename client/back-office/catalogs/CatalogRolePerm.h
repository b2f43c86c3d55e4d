// The trade roles (table "ROLE_PERM"), one row per role, kept by identifier.
// Window thread only.
#pragma once

#include "CatalogTemplate.h"

#include "Domain/CInfoRolePerm.h"

class CCatalogRolePerm : public TCatalogBase<Mivo::CInfoRolePerm, 35, 40551>
{
public:
    static constexpr const char* TABLE_NAME = Mivo::CInfoRolePerm::TABLE_NAME;

    // With queryNow the first GetTable goes out at once, without waiting.
    CCatalogRolePerm(CGlobalInfo* globalInfo, bool queryNow);

    // ---- rolerights: the role panel ----
    // The panel CDlgRolePerm, made once while the catalog has a window.
    CDlgCatalog* GetDlgEdit() override;
    // An answer whose request names the open panel goes to the panel's
    // rights reader; the catalog's own answers as before.
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    // The refill that follows a taken answer is skipped after a panel's one:
    // the roles did not change.
    void Fill() override;

private:
    bool m_panelAnswer = false;
    // (end of rolerights)
};
