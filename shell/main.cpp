// Process entry: the single-instance guard first, then the shell's facilities, the setup
// step and the event loop.
#include "app_folders.h"
#include "app_paths.h"
#include "app_scheme.h"
#include "app_version.h"
#include "build_settings.h"
#include "character_accessible.h"
#include "curl_network.h"
#include "desktop_session.h"
#include "display_loss.h"
#include "main/renderer_threads.h"
#include "main/setup.h"
#include "main/start_options.h"
#include "page_assets.h"
#include "qt_shell.h"
#include "ground/settings/settings_read.h"
#include "qt_translations.h"
#include "self_install.h"
#include "single_instance.h"
#include "character/updater/updater.h"
#include "main/watchdog/crash_notice.h"
#include "watchdog_entry.h"
#include "watchdog_heartbeat.h"
#include "watched_child.h"
#include "webengine_flags.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>

using namespace lumikin;

namespace {

// Every failure to start ends the same way: one line on standard error and a normal exit.
int cannot_start(const std::string& reason) {
    std::fprintf(stderr, "앱을 시작할 수 없습니다: %s\n", reason.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const StartOptions options = read_start_options(std::vector<std::string>(argv + 1, argv + argc));
    if (options.error) {
        std::fprintf(stderr, "%s\n%s", options.error->c_str(), usage_text());
        return USAGE_EXIT_STATUS;
    }
    if (options.print_help) {
        std::fputs(usage_text(), stdout);
        return 0;
    }
    if (options.print_version) {
        std::printf("Lumikin %s\n", app_version());
        return 0;
    }
    if (const auto status = watch_drawing_process(argc, argv)) return *status;
    // From here on this process draws.
    // The toolkit aborts the process when it cannot reach a display; ask first.
    if (auto why = platform::start_on_display(platform::process_environment())) return cannot_start(*why);
    const std::optional<std::filesystem::path> folder = settings_folder_path();
    if (!folder) return cannot_start(platform::NO_USER_FOLDER);

    // Standard error is the host's diagnostic output; the webview's start-up report is not.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    end_quietly_when_the_display_goes();
    const std::filesystem::path path = *folder / "config.json";
    SettingsRead read = read_settings(path);
    const std::vector<std::string> labels = labels_to_open(read.settings);
    // Before the toolkit makes its first drawing context: the software renderer reads it once.
    if (!qEnvironmentVariableIsSet("LP_NUM_THREADS"))
        if (auto threads = renderer_threads_for(labels.size())) qputenv("LP_NUM_THREADS", threads->c_str());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    register_app_scheme();
    QApplication app(argc, argv);
    keep_telling_the_watchdog(app);
    QApplication::setApplicationName(QStringLiteral("Lumikin"));
    install_qt_translations();
    QAccessible::installFactory(character_accessible);
    // The program ends when its last character window is gone; the shell watches for that.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance guard(*folder);
    if (!guard.claim()) return 0;

    // The dialog facility, the autostart facility, the menu-event handler, the window-event
    // handler and the command handler are parts of QtShell and of each character window.
    prepare_webengine_flags();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/lumikin.png")));
    QtShell shell;
    shell.attach(guard);
    static ProcessWide process;

    if (read.unreadable) shell.diagnostic(unreadable_settings_line(*read.unreadable));
    Settings settings = std::move(read.settings);
    HostState state(path, std::move(settings), state_folder_path() / "wander-places");
    state.discarded_settings = std::move(read.discarded);
    // Read at every start, so that what a crash left is never taken for a later one's.
    const Places left = state.wander_places.take_left();
    if (platform::started_after_crash()) put_kept_places(state.settings.value, left);
    static CurlNetwork network(build::TLS_CA_FILE);
    static TaskPool tasks(8);
    static platform::SelfInstaller installer(shell);
    Host host{state, shell, installer, process, network, tasks, {BUILTIN_MODEL_DATA, BUILTIN_MODEL_SIZE}};
    shell.attach(host);

    if (Status setup = run_setup(host, labels); !setup) return cannot_start(setup.error());
    show_crash_notice_once(shell, CrashFiles{state_folder_path()});
    if (options.replaced_version) remove_replaced_version(host, *options.replaced_version);
    remove_install_leftovers(host);
    const int code = QApplication::exec();
    guard.release();
    // The background threads and the command pool hold the host for the life of the process,
    // and every change was saved when it was made: end here rather than unwind under them.
    std::fflush(nullptr);
    std::_Exit(code);
}
