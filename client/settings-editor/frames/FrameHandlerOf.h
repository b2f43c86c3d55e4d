// The function type of a frame's handler for an event type of the window
// model (a Delegate of void(Args...)): a member declared with it is a
// handler of that event, as FrameRowsAsFields.h declares the handlers a
// frame's rows name.
#pragma once

#include "vcl/Delegate.h"

namespace scrivel
{

template <class Event>
struct FrameHandlerSignature;

template <class... Args>
struct FrameHandlerSignature<vcl::Delegate<void(Args...)>>
{
    using Type = void(Args...);
};

template <class Event>
using FrameHandlerOf = typename FrameHandlerSignature<Event>::Type;

} // namespace scrivel
