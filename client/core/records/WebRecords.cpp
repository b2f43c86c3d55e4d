#include "velcore/WebRecords.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace
{
char Folded(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Folded(x) == Folded(y); });
}

bool LessNoCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return static_cast<unsigned char>(Folded(x)) < static_cast<unsigned char>(Folded(y)); });
}
} // namespace

// ---- CInfoWebUser

CInfoWebUser::CInfoWebUser() = default;
CInfoWebUser::CInfoWebUser(int id) : m_id(id)
{
}
CInfoWebUser::CInfoWebUser(const CInfoWebUser& other) = default;
CInfoWebUser::~CInfoWebUser() = default;
VEL_RECORD_COMPARE_FIRST(CInfoWebUser, VEL_CINFOWEBUSER_FIELDS)
VEL_RECORD_EQUALITY(CInfoWebUser, VEL_CINFOWEBUSER_FIELDS)

bool CInfoWebUser::operator<(const CInfoWebUser& other) const
{
    return m_id < other.m_id;
}

void CInfoWebUser::Clear()
{
    // Assignment takes the fresh record's marker as it is (a copy would
    // empty it).
    *this = CInfoWebUser();
}

// ---- CInfoWebAdmin

CInfoWebAdmin::CInfoWebAdmin(int id) : m_id(id), m_adminId(id)
{
}
CInfoWebAdmin::CInfoWebAdmin(const CInfoWebAdmin& other) = default;
CInfoWebAdmin::~CInfoWebAdmin() = default;
CInfoWebAdmin& CInfoWebAdmin::operator=(const CInfoWebAdmin& other) = default;
VEL_RECORD_EQUALITY(CInfoWebAdmin, VEL_CINFOWEBADMIN_FIELDS)

bool CInfoWebAdmin::operator<(const CInfoWebAdmin& other) const
{
    return m_id < other.m_id;
}

// ---- CInfoWebADMIN_IP

CInfoWebADMIN_IP::CInfoWebADMIN_IP() = default;
CInfoWebADMIN_IP::CInfoWebADMIN_IP(const CInfoWebADMIN_IP& other) = default;
CInfoWebADMIN_IP::~CInfoWebADMIN_IP() = default;
CInfoWebADMIN_IP& CInfoWebADMIN_IP::operator=(const CInfoWebADMIN_IP& other) = default;
VEL_RECORD_EQUALITY(CInfoWebADMIN_IP, VEL_CINFOWEBADMIN_IP_FIELDS)

void CInfoWebADMIN_IP::Clear()
{
    m_addresses.clear();
}

// ---- CInfoWebSecPerm

CInfoWebSecPerm::CInfoWebSecPerm() = default;
CInfoWebSecPerm::CInfoWebSecPerm(const CInfoWebSecPerm& other) = default;
CInfoWebSecPerm::~CInfoWebSecPerm() = default;
VEL_RECORD_COMPARE_FIRST(CInfoWebSecPerm, VEL_CINFOWEBSECPERM_FIELDS)
VEL_RECORD_EQUALITY(CInfoWebSecPerm, VEL_CINFOWEBSECPERM_FIELDS)

// ---- CInfoWebSYSPAR

CInfoWebSYSPAR::CInfoWebSYSPAR() = default;
CInfoWebSYSPAR::CInfoWebSYSPAR(const CInfoWebSYSPAR& other) = default;
CInfoWebSYSPAR::~CInfoWebSYSPAR() = default;
CInfoWebSYSPAR& CInfoWebSYSPAR::operator=(const CInfoWebSYSPAR& other) = default;
VEL_RECORD_EQUALITY(CInfoWebSYSPAR, VEL_CINFOWEBSYSPAR_FIELDS)

void CInfoWebSYSPAR::Clear()
{
    *this = CInfoWebSYSPAR();
}

// ---- CInfoWecRsaSecName

CInfoWecRsaSecName::CInfoWecRsaSecName() = default;
CInfoWecRsaSecName::CInfoWecRsaSecName(const CInfoWecRsaSecName& other) = default;
CInfoWecRsaSecName::~CInfoWecRsaSecName() = default;
VEL_RECORD_COMPARE_FIRST(CInfoWecRsaSecName, VEL_CINFOWECRSASECNAME_FIELDS)
VEL_RECORD_EQUALITY(CInfoWecRsaSecName, VEL_CINFOWECRSASECNAME_FIELDS)

// ---- CInfoWebClass

CInfoWebClass::CInfoWebClass(const std::string& key) : m_key(key)
{
}

CInfoWebClass::CInfoWebClass(const CInfoSecClass& secClass, bool flag)
    : m_code(secClass.m_code), m_desc(secClass.GetClassInfoLang()), m_flag(flag), m_typeThree(secClass.m_type == 3)
{
}

CInfoWebClass::CInfoWebClass(int psevdoKey)
{
    if (psevdoKey != EMPTY_ROW_KEY)
        throw std::invalid_argument("psevdoKey must be EMPTY_ROW_KEY");
}

CInfoWebClass::CInfoWebClass(const CInfoWebClass& other) = default;
CInfoWebClass::~CInfoWebClass() = default;
VEL_RECORD_COMPARE_FIRST(CInfoWebClass, VEL_CINFOWEBCLASS_FIELDS)

bool CInfoWebClass::operator==(const CInfoWebClass& other) const
{
    return EqualNoCase(m_code, other.m_code) VEL_EQUAL_TERMS(VEL_CINFOWEBCLASS_FIELDS);
}

VEL_RECORD_INEQUALITY(CInfoWebClass)

bool CInfoWebClass::operator<(const CInfoWebClass& other) const
{
    return LessNoCase(m_key, other.m_key);
}

// ---- CInfoWebClassImport

CInfoWebClassImport::CInfoWebClassImport(const CInfoSecClass& secClass, bool flag)
    : m_code(secClass.m_code), m_desc(secClass.GetClassInfoLang()), m_flag(flag), m_typeThree(secClass.m_type == 3)
{
}

CInfoWebClassImport::CInfoWebClassImport() = default;
CInfoWebClassImport::CInfoWebClassImport(const CInfoWebClassImport& other) = default;
CInfoWebClassImport::~CInfoWebClassImport() = default;
VEL_RECORD_COMPARE_FIRST(CInfoWebClassImport, VEL_CINFOWEBCLASSIMPORT_FIELDS)

bool CInfoWebClassImport::operator==(const CInfoWebClassImport& other) const
{
    return EqualNoCase(m_code, other.m_code) VEL_EQUAL_TERMS(VEL_CINFOWEBCLASSIMPORT_FIELDS);
}

VEL_RECORD_INEQUALITY(CInfoWebClassImport)
