/*
 * Turns what the windows hold into plain values and SQL text: the material box's caption into a
 * kind, the vocabulary boxes into either a box entry or a type condition, and the tail list's
 * check marks into a tail condition. ChooseVocabularies returns its decision in a VocabularyChoice
 * and leaves the SearchField unchanged, so the caller has to apply it. The type conditions begin
 * with "and", so they only fit after another condition.
 */
#include "drill/SearchField.h"

#include "drill/Queries.h"
#include "store/Database.h"

QStringList WordBoxEntries(bool russian)
{
    if (russian)
        return {QStringLiteral(" весь"), QStringLiteral(" из ОС"), QStringLiteral(" из ДС"),
                QStringLiteral(" идиомы")};
    return {QStringLiteral("  ALL"), QStringLiteral(" from OS"), QStringLiteral(" from DS"),
            QStringLiteral(" idioms")};
}

MaterialKind MaterialKindOf(const QString& wordBoxText)
{
    // Same order as WordBoxEntries, since the position found there indexes this table; moving a
    // caption there needs the same move here.
    static const MaterialKind entryKinds[4] = {MaterialKind::All, MaterialKind::OS, MaterialKind::DS,
                                               MaterialKind::Idioms};
    for (bool russian : {true, false}) {
        const int i = WordBoxEntries(russian).indexOf(wordBoxText);
        if (i >= 0)
            return entryKinds[i];
    }
    static const QStringList mixedLabels = {QStringLiteral(" ОС+ДС"), QStringLiteral(" ОС+ид."),
                                            QStringLiteral(" ДС+ид."), QStringLiteral(" спец.")};
    if (mixedLabels.contains(wordBoxText))
        return MaterialKind::Mixed;
    // The comparisons are exact, leading blank included, so "весь" without its blank counts as
    // typed text, and so does an empty box.
    return MaterialKind::TypedWord;
}

VocabularyChoice ChooseVocabularies(const SearchField& f)
{
    VocabularyChoice c;
    const bool os = f.OSBox, ds = f.DSBox, id = f.IdiomBox;
    if (os && ds && id) {
        c.WordBoxIndex = 0;
        return c;
    }
    if (os && !ds && !id) {
        c.WordBoxIndex = 1;
        return c;
    }
    if (!os && ds && !id) {
        c.WordBoxIndex = 2;
        return c;
    }
    if (!os && !ds && id) {
        c.WordBoxIndex = 3;
        return c;
    }

    // Exactly two boxes or none reach this point. Each condition opens an outer bracket that the
    // QCheck piece or the bare ")" closes: OSBox and DSBox with QCheck give "and ((Type='O') or
    // (Type='D') or (Type='Q'))".
    c.MixedVocabulary = true;
    if (os && ds) {
        c.Label = QStringLiteral(" ОС+ДС");
        c.TypesCondition = QStringLiteral("and ((Type='O') or (Type='D')")
            + (f.QCheck ? QStringLiteral(" or (Type='Q'))") : QStringLiteral(")"));
    } else if (os && id) {
        c.Label = QStringLiteral(" ОС+ид.");
        c.TypesCondition = QStringLiteral("and ((Type='O') or (Type='I')")
            + (f.QCheck ? QStringLiteral(" or (Type='V'))") : QStringLiteral(")"));
    } else if (ds && id) {
        c.Label = QStringLiteral(" ДС+ид.");
        c.TypesCondition = QStringLiteral("and ((Type='I') or (Type='D')")
            + (f.QCheck ? QStringLiteral(" or (Type='Q') or (Type='V'))") : QStringLiteral(")"));
    } else {
        // None of the three: only the special kinds. With the kind mixed the
        // extra pieces are Z, G and X only.
        c.Label = QStringLiteral(" спец.");
        QString extra;
        if (f.ZCheck)
            extra += QStringLiteral(" or (Type='Z')");
        if (f.GCheck)
            extra += QStringLiteral(" or (Type='G')");
        if (f.XCheck)
            extra += QStringLiteral(" or (Type='X')");
        // The extra pieces begin with " or", so a first term must stand before them; without
        // QCheck the blank type fills that place. ZCheck alone gives "and ((Type=' ') or
        // (Type='Z'))".
        c.TypesCondition =
            (f.QCheck ? QStringLiteral("and ((Type='Q') or (Type='V')") : QStringLiteral("and ((Type=' ')"))
            + extra + QStringLiteral(")");
    }
    return c;
}

bool NoTypeChosen(const SearchField& f)
{
    return !(f.OSBox || f.DSBox || f.IdiomBox || f.QCheck || f.ZCheck || f.GCheck || f.XCheck);
}

QString BuildTailsCondition(const QStringList& names, const QList<bool>& checked)
{
    // Each checked entry contributes the name its entry keeps, never one read
    // out of its title: a title may name another tail, or none.
    QStringList parts;
    // Names and marks pair by position and the shorter list ends the loop, so a name without a
    // mark counts as unchecked.
    for (int i = 0; i < names.size() && i < checked.size(); ++i) {
        if (checked[i])
            parts << QStringLiteral("(Tail='") + TwoQuotes(names[i]) + QStringLiteral("')");
    }
    // Empty brackets would be invalid SQL, so with nothing checked the condition matches an empty
    // Tail instead.
    if (parts.isEmpty())
        return QStringLiteral("((Tail=''))");
    return QStringLiteral("(") + parts.join(QStringLiteral(" or ")) + QStringLiteral(")");
}
