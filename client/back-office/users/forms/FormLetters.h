// The letter boxes of the client-code forms: a box's control and the letter
// of the user's rights it stands for, and the partial-class letters a form
// drops when a box settles a letter for the whole market.
// Window thread only.
#pragma once

#include <initializer_list>
#include <utility>

class PERM_DESC;

namespace korrin::forms
{
// Boxes with their letters: {control, letter}.
using Boxes = std::initializer_list<std::pair<int, char>>;

// Every letter of letters leaves the market row's partial-class modes (all
// its copies); nothing for a row without market modes.
void DropMixed(PERM_DESC& row, const char* letters);
} // namespace korrin::forms
