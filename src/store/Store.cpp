#include "store/Store.h"

bool Store::readAndMerge(const QString& FN, QString& P) const
{
    QString missing;
    if (ReadAndMerge(DataFolder, FN, P, &missing))
        return true;
    if (fileMissing)
        fileMissing(missing);
    return false;
}

QString Store::tailTitle(const QString& name, bool capitals) const
{
    QString text;
    // The placeholder of an empty database has no folder to read a title from.
    if (!name.isEmpty())
        readAndMerge(name + QStringLiteral("/nov.htm"), text);
    return TitleFromNovText(text, name, capitals);
}
