// The keys the program asks about, as Qt reports them.
#pragma once

#include <QObject>

#include "platform/windows.h"

namespace platform {

// Key::kNone for a key the program does not know.
Key KeyFromQt(int qt_key);

// Installed on the application: keeps IsKeyDown true from a key's press to
// its release, whichever widget (window, dialog, menu) has the keyboard.
class KeyStateWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform
