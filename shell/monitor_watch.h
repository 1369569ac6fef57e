#pragma once
// The monitors with the work areas the desktop gives each, kept up to date on the main thread and
// read from any thread without waiting for it. The toolkit's own work area on X11 is one
// rectangle for the whole screen, so panels are read natively.
#include "ground/geometry.h"

#include <QObject>
#include <QTimer>

#include <mutex>
#include <optional>
#include <vector>

class QScreen;

namespace lumikin {

class MonitorWatch : public QObject {
    Q_OBJECT
public:
    explicit MonitorWatch(QObject* parent = nullptr);
    std::vector<Monitor> monitors() const;
    // The work area of the toolkit's screen; main thread only.
    std::optional<Rect> work_area_of(const QScreen* screen) const;

signals:
    void changed(const std::vector<Monitor>& before, const std::vector<Monitor>& after);

private:
    void follow(QScreen* screen);
    void refresh();

    mutable std::mutex lock_;
    std::vector<Monitor> monitors_;
    // Panels can come, go or change without a signal from the toolkit.
    QTimer poll_;
};

} // namespace lumikin
