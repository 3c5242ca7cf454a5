/*
 * Connects a window object to its Qt widgets. Qt events arrive at the client area or the frame,
 * are translated into plain coordinates, key codes and characters, and are handed to the window's
 * operations; calls on the window go the other way, to the widgets when there are any. Icon, caret
 * and menu are kept in the window object, so they can be set before the widgets exist.
 * create_top_level builds the frame and its client area, and destroy_window takes them down after
 * calling destroy().
 */
#include "toolkit/window.h"

#include "toolkit/device_context.h"
#include "toolkit/qt_menu.h"
#include "toolkit/qt_native.h"
#include "toolkit/qt_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QHelpEvent>
#include <QScreen>
#include <QToolTip>

namespace {

key_modifiers modifiers_of(Qt::KeyboardModifiers m)
{
    key_modifiers result = no_modifiers;
    if (m & Qt::ShiftModifier)
        result = result | shift_held;
    if (m & Qt::ControlModifier)
        result = result | control_held;
    if (m & Qt::AltModifier)
        result = result | alt_held;
    return result;
}

vkey key_of(int qt_key)
{
    if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) || (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9))
        return static_cast<vkey>(qt_key);  // same codes as ASCII
    // The offset needs f1 to f12 to be consecutive: Key_F3 gives f1 + 2.
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12)
        return static_cast<vkey>(static_cast<int>(vkey::f1) + (qt_key - Qt::Key_F1));
    switch (qt_key) {
    case Qt::Key_Backspace: return vkey::back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; here it is Tab again, and the shift is still seen
    // in the modifiers.
    case Qt::Key_Backtab: return vkey::tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vkey::enter;
    case Qt::Key_Shift: return vkey::shift;
    case Qt::Key_Control: return vkey::control;
    case Qt::Key_Alt: return vkey::alt;
    case Qt::Key_Escape: return vkey::escape;
    case Qt::Key_Space: return vkey::space;
    case Qt::Key_PageUp: return vkey::page_up;
    case Qt::Key_PageDown: return vkey::page_down;
    case Qt::Key_End: return vkey::end;
    case Qt::Key_Home: return vkey::home;
    case Qt::Key_Left: return vkey::left;
    case Qt::Key_Up: return vkey::up;
    case Qt::Key_Right: return vkey::right;
    case Qt::Key_Down: return vkey::down;
    case Qt::Key_Insert: return vkey::insert;
    case Qt::Key_Delete: return vkey::del;
    case Qt::Key_Menu: return vkey::menu;
    default: return vkey::none;
    }
}

// The character a key press types, 0 for none.
char32_t typed_character(const QKeyEvent& e)
{
    const vkey key = key_of(e.key());
    // Ctrl with a letter types a control code, as on a terminal: Ctrl+C gives 67 - 65 + 1 = 3.
    // Ctrl+Alt is left out because some layouts report AltGr that way, and it types ordinary
    // characters.
    if ((e.modifiers() & Qt::ControlModifier) && !(e.modifiers() & Qt::AltModifier) && e.key() >= Qt::Key_A &&
        e.key() <= Qt::Key_Z)
        return static_cast<char32_t>(e.key() - Qt::Key_A + 1);
    switch (key) {
    case vkey::back: return char_code::backspace;
    case vkey::tab: return char_code::tab;
    case vkey::enter: return char_code::enter;
    case vkey::escape: return char_code::escape;
    case vkey::del: return 0;
    default: break;
    }
    // toUcs4 joins surrogate pairs, so a character outside the 16-bit range counts as one. Control
    // codes not chosen by the switch count as no character.
    const QList<uint> code_points = e.text().toUcs4();
    if (code_points.isEmpty() || code_points.front() < 0x20 || code_points.front() == 0x7F)
        return 0;
    return static_cast<char32_t>(code_points.front());
}

}  // namespace

client_area::client_area(::window& target) : target_(target)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Qt no longer clears the widget before a paint, so paintEvent has to cover the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // The flash time is a full on-and-off cycle, so each phase gets half: 1200 ms gives 600. A
    // zero or negative time gives 500.
    const int flash = QApplication::cursorFlashTime();
    blink_.setInterval(flash > 0 ? flash / 2 : 500);
    connect(&blink_, &QTimer::timeout, this, [this] {
        blink_on_ = !blink_on_;
        update(to_qt(target_.caret().area));
    });
    blink_.start();
}

// Starts a new lit phase, so the caret stays visible while it keeps moving. The old place is
// repainted as well, to wipe the caret there.
void client_area::caret_moved(const QRect& before, const QRect& after)
{
    blink_on_ = true;
    blink_.start();
    update(before);
    update(after);
}

void client_area::paintEvent(QPaintEvent*)
{
    auto surface = std::make_unique<device_context::native>();
    QPainter painter(this);
    surface->painter = &painter;
    // The painter is only borrowed; dc is declared after it and so is destroyed before it.
    device_context dc(std::move(surface));
    // A false result means the window left its background to be filled here.
    if (!target_.erase_background())
        dc.fill_rect(from_qt(rect()), brush{system_colour_value(system_colour::window)});
    target_.paint(dc);
    const caret_state& caret = target_.caret();
    // Drawn last, so that it lies over whatever the window painted.
    if (caret.exists && caret.visible && blink_on_)
        painter.fillRect(to_qt(caret.area), Qt::black);
}

void client_area::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        target_.left_button_down(p.x(), p.y());
    else if (e->button() == Qt::RightButton)
        target_.right_button_down(p.x(), p.y());
}

void client_area::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        target_.left_button_up(p.x(), p.y());
    else if (e->button() == Qt::RightButton)
        target_.right_button_up(p.x(), p.y());
}

void client_area::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    target_.mouse_move(p.x(), p.y());
}

void client_area::wheelEvent(QWheelEvent* e)
{
    const QPoint p = e->position().toPoint();
    // Qt gives the delta in eighths of a degree, 120 for a usual notch. An ignored event goes on
    // to the parent widget.
    if (!target_.mouse_wheel(e->angleDelta().y(), p.x(), p.y()))
        e->ignore();
}

bool client_area::event(QEvent* e)
{
    if (e->type() != QEvent::ToolTip)
        return QWidget::event(e);
    const auto* help = static_cast<QHelpEvent*>(e);
    const std::wstring text = target_.tooltip(help->pos().x(), help->pos().y());
    // An empty text also takes down a tooltip still shown for another place.
    if (text.empty()) {
        QToolTip::hideText();
        e->ignore();
    } else {
        QToolTip::showText(help->globalPos(), QString::fromStdWString(text), this);
    }
    return true;
}

void client_area::contextMenuEvent(QContextMenuEvent* e)
{
    if (!target_.context_menu(e->pos().x(), e->pos().y()))
        e->ignore();
}

void client_area::resizeEvent(QResizeEvent*)
{
    target_.size(width(), height());
}

void client_area::keyPressEvent(QKeyEvent* e)
{
    const key_modifiers mods = modifiers_of(e->modifiers());
    const char32_t typed = typed_character(*e);
    // A matching accelerator uses up the key: neither key_down nor character sees it.
    if (const auto command = translate_accelerator(target_.accelerators(), key_of(e->key()), mods, typed)) {
        target_.command(*command, 1);
        return;
    }
    bool handled = target_.key_down(key_of(e->key()), mods);
    // One press can be both a key and a character. character() stands before the || so that it
    // runs even when key_down has handled the key.
    if (reaches_as_character(typed, mods))
        handled = target_.character(typed, mods) || handled;
    if (!handled)
        e->ignore();
}

void client_area::focusInEvent(QFocusEvent*)
{
    target_.set_focus(nullptr);
}

void client_area::focusOutEvent(QFocusEvent*)
{
    target_.kill_focus(nullptr);
}

bool client_area::focusNextPrevChild(bool)
{
    return false;  // Tab is a key for the panes, not focus navigation
}

void frame_window::closeEvent(QCloseEvent* e)
{
    // A true result means the window dealt with the request itself, so the frame stays open;
    // otherwise closing the frame destroys the window.
    if (target_.system_command(sc_close)) {
        e->ignore();
        return;
    }
    e->accept();
    target_.destroy_window();
}

QWidget* parent_widget(const window* w)
{
    if (!w || !w->system_window())
        return nullptr;
    const window::native& n = *w->system_window();
    // The client area is preferred, so that child widgets are placed in client coordinates, below
    // any menu bar.
    return n.client ? static_cast<QWidget*>(n.client) : n.top.data();
}

window::window() = default;

window::~window()
{
    // The widget is deleted at once and, unlike in destroy_window, destroy() is not called. A top
    // widget that is not owned is left alone.
    if (native_ && native_->owns_top && native_->top)
        delete native_->top.data();
}

bool window::create_top_level(const std::wstring& title, extent client_size)
{
    auto made = std::make_unique<native>();
    auto* frame = new frame_window(*this);
    made->top = frame;
    made->client = new client_area(*this);
    frame->setCentralWidget(made->client);
    frame->setWindowTitle(QString::fromStdWString(title));
    if (!icon_.empty())
        frame->setWindowIcon(QIcon(QString::fromStdString(icon_)));
    frame->resize(client_size.width, client_size.height);
    // Must come before the two calls below: redraw_menu_bar finds the frame through it, so a menu
    // set earlier appears now, and on_create can already use the widgets. The frame is shown only
    // after on_create succeeds, so a refused window never appears.
    native_ = std::move(made);
    text_ = title;
    redraw_menu_bar();
    if (!on_create()) {
        destroy_window();
        return false;
    }
    frame->show();
    native_->client->setFocus();
    return true;
}

bool window::has_system_window() const
{
    return native_ && native_->top;
}

void window::attach_system_window(std::unique_ptr<native> n)
{
    native_ = std::move(n);
}

std::unique_ptr<window::native> window::detach_system_window()
{
    // Leaves native_ null, so from here on the window counts as having no system window.
    return std::move(native_);
}

rect window::rectangle() const
{
    if (native_ && native_->client)
        return from_qt(native_->client->rect());
    if (native_ && native_->top)
        return from_qt(native_->top->rect());
    return {0, 0, client_size_.width, client_size_.height};
}

void window::set_client_size(extent size)
{
    client_size_ = size;
}

void window::set_icon(const std::string& path)
{
    icon_ = path;
    if (has_system_window())
        native_->top->setWindowIcon(QIcon(QString::fromStdString(path)));
}

std::wstring window::text() const
{
    return text_;
}

void window::set_text(const std::wstring& text)
{
    text_ = text;
    if (has_system_window())
        native_->top->setWindowTitle(QString::fromStdWString(text));
}

void window::centre_on_screen()
{
    if (!has_system_window())
        return;
    QWidget& top = *native_->top;
    const QScreen* screen = top.screen() ? top.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize room = screen->size();
    // Measured with title bar and borders: 800 by 600 on a 1920 by 1080 screen goes to (560, 240).
    const QSize own = top.frameGeometry().size();
    top.move((room.width() - own.width()) / 2, (room.height() - own.height()) / 2);
}

void window::bring_to_front()
{
    if (!has_system_window())
        return;
    QWidget& top = *native_->top;
    // Raising alone does not bring back a minimised window.
    if (top.isMinimized())
        top.showNormal();
    top.raise();
    top.activateWindow();
}

void window::invalidate(const rect& r)
{
    if (native_ && native_->client)
        native_->client->update(to_qt(r));
    else
        invalid_ = invalid_.united(r);
}

void window::invalidate()
{
    invalidate(rectangle());
}

void window::caret_changed(const rect& before)
{
    // Without a client area only the stored caret changes.
    if (native_ && native_->client)
        native_->client->caret_moved(to_qt(before), to_qt(caret_.area));
}

void window::create_caret(int width, int height)
{
    const rect before = caret_.area;
    // The new caret keeps the old corner and stays hidden until show_caret: at (10, 20), a 2 by 16
    // caret covers 10 to 12 and 20 to 36.
    caret_ = {true, false, {before.left, before.top, before.left + width, before.top + height}};
    caret_changed(before);
}

void window::destroy_caret()
{
    const rect before = caret_.area;
    // The area is kept, so a caret created later starts at the same corner.
    caret_.exists = false;
    caret_.visible = false;
    caret_changed(before);
}

void window::show_caret()
{
    // Showing has no effect before create_caret or after destroy_caret.
    caret_.visible = caret_.exists;
    caret_changed(caret_.area);
}

void window::hide_caret()
{
    caret_.visible = false;
    caret_changed(caret_.area);
}

void window::set_caret_position(int x, int y)
{
    const rect before = caret_.area;
    caret_.area = {x, y, x + before.width(), y + before.height()};
    caret_changed(before);
}

void window::set_menu(std::shared_ptr<menu> bar)
{
    menu_ = std::move(bar);
    redraw_menu_bar();
}

void window::redraw_menu_bar()
{
    // The cast gives null without a system window and for a top widget that is not a QMainWindow;
    // neither gets a menu bar.
    auto* frame = native_ ? qobject_cast<QMainWindow*>(native_->top.data()) : nullptr;
    if (!frame)
        return;
    QMenuBar* bar = frame->menuBar();
    // Cleared before the menu is tested, so that a null menu empties the bar.
    bar->clear();
    if (!menu_)
        return;
    const auto chosen = [this](int id) { command(id, 0); };
    for (int i = 0; i < menu_->item_count(); ++i) {
        const menu_item& item = menu_->item(i);
        const QString text = QString::fromStdWString(item.text);
        if (item.submenu) {
            QMenu* drop_down = bar->addMenu(text);
            // Filled again at each opening, so later changes to the submenu's items show up
            // without redraw_menu_bar.
            QObject::connect(drop_down, &QMenu::aboutToShow, drop_down,
                             [drop_down, sub = item.submenu, chosen] { fill_menu(*drop_down, *sub, chosen); });
            fill_menu(*drop_down, *item.submenu, chosen);
        } else if (!(item.flags & item_separator)) {
            QAction* action = bar->addAction(text);
            action->setEnabled(!(item.flags & item_grayed));
            QObject::connect(action, &QAction::triggered, action, [chosen, id = item.id] { chosen(id); });
        }
    }
}

void window::destroy_window()
{
    if (!native_)
        return;
    // Called while native_ is still set, so that destroy() can still reach the widgets.
    destroy();
    auto gone = std::move(native_);
    // This may run inside one of the frame's own event handlers, such as closeEvent, so the
    // deletion waits for the event loop.
    if (gone->owns_top && gone->top)
        gone->top->deleteLater();
}

void post_quit_message(int code)
{
    QCoreApplication::exit(code);
}
