/*
 * Looks up the controls registered for the parameters and list fields of the parameter map.
 * Parameters sit in a 256-slot array indexed by address, so a lookup is direct and a later
 * setParameter for the same address replaces the earlier one. List fields sit in a vector searched
 * by name, where the first entry registered wins and an unknown name throws.
 */
#include "uikit/window_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace vantor::ui {

QLineEdit* ParameterFields::textBox(const editor::Parameter& p) const {
    // An address never registered gives nullptr from the value-initialised array.
    return byAddress_[p.address].textBox;
}

QComboBox* ParameterFields::list(const editor::Parameter& p) const {
    return byAddress_[p.address].list;
}

QWidget* ParameterFields::field(const editor::Parameter& p) const {
    // Constant-zero words have no field even when registered.
    if (p.isConstantZero()) return nullptr;
    const Field& f = byAddress_[p.address];
    return f.textBox ? static_cast<QWidget*>(f.textBox) : static_cast<QWidget*>(f.list);
}

const ParameterFields::List& ParameterFields::listEntry(const editor::ListField& l) const {
    const auto it = std::find_if(lists_.begin(), lists_.end(),
                                 [&l](const List& entry) { return entry.name == l.name; });
    if (it == lists_.end()) throw std::logic_error("no list " + std::string(l.name));
    return *it;
}

QComboBox* ParameterFields::list(const editor::ListField& l) const {
    return listEntry(l).list;
}

QLineEdit* ParameterFields::twin(const editor::ListField& l) const {
    return listEntry(l).twin;
}

void ParameterFields::setParameter(const editor::Parameter& p, QLineEdit* textBox,
                                   QComboBox* list) {
    byAddress_[p.address] = {textBox, list};
}

void ParameterFields::setList(const editor::ListField& l, QComboBox* list, QLineEdit* twin) {
    lists_.push_back({l.name, list, twin});
}

}  // namespace vantor::ui
