// The help window: the help file's pages in a browser with Back and
// Forward, a search field (Ctrl+F), and Escape to close it.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QWidget>

namespace platform {

class HelpWindow : public QWidget {
public:
    HelpWindow();
    // Shows the page at `anchor` of the HTML file; a page shown before can
    // be gone back to.
    void ShowPage(const QString& file, const QString& anchor);
    QTextBrowser& Browser() { return *browser_; }
    QPushButton& BackButton() { return *back_; }
    QPushButton& ForwardButton() { return *forward_; }
    QLineEdit& SearchField() { return *search_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The next place the search text stands, from the cursor on and round
    // again from the start; a beep when it stands nowhere.
    void FindNext();

    QTextBrowser* browser_;
    QPushButton* back_;
    QPushButton* forward_;
    QLineEdit* search_;
};

}  // namespace platform
