// The exit code of the server process.
//
// main returns 0 in every mode unless the server core found that it cannot
// start (no ODBC environment, no main database module, a password the
// password store could not look up, no instance); the core
// then records exit code 1 here and wakes the service, so that the process
// stops its threads, joins them and leaves through main with that code
// instead of ending under running threads.
#pragma once

#include <functional>

namespace hestor
{

// The code main returns: 0 until a fatal start failure is recorded.
int GetProcessExitCode();

// Records the code and runs the handler the service object installed to stop
// itself; without one the process ends at once with std::exit(code).
// Any thread.
void RequestProcessExit(int code);

// Installs (or, with an empty function, removes) the handler. The handler
// must not block; it is called on the thread that failed.
void SetProcessExitHandler(std::function<void()> handler);

} // namespace hestor
