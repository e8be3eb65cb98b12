// libFuzzer target: the replay file reader never crashes, hangs or reads
// out of bounds on any bytes, and what it accepts it reads back the same once
// written again. The bytes are tried three ways: as a whole file, after a
// good header, and as the two streams of one good block, so the entries are
// reached past the checksums too.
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
    std::string ticks, entries;
    for (const Entry& e : f.ticks) encodeentry(e, ticks);
    for (const Entry& e : f.entries) encodeentry(e, entries);
    RecordFile back;
    std::string error;
    if (!readrecord(recordheader(f.fields) + recordblock(ticks, entries), back, error) ||
        !same(f.ticks, back.ticks) || !same(f.entries, back.entries) || f.fields != back.fields)
        std::abort();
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
    if (size > 0) {
        std::size_t split = data[0] % size;
        tryread(header + recordblock(bytes.substr(1, split), bytes.substr(1 + split)));
    }
    return 0;
}
