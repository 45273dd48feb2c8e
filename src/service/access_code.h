#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

#include "uikit/window_context.h"

class QSettings;
class QWidget;

namespace vantor::ui {

// The lock of the two meter frames: typing the access code into the skin box enables them
// for the rest of the run. Only a salted SHA-256 of the code is kept, in the setting
// kAccessCodeKey as "<salt hex>$<hash hex>"; its default is the factory code.
class AccessCode : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kAccessCodeKey = "service/accessCodeHash";
    // `settings` may be null: the program's settings file is used then, or, where that is not
    // a file to read (see settings::openSettings), none: the factory code holds for this run
    // and nothing is written.
    AccessCode(WindowContext& context, std::unique_ptr<QSettings> settings,
               QObject* parent = nullptr);
    ~AccessCode() override;

    // Enables both meter frames when `typed` is exactly the access code; else does nothing.
    void check(const QString& typed);
    bool matches(const QString& typed) const;

    // The stored form of `code` with `salt`, as kept in the setting.
    static QString storedForm(const QByteArray& salt, const QString& code);
    static QString defaultStoredForm();

  private:
    std::unique_ptr<QSettings> settings_;
    QWidget* ammeterFrame_;
    QWidget* voltmeterFrame_;
};

// Connects the check to typing into `ComboBox_pifu`; the window owns the returned object.
AccessCode* installAccessCode(WindowContext& context);

}  // namespace vantor::ui
