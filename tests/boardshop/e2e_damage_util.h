// Helpers of the damage sweeps: a reader's real file damaged in one line at
// places spread from its start to its end (and in every kind of record it
// holds), in two ways, and the outcome of importing each judged. A damaged
// record must either fail the run with a message naming the file and leave
// the design as it was, or, where the damaged field is one the reader rightly
// ignores, import exactly as the undamaged file does.
#pragma once

#include <cctype>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace e2e_damage {

enum class Damage {
    Letters,  // every digit of the line replaced by 'X'
    Cut,      // the file ends in the middle of the line
};

inline const char* damage_name(Damage d)
{
    return d == Damage::Letters ? "letters" : "cut";
}

// The offsets of each line's first byte.
inline std::vector<std::size_t> line_starts(const std::string& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size();) {
        starts.push_back(at);
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return starts;
}

inline std::string line_at(const std::string& text, const std::vector<std::size_t>& starts, std::size_t i)
{
    const std::size_t end = text.find('\n', starts[i]);
    return text.substr(starts[i], (end == std::string::npos ? text.size() : end) - starts[i]);
}

// The line gives its record kind ("" for none): the first line of each kind
// that holds a digit is a place.
using KindOf = std::function<std::string(const std::string& line)>;

// The first word of a line ("" for a blank one).
inline std::string first_word(const std::string& line)
{
    const std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos)
        return "";
    const std::size_t end = line.find_first_of(" \t\r", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

inline bool has_digit(const std::string& line)
{
    for (char c : line)
        if (std::isdigit(static_cast<unsigned char>(c)))
            return true;
    return false;
}

// Indices of lines with a digit: `count` spread evenly from the first such
// line to the last, and the first of every kind, in file order.
inline std::vector<std::size_t> places(const std::string& text, int count, const KindOf& kind = nullptr)
{
    const std::vector<std::size_t> starts = line_starts(text);
    std::vector<std::size_t> digits;
    for (std::size_t i = 0; i < starts.size(); ++i)
        if (has_digit(line_at(text, starts, i)))
            digits.push_back(i);
    std::set<std::size_t> chosen;
    if (digits.empty())
        return {};
    for (int k = 0; k < count; ++k) {
        const std::size_t pick = count == 1 ? 0 : std::size_t(k) * (digits.size() - 1) / std::size_t(count - 1);
        chosen.insert(digits[pick]);
    }
    if (kind) {
        std::set<std::string> seen;
        for (std::size_t i : digits) {
            const std::string k = kind(line_at(text, starts, i));
            if (!k.empty() && seen.insert(k).second)
                chosen.insert(i);
        }
    }
    return {chosen.begin(), chosen.end()};
}

// The text with line i damaged.
inline std::string damaged(const std::string& text, std::size_t i, Damage d)
{
    const std::vector<std::size_t> starts = line_starts(text);
    const std::string line = line_at(text, starts, i);
    if (d == Damage::Cut)
        return text.substr(0, starts[i] + line.size() / 2);
    std::string out = text;
    for (std::size_t at = starts[i]; at < starts[i] + line.size(); ++at)
        if (std::isdigit(static_cast<unsigned char>(out[at])))
            out[at] = 'X';
    return out;
}

// A saved design without what changes with the run and not with the data:
// the name it was saved as, the view and dates.
inline std::string masked_design(const std::string& text)
{
    std::string kept;
    for (const std::string& line : e2e_test::e2e_lines(text)) {
        const bool varying = line.rfind("DATABASE ", 0) == 0 || line.rfind("WND_CENTER ", 0) == 0 ||
                             line.rfind("WND_EXT ", 0) == 0 || line.rfind("DATE", 0) == 0;
        kept += (varying ? std::string("(masked)") : line) + "\n";
    }
    return kept;
}

// A line of the warning that lists the records an import passed over on
// purpose (each "FILE, line N: ... was passed over." and the count last):
// the import stood, so it names the file without failing it.
inline bool skip_note(const std::string& line)
{
    return line.find(" was passed over.") != std::string::npos ||
           line.find(" record(s) passed over.") != std::string::npos;
}

// What one damaged import gave.
struct Outcome {
    int status;          // the run's exit status (or what the case's own run gave)
    std::string said;    // what the run printed on standard error for this case
    std::string before;  // the design saved before the import
    std::string after;   // the design saved after it
};

// "" when the outcome is one of the two allowed, else what is wrong. `file`
// is the damaged file's name as a message must give it; `clean` the design
// saved after the undamaged import.
inline std::string judge(const Outcome& o, const std::string& file, const std::string& clean)
{
    if (o.before.empty() || o.after.empty())
        return "no design saved before or after the import:\n" + o.said;
    if (o.status == 1) {
        if (o.said.find(file) == std::string::npos)
            return "failed without naming " + file + ":\n" + o.said;
        if (masked_design(o.after) != masked_design(o.before))
            return "failed but the open design changed:\n" + o.said;
        return "";
    }
    if (o.status == 0) {
        if (masked_design(o.after) != masked_design(clean))
            return "exit 0 but the design differs from the undamaged import:\n" + o.said;
        return "";
    }
    return "exit status " + std::to_string(o.status) + ":\n" + o.said;
}

}  // namespace e2e_damage
