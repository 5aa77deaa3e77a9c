/*
 * Turns Qt key codes into the program's Key values and, as an event filter, reports presses and
 * releases through UserKeyHeld, so that the held state follows the keyboard wherever the focus is.
 * The filter only watches and lets the events go on to their widgets. When the application stops
 * being active, it has the held keys released.
 */
#include "platform/qt/qt_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "platform/core/window_system.h"

namespace platform {

Key KeyFromQt(int qt_key) {
    switch (qt_key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Key::kEnter;
        case Qt::Key_Escape:
            return Key::kEscape;
        case Qt::Key_F1:
            return Key::kF1;
        case Qt::Key_Shift:
            return Key::kShift;
        // Qt reports Shift+Tab as Key_Backtab. Both give kTab, so the direction has to be read
        // from the Shift modifier.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return Key::kTab;
        case Qt::Key_Up:
            return Key::kUp;
        case Qt::Key_Down:
            return Key::kDown;
        case Qt::Key_PageUp:
            return Key::kPageUp;
        case Qt::Key_PageDown:
            return Key::kPageDown;
        case Qt::Key_Home:
            return Key::kHome;
        case Qt::Key_End:
            return Key::kEnd;
        default:
            return Key::kNone;
    }
}

bool KeyStateWatcher::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key_event = static_cast<const QKeyEvent*>(event);
            const bool press = event->type() == QEvent::KeyPress;
            // A held key repeats as releases and presses marked as repeats.
            if (const Key key = KeyFromQt(key_event->key());
                key != Key::kNone && !key_event->isAutoRepeat()) {
                UserKeyHeld(key, press);
            }
            // The modifiers tell Shift's state with every other key.
            if (key_event->key() != Qt::Key_Shift) {
                // This also runs for repeats and for keys that map to kNone, so a change of Shift
                // that was missed is made good by the next other key.
                UserKeyHeld(Key::kShift, (key_event->modifiers() & Qt::ShiftModifier) != 0);
            }
            break;
        }
        case QEvent::ApplicationStateChange:
            // Without the keyboard, the releases go to another program.
            if (static_cast<const QApplicationStateChangeEvent*>(event)->applicationState() !=
                Qt::ApplicationActive) {
                UserReleaseKeys();
            }
            break;
        default:
            break;
    }
    // Returning true would swallow the event before its widget saw it.
    return false;
}

}  // namespace platform
