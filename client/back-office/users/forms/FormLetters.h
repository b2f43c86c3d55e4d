// The letter boxes of the client-code forms: a box's control and the letter
// of the user's rights it stands for, and the partial-class letters a form
// drops when a box settles a letter for the whole market.
// Window thread only.
#pragma once

#include <initializer_list>

class PERM_DESC;

namespace korrin::forms
{
// The letter of a check box (FormLetters.def); 0 for an identifier without one.
char LetterOf(int controlId);

// A box and the letter it stands for, made from the control alone: the
// letters are written once, in FormLetters.def.
struct Box
{
    // Not explicit: a list of controls is a list of boxes.
    Box(int control) : id(control), letter(LetterOf(control)) {}

    int id;
    char letter;
};
using Boxes = std::initializer_list<Box>;

// Every letter of letters leaves the market row's partial-class modes (all
// its copies); nothing for a row without market modes.
void DropMixed(PERM_DESC& row, const char* letters);
} // namespace korrin::forms
