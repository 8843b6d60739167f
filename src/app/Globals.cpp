#include "app/Globals.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString FindDataFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty() || !QDir(base).exists()) {
        const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        // standardLocations() starts with the per-user folder; the system folders follow.
        QString system;
        for (const QString& p : all)
            if (p != base) {
                system = p;
                break;
            }
        // The system folder serves only when it already holds a store; a new
        // learner's own folder is made instead (an installed program cannot
        // create its store under /usr).
        if (!system.isEmpty() && QFileInfo::exists(QDir(system).filePath("Lexorin/LexorinDB.db")))
            base = system;
    }
    if (!base.endsWith('/'))
        base += '/';
    return base + "Lexorin/";
}
