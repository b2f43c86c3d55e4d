// The statements of the transaction and order reports, the six readers of a
// batch and the user, key and PIN lookups.
#include "TransReport.h"

#include "CodeList.h"
#include "Conversions.h"
#include "ReportController.h"
#include "TMIVODB.h"

#include <ravek/events.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace
{
// One reader's statement parts, in task order.
struct ReaderText
{
    TransReader reader;
    const char* name;
    const char* base;
    const char* anyText;
    const char* joinWord;
    const char* joinCondition;
    const char* ordering;
};

constexpr ReaderText kReaders[] = {
    {TransReader::Trans, "GetTrans",
     " SELECT T.TRANS_ID                , T.USER_ID                                 , T.TRANS_TYPE              "
     "                , T.SESSION_ID                              , SES.TradeDate                             , "
     "T.TRANS_STATUS                            , T.SERVER_TIME                             , T.REPLY_TIME       "
     "                       , T.TS_NUMBER                               , T.EXCHANGE_NUMBER                    "
     "     , T.CLIENT_CODE                             , T.TRANS_DATA                              , "
     "T.PURE_TRANS_DATA                         , T.PURE_TRANS_DATA1                        , T.TRANS_REPLY_DATA "
     "                       , T.SCALE                                   , T.CO_SCALE                           "
     "     , T.QTY_SCALE                               , T.ONBEHALF_UID                            , TD.FIELDS_NUM  "
     "                           , TD.FLAGS                                  , TD.CLASS_ID                       "
     "        , TD.TRANS_DESCRIPTION                      , TD.TRANS_DESCRIPTION_ENG                  , "
     "TD.TRANS_INFO                             , TD.TRANS_INFO_EX                          , "
     "SC.SECURITY_CLASS_CODE                    , SC.FLAGS                                  , SC.TYPE          "
     "                         , SC.SPECIAL_BEHAVIOR                       , COALESCE(USPR.MODE, USPN.MODE)     "
     "       , SC.INFO                                   , SC.INFO_ENG                               FROM dbo.TRANS "
     "AS T WITH(NOLOCK)            JOIN dbo.Sessions SES WITH(NOLOCK)          ON T.SESSION_ID = SES.SessionId   "
     "          JOIN dbo.USERS U WITH(NOLOCK)               ON T.USER_ID = U.USER_ID                    JOIN "
     "dbo.TRANS_DESC TD WITH(NOLOCK)         ON T.TRANS_TYPE = TD.TRANS_ID               AND T.SESSION_ID = "
     "TD.sessionid             JOIN dbo.SECURITY_CLASS SC WITH(NOLOCK)         ON SC.SECURITY_CLASS_ID = "
     "TD.CLASS_ID         LEFT JOIN dbo.USER_TRADEROLEGROUPS UTR with(NOLOCK)         ON UTR.GROUP_ID = "
     "u.GROUP_ID                LEFT JOIN dbo.USER_SECC_PERM USPN WITH(NOLOCK)         ON SC.SECURITY_CLASS_ID = "
     "USPN.SECURITY_CLASS_ID         AND USPN.USER_ID = T.USER_ID         LEFT JOIN dbo.USER_SECC_PERM USPR "
     "WITH(NOLOCK)         ON SC.SECURITY_CLASS_ID = USPR.SECURITY_CLASS_ID         AND USPR.USER_ID = "
     "utr.ROLE_ID ",
     " where T.TRANS_ID = any( ", " INNER JOIN ", "     ON T.TRANS_ID = TF.TRANS_ID", " ORDER BY T.TRANS_ID "},
    {TransReader::FieldDesc, "GetTransFieldDesc",
     "SELECT distinct TFD.FIELD_NO            , TFD.FIELD_NAME               , TFD.FIELD_DESC               , "
     "TFD.FIELD_SIZE               , TFD.FIELD_TYPE               , TFD.FLAGS                    , "
     "TFD.DEFAULT_VALUE            , TFD.ENUM_COUNT               , TFD.ENUM_VALUES              , "
     "TFD.FIELD_DESC_ENG           , TFD.ENUM_VALUES_ENG          , T.TRANS_TYPE,T.SESSION_ID, TD.CLASS_ID       "
     "  FROM dbo.TRANS_FIELD_DESC TFD WITH(NOLOCK)         JOIN TRANS T WITH(NOLOCK)         ON TFD.TRANS_ID = "
     "T.TRANS_TYPE          AND TFD.sessionid = T.SESSION_ID         JOIN dbo.TRANS_DESC AS TD WITH(NOLOCK)      "
     "   ON T.TRANS_TYPE = TD.TRANS_ID           AND T.SESSION_ID = TD.sessionid         AND TD.CLASS_ID = "
     "TFD.CLASS_ID ",
     " where T.TRANS_ID = any( ", " INNER JOIN ", "         ON T.TRANS_ID = TF.TRANS_ID ",
     " ORDER BY T.TRANS_TYPE,T.SESSION_ID, TD.CLASS_ID, TFD.FIELD_NO"},
    {TransReader::Data, "GetTransData",
     " SELECT TD.TRANS_ID                 , TD.TRANS_DATA1                        , TD.TRANS_DATA2              "
     "          , TD.TRANS_DATA3                        , TD.TRANS_DATA4                        , "
     "TD.PURE_TRANS_DATA1                   , TD.PURE_TRANS_DATA2                   , TD.PURE_TRANS_DATA3       "
     "            , TD.PURE_TRANS_DATA4                     FROM dbo.TRANS_DATA as TD WITH(NOLOCK) ",
     " where TD.TRANS_ID = any( ", " INNER JOIN ", "                   ON TD.TRANS_ID = TF.TRANS_ID ",
     " ORDER BY TD.TRANS_ID, PART"},
    {TransReader::RespondIds, "GetRespondTransIDs",
     "SELECT T.PARENT_TRANS_ID,                         T.TRANS_ID                         FROM TRANS T "
     "WITH(NOLOCK) ",
     " where T.PARENT_TRANS_ID = any( ", " INNER JOIN ", "                       ON TF.TRANS_ID = T.PARENT_TRANS_ID ",
     " ORDER BY T.PARENT_TRANS_ID"},
    {TransReader::Respond, "GetRespondTrans",
     " SELECT T.TRANS_ID                , T.TRANS_STATUS                            , T.SERVER_TIME             "
     "                , T.REPLY_TIME                              , T.TS_NUMBER                               , "
     "T.EXCHANGE_NUMBER                         , T.TRANS_DATA                              , T.PURE_TRANS_DATA  "
     "                       , T.PURE_TRANS_DATA1                        , T.TRANS_REPLY_DATA                   "
     "     , T.TRANS_TYPE                              , T.SESSION_ID                              , TD.CLASS_ID    "
     "                           , TD.FLAGS                                  , TD.TRANS_INFO                     "
     "        FROM dbo.TRANS AS T WITH(NOLOCK)            JOIN dbo.TRANS_DESC TD WITH(NOLOCK)         ON "
     "T.TRANS_TYPE = TD.TRANS_ID               AND T.SESSION_ID = TD.sessionid ",
     " where T.PARENT_TRANS_ID = any( ", " JOIN ", " ON T.PARENT_TRANS_ID = TF.TRANS_ID ", " ORDER BY T.TRANS_ID "},
    {TransReader::OnBehalfNames, "GetOnBehalfNames",
     "SELECT T.ONBEHALF_UID         , P.PERSON_FIRST_NAME                   , P.PERSON_MIDDLE_NAME              "
     "    , P.PERSON_LAST_NAME                    FROM dbo.PERSON AS P WITH(NOLOCK)         INNER JOIN dbo.USERS "
     "AS U WITH(NOLOCK)         ON P.PERSON_ID = U.PERSON_ID            INNER JOIN TRANS T                      ON "
     "U.USER_ID = T.ONBEHALF_UID ",
     " where T.TRANS_ID = any( ", " INNER JOIN ", "         ON T.TRANS_ID = TF.TRANS_ID ", " ORDER BY T.ONBEHALF_UID"},
};

const ReaderText& TextOf(TransReader reader)
{
    return kReaders[static_cast<int>(reader)];
}

// The columns of the current row, read one after the other; a NULL column
// leaves the given default, so no value of an earlier row shows.
class RowReader
{
public:
    explicit RowReader(CCommandDynamic& command) : m_command(command) {}

    int Int(int fallback = 0)
    {
        int value = fallback;
        return m_command.GetValue(value, ++m_column) ? value : fallback;
    }
    long long Int64()
    {
        bool isNull = false;
        const std::string text = m_command.GetString(++m_column, &isNull);
        return isNull ? 0 : std::strtoll(text.c_str(), nullptr, 10);
    }
    std::string Text() { return m_command.GetString(++m_column); }
    // Layout 2 or 5 of DBTimeStampToStr; NULL as the empty stamp.
    std::string Stamp(unsigned layout)
    {
        TIMESTAMP_STRUCT value = {};
        if (!m_command.GetValue(value, ++m_column))
            value = {};
        return DBTimeStampToStr(value, layout);
    }
    void Skip() { ++m_column; }

private:
    CCommandDynamic& m_command;
    int m_column = 0;
};

// Language rule: the user's language's column when not empty, else the
// other one.
std::string ByLanguage(bool russian, const std::string& russianText, const std::string& englishText)
{
    if (russian)
        return !russianText.empty() ? russianText : englishText;
    return !englishText.empty() ? englishText : russianText;
}

// Runs one reader's statement on its session and hands every row to read;
// the statement is registered under the reader's name while it runs, so
// that the user's disconnection cancels it.
template <class Read>
void RunReader(const TransReadContext& context, TransReader reader, const std::string& idSource,
               IConnector::Session& session, Read&& read)
{
    CCommandDynamic command(context.connector);
    const std::string sql = TransReaderStatement(reader, idSource, context.postgres);
    ReportStatementWrapper registration(context.userId, context.port, TextOf(reader).name, command);
    const SQLRETURN rc = ExecuteReportQuery(session.GetConnection(), command, sql, {}, context.postgres);
    if (command.QueryFailed(static_cast<short>(rc), kReportSource, __LINE__))
        return;
    while (command.MoveNext())
    {
        TMIVODB::CheckUserDisconnect(context.cancelFlag);
        RowReader row(command);
        read(row);
    }
}

// A hexadecimal text of a signature part; its "#" marks are no digits.
std::string SignatureText(std::string hex)
{
    hex.erase(std::remove(hex.begin(), hex.end(), '#'), hex.end());
    return TMIVODB::hexToBin(hex);
}

template <class T>
void Release(std::deque<T>& list)
{
    list.shrink_to_fit();
}

std::string Decimal(int value)
{
    return std::to_string(value);
}

// "'<YYYY-MM-DD>T00:00:00'" of a packed date.
std::string MidnightLiteral(int date)
{
    return "'" + MivoDateToSQL(date) + "T" + MivoTimeToSQL(0) + "'";
}
} // namespace

TransSelection BuildTransSelection(const TransParams& params, bool withServerTime, const std::set<int>* visible,
                                   bool postgres)
{
    TransSelection s;
    std::string& sql = s.selection;
    sql = " SELECT T.TRANS_ID , T.USER_ID";
    if (withServerTime)
        sql += " , T.SERVER_TIME ";
    sql += " FROM dbo.TRANS T WITH(NOLOCK)       JOIN dbo.TRANS_DESC TD WITH(NOLOCK)          ON T.TRANS_TYPE = "
           "TD.TRANS_ID                AND T.SESSION_ID = TD.sessionid              JOIN dbo.SECURITY_CLASS AS SC "
           "WITH(NOLOCK)       ON SC.SECURITY_CLASS_ID = TD.CLASS_ID ";
    sql += " WHERE 1=1 ";
    if (params.user >= 0)
        sql += " AND T.USER_ID = " + Decimal(params.user);
    if (params.dayFrom != 0 && params.dayTo != 0)
    {
        sql += " AND T.SERVER_TIME >= " + MidnightLiteral(params.dayFrom);
        sql += " AND T.SERVER_TIME < " + MidnightLiteral(GetNextDate(static_cast<unsigned>(params.dayTo), 1));
        // Without a time of day the days count whole.
        if (params.timeFrom != 0 || params.timeTo != 0)
        {
            sql += " AND CAST(T.SERVER_TIME as time) >= '" + MivoTimeToSQL(params.timeFrom) + "'";
            // PostgreSQL keeps six decimals of a time and would round seven
            // nines up to the next second.
            sql += " AND cast(T.SERVER_TIME as time) <= '" + MivoTimeToSQL(params.timeTo) +
                   (postgres ? ".999999'" : ".9999999'");
        }
    }
    if (!params.classCodes.empty())
    {
        // An empty code names no class: a list of only those matches
        // nothing.
        std::vector<std::string> codes = QuotedCodes(params.classCodes);
        std::erase(codes, std::string());
        if (codes.empty())
            sql += " AND 1 = 0 ";
        else
        {
            sql += " AND SC.SECURITY_CLASS_CODE IN (";
            for (std::size_t i = 0; i < codes.size(); ++i)
            {
                sql += i == 0 ? "?" : ", ?";
                s.values.push_back(ReportValue::Text(codes[i]));
            }
            sql += ") ";
        }
    }
    if (!params.clientCode.empty())
    {
        // Compared as a value: "%" and "_" are plain characters.
        constexpr std::size_t kCodeLength = 12;
        if (params.clientCode.back() == '*')
        {
            const std::string prefix = params.clientCode.substr(0, params.clientCode.size() - 1);
            if (prefix.size() > kCodeLength)
                sql += " AND 1 = 0 ";
            else
            {
                sql += " AND LEFT(T.CLIENT_CODE, " + std::to_string(prefix.size()) + ") = ? ";
                s.values.push_back(ReportValue::Text(prefix));
            }
        }
        else
        {
            sql += " AND T.CLIENT_CODE = ? ";
            s.values.push_back(ReportValue::Text(params.clientCode));
        }
    }
    if (params.orders != 0 && params.success != 0)
        sql += " AND T.TRANS_STATUS = 'o'";
    if (params.transId != 0)
        sql += " AND T.TRANS_ID = " + Decimal(params.transId);
    if (params.orderNumber != 0)
    {
        const std::string number = std::to_string(params.orderNumber);
        sql += " AND (T.TS_NUMBER = " + number + " OR T.TRANS_DATA LIKE '%" + number + "%') ";
    }
    if (visible != nullptr)
        sql += UsersCondition("T.USER_ID", *visible, s.values) + " ";
    return s;
}

namespace TransIdTable
{
std::string Name(int userId, int port)
{
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device device;
    std::string random;
    for (int i = 0; i < 16; ++i)
        random += kDigits[device() % 36];
    return "##ReportTransCurrentIDs_" + std::to_string(userId) + "_" + std::to_string(port) + "_" + random;
}

std::string Create(const std::string& table)
{
    return " CREATE TABLE " + table + " (TRANS_ID integer primary key); ";
}

std::string Fill(const std::string& table, const std::deque<int>& ids)
{
    std::string sql = " insert into " + table + " exec('select ";
    bool first = true;
    for (int id : ids)
    {
        if (!first)
            sql += " select ";
        sql += std::to_string(id);
        first = false;
    }
    return sql + "')";
}

std::string Empty(const std::string& table)
{
    return " TRUNCATE TABLE " + table + ";";
}

std::string Drop(const std::string& table)
{
    return " DROP TABLE " + table;
}

std::string Source(const std::string& table)
{
    return " (select TRANS_ID from " + table + " with(NOLOCK)) as TF(TRANS_ID) ";
}
} // namespace TransIdTable

const char* TransReaderName(TransReader reader)
{
    return TextOf(reader).name;
}

std::string TransReaderStatement(TransReader reader, const std::string& idSource, bool postgres)
{
    const ReaderText& text = TextOf(reader);
    std::string sql = text.base;
    if (postgres)
        sql += std::string(text.anyText) + CreateTempTablePG(idSource) + " ) ";
    else
        sql += std::string(text.joinWord) + idSource + text.joinCondition;
    return sql + text.ordering;
}

std::string TransUserInfoStatement(const std::string& commonTable)
{
    return commonTable + "SELECT DISTINCT            TF.USER_ID                            , P.PERSON_FIRST_NAME     "
                         "              , P.PERSON_MIDDLE_NAME                  , P.PERSON_LAST_NAME              "
                         "      , O.ORG_ID                              , O.ORG_NAME                            "
                         "FROM dbo.USERS U WITH(NOLOCK)           JOIN TF                                 ON "
                         "TF.USER_ID = U.USER_ID               JOIN dbo.PERSON P WITH(NOLOCK)          ON "
                         "U.PERSON_ID = P.PERSON_ID            JOIN dbo.ORGANIZATION O WITH(NOLOCK)         ON "
                         "P.ORG_ID = O.ORG_ID                  ORDER BY TF.USER_ID";
}

std::string TransKeysStatement(const std::string& commonTable, bool atTransactionTime)
{
    std::string sql = commonTable + " SELECT DISTINCT             TF.USER_ID                  , RK.RSA_KEY_ID     "
                                    "        FROM dbo.RSA_KEY RK WITH(NOLOCK)             JOIN dbo.USERS U "
                                    "WITH(NOLOCK)             ON U.PERSON_ID = RK.PERSON_ID             JOIN TF     "
                                    "                ON TF.USER_ID = U.USER_ID";
    if (atTransactionTime)
        sql += " AND ((ASSIGN_DATE IS NULL) OR ((ASSIGN_DATE IS NOT NULL) AND (ASSIGN_DATE < TF.SERVER_TIME))) "
               " AND (NOT ((REVOKE_DATE IS NULL) AND (KEY_DISABLED='y'))) "
               " AND (NOT ((REVOKE_DATE IS NOT NULL) AND (REVOKE_DATE < TF.SERVER_TIME) AND (KEY_DISABLED='y'))) "
               " ORDER BY TF.USER_ID ";
    return sql;
}

std::string TransPinsStatement(const std::string& commonTable, int dayFrom, int dayTo)
{
    return commonTable +
           " SELECT                   TF.USER_ID             , M2UCH.userpassword       FROM "
           "dbo.MIVO_2AUTH_USERS_CFG_HISTORY M2UCH WITH(NOLOCK)       JOIN TF                    ON M2UCH.UID = "
           "TF.USER_ID       WHERE CONFIRMED=2 " +
           " AND M2UCH.actiontime >= " + MidnightLiteral(GetNextDate(static_cast<unsigned>(dayFrom), -7)) +
           " AND M2UCH.actiontime <= " + MidnightLiteral(GetNextDate(static_cast<unsigned>(dayTo), 1)) +
           " AND M2UCH.actiontime <= TF.SERVER_TIME " + " ORDER BY TF.USER_ID, M2UCH.actiontime DESC ";
}

std::deque<TransRecords::Trans> ReadTrans(const TransReadContext& context, const std::string& idSource,
                                          IConnector::Session& session, bool russian)
{
    std::deque<TransRecords::Trans> list;
    RunReader(context, TransReader::Trans, idSource, session,
              [&](RowReader& row)
              {
                  TransRecords::Trans t;
                  t.transId = row.Int();
                  t.userId = row.Int();
                  t.transType = row.Int();
                  t.sessionId = row.Int();
                  t.tradeDate = row.Stamp(2);
                  t.status = row.Text();
                  t.serverTime = row.Stamp(5);
                  t.replyTime = row.Stamp(5);
                  t.orderNumber = row.Int64();
                  t.exchangeNumber = row.Text();
                  t.clientCode = row.Text();
                  t.textData = row.Text();
                  t.textDataRaw = t.textData;
                  t.pureData = row.Text();
                  t.pureData += row.Text();
                  t.replyData = row.Text();
                  t.priceScale = row.Int();
                  t.coScale = row.Int();
                  t.quantityScale = row.Int();
                  t.onBehalfUid = row.Int();
                  t.fieldsNum = row.Int();
                  t.descFlags = row.Int();
                  t.classId = row.Int();
                  const std::string description = row.Text();
                  const std::string descriptionEnglish = row.Text();
                  t.description = ByLanguage(russian, description, descriptionEnglish);
                  t.infoType = row.Int();
                  t.infoExType = row.Int();
                  t.classCode = row.Text();
                  t.classFlags = row.Int();
                  t.classType = row.Int();
                  t.specialBehavior = static_cast<int>(row.Int64() & 0xFFFFFFFFLL);
                  t.classMode = row.Text();
                  const std::string info = row.Text();
                  const std::string infoEnglish = row.Text();
                  t.className = ByLanguage(russian, info, infoEnglish);
                  // A user in several role groups doubles his rows: the first row of
                  // a transaction stays, a later one only lends its mode.
                  if (!list.empty() && list.back().transId == t.transId)
                  {
                      if (list.back().classMode.empty())
                          list.back().classMode = t.classMode;
                      return;
                  }
                  list.push_back(std::move(t));
              });
    return list;
}

std::deque<TransRecords::Fields> ReadTransFieldDesc(const TransReadContext& context, const std::string& idSource,
                                                    IConnector::Session& session, bool russian)
{
    std::deque<TransRecords::Fields> list;
    RunReader(context, TransReader::FieldDesc, idSource, session,
              [&](RowReader& row)
              {
                  TransRecords::Field f;
                  f.number = row.Int();
                  f.name = row.Text();
                  const std::string description = row.Text();
                  f.size = row.Int(-1);
                  f.type = row.Int(-1);
                  f.flags = row.Int(-1);
                  f.defaultValue = row.Text();
                  f.enumCount = row.Int(-1);
                  const std::string enumValues = row.Text();
                  const std::string descriptionEnglish = row.Text();
                  const std::string enumValuesEnglish = row.Text();
                  const int transType = row.Int();
                  const int sessionId = row.Int();
                  const int classId = row.Int();
                  f.description = ByLanguage(russian, description, descriptionEnglish);
                  f.enumValues = ByLanguage(russian, enumValues, enumValuesEnglish);
                  if (list.empty() || list.back().transType != transType || list.back().sessionId != sessionId ||
                      list.back().classId != classId)
                  {
                      TransRecords::Fields group;
                      group.transType = transType;
                      group.sessionId = sessionId;
                      group.classId = classId;
                      list.push_back(std::move(group));
                  }
                  std::vector<TransRecords::Field>& fields = list.back().fields;
                  // The first row of each field number wins.
                  if (!fields.empty() && f.number <= fields.back().number)
                      return;
                  fields.push_back(std::move(f));
              });
    Release(list);
    return list;
}

std::deque<TransRecords::TransData> ReadTransData(const TransReadContext& context, const std::string& idSource,
                                                  IConnector::Session& session)
{
    std::deque<TransRecords::TransData> list;
    RunReader(context, TransReader::Data, idSource, session,
              [&](RowReader& row)
              {
                  const int transId = row.Int();
                  std::string texts[4];
                  std::string pure[4];
                  for (std::string& text : texts)
                      text = row.Text();
                  for (std::string& text : pure)
                      text = row.Text();
                  if (list.empty() || list.back().transId != transId)
                  {
                      TransRecords::TransData data;
                      data.transId = transId;
                      list.push_back(std::move(data));
                  }
                  TransRecords::TransData& data = list.back();
                  if (texts[0].find("##") != std::string::npos)
                  {
                      data.signatorySubject = SubstringName(SignatureText(texts[0]));
                      data.signatoryIssuer = SubstringName(SignatureText(texts[1]));
                      const std::string serial = SignatureText(texts[2]);
                      data.signatorySerial = serial.substr(0, serial.find('\0'));
                      return;
                  }
                  for (const std::string& text : texts)
                      data.textData += text;
                  for (const std::string& text : pure)
                      data.pureData += text;
              });
    Release(list);
    return list;
}

std::deque<TransRecords::RespondTransIDs> ReadRespondTransIDs(const TransReadContext& context,
                                                              const std::string& idSource, IConnector::Session& session)
{
    std::deque<TransRecords::RespondTransIDs> list;
    RunReader(context, TransReader::RespondIds, idSource, session,
              [&](RowReader& row)
              {
                  const int parent = row.Int();
                  const int id = row.Int();
                  if (list.empty() || list.back().parentTransId != parent)
                  {
                      TransRecords::RespondTransIDs ids;
                      ids.parentTransId = parent;
                      list.push_back(std::move(ids));
                  }
                  list.back().respondIds.push_back(id);
              });
    Release(list);
    return list;
}

std::deque<TransRecords::RespondTrans> ReadRespondTrans(const TransReadContext& context, const std::string& idSource,
                                                        IConnector::Session& session)
{
    std::deque<TransRecords::RespondTrans> list;
    RunReader(context, TransReader::Respond, idSource, session,
              [&](RowReader& row)
              {
                  TransRecords::RespondTrans r;
                  r.transId = row.Int();
                  r.status = row.Text();
                  r.serverTime = row.Stamp(5);
                  r.replyTime = row.Stamp(5);
                  r.orderNumber = row.Int64();
                  r.exchangeNumber = row.Text();
                  r.textData = row.Text();
                  r.textDataRaw = r.textData;
                  r.pureData = row.Text();
                  r.pureData += row.Text();
                  r.replyData = row.Text();
                  r.transType = row.Int();
                  r.sessionId = row.Int();
                  r.classId = row.Int();
                  r.descFlags = row.Int();
                  r.infoType = row.Int();
                  list.push_back(std::move(r));
              });
    return list;
}

std::deque<TransRecords::PersonName> ReadOnBehalfNames(const TransReadContext& context, const std::string& idSource,
                                                       IConnector::Session& session)
{
    std::deque<TransRecords::PersonName> list;
    RunReader(context, TransReader::OnBehalfNames, idSource, session,
              [&](RowReader& row)
              {
                  const int userId = row.Int();
                  if (!list.empty() && list.back().userId == userId)
                      return;
                  TransRecords::PersonName name;
                  name.userId = userId;
                  name.firstName = row.Text();
                  name.middleName = row.Text();
                  name.lastName = row.Text();
                  list.push_back(std::move(name));
              });
    Release(list);
    return list;
}

std::deque<TransRecords::UserInfo> ReadTransUserInfo(const TransReadContext& context, const std::string& connectionName,
                                                     const TransSelection& selection)
{
    std::deque<TransRecords::UserInfo> list;
    const std::shared_ptr<IConnector::Connection> session = context.connector->OpenSession(connectionName);
    static IConnector::Connection none;
    CCommandDynamic command(context.connector);
    SQLRETURN rc = SQL_SUCCESS;
    {
        ReportStatementWrapper registration(context.userId, context.port, "GetTransUserInfo", command);
        rc = ExecuteReportQuery(session ? *session : none, command, TransUserInfoStatement(selection.CommonTable()),
                                selection.values, context.postgres);
    }
    if (command.QueryFailed(static_cast<short>(rc), kReportSource, __LINE__))
        return list;
    while (command.MoveNext())
    {
        TMIVODB::CheckUserDisconnect(context.cancelFlag);
        RowReader row(command);
        const int userId = row.Int();
        if (!list.empty() && list.back().userId == userId)
            continue;
        TransRecords::UserInfo user;
        user.userId = userId;
        user.firstName = row.Text();
        user.middleName = row.Text();
        user.lastName = row.Text();
        user.orgCode = row.Int();
        user.orgName = row.Text();
        list.push_back(std::move(user));
    }
    list.shrink_to_fit();
    return list;
}

namespace
{
// Runs a lookup on the user's connection; read gets each row.
template <class Read>
void RunLookup(const TransReadContext& context, const std::string& connectionName, const std::string& sql,
               const std::vector<ReportValue>& values, Read&& read)
{
    CCommandDynamic command(context.connector);
    const SQLRETURN rc =
        ExecuteReportQuery(context.connector->GetConnection(connectionName), command, sql, values, context.postgres);
    if (command.QueryFailed(static_cast<short>(rc), kReportSource, __LINE__))
        return;
    while (command.MoveNext())
    {
        TMIVODB::CheckUserDisconnect(context.cancelFlag);
        RowReader row(command);
        read(row);
    }
}
} // namespace

std::map<int, std::string> ReadTransKeys(const TransReadContext& context, const std::string& connectionName,
                                         const TransSelection& selection, bool atTransactionTime)
{
    std::map<int, std::string> keys;
    RunLookup(context, connectionName, TransKeysStatement(selection.CommonTable(), atTransactionTime), selection.values,
              [&](RowReader& row)
              {
                  const int userId = row.Int();
                  std::string& entry = keys[userId];
                  if (!entry.empty())
                      entry += ", ";
                  entry += row.Text();
              });
    return keys;
}

std::map<int, std::string> ReadTransPins(const TransReadContext& context, const std::string& connectionName,
                                         const TransSelection& selection, int dayFrom, int dayTo)
{
    std::map<int, std::string> pins;
    // Without a period the window means nothing: no PIN codes.
    if (dayFrom == 0 || dayTo == 0)
        return pins;
    RunLookup(context, connectionName, TransPinsStatement(selection.CommonTable(), dayFrom, dayTo), selection.values,
              [&](RowReader& row)
              {
                  const int userId = row.Int();
                  std::string pin = row.Text();
                  // Newest first: the first row of a user is his latest.
                  pins.emplace(userId, std::move(pin));
              });
    return pins;
}

std::string SubstringName(const std::string& distinguishedName)
{
    const std::string text = distinguishedName.substr(0, distinguishedName.find('\0'));
    const std::size_t at = text.find("/CN=");
    if (at == std::string::npos)
        return text;
    const std::size_t start = at + 4;
    const std::size_t end = text.find('/', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
