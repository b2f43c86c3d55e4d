// Handler tables that name their members before every member exists: the
// address of a member function when the class declares it, null when it
// does not (yet). The test happens where the macro is used, so a member the
// class keeps private resolves inside the class's own functions.
#pragma once

// RESOLVE_MEMBER(Class, PointerType, member): &Class::member converted to
// PointerType, or nullptr.
#define RESOLVE_MEMBER(Class, PointerType, member)                                                                     \
    []<class T = Class>()->PointerType                                                                                 \
    {                                                                                                                  \
        if constexpr (requires { &T::member; })                                                                        \
            return static_cast<PointerType>(&T::member);                                                               \
        else                                                                                                           \
            return nullptr;                                                                                            \
    }                                                                                                                  \
    ()
