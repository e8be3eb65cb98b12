// Records made by hand from a good one, every one with valid checksums: what a
// hostile or unlucky file may hold. The shell tests give them to the real
// programs and check what each says.
//
//   e2e_craft BASE FOLDER   writes the crafted records made from the record
//                           BASE into FOLDER, one file a case
//   e2e_craft --endless     writes a record that never ends to standard
//                           output, good block after good block
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "game/recordfile.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

void put(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::ofstream out(folder + "/" + name + ".zrp", std::ios::binary);
    out << bytes;
    if (!out) {
        std::fprintf(stderr, "e2e_craft: cannot write %s\n", name.c_str());
        std::exit(1);
    }
}

std::string encoded(const std::vector<Entry>& entries) {
    std::string out;
    for (const Entry& e : entries) encodeentry(e, out);
    return out;
}

// The record of these lists, as one block.
std::string bytesof(const Fields& fields, const std::vector<Entry>& ticks,
                    const std::vector<Entry>& entries) {
    return recordheader(fields) + recordblock(encoded(ticks), encoded(entries));
}

Entry entry(EntryKind kind, std::int64_t arg = 0) {
    Entry e;
    e.kind = kind;
    e.arg = arg;
    return e;
}

Entry event(EventKind kind, std::int64_t a, double x = 0, double y = 0) {
    Entry e = entry(EntryKind::Event, std::int64_t(kind));
    e.a = a;
    e.x = x;
    e.y = y;
    return e;
}

// The index of the first Steps entry after frame, where an entry put in
// belongs to the frame after it.
std::size_t atframe(const std::vector<Entry>& entries, long frame) {
    long f = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind != EntryKind::Steps) continue;
        if (f >= frame) return i;
        f += entries[i].arg;
    }
    return entries.size();
}

Fields with(Fields fields, const std::string& name, const std::string& value) {
    for (auto& [n, v] : fields)
        if (n == name) v = value;
    return fields;
}

// A record that never ends: blocks of a thousand frames, written until the
// reader goes.
int endless() {
    std::string block = recordblock(encoded({entry(EntryKind::Tick, 1)}),
                                    encoded(std::vector<Entry>(40, entry(EntryKind::Steps, 25))));
    std::string out = recordheader({{"seed", "1"}, {"players", "1"}});
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) return 0;
    while (std::fwrite(block.data(), 1, block.size(), stdout) == block.size()) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--endless") return endless();
    if (argc != 3) {
        std::fprintf(stderr, "usage: e2e_craft BASE FOLDER | e2e_craft --endless\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RecordFile base;
    std::string error;
    if (!readrecord(bytes, base, error)) {
        std::fprintf(stderr, "e2e_craft: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::string folder = argv[2];
    const Fields& fields = base.fields;
    const std::vector<Entry> ticks = entriesof(base, true), entries = entriesof(base, false);

    // Header values out of their ranges.
    put(folder, "players9", bytesof(with(fields, "players", "9"), ticks, entries));
    put(folder, "gamespeed0", bytesof(with(fields, "gamespeed", "0"), ticks, entries));
    put(folder, "level-huge", bytesof(with(fields, "level", "99999999999"), ticks, entries));
    put(folder, "seed-text", bytesof(with(fields, "seed", "one"), ticks, entries));

    // Entries no record holds.
    auto changed = [&](auto change) {
        std::vector<Entry> t = ticks, e = entries;
        change(t, e);
        return bytesof(fields, t, e);
    };
    put(folder, "steps-2e60", changed([](auto&, auto& e) {
            e.insert(e.begin() + 1, entry(EntryKind::Steps, std::int64_t(1) << 60));
        }));
    put(folder, "key-out-of-range",
        changed([](auto&, auto& e) { e.insert(e.begin() + 1, entry(EntryKind::Key, 100000)); }));
    put(folder, "event-kind-9",
        changed([](auto&, auto& e) { e.insert(e.begin() + 1, entry(EntryKind::Event, 9)); }));
    put(folder, "event-code-huge",
        changed([](auto&, auto& e) { e.insert(e.begin() + 1, event(EventKind::Down, 1 << 20)); }));
    put(folder, "entries-after-end",
        changed([](auto&, auto& e) { e.push_back(entry(EntryKind::Steps, 1)); }));
    put(folder, "no-frame", bytesof(fields, ticks, {}));
    put(folder, "huge-block", recordheader(fields) + "\xff\xff\xff\xff\xff\xff\xff\xff\x3f");

    // Entries that play, and part from the game or end it.
    put(folder, "ticks-backwards", changed([](auto& t, auto&) {
            t.insert(t.begin() + long(t.size() / 2), entry(EntryKind::Tick, -100000));
        }));
    put(folder, "ticks-2e40-ahead", changed([](auto& t, auto&) {
            t.insert(t.begin() + long(t.size() / 2),
                     entry(EntryKind::Tick, (std::int64_t(1) << 40) + 5000));
        }));
    put(folder, "key-not-read", changed([](auto&, auto& e) {
            e.insert(e.begin() + long(atframe(e, 500)), entry(EntryKind::Key, 200 * 2 + 1));
        }));
    put(folder, "answer-no-question", changed([](auto&, auto& e) {
            e.insert(e.begin() + long(atframe(e, 500)), entry(EntryKind::Answer, 1));
        }));
    put(folder, "hash-first", changed([](auto&, auto& e) {
            Entry c = entry(EntryKind::Check);
            c.hash = 12345;
            e.insert(e.begin(), c);
        }));
    put(folder, "esc-in-the-middle", changed([](auto&, auto& e) {
            e.insert(e.begin() + long(atframe(e, 1000)), event(EventKind::Press, 27));
        }));
    put(folder, "no-ticks", bytesof(fields, {}, entries));

    // Entries that play to the end as recorded.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    put(folder, "clicks-off-the-board", changed([&](auto&, auto& e) {
            auto at = e.begin() + long(atframe(e, 300));
            e.insert(at,
                     {event(EventKind::Click, 1, -5, 3), event(EventKind::Click, 1, 1e300, -1e300),
                      event(EventKind::Click, 2, nan, nan),
                      event(EventKind::Click, 4, 17.99, 13.99)});
        }));
    std::string tiny = recordheader(fields);
    for (const Entry& t : ticks) tiny += recordblock(encoded({t}), "");
    for (const Entry& e : entries) tiny += recordblock("", encoded({e}));
    put(folder, "tiny-blocks", tiny);
    put(folder, "end-only", bytesof(fields, {}, {entry(EntryKind::End)}));

    // Cut short: the end and its hash taken off, as a crash or a failed
    // write leaves it.
    put(folder, "cut", changed([](auto&, auto& e) {
            if (!e.empty() && e.back().kind == EntryKind::End) e.pop_back();
            if (!e.empty() && e.back().kind == EntryKind::Check) e.pop_back();
        }));

    // 16 MB of one-byte entries: what memory a replay takes for it.
    std::string onebyte = recordheader(fields);
    const std::string run = encoded(std::vector<Entry>(65536, entry(EntryKind::Steps, 1)));
    while (onebyte.size() < (16u << 20)) onebyte += recordblock("", run);
    put(folder, "one-byte-entries-16mb", onebyte);
    return 0;
}
