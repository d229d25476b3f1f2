#include "dictionary/entry_format.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Where `find` first stands in `text` from `from` on (npos: nowhere). A find of two or more
// characters is looked for by its first two, sixteen places at a time: in coded text its first
// character alone, mostly a backslash or a blank, stands every few characters.
size_t find_from(std::string_view text, std::string_view find, size_t from) {
    const size_t n = text.size(), m = find.size();
    if (m < 2) return text.find(find, from);
    if (m > n || from > n - m) return std::string_view::npos;
    const char* s = text.data();
    const size_t last = n - m;  // the last place a find can start
    auto rest_matches = [&](size_t at) {
        for (size_t k = 2; k < m; ++k)
            if (s[at + k] != find[k]) return false;
        return true;
    };
    size_t i = from;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(find[0]), second = _mm_set1_epi8(find[1]);
    for (; i + 17 <= n; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 1));
        auto starts = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, first), _mm_cmpeq_epi8(next, second))));
        for (; starts != 0; starts &= starts - 1) {
            const size_t at = i + size_t(std::countr_zero(starts));
            if (at > last) return std::string_view::npos;
            if (rest_matches(at)) return at;
        }
    }
#endif
    for (; i <= last; ++i)
        if (s[i] == find[0] && s[i + 1] == find[1] && rest_matches(i)) return i;
    return std::string_view::npos;
}

// What may stand right before an abbreviation that a pass expands, in the order of the passes.
constexpr std::string_view kOpeners[] = {"\\B", "\\I", "\\C", "(", "\\p", " "};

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
    bool found = false;
    if (holds(text, abbr + ".")) {
        found |= pass(text, "\\I" + abbr + ".\\i", "\\p\\I" + abbr + ".\\i\\p");
        for (std::string_view o : kOpeners)
            found |= pass(text, std::string(o) + abbr + ".", std::string(o) + exp);
    }
    if (holds(text, abbr + "\\"))
        for (std::string_view o : kOpeners)
            found |= pass(text, std::string(o) + abbr + "\\", std::string(o) + exp + "\\");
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
    size_t from = 0;
    for (size_t at = find_from(text, "\\K", 0); at != std::string_view::npos;
         at = find_from(text, "\\K", from)) {
        out.append(text, from, at - from);
        const size_t end = find_from(text, "\\k", at + 2);
        if (end == std::string_view::npos) return out;  // an unclosed target: the rest goes
        from = end + 2;
    }
    out.append(text, from);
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

// A replace-all pass made directly, written once into a buffer kept from text to text: what
// the replacers do with a text short enough for their positions, which never fail on it. A
// longer text goes through them.
bool quick_pass(std::string& t, std::string_view find, std::string_view replacement) {
    if (t.size() > kMaxLength) return pass(t, find, replacement);
    size_t at = find_from(t, find, 0);
    if (at == std::string::npos) return false;
    thread_local std::string out;
    out.clear();
    out.reserve(t.size() + replacement.size());
    size_t from = 0;
    do {
        out.append(t, from, at - from).append(replacement);
        from = at + find.size();
        at = find_from(t, find, from);
    } while (at != std::string::npos);
    out.append(t, from);
    t.swap(out);
    return true;
}

// A replace-all pass: `pass` as the replacers make it, `quick_pass` made directly.
using Pass = bool (*)(std::string&, std::string_view, std::string_view);

void tidy_before_abbreviations(std::string& t, Pass pass) {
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

void tidy_line_breaks(std::string& t, Pass pass) {
    for (const auto& [find, replacement] : kLineBreaks) pass(t, find, replacement);
}

// The passes above made in one scan each, for a text within the replacers' positions where
// every backslash is followed by a character other than a backslash or a blank. There every
// backslash begins a code of two characters whose second no find begins with, and dropping a
// code never makes a new one, so the passes work code by code: a run of blanks and the codes
// on either side of it are all that a blank pass sees. Each scan copies the text as it stands
// up to the next place a pass may change, and reads code by code from there until nothing is
// held back; it never writes more than it has read. A scan that meets a loose backslash (one
// followed by another, by a blank, or by nothing) gives up, and the passes run instead.

// Whether the backslash at `p` is loose.
bool loose_at(const char* p, const char* end) {
    return p + 1 == end || p[1] == '\\' || p[1] == ' ';
}

// Whether `t` holds a loose backslash, read from `from` on.
bool holds_loose_backslash(std::string_view t, size_t from) {
    const char* const end = t.data() + t.size();
    for (const char* p = t.data() + from; p != end; ++p)
        if (*p == '\\' && loose_at(p, end)) return true;
    return false;
}

#if defined(__SSE2__)
// Which characters of a text (a bit each) are a backslash, a blank, and a letter that a scan
// looks for after a backslash: each character sorted once, then the characters after one
// another compared by their bits.
struct Kinds {
    uint64_t backslash, blank, letter;
};

// Whether each of sixteen letters, made small, is one of "j", "k", "x", "p": the letters of the
// codes that the passes before the abbreviations look at ("\k" and "\P" come along, and are
// read code by code like any other).
__m128i is_code_letter(__m128i letter) {
    const __m128i small = _mm_or_si128(letter, _mm_set1_epi8(0x20));
    return _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(small, _mm_set1_epi8('j')), _mm_cmpeq_epi8(small, _mm_set1_epi8('k'))),
        _mm_or_si128(_mm_cmpeq_epi8(small, _mm_set1_epi8('x')), _mm_cmpeq_epi8(small, _mm_set1_epi8('p'))));
}

// Whether each of sixteen letters is the "p" of a line break.
__m128i is_line_break_letter(__m128i letter) {
    return _mm_cmpeq_epi8(letter, _mm_set1_epi8('p'));
}

// The kinds of the sixteen characters at `at`, by `is_letter`, in the low bits.
template <__m128i (*is_letter)(__m128i)>
Kinds kinds_of_sixteen(const char* at) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    auto bits = [](__m128i m) { return uint64_t(unsigned(_mm_movemask_epi8(m))); };
    return {bits(_mm_cmpeq_epi8(x, _mm_set1_epi8('\\'))), bits(_mm_cmpeq_epi8(x, _mm_set1_epi8(' '))),
            bits(is_letter(x))};
}

// The bits of the characters one and two places further on, from the sixty-four characters
// of `bits` and the next sixty-four of `after` (of which only the first two count).
uint64_t one_on(uint64_t bits, uint64_t after) {
    return bits >> 1 | after << 63;
}
uint64_t two_on(uint64_t bits, uint64_t after) {
    return bits >> 2 | after << 62;
}

// A backslash followed by a letter of `k` or loose (followed by another or by a blank).
uint64_t codes_of(const Kinds& k, const Kinds& after) {
    return k.backslash &
           one_on(k.letter | k.backslash | k.blank, after.letter | after.backslash | after.blank);
}

// Where the passes before the abbreviations may change something, among sixty-four characters
// `k` followed by `after`: a code that goes or breaks a line, two blanks, a blank before such
// a code; and a loose backslash.
uint64_t places_before_abbreviations(const Kinds& k, const Kinds& after) {
    const uint64_t code_next = one_on(k.backslash, after.backslash) & two_on(k.letter, after.letter);
    return codes_of(k, after) | (k.blank & (one_on(k.blank, after.blank) | code_next));
}

// Where the line break passes may change something: a line break, a blank before one; and a
// loose backslash.
uint64_t places_of_line_breaks(const Kinds& k, const Kinds& after) {
    const uint64_t break_next = one_on(k.backslash, after.backslash) & two_on(k.letter, after.letter);
    return codes_of(k, after) | (k.blank & break_next);
}

// The places that `places` finds in a text (given the kinds of sixty-four characters, by
// `is_letter`, and of those after them), a bit for each character, sixty-four to a word: all
// marked before a scan, without a branch for each sixty-four characters, so that the scan
// goes from place to place without a guess at where the next one is. The last characters,
// past the last sixty-four that can be read with sixteen after them, are all marked (the
// scan reads them one by one), and so are the two words after the text. None for a text that
// holds a loose backslash, found on the way, so that a scan need not look at each backslash.
class Places {
  public:
    template <__m128i (*is_letter)(__m128i), uint64_t (*places)(const Kinds&, const Kinds&)>
    static std::optional<Places> mark(std::string_view t) {
        thread_local std::vector<uint64_t> marks;  // kept from text to text
        const size_t n = t.size();
        if (marks.size() < n / 64 + 3) marks.resize(n / 64 + 3);
        const char* const p = t.data();
        size_t i = 0;
        uint64_t loose = 0;
        for (; i + 80 <= n; i += 64) {
            Kinds k{};
            for (size_t j = 0; j < 64; j += 16) {
                const Kinds sixteen = kinds_of_sixteen<is_letter>(p + i + j);
                k.backslash |= sixteen.backslash << j, k.blank |= sixteen.blank << j,
                    k.letter |= sixteen.letter << j;
            }
            const Kinds after = kinds_of_sixteen<is_letter>(p + i + 64);
            marks[i / 64] = places(k, after);
            loose |= k.backslash & one_on(k.backslash | k.blank, after.backslash | after.blank);
        }
        marks[i / 64] = marks[i / 64 + 1] = marks[i / 64 + 2] = ~uint64_t(0);
        if (loose != 0 || holds_loose_backslash(t, i)) return std::nullopt;
        return Places(t, marks.data());
    }

    // Copies the text from `p` to `o` up to the next place (at most to the end of the text);
    // where it stopped. The buffer has room for sixty-four characters past what is read.
    const char* copy_to_next(const char* p, char*& o) const {
        const auto i = size_t(p - t_.data());
        // The sixty-four places from `p` on; a gap as long is rare.
        const size_t word = i / 64, bit = i % 64;
        uint64_t ahead = marks_[word] >> bit | (bit == 0 ? 0 : marks_[word + 1] << (64 - bit));
        size_t at = i;
        while (ahead == 0) {
            at += 64;
            ahead = marks_[at / 64] >> (at % 64) | (at % 64 == 0 ? 0 : marks_[at / 64 + 1] << (64 - at % 64));
        }
        at += size_t(std::countr_zero(ahead));
        const size_t n = at - i;
        // The text up to there copied sixty-four characters at a time, mostly once.
        if (at + 64 <= t_.size()) {
            for (size_t k = 0; k == 0 || k < n; k += 64)
                for (size_t j = 0; j < 64; j += 16)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + k + j),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + j)));
            o += n;
        } else {
            o = std::copy_n(p, n, o);
        }
        return t_.data() + at;
    }

  private:
    Places(std::string_view t, const uint64_t* marks) : t_(t), marks_(marks) {}
    std::string_view t_;
    const uint64_t* marks_;
};
#else
// Without sixteen-character compares no place is marked: a scan reads every character.
class Places {
  public:
    static std::optional<Places> mark(std::string_view t) {
        if (holds_loose_backslash(t, 0)) return std::nullopt;
        return Places();
    }
    const char* copy_to_next(const char* p, char*&) const { return p; }
};
#endif

// The scans that go from place to place.
enum class Scan { kBeforeAbbreviations, kLineBreaks };

// The places of `scan` in `t`; none where `t` holds a loose backslash, which only the passes
// read as they do.
template <Scan scan>
std::optional<Places> places_of(std::string_view t) {
#if defined(__SSE2__)
    if constexpr (scan == Scan::kLineBreaks)
        return Places::mark<is_line_break_letter, places_of_line_breaks>(t);
    else
        return Places::mark<is_code_letter, places_before_abbreviations>(t);
#else
    return Places::mark(t);
#endif
}

#if defined(__SSE2__)
// The number of bits set in `bits`, worked out in place: without a processor's instruction for
// it, the library's count is a call.
int stops_in(uint64_t bits) {
    bits -= bits >> 1 & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + (bits >> 2 & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return int(bits * 0x0101010101010101 >> 56);
}
#endif

// Copies `n` characters from `from` to `to`, sixteen at a time: up to fifteen more are read
// and written past them. Where the copy ends.
char* copy_in_sixteens(const char* from, size_t n, char* to) {
#if defined(__SSE2__)
    for (size_t k = 0; k < n; k += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k)));
    return to + n;
#else
    return std::copy_n(from, n, to);
#endif
}

// A buffer kept from text to text with room for a scan of a text of `size` characters and
// sixty-four characters more; none for a text past the replacers' positions, which only the
// passes give. Each scan has its own (`scan` 0 or 1), so that one reads what the other wrote.
char* scan_buffer(size_t size, size_t scan) {
    if (size > kMaxLength) return nullptr;
    thread_local std::string buffers[2];
    std::string& buffer = buffers[scan];
    if (buffer.size() < size + 64) buffer.resize(size + 64);
    return buffer.data();
}

// Writes `n` blanks at `o` into a scan buffer, sixteen at a time: up to sixteen more are
// written past them, which the buffer has room for. Where the blanks end.
char* put_blanks(char* o, size_t n) {
#if defined(__SSE2__)
    for (size_t k = 0; k == 0 || k < n; k += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + k), _mm_set1_epi8(' '));
    return o + n;
#else
    return std::fill_n(o, n, ' ');
#endif
}

// The passes before the abbreviations: the link codes and hidden targets dropped, each run
// of blanks halved ("  "), then a blank taken off beside a line break on either side ("\p ",
// " \p"), the removed codes dropped last (they still part the runs of blanks). The text is
// the raw entry `raw` followed by its closing line break, read where it stands: the line
// break is taken as read after it. The text made, in `out`, is kept until the next text.
// False, with `out` untouched, for a text that only the passes give: a loose backslash, or
// nothing left once the targets are dropped.
bool tidy_before_abbreviations_in_one_scan(std::string_view raw, std::string_view& out) {
    char* const begin = scan_buffer(raw.size() + 2, 0);
    if (begin == nullptr) return false;
    char* o = begin;
    const char* p = raw.data();
    const char* const end = p + raw.size();
    size_t blanks = 0;         // the run of blanks read and not yet written
    bool after_break = false;  // whether the code before the run is a line break
    bool kept = false;         // whether anything is left after the targets are dropped
    bool in_target = false;    // whether the raw entry ends in a hidden target without its end
    auto write_blanks = [&](bool before_break) {
        if (blanks == 0) return;  // none held back: nothing to write
        size_t n = (blanks + 1) / 2;
        n -= std::min(n, size_t(after_break) + size_t(before_break));
        o = put_blanks(o, n);
        blanks = 0;
    };
    // A loose backslash (the raw entry's last character being one is followed by the line
    // break's) is known before the scan.
    const std::optional<Places> places = places_of<Scan::kBeforeAbbreviations>(raw);
    if (!places) return false;
    while (p < end) {
        // Up to a code that goes or breaks a line, two blanks, or a blank before such a code,
        // the text stays as it is.
        const char* from = p;
        p = places->copy_to_next(p, o);
        kept = kept || p != from;
        // From there, code by code until no blank or line break is held back and no code or
        // blank comes next (codes and blanks stand close together: cheaper read on than sought).
        do {
            if (p == end) break;
            if (*p == ' ') {
                ++blanks, ++p;
                kept = true;
                continue;
            }
            if (*p != '\\') {
                kept = true;
                write_blanks(false);
                after_break = false;
                *o++ = *p++;
                continue;
            }
            const char code = p[1];
            if (code == 'J' || code == 'j') {
                p += 2;  // a link code goes before anything else looks at the text
            } else if (code == 'K') {
                // A hidden target, through its "\k" or the end of the text, goes too. It is
                // short: read code by code, with no search to set up.
                p += 2;
                for (;;) {
                    if (p == end) {
                        in_target = true;
                        break;
                    }
                    if (*p != '\\') {
                        ++p;
                        continue;
                    }
                    const bool closes = p[1] == 'k';
                    p += 2;
                    if (closes) break;
                }
            } else {
                kept = true;
                write_blanks(code == 'p');
                after_break = code == 'p';
                if (code != 'X' && code != 'x') o = std::copy_n(p, 2, o);  // removed codes part blanks only
                p += 2;
            }
        } while (blanks > 0 || after_break || (p != end && (*p == '\\' || *p == ' ')));
    }
    // The closing line break, unless a hidden target takes it in.
    if (in_target) {
        write_blanks(false);
    } else {
        kept = true;
        write_blanks(true);
        o = std::copy_n("\\p", 2, o);
    }
    if (!kept) return false;
    out = std::string_view(begin, size_t(o - begin));
    return true;
}

// The number of a numbered sense whose "\b\p" stands at `q` in `t` ("\B<n>\b\p", n from 1
// to 40); 0 for none.
int sense_number_before(std::string_view t, size_t q) {
    auto digit = [&t](size_t i) { return t[i] >= '0' && t[i] <= '9'; };
    auto code_at = [&t](size_t i) { return t[i] == '\\' && t[i + 1] == 'B'; };
    int n = 0;
    if (q >= 3 && digit(q - 1) && t[q - 1] != '0' && code_at(q - 3))
        n = t[q - 1] - '0';
    else if (q >= 4 && digit(q - 1) && digit(q - 2) && t[q - 2] != '0' && code_at(q - 4))
        n = (t[q - 2] - '0') * 10 + (t[q - 1] - '0');
    return n <= 40 ? n : 0;
}

// The passes after the abbreviations: a blank taken off beside a line break on either side
// ("\p ", " \p"), then each run of line breaks left side by side shortened by a third
// ("\p\p\p") and then by half ("\p\p"); and the numbered senses kept on the line of their
// number, their first line breaks being among those written. `in` may be `t` itself. False,
// with `t` unchanged, for a text that only the passes give (one with a loose backslash, known
// before the scan).
bool tidy_line_breaks_and_senses_in_one_scan(std::string_view in, std::string& t) {
    size_t blanks = 0;  // the run of blanks read and not yet written
    size_t breaks = 0;  // the run of line breaks before those blanks, not yet written
    if (in.size() > kMaxLength) return false;
    const std::optional<Places> places = places_of<Scan::kLineBreaks>(in);
    if (!places) return false;
    // Written straight into `t`, or where `in` is `t`, into a buffer first.
    char* begin = nullptr;
    if (in.data() == t.data()) {
        begin = scan_buffer(in.size(), 1);
    } else {
        t.resize(in.size() + 64);  // all written over: what it held need not be cleared first
        begin = t.data();
    }
    char* o = begin;
    const char* p = in.data();
    const char* const end = p + in.size();
    // The line breaks of numbered senses written before all the lower numbers were found,
    // where each stands and its number.
    thread_local std::vector<std::pair<uint16_t, uint8_t>> senses;
    senses.clear();
    uint64_t numbers = 0;  // bit n: number n was found
    auto write_breaks = [&] {
        const auto at = size_t(o - begin);
        size_t written = 0;
        if (at >= 2 && o[-2] == '\\' && o[-1] == 'b') {
            const int number = sense_number_before({begin, at}, at - 2);
            numbers |= uint64_t(1) << number;
            // With every number from 1 to this one found, the first line break gives way to
            // a blank, whatever comes after; else that is known at the end.
            const uint64_t up_to = (uint64_t(2) << number) - 2;
            if (number > 0 && (numbers & up_to) == up_to) {
                *o++ = ' ';
                written = 1;
            } else if (number > 0) {
                senses.emplace_back(uint16_t(at), uint8_t(number));
            }
        }
        const size_t n = breaks - breaks / 3;
        for (; written < (n + 1) / 2; ++written) o = std::copy_n("\\p", 2, o);
        breaks = 0;
    };
    // What the blanks read leave before a line break (`is_break`) or anything else.
    auto before = [&](bool is_break) __attribute__((always_inline)) {
        size_t n = blanks;
        blanks = 0;
        if (breaks > 0) {
            if (is_break && n <= 2) {
                ++breaks;  // the blanks between two line breaks go: one run
                return;
            }
            write_breaks();
            n -= std::min<size_t>(n, 1);
        }
        if (is_break) {
            n -= std::min<size_t>(n, 1);
            breaks = 1;
        }
        o = put_blanks(o, n);
    };
    while (p < end) {
        // Up to a line break or a blank before one, the text stays as it is; a blank before
        // another stays too (a run of them is only shortened where a line break ends it).
        p = places->copy_to_next(p, o);
        // From there, code by code until no blank or line break is held back.
        do {
            if (p == end) break;
            if (*p == ' ') {
                ++blanks, ++p;
                continue;
            }
            if (*p != '\\') {
                before(false);
                *o++ = *p++;
                continue;
            }
            const bool is_break = p[1] == 'p';
            before(is_break);
            if (!is_break) o = std::copy_n(p, 2, o);
            p += 2;
        } while (blanks > 0 || breaks > 0);
    }
    before(false);  // the end of the text
    // Up to the first number missing, the line breaks of the senses left give way to blanks,
    // the text after each moved back.
    int first_missing = 1;
    while (first_missing <= 40 && (numbers >> first_missing & 1) != 0) ++first_missing;
    auto length = size_t(o - begin);
    char* w = nullptr;
    size_t from = 0;
    for (const auto& [at, number] : senses) {
        if (number >= first_missing) continue;
        if (w == nullptr)
            w = begin + at;  // the text before the first stays where it is
        else
            w = static_cast<char*>(std::memmove(w, begin + from, at - from)) + (at - from);
        *w++ = ' ';
        from = at + 2u;
    }
    if (w != nullptr) {
        std::memmove(w, begin + from, length - from);
        length = size_t(w - begin) + (length - from);
    }
    if (begin == t.data())
        t.resize(length);
    else
        t.assign(begin, length);
    return true;
}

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
    uint64_t numbers = 0;  // bit n: number n was found
    for (size_t q = find_from(t, kEnd, 0); q != std::string::npos; q = find_from(t, kEnd, q + 1))
        numbers |= uint64_t(1) << sense_number_before(t, q);
    int first_missing = 1;
    while (first_missing <= 40 && (numbers >> first_missing & 1) != 0) ++first_missing;
    if (first_missing == 1) return true;
    // "\p" gives way to a blank.
    thread_local std::string out;
    out.clear();
    out.reserve(t.size());
    size_t from = 0;
    for (size_t q = find_from(t, kEnd, 0); q != std::string::npos; q = find_from(t, kEnd, q + 1)) {
        const int n = sense_number_before(t, q);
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
// before it have left it whole and an earlier place of its own pass does not overlap it. Only
// places that overlap can stop each other, so that order is kept within each group of places
// that overlap, group after group along the text; a place that overlaps no other is changed.
// (A line break inserted before a label's "\I" leaves a place that stops at that backslash
// as it is: the place then stops at the inserted one, and the change is the same.) Where a
// pass could find something the earlier passes made (an expansion followed by a stop, an
// abbreviation right after a label's closing line break) the text goes through the passes
// instead, and so does a text that grows past the replacers' 16-bit positions. False in
// those cases.
class OneScan {
  public:
    static const OneScan& get() {
        static const OneScan scan;
        return scan;
    }

    // The text `t` with the abbreviations spelt out, in `expanded`: `t` itself where nothing
    // changes, else a buffer kept from text to text (until the next call).
    bool expand(std::string_view t, std::string_view& expanded) const {
        expanded = t;
        if (t.size() > kMaxLength) return false;
        // Kept from text to text, so that a long entry does not take new memory every time.
        thread_local std::vector<Place> places;
        thread_local std::vector<uint16_t> reach;
        thread_local Edits edits;
        thread_local std::string out;
        places.clear();
        find_places(t, places);
        if (places.empty()) return true;
        // The first character that any place from each one on takes in: a group of places
        // that overlap ends where no later place reaches back into it.
        reach.resize(places.size() + 1);
        reach.back() = UINT16_MAX;
        for (size_t k = places.size(); k-- > 0;) reach[k] = std::min(places[k].lo, reach[k + 1]);
        edits.clear(places.size());
        size_t first = 0;  // the group's first place
        size_t hi = 0;     // the last character that any of its places takes in
        for (size_t k = 0; k < places.size(); ++k) {
            hi = std::max<size_t>(hi, places[k].hi);
            if (hi >= reach[k + 1]) continue;
            // The commonest groups changed directly: a place alone, and a label with its own
            // full stop (which its label cannot stop).
            bool changed = false;
            if (k == first)
                changed = change(t, places[k], edits, nullptr);
            else if (k == first + 1 && places[first].kind == kDot && places[k].kind == kLabel &&
                     places[first].row == places[k].row)
                changed = change_label_with_its_stop(t, places[first], places[k], edits);
            else
                changed = change_group(t, std::span(places).subspan(first, k + 1 - first), edits);
            if (!changed) return false;
            first = k + 1;
            hi = 0;
        }
        size_t length = t.size();
        for (const Edit& e : edits) length += e.text.size() - e.removed;
        if (length > kMaxLength) return false;
        // The text between the edits and their texts, each copied once to where it goes,
        // sixteen characters at a time where the text has sixteen more to read, and the
        // edits' texts (mostly short) thirty-two at a time.
        out.resize(length + 32);
        char* o = out.data();
        size_t from = 0;
        for (const Edit& e : edits) {
            o = e.at + 16 <= t.size() ? copy_in_sixteens(t.data() + from, e.at - from, o)
                                      : std::copy_n(t.data() + from, e.at - from, o);
            o = copy_short_text(e.text.data(), e.text.size(), o);
            from = e.at + e.removed;
        }
        std::copy_n(t.data() + from, t.size() - from, o);
        expanded = std::string_view(out).substr(0, length);
        return true;
    }

  private:
    enum Kind : uint8_t { kLabel, kDot, kBackslash };

    // Copies `n` characters from `from` to `to`, thirty-two at a time and at least thirty-two:
    // up to thirty-two more are read and written past them. Where the copy ends.
    static char* copy_short_text(const char* from, size_t n, char* to) {
        size_t k = 0;
        do {
            copy_in_sixteens(from + k, 32, to + k);
            k += 32;
        } while (k < n);
        return to + n;
    }

    static constexpr uint32_t kPassesPerRow = 1 + 2 * std::size(kOpeners);

    struct Row {
        std::string_view abbreviation, expansion;
        // Whether the expansion could end, or begin, an occurrence of this row or a later
        // one (the expansion followed by a stop it ends at, or by more text).
        bool may_complete_another = false;
    };
    // Positions are those of a text within the replacers' 16-bit positions.
    struct Place {
        uint32_t order;  // pass (row and pass of the row) above, start below
        uint16_t row;
        Kind kind;
        uint16_t lo, start, hi;  // the first character the pass finds, the abbreviation's, the last
    };
    struct Edit {
        uint32_t at, removed;
        std::string_view text;
    };
    // The edits of a text, written into room made beforehand for all of them (a place makes at
    // most two) without a check for each.
    class Edits {
      public:
        void clear(size_t places) {
            if (room_.size() < 2 * places) room_.resize(2 * places);
            size_ = 0;
        }
        void push_back(const Edit& e) { room_[size_++] = e; }
        size_t size() const { return size_; }
        Edit& operator[](size_t k) { return room_[k]; }
        const Edit* begin() const { return room_.data(); }
        const Edit* end() const { return room_.data() + size_; }

      private:
        std::vector<Edit> room_;
        size_t size_ = 0;
    };

    // Adds the edits of a group of places that overlap, in the order of the text. False where
    // the passes must run instead.
    bool change_group(std::string_view t, std::span<Place> group, Edits& edits) const {
        const size_t first_edit = edits.size();
        if (group.size() == 1) return change(t, group[0], edits, nullptr);
        // A label changes no character of the text, so a group whose only change comes in a
        // later pass than all its labels (a label with its own full stop, mostly) has no place
        // that stops another.
        const Place* change_of = nullptr;
        uint32_t last_label = 0;
        for (const Place& p : group) {
            if (p.kind == kLabel)
                last_label = std::max(last_label, p.order);
            else
                change_of = change_of == nullptr ? &p : group.data() + group.size();
        }
        if (change_of != group.data() + group.size() &&
            (change_of == nullptr || change_of->order > last_label)) {
            for (const Place& p : group)
                if (!change(t, p, edits, nullptr)) return false;
            sort_edits(edits, first_edit);
            return true;
        }
        // The characters that the group's changes have changed, marked over its span.
        thread_local std::vector<uint8_t> changed;
        if (changed.size() < t.size()) changed.resize(t.size());
        size_t lo = group[0].lo, hi = 0;
        for (const Place& p : group) lo = std::min<size_t>(lo, p.lo), hi = std::max<size_t>(hi, p.hi);
        std::fill(changed.begin() + std::ptrdiff_t(lo), changed.begin() + std::ptrdiff_t(hi + 1), uint8_t(0));
        // In the order of the passes (row, pass of the row), then of the text.
        std::sort(group.begin(), group.end(),
                  [](const Place& a, const Place& b) { return a.order < b.order; });
        uint32_t pass_of_last = ~0u;
        size_t end_of_last = 0;
        for (const Place& p : group) {
            const uint32_t pass = p.order >> 16;
            if (pass == pass_of_last && p.lo <= end_of_last) continue;  // overlaps its pass's last change
            bool whole = true;
            for (size_t i = p.lo; i <= p.hi && whole; ++i) whole = changed[i] == 0;
            if (!whole) continue;
            pass_of_last = pass;
            end_of_last = p.hi;
            if (!change(t, p, edits, changed.data())) return false;
        }
        // The group's edits in the order of the text, those at one place in the order made.
        sort_edits(edits, first_edit);
        return true;
    }

    // Adds the edits of a label and of the full stop it holds, in the order of the text; the
    // label comes in an earlier pass and changes no character, so both are changed.
    [[gnu::always_inline]] bool change_label_with_its_stop(std::string_view t, const Place& dot,
                                                           const Place& label, Edits& edits) const {
        const Row& row = rows_[dot.row];
        if (row.may_complete_another || abbreviation_at(t, label.hi + 1, label.row)) return false;
        edits.push_back({label.lo, 0, line_break()});
        edits.push_back({dot.start, uint32_t(row.abbreviation.size() + 1), row.expansion});
        edits.push_back({label.hi + 1u, 0, line_break()});
        return true;
    }

    // The edits from `first` on in the order of the text, those at one place in the order made.
    static void sort_edits(Edits& edits, size_t first) {
        for (size_t k = first + 1; k < edits.size(); ++k)
            for (size_t j = k; j > first && edits[j - 1].at > edits[j].at; --j)
                std::swap(edits[j - 1], edits[j]);
    }

    // Adds the edits of the place `p`, marking what they change in `changed` (if given). False
    // where the passes must run instead.
    [[gnu::always_inline]] bool change(std::string_view t, const Place& p, Edits& edits,
                                       uint8_t* changed) const {
        const Row& row = rows_[p.row];
        if (p.kind == kLabel) {
            // "\I<abbr>.\i": a line break before and after; the "\I" pass spells it out.
            edits.push_back({p.lo, 0, line_break()});
            edits.push_back({p.hi + 1u, 0, line_break()});
            return !abbreviation_at(t, p.hi + 1, p.row);
        }
        if (row.may_complete_another) return false;
        // The abbreviation (with its full stop) gives way to the expansion; opener and
        // backslash stay.
        const size_t removed = row.abbreviation.size() + (p.kind == kDot ? 1 : 0);
        if (changed != nullptr) std::fill_n(changed + p.start, removed, uint8_t(1));
        edits.push_back({p.start, uint32_t(removed), row.expansion});
        return true;
    }

    OneScan() {
        // The texts that edits put, one after another with room to read thirty-two characters
        // past each.
        texts_ = "\\p";
        for (const Abbreviation& row : kAbbreviations) texts_ += row.expansion;
        texts_.append(32, '\0');
        size_t text = 2;
        for (size_t r = 0; r < kAbbreviations.size(); ++r) {
            const std::string_view expansion = kAbbreviations[r].expansion;
            rows_[r] = {kAbbreviations[r].abbreviation,
                        std::string_view(texts_).substr(text, expansion.size())};
            text += expansion.size();
            by_first_[static_cast<unsigned char>(rows_[r].abbreviation.front())].push_back(uint16_t(r));
            add_ending(uint16_t(r));
            const auto last = static_cast<unsigned char>(rows_[r].abbreviation.back());
            last_lowest_ = std::min(last_lowest_, last);
            last_highest_ = std::max(last_highest_, last);
            const std::string_view a = rows_[r].abbreviation;
            std::bitset<256>& before = before_last_[static_cast<unsigned char>(a.back())];
            if (a.size() >= 2)
                before.set(static_cast<unsigned char>(a[a.size() - 2]));
            else
                for (std::string_view o : kOpeners) before.set(static_cast<unsigned char>(o.back()));
        }
        for (size_t r = 0; r < rows_.size(); ++r) rows_[r].may_complete_another = may_complete_another(r);
        // The tree as one table of a line for each ending: the line of the ending one character
        // longer by the character before it, numbered among the characters the abbreviations
        // use (0 for any other), and then the ending's row plus one (0 for none).
        for (const Row& row : rows_)
            for (char c : row.abbreviation) {
                uint8_t& number = letter_[static_cast<unsigned char>(c)];
                if (number == 0) number = uint8_t(++letters_);
            }
        ++letters_;
        if (endings_.size() * (letters_ + 1) > UINT16_MAX) throw std::length_error("too many abbreviations");
        longer_.assign(endings_.size() * (letters_ + 1), 0);
        for (size_t e = 0; e < endings_.size(); ++e) {
            for (const auto& [c, next] : endings_[e].longer_by)
                longer_[line_of(e) + letter_[static_cast<unsigned char>(c)]] = line_of(next);
            longer_[line_of(e) + letters_] = uint16_t(endings_[e].row + 1);
        }
        for (size_t c = 0; c < 256; ++c)
            first_line_[c] = last_characters_[c] == 0 ? 0 : line_of(last_characters_[c]);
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
        // No place stops before the third character: an abbreviation has a character and an
        // opener before its stop.
        // Most stops have no abbreviation's last two characters before them.
        auto may_end = [&](size_t s) {
            return before_last_[static_cast<unsigned char>(t[s - 1])].test(
                static_cast<unsigned char>(t[s - 2]));
        };
        const uint16_t* const longer = longer_.data();
        const size_t letters = letters_;
        for_each_stop(t, 2, may_end, [&](size_t s) {
            // The abbreviations that end before the stop, read backwards from it.
            size_t k = s - 1;
            for (size_t line = first_line_[static_cast<unsigned char>(t[k])]; line != 0;
                 line = k > 0 ? longer[line + letter_[static_cast<unsigned char>(t[--k])]] : 0) {
                const uint16_t row = longer[line + letters];
                if (row == 0) continue;
                const auto r = uint16_t(row - 1);
                const size_t start = k;
                const int o = opener_before(t, start);
                if (o < 0) continue;
                const size_t lo = start - kOpeners[size_t(o)].size();
                const uint32_t first_pass = r * kPassesPerRow;
                if (t[s] == '.') {
                    places.push_back({order(first_pass + 1 + uint32_t(o), lo), r, kDot, short_position(lo),
                                      short_position(start), short_position(s)});
                    if (o == 1 && t.size() > s + 2 && t[s + 1] == '\\' && t[s + 2] == 'i')
                        places.push_back({order(first_pass, lo), r, kLabel, short_position(lo),
                                          short_position(start), short_position(s + 2)});
                } else {
                    places.push_back({order(first_pass + 1 + uint32_t(std::size(kOpeners)) + uint32_t(o), lo),
                                      r, kBackslash, short_position(lo), short_position(start),
                                      short_position(s)});
                }
            }
        });
    }

    // Calls `f` with every stop of `t` from `from` (at least 2) on that `may_end` lets through,
    // in order. The stops are listed first, sixty-four places at a time (those after a code or
    // after a character no abbreviation ends with left out where the characters' codes tell
    // it), then those that `may_end` lets through kept: both without a branch for each stop,
    // nor for each sixty-four places holding at most eight of them. `t` is within the
    // replacers' 16-bit positions.
    template <class MayEnd, class F>
    void for_each_stop(std::string_view t, size_t from, MayEnd may_end, F&& f) const {
        thread_local std::vector<uint16_t> stops;  // kept from text to text
        if (stops.size() < t.size() + 64) stops.resize(t.size() + 64);
        uint16_t* const list = stops.data();
        size_t n = 0;
        const char* p = t.data();
        size_t i = from;
#if defined(__SSE2__)
        const __m128i dot = _mm_set1_epi8('.'), backslash = _mm_set1_epi8('\\');
        const __m128i lowest = _mm_set1_epi8(char(last_lowest_)),
                      width = _mm_set1_epi8(char(last_highest_ - last_lowest_));
        auto stops_of_sixteen = [&](size_t at) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at - 1));
            const __m128i stop = _mm_or_si128(_mm_cmpeq_epi8(x, dot), _mm_cmpeq_epi8(x, backslash));
            // The character before between the lowest and highest last characters, and not the
            // letter of a code: no abbreviation holds a backslash, and no opener ends in one.
            const __m128i after_code =
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at - 2)), backslash);
            const __m128i may_end = _mm_andnot_si128(
                after_code,
                _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(before, lowest), width), _mm_setzero_si128()));
            return uint64_t(unsigned(_mm_movemask_epi8(_mm_and_si128(stop, may_end))));
        };
        for (; i + 64 <= t.size(); i += 64) {
            uint64_t left = stops_of_sixteen(i) | stops_of_sixteen(i + 16) << 16 |
                            stops_of_sixteen(i + 32) << 32 | stops_of_sixteen(i + 48) << 48;
            // Eight positions written at a time, those past the last stop written over later.
            const int count = stops_in(left);
            for (int k = 0; k < count; k += 8)
                for (int j = 0; j < 8; ++j, left &= left - 1)
                    list[n + size_t(k + j)] = uint16_t(i + size_t(std::countr_zero(left)));
            n += size_t(count);
        }
#endif
        for (; i < t.size(); ++i) {
            list[n] = uint16_t(i);
            n += is_stop(p[i]);
        }
        size_t kept = 0;
        for (size_t k = 0; k < n; ++k) {
            const size_t s = list[k];
            list[kept] = uint16_t(s);
            kept += may_end(s);
        }
        for (size_t k = 0; k < kept; ++k) f(size_t(list[k]));
    }

    static uint32_t order(uint32_t pass, size_t lo) {
        return pass << 16 | uint32_t(lo);
    }
    static uint16_t short_position(size_t at) {
        return uint16_t(at);
    }

    std::string texts_;  // a line break, then the rows' expansions
    std::string_view line_break() const {
        return std::string_view(texts_).substr(0, 2);
    }
    std::array<Row, std::tuple_size_v<decltype(kAbbreviations)>> rows_;
    std::array<std::vector<uint16_t>, 256> by_first_;

    // The abbreviations read backwards, as a tree of their endings: each ending knows the
    // endings one character longer, and the row whose abbreviation it is, if any.
    struct Ending {
        int16_t row = -1;
        std::vector<std::pair<char, uint16_t>> longer_by;
        // The ending with `c` before this one; 0 for none.
        uint16_t longer(char c) const {
            for (const auto& [before, e] : longer_by)
                if (before == c) return e;
            return 0;
        }
    };
    void add_ending(uint16_t r) {
        const std::string_view a = rows_[r].abbreviation;
        uint16_t& first = last_characters_[static_cast<unsigned char>(a.back())];
        if (first == 0) {
            first = uint16_t(endings_.size());
            endings_.emplace_back();
        }
        uint16_t e = first;
        for (size_t k = a.size() - 1; k-- > 0;) {
            uint16_t next = endings_[e].longer(a[k]);
            if (next == 0) {
                next = uint16_t(endings_.size());
                endings_[e].longer_by.emplace_back(a[k], next);
                endings_.emplace_back();
            }
            e = next;
        }
        endings_[e].row = int16_t(r);
    }
    std::vector<Ending> endings_ = std::vector<Ending>(1);  // [0]: none
    std::array<uint8_t, 256> letter_{};                     // each character's number
    size_t letters_ = 0;
    // Where the line of ending `e` starts in `longer_`: numbers small enough for a table half
    // the size, less of which a long look-up elsewhere leaves out of the cache.
    uint16_t line_of(size_t e) const {
        return uint16_t(e * (letters_ + 1));
    }
    std::vector<uint16_t> longer_;                 // the tree's table, a line for each ending
    std::array<uint16_t, 256> first_line_{};       // the line of each ending of one character
    std::array<uint16_t, 256> last_characters_{};  // the endings of one character
    // For each last character of an abbreviation, the characters that can stand before it:
    // the one before it in a row, or for a row of one character the last of an opener.
    std::array<std::bitset<256>, 256> before_last_;
    // The lowest and the highest code among the abbreviations' last characters.
    unsigned char last_lowest_ = UCHAR_MAX, last_highest_ = 0;
};

}  // namespace

std::string format_entry_by_passes(std::string_view raw, std::string_view set) {
    std::string t = std::string(raw) + "\\p";
    if (set != "maindict") return t;
    tidy_before_abbreviations(t, pass);
    expand_abbreviations_by_passes(t);
    tidy_line_breaks(t, pass);
    join_numbered_senses_by_passes(t);
    return t;
}

std::string format_entry(std::string_view raw, std::string_view set) {
    std::string t;
    // The raw entry and its closing line break, in a string made once: only where the scans
    // cannot read the raw entry where it stands.
    auto raw_with_its_break = [&] {
        t.reserve(raw.size() + 2);
        t.append(raw).append("\\p");
    };
    if (set != "maindict") {
        raw_with_its_break();
        return t;
    }
    // Each group of passes in one scan where the text allows it, else pass by pass.
    std::string_view tidied;
    if (!tidy_before_abbreviations_in_one_scan(raw, tidied)) {
        raw_with_its_break();
        tidy_before_abbreviations(t, quick_pass);
        tidied = t;
    }
    std::string_view expanded;
    if (!OneScan::get().expand(tidied, expanded)) {
        if (tidied.data() != t.data()) t.assign(tidied);
        expand_abbreviations_by_passes(t);
        expanded = t;
    }
    if (tidy_line_breaks_and_senses_in_one_scan(expanded, t)) return t;
    if (expanded.data() != t.data()) t.assign(expanded);
    tidy_line_breaks(t, quick_pass);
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
