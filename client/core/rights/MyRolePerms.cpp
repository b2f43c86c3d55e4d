/*
 * Fetches the current user's rights from the server and answers permission questions from them.
 * RequestServer sends the MY_ROLE request, and ReadReply parses the answer into a temporary that
 * replaces the single instance only when complete. CanRead, CanEdit and CanDelete all end in
 * CanDo, which tries the administrator exceptions, then the right to the module, then the
 * permission itself. Before a successful request there are no stored permissions, so most
 * questions are answered with no.
 */
#include "velcore/rights/MyRolePerms.h"

#include "velcore/plugin/CoreConstants.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/rights/UserPerm.h"

#include "../plugin/Connection.h"

#include "Alert.h"
#include "Protocol/RequestVocabulary.h"

#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr int MY_ROLE_TIMEOUT_MS = 60000;
constexpr const char* ROW_FORMAT_ERROR =
    "Can't parse Alert rows from MY_ROLE request answer. The expected string format is [PERMISSION]=[VALUE].";
constexpr const char* ROW_INTEGER_ERROR = "Can't parse integer value from MY_ROLE request answer row.";

// The pieces of a row between equals signs, empty pieces dropped.
std::vector<std::string> SplitRow(const std::string& row)
{
    // "12=3" gives "12" and "3", and so does "=12==3". "12=" gives a single piece, which ReadRows
    // rejects.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= row.size())
    {
        std::size_t end = row.find('=', start);
        if (end == std::string::npos)
            end = row.size();
        if (end > start)
            pieces.push_back(row.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// The decimal number the text begins with, 0 when it begins with none; a
// number beyond 32 bits stops at the nearest limit.
int DecimalPrefix(const std::string& text)
{
    // Parsed as 64 bits so that 3000000000 is seen as too large and becomes INT_MAX. Text after
    // the digits is ignored: "12abc" gives 12.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
} // namespace

MyRolePerms MyRolePerms::m_singleInstance;

MyRolePerms::MyRolePerms() = default;

MyRolePerms& MyRolePerms::Instance()
{
    return m_singleInstance;
}

MyRolePerms& MyRolePerms::operator=(const MyRolePerms& other) = default;

bool MyRolePerms::RequestServer()
{
    CAlert tableName;
    tableName << "TABLENAME"
              << "MY_ROLE";
    CAlert data;
    data << tableName;
    CAlert request;
    request << "MIVO" << Requests::GetTable << GetUniqueRequestNumber() << data;

    CAlert answer;
    const bool answered = velcore::connection::SendRecvAlert(request, MY_ROLE_TIMEOUT_MS, answer);
    if (answered)
        ReadReply(answer);
    // Set even when no answer came, so IsInitialized tells that the server was asked, not that
    // rights arrived. An exception from ReadReply skips this line.
    m_initialized = true;
    return answered;
}

void MyRolePerms::ReadReply(CAlert& reply)
{
    // Read aside and taken whole: a reply that breaks off, or whose row
    // is refused, leaves the rights the administrator had, never the rows
    // before the fault (an "Admin=1" first and the rest missing).
    MyRolePerms read;
    // Carried over because the assignment below replaces every member, this flag included.
    read.m_initialized = m_initialized;
    read.ReadRows(reply);
    *this = read;
}

void MyRolePerms::ReadRows(CAlert& reply)
{
    // A right that the reply does not mention falls back to these values: m_canRunMA is granted
    // until a row takes it away, the other two are denied until a row grants them.
    m_perms.clear();
    m_isTarvel = false;
    m_canRunMA = true;
    m_isSubbroker = false;

    std::string target;
    std::string function;
    int number = 0;
    int errorFlag = 0;
    // The reply opens with four fields, and they must be read in this order to reach what follows.
    // A nonzero flag means that a nested error alert comes next instead of the body, and its text
    // becomes the exception.
    reply >> target >> function >> number >> errorFlag;
    if (errorFlag != 0)
    {
        CAlert error;
        reply >> error;
        std::string request;
        std::string table;
        int code = 0;
        std::string text;
        error >> request >> table >> code >> text;
        throw std::runtime_error(text);
    }

    CAlert body;
    reply >> body;
    std::string table;
    int unused = 0;
    int rowCount = 0;
    CAlert rows;
    // Fields of no interest are still read, since each read moves on to the next field; skipping
    // one would shift rowCount or rows.
    body >> table >> unused >> rowCount >> unused >> rows;
    for (int i = 0; i < rowCount; ++i)
    {
        std::string row;
        rows >> row;
        const std::vector<std::string> pieces = SplitRow(row);
        if (pieces.size() != 2)
            throw std::runtime_error(ROW_FORMAT_ERROR);
        const std::string& key = pieces[0];
        const int value = DecimalPrefix(pieces[1]);
        if (key == MY_ROLE_KEY_ADMIN)
            m_isTarvel = value == 1;
        else if (key == MY_ROLE_KEY_NO_RIGHTS)
            m_canRunMA = value != 1;
        else if (key == MY_ROLE_KEY_SUB_BROKER)
            m_isSubbroker = value == 1;
        else
        {
            // Any key other than the three named ones must begin with a nonzero number. "abc=1"
            // and "0=1" both give 0 and reject the whole reply.
            const int permId = DecimalPrefix(key);
            if (permId == 0)
                throw std::runtime_error(ROW_INTEGER_ERROR);
            m_perms.emplace(permId, value);
        }
    }
}

bool MyRolePerms::IsInitialized() const
{
    return m_initialized;
}

bool MyRolePerms::IsTarvel() const
{
    return m_isTarvel;
}

bool MyRolePerms::CanRunMA() const
{
    return m_canRunMA;
}

bool MyRolePerms::IsSubbroker() const
{
    return m_isSubbroker;
}

bool MyRolePerms::CheckPerm(int permId, int level) const
{
    // Id 0 stands for no permission needed and is granted, whereas an id that the server did not
    // send is refused.
    if (permId == 0)
        return true;
    const auto found = m_perms.find(permId);
    if (found == m_perms.end())
        return false;
    // Viewing a user's news needs the users right at the same level.
    if (permId == 151 && !CheckPerm(101, level))
        return false;
    // Compares the wanted level with the stored value. For 151 the check of 101 above has already
    // passed, and it goes no deeper because 101 has no such dependency.
    return UserPerm::CheckPermsIn(level, found->second);
}

bool MyRolePerms::CanTarvel(int permId, _OperationAccess access) const
{
    if (!m_isTarvel)
        return false;
    // For 101 the exception covers only inserting and reading. Any other access returns false
    // here, which is no refusal yet: CanDo goes on to the stored permissions.
    if (permId == 101)
        return access == OPERATION_INSERT || access == OPERATION_READ;
    return permId == 103 || permId == 104 || permId == 218 || permId == -1;
}

bool MyRolePerms::CanDo(int permId, _OperationAccess access, int level) const
{
    if (CanTarvel(permId, access))
        return true;
    // A module of 0 means that the permission belongs to none. Otherwise the module must be
    // readable, even when the permission itself is stored with a sufficient level.
    const int module = UserPerm::GetModulePermIdByPermId(permId);
    if (module != 0 && !CheckPerm(module, PERMISSION_LEVEL_READ))
        return false;
    return CheckPerm(permId, level);
}

bool MyRolePerms::CanRead(int permId) const
{
    return CanDo(permId, OPERATION_READ, PERMISSION_LEVEL_READ);
}

bool MyRolePerms::CanEdit(int permId, bool insert) const
{
    // Inserting and modifying need the same level; the flag matters only to CanTarvel. With
    // m_isTarvel set and no stored permissions, CanEdit(101, true) is true and CanEdit(101, false)
    // is false.
    return CanDo(permId, insert ? OPERATION_INSERT : OPERATION_MODIFY, PERMISSION_LEVEL_MODIFY);
}

bool MyRolePerms::CanDelete(int permId) const
{
    return CanEdit(permId, false);
}

int MyRolePerms::GetBrlRights() const
{
    // Without read access to 2 the stored value of 137 is not given out. The result is that raw
    // value, not a yes or no, and 0 also covers a missing entry.
    if (!CanRead(2))
        return 0;
    const auto found = m_perms.find(137);
    return found != m_perms.end() ? found->second : 0;
}

int MyRolePerms::GetPermIdByCryptoType(_CRYPTO_TYPE type)
{
    switch (type)
    {
#define PERM_CRYPTO(cryptoType, permId)                                                                                \
    case cryptoType:                                                                                                   \
        return permId;
#include "PermissionTables.def"
#undef PERM_CRYPTO
    default:
        // CheckPerm grants id 0, so a caller must not take this result for a refusal.
        return 0;
    }
}
