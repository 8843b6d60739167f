#pragma once
// The learner's store: the database connection, the tails of the database and
// the data folder that holds the database, the settings file and one folder
// per tail. One object for the whole run, owned by the application.
#include <QString>
#include <QStringList>
#include <functional>

#include "store/Database.h"
#include "store/Tails.h"

class Store {
public:
    Store() = default;
    explicit Store(const QString& folder) : DataFolder(folder) { }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    Database db;
    TailList tails;   // the tails of the database in TN order
    QString DataFolder;   // ends in "/"; fixed at start-up

    // Called by readAndMerge with the name of a file that is missing (the last
    // name tried, see ReadAndMerge). The windows show the error box with
    // FileNotFoundMessage; unset, nothing is shown.
    std::function<void(const QString& fileName)> fileMissing;

    // ReadAndMerge in the data folder; a missing file goes to fileMissing.
    bool readAndMerge(const QString& FN, QString& P) const;
    // FindCaseInsensitive in the data folder.
    QString findCaseInsensitive(const QString& relative) const
    {
        return FindCaseInsensitive(DataFolder, relative);
    }
    // Rebuilds `tails` and returns the missing-file report. Throws DbError.
    QStringList whatTailsWeHave() { return WhatTailsWeHave(db, tails, DataFolder); }
    QString tailTitle(const QString& name, bool capitals = true) const;
    // The settings file, DataFolder + "LXSettings.txt".
    QString settingsPath() const { return DataFolder + QStringLiteral("LXSettings.txt"); }
};
