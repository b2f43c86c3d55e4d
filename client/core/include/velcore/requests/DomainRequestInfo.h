// Request objects over domain objects, and two visitors of domain objects:
// one names an object for questions and messages, the other fills audit
// objects and commands with random values for trials of the audit screens.
//
// Ownership: a CDomainRequestInfo owns its copy of the domain object; copies
// of the request never share it.
//
// Threads: none of these classes is locked; the random visitor shares its
// generator and its action-definition counter with the whole process and is
// meant for one thread.
#pragma once

#include "velcore/requests/RequestInfo.h"

#include "Domain/DomainObject.h"
#include "Domain/DomainVisitor.h"

#include <cstdint>
#include <stdexcept>
#include <string>

class VELCORE_API CDomainRequestInfo : public CRequestInfoCommon
{
public:
    CDomainRequestInfo(_CATALOG_TYPE type, const std::string& databaseName, const std::string& function,
                       const std::string& tableName, const void* source);
    // Every field, the request number included, and a copy of its own of
    // the object.
    CDomainRequestInfo(const CDomainRequestInfo& other);
    CDomainRequestInfo& operator=(const CDomainRequestInfo&) = delete;
    ~CDomainRequestInfo() override;

    // The held IDomain*, or null.
    void* GetData() const override;
    // object is an IDomain*. The one held already: true. Otherwise the held
    // object goes; null answers false. Else a copy is made by the domain
    // factory of the object's table name (a factory registered under that
    // name first) and held; true even when no copy could be made, in which
    // case nothing is held.
    bool SetData(const void* object) override;
    IRequestInfo* CreateCopy() const override;

protected:
    void FreeData();

    IDomain* m_pDomain = nullptr;
};

class VELCORE_API CNotImplementedException : public std::logic_error
{
public:
    // "Function not yet implemented".
    CNotImplementedException();
};

// After a visit, m_displayName names the object; classes without a name of
// their own leave it as it was.
class VELCORE_API CDisplayNameVisitor : public IDomainConstVisitor
{
public:
    CDisplayNameVisitor();
    CDisplayNameVisitor(const CDisplayNameVisitor& other);
    CDisplayNameVisitor(CDisplayNameVisitor&& other) noexcept;
    CDisplayNameVisitor& operator=(const CDisplayNameVisitor& other);
    CDisplayNameVisitor& operator=(CDisplayNameVisitor&& other) noexcept;
    virtual ~CDisplayNameVisitor();

    std::string m_displayName;

protected:
    void Visit(const Mivo::CInfoOrg& object) override;
    void Visit(const Mivo::CInfoUser& object) override;
    void Visit(const Mivo::CInfoMivo2AuthProvider& object) override;
    void Visit(const Mivo::CInfoUser2AuthProvider& object) override;
    void Visit(const Maudit::CInfoAuditLogShort& object) override;
    void Visit(const Maudit::CInfoAuditLog& object) override;
    void Visit(const Maudit::CInfoAuditLogFilter& object) override;
    void Visit(const Maudit::CInfoAuditLogByIdFilter& object) override;
    void Visit(const Maudit::CInfoAuditActionDef& object) override;
    void Visit(const DomainVisitorWrapper& object) override;
};

class VELCORE_API CRandomDomainVisitor : public IDomainVisitor, public IMACommandVisitor
{
public:
    CRandomDomainVisitor();
    CRandomDomainVisitor(const CRandomDomainVisitor& other);
    CRandomDomainVisitor& operator=(const CRandomDomainVisitor& other);
    virtual ~CRandomDomainVisitor();

    // The two-factor providers have no random form: these throw a copy of
    // s_NotImplementedException.
    void Visit(Mivo::CInfoMivo2AuthProvider& object) override;
    void Visit(Mivo::CInfoUser2AuthProvider& object) override;
    void Visit(Maudit::CInfoAuditLogShort& object) override;
    void Visit(Maudit::CInfoAuditLog& object) override;
    void Visit(Maudit::CInfoAuditLogFilter& object) override;
    void Visit(Maudit::CInfoAuditLogByIdFilter& object) override;
    // Takes the next number of a process-wide counter as its identifier.
    void Visit(Maudit::CInfoAuditActionDef& object) override;
    // The classes below get nothing.
    void Visit(Mivo::CInfoOrg& object) override;
    void Visit(Mivo::CInfoUser& object) override;
    void Visit(DomainVisitorWrapper& object) override;

    void Visit(Maudit::CInfoAuditLogCommandExportToXml& command) override;
    void Visit(Maudit::CCommandGetDeallibOpen& command) override;

    // A number in [0, maxValue], or [1, maxValue] without zero; a maxValue
    // of 0 or less throws std::invalid_argument.
    static int GetPositiveNumber(int maxValue, bool zeroAllowed);
    // a + the integer part of (r / 32768) * (b - a + 1), r the next value of
    // the visitor's own 15-bit generator (seeded once from the time).
    static int GetRandomNumber(int a, int b);
    // Up to maxLength characters from the first run of letters of the
    // current C locale.
    static std::string GetRandomText(int maxLength);

    static const CNotImplementedException s_NotImplementedException;
};
