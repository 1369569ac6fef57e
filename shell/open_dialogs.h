#pragma once
// The program's dialogs and message boxes stand above its characters while they are open: each is
// kept on top, and a character raised meanwhile goes right below the oldest of them instead of
// in front of everything.
#include <QObject>
#include <QWidget>

#include <mutex>
#include <optional>
#include <vector>

namespace lumikin {

class OpenDialogs : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Before the dialog is shown; main thread only. It is followed until it is destroyed.
    void keep_above_characters(QWidget& dialog);
    // The native window of the oldest dialog open; any thread.
    std::optional<WId> oldest() const;

private:
    struct Open {
        const QObject* dialog;
        WId native;
    };
    mutable std::mutex lock_;
    std::vector<Open> open_;
};

} // namespace lumikin
