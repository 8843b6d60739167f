#pragma once
// A window's control found by its objectName, as the tests and benchmarks
// reach the controls: through the names the learner's tools see, never
// through the window's members.
#include <QByteArray>
#include <QList>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace childwidget {
// The widgets of `window` named `name`, not those of the windows it owns
// (a child with a window of its own, such as the statistics window).
inline void Collect(const QWidget* window, const QByteArray& name, QList<QWidget*>& found)
{
    for (QObject* o : window->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        if (w->objectName().toUtf8() == name)
            found << w;
        Collect(w, name, found);
    }
}
}

// The one control of the window `root` named `name`, of kind T. None, two,
// or one of another kind ends the run with a message: a test must not go on
// with a control it did not mean.
template <class T> T* Child(const QWidget* root, const char* name)
{
    QList<QWidget*> found;
    childwidget::Collect(root, QByteArray(name), found);
    T* w = found.size() == 1 ? dynamic_cast<T*>(found.first()) : nullptr;
    if (!w) {
        std::fprintf(stderr, "%s: %lld controls named %s%s\n",
                     root ? qPrintable(root->objectName()) : "(no window)", qlonglong(found.size()), name,
                     found.size() == 1 ? ", of another kind" : "");
        std::abort();
    }
    return w;
}
