// What the two product-key dialogs (the catalog's panel and the user card's
// key dialog, both on template 152) share: the "Available keys" list's
// columns and cells, and the owner change of a stored key (the "Change
// owner" box, its "..." and the new owner's name field, the chosen user's id
// kept on that field). Window thread only.
#pragma once

#include "common/keys/KeyFiles.h"

#include "velcore/helpers/ListHelpers.h"

#include <rowvane.h>
#include <windows.h>

#include <string>
#include <vector>

class CGlobalInfo;
namespace Mivo
{
class CInfoUser;
}

namespace korrin::keys
{
// A key's UTC time in local time: the locale's date, or "hh:mm:ss"; "" for
// a zero or unconvertible time.
std::string LocalDateText(const FILETIME& utc);
std::string LocalTimeText(const FILETIME& utc);

// The keys of the product key file at path into read; false, read left,
// once the person was told why the file was refused.
bool ReadRsaKeyFileOrTell(HWND owner, const std::string& path, std::vector<RsaKeyEntry>& read);

// The list's columns: number, name, key identifier, creation date and time,
// bits.
extern const _COLUMN_PARAM kRsaEntryColumns[6];

// The cells of a row whose datum is a RsaKeyEntry.
int CALLBACK RsaEntryText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size, ROWVANE_NUMBER* value);

// How the dialog finds a user by id (each dialog has its own rule for the
// ids that name no one).
using UserLookUp = const Mivo::CInfoUser* (*)(int userId);

// The new owner's id kept on the name field; -1 when none is chosen.
int NewOwnerId(HWND dialog);
// No new owner: the name field emptied and its id -1.
void ClearNewOwner(HWND dialog);
// A click on "Change owner" or its "...". Unchecking the box drops the
// choice; checking it or "..." asks the users picker, and a picker closed
// without a choice unchecks a box just checked. True when the click was one
// of these two (the caller then updates its enabling).
bool TakeOwnerClick(HWND dialog, unsigned id, unsigned code, CGlobalInfo* globalInfo, UserLookUp lookUp);
// "Change owner" enabled for a stored key only, its "..." only while checked.
void EnableOwnerChange(HWND dialog, bool stored);
} // namespace korrin::keys
