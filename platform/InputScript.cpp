/*
 * Turns a text script into a list of timed events and hands them out as time passes. load reads
 * the file and passes its text to parse, which checks each line against the verb table and gives
 * up at the first bad one. ScriptPlayer then walks the finished list with a single index, which
 * works because parse refuses times that go backwards.
 */
#include "platform/InputScript.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

struct Verb {
    const char* name;
    ScriptEvent::Kind kind;
    int numbers;  // numeric arguments after the verb
};

constexpr Verb kVerbs[] = {
    {"press", ScriptEvent::Kind::Press, 2},     {"move", ScriptEvent::Kind::Move, 2},
    {"release", ScriptEvent::Kind::Release, 2}, {"wheel", ScriptEvent::Kind::Wheel, 1},
    {"pinch", ScriptEvent::Kind::Pinch, 1},     {"key", ScriptEvent::Kind::Key, 0},
    {"quit", ScriptEvent::Kind::Quit, 0},
};

// The one-word names SDL gives the keys the engine knows (the script is read
// before SDL starts, so it cannot be asked).
engine::Key keyNamed(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Relies on the letters, the digits and the function keys each having consecutive values in
    // engine::Key.
    auto offset = [](engine::Key first, int by) {
        return static_cast<engine::Key>(static_cast<int>(first) + by);
    };
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return offset(engine::Key::A, name[0] - 'a');
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return offset(engine::Key::Digit0, name[0] - '0');
    // At most three characters reach stoi, so it cannot overflow. "f12" gives n = 12 and an offset
    // of 11 from F1; "f05" is turned away by its leading zero, and "f13" fails the range test and
    // ends as Unknown.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
        name.find_first_not_of("0123456789", 1) == std::string::npos && name[1] != '0') {
        int n = std::stoi(name.substr(1));
        if (n >= 1 && n <= 12) return offset(engine::Key::F1, n - 1);
    }
    struct Named {
        const char* name;
        engine::Key key;
    };
    static constexpr Named kNamed[] = {
        {"space", engine::Key::Space},   {"return", engine::Key::Return},
        {"escape", engine::Key::Escape}, {"backspace", engine::Key::Backspace},
        {"tab", engine::Key::Tab},       {"delete", engine::Key::Delete},
        {"left", engine::Key::Left},     {"right", engine::Key::Right},
        {"up", engine::Key::Up},         {"down", engine::Key::Down},
    };
    for (const Named& n : kNamed)
        if (name == n.name) return n.key;
    return engine::Key::Unknown;
}

// Accepts a word only if all of it is a number: "1.5x" stops after 3 of 4 characters and is
// refused. stod also reads "inf" and "nan", which the isfinite test keeps out, and it throws on
// words that are not numbers or are out of range.
bool readNumber(std::istringstream& in, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    std::size_t used = 0;
    try {
        out = std::stod(word, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == word.size() && std::isfinite(out);
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string& error) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string raw;
    int lineNo = 0;
    double previous = 0;
    // Reads lineNo by reference, so the message names the line being parsed at the time of the
    // call.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(lines, raw)) {
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream in(raw);
        double at = 0;
        std::string first;
        // This read only tells whether anything is left on the line. The stream is then rebuilt so
        // that the same word can be read again as the time.
        if (!(in >> first)) continue;  // blank or comment only
        in = std::istringstream(raw);
        if (!readNumber(in, at) || at < 0) return fail("expected the time in seconds first");
        // Equal times are allowed, and such events keep their order in the file.
        if (at < previous) return fail("events must be in time order");
        previous = at;

        std::string verbName;
        if (!(in >> verbName)) return fail("expected an event after the time");
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs)
            if (verbName == v.name) verb = &v;
        if (!verb) return fail("unknown event \"" + verbName + "\"");

        ScriptEvent event;
        event.at = at;
        event.kind = verb->kind;
        event.line = lineNo;
        // Two slots match the largest count in kVerbs; a verb with more numbers needs a larger
        // array and its own branch below.
        double numbers[2] = {0, 0};
        for (int i = 0; i < verb->numbers; ++i) {
            if (!readNumber(in, numbers[i]))
                return fail(std::string(verb->name) + " wants " + std::to_string(verb->numbers) +
                            " number(s)");
        }
        if (verb->numbers == 2) {
            event.x = static_cast<float>(numbers[0]);
            event.y = static_cast<float>(numbers[1]);
        } else if (verb->numbers == 1) {
            event.amount = static_cast<float>(numbers[0]);
        }
        // Tested after the narrowing to float, so a tiny factor such as 1e-60, which becomes 0, is
        // refused too.
        if (event.kind == ScriptEvent::Kind::Pinch && event.amount <= 0)
            return fail("pinch wants a factor > 0");
        if (event.kind == ScriptEvent::Kind::Key) {
            if (!(in >> event.key)) return fail("key wants a key name");
            event.keyCode = keyNamed(event.key);
            if (event.keyCode == engine::Key::Unknown) return fail("no key \"" + event.key + "\"");
        }
        std::string extra;
        if (in >> extra) return fail("unexpected \"" + extra + "\" at the end");
        script.events.push_back(std::move(event));
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // An empty file parses to a script with no events, which is not an error.
    auto script = parse(text.str(), error);
    if (!script) error = path + ": " + error;
    return script;
}

// Stops at the first event still in the future. If now jumps from 0.05 to 0.25, events at 0.1 and
// 0.2 come out together, in order, and next_ moves past them so neither is given twice.
std::vector<ScriptEvent> ScriptPlayer::due(double now) {
    std::vector<ScriptEvent> out;
    while (next_ < script_.events.size() && script_.events[next_].at <= now)
        out.push_back(script_.events[next_++]);
    return out;
}

}  // namespace platform
