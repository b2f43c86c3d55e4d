// The lines of a settings file that a save gives back as they were read.
// The writer writes the model in its own order and spelling and leaves out
// what holds its default; the dealer library reads the saved file, and
// reads some of those lines otherwise (a key the editor does not know, a
// value it holds in another form, a default the library does not share).
// A save compares the model as the file was read with the file: a line a
// save of that model would not give back goes back as the file had it
// where the model still writes what it wrote of the file, so that what the
// person did not change reaches the library as the library read it, and
// what the person changed is written as the writer writes it.
//
// The comparison is made when the library is saved, not when it is opened:
// opening a large library reads it once, and a save whose model writes the
// file's own text back needs none.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"

namespace scrivel
{

// A line of the file as it was read, where a save of the model as read
// would not give it back: a key the writer leaves out or spells otherwise,
// or one the writer adds.
struct TLineAsRead
{
    AnsiString section;
    AnsiString key;
    // The file's value; none when the file has no such key.
    bool inFile = false;
    AnsiString value;
    // What the writer wrote of the key for the model as read; none when it
    // left it out.
    bool written = false;
    AnsiString writtenValue;
    // Whether the writer wrote the section for the model as read, and
    // whether the file has it.
    bool sectionWritten = false;
    bool sectionInFile = false;
};

// A section that keeps its lines in their file order, as read and as the
// writer wrote it for the model as read (none when it left it out).
struct TSectionAsRead
{
    AnsiString section;
    std::vector<AnsiString> lines;
    bool written = false;
    std::vector<AnsiString> writtenLines;
};

// The lines of a section whose keys the writer writes alike
// (RestrictionEntryKey): the dealer library holds each as a setting of its
// own, however its key is spelt, so they go back as the file has them,
// each once, where the writer still writes what it wrote of them for the
// model as read, and as the writer writes them once the person changed
// them.
struct TEntryLinesAsRead
{
    AnsiString section;
    AnsiString entryKey;
    // "key=value" in their order: the file's and the writer's.
    std::vector<AnsiString> lines;
    std::vector<AnsiString> writtenLines;
};

// A section the file spells otherwise than the writer: the file's header
// goes back (the dealer library finds some sections by their spelling).
struct TSectionSpelling
{
    AnsiString inFile;
    AnsiString written;
};

struct TLinesAsRead
{
    std::vector<TLineAsRead> lines;
    std::vector<TSectionAsRead> sections;
    std::vector<TEntryLinesAsRead> entries;
    std::vector<TSectionSpelling> spellings;
    // The sections above of records the file gave (a client's or a
    // template's, the firm's volume-based commission groups), by their
    // names in capitals, where the person moved the record: to the section
    // it has now, or nowhere (empty) for a record removed. A section of a record removed and made anew is that of none
    // of the file's records: the new record starts from nothing the old one
    // had. A section absent here stays where it is.
    std::unordered_map<AnsiString, AnsiString> movedRecords;
};

// The file's lines that the writer, given the same classes, does not write
// back of the model as the file was read (asRead).
TLinesAsRead KeepLinesAsRead(TMemIniFile& file, const TOptDealer& asRead, const vcl::TStrings& classes);

// Where the records of the kept lines' sections stand in the model now
// (edited), against the model as the file was read (asRead).
void FollowRecords(TLinesAsRead& kept, const TOptDealer& asRead, const TOptDealer& edited);

// Into the file the writer wrote of the model: the lines kept as read,
// where the model still writes what it wrote of the model as read.
void RestoreLinesAsRead(TMemIniFileEx& written, const TLinesAsRead& kept);

// The save of a library read from fileText: the writer's file of the model,
// with what the person did not change as fileText had it.
void WriteOptDealerOverFile(TMemIniFileEx& written, const TOptDealer& dealer, const vcl::TStrings& classes,
                            std::string_view fileText);

} // namespace scrivel
