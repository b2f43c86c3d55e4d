// The settings file of the system: an ini file addressed by section and key,
// read as text, as an unsigned number, as a whole section of records or
// lines, or as a map, and written key by key.
//
// Format as this class reads it: lines; "[name]" opens a section; a record
// line is key "=" value; a line whose first character is ";" is a comment.
// Leading spaces and tabs and trailing spaces, tabs, carriage returns and
// line feeds are not part of a line. Section names and keys compare without
// regard to case, except in GetStrings and GetValuesMap, which compare with
// it.
//
// Single values go through the private-profile calls (PrivateProfile.h);
// values the 32,001-byte read of those calls may have cut, whole sections
// and the section list are read by the class itself. Writing goes through
// the private-profile writer, which takes a value of any length whole and
// replaces the file with one rename, so a failed write leaves the old file.
//
// The object holds only the file's full path: no lock and no open file
// between calls. Readers and writers of one file in several threads are not
// serialised here; callers that write concurrently serialise themselves.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Library
{
namespace Ini
{
class CIniFile
{
public:
    // One key-value pair of a section.
    struct CRecord
    {
        CRecord() = default;
        CRecord(const std::string& key, const std::string& value) : m_key(key), m_value(value) {}
        bool operator==(const CRecord& other) const { return m_key == other.m_key && m_value == other.m_value; }

        std::string m_key;
        std::string m_value;
    };

    // The path is made absolute against the program's folder; the file is
    // not opened here and need not exist.
    explicit CIniFile(const std::string& path);
    virtual ~CIniFile() = default;

    // The file's full path.
    const std::string& GetPath() const { return m_path; }

    // True when the path names an existing regular file. A failure of the
    // file system is logged ("Error: %s", level 0) and answers false.
    bool IsFile() const;

    // The value as text; the default when the file or the key is missing.
    std::string GetValue(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    // The value as a decimal number; the default for a missing key, 0 (not
    // the default) when the file does not exist.
    unsigned int GetValue(const std::string& section, const std::string& key, unsigned int defaultValue) const;
    // GetValue as a number; 0 when it lies outside minimum..maximum, both
    // compared as signed numbers.
    unsigned int GetValueWithRange(const std::string& section, const std::string& key, unsigned int defaultValue,
                                   int minimum, int maximum) const;

    // Every section name in file order, repeated sections as often as they
    // occur.
    std::vector<std::string> GetSections() const;
    bool SectionExist(const std::string& section) const;
    // The records of the first section of that name, in file order;
    // comments and lines without "=" are skipped, a value keeps every "="
    // after the first one.
    std::vector<CRecord> GetRecords(const std::string& section) const;
    // Every non-empty trimmed line of the first section whose header equals
    // "[section]" with its case, comments included.
    std::vector<std::string> GetStrings(const std::string& section) const;
    // From GetStrings: blanks and tabs removed, lines of exactly two
    // non-empty "="-separated parts, a later key overriding an earlier one.
    std::map<std::string, std::string> GetValuesMap(const std::string& section) const;

    // Writes one key; false when the file does not exist (this class never
    // creates a settings file) or the write failed.
    bool SetValue(const std::string& section, const std::string& key, const std::string& value);
    // Writes the number as decimal text, only when the file exists.
    void SetValue(const std::string& section, const std::string& key, unsigned int value);
    // SetValue of each record in order; stops at the first failure and
    // answers false; true otherwise (an empty list too).
    bool SetRecords(const std::string& section, const std::vector<CRecord>& records);
    // Replaces the section's key lines by data, a sequence of zero-terminated
    // "key=value" texts ended by an empty text (null removes the section).
    bool SetStrings(const std::string& section, const char* data);

private:
    bool ReadLines(std::vector<std::string>& lines) const;
    // The value read line by line, for values the private-profile buffer may
    // have cut; false when the key is not there.
    bool FindLongValue(const std::string& section, const std::string& key, std::string& value) const;

    std::string m_path;
};
} // namespace Ini
} // namespace Library
