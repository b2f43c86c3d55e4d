// Statistics of user connections: what a logged-on client reports about its
// workstation and connection, appended with the log-on time to a per-user
// text file, and the time and reason of the disconnection appended when the
// connection ends.
//
// Statistics file: "<user id>.sta" (decimal, "-" for a negative id) in the
// folder stats/users of the program folder, created with mode 0600, only
// ever appended to. Every line ends in CR LF:
//   log-on record         an empty line first when the file existed, then
//                         one line "[%04u] NAME=value" per parameter in
//                         ascending id, e.g.
//                         "[0010] LOGIN_TIME_UTC=Thu May 12 10:26:39 2022"
//   disconnection record  "[0300] DISCONNECT_TIME_UTC=<UTC time text>",
//                         "[0310] DISCONNECT_STATUS=<reason name>"
// Each record is written with one append, so the records of two sessions of
// one user never interleave within a record. Time texts are 24 characters:
// "Www Mmm dd hh:mm:ss yyyy" in English, UTC, the day right-aligned.
//
// Statistics alert (the request data of "STAT_WRITE_INFO_CONNECT"), fields:
//   text   the sign "StatisticsAlert_D20220512T102639"
//   int    the number of parameters N
//   N x    int id, text value
#pragma once

#include "Alert.h"
#include "Win32Linux.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

// Ids of the statistics parameters.
enum StatParams : int
{
#define STAT_PARAM(id, enumerator, name) enumerator = id,
#include "StatParams.def"
#undef STAT_PARAM
};

class ConnectedUser;

// One row of the parameter table.
struct ParamsPair
{
    constexpr ParamsPair(int id_, const char* name_) : id(id_), name(name_) {}
    int id;
    const char* name;
};

class Statistics
{
public:
    virtual ~Statistics() = default;

    // The parameter's name, or "UNDEFINED PARAMETER" for an id not in the
    // table.
    static const char* GetParamName(int id);

    static const std::array<ParamsPair, 30> m_paramsPairs;
    static const char* const m_alertSign;
};

// What one connection reported. Lives for one request, on one thread.
class SingleStat : public Statistics
{
public:
    ~SingleStat() override = default;

    // Reads the statistics alert. False (nothing read) when the first field
    // is not the sign text. A count of 0 or less gives no parameters; of a
    // repeated id the first value is kept. A reading fault after the sign
    // throws CAlertException to the caller.
    bool FromAlert(CAlert& alert);
    // The statistics alert of the parameters, in ascending id.
    CAlert ToAlert() const;

    // Inserts when the id is absent (true); false, the old value kept, when
    // present.
    bool AddParam(StatParams id, std::string value);
    std::optional<std::string> GetInfo(StatParams id) const;

    // The local log-on time converted to UTC and written as time text under
    // LOGIN_TIME_UTC, only when the client did not send one itself. True
    // when inserted; false when the time cannot be converted or the
    // parameter was there.
    bool SetLoginTime(SYSTEMTIME localLogOnTime);

    // The log-on record's text (with the empty line first when asked).
    std::string SerializeData(bool leadingEmptyLine) const;

    // Appends the log-on record to "<userId>.sta" in folder, creating the
    // folder with its parents. The result is the user's disconnection record
    // keeper: its folder is set only when the record was written; otherwise
    // error holds the reason ("The system failed to create a folder at the
    // specified path." or the system's error text).
    ConnectedUser WriteToFile(int userId, const char* folder, std::string& error) const;

    // Empty on this system (no compatibility layer to report).
    static std::string GetWineVersionStr();
    // False for a null name or an unset or empty variable; a value longer
    // than 32,767 characters gives an empty text and true.
    static bool GetEnvironmentVariable(const char* name, std::string& value);
    // The text of the last system error.
    static void GetSystemErrorDescription(std::string& text);

    const std::map<int, std::string>& GetParams() const { return m_params; }

private:
    std::map<int, std::string> m_params;
};

// No behaviour of its own.
class MultipleStat : public Statistics
{
public:
    ~MultipleStat() override = default;
};

// The disconnection record keeper of one logged-on user on one port. The
// listener of the port owns one per user (made when the handshake
// completes, with an empty folder); a successful statistics request hands
// it the folder with TakeData. When a keeper with a folder goes, it appends
// the disconnection record (time of that moment, the reason's name); one
// with an empty folder writes nothing. Writing is best effort: failures are
// ignored. Move-only; a moved-from keeper has id -1, no folder, reason 0.
//
// Threads: no lock of its own; the listener changes its keepers under the
// listener's lock. The destructor does file I/O: owners take a keeper out
// of their table under their lock and let it go after releasing the lock.
class ConnectedUser
{
public:
    static constexpr int REASON_NORMAL = 16;

    explicit ConnectedUser(int userId);
    ConnectedUser(ConnectedUser&& other) noexcept;
    // The keeper's own record is written first (as when it goes), then it
    // takes the other's data.
    ConnectedUser& operator=(ConnectedUser&& other) noexcept;
    ConnectedUser(const ConnectedUser&) = delete;
    ConnectedUser& operator=(const ConnectedUser&) = delete;
    ~ConnectedUser();

    bool operator<(const ConnectedUser& other) const { return m_userId < other.m_userId; }

    int GetUserID() const { return m_userId; }
    const std::string& GetFolder() const { return m_folder; }
    int GetReason() const { return m_reason; }
    // True when nothing will be written.
    bool Empty() const { return m_folder.empty(); }
    void SetFolderPath(std::string folder) { m_folder = std::move(folder); }
    // 4 forced by a module, 32-512 from the inactivity check, others (for
    // example 1024 from two-factor blocking) are written "UNKNOWN".
    void SetReasonDisconnection(int code) { m_reason = code; }
    static const char* GetDescriptionReason(int code);

    // Only for the same user id: takes the other's folder and reason (the
    // other is left with id -1, no folder, reason 0) and answers true;
    // otherwise false and nothing changes.
    bool TakeData(ConnectedUser&& other);

    // The disconnection record's text, with the time of this moment.
    std::string SerializeData() const;

private:
    void WriteRecord() noexcept;
    void Release() noexcept;

    int m_userId;
    std::string m_folder;
    int m_reason;
};

namespace hestor
{
namespace services
{

inline constexpr const char* kStatWriteInfoConnect = "STAT_WRITE_INFO_CONNECT";

// The 24-character time text of a UTC time in seconds since 1970; empty
// when it cannot be written (a year outside 0-9999).
std::string FormatStatTime(long long unixSeconds);

// <program folder>/stats/users.
std::string DefaultStatisticsFolder();

// What the statistics request needs from the server core. Both callbacks
// are called on the request's thread, at most once, while
// WriteConnectInfo runs; either may be empty.
struct StatisticsHooks
{
    // Where the files go; empty: DefaultStatisticsFolder().
    std::string folder;
    // The user's connect time on the port as local time (the listener's
    // record, G_GetActiveUserInfo); false when the user has no connection.
    std::function<bool(SYSTEMTIME& localConnectTime)> getConnectTime;
    // Hands the keeper to the listener's keeper of the same user
    // (TcpServer::TakeConnectedUserData, which calls TakeData under the
    // listener's lock); false when the listener has none. A keeper that is
    // not taken writes its disconnection record when the request ends.
    std::function<bool(ConnectedUser&& keeper)> takeConnectedUser;
};

// "STAT_WRITE_INFO_CONNECT": writes the log-on record of the statistics
// alert in data and fills data with the reply {"STAT_WRITE_INFO_CONNECT",
// bool written}. Answers the reply's error flag: 0 when the record was
// written, 1 when not (the failure is logged). A reading fault after the
// sign throws CAlertException, which the server core answers as a protocol
// error. Called on a request thread of any port.
int WriteConnectInfo(int userId, CAlert& data, const StatisticsHooks& hooks);

} // namespace services
} // namespace hestor
