// Statistics of user connections: see ConnectionStats.h.
#include "ConnectionStats.h"

#include "FileUtils.h"
#include "Utils/DateUtils.h"
#include "Utils/StringUtils.h"

#include <ravek/events.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

const std::array<ParamsPair, 30> Statistics::m_paramsPairs = {{
#define STAT_PARAM(id, enumerator, name) ParamsPair(id, name),
#include "StatParams.def"
#undef STAT_PARAM
}};

// Every row of the table is filled.
static_assert(Statistics::m_paramsPairs.size() == 0
#define STAT_PARAM(id, enumerator, name) +1
#include "StatParams.def"
#undef STAT_PARAM
);

const char* const Statistics::m_alertSign = "StatisticsAlert_D20220512T102639";

namespace
{
constexpr const char* kUndefinedParameter = "UNDEFINED PARAMETER";
constexpr const char* kUnknownReason = "UNKNOWN";
constexpr const char* kFolderError = "The system failed to create a folder at the specified path.";
constexpr DWORD kShareRead = 1;
constexpr DWORD kAttributeNormal = 0x80;
// Buffer of an environment variable's value, in characters.
constexpr DWORD kEnvironmentBuffer = 32767;

struct ReasonPair
{
    int code;
    const char* name;
};

constexpr ReasonPair kReasons[] = {
#define DISCONNECT_REASON(code, name) {code, name},
#include "DisconnectReasons.def"
#undef DISCONNECT_REASON
};

// "[%04u] NAME=value" and CR LF.
std::string ParamLine(int id, const std::string& value)
{
    char head[32];
    std::snprintf(head, sizeof(head), "[%04u] ", static_cast<unsigned>(id));
    std::string line(head);
    line += Statistics::GetParamName(id);
    line += '=';
    line += value;
    line += "\r\n";
    return line;
}

std::string StatFilePath(const std::string& folder, int userId)
{
    return Library::FileUtils::GetFullPath(folder, std::to_string(userId) + ".sta");
}

// Opens the statistics file for appending, created when missing (0600).
HANDLE OpenForAppend(const std::string& path)
{
    return ::CreateFile(path.c_str(), FILE_APPEND_DATA, kShareRead, nullptr, OPEN_ALWAYS, kAttributeNormal, nullptr);
}

// One write of the whole text; false when it failed or was cut short.
bool WriteWhole(HANDLE handle, const std::string& text)
{
    DWORD done = 0;
    if (!::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &done, nullptr))
        return false;
    return done == text.size();
}

void Reply(CAlert& data, bool written)
{
    data.clear();
    data << std::string(hestor::services::kStatWriteInfoConnect) << written;
}
} // namespace

// ---------------------------------------------------------------- Statistics

const char* Statistics::GetParamName(int id)
{
    for (const ParamsPair& pair : m_paramsPairs)
        if (pair.id == id)
            return pair.name;
    return kUndefinedParameter;
}

// ---------------------------------------------------------------- SingleStat

bool SingleStat::FromAlert(CAlert& alert)
{
    if (alert.get_field_type() != CAlert::FT_STRING)
        return false;
    std::string sign;
    try
    {
        alert >> sign;
    }
    catch (const CAlertException&)
    {
        return false;
    }
    if (sign != m_alertSign)
        return false;
    int count = 0;
    alert >> count;
    for (int i = 0; i < count; ++i)
    {
        int id = 0;
        std::string value;
        alert >> id >> value;
        m_params.emplace(id, std::move(value));
    }
    return true;
}

CAlert SingleStat::ToAlert() const
{
    CAlert alert;
    alert << std::string(m_alertSign) << static_cast<int>(m_params.size());
    for (const auto& [id, value] : m_params)
        alert << id << value;
    return alert;
}

bool SingleStat::AddParam(StatParams id, std::string value)
{
    return m_params.emplace(static_cast<int>(id), std::move(value)).second;
}

std::optional<std::string> SingleStat::GetInfo(StatParams id) const
{
    const auto it = m_params.find(static_cast<int>(id));
    if (it == m_params.end())
        return std::nullopt;
    return it->second;
}

bool SingleStat::SetLoginTime(SYSTEMTIME localLogOnTime)
{
    SYSTEMTIME utc{};
    if (!Library::Utils::ConvertLocalTimeToUtcTime(&localLogOnTime, &utc))
        return false;
    FILETIME fileTime{};
    if (!::SystemTimeToFileTime(&utc, &fileTime))
        return false;
    const std::string text = hestor::services::FormatStatTime(Library::Utils::ConvertFILETIMEToUnixTime(fileTime));
    if (text.empty())
        return false;
    return AddParam(SP_LOGIN_TIME_UTC, text);
}

std::string SingleStat::SerializeData(bool leadingEmptyLine) const
{
    std::string text = leadingEmptyLine ? "\r\n" : "";
    for (const auto& [id, value] : m_params)
        text += ParamLine(id, value);
    return text;
}

ConnectedUser SingleStat::WriteToFile(int userId, const char* folder, std::string& error) const
{
    error.clear();
    ConnectedUser result(userId);
    const std::string folderText = folder ? folder : "";
    std::error_code ec;
    if (folderText.empty())
    {
        error = kFolderError;
        return result;
    }
    fs::create_directories(folderText, ec);
    if (ec || !fs::is_directory(folderText, ec))
    {
        error = kFolderError;
        return result;
    }

    const std::string path = StatFilePath(folderText, userId);
    const bool existed = fs::exists(path, ec);
    HANDLE handle = OpenForAppend(path);
    if (handle == INVALID_HANDLE_VALUE)
    {
        GetSystemErrorDescription(error);
        return result;
    }
    if (WriteWhole(handle, SerializeData(existed)))
        result.SetFolderPath(folderText);
    else
        GetSystemErrorDescription(error);
    ::CloseHandle(handle);
    return result;
}

std::string SingleStat::GetWineVersionStr()
{
    return std::string();
}

bool SingleStat::GetEnvironmentVariable(const char* name, std::string& value)
{
    if (name == nullptr)
        return false;
    std::string buffer(kEnvironmentBuffer, '\0');
    const DWORD length = ::GetEnvironmentVariable(name, buffer.data(), kEnvironmentBuffer);
    if (length == 0)
        return false;
    if (length >= kEnvironmentBuffer)
    {
        value.clear();
        return true;
    }
    value.assign(buffer.data(), length);
    return true;
}

void SingleStat::GetSystemErrorDescription(std::string& text)
{
    text = ::GetLastErrorText();
    if (text.empty())
        text = "Unknown error.";
}

// ------------------------------------------------------------ ConnectedUser

ConnectedUser::ConnectedUser(int userId) : m_userId(userId), m_reason(REASON_NORMAL)
{
}

ConnectedUser::ConnectedUser(ConnectedUser&& other) noexcept
    : m_userId(other.m_userId), m_folder(std::move(other.m_folder)), m_reason(other.m_reason)
{
    other.Release();
}

ConnectedUser& ConnectedUser::operator=(ConnectedUser&& other) noexcept
{
    if (this != &other)
    {
        WriteRecord();
        m_userId = other.m_userId;
        m_folder = std::move(other.m_folder);
        m_reason = other.m_reason;
        other.Release();
    }
    return *this;
}

ConnectedUser::~ConnectedUser()
{
    WriteRecord();
}

void ConnectedUser::Release() noexcept
{
    m_userId = -1;
    m_folder.clear();
    m_reason = 0;
}

const char* ConnectedUser::GetDescriptionReason(int code)
{
    for (const ReasonPair& reason : kReasons)
        if (reason.code == code)
            return reason.name;
    return kUnknownReason;
}

bool ConnectedUser::TakeData(ConnectedUser&& other)
{
    if (&other == this || other.m_userId != m_userId)
        return false;
    m_folder = std::move(other.m_folder);
    m_reason = other.m_reason;
    other.Release();
    return true;
}

std::string ConnectedUser::SerializeData() const
{
    const std::string now = hestor::services::FormatStatTime(static_cast<long long>(std::time(nullptr)));
    return ParamLine(SP_DISCONNECT_TIME_UTC, now) + ParamLine(SP_DISCONNECT_STATUS, GetDescriptionReason(m_reason));
}

void ConnectedUser::WriteRecord() noexcept
{
    if (m_folder.empty())
        return;
    try
    {
        const std::string text = SerializeData();
        HANDLE handle = OpenForAppend(StatFilePath(m_folder, m_userId));
        if (handle == INVALID_HANDLE_VALUE)
            return;
        WriteWhole(handle, text);
        ::CloseHandle(handle);
    }
    catch (...)
    {
        // Best effort: a record that cannot be written is dropped.
    }
}

// ------------------------------------------------------------ the service

namespace hestor
{
namespace services
{

std::string FormatStatTime(long long unixSeconds)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    if (::gmtime_r(&seconds, &parts) == nullptr)
        return std::string();
    const int year = parts.tm_year + 1900;
    if (year < 0 || year > 9999 || parts.tm_wday < 0 || parts.tm_wday > 6 || parts.tm_mon < 0 || parts.tm_mon > 11)
        return std::string();
    char text[32];
    std::snprintf(text, sizeof(text), "%s %s %2d %02d:%02d:%02d %04d", kDays[parts.tm_wday], kMonths[parts.tm_mon],
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, year);
    return text;
}

std::string DefaultStatisticsFolder()
{
    const std::string program = Library::FileUtils::GetCurrentDirectory();
    if (program.empty())
        return std::string();
    return program + "/stats/users";
}

int WriteConnectInfo(int userId, CAlert& data, const StatisticsHooks& hooks)
{
    SingleStat stat;
    if (!stat.FromAlert(data))
    {
        devent(0, "ERROR: Failed to write user connection data USER_ID[%d]: %s.", userId, "Incorrect alert format.");
        Reply(data, false);
        return 1;
    }

    SYSTEMTIME connectTime{};
    if (hooks.getConnectTime && hooks.getConnectTime(connectTime))
        stat.SetLoginTime(connectTime);

    const std::string folder = hooks.folder.empty() ? DefaultStatisticsFolder() : hooks.folder;
    std::string error;
    ConnectedUser keeper = stat.WriteToFile(userId, folder.c_str(), error);
    const bool written = !keeper.Empty();
    if (!written)
        devent(0, "ERROR: Failed to write user connection data USER_ID[%d]: %s.", userId, error.c_str());
    else if (hooks.takeConnectedUser)
        hooks.takeConnectedUser(std::move(keeper));
    Reply(data, written);
    // A keeper that no listener took writes its disconnection record here.
    return written ? 0 : 1;
}

} // namespace services
} // namespace hestor
