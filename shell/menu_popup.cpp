/*
 * Builds a native menu tree from menu data, runs it, and returns the id stored on the chosen
 * action. The tree exists only for the duration of the call.
 */
#include "menu_popup.h"

#include "ground/text/bidi_controls.h"

#include <QCursor>
#include <QMenu>

namespace lumikin {

QString menu_label_text(const std::string& label) {
    // "Save & Exit" becomes "Save && Exit", which Qt draws with a single ampersand.
    return QString::fromStdString(without_bidi_controls(label))
        .replace(QLatin1Char('&'), QLatin1String("&&"))
        .replace(QLatin1Char('\t'), QLatin1Char(' '));
}

namespace {

void fill(QMenu& target, const Menu& items) {
    for (const MenuItem& item : items) {
        const QString label = menu_label_text(item.label);
        switch (item.kind) {
        case MenuItem::Kind::Separator: target.addSeparator(); break;
        // Recursion fills nested menus to whatever depth the data has.
        case MenuItem::Kind::Submenu: fill(*target.addMenu(label), item.children); break;
        case MenuItem::Kind::Plain:
        case MenuItem::Kind::Check: {
            QAction* action = target.addAction(label);
            // The id travels with the action, so the result of exec needs no lookup table.
            action->setData(QString::fromStdString(item.id));
            action->setEnabled(item.enabled);
            if (item.kind == MenuItem::Kind::Check) {
                action->setCheckable(true);
                action->setChecked(item.checked);
            }
            break;
        }
        }
    }
}

} // namespace

std::optional<std::string> popup_menu_at(const Menu& menu, QWidget* owner, std::optional<QPoint> at) {
    // Parenting to the owner makes this menu one of its direct children, which is where the
    // accessibility code looks for open menus.
    QMenu root(owner);
    fill(root, menu);
    // Runs a nested event loop: other events are still handled while this call waits.
    QAction* chosen = root.exec(at.value_or(QCursor::pos()));
    if (!chosen) return std::nullopt;
    return chosen->data().toString().toStdString();
}

} // namespace lumikin
