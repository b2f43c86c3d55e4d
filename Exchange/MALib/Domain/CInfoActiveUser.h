// A user connected to a server port, as the main database module lists
// the connected users and announces their coming and going.
#pragma once

#include "DomainObject.h"
#include "DomainTables.h"
#include "Times.h"

#include <string>

namespace Mivo
{

class CInfoActiveUser : public DomainVisitorWrapper
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Mivo_CInfoActiveUser;

    CInfoActiveUser() = default;
    explicit CInfoActiveUser(int userId) : UserId(userId) {}
    CInfoActiveUser(const CInfoActiveUser&) = default;
    CInfoActiveUser& operator=(const CInfoActiveUser&) = default;

    std::string TableName() const override { return TABLE_NAME; }
    int GetUniqueKey() const override { return UserId; }
    void SetUniqueKey(const int& key) override { UserId = key; }
    bool IsEqual(const IDomain* other) const override;
    void FromAlert(void* alert) override;
    void ToAlert(void* alert) const override;

    // Every field but IsSelf equal.
    bool operator==(const CInfoActiveUser& other) const;
    bool operator!=(const CInfoActiveUser& other) const { return !(*this == other); }

    int UserId = -1;
    int State = 0;       // the state the server keeps for the user's connection
    bool IsSelf = false; // the row describes the user who asked for the list
    std::string Address;
    FileTime ConnectTime;
    std::string DealerLibrary; // empty when none is open
    FileTime DealerLibraryOpenTime;
};

} // namespace Mivo
