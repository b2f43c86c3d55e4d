// How the class panels compare the names typed into them: a name is stored
// without the blanks and control characters around it, and two names (or a
// name and a filter) are compared in the window layer's lower case.
#pragma once

#include "common/TypedText.h"
#include "kit/DlgEditBase.h"

#include <string>

namespace korrin::classes
{
inline std::string TrimmedName(const std::string& text)
{
    return korrin::edit::TrimControlChars(text, true, true);
}
} // namespace korrin::classes
