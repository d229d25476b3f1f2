// Control arrays: elements reached by index (`frame_header(0)`), elements loaded at run
// time (`Load`, copying the designed properties of the lowest element, hidden) and
// unloaded again, and one handler per event that receives the element's Index.
//
//     ControlArray<Label> frame_header{this, "frame_header", {0}};
//     frame_header.on(&Label::Click, [this](int16_t Index) { frame_header_Click(Index); });
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form.h"

namespace forms {

template <class T>
class ControlArray {
  public:
    // The designed elements, by index.
    ControlArray(Form* form, std::string name, std::initializer_list<int16_t> designed = {0})
        : form_(form), name_(std::move(name)) {
        for (int16_t i : designed) {
            designed_.push_back(i);
            elements_[i] = std::make_unique<T>(form_, name_, i);
        }
        form_->add_array_drop([this] { drop_run_time_elements(); });
    }
    ControlArray(const ControlArray&) = delete;

    // Element i; a missing element raises 340 "Control array element does not exist".
    T& operator()(int16_t i) {
        auto it = elements_.find(i);
        if (it == elements_.end())
            rt::raise(340, "Control array element '" + std::to_string(i) + "' doesn't exist");
        return *it->second;
    }
    bool exists(int16_t i) const { return elements_.count(i) != 0; }
    int16_t LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
    int16_t UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }
    int32_t Count() const { return static_cast<int32_t>(elements_.size()); }
    std::vector<int16_t> indexes() const {
        std::vector<int16_t> out;
        for (auto& [i, e] : elements_) out.push_back(i);
        return out;
    }

    // Load Control(i): a new element with the designed properties of the lowest
    // element, hidden; an index already loaded raises 360 "Object already loaded".
    T& Load(int16_t i) {
        if (exists(i)) rt::raise(360, "Object already loaded");
        if (i < 0) rt::raise(rt::errnum::InvalidPropertyValue);
        if (elements_.empty()) rt::raise(340);
        T& model = *elements_.begin()->second;
        auto el = std::make_unique<T>(form_, name_, i);
        T& ref = *el;
        elements_[i] = std::move(el);
        if (model.container() && !model.container()->is_form()) ref.set_container(model.container());
        ref.copy_design_from(model);
        ref.Visible = false;
        for (auto& w : wiring_) w(ref);
        form_->attach_loaded_control(ref);
        return ref;
    }
    // Unload Control(i): only elements loaded at run time (362 for a designed one).
    void Unload(int16_t i) {
        if (!exists(i)) rt::raise(340);
        for (int16_t d : designed_)
            if (d == i) rt::raise(362, "Can't unload controls created at design time");
        auto el = std::move(elements_[i]);
        elements_.erase(i);
        form_->retire_control(std::move(el));
    }

    // One handler for an event of every element, present and future; it receives
    // the element's Index before the event's own arguments.
    template <class... A, class F>
    void on(Event<A...> T::*event, F handler) {
        auto wire = [event, handler](T& el) {
            int16_t index = el.index();
            el.*event = [handler, index](A... args) { handler(index, std::forward<A>(args)...); };
        };
        for (auto& [i, e] : elements_) wire(*e);
        wiring_.push_back(wire);
    }
    template <class... A, class F>
    void on(Event<A...> Control::*event, F handler) {
        auto wire = [event, handler](T& el) {
            int16_t index = el.index();
            static_cast<Control&>(el).*
                event = [handler, index](A... args) { handler(index, std::forward<A>(args)...); };
        };
        for (auto& [i, e] : elements_) wire(*e);
        wiring_.push_back(wire);
    }

    // Unloading the form drops the elements loaded at run time.
    void drop_run_time_elements() {
        for (auto it = elements_.begin(); it != elements_.end();) {
            bool designed = false;
            for (int16_t d : designed_) designed = designed || d == it->first;
            if (designed) {
                ++it;
            } else {
                form_->retire_control(std::move(it->second));
                it = elements_.erase(it);
            }
        }
    }

  private:
    Form* form_;
    std::string name_;
    std::vector<int16_t> designed_;
    std::map<int16_t, std::unique_ptr<T>> elements_;
    std::vector<std::function<void(T&)>> wiring_;
};

}  // namespace forms
