#pragma once
// One running instance per user: a later start hands over its command line and working
// folder and ends; the running instance takes no notice of them.
#include <QLocalServer>
#include <QObject>

namespace lumikin {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // True when this process is the first; false when another instance took the hand-over.
    bool claim();
    // Stops answering later starts, so that a program started now becomes the instance.
    void release();

private:
    QLocalServer server_;
    bool answering_ = false;
};

} // namespace lumikin
