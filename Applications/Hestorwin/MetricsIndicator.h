// The metrics indicator: an optional diagnostic thread that writes the
// server's resident memory and processor use into the events log at a fixed
// period. It runs only when the environment variable start_metrics holds a
// positive number of seconds, and reaches the logging library by name among
// the libraries already loaded, so that it works without the rest of the
// server.
#pragma once

#include <string>

namespace hestor::metrics
{

// Reads start_metrics and, when it is a positive number of seconds, starts
// the indicator thread that logs into logPath (events and errors alike, mark
// "MA_L"). The window form (window true) has no display on Linux. Called once
// by main, before the service object is built.
void StartMetricsIndicator(bool window, const char* logPath);

// Wakes the indicator thread and waits for it to end; nothing when none runs.
// main calls it before it returns, so that the thread never logs while the
// process tears its libraries down.
void StopMetricsIndicator();

// The thread body: binds the logging library by name, then logs
// " Mem: %s CPU: %.2f" every `seconds` until stopped.
void MetricsIndicatorConsoleThreadProc(int seconds, const std::string& logPath);
// The on-screen form: on Windows a box with MetricsText drawn straight onto
// the screen at (0, 30) every 500 ms, forever; nothing on Linux.
void MetricsIndicatorGuiThreadProc();

// Resident set size in KiB from /proc/self/status (on Windows the working
// set), -1 when it cannot be read.
long GetMemUsage();
// Processor use since the previous call in hundredths of a percent of one
// processor (10000 = one processor fully busy); all bits set when no clock
// tick passed since the previous call. The first call measures from zero.
// Only the indicator thread calls it.
unsigned long GetCpuUsage();
// The decimal text with an apostrophe before every group of three digits
// counted from the right: 1234567 -> "1'234'567", -123 -> "-'123".
std::string Format(long value);
// The text of the on-screen indicator: "Mem: %s\nCPU: %.2f" of the memory
// use in KiB (Format) and the processor load in hundredths of a percent.
std::string MetricsText(long memoryKib, unsigned long cpuHundredths);

// A debugging aid: appends "[MM/DD hh:mm:ss.mmm] text " (no line break) to
// "log.log.log" in the working folder, which the first call empties.
void MyLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace hestor::metrics
