// The call of dbo.WRITE_AUDIT_EVENT: an event name, twenty texts, a user id
// and binary data, written into the audit log of the main database.
#pragma once

#include "ODBC.h"

#include <string>
#include <vector>

struct CWRITE_AUDIT_EVENTAccessor
{
    static constexpr const char* SqlServerCommand =
        "{ ? = CALL dbo.WRITE_AUDIT_EVENT(?,?,?,?,?, ?,?,?,?,?, ?,?,?,?,?, ?,?,?,?,?, ?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;
    static constexpr std::size_t TextCount = 20;
    static constexpr std::size_t NameSize = 51;
    static constexpr std::size_t TextSize = 101;

    CWRITE_AUDIT_EVENTAccessor();

    // The event name, cut to 50 characters.
    void SetName(const std::string& name);
    // Text i (0-19), cut to 100 characters; an empty text stays null.
    void SetText(std::size_t index, const std::string& text);
    void SetUser(int user);
    // The binary data (copied); empty stays null.
    void SetData(const std::string& bytes);

    std::vector<CODBC::ParamEntry> GetParamEntries();

    int returnValue = 0;
    char name[NameSize] = {};
    char texts[TextCount][TextSize] = {};
    bool textIsNull[TextCount];
    int userId = 0;
    bool userIsNull = true;
    std::vector<unsigned char> data;
    bool dataIsNull = true;
    SQLLEN dataLength = 0;
    int reserved = 0;
};
