// The asks of a test for a screen report, read from the X server's event
// stream in order with the input that came before them.
#include "qtpresenter/ScreenReport.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <utility>

#ifdef QTPRESENTER_XCB
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>
#endif

namespace qtpresenter
{
#ifdef QTPRESENTER_XCB
namespace
{
constexpr char kAskAtom[] = "SCREEN_REPORT_ASK";

// A child of the application, which it goes with (taking itself off the
// application's filters as it goes).
class AskFilter : public QObject, public QAbstractNativeEventFilter
{
public:
    AskFilter(xcb_atom_t atom, std::function<void(unsigned long)> handler)
        : QObject(qApp), atom_(atom), handler_(std::move(handler))
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // A sent event has the top bit of its type set.
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* asked = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (asked->type != atom_ || asked->format != 32)
            return false;
        // The input events before it are turned into Qt's events as this
        // batch is read and reach the widgets (and through them the model)
        // when the batch has been read: the handler runs after that.
        const unsigned long number = asked->data.data32[0];
        QMetaObject::invokeMethod(
            this, [this, number] { handler_(number); }, Qt::QueuedConnection);
        return true;
    }

private:
    xcb_atom_t atom_;
    std::function<void(unsigned long)> handler_;
};
} // namespace

bool OnScreenReportAsked(std::function<void(unsigned long number)> handler)
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return false;
    xcb_intern_atom_reply_t* interned = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(kAskAtom)), kAskAtom),
        nullptr);
    if (interned == nullptr)
        return false;
    const xcb_atom_t atom = interned->atom;
    std::free(interned);
    // The program's own selection on the root window gets the property
    // changes added (the one mask the asks are sent with), whatever it
    // selected there before.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr);
    if (attributes == nullptr)
        return false;
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    qGuiApp->installNativeEventFilter(new AskFilter(atom, std::move(handler)));
    return true;
}
#else
bool OnScreenReportAsked(std::function<void(unsigned long)>)
{
    return false;
}
#endif
} // namespace qtpresenter
