#pragma once
// A message for the learner in both interface languages, made where the
// failure is known and put into words in the language of the moment it is shown.
#include <QString>

struct LearnerMessage {
    QString ru;
    QString en;
    QString text(bool russian) const { return russian ? ru : en; }
    bool isEmpty() const { return ru.isEmpty() && en.isEmpty(); }
    // A text that has one form only (an engine's own message).
    static LearnerMessage same(const QString& text) { return {text, text}; }
};
