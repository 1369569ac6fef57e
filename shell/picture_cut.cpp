#include "picture_cut.h"

#include "compositor_watch.h"
#include "placement/windows/opaque_region.h"
#include "window_shape.h"

#include <QChildEvent>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QWidget>

namespace lumikin {

PictureCut::PictureCut(QWidget& window, QWidget& surface) : QObject(&window), window_(window), surface_(surface) {
    surface_.installEventFilter(this);
    connect(&CompositorWatch::instance(), &CompositorWatch::changed, this, &PictureCut::follow);
    follow(CompositorWatch::instance().running());
}

bool PictureCut::eventFilter(QObject* watched, QEvent* event) {
    // The page's frames arrive in a widget the view makes once the page has a renderer, and
    // again after the renderer was lost.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) attach();
    return QObject::eventFilter(watched, event);
}

void PictureCut::attach() {
    auto* found = surface_.findChild<QQuickWidget*>();
    if (!found || found == frames_) return;
    frames_ = found;
    connect(found->quickWindow(), &QQuickWindow::afterRendering, this, &PictureCut::frame_rendered,
            Qt::DirectConnection);
    frame_drawn();
}

void PictureCut::follow(bool compositor_running) {
    cutting_ = !compositor_running;
    last_.reset();
    if (!cutting_) {
        platform::uncut_window(window_.winId());
        return;
    }
    attach();
    // Nothing drawn yet shows nothing, rather than a black box.
    cut_to({});
    frame_drawn();
}

void PictureCut::take_input_on_picture(bool on) {
    input_on_picture_ = on;
    if (!on) return;
    // Set every time: the toolkit gives the window its whole input region whenever its flags change.
    platform::limit_input(window_.winId(), picture_);
    attach();
    frame_drawn();
}

void PictureCut::frame_rendered() {
    if (!(cutting_ || input_on_picture_) || reading_ || !frames_) return;
    // Read the frame just drawn while it is still bound: a grab would draw it once more.
    if (std::optional<QImage> alpha = rendered_alpha()) {
        cut_from(*alpha);
        return;
    }
    frame_drawn();
}

std::optional<QImage> PictureCut::rendered_alpha() const {
    QQuickWindow* quick = frames_->quickWindow();
    if (quick->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL) return std::nullopt;
    quick->beginExternalCommands();
    std::optional<QImage> read;
    if (QOpenGLContext* context = QOpenGLContext::currentContext()) {
        QOpenGLFunctions* gl = context->functions();
        GLint bound = 0;
        gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        const QSize size = frames_->size() * frames_->devicePixelRatioF();
        QImage alpha(size, QImage::Format_Alpha8);
        // The image's rows are 4-byte aligned, as GL packs them by default.
        gl->glReadPixels(0, 0, size.width(), size.height(), GL_ALPHA, GL_UNSIGNED_BYTE, alpha.bits());
        // GL's rows run bottom-up.
        if (bound != 0 && gl->glGetError() == GL_NO_ERROR) read = alpha.mirrored();
    }
    quick->endExternalCommands();
    return read;
}

void PictureCut::frame_drawn() {
    // Reading a frame draws it once more; that one is not a new picture.
    if (!(cutting_ || input_on_picture_) || reading_ || pending_ || !frames_) return;
    pending_ = true;
    // After the frame is done: reading it back in the middle of drawing would draw it again.
    QTimer::singleShot(0, this, &PictureCut::cut_now);
}

void PictureCut::cut_now() {
    pending_ = false;
    if (!(cutting_ || input_on_picture_) || !frames_) return;
    reading_ = true;
    const QImage frame = frames_->grabFramebuffer().convertToFormat(QImage::Format_Alpha8);
    reading_ = false;
    if (!frame.isNull()) cut_from(frame);
}

void PictureCut::cut_from(const QImage& frame) {
    std::vector<Rect> keep = opaque_region({frame.constBits(), size_t(frame.sizeInBytes())}, frame.width(),
                                           frame.height(), int(frame.bytesPerLine()));
    // The frame's pixels are the device's; so are the native window's.
    const QPoint offset = frames_->mapTo(&window_, QPoint(0, 0)) * window_.devicePixelRatioF();
    for (Rect& r : keep) {
        r.x += offset.x();
        r.y += offset.y();
    }
    if (input_on_picture_ && keep != picture_) platform::limit_input(window_.winId(), keep);
    picture_ = keep;
    if (cutting_) cut_to(std::move(keep));
}

void PictureCut::cut_to(std::vector<Rect> keep) {
    if (last_ == keep) return;
    platform::cut_window(window_.winId(), keep);
    last_ = std::move(keep);
}

} // namespace lumikin
