/*
 * Gives a character window an accessibility object that lists the menus open on it as extra
 * children. Counting, lookup by index and reverse lookup share one numbering: the widget's own
 * children first, then the visible menus. The menu list is rebuilt for each call, so indexes shift
 * as menus open and close.
 */
#include "character_accessible.h"

#include "character/models/model_info.h"
#include "character_window.h"
#include "ground/state/fenn_runtime.h"

#include <QAccessibleWidget>
#include <QMenu>

namespace lumikin {
namespace {

class CharacterAccessible : public QAccessibleWidget {
public:
    explicit CharacterAccessible(CharacterWindow* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const auto* window = static_cast<const CharacterWindow*>(widget());
        return QString::fromStdString(window->spoken_name());
    }

    // The open menus come after the window's own widgets.
    int childCount() const override { return QAccessibleWidget::childCount() + int(open_menus().size()); }

    QAccessibleInterface* child(int index) const override {
        const int own = QAccessibleWidget::childCount();
        if (index < own) return QAccessibleWidget::child(index);
        // With 2 own children and 1 open menu, index 1 goes to the base class, 2 gives the menu
        // and 3 gives null.
        const auto menus = open_menus();
        if (index - own >= int(menus.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(menus[index - own]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto menus = open_menus();
        // Compared by the underlying object, in the same order that child() uses, so the two stay
        // inverse to each other.
        for (size_t i = 0; i < menus.size(); ++i)
            if (child && child->object() == menus[i]) return QAccessibleWidget::childCount() + int(i);
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    std::vector<QMenu*> open_menus() const {
        std::vector<QMenu*> menus;
        // Submenus belong to their parent menu, not to the window, so the direct-children search
        // leaves them out.
        for (QMenu* menu : widget()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            if (menu->isVisible()) menus.push_back(menu);
        return menus;
    }
};

} // namespace

QAccessibleInterface* character_accessible(const QString& class_name, QObject* object) {
    // Null leaves other classes to Qt's remaining factories; the name match is what justifies the
    // cast below.
    if (class_name != QLatin1String(CharacterWindow::staticMetaObject.className())) return nullptr;
    return new CharacterAccessible(static_cast<CharacterWindow*>(object));
}

} // namespace lumikin
