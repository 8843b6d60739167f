#include "app/Globals.h"

#include <QDir>
#include <QStandardPaths>

QString DataFolder;
bool RussianInterface = true;

QString FindDataFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty() || !QDir(base).exists()) {
        const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        // standardLocations() starts with the per-user folder; the system folders follow.
        QString system;
        for (const QString& p : all)
            if (p != base) { system = p; break; }
        if (!system.isEmpty())
            base = system;
    }
    if (!base.endsWith('/'))
        base += '/';
    return base + "Lexorin/";
}
