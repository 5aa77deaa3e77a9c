// The Qt backend of the window system: one widget per window, Qt's event
// loop for the program's loops, QMessageBox, QTextBrowser for help and
// QPrinter for printing.
#pragma once

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <QWidget>
#include <map>
#include <memory>

#include "platform/core/host.h"
#include "platform/qt/qt_help.h"

class QPainter;

namespace platform {

// The actions of a window's menu items, by command.
using MenuActions = std::map<int, QPointer<QAction>>;

class QtHost : public Host {
public:
    static QtHost& Instance();

    // The widget that shows the window, its client widget.
    QWidget* Widget(WindowHandle window) const;
    QWidget* ClientOf(WindowHandle window) const;
    // The help window while it is shown.
    HelpWindow* HelpShown() const { return help_.data(); }
    // While a widget paints, the window's contexts draw with its painter.
    void BeginPaintingWith(WindowHandle window, QPainter& painter);
    void EndPaintingWith(WindowHandle window);

    void WindowCreated(WindowObject& window) override;
    void WindowDestroyed(WindowObject& window) override;
    void WindowChanged(WindowObject& window, Change change) override;
    void Invalidated(WindowObject& window) override;
    void FocusChanged(WindowObject* focus) override;
    void CursorChanged(CursorShape shape) override;
    void CaptureChanged(WindowObject* capture) override;
    void DialogOpened(WindowObject& dialog) override;
    void DialogEnded(WindowObject& dialog) override;
    void RunModal(WindowObject& dialog) override;
    int RunMainLoop() override;
    bool DispatchWaiting() override;
    void MessagePosted() override;
    void PaintNow(WindowObject& window) override;
    std::unique_ptr<Canvas> WindowCanvas(WindowObject& window) override;
    Rect ScreenArea() override;
    WindowPlacement Placement(WindowObject& window) override;
    BoxAnswer MessageBox(WindowObject* owner, std::string_view text, const char* caption,
                         BoxStyle style) override;
    void Beep() override;
    void PictureView(WindowObject* owner, const dib::Image& image, std::string_view caption) override;
    void Help(HelpRequest request, WindowObject* owner, const char* file, uint32_t context) override;
    std::unique_ptr<PrintTarget> OpenPrinter(std::string_view driver, std::string_view device,
                                             std::string_view port) override;
    std::string DefaultPrinterName() override;
    void EndRequestsWatched(int descriptor) override;

private:
    QWidget* MakeControl(WindowObject& control, QWidget* parent);
    void ShowLines(WindowObject& list);

    std::map<WindowHandle, QPointer<QWidget>> widgets_;
    std::map<WindowHandle, QPointer<QWidget>> clients_;
    std::map<WindowHandle, QPainter*> painters_;
    std::map<WindowHandle, MenuActions> menu_actions_;
    QPointer<HelpWindow> help_;
    QPointer<QWidget> capture_;
    QPointer<QSocketNotifier> end_requests_;
    CursorShape shown_cursor_ = CursorShape::kArrow;
    bool dispatch_queued_ = false;
};

}  // namespace platform
