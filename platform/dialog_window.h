// Inside the dialog module: the Qt window of an open dialog, shared by the
// module and its inspection code.
#pragma once

#include "platform/dialog_internal.h"

#include <QDialog>

#include <vector>

namespace zx {

// The window of an open dialog (GUI thread only).
class DialogWindow : public QDialog {
public:
    DialogWindow(DialogRecord& r, QWidget* parent);

    DialogRecord* record;         // null once the dialog has closed
    QWidget* client = nullptr;    // the client area; controls live here
    std::vector<QWidget*> widgets;  // by control index
    bool writing = false;         // while the program's values are being shown
    CaptionStyle record_style = CaptionStyle::with_system_menu;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The close box: like Escape. The module closes the window itself.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void accept() override {}
    void paintEvent(QPaintEvent* event) override;
};

// The dialog window a widget is, or null.
DialogWindow* window_of(QWidget* widget);

// Gives the keyboard back to an open dialog, one that waits for its answer
// while a window of the menu's (a file dialog) was in front of it.
void activate_waiting_dialog();

}  // namespace zx
