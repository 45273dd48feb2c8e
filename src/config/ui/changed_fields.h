#pragma once
#include <QObject>
#include <cstdint>
#include <map>
#include <vector>

#include "editor/parameter_map.h"
#include "registers/register_access.h"
#include "registers/register_image.h"
#include "uikit/window_context.h"

namespace vantor::ui {

class ReadWriteAll;

// Marks the kept fields whose value is not what the board holds: the stored form of the field's
// text, checked as write all checks it, against the image's bytes at its address (a text that
// is not a valid value counts as changed). Marks show once a read all has filled the fields, follow
// every edit and load, and go after a write all that went through (the image then holds what was
// written) and after the next read all. A write all that failed, was stopped or whose save the
// board did not confirm leaves them: the marks keep comparing with what the board held before it
// wherever its writes changed the image, until a read all, a write all that went through, or
// another operation's write there. A marked control carries the property "changed" and a style of
// its own, so every skin shows it.
class ChangedFields : public QObject {
    Q_OBJECT
  public:
    ChangedFields(WindowContext& context, ReadWriteAll& readWrite, QObject* parent = nullptr);

    bool isMarked(const editor::Parameter& p) const;
    bool anyMarked() const;
    // The fields as they stand went into a file: closing does not ask until the next change.
    void savedToFile() { savedToFile_ = true; }
    // Marked fields that are neither on the board nor in a file since their last change.
    bool unsavedEdits() const { return anyMarked() && !savedToFile_; }
    // Compares every field now (or once no job runs).
    void refresh();

  signals:
    void marksChanged();

  private:
    struct Entry {
        const editor::Parameter* parameter;
        QWidget* field;  // the field a write takes the text from (a hidden twin for some lists)
        QWidget* shown;  // the control the engineer sees
        bool marked = false;
    };
    void fieldChanged(std::size_t index);
    // Compares one field with the image; true when its mark changed.
    bool compare(Entry& entry);
    void setMarked(Entry& entry, bool marked);
    void writeAllEnded(bool saved, const registers::RegisterImage& before,
                       const registers::RegisterImage& after);
    // The board took a write: it holds that now.
    void boardWritten(const registers::AcceptedWrite& write);

    WindowContext& context_;
    std::vector<Entry> entries_;
    // What the board held where a write all that did not go through changed the image, by
    // register address.
    std::map<int, std::uint8_t> beforeUnsavedWrite_;
    bool writeAllOnItsWay_ = false;
    bool refreshAfterJob_ = false;
    bool savedToFile_ = false;
};

}  // namespace vantor::ui
