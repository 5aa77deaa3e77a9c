/*
 * A help window around a text browser that shows one HTML page at an anchor. The browser keeps the
 * history of visited pages; its signals switch the two buttons on and off and set the window
 * title, while the buttons and the search field drive the browser. The button and label texts are
 * read once, when the window is built.
 */
#include "platform/qt/qt_help.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

#include "common/codepages.h"
#include "platform/core/help_texts.h"

namespace platform {

namespace {

// A null text gives an empty string.
QString FromCp1252(const char* text) { return QString::fromUtf8(codepage::Cp1252ToUtf8(text ? text : "")); }

}  // namespace

HelpWindow::HelpWindow()
    : browser_(new QTextBrowser(this)),
      back_(new QPushButton(FromCp1252(HelpTexts().back), this)),
      forward_(new QPushButton(FromCp1252(HelpTexts().forward), this)),
      search_(new QLineEdit(this)) {
    // Closing the window also deletes it, so it must be created with new, and pointers to it are
    // invalid afterwards. Its child widgets go with it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* bar = new QHBoxLayout();
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addStretch();
    auto* find = new QLabel(FromCp1252(HelpTexts().find), this);
    find->setBuddy(search_);
    bar->addWidget(find);
    bar->addWidget(search_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_);
    // No page has been visited yet; from here on the browser's availability signals set both
    // buttons.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        // A page without a title leaves the previous one standing.
        if (!browser_->documentTitle().isEmpty()) setWindowTitle(browser_->documentTitle());
    });
    connect(search_, &QLineEdit::returnPressed, this, &HelpWindow::FindNext);
    // Ctrl+F goes to the search field, as in other programs' help.
    auto* find_key = new QShortcut(QKeySequence::Find, this);
    connect(find_key, &QShortcut::activated, search_, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        // With the old text selected, typing replaces it at once.
        search_->selectAll();
    });
    resize(720, 560);
}

// Escape reaches the window from whichever of its parts has the keyboard.
void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::ShowPage(const QString& file, const QString& anchor) {
    QUrl page = QUrl::fromLocalFile(file);
    // The anchor is set apart from the path, so a # in the file name stays part of the name.
    page.setFragment(anchor);
    // The type is given outright, so it does not hang on the file's extension.
    browser_->setSource(page, QTextDocument::HtmlResource);
}

void HelpWindow::FindNext() {
    const QString text = search_->text();
    // A hit selects the text and moves the cursor there, so the next Return searches on from it.
    if (text.isEmpty() || browser_->find(text)) return;
    // Nothing found from the cursor to the end: the search starts once more at the top of the
    // page. With a single match, each Return thus finds it again; a second miss beeps and leaves
    // the cursor at the top.
    QTextCursor start = browser_->textCursor();
    start.movePosition(QTextCursor::Start);
    browser_->setTextCursor(start);
    if (!browser_->find(text)) QApplication::beep();
}

}  // namespace platform
