// The persons of the platform's users (table "PERSONS"): a name and the
// organisation each. No menu opens it; the client program asks for it. A
// changed person is told to every open catalog, which keeps the users'
// names current.
#pragma once

#include "kit/ReferenceCatalog.h"

#include "Domain/CInfoUser.h"

class CCatalogMivoPersons : public TReferenceCatalog<Mivo::CInfoPerson, 5, &Mivo::CInfoPerson::PersonId>
{
public:
    static constexpr const char* TABLE_NAME = "PERSONS";

    CCatalogMivoPersons(CGlobalInfo* globalInfo, bool query);

    // Each save builds its own request object, as the markets do.
    void SendAlert(const void* row) override;

    // The edit panel, made once the catalog has its list window (a catalog
    // without a window edits nothing).
    CDlgCatalog* GetDlgEdit() override;

protected:
    void ReadRow(CAlert& row, Mivo::CInfoPerson& record) override;
    void WriteModify(CAlert& data, const Mivo::CInfoPerson& record, const std::string& function) override;
    std::string CellText(const Mivo::CInfoPerson& record, int columnId, double& value) override;
    std::string DeleteSubject(const Mivo::CInfoPerson& record) const override;
    void AfterReplyApplied(const IRequestInfo& reply, const Mivo::CInfoPerson* stored) override;
};
