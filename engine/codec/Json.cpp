/*
 * Holds the JSON tree's behaviour, reads text into it and writes it back. ParseJson drops a byte
 * order mark, passes lenient input through Repair, and lets nlohmann's SAX parser drive Builder,
 * which assembles the tree on a stack of open containers. Repair and Builder share a list of
 * overflowing numbers, matched by counting number tokens, so both must count alike. WriteJson
 * walks the tree recursively. Objects keep their members in insertion order and find them by
 * linear search.
 */
#include "engine/codec/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
// Accessors return these by reference when a value has another kind or a key is missing, so they
// must stay unchanged and outlive their users.
const std::string kEmptyString;
const JsonArray kEmptyArray;
const JsonObject kEmptyObject;
const JsonValue kNull;
}  // namespace

// Compares the keys one after another, so the cost grows with the number of members. The pointer
// refers into entries_ and must not be kept across changes to the object.
const JsonValue* JsonObject::Find(std::string_view key) const {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}
JsonValue* JsonObject::Find(std::string_view key) {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}
// Replacing a value keeps the member's place. Setting a, b and then a again leaves the order a, b
// with the later value for a, and keys stay unique.
JsonValue& JsonObject::Set(std::string key, JsonValue v) {
    if (JsonValue* f = Find(key)) { *f = std::move(v); return *f; }
    entries_.emplace_back(std::move(key), std::move(v));
    return entries_.back().second;
}
// Looking up a missing key adds it with a null value; use Find to test for a key without changing
// the object.
JsonValue& JsonObject::operator[](const std::string& key) {
    if (JsonValue* f = Find(key)) return *f;
    entries_.emplace_back(key, JsonValue());
    return entries_.back().second;
}
bool JsonObject::Erase(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->first == key) { entries_.erase(it); return true; }
    return false;
}

// Starts from the default value and leaves the copying to the assignment operator, so there is one
// place that knows how to copy.
JsonValue::JsonValue(const JsonValue& o) { *this = o; }
JsonValue& JsonValue::operator=(const JsonValue& o) {
    if (this == &o) return *this;
    // Deep copy so that values behave as values.
    switch (o.GetKind()) {
        // Copying the shared_ptr alone would make both values edit the same array. Copying the
        // JsonArray copies its elements through this class again, so nested containers are
        // separated too.
        case Kind::Array: v_ = std::make_shared<JsonArray>(*std::get<4>(o.v_)); break;
        case Kind::Object: v_ = std::make_shared<JsonObject>(*std::get<5>(o.v_)); break;
        default: v_ = o.v_; break;
    }
    return *this;
}

// The numbers given to std::get are positions in the variant: 1 bool, 2 number, 3 string, 4 array,
// 5 object. Reordering the alternatives means changing all these accessors. A value of another
// kind gives the fallback; nothing is converted.
bool JsonValue::AsBool(bool fb) const { return IsBool() ? std::get<1>(v_) : fb; }
double JsonValue::AsNumber(double fb) const { return IsNumber() ? std::get<2>(v_) : fb; }
int JsonValue::AsInt(int fb) const {
    if (!IsNumber()) return fb;
    double d = std::get<2>(v_);
    // Checked before the cast because converting an out-of-range double to int is undefined. In
    // range, the cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (!std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0) return fb;
    return static_cast<int>(d);
}
const std::string& JsonValue::AsString() const { return IsString() ? std::get<3>(v_) : kEmptyString; }
// Returns a copy, since the fallback may be a temporary that ends with the call.
std::string JsonValue::AsString(const std::string& fb) const { return IsString() ? std::get<3>(v_) : fb; }
const JsonArray& JsonValue::AsArray() const { return IsArray() ? *std::get<4>(v_) : kEmptyArray; }
const JsonObject& JsonValue::AsObject() const { return IsObject() ? *std::get<5>(v_) : kEmptyObject; }
// A value of any other kind is replaced by an empty array and its old content is lost. Check the
// kind first where that matters.
JsonArray& JsonValue::MutableArray() {
    if (!IsArray()) v_ = std::make_shared<JsonArray>();
    return *std::get<4>(v_);
}
JsonObject& JsonValue::MutableObject() {
    if (!IsObject()) v_ = std::make_shared<JsonObject>();
    return *std::get<5>(v_);
}
const JsonValue* JsonValue::Find(std::string_view key) const { return IsObject() ? AsObject().Find(key) : nullptr; }
// A missing key or a value that is not an object gives the shared null, so lookups can be chained:
// v["a"]["b"] is null when "a" is absent.
const JsonValue& JsonValue::operator[](std::string_view key) const {
    const JsonValue* f = Find(key);
    return f ? *f : kNull;
}

// Arrays compare in order, objects without regard to order.
bool JsonValue::operator==(const JsonValue& o) const {
    if (GetKind() != o.GetKind()) return false;
    switch (GetKind()) {
        case Kind::Null: return true;
        case Kind::Bool: return AsBool() == o.AsBool();
        case Kind::Number: return AsNumber() == o.AsNumber();
        case Kind::String: return AsString() == o.AsString();
        case Kind::Array: return AsArray() == o.AsArray();
        case Kind::Object: {
            const auto& a = AsObject();
            const auto& b = o.AsObject();
            // Equal sizes plus every key of a found in b is enough, because Set and operator[]
            // never add a key twice.
            if (a.Size() != b.Size()) return false;
            for (auto& [k, v] : a) {
                const JsonValue* bv = b.Find(k);
                if (!bv || !(*bv == v)) return false;
            }
            return true;
        }
    }
    return false;
}

namespace {

// SAX handler that builds our tree directly (keeps key order, bounds depth).
class Builder : public nlohmann::json_sax<nlohmann::json> {
public:
    // overflows: ordinals (in document order) of the number tokens that
    // stand for an out-of-range value, with its sign (see Repair).
    Builder(const JsonParseOptions& o, std::vector<std::pair<size_t, bool>> overflows)
        : opt_(o), overflows_(std::move(overflows)) {}
    // Filled when the outermost value is complete; until then the tree lives in stack_.
    std::optional<JsonValue> result;
    std::string error;

    bool null() override { return Put(JsonValue()); }
    bool boolean(bool v) override { return Put(JsonValue(v)); }
    // Every number is held as a double, so integers beyond 2^53 can lose their low digits:
    // 9007199254740993 becomes 9007199254740992.
    bool number_integer(number_integer_t v) override { return Num(static_cast<double>(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Num(static_cast<double>(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Num(v); }
    bool string(string_t& v) override { return Put(JsonValue(std::move(v))); }
    bool binary(binary_t&) override { return Put(JsonValue()); }
    bool start_object(std::size_t) override { return Open(JsonValue(JsonObject())); }
    // Kept in the slot of the innermost open object until Put receives the value that belongs to
    // it.
    bool key(string_t& k) override { keys_.back() = std::move(k); return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(JsonValue(JsonArray())); }
    bool end_array() override { return Close(); }
    // Returning false stops the parser, so this message is the one ParseJson reports.
    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& ex) override {
        error = "JSON parse error at byte " + std::to_string(pos) + ": " + ex.what();
        return false;
    }

private:
    // All number events come through here, which keeps numbers_ in step with Repair's count. For
    // [1, -1e999, 2] Repair passes on [1, 0, 2] and the pair (1, true), and the second number
    // becomes minus infinity here.
    bool Num(double d) {
        const size_t ordinal = numbers_++;
        // The list is in document order, so a single cursor is enough and no search is needed.
        if (nextOverflow_ < overflows_.size() && overflows_[nextOverflow_].first == ordinal)
            d = overflows_[nextOverflow_++].second ? -std::numeric_limits<double>::infinity()
                                                    : std::numeric_limits<double>::infinity();
        if (opt_.numbersAsFloat) d = static_cast<double>(static_cast<float>(d));
        return Put(JsonValue(d));
    }
    bool Open(JsonValue v) {
        // Only containers count toward the depth. With maxDepth 2, [[1]] is accepted and [[[1]]]
        // stops at the third bracket.
        if (static_cast<int>(stack_.size()) >= opt_.maxDepth) {
            error = "JSON nesting deeper than " + std::to_string(opt_.maxDepth);
            return false;
        }
        stack_.push_back(std::move(v));
        // Arrays get a key slot as well, though they never use it, so that stack_ and keys_ grow
        // and shrink together.
        keys_.emplace_back();
        return true;
    }
    // The finished container must leave both stacks before Put, which then finds its parent on
    // top, or an empty stack for the root.
    bool Close() {
        JsonValue v = std::move(stack_.back());
        stack_.pop_back();
        keys_.pop_back();
        return Put(std::move(v));
    }
    bool Put(JsonValue v) {
        if (stack_.empty()) { result = std::move(v); return true; }
        JsonValue& top = stack_.back();
        // An open container is an array or an object, so the Mutable calls return the existing one
        // and never replace it. A repeated key in an object keeps its first place and takes the
        // last value.
        if (top.IsArray()) top.MutableArray().push_back(std::move(v));
        else top.MutableObject().Set(keys_.back(), std::move(v));
        return true;
    }
    JsonParseOptions opt_;
    std::vector<std::pair<size_t, bool>> overflows_;
    // Index of the next entry of overflows_ still to be matched.
    size_t nextOverflow_ = 0;
    // Number tokens seen so far, which is also the ordinal of the next one.
    size_t numbers_ = 0;
    // Open containers, outermost first; a child is moved into its parent only when it closes.
    std::vector<JsonValue> stack_;
    std::vector<std::string> keys_;
};

// ---- lenient reading ----

// Length of the well-formed UTF-8 sequence at s[i], or 0 when the bytes
// there are not one (overlong forms, surrogates and values above U+10FFFF
// are not well-formed).
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    // Reading past the end gives 0, which is no continuation byte, so a sequence cut off by the
    // end of the text returns 0 without separate length checks.
    auto at = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    auto cont = [](unsigned c, unsigned lo = 0x80, unsigned hi = 0xBF) { return c >= lo && c <= hi; };
    const unsigned c = at(0);
    if (c < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms.
    if (c >= 0xC2 && c <= 0xDF) return cont(at(1)) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // The second byte carries the special limits: E0 A0 starts at U+0800, the first that needs
        // three bytes, and ED 9F stops at U+D7FF, just before the surrogates.
        const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return cont(at(1), lo, hi) && cont(at(2)) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // F0 90 starts at U+10000 and F4 8F ends at U+10FFFF.
        const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return cont(at(1), lo, hi) && cont(at(2)) && cont(at(3)) ? 4 : 0;
    }
    return 0;
}

// Reads exactly four hex digits, or gives -1 when the text ends early or another character is
// among them. "D83D" gives 55357.
int HexValue(std::string_view s, size_t i) {
    if (i + 4 > s.size()) return -1;
    int v = 0;
    for (size_t k = i; k < i + 4; ++k) {
        const char c = s[k];
        v <<= 4;
        if (c >= '0' && c <= '9') v |= c - '0';
        else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
        else return -1;
    }
    return v;
}

// Whether a number token overflows the double range (too large, not too
// small: an underflow reads as 0, as it always did).
bool Overflows(std::string_view token) {
    double d = 0;
    const auto r = std::from_chars(token.data(), token.data() + token.size(), d);
    // from_chars reports the same error for values too large and too small, so the decimal
    // magnitude below has to tell them apart. A token it did not read to the end is not treated as
    // an overflow.
    if (r.ec != std::errc::result_out_of_range || r.ptr != token.data() + token.size()) return false;
    // Decimal magnitude: digits before the point (leading zeros aside), or
    // minus the zeros after it, plus the exponent.
    size_t i = token[0] == '-' ? 1 : 0;
    // "1e400" has magnitude 1 and exponent 400, a sum of 401, so it overflows. "1e-400" sums to
    // -399 and does not.
    long long magnitude = 0;
    bool seenDigit = false;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        if (seenDigit || token[i] != '0') { seenDigit = true; ++magnitude; }
    if (i < token.size() && token[i] == '.')
        for (++i; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
            if (seenDigit) continue;
            if (token[i] != '0') seenDigit = true;
            else --magnitude;
        }
    long long exponent = 0;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        const bool negative = i < token.size() && token[i] == '-';
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
        // The cap keeps a very long exponent from overflowing the integer while leaving it far
        // beyond the double range.
        for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
            exponent = std::min<long long>(exponent * 10 + (token[i] - '0'), 1000000000);
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

// The lenient form of `text` (see JsonParseOptions::lenient): repaired
// strings, and each overflowing number token replaced by 0, its ordinal
// among the text's number tokens and its sign noted in *overflows. Only
// the parts of a well-formed text need to come out right: in a malformed
// one the parser reports the fault anyway.
std::string Repair(std::string_view text, std::vector<std::pair<size_t, bool>>* overflows,
                   std::vector<std::string>* repairs) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    constexpr size_t kMaxNotes = 8;
    // Counts every repair, including those past kMaxNotes: ten repairs give eight entries and "and
    // 2 more".
    size_t notes = 0;
    // The position is an offset into the text as Repair receives it, after ParseJson has dropped a
    // byte order mark.
    auto note = [&](size_t at, const char* what) {
        if (notes++ < kMaxNotes) repairs->push_back("byte " + std::to_string(at) + ": " + what);
    };
    std::string out;
    // Only a first estimate: a raw control character grows from one byte to six.
    out.reserve(text.size());
    size_t numbers = 0;
    size_t i = 0;
    // Takes in signs and exponent letters, so "-1.5e+3" is one token and counts once.
    auto isNumberChar = [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            out += c;
            ++i;
            while (i < text.size() && text[i] != '"') {
                const unsigned char b = static_cast<unsigned char>(text[i]);
                if (b == '\\') {
                    if (i + 1 < text.size() && text[i + 1] == 'u') {
                        const int u = HexValue(text, i + 2);
                        if (u >= 0xD800 && u <= 0xDBFF) {
                            // HexValue checks its own bounds and gives -1 at the end of the text,
                            // so a cut-off second escape counts as unpaired.
                            const bool paired = i + 7 < text.size() && text[i + 6] == '\\' && text[i + 7] == 'u' &&
                                                HexValue(text, i + 8) >= 0xDC00 && HexValue(text, i + 8) <= 0xDFFF;
                            // A good pair is copied whole, 12 characters, so its second half never
                            // reaches the lone low surrogate test. For a lone one only its own 6
                            // characters are replaced, and what follows is examined afresh.
                            if (paired) { out.append(text.substr(i, 12)); i += 12; }
                            else { note(i, "a lone surrogate escape, read as U+FFFD"); out += "\\ufffd"; i += 6; }
                            continue;
                        }
                        if (u >= 0xDC00 && u <= 0xDFFF) {
                            note(i, "a lone surrogate escape, read as U+FFFD");
                            out += "\\ufffd";
                            i += 6;
                            continue;
                        }
                    }
                    // The backslash and the character after it are copied together. Otherwise the
                    // quote in \" would end the string in the loop condition.
                    out += text[i++];
                    if (i < text.size()) out += text[i++];
                    continue;
                }
                if (b < 0x20) {
                    note(i, "a control character in a string, taken as it is");
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", b);
                    out += buf;
                    ++i;
                    continue;
                }
                const size_t n = Utf8SequenceLength(text, i);
                // One byte is replaced at a time, so two bad bytes in a row give two replacement
                // characters, and the loop moves on each time.
                if (n == 0) {
                    note(i, "not UTF-8, read as U+FFFD");
                    out += kReplacement;
                    ++i;
                    continue;
                }
                out.append(text.substr(i, n));
                i += n;
            }
            // Copies the closing quote. In an unterminated string there is none, and the parser
            // reports that.
            if (i < text.size()) out += text[i++];
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i;
            while (end < text.size() && isNumberChar(text[end])) ++end;
            const std::string_view token = text.substr(i, end - i);
            if (Overflows(token)) {
                overflows->emplace_back(numbers, token[0] == '-');
                // A plain 0 keeps the token in place, so the parser still raises one number event
                // for it and the ordinals stay aligned.
                out += '0';
            } else {
                out.append(token);
            }
            ++numbers;
            i = end;
            continue;
        }
        // Digits are taken along with the letters, so the 5 in "e5" is not counted as a number.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            // true, false, null (or garbage): not numbers, whatever letters they hold
            while (i < text.size() && ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z') ||
                                       (text[i] >= '0' && text[i] <= '9')))
                out += text[i++];
            continue;
        }
        const size_t n = Utf8SequenceLength(text, i);
        // No note is made here: outside strings such a byte is not valid JSON, and the parser
        // rejects the replacement character too.
        if (n == 0) { out += kReplacement; ++i; continue; }
        out.append(text.substr(i, n));
        i += n;
    }
    if (notes > kMaxNotes) repairs->push_back("and " + std::to_string(notes - kMaxNotes) + " more");
    return out;
}

void WriteString(std::string& out, std::string_view s) {
    out += '"';
    // Bytes are taken as unsigned so that those from 0x80 up do not compare as negative and fall
    // under 0x20. They are copied as they are, so UTF-8 text stays readable and is not checked.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void WriteNumber(std::string& out, double d) {
    // JSON has no notation for infinity or NaN, so an infinity from lenient reading is written
    // back as null.
    if (!std::isfinite(d)) { out += "null"; return; }
    // Whole values below 1e15 are exact in a double and are printed in full. Without this branch
    // 100000 would come out as "1e+05", which also reads back the same and needs just one digit.
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        out += buf;
        return;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", d);
    // Prefer the shortest text that reads back the same.
    for (int p = 1; p <= 17; ++p) {
        // 0.1 is done at one digit. The same number narrowed to a float on reading needs all 17:
        // 0.10000000149011612.
        char t[40];
        std::snprintf(t, sizeof t, "%.*g", p, d);
        if (std::strtod(t, nullptr) == d) { out += t; return; }
    }
    out += buf;
}

void Write(std::string& out, const JsonValue& v, int indent, int depth) {
    auto nl = [&](int d) {
        // A negative indent puts everything on one line. Zero still breaks lines, but without
        // leading spaces.
        if (indent < 0) return;
        out += '\n';
        out.append(static_cast<size_t>(indent * d), ' ');
    };
    switch (v.GetKind()) {
        case JsonValue::Kind::Null: out += "null"; break;
        case JsonValue::Kind::Bool: out += v.AsBool() ? "true" : "false"; break;
        case JsonValue::Kind::Number: WriteNumber(out, v.AsNumber()); break;
        case JsonValue::Kind::String: WriteString(out, v.AsString()); break;
        case JsonValue::Kind::Array: {
            const auto& a = v.AsArray();
            out += '[';
            for (size_t i = 0; i < a.size(); ++i) {
                if (i) out += ',';
                nl(depth + 1);
                Write(out, a[i], indent, depth + 1);
            }
            // An empty array stays "[]"; otherwise the closing bracket goes on its own line at the
            // parent's depth.
            if (!a.empty()) nl(depth);
            out += ']';
            break;
        }
        case JsonValue::Kind::Object: {
            const auto& o = v.AsObject();
            out += '{';
            bool first = true;
            for (auto& [k, val] : o) {
                if (!first) out += ',';
                first = false;
                nl(depth + 1);
                WriteString(out, k);
                out += indent < 0 ? ":" : ": ";
                Write(out, val, indent, depth + 1);
            }
            if (!o.Empty()) nl(depth);
            out += '}';
            break;
        }
    }
}

}  // namespace

JsonParseResult ParseJson(std::string_view text, JsonParseOptions options) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    std::vector<std::pair<size_t, bool>> overflows;
    std::string repaired;
    JsonParseResult r;
    if (options.lenient) {
        // text now points into repaired, which therefore has to live until parsing is over.
        repaired = Repair(text, &overflows, &r.repairs);
        text = repaired;
    }
    Builder b(options, std::move(overflows));
    bool ok = false;
    try {
        // The last argument makes the parser reject anything but white space after the first
        // value.
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &b, nlohmann::json::input_format_t::json, true);
    } catch (const std::exception& e) {
        b.error = e.what();
        ok = false;
    }
    // A value is handed out only after a complete parse; a partly built tree is dropped. On
    // failure the error text is never empty, and the repairs noted so far stay in the result.
    if (ok && b.result) r.value = std::move(b.result);
    else r.error = b.error.empty() ? "JSON parse error" : b.error;
    return r;
}

std::string WriteJson(const JsonValue& v, int indent) {
    std::string out;
    Write(out, v, indent, 0);
    return out;
}

// Uses the same escaping as WriteJson, quotes included: a"b gives "a\"b".
std::string JsonQuote(std::string_view s) {
    std::string out;
    WriteString(out, s);
    return out;
}

}  // namespace engine
