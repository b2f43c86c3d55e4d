// The key filters of the editor's input boxes. Each takes the typed
// character and changes it, or makes it NUL (with a beep) when refused. The
// rules are the rows of KeyFilters.def.
#pragma once

#include <functional>

namespace scrivel
{

#define SCRIVEL_KEY_FILTER(name, upper, stopToComma, classes, chars) void name(char& key);
#include "grids/KeyFilters.def"

using TKeyFilter = std::function<void(char& key)>;

// The delimiter FilterDelimitedCodeKey refuses: set by each InputClientCode
// and kept afterwards (NUL before the first).
char ClientCodeDelimiter();
void SetClientCodeDelimiter(char delimiter);
// The delimited-code rule for any delimiter (the client-code dialog keeps
// its own).
void FilterCodeKeyWithDelimiter(char& key, char delimiter);

} // namespace scrivel
