// Writers of security classes (with their market and calendar links), of
// the calendar links of one class, and of class groups (with their members
// and calendar links).
#include "CommandOnTable.h"
#include "MHDX.h"
#include "NullableId.h"
#include "ReaderRows.h"
#include "RowFields.h"
#include "TMIVODB.h"
#include "TextResources.h"
#include "WriterFrame.h"

#include "Command.h"
#include "Domain/FixedText.h"
#include "Utils/StringUtils.h"

#include <ravek/events.h>

#include <string>
#include <vector>

namespace
{
// The fields of a security class in a request's new row.
struct SecurityClass
{
    int SECURITY_CLASS_ID = 0;
    std::string SECURITY_CLASS_CODE;
    int MARKET_ID = -1;
    std::string INFO;
    std::string CURTAG;
    int FLAGS = 0;
    std::string DISABLED = "n";
    std::string INFO_ENG;
    int TYPE = 0;
    int SUBTYPE = 0;
    long long BEHAVIOR = 0;
    long long SPECIAL_BEHAVIOR = 0;
    Mivo::Links CLASS_LINKS;
    // From the data alert: copy the users' permissions of class SOURCE_ID.
    int NEED_COPY = 0;
    int SOURCE_ID = 0;

    // The new row, then the copy request of the data alert, logged. An
    // update keeps the class id it took from its key row.
    void Read(MHDX& request)
    {
        const int key = SECURITY_CLASS_ID;
        Read(request.newRow);
        if (request.operation != Operation::InsertIntoTable)
            SECURITY_CLASS_ID = key;
        RowFields().Int("NEED_COPY", NEED_COPY).Int("SOURCE_ID", SOURCE_ID).Read(request.data);
        // The update's line has always had a blank after the colon.
        devent(50,
               "Parameters:%sSECURITY_CLASS_ID[%d], SECURITY_CLASS_CODE[%s], MARKET_ID[%d], INFO[%s], CURTAG[%s], "
               "FLAGS[%d], DISABLED[%s], INFO_ENG[%s], TYPE[%d], SUBTYPE[%d], BEHAVIOR[%lld], "
               "SPECIAL_BEHAVIOR[%lld], NEED_COPY[%d], SOURCE_ID[%d]",
               request.operation == Operation::InsertIntoTable ? "" : " ", SECURITY_CLASS_ID,
               SECURITY_CLASS_CODE.c_str(), MARKET_ID, INFO.c_str(), CURTAG.c_str(), FLAGS, DISABLED.c_str(),
               INFO_ENG.c_str(), TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR, NEED_COPY, SOURCE_ID);
    }

    // Visits every field of the row like RowFields; "CLASS_LINKS" carries
    // the four link lists after its name instead of one value.
    void Read(CAlert& row)
    {
        const struct
        {
            const char* name;
            int* target;
        } ints[] = {{"SECURITY_CLASS_ID", &SECURITY_CLASS_ID},
                    {"MARKET_ID", &MARKET_ID},
                    {"FLAGS", &FLAGS},
                    {"TYPE", &TYPE},
                    {"SUBTYPE", &SUBTYPE}};
        const struct
        {
            const char* name;
            std::string* target;
        } texts[] = {{"SECURITY_CLASS_CODE", &SECURITY_CLASS_CODE},
                     {"INFO", &INFO},
                     {"CURTAG", &CURTAG},
                     {"DISABLED", &DISABLED},
                     {"INFO_ENG", &INFO_ENG}};
        while (row.get_fields_count() > 0)
        {
            CAlert field;
            row >> field;
            if (field.get_fields_count() == 0)
                continue;
            std::string name;
            field >> name;
            for (const auto& known : ints)
                if (name == known.name)
                    field >> *known.target;
            for (const auto& known : texts)
                if (name == known.name)
                    field >> *known.target;
            if (name == "BEHAVIOR")
                field >> BEHAVIOR;
            else if (name == "SPECIAL_BEHAVIOR")
                field >> SPECIAL_BEHAVIOR;
            else if (name == "CLASS_LINKS")
                CLASS_LINKS.FromAlert(field);
        }
        SECURITY_CLASS_CODE = Library::Utils::TrimWhitespace(SECURITY_CLASS_CODE, Library::Utils::TRIM_BOTH);
    }
};

// The class insert: ten values and the new id (in and out).
#define SECURITY_CLASS_INS_PARAMS(P)                                                                                   \
    P(CODBC::Text<13>, SECURITY_CLASS_CODE, {})                                                                        \
    P(int, FLAGS, 0)                                                                                                   \
    P(CODBC::Text<129>, INFO, {})                                                                                      \
    P(CODBC::Text<2049>, CURTAG, {})                                                                                   \
    P(CODBC::Text<129>, INFO_ENG, {})                                                                                  \
    P(CODBC::Text<2>, DISABLED, {})                                                                                    \
    P(int, TYPE, 0)                                                                                                    \
    P(int, SUBTYPE, 0)                                                                                                 \
    P(long long, BEHAVIOR, 0)                                                                                          \
    P(long long, SPECIAL_BEHAVIOR, 0)                                                                                  \
    P(int, SECURITY_CLASS_ID, 0, CODBC::InOut)
struct CSECURITY_CLASS_INSAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.SECURITY_CLASS_INS(?,?,?,?,?,?,?,?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(SECURITY_CLASS_INS_PARAMS)

    void Set(const SecurityClass& sc)
    {
        Mivo::SetFixedText(SECURITY_CLASS_CODE, sc.SECURITY_CLASS_CODE);
        FLAGS = sc.FLAGS;
        Mivo::SetFixedText(INFO, sc.INFO);
        Mivo::SetFixedText(CURTAG, sc.CURTAG);
        Mivo::SetFixedText(INFO_ENG, sc.INFO_ENG);
        Mivo::SetFixedText(DISABLED, sc.DISABLED);
        TYPE = sc.TYPE;
        SUBTYPE = sc.SUBTYPE;
        BEHAVIOR = sc.BEHAVIOR;
        SPECIAL_BEHAVIOR = sc.SPECIAL_BEHAVIOR;
    }
};

// A group: created (null id) or renamed; the new id comes back. An empty
// name travels as null.
#define IU_GROUP_CLASSES_PARAMS(P)                                                                                     \
    P(NullableId, GroupClassesId, {}, CODBC::InOut)                                                                    \
    P(CODBC::Text<65>, GroupClassesName, {}, CODBC::NullWhen{nameNull})
struct IU_GroupClassesAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.GMA_NewGroupClasses(?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(IU_GROUP_CLASSES_PARAMS)
    bool nameNull = true;
};

constexpr char kDeleteGroupClasses[] = "{ CALL dbo.GMA_DelGroupClasses(?) }";
using Delete_GroupClassesAccessor = IdProcedureAccessor<kDeleteGroupClasses>;

#define INSERT_GROUP_CLASSES_MEMBERS_PARAMS(P)                                                                         \
    P(int, GroupClassesId, 0)                                                                                          \
    P(int, ClassId, 0)
struct Insert_GroupClassesMembersAccessor
{
    static constexpr const char* SqlServerCommand =
        "INSERT INTO dbo.CALENDAR_GROUP_CLASSES_MEMBERS (GroupClassesId, ClassId) VALUES (?, ?)";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(INSERT_GROUP_CLASSES_MEMBERS_PARAMS)
};

#define DELETE_GROUP_CLASSES_MEMBERS_PARAMS(P) P(int, GroupClassesId, 0)
struct Delete_GroupClassesMembersAccessor
{
    static constexpr const char* SqlServerCommand =
        "DELETE FROM dbo.CALENDAR_GROUP_CLASSES_MEMBERS WHERE GroupClassesId = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(DELETE_GROUP_CLASSES_MEMBERS_PARAMS)
};

constexpr char kCopyRefused[] = "Insufficient privileges to copy class";

bool LinkToMarket(MHDX& request, int market, int classId)
{
    if (market == -1)
        return true;
    CCommandDynamic command(request.GetMIVODBObject()->GetConnector());
    return WriterSource::Run(
        request, command,
        "INSERT INTO dbo.MARKET_SECURITY_CLASS VALUES(" + std::to_string(market) + "," + std::to_string(classId) + ")",
        request.operation == Operation::InsertIntoTable ? WriterSource::InsertData : WriterSource::UpdateData,
        __LINE__);
}
} // namespace

// The class-permission copy of the class writers. A refused copy (another
// copy running, or no privileges) stores nothing: the request's whole work
// is rolled back and answered with the refusal. One copy runs at a time in
// the whole process, under the same flag as the rights copy command.
bool TMIVODB::CopyClassPermissions(MHDX& request, int source, int target, int checkedTarget)
{
    if (!PermCopyLock::TryAcquire())
    {
        request.errorText = LoadResourseString(114, static_cast<unsigned>(UserLocale(request.userId)), false);
        devent(10, "Request %s from user[%d]. Database is busy. Please try later", request.GetFunction().c_str(),
               request.userId);
        request.sqlResult = static_cast<short>(SQL_ERROR);
        return false;
    }
    struct Release
    {
        ~Release() { PermCopyLock::Release(); }
    } release;
    if (!CheckUserPermForClassCopy(request.userId, *request.session, source, checkedTarget))
    {
        request.errorText = kCopyRefused;
        devent(10, "Request %s from user[%d]. %s[%d][%d]", request.GetFunction().c_str(), request.userId, kCopyRefused,
               source, checkedTarget);
        // Anything but success in the request's code rolls its work back.
        request.sqlResult = static_cast<short>(SQL_ERROR);
        return false;
    }
    CCommand<CUSCPERM_COPYAccessor> command(GetConnector());
    command.classFrom = source;
    command.classTo = target;
    request.sqlResult = command.Open(*request.session);
    std::string detail;
    command.QueryFailed(static_cast<short>(request.sqlResult), detail, __FILE__, __LINE__);
    request.errorDetail = detail;
    return request.sqlResult.Succeeded();
}

bool TMIVODB::InsertSECCLASSES(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    SecurityClass sc;
    sc.Read(request);
    request.ErrClear();

    CCommand<CSECURITY_CLASS_INSAccessor> command(GetConnector());
    command.Set(sc);
    if (!WriterSource::Run(request, command, std::string(), WriterSource::InsertData, __LINE__))
    {
        AnswerWriter(request, false);
        return true;
    }
    const int classId = command.SECURITY_CLASS_ID;
    std::vector<int> newLinks;
    if (!InsertCalendarsLinks(request, sc.CLASS_LINKS, newLinks, classId, TNullableValue<int>()))
    {
        request.CreateModifyDataReply(true, 0, -1, -1);
        return true;
    }
    bool ok = LinkToMarket(request, sc.MARKET_ID, classId);
    if (ok && sc.NEED_COPY != 0)
        // A new class lies in no role's scope yet: the administrator's scope
        // is checked for the source alone, and the permissions go onto the
        // class just made.
        ok = CopyClassPermissions(request, sc.SOURCE_ID, classId, 0);
    const std::string refusal = request.errorText;
    request.ErrClear();
    request.errorText = refusal;
    // A request that failed stored nothing: there is no new class to name.
    request.CreateModifyDataReply(true, ok ? 1 : 0, ok ? classId : -1, -1);
    return true;
}

bool TMIVODB::UpdateSECCLASSES(MHDX& request)
{
    if (request.subBrokerRecord != nullptr)
        return RefuseWriter(request);
    int classId = 0;
    RowFields().Int("SECURITY_CLASS_ID", classId).Read(request.keyRow);
    SecurityClass sc;
    sc.SECURITY_CLASS_ID = classId;
    sc.Read(request);
    request.ErrClear();

    const std::string id = std::to_string(classId);
    bool ok = WriterSource::TextsFit(request, {{"SECURITY_CLASS_CODE", sc.SECURITY_CLASS_CODE, 12},
                                               {"INFO", sc.INFO, 128},
                                               {"CURTAG", sc.CURTAG, 2048},
                                               {"DISABLED", sc.DISABLED, 1},
                                               {"INFO_ENG", sc.INFO_ENG, 128}});
    if (ok)
    {
        CCommandDynamic command(GetConnector());
        ok =
            WriterSource::Run(request, command, "DELETE FROM dbo.MARKET_SECURITY_CLASS WHERE SECURITY_CLASS_ID = " + id,
                              WriterSource::UpdateData, __LINE__);
    }
    ok =
        ok &&
        WriterSource::RunBound(
            request,
            "UPDATE dbo.SECURITY_CLASS SET SECURITY_CLASS_CODE = ?, FLAGS = " + std::to_string(sc.FLAGS) +
                ", INFO = ?, CURTAG = ?, DISABLED = ?, INFO_ENG = ?, TYPE = " + std::to_string(sc.TYPE) +
                ", SUBTYPE = " + std::to_string(sc.SUBTYPE) + ", BEHAVIOR = " + std::to_string(sc.BEHAVIOR) +
                ", SPECIAL_BEHAVIOR = " + std::to_string(sc.SPECIAL_BEHAVIOR) + " WHERE SECURITY_CLASS_ID = " + id,
            {sc.SECURITY_CLASS_CODE, sc.INFO, sc.CURTAG, sc.DISABLED, sc.INFO_ENG}, WriterSource::UpdateData, __LINE__);
    ok = ok && LinkToMarket(request, sc.MARKET_ID, classId);
    if (ok && sc.NEED_COPY != 0)
        ok = CopyClassPermissions(request, sc.SOURCE_ID, classId, classId);
    // The detail is that of the request's own failing statement.
    const std::string refusal = request.errorText;
    request.errorText = ok ? std::string() : refusal.empty() ? ModifyFailureText(request) : refusal;
    request.CreateModifyDataReply(true, ok ? 1 : 0, -1, -1);
    return true;
}

bool TMIVODB::UpdateCLASSESLINKS(MHDX& request)
{
    Mivo::Links links;
    links.FromAlert(request.newRow);
    int classId = -1;
    request.newRow >> classId;
    if (classId == -1)
        return false;
    std::vector<int> newLinks;
    if (!DeleteCalendarsLinks(request, links) || !UpdateCalendarsLinks(request, links) ||
        !InsertCalendarsLinks(request, links, newLinks, classId, TNullableValue<int>()))
    {
        request.CreateErrorReply(0);
        return false;
    }
    request.alert.clear();
    ReaderRows::AppendList(request.alert, newLinks.size(), newLinks);
    return true;
}

bool TMIVODB::InsertGroupClasses(MHDX& request)
{
    Mivo::CInfoGroupClasses group;
    group.FromAlert(&request.newRow);
    const bool insert = group.GroupClassesId == -1;
    devent(50, "%sa GroupClasses. Parameters: GroupClassesId[%d], GroupClassesName[%s].",
           insert ? "Insert " : "Update ", group.GroupClassesId, group.GroupClassesName.c_str());
    CCommand<IU_GroupClassesAccessor> command(GetConnector());
    command.GroupClassesId.Set(group.GroupClassesId);
    Mivo::SetFixedText(command.GroupClassesName, group.GroupClassesName);
    command.nameNull = group.GroupClassesName.empty();
    bool ok = WriterSource::Run(request, command, std::string(), WriterSource::InsertData, __LINE__);
    std::vector<int> newLinks;
    if (ok)
    {
        if (insert)
            group.GroupClassesId = command.GroupClassesId.value;
        else
            ok = DeleteGroupClassesMemebers(request, group);
        ok = ok && InsertGroupClassesMembers(request, group);
        if (ok && !insert)
            ok = DeleteCalendarsLinks(request, group.GroupLinks) && UpdateCalendarsLinks(request, group.GroupLinks);
        if (ok)
            ok = InsertCalendarsLinks(request, group.GroupLinks, newLinks, TNullableValue<int>(), group.GroupClassesId);
        if (!ok)
            newLinks.clear();
    }
    request.CreateModifyDataReply(true, ok ? 1 : 0, group.GroupClassesId, -1);
    ReaderRows::AppendList(request.alert, newLinks.size(), newLinks);
    return true;
}

bool TMIVODB::UpdateGroupClasses(MHDX& request)
{
    return InsertGroupClasses(request);
}

bool TMIVODB::DeleteGroupClasses(MHDX& request)
{
    Mivo::CInfoGroupClasses group;
    group.FromAlert(&request.newRow);
    devent(50, "Delete a GroupClasses. Parameters: GroupClassesId[%d], GroupClassesName[%s].", group.GroupClassesId,
           group.GroupClassesName.c_str());
    CCommand<Delete_GroupClassesAccessor> command(GetConnector());
    command.Id.Set(group.GroupClassesId);
    const bool ok = WriterSource::Run(request, command, std::string(), WriterSource::DeleteData, __LINE__);
    request.CreateModifyDataReply(true, ok ? 1 : 0, group.GroupClassesId, -1);
    return true;
}

bool TMIVODB::InsertGroupClassesMembers(MHDX& request, const Mivo::CInfoGroupClasses& group)
{
    for (int member : group.Members)
    {
        CCommand<Insert_GroupClassesMembersAccessor> command(GetConnector());
        command.GroupClassesId = group.GroupClassesId;
        command.ClassId = member;
        if (!WriterSource::Run(request, command, std::string(), WriterSource::InsertData, __LINE__))
            return false;
    }
    return true;
}

bool TMIVODB::DeleteGroupClassesMemebers(MHDX& request, const Mivo::CInfoGroupClasses& group)
{
    CCommand<Delete_GroupClassesMembersAccessor> command(GetConnector());
    command.GroupClassesId = group.GroupClassesId;
    return WriterSource::Run(request, command, std::string(), WriterSource::DeleteData, __LINE__);
}
