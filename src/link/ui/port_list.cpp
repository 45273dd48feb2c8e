#include "link/ui/port_list.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

#include "link/port_watcher.h"
#include "text/number_text.h"

namespace vantor::ui {
namespace {

// The item role that holds a listed port's device and adapter.
constexpr int kDetailsRole = Qt::UserRole + 1;

// The port list's words (the port frame's catalogue context).
class PortListTexts {
    Q_DECLARE_TR_FUNCTIONS(PortFrame)
};

// The list's popup shows each port number with its device and adapter; the entry's own text,
// which the port is chosen by, stays the number.
class PortItemDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString details = index.data(kDetailsRole).toString();
        if (!details.isEmpty()) option->text += QStringLiteral("   ") + details;
    }
};

}  // namespace

PortList::PortList(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      com_(context.controls().port.ports),
      details_(context.controls().port.details) {
    com_->setItemDelegate(new PortItemDelegate(com_));
    details_->installEventFilter(this);
    connect(com_, &QComboBox::currentTextChanged, this, [this] { showChosenPort(); });
    if (const link::CatalogueOptions* catalogue = context.session().ports().catalogueOptions()) {
        watcher_ = new link::PortWatcher(*catalogue, this);
        connect(watcher_, &link::PortWatcher::changed, this, [this] { listPorts(); });
    }
    // A scan fills the list on the worker: its entries get their details once it is over, and
    // an adapter that came or went meanwhile is listed then. After a scan the folders are looked
    // at afresh; other jobs leave the looking to the watch and its poll.
    connect(&context.session(), &session::BenchSession::jobEnded, this, [this] {
        if (watcher_ && std::exchange(scanRan_, false)) watcher_->refresh();
        if (std::exchange(listPending_, false))
            listPorts();
        else
            showDetails();
    });
    // A pick that changes the entry, a typed entry name or a script's pick.
    connect(com_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 || selecting_) return;
        pickedIndex_ = index;
        emit picked();
    });
    // Picking the entry already shown gives no change notification; it reopens that port.
    connect(com_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || selecting_) return;
        if (index == pickedIndex_) {
            pickedIndex_ = -1;  // this very pick opened it already
            return;
        }
        emit picked();
    });
}

int PortList::portNumberOf(const QString& text) {
    return text::toInt32(text::leadingNumber(text.toStdString())).value_or(0);
}

QStringList PortList::entries() const {
    QStringList out;
    for (int i = 0; i < com_->count(); ++i) out << com_->itemText(i);
    return out;
}

QString PortList::chosenText() const {
    return com_->currentText();
}

void PortList::clearEntries() {
    const QScopedValueRollback guard(selecting_, true);  // no pick notification
    com_->clear();
}

void PortList::addEntry(int portNumber) {
    const QScopedValueRollback guard(selecting_, true);  // no pick notification
    com_->addItem(QString::number(portNumber));
}

void PortList::showEntry(int index) {
    const QScopedValueRollback guard(selecting_, true);  // no pick notification
    com_->setCurrentIndex(index);
}

const link::PortDetails* PortList::detailsOf(int number) const {
    if (!watcher_) return nullptr;
    const auto& ports = watcher_->ports();
    const auto it = std::find_if(ports.begin(), ports.end(), [number](const link::PortDetails& p) {
        return p.number == number;
    });
    return it == ports.end() ? nullptr : &*it;
}

QString PortList::detailsLine(int number) const {
    const link::PortDetails* details = detailsOf(number);
    if (!details) return {};
    QString line = link::detailsText(*details);
    if (!details->present) line += PortListTexts::tr("（未接入）");
    return line;
}

void PortList::listPorts() {
    // The scan owns the list while it runs.
    if (context_.session().busy()) {
        listPending_ = true;
        return;
    }
    const QScopedValueRollback guard(selecting_, true);  // no pick notification
    const int chosen = com_->currentIndex();
    const QString chosenText = com_->currentText();
    // Ports that went away leave the list, but never the chosen one.
    for (int i = com_->count() - 1; i >= 0; --i) {
        const link::PortDetails* details = detailsOf(portNumberOf(com_->itemText(i)));
        if (i != chosen && (!details || !details->present)) com_->removeItem(i);
    }
    for (const link::PortDetails& port : watcher_->ports()) {
        const QString text = QString::number(port.number);
        if (!port.present || com_->findText(text) >= 0) continue;
        int at = 0;
        while (at < com_->count() && portNumberOf(com_->itemText(at)) < port.number) ++at;
        com_->insertItem(at, text);
    }
    // A list that showed no choice still shows none.
    if (chosen < 0 && com_->currentIndex() >= 0) {
        com_->setCurrentIndex(-1);
        com_->setEditText(chosenText);
    }
    showDetails();
}

void PortList::showDetails() {
    for (int i = 0; i < com_->count(); ++i) {
        const QString line = detailsLine(portNumberOf(com_->itemText(i)));
        com_->setItemData(i, line, kDetailsRole);
        com_->setItemData(i, line.isEmpty() ? QVariant() : QVariant(line), Qt::ToolTipRole);
    }
    // The popup is wide enough for the details.
    com_->view()->setMinimumWidth(com_->view()->sizeHintForColumn(0));
    showChosenPort();
}

void PortList::showChosenPort() {
    const QString text = com_->currentText();
    const QString line = text.isEmpty() ? QString() : detailsLine(portNumberOf(text));
    details_->setToolTip(line);
    // A long device or adapter name ends in "…" rather than leaving the label; the tooltip
    // holds it whole.
    details_->setText(details_->fontMetrics().elidedText(line, Qt::ElideMiddle,
                                                         details_->contentsRect().width()));
}

bool PortList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == details_) {
        if (event->type() == QEvent::LanguageChange) showDetails();
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            showChosenPort();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vantor::ui
