#include "i18n/translated.h"

#include <QByteArray>

namespace vantor::i18n {

QString translated(const char* context, const QString& source) {
    if (source.isEmpty()) return source;
    return QCoreApplication::translate(context, source.toUtf8().constData());
}

QString translated(const char* context, std::string_view source) {
    if (source.empty()) return {};
    const QByteArray text(source.data(), qsizetype(source.size()));
    return QCoreApplication::translate(context, text.constData());
}

QString translated(const char* context, const char* source) {
    return translated(context, std::string_view(source ? source : ""));
}

}  // namespace vantor::i18n
