// The answers every table writer shares: the refusal of its rights test,
// the modify reply after its statements and the text of a failed one.
#include "WriterFrame.h"

#include "MHDX.h"
#include "ReaderRows.h"
#include "TMIVODB.h"
#include "TextResources.h"

#include "Command.h"

namespace
{
// The error code of a refused rights test.
constexpr int kErrorNoRights = 2;
} // namespace

bool TMIVODB::RefuseWriter(MHDX& request)
{
    request.errorText = WriterSource::Message(request, 109);
    request.errorDetail.clear();
    request.CreateErrorReply(kErrorNoRights);
    request.LogError(10, "Not enough rights");
    return false;
}

void TMIVODB::AnswerWriter(MHDX& request, bool succeeded, int recordId)
{
    if (succeeded)
    {
        request.CreateModifyDataReply(true, 1, recordId, -1);
        return;
    }
    request.errorText = ModifyFailureText(request);
    request.CreateModifyDataReply(true, 0, -1, -1);
}

std::string TMIVODB::ModifyFailureText(const MHDX& request)
{
    int message = 104;
    if (request.operation == Operation::InsertIntoTable)
        message = 103;
    else if (request.operation == Operation::DeleteFromTable)
        message = 105;
    return LoadResourseString(message, static_cast<unsigned>(UserLocale(request.userId)), false);
}

bool WriterSource::RunBound(MHDX& request, CCommandDynamic& command, const std::string& sql,
                            const std::vector<std::string>& texts, const char* source, int line)
{
    request.sqlResult = static_cast<short>(ReaderRows::OpenWithTexts(command, *request.session, sql, texts));
    return !command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, source, line);
}

std::string WriterSource::Message(MHDX& request, int id, const std::string* name)
{
    std::string text =
        LoadResourseString(id, static_cast<unsigned>(request.GetMIVODBObject()->UserLocale(request.userId)), false);
    const std::size_t marker = text.find("%s");
    if (name != nullptr && marker != std::string::npos)
        text.replace(marker, 2, *name);
    return text;
}

bool WriterSource::RunBound(MHDX& request, const std::string& sql, const std::vector<std::string>& texts,
                            const char* source, int line)
{
    CCommandDynamic command(request.GetMIVODBObject()->GetConnector());
    return RunBound(request, command, sql, texts, source, line);
}

bool WriterSource::TextsFit(MHDX& request, std::initializer_list<TextLimit> limits)
{
    for (const TextLimit& limit : limits)
    {
        if (limit.text.size() <= limit.limit)
            continue;
        request.errorDetail =
            std::string(limit.name) + " is longer than " + std::to_string(limit.limit) + " characters";
        return false;
    }
    return true;
}
