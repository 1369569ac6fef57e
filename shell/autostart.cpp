#include "autostart.h"

#include "updater/user_install.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace lumikin {

#ifdef Q_OS_WIN
namespace {
const QString RUN_KEY = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString VALUE_NAME = QStringLiteral("Lumikin");
} // namespace

Result<bool> autostart_is_on() {
    QSettings run(RUN_KEY, QSettings::NativeFormat);
    if (run.status() != QSettings::NoError) return Result<bool>::failure("레지스트리를 읽을 수 없습니다");
    return run.contains(VALUE_NAME);
}

Status switch_autostart(bool on) {
    QSettings run(RUN_KEY, QSettings::NativeFormat);
    if (on) run.setValue(VALUE_NAME, QLatin1Char('"') + QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) + QLatin1Char('"'));
    else run.remove(VALUE_NAME);
    run.sync();
    if (run.status() != QSettings::NoError) return Status::failure("레지스트리에 쓸 수 없습니다");
    return {};
}
#else
namespace {
QString entry_path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/lumikin.desktop";
}

// Exec takes the path quoted, with the characters the desktop-entry format reserves escaped.
// A per-user install is started through its link, which an update moves to the new version.
QString exec_line() {
    QString path = QString::fromStdWString(
        launch_path(std::filesystem::path(QCoreApplication::applicationFilePath().toStdWString())).wstring());
    path.replace('\\', "\\\\").replace('"', "\\\"").replace('`', "\\`").replace('$', "\\$");
    return QLatin1Char('"') + path + QLatin1Char('"');
}
} // namespace

Result<bool> autostart_is_on() { return QFile::exists(entry_path()); }

Status switch_autostart(bool on) {
    const QString path = entry_path();
    if (!on) {
        if (QFile::exists(path) && !QFile::remove(path)) return Status::failure(QFile(path).errorString().toStdString());
        return {};
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return Status::failure("자동 실행 폴더를 만들 수 없습니다");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Status::failure(file.errorString().toStdString());
    file.write("[Desktop Entry]\nType=Application\nName=Lumikin\nExec=" + exec_line().toUtf8() +
               "\nIcon=com.lumikin.app\nX-GNOME-Autostart-enabled=true\n");
    if (!file.commit()) return Status::failure(file.errorString().toStdString());
    return {};
}
#endif

} // namespace lumikin
