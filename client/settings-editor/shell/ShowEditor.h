// The opening of the editor, DL_ShowEditor's body: the library chooser over
// the host's callbacks, run in the library's build language.
#pragma once

#include "win32ui/windef.h"

namespace scrivel
{

// DL_ShowEditor in the given build language: sets the editor's formats,
// resolves the callbacks, checks the rights and shows the library chooser
// modally. Answers 0 when the editor could not be opened, -1 after the
// chooser was shown and closed. The build language and the thread's text
// language are the given one while it runs and are put back on return.
int ShowEditor(LANGID buildLanguage);

} // namespace scrivel
