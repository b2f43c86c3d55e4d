// Text files a person hands the programs (settings, import files): the
// bytes of a whole file checked and made into the text of the one-byte code
// page (windows-1251) their readers take, so that no reader sees a mark or
// a byte it would read as part of its first line, and none reads a file it
// cannot read whole.
//
// Without a byte order mark the bytes are the code page's and pass as they
// are. A UTF-8 byte order mark at the start announces UTF-8: the mark goes
// and the rest is converted; a sequence that is not UTF-8, or a character
// the code page lacks, refuses the file. A UTF-16 or UTF-32 mark refuses it
// too (such a file is not a text of this code page), as does a NUL byte
// anywhere and, when the caller gives a bound, a line longer than it.
//
// Safe from any thread.
#pragma once

#include <cstddef>
#include <string>

namespace Library
{
namespace TextFile
{
enum class Fault
{
    None,
    // The file cannot be opened or read.
    Unreadable,
    // A NUL byte: a binary file, or a text with a byte no line may hold.
    Nul,
    // A UTF-16 or UTF-32 byte order mark.
    WideText,
    // Announced as UTF-8, but a sequence is not UTF-8 or names a character
    // windows-1251 has no byte for.
    NotConvertible,
    // A line longer than the caller's bound.
    LongLine,
};

struct Check
{
    Fault fault = Fault::None;
    // The line of the fault, counted from 1; 0 where the fault is the
    // whole file's.
    std::size_t line = 0;
    // The file began with a UTF-8 byte order mark.
    bool utf8 = false;

    explicit operator bool() const { return fault == Fault::None; }
};

// The text of the bytes; text is left empty unless the check passes.
// maxLine bounds a line's bytes (its end not counted); 0 for no bound.
Check Decode(const std::string& bytes, std::string& text, std::size_t maxLine = 0);
// Decode of the file's bytes; Unreadable when it cannot be read.
Check ReadFile(const std::string& path, std::string& text, std::size_t maxLine = 0);

// What the person is told, in windows-1251: the file named, the line where
// there is one, and that nothing of the file was used. language 1033 gives
// English, any other Russian.
std::string FaultText(const Check& check, const std::string& path, int language);
} // namespace TextFile
} // namespace Library
