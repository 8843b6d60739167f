#pragma once
// This copy's device id: random, made once, kept in the data folder with the
// identity of the machine and the user it was made for. A data folder copied
// or restored onto another machine (or used by another user) makes a new id
// there, so that two machines never write one journal.
#include <QByteArray>
#include <QString>

#include "store/LearnerMessage.h"

namespace syncing {

// The file of the data folder that keeps the id.
constexpr const char* DeviceFileName = "sync-device.conf";

// The machine and the user: a hash of the machine's id file (its host name
// when the file cannot be read) and the user's number, as hex.
QByteArray MachineKey(const QString& machineIdPath = QStringLiteral("/etc/machine-id"));

// Whether a text is a device id as this program makes them (32 hex digits).
bool IsDeviceId(const QString& id);

struct Device {
    QString id;   // empty when none could be kept
    bool made = false;   // made now (first use, or another machine)
    LearnerMessage problem;   // the id file could not be written
};
// The id kept in `dataFolder` (ending in "/") for this machine, or a new one
// written there whole.
Device LoadDevice(const QString& dataFolder,
                  const QString& machineIdPath = QStringLiteral("/etc/machine-id"));

}
