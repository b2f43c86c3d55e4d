// The whole of a settings file as one text, read the way the readers take
// it: into one buffer of the file's size.
#pragma once

#include <string>

namespace DL
{

// Replaces text by the file's bytes, unchanged. A regular file is read into
// one buffer of its size (fstat, then read); anything else (a pipe, a file
// of /proc) is read on until its end. False, with text empty, when the file
// cannot be opened or a read fails: a text cut short is never handed on.
bool ReadFileText(const char* path, std::string& text);

} // namespace DL
