// Mesh file readers (.obj and the JSON .mesh form); see Mesh.h.
#include "engine/render/Mesh.h"

#include "engine/codec/Json.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <map>
#include <string_view>
#include <tuple>

namespace engine {

namespace {
// Upper limit of 4,194,304 vertices, applied by both readers: ParseObj counts the distinct corners
// it has created, ParseMeshJson the triples in "vertices".
constexpr size_t kMaxVertices = 1u << 22;

// "i", "i/t", "i//n", "i/t/n"; 1-based, negative counts from the end.
bool ParseFaceRef(const std::string& tok, int nv, int nt, int nn, int& v, int& t, int& n) {
    // A part left at 0 means "not given". That works because a written 0 is refused below, so
    // "5//7" becomes {5, 0, 7} and has no texture reference.
    int parts[3] = {0, 0, 0};
    int which = 0;
    size_t start = 0;
    // The loop runs one step past the last character so that the end of the token closes the final
    // part just as a slash does.
    for (size_t i = 0; i <= tok.size(); ++i) {
        if (i == tok.size() || tok[i] == '/') {
            if (which > 2) return false;
            std::string s = tok.substr(start, i - start);
            if (!s.empty()) {
                char* end = nullptr;
                long x = std::strtol(s.c_str(), &end, 10);
                // Trailing characters such as "3x" fail here. The range check comes before the
                // cast because long can be wider than int, and it keeps the sums in fix from
                // overflowing.
                if (*end != '\0' || x == 0 || x > INT_MAX || x < -INT_MAX) return false;
                parts[which] = static_cast<int>(x);
            }
            ++which;
            start = i + 1;
        }
    }
    // Turns a file reference into a 0-based index. With 10 entries read so far, 1 gives 0, 10
    // gives 9 and -1 also gives 9.
    auto fix = [](int x, int count) { return x < 0 ? count + x : x - 1; };
    v = fix(parts[0], nv);
    t = parts[1] ? fix(parts[1], nt) : -1;
    n = parts[2] ? fix(parts[2], nn) : -1;
    // The counts are those at the time the face is read, so a face can name only entries that
    // stand above it in the file, by positive numbers too.
    return v >= 0 && v < nv && t < nt && n < nn && parts[0] != 0;
}
}  // namespace

namespace {

// One line of an .obj file, read as a stream of the standard library reads
// it (`line >> word`, `line >> number`), without the cost of a stream.
class LineReader {
public:
    // Keeps pointers into the caller's text without copying it, so that text must outlive the
    // reader. Word and Float both move the same position forward, and a failed Float does not move
    // it back.
    explicit LineReader(std::string_view line) : p_(line.data()), end_(line.data() + line.size()) {}

    // The next run of characters up to white space; false at the end.
    bool Word(std::string& out) {
        SkipSpace();
        if (p_ == end_) return false;
        const char* start = p_;
        while (p_ != end_ && !IsSpace(*p_)) ++p_;
        out.assign(start, p_);
        return true;
    }

    // A float as `std::istream >> float` takes it in the C locale: after
    // white space the longest run of [sign] digits [. digits] [e [sign]
    // digits], which must then read whole as a finite number (an overflow
    // fails, an underflow gives the tiny value).
    bool Float(float& out) {
        SkipSpace();
        char buf[64];
        size_t n = 0;
        std::string big;
        // Collects the number's characters in the stack buffer, which avoids an allocation for
        // ordinary numbers. The 64th character moves what was gathered into the string, and n then
        // stays at 63, so each later character goes there too.
        auto put = [&](char c) {
            if (n < sizeof buf - 1) buf[n++] = c;
            else {
                if (big.empty()) big.assign(buf, n);
                big += c;
            }
        };
        if (p_ != end_ && (*p_ == '+' || *p_ == '-')) put(*p_++);
        bool mantissa = false, dot = false, sci = false;
        while (p_ != end_) {
            const char c = *p_;
            if (c >= '0' && c <= '9') {
                put(c);
                mantissa = true;
            } else if (c == '.' && !dot && !sci) {
                // A second dot, or a dot after the exponent, ends the run: "1.2.3" yields 1.2 and
                // leaves ".3" for the next read.
                put(c);
                dot = true;
            } else if ((c == 'e' || c == 'E') && !sci && mantissa) {
                put('e');
                sci = true;
                if (++p_ == end_) break;
                // A sign directly after the exponent letter is taken here and stepped over below.
                // Any other character goes back to the loop unconsumed, so it is judged by the
                // usual rules.
                if (*p_ == '+' || *p_ == '-') put(*p_);
                else continue;
            } else {
                break;
            }
            ++p_;
        }
        const char* s = buf;
        if (!big.empty()) s = big.c_str();
        else buf[n] = '\0';
        // Created once and kept for the life of the process. Parsing with an explicit C locale
        // keeps '.' as the decimal point even when the process locale uses a comma.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
        char* stop = nullptr;
        const float v = strtof_l(s, &stop, c);
        // An empty run or a lone sign converts nothing (stop == s), while "1e" stops at the 'e'
        // and fails as incomplete. The output is written only on success.
        if (stop == s || *stop != '\0' || v == std::numeric_limits<float>::infinity() ||
            v == -std::numeric_limits<float>::infinity())
            return false;
        out = v;
        return true;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
    void SkipSpace() {
        while (p_ != end_ && IsSpace(*p_)) ++p_;
    }
    const char* p_;
    const char* end_;
};

}  // namespace

// Positions, texture coordinates and normals go into separate pools, and faces pick from them to
// build the mesh's parallel vertex arrays. Keywords not handled here are skipped, as are extra
// values after the ones read. On failure the mesh may already be partly filled, so the caller
// should discard it.
bool Mesh::ParseObj(const std::string& text, Mesh& out, std::string& error) {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> tex;
    // Maps each v/t/n combination to the vertex made for it. Corners share a vertex only when all
    // three agree, so a cube of 8 positions with a separate normal per face becomes 24 vertices.
    std::map<std::tuple<int, int, int>, uint32_t> seen;
    bool anyNormals = false;
    out.submeshes.assign(1, {});
    std::string kind, tok;
    std::vector<uint32_t> poly;
    int lineNo = 0;
    // Lines end at '\n' (a '\r' before it is white space to the reader).
    for (size_t at = 0; at < text.size();) {
        size_t nl = text.find('\n', at);
        // The last line may lack a newline. The next start then lies past the end of the text,
        // which ends the loop.
        if (nl == std::string::npos) nl = text.size();
        LineReader ls(std::string_view(text).substr(at, nl - at));
        at = nl + 1;
        ++lineNo;
        if (!ls.Word(kind) || kind[0] == '#') continue;
        if (kind == "v" || kind == "vn") {
            Vector3 p;
            if (!ls.Float(p.x) || !ls.Float(p.y) || !ls.Float(p.z)) { error = "bad vertex on line " + std::to_string(lineNo); return false; }
            (kind == "v" ? pos : nrm).push_back(p);
        } else if (kind == "vt") {
            Vector2 t;
            if (!ls.Float(t.x) || !ls.Float(t.y)) { error = "bad texture coordinate on line " + std::to_string(lineNo); return false; }
            tex.push_back(t);
        } else if (kind == "usemtl" || kind == "g" || kind == "o") {
            // A material change before any face of the current sub-mesh adds nothing, so
            // consecutive ones don't leave empty sub-meshes behind.
            if (kind == "usemtl" && !out.submeshes.back().empty()) out.submeshes.emplace_back();
        } else if (kind == "f") {
            poly.clear();
            while (ls.Word(tok)) {
                int v, t, n;
                if (!ParseFaceRef(tok, static_cast<int>(pos.size()), static_cast<int>(tex.size()),
                                  static_cast<int>(nrm.size()), v, t, n)) {
                    error = "bad face on line " + std::to_string(lineNo);
                    return false;
                }
                auto key = std::make_tuple(v, t, n);
                auto it = seen.find(key);
                if (it == seen.end()) {
                    if (out.vertices.size() >= kMaxVertices) { error = "too many vertices"; return false; }
                    out.vertices.push_back(pos[v]);
                    // Each new vertex gets an entry in uv and normals even when the corner names
                    // none, which keeps both arrays the same length as the positions.
                    out.uv.push_back(t >= 0 ? tex[t] : Vector2{});
                    out.normals.push_back(n >= 0 ? nrm[n] : Vector3{});
                    anyNormals |= n >= 0;
                    it = seen.emplace(key, static_cast<uint32_t>(out.vertices.size() - 1)).first;
                }
                poly.push_back(it->second);
            }
            if (poly.size() < 3) { error = "face with fewer than 3 corners on line " + std::to_string(lineNo); return false; }
            // Fans the polygon around its first corner and keeps the winding: corners 0, 1, 2, 3
            // become triangles (0, 1, 2) and (0, 2, 3).
            for (size_t i = 1; i + 1 < poly.size(); ++i)
                out.submeshes.back().insert(out.submeshes.back().end(), {poly[0], poly[i], poly[i + 1]});
        }
    }
    // A material line with no faces after it leaves an empty sub-mesh at the end. The first one
    // stays even when empty.
    if (out.submeshes.size() > 1 && out.submeshes.back().empty()) out.submeshes.pop_back();
    // Vertices are created only by face corners, so a file with nothing but "v" lines ends up
    // here.
    if (out.vertices.empty()) { error = "no faces"; return false; }
    // When no corner named a normal, the placeholders are removed so that Validate sees the
    // normals as missing and fills them.
    if (!anyNormals) out.normals.clear();
    out.Validate();
    return true;
}

namespace {
// A null value counts as an empty list, which lets optional arrays be left out. Values are
// appended, so callers pass an empty vector.
bool Floats(const JsonValue& v, std::vector<float>& out) {
    if (v.IsNull()) return true;
    if (!v.IsArray()) return false;
    for (const JsonValue& e : v.AsArray()) {
        if (!e.IsNumber()) return false;
        out.push_back(e.AsFloat());
    }
    return true;
}
// Unlike Floats this refuses null, so index lists are required. Fractions are cut off: 2.7 becomes
// 2.
bool Indices(const JsonValue& v, std::vector<uint32_t>& out) {
    if (!v.IsArray()) return false;
    for (const JsonValue& e : v.AsArray()) {
        if (!e.IsNumber() || e.AsNumber() < 0) return false;
        // An index past any vertex: Validate drops its triangle.
        const double d = e.AsNumber();
        // The limit is tested on the double because converting one that uint32_t cannot hold is
        // undefined behaviour.
        out.push_back(d < 4294967295.0 ? static_cast<uint32_t>(d) : UINT32_MAX);
    }
    return true;
}
std::vector<Vector3> Vec3s(const std::vector<float>& f) {
    std::vector<Vector3> v;
    for (size_t i = 0; i + 2 < f.size(); i += 3) v.push_back({f[i], f[i + 1], f[i + 2]});
    return v;
}
}  // namespace

// The vertex count read first is the measure for the other per-vertex data. Normals, uv and
// colours of another length are ignored and left for Validate, while malformed numbers, bone
// weights, bind poses and blend shape positions make the whole read fail. The mesh may be partly
// filled by then.
bool Mesh::ParseMeshJson(const std::string& text, Mesh& out, std::string& error) {
    auto parsed = ParseJson(text);
    if (!parsed) { error = "damaged JSON: " + parsed.error; return false; }
    const JsonValue& j = *parsed.value;
    if (!j.IsObject()) { error = "not a JSON object"; return false; }
    std::vector<float> v, n, t, c;
    if (!Floats(j["vertices"], v) || !Floats(j["normals"], n) || !Floats(j["uv"], t) || !Floats(j["colors"], c)) {
        error = "vertex arrays must hold numbers";
        return false;
    }
    if (v.size() % 3 || v.empty() || v.size() / 3 > kMaxVertices) { error = "vertices must be x, y, z triples"; return false; }
    out.vertices = Vec3s(v);
    const size_t count = out.vertices.size();
    if (n.size() == count * 3) out.normals = Vec3s(n);
    if (t.size() == count * 2)
        for (size_t i = 0; i < count; ++i) out.uv.push_back({t[2 * i], t[2 * i + 1]});
    if (c.size() == count * 4)
        for (size_t i = 0; i < count; ++i)
            out.colors.push_back(Color32::FromColor({c[4 * i], c[4 * i + 1], c[4 * i + 2], c[4 * i + 3]}));
    out.submeshes.clear();
    // "submeshes" wins when it is an array, and "triangles" is then not looked at.
    if (const JsonValue* subs = j.Find("submeshes"); subs && subs->IsArray()) {
        for (const JsonValue& s : subs->AsArray()) {
            out.submeshes.emplace_back();
            if (!Indices(s, out.submeshes.back())) { error = "sub-mesh indices must be numbers"; return false; }
        }
    } else {
        out.submeshes.emplace_back();
        if (!Indices(j["triangles"], out.submeshes.back())) { error = "no \"triangles\" or \"submeshes\""; return false; }
    }
    if (const JsonValue* bw = j.Find("boneWeights"); bw && bw->IsArray()) {
        for (const JsonValue& e : bw->AsArray()) {
            std::vector<float> f;
            if (!Floats(e, f) || f.size() % 2) { error = "bone weights are [bone, weight, ...] per vertex"; return false; }
            BoneWeight w;
            // Takes the first four bone and weight pairs and ignores later ones. [0, 0.7, 3, 0.3]
            // gives bones {0, 3, 0, 0} and weights {0.7, 0.3, 0, 0}. Weights are not rescaled to
            // sum to 1.
            for (size_t k = 0; k < 4 && 2 * k + 1 < f.size(); ++k) {
                // A bone number no int holds names no bone, as a negative one does.
                const float b = f[2 * k];
                w.boneIndex[k] = b > -2147483648.f && b < 2147483648.f ? static_cast<int>(b) : -1;
                w.weight[k] = f[2 * k + 1];
            }
            out.boneWeights.push_back(w);
        }
    }
    if (const JsonValue* bp = j.Find("bindposes"); bp && bp->IsArray()) {
        for (const JsonValue& e : bp->AsArray()) {
            std::vector<float> f;
            if (!Floats(e, f) || f.size() != 16) { error = "a bind pose is 16 numbers"; return false; }
            Matrix4x4 m;
            // The first index of m is the column, so the file's values 12 to 14 land in m[3][0] to
            // m[3][2].
            for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = f[i];
            out.bindposes.push_back(m);
        }
    }
    if (const JsonValue* shapes = j.Find("blendShapes"); shapes && shapes->IsArray()) {
        for (const JsonValue& e : shapes->AsArray()) {
            BlendShape bs;
            bs.name = e["name"].AsString();
            std::vector<float> dv, dn;
            if (!Floats(e["vertices"], dv) || !Floats(e["normals"], dn) || dv.size() != count * 3) {
                error = "blend shape \"" + bs.name + "\" needs one delta per vertex";
                return false;
            }
            bs.deltaVertices = Vec3s(dv);
            // Normal deltas are optional, and a list of the wrong length is dropped without an
            // error.
            if (dn.size() == count * 3) bs.deltaNormals = Vec3s(dn);
            out.blendShapes.push_back(std::move(bs));
        }
    }
    // Runs after both lists are read, since it needs the final number of bind poses. Only slots
    // with a positive weight are checked, so unused slots may keep bone 0 in a mesh that has no
    // bind poses.
    for (const BoneWeight& w : out.boneWeights)
        for (int k = 0; k < 4; ++k)
            if (w.weight[k] > 0 && (w.boneIndex[k] < 0 || w.boneIndex[k] >= static_cast<int>(out.bindposes.size()))) {
                error = "a bone weight names a bone without a bind pose";
                return false;
            }
    out.Validate();
    return true;
}

}  // namespace engine
