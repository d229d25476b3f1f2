#include "dictionary/entry_format.h"

#include <bitset>
#include <cstring>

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

std::string format_entry(std::string_view raw, std::string_view set) {
    std::string t = std::string(raw) + "\\p";
    if (set != "maindict") return t;
    pass(t, "\\J", "");
    pass(t, "\\j", "");
    RT_SKIP({
        std::string copy = drop_link_targets(t);
        if (!copy.empty()) t = std::move(copy);
    });
    pass(t, "  ", " ");
    pass(t, "\\p ", "\\p");
    pass(t, " \\p", "\\p");
    pass(t, "\\X", "");
    pass(t, "\\x", "");
    BeforeStops stops(t);
    for (const Abbreviation& row : kAbbreviations) {
        if (!stops.may_hold(row.abbreviation)) continue;
        if (expand(t, row.abbreviation, row.expansion)) stops = BeforeStops(t);
    }
    pass(t, "\\p ", "\\p");
    pass(t, " \\p", "\\p");
    pass(t, "\\p\\p\\p", "\\p\\p");
    pass(t, "\\p\\p", "\\p");
    for (int n = 1; n <= 40; ++n) {
        const size_t before = t.size();
        const std::string num = std::to_string(n);
        pass(t, "\\B" + num + "\\b\\p", "\\B" + num + "\\b ");
        if (t.size() == before) break;
    }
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
