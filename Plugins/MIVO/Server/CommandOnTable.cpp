// "CommandOnTable": the operations that are not a plain change of one table
// row, selected by the request's command word and table name.
#include "CommandOnTable.h"

#include "MHDX.h"
#include "TMIVODB.h"

#include "TextResources.h"

struct TMIVODB::CommandRow
{
    const char* table;
    const char* command;
    TMIVODB::TableHandler handler;
};

namespace
{
bool Matches(const TMIVODB::CommandRow& row, const MHDX& request)
{
    return (row.table[0] == '\0' || request.tableName == row.table) &&
           (row.command[0] == '\0' || request.command == row.command);
}

// The request word of "REQUEST_USER_RIGHTS": the last {word, user} pair.
std::string UserRightsWord(const MHDX& request)
{
    CAlert data(request.data.get_data(), request.data.get_size());
    std::string word;
    while (data.get_fields_count() >= 2)
    {
        int user = 0;
        data >> word >> user;
    }
    return word;
}
} // namespace

// The rows live in a member so that the handlers may stay the class's own.
const TMIVODB::CommandRow* TMIVODB::FindCommand(const MHDX& request)
{
    static const CommandRow rows[] = {
#define COMMAND_ROW(table, command, handler) {table, command, &TMIVODB::handler},
#include "CommandVocabulary.def"
#undef COMMAND_ROW
    };
    for (const CommandRow& row : rows)
        if (Matches(row, request))
            return &row;
    return nullptr;
}

std::string CommandRightName(const MHDX& request)
{
    const TMIVODB::CommandRow* row = TMIVODB::FindCommand(request);
    if (row == nullptr)
        return request.command;
    if (row->command[0] == '\0')
        return request.tableName + "." + request.command;
    if (request.command == "REQUEST_USER_RIGHTS")
        return UserRightsWord(request);
    return request.command;
}

bool TMIVODB::CommandOnTable(MHDX& request)
{
    if (const CommandRow* row = FindCommand(request))
        return (this->*row->handler)(request);
    // A command no family has claimed is answered, not refused: result 0
    // with the command and the function named in the text.
    request.ErrClear();
    request.errorText = LoadResourseString(102, static_cast<unsigned>(UserLocale(request.userId)), false) +
                        ", Command:" + request.command + ", Function:" + request.GetFunction();
    request.CreateModifyDataReply(false, 0, -1, -1);
    return true;
}

std::atomic<bool> PermCopyLock::m_flag{false};

bool PermCopyLock::TryAcquire()
{
    return !m_flag.exchange(true);
}

void PermCopyLock::Acquire()
{
    while (m_flag.exchange(true))
        m_flag.wait(true);
}

void PermCopyLock::Release()
{
    m_flag.store(false);
    m_flag.notify_all();
}

void AppendTextList(CAlert& alert, const std::set<std::string>& texts)
{
    const unsigned count = static_cast<unsigned>(texts.size());
    alert.set_field(&count);
    for (const std::string& text : texts)
        alert.set_field(&text);
    alert.set_fields_count(alert.get_fields_count() + 1);
}

std::vector<std::string> ReadTextList(CAlert& alert)
{
    unsigned count = 0;
    alert.get_field(&count);
    // Element by element: a count beyond the bytes present ends at the end
    // of the alert instead of reserving room for it.
    std::vector<std::string> texts;
    for (unsigned i = 0; i < count; ++i)
    {
        std::string text;
        alert.get_field(&text);
        texts.push_back(std::move(text));
    }
    alert.set_fields_count(alert.get_fields_count() - 1);
    return texts;
}
