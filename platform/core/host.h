// What a backend does for the shared window system: show what changed, run
// the loops, paint surfaces, message boxes, help and printers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/canvas.h"
#include "platform/core/window_object.h"
#include "platform/graphics.h"
#include "platform/windows.h"

namespace platform {

enum class Change : uint8_t {
    kText,  // caption or control text
    kEnabled,
    kChecked,
    kLines,  // list lines
    kSelection,
    kTabStops,
    kRedraw,
    kArea,
    kShown,  // shown maximised or at its normal place (normal_area, maximised)
    kSelectAll,
    kMenu,  // the state of menu items (menu_states)
};

enum class HelpRequest : uint8_t { kTopic, kContents, kQuit };

// A printer behind a printer context; the escapes' order is kept by the caller.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    virtual TextMetrics Metrics() = 0;
    virtual int PageHeight() = 0;
    virtual int DotsPerInch() = 0;
    virtual bool Start(std::string_view document) = 0;
    // A line of CP1252 text on the current page.
    virtual void Line(int x, int y, std::string_view text) = 0;
    virtual bool EndPage() = 0;
    virtual bool Finish() = 0;
    // Drops a started document.
    virtual void Abandon() = 0;
    // Why Start or Finish failed, as PrinterFailureReason tells it.
    virtual int FailureReason() const { return 0; }
};

class Host {
public:
    virtual ~Host() = default;

    virtual void WindowCreated(WindowObject& window) = 0;
    virtual void WindowDestroyed(WindowObject& window) = 0;
    virtual void WindowChanged(WindowObject& window, Change change) = 0;
    virtual void Invalidated(WindowObject& window) = 0;
    // The control (or window) that takes the keyboard now; its window
    // becomes the active one.
    virtual void FocusChanged(WindowObject* focus) = 0;
    virtual void CursorChanged(CursorShape shape) = 0;
    virtual void CaptureChanged(WindowObject* capture) = 0;

    // After the dialog's initialisation / when it has ended.
    virtual void DialogOpened(WindowObject& dialog) = 0;
    virtual void DialogEnded(WindowObject& dialog) = 0;
    // Returns when dialog.ended is set.
    virtual void RunModal(WindowObject& dialog) = 0;
    virtual int RunMainLoop() = 0;
    virtual bool DispatchWaiting() = 0;
    // A message was posted or the quit was asked for.
    virtual void MessagePosted() = 0;

    // Paints the window's invalid area now (PaintWindow, within whatever the
    // backend needs around it).
    virtual void PaintNow(WindowObject& window) = 0;
    // The surface of the window's client area.
    virtual std::unique_ptr<Canvas> WindowCanvas(WindowObject& window) = 0;
    virtual Rect ScreenArea() = 0;
    // Where the user left a top-level window; the window system's record
    // where the backend keeps none of its own.
    virtual WindowPlacement Placement(WindowObject& window) { return {window.normal_area, window.maximised}; }

    virtual BoxAnswer MessageBox(WindowObject* owner, std::string_view text, const char* caption,
                                 BoxStyle style) = 0;
    virtual void Beep() = 0;
    virtual void Help(HelpRequest request, WindowObject* owner, const char* file, uint32_t context) = 0;
    virtual std::unique_ptr<PrintTarget> OpenPrinter(std::string_view driver, std::string_view device,
                                                     std::string_view port) = 0;
    // The name (CP1252) of the system's default printer; empty when there is none.
    virtual std::string DefaultPrinterName() { return {}; }
    // Shows `image` larger in a window of its own over `owner`, titled
    // `caption` (CP1252); returns when the user closed it.
    virtual void PictureView(WindowObject* owner, const dib::Image& image, std::string_view caption) = 0;
    // Today's date where the program runs.
    virtual CalendarDate Today();
    // Requests to end the program are watched: `descriptor` becomes readable
    // when one is noted (end_request_watch.h). A backend that checks for
    // them between its own steps needs nothing more.
    virtual void EndRequestsWatched(int /*descriptor*/) {}
};

// The backend in use; the window system does nothing without one.
void InstallHost(Host* host);
Host* CurrentHost();

}  // namespace platform
