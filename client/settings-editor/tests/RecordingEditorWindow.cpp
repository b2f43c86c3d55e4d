#include "RecordingEditorWindow.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/HostServices.h"

namespace scrivel::testing
{
namespace
{

const vcl::FormRow kRecordingRows[] = {
#include "RecordingEditorWindow.def"
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

VCL_PUBLISH_BEGIN(TRecordingEditorWindow)
VCL_FIELD(cBoxLibrary)
VCL_FIELD(treeOptions)
VCL_HANDLER_LIST
VCL_PUBLISH_END()

TRecordingEditorWindow::TRecordingEditorWindow(vcl::TComponent* owner) : TformDealerEdit(owner)
{
    LoadForm(vcl::Definition("RecordingEditorWindow.def", kRecordingRows), Published());
    ++Made();
    ++Alive();
}

TRecordingEditorWindow::~TRecordingEditorWindow()
{
    // A window that goes leaves no handle of its own behind for the next test.
    if (HostWindowHandle() == Handle())
    {
        SetHostWindowHandle(nullptr);
    }
    --Alive();
}

void TRecordingEditorWindow::Install()
{
    RegisterEditorWindowClass<TRecordingEditorWindow>();
    Sessions().clear();
    Decide() = nullptr;
    Groups().clear();
    Made() = 0;
    Alive() = 0;
    SelectedNodes().clear();
}

std::vector<EditSession>& TRecordingEditorWindow::Sessions()
{
    static std::vector<EditSession> sessions;
    return sessions;
}

TRecordingEditorWindow::Script& TRecordingEditorWindow::Decide()
{
    static Script script;
    return script;
}

std::set<std::string>& TRecordingEditorWindow::Groups()
{
    static std::set<std::string> groups;
    return groups;
}

int& TRecordingEditorWindow::Made()
{
    static int made = 0;
    return made;
}

int& TRecordingEditorWindow::Alive()
{
    static int alive = 0;
    return alive;
}

bool TRecordingEditorWindow::EditLibrary(const AnsiString& path, const AnsiString& name, int index, bool held,
                                         bool viewOnly)
{
    EditSession session;
    session.path = path;
    session.name = name;
    session.index = index;
    session.held = held;
    session.viewOnly = viewOnly;
    session.file = ReadAll(path);
    for (int i = 0; i < cBoxLibrary->Items().Count(); ++i)
    {
        session.libraryBox += (i ? "|" : "") + cBoxLibrary->Items().Strings(i);
    }
    // The pickers open over this window while the session lasts, and over
    // the owner they had before it afterwards.
    struct HostWindowDuringSession
    {
        HWND previous = HostWindowHandle();
        explicit HostWindowDuringSession(HWND window) { SetHostWindowHandle(window); }
        ~HostWindowDuringSession() { SetHostWindowHandle(previous); }
    } hostWindow(Handle());
    const std::optional<std::string> edited = Decide() ? Decide()(session) : std::nullopt;
    session.accepted = edited.has_value();
    if (!session.accepted)
    {
        if (held)
        {
            UnlockDealerLib(name);
        }
    }
    else if (held)
    {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << *edited;
        }
        session.saved = SaveDealerLibFile(name, path);
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    session.fileLeft = std::filesystem::exists(path, ignored);
    Sessions().push_back(session);
    return session.accepted;
}

std::vector<int>& TRecordingEditorWindow::SelectedNodes()
{
    static std::vector<int> nodes;
    return nodes;
}

void TRecordingEditorWindow::SelectOptionNode(vcl::TTreeNode* node)
{
    if (node != nullptr)
    {
        SelectedNodes().push_back(node->AbsoluteIndex());
    }
    TformDealerEdit::SelectOptionNode(node);
}

bool TRecordingEditorWindow::GroupOfInstrumentsExists(const AnsiString& name) const
{
    return Groups().count(name) != 0;
}

bool TRecordingEditorWindow::GroupsOfInstrumentsChangeCheck(const AnsiString&, const std::optional<AnsiString>&,
                                                            AnsiString&)
{
    return true;
}

bool TRecordingEditorWindow::ComplexInstrumentTypeChangeCheck(const AnsiString&, const std::optional<AnsiString>&,
                                                              AnsiString&)
{
    return true;
}

} // namespace scrivel::testing
