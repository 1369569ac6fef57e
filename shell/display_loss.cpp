#include "display_loss.h"

#include "watchdog/watch.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace lumikin {
namespace {

QtMessageHandler toolkit_handler = nullptr;

// Both of the toolkit's X paths say so just before they end the process.
void on_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"))) {
        std::fprintf(stderr, "%s\n", DESKTOP_GONE_TEXT);
        std::fflush(stderr);
        std::_Exit(0);
    }
    if (toolkit_handler) toolkit_handler(type, context, message);
}

} // namespace

void end_quietly_when_the_display_goes() { toolkit_handler = qInstallMessageHandler(on_message); }

} // namespace lumikin
