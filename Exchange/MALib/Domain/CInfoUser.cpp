/*
 * Copies and compares users, persons and names, whose texts lie in fixed-size buffers, and builds
 * or splits full names. Assignments of names and persons write only when the values differ, using
 * the same class's comparison, so a field left out of that comparison could also be missed by the
 * copy. A user compares and copies its person separately from its other fields.
 */
#include "CInfoUser.h"

#include <algorithm>
#include <strings.h>

namespace Mivo
{

CInfoName& CInfoName::operator=(const CInfoName& other)
{
    if (this != &other && *this != other)
    {
        // The whole buffer is copied, so the terminating zero comes along with the text.
        std::memcpy(FirstName, other.FirstName, PartSize);
        std::memcpy(MiddleName, other.MiddleName, PartSize);
        std::memcpy(LastName, other.LastName, PartSize);
    }
    return *this;
}

bool CInfoName::operator==(const CInfoName& other) const
{
    return FixedTextEqual(FirstName, other.FirstName) && FixedTextEqual(MiddleName, other.MiddleName) &&
           FixedTextEqual(LastName, other.LastName);
}

bool CInfoName::EqualWithoutRegister(const CInfoName& a, const CInfoName& b)
{
    // The comparison stops at the terminating zero, or after PartSize bytes at the latest.
    return strncasecmp(a.FirstName, b.FirstName, PartSize) == 0 &&
           strncasecmp(a.MiddleName, b.MiddleName, PartSize) == 0 && strncasecmp(a.LastName, b.LastName, PartSize) == 0;
}

std::string CInfoName::GetFullName() const
{
    std::string full = GetFixedText(LastName);
    if (FirstName[0])
        full += ' ' + GetFixedText(FirstName);
    if (MiddleName[0])
        full += ' ' + GetFixedText(MiddleName);
    return full;
}

void CInfoName::SetFromFullName(const std::string& fullName)
{
    // Pointers to whole arrays keep the size PartSize in their type, which a plain char pointer
    // would lose.
    char(*parts[])[PartSize] = {&LastName, &FirstName, &MiddleName};
    std::size_t pos = 0;
    while (pos < fullName.size())
    {
        // Runs of spaces count as one separator, and trailing spaces end the loop without a word.
        const std::size_t start = fullName.find_first_not_of(' ', pos);
        if (start == std::string::npos)
            break;
        std::size_t end = fullName.find(' ', start);
        if (end == std::string::npos)
            end = fullName.size();
        pos = end;

        // The search for an empty part restarts for every word, since the word stored before has
        // filled one. With the last name already set, "B C" puts B into FirstName and C into
        // MiddleName.
        char(*target)[PartSize] = nullptr;
        for (auto* part : parts)
            if (!(*part)[0])
            {
                target = part;
                break;
            }
        if (!target)
            break;
        SetFixedText(*target, fullName.data() + start, end - start);
    }
}

CInfoPerson& CInfoPerson::operator=(const CInfoPerson& other)
{
    if (this != &other && *this != other)
    {
        PersonId = other.PersonId;
        OrgCode = other.OrgCode;
        OrgId = other.OrgId;
        Name = other.Name;
        std::memcpy(OrgName, other.OrgName, OrgNameSize);
    }
    return *this;
}

bool CInfoPerson::operator==(const CInfoPerson& other) const
{
    return PersonId == other.PersonId && OrgCode == other.OrgCode && OrgId == other.OrgId && Name == other.Name &&
           FixedTextEqual(OrgName, other.OrgName);
}

void CInfoUser::CopyAllExceptPerson(const CInfoUser& other)
{
    if (this == &other)
        return;
    // The assignment below overwrites the whole object, so the person is set aside and put back. A
    // field added to the class is then copied without a change here.
    const CInfoPerson person = Person;
    *this = other;
    Person = person;
}

bool CInfoUser::CompareAllExceptPerson(const CInfoUser& other) const
{
    // Copies are sorted, so the stored order of the letters stays untouched: "abn" equals "nab",
    // but "aab" differs from "ab".
    std::string mode = GetFixedText(Mode);
    std::string otherMode = GetFixedText(other.Mode);
    std::sort(mode.begin(), mode.end());
    std::sort(otherMode.begin(), otherMode.end());
    // Fields are listed by hand, so a field added to the class has to be added here to count in
    // operator== as well.
    return mode == otherMode && UserId == other.UserId && BeginDate == other.BeginDate && EndDate == other.EndDate &&
           FixedTextEqual(CryptoType, other.CryptoType) && FixedTextEqual(Info, other.Info) &&
           FixedTextEqual(Login, other.Login) && Provider2FAId == other.Provider2FAId && AuthId == other.AuthId &&
           Disabled == other.Disabled && LastLogin == other.LastLogin;
}

bool CInfoUser::operator==(const CInfoUser& other) const
{
    return CompareAllExceptPerson(other) && Person == other.Person;
}

bool CInfoUser::HasPerm(char letter) const
{
    return HasPerm(GetFixedText(Mode), letter);
}

bool CInfoUser::HasPerm(const std::string& mode, char letter)
{
    // The search is case-sensitive: 'n' is not found in "N".
    return mode.find(letter) != std::string::npos;
}

void CInfoUser::Clear()
{
    *this = CInfoUser();
}

} // namespace Mivo
