// bare_viewer --root <page-root> --model <file.vrm> --windows N --fps F --antialias 0|1 [--walk 1]
// N frameless, translucent 288×384 windows, one shared profile, each drawing the model at F
// frames a second (0: every animation frame). Files come from one custom scheme. With --walk 1
// every window walks to and fro along its row, a step every 40 ms, as wandering characters move.
#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <vector>

namespace {

// Picks the file by the request's path: exactly /model.vrm gives the model, /vendor/a.js gives the
// page root plus /vendor/a.js, and any other path is looked up beside this source file.
class Files : public QWebEngineUrlSchemeHandler {
public:
    Files(QString here, QString root, QString model) : here_(here), root_(root), model_(model) {}
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QString path = job->requestUrl().path();
        QString file = path == "/model.vrm" ? model_ : path.startsWith("/vendor/") ? root_ + path : here_ + path;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The job is the buffer's parent because the reply is read after this function returns; a
        // local buffer would be gone by then.
        auto* buffer = new QBuffer(job);
        buffer->setData(f.readAll());
        buffer->open(QIODevice::ReadOnly);
        const QByteArray mime = path.endsWith(".html") ? "text/html"
                                : path.endsWith(".js") ? "text/javascript"
                                                       : "application/octet-stream";
        job->reply(mime, buffer);
    }

private:
    QString here_, root_, model_;
};

} // namespace

int main(int argc, char** argv) {
    // Qt needs the scheme registered and the shared-context attribute set before the QApplication
    // is constructed, so these lines must stay above it.
    QWebEngineUrlScheme scheme("bench");
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    QCommandLineParser args;
    for (const char* name : {"root", "model", "windows", "fps", "antialias", "walk"})
        args.addOption({name, name, name});
    args.process(app);
    const int windows = args.value("windows").toInt();
    QList<QWebEngineView*> views;

    // viewer.html is read from the source folder recorded at build time, so the program needs that
    // folder still in place when it runs.
    const QString here = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath();
    auto* profile = new QWebEngineProfile(&app);
    profile->installUrlSchemeHandler("bench", new Files(here, args.value("root"), args.value("model")));
    for (int i = 0; i < windows; ++i) {
        auto* view = new QWebEngineView;
        view->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
        view->setAttribute(Qt::WA_TranslucentBackground);
        auto* page = new QWebEnginePage(profile, view);
        // Both this and WA_TranslucentBackground are needed for the desktop to show through; the
        // page would otherwise paint an opaque background.
        page->setBackgroundColor(Qt::transparent);
        view->setPage(page);
        view->setFixedSize(288, 384);
        // Five windows to a row: i = 7 lands at 520, 420. Columns are 250 apart but windows are
        // 288 wide, so neighbours overlap by 38 pixels.
        view->move(20 + (i % 5) * 250, 20 + (i / 5) * 400);
        QUrl url("bench://viewer/viewer.html");
        url.setQuery(QUrlQuery{{"fps", args.value("fps")}, {"aa", args.value("antialias")}});
        page->load(url);
        view->show();
        views.append(view);
    }
    QTimer walk;
    // One direction per view, 1 for right and -1 for left. The timer's lambda holds references to
    // this and to views, which both outlive exec().
    std::vector<int> heading(views.size(), 1);
    if (args.value("walk") == "1") {
        QObject::connect(&walk, &QTimer::timeout, [&views, &heading] {
            const int width = QGuiApplication::primaryScreen()->geometry().width();
            for (int i = 0; i < views.size(); ++i) {
                const int x = views[i]->x() + heading[i] * 3;
                // At an edge the window only turns, and moves again on the next tick. On a
                // 1920-wide screen, a window at 1631 would reach 1634 + 288 = 1922, so it stays
                // and next steps to 1628.
                if (x < 0 || x + views[i]->width() > width) heading[i] = -heading[i];
                else views[i]->move(x, views[i]->y());
            }
        });
        walk.start(40);
    }
    return QApplication::exec();
}
