/*
 * Keeps what describes a request (catalog type, names, number, outcome, named keys) in
 * CRequestInfoCommon and adds the record in CRequestInfo. The record is an untyped pointer: the
 * catalog type alone tells its class and whether it is owned. SetData, FreeData and
 * IsFromCatalogTypeUser expand the same table, RequestCatalogTypes.def, so a record is released
 * the way it was made. This holds only while the catalog type is the one the record was stored
 * under.
 */
#include "velcore/requests/RequestInfo.h"

#include "RecordClasses.h"
#include "velcore/plugin/RequestCounter.h"

#include "Alert.h"

IRequestInfo::~IRequestInfo() = default;
IRequestCreator::~IRequestCreator() = default;

CRequestInfoCommon::CRequestInfoCommon(_CATALOG_TYPE type, const std::string& databaseName, const std::string& function,
                                       const std::string& tableName, const void* source)
{
    m_catalogType = type;
    m_databaseName = databaseName;
    m_function = function;
    m_tableName = tableName;
    // Each request built here draws a new number; SetRequestID can replace it later.
    m_requestId = GetUniqueRequestNumber();
    // Only the address is remembered, for GetFrom. It does not become the request's data, which
    // SetData supplies.
    m_from = source;
}

_CATALOG_TYPE CRequestInfoCommon::GetCatalogType() const
{
    return m_catalogType;
}

std::string CRequestInfoCommon::GetDatabaseName() const
{
    return m_databaseName;
}

std::string CRequestInfoCommon::GetFunction() const
{
    return m_function;
}

std::string CRequestInfoCommon::GetTableName() const
{
    return m_tableName;
}

int CRequestInfoCommon::GetRequestID() const
{
    return m_requestId;
}

const void* CRequestInfoCommon::GetFrom() const
{
    return m_from;
}

int CRequestInfoCommon::GetNewRowID() const
{
    return m_newRowId;
}

int CRequestInfoCommon::GetSuccess() const
{
    return m_success;
}

std::string CRequestInfoCommon::GetErrorDesc() const
{
    return m_errorDesc;
}

std::string CRequestInfoCommon::GetDatabaseErrorDesc() const
{
    return m_databaseErrorDesc;
}

void CRequestInfoCommon::SetFunction(const std::string& function)
{
    m_function = function;
}

void CRequestInfoCommon::SetTableName(const std::string& tableName)
{
    m_tableName = tableName;
}

void CRequestInfoCommon::SetRequestID(int requestId)
{
    m_requestId = requestId;
}

void CRequestInfoCommon::SetFrom(const void* from)
{
    m_from = from;
}

void CRequestInfoCommon::SetNewRowID(int newRowId)
{
    m_newRowId = newRowId;
}

void CRequestInfoCommon::SetSuccess(int success)
{
    m_success = success;
}

void CRequestInfoCommon::SetErrorDesc(const std::string& text)
{
    m_errorDesc = text;
}

void CRequestInfoCommon::SetDatabaseErrorDesc(const std::string& text)
{
    m_databaseErrorDesc = text;
}

bool CRequestInfoCommon::SetKey(const std::string& name, const std::string& value)
{
    // An empty name is refused and nothing is stored. A known name has its value replaced.
    if (name.empty())
        return false;
    m_stringKeys[name] = value;
    return true;
}

bool CRequestInfoCommon::SetKey(const std::string& name, int value)
{
    if (name.empty())
        return false;
    // Integers and strings live in separate maps, so one name can hold both, and the type of the
    // argument to GetKey decides which is read.
    m_intKeys[name] = value;
    return true;
}

bool CRequestInfoCommon::GetKey(const std::string& name, std::string& value) const
{
    const auto found = m_stringKeys.find(name);
    // On a miss the caller's value stays untouched, so a default set beforehand survives.
    if (found == m_stringKeys.end())
        return false;
    value = found->second;
    return true;
}

bool CRequestInfoCommon::GetKey(const std::string& name, int& value) const
{
    const auto found = m_intKeys.find(name);
    if (found == m_intKeys.end())
        return false;
    value = found->second;
    return true;
}

namespace
{
template <class Map>
void AppendPairs(const Map& keys, CAlert& alert)
{
    for (const auto& [name, value] : keys)
    {
        // Each pair is nested in an alert of its own, so a reader takes one name and value at a
        // time instead of a flat run of fields.
        CAlert pair;
        pair << name << value;
        alert << pair;
    }
}
} // namespace

void CRequestInfoCommon::KeysToAlert(CAlert& alert) const
{
    // Integer keys go before string keys; code that reads the alert by position depends on this
    // order.
    AppendPairs(m_intKeys, alert);
    AppendPairs(m_stringKeys, alert);
}

void CRequestInfoCommon::DebugPrint() const
{
}

// ---------------------------------------------------------------- CRequestInfo

namespace
{
// How a request holds a record. COPY and ASSIGN make an object that the request owns and deletes;
// BORROW keeps the caller's pointer, which must outlive its use here; REFUSE stores nothing.
enum class Hold
{
    COPY,
    ASSIGN,
    BORROW,
    REFUSE
};

// The record a type holds, made from the caller's; null when the type holds
// nothing.
template <Hold how, class T>
void* MakeHeld(const void* record)
{
    // The branches not chosen are never instantiated, so a record class needs a copy constructor
    // or assignment only if its table row asks for one.
    if constexpr (how == Hold::COPY)
        return new T(*static_cast<const T*>(record));
    else if constexpr (how == Hold::ASSIGN)
    {
        // The copy takes every field; the assignment then puts back what
        // the copy constructor changes (a hidden password becomes empty in
        // a copy, and stays the marker through assignment).
        const T& source = *static_cast<const T*>(record);
        T* held = new T(source);
        *held = source;
        return held;
    }
    else if constexpr (how == Hold::BORROW)
        return const_cast<void*>(record);
    else
        return nullptr;
}

template <Hold how, class T>
void ReleaseHeld(void* held)
{
    // Must name the same owning modes as MakeHeld. Deleting a borrowed record would destroy the
    // caller's object.
    if constexpr (how == Hold::COPY || how == Hold::ASSIGN)
        delete static_cast<T*>(held);
}
} // namespace

CRequestInfo::CRequestInfo(_CATALOG_TYPE type, const std::string& databaseName, const std::string& function,
                           const std::string& tableName, const void* source)
    : CRequestInfoCommon(type, databaseName, function, tableName, source)
{
}

CRequestInfo::CRequestInfo(const CRequestInfo& other) : CRequestInfoCommon(other)
{
    // The base is copied first, because SetData picks the record class by m_catalogType. An owned
    // record is duplicated, while a borrowed one ends up shared by both requests.
    SetData(other.m_pData);
}

CRequestInfo& CRequestInfo::operator=(const CRequestInfo& other)
{
    if (this == &other)
        return *this;
    // The order matters: FreeData needs the old catalog type to delete the old record as its true
    // class, the base assignment then brings in the new type, and SetData makes the new record by
    // it.
    FreeData();
    CRequestInfoCommon::operator=(other);
    SetData(other.m_pData);
    return *this;
}

CRequestInfo::~CRequestInfo()
{
    // FreeData as this class's own: a derived class is gone by now.
    CRequestInfo::FreeData();
}

void* CRequestInfo::GetData() const
{
    return m_pData;
}

bool CRequestInfo::SetData(const void* record)
{
    // Setting the held record again must not reach FreeData, which would delete the very object
    // about to be copied.
    if (record == m_pData)
        return true;
    FreeData();
    if (record == nullptr)
        return false;
    // The record must really be of the class that the table gives for this catalog type, since the
    // cast from void checks nothing. A refused or unlisted type returns false, and the previous
    // record is gone by then.
    switch (m_catalogType)
    {
// Each table row becomes one case; the user column plays no part here.
#define CATALOG_TYPE(type, how, cls, user)                                                                             \
    case type:                                                                                                         \
        m_pData = MakeHeld<Hold::how, cls>(record);                                                                    \
        return m_pData != nullptr;
#include "velcore/rows/RequestCatalogTypes.def"
#undef CATALOG_TYPE
    default:
        return false;
    }
}

void CRequestInfo::FreeData()
{
    if (m_pData != nullptr)
    {
        switch (m_catalogType)
        {
#define CATALOG_TYPE(type, how, cls, user)                                                                             \
    case type:                                                                                                         \
        ReleaseHeld<Hold::how, cls>(m_pData);                                                                          \
        break;
#include "velcore/rows/RequestCatalogTypes.def"
#undef CATALOG_TYPE
        default:
            break;
        }
    }
    // Cleared for borrowed records too, so a second call finds nothing to release and SetData
    // starts from null.
    m_pData = nullptr;
}

IRequestInfo* CRequestInfo::CreateCopy() const
{
    // The caller owns the copy, which keeps its own duplicate of an owned record.
    return new CRequestInfo(*this);
}

bool CRequestInfo::IsFromCatalogTypeUser() const
{
    switch (m_catalogType)
    {
// Only the user column counts here, so the answer depends on the type and not on whether a record
// is held.
#define CATALOG_TYPE(type, how, cls, user)                                                                             \
    case type:                                                                                                         \
        return user;
#include "velcore/rows/RequestCatalogTypes.def"
#undef CATALOG_TYPE
    default:
        return false;
    }
}
