// PNG files to and from RGBA pixels, with node's own zlib: enough for the
// desktop tools' pictures (8-bit RGB or RGBA, not interlaced) and for writing
// the pictures the checks compare.
"use strict";
const fs = require("fs");
const zlib = require("zlib");

// { width, height, data } with data 4 bytes a pixel, red first.
function readpng(file) {
  const b = fs.readFileSync(file);
  if (b.readUInt32BE(0) !== 0x89504e47) throw new Error(`${file}: not a PNG file`);
  let width = 0, height = 0, depth = 0, type = 0, interlace = 0;
  const idat = [];
  for (let at = 8; at < b.length;) {
    const len = b.readUInt32BE(at), kind = b.toString("latin1", at + 4, at + 8);
    const body = b.subarray(at + 8, at + 8 + len);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      type = body[9];
      interlace = body[12];
    } else if (kind === "IDAT") idat.push(body);
    at += 12 + len;
  }
  const channels = { 2: 3, 6: 4 }[type];
  if (depth !== 8 || !channels || interlace)
    throw new Error(`${file}: only 8-bit RGB or RGBA without interlace is read here`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0, c = i >= channels ? up[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += up[i];
      else if (filter === 3) v += (a + up[i]) >> 1;
      else if (filter === 4) {
        const p = a + up[i] - c, pa = Math.abs(p - a), pb = Math.abs(p - up[i]), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? up[i] : c;
      } else if (filter !== 0) throw new Error(`${file}: unknown row filter ${filter}`);
      out[i] = v & 255;
    }
  }
  const data = Buffer.alloc(width * height * 4);
  for (let p = 0; p < width * height; ++p) {
    for (let k = 0; k < 3; ++k) data[p * 4 + k] = rows[p * channels + k];
    data[p * 4 + 3] = channels === 4 ? rows[p * channels + 3] : 255;
  }
  return { width, height, data };
}

const crctable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc(buf) {
  let c = 0xffffffff;
  for (const x of buf) c = crctable[(c ^ x) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(kind, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(kind, 4, "latin1");
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, tail]);
}

// Writes { width, height, data } (RGBA) as an RGB PNG file.
function writepng(file, { width, height, data }) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 3; ++k) raw[y * (width * 3 + 1) + 1 + x * 3 + k] = data[(y * width + x) * 4 + k];
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  fs.writeFileSync(file, Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10]),
    chunk("IHDR", ihdr), chunk("IDAT", zlib.deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]));
}

// How many pixels of two pictures of one size differ in colour (alpha left
// out), and a picture of where: the differing pixels in bright red over a
// darkened copy of a.
function difference(a, b) {
  if (a.width !== b.width || a.height !== b.height)
    return { count: Infinity, picture: null, box: null };
  const picture = { width: a.width, height: a.height, data: Buffer.alloc(a.width * a.height * 4) };
  let count = 0, x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
  for (let p = 0; p < a.width * a.height; ++p) {
    const i = p * 4;
    const same = a.data[i] === b.data[i] && a.data[i + 1] === b.data[i + 1] && a.data[i + 2] === b.data[i + 2];
    if (same) {
      for (let k = 0; k < 3; ++k) picture.data[i + k] = a.data[i + k] >> 2;
    } else {
      ++count;
      picture.data[i] = 255;
      const x = p % a.width, y = Math.floor(p / a.width);
      x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
    }
    picture.data[i + 3] = 255;
  }
  return { count, picture, box: count ? { x0, y0, x1, y1 } : null };
}

module.exports = { readpng, writepng, difference };
