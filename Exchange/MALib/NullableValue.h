// A value that may be null: a database column or request parameter that
// can hold "no value". Instances are used for int, long long and text.
//
// Alert form (both variants): the value field, then the null flag as a bool
// field, each counted.
//   toAlert / fromAlert:     the two fields inside one nested alert, which
//                            the caller places as one field of its own.
//   toAlertEx / fromAlertEx: the two fields directly in the caller's alert.
// Set and clear keep T() (0 or the empty text) in a null value; a value
// read from an alert is kept as the peer sent it.
#pragma once

#include "Alert.h"

#include <utility>

template <class T>
class TNullableValue
{
public:
    // Null, holding T().
    TNullableValue() = default;
    // Not null, holding value.
    TNullableValue(const T& value) : m_value(value), m_isNull(false) {}
    TNullableValue(const TNullableValue&) = default;
    TNullableValue& operator=(const TNullableValue&) = default;
    virtual ~TNullableValue() = default;

    // Stores the flag; the value becomes T() when null.
    virtual void Set(const T& value, bool isNull)
    {
        m_isNull = isNull;
        m_value = isNull ? T() : value;
    }

    // Null, holding T().
    virtual void clear()
    {
        m_isNull = true;
        m_value = T();
    }

    // A new alert holding the value and the null flag.
    virtual CAlert toAlert() const
    {
        CAlert alert;
        toAlertEx(alert);
        return alert;
    }

    // Reads the next field of alert as a nested alert and the value and the
    // flag from it. Errors of the alert propagate as CAlertException; the
    // value is changed only when both fields were read.
    virtual void fromAlert(CAlert& alert)
    {
        CAlert nested;
        alert >> nested;
        fromAlertEx(nested);
    }

    // Appends the value and the null flag to alert.
    virtual void toAlertEx(CAlert& alert) const
    {
        alert << m_value;
        alert << m_isNull;
    }

    // Reads the value and the null flag from alert itself.
    virtual void fromAlertEx(CAlert& alert)
    {
        T value = T();
        bool isNull = true;
        alert >> value;
        alert >> isNull;
        m_value = std::move(value);
        m_isNull = isNull;
    }

    bool IsNull() const noexcept { return m_isNull; }
    const T& GetValue() const noexcept { return m_value; }

    // Equal when both null flags and both values are equal.
    bool operator==(const TNullableValue& other) const
    {
        return m_isNull == other.m_isNull && m_value == other.m_value;
    }
    bool operator!=(const TNullableValue& other) const { return !(*this == other); }

private:
    T m_value = T();
    bool m_isNull = true;
};
