// Reads arbitrary bytes as an alert through every reading form of the
// domain objects and audit commands (the reading visitor), the records that
// read themselves, and the change-notification reader for objects. Nothing
// may crash, leak, read outside the image or allocate for a count the bytes
// do not hold; every failure must be one of the documented exceptions.
#include "Alert.h"
#include "Domain/AlertVisitors.h"
#include "Domain/AuditCommands.h"
#include "Domain/CInfoSecurityTag.h"
#include "Domain/CInfoVendle.h"
#include "Domain/ChangeNotification.h"
#include "Domain/DomainFactory.h"
#include "Domain/RoleConflicts.h"
#include "LastLoginInfo.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// Runs one reader over a fresh alert of the bytes; a documented failure
// ends the run, anything else escapes and stops the fuzzer.
void Run(const uint8_t* data, size_t size, const std::function<void(CAlert&)>& reader)
{
    CAlert alert(data, static_cast<unsigned>(size));
    try
    {
        reader(alert);
    }
    catch (const CAlertException&)
    {
    }
    catch (const std::runtime_error&)
    {
    }
}

// Reads an object of the table and, when that worked, writes it again.
void ReadObject(CAlert& alert, const char* table)
{
    std::unique_ptr<IDomain> object(DomainFactory::CreateObjectInternal(table, nullptr));
    CFromAlertDomainVisitor reader(&alert);
    object->Accept(&reader);
    CAlert again;
    CToAlertDomainVisitor writer(&again);
    object->Accept(&writer);
}

template <class Command>
void ReadCommand(CAlert& alert)
{
    Command command;
    CFromAlertDomainVisitor reader(&alert);
    command.Accept(&reader);
    CAlert again;
    CToAlertDomainVisitor writer(&again);
    command.Accept(&writer);
}

bool IsCompressedNotification(CAlert& alert)
{
    // A compressed kind-1 notification may legally claim up to the wire
    // bound when inflated; that only makes each run slow, so those inputs
    // go through the compression fuzzer instead.
    try
    {
        alert.set_begin();
        std::string text;
        int number = 0;
        alert >> text >> text >> number >> number >> text >> number >> number;
        return number == 1;
    }
    catch (const CAlertException&)
    {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;

#define DOMAIN_TABLE(ns, cls, name) Run(data, size, [](CAlert& a) { ReadObject(a, name); });
#include "Domain/DomainTables.def"
#undef DOMAIN_TABLE

    Run(data, size, [](CAlert& a) { ReadCommand<Maudit::CInfoAuditLogCommandExportToXml>(a); });
    Run(data, size, [](CAlert& a) { ReadCommand<Maudit::CCommandGetDeallibOpen>(a); });

    Run(data, size,
        [](CAlert& a)
        {
            Mivo::CInfoVendle admin;
            admin.FromAlert(a, true);
            CAlert again = admin.ToAlert();
        });
    Run(data, size,
        [](CAlert& a)
        {
            Mivo::ConflictRolesInfo info;
            info.FromAlert(a);
            CAlert again;
            info.ToAlert(again);
        });
    Run(data, size,
        [](CAlert& a)
        {
            Mivo::ErrorSaveRoleInfo info;
            info.FromAlert(a);
            CAlert again;
            info.ToAlert(again);
        });
    Run(data, size, [](CAlert& a) { Mivo::CInfoUserSeccTag tags(a); });
    Run(data, size,
        [](CAlert& a)
        {
            LastLoginInfo info;
            info.FromAlert(a);
            (void)info.GetStrLastLogin();
        });
    Run(data, size,
        [](CAlert& a)
        {
            if (IsCompressedNotification(a))
                return;
            ChangeNotification notification = ChangeNotification::ConvertFrom(a);
            CAlert again = notification.ConvertTo();
        });
    return 0;
}
