// The crash-dump writer as the server's signal handling calls it:
// build_dump(path, minimised, debug-log, compressed) answers 0 when a core
// file of the running process was written at the path, any other value on
// failure. When the build has no dump writer, a stand-in logs that no dump
// can be written and answers -1.
#pragma once

#ifdef HESTOR_HAVE_DUMP_WRITER
#include "BuildDump.h"
#else
extern "C" int build_dump(const char* path, int mini, int debug, int compress);
#endif
