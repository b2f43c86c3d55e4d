#include "ChangeNotification.h"

#include "AlertVisitors.h"
#include "DomainFactory.h"
#include "ZAlert.h"

#include <stdexcept>

namespace
{
// The kinds of the wire form.
constexpr int KIND_OBJECT = 0;
constexpr int KIND_DATA = 1;
} // namespace

std::unique_ptr<IDomain> ChangeNotification::CopyOf(const IDomain* object)
{
    if (!object)
        return nullptr;
    return std::unique_ptr<IDomain>(DomainFactory::get()->Create(object->TableName(), object));
}

ChangeNotification::ChangeNotification(const std::string& baseName, _ActionType action, const std::string& tableName,
                                       CAlert&& data)
    : m_baseName(baseName), m_tableName(tableName), m_key(-1), m_action(action), m_data(std::move(data))
{
}

ChangeNotification::ChangeNotification(const std::string& baseName, _ActionType action, const std::string& tableName,
                                       int key, const IDomain* object)
    : m_baseName(baseName), m_tableName(tableName), m_key(key), m_action(action), m_object(CopyOf(object))
{
}

ChangeNotification::ChangeNotification(const std::string& baseName, _ActionType action, const IDomain* object)
    : ChangeNotification(baseName, action, object ? object->TableName() : std::string(),
                         object ? object->GetUniqueKey() : -1, object)
{
}

ChangeNotification::ChangeNotification(const ChangeNotification& other)
    : m_baseName(other.m_baseName), m_tableName(other.m_tableName), m_key(other.m_key), m_action(other.m_action),
      m_object(CopyOf(other.m_object.get())), m_data(other.m_data.get_data(), other.m_data.get_size())
{
}

ChangeNotification& ChangeNotification::operator=(const ChangeNotification& other)
{
    if (this != &other)
    {
        m_object.reset();
        m_baseName = other.m_baseName;
        m_tableName = other.m_tableName;
        m_key = other.m_key;
        m_action = other.m_action;
        m_data = CAlert(other.m_data.get_data(), other.m_data.get_size());
        m_object = CopyOf(other.m_object.get());
    }
    return *this;
}

ChangeNotification::~ChangeNotification() = default;

IDomain* ChangeNotification::GetDomainObjectCopy() const
{
    return CopyOf(m_object.get()).release();
}

CAlert ChangeNotification::ConvertTo() const
{
    CAlert alert;
    alert << m_baseName;
    alert << std::string(FunctionName);
    alert << _UNDEFINED_REQUEST;
    alert << _NO_ERROR;
    alert << m_tableName;
    alert << static_cast<int>(m_action);
    const int kind = GetKind();
    alert << kind;

    if (kind == KIND_OBJECT)
    {
        alert << m_key;
        const bool hasObject = m_object != nullptr;
        alert << hasObject;
        if (hasObject)
        {
            CAlert object;
            CToAlertDomainVisitor visitor(&object);
            m_object->Accept(&visitor);
            alert << object;
        }
        return alert;
    }

    CAlert wrapper;
    wrapper << m_data;
    unsigned char flags = 0;
    if (wrapper.get_size() > COMPRESS_ABOVE)
        ZAlert::Deflate(wrapper, flags);
    alert << wrapper;
    alert << flags;
    return alert;
}

ChangeNotification ChangeNotification::ConvertFrom(CAlert& alert)
{
    alert.set_begin();
    std::string baseName;
    std::string function;
    int request = 0;
    int error = 0;
    std::string tableName;
    int action = 0;
    int kind = 0;
    alert >> baseName;
    alert >> function;
    alert >> request;
    alert >> error;
    alert >> tableName;
    alert >> action;
    alert >> kind;

    if (kind == KIND_DATA)
    {
        CAlert wrapper;
        unsigned char flags = 0;
        alert >> wrapper;
        alert >> flags;
        ZAlert::Inflate(wrapper, flags);
        CAlert data;
        wrapper >> data;
        return ChangeNotification(baseName, static_cast<_ActionType>(action), tableName, std::move(data));
    }
    if (kind != KIND_OBJECT)
        throw std::runtime_error(NOT_EXPECTED_TYPE);

    int key = -1;
    bool hasObject = false;
    alert >> key;
    alert >> hasObject;
    std::unique_ptr<IDomain> object;
    if (hasObject)
    {
        CAlert nested;
        alert >> nested;
        object.reset(DomainFactory::get()->Create(tableName, nullptr));
        if (object)
        {
            CFromAlertDomainVisitor visitor(&nested);
            object->Accept(&visitor);
        }
    }

    if (function != FunctionName)
        throw std::runtime_error(NOT_EXPECTED_FUNCTION);
    if (request != _UNDEFINED_REQUEST)
        throw std::runtime_error(NOT_EXPECTED_REQUEST);
    if (error != _NO_ERROR)
        throw std::runtime_error(NOT_EXPECTED_ERROR);

    return ChangeNotification(baseName, static_cast<_ActionType>(action), tableName, key, object.get());
}

bool ChangeNotification::operator==(const ChangeNotification& other) const
{
    if (m_baseName != other.m_baseName || m_tableName != other.m_tableName || m_key != other.m_key ||
        m_action != other.m_action)
        return false;
    if (!m_object || !other.m_object)
        return !m_object && !other.m_object;
    return m_object->IsEqual(other.m_object.get());
}

std::ostream& operator<<(std::ostream& out, const ChangeNotification& notification)
{
    out << "{ChangeNotification "
        << "baseName=" << notification.GetBaseName() << ", "
        << "tableName=" << notification.GetTableName() << ", "
        << "key=" << notification.GetKey() << ", "
        << "actionType=" << static_cast<int>(notification.GetActionType()) << " "
        << "}";
    return out;
}

std::ostream& operator<<(std::ostream& out, const ChangeNotificationSet& set)
{
    out << "{ChangeNotificationSet size=" << set.size() << " ";
    for (const ChangeNotification& notification : set)
        out << notification << ", ";
    out << "}";
    return out;
}
