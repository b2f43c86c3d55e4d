/*
 * Formats key entries for the list and runs the owner change. The chosen user's id lives as a
 * window property on the name field, so the functions here share it through the dialog handle and
 * keep no state of their own. TakeOwnerClick changes the check box, the name and the id;
 * EnableOwnerChange then derives the enabling from the box.
 */
#include "keys/RsaKeyEntries.h"

#include "keys/DlgRsaKey.h"
#include "common/pickers/DlgSelectUsers.h"

#include "velcore/helpers/InlineHelpers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
bool IsZero(const FILETIME& time)
{
    return time.dwLowDateTime == 0 && time.dwHighDateTime == 0;
}

// Copies at most size - 1 characters and always ends the text: with size 4, "abcdef" becomes
// "abc". size must be at least 1, which RsaEntryText checks first.
void Put(char* buffer, int size, const std::string& text)
{
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

void Enable(HWND dialog, int id, bool enable)
{
    if (HWND item = GetDlgItem(dialog, id))
        EnableWindow(item, enable ? TRUE : FALSE);
}

HWND NewOwnerField(HWND dialog)
{
    return GetDlgItem(dialog, korrin::keys::IDC_RSA_NEW_OWNER);
}

void KeepNewOwner(HWND dialog, int userId)
{
    // The id is widened to a handle-sized value and NewOwnerId narrows it back, so -1 survives the
    // round trip.
    if (HWND field = NewOwnerField(dialog))
        SetPropA(field, korrin::keys::USERID_PROP, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(userId)));
}
} // namespace

std::string korrin::keys::LocalDateText(const FILETIME& utc)
{
    FILETIME local{};
    if (IsZero(utc) || !FileTimeToLocalFileTime(&utc, &local))
        return {};
    char text[64] = {};
    FileTimeToLocaleDate(&local, text, sizeof text, false);
    return text;
}

std::string korrin::keys::LocalTimeText(const FILETIME& utc)
{
    FILETIME local{};
    SYSTEMTIME st{};
    // The order matters: each conversion uses the result of the one before, and the first failure
    // gives an empty text.
    if (IsZero(utc) || !FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st))
        return {};
    char text[32] = {};
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", st.wHour, st.wMinute, st.wSecond);
    return text;
}

// The rows are in the order of the column numbers that RsaEntryText switches on, so both must
// change together.
const _COLUMN_PARAM korrin::keys::kRsaEntryColumns[6] = {
    {0, 0, 30, LDT_INT32},     {1, 25433, 190, LDT_TEXT3}, {2, 24521, 110, LDT_TEXT3},
    {3, 24522, 70, LDT_TEXT3}, {4, 24523, 70, LDT_TEXT3},  {5, 24524, 50, LDT_INT32},
};

int CALLBACK korrin::keys::RsaEntryText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size,
                                        ROWVANE_NUMBER* value)
{
    const auto* entry = reinterpret_cast<const RsaKeyEntry*>(datum);
    // Returns 0 without touching the buffer when there is no entry or no room; otherwise 1, even
    // for column 0, whose text stays empty.
    if (entry == nullptr || datum == ROWVANE_NO_DATA || buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    switch (column)
    {
    case 1:
        Put(buffer, size, entry->name);
        break;
    case 2:
        Put(buffer, size, entry->key.m_rsaKeyId);
        break;
    case 3:
        Put(buffer, size, LocalDateText(entry->key.m_keyTime));
        break;
    case 4:
        Put(buffer, size, LocalTimeText(entry->key.m_keyTime));
        break;
    case 5:
        Put(buffer, size, std::to_string(entry->key.m_keyBits));
        // Only this column also gives a number: 2048 bits yield the text "2048" and asInt64 2048.
        if (value != nullptr)
            value->asInt64 = entry->key.m_keyBits;
        break;
    default:
        break;
    }
    return 1;
}

int korrin::keys::NewOwnerId(HWND dialog)
{
    HWND field = NewOwnerField(dialog);
    return field != nullptr ? static_cast<int>(reinterpret_cast<ULONG_PTR>(GetPropA(field, USERID_PROP))) : 0;
}

void korrin::keys::ClearNewOwner(HWND dialog)
{
    SetDlgItemTextA(dialog, IDC_RSA_NEW_OWNER, "");
    KeepNewOwner(dialog, -1);
}

// lookUp may return null for the picked id; the name is then left empty, but the id is still kept.
bool korrin::keys::TakeOwnerClick(HWND dialog, unsigned id, unsigned code, CGlobalInfo* globalInfo, UserLookUp lookUp)
{
    if (code != BN_CLICKED || (id != IDC_RSA_CHANGE_OWNER && id != IDC_RSA_NEW_OWNER_PICK))
        return false;
    const bool fromCheckBox = id == IDC_RSA_CHANGE_OWNER;
    if (fromCheckBox && IsDlgButtonChecked(dialog, IDC_RSA_CHANGE_OWNER) != BST_CHECKED)
    {
        ClearNewOwner(dialog);
        return true;
    }
    // The picker opens with the id kept so far. Cancelling after "..." leaves the earlier choice
    // and the check mark as they were.
    CDlgSelectUsers picker(globalInfo, NewOwnerId(dialog), nullptr);
    if (picker.DoModal(dialog) == IDOK)
    {
        const Mivo::CInfoUser* user = lookUp(picker.GetUserId());
        SetDlgItemTextA(dialog, IDC_RSA_NEW_OWNER, user ? user->Person.Name.GetFullName().c_str() : "");
        KeepNewOwner(dialog, picker.GetUserId());
    }
    else if (fromCheckBox)
    {
        // Setting the state this way sends no click, so this function is not entered again.
        CheckDlgButton(dialog, IDC_RSA_CHANGE_OWNER, BST_UNCHECKED);
    }
    return true;
}

void korrin::keys::EnableOwnerChange(HWND dialog, bool stored)
{
    Enable(dialog, IDC_RSA_CHANGE_OWNER, stored);
    // Reads the box as it is now, so call this after TakeOwnerClick, which may have just unchecked
    // it.
    Enable(dialog, IDC_RSA_NEW_OWNER_PICK, stored && IsDlgButtonChecked(dialog, IDC_RSA_CHANGE_OWNER) == BST_CHECKED);
}

bool korrin::keys::ReadRsaKeyFileOrTell(HWND owner, const std::string& path, std::vector<RsaKeyEntry>& read)
{
    // Stays 0 unless the reader reports a line, and is passed on to the message either way.
    int badLine = 0;
    if (ReadRsaKeyFile(path, read, &badLine))
        return true;
    ShowKeyFileRefused(owner, path, badLine);
    return false;
}
