#include "app_paths.h"

#include <QDir>
#include <QString>

namespace lumikin {

std::filesystem::path settings_file_path() {
#ifdef Q_OS_WIN
    const QString base = qEnvironmentVariable("APPDATA");
#else
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + "/.config";
#endif
    return std::filesystem::path(base.toStdWString()) / APP_IDENTIFIER / "config.json";
}

std::optional<std::filesystem::path> models_folder_path() {
#ifdef Q_OS_WIN
    const QString base = qEnvironmentVariable("APPDATA");
#else
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + "/.local/share";
#endif
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) return std::nullopt;
    return std::filesystem::path(base.toStdWString()) / APP_IDENTIFIER / "models";
}

} // namespace lumikin
