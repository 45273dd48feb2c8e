#pragma once
#include <QObject>
#include <vector>

#include "board/parameter_id.h"
#include "uikit/window_context.h"

class QComboBox;
class QLineEdit;

namespace vantor::ui {

// The list fields of the parameter editor and their hidden twins: a twin holds the chosen
// position as decimal text, and the two keep each other in step; typing an item's exact text
// chooses it. Also the product type, whose selection goes straight into image byte 0, and the
// limit enable, which enables or disables the two limit fields.
class ListFields : public QObject {
    Q_OBJECT
  public:
    explicit ListFields(WindowContext& context, QObject* parent = nullptr);

  private:
    struct Pair {
        QComboBox* list;
        QLineEdit* twin;
        board::ParameterId id;
    };
    // Change of a twin: the code the board model holds for it chooses the list's position. A text
    // that is not a position of the list (a board code beyond the list's end) leaves the list
    // without an item and the twin keeps its text, so it is written back as it was read.
    void twinChanged(const Pair& pair);
    // Typed text of a list (the box's second change notification): text that is exactly one of
    // the items chooses it, as picking it would. Any other text leaves the chosen position as it
    // was; a write refuses it (field_access).
    static void textTyped(QComboBox* list, const QString& text);
    // Selection change of a list: the twin shows the position.
    void listChanged(const Pair& pair, int position);
    void limitEnableChanged(int position);
    void productTypeChanged(int position);

    WindowContext& context_;
    std::vector<Pair> pairs_;
    QLineEdit* limitLow_;
    QLineEdit* limitHigh_;
    bool fromTwin_ = false;
};

}  // namespace vantor::ui
