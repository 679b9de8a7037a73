// The frame window: a main window with a multiple-document area holding one
// child window per unit, the menu bar and a status bar. The run thread
// runs the program; this (GUI) thread repaints the changed parts of the
// windows from their surfaces, at most 40 times a second and only when
// something changed.
#include <algorithm>
#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QElapsedTimer>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>

#include "platform/frame_commands.h"
#include "platform/gui_thread.h"
#include "platform/runtime_folder.h"
#include "platform/services.h"
#include "platform/surface.h"

namespace zx {

namespace {

constexpr int repaint_interval_ms = 25;   // 40 repaints a second at most
// An exposed region of more rectangles than this is copied as one.
constexpr int most_pieces_copied = 8;

// The surface's changed rectangle, which starts empty again.
QRect take_changed(Surface& s) {
    std::lock_guard<std::mutex> lock(s.mutex);
    QRect changed;
    if (s.changed_right > s.changed_left)
        changed = QRect(QPoint(s.changed_left, s.changed_top), QPoint(s.changed_right - 1, s.changed_bottom - 1));
    s.changed_left = s.changed_top = s.changed_right = s.changed_bottom = 0;
    s.repaint_asked = false;
    return changed;
}

// Shows a surface at its own size (or scaled to the window with Size To Fit).
class SurfaceView : public QWidget {
public:
    explicit SurfaceView(SurfacePtr surface) : surface_(std::move(surface)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        fit_to_surface();
    }
    const SurfacePtr& surface() const { return surface_; }
    bool scaled() const { return scaled_; }
    void set_scaled(bool on) { scaled_ = on; }
    void fit_to_surface() {
        std::lock_guard<std::mutex> lock(surface_->mutex);
        if (!scaled_) setFixedSize(surface_->width, surface_->height);
    }

    // Asks for the changed part to be painted: in surface pixels, which are
    // the view's own unless it is scaled to fit.
    void update_changed(const QRect& changed) {
        if (scaled_) update();
        else update(changed);
    }

protected:
    // The rectangles to paint are copied under the window's mutex, only
    // they, and painted from the copies, so the run thread can go on
    // drawing meanwhile.
    void paintEvent(QPaintEvent* event) override {
        if (scaled_) {
            QImage picture;
            {
                std::lock_guard<std::mutex> lock(surface_->mutex);
                picture = surface_->image.copy();
            }
            QPainter painter(this);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), picture);
            return;
        }
        const QRegion& region = event->region();
        std::vector<QRect> pieces;
        if (region.rectCount() <= most_pieces_copied) pieces.assign(region.begin(), region.end());
        else pieces.push_back(region.boundingRect());
        std::vector<QImage> copies;
        copies.reserve(pieces.size());
        {
            std::lock_guard<std::mutex> lock(surface_->mutex);
            for (const QRect& piece : pieces) copies.push_back(surface_->image.copy(piece));
        }
        QPainter painter(this);
        for (size_t i = 0; i < pieces.size(); ++i) painter.drawImage(pieces[i].topLeft(), copies[i]);
    }

private:
    SurfacePtr surface_;
    bool scaled_ = false;
};

// A child window: the program decides when it closes, not the close box.
class ChildWindow : public QMdiSubWindow {
public:
    ChildWindow(SurfacePtr surface, QWidget* parent) : QMdiSubWindow(parent) {
        setObjectName(QStringLiteral("unit_%1").arg(surface->unit));
        scroll_ = new QScrollArea;
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll_->setFrameShape(QFrame::NoFrame);
        view_ = new SurfaceView(std::move(surface));
        scroll_->setWidget(view_);
        setWidget(scroll_);
    }
    SurfaceView* view() const { return view_; }
    QScrollArea* scroll() const { return scroll_; }
    bool closing_by_program = false;

protected:
    void closeEvent(QCloseEvent* event) override {
        if (closing_by_program) QMdiSubWindow::closeEvent(event);
        else event->ignore();
    }

private:
    QScrollArea* scroll_;
    SurfaceView* view_;
};

class Frame : public QMainWindow {
public:
    Frame() {
        setObjectName(QStringLiteral("frame"));
        setWindowTitle(QStringLiteral("Zentrax"));
        area_ = new QMdiArea;
        area_->setObjectName(QStringLiteral("frame_area"));
        area_->setBackground(QColor(0x80, 0x80, 0x80));
        area_->setMinimumSize(1, 1);   // the frame may be as small as the program asks
        setCentralWidget(area_);
        statusBar()->showMessage(QStringLiteral("Ready"));
        repaint_timer_.setSingleShot(true);
        connect(&repaint_timer_, &QTimer::timeout, this, [this] { repaint_changed(); });
        since_repaint_.start();
    }
    // A window has changes: repaint them once the interval since the last
    // repaint has passed. Nothing runs while nothing changes.
    void repaint_soon() {
        if (repaint_timer_.isActive()) return;
        repaint_timer_.start(std::max<qint64>(0, repaint_interval_ms - since_repaint_.elapsed()));
    }
    QMdiArea* area() const { return area_; }
    std::map<int, QPointer<ChildWindow>> children;
    std::atomic<bool> program_finished{false};

protected:
    void closeEvent(QCloseEvent* event) override {
        // The run thread cannot be interrupted: closing the frame ends the program.
        if (program_finished.load()) {
            event->accept();
            QCoreApplication::exit(0);
        } else {
            end_process(0);
        }
    }

private:
    // Takes each surface's changed rectangle (a surface changed later asks
    // again) and has it painted in its window, if it has one yet.
    void repaint_changed() {
        since_repaint_.restart();
        for (const SurfacePtr& s : all_surfaces()) {
            const QRect changed = take_changed(*s);
            auto it = children.find(s->unit);
            if (!changed.isEmpty() && it != children.end() && it->second) it->second->view()->update_changed(changed);
        }
    }
    QMdiArea* area_;
    QTimer repaint_timer_;
    QElapsedTimer since_repaint_;
};

QPointer<Frame> frame;
// The frame as other threads may ask for it (set and cleared on this thread).
std::atomic<QWidget*> published_frame{nullptr};
int input_disabled_depth = 0;
CopyWhat copy_what = CopyWhat::both;

ChildWindow* child_of(int unit) {
    if (!frame) return nullptr;
    auto it = frame->children.find(canonical_unit(unit));
    return it == frame->children.end() ? nullptr : it->second.data();
}

// The child window commands act on: the one with the focus, else the one
// the program draws into.
ChildWindow* current_child() {
    if (!frame) return nullptr;
    if (auto* child = dynamic_cast<ChildWindow*>(frame->area()->currentSubWindow())) return child;
    SurfacePtr s = active_surface();
    return s ? child_of(s->unit) : nullptr;
}

// Sizes a child window so that its client area (the scroll area's viewport)
// is `width` x `height` pixels; caption, border and scroll bars lie outside.
void set_client_size(ChildWindow* child, int width, int height) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        QSize viewport = child->scroll()->viewport()->size();
        QSize change(width - viewport.width(), height - viewport.height());
        if (change.isNull()) break;
        child->resize(child->size() + change);
    }
}

// The part of the surface the window shows, in surface pixels.
QImage visible_picture(ChildWindow* child) {
    SurfacePtr s = child->view()->surface();
    std::lock_guard<std::mutex> lock(s->mutex);
    if (child->view()->scaled()) return s->image.copy();
    QRect shown(child->scroll()->horizontalScrollBar()->value(), child->scroll()->verticalScrollBar()->value(),
                child->scroll()->viewport()->width(), child->scroll()->viewport()->height());
    return s->image.copy(shown.intersected(s->image.rect()));
}

QString grid_text(const SurfacePtr& s) {
    std::lock_guard<std::mutex> lock(s->mutex);
    QStringList lines;
    for (int row = 0; row < s->text_rows; ++row) {
        std::string line(s->grid_chars.data() + size_t(row) * s->text_columns, size_t(s->text_columns));
        line.erase(line.find_last_not_of(' ') + 1);
        lines << QString::fromLatin1(line.data(), qsizetype(line.size()));
    }
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

// The frame takes the screen's working area at once, so that a dialog opened
// right after is placed against the maximised frame; a window manager then
// maximises it properly, and without one it keeps that area.
void maximise_frame() {
    if (QScreen* screen = frame->screen()) frame->setGeometry(screen->availableGeometry());
    frame->showMaximized();
}

void finish_program() {
    if (!frame) {
        QCoreApplication::exit(0);
        return;
    }
    frame->program_finished.store(true);
    switch (current_exit_behaviour()) {
    case ExitBehaviour::close_without_asking:
        QCoreApplication::exit(0);
        break;
    case ExitBehaviour::ask:
        if (QMessageBox::question(frame, QStringLiteral("Zentrax"),
                                  QStringLiteral("The program has finished.\nClose its windows?")) == QMessageBox::Yes)
            QCoreApplication::exit(0);
        else
            frame->statusBar()->showMessage(QStringLiteral("Finished"));
        break;
    case ExitBehaviour::keep_open:
        frame->statusBar()->showMessage(QStringLiteral("Finished"));
        break;
    }
}

}  // namespace

QWidget* frame_widget() { return published_frame.load(); }

void frame_repaint_soon() {
    if (published_frame.load() == nullptr) return;
    QMetaObject::invokeMethod(
        qApp, [] {
            if (frame) frame->repaint_soon();
        },
        Qt::QueuedConnection);
}
bool frame_exists() { return published_frame.load() != nullptr; }

void frame_open_view(const SurfacePtr& s) {
    if (!frame) return;
    take_changed(*s);  // a new window paints all of itself
    auto* child = new ChildWindow(s, frame->area());
    frame->children[s->unit] = child;
    frame->area()->addSubWindow(child);
    frame_update_view(s);
    child->show();
    set_client_size(child, 640, 400);
}

void frame_close_view(int unit) {
    ChildWindow* child = child_of(unit);
    if (!child) return;
    frame->children.erase(canonical_unit(unit));
    child->closing_by_program = true;
    child->close();
    delete child;
}

void frame_update_view(const SurfacePtr& s) {
    ChildWindow* child = child_of(s->unit);
    if (!child) return;
    QString title;
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        title = QString::fromStdString(s->title);
    }
    child->setWindowTitle(title);
    child->view()->fit_to_surface();
    child->view()->update();
}

void frame_place_view(const SurfacePtr& s) {
    ChildWindow* child = child_of(s->unit);
    if (!child) return;
    int place[4], cell_width, cell_height;
    WindowState state;
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        std::copy(s->place, s->place + 4, place);
        cell_width = s->cell_width;
        cell_height = s->cell_height;
        state = s->state;
    }
    switch (state) {
    case WindowState::minimise: child->showMinimized(); break;
    case WindowState::maximise: child->showMaximized(); break;
    case WindowState::restore: child->showNormal(); break;
    case WindowState::place:
        if (child->isMinimized() || child->isMaximized()) child->showNormal();
        child->move(place[0] * cell_width, place[1] * cell_height);
        set_client_size(child, place[3] * cell_width, place[2] * cell_height);
        break;
    }
}

void frame_focus_view(int unit) {
    ChildWindow* child = child_of(unit);
    if (!child) return;
    if (child->isMinimized()) child->showNormal();
    frame->area()->setActiveSubWindow(child);
    child->raise();
    child->widget()->setFocus();
}

void frame_place_frame(WindowState state, int x, int y, int height, int width) {
    if (!frame) return;
    switch (state) {
    case WindowState::minimise: frame->showMinimized(); break;
    case WindowState::maximise: maximise_frame(); break;
    case WindowState::restore: frame->showNormal(); break;
    case WindowState::place: {
        if (frame->isMinimized() || frame->isMaximized() || frame->isFullScreen()) frame->showNormal();
        // The client area is the document area: menu bar and status bar come on top.
        frame->setGeometry(x, y, std::max(width, 1), std::max(height, 1));
        for (int attempt = 0; attempt < 3; ++attempt) {
            QSize change(std::max(width, 1) - frame->area()->width(), std::max(height, 1) - frame->area()->height());
            if (change.isNull()) break;
            frame->setGeometry(QRect(frame->geometry().topLeft(), frame->geometry().size() + change));
        }
        break;
    }
    }
}

void set_frame_input_enabled(bool enabled) {
    run_on_gui_thread([enabled] {
        input_disabled_depth = std::max(0, input_disabled_depth + (enabled ? -1 : 1));
        if (!frame) return;
        // The dialogs are modal for the whole program, so the windows take no
        // input anyway; only the menu bar is greyed. Disabling the document
        // area would move the focus, and with it the stacking, to another window.
        frame->menuBar()->setEnabled(input_disabled_depth == 0);
    });
}

// ---- what the standard menu entries do -------------------------------------

// The picture as large as the page allows, from its top left corner.
void draw_on_page(QPainter& painter, const QImage& picture) {
    QRect page = painter.viewport();
    QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(picture.rect());
    painter.drawImage(0, 0, picture);
}

// Files chosen in a dialog are written as every file of the program is:
// made beside the name and renamed over it.
bool write_chosen_file(const QString& name, const QByteArray& bytes) {
    return !bytes.isEmpty() && write_whole_file(name.toStdString(), bytes.constData(), size_t(bytes.size()));
}

void print_active_window() {
    ChildWindow* child = current_child();
    if (!child) return;
    QImage picture = visible_picture(child);
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, frame);
    if (dialog.exec() != QDialog::Accepted) return;
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) {
        QPainter painter(&printer);
        draw_on_page(painter, picture);
        return;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(printer.pageLayout());
        QPainter painter(&writer);
        draw_on_page(painter, picture);
    }
    if (!write_chosen_file(printer.outputFileName(), bytes))
        QMessageBox::warning(frame, QStringLiteral("Print"), QStringLiteral("The file could not be written."));
}

void save_active_window() {
    ChildWindow* child = current_child();
    if (!child) return;
    QImage picture = visible_picture(child);
    QString name = QFileDialog::getSaveFileName(frame, QStringLiteral("Save"), QStringLiteral("zentrax.png"),
                                                QStringLiteral("PNG image (*.png);;BMP image (*.bmp)"));
    if (name.isEmpty()) return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const char* format = name.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive) ? "BMP" : "PNG";
    if (!picture.save(&buffer, format) || !write_chosen_file(name, bytes))
        QMessageBox::warning(frame, QStringLiteral("Save"), QStringLiteral("The picture could not be saved."));
}

void select_for_copy(CopyWhat what) {
    copy_what = what;
    if (frame)
        frame->statusBar()->showMessage(what == CopyWhat::text      ? QStringLiteral("Copy takes the text")
                                        : what == CopyWhat::picture ? QStringLiteral("Copy takes the picture")
                                                                    : QStringLiteral("Copy takes text and picture"));
}

void copy_active_window() {
    ChildWindow* child = current_child();
    if (!child) return;
    auto* data = new QMimeData;
    if (copy_what != CopyWhat::picture) data->setText(grid_text(child->view()->surface()));
    if (copy_what != CopyWhat::text) data->setImageData(visible_picture(child));
    QGuiApplication::clipboard()->setMimeData(data);
}

void set_size_to_fit(bool on) {
    if (!frame) return;
    for (auto& [unit, child] : frame->children) {
        if (!child) continue;
        child->view()->set_scaled(on);
        child->scroll()->setWidgetResizable(on);
        if (on) {
            child->view()->setMinimumSize(1, 1);
            child->view()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else {
            child->view()->fit_to_surface();
        }
        child->view()->update();
    }
}

void set_full_screen(bool on) {
    if (!frame) return;
    if (on) frame->showFullScreen();
    else frame->showNormal();
}

void cascade_windows() {
    if (frame) frame->area()->cascadeSubWindows();
}

void tile_windows() {
    if (frame) frame->area()->tileSubWindows();
}

// Minimised windows in a row along the bottom of the document area.
void arrange_icons() {
    if (!frame) return;
    int x = 0;
    for (QMdiSubWindow* sub : frame->area()->subWindowList()) {
        if (!sub->isMinimized()) continue;
        sub->move(x, frame->area()->viewport()->height() - sub->height());
        x += sub->width();
    }
}

void set_status_bar_shown(bool on) {
    if (frame) frame->statusBar()->setVisible(on);
}

void show_pause_state(bool paused) {
    if (frame) frame->statusBar()->showMessage(paused ? QStringLiteral("Paused") : QStringLiteral("Running"));
}

void show_platform_about() {
    QMessageBox::about(frame, QStringLiteral("About"),
                       QStringLiteral("Zentrax\nClassical trajectories of three atoms, drawn as they run.\n"
                                      "Windows by Qt %1.")
                           .arg(QString::fromLatin1(qVersion())));
}

// ---- the program's life ----------------------------------------------------

void open_frame() {
    if (frame) return;
    clear_registry();
    prepare_text_font();
    frame = new Frame;
    published_frame.store(frame.data());
    build_standard_menus();
    attach_menu_bar(frame->menuBar());
    frame->setGeometry(100, 100, 1024, 768);
    frame->show();
    input_disabled_depth = 0;
    frame_open_view(create_surface(6, "Zentrax"));
}

void close_frame() {
    if (!frame) return;
    attach_menu_bar(nullptr);
    published_frame.store(nullptr);
    delete frame.data();
    clear_registry();
    set_paused(false);
}

int run_frame(int argc, char** argv, void (*run_program)()) {
    provide_runtime_folder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentrax"));
    open_frame();
    std::thread run([run_program] {
        if (run_program != nullptr) run_program();
        QMetaObject::invokeMethod(qApp, [] { finish_program(); }, Qt::QueuedConnection);
    });
    int status = app.exec();
    run.join();
    close_frame();
    return status;
}

}  // namespace zx
