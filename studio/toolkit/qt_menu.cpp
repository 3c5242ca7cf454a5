/*
 * Rebuilds a QMenu from a toolkit menu and recurses into submenus, each of which is refilled from
 * its source whenever it is about to open.
 */
#include "toolkit/qt_menu.h"

void fill_menu(QMenu& target, const menu& source, const std::function<void(int)>& chosen)
{
    target.clear();
    for (int i = 0; i < source.item_count(); ++i) {
        const menu_item& item = source.item(i);
        if (item.flags & item_separator) {
            target.addSeparator();
            continue;
        }
        const QString text = QString::fromStdWString(item.text);
        if (item.submenu) {
            QMenu* child = target.addMenu(text);
            // The captured shared pointer keeps the source submenu alive for as long as this
            // connection exists.
            QObject::connect(child, &QMenu::aboutToShow, child,
                             [child, sub = item.submenu, chosen] { fill_menu(*child, *sub, chosen); });
            fill_menu(*child, *item.submenu, chosen);
            continue;
        }
        QAction* action = target.addAction(text);
        action->setEnabled(!(item.flags & item_grayed));
        // Only checked items are checkable, so Qt does not toggle a mark on the others when they
        // are chosen.
        action->setCheckable(item.flags & item_checked);
        action->setChecked(item.flags & item_checked);
        QObject::connect(action, &QAction::triggered, &target, [chosen, id = item.id] { chosen(id); });
    }
}
