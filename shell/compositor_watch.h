#pragma once
// Watches whether a compositing manager runs: one may start or stop at any time.
#include <QObject>
#include <QTimer>

namespace lumikin {

class CompositorWatch : public QObject {
    Q_OBJECT
public:
    static CompositorWatch& instance();
    bool running() const { return running_; }

signals:
    void changed(bool running);

private:
    CompositorWatch();
    void look();

    QTimer timer_;
    bool running_;
};

} // namespace lumikin
