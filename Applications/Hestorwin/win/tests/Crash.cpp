// Faults on purpose with the mini-dump filter as the unhandled-exception
// filter: the dump lands in dmp below this program's folder.
#include "MiniDump.h"

int main()
{
    hestor::win::InitProgramFolder();
    SetUnhandledExceptionFilter(&ExcFilterWithMiniDump);
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
