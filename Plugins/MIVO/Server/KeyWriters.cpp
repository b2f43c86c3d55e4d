// Writers of users' keys: certificates ("CRYPTO_KEY", one row per user and
// certificate hash), the platform's RSA keys of persons ("RSA_KEY") and
// Verba key identifiers ("VERBA_KEY").
//
// A certificate hash belongs to one user and an RSA key id to one key: a
// request that would give either to a second holder is refused before
// anything is written. The server keeps when a key was bound to its holder
// (ASSIGN_DATE) and when it was disabled (REVOKE_DATE) from its own clock
// and answers both in a dates row after the reply. Every text of a request
// reaches its statement as a bound parameter.
#include "MHDX.h"
#include "ReaderRows.h"
#include "RoleUsersRights.h"
#include "RowFields.h"
#include "TMIVODB.h"
#include "WriterFrame.h"

#include "Conversions.h"

#include "AdminToolAccessors.h"
#include "Command.h"
#include "Domain/FixedText.h"

#include <ravek/events.h>

#include <string>
#include <vector>

namespace
{
// The error code of an RSA key id held by another key.
constexpr int kErrorKeyInUse = 7;

// The word a changed revoke value holds when the key is enabled again.
constexpr char kNoRevoke[] = "null";

// What an update finds stored of a key: its disabled flag and its two
// dates ("YYYY-MM-DDThh:mm:ss"; empty when there is none).
struct StoredKey
{
    std::string disabled = "n";
    std::string assign;
    std::string revoke;
};

// A stored date; null and the zero year 1900 are no date, so that writing
// the text back never turns a missing date into one.
std::string StoredDate(CCommandDynamic& command, int column)
{
    const std::string text = ReaderRows::TimeText(command, column, true);
    return text.compare(0, 4, "1900") == 0 ? std::string() : text;
}

// Reads the flag and both dates of sql's first row (columns in that order).
// A failed read leaves the starting values: the update then goes by them.
StoredKey ReadStoredKey(MHDX& request, const std::string& sql, const std::vector<std::string>& texts)
{
    StoredKey stored;
    CCommandDynamic command(request.GetMIVODBObject()->GetConnector());
    if (WriterSource::RunBound(request, command, sql, texts, WriterSource::UpdateData, __LINE__) && command.MoveNext())
    {
        stored.disabled = command.GetString(1);
        stored.assign = StoredDate(command, 2);
        stored.revoke = StoredDate(command, 3);
    }
    return stored;
}

// The revoke value of an update: unchanged while the flag stays as stored,
// else now when the key is disabled and "null" when it is enabled again.
std::string RevokeValue(const std::string& disabled, const StoredKey& stored, const std::string& now)
{
    if (disabled == stored.disabled)
        return stored.revoke;
    return disabled.compare(0, 1, "y") == 0 ? now : kNoRevoke;
}

// The assignments of the two dates that an update writes: ASSIGN_DATE when
// there is an assign text, REVOKE_DATE when there is a revoke value.
std::string DateAssignments(const std::string& assign, const std::string& revoke, std::vector<std::string>& texts)
{
    std::string sql;
    if (!assign.empty())
    {
        sql += ", ASSIGN_DATE = ?";
        texts.push_back(assign);
    }
    if (revoke == kNoRevoke)
        sql += ", REVOKE_DATE = NULL";
    else if (!revoke.empty())
    {
        sql += ", REVOKE_DATE = ?";
        texts.push_back(revoke);
    }
    return sql;
}

// The dates row after a key writer's reply: {"ASSIGN_DATE", text} and
// {"REVOKE_DATE", text}, each in the form of a request's row field.
void AppendDates(MHDX& request, const std::string& assign, const std::string& revoke)
{
    CAlert assignField;
    assignField << std::string("ASSIGN_DATE") << assign;
    CAlert revokeField;
    revokeField << std::string("REVOKE_DATE") << revoke;
    CAlert row;
    row << assignField << revokeField;
    request.alert << row;
}

// The reply of a key writer after its statement, with the dates row after
// a success.
bool AnswerKey(TMIVODB& module, MHDX& request, bool succeeded, int recordId, const std::string& assign,
               const std::string& revoke)
{
    module.AnswerWriter(request, succeeded, recordId);
    if (succeeded)
        AppendDates(request, assign, revoke);
    return true;
}

// ------------------------------------------------------------- CRYPTO_KEY

// A validity date as a value of the statement: the text (bound) when its
// leading number, taken unsigned, is above 1900, else NULL.
std::string ValidityDate(const std::string& text, std::vector<std::string>& texts)
{
    if (static_cast<unsigned>(StrToInt(text)) <= 1900)
        return "NULL";
    texts.push_back(text);
    return "?";
}

// The texts a certificate row carries, in the order of its columns.
struct CertificateRow
{
    std::string number;
    std::string issuer;
    std::string subject;
    std::string cipher;
    std::string sign;
    std::string disabled;
    std::string hash;
    std::string type;
    std::string begin;
    std::string end;
};

// Stands for a validity date the request did not send: a text read from
// a request never starts with a zero byte.
const std::string kMissing("\0missing", 8);

void ReadCertificate(CAlert& newRow, CertificateRow& row, int* user, bool withType)
{
    row.begin = kMissing;
    row.end = kMissing;
    RowFields fields;
    if (user != nullptr)
        fields.Int("USER_ID", *user);
    fields.Text("CERTIFICATE_NUMBER", row.number)
        .Text("CERTIFICATE_ISSUER", row.issuer)
        .Text("CERTIFICATE_SUBJECT", row.subject)
        .Text("CIPHER", row.cipher)
        .Text("SIGN", row.sign)
        .Text("DISABLED", row.disabled)
        .Text("HASH_SUM", row.hash)
        .Text("BEGIN_DATE", row.begin)
        .Text("END_DATE", row.end);
    if (withType)
        fields.Text("CRYPTO_TYPE", row.type);
    fields.Read(newRow);
}

bool HasValidity(const CertificateRow& row)
{
    return row.begin != kMissing && row.end != kMissing;
}

std::string Escaped(std::string text)
{
    return TMIVODB::ScreenApostrophe(text);
}

enum class Holder
{
    None,
    Other,
    Failed,
};

// Whether sql (bound to the hash) finds a holder of the certificate; a
// holder id of zero or more refuses the request with message 106 and the
// holder's id.
Holder CheckHolder(TMIVODB& module, MHDX& request, const std::string& sql, const std::string& hash, const char* source,
                   int line)
{
    CCommandDynamic command(module.GetConnector());
    if (!WriterSource::RunBound(request, command, sql, {hash}, source, line))
        return Holder::Failed;
    if (!command.MoveNext())
        return Holder::None;
    const int holder = ReaderRows::IntOr(command, 1, 0);
    if (holder < 0)
        return Holder::None;
    request.errorText = WriterSource::Message(request, 106) + " " + std::to_string(holder);
    request.errorDetail.clear();
    request.CreateModifyDataReply(true, 0, -1, -1);
    return Holder::Other;
}
} // namespace

bool TMIVODB::InsertCRYPTO_KEY(MHDX& request)
{
    int user = 0;
    CertificateRow row;
    ReadCertificate(request.newRow, row, &user, true);
    std::vector<std::string> dates;
    const std::string begin = ValidityDate(row.begin, dates);
    const std::string end = ValidityDate(row.end, dates);
    devent(50,
           "Parameters:USER_ID[%d],CERTIFICATE_NUMBER[%s],CERTIFICATE_ISSUER[%s],CERTIFICATE_SUBJECT[%s],CIPHER[%s],"
           "SIGN[%s],DISABLED[%s],HASH_SUM[%s],CRYPTO_TYPE[%s],BEGIN_DATE[%s],END_DATE[%s]",
           user, row.number.c_str(), Escaped(row.issuer).c_str(), Escaped(row.subject).c_str(), row.cipher.c_str(),
           row.sign.c_str(), row.disabled.c_str(), row.hash.c_str(), row.type.c_str(), begin.c_str(), end.c_str());
    // A certificate is stored under its provider's name; a type that names
    // no provider, or a row without its validity dates, stores nothing.
    std::string type;
    if (!HasValidity(row) || !CRoleUsersRights::CryptoTypeName(row.type, type))
    {
        AnswerWriter(request, false);
        return true;
    }
    switch (CheckHolder(*this, request, "SELECT USER_ID FROM dbo.CRYPTO_PRO_KEY WITH(NOLOCK) WHERE HASH_SUM = ?",
                        row.hash, WriterSource::InsertData, __LINE__))
    {
    case Holder::Other:
        return true;
    case Holder::Failed:
        AnswerWriter(request, false);
        return true;
    case Holder::None:
        break;
    }

    const std::string now = GetCurrentDateTime();
    const bool disabled = row.disabled.compare(0, 1, "y") == 0;
    std::vector<std::string> texts{row.number, row.issuer,   row.subject, row.cipher,
                                   row.sign,   row.disabled, row.hash,    type};
    texts.insert(texts.end(), dates.begin(), dates.end());
    texts.push_back(now);
    if (disabled)
        texts.push_back(now);
    request.ErrClear();
    CCommandDynamic command(GetConnector());
    const bool ok = WriterSource::RunBound(
        request, command,
        "INSERT INTO dbo.CRYPTO_PRO_KEY (USER_ID, CERTIFICATE_NUMBER, CERTIFICATE_ISSUER, CERTIFICATE_SUBJECT, "
        "CIPHER, SIGN, DISABLED, HASH_SUM, CRYPTO_TYPE, BEGIN_DATE, END_DATE, ASSIGN_DATE, REVOKE_DATE) VALUES (" +
            std::to_string(user) + ", ?, ?, ?, ?, ?, ?, ?, ?, " + begin + ", " + end + ", ?, " +
            (disabled ? "?" : "NULL") + ")",
        texts, WriterSource::InsertData, __LINE__);
    return AnswerKey(*this, request, ok, -1, now, disabled ? now : std::string());
}

bool TMIVODB::UpdateCRYPTO_KEY(MHDX& request)
{
    int user = 0;
    std::string storedHash;
    RowFields().Int("USER_ID", user).Text("HASH_SUM", storedHash).Read(request.keyRow);
    CertificateRow row;
    ReadCertificate(request.newRow, row, nullptr, false);
    std::vector<std::string> dates;
    const std::string begin = ValidityDate(row.begin, dates);
    const std::string end = ValidityDate(row.end, dates);
    devent(50,
           "Parameters:USER_ID[%d], HASH_SUM_OLD[%s], CERTIFICATE_NUMBER[%s], CERTIFICATE_ISSUER[%s], "
           "CERTIFICATE_SUBJECT[%s], CIPHER[%s], SIGN[%s], DISABLED[%s], HASH_SUM_NEW[%s], BEGIN_DATE[%s], "
           "END_DATE[%s]",
           user, storedHash.c_str(), row.number.c_str(), Escaped(row.issuer).c_str(), Escaped(row.subject).c_str(),
           row.cipher.c_str(), row.sign.c_str(), row.disabled.c_str(), row.hash.c_str(), begin.c_str(), end.c_str());
    if (!HasValidity(row))
    {
        AnswerWriter(request, false);
        return true;
    }
    // The hash the row is to have must not be another user's.
    const std::string userText = std::to_string(user);
    switch (CheckHolder(*this, request,
                        "SELECT USER_ID FROM dbo.CRYPTO_PRO_KEY WITH(NOLOCK) WHERE USER_ID <> " + userText +
                            " AND HASH_SUM = ?",
                        row.hash, WriterSource::UpdateData, __LINE__))
    {
    case Holder::Other:
        return true;
    case Holder::Failed:
        AnswerWriter(request, false);
        return true;
    case Holder::None:
        break;
    }

    const StoredKey stored = ReadStoredKey(request,
                                           "SELECT DISABLED, ASSIGN_DATE, REVOKE_DATE FROM dbo.CRYPTO_PRO_KEY "
                                           "WITH(NOLOCK) WHERE USER_ID = " +
                                               userText + " AND HASH_SUM = ?",
                                           {storedHash});
    const std::string now = GetCurrentDateTime();
    const std::string revoke = RevokeValue(row.disabled, stored, now);
    const std::string assign = row.hash != storedHash ? now : stored.assign;

    std::vector<std::string> texts{row.number, row.issuer, row.subject, row.cipher, row.sign, row.disabled, row.hash};
    texts.insert(texts.end(), dates.begin(), dates.end());
    std::string sql = "UPDATE dbo.CRYPTO_PRO_KEY SET CERTIFICATE_NUMBER = ?, CERTIFICATE_ISSUER = ?, "
                      "CERTIFICATE_SUBJECT = ?, CIPHER = ?, SIGN = ?, DISABLED = ?, HASH_SUM = ?, BEGIN_DATE = " +
                      begin + ", END_DATE = " + end + DateAssignments(assign, revoke, texts) +
                      " WHERE USER_ID = " + userText + " AND HASH_SUM = ?";
    texts.push_back(storedHash);
    request.ErrClear();
    const bool ok = WriterSource::RunBound(request, sql, texts, WriterSource::UpdateData, __LINE__);
    return AnswerKey(*this, request, ok, -1, assign, revoke);
}

bool TMIVODB::DeleteCRYPTO_KEY(MHDX& request)
{
    int user = 0;
    std::string hash;
    RowFields().Int("USER_ID", user).Text("HASH_SUM", hash).Read(request.keyRow);
    request.ErrClear();
    AnswerWriter(request, WriterSource::RunBound(request,
                                                 "DELETE FROM dbo.CRYPTO_PRO_KEY WHERE USER_ID = " +
                                                     std::to_string(user) + " AND HASH_SUM = ?",
                                                 {hash}, WriterSource::DeleteData, __LINE__));
    return true;
}

// ---------------------------------------------------------------- RSA_KEY

namespace
{
struct RsaKeyRow
{
    int person = -1;
    int user = -1;
    std::string keyId;
    std::string secret;
    int bits = 0;
    std::string time;
    std::string key;
    std::string disabled;
};

void ReadRsaKey(CAlert& newRow, RsaKeyRow& row)
{
    RowFields()
        .Int("PERSON_ID", row.person)
        .Int("USER_ID", row.user)
        .Text("RSA_KEY_ID", row.keyId)
        .Text("KEY_SECRET", row.secret)
        .Int("KEY_BITS", row.bits)
        .Text("KEY_TIME", row.time)
        .Text("RSA_KEY", row.key)
        .Text("KEY_DISABLED", row.disabled)
        .Read(newRow);
}

// The person of the user; false when the read failed or found no user.
bool UserPerson(MHDX& request, int user, int& person, const char* source)
{
    CCommandDynamic command(request.GetMIVODBObject()->GetConnector());
    if (!WriterSource::Run(request, command,
                           "SELECT PERSON_ID FROM dbo.USERS WITH(NOLOCK) WHERE USER_ID = " + std::to_string(user),
                           source, __LINE__) ||
        !command.MoveNext())
        return false;
    return command.GetValue<int>(person, 1);
}
} // namespace

bool TMIVODB::InsertRSA_KEY(MHDX& request)
{
    RsaKeyRow row;
    ReadRsaKey(request.newRow, row);
    {
        CCommandDynamic command(GetConnector());
        if (!WriterSource::RunBound(request, command, "SELECT 1 FROM dbo.RSA_KEY WITH(NOLOCK) WHERE RSA_KEY_ID = ?",
                                    {row.keyId}, WriterSource::InsertData, __LINE__))
        {
            devent(0, "ERROR: [%s]", request.errorDetail.c_str());
            request.CreateModifyDataReply(true, 0, -1, -1);
            return true;
        }
        if (command.MoveNext())
        {
            request.errorText = WriterSource::Message(request, 113, &row.keyId);
            request.errorDetail.clear();
            request.CreateErrorReply(kErrorKeyInUse);
            request.LogError(10, "Key id in use");
            return false;
        }
    }
    if (row.person == -1 && !UserPerson(request, row.user, row.person, WriterSource::InsertData))
        row.person = -1;
    devent(50,
           "Parameters:PERSON_ID[%d],USER_ID[%d],RSA_KEY_ID[%s],KEY_SECRET[%s],KEY_BITS[%d],KEY_TIME[%s],RSA_KEY[%s],"
           "KEY_DISABLED[%s]",
           row.person, row.user, row.keyId.c_str(), row.secret.c_str(), row.bits, row.time.c_str(), row.key.c_str(),
           row.disabled.c_str());

    const std::string now = GetCurrentDateTime();
    CCommand<hestor::admintool::CRSA_INSAccessor> command(GetConnector());
    command.PERSON_ID = row.person;
    Mivo::SetFixedText(command.RSA_KEY_ID, row.keyId);
    Mivo::SetFixedText(command.KEY_SECRET, row.secret);
    // The procedure takes the length as a small integer: the low 16 bits.
    command.KEY_BITS = static_cast<short>(static_cast<unsigned short>(row.bits));
    StrToSQLTimeStamp(row.time.c_str(), &command.KEY_TIME, 1);
    command.SetKey(row.key);
    Mivo::SetFixedText(command.KEY_DISABLED, row.disabled);
    StrToSQLTimeStamp(now.c_str(), &command.ASSIGN_DATE, 1);
    request.ErrClear();
    const bool ok = WriterSource::Run(request, command, std::string(), WriterSource::InsertData, __LINE__);
    return AnswerKey(*this, request, ok, command.KEY_ROW_ID, now,
                     row.disabled.compare(0, 1, "y") == 0 ? now : std::string());
}

bool TMIVODB::UpdateRSA_KEY(MHDX& request)
{
    int key = 0;
    RowFields().Int("KEY_ID", key).Read(request.keyRow);
    RsaKeyRow row;
    ReadRsaKey(request.newRow, row);
    int userPerson = 0;
    if (!UserPerson(request, row.user, userPerson, WriterSource::UpdateData))
        userPerson = 0;
    if (row.person == -1)
        row.person = userPerson;
    devent(50,
           "Parameters:PERSON_ID[%d], USER_ID[%d], RSA_KEY_ID[%s] ,KEY_SECRET[%s], KEY_BITS[%d], KEY_TIME[%s], "
           "RSA_KEY[%s], KEY_DISABLED[%s]",
           row.person, row.user, row.keyId.c_str(), row.secret.c_str(), row.bits, row.time.c_str(), row.key.c_str(),
           row.disabled.c_str());

    const std::string keyText = std::to_string(key);
    const StoredKey stored = ReadStoredKey(
        request,
        "SELECT KEY_DISABLED, ASSIGN_DATE, REVOKE_DATE FROM dbo.RSA_KEY WITH(NOLOCK) WHERE KEY_ID = " + keyText, {});
    const std::string now = GetCurrentDateTime();
    const std::string revoke = RevokeValue(row.disabled, stored, now);
    const std::string assign = row.person != userPerson ? now : stored.assign;

    std::vector<std::string> texts{row.keyId, row.secret, row.time, row.key, row.disabled};
    const std::string sql = "UPDATE dbo.RSA_KEY SET PERSON_ID = " + std::to_string(row.person) +
                            ", RSA_KEY_ID = ?, KEY_SECRET = ?, KEY_BITS = " + std::to_string(row.bits) +
                            ", KEY_TIME = ?, RSA_KEY = ?, KEY_DISABLED = ?" + DateAssignments(assign, revoke, texts) +
                            " WHERE KEY_ID = " + keyText;
    request.ErrClear();
    const bool ok = WriterSource::RunBound(request, sql, texts, WriterSource::UpdateData, __LINE__);
    return AnswerKey(*this, request, ok, -1, assign, revoke);
}

bool TMIVODB::DeleteRSA_KEY(MHDX& request)
{
    int key = 0;
    RowFields().Int("KEY_ID", key).Read(request.keyRow);
    request.ErrClear();
    CCommandDynamic command(GetConnector());
    AnswerWriter(request,
                 WriterSource::Run(request, command, "DELETE FROM dbo.RSA_KEY WHERE KEY_ID = " + std::to_string(key),
                                   WriterSource::DeleteData, __LINE__));
    return true;
}

// -------------------------------------------------------------- VERBA_KEY

bool TMIVODB::InsertVERBA_KEY(MHDX& request)
{
    int user = 0;
    std::string keyId;
    std::string disabled;
    RowFields().Int("USER_ID", user).Text("VERBA_KEY_ID", keyId).Text("DISABLED", disabled).Read(request.newRow);
    devent(50, "Parameters:USER_ID[%d],VERBA_KEY_ID[%s],DISABLED[%s]", user, keyId.c_str(), disabled.c_str());
    request.ErrClear();
    CCommandDynamic command(GetConnector());
    AnswerWriter(request,
                 WriterSource::RunBound(request, command,
                                        "INSERT INTO dbo.VERBA_KEY (USER_ID, VERBA_KEY_ID, DISABLED) VALUES (" +
                                            std::to_string(user) + ", ?, ?)",
                                        {keyId, disabled}, WriterSource::InsertData, __LINE__));
    return true;
}

bool TMIVODB::UpdateVERBA_KEY(MHDX& request)
{
    int user = 0;
    std::string keyId;
    std::string disabled;
    RowFields().Int("USER_ID", user).Text("VERBA_KEY_ID", keyId).Read(request.keyRow);
    RowFields().Text("DISABLED", disabled).Read(request.newRow);
    devent(50, "Parameters:USER_ID[%d],VERBA_KEY_ID[%s],DISABLED[%s]", user, keyId.c_str(), disabled.c_str());
    request.ErrClear();
    AnswerWriter(request, WriterSource::RunBound(request,
                                                 "UPDATE dbo.VERBA_KEY SET DISABLED = ? WHERE USER_ID = " +
                                                     std::to_string(user) + " AND VERBA_KEY_ID = ?",
                                                 {disabled, keyId}, WriterSource::UpdateData, __LINE__));
    return true;
}

bool TMIVODB::DeleteVERBA_KEY(MHDX& request)
{
    int user = 0;
    std::string keyId;
    RowFields().Int("USER_ID", user).Text("VERBA_KEY_ID", keyId).Read(request.keyRow);
    request.ErrClear();
    AnswerWriter(request, WriterSource::RunBound(request,
                                                 "DELETE FROM dbo.VERBA_KEY WHERE USER_ID = " + std::to_string(user) +
                                                     " AND VERBA_KEY_ID = ?",
                                                 {keyId}, WriterSource::DeleteData, __LINE__));
    return true;
}
