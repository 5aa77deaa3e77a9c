/*
 * Connects Qt's widgets with the program's own windows. A widget keeps a window handle, not a
 * pointer, and looks it up with Find when an event comes, so an event for a window that is gone
 * finds nothing to act on. Input goes on as User calls or messages, and painting of client areas
 * and dialogs runs through the window procedure with a QPainter lent for that time. Closing is
 * only asked for here; the window's side decides. Labels and check boxes ask for their colours at
 * each paint.
 */
#include "platform/qt/qt_widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QUrl>
#include <QVariant>
#include <optional>

#include "common/codepages.h"
#include "platform/core/window_system.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_keys.h"

namespace platform {

namespace {

constexpr const char* kHandleProperty = "velmaroWindow";

// Paints a window through its procedure, with the painter as its surface.
void PaintThroughProcedure(WindowHandle handle, QWidget& widget, const QRect& exposed) {
    WindowObject* window = Find(handle);
    if (!window) return;
    // QRect's right() and bottom() are the last pixels inside, while Rect ends one past them: an
    // exposure 10 wide from 0 has right() 9 and becomes 0 to 10.
    const Rect area{exposed.left(), exposed.top(), exposed.right() + 1, exposed.bottom() + 1};
    // An exposure the program did not ask for is erased like a fresh window.
    if (window->invalid.Empty()) window->erase = true;
    // The union keeps the area the program had marked itself, which would otherwise be lost when
    // Qt's exposure is smaller.
    window->invalid = BoundingUnion(window->invalid, area);
    QPainter painter(&widget);
    // The painter lives only in this function, so it must be registered before PaintWindow runs
    // and withdrawn before the return.
    QtHost::Instance().BeginPaintingWith(handle, painter);
    PaintWindow(*window);
    QtHost::Instance().EndPaintingWith(handle);
}

}  // namespace

// Gives 0, no window, for a null widget and for one that never had SetHandle called on it.
WindowHandle HandleOf(const QObject* widget) {
    return widget ? widget->property(kHandleProperty).value<WindowHandle>() : 0;
}

// A dynamic property lets HandleOf work on any QObject, with no common base class for the widgets.
void SetHandle(QObject* widget, WindowHandle window) {
    widget->setProperty(kHandleProperty, QVariant::fromValue(window));
}

ClientWidget::ClientWidget(WindowHandle window, QWidget* parent) : QWidget(parent), window_(window) {
    SetHandle(this, window);
    // Qt no longer clears the background, so the window procedure has to cover the whole exposed
    // area itself; old pixels would stay otherwise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The main window takes the keys; a child window in a dialog (a picture,
    // a reference window) is no stop of the dialog's tab order.
    const WindowObject* object = Find(window);
    setFocusPolicy(object && object->kind == WindowKind::kTopLevel ? Qt::StrongFocus : Qt::NoFocus);
    // Every move lets the window pick its cursor.
    setMouseTracking(true);
}

void ClientWidget::paintEvent(QPaintEvent* event) { PaintThroughProcedure(window_, *this, event->rect()); }

void ClientWidget::mousePressEvent(QMouseEvent* event) {
    WindowObject* window = Find(window_);
    // The program's own enabled flag counts here, whatever Qt thinks of the widget.
    if (!window || event->button() != Qt::LeftButton || !window->enabled) return;
    UserLeftClick(*window, Point{event->position().toPoint().x(), event->position().toPoint().y()});
}

// Qt delivers the second press of a pair here. The base version would pass it to mousePressEvent;
// as it is not called, UserLeftClick gets only the first press.
void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    WindowObject* window = Find(window_);
    if (!window || event->button() != Qt::LeftButton) return;
    UserLeftDoubleClick(*window, Point{event->position().toPoint().x(), event->position().toPoint().y()});
}

void ClientWidget::mouseMoveEvent(QMouseEvent*) {
    if (WindowObject* window = Find(window_); window && window->enabled) UserMouseMove(*window);
}

void ClientWidget::keyPressEvent(QKeyEvent* event) {
    const Key key = KeyFromQt(event->key());
    // QWidget ignores the event, so Qt offers a key unknown to the program to the parent widget.
    if (key == Key::kNone) return QWidget::keyPressEvent(event);
    UserKey(key, (event->modifiers() & Qt::ShiftModifier) != 0);
}

void ClientWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    WindowObject* window = Find(window_);
    // Only a top-level window without a parent takes its area from Qt, in screen coordinates: a
    // client of 640x400 at (100, 80) gives {100, 80, 740, 480}. The areas of other windows are
    // left as they are.
    if (window && window->kind == WindowKind::kTopLevel && window->parent == 0) {
        const QPoint origin = mapToGlobal(QPoint(0, 0));
        window->area = Rect{origin.x(), origin.y(), origin.x() + width(), origin.y() + height()};
    }
}

// The frame and the client inside it carry the same handle, so HandleOf finds the same window from
// either.
CaptionedWidget::CaptionedWidget(WindowHandle window, QWidget* parent)
    : QWidget(parent), client_(new ClientWidget(window, this)) {
    SetHandle(this, window);
}

void CaptionedWidget::SetCaption(const QString& caption) {
    caption_ = caption;
    // Only the bar is repainted, so a new caption does not make the client paint again.
    update(0, 0, width(), kCaptionBarHeight);
}

void CaptionedWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect bar(0, 0, width(), kCaptionBarHeight);
    // The colour follows Qt's enabled state: blue when enabled, grey when not.
    painter.fillRect(bar, isEnabled() ? QColor(0, 0, 128) : QColor(128, 128, 128));
    painter.setPen(Qt::white);
    painter.setFont(QtFont(FontKind::kSystem));
    painter.drawText(bar.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, caption_);
}

// As the central widget, the client is resized with the main window, and its resizeEvent keeps the
// window's area up to date.
MainWindowWidget::MainWindowWidget(WindowHandle window)
    : window_(window), client_(new ClientWidget(window, this)) {
    SetHandle(this, window);
    setCentralWidget(client_);
    setAcceptDrops(true);
}

namespace {

// The dropped collection file's name (CP1252): the first local file that
// ends in .ZBK, in any letter case, and has a name the program can hold.
std::optional<std::string> DroppedCollection(const QMimeData* data) {
    if (!data || !data->hasUrls()) return std::nullopt;
    for (const QUrl& url : data->urls()) {
        // toLocalFile() is empty for a URL that names no local file, such as a web page's, and the
        // search goes on with the next one.
        const QString path = url.toLocalFile();
        if (path.isEmpty() || !path.endsWith(QStringLiteral(".zbk"), Qt::CaseInsensitive)) continue;
        if (std::optional<std::string> name = codepage::Utf8ToCp1252Exact(path.toStdString())) return name;
    }
    return std::nullopt;
}

}  // namespace

void MainWindowWidget::dragEnterEvent(QDragEnterEvent* event) {
    const WindowObject* window = Find(window_);
    // Qt sends the drop only after the drag was accepted, so refusing here shows the user at once
    // that the files are of no use.
    if (window && window->enabled && DroppedCollection(event->mimeData())) event->acceptProposedAction();
}

void MainWindowWidget::dropEvent(QDropEvent* event) {
    // The name is worked out again from the event, since nothing is kept from the drag's entry.
    // The handle is looked up again too, as the window may have gone in the meantime.
    const std::optional<std::string> name = DroppedCollection(event->mimeData());
    WindowObject* window = Find(window_);
    if (!name || !window) return;
    event->acceptProposedAction();
    UserDropFile(*window, *name);
}

bool MainWindowWidget::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        if (WindowObject* window = Find(window_))
            UserActivate(*window, event->type() == QEvent::WindowActivate);
    }
    // The base class still gets the event: the program is told of the activation in addition to
    // Qt's own handling.
    return QMainWindow::event(event);
}

void MainWindowWidget::closeEvent(QCloseEvent* event) {
    // The window procedure decides; its default destroys the window.
    event->ignore();
    // A disabled window ignores the request and stays open.
    if (WindowObject* window = Find(window_); window && window->enabled) UserClose(*window);
}

MenuWidget::MenuWidget(WindowHandle window, const QString& title, QWidget* parent)
    : QMenu(title, parent), window_(window) {}

// F1 asks for the highlighted item's help, whether the menu was opened by
// the keyboard or the mouse; the menus close first, so that the help
// window comes up above them, and nothing is chosen.
void MenuWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_F1) return QMenu::keyPressEvent(event);
    // A held F1 asks for help once; its repeats are swallowed.
    if (event->isAutoRepeat()) return;
    const QAction* highlighted = activeAction();
    // Read before the menus close, because closing them clears the highlight. Command 0 stands for
    // no highlighted item or for one that opens a submenu.
    const int command = highlighted && !highlighted->menu() ? highlighted->data().toInt() : 0;
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // Looked up only after the menus have closed, as closing them can run other code.
    if (WindowObject* window = Find(window_)) UserMenuHelp(*window, command);
}

DialogWidget::DialogWidget(WindowHandle dialog, bool system_menu) : dialog_(dialog) {
    SetHandle(this, dialog);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // CustomizeWindowHint drops Qt's default decorations, so the title bar gets just what is named
    // here. Without a system menu the dialog has no close button.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (system_menu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
}

void DialogWidget::paintEvent(QPaintEvent* event) { PaintThroughProcedure(dialog_, *this, event->rect()); }

void DialogWidget::keyPressEvent(QKeyEvent* event) {
    const Key key = KeyFromQt(event->key());
    // Other keys end here, because the base class is not called.
    if (key == Key::kEnter || key == Key::kEscape) {
        UserKey(key, (event->modifiers() & Qt::ShiftModifier) != 0);
    }
}

void DialogWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    WindowObject* dialog = Find(dialog_);
    if (!dialog || event->button() != Qt::LeftButton) return;
    UserLeftDoubleClick(*dialog, Point{event->position().toPoint().x(), event->position().toPoint().y()});
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    // Qt must not hide the dialog on its own. The procedure gets kMsgClose and decides, and a
    // disabled dialog gets nothing.
    event->ignore();
    if (WindowObject* dialog = Find(dialog_); dialog && dialog->enabled) {
        Send(*dialog, kMsgClose, 0, 0);
    }
}

LabelWidget::LabelWidget(WindowHandle control, QWidget* parent) : QWidget(parent), control_(control) {
    SetHandle(this, control);
}

// Paints in layers: the whole label in the brush colour, then a strip behind the text if the
// colours are opaque, then the text. Without a brush the dialog's background colour is used.
void LabelWidget::paintEvent(QPaintEvent*) {
    WindowObject* control = Find(control_);
    if (!control) return;
    const ControlColours colours = AskControlColours(*control);
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(colours.has_brush ? colours.brush : kDialogBackground));
    const QFont font = QtFont(FontKind::kSystem);
    const QFontMetrics metrics(font);
    QString text = QString::fromUtf8(codepage::Cp1252ToUtf8(control->text));
    // A text wider than its place is a path (the current directory): its
    // end names the folder, so the beginning gives way.
    if (!(control->style & kStyleCentred) && metrics.horizontalAdvance(text) > this->width()) {
        // Cut on the left, a path such as /home/ann/books/old may show as …/books/old. The width
        // is measured again below, so that the strip behind the text fits the shortened form.
        text = metrics.elidedText(text, Qt::ElideLeft, this->width());
    }
    painter.setFont(font);
    const int width = metrics.horizontalAdvance(text);
    // Centred text is not shortened. If it is wider than the label, x goes negative and both ends
    // are cut alike: 120 in a place of 100 starts at -10.
    const int x = (control->style & kStyleCentred) ? (this->width() - width) / 2 : 0;
    if (colours.opaque) painter.fillRect(QRect(x, 0, width, kCharCellHeight), ToQColor(colours.background));
    painter.setPen(isEnabled() ? ToQColor(colours.text) : QColor(128, 128, 128));
    painter.drawText(QRect(x, 0, width, kCharCellHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
}

CheckBoxWidget::CheckBoxWidget(WindowHandle control, QWidget* parent) : QCheckBox(parent), control_(control) {
    SetHandle(this, control);
}

void CheckBoxWidget::paintEvent(QPaintEvent* event) {
    if (WindowObject* control = Find(control_)) {
        const ControlColours colours = AskControlColours(*control);
        // setPalette() causes another paint. Setting it only when the colour differs ends this
        // after one more round; doing so each time would repaint without end.
        if (palette().color(QPalette::WindowText) != ToQColor(colours.text)) {
            QPalette palette = this->palette();
            palette.setColor(QPalette::WindowText, ToQColor(colours.text));
            setPalette(palette);
        }
        // The temporary painter ends with this statement. It must, because QCheckBox::paintEvent
        // opens its own and a widget takes only one active painter at a time.
        QPainter(this).fillRect(rect(), ToQColor(colours.has_brush ? colours.brush : kDialogBackground));
    }
    QCheckBox::paintEvent(event);
}

FrameWidget::FrameWidget(bool filled, QWidget* parent) : QWidget(parent), filled_(filled) {
    // Mouse events pass through the frame to the widgets it lies over.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FrameWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (filled_) {
        painter.fillRect(rect(), Qt::black);
    } else {
        painter.setPen(Qt::black);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so a frame
        // 100 wide is drawn as 99 to keep its right edge visible; the bottom likewise.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

ListWidget::ListWidget(WindowHandle control, QWidget* parent) : QListWidget(parent), control_(control) {}

void ListWidget::keyPressEvent(QKeyEvent* event) {
    const Key key = KeyFromQt(event->key());
    const bool moving = key == Key::kUp || key == Key::kDown || key == Key::kPageUp ||
                        key == Key::kPageDown || key == Key::kHome || key == Key::kEnd;
    WindowObject* list = Find(control_);
    // With kStyleWantKeys the list's parent is asked first, and a nonzero answer means it has
    // dealt with the key. On 0, and for keys other than these six, the list moves or searches in
    // its usual way.
    if (moving && list && (list->style & kStyleWantKeys) &&
        SendToWindow(list->parent, kMsgListKey, static_cast<uintptr_t>(key), list->id) != 0) {
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// Draws the row itself so that tabs in the text line up as columns. With a distance of 80, the
// part after the first tab starts 80 pixels from the text's left edge, provided the part before it
// is shorter.
void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    // Fills the copy with the text and font of this index; the option passed in does not carry the
    // text yet.
    initStyleOption(&item, index);
    const bool selected = (item.state & QStyle::State_Selected) != 0;
    painter->fillRect(item.rect, selected ? item.palette.highlight() : item.palette.base());
    painter->setPen(selected ? item.palette.highlightedText().color() : item.palette.text().color());
    painter->setFont(item.font);
    QTextOption text_option(Qt::AlignLeft | Qt::AlignVCenter);
    // A distance of 0 leaves Qt's default tab stops.
    if (distance_ > 0) text_option.setTabStopDistance(distance_);
    painter->drawText(item.rect.adjusted(2, 0, -2, 0), item.text, text_option);
}

}  // namespace platform
