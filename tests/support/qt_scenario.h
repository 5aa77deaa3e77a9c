// Drives the real program on the Qt backend from inside its own message
// loop, modal loops included: steps that run one after another from a
// timer, each waiting until its condition holds, then acting. A watchdog
// fails the test and ends the program when a step never comes.
#pragma once

#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testing_qt {

class Scenario {
public:
    explicit Scenario(std::chrono::milliseconds watchdog);

    void Then(std::string name, std::function<bool()> ready, std::function<void()> action);
    void Start();
    bool Finished() const { return next_ == steps_.size(); }

private:
    struct Step {
        std::string name;
        std::function<bool()> ready;
        std::function<void()> action;
    };

    void Tick();
    void GiveUp();

    std::chrono::milliseconds watchdog_time_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    QTimer ticker_;
    QTimer watchdog_;
};

// The push button of `dialog` that shows `text`, or none.
QPushButton* ButtonWithText(QWidget& dialog, const QString& text);

}  // namespace testing_qt
