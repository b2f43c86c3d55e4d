#include "CatalogRsaKey.h"

#include "ReferenceCatalog.h"

CCatalogRsaKey::CCatalogRsaKey(CGlobalInfo* globalInfo, bool queryNow)
    : CListlessCatalog<19>(globalInfo, nullptr, TABLE_NAME, queryNow, nullptr)
{
    m_personFilter.name = "PERSON";
}

const _CATALOG_FILTER* CCatalogRsaKey::PersonFilter(int person)
{
    if (person < 0)
        return nullptr;
    m_personFilter.params = CAlert();
    m_personFilter.params << korrin::refcat::Pair("PERSON_ID", person);
    return &m_personFilter;
}

bool CCatalogRsaKey::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (request == nullptr || request->GetFrom() != Sender())
        return false;
    Keys read;
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        CInfoRsaKey key;
        char secret = 'n';
        char disabled = 'n';
        std::string keyTime;
        row >> key.m_userId >> key.m_personId;
        korrin::refcat::ReadName(row, key.m_person);
        row >> key.m_orgCode >> key.m_orgName >> key.m_keyId >> key.m_rsaKeyId >> secret >> key.m_keyBits >> keyTime >>
            key.m_rsaKey >> disabled;
        key.m_keySecret = std::string(1, secret);
        key.m_keyDisabled = std::string(1, disabled);
        read.insert_or_assign(key.m_keyId, key);
    }
    m_keys.swap(read);
    SetDataLoaded(true);
    return true;
}

void CCatalogRsaKey::Clear()
{
    CCatalog::Clear();
    m_keys.clear();
}
