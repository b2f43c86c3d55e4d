// The one set a getter of the sets with dependent prices asks about, taken
// from the typed model without copying the other sets of its scope.
#pragma once

#include "SettingTypes.h"

#include <map>
#include <string>

namespace DL
{
// The global set of that name (templateName null), or the set of that
// name of a margin template the model holds; an empty map when there is
// none. A getter answers from it as from all the sets of the scope.
std::map<std::string, DLTypes::SetOfInstruments> NamedSetSnapshot(const Storage& model, const char* templateName,
                                                                  const char* setName);
} // namespace DL
