#include "ui/main/HelpForm.h"

#include <QKeySequence>
#include <QShortcut>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>

#include "ui/common/SmallForms.h"

namespace {
// Outer window size = client size + these (as ClientSizeOf counts them).
constexpr int FrameW = 8;
constexpr int FrameH = 30;
}

THelpForm::THelpForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("THelpForm");
    setWindowTitle("Lexorin - Help");
    TheBrowser = new QTextBrowser(this);
    TheBrowser->setObjectName("TheBrowser");
    TheBrowser->setOpenExternalLinks(true);
    TheBrowser->setGeometry(4, 6, 811, 645);
    TheBrowser->setAccessibleName("Lexorin - Help");
    resize(ClientSizeOf(828, 683));
    move(127, 11);
    // Esc closes the help, as it closes a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

QString THelpForm::HelpFile()
{
    return QDir::currentPath() + "/help.html";
}

QString THelpForm::FindHelpPage()
{
    // A page in the current directory comes first, so an edited copy there wins.
    const QString here = HelpFile();
    if (QFileInfo(here).isFile())
        return here;
    // The installed page: beside the program (bin/../share/lexorin), then the
    // system's data folders (/usr/local/share, /usr/share, $XDG_DATA_DIRS).
    QStringList installed;
    installed << QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../" + InstalledHelpPath);
    installed << QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, InstalledHelpPath);
    for (const QString& path : installed)
        if (QFileInfo(path).isFile())
            return path;
    // The copy built into the program.
    return BuiltInHelpPage;
}

void THelpForm::Navigate()
{
    const QString path = FindHelpPage();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        // The view's own page for a file it cannot load.
        TheBrowser->setSource(QUrl());
        TheBrowser->setHtml("<html><body><h3>Cannot open the page</h3><p>" + path.toHtmlEscaped()
                            + "</p></body></html>");
        return;
    }
    const QUrl url = path.startsWith(':') ? QUrl("qrc" + path) : QUrl::fromLocalFile(path);
    // Every opening reads the file again, so an edited page is shown as it is now.
    if (TheBrowser->source() == url)
        TheBrowser->reload();
    else
        TheBrowser->setSource(url);
}

void THelpForm::PlaceOnScreen(int W, int H)
{
    int top = y();
    int height = this->height() + FrameH;
    if (top + height > H - 40)
        top = (H + 40 - height) / 2;
    if (top < 20)
        top = 20;
    if (top + height > H - 40)
        height = H - 40;
    int width = this->width() + FrameW;
    int left = (W + 40 - width) / 2;
    if (left < 20)
        left = 20;
    if (left + width > W - 40)
        width = W - 40;
    move(left, top);
    resize(width - FrameW, height - FrameH);
    FitBrowser();
}

void THelpForm::Open()
{
    Navigate();
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect g = s ? s->geometry() : QRect(0, 0, 1024, 768);
    PlaceOnScreen(g.width(), g.height());
    show();
    raise();
    activateWindow();
}

void THelpForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    FitBrowser();
}

void THelpForm::FitBrowser()
{
    // width - 17 and height - 38 of the outer window.
    TheBrowser->setGeometry(4, 6, width() + FrameW - 17, height() + FrameH - 38);
}
