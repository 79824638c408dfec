// An array of like controls sharing one name and one set of event handlers, which receive the
// element's Index first. Elements placed at design time are added with Add; Load makes a new
// element at run time as a copy of the lowest element's settings, hidden; Unload removes a run-time
// element. A missing element raises error 340, unloading a design-time element error 362.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/runtime/VbError.h"

namespace vb {

template <class T>
class ControlArray {
public:
    explicit ControlArray(Container& parent) : parent_(&parent) {}

    // Adds a design-time element (visible).
    T& Add(int index) { return Insert(index, false); }

    // Loads a run-time element: a hidden copy of the lowest element's settings.
    T& Load(int index) {
        if (elements_.empty()) Raise(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
        if (elements_.count(index)) Raise(360, "Object already loaded");
        T& element = Insert(index, true);
        element.CopySettingsFrom(*elements_.begin()->second.control);
        element.SetVisible(false);
        return element;
    }

    void Unload(int index) {
        const auto it = elements_.find(index);
        if (it == elements_.end()) Raise(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
        if (!it->second.runTime) Raise(362, "Can't unload controls created at design time");
        std::unique_ptr<Control> control = std::move(it->second.control);
        elements_.erase(it);
        Control::Dispose(std::move(control));
    }

    T& operator()(int index) const {
        const auto it = elements_.find(index);
        if (it == elements_.end()) Raise(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
        return *it->second.control;
    }
    bool Exists(int index) const { return elements_.count(index) != 0; }
    int LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
    int UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }
    int Count() const { return static_cast<int>(elements_.size()); }
    std::vector<int> Indexes() const {
        std::vector<int> out;
        for (const auto& [i, e] : elements_) out.push_back(i);
        return out;
    }

    std::function<void(int Index, int Button, int Shift, float X, float Y)> MouseDown, MouseUp, MouseMove;
    std::function<void(int Index)> Click, DblClick;
    std::function<void(int Index, const std::vector<std::string>& Files)> OLEDragDrop;
    // Called for every new element, to connect events of its own kind (Change, KeyUp, ...).
    std::function<void(int Index, T& element)> Wire;

private:
    struct Element {
        std::unique_ptr<T> control;
        bool runTime = false;
    };

    T& Insert(int index, bool runTime) {
        auto control = std::make_unique<T>(*parent_);
        T& c = *control;
        ControlArrayAccess::SetIndex(c, index);
        c.MouseDown = [this, index](int b, int s, float x, float y) {
            if (MouseDown) MouseDown(index, b, s, x, y);
        };
        c.MouseUp = [this, index](int b, int s, float x, float y) {
            if (MouseUp) MouseUp(index, b, s, x, y);
        };
        c.MouseMove = [this, index](int b, int s, float x, float y) {
            if (MouseMove) MouseMove(index, b, s, x, y);
        };
        c.Click = [this, index] {
            if (Click) Click(index);
        };
        c.DblClick = [this, index] {
            if (DblClick) DblClick(index);
        };
        c.OLEDragDrop = [this, index](const std::vector<std::string>& files) {
            if (OLEDragDrop) OLEDragDrop(index, files);
        };
        if (Wire) Wire(index, c);
        elements_[index] = Element{std::move(control), runTime};
        return c;
    }

    Container* parent_;
    std::map<int, Element> elements_;
};

}  // namespace vb
