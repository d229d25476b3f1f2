// Words that the forms pass each other on controls: a hidden label's caption or text box's
// text that the receiving form's change handler runs as a command, or a control's Tag that
// marks a state another form reads. Each set of words is an enum declared beside the control
// that carries it, with SHELL_NAMED_WORDS giving the text each name stands for, in the enum's
// order (checked at compile time). Code writes and tests the words by their names: a mistyped
// name does not compile.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

template <class Name>
struct NamedWord {
    Name name;
    std::string_view text;
};

// Whether `words` gives every name of the enum, up to its last name `last`, once and in order.
template <class Name, std::size_t N>
constexpr bool names_each_once(const NamedWord<Name> (&words)[N], Name last) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(words[i].name) != i) return false;
    return N == static_cast<std::size_t>(last) + 1;
}

// The table of the words of enum `Name`, whose last name is `last`, as {Name::a, "text"}, ...
// in the enum's order, and words_of(Name), through which the look-ups below find it.
#define SHELL_NAMED_WORDS(Name, last, ...)                                           \
    inline constexpr shell::NamedWord<Name> Name##_words[] = {__VA_ARGS__};          \
    static_assert(shell::names_each_once(Name##_words, Name::last), #Name " words"); \
    constexpr const auto& words_of(Name) {                                           \
        return Name##_words;                                                         \
    }

// The text that `name` stands for.
template <class Name>
constexpr std::string_view word_text(Name name) {
    return words_of(name)[static_cast<std::size_t>(name)].text;
}
template <class Name>
std::string word(Name name) {
    return std::string(word_text(name));
}
// Whether `text` is the word `name`, compared whole and with letter case.
template <class Name>
constexpr bool is(std::string_view text, Name name) {
    return text == word_text(name);
}
// The name whose text is `text`, compared whole and with letter case; none for any other text.
template <class Name>
constexpr std::optional<Name> named(std::string_view text) {
    for (const NamedWord<Name>& w : words_of(Name{}))
        if (w.text == text) return w.name;
    return std::nullopt;
}

// Marks that forms put on the Tag of their own controls and of other forms' controls.
// The reveal of a dialog shows a control marked `visible` and leaves one marked `invisible`
// hidden; the contents screen marks its info strip `invisible` while it shows.
enum class RevealMark { visible, invisible };
SHELL_NAMED_WORDS(RevealMark, invisible, {RevealMark::visible, "visible"},
                  {RevealMark::invisible, "invisible"})

// A press that began on a control: its mouse-up acts only on a control marked so.
enum class PressMark { pressed };
SHELL_NAMED_WORDS(PressMark, pressed, {PressMark::pressed, "md"})

}  // namespace shell
