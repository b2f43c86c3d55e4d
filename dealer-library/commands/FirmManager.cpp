#include "FirmManager.h"
#include "FirmManagerCalls.h"

#include "IniSection.h"

#include "LogWriter.h"
#include "SettingTypes.h"
#include "SettingsNormalizer.h"
#include "StorageHub.h"
#include "StringUtils.h"

#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <strings.h>
#include <type_traits>
#include <utility>

namespace DL
{
void TInfoStorage::pImplDeleter::operator()(Impl* impl) const
{
    if (impl == nullptr)
        return;
    impl->model.reset();
    impl->hub.reset();
    delete impl;
}

template <class... Source>
TInfoStorage::Impl* TInfoStorage::Build(bool withModel, Source&&... source)
{
    std::unique_ptr<Impl, pImplDeleter> impl(new Impl);
    impl->hub = std::make_unique<TStorageHub>(std::forward<Source>(source)...);
    if (withModel)
    {
        impl->model = std::make_unique<Storage>(impl->hub->GetOldParserPointer());
        // The hub's set members read and keep this model.
        impl->hub->AttachSetModel(impl->model.get());
    }
    return impl.release();
}

TInfoStorage::TInfoStorage(const char* source, int sourceType, bool withModel)
    : m_impl(Build(withModel, source, sourceType))
{
}

TInfoStorage::TInfoStorage(const std::string& text, bool withModel) : m_impl(Build(withModel, text))
{
}

TInfoStorage::TInfoStorage(std::string&& text, bool withModel) : m_impl(Build(withModel, std::move(text)))
{
}

TInfoStorage::TInfoStorage(std::unique_ptr<TIniParser> reader, bool withModel)
    : m_impl(Build(withModel, std::move(reader)))
{
}

bool TInfoStorage::Refresh(const char* source, int sourceType, bool withModel)
{
    std::unique_ptr<Impl, pImplDeleter> fresh(Build(withModel, source, sourceType));
    TLogWriter* writer = m_impl->hub->LogWriter();
    fresh->hub->ActivateLog(writer);
    m_impl.swap(fresh);
    return true;
}

void TInfoStorage::ActivateLog(TLogWriter* writer)
{
    m_impl->hub->ActivateLog(writer);
}

void TInfoStorage::DeactivateLog()
{
    m_impl->hub->DeactivateLog();
}

int32_t TInfoStorage::InitLite(const char* text)
{
    return m_impl->hub->InitLite(text);
}

int32_t TInfoStorage::SaveSettingsToMemory(char** out)
{
    return m_impl->hub->SaveSettingsToMemory(out);
}

int32_t TInfoStorage::FreeMemory(void** holder)
{
    return m_impl->hub->FreeMemory(holder);
}

TStorageHub& TInfoStorage::Hub()
{
    return *m_impl->hub;
}

Storage* TInfoStorage::Model()
{
    return m_impl->model.get();
}

Storage& TInfoStorage::TypedModel()
{
    return m_impl->model != nullptr ? *m_impl->model : m_impl->hub->SetModel();
}

int32_t TInfoStorage::RenameMarginTemplate(const char* oldName, const char* newName)
{
    if (oldName == nullptr || *oldName == '\0' || newName == nullptr || *newName == '\0')
        return MDL_INVALID_ARGUMENT;
    if (IsTemplateCodeLengthGreaterMaxLength(oldName) || IsTemplateCodeLengthGreaterMaxLength(newName))
        return MDL_TEMPLATE_CODE_TOO_LONG;
    Storage& model = TypedModel();
    // The model holds the template's sets exactly as the file does, so
    // their names tell the hub which set sections move with the template.
    const std::string held = model.MarginTemplateSpelling(oldName);
    // Set names compare as the library's section names do.
    std::set<std::string, StringMapComparerFunc> names;
    for (const auto& [setName, set] : model.GetSetOfInstrumentsByTemplateEx(held))
        names.insert(setName);
    // A set section the model could not read is the template's all the
    // same: left under the old name it would belong to no template.
    const std::string head = "cl" + std::string(oldName) + "_SetOfInstruments_";
    const std::string tail = "_Template";
    for (const auto& [section, keys] : m_impl->hub->GetOldParserPointer()->GetSections())
        if (section.size() > head.size() + tail.size() &&
            strncasecmp(section.c_str(), head.c_str(), head.size()) == 0 &&
            strcasecmp(section.c_str() + section.size() - tail.size(), tail.c_str()) == 0)
            names.insert(section.substr(head.size(), section.size() - head.size() - tail.size()));
    const std::vector<std::string> setNames(names.begin(), names.end());
    const int32_t code = m_impl->hub->RenameMarginTemplate(setNames, oldName, newName);
    if (code == MDL_OK)
        model.RenameMarginTemplate(held, newName);
    return code;
}

struct TFirmManager::Impl
{
    std::map<std::string, std::unique_ptr<TInfoStorage>> firms;
    TLogWriter* logWriter = nullptr;
};

void TFirmManager::pImplDeleter::operator()(Impl* impl) const
{
    if (impl == nullptr)
        return;
    for (auto& [firm, storage] : impl->firms)
        storage.reset();
    impl->firms.clear();
    delete impl;
}

TFirmManager::TFirmManager() : m_impl(new Impl)
{
}

namespace
{
const char* RequiredFirm(const char* firm)
{
    if (firm == nullptr)
        throw std::invalid_argument("A dealer library needs a firm code.");
    return firm;
}
} // namespace

TInfoStorage* TFirmManager::AddInfoStorage(const char* firm, const char* source, int sourceType)
{
    RequiredFirm(firm);
    if (m_impl->logWriter != nullptr)
    {
        // The text of a library is not written to the log, only its size.
        if (sourceType == TIniParser::SOURCE_TEXT)
            m_impl->logWriter->Write(15,
                                     "TFirmManager::AddInfoStorage: firm_id= %s, ini_source_type= %d, "
                                     "ini_source_name= (settings text of %zu bytes)",
                                     firm, sourceType, source == nullptr ? std::size_t{0} : std::strlen(source));
        else
            m_impl->logWriter->Write(15,
                                     "TFirmManager::AddInfoStorage: firm_id= %s, ini_source_type= %d, "
                                     "ini_source_name= %s",
                                     firm, sourceType, source == nullptr ? "" : source);
    }
    return File(firm, std::make_unique<TInfoStorage>(source, sourceType, true));
}

TInfoStorage* TFirmManager::AddInfoStorage(const char* firm, const std::string& text)
{
    RequiredFirm(firm);
    if (m_impl->logWriter != nullptr)
        m_impl->logWriter->Write(15,
                                 "TFirmManager::AddInfoStorage: firm_id= %s, ini_source_type= %d, "
                                 "ini_source_name= (settings text of %zu bytes)",
                                 firm, TIniParser::SOURCE_TEXT, text.size());
    return File(firm, std::make_unique<TInfoStorage>(text, true));
}

TInfoStorage* TFirmManager::File(const char* firm, std::unique_ptr<TInfoStorage> storage)
{
    if (m_impl->logWriter != nullptr)
        storage->ActivateLog(m_impl->logWriter);
    std::unique_ptr<TInfoStorage>& slot = m_impl->firms[firm];
    slot = std::move(storage);
    return slot.get();
}

TInfoStorage* TFirmManager::GetInfoStorage(const char* firm)
{
    if (firm == nullptr)
        return nullptr;
    const auto found = m_impl->firms.find(firm);
    return found == m_impl->firms.end() ? nullptr : found->second.get();
}

int32_t TFirmManager::FinishWorkWithFirm(const char* firm)
{
    const auto found = m_impl->firms.find(RequiredFirm(firm));
    if (found == m_impl->firms.end())
        return MDL_NOT_FOUND;
    m_impl->firms.erase(found);
    return MDL_OK;
}

void TFirmManager::ActivateLog(TLogWriter* writer)
{
    m_impl->logWriter = writer;
    for (auto& [firm, storage] : m_impl->firms)
        storage->ActivateLog(writer);
}

void TFirmManager::DeactivateLog()
{
    m_impl->logWriter = nullptr;
    for (auto& [firm, storage] : m_impl->firms)
        storage->DeactivateLog();
}
} // namespace DL

DL::TFirmManager m_firmManager;

int32_t MDL_LoadSettingsForFirm(const char* firm, const char* source, int32_t kind)
{
    return m_firmManager.AddInfoStorage(firm, source, kind) == nullptr ? MDL_NO_FIRM_LIBRARY : MDL_OK;
}

int32_t MDL_LoadSettingsForFirmFromText(const char* firm, const std::string& text)
{
    return m_firmManager.AddInfoStorage(firm, text) == nullptr ? MDL_NO_FIRM_LIBRARY : MDL_OK;
}

void MDL_GiveBackFreedMemory()
{
    DL::GiveBackFreedMemory();
}

int32_t MDL_NormaliseSettingsText(std::string& text, ESettingsTextFault* fault)
{
    ESettingsTextFault found = ESettingsTextFault::None;
    if (fault == nullptr)
        fault = &found;
    *fault = ESettingsTextFault::None;
    if (text.find('\0') != std::string::npos)
    {
        *fault = ESettingsTextFault::NulByte;
        std::string().swap(text);
        return MDL_INVALID_ARGUMENT;
    }
    const bool empty = text.empty();
    const std::size_t size = text.size();
    const bool large = size >= kLargeSettingsText;
    std::string rendered;
    {
        // The reader keeps the buffer of its last large text for the next
        // one; the library of a store is never loaded again from this text,
        // so its buffer goes back to the system with the library, however
        // the reading ends.
        struct KeptCopyDrop
        {
            ~KeptCopyDrop() { DL::DropKeptTextCopy(); }
        } dropKeptCopy;
        // The reader keeps the text itself.
        std::unique_ptr<TIniParser> reader = DL::TStorageHub::ReadSettingsText(std::move(text));
        text = std::string();
        if (!empty && reader->GetSections().empty())
        {
            *fault = ESettingsTextFault::NoSection;
            return MDL_INVALID_ARGUMENT;
        }
        // What is stored is the library as the module renders it, the text
        // that a library changed by commands stores and that the full
        // settings hand out: one library, one text, whichever way it is
        // stored. A text the module cannot load throws as loading it would.
        DL::TInfoStorage storage(std::move(reader), true);
        // The lists of section names the build asked for hold every name
        // three times over, and the rendering needs none of them.
        storage.Hub().GetOldParserPointer()->DropSectionNames();
        // The reading freed blocks as it grew (its entries, its runs), which
        // the allocator keeps resident; they are given back before the
        // rendering grows beside the library.
        if (large)
            MDL_GiveBackFreedMemory();
        // The rendering is about as long as the text: room for it is made
        // at once, so that it is not grown by doubling, the old and the new
        // block held together.
        rendered.reserve(size + size / 16 + 4096);
        storage.Hub().RenderUnordered(rendered);
    }
    // What the library held is freed but still kept by the allocator; the
    // ordering next holds the rendering twice over, so it is given back
    // first rather than held beside them.
    if (large)
        MDL_GiveBackFreedMemory();
    if (!NormalizeSettingsText(rendered))
        return MDL_NOT_COMPLETED;
    text = std::move(rendered);
    return MDL_OK;
}

int32_t MDL_SaveSettingsToFile(const char* firm)
{
    return m_firmManager.GetInfoStorage(firm) == nullptr ? MDL_NO_FIRM_LIBRARY : MDL_OK;
}

int32_t MDL_SaveSettingsToMemory(const char* firm, char** text)
{
    DL::TInfoStorage* storage = m_firmManager.GetInfoStorage(firm);
    if (storage == nullptr)
        return MDL_NO_FIRM_LIBRARY;
    return storage->SaveSettingsToMemory(text);
}

int32_t MDL_FreeMemory(const char* firm, void** holder)
{
    DL::TInfoStorage* storage = m_firmManager.GetInfoStorage(firm);
    return storage == nullptr ? MDL_NO_FIRM_LIBRARY : storage->FreeMemory(holder);
}

int32_t MDL_FinishWorkWithFirm(const char* firm)
{
    return m_firmManager.FinishWorkWithFirm(firm);
}

namespace DL
{
namespace
{
template <int... Part>
THubInvokers AllHubInvokers(std::integer_sequence<int, Part...>)
{
    THubInvokers invokers;
    (AddHubInvokers<Part + 1>(invokers), ...);
    return invokers;
}

const THubInvokers& Invokers()
{
    static const THubInvokers invokers = AllHubInvokers(std::make_integer_sequence<int, kHubCallParts>{});
    return invokers;
}
} // namespace

bool InvokeHubCall(const std::string& name, const char* firm, const std::vector<std::string>& args, int32_t& code,
                   std::string& out, std::vector<void*>* handed)
{
    const auto found = Invokers().find(name);
    return found != Invokers().end() && found->second(firm, args, code, out, handed);
}

std::size_t HubRegisteredBlocks(const char* firm)
{
    TInfoStorage* storage = m_firmManager.GetInfoStorage(firm);
    return storage == nullptr ? 0 : storage->Hub().RegisteredBlocks();
}

std::vector<std::string> HubCallNames()
{
    std::vector<std::string> names;
    for (const auto& [name, invoker] : Invokers())
        names.push_back(name);
    return names;
}
} // namespace DL
