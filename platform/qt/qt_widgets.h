// The widgets that show the window system's windows and controls. They
// forward what the user does to the window system and paint through the
// window and dialog procedures.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QWidget>

#include "platform/types.h"

namespace platform {

// The client area of a top-level or child window: painted by its procedure.
class ClientWidget : public QWidget {
public:
    ClientWidget(WindowHandle window, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    WindowHandle window_;
};

// A child window with a caption bar above its client area.
class CaptionedWidget : public QWidget {
public:
    CaptionedWidget(WindowHandle window, QWidget* parent);
    ClientWidget* Client() const { return client_; }
    void SetCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ClientWidget* client_;
    QString caption_;
};

class MainWindowWidget : public QMainWindow {
public:
    explicit MainWindowWidget(WindowHandle window);
    ClientWidget* Client() const { return client_; }

protected:
    // Activation and deactivation reach the window procedure.
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A collection file (.ZBK) dropped on the window reaches the program.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    WindowHandle window_;
    ClientWidget* client_;
};

// A menu of the main window's menu bar. F1 on its highlighted item tells
// the window that the menu waits; the window may answer with Enter.
class MenuWidget : public QMenu {
public:
    MenuWidget(WindowHandle window, const QString& title, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowHandle window_;
};

class DialogWidget : public QDialog {
public:
    DialogWidget(WindowHandle dialog, bool system_menu);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    WindowHandle dialog_;
};

// A static text: background and text in the colours its dialog answers.
class LabelWidget : public QWidget {
public:
    LabelWidget(WindowHandle control, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WindowHandle control_;
};

class CheckBoxWidget : public QCheckBox {
public:
    CheckBoxWidget(WindowHandle control, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WindowHandle control_;
};

// Black frame or black line.
class FrameWidget : public QWidget {
public:
    FrameWidget(bool filled, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool filled_;
};

// A list box. One of the style kStyleWantKeys lets its dialog take the
// moving keys first.
class ListWidget : public QListWidget {
public:
    ListWidget(WindowHandle control, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowHandle control_;
};

// Draws list lines with tab stops every `distance` pixels.
class TabStopDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void SetDistance(int pixels) { distance_ = pixels; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int distance_ = 0;
};

// The handle a widget shows, or 0.
WindowHandle HandleOf(const QObject* widget);
void SetHandle(QObject* widget, WindowHandle window);

}  // namespace platform
