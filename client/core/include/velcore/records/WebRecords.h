// Records of the web trading front end: web users, administrators and the
// addresses they may come from, web rights, system parameters, logins and
// the classes offered on the web. The client core only carries, compares and
// copies them for plug-ins that manage the web front end; the field order,
// types and defaults (WebRecords.def) are part of the interface.
#pragma once

#include "velcore/records/KeyRecords.h"
#include "velcore/records/RecordShape.h"
#include "velcore/records/ReferenceRecords.h"

#include "Domain/CInfoUser.h"

#include <set>
#include <string>

#include "velcore/rows/WebRecords.def"

// A user of the web front end; catalog type 48.
class VELCORE_API CInfoWebUser
{
public:
    VEL_RECORD_DECLARE(CInfoWebUser, CONSTRUCTOR, DESTRUCTOR, EQUALITY, CLEAR)
    explicit CInfoWebUser(int id);
    // The password is copied by CInfoPassword's copy constructor, so a
    // hidden-password marker becomes an empty password; assign to keep it.
    CInfoWebUser(const CInfoWebUser& other);
    // Copies nothing when the source is equal already.
    CInfoWebUser& operator=(const CInfoWebUser& other);
    bool operator<(const CInfoWebUser& other) const;

    VEL_DECLARE_FIELDS(VEL_CINFOWEBUSER_FIELDS)
};

// An administrator of the web front end; catalog type 52.
class VELCORE_API CInfoWebAdmin
{
public:
    // Both keys take the argument.
    explicit CInfoWebAdmin(int id = EMPTY_ROW_KEY);
    VEL_RECORD_DECLARE(CInfoWebAdmin, COPY, DESTRUCTOR, ASSIGN)
    // The login, the value and the password; the keys and m_value2 are not
    // compared.
    bool operator==(const CInfoWebAdmin& other) const;
    bool operator!=(const CInfoWebAdmin& other) const;
    bool operator<(const CInfoWebAdmin& other) const;

    VEL_DECLARE_FIELDS(VEL_CINFOWEBADMIN_FIELDS)
};

// The addresses from which web administrators may connect.
VEL_RECORD_CLASS(CInfoWebADMIN_IP, VEL_CINFOWEBADMIN_IP_FIELDS, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN, EQUALITY, CLEAR)

// A web right.
VEL_RECORD_CLASS(CInfoWebSecPerm, VEL_CINFOWEBSECPERM_FIELDS, CONSTRUCTOR, COPY, DESTRUCTOR, EQUALITY, ASSIGN_CHANGED)

// A web system parameter.
VEL_RECORD_CLASS(CInfoWebSYSPAR, VEL_CINFOWEBSYSPAR_FIELDS, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN, EQUALITY, CLEAR)

// A web login.
VEL_RECORD_CLASS(CInfoWecRsaSecName, VEL_CINFOWECRSASECNAME_FIELDS, CONSTRUCTOR, COPY, DESTRUCTOR, EQUALITY,
                 ASSIGN_CHANGED)

// A security class as the web front end offers it; catalog type 47.
class VELCORE_API CInfoWebClass
{
public:
    explicit CInfoWebClass(const std::string& key);
    // The code, the description in the thread's language at this moment, the
    // flag, and whether the class is of type 3; the key stays empty.
    CInfoWebClass(const CInfoSecClass& secClass, bool flag);
    // Only the empty row is built from a number: any other value throws
    // std::invalid_argument.
    explicit CInfoWebClass(int psevdoKey = EMPTY_ROW_KEY);
    VEL_RECORD_DECLARE(CInfoWebClass, COPY, DESTRUCTOR)
    // Copies nothing when the source is equal already, so a source that
    // differs only in the key leaves the key unchanged.
    CInfoWebClass& operator=(const CInfoWebClass& other);
    // The code ignoring letter case, the rest exactly; the key takes no part.
    bool operator==(const CInfoWebClass& other) const;
    bool operator!=(const CInfoWebClass& other) const;
    // By the key, ignoring letter case.
    bool operator<(const CInfoWebClass& other) const;

    VEL_DECLARE_FIELDS(VEL_CINFOWEBCLASS_FIELDS)
};

// A web class being imported.
class VELCORE_API CInfoWebClassImport
{
public:
    CInfoWebClassImport(const CInfoSecClass& secClass, bool flag);
    // The web-class part as for the empty row.
    CInfoWebClassImport();
    VEL_RECORD_DECLARE(CInfoWebClassImport, COPY, DESTRUCTOR)
    // Copies nothing when the source is equal already.
    CInfoWebClassImport& operator=(const CInfoWebClassImport& other);
    // As the web class compares, plus the key exactly and the import value.
    bool operator==(const CInfoWebClassImport& other) const;
    bool operator!=(const CInfoWebClassImport& other) const;

    VEL_DECLARE_FIELDS(VEL_CINFOWEBCLASSIMPORT_FIELDS)
};
