#pragma once
// What the crash handler needs besides its exported calls: the file it
// writes the report to, the tables of signal descriptions and crash codes,
// and the notice record of SendVornikError.
//
// The report is written from the faulting thread inside the signal
// delivery, so everything on that path writes with write(2) into buffers on
// the stack: no allocation, no stdio, no locale, no lock of the logging
// API. What needs those (names of months and weekdays, the zone offset, the
// program's path, loading the unwinder) is prepared beforehand.

#include <cstddef>
#include <cstdint>

namespace ravek
{

// The descriptor of the events file that the asynchronous writer keeps
// open (-1: none); the crash report is appended to it. The writer sets it.
void SetCrashReportFile(int descriptor);
// Back to none, unless another writer has set its own meanwhile.
void ForgetCrashReportFile(int descriptor);

// Takes the month and weekday names of the current locale, the zone
// offset and the program path, and loads the unwinder. Done when the
// library loads and again by every util_set_se_translator.
void PrepareCrashReport();

// "integer divide by zero" and so on; "error type:<signal>" for a signal
// outside the four, written into buffer.
const char* DescribeSignal(int signal, int code, char* buffer, std::size_t size);
// 60012 and so on; signal * 100 + code outside the four.
std::int32_t CrashErrorCode(int signal, int code);

constexpr std::size_t kNoticeSize = 920;
constexpr std::int32_t kNoticeType = 34;

// The notice record of SendVornikError: little-endian, zero where unused.
void BuildNotice(unsigned char (&record)[kNoticeSize], std::int32_t second, std::int16_t third, std::int32_t fourth,
                 std::int32_t fifth, bool sixth, const char* text);

} // namespace ravek
