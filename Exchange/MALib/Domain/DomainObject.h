// The domain object model: the records of the main database that travel
// between the server modules and the client plug-ins.
//
// Every domain object is reached through IDomain. Two families implement it:
//  - DomainObject<T>: the template supplies table name, equality, permanence
//    and the visitor entry points; the alert visitors know the class's form.
//  - DomainVisitorWrapper: the class writes and reads its own fields
//    (ToAlert / FromAlert); the visitors have one Visit for all of them.
//
// The order of the virtual operations below is part of the binary contract
// with the client libraries built from the same sources: never reorder them
// or insert new ones in between.
//
// Ownership: an object belongs to whoever created it. Visitors, change
// notifications and the factory never keep a pointer they were handed; they
// copy the object where they need one of their own.
//
// Keys: 32-bit signed; -1 means "not stored yet". Every class keeps its
// table name in the static text TABLE_NAME (see DomainTables.def).
#pragma once

#include <string>

class IDomainVisitor;
class IDomainConstVisitor;

class IDomain
{
public:
    virtual ~IDomain() = default;
    virtual std::string TableName() const = 0;
    virtual int GetUniqueKey() const = 0;
    virtual void SetUniqueKey(const int& key) = 0;
    // Value equality with another object; false for null or another class.
    virtual bool IsEqual(const IDomain* other) const = 0;
    // The object is stored: its key is not -1.
    virtual bool IsPermanent() const = 0;
    // Exactly one Visit call on the visitor.
    virtual void Accept(IDomainConstVisitor* visitor) const = 0;
    virtual void Accept(IDomainVisitor* visitor) = 0;
};

// An empty base that every DomainObject<T> carries beside IDomain.
template <class T>
class MixinNonEqualable
{
};

// Base of the classes whose alert form the visitors write and read. T
// derives from DomainObject<T>, has the static text T::TABLE_NAME, its own
// GetUniqueKey / SetUniqueKey and operator==.
template <class T>
class DomainObject : public IDomain, public MixinNonEqualable<T>
{
public:
    std::string TableName() const override { return T::TABLE_NAME; }

    bool IsEqual(const IDomain* other) const override
    {
        const T* same = dynamic_cast<const T*>(other);
        return same != nullptr && static_cast<const T&>(*this) == *same;
    }

    bool IsPermanent() const override { return this->GetUniqueKey() != -1; }

    void Accept(IDomainConstVisitor* visitor) const override;
    void Accept(IDomainVisitor* visitor) override;
};

// Base of the classes that write and read their own alert form. The alert
// pointers of FromAlert / ToAlert point to a CAlert; both do nothing for a
// null pointer. FromAlert reads at the alert's read position; ToAlert
// appends. Errors of the alert propagate as CAlertException.
class DomainVisitorWrapper : public IDomain
{
public:
    // "NOT IMPLEMENTED" unless the class names its table.
    std::string TableName() const override;
    // -1: no key.
    int GetUniqueKey() const override;
    // Ignored.
    void SetUniqueKey(const int& key) override;
    // false.
    bool IsEqual(const IDomain* other) const override;
    bool IsPermanent() const override;
    // Visit(DomainVisitorWrapper&) of the visitor (or its const form).
    void Accept(IDomainConstVisitor* visitor) const override;
    void Accept(IDomainVisitor* visitor) override;

    // The text that lists and messages show for the object; TableName()
    // unless the class says otherwise.
    virtual std::string DisplayName() const;
    virtual void FromAlert(void* alert);
    virtual void ToAlert(void* alert) const;
};

#include "DomainVisitor.h"

template <class T>
void DomainObject<T>::Accept(IDomainConstVisitor* visitor) const
{
    if (visitor)
        visitor->Visit(static_cast<const T&>(*this));
}

template <class T>
void DomainObject<T>::Accept(IDomainVisitor* visitor)
{
    if (visitor)
        visitor->Visit(static_cast<T&>(*this));
}
