// Writers of the port's firm list: the value of [MivoOptions] FirmID in the
// port's settings file, not a database table. Each reads the list,
// normalises it, changes it and writes it back whole under the port's lock,
// so that two administrators editing the list at once do not lose each
// other's change; the private-profile writer replaces the file in one
// rename, so a failed write leaves the old file.
#include "FirmList.h"
#include "MHDX.h"
#include "RowFields.h"
#include "TMIVODB.h"

#include "Domain/CInfoFirm.h"
#include "IniFile.h"
#include "Utils/StringUtils.h"

#include <ravek/events.h>

#include <climits>
#include <mutex>
#include <string>

namespace
{
constexpr char kErrorWriting[] = "Error writing to file %s";

Mivo::CInfoFirm ReadFirm(CAlert& row)
{
    Mivo::CInfoFirm firm;
    firm.FromAlert(&row);
    return firm;
}

// A code that cannot be stored: refused with the file untouched.
bool RefuseCode(MHDX& request, const Mivo::CInfoFirm& firm)
{
    if (FirmList::IsStorable(firm.FirmName))
        return false;
    request.ErrClear();
    request.errorText = "The firm code is not valid: it is empty or holds a character a settings file cannot keep.";
    request.CreateModifyDataReply(true, 0, -1, -1);
    return true;
}

// What became of an edit of the list.
enum class Edit
{
    Written,
    NotWritten,
    Untouched, // the edit declined: the file was left as it was
};

// Reads and normalises the list under the port's lock, lets edit change it
// and writes it back whole; edit answers false to leave the file alone.
template <class Change>
Edit EditList(std::mutex& lock, Library::Ini::CIniFile& file, Change edit)
{
    std::lock_guard<std::mutex> guard(lock);
    FirmList::Codes codes = FirmList::Parse(file.GetValue(FirmList::kSection, FirmList::kKey, ""));
    if (!edit(codes))
        return Edit::Untouched;
    return file.SetValue(FirmList::kSection, FirmList::kKey, FirmList::Join(codes)) ? Edit::Written : Edit::NotWritten;
}

// The reply of an insert or a delete: the firm id the request carried.
void AnswerWrite(MHDX& request, const Library::Ini::CIniFile& file, Edit edit, const char* failure,
                 const Mivo::CInfoFirm& firm)
{
    request.ErrClear();
    if (edit != Edit::Written)
    {
        request.errorText = Library::Utils::StringFormat(kErrorWriting, file.GetPath().c_str());
        devent(50, failure, firm.FirmName.c_str());
    }
    request.CreateModifyDataReply(true, edit == Edit::Written ? 1 : 0, firm.FirmId, -1);
}
} // namespace

bool TMIVODB::InsertFirm(MHDX& request)
{
    const Mivo::CInfoFirm firm = ReadFirm(request.newRow);
    devent(50, "Insert a firm. Parameters: FirmID[%s].", firm.FirmName.c_str());
    if (RefuseCode(request, firm))
        return true;
    Library::Ini::CIniFile file(m_settings.InstanceSettingsFile);
    // A code already listed keeps its place; the new one is dropped.
    const Edit edit =
        EditList(m_firmListLock, file,
                 [&](FirmList::Codes& codes)
                 {
                     codes.emplace_back(Library::Utils::TrimWhitespace(firm.FirmName, Library::Utils::TRIM_BOTH));
                     MA::Unique(codes);
                     return true;
                 });
    AnswerWrite(request, file, edit, "Insert failed! Parameters: FirmID[%s].", firm);
    return true;
}

bool TMIVODB::DeleteFirm(MHDX& request)
{
    const Mivo::CInfoFirm firm = ReadFirm(request.newRow);
    devent(50, "Delete the firm. Parameters: FirmID[%s].", firm.FirmName.c_str());
    Library::Ini::CIniFile file(m_settings.InstanceSettingsFile);
    // A code that is not listed is no failure: the list is written as read.
    const Edit edit = EditList(m_firmListLock, file,
                               [&](FirmList::Codes& codes)
                               {
                                   const long place = FirmList::Find(codes, firm.FirmName);
                                   if (place >= 0)
                                       codes.erase(codes.begin() + place);
                                   return true;
                               });
    AnswerWrite(request, file, edit, "Deletion failed! Parameters: FirmID[%s].", firm);
    return true;
}

bool TMIVODB::UpdateFirm(MHDX& request)
{
    const Mivo::CInfoFirm firm = ReadFirm(request.newRow);
    int move = 0;
    RowFields().Int("UPDATE_FIRM", move).Read(request.keyRow);
    const std::string moveText = move == INT_MIN ? "UP" : move == INT_MAX ? "DOWN" : std::to_string(move);
    devent(50, "Update the order of firms. Parameters: FirmID[%s], MovePos[%s].", firm.FirmName.c_str(),
           moveText.c_str());
    Library::Ini::CIniFile file(m_settings.InstanceSettingsFile);
    request.ErrClear();
    const Edit edit = EditList(m_firmListLock, file,
                               [&](FirmList::Codes& codes)
                               {
                                   const long place = FirmList::Find(codes, firm.FirmName);
                                   if (place < 0)
                                       return false;
                                   FirmList::Move(codes, static_cast<std::size_t>(place), move);
                                   return true;
                               });
    if (edit == Edit::Untouched)
    {
        request.errorText =
            Library::Utils::StringFormat("The specified firm is not in the file %s.", file.GetPath().c_str());
        devent(50, "Update failed! %s Parameters: FirmID[%s].", request.errorText.c_str(), firm.FirmName.c_str());
        request.CreateModifyDataReply(true, 0, -1, -1);
        return true;
    }
    const bool written = edit == Edit::Written;
    if (!written)
    {
        request.errorText = Library::Utils::StringFormat("Error writing to file %s.", file.GetPath().c_str());
        devent(50, "Update failed! %s Parameters: FirmID[%s].", request.errorText.c_str(), firm.FirmName.c_str());
    }
    request.CreateModifyDataReply(true, written ? 1 : 0, -1, -1);
    return true;
}
