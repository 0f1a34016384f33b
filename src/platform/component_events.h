#pragma once

#include <functional>

class QMouseEvent;
class QObject;

namespace velmora {

// The events of the component pattern: callbacks that receive the sender.
using TNotifyEvent = std::function<void(QObject* sender)>;
// A control's mouse event: the sender and Qt's event, in the control's coordinates.
using TMouseEvent = std::function<void(QObject* sender, QMouseEvent* event)>;

} // namespace velmora
