#pragma once
// One running copy of the program per learner and data folder. The copy that
// starts first listens on a local socket named after the user and the data
// folder; a later start hands it its package file (or nothing, to have the
// window shown) and ends, so that one main window works on the store and
// writes the settings file. Two starts at the same moment are put in turn by
// a lock file beside the socket, so that only one of them listens; a socket
// left behind by a copy that crashed answers nobody and is replaced by the
// start that finds it.
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class LexorinApp;

class RunningCopy : public QObject {
public:
    ~RunningCopy() override;

    // The socket of this user and data folder: a file in $XDG_RUNTIME_DIR
    // (the user's own folder) when there is one, else a name that the
    // toolkit puts in the temporary folder.
    static QString SocketName(const QString& dataFolder);
    // The socket of the data folder this program uses (FindDataFolder).
    static QString LearnerSocketName();

    struct Claim {
        bool handedOver = false;   // a running copy took the start: end with status 0
        std::unique_ptr<RunningCopy> server;   // this start is the running copy now
        QString problem;   // neither: why (the program goes on alone)
    };
    // Hands `package` (an absolute path, or empty) to the copy listening on
    // `socketName`, or, when none answers there, listens on it itself.
    static Claim ClaimOrHandOver(const QString& socketName, const QString& package);

    // How the later starts are served: `show` at once for each of them;
    // `take` for each package, one at a time and only when `ready` says so
    // (not in the middle of an import or while a dialog is open). Requests
    // that came before this call are served now.
    void serve(std::function<void()> show, std::function<bool()> ready,
               std::function<void(const QString& package)> take);

    // A later start's request on the wire: what it writes, and its reading
    // (false while incomplete or not a request at all).
    static QByteArray Request(const QString& package);
    static bool ReadRequest(const QByteArray& data, QString& package);
    static constexpr qint64 MaxRequestBytes = 64 * 1024;

private:
    explicit RunningCopy(std::unique_ptr<QLocalServer> server);
    void accept();
    void read(QLocalSocket* socket);
    void deliver();

    std::unique_ptr<QLocalServer> m_server;
    QStringList m_packages;   // packages waiting to be offered
    int m_shows = 0;   // starts not yet answered by showing the window
    std::function<void()> m_show;
    std::function<bool()> m_ready;
    std::function<void(const QString&)> m_take;
    QTimer m_retry;   // `ready` asked again while packages wait
    bool m_delivering = false;
};

// The application object serves later starts: its main window is shown and
// raised, and each package is offered as a package named on the command line
// is (LexorinApp::OfferPackage).
void ServeLaterStarts(LexorinApp& app, std::unique_ptr<RunningCopy> copy);
