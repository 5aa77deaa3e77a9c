/*
 * Runs a list of named steps from a timer inside the program's own message loop. Then queues the
 * steps and Start arms both timers; a tick takes the next step only when its condition holds. If
 * the watchdog fires first, GiveUp records a failure and closes what keeps the loops running.
 */
#include "tests/support/qt_scenario.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/core/window_system.h"
#include "platform/windows.h"

namespace testing_qt {

namespace {

constexpr std::chrono::milliseconds kTick{20};

}  // namespace

Scenario::Scenario(std::chrono::milliseconds watchdog) : watchdog_time_(watchdog) {
    QObject::connect(&ticker_, &QTimer::timeout, [this] { Tick(); });
    watchdog_.setSingleShot(true);
    QObject::connect(&watchdog_, &QTimer::timeout, [this] { GiveUp(); });
}

void Scenario::Then(std::string name, std::function<bool()> ready, std::function<void()> action) {
    steps_.push_back(Step{std::move(name), std::move(ready), std::move(action)});
}

void Scenario::Start() {
    ticker_.start(kTick);
    watchdog_.start(watchdog_time_);
}

void Scenario::Tick() {
    if (Finished() || !steps_[next_].ready()) return;
    // The action may run a modal loop in which this timer ticks again.
    const Step& step = steps_[next_++];
    // next_ already counts this step, so on the last one the ticker stops before the action, which
    // may not return for a long time.
    if (Finished()) ticker_.stop();
    step.action();
}

// The watchdog also guards the end: the loop runs until the program ends.
void Scenario::GiveUp() {
    // Only the chosen branch is evaluated, so steps_[next_] is not touched once next_ is past the
    // end.
    ADD_FAILURE() << (Finished() ? "the program did not end"
                                 : "the program never reached the step \"" + steps_[next_].name + "\"");
    ticker_.stop();
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    if (platform::WindowObject* dialog = platform::TopDialog()) EndModalDialog(dialog->handle, 0);
    if (MainWindow()) DestroyAppWindow(MainWindow());
}

QPushButton* ButtonWithText(QWidget& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

}  // namespace testing_qt
