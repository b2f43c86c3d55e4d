#pragma once
// Text helpers of the base layer: tokens, case-blind search, bounded copy,
// hexadecimal, hashing, safe file names and diagnostic printing. Texts are
// byte strings; case-blind means the POSIX locale's upper-case mapping.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kerbo
{

class FileTime;

// A token is a maximal run of characters not in delimiters, trimmed of
// blanks (a token of blanks only becomes an empty token, still delivered).
// Empty runs between delimiters give no token.
void Split(const std::string& text, const std::string& delimiters, std::vector<std::string>& out);
void Split(const std::string& text, const std::string& delimiters, std::list<std::string>& out);
// Appends to the existing list.
void Split(const std::string& text, const std::string& delimiters, std::list<std::string>* out);
void Split(const std::string& text, const std::string& delimiters, std::set<std::string>& out);

// Token number index by the same rule; empty when there are fewer tokens.
std::string GetToken(const std::string& text, const std::string& delimiters, std::size_t index);

// Whether token occurs in list as a whole item between delimiters.
bool HasToken(const std::string& list, const std::string& token, char delimiter);

// First place of needle in haystack regardless of case, or null.
const char* FindNoCase(const char* haystack, const char* needle);
char* FindNoCase(char* haystack, const char* needle);

// Copies source into a buffer of maxLen bytes, always terminated. copied is
// the number of bytes written including the terminator (0 for a null source).
void strncpy2(char* destination, const char* source, std::size_t maxLen, std::size_t& copied);

// The text after the last ':' or '\'; '/' does not separate.
const char* GetShortName(const char* path);

// Two upper-case digits per byte and a terminator, as far as they fit.
void BinToHex(const void* source, std::size_t sourceLength, char* destination, std::size_t destinationSize);
// Pairs of hexadecimal digits into bytes. The destination must hold
// sourceLength / 2 + 4 bytes; its last four bytes are never written.
void HexToBin(const char* source, std::size_t sourceLength, void* destination, std::size_t destinationSize);
char HexDigit(unsigned value);

// hash * 33 + c from 5381, characters taken as signed bytes.
std::uint64_t HashString(const char* text);

// "!" before a reserved device name; the ten characters that no file
// system takes are written as character references.
std::string MakeSafeFileName(const std::string& name);
void MakeSafeFileName(std::string* name); // in place

// Diagnostic printing.
std::string EscapeChar(unsigned char byte);
std::ostream& DebugPrint(std::ostream& out, const std::string& bytes);
std::ostream& DebugPrint(std::ostream& out, const std::list<std::string>& items);
std::ostream& DebugPrint(std::ostream& out, const std::map<std::string, std::string>& entries);
std::ostream& DebugPrint(std::ostream& out, const FileTime& value);

} // namespace kerbo
