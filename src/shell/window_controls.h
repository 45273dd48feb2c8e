#pragma once
#include <QString>
#include <QWidget>
#include <stdexcept>

#include "uikit/window_controls.h"

namespace vantor::shell {

// The control named `name` (for example "Text_ds(2)") in `window` or one of its tool windows;
// throws when it is missing or of another kind, which is a programming fault of the window.
template <class T>
T* namedControl(const QWidget& window, const QString& name) {
    T* w = window.findChild<T*>(name);
    if (!w) throw std::logic_error("no control named " + name.toStdString());
    return w;
}

// Finds every control the frames use in the built window, each once by its objectName; throws
// when one is missing or of another kind, which is a programming fault of the window model.
ui::WindowControls findWindowControls(QWidget& window);

}  // namespace vantor::shell
