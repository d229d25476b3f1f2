// Properties and events of forms and controls.
//
// A property reads like a field (`Text1.Text = "12"`, `int v = VScroll1.Value`) but goes
// through the owner's getter and setter, so that setting it can refuse the value (the
// setter raises and the old value stays) or raise the control's event at once.
// An event holds the one handler that the form wires to it; raising it runs the handler
// and reports (never propagates) an error that escapes the handler.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/runtime/error.h"

namespace forms {

template <class Owner, class T, T (Owner::*Get)() const, void (Owner::*Set)(T)>
class Property {
  public:
    explicit Property(Owner* owner) : owner_(owner) {}
    Property(const Property&) = delete;

    operator T() const { return (owner_->*Get)(); }  // NOLINT: reads like a field
    T operator()() const { return (owner_->*Get)(); }
    T get() const { return (owner_->*Get)(); }

    Property& operator=(T value) {
        (owner_->*Set)(std::move(value));
        return *this;
    }
    Property& operator=(const Property& other) { return *this = other.get(); }
    template <class U>
    requires(!std::is_same_v<std::decay_t<U>, T> && std::is_convertible_v<U, T>) Property& operator=(
        U&& value) {
        (owner_->*Set)(T(std::forward<U>(value)));
        return *this;
    }
    template <class U>
    Property& operator+=(const U& v) {
        return *this = T(get() + v);
    }
    template <class U>
    Property& operator-=(const U& v) {
        return *this = T(get() - v);
    }

    // Texts compare with texts directly (the implicit conversion does not reach the
    // std::string operators, which are templates).
    friend bool operator==(const Property& p, std::string_view s) requires std::is_same_v<T, std::string> {
        return p.get() == s;
    }
    friend std::string operator+(const Property& p,
                                 std::string_view s) requires std::is_same_v<T, std::string> {
        return p.get() + std::string(s);
    }
    friend std::string operator+(std::string_view s,
                                 const Property& p) requires std::is_same_v<T, std::string> {
        return std::string(s) + p.get();
    }

  private:
    Owner* owner_;
};

template <class Owner, class T, T (Owner::*Get)() const>
class ReadOnly {
  public:
    explicit ReadOnly(Owner* owner) : owner_(owner) {}
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;
    operator T() const { return (owner_->*Get)(); }  // NOLINT
    T operator()() const { return (owner_->*Get)(); }
    T get() const { return (owner_->*Get)(); }
    friend bool operator==(const ReadOnly& p, std::string_view s) requires std::is_same_v<T, std::string> {
        return p.get() == s;
    }

  private:
    Owner* owner_;
};

// Declares a property `Name` with its getter `get_Name` and setter `set_Name`.
#define FORMS_PROPERTY(Owner, T, Name)                                         \
    T get_##Name() const;                                                      \
    void set_##Name(T value);                                                  \
    ::forms::Property<Owner, T, &Owner::get_##Name, &Owner::set_##Name> Name { \
        this                                                                   \
    }
#define FORMS_READONLY(Owner, T, Name)                     \
    T get_##Name() const;                                  \
    ::forms::ReadOnly<Owner, T, &Owner::get_##Name> Name { \
        this                                               \
    }

// Reports an error that escaped an event handler (the run time shows it and the
// program's loop goes on) and returns normally. EndProgram passes through.
void report_handler_error(const char* what, int32_t number);

// Runs a handler body with that reporting; true when it completed.
template <class F>
bool run_handler(F&& body) {
    try {
        std::forward<F>(body)();
        return true;
    } catch (const rt::Error& e) {
        report_handler_error(e.description().c_str(), e.number());
    } catch (const std::bad_alloc&) {
        report_handler_error("Out of memory", rt::errnum::OutOfMemory);
    } catch (const std::exception& e) {
        report_handler_error(e.what(), 0);
    }
    return false;
}

template <class... A>
class Event {
  public:
    using Handler = std::function<void(A...)>;
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(Handler h) {
        handler_ = std::move(h);
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(handler_); }
    // Raises the event: runs the handler when one is wired.
    void operator()(A... args) const {
        if (!handler_) return;
        Handler h = handler_;  // the handler may rewire or unload its own control
        run_handler([&] { h(std::forward<A>(args)...); });
    }
    void clear() { handler_ = nullptr; }

  private:
    Handler handler_;
};

}  // namespace forms
