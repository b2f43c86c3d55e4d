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

#include "AdminToolAccessors.h"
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

// Fills the key values of the record from the key file (see the top of
// this file): key id, secret flag, bits, key time, the key text in its
// parts, "n" for disabled and the present local time as assignment time.
// Logs "ERROR: MIVO-key-filename[%s] is empty." and answers false when the
// file is missing or has no section.
bool ReadKeyFile(const std::string& path, CRSA_INSAccessor& record);

} // namespace admintool
} // namespace hestor
