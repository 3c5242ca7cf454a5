#include "toolkit/event_loop.h"

#include <QCoreApplication>
#include <QTimer>

int run_event_loop()
{
    return QCoreApplication::exec();
}

void post_task(std::function<void()> task)
{
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(task));
}

void process_pending_events()
{
    QCoreApplication::processEvents();
}
