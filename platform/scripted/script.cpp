/*
 * Reads a script line by line into ScriptAction values. The small readers at the top share one
 * convention: each takes its piece off the front of `rest`, so the calls must come in the order of
 * the arguments on the line. ParseLine finds the verb, lets ReadArguments fill the fields that
 * verb uses, and then checks that nothing is left over. A bad line does not stop the reading; it
 * yields an action of the verb kInvalid with its error text.
 */
#include "platform/scripted/script.h"

#include <charconv>
#include <iterator>

#include "platform/scripted/quoting.h"

namespace platform {

namespace {

// A carriage return counts as a blank, so scripts with CR LF line ends read the same as those with
// LF alone.
void SkipBlanks(std::string_view& rest) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r')) {
        rest.remove_prefix(1);
    }
}

// Gives an empty word at the end of the line, which the callers take as a missing argument.
std::string_view Word(std::string_view& rest) {
    SkipBlanks(rest);
    size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t' && rest[end] != '\r') ++end;
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// The whole word must be a number that fits an int: "-3" is read, while "12x", "+3" and an
// overflowing value are refused.
bool Number(std::string_view& rest, int& value) {
    const std::string_view word = Word(rest);
    if (word.empty()) return false;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc{} && end == word.data() + word.size();
}

bool Text(std::string_view& rest, std::string& text) {
    SkipBlanks(rest);
    auto unquoted = Unquote(rest);
    if (!unquoted) return false;
    text = std::move(*unquoted);
    return true;
}

struct KeyName {
    std::string_view name;
    Key key;
};
constexpr KeyName kKeys[] = {
    {"F1", Key::kF1},     {"ESCAPE", Key::kEscape}, {"ENTER", Key::kEnter},   {"TAB", Key::kTab},
    {"UP", Key::kUp},     {"DOWN", Key::kDown},     {"PAGEUP", Key::kPageUp}, {"PAGEDOWN", Key::kPageDown},
    {"HOME", Key::kHome}, {"END", Key::kEnd},
};

// NAME, SHIFT+NAME, CTRL+ and a letter, or F2 to F12 (menu shortcuts).
bool ReadKey(std::string_view name, ScriptAction& action) {
    // Needs exactly one upper-case letter after the plus sign: "CTRL+S" is read, while "CTRL+s"
    // and "CTRL+F1" match nothing further down either and are refused.
    if (name.size() == 6 && name.starts_with("CTRL+") && name[5] >= 'A' && name[5] <= 'Z') {
        action.shortcut = name[5];
        return true;
    }
    constexpr std::string_view kFunctionKeys[] = {"F2", "F3", "F4",  "F5",  "F6", "F7",
                                                  "F8", "F9", "F10", "F11", "F12"};
    for (size_t k = 0; k < std::size(kFunctionKeys); ++k) {
        if (name != kFunctionKeys[k]) continue;
        // The table starts at F2, hence the 2: "F10" stands at index 8 and gives 10.
        action.function_key = static_cast<int>(k) + 2;
        return true;
    }
    // The function keys were compared before the prefix is removed, so "SHIFT+F5" is refused,
    // while "SHIFT+F1" and "SHIFT+TAB" are found in kKeys.
    if (name.starts_with("SHIFT+")) {
        action.shift = true;
        name.remove_prefix(6);
    }
    for (const KeyName& known : kKeys) {
        if (known.name != name) continue;
        action.key = known.key;
        return true;
    }
    return false;
}

bool ReadAnswer(std::string_view name, ScriptAction& action) {
    if (name == "ok") {
        action.answer = BoxAnswer::kOk;
    } else if (name == "yes") {
        action.answer = BoxAnswer::kYes;
    } else if (name == "no") {
        action.answer = BoxAnswer::kNo;
    } else if (name == "cancel") {
        action.answer = BoxAnswer::kCancel;
    } else {
        return false;
    }
    return true;
}

// Reads the arguments of the action's verb; false when they do not fit.
bool ReadArguments(std::string_view& rest, ScriptAction& a) {
    // The && chains read the arguments from left to right and stop at the first that does not fit.
    switch (a.verb) {
        case Verb::kMenu:
        case Verb::kMenuHelp:
        case Verb::kMenuState:
            return Number(rest, a.number);
        case Verb::kMenuKeys:
            a.text = std::string(Word(rest));
            return !a.text.empty();
        case Verb::kType:
            return Number(rest, a.id) && Text(rest, a.text);
        case Verb::kFocus:
        case Verb::kClick:
        case Verb::kDump:
        case Verb::kPlace:
            return Number(rest, a.id);
        case Verb::kWait:
            return Number(rest, a.number) && a.number >= 0;
        case Verb::kCheck:
            return Number(rest, a.id) && Number(rest, a.number) && (a.number == 0 || a.number == 1);
        case Verb::kSelect:
        case Verb::kDoubleClick:
            return Number(rest, a.id) && Number(rest, a.number);
        case Verb::kDoubleClickAt:
            return Number(rest, a.id) && Number(rest, a.point.x) && Number(rest, a.point.y);
        case Verb::kKey:
            return ReadKey(Word(rest), a);
        case Verb::kAnswer:
            return ReadAnswer(Word(rest), a);
        case Verb::kSnapshot:
            return Number(rest, a.id) && Text(rest, a.text);
        case Verb::kChangeDirectory:
        case Verb::kDrop:
            return Text(rest, a.text);
        case Verb::kLeftClick:
        case Verb::kCaption:
        case Verb::kQuit:
        case Verb::kFocused:
            return true;
        case Verb::kInvalid:
            return false;
    }
    return false;
}

struct VerbName {
    std::string_view name;
    Verb verb;
};
constexpr VerbName kVerbs[] = {
    {"menu", Verb::kMenu},
    {"menuhelp", Verb::kMenuHelp},
    {"menukeys", Verb::kMenuKeys},
    {"menustate", Verb::kMenuState},
    {"focused", Verb::kFocused},
    {"place", Verb::kPlace},
    {"drop", Verb::kDrop},
    {"type", Verb::kType},
    {"focus", Verb::kFocus},
    {"click", Verb::kClick},
    {"check", Verb::kCheck},
    {"select", Verb::kSelect},
    {"dblclick", Verb::kDoubleClick},
    {"dblclickat", Verb::kDoubleClickAt},
    {"key", Verb::kKey},
    {"lclick", Verb::kLeftClick},
    {"answer", Verb::kAnswer},
    {"dump", Verb::kDump},
    {"caption", Verb::kCaption},
    {"snapshot", Verb::kSnapshot},
    {"cd", Verb::kChangeDirectory},
    {"quit", Verb::kQuit},
    {"wait", Verb::kWait},
};

ScriptAction ParseLine(int number, std::string_view line) {
    ScriptAction action;
    action.line = number;
    std::string_view rest = line;
    const std::string_view verb = Word(rest);
    // Without a match the verb keeps its default, kInvalid, which has no name in the table.
    for (const VerbName& known : kVerbs) {
        if (known.name == verb) action.verb = known.verb;
    }
    if (action.verb == Verb::kInvalid) {
        action.error = "unknown action \"" + std::string(verb) + "\"";
        return action;
    }
    const bool read = ReadArguments(rest, action);
    SkipBlanks(rest);
    // After the arguments only blanks or a comment may follow: "click 5 # go" is read, "click 5 6"
    // is malformed.
    if (!read || !(rest.empty() || rest.front() == '#')) {
        action.verb = Verb::kInvalid;
        action.error = "malformed arguments of " + std::string(verb);
    }
    return action;
}

// The view is taken by value, so skipping blanks here leaves the caller's line as it was.
bool BlankOrComment(std::string_view line) {
    SkipBlanks(line);
    return line.empty() || line.front() == '#';
}

}  // namespace

std::vector<ScriptAction> ParseScript(std::string_view script) {
    std::vector<ScriptAction> actions;
    int number = 0;
    while (!script.empty()) {
        const size_t end = script.find('\n');
        const std::string_view line = script.substr(0, end);
        // Blank and comment lines are counted too, so the number in an error is the line's place
        // in the script, from 1.
        ++number;
        if (!BlankOrComment(line)) actions.push_back(ParseLine(number, line));
        // The last line may lack its line feed. Without this break, npos + 1 would wrap to 0,
        // nothing would be removed and the loop would not end.
        if (end == std::string_view::npos) break;
        script.remove_prefix(end + 1);
    }
    return actions;
}

}  // namespace platform
