// The browser control's peer: a Qt WebEngine view that shows the document
// model's page, and the page renderer the printer service draws jobs with.
#include "WebQt.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <QJsonDocument>

#include "Host.h"
#include "Peers.h"
#include "qtpresenter/WebPeer.h"
#include "webbrowser/Browser.h"
#include "webbrowser/Printing.h"
#include "win32ui/Input.h"

namespace qtpresenter
{

namespace
{

// Before the engine starts: as root its sandbox cannot run, and with no
// display (or as root) it draws without the graphics processor.
struct EngineEnvironment
{
    EngineEnvironment()
    {
        const bool root = geteuid() == 0;
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        const bool offscreen = platform != nullptr && std::strcmp(platform, "offscreen") == 0;
        if (root)
            setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        if (root || offscreen)
        {
            const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
            std::string value = flags != nullptr ? flags : "";
            if (value.find("--disable-gpu") == std::string::npos)
                setenv("QTWEBENGINE_CHROMIUM_FLAGS", (value.empty() ? "" : value + " ").append("--disable-gpu").c_str(),
                       1);
        }
    }
} environment;

bool RemoteScheme(const QUrl& url)
{
    const QString s = url.scheme().toLower();
    return s == "http" || s == "https" || s == "ws" || s == "wss" || s == "ftp";
}

// Local pages (files, written texts) may not reach the network.
class LocalPagesStayLocal final : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (RemoteScheme(info.requestUrl()) && !RemoteScheme(info.firstPartyUrl()))
            info.block(true);
    }
};

QPointer<QWebEngineProfile> profile;

// One profile for every page: nothing kept on disk, scripts on, local
// content kept from remote addresses. Pages get no host object.
QWebEngineProfile* Profile()
{
    if (profile == nullptr)
    {
        profile = new QWebEngineProfile(qApp);
        profile->setUrlRequestInterceptor(new LocalPagesStayLocal(profile));
        QWebEngineSettings* s = profile->settings();
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    }
    return profile;
}

// A written text above what a data address holds goes through a file.
constexpr qsizetype kInlineLimit = 1536 * 1024;

void Load(QWebEnginePage* page, const std::u16string& address, bool written, const std::u16string& text,
          QTemporaryDir& spill)
{
    if (written)
    {
        const QString html = QString::fromStdU16String(text);
        const QByteArray bytes = html.toUtf8();
        if (bytes.size() < kInlineLimit)
        {
            page->setHtml(html, QUrl(QStringLiteral("about:blank")));
            return;
        }
        static int count = 0;
        const QString path = spill.filePath(QStringLiteral("page-%1.html").arg(++count));
        QFile file(path);
        if (spill.isValid() && file.open(QIODevice::WriteOnly))
        {
            file.write(bytes);
            file.close();
            page->load(QUrl::fromLocalFile(path));
            return;
        }
        page->setHtml(QStringLiteral("<p>The page is too large to show.</p>"), QUrl(QStringLiteral("about:blank")));
        return;
    }
    const QString where = QString::fromStdU16String(address);
    if (where.isEmpty() || where.startsWith(QStringLiteral("about:"), Qt::CaseInsensitive))
        page->setHtml(QString(), QUrl(QStringLiteral("about:blank")));
    else if (where.startsWith(QLatin1Char('/')))
        page->load(QUrl::fromLocalFile(where));
    else
        page->load(QUrl(where));
}

// Runs Qt's loop until done says so (or a minute passes, so that a page
// that never answers cannot hang the program).
template <typename Done>
bool Spin(Done done)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop,
                     [&]
                     {
                         if (done())
                             loop.quit();
                     });
    poll.start(10);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

class WebPeer final : public Peer
{
public:
    explicit WebPeer(HWND hwnd) : Peer(hwnd, Kind::Custom) {}

    void Build(QWidget* parent) override
    {
        view_ = new QWebEngineView(parent);
        page_ = new QWebEnginePage(Profile(), view_);
        view_->setPage(page_);
        Adopt(view_);
        view_->setProperty(kOwnInputProperty, true);
        // The page takes its keys itself.
        view_->setFocusPolicy(Qt::ClickFocus);
        // A right click is the model's: the browser asks its site first.
        view_->setContextMenuPolicy(Qt::CustomContextMenu);
        const HWND hwnd = hwnd_;
        QObject::connect(view_, &QWidget::customContextMenuRequested, view_,
                         [hwnd](const QPoint& at) {
                             win32ui::input::RightClickAt(hwnd, POINT{at.x(), at.y()});
                         });
        QObject::connect(page_, &QWebEnginePage::loadStarted, view_,
                         [this]
                         {
                             awaitingStart_ = false;
                             ++started_;
                         });
        QObject::connect(page_, &QWebEnginePage::loadFinished, view_,
                         [this](bool ok)
                         {
                             ++finished_;
                             loaded_ = ok;
                         });
    }

    // Changes of the model that come together (a document completed and
    // written at once) make one load, of what the model holds last.
    void Refresh() override
    {
        webbrowser::DocumentView view;
        if (page_ == nullptr || !webbrowser::ViewOf(hwnd_, view) || view.generation == shown_)
            return;
        shown_ = view.generation;
        if (scheduled_)
            return;
        scheduled_ = true;
        QTimer::singleShot(0, view_,
                           [this]
                           {
                               scheduled_ = false;
                               webbrowser::DocumentView latest;
                               if (page_ == nullptr || !webbrowser::ViewOf(hwnd_, latest))
                                   return;
                               awaitingStart_ = true;
                               Load(page_, latest.address, latest.written, latest.text, spill_);
                           });
    }

    bool TakesWheel() const override { return false; }

    // Every load asked for has started and finished; true when the last
    // one succeeded.
    bool WaitLoaded()
    {
        // The window may go while Qt's loop runs, and the peer with it.
        const QPointer<QWebEngineView> alive = view_;
        const bool settled = Spin(
            [this, alive] { return alive == nullptr || (!scheduled_ && !awaitingStart_ && started_ <= finished_); });
        return settled && alive != nullptr && loaded_;
    }

    QWebEnginePage* Page() const { return page_; }
    QWebEngineView* View() const { return view_; }

private:
    QPointer<QWebEngineView> view_;
    QPointer<QWebEnginePage> page_;
    QTemporaryDir spill_;
    unsigned shown_ = 0;
    bool scheduled_ = false;
    bool awaitingStart_ = false;
    unsigned started_ = 0;
    unsigned finished_ = 0;
    bool loaded_ = false;
};

std::unique_ptr<Peer> MakeWebPeer(HWND hwnd)
{
    return std::make_unique<WebPeer>(hwnd);
}

WebPeer* WebPeerOf(HWND browser)
{
    if (!Running())
        return nullptr;
    Sync();
    return dynamic_cast<WebPeer*>(Host::Instance()->Find(browser));
}

// Print jobs drawn to PDF on a page of their own, A4 upright; the engine
// adds no header or footer.
class PdfRenderer final : public webbrowser::IPageRenderer
{
public:
    bool RenderPdf(const webbrowser::PrintJob& job, const std::string& path) override
    {
        if (QApplication::instance() == nullptr)
            return false;
        QTemporaryDir spill;
        QWebEnginePage page(Profile());
        bool loading = true;
        bool loaded = false;
        QObject::connect(&page, &QWebEnginePage::loadFinished, &page,
                         [&](bool ok)
                         {
                             loading = false;
                             loaded = ok;
                         });
        Load(&page, job.address, job.written, job.text, spill);
        if (!Spin([&] { return !loading; }) || !loaded)
            return false;
        bool printing = true;
        bool printed = false;
        QObject::connect(&page, &QWebEnginePage::pdfPrintingFinished, &page,
                         [&](const QString&, bool ok)
                         {
                             printing = false;
                             printed = ok;
                         });
        page.printToPdf(QString::fromStdString(path), QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                                  QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        return Spin([&] { return !printing; }) && printed;
    }
};

struct Registration
{
    Registration()
    {
        RegisterPeerClass(webbrowser::kBrowserClass, &MakeWebPeer);
        // The profile goes before the application, its pages with their
        // views before it (the presenter's Stop).
        RegisterEndStep([] { delete profile.data(); });
        webbrowser::SetPageRenderer(&renderer);
    }
    ~Registration() { webbrowser::SetPageRenderer(nullptr); }
    PdfRenderer renderer;
} registration;

} // namespace

namespace web
{

bool Available()
{
    return Running();
}

bool WaitForPage(HWND browser)
{
    WebPeer* peer = WebPeerOf(browser);
    return peer != nullptr && peer->WaitLoaded();
}

std::string EvaluateScript(HWND browser, const std::string& script)
{
    WebPeer* peer = WebPeerOf(browser);
    if (peer == nullptr || peer->Page() == nullptr)
        return {};
    bool done = false;
    QVariant result;
    peer->Page()->runJavaScript(QString::fromUtf8(script.c_str()),
                                [&](const QVariant& value)
                                {
                                    result = value;
                                    done = true;
                                });
    if (!Spin([&] { return done; }))
        return {};
    if (!result.isValid())
        return "undefined";
    if (result.typeId() == QMetaType::QString)
        return result.toString().toStdString();
    if (result.typeId() == QMetaType::QVariantMap || result.typeId() == QMetaType::QVariantList)
        return QJsonDocument::fromVariant(result).toJson(QJsonDocument::Compact).toStdString();
    return result.toString().toStdString();
}

bool RightClickPage(HWND browser, POINT at)
{
    WebPeer* peer = WebPeerOf(browser);
    if (peer == nullptr || peer->View() == nullptr)
        return false;
    // What the view does with the engine's request under its policy.
    emit peer->View()->customContextMenuRequested(QPoint(at.x, at.y));
    return true;
}

} // namespace web

} // namespace qtpresenter
