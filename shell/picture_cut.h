#pragma once
// Without a compositing manager X shows a translucent window's empty pixels black: the window
// is then cut to the character's own pixels, anew each time the page draws, and whole again
// once a compositor blends it. The same picture can bound the window's input.
#include "ground/geometry.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

class QQuickWidget;
class QWidget;

namespace lumikin {

class PictureCut : public QObject {
    Q_OBJECT
public:
    // `surface` is the widget the page's frames arrive in.
    PictureCut(QWidget& window, QWidget& surface);
    // The window takes clicks on the character's pixels and lets the rest through, anew each
    // time the page draws; off: as the toolkit's flags say.
    void take_input_on_picture(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach();
    void follow(bool compositor_running);
    void frame_rendered();
    std::optional<QImage> rendered_alpha() const;
    void frame_drawn();
    void cut_now();
    void cut_from(const QImage& frame);
    void cut_to(std::vector<Rect> keep);

    QWidget& window_;
    QWidget& surface_;
    QPointer<QQuickWidget> frames_; // where the page's frames arrive, once it exists
    bool cutting_ = false;
    bool input_on_picture_ = false;
    bool pending_ = false;
    bool reading_ = false;                  // reading a frame draws it once more
    std::optional<std::vector<Rect>> last_; // the cut the window has, once one was made
    std::vector<Rect> picture_;             // the character's pixels in the last frame read
};

} // namespace lumikin
