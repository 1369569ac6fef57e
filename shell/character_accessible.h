#pragma once
// What a screen reader is told of a character window: its model's name, and the menu open on it.
// The toolkit lists neither a widget's menus among its children nor popups among the
// application's windows, so without this an open context menu is nowhere in the tree.
class QAccessibleInterface;
class QObject;
class QString;

namespace lumikin {

// For QAccessible::installFactory, before the first window is made.
QAccessibleInterface* character_accessible(const QString& class_name, QObject* object);

} // namespace lumikin
