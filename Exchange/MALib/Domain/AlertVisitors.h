// The visitors that turn domain objects and audit commands into alert
// fields and back, in each class's positional form (DomainForms.def; the
// wrapper family writes and reads its own form).
//
// Neither visitor owns its alert; the caller keeps it alive while the
// visitor is used. A visitor over a null alert does nothing. Readers do
// not check the field count before reading: an alert that ends early or
// holds a field of another type throws CAlertException, which propagates
// to the caller; the object then holds whatever was read before.
#pragma once

#include "Alert.h"
#include "DomainVisitor.h"

class CToAlertDomainVisitor : public IDomainConstVisitor, public IMACommandConstVisitor
{
public:
    explicit CToAlertDomainVisitor(CAlert* alert) : m_alert(alert) {}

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

    // Table name, command name, then one nested alert of the command's own
    // fields.
    void Visit(const Maudit::CInfoAuditLogCommandExportToXml& command) override;
    void Visit(const Maudit::CCommandGetDeallibOpen& command) override;

private:
    CAlert* m_alert;
};

class CFromAlertDomainVisitor : public IDomainVisitor, public IMACommandVisitor
{
public:
    // The commands' texts of failure (std::runtime_error).
    static constexpr const char* INCORRECT_TABLE_NAME = "Incorrect table name";
    static constexpr const char* INCORRECT_COMMAND_NAME = "Incorrect command name";

    explicit CFromAlertDomainVisitor(CAlert* alert) : m_alert(alert) {}

    void Visit(Mivo::CInfoOrg& object) override;
    void Visit(Mivo::CInfoUser& object) override;
    void Visit(Mivo::CInfoMivo2AuthProvider& object) override;
    void Visit(Mivo::CInfoUser2AuthProvider& object) override;
    void Visit(Maudit::CInfoAuditLogShort& object) override;
    void Visit(Maudit::CInfoAuditLog& object) override;
    void Visit(Maudit::CInfoAuditLogFilter& object) override;
    void Visit(Maudit::CInfoAuditLogByIdFilter& object) override;
    void Visit(Maudit::CInfoAuditActionDef& object) override;
    void Visit(DomainVisitorWrapper& object) override;

    // Checks the table and command names (runtime errors
    // INCORRECT_TABLE_NAME / INCORRECT_COMMAND_NAME) and reads the command's
    // fields. The command changes only when everything was read.
    void Visit(Maudit::CInfoAuditLogCommandExportToXml& command) override;
    void Visit(Maudit::CCommandGetDeallibOpen& command) override;

private:
    CAlert* m_alert;
};

// A domain object or command in its alert form, as CToAlertDomainVisitor
// writes it.
template <class T>
CAlert AlertOf(const T& object)
{
    CAlert alert;
    CToAlertDomainVisitor writer(&alert);
    object.Accept(&writer);
    return alert;
}
