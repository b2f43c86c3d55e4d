// The back-office plug-in library's load and unload hooks and its exports:
// the forms and panels the windows look up by kind are registered before the
// plug-in is made.
#include "users/forms/EditorForms.h"
#include "keys/KeyOptionPages.h"
#include "keys/KeyPanels.h"
#include "plugin/PluginMivo.h"
#include "common/Vocabulary.h"

#include "kit/PluginLibrary.h"

namespace
{
struct KorrinLibrary
{
    using Plugin = CPluginMivo;
    static constexpr const char* kName = "korrin";
    static void Register()
    {
        // The rights editors of the user cards and trade roles show the
        // client-code forms; the test programs choose their own.
        korrin::forms::InstallPermForms();
        korrin::keys::RegisterKeyPanels();
        // The key pages of the options window and the logins' row dialog.
        korrin::keys::RegisterOptionPages();
    }
    static Plugin* Make() { return new Plugin(korrin::PluginModule()); }
    static Plugin* Get() { return ThePlugin(); }
    static void Set(Plugin* plugin) { SetThePlugin(plugin); }
};
} // namespace

KIT_PLUGIN_LIBRARY(KorrinLibrary)
