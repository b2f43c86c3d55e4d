// Sanitizer settings of the module's test programs.
//
// The password store is loaded at run time and keeps thread-local state;
// the leak checker of this toolchain misreads the dynamic thread storage of
// such a library when it scans the threads at exit and stops with a fatal
// error instead of a report. It scans everything else as usual.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
