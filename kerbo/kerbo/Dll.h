#pragma once
// kerbo::Dll: one dynamically loaded shared library. It loads the file when
// built, looks functions up by name and unloads the file when destroyed.
// Failures are kerbo::Dll::Error exceptions whose texts name the file, the
// function and the loader's own explanation.
//
// A Dll is movable, not copyable; an object belongs to one thread at a time.

#include "kerbo/Exception.h"

#include <memory>
#include <string>

namespace kerbo
{

class Dll
{
public:
    class Error : public mivo::Exception
    {
    public:
        explicit Error(const char* text) : mivo::Exception(text) {}
        ~Error() override;
    };

    // "Failed to load DLL file "<path>" (<code>). <explanation>"
    class LoadError : public Error
    {
    public:
        LoadError(const Dll& dll, int code, const std::string& explanation);
        ~LoadError() override;
    };

    // "Failed to find function "<name>" in DLL "<path>" (<code>). <explanation>"
    class FuncNotFoundError : public Error
    {
    public:
        FuncNotFoundError(const Dll& dll, const char* function, int code, const std::string& explanation);
        ~FuncNotFoundError() override;
    };

    // Error codes of the two failures: nothing to load or nothing loaded,
    // and a name the file does not export.
    static constexpr int kNotLoaded = 9;
    static constexpr int kNoSuchFunction = 29;

    // Loads path; throws LoadError when it cannot be loaded.
    explicit Dll(const std::string& path);
    // Loads path without throwing. When loading fails and errorText is
    // given, it receives the LoadError text.
    Dll(const std::string& path, std::string* errorText);

    Dll(Dll&& other) noexcept;
    Dll& operator=(Dll&& other);
    Dll(const Dll&) = delete;
    Dll& operator=(const Dll&) = delete;
    ~Dll();

    bool IsLoaded() const;
    void* GetNativeHandle() const;
    const std::string& GetPath() const { return path_; }

    // Never throws; false when nothing is loaded.
    bool HasFunction(const char* name) const;
    // Throws FuncNotFoundError: code 9 when nothing is loaded, 29 when the
    // file does not export name. Cast the result to the function's type.
    void* GetFunction(const char* name) const;

private:
    struct Handle;

    // Answers the error code and explanation on failure, 0 on success.
    int Load(std::string& explanation);

    std::string path_;
    std::unique_ptr<Handle> handle_;
};

} // namespace kerbo
