/*
 * Gives this copy of the program a lasting id. LoadDevice accepts the stored id only if it is well
 * formed and was made for the present MachineKey; otherwise it draws a new one and writes both to
 * the file.
 */
#include "sync/Device.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSysInfo>
#include <optional>
#include <unistd.h>

#include "store/FileRead.h"
#include "store/FileWrite.h"
#include "store/KeyValueLines.h"

namespace syncing {

QByteArray MachineKey(const QString& machineIdPath)
{
    QByteArray machine = ReadRegularFile(machineIdPath, 4096).value_or(QByteArray()).trimmed();
    if (machine.isEmpty())
        machine = QSysInfo::machineHostName().toUtf8();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(machine);
    // The zero byte parts the two values: without it "a1" with user 2 and "a" with user 12 would
    // hash alike.
    hash.addData(QByteArray(1, '\0'));
    hash.addData(QByteArray::number(qulonglong(getuid())));
    // The first 16 of the hash's 32 bytes.
    return hash.result().toHex().left(32);
}

bool IsDeviceId(const QString& id)
{
    if (id.size() != 32)
        return false;
    for (QChar c : id)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

Device LoadDevice(const QString& dataFolder, const QString& machineIdPath)
{
    const QString path = dataFolder + QLatin1String(DeviceFileName);
    const QByteArray machine = MachineKey(machineIdPath);
    Device device;
    if (const std::optional<QByteArray> text = ReadRegularFile(path, 4096)) {
        QString id;
        QByteArray madeFor;
        ForEachKeyValue(*text, [&](const QByteArray& key, const QByteArray& value) {
            if (key == "device")
                id = QString::fromLatin1(value);
            else if (key == "machine")
                madeFor = value;
        });
        if (IsDeviceId(id) && madeFor == machine) {
            device.id = id;
            return device;
        }
    }
    // Four words of four bytes give the 32 hex digits that IsDeviceId asks for.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QString id =
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
    const FileFault fault = WriteFileWhole(path, "device=" + id.toLatin1() + "\nmachine=" + machine + "\n");
    // An id that could not be stored is not handed out, since the next start would make another.
    if (fault) {
        device.problem = {FileFaultText(fault, true), FileFaultText(fault, false)};
        return device;
    }
    device.id = id;
    device.made = true;
    return device;
}

}
