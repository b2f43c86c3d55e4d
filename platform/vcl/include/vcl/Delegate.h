// Events of the class library: a delegate is an object and one of its
// member functions, as the class library's "closures" are. Two delegates
// are equal when they name the same object and the same member, so a
// handler can be saved, cleared, compared and put back:
//
//     TNotifyEvent saved = Grid->OnClick;
//     Grid->OnClick = nullptr;
//     ...
//     Grid->OnClick = saved;
//
// Calling an empty delegate does nothing.
#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

namespace vcl
{

template <class Signature>
class Delegate;

template <class... Args>
class Delegate<void(Args...)>
{
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}
    template <class C, class M>
    Delegate(C* object, void (M::*member)(Args...))
        : object_(static_cast<M*>(object)), call_(object ? &Call<M> : nullptr)
    {
        using Member = void (M::*)(Args...);
        static_assert(sizeof(Member) <= sizeof(member_), "a member pointer wider than the delegate holds");
        Member m = member;
        std::memcpy(member_, &m, sizeof m);
    }

    explicit operator bool() const { return call_ != nullptr; }
    void operator()(Args... args) const
    {
        if (call_ != nullptr)
            call_(object_, member_, std::forward<Args>(args)...);
    }
    // The object the handler runs on (null for none).
    void* Object() const { return object_; }

    bool operator==(const Delegate& other) const
    {
        return object_ == other.object_ && call_ == other.call_ &&
               std::memcmp(member_, other.member_, sizeof member_) == 0;
    }
    bool operator==(std::nullptr_t) const { return call_ == nullptr; }

private:
    using Thunk = void (*)(void* object, const unsigned char* member, Args... args);

    template <class M>
    static void Call(void* object, const unsigned char* member, Args... args)
    {
        void (M::*m)(Args...) = nullptr;
        std::memcpy(&m, member, sizeof m);
        (static_cast<M*>(object)->*m)(std::forward<Args>(args)...);
    }

    void* object_ = nullptr;
    Thunk call_ = nullptr;
    alignas(void*) unsigned char member_[2 * sizeof(void*)] = {};
};

} // namespace vcl
