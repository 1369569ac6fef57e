#include "webengine_flags.h"

#include "webengine_switches.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QString>

namespace lumikin {
namespace {

// Chromium blocks WebGL on software renderers; a character must still be drawn there. Real
// GPUs keep the blocklist.
bool software_renderer() {
    QOpenGLContext context;
    if (!context.create()) return true;
    QOffscreenSurface surface;
    surface.create();
    if (!context.makeCurrent(&surface)) return true;
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(0x1F01 /* GL_RENDERER */));
    const QString name = QString::fromLatin1(renderer ? renderer : "").toLower();
    context.doneCurrent();
    return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("swiftshader") ||
           name.contains("software");
}

} // namespace

void prepare_webengine_flags() {
    QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    // Every character's page shares one renderer process instead of one each.
    flags += " --process-per-site";
    if (software_renderer()) flags += " --ignore-gpu-blocklist";
    for (const std::string& flag : platform::system_webengine_switches()) flags += " " + QString::fromStdString(flag);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed().toUtf8());
}

} // namespace lumikin
