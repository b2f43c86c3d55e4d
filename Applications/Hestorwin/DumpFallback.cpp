// Used only when the build has no crash-dump writer.
#include "DumpWriter.h"

#include <ravek/events.h>

extern "C" int build_dump(const char* path, int /*mini*/, int /*debug*/, int /*compress*/)
{
    devent(0, "No crash-dump writer in this build: no dump written to [%s].", path ? path : "");
    return -1;
}
