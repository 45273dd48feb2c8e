/*
 * Unlocks the two meter frames when the text typed into the skin box matches the stored code. Each
 * edit calls check, and matches splits the stored "<salt hex>$<hash hex>" form, hashes the salt
 * followed by the typed text's UTF-8 with SHA-256 and compares the result. The constructor writes
 * the default form when the setting is absent; with no settings object, the default is used and
 * nothing is written.
 */
#include "service/access_code.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QSettings>

#include "files/settings_file.h"
#include "settings/settings_opener.h"

namespace vantor::ui {
namespace {

// The factory code, salted and hashed; the code itself is not kept anywhere.
constexpr const char* kDefaultStoredForm =
    "4d4b889bafe450c9cc71c73659688152$"
    "5bf8e942802c74be666637f0856039e572c2e0a64ce26f2a987664cab06fb9d7";
constexpr char kSeparator = '$';

QByteArray digest(const QByteArray& salt, const QString& code) {
    // The salt bytes come first, then the code's UTF-8 bytes, hashed once.
    return QCryptographicHash::hash(salt + code.toUtf8(), QCryptographicHash::Sha256);
}

}  // namespace

AccessCode::AccessCode(WindowContext& context, std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent),
      settings_(settings ? std::move(settings)
                         : settings::openSettings(settings::defaultSettingsPath())),
      ammeterFrame_(context.controls().service.meters[0].frame),
      voltmeterFrame_(context.controls().service.meters[1].frame) {
    // Written out once so that a service engineer finds the setting to replace.
    // (Not at the cost of a settings file too large to be read back.)
    if (settings_ && !settings_->contains(kAccessCodeKey))
        files::setSettingsWithin(*settings_, {{kAccessCodeKey, defaultStoredForm()}});
    // Every edit is checked. Nothing here disables the frames again, so they stay enabled once a
    // match is found.
    connect(context.controls().service.skin, &QComboBox::editTextChanged, this,
            [this](const QString& t) { check(t); });
}

AccessCode::~AccessCode() = default;

QString AccessCode::storedForm(const QByteArray& salt, const QString& code) {
    // The salt in hex, then '$', then the digest in hex.
    return QString::fromLatin1(salt.toHex() + kSeparator + digest(salt, code).toHex());
}

QString AccessCode::defaultStoredForm() {
    return QString::fromLatin1(kDefaultStoredForm);
}

bool AccessCode::matches(const QString& typed) const {
    const QString stored = settings_
                               ? settings_->value(kAccessCodeKey, defaultStoredForm()).toString()
                               : defaultStoredForm();
    const QStringList parts = stored.split(QLatin1Char(kSeparator));
    // A damaged setting unlocks nothing.
    if (parts.size() != 2) return false;
    const QByteArray salt = QByteArray::fromHex(parts[0].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[1].toLatin1());
    // An empty salt, or a digest that is not 32 bytes long, can never match.
    if (salt.isEmpty() ||
        expected.size() != QCryptographicHash::hashLength(QCryptographicHash::Sha256))
        return false;
    return digest(salt, typed) == expected;
}

void AccessCode::check(const QString& typed) {
    if (!matches(typed)) return;
    ammeterFrame_->setEnabled(true);
    voltmeterFrame_->setEnabled(true);
}

AccessCode* installAccessCode(WindowContext& context) {
    // No settings object is passed, so the program's settings file is opened by the constructor.
    return new AccessCode(context, nullptr, &context.window());
}

}  // namespace vantor::ui
