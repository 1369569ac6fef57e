#pragma once
// One running instance per settings folder: a lock file in that folder decides, and a later
// start hands over its command line and working folder through a local socket named from the
// folder, then ends; the running instance takes no notice of what it is handed.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <filesystem>
#include <memory>

namespace lumikin {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(std::filesystem::path settings_folder);

    // True when this process is the first on its settings; false when another instance runs.
    bool claim();
    // Stops being the instance, so that a program started now becomes it; also at the end,
    // which the process's quick exit would otherwise skip.
    void release();

private:
    bool listen(const QString& name);

    const std::filesystem::path folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};

} // namespace lumikin
