// The plug-in's delegate hub: named lists of (object, member function)
// pairs that a publisher calls with one argument. The catalogs subscribe to
// Subscriber<const ChangeNotification> under their table name, and the reply
// router publishes every pushed table change there under its table name.
//
// Ownership: the hub owns every subscription handle and its container until
// the subscriber gives the handle back (Unsubscribe) or the process ends.
// Threads: the first Instance() call may come from any thread; everything
// else is meant for the client program's window thread and takes no lock.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The argument pack a publisher hands every container of a name.
class IArguments
{
public:
    virtual ~IArguments() = default;
};

// One argument of type A (A* is what travels: a pointer to the argument).
// NIL is the place of a second argument that no pack of this plug-in has.
template <class A, class NIL = void>
class Arguments : public IArguments
{
public:
    explicit Arguments(A* argument) : m_argument(argument) {}
    A* Get() const { return m_argument; }

private:
    A* m_argument;
};

// What a subscription calls.
class IContainer
{
public:
    virtual ~IContainer() = default;
    virtual void Invoke(IArguments* arguments) = 0;
};

inline constexpr const char* DELEGATE_ARGUMENT_ERROR = "Invalid delegate argument.";

// One object and one of its member functions, taking one argument or none.
template <class Object, class Method>
class Container;

template <class Object, class Result, class A>
class Container<Object, Result (Object::*)(A*)> : public IContainer
{
public:
    using Method = Result (Object::*)(A*);
    Container(Object* object, Method method) : m_object(object), m_method(method) {}

    // A pack of another argument type is a publisher's mistake, not a
    // reason to call the object with something it does not expect.
    void Invoke(IArguments* arguments) override
    {
        auto* pack = dynamic_cast<Arguments<A>*>(arguments);
        if (pack == nullptr)
            throw std::invalid_argument(DELEGATE_ARGUMENT_ERROR);
        (m_object->*m_method)(pack->Get());
    }

private:
    Object* m_object;
    Method m_method;
};

template <class Object, class Result>
class Container<Object, Result (Object::*)()> : public IContainer
{
public:
    using Method = Result (Object::*)();
    Container(Object* object, Method method) : m_object(object), m_method(method) {}

    // Nothing is passed on, so any pack will do; a missing one is refused
    // like a pack of the wrong type.
    void Invoke(IArguments* arguments) override
    {
        if (arguments == nullptr)
            throw std::invalid_argument(DELEGATE_ARGUMENT_ERROR);
        (m_object->*m_method)();
    }

private:
    Object* m_object;
    Method m_method;
};

// A subscription: the heap cell the hub keeps in the name's set and the
// subscriber keeps to unsubscribe.
struct SubscriptionHandle
{
    std::unique_ptr<IContainer> container;
};

template <class A>
class Subscriber
{
public:
    using Argument = A;
    using Handle = SubscriptionHandle*;

    // The one hub of this argument type, made on first use and destroyed at
    // process exit.
    static Subscriber& Instance()
    {
        static Subscriber hub;
        return hub;
    }

    Subscriber(const Subscriber&) = delete;
    Subscriber& operator=(const Subscriber&) = delete;

    // A new handle for the object and member function under the name; the
    // same object may subscribe twice and then has two handles.
    template <class Object, class Method>
    Handle Subscribe(const std::string& name, Object* object, Method method)
    {
        auto handle = std::make_unique<SubscriptionHandle>();
        handle->container = std::make_unique<Container<Object, Method>>(object, method);
        Handle raw = handle.get();
        m_entries[name].insert(raw);
        handle.release();
        return raw;
    }

    // Null, an unknown name or a handle not under the name: nothing. The
    // name's entry stays when its last handle goes. A handle given back
    // while its name is being delivered is freed once delivery ends, since
    // its container may be the one running.
    void Unsubscribe(const std::string& name, Handle handle)
    {
        if (handle == nullptr)
            return;
        auto entry = m_entries.find(name);
        if (entry == m_entries.end())
            return;
        auto found = entry->second.find(handle);
        if (found == entry->second.end())
            return;
        entry->second.erase(found);
        if (m_delivering > 0)
            m_retired.push_back(handle);
        else
            delete handle;
    }

    // Calls every container under the name with the argument. Delivery runs
    // over the handles the name had when it began: one subscribed meanwhile
    // waits for the next notice, one removed meanwhile (its catalog closed
    // from inside a notice) is skipped. An exception of a container ends the
    // delivery and reaches the publisher.
    void Notify(const std::string& name, A* argument)
    {
        auto entry = m_entries.find(name);
        if (entry == m_entries.end() || entry->second.empty())
            return;
        const std::vector<Handle> snapshot(entry->second.begin(), entry->second.end());
        Delivery delivery(*this);
        for (Handle handle : snapshot)
        {
            if (!IsLive(name, handle))
                continue;
            Arguments<A> pack(argument);
            handle->container->Invoke(&pack);
        }
    }

    // What the hub holds, for its users' checks.
    bool HasEntry(const std::string& name) const { return m_entries.count(name) != 0; }
    std::size_t CountSubscribers(const std::string& name) const
    {
        auto entry = m_entries.find(name);
        return entry == m_entries.end() ? 0 : entry->second.size();
    }

private:
    Subscriber() = default;
    ~Subscriber()
    {
        for (auto& [name, handles] : m_entries)
            for (Handle handle : handles)
                delete handle;
        FreeRetired();
    }

    // Counts nested deliveries; the outermost one frees what was given back
    // meanwhile, also when a container threw.
    class Delivery
    {
    public:
        explicit Delivery(Subscriber& hub) : m_hub(hub) { ++m_hub.m_delivering; }
        ~Delivery()
        {
            if (--m_hub.m_delivering == 0)
                m_hub.FreeRetired();
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

    private:
        Subscriber& m_hub;
    };

    // The handle is still under the name. Handles given back are freed only
    // after the outermost delivery, so no new handle can take the address of
    // one in a snapshot. The entry is looked up again: a container may have
    // added names meanwhile.
    bool IsLive(const std::string& name, Handle handle) const
    {
        auto entry = m_entries.find(name);
        return entry != m_entries.end() && entry->second.count(handle) != 0;
    }

    void FreeRetired()
    {
        std::vector<Handle> retired;
        retired.swap(m_retired);
        for (Handle handle : retired)
            delete handle;
    }

    std::map<std::string, std::set<Handle>> m_entries;
    std::vector<Handle> m_retired;
    int m_delivering = 0;
};
