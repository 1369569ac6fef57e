#include "single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace lumikin {
namespace {

// A lock left by a live process, written by hand so that nothing in this process holds it:
// only its age and the process it names decide whether it is stale.
void write_live_lock(const QString& path, std::chrono::seconds age) {
    QByteArray contents;
    {
        QLockFile probe(path);
        ASSERT_TRUE(probe.tryLock(0));
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        contents = written.readAll();
    } // unlocked, and the file is gone
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    const auto then = std::filesystem::file_time_type::clock::now() - age;
    std::filesystem::last_write_time(path.toStdString(), then);
}

TEST(SingleInstance, ALockWhoseProcessLivesStopsALaterStartHoweverOldItIs) {
    int argc = 1;
    char name[] = "shell_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    write_live_lock(QDir(folder.path()).filePath(QStringLiteral("lumikin.lock")), std::chrono::seconds(60));

    SingleInstance later(folder.path().toStdString());
    EXPECT_FALSE(later.claim());
}

} // namespace
} // namespace lumikin
