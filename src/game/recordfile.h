// A record's file: what a recorded game took from outside, as bytes. A text
// header (a first line, the format version, the game's named values and a
// checksum of them), then blocks of entries, each block with its length and
// a checksum, so a file cut short or damaged is told apart from a whole one.
// Plain C++ and zlib only: the reader is also fuzzed on its own.
//
//   zoff replay
//   version 2
//   <name> <value>          ... as many as the game gives
//   crc <8 hex digits>      CRC-32 of every header byte before this line
//   blocks: <varint length> <payload> <CRC-32 of the payload, 4 bytes LE>
//   payload: <varint length of the tick entries> <tick entries> <entries>
//
// The tick counts the game read are a stream of their own, taken in order by
// the reads whatever else happens between them, so the many reads that find
// the clock where it was are counted in runs. An entry is a tag byte, kind in
// its low 3 bits and a small argument in the high 5 (31: the argument
// follows as a varint), then what the kind carries. Events are kept by what
// they mean to the game: key codes, characters, playfield positions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr int recordversion = 2;

enum class EntryKind : std::uint8_t {
    Steps = 0,  // arg steps ended (run length, at least 1): the start-up, then each frame
    Tick = 1,   // arg the tick count read, as a zigzag difference from the last
    Key = 2,    // arg code * 2 + held: a key's held state read differs from the last
    Event = 3,  // arg an EventKind, then its values
    Answer = 4, // arg 1 yes, 0 no: the continue question's answer
    Check = 5,  // 8 bytes: a hash of the game's state
    End = 6,    // the game ended here (the last entry of a file)
    Same = 7,   // arg tick counts read the same as the last (run length, at least 1)
};

// The events handed to the game window.
enum class EventKind : std::uint8_t {
    Down = 0,  // a key went down; a: virtual-key code
    Press = 1, // a character was typed; a: the character
    Click = 2, // a mouse button went down on the playfield; a: button, x, y: playfield units
};

struct Entry {
    EntryKind kind = EntryKind::Steps;
    std::int64_t arg = 0; // steps, tick difference, key arg, event kind, answer
    std::int64_t a = 0;   // an event's key code, character or button
    double x = 0, y = 0;  // a click's place
    std::uint64_t hash = 0;
};

// Records are read up to this size. A ten-minute game takes about 185 KB, so
// this holds days of play, and a replay's memory stays bounded whatever a file
// holds: its bytes once, and the entries decoded one at a time as they play.
constexpr std::size_t maxrecordbytes = std::size_t(64) << 20;

struct RecordFile {
    std::vector<std::pair<std::string, std::string>> fields; // the header's named values
    std::string blocks; // the blocks as read, every one whole, checked and its entries valid
    bool ended = false; // it holds its end entry: the game ended in good order
};

// The header's text for these named values (names without blanks, values
// without line breaks).
std::string recordheader(const std::vector<std::pair<std::string, std::string>>& fields);
// A varint's bytes (up to 10), and an entry's tag with its argument (up to
// 11), made without allocating: safe in a signal handler.
std::size_t varintbytes(std::uint64_t v, char* out);
std::size_t tagbytes(EntryKind kind, std::uint64_t arg, char* out);
// Appends one entry's bytes to out.
void encodeentry(const Entry& e, std::string& out);
// One block holding these tick entries' and other entries' bytes.
std::string recordblock(const std::string& ticks, const std::string& entries);

// Reads a record as its bytes come in, from a file or a stream that may never
// end: each piece is checked as far as it goes, so a file that is not a
// record, or is damaged, is told as soon as its bytes show it, and no more
// than maxrecordbytes are ever taken.
struct RecordReader {
    RecordFile file;
    std::string header;       // the header's bytes while it is read
    bool inheader = true;     // the header's crc line has not come yet
    std::size_t lines = 0;    // the header's lines read whole
    bool versionline = false; // its second line names a format version
    std::size_t taken = 0;    // bytes taken in all
    std::size_t checked = 0;  // bytes of file.blocks read as whole blocks
    bool stepped = false;     // a step of the game is in it
};
// Takes the next n bytes. False, with what is wrong in error in a few words
// ("not a Zoff replay", "corrupt: ..."), once the bytes so far show they are
// no good record.
bool readmore(RecordReader& r, const char* data, std::size_t n, std::string& error);
// The bytes have all come: false, with the reason, if they are no whole record.
bool readdone(RecordReader& r, std::string& error);
// Reads a whole record file's bytes at once.
bool readrecord(const std::string& bytes, RecordFile& out, std::string& error);

// One of a record's two streams of entries (the tick entries, or the others),
// decoded one at a time in the order they were written.
struct EntryStream {
    const std::string* blocks = nullptr;
    bool ticks = false;
    std::size_t next = 0; // where the next block begins in blocks
    const std::uint8_t* p = nullptr;
    const std::uint8_t* end = nullptr; // this block's part of the stream
};
EntryStream entrystream(const RecordFile& f, bool ticks);
// The stream's next entry; false at its end.
bool nextentry(EntryStream& s, Entry& e);

// A whole stream as a list, and a record made of lists (for tests and tools
// that look into records or make them).
std::vector<Entry> entriesof(const RecordFile& f, bool ticks);
RecordFile makerecord(const std::vector<std::pair<std::string, std::string>>& fields,
                      const std::vector<Entry>& ticks, const std::vector<Entry>& entries);
