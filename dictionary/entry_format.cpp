#include "dictionary/entry_format.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/runtime/error.h"
#include "shell/helpers.h"

namespace dictionary {

const std::array<Abbreviation, 141> kAbbreviations = {{
    {"v.aux", "auxiliary verb"},
    {"v.refl", "reflexive verb"},
    {"rel.adj", "relative adjective"},
    {"rel.adv", "relative adverb"},
    {"rel.det", "relative determiner"},
    {"abbr", "abbreviation"},
    {"absol", "absolute"},
    {"predic.adj", "predicative adjective"},
    {"attrib.adj", "attributive adjective"},
    {"adj", "adjective"},
    {"adv", "adverb"},
    {"Aeron", "Aeronautics"},
    {"Amer", "American"},
    {"Anat", "Anatomy"},
    {"Anglo-Ind", "Anglo-Indian"},
    {"Anthropol", "Anthropology"},
    {"Antiq", "Antiquities,Antiquity"},
    {"Archaeol", "Archaeology"},
    {"Archit", "Architecture"},
    {"assim", "assimilated"},
    {"Astrol", "Astrology"},
    {"Astron", "Astronomy"},
    {"attrib", "attributive(ly)"},
    {"Austral", "Australian"},
    {"aux", "auxiliary"},
    {"Bibl", "Biblical"},
    {"Biochem", "Biochemistry"},
    {"Biol", "Biology"},
    {"Bot", "Botany"},
    {"Brit", "British"},
    {"Canad", "Canadian"},
    {"Chem", "Chemistry, chemical"},
    {"Cinematog", "Cinematography"},
    {"collect", "collective"},
    {"colloq", "colloquial"},
    {"comb", "combination; combining"},
    {"compar", "comparative"},
    {"compl", "complement"},
    {"conj", "conjunction"},
    {"contr", "contraction"},
    {"Criminol", "Criminology"},
    {"Crystallog", "Crystallography"},
    {"derog", "derogatory"},
    {"det", "determiner"},
    {"dial", "dialect"},
    {"disp", "disputed"},
    {"Eccl", "Ecclesiastical"},
    {"Ecol", "Ecology"},
    {"Econ", "Economics"},
    {"Electr", "Electricity"},
    {"ellipt", "elliptical(ly)"},
    {"emphat", "emphatic"},
    {"Engin", "Engineering"},
    {"esp", "especially"},
    {"euphem", "euphemistic"},
    {"fem", "feminine"},
    {"foll", "followed"},
    {"Geog", "Geography"},
    {"Geol", "Geology"},
    {"Geom", "Geometry"},
    {"Gk", "Greek"},
    {"Gram", "Grammar"},
    {"Hist", "History"},
    {"hist", "with historical reference"},
    {"imper", "imperative"},
    {"infin", "infinitive"},
    {"int", "interjection"},
    {"interrog.pron", "interrogative pronoun"},
    {"interrog", "interrogative"},
    {"v.intr", "intransitive verb"},
    {"intr", "intransitive"},
    {"Ir", "Irish"},
    {"iron", "ironical"},
    {"joc", "jocular"},
    {"masc", "masculine"},
    {"Math", "mathematics"},
    {"Mech", "Mechanics"},
    {"Med", "Medicine"},
    {"Meteorol", "Meteorology"},
    {"Mil", "Military"},
    {"Mineral", "Mineralogy"},
    {"Mus", "Music"},
    {"Mythol", "Mythology"},
    {"n.pl", "noun plural"},
    {"n", "noun"},
    {"N.Amer", "North American"},
    {"Naut", "Nautical"},
    {"neg", "negative"},
    {"N.Engl", "Northern English"},
    {"neut", "neuter"},
    {"NZ", "New Zealand"},
    {"offens", "offensive"},
    {"opp", "opposite; (as) opposed (to)"},
    {"orig", "originally"},
    {"Parl", "Parliament"},
    {"pres. part", "present participle"},
    {"past part", "past participle"},
    {"part", "participle"},
    {"Pharm", "Pharmacy; Pharmacology"},
    {"Philol", "Philology"},
    {"Philos", "Philosphy"},
    {"Phonet", "Phonetics"},
    {"Photog", "Photography"},
    {"phr", "phrase"},
    {"phrs", "phrases"},
    {"Physiol", "Physiology"},
    {"pl", "plural"},
    {"poet", "poetical"},
    {"Polit", "Politics"},
    {"poss", "possessive"},
    {"prec", "preceded"},
    {"predet", "predeterminer"},
    {"predic", "predicate; predicative(ly)"},
    {"prep", "preposition"},
    {"pron", "pronoun"},
    {"pronunc", "pronunciation"},
    {"propr", "proprietary term"},
    {"Psychol", "Psychology"},
    {"RC Ch", "Roman Catholic Church"},
    {"refl", "reflexive"},
    {"Relig", "Religion"},
    {"rel.pron", "relative pronoun"},
    {"Rhet", "Rhetoric"},
    {"Rom", "Roman"},
    {"S.Afr", "South African"},
    {"Sc", "Scottish"},
    {"Sci", "Science"},
    {"sing", "singular"},
    {"Stock Exch", "Stock Exchange"},
    {"superl", "superlative"},
    {"symb", "symbol"},
    {"Telev", "Television"},
    {"Theatr", "Theatre"},
    {"Theol", "Theology"},
    {"v.tr", "transitive verb"},
    {"tr", "transitive"},
    {"usu", "usually"},
    {"v", "verb"},
    {"var", "variant(s)"},
    {"W.Ind", "West Indian"},
    {"Zool", "Zoology"},
}};

namespace {

// Whether `text` holds `find` (an empty one is held by any text). The library's search for a short text scans
// much faster than a search led by the first character, which in coded text is mostly a backslash or a blank,
// found every few characters.
bool holds(std::string_view text, std::string_view find) {
    return ::memmem(text.data(), text.size(), find.data(), find.size()) != nullptr;
}

// One replace-all pass; a failing pass keeps the text, and so does one that finds nothing
// (without copying it). True when the text held `find`.
bool pass(std::string& text, std::string_view find, std::string_view replacement) {
    if (!find.empty() && !holds(text, find)) return false;
    RT_SKIP(text = REPLACE_ALL(text, find, replacement));
    return true;
}

// The abbreviation's passes; true when one of them found its text.
bool expand(std::string& text, std::string_view a, std::string_view e) {
    // Every pass searches for a text holding the abbreviation, those of the first group with
    // its full stop and those of the second with a code's backslash: where the text holds
    // none of these, no pass of the group finds anything, so none changes anything.
    if (!holds(text, a)) return false;
    const std::string abbr(a), exp(e);
    static constexpr const char* openers[] = {"\\B", "\\I", "\\C", "(", "\\p", " "};
    bool found = false;
    if (holds(text, abbr + ".")) {
        found |= pass(text, "\\I" + abbr + ".\\i", "\\p\\I" + abbr + ".\\i\\p");
        for (const char* o : openers) found |= pass(text, o + abbr + ".", o + exp);
    }
    if (holds(text, abbr + "\\"))
        for (const char* o : openers) found |= pass(text, o + abbr + "\\", o + exp + "\\");
    return found;
}

// The characters that stand right before a full stop or a code's backslash. Every pass of an
// abbreviation looks for it followed by one of these two, so an abbreviation whose last
// character is not among them is passed over without a search.
class BeforeStops {
  public:
    explicit BeforeStops(std::string_view text) {
        for (size_t i = 1; i < text.size(); ++i)
            if (text[i] == '.' || text[i] == '\\') before_.set(static_cast<unsigned char>(text[i - 1]));
    }
    bool may_hold(std::string_view abbreviation) const {
        return abbreviation.empty() || before_.test(static_cast<unsigned char>(abbreviation.back()));
    }

  private:
    std::bitset<256> before_;
};

}  // namespace

void expand_abbreviation(std::string& text, std::string_view a, std::string_view e) {
    expand(text, a, e);
}

std::string drop_link_targets(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'K') {
            size_t end = text.find("\\k", i + 2);
            if (end == std::string_view::npos) break;  // an unclosed target: the rest goes
            i = end + 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

namespace {

using Replacement = std::pair<std::string_view, std::string_view>;  // what a pass finds, what it puts

// The passes before the abbreviations: link codes and hidden targets out, blanks and line
// breaks tidied, removed codes out. The hidden targets go between the two groups.
constexpr Replacement kBeforeTargets[] = {{"\\J", ""}, {"\\j", ""}};
constexpr Replacement kAfterTargets[] = {
    {"  ", " "}, {"\\p ", "\\p"}, {" \\p", "\\p"}, {"\\X", ""}, {"\\x", ""}};
// The passes after the abbreviations that tidy line breaks.
constexpr Replacement kLineBreaks[] = {
    {"\\p ", "\\p"}, {" \\p", "\\p"}, {"\\p\\p\\p", "\\p\\p"}, {"\\p\\p", "\\p"}};

// The replacers' positions are 16-bit: a pass over a longer text may fail where it finds
// something, and so must be run as a pass.
constexpr size_t kMaxLength = 32766;

void tidy_before_abbreviations(std::string& t) {
    for (const auto& [find, replacement] : kBeforeTargets) pass(t, find, replacement);
    RT_SKIP({
        std::string copy = drop_link_targets(t);
        if (!copy.empty()) t = std::move(copy);
    });
    for (const auto& [find, replacement] : kAfterTargets) pass(t, find, replacement);
}

// Every abbreviation's passes, row after row of the table.
void expand_abbreviations_by_passes(std::string& t) {
    BeforeStops stops(t);
    for (const Abbreviation& row : kAbbreviations) {
        if (!stops.may_hold(row.abbreviation)) continue;
        if (expand(t, row.abbreviation, row.expansion)) stops = BeforeStops(t);
    }
}

void tidy_line_breaks(std::string& t) {
    for (const auto& [find, replacement] : kLineBreaks) pass(t, find, replacement);
}

// A run of passes made in one scan: every character goes through the passes one after the
// other, each pass holding back the characters that may begin what it finds, as a pass over
// the whole text would find them (leftmost first, never overlapping, its own output not
// searched again). What every pass looks for begins with a backslash or a blank, so other
// characters, and a backslash or blank with a character after it that no pass can go on
// with, go through passes that hold nothing back unchanged, and are copied as they stand.
class PassesInOneScan {
  public:
    // The passes `before`, the removal of hidden link targets when `targets`, the passes `after`.
    PassesInOneScan(std::span<const Replacement> before, bool targets, std::span<const Replacement> after) {
        for (const auto& [find, replacement] : before) add(find, replacement);
        if (targets) add("\\K", {});
        drops_targets_ = targets ? int(stages_.size()) - 1 : -1;
        for (const auto& [find, replacement] : after) add(find, replacement);
    }

    // The text after every pass; false, with `t` unchanged, where the passes must run as
    // such: a text past the replacers' positions, or one whose link targets are all of it
    // (their removal then keeps the text).
    bool run(std::string& t) {
        if (t.size() > kMaxLength) return false;
        for (Stage& s : stages_) s.held = 0;
        busy_ = 0;
        target_ = kNone;
        kept_any_ = false;
        out_.clear();
        out_.reserve(t.size());
        const size_t n = t.size();
        size_t i = 0;
        while (i < n) {
            if (inside_target_only()) {
                // Inside a hidden target what the passes before its removal let through goes:
                // up to the next backslash, nothing can change that.
                const void* b = std::memchr(t.data() + i, '\\', n - i);
                i = b ? size_t(static_cast<const char*>(b) - t.data()) : n;
                if (i < n) feed(0, t[i++]);
                continue;
            }
            if (!idle()) {
                feed(0, t[i++]);
                continue;
            }
            size_t j = i;
            while (j < n) {
                const char c = t[j];
                if (c != '\\' && c != ' ') {
                    ++j;
                } else if (j + 1 < n && passes_through(c, t[j + 1])) {
                    j += 2;
                } else if (j + 3 <= n && passes_unchanged(std::string_view(t).substr(j, 3))) {
                    j += 3;
                } else if (j + 4 <= n && passes_unchanged(std::string_view(t).substr(j, 4))) {
                    j += 4;
                } else {
                    break;
                }
            }
            if (j > i) {
                out_.append(t, i, j - i);
                kept_any_ = true;
                i = j;
            }
            if (i < n) feed(0, t[i++]);
        }
        finish();
        if (drops_targets_ >= 0 && !kept_any_) return false;
        t.swap(out_);
        return true;
    }

  private:
    struct Stage {
        std::string_view find, replacement;
        size_t held = 0;  // the characters of `find` held back
    };

    void add(std::string_view find, std::string_view replacement) {
        stages_.push_back({find, replacement});
        // A backslash or blank that begins a find, and the character a find goes on with.
        const char first = find[0];
        (first == '\\' ? after_backslash_ : after_blank_).set(static_cast<unsigned char>(find[1]));
    }
    bool passes_through(char c, char next) const {
        if (next == '\\' || next == ' ') return false;
        return !(c == '\\' ? after_backslash_ : after_blank_).test(static_cast<unsigned char>(next));
    }
    // Whether `text` goes through passes that hold nothing back unchanged and leaves them so:
    // no pass finds anything in it, and no pass holds back its end as the beginning of a find.
    bool passes_unchanged(std::string_view text) const {
        for (const Stage& s : stages_) {
            const std::string_view f = s.find;
            // A find at `at`, whole inside the text or running past its end.
            for (size_t at = 0; at < text.size(); ++at) {
                size_t k = 0;
                while (k < f.size() && at + k < text.size() && text[at + k] == f[k]) ++k;
                if (k == f.size() || at + k == text.size()) return false;
            }
        }
        return true;
    }
    bool idle() const { return busy_ == 0 && target_ == kNone; }
    // Inside a hidden target, with the passes before its removal holding nothing back.
    bool inside_target_only() const {
        if (target_ != kInside) return false;
        for (int k = 0; k < drops_targets_; ++k)
            if (stages_[size_t(k)].held != 0) return false;
        return true;
    }

    void feed(size_t k, char c) {
        // Passes that hold nothing back and cannot begin a find with `c` let it through.
        for (; k < stages_.size(); ++k) {
            if (int(k) == drops_targets_) {
                if (target_ == kNone && c != '\\') {
                    kept_any_ = true;
                    continue;
                }
                drop_targets(k, c);
                return;
            }
            const Stage& s = stages_[k];
            if (s.held == 0 && c != s.find[0]) continue;
            replace(k, c);
            return;
        }
        out_.push_back(c);
    }

    void replace(size_t k, char c) {
        Stage& s = stages_[k];
        for (;;) {
            if (s.find[s.held] == c) {
                hold(s, s.held + 1);
                if (s.held == s.find.size()) {
                    hold(s, 0);
                    for (char r : s.replacement) feed(k + 1, r);
                }
                return;
            }
            if (s.held == 0) {
                feed(k + 1, c);
                return;
            }
            // The held characters and this one are no find: the first goes on, the others are
            // looked at again, this one last.
            const size_t held = s.held;
            hold(s, 0);
            feed(k + 1, s.find[0]);
            for (size_t i = 1; i < held; ++i) feed(k, s.find[i]);
        }
    }
    void hold(Stage& s, size_t n) {
        busy_ += int(n != 0) - int(s.held != 0);
        s.held = n;
    }

    // "\K" through the next "\k" goes; a "\K" without one takes the rest of the text.
    void drop_targets(size_t k, char c) {
        switch (target_) {
            case kNone:
                if (c == '\\') {
                    target_ = kBackslash;
                    return;
                }
                kept_any_ = true;
                feed(k + 1, c);
                return;
            case kBackslash:
                if (c == 'K') {
                    target_ = kInside;
                    return;
                }
                target_ = kNone;
                kept_any_ = true;
                feed(k + 1, '\\');
                drop_targets(k, c);
                return;
            case kInside:
                if (c == '\\') target_ = kInsideBackslash;
                return;
            default:
                target_ = c == 'k' ? kNone : c == '\\' ? kInsideBackslash : kInside;
                return;
        }
    }

    // The end of the text: what every pass holds back goes on unchanged.
    void finish() {
        for (size_t k = 0; k < stages_.size(); ++k) {
            if (int(k) == drops_targets_) {
                if (target_ == kBackslash) {
                    kept_any_ = true;
                    feed(k + 1, '\\');
                }
                target_ = kNone;
                continue;
            }
            const size_t held = stages_[k].held;
            hold(stages_[k], 0);
            for (size_t i = 0; i < held; ++i) feed(k + 1, stages_[k].find[i]);
        }
    }

    enum Target { kNone, kBackslash, kInside, kInsideBackslash };
    std::vector<Stage> stages_;
    int drops_targets_ = -1;
    int busy_ = 0;  // passes holding characters back
    Target target_ = kNone;
    std::bitset<256> after_backslash_, after_blank_;
    std::string out_;
    bool kept_any_ = false;
};

// A numbered sense kept on the line of its number: "\B<n>\b\p" becomes "\B<n>\b " for n = 1,
// 2, ... up to the first number the text lacks (at most 40), a pass for each number.
void join_numbered_senses_by_passes(std::string& t) {
    for (int n = 1; n <= 40; ++n) {
        const size_t before = t.size();
        const std::string num = std::to_string(n);
        pass(t, "\\B" + num + "\\b\\p", "\\B" + num + "\\b ");
        if (t.size() == before) break;
    }
}

// The same in one scan. The passes cannot change each other's finds (a find ends in the only
// line break it holds, which its own number and code come right before), so every number's
// finds are those of the text as it stands. False, with `t` unchanged, for a text longer than
// the replacers' 16-bit positions, which the passes must handle.
bool join_numbered_senses_in_one_scan(std::string& t) {
    if (t.size() > kMaxLength) return false;
    constexpr std::string_view kEnd = "\\b\\p";
    // The number of a find whose "\b\p" stands at `q` (0: none).
    auto number_before = [&t](size_t q) {
        auto digit = [&t](size_t i) { return t[i] >= '0' && t[i] <= '9'; };
        auto code_at = [&t](size_t i) { return t[i] == '\\' && t[i + 1] == 'B'; };
        int n = 0;
        if (q >= 3 && digit(q - 1) && t[q - 1] != '0' && code_at(q - 3))
            n = t[q - 1] - '0';
        else if (q >= 4 && digit(q - 1) && digit(q - 2) && t[q - 2] != '0' && code_at(q - 4))
            n = (t[q - 2] - '0') * 10 + (t[q - 1] - '0');
        return n <= 40 ? n : 0;
    };
    uint64_t numbers = 0;  // bit n: number n was found
    for (size_t q = t.find(kEnd); q != std::string::npos; q = t.find(kEnd, q + 1))
        numbers |= uint64_t(1) << number_before(q);
    int first_missing = 1;
    while (first_missing <= 40 && (numbers >> first_missing & 1) != 0) ++first_missing;
    if (first_missing == 1) return true;
    // "\p" gives way to a blank.
    thread_local std::string out;
    out.clear();
    out.reserve(t.size());
    size_t from = 0;
    for (size_t q = t.find(kEnd); q != std::string::npos; q = t.find(kEnd, q + 1)) {
        const int n = number_before(q);
        if (n < 1 || n >= first_missing) continue;
        out.append(t, from, q + 2 - from).push_back(' ');
        from = q + 4;
    }
    out.append(t, from);
    t.swap(out);
    return true;
}

// The abbreviations' passes worked out in one scan of the text. Each pass looks for an
// opener, the abbreviation and a stop ('.' or '\'), so every place a pass can change ends at
// a stop of the text: the places are found once, by the word before each stop, and then
// taken in the order of the passes (row, pass, position), each one changed when the passes
// before it have left it whole and an earlier place of its own pass does not overlap it.
// (A line break inserted before a label's "\I" leaves a place that stops at that backslash
// as it is: the place then stops at the inserted one, and the change is the same.) Where a
// pass could find something the earlier passes made (an expansion followed by a stop, an
// abbreviation right after a label's closing line break) the text goes through the passes
// instead, and so does a text that grows past the replacers' 16-bit positions. False in
// those cases, with `t` unchanged.
class OneScan {
  public:
    static const OneScan& get() {
        static const OneScan scan;
        return scan;
    }

    bool expand(std::string& t) const {
        if (t.size() > kMaxLength) return false;
        // Kept from text to text, so that a long entry does not take new memory every time.
        thread_local std::vector<Place> places;
        thread_local std::vector<uint8_t> changed;
        thread_local std::vector<Edit> edits;
        thread_local std::string out;
        places.clear();
        find_places(t, places);
        if (places.empty()) return true;
        std::sort(places.begin(), places.end(),
                  [](const Place& x, const Place& y) { return x.order < y.order; });
        changed.assign(t.size(), 0);
        edits.clear();
        uint32_t pass_of_last = ~0u;
        size_t end_of_last = 0;
        for (const Place& p : places) {
            const uint32_t pass = p.order >> 16;
            if (pass == pass_of_last && p.lo <= end_of_last) continue;  // overlaps its pass's last change
            bool whole = true;
            for (size_t i = p.lo; i <= p.hi && whole; ++i) whole = changed[i] == 0;
            if (!whole) continue;
            pass_of_last = pass;
            end_of_last = p.hi;
            const Row& row = rows_[p.row];
            if (p.kind == kLabel) {
                // "\I<abbr>.\i": a line break before and after; the "\I" pass spells it out.
                edits.push_back({p.lo, 0, "\\p"});
                edits.push_back({p.hi + 1, 0, "\\p"});
                if (abbreviation_at(t, p.hi + 1, p.row)) return false;
                continue;
            }
            if (row.may_complete_another) return false;
            // The abbreviation (with its full stop) gives way to the expansion; opener and
            // backslash stay.
            const size_t removed = row.abbreviation.size() + (p.kind == kDot ? 1 : 0);
            std::fill_n(changed.begin() + std::ptrdiff_t(p.start), removed, uint8_t(1));
            edits.push_back({p.start, removed, row.expansion});
        }
        std::stable_sort(edits.begin(), edits.end(),
                         [](const Edit& x, const Edit& y) { return x.at < y.at; });
        size_t length = t.size();
        for (const Edit& e : edits) length += e.text.size() - e.removed;
        if (length > kMaxLength) return false;
        out.clear();
        out.reserve(length);
        size_t from = 0;
        for (const Edit& e : edits) {
            out.append(t, from, e.at - from);
            out.append(e.text);
            from = e.at + e.removed;
        }
        out.append(t, from);
        t.swap(out);
        return true;
    }

  private:
    enum Kind : uint8_t { kLabel, kDot, kBackslash };
    static constexpr std::string_view kOpeners[] = {"\\B", "\\I", "\\C", "(", "\\p", " "};
    static constexpr uint32_t kPassesPerRow = 1 + 2 * std::size(kOpeners);

    struct Row {
        std::string_view abbreviation, expansion;
        // Whether the expansion could end, or begin, an occurrence of this row or a later
        // one (the expansion followed by a stop it ends at, or by more text).
        bool may_complete_another = false;
    };
    struct Place {
        uint32_t order;  // pass (row and pass of the row) above, start below
        uint16_t row;
        Kind kind;
        size_t lo, start, hi;  // the first character the pass finds, the abbreviation's, the last
    };
    struct Edit {
        size_t at, removed;
        std::string_view text;
    };

    OneScan() {
        for (size_t r = 0; r < kAbbreviations.size(); ++r) {
            rows_[r] = {kAbbreviations[r].abbreviation, kAbbreviations[r].expansion};
            by_last_[static_cast<unsigned char>(rows_[r].abbreviation.back())].push_back(uint16_t(r));
            by_first_[static_cast<unsigned char>(rows_[r].abbreviation.front())].push_back(uint16_t(r));
        }
        for (size_t r = 0; r < rows_.size(); ++r) rows_[r].may_complete_another = may_complete_another(r);
    }

    static bool is_opener_char(char c) { return c == ' ' || c == '('; }
    static bool is_stop(char c) { return c == '.' || c == '\\'; }

    // Whether an occurrence of a row from `r` on can take in characters of row r's expansion
    // (a stop inside it, an opener at its end, an abbreviation that ends where it ends or
    // runs past it), or the expansion is shorter than what it replaces.
    bool may_complete_another(size_t r) const {
        const std::string_view e = rows_[r].expansion;
        if (e.size() < rows_[r].abbreviation.size() + 1) return true;
        if (e.find_first_of(".\\") != std::string_view::npos || is_opener_char(e.back())) return true;
        const auto len = static_cast<std::ptrdiff_t>(e.size());
        for (size_t r2 = r; r2 < rows_.size(); ++r2) {
            const std::string_view a = rows_[r2].abbreviation;
            const auto n = static_cast<std::ptrdiff_t>(a.size());
            for (std::ptrdiff_t j = std::max<std::ptrdiff_t>(1 - n, len - n); j < len; ++j) {
                bool same = true;
                for (std::ptrdiff_t k = 0; k < n && same; ++k)
                    if (j + k >= 0 && j + k < len) same = a[size_t(k)] == e[size_t(j + k)];
                if (!same) continue;
                if (j >= 1 && !is_opener_char(e[size_t(j - 1)])) continue;
                if (j < 0 && !is_opener_char(a[size_t(-j - 1)])) continue;
                return true;
            }
        }
        return false;
    }

    // Whether an abbreviation of row `from` or later, followed by a stop, starts at `at`.
    bool abbreviation_at(std::string_view t, size_t at, size_t from) const {
        if (at >= t.size()) return false;
        for (uint16_t r : by_first_[static_cast<unsigned char>(t[at])]) {
            const std::string_view a = rows_[r].abbreviation;
            if (r >= from && t.size() > at + a.size() && t.compare(at, a.size(), a) == 0 &&
                is_stop(t[at + a.size()]))
                return true;
        }
        return false;
    }

    // The opener right before `start` (its index in kOpeners), or -1.
    static int opener_before(std::string_view t, size_t start) {
        if (start >= 1 && t[start - 1] == ' ') return 5;
        if (start >= 1 && t[start - 1] == '(') return 3;
        if (start < 2 || t[start - 2] != '\\') return -1;
        switch (t[start - 1]) {
            case 'B':
                return 0;
            case 'I':
                return 1;
            case 'C':
                return 2;
            case 'p':
                return 4;
            default:
                return -1;
        }
    }

    void find_places(std::string_view t, std::vector<Place>& places) const {
        for (size_t s = 1; s < t.size(); ++s) {
            if (!is_stop(t[s])) continue;
            for (uint16_t r : by_last_[static_cast<unsigned char>(t[s - 1])]) {
                const std::string_view a = rows_[r].abbreviation;
                if (a.size() > s || t.compare(s - a.size(), a.size(), a) != 0) continue;
                const size_t start = s - a.size();
                const int o = opener_before(t, start);
                if (o < 0) continue;
                const size_t lo = start - kOpeners[size_t(o)].size();
                const uint32_t first_pass = r * kPassesPerRow;
                if (t[s] == '.') {
                    places.push_back({order(first_pass + 1 + uint32_t(o), lo), r, kDot, lo, start, s});
                    if (o == 1 && t.size() > s + 2 && t[s + 1] == '\\' && t[s + 2] == 'i')
                        places.push_back({order(first_pass, lo), r, kLabel, lo, start, s + 2});
                } else {
                    places.push_back({order(first_pass + 1 + uint32_t(std::size(kOpeners)) + uint32_t(o), lo),
                                      r, kBackslash, lo, start, s});
                }
            }
        }
    }

    static uint32_t order(uint32_t pass, size_t lo) { return pass << 16 | uint32_t(lo); }

    std::array<Row, std::tuple_size_v<decltype(kAbbreviations)>> rows_;
    std::array<std::vector<uint16_t>, 256> by_last_, by_first_;
};

}  // namespace

std::string format_entry_by_passes(std::string_view raw, std::string_view set) {
    std::string t = std::string(raw) + "\\p";
    if (set != "maindict") return t;
    tidy_before_abbreviations(t);
    expand_abbreviations_by_passes(t);
    tidy_line_breaks(t);
    join_numbered_senses_by_passes(t);
    return t;
}

std::string format_entry(std::string_view raw, std::string_view set) {
    std::string t = std::string(raw) + "\\p";
    if (set != "maindict") return t;
    thread_local PassesInOneScan before(kBeforeTargets, true, kAfterTargets),
        line_breaks({}, false, kLineBreaks);
    if (!before.run(t)) tidy_before_abbreviations(t);
    if (!OneScan::get().expand(t)) expand_abbreviations_by_passes(t);
    if (!line_breaks.run(t)) tidy_line_breaks(t);
    if (!join_numbered_senses_in_one_scan(t)) join_numbered_senses_by_passes(t);
    return t;
}

std::string fold_accents(std::string_view text) {
    // Codes 192 to 255; an empty entry keeps the character.
    static constexpr const char* table[64] = {
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // 192-207
        "o", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "",  "",   // 208-223
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // 224-239
        "o", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "",  "y",  // 240-255
    };
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto code = static_cast<unsigned char>(ch);
        if (code == 150 || code == 151) {
            out += '-';
        } else if (code >= 192 && *table[code - 192] != '\0') {
            out += table[code - 192];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace dictionary
