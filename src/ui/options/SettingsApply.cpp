// The settings file (LXSettings.txt) applied to the windows at start-up and
// collected from them at exit.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "app/InterfaceTexts.h"
#include "app/SettingsFile.h"
#include "drill/Drill.h"
#include "ui/options/FontForm.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowParts.h"
#include "ui/texts/StudyTexts.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/options/Settings.h"
#include "ui/common/TailItems.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

namespace {

// Font sizes the file may set; any other keeps the default size.
constexpr int SmallestFontSize = 6;
constexpr int LargestFontSize = 72;

bool SaneFontSize(int size)
{
    return size >= SmallestFontSize && size <= LargestFontSize;
}

void SetFont(LxFont& f, const SettingsFontValues& v)
{
    f.font.setFamily(v.face);
    if (SaneFontSize(v.size))
        f.font.setPointSize(v.size);
    f.color = v.color;
    f.font.setBold(v.bold);
    f.font.setItalic(v.italic);
}

SettingsFontValues ValuesOf(const LxFont& f)
{
    SettingsFontValues v;
    v.face = f.font.family();
    v.size = f.font.pointSize();
    v.color = f.color;
    v.bold = f.font.bold();
    v.italic = f.font.italic();
    return v;
}

// A tail's entry on the active-tails line: its title without the three
// leading dots when that reads back as this tail (its name up to the first
// "/", and no comma to split it); otherwise the tail's name in capitals,
// which always does. A novella's title may name another tail, or none.
QString ActiveTailEntry(const QString& title, const QString& name)
{
    const QString entry = title.mid(3);
    if (title.startsWith(QLatin1String("...")) && !entry.contains(',')
        && LatinLower(entry.section('/', 0, 0)) == LatinLower(name))
        return entry;
    return LatinUpper(name);
}

QString Flags(const QListWidget* list)
{
    QString s;
    for (int i = 0; i < list->count(); ++i)
        s += list->item(i)->checkState() == Qt::Checked ? '1' : '0';
    return s;
}

}   // namespace

// Settings file: reading returns false when the file is missing or rejected
// (the defaults apply); writing runs at close when SaveBox is checked.
bool TForm1::ReadSettings()
{
    const std::optional<SettingsData> data = ReadSettingsFile(store.settingsPath());
    if (!data)
        return false;
    ApplySettings(*data);
    return true;
}

void TForm1::WriteSettings()
{
    SettingsData data = CollectSettings();
    // A start that could not read the store shows no tails: the file keeps
    // the tail selection it had.
    if (!m_parts->start.StoreReadAtStart) {
        if (const std::optional<SettingsData> before = ReadSettingsFile(store.settingsPath())) {
            data.activeTails = before->activeTails;
            data.tailIndex = before->tailIndex;
            data.tailChecks = before->tailChecks;
        }
    }
    FileFault fault;
    if (WriteSettingsFile(store.settingsPath(), data, &fault))
        return;
    // The run still ends; the old file (if any) stays as it was.
    ShowMessageBox(this,
                   Tr(prefs.RussianInterface, "Настройки не сохранены. ", "The settings were not saved. ")
                       + FileFaultText(fault, prefs.RussianInterface));
}

void TForm1::ApplySettings(const SettingsData& d)
{
    // Geometry (outer sizes); a window partly off the screen is centred.
    // A size the screen cannot show, or a window that lies on no screen at
    // all, is a rejected value: the window is centred at its designed size,
    // as without a file. (64-bit sums: the values may be anything.)
    const QRect screenRect = screen()->geometry();
    const int W = screenRect.width();
    const int H = screenRect.height();
    const QRect desktop = screen()->virtualGeometry();
    const bool sizeShown = d.width > FrameWidth && d.width <= W && d.height > FrameHeight && d.height <= H;
    const bool onSomeScreen = qint64(d.left) < qint64(desktop.x()) + desktop.width()
        && qint64(d.left) + d.width > desktop.x() && qint64(d.top) < qint64(desktop.y()) + desktop.height()
        && qint64(d.top) + d.height > desktop.y();
    if (!sizeShown || !onSomeScreen) {
        move(screenRect.x() + (W - (DesignedClientWidth + FrameWidth)) / 2,
             screenRect.y() + (H - (DesignedClientHeight + FrameHeight)) / 2);
        resize(DesignedClientWidth, DesignedClientHeight);
    } else {
        int left = d.left;
        int top = d.top;
        if (left < 0 || qint64(left) + d.width > W || top < 0 || qint64(top) + d.height > H) {
            left = (W - d.width) / 2;
            top = (H - d.height) / 2;
        }
        move(left, top);
        resize(d.width - FrameWidth, d.height - FrameHeight);
    }

    // Mode and coverage.
    m_parts->selectors->SetMode(d.mode);
    m_parts->selectors->SetField(d.field);
    drill.SetCoverage(d.field == 1, d.field == 2);
    app.Setting->ShowCoverage(d.field);

    // Material.
    m_parts->selectors->SetMaterial(d.wordBoxIndex);

    // The active tails: TailBox, the options window's list and the tails
    // window's active list, in the order of the line.
    {
        m_parts->selectors->ClearTails();
        app.Setting->ClearTails();
        app.TailsForm->ClearActiveTails();
        const QString& line = d.activeTails;
        if (line.size() >= 2 && line.startsWith('*')) {
            m_parts->selectors->AddTailHeads(true);
            const QStringList entries = line.mid(1).split(',');
            for (const QString& entry : entries) {
                const QString name = LatinLower(entry.section('/', 0, 0));
                for (const TailEntry& t : store.tails) {
                    if (LatinLower(t.name) != name)
                        continue;
                    const QString title = "..." + entry.toUpper();
                    m_parts->selectors->AddTail(title, t.name);
                    app.Setting->AddTail(title, t.name);
                    app.TailsForm->AddActiveTail(title, t.name);
                }
            }
            // A single tail stands alone. (Its title is the one that was
            // matched: a dropped entry after it never names the tail.)
            if (m_parts->selectors->TailCount() == 3) {
                const QString title = m_parts->selectors->TailTitle(2);
                const QString name = m_parts->selectors->TailName(2);
                m_parts->selectors->ClearTails();
                m_parts->selectors->AddTail(title, name);
            }
        } else {
            TailBoxContentFromDB();
        }
        // An index the box cannot show (a tail gone since, or a value no
        // run wrote) selects the first tail, as a start without the file does.
        const bool shown = d.tailIndex >= 0 && d.tailIndex < m_parts->selectors->TailCount();
        m_parts->selectors->SelectTailEntry(shown                                     ? d.tailIndex
                                                : m_parts->selectors->TailCount() > 2 ? 2
                                                                                      : 0);
    }
    app.Setting->SavedTailIndex = m_parts->selectors->TailIndex();

    m_parts->transcription->SetBoxOpen(d.transcriptionBoxOpen);

    // The options window's boxes, the check marks of its tail list, the
    // special kinds and the phrase limit.
    app.Setting->ApplySettings(d);

    // Word and phrase fonts, the highlight.
    SetFont(prefs.WordFont, d.wordFont);
    SetFont(prefs.PhraseFont, d.phraseFont);
    prefs.HighlightColor = d.highlightColor;

    // Screen fonts; the Grid takes the proportional one, TextWindow the
    // face of the fixed-pitch one.
    prefs.ScreenVariableFont.font.setFamily(d.screenVariableFace);
    if (SaneFontSize(d.screenVariableSize))
        prefs.ScreenVariableFont.font.setPointSize(d.screenVariableSize);
    prefs.ScreenFixedFont.font.setFamily(d.screenFixedFace);
    if (SaneFontSize(d.screenFixedSize))
        prefs.ScreenFixedFont.font.setPointSize(d.screenFixedSize);
    m_parts->texts->ApplyScreenFaces();

    // Print faces, the bibliography line, the language.
    prefs.PrintVariableFont.font.setFamily(d.printVariableFace);
    prefs.PrintFixedFont.font.setFamily(d.printFixedFace);
    app.FontForm->SetBibliography(d.bibliography);
    prefs.RussianInterface = d.russian;
}

SettingsData TForm1::CollectSettings() const
{
    SettingsData d;
    // The normal geometry, also of a maximised or minimised window; outer sizes.
    QRect client = geometry();
    QPoint corner = pos();
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        const QRect normal = normalGeometry();
        if (normal.isValid()) {
            corner = normal.topLeft() - (geometry().topLeft() - pos());
            client = normal;
        }
    }
    d.left = corner.x();
    d.top = corner.y();
    d.width = client.width() + FrameWidth;
    d.height = client.height() + FrameHeight;

    d.mode = m_parts->selectors->Mode();
    d.field = m_parts->selectors->FieldIndex();
    d.wordBoxIndex = m_parts->selectors->MaterialIndex();

    QStringList entries;
    for (const ShownTail& t : m_parts->selectors->ActiveTails())
        entries << ActiveTailEntry(t.title, t.name);
    d.activeTails = "*" + entries.join(',');
    d.tailIndex = m_parts->selectors->TailIndex();
    d.transcriptionBoxOpen = m_parts->transcription->BoxOpen();

    app.Setting->CollectSettings(d);

    d.wordFont = ValuesOf(prefs.WordFont);
    d.phraseFont = ValuesOf(prefs.PhraseFont);
    d.highlightColor = prefs.HighlightColor;
    d.screenVariableFace = prefs.ScreenVariableFont.font.family();
    d.screenVariableSize = prefs.ScreenVariableFont.font.pointSize();
    d.screenFixedFace = prefs.ScreenFixedFont.font.family();
    d.screenFixedSize = prefs.ScreenFixedFont.font.pointSize();
    d.printVariableFace = prefs.PrintVariableFont.font.family();
    d.printFixedFace = prefs.PrintFixedFont.font.family();
    d.bibliography = app.FontForm->Bibliography();
    d.russian = prefs.RussianInterface;
    return d;
}

bool TSetting::SaveAtExit() const
{
    return SaveBox->isChecked();
}

void TSetting::ClearTails()
{
    TailsBox->clear();
}

QStringList TSetting::CheckedTailNames() const
{
    QStringList names;
    for (int i = 0; i < TailsBox->count(); ++i)
        if (TailsBox->item(i)->checkState() == Qt::Checked)
            names << TailNameOf(TailsBox->item(i));
    return names;
}

void TSetting::SetMarkButtonsPointSize(int points)
{
    for (QPushButton* b : {UbrannoeButton, StubbornButton}) {
        QFont f = b->font();
        f.setPointSize(points);
        b->setFont(f);
    }
}

void TSetting::ShowCoverage(int field)
{
    if (field == 0 || field == 2)
        NovellaBox->setChecked(true);
    if (field == 1)
        ConspectBox->setChecked(true);
}

void TSetting::ApplySettings(const SettingsData& d)
{
    OSBox->setChecked(d.osBox);
    DSBox->setChecked(d.dsBox);
    IdiomBox->setChecked(d.idiomBox);
    KromeUsvoennogoBox->setChecked(d.kromeUsvoennogo);
    KromeStubbornBox->setChecked(d.kromeStubborn);

    // The check marks of the tail list; items past the line stay unchecked.
    {
        QListWidget* list = TailsBox;
        const QSignalBlocker block(list);
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(
                i < d.tailChecks.size() && d.tailChecks.at(i) == '1' ? Qt::Checked : Qt::Unchecked);
    }

    // Special kinds and the phrase limit.
    QCheck->setChecked(d.qCheck);
    ZCheck->setChecked(d.zCheck);
    GCheck->setChecked(d.gCheck);
    XCheck->setChecked(d.xCheck);
    {
        const QSignalBlocker block(FrazeLimitBox);
        FrazeLimitBox->setChecked(d.frazeLimit);
    }
    FrazeLimitNumber->setVisible(d.frazeLimit);
    FrazeLimitNumber->setCurrentIndex(d.frazeLimitIndex);
}

void TSetting::CollectSettings(SettingsData& d) const
{
    d.osBox = OSBox->isChecked();
    d.dsBox = DSBox->isChecked();
    d.idiomBox = IdiomBox->isChecked();
    d.kromeUsvoennogo = KromeUsvoennogoBox->isChecked();
    d.kromeStubborn = KromeStubbornBox->isChecked();
    d.tailChecks = Flags(TailsBox);
    d.qCheck = QCheck->isChecked();
    d.zCheck = ZCheck->isChecked();
    d.gCheck = GCheck->isChecked();
    d.xCheck = XCheck->isChecked();
    d.frazeLimit = FrazeLimitBox->isChecked();
    d.frazeLimitIndex = FrazeLimitNumber->currentIndex();
}
