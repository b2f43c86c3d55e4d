// The result of the expiring-users report: the users whose rights,
// certificates or log-on passwords run out within a number of days. The
// report fills the sets; this record only holds and carries them. It keeps
// the wrapper's defaults for the key (none), equality (never) and display
// name (the table name).
#pragma once

#include "DomainObject.h"
#include "DomainTables.h"

#include <set>
#include <string>

namespace Mivo
{

class CInfoExpiredUsers : public DomainVisitorWrapper
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Mivo_CInfoExpiredUsers;

    CInfoExpiredUsers() = default;
    CInfoExpiredUsers(int checkDays, int serviceCheckDays) : CheckDays(checkDays), ServiceCheckDays(serviceCheckDays) {}
    CInfoExpiredUsers(const CInfoExpiredUsers&) = default;
    CInfoExpiredUsers& operator=(const CInfoExpiredUsers&) = default;

    std::string TableName() const override { return TABLE_NAME; }
    void FromAlert(void* alert) override;
    void ToAlert(void* alert) const override;

    // At least one of the six sets holds a user.
    bool DataPresent() const;

    int CheckDays = 0;        // look-ahead in days for ordinary users
    int ServiceCheckDays = 0; // look-ahead in days for service users
    bool HasOpenCertificates = false;
    std::set<int> RightsUsers;
    std::set<int> RightsServiceUsers;
    std::set<int> CertificatesUsers;
    std::set<int> CertificatesServiceUsers;
    std::set<int> PasswordsUsers;
    std::set<int> PasswordsServiceUsers;
};

} // namespace Mivo
