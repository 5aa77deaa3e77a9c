/*
 * Shows each window of the window system as a Qt widget and carries news both ways between them.
 * Calls such as WindowCreated and WindowChanged bring the program's state to the widgets, with a
 * widget's own signals blocked where the change could look like the user's. What the user does
 * comes back through Qt signals to the User... functions, which look the window up by its handle
 * at that moment, since it may be gone by then. The maps from handle to widget, client and menu
 * actions tie the two sides together. UseQtBackend has to run first, as it makes the application
 * object that the widgets need.
 */
#include "platform/qt/qt_host.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/codepages.h"
#include "platform/core/end_request_watch.h"
#include "platform/core/window_system.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_grab.h"
#include "platform/qt/qt_help.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/qt_picture_view.h"
#include "platform/qt/qt_printer.h"
#include "platform/qt/qt_widgets.h"

namespace platform {

namespace {

// Title of a message box that has no caption of its own.
constexpr const char* kDefaultBoxCaption = "Fehler";
// Room that a window manager's buttons take in a caption bar.
constexpr int kCaptionButtonsWidth = 120;

QMessageBox::StandardButtons BoxButtonsOf(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::kYesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case BoxButtons::kYesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case BoxButtons::kOk:
            break;
    }
    return QMessageBox::Ok;
}

// The program's texts are Windows-1252 and Qt is given UTF-8, so a text of the program passes
// through here before a widget gets it.
QString FromCp1252(std::string_view text) { return QString::fromUtf8(codepage::Cp1252ToUtf8(text)); }

// A window's context outside painting: it measures and selects, but what it
// draws is not shown (the program draws while it paints).
struct ScratchImage {
    dib::Image image{1, 1, {dib::kBlack}};
};
// The image sits in a base class listed before ImageCanvas because bases are constructed in that
// order: as a member it would not exist yet when ImageCanvas receives it.
class ScratchCanvas : private ScratchImage, public ImageCanvas {
public:
    ScratchCanvas() : ImageCanvas(image) {}
};

// Tells the window system when a widget of ours gets the keyboard focus.
class FocusWatcher : public QObject {
protected:
    // Installed on the application, so it sees the events of every object in the GUI thread; those
    // without a window of ours, or with one that is not a control, are passed over. Returning
    // false lets the event go on to its widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            if (WindowObject* window = Find(HandleOf(watched));
                window && window->kind == WindowKind::kControl) {
                UserFocus(*window);
            }
        }
        return false;
    }
};

// Fills a menu depth first, calling itself for submenus. An item without text is a separator, one
// with a popup a submenu, and the rest become actions entered in `actions` by command, where
// ShowMenuStates finds them. Submenus and actions belong to their menu and are deleted with it.
void AddMenu(QMenu& menu, std::span<const MenuItem> items, WindowHandle window, MenuActions& actions) {
    for (const MenuItem& item : items) {
        if (!item.text) {
            menu.addSeparator();
        } else if (!item.popup.empty()) {
            auto* popup = new MenuWidget(window, FromCp1252(item.text), &menu);
            menu.addMenu(popup);
            AddMenu(*popup, item.popup, window, actions);
        } else {
            const int command = item.command;
            QAction* action = menu.addAction(FromCp1252(item.text));
            action->setData(command);
            if (item.shortcut != 0) {
                // The shortcut is a capital letter counted from 'A': 'C' gives Key_A + 2, which is
                // Key_C, and so Ctrl+C.
                const auto letter = static_cast<Qt::Key>(Qt::Key_A + (item.shortcut - 'A'));
                action->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier, letter)));
            }
            // Function keys count from 1, so 5 gives Key_F1 + 4, which is F5. setShortcut replaces
            // what was set before, so an item with both a letter and a function key keeps the
            // function key.
            if (item.function_key != 0)
                action->setShortcut(QKeySequence(static_cast<Qt::Key>(Qt::Key_F1 + item.function_key - 1)));
            // Two items with the same command both work when chosen, but only the later one stays
            // in the map and follows the menu states.
            actions[command] = action;
            // The handle is captured rather than the window, so an action that outlives its window
            // finds nothing and does nothing. A disabled window takes no commands either.
            QObject::connect(action, &QAction::triggered, [window, command] {
                if (WindowObject* main = Find(window); main && main->enabled)
                    UserChooseMenuCommand(*main, command);
            });
        }
    }
}

// The menu bar's menus: opening one is the window's menu opening.
void AddMenuBar(MainWindowWidget& main, std::span<const MenuItem> items, WindowHandle window,
                MenuActions& actions) {
    for (const MenuItem& item : items) {
        // Only items with a text and a popup get a place on the bar; separators and plain commands
        // at this level are dropped.
        if (!item.text || item.popup.empty()) continue;
        auto* menu = new MenuWidget(window, FromCp1252(item.text), &main);
        // Qt emits aboutToShow before the menu appears, so the program hears of the opening before
        // the user sees the items. Only the bar's own menus are connected here, not the submenus
        // that AddMenu makes.
        QObject::connect(menu, &QMenu::aboutToShow, [window] {
            if (WindowObject* main_window = Find(window); main_window && main_window->enabled) {
                UserOpenMenu(*main_window);
            }
        });
        main.menuBar()->addMenu(menu);
        AddMenu(*menu, item.popup, window, actions);
    }
}

// The items' text, visibility and check mark as the program set them.
void ShowMenuStates(const WindowObject& window, const MenuActions& actions) {
    for (const auto& [command, state] : window.menu_states) {
        const auto found = actions.find(command);
        // A command may have a state but no item in the menu, and the pointer is null once Qt has
        // deleted the action.
        if (found == actions.end() || !found->second) continue;
        QAction& action = *found->second;
        // Without a text of its own the item keeps its caption and visibility; an empty text hides
        // it, and a later text that is not empty shows it again.
        if (state.text) {
            action.setText(FromCp1252(*state.text));
            action.setVisible(!state.text->empty());
        }
        // An action becomes checkable with its first check mark and stays so when the mark goes;
        // items never checked stay plain.
        action.setCheckable(state.checked || action.isCheckable());
        action.setChecked(state.checked);
    }
}

// Rect's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
// itself. Left 10 and right 110 make a width of 100, for which QRect::right() says 109; the way
// back therefore adds 1.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// A window that would reach past the screen's edge (a dialog placed by the
// program's units on a small or scaled screen) is moved onto it. Until the
// window manager has framed a new window its frame is taken to be as wide as
// that of `framed`, a window it has framed.
void KeepOnScreen(QWidget& window, const QWidget* framed) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect room = screen->availableGeometry();
    QRect frame = window.frameGeometry();
    // A frame equal to the contents means that the window manager has not framed the window yet.
    if (frame == window.geometry() && framed) {
        const QRect outer = framed->frameGeometry(), inner = framed->geometry();
        // Adds the borders of `framed` on each side: if its frame starts at (100, 100) and its
        // contents at (104, 130), the left edge moves by -4 and the top by -30.
        frame.adjust(outer.left() - inner.left(), outer.top() - inner.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
    }
    // The upper bound is the last position at which the whole frame fits. In a room from 0 to 1023
    // a frame 400 wide may start at 624 at most, so one at 800 moves left by 176. The inner max
    // keeps the bounds in order, as std::clamp requires, and puts a frame wider than the room at
    // its left edge.
    const int left =
        std::clamp(frame.left(), room.left(), std::max(room.right() + 1 - frame.width(), room.left()));
    const int top =
        std::clamp(frame.top(), room.top(), std::max(room.bottom() + 1 - frame.height(), room.top()));
    if (left != frame.left() || top != frame.top())
        window.move(window.pos() + QPoint(left - frame.left(), top - frame.top()));
}

// Dialogs and boxes stay above their owner without being its Qt children:
// disabling an owner must not disable the windows it owns.
void KeepAbove(QWidget& window, QWidget* owner) {
    if (!owner) return;
    // winId() makes Qt create the native window; before that windowHandle() may be null and there
    // would be nothing to link. The owner needs the same.
    window.winId();
    owner->window()->winId();
    window.windowHandle()->setTransientParent(owner->window()->windowHandle());
}

}  // namespace

QtHost& QtHost::Instance() {
    static QtHost host;
    return host;
}

// Null for an unknown handle and also for a widget that Qt has already deleted, since the map
// holds QPointers. Callers have to check.
QWidget* QtHost::Widget(WindowHandle window) const {
    const auto found = widgets_.find(window);
    return found == widgets_.end() ? nullptr : found->second.data();
}

QWidget* QtHost::ClientOf(WindowHandle window) const {
    const auto found = clients_.find(window);
    return found == clients_.end() ? nullptr : found->second.data();
}

// Only the pointer is kept, so EndPaintingWith has to come before the painter is destroyed. In
// between, WindowCanvas draws with this painter.
void QtHost::BeginPaintingWith(WindowHandle window, QPainter& painter) { painters_[window] = &painter; }
void QtHost::EndPaintingWith(WindowHandle window) { painters_.erase(window); }

// Makes the Qt widget for a control and connects its signals to the User... functions. The parent
// owns the widget; geometry, handle and enabling are left to WindowCreated.
QWidget* QtHost::MakeControl(WindowObject& control, QWidget* parent) {
    const WindowHandle handle = control.handle;
    switch (control.control) {
        case ControlKind::kLabel:
            return new LabelWidget(handle, parent);
        case ControlKind::kEdit: {
            auto* edit = new QLineEdit(FromCp1252(control.text), parent);
            edit->setMaxLength(static_cast<int>(control.TypingRoom()));
            edit->setFont(QtFont(FontKind::kSystem));
            // textEdited comes only from the user's editing, not from setText, so texts set by the
            // program do not return as typing. The text is handed over as UTF-8.
            QObject::connect(edit, &QLineEdit::textEdited, [handle](const QString& text) {
                if (WindowObject* window = Find(handle)) UserType(*window, text.toStdString());
            });
            return edit;
        }
        case ControlKind::kPushButton:
        case ControlKind::kDefaultButton: {
            auto* button = new QPushButton(FromCp1252(control.text), parent);
            // Otherwise Qt would make each push button in a dialog an automatic default button
            // that Enter can press.
            button->setAutoDefault(false);
            button->setFont(QtFont(FontKind::kSystem));
            QObject::connect(button, &QPushButton::clicked, [handle] {
                if (WindowObject* window = Find(handle)) UserClick(*window);
            });
            return button;
        }
        case ControlKind::kAutoCheckBox: {
            auto* box = new CheckBoxWidget(handle, parent);
            box->setText(FromCp1252(control.text));
            box->setFont(QtFont(FontKind::kSystem));
            QObject::connect(box, &QCheckBox::clicked, [handle] {
                if (WindowObject* window = Find(handle)) UserClick(*window);
            });
            return box;
        }
        case ControlKind::kBlackFrame:
        case ControlKind::kBlackLine:
            return new FrameWidget(control.control == ControlKind::kBlackLine, parent);
        case ControlKind::kListBox: {
            auto* list = new ListWidget(handle, parent);
            // Change::kTabStops casts the list's delegate to this type unchecked, so a list box
            // must not be given another one.
            list->setItemDelegate(new TabStopDelegate(list));
            list->setFont(QtFont(FontKind::kSystem));
            // This signal also fires when the program changes the row, which is why ShowLines and
            // WindowChanged block the list's signals. Row -1 means no current line and is not
            // passed on as a choice.
            QObject::connect(list, &QListWidget::currentRowChanged, [handle](int row) {
                if (WindowObject* window = Find(handle); window && row >= 0)
                    UserSelectLine(*window, row, false);
            });
            QObject::connect(list, &QListWidget::itemDoubleClicked, [handle] {
                if (WindowObject* window = Find(handle)) UserListDoubleClicked(*window);
            });
            return list;
        }
        case ControlKind::kWindow:
            break;
    }
    return new QWidget(parent);
}

// Makes the outer widget and the client that the program draws in and that holds the children.
// They differ where there is a caption or a menu bar; dialogs, controls and plain child windows
// use one widget for both.
void QtHost::WindowCreated(WindowObject& window) {
    const WindowHandle handle = window.handle;
    QWidget* widget = nullptr;
    QWidget* client = nullptr;
    switch (window.kind) {
        case WindowKind::kTopLevel: {
            if (window.parent != 0) {
                auto* owned = new CaptionedWidget(handle, nullptr);
                // Above its owner, never the active window, and the mouse
                // goes through it to whatever lies below.
                owned->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                                      Qt::WindowTransparentForInput);
                owned->setAttribute(Qt::WA_ShowWithoutActivating);
                // Called after the window flags are set, because it creates the native window,
                // which should already have them.
                KeepAbove(*owned, Widget(window.parent));
                owned->SetCaption(FromCp1252(window.text));
                // The client lies below the caption: with a caption 20 high it starts at y = 20 of
                // the outer widget.
                owned->Client()->setGeometry(0, window.caption_height, window.ClientWidth(),
                                             window.ClientHeight());
                owned->setGeometry(ToQRect(window.area));
                owned->setVisible(window.visible);
                widget = owned;
                client = owned->Client();
                break;
            }
            auto* main = new MainWindowWidget(handle);
            AddMenuBar(*main, window.menu, handle, menu_actions_[handle]);
            main->setWindowTitle(FromCp1252(window.text));
            // Only the size is set and the window stays hidden; Change::kShown places and shows
            // it.
            main->resize(window.area.Width(), window.area.Height());
            widget = main;
            client = main->Client();
            break;
        }
        case WindowKind::kChild: {
            // The parent window has to be created first: with a null parent Qt would make the
            // child a window of its own.
            QWidget* parent = ClientOf(window.parent);
            if (window.caption_height > 0) {
                auto* captioned = new CaptionedWidget(handle, parent);
                captioned->SetCaption(FromCp1252(window.text));
                captioned->Client()->setGeometry(0, window.caption_height, window.ClientWidth(),
                                                 window.ClientHeight());
                widget = captioned;
                client = captioned->Client();
            } else {
                widget = client = new ClientWidget(handle, parent);
            }
            widget->setGeometry(ToQRect(window.area));
            widget->setVisible(window.visible);
            break;
        }
        case WindowKind::kDialog: {
            auto* dialog = new DialogWidget(
                handle, window.dialog_template && (window.dialog_template->style & kDialogSystemMenu));
            KeepAbove(*dialog, Widget(window.parent));
            dialog->setWindowTitle(FromCp1252(window.text));
            // The client size is used because Qt's widget sizes leave out the window manager's
            // frame. The dialog stays hidden until DialogOpened.
            dialog->setFixedSize(window.ClientWidth(), window.ClientHeight());
            dialog->move(window.area.left, window.area.top);
            widget = client = dialog;
            break;
        }
        case WindowKind::kControl:
            widget = client = MakeControl(window, ClientOf(window.parent));
            // Stock widgets such as QLineEdit are not given the handle when made, and FocusWatcher
            // needs it to get from the widget to the window.
            SetHandle(widget, handle);
            widget->setGeometry(ToQRect(window.area));
            // A child added to a parent that is already visible stays hidden until it is shown
            // itself.
            widget->show();
            break;
    }
    widget->setEnabled(window.enabled);
    widgets_[handle] = widget;
    clients_[handle] = client;
}

void QtHost::WindowDestroyed(WindowObject& window) {
    // The call may come from a signal or event of this very widget, so it is hidden at once but
    // deleted only when control is back in the event loop. The map entries go now, so later
    // lookups of the handle give null.
    if (QWidget* widget = Widget(window.handle)) {
        widget->hide();
        widget->deleteLater();
    }
    widgets_.erase(window.handle);
    clients_.erase(window.handle);
    menu_actions_.erase(window.handle);
}

void QtHost::ShowLines(WindowObject& list) {
    auto* widget = qobject_cast<QListWidget*>(Widget(list.handle));
    if (!widget) return;
    // clear() and setCurrentRow() would otherwise report a selection as if the user had made it.
    // The list still redraws, as its view listens to the model, whose signals are not blocked.
    const QSignalBlocker blocker(widget);
    widget->clear();
    for (const std::string& line : list.lines) widget->addItem(FromCp1252(line));
    widget->setCurrentRow(list.selection);
}

// Brings one changed property of the window to its widget. A window without a widget is passed
// over.
void QtHost::WindowChanged(WindowObject& window, Change change) {
    QWidget* widget = Widget(window.handle);
    if (!widget) return;
    // Keeps the program's own changes from coming back as the user's, above all currentRowChanged
    // of a list.
    const QSignalBlocker blocker(widget);
    switch (change) {
        case Change::kText:
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                // The limit comes first, or a longer text would be cut to the old one. An equal
                // text is not set again, since setText moves the cursor to the end and drops the
                // selection, which would disturb the user while typing.
                edit->setMaxLength(static_cast<int>(window.TypingRoom()));
                if (edit->text() != FromCp1252(window.text)) edit->setText(FromCp1252(window.text));
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                button->setText(FromCp1252(window.text));
            } else if (auto* captioned = dynamic_cast<CaptionedWidget*>(widget)) {
                captioned->SetCaption(FromCp1252(window.text));
            } else if (widget->isWindow()) {
                widget->setWindowTitle(FromCp1252(window.text));
            } else {
                widget->update();
            }
            break;
        case Change::kEnabled:
            widget->setEnabled(window.enabled);
            break;
        case Change::kChecked:
            if (auto* box = qobject_cast<QCheckBox*>(widget)) box->setChecked(window.checked);
            break;
        case Change::kLines:
            ShowLines(window);
            break;
        case Change::kSelection:
            if (auto* list = qobject_cast<QListWidget*>(widget)) list->setCurrentRow(window.selection);
            break;
        case Change::kTabStops:
            if (auto* list = qobject_cast<QListWidget*>(widget)) {
                static_cast<TabStopDelegate*>(list->itemDelegate())
                    ->SetDistance(DialogUnitsToPixels(window.tab_distance));
                // The view does not notice a change inside its delegate, so it has to be told to
                // paint again.
                list->viewport()->update();
            }
            break;
        case Change::kRedraw:
            // While this is off Qt paints nothing of the widget; switching it on again makes Qt
            // repaint it.
            widget->setUpdatesEnabled(window.redraw);
            break;
        case Change::kArea:
            if (window.kind == WindowKind::kDialog) {
                widget->setFixedSize(window.ClientWidth(), window.ClientHeight());
                widget->move(window.area.left, window.area.top);
            } else {
                widget->setGeometry(ToQRect(window.area));
            }
            break;
        case Change::kShown:
            // A restore brings the window to its normal place, which fits
            // on the screen.
            widget->setGeometry(ToQRect(window.normal_area));
            if (window.maximised) {
                widget->showMaximized();
            } else {
                widget->showNormal();
            }
            break;
        case Change::kSelectAll:
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
            break;
        case Change::kMenu:
            ShowMenuStates(window, menu_actions_[window.handle]);
            break;
    }
}

// Only asks for painting, which Qt does later and for several requests together; PaintNow paints
// at once. A control is painted whole, other windows only in their invalid area.
void QtHost::Invalidated(WindowObject& window) {
    QWidget* client = ClientOf(window.handle);
    if (!client) return;
    if (window.kind == WindowKind::kControl) {
        client->update();
    } else {
        client->update(ToQRect(window.invalid));
    }
}

// Moves Qt's focus to where the program put it; with no focus window Qt's focus stays as it is.
void QtHost::FocusChanged(WindowObject* focus) {
    QWidget* widget = focus ? ClientOf(focus->handle) : nullptr;
    if (!widget) return;
    // A window that closed (a message box, a dialog) left the activation
    // with its owner; the keyboard goes back where the program puts it.
    if (QWidget* window = widget->window(); window->isVisible() && !window->isActiveWindow()) {
        window->activateWindow();
    }
    // When the user's click brought the focus here the widget already has it, and nothing more is
    // done.
    if (!widget->hasFocus()) widget->setFocus(Qt::OtherFocusReason);
}

// The program's cursor overrides the widgets' own, one level deep; every
// mouse move sets it again, so only a change touches Qt's override.
void QtHost::CursorChanged(CursorShape shape) {
    if (shape == shown_cursor_) return;
    shown_cursor_ = shape;
    if (shape == CursorShape::kArrow) {
        // Arrow stands for no override. As shown_cursor_ starts as arrow and equal shapes return
        // early, there is one override to take back here.
        QGuiApplication::restoreOverrideCursor();
        return;
    }
    const QCursor cursor(shape == CursorShape::kWait ? Qt::WaitCursor : Qt::WhatsThisCursor);
    // Changing the existing override instead of adding a second keeps the single restore above
    // sufficient.
    if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
    }
}

void QtHost::CaptureChanged(WindowObject* capture) {
    // The old grab is released before the new one starts. capture_ turns null by itself if its
    // widget is deleted, so no dead widget is touched.
    if (capture_) capture_->releaseMouse();
    capture_ = capture ? ClientOf(capture->handle) : nullptr;
    if (capture_) capture_->grabMouse();
}

void QtHost::DialogOpened(WindowObject& dialog) {
    if (QWidget* widget = Widget(dialog.handle)) {
        widget->setWindowTitle(FromCp1252(dialog.text));
        widget->show();
        // After show(), so that a frame already in place is measured; until then the main window's
        // borders stand in for it.
        KeepOnScreen(*widget, Widget(System().main_window));
        widget->raise();
        widget->activateWindow();
    }
}

WindowPlacement QtHost::Placement(WindowObject& window) {
    QWidget* widget = Widget(window.handle);
    if (!widget || window.kind != WindowKind::kTopLevel) return Host::Placement(window);
    // For a maximised window this is the place it returns to; where Qt knows no normal geometry
    // the current one serves.
    const QRect normal = widget->normalGeometry().isValid() ? widget->normalGeometry() : widget->geometry();
    return WindowPlacement{Rect{normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1},
                           widget->isMaximized()};
}

void QtHost::DialogEnded(WindowObject& dialog) {
    // The widget is only hidden, as the window still exists; WindowDestroyed deletes it.
    if (QWidget* widget = Widget(dialog.handle)) widget->hide();
}

void QtHost::RunModal(WindowObject& dialog) {
    const WindowHandle handle = dialog.handle;
    for (;;) {
        // Looked up anew each round, since the events just handled may have destroyed the dialog
        // and left the reference dangling. Each round sleeps until there is an event.
        const WindowObject* alive = Find(handle);
        if (!alive || alive->ended) return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

int QtHost::RunMainLoop() {
    while (!System().quit_posted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Cleared so that a later loop does not end at once on the old request.
    System().quit_posted = false;
    return System().quit_code;
}

bool QtHost::DispatchWaiting() {
    // Both steps run whatever the first one gives, and neither waits. The dispatcher is called
    // directly because its processEvents tells whether anything was handled, which
    // QCoreApplication's does not.
    const bool posted = DispatchPosted();
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    const bool handled = dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
    return posted || handled;
}

// Qt's loops run everywhere the program waits for the user (the main
// window, modal dialogs, message boxes, the print abort's polling), so a
// request to end is acted on wherever the user left the program.
void QtHost::EndRequestsWatched(int descriptor) {
    // Only the first descriptor is watched; later calls change nothing while its notifier lives.
    if (end_requests_) return;
    end_requests_ = new QSocketNotifier(descriptor, QSocketNotifier::Read, qApp);
    QObject::connect(end_requests_, &QSocketNotifier::activated, [] { ActOnEndRequest(); });
}

void QtHost::MessagePosted() {
    // However many messages are posted, one queued call is enough, since DispatchPosted handles
    // what is waiting.
    if (dispatch_queued_) return;
    dispatch_queued_ = true;
    QMetaObject::invokeMethod(
        qApp,
        [this] {
            // Cleared before dispatching, so that a message posted by a handler queues a new call.
            // That matters when the handler runs a modal loop and this call does not return until
            // the loop ends.
            dispatch_queued_ = false;
            DispatchPosted();
        },
        Qt::QueuedConnection);
}

void QtHost::PaintNow(WindowObject& window) {
    if (QWidget* client = ClientOf(window.handle); client && client->isVisible()) {
        client->repaint(ToQRect(window.invalid));
    }
}

std::unique_ptr<Canvas> QtHost::WindowCanvas(WindowObject& window) {
    // While the window paints, its registered painter is used; at other times a scratch canvas,
    // whose drawing is thrown away.
    const auto found = painters_.find(window.handle);
    if (found != painters_.end()) return std::make_unique<QtCanvas>(*found->second);
    return std::make_unique<ScratchCanvas>();
}

Rect QtHost::ScreenArea() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Adds 1 to get from QRect's last pixel to Rect's bound: a screen from 0 to 1919 gives right =
    // 1920.
    return Rect{screen.left(), screen.top(), screen.right() + 1, screen.bottom() + 1};
}

BoxAnswer QtHost::MessageBox(WindowObject* owner, std::string_view text, const char* caption,
                             BoxStyle style) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (style.icon) {
        case BoxIcon::kStop:
            icon = QMessageBox::Critical;
            break;
        case BoxIcon::kInformation:
            icon = QMessageBox::Information;
            break;
        case BoxIcon::kWarning:
            icon = QMessageBox::Warning;
            break;
        case BoxIcon::kNone:
            break;
    }
    // The box stays above the window the user works in, which gets the
    // activation back when the box closes: the topmost dialog, else the owner.
    const WindowObject* top = TopDialog();
    QWidget* parent = top ? Widget(top->handle) : owner ? Widget(owner->handle) : nullptr;
    QMessageBox box(icon, caption ? FromCp1252(caption) : QString(kDefaultBoxCaption), FromCp1252(text),
                    BoxButtonsOf(style.buttons));
    // The program speaks German whatever the desktop's language.
    if (QAbstractButton* yes = box.button(QMessageBox::Yes)) yes->setText(QStringLiteral("&Ja"));
    if (QAbstractButton* no = box.button(QMessageBox::No)) no->setText(QStringLiteral("&Nein"));
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel))
        cancel->setText(QStringLiteral("&Abbrechen"));
    // With three buttons too, the second is No; Cancel never becomes the default here.
    if (style.buttons != BoxButtons::kOk)
        box.setDefaultButton(style.default_button == BoxDefault::kSecond ? QMessageBox::No
                                                                         : QMessageBox::Yes);
    KeepAbove(box, parent);
    box.setWindowModality(Qt::ApplicationModal);
    // Wide enough for its caption: a window manager cuts a caption wider
    // than the box short ("Informat...n (Datei)").
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int caption_width = QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle());
        // An empty row across all columns forces the width: a caption of 180 pixels makes the grid
        // at least 300 wide.
        grid->addItem(new QSpacerItem(caption_width + kCaptionButtonsWidth, 0, QSizePolicy::Minimum,
                                      QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    const int answer = box.exec();
    if (answer == QMessageBox::Yes) return BoxAnswer::kYes;
    if (answer == QMessageBox::No) return BoxAnswer::kNo;
    if (answer == QMessageBox::Cancel) return BoxAnswer::kCancel;
    // Reached by OK as well as by a box that ended without one of the three answers above.
    return UnansweredChoice(style.buttons);
}

void QtHost::Beep() { QApplication::beep(); }

void QtHost::PictureView(WindowObject* owner, const dib::Image& image, std::string_view caption) {
    // Over the window the user works in, as a message box.
    const WindowObject* top = TopDialog();
    QWidget* parent = top ? Widget(top->handle) : owner ? Widget(owner->handle) : nullptr;
    PictureViewDialog view(image, FromCp1252(caption), parent);
    view.exec();
}

void QtHost::Help(HelpRequest request, WindowObject*, const char* file, uint32_t context) {
    if (request == HelpRequest::kQuit) {
        // help_ turns null once the deletion has happened, and the next request then makes a new
        // window.
        if (help_) help_->deleteLater();
        return;
    }
    // The same window serves later requests, so its Back button reaches pages shown earlier.
    if (!help_) help_ = new HelpWindow();
    const QString path = QString::fromUtf8(file ? file : "");
    help_->setWindowTitle(QFileInfo(path).fileName());
    // A topic's number is its anchor in the file, so context 120 goes to "120"; other requests go
    // to "contents".
    help_->ShowPage(path,
                    request == HelpRequest::kTopic ? QString::number(context) : QStringLiteral("contents"));
    help_->show();
    help_->raise();
    help_->activateWindow();
}

std::unique_ptr<PrintTarget> QtHost::OpenPrinter(std::string_view driver, std::string_view device,
                                                 std::string_view port) {
    return QtPrinter::Open(driver, device, port);
}

std::string QtHost::DefaultPrinterName() { return QtPrinter::DefaultName(); }

}  // namespace platform

namespace {

// The handler in force before the start; Qt returns its default one if none was installed, so
// other messages can be passed on to it.
QtMessageHandler g_handler_outside_start = nullptr;

// Qt aborts the process when no platform plugin starts, as with a DISPLAY
// that names no reachable server. While the application object is made,
// that ends the program with one plain sentence and exit code 1 instead.
void EndWhenNoDisplayStarts(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) return g_handler_outside_start(type, context, message);
    // The literal is split after \xA4 because the following "c" is a hex digit and would be read
    // as part of the escape.
    std::fputs(
        "Velmaro erreicht keine grafische Oberfl\xC3\xA4"
        "che (X11 oder Wayland).\n",
        stderr);
    // Ends at once without destructors or exit handlers, as the application object is only half
    // made; returning would let Qt abort the process.
    std::_Exit(1);
}

}  // namespace

// QApplication keeps the reference to argc and the argv pointer, so both have to stay valid as
// long as the program runs.
void UseQtBackend(int& argc, char** argv) {
    g_handler_outside_start = qInstallMessageHandler(EndWhenNoDisplayStarts);
    static QApplication* application = new QApplication(argc, argv);
    // From here on fatal messages are handled as before, because the display has been reached.
    qInstallMessageHandler(g_handler_outside_start);
    static platform::FocusWatcher* watcher = new platform::FocusWatcher();
    static platform::KeyStateWatcher* keys = new platform::KeyStateWatcher();
    application->installEventFilter(watcher);
    // Qt asks the filter installed last first, so the key watcher sees an event before the focus
    // watcher.
    application->installEventFilter(keys);
    platform::InstallHost(&platform::QtHost::Instance());
}

// Renders the widget's contents without the window manager's frame; an unknown window gives a null
// image.
QImage GrabWindow(WindowHandle window) {
    QWidget* widget = platform::QtHost::Instance().Widget(window);
    return widget ? widget->grab().toImage() : QImage();
}
