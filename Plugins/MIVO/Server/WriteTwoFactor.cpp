// Writers of two-factor authentication data: a user's settings (method,
// expiry term and the addresses one-time codes go to, logical table
// "USER_2AUTH") and the providers per platform and per user.
//
// Every statement runs in the request's transaction, and the first one that
// fails ends the writer with its code left in the request: whatever ran
// before it is rolled back, so a request is never half applied while its
// reply says it failed, nor reported as done while part of it failed.
#include "MHDX.h"
#include "ReaderRows.h"
#include "RowFields.h"
#include "TMIVODB.h"
#include "WriterFrame.h"

#include "Conversions.h"

#include "Command.h"
#include "Domain/AlertVisitors.h"
#include "Domain/CInfo2AuthProvider.h"
#include "Domain/FixedText.h"

#include <ravek/events.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace
{
// ------------------------------------------------ user two-factor settings

// The delivery kinds of dbo.MIVO_2AUTH_PWD_DELIVERY (sendmethodid): each
// fills one text column, the other two stay empty. The column names are
// fixed here; nothing from a request ever names a column.
struct DeliveryKind
{
    int id;
    const char* field;  // row field of the request
    const char* column; // column of the kind
    std::size_t limit;  // characters the column holds; a longer text is cut
};
constexpr std::array<DeliveryKind, 3> kDeliveryKinds = {{
    {1, "EMAIL", "email", 200},
    {2, "SMSPHONE", "smsphone", 40},
    {3, "CODEWORD", "codeword", 20},
}};

// The texts of one request, by kind (index 0 e-mail, 1 SMS phone, 2 code
// word); an empty text means the kind is not wanted.
using DeliveryTexts = std::array<std::string, 3>;

// One delivery row added; the buffers are as large as the columns (e-mail
// 200, SMS phone 40, code word 20 characters) and one more.
#define MIVO_2AUTH_PWD_DELIVERY_INS_PARAMS(P)                                                                          \
    P(int, uid, 0)                                                                                                     \
    P(int, sendmethodid, 0)                                                                                            \
    P(CODBC::Text<201>, email, {})                                                                                     \
    P(CODBC::Text<41>, smsphone, {})                                                                                   \
    P(CODBC::Text<21>, codeword, {})
struct CMIVO_2AUTH_PWD_DELIVERY_InsAccessor
{
    static constexpr const char* SqlServerCommand =
        "INSERT INTO dbo.MIVO_2AUTH_PWD_DELIVERY (uid, sendmethodid, email, smsphone, codeword) "
        "VALUES (?, ?, ?, ?, ?)";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(MIVO_2AUTH_PWD_DELIVERY_INS_PARAMS)
};

// The text of one kind rewritten in the user's rows of that kind; the
// statement names the kind's column.
#define MIVO_2AUTH_PWD_DELIVERY_UPD_PARAMS(P)                                                                          \
    P(CODBC::Text<201>, text, {})                                                                                      \
    P(int, uid, 0)                                                                                                     \
    P(int, sendmethodid, 0)
struct CMIVO_2AUTH_PWD_DELIVERY_UpdAccessor
{
    CODBC_PARAM_ROWS(MIVO_2AUTH_PWD_DELIVERY_UPD_PARAMS)
};

// The user's rows of one kind removed.
#define MIVO_2AUTH_PWD_DELIVERY_DEL_PARAMS(P)                                                                          \
    P(int, uid, 0)                                                                                                     \
    P(int, sendmethodid, 0)
struct CMIVO_2AUTH_PWD_DELIVERY_DelAccessor
{
    static constexpr const char* SqlServerCommand =
        "DELETE FROM dbo.MIVO_2AUTH_PWD_DELIVERY WHERE uid = ? AND sendmethodid = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(MIVO_2AUTH_PWD_DELIVERY_DEL_PARAMS)
};

// The kinds of the user's delivery rows.
#define MIVO_2AUTH_PWD_DELIVERY_KINDS_PARAMS(P) P(int, uid, 0)
#define MIVO_2AUTH_PWD_DELIVERY_KINDS_COLUMNS(C) C(int, sendmethodid, 0)
struct CMIVO_2AUTH_PWD_DELIVERY_KindsAccessor
{
    static constexpr const char* SqlServerCommand =
        "SELECT sendmethodid FROM dbo.MIVO_2AUTH_PWD_DELIVERY WHERE uid = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(MIVO_2AUTH_PWD_DELIVERY_KINDS_PARAMS)
    CODBC_COLUMN_ROWS(MIVO_2AUTH_PWD_DELIVERY_KINDS_COLUMNS)
};

// Adds one delivery row of the kind with its text.
bool AddDelivery(MHDX& request, int user, const DeliveryKind& kind, const std::string& text, const char* source)
{
    CCommand<CMIVO_2AUTH_PWD_DELIVERY_InsAccessor> command(request.module->GetConnector());
    command.uid = user;
    command.sendmethodid = kind.id;
    switch (kind.id)
    {
    case 1:
        Mivo::SetFixedText(command.email, text);
        break;
    case 2:
        Mivo::SetFixedText(command.smsphone, text);
        break;
    default:
        Mivo::SetFixedText(command.codeword, text);
        break;
    }
    return WriterSource::Run(request, command, std::string(), source, __LINE__);
}

// Adds a row for every kind whose text is not empty and that the user does
// not have yet, in the order e-mail, SMS phone, code word.
bool AddDeliveries(MHDX& request, int user, const DeliveryTexts& texts, const std::set<int>& present,
                   const char* source)
{
    for (std::size_t i = 0; i < kDeliveryKinds.size(); ++i)
    {
        if (texts[i].empty() || present.count(kDeliveryKinds[i].id) != 0)
            continue;
        if (!AddDelivery(request, user, kDeliveryKinds[i], texts[i], source))
            return false;
    }
    return true;
}

// The kinds of the user's delivery rows. A fetch that fails is a failure of
// the request: the rows it would have found could not be brought to the
// requested state.
bool ReadDeliveryKinds(MHDX& request, int user, std::set<int>& present)
{
    CCommand<CMIVO_2AUTH_PWD_DELIVERY_KindsAccessor> command(request.module->GetConnector());
    command.uid = user;
    if (!WriterSource::Run(request, command, std::string(), WriterSource::UpdateData, __LINE__))
        return false;
    for (;;)
    {
        const SQLRETURN fetched = SQLFetch(command.GetStatement());
        if (fetched == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(fetched))
        {
            devent(0, "Error MoveNext: %d. %s", static_cast<int>(fetched), command.GetError().c_str());
            request.sqlResult = static_cast<short>(fetched);
            command.QueryFailed(static_cast<short>(fetched), request.errorDetail, WriterSource::UpdateData, __LINE__);
            return false;
        }
        present.insert(command.sendmethodid);
    }
}

// Brings the user's rows of one kind he has to the request: the new text
// into every row of the kind, or the rows removed when the text is empty.
bool ChangeDelivery(MHDX& request, int user, const DeliveryKind& kind, const std::string& text)
{
    if (text.empty())
    {
        CCommand<CMIVO_2AUTH_PWD_DELIVERY_DelAccessor> command(request.module->GetConnector());
        command.uid = user;
        command.sendmethodid = kind.id;
        return WriterSource::Run(request, command, std::string(), WriterSource::UpdateData, __LINE__);
    }
    CCommand<CMIVO_2AUTH_PWD_DELIVERY_UpdAccessor> command(request.module->GetConnector());
    command.uid = user;
    command.sendmethodid = kind.id;
    Mivo::SetFixedText(command.text, text.substr(0, kind.limit));
    return WriterSource::Run(request, command,
                             std::string("UPDATE dbo.MIVO_2AUTH_PWD_DELIVERY SET ") + kind.column +
                                 " = ? WHERE uid = ? AND sendmethodid = ?",
                             WriterSource::UpdateData, __LINE__);
}

// The expiry term as SQL: -1 means none.
std::string ExpiryText(int expireDays)
{
    return expireDays == -1 ? std::string("null") : IntToStrA(expireDays);
}

std::string InsertMethodSql(int user, int method, int expireDays)
{
    return "INSERT INTO dbo.MIVO_2AUTH_METHODS (uid, methid, expiredays) VALUES (" + IntToStrA(user) + "," +
           IntToStrA(method) + "," + ExpiryText(expireDays) + ")";
}

// The row of a settings request (new row; the update takes the user from
// the key row).
struct TwoFactorRow
{
    int user = 0;
    int method = 0;
    int expireDays = 0;
    DeliveryTexts texts;

    void ReadNewRow(CAlert& row, bool withUser)
    {
        RowFields fields;
        if (withUser)
            fields.Int("USER_ID", user);
        fields.Int("METHID", method).Int("EXPIREDAYS", expireDays);
        for (std::size_t i = 0; i < kDeliveryKinds.size(); ++i)
            fields.Text(kDeliveryKinds[i].field, texts[i]);
        fields.Read(row);
    }

    // The code word never reaches the log.
    void Log() const
    {
        devent(50, "Parameters:USER_ID[%d],METHID[%d],EXPIREDAYS[%d],EMAIL[%s],SMSPHONE[%s]", user, method, expireDays,
               texts[0].c_str(), texts[1].c_str());
    }
};

// ------------------------------------------------------ provider writers

// Runs one statement of a provider writer on the request's session.
bool RunSql(MHDX& request, const std::string& sql, int line)
{
    CCommandDynamic command(request.module->GetConnector());
    return WriterSource::Run(request, command, sql, WriterSource::ReplaceData, line);
}

// Reads the records of the new row: each field is one record in its alert
// form. Of two records with the same key the first stays.
template <class Record>
std::set<Record> ReadRecords(CAlert& row)
{
    std::set<Record> records;
    while (row.get_fields_count() > 0)
    {
        CAlert field;
        row >> field;
        Record record;
        CFromAlertDomainVisitor visitor(&field);
        record.Accept(&visitor);
        records.insert(record);
    }
    return records;
}

// Fetches the next row of a read; a failing fetch is logged, kept in the
// request and reported, and counts as a failed read.
bool NextRow(MHDX& request, CCommandDynamic& command, bool& failed)
{
    const SQLRETURN fetched = SQLFetch(command.GetStatement());
    if (SQL_SUCCEEDED(fetched))
        return true;
    if (fetched != SQL_NO_DATA)
    {
        devent(0, "Error MoveNext: %d. %s", static_cast<int>(fetched), command.GetError().c_str());
        request.sqlResult = static_cast<short>(fetched);
        command.QueryFailed(static_cast<short>(fetched), request.errorDetail, WriterSource::ReplaceData, __LINE__);
        failed = true;
    }
    return false;
}
} // namespace

// ----------------------------------------------------------- USER_2AUTH

bool TMIVODB::InsertUSER_2AUTH(MHDX& request)
{
    TwoFactorRow row;
    row.ReadNewRow(request.newRow, true);
    row.Log();
    request.ErrClear();

    // The insert only adds: rows the user already has stay beside the new
    // ones.
    bool ok = AddDeliveries(request, row.user, row.texts, std::set<int>(), WriterSource::InsertData);
    if (ok)
    {
        CCommandDynamic command(GetConnector());
        ok = WriterSource::Run(request, command, InsertMethodSql(row.user, row.method, row.expireDays),
                               WriterSource::InsertData, __LINE__);
    }
    AnswerWriter(request, ok);
    return true;
}

bool TMIVODB::UpdateUSER_2AUTH(MHDX& request)
{
    TwoFactorRow row;
    RowFields().Int("USER_ID", row.user).Read(request.keyRow);
    row.ReadNewRow(request.newRow, false);
    row.Log();
    request.ErrClear();

    std::set<int> present;
    bool ok = ReadDeliveryKinds(request, row.user, present);
    for (std::size_t i = 0; ok && i < kDeliveryKinds.size(); ++i)
    {
        if (present.count(kDeliveryKinds[i].id) != 0)
            ok = ChangeDelivery(request, row.user, kDeliveryKinds[i], row.texts[i]);
    }
    if (ok)
        ok = AddDeliveries(request, row.user, row.texts, present, WriterSource::UpdateData);

    if (ok)
    {
        const std::string id = IntToStrA(row.user);
        bool exists = false;
        {
            CCommandDynamic select(GetConnector());
            ok = WriterSource::Run(
                request, select,
                "SELECT uid, methid, expiredays FROM dbo.MIVO_2AUTH_METHODS WITH(NOLOCK) WHERE uid = " + id,
                WriterSource::UpdateData, __LINE__);
            if (ok)
            {
                bool failed = false;
                exists = NextRow(request, select, failed);
                ok = !failed;
            }
        }
        if (ok)
        {
            const std::string sql = exists ? "UPDATE dbo.MIVO_2AUTH_METHODS SET methid = " + IntToStrA(row.method) +
                                                 ", expiredays = " + ExpiryText(row.expireDays) + " WHERE uid = " + id
                                           : InsertMethodSql(row.user, row.method, row.expireDays);
            CCommandDynamic command(GetConnector());
            ok = WriterSource::Run(request, command, sql, WriterSource::UpdateData, __LINE__);
        }
    }
    AnswerWriter(request, ok);
    return true;
}

bool TMIVODB::DeleteUSER_2AUTH(MHDX& request)
{
    int user = 0;
    RowFields().Int("USER_ID", user).Read(request.keyRow);
    request.ErrClear();

    const std::string id = IntToStrA(user);
    bool ok = false;
    {
        CCommandDynamic command(GetConnector());
        ok = WriterSource::Run(request, command, "DELETE FROM dbo.MIVO_2AUTH_PWD_DELIVERY WHERE uid = " + id,
                               WriterSource::DeleteData, __LINE__);
    }
    if (ok)
    {
        CCommandDynamic command(GetConnector());
        ok = WriterSource::Run(request, command, "DELETE FROM dbo.MIVO_2AUTH_METHODS WHERE uid = " + id,
                               WriterSource::DeleteData, __LINE__);
    }
    AnswerWriter(request, ok);
    return true;
}

// ------------------------------------------------------------- providers

bool TMIVODB::ReplaceMIVO_2AUTH_PROVIDERS(MHDX& request)
{
    // The platforms' providers hold for every user of the platform, the
    // administrators' own log-on included: beyond what a sub-broker's
    // administrator may change.
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);

    const std::set<Mivo::CInfoMivo2AuthProvider> requested = ReadRecords<Mivo::CInfoMivo2AuthProvider>(request.newRow);
    request.ErrClear();

    std::set<Mivo::CInfoMivo2AuthProvider> stored;
    bool ok = false;
    {
        CCommandDynamic command(GetConnector());
        ok =
            WriterSource::Run(request, command, ReaderRows::kPlatformProvidersSql, WriterSource::ReplaceData, __LINE__);
        bool failed = false;
        while (ok && NextRow(request, command, failed))
        {
            stored.insert(ReaderRows::PlatformProvider(command));
        }
        ok = ok && !failed;
    }

    for (auto it = requested.begin(); ok && it != requested.end(); ++it)
    {
        const Mivo::CInfo2AuthProvider& wanted = it->Provider;
        const auto found = stored.find(*it);
        // A platform is never added here; an equal record needs nothing.
        if (found == stored.end() || *found == *it)
            continue;
        const std::string platform = IntToStrA(wanted.PlatformId);
        const std::string scenario = IntToStrA(wanted.AuthScenario);
        ok = RunSql(request,
                    "update dbo.MIVO_2AUTH_PROVIDERS set authId = " + IntToStrA(wanted.AuthId) +
                        ", authScenario = " + scenario + " where platformId = " + platform,
                    __LINE__);
        // The users who follow the platform follow its scenario.
        if (ok)
            ok = RunSql(request,
                        "update dbo.USER_2AUTH_PROVIDERS set authScenario = " + scenario +
                            " where platformId = " + platform + " and authId = -1",
                        __LINE__);
    }
    AnswerWriter(request, ok);
    return true;
}

bool TMIVODB::ReplaceUSER_2AUTH_PROVIDERS(MHDX& request)
{
    std::set<Mivo::CInfoUser2AuthProvider> requested = ReadRecords<Mivo::CInfoUser2AuthProvider>(request.newRow);
    request.ErrClear();
    const int user = requested.empty() ? -1 : requested.begin()->UserId;

    std::set<Mivo::CInfoUser2AuthProvider> stored;
    bool ok = false;
    {
        CCommandDynamic command(GetConnector());
        ok = WriterSource::Run(request, command,
                               std::string(ReaderRows::kUserProvidersSql) + " WHERE U2P.userId = " + IntToStrA(user),
                               WriterSource::ReplaceData, __LINE__);
        bool failed = false;
        while (ok && NextRow(request, command, failed))
        {
            stored.insert(ReaderRows::UserProvider(command));
        }
        ok = ok && !failed;
    }

    // Changes: a matched pair, changed or not, leaves both sets.
    for (auto it = requested.begin(); ok && it != requested.end();)
    {
        const auto found = stored.find(*it);
        if (found == stored.end())
        {
            ++it;
            continue;
        }
        if (*found != *it)
            ok = RunSql(request,
                        "update dbo.USER_2AUTH_PROVIDERS set authId = " + IntToStrA(it->Provider.AuthId) +
                            ", authScenario = " + IntToStrA(it->Provider.AuthScenario) + " where userId = " +
                            IntToStrA(it->UserId) + " and platformId = " + IntToStrA(it->Provider.PlatformId),
                        __LINE__);
        stored.erase(found);
        it = requested.erase(it);
    }
    // Removals: the stored rows the list no longer holds.
    for (auto it = stored.begin(); ok && it != stored.end(); ++it)
        ok = RunSql(request,
                    "delete from dbo.USER_2AUTH_PROVIDERS where userId = " + IntToStrA(it->UserId) +
                        " and platformId = " + IntToStrA(it->Provider.PlatformId),
                    __LINE__);
    // Additions: the requested rows left.
    for (auto it = requested.begin(); ok && it != requested.end(); ++it)
        ok = RunSql(request,
                    "insert into dbo.USER_2AUTH_PROVIDERS (userId, platformId, authId, authScenario) VALUES (" +
                        IntToStrA(it->UserId) + "," + IntToStrA(it->Provider.PlatformId) + "," +
                        IntToStrA(it->Provider.AuthId) + "," + IntToStrA(it->Provider.AuthScenario) + ")",
                    __LINE__);
    AnswerWriter(request, ok);
    return true;
}
