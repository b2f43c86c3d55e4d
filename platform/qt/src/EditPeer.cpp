// The peer of an edit field: a line edit, or a text box for a multi-line
// field and the rich edits.
#include "Peers.h"

#include <algorithm>

#include "Host.h"
#include "qtpresenter/Peers.h"

namespace qtpresenter
{
namespace
{

class EditPeer : public Peer
{
public:
    using Peer::Peer;
    void Build(QWidget* parent) override
    {
        multiLine_ = (StyleOf(hwnd_) & ES_MULTILINE) != 0 || ClassOf(hwnd_).rfind("Rich", 0) == 0 ||
                     ClassOf(hwnd_).rfind("RICH", 0) == 0;
        if (multiLine_)
        {
            auto* edit = new QPlainTextEdit(parent);
            edit->setContextMenuPolicy(Qt::NoContextMenu);
            ForwardScrollBars(edit, hwnd_);
            widget_ = edit;
        }
        else
        {
            auto* edit = new QLineEdit(parent);
            edit->setContextMenuPolicy(Qt::NoContextMenu);
            widget_ = edit;
        }
        Adopt(widget_);
    }
    bool NeedsRebuild() const override
    {
        return ClassOf(hwnd_) == "Edit" && ((StyleOf(hwnd_) & ES_MULTILINE) != 0) != multiLine_;
    }
    void Refresh() override
    {
        const DWORD style = StyleOf(hwnd_);
        const QString text = FromAnsi(TextOf(hwnd_));
        DWORD start = 0, end = 0;
        SendMessageA(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const bool readOnly = (style & ES_READONLY) != 0;
        // The model's formatting margins: text starts where the model puts
        // its first character.
        const auto margins = SendMessageA(hwnd_, EM_GETMARGINS, 0, 0);
        const int leftMargin = LOWORD(margins);
        if (auto* line = qobject_cast<QLineEdit*>(widget_))
        {
            // A line edit keeps a fixed inner margin of its own before its
            // text margins.
            constexpr int kLineEditInner = 2;
            line->setTextMargins(std::max(0, leftMargin - kLineEditInner), 0,
                                 std::max(0, HIWORD(margins) - kLineEditInner), 0);
            const auto password = SendMessageA(hwnd_, EM_GETPASSWORDCHAR, 0, 0);
            line->setEchoMode(password != 0 ? QLineEdit::Password : QLineEdit::Normal);
            if (line->text() != text)
                line->setText(text);
            line->setReadOnly(readOnly);
            line->setFrame((style & WS_BORDER) || (ExStyleOf(hwnd_) & WS_EX_CLIENTEDGE));
            line->setAlignment((style & ES_RIGHT)    ? Qt::AlignRight
                               : (style & ES_CENTER) ? Qt::AlignHCenter
                                                     : Qt::AlignLeft);
            // The caret stands at the end of the selection the model keeps;
            // as at home the selection shows only while the field has the
            // focus (or asks to keep showing it).
            if (start == end)
                line->setCursorPosition(static_cast<int>(end));
            else if (GetFocus() == hwnd_ || (style & ES_NOHIDESEL))
                line->setSelection(static_cast<int>(start), static_cast<int>(end - start));
            else
            {
                line->deselect();
                line->setCursorPosition(static_cast<int>(start));
            }
        }
        else if (auto* box = qobject_cast<QPlainTextEdit*>(widget_))
        {
            // The model's lines end in "\r\n", Qt's in "\n": positions count
            // the model's bytes.
            QString shown = text;
            shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (box->toPlainText() != shown)
                box->setPlainText(shown);
            box->setReadOnly(readOnly);
            // Qt has one margin for every side of the document.
            if (box->document()->documentMargin() != leftMargin)
                box->document()->setDocumentMargin(leftMargin);
            auto toShown = [&text](DWORD at)
            {
                const int n = std::min<int>(static_cast<int>(at), static_cast<int>(text.size()));
                return n - static_cast<int>(text.left(n).count(QStringLiteral("\r\n")));
            };
            QTextCursor c = box->textCursor();
            c.setPosition(toShown(start));
            if (GetFocus() == hwnd_ || (style & ES_NOHIDESEL))
                c.setPosition(toShown(end), QTextCursor::KeepAnchor);
            box->setTextCursor(c);
        }
        // An edit turned off asks for its colours as a read-only one does.
        const bool grey = readOnly || !IsWindowEnabled(hwnd_);
        ApplyColors(widget_, AskColors(hwnd_, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT), QPalette::Base);
    }

private:
    bool multiLine_ = false;
};

} // namespace

std::unique_ptr<Peer> MakeEditPeer(HWND hwnd, Kind kind)
{
    return std::make_unique<EditPeer>(hwnd, kind);
}

} // namespace qtpresenter
