#pragma once
// A data folder holding the demo tail (its package imported, its texts
// copied), and the word-mode moves the drill tests share.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "store/Package.h"
#include "uitest.h"

struct DemoFixture : DataFixture {
    DemoFixture()
    {
        QDir().mkpath(folder() + "demo");
        Database db;
        db.open(dbPath());
        db.ensureSchema();
        const ImportResult r = ImportPackage(db, DemoPath("demo.lxw"), TailList {});
        imported = r.outcome == ImportOutcome::Imported;
        const QDir texts(DemoPath("demo"));
        for (const QString& f : texts.entryList({"*.htm"}, QDir::Files))
            QFile::copy(texts.filePath(f), folder() + "demo/" + f);
    }
    void exec(const QString& sql)
    {
        Database db;
        db.open(dbPath());
        db.exec(sql);
    }
    // The Mark column of one row of the demo tail.
    int mark(const QString& word, int wnomer)
    {
        return count(QString("select Mark from voc where Tail='demo' and Word='%1' and WNomer=%2")
                         .arg(TwoQuotes(word))
                         .arg(wnomer));
    }
    bool imported = false;
};

// The word on the word window's second line.
inline QString Shown(TForm1* f)
{
    const QString text = Child<QTextEdit>(f, "WordWindow")->toPlainText();
    return text.startsWith('\n') ? text.mid(1) : "<no empty first line: " + text + ">";
}

inline QString Next(TForm1* f)
{
    Child<QPushButton>(f, "NextButton")->click();
    return Shown(f);
}

inline void Back(TForm1* f)
{
    QTest::mouseClick(Child<QPushButton>(f, "NextButton"), Qt::RightButton);
}

// Types a word into the material box and presses Enter: its rows are shown.
// The focus stays in the box.
inline void EnterWord(TForm1* f, const QString& word)
{
    Child<QComboBox>(f, "WordBox")->lineEdit()->setFocus();
    Child<QComboBox>(f, "WordBox")->lineEdit()->clear();
    QTest::keyClicks(Child<QComboBox>(f, "WordBox")->lineEdit(), word);
    QTest::keyClick(Child<QComboBox>(f, "WordBox")->lineEdit(), Qt::Key_Return);
}

// The same, then the focus goes back to Next, where the drill keys are typed.
inline void TypeWord(TForm1* f, const QString& word)
{
    EnterWord(f, word);
    Child<QPushButton>(f, "NextButton")->setFocus();
}

inline void Esc()
{
    Type(QString(QChar(27)), Qt::Key_Escape);
}
