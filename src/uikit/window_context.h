#pragma once
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <stdexcept>

#include "core/clock.h"
#include "core/prompter.h"
#include "core/status_sink.h"
#include "link/link.h"
#include "link/port_provider.h"
#include "registers/register_access.h"

class QPushButton;

namespace vantor::ui {

// Everything a frame's handlers may touch outside the widgets: the seams and the link.
struct Services {
    Clock& clock;
    StatusSink& status;
    Prompter& prompter;
    link::Link& link;
    registers::RegisterAccess& registers;
    link::PortProvider& ports;
};

// What a frame's handlers see of the window: its controls by name and the shared services.
// Frames never hold a QSerialPort or show a QMessageBox themselves.
class WindowContext {
public:
    WindowContext(QWidget& window, Services services) : window_(&window), services_(services) {}

    QWidget& window() const { return *window_; }
    Services& services() { return services_; }

    // The control with this objectName (for example "Text_ds(2)"); throws when it is missing
    // or of another kind, which is a programming fault of the window model.
    template <class T>
    T* find(const QString& name) const {
        T* w = window_->findChild<T*>(name);
        if (!w) throw std::logic_error("no control named " + name.toStdString());
        return w;
    }

    void setStatus(const QString& text) { services_.status.setStatus(text.toStdString()); }
    QString status() const { return QString::fromStdString(services_.status.status()); }
    void message(const QString& text) { services_.prompter.message(text.toStdString()); }
    void beep(int hz, int ms) { services_.prompter.beep(hz, ms); }
    void sleepMs(int ms) { services_.clock.sleepMs(ms); }

private:
    QPointer<QWidget> window_;
    Services services_;
};

// The two colours of a graphical button: green marks success, button face the neutral state.
inline const QColor kGreen(0, 255, 0);
// Sets and reads the back colour of a graphical button (kept in the property "backColour",
// shown through a widget style sheet so that it survives skins). An invalid colour restores
// the system's button face.
void setButtonColour(QPushButton* button, const QColor& colour);
QColor buttonColour(const QPushButton* button);  // invalid = button face
bool isGreen(const QPushButton* button);

}  // namespace vantor::ui
