// The administrator-creation tool: command line, settings and password,
// connection, and the creation or promotion in one transaction.
#include "AdminCreationTool.h"

#include "Command.h"
#include "ConnectorODBC.h"
#include "DBInitialize.h"
#include "IniFile.h"
#include "PasswordsStorage.h"
#include "Tools.h"

#include <ravek/events.h>

#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace hestor
{
namespace admintool
{

namespace
{

const char* const kSectionDB = "DB";

const char* const kMsgInstanceNotFound = "ERROR: the Instance parameter[%s] not find.";
const char* const kMsgInstanceNotSet = "ERROR: the Instance parameter has not been set.";
const char* const kMsgEmptyBase = "ERROR: Empty parameter [Base] in section [DB]";
const char* const kMsgPasswordStore = "PasswordsStorage error [%s]";
const char* const kMsgOtherUsers =
    "ERROR: the new user can not be established due to the fact that there are already other users.";
const char* const kMsgFailed = "ERROR: [%s]";
const char* const kMsgUserAbsent = "ERROR: user with uid = %d, is absent in the database";
const char* const kMsgKeyFileEmpty = "ERROR: MIVO-key-filename[%s] is empty.";
const char* const kMsgCreated = "Successfully created a user with administrator rights.";
const char* const kMsgPromoted = "Successfully add a user with administrator rights.";

// The option names and how many characters of the argument (after its
// leading character) come before the value.
struct Option
{
    const char* name;
    std::size_t valueOffset;
};
const Option kSetAdminRight{"set-admin-right", 0};
const Option kInstance{"instance", 9};
const Option kUserId{"UID", 4};
const Option kKeyFile{"MIVO-key-filename", 18};

bool StartsWith(const std::string& text, const Option& option)
{
    const std::size_t length = std::strlen(option.name);
    return text.size() >= length && ::strncasecmp(text.c_str(), option.name, length) == 0;
}

// The value behind the option and its separator; false when there is none.
bool ValueOf(const std::string& text, const Option& option, std::string& value)
{
    if (text.size() <= option.valueOffset)
        return false;
    value = text.substr(option.valueOffset);
    return true;
}

// A decimal user id the way strtol reads it, kept within 32 bits.
int ToUserId(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool IsLeapYear(unsigned year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Copies text into a zero-terminated buffer, cut to fit.
template <std::size_t N>
void CopyText(char (&buffer)[N], const std::string& text)
{
    std::memset(buffer, 0, N);
    std::memcpy(buffer, text.data(), std::min(text.size(), N - 1));
}

bool IsHexText(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The database settings of the instance file's [DB] section, with the
// passwords from the password store (or typed in). False, after logging
// why, when the tool must stop.
bool ReadDatabaseSettings(const std::string& instanceFile, stDBInitialize& db)
{
    Library::Ini::CIniFile ini(instanceFile);
    db.Driver = ini.GetValue(kSectionDB, "Driver", std::string());
    db.AdditionalParameters = ini.GetValue(kSectionDB, "AdditionalParameters", std::string());
    db.AuthMode = ini.GetValue(kSectionDB, "AuthMode", std::string("login"));
    db.Server = ini.GetValue(kSectionDB, "Server", std::string());
    db.Base = ini.GetValue(kSectionDB, "Base", std::string());
    db.User = ini.GetValue(kSectionDB, "User", std::string());
    db.Password = ini.GetValue(kSectionDB, "Password", std::string());
    db.Port = ini.GetValue(kSectionDB, "Port", std::string());
    db.Fetch = static_cast<int>(ini.GetValue(kSectionDB, "Fetch", 100000u));
    db.SSLMode = ini.GetValue(kSectionDB, "SSLMode", std::string());
    db.CertCAFileName = ini.GetValue(kSectionDB, "CertCAFileName", std::string());
    db.CertFileName = ini.GetValue(kSectionDB, "CertFileName", std::string());
    db.CertPKeyFileName = ini.GetValue(kSectionDB, "CertPKeyFileName", std::string());

    // A missing entry (code 8) keeps what the settings file holds; any
    // other failure of the store stops the tool.
    const auto lookUp = [&ini](const char* key, std::string& value)
    {
        PasswordsStorage store(&ini, kSectionDB, key);
        if (store.GetPassword(value) || store.GetErrorCode(nullptr) == PasswordsStorage::ErrorNoEntry)
            return true;
        devent(0, kMsgPasswordStore, store.GetError().c_str());
        return false;
    };

    if (!db.CertPKeyFileName.empty() && !lookUp("CertPass", db.CertPass))
        return false;
    if (db.Base.empty())
    {
        devent(0, "%s", kMsgEmptyBase);
        return false;
    }
    if (db.AuthMode == "login")
    {
        if (!lookUp("Password", db.Password))
            return false;
        if (db.Password.empty())
        {
            std::cout << "Enter database password:" << std::endl;
            echo(false);
            std::cin >> db.Password;
            echo(true);
        }
    }
    if (db.User.empty() && db.AuthMode == "domain")
        db.User = "domain";
    return true;
}

// The tool's writes: auto-commit is off from construction until Commit or
// the end of the object, which rolls back what was not committed.
class WriteTransaction
{
public:
    explicit WriteTransaction(IConnector::Connection& connection) : m_connection(connection) {}
    ~WriteTransaction()
    {
        if (m_open)
            SQLEndTran(SQL_HANDLE_DBC, m_connection.GetHandle(), SQL_ROLLBACK);
        if (m_begun)
            SetAutoCommit(true);
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // False, after logging why, when auto-commit cannot be switched off:
    // the writes would not be one transaction then.
    bool Begin()
    {
        if (!SetAutoCommit(false))
        {
            devent(0, kMsgFailed, m_connection.GetError().c_str());
            return false;
        }
        m_begun = true;
        m_open = true;
        return true;
    }

    // False, after logging why, when the commit fails (the database then
    // keeps nothing of the transaction).
    bool Commit()
    {
        m_open = false;
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_connection.GetHandle(), SQL_COMMIT);
        if (SQL_SUCCEEDED(rc))
            return true;
        devent(0, kMsgFailed, m_connection.GetError().c_str());
        SQLEndTran(SQL_HANDLE_DBC, m_connection.GetHandle(), SQL_ROLLBACK);
        return false;
    }

private:
    bool SetAutoCommit(bool on)
    {
        const SQLRETURN rc = SQLSetConnectAttr(
            m_connection.GetHandle(), SQL_ATTR_AUTOCOMMIT,
            reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
            SQL_IS_UINTEGER);
        return SQL_SUCCEEDED(rc);
    }

    IConnector::Connection& m_connection;
    bool m_begun = false;
    bool m_open = false;
};

// Runs the command's fixed statement; false after logging "ERROR: [...]"
// with the database's text when it fails.
template <class A>
bool Run(CCommand<A>& command, const std::string& login, int line)
{
    std::string text;
    const SQLRETURN rc = command.Open(login);
    if (!command.QueryFailed(rc, text, __FILE__, line))
        return true;
    devent(0, kMsgFailed, text.c_str());
    return false;
}

// Stores the key of the key file as the person's key; false after logging
// why when the file is unusable or the database refuses the row.
bool StoreKey(CConnectorODBC& connector, const std::string& login, const std::string& keyFile, int person)
{
    CCommand<CRSA_INSAccessor> key(&connector);
    if (!ReadKeyFile(keyFile, key))
        return false;
    key.PERSON_ID = person;
    return Run(key, login, __LINE__);
}

// True only when dbo.users has been read and holds no row.
bool NoUsersYet(CConnectorODBC& connector, const std::string& login)
{
    CCommandDynamic command(&connector);
    const SQLRETURN rc = command.Open(login, "SELECT COUNT(*) FROM dbo.users WITH (NOLOCK)");
    if (command.QueryFailed(rc, __FILE__, __LINE__) || !command.MoveNext())
        return false;
    int count = -1;
    return command.GetValue(count, 1) && count == 0;
}

int CreateFirstAdministrator(CConnectorODBC& connector, const std::string& login, const std::string& keyFile)
{
    if (!NoUsersYet(connector, login))
    {
        devent(0, "%s", kMsgOtherUsers);
        return 1;
    }

    WriteTransaction transaction(connector.GetConnection(login));
    if (!transaction.Begin())
        return 1;

    CCommand<CORG_INSAccessor> organisation(&connector);
    if (!Run(organisation, login, __LINE__))
        return 1;

    CCommand<CUSER_INSAccessor> user(&connector);
    const unsigned today = GetCurrentDate();
    DateToDBTimeStamp(today, user.BEGIN_DATE);
    DateToDBTimeStamp(FiftyYearsAfter(today), user.END_DATE);
    user.ORG_ID = organisation.ORG_ID;
    if (!Run(user, login, __LINE__))
        return 1;
    // Parameter 2 (entry 1) carries the new person back.
    const int person = user.GetParamIndicator(1) == SQL_NULL_DATA ? -1 : user.PERSON_ID;

    if (!StoreKey(connector, login, keyFile, person))
        return 1;

    if (!transaction.Commit())
        return 1;
    devent(0, "%s", kMsgCreated);
    return 1;
}

// Whether the user's person holds a key that is not disabled. A failed
// statement or fetch counts as no such key (both are logged).
bool HasActiveKey(CConnectorODBC& connector, const std::string& login, int userId)
{
    CCommandDynamic command(&connector);
    const std::string sql = "SELECT R.KEY_DISABLED FROM dbo.USERS AS U WITH (NOLOCK) "
                            "INNER JOIN dbo.PERSON AS P WITH (NOLOCK) ON U.PERSON_ID = P.PERSON_ID "
                            "INNER JOIN dbo.RSA_KEY AS R WITH (NOLOCK) ON P.PERSON_ID = R.PERSON_ID "
                            "WHERE U.USER_ID = " +
                            std::to_string(userId);
    const SQLRETURN rc = command.Open(login, sql);
    if (command.QueryFailed(rc, __FILE__, __LINE__))
        return false;
    // MoveNext logs "Error MoveNext: ..." itself when the fetch fails.
    while (command.MoveNext())
        if (command.GetString(1) == "n")
            return true;
    return false;
}

// The user's MODE (null read as empty) and person; false when the row
// cannot be read whole.
bool ReadUser(CConnectorODBC& connector, const std::string& login, int userId, std::string& mode, int& person)
{
    CCommandDynamic command(&connector);
    const std::string sql =
        "SELECT COALESCE(MODE, ''), PERSON_ID FROM dbo.USERS WITH (NOLOCK) WHERE USER_ID = " + std::to_string(userId);
    const SQLRETURN rc = command.Open(login, sql);
    if (command.QueryFailed(rc, __FILE__, __LINE__) || !command.MoveNext())
        return false;
    bool modeUnreadable = true;
    mode = command.GetString(1, &modeUnreadable);
    // Without its mode the row must not be written (a "q" alone would
    // replace the user's other letters), and without a person there is no
    // one to own a key.
    return !modeUnreadable && command.GetValue(person, 2);
}

int PromoteUser(CConnectorODBC& connector, const std::string& login, int userId, const std::string& keyFile)
{
    const bool activeKey = HasActiveKey(connector, login, userId);

    std::string mode;
    int person = -1;
    if (!ReadUser(connector, login, userId, mode, person))
    {
        devent(0, kMsgUserAbsent, userId);
        return 1;
    }

    WriteTransaction transaction(connector.GetConnection(login));
    if (!transaction.Begin())
        return 1;

    trim(mode, ' ', 0);
    if (AddAdministratorLetter(mode))
    {
        CCommand<CUSER_MODE_UPDAccessor> update(&connector);
        CopyText(update.MODE, mode);
        update.USER_ID = userId;
        if (!Run(update, login, __LINE__))
            return 1;
    }

    if (!activeKey)
    {
        if (!StoreKey(connector, login, keyFile, person))
            return 1;
    }

    if (!transaction.Commit())
        return 1;
    devent(0, "%s", kMsgPromoted);
    return 1;
}

} // namespace

Arguments ReadArguments(int argc, char** argv)
{
    Arguments arguments;
    for (int i = 1; i < argc; ++i)
    {
        if (argv[i] == nullptr || argv[i][0] == '\0')
            continue;
        const std::string text(argv[i] + 1);
        std::string value;
        if (StartsWith(text, kSetAdminRight))
            arguments.setAdminRight = true;
        else if (StartsWith(text, kInstance))
        {
            if (ValueOf(text, kInstance, value))
                arguments.instance = value;
        }
        else if (StartsWith(text, kUserId))
        {
            if (ValueOf(text, kUserId, value))
                arguments.userId = ToUserId(value);
        }
        else if (StartsWith(text, kKeyFile))
        {
            if (ValueOf(text, kKeyFile, value))
                arguments.keyFile = value;
        }
    }
    return arguments;
}

void echo(bool on)
{
    termios settings{};
    if (::tcgetattr(STDIN_FILENO, &settings) != 0)
        return;
    if (on)
        settings.c_lflag |= ECHO;
    else
        settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

unsigned GetCurrentDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || ::localtime_r(&now, &local) == nullptr)
        return 0;
    return static_cast<unsigned>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}

void DateToDBTimeStamp(unsigned date, SQL_TIMESTAMP_STRUCT& stamp)
{
    stamp.year = static_cast<SQLSMALLINT>(date / 10000);
    stamp.month = static_cast<SQLUSMALLINT>(date / 100 % 100);
    stamp.day = static_cast<SQLUSMALLINT>(date % 100);
}

bool DateTimeToDBTimeStamp(std::time_t time, SQL_TIMESTAMP_STRUCT& stamp)
{
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr)
        return false;
    stamp.year = static_cast<SQLSMALLINT>(local.tm_year + 1900);
    stamp.month = static_cast<SQLUSMALLINT>(local.tm_mon + 1);
    stamp.day = static_cast<SQLUSMALLINT>(local.tm_mday);
    stamp.hour = static_cast<SQLUSMALLINT>(local.tm_hour);
    stamp.minute = static_cast<SQLUSMALLINT>(local.tm_min);
    stamp.second = static_cast<SQLUSMALLINT>(local.tm_sec);
    return true;
}

unsigned FiftyYearsAfter(unsigned date)
{
    unsigned later = date + 500000;
    if (later % 10000 == 229 && !IsLeapYear(later / 10000))
        later -= 1;
    return later;
}

void trim(std::string& text, char character, int side)
{
    if (side >= 0)
    {
        const std::size_t last = text.find_last_not_of(character);
        text.erase(last == std::string::npos ? 0 : last + 1);
    }
    if (side <= 0)
        text.erase(0, std::min(text.find_first_not_of(character), text.size()));
}

bool AddAdministratorLetter(std::string& mode)
{
    if (mode.find('q') != std::string::npos)
        return false;
    mode.push_back('q');
    std::sort(mode.begin(), mode.end(),
              [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
    return true;
}

bool ReadKeyFile(const std::string& path, CRSA_INSAccessor& record)
{
    const Library::Ini::CIniFile file(path);
    const std::vector<std::string> sections = file.GetSections();
    if (sections.empty())
    {
        devent(0, kMsgKeyFileEmpty, path.c_str());
        return false;
    }
    const std::string& section = sections.front();

    std::string keyId = file.GetValue(section, "KEYID", std::string());
    keyId.resize(std::min<std::size_t>(keyId.size(), sizeof record.RSA_KEY_ID - 1));
    // The handshake looks a key up by its id in upper-case hexadecimal.
    if (IsHexText(keyId))
        std::transform(keyId.begin(), keyId.end(), keyId.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    CopyText(record.RSA_KEY_ID, keyId);

    CopyText(record.KEY_SECRET, file.GetValue(section, "SECRET", 0u) != 0 ? "y" : "n");
    record.KEY_BITS = static_cast<short>(static_cast<unsigned short>(file.GetValue(section, "BITS", 0u) & 0xFFFFu));
    DateTimeToDBTimeStamp(static_cast<std::time_t>(file.GetValue(section, "TIME", 0u)), record.KEY_TIME);

    record.SetKey(file.GetValue(section, "KEY", std::string()));

    CopyText(record.KEY_DISABLED, "n");
    DateTimeToDBTimeStamp(std::time(nullptr), record.ASSIGN_DATE);
    return true;
}

} // namespace admintool

int SetAdminRight(int argc, char** argv, const SettingsFile& settings)
{
    using namespace admintool;

    const Arguments arguments = ReadArguments(argc, argv);
    if (!arguments.setAdminRight)
        return 0;

    // The instance: the one named, or the only one there is.
    const std::vector<SettingsFile::Record> instances = settings.GetRecords("Instances");
    std::string instanceFile;
    if (!arguments.instance.empty())
    {
        const auto found = std::find_if(instances.begin(), instances.end(),
                                        [&](const SettingsFile::Record& r) { return r.key == arguments.instance; });
        if (found == instances.end())
        {
            devent(0, kMsgInstanceNotFound, arguments.instance.c_str());
            return 1;
        }
        instanceFile = found->value;
    }
    else if (instances.size() == 1)
        instanceFile = instances.front().value;
    else
    {
        devent(0, "%s", kMsgInstanceNotSet);
        return 1;
    }

    stDBInitialize db;
    if (!ReadDatabaseSettings(instanceFile, db))
        return 0;

    // The connection is the tool's alone and goes with the connector.
    CConnectorODBC connector;
    if (!connector.CheckAndRestoreConnection(db, true))
        return 0;

    if (arguments.userId == 0)
        return CreateFirstAdministrator(connector, db.User, arguments.keyFile);
    return PromoteUser(connector, db.User, arguments.userId, arguments.keyFile);
}

} // namespace hestor
