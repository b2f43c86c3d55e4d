/*
 * Clears given letters from a market row's partial-class modes, repeating the deletion until no
 * copy of a letter remains.
 */
#include "users/forms/FormLetters.h"

#include "users/forms/BaseForm.h"

namespace korrin::forms
{
void DropMixed(PERM_DESC& row, const char* letters)
{
    if (row.m_marketModes == nullptr)
        return;
    for (const char* letter = letters; *letter != '\0'; ++letter)
        while (::DelPerm(row.m_marketModes->m_partialModes, *letter))
        {
        }
}
} // namespace korrin::forms
