// libFuzzer target: a record, whatever it holds, is read and played through
// the game headless on the simulated clock, and neither the reader nor the
// game crashes, hangs or reads out of bounds. Its checksums are put right
// first, so the fuzzer's changes reach the entries and the game; a replay
// plays at most a few thousand frames.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <zlib.h>

#include "game/record.h"
#include "game/startup.h"
#include "headless/headless.h"
#include "state/state.h"

namespace {

constexpr long maxframes = 3000;

// Reads a varint at p; false when it runs off the end.
bool varint(const std::string& s, std::size_t& p, std::uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64 && p < s.size(); shift += 7) {
        std::uint8_t b = std::uint8_t(s[p++]);
        v |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

// The bytes with the header's checksum and every whole block's put right.
std::string repaired(std::string s) {
    std::size_t crcline = s.find("\ncrc ");
    if (crcline == std::string::npos || s.size() < crcline + 14) return s;
    std::uint32_t crc =
        std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(s.data()), uInt(crcline + 1)));
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", unsigned(crc));
    std::memcpy(&s[crcline + 5], hex, 8);
    std::size_t p = s.find('\n', crcline + 1);
    if (p == std::string::npos) return s;
    ++p;
    for (std::uint64_t length = 0; p < s.size() && varint(s, p, length);) {
        if (length > s.size() - p || s.size() - p - length < 4) break;
        crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(s.data() + p), uInt(length)));
        p += length;
        for (int i = 0; i < 4; ++i) s[p++] = char(std::uint8_t(crc >> (8 * i)));
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = repaired(std::string(reinterpret_cast<const char*>(data), size));
    RecordFile f;
    std::string error;
    if (!readrecord(bytes, f, error)) return 0;
    resetstate();
    setdefaultsettings();
    // Some inputs start the clock just below the tick count's wrap.
    simulateclock(size % 2 ? 0 : Long(2147483647 - 1000));
    if (!beginreplay(std::move(f), error)) return 0;
    startup(replayseed(), replaylevel());
    for (long n = 0; n < maxframes && !replayover(); ++n) frame();
    ReplayResult r = replayresult();
    if (replayline(r).empty()) std::abort();
    closerecord();
    return 0;
}
