#include "config/ui/changed_fields.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyle>

#include "editor/ui/field_access.h"
#include "editor/ui/read_write_all.h"

namespace vantor::ui {
namespace {

// Amber on the fields' black: distinct from their own green and from every skin's colours.
const QString kMarkStyle = QStringLiteral(
    "QLineEdit[changed=\"true\"], QComboBox[changed=\"true\"] { background-color: #5a3c00; "
    "color: #ffd75a; border: 2px solid #ff9900; }");

const char* const kProperty = "changed";

}  // namespace

ChangedFields::ChangedFields(WindowContext& context, ReadWriteAll& readWrite, QObject* parent)
    : QObject(parent), context_(context) {
    for (const editor::Parameter* p : editor::keptParameters()) {
        if (p->isConstantZero()) continue;
        Entry entry{p, context.controls().fields.field(*p), focusTarget(context, *p)};
        const std::size_t index = entries_.size();
        const auto changed = [this, index] { fieldChanged(index); };
        for (QWidget* w : {entry.field, entry.shown}) {
            w->setProperty(kProperty, false);
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                connect(edit, &QLineEdit::textChanged, this, changed);
            if (auto* box = qobject_cast<QComboBox*>(w)) {
                connect(box, &QComboBox::currentIndexChanged, this, changed);
                connect(box, &QComboBox::editTextChanged, this, changed);
            }
        }
        entry.shown->setStyleSheet(entry.shown->styleSheet() + kMarkStyle);
        entries_.push_back(entry);
    }
    connect(&readWrite, &ReadWriteAll::fieldsFilledFromBoard, this, [this] {
        beforeUnsavedWrite_.clear();
        refresh();
    });
    connect(&readWrite, &ReadWriteAll::writeAllStarted, this, [this] { writeAllOnItsWay_ = true; });
    connect(&readWrite, &ReadWriteAll::writeAllEnded, this, &ChangedFields::writeAllEnded);
    auto& session = context.session();
    connect(&session, &session::BenchSession::boardWritten, this,
            [this](const registers::AcceptedWrite& write) { boardWritten(write); });
    connect(&session, &session::BenchSession::jobEnded, this, [this] {
        if (refreshAfterJob_) refresh();
    });
    connect(&session, &session::BenchSession::boardReadChanged, this, &ChangedFields::refresh);
}

bool ChangedFields::isMarked(const editor::Parameter& p) const {
    for (const Entry& e : entries_)
        if (e.parameter == &p) return e.marked;
    return false;
}

bool ChangedFields::anyMarked() const {
    for (const Entry& e : entries_)
        if (e.marked) return true;
    return false;
}

void ChangedFields::fieldChanged(std::size_t index) {
    savedToFile_ = false;
    if (!context_.session().idle()) {
        refreshAfterJob_ = true;
        return;
    }
    // Only the field that changed: its change handlers announce the fields they rewrite.
    if (compare(entries_[index])) emit marksChanged();
}

void ChangedFields::refresh() {
    // The image and the fields' list positions are the window's only while no job runs.
    refreshAfterJob_ = !context_.session().idle();
    if (refreshAfterJob_) return;
    bool changes = false;
    for (Entry& e : entries_) changes = compare(e) || changes;
    if (changes) emit marksChanged();
}

void ChangedFields::writeAllEnded(bool saved, const registers::RegisterImage& before,
                                  const registers::RegisterImage& after) {
    writeAllOnItsWay_ = false;
    if (saved) {
        beforeUnsavedWrite_.clear();
    } else {
        // An earlier write all that did not go through may have changed a register already:
        // the board's value from before that one stays.
        for (const Entry& e : entries_) {
            const int first = e.parameter->address;
            for (int a = first; a < first + editor::encodedSize(e.parameter->encoding); ++a)
                if (before[a] != after[a]) beforeUnsavedWrite_.try_emplace(a, before[a]);
        }
    }
    refresh();
}

void ChangedFields::boardWritten(const registers::AcceptedWrite& write) {
    // A write all's own writes count only once it went through.
    if (writeAllOnItsWay_) return;
    const int end = write.address + static_cast<int>(write.after.size());
    for (int a = write.address; a < end; ++a) beforeUnsavedWrite_.erase(a);
}

bool ChangedFields::compare(Entry& e) {
    auto& session = context_.session();
    const registers::RegisterImage& image = session.image();
    const auto boardByte = [&](int address) {
        const auto held = beforeUnsavedWrite_.find(address);
        return held != beforeUnsavedWrite_.end() ? held->second : image[address];
    };
    bool marked = false;
    if (session.boardRead()) {
        // The same check as write all's: a text it refuses counts as changed, an unused
        // point it writes back from the image does not.
        const PlannedWrite plan = planWrite(context_, *e.parameter);
        if (plan.kind == PlannedWrite::Kind::Refused) {
            marked = true;
        } else if (plan.kind == PlannedWrite::Kind::Value) {
            const auto& bytes = plan.value.bytes;
            for (std::size_t k = 0; !marked && k < bytes.size(); ++k)
                marked = bytes[k] != boardByte(e.parameter->address + static_cast<int>(k));
        }
    }
    if (marked == e.marked) return false;
    setMarked(e, marked);
    return true;
}

void ChangedFields::setMarked(Entry& entry, bool marked) {
    entry.marked = marked;
    for (QWidget* w : {entry.field, entry.shown}) {
        w->setProperty(kProperty, marked);
        // The style sheet looks at the property only when the widget is polished again.
        w->style()->unpolish(w);
        w->style()->polish(w);
        w->update();
    }
}

}  // namespace vantor::ui
