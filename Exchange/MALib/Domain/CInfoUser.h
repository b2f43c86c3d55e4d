// A user of the trading platform (the user table's row with its person,
// rights letters, validity dates, cryptographic settings, two-factor
// provider and last log-on), and the person and name records it holds.
//
// Fixed texts are zero-terminated within their buffers; use SetFixedText
// (FixedText.h) to fill them, which cuts a longer value to size - 1 bytes.
#pragma once

#include "DomainObject.h"
#include "DomainTables.h"
#include "FixedText.h"
#include "LastLoginInfo.h"
#include "Times.h"

#include <string>

namespace Mivo
{

// A person's three-part name.
class CInfoName
{
public:
    static constexpr std::size_t PartSize = 128;

    CInfoName() = default;
    CInfoName(const CInfoName& other) = default;
    CInfoName& operator=(const CInfoName& other);

    // The three parts equal byte for byte.
    bool operator==(const CInfoName& other) const;
    bool operator!=(const CInfoName& other) const { return !(*this == other); }
    // The three parts equal without regard to letter case.
    static bool EqualWithoutRegister(const CInfoName& a, const CInfoName& b);

    // The last name, then " " and the first name when there is one, then " "
    // and the middle name when there is one.
    std::string GetFullName() const;
    // Fills the parts that are still empty (last, first, middle in this
    // order) with the words of fullName, split at spaces; extra words are
    // dropped, filled parts are kept.
    void SetFromFullName(const std::string& fullName);

    char FirstName[PartSize] = {};
    char MiddleName[PartSize] = {};
    char LastName[PartSize] = {};
};

class CInfoPerson
{
public:
    static constexpr std::size_t OrgNameSize = 128;

    CInfoPerson() = default;
    explicit CInfoPerson(int personId) : PersonId(personId) {}
    CInfoPerson(const CInfoPerson& other) = default;
    CInfoPerson& operator=(const CInfoPerson& other);

    bool operator==(const CInfoPerson& other) const;
    bool operator!=(const CInfoPerson& other) const { return !(*this == other); }

    int PersonId = -1;
    int OrgCode = -1;
    int OrgId = -1;
    CInfoName Name;
    char OrgName[OrgNameSize] = {};
};

class CInfoUser : public DomainObject<CInfoUser>
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Mivo_CInfoUser;
    static constexpr std::size_t CryptoTypeSize = 16;
    static constexpr std::size_t ModeSize = 30;
    static constexpr std::size_t InfoSize = 256;
    static constexpr std::size_t LoginSize = 128;

    CInfoUser() = default;
    explicit CInfoUser(int userId) : UserId(userId) {}
    CInfoUser(const CInfoUser& other) = default;
    CInfoUser& operator=(const CInfoUser& other) = default;

    int GetUniqueKey() const override { return UserId; }
    void SetUniqueKey(const int& key) override { UserId = key; }

    // Every field but the person.
    void CopyAllExceptPerson(const CInfoUser& other);
    // Every field but the person equal; Mode compares as a multiset of
    // letters (order does not matter, repetitions do).
    bool CompareAllExceptPerson(const CInfoUser& other) const;
    bool operator==(const CInfoUser& other) const;
    bool operator!=(const CInfoUser& other) const { return !(*this == other); }
    bool operator<(const CInfoUser& other) const { return UserId < other.UserId; }

    // Mode holds the letter.
    bool HasPerm(char letter) const;
    static bool HasPerm(const std::string& mode, char letter);
    // Back to a new default user.
    void Clear();

    int UserId = -1;
    char CryptoType[CryptoTypeSize] = {};
    char Mode[ModeSize] = {};
    int Provider2FAId = 0;
    int AuthId = 0;
    bool Disabled = false;
    CInfoPerson Person;
    char Info[InfoSize] = {};
    char Login[LoginSize] = {};
    FileTime BeginDate;
    FileTime EndDate;
    LastLoginInfo LastLogin;
};

} // namespace Mivo
