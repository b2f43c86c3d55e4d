// Makes a domain object from the name of its table: a blank object, or a
// copy of a given one. Change notifications use it to keep their own copy
// of a changed object and to make the object they read from an alert.
//
// The factory first asks the process-wide registry of the client core
// library (FindDomainFactory) for a factory registered under the name; when
// the library is not in the process (always so on the server) or knows no
// factory for the name, the built-in table of DomainTables.def answers.
//
// On Linux the registry is bound only when the client core library is
// already loaded in the process or linked into it; the factory never loads
// a library itself.
//
// Threads: get() may be called from any thread; after the first call the
// factory is only read. The registry has its own lock.
#pragma once

#include "DomainObject.h"

#include <string>

// A factory object as the client core's registry keeps it. Its first
// virtual operation makes a new object owned by the caller: a copy of
// source, or a blank object when source is null. The slot order is the
// registry's contract: nothing may come before Create.
class IDomainFactoryObject
{
public:
    virtual IDomain* Create(const IDomain* source) = 0;

protected:
    ~IDomainFactoryObject() = default;
};

class DomainFactory
{
public:
    using RegisterEntry = void (*)(const char* tableName, IDomainFactoryObject* factory);
    using DeRegisterEntry = void (*)(const char* tableName, IDomainFactoryObject* factory);
    using FindEntry = IDomainFactoryObject* (*)(const char* tableName);

    // The file name of the client core library whose registry is used.
    static constexpr const char* CLIENT_CORE_LIBRARY = "libvelcore.so";

    // The process's factory, made on the first call.
    static DomainFactory* get();

    // Binds the registry's entry points once per process; later calls do
    // nothing. Entry points that are not found stay null.
    void InitDomainFactory();

    // A new object owned by the caller, or null: through a factory that the
    // registry finds for the name (an exception from it gives null, and the
    // built-in table is then not asked), else from the built-in table.
    IDomain* Create(const std::string& tableName, const IDomain* source) const;

    // The same sequence over a given registry lookup (null: none).
    static IDomain* CreateThrough(FindEntry find, const std::string& tableName, const IDomain* source);

    // The built-in table: for a known name (compared exactly, case
    // included) a copy of source, or a blank object when source is null;
    // null for any other name, and null when source is not of the class
    // that the name selects.
    static IDomain* CreateObjectInternal(const std::string& tableName, const IDomain* source);

    RegisterEntry GetRegisterEntry() const { return m_register; }
    DeRegisterEntry GetDeRegisterEntry() const { return m_deregister; }
    FindEntry GetFindEntry() const { return m_find; }

    DomainFactory(const DomainFactory&) = delete;
    DomainFactory& operator=(const DomainFactory&) = delete;

private:
    DomainFactory();

    RegisterEntry m_register = nullptr;
    DeRegisterEntry m_deregister = nullptr;
    FindEntry m_find = nullptr;
};
