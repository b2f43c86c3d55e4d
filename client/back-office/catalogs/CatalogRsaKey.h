// The product keys of the platform's persons (table "RSA_KEY", catalog type
// 19), kept by key identifier; the person filter narrows them to one
// person's keys. Window thread only.
#pragma once

#include "CatalogTemplate.h"

#include "velcore/KeyRecords.h"

#include <map>

class CCatalogRsaKey : public CListlessCatalog<19>
{
public:
    static constexpr const char* TABLE_NAME = "RSA_KEY";
    using Keys = std::map<int, CInfoRsaKey>;

    // With queryNow every key is asked for at once, without waiting.
    CCatalogRsaKey(CGlobalInfo* globalInfo, bool queryNow);

    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    void Clear() override;

    // The filter "PERSON" with {"PERSON_ID", person}; null (every key) for
    // a negative person. Valid until the next call.
    const _CATALOG_FILTER* PersonFilter(int person);
    const Keys& GetKeys() const { return m_keys; }

private:
    Keys m_keys;
    _CATALOG_FILTER m_personFilter;
};
