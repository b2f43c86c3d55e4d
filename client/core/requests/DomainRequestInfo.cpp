/*
 * Carries a request whose payload is a domain object owned by the request. SetData has the factory
 * make that object from the caller's, looked up by table name in this library's registry, and
 * FreeData deletes it. Copying a request goes through SetData again, so two requests never delete
 * the same object.
 */
#include "velcore/requests/DomainRequestInfo.h"

#include "velcore/plugin/RequestCounter.h"

#include "Domain/DomainFactory.h"

namespace
{
// This library's own registry, as the domain factory would bind it.
IDomainFactoryObject* FindRegistered(const char* tableName)
{
    return static_cast<IDomainFactoryObject*>(FindDomainFactory(tableName));
}
} // namespace

CDomainRequestInfo::CDomainRequestInfo(_CATALOG_TYPE type, const std::string& databaseName, const std::string& function,
                                       const std::string& tableName, const void* source)
    : CRequestInfoCommon(type, databaseName, function, tableName, source)
{
}

CDomainRequestInfo::CDomainRequestInfo(const CDomainRequestInfo& other) : CRequestInfoCommon(other)
{
    SetData(other.m_pDomain);
}

CDomainRequestInfo::~CDomainRequestInfo()
{
    FreeData();
}

void* CDomainRequestInfo::GetData() const
{
    return m_pDomain;
}

bool CDomainRequestInfo::SetData(const void* object)
{
    // The pointer must have been an IDomain pointer before it became void. Passing the held object
    // back changes nothing; null drops the held object and returns false.
    const IDomain* domain = static_cast<const IDomain*>(object);
    if (domain == m_pDomain)
        return true;
    FreeData();
    if (domain == nullptr)
        return false;
    m_pDomain = DomainFactory::CreateThrough(&FindRegistered, domain->TableName(), domain);
    return true;
}

IRequestInfo* CDomainRequestInfo::CreateCopy() const
{
    return new CDomainRequestInfo(*this);
}

void CDomainRequestInfo::FreeData()
{
    delete m_pDomain;
    m_pDomain = nullptr;
}
