#pragma once
#include <QIcon>

namespace vantor::shell {

// The window's own icon: a loop-current gauge, drawn at the sizes a desktop asks for.
QIcon windowIcon();

}  // namespace vantor::shell
