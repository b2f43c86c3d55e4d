/*
 * Keeps the callbacks the host registers by name and turns them into a table of typed slots.
 * Registration only appends to a list; ResolveHostCallbacks later looks each name up and fills the
 * slots, which HostCallbacks hands out read-only. Registry and slots are single objects shared by
 * the whole library.
 */
#include "host/HostCallbacks.h"

#include <cstring>
#include <vector>

namespace scrivel
{
namespace
{

std::vector<THostCallbackEntry>& Registry()
{
    static std::vector<THostCallbackEntry> registry;
    return registry;
}

THostCallbacks& Slots()
{
    static THostCallbacks slots;
    return slots;
}

char AsciiLower(char c)
{
    // Other bytes pass unchanged, so the comparison does not depend on the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameAsciiName(const AnsiString& a, const AnsiString& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
        {
            return false;
        }
    }
    return true;
}

template <class Slot>
bool Resolve(Slot& slot, const char* name)
{
    // Written even when nothing is found, so a slot never keeps an address from an earlier
    // resolve.
    slot = reinterpret_cast<Slot>(FindCallback(name));
    return slot != nullptr;
}

} // namespace

int RegisterHostCallback(void* address, const char* name)
{
    if (address != nullptr)
    {
        const char* text = name != nullptr ? name : "";
        // The read stops at the limit, so a longer name needs no terminator within it. A null name
        // is kept as an empty one.
        Registry().push_back({address, AnsiString(text, strnlen(text, kCallbackNameLength))});
    }
    return -1;
}

void* FindCallback(const AnsiString& name)
{
    for (const THostCallbackEntry& entry : Registry())
    {
        if (SameAsciiName(entry.name, name))
        {
            return entry.address;
        }
    }
    return nullptr;
}

int HostCallbackCount()
{
    return static_cast<int>(Registry().size());
}

const THostCallbackEntry& HostCallbackAt(int index)
{
    // An index out of range raises std::out_of_range; a negative one becomes a huge position and
    // does too.
    return Registry().at(static_cast<std::size_t>(index));
}

void ClearHostCallbacks()
{
    Registry().clear();
    Slots() = THostCallbacks();
}

const THostCallbacks& HostCallbacks()
{
    return Slots();
}

bool ResolveHostCallbacks(int& rights)
{
    THostCallbacks& slots = Slots();
    rights = 0;
    if (Resolve(slots.GetRights, "GetRights"))
    {
        slots.GetRights(&rights);
    }
    else
    {
        rights = kRightView | kRightEdit;
    }
    // Both are looked up before the test, since a short-circuit would leave the second slot at its
    // old value.
    const bool withClassesEx = Resolve(slots.GetClassesEx, "GetClassesEx");
    const bool withClasses = Resolve(slots.GetClasses, "GetClasses");
    if (!withClassesEx && !withClasses)
    {
        return false;
    }
    const bool required = Resolve(slots.SelectClass, "SelectClass") && Resolve(slots.SelectUser, "SelectUser") &&
                          Resolve(slots.FindUser, "FindUser") && Resolve(slots.FindUserEx, "FindUserEx") &&
                          Resolve(slots.GetDLList, "GetDLList") && Resolve(slots.FindDL, "FindDL") &&
                          Resolve(slots.SaveDL, "SaveDL") && Resolve(slots.UnlockDL, "UnlockDL") &&
                          Resolve(slots.GetCharDelimiter, "GetCharDelimiter") &&
                          Resolve(slots.GetMainFortsID, "GetMainFortsID") && Resolve(slots.FreeMemory, "FreeMemory");
    // Rights 1 and 3 pass; 2, edit without view, does not.
    return required && (rights & kRightView) == kRightView;
}

} // namespace scrivel
