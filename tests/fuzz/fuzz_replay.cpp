// libFuzzer target: the replay file reader never crashes, hangs or reads
// out of bounds on any bytes, and what it accepts it reads back the same once
// written again. The bytes are tried three ways: as a whole file, after a
// good header, and as the two streams of one good block, so the entries are
// reached past the checksums too.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/recordfile.h"

namespace {

bool same(const std::vector<Entry>& a, const std::vector<Entry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Entry &x = a[i], &y = b[i];
        bool nan = x.x != x.x || x.y != x.y; // NaN positions compare unequal to themselves
        if (x.kind != y.kind || x.arg != y.arg || x.a != y.a || x.hash != y.hash ||
            (!nan && (x.x != y.x || x.y != y.y)))
            return false;
    }
    return true;
}

// What was read, written again and read back, is what was read.
void roundtrip(const RecordFile& f) {
    const std::vector<Entry> ticks = entriesof(f, true), entries = entriesof(f, false);
    std::string t, m;
    for (const Entry& e : ticks) encodeentry(e, t);
    for (const Entry& e : entries) encodeentry(e, m);
    RecordFile back;
    std::string error;
    if (!readrecord(recordheader(f.fields) + recordblock(t, m), back, error) ||
        !same(ticks, entriesof(back, true)) || !same(entries, entriesof(back, false)) ||
        f.fields != back.fields || f.ended != back.ended)
        std::abort();
}

// Read a piece at a time, a record comes out as read at once: the same
// verdict, the same entries.
void piecewise(const std::string& bytes, std::size_t piece) {
    RecordFile whole;
    std::string error, error2;
    bool ok = readrecord(bytes, whole, error);
    RecordReader r;
    bool ok2 = true;
    for (std::size_t at = 0; ok2 && at < bytes.size(); at += piece)
        ok2 = readmore(r, bytes.data() + at, std::min(piece, bytes.size() - at), error2);
    ok2 = ok2 && readdone(r, error2);
    if (ok != ok2 || (!ok && error != error2)) std::abort();
    if (ok && (r.file.blocks != whole.blocks || r.file.fields != whole.fields)) std::abort();
}

void tryread(const std::string& bytes) {
    RecordFile f;
    std::string error;
    if (readrecord(bytes, f, error))
        roundtrip(f);
    else if (error.empty())
        std::abort(); // a refusal always says why
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static const std::string header = recordheader({{"seed", "1"}, {"players", "2"}});
    tryread(bytes);
    tryread(header + bytes);
    piecewise(header + bytes, size % 7 + 1);
    if (size > 0) {
        std::size_t split = data[0] % size;
        tryread(header + recordblock(bytes.substr(1, split), bytes.substr(1 + split)));
    }
    return 0;
}
