// The host's callbacks as the editor keeps them: the registry that
// DL_RegisterCallback fills and the table of fourteen slots that each
// opening of the editor (shell/ShowEditor.h) resolves from it.
//
// The plug-in registers its callbacks right after it loads the library and
// before it opens the editor; the registry lives as long as the library.
// Everything here runs on the host's window thread and takes no lock.
#pragma once

#include "velcore/plugin/DLEditorInterface.h"

#include "vcl/SysUtils.h"
#include "win32ui/windef.h"

namespace scrivel
{

using vcl::AnsiString;

// The longest callback name kept; a longer one is cut.
constexpr std::size_t kCallbackNameLength = 128;

// One registration: the entry address and the name it came under.
struct THostCallbackEntry
{
    void* address = nullptr;
    AnsiString name;
};

// Appends a registration. A null address is not kept: its slot would be
// resolved to nothing callable. Answers -1, as the export does.
int RegisterHostCallback(void* address, const char* name);
// The entry address of the first registration of the name, ASCII letters
// compared without regard to case; null when there is none.
void* FindCallback(const AnsiString& name);
// How many registrations are kept, and the one at a position.
int HostCallbackCount();
const THostCallbackEntry& HostCallbackAt(int index);
// Forgets every registration and empties the slots. The library never
// does this; a test starts each case from an empty registry with it.
void ClearHostCallbacks();

// The resolved table: one slot per callback, named and typed as the
// contract's table has them; an empty slot is null.
struct THostCallbacks
{
#define SCRIVEL_CALLBACK_SLOT(name, result, parameters) DL_##name##_Callback name = nullptr;
    DL_HOST_CALLBACKS(SCRIVEL_CALLBACK_SLOT)
#undef SCRIVEL_CALLBACK_SLOT
};
const THostCallbacks& HostCallbacks();

// The rights bits the host gives.
constexpr int kRightView = 1;
constexpr int kRightEdit = 2;

// Resolves every slot from the registry: GetRights first (and asks it for
// the rights, 3 when it is not registered), then the classes and the rest
// in the contract's order. False at the first required callback missing
// (the slots resolved so far keep their new values) or for rights without
// the view bit. A GetRights that writes nothing gives rights 0.
bool ResolveHostCallbacks(int& rights);

} // namespace scrivel
