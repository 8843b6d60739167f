#include "ui/main/RunningCopy.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>
#include <unistd.h>

#include "app/Globals.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"

namespace {

// The first line of a request: a later start of this program, not a stray
// client of the socket.
constexpr char RequestTag[] = "lexorin-start 1\n";
constexpr char Answer[] = "ok\n";

// How long a later start waits for the start lock and for the running
// copy's answer: the running copy answers from its event loop, which runs
// during imports and dialogs too, so only a copy that hangs takes this long.
constexpr int LockWaitMs = 20000;
constexpr int AnswerWaitMs = 20000;

QString LockPathOf(const QString& socketName)
{
    if (socketName.startsWith(u'/'))
        return socketName + QStringLiteral(".lock");
    return QDir::temp().filePath(socketName + QStringLiteral(".lock"));
}

enum class HandOver { Done, NobodyThere, NoAnswer };

// Writes the request to the copy on `socketName` and waits for its answer.
HandOver HandTo(const QString& socketName, const QString& package)
{
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(2000))
        return HandOver::NobodyThere;   // no socket, or one whose copy is gone
    socket.write(RunningCopy::Request(package));
    QByteArray answer;
    const QDeadlineTimer deadline(AnswerWaitMs);
    while (!answer.contains('\n')) {
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())));
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        answer += socket.readAll();
    }
    if (answer.startsWith(Answer))
        return HandOver::Done;
    // Gone before answering (it crashed meanwhile): nobody listens any more.
    return socket.state() == QLocalSocket::ConnectedState ? HandOver::NoAnswer : HandOver::NobodyThere;
}

}   // namespace

RunningCopy::RunningCopy(std::unique_ptr<QLocalServer> server) : m_server(std::move(server))
{
    connect(m_server.get(), &QLocalServer::newConnection, this, &RunningCopy::accept);
    m_retry.setInterval(200);
    connect(&m_retry, &QTimer::timeout, this, &RunningCopy::deliver);
}

RunningCopy::~RunningCopy()
{
    if (m_server)
        m_server->close();   // removes the socket file
}

QString RunningCopy::SocketName(const QString& dataFolder)
{
    const QString folder = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath());
    const QByteArray key = QByteArray::number(qulonglong(::getuid())) + '\n' + folder.toUtf8();
    const QString name = QStringLiteral("lexorin-")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name);
    return name;
}

QString RunningCopy::LearnerSocketName()
{
    return SocketName(FindDataFolder());
}

QByteArray RunningCopy::Request(const QString& package)
{
    return QByteArray(RequestTag) + package.toUtf8() + '\n';
}

bool RunningCopy::ReadRequest(const QByteArray& data, QString& package)
{
    if (!data.startsWith(RequestTag))
        return false;
    const qsizetype start = qsizetype(sizeof(RequestTag) - 1);
    const qsizetype end = data.indexOf('\n', start);
    if (end < 0)
        return false;
    package = QString::fromUtf8(data.mid(start, end - start));
    return true;
}

RunningCopy::Claim RunningCopy::ClaimOrHandOver(const QString& socketName, const QString& package)
{
    Claim claim;
    QLockFile lock(LockPathOf(socketName));
    // A lock is stale only when the start that took it is gone (not by age).
    lock.setStaleLockTime(0);
    if (!lock.tryLock(LockWaitMs)) {
        claim.problem = QStringLiteral("cannot take the start lock %1 (another start holds it); "
                                       "this copy runs beside any other")
                            .arg(LockPathOf(socketName));
        return claim;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        const HandOver h = HandTo(socketName, package);
        if (h == HandOver::Done) {
            claim.handedOver = true;
            return claim;
        }
        if (h == HandOver::NoAnswer) {
            claim.problem = QStringLiteral("the running copy of Lexorin does not answer; "
                                           "this copy runs beside it");
            return claim;
        }
    }
    // Nobody listens: a socket file left by a copy that crashed goes.
    QLocalServer::removeServer(socketName);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketName)) {
        claim.problem = QStringLiteral("cannot listen on %1 (%2); a later start will open a copy of its own")
                            .arg(socketName, server->errorString());
        return claim;
    }
    claim.server.reset(new RunningCopy(std::move(server)));
    return claim;
}

void RunningCopy::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void RunningCopy::read(QLocalSocket* socket)
{
    if (socket->property("answered").toBool())
        return;
    QByteArray data = socket->property("request").toByteArray() + socket->readAll();
    QString package;
    if (!ReadRequest(data, package)) {
        const QByteArray tag(RequestTag);
        // Neither a request nor the beginning of one, or too long: let it go.
        if (data.size() > MaxRequestBytes || !(tag.startsWith(data.left(tag.size())) || data.startsWith(tag)))
            socket->disconnectFromServer();
        else
            socket->setProperty("request", data);
        return;
    }
    socket->setProperty("answered", true);
    socket->write(Answer);
    socket->flush();
    socket->disconnectFromServer();
    ++m_shows;
    if (!package.isEmpty())
        m_packages << package;
    deliver();
}

void RunningCopy::serve(std::function<void()> show, std::function<bool()> ready,
                        std::function<void(const QString&)> take)
{
    m_show = std::move(show);
    m_ready = std::move(ready);
    m_take = std::move(take);
    deliver();
}

void RunningCopy::deliver()
{
    if (!m_take || m_delivering)
        return;   // not served yet, or a package is being offered: the requests wait
    m_delivering = true;
    for (; m_shows > 0; --m_shows)
        m_show();
    // One package at a time: the offer's question and the import run inside
    // `take`, and what comes meanwhile waits for the next turn.
    while (!m_packages.isEmpty() && m_ready()) {
        m_retry.stop();
        const QString package = m_packages.takeFirst();
        m_take(package);
    }
    m_delivering = false;
    if (m_packages.isEmpty())
        m_retry.stop();
    else if (!m_retry.isActive())
        m_retry.start();
}

void ServeLaterStarts(LexorinApp& app, std::unique_ptr<RunningCopy> copy)
{
    app.runningCopy = std::move(copy);
    if (!app.runningCopy)
        return;
    app.runningCopy->serve(
        [&app] {
            TForm1* form = app.Form1;
            if (!form)
                return;
            if (form->isMinimized())
                form->showNormal();
            else
                form->show();
            form->raise();
            form->activateWindow();
        },
        [&app] { return app.Form1 && !app.busy.busy() && !QApplication::activeModalWidget(); },
        [&app](const QString& package) { app.OfferPackage(package); });
}
