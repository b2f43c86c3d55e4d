#include "kit/Vocabulary.h"

#include "velcore/helpers/InlineHelpers.h"

#include "win32ui/Resources.h"

namespace korrin
{
HINSTANCE PluginModule()
{
    return win32ui::ModuleOf(reinterpret_cast<const void*>(&PluginModule));
}

std::string Text(unsigned id)
{
    return LoadStringLang(PluginModule(), static_cast<int>(id));
}
} // namespace korrin
