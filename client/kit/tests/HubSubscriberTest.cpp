// The delegate hub: delivery by name, handles given back (also from inside
// their own notice), argument packs of the wrong type, and what the hub
// keeps for a name whose subscribers left.
#include "kit/Subscriber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// A notice type of its own, so that these tests share their hub with no
// other test of the program.
struct Event
{
    int value = 0;
};
using Hub = Subscriber<const Event>;

// What every listener saw, in delivery order.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

class Listener
{
public:
    explicit Listener(std::string name) : m_name(std::move(name)) {}
    virtual ~Listener() = default;

    virtual void OnEvent(const Event* event) { Log().push_back(m_name + ":" + std::to_string(event->value)); }
    void OnBare() { Log().push_back(m_name + ":bare"); }

    // Runs inside the next notice, after it was logged.
    std::function<void()> during;
    Hub::Handle handle = nullptr;
    std::string topic = "T";

protected:
    std::string m_name;
};

// Calls `during` from inside its notice.
class ActingListener : public Listener
{
public:
    using Listener::Listener;
    void OnEvent(const Event* event) override
    {
        Listener::OnEvent(event);
        if (during)
        {
            auto action = std::move(during);
            during = nullptr;
            action();
        }
    }
};

// Each test starts with the names it uses empty of subscribers: the hub is
// the process's, so a test removes what it subscribed.
class HubSubscriber : public ::testing::Test
{
protected:
    void SetUp() override { Log().clear(); }

    Hub::Handle Subscribe(Listener& listener, const std::string& name = "T")
    {
        listener.topic = name;
        listener.handle = Hub::Instance().Subscribe(name, &listener, &Listener::OnEvent);
        return listener.handle;
    }
    void Unsubscribe(Listener& listener)
    {
        Hub::Instance().Unsubscribe(listener.topic, listener.handle);
        listener.handle = nullptr;
    }
    static void Send(const std::string& name, int value)
    {
        const Event event{value};
        Hub::Instance().Notify(name, &event);
    }
    static std::vector<std::string> Sorted(std::vector<std::string> entries)
    {
        std::sort(entries.begin(), entries.end());
        return entries;
    }
};

TEST_F(HubSubscriber, EverySubscriberOfTheNameIsCalledAndNoOther)
{
    Listener a("a");
    Listener b("b");
    Listener other("other");
    Subscribe(a);
    Subscribe(b);
    Subscribe(other, "U");
    // Twice the same object: two handles, two calls.
    Hub::Handle second = Hub::Instance().Subscribe("T", &a, &Listener::OnEvent);
    EXPECT_NE(second, a.handle);

    Send("T", 5);
    // The order among the subscribers of a name is not defined.
    EXPECT_EQ(Sorted(Log()), (std::vector<std::string>{"a:5", "a:5", "b:5"}));

    Log().clear();
    Send("nobody listens", 6);
    EXPECT_TRUE(Log().empty());

    Hub::Instance().Unsubscribe("T", second);
    Unsubscribe(a);
    Unsubscribe(b);
    Unsubscribe(other);
}

TEST_F(HubSubscriber, TheCallGoesThroughTheVirtualTable)
{
    ActingListener acting("acting");
    Subscribe(acting);
    bool ran = false;
    acting.during = [&ran] { ran = true; };
    Send("T", 1);
    EXPECT_TRUE(ran) << "the override receives the notice";
    Unsubscribe(acting);
}

TEST_F(HubSubscriber, AMemberWithoutArgumentIsCalledWithNothing)
{
    Listener bare("b");
    Hub::Handle handle = Hub::Instance().Subscribe("T", &bare, &Listener::OnBare);
    Send("T", 3);
    EXPECT_EQ(Log(), (std::vector<std::string>{"b:bare"}));
    Hub::Instance().Unsubscribe("T", handle);
}

TEST_F(HubSubscriber, GivingBackEndsTheCallsAndKeepsTheName)
{
    Listener a("a");
    Subscribe(a);
    EXPECT_EQ(Hub::Instance().CountSubscribers("T"), 1u);
    Unsubscribe(a);
    Send("T", 1);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(Hub::Instance().HasEntry("T"));
    EXPECT_EQ(Hub::Instance().CountSubscribers("T"), 0u);
}

TEST_F(HubSubscriber, WhatIsNotAHandleOfTheNameChangesNothing)
{
    Listener a("a");
    Subscribe(a);
    Hub::Instance().Unsubscribe("T", nullptr);
    Hub::Instance().Unsubscribe("no such name", a.handle);
    Hub::Instance().Unsubscribe("U", a.handle);
    EXPECT_FALSE(Hub::Instance().HasEntry("no such name"));
    Send("T", 2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:2"}));
    Unsubscribe(a);
}

TEST_F(HubSubscriber, ASubscriberMayLeaveFromInsideItsOwnNotice)
{
    // As a catalog closed from its own notice: its destructor unsubscribes
    // while the hub is still calling it.
    auto* leaving = new ActingListener("leaving");
    Listener stays("stays");
    Subscribe(*leaving);
    Subscribe(stays);
    leaving->during = [this, leaving]
    {
        Unsubscribe(*leaving);
        delete leaving;
    };
    Send("T", 7);
    EXPECT_EQ(Sorted(Log()), (std::vector<std::string>{"leaving:7", "stays:7"}));
    EXPECT_EQ(Hub::Instance().CountSubscribers("T"), 1u);

    Log().clear();
    Send("T", 8);
    EXPECT_EQ(Log(), (std::vector<std::string>{"stays:8"}));
    Unsubscribe(stays);
}

TEST_F(HubSubscriber, AHandleRemovedDuringDeliveryIsSkipped)
{
    // Whichever of the two is called first removes the other; the removed
    // one must not be called with the notice it was part of.
    ActingListener first("first");
    ActingListener second("second");
    Subscribe(first);
    Subscribe(second);
    first.during = [this, &second]
    {
        Unsubscribe(second);
        second.during = nullptr;
    };
    second.during = [this, &first]
    {
        Unsubscribe(first);
        first.during = nullptr;
    };
    Send("T", 4);
    ASSERT_EQ(Log().size(), 1u) << "one of them was removed before its turn";
    EXPECT_EQ(Hub::Instance().CountSubscribers("T"), 1u);
    if (first.handle)
        Unsubscribe(first);
    if (second.handle)
        Unsubscribe(second);
}

TEST_F(HubSubscriber, OneSubscribedDuringDeliveryWaitsForTheNextNotice)
{
    ActingListener host("host");
    Listener late("late");
    Subscribe(host);
    host.during = [this, &late] { Subscribe(late); };
    Send("T", 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"host:1"}));
    Log().clear();
    Send("T", 2);
    EXPECT_EQ(Sorted(Log()), (std::vector<std::string>{"host:2", "late:2"}));
    Unsubscribe(host);
    Unsubscribe(late);
}

TEST_F(HubSubscriber, AThrowingSubscriberReachesThePublisherAndLeavesTheHubSound)
{
    auto* leaving = new ActingListener("leaving");
    Subscribe(*leaving);
    leaving->during = [this, leaving]
    {
        Unsubscribe(*leaving);
        delete leaving;
        throw std::runtime_error("closed in anger");
    };
    EXPECT_THROW(Send("T", 1), std::runtime_error);
    // The handle given back meanwhile is gone, and delivery works again.
    EXPECT_EQ(Hub::Instance().CountSubscribers("T"), 0u);
    Listener next("next");
    Subscribe(next);
    Log().clear();
    Send("T", 2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"next:2"}));
    Unsubscribe(next);
}

TEST(HubContainer, AnArgumentPackOfAnotherTypeIsRefused)
{
    Listener listener("x");
    Container<Listener, void (Listener::*)(const Event*)> container(&listener, &Listener::OnEvent);
    int number = 3;
    Arguments<int> wrong(&number);
    try
    {
        container.Invoke(&wrong);
        FAIL() << "a pack of int reached a member that takes an event";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "Invalid delegate argument.");
    }
    EXPECT_THROW(container.Invoke(nullptr), std::invalid_argument);

    Log().clear();
    const Event event{9};
    Arguments<const Event> right(&event);
    container.Invoke(&right);
    EXPECT_EQ(Log(), (std::vector<std::string>{"x:9"}));
}
} // namespace
