// What the module's tests share: a private folder, a private database
// cloned from the loaded template, the settings files of an instance, the
// password store's entries file, the events log of the test thread, and
// the real module file loaded as the server loads it.
#pragma once

#include "AlertText.h"
#include "ModuleLoader.h"

#include "HestorTestDb.h"
#include "ProjectVersion.h"

#include <ravek/events.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vanmoortest
{
// A folder of its own, removed with everything in it.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vanmoor_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    std::string Write(const std::string& name, const std::string& text, mode_t mode = 0644) const
    {
        const std::string path = File(name);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << text;
        }
        ::chmod(path.c_str(), mode);
        return path;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_path;
};

// The events log of the calling thread, bound to a file of the folder.
// Records are written by the events library's own writer; Read stops it so
// that everything logged so far is in the file, and binds again.
class EventsLog
{
public:
    explicit EventsLog(const TempFolder& folder, int level = 50) : m_folder(folder)
    {
        SetDebugLevel(level);
        Bind();
    }
    ~EventsLog() { shutdown_logs(); }

    std::string Read()
    {
        shutdown_logs();
        const std::string text = m_folder.Read("events.log");
        Bind();
        return text;
    }

private:
    void Bind()
    {
        util_init(m_folder.File("events.log").c_str(), m_folder.File("errors.log").c_str(), "TEST", nullptr);
    }

    const TempFolder& m_folder;
};

// How often part occurs in text.
inline int CountOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size()))
        ++n;
    return n;
}

// A private database with a test's settings files around it.
class ModuleDatabase
{
public:
    explicit ModuleDatabase(const TempFolder& folder, const std::string& prefix = "vanmoor")
        : m_folder(folder), m_db(prefix), m_admin(m_db.ConnectionString())
    {
        // The password reaches the module through the password store, never
        // through the settings file.
        const std::string entries =
            m_folder.Write("kevra.entries", "MivoAdministrator\tPassword\t*\t" + m_db.Info().password + "\n", 0600);
        ::setenv("KEVRA_ENTRIES_FILE", entries.c_str(), 1);
    }

    const hestor::testdb::ScratchDatabase& Database() const { return m_db; }
    void Exec(const std::string& sql) { m_admin.Exec(sql); }
    // The first column of the first row as text ("" for NULL, "<none>"
    // without a row).
    std::string Query(const std::string& sql);
    // A role of the user's own (id 9000 + user) granting the permissions
    // with their values: the module checks the rights of every request.
    void GrantRights(int user, const std::vector<std::pair<int, int>>& rights)
    {
        const std::string role = std::to_string(9000 + user);
        Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (" + role + ", 'own', 0)");
        Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (" + role + ", " + std::to_string(user) + ")");
        for (const auto& [permission, value] : rights)
            Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (" + role + ", " +
                 std::to_string(permission) + ", " + std::to_string(value) + ")");
    }

    // The [DB] section of an instance that uses this database; extra lines
    // are appended to the file as they are.
    std::string DbSection() const
    {
        const auto& info = m_db.Info();
        return "[DB]\nDriver=" + info.driver + "\nServer=" + info.host + "\nPort=" + info.port +
               "\nBase=" + m_db.Name() + "\nUser=" + info.user +
               "\nAuthMode=login\nAdditionalParameters=UseServerSidePrepare=0;" + hestor::testdb::kNoDriverLogs + "\n";
    }
    std::string WriteInstance(const std::string& name, const std::string& extra = std::string()) const
    {
        return m_folder.Write(name, DbSection() + extra);
    }

private:
    const TempFolder& m_folder;
    hestor::testdb::ScratchDatabase m_db;
    hestor::testdb::Connection m_admin;
};

inline std::string ModuleDatabase::Query(const std::string& sql)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, m_admin.Handle(), &stmt);
    SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    if (!SQL_SUCCEEDED(rc))
    {
        const std::string why = hestor::testdb::DiagText(SQL_HANDLE_STMT, stmt);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        throw std::runtime_error("query failed: " + sql + "\n" + why);
    }
    std::string value = "<none>";
    if (SQL_SUCCEEDED(SQLFetch(stmt)))
    {
        char buffer[4096] = {};
        SQLLEN indicator = 0;
        SQLGetData(stmt, 1, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        value = indicator == SQL_NULL_DATA ? std::string() : std::string(buffer);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return value;
}

// The versions the module compares an Init request with: the test
// program's and the module file's, three numbers each.
inline std::string ProjectVersion3()
{
    const std::string version = HESTOR_VERSION_TEXT;
    std::size_t pos = 0;
    for (int dots = 0; dots < 3; ++dots)
        pos = version.find('.', pos) + 1;
    return version.substr(0, pos - 1);
}

// The module file the tests load: the copy in modules/ beside the test
// program, where the module looks for its own file version.
inline std::string ModulePath()
{
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder(self, n > 0 ? static_cast<std::size_t>(n) : 0);
    folder = folder.substr(0, folder.rfind('/'));
    return folder + "/modules/libvanmoor.so";
}

// The real module, loaded once per test process.
inline ModuleLoader& Module()
{
    static ModuleLoader loader(ModulePath());
    return loader;
}

// One request through Execute2, as a client's request reaches the module.
struct Reply
{
    int result = 0;
    CAlert data;
    ChangeNotificationSet changes;
    std::string Text() const { return alerttext::Format(data); }
};

inline Reply Call(int port, int user, const std::string& function, const std::string& payload,
                  const std::string& address = "127.0.0.1")
{
    Reply reply;
    reply.data = alerttext::Parse(payload);
    reply.data.set_begin();
    reply.result = Module().Execute2(function, reply.data, user, port, address, reply.changes);
    return reply;
}

// The fields of an alert, read in order.
class Fields
{
public:
    explicit Fields(const CAlert& alert) : m_alert(alert.get_data(), alert.get_size()) {}
    std::string Text()
    {
        std::string v;
        m_alert.get_field(&v);
        return v;
    }
    int Int()
    {
        int v = 0;
        m_alert.get_field(&v);
        return v;
    }
    unsigned UInt()
    {
        unsigned v = 0;
        m_alert.get_field(&v);
        return v;
    }
    bool Bool()
    {
        bool v = false;
        m_alert.get_field(&v);
        return v;
    }
    CAlert Nested()
    {
        CAlert v;
        m_alert.get_field(&v);
        return v;
    }
    bool AtEnd() const { return m_alert.get_field_type() == 0; }
    unsigned Count() const { return m_alert.get_fields_count(); }

private:
    CAlert m_alert;
};

// The parts of a "GetTable" reply: the rows as they came and in the text
// form, the column names in the text form.
struct TableReply
{
    explicit TableReply(const CAlert& reply)
    {
        Fields fields(reply);
        table = fields.Text();
        forced = fields.Int();
        count = fields.Int();
        filterEmpty = fields.Int();
        rowsAlert = fields.Nested();
        rows = alerttext::Format(rowsAlert);
        columns = alerttext::Format(fields.Nested());
    }
    explicit TableReply(const Reply& reply) : TableReply(reply.data) {}

    std::string table;
    int forced = 0;
    int count = 0;
    int filterEmpty = 0;
    CAlert rowsAlert;
    std::string rows;
    std::string columns;
};

// Name-value pairs of an options reply.
inline std::multimap<std::string, std::string> Pairs(const CAlert& pairs)
{
    std::multimap<std::string, std::string> out;
    Fields fields(pairs);
    while (!fields.AtEnd())
    {
        Fields pair(fields.Nested());
        const std::string name = pair.Text();
        out.emplace(name, pair.Text());
    }
    return out;
}
} // namespace vanmoortest
