// The frame the table readers share: the read error reply, the plain
// reader, and the text helpers of handlers that write SQL.
#include "LargeReply.h"
#include "MHDX.h"
#include "TMIVODB.h"

#include "Conversions.h"
#include "TextResources.h"

#include "Command.h"
#include "Utils/StringUtils.h"

#include <ravek/events.h>

void TMIVODB::CreateCommonError(CAlert& alert, int user, const std::string& table, const std::string& error)
{
    alert.clear();
    const std::string text = LoadResourseString(110, static_cast<unsigned>(UserLocale(user)), false) +
                             StringFormat(" %s. Error[%s]", table.c_str(), error.c_str());
    alert << std::string(PCORE::GMA_FUNCTION_GET_TABLE) << table << MHDX::ERR_READ_FAILED << text;
}

bool TMIVODB::ReadPlainRows(MHDX& request, const std::string& sql, const std::vector<ColumnType>& columns,
                            const std::vector<std::string>& names, int line)
{
    CCommandDynamic command(GetConnector());
    request.sqlResult = command.Open(request.connectionName, sql, true);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, "GetData", line))
    {
        CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
        return false;
    }
    // A fetch error (logged by MoveNext) ends the rows; those read so far
    // are sent.
    while (command.MoveNext())
    {
        request.TestCancelExecution();
        CAlert row;
        for (std::size_t i = 0; i < columns.size(); ++i)
        {
            const int column = static_cast<int>(i) + 1;
            if (columns[i] == ColumnType::Int)
            {
                int value = 0;
                command.GetValue<int>(value, column);
                row << value;
            }
            else
                row << command.GetString(column);
        }
        request.rows << row;
        ++request.rowCount;
    }
    for (const std::string& name : names)
        request.columns << name;
    return true;
}

std::string& TMIVODB::ScreenApostrophe(std::string& text)
{
    std::size_t pos = 0;
    while ((pos = text.find('\'', pos)) != std::string::npos)
    {
        text.insert(pos, 1, '\'');
        pos += 2;
    }
    return text;
}

std::string TMIVODB::binToHex(const std::string& bytes)
{
    return Library::Utils::BytesToHex(bytes.data(), bytes.size());
}

std::string TMIVODB::hexToBin(const std::string& hex)
{
    return Library::Utils::HexToBytes(hex);
}

bool TMIVODB::IsDigit(const std::string& text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

LargeReplyRows::LargeReplyRows(MHDX& request, std::size_t partSize)
    : m_request(request), m_partSize(partSize), m_compressor(request.rows)
{
}

LargeReplyRows::~LargeReplyRows()
{
    try
    {
        Finish();
    }
    catch (const std::exception& e)
    {
        devent(0, "ERROR: %s", e.what());
    }
}

void LargeReplyRows::Add(const CAlert& row)
{
    m_part << row;
    RowDone();
}

void LargeReplyRows::RowDone()
{
    ++m_request.rowCount;
    if (m_part.get_size() > m_partSize)
        m_compressor.SetAlert(m_part);
}

void LargeReplyRows::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_compressor.SetAlert(m_part);
    m_compressor.Stop();
}
