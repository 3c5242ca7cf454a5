/*
 * Hides the Qt application object behind plain functions that run, feed and drain its event loop.
 * The QCoreApplication must exist before any of them is called. A long computation calls the busy
 * variant from time to time, and for that one pass a filter on the application drops input before
 * a widget sees it.
 */
#include "toolkit/event_loop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

int run_event_loop()
{
    return QCoreApplication::exec();
}

void post_task(std::function<void()> task)
{
    // A zero timeout fires from the loop, not inside this call, and the application as context
    // makes the task run on its thread.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(task));
}

void process_pending_events()
{
    QCoreApplication::processEvents();
}

namespace {

// Drops the user's input while it is installed, noting Escape.
class busy_input_filter : public QObject {
public:
    bool escape = false;

protected:
    bool eventFilter(QObject* target, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            // Kept once set, so a later key in the same pass does not clear it.
            escape = escape || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close:
        case QEvent::InputMethod:
            return true;
        default:
            return QObject::eventFilter(target, e);
        }
    }
};

}  // namespace

bool process_events_while_busy()
{
    busy_input_filter filter;
    QCoreApplication::instance()->installEventFilter(&filter);
    // Another instance's request waits until the run is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    QCoreApplication::instance()->removeEventFilter(&filter);
    return filter.escape;
}
