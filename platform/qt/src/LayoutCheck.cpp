// The layout rules a person sees broken, checked on the peers as drawn: a
// text is measured in the very font its widget draws with, against the room
// the style leaves it in the model's rectangle.
#include <algorithm>
#include <cstring>

#include <commctrl.h>

#include <QHeaderView>
#include <QTableView>

#include "Host.h"
#include "Peers.h"
#include "qtpresenter/Peers.h"
#include "qtpresenter/Presenter.h"
#include "rowvane/ListView.h"

namespace qtpresenter
{
namespace
{

// The fewest whole rows a catalog's list must show for a person to work in
// it; a catalog's list lies in a table window of the client program's
// class (lists of dialogs have the room their templates give).
constexpr int kListRows = 5;
constexpr const char* kCatalogTableClass = "ZntWndClassTable";

int IdOf(HWND hwnd)
{
    return GetDlgCtrlID(hwnd);
}

struct Checker
{
    std::vector<LayoutFault> faults;

    LayoutFault& Add(HWND hwnd, const char* rule, std::string text, int need, int have)
    {
        LayoutFault f;
        f.window = hwnd;
        f.id = IdOf(hwnd);
        f.rule = rule;
        f.text = std::move(text);
        f.need = need;
        f.have = have;
        faults.push_back(std::move(f));
        return faults.back();
    }

    void Text(HWND hwnd, const QString& shown, int need, int have)
    {
        if (need > have)
            Add(hwnd, "text", ToAnsi(shown), need, have);
    }

    // A text in a box of the given size, one line or wrapped at its width:
    // fits when every line is as wide as the box at most and every line has
    // room below (the last one at least for its letters above the base line).
    void Block(HWND hwnd, const QString& shown, const QFontMetrics& fm, const QRect& box, bool wrap)
    {
        if (shown.trimmed().isEmpty())
            return;
        const int width = std::max(0, box.width());
        // A wrapping label lays its lines out a pixel apart more than the
        // font's line spacing.
        const int step = wrap ? fm.ascent() + fm.descent() + 1 : fm.lineSpacing();
        const int lines = std::max(1, (box.height() - fm.ascent()) / std::max(1, step) + 1);
        // The lines it takes, each paragraph wrapped at its spaces as the
        // label wraps it.
        int widest = 0;
        int used = 0;
        const QStringList paragraphs = shown.split(QLatin1Char('\n'));
        const int space = fm.horizontalAdvance(QLatin1Char(' '));
        for (const QString& p : paragraphs)
        {
            ++used;
            int line = 0;
            for (const QString& word : wrap ? p.split(QLatin1Char(' ')) : QStringList{p})
            {
                const int advance = fm.horizontalAdvance(word);
                widest = std::max(widest, advance);
                if (line > 0 && line + space + advance > width)
                {
                    ++used;
                    line = advance;
                }
                else
                    line += (line > 0 ? space : 0) + advance;
            }
        }
        if (widest > width)
        {
            Text(hwnd, shown, widest, width);
            return;
        }
        if (used > lines)
        {
            QString flat = shown;
            flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
            Text(hwnd, shown, fm.horizontalAdvance(flat), width * lines);
        }
    }

    void Static(HWND hwnd, QWidget* w)
    {
        auto* label = qobject_cast<QLabel*>(w);
        const DWORD style = StyleOf(hwnd);
        const DWORD type = style & SS_TYPEMASK;
        if (label == nullptr || (style & SS_ELLIPSISMASK) != 0 ||
            (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE &&
             type != SS_LEFTNOWORDWRAP))
            return;
        Block(hwnd, label->text(), QFontMetrics(label->font()), label->contentsRect(), label->wordWrap());
    }

    void Button(HWND hwnd, QWidget* w)
    {
        const DWORD style = StyleOf(hwnd);
        QString shown = PlainLabel(TextOf(hwnd));
        // A multi-line button breaks its lines where its text does.
        if (style & BS_MULTILINE)
        {
            shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        }
        if (shown.trimmed().isEmpty())
            return;
        const QFontMetrics fm(w->font());
        const bool wrap = (style & BS_MULTILINE) != 0;
        if (auto* group = qobject_cast<QGroupBox*>(w))
        {
            // The title sits in the frame's top line, clear of its corners.
            Text(hwnd, shown, fm.horizontalAdvance(shown) + 12, group->width());
            return;
        }
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (button == nullptr)
            return;
        QStyleOptionButton o;
        o.initFrom(button);
        o.text = button->text();
        QStyle::SubElement room = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(w) != nullptr)
            room = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(w) != nullptr)
            room = QStyle::SE_RadioButtonContents;
        Block(hwnd, shown, fm, w->style()->subElementRect(room, &o, w), wrap);
    }

    void Tabs(HWND hwnd, QWidget* w)
    {
        const QFontMetrics fm(w->font());
        const int n = TabCtrl_GetItemCount(hwnd);
        for (int i = 0; i < n; ++i)
        {
            RECT r{};
            if (!TabCtrl_GetItemRect(hwnd, i, &r))
                continue;
            const QString shown = PlainLabel(TabItemText(hwnd, i));
            Text(hwnd, shown, fm.horizontalAdvance(shown) + 4, static_cast<int>(r.right - r.left));
        }
    }

    void Header(HWND hwnd, QWidget* w)
    {
        const QFontMetrics fm(w->font());
        const int margin = 2 * w->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, w);
        const int n = Header_GetItemCount(hwnd);
        for (int i = 0; i < n; ++i)
        {
            RECT r{};
            if (!Header_GetItemRect(hwnd, i, &r) || r.right <= r.left)
                continue;
            HDITEMA item{};
            const QString shown = FromAnsi(HeaderItemText(hwnd, i, item));
            if (!shown.trimmed().isEmpty())
                Text(hwnd, shown, fm.horizontalAdvance(shown) + margin, static_cast<int>(r.right - r.left));
        }
    }

    void List(HWND hwnd, QWidget* w)
    {
        rowvane::ListReader r(hwnd);
        if (!r.Valid())
            return;
        // Whole rows as drawn: the view's own scroll bars take room too.
        auto* view = qobject_cast<QTableView*>(w);
        const int rows = view != nullptr ? view->viewport()->height() / std::max(1, r.RowHeight()) : r.PageRows();
        if (rows < kListRows && ClassOf(GetParent(hwnd)) == kCatalogTableClass)
            Add(hwnd, "rows", {}, kListRows, rows);
        if (view == nullptr || r.FixedRows() == 0)
            return;
        QHeaderView* header = view->horizontalHeader();
        const QFontMetrics fm(header->font());
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < r.ColumnCount(); ++c)
        {
            const int width = r.ColumnWidth(c);
            const QString shown = FromAnsi(r.CellText(0, c));
            if (width > 0 && !shown.trimmed().isEmpty())
                Text(hwnd, shown, fm.horizontalAdvance(shown) + margin, width);
        }
    }

    // A text a resource editor gives a new control, left in the template
    // where the program meant to set its own.
    void Placeholder(HWND hwnd, Kind kind)
    {
        if (kind != Kind::Static && kind != Kind::Button)
            return;
        const std::string text = TextOf(hwnd);
        bool placeholder = text == "Static";
        for (const char* stem : {"Button", "Check", "Radio"})
            if (const std::size_t n = std::strlen(stem); text.size() > n && text.compare(0, n, stem) == 0 &&
                                                         text.find_first_not_of("0123456789", n) == std::string::npos)
                placeholder = true;
        if (placeholder)
            Add(hwnd, "placeholder", text, 0, 0);
    }

    // The child's rectangle against its parent's client area; on an axis
    // the parent scrolls, a child beyond the view against what its bar
    // reaches (the child in the content's coordinates, within the range and
    // at least the view).
    void Inside(HWND hwnd, QWidget* w)
    {
        HWND parent = GetParent(hwnd);
        if (parent == nullptr || !(StyleOf(hwnd) & WS_CHILD))
            return;
        RECT child{};
        GetWindowRect(hwnd, &child);
        // A combo box's window holds its dropped list; what is on screen is
        // its field, as tall as its peer.
        if (ClassOf(hwnd) == "ComboBox")
            child.bottom = child.top + w->height();
        RECT area{};
        GetClientRect(parent, &area);
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        child.left -= origin.x;
        child.right -= origin.x;
        child.top -= origin.y;
        child.bottom -= origin.y;
        const DWORD parentStyle = StyleOf(parent);
        auto outside = [&](char axis, int low, int high, int size)
        {
            if (low >= 0 && high <= size)
                return;
            LayoutFault& f = Add(hwnd, "outside", TextOf(hwnd), low < 0 ? low : high, low < 0 ? 0 : size);
            f.axis = axis;
            f.parent = parent;
        };
        auto scrolled = [&](char axis, int bar, int low, int high, int size)
        {
            // In the view it is seen, whatever the bar counts: a scroll
            // box's pixels, or a grid's rows and columns (its editor).
            if (low >= 0 && high <= size)
                return;
            SCROLLINFO si{};
            si.cbSize = sizeof si;
            si.fMask = SIF_ALL;
            if (!GetScrollInfo(parent, bar, &si))
            {
                outside(axis, low, high, size);
                return;
            }
            const int reach = std::max(si.nMax - si.nMin + 1, size);
            outside(axis, low + si.nPos - si.nMin, high + si.nPos - si.nMin, reach);
        };
        if (parentStyle & WS_HSCROLL)
            scrolled('x', SB_HORZ, child.left, child.right, area.right);
        else
            outside('x', child.left, child.right, area.right);
        if (parentStyle & WS_VSCROLL)
            scrolled('y', SB_VERT, child.top, child.bottom, area.bottom);
        else
            outside('y', child.top, child.bottom, area.bottom);
    }

    void Window(HWND hwnd)
    {
        Peer* peer = Host::Instance()->Find(hwnd);
        QWidget* w = peer != nullptr ? peer->Widget() : nullptr;
        if (w == nullptr || !IsWindowVisible(hwnd) ||
            GetWindowThreadProcessId(hwnd, nullptr) != static_cast<DWORD>(GetCurrentThreadId()))
            return;
        Inside(hwnd, w);
        Placeholder(hwnd, peer->PeerKind());
        switch (peer->PeerKind())
        {
        case Kind::Static:
            Static(hwnd, w);
            break;
        case Kind::Button:
            Button(hwnd, w);
            break;
        case Kind::Tab:
            Tabs(hwnd, w);
            break;
        case Kind::Header:
            Header(hwnd, w);
            break;
        case Kind::MultiList:
            List(hwnd, w);
            break;
        default:
            break;
        }
    }
};

BOOL CALLBACK EachChild(HWND hwnd, LPARAM checker)
{
    reinterpret_cast<Checker*>(checker)->Window(hwnd);
    return TRUE;
}

} // namespace

std::vector<LayoutFault> CheckLayout(HWND top)
{
    Sync();
    Checker checker;
    if (!IsWindow(top))
        return {};
    EnumChildWindows(top, &EachChild, reinterpret_cast<LPARAM>(&checker));
    return std::move(checker.faults);
}

std::string Describe(const LayoutFault& fault)
{
    const QByteArray text = FromAnsi(fault.text).toUtf8();
    std::string out = fault.rule + ": control " + std::to_string(fault.id) + " (" + ClassOf(fault.window) + ")";
    if (!text.isEmpty())
        out.append(" \"").append(text.constData(), static_cast<std::size_t>(text.size())).append("\"");
    if (fault.rule == "placeholder")
        return out + " shows its template's placeholder text";
    if (fault.rule == "rows")
        return out + " shows " + std::to_string(fault.have) + " whole rows, needs " + std::to_string(fault.need);
    if (fault.rule == "outside")
    {
        const char* side = fault.axis == 'x' ? (fault.need < 0 ? "left" : "right") : (fault.need < 0 ? "top" : "bottom");
        return out + " reaches " + std::to_string(fault.need) + " px at its " + side + ", its parent " +
               std::to_string(IdOf(fault.parent)) + " (" + ClassOf(fault.parent) + ") gives " +
               std::to_string(fault.have) + " px";
    }
    return out + " needs " + std::to_string(fault.need) + " px, has " + std::to_string(fault.have) + " px";
}

} // namespace qtpresenter
