// Test data of the main database's administrator check
// (dbo.db_is_user_admin), shared by the schema tests that call it over
// plain ODBC and through the project's connector: both paths write the same
// users and expect the same answers.
//
// Header-only; the callers bring their own way of running statements.
#pragma once

#include <string>
#include <vector>

namespace hestor::testdb
{

// Writes an organisation, its person and a user with the given mode letters
// (test data, not seed data) and answers the user id. value(sql) runs a
// statement and answers the first column of its first row as text.
template <class Value>
int AddTestUser(Value&& value, const std::string& mode, char disabled = 'n')
{
    const std::string org =
        value("INSERT INTO dbo.ORGANIZATION (ORG_CODE, ORG_NAME) VALUES (900, 'Test') RETURNING ORG_ID");
    const std::string person =
        value("INSERT INTO dbo.PERSON (ORG_ID, PERSON_LAST_NAME) VALUES (" + org + ", 'Tester') RETURNING PERSON_ID");
    return std::stoi(value("INSERT INTO dbo.USERS (PERSON_ID, MODE, DISABLED) VALUES (" + person + ", '" + mode +
                           "', '" + std::string(1, disabled) + "') RETURNING USER_ID"));
}

// A user and the check's answer for it.
struct AdminCheckCase
{
    int user;
    int expected;
    const char* what;
};

// Writes the users the administrator check tells apart, through
// addUser(mode, disabled) and exec(sql), and answers each with the answer
// the check must give.
template <class AddUser, class Exec>
std::vector<AdminCheckCase> WriteAdminCheckCases(AddUser&& addUser, Exec&& exec)
{
    const int admin = addUser("aqz", 'n');
    const int plain = addUser("n", 'n');
    const int upperQ = addUser("Q", 'n');
    const int disabledAdmin = addUser("q", 'y');
    const int roleMember = addUser("", 'n');
    exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (1000, " + std::to_string(roleMember) + ")");
    return {
        {admin, 1, "mode holds q"},
        {plain, 0, "ordinary user"},
        {upperQ, 0, "the letter is case-sensitive"},
        {disabledAdmin, 0, "disabled administrator"},
        {roleMember, 1, "member of an administrative role"},
        {987654, 0, "no such user"},
    };
}

} // namespace hestor::testdb
