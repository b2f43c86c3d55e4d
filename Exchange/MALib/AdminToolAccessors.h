// The statements that create organisations, users, their keys and modes,
// one accessor each, used as CCommand<accessor> (Command.h): the members are
// the parameter buffers, bound in the order of the procedure's parameters.
// The server's administrator-creation tool and the main module's writers
// both bind them from here, and the schema tests of the main database bind
// the routines exactly as both do; hence the data-access layer, which every
// binary links.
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

// { CALL dbo.ORG_INS(code, name, legal address, e-mail address, INOUT id) };
// ORG_ID comes back as the new organisation.
#define ORG_INS_PARAMS(P)                                                                                              \
    P(int, ORG_CODE, 1)                                                                                                \
    P(CODBC::Text<129>, ORG_NAME, "Broker")                                                                            \
    P(CODBC::Text<129>, ORG_JUR_ADDR, {})                                                                              \
    P(CODBC::Text<129>, ORG_EL_ADDR, {})                                                                               \
    P(int, ORG_ID, 0, CODBC::InOut)
struct CORG_INSAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.ORG_INS(?,?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(ORG_INS_PARAMS)
};
#undef ORG_INS_PARAMS

// { CALL dbo.USER_INS(mode, INOUT person, begin, end, disabled flag, trader
// of, crypto type, organisation, first, middle and last name, auth state,
// INOUT user) }. PERSON_ID goes in null (a new person) and comes back as
// the person; USER_ID comes back and is not used.
#define USER_INS_PARAMS(P)                                                                                             \
    P(CODBC::Text<31>, MODE, "q")                                                                                      \
    P(int, PERSON_ID, -1, CODBC::InOut, CODBC::NullWhen{PERSON_ID_NULL})                                               \
    P(SQL_TIMESTAMP_STRUCT, BEGIN_DATE, {}, CODBC::Digits{6})                                                          \
    P(SQL_TIMESTAMP_STRUCT, END_DATE, {}, CODBC::Digits{6})                                                            \
    P(CODBC::Text<2>, DISABLED, "n")                                                                                   \
    P(int, TRADER_OF, -1, CODBC::NullWhen{TRADER_OF_NULL})                                                             \
    P(CODBC::Text<13>, CRYPTO_TYPE, {}, CODBC::LengthFrom{CRYPTO_TYPE_LENGTH})                                         \
    P(int, ORG_ID, 0)                                                                                                  \
    P(CODBC::Text<129>, PERSON_FIRST_NAME, {})                                                                         \
    P(CODBC::Text<129>, PERSON_MIDDLE_NAME, {})                                                                        \
    P(CODBC::Text<129>, PERSON_LAST_NAME, "Administrator")                                                             \
    P(int, AUTH_STATE, 0)                                                                                              \
    P(int, USER_ID, 0, CODBC::InOut)
struct CUSER_INSAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.USER_INS(?,?,?,?,?,?,?,?,?,?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(USER_INS_PARAMS)
    bool PERSON_ID_NULL = true;
    bool TRADER_OF_NULL = true;
    SQLLEN CRYPTO_TYPE_LENGTH = 0; // the text's length goes by its indicator
};
#undef USER_INS_PARAMS

// { CALL dbo.RSA_INS(person, key id, secret, bits, key time, key text in
// eight parts, INOUT key row, disabled, assignment time) }. The key bits
// go as a small integer of column size 2; KEY_ROW_ID comes back and is not
// used. The key text travels in eight parts of at most 255 characters.
#define RSA_INS_PARAMS(P)                                                                                              \
    P(int, PERSON_ID, -1)                                                                                              \
    P(CODBC::Text<17>, RSA_KEY_ID, {})                                                                                 \
    P(CODBC::Text<2>, KEY_SECRET, "n")                                                                                 \
    P(short, KEY_BITS, 0, CODBC::Size{2})                                                                              \
    P(SQL_TIMESTAMP_STRUCT, KEY_TIME, {})                                                                              \
    P(KeyText, RSA_KEY, {})                                                                                            \
    P(int, KEY_ROW_ID, 0, CODBC::InOut)                                                                                \
    P(CODBC::Text<2>, KEY_DISABLED, "n")                                                                               \
    P(SQL_TIMESTAMP_STRUCT, ASSIGN_DATE, {})
struct CRSA_INSAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.RSA_INS(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    static constexpr std::size_t KeyParts = 8;
    static constexpr std::size_t KeyPartLength = 255;
    static constexpr std::size_t KeyLength = KeyParts * KeyPartLength; // 2040
    using KeyText = CODBC::Texts<KeyParts, KeyPartLength + 1>;

    CODBC_PARAM_ROWS(RSA_INS_PARAMS)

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
};
#undef RSA_INS_PARAMS

// UPDATE of a user's MODE, its values bound as parameters. MODE holds one
// byte more than the column, so that a mode too long for it is refused by
// the database rather than cut here.
#define USER_MODE_UPD_PARAMS(P)                                                                                        \
    P(CODBC::Text<32>, MODE, {})                                                                                       \
    P(int, USER_ID, 0)
struct CUSER_MODE_UPDAccessor
{
    static constexpr const char* SqlServerCommand = "UPDATE dbo.USERS SET MODE = ? WHERE USER_ID = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(USER_MODE_UPD_PARAMS)
};
#undef USER_MODE_UPD_PARAMS

} // namespace admintool
} // namespace hestor
