// The model's menus as Qt's: a window's menu bar and the popup menus the
// model asks for.
#include "Menus.h"

#include "Host.h"
#include "qtpresenter/Peers.h"

namespace qtpresenter
{

// The items of a model menu as actions. On a menu bar a popup fills itself
// when it opens, after its owner had WM_INITMENUPOPUP, and a choice posts
// WM_COMMAND, as at home; in a popup menu the model asked for (its own
// WM_INITMENUPOPUP went already) everything is filled at once and the
// choice is answered, each action carrying its command in its data.
void AddMenuItems(QWidget* target, HWND owner, HMENU source, bool bar)
{
    const int n = GetMenuItemCount(source);
    for (int i = 0; i < n; ++i)
    {
        char text[512] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text - 1;
        if (!GetMenuItemInfoA(source, static_cast<UINT>(i), TRUE, &info))
            continue;
        if (info.fType & MFT_SEPARATOR)
        {
            if (auto* m = qobject_cast<QMenu*>(target))
                m->addSeparator();
            continue;
        }
        const QString label = FromAnsi(text);
        const bool grayed = (info.fState & MFS_GRAYED) != 0;
        if (info.hSubMenu != nullptr)
        {
            auto* sub = new QMenu(label, target);
            HMENU handle = info.hSubMenu;
            const int position = i;
            if (bar)
            {
                const bool top = qobject_cast<QMenuBar*>(target) != nullptr;
                QObject::connect(sub, &QMenu::aboutToShow, sub,
                                 [sub, owner, handle, position, top]
                                 {
                                     // A window a modal box waits over opens no menu.
                                     if (top && !IsWindowEnabled(owner))
                                     {
                                         sub->clear();
                                         QMetaObject::invokeMethod(sub, &QMenu::close, Qt::QueuedConnection);
                                         return;
                                     }
                                     if (top)
                                         SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(owner)), 0);
                                     SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(handle),
                                                  MAKELPARAM(position, FALSE));
                                     FillMenu(sub, owner, handle);
                                 });
                // An empty menu does not open; one placeholder until it fills.
                sub->addAction(QString());
            }
            else
                AddMenuItems(sub, owner, handle, false);
            sub->setEnabled(!grayed);
            if (auto* m = qobject_cast<QMenu*>(target))
                m->addMenu(sub);
            else if (auto* b = qobject_cast<QMenuBar*>(target))
                b->addMenu(sub);
            continue;
        }
        auto* action = new QAction(label, target);
        action->setEnabled(!grayed);
        if (info.fState & MFS_CHECKED)
        {
            action->setCheckable(true);
            action->setChecked(true);
        }
        const UINT id = info.wID;
        action->setData(static_cast<uint>(id));
        if (bar)
            QObject::connect(action, &QAction::triggered, action,
                             [owner, id]
                             {
                                 // A menu left open when a modal box came up runs nothing under it.
                                 if (IsWindowEnabled(owner))
                                     PostMessageA(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
                             });
        target->addAction(action);
    }
}

void FillMenu(QMenu* menu, HWND owner, HMENU source)
{
    menu->clear();
    AddMenuItems(menu, owner, source, true);
}

namespace
{

// A disabled window takes no click and no key, its menu bar included: at
// home the bar is part of the window a modal box disabled.
class BarGuard : public QObject
{
public:
    BarGuard(QObject* parent, HWND owner) : QObject(parent), owner_(owner) {}

    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type())
        {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return !IsWindowEnabled(owner_);
        default:
            return false;
        }
    }

private:
    HWND owner_;
};

} // namespace

void GuardBar(QMenuBar* bar, HWND owner)
{
    bar->installEventFilter(new BarGuard(bar, owner));
}

QMenu* BuildPopup(HWND owner, HMENU source)
{
    auto* menu = new QMenu();
    menu->setFont(DefaultFont());
    AddMenuItems(menu, owner, source, false);
    return menu;
}

} // namespace qtpresenter
