// The test module's calls, found by name once the library is loaded.
#pragma once

extern "C"
{
    // The string of the id as the module's own code loads it (its module state
    // current); an empty text when it has none.
    typedef const char* (*ModuleStringFn)(unsigned id);
    // How often the module's application object ran InitInstance / ExitInstance.
    typedef int (*ModuleCountFn)();
}
