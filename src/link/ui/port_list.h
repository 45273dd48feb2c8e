#pragma once
#include <QObject>
#include <QString>

#include "uikit/window_context.h"

class QComboBox;
class QLabel;

namespace vantor::link {
class PortWatcher;
struct PortDetails;
}  // namespace vantor::link

namespace vantor::ui {

// The port list `Com` as the engineer sees it: where the ports come from the port catalogue,
// adapters plugged in or out join or leave it without a scan (on folder changes, the watch's
// poll, and after a scan); its popup shows each port's device and adapter, and
// `Label_port_details` the chosen port's. The jobs that open, scan and connect change the list
// only through it.
class PortList : public QObject {
    Q_OBJECT
  public:
    PortList(WindowContext& context, QObject* parent = nullptr);

    // The port number an entry's text names: its leading decimal number, 0 when none.
    static int portNumberOf(const QString& text);

    // The entries' texts, in order, and the chosen one's.
    QStringList entries() const;
    QString chosenText() const;

    // Changes made by a job, without the list's own pick notification (window side).
    void clearEntries();
    void addEntry(int portNumber);
    void showEntry(int index);
    // The job on its way scans the ports: as it ends, the folders are looked at afresh, since
    // the scan may have found an adapter before the watch did.
    void noteScanRunning() { scanRan_ = true; }

  signals:
    // The engineer (or a script) picked an entry: its port is to be opened, also when it is
    // the entry already shown.
    void picked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The catalogue's present ports join the list, the ones gone leave it (never the chosen
    // one); no port is opened.
    void listPorts();
    // Every entry's details, and the chosen port's beside the list.
    void showDetails();
    void showChosenPort();
    const link::PortDetails* detailsOf(int number) const;
    QString detailsLine(int number) const;

    WindowContext& context_;
    QComboBox* com_;
    QLabel* details_;
    link::PortWatcher* watcher_ = nullptr;  // none when the ports are not the catalogue's
    bool listPending_ = false;
    bool scanRan_ = false;  // the job that ends next scanned the ports
    bool selecting_ = false;
    int pickedIndex_ = -1;  // the entry whose pick already opened its port
};

}  // namespace vantor::ui
