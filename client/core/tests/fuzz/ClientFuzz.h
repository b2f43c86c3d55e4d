// What the client's fuzz targets share: the bytes of one run as a file on
// disk (the readers under test open files by path), and a window model that
// answers every box at once, so that a reader that shows its error box goes
// on instead of waiting for a person. The boxes of a run are kept for the
// target's own checks.
#pragma once

#include <windows.h>

#include <win32ui/Presenter.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace clientfuzz
{
// A folder of this process under the system's temporary folder.
inline const std::string& Folder()
{
    static const std::string folder = []
    {
        char pattern[] = "/tmp/clientfuzz.XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr)
            std::abort();
        return std::string(made);
    }();
    return folder;
}

// Writes the bytes to the named file of the folder, replacing what a run
// before left there; the file's path.
inline std::string WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = Folder() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    return path;
}

// The bytes of the named file of the folder, to see whether a reader
// changed it.
inline std::string ReadFile(const std::string& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb"))
    {
        char chunk[4096];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            bytes.append(chunk, got);
        std::fclose(file);
    }
    return bytes;
}

// Every modal window of this thread ends as soon as it runs: a box with its
// first answer, any other dialog cancelled.
inline void AnswerEveryBox()
{
    win32ui::SetModalIdleHandler(
        [](HWND modal)
        {
            if (win32ui::IsMessageBoxWindow(modal))
            {
                const std::vector<int> buttons = win32ui::MessageBoxButtons(modal);
                EndDialog(modal, buttons.empty() ? IDOK : buttons.front());
                return true;
            }
            if (IsWindow(modal) && !EndDialog(modal, IDCANCEL))
                DestroyWindow(modal);
            return true;
        });
}

// The boxes raised since the last call.
inline std::vector<win32ui::MessageBoxRecord> TakeBoxes()
{
    std::vector<win32ui::MessageBoxRecord> boxes = win32ui::MessageBoxLog();
    win32ui::ClearMessageBoxLog();
    return boxes;
}

// A broken promise of the reader: stops the fuzzer with the reason.
inline void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "clientfuzz: %s\n", what);
        std::abort();
    }
}
} // namespace clientfuzz
