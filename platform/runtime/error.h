// The run time's error model: a failing statement raises rt::Error; the Err object
// keeps the last trapped error; skip() runs one statement the way code that "goes on
// to the next statement" expects; EndProgram unwinds to the main loop untouched.
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <utility>

namespace rt {

class Error : public std::exception {
  public:
    Error(int32_t number, std::string description = {}, std::string source = {});
    int32_t number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }
    const std::string& source() const noexcept { return source_; }
    const char* what() const noexcept override { return description_.c_str(); }

  private:
    int32_t number_;
    std::string description_;
    std::string source_;
};

// Ending the program ("End"): not an rt::Error and not a std::exception, so no
// statement wrapper catches it; the main loop does.
struct EndProgram {
    int exit_code = 0;
};

// The standard text of a run-time error number ("Overflow" for 6); empty when unknown.
std::string error_text(int32_t number);

// Raises error `number`; an empty description takes the standard text.
[[noreturn]] void raise(int32_t number, std::string description = {}, std::string source = {});

// Common error numbers of the run time.
namespace errnum {
inline constexpr int32_t InvalidCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t BadFileNameOrNumber = 52;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t BadFileMode = 54;
inline constexpr int32_t FileAlreadyOpen = 55;
inline constexpr int32_t DeviceIOError = 57;
inline constexpr int32_t FileAlreadyExists = 58;
inline constexpr int32_t BadRecordLength = 59;
inline constexpr int32_t DiskFull = 61;
inline constexpr int32_t InputPastEnd = 62;
inline constexpr int32_t BadRecordNumber = 63;
inline constexpr int32_t BadFileName = 64;
inline constexpr int32_t TooManyFiles = 67;
inline constexpr int32_t PermissionDenied = 70;
inline constexpr int32_t PathFileAccessError = 75;
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t InvalidPropertyValue = 380;
inline constexpr int32_t ObjectErrorBase = -2147221504;  // vbObjectError
}  // namespace errnum

// The Err object: the last error that a statement wrapper trapped.
class ErrObject {
  public:
    int32_t Number = 0;
    std::string Source;
    std::string Description;

    void Clear() {
        Number = 0;
        Source.clear();
        Description.clear();
    }
    [[noreturn]] void Raise(int32_t number, std::string source = {}, std::string description = {}) {
        raise(number, std::move(description), std::move(source));
    }
    void set(const Error& e) {
        Number = e.number();
        Source = e.source();
        Description = e.description();
    }
};

ErrObject& Err();

// Runs one statement under "skip a failing statement and go on": a raised run-time
// error (or an allocation failure, error 7) is recorded in Err and the statement is
// abandoned. Returns true when the statement completed. EndProgram passes through.
template <class F>
bool skip(F&& statement) {
    try {
        std::forward<F>(statement)();
        return true;
    } catch (const Error& e) {
        Err().set(e);
    } catch (const std::bad_alloc&) {
        Err().set(Error(errnum::OutOfMemory));
    }
    return false;
}

// A condition under the same convention: when evaluating it fails, execution goes on
// inside the If block, so a failing condition counts as true.
template <class F>
bool condition_or_true(F&& condition) {
    bool result = true;
    skip([&] { result = static_cast<bool>(std::forward<F>(condition)()); });
    return result;
}

}  // namespace rt

// One statement run under the skip convention: RT_SKIP(x = Val(text));
#define RT_SKIP(...) ::rt::skip([&] { __VA_ARGS__; })
