/*
 * Keeps a control's design values in a map that holds only non-default entries, and passes that
 * map to the control's read and write handlers.
 */
#include "UserControl.h"

#include <QWidget>
#include <algorithm>
#include <cctype>

namespace vb {

bool PropertyBag::NoCase::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        // The unsigned char parameters keep tolower defined for bytes above 127.
        return std::tolower(x) < std::tolower(y);
    });
}

PropertyValue PropertyBag::ReadProperty(const std::string& name, const PropertyValue& defaultValue) const {
    const auto it = values_.find(name);
    return it == values_.end() ? defaultValue : it->second;
}

void PropertyBag::WriteProperty(const std::string& name, const PropertyValue& value, const PropertyValue& defaultValue) {
    // Erasing drops an earlier saved value, which would otherwise be read back. Equality includes
    // the variant's type: integer 0 against a default of 0.0 is stored.
    if (value == defaultValue) {
        values_.erase(name);
    } else {
        values_[name] = value;
    }
}

bool PropertyBag::Contains(const std::string& name) const { return values_.count(name) != 0; }

UserControl::UserControl(Container& parent) : Control(parent, std::make_unique<QWidget>()) {}

void UserControl::InitDesign(const PropertyBag* saved) {
    if (saved) {
        UserControl_ReadProperties(*saved);
    } else {
        UserControl_InitProperties();
    }
}

PropertyBag UserControl::SaveDesign() {
    PropertyBag bag;
    UserControl_WriteProperties(bag);
    return bag;
}

void UserControl::PropertyChanged(const std::string& name) {
    if (OnPropertyChanged) OnPropertyChanged(name);
}

void UserControl::ApplyGeometry() {
    // The base places the widget first, so the resize handler runs after the new geometry is
    // applied.
    Control::ApplyGeometry();
    UserControl_Resize();
}

}  // namespace vb
