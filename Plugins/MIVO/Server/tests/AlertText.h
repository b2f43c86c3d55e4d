// A small text form of alerts for the probe and the tests: requests are
// written in it, replies are printed in it.
//
// Input: fields separated by blanks or commas.
//   "text"          a text field; escapes \" \\ \n \r \t \xNN
//   123, -5         a 32-bit integer
//   true, false     a boolean
//   byte:N short:N uint:N i64:N double:X   the other number fields
//   bin:HEX         a binary field
//   [ ... ]         a nested alert
// A '#' outside a text starts a comment up to the end of the line.
//
// Output: one field per line, "<n>: <type> <value>", nested alerts
// indented below their line. Texts keep their exact bytes: printable ASCII
// as is, everything else escaped, unless the windows-1251 bytes are shown
// as UTF-8 for reading.
#pragma once

#include "Alert.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace alerttext
{
struct Token
{
    enum Kind
    {
        Word,
        Text,
        Open,
        Close,
    };
    Kind kind;
    std::string value;
};

// Throws std::invalid_argument for an unterminated text or a bad escape.
std::vector<Token> Tokenize(const std::string& line);

// The fields of tokens[from, to) appended to alert (counted). Throws
// std::invalid_argument for an unknown word or unbalanced brackets.
void AppendFields(const std::vector<Token>& tokens, std::size_t from, std::size_t to, CAlert& alert);

// The alert of a whole text.
CAlert Parse(const std::string& text);

// The printed form of every field (walking the bytes, not trusting the
// count); showUtf8 shows texts converted from windows-1251 to UTF-8.
std::string Format(const CAlert& alert, bool showUtf8 = false, int indent = 0);

// A text in the escaped form of Format.
std::string Quote(const std::string& text);
} // namespace alerttext
