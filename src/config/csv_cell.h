#pragma once
#include <QString>

namespace vantor::config {

// A CSV cell: quoted when it holds a separator, a quote or a line break.
QString csvCell(const QString& text);

}  // namespace vantor::config
