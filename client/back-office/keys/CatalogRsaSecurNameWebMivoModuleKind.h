// One user's web login in another authorisation system (table
// "RSA_SECUR_NAME", the web kind), read once: the catalog joins the plug-in's
// catalog list when made and leaves it when destroyed. With a login given,
// the server answers the rows of other users that hold it. Window thread
// only.
#pragma once

#include "common/catalogs/OneRecordCatalog.h"

#include "velcore/records/KeyRecords.h"

#include <string>

class CGlobalInfo;

class CCatalogRsaSecurNameWebMivoModuleKind : public korrin::COneRecordCatalog<CInfoRsaSecurName>
{
public:
    static constexpr int CATALOG_TYPE = 21;
    static constexpr const char* TABLE_NAME = "RSA_SECUR_NAME";

    // The GetTable's filter is "USERKIND" (user, web kind, login).
    CCatalogRsaSecurNameWebMivoModuleKind(CGlobalInfo* globalInfo, int userId, const std::string& login);
    ~CCatalogRsaSecurNameWebMivoModuleKind() override;

    bool IsCatalogType(int type) override { return type == CATALOG_TYPE; }

    const CInfoRsaSecurName& GetRecord() const { return LoadedRecord(); }

private:
    void ReadRow(CAlert& row, CInfoRsaSecurName& record) override;
};
