// The lines of a settings file that a save gives back as they were read.
// The writer writes the model in its own order and spelling and leaves out
// what holds its default; the dealer library reads the saved file, and
// reads some of those lines otherwise (a key the editor does not know, a
// value it holds in another form, a default the library does not share).
// When a file is read, the lines a save of the unchanged model would not
// give back are kept; a save then puts each back where the model still
// writes what it wrote when the file was read, so that what the person did
// not change reaches the library as the library read it, and what the
// person changed is written as the writer writes it.
#pragma once

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"

namespace scrivel
{

// After the file was read into the model: keeps in the model the file's
// lines that the writer, given the same classes, does not write back. The
// file is the whole file as read (the reading lets go of the sections it
// has read).
void KeepLinesAsRead(TMemIniFile& file, TOptDealer& dealer, const vcl::TStrings& classes);

// Into the file the writer wrote of the model: the lines kept as read,
// where the model still writes what it wrote when the file was read.
void RestoreLinesAsRead(TMemIniFileEx& written, const TOptDealer& dealer);

} // namespace scrivel
