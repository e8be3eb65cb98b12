// Writing and reading a record file's bytes.
#include "game/recordfile.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* firstline = "zoff replay";
// A header longer than this is not one of ours.
constexpr std::size_t maxheader = 8192;
// A tag's inline argument: 0-30; 31 says the argument follows as a varint.
constexpr int inlinelimit = 31;

// The CRC-32 of n bytes.
std::uint32_t crc32of(const void* data, std::size_t n) {
    return std::uint32_t(crc32(0, static_cast<const Bytef*>(data), uInt(n)));
}

void putvarint(std::uint64_t v, std::string& out) {
    char b[10];
    out.append(b, varintbytes(v, b));
}

std::uint64_t zigzag(std::int64_t v) {
    return (std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) {
    return std::int64_t(v >> 1) ^ -std::int64_t(v & 1);
}

void putfixed(std::uint64_t v, int bytes, std::string& out) {
    for (int i = 0; i < bytes; ++i) out += char(std::uint8_t(v >> (8 * i)));
}

void putdouble(double d, std::string& out) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    putfixed(bits, 8, out);
}

// Reads from a byte range, remembering whether it ran off the end.
struct Cursor {
    const std::uint8_t* p;
    const std::uint8_t* end;
    bool ok = true;

    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p == end) return fail();
            std::uint8_t b = *p++;
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                // The tenth byte may carry only the top bit.
                if (shift == 63 && b > 1) return fail();
                return v;
            }
        }
        return fail();
    }
    std::uint64_t fixed(int bytes) {
        if (end - p < bytes) return fail();
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= std::uint64_t(*p++) << (8 * i);
        return v;
    }
    double real() {
        std::uint64_t bits = fixed(8);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    std::uint64_t fail() {
        ok = false;
        p = end;
        return 0;
    }
};

// Whole-number text in [lo, hi].
bool number(const std::string& s, long lo, long hi, long& v) {
    if (s.empty() || s.size() > 12) return false;
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    long n = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        n = n * 10 + (s[i] - '0');
    }
    v = s[0] == '-' ? -n : n;
    return v >= lo && v <= hi;
}

// Reads the entries of one block's bytes; false on bytes that are no entry,
// or an entry of the other stream.
bool readentries(Cursor c, bool ticks, std::vector<Entry>& out) {
    while (c.p != c.end) {
        std::uint8_t tag = *c.p++;
        Entry e;
        e.kind = EntryKind(tag & 7);
        std::uint64_t arg = tag >> 3;
        if (arg == inlinelimit) arg = c.varint();
        if (!c.ok) return false;
        if ((e.kind == EntryKind::Tick || e.kind == EntryKind::Same) != ticks) return false;
        switch (e.kind) {
        case EntryKind::Same:
        case EntryKind::Steps:
            if (arg == 0 || arg > (1u << 31)) return false;
            e.arg = std::int64_t(arg);
            break;
        case EntryKind::Tick:
            e.arg = unzigzag(arg);
            break;
        case EntryKind::Key:
            if (arg > 511) return false;
            e.arg = std::int64_t(arg);
            break;
        case EntryKind::Event:
            e.arg = std::int64_t(arg);
            switch (EventKind(arg)) {
            case EventKind::Down:
            case EventKind::Press:
                e.a = std::int64_t(c.varint());
                if (e.a > 0xFFFF) return false;
                break;
            case EventKind::Click:
                e.a = std::int64_t(c.varint());
                e.x = c.real();
                e.y = c.real();
                if (e.a > 0xFF) return false;
                break;
            default:
                return false;
            }
            break;
        case EntryKind::Answer:
            if (arg > 1) return false;
            e.arg = std::int64_t(arg);
            break;
        case EntryKind::Check:
            if (arg != 0) return false;
            e.hash = c.fixed(8);
            break;
        case EntryKind::End:
            if (arg != 0) return false;
            break;
        default:
            return false;
        }
        if (!c.ok) return false;
        out.push_back(e);
    }
    return true;
}

} // namespace

std::size_t varintbytes(std::uint64_t v, char* out) {
    std::size_t k = 0;
    for (; v >= 0x80; v >>= 7) out[k++] = char(std::uint8_t(v) | 0x80);
    out[k++] = char(v);
    return k;
}

std::size_t tagbytes(EntryKind kind, std::uint64_t arg, char* out) {
    if (arg < inlinelimit) {
        out[0] = char(std::uint8_t(kind) | std::uint8_t(arg << 3));
        return 1;
    }
    out[0] = char(std::uint8_t(kind) | std::uint8_t(inlinelimit << 3));
    return 1 + varintbytes(arg, out + 1);
}

std::string recordheader(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string h = std::string(firstline) + "\nversion " + std::to_string(recordversion) + "\n";
    for (const auto& [name, value] : fields) h += name + " " + value + "\n";
    char crc[32];
    std::snprintf(crc, sizeof crc, "crc %08x\n", unsigned(crc32of(h.data(), h.size())));
    return h + crc;
}

void encodeentry(const Entry& e, std::string& out) {
    std::uint64_t arg = 0;
    switch (e.kind) {
    case EntryKind::Tick:
        arg = zigzag(e.arg);
        break;
    case EntryKind::Check:
    case EntryKind::End:
        arg = 0;
        break;
    default:
        arg = std::uint64_t(e.arg);
        break;
    }
    char tag[11];
    out.append(tag, tagbytes(e.kind, arg, tag));
    if (e.kind == EntryKind::Check) putfixed(e.hash, 8, out);
    if (e.kind != EntryKind::Event) return;
    switch (EventKind(e.arg)) {
    case EventKind::Down:
    case EventKind::Press:
        putvarint(std::uint64_t(e.a), out);
        break;
    case EventKind::Click:
        putvarint(std::uint64_t(e.a), out);
        putdouble(e.x, out);
        putdouble(e.y, out);
        break;
    }
}

std::string recordblock(const std::string& ticks, const std::string& entries) {
    std::string payload;
    putvarint(ticks.size(), payload);
    payload += ticks;
    payload += entries;
    std::string out;
    putvarint(payload.size(), out);
    out += payload;
    putfixed(crc32of(payload.data(), payload.size()), 4, out);
    return out;
}

bool readrecord(const std::string& bytes, RecordFile& out, std::string& error) {
    out = {};
    // The header: lines up to and including the crc line.
    std::size_t pos = 0;
    std::vector<std::string> lines;
    bool crcline = false;
    while (!crcline) {
        std::size_t nl = bytes.find('\n', pos);
        if (nl == std::string::npos || nl > maxheader) {
            if (lines.empty() && bytes.compare(0, std::strlen(firstline), firstline) != 0)
                error = "not a Zoff replay";
            else if (nl == std::string::npos && bytes.size() <= maxheader)
                error = "truncated: it ends inside its header";
            else
                error = "corrupt: its header has no end";
            return false;
        }
        std::string line = bytes.substr(pos, nl - pos);
        if (lines.empty() && line != firstline) {
            error = "not a Zoff replay";
            return false;
        }
        // Another version may lay out the rest otherwise: it is named first.
        long version = 0;
        if (lines.size() == 1 && line.compare(0, 8, "version ") == 0 &&
            number(line.substr(8), 0, 1000000, version) && version != recordversion) {
            error = "a replay of format version " + std::to_string(version) +
                    ", and this program reads only version " + std::to_string(recordversion);
            return false;
        }
        if (line.compare(0, 4, "crc ") == 0) {
            crcline = true;
            char want[16];
            std::snprintf(want, sizeof want, "%08x", unsigned(crc32of(bytes.data(), pos)));
            if (line.substr(4) != want) {
                error = "corrupt: its header fails its checksum";
                return false;
            }
        }
        lines.push_back(line);
        pos = nl + 1;
    }
    long version = 0;
    if (lines.size() < 2 || lines[1].compare(0, 8, "version ") != 0 ||
        !number(lines[1].substr(8), 0, 1000000, version)) {
        error = "corrupt: its header names no format version";
        return false;
    }
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
        std::size_t blank = lines[i].find(' ');
        if (blank == std::string::npos || blank == 0) {
            error = "corrupt: header line " + std::to_string(i + 1) + " is not \"name value\"";
            return false;
        }
        out.fields.emplace_back(lines[i].substr(0, blank), lines[i].substr(blank + 1));
    }

    // The blocks.
    const auto* base = reinterpret_cast<const std::uint8_t*>(bytes.data());
    Cursor c{base + pos, base + bytes.size()};
    bool ended = false;
    while (c.p != c.end) {
        std::size_t at = std::size_t(c.p - base);
        if (ended) {
            error = "corrupt: bytes follow its end, at byte " + std::to_string(at);
            return false;
        }
        std::uint64_t length = c.varint();
        if (!c.ok || length > std::uint64_t(c.end - c.p) ||
            c.end - c.p - std::int64_t(length) < 4) {
            error = "truncated: it ends inside the block at byte " + std::to_string(at);
            return false;
        }
        const std::uint8_t* data = c.p;
        c.p += length;
        std::uint32_t crc = std::uint32_t(c.fixed(4));
        if (crc != crc32of(data, length)) {
            error = "corrupt: the block at byte " + std::to_string(at) + " fails its checksum";
            return false;
        }
        std::size_t before = out.entries.size();
        Cursor payload{data, data + length};
        std::uint64_t ticklength = payload.varint();
        bool good = payload.ok && ticklength <= std::uint64_t(payload.end - payload.p);
        if (good) {
            const std::uint8_t* split = payload.p + ticklength;
            good = readentries(Cursor{payload.p, split}, true, out.ticks) &&
                   readentries(Cursor{split, payload.end}, false, out.entries);
        }
        if (!good) {
            error = "corrupt: the block at byte " + std::to_string(at) + " holds no valid entries";
            return false;
        }
        for (std::size_t i = before; i < out.entries.size(); ++i)
            if (out.entries[i].kind == EntryKind::End) {
                if (i + 1 != out.entries.size()) {
                    error = "corrupt: entries follow its end, in the block at byte " +
                            std::to_string(at);
                    return false;
                }
                ended = true;
            }
    }
    // A run that ended before its first step may be replayed; one cut off
    // before any step was kept holds nothing to show.
    bool stepped = ended;
    for (const Entry& e : out.entries) stepped = stepped || e.kind == EntryKind::Steps;
    if (!stepped) {
        error = "holds no recorded frame";
        return false;
    }
    return true;
}
