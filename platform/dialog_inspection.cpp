// Looking into open dialogs from tests and tools: finding a dialog and its
// controls, a picture of it as the desktop shows it, and the texts that do
// not fit. The program itself does not link this.
#include "platform/dialog_window.h"
#include "platform/inspection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QThread>

namespace zx {

QWidget* find_open_dialog(int resource_id, int timeout_ms) {
    const QString name = QStringLiteral("dialog_%1").arg(resource_id);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            DialogWindow* window = window_of(widget);
            if (window != nullptr && window->objectName() == name && window->isVisible() && window->record != nullptr)
                return window;
        }
        if (clock.elapsed() >= timeout_ms) return nullptr;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

bool wait_for_dialog_closed(int resource_id, int timeout_ms) {
    const QString name = QStringLiteral("dialog_%1").arg(resource_id);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        bool open = false;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            DialogWindow* window = window_of(widget);
            if (window != nullptr && window->objectName() == name && window->isVisible()) open = true;
        }
        if (!open) return true;
        if (clock.elapsed() >= timeout_ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

QWidget* find_dialog_control(QWidget* dialog_window, int control_id) {
    if (dialog_window == nullptr) return nullptr;
    return dialog_window->findChild<QWidget*>(QString::number(control_id));
}

QImage picture_of_dialog(QWidget* dialog_window) {
    DialogWindow* window = window_of(dialog_window);
    if (window == nullptr) return QImage();
    QImage inside = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (window->record_style != CaptionStyle::with_system_menu && window->record_style != CaptionStyle::without_system_menu)
        return inside;
    // A caption bar and a frame around the client area, as a desktop draws them.
    constexpr int border = 4;
    const int caption_height = window->fontMetrics().height() + 10;
    QImage image(inside.width() + 2 * border, inside.height() + 2 * border + caption_height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(0xb8, 0xb8, 0xb8));
    painter.setPen(QColor(0x70, 0x70, 0x70));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    QRect caption(border, border, inside.width(), caption_height);
    QLinearGradient shade(caption.topLeft(), caption.topRight());
    shade.setColorAt(0.0, QColor(0x1c, 0x3c, 0x7c));
    shade.setColorAt(1.0, QColor(0x5c, 0x8c, 0xc8));
    painter.fillRect(caption, shade);
    QFont font = window->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(caption.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, window->windowTitle());
    if (window->record_style == CaptionStyle::with_system_menu) {
        const int side = caption_height - 8;
        QRect box(caption.right() - side - 3, caption.top() + 4, side, side);
        painter.fillRect(box, QColor(0xd8, 0xd8, 0xd8));
        painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.5));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawLine(box.topLeft() + QPoint(4, 4), box.bottomRight() - QPoint(4, 4));
        painter.drawLine(box.topRight() + QPoint(-4, 4), box.bottomLeft() + QPoint(4, -4));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    painter.drawImage(border, border + caption_height, inside);
    return image;
}

}  // namespace zx

namespace zx {
namespace {

bool shows_text(ControlKind kind) {
    return kind != ControlKind::picture && kind != ControlKind::scroll_bar && kind != ControlKind::group_box;
}

QString trimmed_lines(const QString& text) {
    QStringList lines = text.split('\n');
    for (QString& line : lines) {
        while (line.endsWith(' ')) line.chop(1);
    }
    return lines.join('\n');
}

// The part of the control that its text may fill, in client coordinates.
QRect text_room(QWidget* widget, ControlKind kind) {
    QStyleOptionButton option;
    option.initFrom(widget);
    option.rect = widget->rect();
    QRect room;
    switch (kind) {
        case ControlKind::radio_first:
        case ControlKind::radio:
            option.text = static_cast<QRadioButton*>(widget)->text();
            room = widget->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, widget);
            break;
        case ControlKind::default_button:
        case ControlKind::push_button:
        case ControlKind::multiline_button:
            option.text = static_cast<QPushButton*>(widget)->text();
            room = widget->style()->subElementRect(QStyle::SE_PushButtonContents, &option, widget);
            break;
        case ControlKind::edit: room = widget->rect().adjusted(4, 2, -4, -2); break;
        case ControlKind::group_box:
            room = widget->rect().adjusted(widget->fontMetrics().averageCharWidth() + 4, 0, -4, 0);
            break;
        default: room = static_cast<QLabel*>(widget)->contentsRect(); break;
    }
    return room.translated(widget->pos());
}

QString widget_text(QWidget* widget, ControlKind kind) {
    if (auto* b = qobject_cast<QAbstractButton*>(widget)) return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(widget)) return e->text();
    if (auto* g = qobject_cast<QGroupBox*>(widget)) return g->title();
    if (auto* l = qobject_cast<QLabel*>(widget)) return l->text();
    (void)kind;
    return QString();
}

// Where the text is drawn inside its room.
QRect text_extent(QWidget* widget, ControlKind kind, const QRect& room, QSize size) {
    Qt::Alignment across = Qt::AlignLeft;
    if (kind == ControlKind::text_right) across = Qt::AlignRight;
    if (kind == ControlKind::text_centre || kind == ControlKind::default_button || kind == ControlKind::push_button ||
        kind == ControlKind::multiline_button)
        across = Qt::AlignHCenter;
    Qt::Alignment down = (kind == ControlKind::radio_first || kind == ControlKind::radio || kind == ControlKind::edit ||
                          kind == ControlKind::default_button || kind == ControlKind::push_button ||
                          kind == ControlKind::multiline_button)
                             ? Qt::AlignVCenter
                             : Qt::AlignTop;
    (void)widget;
    return QStyle::alignedRect(Qt::LeftToRight, across | down, size, room);
}

}  // namespace

std::vector<std::string> dialog_text_problems(QWidget* dialog_window) {
    std::vector<std::string> problems;
    DialogWindow* window = window_of(dialog_window);
    if (window == nullptr || window->record == nullptr) return problems;
    const auto& controls = window->record->controls;
    for (size_t i = 0; i < controls.size(); ++i) {
        const ControlDefinition& def = *controls[i].definition;
        QWidget* widget = window->widgets[i];
        if (widget->isHidden() || def.kind == ControlKind::picture || def.kind == ControlKind::scroll_bar) continue;
        QString text = trimmed_lines(widget_text(widget, def.kind));
        if (text.isEmpty()) continue;
        QFontMetrics metrics = widget->fontMetrics();
        QSize size = metrics.size(Qt::TextShowMnemonic, text);
        size.setHeight(metrics.height() + static_cast<int>(text.count('\n')) * metrics.lineSpacing());
        QRect room = text_room(widget, def.kind);
        if (size.width() > room.width() || size.height() > room.height()) {
            problems.push_back(QStringLiteral("control %1 \"%2\": text %3x%4 px, room %5x%6 px")
                                   .arg(def.id).arg(text).arg(size.width()).arg(size.height())
                                   .arg(room.width()).arg(room.height()).toStdString());
        }
        if (!shows_text(def.kind)) continue;
        QRect extent = text_extent(widget, def.kind, room, size);
        if (def.kind == ControlKind::radio_first || def.kind == ControlKind::radio)
            extent = extent.united(widget->geometry().intersected(QRect(widget->x(), extent.top(), room.left() - widget->x(), extent.height())));
        for (size_t j = 0; j < controls.size(); ++j) {
            const ControlDefinition& other = *controls[j].definition;
            QWidget* other_widget = window->widgets[j];
            if (j == i || other_widget->isHidden() || other.kind == ControlKind::group_box) continue;
            // a picture that fills the dialog is its background
            if (other.kind == ControlKind::picture && other_widget->geometry().contains(window->client->rect()))
                continue;
            if (extent.intersects(other_widget->geometry())) {
                problems.push_back(QStringLiteral("control %1 \"%2\": text runs into control %3")
                                       .arg(def.id).arg(text).arg(other.id).toStdString());
            }
        }
    }
    return problems;
}

}  // namespace zx
