// Whole-file reads and atomic writes for load and save. Paths are bytes as
// the client holds them (code page 1251); nothing is converted.
#pragma once

#include <string>

#include "msxml/ComBase.h"

namespace msxml
{

// False with errno's value in error when the file cannot be read whole.
bool ReadWholeFile(const std::string& path, std::string& bytes, int& error);

// Writes the bytes to a new file in the path's folder and renames it over
// the path, so the path holds either its old content or all of the new one.
// The new file keeps the mode of the file it replaces (else the process's
// default for new files). False with errno's value in error on failure,
// when no new file is left behind.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, int& error);

// The HRESULT that stands for an errno value of a read or of a write.
HRESULT FileErrorCode(int error, bool reading);

} // namespace msxml
