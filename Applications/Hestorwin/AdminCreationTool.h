// The administrator-creation tool of the server program (`hestor
// -set-admin-right ...`): sets up administrators of an instance's main
// database straight through ODBC, without a running server.
//
//   hestor -set-admin-right [-instance=<port>] -MIVO-key-filename=<file>
//       creates the first administrator of an empty database: the
//       organisation "Broker", a person "Administrator" with a user whose
//       MODE is "q", and the user's key from the key file;
//   hestor -set-admin-right [-instance=<port>] -UID=<user id> [-MIVO-key-filename=<file>]
//       makes an existing user an administrator: adds "q" to its MODE and,
//       when its person has no active key yet, stores the key of the file.
//
// Everything the tool writes in one run is one database transaction: when
// any step fails (a refused procedure call, an unusable key file, the
// commit itself), nothing of the run stays in the database.
//
// Messages go to the server's events log (level 0); the only text written
// to the terminal is the prompt for a database password that neither the
// password store nor the settings file holds.
//
// Key file: an ini file; only its first section is read, whatever its name.
//
//   [Key]
//   KEYID=2F0C5E9A61B3D477
//   SECRET=0
//   BITS=256
//   TIME=1700000000
//   KEY=302A300506032B6570032100...
//
// KEYID: the key id, the first 8 bytes of SHA-256 of the public key's DER
// SubjectPublicKeyInfo as 16 hexadecimal digits (at most 16 characters are
// kept). SECRET: not 0 marks the key secret. BITS: the key length in bits
// (kept as 16 bits). TIME: the key's creation time, seconds since
// 1970-01-01 UTC. KEY: the public key, hexadecimal text of its DER
// SubjectPublicKeyInfo (at most 2040 characters are kept).
//
// This is the form in which the server's key lookup of the connection
// handshake ("Mrypto32") finds a client key: it asks for the key id as 16
// upper-case hexadecimal digits and decodes the stored key text from
// hexadecimal into the DER public key. A KEYID made of hexadecimal digits
// only is therefore stored in upper case, so that an id copied from a
// lower-case hash listing still finds its key; any other KEYID is stored as
// written. The key text is stored as written, cut to 2040 characters.
#pragma once

#include "ODBC.h"

#include <ctime>
#include <string>
#include <vector>

namespace hestor
{
namespace admintool
{

// The tool's values of the command line. Every argument but the program
// path is looked at, from its second character on (its leading '-' or '/'
// is skipped unseen); an option name matches the start of the argument
// without regard to case, one separator character follows it, and the rest
// is the value. A later argument of the same name replaces the value.
struct Arguments
{
    bool setAdminRight = false; // "set-admin-right": nothing happens without it
    std::string instance;       // "instance=<[Instances] key>"
    int userId = 0;             // "UID=<number>": 0 creates, others promote
    std::string keyFile;        // "MIVO-key-filename=<path>"
};
Arguments ReadArguments(int argc, char** argv);

// Switches the terminal echo of standard input on or off at once; does
// nothing when standard input is no terminal.
void echo(bool on);

// Today's local date as YYYYMMDD; 0 when the local time cannot be had.
unsigned GetCurrentDate();
// Year, month and day of a YYYYMMDD value; the time fields stay as they are.
void DateToDBTimeStamp(unsigned date, SQL_TIMESTAMP_STRUCT& stamp);
// Local calendar time of seconds since 1970 (fraction left as it is); false
// and the stamp unchanged when the conversion fails.
bool DateTimeToDBTimeStamp(std::time_t time, SQL_TIMESTAMP_STRUCT& stamp);
// The same month and day fifty years after a YYYYMMDD date. 29 February
// becomes 28 February, since fifty years after a leap year never is one.
unsigned FiftyYearsAfter(unsigned date);

// Removes runs of the character: side > 0 at the end only, side < 0 at the
// start only, 0 at both ends (the end first).
void trim(std::string& text, char character, int side);
// Adds the administrator letter "q" to a MODE (its blanks at both ends
// already trimmed) and sorts its letters in ascending byte order. False, and
// the mode untouched, when it holds a "q" already.
bool AddAdministratorLetter(std::string& mode);

// ------------------------------------------------------------ accessors
// One class per statement of the tool, used as CCommand<accessor> (Command.h):
// the members are the parameter buffers, bound in the order of the
// procedure's parameters.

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

    std::vector<CODBC::ParamEntry> GetParamEntries();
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

    std::vector<CODBC::ParamEntry> GetParamEntries();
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

    std::vector<CODBC::ParamEntry> GetParamEntries();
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

    std::vector<CODBC::ParamEntry> GetParamEntries();
};

// Fills the key values of the record from the key file (see the top of
// this file): key id, secret flag, bits, key time, the key text in its
// parts, "n" for disabled and the present local time as assignment time.
// Logs "ERROR: MIVO-key-filename[%s] is empty." and answers false when the
// file is missing or has no section.
bool ReadKeyFile(const std::string& path, CRSA_INSAccessor& record);

} // namespace admintool
} // namespace hestor
