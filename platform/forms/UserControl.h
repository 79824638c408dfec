// User controls with saved design properties. A user control is a control that is also a
// container of its own elements; its design values live in a PropertyBag, read back by name with a
// default (names without regard to case). A new instance runs UserControl_InitProperties; one made
// from saved values runs UserControl_ReadProperties; saving runs UserControl_WriteProperties, which
// stores only values that differ from their defaults.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/forms/Control.h"
#include "platform/forms/Picture.h"

namespace vb {

using PropertyValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, Picture>;

class PropertyBag {
public:
    // The saved value of `name`, or `defaultValue` when none is saved.
    PropertyValue ReadProperty(const std::string& name, const PropertyValue& defaultValue = {}) const;
    // Saves `value` under `name`; a value equal to `defaultValue` is not stored.
    void WriteProperty(const std::string& name, const PropertyValue& value, const PropertyValue& defaultValue = {});
    bool Contains(const std::string& name) const;
    size_t Count() const { return values_.size(); }

    // Typed reads: the saved value converted to T (numbers convert between each other).
    template <class T>
    T Read(const std::string& name, T defaultValue) const;

private:
    struct NoCase {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::map<std::string, PropertyValue, NoCase> values_;
};

class UserControl : public Control, public Container {
public:
    explicit UserControl(Container& parent);
    QWidget* ClientWidget() const override { return Widget(); }
    double TwipsPerUnit() const override { return 1.0; }

    // Creates the instance from saved design values, or as new (nullptr).
    void InitDesign(const PropertyBag* saved);
    // The design values to save.
    PropertyBag SaveDesign();

    // The container's back colour (Ambient.BackColor).
    OLE_COLOR AmbientBackColor() const override { return Parent().AmbientBackColor(); }
    // Announces that a saved property changed; the host may listen through OnPropertyChanged.
    void PropertyChanged(const std::string& name);
    std::function<void(const std::string&)> OnPropertyChanged;

protected:
    virtual void UserControl_InitProperties() {}
    virtual void UserControl_ReadProperties(const PropertyBag& /*PropBag*/) {}
    virtual void UserControl_WriteProperties(PropertyBag& /*PropBag*/) {}
    virtual void UserControl_Resize() {}
    void ApplyGeometry() override;
};

template <class T>
T PropertyBag::Read(const std::string& name, T defaultValue) const {
    const PropertyValue v = ReadProperty(name, PropertyValue{});
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, double> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Picture>) {
        if (const T* exact = std::get_if<T>(&v)) return *exact;
    }
    if constexpr (std::is_arithmetic_v<T>) {
        if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<T>(*i);
        if (const auto* d = std::get_if<double>(&v)) return static_cast<T>(*d);
        if (const auto* b = std::get_if<bool>(&v)) return static_cast<T>(*b ? -1 : 0);
    }
    return defaultValue;
}

}  // namespace vb
