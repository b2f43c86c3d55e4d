#include "kerbo/Dll.h"

#include "kerbo/Assert.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <sstream>

namespace kerbo
{

namespace
{

std::string LoadErrorText(const std::string& path, int code, const std::string& explanation)
{
    std::ostringstream text;
    text << "Failed to load DLL file \"" << path << "\" (" << code << "). " << explanation;
    return text.str();
}

std::string FunctionErrorText(const char* function, const std::string& path, int code, const std::string& explanation)
{
    std::ostringstream text;
    text << "Failed to find function \"";
    // A missing name ends the text here, as a stream stops at a null text.
    if (!function)
        return text.str();
    text << function << "\" in DLL \"" << path << "\" (" << code << "). " << explanation;
    return text.str();
}

// The loader's pending error text, which reading also clears.
std::string TakeLoaderError()
{
    const char* text = ::dlerror();
    return text ? text : "";
}

std::string Explain(const char* what, const std::string& loaderText)
{
    std::string explanation = what;
    if (!loaderText.empty())
        explanation += ": " + loaderText;
    return explanation;
}

bool IsRunningProgram(const std::string& path)
{
    struct stat file
    {
    };
    struct stat self
    {
    };
    return ::stat(path.c_str(), &file) == 0 && ::stat("/proc/self/exe", &self) == 0 && file.st_dev == self.st_dev &&
           file.st_ino == self.st_ino;
}

} // namespace

struct Dll::Handle
{
    void* native = nullptr;

    ~Handle()
    {
        if (native)
            ::dlclose(native);
    }
};

Dll::Error::~Error() = default;

Dll::LoadError::LoadError(const Dll& dll, int code, const std::string& explanation)
    : Error(LoadErrorText(dll.GetPath(), code, explanation).c_str())
{
}

Dll::LoadError::~LoadError() = default;

Dll::FuncNotFoundError::FuncNotFoundError(const Dll& dll, const char* function, int code,
                                          const std::string& explanation)
    : Error(FunctionErrorText(function, dll.GetPath(), code, explanation).c_str())
{
}

Dll::FuncNotFoundError::~FuncNotFoundError() = default;

Dll::Dll(const std::string& path) : path_(path)
{
    std::string explanation;
    const int code = Load(explanation);
    if (code != 0)
        throw LoadError(*this, code, explanation);
}

Dll::Dll(const std::string& path, std::string* errorText) : path_(path)
{
    std::string explanation;
    const int code = Load(explanation);
    if (code != 0 && errorText)
        *errorText = LoadError(*this, code, explanation).what();
}

Dll::Dll(Dll&& other) noexcept : path_(std::move(other.path_)), handle_(std::move(other.handle_))
{
    other.path_.clear();
}

Dll& Dll::operator=(Dll&& other)
{
    if (this == &other)
    {
        mivo::AssertFailImpl("this != &rhs", "operator=", __FILE__, __LINE__);
        return *this;
    }
    path_ = std::move(other.path_);
    other.path_.clear();
    handle_ = std::move(other.handle_); // closes the file held before
    return *this;
}

Dll::~Dll() = default;

int Dll::Load(std::string& explanation)
{
    handle_.reset();
    if (path_.empty())
    {
        explanation = "Loading the shared library failed: no file name was given.";
        return kNotLoaded;
    }
    void* native = ::dlopen(path_.c_str(), RTLD_LAZY);
    if (!native)
    {
        const std::string loaderText = TakeLoaderError();
        // The program itself is no shared library, yet its own exported
        // functions can be looked up through the loader's handle for it.
        if (IsRunningProgram(path_))
            native = ::dlopen(nullptr, RTLD_LAZY);
        if (!native)
        {
            explanation = Explain("Loading the shared library failed", loaderText);
            return kNotLoaded;
        }
    }
    TakeLoaderError();
    handle_ = std::make_unique<Handle>();
    handle_->native = native;
    return 0;
}

bool Dll::IsLoaded() const
{
    return handle_ && handle_->native;
}

void* Dll::GetNativeHandle() const
{
    return IsLoaded() ? handle_->native : nullptr;
}

bool Dll::HasFunction(const char* name) const
{
    if (!IsLoaded() || !name)
        return false;
    TakeLoaderError();
    const bool found = ::dlsym(handle_->native, name) != nullptr;
    TakeLoaderError();
    return found;
}

void* Dll::GetFunction(const char* name) const
{
    if (!IsLoaded())
        throw FuncNotFoundError(*this, name, kNotLoaded, "The shared library is not loaded.");
    if (!name)
        throw FuncNotFoundError(*this, name, kNoSuchFunction, "No function name was given.");
    TakeLoaderError();
    void* address = ::dlsym(handle_->native, name);
    const std::string loaderText = TakeLoaderError();
    if (!address)
        throw FuncNotFoundError(*this, name, kNoSuchFunction,
                                Explain("The shared library does not export the function", loaderText));
    return address;
}

} // namespace kerbo
