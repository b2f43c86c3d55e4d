// A certificate provider of the tests that initialises and offers nothing
// else: a verification through it finds no verification call.
#include "cpapi/cpapi.h"

extern "C"
{
    __attribute__((visibility("default"))) int CPAPI_InitializeLib(uint16_t, int, int, int, int, int, int, const char*,
                                                                   int, int, int, int, char*, int)
    {
        return 1;
    }

    __attribute__((visibility("default"))) void CPAPI_UninitializeLib(void*, void*, void*, void*)
    {
    }
}
