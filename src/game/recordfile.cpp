// Writing and reading a record file's bytes.
#include "game/recordfile.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace {

// The header's first line. It is also compared byte by byte against the start of the incoming
// data, so a foreign file is refused before its first newline arrives.
constexpr const char* firstline = "zoff replay";
// A header longer than this is not one of ours.
constexpr std::size_t maxheader = 8192;
// A tag's inline argument: 0-30; 31 says the argument follows as a varint.
constexpr int inlinelimit = 31;

// The CRC-32 of n bytes.
std::uint32_t crc32of(const void* data, std::size_t n) {
    // zlib's crc32 is started from 0, so this is a one-shot CRC-32 of the bytes. recordheader and
    // headerline both compute it this way, which is what lets their values agree.
    return std::uint32_t(crc32(0, static_cast<const Bytef*>(data), uInt(n)));
}

// Ten bytes are enough, because 64 bits at 7 bits per byte need ceil(64/7) = 10 bytes.
void putvarint(std::uint64_t v, std::string& out) {
    char b[10];
    out.append(b, varintbytes(v, b));
}

// Maps signed values to unsigned ones so that small magnitudes stay small: 0→0, -1→1, 1→2, -2→3.
// Here v >> 63 is all ones for a negative v and zero otherwise.
std::uint64_t zigzag(std::int64_t v) {
    return (std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63);
}
// The inverse of zigzag. For example, 3 gives 1 ^ -1 = -2, and 2 gives 1 ^ 0 = 1.
std::int64_t unzigzag(std::uint64_t v) {
    return std::int64_t(v >> 1) ^ -std::int64_t(v & 1);
}

// Writes the low byte first: 0x0102 in 2 bytes gives 02 01. Cursor::fixed reads in the same order.
void putfixed(std::uint64_t v, int bytes, std::string& out) {
    for (int i = 0; i < bytes; ++i) out += char(std::uint8_t(v >> (8 * i)));
}

// The double's raw bits go out as 8 little-endian bytes, and Cursor::real copies them back into a
// double unchanged.
void putdouble(double d, std::string& out) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    putfixed(bits, 8, out);
}

// Reads from a byte range, remembering whether it ran off the end.
struct Cursor {
    const std::uint8_t* p;
    const std::uint8_t* end;
    // Once false it stays false, and fail moves p to end, so every later read also fails and
    // returns 0. Callers may therefore read several values and test ok once at the end.
    bool ok = true;

    // Reads little-endian base-128: each byte gives 7 bits, lowest first, and a set high bit means
    // more bytes follow. For example, bytes 0xAC 0x02 give 44 | 2 << 7 = 300.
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
        // Ten bytes that all had the continuation bit set: no valid varint ends within 64 bits.
        return fail();
    }
    std::uint64_t fixed(int bytes) {
        // The length is checked before anything is read, so a value that is cut off fails without
        // reading past end.
        if (end - p < bytes) return fail();
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= std::uint64_t(*p++) << (8 * i);
        return v;
    }
    // On failure, fixed gives 0, which reads as +0.0. The caller learns of the failure only
    // through ok.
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
    // Accepts only an optional leading minus followed by decimal digits. A plus sign or blanks are
    // refused.
    std::size_t i = s[0] == '-' ? 1 : 0;
    // A lone "-" has no digits.
    if (i == s.size()) return false;
    long n = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        n = n * 10 + (s[i] - '0');
    }
    v = s[0] == '-' ? -n : n;
    // The range is checked after the sign is applied, so "-5" fails for [0, 1000000].
    return v >= lo && v <= hi;
}

// Decodes the entry at the cursor; false on bytes that are no entry, or an
// entry of the other stream.
bool decodeentry(Cursor& c, bool ticks, Entry& e) {
    if (c.p == c.end) return false;
    std::uint8_t tag = *c.p++;
    e = Entry{};
    // The kind is in the low 3 bits and the argument in the high 5. For example, tag 0x09 = 1 | 1
    // << 3 is a Tick with argument 1, which unzigzags to a difference of -1.
    e.kind = EntryKind(tag & 7);
    std::uint64_t arg = tag >> 3;
    // An argument of 31 means a varint follows holding the whole argument, not an offset from 31.
    // This mirrors tagbytes.
    if (arg == inlinelimit) arg = c.varint();
    if (!c.ok) return false;
    // Tick and Same belong only to the tick stream, and every other kind only to the other stream.
    // A kind found in the wrong stream fails here.
    if ((e.kind == EntryKind::Tick || e.kind == EntryKind::Same) != ticks) return false;
    switch (e.kind) {
    case EntryKind::Same:
    case EntryKind::Steps:
        // Run lengths must lie between 1 and 2^31.
        if (arg == 0 || arg > (1u << 31)) return false;
        e.arg = std::int64_t(arg);
        break;
    case EntryKind::Tick:
        e.arg = unzigzag(arg);
        break;
    case EntryKind::Key:
        // The argument is a code times 2 plus the held bit, so a limit of 511 keeps codes at
        // 0-255.
        if (arg > 511) return false;
        e.arg = std::int64_t(arg);
        break;
    case EntryKind::Event:
        e.arg = std::int64_t(arg);
        // The argument names the event kind. Its values follow as varints, and for a click also as
        // two 8-byte doubles.
        switch (EventKind(arg)) {
        case EventKind::Down:
        case EventKind::Press:
            e.a = std::int64_t(c.varint());
            // Values are checked only after they are read. A read that ran off the end leaves 0
            // here, and the final return of c.ok catches it.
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
        // A Check carries 8 raw little-endian bytes, with no varint.
        e.hash = c.fixed(8);
        break;
    case EntryKind::End:
        if (arg != 0) return false;
        break;
    default:
        return false;
    }
    // ok covers every varint or fixed read above that ran off the end.
    return c.ok;
}

// A block's parts: where its payload lies, and in it where the tick entries
// end and the others begin.
struct BlockParts {
    // ticks..split holds the tick stream's entries; split..end holds the other stream's entries.
    const std::uint8_t* ticks;
    const std::uint8_t* split;
    const std::uint8_t* end;
};

// Finds a block's parts in a payload; false when its tick length runs over it.
bool blockparts(const std::uint8_t* data, std::size_t length, BlockParts& b) {
    // The payload is a varint tick length, the tick bytes, then the other bytes. For example,
    // payload 02 09 09 08 gives two Tick entries of -1 and one Steps entry of 1.
    Cursor c{data, data + length};
    std::uint64_t ticklength = c.varint();
    // The tick length is checked against the bytes left, so split can never lie past end.
    if (!c.ok || ticklength > std::uint64_t(c.end - c.p)) return false;
    b = {c.p, c.p + ticklength, c.end};
    return true;
}

std::string at(std::size_t byte) {
    return std::to_string(byte);
}

// Reads one whole line of the header; false on an error. The first line
// and another format version are told at once; the rest once the checksum
// line has come.
bool headerline(RecordReader& r, std::size_t start, std::size_t nl, std::string& error) {
    const std::string line = r.header.substr(start, nl - start);
    // Counts every whole line read so far, including this one. readheader uses the count to skip
    // lines already handled when it rescans the header.
    const std::size_t number1 = ++r.lines; // counted from 1
    if (number1 == 1 && line != firstline) {
        error = "not a Zoff replay";
        return false;
    }
    // Another version may lay out the rest otherwise: it is named first.
    long version = 0;
    const bool versionline =
        line.compare(0, 8, "version ") == 0 && number(line.substr(8), 0, 1000000, version);
    if (number1 == 2 && versionline && version != recordversion) {
        error = "a replay of format version " + std::to_string(version) +
                ", and this program reads only version " + std::to_string(recordversion);
        return false;
    }
    // Kept for when the crc line arrives. A second line such as "version x" leaves this false and
    // is refused only after the checksum passes.
    if (number1 == 2) r.versionline = versionline;
    if (line.compare(0, 4, "crc ") != 0) {
        if (number1 > 2) r.file.fields.emplace_back(line, std::string());
        return true;
    }
    char want[16];
    // The CRC covers header bytes [0, start): every line before this one, with its newline, just
    // as recordheader hashes. The hex digits are lowercase, so an uppercase checksum fails.
    std::snprintf(want, sizeof want, "%08x", unsigned(crc32of(r.header.data(), start)));
    if (line.substr(4) != want) {
        error = "corrupt: its header fails its checksum";
        return false;
    }
    if (!r.versionline || number1 < 3) {
        error = "corrupt: its header names no format version";
        return false;
    }
    for (std::size_t i = 0; i < r.file.fields.size(); ++i) {
        auto& [name, value] = r.file.fields[i];
        std::size_t blank = name.find(' ');
        if (blank == std::string::npos || blank == 0) {
            error = "corrupt: header line " + std::to_string(i + 3) + " is not \"name value\"";
            return false;
        }
        value = name.substr(blank + 1);
        name.resize(blank);
    }
    // The header is complete. readheader's loop stops, and the bytes after this line go to the
    // blocks.
    r.inheader = false;
    return true;
}

// Reads the header's lines as far as they have come; what follows the header
// is left in rest.
bool readheader(RecordReader& r, std::string& error, std::string& rest) {
    std::size_t start = 0;
    // Skips the lines already taken in earlier calls, so each line is handled once even though
    // header is searched from its start on every call.
    for (std::size_t i = 0; i < r.lines; ++i) start = r.header.find('\n', start) + 1;
    while (r.inheader) {
        std::size_t nl = r.header.find('\n', start);
        // A line is taken only once its newline has come. A newline past maxheader is treated as
        // not yet come, and the size check below then refuses the header.
        if (nl == std::string::npos || nl > maxheader) break;
        if (!headerline(r, start, nl, error)) return false;
        start = nl + 1;
    }
    if (r.inheader) {
        // As early as the first bytes show it: not ours.
        std::size_t n = std::min(r.header.size(), std::strlen(firstline) + 1);
        if (r.lines == 0 &&
            std::string(firstline).append("\n").compare(0, n, r.header, 0, n) != 0) {
            error = "not a Zoff replay";
            return false;
        }
        if (r.header.size() > maxheader) {
            error = "corrupt: its header has no end";
            return false;
        }
        return true;
    }
    // Bytes after the crc line move to rest, and header is cut to exactly the header's bytes. Its
    // size then gives the blocks' offset in the file.
    rest = r.header.substr(start);
    r.header.resize(start);
    return true;
}

// Reads the whole blocks that have come since the last; false on an error.
bool readblocks(RecordReader& r, std::string& error) {
    const std::string& bytes = r.file.blocks;
    const auto* base = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t offset = r.header.size(); // where the blocks begin in the file
    // checked is where the first block not yet read whole begins. Each pass reads one block.
    // Returning true means waiting for more bytes.
    while (r.checked < bytes.size()) {
        const std::size_t byte = offset + r.checked;
        // A block holding End must be the file's last block: any byte after it is refused.
        if (r.file.ended) {
            error = "corrupt: bytes follow its end, at byte " + at(byte);
            return false;
        }
        Cursor c{base + r.checked, base + bytes.size()};
        std::uint64_t length = c.varint();
        if (!c.ok) {
            // A length cut off by the bytes not yet come, or one too long to be one.
            if (bytes.size() - r.checked < 10) return true;
            error = "corrupt: the block at byte " + at(byte) + " has no valid length";
            return false;
        }
        // Bounding length here also keeps length + 4 below from overflowing.
        if (length > maxrecordbytes) {
            error = "corrupt: the block at byte " + at(byte) + " claims " + std::to_string(length) +
                    " bytes, more than a record may hold";
            return false;
        }
        // The payload and its 4-byte CRC must both have come. For example, length 5 needs 9 bytes
        // after the length varint.
        if (std::uint64_t(c.end - c.p) < length + 4) return true; // the rest is still to come
        const std::uint8_t* data = c.p;
        c.p += length;
        // This read cannot fail, since the check above left room for the 4 CRC bytes.
        std::uint32_t crc = std::uint32_t(c.fixed(4));
        if (crc != crc32of(data, length)) {
            error = "corrupt: the block at byte " + at(byte) + " fails its checksum";
            return false;
        }
        BlockParts b{};
        bool good = blockparts(data, length, b);
        Entry e;
        // Every entry of both streams is decoded here, so nextentry later meets only valid
        // entries. A tick length that runs past the payload makes good false before any entry is
        // decoded.
        for (Cursor t{b.ticks, b.split}; good && t.p != t.end;) good = decodeentry(t, true, e);
        for (Cursor m{b.split, b.end}; good && m.p != m.end;) {
            good = decodeentry(m, false, e);
            if (!good) break;
            // Notes that some Steps entry exists. readdone needs this when a record has no End.
            r.stepped = r.stepped || e.kind == EntryKind::Steps;
            if (e.kind == EntryKind::End) {
                // An End must be the last entry of its block's other stream.
                if (m.p != m.end) {
                    error = "corrupt: entries follow its end, in the block at byte " + at(byte);
                    return false;
                }
                r.file.ended = true;
            }
        }
        if (!good) {
            error = "corrupt: the block at byte " + at(byte) + " holds no valid entries";
            return false;
        }
        // Advances past the CRC only once the whole block has been checked.
        r.checked = std::size_t(c.p - base);
    }
    return true;
}

} // namespace

// Writes 7 bits per byte, lowest first, with the high bit marking that more follow. For example,
// 300 gives 0xAC 0x02. At most 10 bytes are written.
std::size_t varintbytes(std::uint64_t v, char* out) {
    std::size_t k = 0;
    for (; v >= 0x80; v >>= 7) out[k++] = char(std::uint8_t(v) | 0x80);
    out[k++] = char(v);
    return k;
}

// An argument below 31 fits in the tag's high 5 bits. Otherwise the tag holds 31 and the whole
// argument follows as a varint. For example, Steps of 40 gives 0xF8 0x28.
std::size_t tagbytes(EntryKind kind, std::uint64_t arg, char* out) {
    if (arg < inlinelimit) {
        out[0] = char(std::uint8_t(kind) | std::uint8_t(arg << 3));
        return 1;
    }
    out[0] = char(std::uint8_t(kind) | std::uint8_t(inlinelimit << 3));
    return 1 + varintbytes(arg, out + 1);
}

// Writes the first line, the version line, each field as "name value", and then a crc line
// covering every byte before it. headerline checks exactly this layout.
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
    // Check and End write an argument of 0 whatever e.arg holds, since decodeentry accepts no
    // other.
    case EntryKind::End:
        arg = 0;
        break;
    default:
        arg = std::uint64_t(e.arg);
        break;
    }
    // One tag byte plus a varint of at most 10 bytes.
    char tag[11];
    out.append(tag, tagbytes(e.kind, arg, tag));
    if (e.kind == EntryKind::Check) putfixed(e.hash, 8, out);
    if (e.kind != EntryKind::Event) return;
    // The event's values follow in the order decodeentry reads them.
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

// The block is the payload length, the payload, then the payload's CRC-32 in 4 little-endian
// bytes. This is the layout readblocks and blockparts expect.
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

bool readmore(RecordReader& r, const char* data, std::size_t n, std::string& error) {
    // maxrecordbytes minus the capped taken count cannot wrap. For example, with 60 MB already
    // taken, a piece larger than 4 MB is refused.
    if (n > maxrecordbytes - std::min(r.taken, maxrecordbytes)) {
        error = "larger than " + std::to_string(maxrecordbytes >> 20) +
                " MB, more than a record may be";
        return false;
    }
    r.taken += n;
    // Bytes gather in header until the crc line passes. What follows that line in the same piece
    // starts the blocks, and later pieces go straight to the blocks.
    if (r.inheader) {
        r.header.append(data, n);
        std::string rest;
        if (!readheader(r, error, rest)) return false;
        if (r.inheader) return true;
        r.file.blocks += rest;
    } else {
        r.file.blocks.append(data, n);
    }
    // Also runs on the call that finished the header, so blocks in the same piece are checked at
    // once.
    return readblocks(r, error);
}

bool readdone(RecordReader& r, std::string& error) {
    if (r.inheader) {
        // If no whole line has come at all, the file is taken as not a replay.
        error = r.lines == 0 ? "not a Zoff replay" : "truncated: it ends inside its header";
        return false;
    }
    // Bytes left after the last whole block mean a block was cut off.
    if (r.checked < r.file.blocks.size()) {
        error = "truncated: it ends inside the block at byte " + at(r.header.size() + r.checked);
        return false;
    }
    // A run that ended before its first step may be replayed; one cut off
    // before any step was kept holds nothing to show.
    if (!r.stepped && !r.file.ended) {
        error = "holds no recorded frame";
        return false;
    }
    return true;
}

// Feeds all the bytes as one piece. On failure out is reset to an empty RecordFile, so the caller
// never receives a partly read record.
bool readrecord(const std::string& bytes, RecordFile& out, std::string& error) {
    RecordReader r;
    r.file.blocks.reserve(bytes.size());
    bool ok = readmore(r, bytes.data(), bytes.size(), error) && readdone(r, error);
    out = ok ? std::move(r.file) : RecordFile{};
    return ok;
}

// Keeps a pointer to f.blocks, so the stream stays usable only while f lives and its blocks are
// unchanged. p and end start equal, so the first nextentry loads the first block.
EntryStream entrystream(const RecordFile& f, bool ticks) {
    EntryStream s;
    s.blocks = &f.blocks;
    s.ticks = ticks;
    return s;
}

bool nextentry(EntryStream& s, Entry& e) {
    // Loops so that a block whose part of this stream is empty is skipped.
    while (s.p == s.end) {
        // The next block's part of this stream.
        if (!s.blocks || s.next >= s.blocks->size()) return false;
        const auto* base = reinterpret_cast<const std::uint8_t*>(s.blocks->data());
        Cursor c{base + s.next, base + s.blocks->size()};
        std::uint64_t length = c.varint();
        BlockParts b{};
        // CRCs are not checked again here. The length checks keep every read inside the blocks.
        if (!c.ok || std::uint64_t(c.end - c.p) < length + 4 || !blockparts(c.p, length, b))
            return false;
        // Moves past the payload and its 4 CRC bytes to the next block's length.
        s.next = std::size_t(c.p + length + 4 - base);
        s.p = s.ticks ? b.ticks : b.split;
        s.end = s.ticks ? b.split : b.end;
    }
    Cursor c{s.p, s.end};
    // A failed decode ends the stream as if it had reached its end, and s.p stays on the bad
    // entry.
    if (!decodeentry(c, s.ticks, e)) return false;
    s.p = c.p;
    return true;
}

std::vector<Entry> entriesof(const RecordFile& f, bool ticks) {
    std::vector<Entry> out;
    EntryStream s = entrystream(f, ticks);
    for (Entry e; nextentry(s, e);) out.push_back(e);
    return out;
}

// All entries go into one block. ended is set if any entry is End, wherever that entry stands.
RecordFile makerecord(const std::vector<std::pair<std::string, std::string>>& fields,
                      const std::vector<Entry>& ticks, const std::vector<Entry>& entries) {
    std::string t, m;
    for (const Entry& e : ticks) encodeentry(e, t);
    for (const Entry& e : entries) encodeentry(e, m);
    RecordFile f;
    f.fields = fields;
    f.blocks = recordblock(t, m);
    for (const Entry& e : entries) f.ended = f.ended || e.kind == EntryKind::End;
    return f;
}
