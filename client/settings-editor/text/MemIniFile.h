// The settings file in memory. Sections are found without regard to case;
// the lines of a section are kept sorted by their whole text, comparing
// case-sensitively, each identical line once. Sections whose names begin
// with "changefutclientcodes_" (any case) keep their lines in the order
// given, repeats included. A ";" anywhere ends a line; key and value are
// trimmed at the first "=".
#pragma once

#include <unordered_map>
#include <vector>

#include "text/MivoListUtils.h"
#include "vcl/IniFiles.h"

namespace scrivel
{

class TMemIniFile : public vcl::TCustomIniFile
{
public:
    // Loads the file when the name is not empty and the file exists;
    // otherwise the object starts empty.
    explicit TMemIniFile(const AnsiString& fileName);
    ~TMemIniFile() override;
    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    AnsiString ReadString(const AnsiString& section, const AnsiString& key, const AnsiString& fallback) override;
    void WriteString(const AnsiString& section, const AnsiString& key, const AnsiString& value) override;
    // A line added beside any of the same key.
    void AddValue(const AnsiString& section, const AnsiString& key, const AnsiString& value);
    void AddFloat(const AnsiString& section, const AnsiString& key, double value);
    void ReadSection(const AnsiString& section, vcl::TStrings& strings) override;
    void ReadSections(vcl::TStrings& strings) override;
    // The sections whose names begin with the prefix, letter case ignored
    // in both alphabets (so every name a narrower case rule takes is among
    // them), in ReadSections' order; found through an index of the names,
    // not by a walk over every section.
    void ReadSectionsStartingWith(const AnsiString& prefix, vcl::TStrings& strings);
    void ReadSectionValues(const AnsiString& section, vcl::TStrings& strings) override;
    bool SectionExists(const AnsiString& section) override;
    bool ValueExists(const AnsiString& section, const AnsiString& key) override;
    void EraseSection(const AnsiString& section) override;
    void DeleteKey(const AnsiString& section, const AnsiString& key) override;
    // Each section as "[name]", its lines and one empty line.
    void BuildLines(vcl::TStrings& strings) const;
    // The CR LF text into an owner-only file beside the target, renamed
    // over it; a write error raises EFCreateError and leaves the old file.
    void UpdateFile() override;

    // The file's lines into sections; what came before is dropped.
    void ParseLines(const vcl::TStrings& lines);
    // The lines that hold a NUL byte (kept in them), for the reader to tell:
    // the section met before each (empty before the first) and the line as
    // the file held it.
    struct TNulLine
    {
        AnsiString section;
        AnsiString line;
    };
    const std::vector<TNulLine>& NulLines() const { return nulLines_; }
    void Clear();

    // The section's index, the one-entry cache first; keepCache leaves the
    // cache as it was. An index holds until a section is added or erased.
    int LookupSection(const AnsiString& name, bool keepCache);

private:
    TStringListEx* Lines(int index) const;
    TStringListEx* FindOrAddSection(const AnsiString& name);
    static TStringListEx* NewLineList(const AnsiString& name);
    static int FindKeyLine(const TStringListEx& lines, const AnsiString& key);
    void ForgetCache() const;
    // Sections are found by their case-folded name and added at the end; the
    // list is put in name order only when the order is asked for, so that
    // writing a file of many sections costs no insertion in the middle.
    void SortSections() const;
    void IndexSections() const;

    mutable TStringListEx sections_;
    mutable std::unordered_map<AnsiString, int> byName_;
    // The entries of byName_ in the order of their case-folded names, made
    // when a prefix is first asked for; emptied when a section comes or
    // goes.
    mutable std::vector<const std::pair<const AnsiString, int>*> byFoldedName_;
    std::vector<TNulLine> nulLines_;
    mutable bool ordered_ = true;
    mutable AnsiString cachedName_;
    mutable int cachedIndex_ = -1;
};

// The editor's settings file object.
class TMemIniFileEx : public TMemIniFile
{
public:
    using TMemIniFile::TMemIniFile;
};

} // namespace scrivel
