// The statements of the administrator-creation tool (AdminCreationTool.h),
// one accessor each, used as CCommand<accessor> (Command.h): the members are
// the parameter buffers, bound in the order of the procedure's parameters.
// The bindings are inline so that the schema tests of the main database
// bind the routines exactly as the tool does.
#pragma once

#include "ODBC.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace hestor
{
namespace admintool
{

// { CALL dbo.ORG_INS(code, name, legal address, e-mail address, INOUT id) }
struct CORG_INSAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.ORG_INS(?,?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    int ORG_CODE = 1;
    char ORG_NAME[129] = "Broker";
    char ORG_JUR_ADDR[129] = {};
    char ORG_EL_ADDR[129] = {};
    int ORG_ID = 0; // out: the new organisation

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        return {CODBC::Param(1, ORG_CODE),
                CODBC::Param(2, ORG_NAME),
                CODBC::Param(3, ORG_JUR_ADDR),
                CODBC::Param(4, ORG_EL_ADDR),
                CODBC::Param(5, ORG_ID, SQL_PARAM_INPUT_OUTPUT)};
    }
};

// { CALL dbo.USER_INS(mode, INOUT person, begin, end, disabled flag, trader
// of, crypto type, organisation, first, middle and last name, auth state,
// INOUT user) }
struct CUSER_INSAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.USER_INS(?,?,?,?,?,?,?,?,?,?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    char MODE[31] = "q";
    int PERSON_ID = -1; // in: null (a new person); out: the person
    bool PERSON_ID_NULL = true;
    SQL_TIMESTAMP_STRUCT BEGIN_DATE{};
    SQL_TIMESTAMP_STRUCT END_DATE{};
    char DISABLED[2] = "n";
    int TRADER_OF = -1;
    bool TRADER_OF_NULL = true;
    char CRYPTO_TYPE[13] = {};
    SQLLEN CRYPTO_TYPE_LENGTH = 0; // the text's length goes by its indicator
    int ORG_ID = 0;
    char PERSON_FIRST_NAME[129] = {};
    char PERSON_MIDDLE_NAME[129] = {};
    char PERSON_LAST_NAME[129] = "Administrator";
    int AUTH_STATE = 0;
    int USER_ID = 0; // out; not used

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        std::vector<CODBC::ParamEntry> entries{CODBC::Param(1, MODE),
                                               CODBC::Param(2, PERSON_ID, SQL_PARAM_INPUT_OUTPUT),
                                               CODBC::Param(3, BEGIN_DATE, 6),
                                               CODBC::Param(4, END_DATE, 6),
                                               CODBC::Param(5, DISABLED),
                                               CODBC::Param(6, TRADER_OF),
                                               CODBC::Param(7, CRYPTO_TYPE),
                                               CODBC::Param(8, ORG_ID),
                                               CODBC::Param(9, PERSON_FIRST_NAME),
                                               CODBC::Param(10, PERSON_MIDDLE_NAME),
                                               CODBC::Param(11, PERSON_LAST_NAME),
                                               CODBC::Param(12, AUTH_STATE),
                                               CODBC::Param(13, USER_ID, SQL_PARAM_INPUT_OUTPUT)};
        entries[1].isNull = &PERSON_ID_NULL;
        entries[5].isNull = &TRADER_OF_NULL;
        entries[6].length = &CRYPTO_TYPE_LENGTH;
        return entries;
    }
};

// { CALL dbo.RSA_INS(person, key id, secret, bits, key time, key text in
// eight parts, INOUT key row, disabled, assignment time) }
struct CRSA_INSAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.RSA_INS(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    // The key text travels in eight parts of at most 255 characters.
    static constexpr std::size_t KeyParts = 8;
    static constexpr std::size_t KeyPartLength = 255;
    static constexpr std::size_t KeyLength = KeyParts * KeyPartLength; // 2040

    int PERSON_ID = -1;
    char RSA_KEY_ID[17] = {};
    char KEY_SECRET[2] = "n";
    short KEY_BITS = 0;
    SQL_TIMESTAMP_STRUCT KEY_TIME{};
    char RSA_KEY[KeyParts][KeyPartLength + 1] = {};
    int KEY_ROW_ID = 0; // out; not used
    char KEY_DISABLED[2] = "n";
    SQL_TIMESTAMP_STRUCT ASSIGN_DATE{};

    // The key text into its parts, cut to KeyLength characters.
    void SetKey(const std::string& key)
    {
        for (std::size_t part = 0; part < KeyParts; ++part)
        {
            std::memset(RSA_KEY[part], 0, sizeof RSA_KEY[part]);
            const std::size_t begin = part * KeyPartLength;
            if (begin < key.size())
                key.copy(RSA_KEY[part], KeyPartLength, begin);
        }
    }

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        std::vector<CODBC::ParamEntry> entries{CODBC::Param(1, PERSON_ID), CODBC::Param(2, RSA_KEY_ID),
                                               CODBC::Param(3, KEY_SECRET), CODBC::Param(4, KEY_BITS),
                                               CODBC::Param(5, KEY_TIME, 0)};
        // The key bits as a small integer of column size 2.
        entries[3].columnSize = 2;
        for (std::size_t part = 0; part < KeyParts; ++part)
            entries.push_back(CODBC::Param(static_cast<SQLUSMALLINT>(6 + part), RSA_KEY[part]));
        entries.push_back(CODBC::Param(14, KEY_ROW_ID, SQL_PARAM_INPUT_OUTPUT));
        entries.push_back(CODBC::Param(15, KEY_DISABLED));
        entries.push_back(CODBC::Param(16, ASSIGN_DATE, 0));
        return entries;
    }
};

// UPDATE of a user's MODE, its values bound as parameters.
struct CUSER_MODE_UPDAccessor
{
    static constexpr const char* SqlServerCommand = "UPDATE dbo.USERS SET MODE = ? WHERE USER_ID = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    // One byte more than the column holds, so that a mode too long for it
    // is refused by the database rather than cut here.
    char MODE[32] = {};
    int USER_ID = 0;

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        return {CODBC::Param(1, MODE), CODBC::Param(2, USER_ID)};
    }
};

} // namespace admintool
} // namespace hestor
