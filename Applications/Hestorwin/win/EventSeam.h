// The Windows build's way to the events library. The events library itself
// has no Windows build here (it needs Boost and zlib), so this seam takes its
// place for the Windows units and their tests, and it is the only Windows
// stand-in: it keeps the calls' names and printf-style forms and writes each
// call as one line into one file, the formatted text followed by the line
// feed that ends every record of the events library. Every call may come
// from any thread; lines of concurrent calls never mix.
#pragma once

extern "C"
{
    void devent(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
    void event(const char* format, ...) __attribute__((format(printf, 1, 2)));
}

namespace hestor::win
{

// The file the lines go to, kept as text. Until it is set, the lines go to
// the running program's path with ".log" in place of ".exe", so that a
// program the service control manager starts logs beside itself.
void SetEventSeamFile(const char* path);
const char* GetEventSeamFile();

} // namespace hestor::win
