// Visitors of the domain objects and of the audit commands.
//
// The slot order of the Visit overloads is part of the binary contract with
// the client libraries built from the same sources: never reorder them.
// The visitors have no data and no virtual destructor; they are never
// deleted through these interfaces.
#pragma once

#include <string>

class DomainVisitorWrapper;

namespace Mivo
{
class CInfoOrg;
class CInfoUser;
class CInfoMivo2AuthProvider;
class CInfoUser2AuthProvider;
} // namespace Mivo

namespace Maudit
{
class CInfoAuditLogShort;
class CInfoAuditLog;
class CInfoAuditLogFilter;
class CInfoAuditLogByIdFilter;
class CInfoAuditActionDef;
class CInfoAuditLogCommandExportToXml;
class CCommandGetDeallibOpen;
} // namespace Maudit

// Reads into the visited object.
class IDomainVisitor
{
public:
    virtual void Visit(Mivo::CInfoOrg& object) = 0;
    virtual void Visit(Mivo::CInfoUser& object) = 0;
    virtual void Visit(Mivo::CInfoMivo2AuthProvider& object) = 0;
    virtual void Visit(Mivo::CInfoUser2AuthProvider& object) = 0;
    virtual void Visit(Maudit::CInfoAuditLogShort& object) = 0;
    virtual void Visit(Maudit::CInfoAuditLog& object) = 0;
    virtual void Visit(Maudit::CInfoAuditLogFilter& object) = 0;
    virtual void Visit(Maudit::CInfoAuditLogByIdFilter& object) = 0;
    virtual void Visit(Maudit::CInfoAuditActionDef& object) = 0;
    virtual void Visit(DomainVisitorWrapper& object) = 0;

protected:
    ~IDomainVisitor() = default;
};

// Writes from the visited object.
class IDomainConstVisitor
{
public:
    virtual void Visit(const Mivo::CInfoOrg& object) = 0;
    virtual void Visit(const Mivo::CInfoUser& object) = 0;
    virtual void Visit(const Mivo::CInfoMivo2AuthProvider& object) = 0;
    virtual void Visit(const Mivo::CInfoUser2AuthProvider& object) = 0;
    virtual void Visit(const Maudit::CInfoAuditLogShort& object) = 0;
    virtual void Visit(const Maudit::CInfoAuditLog& object) = 0;
    virtual void Visit(const Maudit::CInfoAuditLogFilter& object) = 0;
    virtual void Visit(const Maudit::CInfoAuditLogByIdFilter& object) = 0;
    virtual void Visit(const Maudit::CInfoAuditActionDef& object) = 0;
    virtual void Visit(const DomainVisitorWrapper& object) = 0;

protected:
    ~IDomainConstVisitor() = default;
};

class IMACommandVisitor
{
public:
    virtual void Visit(Maudit::CInfoAuditLogCommandExportToXml& command) = 0;
    virtual void Visit(Maudit::CCommandGetDeallibOpen& command) = 0;

protected:
    ~IMACommandVisitor() = default;
};

class IMACommandConstVisitor
{
public:
    virtual void Visit(const Maudit::CInfoAuditLogCommandExportToXml& command) = 0;
    virtual void Visit(const Maudit::CCommandGetDeallibOpen& command) = 0;

protected:
    ~IMACommandConstVisitor() = default;
};

// A request that is not a table read but a command on a table: it names
// the table and the command and carries its values and its result in the
// alert form the visitors give it.
class IMACommand
{
public:
    virtual ~IMACommand() = default;
    virtual std::string getTableName() const = 0;
    virtual std::string getCommandName() const = 0;
    virtual void Accept(IMACommandConstVisitor* visitor) const = 0;
    virtual void Accept(IMACommandVisitor* visitor) = 0;
};
