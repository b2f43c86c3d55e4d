// Helpers of the Windows layer's tests: throwaway folders, whole files, and
// child programs run to their end.
#pragma once

#include <windows.h>

#include <string>

namespace hestor::wintest
{

// The folder of the running test program.
std::string TestFolder();
// A new empty folder below the test folder (removed first when it is
// there); name may hold blanks.
std::string FreshFolder(const std::string& name);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
// Runs "program" args in folder and waits for it (at most two minutes);
// answers its exit code, or -1 when it could not be started or did not end.
long RunProgram(const std::string& program, const std::string& args, const std::string& folder);

} // namespace hestor::wintest
