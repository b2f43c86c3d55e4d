// One user's extra information (telephone, SMS number, e-mail) from table
// "USER_EI": a windowless catalog made for one read and thrown away. Window
// thread only; the read blocks it until the reply or the time-out.
#pragma once

#include "common/catalogs/OneRecordCatalog.h"

#include "velcore/records/UserRecords.h"

class CGlobalInfo;

class CCatalogUserExtraInfo : public korrin::COneRecordCatalog<CInfoUserExtra>
{
public:
    static constexpr int CATALOG_TYPE = 16;
    static constexpr const char* TABLE_NAME = "USER_EI";

    // Makes the request object for the user, with the filter "USER"; sends
    // nothing.
    CCatalogUserExtraInfo(CGlobalInfo* globalInfo, int userId);
    ~CCatalogUserExtraInfo() override;

    bool IsCatalogType(int) override { return true; }

    // The record once a reply was read, else null.
    const CInfoUserExtra* GetRecord() const { return IsLoaded() ? &LoadedRecord() : nullptr; }

private:
    void ReadRow(CAlert& row, CInfoUserExtra& record) override;
};
