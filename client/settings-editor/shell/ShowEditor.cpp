#include "shell/ShowEditor.h"

#include <exception>
#include <memory>

#include "dialogs/Dialogs.h"
#include "dialogs/Searching.h"
#include "host/HostCallbacks.h"
#include "resources/Texts.h"
#include "shell/DealerLibs.h"
#include "text/DealerEditorUtils.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace scrivel
{
namespace
{

// The build language, the thread's text language and the loading mode as
// they were, put back however the editor ends.
class LanguageScope
{
public:
    explicit LanguageScope(LANGID language) : build_(BuildLanguage()), text_(vcl::TextLanguage())
    {
        SetBuildLanguage(language);
        vcl::SetTextLanguage(language);
    }
    ~LanguageScope()
    {
        SetBuildLanguage(build_);
        vcl::SetTextLanguage(text_);
    }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    LANGID build_;
    LANGID text_;
};

// An error that nothing inside caught must not cross into the host, a
// library built apart: it is told, and the editor ends.
void ReportUncaught(const AnsiString& text)
{
    if (LoadingMode())
    {
        EndLoadingMode();
    }
    try
    {
        ShowMessage(text);
    }
    catch (...)
    {
    }
}

} // namespace

int ShowEditor(LANGID buildLanguage)
{
    LanguageScope language(buildLanguage);
    try
    {
        SetupDateFormats();
        int rights = 0;
        if (!ResolveHostCallbacks(rights))
        {
            return 0;
        }
        auto chooser = std::make_unique<TformDealerLibs>(vcl::Application);
        // The search dialog the main window's grids share, as long as the
        // chooser; it goes first.
        auto searching = std::make_unique<TformSearching>(nullptr);
        chooser->SetRights(rights);
        chooser->ShowModal();
        searching.reset();
        chooser.reset();
        return -1;
    }
    catch (const vcl::EAbort&)
    {
    }
    catch (const vcl::Exception& error)
    {
        ReportUncaught(error.Message());
    }
    catch (const std::exception& error)
    {
        ReportUncaught(error.what());
    }
    catch (...)
    {
        ReportUncaught(Text(TextId::InternalError));
    }
    return 0;
}

} // namespace scrivel
