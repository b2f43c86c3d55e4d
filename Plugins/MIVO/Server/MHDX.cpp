/*
 * Turns one request alert into named members and later fills that same alert with the reply.
 * Construction does the reading: the operation picks a row of a static table, that row's parser
 * drains the payload, and only then is the user classified and the cancel flag looked up. A table
 * handler works on the members, leaves its rows or error texts in them and calls a reply builder.
 * Function names and letters come from the same static table, so the log lines and replies agree
 * with the parser choice.
 */
#include "MHDX.h"

#include "MivoConstants.h"
#include "TMIVODB.h"

#include <ravek/events.h>

#include <stdexcept>

namespace
{
// The function name of each table operation and how its request is parsed.
struct OperationForm
{
    Operation operation;
    const char* function;
    void (MHDX::*parse)();
    char letter;
};

// Five of the six rows end in the same parser, because the insert, replace, delete and command
// variants just forward to ExtractUpdateDataParam. A new operation needs a row here, or its
// payload stays unparsed.
constexpr OperationForm kOperationForms[] = {
    {Operation::GetTable, PCORE::GMA_FUNCTION_GET_TABLE, &MHDX::ExtractGetDataParam, 'G'},
    {Operation::InsertIntoTable, PCORE::GMA_FUNCTION_INSERT_INTO_TABLE, &MHDX::ExtractInsertDataParam, 'I'},
    {Operation::UpdateTable, PCORE::GMA_FUNCTION_UPDATE_TABLE, &MHDX::ExtractUpdateDataParam, 'U'},
    {Operation::ReplaceTable, PCORE::GMA_FUNCTION_REPLACE_TABLE, &MHDX::ExtractReplaceDataParam, 'R'},
    {Operation::DeleteFromTable, PCORE::GMA_FUNCTION_DELETE_FROM_TABLE, &MHDX::ExtractDeleteDataParam, 'D'},
    {Operation::CommandOnTable, PCORE::GMA_FUNCTION_COMMAND_ON_TABLE, &MHDX::ExtractCommandDataParam, 'C'},
};

// The form of the operation; null for any value not in the table.
const OperationForm* FormOf(Operation operation)
{
    for (const OperationForm& form : kOperationForms)
        if (form.operation == operation)
            return &form;
    // Operation::None ends here: the constructor then parses nothing, the letter is '\0' and the
    // function name is empty.
    return nullptr;
}

// Consumes the request payload: each nested {key, value} parameter goes to
// read with its key taken off, the value still to be read.
template <class Read>
void ForEachParameter(CAlert& alert, Read read)
{
    while (alert.get_fields_count() > 0)
    {
        CAlert parameter;
        alert >> parameter;
        std::string key;
        parameter >> key;
        // The value's type depends on the key, so the callback extracts it. A value it leaves
        // unread goes away with the local parameter and cannot shift the next one.
        read(key, parameter);
    }
}
} // namespace

MHDX::MHDX(TMIVODB* module_, Operation operation_, CAlert& request, int user, ChangeNotificationSet* changes_)
    : module(module_), operation(operation_), alert(request), userId(user), changes(changes_)
{
    // From here on changes is never null; ownChanges stays empty when the caller supplied a list.
    if (changes == nullptr)
    {
        ownChanges = std::make_unique<ChangeNotificationSet>();
        changes = ownChanges.get();
    }
    if (const OperationForm* form = FormOf(operation))
        (this->*form->parse)();
    // Without a module the parsed members are still usable, but userKind stays 0 and
    // subBrokerRecord null.
    if (module != nullptr)
    {
        userKind = module->WhoIsIt(userId, &subBrokerRecord);
        // With no registry for the port the flag stays empty, and IsDisconnected then answers
        // false.
        if (DisconnectEvent* registry = TMIVODB::GetDisconnectHandler(module->GetPort()))
            cancelFlag = registry->GetEvent(userId, module->GetPort());
    }
}

MHDX::~MHDX() = default;

void MHDX::ExtractGetDataParam()
{
    ForEachParameter(alert,
                     [this](const std::string& key, CAlert& parameter)
                     {
                         if (key == PCORE::TABLEOPS_FN_TABLENAME)
                             parameter >> tableName;
                         else if (key == "FORCED")
                             parameter >> forced;
                         else if (key == "FILTER")
                             parameter >> filter;
                         else if (key == "FILTERPARAMS")
                             parameter >> filterParams;
                         else if (key == "DATA")
                             parameter >> data;
                     });
}

void MHDX::ExtractUpdateDataParam()
{
    // OPTIONS and DATA share one member, so if both arrive the later one in the payload wins.
    ForEachParameter(alert,
                     [this](const std::string& key, CAlert& parameter)
                     {
                         if (key == PCORE::TABLEOPS_FN_TABLENAME)
                             parameter >> tableName;
                         else if (key == "OPTIONS" || key == "DATA")
                             parameter >> data;
                         else if (key == "NEWROW")
                             parameter >> newRow;
                         else if (key == "KEYROW")
                             parameter >> keyRow;
                         else if (key == PCORE::TABLEOPS_FN_COMMAND)
                             parameter >> command;
                         else if (key == "SESSIONOPTIONS")
                             parameter >> sessionOptions;
                     });
}

void MHDX::CreateGetDataReply()
{
    alert.clear();
    const int filterWasEmpty = filter.empty() ? 1 : 0;
    alert << tableName << forced << rowCount << filterWasEmpty << rows << columns;
}

void MHDX::CreateModifyDataReply(bool clear, int result, int identifier, int extraValue)
{
    // Without clear this reply follows those already in the alert, and an earlier failure stays
    // recorded: result 0 followed by an appended result 1 leaves failureReplied true.
    if (clear)
    {
        alert.clear();
        failureReplied = false;
    }
    if (result == 0)
        failureReplied = true;
    // The extra value goes out before the identifier, the reverse of the parameter order:
    // identifier 42 and extra 7 are written as 7, 42.
    alert << tableName << result << errorText << errorDetail << extraValue << identifier;
}

void MHDX::CreateErrorReply(int code)
{
    alert.clear();
    failureReplied = false;
    // Joined in a copy, so errorText keeps its value: "Denied" with detail "row 5" is sent as
    // "Denied: row 5".
    std::string text = errorText;
    if (!errorDetail.empty())
        text += ": " + errorDetail;
    alert << GetFunction() << tableName << code << text;
}

char MHDX::OperationLetter(Operation op)
{
    const OperationForm* form = FormOf(op);
    return form != nullptr ? form->letter : '\0';
}

std::string MHDX::GetFunction(Operation op)
{
    const OperationForm* form = FormOf(op);
    return form != nullptr ? form->function : std::string();
}

std::string MHDX::GetFunction() const
{
    return GetFunction(operation);
}

std::string MHDX::GetRequestParameters() const
{
    // Filter and row contents are left out, but command and extra are written as they stand, so
    // text given to AddExtra reaches the log.
    std::string text = "Function[" + GetFunction() + "]";
    if (operation == Operation::CommandOnTable)
        text += ", Command[" + command + "]";
    text += ", TableName[" + tableName + "]";
    text += ", UserId[" + std::to_string(userId) + "].";
    if (!extra.empty())
        text += ", Extra: [" + extra + "].";
    return text;
}

void MHDX::LogEvent(int level, const std::string& text) const
{
    const std::string line = text + ". " + GetRequestParameters();
    devent(level, "%s", line.c_str());
}

void MHDX::LogError(int level, const std::string& text) const
{
    const std::string line = "Error: " + text + ". " + GetRequestParameters();
    devent(level, "%s", line.c_str());
}

void MHDX::TestCancelExecution() const
{
    // Cancelling is cooperative: a set flag stops a handler only where it calls this.
    if (IsDisconnected())
        throw std::runtime_error(USER_DISCONNECTED);
}

bool MHDX::IsDBPostGres() const
{
    // A null module counts as not PostgreSQL, so callers choosing statement text by this get the
    // SQL Server form.
    return module != nullptr && module->IsDBPostGres();
}
