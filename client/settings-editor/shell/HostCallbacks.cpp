/*
 * Keeps the functions the host registers by name, turns them into typed slots and runs the editor
 * over them. Registration only appends to a list; ResolveHostCallbacks later looks the names up,
 * fills the shared slots and decides whether the editor may open. ShowEditor does that first, then
 * shows the chooser modally and turns every exception into a return value. The host must therefore
 * register its functions before the editor is opened.
 */
#include "shell/HostCallbacks.h"

#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "dialogs/Dialogs.h"
#include "dialogs/Searching.h"
#include "resources/Texts.h"
#include "shell/DealerLibs.h"
#include "utils/DealerEditorUtils.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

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

// Only A to Z change, so bytes above 127 compare exactly and no locale plays a part.
char AsciiLower(char c)
{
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

// The slot is written even when the name is not found, so an address from an earlier opening does
// not linger. The cast checks no signature: the slot's type must match the function the host
// registered.
template <class Slot>
bool Resolve(Slot& slot, const char* name)
{
    slot = reinterpret_cast<Slot>(FindCallback(name));
    return slot != nullptr;
}

// The build language, the thread's text language and the loading mode as
// they were, put back however the editor ends.
class LanguageScope
{
public:
    // Both old languages are read in the initialisers, before the body replaces them.
    explicit LanguageScope(LANGID language) : build_(BuildLanguage()), text_(vcl::TextLanguage())
    {
        SetBuildLanguage(language);
        vcl::SetTextLanguage(language);
    }
    ~LanguageScope()
    {
        SetBuildLanguage(build_);
        vcl::SetTextLanguage(text_);
    }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    LANGID build_;
    LANGID text_;
};

// An error that nothing inside caught must not cross into the host, a
// library built apart: it is told, and the editor ends.
void ReportUncaught(const AnsiString& text)
{
    if (LoadingMode())
    {
        EndLoadingMode();
    }
    try
    {
        // This runs inside ShowEditor's handlers, whose sibling handlers would not catch a second
        // exception, so one raised by the message is dropped here.
        ShowMessage(text);
    }
    catch (...)
    {
    }
}

} // namespace

// A null address is ignored and still answers -1. A name registered twice is kept twice, and
// FindCallback returns the earlier one.
int RegisterHostCallback(void* address, const char* name)
{
    if (address != nullptr)
    {
        const char* text = name != nullptr ? name : "";
        // At most kCallbackNameLength bytes are read, so a name with no terminator within that
        // length is cut there.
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
    // A negative index becomes a huge unsigned one, so at() throws std::out_of_range for it as for
    // one past the end.
    return Registry().at(static_cast<std::size_t>(index));
}

void ClearHostCallbacks()
{
    Registry().clear();
    // The slots hold copies of the addresses, so emptying the registry alone would leave them
    // callable.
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
    // Both lookups run before the test so that both slots are filled; either one is enough to go
    // on.
    const bool withClassesEx = Resolve(slots.GetClassesEx, "GetClassesEx");
    const bool withClasses = Resolve(slots.GetClasses, "GetClasses");
    if (!withClassesEx && !withClasses)
    {
        return false;
    }
    // The chain stops at the first name not found, leaving the later slots as they were; after a
    // false answer the slots are not a complete set.
    const bool required = Resolve(slots.SelectClass, "SelectClass") && Resolve(slots.SelectUser, "SelectUser") &&
                          Resolve(slots.FindUser, "FindUser") && Resolve(slots.FindUserEx, "FindUserEx") &&
                          Resolve(slots.GetDLList, "GetDLList") && Resolve(slots.FindDL, "FindDL") &&
                          Resolve(slots.SaveDL, "SaveDL") && Resolve(slots.UnlockDL, "UnlockDL") &&
                          Resolve(slots.GetCharDelimiter, "GetCharDelimiter") &&
                          Resolve(slots.GetMainFortsID, "GetMainFortsID") && Resolve(slots.FreeMemory, "FreeMemory");
    // The view right is required even with the edit right: kRightEdit alone answers false.
    return required && (rights & kRightView) == kRightView;
}

int ShowEditor(LANGID buildLanguage)
{
    // Declared outside the try block, so messages shown by the handlers below still use the build
    // language.
    LanguageScope language(buildLanguage);
    try
    {
        SetupDateFormats();
        int rights = 0;
        if (!ResolveHostCallbacks(rights))
        {
            return 0;
        }
        auto chooser = std::make_unique<TformDealerLibs>(vcl::Application);
        // The search dialog the main window's grids share, as long as the
        // chooser; it goes first.
        auto searching = std::make_unique<TformSearching>(nullptr);
        chooser->SetRights(rights);
        chooser->ShowModal();
        searching.reset();
        chooser.reset();
        return -1;
    }
    catch (const vcl::EAbort&)
    {
    }
    catch (const vcl::Exception& error)
    {
        ReportUncaught(error.Message());
    }
    catch (const std::exception& error)
    {
        ReportUncaught(error.what());
    }
    catch (...)
    {
        ReportUncaught(Text(TextId::InternalError));
    }
    // Also reached after EAbort, which is caught ahead of its base class and ends the editor
    // without a message.
    return 0;
}

} // namespace scrivel
