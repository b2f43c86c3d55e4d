/*
 * Builds, compares and orders the records for web users, administrators and classes. Class codes
 * are compared without regard to case through the small helpers at the top, and the remaining
 * fields by the records' field lists. Class rows can be built from a security class, taking its
 * description in the language of the calling thread.
 */
#include "velcore/records/WebRecords.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "RecordMembers.h"

#include "WebRecordMembers.def"

namespace
{
char Folded(char c)
{
    // std::tolower is defined only for unsigned char values and EOF, so a negative char has to be
    // cast first.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Folded(x) == Folded(y); });
}

bool LessNoCase(const std::string& a, const std::string& b)
{
    // Comparing as unsigned char puts bytes from 0x80 up after ASCII, whether or not char is
    // signed. A prefix sorts first: "ab" comes before "ABC".
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return static_cast<unsigned char>(Folded(x)) < static_cast<unsigned char>(Folded(y)); });
}
} // namespace

// ---- CInfoWebUser

CInfoWebUser::CInfoWebUser(int id) : m_id(id)
{
}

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

bool CInfoWebAdmin::operator<(const CInfoWebAdmin& other) const
{
    return m_id < other.m_id;
}

// ---- CInfoWebADMIN_IP

void CInfoWebADMIN_IP::Clear()
{
    m_addresses.clear();
}

// ---- CInfoWebSYSPAR

// ---- CInfoWebClass

CInfoWebClass::CInfoWebClass(const std::string& key) : m_key(key)
{
}

// The description is chosen once, by the thread's locale at this moment; a later locale change
// does not alter it.
CInfoWebClass::CInfoWebClass(const CInfoSecClass& secClass, bool flag)
    : m_code(secClass.m_code), m_desc(secClass.GetClassInfoLang()), m_flag(flag), m_typeThree(secClass.m_type == 3)
{
}

CInfoWebClass::CInfoWebClass(int psevdoKey)
{
    // The number is not stored as a key. This overload accepts the one marker value and throws for
    // any other.
    if (psevdoKey != EMPTY_ROW_KEY)
        throw std::invalid_argument("psevdoKey must be EMPTY_ROW_KEY");
}

bool CInfoWebClass::operator==(const CInfoWebClass& other) const
{
    return EqualNoCase(m_code, other.m_code) VEL_EQUAL_TERMS(VEL_CINFOWEBCLASS_FIELDS);
}

bool CInfoWebClass::operator<(const CInfoWebClass& other) const
{
    // Order reads m_key, whereas equality reads the code and the listed fields, so two rows that
    // tie here can still be unequal.
    return LessNoCase(m_key, other.m_key);
}

// ---- CInfoWebClassImport

CInfoWebClassImport::CInfoWebClassImport(const CInfoSecClass& secClass, bool flag)
    : m_code(secClass.m_code), m_desc(secClass.GetClassInfoLang()), m_flag(flag), m_typeThree(secClass.m_type == 3)
{
}

bool CInfoWebClassImport::operator==(const CInfoWebClassImport& other) const
{
    return EqualNoCase(m_code, other.m_code) VEL_EQUAL_TERMS(VEL_CINFOWEBCLASSIMPORT_FIELDS);
}
